// Motion over a few frames: drives, drift, turning, carried objects, guns, beams, pipes and
// guides, checked against positions worked out by hand.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/kortypes.h"
#include "model/tuning.h"
#include "support/krtest.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

// A gun hung on a ship joins its gun list, as the gun factory enters it.
void join_gun_list(int32_t G, int32_t SHIPOBJ) {
    // Only ships keep a gun list here, so a gun on another carrier stays unlisted.
    if (IOBJS[SHIPOBJ].TYP != SHIP) return;
    // The new gun goes in at the head: its link takes the old head first, and only then is HEADGUN
    // overwritten. In the other order the gun would point at itself and the older guns would drop
    // out of the list.
    IOBJS[G].gun.PREDGUN = IOBJS[SHIPOBJ].ship.HEADGUN;
    IOBJS[SHIPOBJ].ship.HEADGUN = G;
}

// A new invisible object of kind TYP at (X, Y) with heading ANG, or, with a carrier ATC, at
// that pose relative to it; a free one is filed in the grid.
int32_t add_object(uint8_t TYP, double X, double Y, double ANG, int32_t ATC = NONE) {
    const int32_t N =
        enter_object(TYP, X, Y, ANG, {.ATC = ATC, .PARENT = ATC, .STATE = INVISIBEL, .SOLID = ATC == NONE});
    if (TYP == GUN && ATC != NONE) join_gun_list(N, ATC);
    return N;
}

void set_clock(int32_t MS) {
    WATCH[1].CLOCK = MS;
    set_frame_clocks();
}

// FRAMES motion passes of MS ms each; the world must stay sound after every one.
void run_frames(int32_t FRAMES, int32_t MS) {
    set_clock(MS);
    for (int32_t f = 0; f < FRAMES; f++) {
        MOVE_IOBJS();
        // The first unsound frame ends this helper, so the remaining frames are not run on a
        // broken world.
        ASSERT_EQ(VALIDATE_WORLD(), "") << "after frame " << f + 1;
    }
}

// The shared test world with the placeholder in slot 0; objects start exactly at their poses.
struct Motion : TestWorld {
    void SetUp() override {
        TestWorld::SetUp();
        // TUNING is global and the turn ramp test changes it, so it is put back to its defaults
        // for each test and each case that calls SetUp. A test that needs its own value must set
        // it after SetUp.
        TUNING = TUNINGTYP{};
    }
    void TearDown() override {
        set_clock(0);
        TestWorld::TearDown();
    }
};

// TARGTYP decides whether the ship drives at all: in the cases below a fighter obeys SPEED, while
// a station and a mineral ignore it. GUIDINGOBJ is cleared so that no guide adds its own step.
int32_t add_ship(double X, double Y, double ANG, uint8_t TARGTYP = TARGSFIGHTER) {
    int32_t S = add_object(SHIP, X, Y, ANG);
    IOBJS[S].TARGTYP = TARGTYP;
    IOBJS[S].ship.GUIDINGOBJ = NONE;
    return S;
}

constexpr double EPS = 1e-9;

