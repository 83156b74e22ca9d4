// What the drawing primitives hand to GL: vertices, colours and transforms, recorded in place of
// the GL calls and checked as the geometry a player would see.
#include "framework/drawx.h"

#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "drawx_recorder.h"
#include "framework/imagex.h"
#include "support/krtest.h"

using drawrec::Primitive;
using drawrec::Recorder;
using drawrec::Vertex;

namespace {

constexpr double PI = 3.14159265358979323846;

// The rim angle of a sector point around (X, Y): 0 toward smaller y, growing clockwise on screen.
double angle_of(const Vertex& V, double X, double Y) {
    // atan2 returns values from -180 to 180, so a point at 315 degrees comes back as -45. Expected
    // angles beyond 180 must therefore be compared modulo 360.
    double a = std::atan2(V.x - X, -(V.y - Y)) * 180 / PI;
    return a;
}

double radius_of(const Vertex& V, double X, double Y) { return std::hypot(V.x - X, V.y - Y); }

// Each channel may differ by less than 1e-6, which absorbs the rounding of single precision
// arithmetic; alpha counts as much as the colour.
bool same_color(const COLORTYP& A, const COLORTYP& B) {
    return std::fabs(A.R - B.R) < 1e-6 && std::fabs(A.G - B.G) < 1e-6 && std::fabs(A.B - B.B) < 1e-6 &&
           std::fabs(A.A - B.A) < 1e-6;
}

// The quads of every primitive drawn as DM_QUADS, four points each.
std::vector<std::vector<Vertex>> quads_of(const std::vector<Primitive>& P) {
    std::vector<std::vector<Vertex>> q;
    for (const Primitive& p : P) {
        if (p.mode != DM_QUADS) continue;
        // Testing i + 3 against the size keeps the unsigned arithmetic from wrapping on an empty
        // primitive, and it drops a trailing group of fewer than four points.
        for (size_t i = 0; i + 3 < p.v.size(); i += 4) q.push_back({p.v[i], p.v[i + 1], p.v[i + 2], p.v[i + 3]});
    }
    return q;
}

// Whether (X, Y) lies strictly inside the convex quad Q (either winding; repeated corners are
// allowed).
bool inside(const std::vector<Vertex>& Q, double X, double Y) {
    int sign = 0;
    for (size_t i = 0; i < Q.size(); i++) {
        const Vertex& a = Q[i];
        const Vertex& b = Q[(i + 1) % Q.size()];
        // A repeated corner gives an edge of length zero. Its cross product would be 0 for every
        // point and the next test would wrongly reject the point, so the edge is skipped.
        if (std::fabs(a.x - b.x) < 1e-12 && std::fabs(a.y - b.y) < 1e-12) continue;
        double cross = (b.x - a.x) * (Y - a.y) - (b.y - a.y) * (X - a.x);
        // A point on the line through an edge counts as outside. The sampling tests below
        // therefore start their grids at odd fractions that miss the edges and the mitres.
        if (std::fabs(cross) < 1e-12) return false;
        int s = cross > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    // The sign is still 0 when all corners coincide, and such a quad contains nothing.
    return sign != 0;
}

// Counts the quads over a point instead of asking whether there is one: 0 shows a hole, 2 an
// overlap, which blending would make visible as a darker or lighter seam.
int coverage(const std::vector<std::vector<Vertex>>& QUADS, double X, double Y) {
    int n = 0;
    for (const auto& q : QUADS) n += inside(q, X, Y);
    return n;
}

// A sprite record for the transform tests; the table is put back afterwards.
struct FakeSprites : testing::Test {
    // Only the first two records are overwritten by SetUp, so only these two and the record count
    // need saving.
    SPRITETYP saved[2];
    int32_t savedn = 0;
    void SetUp() override {
        savedn = SPRITEN;
        saved[0] = SPRITELIST[0];
        saved[1] = SPRITELIST[1];
        SPRITELIST[0] = SPRITETYP{};
        SPRITELIST[0].B = 20;
        SPRITELIST[0].H = 10;
        SPRITELIST[0].LISTID = 77;
        SPRITELIST[0].ID = 5;
        // Sprite 1 is a copy of sprite 0 with another size, so both share list 77 and texture id
        // 5; a test cannot tell them apart by those numbers.
        SPRITELIST[1] = SPRITELIST[0];
        SPRITELIST[1].B = 16;
        SPRITELIST[1].H = 8;
        // With two records the valid numbers are 0 and 1, which makes 2 the first number outside
        // the pack.
        SPRITEN = 2;
        reset_drawx();
        // The warning test expects an absolute count, so the counter has to start afresh for each
        // test.
        RESETWARNING();
    }
    void TearDown() override {
        SPRITELIST[0] = saved[0];
        SPRITELIST[1] = saved[1];
        SPRITEN = savedn;
        // Resets the drawing state after the real table is back, so that nothing derived from the
        // fake records reaches the next test.
        reset_drawx();
    }
};

}  // namespace

// Compares the whole fan with a list of expected rim angles. The fan's first vertex is the centre,
// so rim point i is vertex i + 1 and the size is one more than the list.
TEST(Sectors, RimVerticesStepBy7Point2AndEndExactlyAtW2) {
    struct Case {
        double w1, w2;
        std::vector<double> angles;
    };
    std::vector<double> quarter;
    // The multiples run to 12 * 7.2 = 86.4; the next would be 93.6, past the end, so the closing
    // point at 90 makes a shorter last step.
    for (int k = 0; k <= 12; k++) quarter.push_back(k * 7.2);
    quarter.push_back(90);
    // The remaining cases fix the ends: from 30 to 20 only the point at W2 appears, -5 .. 5 steps
    // to 2.2 and then closes at 5, and 0 .. 7.2 must not produce its end point twice.
    const std::vector<Case> cases = {
        {0, 90, quarter}, {10, 10, {10}},  // empty sector: centre and one rim point
        {30, 20, {20}},   {-5, 5, {-5, 2.2, 5}}, {0, 7.2, {0, 7.2}},
    };
    const COLORTYP rim{1, 0, 0, 1}, centre{0, 1, 0, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w1) + " .. " + std::to_string(c.w2));
        Recorder rec;
        PCIRCLESECTOR(100, 50, 30, c.w1, c.w2, rim, centre);
        std::vector<Primitive> p = rec.primitives();
        ASSERT_EQ(p.size(), 1u);
        ASSERT_EQ(p[0].mode, DM_TRIANGLE_FAN);
        ASSERT_EQ(p[0].v.size(), c.angles.size() + 1);
        EXPECT_DOUBLE_EQ(p[0].v[0].x, 100);
        EXPECT_DOUBLE_EQ(p[0].v[0].y, 50);
        EXPECT_TRUE(same_color(p[0].v[0].color, centre));
        for (size_t i = 0; i < c.angles.size(); i++) {
            const Vertex& v = p[0].v[i + 1];
            EXPECT_NEAR(angle_of(v, 100, 50), c.angles[i], 1e-9) << i;
            EXPECT_NEAR(radius_of(v, 100, 50), 30, 1e-9);
            EXPECT_TRUE(same_color(v.color, rim));
        }
    }
}

