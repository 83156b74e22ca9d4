// The mission script on the fixture mission, with a real world built on the demo tree and the
// drawing off: every reading a condition takes, the order of a frame's blocks (locks,
// interrupts, the control jump, skipped actions, hand-made counts), the reserved readings of
// the marked object, and the fixture played through the mission loop.
#include "game/play/controlblocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demoplay_fixture.h"
#include "framework/mystringlist.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/play/missioninit.h"
#include "game/play/missionplay.h"
#include "missionfixture.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

// ---- what the action table saw ----

struct CALLTYP {
    int32_t FRAME, NR, KIND;
    bool operator==(const CALLTYP&) const = default;
};
std::vector<CALLTYP> calls;
int32_t frame = 0;

void record(int32_t NR, const ACTTYP& A) { calls.push_back({frame, NR, A.ACTTYPUS}); }

// Routines that do what their kind says, as far as a test needs it, and record the call.
void add_counter(int32_t NR, const ACTTYP& A) {
    record(NR, A);
    MISSION.RUN.COUNTERS[A.ACTINDEX].COUNTERVAL += A.ACTVAL;
}
void call_interrupt(int32_t NR, const ACTTYP& A) {
    record(NR, A);
    MISSION.RUN.INTERRUPTNR = A.ACTINDEX;
}
void lock_block(int32_t NR, const ACTTYP& A) {
    record(NR, A);
    MISSION.RUN.CONTROLS[A.ACTINDEX].LOCK = true;
}
void unlock_block(int32_t NR, const ACTTYP& A) {
    record(NR, A);
    MISSION.RUN.CONTROLS[A.ACTINDEX].LOCK = false;
}

// The frames in which block NR fired (once per frame, however many actions it has).
std::vector<int32_t> fired(int32_t NR) {
    std::vector<int32_t> f;
    for (const CALLTYP& c : calls)
        if (c.NR == NR && (f.empty() || f.back() != c.FRAME)) f.push_back(c.FRAME);
    return f;
}

int32_t model_named(const char* NAME) { return SEARCH_STRINGLIST(SHIPNAMELIST, NAME); }

class ControlBlocks : public DemoPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        saved_watch = WATCH[1];
        ASSERT_EQ(fatal_message([] { GET_CAMPAIGNS(0); }), "");
        calls.clear();
        frame = 0;
        raider = model_named("sh_vesk_raider");
        ASSERT_GE(raider, 0) << "the demo tree has the raider";
        CONTROLACTIONS.KIND.fill(record);
        CONTROLACTIONS.KIND[ACTADDCOUNTER] = add_counter;
        CONTROLACTIONS.KIND[ACTCALLINTERRUPT] = call_interrupt;
        CONTROLACTIONS.KIND[ACTLOCKCONTROLBLOCK] = lock_block;
        CONTROLACTIONS.KIND[ACTUNLOCKCONTROLBLOCK] = unlock_block;
        VIEW.REFOBJ = NONE;
        init_world_pools();
        make_placeholder_object();
        fixture_without_blocks();
    }
    void TearDown() override {
        init_world_pools();
        clear_mission(MISSION);
        WATCH[1] = saved_watch;
        DemoPlay::TearDown();
    }

    // Each test brings its own blocks.
    static void fixture_without_blocks() {
        make_fixture_mission(MISSION);
        MISSION.CONTROLN = 0;
        std::fill(std::begin(MISSION.CONTROLS), std::end(MISSION.CONTROLS), CONTROLTYP{});
    }
    // The mission start, then the given number of frames of the script.
    static void start() { INIT_MISSION(); }
    static void frames(int32_t N) {
        for (int32_t i = 0; i < N; i++) {
            frame++;
            CONTROL_MISSION();
        }
    }

    // The mission object of start number NR as a ship in the world, filed as region play
    // files it.
    int32_t spawn(int32_t NR, int32_t X = 0) const {
        const int32_t s = GET_SHIP({.SHIPTYP = raider, .X = X, .Y = 500, .FOF = 2});
        if (s < 0) return s;
        as_ship(s).STARTNR = NR;
        MISSION.RUN.STARTNRLIST[NR] = s;
        return s;
    }
    static void destroy(int32_t S) {
        IOBJS[S].STATE |= KILL;
        PURGE_IOBJS();
    }

    // A block of one condition and one recorded action; its number.
    static int32_t probe(int32_t TYPUS, const std::string& NAME, int32_t OP, int32_t VAL) {
        const int32_t nr = add_block(MISSION, "probe" + std::to_string(MISSION.CONTROLN), false, false);
        add_condition(MISSION.CONTROLS[nr], TYPUS, NAME, OP, VAL);
        add_action(MISSION.CONTROLS[nr], ACTWINMISSION, "");
        return nr;
    }
    // Whether block NR fires now.
    static bool fires(int32_t NR) {
        const size_t before = calls.size();
        HANDLE_CONTROLBLOCK(NR);
        return calls.size() > before;
    }

    WATCHTYP saved_watch;
    int32_t raider = NONE;
};

