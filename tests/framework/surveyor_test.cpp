#include "framework/surveyor.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "support/krtest.h"

namespace {

constexpr double EPS = 1e-9;

}  // namespace

TEST(Angles, DiffangleWrapsOnceAndRelangleIsZeroStraightAhead) {
    struct Diff {
        double alpha, beta, result;
    };
    const Diff diffs[] = {
        {10, 350, 20}, {350, 10, -20},  {180, 0, 180},  {0, 180, -180},
        {600, 0, 240}, {-600, 0, -240}, {181, 0, -179}, {0, 0, 0},
    };
    for (const Diff& d : diffs) EXPECT_EQ(DIFFANGLE(d.alpha, d.beta), d.result) << d.alpha << " - " << d.beta;

    struct Rel {
        double refang, refx, refy, tarx, tary, result;
    };
    const Rel rels[] = {
        {0, 0, 0, 10, 0, 0},    // (10, 0) is straight ahead for heading 0
        {90, 0, 0, 0, -10, 0},  // heading 90 looks toward -y
        {0, 0, 0, 0, -10, -90}, {0, 0, 0, 0, 10, 90}, {270, 5, 5, 5, 15, 0},
    };
    for (const Rel& r : rels)
        EXPECT_NEAR(RELANGLE(r.refang, r.refx, r.refy, r.tarx, r.tary), r.result, EPS)
            << "heading " << r.refang << " target " << r.tarx << "," << r.tary;
    // Straight behind is a half turn, whichever sign.
    EXPECT_NEAR(std::fabs(RELANGLE(0, 0, 0, -10, 0)), 180, EPS);
}

TEST(Angles, TablesHoldWholeDegreesExactlyAtTheQuarterTurns) {
    struct Entry {
        int32_t deg;
        double sin, cos;
    };
    const Entry exact[] = {
        {0, 0, 1},   {30, 0.5, COSINUS[30]}, {90, 1, 0},    {180, 0, -1}, {270, -1, 0},
        {360, 0, 1}, {-90, -1, 0},           {-180, 0, -1}, {-360, 0, 1}, {60, SINUS[60], 0.5},
    };
    for (const Entry& e : exact) {
        EXPECT_EQ(SINUS[e.deg], e.sin) << e.deg;
        EXPECT_EQ(COSINUS[e.deg], e.cos) << e.deg;
    }
    for (int32_t i = -360; i <= 360; i++) {
        EXPECT_NEAR(SINUS[i], std::sin(i * M_PI / 180), 1e-15) << i;
        EXPECT_NEAR(COSINUS[i], std::cos(i * M_PI / 180), 1e-15) << i;
        EXPECT_EQ(SINUS[-i], -SINUS[i]) << i;
        EXPECT_EQ(COSINUS[-i], COSINUS[i]) << i;
    }
    // A heading that was not brought into range still reads its own angle.
    EXPECT_EQ(SINUS[450], 1);
    EXPECT_EQ(COSINUS[-540], -1);
    EXPECT_EQ(SINUS[721], SINUS[1]);
}

TEST(Frames, SurveyAndReltoabsUseTheObserversAxes) {
    struct Case {
        double refang, refx, refy, tarx, tary, relx, rely;
    };
    const Case cases[] = {
        {0, 0, 0, 10, 0, -10, 0},  // ahead: observer minus target
        {90, 0, 0, 0, -10, -10, 0},
        {0, 0, 0, 0, 10, 0, -10},
        {180, 3, 4, 3, 4, 0, 0},  // the observer's own place
        {45, 1, 1, 1 + std::sqrt(2.0), 1 - std::sqrt(2.0), -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.refang << " target " << c.tarx << "," << c.tary);
        double relx, rely, absx, absy;
        SURVEY(c.refang, c.refx, c.refy, c.tarx, c.tary, relx, rely);
        EXPECT_NEAR(relx, c.relx, EPS);
        EXPECT_NEAR(rely, c.rely, EPS);
        RELTOABS(c.refang, c.refx, c.refy, c.relx, c.rely, absx, absy);
        EXPECT_NEAR(absx, c.tarx, EPS);
        EXPECT_NEAR(absy, c.tary, EPS);
    }
    double relx, rely;
    SURVEY(0, 0, 0, 10, 0, relx, rely);
    EXPECT_EQ(relx, -10);
    EXPECT_EQ(rely, 0);
}

