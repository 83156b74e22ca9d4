#include "world/effects/particles.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "framework/imagex.h"
#include "framework/myrandom.h"
#include "framework/surveyor.h"
#include "world/testworld.h"

namespace {

// The arguments of one hand-made particle; what a case does not set is a plain white free
// particle of size 20 at the origin that lives 1000 ms without fading.
struct PARAMSTYP {
    int32_t PSRC = NONE, IMG = NONE, ECHO = NONE, PAR = NONE, SRC = NONE;
    bool CHAINED = false;
    int32_t MAXLEN = NONE;
    double XX = 0, YY = 0, IX = 0, IY = 0;
    int32_t ANGALPHA = NONE;
    double ANGCHNG = 1;
    int32_t ANGJTTR = 0;
    int32_t SIZ = 20;
    double SIZECHNG = 1, SIZECHNGRT = 0, SIZEJTTR = 0;
    int32_t DUR = 1000;
    COLORTYP COL = C_WHITE, COLCHNG = C_TRANS, EDGE = C_WHITE, EDGECHNG = C_TRANS;
    int32_t FCOUNT = 1000;
    double FREEFAK = 1;
};

struct Particles : TestWorld {
    // An object at (X, Y) heading ANG, drawn with SPRITE at scale 1 (none: a point).
    int32_t object(int32_t X, int32_t Y, int32_t ANG = 0, int32_t SPRITE = NONE, uint8_t KIND = ASTEROID) {
        return enter_object(KIND, X, Y, ANG, {.SPRITE = SPRITE});
    }
    // Object O emits model D from its source A, switched on where it is.
    static void source_a(int32_t O, int32_t D) {
        IOBJS[O].PSOURCEA = D;
        PSWITCHON(O);
    }
    static int32_t make(const PARAMSTYP& A) {
        return GET_POBJ({.PSRC = A.PSRC,
                         .IMG = A.IMG,
                         .ECHO = A.ECHO,
                         .PAR = A.PAR,
                         .SRC = A.SRC,
                         .CHAINED = A.CHAINED,
                         .MAXLEN = A.MAXLEN,
                         .XX = A.XX,
                         .YY = A.YY,
                         .IX = A.IX,
                         .IY = A.IY,
                         .ANGALPHA = A.ANGALPHA,
                         .ANGCHNG = A.ANGCHNG,
                         .ANGJTTR = A.ANGJTTR,
                         .SIZ = A.SIZ,
                         .SIZECHNG = A.SIZECHNG,
                         .SIZECHNGRT = A.SIZECHNGRT,
                         .SIZEJTTR = A.SIZEJTTR,
                         .DUR = A.DUR,
                         .COL = A.COL,
                         .COLCHNG = A.COLCHNG,
                         .COLEDGE = A.EDGE,
                         .COLCHNGEDGE = A.EDGECHNG,
                         .FCOUNT = A.FCOUNT,
                         .FREEFAK = A.FREEFAK});
    }
    // The live particles, oldest first.
    static std::vector<int32_t> oldest_first() {
        std::vector<int32_t> L;
        for (int32_t p = POBJHEAD; p != POBJLIMIT; p = POBJS[p].PRED) L.insert(L.begin(), p);
        return L;
    }
    // The particle pass at game time T.
    static void change_at(int32_t T, int32_t FRAMEMS = 20) {
        set_game_clock(T, FRAMEMS);
        CHANGE_POBJS();
    }
    static bool live(int32_t P) {
        for (int32_t p = POBJHEAD; p != POBJLIMIT; p = POBJS[p].PRED)
            if (p == P) return true;
        return false;
    }
};

}  // namespace

// ---- emission ----

