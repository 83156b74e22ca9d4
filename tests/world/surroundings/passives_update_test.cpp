// The passive section: a passive's end of time, its effect now and then (once for no wait) at
// the centre, an outline knot or a leaf, a drone gliding back to rest, snapping there and
// attacking, braking, items shown in turn, damage ticks, and lone drifters far from the view
// removed, never one that is in no grid cell.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/imagex.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/items.h"
#include "model/play.h"
#include "model/tuning.h"
#include "world/pools/grid.h"
#include "world/surroundings/passives.h"
#include "world/testworld.h"

namespace {

struct Passives : TestWorld {
    TUNINGTYP saved_tuning = TUNING;
    int32_t sprite = NONE, rock = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        TUNING.IMPDECFAKR = 0;
        sprite = add_rect_sprite(20, 10, 4, 2);
        rock = add_passive_model(sprite);
    }
    void TearDown() override {
        TUNING = saved_tuning;
        TestWorld::TearDown();
    }
    static PASSIVEMODELTYP& model(int32_t M) { return PASSIVEARRAY[static_cast<size_t>(M)]; }
    static int32_t passive(int32_t M, int32_t X = 0, int32_t Y = 0, int32_t ANG = 0) {
        return GET_ASTEROID({.TYPUS = M, .X = X, .Y = Y, .ANG = ANG});
    }
    static void frame(int32_t MS) {
        world_frame(MS);
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
    static void section_at(int32_t OBJ, int32_t NOW, int32_t TIMER = 1, int32_t FRAMEMS = 20) {
        set_game_clock(NOW, FRAMEMS);
        AUTO_PASSIVE(OBJ, TIMER);
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
    // Every object but the placeholder gone, for the next case of a table.
    static void clear_objects() {
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            if (i != 0) IOBJS[i].STATE |= KILL;
        PURGE_IOBJS();
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
    static std::vector<int32_t> effects_on(int32_t OBJ) {
        std::vector<int32_t> E;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            if (IOBJS[i].TYP == EFFECT && IOBJS[i].PARENT == OBJ && !(IOBJS[i].STATE & KILL)) E.push_back(i);
        return E;
    }
};

TEST_F(Passives, EndsWhenItsTimeIsUp) {
    model(rock).DURATION = 200;
    const int32_t P = passive(rock);
    for (int32_t t = 50; t < 200; t += 50) {
        frame(50);
        EXPECT_FALSE(IOBJS[P].STATE & KILL) << t;
    }
    frame(50);
    EXPECT_TRUE(IOBJS[P].STATE & KILL);
    frame(50);
    EXPECT_FALSE(object_live(P));
}

TEST_F(Passives, EffectComesBackAfterItsWaitOrOnlyOnce) {
    // An effect model without a rate lasts: every effect sent stays to be counted.
    const int32_t fx = add_effect_model(NONE);
    EFFECTARRAY[static_cast<size_t>(fx)].IMAGERATE = 0;
    struct CASE {
        const char* WHAT;
        int32_t WAIT, SCATTER, DURATION;
        size_t SENT;
    };
    // Frames of 50 ms for a second: the first effect goes at once (50 ms).
    const std::vector<CASE> cases = {
        {"no wait: once", 0, 0, 0, 1},
        {"every 4 ticks: 50, 250, 450, 650, 850", 4, 0, 0, 5},
        // 4 + RANDOMX(3) with the table at 0.5: 5 ticks.
        {"scattered: 50, 300, 550, 800", 4, 2, 0, 4},
        {"each for 4 ticks: only the newest is still there", 4, 0, 4, 1},
    };
    std::vector<int32_t> models, rocks;
    for (const CASE& c : cases) {
        const int32_t M = add_passive_model(sprite);
        model(M).EFFECT = fx;
        model(M).EFFECTWAIT = c.WAIT;
        model(M).EFFECTWAITSCATTER = c.SCATTER;
        model(M).EFFECTDURATION = c.DURATION;
        models.push_back(M);
    }
    for (size_t k = 0; k < cases.size(); k++) rocks.push_back(passive(models[k], 0, 300 * static_cast<int32_t>(k)));
    for (int32_t t = 50; t <= 1000; t += 50) frame(50);
    for (size_t k = 0; k < cases.size(); k++) {
        SCOPED_TRACE(cases[k].WHAT);
        const std::vector<int32_t> E = effects_on(rocks[k]);
        EXPECT_EQ(E.size(), cases[k].SENT);
        for (int32_t e : E) {
            EXPECT_EQ(IOBJS[e].ATTACHOBJ, rocks[k]);
            EXPECT_DOUBLE_EQ(IOBJS[e].X, IOBJS[rocks[k]].X);  // at the centre
            EXPECT_DOUBLE_EQ(IOBJS[e].Y, IOBJS[rocks[k]].Y);
        }
    }
    EXPECT_EQ(IOBJS[rocks[0]].pas.EFFECTCOUNTER, NOLINK);
}

// Every knot of the tree below K with what it is.
void collect_knots(KNOTPTR K, std::vector<KNOTPTR>& OUTLINE, std::vector<KNOTPTR>& LEAVES) {
    if (K == nullptr) return;
    if (K->CHILD1 == nullptr) {
        LEAVES.push_back(K);
        if (K->INDEX != -1) OUTLINE.push_back(K);
        return;
    }
    collect_knots(K->CHILD1, OUTLINE, LEAVES);
    collect_knots(K->CHILD2, OUTLINE, LEAVES);
}

TEST_F(Passives, EffectIsFastenedAtAnOutlineKnotALeafOrTheCentre) {
    const int32_t fx = add_effect_model(NONE);
    std::vector<KNOTPTR> outline, leaves;
    collect_knots(SPRITELIST[sprite].TREE, outline, leaves);
    ASSERT_GT(leaves.size(), outline.size() - 1);
    const int32_t plain = add_plain_sprite(20, 10);
    struct CASE {
        const char* WHAT;
        int32_t LOCATION;
        bool TREE;
        double SCALE;
    };
    const std::vector<CASE> cases = {
        {"outline knot", 1, true, SFAKTORNORM},
        {"outline knot of a passive at twice the scale", 1, true, 2 * SFAKTORNORM},
        {"leaf", 2, true, SFAKTORNORM},
        {"centre", 0, true, SFAKTORNORM},
        {"an outline knot of no tree: the centre", 1, false, SFAKTORNORM},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        const int32_t M = add_passive_model(c.TREE ? sprite : plain);
        model(M).EFFECT = fx;
        model(M).EFFECTLOCATION = c.LOCATION;
        const int32_t P = GET_ASTEROID({.TYPUS = M, .X = 100, .Y = 100, .SFAC = c.SCALE});
        section_at(P, 20);
        const std::vector<int32_t> E = effects_on(P);
        ASSERT_EQ(E.size(), 1u);
        const double f = c.SCALE / SFAKTORNORM;
        const double AX = IOBJS[E[0]].ATTACHX / f, AY = IOBJS[E[0]].ATTACHY / f;
        const std::vector<KNOTPTR>& where = c.LOCATION == 1 ? outline : leaves;
        bool found = false;
        for (KNOTPTR K : where) found = found || (std::fabs(K->X - AX) < 1e-9 && std::fabs(K->Y - AY) < 1e-9);
        if (c.LOCATION == 0 || !c.TREE) {
            EXPECT_DOUBLE_EQ(AX, 0);
            EXPECT_DOUBLE_EQ(AY, 0);
        } else {
            EXPECT_TRUE(found) << AX << ", " << AY;
        }
    }
}

TEST_F(Passives, DroneGlidesBackRestsAttacksAndWaitsWhileItsCarrierIsStunned) {
    // The carrier at the origin heading 90 (along -Y); the rest point 20 ahead is (0, -20).
    // The drone's edge distance is 16.77 (15 x 30 at the standard scale): closer than 8.39 on
    // both axes is at rest.  Carrier speed 100: 10 in a frame of 20 ms.
    struct CASE {
        const char* WHAT;
        double X, Y;
        bool TARGET, STUNNED;
        double RX, RY, XAFTER, YAFTER;
        int32_t STATE;
    };
    const std::vector<CASE> cases = {
        {"far from rest: glides back", 0, 180, false, false, 0, -10, 0, 180, -1},
        {"close: snaps 90 % of the way", 4, -22, false, false, 0, 0, 0.4, -20.2, -2},
        // Toward the target at (300, 80) from (0, -20): (300, 100) / 316.23 x 10.
        {"with a target: toward it", 0, -20, true, false, 3000 / std::sqrt(100000.0), 1000 / std::sqrt(100000.0), 0,
         -20, 0},
        {"stunned carrier: not steered", 0, 180, false, true, 3, 4, 0, 180, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        const int32_t carrier = enter_object(SHIP, 0, 0, 90);
        if (c.STUNNED) IOBJS[carrier].ship.ELECTRICVAL = 5;
        const int32_t gun = enter_object(GUN, 0, 0);
        IOBJS[gun].gun = GUNPARTTYP{};
        const int32_t D = passive(rock, 0, 0);
        IOBJS[D].X = c.X;
        IOBJS[D].Y = c.Y;
        CHECK_QUADRANT(D);
        IOBJS[D].RX = 3;
        IOBJS[D].RY = 4;
        if (!c.STUNNED) IOBJS[D].RX = IOBJS[D].RY = 0;
        PASSIVEPARTTYP& S = IOBJS[D].pas;
        S.MOUNTEDGUN = gun;
        S.EXTENDRESTX = -20;  // ahead of the carrier
        S.EXTENDRESTY = 0;
        S.CARRIERSPEED = 100;
        IOBJS[D].CREATEDBY = carrier;
        if (c.TARGET) {
            const int32_t T = enter_object(SHIP, 300, 80);
            IOBJS[gun].gun.GUNTARGET = T;
            IOBJS[gun].gun.GUNDIST = 316;
        }
        section_at(D, 20);
        EXPECT_NEAR(IOBJS[D].RX, c.RX, 1e-9);
        EXPECT_NEAR(IOBJS[D].RY, c.RY, 1e-9);
        EXPECT_NEAR(IOBJS[D].X, c.XAFTER, 1e-9);
        EXPECT_NEAR(IOBJS[D].Y, c.YAFTER, 1e-9);
        EXPECT_EQ(S.SOURCECHAINSTATE, c.STATE);
        // It turns to the carrier's heading unless the carrier is stunned.
        EXPECT_EQ(IOBJS[D].DEBITANGLE, c.STUNNED ? NOLINK : 90.0);
        clear_objects();
    }
}

TEST_F(Passives, OnlyAModelWithImpulseBreakingBrakes) {
    TUNING.IMPDECFAKR = 0.01;
    const int32_t braking = add_passive_model(sprite);
    model(braking).IMPULSEBREAKING = true;
    const int32_t A = passive(rock), B = passive(braking, 200, 0);
    for (int32_t P : {A, B}) IOBJS[P].RX = 10;
    section_at(A, 20);
    section_at(B, 20);
    EXPECT_DOUBLE_EQ(IOBJS[A].RX, 10);
    EXPECT_DOUBLE_EQ(IOBJS[B].RX, 8);  // 1 - 20 x 0.01
}

TEST_F(Passives, ContainerShowsItsItemsInTurnOnceASecond) {
    struct CASE {
        const char* WHAT;
        std::vector<int32_t> ITEMS, AFTER;
    };
    const std::vector<CASE> cases = {
        {"three", {5, 7, 9}, {7, 9, 5}},
        {"a full list", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
        {"one item stays", {5}, {5}},
    };
    // The items the boxes carry exist.
    ITEMN = 10;
    for (int32_t i = 0; i < ITEMN; i++) ITEMS[i] = ITEMTYP{};
    std::vector<int32_t> boxes;
    for (size_t k = 0; k < cases.size(); k++) {
        const int32_t P = passive(rock, 0, 300 * static_cast<int32_t>(k));
        for (size_t j = 0; j < cases[k].ITEMS.size(); j++) IOBJS[P].pas.ITEMINDEX[j] = cases[k].ITEMS[j];
        IOBJS[P].pas.ITEMCOUNTER = 1000;  // the first shown until then
        IOBJS[P].pas.ITEMSCANCOUNTER = 3;
        boxes.push_back(P);
    }
    for (int32_t t = 50; t <= 1000; t += 50) frame(50);
    for (size_t k = 0; k < cases.size(); k++) EXPECT_EQ(IOBJS[boxes[k]].pas.ITEMINDEX[0], cases[k].ITEMS[0]);
    frame(50);
    for (size_t k = 0; k < cases.size(); k++) {
        SCOPED_TRACE(cases[k].WHAT);
        const PASSIVEPARTTYP& S = IOBJS[boxes[k]].pas;
        for (size_t j = 0; j < cases[k].AFTER.size(); j++) EXPECT_EQ(S.ITEMINDEX[j], cases[k].AFTER[j]) << j;
        if (cases[k].ITEMS.size() < ITEMINDEXN) {
            EXPECT_EQ(S.ITEMINDEX[cases[k].ITEMS.size()], NONE);
        }
        const bool turned = cases[k].ITEMS.size() > 1;
        EXPECT_EQ(S.ITEMCOUNTER, turned ? 2050 : 1000);
        EXPECT_EQ(S.ITEMSCANCOUNTER, turned ? 0 : 3);
    }
    ITEMN = 0;
}

TEST_F(Passives, DamageCountDropsByTicksToZero) {
    const int32_t P = passive(rock);
    IOBJS[P].pas.DAMAGECOUNT = 3;
    section_at(P, 100, 2, 100);
    EXPECT_EQ(IOBJS[P].pas.DAMAGECOUNT, 1);
    section_at(P, 200, 2, 100);
    EXPECT_EQ(IOBJS[P].pas.DAMAGECOUNT, 0);
}

TEST_F(Passives, LoneDrifterFarFromTheViewIsRemovedButNeverAnUnfiledOne) {
    VIEW.SPAWNDIST = 1000;
    struct CASE {
        const char* WHAT;
        double X, Y;
        bool MOVING;
        int32_t COMPANIONDX;  // another passive this far along X, 0 none
        bool UNFILED;
        bool REMOVED;
    };
    const std::vector<CASE> cases = {
        {"drifting far along X", 5000, 0, true, 0, false, true},
        {"drifting far along Y", 0, -5000, true, 0, false, true},
        {"resting far away", 5000, 0, false, 0, false, false},
        {"drifting within reach", 900, 900, true, 0, false, false},
        {"another passive in its cell", 5000, 0, true, 10, false, false},
        {"a passive in the next cell", 5000, 0, true, 1024, false, false},
        {"in no cell (chain link, hub, ghosted wreck)", 5000, 0, true, 0, true, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        const int32_t before = PLAY.REMOVEDPASSIVES;
        const int32_t P = passive(rock, static_cast<int32_t>(c.X), static_cast<int32_t>(c.Y));
        const int32_t O =
            c.COMPANIONDX ? passive(rock, static_cast<int32_t>(c.X) + c.COMPANIONDX, static_cast<int32_t>(c.Y)) : NONE;
        if (c.UNFILED) MAKE_GHOST(P);
        if (c.MOVING) IOBJS[P].RX = 1;
        section_at(P, 20);
        EXPECT_EQ((IOBJS[P].STATE & KILL) != 0, c.REMOVED);
        EXPECT_EQ(PLAY.REMOVEDPASSIVES, before + (c.REMOVED ? 1 : 0));
        (void)O;
        clear_objects();
    }
}

TEST_F(Passives, SameAfterOneSecondAtAnyFrameRate) {
    const int32_t fx = add_effect_model(NONE);
    EFFECTARRAY[static_cast<size_t>(fx)].IMAGERATE = 0;
    model(rock).EFFECT = fx;
    model(rock).EFFECTWAIT = 4;
    for (double fps : {20.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        const int32_t P = passive(rock);
        IOBJS[P].pas.DAMAGECOUNT = 30;
        frames_at(fps, WATCH[1].COUNT, WATCH[1].COUNT + 1000, [] { ASSERT_EQ(VALIDATE_WORLD(), ""); });
        EXPECT_EQ(IOBJS[P].pas.DAMAGECOUNT, 10);  // 20 ticks
        EXPECT_EQ(effects_on(P).size(), 5u);      // at once, then every 200 ms
        clear_objects();
    }
}

}  // namespace