// ---- the readings of conditions ----

TEST_F(ControlBlocks, EveryConditionReadsItsValueAndComparesAtItsBound) {
    struct CASE {
        const char* WHAT;
        int32_t TYPUS;
        std::string NAME;
        int32_t OP, VAL;
        std::function<void(ControlBlocks&)> ARRANGE;
        bool HOLDS;
    };
    auto score = [](int32_t V) { return [V](ControlBlocks&) { MISSION.RUN.COUNTERS[FXSCORE].COUNTERVAL = V; }; };
    // The game clock at 100 s; CLOCKVAL is when the clock started.
    auto clock_at = [](int32_t I, bool STOPPED, int32_t ELAPSED) {
        return [=](ControlBlocks&) {
            WATCH[1].COUNT = 100000;
            MISSION.RUN.CLOCKS[I].LOCK = STOPPED;
            MISSION.CLOCKS[I].CLOCKVAL = 100000 - ELAPSED;
        };
    };
    auto alarm = [](bool ON) { return [ON](ControlBlocks&) { MISSION.RUN.SWITCHES[FXALARMSWITCH].SWITCHVAL = ON; }; };
    auto scout_in_world = [](int32_t NAVPT, int32_t ALERT) {
        return [=](ControlBlocks& T) {
            const int32_t s = T.spawn(FXSCOUTNR);
            as_ship(s).NAVPT = NAVPT;
            as_ship(s).ATTACKALERT = ALERT;
        };
    };
    auto scout_unspawned = [](ControlBlocks&) {};
    auto scout_removed = [](ControlBlocks& T) {
        const int32_t s = T.spawn(FXSCOUTNR);
        as_ship(s).NAVPT = 2;
        as_ship(s).ATTACKALERT = 2;
        destroy(s);
    };
    auto nothing = [](ControlBlocks&) {};
    const std::vector<CASE> cases = {
        // counters at the bound
        {"counter <= at the bound", CONDCOUNTER, "score", 0, 3, score(3), true},
        {"counter <= above the bound", CONDCOUNTER, "score", 0, 3, score(4), false},
        {"counter >= at the bound", CONDCOUNTER, "score", 1, 3, score(3), true},
        {"counter >= below the bound", CONDCOUNTER, "score", 1, 3, score(2), false},
        {"any other operator is >=", CONDCOUNTER, "score", 9, 3, score(2), false},
        {"negative values compare", CONDCOUNTER, "score", 0, -1, score(-5), true},
        // clocks: stopped reads 0, running reads the game time since its start
        {"stopped clock <= 0", CONDCLOCK, "countdown", 0, 0, clock_at(FXCOUNTDOWN, true, 50000), true},
        {"stopped clock >= 1", CONDCLOCK, "countdown", 1, 1, clock_at(FXCOUNTDOWN, true, 50000), false},
        {"running 999 ms >= 1 s", CONDCLOCK, "countdown", 1, 1, clock_at(FXCOUNTDOWN, false, 999), false},
        {"running 1000 ms >= 1 s", CONDCLOCK, "countdown", 1, 1, clock_at(FXCOUNTDOWN, false, 1000), true},
        {"running 1000 ms <= 1 s", CONDCLOCK, "countdown", 0, 1, clock_at(FXCOUNTDOWN, false, 1000), true},
        {"running 1001 ms <= 1 s", CONDCLOCK, "countdown", 0, 1, clock_at(FXCOUNTDOWN, false, 1001), false},
        {"largest bound, >=", CONDCLOCK, "countdown", 1, 2147483647, clock_at(FXCOUNTDOWN, false, 5000), false},
        {"largest bound, <=", CONDCLOCK, "countdown", 0, 2147483647, clock_at(FXCOUNTDOWN, false, 5000), true},
        {"smallest bound, >=", CONDCLOCK, "countdown", 1, -2147483647 - 1, clock_at(FXCOUNTDOWN, false, 5000), true},
        {"region clock", CONDCLOCK, "region raid_north", 1, 10, clock_at(CLOCKWAVEINDEX + FXRAIDNORTH, false, 10000),
         true},
        // switches: value 0 asks for on, 1 for off, anything else for nothing
        {"on, value 0", CONDSWITCH, "alarm", 0, 0, alarm(true), true},
        {"off, value 0", CONDSWITCH, "alarm", 0, 0, alarm(false), false},
        {"on, value 1", CONDSWITCH, "alarm", 0, 1, alarm(true), false},
        {"off, value 1", CONDSWITCH, "alarm", 0, 1, alarm(false), true},
        {"on, value 7", CONDSWITCH, "alarm", 0, 7, alarm(true), true},
        {"off, value 7", CONDSWITCH, "alarm", 0, 7, alarm(false), true},
        {"trigger fired", CONDSWITCH, "trigger gate", 0, 0,
         [](ControlBlocks&) { MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + FXGATE].SWITCHVAL = true; }, true},
        {"trigger not fired", CONDSWITCH, "trigger gate", 0, 0, nothing, false},
        // the object readings: in the world, not spawned yet, removed
        {"waypoint in the world", CONDCOUNTER, "waypoint scout", 1, 2, scout_in_world(2, 0), true},
        {"waypoint below", CONDCOUNTER, "waypoint scout", 1, 2, scout_in_world(1, 0), false},
        {"waypoint not spawned", CONDCOUNTER, "waypoint scout", 0, 100, scout_unspawned, false},
        {"waypoint removed", CONDCOUNTER, "waypoint scout", 0, 100, scout_removed, false},
        {"aggressors in the world", CONDCOUNTER, "aggressors scout", 0, 3, scout_in_world(0, 3), true},
        {"aggressors above", CONDCOUNTER, "aggressors scout", 0, 3, scout_in_world(0, 4), false},
        {"aggressors not spawned", CONDCOUNTER, "aggressors scout", 0, 5, scout_unspawned, false},
        {"aggressors removed", CONDCOUNTER, "aggressors scout", 0, 5, scout_removed, false},
        {"object in the world, on", CONDSWITCH, "object scout", 0, 0, scout_in_world(0, 0), true},
        {"object in the world, off", CONDSWITCH, "object scout", 0, 1, scout_in_world(0, 0), false},
        {"object not spawned, on", CONDSWITCH, "object scout", 0, 0, scout_unspawned, false},
        {"object not spawned, off", CONDSWITCH, "object scout", 0, 1, scout_unspawned, true},
        {"object removed, on", CONDSWITCH, "object scout", 0, 0, scout_removed, false},
        {"object removed, off", CONDSWITCH, "object scout", 0, 1, scout_removed, true},
        // the campaign form holds once resolved, whatever it asks
        {"campaign, value 0", CONDSWITCH, "campaign main", 0, 0, nothing, true},
        {"campaign, value 1", CONDSWITCH, "campaign main", 0, 1, nothing, true},
        {"campaign not there", CONDSWITCH, "campaign elsewhere", 0, 1, nothing, false},
        // what did not resolve never holds
        {"unresolved counter <=", CONDCOUNTER, "ghost", 0, 1000, nothing, false},
        {"unresolved counter >=", CONDCOUNTER, "ghost", 1, -1000, nothing, false},
        {"unresolved switch, off", CONDSWITCH, "ghost", 0, 1, nothing, false},
        {"unresolved object, off", CONDSWITCH, "object ghost", 0, 1, nothing, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        init_world_pools();
        make_placeholder_object();
        fixture_without_blocks();
        const int32_t nr = probe(c.TYPUS, c.NAME, c.OP, c.VAL);
        start();
        c.ARRANGE(*this);
        EXPECT_EQ(fires(nr), c.HOLDS);
    }
}

