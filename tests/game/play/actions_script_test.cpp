// The script's own actions on the fixture mission, with a real world built on the demo tree and
// the drawing off: one table per group of (kind, element, value, set-up, expected), the
// interrupt over frames, a re-armed trigger counted anew, and every kind's guard against a name
// that did not resolve or an index outside its table.
#include "game/play/actions_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "demoplay_fixture.h"
#include "framework/myrandom.h"
#include "framework/mystringlist.h"
#include "framework/timer.h"
#include "game/play/controlblocks.h"
#include "game/play/missioninit.h"
#include "game/play/triggers.h"
#include "missionfixture.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/world.h"

namespace {

// Written as a subtraction because 2147483648 by itself does not fit a 32-bit int.
constexpr int32_t INTMIN = -2147483647 - 1, INTMAX = 2147483647;

// Moved only by hand: the source below returns the same tick until a test adds to it, so a
// TIMER_UPDATE without an addition sees no time pass.
uint32_t fake_ticks = 0;
uint32_t fake_tick_source() { return fake_ticks; }

// Each test gets an emptied world and a mission with one unlocked block, "act". A case runs
// prepare, then sets up its run state, then calls act and checks MISSION, PLAY or the world. These
// are globals, so fresh must run again between the cases of a table.
class ScriptActions : public DemoPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        // Copied before a test can reset or advance the timer. TearDown writes WATCH and LASTTC
        // back together, so later suites find the clocks as they were.
        std::copy(std::begin(WATCH), std::end(WATCH), std::begin(saved_watch));
        saved_lasttc = LASTTC;
        reset_control_actions();
        // The index found here is the ship type that spawn uses, so a negative result has to end
        // the set-up.
        raider = SEARCH_STRINGLIST(SHIPNAMELIST, "sh_vesk_raider");
        ASSERT_GE(raider, 0) << "the demo tree has the raider";
        fresh();
    }
    void TearDown() override {
        init_world_pools();
        clear_mission(MISSION);
        PLAY = PLAYTYP{};
        std::copy(std::begin(saved_watch), std::end(saved_watch), std::begin(WATCH));
        LASTTC = saved_lasttc;
        DemoPlay::TearDown();
    }

    // An empty world and the fixture mission with blocks of this suite's own: 0 "act" holding
    // the action under test, then the group "wave_" (1 "wave_a", 2 "wave_b"), 3 "solo_x", the
    // only block of its group, and 4 "plain" without a group; all but "act" locked.
    static void fresh() {
        // The view lets go of its object before the pools are emptied, so it never refers to a
        // slot of the former world.
        VIEW.REFOBJ = NONE;
        init_world_pools();
        make_placeholder_object();
        make_fixture_mission(MISSION);
        // The fixture mission's own blocks are dropped so that the blocks added below are numbered
        // from 0; WAVEA to PLAIN and the 0 in act rely on that order.
        MISSION.CONTROLN = 0;
        std::fill(std::begin(MISSION.CONTROLS), std::end(MISSION.CONTROLS), CONTROLTYP{});
        add_block(MISSION, "act", false, false);
        for (const char* name : {"wave_a", "wave_b", "solo_x", "plain"}) add_block(MISSION, name, true, false);
        // Clears the countdown and the shown triggers that an earlier case may have left.
        PLAY = PLAYTYP{};
    }
    // The action under test in block "act", then the mission start.
    static ACTTYP& prepare(int32_t KIND, const std::string& NAME, int32_t VALUE) {
        // The action has to be in its block before the mission starts. Cases set counters, clocks,
        // locks and seeds after this call, so the mission start cannot overwrite them. The
        // returned reference points into MISSION.CONTROLS[0] and describes this action only until
        // the next fresh.
        ACTTYP& A = add_action(MISSION.CONTROLS[0], KIND, NAME, VALUE);
        INIT_MISSION();
        return A;
    }
    // Block "act" once, through the interpreter and the game's own action table.
    static void act() { HANDLE_CONTROLBLOCK(0); }

    // The mission object of start number NR as a ship in the world.
    int32_t spawn(int32_t NR, double X = 0, double Y = 500) const {
        // The factory takes whole coordinates, so 1234.5 goes in as 1234 and the exact position is
        // written afterwards.
        const int32_t s =
            GET_SHIP({.SHIPTYP = raider, .X = static_cast<int32_t>(X), .Y = static_cast<int32_t>(Y), .FOF = 2});
        // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function
        // that returns the slot.
        EXPECT_GE(s, 0);
        // The fraction a flight leaves; the grid cell is the one of the whole part.
        IOBJS[s].X = X;
        IOBJS[s].Y = Y;
        // Ship and start list must name each other: the number on the ship, the slot in
        // STARTNRLIST. The tests mark objects by start number and not by slot.
        as_ship(s).STARTNR = NR;
        MISSION.RUN.STARTNRLIST[NR] = s;
        return s;
    }
    // KILL only flags the object and leaves its other state bits alone; the purge then takes it
    // out of the world, after which a new ship can get the same slot.
    static void destroy(int32_t S) {
        IOBJS[S].STATE |= KILL;
        PURGE_IOBJS();
    }

    WATCHTYP saved_watch[WATCHN];
    uint32_t saved_lasttc = 0;
    int32_t raider = NONE;
};

