// Beams and chains as quad lists: tapering and colour along the beam, the head fade, rays that
// follow ray 0, the skipped cases, and chain bands with their fade before the cut.
#include "render/beams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/levels.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

// Checks the quad lists that build_beam and build_chain return for effects assembled by hand in
// the object pool. The Beams fixture wires an emitter, a projectile and the ray objects into one
// effect; a test then changes the model or the projectile and reads the quads again through ray()
// or quads(), so a change counts from the next call on. The Chains fixture hangs three springs
// between a ship and three asteroids for build_chain to walk. chain_link_fade is tested apart from
// both, as plain arithmetic on cut time, fade time and clock.
struct Beams : TestWorld {
    int32_t raysprite = -1;
    int32_t model = -1;
    int32_t effect = -1, bullet = -1, emitter = -1;
    void SetUp() override {
        TestWorld::SetUp();
        raysprite = add_plain_sprite(64, 16);
        // The model is pushed before the reference M is taken, since a later push_back may move
        // the elements and leave M dangling.
        BEAMARRAY.push_back(BEAMMODELTYP{});
        model = static_cast<int32_t>(BEAMARRAY.size()) - 1;
        BEAMMODELTYP& M = BEAMARRAY[model];
        M.STEPSIZE = 100;
        M.RAYN = 1;
        // The order here and the rays below are filled up to RAYMAXN though RAYN is 1, so a test
        // can raise RAYN without wiring more.
        for (int r = 0; r < RAYMAXN; r++) M.RAYORDER[r] = r;
        emitter = enter_object(SHIP, 0, 0);
        bullet = enter_object(MISSLE, 0, 0);
        // DIFFX is how far the beam reaches now, DIFFY its full length. With STEPSIZE 100 that
        // makes 1000 / 100 = 10 segments.
        IOBJS[bullet].mis.DIFFX = IOBJS[bullet].mis.DIFFY = 1000;
        effect = enter_object(EFFECT, 0, 0);
        IOBJTYP& E = IOBJS[effect];
        E.PARENT = emitter;
        E.eff.EFFECTTYP = EFFECTRAY;
        E.eff.ray.EFFECTBEAMTYP = model;
        E.eff.ray.BEAMBULLET = bullet;
        for (int r = 0; r < RAYMAXN; r++) {
            ENTRYTYP look;
            look.SPRITE = raysprite;
            // Hidden ray objects still lend the beam their sprite; it is INVISIBEL on the
            // projectile that suppresses the beam.
            look.STATE = INVISIBEL;
            E.eff.ray.RAY[r] = enter_object(EFFECT, 0, 0, 0, look);
            IOBJS[effect].eff.ray.WFRONT[r] = 10;
            IOBJS[effect].eff.ray.WBACK[r] = 30;
            IOBJS[effect].eff.ray.COLFRONT[r] = COLORTYP{1, 0, 0, 1};
            IOBJS[effect].eff.ray.COLBACK[r] = COLORTYP{0, 0, 1, 1};
        }
    }
    BEAMMODELTYP& beam() { return BEAMARRAY[model]; }
    std::vector<TEXQUADTYP> quads() {
        std::vector<TEXQUADTYP> q;
        build_beam(effect, q);
        return q;
    }
    // the quads of ray R
    std::vector<TEXQUADTYP> ray(int32_t R) {
        // Filtering keeps the builder's order: index 0 is the segment at the head, back() the one
        // at the emitter. V[0] and V[1] are corners at a segment's far end, V[3] is one at its
        // near end.
        std::vector<TEXQUADTYP> out;
        for (const TEXQUADTYP& q : quads())
            if (q.RAY == R) out.push_back(q);
        return out;
    }
};

