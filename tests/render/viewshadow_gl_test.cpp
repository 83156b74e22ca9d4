// The view shadow on a real GL context (Mesa under our Xvfb), from a cover map set by hand: the
// shade outside the visible area and none inside, the reddish shade in slow motion, a big
// sighted passive's dotted silhouette only with the scanner or the free camera, and the GL
// state as the scene expects it afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/gl_screen.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/play.h"
#include "model/tuning.h"
#include "render/levels.h"
#include "render/viewshadow.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

using RGB = std::vector<int>;
const RGB SHADE = {13, 17, 28}, SLOWSHADE = {56, 26, 26}, SILHOUETTE = {52, 68, 112};
constexpr double OPEN = 250;  // the drawn radius: the visible area reaches 350 px round the centre

struct ViewShadowGl : TestWorld {
    int32_t player = NONE, rock = NONE;
    uint32_t list = 0;
    TUNINGTYP saved_tuning;
    double saved_ftime = 1;

    void SetUp() override {
        TestWorld::SetUp();
        reset_levels();
        saved_tuning = TUNING;
        saved_ftime = FTIME;
        // A white 100 x 100 square as the big asteroid's sprite.
        const int32_t square = add_plain_sprite(100, 100);
        list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        glBegin(GL_QUADS);
        glVertex2d(0, 0), glVertex2d(100, 0), glVertex2d(100, 100), glVertex2d(0, 100);
        glEnd();
        glEndList();
        SPRITELIST[square].LISTID = list;
        player = enter_object(SHIP, 0, 0);
        VIEW.REFOBJ = player;
        // Left of the ship on screen (world Y runs to the right), in the shade.
        rock = enter_object(ASTEROID, 0, -420, 0, {.SPRITE = square});
        IOBJS[rock].pas.ASTEROIDSIZE = 300;
        IOBJS[rock].SIGHTED = true;
        IOBJS[rock].INVIEW = true;
        std::fill(std::begin(PLAY.VIEWSHADOWLASTDIST), std::end(PLAY.VIEWSHADOWLASTDIST), OPEN);
    }
    void TearDown() override {
        glDeleteLists(list, 1);
        TUNING = saved_tuning;
        FTIME = saved_ftime;
        reset_levels();
        TestWorld::TearDown();
    }
    static std::vector<uint8_t> frame(const std::string& NAME) {
        glscreen::standing_state();
        // One world unit a pixel, the camera on the ship at the screen's centre.
        VIEW.CX = glscreen::WIDTH / 2, VIEW.CY = glscreen::HEIGHT / 2;
        VIEW.W = glscreen::WIDTH, VIEW.H = glscreen::HEIGHT;
        VIEW.ZOOMDRAW = 1;
        VIEW.X = VIEW.Y = VIEW.ANGLE = 0;
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        DRAW_VIEWSHADOW();
        std::vector<uint8_t> px = glscreen::read_screen();
        glscreen::save_bmp(px, std::string(KR_BINARY_DIR) + "/test-output/render/viewshadow_" + NAME + ".bmp");
        return px;
    }
    static RGB at(const std::vector<uint8_t>& S, int X, int Y) {
        const uint8_t* p = &S[(static_cast<size_t>(Y) * glscreen::WIDTH + X) * 4];
        return {p[0], p[1], p[2]};
    }
    // Pixels of colour C in the square of the asteroid's sprite (screen 10 .. 110 x 250 .. 350).
    static int in_rock(const std::vector<uint8_t>& S, const RGB& C) {
        int n = 0;
        for (int y = 252; y < 348; y++)
            for (int x = 12; x < 108; x++) n += at(S, x, y) == C;
        return n;
    }
};