// What the clock condition compares: 0 when stopped, else the game time since its start.
int32_t clock_reading(int32_t I) {
    // The start time is kept in the mission's clock and the lock in the run state. With the game
    // time at 9000 and CLOCKVAL 4000 a running clock reads 5000; once locked it reads 0, whatever
    // CLOCKVAL still holds.
    const CLOCKTYP& K = MISSION.CLOCKS[I];
    return MISSION.RUN.CLOCKS[I].LOCK ? 0 : WATCH[1].COUNT - K.CLOCKVAL;
}

// ---- counters ----

TEST_F(ScriptActions, CountersComputeIn32BitsWithWrapAround) {
    struct CASE {
        const char* WHAT;
        int32_t KIND, VALUE, BEFORE, AFTER;
    };
    // Worked numbers: 999999 * (2^31 - 1) is 999999 * 2^31 - 999999; as 999999 is odd, this leaves
    // 2^31 - 999999 = 2146483649 modulo 2^32. -7 / 2 is -3.5 and becomes -3. INTMIN / -1 would be
    // 2147483648, which has no 32-bit value and is undefined in C++, so the counter must keep its
    // value, as it does for a division by 0.
    const std::vector<CASE> cases = {
        {"set", ACTSETCOUNTER, -999999, 17, -999999},
        {"add", ACTADDCOUNTER, -5, 3, -2},
        {"add past the largest value wraps", ACTADDCOUNTER, 1, INTMAX, INTMIN},
        {"add below the smallest value wraps", ACTADDCOUNTER, -1, INTMIN, INTMAX},
        {"multiply", ACTMULCOUNTER, 3, -7, -21},
        {"multiply wraps", ACTMULCOUNTER, 999999, INTMAX, 2146483649},
        {"divide truncates toward zero", ACTDIVCOUNTER, 2, -7, -3},
        {"divide by a negative value", ACTDIVCOUNTER, -2, 7, -3},
        {"divide by 0 leaves it", ACTDIVCOUNTER, 0, 5, 5},
        {"the smallest value by -1 stays", ACTDIVCOUNTER, -1, INTMIN, INTMIN},
        {"the largest value by -1", ACTDIVCOUNTER, -1, INTMAX, -INTMAX},
        {"add counter to points does nothing", ACTCOUNTERTOPOINTS, NOLINK, 5, 5},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        fresh();
        prepare(c.KIND, "score", c.VALUE);
        MISSION.RUN.COUNTERS[FXSCORE].COUNTERVAL = c.BEFORE;
        // A second counter with a value that no case expects, so a write to the wrong index shows.
        MISSION.RUN.COUNTERS[FXWAVES].COUNTERVAL = 11;
        act();
        EXPECT_EQ(MISSION.RUN.COUNTERS[FXSCORE].COUNTERVAL, c.AFTER);
        EXPECT_EQ(MISSION.RUN.COUNTERS[FXWAVES].COUNTERVAL, 11) << "only the named counter";
    }
}

TEST_F(ScriptActions, RandomizeCounterDrawsFromOneToItsValueAndAFixedSeedFixesTheDraws) {
    prepare(ACTRANDOMIZECOUNTER, "score", 2);
    // Seeds anew on every call, so two calls start from the same generator state and must give the
    // same 40 values. Each act overwrites the counter with one draw.
    auto draws = [] {
        random_seed(1234);
        std::vector<int32_t> seen;
        for (int32_t i = 0; i < 40; i++) {
            act();
            seen.push_back(MISSION.RUN.COUNTERS[FXSCORE].COUNTERVAL);
        }
        return seen;
    };
    const std::vector<int32_t> first = draws();
    for (const int32_t v : first) EXPECT_TRUE(v == 1 || v == 2) << v;
    // Both ends of the range must turn up. The seed is fixed, so this cannot fail by chance in one
    // run and pass in the next.
    EXPECT_NE(std::count(first.begin(), first.end(), 1), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), 2), 0);
    EXPECT_EQ(draws(), first);
}

// ---- clocks ----

