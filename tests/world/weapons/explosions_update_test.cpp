// The explosion section: children per tick by the accumulated burst amounts inside each kind's
// window, the shock once with its sound, the explosion tool's filter and the explosion it
// keeps, children that stay with the explosion, chained children on one hub, temporary beam
// guns, sounds of the first child, and the same bursts at any frame rate.
#include <gtest/gtest.h>

#include <vector>

#include "framework/timer.h"
#include "model/tuning.h"
#include "world/motion/motion.h"
#include "world/testworld.h"
#include "world/weapons/explosions.h"

namespace {

struct ExplosionSection : TestWorld {
    TUNINGTYP saved_tuning = TUNING;
    int32_t sprite = NONE, blast = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        TUNING.IMPDECFAKR = 0;
        sprite = add_rect_sprite(20, 10);
        blast = add_explosion_model();
        model().DURATION = 30;
    }
    void TearDown() override {
        TOOLACTIVE = false;
        EXPLOSIONTOOLFILTER = 0;
        EXPLOSIONTOOLEXNR = NONE;
        TUNING = saved_tuning;
        TestWorld::TearDown();
    }
    EXPLOSIONMODELTYP& model() const { return EXPLOSIONARRAY[static_cast<size_t>(blast)]; }
    // Burst kind I throws projectiles of a new model, RELMISN per tick, one at a time in a
    // random direction.  Every kind is set before the first explosion is made.
    int32_t kind(int32_t I, double RELMISN) {
        const int32_t M = add_missle_model(sprite);
        MISSLEARRAY[static_cast<size_t>(M)].DURATION = 100;
        model().MISTYP[I] = M;
        model().MISN[I] = RELMISN;
        model().MISSTART[I] = 0;
        model().MISSTOP[I] = 1;
        model().MISSPREADN[I] = 1;
        model().MISSPREADMASK[I] = 1;
        return M;
    }
    // An explosion of the model where a shot of no mass was (the counts are not scaled).
    int32_t explode(double X = 0, double Y = 0) {
        ENTRYTYP E;
        E.SPRITE = sprite;
        const int32_t shot = enter_object(MISSLE, X, Y, 0, E);
        IOBJS[shot].mis = MISSLEPARTTYP{};
        return GET_EXPLOSION(shot, blast, NONE, false);
    }
    static int32_t children_of(int32_t MODEL) {
        int32_t n = 0;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            n += IOBJS[i].TYP == MISSLE && IOBJS[i].mis.PMISSLETYP == &MISSLEARRAY[static_cast<size_t>(MODEL)];
        return n;
    }
    static int32_t shocks() {
        int32_t n = 0;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            n += IOBJS[i].TYP == MISSLE && (IOBJS[i].mis.CLAS & MSHOCK) != 0;
        return n;
    }
    // One tick of the section, 50 ms after the last.
    static void tick(int32_t X) {
        advance_game_clock(50);
        AUTO_EXPLOSION(X, 1);
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
};

TEST_F(ExplosionSection, ChildrenPerTickFromTheAccumulatedAmountsInsideEachWindow) {
    const int32_t quarter = kind(0, 0.25), twohalf = kind(1, 2.5), windowed = kind(2, 1);
    // Phases 20 down to 11 of 30: from a third to two thirds of the way.
    model().MISSTART[2] = 1.0 / 3;
    model().MISSTOP[2] = 2.0 / 3;
    const int32_t X = explode();
    ASSERT_EQ(IOBJS[X].expl.STARTMIS[2], 20);
    ASSERT_EQ(IOBJS[X].expl.STOPMIS[2], 10);
    std::vector<int32_t> per_quarter, per_twohalf, per_window;
    int32_t q = 0, t = 0, w = 0;
    for (int32_t k = 1; k <= 30; k++) {
        tick(X);
        per_quarter.push_back(children_of(quarter) - q);
        per_twohalf.push_back(children_of(twohalf) - t);
        per_window.push_back(children_of(windowed) - w);
        q = children_of(quarter);
        t = children_of(twohalf);
        w = children_of(windowed);
        EXPECT_EQ((IOBJS[X].STATE & KILL) != 0, k == 30) << k;
    }
    for (int32_t k = 0; k < 30; k++) {
        EXPECT_EQ(per_quarter[k], k % 4 == 3 ? 1 : 0) << k;
        EXPECT_EQ(per_twohalf[k], k % 2 == 0 ? 2 : 3) << k;
        // Tick k + 1 runs at phase 30 - k.
        EXPECT_EQ(per_window[k], (30 - k <= 20 && 30 - k > 10) ? 1 : 0) << k;
    }
    EXPECT_EQ(IOBJS[X].expl.EXPLOSIONPHASE, 0);
    tick(X);  // over: nothing more
    EXPECT_EQ(children_of(twohalf), 75);
}

TEST_F(ExplosionSection, ShockGoesOutOnceAllRoundWithTheExplosionsSound) {
    const int32_t shock = add_missle_model(sprite);
    model().SHOCKMISSLETYP = shock;
    model().SHOCKMISSLESTART = 1.0 / 6;  // at phase 25
    model().SOUND = 21;
    const int32_t X = explode();
    ASSERT_EQ(IOBJS[X].expl.EXPLOSIONSHOCK, 25);
    EXPECT_TRUE(test_sound.CALLS.empty());  // the explosion waits for its shock to sound
    for (int32_t k = 1; k <= 5; k++) tick(X);
    EXPECT_EQ(shocks(), 0);
    tick(X);
    EXPECT_EQ(shocks(), 32);
    EXPECT_EQ(IOBJS[X].expl.EXPLOSIONSHOCK, NONE);
    ASSERT_EQ(test_sound.CALLS.size(), 2u);  // get and play
    EXPECT_EQ(test_sound.CALLS[0].SAMPLE, 21u);
    EXPECT_FLOAT_EQ(test_sound.CALLS[0].PITCH, static_cast<float>(IOBJS[X].expl.EXFREQFAC));
    const int32_t S = IOBJHEAD;
    EXPECT_EQ(IOBJS[S].mis.KILLCOUNT, WATCH[1].COUNT + 50 * IOBJS[X].expl.SHOCKMISDUR);
    for (int32_t k = 7; k <= 30; k++) tick(X);
    EXPECT_EQ(shocks(), 32);
    EXPECT_EQ(test_sound.CALLS.size(), 2u);
}

TEST_F(ExplosionSection, ToolFilterLetsOnlyItsKindsAndShockOutAndKeepsItsExplosion) {
    const int32_t first = kind(0, 1), second = kind(1, 1);
    const int32_t shock = add_missle_model(sprite);
    model().SHOCKMISSLETYP = shock;
    model().SHOCKMISSLESTART = 0.5;
    struct CASE {
        const char* WHAT;
        bool ACTIVE;
        uint32_t FILTER;
        bool KEEP;
        int32_t FIRST, SECOND, SHOCKS;
        bool ALIVE;
    };
    const std::vector<CASE> cases = {
        {"no tool: everything", false, 0, false, 30, 30, 32, false},
        {"filter 0: nothing, but the phase runs out", true, 0, false, 0, 0, 0, false},
        {"kind 1 only", true, 2, false, 0, 30, 0, false},
        {"the shock only", true, EXPLOSIONTOOLSHOCKBIT, false, 0, 0, 32, false},
        {"the explosion the tool keeps", true, 1, true, 30, 0, 0, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        const int32_t f0 = children_of(first), s0 = children_of(second), h0 = shocks();
        const int32_t X = explode();
        TOOLACTIVE = c.ACTIVE;
        EXPLOSIONTOOLFILTER = c.FILTER;
        EXPLOSIONTOOLEXNR = c.KEEP ? X : NONE;
        for (int32_t k = 1; k <= 31; k++) tick(X);
        EXPECT_EQ(children_of(first) - f0, c.FIRST);
        EXPECT_EQ(children_of(second) - s0, c.SECOND);
        EXPECT_EQ(shocks() - h0, c.SHOCKS);
        EXPECT_EQ(IOBJS[X].expl.EXPLOSIONPHASE, 0);
        EXPECT_EQ((IOBJS[X].STATE & KILL) == 0, c.ALIVE);
        TOOLACTIVE = false;
        IOBJS[X].STATE |= KILL;
        PURGE_IOBJS();
    }
}

TEST_F(ExplosionSection, StaticChildrenStayWithTheExplosionAndChainedOnesHangOnOneHub) {
    const int32_t fixed = kind(0, 1);
    MISSLEARRAY[static_cast<size_t>(fixed)].MAXSPEED = 0;
    const int32_t chained = kind(1, 1);
    const int32_t link = add_passive_model(sprite, "link");
    const int32_t band = add_effect_model(NONE);
    EFFECTARRAY[static_cast<size_t>(band)].IMAGERATE = 0;
    const int32_t chain = add_chain_model(link, band);
    CHAINARRAY[static_cast<size_t>(chain)].SPRINGN = 1;
    MISSLEARRAY[static_cast<size_t>(chained)].CHAIN = chain;
    MISSLEARRAY[static_cast<size_t>(chained)].MASS = 4;
    MISSLEARRAY[static_cast<size_t>(chained)].CHAINOFS = 1;
    model().HUBPASSIVETYP = add_passive_model(sprite, "hub");
    const int32_t X = explode();
    IOBJS[X].RX = 100;  // 10 a frame of 20 ms
    tick(X);
    const int32_t hub = IOBJS[X].expl.HUB;
    ASSERT_NE(hub, NONE);
    EXPECT_EQ(IOBJS[hub].QUADRANT, NOLINK);
    EXPECT_DOUBLE_EQ(IOBJS[hub].RX, 100);
    for (int32_t f = 0; f < 2; f++) {
        world_frame(50);
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
    EXPECT_EQ(IOBJS[X].expl.HUB, hub);
    // The fixed children ride on the explosion.
    int32_t riders = 0, tethered = 0;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        if (IOBJS[i].TYP != MISSLE) continue;
        if (IOBJS[i].mis.PMISSLETYP == &MISSLEARRAY[static_cast<size_t>(fixed)]) {
            riders++;
            EXPECT_EQ(IOBJS[i].ATTACHOBJ, X);
        } else if (IOBJS[i].mis.PMISSLETYP == &MISSLEARRAY[static_cast<size_t>(chained)]) {
            tethered++;
            EXPECT_DOUBLE_EQ(IOBJS[i].OM, 4);
            EXPECT_DOUBLE_EQ(IOBJS[i].OJ, 0.5 * 4 * IOBJS[i].EDGEDIST * IOBJS[i].EDGEDIST);
            const int32_t SP = IOBJS[i].mis.HARPOONSPRING;
            ASSERT_TRUE(in_table(SP, MAXSPRINGS));
            EXPECT_EQ(SPRINGS[SP].OBJB, i);
            EXPECT_EQ(SPRINGS[SP].OBJA, hub);  // a chain of one spring runs from the hub
        }
    }
    // The tick by hand did not move the explosion's own tick clock: the frames ran three more.
    EXPECT_EQ(riders, 4);
    EXPECT_EQ(tethered, 4);
    // One frame later the riders have moved on with it.
    const double x_before = IOBJS[X].X;
    world_frame(20);
    ASSERT_EQ(VALIDATE_WORLD(), "");
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
        if (IOBJS[i].TYP == MISSLE && IOBJS[i].ATTACHOBJ == X) {
            EXPECT_NEAR(IOBJS[i].X - IOBJS[X].X, IOBJS[i].KEEPX - x_before, 1e-9);
        }
}

TEST_F(ExplosionSection, ChildrenOfAnExplosionOnACarrierBelongToTheCarrier) {
    const int32_t M = kind(0, 1);
    const int32_t carrier = enter_object(SHIP, 0, 0);
    const int32_t X = explode();
    CHANGE_ATTACHOBJ(X, carrier);
    tick(X);
    ASSERT_EQ(children_of(M), 1);
    EXPECT_EQ(IOBJS[IOBJHEAD].CREATEDBY, carrier);
}

TEST_F(ExplosionSection, BeamGunChildrenAndTheFirstChildsSound) {
    const int32_t beamshot = add_missle_model(sprite);
    const int32_t gunmodel = add_weapon_model(beamshot);
    const int32_t guns = kind(0, 1);
    MISSLEARRAY[static_cast<size_t>(guns)].ONESHOTBEAMGUNDEF = gunmodel;
    const int32_t loud = kind(1, 2);
    model().MISSOUND[1] = 23;
    const int32_t hum = add_emitter_model(24);
    const int32_t humming = kind(2, 2);
    model().MISSOUND[2] = EMITTERSOUNDBASE + hum;
    const int32_t X = explode();
    tick(X);
    int32_t gunn = 0;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
        if (IOBJS[i].TYP == GUN) {
            gunn++;
            EXPECT_EQ(IOBJS[i].ATTACHOBJ, X);
            EXPECT_EQ(IOBJS[i].gun.GUNSALVO, 1);
        }
    EXPECT_EQ(gunn, 1);
    EXPECT_EQ(children_of(guns), 0);
    EXPECT_EQ(children_of(loud), 2);
    EXPECT_EQ(children_of(humming), 2);
    // One sound for the pair, heard at the explosion.
    int32_t gets = 0;
    for (const SOUNDCALLTYP& c : test_sound.CALLS) {
        if (c.CALL != "fx_get") continue;
        gets++;
        EXPECT_EQ(c.SAMPLE, 23u);
        EXPECT_FLOAT_EQ(c.X, static_cast<float>(IOBJS[X].X));
    }
    EXPECT_EQ(gets, 1);
    int32_t emitting = 0;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
        emitting += IOBJS[i].TYP == MISSLE && IOBJS[i].EMITTER == hum;
    EXPECT_EQ(emitting, 1);
}

TEST_F(ExplosionSection, SameBurstsAfterOneSecondAtAnyFrameRate) {
    const int32_t quarter = kind(0, 0.25), twohalf = kind(1, 2.5);
    for (double fps : {20.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        const int32_t q = children_of(quarter), t = children_of(twohalf);
        const int32_t X = explode();
        frames_at(fps, WATCH[1].COUNT, WATCH[1].COUNT + 1000, [] { ASSERT_EQ(VALIDATE_WORLD(), ""); });
        EXPECT_EQ(IOBJS[X].expl.EXPLOSIONPHASE, 10);  // 20 ticks
        EXPECT_EQ(children_of(quarter) - q, 5);
        EXPECT_EQ(children_of(twohalf) - t, 50);
        IOBJS[X].STATE |= KILL;
    }
}

}  // namespace