TEST_F(ControlBlocks, AConditionOfAnUnknownKindHoldsOnceItHasAnIndex) {
    const int32_t nr = probe(7, "score", 0, 0);
    start();
    // The mission start resolves no unknown kind: it fails like any unresolved condition ...
    EXPECT_FALSE(fires(nr));
    // ... and holds when a hand-made record gives it an index.
    MISSION.CONTROLS[nr].CONDS[0].CONDINDEX = 0;
    EXPECT_TRUE(fires(nr));
}

TEST_F(ControlBlocks, IndicesOutsideTheirTablesReadNothingAndDoNotHold) {
    struct CASE {
        int32_t TYPUS, BYPASS, INDEX;
    };
    const std::vector<CASE> cases = {
        {CONDCOUNTER, 0, COUNTERMAXN}, {CONDCOUNTER, 0, -2},          {CONDCOUNTER, 1, STARTNRLISTN},
        {CONDCOUNTER, 2, -7},          {CONDCLOCK, 0, CLOCKTABLEN},   {CONDCLOCK, 0, 2147483647},
        {CONDSWITCH, 0, SWITCHMAXN},   {CONDSWITCH, 1, STARTNRLISTN}, {CONDSWITCH, 1, -2},
    };
    const int32_t nr = probe(CONDCOUNTER, "score", 7, 7);
    start();
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.TYPUS) + "/" + std::to_string(c.BYPASS) + " index " + std::to_string(c.INDEX));
        CONDTYP& C = MISSION.CONTROLS[nr].CONDS[0];
        C.CONDTYPUS = static_cast<uint8_t>(c.TYPUS);
        C.CONDBYPASS = static_cast<uint8_t>(c.BYPASS);
        C.CONDINDEX = c.INDEX;
        C.CONDVAL = 1;  // a switch asked to be off would hold on any reading
        EXPECT_FALSE(fires(nr));
    }
}

