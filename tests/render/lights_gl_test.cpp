// Light cones and the warp field on a real GL context (Mesa under our Xvfb), read back as
// pixels: a shadowing light is lit in front of a box and dark behind it, the stencil is clear
// after the level drawing, a cone light and a round light partly beyond the screen draw their
// kept pictures, and the warp field is black beyond its glow band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/gl_screen.h"
#include "model/kormain.h"
#include "model/play.h"
#include "render/decor.h"
#include "render/levels.h"
#include "support/programrun.h"
#include "world/testworld.h"
#include "world/view.h"
#include "world/world.h"

namespace {

struct RGB {
    int R, G, B;
};

RGB pixel(const std::vector<uint8_t>& S, int X, int Y) {
    const uint8_t* p = &S[(static_cast<size_t>(Y) * glscreen::WIDTH + X) * 4];
    return {p[0], p[1], p[2]};
}

struct LightGl : TestWorld {
    void SetUp() override {
        TestWorld::SetUp();
        reset_levels();
        glscreen::standing_state();
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        VIEW.CX = glscreen::WIDTH / 2, VIEW.CY = glscreen::HEIGHT / 2;
        VIEW.ZOOMDRAW = 1;
        VIEW.X = VIEW.Y = VIEW.ANGLE = 0;
    }
    void TearDown() override {
        ZOOMEDGE = 0;
        reset_levels();
        TestWorld::TearDown();
    }
    // A light at world (X, Y) owned by a gun headed 180: its cone points toward world -X, down
    // the screen.
    int32_t add_light(double X, double Y, bool SHADOW, int32_t ANGLEA = 90) {
        const int32_t owner = enter_object(GUN, X, Y, 180);
        const int32_t P = POBJFREE;
        POBJFREE = particle_pool.next_free(P);
        POBJS[P] = POBJTYP{};
        POBJTYP& Q = POBJS[P];
        Q.X = X, Q.Y = Y;
        Q.LEVEL = 40;
        Q.INVIEW = true;
        Q.SIZE = 400;
        Q.ANGLEA = Q.ANGLEWORK = ANGLEA;
        Q.SHADOW = SHADOW;
        Q.PARENT = owner;
        Q.COLOR = COLORTYP{1, 1, 0.5f, 0.8f};
        Q.COLOREDGE = COLORTYP{1, 1, 0.5f, 0.8f};
        Q.COLORADD = true;
        INSERT_LEVELLIST(P, LEVELENTRYPOBJ);
        return P;
    }
    static std::vector<uint8_t> stencil() {
        std::vector<uint8_t> s(static_cast<size_t>(glscreen::WIDTH) * glscreen::HEIGHT, 0xFF);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, glscreen::WIDTH, glscreen::HEIGHT, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, s.data());
        return s;
    }
    // The light's picture against the one kept in the fixtures (made when its lit fan still marked
    // the stencil all round to the full radius): a box in front of it casts a shadow with soft
    // edges, and the screen's right edge cuts the light.  The view's circle is the one the camera
    // works out for this screen.
    void expect_kept_light_picture(const char* NAME, double X, double Y, int32_t ANGLEA) {
        ZOOMEDGE = std::sqrt(2.0) * glscreen::WIDTH / 2;
        const int32_t box = add_rect_sprite(100, 100, 8, 8);
        enter_body(ASTEROID, box, X - 200, Y);
        add_light(X, Y, true, ANGLEA);
        DRAW_LEVELS();
        const std::vector<uint8_t> screen = glscreen::read_screen();
        const std::string out = std::string(KR_BINARY_DIR) + "/test-output/render/" + NAME + ".bmp";
        glscreen::save_bmp(screen, out);
        const Picture want = read_png(std::string(KR_SOURCE_DIR) + "/tests/fixtures/lights/" + NAME + ".png");
        ASSERT_EQ(want.w, glscreen::WIDTH);
        ASSERT_EQ(want.h, glscreen::HEIGHT);
        int differ = 0, first = -1;
        for (int y = 0; y < glscreen::HEIGHT; y++)
            for (int x = 0; x < glscreen::WIDTH; x++) {
                const RGB got = pixel(screen, x, glscreen::HEIGHT - 1 - y);
                const Picture::Rgb w = want.at(x, y);
                if (got.R == w.r && got.G == w.g && got.B == w.b) continue;
                if (differ++ == 0) first = y * glscreen::WIDTH + x;
            }
        EXPECT_EQ(differ, 0) << "pixels off the kept picture, the first at (" << first % glscreen::WIDTH << ", "
                             << first / glscreen::WIDTH << "); the picture is " << out;
        EXPECT_GT(want.count(0, 0, glscreen::WIDTH, glscreen::HEIGHT, not_black), 10000) << "the light shows";
    }
};

