// Trigger areas counting ships of the test world's grid: tracks of ships checked step by step
// against trigger designs, and what each trigger shows afterwards.
#include "game/play/triggers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/myview.h"
#include "model/kormission.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

struct TRIGGERDESIGN {
    int32_t X = 0, Y = 0, DIST = 100;
    uint8_t FOF = 255;
    bool PRIME = false;
    int32_t COUNTN = 10;
    bool MULTICOUNT = false, DIRECTION = true, PLAYERFLAG = false;
};

struct SHIPDESIGN {
    bool USER = false;  // the ship the user flies
    uint8_t FOF = 2;
    bool PRIME = false;
    std::vector<std::pair<double, double>> TRACK;  // where it is at each check
};

// Between two checks: the script locks trigger 0, re-arms it as its action does, or makes the
// first ship the one the user flies.
enum STEPACT { NOTHING, LOCK0, REARM0, SHIP0FLOWN };

struct SEEN {
    int32_t COUNTER;
    bool PLAYERREG, FIRED;
};

struct CASE {
    const char* NAME;
    std::vector<TRIGGERDESIGN> TRIGGERS;
    std::vector<SHIPDESIGN> SHIPS;
    std::vector<SEEN> EXPECTED;      // per trigger
    std::vector<STEPACT> ACTS = {};  // before check k, when given
};

TRIGGERDESIGN counting(int32_t COUNTN, bool MULTICOUNT, bool DIRECTION, bool PLAYERFLAG = false) {
    TRIGGERDESIGN T;
    T.COUNTN = COUNTN;
    T.MULTICOUNT = MULTICOUNT;
    T.DIRECTION = DIRECTION;
    T.PLAYERFLAG = PLAYERFLAG;
    return T;
}

using TRACK = std::vector<std::pair<double, double>>;
const TRACK IN_OUT_IN = {{500, 0}, {50, 0}, {500, 0}, {-50, 0}};
const TRACK IN_OUT_IN_OUT = {{500, 0}, {50, 0}, {500, 0}, {-50, 0}, {-500, 0}};

struct Triggers : TestWorld {
    void run(const CASE& C) {
        MISSION.TRIGGERN = static_cast<int32_t>(C.TRIGGERS.size());
        for (size_t i = 0; i < C.TRIGGERS.size(); i++) {
            const TRIGGERDESIGN& d = C.TRIGGERS[i];
            TRIGGERTYP& T = MISSION.TRIGGERS[i];
            T.X = d.X;
            T.Y = d.Y;
            T.DIST = d.DIST;
            T.FOF = d.FOF;
            T.PRIME = d.PRIME;
            T.COUNTN = d.COUNTN;
            T.MULTICOUNT = d.MULTICOUNT;
            T.DIRECTION = d.DIRECTION;
            T.PLAYERFLAG = d.PLAYERFLAG;
        }
        std::vector<int32_t> ships;
        size_t steps = 0;
        for (const SHIPDESIGN& s : C.SHIPS) {
            ENTRYTYP E;
            E.FRIENDORFOE = s.FOF;
            E.SOLID = true;
            const int32_t o = enter_object(SHIP, s.TRACK[0].first, s.TRACK[0].second, 0, E);
            IOBJS[o].ship.PRIME = s.PRIME;
            if (s.USER) VIEW.REFOBJ = o;
            ships.push_back(o);
            steps = std::max(steps, s.TRACK.size());
        }
        for (size_t k = 0; k < steps; k++) {
            const STEPACT act = k < C.ACTS.size() ? C.ACTS[k] : NOTHING;
            if (act == LOCK0) MISSION.RUN.TRIGGERS[0].LOCK = true;
            if (act == REARM0) rearm_trigger(0);
            if (act == SHIP0FLOWN) VIEW.REFOBJ = ships[0];
            for (size_t i = 0; i < ships.size(); i++) {
                const auto& track = C.SHIPS[i].TRACK;
                const auto& p = track[std::min(k, track.size() - 1)];
                move_and_refile(ships[i], p.first, p.second);
            }
            CHECK_TRIGGER();
        }
    }
    // The mission's only trigger: radius 100 round the origin, any side, fired by one entry.
    static TRIGGERTYP& one_trigger() {
        MISSION.TRIGGERN = 1;
        TRIGGERTYP& T = MISSION.TRIGGERS[0];
        T.DIST = 100;
        T.FOF = 255;
        T.COUNTN = 1;
        T.DIRECTION = true;
        return T;
    }
};

