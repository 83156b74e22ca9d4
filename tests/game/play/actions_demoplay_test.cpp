// The demo mission's own script played through the mission loop, headless: the keys hook flies
// the player's ship through the nav point, then twice through the gate the script unlocked at
// random; the counter of passes, the chosen gate, the clock started at the nav point and the
// switch it sets ten seconds later end as the mission file says.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "demoplay_fixture.h"
#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/play/missionplay.h"
#include "model/kormission.h"
#include "model/play.h"
#include "support/datadir_fixture.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

constexpr int32_t FRAMEBOUND = 6000;  // 120 s of game time at 20 ms a frame
constexpr uint32_t FRAMEMS = 20;
constexpr double REACHED = 60;  // how near a point of the route counts as reached

uint32_t fake_ticks = 1000;
uint32_t next_tick() { return fake_ticks += FRAMEMS; }
uint32_t fixed_seed() { return 4711; }

int32_t trigger_named(const std::string& N) {
    for (int32_t t = 0; t < MISSION.TRIGGERN; t++)
        if (MISSION.TRIGGERS[t].TRIGGERNAME == N) return t;
    return NONE;
}
int32_t counter_named(const std::string& N) {
    for (int32_t i = COUNTERRESERVEDN; i < COUNTERRESERVEDN + MISSION.COUNTERN; i++)
        if (MISSION.COUNTERS[i].COUNTERNAME == N) return i;
    return NONE;
}
int32_t clock_named(const std::string& N) {
    for (int32_t i = CLOCKRESERVEDN; i < CLOCKRESERVEDN + MISSION.CLOCKN; i++)
        if (MISSION.CLOCKS[i].CLOCKNAME == N) return i;
    return NONE;
}
int32_t switch_named(const std::string& N) {
    for (int32_t i = SWITCHRESERVEDN; i < SWITCHRESERVEDN + MISSION.SWITCHN; i++)
        if (MISSION.SWITCHES[i].SWITCHNAME == N) return i;
    return NONE;
}

constexpr int32_t RAIDER1 = 0;  // start number: region w_raiders (the first), its first ship

struct RUNTYP {
    int32_t NAV = NONE, GATEA = NONE, GATEB = NONE;  // triggers
    int32_t PASSES = NONE, SINCENAV = NONE, LATE = NONE;
    int32_t GATE = NONE;  // the gate the script unlocked, once it has
    // The route: the nav point's centre, then through the gate and out beyond it, twice.
    std::vector<std::pair<double, double>> ROUTE;
    size_t LEG = 0;
    int32_t FRAMES = 0;
    int32_t LATEFRAME = NONE, NAVFRAME = NONE;  // game time the switch went on, the nav fired
    // raider1's hull share 6 s after the nav point (damaged at 4 s) and 9 s after (repaired at
    // 8 s); -1 when it was not in the world then.
    double HULL6 = -1, HULL9 = -1;
    bool BOTHUNLOCKED = false;
    std::string FIRSTFAULT;
};
RUNTYP run;

double mass_of_player() { return IOBJS[VIEW.REFOBJ].OM; }

bool player_live() { return in_table(VIEW.REFOBJ, MAXIOBJS) && IOBJS[VIEW.REFOBJ].TYP == SHIP; }
bool fired(int32_t T) { return MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + T].SWITCHVAL; }

void plan_gate_route(int32_t GATE) {
    const TRIGGERTYP& g = MISSION.TRIGGERS[GATE];
    const double out = g.Y > 0 ? 1 : -1;  // beyond the gate, away from the nav point
    const std::pair<double, double> centre{g.X, g.Y}, beyond{g.X, g.Y + out * (g.DIST + 150)};
    run.ROUTE.insert(run.ROUTE.end(), {centre, beyond, centre, {g.X, g.Y - out * (g.DIST + 150)}});
}

void watch_and_stop() {
    // The flight is the test: the raiders, who see the ship now, may not end it.
    if (player_live()) IOBJS[VIEW.REFOBJ].OHP = std::max(IOBJS[VIEW.REFOBJ].OHP, mass_of_player());
    if (run.FIRSTFAULT.empty()) {
        const std::string fault = VALIDATE_WORLD();
        if (!fault.empty()) run.FIRSTFAULT = "frame " + std::to_string(run.FRAMES) + ": " + fault;
    }
    const bool a = !MISSION.RUN.TRIGGERS[run.GATEA].LOCK, b = !MISSION.RUN.TRIGGERS[run.GATEB].LOCK;
    if (a && b) run.BOTHUNLOCKED = true;
    if (run.GATE == NONE && (a || b)) {
        run.GATE = a ? run.GATEA : run.GATEB;
        plan_gate_route(run.GATE);
    }
    if (run.NAVFRAME == NONE && fired(run.NAV)) run.NAVFRAME = WATCH[1].COUNT;
    if (run.LATEFRAME == NONE && MISSION.RUN.SWITCHES[run.LATE].SWITCHVAL) run.LATEFRAME = WATCH[1].COUNT;
    if (run.NAVFRAME != NONE) {
        const int32_t raider = MISSION.RUN.STARTNRLIST[RAIDER1];
        const int32_t since = WATCH[1].COUNT - run.NAVFRAME;
        const double hull =
            in_table(raider, MAXIOBJS) && IOBJS[raider].OM > 0 ? IOBJS[raider].OHP / IOBJS[raider].OM : -1;
        if (since >= 6000 && run.HULL6 < 0) run.HULL6 = hull;
        if (since >= 9000 && run.HULL9 < 0) run.HULL9 = hull;
    }
    const bool done = run.LEG >= run.ROUTE.size() && run.LATEFRAME != NONE;
    const bool over = done || !player_live() || MISSION.RUN.OUTCOME != 0 || ++run.FRAMES >= FRAMEBOUND;
    PLAY.INGAMESTATE = over ? IGS_STOP : IGS_RUNNING;
}

