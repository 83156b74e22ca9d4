// The main menu drawn under our Xvfb with the demo data's font, as the game draws it over its
// background: saved as a screenshot for a person to look at, and read back: nothing in the
// empty band at the top, each cluster's background showing between its lines, the screen
// showing between one cluster and the next, every entry's caption drawn inside it, and the
// whole menu on the screen, in a normal and in a developer installation.
#include <SDL_opengl.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/gl_screen.h"
#include "menu_gl.h"
#include "menuframe_fixture.h"

namespace {

using Pixel = std::array<int, 3>;

constexpr COLORTYP NIGHT{0.02f, 0.03f, 0.06f, 1};
constexpr COLORTYP CLUSTER{0.1f, 0.35f, 0.2f, 1};

Pixel at(const std::vector<uint8_t>& S, int X, int Y) {
    const uint8_t* p = &S[(static_cast<size_t>(glscreen::HEIGHT - 1 - Y) * glscreen::WIDTH + X) * 4];
    return {p[0], p[1], p[2]};
}

bool is(const Pixel& P, const COLORTYP& C) {
    const float c[3] = {C.R, C.G, C.B};
    for (int k = 0; k < 3; k++)
        if (std::abs(P[k] - static_cast<int>(c[k] * 255 + 0.5f)) > 4) return false;
    return true;
}

// Letters are drawn light on the dark theme below.
int bright_pixels(const std::vector<uint8_t>& S, const DIALOGOBJTYP& E) {
    int n = 0;
    for (int y = E.Y; y < E.Y + E.H; y++)
        for (int x = E.X; x < E.X + E.W; x++) {
            const Pixel p = at(S, x, y);
            if (p[0] > 180 && p[1] > 180 && p[2] > 180) n++;
        }
    return n;
}

struct MenuGl : menutest::MenuDir {
    static void SetUpTestSuite() { glscreen::DemoGraphics::SetUpTestSuite(); }
    static void TearDownTestSuite() { glscreen::DemoGraphics::TearDownTestSuite(); }
    void SetUp() override {
        MenuDir::SetUp();
        // Real GL and the demo font in place of the recorders and the fixed-width test font.
        ASSERT_NO_FATAL_FAILURE(menutest::real_menu_drawing(CLUSTER));
        MOUSEX = MOUSEY = 0;  // no entry lit up
    }
    void TearDown() override {
        FONT_FREE();
        MenuDir::TearDown();
    }
};

TEST_F(MenuGl, TheMenuIsDrawnTopToBottomOnTheScreen) {
    struct Case {
        bool dev;
        size_t clusters;
    };
    for (const Case& c : {Case{false, 2}, Case{true, 3}}) {
        SCOPED_TRACE(c.dev);
        DEVPLACE = DEVMODE = c.dev;
        KRGAME.LVL = 4;
        glscreen::standing_state(NIGHT);
        DIALOGBEGIN(DO_MAIN_MENU);
        DO_MAIN_MENU();  // the first frame builds and draws
        const std::vector<uint8_t> shot = glscreen::read_screen();
        const std::string name =
            std::string(KR_BINARY_DIR) + "/artifacts/mainmenu_gl_test_" + (c.dev ? "dev" : "plain") + ".bmp";
        glscreen::save_bmp(shot, name);
        std::printf("screenshot: %s\n", name.c_str());

        const int mid = VIEW.W / 2;
        EXPECT_TRUE(is(at(shot, mid, 100), NIGHT)) << "the empty band at the top";
        std::vector<int32_t> clusters;
        for (int32_t i = 0; i < DIALOGOBJN; i++)
            if (DIALOGOBJARRAY[i].TYP == DLGFRAME && DIALOGOBJARRAY[i].DRAWCNTBG == MY_DRAW_BG) clusters.push_back(i);
        ASSERT_EQ(clusters.size(), c.clusters);
        CHANGE_FONT(0.7, 0.7);
        const int32_t gap = FONTH / 2;  // the gap between lines the menu was built with
        CHANGE_FONT(0.5, 0.5);
        for (size_t k = 0; k < clusters.size(); k++) {
            SCOPED_TRACE(k);
            const DIALOGOBJTYP& f = DIALOGOBJARRAY[clusters[k]];
            ASSERT_GE(f.X, 0);
            ASSERT_GE(f.Y, 0);
            ASSERT_LE(f.X + f.W, VIEW.W);
            ASSERT_LE(f.Y + f.H, VIEW.H);
            // Between the cluster's first line and its second: its own background.
            const DIALOGOBJTYP& first = DIALOGOBJARRAY[clusters[k] + 1];
            if (first.Y + first.H + gap < f.Y + f.H) {
                const Pixel p = at(shot, mid, first.Y + first.H + gap / 2);
                EXPECT_TRUE(is(p, CLUSTER)) << p[0] << " " << p[1] << " " << p[2];
            }
            // Between the one before and this one: the screen itself.
            if (k > 0) {
                const DIALOGOBJTYP& above = DIALOGOBJARRAY[clusters[k - 1]];
                ASSERT_GE(f.Y - (above.Y + above.H), 2) << "clusters touch or overlap";
                EXPECT_TRUE(is(at(shot, mid, (above.Y + above.H + f.Y) / 2), NIGHT));
            }
            // Every entry shows its caption inside itself.
            for (int32_t i = clusters[k] + 1; i <= f.LASTOBJ; i++) {
                const DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
                if (e.TYP == DLGCR || e.TYP == DLGFRAME) continue;
                EXPECT_GT(bright_pixels(shot, e), 20) << "entry " << e.DLGID << " " << e.NAME;
            }
        }
        DIALOGEND();
    }
}

}  // namespace
