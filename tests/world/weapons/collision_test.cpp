// The collision pass: bodies pushed apart and bouncing, pairs across cells met once, permeable
// passives, creators, carriers, structures held fixed, stuck ships, passives that hurt, and the
// autopilot switched on between carriers.
#include "world/weapons/collision.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/myview.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/play.h"
#include "world/motion/structs.h"
#include "world/pools/grid.h"
#include "world/testworld.h"
#include "world/weapons/targeting.h"

namespace {

// Every body here is one 40 x 40 box, the whole of its tree, whose tail side is its outline: at
// the standard scale its contact radius is half its diagonal, 28.2843, so two bodies d apart
// overlap by sqrt(3200 - d^2) while d < 56.5685.
struct CollisionTest : TestWorld {
    int32_t box = NONE, ship_model = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        box = add_tree_sprite(add_knot(0, 0, 40, 40, BBOTTOM), 40, 40);
        ship_model = add_ship_model(box, "hull");
        FTIME = PLAY.FTIMESET = 1;
        PLAY.AUTOPILOT = 0;
    }
    void TearDown() override {
        FTIME = PLAY.FTIMESET = 1;
        PLAY.AUTOPILOT = 0;
        TestWorld::TearDown();
    }
    // Facing 180 puts a body's outline (its tail) toward +X.
    int32_t ship(double X, double Y, int32_t MODEL = NONE, double MASS = 1, double ANGLE = 0) {
        const int32_t S = add_plain_ship(MODEL == NONE ? ship_model : MODEL, X, Y, ANGLE);
        IOBJS[S].OM = IOBJS[S].OHP = MASS;
        IOBJS[S].OJ = MASS;
        MAKE_SOLID(S, NONE);
        return S;
    }
    int32_t passive(int32_t MODEL, double X, double Y) {
        const int32_t P = GET_ASTEROID({.TYPUS = MODEL, .X = ROUND_INT(X), .Y = ROUND_INT(Y)});
        IOBJS[P].X = X;
        IOBJS[P].Y = Y;
        CHECK_QUADRANT(P);
        return P;
    }
    // A projectile model that hurts by RATE structure points per touch, again at once.
    int32_t damage_model(double RATE) {
        const int32_t M = add_missle_model(NONE);
        MISSLEARRAY[M].RATE = RATE;
        MISSLEARRAY[M].DAMFAC[DAMSTRUCTURE] = 1;
        MISSLEARRAY[M].DELAY = 0;
        return M;
    }
    int32_t passive_model(int32_t DAMAGEMIS, bool PERMEABLE) {
        const int32_t M = add_passive_model(box);
        PASSIVEARRAY[M].DAMAGEMIS = DAMAGEMIS;
        PASSIVEARRAY[M].PERMEABLE = PERMEABLE;
        return M;
    }
    void frame(const std::string& WHEN = "") {
        DETECT_COLLISION();
        EXPECT_EQ(VALIDATE_WORLD(), "") << WHEN;
    }
    // A structure of OBJS with the next structure code.
    static int32_t join(const std::vector<int32_t>& OBJS) {
        for (int32_t o : OBJS) IOBJS[o].ATTACHCODE = PLAY.ATTACHCOUNTER;
        PLAY.ATTACHCOUNTER++;
        ADDTO_STRUCT(OBJS[0], NOLINK);
        const int32_t S = IOBJS[OBJS[0]].ATTACHOBJ;
        for (size_t k = 1; k < OBJS.size(); k++) ADDTO_STRUCT(OBJS[k], S);
        return S;
    }
    static bool overlap(int32_t A, int32_t B) { return colliding_big(A, B, false).touch; }
};

