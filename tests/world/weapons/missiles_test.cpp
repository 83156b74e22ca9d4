// The projectile factory: fans and grains of headings, speeds and lifetimes with their scatter,
// the muzzle of a turned and scaled pipe, which shots are filed in the grid, class bits, owners
// passed on by explosions, overrides, accelerating starts, delays, homing targets, the share of
// the source's motion, and shots without a source.
#include "world/weapons/missiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/myrandom.h"
#include "world/effects/particles.h"
#include "world/pools/grid.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

// What one call is given; defaults launch one shot of no class from the origin toward 0 degrees
// without a source.
struct SHOTTYP {
    double X = 0, Y = 0, ANG = 0;
    // DUR, like ERG and RATE further down, uses -1 to mean "take the model's value". Zero would be
    // wrong as a default, since a lifetime of 0 is a real override that ends the shot at the
    // current time.
    int32_t CLAS = 0, SRC = NONE, GUN = NONE, PIPE = NONE, TRG = NONE, DUR = -1;
    // Each set bit makes one shot, so the default of 1 gives a single shot along ANG and 0 gives
    // none.
    uint32_t MASK = 1;
    int32_t GRAIN = 0;
    double ERG = -1, RATE = -1;
};

// Common ground for the factory tests: one small sprite, a clock that stands at 1000, and helpers
// that fire through GET_MISSLE and look up the results in the object list and the grid. The clock
// is not advanced here, so what is checked is the state a shot has right after its creation.
struct MissileFactory : TestWorld {
    int32_t sprite = NONE;

    void SetUp() override {
        TestWorld::SetUp();
        sprite = add_rect_sprite(4, 8, 1, 1);
        // The clock starts away from zero so that times stored in a shot can be told from plain
        // durations. A tick counts 50 ms: 20 ticks of life give a KILLCOUNT of 1000 + 20 x 50 =
        // 2000.
        set_game_clock(1000);
    }

    // A missile model of speed 100, 20 ticks of life and energy 10 at rate 10, no scatter.
    int32_t model() { return add_missle_model(sprite); }
    // Gives a reference into the model array, so a test can change a model after adding it and
    // before firing. The shot keeps the address of this entry in PMISSLETYP, not the index.
    MISSLEMODELTYP& M(int32_t m) { return MISSLEARRAY[static_cast<size_t>(m)]; }

    // Spells out each argument of GET_MISSLE from the short test record. The result is the index
    // of the last shot made, or NONE when the mask is empty; shots() finds the others of a fan.
    int32_t fire(int32_t m, const SHOTTYP& S) {
        return GET_MISSLE({.MP = &M(m),
                           .X = S.X,
                           .Y = S.Y,
                           .ANG = S.ANG,
                           .CLAS = S.CLAS,
                           .SRC = S.SRC,
                           .SRCGUN = S.GUN,
                           .SRCPIPE = S.PIPE,
                           .TRG = S.TRG,
                           .DUROVERRIDE = S.DUR,
                           .SPREADMASK = S.MASK,
                           .GRAINANG = S.GRAIN,
                           .ERGOVERRIDE = S.ERG,
                           .RATEOVERRIDE = S.RATE});
    }

    // A visible object of kind TYP at (X, Y) heading ANG, fastened to ATC when given.
    int32_t body(uint8_t TYP, int32_t X, int32_t Y, int32_t ANG = 0, int32_t ATC = NONE, double SFAK = SFAKTORNORM,
                 int32_t IMG = NONE) {
        // SPRITE falls back to the common sprite when IMG is NONE, so only the pipe with its long
        // image has to name one. With ATC given, position and heading are relative to the carrier:
        // a gun entered at 10 degrees on a ship at 20 points along 30.
        return enter_object(TYP, X, Y, ANG, {.SPRITE = IMG == NONE ? sprite : IMG, .SFAKTOR = SFAK, .ATC = ATC});
    }