TEST_F(ScriptActions, AStartedClockReadsZeroThenFollowsTheGameClockAndStandsWhilePaused) {
    reset_timer();
    TIMERHOOKS.tick_source = fake_tick_source;
    fake_ticks = 1000;
    TIMER_UPDATE();
    fake_ticks += 2500;
    TIMER_UPDATE();  // the game clock is past 0, so a start from 0 would show
    prepare(ACTSTARTCLOCK, "delay", NOLINK);
    act();
    EXPECT_FALSE(MISSION.RUN.CLOCKS[FXDELAY].LOCK);
    EXPECT_EQ(clock_reading(FXDELAY), 0);
    fake_ticks += 400;
    TIMER_UPDATE();
    EXPECT_EQ(clock_reading(FXDELAY), 400);

    // The reading is 400 here. The pause is asked for before the next 100 ticks, which fall into
    // the update in which it takes hold.
    TIMER_PAUSE(1, true);
    fake_ticks += 100;
    TIMER_UPDATE();  // the pause takes hold at the end of this update
    // Read from the clock and not written as a number, so the checks below hold however those 100
    // ticks were counted.
    const int32_t paused = clock_reading(FXDELAY);
    // 900 ticks pass in three updates, and the reading may not move in any of them.
    for (int32_t i = 0; i < 3; i++) {
        fake_ticks += 300;
        TIMER_UPDATE();
        EXPECT_EQ(clock_reading(FXDELAY), paused);
    }
    TIMER_PAUSE(1, false);
    // No tick is added before this update, so the release takes hold first and the next 200 ticks
    // count in full. The expected paused + 200 also shows that the 900 paused ticks are not made
    // up for.
    TIMER_UPDATE();
    fake_ticks += 200;
    TIMER_UPDATE();
    EXPECT_EQ(clock_reading(FXDELAY), paused + 200);
    EXPECT_TRUE(MISSION.RUN.CLOCKS[FXCOUNTDOWN].LOCK) << "only the named clock";
}

