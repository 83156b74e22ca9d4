#include "world/behaviour/update.h"

#include <cmath>
#include <vector>

#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/timer.h"
#include "world/pools/records.h"
#include "world/testworld.h"
#include "world/weapons/explosions.h"

namespace {

struct UpdateTest : TestWorld {
    int32_t sprite = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        sprite = add_rect_sprite(10, 10);
        for (int32_t k = 0; k < 7; k++) add_rect_sprite(10, 10);  // frames 1..7 follow
        VIEW.REFOBJ = 0;
    }
    // A free object of kind TYP with an animation of N frames at RATE frames a tick.
    int32_t object(uint8_t TYP, int32_t N = 1, double RATE = 0, int32_t CYCLES = 1, bool HOLD = false) {
        GET_IOBJ({.TYPUS = TYP, .IMG = sprite, .IMGN = N, .IMGR = RATE, .IMGC = CYCLES, .IMGH = HOLD, .FORF = 255});
        IOBJS[IOBJHEAD].IMAGECYCLEBUFF = CYCLES;
        return IOBJHEAD;
    }
    // One frame: the clock moves FRAMEMS on and the pass runs.
    void frame(int32_t FRAMEMS) {
        advance_game_clock(FRAMEMS);
        AUTO_IOBJS();
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
    int32_t count(const char* CALL) const {
        int32_t n = 0;
        for (const SOUNDCALLTYP& c : test_sound.CALLS) n += c.CALL == CALL;
        return n;
    }
};

TEST_F(UpdateTest, TicksFollowGameTimeNotFrames) {
    const int32_t o = object(ASTEROID, 8, 0.5, NOLINK);
    IOBJS[o].FADEFAK = 0;
    IOBJS[o].FADESTEP = 0.1;
    const int32_t first = IOBJS[o].COUNTER;  // the first tick is due 50 ms after creation
    frame(40);
    EXPECT_DOUBLE_EQ(IOBJS[o].IMAGE, 0);  // not yet due
    frame(130);                           // ticks at 50, 100 and 150
    EXPECT_EQ(IOBJS[o].COUNTER, first + 150);
    EXPECT_DOUBLE_EQ(IOBJS[o].IMAGE, 1.5);
    EXPECT_NEAR(IOBJS[o].FADEFAK, 0.3, 1e-12);
    EXPECT_EQ(IOBJS[o].STATE & KILL, 0);  // a passive of no model and no end lives on
}

TEST_F(UpdateTest, OneCycleHidesAndReanimateShowsFromTheFirstFrame) {
    struct CASE {
        bool HOLD;
        double IMAGE;
        bool HIDDEN;
    };
    for (const CASE& c : std::vector<CASE>{{false, -1, true}, {true, 3, false}}) {
        const int32_t o = object(ASTEROID, 4, 1, 1, c.HOLD);
        for (int32_t k = 0; k < 4; k++) frame(50);
        EXPECT_DOUBLE_EQ(IOBJS[o].IMAGE, c.IMAGE);
        EXPECT_EQ((IOBJS[o].STATE & INVISIBEL) != 0, c.HIDDEN);
        EXPECT_EQ(IOBJS[o].IMAGECYCLE, 0);
        IOBJS[o].IMAGEREANIMATE = true;
        frame(50);
        EXPECT_DOUBLE_EQ(IOBJS[o].IMAGE, 0);
        EXPECT_EQ(IOBJS[o].IMAGECYCLE, 1);
        EXPECT_EQ(IOBJS[o].STATE & INVISIBEL, 0);
        frame(50);
        EXPECT_DOUBLE_EQ(IOBJS[o].IMAGE, 1);
    }
}

TEST_F(UpdateTest, FadingStopsAtEitherEnd) {
    struct CASE {
        double FAK, STEP, END;
    };
    for (const CASE& c : std::vector<CASE>{{0.9, 0.25, 1}, {0.1, -0.25, 0}, {0.5, NAN, 0}}) {
        const int32_t o = object(ASTEROID);
        IOBJS[o].FADEFAK = c.FAK;
        IOBJS[o].FADESTEP = c.STEP;
        frame(50);
        EXPECT_DOUBLE_EQ(IOBJS[o].FADEFAK, c.END) << c.FAK << " " << c.STEP;
        EXPECT_EQ(IOBJS[o].FADESTEP, 0);
    }
}

TEST_F(UpdateTest, RepeatedOneShotsCountFramesWithTicks) {
    const int32_t e = add_emitter_model(7);
    EMITTERARRAY[e].PLAYTYPE = 2;
    EMITTERARRAY[e].DELAY = 2;
    const int32_t o = object(ASTEROID);
    IOBJS[o].EMITTER = e;
    IOBJS[o].EMITTERTICKS = 1;
    frame(160);  // three ticks, one emitter step: the shot sounds and re-arms for 2
    EXPECT_EQ(count("fx_play"), 1);
    EXPECT_EQ(IOBJS[o].EMITTERTICKS, 2);
    frame(10);  // no tick: no emitter step
    EXPECT_EQ(IOBJS[o].EMITTERTICKS, 2);
    frame(50);
    frame(50);
    EXPECT_EQ(count("fx_play"), 2);
    ASSERT_EQ(test_sound.CALLS[0].CALL, "fx_get");
    EXPECT_EQ(test_sound.CALLS[0].SAMPLE, 7u);
    EXPECT_EQ(test_sound.CALLS[0].OBJECT, SOUNDNONE);  // a one-shot has no owner
}

TEST_F(UpdateTest, EmitterWithoutSamplesIsSilent) {
    const int32_t e = add_emitter_model(7);
    EMITTERARRAY[e].SOUNDN = 0;
    const int32_t o = object(ASTEROID);
    IOBJS[o].EMITTER = e;
    frame(50);
    EXPECT_TRUE(test_sound.CALLS.empty());
    EXPECT_EQ(SOLVE_SOUND(EMITTERSOUNDBASE + e), NONE);
    EXPECT_EQ(SOLVE_SOUND(EMITTERSOUNDBASE + 99), NONE);
    EMITTERARRAY[e].SOUNDN = 1;
    EXPECT_EQ(SOLVE_SOUND(EMITTERSOUNDBASE + e), 7);
    EXPECT_EQ(SOLVE_SOUND(12), 12);
}

TEST_F(UpdateTest, ContinuousVoicePassesToItsHeir) {
    const int32_t e = add_emitter_model(5);
    const int32_t a = object(ASTEROID), b = object(ASTEROID);
    IOBJS[a].EMITTER = e;
    frame(50);
    ASSERT_EQ(IOBJS[a].CHANNEL, 11);
    EXPECT_EQ(count("fx_play"), 1);
    // The sound layer hands voice 11 to b: it fades out for a and is pending for b.
    SOURCEDESCS[11].DROPFADING = 2;
    SOURCEDESCS[11].PEND_OBJECTNR = static_cast<uint32_t>(b);
    IOBJS[b].EMITTER = e;
    IOBJS[b].CHANNEL = 11;
    test_sound.CALLS.clear();
    frame(50);
    EXPECT_EQ(IOBJS[a].CHANNEL, 11);  // still a's until the fade ends
    EXPECT_EQ(IOBJS[b].CHANNEL, 11);  // being handed to b
    EXPECT_EQ(count("fx_move"), 1);
    EXPECT_EQ(count("fx_get"), 0);
    // The hand-over is done.
    SOURCEDESCS[11].OBJECTREF = static_cast<uint32_t>(b);
    SOURCEDESCS[11].DROPFADING = 0;
    test_sound.CALLS.clear();
    frame(50);
    EXPECT_EQ(IOBJS[b].CHANNEL, 11);
    EXPECT_EQ(IOBJS[a].CHANNEL, NONE);
    ASSERT_EQ(count("fx_move"), 1);
    frame(50);  // a asks for a voice of its own again
    EXPECT_EQ(IOBJS[a].CHANNEL, 12);
    // A stop while a hand-over to this object is pending cancels it.
    SOURCEDESCS[12].OBJECTREF = static_cast<uint32_t>(b);
    SOURCEDESCS[12].DROPFADING = 2;
    SOURCEDESCS[12].PEND_OBJECTNR = static_cast<uint32_t>(a);
    EMITTERARRAY[e].TEMPOTYPE = 4;  // follows the turn rate; a does not turn
    frame(50);
    EXPECT_EQ(SOURCEDESCS[12].DROPFADING, 1);
    EXPECT_EQ(IOBJS[a].CHANNEL, NONE);
}

TEST_F(UpdateTest, GunEmitterSoundsOnlyDuringASalvoAndNotOnAStunnedShip) {
    const int32_t e = add_emitter_model(5);
    const int32_t ship = object(SHIP);
    GET_IOBJ({.LEV = LEVGUN, .TYPUS = GUN, .PAR = ship, .ATC = ship, .IMGN = 0, .IMGR = 0, .IMGC = 0, .FORF = 255});
    const int32_t g = IOBJHEAD;
    IOBJS[g].gun = GUNPARTTYP{};
    IOBJS[ship].ship.HEADGUN = g;
    IOBJS[g].EMITTER = e;
    EMITTERARRAY[e].TEMPOTYPE = 1;
    frame(50);
    EXPECT_EQ(IOBJS[g].CHANNEL, NONE);
    IOBJS[g].gun.GUNSALVO = 2;
    frame(50);
    ASSERT_NE(IOBJS[g].CHANNEL, NONE);
    IOBJS[ship].ship.ELECTRICVAL = 5;
    frame(50);
    EXPECT_EQ(IOBJS[g].CHANNEL, NONE);
    EXPECT_EQ(count("fx_stop"), 1);
}

// Each kind runs its own section with its ticks, dying objects included; what a section makes
// during the pass is first visited on the next frame.
TEST_F(UpdateTest, KindsGoToTheirSectionsAndNewObjectsWait) {
    const int32_t ship = object(SHIP);
    IOBJS[ship].ship = SHIPPARTTYP{};
    IOBJS[ship].ship.CONTROLVAL = 5;  // under a guide: no controller decisions
    IOBJS[ship].ship.ROCKETPROOF = 5;
    IOBJS[ship].VANGLESET = 5;
    const int32_t strc = object(STRUCT);
    IOBJS[strc].strc = STRUCTPARTTYP{};
    IOBJS[strc].strc.DRIVEOBJ = ship;
    IOBJS[strc].VANGLEMAX = 2;
    const int32_t dying = object(EFFECT, 4, 1, NOLINK);
    IOBJS[dying].eff = EFFECTPARTTYP{};
    IOBJS[dying].eff.EFFECTPHASE = NOLINK;
    IOBJS[dying].STATE |= KILL;
    // An explosion that throws one projectile on its first tick; the projectile's time is up
    // as it is made, so its own section ends it as soon as it runs.
    const int32_t sprite2 = add_rect_sprite(4, 4);
    const int32_t shotmodel = add_missle_model(sprite2);
    MISSLEARRAY[static_cast<size_t>(shotmodel)].DURATION = 0;
    const int32_t blast = add_explosion_model();
    EXPLOSIONMODELTYP& E = EXPLOSIONARRAY[static_cast<size_t>(blast)];
    E.DURATION = 2;
    E.MISTYP[0] = shotmodel;
    E.MISN[0] = 1;
    E.MISSTART[0] = 0;
    E.MISSTOP[0] = 1;
    E.MISSPREADN[0] = 1;
    E.MISSPREADMASK[0] = 1;
    const int32_t source = object(MISSLE);
    IOBJS[source].mis = MISSLEPARTTYP{};
    const int32_t X = GET_EXPLOSION(source, blast, NONE, false);
    ASSERT_TRUE(in_table(X, MAXIOBJS));
    const int32_t phase = IOBJS[X].expl.EXPLOSIONPHASE;

    frame(50);
    EXPECT_EQ(IOBJS[ship].ship.ROCKETPROOF, 4);  // one tick
    EXPECT_EQ(IOBJS[ship].ship.CONTROLVAL, 4);
    EXPECT_DOUBLE_EQ(IOBJS[strc].VANGLESET, 2);  // as the driver asks, within its limit
    EXPECT_DOUBLE_EQ(IOBJS[dying].IMAGE, 1);     // dying objects are still visited
    EXPECT_EQ(IOBJS[X].expl.EXPLOSIONPHASE, phase - 1);
    int32_t child = NONE;
    for (int32_t i = IOBJHEAD; in_table(i, MAXIOBJS); i = IOBJS[i].PRED)
        if (IOBJS[i].TYP == MISSLE && IOBJS[i].mis.PMISSLETYP == &MISSLEARRAY[static_cast<size_t>(shotmodel)])
            child = i;
    ASSERT_TRUE(in_table(child, MAXIOBJS));
    EXPECT_EQ(IOBJS[child].STATE & KILL, 0);  // made during the pass: not yet visited
    frame(0);
    EXPECT_NE(IOBJS[child].STATE & KILL, 0);
}

}  // namespace
