// For the tests of the dialog toolkit's looks: the dialog fixture with a font drawn at half
// scale as the game draws it (glyphs 16 wide and 40 high in the font: 8 x 20 on screen, also
// for editors at their width factor 0.5), a recorder of the GL calls, and the texts it saw
// drawn: where, in which colour, which bytes.
#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dialogx_fixture.h"
#include "drawx_recorder.h"
#include "fontx_fake.h"

namespace dialogtest {

struct drawn_text {
    int32_t x = 0, y = 0;  // the text's lower left corner, view units with y up
    std::string text;
    COLORTYP color{};
};

inline bool same_color(const COLORTYP& A, const COLORTYP& B) {
    return A.R == B.R && A.G == B.G && A.B == B.B && A.A == B.A;
}

// Every copy of a text the recorder saw, with its pen position and colour.  An outlined text
// shows as its eight shifted copies in the edge colour, then the text itself.
inline std::vector<drawn_text> texts_drawn(const drawrec::Recorder& R) {
    std::vector<drawn_text> out;
    for (const drawrec::RecordedText& t : drawrec::recorded_texts(R))
        for (const drawrec::TextCopy& c : t.copies)
            out.push_back(
                {static_cast<int32_t>(std::lround(c.x)), static_cast<int32_t>(std::lround(c.y)), t.text, c.color});
    return out;
}

// The texts drawn in colour C.
inline std::vector<drawn_text> texts_in(const drawrec::Recorder& R, const COLORTYP& C) {
    std::vector<drawn_text> out;
    for (const drawn_text& t : texts_drawn(R))
        if (same_color(t.color, C)) out.push_back(t);
    return out;
}

inline std::vector<std::string> words_of(const std::vector<drawn_text>& T) {
    std::vector<std::string> out;
    for (const drawn_text& t : T) out.push_back(t.text);
    return out;
}

// Vertices drawn in colour C (filled shapes, marks, cursors), with their bounding box.
struct shape_box {
    int32_t vertices = 0;
    double minx = 1e9, miny = 1e9, maxx = -1e9, maxy = -1e9;
};
inline shape_box shapes_in(const drawrec::Recorder& R, const COLORTYP& C) {
    shape_box b;
    for (const drawrec::Primitive& p : R.primitives())
        for (const drawrec::Vertex& v : p.v)
            if (same_color(v.color, C)) {
                b.vertices++;
                b.minx = std::min(b.minx, v.x);
                b.maxx = std::max(b.maxx, v.x);
                b.miny = std::min(b.miny, v.y);
                b.maxy = std::max(b.maxy, v.y);
            }
    return b;
}

// Every theme colour of the toolkit different from the others and from the fixed colours, so
// that a colour names what was drawn.
inline void distinct_theme() {
    COLORTYP* theme[] = {&C_OUTLINE_EDGE,
                         &C_CURSOR,
                         &C_MENU_BG,
                         &C_MENU_EDGE,
                         &C_GROUP_EDGE,
                         &C_BUTTON_BG_NORMAL,
                         &C_BUTTON_BG_VOID,
                         &C_BUTTON_BG_FOCUS,
                         &C_BUTTON_BG_BLINK,
                         &C_BUTTON_TXT_NORMAL,
                         &C_BUTTON_TXT_VOID,
                         &C_BUTTON_TXT_FOCUS,
                         &C_ELEMENT_BG_NORMAL,
                         &C_ELEMENT_BG_FOCUS,
                         &C_HEADLINE,
                         &C_LETTERING,
                         &C_SLIDER_NORMAL,
                         &C_SLIDER_FOCUS,
                         &C_CONTENT_BG,
                         &C_CONTENT_BG_INACTIVE,
                         &C_CONTENT_SELECTED,
                         &C_CONTENT_TXT,
                         &C_CONTENT_TXT_INACTIVE,
                         &C_CONTENT_TXT_BLOCKED,
                         &C_CHECK_BG,
                         &C_CELL_MARK_SELECTED_FRAME,
                         &C_CELL_MARK_SELECTED_BG,
                         &C_CELL_MARK_OVER,
                         &C_CELL_MARK_OVER_BLOCKED,
                         &C_TOOLTIP_BG,
                         &C_TOOLTIP_EDGE,
                         &C_BAR_NEUTRAL,
                         &C_BAR_WRECK};
    int n = 1;
    for (COLORTYP* c : theme) {
        *c = COLORTYP{n / 64.0f, 0.5f, 1 - n / 64.0f, 1};
        n++;
    }
}

struct LooksTest : DialogTest {
    std::unique_ptr<drawrec::Recorder> rec;

    void SetUp() override {
        DialogTest::SetUp();
        for (int16_t& w : FONTS[0].FONTDAT) w = 16;
        FONTS[0].FONTABSH = 40;
        FONTS[0].FONTWFAK = FONTS[0].FONTHFAK = 0.5;
        fake_font(0, 1000);  // texts reach the recorder
        FONTH = 20;
        distinct_theme();
        // The dialog fixture's recorders for clipping, stipple and blending stay; the GL calls
        // of drawing go to this one.
        rec = std::make_unique<drawrec::Recorder>();
    }
    void TearDown() override {
        rec.reset();
        DialogTest::TearDown();
    }
};

}  // namespace dialogtest
