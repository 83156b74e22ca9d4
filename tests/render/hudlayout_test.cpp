// Placing the layout file's elements on the view: each anchor, offsets, repetitions, content
// rectangles, an anchor outside the three and an element wider than the view; and the demo
// layout's parts of the action view apart from each other on any wide window.
#include "render/hudlayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/myview.h"
#include "support/datadir_fixture.h"

namespace {

THUDDEFELEMENT element(int32_t B, int32_t H, int32_t ALIGNH, int32_t ALIGNV, int32_t OFSH = 0, int32_t OFSV = 0,
                       int32_t INTERH = 0, int32_t INTERV = 0) {
    THUDDEFELEMENT D;
    D.B = B, D.H = H, D.ALIGNH = ALIGNH, D.ALIGNV = ALIGNV, D.OFSH = OFSH, D.OFSV = OFSV;
    D.INTERH = INTERH, D.INTERV = INTERV;
    return D;
}

struct HudLayout : ::testing::Test {
    VIEWTYP saved = VIEW;
    void SetUp() override {
        reset_hud();
        HUDELEMENT = THUDELEMENT{};
    }
    void TearDown() override {
        reset_hud();
        VIEW = saved;
    }
};

TEST_F(HudLayout, ElementsLandWhereTheirAnchorsAndOffsetsSay) {
    struct CASE {
        const char* what;
        int32_t VW, VH;
        THUDDEFELEMENT D;
        int32_t IT;
        int32_t X1, Y1, X2, Y2;
        double CX, CY;
    };
    const CASE cases[] = {
        {"centred, 1280 wide, 10 right", 1280, 720, element(100, 20, 0, -1, 10), 0, 600, 719, 699, 700, 650, 709},
        {"left, top", 800, 600, element(50, 30, -1, -1), 0, 0, 599, 49, 570, 25, 584},
        {"right, bottom", 800, 600, element(50, 30, 1, 1), 0, 750, 29, 799, 0, 775, 14},
        {"centred vertically", 800, 600, element(50, 30, -1, 0), 0, 0, 315, 49, 286, 25, 300},
        {"offsets go right and down", 800, 600, element(50, 30, -1, -1, 7, 9), 0, 7, 590, 56, 561, 32, 575},
        {"third repetition across and down", 800, 600, element(50, 30, -1, -1, 0, 0, 5, 2), 2, 110, 535, 159, 506, 135,
         520},
        {"no spacing, no repetition", 800, 600, element(50, 30, -1, -1), 3, 0, 599, 49, 570, 25, 584},
        // A 5:4 window is 750 units wide: an 800-wide element overhangs both edges by 25.
        {"wider than the view", 750, 600, element(800, 100, 0, 0), 0, -25, 350, 774, 251, 375, 300},
        {"taller than the view, odd excess", 750, 600, element(10, 603, 0, 0), 0, 370, 601, 379, -1, 375, 299.5},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        VIEW.W = c.VW, VIEW.H = c.VH;
        HUDDEFELEMENTS[3] = c.D;
        HUDIMGALIGN(3, c.IT);
        const THUDREC& R = HUDELEMENT.REC;
        EXPECT_EQ(R.X1, c.X1);
        EXPECT_EQ(R.Y1, c.Y1);
        EXPECT_EQ(R.X2, c.X2);
        EXPECT_EQ(R.Y2, c.Y2);
        EXPECT_EQ(R.B, c.D.B);
        EXPECT_EQ(R.H, c.D.H);
        EXPECT_DOUBLE_EQ(R.CX, c.CX);
        EXPECT_DOUBLE_EQ(R.CY, c.CY);
    }
}

TEST_F(HudLayout, ContentRectanglesHangFromTheTopLeftCorner) {
    VIEW.W = 800, VIEW.H = 600;
    HUDDEFELEMENTS[2] = element(200, 100, -1, -1, 10, 20);
    HUDDEFELEMENTS[2].CONTENTN = 2;
    HUDDEFELEMENTS[2].CONTENTRECS[0] = {5, 6, 104, 15};
    HUDDEFELEMENTS[2].CONTENTRECS[1] = {0, 0, 0, 0};
    HUDDEFELEMENTS[2].CONTENTRECS[2] = {1, 1, 2, 2};  // beyond CONTENTN: left alone
    HUDIMGALIGN(2, 0);
    const THUDREC& A = HUDELEMENT.CONRECS[0];
    EXPECT_EQ(A.X1, 15);
    EXPECT_EQ(A.Y1, 573);
    EXPECT_EQ(A.X2, 114);
    EXPECT_EQ(A.Y2, 564);
    EXPECT_EQ(A.B, 100);
    EXPECT_EQ(A.H, 10);
    EXPECT_DOUBLE_EQ(A.CX, 65);
    EXPECT_DOUBLE_EQ(A.CY, 568);
    const THUDREC& P = HUDELEMENT.CONRECS[1];  // a single pixel at the corner
    EXPECT_EQ(P.X1, 10);
    EXPECT_EQ(P.Y1, 579);
    EXPECT_EQ(P.B, 1);
    EXPECT_EQ(P.H, 1);
    EXPECT_EQ(HUDELEMENT.CONRECS[2].B, 0);
}

TEST_F(HudLayout, AnAnchorOutsideTheThreeKeepsThePreviousCoordinate) {
    VIEW.W = 800, VIEW.H = 600;
    HUDDEFELEMENTS[0] = element(100, 40, 1, 1);
    HUDIMGALIGN(0, 0);  // X1 700, Y1 39
    HUDDEFELEMENTS[1] = element(20, 10, 2, -5, 3, 4);
    HUDIMGALIGN(1, 0);
    const THUDREC& R = HUDELEMENT.REC;
    EXPECT_EQ(R.X1, 703);
    EXPECT_EQ(R.X2, 722);
    EXPECT_EQ(R.Y1, 35);
    EXPECT_EQ(R.Y2, 26);
    // A number outside the layout places nothing.
    HUDIMGALIGN(7, 0);
    HUDIMGALIGN(-1, 0);
    EXPECT_EQ(HUDELEMENT.REC.X1, 703);
}

TEST_F(HudLayout, ALayoutThatEndedEarlyPlacesEmptyElements) {
    VIEW.W = 800, VIEW.H = 600;
    HUDIMGALIGN(6, 0);
    EXPECT_EQ(HUDELEMENT.REC.B, 0);
    EXPECT_EQ(HUDELEMENT.REC.H, 0);
    EXPECT_EQ(HUDELEMENT.REC.X1, 400);
    EXPECT_EQ(HUDELEMENT.REC.X2, 399);  // nothing wide: the right edge lies left of the left one
}

}  // namespace

