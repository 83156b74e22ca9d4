// A demo dialog drawn under our Xvfb with the demo data's sprites and fonts: a titled frame,
// a group, buttons, a label, a list with its scroll bar, a value slider, an edit line, a
// separator with check boxes and a tooltip; saved as a screenshot for a person to look at,
// and read back at a few pixels: the frame's edge, a button's face, the label's letters, the
// selected list row, the edit line's cursor and the tooltip's box.
#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/dialogx.h"
#include "framework/drawx.h"
#include "framework/fontx.h"
#include "framework/kornum.h"
#include "framework/myinput.h"
#include "gl_screen.h"
#include "support/krtest.h"

using namespace glscreen;

namespace {

using Pixel = std::array<int, 3>;

// The screen's background, dark so that every colour of the theme stands out.
constexpr COLORTYP NIGHT{0.02f, 0.03f, 0.06f, 1};

// The pixel at view position (X, Y), y downwards as the dialog elements keep it.
Pixel at(const std::vector<uint8_t>& S, int X, int Y) {
    const int gy = HEIGHT - 1 - Y;
    const uint8_t* p = &S[(static_cast<size_t>(gy) * WIDTH + X) * 4];
    return {p[0], p[1], p[2]};
}

Pixel rgb(const COLORTYP& C) {
    return {static_cast<int>(C.R * 255 + 0.5f), static_cast<int>(C.G * 255 + 0.5f), static_cast<int>(C.B * 255 + 0.5f)};
}

bool near(const Pixel& P, const Pixel& Q, int TOLERANCE) {
    for (int c = 0; c < 3; c++)
        if (std::abs(P[c] - Q[c]) > TOLERANCE) return false;
    return true;
}

void expect_color(const std::vector<uint8_t>& S, int X, int Y, const COLORTYP& C, const char* WHAT) {
    const Pixel p = at(S, X, Y), want = rgb(C);
    EXPECT_TRUE(near(p, want, 3)) << WHAT << " at " << X << ", " << Y << ": " << p[0] << " " << p[1] << " " << p[2]
                                  << " wanted " << want[0] << " " << want[1] << " " << want[2];
}

// A dark blue theme; the colours the pixels are checked against are opaque.
void demo_theme() {
    auto c = [](float R, float G, float B, float A = 1) { return COLORTYP{R, G, B, A}; };
    C_OUTLINE_EDGE = c(0, 0, 0);
    C_CURSOR = c(1, 0.35f, 0.1f);
    C_MENU_BG = c(0.06f, 0.1f, 0.18f, 0.9f);
    C_MENU_EDGE = c(0.95f, 0.6f, 0.25f);
    C_GROUP_EDGE = c(0.45f, 0.65f, 0.85f);
    C_BUTTON_BG_NORMAL = c(0.16f, 0.3f, 0.5f);
    C_BUTTON_BG_FOCUS = c(0.3f, 0.5f, 0.8f);
    C_BUTTON_BG_VOID = c(0.15f, 0.15f, 0.18f);
    C_BUTTON_BG_BLINK = c(0.8f, 0.2f, 0.2f);
    C_BUTTON_TXT_NORMAL = c(0.9f, 0.95f, 1);
    C_BUTTON_TXT_FOCUS = c(1, 1, 1);
    C_BUTTON_TXT_VOID = c(0.45f, 0.45f, 0.5f);
    C_ELEMENT_BG_NORMAL = c(0.1f, 0.16f, 0.26f);
    C_ELEMENT_BG_FOCUS = c(0.14f, 0.24f, 0.38f);
    C_HEADLINE = c(1, 0.9f, 0.55f);
    C_LETTERING = c(1, 0.85f, 0.2f);
    C_SLIDER_NORMAL = c(0.55f, 0.7f, 0.9f);
    C_SLIDER_FOCUS = c(0.8f, 0.9f, 1);
    C_CONTENT_BG = c(0.03f, 0.05f, 0.1f);
    C_CONTENT_BG_INACTIVE = c(0.08f, 0.08f, 0.1f);
    C_CONTENT_SELECTED = c(0.2f, 0.45f, 0.3f);
    C_CONTENT_TXT = c(0.85f, 0.95f, 0.9f);
    C_CONTENT_TXT_INACTIVE = c(0.5f, 0.55f, 0.6f);
    C_CONTENT_TXT_BLOCKED = c(0.4f, 0.2f, 0.2f);
    C_CHECK_BG = c(0.2f, 0.25f, 0.35f);
    C_CELL_MARK_SELECTED_FRAME = c(0.9f, 0.8f, 0.3f);
    C_CELL_MARK_SELECTED_BG = c(0.3f, 0.3f, 0.15f);
    C_CELL_MARK_OVER = c(0.2f, 0.2f, 0.2f, 0.5f);
    C_CELL_MARK_OVER_BLOCKED = c(0.5f, 0.1f, 0.1f, 0.5f);
    C_TOOLTIP_BG = c(0.12f, 0.12f, 0.16f);
    C_TOOLTIP_EDGE = c(0.7f, 0.7f, 0.75f);
    C_BAR_NEUTRAL = c(0.6f, 0.85f, 0.6f);
    C_BAR_WRECK = c(0.85f, 0.5f, 0.4f);
}

std::string ITEMS[6] = {"Scout{120}12{RC}", "Frigate{120}4{RC}", "Cruiser{120}1{RCg}", "Carrier", "Station", "Turret"};
std::string SPEEDS[5] = {"slow", "steady", "normal", "fast", "reckless"};
std::string OPTIONS[3] = {"Shadows", "Sparks", "Rumble"};
std::string PILOT = "Mira \xc4lund";

void ok_tooltip(int32_t) {
    TOOLTIPTEXT[0] = "Accept the settings";
    TOOLTIPCOLOR[0] = C_WHITE;
    TOOLTIPTEXT[1] = "Price{90}12.500{RA}";
    TOOLTIPCOLOR[1] = C_CONTENT_TXT;
    TOOLTIPTEXTN = 2;
    TOOLTIPSIDE = 2;
    TOOLTIPALIGN = -1;
    TOOLTIPMARGIN = 8;
}

std::string version() { return "v0.1"; }

using DemoDialog = DemoGraphics;

}  // namespace