// Anchors the direction of the angles with plain coordinates, independently of angle_of, which
// would hide an error it shared with the drawing code.
TEST(Sectors, AngleZeroPointsDownTheScreenAndNinetyToTheRight) {
    Recorder rec;
    PCIRCLESECTOR(0, 0, 10, 0, 90, C_WHITE, C_WHITE);
    std::vector<Primitive> p = rec.primitives();
    EXPECT_NEAR(p[0].v[1].x, 0, 1e-12);
    EXPECT_NEAR(p[0].v[1].y, -10, 1e-12);
    EXPECT_NEAR(p[0].v.back().x, 10, 1e-12);
    EXPECT_NEAR(p[0].v.back().y, 0, 1e-12);
}

// The outline needs 50 points because a line loop closes itself, while the fan needs a 51st rim
// point that repeats the first.
TEST(Circles, FiftySegmentsAndTheDiscCentreInC2) {
    Recorder rec;
    CIRCLE(10, 20, 5, C_YELLOW);
    PCIRCLE(10, 20, 5, C_LLRED, C_LLGREEN);
    std::vector<Primitive> p = rec.primitives();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].mode, DM_LINE_LOOP);
    ASSERT_EQ(p[0].v.size(), 50u);
    EXPECT_NEAR(p[0].v[0].x, 10, 1e-12);
    // The full circles start at the larger y, whereas a sector's angle 0 lies at the smaller y, so
    // the two kinds of rim do not share a starting point.
    EXPECT_NEAR(p[0].v[0].y, 25, 1e-12);  // (X + R sin t, Y + R cos t)
    for (const Vertex& v : p[0].v) EXPECT_NEAR(radius_of(v, 10, 20), 5, 1e-9);
    EXPECT_EQ(p[1].mode, DM_TRIANGLE_FAN);
    ASSERT_EQ(p[1].v.size(), 52u);  // centre, then 51 rim points that close the disc
    EXPECT_TRUE(same_color(p[1].v[0].color, C_LLGREEN));
    for (size_t i = 1; i < p[1].v.size(); i++) EXPECT_TRUE(same_color(p[1].v[i].color, C_LLRED));
    // Only near equality holds here: the sine of the rounded 2 pi is not exactly 0, so the closing
    // point can differ from the first in its last bits.
    EXPECT_NEAR(p[1].v[1].x, p[1].v.back().x, 1e-9);
    EXPECT_NEAR(p[1].v[1].y, p[1].v.back().y, 1e-9);
    // The rims are the very points of X + R sin t, Y + R cos t at t = 2 pi i / 50, to the last
    // bit, at any radius (the same pixels however the sines are had), the disc's closing point too.
    for (int32_t r : {5, 37, 4099}) {
        SCOPED_TRACE(r);
        rec.clear();
        CIRCLE(-7, 11, r, C_YELLOW);
        PCIRCLE(-7, 11, r, C_LLRED, C_LLGREEN);
        p = rec.primitives();
        ASSERT_EQ(p.size(), 2u);
        ASSERT_EQ(p[1].v.size(), 52u);
        for (size_t i = 0; i <= 50; i++) {
            // The order of operations is part of the expectation. Dividing first, as in i * (2 *
            // PI / 50), can round differently and break the exact comparisons below.
            const double t = 2 * PI * static_cast<double>(i) / 50;
            const double x = -7 + r * std::sin(t), y = 11 + r * std::cos(t);
            if (i < 50) {
                EXPECT_EQ(p[0].v[i].x, x) << i;
                EXPECT_EQ(p[0].v[i].y, y) << i;
            }
            EXPECT_EQ(p[1].v[i + 1].x, x) << i;
            EXPECT_EQ(p[1].v[i + 1].y, y) << i;
        }
    }
}