TEST_F(Triggers, ShipTracksCountPassesMarkTheUserAndFireTheSwitch) {
    TRIGGERDESIGN far_out = counting(1, false, true);
    far_out.X = far_out.Y = 46000;
    far_out.DIST = 50000;  // its square is beyond 32 bits
    TRIGGERDESIGN prime_only = counting(1, false, true);
    prime_only.PRIME = true;
    TRIGGERDESIGN side4 = counting(0, false, true);
    side4.FOF = 4;
    TRIGGERDESIGN a = counting(10, false, false), b = counting(10, false, false);
    b.X = 100;

    const std::vector<CASE> cases = {
        {"on the circle is outside",
         {counting(1, false, true)},
         {{false, 2, false, {{100, 0}, {60, 80}, {0, -100}}}},
         {{0, false, false}}},
        {"just inside the circle",
         {counting(1, false, true)},
         {{false, 2, false, {{100, 0}, {99.99, 0}}}},
         {{1, false, true}}},
        {"a radius beyond 46340", {far_out}, {{false, 2, false, {{-3999, 46000}}}}, {{1, false, true}}},
        // Nothing needed: the first ship the filters let through fires it, wherever it is.
        {"no pass needed", {counting(0, false, true)}, {{false, 2, false, {{9000, 9000}}}}, {{0, false, true}}},
        {"no pass needed, but no ship of its side", {side4}, {{false, 3, false, {{0, 0}}}}, {{0, false, false}}},
        {"prime only",
         {prime_only},
         {{false, 2, false, {{0, 0}}}, {false, 2, true, {{500, 0}, {500, 0}, {0, 0}}}},
         {{1, false, true}}},
        // Counting on entry.
        {"re-entry counted once", {counting(10, false, true)}, {{false, 2, false, IN_OUT_IN}}, {{1, false, false}}},
        {"re-entry counted again", {counting(10, true, true)}, {{false, 2, false, IN_OUT_IN}}, {{2, false, false}}},
        {"the user's pass counts and marks",
         {counting(10, false, true)},
         {{true, 2, false, {{500, 0}, {500, 0}, {0, 0}}}, {false, 2, false, IN_OUT_IN}},
         {{2, true, false}}},
        // Counting on leaving.
        {"leaving counted once", {counting(10, false, false)}, {{false, 2, false, IN_OUT_IN_OUT}}, {{1, false, false}}},
        {"leaving counted again", {counting(10, true, false)}, {{false, 2, false, IN_OUT_IN_OUT}}, {{2, false, false}}},
        {"entering is no leave",
         {counting(1, true, false)},
         {{false, 2, false, {{500, 0}, {0, 0}}}},
         {{0, false, false}}},
        // The user's pass is wanted.
        {"others' passes wait for the user",
         {counting(1, false, true, true)},
         {{false, 2, false, IN_OUT_IN}},
         {{1, false, false}}},
        // It entered before it became the user's ship: its re-entry is not counted, yet it marks.
        {"the user's uncounted re-entry fires it",
         {counting(1, false, true, true)},
         {{false, 2, false, IN_OUT_IN}},
         {{1, true, true}},
         {NOTHING, NOTHING, SHIP0FLOWN}},
        {"a fired trigger counts no more",
         {counting(1, true, true)},
         {{false, 2, false, IN_OUT_IN}},
         {{1, false, true}}},
        // A ship inside both triggers leaves a, later b: each leave is counted by its own
        // trigger.  (Marking every trigger the ship was inside as left at a's leave would lose
        // b's count.)
        {"overlapping triggers",
         {a, b},
         {{false, 2, false, {{50, 0}, {150, 0}, {250, 0}}}},
         {{1, false, false}, {1, false, false}}},
        // Locked with the ship inside, the ship leaves and comes back: nothing counted; the
        // re-arm forgets the ship was inside, so it enters at the next check.
        {"locked, then re-armed",
         {counting(10, false, true)},
         {{false, 2, false, {{0, 0}, {0, 0}, {0, 0}}}},
         {{1, false, false}},
         {NOTHING, LOCK0, REARM0}},
        {"locked while inside",
         {counting(10, false, true)},
         {{false, 2, false, {{0, 0}, {500, 0}, {0, 0}}}},
         {{1, false, false}},
         {NOTHING, LOCK0}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME);
        reset_test_world();
        run(c);
        for (size_t i = 0; i < c.EXPECTED.size(); i++) {
            SCOPED_TRACE("trigger " + std::to_string(i));
            const TRIGGERRUNTYP& T = MISSION.RUN.TRIGGERS[i];
            EXPECT_EQ(T.COUNTER, c.EXPECTED[i].COUNTER);
            EXPECT_EQ(T.PLAYERREG, c.EXPECTED[i].PLAYERREG);
            EXPECT_EQ(MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + i].SWITCHVAL, c.EXPECTED[i].FIRED);
        }
    }
}

TEST_F(Triggers, ALockedTriggerKeepsTheShipsInsideBitAndItsSwitch) {
    one_trigger();
    ENTRYTYP E;
    E.SOLID = true;
    const int32_t s = enter_object(SHIP, 0, 0, 0, E);
    CHECK_TRIGGER();
    EXPECT_TRUE(MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX].SWITCHVAL);
    MISSION.RUN.TRIGGERS[0].LOCK = true;
    move_and_refile(s, 500, 0);
    CHECK_TRIGGER();
    EXPECT_EQ(IOBJS[s].ship.TRIGGERCUR, 1u);
    EXPECT_TRUE(MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX].SWITCHVAL);
}

TEST_F(Triggers, OnlyShipsOfTheGridAreCounted) {
    one_trigger();
    ENTRYTYP E;
    E.SOLID = true;
    enter_object(ASTEROID, 0, 0, 0, E);
    enter_object(SHIP, 10, 0, 0, {});  // not filed: a camera, say
    CHECK_TRIGGER();
    EXPECT_EQ(MISSION.RUN.TRIGGERS[0].COUNTER, 0);
    EXPECT_FALSE(MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX].SWITCHVAL);
}

}  // namespace