// Velocities count per 200 ms and turn rates per 30 ms. A SPEED of 8 gives a drive of 8 x 0.25 =
// 2, so over three 200 ms frames the velocity runs 2, 4, 6 and the position 2, 6, 12. An object
// that does not drive keeps its velocity and simply drifts.
TEST_F(Motion, FreeObjectsDriveDriftAndTurnAsWorkedOutByHand) {
    struct Case {
        const char* what;
        // A builder and not a finished object, since each case has to be made in the world that
        // its own SetUp prepares.
        std::function<int32_t()> make;
        int32_t frames, ms;
        double x, y, angle, rx, ry;
    };
    // Drive per 200 ms: SPEED x cos / -sin of the heading x MOVEFAC x 0.25, added to the
    // velocity before the move; so a drive d moves d, 2d, 3d in the first three frames.
    const std::vector<Case> cases = {
        {"fighter ahead",
         [] {
             int32_t s = add_ship(0, 0, 0);
             IOBJS[s].SPEED = 8;
             return s;
         },
         3, 200, 12, 0, 0, 6, 0},
        {"fighter heading 90 drives along -y",
         [] {
             int32_t s = add_ship(0, 0, 90);
             IOBJS[s].SPEED = 8;
             return s;
         },
         3, 200, 0, -12, 90, 0, -6},
        {"side drive at heading 0 pushes along -y",
         [] {
             int32_t s = add_ship(0, 0, 0);
             IOBJS[s].ship.SIDESPEED = 4;
             return s;
         },
         3, 200, 0, -6, 0, 0, -3},
        {"half MOVEFAC halves the drive",
         [] {
             int32_t s = add_ship(0, 0, 0);
             IOBJS[s].SPEED = 8;
             IOBJS[s].ship.MOVEFAC = 0.5;
             return s;
         },
         3, 200, 6, 0, 0, 3, 0},
        {"half a frame",
         [] {
             int32_t s = add_ship(10, 10, 0);
             // At 100 ms both the gain and the step are halved: the velocity becomes 1 and then 2,
             // and the steps are 0.5 and 1.
             IOBJS[s].SPEED = 8;
             return s;
         },
         2, 100, 10 + 0.5 + 1.0, 10, 0, 2, 0},
        {"MOVEFAC scales the turn",
         [] {
             int32_t s = add_ship(0, 0, 10);
             // Rate and demand are equal, so the ramp has nothing to change and only MOVEFAC acts:
             // 3 x 0.5 in each of two frames turns 10 into 13.
             IOBJS[s].VANGLE = IOBJS[s].VANGLESET = 3;
             IOBJS[s].ship.MOVEFAC = 0.5;
             return s;
         },
         2, 30, 0, 0, 13, 0, 0},
        {"station: no drive, keeps its turn rate and drifts",
         [] {
             int32_t s = add_ship(0, 0, 0, TARGSTATION);
             IOBJS[s].SPEED = 8;
             IOBJS[s].RX = 1;
             IOBJS[s].VANGLE = 1.5;
             IOBJS[s].VANGLEMAX = 5;
             return s;
         },
         2, 30, 0.3, 0, 3, 1, 0},
        {"mineral: no drive",
         [] {
             int32_t s = add_ship(0, 0, 0, TARGLARGEMINERAL);
             IOBJS[s].SPEED = 8;
             return s;
         },
         3, 200, 0, 0, 0, 0, 0},
        {"stunned fighter: no drive, drifts",
         [] {
             int32_t s = add_ship(0, 0, 0);
             IOBJS[s].SPEED = 8;
             IOBJS[s].RY = 2;
             IOBJS[s].ship.ELECTRICVAL = 3;
             return s;
         },
         3, 200, 0, 6, 0, 0, 2},
        // A projectile has no ship part and so no MOVEFAC: its drive is the full thrust.
        {"started projectile with ACCEL drives at full thrust",
         [] {
             int32_t m = add_object(MISSLE, 0, 0, 180);
             IOBJS[m].SPEED = 8;
             IOBJS[m].ACCEL = 1;
             IOBJS[m].mis.MISBEAMTYP = NONE;
             return m;
         },
         3, 200, -12, 0, 180, -6, 0},
        {"projectile not yet started coasts",
         [] {
             int32_t m = add_object(MISSLE, 0, 0, 0);
             IOBJS[m].SPEED = 8;
             IOBJS[m].ACCEL = 1;
             IOBJS[m].RX = 3;
             IOBJS[m].mis.STARTCOUNT = 500;
             return m;
         },
         3, 200, 9, 0, 0, 3, 0},
        {"projectile without ACCEL or control coasts",
         [] {
             int32_t m = add_object(MISSLE, 0, 0, 0);
             IOBJS[m].SPEED = 8;
             IOBJS[m].RX = 3;
             return m;
         },
         3, 200, 9, 0, 0, 3, 0},
        {"explosion drifts and turns",
         [] {
             int32_t e = add_object(TEXPLOSION, 0, 0, 350);
             IOBJS[e].RX = 2;
             IOBJS[e].RY = -1;
             IOBJS[e].VANGLE = 1;
             return e;
         },
         3, 30, 0.9, -0.45, 353, 2, -1},
        {"passive drifts",
         [] {
             int32_t a = add_object(ASTEROID, 5, 5, 0);
             IOBJS[a].RX = -4;
             return a;
         },
         2, 200, -3, 5, 0, -4, 0},
        {"chained passive is left to the spring pass",
         [] {
             int32_t a = add_object(ASTEROID, 5, 5, 0);
             IOBJS[a].RX = -4;
             // The velocity of -4 is kept although the position does not follow it, so the spring
             // pass still finds it.
             IOBJS[a].pas.CHAINED = true;
             return a;
         },
         2, 200, 5, 5, 0, -4, 0},
        {"free gun never turns by itself",
         [] {
             int32_t g = add_object(GUN, 0, 0, 20);
             IOBJS[g].VANGLE = 5;
             return g;
         },
         2, 30, 0, 0, 20, 0, 0},
        {"a frame without time moves nothing",
         [] {
             int32_t s = add_ship(7, 7, 45);
             IOBJS[s].SPEED = 8;
             IOBJS[s].RX = 1;
             IOBJS[s].VANGLE = 2;
             return s;
         },
         3, 0, 7, 7, 45, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        int32_t o = c.make();
        run_frames(c.frames, c.ms);
        EXPECT_NEAR(IOBJS[o].X, c.x, EPS);
        EXPECT_NEAR(IOBJS[o].Y, c.y, EPS);
        EXPECT_NEAR(IOBJS[o].ANGLE, c.angle, EPS);
        EXPECT_NEAR(IOBJS[o].RX, c.rx, EPS);
        EXPECT_NEAR(IOBJS[o].RY, c.ry, EPS);
        // REALSPEED is the length of the velocity, and it is compared only for objects that the
        // pass has marked as moved.
        if (IOBJS[o].MOVED) {
            EXPECT_NEAR(IOBJS[o].REALSPEED, std::sqrt(c.rx * c.rx + c.ry * c.ry), EPS);
        }
    }
}

TEST_F(Motion, ProjectileKeepsThePositionBeforeEachMoveForTheHitSweep) {
    int32_t m = add_object(MISSLE, 100, 0, 0);
    IOBJS[m].RX = 5;
    IOBJS[m].mis.STARTCOUNT = 300;
    run_frames(2, 200);
    EXPECT_DOUBLE_EQ(IOBJS[m].X, 110);
    // The steps go from 100 to 105 to 110. LASTX and KEEPX hold the start of the latest step, not
    // the position at the beginning of the test.
    EXPECT_DOUBLE_EQ(IOBJS[m].mis.LASTX, 105);
    EXPECT_DOUBLE_EQ(IOBJS[m].KEEPX, 105);
}

// The push uses the driver's heading and MOVEFAC, not the structure's own heading of 0. It is 8 x
// 0.5 x 0.25 = 1 along -y, so the two frames move the structure by 1 and then 2.
TEST_F(Motion, StructureDrivesWithItsDrivingShip) {
    int32_t d = add_ship(0, 0, 90);
    IOBJS[d].SPEED = 8;
    IOBJS[d].ship.MOVEFAC = 0.5;
    int32_t s = add_object(STRUCT, 50, 50, 0);
    IOBJS[s].strc.DRIVEOBJ = d;
    run_frames(2, 200);
    EXPECT_NEAR(IOBJS[s].X, 50, EPS);
    EXPECT_NEAR(IOBJS[s].Y, 50 - 1 - 2, EPS);
    // Without a driving ship it only drifts.
    IOBJS[s].strc.DRIVEOBJ = NONE;
    IOBJS[s].RY = 0;
    IOBJS[s].RX = 1;
    run_frames(1, 200);
    EXPECT_NEAR(IOBJS[s].X, 51, EPS);
    EXPECT_NEAR(IOBJS[s].Y, 47, EPS);
}

TEST_F(Motion, TurnRateRampsTowardItsDemandExceptOnImmobileShips) {
    TUNING.TURNACCEL = 0.005;  // step per frame: CLOCK x VANGLEMAX x TURNACCEL = 30 x 4 x 0.005 = 0.6
    struct Case {
        const char* what;
        uint8_t typ, targtyp;
        double vangle, vangleset;
        std::vector<double> vangles;  // after each frame
    };
    // The last step is cut short at the demand: 0.6, 1.2, then 1.5 and not 1.8. Downward it works
    // the same way through zero: 0.4, -0.2, then -0.5 and not -0.8.
    const std::vector<Case> cases = {
        {"fighter speeds up its turn", SHIP, TARGSFIGHTER, 0, 1.5, {0.6, 1.2, 1.5, 1.5}},
        {"fighter slows down its turn", SHIP, TARGSFIGHTER, 1, -0.5, {0.4, -0.2, -0.5}},
        {"projectile", MISSLE, TARGNONE, 0, 1, {0.6, 1}},
        {"passive", ASTEROID, TARGNONE, 0, -1, {-0.6, -1}},
        {"station keeps its rate", SHIP, TARGSTATION, 0.25, 2, {0.25, 0.25}},
        {"effect is not ramped", EFFECT, TARGNONE, 0, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Set again because the SetUp of this case has just put TUNING back to its defaults.
        TUNING.TURNACCEL = 0.005;
        int32_t o = add_object(c.typ, 0, 0, 0);
        IOBJS[o].TARGTYP = c.targtyp;
        IOBJS[o].VANGLE = c.vangle;
        IOBJS[o].VANGLESET = c.vangleset;
        IOBJS[o].VANGLEMAX = 4;
        double angle = 0;
        for (double v : c.vangles) {
            run_frames(1, 30);
            // The heading adds the rate as it is after the frame, so the ramp has to come before
            // the turn. Normalising matters for falling angles: the passive's first step of -0.6
            // reads 359.4.
            angle = angle_norm(angle + v);
            EXPECT_NEAR(IOBJS[o].VANGLE, v, EPS);
            EXPECT_NEAR(IOBJS[o].ANGLE, angle, EPS);
        }
    }
}

TEST_F(Motion, HeadingsWrapAroundAFullTurn) {
    struct Case {
        double from, vangle, to;
    };
    // A full turn must land on 0 and not on 360, from either side: 180 + 180 and 10 - 370 both end
    // there.
    for (const Case& c : std::vector<Case>{{359.7, 0.5, 0.2}, {0.2, -0.5, 359.7}, {180, 180, 0}, {10, -370, 0}}) {
        SetUp();
        int32_t s = add_ship(0, 0, c.from);
        IOBJS[s].VANGLE = IOBJS[s].VANGLESET = c.vangle;
        run_frames(1, 30);
        EXPECT_NEAR(IOBJS[s].ANGLE, c.to, 1e-9) << c.from << " + " << c.vangle;
        // ABSANG holds the turn of the frame unwrapped, so -370 stays -370 although the heading
        // ends at 0.
        EXPECT_NEAR(IOBJS[s].ABSANG, c.vangle, 1e-9);
    }
}

// The pose of an attached object after a frame: its carrier's pose plus the relative one.
void expect_carried(int32_t O, int32_t C) {
    double X, Y;
    // This takes the carrier's pose as it stands after the frame, so an object placed from the
    // pose before the carrier's move would fail.
    RELTOABS(IOBJS[C].ANGLE, IOBJS[C].X, IOBJS[C].Y, IOBJS[O].ATTACHX * IOBJS[C].STRETCHY,
             IOBJS[O].ATTACHY * IOBJS[C].STRETCHX, X, Y);
    EXPECT_NEAR(IOBJS[O].X, X, EPS);
    EXPECT_NEAR(IOBJS[O].Y, Y, EPS);
}

TEST_F(Motion, AttachedObjectsFollowTheirCarrierWhicheverIsListedFirst) {
    // The pass handles newer objects first. A gun newer than its carrier has to get the carrier
    // moved before it can be placed, and the carrier must not move again when its own turn comes.
    // With the older gun the carrier is already done.
    for (bool carrier_older : {true, false}) {
        SCOPED_TRACE(carrier_older ? "carrier older than its gun" : "gun older than its carrier");
        SetUp();
        int32_t c, g;
        if (carrier_older) {
            c = add_ship(100, 50, 90);
            g = add_object(GUN, 10, 0, 0, c);
        } else {
            // The gun is entered first and hung on the carrier afterwards.
            g = add_object(GUN, 0, 0, 0);
            c = add_ship(100, 50, 90);
            // A gun hung on by hand needs the carrier, the parent and the list entry that
            // add_object would otherwise have given it.
            IOBJS[g].ATTACHOBJ = IOBJS[g].PARENT = c;
            IOBJS[g].ATTACHX = 10;
            join_gun_list(g, c);
        }
        IOBJS[c].RY = -5;
        IOBJS[c].VANGLE = IOBJS[c].VANGLESET = 3;  // 3 x 200 / 30 = 20 degrees a frame
        run_frames(1, 200);
        // The carrier moved once: one velocity step, one turn.
        EXPECT_NEAR(IOBJS[c].Y, 45, EPS);
        EXPECT_NEAR(IOBJS[c].ANGLE, 110, EPS);
        EXPECT_NEAR(IOBJS[g].ANGLE, 110, EPS);
        expect_carried(g, c);
        // Its velocity is the one it was carried with.
        EXPECT_NEAR(IOBJS[g].RX, IOBJS[g].ABSX, EPS);
        EXPECT_NEAR(IOBJS[g].RY, IOBJS[g].ABSY, EPS);
        EXPECT_TRUE(IOBJS[g].MOVED);
    }
}

TEST_F(Motion, AttachedPoseAddsTheCarrierHeadingAndTakesItsStretch) {
    int32_t c = add_ship(0, 0, 350);
    int32_t g = add_object(EFFECT, 10, 5, 20, c);
    IOBJS[c].STRETCHX = 2;
    IOBJS[c].STRETCHY = 1;
    run_frames(1, 20);
    EXPECT_NEAR(IOBJS[g].ANGLE, 10, EPS);
    EXPECT_DOUBLE_EQ(IOBJS[g].STRETCHX, 2);
    EXPECT_DOUBLE_EQ(IOBJS[g].STRETCHY, 1);
    // Crosswise: ATTACHX x STRETCHY, ATTACHY x STRETCHX.
    double X, Y;
    // ATTACHX 10 x STRETCHY 1 and ATTACHY 5 x STRETCHX 2 make the offset (10, 10); pairing X with
    // X and Y with Y would give (20, 5).
    RELTOABS(350, 0, 0, 10, 10, X, Y);
    EXPECT_NEAR(IOBJS[g].X, X, EPS);
    EXPECT_NEAR(IOBJS[g].Y, Y, EPS);
}

// The velocity of a carried object comes from the step it was carried. In a frame of 0 ms no
// velocity can be worked out that way, so the old one must survive, yet the gun is still placed on
// its carrier.
TEST_F(Motion, FrameWithoutTimeKeepsTheCarriedVelocity) {
    int32_t c = add_ship(0, 0, 0);
    int32_t g = add_object(GUN, 10, 0, 0, c);
    IOBJS[g].RX = 7;
    IOBJS[g].RY = -2;
    IOBJS[c].RX = 3;
    run_frames(2, 0);
    EXPECT_DOUBLE_EQ(IOBJS[g].RX, 7);
    EXPECT_DOUBLE_EQ(IOBJS[g].RY, -2);
    EXPECT_DOUBLE_EQ(IOBJS[c].X, 0);
    expect_carried(g, c);
}

// The limits are signed angles about 0. 310 - 10 = 300 stands for -60, which is beyond -45 and
// nearer to it than to 45, so the gun is set to -45 and not to 315. An angle within the arc keeps
// its form: 350 - 20 = 330 stands for -30 and stays 330.
TEST_F(Motion, TurnableGunStaysInsideItsArc) {
    struct Case {
        const char* what;
        double from, vangle;
        int32_t turntyp;
        double to;
        int32_t left = -45, right = 45;
        bool stunned = false;
    };
    const std::vector<Case> cases = {
        {"turned to 50, back to 45", 40, 10, TTURNABLE, 45},
        {"turned to 300, nearer -45 and beyond it", 310, -10, TTURNABLE, -45},
        {"inside the arc", 0, 30, TTURNABLE, 30},
        {"inside the arc below 0", 350, -20, TTURNABLE, 330},
        {"equal limits: no arc", 40, 10, TTURNABLE, 50, 0, 0},
        {"not turnable keeps its angle", 40, 10, TPERMATURN, 40},
        {"on a stunned ship keeps its angle", 40, 10, TTURNABLE, 40, -45, 45, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        int32_t s = add_ship(0, 0, 90);
        IOBJS[s].ship.ELECTRICVAL = c.stunned ? 5 : 0;
        int32_t g = add_object(GUN, 8, 0, c.from, s);
        IOBJS[g].VANGLE = IOBJS[g].VANGLESET = c.vangle;
        IOBJS[g].gun.TURNTYP = c.turntyp;
        IOBJS[g].gun.LEFTMAXANG = c.left;
        IOBJS[g].gun.RIGHTMAXANG = c.right;
        run_frames(1, 30);
        EXPECT_NEAR(IOBJS[g].ATTACHANG, c.to, EPS);
        // The ship heads 90, so a relative angle of -45 shows as 45, and 330 + 90 = 420 shows as
        // 60.
        EXPECT_NEAR(IOBJS[g].ANGLE, angle_below_360(c.to + 90), EPS);
        expect_carried(g, s);
    }
}

// DIFFX is the present length and DIFFY the full one. Kind 0 holds the length between nothing and
// full and leaves SPEED alone; kind 1 also clears SPEED on reaching either end; kind 2 jumps to
// full or to nothing, depending on whether it has SPEED.
TEST_F(Motion, BeamLengthFollowsItsExtendKind) {
    struct Case {
        const char* what;
        int32_t extendtyp;
        double diffx, speed;
        std::vector<double> lengths;  // after each 200 ms frame
        double speed_after;
        // The case with 0 ms guards a beam of kind 1 that has just been fired: its length of 0
        // must not be taken for a beam that has shrunk away, or SPEED would be cleared before it
        // could grow.
        int32_t ms = 200;
    };
    // Full length 10; a frame of 200 ms adds SPEED to the length.
    const std::vector<Case> cases = {
        {"0 grows, holds at full length", 0, 0, 4, {4, 8, 10, 10}, 4},
        {"0 shrinks to nothing", 0, 5, -3, {2, 0, 0}, -3},
        {"1 stops at full length", 1, 0, 4, {4, 8, 10}, 0},
        {"1 exactly reaching full length stops", 1, 2, 4, {6, 10}, 0},
        {"1 stops when shrunk away", 1, 5, -3, {2, 0}, 0},
        {"1 grows from nothing", 1, 0, 4, {4}, 4},
        {"1 just fired waits through a frame without time", 1, 0, 4, {0, 0}, 4, 0},
        {"2 is full at once", 2, 0, 4, {10, 10}, 4},
        {"2 is gone without speed", 2, 7, 0, {0}, 0},
        {"other kinds keep their length", 3, 6, 4, {6, 6}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Two entries, so that index 1, which MISBEAMTYP holds below, is valid.
        BEAMARRAY.assign(2, BEAMMODELTYP{});
        BEAMARRAY[1].EXTENDTYP = c.extendtyp;
        int32_t gun = add_object(GUN, 0, 0, 0);  // free, heading 0, at the origin
        int32_t b = add_object(MISSLE, 0, 0, 0, gun);
        IOBJS[b].mis.MISBEAMTYP = 1;
        IOBJS[b].mis.DIFFX = c.diffx;
        IOBJS[b].mis.DIFFY = 10;
        IOBJS[b].SPEED = c.speed;
        for (double len : c.lengths) {
            run_frames(1, c.ms);
            EXPECT_NEAR(IOBJS[b].mis.DIFFX, len, EPS);
            // Relative offsets count backward along the heading, so the negative ATTACHX puts the
            // tip ahead of the gun.
            EXPECT_NEAR(IOBJS[b].ATTACHX, -len, EPS);
            // On a carrier at the origin heading 0 the beam's tip lies at its length.
            EXPECT_NEAR(IOBJS[b].X, len, EPS);
        }
        EXPECT_DOUBLE_EQ(IOBJS[b].SPEED, c.speed_after);
    }
}

// The recoil is KICK x GUNPHASE / GUNREP, added to the rest position PIPEATTACHX: 200 / 400 x -6 =
// -3 gives 9. Working from the rest position keeps the offsets of successive frames from adding
// up. A GUNREP of 0 has to be caught before the division.
TEST_F(Motion, PipeRecoilsWithItsGunsReloadPhase) {
    struct Case {
        const char* what;
        bool kicking;
        int32_t gunrep;
        double phase, attachx;
    };
    const std::vector<Case> cases = {
        {"half way through the reload", true, 400, 200, 12 + 0.5 * -6},
        {"just fired", true, 400, 400, 12 - 6},
        {"not kicking", false, 400, 200, 12},
        {"no reload time: no recoil", true, 0, 200, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        WEAPONARRAY.assign(1, WEAPONMODELTYP{});
        WEAPONARRAY[0].GUNREP = c.gunrep;
        WEAPONARRAY[0].KICK = -6;
        int32_t s = add_ship(0, 0, 0);
        int32_t g = add_object(GUN, 5, 0, 0, s);
        IOBJS[g].gun.GTYP = 0;
        IOBJS[g].gun.GUNPHASE = c.phase;
        int32_t p = add_object(EFFECT, 12, 0, 0, g);
        IOBJS[p].eff.EFFECTTYP = EFFECTPIPE;
        IOBJS[p].eff.pipe.KICKING = c.kicking;
        IOBJS[p].eff.pipe.PIPEATTACHX = 12;
        run_frames(1, 20);
        // The pass must use GUNPHASE as it was set: if the 20 ms were taken off first, 180 / 400
        // would give 9.3 and not 9.
        EXPECT_DOUBLE_EQ(IOBJS[p].ATTACHX, c.attachx);
        expect_carried(p, g);
    }
}

TEST_F(Motion, StuckProjectileRecordsWhereItWasCarried) {
    int32_t s = add_ship(0, 0, 0);
    IOBJS[s].RX = 10;
    int32_t m = add_object(MISSLE, -4, 0, 0, s);
    IOBJS[m].mis.ATTACHED = true;
    run_frames(1, 200);
    // The ship goes to 10 and the projectile, 4 ahead of it, to 14. LASTX must be 14 as well,
    // unlike in free flight where it keeps the start of the step, so a stuck projectile has no
    // path to sweep.
    EXPECT_DOUBLE_EQ(IOBJS[m].mis.LASTX, IOBJS[m].X);
    EXPECT_DOUBLE_EQ(IOBJS[m].mis.LASTY, IOBJS[m].Y);
    expect_carried(m, s);
}

TEST_F(Motion, GuidedShipIsCarriedAlongWithItsGuide) {
    int32_t guide = add_ship(0, 0, 0);
    IOBJS[guide].RX = 3;
    int32_t s = add_ship(0, 100, 0);
    IOBJS[s].RY = 1;
    IOBJS[s].ship.GUIDINGOBJ = guide;  // newer: handled first, moves its guide first
    run_frames(2, 200);
    // In each frame s takes the guide's step of 3 along X and adds its own 1 along Y, and the
    // guide itself still moves just once.
    EXPECT_NEAR(IOBJS[guide].X, 6, EPS);
    EXPECT_NEAR(IOBJS[s].X, 6, EPS);
    EXPECT_NEAR(IOBJS[s].Y, 102, EPS);
    // A lost guide (-2) carries nothing.
    IOBJS[s].ship.GUIDINGOBJ = -2;
    run_frames(1, 200);
    EXPECT_NEAR(IOBJS[s].X, 6, EPS);
}

TEST_F(Motion, ObjectsThatLeadBackToThemselvesMoveOnceAndTheFrameEnds) {
    // Two ships guiding each other: the newer is moved first and moves the older, which finds
    // its own guide still under way and moves by itself alone; the newer then adds the older's
    // step to its own.
    int32_t a = add_ship(0, 0, 0);
    int32_t b = add_ship(0, 0, 0);
    IOBJS[a].RX = 1;
    IOBJS[b].RX = 3;
    IOBJS[a].ship.GUIDINGOBJ = b;
    IOBJS[b].ship.GUIDINGOBJ = a;
    run_frames(2, 200);
    EXPECT_NEAR(IOBJS[a].X, 2, EPS);
    // Each frame moves b by its own 3 plus the 1 of a, so two frames make 8, while a finds b under
    // way and moves by 1.
    EXPECT_NEAR(IOBJS[b].X, 8, EPS);
    // A MOVING mark left behind would make the ship look under way in the next frame, and its
    // follower would lose the guide's step.
    EXPECT_FALSE(IOBJS[a].MOVING);
    EXPECT_FALSE(IOBJS[b].MOVING);

    // Two objects hung on each other (a broken world, as the validator says): each is moved
    // once and the frame ends.
    int32_t c = add_object(EFFECT, 0, 0, 0);
    int32_t d = add_object(EFFECT, 4, 0, 0, c);
    IOBJS[c].ATTACHOBJ = d;
    IOBJS[c].ATTACHX = 4;
    // The pass is called directly because run_frames asserts a sound world, and this one is broken
    // on purpose.
    set_clock(200);
    MOVE_IOBJS();
    EXPECT_NE(VALIDATE_WORLD().find("chain of carriers comes back"), std::string::npos);
    EXPECT_TRUE(IOBJS[c].MOVED);
    EXPECT_TRUE(IOBJS[d].MOVED);
    EXPECT_TRUE(std::isfinite(IOBJS[c].X) && std::isfinite(IOBJS[d].X));
}

TEST_F(Motion, MovedObjectsAreRefiledInTheGrid) {
    struct Case {
        uint8_t typ;
        double x, y, rx, ry;
        int32_t qx, qy;  // cell after one 200 ms frame
    };
    // Cells are rounded down and not toward zero, so an X of 10 - 20 = -10 belongs to cell -1 and
    // not to cell 0.
    const std::vector<Case> cases = {
        {SHIP, 1020, 0, 10, 0, 1, 0},       // over a cell edge
        {ASTEROID, 10, 10, -20, 0, -1, 0},  // into the negative cells
        {MISSLE, 0, 0, 5000, 3000, 4, 2},   // a jump of several cells
        {SHIP, 500, 500, 0, 0, 0, 0},       // standing still
    };
    for (const Case& c : cases) {
        SetUp();
        int32_t o = add_object(c.typ, c.x, c.y, 0);
        IOBJS[o].RX = c.rx;
        IOBJS[o].RY = c.ry;
        // add_object does not clear the guide as add_ship does, and the ship part applies to ships
        // alone.
        if (c.typ == SHIP) IOBJS[o].ship.GUIDINGOBJ = NONE;
        run_frames(1, 200);
        // QOBJLIMIT stands for an object filed in no cell, so it has to be ruled out before
        // QUADRANT serves as an index.
        ASSERT_NE(IOBJS[o].QUADRANT, QOBJLIMIT);
        EXPECT_EQ(QOBJS[IOBJS[o].QUADRANT].X, c.qx) << int(c.typ) << " from " << c.x;
        EXPECT_EQ(QOBJS[IOBJS[o].QUADRANT].Y, c.qy) << int(c.typ) << " from " << c.x;
        EXPECT_EQ(QOBJN, 1);  // the cell left behind is given back
    }
}

TEST_F(Motion, PoseBeforeTheMoveIsKeptForTheCollisionPass) {
    int32_t s = add_ship(10, 20, 30);
    IOBJS[s].RX = 2;
    IOBJS[s].VANGLE = IOBJS[s].VANGLESET = 1.5;
    // A rate of 1.5 over 200 ms turns 1.5 x 200 / 30 = 10 degrees, so the heading goes from 30 to
    // 40 while KEEPANG stays at 30.
    run_frames(1, 200);
    EXPECT_DOUBLE_EQ(IOBJS[s].KEEPX, 10);
    EXPECT_DOUBLE_EQ(IOBJS[s].KEEPY, 20);
    EXPECT_DOUBLE_EQ(IOBJS[s].KEEPANG, 30);
    EXPECT_NEAR(IOBJS[s].ANGLE, 40, EPS);
    EXPECT_NEAR(IOBJS[s].ABSX, 2, EPS);
}

TEST_F(Motion, LeavingTheCoordinateRangeIsFatal) {
    FatalTrap trap;
    // The start lies 647 short of the largest int32_t, 2147483647, so an RX of 1e6 carries the
    // object across the limit in a single frame.
    int32_t s = add_object(EFFECT, 2147483000.0, 0, 90.7);
    IOBJS[s].RX = 1e6;
    IOBJS[s].RY = -12.9;
    set_clock(200);
    // The numbers in the message are cut toward zero: 90.7 reads 90, and -12.9 reads -12 and not
    // -13.
    EXPECT_EQ(fatal_message([] { MOVE_IOBJS(); }), "Extreme Koordinaten ang:90 rx:1000000 ry:-12");
    // Already beyond the range before the frame: not reported again.
    SetUp();
    // 3e9 is out of range before the move, and it is the crossing that gets reported, so this
    // frame must end without a message.
    int32_t t = add_object(EFFECT, 3e9, 0, 0);
    IOBJS[t].RX = 1;
    EXPECT_EQ(fatal_message([] { MOVE_IOBJS(); }), "");
}

}  // namespace