// ---- a frame's blocks ----

TEST_F(ControlBlocks, ABlockWithoutConditionsFiresEveryFrameAndOnceWithItsLock) {
    CONTROLTYP& every = MISSION.CONTROLS[add_block(MISSION, "every", false, false)];
    add_action(every, ACTADDCOUNTER, "score", 1);
    CONTROLTYP& once = MISSION.CONTROLS[add_block(MISSION, "once", false, true)];
    add_action(once, ACTADDCOUNTER, "waves", 1);
    start();
    frames(3);
    EXPECT_EQ(MISSION.RUN.COUNTERS[FXSCORE].COUNTERVAL, 3);
    EXPECT_EQ(MISSION.RUN.COUNTERS[FXWAVES].COUNTERVAL, 1);
    EXPECT_EQ(fired(1), std::vector<int32_t>({1}));
    EXPECT_FALSE(MISSION.RUN.CONTROLS[0].LOCK);
    EXPECT_TRUE(MISSION.RUN.CONTROLS[1].LOCK);
}

TEST_F(ControlBlocks, ConditionsStopAtTheFirstFailureAndLeaveLaterReservedEntriesAsTheyWere) {
    const int32_t scout = spawn(FXSCOUTNR);
    IOBJS[scout].OHP = 50;
    IOBJS[scout].OM = 100;
    CONTROLTYP& B = MISSION.CONTROLS[add_block(MISSION, "health", false, false)];
    add_condition(B, CONDCOUNTER, "score", 1, 1);  // fails while score is 0
    add_condition(B, CONDCOUNTER, "health (%)", 1, 0);
    add_condition(B, CONDCOUNTER, "shield (%)", 1, 0);
    add_condition(B, CONDSWITCH, "tugging", 0, 7);
    add_action(B, ACTWINMISSION, "");
    start();
    MISSION.RUN.STARTNRLIST[FXSCOUTNR] = scout;  // the start emptied the list
    mark_object(FXSCOUTNR);
    MISSION.RUN.COUNTERS[COUNTERHEALTH].COUNTERVAL = 77;
    MISSION.RUN.COUNTERS[COUNTERSHIELD].COUNTERVAL = 77;
    MISSION.RUN.SWITCHES[SWITCHTUGGING].SWITCHVAL = true;
    frames(1);
    EXPECT_EQ(MISSION.RUN.COUNTERS[COUNTERHEALTH].COUNTERVAL, 77);
    EXPECT_EQ(MISSION.RUN.COUNTERS[COUNTERSHIELD].COUNTERVAL, 77);
    EXPECT_TRUE(MISSION.RUN.SWITCHES[SWITCHTUGGING].SWITCHVAL);
    EXPECT_TRUE(calls.empty());

    MISSION.RUN.COUNTERS[FXSCORE].COUNTERVAL = 1;
    frames(1);
    EXPECT_EQ(MISSION.RUN.COUNTERS[COUNTERHEALTH].COUNTERVAL, 50);
    EXPECT_EQ(MISSION.RUN.COUNTERS[COUNTERSHIELD].COUNTERVAL, 0);
    EXPECT_FALSE(MISSION.RUN.SWITCHES[SWITCHTUGGING].SWITCHVAL);
    EXPECT_EQ(fired(0), std::vector<int32_t>({2}));
}

