// The demo's first level built from its template and played through the mission loop for a
// few seconds, headless: the ships of the placed elements stand on their raster places, the
// course to the player is the built level's, and a mission played after it has none.  Every
// level's goal counts the player's own ship; the second level is played from the carrier's deck
// back onto it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "demoplay_fixture.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/levelbuild.h"
#include "game/campaign/levelpopulate.h"
#include "game/campaign/runrecord.h"
#include "game/play/carrier.h"
#include "game/play/missionplay.h"
#include "game/play/phases.h"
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
    std::vector<int32_t> STARTNRS;  // MISSION.RUN.STARTNRLIST at the first frame
    std::vector<std::pair<double, double>> PLACES;
};
SEENTYP seen;

void watch_and_stop() {
    if (seen.FRAMES == 0) {
        seen.COURSETOPLAYER = PLAY.COURSETOPLAYER;
        seen.STARTNRS.assign(std::begin(MISSION.RUN.STARTNRLIST), std::end(MISSION.RUN.STARTNRLIST));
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
    const std::string fault = build_run_level(0);
    ASSERT_EQ(fault, "");
    for (const std::string& line : log()) EXPECT_EQ(line.rfind("WARNING", 0), std::string::npos) << line;
    for (const std::string& line : log()) EXPECT_EQ(line.rfind("DROP ELEMENT", 0), std::string::npos) << line;
    ASSERT_NE(MISSION.COURSETOPLAYER, NONE);
    const MISSIONTYP built = MISSION;
    // The start element's placeholder asks for scrap: level 0 deals it one (the element's own
    // drops are other objects); nothing marked for deletion is left.
    const int32_t placeholder = SEARCH_STRINGLIST(SHIPNAMELIST, ITEMPLACEHOLDERMODEL);
    int32_t scrap = 0;
    for (int32_t k = 0; k < built.WAVEN; k++)
        for (int32_t l = 0; l < built.WAVES[k].OBJN; l++) {
            const std::string& name = built.WAVES[k].OBJS[l].SHIPNAME;
            EXPECT_NE(name, "deleteme");
            scrap += built.WAVES[k].WAVENAME == "E00_2_3_0010" && built.WAVES[k].OBJS[l].TYP == placeholder &&
                     name.rfind("it_scrap", 0) == 0;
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
        const std::string fault = build_run_level(level);
        ASSERT_EQ(fault, "");
        EXPECT_EQ(MISSION.NAM[1].rfind(level_tag(level), 0), 0u) << MISSION.NAM[1];
        for (const std::string& line : log()) EXPECT_EQ(line.rfind("WARNING", 0), std::string::npos) << line;
        EXPECT_NE(MISSION.COURSETOPLAYER, NONE);
    }
}

}  // namespace

