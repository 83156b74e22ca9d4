#include "world/effects/effects.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/myrandom.h"
#include "framework/timer.h"
#include "world/effects/particles.h"
#include "world/effects/springs.h"
#include "world/testworld.h"

namespace {

struct Effects : TestWorld {
    int32_t SPRITE = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        SPRITE = add_rect_sprite(10, 20);
    }

    // A ship at (X, Y) that can go 100 ahead, 60 back, 40 sideways and turn 6 degrees.
    int32_t make_ship(int32_t X = 0, int32_t Y = 0) {
        const int32_t N = enter_object(
            SHIP, X, Y, 0,
            {.SPRITE = SPRITE, .SFAKTOR = SFAKTORNORM, .IMAGECYCLE = NOLINK, .TARGTYP = TARGSFIGHTER, .VANGLEMAX = 6});
        SHIPPARTTYP& S = IOBJS[N].ship;
        S.MAXSPEED = 100;
        S.BACKMAXSPEED = 60;
        S.SIDEMAXSPEED = 40;
        return N;
    }
    // An engine flame on SHIP pushing in direction DIR, as the ship factory hangs it on.
    int32_t make_flame(int32_t SHIP, uint32_t DIR, int32_t ENGINETYPE = 0) {
        const int32_t model = add_effect_model(SPRITE);
        const int32_t F = GET_EFFECT({.EFFTYP = EFFECTFLAME, .PAROBJ = SHIP, .RELX = -10, .ANG = 180, .TYP = model});
        as_effect(F).EFFECTPHASE = NOLINK;
        as_effect(F).flame.ENGINETYPE = ENGINETYPE;
        as_effect(F).flame.ENGINEDIR = DIR;
        as_effect(F).flame.FLAMESIZE = 0.25;
        return F;
    }

    // One frame of FRAMEMS for every effect, with the per-object pass's ticks: one for every
    // 50 ms of game time the effect's own tick clock is behind.
    void run_frame(int32_t FRAMEMS) {
        advance_game_clock(FRAMEMS);
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
            if (IOBJS[i].TYP != EFFECT) continue;
            int32_t timer = 0;
            while (WATCH[1].COUNT >= IOBJS[i].COUNTER) IOBJS[i].COUNTER += 50, timer++;
            AUTO_EFFECT(i, timer);
        }
    }
};

}  // namespace

// ---- the factory ----