    // The projectiles alive, oldest first.
    static std::vector<int32_t> shots() {
        std::vector<int32_t> v;
        // IOBJHEAD is the newest object and PRED leads to older ones, so the walk meets the shots
        // newest first. Inserting each at the front turns the order round, which lets index 0
        // stand for the first shot of a fan.
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            if (IOBJS[i].TYP == MISSLE) v.insert(v.begin(), i);
        return v;
    }
    // Follows the link both ways: the shot names its cell in QUADRANT, and that cell's MISSLELIST
    // must in turn contain the shot. A cell number alone would not prove that the shot can be
    // reached from the grid.
    static bool in_cell_list(int32_t OBJ) {
        const int32_t Q = IOBJS[OBJ].QUADRANT;
        // An unfiled shot has NOLINK here, which is no index into QOBJS, so the range is tested
        // before the table is read.
        if (!in_table(Q, MAXQOBJS)) return false;
        for (int32_t i = QOBJS[Q].MISSLELIST; i != NOLINK; i = IOBJS[i].SAMEOBJNEXT)
            if (i == OBJ) return true;
        return false;
    }
};

// Bit k of the mask turns a shot by k x 11.25 degrees, a 32nd of the circle, from ANG. Bit 2 at
// heading 30 gives 30 + 22.5 = 52.5, and bit 31 at heading 10 gives 10 + 348.75 = 358.75. With a
// grain the bits only set the number of shots, and each heading is drawn around ANG.
TEST_F(MissileFactory, FanBitsAndGrainGiveTheHeadings) {
    struct CASE {
        const char* NAME;
        double ANG;
        uint32_t MASK;
        int32_t GRAIN;
        std::vector<double> RANDOM;  // with a grain three draws a shot: speed, grain, lifetime
        std::vector<double> ANGLES;  // oldest first
    };
    // The grain rows follow ANG + trunc(GRAIN x draw) - GRAIN / 2. For grain 10 a draw of 0.0
    // gives 100 - 5 = 95 and 0.99 gives 100 + 9 - 5 = 104. Going past 360 wraps, 358 + 4 to 2,
    // while 2 - 5 stays at -3.
    const std::vector<CASE> cases = {
        {"one bit", 30, 1, 0, {}, {30}},
        {"bits 0 and 2", 30, 5, 0, {}, {30, 52.5}},
        {"bits 1 and 3 only: the unset bits still turn the fan", 0, 10, 0, {}, {11.25, 33.75}},
        {"a fan across north wraps below 360", 350, 3, 0, {}, {350, 1.25}},
        {"bits 0 and 31", 10, 0x80000001u, 0, {}, {10, 358.75}},
        {"grain 10: both shots around the heading, not along the fan",
         100,
         3,
         10,
         {0.5, 0.0, 0.5, 0.5, 0.99, 0.5},
         {95, 104}},
        {"a grain past north wraps", 358, 1, 10, {0.5, 0.99, 0.5}, {2}},
        {"a grain below zero stays below zero", 2, 1, 10, {0.5, 0.0, 0.5}, {-3}},
    };
    const int32_t m = model();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME);
        // Removes the shots of the row before, so that the count below belongs to this row alone.
        // The loop runs over a copied list of indexes, so freeing objects does not disturb it.
        for (int32_t s : shots()) FREE_IOBJ(s);
        set_random_list(c.RANDOM);
        const int32_t last = fire(m, {.ANG = c.ANG, .MASK = c.MASK, .GRAIN = c.GRAIN});
        const std::vector<int32_t> made = shots();
        ASSERT_EQ(made.size(), c.ANGLES.size());
        // The factory hands back the shot of the highest set bit, which was made last and
        // therefore also heads the object list.
        EXPECT_EQ(last, made.back());
        EXPECT_EQ(last, IOBJHEAD);
        // Compares in order of creation, from the lowest set bit upward.
        for (size_t k = 0; k < made.size(); k++) EXPECT_DOUBLE_EQ(IOBJS[made[k]].ANGLE, c.ANGLES[k]) << "shot " << k;
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// ANGLE keeps its fraction, but the velocity is worked out from the heading rounded to a whole
// degree. Had 22.5 been used directly, RX would be 92.388 and not 92.7184.
TEST_F(MissileFactory, VelocityFollowsTheWholeDegreeOfTheHeading) {
    const int32_t m = model();
    fire(m, {.ANG = 0, .MASK = 5});
    const std::vector<int32_t> made = shots();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NEAR(IOBJS[made[0]].RX, 100, 1e-9);
    EXPECT_NEAR(IOBJS[made[0]].RY, 0, 1e-9);
    // 22.5 degrees rounds to 22 (ties to even): cos 22 = 0.927184, sin 22 = 0.374607.
    EXPECT_DOUBLE_EQ(IOBJS[made[1]].ANGLE, 22.5);
    EXPECT_NEAR(IOBJS[made[1]].RX, 92.7184, 1e-4);
    // RY is negative for a heading between 0 and 180 because Y grows downward against the sense of
    // the angles.
    EXPECT_NEAR(IOBJS[made[1]].RY, -37.4607, 1e-4);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// With no bit set there is no shot to return, so the answer is NONE. The object count is compared
// as well, since an object entered and then forgotten would not show in the return value.
TEST_F(MissileFactory, AnEmptyMaskMakesNothing) {
    const int32_t m = model();
    const int32_t before = IOBJN;
    EXPECT_EQ(fire(m, {.MASK = 0}), NONE);
    EXPECT_EQ(IOBJN, before);
    // A call with nothing filled in, not even a model, also comes back with NONE and leaves the
    // object count alone.
    EXPECT_EQ(GET_MISSLE({}), NONE);
    EXPECT_EQ(IOBJN, before);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// A shot goes into the grid when its model has an energy rate above 0 and no CREATEOBJ. The rate
// given in the call does not count: in the third row an override of 5 leaves a shot of a rate-0
// model unfiled.
TEST_F(MissileFactory, OnlyShotsThatHitByThemselvesAreFiled) {
    const int32_t rock = add_passive_model(sprite);
    struct CASE {
        const char* NAME;
        int32_t CREATEOBJ;
        double RATE, RATEOVERRIDE;
        bool FILED;
    };
    const std::vector<CASE> cases = {
        {"a bullet with energy rate", NONE, 5, -1, true},
        {"no energy rate", NONE, 0, -1, false},
        {"no energy rate in the model, whatever the call gives", NONE, 0, 5, false},
        {"creates a passive on arrival", rock, 5, -1, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME);
        const int32_t m = model();
        M(m).CREATEOBJ = c.CREATEOBJ;
        M(m).RATE = c.RATE;
        const int32_t ship = body(SHIP, 3000, 100);
        MAKE_SOLID(ship, NONE);
        // Ship and shot lie in the same cell: with cells 1024 wide, x = 2900 and x = 3000 both
        // fall between 2048 and 3072. That is what allows the shot's cell to be compared with the
        // ship's below.
        const int32_t P = fire(m, {.X = 2900, .Y = 120, .SRC = ship, .RATE = c.RATEOVERRIDE});
        EXPECT_EQ(IOBJS[P].QUADRANT != NOLINK, c.FILED);
        EXPECT_EQ(in_cell_list(P), c.FILED);
        if (c.FILED) {
            EXPECT_EQ(IOBJS[P].QUADRANT, IOBJS[ship].QUADRANT);  // the source's cell
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// With a pipe given, the start point moves from the pipe's centre along the pipe's heading by half
// its length, times the gun's MISSLEPOS. Without a gun the whole half length counts, 0.5 x 120 =
// 60.
TEST_F(MissileFactory, AShotStartsAtTheMuzzleOfATurnedScaledPipe) {
    // The pipe (40 pixels long, scale 3: 120 units) sits on a gun on a ship turned 20 degrees,
    // itself turned 10 more: the muzzle points along 30 degrees.
    const int32_t long_sprite = add_rect_sprite(20, 40, 1, 1);
    struct CASE {
        const char* NAME;
        double MISSLEPOS;  // the gun's factor; 0 for a shot without a known gun
        double AHEAD;      // distance of the start point ahead of the pipe's centre
    };
    const std::vector<CASE> cases = {
        {"gun factor 0.8: 0.5 x 120 x 0.8", 0.8, 48},
        {"no gun: the front end", 0, 60},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME);
        const int32_t ship = body(SHIP, 1000, 500, 20);
        MAKE_SOLID(ship, NONE);
        // Ship, gun and pipe form a chain of attachments, so they have to be entered in this
        // order: each one needs the index of its carrier.
        const int32_t gun = body(GUN, 0, 0, 10, ship);
        as_gun(gun).GTYP = add_weapon_model(NONE);
        // The weapon model added just before is the last in the array, so back() reaches it. The
        // factor is read through the gun's GTYP, which is why the gun is left out of the call in
        // the row without one.
        WEAPONARRAY.back().MISSLEPOS = c.MISSLEPOS;
        const int32_t pipe = body(EFFECT, 0, 0, 0, gun, 3, long_sprite);
        ASSERT_EQ(IOBJS[pipe].SIZEB, 120);
        ASSERT_DOUBLE_EQ(IOBJS[pipe].ANGLE, 30);

        const int32_t m = model();
        const int32_t P =
            fire(m, {.X = 1000, .Y = 500, .ANG = 30, .SRC = ship, .GUN = c.MISSLEPOS == 0 ? NONE : gun, .PIPE = pipe});
        // The sine is subtracted because a heading of 30 points toward smaller Y. For the second
        // row this gives 1000 + 51.96 and 500 - 30 = 470.
        const double X = 1000 + c.AHEAD * std::cos(30 * M_PI / 180), Y = 500 - c.AHEAD * std::sin(30 * M_PI / 180);
        EXPECT_NEAR(IOBJS[P].X, X, 1e-9);
        EXPECT_NEAR(IOBJS[P].Y, Y, 1e-9);
        // The last position must be the muzzle too; left at the pipe's centre it would claim a
        // path the shot has not flown.
        EXPECT_NEAR(as_missle(P).LASTX, X, 1e-9);
        EXPECT_NEAR(as_missle(P).LASTY, Y, 1e-9);
        EXPECT_EQ(IOBJS[P].ATTACHOBJ, NONE);  // flies free
        EXPECT_DOUBLE_EQ(IOBJS[P].ANGLE, 30);
        // Filed where it starts: the muzzle is over the cell border at x = 1024 the pipe is not.
        int32_t QX, QY;
        GET_QXY(IOBJS[P].X, IOBJS[P].Y, QX, QY);
        EXPECT_EQ(QX, 1);
        EXPECT_TRUE(in_cell_list(P));
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
    // Hand-computed for the gun's factor: 48 cos 30 = 41.569, 48 sin 30 = 24.
    const std::vector<int32_t> made = shots();
    // The oldest shot is that of the first row, the one with factor 0.8. The fixed numbers guard
    // against a mistake shared by the formula above and the factory.
    EXPECT_NEAR(IOBJS[made[0]].X, 1041.569, 1e-3);
    EXPECT_NEAR(IOBJS[made[0]].Y, 476, 1e-9);
}

// CLAS joins the bits of the caller with those drawn from the model. MSTICKY follows STICKY, and
// MPENE needs a RATE below ERG, no DELAY and no EXPLOSION. RATE 10 against ERG 10 spends
// everything in one step and gives no MPENE, even when the call raises the energy to 50.
TEST_F(MissileFactory, ClassBitsFromTheCallerAndTheModel) {
    const int32_t blast = add_explosion_model();
    struct CASE {
        const char* NAME;
        int32_t CLAS;
        bool STICKY;
        int32_t EXPLOSION;
        double ERG, RATE;
        int32_t DELAY;
        double ERGOVERRIDE;
        uint8_t EXPECTED;
    };
    const std::vector<CASE> cases = {
        {"the caller's bits", MSECWEP, false, NONE, 10, 10, 0, -1, MSECWEP},
        {"sticky", 0, true, NONE, 10, 10, 0, -1, MSTICKY},
        {"energy in steps without pause and no blast: penetrating", 0, false, NONE, 10, 2, 0, -1, MPENE},
        {"a pause between steps", 0, false, NONE, 10, 2, 1, -1, 0},
        {"a blast at the end", 0, false, blast, 10, 2, 0, -1, 0},
        {"only the model's energy counts", 0, false, NONE, 10, 10, 0, 50, 0},
        {"all at once", MSECWEP, true, NONE, 10, 2, 0, -1, MSECWEP | MSTICKY | MPENE},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME);
        const int32_t m = model();
        M(m).STICKY = c.STICKY;
        M(m).EXPLOSION = c.EXPLOSION;
        M(m).ERG = c.ERG;
        M(m).RATE = c.RATE;
        M(m).DELAY = c.DELAY;
        const int32_t P = fire(m, {.CLAS = c.CLAS, .ERG = c.ERGOVERRIDE});
        EXPECT_EQ(as_missle(P).CLAS, c.EXPECTED);
        EXPECT_EQ(as_missle(P).PMISSLETYP, &M(m));
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// CREATEDBY is normally the source itself. When the source is an explosion whose model has
// INHERITCREATOR, the explosion's own creator is taken, so the fragments count as the ship's.
TEST_F(MissileFactory, ExplosionsPassTheirCreatorOnWhenTheirModelSays) {
    const int32_t inherit = add_explosion_model();
    EXPLOSIONARRAY.back().INHERITCREATOR = true;
    const int32_t keep = add_explosion_model();
    const int32_t ship = body(SHIP, 0, 0);
    // Each explosion gets the same creator, so a difference in the shots' owners can only come
    // from the model. NONE as MODEL checks that the factory does not look up a model that is not
    // there.
    auto explosion = [&](int32_t MODEL) {
        const int32_t e = body(TEXPLOSION, 50, 0);
        as_explosion(e).EXPLOSIONTYP = MODEL;
        as_explosion(e).EXPLOSIONFULL = 1;  // an explosion lasts at least one step
        IOBJS[e].CREATEDBY = ship;
        return e;
    };
    const int32_t e_inherit = explosion(inherit), e_keep = explosion(keep), e_nomodel = explosion(NONE);
    struct CASE {
        const char* NAME;
        int32_t SRC, CREATEDBY;
    };
    const std::vector<CASE> cases = {
        {"a ship's own shot", ship, ship},
        {"fragments of an explosion that inherits", e_inherit, ship},
        {"fragments of an explosion that does not", e_keep, e_keep},
        {"an explosion without a model keeps them", e_nomodel, e_nomodel},
        {"no source", NONE, NONE},
    };
    const int32_t m = model();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME);
        const int32_t P = fire(m, {.SRC = c.SRC});
        EXPECT_EQ(IOBJS[P].CREATEDBY, c.CREATEDBY);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// The limit is "greater than -1", not "at least 0": an energy of -0.5 is used as it stands, while
// -1 and -1.5 fall back to the model. A lifetime of 7 ticks ends at 1000 + 7 x 50 = 1350.
TEST_F(MissileFactory, OverridesReplaceTheModelFromAboveMinusOne) {
    struct CASE {
        const char* NAME;
        int32_t DUR;
        double ERG, RATE;
        int32_t KILLCOUNT;
        double EXPECTERG, EXPECTRATE;
    };
    // Now is 1000; the model lives 20 ticks with energy 10 at rate 10.
    const std::vector<CASE> cases = {
        {"all from the model", -1, -1, -1, 2000, 10, 10},
        {"lifetime 0 and energy -0.5 are used", 0, -0.5, 3, 1000, -0.5, 3},
        {"below -1 the model again", -2, -1.5, -7, 2000, 10, 10},
        {"7 ticks", 7, 0, 0, 1350, 0, 0},
    };
    const int32_t m = model();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME);
        const int32_t P = fire(m, {.DUR = c.DUR, .ERG = c.ERG, .RATE = c.RATE});
        EXPECT_EQ(as_missle(P).KILLCOUNT, c.KILLCOUNT);
        EXPECT_DOUBLE_EQ(as_missle(P).ERG, c.EXPECTERG);
        EXPECT_DOUBLE_EQ(as_missle(P).RATE, c.EXPECTRATE);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// A scatter of n draws one of 2n + 1 whole steps from -n to +n. Speed takes the first draw and
// lifetime the second, so swapping them in the factory would change both results.
TEST_F(MissileFactory, SpeedAndLifetimeScatter) {
    const int32_t m = model();
    M(m).SPEEDSCATTER = 3;
    M(m).DURATIONSCATTER = 4;
    // Speed: 100 + trunc(7 x 0.9) - 3 = 103.  Lifetime: 20 + trunc(9 x 0.25) - 4 = 18 ticks.
    set_random_list({0.9, 0.25});  // no grain: no draw for the heading
    const int32_t P = fire(m, {.ANG = 90});
    EXPECT_DOUBLE_EQ(IOBJS[P].SPEED, 103);
    EXPECT_EQ(as_missle(P).KILLCOUNT, 1000 + 18 * 50);
    EXPECT_NEAR(IOBJS[P].RX, 0, 1e-9);
    EXPECT_NEAR(IOBJS[P].RY, -103, 1e-9);
    // The lowest draws: 97 and 16 ticks.
    set_random_list({0.0});
    // Both draws are at their lowest here: 100 + 0 - 3 = 97 and 20 + 0 - 4 = 16, the lower ends of
    // the two ranges.
    const int32_t Q = fire(m, {});
    EXPECT_DOUBLE_EQ(IOBJS[Q].SPEED, 97);
    EXPECT_EQ(as_missle(Q).KILLCOUNT, 1000 + 16 * 50);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(MissileFactory, AcceleratingShotsStartFromRest) {
    struct CASE {
        const char* NAME;
        int32_t ACCEL;
        double SPEED, MISMAXSPEED, RX, ACCELSTEP;
    };
    const std::vector<CASE> cases = {
        {"speeds up from 0 to its speed", 5, 0, 100, 0, 0.1},
        {"slows down from its speed", -10, 100, 100, 100, -0.2},
        {"steady", 0, 100, 0, 100, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME);
        const int32_t m = model();
        M(m).ACCEL = c.ACCEL;
        const int32_t P = fire(m, {});
        EXPECT_DOUBLE_EQ(IOBJS[P].SPEED, c.SPEED);
        EXPECT_DOUBLE_EQ(as_missle(P).MISMAXSPEED, c.MISMAXSPEED);
        EXPECT_DOUBLE_EQ(IOBJS[P].ACCEL, c.ACCELSTEP);
        EXPECT_NEAR(IOBJS[P].RX, c.RX, 1e-9);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// STARTCOUNT and CONTROLSTARTCOUNT hold points in game time, 1000 + 4 x 50 = 1200 and 1000 + 6 x
// 50 = 1300. Without a delay they are 0, not the current time.
TEST_F(MissileFactory, StartDelayHoldsOneFrameAndTheTrail) {
    const int32_t trail = add_particle_model(PFREE);
    struct CASE {
        const char* NAME;
        int32_t STARTTIME, CONTROLSTARTTIME;
        int32_t STARTCOUNT, CONTROLSTARTCOUNT, IMAGEN;
        bool TRAIL;
    };
    const std::vector<CASE> cases = {
        {"at once", 0, 0, 0, 0, 3, true},
        {"after 4 ticks, steering after 6", 4, 6, 1200, 1300, 1, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME);
        const int32_t m = model();
        M(m).IMAGEN = 3;
        M(m).PSOURCEA = trail;
        M(m).STARTTIME = c.STARTTIME;
        M(m).CONTROLSTARTTIME = c.CONTROLSTARTTIME;
        const int32_t P = fire(m, {.X = 40, .Y = -30});
        EXPECT_EQ(as_missle(P).STARTCOUNT, c.STARTCOUNT);
        EXPECT_EQ(as_missle(P).CONTROLSTARTCOUNT, c.CONTROLSTARTCOUNT);
        EXPECT_EQ(IOBJS[P].IMAGEN, c.IMAGEN);
        // The trail model is entered even for a waiting shot; only the switch PSASWITCH holds it
        // back, so the start later needs no more than to turn it on.
        EXPECT_EQ(IOBJS[P].PSOURCEA, trail);
        EXPECT_EQ(IOBJS[P].PSOURCEB, NONE);
        EXPECT_EQ(IOBJS[P].PSASWITCH, c.TRAIL);
        if (c.TRAIL) {
            EXPECT_EQ(IOBJS[P].PSALASTX, 40);  // the trail starts where the shot does
        }
        // The trail shows only once the shot has started.
        const int32_t before = POBJN;
        DO_PSOURCES();
        EXPECT_EQ(POBJN > before, c.TRAIL);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// A target is picked at creation only if the model steers, starts at once and the caller named
// none. A given target is taken as it is, even when it is not the one the shot would have picked.
TEST_F(MissileFactory, HomingShotsTakeTheGivenTargetOrPickOne) {
    const int32_t ship = body(SHIP, 0, 0);
    IOBJS[ship].FRIENDORFOE = 1;
    const int32_t foe = body(SHIP, 800, 0);
    IOBJS[foe].FRIENDORFOE = 2;
    IOBJS[foe].TARGTYP = TARGSFIGHTER;  // hunted by the default priorities
    MAKE_SOLID(ship, NONE);
    MAKE_SOLID(foe, NONE);
    // Given no side, no target type and no place among the solid objects here, this ship serves as
    // a target that has to come from the caller.
    const int32_t other = body(SHIP, -800, 0);
    struct CASE {
        const char* NAME;
        int32_t CONTROL, STARTTIME, TRG, TARGET;
    };
    const std::vector<CASE> cases = {
        {"steering without a target picks one", 1, 0, NONE, foe},
        {"a given target is kept", 1, 0, other, other},
        {"no steering: no target", 0, 0, NONE, NONE},
        {"a delayed start picks later", 2, 3, NONE, NONE},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME);
        const int32_t m = model();
        M(m).CONTROL = c.CONTROL;
        M(m).STARTTIME = c.STARTTIME;
        const int32_t P = fire(m, {.SRC = ship, .TRG = c.TRG});
        EXPECT_EQ(as_missle(P).TARGET, c.TARGET);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// The source hands over its side, player mark and priorities, and SRCIMPULSE sets how much of its
// motion is added: 0.5 x 10 = 5 on top of the shot's 100, and 0.5 x -4 = -2 on top of 0.
TEST_F(MissileFactory, TheSourceLendsSideOwnerPrioritiesAndMotion) {
    const int32_t m = model();
    M(m).SRCIMPULSE = 0.5;
    const int32_t ship = body(SHIP, 200, 200);
    MAKE_SOLID(ship, NONE);
    IOBJTYP& S = IOBJS[ship];
    S.FRIENDORFOE = 6;
    S.PLAYERORIGIN = true;
    // The list is cleared and given one odd entry, so that an equal list in the shot must have
    // come from this ship and not from defaults.
    S.TARGPRIOR.fill(0);
    S.TARGPRIOR[TARGSTATION] = 0x93;
    S.RX = 10;
    S.RY = -4;

    const int32_t P = fire(m, {.X = 210, .Y = 200, .SRC = ship});
    EXPECT_EQ(IOBJS[P].FRIENDORFOE, 6);
    EXPECT_TRUE(IOBJS[P].PLAYERORIGIN);
    EXPECT_EQ(IOBJS[P].TARGPRIOR, S.TARGPRIOR);
    EXPECT_EQ(IOBJS[P].CREATEDBY, ship);
    EXPECT_DOUBLE_EQ(IOBJS[P].RX, 100 + 5);
    EXPECT_DOUBLE_EQ(IOBJS[P].RY, -2);
    EXPECT_EQ(IOBJS[P].TARGTYP, TARGNONE);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // Without a source: neutral side, nobody's shot, hunts nothing, its own motion only, and
    // still filed (its cell is found without a hint).
    const int32_t Q = fire(m, {.X = 5000, .Y = -5000, .ANG = 180});
    // The model still has SRCIMPULSE 0.5, but with no source there is no motion to add, and 255
    // stands for the side of nobody.
    EXPECT_EQ(IOBJS[Q].FRIENDORFOE, 255);
    EXPECT_FALSE(IOBJS[Q].PLAYERORIGIN);
    EXPECT_EQ(IOBJS[Q].TARGPRIOR, VALPRIORTYP{});
    EXPECT_EQ(IOBJS[Q].CREATEDBY, NONE);
    EXPECT_NEAR(IOBJS[Q].RX, -100, 1e-9);
    EXPECT_NEAR(IOBJS[Q].RY, 0, 1e-9);
    EXPECT_TRUE(in_cell_list(Q));
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(MissileFactory, ANewShotInAReusedSlotStartsClean) {
    const int32_t m = model();
    const int32_t P = fire(m, {});
    // Fills the fields with values that differ from those a new shot must have, so that anything
    // left over from the old one shows up below.
    as_missle(P).TARGET = 0;
    as_missle(P).HARPOONSPRING = 7;
    as_missle(P).IMPACTLISTN = 3;
    as_missle(P).IMPACTOBJLIST[0] = 0;
    as_missle(P).MISBEAMTYP = 2;
    FREE_IOBJ(P);
    const int32_t Q = fire(m, {});
    // The test says something only if the freed slot is used again, so a different index stops it
    // here.
    ASSERT_EQ(Q, P);
    EXPECT_EQ(as_missle(Q).TARGET, NONE);
    EXPECT_EQ(as_missle(Q).HARPOONSPRING, NONE);
    EXPECT_EQ(as_missle(Q).IMPACTLISTN, 0);
    // Looks at the whole list and not just entry 0, since a stale entry behind IMPACTLISTN would
    // otherwise go unnoticed.
    EXPECT_TRUE(std::all_of(as_missle(Q).IMPACTOBJLIST.begin(), as_missle(Q).IMPACTOBJLIST.end(),
                            [](int32_t v) { return v == NONE; }));
    EXPECT_EQ(as_missle(Q).MISBEAMTYP, NONE);
    EXPECT_EQ(as_missle(Q).SHIPSLOTNR, NONE);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

}  // namespace
