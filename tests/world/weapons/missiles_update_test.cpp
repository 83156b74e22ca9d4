// The projectile section: the start delay with its sound and target, homing (spinning when
// the target cannot be homed on), thrust within its limits, braking, damping, the optic spin and
// growth by ticks, and every end of life: blast, ship (from its model, from a wave template, as
// a reinforcement), passive (with a harpoon's tether), fade-out, plain vanishing, beams drawn
// back, and the tug a dead harpoon lets go.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/myerror.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/kormission.h"
#include "model/tuning.h"
#include "world/testworld.h"
#include "world/weapons/missiles.h"

namespace {

// Ground for the tests of AUTO_MISSLE. They drive it in two ways: frame() runs a whole world frame
// with motion and removal, section_at() runs the projectile section by itself at a chosen time.
// TUNING is global, so it is saved when the fixture is built and put back at the end.
struct Projectiles : TestWorld {
    TUNINGTYP saved_tuning = TUNING;
    int32_t sprite = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        fresh_world();
    }
    // A new world for the next case of a table: no objects, no models, the shot sprite.
    void fresh_world() {
        reset_test_world();
        // Turns damping off, so that speeds in the tests come out as plain sums and products. The
        // damping test sets its own value after this.
        TUNING.IMPDECFAKR = 0;
        sprite = add_rect_sprite(20, 10);  // image size 20
    }
    void TearDown() override {
        // Without this, the damping or turn rate set by one test would carry over into the next.
        TUNING = saved_tuning;
        TestWorld::TearDown();
    }
    // Every model is added before the first launch: a projectile points into the model array.
    static MISSLEMODELTYP& model(int32_t M) { return MISSLEARRAY[static_cast<size_t>(M)]; }
    // Launches without a source, so the shot starts neutral, without a creator and without
    // priorities. Tests that need a side or an owner write them into the object afterwards.
    static int32_t launch(int32_t M, double X = 0, double Y = 0, double ANG = 0, int32_t TRG = NONE, int32_t CLAS = 0) {
        return GET_MISSLE({.MP = &model(M), .X = X, .Y = Y, .ANG = ANG, .CLAS = CLAS, .TRG = TRG});
    }
    // A failed ASSERT in here leaves just this helper, not the test that called it; this also
    // holds for section_at.
    static void frame(int32_t MS) {
        world_frame(MS);
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
    // The section alone at game time NOW, with TIMER ticks in a frame of FRAMEMS.
    static void section_at(int32_t OBJ, int32_t NOW, int32_t TIMER = 1, int32_t FRAMEMS = 20) {
        // Ticks and milliseconds are given separately, so a test can pass 0 ticks with a real
        // frame time and see which effects follow time and which follow ticks.
        set_game_clock(NOW, FRAMEMS);
        AUTO_MISSLE(OBJ, TIMER);
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
    // The walk starts at the newest object, so the first match is the newest. NOT leaves out an
    // object known beforehand, such as the player's ship when a newly made ship is wanted.
    static int32_t newest_of(uint8_t TYP, int32_t NOT = NONE) {
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            if (IOBJS[i].TYP == TYP && i != NOT) return i;
        return NONE;
    }
    static int32_t counter(int32_t C) { return MISSION.RUN.COUNTERS[C].COUNTERVAL; }
    static int32_t sound_gets(uint32_t SAMPLE) {
        int32_t n = 0;
        // The comparison yields 0 or 1 and is added up, which counts the recorded fx_get calls for
        // this one sample.
        for (const SOUNDCALLTYP& c : test_sound.CALLS) n += c.CALL == "fx_get" && c.SAMPLE == SAMPLE;
        return n;
    }
};

// ---- start delay ----

TEST_F(Projectiles, StartDelayEndsOnTimeWithItsFramesTrailAndSound) {
    const int32_t emitting = add_emitter_model(12);
    const int32_t mute = add_emitter_model(13);
    // An emitter model without sounds must not be attached to the shot, although its number is
    // valid.
    EMITTERARRAY[static_cast<size_t>(mute)].SOUNDN = 0;
    struct CASE {
        const char* WHAT;
        int32_t SOUND, CLAS;
        // GETS9 is the number of times sample 9 should be fetched because of this row, EMITTER the
        // emitter the shot should carry after its start.
        int32_t GETS9, EMITTER;
    };
    const std::vector<CASE> cases = {
        {"a sample plays once", 9, MSECWEP, 1, NONE},
        {"an emitter plays on it", EMITTERSOUNDBASE + emitting, MSECWEP, 0, emitting},
        {"an emitter without sounds is silent", EMITTERSOUNDBASE + mute, MSECWEP, 0, NONE},
        {"only rocket-mount shots sound", 9, 0, 0, NONE},
    };
    std::vector<int32_t> models;
    for (const CASE& c : cases) {
        // SOUND has two meanings: below EMITTERSOUNDBASE it is a sample number, from there on an
        // emitter model counted from that base.
        const int32_t M = add_missle_model(sprite);
        model(M).STARTTIME = 3;  // 150 ms
        model(M).IMAGEN = 4;
        model(M).SOUND = c.SOUND;
        models.push_back(M);
    }
    // Each case on its own sample, all in flight together.
    std::vector<int32_t> shots;
    // The shots start 100 units apart in Y, so the place of a sound tells which shot made it. The
    // models were all added in the loop before, because launching stores pointers to them.
    for (size_t k = 0; k < cases.size(); k++) shots.push_back(launch(models[k], 0, 100.0 * k, 0, NONE, cases[k].CLAS));
    // Runs the frames that end at 50 and 100 ms. The start is due at 3 x 50 = 150 ms, so until
    // then STARTCOUNT must stand, one image must show and the trail must be off.
    for (int32_t t = 50; t < 150; t += 50) {
        frame(50);
        for (int32_t P : shots) {
            EXPECT_EQ(IOBJS[P].mis.STARTCOUNT, 150);
            EXPECT_EQ(IOBJS[P].IMAGEN, 1);
            EXPECT_FALSE(IOBJS[P].PSASWITCH);
        }
    }
    // Looked at before the frame that ends the delay, so that a sound played too early cannot pass
    // as the proper one.
    EXPECT_TRUE(test_sound.CALLS.empty());
    frame(50);
    int32_t gets9 = 0;
    for (size_t k = 0; k < cases.size(); k++) {
        SCOPED_TRACE(cases[k].WHAT);
        const int32_t P = shots[k];
        // A STARTCOUNT of 0 marks the shot as started. It has to be cleared, or the start with its
        // sound would come again in the next frame.
        EXPECT_EQ(IOBJS[P].mis.STARTCOUNT, 0);
        EXPECT_EQ(IOBJS[P].IMAGEN, 4);
        EXPECT_TRUE(IOBJS[P].PSASWITCH && IOBJS[P].PSBSWITCH);
        EXPECT_EQ(IOBJS[P].EMITTER, cases[k].EMITTER);
        gets9 += cases[k].GETS9;
    }
    // The one sample played is heard where its shot is.
    EXPECT_EQ(sound_gets(9), gets9);
    // Samples 12 and 13 belong to the emitters and must not be fetched directly by the projectile
    // section.
    EXPECT_EQ(sound_gets(12) + sound_gets(13), 0);
    for (const SOUNDCALLTYP& c : test_sound.CALLS) {
        if (c.CALL == "fx_get") {
            // Y = 0 is the row of the first shot. The last shot has the same sample number but no
            // MSECWEP, and it flies at Y = 300.
            EXPECT_FLOAT_EQ(c.Y, 0);
        }
    }
}

TEST_F(Projectiles, HomingShotPicksItsTargetWhenItsDelayEnds) {
    const int32_t M = add_missle_model(sprite);
    // Two ticks are 100 ms: the first frame of 50 ms leaves the shot waiting, the second ends the
    // delay and picks the target.
    model(M).STARTTIME = 2;
    model(M).CONTROL = 1;
    ENTRYTYP foe;
    foe.TARGTYP = TARGSFIGHTER;
    foe.FRIENDORFOE = 2;
    foe.SOLID = true;
    const int32_t T = enter_object(SHIP, 300, 0, 0, foe);
    const int32_t P = launch(M);
    // Side and priorities are written in after the launch, which works because the delayed start
    // puts off the choice of target. Without a source the shot would otherwise hunt nothing.
    IOBJS[P].FRIENDORFOE = 1;
    IOBJS[P].TARGPRIOR[TARGSFIGHTER] = 1 | (3 << 4);
    frame(50);
    EXPECT_EQ(IOBJS[P].mis.TARGET, NONE);
    frame(50);
    EXPECT_EQ(IOBJS[P].mis.TARGET, T);
}

// ---- homing ----

TEST_F(Projectiles, HomingTurnsTowardTheTargetOrSpinsWhenItCannot) {
    // A point at distance 100 that lies 5 degrees to the left of heading 0, for the row where the
    // turn is nearly done.
    const double c5 = 100 * std::cos(5 * DEG_TO_RAD), s5 = 100 * std::sin(5 * DEG_TO_RAD);
    struct CASE {
        const char* WHAT;
        double TX, TY;
        bool ROCKETPROOF, INVISIBLE, DYING;
        int32_t NOW;
        bool ODD;
        // DEBIT is the heading asked for, with NOLINK for none, and VANGLESET the turn rate asked
        // for. Large differences reach the limit of 10 with the sign of the shorter way: a goal of
        // 270 is 90 to the right and gives -10.
        double DEBIT, VANGLESET;
    };
    // Heading 0 runs along +X; a point at -Y lies 90 degrees to the left.
    const std::vector<CASE> cases = {
        {"left", 0, -100, false, false, false, 200, false, 90, 10},
        {"right", 0, 100, false, false, false, 200, false, 270, -10},
        {"behind", -100, 0, false, false, false, 200, false, 180, 10},
        // 5 x (5 / 10 + 0.1): the turn slows down near its goal.
        {"nearly ahead", c5, -s5, false, false, false, 200, false, 5, 3},
        {"rocket-proof, even index", 0, -100, true, false, false, 200, false, NOLINK, 10},
        {"rocket-proof, odd index", 0, -100, true, false, false, 200, true, NOLINK, -10},
        {"invisible target", 0, -100, false, true, false, 200, true, NOLINK, -10},
        {"dying target is not followed", 0, -100, false, false, true, 200, false, NOLINK, 0},
        {"not yet steering", 0, -100, false, false, false, 150, false, NOLINK, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        fresh_world();
        const int32_t M = add_missle_model(sprite);
        model(M).CONTROL = 1;
        model(M).MAXANGRATE = 10;
        // Steering is allowed from 200 ms on. Most rows run exactly at that time, which shows that
        // the limit itself already counts, and the last runs at 150 ms.
        model(M).CONTROLSTARTTIME = 4;  // 200 ms
        const int32_t T = enter_object(SHIP, c.TX, c.TY);
        if (c.ROCKETPROOF) IOBJS[T].ship.ROCKETPROOF = 1;
        // A fade factor of 0 makes the target invisible. The shot keeps it but cannot home on it,
        // so it spins just as it does for a rocket-proof ship.
        if (c.INVISIBLE) IOBJS[T].FADEFAK = 0;
        if (c.DYING) IOBJS[T].STATE |= KILL;
        // Slot parity decides the spin: take one more slot when the parity is wrong.
        if ((IOBJFREE % 2 != 0) != c.ODD) enter_object(EFFECT, 0, 0);
        const int32_t P = launch(M, 0, 0, 0, T);
        // The way of the spin depends on the slot number, even to the left and odd to the right,
        // so a wrong parity would make the expected sign meaningless.
        ASSERT_EQ(P % 2 != 0, c.ODD);
        set_game_clock(c.NOW, 20);
        // Called with 0 ticks: the steering demand is renewed in every frame, also in one that
        // completes no tick.
        AUTO_MISSLE(P, 0);
        EXPECT_NEAR(IOBJS[P].DEBITANGLE, c.DEBIT, 1e-9);
        EXPECT_NEAR(IOBJS[P].VANGLESET, c.VANGLESET, 1e-9);
    }
}

TEST_F(Projectiles, HomingMissileFollowsAMovingTarget) {
    const int32_t M = add_missle_model(sprite);
    model(M).CONTROL = 1;
    model(M).MAXANGRATE = 10;
    // 100 ticks are 5000 ms, well beyond the 30 frames of 20 ms flown here, so the end of life
    // does not interfere.
    model(M).DURATION = 100;
    TUNING.TURNACCEL = 1;  // the turn rate follows the demand at once
    const int32_t T = enter_object(SHIP, 0, -400);
    IOBJS[T].RX = 200;  // 20 units a frame of 20 ms
    const int32_t P = launch(M, 0, 0, 0, T);
    for (int32_t f = 0; f < 30; f++) {
        frame(20);
        // The heading asked for is the target's bearing from where the missile now is.
        const IOBJTYP& O = IOBJS[P];
        // The Y difference is negated because headings grow toward -Y. The position is read after
        // the frame's motion, whereas the demand set during that frame was made from the older
        // positions.
        const double bearing = std::atan2(-(IOBJS[T].Y - O.Y), IOBJS[T].X - O.X) / DEG_TO_RAD;
        world_frame(0);  // a frame of no time: the section alone sees the new positions
        // atan2 gives -180 to 180 while DEBITANGLE runs through 0 to 360, so the two are compared
        // as a turn and not as plain numbers.
        EXPECT_NEAR(DIFFANGLE(IOBJS[P].DEBITANGLE, bearing), 0, 1e-6) << "frame " << f;
    }
    // It has turned from heading 0 toward the target passing above it.
    EXPECT_GT(IOBJS[P].ANGLE, 20);
    EXPECT_LT(IOBJS[P].ANGLE, 90);
}

// ---- thrust, braking, damping ----

TEST_F(Projectiles, ThrustStaysWithinZeroAndTopSpeedAndBrakesNearTheTarget) {
    struct CASE {
        const char* WHAT;
        // CONTROL 2 is the kind of homing that brakes close to its target; with 1 the shot keeps
        // thrusting, as the row at distance 30 shows.
        int32_t ACCEL, CONTROL;
        double TARGETDIST;  // 0: no target
        double SPEED, AFTER;
    };
    // ACCEL 100 per tick is 2 per ms: 40 in a frame of 20 ms; top speed 100.
    const std::vector<CASE> cases = {
        {"speeds up", 100, 0, 0, 0, 40},
        {"held at top speed", 100, 0, 0, 90, 100},
        {"far from its target", 100, 2, 200, 40, 80},
        {"brakes within 50", 100, 2, 30, 60, 20},
        {"brakes, but not below 0", 100, 2, 30, 20, 0},
        {"a plain homing shot does not brake", 100, 1, 30, 40, 80},
        {"slows down", -100, 0, 0, 100, 60},
        {"slows down to a stop", -100, 0, 0, 20, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        fresh_world();
        const int32_t M = add_missle_model(sprite);
        model(M).ACCEL = c.ACCEL;
        model(M).CONTROL = c.CONTROL;
        // Places the target straight ahead on the X axis, so that its X is the distance and
        // turning plays no part.
        const int32_t T = c.TARGETDIST > 0 ? enter_object(SHIP, c.TARGETDIST, 0) : NONE;
        const int32_t P = launch(M, 0, 0, 0, T);
        // Overwrites the start speed that the launch chose, which is 0 or 100 depending on the
        // sign of ACCEL. The top speed of 100 set by the launch stays, so 90 + 40 is cut to 100,
        // and 20 - 40 is held at 0.
        IOBJS[P].SPEED = c.SPEED;
        section_at(P, 20);
        EXPECT_DOUBLE_EQ(IOBJS[P].SPEED, c.AFTER);
    }
}

TEST_F(Projectiles, OnlyThrustingOrHomingShotsAreDamped) {
    // The share lost per ms. A frame of 20 ms leaves 1 - 0.2 = 0.8 of the motion, and 10 becomes
    // 8. At 200 ms the factor would be 1 - 2 = -1, so it has to be held at 0 or the shot would fly
    // backwards.
    TUNING.IMPDECFAKR = 0.01;
    struct CASE {
        const char* WHAT;
        int32_t ACCEL, CONTROL, FRAMEMS;
        double RX;
    };
    const std::vector<CASE> cases = {
        {"a plain shot keeps its speed", 0, 0, 20, 10},
        {"thrusting: 1 - 20 x 0.01", 100, 0, 20, 8},
        {"homing", 0, 1, 20, 8},
        {"a long frame stops it, never reverses it", 100, 0, 200, 0},
    };
    std::vector<int32_t> models;
    for (const CASE& c : cases) {
        models.push_back(add_missle_model(sprite));
        model(models.back()).ACCEL = c.ACCEL;
        model(models.back()).CONTROL = c.CONTROL;
    }
    for (size_t k = 0; k < cases.size(); k++) {
        SCOPED_TRACE(cases[k].WHAT);
        const int32_t P = launch(models[k]);
        IOBJS[P].RX = 10;
        // The opposite sign in Y shows that both parts are scaled by one factor and keep their
        // direction.
        IOBJS[P].RY = -10;
        // No ticks are passed, since damping goes by the frame's milliseconds.
        section_at(P, 20, 0, cases[k].FRAMEMS);
        EXPECT_DOUBLE_EQ(IOBJS[P].RX, cases[k].RX);
        EXPECT_DOUBLE_EQ(IOBJS[P].RY, -cases[k].RX);
    }
}

// ---- optic spin and growth ----

TEST_F(Projectiles, GrowsByTicksAndSpinsItsOpticByFrameTime) {
    struct CASE {
        const char* WHAT;
        bool SPRITE;
        // SIZECHANGERATE decides what SIZECHANGE does. With a rate of 0 the factor multiplies the
        // scale on each tick; otherwise the rate, divided by the image size, is added to the scale
        // and the factor then shrinks the rate itself. In the third row 4 becomes 2 and then 1.
        double SIZECHANGE, SIZECHANGERATE;
        double SFAKTOR, RATEAFTER;
        int32_t SIZEB;
    };
    // Two ticks; the sprite is 20 wide and 10 high (image size 20; SIZEB = 10 x scale).
    const std::vector<CASE> cases = {
        {"no change", true, 1, 0, 1.5, 0, 15},
        {"by a factor: 1.5 x 1.1 x 1.1", true, 1.1, 0, 1.815, 0, 18},
        {"by a rate: 1.5 + 4 / 20 + 2 / 20", true, 0.5, 4, 1.8, 1, 18},
        {"without a sprite there is no size to change", false, 2, 4, 1.5, 4, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        // Without a sprite the image size would be no usable divisor, so scale and rate must both
        // stay as they were.
        const int32_t M = add_missle_model(c.SPRITE ? sprite : NONE);
        model(M).SIZECHANGE = c.SIZECHANGE;
        model(M).SIZECHANGERATE = c.SIZECHANGERATE;
        model(M).OPTICANGRATE = 6;
        const int32_t P = launch(M);
        IOBJS[P].mis.ECOUNT = 3;
        // Two ticks in a frame of 100 ms: growth and ECOUNT take two steps, 3 - 2 = 1, while the
        // optic turns by the time, 6 x 100 / 30 = 20 degrees.
        section_at(P, 100, 2, 100);
        EXPECT_NEAR(IOBJS[P].SFAKTOR, c.SFAKTOR, 1e-12);
        EXPECT_NEAR(IOBJS[P].mis.SIZECHANGERATE, c.RATEAFTER, 1e-12);
        EXPECT_EQ(IOBJS[P].SIZEB, c.SIZEB);
        EXPECT_EQ(IOBJS[P].mis.ECOUNT, 1);
        EXPECT_NEAR(IOBJS[P].mis.OPTICANG, 6 * 100.0 / 30, 1e-12);
    }
}

// ---- end of life ----

TEST_F(Projectiles, BlastAtTheEndOfLifeStopsTheShotUnlessItPenetrates) {
    for (bool penetrate : {false, true}) {
        SCOPED_TRACE(penetrate ? "penetrating" : "stopping");
        fresh_world();
        const int32_t XM = add_explosion_model();
        const int32_t M = add_missle_model(sprite);
        // The blast model gives the shot an action for the end of its life. PENETRATE then decides
        // whether the shot's motion is stopped or passed on to the blast.
        model(M).EXPLOSION = XM;
        model(M).PENETRATE = penetrate;
        model(M).DURATION = 2;
        const int32_t T = enter_object(SHIP, 500, 0);
        const int32_t P = launch(M, 0, 0, 0, T);
        // The shot must be in the grid first, or finding it outside afterwards would prove
        // nothing.
        ASSERT_NE(IOBJS[P].QUADRANT, NOLINK);
        frame(50);
        EXPECT_EQ(newest_of(TEXPLOSION), NONE);
        frame(50);  // life over at 100 ms, before this frame's motion
        const int32_t E = newest_of(TEXPLOSION);
        ASSERT_NE(E, NONE);
        EXPECT_TRUE(IOBJS[P].STATE & KILL);
        // The dead shot leaves the grid in the same frame, although the object lives on until the
        // next one.
        EXPECT_EQ(IOBJS[P].QUADRANT, NOLINK);
        // The blast takes over the target the shot was flying at.
        EXPECT_EQ(IOBJS[E].expl.EXPLOSIONTARGET, T);
        // Ended at 25 (100 per 200 ms for 50 ms); a penetrating blast flies on with the shot's speed.
        EXPECT_DOUBLE_EQ(IOBJS[E].X, penetrate ? 50 : 25);
        EXPECT_DOUBLE_EQ(IOBJS[P].RX, penetrate ? 100 : 0);
        // KILL only marks an object; the following frame removes it. The blast must not go with
        // it.
        frame(50);
        EXPECT_FALSE(object_live(P));
        EXPECT_TRUE(object_live(E));
    }
}

// The end comes in two steps: the frame in which the life runs out sets KILL, and the next one
// frees the object, however short it is.
TEST_F(Projectiles, ShotWithoutEndActionVanishesTheFrameItsLifeEnds) {
    const int32_t M = add_missle_model(sprite);
    model(M).DURATION = 1;
    const int32_t P = launch(M);
    frame(50);
    EXPECT_TRUE(IOBJS[P].STATE & KILL);
    frame(20);
    EXPECT_FALSE(object_live(P));
}

TEST_F(Projectiles, FadesOutOverItsPostDurationAndStopsHittingWhenFaint) {
    const int32_t M = add_missle_model(sprite);
    model(M).DURATION = 1;
    // The fade takes 4 ticks, 1 / 4 = 0.25 each. It replaces the immediate end, so the shot lives
    // on after its lifetime.
    model(M).FADEOUTPOSTDURATION = 4;
    const int32_t P = launch(M);
    frame(50);  // life over: the fade starts, a quarter a tick
    EXPECT_DOUBLE_EQ(IOBJS[P].FADESTEP, -0.25);
    EXPECT_NE(IOBJS[P].QUADRANT, NOLINK);
    const std::vector<double> fades = {0.75, 0.5, 0.25};
    for (double f : fades) {
        frame(50);
        EXPECT_DOUBLE_EQ(IOBJS[P].FADEFAK, f);
        // The shot still hits at 0.5 but has left the grid at 0.25, before it is fully gone.
        EXPECT_EQ(IOBJS[P].QUADRANT != NOLINK, f > 0.25) << f;
        EXPECT_FALSE(IOBJS[P].STATE & KILL);
    }
    frame(50);
    EXPECT_DOUBLE_EQ(IOBJS[P].FADEFAK, 0);
    // KILL must wait until the fade has reached 0, otherwise the shot would vanish while it can
    // still be seen.
    EXPECT_TRUE(IOBJS[P].STATE & KILL);
}

// Adds a player's ship of side 1 and two ship models, so that a test can tell which model a new
// ship was built from. The world is set up first by the base class, because that reset would wipe
// out the models and the ship.
struct ShipMaking : Projectiles {
    int32_t made = NONE, own = NONE, player = NONE;
    void SetUp() override {
        Projectiles::SetUp();
        made = add_ship_model(sprite, "made");
        own = add_ship_model(sprite, "player");
        player = add_plain_ship(own, 1000, 1000);
        IOBJS[player].FRIENDORFOE = 1;
        // Makes the player's ship the one the camera follows, which is the reference point for
        // arriving reinforcements.
        VIEW.REFOBJ = player;
    }
    // A shot at (101.6, -50.4) heading 30.4, drifting (5, -3), of side 2, created by the player.
    int32_t shot_of(int32_t M) {
        const int32_t P = launch(M, 101.6, -50.4, 30.4);
        IOBJS[P].X = 101.6;
        IOBJS[P].Y = -50.4;
        IOBJS[P].ANGLE = 30.4;
        // This drift does not fit the heading, and side and priorities differ from the defaults.
        // Whatever shows these values in the new ship was therefore taken from the shot.
        IOBJS[P].RX = 5;
        IOBJS[P].RY = -3;
        IOBJS[P].FRIENDORFOE = 2;
        IOBJS[P].CREATEDBY = player;
        IOBJS[P].TARGPRIOR.fill(5);
        return P;
    }
};

TEST_F(ShipMaking, ShotTurnsIntoAShipOfItsModel) {
    const int32_t M = add_missle_model(sprite);
    model(M).CREATEOBJ = made;
    // CREATEFLAG makes CREATEOBJ a number of a ship model; the test with the passive leaves it
    // unset and the same field names a passive model.
    model(M).CREATEFLAG = true;
    const int32_t P = shot_of(M);
    section_at(P, IOBJS[P].mis.KILLCOUNT);
    const int32_t S = newest_of(SHIP, player);
    ASSERT_NE(S, NONE);
    EXPECT_TRUE(IOBJS[P].STATE & KILL);
    EXPECT_EQ(IOBJS[S].ship.SHIPTYPUS, made);
    // Position and heading are rounded to whole numbers, 101.6 to 102, -50.4 to -50 and 30.4 to
    // 30, but the motion is passed on unrounded.
    EXPECT_DOUBLE_EQ(IOBJS[S].X, 102);
    EXPECT_DOUBLE_EQ(IOBJS[S].Y, -50);
    EXPECT_DOUBLE_EQ(IOBJS[S].ANGLE, 30);
    EXPECT_DOUBLE_EQ(IOBJS[S].RX, 5);
    EXPECT_DOUBLE_EQ(IOBJS[S].RY, -3);
    EXPECT_EQ(IOBJS[S].FRIENDORFOE, 2);
    EXPECT_EQ(IOBJS[S].TARGPRIOR[0], 5u);
    EXPECT_EQ(IOBJS[S].CREATEDBY, player);
    // The new ship belongs to the player and yet must be able to collide with its creator, so this
    // is expected to be 0.
    EXPECT_EQ(IOBJS[S].CREATORCOLLISION, 0);
    EXPECT_DOUBLE_EQ(IOBJS[S].FADEFAK, 1);
    // Side 2 is hostile to the player, so the ship goes onto the enemy counter and, not being
    // prime, onto the one for other enemies.
    EXPECT_EQ(counter(COUNTERENEMIES), 1);
    EXPECT_EQ(counter(COUNTEROTHERENEMIES), 1);
    EXPECT_EQ(counter(COUNTERFRIENDS), 0);
}

TEST_F(ShipMaking, WaveTemplateGivesTheShipItsSideAndPrioritiesAndCountsItAsPrime) {
    MISSION.WAVEN = 1;
    // Two objects, of which the second is used, so that a lookup ignoring INDEX would find an
    // empty entry.
    MISSION.WAVES[0].OBJN = 2;
    WOBJTYP& W = MISSION.WAVES[0].OBJS[1];
    W.TYP = made;
    W.FOF = 1;
    W.PRIME = true;
    W.ATTDIST = 500;
    W.TARGPRIOR[7] = 77;
    const int32_t M = add_missle_model(sprite);
    model(M).CREATEOBJ = own;  // the template's model wins
    model(M).CREATEFLAG = true;
    // The entry is found by SHIPMODEL, which must equal the shot's CREATEOBJ. REGION and INDEX
    // then lead to MISSION.WAVES[0].OBJS[1].
    PLAY.MINIONOVERWRITE[0] = {.SHIPMODEL = own, .REGION = 0, .INDEX = 1};
    const int32_t P = shot_of(M);
    section_at(P, IOBJS[P].mis.KILLCOUNT);
    const int32_t S = newest_of(SHIP, player);
    ASSERT_NE(S, NONE);
    EXPECT_EQ(IOBJS[S].ship.SHIPTYPUS, made);
    // The side is the template's 1 and not the shot's 2, which also moves the ship from the enemy
    // counters to those of the friends.
    EXPECT_EQ(IOBJS[S].FRIENDORFOE, 1);
    EXPECT_TRUE(IOBJS[S].ship.PRIME);
    EXPECT_EQ(IOBJS[S].ship.ATTACKDIST, 500);
    EXPECT_EQ(IOBJS[S].TARGPRIOR[7], 77u);
    EXPECT_NE(IOBJS[S].TARGPRIOR[0], 5u);  // the ship's own, not the shot's
    // The purge takes a prime ship off the prime counter: it is counted there.
    EXPECT_EQ(counter(COUNTERFRIENDS), 1);
    EXPECT_EQ(counter(COUNTERPRIMEFRIENDS), 1);
    EXPECT_EQ(counter(COUNTEROTHERFRIENDS), 0);
    EXPECT_EQ(counter(COUNTERENEMIES), 0);
}

TEST_F(ShipMaking, MissingWaveObjectFallsBackToTheModelWithAWarning) {
    const int32_t M = add_missle_model(sprite);
    model(M).CREATEOBJ = made;
    model(M).CREATEFLAG = true;
    // No wave was set up in this test, so REGION 3 leads nowhere. The ship must still appear,
    // built from the model, with the side of the shot.
    PLAY.MINIONOVERWRITE[0] = {.SHIPMODEL = made, .REGION = 3, .INDEX = 0};
    const int32_t P = shot_of(M);
    // The counter runs on through the program, so the number before the call is kept and only the
    // increase is compared.
    const int32_t warnings = WARNINGCOUNTER();
    section_at(P, IOBJS[P].mis.KILLCOUNT);
    EXPECT_EQ(WARNINGCOUNTER(), warnings + 1);
    const int32_t S = newest_of(SHIP, player);
    ASSERT_NE(S, NONE);
    EXPECT_EQ(IOBJS[S].FRIENDORFOE, 2);
}

TEST_F(ShipMaking, ReinforcementArrives2100FromTheCamerasShip) {
    const int32_t M = add_missle_model(sprite);
    model(M).CREATEOBJ = made;
    model(M).CREATEFLAG = true;
    // Changes where the ship appears: it is placed around the camera's ship at (1000, 1000), and
    // the end point of the shot at (101.6, -50.4) plays no part.
    model(M).REINFORCEMENT = true;
    const int32_t P = shot_of(M);
    section_at(P, IOBJS[P].mis.KILLCOUNT);
    const int32_t S = newest_of(SHIP, player);
    ASSERT_NE(S, NONE);
    // Random direction 180 (table 0.5): straight below the player's ship.
    EXPECT_NEAR(IOBJS[S].X, 1000, 1e-9);
    EXPECT_NEAR(IOBJS[S].Y, 1000 - 2100, 1e-9);
    // The drift of 5 is dropped, unlike for a ship that takes the place of its shot.
    EXPECT_DOUBLE_EQ(IOBJS[S].RX, 0);
}

TEST_F(Projectiles, ShotTurnsIntoAPassiveWithItsMomentumOpticAndTether) {
    const int32_t rock = add_passive_model(sprite);
    struct CASE {
        const char* WHAT;
        int32_t OPTICANGRATE;
        double ANGLE, VANGLE;
    };
    // With an optic spin the passive continues what was seen: the optic angle of 400 wraps to 40
    // and the spin rate becomes its VANGLE. Without one the heading of 30.2 is rounded to 30 and
    // the passive does not turn.
    const std::vector<CASE> cases = {
        {"shows the shot's optic and keeps turning", 6, 40, 6},
        {"without optic it takes the heading", 0, 30, 0},
    };
    std::vector<int32_t> models;
    for (const CASE& c : cases) {
        models.push_back(add_missle_model(sprite));
        model(models.back()).CREATEOBJ = rock;
        model(models.back()).OPTICANGRATE = c.OPTICANGRATE;
    }
    for (size_t k = 0; k < cases.size(); k++) {
        SCOPED_TRACE(cases[k].WHAT);
        const int32_t owner = enter_object(SHIP, -300, 0);
        const int32_t P = launch(models[k], 20.4, 10.6, 30.2);
        IOBJS[P].RX = 5;
        IOBJS[P].RY = -3;
        IOBJS[P].mis.OPTICANG = 400;
        IOBJS[P].CREATEDBY = owner;
        // Ties the shot to its owner as a harpoon would be. The spring's second end is the shot,
        // and it is this end that must move to the passive.
        const int32_t SP = GET_SPRING({.LEN = 10, .OBJ1 = owner, .OBJ2 = P});
        SPRINGS[SP].CHAINCODE = chain_list_end(owner);
        IOBJS[P].mis.HARPOONSPRING = SP;
        section_at(P, IOBJS[P].mis.KILLCOUNT, 0);
        const int32_t A = newest_of(ASTEROID);
        ASSERT_NE(A, NONE);
        EXPECT_TRUE(IOBJS[P].STATE & KILL);
        EXPECT_DOUBLE_EQ(IOBJS[A].X, 20);
        // Rounded to the nearest whole number, not cut off: 10.6 becomes 11, while 20.4 becomes
        // 20.
        EXPECT_DOUBLE_EQ(IOBJS[A].Y, 11);
        EXPECT_DOUBLE_EQ(IOBJS[A].RX, 5);
        EXPECT_DOUBLE_EQ(IOBJS[A].RY, -3);
        EXPECT_DOUBLE_EQ(IOBJS[A].ANGLE, cases[k].ANGLE);
        EXPECT_DOUBLE_EQ(IOBJS[A].VANGLE, cases[k].VANGLE);
        EXPECT_EQ(IOBJS[A].CREATEDBY, owner);
        EXPECT_EQ(IOBJS[A].CREATORCOLLISION, 0);
        // The tether now holds the passive, and the ship tows it.
        EXPECT_EQ(SPRINGS[SP].OBJB, A);
        // The spring keeps its own copies of mass and inertia for its ends. They have to be
        // renewed with the body, or the tether would pull with the values of the shot that is
        // gone.
        EXPECT_DOUBLE_EQ(SPRINGS[SP].MB, IOBJS[A].OM);
        EXPECT_DOUBLE_EQ(SPRINGS[SP].JB, IOBJS[A].OJ);
        // The dying shot must give up the spring, since it now belongs to the passive.
        EXPECT_EQ(IOBJS[P].mis.HARPOONSPRING, NONE);
        // The owner's tug value has to equal the spring's CHAINCODE, which was made by the same
        // call above; this is how the ship knows the chain as its tow.
        EXPECT_EQ(IOBJS[owner].ship.SHIPTUGVAL, chain_list_end(owner));
        EXPECT_EQ(IOBJS[owner].ship.SHIPTUGTYP, 0);
        // A whole frame removes the dead shot and moves the bodies on the spring, which would
        // bring out a link still pointing at the shot.
        world_frame(20);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// A holder is released when its tug value is NOLINK, a harpoon still out, or the code of this
// harpoon's chain. Any other code means that it already tows something else and must be left
// alone.
TEST_F(Projectiles, DeadHarpoonFreesThePipeOrShipThatHeldIt) {
    const int32_t M = add_missle_model(sprite);
    struct CASE {
        const char* WHAT;
        bool PIPE;
        int32_t HELD, AFTER;
    };
    // Two chain codes that differ; the test relies only on their being equal or not.
    const int32_t own = 100007, other = 100008;
    const std::vector<CASE> cases = {
        {"pipe with a harpoon out", true, NOLINK, NONE},    {"pipe holding this chain", true, own, NONE},
        {"pipe holding another chain", true, other, other}, {"ship with a harpoon out", false, NOLINK, NONE},
        {"ship holding this chain", false, own, NONE},      {"ship holding another chain", false, other, other},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        const int32_t ship = enter_object(SHIP, -300, 0);
        const int32_t pipe = enter_object(EFFECT, -290, 0);
        IOBJS[pipe].eff.EFFECTTYP = EFFECTPIPE;
        const int32_t P = launch(M);
        IOBJS[P].CREATEDBY = ship;
        const int32_t SP = GET_SPRING({.LEN = 10, .OBJ1 = ship, .OBJ2 = P});
        SPRINGS[SP].CHAINCODE = own;
        IOBJS[P].mis.HARPOONSPRING = SP;
        if (c.PIPE) {
            // With SOURCEPIPE set, the pipe is the holder. The ship gets the same value two lines
            // on, to show that it is not released along with the pipe.
            IOBJS[P].mis.SOURCEPIPE = pipe;
            IOBJS[pipe].eff.pipe.PIPETUGVAL = c.HELD;
            IOBJS[ship].ship.SHIPTUGVAL = c.HELD;
        } else {
            IOBJS[ship].ship.SHIPTUGVAL = c.HELD;
        }
        section_at(P, IOBJS[P].mis.KILLCOUNT);
        EXPECT_TRUE(IOBJS[P].STATE & KILL);
        if (c.PIPE) {
            EXPECT_EQ(IOBJS[pipe].eff.pipe.PIPETUGVAL, c.AFTER);
            EXPECT_EQ(IOBJS[ship].ship.SHIPTUGVAL, c.HELD);  // the pipe's, not the ship's
        } else {
            EXPECT_EQ(IOBJS[ship].ship.SHIPTUGVAL, c.AFTER);
        }
    }
}

// ---- beams ----

TEST_F(Projectiles, BeamEndsByItsExtendType) {
    struct CASE {
        const char* WHAT;
        int32_t EXTENDTYP, FADEOUT;
        int32_t PAST;  // ms past the end of its life
        // DIFFX is how far the beam still reaches, 0 when it is drawn in. Together with PAST and
        // FADEFAK it puts the beam into one stage of its end without playing the earlier ones.
        double DIFFX, FADEFAK;
        double SPEED;  // afterwards; the beam stood at 30
        bool HIDDEN, GUNGONE, FADING;
    };
    // Type 1 draws back at POSTHITSPEEDFACTOR times the model's speed, 0.5 x 100 = 50, and type 2
    // at the full 100; the minus sign means inward. A speed of 30 in a row says that drawing back
    // has not begun at that stage.
    const std::vector<CASE> cases = {
        {"0: finished at once", 0, 0, 0, 80, 1, 30, true, true, false},
        {"1: stays out at first", 1, 4, 20, 80, 1, 30, false, false, false},
        {"1: then draws back at half speed and fades", 1, 4, 60, 80, 1, -50, false, false, true},
        {"1: finished once drawn in", 1, 4, 60, 0, 1, -50, true, true, true},
        {"2: hidden at once", 2, 0, 20, 80, 1, 30, true, false, false},
        {"2: then drawn back at full speed", 2, 0, 60, 80, 1, -100, true, true, false},
        {"2: with a fade it fades first", 2, 4, 60, 80, 0.5, 30, false, false, true},
        {"2: and is drawn back once faded", 2, 4, 60, 80, 0, -100, true, true, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        fresh_world();
        const int32_t B = add_beam_model(NONE);
        BEAMARRAY[static_cast<size_t>(B)].EXTENDTYP = c.EXTENDTYP;
        BEAMARRAY[static_cast<size_t>(B)].POSTHITSPEEDFACTOR = 0.5;
        BEAMARRAY[static_cast<size_t>(B)].VISIBELTYP = 1;
        BEAMARRAY[static_cast<size_t>(B)].ANIMATETYP = 1;
        const int32_t M = add_missle_model(sprite);
        model(M).FADEOUTPOSTDURATION = c.FADEOUT;
        const int32_t gun = enter_object(GUN, 0, 0);
        const int32_t P = launch(M);
        // The launch makes an ordinary shot. The beam model and the gun that carries it are
        // written in afterwards, before the section sees the shot.
        IOBJS[P].mis.MISBEAMTYP = B;
        IOBJS[P].mis.ONESHOTBEAMGUN = gun;
        // Starts above 0, so the 0 expected later shows that a beam past its life has lost its
        // energy at whatever stage it is.
        IOBJS[P].mis.ERG = 10;
        IOBJS[P].mis.DIFFX = c.DIFFX;
        IOBJS[P].SPEED = 30;
        IOBJS[P].FADEFAK = c.FADEFAK;
        // PAST is counted from the end of life: 20 ms falls into the first stage, 60 ms into the
        // one after it.
        section_at(P, IOBJS[P].mis.KILLCOUNT + c.PAST, 0);
        EXPECT_FALSE(IOBJS[P].STATE & KILL);  // a beam stays with its gun
        EXPECT_DOUBLE_EQ(IOBJS[P].mis.ERG, 0);
        EXPECT_DOUBLE_EQ(IOBJS[P].SPEED, c.SPEED);
        EXPECT_EQ((IOBJS[P].STATE & INVISIBEL) != 0, c.HIDDEN);
        // Hiding a beam takes three things together: the INVISIBEL bit, the halted image and the
        // particle switch.
        EXPECT_EQ(IOBJS[P].IMAGEPAUSED, c.HIDDEN);
        EXPECT_EQ(!IOBJS[P].PSASWITCH, c.HIDDEN);
        // When the beam is finished, its one-shot gun is marked for removal instead of the beam
        // itself.
        EXPECT_EQ((IOBJS[gun].STATE & KILL) != 0, c.GUNGONE);
        EXPECT_EQ(IOBJS[P].FADESTEP < 0, c.FADING);
    }
}

// ---- ticks, not frames ----

TEST_F(Projectiles, SameFlightAfterOneSecondAtAnyFrameRate) {
    // A frame lasts 50 ms at 20 fps, exactly one tick, and at the other two rates less than a
    // tick. Effects that go by ticks must then wait for several frames to add up.
    for (double fps : {20.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        fresh_world();
        const int32_t M = add_missle_model(sprite);
        model(M).STARTTIME = 3;
        model(M).IMAGEN = 3;
        model(M).SIZECHANGE = 1.02;
        model(M).OPTICANGRATE = 3;
        model(M).ACCEL = 10;  // 0.2 per ms: top speed 100 after 500 ms of thrust
        // 100 ticks are 5000 ms, so the shot is still in flight when the second is over.
        model(M).DURATION = 100;
        const int32_t P = launch(M);
        IOBJS[P].mis.ECOUNT = 30;
        int32_t started = NONE;
        frames_at(fps, 0, 1000, [&] {
            ASSERT_EQ(VALIDATE_WORLD(), "");
            // Keeps the game time at the first frame in which the shot counts as started; later
            // frames leave it unchanged.
            if (started == NONE && IOBJS[P].mis.STARTCOUNT == 0) started = WATCH[1].COUNT;
        });
        EXPECT_GE(started, 150);
        // The start can be noticed at the earliest at 150 ms and at the latest one frame after
        // that, with 1 ms allowed for frames of uneven length.
        EXPECT_LT(started, 150 + 1000 / fps + 1);
        EXPECT_EQ(IOBJS[P].IMAGEN, 3);
        // 20 ticks in the second: 1.5 x 1.02^20, and 20 drawn off the count.
        EXPECT_NEAR(IOBJS[P].SFAKTOR, 1.5 * std::pow(1.02, 20), 1e-9);
        // 30 - 20 = 10: the count and the growth use all 20 ticks, including the 3 of the start
        // delay.
        EXPECT_EQ(IOBJS[P].mis.ECOUNT, 10);
        // 3 x 1000 / 30 = 100, so the optic also turns through the whole second and does not wait
        // for the start.
        EXPECT_NEAR(IOBJS[P].mis.OPTICANG, 100, 1e-9);
        // After the delay there are 850 ms left and the thrust needs 500 to reach 100, so the top
        // speed is held at each frame rate.
        EXPECT_DOUBLE_EQ(IOBJS[P].SPEED, 100);
    }
}

}  // namespace