// Worked by hand.  A (mass 1) at the origin runs at 10 along +X into B (mass 1) at rest, d = 50
// away: depth sqrt(3200 - 2500) = 26.4575.  Their outlines face each other, so the normal is
// (1, 0) whichever of the two the pass takes first; each moves half the depth along it, which parts them in one
// round.  The contact points are the two centres.  Head-on the lever arms are 0, the impulse is
// 10 / (1 + 1) = 5 and both go on at 5.  At an angle (B at (40, 30), inertias 225) the arms are
// 15 either way: impulse 10 / (1 + 1 + 1 + 1) = 2.5, velocities 7.5 and 2.5, and each turns by
// 0.15 x 2.5 x 15 / 225 = 0.025 rad (1.4324 degrees) the same way.  An impulse of 0.05 or 0.025
// is too weak for any contact effect.
TEST_F(CollisionTest, TwoShipsPushedApartAndBouncingByHand) {
    struct Case {
        const char* name;
        double bx, by, inertia;
        double ax_after, bx_after, arx, brx, spin;
    };
    const double half = std::sqrt(700.0) / 2;
    const std::vector<Case> cases = {
        {"head-on", 50, 0, 1, -half, 50 + half, 5, 5, 0},
        {"at an angle", 40, 30, 225, -half, 40 + half, 7.5, 2.5, 0.025 * 180 / M_PI},
    };
    for (const Case& c : cases) {
        reset_test_world();
        SetUp();
        const int32_t a = ship(0, 0, NONE, 1, 180);  // the two outlines face each other
        const int32_t b = ship(c.bx, c.by);
        IOBJS[a].OJ = IOBJS[b].OJ = c.inertia;
        IOBJS[a].RX = 10;
        frame(c.name);
        EXPECT_NEAR(IOBJS[a].X, c.ax_after, 1e-9) << c.name;
        EXPECT_NEAR(IOBJS[b].X, c.bx_after, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(IOBJS[a].Y, 0) << c.name;
        EXPECT_DOUBLE_EQ(IOBJS[b].Y, c.by) << c.name;
        EXPECT_NEAR(IOBJS[a].RX, c.arx, 1e-9) << c.name;
        EXPECT_NEAR(IOBJS[b].RX, c.brx, 1e-9) << c.name;
        EXPECT_NEAR(IOBJS[a].RY, 0, 1e-9) << c.name;
        EXPECT_NEAR(IOBJS[b].RY, 0, 1e-9) << c.name;
        EXPECT_NEAR(std::fabs(IOBJS[a].VANGLE), c.spin, 1e-9) << c.name;
        EXPECT_NEAR(IOBJS[b].VANGLE, IOBJS[a].VANGLE, 1e-9) << c.name;
        EXPECT_FALSE(overlap(a, b)) << c.name;
        EXPECT_TRUE(test_sound.CALLS.empty()) << c.name;
        clear_test_world();
    }
    reset_test_world();
    SetUp();
}

// Two passives that hurt each other without a push (one is permeable) and with no delay would
// hurt again at every meeting: each loses what the other deals exactly once per frame, wherever
// the cell borders run between them.
TEST_F(CollisionTest, PairsInTheSameOrAdjacentCellsMeetOncePerFrame) {
    struct Case {
        const char* name;
        double ax, ay, bx, by;
    };
    const std::vector<Case> cases = {
        {"same cell", 100, 100, 150, 100},
        {"side by side across x = 1024", 1000, 100, 1050, 100},
        {"diagonal cells", 1000, 1000, 1035, 1035},
        {"across the origin", -20, 5, 20, 5},
        {"B first in the newer cell", 1050, 100, 1000, 100},
    };
    for (const Case& c : cases) {
        const int32_t a = passive(passive_model(damage_model(2), true), c.ax, c.ay);
        const int32_t b = passive(passive_model(damage_model(3), false), c.bx, c.by);
        const double hpa = IOBJS[a].OHP, hpb = IOBJS[b].OHP;
        frame(c.name);
        EXPECT_DOUBLE_EQ(IOBJS[a].OHP, hpa - 3) << c.name;
        EXPECT_DOUBLE_EQ(IOBJS[b].OHP, hpb - 2) << c.name;
        EXPECT_DOUBLE_EQ(IOBJS[a].X, c.ax) << c.name;  // a permeable passive is not pushed
        EXPECT_DOUBLE_EQ(IOBJS[b].X, c.bx) << c.name;
        IOBJS[a].STATE |= KILL;
        IOBJS[b].STATE |= KILL;
        PURGE_IOBJS();
        EXPECT_EQ(VALIDATE_WORLD(), "") << c.name;
    }
}

TEST_F(CollisionTest, PermeablePassivesPassThroughOrHurtByTheirDamageModels) {
    const int32_t two = damage_model(2), three = damage_model(3);
    struct Case {
        const char* name;
        int32_t mis_a, mis_b;
        bool permeable_a;
        bool pushed, hurt;
    };
    const std::vector<Case> cases = {
        {"permeable, both without a damage model", NONE, NONE, true, false, false},
        {"permeable, the same damage model", two, two, true, false, false},
        {"permeable, different damage models", two, three, true, false, true},
        {"solid, different damage models", two, three, false, true, true},
        {"solid, neither hurts", NONE, NONE, false, true, false},
    };
    for (const Case& c : cases) {
        const int32_t a = passive(passive_model(c.mis_a, c.permeable_a), 0, 0);
        const int32_t b = passive(passive_model(c.mis_b, false), 50, 0);
        const double hp = IOBJS[a].OHP;
        frame(c.name);
        EXPECT_EQ(IOBJS[b].X != 50, c.pushed) << c.name;
        EXPECT_EQ(overlap(a, b), !c.pushed) << c.name;
        EXPECT_EQ(IOBJS[a].OHP < hp, c.hurt) << c.name;
        EXPECT_EQ(IOBJS[b].OHP < hp, c.hurt) << c.name;
        IOBJS[a].STATE |= KILL;
        IOBJS[b].STATE |= KILL;
        PURGE_IOBJS();
    }
}

// A passive a ship made overlaps it as an area only, is never hurt by it and never hurts it;
// once apart it collides like any other; one that may never touch its creator never does.
TEST_F(CollisionTest, WhatAShipMadeTouchesItAsAnAreaUntilTheyHaveParted) {
    const int32_t spiky = passive_model(damage_model(4), false);
    const int32_t s = ship(0, 0, NONE, 100, 180);
    const int32_t p = passive(spiky, 50, 0);
    IOBJS[p].CREATEDBY = s;
    IOBJS[p].CREATORCOLLISION = 0;
    frame("overlapping its creator");
    EXPECT_DOUBLE_EQ(IOBJS[p].X, 50);
    EXPECT_EQ(IOBJS[p].CREATORCOLLISION, 0);
    EXPECT_DOUBLE_EQ(IOBJS[s].OHP, 100);

    move_and_refile(p, 70, 0);  // within reach of the box test, not overlapping
    frame("apart");
    EXPECT_EQ(IOBJS[p].CREATORCOLLISION, 1);
    move_and_refile(p, 50, 0);
    frame("back");
    EXPECT_GT(IOBJS[p].X, 50);
    EXPECT_DOUBLE_EQ(IOBJS[s].OHP, 100);  // still its own: it never hurts its creator

    const int32_t q = passive(spiky, -50, 0);
    IOBJS[q].CREATEDBY = s;
    IOBJS[q].CREATORCOLLISION = NONE;
    frame("never touching");
    EXPECT_DOUBLE_EQ(IOBJS[q].X, -50);
    EXPECT_EQ(IOBJS[q].CREATORCOLLISION, NONE);
}

TEST_F(CollisionTest, AShipAndAPassiveBounceAndTheSpikesHurt) {
    const int32_t s = ship(0, 0, NONE, 100, 180);  // the heavier: its outline decides
    const int32_t p = passive(passive_model(damage_model(4), false), 50, 0);
    IOBJS[s].RX = 10;
    frame();
    EXPECT_LT(IOBJS[s].X, 0);
    EXPECT_GT(IOBJS[p].X, 50);
    EXPECT_GT(IOBJS[p].RX, 0);
    EXPECT_FALSE(overlap(s, p));
    EXPECT_DOUBLE_EQ(IOBJS[s].OHP, 96);
}

TEST_F(CollisionTest, ShipsLandOnCarriersThatTakeThem) {
    struct Case {
        const char* name;
        int32_t subtyp;
        bool player;
        uint8_t targtyp;
        uint8_t side;
        bool lands;
        bool guided;
    };
    const std::vector<Case> cases = {
        {"module 1 takes any ship", 1, false, TARGSFIGHTER, 1, true, false},
        {"module 4 refuses others", 4, false, TARGSFIGHTER, 1, false, false},
        {"module 4 takes the player and guides it", 4, true, TARGSFIGHTER, 1, true, true},
        {"a station never lands", 1, false, TARGSTATION, 1, false, false},
        {"module 2 guides a friend", 2, false, TARGSFIGHTER, 1, true, true},
        {"module 2 does not guide a foe", 2, false, TARGSFIGHTER, 2, true, false},
        {"an ordinary ship takes nobody", 0, false, TARGSFIGHTER, 1, false, false},
    };
    for (const Case& c : cases) {
        const int32_t cm = add_ship_model(box, "carrier");
        SHIPARRAY[cm].SUBTYP = c.subtyp;
        SHIPARRAY[cm].LEVEL = 45;
        const int32_t carrier = ship(0, 0, cm, 50);
        const int32_t fighter = ship(20, 0);
        IOBJS[fighter].TARGTYP = c.targtyp;
        IOBJS[fighter].FRIENDORFOE = c.side;
        VIEW.REFOBJ = c.player ? fighter : 0;
        frame(c.name);
        EXPECT_EQ(IOBJS[fighter].X == 20, c.lands) << c.name;
        EXPECT_EQ(IOBJS[fighter].ship.SUPPRESSLEVEL, c.lands ? 45 : 150) << c.name;
        EXPECT_EQ(IOBJS[carrier].ship.SUPPRESSLEVEL, 150) << c.name;
        EXPECT_EQ(IOBJS[fighter].ship.GUIDINGOBJ, c.guided ? carrier : NONE) << c.name;
        EXPECT_EQ(IOBJS[fighter].ship.LASTGUIDINGOBJ, c.guided ? carrier : NONE) << c.name;
        if (c.guided) {
            EXPECT_EQ(IOBJS[fighter].ship.GUIDINGDIST, 400) << c.name;
        }
        VIEW.REFOBJ = 0;
        IOBJS[fighter].STATE |= KILL;
        IOBJS[carrier].STATE |= KILL;
        PURGE_IOBJS();
    }
}

// The player's ship going from one guiding carrier straight onto another is taken over by the
// rolling autopilot at normal speed; in its first frame a new ship has come from "undecided".
TEST_F(CollisionTest, ThePlayerPassingFromCarrierToCarrierRollsOnAtNormalSpeed) {
    const int32_t cm = add_ship_model(box, "carrier");
    SHIPARRAY[cm].SUBTYP = 2;
    const int32_t one = ship(0, 0, cm, 50), two = ship(2000, 0, cm, 50);
    const int32_t p = ship(20, 0);
    VIEW.REFOBJ = p;
    struct Step {
        const char* name;
        double x;
        int32_t guide;
        bool rolls;
    };
    const std::vector<Step> steps = {
        {"starting over carrier one", 20, one, true},
        {"staying there", 20, one, false},
        {"straight onto carrier two", 2020, two, true},
        {"out in free space", 1000, NONE, false},
        // A ship with no last guide is no candidate for this module: it bumps instead.
        {"onto carrier one after a gap", 20, NONE, false},
    };
    for (const Step& s : steps) {
        PLAY.AUTOPILOT = 0;
        FTIME = PLAY.FTIMESET = 0.25;
        test_sound.CALLS.clear();
        move_and_refile(p, s.x, 0);
        frame(s.name);
        EXPECT_EQ(IOBJS[p].ship.GUIDINGOBJ, s.guide) << s.name;
        EXPECT_EQ(PLAY.AUTOPILOT, s.rolls ? APROLLING : 0u) << s.name;
        EXPECT_DOUBLE_EQ(FTIME, s.rolls ? 1 : 0.25) << s.name;
        EXPECT_DOUBLE_EQ(PLAY.FTIMESET, s.rolls ? 1 : 0.25) << s.name;
        EXPECT_EQ(!test_sound.CALLS.empty() && test_sound.CALLS.back().CALL == "pitch", s.rolls) << s.name;
    }
    VIEW.REFOBJ = 0;
}

// Members of one structure never meet; a ship that runs into a member bounces off while the
// structure stays where it is, as it was going.
TEST_F(CollisionTest, StructuresStayPutAndTheirMembersNeverMeet) {
    const int32_t m1 = ship(0, 0, NONE, 10), m2 = ship(50, 0, NONE, 10);
    IOBJS[m1].TARGTYP = IOBJS[m2].TARGTYP = TARGSTATION;
    const int32_t st = join({m1, m2});
    EXPECT_EQ(VALIDATE_WORLD(), "");
    const double sx = IOBJS[st].X, sy = IOBJS[st].Y;
    const int32_t f = ship(-50, 0, NONE, 1);
    IOBJS[f].RX = 10;
    frame();
    EXPECT_DOUBLE_EQ(IOBJS[m2].X, 50);
    EXPECT_DOUBLE_EQ(IOBJS[m1].X, 0);
    EXPECT_DOUBLE_EQ(IOBJS[st].X, sx);
    EXPECT_DOUBLE_EQ(IOBJS[st].Y, sy);
    EXPECT_DOUBLE_EQ(IOBJS[st].RX, 0);
    EXPECT_DOUBLE_EQ(IOBJS[st].VANGLE, 0);
    EXPECT_NEAR(IOBJS[f].X, -50 - std::sqrt(700.0), 1e-9);  // the whole depth is the ship's
    // The impulse takes the structure's mass as it is, though the structure does not move.
    EXPECT_NEAR(IOBJS[f].RX, 10 - 10 / (1 + 1 / IOBJS[st].OM), 1e-9);
    EXPECT_FALSE(overlap(f, m1));
}

// A ship held against a structure member frame after frame (put back each time) is stuck in
// the first frame more than 500 ms after the contact began; a contact older than 1000 ms starts
// again.  The player's ship, and a ship that is itself in a structure (code 0 is the first
// structure's), are never marked.
TEST_F(CollisionTest, AShipPressingAgainstAStructureForHalfASecondIsStuck) {
    struct Case {
        const char* name;
        std::vector<int32_t> times;
        bool player, member;
        bool stuck;
        int32_t counter;
    };
    const std::vector<Case> cases = {
        {"601 ms after the first contact", {1000, 1400, 1601}, false, false, true, 1601},
        {"exactly 500 ms", {1000, 1500}, false, false, false, 1000},
        {"a contact of 1000 ms starts again", {1000, 2000}, false, false, false, 2000},
        {"the player", {1000, 1400, 1601}, true, false, false, 0},
        {"a structure's own ship", {1000, 1400, 1601}, false, true, false, 0},
    };
    for (const Case& c : cases) {
        reset_test_world();
        SetUp();
        const int32_t presser = ship(-50, 0);
        const int32_t wall = ship(0, 0, NONE, 10);
        if (c.member) join({presser});
        join({wall});
        if (c.player) VIEW.REFOBJ = presser;
        for (int32_t t : c.times) {
            set_game_clock(t);
            IOBJS[presser].X = -50;
            IOBJS[presser].RX = 10;
            CHECK_QUADRANT(presser);
            frame(c.name);
        }
        const SHIPPARTTYP& S = IOBJS[presser].ship;
        EXPECT_EQ(S.STUCKING, c.stuck) << c.name;
        EXPECT_EQ(S.STUCKCOUNTER, c.counter) << c.name;
        EXPECT_EQ(S.STUCKOBJ, c.counter == 0 ? NONE : wall) << c.name;
        if (c.stuck) {
            EXPECT_DOUBLE_EQ(S.STUCKX, 0) << c.name;  // where it touched the wall
            EXPECT_DOUBLE_EQ(S.STUCKY, 0) << c.name;
        }
        VIEW.REFOBJ = 0;
        clear_test_world();
    }
    reset_test_world();
    SetUp();
}

// A touch hard enough for effects shows each side's impact effect and sounds, and a ship that
// was after the other knows it touched its target.
TEST_F(CollisionTest, AHardTouchShowsItsEffectsAndMarksTheTarget) {
    const int32_t spark = add_effect_model(box);
    SHIPARRAY[ship_model].IMPACT = spark;
    SHIPARRAY[ship_model].METAL = true;
    IMPACTMETALSOUND = 7;
    const int32_t a = ship(0, 0, NONE, 1000), b = ship(50, 0, NONE, 1000);
    IOBJS[a].RX = 10;  // an impulse of 10 / (1/1000 + 1/1000) / 100 = 50
    SET_TARGET(a, b);
    frame();
    int32_t sparks = 0;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
        if (IOBJS[i].TYP == EFFECT && IOBJS[i].ATTACHOBJ != NONE) sparks++;
    EXPECT_EQ(sparks, 2);
    ASSERT_FALSE(test_sound.CALLS.empty());
    EXPECT_EQ(test_sound.CALLS.front().SAMPLE, 7u);
    EXPECT_TRUE(IOBJS[a].ship.TARGETCOLLIDED);
    EXPECT_FALSE(IOBJS[b].ship.TARGETCOLLIDED);
    IMPACTMETALSOUND = NONE;
}

}  // namespace