TEST(LightSector, AConeNarrowerThanADegreeIsAPlainSectorAndTheReachIsRAllRound) {
    // The table has FIELDN + 1 = 257 entries. They start at -1, which is no possible reach, so an
    // entry left unwritten fails the check at the end.
    std::vector<double> field(257, -1);
    Recorder rec;
    LIGHTSECTOR(40, 30, 100, 10, 10.5, C_WHITE, C_YELLOW, field.data(), 256);
    std::vector<Primitive> light = rec.primitives();
    rec.clear();
    PCIRCLESECTOR(40, 30, 100, 10, 10.5, C_WHITE, C_YELLOW);
    std::vector<Primitive> plain = rec.primitives();
    ASSERT_EQ(light.size(), 1u);
    ASSERT_EQ(light[0].v.size(), plain[0].v.size());
    for (size_t i = 0; i < plain[0].v.size(); i++) {
        EXPECT_NEAR(light[0].v[i].x, plain[0].v[i].x, 1e-9);
        EXPECT_NEAR(light[0].v[i].y, plain[0].v[i].y, 1e-9);
    }
    for (double r : field) EXPECT_EQ(r, 100);
}

// Rebuilds the complete rim by hand, 53 points, and compares angle and radius point by point;
// afterwards it samples the reach table in and opposite the cone.
TEST(LightSector, ANinetyDegreeConeRampsOverSixStepsOnEachShoulder) {
    // The rise from R / 10 to R is spread over six steps: 0.9 * 100 / 6 = 15 per step, giving 10,
    // 25, 40 and so on up to 100.
    const double R = 100, rate = 0.9 * R / 6;
    std::vector<double> field(257, -1);
    Recorder rec;
    LIGHTSECTOR(0, 0, R, 0, 90, C_WHITE, C_YELLOW, field.data(), 256);
    std::vector<Primitive> p = rec.primitives();
    ASSERT_EQ(p.size(), 1u);
    // Drops the fan's centre so that rim indices match the expected list.
    std::vector<Vertex> rim(p[0].v.begin() + 1, p[0].v.end());

    // Expected rim: rising shoulder from -45, the cone 0 .. 90, falling shoulder to 135, the dim
    // rest to 315 where the fan closes.
    struct Pt {
        double angle, radius;
    };
    std::vector<Pt> want;
    // The last of these points lies at -45 + 43.2 = -1.8 degrees and already has radius 100.
    for (int k = 0; k <= 6; k++) want.push_back({-45 + 7.2 * k, R / 10 + rate * k});
    for (int k = 0; k <= 12; k++) want.push_back({7.2 * k, R});
    want.push_back({90, R});
    // The falling side is not a mirror image: its first point, at 97.2, still has the full radius,
    // and the sixth, at 133.2, has 25. The drop to 10 follows at 135.
    for (int k = 1; k <= 6; k++) want.push_back({90 + 7.2 * k, R - rate * (k - 1)});
    want.push_back({135, R / 10});
    // Runs from 142.2 to 307.8 in 24 steps. A 25th would land on 315, which is added separately as
    // the closing point.
    for (int k = 1; 135 + 7.2 * k < 315; k++) want.push_back({135 + 7.2 * k, R / 10});
    want.push_back({315, R / 10});
    ASSERT_EQ(rim.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        double a = angle_of(rim[i], 0, 0);
        // The remainder brings the difference into -180 .. 180, so the closing point, measured as
        // -45 and expected at 315, compares as 0.
        double d = std::remainder(a - want[i].angle, 360.0);
        EXPECT_NEAR(d, 0, 1e-6) << i;
        EXPECT_NEAR(radius_of(rim[i], 0, 0), want[i].radius, 1e-6) << i;
    }
    EXPECT_NEAR(radius_of(rim[6], 0, 0), R, 1e-9);  // the ramp reaches R before the cone starts

    // The reach table: full radius in the cone's direction, a tenth opposite it.
    const double step = 2 * PI / 255;
    auto cell = [&](double DEGREES) {
        // Entry 0 lies 64 steps, about a quarter turn, away from angle 0. For 45 degrees, 31.875
        // steps truncate to 31, and 31 - 64 = -33 wraps to 222.
        int i = static_cast<int>(std::trunc(DEGREES * PI / 180 / step)) - 64;
        // In C++ the remainder of a negative number is not positive, so 255 is added before the
        // second modulo to reach 0 .. 254.
        return ((i % 255) + 255) % 255;
    };
    // Three entries to either side are about 4.2 degrees, well clear of the shoulders, so a
    // rounding difference of one entry does not matter.
    for (int d = -3; d <= 3; d++) {
        EXPECT_EQ(field[(cell(45) + d + 255) % 255], R) << d;
        EXPECT_EQ(field[(cell(225) + d + 255) % 255], R / 10) << d;
    }
    EXPECT_EQ(field[256], field[0]);
    for (double r : field) {
        EXPECT_GE(r, R / 10 - 1e-9);
        EXPECT_LE(r, R + 1e-9);
    }
}