// Block 0 interrupts on block 2, whose condition first holds in frame 3; blocks 1 and 3 fire
// whenever they are evaluated.
TEST_F(ControlBlocks, AnInterruptLetsOnlyItsTargetRunUntilItFires) {
    CONTROLTYP& caller = MISSION.CONTROLS[add_block(MISSION, "caller", false, true)];
    add_action(caller, ACTCALLINTERRUPT, "target");
    CONTROLTYP& before = MISSION.CONTROLS[add_block(MISSION, "before", false, false)];
    add_action(before, ACTWINMISSION, "");
    CONTROLTYP& target = MISSION.CONTROLS[add_block(MISSION, "target", false, true)];
    add_condition(target, CONDCOUNTER, "waves", 1, 1);
    add_action(target, ACTWINMISSION, "");
    CONTROLTYP& after = MISSION.CONTROLS[add_block(MISSION, "after", false, false)];
    add_action(after, ACTWINMISSION, "");
    start();
    frames(1);
    EXPECT_EQ(MISSION.RUN.INTERRUPTNR, 2);
    frames(1);
    MISSION.RUN.COUNTERS[FXWAVES].COUNTERVAL = 1;
    frames(1);
    EXPECT_EQ(MISSION.RUN.INTERRUPTNR, NONE);
    frames(2);
    EXPECT_EQ(fired(0), std::vector<int32_t>({1}));
    EXPECT_EQ(fired(1), std::vector<int32_t>({1, 4, 5}));
    EXPECT_EQ(fired(2), std::vector<int32_t>({3}));
    EXPECT_EQ(fired(3), std::vector<int32_t>({1, 4, 5}));
}

TEST_F(ControlBlocks, ALockedInterruptTargetStopsTheScript) {
    CONTROLTYP& caller = MISSION.CONTROLS[add_block(MISSION, "caller", false, true)];
    add_action(caller, ACTCALLINTERRUPT, "target");
    add_action(caller, ACTLOCKCONTROLBLOCK, "target");
    CONTROLTYP& target = MISSION.CONTROLS[add_block(MISSION, "target", false, true)];
    add_action(target, ACTWINMISSION, "");
    CONTROLTYP& other = MISSION.CONTROLS[add_block(MISSION, "other", false, false)];
    add_action(other, ACTWINMISSION, "");
    start();
    frames(10);
    EXPECT_EQ(fired(0), std::vector<int32_t>({1}));
    EXPECT_EQ(fired(1), std::vector<int32_t>());
    EXPECT_EQ(fired(2), std::vector<int32_t>({1}));
    EXPECT_EQ(MISSION.RUN.INTERRUPTNR, 1);
}

TEST_F(ControlBlocks, AnInterruptingBlockThatCallsAnotherInterruptHandsControlOver) {
    CONTROLTYP& first = MISSION.CONTROLS[add_block(MISSION, "first", false, true)];
    add_action(first, ACTCALLINTERRUPT, "second");
    CONTROLTYP& second = MISSION.CONTROLS[add_block(MISSION, "second", false, true)];
    add_action(second, ACTCALLINTERRUPT, "third");
    CONTROLTYP& third = MISSION.CONTROLS[add_block(MISSION, "third", false, true)];
    add_condition(third, CONDCOUNTER, "waves", 1, 1);
    add_action(third, ACTWINMISSION, "");
    start();
    MISSION.RUN.INTERRUPTNR = 1;
    frames(1);
    EXPECT_EQ(MISSION.RUN.INTERRUPTNR, 2);
    EXPECT_EQ(fired(0), std::vector<int32_t>());  // not evaluated during the interrupt
}

TEST_F(ControlBlocks, ABlocksOwnLockStaysAndItsOwnUnlockCannotKeepAOnceBlockOpen) {
    CONTROLTYP& locker = MISSION.CONTROLS[add_block(MISSION, "locker", false, false)];
    add_action(locker, ACTLOCKCONTROLBLOCK, "locker");
    CONTROLTYP& opener = MISSION.CONTROLS[add_block(MISSION, "opener", false, true)];
    add_action(opener, ACTUNLOCKCONTROLBLOCK, "opener");
    start();
    frames(3);
    EXPECT_EQ(fired(0), std::vector<int32_t>({1}));
    EXPECT_EQ(fired(1), std::vector<int32_t>({1}));
    EXPECT_TRUE(MISSION.RUN.CONTROLS[0].LOCK);
    EXPECT_TRUE(MISSION.RUN.CONTROLS[1].LOCK);
}

TEST_F(ControlBlocks, TheControlJumpIsClearedWhenItsBlockFiresAndOnlyThen) {
    CONTROLTYP& other = MISSION.CONTROLS[add_block(MISSION, "other", false, false)];
    add_action(other, ACTWINMISSION, "");
    // Without actions: a block fires all the same.
    CONTROLTYP& jump = MISSION.CONTROLS[add_block(MISSION, "jump", false, true)];
    add_condition(jump, CONDCOUNTER, "waves", 1, 1);
    start();
    MISSION.RUN.CONTROLJUMPNR = 1;
    frames(2);
    EXPECT_EQ(MISSION.RUN.CONTROLJUMPNR, 1);
    MISSION.RUN.COUNTERS[FXWAVES].COUNTERVAL = 1;
    frames(1);
    EXPECT_EQ(MISSION.RUN.CONTROLJUMPNR, NONE);
    EXPECT_TRUE(MISSION.RUN.CONTROLS[1].LOCK);
}

