// Shape tests on knot trees: which placements touch, where the contact is, how a descent picks
// its branch, and that deep or odd trees are searched safely.
#include "world/motion/shapes.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/myerror.h"
#include "framework/surveyor.h"
#include "world/testworld.h"

namespace {

// Hull of every ship here: 64 along the heading, 32 across, leaves of 16 x 16 (radius 11.3).
// At (0, 0) with heading 0 it covers X -32..32 and Y -16..16.
constexpr double HULLL = 64, HULLW = 32, HULLCELL = 16;

struct ShapeTest : TestWorld {
    int32_t hull = -1;
    void SetUp() override {
        TestWorld::SetUp();
        hull = add_tree_sprite(add_rect_tree(HULLL, HULLW, HULLCELL));
    }
    // A projectile of radius 4 (EDGEDIST 8) that its model lets reach 2 further.
    MISSLEMODELTYP bolt_model;
    int32_t bolt(double X, double Y) {
        bolt_model.COLLISIONDIST = 2;
        int32_t P = enter_body(MISSLE, -1, X, Y);
        IOBJS[P].EDGEDIST = 8;
        IOBJS[P].mis.PMISSLETYP = &bolt_model;
        return P;
    }
};

// The contact knot lies on the shape: its centre inside the rectangle a hull covers.
void expect_on_hull(double X, double Y, const IOBJTYP& O, double SCALE, const std::string& what) {
    double sx, sy;
    SURVEY(O.ANGLE, O.X, O.Y, X, Y, sx, sy);  // -(along), -(across) the hull
    EXPECT_LE(std::fabs(sx), HULLL / 2 * SCALE) << what;
    EXPECT_LE(std::fabs(sy), HULLW / 2 * SCALE) << what;
}

TEST_F(ShapeTest, PlacementsTouchOrNot) {
    enum Other { HULL, HULLNOTREE, HULLNOIMAGE, BOLT, ONECHILD };
    struct Case {
        const char* name;
        Other other;
        double x, y, angle, scale;
        bool touch;
    };
    const std::vector<Case> cases = {
        {"far apart", HULL, 200, 0, 0, 1.5, false},
        {"crossing by 8", HULL, 0, 24, 0, 1.5, true},
        {"sides touching", HULL, 0, 32, 0, 1.5, true},
        {"nose to tail", HULL, 64, 0, 0, 1.5, true},
        {"roots overlap, leaves 24 apart", HULL, 0, 40, 0, 1.5, false},
        {"beside, heading 0", HULL, 0, 52, 0, 1.5, false},
        {"beside, turned across", HULL, 0, 52, 90, 1.5, true},
        {"beside, turned back", HULL, 0, 52, 180, 1.5, false},
        {"beside, scale 3", HULL, 0, 52, 0, 3.0, true},
        {"overlapping at scale 1.5", HULL, 0, 30, 0, 1.5, true},
        {"apart at scale 0.75", HULL, 0, 30, 0, 0.75, false},
        {"sprite without a tree, near", HULLNOTREE, 0, 28, 0, 1.5, true},
        {"sprite without a tree, far", HULLNOTREE, 0, 30, 0, 1.5, false},
        {"no sprite at all, near", HULLNOIMAGE, 0, 28, 0, 1.5, true},
        {"projectile within its collision reach", BOLT, 0, 22, 0, 1.5, true},
        {"projectile beyond its reach", BOLT, 0, 24, 0, 1.5, false},
        {"tree with a nil second child, crossing", ONECHILD, 0, 24, 0, 1.5, true},
        {"tree with a nil second child, apart", ONECHILD, 0, 40, 0, 1.5, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        int32_t bare = add_tree_sprite(nullptr);
        int32_t onechild = add_tree_sprite(add_inner_knot(add_rect_tree(HULLL, HULLW, HULLCELL), nullptr));
        int32_t A = enter_body(SHIP, hull, 0, 0);
        int32_t B;
        switch (c.other) {
            case HULL: B = enter_body(ASTEROID, hull, c.x, c.y, c.angle, c.scale); break;
            case HULLNOTREE:
            case HULLNOIMAGE:
                // A leaf of half its EDGEDIST: radius 12, reaching 23.3 with a hull leaf.
                B = enter_body(SHIP, c.other == HULLNOTREE ? bare : -1, c.x, c.y, c.angle, c.scale);
                IOBJS[B].EDGEDIST = 24;
                break;
            case BOLT: B = bolt(c.x, c.y); break;
            default: B = enter_body(SHIP, onechild, c.x, c.y, c.angle, c.scale); break;
        }
        struct Run {
            const char* how;
            std::function<TOUCHTYP()> call;
        };
        const std::vector<Run> runs = {
            {"greedy outline", [&] { return colliding(A, B, false); }},
            {"greedy area", [&] { return colliding(A, B, true); }},
            {"exhaustive outline", [&] { return colliding_big(A, B, false); }},
            {"exhaustive area", [&] { return colliding_big(A, B, true); }},
            {"exhaustive, roles exchanged", [&] { return colliding_big(B, A, true); }},
        };
        for (const Run& r : runs) {
            std::string what = std::string(c.name) + ", " + r.how;
            TOUCHTYP t = r.call();
            EXPECT_EQ(t.touch, c.touch) << what;
            if (!t.touch) {
                EXPECT_EQ(t.DIFF, 0) << what;
                continue;
            }
            EXPECT_GT(t.DIFF, 0) << what;
            EXPECT_TRUE(std::isfinite(t.DIFF)) << what;
            bool exchanged = std::string(r.how).find("exchanged") != std::string::npos;
            expect_on_hull(exchanged ? t.XB : t.XA, exchanged ? t.YB : t.YA, IOBJS[A], 1, what);
        }
    }
}

TEST_F(ShapeTest, RootsApartAnswerAtOnceWithTheRoots) {
    int32_t A = enter_body(ASTEROID, hull, 0, 0);
    int32_t B = enter_body(ASTEROID, hull, 200, 10);
    for (const TOUCHTYP& t : {colliding(A, B, false), colliding_big(A, B, false), colliding_big(A, B, true)}) {
        EXPECT_FALSE(t.touch);
        // No descent: the reported knots are the two roots.
        EXPECT_EQ(t.XA, 0);
        EXPECT_EQ(t.YA, 0);
        EXPECT_EQ(t.XB, 200);
        EXPECT_EQ(t.YB, 10);
        EXPECT_EQ(t.BORDERA, BTOP | BBOTTOM | BLEFT | BRIGHT);
        EXPECT_EQ(t.DIFF, 0);
    }
}

TEST_F(ShapeTest, TouchReportsLeavesOnBothOutlines) {
    // B lies across A's left side (knot Y > 0 is world Y < 0 at heading 0).
    int32_t A = enter_body(SHIP, hull, 0, 0);
    int32_t B = enter_body(SHIP, hull, 0, -28);
    for (const TOUCHTYP& t : {colliding(A, B, false), colliding_big(A, B, false)}) {
        ASSERT_TRUE(t.touch);
        EXPECT_EQ(t.YA, -8);   // A's left column of leaves
        EXPECT_EQ(t.YB, -20);  // B's right column
        EXPECT_TRUE(t.BORDERA & BLEFT);
        EXPECT_TRUE(t.BORDERB & BRIGHT);
        // Depth of two leaf circles (radius sqrt(128)) whose centres are 12 apart.
        double r = 2 * std::sqrt(128.0);
        double d2 = (t.XA - t.XB) * (t.XA - t.XB) + 144;
        EXPECT_DOUBLE_EQ(t.DIFF, std::sqrt(r * r - d2));
    }
}

TEST_F(ShapeTest, ScaleMovesAndGrowsTheKnots) {
    // One leaf of 8 x 8 stored 10 behind the centre; the probe sits where the leaf should be.
    int32_t s = add_tree_sprite(add_knot(10, 0, 8, 8, BBOTTOM));
    struct Case {
        double scale, x, radius;
    };
    const std::vector<Case> cases = {
        {1.5, 90, std::sqrt(32.0)},
        {3.0, 80, std::sqrt(128.0)},
        {0.75, 95, std::sqrt(8.0)},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        s = add_tree_sprite(add_knot(10, 0, 8, 8, BBOTTOM));
        int32_t A = enter_body(SHIP, s, 100, 0, 0, c.scale);
        int32_t P = bolt(c.x, 0);
        for (const TOUCHTYP& t : {colliding(A, P, true), colliding_big(A, P, true)}) {
            ASSERT_TRUE(t.touch) << c.scale;
            EXPECT_DOUBLE_EQ(t.XA, c.x) << c.scale;
            EXPECT_DOUBLE_EQ(t.YA, 0) << c.scale;
            EXPECT_DOUBLE_EQ(t.DIFF, c.radius + 6) << c.scale;  // the probe's own reach is 4 + 2
        }
    }
}

TEST_F(ShapeTest, AnOffCentreShapeTurnsWithItsObject) {
    // The whole shape lies 40 ahead of the object's centre, whatever its heading.
    for (double heading : {0.0, 90.0, 180.0, 270.0, 30.0}) {
        TearDown();
        SetUp();
        int32_t A = enter_body(SHIP, add_tree_sprite(add_rect_tree(32, 32, 16, -40, 0)), 0, 0, heading);
        double ax, ay, bx, by;
        RELTOABS(heading, 0, 0, -40, 0, ax, ay);
        RELTOABS(heading, 0, 0, 40, 0, bx, by);
        int32_t ahead = bolt(ax, ay);
        int32_t behind = bolt(bx, by);
        EXPECT_TRUE(colliding(A, ahead, false).touch) << heading;
        EXPECT_TRUE(colliding_big(A, ahead, false).touch) << heading;
        EXPECT_FALSE(colliding(A, behind, false).touch) << heading;
        EXPECT_FALSE(colliding_big(A, behind, false).touch) << heading;
    }
}

TEST_F(ShapeTest, GetChildFollowsBorderKnotsOrTheNearerOne) {
    struct Case {
        const char* name;
        uint8_t border1, border2;
        bool area;
        double towardx, towardy;
        int expect;  // 1 or 2
    };
    // CHILD1 is centred 10 ahead of the object (world (10, 0)), CHILD2 10 behind.
    const std::vector<Case> cases = {
        {"area: the nearer", 0, 0, true, 30, 0, 1},
        {"area: the nearer even if it is interior", 0, BTOP, true, 30, 0, 1},
        {"area: the nearer, behind", BTOP, BTOP, true, -30, 0, 2},
        {"area: a tie takes CHILD1", 0, 0, true, 0, 30, 1},
        {"outline: both border, the nearer", BTOP, BBOTTOM, false, -30, 0, 2},
        {"outline: only CHILD1 border", BTOP, 0, false, -30, 0, 1},
        {"outline: only CHILD2 border", 0, BBOTTOM, false, 30, 0, 2},
        {"outline: both interior take CHILD2", 0, 0, false, 30, 0, 2},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        KNOTPTR root = add_inner_knot(add_knot(-10, 0, 8, 8, c.border1), add_knot(10, 0, 8, 8, c.border2));
        int32_t A = enter_body(SHIP, add_tree_sprite(root), 0, 0);
        KNOTTYP K = knot_in_world(A, *root);
        KNOTTYP toward;
        toward.X = c.towardx;
        toward.Y = c.towardy;
        GET_CHILD(A, K, toward, c.area);
        EXPECT_EQ(K.X, c.expect == 1 ? 10 : -10) << c.name;
        EXPECT_EQ(K.CHILD1, nullptr) << c.name;
    }
}

TEST_F(ShapeTest, GetChildOfAKnotWithOneChildTakesIt) {
    KNOTPTR root = add_inner_knot(add_knot(-10, 0, 8, 8, 0), nullptr);
    int32_t A = enter_body(SHIP, add_tree_sprite(root), 0, 0, 0, 3.0);
    KNOTTYP K = knot_in_world(A, *root);
    KNOTTYP toward;
    toward.X = -100;
    GET_CHILD(A, K, toward, false);
    EXPECT_EQ(K.X, 20);
    EXPECT_EQ(K.B, 16);
    EXPECT_DOUBLE_EQ(K.EDGEDIST, std::sqrt(128.0));
}

TEST_F(ShapeTest, TheGreedyDescentCanMissWhatTheSearchFinds) {
    // B (at the origin, heading 0: world = -knot) has a wide pair of leaves centred over A's
    // nose, which the greedy step follows, though neither leaf touches A, and one small leaf
    // that does touch A's nose.
    KNOTPTR pair = add_inner_knot(add_knot(-16, -60, 16, 16), add_knot(-16, 60, 16, 16));
    KNOTPTR root = add_inner_knot(pair, add_knot(-40, -14, 16, 16));
    int32_t A = enter_body(SHIP, hull, 0, 0);
    int32_t B = enter_body(SHIP, add_tree_sprite(root), 0, 0);
    EXPECT_FALSE(colliding(A, B, true).touch);
    TOUCHTYP t = colliding_big(A, B, true);
    ASSERT_TRUE(t.touch);
    EXPECT_EQ(t.XB, 40);
    EXPECT_EQ(t.YB, 14);
    EXPECT_EQ(t.XA, 24);
    EXPECT_EQ(t.YA, 8);
}

TEST_F(ShapeTest, ATreeDeeperThanTheStacksIsSearchedWithOneWarning) {
    // A chain of inner knots, each with a far leaf as CHILD2, more than the stacks hold, ending
    // in a small leaf at the centre.
    constexpr int32_t DEPTH = KNOTSTACKMAXN + 5;
    KNOTPTR bottom = add_knot(0, 0, 8, 8, BTOP);
    KNOTPTR top = bottom;
    for (int32_t i = 0; i < DEPTH; i++) {
        KNOTPTR k = add_knot(0, 0, 40, 40, BTOP);
        k->CHILD1 = top;
        k->CHILD2 = add_knot(500, 0, 8, 8, BTOP);
        top = k;
    }
    int32_t deep = enter_body(SHIP, add_tree_sprite(top), 0, 0);
    int32_t hit = bolt(0, 0);
    int32_t miss = bolt(0, 25);  // inside every inner circle, near no leaf
    int32_t before = WARNINGCOUNTER();
    EXPECT_TRUE(colliding_big(hit, deep, true).touch);
    EXPECT_EQ(WARNINGCOUNTER(), before + 1);
    EXPECT_TRUE(colliding_big(deep, hit, true).touch);
    EXPECT_FALSE(colliding_big(miss, deep, true).touch);
    EXPECT_FALSE(colliding_big(deep, miss, true).touch);
    EXPECT_TRUE(colliding(deep, hit, true).touch);
    EXPECT_EQ(WARNINGCOUNTER(), before + 1);
}

TEST_F(ShapeTest, BigCollidingFindsTheNewestOverlapOfTheKind) {
    int32_t me = enter_body(SHIP, hull, 0, 0);
    EXPECT_EQ(BIG_COLLIDING(me, SHIP), NONE) << "itself does not count";

    int32_t older = enter_body(ASTEROID, hull, 0, 20);
    int32_t far = enter_body(ASTEROID, hull, 500, 0);
    int32_t dying = enter_body(ASTEROID, hull, 0, -20);
    IOBJS[dying].STATE |= KILL;
    int32_t link = enter_body(ASTEROID, hull, 10, 0);
    IOBJS[link].pas.CHAINED = true;
    int32_t spawned = enter_body(ASTEROID, hull, -10, 0);
    IOBJS[spawned].CREATEDBY = me;
    int32_t ship = enter_body(SHIP, hull, 0, 10);
    IOBJS[ship].CREATEDBY = me;  // only passives made by others are left out
    (void)far;

    EXPECT_EQ(BIG_COLLIDING(me, ASTEROID), older);
    EXPECT_EQ(BIG_COLLIDING(me, SHIP), ship);
    int32_t newer = enter_body(ASTEROID, hull, 20, 0);
    EXPECT_EQ(BIG_COLLIDING(me, ASTEROID), newer);
    IOBJS[newer].STATE |= KILL;
    IOBJS[older].X = 300;
    EXPECT_EQ(BIG_COLLIDING(me, ASTEROID), NONE);
}

}  // namespace