TEST(Frames, ReltoabsUndoesSurveyAndThePreparedFormMatches) {
    std::mt19937 gen(11);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * (gen() / 4294967296.0); };
    for (int i = 0; i < 1000; i++) {
        double ang = uniform(-720, 720);
        double rx = uniform(-1e5, 1e5), ry = uniform(-1e5, 1e5);
        double tx = uniform(-1e5, 1e5), ty = uniform(-1e5, 1e5);
        double relx, rely, prepx, prepy, absx, absy;
        SURVEY(ang, rx, ry, tx, ty, relx, rely);
        SURVEY_PREP(ang);
        SURVEY_EXEC(rx, ry, tx, ty, prepx, prepy);
        EXPECT_EQ(prepx, relx);
        EXPECT_EQ(prepy, rely);
        RELTOABS(ang, rx, ry, relx, rely, absx, absy);
        EXPECT_NEAR(absx, tx, 1e-9);
        EXPECT_NEAR(absy, ty, 1e-9);
    }
    // The prepared heading stays while other headings are surveyed.
    double a, b, c, d;
    SURVEY_PREP(30);
    SURVEY(200, 0, 0, 7, 3, a, b);
    SURVEY_EXEC(0, 0, 7, 3, c, d);
    SURVEY(30, 0, 0, 7, 3, a, b);
    EXPECT_EQ(c, a);
    EXPECT_EQ(d, b);
}

TEST(Frames, AnObjectMovesAlongItsHeadingAsTheTablesGiveIt) {
    // Motion goes along (COSINUS, -SINUS); bearings and frames must call that straight ahead.
    for (int32_t a = 0; a < 360; a += 15) {
        double tx = 50 * COSINUS[a], ty = -50 * SINUS[a];
        double relx, rely;
        EXPECT_NEAR(RELANGLE(a, 0, 0, tx, ty), 0, EPS) << a;
        SURVEY(a, 0, 0, tx, ty, relx, rely);
        EXPECT_NEAR(relx, -50, EPS) << a;
        EXPECT_NEAR(rely, 0, EPS) << a;
    }
}

TEST(Distances, RangeAndDistanceTestsAtTheirBorders) {
    struct Range {
        double x1, y1, x2, y2;
        int32_t range;
        bool inside;
    };
    const Range ranges[] = {
        {0, 0, 3, 4, 5, true},  // exactly RANGE counts
        {0, 0, 3, 4.0001, 5, false},
        {1, 1, 1, 1, 0, true},
        {0, 0, 46341, 0, 46341, true},  // RANGE^2 beyond 32 bits
        {0, 0, 46342, 0, 46341, false},
        {0, 0, 3e9, 0, 2147483647, false},
        {0, 0, 1e9, 0, 2147483647, true},
    };
    for (const Range& r : ranges)
        EXPECT_EQ(CHECKRANGE(r.x1, r.y1, r.x2, r.y2, r.range), r.inside) << r.x2 << "," << r.y2 << " range " << r.range;

    struct Dist {
        double x3, y3, size;
        bool near;
    };
    // End points (0, 0) and (10, 0).
    const Dist dists[] = {
        {3, 4, 5, false},                                           // exactly SIZE from the first end: not closer
        {13, 4, 5, false},                                          // exactly SIZE from the second end
        {2.9, 4, 5, true}, {12.9, 4, 5, true}, {5, 4.9, 5, false},  // near the middle of the segment only
        {0, 0, 0, false},
    };
    for (const Dist& d : dists) EXPECT_EQ(INTHEDIST(0, 0, 10, 0, d.x3, d.y3, d.size), d.near) << d.x3 << "," << d.y3;
}