TEST_F(ControlBlocks, InvalidAndUnresolvedActionsAreSkippedAndTheOthersRunInOrder) {
    CONTROLTYP& B = MISSION.CONTROLS[add_block(MISSION, "mixed", false, true)];
    add_action(B, ACTADDCOUNTER, "score", 1);
    add_action(B, ACTADDCOUNTER, "ghost", 1);        // names nothing
    add_action(B, ACTADDCOUNTER, "score", 1000000);  // outside the kind's range
    add_action(B, ACTSWITCHON, "alarm");
    add_action(B, ACTWINMISSION, "");  // names nothing by its kind
    start();
    B.ACTS[3].ACTINVALID = true;  // as a hand-made record may come
    frames(1);
    EXPECT_EQ(calls, (std::vector<CALLTYP>{{1, 0, ACTADDCOUNTER}, {1, 0, ACTWINMISSION}}));
    EXPECT_EQ(MISSION.RUN.COUNTERS[FXSCORE].COUNTERVAL, 1);
}

TEST_F(ControlBlocks, HandMadeCountsAreReadUpToTheirTables) {
    CONTROLTYP& B = MISSION.CONTROLS[add_block(MISSION, "full", false, false)];
    for (int32_t j = 0; j < CONDMAXN; j++) add_condition(B, CONDCOUNTER, "score", 1, j == CONDMAXN - 1 ? 1 : 0);
    for (int32_t j = 0; j < ACTMAXN; j++) add_action(B, ACTWINMISSION, "");
    start();
    B.CONDN = 200;
    B.ACTN = 255;
    MISSION.CONTROLN = 250;
    frames(1);
    EXPECT_EQ(fired(0), std::vector<int32_t>());  // the tenth condition fails
    MISSION.RUN.COUNTERS[FXSCORE].COUNTERVAL = 1;
    frames(1);
    EXPECT_EQ(calls.size(), static_cast<size_t>(ACTMAXN));
    // Numbers outside the blocks evaluate nothing.
    calls.clear();
    for (int32_t nr : {-1, CONTROLMAXN, 2147483647}) HANDLE_CONTROLBLOCK(nr);
    MISSION.RUN.INTERRUPTNR = CONTROLMAXN + 5;
    frames(1);
    EXPECT_TRUE(calls.empty());
}

// ---- the reserved readings of the marked object ----

TEST_F(ControlBlocks, ShieldHealthAndTuggingReadTheMarkedObject) {
    struct CASE {
        const char* WHAT;
        bool MARKED;
        double OHP, OM;
        int32_t TUGVAL, TUGTYP;
        int32_t SHIELD, HEALTH;
        bool TUGGING;
    };
    const std::vector<CASE> cases = {
        {"nothing marked", false, 50, 100, 5, 1, NONE, NONE, false},
        {"no hit points at all", true, 50, 0, NONE, 0, 0, 0, false},
        {"half of them", true, 50, 100, NONE, 0, 0, 50, false},
        {"12.5 % rounds to even", true, 1, 8, NONE, 0, 0, 12, false},
        {"37.5 % rounds to even", true, 3, 8, NONE, 0, 0, 38, false},
        {"62.5 % rounds to even", true, 5, 8, NONE, 0, 0, 62, false},
        {"tug at 0", true, 8, 8, 0, 1, 0, 100, true},
        {"tug below 0", true, 8, 8, -1, 1, 0, 100, false},
        {"tug at its top", true, 8, 8, 2147483646, 1, 0, 100, true},
        {"tug without a value", true, 8, 8, NOLINK, 1, 0, 100, false},
        {"another tug kind", true, 8, 8, 10, 2, 0, 100, false},
    };
    CONTROLTYP& B = MISSION.CONTROLS[add_block(MISSION, "reserved", false, false)];
    add_condition(B, CONDCOUNTER, "shield (%)", 0, 2147483647);
    add_condition(B, CONDCOUNTER, "health (%)", 0, 2147483647);
    add_condition(B, CONDSWITCH, "tugging", 0, 7);
    start();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        init_world_pools();
        make_placeholder_object();
        std::fill(std::begin(MISSION.RUN.STARTNRLIST), std::end(MISSION.RUN.STARTNRLIST), NONE);
        const int32_t s = spawn(FXRAIDERNR);
        IOBJS[s].OHP = c.OHP;
        IOBJS[s].OM = c.OM;
        as_ship(s).SHIPTUGVAL = c.TUGVAL;
        as_ship(s).SHIPTUGTYP = c.TUGTYP;
        mark_object(c.MARKED ? FXRAIDERNR : NONE);
        frames(1);
        EXPECT_EQ(MISSION.RUN.COUNTERS[COUNTERSHIELD].COUNTERVAL, c.SHIELD);
        EXPECT_EQ(MISSION.RUN.COUNTERS[COUNTERHEALTH].COUNTERVAL, c.HEALTH);
        EXPECT_EQ(MISSION.RUN.SWITCHES[SWITCHTUGGING].SWITCHVAL, c.TUGGING);
    }
}