TEST_F(Effects, AModelMakesAnAttachedEffectAndReturnsIt) {
    const int32_t ship = make_ship(100, 200);
    const int32_t model = add_effect_model(SPRITE);
    EFFECTARRAY[model].PSOURCEA = add_particle_model();
    EFFECTARRAY[model].LEVEL = 71;
    const int32_t E = GET_EFFECT({.PAROBJ = ship, .RELX = 30, .ANG = 90, .TYP = model});
    ASSERT_NE(E, NONE);
    EXPECT_EQ(E, IOBJHEAD);
    const IOBJTYP& O = IOBJS[E];
    EXPECT_EQ(O.TYP, EFFECT);
    EXPECT_EQ(O.PARENT, ship);
    EXPECT_EQ(O.ATTACHOBJ, ship);
    EXPECT_DOUBLE_EQ(O.ANGLE, 90);
    // Placed in the ship's frame: at heading 0 its first offset runs against the world's X.
    EXPECT_NEAR(O.X, 70, 1e-9);
    EXPECT_NEAR(O.Y, 200, 1e-9);
    EXPECT_EQ(O.LEVEL, 71);
    EXPECT_NE(O.LEVELLISTPRED, NONE);
    EXPECT_EQ(O.eff.EFFECTTYP, EFFECTINDEF);
    EXPECT_EQ(O.eff.FADECOUNT, NOLINK);
    EXPECT_EQ(O.eff.PREDEFFECT, NOLINK);
    EXPECT_TRUE(O.PSASWITCH && O.PSBSWITCH);
    EXPECT_EQ(O.PSOURCEA, EFFECTARRAY[model].PSOURCEA);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // Overrides: another level, created invisible (in no draw list).
    const int32_t H = GET_EFFECT({.PAROBJ = ship, .TYP = model, .LEVELOVERRIDE = 12, .STATEOVERRIDE = INVISIBEL});
    EXPECT_EQ(IOBJS[H].LEVEL, 12);
    EXPECT_EQ(IOBJS[H].STATE, INVISIBEL);
    EXPECT_EQ(IOBJS[H].LEVELLISTPRED, NONE);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Effects, NoModelMakesNothing) {
    const int32_t model = add_effect_model(SPRITE);
    const int32_t head = IOBJHEAD, n = IOBJN;
    for (int32_t typ : {NONE, model + 1}) {
        SCOPED_TRACE(typ);
        EXPECT_EQ(GET_EFFECT({.TYP = typ}), NONE);
        EXPECT_EQ(IOBJHEAD, head);
        EXPECT_EQ(IOBJN, n);
        EXPECT_TRUE(test_sound.CALLS.empty());
    }
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Effects, AReusedSlotStartsFromAFreshEffectPart) {
    const int32_t model = add_effect_model(SPRITE);
    const int32_t A = GET_EFFECT({.EFFTYP = EFFECTRAY, .TYP = model});
    as_effect(A).ray.RAY[0] = 0;
    as_effect(A).ray.POINTS[0][5] = 3;
    as_effect(A).chain.RETRACTCOUNT = 4;
    FREE_IOBJ(A);
    const int32_t B = GET_EFFECT({.EFFTYP = EFFECTRAY, .TYP = model});
    ASSERT_EQ(B, A);
    EXPECT_EQ(as_effect(B).ray.RAY[0], NONE);
    EXPECT_EQ(as_effect(B).ray.POINTS[0][5], 0);
    EXPECT_EQ(as_effect(B).chain.RETRACTCOUNT, 0);
}

TEST_F(Effects, PhaseIsOneRunOfTheAnimation) {
    struct CASE {
        int32_t IMAGEN;
        double IMAGERATE;
        int32_t PHASE;
    };
    const std::vector<CASE> cases = {
        {8, 0.5, 16}, {1, 0.05, 20}, {5, 2, 2},       // 2.5 ticks round to the even 2
        {7, 2, 4},    {0, 1, 0},     {3, 0, NOLINK},  // no rate: it never ends
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.IMAGEN << " frames at " << c.IMAGERATE);
        const int32_t model = add_effect_model(SPRITE);
        EFFECTARRAY[model].IMAGEN = c.IMAGEN;
        EFFECTARRAY[model].IMAGERATE = c.IMAGERATE;
        const int32_t E = GET_EFFECT({.TYP = model});
        EXPECT_EQ(as_effect(E).EFFECTPHASE, c.PHASE);
    }
}

