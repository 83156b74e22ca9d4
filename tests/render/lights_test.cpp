// Light cones without GL: the cone's range, a light without shadows, the cover map a box-shaped
// asteroid and the light's own owner cast, the lit fan beyond the cover, the softened edges only
// where the cone reaches its full radius, and lights of no radius, read from recorders of the
// drawing and stencil calls.
#include "render/lights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/drawx_recorder.h"
#include "model/kormain.h"
#include "render/levels.h"
#include "world/sight.h"
#include "world/testworld.h"
#include "world/view.h"
#include "world/world.h"

namespace {

std::vector<std::string>& stencil_calls() {
    static std::vector<std::string> calls;
    return calls;
}

constexpr COLORTYP WARM{1, 0.9f, 0.6f, 0.8f}, RIM{1, 0.5f, 0.2f, 0.1f};

struct Lights : TestWorld {
    int32_t BOX = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        reset_levels();
        stencil_calls().clear();
        level_gl.STENCILTEST = [](bool ON) { stencil_calls().push_back(ON ? "test on" : "test off"); };
        level_gl.COLORWRITES = [](bool ON) { stencil_calls().push_back(ON ? "colour on" : "colour off"); };
        level_gl.STENCILFUNC = [](STENCILFUNCTYP F, int32_t REF, uint32_t) {
            const char* name[] = {"always", "equal", "notequal", "greater"};
            stencil_calls().push_back(std::string(name[F]) + " " + std::to_string(REF));
        };
        level_gl.STENCILOP = [](STENCILOPTYP, STENCILOPTYP, STENCILOPTYP PASS) {
            stencil_calls().push_back(PASS == SO_REPLACE ? "replace" : "keep");
        };
        BOX = add_rect_sprite(100, 100, 8, 8);
    }
    void TearDown() override {
        reset_levels();
        TestWorld::TearDown();
    }
    int32_t rock(double X, double Y) { return enter_body(ASTEROID, BOX, X, Y); }
    static double fan_radius(const drawrec::Primitive& P, int32_t SECTOR) {
        const drawrec::Vertex& c = P.v[0];
        const drawrec::Vertex& r = P.v[1 + static_cast<size_t>(SECTOR)];
        return std::hypot(r.x - c.x, r.y - c.y);
    }
};

TEST(LightCone, TheConePointsAgainstTheHeadingValue) {
    struct CASE {
        double ANGLE;
        int32_t ANGLEA;
        double W1, W2;
    };
    for (const CASE& c : std::vector<CASE>{{180, 90, -45, 45}, {0, 60, -210, -150}, {90, 91, -135, -45}}) {
        double W1, W2;
        light_cone_angles(c.ANGLE, c.ANGLEA, W1, W2);
        EXPECT_EQ(W1, c.W1) << c.ANGLE << " " << c.ANGLEA;
        EXPECT_EQ(W2, c.W2) << c.ANGLE << " " << c.ANGLEA;
    }
}

TEST_F(Lights, WithoutShadowsOneSoftSectorAndNoObjectLookedAt) {
    rock(0, 300);
    LIGHTLISTN = 77;  // untouched unless the light scans
    LIGHTSHADOWDIST[0] = -1;
    drawrec::Recorder rec;
    DRAW_LIGHT(0, 0, false, 500, 180, 90, 0, WARM, RIM);
    const std::vector<drawrec::Primitive> P = rec.primitives();
    ASSERT_EQ(P.size(), 1u);
    EXPECT_EQ(P[0].mode, DM_TRIANGLE_FAN);
    EXPECT_EQ(P[0].v[0].color.A, WARM.A);  // the centre in C
    EXPECT_EQ(P[0].v[1].color.A, RIM.A);
    EXPECT_TRUE(stencil_calls().empty());
    EXPECT_EQ(LIGHTLISTN, 77);
    EXPECT_EQ(LIGHTSHADOWDIST[0], -1);
}

// A box whose near face is 425 along +Y (sector 0) covers the sectors round 0 from
// about 450 on and nothing elsewhere; the world's shared list is left as it was.
TEST_F(Lights, ABoxInTheConeCastsItsShadowSectors) {
    const int32_t R = rock(0, 500);
    rock(0, 5000);  // out of reach
    SHADOWLISTN = 3;
    build_light_map(0, 0, 1000);
    EXPECT_EQ(SHADOWLISTN, 3);
    ASSERT_EQ(LIGHTLISTN, 1);
    EXPECT_EQ(LIGHTLISTOBJ[0], R);
    // The box is 150 across at the standard scale, its outline's knots 66 from its middle: it
    // covers 8.6 degrees, six sectors of 1.4, either way of sector 0, from about 434 on.
    for (int32_t s : {0, 1, 2, 3, 4, 252, 253, 254, 255, 256}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(LIGHTSHADOWOBJ[s], R);
        EXPECT_GE(LIGHTSHADOWDIST[s], 425);
        EXPECT_LE(LIGHTSHADOWDIST[s], 470);
    }
    for (int32_t s : {9, 64, 128, 192, 247}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(LIGHTSHADOWOBJ[s], NONE);
        EXPECT_EQ(LIGHTSHADOWDIST[s], 1000);
    }
    // A radius whose square a 32-bit integer cannot hold.
    build_light_map(0, 0, 50000);
    EXPECT_EQ(LIGHTSHADOWDIST[128], 50000);
}

