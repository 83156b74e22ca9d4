// The decorations and the warp field without GL: a decoration's scale and colour by its depth,
// where it lands on screen as the camera moves, and the warp field's black and glow strips along
// the eased boundary, read from a recorder of the drawing calls.
#include "render/decor.h"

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
#include "world/view.h"
#include "world/world.h"

namespace {

struct Decor : TestWorld {
    VIEWTYP saved_view;
    int32_t sprite = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        reset_levels();
        level_gl.LOADIDENTITY = [] {};
        level_gl.BLEND = [](bool) {};
        saved_view = VIEW;
        sprite = add_plain_sprite(40, 20);
        SPRITELIST[sprite].LISTID = 700;
        SPRITELIST[sprite].ID = 70;
        VIEW.ZOOMSTEP[0] = 0.25;
        VIEW.ZOOMSTEP[1] = 1;
        VIEW.ZOOMMIN = 0;
        VIEW.ZOOMDRAW = 1;
        VIEW.CX = 400, VIEW.CY = 300;
        VIEW.X = VIEW.Y = VIEW.ANGLE = 0;
    }
    void TearDown() override {
        VIEW = saved_view;
        reset_levels();
        TestWorld::TearDown();
    }
    BGOBJTYP decoration(double ZOOMFAK, double LIGHT = 0.8) const {
        BGOBJTYP B;
        B.ZOOMFAK = ZOOMFAK;
        B.LIGHT = LIGHT;
        B.FADEFAK = 0.5;
        B.IMAGE = sprite;
        return B;
    }
    // A live decoration in the pool, at world (X, Y).
    int32_t add_decoration(double ZOOMFAK, double X, double Y) {
        const int32_t i = decoration_pool.take();
        BGOBJS[i] = decoration(ZOOMFAK);
        decoration_pool.link_newest(i);
        BGOBJS[i].X = X, BGOBJS[i].Y = Y;
        return i;
    }
    // Screen centres of the sprites drawn, in order: the middles of their batched quads.
    static std::vector<drawrec::Point> centres(const drawrec::Recorder& R) {
        std::vector<drawrec::Point> out;
        for (size_t k = 0; k < R.ops.size(); k++) {
            if (R.ops[k].kind != drawrec::QUADS) continue;
            const auto& v = R.ops[k].corners;
            for (size_t q = 0; q + 3 < v.size(); q += 4)
                out.push_back(drawrec::apply(R.matrix_at(k), (v[q].X + v[q + 2].X) / 2.0, (v[q].Y + v[q + 2].Y) / 2.0));
        }
        return out;
    }
};

TEST_F(Decor, ADecorationsScaleAndShadeFollowItsDepth) {
    struct CASE {
        std::string WHAT;
        double ZOOMFAK, ZOOMDRAW;
        bool DRAWN;
        double ZFAK, GREY;
    };
    const std::vector<CASE> cases = {
        {"in front of the play plane", 1.2, 1, false, 0, 0},
        {"at zero scale", 0, 1, true, 0, 0},
        {"in the play plane", 1, 1, true, 1, 0.8},
        {"half as deep", 0.5, 1, true, 0.5 * (0.25 + 0.75 * 0.25), 0.4},
        {"in the play plane at the widest zoom", 1, 0.25, true, 0.25, 0.8},
        {"half as deep at the widest zoom", 0.5, 0.25, true, 0.125, 0.4},
        {"a tenth as deep zoomed in", 0.1, 4, true, 0.1 * (0.25 + 3.75 * 0.01), 0.08},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        VIEW.ZOOMDRAW = c.ZOOMDRAW;
        const BGOBJLOOKTYP L = bgobj_look(decoration(c.ZOOMFAK));
        EXPECT_EQ(L.DRAWN, c.DRAWN);
        if (!c.DRAWN) continue;
        EXPECT_DOUBLE_EQ(L.ZFAK, c.ZFAK);
        EXPECT_FLOAT_EQ(L.COLOR.R, static_cast<float>(c.GREY));
        EXPECT_FLOAT_EQ(L.COLOR.B, static_cast<float>(c.GREY));
        EXPECT_FLOAT_EQ(L.COLOR.A, 0.5f);
    }
    BGOBJTYP none = decoration(1);
    none.IMAGE = SPRITEN;  // no sprite of the pack
    EXPECT_FALSE(bgobj_look(none).DRAWN);
    none.IMAGE = NONE;
    EXPECT_FALSE(bgobj_look(none).DRAWN);
}