TEST_F(Effects, SoundOfTheModel) {
    const int32_t looping = add_emitter_model(7);
    const int32_t silent = add_emitter_model(8);
    EMITTERARRAY[silent].PLAYTYPE = 0;
    struct CASE {
        const char* WHAT;
        int32_t SOUND;
        bool GRANT;
        int32_t EMITTER;  // the effect's own emitter afterwards
        int32_t PLAYED;   // sample played once, -1 none
        bool STARTED;
    };
    const std::vector<CASE> cases = {
        {"a sample sounds once", 5, true, NONE, 5, true},
        {"a refused voice is not started", 5, false, NONE, 5, false},
        {"a lasting emitter becomes the effect's", EMITTERSOUNDBASE + looping, true, looping, NONE, false},
        {"a silent emitter's sample sounds once", EMITTERSOUNDBASE + silent, true, NONE, 8, true},
        {"an emitter that is not there sounds nothing", EMITTERSOUNDBASE + 9, true, NONE, NONE, false},
    };
    const int32_t ship = make_ship(50, 60);
    IOBJS[ship].RX = 3;
    IOBJS[ship].RY = -4;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        test_sound.CALLS.clear();
        test_sound.GRANT = c.GRANT;
        const int32_t model = add_effect_model(SPRITE);
        EFFECTARRAY[model].SOUND = c.SOUND;
        const int32_t E = GET_EFFECT({.PAROBJ = ship, .TYP = model});
        EXPECT_EQ(IOBJS[E].EMITTER, c.EMITTER);
        if (c.PLAYED == NONE) {
            EXPECT_TRUE(test_sound.CALLS.empty());
            continue;
        }
        ASSERT_EQ(test_sound.CALLS.size(), c.STARTED ? 2u : 1u);
        const SOUNDCALLTYP& get = test_sound.CALLS[0];
        EXPECT_EQ(get.CALL, "fx_get");
        EXPECT_EQ(get.SAMPLE, static_cast<uint32_t>(c.PLAYED));
        EXPECT_EQ(get.OBJECT, SOUNDNONE);
        EXPECT_FLOAT_EQ(get.X, 50);
        EXPECT_FLOAT_EQ(get.Y, 60);
        EXPECT_FLOAT_EQ(get.PITCH, 1);
        EXPECT_FLOAT_EQ(get.VOLUME, 1);
        if (c.STARTED) {
            EXPECT_EQ(test_sound.CALLS[1].CALL, "fx_play");
            EXPECT_EQ(test_sound.CALLS[1].VOICE, get.VOICE);
        }
    }
}