// A candidate whose sprite has no knots is taken but casts nothing.
TEST_F(Lights, ACandidateWithoutKnotsCastsNothing) {
    enter_body(ASTEROID, add_plain_sprite(100, 100), 0, 500);
    build_light_map(0, 0, 1000);
    EXPECT_EQ(LIGHTLISTN, 1);
    for (int32_t s = 0; s <= LIGHTSHADOWN; s++) {
        ASSERT_EQ(LIGHTSHADOWOBJ[s], NONE) << s;
        ASSERT_EQ(LIGHTSHADOWDIST[s], 1000) << s;
    }
}

// The light on its owner's nose: the owner's own hull shades the way back.
TEST_F(Lights, TheOwnerCastsItsOwnShadow) {
    const int32_t ship = enter_body(SHIP, BOX, 0, 0);
    build_light_map(0, 100, 1000);  // 25 before the hull's front
    ASSERT_EQ(LIGHTLISTN, 1);
    EXPECT_EQ(LIGHTSHADOWOBJ[128], ship);  // sector 128 points along -Y
    EXPECT_LT(LIGHTSHADOWDIST[128], 80);   // no farther than the hull's front corners
    EXPECT_EQ(LIGHTSHADOWOBJ[0], NONE);
}

// The fan marks the lit area 20 beyond each cover; the cone is drawn where it is marked, the
// soft edges where it is not; the same fan then sets its marks back to 0, so the next light
// starts on a clear stencil without a clear of the whole screen.
TEST_F(Lights, TheLitFanReachesBeyondTheCoverAndTheStencilPassesRunInOrder) {
    rock(-500, 0);  // in the cone, which points along -X (sector 192)
    drawrec::Recorder rec;
    DRAW_LIGHT(0, 0, true, 1000, 180, 90, 0, WARM, RIM);
    const std::vector<drawrec::Primitive> P = rec.primitives();
    ASSERT_GE(P.size(), 3u);
    ASSERT_EQ(P[0].mode, DM_TRIANGLE_FAN);
    ASSERT_EQ(P[0].v.size(), static_cast<size_t>(LIGHTSHADOWN + 2));
    ASSERT_EQ(LIGHTSHADOWOBJ[192], 1);
    EXPECT_NEAR(fan_radius(P[0], 192), LIGHTSHADOWDIST[192] + 20, 1e-9);
    // The cone's edge (sector 160) and the start of its shoulder keep the fan's full reach; farther
    // down the shoulder the fan follows the ramp; behind the light, where the cone reaches a
    // tenth of its radius, it is cut back to that with a margin.
    EXPECT_NEAR(fan_radius(P[0], 160), 1020, 1e-9);
    EXPECT_NEAR(fan_radius(P[0], 150), 1020, 1e-9);
    EXPECT_GT(fan_radius(P[0], 140), 700);
    EXPECT_LT(fan_radius(P[0], 140), 1000);
    EXPECT_GT(fan_radius(P[0], 64), 100 + 20);
    EXPECT_LT(fan_radius(P[0], 64), 130);
    EXPECT_EQ(P[1].mode, DM_TRIANGLE_FAN);  // the cone
    const drawrec::Primitive& edges = P[P.size() - 2];
    EXPECT_EQ(edges.mode, DM_QUADS);
    // The fan that clears covers exactly the pixels the first one marked: the same vertices.
    EXPECT_EQ(P.back().mode, DM_TRIANGLE_FAN);
    ASSERT_EQ(P.back().v.size(), P[0].v.size());
    for (size_t i = 0; i < P[0].v.size(); i++) {
        EXPECT_EQ(P.back().v[i].x, P[0].v[i].x) << i;
        EXPECT_EQ(P.back().v[i].y, P[0].v[i].y) << i;
    }
    const std::vector<std::string> expected = {"test on",    "always 1",  "replace",    "colour off", "equal 1",
                                               "keep",       "colour on", "notequal 1", "always 0",   "replace",
                                               "colour off", "colour on", "test off"};
    EXPECT_EQ(stencil_calls(), expected);
    // The cone reached its full radius on both edges of the box's shadow: one wedge each.
    EXPECT_EQ(edges.v.size(), 8u);
    EXPECT_EQ(rec.count(drawrec::PUSH), rec.count(drawrec::POP));
}