TEST_F(ScriptActions, ClocksStopAndTheCountdownIsOnlyRecorded) {
    struct CASE {
        const char* WHAT;
        int32_t KIND;
        std::string NAME;
        int32_t VALUE;
        // ARRANGE runs after the mission start and before the action, CHECK after the action.
        std::function<void()> ARRANGE, CHECK;
    };
    // A clock that reads 9000 - 4000 = 5000, so the 0 expected after the stop cannot be left over
    // from the start.
    auto running = [] {
        WATCH[1].COUNT = 9000;
        MISSION.RUN.CLOCKS[FXDELAY].LOCK = false;
        MISSION.CLOCKS[FXDELAY].CLOCKVAL = 4000;
    };
    // All three countdown fields are filled, which lets the hide case tell a cleared flag from a
    // cleared record.
    auto shown = [] {
        PLAY.COUNTDOWNSHOW = true;
        PLAY.COUNTDOWNCLOCK = FXCOUNTDOWN;
        PLAY.COUNTDOWNVAL = 5000;
    };
    const std::vector<CASE> cases = {
        {"stop", ACTSTOPCLOCK, "delay", NOLINK, running,
         [] {
             EXPECT_TRUE(MISSION.RUN.CLOCKS[FXDELAY].LOCK);
             EXPECT_EQ(clock_reading(FXDELAY), 0);
         }},
        {"show", ACTSHOWCLOCK, "delay", 999999, [] {},
         [] {
             EXPECT_TRUE(PLAY.COUNTDOWNSHOW);
             EXPECT_EQ(PLAY.COUNTDOWNCLOCK, FXDELAY);
             // The action's value is in seconds and the countdown in milliseconds: 999999 * 1000 =
             // 999999000, which still fits 32 bits.
             EXPECT_EQ(PLAY.COUNTDOWNVAL, 999999000);
             EXPECT_TRUE(MISSION.RUN.CLOCKS[FXDELAY].LOCK) << "showing starts nothing";
         }},
        {"show for 0 s", ACTSHOWCLOCK, "countdown", 0, [] {},
         [] {
             // A length of 0 is a valid countdown and is still shown.
             EXPECT_TRUE(PLAY.COUNTDOWNSHOW);
             EXPECT_EQ(PLAY.COUNTDOWNCLOCK, FXCOUNTDOWN);
             EXPECT_EQ(PLAY.COUNTDOWNVAL, 0);
         }},
        {"hide", ACTHIDECLOCK, "", NOLINK, shown,
         [] {
             EXPECT_FALSE(PLAY.COUNTDOWNSHOW);
             // Hiding clears the flag only; the chosen clock stays recorded.
             EXPECT_EQ(PLAY.COUNTDOWNCLOCK, FXCOUNTDOWN);
         }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        fresh();
        prepare(c.KIND, c.NAME, c.VALUE);
        c.ARRANGE();
        act();
        c.CHECK();
    }
}

// ---- switches ----

TEST_F(ScriptActions, SwitchesGoOnAndOff) {
    struct CASE {
        const char* WHAT;
        int32_t KIND;
        bool BEFORE, AFTER;
    };
    const std::vector<CASE> cases = {
        {"on", ACTSWITCHON, false, true},
        {"on stays on", ACTSWITCHON, true, true},
        {"off", ACTSWITCHOFF, true, false},
        {"off stays off", ACTSWITCHOFF, false, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        fresh();
        prepare(c.KIND, "docked", NOLINK);
        MISSION.RUN.SWITCHES[FXDOCKED].SWITCHVAL = c.BEFORE;
        // The neighbour starts at the opposite of the expected value. In the "on" cases it is off,
        // so an action that also wrote to it would turn it on and fail the check below.
        MISSION.RUN.SWITCHES[FXALARMSWITCH].SWITCHVAL = !c.AFTER;
        act();
        EXPECT_EQ(MISSION.RUN.SWITCHES[FXDOCKED].SWITCHVAL, c.AFTER);
        EXPECT_EQ(MISSION.RUN.SWITCHES[FXALARMSWITCH].SWITCHVAL, !c.AFTER) << "only the named switch";
    }
}

// ---- control blocks ----

constexpr int32_t WAVEA = 1, WAVEB = 2, SOLOX = 3, PLAIN = 4;

TEST_F(ScriptActions, BlocksAreLockedUnlockedChosenAtRandomAndJumpedTo) {
    // The member the general generator picks from a group of two after SEED.
    auto seeded_pick = [](uint32_t SEED) {
        // Repeats outside the action the single draw it should make: the same seed and the same
        // random_int(2) give the same member, 0 for wave_a and 1 for wave_b.
        random_seed(SEED);
        return random_int(2);
    };
    struct CASE {
        const char* WHAT;
        int32_t KIND;
        std::string NAME;
        std::function<void()> ARRANGE, CHECK;
    };
    // Builds a check from the three expected locks. They are captured by value because the
    // parameters are gone by the time the check runs.
    auto locks = [](bool A, bool B, bool SOLO) {
        return [=] {
            EXPECT_EQ(MISSION.RUN.CONTROLS[WAVEA].LOCK, A);
            EXPECT_EQ(MISSION.RUN.CONTROLS[WAVEB].LOCK, B);
            EXPECT_EQ(MISSION.RUN.CONTROLS[SOLOX].LOCK, SOLO);
        };
    };
    const int32_t pick7 = seeded_pick(7), pick8 = seeded_pick(8);
    // If both seeds picked the same member, the two seeded cases would leave the other one
    // untested.
    ASSERT_NE(pick7, pick8) << "the two seeds choose differently";
    // Filled by one case's ARRANGE and read by its CHECK through references, so it must outlive
    // the table.
    std::string state;
    const std::vector<CASE> cases = {
        {"lock", ACTLOCKCONTROLBLOCK, "wave_b", [] { MISSION.RUN.CONTROLS[WAVEB].LOCK = false; },
         locks(true, true, true)},
        {"lock a locked block", ACTLOCKCONTROLBLOCK, "wave_b", [] {}, locks(true, true, true)},
        {"unlock", ACTUNLOCKCONTROLBLOCK, "wave_a", [] {}, locks(false, true, true)},
        {"random, one member: nothing and no draw", ACTUNLOCKCONTROLBLOCKRND, "solo_x",
         [&state] {
             // A lone member must be left locked without touching the generator; comparing the
             // state before and after reveals a draw that has no other effect.
             random_seed(7);
             state = random_state();
         },
         [&state, &locks] {
             locks(true, true, true)();
             EXPECT_EQ(random_state(), state);
         }},
        {"random, no group", ACTUNLOCKCONTROLBLOCKRND, "plain", [] {},
         [] { EXPECT_TRUE(MISSION.RUN.CONTROLS[PLAIN].LOCK); }},
        {"random, two members, seed 7", ACTUNLOCKCONTROLBLOCKRND, "wave_b", [] { random_seed(7); },
         locks(pick7 != 0, pick7 != 1, true)},
        {"random, two members, seed 8", ACTUNLOCKCONTROLBLOCKRND, "wave_a", [] { random_seed(8); },
         locks(pick8 != 0, pick8 != 1, true)},
        {"random, an unlocked member may be chosen", ACTUNLOCKCONTROLBLOCKRND, "wave_a",
         [&] {
             // Opens the member that seed 7 does not pick. The draw must still be made between
             // both, so both end up unlocked; a choice among locked members only would find a
             // single candidate.
             MISSION.RUN.CONTROLS[pick7 == 0 ? WAVEB : WAVEA].LOCK = false;
             random_seed(7);
         },
         locks(false, false, true)},
        {"enable jump", ACTENABLECONTROLJUMP, "wave_b", [] {}, [] { EXPECT_EQ(MISSION.RUN.CONTROLJUMPNR, WAVEB); }},
        {"disable jump", ACTDISABLECONTROLJUMP, "", [] { MISSION.RUN.CONTROLJUMPNR = WAVEA; },
         [] { EXPECT_EQ(MISSION.RUN.CONTROLJUMPNR, NONE); }},
        {"interrupt", ACTCALLINTERRUPT, "solo_x", [] {},
         [] {
             // An interrupt has two effects: it unlocks its target and records the target's number
             // for the following frames.
             EXPECT_FALSE(MISSION.RUN.CONTROLS[SOLOX].LOCK);
             EXPECT_EQ(MISSION.RUN.INTERRUPTNR, SOLOX);
         }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        fresh();
        prepare(c.KIND, c.NAME, NOLINK);
        // Comes after the mission start, so a seed set here is still unused when the action draws.
        c.ARRANGE();
        act();
        c.CHECK();
    }
}

// Block 0 interrupts on block 2 (score >= 1); block 1 counts every frame it runs in.
TEST_F(ScriptActions, AnInterruptTakesHoldFromTheNextFrameAndTheLaterBlocksStillRun) {
    // Replaces the suite's blocks, since this test depends on the order caller, later, target.
    MISSION.CONTROLN = 0;
    std::fill(std::begin(MISSION.CONTROLS), std::end(MISSION.CONTROLS), CONTROLTYP{});
    add_action(MISSION.CONTROLS[add_block(MISSION, "caller", false, true)], ACTCALLINTERRUPT, "target");
    add_action(MISSION.CONTROLS[add_block(MISSION, "later", false, false)], ACTADDCOUNTER, "waves", 1);
    // Starts locked, so only the interrupt can bring it into play; the score is still 0 then,
    // which keeps it waiting.
    CONTROLTYP& target = MISSION.CONTROLS[add_block(MISSION, "target", true, false)];
    add_condition(target, CONDCOUNTER, "score", 1, 1);
    add_action(target, ACTSWITCHON, "alarm");
    INIT_MISSION();
    auto waves = [] { return MISSION.RUN.COUNTERS[FXWAVES].COUNTERVAL; };

    CONTROL_MISSION();
    EXPECT_EQ(waves(), 1) << "the block after the caller runs in the caller's frame";
    EXPECT_EQ(MISSION.RUN.INTERRUPTNR, 2);
    CONTROL_MISSION();
    CONTROL_MISSION();
    EXPECT_EQ(waves(), 1) << "then only the target is evaluated";
    // Meets the target's condition, so the next frame fires it and ends the interrupt. Waves
    // stands at 1 before that frame and at 2 after one more, so the two frames together add only
    // one.
    MISSION.RUN.COUNTERS[FXSCORE].COUNTERVAL = 1;
    CONTROL_MISSION();
    EXPECT_TRUE(MISSION.RUN.SWITCHES[FXALARMSWITCH].SWITCHVAL);
    EXPECT_EQ(MISSION.RUN.INTERRUPTNR, NONE);
    CONTROL_MISSION();
    EXPECT_EQ(waves(), 2);
}

// ---- triggers ----

constexpr uint64_t NAV1BIT = uint64_t{1} << FXNAV1, OTHERS = (uint64_t{1} << FXGATE) | (uint64_t{1} << FXNAV2);

TEST_F(ScriptActions, TriggersAreLockedReArmedMovedAndShown) {
    // Slots of the ships a case spawned, handed from its ARRANGE to its CHECK; NONE where it
    // spawned none.
    struct SHIPS {
        int32_t A = NONE, B = NONE;
    };
    struct CASE {
        const char* WHAT;
        int32_t KIND;
        std::string NAME;
        int32_t VALUE;
        std::function<void(ScriptActions&, SHIPS&)> ARRANGE;
        std::function<void(const SHIPS&)> CHECK;
    };
    // Both references are taken once, before the loop, and are read after each fresh. They need
    // MISSION's trigger arrays to stay in place when the mission is refilled.
    const TRIGGERRUNTYP& nav1 = MISSION.RUN.TRIGGERS[FXNAV1];
    const TRIGGERTYP& nav1area = MISSION.TRIGGERS[FXNAV1];
    auto at = [&nav1area](int32_t X, int32_t Y) {
        return [&nav1area, X, Y](const SHIPS&) {
            EXPECT_EQ(nav1area.X, X);
            EXPECT_EQ(nav1area.Y, Y);
        };
    };
    // Where the fixture mission puts nav_1; a move that is refused must leave it there.
    const auto unmoved = at(4000, 2000);
    // Two ships marked inside, entered and left every trigger; nav_1 fired by the player.
    auto used = [](ScriptActions& T, SHIPS& S) {
        S.A = T.spawn(FXSCOUTNR);
        S.B = T.spawn(FXRAIDERNR);
        for (const int32_t s : {S.A, S.B})
            as_ship(s).TRIGGERCUR = as_ship(s).TRIGGERENTERED = as_ship(s).TRIGGERLEFT = NAV1BIT | OTHERS;
        TRIGGERRUNTYP& t = MISSION.RUN.TRIGGERS[FXNAV1];
        t.COUNTER = 3;
        t.PLAYERREG = true;
        // A trigger's fired state is an ordinary switch at SWITCHTRIGGERINDEX plus the trigger's
        // index. The gate's switch is set as well, to show that re-arming nav_1 leaves it alone.
        MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + FXNAV1].SWITCHVAL = true;
        MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + FXGATE].SWITCHVAL = true;
    };
    auto rearmed = [&nav1](const SHIPS& S) {
        EXPECT_FALSE(nav1.LOCK);
        EXPECT_EQ(nav1.COUNTER, 0);
        EXPECT_FALSE(nav1.PLAYERREG);
        EXPECT_FALSE(MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + FXNAV1].SWITCHVAL);
        EXPECT_TRUE(MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + FXGATE].SWITCHVAL) << "only its own switch";
        // Re-arming removes the trigger's own bit from all three masks of every ship: NAV1BIT |
        // OTHERS becomes OTHERS. Without this a ship already inside would not count as entering
        // again.
        for (const int32_t s : {S.A, S.B}) {
            EXPECT_EQ(as_ship(s).TRIGGERCUR, OTHERS);
            EXPECT_EQ(as_ship(s).TRIGGERENTERED, OTHERS);
            EXPECT_EQ(as_ship(s).TRIGGERLEFT, OTHERS);
        }
    };
    auto marked_at = [](double X, double Y) {
        return [X, Y](ScriptActions& T, SHIPS& S) {
            S.A = T.spawn(FXSCOUTNR, X, Y);
            mark_object(FXSCOUTNR);
        };
    };
    // The waypoint cases take their points from the course in the marked ship's LASTCOURSE; NONE
    // and -2 are no course and must move nothing.
    auto on_course = [](int32_t COURSE) {
        return [COURSE](ScriptActions& T, SHIPS& S) {
            S.A = T.spawn(FXSCOUTNR);
            as_ship(S.A).LASTCOURSE = COURSE;
            mark_object(FXSCOUTNR);
        };
    };
    auto shown = [](uint64_t BITS) { return [BITS](const SHIPS&) { EXPECT_EQ(PLAY.SHOWTRIGGERS, BITS); }; };
    auto showing = [](uint64_t BITS) { return [BITS](ScriptActions&, SHIPS&) { PLAY.SHOWTRIGGERS = BITS; }; };
    auto nothing = [](ScriptActions&, SHIPS&) {};
    const uint64_t ALL = ~uint64_t{0};
    // The expected positions fix two rules. Halves round to the even number: 1234.5 gives 1234 and
    // 1235.5 gives 1236, while -99.6 gives -100. Waypoints count from 1, so value 3 reaches the
    // last point of the east patrol and lies past the end of the west one. SHOWTRIGGERS holds one
    // bit per trigger, and showing or hiding one must keep the other bits.
    const std::vector<CASE> cases = {
        {"lock", ACTLOCKTRIGGER, "gate", NOLINK, nothing,
         [](const SHIPS&) { EXPECT_TRUE(MISSION.RUN.TRIGGERS[FXGATE].LOCK); }},
        {"re-arm", ACTUNLOCKTRIGGER, "nav_1", NOLINK, used, rearmed},
        {"random re-arm, seed 7", ACTUNLOCKTRIGGERRND, "nav_2", NOLINK, [](ScriptActions&, SHIPS&) { random_seed(7); },
         [](const SHIPS&) {
             // Draws again from the same seed to learn which member the action chose. The action
             // names nav_2, yet a pick of 0 opens nav_1: the name only selects the group.
             random_seed(7);
             const int32_t pick = random_int(2);
             EXPECT_EQ(MISSION.RUN.TRIGGERS[FXNAV1].LOCK, pick != 0);
             EXPECT_EQ(MISSION.RUN.TRIGGERS[FXNAV2].LOCK, pick != 1);
         }},
        {"random re-arm, no group", ACTUNLOCKTRIGGERRND, "gate", NOLINK,
         [](ScriptActions&, SHIPS&) { MISSION.RUN.TRIGGERS[FXGATE].COUNTER = 4; },
         [](const SHIPS&) {
             // A trigger without a group is not re-armed either, so its count of 4 stays.
             EXPECT_EQ(MISSION.RUN.TRIGGERS[FXGATE].COUNTER, 4);
             EXPECT_TRUE(MISSION.RUN.TRIGGERS[FXNAV1].LOCK && MISSION.RUN.TRIGGERS[FXNAV2].LOCK);
         }},
        {"to the marked object, rounded", ACTMOVETRIGGERTOOBJECT, "nav_1", NOLINK, marked_at(1234.5, -99.6),
         at(1234, -100)},
        {"to the marked object, rounded up", ACTMOVETRIGGERTOOBJECT, "nav_1", NOLINK, marked_at(1235.5, 7.4),
         at(1236, 7)},
        {"to an object, nothing marked", ACTMOVETRIGGERTOOBJECT, "nav_1", NOLINK, nothing, unmoved},
        {"to an object that has gone", ACTMOVETRIGGERTOOBJECT, "nav_1", NOLINK,
         [](ScriptActions& T, SHIPS& S) {
             S.A = T.spawn(FXSCOUTNR, 10, 10);
             mark_object(FXSCOUTNR);
             destroy(S.A);
             // The mark must not pass to whichever ship holds the slot now; if it did, nav_1 would
             // move to 20, 20.
             T.spawn(FXRAIDERNR, 20, 20);  // takes the slot again
         },
         unmoved},
        {"to the course's last point", ACTMOVETRIGGERTOWAYPOINT, "nav_1", 3, on_course(FXPATROLEAST), at(3000, 0)},
        {"to the course's first point", ACTMOVETRIGGERTOWAYPOINT, "nav_1", 1, on_course(FXPATROLWEST), at(3000, 3000)},
        {"beyond the course's points", ACTMOVETRIGGERTOWAYPOINT, "nav_1", 3, on_course(FXPATROLWEST), unmoved},
        {"without a course", ACTMOVETRIGGERTOWAYPOINT, "nav_1", 1, on_course(NONE), unmoved},
        {"re-joining a course", ACTMOVETRIGGERTOWAYPOINT, "nav_1", 1, on_course(-2), unmoved},
        {"to a waypoint, nothing marked", ACTMOVETRIGGERTOWAYPOINT, "nav_1", 1, nothing, unmoved},
        {"to a waypoint of an object that has gone", ACTMOVETRIGGERTOWAYPOINT, "nav_1", 1,
         [&on_course](ScriptActions& T, SHIPS& S) {
             // The outer call builds the set-up and the second pair of parentheses runs it at
             // once.
             on_course(FXPATROLEAST)(T, S);
             destroy(S.A);
         },
         unmoved},
        {"show one", ACTSHOWTRIGGER, "nav_2", NOLINK, showing(1), shown(1 | (uint64_t{1} << FXNAV2))},
        {"hide one", ACTHIDETRIGGER, "gate", NOLINK, showing(ALL), shown(ALL & ~uint64_t{1})},
        {"show all", ACTSHOWTRIGGERS, "", NOLINK, showing(4), shown(ALL)},
        {"hide all", ACTHIDETRIGGERS, "", NOLINK, showing(ALL), shown(0)},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        fresh();
        prepare(c.KIND, c.NAME, c.VALUE);
        SHIPS ships;
        c.ARRANGE(*this, ships);
        act();
        c.CHECK(ships);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// The ship never moves in this test. The second count can only come from the re-arming, which
// makes the next check see the ship as a new arrival.
TEST_F(ScriptActions, AShipInsideAReArmedTriggerEntersAgainAtTheNextCheck) {
    prepare(ACTUNLOCKTRIGGER, "gate", NOLINK);
    TRIGGERTYP& gate = MISSION.TRIGGERS[FXGATE];
    gate.PLAYERFLAG = false;
    gate.DIRECTION = true;  // counts ships entering
    // Placed 10 beside the centre, so the ship is inside from the start without crossing the edge;
    // the first check still counts it as entering.
    const int32_t s = spawn(FXSCOUTNR, gate.X + 10, gate.Y);
    // spawn gives its ships side 2, so the side is matched to the one the gate counts.
    IOBJS[s].FRIENDORFOE = gate.FOF;
    CHECK_TRIGGER();
    ASSERT_EQ(MISSION.RUN.TRIGGERS[FXGATE].COUNTER, 1);
    ASSERT_TRUE(MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + FXGATE].SWITCHVAL);
    CHECK_TRIGGER();
    EXPECT_EQ(MISSION.RUN.TRIGGERS[FXGATE].COUNTER, 1) << "fired, it counts no more";
    act();
    EXPECT_EQ(MISSION.RUN.TRIGGERS[FXGATE].COUNTER, 0);
    CHECK_TRIGGER();
    EXPECT_EQ(MISSION.RUN.TRIGGERS[FXGATE].COUNTER, 1);
    EXPECT_TRUE(MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + FXGATE].SWITCHVAL);
}

