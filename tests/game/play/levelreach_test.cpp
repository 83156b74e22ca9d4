// Every level of the demo campaign as the builder lays it out on many seeds, started headless:
// each trigger the script waits on and the player has to fly into counts the player's side, and
// every nav point, goal and item lies well inside the warp field the level's own objects make
// once the mission has set up, so flying to a goal never ends in the field; and every condition of
// the script, and every action that shows, unlocks or hides a ring, names something the built
// level has; and every item of the level's list finds a place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "demoplay_fixture.h"
#include "framework/myrandom.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/levelbuild.h"
#include "game/campaign/levelpopulate.h"
#include "game/campaign/runrecord.h"
#include "game/play/missionplay.h"
#include "model/items.h"
#include "model/kormission.h"
#include "model/play.h"
#include "support/datadir_fixture.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

const int32_t LEVELS[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 99};
constexpr uint32_t SEEDS = 12;
// How far inside the field a spot must lie: a nav ring's own radius is added to it, so the
// whole ring is clear of the glow band.
constexpr double MARGIN = 300;

uint32_t seed = 1;
uint32_t the_seed() { return seed; }
uint32_t fake_ticks = 1000;
uint32_t next_tick() { return fake_ticks += 20; }

bool named_in_a_condition(const std::string& NAME) {
    for (int32_t b = 0; b < count_within(MISSION.CONTROLN, CONTROLMAXN); b++)
        for (int32_t k = 0; k < MISSION.CONTROLS[b].CONDN && k < CONDMAXN; k++) {
            const CONDTYP& c = MISSION.CONTROLS[b].CONDS[k];
            if (c.CONDTYPUS == CONDSWITCH && c.CONDNAME == "trigger " + NAME) return true;
        }
    return false;
}

bool shown_by_the_script(const std::string& NAME) {
    for (int32_t b = 0; b < count_within(MISSION.CONTROLN, CONTROLMAXN); b++)
        for (int32_t a = 0; a < MISSION.CONTROLS[b].ACTN && a < ACTMAXN; a++) {
            const ACTTYP& act = MISSION.CONTROLS[b].ACTS[a];
            if (act.ACTTYPUS == ACTSHOWTRIGGER && act.ACTNAME == NAME) return true;
        }
    return false;
}

// A trigger the player has to fly into: only the player's ship fires it, or the script draws its
// ring for the player.
bool player_goal(const TRIGGERTYP& T) { return T.PLAYERFLAG || shown_by_the_script(T.TRIGGERNAME); }

struct SPOT {
    std::string what;
    double x = 0, y = 0, inset = 0;  // how far inside the boundary it must lie
};

// The player's start, the goals and the items of the built MISSION, in world units.
std::vector<SPOT> spots_of_the_built_level() {
    std::vector<SPOT> spots = {{"the player's start", double(MISSION.PLAYER.X), double(MISSION.PLAYER.Y), MARGIN}};
    for (int32_t t = 0; t < count_within(MISSION.TRIGGERN, TRIGGERMAXN); t++) {
        const TRIGGERTYP& T = MISSION.TRIGGERS[t];
        if (player_goal(T) && named_in_a_condition(T.TRIGGERNAME))
            spots.push_back({"trigger " + T.TRIGGERNAME, double(T.X), double(T.Y), MARGIN + T.DIST});
    }
    const int32_t placeholder = SEARCH_STRINGLIST(SHIPNAMELIST, ITEMPLACEHOLDERMODEL);
    for (int32_t k = 0; k < count_within(MISSION.WAVEN, WAVEMAXN); k++) {
        const WAVETYP& w = MISSION.WAVES[k];
        if (!w.ACTIVATEINIT) continue;
        for (int32_t l = 0; l < count_within(w.OBJN, WOBJMAXN); l++) {
            const WOBJTYP& o = w.OBJS[l];
            const bool item = o.SHIPNAME.rfind("it_", 0) == 0 || (o.TYP == placeholder && !o.SHIPNAME.empty());
            if (item) spots.push_back({w.WAVENAME + " " + o.SHIPNAME, double(w.X + o.X), double(w.Y + o.Y), MARGIN});
        }
    }
    return spots;
}

struct FOUNDTYP {
    bool checked = false;
    std::vector<std::string> outside;
    std::vector<std::string> unresolved;  // conditions and ring actions whose name the mission start found nothing for
};
FOUNDTYP found;
std::vector<SPOT> spots;

