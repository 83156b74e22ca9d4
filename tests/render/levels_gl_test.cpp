// Trace ribbons on a real GL context (Mesa under our Xvfb): a translucent trace that folds back
// over itself shows one alpha where its pieces overlap, and the stencil is clear afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/gl_screen.h"
#include "render/levels.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

struct TraceGl : TestWorld {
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
        reset_levels();
        TestWorld::TearDown();
    }
    // A trace through the world points, oldest first, in white at half alpha, its owner lost.
    void add_trace(const std::vector<std::pair<double, double>>& PTS) {
        std::vector<int32_t> ids;
        for (auto [x, y] : PTS) {
            const int32_t P = POBJFREE;
            POBJFREE = particle_pool.next_free(P);
            POBJS[P] = POBJTYP{};
            POBJS[P].X = x, POBJS[P].Y = y;
            POBJS[P].SIZE = 30;
            POBJS[P].COLOR = COLORTYP{1, 1, 1, 0.5f};
            POBJS[P].LEVEL = 40;
            POBJS[P].INVIEW = true;
            INSERT_LEVELLIST(P, LEVELENTRYPOBJ);
            ids.push_back(P);
        }
        for (size_t i = 0; i < ids.size(); i++) {
            // headed as the trace runs, toward its newer particle: ahead of a heading A lies (cos A, -sin A)
            const size_t a = i + 1 < ids.size() ? i : i - 1;
            POBJS[ids[i]].ANGLE =
                std::atan2(-(PTS[a + 1].second - PTS[a].second), PTS[a + 1].first - PTS[a].first) * 180 / M_PI;
            POBJS[ids[i]].NEXTLINK = i == 0 ? POBJLIMIT : ids[i - 1];
            POBJS[ids[i]].PREDLINK = i + 1 < ids.size() ? ids[i + 1] : POBJLIMIT;
        }
    }
    static int brightest(const std::vector<uint8_t>& S) {
        int m = 0;
        for (size_t i = 0; i < S.size(); i += 4) m = std::max<int>(m, S[i]);
        return m;
    }
};

TEST_F(TraceGl, OverlappingPiecesOfOneTraceShowOneAlphaAndTheStencilIsLeftClear) {
    // out to the right and back again: the second half lies on the first
    add_trace({{0, -150}, {0, 0}, {0, 150}, {10, 0}, {0, -100}});
    DRAW_LEVELS();
    const std::vector<uint8_t> screen = glscreen::read_screen();
    glscreen::save_bmp(screen, std::string(KR_BINARY_DIR) + "/test-output/render/trace_overlap.bmp");
    const int top = brightest(screen);
    EXPECT_GE(top, 124);  // the centre line at the trace's alpha, white over black
    EXPECT_LE(top, 131);  // and nowhere brighter, though caps and both halves overlap

    std::vector<uint8_t> stencil(static_cast<size_t>(glscreen::WIDTH) * glscreen::HEIGHT, 0xFF);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, glscreen::WIDTH, glscreen::HEIGHT, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    EXPECT_EQ(std::count(stencil.begin(), stencil.end(), 0), static_cast<long>(stencil.size()));
    EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_FALSE);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TraceGl, WithoutTheStencilPassesTheOverlapWouldBrighten) {
    // the same fixture drawn with the stencil test left off shows the fault the passes prevent
    level_gl.STENCILTEST = [](bool) {};
    add_trace({{0, -150}, {0, 0}, {0, 150}, {10, 0}, {0, -100}});
    DRAW_LEVELS();
    EXPECT_GT(brightest(glscreen::read_screen()), 150);
}

}  // namespace