// Full ahead toward the route's next point; the ship idles once the route is flown.
void fly_route() {
    if (!player_live()) return;
    IOBJTYP& P = IOBJS[VIEW.REFOBJ];
    while (run.LEG < run.ROUTE.size() &&
           std::hypot(P.X - run.ROUTE[run.LEG].first, P.Y - run.ROUTE[run.LEG].second) < REACHED)
        run.LEG++;
    if (run.LEG >= run.ROUTE.size()) {
        P.ship.SPEEDSET = 0;
        return;
    }
    TURN(VIEW.REFOBJ, -RELANGLE(P.ANGLE, P.X, P.Y, run.ROUTE[run.LEG].first, run.ROUTE[run.LEG].second), true);
    P.ship.SPEEDSET = P.ship.MAXSPEED;
}

class ScriptDemoPlay : public CopiedDemoPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        const std::string fault = fatal_message([] {
            GET_CAMPAIGNS(0);
            SET_CAMPAIGN(SYSCAMPAIGN);
            LOADMISSION("mis001.mis");
        });
        ASSERT_EQ(fault, "");
        MISSIONHOOKS.CONTROL_MISSIONSCOPE = watch_and_stop;
        MISSIONHOOKS.GAME_KEYS = fly_route;
        TIMERHOOKS.tick_source = next_tick;
        MYRANDOMHOOKS.clock_seed_source = fixed_seed;
        VIEW = VIEWS;
        run = RUNTYP{};
        run.NAV = trigger_named("t_nav");
        run.GATEA = trigger_named("gate_a");
        run.GATEB = trigger_named("gate_b");
        run.PASSES = counter_named("passes");
        run.SINCENAV = clock_named("since_nav");
        run.LATE = switch_named("late");
        for (const int32_t i : {run.NAV, run.GATEA, run.GATEB, run.PASSES, run.SINCENAV, run.LATE})
            ASSERT_NE(i, NONE) << "the demo mission has its script's elements";
        const TRIGGERTYP& nav = MISSION.TRIGGERS[run.NAV];
        run.ROUTE.emplace_back(nav.X, nav.Y);
    }
};

TEST_F(ScriptDemoPlay, TheNavPointUnlocksOneGateEachPassCountsAndTheClockSetsTheSwitch) {
    ASSERT_TRUE(MISSION.TRIGGERS[run.GATEA].LOCKINIT && MISSION.TRIGGERS[run.GATEB].LOCKINIT);
    GAME(M_ACTION);
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(run.FIRSTFAULT, "") << "the world stays sound in every frame";
    ASSERT_NE(run.GATE, NONE) << "a gate was unlocked after " << run.FRAMES << " frames; outcome "
                              << MISSION.RUN.OUTCOME;
    EXPECT_FALSE(run.BOTHUNLOCKED) << "one gate only";
    EXPECT_EQ(run.LEG, run.ROUTE.size()) << "the route was flown within the bound; stopped after " << run.FRAMES
                                         << " frames, outcome " << MISSION.RUN.OUTCOME << ", player "
                                         << (player_live() ? "live" : "gone");

    // The nav point, then each of the two passes through the gate.
    EXPECT_EQ(MISSION.RUN.COUNTERS[run.PASSES].COUNTERVAL, 3);
    const int32_t other = run.GATE == run.GATEA ? run.GATEB : run.GATEA;
    EXPECT_TRUE(MISSION.RUN.TRIGGERS[other].LOCK);
    EXPECT_EQ(MISSION.RUN.TRIGGERS[other].COUNTER, 0);
    EXPECT_FALSE(MISSION.RUN.TRIGGERS[run.GATE].LOCK) << "re-armed after each pass";
    const uint64_t gates = (uint64_t{1} << run.GATEA) | (uint64_t{1} << run.GATEB);
    EXPECT_EQ(PLAY.SHOWTRIGGERS & gates, gates) << "both gates shown";

    // The script wears raider1 down by 30 % at 4 s and patches it up by 50 % at 8 s.
    ASSERT_GE(run.HULL6, 0) << "raider1 in the world 6 s after the nav point";
    EXPECT_LE(run.HULL6, 0.7 + 1e-9);
    EXPECT_GT(run.HULL9, run.HULL6);

    // The clock runs from the nav point; the switch went on once it read 10 s.
    const CLOCKTYP& since = MISSION.CLOCKS[run.SINCENAV];
    EXPECT_FALSE(MISSION.RUN.CLOCKS[run.SINCENAV].LOCK);
    ASSERT_NE(run.NAVFRAME, NONE);
    EXPECT_NEAR(since.CLOCKVAL, run.NAVFRAME, 2 * FRAMEMS) << "started in the nav point's frame";
    ASSERT_NE(run.LATEFRAME, NONE) << "the switch went on";
    EXPECT_GE(run.LATEFRAME - since.CLOCKVAL, 10000);
    EXPECT_LE(run.LATEFRAME - since.CLOCKVAL, 10000 + 2 * static_cast<int32_t>(FRAMEMS));
}

}  // namespace