// Checks bounds rather than shapes: whatever the angles and table size, each entry must lie
// between R / 10 and R, and the last must repeat the first.
TEST(LightSector, TheReachTableStaysInsideItsEntriesWhateverTheAngles) {
    // Each table is exactly FIELDN + 1 long, so a write past it trips the address sanitizer.
    struct Case {
        double w1, w2;
        int32_t fieldn;
    };
    // The cases cover cones across the zero direction, angles several turns away and tiny tables.
    // At 1e17 neighbouring doubles are 16 apart, so adding a step of 7.2 would leave the angle
    // unchanged.
    const std::vector<Case> cases = {
        {-10, 10, 256}, {350, 370, 256}, {-720, -700, 256}, {1e6, 1e6 + 30, 256}, {0, 359.5, 256},
        {0, 200, 256},  {-90, 0, 16},    {0, 90, 2},        {5, 30, 3},           {1e17, 1e17 + 40, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w1) + " .. " + std::to_string(c.w2) + " / " + std::to_string(c.fieldn));
        std::vector<double> field(static_cast<size_t>(c.fieldn) + 1, -1);
        Recorder rec;
        LIGHTSECTOR(0, 0, 50, c.w1, c.w2, C_WHITE, C_WHITE, field.data(), c.fieldn);
        EXPECT_EQ(field[c.fieldn], field[0]);
        for (double r : field) {
            // The limits are 50 / 10 and 50. The lower one also catches entries that still hold
            // the initial -1.
            EXPECT_GE(r, 5 - 1e-9);
            EXPECT_LE(r, 50 + 1e-9);
        }
    }
    // Without a table the cone is drawn all the same.
    Recorder rec;
    LIGHTSECTOR(0, 0, 50, 0, 90, C_WHITE, C_WHITE, nullptr, 256);
    EXPECT_EQ(rec.primitives().size(), 1u);
}

TEST(Rings, TorusPairsRadiusR2ThenR1AndTheFenceFadesEveryOtherSegment) {
    const COLORTYP c1{1, 0, 0, 1}, c2{0, 0, 1, 0.8f};
    Recorder rec;
    TORUS(0, 0, 20, 10, 0, 36, c1, c2);
    FENCETORUS(0, 0, 20, 10, 0, 36, c1, c2);
    std::vector<Primitive> p = rec.primitives();
    ASSERT_EQ(p.size(), 2u);
    for (const Primitive& ring : p) {
        EXPECT_EQ(ring.mode, DM_QUAD_STRIP);
        // Six angles with two vertices each. Both rings share this geometry; they differ only in
        // their alpha values, which are checked further down.
        ASSERT_EQ(ring.v.size(), 12u);  // 0, 7.2, .. 28.8 and 36
        for (size_t i = 0; i < ring.v.size(); i += 2) {
            // The pair starts with the inner radius, so even indices carry c2 and odd indices c1.
            EXPECT_NEAR(radius_of(ring.v[i], 0, 0), 10, 1e-9);
            EXPECT_NEAR(radius_of(ring.v[i + 1], 0, 0), 20, 1e-9);
            EXPECT_NEAR(angle_of(ring.v[i], 0, 0), angle_of(ring.v[i + 1], 0, 0), 1e-9);
        }
    }
    for (size_t i = 0; i < 12; i += 2) {
        EXPECT_TRUE(same_color(p[0].v[i].color, c2));
        EXPECT_TRUE(same_color(p[0].v[i + 1].color, c1));
    }
    // The pair at W1 is drawn, then the loop's pairs 0, 1, 2, 3 and the last one (number 4).
    const float alpha2[] = {0.8f, 0, 0.8f, 0, 0.8f, 0};
    for (size_t k = 0; k < 6; k++) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(p[1].v[2 * k].color.A, alpha2[k]);
        // The outer vertex fades together with its partner; otherwise it keeps the alpha of c1,
        // which is 1.
        EXPECT_FLOAT_EQ(p[1].v[2 * k + 1].color.A, alpha2[k] == 0 ? 0 : 1);
        EXPECT_FLOAT_EQ(p[1].v[2 * k].color.B, 1);  // only the alpha fades
    }
}

// Runs the solid and the fenced variant against the same table. Only the first pair of each strip
// is compared, because later pairs of the fence may be faded.
TEST(Rings, OutlineSectorIsASolidBandWithSoftEdgesOutsideBoth) {
    const COLORTYP col{0.2f, 0.4f, 0.6f, 0.9f};
    for (bool fence : {false, true}) {
        SCOPED_TRACE(fence ? "fence" : "solid");
        Recorder rec;
        if (fence)
            OUTLINEFENCESECTOR(0, 0, 30, 20, 0, 90, 2, col);
        else
            OUTLINESECTOR(0, 0, 30, 20, 0, 90, 2, col);
        std::vector<Primitive> p = rec.primitives();
        ASSERT_EQ(p.size(), 3u);
        struct Band {
            double inner_r, outer_r;  // radius of the strip's first and second vertex of a pair
            float inner_a, outer_a;
        };
        // With a soft edge of 2 the strips lie at 20 .. 30 for the band, 18 .. 20 inside and 30 ..
        // 32 outside; alpha falls to 0 on the side away from the band.
        const Band bands[] = {{20, 30, 0.9f, 0.9f}, {18, 20, 0, 0.9f}, {30, 32, 0.9f, 0}};
        for (int b = 0; b < 3; b++) {
            const Vertex& first = p[b].v[0];  // the pair at W1 is always drawn in full
            const Vertex& second = p[b].v[1];
            EXPECT_NEAR(radius_of(first, 0, 0), bands[b].inner_r, 1e-9) << b;
            EXPECT_NEAR(radius_of(second, 0, 0), bands[b].outer_r, 1e-9) << b;
            EXPECT_FLOAT_EQ(first.color.A, bands[b].inner_a) << b;
            EXPECT_FLOAT_EQ(second.color.A, bands[b].outer_a) << b;
        }
    }
}