TEST_F(Particles, AMovingSourceEmitsOneParticlePerStepOfItsPath) {
    const int32_t d = add_particle_model(PFREE);
    PARTICLEARRAY[d].INTERVAL = 3;  // steps of 3 x size 10 = 30 units
    PARTICLEARRAY[d].SIZE = 10;
    PARTICLEARRAY[d].SPEED = 0;
    const int32_t o = object(1000, 500);
    source_a(o, d);

    // 100 units in one frame: three particles, 30 units apart; the last point stays at the third.
    IOBJS[o].X = 1100;
    advance_game_clock(20);
    DO_PSOURCES();
    std::vector<int32_t> P = oldest_first();
    ASSERT_EQ(P.size(), 3u);
    for (size_t k = 0; k < P.size(); k++) {
        EXPECT_DOUBLE_EQ(POBJS[P[k]].X, 1030.0 + 30.0 * k);
        EXPECT_DOUBLE_EQ(POBJS[P[k]].Y, 500);
    }
    EXPECT_DOUBLE_EQ(IOBJS[o].PSALASTX, 1090);

    // Nine frames more: the rest of the path is covered at the same spacing, across frames.
    for (int32_t f = 2; f <= 10; f++) {
        IOBJS[o].X = 1000 + 100 * f;
        advance_game_clock(20);
        DO_PSOURCES();
    }
    P = oldest_first();
    ASSERT_EQ(P.size(), 33u);  // 1000 units, every 30
    for (size_t k = 0; k < P.size(); k++) EXPECT_DOUBLE_EQ(POBJS[P[k]].X, 1030.0 + 30.0 * k) << k;
    EXPECT_EQ(PARTICLEARRAY[d].STATN, 33);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Particles, StillSourcesEmitAtTheirRates) {
    struct Case {
        const char* what;
        int32_t TYP;
        int32_t DELAY;
        double INTERVAL;
        int32_t FRAMEMS;
        size_t PER_SECOND;
    };
    const std::vector<Case> cases = {
        {"distance-spaced, still: one per 50 ms", PFREE, 0, 1, 10, 20},
        {"the same with 25 ms frames", PFREE, 0, 1, 25, 20},
        {"20 ms frames reach 50 ms every third frame", PFREE, 0, 1, 20, 17},
        {"a step of 0 counts as still", PFREE, 0, 0, 10, 20},
        {"an echo comes only from motion", PECHO, 0, 1, 20, 0},
        {"an echo with a step of 0 ends", PECHO, 0, 0, 20, 0},
        {"time-spaced free", PFREEX, 100, 1, 20, 10},
        {"time-spaced child", PCHILD, 100, 1, 20, 10},
        {"light cone", PLIGHT, 200, 1, 20, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t d = add_particle_model(c.TYP);
        PARTICLEARRAY[d].DELAY = c.DELAY;
        PARTICLEARRAY[d].INTERVAL = c.INTERVAL;
        const int32_t o = object(300, 200, 0, add_rect_sprite(20, 40));  // size 40
        source_a(o, d);
        for (int32_t t = 0; t < 1000; t += c.FRAMEMS) {
            set_game_clock(t, c.FRAMEMS);
            DO_PSOURCES();
        }
        EXPECT_EQ(static_cast<size_t>(POBJN), c.PER_SECOND);
        for (int32_t p : oldest_first()) {
            if (POBJS[p].PARENT == NONE) {
                EXPECT_DOUBLE_EQ(POBJS[p].X, 300);
                EXPECT_DOUBLE_EQ(POBJS[p].Y, 200);
            }
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Particles, TraceSourcesChainTheirPointsIntoTheOwnersTrail) {
    const int32_t d = add_particle_model(PTRACE, add_plain_sprite(8, 8));
    PARTICLEARRAY[d].DELAY = 100;
    const int32_t o = object(300, 200);
    source_a(o, d);
    // A trail starts from a cleared last point, as a flame that starts burning clears it.
    IOBJS[o].PSALASTX = IOBJS[o].PSALASTY = 0;

    // At once, then on the next frame (the counter starts at 0), then every 100 ms.
    for (int32_t t = 0; t <= 120; t += 20) {
        set_game_clock(t, 20);
        DO_PSOURCES();
    }
    const std::vector<int32_t> P = oldest_first();
    ASSERT_EQ(P.size(), 3u);
    EXPECT_DOUBLE_EQ(IOBJS[o].PSALASTX, 300);
    EXPECT_EQ(IOBJS[o].PARTICLES, P[2]);
    EXPECT_EQ(POBJS[P[2]].PREDLINK, -o);
    EXPECT_EQ(POBJS[P[2]].NEXTLINK, P[1]);
    EXPECT_EQ(POBJS[P[1]].NEXTLINK, P[0]);
    EXPECT_EQ(POBJS[P[0]].NEXTLINK, NOLINK);
    for (int32_t p : P) {
        EXPECT_EQ(POBJS[p].IMAGE, NONE) << "trail points are joined, not drawn as images";
        EXPECT_DOUBLE_EQ(POBJS[p].X, 300);
    }

    // The oldest point dies first; the trail closes behind it.
    change_at(1000);
    EXPECT_EQ(POBJN, 0);
    EXPECT_EQ(IOBJS[o].PARTICLES, NOLINK);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Particles, EachKindIsAttachedEchoedChainedOrALightAsItSays) {
    struct Case {
        int32_t TYP;
        bool attached, echo, chained, cone;
    };
    const std::vector<Case> cases = {
        {PFREE, false, false, false, false},     {PCHILD, true, false, false, false},
        {PECHO, false, true, false, false},      {PTRACE, false, false, true, false},
        {PFREEX, false, false, false, false},    {PECHOX, false, true, false, false},
        {PECHOCHILD, true, true, false, false},  {PLIGHT, true, false, false, true},
        {PTRACECHILD, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.TYP);
        TearDown();
        SetUp();
        const int32_t body = add_rect_sprite(20, 40), image = add_plain_sprite(16, 16);
        const int32_t d = add_particle_model(c.TYP, image);
        PARTICLEMODELTYP& D = PARTICLEARRAY[d];
        D.SPEED = 10;
        D.ANGALPHA = 45;
        D.POSYFACTOR = 1;  // the point at the object's front: half its first extent ahead
        // Heading 90: the object's first extent is 40, so its front is 20 up the Y axis.
        const int32_t o = object(100, 100, 90, body);
        int32_t inr = 0;
        const int32_t p = GET_PARTICLE(o, d, false, 0, 0, inr);
        ASSERT_NE(p, NONE);
        const POBJTYP& P = POBJS[p];
        EXPECT_EQ(P.SOURCE, o);
        EXPECT_EQ(P.PARENT, c.attached ? o : NONE);
        if (c.attached) {
            // In the object's frame, heading along the model's own direction.
            EXPECT_DOUBLE_EQ(P.ATX, 20);
            EXPECT_DOUBLE_EQ(P.ATY, 0);
            EXPECT_NEAR(P.IMPRX, -10, 1e-12);
            EXPECT_NEAR(P.IMPRY, 0, 1e-12);
        } else {
            // In the world, the direction turned with the object.
            EXPECT_NEAR(P.X, 100, 1e-12);
            EXPECT_NEAR(P.Y, 120, 1e-12);
            EXPECT_NEAR(P.IMPRX, 0, 1e-12);
            EXPECT_NEAR(P.IMPRY, 10, 1e-12);
        }
        if (c.echo) {
            EXPECT_EQ(P.IMAGE, body);
            EXPECT_EQ(P.SIZE, IOBJS[o].SIZE);
        } else {
            EXPECT_EQ(P.IMAGE, c.chained ? NONE : image);
        }
        EXPECT_EQ(P.PREDLINK, c.chained ? -o : NOLINK);
        EXPECT_EQ(IOBJS[o].PARTICLES, c.chained ? p : NOLINK);
        EXPECT_EQ(P.ANGLEA, c.cone ? 45 : NONE);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Particles, ChildrenAnywhereOnTheObjectComeFromItsShape) {
    set_random_list({0.0});  // always the first child of a knot, always the low end of a range
    const int32_t d = add_particle_model(PCHILD);
    PARTICLEARRAY[d].XSCATTER = -1;
    int32_t inr = 0;

    // With a knot tree: the centre of a leaf (here the first leaf of the first leaf).
    const int32_t shaped = object(0, 0, 0, add_rect_sprite(20, 40));
    const KNOTTYP* leaf = SPRITELIST[IOBJS[shaped].FIRSTIMAGE].TREE;
    while (leaf->CHILD1) leaf = leaf->CHILD1;
    int32_t p = GET_PARTICLE(shaped, d, false, 0, 0, inr);
    EXPECT_NEAR(POBJS[p].ATX, leaf->X / SFAKTORNORM, 1e-9);  // the object is drawn at scale 1
    EXPECT_NEAR(POBJS[p].ATY, leaf->Y / SFAKTORNORM, 1e-9);

    // Without one: anywhere in its box, here the corner.
    const int32_t plain = object(0, 0, 0, add_plain_sprite(20, 40));
    p = GET_PARTICLE(plain, d, false, 0, 0, inr);
    EXPECT_DOUBLE_EQ(POBJS[p].ATX, -20);
    EXPECT_DOUBLE_EQ(POBJS[p].ATY, -10);
}

TEST_F(Particles, FramesOfAModelAreUsedInTurnAndNeverBeyondItsCount) {
    struct Case {
        const char* what;
        int32_t IMAGEN;
        int32_t INR;                  // the counter before the first call
        std::vector<int32_t> frames;  // offsets from the first image, call by call
        int32_t INRAFTER;
    };
    const std::vector<Case> cases = {
        {"three frames cycle", 3, 0, {0, 1, 2, 0, 1}, 2},
        {"one frame", 1, 0, {0, 0, 0}, 0},
        {"no frame count stays on the first image", 0, 0, {0, 0, 0}, 0},
        {"a counter from a model of more frames starts over", 3, 7, {0, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t first = add_plain_sprite(8, 8);
        add_plain_sprite(8, 8);
        add_plain_sprite(8, 8);
        add_plain_sprite(8, 8);  // someone else's sprite
        const int32_t d = add_particle_model(PFREE, first);
        PARTICLEARRAY[d].IMAGEN = c.IMAGEN;
        const int32_t o = object(0, 0);
        int32_t inr = c.INR;
        for (int32_t f : c.frames) EXPECT_EQ(POBJS[GET_PARTICLE(o, d, false, 0, 0, inr)].IMAGE, first + f);
        EXPECT_EQ(inr, c.INRAFTER);
    }
    // Frames at random, with no frame count: the first image as well.
    const int32_t first = add_plain_sprite(8, 8);
    const int32_t d = add_particle_model(PFREE, first);
    PARTICLEARRAY[d].IMAGEN = 0;
    PARTICLEARRAY[d].IMAGERND = true;
    int32_t inr = 0;
    EXPECT_EQ(POBJS[GET_PARTICLE(object(0, 0), d, false, 0, 0, inr)].IMAGE, first);
}

TEST_F(Particles, AShipsMainFlameScalesItsTrailAndExhaust) {
    struct Case {
        int32_t TYP;
        int32_t ENGINETYPE;
        int32_t SIZE, DURATION;
    };
    // Model size 8 and duration 500; flame size 0.5.
    const std::vector<Case> cases = {
        {PTRACE, 0, 4, 505},  // 500 + round(500 x 0.02 x 0.5)
        {PTRACECHILD, 0, 4, 505}, {PCHILD, 0, 4, 500},
        {PFREE, 0, 8, 500},       {PTRACE, 1, 8, 500},  // a steering jet is not scaled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.TYP);
        TearDown();
        SetUp();
        const int32_t d = add_particle_model(c.TYP);
        const int32_t o = object(0, 0, 0, NONE, EFFECT);
        IOBJS[o].eff.EFFECTTYP = EFFECTFLAME;
        IOBJS[o].eff.flame.ENGINETYPE = c.ENGINETYPE;
        IOBJS[o].eff.flame.FLAMESIZE = 0.5;
        int32_t inr = 0;
        const int32_t p = GET_PARTICLE(o, d, false, 0, 0, inr);
        EXPECT_EQ(POBJS[p].SIZE, c.SIZE);
        EXPECT_EQ(POBJS[p].DURATION, c.DURATION);
    }
}

// ---- the particle pass ----

TEST_F(Particles, ParticlesGrowByTheirFactorOrTheirRate) {
    const int32_t image = add_plain_sprite(20, 40);
    struct Case {
        const char* what;
        PARAMSTYP A;
        std::vector<double> random;                     // the pre-drawn table
        std::vector<std::pair<int32_t, double>> sizes;  // game time, SIZEFAK after the pass
    };
    const std::vector<Case> cases = {
        {"factor 1.1 a tick, interpolated within it", {.SIZECHNG = 1.1}, {0.5}, {{25, 1.05}, {50, 1.1}, {100, 1.21}}},
        {"2 pixels a tick of 20, the rate halving",
         {.SIZECHNG = 0.5, .SIZECHNGRT = 2},
         {0.5},
         {{25, 1.05}, {50, 1.1}, {100, 1.15}, {150, 1.175}}},
        {"an image starts at size over its smaller side", {.IMG = image, .SIZ = 30}, {0.5}, {{0, 1.5}, {100, 1.5}}},
        {"jitter of 0.2 with draws 0.9 and 0.8", {.SIZEJTTR = 0.2}, {0.9, 0.8}, {{25, 1}, {50, 1.14}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t p = POBJHEAD; p != POBJLIMIT;) {
            const int32_t older = POBJS[p].PRED;
            FREE_POBJ(p);
            p = older;
        }
        set_game_clock(0);
        set_random_list(c.random);
        const int32_t p = make(c.A);
        for (const auto& [t, size] : c.sizes) {
            change_at(t);
            EXPECT_NEAR(POBJS[p].SIZEFAK, size, 1e-12) << "at " << t;
        }
    }
}

TEST_F(Particles, LightConesOpenAndCloseWithinTheirLimits) {
    struct Case {
        int32_t ANGLEA;
        double ANGCHANGE;
        int32_t JITTER;
        double random;
        std::vector<int32_t> opening, drawn;  // ANGLEA and ANGLEWORK after ticks 1, 2, 3
    };
    const std::vector<Case> cases = {
        {200, 2, 0, 0.5, {360, 360, 360}, {360, 360, 360}},
        {200, 0.1, 0, 0.5, {20, 2, 2}, {20, 2, 2}},
        {90, 1, 0, 0.5, {90, 90, 90}, {90, 90, 90}},
        {90, 1, 10, 0.0, {90, 90, 90}, {85, 85, 85}},  // jitter 10 at its low end: 90 + 0 - 5
        {4, 1, 10, 0.0, {4, 4, 4}, {2, 2, 2}},         // and never below 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ANGLEA << " x " << c.ANGCHANGE << " jitter " << c.JITTER);
        TearDown();
        SetUp();
        set_random_table(c.random);
        const int32_t p = make({.ANGALPHA = c.ANGLEA, .ANGCHNG = c.ANGCHANGE, .ANGJTTR = c.JITTER});
        for (size_t k = 0; k < c.opening.size(); k++) {
            change_at(50 * static_cast<int32_t>(k + 1));
            EXPECT_EQ(POBJS[p].ANGLEA, c.opening[k]) << "tick " << k + 1;
            EXPECT_EQ(POBJS[p].ANGLEWORK, c.drawn[k]) << "tick " << k + 1;
        }
    }
}

TEST_F(Particles, AParticleWithoutAConeNeverGetsOne) {
    // A model whose cone factor is not 1 on a kind without a cone: the particle stays a plain
    // one and is let go at its time like any other.
    const int32_t o = object(0, 0);
    const int32_t p = make({.PAR = o, .SRC = o, .ANGCHNG = 0.5, .FREEFAK = 0.5});
    change_at(250);
    EXPECT_EQ(POBJS[p].ANGLEA, NONE);
    EXPECT_EQ(POBJS[p].PARENT, o);
    change_at(500);
    EXPECT_EQ(POBJS[p].ANGLEA, NONE);
    EXPECT_EQ(POBJS[p].PARENT, NONE);
}

TEST_F(Particles, ColoursChangePerTickWithinZeroToOne) {
    const int32_t p = make({.COL = {0.5f, 0.2f, 0.9f, 0.8f},
                            .COLCHNG = {0.3f, -0.15f, 0.2f, -0.3f},
                            .EDGE = {0.1f, 0.2f, 0.3f, 0.4f},
                            .EDGECHNG = {0.5f, 0.5f, 0.5f, 0.25f}});
    struct Row {
        float R, G, B, A, EDGEA;
    };
    const std::vector<Row> ticks = {
        {0.8f, 0.05f, 1.0f, 0.5f, 0.65f},
        {1.0f, 0.0f, 1.0f, 0.2f, 0.9f},
        {1.0f, 0.0f, 1.0f, 0.0f, 1.0f},
    };
    for (size_t k = 0; k < ticks.size(); k++) {
        SCOPED_TRACE(k + 1);
        change_at(50 * static_cast<int32_t>(k + 1));
        const POBJTYP& P = POBJS[p];
        EXPECT_NEAR(P.COLOR.R, ticks[k].R, 1e-6);
        EXPECT_NEAR(P.COLOR.G, ticks[k].G, 1e-6);
        EXPECT_NEAR(P.COLOR.B, ticks[k].B, 1e-6);
        EXPECT_NEAR(P.COLOR.A, ticks[k].A, 1e-6);
        // The edge keeps its hue and changes only its alpha.
        EXPECT_NEAR(P.COLOREDGE.R, 0.1f, 1e-6);
        EXPECT_NEAR(P.COLOREDGE.B, 0.3f, 1e-6);
        EXPECT_NEAR(P.COLOREDGE.A, ticks[k].EDGEA, 1e-6);
    }
}

TEST_F(Particles, ParticlesFadeFromTheirFadeTimeAndDieAtTheirDuration) {
    struct Case {
        const char* what;
        int32_t FCOUNT;
        std::vector<std::pair<int32_t, float>> alphas;  // game time, alpha (edge alpha half of it)
    };
    // Alpha 0.8 (edge 0.4), duration 1000.
    const std::vector<Case> cases = {
        {"fading over the last 400 ms", 600, {{600, 0.8f}, {800, 0.4f}, {999, 0.002f}}},
        {"fading from the start", 0, {{250, 0.6f}, {500, 0.4f}}},
        {"fade time at the duration: never fades", 1000, {{500, 0.8f}, {999, 0.8f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t p = make({.COL = {1, 1, 1, 0.8f}, .EDGE = {1, 1, 1, 0.4f}, .FCOUNT = c.FCOUNT});
        for (const auto& [t, alpha] : c.alphas) {
            change_at(t);
            EXPECT_NEAR(POBJS[p].COLOR.A, alpha, 1e-6) << "at " << t;
            EXPECT_NEAR(POBJS[p].COLOREDGE.A, alpha / 2, 1e-6) << "at " << t;
        }
        change_at(1000);
        EXPECT_FALSE(live(p));
        EXPECT_EQ(POBJN, 0);
        EXPECT_EQ(LEVELLISTN[LEVCLOUD], 0);
    }
}

TEST_F(Particles, FreeParticlesMoveByTheirVelocity) {
    const int32_t p = make({.XX = 50, .YY = 60, .IX = 10, .IY = -5});
    for (int32_t t = 20; t <= 100; t += 20) change_at(t);
    EXPECT_DOUBLE_EQ(POBJS[p].X, 55);  // 10 per 200 ms for 100 ms
    EXPECT_DOUBLE_EQ(POBJS[p].Y, 57.5);
}

TEST_F(Particles, ALetGoParticleKeepsItsPlaceAndMotionInTheWorld) {
    struct Case {
        int32_t heading;
        double X, Y, IMPRX, IMPRY;
    };
    // Offset (10, 5) and velocity (4, 2) in the frame of a parent at (100, 50) moving (1, 2).
    const std::vector<Case> cases = {
        {0, 90, 45, -3, 0},
        {90, 95, 60, -1, 6},
        {180, 110, 55, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        TearDown();
        SetUp();
        const int32_t o = object(100, 50, c.heading);
        IOBJS[o].RX = 1;
        IOBJS[o].RY = 2;
        const int32_t p = make({.PAR = o, .SRC = o, .XX = 10, .YY = 5, .IX = 4, .IY = 2});
        UNPARENT_POBJ(p);
        EXPECT_EQ(POBJS[p].PARENT, NONE);
        EXPECT_NEAR(POBJS[p].X, c.X, 1e-9);
        EXPECT_NEAR(POBJS[p].Y, c.Y, 1e-9);
        EXPECT_NEAR(POBJS[p].IMPRX, c.IMPRX, 1e-9);
        EXPECT_NEAR(POBJS[p].IMPRY, c.IMPRY, 1e-9);
    }
}

TEST_F(Particles, AttachedParticlesFollowTheirParentUntilTheirTimeToLetGo) {
    const int32_t o = object(100, 50, 90);
    IOBJS[o].RX = 1;
    IOBJS[o].RY = 2;
    // Moving 4 per 200 ms along the parent's own axis; let go at half its life.
    const int32_t p = make({.PAR = o, .SRC = o, .XX = 10, .IX = 4, .FREEFAK = 0.5});
    const int32_t cone = make({.PAR = o, .SRC = o, .ANGALPHA = 60, .FREEFAK = 0.5});
    for (int32_t t = 20; t <= 480; t += 20) {
        // The parent goes where it likes; the particle's place is kept in its frame.
        IOBJS[o].X = 100 + t;
        change_at(t);
    }
    EXPECT_EQ(POBJS[p].PARENT, o);
    EXPECT_NEAR(POBJS[p].ATX, 10 + 0.4 * 24, 1e-9);
    EXPECT_DOUBLE_EQ(POBJS[p].X, 0);

    // Let go where the parent holds it now, with the parent's motion added, and moved on.
    IOBJS[o].X = 300;
    IOBJS[o].Y = 80;
    change_at(500);
    EXPECT_EQ(POBJS[p].PARENT, NONE);
    EXPECT_NEAR(POBJS[p].X, 300 + 0.1 * 1, 1e-9);
    EXPECT_NEAR(POBJS[p].Y, 80 + 19.6 + 0.1 * 6, 1e-9);
    // A light cone stays with its owner.
    change_at(900);
    EXPECT_EQ(POBJS[cone].PARENT, o);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Particles, ParticlesBeyondTheirLengthFromTheSourceAreFreed) {
    struct Case {
        const char* what;
        bool attached;
        double offset;
        bool survives;
    };
    // The source stands at (10000, 0); the limit is 50.
    const std::vector<Case> cases = {
        {"free, inside", false, 40, true},
        {"free, on the limit", false, 50, true},
        {"free, outside", false, 60, false},
        {"attached, inside: measured where it is, not at the origin", true, 40, true},
        {"attached, outside", true, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t o = object(10000, 0);
        PARAMSTYP A{.SRC = o, .MAXLEN = 50, .XX = 10000 + c.offset};
        if (c.attached) A.PAR = o, A.XX = -c.offset;  // ahead of a heading-0 parent
        const int32_t p = make(A);
        change_at(20);
        EXPECT_EQ(live(p), c.survives);
    }
}

// ---- the pool and the counts ----

TEST_F(Particles, AFullPoolCreatesNothingAndOverwritesNothing) {
    const int32_t filler = add_particle_model(PFREEX);
    while (POBJN < MAXPOBJS) ASSERT_NE(make({.PSRC = filler, .SIZ = POBJN}), NONE);
    ASSERT_EQ(VALIDATE_WORLD(), "");

    const int32_t exhaust = add_particle_model(PFREE), trail = add_particle_model(PTRACE),
                  spark = add_particle_model(PCHILD);
    PARTICLEARRAY[exhaust].INTERVAL = 3;
    PARTICLEARRAY[exhaust].SIZE = 10;
    const int32_t mover = object(1000, 0), station = object(0, 0);
    source_a(mover, exhaust);
    IOBJS[mover].PSOURCEB = trail;
    IOBJS[mover].PSBLASTX = IOBJS[mover].PSBLASTY = 0;
    source_a(station, spark);

    std::vector<unsigned char> before(sizeof(POBJS));
    std::memcpy(before.data(), POBJS, sizeof(POBJS));
    const int32_t head = POBJHEAD;
    IOBJS[mover].X = 1100;
    advance_game_clock(20);
    DO_PSOURCES();
    int32_t inr = 0;
    EXPECT_EQ(GET_PARTICLE(station, spark, false, 0, 0, inr), NONE);

    EXPECT_EQ(std::memcmp(before.data(), POBJS, sizeof(POBJS)), 0) << "no particle was overwritten";
    EXPECT_EQ(POBJHEAD, head);
    EXPECT_EQ(POBJN, MAXPOBJS);
    EXPECT_EQ(PARTICLEARRAY[filler].STATN, MAXPOBJS);
    for (int32_t d : {exhaust, trail, spark}) EXPECT_EQ(PARTICLEARRAY[d].STATN, 0);
    EXPECT_EQ(IOBJS[mover].PARTICLES, NOLINK);
    EXPECT_DOUBLE_EQ(IOBJS[mover].PSALASTX, 1090) << "the path is walked even when nothing comes of it";
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // One slot free: a call of three makes the one it can and names it.
    PARTICLEARRAY[spark].N = 3;
    FREE_POBJ(head);
    const int32_t p = GET_PARTICLE(station, spark, false, 0, 0, inr);
    EXPECT_EQ(p, head);
    EXPECT_EQ(POBJS[p].PSOURCE, spark);
    EXPECT_EQ(PARTICLEARRAY[spark].STATN, 1);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Particles, AParticleWithoutAModelChangesNoModelsCount) {
    const int32_t d = add_particle_model();
    make({.PSRC = d});
    make({.PSRC = d});
    const int32_t shell = make({.PSRC = NONE});  // a shell case: made without a source model
    const int32_t stray = make({.PSRC = 5});     // no such model
    EXPECT_EQ(PARTICLEARRAY[d].STATN, 2);
    FREE_POBJ(shell);
    FREE_POBJ(stray);
    EXPECT_EQ(PARTICLEARRAY[d].STATN, 2);
    EXPECT_EQ(PARTICLEARRAY[d].STATMAXN, 2);
    EXPECT_EQ(POBJN, 2);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Particles, TheWorldStaysSoundThroughTenSecondsOfSources) {
    reset_myrandom(RANDOMVALSEED);  // real scatter
    const int32_t body = add_rect_sprite(20, 40);

    const int32_t exhaust = add_particle_model(PFREE, add_plain_sprite(8, 8));
    PARTICLEARRAY[exhaust].INTERVAL = 2;
    PARTICLEARRAY[exhaust].DIRSCATTER = 20;
    PARTICLEARRAY[exhaust].SPEED = 20;
    PARTICLEARRAY[exhaust].SPEEDSCATTER = 5;
    PARTICLEARRAY[exhaust].SIZESCATTER = 3;
    PARTICLEARRAY[exhaust].SIZECHANGING = 1.05;
    PARTICLEARRAY[exhaust].POSYFACTOR = -1;
    PARTICLEARRAY[exhaust].DURATION = 800;
    PARTICLEARRAY[exhaust].FADECOUNT = 400;
    PARTICLEARRAY[exhaust].COLORCHANGING[1] = -0.05f;
    const int32_t trail = add_particle_model(PTRACE);
    PARTICLEARRAY[trail].DELAY = 40;
    PARTICLEARRAY[trail].DURATION = 600;
    const int32_t light = add_particle_model(PLIGHT, add_plain_sprite(32, 32));
    PARTICLEARRAY[light].ANGALPHA = 90;
    PARTICLEARRAY[light].ANGCHANGING = 1.02;
    PARTICLEARRAY[light].ANGJITTERING = 10;
    PARTICLEARRAY[light].DELAY = 250;
    PARTICLEARRAY[light].DURATION = 300;
    const int32_t spark = add_particle_model(PCHILD, add_plain_sprite(4, 4));
    PARTICLEARRAY[spark].XSCATTER = -1;
    PARTICLEARRAY[spark].DELAY = 30;
    PARTICLEARRAY[spark].DELAYSCATTER = 10;
    PARTICLEARRAY[spark].SPEED = 30;
    PARTICLEARRAY[spark].DIRSCATTER = 180;
    PARTICLEARRAY[spark].UNPARENTTIME = 0.5;
    PARTICLEARRAY[spark].MAXLENGTH = 60;
    PARTICLEARRAY[spark].SIZEJITTERING = 0.3;
    const int32_t echo = add_particle_model(PECHO);
    PARTICLEARRAY[echo].INTERVAL = 0.5;
    PARTICLEARRAY[echo].DURATION = 200;
    const int32_t wake = add_particle_model(PTRACECHILD);
    PARTICLEARRAY[wake].DELAY = 60;
    PARTICLEARRAY[wake].DELAYSCATTER = 20;
    const std::vector<int32_t> models = {exhaust, trail, light, spark, echo, wake};

    const int32_t ship = object(0, 400, 0, body, SHIP), station = object(0, 0, 0, body, SHIP),
                  shot = object(-2000, 100, 0, body, MISSLE);
    source_a(ship, exhaust);
    IOBJS[ship].PSOURCEB = trail;
    IOBJS[ship].PSBLASTX = IOBJS[ship].PSBLASTY = 0;
    source_a(station, light);
    IOBJS[station].PSOURCEB = spark;
    source_a(shot, echo);
    IOBJS[shot].PSOURCEB = wake;
    IOBJS[shot].PSBLASTX = IOBJS[shot].PSBLASTY = 0;

    for (int32_t t = 20; t <= 12000; t += 20) {
        SCOPED_TRACE(testing::Message() << "at " << t << " ms");
        // The ship circles, the station turns, the shot crosses the field and comes round again.
        const double a = t * 0.036;
        IOBJS[ship].X = 400 * COSINUS[ROUND_INT(a)];
        IOBJS[ship].Y = 400 * -SINUS[ROUND_INT(a)];
        IOBJS[ship].ANGLE = angle_norm(a + 90);
        IOBJS[station].ANGLE = angle_norm(t * 0.01);
        IOBJS[shot].X = -2000 + (t % 4000);
        if (t == 10000)
            for (int32_t o : {ship, station, shot}) IOBJS[o].PSWITCHOFFPOST = true;
        advance_game_clock(20);
        CHANGE_POBJS();
        DO_PSOURCES();
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
    // Every source made particles; once all are off, every particle runs out.
    for (int32_t d : models) EXPECT_GT(PARTICLEARRAY[d].STATMAXN, 0) << "model " << d;
    EXPECT_EQ(POBJN, 0);
    for (int32_t d : models) EXPECT_EQ(PARTICLEARRAY[d].STATN, 0) << "model " << d;
    for (int32_t o : {ship, station, shot}) {
        EXPECT_EQ(IOBJS[o].PARTICLES, NOLINK);
        EXPECT_FALSE(IOBJS[o].PSASWITCH || IOBJS[o].PSBSWITCH);
    }
}
