// A frame of the scene under our Xvfb with the demo data's fonts: the closing cover at half
// opacity over a white world, and a title page in the middle of the screen, read back.
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/fontx.h"
#include "framework/gl_screen.h"
#include "framework/myview.h"
#include "model/kormain.h"
#include "model/play.h"
#include "render/scene.h"
#include "world/world.h"

using namespace glscreen;

namespace {

struct SceneGl : DemoGraphics {
    void TearDown() override {
        reset_kormain_play();
        GAMEMODE = M_INACTIVE;
        PLAY.WARPFIELDBLOCKED = false;
        reset_scene();
    }
};

TEST_F(SceneGl, CoverAtHalfOpacityAndATitlePageInTheMiddle) {
    standing_state();
    // Nothing of the world is drawn (the view shadow unplugged too), so the cleared frame is
    // what the cover darkens: white, to see the cover's grey.
    SCENEHOOKS.DRAW_VIEWSHADOW = scene_standins::no_pass;
    glClearColor(1, 1, 1, 1);
    GAMEMODE = M_INACTIVE;
    PLAY.WARPFIELDBLOCKED = true;
    PLAY.FADINGCOVER = true;
    PLAY.FADEVAL_COVER = 0.5;
    PLAY.FADINGTEXT = true;
    PLAY.FADEVAL_TEXT = 1;
    PLAY.FADEPAGECUR = 0;
    PLAY.FADESCROLL = 0;
    PLAY.FADETEXTN[0] = 1;
    PLAY.FADETEXTCLASS[0][0] = 1;
    PLAY.FADETEXT[0][0] = "KORVATH";
    DRAW_SCENE();
    const std::vector<uint8_t> px = read_screen();
    save_bmp(px, std::string(KR_BINARY_DIR) + "/screenshots/scene_cover_title.bmp");

    auto grey = [&](int X, int Y) {
        const uint8_t* p = &px[(static_cast<size_t>(Y) * WIDTH + X) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {WIDTH - 3, HEIGHT - 3}, {100, 300}})
        for (int c : grey(x, y)) EXPECT_NEAR(c, 128, 2) << "the cover at " << x << ", " << y;

    // The title: everything that is not the cover's grey.
    int minx = WIDTH, maxx = -1, miny = HEIGHT, maxy = -1;
    for (int y = 0; y < HEIGHT; y++)
        for (int x = 0; x < WIDTH; x++) {
            const std::vector<int> p = grey(x, y);
            if (std::abs(p[0] - 128) + std::abs(p[1] - 128) + std::abs(p[2] - 128) < 30) continue;
            minx = std::min(minx, x), maxx = std::max(maxx, x);
            miny = std::min(miny, y), maxy = std::max(maxy, y);
        }
    ASSERT_GE(maxx, 0) << "no title drawn";
    // Its line: font 1 at half scale, centred on the screen, the page's top half a line above
    // the middle.  The letters lie inside it, less their halo of 2 and its feather.
    SELECT_FONT(1);
    CHANGE_FONT(0.5, 0.5);
    const int h = FONTH, w = TEXT_LENGTH("KORVATH");
    const int x0 = WIDTH / 2 - w / 2, y0 = HEIGHT / 2 + h / 2 - h;
    SELECT_FONT(0);
    EXPECT_GE(minx, x0 - 4);
    EXPECT_LE(maxx, x0 + w + 4);
    EXPECT_GE(miny, y0 - 4);
    EXPECT_LE(maxy, y0 + h + 4);
    EXPECT_GT(maxx - minx, w / 2) << "the letters span most of the line";
    EXPECT_NEAR((minx + maxx) / 2.0, WIDTH / 2.0, w / 8.0 + 4);
}

}  // namespace