// The view's circle round world (0, 2200), radius 1500, holds the part of a round light of
// radius 1000 at the origin toward world +Y (sector 0) only: the fan's triangles wholly beyond it
// shrink to nothing, the ones that reach into it keep their radius.
TEST_F(Lights, TheLitFanLeavesOutWhatLiesBeyondTheView) {
    VIEW.X = 0, VIEW.Y = 2200;
    ZOOMEDGE = 1500;
    drawrec::Recorder rec;
    DRAW_LIGHT(0, 0, true, 1000, 180, 360, 0, WARM, RIM);
    ZOOMEDGE = 0;
    const std::vector<drawrec::Primitive> P = rec.primitives();
    ASSERT_GE(P.size(), 2u);
    ASSERT_EQ(P[0].v.size(), static_cast<size_t>(LIGHTSHADOWN + 2));
    int32_t kept = 0;
    for (int32_t i = 0; i <= LIGHTSHADOWN; i++) {
        const double r = fan_radius(P[0], i);
        EXPECT_TRUE(r == 0 || std::fabs(r - 1020) < 1e-9) << i << " " << r;
        kept += r > 0;
    }
    // the rim meets the circle about 36 degrees either side of +Y
    EXPECT_NEAR(fan_radius(P[0], 0), 1020, 1e-9);
    EXPECT_NEAR(fan_radius(P[0], 20), 1020, 1e-9);
    EXPECT_EQ(fan_radius(P[0], 64), 0);
    EXPECT_EQ(fan_radius(P[0], 128), 0);
    EXPECT_GT(kept, 45);
    EXPECT_LT(kept, 60);
}

// Hand-made map: sectors 10 to 15 covered at 400 in a cone of radius 1000.
TEST_F(Lights, EdgesAreSoftenedOnlyWhereBothSectorsReachTheFullRadius) {
    auto set_map = [] {
        for (int32_t i = 0; i <= LIGHTSHADOWN; i++) LIGHTSHADOWDIST[i] = LIGHTSHADOWRANGE[i] = 1000;
        for (int32_t i = 10; i <= 15; i++) LIGHTSHADOWDIST[i] = 400;
    };
    set_map();
    LIGHTWEDGETYP W;
    int32_t found = 0;
    for (int32_t I = 0; I < LIGHTSHADOWN; I++) found += light_wedge(I, 1000, WARM, RIM, W);
    EXPECT_EQ(found, 2);
    // Entering the shadow after sector 9: the wedge fans one sector in, to sector 11.
    ASSERT_TRUE(light_wedge(9, 1000, WARM, RIM, W));
    EXPECT_EQ(std::vector<int32_t>(W.SECTOR, W.SECTOR + 4), (std::vector<int32_t>{11, 11, 10, 9}));
    EXPECT_EQ(std::vector<double>(W.R, W.R + 4), (std::vector<double>{1020, 420, 420, 1020}));
    EXPECT_EQ(W.C[0].A, 0);
    EXPECT_EQ(W.C[1].A, RIM.A);
    EXPECT_FLOAT_EQ(W.C[2].A, WARM.A * 0.58f);
    // Leaving it after sector 15: back into sector 14.
    ASSERT_TRUE(light_wedge(15, 1000, WARM, RIM, W));
    EXPECT_EQ(std::vector<int32_t>(W.SECTOR, W.SECTOR + 4), (std::vector<int32_t>{14, 14, 15, 16}));

    struct CASE {
        const char* WHAT;
        void (*BREAK)();
    };
    const std::vector<CASE> cases = {
        {"the cone's shoulder beside the edge", [] { LIGHTSHADOWRANGE[16] = 300; }},
        {"the shadow side short of the full radius", [] { LIGHTSHADOWRANGE[15] = 999; }},
        {"a step of just 100", [] { LIGHTSHADOWDIST[16] = 500; }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        set_map();
        c.BREAK();
        EXPECT_FALSE(light_wedge(15, 1000, WARM, RIM, W));
        EXPECT_TRUE(light_wedge(9, 1000, WARM, RIM, W));
    }
}

TEST_F(Lights, ALightOfNoRadiusDrawsNothing) {
    rock(0, 500);
    for (int32_t r : {0, -5}) {
        SCOPED_TRACE(r);
        for (bool shadow : {false, true}) {
            drawrec::Recorder rec;
            DRAW_LIGHT(0, 0, shadow, r, 180, 90, 0, WARM, RIM);
            EXPECT_TRUE(rec.ops.empty());
            EXPECT_TRUE(stencil_calls().empty());
        }
    }
}

}  // namespace