// The message line, the log, the inventory with its crafting list, the description panel and the
// nav panel are drawn together in the action view: where two of them cross, the texts run into
// each other (a filling log once ran through the message line).  The game's window is as wide
// as the view from 5:4 to 21:9.
struct DemoHudLayout : DataFolder {
    VIEWTYP saved = VIEW;
    void TearDown() override {
        reset_hud();
        VIEW = saved;
        DataFolder::TearDown();
    }
};

TEST_F(DemoHudLayout, TheActionViewsPartsStayApartAndOnScreenOnEveryWideWindow) {
    std::filesystem::create_directories("grafic/hud");
    std::filesystem::copy_file(std::string(KR_SOURCE_DIR) + "/data/tree/grafic/hud/hud.txt", "grafic/hud/hud.txt");
    READ_HUD();
    ASSERT_FALSE(ISERROR());
    ASSERT_EQ(WARNINGCOUNTER(), 0);
    const int32_t parts[] = {0, 1, 2, 4, 6};
    for (int32_t width : {750, 800, 960, 1067, 1400}) {
        SCOPED_TRACE(width);
        VIEW.W = width, VIEW.H = 600;
        THUDREC placed[HUDELEMENTN];
        for (int32_t e : parts) {
            HUDIMGALIGN(e, 0);
            placed[e] = HUDELEMENT.REC;
            const THUDREC& R = placed[e];
            EXPECT_GT(R.B, 0) << e;
            EXPECT_TRUE(R.X1 >= 0 && R.X2 < VIEW.W && R.Y2 >= 0 && R.Y1 < VIEW.H)
                << "element " << e << " leaves the view: " << R.X1 << " " << R.Y1 << " " << R.X2 << " " << R.Y2;
        }
        for (int32_t a : parts)
            for (int32_t b : parts) {
                if (b <= a) continue;
                const THUDREC &A = placed[a], &B = placed[b];
                const bool apart = A.X2 < B.X1 || B.X2 < A.X1 || A.Y2 > B.Y1 || B.Y2 > A.Y1;
                EXPECT_TRUE(apart) << "elements " << a << " and " << b << " cross";
            }
    }
}
