// The services mission play changes placed objects through: a side change and what it makes
// every ship and the head counters do, an item taken from a passive, and no service acting on
// an index outside the store.
#include "world/services.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "framework/myview.h"
#include "model/kormission.h"
#include "world/testworld.h"
#include "world/weapons/targeting.h"
#include "world/world.h"

namespace {

// Fixture for the services tests. The base world is set up before the ship model is added to it,
// and VIEW.REFOBJ, a global the first test changes, is put back before the base tears down.
struct Services : TestWorld {
    int32_t MODEL = NONE;
    int32_t saved_ref = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        MODEL = add_ship_model(add_rect_sprite(40, 40));
        saved_ref = VIEW.REFOBJ;
    }
    void TearDown() override {
        VIEW.REFOBJ = saved_ref;
        TestWorld::TearDown();
    }
    // Writes the side straight into the object instead of calling change_side, so making a ship
    // runs none of the service under test.
    int32_t ship_on_side(uint8_t FOF, double X) {
        const int32_t s = add_plain_ship(MODEL, X, 0);
        IOBJS[s].FRIENDORFOE = FOF;
        return s;
    }
};

TEST_F(Services, AChangeOfSideDropsEveryTargetAndMovesTheHeadCounters) {
    const int32_t player = ship_on_side(1, 0), foe = ship_on_side(2, 500), hunter = ship_on_side(2, 900);
    VIEW.REFOBJ = player;
    SET_TARGET(player, foe);
    // The hunter's target is the player, not the ship that changes side, so it shows whether
    // targets between other ships are dropped too.
    SET_TARGET(hunter, player);
    auto& C = MISSION.RUN.COUNTERS;
    // Set by hand to match the scene: two ships on side 2 against one on side 1. One change of
    // side must then move exactly one head, 2 to 1 and 1 to 2.
    C[COUNTERENEMIES].COUNTERVAL = C[COUNTEROTHERENEMIES].COUNTERVAL = 2;
    C[COUNTERFRIENDS].COUNTERVAL = C[COUNTEROTHERFRIENDS].COUNTERVAL = 1;
    ASSERT_EQ(as_ship(foe).ATTACKALERT, 1);

    // Sides are bit masks: 3 & 1 is not 0, where 2 & 1 was.
    change_side(foe, 3);  // shares bit 1 with the player: a friend now

    EXPECT_EQ(IOBJS[foe].FRIENDORFOE, 3);
    for (int32_t s : {player, foe, hunter}) EXPECT_EQ(as_ship(s).TARGETOBJ, NONE) << "ship " << s;
    EXPECT_EQ(as_ship(foe).ATTACKALERT, 0) << "the attacker it had counts no more";
    EXPECT_EQ(C[COUNTERENEMIES].COUNTERVAL, 1);
    EXPECT_EQ(C[COUNTEROTHERENEMIES].COUNTERVAL, 1);
    EXPECT_EQ(C[COUNTERFRIENDS].COUNTERVAL, 2);
    EXPECT_EQ(C[COUNTEROTHERFRIENDS].COUNTERVAL, 2);
}

TEST_F(Services, APassiveGivesUpItsFirstItemToItsLastOtherOneOrGoes) {
    struct Case {
        std::string name;
        std::array<int32_t, 3> items;  // the first slots of the item list
        bool more;
        // Slot 0 is the one given up. In {4, 6, 9} the 9 fills it and leaves its own slot NONE,
        // while the 6 stays where it is.
        std::array<int32_t, 3> after;
    } cases[] = {
        {"the last other item moves up", {4, 6, 9}, true, {9, 6, NONE}},
        {"a gap before the last", {4, NONE, 9}, true, {9, NONE, NONE}},
        {"the only item", {4, NONE, NONE}, false, {NONE, NONE, NONE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t p = enter_object(ASTEROID, 0, 0);
        for (size_t k = 0; k < c.items.size(); k++) as_passive(p).ITEMINDEX[k] = c.items[k];
        // The result tells whether the passive still carries anything; when it is false, KILL must
        // be set as well.
        EXPECT_EQ(take_carried_item(p), c.more);
        for (size_t k = 0; k < c.items.size(); k++) EXPECT_EQ(as_passive(p).ITEMINDEX[k], c.after[k]) << "slot " << k;
        EXPECT_EQ((IOBJS[p].STATE & KILL) != 0, !c.more) << "removed only with nothing left";
    }
}

TEST_F(Services, NoServiceActsOnAnIndexOutsideTheStore) {
    // The lambdas bring services with different parameters to one signature, so a single loop can
    // call them all.
    const std::function<void(int32_t)> services[] = {
        [](int32_t o) { pause_course(o, true); },
        [](int32_t o) { give_course(o, 0); },
        [](int32_t o) { protect_ship(o, true); },
        [](int32_t o) { remove_object(o); },
        [](int32_t o) { EXPECT_FALSE(take_carried_item(o)); },
        [](int32_t o) { destroy_ship(o); },
        [](int32_t o) { change_side(o, 2); },
        [](int32_t o) { set_attack_radius(o, 100); },
        [](int32_t o) { flash_ship(o, 1); },
        [](int32_t o) { set_target_priority(o, 0, 0xf, 1); },
        [](int32_t o) { silence_object(o); },
        [](int32_t o) { halt_ship(o); },
        [](int32_t o) { power_gun(o, true); },
        [](int32_t o) { hold_last_image(o); },
        [](int32_t o) { reanimate(o); },
    };
    const int32_t ship = ship_on_side(1, 0);
    // A copy, not a reference, so that a stray write to the ship shows up in the comparison below.
    const IOBJTYP before = IOBJS[ship];
    const int32_t live = IOBJN;
    for (const auto& service : services)
        for (int32_t o : {NONE, MAXIOBJS}) service(o);
    EXPECT_EQ(IOBJN, live);
    EXPECT_EQ(IOBJS[ship].STATE, before.STATE);
    EXPECT_EQ(IOBJS[ship].FRIENDORFOE, before.FRIENDORFOE);
}

}  // namespace