// ---- broken missions ----

// Kinds 11 to 33 name their element: with a name that matched nothing the interpreter skips
// them, and called directly with an index outside every table each routine does nothing.
TEST_F(ScriptActions, AnUnresolvedNameOrAnIndexOutsideItsTableChangesNothing) {
    // Static storage keeps this copy of the whole mission off the stack.
    static MISSIONTYP before;
    // Relies on the action numbers from ACTLOCKCONTROLBLOCK to ACTSWITCHOFF being consecutive.
    for (int32_t kind = ACTLOCKCONTROLBLOCK; kind <= ACTSWITCHOFF; kind++) {
        SCOPED_TRACE(ACTTYPUSNAME[kind]);
        fresh();
        const ACTTYPUSRANGETYPE& r = ACTTYPUSRANGE[kind];
        // A range of 0 to 0 marks a kind without a value. Otherwise the value is at least 1: a
        // negative or zero minimum gives 1, so that adding to a wrong counter, for instance, would
        // show.
        const int32_t value = r.MIN == 0 && r.MAX == 0 ? NOLINK : std::max(r.MIN, 1);
        ACTTYP& A = prepare(kind, "ghost", value);
        ASSERT_EQ(A.ACTINDEX, NONE);
        const int32_t s = spawn(FXSCOUTNR, 100, 100);
        // Gives the moving and re-arming kinds something to work on: a marked ship on a course
        // with every trigger bit set. With an idle world they would change nothing even without
        // their guards.
        as_ship(s).LASTCOURSE = FXPATROLEAST;
        as_ship(s).TRIGGERCUR = ~uint64_t{0};
        mark_object(FXSCOUTNR);
        random_seed(3);
        const std::string draws = random_state();
        // The snapshots are taken after all set-up and just before the action. The generator's
        // state is among them because a needless draw would shift later random choices.
        before = MISSION;
        const PLAYTYP play = PLAY;
        const uint64_t world = world_checksum();

        act();
        // Past the mission's blocks and triggers, and past every table.
        for (const int32_t index : {NONE, -2, MISSION.CONTROLN, MISSION.TRIGGERN, 2500, INTMAX, INTMIN}) {
            // An index just past the blocks or the triggers may be a valid one in another table,
            // such as that of the counters, so each is tried only on the kinds that use its own
            // table.
            if ((index == MISSION.CONTROLN && kind > ACTCALLINTERRUPT) ||
                (index == MISSION.TRIGGERN && (kind < ACTLOCKTRIGGER || kind > ACTHIDETRIGGER)))
                continue;  // an index of another table
            A.ACTINDEX = index;
            // Calls the routine straight from the action table, past the interpreter's check of
            // the name, so the routine's own guard has to hold.
            CONTROLACTIONS.KIND[kind](0, A);
        }
        // A is part of MISSION, so the last index tried would make the comparison with the
        // snapshot fail.
        A.ACTINDEX = NONE;
        EXPECT_TRUE(MISSION == before);
        EXPECT_TRUE(PLAY == play);
        EXPECT_EQ(world_checksum(), world);
        EXPECT_EQ(random_state(), draws);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// ---- the random group choice ----

std::vector<std::string> names;
// Reads the file-level list, so each test of the choice has to fill names first.
const std::string& listed(int32_t I) { return names[static_cast<size_t>(I)]; }
bool odd(int32_t I) { return I % 2 == 1; }

TEST_F(ScriptActions, TheRandomGroupChoiceTakesMembersInIndexOrderByTheElementsOwnPrefix) {
    // The prefix runs up to the underscore: a_1, a_2 and a_3 at 0, 2 and 3 form a group, b_1 and
    // ab_1 stand alone, and the last two names have no prefix.
    names = {"a_1", "b_1", "a_2", "a_3", "ab_1", "a", "_a1"};
    const int32_t n = static_cast<int32_t>(names.size());
    // Seeded draws from three members: the r-th of a_1, a_2, a_3.
    for (const uint32_t seed : {1U, 2U, 3U, 4U}) {
        random_seed(seed);
        const int32_t r = random_int(3);
        random_seed(seed);
        // The same seed is set twice, once to learn r and once for the choice. A draw of r = 1
        // must give index 2, since the members are counted in table order and b_1 at index 1 is
        // passed over.
        EXPECT_EQ(random_group_choice(3, n, listed, nullptr, 2), std::vector<int32_t>({0, 2, 3})[r]) << seed;
    }
    random_seed(5);
    // None of the calls below may draw, as each ends with one candidate or none; the comparison at
    // the end covers them all.
    const std::string state = random_state();
    EXPECT_EQ(random_group_choice(1, n, listed, nullptr, 1), 1) << "a lone member, taken without a draw";
    // The last argument is the least number of members: the lone b_1 is returned for 1 and refused
    // for 2.
    EXPECT_EQ(random_group_choice(1, n, listed, nullptr, 2), NONE) << "too few members";
    EXPECT_EQ(random_group_choice(5, n, listed, nullptr, 1), NONE) << "no group";
    EXPECT_EQ(random_group_choice(6, n, listed, nullptr, 1), NONE) << "a leading _ makes no group";
    // Of 0, 2 and 3 only 3 is odd. Element 0 supplies the prefix although the filter turns it
    // away.
    EXPECT_EQ(random_group_choice(0, n, listed, odd, 1), 3) << "only the admitted members";
    EXPECT_EQ(random_group_choice(
                  0, n, listed, [](int32_t) { return false; }, 1),
              NONE);
    // Seven names make 0 to 6 valid, so 7 and -1 lie just outside at either end.
    EXPECT_EQ(random_group_choice(n, n, listed, nullptr, 1), NONE) << "an element outside the table";
    EXPECT_EQ(random_group_choice(-1, n, listed, nullptr, 1), NONE);
    EXPECT_EQ(random_state(), state);
}

}  // namespace