TEST_F(Beams, AHalfExtendedBeamStartsWithTheFullBeamsValuesAtThatDistance) {
    const std::vector<TEXQUADTYP> full = ray(0);
    ASSERT_EQ(full.size(), 10u);
    IOBJS[bullet].mis.DIFFX = 500;
    const std::vector<TEXQUADTYP> half = ray(0);
    ASSERT_EQ(half.size(), 5u);
    // the full beam's segment whose far end lies 500 from the emitter
    const TEXQUADTYP& at500 = full[5];
    // Segment 5 starts at 1000 - 5 x 100 = 500, where the half width is 10 + 20 x 0.5 = 20.
    // Interpolating over the current length instead of the full one would start the short beam at
    // 10.
    ASSERT_DOUBLE_EQ(at500.V[0].Y, 500);
    ASSERT_DOUBLE_EQ(half[0].V[0].Y, 500);
    EXPECT_NEAR(half[0].V[0].X, at500.V[0].X, 1e-9);  // head half width 20, not 10
    EXPECT_NEAR(half[0].V[0].X, 20, 1e-9);
    EXPECT_NEAR(half[0].V[0].C.R, at500.V[0].C.R, 1e-6);
    EXPECT_NEAR(half[0].V[0].C.B, at500.V[0].C.B, 1e-6);
    EXPECT_NEAR(half[0].V[0].C.R, 0.5, 1e-6);
    // both run out at the emitter with the back values
    EXPECT_NEAR(full.back().V[3].X, 30, 1e-9);
    EXPECT_NEAR(half.back().V[3].X, 30, 1e-9);
    EXPECT_NEAR(half.back().V[3].C.B, 1, 1e-6);
    // the texture repeats every sprite width from the head
    EXPECT_DOUBLE_EQ(half[1].V[0].S, 100.0 / 64);
    // T spans the sprite once across the beam while S grows along it.
    EXPECT_DOUBLE_EQ(half[1].V[0].T, 0);
    EXPECT_DOUBLE_EQ(half[1].V[1].T, 1);
}

TEST_F(Beams, TheHeadFadesInUntilTheBeamHits) {
    beam().FADEFRONT = true;
    // The fade rises faster with more rays: segment 1 gets 2 x 0.4 = 0.8, and segment 2 would get
    // 1.6 and is capped at 1.
    beam().RAYN = 2;
    const std::vector<TEXQUADTYP> before = ray(0);
    ASSERT_EQ(before.size(), 10u);
    // 1 / (0.25 x 10) per ray and segment, two rays: 0, 0.8, 1, 1, ...
    const std::vector<float> want = {0, 0.8f, 1, 1, 1, 1, 1, 1, 1, 1};
    for (size_t s = 0; s < want.size(); s++) {
        EXPECT_NEAR(before[s].V[0].C.A, want[s], 1e-6) << s;
        // The near end has the same alpha as the far end, so the fade goes in steps, one value per
        // segment.
        EXPECT_NEAR(before[s].V[3].C.A, want[s], 1e-6) << s;
    }
    // Setting IMPACTOBJ marks the hit and lifts the head fade, although FADEFRONT stays on.
    IOBJS[bullet].mis.IMPACTOBJ = emitter;
    for (const TEXQUADTYP& q : ray(0)) EXPECT_FLOAT_EQ(q.V[0].C.A, 1);
    // and the projectile's own fade applies on top
    IOBJS[bullet].FADEFAK = 0.5;
    for (const TEXQUADTYP& q : ray(0)) EXPECT_FLOAT_EQ(q.V[0].C.A, 0.5f);
}

// Random rays read their offsets from the point table; the scatter is 1 all along.
void random_rays(Beams& T, int32_t N) {
    BEAMMODELTYP& M = T.beam();
    M.RAYN = N;
    for (int r = 0; r < N; r++) {
        M.RAYTYP[r] = RAYRANDOM;
        M.SCATTERFRONT[r] = M.SCATTERBACK[r] = 1;
        // Ray 0 holds 3, 4, 5 and so on, ray 1 holds 6, 7, 8, so an offset read from the wrong ray
        // or point shows up in the sums.
        for (int k = 0; k < RAYPTSN; k++) IOBJS[T.effect].eff.ray.POINTS[r][k] = 3.0 * (r + 1) + k;
    }
}

// A quad's sideways centre at its far end.
double centre_x(const TEXQUADTYP& Q) { return (Q.V[0].X + Q.V[1].X) / 2; }

