// The demo's first level built from its template and played through the mission loop for a
// few seconds, headless: the ships of the placed elements stand on their raster places, the
// course to the player is the built level's, and a mission played after it has none.  Every
// level's goal counts the player's own ship.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demoplay_fixture.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/levelbuild.h"
#include "game/campaign/runrecord.h"
#include "game/play/missionplay.h"
#include "model/kormission.h"
#include "model/play.h"
#include "support/datadir_fixture.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

constexpr int32_t FRAMES = 150;  // 3 s of game time at 20 ms a frame
constexpr uint32_t FRAMEMS = 20;

uint32_t fake_ticks = 1000;
uint32_t next_tick() { return fake_ticks += FRAMEMS; }
uint32_t fixed_seed() { return 4711; }

struct SEENTYP {
    int32_t FRAMES = 0;
    int32_t COURSETOPLAYER = -2;
    std::vector<int32_t> STARTNRS;  // MISSION.STARTNRLIST at the first frame
    std::vector<std::pair<double, double>> PLACES;
};
SEENTYP seen;

void watch_and_stop() {
    if (seen.FRAMES == 0) {
        seen.COURSETOPLAYER = PLAY.COURSETOPLAYER;
        seen.STARTNRS.assign(std::begin(MISSION.STARTNRLIST), std::end(MISSION.STARTNRLIST));
        for (int32_t s : seen.STARTNRS)
            seen.PLACES.emplace_back(in_table(s, MAXIOBJS) ? IOBJS[s].X : 0, in_table(s, MAXIOBJS) ? IOBJS[s].Y : 0);
    }
    PLAY.INGAMESTATE = ++seen.FRAMES >= FRAMES ? IGS_STOP : IGS_RUNNING;
}

class LevelPlay : public CopiedDemoPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        LOGCREATE(tree.COPY->path, "log.txt");
        RESETWARNING();
        MISSIONHOOKS.CONTROL_MISSIONSCOPE = watch_and_stop;
        TIMERHOOKS.tick_source = next_tick;
        MYRANDOMHOOKS.clock_seed_source = fixed_seed;
        VIEW = VIEWS;
        seen = SEENTYP{};
    }
    static std::vector<std::string> log() { return log_texts(tree.COPY->path + "/log.txt"); }
};

TEST_F(LevelPlay, TheBuiltFirstLevelPlaysWithItsShipsOnTheirRasterPlaces) {
    const std::string fault = fatal_message([] {
        GET_CAMPAIGNS(0);
        SET_CAMPAIGN(SYSCAMPAIGN);
        AGAME = GAMETYP{};
        AGAME.PLAYERLEVEL = 0;
        EXPECT_EQ(BUILD_LEVEL(nullptr), 0);
    });
    ASSERT_EQ(fault, "");
    for (const std::string& line : log()) EXPECT_EQ(line.rfind("WARNING", 0), std::string::npos) << line;
    for (const std::string& line : log()) EXPECT_EQ(line.rfind("DROP ELEMENT", 0), std::string::npos) << line;
    ASSERT_NE(MISSION.COURSETOPLAYER, NONE);
    const MISSIONTYP built = MISSION;
    // The start element's placeholder asks for scrap: level 0 deals it one; nothing marked for
    // deletion is left.
    int32_t scrap = 0;
    for (int32_t k = 0; k < built.WAVEN; k++)
        for (int32_t l = 0; l < built.WAVES[k].OBJN; l++) {
            const std::string& name = built.WAVES[k].OBJS[l].SHIPNAME;
            EXPECT_NE(name, "deleteme");
            scrap += built.WAVES[k].WAVENAME == "E00_2_3_0010" && name.rfind("it_scrap", 0) == 0;
        }
    EXPECT_EQ(scrap, 1);

    GAME(M_ACTION);
    ASSERT_FALSE(ISERROR()) << error_message();
    ASSERT_EQ(seen.FRAMES, FRAMES);
    EXPECT_EQ(seen.COURSETOPLAYER, built.COURSETOPLAYER);

    // Every ship of a placed element region stood where the builder put it, inside the
    // element's raster cells.
    int32_t elements = 0, ships = 0;
    for (int32_t k = 0; k < built.WAVEN; k++) {
        const WAVETYP& w = built.WAVES[k];
        if (w.WAVENAME.rfind("E0", 0) != 0) continue;
        ASSERT_TRUE(w.ACTIVATEINIT) << w.WAVENAME;
        elements++;
        for (int32_t l = 0; l < w.OBJN; l++) {
            const int32_t nr = k * WOBJMAXN + l;
            if (!in_table(seen.STARTNRS[nr], MAXIOBJS) || IOBJS[seen.STARTNRS[nr]].TYP != SHIP) continue;
            ships++;
            const auto [x, y] = seen.PLACES[nr];
            EXPECT_NEAR(x, w.X + w.OBJS[l].X, 50.0) << w.WAVENAME << " " << l;
            EXPECT_NEAR(y, w.Y + w.OBJS[l].Y, 50.0) << w.WAVENAME << " " << l;
            EXPECT_GE(x, w.LX * 1000.0);
            EXPECT_LE(x, (w.LX + w.LW) * 1000.0);
            EXPECT_GE(y, w.LY * 1000.0);
            EXPECT_LE(y, (w.LY + w.LH) * 1000.0);
        }
    }
    EXPECT_EQ(elements, 4);
    EXPECT_GE(ships, 3);

    // A mission read from its file afterwards has no course to the player.
    seen = SEENTYP{};
    ASSERT_EQ(fatal_message([] { LOADMISSION("mis001.mis"); }), "");
    GAME(M_ACTION);
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(seen.COURSETOPLAYER, NONE);
}

}  // namespace