TEST(Lines, ScaleCcwAndInthewayIncludingTheDegenerateCases) {
    struct Scale {
        double x, y, nl, nx, ny, ol;
    };
    const Scale scales[] = {
        {3, 4, 10, 6, 8, 5},
        {0, 0, 1, 0, 0, 1.0 / 2147483647},  // zero vector: zero result, tiny length
        {-6, 8, 5, -3, 4, 10},
        {3, 4, 0, 0, 0, 5},
    };
    for (const Scale& s : scales) {
        double nx, ny, ol;
        SCALE(s.x, s.y, s.nl, nx, ny, ol);
        EXPECT_EQ(nx, s.nx) << s.x << "," << s.y;
        EXPECT_EQ(ny, s.ny) << s.x << "," << s.y;
        EXPECT_EQ(ol, s.ol) << s.x << "," << s.y;
    }

    struct Turn {
        double x1, y1, x2, y2, x3, y3;
        int32_t result;
    };
    const Turn turns[] = {
        {0, 0, 1, 0, 0, 1, -1},
        {0, 0, 0, 1, 1, 0, 1},
        {0, 0, 1, 1, 2, 2, 0},  // on one line
        {0, 0, 0, 0, 5, 7, 0},  // two points the same
    };
    for (const Turn& t : turns)
        EXPECT_EQ(CCW(t.x1, t.y1, t.x2, t.y2, t.x3, t.y3), t.result)
            << t.x2 << "," << t.y2 << " then " << t.x3 << "," << t.y3;

    struct Way {
        double x1, y1, x2, y2, x3, y3, size;
        bool crosses;
    };
    const Way ways[] = {
        {0, 0, 10, 0, 5, 0.5, 1, true},   {0, 0, 10, 0, 5, 3, 1, false},
        {0, 0, 10, 0, 100, 0.5, 1, true},                                 // the line is unbounded
        {0, 0, 10, 0, 5, 1, 1, true},                                     // touching the square's edge
        {0, 0, 10, 10, 5, -5, 1, false},  {0, 0, 10, 10, 6, 4, 1, true},  // through the corner (5, 5)
        {0, 0, 0, 10, 0.5, -50, 1, true},                                 // vertical line
        {2, 2, 2, 2, 50, 50, 1, true},  // a point makes no line: everything is in its way
    };
    for (const Way& w : ways)
        EXPECT_EQ(INTHEWAY(w.x1, w.y1, w.x2, w.y2, w.x3, w.y3, w.size), w.crosses)
            << "line " << w.x1 << "," << w.y1 << " - " << w.x2 << "," << w.y2 << " square at " << w.x3 << "," << w.y3;
}

TEST(Angles, NonFiniteHeadingsGiveNanNotACrash) {
    const double inf = std::numeric_limits<double>::infinity();
    double relx, rely, absx, absy;
    SURVEY(inf, 0, 0, 1, 1, relx, rely);
    EXPECT_TRUE(std::isnan(relx));
    RELTOABS(std::nan(""), 0, 0, 1, 1, absx, absy);
    EXPECT_TRUE(std::isnan(absy));
}

namespace {

// The formula the geometry used before it took sine and cosine from one call and the remainder
// only where the angle lies outside a turn: the new results must equal its results to the bit.
void reference_sincos_deg(long double DEG, long double& S, long double& C) {
    if (!std::isfinite(DEG)) {
        S = C = std::nanl("");
        return;
    }
    long double R = std::fmod(DEG, 360.0L);
    if (R < 0) R += 360.0L;
    const int32_t Q = static_cast<int32_t>(std::nearbyint(static_cast<double>(R / 90.0L)));
    const long double REM = (R - 90.0L * Q) * DEG_TO_RAD;
    const long double SR = std::sin(REM), CR = std::cos(REM);
    const long double ZERO = 0;
    switch (Q % 4) {
        case 0: S = SR, C = CR; break;
        case 1: S = CR, C = ZERO - SR; break;
        case 2: S = ZERO - SR, C = ZERO - CR; break;
        default: S = ZERO - CR, C = SR; break;
    }
}

void reference_survey(double REFANG, double REFX, double REFY, double TARX, double TARY, double& RELX, double& RELY) {
    long double S, C;
    reference_sincos_deg(360.0L - REFANG, S, C);
    const long double DX = static_cast<long double>(REFX) - TARX, DY = static_cast<long double>(REFY) - TARY;
    RELX = static_cast<double>(DX * C + DY * S);
    RELY = static_cast<double>(-DX * S + DY * C);
}

void reference_reltoabs(double REFANG, double REFX, double REFY, double RELX, double RELY, double& ABSX, double& ABSY) {
    long double S, C;
    reference_sincos_deg(REFANG, S, C);
    ABSX = static_cast<double>(REFX - RELX * C - RELY * S);
    ABSY = static_cast<double>(REFY + RELX * S - RELY * C);
}

uint64_t bits(double X) { return std::bit_cast<uint64_t>(X); }

}  // namespace