TEST_F(FakeSprites, PutSpriteMirrorsInTheSpritesOwnFrameBeforeItRotates) {
    struct Case {
        double grad, bb;
        bool mirror;
        double x, y;  // where the middle of the sprite's right edge lands
    };
    // The right edge's middle is 10 from the centre. At 90 degrees it lands at y 60, mirrored at
    // 40; mirroring after the rotation would leave it at 60. Doubling the width moves it to 30.
    const std::vector<Case> cases = {
        {0, 1, false, 110, 50}, {0, 1, true, 90, 50},   {90, 1, false, 100, 60},
        {90, 1, true, 100, 40}, {90, 2, true, 100, 30}, {180, 1, false, 90, 50},
    };
    const COLORTYP tint{1, 1, 1, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.grad) + (c.mirror ? " mirrored" : ""));
        Recorder rec;
        PUT_SPRITE(0, 100, 50, c.bb, 1, c.grad, tint, c.mirror);
        // Must stop the test when the list was not called, since the search below has no bound of
        // its own.
        ASSERT_EQ(rec.count(drawrec::CALLLIST), 1);
        size_t at = 0;
        while (rec.ops[at].kind != drawrec::CALLLIST) at++;
        EXPECT_EQ(rec.ops[at].n, 77u);
        // The tint has to be the operation directly before the list call, so nothing may be
        // recorded between the two.
        EXPECT_TRUE(same_color(rec.ops[at - 1].color, tint));
        // The list draws the sprite with its lower left corner at the origin.
        drawrec::Point p = drawrec::apply(rec.matrix_at(at), 20, 5);
        EXPECT_NEAR(p.x, c.x, 1e-9);
        EXPECT_NEAR(p.y, c.y, 1e-9);
        // The list's middle (10, 5) must land on the given position in every case, which shows
        // that rotation, scale and mirroring all turn about the centre.
        drawrec::Point centre = drawrec::apply(rec.matrix_at(at), 10, 5);
        EXPECT_NEAR(centre.x, 100, 1e-9);
        EXPECT_NEAR(centre.y, 50, 1e-9);
        EXPECT_EQ(rec.count(drawrec::PUSH), rec.count(drawrec::POP));
    }
}

TEST_F(FakeSprites, NumbersOutsideThePackDrawNothingAndWarnOncePerNumber) {
    Recorder rec;
    PUT_SPRITE(2, 0, 0, 1, 1, 0, C_WHITE, false);
    PUT_SPRITE(2, 0, 0, 1, 1, 0, C_WHITE, false);
    PUT_SPRITE(-1, 0, 0, 1, 1, 0, C_WHITE, false);
    GRADIENT_SPRITE(2, 0, 10, 10, 0, C_WHITE, C_WHITE, C_WHITE, C_WHITE);
    // Not even a matrix push or a texture bind may be recorded for a rejected number.
    EXPECT_TRUE(rec.ops.empty());
    // Four calls but two distinct numbers, 2 and -1. The gradient call adds nothing because its
    // number was already reported by PUT_SPRITE.
    EXPECT_EQ(WARNINGCOUNTER(), 2);
}

TEST_F(FakeSprites, GradientSpriteTilesOneTexelPerUnitWithACornerColourEach) {
    const COLORTYP tl{1, 0, 0, 1}, tr{0, 1, 0, 1}, dl{0, 0, 1, 1}, dr{1, 1, 0, 1};
    Recorder rec;
    GRADIENT_SPRITE(1, 0, 24, 32, 0, tl, tr, dl, dr);  // sprite 1 is 16 x 8
    ASSERT_EQ(rec.count(drawrec::BIND), 1);
    std::vector<Primitive> p = rec.primitives();
    ASSERT_EQ(p.size(), 1u);
    ASSERT_EQ(p[0].v.size(), 4u);
    struct Want {
        double x, y, s, t;
        COLORTYP c;
    };
    // The area is 32 x 24 and the sprite 16 x 8, so the texture repeats 32 / 16 = 2 times across
    // and 24 / 8 = 3 times down. The t coordinate starts at the upper edge, and the corners run
    // round the rectangle.
    const Want want[] = {{0, 24, 0, 0, tl}, {32, 24, 2, 0, tr}, {32, 0, 2, 3, dr}, {0, 0, 0, 3, dl}};
    for (int i = 0; i < 4; i++) {
        EXPECT_DOUBLE_EQ(p[0].v[i].x, want[i].x);
        EXPECT_DOUBLE_EQ(p[0].v[i].y, want[i].y);
        EXPECT_DOUBLE_EQ(p[0].v[i].s, want[i].s);
        EXPECT_DOUBLE_EQ(p[0].v[i].t, want[i].t);
        EXPECT_TRUE(same_color(p[0].v[i].color, want[i].c)) << i;
    }
}

