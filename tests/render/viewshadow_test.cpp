// The view shadow without GL, read from a recorder of the drawing calls and of the GL state it
// asks the level table for: the passes' state in order and left as the scene expects, the
// visible area's fan from the smoothed radii, and which sighted objects leave a silhouette.
#include "render/viewshadow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/drawx_recorder.h"
#include "framework/myview.h"
#include "model/kormain.h"
#include "model/play.h"
#include "render/levels.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

std::vector<std::string>& state_calls() {
    static std::vector<std::string> calls;
    return calls;
}
const char* func_name(STENCILFUNCTYP F) {
    switch (F) {
        case SF_ALWAYS: return "always";
        case SF_EQUAL: return "equal";
        case SF_NOTEQUAL: return "notequal";
        case SF_GREATER: return "greater";
    }
    return "?";
}
const char* op_name(STENCILOPTYP O) { return O == SO_REPLACE ? "replace" : "keep"; }

struct ViewShadow : TestWorld {
    drawrec::Recorder rec;
    int32_t player = NONE, SPRITE = NONE;

    void SetUp() override {
        TestWorld::SetUp();
        reset_levels();
        state_calls().clear();
        level_gl.LOADIDENTITY = [] { state_calls().push_back("identity"); };
        level_gl.STENCILTEST = [](bool ON) { state_calls().push_back(ON ? "stencil on" : "stencil off"); };
        level_gl.COLORWRITES = [](bool ON) { state_calls().push_back(ON ? "colour on" : "colour off"); };
        level_gl.STENCILFUNC = [](STENCILFUNCTYP F, int32_t REF, uint32_t MASK) {
            state_calls().push_back(std::string("func ") + func_name(F) + " " + std::to_string(REF) + " " +
                                    std::to_string(MASK));
        };
        level_gl.STENCILOP = [](STENCILOPTYP A, STENCILOPTYP B, STENCILOPTYP C) {
            state_calls().push_back(std::string("op ") + op_name(A) + " " + op_name(B) + " " + op_name(C));
        };
        level_gl.ALPHATEST = [](bool ON, double REF) {
            state_calls().push_back(ON ? "alpha test " + std::to_string(static_cast<int>(REF * 100)) : "alpha off");
        };
        level_gl.STIPPLE = [](bool ON, const uint8_t* MASK) {
            state_calls().push_back(ON ? (MASK == STIPPLE4 ? "stipple dots" : "stipple ?") : "stipple off");
        };
        VIEW.CX = VIEW.CY = 0;
        VIEW.ZOOMDRAW = 1;
        VIEW.X = VIEW.Y = VIEW.ANGLE = 0;
        VIEW.W = 800, VIEW.H = 600;
        SPRITE = add_plain_sprite(30, 30);
        SPRITELIST[SPRITE].LISTID = 500;
        player = enter_object(SHIP, 100, -50, 0, {.SPRITE = SPRITE});
        IOBJS[player].SIGHTED = IOBJS[player].INVIEW = true;
        IOBJS[player].ship.SHIPSIZE = 400;
        VIEW.REFOBJ = player;
    }
    void TearDown() override {
        reset_levels();
        TestWorld::TearDown();
    }
    std::vector<uint32_t> lists() const {
        std::vector<uint32_t> out;
        for (const drawrec::Op& o : rec.ops)
            if (o.kind == drawrec::CALLLIST) out.push_back(o.n);
        return out;
    }
};