namespace {

// The second level starts the player on the carrier's deck.  Played headless without input, the
// ship rolls off the deck and the carrier powers its dozen guns down; landing permitted, they
// power up, and the ship, pushed along a path round the hull onto a doorstep and from there
// onto the deck, docks: the level is won and the carrier drives off.
struct CARRIERSEENTYP {
    int32_t FRAMES = 0;
    int32_t GUIDEDBY = NONE;                          // the first guide of the player's ship
    int32_t LISTED = 0;                               // guns listed when the power-down began
    int32_t DOWN = 0, UP = 0;                         // guns powered down at state 3, up again at state 5
    int32_t STATE3AT = 0, WONAT = 0;                  // frames
    int32_t DOCKEDAT = NONE;                          // the guide when the level was won
    double WONX = 0, WONY = 0, LASTX = 0, LASTY = 0;  // the carrier at the win and at the end
    int32_t LEG = 0;                                  // of the return path
    int32_t SUBTYPBEFORE = NONE;                      // the doorsteps' module type before the power-up
    std::vector<int32_t> STATES;                      // each landing state once, in order
};
CARRIERSEENTYP carrier_seen;
constexpr int32_t CARRIERFRAMES = 3000;  // a minute of game time at most

int32_t carrier_guns(int32_t STATE) {
    const int32_t S = IOBJS[PLAY.CARRIEROBJ].ATTACHOBJ;
    int32_t n = 0;
    for (int32_t g = IOBJHEAD; g != IOBJLIMIT; g = IOBJS[g].PRED)
        if (IOBJS[g].TYP == GUN && is_alive(IOBJS[g].PARENT) && IOBJS[IOBJS[g].PARENT].ATTACHOBJ == S &&
            IOBJS[g].gun.AI_GUN_STATE == STATE)
            n++;
    return n;
}

// Pushes the player's ship toward (X, Y) at 400 units a second; true once it is there.
bool push_toward(double X, double Y) {
    IOBJTYP& P = IOBJS[player_ship()];
    const double dx = X - P.X, dy = Y - P.Y, d = std::sqrt(dx * dx + dy * dy);
    if (d < 10) {
        P.RX = P.RY = 0;
        return true;
    }
    P.RX = 80 * dx / d;
    P.RY = 80 * dy / d;
    return false;
}

void watch_the_carrier() {
    CARRIERSEENTYP& s = carrier_seen;
    // The level's own phases: its start sends the ship rolling off the deck.
    CONTROL_MISSIONSCOPE();
    if (++s.FRAMES >= CARRIERFRAMES) PLAY.INGAMESTATE = IGS_STOP;
    if (!player_ship_live() || PLAY.CARRIEROBJ == NONE) return;
    const int32_t state = MISSION.RUN.LANDINGSTATE;
    if (s.STATES.empty() || s.STATES.back() != state) s.STATES.push_back(state);
    const int32_t guide = IOBJS[player_ship()].ship.GUIDINGOBJ;
    if (s.GUIDEDBY == NONE && guide >= 0) s.GUIDEDBY = guide;
    if (state == 2 && s.LISTED == 0) s.LISTED = PLAY.CARRIERWEAPONCOUNT;
    if (state == 3 && s.STATE3AT == 0) {
        s.STATE3AT = s.FRAMES;
        s.DOWN = carrier_guns(AIOFF);
        s.SUBTYPBEFORE = ship_module_type(PLAY.DOORSTEPMODEL[0]);
        MISSION.RUN.TOLAND = true;  // as the script's "permit landing" does
    }
    if (state == 5) {
        if (s.UP == 0) s.UP = carrier_guns(AINONE);
        // Clear of the hull to the west, behind Doorstep1, up its ramp, then onto the deck.
        const IOBJTYP &D = IOBJS[PLAY.DOORSTEP1OBJ], &C = IOBJS[PLAY.CARRIEROBJ];
        const double path[][2] = {
            {C.X - 400, IOBJS[player_ship()].Y}, {C.X - 400, D.Y + 400}, {D.X, D.Y + 400}, {D.X, D.Y}, {C.X, C.Y}};
        if (s.LEG < 5 && push_toward(path[s.LEG][0], path[s.LEG][1])) s.LEG++;
    }
    if (MISSION.RUN.OUTCOME == OUTCOME_WON && s.WONAT == 0) {
        s.WONAT = s.FRAMES;
        s.DOCKEDAT = guide;
        s.WONX = IOBJS[PLAY.CARRIEROBJ].X;
        s.WONY = IOBJS[PLAY.CARRIEROBJ].Y;
    }
    s.LASTX = IOBJS[PLAY.CARRIEROBJ].X;
    s.LASTY = IOBJS[PLAY.CARRIEROBJ].Y;
    if (s.WONAT > 0 && s.FRAMES >= s.WONAT + 100) PLAY.INGAMESTATE = IGS_STOP;
}

TEST_F(LevelPlay, TheSecondLevelStartsOnTheCarrierWhichPowersDownAndUpAndTakesTheShipBack) {
    const std::string fault = build_run_level(1);
    ASSERT_EQ(fault, "");
    for (const std::string& line : log()) EXPECT_EQ(line.rfind("WARNING", 0), std::string::npos) << line;
    carrier_seen = CARRIERSEENTYP{};
    MISSIONHOOKS.CONTROL_MISSIONSCOPE = watch_the_carrier;
    GAME(M_ACTION);
    ASSERT_FALSE(ISERROR()) << error_message();
    const CARRIERSEENTYP& s = carrier_seen;

    // The carrier and its three parts found, one structure.
    ASSERT_NE(PLAY.CARRIEROBJ, NONE);
    const int32_t structure = IOBJS[PLAY.CARRIEROBJ].ATTACHOBJ;
    ASSERT_TRUE(is_alive(structure));
    EXPECT_EQ(IOBJS[structure].TYP, STRUCT);
    for (int32_t part : {PLAY.DOORSTEP1OBJ, PLAY.DOORSTEP2OBJ, PLAY.CARRIERDRIVEOBJ}) {
        ASSERT_NE(part, NONE);
        EXPECT_EQ(IOBJS[part].ATTACHOBJ, structure);
    }
    EXPECT_EQ(s.GUIDEDBY, PLAY.CARRIEROBJ) << "the ship starts on the deck";
    EXPECT_EQ(s.STATES, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(s.LISTED, 12);
    EXPECT_EQ(s.DOWN, 12);
    EXPECT_EQ(s.SUBTYPBEFORE, SUBTYPALLOUT);
    EXPECT_EQ(s.UP, 12);
    EXPECT_GE(s.LEG, 4) << "docked only once over the doorstep";
    EXPECT_GT(s.WONAT, s.STATE3AT);
    EXPECT_EQ(s.DOCKEDAT, PLAY.CARRIEROBJ);
    EXPECT_EQ(IOBJS[PLAY.CARRIERDRIVEOBJ].ship.SPEEDSET, DRIVESPEED);
    EXPECT_EQ(IOBJS[player_ship()].RX, 0);
    // The carrier drives off bow first, its drive's steering held off: 2 s after the win it
    // has made way.
    const double a = IOBJS[PLAY.CARRIEROBJ].ANGLE * M_PI / 180;
    const double ahead = (s.LASTX - s.WONX) * std::cos(a) - (s.LASTY - s.WONY) * std::sin(a);
    EXPECT_GT(ahead, 30) << s.WONX << "," << s.WONY << " -> " << s.LASTX << "," << s.LASTY;
    EXPECT_GT(IOBJS[PLAY.CARRIERDRIVEOBJ].SPEED, DRIVESPEED / 2);
}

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

bool unlocked_by_script(const std::string& NAME) {
    for (int32_t b = 0; b < MISSION.CONTROLN && b < CONTROLMAXN; b++)
        for (int32_t a = 0; a < MISSION.CONTROLS[b].ACTN && a < ACTMAXN; a++)
            if (MISSION.CONTROLS[b].ACTS[a].ACTTYPUS == ACTUNLOCKTRIGGER && MISSION.CONTROLS[b].ACTS[a].ACTNAME == NAME)
                return true;
    return false;
}

bool permits_landing() {
    for (int32_t b = 0; b < MISSION.CONTROLN && b < CONTROLMAXN; b++)
        for (int32_t a = 0; a < MISSION.CONTROLS[b].ACTN && a < ACTMAXN; a++)
            if (MISSION.CONTROLS[b].ACTS[a].ACTTYPUS == ACTPERMITLANDING) return true;
    return false;
}

}  // namespace

// A level is won by flying into its goal: the goal's trigger must count the player's own ship,
// which shares its side bits, from the start and on entering.
TEST_F(LevelPlay, EveryLevelsGoalCountsThePlayersShipAsItEnters) {
    for (int32_t level : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 99}) {
        SCOPED_TRACE(level);
        LOGCREATE(tree.COPY->path, "log.txt");
        const std::string fault = build_run_level(level);
        ASSERT_EQ(fault, "");
        const std::vector<const TRIGGERTYP*> goals = winning_triggers();
        // A level without a goal is won by docking on the carrier, which its script permits.
        if (goals.empty()) {
            EXPECT_TRUE(permits_landing()) << "no trigger wins " << MISSION.NAM[1];
        }
        for (const TRIGGERTYP* t : goals) {
            EXPECT_NE(t->FOF & MISSION.PLAYER.FOF, 0) << t->TRIGGERNAME << ": no side of the player's ship";
            // A goal may wait locked until the script arms it, one nav point after the other.
            EXPECT_TRUE(!t->LOCKINIT || unlocked_by_script(t->TRIGGERNAME)) << t->TRIGGERNAME;
            EXPECT_TRUE(t->DIRECTION) << t->TRIGGERNAME << " counts only on leaving";
            EXPECT_TRUE(t->PLAYERFLAG) << t->TRIGGERNAME << " would fire for any ship";
        }
    }
}