// At the first frame, after the mission's set-up has computed the field round its objects.
void check_and_stop() {
    if (!found.checked) {
        found.checked = true;
        for (const SPOT& s : spots) {
            const double dx = s.x - PLAY.WARPFIELDX, dy = s.y - PLAY.WARPFIELDY;
            const int32_t c = warpfield_cell(dx, dy);
            const double boundary = std::min(PLAY.WARPFIELDDIST[c], PLAY.WARPFIELDLASTDIST[c]);
            const double d = std::hypot(dx, dy);
            if (d > boundary - s.inset)
                found.outside.push_back(
                    s.what + " at " + std::to_string(int(s.x)) + "," + std::to_string(int(s.y)) + ": " +
                    std::to_string(int(d)) + " from the centre " + std::to_string(int(PLAY.WARPFIELDX)) + "," +
                    std::to_string(int(PLAY.WARPFIELDY)) + ", field " + std::to_string(int(boundary)));
        }
        for (int32_t b = 0; b < count_within(MISSION.CONTROLN, CONTROLMAXN); b++)
            for (int32_t k = 0; k < MISSION.CONTROLS[b].CONDN && k < CONDMAXN; k++)
                if (MISSION.CONTROLS[b].CONDS[k].CONDINDEX == NONE)
                    found.unresolved.push_back(MISSION.CONTROLS[b].CONTROLNAME + ": " +
                                               MISSION.CONTROLS[b].CONDS[k].CONDNAME);
        // An action on a ring the level lacks shows, locks or hides nothing: the step is never drawn.
        for (int32_t b = 0; b < count_within(MISSION.CONTROLN, CONTROLMAXN); b++)
            for (int32_t a = 0; a < MISSION.CONTROLS[b].ACTN && a < ACTMAXN; a++) {
                const ACTTYP& act = MISSION.CONTROLS[b].ACTS[a];
                const bool on_a_ring = act.ACTTYPUS == ACTSHOWTRIGGER || act.ACTTYPUS == ACTHIDETRIGGER ||
                                       act.ACTTYPUS == ACTUNLOCKTRIGGER;
                if (on_a_ring && act.ACTINDEX == NONE)
                    found.unresolved.push_back(MISSION.CONTROLS[b].CONTROLNAME + ": trigger " + act.ACTNAME);
            }
    }
    PLAY.INGAMESTATE = IGS_STOP;
}

class LevelReach : public CopiedDemoPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        MYRANDOMHOOKS.clock_seed_source = the_seed;
        TIMERHOOKS.tick_source = next_tick;
        VIEW = VIEWS;
    }
};

TEST_F(LevelReach, EveryTriggerThePlayerMustReachCountsThePlayersSide) {
    for (int32_t level : LEVELS) {
        SCOPED_TRACE(level);
        ASSERT_EQ(build_run_level(level), "");
        int32_t goals = 0;
        for (int32_t t = 0; t < count_within(MISSION.TRIGGERN, TRIGGERMAXN); t++) {
            const TRIGGERTYP& T = MISSION.TRIGGERS[t];
            if (!player_goal(T) || !named_in_a_condition(T.TRIGGERNAME)) continue;
            goals++;
            EXPECT_NE(T.FOF & MISSION.PLAYER.FOF, 0) << T.TRIGGERNAME << ": no side of the player's ship";
            EXPECT_TRUE(T.DIRECTION) << T.TRIGGERNAME << " counts only on leaving";
        }
        EXPECT_GE(goals, 1) << MISSION.NAM[1] << " has no place the player flies to";
    }
}

TEST_F(LevelReach, EveryGoalAndItemLiesWellInsideTheWarpFieldOnEverySeed) {
    for (int32_t level : LEVELS)
        for (seed = 1; seed <= SEEDS; seed++) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            ASSERT_EQ(build_run_level(level), "");
            // The level's item list is the loot the level is made for: none of it may be left out
            // for want of an item place.
            EXPECT_EQ(LEVELITEMN, 0) << "items of the level's list that no item place took";
            spots = spots_of_the_built_level();
            found = FOUNDTYP{};
            MISSIONHOOKS.CONTROL_MISSIONSCOPE = check_and_stop;
            GAME(M_ACTION);
            ASSERT_FALSE(ISERROR()) << error_message();
            ASSERT_TRUE(found.checked);
            EXPECT_TRUE(found.outside.empty()) << testing::PrintToString(found.outside);
            // A condition on a name the level lacks never holds: the level could not be won.
            EXPECT_TRUE(found.unresolved.empty()) << testing::PrintToString(found.unresolved);
        }
    seed = 1;
}

}  // namespace