// Moving the camera 100 along world X moves a decoration in the play plane 100 pixels down the
// screen, one half as deep less; one in front of the plane is never drawn.
TEST_F(Decor, FartherDecorationsScrollSlowerAsTheCameraMoves) {
    add_decoration(1, 0, 0);
    add_decoration(0.5, 0, 0);
    add_decoration(1.2, 0, 0);
    std::vector<drawrec::Point> before, after;
    {
        drawrec::Recorder rec;
        DRAW_BGOBJS();
        before = centres(rec);
        EXPECT_EQ(rec.count(drawrec::PUSH), rec.count(drawrec::POP));
        EXPECT_EQ(rec.count(drawrec::QUADS), 1u) << "the decorations drawn as one batch";
    }
    VIEW.X = 100;
    {
        drawrec::Recorder rec;
        DRAW_BGOBJS();
        after = centres(rec);
    }
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 2u);
    // The pool's live list runs from the newest: the deeper one first.
    const double near_shift = before[1].y - after[1].y, far_shift = before[0].y - after[0].y;
    EXPECT_NEAR(near_shift, 100, 1e-9);
    EXPECT_NEAR(far_shift, 100 * 0.5 * (0.25 + 0.75 * 0.25), 1e-9);
    EXPECT_NEAR(before[0].x, 400, 1e-9);
    EXPECT_NEAR(before[0].y, 300, 1e-9);
}

// The black strip from the band's outer edge to far out, the glow from the eased boundary to
// that edge, transparent inside and at a tenth outside; the ripple tints it round the circle.
TEST_F(Decor, TheWarpFieldIsBlackBeyondItsGlowBand) {
    std::fill(std::begin(PLAY.WARPFIELDLASTDIST), std::end(PLAY.WARPFIELDLASTDIST), 2000.0);
    PLAY.WARPFIELDLASTDIST[256] = 3000;  // cell 256 points along +X
    PLAY.WARPFIELDX = 10, PLAY.WARPFIELDY = 20;
    set_game_clock(4 * 32);  // cell 0 shows wave cell 4, its crest
    EASE_WARPFIELD(0);
    ZOOMEDGE = 1e6;  // a view that takes in the whole field
    drawrec::Recorder rec;
    DRAW_WARPFIELD();
    ZOOMEDGE = 0;
    const std::vector<drawrec::Primitive> P = rec.primitives();
    ASSERT_EQ(P.size(), 2u);
    ASSERT_EQ(P[0].v.size(), 2u * (WARPFIELDN + 1));
    ASSERT_EQ(P[1].v.size(), 2u * (WARPFIELDN + 1));
    // Cell 0 points along +Y: at the view centre (400, 300) with the camera at 0, world (X, Y)
    // is on screen at (400 + Y, 300 + X).
    const double ofs0 = PLAY.WARPFIELDLASTOFS[0];
    EXPECT_DOUBLE_EQ(ofs0, 85);
    EXPECT_NEAR(P[0].v[0].x, 400 + 20 + 2000 + ofs0, 1e-6);
    EXPECT_NEAR(P[0].v[0].y, 300 + 10, 1e-6);
    EXPECT_NEAR(P[0].v[1].x, 400 + 20 + WARPFIELDOUTERDIST, 1e-6);
    EXPECT_EQ(P[0].v[0].color.A, 1);
    EXPECT_EQ(P[0].v[0].color.R, 0);
    EXPECT_NEAR(P[0].v[2 * 256].y, 300 + 10 + 3000 + PLAY.WARPFIELDLASTOFS[256], 1e-6);
    // The glow: at the boundary transparent, at the band's edge a tenth, tinted by the ripple.
    EXPECT_NEAR(P[1].v[0].x, 400 + 20 + 2000, 1e-6);
    EXPECT_EQ(P[1].v[0].color.A, 0);
    EXPECT_NEAR(P[1].v[1].x, 400 + 20 + 2000 + ofs0, 1e-6);
    EXPECT_FLOAT_EQ(P[1].v[1].color.A, 0.1f);
    EXPECT_FLOAT_EQ(P[1].v[1].color.R, 0.5f);
    EXPECT_FLOAT_EQ(P[1].v[1].color.B, 1.0f);
    // Drawn untextured, and left textured.
    EXPECT_EQ(rec.ops.front().kind, drawrec::PUSH);
    EXPECT_EQ(rec.count(drawrec::PUSH), rec.count(drawrec::POP));
}