// Samples the area on a quarter unit grid: each point within 99 .. 111 must lie in exactly one
// quad, which proves the corners neither overlap nor leave gaps.
TEST(FeatheredRects, QuadOfTenCoversTwelveWithMitredCornersAndNoOverlap) {
    const COLORTYP c{1, 1, 1, 1};
    Recorder rec;
    QUAD(100, 110, 110, 100, c);
    auto quads = quads_of(rec.primitives());
    ASSERT_EQ(quads.size(), 5u);
    // The offsets .13 and .07 keep samples off whole coordinates and off the 45 degree mitres,
    // where inside would report no quad at all.
    for (double y = 95.13; y < 115; y += 0.25)
        for (double x = 95.07; x < 115; x += 0.25) {
            int want = (x > 99 && x < 111 && y > 99 && y < 111) ? 1 : 0;
            ASSERT_EQ(coverage(quads, x, y), want) << x << ", " << y;
        }
    // The rectangle itself is last and solid; the strips' outer corners are transparent.
    for (const Vertex& v : quads.back()) EXPECT_FLOAT_EQ(v.color.A, 1);
    // Vertices 0 and 1 of a strip lie on the solid side, 2 and 3 on the outer side; the tile test
    // below relies on the same order.
    for (size_t q = 0; q < 4; q++) {
        EXPECT_FLOAT_EQ(quads[q][0].color.A, 1);
        EXPECT_FLOAT_EQ(quads[q][1].color.A, 1);
        EXPECT_FLOAT_EQ(quads[q][2].color.A, 0);
        EXPECT_FLOAT_EQ(quads[q][3].color.A, 0);
    }
}

TEST(FeatheredRects, TileEndValuesMoveTheOuterCornersAlongTheSide) {
    // One strip at a time on the rectangle 0 .. 10 x 0 .. 10 with EDGE 2; the outer corners of the
    // strip, as (x, y) of its two outer vertices.
    struct Case {
        char side;
        int32_t a, b;
        double x3, y3, x4, y4;
    };
    // The first value moves the strip's fourth vertex, the second its third. Each shifts by value
    // * EDGE along the side, positive outwards: for T with 1 and -1 the left end goes from 0 to -2
    // and the right end from 10 to 8.
    const std::vector<Case> cases = {
        {'T', -1, -1, 8, 12, 2, 12}, {'T', 0, 0, 10, 12, 0, 12},  {'T', 1, 1, 12, 12, -2, 12},
        {'T', 1, -1, 8, 12, -2, 12}, {'T', 5, -7, 8, 12, -2, 12},  // beyond the range: taken as 1 and -1
        {'R', 1, -1, 12, 2, 12, 12}, {'D', 1, 0, 0, -2, 12, -2},  {'L', 1, -1, -2, 8, -2, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.side) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
        Recorder rec;
        int32_t e[8] = {};
        // The position in TRDL, 0 to 3, selects both the side flag and the pair of end values, so
        // the letters must keep the parameter order of TILE.
        const int side = static_cast<int>(std::string("TRDL").find(c.side));
        e[side * 2] = c.a;
        e[side * 2 + 1] = c.b;
        TILE(0, 10, 10, 0, 2, C_WHITE, side == 0, side == 1, side == 2, side == 3, e[0], e[1], e[2], e[3], e[4], e[5],
             e[6], e[7]);
        auto quads = quads_of(rec.primitives());
        // One strip for the enabled side and then the rectangle, so the strip is quads[0].
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_DOUBLE_EQ(quads[0][2].x, c.x3);
        EXPECT_DOUBLE_EQ(quads[0][2].y, c.y3);
        EXPECT_DOUBLE_EQ(quads[0][3].x, c.x4);
        EXPECT_DOUBLE_EQ(quads[0][3].y, c.y4);
    }
}

TEST(FeatheredRects, PathShadesFromTheUpperEdgeToTheLowerWithABorderFollowingTheNearerEdge) {
    const COLORTYP top{1, 0, 0, 1}, bottom{0, 0, 1, 0.5f};
    Recorder rec;
    PATH(0, 20, 40, 0, top, bottom);
    auto quads = quads_of(rec.primitives());
    ASSERT_EQ(quads.size(), 5u);
    // The body has corners only at y 0 and y 20, so comparing with the middle, 10, tells the upper
    // edge from the lower.
    for (const Vertex& v : quads.back()) EXPECT_TRUE(same_color(v.color, v.y > 10 ? top : bottom));
    for (size_t q = 0; q < 4; q++)
        for (const Vertex& v : quads[q]) {
            bool outer = v.x < 0 || v.x > 40 || v.y < 0 || v.y > 20;
            COLORTYP want = v.y > 10 ? top : bottom;
            // The border keeps the red, green and blue of its nearer edge and loses only alpha;
            // otherwise the colour would shift while fading out.
            if (outer) want.A = 0;
            EXPECT_TRUE(same_color(v.color, want)) << q << ": " << v.x << ", " << v.y;
        }
}

TEST(FeatheredRects, OuterFrameCoversItsBandOnceAndLeavesTheTitleGapOpen) {
    // Frame 4 wide round 0 .. 40 x 0 .. 20, feathered 1 on both sides; with and without a gap
    // from x 10 to 18 in the upper side, whose cut ends are feathered into it.
    for (double blankw : {0.0, 8.0}) {
        SCOPED_TRACE(blankw);
        Recorder rec;
        OUTERFRAME(0, 20, 40, 0, 4, 10, blankw, C_WHITE);
        auto quads = quads_of(rec.primitives());
        for (double y = -8.39; y < 28; y += 0.25)
            for (double x = -8.37; x < 48; x += 0.25) {
                // The frame occupies -4 .. 0 around the rectangle. Feathering by 1 widens it to -5
                // .. 1, so the hole is 1 .. 39 by 1 .. 19.
                bool band = x > -5 && x < 45 && y > -5 && y < 25 && !(x > 1 && x < 39 && y > 1 && y < 19);
                // The cut runs from 10 to 10 + 8 = 18, and the feathered ends narrow the opening
                // to 11 .. 17.
                bool gap = blankw > 0 && x > 11 && x < 17 && y > 19;
                ASSERT_EQ(coverage(quads, x, y), band && !gap ? 1 : 0) << x << ", " << y;
            }
    }
}