// A cone toward the lower edge with its centre on screen; a round light whose centre lies
// beyond the right edge, so only its left part is in view.
TEST_F(LightGl, ACutConeLightDrawsItsKeptPicture) { expect_kept_light_picture("light_cone", 200, 400, 90); }
TEST_F(LightGl, ARoundLightMostlyOffScreenDrawsItsKeptPicture) {
    expect_kept_light_picture("light_round", 0, 750, 360);
}

// World (X, Y) is on screen at (480 + Y, 300 + X).  The light at world (200, 0), the box of 100
// at the origin: in front of it world X 100 (screen y 400), behind it world X -150 (y 150).
TEST_F(LightGl, AShadowingLightIsLitInFrontOfABoxAndDarkBehindIt) {
    const int32_t box = add_rect_sprite(100, 100, 8, 8);
    enter_body(ASTEROID, box, 0, 0);
    add_light(200, 0, true);
    DRAW_LEVELS();
    const std::vector<uint8_t> screen = glscreen::read_screen();
    glscreen::save_bmp(screen, std::string(KR_BINARY_DIR) + "/test-output/render/light_shadow.bmp");
    const RGB front = pixel(screen, 480, 400), behind = pixel(screen, 480, 150), side = pixel(screen, 480 + 150, 300);
    EXPECT_GT(front.R, 80) << "lit in front of the box";
    EXPECT_GT(side.R, 20) << "lit beside the box";
    EXPECT_LT(behind.R, 8) << "dark behind the box";
    EXPECT_LT(pixel(screen, 480, 560).R, 8) << "nothing behind the light";

    const std::vector<uint8_t> S = stencil();
    EXPECT_EQ(std::count(S.begin(), S.end(), 0), static_cast<long>(S.size())) << "the stencil is clear";
    EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_FALSE);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LightGl, ALampWithoutShadowsShinesThroughTheBox) {
    const int32_t box = add_rect_sprite(100, 100, 8, 8);
    enter_body(ASTEROID, box, 0, 0);
    add_light(200, 0, false);
    DRAW_LEVELS();
    const std::vector<uint8_t> screen = glscreen::read_screen();
    EXPECT_GT(pixel(screen, 480, 150).R, 20);
    EXPECT_GT(pixel(screen, 480, 400).R, 80);
}

// The field round the origin with radius 200 and its band: white under it shows what it covers.
TEST_F(LightGl, TheWarpFieldIsBlackBeyondItsBandAndGlowsInsideIt) {
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    std::fill(std::begin(PLAY.WARPFIELDLASTDIST), std::end(PLAY.WARPFIELDLASTDIST), 200.0);
    PLAY.WARPFIELDX = PLAY.WARPFIELDY = 0;
    set_game_clock(0);
    EASE_WARPFIELD(0);
    ZOOMEDGE = 1e6;  // the whole field in view
    DRAW_WARPFIELD();
    ZOOMEDGE = 0;
    const std::vector<uint8_t> screen = glscreen::read_screen();
    glscreen::save_bmp(screen, std::string(KR_BINARY_DIR) + "/test-output/render/warpfield.bmp");
    const RGB inside = pixel(screen, 480, 300), band = pixel(screen, 480 + 265, 300),
              beyond = pixel(screen, 480 + 300, 300);
    EXPECT_NEAR(inside.R, 128, 2) << "untouched inside the boundary";
    EXPECT_EQ(beyond.R + beyond.G + beyond.B, 0) << "black beyond the band";
    EXPECT_NE(band.R, band.B) << "the band's glow is tinted";
    EXPECT_EQ(pixel(screen, 5, 5).R, 0) << "black to the screen's corner";
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE);
}

}  // namespace