TEST_F(ControlBlocks, AMarkedShipThatIsGoneLeavesNothingMarkedWhenItsSlotIsTakenAgain) {
    CONTROLTYP& B = MISSION.CONTROLS[add_block(MISSION, "reserved", false, false)];
    add_condition(B, CONDCOUNTER, "shield (%)", 0, 2147483647);
    add_condition(B, CONDCOUNTER, "health (%)", 0, 2147483647);
    add_condition(B, CONDSWITCH, "tugging", 0, 7);
    start();
    const int32_t s = spawn(FXRAIDERNR);
    IOBJS[s].OHP = IOBJS[s].OM = 40;
    mark_object(FXRAIDERNR);
    frames(1);
    ASSERT_EQ(MISSION.RUN.COUNTERS[COUNTERHEALTH].COUNTERVAL, 100);

    destroy(s);
    // New ships until one stands in the old slot, ready to be misread: half its hit points
    // and a tug.
    int32_t again = NONE;
    for (int32_t k = 0; k < 50 && again != s; k++) again = GET_SHIP({.SHIPTYP = raider, .X = 3000 + 300 * k});
    ASSERT_EQ(again, s) << "a new object took the slot";
    IOBJS[s].OHP = 20;
    as_ship(s).SHIPTUGVAL = 3;
    as_ship(s).SHIPTUGTYP = 1;
    frames(1);
    EXPECT_EQ(marked_object(), NONE);
    EXPECT_EQ(MISSION.RUN.COUNTERS[COUNTERSHIELD].COUNTERVAL, NONE);
    EXPECT_EQ(MISSION.RUN.COUNTERS[COUNTERHEALTH].COUNTERVAL, NONE);
    EXPECT_FALSE(MISSION.RUN.SWITCHES[SWITCHTUGGING].SWITCHVAL);
    // Marking a ship that is not in the world marks nothing either.
    mark_object(FXRAIDERNR);
    EXPECT_EQ(MISSION.RUN.OBJMARK, NONE);
}

// ---- the fixture mission played through the mission loop ----

constexpr int32_t PLAYFRAMEBOUND = 3000;  // 60 s of game time at 20 ms a frame
constexpr int32_t SCOUTLOSTFRAME = 40;    // the frame whose keys step destroys the scout
constexpr int32_t HOMECLOCKS = 2;         // the block on the home region's clock waits this long

uint32_t play_ticks = 1000;  // never set back: running clocks would see a jump
uint32_t play_tick() { return play_ticks += 20; }
uint32_t play_seed() { return 4711; }

// The blocks the test adds to the fixture, and the first frame in which each one's condition
// held when the frame began, read straight from the mission record.
int32_t clockblock = NONE, goneblock = NONE;
struct SEENTYP {
    int32_t CLOCK = 0, GATE = 0, GONE = 0;
};
SEENTYP seen;

bool player_live() { return in_table(VIEW.REFOBJ, MAXIOBJS) && IOBJS[VIEW.REFOBJ].TYP == SHIP; }

// The phase machine's place, first in a frame and after the clock update: the frame counted,
// the conditions looked at, and the run ended once the three blocks have fired.
void watch_frame() {
    frame++;
    const CLOCKTYP& K = MISSION.CLOCKS[CLOCKWAVEINDEX + FXHOME];
    if (seen.CLOCK == 0 && !MISSION.RUN.CLOCKS[CLOCKWAVEINDEX + FXHOME].LOCK &&
        int64_t{WATCH[1].COUNT} - K.CLOCKVAL >= HOMECLOCKS * 1000)
        seen.CLOCK = frame;
    if (seen.GATE == 0 && MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + FXGATE].SWITCHVAL) seen.GATE = frame;
    if (seen.GONE == 0 && frame > 1 && MISSION.RUN.STARTNRLIST[FXSCOUTNR] == NONE) seen.GONE = frame;
    const bool all = !fired(clockblock).empty() && !fired(FXGATEBLOCK).empty() && !fired(goneblock).empty();
    PLAY.INGAMESTATE = all || frame >= PLAYFRAMEBOUND ? IGS_STOP : IGS_RUNNING;
}