TEST(FeatheredRects, FrameCornersAreFourBracketsOpenInTheMiddleOfEachSide) {
    // Square of side 20 round the origin, brackets 2 thick, each side open between -4 and 4;
    // feathered by 1, so the opening shows from -3 to 3.
    Recorder rec;
    FRAMECORNERS(20, 4, 2, C_WHITE);
    auto quads = quads_of(rec.primitives());
    for (double y = -16.39; y < 16; y += 0.25)
        for (double x = -16.37; x < 16; x += 0.25) {
            // The larger of the two distances is constant along a square outline. The brackets
            // start at half the side, 10, and end at 12, which feathering widens to 9 .. 13.
            double m = std::max(std::fabs(x), std::fabs(y));
            bool band = m > 9 && m < 13;
            bool open = (std::fabs(y) > 9 && std::fabs(x) < 3) || (std::fabs(x) > 9 && std::fabs(y) < 3);
            ASSERT_EQ(coverage(quads, x, y), band && !open ? 1 : 0) << x << ", " << y;
        }
}

// The bevel's shading comes from the vertex colours alone, so the test checks corner colours, the
// drawing order of the trapezoids and the inset of the filling.
TEST(Plates, BevelOfFourTrapezoidsTopLeftRightBottomThenTheFilling) {
    const COLORTYP c{0, 1, 0, 1}, edge{1, 0, 0, 1};
    Recorder rec;
    PLATE(0, 30, 50, 0, 5, true, c, edge);
    auto quads = quads_of(rec.primitives());
    ASSERT_EQ(quads.size(), 5u);
    // Outer corners in the edge colour, inner corners in the plate colour.
    for (size_t q = 0; q < 4; q++)
        for (const Vertex& v : quads[q]) {
            // Exact comparison works because the outer corners are the whole numbers that were
            // passed in.
            bool outer = v.x == 0 || v.x == 50 || v.y == 0 || v.y == 30;
            EXPECT_TRUE(same_color(v.color, outer ? edge : c)) << q;
        }
    // top, left, right, bottom by where each trapezoid's centre lies
    auto centre = [](const std::vector<Vertex>& Q) {
        double x = 0, y = 0;
        for (const Vertex& v : Q) x += v.x / 4, y += v.y / 4;
        return drawrec::Point{x, y};
    };
    // The top trapezoid spans y 25 to 30, so its corners average 27.5; the other three are
    // recognised in the same way.
    EXPECT_GT(centre(quads[0]).y, 25);
    EXPECT_LT(centre(quads[1]).x, 5);
    EXPECT_GT(centre(quads[2]).x, 45);
    EXPECT_LT(centre(quads[3]).y, 5);
    for (const Vertex& v : quads[4]) {
        EXPECT_TRUE(v.x == 5 || v.x == 45);
        EXPECT_TRUE(v.y == 5 || v.y == 25);
    }
    rec.clear();
    // With no bevel width and the filling switched off, nothing at all may be drawn.
    PLATE(0, 30, 50, 0, 0, false, c, edge);
    EXPECT_TRUE(quads_of(rec.primitives()).empty());
}