namespace {

TEST_F(LevelPlay, EveryLevelOfTheRunBuildsFromItsOwnTemplate) {
    for (int32_t level = 1; level <= 9; level++) {
        SCOPED_TRACE(level);
        LOGCREATE(tree.COPY->path, "log.txt");
        const std::string fault = fatal_message([level] {
            GET_CAMPAIGNS(0);
            SET_CAMPAIGN(SYSCAMPAIGN);
            AGAME = GAMETYP{};
            AGAME.PLAYERLEVEL = level;
            EXPECT_EQ(BUILD_LEVEL(nullptr), 0);
        });
        ASSERT_EQ(fault, "");
        EXPECT_EQ(MISSION.NAM[1].rfind(level_tag(level), 0), 0u) << MISSION.NAM[1];
        for (const std::string& line : log()) EXPECT_EQ(line.rfind("WARNING", 0), std::string::npos) << line;
        EXPECT_NE(MISSION.COURSETOPLAYER, NONE);
    }
}

}  // namespace

namespace {

// The triggers whose firing wins the built mission: those named by a condition of a control
// block that wins it.
std::vector<const TRIGGERTYP*> winning_triggers() {
    std::vector<const TRIGGERTYP*> found;
    for (int32_t b = 0; b < MISSION.CONTROLN && b < CONTROLMAXN; b++) {
        const CONTROLTYP& c = MISSION.CONTROLS[b];
        bool wins = false;
        for (int32_t a = 0; a < c.ACTN && a < ACTMAXN; a++)
            wins = wins || c.ACTS[a].ACTTYPUS == ACTWINMISSION || c.ACTS[a].ACTTYPUS == ACTWINMISSIONQUIET;
        if (!wins) continue;
        for (int32_t k = 0; k < c.CONDN && k < CONDMAXN; k++) {
            const CONDTYP& cond = c.CONDS[k];
            if (cond.CONDTYPUS != CONDSWITCH || cond.CONDNAME.rfind("trigger ", 0) != 0) continue;
            for (int32_t t = 0; t < MISSION.TRIGGERN && t < TRIGGERMAXN; t++)
                if ("trigger " + MISSION.TRIGGERS[t].TRIGGERNAME == cond.CONDNAME)
                    found.push_back(&MISSION.TRIGGERS[t]);
        }
    }
    return found;
}

}  // namespace

// A level is won by flying into its goal: the goal's trigger must count the player's own ship,
// which shares its side bits, from the start and on entering.
TEST_F(LevelPlay, EveryLevelsGoalCountsThePlayersShipAsItEnters) {
    for (int32_t level : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 99}) {
        SCOPED_TRACE(level);
        LOGCREATE(tree.COPY->path, "log.txt");
        const std::string fault = fatal_message([level] {
            GET_CAMPAIGNS(0);
            SET_CAMPAIGN(SYSCAMPAIGN);
            AGAME = GAMETYP{};
            AGAME.PLAYERLEVEL = level;
            EXPECT_EQ(BUILD_LEVEL(nullptr), 0);
        });
        ASSERT_EQ(fault, "");
        const std::vector<const TRIGGERTYP*> goals = winning_triggers();
        ASSERT_FALSE(goals.empty()) << "no trigger wins " << MISSION.NAM[1];
        for (const TRIGGERTYP* t : goals) {
            EXPECT_NE(t->FOF & MISSION.PLAYER.FOF, 0) << t->TRIGGERNAME << ": no side of the player's ship";
            EXPECT_FALSE(t->LOCKINIT) << t->TRIGGERNAME;
            EXPECT_TRUE(t->DIRECTION) << t->TRIGGERNAME << " counts only on leaving";
            EXPECT_TRUE(t->PLAYERFLAG) << t->TRIGGERNAME << " would fire for any ship";
        }
    }
}