TEST_F(Beams, RaysThatFollowRayZeroAddItsOffsets) {
    random_rays(*this, 2);
    const std::vector<TEXQUADTYP> own0 = ray(0), own1 = ray(1);
    EXPECT_DOUBLE_EQ(centre_x(own0[4]), 3.0 + 4);
    // Ray 0 can follow itself: its own offset is then added twice, so segment 4 moves from 7 to
    // 14.
    beam().REL[0] = true;
    const std::vector<TEXQUADTYP> doubled = ray(0);
    for (size_t s = 0; s < doubled.size(); s++) EXPECT_DOUBLE_EQ(centre_x(doubled[s]), 2 * centre_x(own0[s])) << s;

    beam().REL[0] = false;
    beam().REL[1] = true;
    // HIDEMAIN drops the quads of ray 0 but not its offsets, which ray 1 still needs: at segment 4
    // that is 10 + 7 = 17.
    beam().HIDEMAIN = true;
    EXPECT_TRUE(ray(0).empty());
    const std::vector<TEXQUADTYP> follows = ray(1);
    ASSERT_EQ(follows.size(), own1.size());
    for (size_t s = 0; s < follows.size(); s++)
        EXPECT_DOUBLE_EQ(centre_x(follows[s]), centre_x(own1[s]) + centre_x(own0[s])) << s;
}

TEST_F(Beams, WidthsNarrowToTheEndsTheModelDamps) {
    beam().WIDTHDAMPBACK[0] = true;
    std::vector<TEXQUADTYP> q = ray(0);
    EXPECT_NEAR(q.back().V[3].X, 0, 1e-9);    // at the emitter
    EXPECT_NEAR(q.front().V[0].X, 10, 1e-9);  // the head half is not damped
    EXPECT_NEAR(q[4].V[3].X, 20, 1e-9);       // the middle: sin(pi / 2)
    // This end lies 400 from the emitter: undamped 10 + 20 x 0.6 = 22, times the sine at 400 /
    // 1000 of a half turn, about 20.9.
    EXPECT_NEAR(q[5].V[3].X, 22 * std::sin(M_PI * 0.4), 1e-9);
    beam().WIDTHDAMPBACK[0] = false;
    beam().WIDTHDAMPFRONT[0] = true;
    IOBJS[bullet].mis.DIFFX = 800;  // a damped width also narrows with the length
    q = ray(0);
    EXPECT_NEAR(q.front().V[0].X, 0, 1e-9);
    EXPECT_NEAR(q.back().V[3].X, 30 * 0.8, 1e-9);
    // while a fading head has not hit, its half is left as it is
    beam().FADEFRONT = true;
    q = ray(0);
    // At 800 from the emitter the half width is 10 + 20 x 0.2 = 14. The unfinished head fade
    // switches off the sine there but not the length factor 800 / 1000, which leaves 11.2.
    EXPECT_NEAR(q.front().V[0].X, 14 * 0.8, 1e-9);
}

TEST_F(Beams, RaysAreDrawnInTheirOrderSegmentBySegment) {
    random_rays(*this, 3);
    beam().RAYORDER[0] = 2, beam().RAYORDER[1] = 0, beam().RAYORDER[2] = 1;
    const std::vector<TEXQUADTYP> q = quads();
    ASSERT_EQ(q.size(), 30u);
    // The list goes through the rays before it moves on a segment: entries 0, 1, 2 are rays 2, 0,
    // 1 at the head, entry 3 is ray 2 one segment further back.
    for (size_t i = 0; i < q.size(); i++) EXPECT_EQ(q[i].RAY, std::vector<int32_t>({2, 0, 1})[i % 3]) << i;
}