// Only the cells whose band can reach the screen are drawn, each run of them a strip of the
// very vertices and colours the whole ring's strip has there; a view inside the field, far from
// its band, draws nothing of it.
TEST_F(Decor, TheWarpFieldDrawsOnlyTheCellsInView) {
    std::fill(std::begin(PLAY.WARPFIELDLASTDIST), std::end(PLAY.WARPFIELDLASTDIST), 2000.0);
    PLAY.WARPFIELDX = 10, PLAY.WARPFIELDY = 20;
    set_game_clock(4 * 32);
    EASE_WARPFIELD(0);
    // What a frame draws of the field: its primitives, and whether anything was asked of GL.
    auto drawn = [](bool& ANY) {
        drawrec::Recorder rec;
        DRAW_WARPFIELD();
        ANY = !rec.ops.empty();
        return rec.primitives();
    };
    bool any = false;
    // Camera at the field's centre, the screen's edge 500 away: no strip, no matrix pushed.
    ZOOMEDGE = 500;
    VIEW.X = 10, VIEW.Y = 20;
    EXPECT_TRUE(drawn(any).empty());
    EXPECT_FALSE(any);

    // Camera on the boundary where cell 0 points (+Y): the runs wrap round cells 1023 and 0.
    VIEW.Y = 20 + 2000;
    const std::vector<drawrec::Primitive> part = drawn(any);
    ZOOMEDGE = 1e6;
    const std::vector<drawrec::Primitive> whole = drawn(any);
    ASSERT_EQ(whole.size(), 2u);
    ZOOMEDGE = 0;
    VIEW.X = VIEW.Y = 0;
    ASSERT_EQ(part.size(), 4u);  // black, black, glow, glow
    std::vector<bool> cell(WARPFIELDN, false);
    size_t vertices = 0;
    for (size_t k = 0; k < part.size(); k++) {
        SCOPED_TRACE(k);
        const drawrec::Primitive& run = part[k];
        const drawrec::Primitive& full = whole[k / 2];
        EXPECT_EQ(run.mode, DM_QUAD_STRIP);
        ASSERT_GE(run.v.size(), 4u);
        ASSERT_EQ(run.v.size() % 2, 0u);
        vertices += run.v.size();
        size_t at = 0;
        while (at < full.v.size() && (full.v[at].x != run.v[0].x || full.v[at].y != run.v[0].y)) at += 2;
        ASSERT_LT(at + run.v.size(), full.v.size() + 1);
        for (size_t j = 0; j < run.v.size(); j++) {
            EXPECT_EQ(run.v[j].x, full.v[at + j].x) << j;
            EXPECT_EQ(run.v[j].y, full.v[at + j].y) << j;
            EXPECT_EQ(run.v[j].color.A, full.v[at + j].color.A) << j;
            EXPECT_EQ(run.v[j].color.R, full.v[at + j].color.R) << j;
        }
        for (size_t c = at / 2; c + 1 < at / 2 + run.v.size() / 2; c++) cell[c % WARPFIELDN] = true;
    }
    // Every cell whose boundary point lies within the screen's reach is drawn; the far side not.
    for (int32_t i = 0; i < WARPFIELDN; i++) {
        const double x = 10 + 2000 * static_cast<double>(WARPFIELDSIN[i]) - 10;
        const double y = 20 + 2000 * static_cast<double>(WARPFIELDCOS[i]) - (20 + 2000);
        if (std::hypot(x, y) < 500) {
            EXPECT_TRUE(cell[static_cast<size_t>(i)]) << i;
        }
    }
    EXPECT_FALSE(cell[WARPFIELDN / 2]);
    EXPECT_LT(vertices, whole[0].v.size() / 2);
}

}  // namespace