// The keys' place, after the script: full ahead into the gate, and the scout destroyed in one
// frame.
void fly_and_destroy() {
    if (frame == SCOUTLOSTFRAME && MISSION.RUN.STARTNRLIST[FXSCOUTNR] != NONE)
        IOBJS[MISSION.RUN.STARTNRLIST[FXSCOUTNR]].STATE |= KILL;
    if (!player_live()) return;
    IOBJTYP& P = IOBJS[VIEW.REFOBJ];
    const TRIGGERTYP& T = MISSION.TRIGGERS[FXGATE];
    TURN(VIEW.REFOBJ, -RELANGLE(P.ANGLE, P.X, P.Y, T.X, T.Y), true);
    P.ship.SPEEDSET = P.ship.MAXSPEED;
}

class ControlBlocksPlay : public CopiedDemoPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        LOGCREATE(tree.COPY->path, "log.txt");
        RESETWARNING();
        ASSERT_EQ(fatal_message([] {
                      GET_CAMPAIGNS(0);
                      SET_CAMPAIGN(SYSCAMPAIGN);
                  }),
                  "");
        MISSIONHOOKS.CONTROL_MISSIONSCOPE = watch_frame;
        MISSIONHOOKS.GAME_KEYS = fly_and_destroy;
        TIMERHOOKS.tick_source = play_tick;
        MYRANDOMHOOKS.clock_seed_source = play_seed;
        CONTROLACTIONS.KIND.fill(record);
        VIEW = VIEWS;
        calls.clear();
        frame = 0;
        seen = SEENTYP{};
    }
    void TearDown() override {
        init_world_pools();
        clear_mission(MISSION);
        DemoPlay::TearDown();
    }
};

TEST_F(ControlBlocksPlay, BlocksOnARegionClockATriggerAndAnObjectFireInTheFrameTheirConditionFirstHolds) {
    make_fixture_mission(MISSION);
    const int32_t player = model_named("sh_terran_player"), raider = model_named("sh_vesk_raider");
    ASSERT_GE(player, 0);
    ASSERT_GE(raider, 0);
    MISSION.PLAYER.TYP = player;
    for (int32_t k = 0; k < MISSION.WAVEN; k++)
        for (int32_t l = 0; l < MISSION.WAVES[k].OBJN; l++) MISSION.WAVES[k].OBJS[l].TYP = raider;
    MISSION.WAVES[FXHOME].OBJS[0].Y = -1000;    // beside the player, not on it
    MISSION.TRIGGERS[FXGATE].DIRECTION = true;  // the gate counts the player's entry
    clockblock = add_block(MISSION, "home_clock", false, true);
    add_condition(MISSION.CONTROLS[clockblock], CONDCLOCK, "region home", 1, HOMECLOCKS);
    add_action(MISSION.CONTROLS[clockblock], ACTWINMISSION, "");
    goneblock = add_block(MISSION, "scout_lost", false, true);
    add_condition(MISSION.CONTROLS[goneblock], CONDSWITCH, "object scout", 0, 1);
    add_action(MISSION.CONTROLS[goneblock], ACTWINMISSION, "");

    GAME(M_ACTION);
    ASSERT_FALSE(ISERROR()) << error_message();
    ASSERT_LT(frame, PLAYFRAMEBOUND) << "all three fired; the gate " << seen.GATE << ", the clock " << seen.CLOCK
                                     << ", the scout " << seen.GONE;

    // Each fired once, in the frame its condition first held, and none of them at the start.
    EXPECT_EQ(fired(clockblock), std::vector<int32_t>({seen.CLOCK}));
    EXPECT_EQ(fired(FXGATEBLOCK), std::vector<int32_t>({seen.GATE}));
    EXPECT_EQ(fired(goneblock), std::vector<int32_t>({seen.GONE}));
    EXPECT_EQ(seen.CLOCK, HOMECLOCKS * 1000 / 20) << "20 ms a frame from the region's start";
    EXPECT_EQ(seen.GONE, SCOUTLOSTFRAME + 1) << "the purge of the frame that destroyed it";
    EXPECT_GT(seen.GATE, 1);
    // The block without conditions fired in the first frame; the campaign form holds at once.
    EXPECT_EQ(fired(FXSTART), std::vector<int32_t>({1}));
    EXPECT_EQ(fired(FXCAMPAIGNBLOCK), std::vector<int32_t>({1}));
}

}  // namespace