TEST_F(Beams, ABeamThatCannotBeBuiltDrawsNothing) {
    struct Case {
        std::string what;
        // A plain function pointer, so the lambdas below can capture nothing and get the fixture
        // as an argument.
        void (*spoil)(Beams&);
    };
    const std::vector<Case> cases = {
        {"no step size", [](Beams& t) { t.beam().STEPSIZE = 0; }},
        {"negative step size", [](Beams& t) { t.beam().STEPSIZE = -5; }},
        {"no full length", [](Beams& t) { IOBJS[t.bullet].mis.DIFFY = 0; }},
        {"not extended yet", [](Beams& t) { IOBJS[t.bullet].mis.DIFFX = 0; }},
        {"hidden projectile", [](Beams& t) { IOBJS[t.bullet].STATE |= INVISIBEL; }},
        {"no projectile", [](Beams& t) { IOBJS[t.effect].eff.ray.BEAMBULLET = NONE; }},
        {"no beam model", [](Beams& t) { IOBJS[t.effect].eff.ray.EFFECTBEAMTYP = 99; }},
        {"held below the emitter's level",
         [](Beams& t) { IOBJS[t.emitter].ship.SUPPRESSLEVEL = IOBJS[t.effect].LEVEL; }},
        {"ray of no sprite", [](Beams& t) { IOBJS[IOBJS[t.effect].eff.ray.RAY[0]].IMAGE = SPRITEN; }},
        {"ray without object", [](Beams& t) { IOBJS[t.effect].eff.ray.RAY[0] = NONE; }},
    };
    // Shows that the unspoiled fixture does draw; without this the cases below could pass on a
    // beam that is empty anyway.
    ASSERT_FALSE(quads().empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest runs SetUp once per test, so the loop rebuilds the world itself. Otherwise the
        // faults would pile up, and an earlier one would hide that a later one is not caught.
        reset_test_world();
        SetUp();
        c.spoil(*this);
        EXPECT_TRUE(quads().empty());
    }
}

TEST_F(Beams, ASinusRayStandsWhileTheClockStands) {
    beam().RAYTYP[0] = RAYSINUS;
    beam().VAL1[0] = 2;
    beam().SCATTERFRONT[0] = beam().SCATTERBACK[0] = 5;
    IOBJS[effect].eff.ray.TIMEMASK[0] = 1000;
    set_game_clock(100);
    const std::vector<TEXQUADTYP> a = ray(0), b = ray(0);
    // From 100 to 350 is 250 of a period of 1000, a quarter wave, so the phase must differ.
    set_game_clock(350);
    const std::vector<TEXQUADTYP> later = ray(0);
    EXPECT_DOUBLE_EQ(centre_x(a[3]), centre_x(b[3]));
    EXPECT_NE(centre_x(a[3]), centre_x(later[3]));
    // a ray without a wave period keeps its phase instead of dividing by zero
    IOBJS[effect].eff.ray.TIMEMASK[0] = 0;
    for (const TEXQUADTYP& q : ray(0)) EXPECT_TRUE(std::isfinite(q.V[0].X));
}

TEST(ChainFade, LinksFadeOverTheirLastMomentsBeforeTheCut) {
    struct Case {
        int32_t cut, dur, now;
        double fade;
    };
    const std::vector<Case> cases = {
        {10000, 1000, 8000, 1},                              // two fade times before the cut
        {10000, 1000, 9000, 1},                              // the fade begins
        {10000, 1000, 9500, 0.5},                            // half way through it
        {10000, 1000, 10000, 0},                             // at the cut
        {10000, 1000, 12000, 0},                             // after it
        {NOLINK, 1000, 2000000000, 1}, {10000, 0, 9999, 1},  // no fade time: whole until the cut
        {10000, 0, 10000, 0},          {10000, -50, 5000, 1},
    };
    // The fade is the time left over the fade time, held between 0 and 1: at 8000 it would be 2000
    // / 1000 = 2 and stays 1, at 12000 it would be -2 and becomes 0.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(chain_link_fade(c.cut, c.dur, c.now), c.fade) << c.now;
}