// The fan comes from the effect's place and heading, fired by the effect's owner, from no gun
// and at no target, living and hitting as the projectile model says; with a grain every shot
// scatters around the heading itself (here 3 - 7: a quarter of 15 truncated, less half of 15).
TEST_F(Effects, AModelWithAProjectileLaunchesItsFan) {
    struct CASE {
        int32_t GRAIN;
        std::vector<double> HEADINGS;  // newest first
    };
    for (const CASE& c : std::vector<CASE>{{0, {90, 67.5, 45}}, {15, {41, 41, 41}}}) {
        SCOPED_TRACE(c.GRAIN);
        reset_test_world();
        SPRITE = add_rect_sprite(10, 20);
        set_random_table(0.25);
        const int32_t ship = make_ship(10, 20);
        const int32_t shot = add_missle_model(SPRITE);
        const int32_t model = add_effect_model(SPRITE);
        EFFECTARRAY[model].FXMISSLETYP = shot;
        EFFECTARRAY[model].FXSPREADMASK = 0b10101;
        EFFECTARRAY[model].FXGRAINANG = c.GRAIN;
        const int32_t before = IOBJHEAD;
        const int32_t E = GET_EFFECT({.PAROBJ = ship, .ANG = 45, .TYP = model});
        EXPECT_EQ(IOBJS[E].TYP, EFFECT);
        std::vector<double> headings;
        for (int32_t i = IOBJHEAD; i != E; i = IOBJS[i].PRED) {
            SCOPED_TRACE(i);
            const IOBJTYP& P = IOBJS[i];
            ASSERT_EQ(P.TYP, MISSLE);
            EXPECT_EQ(P.mis.PMISSLETYP, &MISSLEARRAY[shot]);
            EXPECT_DOUBLE_EQ(P.X, 10);
            EXPECT_DOUBLE_EQ(P.Y, 20);
            EXPECT_EQ(P.CREATEDBY, ship);
            EXPECT_EQ(P.FRIENDORFOE, IOBJS[ship].FRIENDORFOE);
            EXPECT_EQ(P.mis.TARGET, NONE);
            EXPECT_EQ(P.mis.KILLCOUNT, 20 * 50);
            EXPECT_EQ(P.mis.ERG, 10);
            EXPECT_EQ(P.mis.RATE, 10);
            EXPECT_NE(P.QUADRANT, NOLINK);
            headings.push_back(P.ANGLE);
        }
        EXPECT_EQ(headings, c.HEADINGS);
        EXPECT_EQ(IOBJS[E].PRED, before);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// ---- chains ----

// A chain with a duration is cut by the effect section once its time is up: the spring on the
// anchor goes at once, or, where it leads to a link, the link dies and the purge takes the
// spring with it.  The lasting chain effect itself counts no ticks down.
TEST_F(Effects, TheEffectSectionCutsAChainOnTime) {
    for (int32_t n : {1, 3}) {
        SCOPED_TRACE(n);
        reset_test_world();
        set_game_clock(1000);
        const int32_t ship = make_ship(0, 0);
        const int32_t chain = add_chain_model(add_passive_model(NONE, "test link"), add_effect_model(NONE));
        CHAINARRAY[chain].SPRINGN = n;
        CHAINARRAY[chain].DURATION = 500;
        const int32_t code = PLAY.CURCHAINCODE;
        BUILD_CHAIN(chain, ship, NONE, 0, 0, 300, 0, false, false, false, false, NONE, 0);
        const int32_t E = FIND_CHAINEFFECT(code);
        ASSERT_NE(E, NOLINK);
        const std::vector<int32_t> springs = chain_springs(code);
        ASSERT_EQ(springs.size(), static_cast<size_t>(n));
        const int32_t first = SPRINGS[springs[0]].OBJB;
        while (WATCH[1].COUNT < 1480) run_frame(20);
        EXPECT_EQ(IOBJS[ship].CHAINSPRING, springs[0]) << "not before its time";
        EXPECT_EQ(SPRINGN, n);
        run_frame(20);
        EXPECT_EQ(IOBJS[E].eff.chain.CHAINDURATIONCOUNT, NOLINK) << "cut once";
        EXPECT_EQ(IOBJS[E].eff.EFFECTPHASE, NOLINK);
        if (n == 1) {
            EXPECT_EQ(SPRINGN, 0);
            EXPECT_EQ(IOBJS[ship].CHAINSPRING, NONE);
        } else {
            EXPECT_NE(IOBJS[first].STATE & KILL, 0);
            PURGE_IOBJS();
            EXPECT_FALSE(object_live(first));
            EXPECT_EQ(IOBJS[ship].CHAINSPRING, NONE);
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// ---- fading ----

TEST_F(Effects, AScheduledFadeStartsOnTime) {
    set_game_clock(1000);
    const int32_t model = add_effect_model(SPRITE);
    EFFECTARRAY[model].IMAGERATE = 0;  // lasting
    const int32_t E = GET_EFFECT({.TYP = model, .FADECOUNTOVERRIDE = 300, .FADEVALOVERRIDE = -0.2});
    const int32_t never = GET_EFFECT({.TYP = model, .FADEVALOVERRIDE = -0.2});
    // A delay too long for the clock stays endless instead of coming round to the past.
    const int32_t far = GET_EFFECT({.TYP = model, .FADECOUNTOVERRIDE = NOLINK - 10, .FADEVALOVERRIDE = -0.2});
    EXPECT_EQ(as_effect(E).FADECOUNT, 1300);
    EXPECT_EQ(as_effect(far).FADECOUNT, NOLINK);
    for (int32_t t = 1020; t <= 1400; t += 20) {
        run_frame(20);
        EXPECT_EQ(IOBJS[E].FADESTEP, t >= 1300 ? -0.2 : 0) << t;
        EXPECT_EQ(IOBJS[never].FADESTEP, 0) << t;
        EXPECT_EQ(IOBJS[far].FADESTEP, 0) << t;
    }
}

TEST_F(Effects, ApplyEffectFadeFadesOverTheLastSliceOfLife) {
    struct CASE {
        int32_t PHASE;
        double SLICE;
        int32_t FADECOUNT;  // with the clock at 1000; NOLINK: unchanged
        double FADEVAL;
    };
    const std::vector<CASE> cases = {
        {40, 0.25, 2500, -0.1}, {20, 1, 1000, -0.05},
        {25, 0.2, 2000, -0.2},  {40, 0, NOLINK, 0},  // no slice: nothing to fade over
        {0, 0.5, NOLINK, 0},                         // no ticks left
    };
    const int32_t model = add_effect_model(SPRITE);
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.PHASE << " ticks, slice " << c.SLICE);
        set_game_clock(1000);
        const int32_t E = GET_EFFECT({.TYP = model});
        as_effect(E).EFFECTPHASE = c.PHASE;
        APPLY_EFFECTFADE(E, c.SLICE);
        EXPECT_EQ(as_effect(E).FADECOUNT, c.FADECOUNT);
        EXPECT_DOUBLE_EQ(as_effect(E).FADEVAL, c.FADEVAL);
    }
}

TEST_F(Effects, ATimedEffectCountsItsTicksAndDies) {
    const int32_t model = add_effect_model(SPRITE);
    EFFECTARRAY[model].IMAGEN = 8;
    EFFECTARRAY[model].IMAGERATE = 0.5;
    const int32_t E = GET_EFFECT({.TYP = model});
    ASSERT_EQ(as_effect(E).EFFECTPHASE, 16);
    APPLY_EFFECTFADE(E, 0.25);  // the last 4 ticks: from 600 ms on, a quarter per tick
    EXPECT_EQ(as_effect(E).FADECOUNT, 600);
    for (int32_t t = 20; t <= 1000; t += 20) {
        run_frame(20);
        SCOPED_TRACE(t);
        // Its first tick is due 50 ms after it was made, one every 50 ms after that.
        EXPECT_EQ(as_effect(E).EFFECTPHASE, std::max(0, 16 - t / 50));
        EXPECT_EQ((IOBJS[E].STATE & KILL) != 0, t >= 800);
        EXPECT_EQ(IOBJS[E].FADESTEP, t >= 600 ? -0.25 : 0);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }

    // A long frame runs several ticks; the ones after the last are not counted.
    const int32_t L = GET_EFFECT({.TYP = model});
    as_effect(L).EFFECTPHASE = 2;
    run_frame(200);
    EXPECT_EQ(as_effect(L).EFFECTPHASE, 0);
    EXPECT_TRUE(IOBJS[L].STATE & KILL);

    // A model that gives no tick at all (one frame at three a tick) ends at once instead of
    // staying for good.
    const int32_t flash = add_effect_model(SPRITE);
    EFFECTARRAY[flash].IMAGERATE = 3;
    const int32_t Z = GET_EFFECT({.TYP = flash});
    ASSERT_EQ(as_effect(Z).EFFECTPHASE, 0);
    run_frame(20);
    EXPECT_TRUE(IOBJS[Z].STATE & KILL);

    // A lasting effect never dies of age.
    const int32_t P = GET_EFFECT({.EFFTYP = EFFECTPIPE, .TYP = model});
    as_effect(P).EFFECTPHASE = NOLINK;
    for (int32_t k = 0; k < 50; k++) run_frame(500);
    EXPECT_EQ(as_effect(P).EFFECTPHASE, NOLINK);
    EXPECT_FALSE(IOBJS[P].STATE & KILL);
}

// ---- flames ----

TEST_F(Effects, FlamesAreSizedFromTheirShipsSetSpeeds) {
    struct CASE {
        const char* WHAT;
        uint32_t DIR;
        int32_t SPEEDSET, SIDESPEEDSET;
        double VANGLESET;
        int32_t ELECTRICVAL;
        double SIZE;
        bool BURNING;
    };
    const std::vector<CASE> cases = {
        {"ahead, half speed", 1, 50, 0, 0, 0, 0.75, true},
        {"ahead, full speed", 1, 100, 0, 0, 0, 1.25, true},
        {"ahead, beyond full speed", 1, 250, 0, 0, 0, 1.25, true},
        {"ahead, just moving", 1, 2, 0, 0, 0, 0.27, true},
        {"ahead, no demand", 1, 0, 0, 0, 0, 0.25, false},
        {"ahead while reversing", 1, -50, 0, 0, 0, 0.25, false},
        {"ahead ignores sideways and turning", 1, 0, 40, -6, 0, 0.25, false},
        {"back while reversing", 2, -30, 0, 0, 0, 0.75, true},
        {"back while going ahead", 2, 30, 0, 0, 0, 0.25, false},
        {"side, pushing its way", 8, 0, 20, 0, 0, 0.75, true},
        {"side, other way", 4, 0, -40, 0, 0, 1.25, true},
        {"side, wrong way", 8, 0, -40, 0, 0, 0.25, false},
        {"side and turn: the larger", 8 | 16, 0, 10, -3, 0, 0.75, true},
        {"side and turn: the larger", 8 | 16, 0, 30, -3, 0, 1.0, true},
        {"turn the other way", 4 | 32, 0, 0, 6, 0, 1.25, true},
        {"turn, wrong way", 4 | 32, 0, 0, -6, 0, 0.25, false},
        {"a stunned ship", 1, 100, 0, 0, 3, 0.25, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        const int32_t ship = make_ship();
        const int32_t F = make_flame(ship, c.DIR);
        IOBJS[ship].ship.SPEEDSET = c.SPEEDSET;
        IOBJS[ship].ship.SIDESPEEDSET = c.SIDESPEEDSET;
        IOBJS[ship].VANGLESET = c.VANGLESET;
        IOBJS[ship].ship.ELECTRICVAL = c.ELECTRICVAL;
        IOBJS[ship].FADEFAK = 0.4;
        run_frame(20);
        EXPECT_NEAR(as_effect(F).flame.FLAMESIZE, c.SIZE, 1e-12);
        EXPECT_EQ(IOBJS[F].PSASWITCH, c.BURNING);
        EXPECT_EQ(IOBJS[F].PSBSWITCH, c.BURNING);
        EXPECT_DOUBLE_EQ(IOBJS[F].FADEFAK, 0.4);
    }
}

TEST_F(Effects, AnAnimatedEngineRunsFasterWithDemand) {
    struct CASE {
        int32_t SPEEDSET;
        double RATE;
        bool BURNING;
    };
    const std::vector<CASE> cases = {{0, 0, false}, {20, 0.4, true}, {60, 0.7, true}, {100, 1, true}, {300, 1, true}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.SPEEDSET);
        const int32_t ship = make_ship();
        const int32_t F = make_flame(ship, 1, 1);
        IOBJS[ship].ship.SPEEDSET = c.SPEEDSET;
        run_frame(20);
        EXPECT_NEAR(IOBJS[F].IMAGERATE, c.RATE, 1e-12);
        EXPECT_EQ(IOBJS[F].PSASWITCH, c.BURNING);
    }
}

TEST_F(Effects, AnIdleFlameLetsItsTrailGo) {
    const int32_t ship = make_ship();
    const int32_t F = make_flame(ship, 1);
    IOBJS[ship].ship.SPEEDSET = 100;
    run_frame(20);
    auto trail_particle = [&] { return GET_POBJ({.SRC = F, .CHAINED = true}); };
    const int32_t old = trail_particle();
    const int32_t newest = trail_particle();
    ASSERT_EQ(IOBJS[F].PARTICLES, newest);
    run_frame(20);
    EXPECT_EQ(IOBJS[F].PARTICLES, newest);  // burning: the trail stays on

    IOBJS[ship].ship.SPEEDSET = 0;
    run_frame(20);
    EXPECT_EQ(IOBJS[F].PARTICLES, NOLINK);
    EXPECT_EQ(POBJS[newest].PREDLINK, NOLINK);
    EXPECT_EQ(POBJS[newest].NEXTLINK, old);  // the trail keeps its own links
    EXPECT_EQ(POBJN, 2);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // Burning again starts a new trail; the old one can be freed without touching the flame.
    IOBJS[ship].ship.SPEEDSET = 50;
    run_frame(20);
    const int32_t fresh = trail_particle();
    FREE_POBJ(newest);
    FREE_POBJ(old);
    EXPECT_EQ(IOBJS[F].PARTICLES, fresh);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// ---- rays ----

namespace {
struct Rays : Effects {
    int32_t BEAM = NONE, RAYEFFECT = NONE, BULLET = NONE;
    // A beam effect with one ray of kind RAYTYP, as the gun factory sets it up.
    void make_beam(int32_t RAYTYP) {
        const int32_t raymodel = add_effect_model(SPRITE);
        const int32_t beam = add_beam_model(raymodel);
        BEAMARRAY[beam].RAYTYP[0] = RAYTYP;
        BULLET = enter_object(MISSLE, 0, 0, 0,
                              {.SPRITE = SPRITE, .IMAGECYCLE = NOLINK, .STATE = INVISIBEL, .LEVEL = LEVMISSLE});
        BEAM = GET_EFFECT({.EFFTYP = EFFECTRAY, .TYP = add_effect_model(NONE)});
        as_effect(BEAM).EFFECTPHASE = NOLINK;
        as_effect(BEAM).ray.EFFECTBEAMTYP = beam;
        as_effect(BEAM).ray.BEAMBULLET = BULLET;
        RAYEFFECT = GET_EFFECT({.TYP = raymodel, .STATEOVERRIDE = INVISIBEL});
        as_effect(RAYEFFECT).EFFECTPHASE = NOLINK;
        as_effect(BEAM).ray.RAY[0] = RAYEFFECT;
    }
    const RAYPTSTYP& points() { return as_effect(BEAM).ray.POINTS[0]; }
};
}  // namespace

TEST_F(Rays, AFractalRayClosesItsRing) {
    make_beam(RAYFRACTAL);
    // Widths and colours take the first ten draws; then the ends at +8 and the middle at -8,
    // and every midpoint without displacement.
    std::vector<double> draws(10, 0.5);
    draws.push_back(0.75);
    draws.push_back(0.25);
    draws.resize(42, 0.5);
    set_random_list(draws);
    run_frame(50);
    // Straight lines from +8 down to -8 and back up: one unit, a sixteenth after scaling,
    // between any two neighbours, also from the last point round to the first.
    for (int32_t k = 0; k < 32; k++) {
        const double expected = (k <= 16 ? 8 - k : k - 24) * 0.0625;
        EXPECT_DOUBLE_EQ(points()[k], expected) << k;
    }
    EXPECT_DOUBLE_EQ(points()[31] - points()[0], -0.0625);
    EXPECT_DOUBLE_EQ(points()[32], 8);  // the closing point, kept unscaled for the next shape
    // The ray's width is its sprite's, half on each side, times the beam's width factor.
    EXPECT_DOUBLE_EQ(as_effect(BEAM).ray.WFRONT[0], IOBJS[RAYEFFECT].SIZEB * 0.5 * 4);
    EXPECT_FLOAT_EQ(as_effect(BEAM).ray.COLFRONT[0].A, 1);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Rays, EveryFrameWithTicksDrawsANewShape) {
    make_beam(RAYFRACTAL);
    reset_myrandom(7);
    BEAMMODELTYP& B = BEAMARRAY[as_effect(BEAM).ray.EFFECTBEAMTYP];
    B.WIDTHJITTERFRONT[0] = 2;
    B.COLORJITTERFRONT[0][0] = 4;  // red jitters far below 0: it stops there
    std::vector<RAYPTSTYP> shapes;
    for (int32_t f = 0; f < 6; f++) {
        run_frame(25);
        SCOPED_TRACE(f);
        const RAYPTSTYP& P = points();
        if (f % 2 == 1) {  // a tick every other frame
            EXPECT_NE(P, shapes.back());
        } else if (f > 0) {
            EXPECT_EQ(P, shapes.back());
        }
        shapes.push_back(P);
        EXPECT_DOUBLE_EQ(P[32] * 0.0625, P[0]);
        // Ends within 16 and at most 15 of displacement on the way, in sixteenths.
        for (int32_t k = 0; k < 32; k++) EXPECT_LT(std::abs(P[k]), 2.0) << k;
        const RAYPARTTYP& R = as_effect(BEAM).ray;
        EXPECT_GE(R.COLFRONT[0].R, 0);
        if (f > 0) {
            EXPECT_NEAR(R.WFRONT[0], IOBJS[RAYEFFECT].SIZEB * 2.0, 1.0 + 1e-9);
        }
    }
}

TEST_F(Rays, RandomRaysScatterAndRaysFollowTheirBeamsPause) {
    make_beam(RAYRANDOM);
    reset_myrandom(3);
    IOBJS[BULLET].IMAGEPAUSED = true;
    run_frame(50);
    EXPECT_TRUE(IOBJS[RAYEFFECT].IMAGEPAUSED);
    int32_t moved = 0;
    for (int32_t k = 0; k < 32; k++) {
        EXPECT_TRUE(points()[k] >= -0.5 && points()[k] < 0.5) << k;
        moved += points()[k] != 0;
    }
    EXPECT_GT(moved, 16);
    IOBJS[BULLET].IMAGEPAUSED = false;
    run_frame(20);  // no tick, but the pause follows at once
    EXPECT_FALSE(IOBJS[RAYEFFECT].IMAGEPAUSED);
}

TEST_F(Rays, StraightRaysKeepTheirShape) {
    make_beam(RAYSIMPLE);
    set_random_list({0.9, 0.1, 0.3});
    run_frame(50);
    EXPECT_EQ(points(), RAYPTSTYP{});
}

// ---- a few seconds of effects ----

TEST_F(Effects, TheWorldStaysSoundWhileEffectsRun) {
    reset_myrandom(11);
    const int32_t ship = make_ship(500, 500);
    const int32_t flame = make_flame(ship, 1);
    const int32_t side = make_flame(ship, 8 | 16);
    IOBJS[ship].ship.HEADJET = side;  // the ship's flame list, newest first
    as_effect(side).PREDEFFECT = flame;
    const int32_t smoke = add_effect_model(SPRITE);
    EFFECTARRAY[smoke].IMAGEN = 4;
    EFFECTARRAY[smoke].IMAGERATE = 0.25;
    for (int32_t frame = 0; frame < 250; frame++) {
        IOBJS[ship].ship.SPEEDSET = (frame / 25) % 2 ? 80 : 0;
        IOBJS[ship].ship.SIDESPEEDSET = frame % 40 - 20;
        IOBJS[ship].VANGLESET = (frame % 30 - 15) * 0.4;
        if (frame % 5 == 0) {
            const int32_t E =
                GET_EFFECT({.PAROBJ = frame % 10 ? ship : NONE, .RELX = frame % 7, .ANG = frame, .TYP = smoke});
            APPLY_EFFECTFADE(E, 0.5);
        }
        // A trail for the main flame while it burns.
        if (IOBJS[flame].PSASWITCH) GET_POBJ({.SRC = flame, .CHAINED = true, .DUR = 300, .FCOUNT = 150});
        run_frame(40);
        // What the purge will do: dead effects go, particles past their time go.
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT;) {
            const int32_t pred = IOBJS[i].PRED;
            if (IOBJS[i].STATE & KILL) FREE_IOBJ(i);
            i = pred;
        }
        for (int32_t p = POBJHEAD; p != POBJLIMIT;) {
            const int32_t pred = POBJS[p].PRED;
            if (WATCH[1].COUNT >= POBJS[p].DURATION) FREE_POBJ(p);
            p = pred;
        }
        ASSERT_EQ(VALIDATE_WORLD(), "") << "frame " << frame;
    }
    EXPECT_EQ(IOBJS[side].TYP, EFFECT);
    EXPECT_LT(IOBJN, 20);  // timed effects came and went
}
