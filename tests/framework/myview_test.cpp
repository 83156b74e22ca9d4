// The logical view a window gets, and the window box a clip rectangle becomes.
#include "framework/myview.h"

#include "framework/myvideo.h"
#include "support/krtest.h"

namespace {

TEST(ViewDefaults, LandscapeNineSixtyBySixHundred) {
    EXPECT_EQ(VIEWS.W, 960);
    EXPECT_EQ(VIEWS.H, 600);
    // Height over width, 600 / 960. The centres below are half of each side.
    EXPECT_DOUBLE_EQ(VIEWS.RATIO, 0.625);
    EXPECT_EQ(VIEWS.CXSTD, 480);
    EXPECT_EQ(VIEWS.CYCLS, 300);
    EXPECT_DOUBLE_EQ(VIEWS.ZOOMSTEP[0], 0.05);
    EXPECT_DOUBLE_EQ(VIEWS.ZOOMSTEP[5], 0.26);
    EXPECT_DOUBLE_EQ(VIEWS.ZOOMSTEP[9], 1.0);
    EXPECT_EQ(VIEWS.ZOOMMAX, 9);
    EXPECT_EQ(VIEWS.RADARRADMIN, 100);
    EXPECT_EQ(VIEWS.RADARRADMAX, 130);
    EXPECT_EQ(VIEWS.REFOBJ, 0);
}

TEST(SetViewport, TheViewFollowsTheWindowsAspect) {
    struct Case {
        int32_t vw, vh, zoom;
        int32_t w, h, cxstd, cystd, edgedist, spawndist;
        double zoomcur;
    };
    // The shorter side gets 600 units and the longer one follows the aspect: 600 * 1920 / 1080
    // gives 1067. The edge distance is the way from the centre to a corner, about 612 for 533 and
    // 300, and the spawn distance is 20 times that, 12240. A zoom index below 0 counts as 0.
    const std::vector<Case> cases = {
        {1920, 1080, 5, 1067, 600, 533, 300, 612, 12240, 0.26}, {1080, 1920, 5, 600, 1067, 300, 533, 612, 12240, 0.26},
        {960, 600, 0, 960, 600, 480, 300, 566, 11320, 0.05},    {600, 600, 9, 600, 600, 300, 300, 424, 8480, 1.0},
        {1280, 1024, 12, 750, 600, 375, 300, 480, 9600, 1.0},  // zoom index beyond 9: the last
        {0, 0, -3, 600, 600, 300, 300, 424, 8480, 0.05},       // no pixels: a 1 x 1 window
    };
    for (const Case& c : cases) {
        // VIEW is global, so each case begins from the defaults. The position and angle set next
        // are marks that SETVIEWPORT has to leave alone.
        VIEW = VIEWS;
        VIEW.X = 123;
        VIEW.ANGLE = 45;
        VIDEOW = c.vw;
        VIDEOH = c.vh;
        SETVIEWPORT(c.zoom);
        const std::string what = std::to_string(c.vw) + "x" + std::to_string(c.vh);
        EXPECT_EQ(VIEW.W, c.w) << what;
        EXPECT_EQ(VIEW.H, c.h) << what;
        EXPECT_EQ(VIEW.CXSTD, c.cxstd) << what;
        EXPECT_EQ(VIEW.CXCLS, c.cxstd) << what;
        EXPECT_EQ(VIEW.CXSET, c.cxstd) << what;
        EXPECT_DOUBLE_EQ(VIEW.CXWORK, c.cxstd) << what;
        EXPECT_EQ(VIEW.CYSTD, c.cystd) << what;
        EXPECT_EQ(VIEW.CYCLS, c.cystd) << what;
        EXPECT_EQ(VIEW.CYSET, c.cystd) << what;
        EXPECT_DOUBLE_EQ(VIEW.CYWORK, c.cystd) << what;
        EXPECT_EQ(VIEW.EDGEDIST, c.edgedist) << what;
        EXPECT_EQ(VIEW.SPAWNDIST, c.spawndist) << what;
        EXPECT_DOUBLE_EQ(VIEW.ZOOMCUR, c.zoomcur) << what;
        EXPECT_DOUBLE_EQ(VIEW.ZOOMDRAW, c.zoomcur) << what;
        // Camera position and angles are not the viewport's business.
        EXPECT_DOUBLE_EQ(VIEW.X, 123) << what;
        EXPECT_DOUBLE_EQ(VIEW.ANGLE, 45) << what;
    }
    // Gives later tests the default view again; VIDEOW and VIDEOH keep the values of the last
    // case.
    VIEW = VIEWS;
}

TEST(ClipBox, ViewUnitsToWindowPixels) {
    VIDEOW = 1920;
    VIDEOH = 1080;
    SETVIEWPORT(5);
    // The whole view has to cover the whole window. The scale is 1920 / 1067, about 1.7994, across
    // and 1080 / 600 = 1.8 down.
    CLIPBOX all = clip_box(0, 0, 1067, 600);
    EXPECT_EQ(all.X, 0);
    EXPECT_EQ(all.Y, 0);
    EXPECT_EQ(all.W, 1920);
    EXPECT_EQ(all.H, 1080);
    CLIPBOX part = clip_box(100, 50, 200, 100);
    EXPECT_EQ(part.X, 180);  // 179.94
    EXPECT_EQ(part.Y, 90);
    EXPECT_EQ(part.W, 360);  // 359.89
    EXPECT_EQ(part.H, 180);
    // Replaces the ratios SETVIEWPORT derived, so that the products fall exactly halfway between
    // two integers.
    SET_CLIPRATIO(0.5, 0.5);
    CLIPBOX even = clip_box(5, 3, 7, 1);  // 2.5, 1.5, 3.5, 0.5: ties to even
    EXPECT_EQ(even.X, 2);
    EXPECT_EQ(even.Y, 2);
    EXPECT_EQ(even.W, 4);
    EXPECT_EQ(even.H, 0);
    VIEW = VIEWS;
}

}  // namespace