struct Chains : TestWorld {
    int32_t linksprite = -1;
    int32_t anchor = -1, effect = -1;
    std::vector<int32_t> links, springs;
    void SetUp() override {
        TestWorld::SetUp();
        linksprite = add_plain_sprite(8, 24);
        anchor = enter_object(SHIP, 0, 0);
        ENTRYTYP look;
        look.SPRITE = linksprite;
        look.SFAKTOR = 1.5;
        effect = enter_object(EFFECT, 0, 0, 0, look);
        IOBJS[effect].PARENT = anchor;
        IOBJS[effect].eff.EFFECTTYP = EFFECTCHAIN;
        IOBJS[effect].eff.chain.EFFECTCHAINCODE = 7;
        IOBJS[effect].COLOR = COLORTYP{1, 1, 1, 0.8f};
        int32_t from = anchor;
        for (int k = 0; k < 3; k++) {
            const int32_t to = enter_object(ASTEROID, 0, 40.0 * (k + 1));
            const int32_t s = SPRINGFREE;
            // The free list must move on to NEXT before the slot is cleared below, which wipes
            // that link.
            SPRINGFREE = SPRINGS[s].NEXT;
            SPRINGS[s] = SPRINGTYP{};
            SPRINGS[s].CHAINCODE = 7;
            SPRINGS[s].OBJA = from, SPRINGS[s].OBJB = to;
            // Spring k runs from Y 40k to 40(k + 1), so CURLEN 40 is the distance between its two
            // objects.
            SPRINGS[s].XA = 0, SPRINGS[s].YA = 40.0 * k;
            SPRINGS[s].ANGLE = 90;
            SPRINGS[s].CURLEN = 40, SPRINGS[s].DRAWOFS = 4;
            SPRINGS[s].CUTSPRINGDUR = 1000;
            SPRINGS[s].CHAINCHAIN = chain_list_end(from);
            // The spring hangs on the object it starts from. The walk goes from an object's
            // CHAINSPRING to the spring and over OBJB to the next object.
            IOBJS[from].CHAINSPRING = s;
            links.push_back(to);
            springs.push_back(s);
            from = to;
        }
    }
};

TEST_F(Chains, OneBandPerLinkFadingBeforeItsCut) {
    // 500 of the 1000 fade time are left at clock 5000, so this link's alpha is 0.8 x 0.5 = 0.4.
    // The other springs keep their default DURATIONCOUNT and stay at 0.8.
    SPRINGS[springs[1]].DURATIONCOUNT = 5500;
    set_game_clock(5000);
    std::vector<CHAINBANDTYP> bands;
    build_chain(effect, bands);
    ASSERT_EQ(bands.size(), 3u);
    for (int k = 0; k < 3; k++) EXPECT_EQ(bands[k].SPRING, springs[k]);
    EXPECT_FLOAT_EQ(bands[0].Q.V[0].C.A, 0.8f);
    EXPECT_FLOAT_EQ(bands[1].Q.V[0].C.A, 0.4f);
    // width 8 x 1.5, drawn between the kept-free ends
    EXPECT_DOUBLE_EQ(bands[0].Q.V[0].X, 6);
    EXPECT_DOUBLE_EQ(bands[0].Q.V[1].X, -6);
    EXPECT_DOUBLE_EQ(bands[0].Q.V[0].Y, 36);
    EXPECT_DOUBLE_EQ(bands[0].Q.V[2].Y, 4);
    EXPECT_DOUBLE_EQ(bands[0].Q.V[0].S, 3);
    // The quad's Y counts from the link's own start, here 4 to 40 - 4 = 36, and YA places the link
    // in the world: 2 x 40 = 80 for the third.
    EXPECT_DOUBLE_EQ(bands[2].YA, 80);
}

TEST_F(Chains, AChainThatRunsInACircleStopsAfterOneRoundOfThePool) {
    // the last link's list leads back to the first spring
    IOBJS[links[2]].CHAINSPRING = springs[0];
    std::vector<CHAINBANDTYP> bands;
    build_chain(effect, bands);
    // There are only three springs, so they repeat in the list: the walk is bounded by the pool
    // size, not by noticing a spring it has seen.
    EXPECT_EQ(bands.size(), static_cast<size_t>(MAXSPRINGS));
    // a chain of another code has nothing to draw
    IOBJS[effect].eff.chain.EFFECTCHAINCODE = 8;
    // The vector still holds the bands of the first call, so the empty result also shows that
    // build_chain clears what it is given.
    build_chain(effect, bands);
    EXPECT_TRUE(bands.empty());
}

}  // namespace