// Replays the recorded operations of each primitive as a small state machine that follows the
// texturing switch and the matrix depth.
TEST(Primitives, UntexturedOnesSwitchTexturingOffAndBackAndLeaveTheMatrixStackAsItWas) {
    std::vector<std::pair<const char*, std::function<void()>>> draws = {
        {"LINE", [] { LINE(0, 0, 5, 5, C_WHITE); }},
        {"HLINE", [] { HLINE(0, 5, 3, C_WHITE); }},
        {"VLINE", [] { VLINE(0, 5, 3, C_WHITE); }},
        {"PBOX", [] { PBOX(0, 5, 5, 0, C_WHITE); }},
        {"BOX", [] { BOX(0, 5, 5, 0, C_WHITE); }},
        {"CIRCLE", [] { CIRCLE(0, 0, 5, C_WHITE); }},
        {"PCIRCLE", [] { PCIRCLE(0, 0, 5, C_WHITE, C_WHITE); }},
        {"PLATE", [] { PLATE(0, 10, 10, 0, 2, true, C_WHITE, C_BLACK); }},
        {"PCIRCLESECTOR", [] { PCIRCLESECTOR(0, 0, 5, 0, 90, C_WHITE, C_WHITE); }},
        {"LIGHTSECTOR", [] { LIGHTSECTOR(0, 0, 5, 0, 90, C_WHITE, C_WHITE, nullptr, 0); }},
        {"TORUS", [] { TORUS(0, 0, 5, 3, 0, 90, C_WHITE, C_WHITE); }},
        {"FENCETORUS", [] { FENCETORUS(0, 0, 5, 3, 0, 90, C_WHITE, C_WHITE); }},
        {"OUTLINESECTOR", [] { OUTLINESECTOR(0, 0, 5, 3, 0, 90, 1, C_WHITE); }},
        {"OUTLINEFENCESECTOR", [] { OUTLINEFENCESECTOR(0, 0, 5, 3, 0, 90, 1, C_WHITE); }},
        {"TILE", [] { TILE(0, 5, 5, 0, 1, C_WHITE, true, false, true, false, 0, 0, 0, 0, 0, 0, 0, 0); }},
        {"QUAD", [] { QUAD(0, 5, 5, 0, C_WHITE); }},
        {"PATH", [] { PATH(0, 5, 5, 0, C_WHITE, C_BLACK); }},
        {"OUTERFRAME", [] { OUTERFRAME(0, 5, 5, 0, 2, 1, 2, C_WHITE); }},
        {"FRAMECORNERS", [] { FRAMECORNERS(10, 2, 1, C_WHITE); }},
    };
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        Recorder rec;
        draw();
        // Texturing is taken as on beforehand, so a primitive that never switches it off fails at
        // its first BEGIN.
        int texturing = 1, depth = 0;
        for (const drawrec::Op& o : rec.ops) {
            if (o.kind == drawrec::TEXTURING) texturing = o.a != 0;
            if (o.kind == drawrec::PUSH) depth++;
            if (o.kind == drawrec::POP) depth--;
            if (o.kind == drawrec::BEGIN) {
                EXPECT_EQ(texturing, 0);
            }
            // Checked after every operation, because a pop before its push would disturb the
            // caller's matrix even though the final depth is 0.
            EXPECT_GE(depth, 0);
        }
        EXPECT_EQ(texturing, 1);
        EXPECT_EQ(depth, 0);
        // Without this a primitive that drew nothing would pass the other checks.
        EXPECT_GT(rec.count(drawrec::BEGIN), 0);
        EXPECT_EQ(rec.count(drawrec::BEGIN), rec.count(drawrec::END));
    }
}

TEST(Colors, MixColorsInterpolatesAndExtrapolatesEveryChannel) {
    struct Case {
        COLORTYP a, b;
        double balance;
        COLORTYP want;
    };
    // The result is a + (b - a) * balance without clamping: balance 2 from black to white gives 2,
    // and in the last case red is 0.2 + 0.25 * 0.2 = 0.25.
    const std::vector<Case> cases = {
        {C_BLACK, C_WHITE, 0.5, {0.5f, 0.5f, 0.5f, 1}},
        {C_LLRED, C_TRANS, 0, C_LLRED},
        {C_LLRED, C_TRANS, 1, C_TRANS},
        {C_BLACK, C_WHITE, 2, {2, 2, 2, 1}},
        {C_GRAY10, C_WHITE, -1, {0, 0, 0, 1}},
        {{0.2f, 0.4f, 0.6f, 0.8f}, {0.4f, 0.2f, 0, 0}, 0.25, {0.25f, 0.35f, 0.45f, 0.6f}},
    };
    for (const Case& c : cases) {
        // Starts from a value that no case expects, so a channel that is not written shows up.
        COLORTYP r{9, 9, 9, 9};
        MIX_COLORS(c.a, c.b, c.balance, r);
        EXPECT_NEAR(r.R, c.want.R, 1e-6);
        EXPECT_NEAR(r.G, c.want.G, 1e-6);
        EXPECT_NEAR(r.B, c.want.B, 1e-6);
        EXPECT_NEAR(r.A, c.want.A, 1e-6);
    }
}

TEST(Stipples, MasksHaveTheirDensityAndPattern) {
    // A row takes four bytes, with the leftmost pixel in the highest bit: column 10 is byte 1 of
    // its row, shifted right by 5.
    auto bit = [](const uint8_t* M, int row, int col) { return (M[row * 4 + col / 8] >> (7 - col % 8)) & 1; };
    struct Case {
        const uint8_t* mask;
        int set;  // pixels set of the 1024
    };
    const Case cases[] = {{STIPPLE1, 256}, {STIPPLE2, 512}, {STIPPLE4, 64}};
    for (const Case& c : cases) {
        int n = 0;
        for (int i = 0; i < STIPPLESIZE; i++) n += std::popcount(static_cast<unsigned>(c.mask[i]));
        EXPECT_EQ(n, c.set);
        // The four bytes of a row must be equal, so the pattern repeats every eight pixels across.
        for (int r = 0; r < 32; r++)
            for (int b = 1; b < 4; b++) EXPECT_EQ(c.mask[r * 4 + b], c.mask[r * 4]);
    }
    for (int r = 0; r < 32; r++)
        for (int col = 0; col < 32; col++) {
            EXPECT_EQ(bit(STIPPLE2, r, col), (r + col + 1) % 2) << r << "," << col;                // checkerboard
            // col - r can be as low as -31; adding 32, a multiple of 4, keeps the remainder from
            // going negative without changing the pattern.
            EXPECT_EQ(bit(STIPPLE1, r, col), (col - r + 32) % 4 == 0 ? 1 : 0) << r << "," << col;  // diagonals
        }
    // Dots: every second row empty, the others every eighth pixel, shifted by four.
    for (int r = 0; r < 32; r++)
        for (int col = 0; col < 32; col++)
            EXPECT_EQ(bit(STIPPLE4, r, col), r % 2 == 0 && col % 8 == (r % 4 == 0 ? 0 : 4) ? 1 : 0) << r << "," << col;
}