TEST_F(DemoDialog, TheDemoDialogShowsItsFrameButtonsLabelListEditLineAndTooltip) {
    reset_dialogx();
    demo_theme();
    I_ARROW = index("im_player_arrow");
    I_ELEMENT_BG = index("im_element_bg");
    ASSERT_GE(I_ARROW, 0);
    ASSERT_GE(I_ELEMENT_BG, 0);
    standing_state(NIGHT);
    SELECT_FONT(0);
    CHANGE_FONT(0.5, 0.5);
    ASSERT_GT(FONTH, 8);

    BEGIN_DIALOG("Fleet settings~", version, false, 0, 0);
    INSERT_TEXTLINE(10, "Label");
    INSERT_HEADLINE(11, "Korvath Reach");
    INSERT_CR(-1, -1, -1, -1, false);
    BEGIN_GROUP("Ships");
    INSERT_LIST(20, "Name / count", ITEMS, 6, 2, 4, 220, nullptr);
    INSERT_SLIDEBAR(21, false, 0);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_VAL(22, "Speed", SPEEDS, 5, 2, 70, true);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_SLIDEBAR(23, true, 200);
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_EDLINE(30, "Pilot", &PILOT, 240, 40, 1, true);
    INSERT_CR(-1, -1, -1, -1, false);
    BEGIN_SEPARATOR("Options");
    INSERT_CHECK(40, "", OPTIONS, 3, 0b011, 0b100, false, false);
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_BUTTON(1, "OK", true);
    INSERT_BUTTON(2, "Cancel", true);
    INSERT_BUTTON(3, "Apply", false);
    INSERT_CR(0, -1, -1, -1, false);
    END_DIALOG(0, 0);

    const int32_t ok = FIND_OBJ(1), label = FIND_OBJ(10), list = FIND_OBJ(20), edit = FIND_OBJ(30);
    ASSERT_TRUE(ok >= 0 && label >= 0 && list >= 0 && edit >= 0);
    DIALOGOBJARRAY[ok].FORMTOOLTIPS = ok_tooltip;
    // The mouse over OK: one frame gives it the focus, and the tooltip shows.
    const DIALOGOBJTYP& b = DIALOGOBJARRAY[ok];
    MOUSEX = b.X + b.W - 4;
    MOUSEY = b.Y + b.H / 2;
    DO_DIALOG();
    ASSERT_EQ(DIALOGFOCUS, ok);

    standing_state(NIGHT);
    DRAW_DIALOG();
    {
        CountedDraws counted;
        DIALOGXHOOKS.DRAW_CURSOR();
        EXPECT_EQ(CountedDraws::lists, 0) << "the arrow is a quad of a run, not a display list";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "every clip ended";
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
    const std::vector<uint8_t> s = read_screen();
    const std::string shot = std::string(KR_BINARY_DIR) + "/artifacts/dialogx_draw_gl_test.bmp";
    save_bmp(s, shot);
    std::printf("screenshot: %s\n", shot.c_str());

    // The dialog's edge: two pixels outside its rectangle, in the title row and half way down.
    const DIALOGOBJTYP& outer = DIALOGOBJARRAY[0];
    expect_color(s, outer.X - 2, outer.Y + outer.H / 2, C_MENU_EDGE, "left edge of the dialog");
    expect_color(s, outer.X + outer.W + 1, outer.Y + outer.H / 2, C_MENU_EDGE, "right edge of the dialog");
    // A button's face round its caption, just inside its grown rectangle.
    const DIALOGOBJTYP& cancel = DIALOGOBJARRAY[FIND_OBJ(2)];
    expect_color(s, cancel.X - 1, cancel.Y + cancel.H / 2, C_BUTTON_BG_NORMAL, "face of Cancel");
    expect_color(s, cancel.X + cancel.W, cancel.Y + 1, C_BUTTON_BG_NORMAL, "face of Cancel, right");
    const DIALOGOBJTYP& apply = DIALOGOBJARRAY[FIND_OBJ(3)];
    expect_color(s, apply.X - 1, apply.Y + apply.H / 2, C_BUTTON_BG_VOID, "face of the unselectable Apply");

    // The label's letters in the lettering colour, all inside the label.
    const DIALOGOBJTYP& l = DIALOGOBJARRAY[label];
    int inside = 0, outside = 0;
    const Pixel lettering = rgb(C_LETTERING);
    for (int y = std::max(l.Y - 10, 0); y < std::min(l.Y + l.H + 10, HEIGHT); y++)
        for (int x = std::max(l.X - 20, 0); x < std::min(l.X + l.W + 20, WIDTH); x++) {
            if (!near(at(s, x, y), lettering, 40)) continue;
            const bool in = x >= l.X && x < l.X + l.W && y >= l.Y && y < l.Y + l.H;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 20) << "the word Label shows";
    EXPECT_EQ(outside, 0);

    // The selected list row right of its text; the cursor of the edit line on its first letter.
    const DIALOGOBJTYP& li = DIALOGOBJARRAY[list];
    int32_t cx = 0, cy = 0;
    GET_CELLXY(list, li.V - li.FIRST, cx, cy);
    expect_color(s, cx + li.CELLW - 3, cy + li.CELLH / 2, C_CONTENT_SELECTED, "selected row");
    int32_t ex = 0, ey = 0;
    GET_CELLAREAXY(edit, ex, ey);
    ASSERT_EQ(DIALOGEDITOBJ, edit);
    expect_color(s, ex + 1, ey + FONTH / 2, C_CURSOR, "edit line cursor");

    // The tooltip's box below OK, from its left edge on.
    const int32_t tipy = b.Y + b.H + 8;
    expect_color(s, b.X + 4, tipy + 4, C_TOOLTIP_BG, "tooltip box");
    expect_color(s, b.X + 1, tipy + 6, C_TOOLTIP_EDGE, "tooltip edge");
    EXPECT_EQ(FONTH, ROUND_INT(FONTS[0].FONTABSH * 0.5)) << "the tooltip gave the font scale back";

    // The arrow over the tooltip, the picture it gave with a display list and a matrix of its
    // own: the tooltip and then the arrow drawn alone, outside any run.
    auto differing = [&s](const std::vector<uint8_t>& O) {
        int n = 0;
        for (size_t i = 0; i < s.size(); i++) n += std::abs(s[i] - O[i]) > 1;
        return n;
    };
    standing_state(NIGHT);
    DRAW_DIALOG();
    DRAW_TOOLTIPS_STD(ok);
    EXPECT_GT(differing(read_screen()), 20) << "the arrow shows";
    PUT_SPRITE(I_ARROW, MOUSEX, HEIGHT - MOUSEY, 0.3, 0.3, 45, C_WHITE, false);
    EXPECT_EQ(differing(read_screen()), 0);
    RECHANGE_FONT();
}