TEST_F(ViewShadow, ThePassesSetTheirStateInOrderAndLeaveItAsTheSceneExpects) {
    PLAY.ACTIVEDEVICES = 2;
    const int32_t rock = enter_object(ASTEROID, 300, 300, 0, {.SPRITE = SPRITE});
    IOBJS[rock].SIGHTED = IOBJS[rock].INVIEW = true;
    IOBJS[rock].pas.ASTEROIDSIZE = 400;
    DRAW_VIEWSHADOW();
    const std::vector<std::string> expected = {
        "identity",  // the world transform
        "stencil on",
        // 1: the visible area marked 2
        "func always 2 255", "op keep keep replace", "colour off",
        // 2: the shade where it is not 2, in screen coordinates
        "func notequal 2 255", "op keep keep keep", "colour on", "identity",
        // 3: silhouettes marked 1 where nothing is yet
        "func greater 1 255", "op keep keep replace", "colour off", "alpha test 10",
        // 4: the dots where the silhouettes are, in the world's frame round them
        "alpha off", "func equal 1 255", "op keep keep keep", "colour on", "stipple dots",
        // and back
        "stipple off", "stencil off"};
    EXPECT_EQ(state_calls(), expected);
    int depth = 0, lowest = 0;
    bool texturing = false;
    for (const drawrec::Op& o : rec.ops) {
        depth += o.kind == drawrec::PUSH ? 1 : o.kind == drawrec::POP ? -1 : 0;
        lowest = std::min(lowest, depth);
        if (o.kind == drawrec::TEXTURING) texturing = o.a != 0;
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(lowest, 0);
    EXPECT_TRUE(texturing);

    // Without the scanner the dots are not drawn, and nothing at all while switched off.
    state_calls().clear();
    PLAY.ACTIVEDEVICES = 0;
    DRAW_VIEWSHADOW();
    EXPECT_EQ(std::count(state_calls().begin(), state_calls().end(), "identity"), 2);
    state_calls().clear();
    VIEWSHADOWBLOCKED = true;
    DRAW_VIEWSHADOW();
    VIEWSHADOWBLOCKED = false;
    EXPECT_TRUE(state_calls().empty());
    // Nor round the placeholder the camera looks at when it follows nothing.
    VIEW.REFOBJ = 0;
    DRAW_VIEWSHADOW();
    EXPECT_TRUE(state_calls().empty());
}

TEST_F(ViewShadow, TheVisibleAreaReachesBeyondEachCoverUpToTheSightRadius) {
    for (int32_t i = 0; i <= VIEWSHADOWN; i++) PLAY.VIEWSHADOWLASTDIST[i] = i % 2 == 0 ? 500 : 1950;
    DRAW_VIEWSHADOW();
    const std::vector<drawrec::Primitive> prims = rec.primitives();
    auto fan =
        std::find_if(prims.begin(), prims.end(), [](const drawrec::Primitive& P) { return P.mode == DM_TRIANGLE_FAN; });
    ASSERT_NE(fan, prims.end());
    ASSERT_EQ(fan->v.size(), static_cast<size_t>(VIEWSHADOWN + 2));
    // Screen x is world Y, screen y world X.
    EXPECT_DOUBLE_EQ(fan->v[0].x, -50);
    EXPECT_DOUBLE_EQ(fan->v[0].y, 100);
    for (int32_t i = 0; i <= VIEWSHADOWN; i++) {
        const drawrec::Vertex& v = fan->v[static_cast<size_t>(i + 1)];
        const double d = i % 2 == 0 ? 600 : FOVDIST;
        EXPECT_NEAR(v.y, 100 + d * static_cast<double>(VIEWSHADOWSIN[i]), 1e-3) << "rim point " << i;
        EXPECT_NEAR(v.x, -50 + d * static_cast<double>(VIEWSHADOWCOS[i]), 1e-3) << "rim point " << i;
    }
}

TEST_F(ViewShadow, SightedShipsAndPassivesInViewLeaveSilhouettesWhenAttachedOrBig) {
    struct entry {
        const char* what;
        uint8_t typ;
        double size;
        int32_t attach;
        bool sighted, inview, silhouette;
    };
    const entry entries[] = {
        {"big rock", ASTEROID, 300, NONE, true, true, true},
        {"rock just too small", ASTEROID, 299.4, NONE, true, true, false},
        {"rock rounded up", ASTEROID, 299.5, NONE, true, true, true},
        {"small attached rock", ASTEROID, 10, 0, true, true, true},
        {"big ship", SHIP, 320, NONE, true, true, true},
        {"small ship", SHIP, 40, NONE, true, true, false},
        {"never sighted", ASTEROID, 500, NONE, false, true, false},
        {"out of view", ASTEROID, 500, NONE, true, false, false},
        {"a gun", GUN, 500, 0, true, true, false},
    };
    for (const entry& e : entries) {
        SCOPED_TRACE(e.what);
        const int32_t o = enter_object(e.typ, 300, 300, 0, {.SPRITE = SPRITE});
        IOBJS[o].SIGHTED = e.sighted;
        IOBJS[o].INVIEW = e.inview;
        IOBJS[o].ATTACHCODE = e.attach == NONE ? -o : e.attach;
        if (e.typ == SHIP) IOBJS[o].ship.SHIPSIZE = e.size;
        if (e.typ == ASTEROID) IOBJS[o].pas.ASTEROIDSIZE = e.size;
        EXPECT_EQ(leaves_silhouette(o), e.silhouette);
        rec.ops.clear();
        DRAW_VIEWSHADOW();
        // The reference object, big and sighted as it is, never leaves one.
        EXPECT_EQ(lists(), e.silhouette ? std::vector<uint32_t>{500} : std::vector<uint32_t>{});
        FREE_IOBJ(o);
    }
}

// The dots are drawn over a box round the silhouettes, not the whole screen: it holds every
// corner of each sprite however turned, stretched or mirrored, and without a silhouette no dots
// are drawn at all.
TEST_F(ViewShadow, TheDotsCoverEverySilhouetteAndNoMore) {
    PLAY.ACTIVEDEVICES = 2;
    struct body {
        double x, y, angle, stretchx, stretchy;
    };
    const body bodies[] = {{300, 300, 0, 1, 1}, {-400, 900, 45, 2, 0.5}, {1200, -700, 200, -1.5, 1}};
    std::vector<drawrec::Point> corners;
    for (const body& b : bodies) {
        const int32_t o = enter_object(ASTEROID, b.x, b.y, 0, {.SPRITE = SPRITE});
        IOBJTYP& O = IOBJS[o];
        O.SIGHTED = O.INVIEW = true;
        O.pas.ASTEROIDSIZE = 400;
        O.ANGLE = b.angle;
        O.STRETCHX = b.stretchx;
        O.STRETCHY = b.stretchy;
        // The 30 x 30 sprite's corners round its centre, turned by the heading, on screen (Y, X).
        const double c = std::cos(b.angle * M_PI / 180), s = std::sin(b.angle * M_PI / 180);
        for (double u : {-15.0, 15.0})
            for (double v : {-15.0, 15.0}) {
                const double su = u * b.stretchx * O.SFAKTOR, sv = v * b.stretchy * O.SFAKTOR;
                corners.push_back({b.y + su * c - sv * s, b.x + su * s + sv * c});
            }
    }
    DRAW_VIEWSHADOW();
    const std::vector<drawrec::Primitive> prims = rec.primitives();
    ASSERT_FALSE(prims.empty());
    const drawrec::Primitive& dots = prims.back();
    ASSERT_EQ(dots.mode, DM_QUADS);
    ASSERT_EQ(dots.v.size(), 4u);
    double x1 = HUGE_VAL, y1 = HUGE_VAL, x2 = -HUGE_VAL, y2 = -HUGE_VAL;
    for (const drawrec::Vertex& v : dots.v) {
        x1 = std::min(x1, v.x), y1 = std::min(y1, v.y);
        x2 = std::max(x2, v.x), y2 = std::max(y2, v.y);
    }
    EXPECT_EQ(lists().size(), 3u);
    double cx1 = HUGE_VAL, cy1 = HUGE_VAL, cx2 = -HUGE_VAL, cy2 = -HUGE_VAL;
    for (const drawrec::Point& p : corners) {
        EXPECT_GE(p.x, x1);
        EXPECT_LE(p.x, x2);
        EXPECT_GE(p.y, y1);
        EXPECT_LE(p.y, y2);
        cx1 = std::min(cx1, p.x), cy1 = std::min(cy1, p.y);
        cx2 = std::max(cx2, p.x), cy2 = std::max(cy2, p.y);
    }
    // Close round them: no more than a sprite's reach beyond the corners.
    EXPECT_GT(x1, cx1 - 100);
    EXPECT_LT(x2, cx2 + 100);
    EXPECT_GT(y1, cy1 - 100);
    EXPECT_LT(y2, cy2 + 100);

    // No silhouette: the shade, but no dots.
    for (int32_t i = IOBJHEAD; in_table(i, MAXIOBJS); i = IOBJS[i].PRED)
        if (i != player) IOBJS[i].SIGHTED = false;
    state_calls().clear();
    DRAW_VIEWSHADOW();
    EXPECT_EQ(std::count(state_calls().begin(), state_calls().end(), "identity"), 2);
}

}  // namespace
