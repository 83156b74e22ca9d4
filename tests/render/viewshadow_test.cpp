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
        // 4: the dots where the silhouettes are
        "alpha off", "func equal 1 255", "op keep keep keep", "colour on", "stipple dots", "identity",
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

}  // namespace