TEST_F(ViewShadowGl, ShadeOutsideTheVisibleAreaAndNoneInside) {
    const std::vector<uint8_t> px = frame("plain");
    const int W = glscreen::WIDTH, H = glscreen::HEIGHT;
    for (auto [x, y] :
         std::vector<std::pair<int, int>>{{1, 1}, {W - 2, 1}, {1, H - 2}, {W - 2, H - 2}, {W / 2 + 450, H / 2}})
        EXPECT_EQ(at(px, x, y), SHADE) << "at " << x << ", " << y;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{W / 2, H / 2}, {W / 2 + 330, H / 2}, {W / 2, H / 2 - 280}})
        EXPECT_EQ(at(px, x, y), (RGB{0, 0, 0})) << "at " << x << ", " << y;
    // Without the scanner the sighted asteroid is shade like the rest.
    EXPECT_EQ(in_rock(px, SILHOUETTE), 0);

    // The state the scene expects back.
    EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_POLYGON_STIPPLE), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 16; i++) EXPECT_EQ(m[i], i % 5 == 0 ? 1 : 0) << "model-view entry " << i;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ViewShadowGl, SlowMotionShadeAtTheSlowestSpeed) {
    TUNING.FTIMEMIN = 0.25;
    struct speed {
        double ftime, fmin;
        int32_t camera;
        RGB shade;
    };
    const speed speeds[] = {{0.25, 0.25, 0, SLOWSHADE},  // at the slowest: all the way
                            {0.25, 0.25, 1, SHADE},      // the map view keeps its shade
                            {3.0, 0.25, 0, SHADE},       // the developer speed-up mixes nothing
                            {0.1, 0.25, 0, SLOWSHADE},   // below the slowest: held at the end
                            {0.5, 1.0, 0, SLOWSHADE}};   // a slowest speed of 1: no division by zero
    for (const speed& s : speeds) {
        SCOPED_TRACE(testing::Message() << "FTIME " << s.ftime << ", FTIMEMIN " << s.fmin << ", camera " << s.camera);
        FTIME = s.ftime;
        TUNING.FTIMEMIN = s.fmin;
        PLAY.FREECAMERAMODE = s.camera;
        const std::vector<uint8_t> px = frame("slow");
        EXPECT_EQ(at(px, 1, 1), s.shade);
        EXPECT_EQ(at(px, glscreen::WIDTH / 2, glscreen::HEIGHT / 2), (RGB{0, 0, 0}));
    }
    // Halfway between the slowest and normal speed: halfway between the colours.
    FTIME = 0.625;
    TUNING.FTIMEMIN = 0.25;
    PLAY.FREECAMERAMODE = 0;
    const RGB half = at(frame("half"), 1, 1);
    for (size_t c = 0; c < 3; c++) EXPECT_NEAR(half[c], (SHADE[c] + SLOWSHADE[c]) / 2.0, 1) << "channel " << c;
}

TEST_F(ViewShadowGl, DottedSilhouetteOnlyWithTheScannerOrTheFreeCamera) {
    struct look {
        const char* what;
        uint32_t devices;
        int32_t camera;
        int32_t jammed;
        double size;
        bool dotted;
    };
    const look looks[] = {{"no scanner", 0, 0, 0, 300, false},     {"scanner", 2, 0, 0, 300, true},
                          {"free camera", 0, 1, 0, 300, true},     {"scanner, jammed", 2, 0, 5, 300, false},
                          {"scanner, small", 2, 0, 0, 299, false}, {"other devices", 1 | 8 | 16, 0, 0, 300, false}};
    for (const look& l : looks) {
        SCOPED_TRACE(l.what);
        PLAY.ACTIVEDEVICES = l.devices;
        PLAY.FREECAMERAMODE = l.camera;
        IOBJS[player].ship.CONTROLVAL = l.jammed;
        IOBJS[rock].pas.ASTEROIDSIZE = l.size;
        const std::vector<uint8_t> px = frame("silhouette");
        const int dots = in_rock(px, SILHOUETTE), shade = in_rock(px, SHADE);
        if (l.dotted) {
            // One pixel in sixteen, the rest shade.
            EXPECT_NEAR(dots, 96 * 96 / 16, 96 * 96 / 64);
            EXPECT_EQ(dots + shade, 96 * 96);
        } else {
            EXPECT_EQ(dots, 0);
            EXPECT_EQ(shade, 96 * 96);
        }
        // Outside the asteroid no dots, and none in the visible area.
        EXPECT_EQ(at(px, 1, 1), SHADE);
        EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_FALSE);
    }
}

TEST_F(ViewShadowGl, NothingWhileSwitchedOff) {
    for (int k = 0; k < 2; k++) {
        INFOFLAG[9] = k == 0;
        VIEWSHADOWBLOCKED = k == 1;
        EXPECT_EQ(at(frame("off"), 1, 1), (RGB{0, 0, 0}));
    }
    INFOFLAG[9] = false;
    VIEWSHADOWBLOCKED = false;
}

}  // namespace
