// TOUCHTYP response: the normal from border bits, the push that takes bodies apart, the impulse
// between them and the kick of a projectile.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "framework/surveyor.h"
#include "world/motion/shapes.h"
#include "world/testworld.h"

namespace {

// The nine-digit value is part of the check. The exact square root of one half differs from it by
// about 1.9e-10, while the normal is compared to 1e-12, so COLLISION_NORMAL has to yield this
// rounded length or the diagonal cases fail.
constexpr double DIAG = 0.707106781;

using ContactTest = TestWorld;

struct Velocity {
    double x, y;
};

// The heavier body's bits, turned by that body's own heading, give the normal, and a tie goes to
// B. Bits tell the way out of their own body, so B's direction is negated to keep the normal
// pointing from A to B: B's nose at heading 90 looks along -Y, which gives (0, 1).
TEST_F(ContactTest, NormalFromTheHeavierBodysBorderBits) {
    struct Case {
        const char* name;
        double massa, massb;
        uint8_t bitsa, bitsb;
        double anglea, angleb;
        double nx, ny;
    };
    const std::vector<Case> cases = {
        {"A heavier, its nose", 2, 1, BTOP, BBOTTOM, 0, 0, 1, 0},
        {"A heavier, its tail", 2, 1, BBOTTOM, BTOP, 0, 0, -1, 0},
        {"A heavier, its left side", 2, 1, BLEFT, 0, 0, 0, 0, -1},
        {"A heavier, its right side", 2, 1, BRIGHT, 0, 0, 0, 0, 1},
        {"tail and left: a unit diagonal", 2, 1, BBOTTOM | BLEFT, 0, 0, 0, -DIAG, -DIAG},
        {"tail and nose cancel", 2, 1, BBOTTOM | BTOP, BLEFT, 0, 0, 0, 0},
        {"tail, nose and left leave the side at full length", 2, 1, BBOTTOM | BTOP | BLEFT, 0, 0, 0, 0, -1},
        {"all four sides", 2, 1, 15, BLEFT, 0, 0, 0, 0},
        {"no border", 2, 1, 0, BLEFT, 0, 0, 0, 0},
        {"A heavier, nose at heading 90", 2, 1, BTOP, 0, 90, 0, 0, -1},
        {"A heavier, tail and left at heading 90", 2, 1, BBOTTOM | BLEFT, 0, 90, 0, -DIAG, DIAG},
        {"A heavier turns by its own heading", 2, 1, BTOP, 0, 180, 0, -1, 0},
        {"equal masses: B's bits, from A toward B", 1, 1, BTOP, BBOTTOM, 0, 0, 1, 0},
        {"B heavier, its nose at heading 90", 1, 3, BLEFT, BTOP, 0, 90, 0, 1},
    };
    for (const Case& c : cases) {
        int32_t A = enter_body(SHIP, -1, 0, 0);
        int32_t B = enter_body(SHIP, -1, 0, 0);
        IOBJS[A].OM = c.massa;
        IOBJS[B].OM = c.massb;
        // Both outputs start at 99, so a case whose sides cancel passes only if the call really
        // writes zeros.
        double NX = 99, NY = 99;
        COLLISION_NORMAL(A, B, c.anglea, c.angleb, c.bitsa, c.bitsb, NX, NY);
        EXPECT_NEAR(NX, c.nx, 1e-12) << c.name;
        EXPECT_NEAR(NY, c.ny, 1e-12) << c.name;
    }
}

// The depth is shared in proportion to the inverse masses. With masses 1 and 3 and depth 4, A
// takes 4 x 3/4 = 3 against the normal and B takes 1 along it. A fixed body hands its share to the
// other one.
TEST_F(ContactTest, PushApartByInverseMasses) {
    struct Case {
        const char* name;
        double massa, massb;
        bool fixa, fixb;
        double nx, ny, diff;
        double ax, ay, bx, by;  // how far each moves
    };
    const std::vector<Case> cases = {
        {"masses 1 and 3, depth 4", 1, 3, false, false, 1, 0, 4, -3, 0, 1, 0},
        {"equal masses, slanted normal", 2, 2, false, false, 0.6, 0.8, 5, -1.5, -2, 1.5, 2},
        {"A fixed: B takes the whole push", 1, 3, true, false, 0, 1, 4, 0, 0, 0, 4},
        {"B fixed: A takes the whole push", 1, 3, false, true, 0, 1, 4, 0, -4, 0, 0},
        {"both fixed: nothing moves", 1, 3, true, true, 1, 0, 4, 0, 0, 0, 0},
        {"A of mass 0 counts as 0.001", 0, 1, false, false, 1, 0, 4, -4 * 1000.0 / 1001, 0, 4.0 / 1001, 0},
        {"both of mass 0 share the push", 0, 0, false, false, 1, 0, 4, -2, 0, 2, 0},
    };
    for (const Case& c : cases) {
        int32_t A = enter_body(SHIP, -1, 100, 200);
        int32_t B = enter_body(SHIP, -1, 110, 200);
        IOBJS[A].OM = c.massa;
        IOBJS[B].OM = c.massb;
        INTERSECT_RESPONSE(A, B, A, B, c.nx, c.ny, c.diff, c.fixa, c.fixb);
        EXPECT_NEAR(IOBJS[A].X - 100, c.ax, 1e-12) << c.name;
        EXPECT_NEAR(IOBJS[A].Y - 200, c.ay, 1e-12) << c.name;
        EXPECT_NEAR(IOBJS[B].X - 110, c.bx, 1e-12) << c.name;
        EXPECT_NEAR(IOBJS[B].Y - 200, c.by, 1e-12) << c.name;
    }
}

TEST_F(ContactTest, PushApartMovesTheBodyNotTheGridObject) {
    // A structure member touches a ship: the structure (the body) moves, the member does not.
    int32_t strc = enter_body(STRUCT, -1, 0, 0);
    int32_t member = enter_body(SHIP, -1, 5, 0);
    int32_t ship = enter_body(SHIP, -1, 20, 0);
    // The first pair are the objects that touched, the second pair the bodies to be moved. The
    // depth of 2 splits into 1 and 1 because strc and ship have equal masses.
    INTERSECT_RESPONSE(member, ship, strc, ship, 1, 0, 2, false, false);
    EXPECT_DOUBLE_EQ(IOBJS[strc].X, -1);
    EXPECT_DOUBLE_EQ(IOBJS[member].X, 5);
    EXPECT_DOUBLE_EQ(IOBJS[ship].X, 21);
}

// The impulse takes away the approach without any bounce: after the head-on hit both bodies go on
// at 1, the shared speed 4 x 1 / (1 + 3).
TEST_F(ContactTest, ImpulseHandNumbers) {
    // Head on: A (mass 1, 4 per 200 ms) runs into B (mass 3, at rest) through their centres.
    int32_t A = enter_body(SHIP, -1, 0, 0);
    int32_t B = enter_body(SHIP, -1, 10, 0);
    IOBJS[A].RX = 4;
    IOBJS[B].OM = 3;
    double strength = COLLISION_RESPONSE(A, B, 5, 0, 5, 0, 1, 0, false, false, false, false, false);
    // FX = (-4 - 0) / (1/1 + 1/3) = -3: A keeps 4 - 3, B gets 3 / 3.
    EXPECT_DOUBLE_EQ(strength, 0.03);
    EXPECT_DOUBLE_EQ(IOBJS[A].RX, 1);
    EXPECT_DOUBLE_EQ(IOBJS[B].RX, 1);
    EXPECT_NEAR(IOBJS[A].RY, 0, 1e-15);
    EXPECT_NEAR(IOBJS[B].RY, 0, 1e-15);
    EXPECT_NEAR(IOBJS[A].VANGLE, 0, 1e-15);
    EXPECT_NEAR(IOBJS[B].VANGLE, 0, 1e-15);
    EXPECT_EQ(IOBJS[A].LASTCOLLISIONXA, 5);
    EXPECT_EQ(IOBJS[A].LASTCOLLISIONX, 5);
    EXPECT_EQ(IOBJS[A].LASTCOLLISIONY, 0);
    EXPECT_EQ(IOBJS[A].LASTCOLLISIONANG, 0);
    EXPECT_DOUBLE_EQ(IOBJS[A].LASTCOLLISIONFX, -3);
    EXPECT_EQ(IOBJS[B].LASTCOLLISIONFX, 0) << "only the first body remembers the contact";

    // Off centre: B (mass 1, inertia 10) sits 3 to the side of the contact line, so it spins.
    // LOTA = 0, LOTB = -3; FX = -4 / (1 + 1 + 9/10) = -1.37931...
    TearDown();
    SetUp();
    A = enter_body(SHIP, -1, 0, 0);
    B = enter_body(SHIP, -1, 10, 3);
    IOBJS[A].RX = 4;
    IOBJS[A].OJ = 10;
    IOBJS[B].OJ = 10;
    strength = COLLISION_RESPONSE(A, B, 5, 0, 5, 0, 1, 0, false, false, false, false, false);
    // Strength is a hundredth of the size of FX: 3 gave 0.03 above, and 1.37931 gives 0.0137931
    // here.
    EXPECT_DOUBLE_EQ(strength, 0.013793103448275864);
    EXPECT_DOUBLE_EQ(IOBJS[A].RX, 2.6206896551724137);
    EXPECT_DOUBLE_EQ(IOBJS[B].RX, 1.3793103448275863);
    EXPECT_NEAR(IOBJS[A].VANGLE, 0, 1e-15);
    // -0.15 x FX x LOTB / JB radians, in degrees.
    EXPECT_DOUBLE_EQ(IOBJS[B].VANGLE, -3.5562897628809718);
}

// The impulse acts along the normal alone, so the total momentum must stay in both axes, and so
// must each body's speed across the normal. The second case starts with (2 x 6 - 5 x 3, -2 x 2 + 5
// x 1) = (-3, 1) and has to end with it.
TEST_F(ContactTest, ImpulseKeepsMomentumAndTheSlidingMotion) {
    struct Case {
        double ma, mb, ja, jb;
        double ax, ay, bx, by;
        Velocity va, vb;
        double wa, wb;
        double normal;  // heading of the normal
        double cx, cy;  // contact point
    };
    const std::vector<Case> cases = {
        {1, 3, 1, 1, 0, 0, 10, 0, {4, 0}, {0, 0}, 0, 0, 0, 5, 0},
        {2, 5, 40, 90, 3, -7, 30, 12, {6, -2}, {-3, 1}, 4, -2, 35, 15, 2},
        {0.5, 0.5, 3, 3, -20, 5, 0, 0, {1, 1}, {-2, 0.5}, 0, 10, 200, -8, 3},
        {10, 1, 500, 7, 0, 0, 0, 20, {0, -3}, {0, 4}, -1, 1, 270, 1, 11},
    };
    for (size_t k = 0; k < cases.size(); k++) {
        const Case& c = cases[k];
        TearDown();
        SetUp();
        int32_t A = enter_body(SHIP, -1, c.ax, c.ay);
        int32_t B = enter_body(ASTEROID, -1, c.bx, c.by);
        IOBJTYP& a = IOBJS[A];
        IOBJTYP& b = IOBJS[B];
        a.OM = c.ma, b.OM = c.mb, a.OJ = c.ja, b.OJ = c.jb;
        a.RX = c.va.x, a.RY = c.va.y, b.RX = c.vb.x, b.RY = c.vb.y;
        a.VANGLE = c.wa, b.VANGLE = c.wb;
        double NX, NY;
        // An offset of -1 along the heading gives a unit vector pointing ahead: heading 0 gives
        // (1, 0) and 270 gives (0, 1).
        RELTOABS(c.normal, 0, 0, -1, 0, NX, NY);
        double px = c.ma * a.RX + c.mb * b.RX, py = c.ma * a.RY + c.mb * b.RY;
        // (-NY, NX) is the normal turned by a quarter, so these are the speeds along the contact
        // surface, which a push without friction leaves alone. They have to be taken before the
        // response overwrites the velocities.
        double ta = -NY * a.RX + NX * a.RY, tb = -NY * b.RX + NX * b.RY;
        double strength = COLLISION_RESPONSE(A, B, c.cx, c.cy, c.cx, c.cy, NX, NY, false, false, false, false, false);
        EXPECT_TRUE(std::isfinite(strength)) << k;
        EXPECT_NEAR(c.ma * a.RX + c.mb * b.RX, px, 1e-9) << k;
        EXPECT_NEAR(c.ma * a.RY + c.mb * b.RY, py, 1e-9) << k;
        EXPECT_NEAR(-NY * a.RX + NX * a.RY, ta, 1e-9) << k << ": A's sliding motion";
        EXPECT_NEAR(-NY * b.RX + NX * b.RY, tb, 1e-9) << k << ": B's sliding motion";
    }
}

TEST_F(ContactTest, FixedAndSpinlessBodiesKeepWhatTheyMay) {
    int32_t strc = enter_body(STRUCT, -1, 0, 0);
    int32_t ship = enter_body(SHIP, -1, 10, 3);
    IOBJS[strc].RX = 1;
    IOBJS[strc].VANGLE = 2;
    IOBJS[ship].RX = -5;
    IOBJS[ship].VANGLE = 7;
    // The second switch holds strc fixed and the fifth keeps the ship's turn rate. The ship's
    // centre lies 3 beside the contact line, so without the fifth switch the push would change its
    // VANGLE.
    COLLISION_RESPONSE(strc, ship, 5, 0, 5, 0, 1, 0, false, true, false, false, true);
    EXPECT_EQ(IOBJS[strc].RX, 1);
    EXPECT_EQ(IOBJS[strc].VANGLE, 2);
    EXPECT_GT(IOBJS[ship].RX, -5) << "the ship is turned back";
    EXPECT_EQ(IOBJS[ship].VANGLE, 7);
}

TEST_F(ContactTest, SimulateOnlyMeasures) {
    int32_t A = enter_body(SHIP, -1, 0, 0);
    int32_t B = enter_body(SHIP, -1, 10, 2);
    IOBJS[A].RX = 4;
    IOBJS[A].VANGLE = 3;
    IOBJS[B].OM = 3;
    IOBJS[B].RY = -1;
    // Comparing raw copies catches a change to any field, the contact record included. Padding
    // cannot upset the result, because each body is compared with a copy of the same storage.
    std::vector<unsigned char> before(2 * sizeof(IOBJTYP));
    std::memcpy(before.data(), &IOBJS[A], sizeof(IOBJTYP));
    std::memcpy(before.data() + sizeof(IOBJTYP), &IOBJS[B], sizeof(IOBJTYP));
    double measured = COLLISION_RESPONSE(A, B, 4, 0, 6, 0, 1, 0, true, false, false, false, false);
    EXPECT_EQ(std::memcmp(before.data(), &IOBJS[A], sizeof(IOBJTYP)), 0);
    EXPECT_EQ(std::memcmp(before.data() + sizeof(IOBJTYP), &IOBJS[B], sizeof(IOBJTYP)), 0);
    // The contact points lie along the normal, so the real impulse is the one measured.
    EXPECT_DOUBLE_EQ(COLLISION_RESPONSE(A, B, 4, 0, 6, 0, 1, 0, false, false, false, false, false), measured);
    // Shows that the second call did act; two calls that both changed nothing could also return
    // equal strengths.
    EXPECT_NE(IOBJS[A].RX, 4);
}

TEST_F(ContactTest, WeightlessBodiesStayFinite) {
    int32_t A = enter_body(SHIP, -1, 0, 0);
    int32_t B = enter_body(ASTEROID, -1, 10, 3);
    int32_t P = enter_body(MISSLE, -1, 0, 0);
    for (int32_t i : {A, B}) {
        // Mass and inertia are divisors in the impulse, the spin and the projectile's kick, so
        // zeros used as they stand would give infinities or NaN. B's centre sits 3 off the contact
        // line, which brings its inertia into the sum as well.
        IOBJS[i].OM = 0;
        IOBJS[i].OJ = 0;
        IOBJS[i].RX = 2;
        IOBJS[i].VANGLE = 1;
    }
    IOBJS[A].RX = 6;
    double strength = COLLISION_RESPONSE(A, B, 5, 0, 5, 0, 1, 0, false, false, false, false, false);
    BOLT_RESPONSE(B, P, 5, 1, 2, false);
    EXPECT_TRUE(std::isfinite(strength));
    for (int32_t i : {A, B}) {
        EXPECT_TRUE(std::isfinite(IOBJS[i].RX)) << i;
        EXPECT_TRUE(std::isfinite(IOBJS[i].RY)) << i;
        EXPECT_TRUE(std::isfinite(IOBJS[i].VANGLE)) << i;
    }
}

TEST_F(ContactTest, BoltKicksAlongItsFlightAndSpinsAboutTheHit) {
    int32_t O = enter_body(SHIP, -1, 0, 0);
    int32_t P = enter_body(MISSLE, -1, 2, 10, 90);  // flying along -Y
    IOBJS[O].OM = 2;
    IOBJS[O].OJ = 4;
    // E = 10 x 1: pushed by E / OM = 5; the hit is 2 beside the centre: 0.15 x 10 x 2 / 4 rad.
    BOLT_RESPONSE(O, P, 2, 0, 1, false);
    // The cosine of 90 degrees does not come out as exactly zero in floating point, hence the
    // small tolerance on X.
    EXPECT_NEAR(IOBJS[O].RX, 0, 1e-15);
    EXPECT_DOUBLE_EQ(IOBJS[O].RY, -5);
    EXPECT_DOUBLE_EQ(IOBJS[O].VANGLE, 42.97183463481174);

    // Without spin the turn rate stays; the push adds to the motion it had.
    IOBJS[P].ANGLE = 0;
    IOBJS[O].RX = 3;
    IOBJS[O].RY = 0;
    IOBJS[O].VANGLE = 7;
    // E is now 10 x 0.5 = 5, and 5 / 2 = 2.5 comes on top of the 3 it had. The hit lies 5 beside
    // the centre, across the flight, so it is the last switch that keeps VANGLE at 7.
    BOLT_RESPONSE(O, P, 0, 5, 0.5, true);
    EXPECT_DOUBLE_EQ(IOBJS[O].RX, 5.5);
    EXPECT_NEAR(IOBJS[O].RY, 0, 1e-15);
    EXPECT_EQ(IOBJS[O].VANGLE, 7);
}

TEST_F(ContactTest, TouchingHullsArePushedOutOfContact) {
    // Two hulls 64 x 32 side by side, 4 deep in each other; B, the heavier, drifts into A.
    int32_t hull = add_tree_sprite(add_rect_tree(64, 32, 16));
    int32_t A = enter_body(SHIP, hull, 0, 0);
    // The hulls are 32 wide and their centres 28 apart, which leaves the overlap of 4. B's right
    // side faces A, and its RY of 5 carries it further in.
    int32_t B = enter_body(SHIP, hull, 0, -28);
    IOBJS[B].OM = 2;
    IOBJS[B].RY = 5;
    double px = IOBJS[A].OM * IOBJS[A].RX + IOBJS[B].OM * IOBJS[B].RX;
    double py = IOBJS[A].OM * IOBJS[A].RY + IOBJS[B].OM * IOBJS[B].RY;
    TOUCHTYP t = colliding_big(A, B, false);
    ASSERT_TRUE(t.touch);
    int32_t rounds = 0;
    // The limit of five rounds lets the test fail instead of looping without end if the push does
    // not part the hulls.
    while (t.touch && rounds < 5) {
        double NX, NY;
        COLLISION_NORMAL(A, B, IOBJS[A].ANGLE, IOBJS[B].ANGLE, t.BORDERA, t.BORDERB, NX, NY);
        // B's contact knot is its nose-right corner leaf: the diagonal out of it, from A to B.
        EXPECT_EQ(t.BORDERB, BTOP | BRIGHT);
        EXPECT_NEAR(NX, -DIAG, 1e-12);
        EXPECT_NEAR(NY, -DIAG, 1e-12);
        INTERSECT_RESPONSE(A, B, A, B, NX, NY, t.DIFF, false, false);
        COLLISION_RESPONSE(A, B, t.XA, t.YA, t.XB, t.YB, NX, NY, false, false, false, false, false);
        // The bodies have moved, so the contact must be measured afresh; the old result would go
        // on reporting a touch and a depth that no longer apply.
        t = colliding_big(A, B, false);
        rounds++;
    }
    EXPECT_FALSE(t.touch);
    EXPECT_EQ(rounds, 1);
    EXPECT_GT(IOBJS[A].Y, 0) << "A is pushed away from B";
    EXPECT_LT(IOBJS[B].Y, -28);
    EXPECT_GT(IOBJS[A].RY, 0) << "A is set moving away";
    EXPECT_LT(IOBJS[B].RY, 5) << "B is slowed";
    EXPECT_NEAR(IOBJS[A].OM * IOBJS[A].RX + IOBJS[B].OM * IOBJS[B].RX, px, 1e-12);
    EXPECT_NEAR(IOBJS[A].OM * IOBJS[A].RY + IOBJS[B].OM * IOBJS[B].RY, py, 1e-12);
}

}  // namespace