TEST(Frames, SineAndCosineFromOneCallAreTheOldValuesToTheBit) {
    const double inf = std::numeric_limits<double>::infinity();
    const double big = std::numeric_limits<double>::max(), tiny = std::numeric_limits<double>::denorm_min();
    std::vector<double> angles = {
        0,
        -0.0,
        tiny,
        -tiny,
        1e-300,
        -1e-300,
        1e-17,
        0.1,
        1,
        44.99999999999999,
        45,
        45.00000000000001,
        89.5,
        90,
        135,
        180,
        225,
        270,
        315,
        359.99999999999994,
        360,
        360.00000000000006,
        450,
        539.5,
        719.9999999999999,
        720,
        720.5,
        1080,
        3600.25,
        -1e-17,
        -45,
        -90,
        -135,
        -180,
        -270,
        -359.99999999999994,
        -360,
        -360.00000000000006,
        -540,
        -719.5,
        -720,
        -720.25,
        -1080,
        1e6 + 0.3,
        123456789.125,
        1e15,
        -1e15,
        1e19,
        9007199254740993.0,
        1e300,
        -1e300,
        big,
        -big,
        inf,
        -inf,
        std::nan(""),
        -std::nan(""),
    };
    // And a sweep: headings as the world has them, a few turns either way, and any size at all.
    std::mt19937_64 rng(1108);
    std::uniform_real_distribution<double> heading(0, 360), turns(-2000, 2000), exponent(-40, 40);
    for (int32_t i = 0; i < 20000; i++) {
        angles.push_back(heading(rng));
        angles.push_back(turns(rng));
        angles.push_back(std::pow(10.0, exponent(rng)) * (i % 2 ? 1 : -1));
    }
    const double points[][2] = {{1, 0}, {0, 1}, {-3.25, 7.5}, {1000.125, -42.0625}};
    // A kept pair, fresh at first and then following each heading in turn, +0 to -0 and one
    // NaN to the other included.
    heading_sincos kept;
    for (double A : angles) {
        for (const auto& P : points) {
            double rx, ry, ex, ey;
            // Twice: the second call of a heading must give what the first gave.
            for (int32_t again = 0; again < 2; again++) {
                SURVEY(A, 2.5, -1.5, P[0], P[1], rx, ry);
                reference_survey(A, 2.5, -1.5, P[0], P[1], ex, ey);
                ASSERT_EQ(bits(rx), bits(ex)) << "SURVEY x at " << A;
                ASSERT_EQ(bits(ry), bits(ey)) << "SURVEY y at " << A;
                SURVEY_PREP(A);
                SURVEY_EXEC(2.5, -1.5, P[0], P[1], rx, ry);
                ASSERT_EQ(bits(rx), bits(ex)) << "SURVEY_EXEC x at " << A;
                ASSERT_EQ(bits(ry), bits(ey)) << "SURVEY_EXEC y at " << A;
                RELTOABS(A, 2.5, -1.5, P[0], P[1], rx, ry);
                reference_reltoabs(A, 2.5, -1.5, P[0], P[1], ex, ey);
                ASSERT_EQ(bits(rx), bits(ex)) << "RELTOABS x at " << A;
                ASSERT_EQ(bits(ry), bits(ey)) << "RELTOABS y at " << A;
                RELTOABS(kept, A, 2.5, -1.5, P[0], P[1], rx, ry);
                ASSERT_EQ(bits(rx), bits(ex)) << "kept RELTOABS x at " << A;
                ASSERT_EQ(bits(ry), bits(ey)) << "kept RELTOABS y at " << A;
                // From a point of reference at -0 the sign of a zero sine or cosine shows.
                RELTOABS(kept, A, -0.0, -0.0, P[0], P[1], rx, ry);
                reference_reltoabs(A, -0.0, -0.0, P[0], P[1], ex, ey);
                ASSERT_EQ(bits(rx), bits(ex)) << "kept RELTOABS x from -0 at " << A;
                ASSERT_EQ(bits(ry), bits(ey)) << "kept RELTOABS y from -0 at " << A;
            }
        }
        // The plain sine and cosine of radians, as the world's callers take them.
        const double R = A * static_cast<double>(DEG_TO_RAD);
        double s, c;
        sin_cos(R, s, c);
        ASSERT_EQ(bits(s), bits(std::sin(R))) << "sin at " << R;
        ASSERT_EQ(bits(c), bits(std::cos(R))) << "cos at " << R;
    }
    // A fresh pair is already the one of the quiet NaN heading, and a NaN of another sign or
    // payload is a heading of its own.
    for (double A : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                     std::bit_cast<double>(uint64_t{0x7ff0000000000001}), 0.0}) {
        heading_sincos fresh;
        double rx, ry, ex, ey;
        RELTOABS(fresh, A, -0.0, 1.5, 1, 0, rx, ry);
        reference_reltoabs(A, -0.0, 1.5, 1, 0, ex, ey);
        ASSERT_EQ(bits(rx), bits(ex)) << "fresh pair x at " << A;
        ASSERT_EQ(bits(ry), bits(ey)) << "fresh pair y at " << A;
    }
    // The tables are filled by the same formula.
    for (int32_t I = -360; I <= 360; I++) {
        long double S, C;
        reference_sincos_deg(I, S, C);
        ASSERT_EQ(bits(SINUS[I]), bits(static_cast<double>(S))) << I;
        ASSERT_EQ(bits(COSINUS[I]), bits(static_cast<double>(C))) << I;
    }
}
