// The markers on a real GL context (Mesa under our Xvfb): the action view's nav ring on its
// trigger's edge and the hull readout's warning disc, the map view's nav disc and carrier disc,
// and the edge ring on the border toward a trigger off screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/gl_screen.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "render/levels.h"
#include "render/marks.h"
#include "world/testworld.h"
#include "world/view.h"
#include "world/world.h"

namespace {

using RGB = std::vector<int>;

struct MarksGl : TestWorld {
    int32_t player = NONE;
    COLORTYP saved_nav{}, saved_carrier{}, saved_warning{};

    void SetUp() override {
        TestWorld::SetUp();
        reset_levels();
        saved_nav = C_MARK_NAVPOINT_TOVISIT, saved_carrier = C_MARK_CARRIER, saved_warning = C_HUD_WARNING;
        C_MARK_NAVPOINT_TOVISIT = {0, 1, 0, 1};
        C_MARK_CARRIER = {0, 0, 1, 1};
        C_HUD_WARNING = {1, 0, 0, 1};
        player = enter_object(SHIP, 0, 0);
        VIEW.REFOBJ = player;
        MISSION.WAVEN = 1;
        MISSION.TRIGGERN = 1;
        TRIGGERTYP& T = MISSION.TRIGGERS[0];
        T = TRIGGERTYP{};
        T.COUNTN = 1;
        T.Y = 200;  // right of the ship on screen
        T.DIST = 100;
        T.PLAYERFLAG = T.DIRECTION = true;
        PLAY.SHOWTRIGGERS = 1;
    }
    void TearDown() override {
        C_MARK_NAVPOINT_TOVISIT = saved_nav, C_MARK_CARRIER = saved_carrier, C_HUD_WARNING = saved_warning;
        MISSION.TRIGGERN = 0;
        PLAY = PLAYTYP{};
        reset_levels();
        TestWorld::TearDown();
    }
    static std::vector<uint8_t> frame(const std::string& NAME, void (*PASS)()) {
        glscreen::standing_state();
        VIEW.CX = glscreen::WIDTH / 2, VIEW.CY = glscreen::HEIGHT / 2;
        VIEW.W = glscreen::WIDTH, VIEW.H = glscreen::HEIGHT;
        VIEW.ZOOMDRAW = 1;
        VIEW.X = VIEW.Y = VIEW.ANGLE = 0;
        VRTOP = static_cast<double>(VIEW.CX) / (VIEW.H - VIEW.CY);
        VRBOTTOM = static_cast<double>(VIEW.CX) / VIEW.CY;
        PASS();
        std::vector<uint8_t> px = glscreen::read_screen();
        glscreen::save_bmp(px, std::string(KR_BINARY_DIR) + "/test-output/render/marks_" + NAME + ".bmp");
        return px;
    }
    static RGB at(const std::vector<uint8_t>& S, int X, int Y) {
        const uint8_t* p = &S[(static_cast<size_t>(Y) * glscreen::WIDTH + X) * 4];
        return {p[0], p[1], p[2]};
    }
    // Pixels within R of (X, Y) whose one channel C is bright and the others dark.
    static int count(const std::vector<uint8_t>& S, int X, int Y, int R, int C) {
        int n = 0;
        for (int y = Y - R; y <= Y + R; y++)
            for (int x = X - R; x <= X + R; x++) {
                if (x < 0 || y < 0 || x >= glscreen::WIDTH || y >= glscreen::HEIGHT) continue;
                const RGB p = at(S, x, y);
                bool ok = p[static_cast<size_t>(C)] > 128;
                for (int k = 0; k < 3; k++)
                    if (k != C && p[static_cast<size_t>(k)] > 60) ok = false;
                n += ok;
            }
        return n;
    }
};

TEST_F(MarksGl, NavRingOnTheTriggersEdgeAndTheHullWarning) {
    IOBJS[player].OHP = 30, IOBJS[player].OM = 100;
    const std::vector<uint8_t> s = frame("front", DRAW_FRONTOBJMARKS);
    const int cx = glscreen::WIDTH / 2, cy = glscreen::HEIGHT / 2;
    // The ring is dashed: count its green round the circle, and none at its centre.
    int ring = 0;
    for (int a = 0; a < 360; a += 3) {
        const double r = a * M_PI / 180;
        ring += count(s, cx + 200 + static_cast<int>(std::lround(100 * std::cos(r))),
                      cy + static_cast<int>(std::lround(100 * std::sin(r))), 1, 1) > 0;
    }
    EXPECT_GT(ring, 30);
    EXPECT_EQ(count(s, cx + 200, cy, 20, 1), 0);
    // The readout 120 behind and 120 left of the ship (heading up): a red disc at (cx - 120, cy - 120).
    EXPECT_GT(count(s, cx - 120, cy - 120, 6, 0), 40);
}

TEST_F(MarksGl, MapDiscsAndTheEdgeRing) {
    MISSION.TRIGGERS[0].POSINVIEW = true;
    const int32_t carrier = enter_object(SHIP, 0, -200);  // left of the ship
    IOBJS[carrier].POSINVIEW = true;
    PLAY.CARRIEROBJ = carrier;
    PLAY.FREECAMERAMODE = 1;
    const int cx = glscreen::WIDTH / 2, cy = glscreen::HEIGHT / 2;
    std::vector<uint8_t> s = frame("map", DRAW_MAPOBJMARKS);
    EXPECT_GT(count(s, cx + 200, cy, 30, 1), 3000);  // the 60-unit nav disc
    EXPECT_GT(count(s, cx - 200, cy, 30, 2), 3000);  // the carrier disc
    // Off screen far to the right: the edge ring at 95 % of the way to the right border.
    MISSION.TRIGGERS[0].POSINVIEW = false;
    MISSION.TRIGGERS[0].XVIEW = 0, MISSION.TRIGGERS[0].YVIEW = -5000;
    PLAY.CARRIEROBJ = NONE;
    s = frame("edge", DRAW_EDGEOBJS);
    EXPECT_GT(count(s, cx + static_cast<int>(0.95 * cx), cy, 8, 1), 10);
    EXPECT_EQ(count(s, cx, cy, 100, 1), 0);
}

}  // namespace
