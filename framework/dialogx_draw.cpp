// Drawing a dialog: DRAW_DIALOG runs every shown element's draw hooks, and the standard hooks
// give each kind of element its look from the theme colours; the cursor drawer adds the
// dragged item or the focused element's tooltip and the mouse arrow.
//
// Elements keep view positions with y downwards; every drawing call turns y round with
// VIEW.H - y, and a text in the row at y stands at VIEW.H - (y + FONTH).
#include <algorithm>
#include <string>

#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/frametimes.h"
#include "framework/imagex.h"
#include "framework/kornum.h"
#include "framework/myinput.h"
#include "framework/mystringlist.h"
#include "framework/myview.h"
#include "framework/timer.h"

// The draw hooks turn the positions computed by the builder into quads, plates and texts.
// DRAW_DIALOG makes two passes over the shown entries, first backgrounds, titles, edges and
// contents, then the foreground marks. Cell-based hooks get their coordinates from GET_CELLXY and
// clip through dialog_gl, closing a clip before the next one opens. Tooltip text passes through
// the shared TOOLTIP variables: an element's hook fills them, TOOLTIP_BOX measures them and
// DRAW_TOOLTIPS_STD paints them.
int32_t I_ELEMENT_BG = -1;
int32_t I_ARROW = -1;

// Filled by an element's FORMTOOLTIPS hook during TOOLTIP_BOX; texts and count are cleared before
// the hook runs.
std::string TOOLTIPTEXT[TOOLTIPTEXTMAXN];
COLORTYP TOOLTIPCOLOR[TOOLTIPTEXTMAXN];
int32_t TOOLTIPTEXTN = 0;
// Side of the element on which the box stands: 0 above, 1 right, 3 left, any other value below.
int32_t TOOLTIPSIDE = 0;
// Position along that side: negative at the start, 0 centred, positive at the end.
int32_t TOOLTIPALIGN = 0;
int32_t TOOLTIPMARGIN = 0;

// Puts the sprite numbers, the tooltip data and the line and row lists back to an empty state, so
// that nothing of an earlier run is carried on.
void reset_dialogx_looks() {
    I_ELEMENT_BG = I_ARROW = -1;
    for (std::string& s : TOOLTIPTEXT) s.clear();
    for (COLORTYP& c : TOOLTIPCOLOR) c = C_WHITE;
    TOOLTIPTEXTN = TOOLTIPSIDE = TOOLTIPALIGN = TOOLTIPMARGIN = 0;
    LINELIST.clear();
    ROWLIST.clear();
    reset_formstr_warnings();
}

namespace {

// In a view 600 high a point 100 below the top becomes 500 above the bottom.
int32_t vy(int32_t Y) { return VIEW.H - Y; }

COLORTYP mix(const COLORTYP& A, const COLORTYP& B, double F) {
    COLORTYP c;
    MIX_COLORS(A, B, F, c);
    return c;
}

// The fade of the element's highlight.
COLORTYP faded(const DIALOGOBJTYP& E, const COLORTYP& NORMAL, const COLORTYP& FOCUS) {
    return mix(NORMAL, FOCUS, E.FOCUSFADEVAL);
}

// ROWY is the top of the text row in view coordinates; an empty string draws nothing.
void outlined(int32_t X, int32_t ROWY, const std::string& S, const COLORTYP& C, double EDGE = 1.0) {
    if (S.empty()) return;
    PUT_TEXT_OUTLINE(X, vy(ROWY + FONTH), EDGE, C, C_OUTLINE_EDGE, S);
}

// The rectangle with its corners enlarged by 2 on every side, in colour C.
void grown(const DIALOGOBJTYP& E, const COLORTYP& C) {
    QUAD(E.X - 2, vy(E.Y - 2), E.X + E.W + 2, vy(E.Y + E.H + 2), C);
}

void content_bg(int32_t I) { PAINT_CELLAREA(I, DIALOGOBJARRAY[I].SELECTABLE ? C_CONTENT_BG : C_CONTENT_BG_INACTIVE); }

// Clips to the rectangle from (X1, Y1) to (X2, Y2), y downwards.
void clip_rect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    // CLIPSTART wants the lower left corner, hence Y2. An inverted rectangle becomes an empty one
    // instead of getting a negative size.
    dialog_gl.CLIPSTART(X1, vy(Y2), std::max(X2 - X1, 0), std::max(Y2 - Y1, 0));
}

void clip_cellarea(int32_t I) {
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[I];
    int32_t ax = 0, ay = 0;
    GET_CELLAREAXY(I, ax, ay);
    clip_rect(ax, ay, e.X + e.W, e.Y + e.H);
}

// The text of list entry J, with its second column.
std::string entry_text(const DIALOGOBJTYP& E, int32_t J) {
    // J must be an item of the list, and a second column needs as many strings as the first.
    if (E.P == nullptr) return "";
    std::string s = E.P[J];
    if (E.DOUBLEP != nullptr) s += " " + E.DOUBLEP[J];
    return short_text(s);
}

// Every item with the top left corner of its cell.
template <class F>
void each_item(int32_t I, F DRAW) {
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[I];
    for (int32_t j = 0; j < e.N; j++) {
        int32_t cx = 0, cy = 0;
        // GET_CELLXY counts cells from the first visible item, so FIRST is taken off the item
        // number.
        GET_CELLXY(I, j - e.FIRST, cx, cy);
        DRAW(j, cx, cy);
    }
}

// The visible items and the one partly shown at each end while the content slides.
template <class F>
void each_visible(const DIALOGOBJTYP& E, F DRAW) {
    // With FIRST 3 and VIEWN 4 the items 2 to 7 are visited, in cells -1 to 4. The outer two can
    // stick out of the element, so the caller has to clip. The 64-bit counter keeps the sums from
    // overflowing.
    for (int64_t j = static_cast<int64_t>(E.FIRST) - 1; j <= static_cast<int64_t>(E.FIRST) + E.VIEWN; j++) {
        if (j < 0 || j >= E.N) continue;
        DRAW(static_cast<int32_t>(j), static_cast<int32_t>(j - E.FIRST));
    }
}

// The box of a dragged item at the mouse, half see-through; DRAW paints into it.
template <class F>
void dragged_box(const DIALOGOBJTYP& E, F DRAW) {
    clip_rect(MOUSEX, MOUSEY, MOUSEX + E.CELLW, MOUSEY + E.CELLH);
    // A copy, so that the theme colour keeps its own alpha.
    COLORTYP bg = C_MENU_BG;
    bg.A = 0.5f;
    QUAD(MOUSEX, vy(MOUSEY), MOUSEX + E.CELLW, vy(MOUSEY + E.CELLH), bg);
    DRAW();
    dialog_gl.CLIPEND();
}

}  // namespace

// ---- the dialog and the cursor ----

void DRAW_DIALOG() {
    FRAME_PASS_BEGIN(FP_DIALOGS);
    // The cells' images in runs.
    SPRITE_RUN_BEGIN();
    // dialog_valid, not just "i < DIALOGOBJN": next_shown (another file) never returns less than
    // 0, but the optimiser does not know it, follows dialog_call's own test into an impossible
    // i < 0 path and warns of entry -1, a false -Warray-bounds.  The extra test always holds.
    for (int32_t i = next_shown(0); dialog_valid(i); i = next_shown(i + 1)) {
        // A frame comes before its children in the table, so its background is painted first and
        // lies beneath them.
        const DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
        dialog_call(e.DRAWBG, i);
        dialog_call(e.DRAWCNTBG, i);
        dialog_call(e.DRAWCNTTITLE, i);
        dialog_call(e.DRAWCNTEDGE, i);
        dialog_call(e.DRAWCNTCONTENT, i);
    }
    // A second pass, so that a mark is not covered by the content of a later element.
    for (int32_t i = next_shown(0); dialog_valid(i); i = next_shown(i + 1)) dialog_call(DIALOGOBJARRAY[i].DRAWFG, i);
    SPRITE_RUN_END();
    FRAME_PASS_END();
}

void DRAW_CURSOR_STD() {
    // The arrow a quad of the run open here (a frame's own), or of one of its own: no display
    // list and matrix of its own.
    SPRITE_RUN_BEGIN();
    // A dragged item takes the place of the tooltip.
    if (DIALOGDRAGOBJ != -1) {
        if (dialog_valid(DIALOGDRAGOBJ)) dialog_call(DIALOGOBJARRAY[DIALOGDRAGOBJ].DRAWDRAGGED, DIALOGDRAGOBJ);
    } else if (dialog_valid(DIALOGFOCUS) && DIALOGOBJARRAY[DIALOGFOCUS].FORMTOOLTIPS != nullptr &&
               DIALOGXHOOKS.DRAW_TOOLTIPS != nullptr) {
        DIALOGXHOOKS.DRAW_TOOLTIPS(DIALOGFOCUS);
    }
    // Drawn last, the arrow lies over the dragged item or the tooltip.
    PUT_SPRITE(I_ARROW, MOUSEX, vy(MOUSEY), 0.3, 0.3, 45, C_WHITE, false);
    SPRITE_RUN_END();
}

// Runs the element's tooltip hook, measures the result in the small font and returns the box in
// view coordinates. A box without width means that there is nothing to show. The texts and colours
// stay in the shared variables for the caller to paint.
TOOLTIPBOXTYP TOOLTIP_BOX(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return {};
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    // Without clearing, a hook that writes fewer lines or none would show those of the element
    // before.
    for (std::string& s : TOOLTIPTEXT) s.clear();
    TOOLTIPTEXTN = 0;
    dialog_call(e.FORMTOOLTIPS, DIALOGOBJ);
    // Keeps a count from the hook within the arrays. Leaving on 0 happens before the font is
    // changed, so CHANGE_FONT and RECHANGE_FONT stay paired.
    const int32_t n = std::clamp(TOOLTIPTEXTN, 0, TOOLTIPTEXTMAXN);
    if (n == 0) return {};

    CHANGE_FONT(0.4, 0.4);
    int32_t widest = 0;
    // With false as its last argument PRINT_FORMSTR is used for the width it returns.
    for (int32_t k = 0; k < n; k++) widest = std::max(widest, PRINT_FORMSTR(0, 0, 0, TOOLTIPTEXT[k], C_WHITE, false));
    const int32_t bw = widest + 2 * EXTRAW;
    const int32_t bh = n * FONTH + 2 * EXTRAW;

    const int32_t x1 = e.X, y1 = e.Y, x2 = e.X + e.W, y2 = e.Y + e.H, m = TOOLTIPMARGIN;
    // For an element from 100 to 200 and a box 60 wide the result is 100, 120 or 140.
    auto along = [](int32_t ALIGN, int32_t LO, int32_t HI, int32_t SIZE) {
        if (ALIGN < 0) return LO;
        if (ALIGN == 0) return LO + ROUND_INT((HI - LO - SIZE) * 0.5);
        return HI - SIZE;
    };
    int32_t x = 0, y = 0;
    if (TOOLTIPSIDE == 1 || TOOLTIPSIDE == 3) {
        x = TOOLTIPSIDE == 1 ? x2 + m : x1 - bw - m;
        y = along(TOOLTIPALIGN, y1, y2, bh);
    } else {
        // Any other side is taken as below.
        y = TOOLTIPSIDE == 0 ? y1 - bh - m : y2 + m;
        x = along(TOOLTIPALIGN, x1, x2, bw);
    }
    // Must stay behind the last use of FONTH for the box, and before the return, so the caller
    // gets its own font back.
    RECHANGE_FONT();
    return {x, y, bw, bh};
}

void DRAW_TOOLTIPS_STD(int32_t DIALOGOBJ) {
    const TOOLTIPBOXTYP box = TOOLTIP_BOX(DIALOGOBJ);
    if (box.W <= 0) return;
    // The count is limited again, because TOOLTIP_BOX leaves the hook's value in TOOLTIPTEXTN as
    // it was.
    const int32_t n = std::clamp(TOOLTIPTEXTN, 0, TOOLTIPTEXTMAXN);
    const int32_t x = box.X, y = box.Y, bw = box.W, bh = box.H;
    // The same scale as in TOOLTIP_BOX; with another one the rows would not fit the measured
    // height.
    CHANGE_FONT(0.4, 0.4);
    const int32_t halo = FONTH / 2;
    // The rim has the background's colour with alpha 0, so the halo of half a row around the box
    // runs out without a change of hue.
    COLORTYP rim = C_TOOLTIP_BG;
    rim.A = 0;
    PLATE(x - halo, vy(y - halo), x + bw + halo, vy(y + bh + halo), halo, true, C_TOOLTIP_BG, rim);
    for (int32_t k = 0; k < n; k++)
        PRINT_FORMSTR(x + EXTRAW, y + EXTRAW + k * FONTH, bw - 2 * EXTRAW, TOOLTIPTEXT[k], TOOLTIPCOLOR[k], true);
    PLATE(x, vy(y), x + bw, vy(y + bh), 2, false, C_TOOLTIP_EDGE, C_TOOLTIP_EDGE);
    RECHANGE_FONT();
}

// ---- backgrounds and titles ----

void DRAW_ELEMENT_CNT_BG_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    grown(e, faded(e, C_ELEMENT_BG_NORMAL, C_ELEMENT_BG_FOCUS));
}

void DRAW_ELEMENT_CNT_TITLE_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    // ADJUST_SPACE sets TITLEW to 0 for an element without a name.
    if (e.TITLEW <= 0) return;
    // TITLEW normally includes EXTRAW beyond the text, so centring leaves half of it on either
    // side; a wider given TITLEW centres the name too.
    outlined(e.X + half_floor(e.TITLEW - TEXT_LENGTH(e.NAME)), e.Y, e.NAME, C_LETTERING);
}

void DRAW_BUTTON_BG_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    // A button that loses SELECTABLE while it has the focus keeps the lit background; its caption,
    // drawn below, goes by SELECTABLE alone.
    const bool lit = e.SELECTABLE || DIALOGFOCUS == DIALOGOBJ;
    grown(e, lit ? faded(e, C_BUTTON_BG_NORMAL, C_BUTTON_BG_FOCUS) : C_BUTTON_BG_VOID);
}

void DRAW_BUTTON_TITLE_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    const COLORTYP c = e.SELECTABLE ? faded(e, C_BUTTON_TXT_NORMAL, C_BUTTON_TXT_FOCUS) : C_BUTTON_TXT_VOID;
    outlined(e.X + half_floor(e.TITLEW - TEXT_LENGTH(e.NAME)), e.Y, e.NAME, c);
}

void DRAW_HEADLINE_TITLE_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    outlined(e.X + half_floor(e.TITLEW - TEXT_LENGTH(e.NAME)), e.Y, e.NAME, C_HEADLINE);
}

void DRAW_FRAME_BG_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    QUAD(e.X, vy(e.Y), e.X + e.W, vy(e.Y + e.H), C_MENU_BG);
}

void DRAW_FRAME_TITLE_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    std::string text = e.NAME;
    int32_t margin = half_floor(e.TITLEW - TEXT_LENGTH(text));
    int32_t top = 0;
    if (e.BIGTITLE) {
        // Half the edge width, both from the side and from the top.
        margin = top = half_floor(e.EDGEWIDTH);
        // Asked again at each drawing, so this part of the title can change while the dialog is
        // open.
        if (e.PTITLEFUNC != nullptr) text += e.PTITLEFUNC();
        // "left~right": the part after the first "~" stands at the right edge.
        const size_t split = text.find('~');
        if (split != std::string::npos) {
            // "Stock~12" puts "Stock" at the left and "12" at the right edge. Frames without a big
            // title print the "~" as it is.
            const std::string right = text.substr(split + 1);
            text.resize(split);
            outlined(e.X + e.W - TEXT_LENGTH(right) - margin, e.Y + top, right, e.EDGECOL, 1.5);
        }
    } else {
        // The edge leaves a gap of TITLEW from EXTRAW onwards. With EXTRAW 10, TITLEW 70 and a
        // text of 60 the text runs from 15 to 75 inside the gap from 10 to 80.
        margin += EXTRAW;
    }
    outlined(e.X + margin, e.Y + top, text, e.EDGECOL);
}

void DRAW_FRAME_EDGE_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    // A big title lies inside the frame, so there the edge is closed and encloses the title row.
    if (!e.BIGTITLE && e.TITLEW > 0) {
        // From the middle of the title row down, the title in a gap of the upper edge.
        OUTERFRAME(e.X, vy(e.Y + EXTRAW), e.X + e.W, vy(e.Y + e.H), 2, EXTRAW, e.TITLEW, e.EDGECOL);
    } else {
        OUTERFRAME(e.X, vy(e.Y), e.X + e.W, vy(e.Y + e.H), 2, 0, 0, e.EDGECOL);
    }
}

void DRAW_SEPARATOR_TITLE_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    // Both halves use this one x, so they meet without a seam even when the width is odd.
    const int32_t mid = e.X + half_floor(e.W);
    const int32_t top = vy(e.Y - 2), bottom = vy(e.Y + FONTH + 2);
    // The two halves carry mirrored colours and meet in the middle of the separator.
    GRADIENT_SPRITE(I_ELEMENT_BG, e.X - 2, top, mid, bottom, C_TRANS, C_BLACK, C_TRANS, C_BLACK);
    GRADIENT_SPRITE(I_ELEMENT_BG, mid, top, e.X + e.W + 2, bottom, C_BLACK, C_TRANS, C_BLACK, C_TRANS);
    // The rule stands half an edge width above the title row, outside the frame's own rectangle.
    const int32_t line = e.Y - half_floor(e.EDGEWIDTH);
    PBOX(e.X, vy(line - 1), e.X + e.W, vy(line + 1), e.EDGECOL);
    outlined(e.X + half_floor(e.W - TEXT_LENGTH(e.NAME)), e.Y, e.NAME, e.EDGECOL);
}

// ---- contents ----

void DRAW_SLIDEBAR_CONTENT_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    // ADJUST_SLIDER clears SELECTABLE when there is nothing to scroll, so the knob then disappears
    // while the bar's background stays.
    if (!e.SELECTABLE) return;
    const COLORTYP c = faded(e, C_SLIDER_NORMAL, C_SLIDER_FOCUS);
    // The knob runs down just for a vertical scroll bar. For 20 items, 5 of them visible, on a
    // track of 100 it is 25 long, and at first item 10 it starts at 50.
    if (e.HV && !e.VALSLIDER)
        QUAD(e.X, vy(e.Y + e.SLIDERPOS), e.X + e.W, vy(e.Y + e.SLIDERPOS + e.SLIDERSIZE), c);
    else
        QUAD(e.X + e.SLIDERPOS, vy(e.Y), e.X + e.SLIDERPOS + e.SLIDERSIZE, vy(e.Y + e.H), c);
}

void DRAW_LIST_CONTENT_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    content_bg(DIALOGOBJ);
    // each_visible also delivers the cells before and behind the window, which would otherwise be
    // painted over the title and the neighbours.
    clip_cellarea(DIALOGOBJ);
    each_visible(e, [&](int32_t J, int32_t K) {
        if (e.VSHOW && J == e.V) {
            // While the list waits for a key, its selection blinks with a period of 400 ms.
            const bool blink = DIALOGCATCHOBJ == DIALOGOBJ && ((WATCH[0].COUNT / 50) & 4) != 0;
            // COUNT / 50 has the tested bit set for the values 4 to 7, so the cell is in the blink
            // colour for counts 200 to 399 and normal for 0 to 199.
            PAINT_CELL(DIALOGOBJ, K, blink ? C_BUTTON_BG_BLINK : C_CONTENT_SELECTED);
        }
        if (e.P == nullptr) return;
        int32_t cx = 0, cy = 0;
        GET_CELLXY(DIALOGOBJ, K, cx, cy);
        // PRINT_FORMSTR is given y downwards, without vy, unlike PUT_TEXT and QUAD.
        PRINT_FORMSTR(cx, cy, e.CELLW, entry_text(e, J), C_CONTENT_TXT, true);
    });
    dialog_gl.CLIPEND();
}

void DRAW_LIST_DRAGGED_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    const int32_t item = DIALOGDRAGCELL;
    // DIALOGDRAGCELL is an item number, not a cell of the window; one that is no longer in the
    // list draws nothing.
    if (item < 0 || item >= e.N) return;
    dragged_box(e, [&] { PRINT_FORMSTR(MOUSEX, MOUSEY, e.CELLW, entry_text(e, item), C_CONTENT_TXT, true); });
}

void DRAW_IMGLIST_DRAGGED_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    const int32_t item = DIALOGDRAGCELL;
    // The indirect list has LISTTYPN places, so the item is checked against that as well as
    // against N.
    if (item < 0 || item >= e.N || item >= LISTTYPN || e.INDIRECTLIST == nullptr) return;
    dragged_box(e, [&] {
        if (e.PCELLPROC != nullptr)
            e.PCELLPROC((*e.INDIRECTLIST)[static_cast<size_t>(item)], MOUSEX, MOUSEY, e.CELLW, e.CELLH);
    });
}

void DRAW_IMGLIST_CONTENT_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    content_bg(DIALOGOBJ);
    int32_t ax = 0, ay = 0;
    GET_CELLAREAXY(DIALOGOBJ, ax, ay);
    each_visible(e, [&](int32_t J, int32_t K) {
        const bool selected = e.VSHOW && J == e.V;
        // The filled mark goes under the image and the frame mark over it. MARK_CELL opens and
        // closes a clip of its own, so both calls stand outside the image's clip.
        if (selected) MARK_CELL(DIALOGOBJ, K, 0, -1, true, C_CELL_MARK_SELECTED_BG);
        int32_t cx = 0, cy = 0;
        GET_CELLXY(DIALOGOBJ, K, cx, cy);
        // The clip is the part of the cell inside the cell area, while the procedure still gets
        // the full cell. A cell at 40, 32 high, in an area starting at 50 shows its lower 22
        // pixels, unshifted.
        const int32_t x1 = std::max(cx, ax), y1 = std::max(cy, ay);
        const int32_t x2 = std::min(cx + e.CELLW, e.X + e.W), y2 = std::min(cy + e.CELLH, e.Y + e.H);
        // A cell that lies wholly outside the cell area shows nothing.
        if (e.PCELLPROC != nullptr && e.INDIRECTLIST != nullptr && J < LISTTYPN && x2 > x1 && y2 > y1) {
            clip_rect(x1, y1, x2, y2);
            e.PCELLPROC((*e.INDIRECTLIST)[static_cast<size_t>(J)], cx, cy, e.CELLW, e.CELLH);
            dialog_gl.CLIPEND();
        }
        if (selected) MARK_CELL(DIALOGOBJ, K, 2, -1, false, C_CELL_MARK_SELECTED_FRAME);
    });
}

void DRAW_IMG_CONTENT_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    content_bg(DIALOGOBJ);
    int32_t ax = 0, ay = 0;
    GET_CELLAREAXY(DIALOGOBJ, ax, ay);
    if (e.DRAWPERPROC) {
        if (e.PCELLPROC == nullptr) return;
        clip_rect(ax, ay, ax + e.CELLW, ay + e.CELLH);
        e.PCELLPROC(e.V, ax, ay, e.CELLW, e.CELLH);
        // The clip opened for the procedure must be closed here, or it would cut off what is drawn
        // afterwards.
        dialog_gl.CLIPEND();
    } else if (e.V > -1) {
        // Fitted into the cell, never enlarged.
        double scale = 1;
        if (e.V < SPRITEN) {
            const int32_t size = std::max(SPRITELIST[e.V].B, SPRITELIST[e.V].H);
            // A sprite whose longer side is 128 is drawn at 0.5 in a cell 64 wide; one of 32 keeps
            // the scale 1. The size test avoids a division by 0.
            if (size > 0) scale = std::min(1.0, static_cast<double>(e.CELLW) / size);
        }
        PUT_SPRITE(e.V, ax + e.CELLW / 2.0, VIEW.H - (ay + e.CELLH / 2.0), scale, scale, 0, C_WHITE, false);
    }
}

void DRAW_NUMBER_CONTENT_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    content_bg(DIALOGOBJ);
    int32_t cx = 0, cy = 0;
    GET_CELLXY(DIALOGOBJ, 0, cx, cy);
    // Added in 64 bits, as value and offset together can exceed 32 bits.
    const int64_t shown = static_cast<int64_t>(e.V) + e.NUMOFS;
    if (e.PTEXTFUNC == nullptr) {
        std::string s = std::to_string(shown);
        const size_t digits = static_cast<size_t>(std::clamp(e.DIGITN, 0, static_cast<int32_t>(SHORTSTRINGLEN)));
        // With 4 digits 42 becomes "  42"; a longer number is not cut. The clamp above keeps a
        // negative DIGITN from turning into a huge size.
        if (s.size() < digits) s.insert(0, digits - s.size(), ' ');
        PUT_TEXT(cx + half_floor(e.CELLW - TEXT_LENGTH(s)), vy(cy + FONTH), C_CONTENT_TXT, s);
    } else {
        // The text function takes a 32-bit value, so the sum is limited to that range first.
        PRINT_FORMSTR(cx, cy, e.CELLW, e.PTEXTFUNC(clamp_to_int32(static_cast<double>(shown))), C_CONTENT_TXT, true);
    }
}

void DRAW_VAL_CONTENT_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    content_bg(DIALOGOBJ);
    if (e.P == nullptr) return;
    each_item(DIALOGOBJ, [&](int32_t J, int32_t CX, int32_t CY) {
        // A value of -1 lights all the entries.
        const bool lit = J == e.V || e.V == -1;
        PRINT_FORMSTR(CX, CY, e.CELLW, e.P[J], lit ? C_CONTENT_TXT : C_CONTENT_TXT_INACTIVE, true);
    });
}

void DRAW_RADIO_CONTENT_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    // Just the tab switches lie on a content background; radio buttons stand on the element's own.
    if (e.RADIOSWITCH) content_bg(DIALOGOBJ);
    if (e.P == nullptr) return;
    each_item(DIALOGOBJ, [&](int32_t J, int32_t CX, int32_t CY) {
        const bool chosen = J == e.V;
        const std::string& s = e.P[J];
        if (e.RADIOSWITCH) {
            // The plate fills the whole cell, and the chosen switch has the selection colour
            // inside and the content colour at its rim.
            PLATE(CX, vy(CY), CX + e.CELLW, vy(CY + e.CELLH), FONTH / 2, true,
                  chosen ? C_CONTENT_SELECTED : C_CONTENT_BG, chosen ? C_CONTENT_BG : C_BLACK);
            const COLORTYP& c = chosen                       ? C_CONTENT_TXT
                                : item_blocked(DIALOGOBJ, J) ? C_CONTENT_TXT_BLOCKED
                                                             : C_CONTENT_TXT_INACTIVE;
            // The caption is centred in its switch. Being chosen takes precedence over being
            // blocked in the choice of its colour.
            PUT_TEXT(CX + half_floor(e.CELLW - TEXT_LENGTH(s)), vy(CY + FONTH), c, s);
        } else {
            // The mark is a square one pixel smaller than a text row on each side; the caption
            // starts EXTRAW behind that row, as INSERT_RADIO allowed for in CELLW.
            PLATE(CX + EXTRAW + 1, vy(CY + 1), CX + EXTRAW + FONTH - 1, vy(CY + FONTH - 1), 5, true,
                  chosen ? C_CONTENT_TXT : C_CONTENT_TXT_INACTIVE, C_BLACK);
            outlined(CX + EXTRAW + FONTH + EXTRAW, CY, s, C_LETTERING);
        }
    });
}

void DRAW_CHECK_CONTENT_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    each_item(DIALOGOBJ, [&](int32_t J, int32_t CX, int32_t CY) {
        const bool blocked = item_blocked(DIALOGOBJ, J);
        const int32_t bx = CX + EXTRAW;
        PLATE(bx, vy(CY), bx + FONTH, vy(CY + FONTH), 4, true, blocked ? C_BLACK : C_CHECK_BG, C_BLACK);
        // A V of 5 ticks boxes 0 and 2. The cast makes bit 31 usable, and J < 32 keeps the shift
        // defined.
        const bool ticked = J < 32 && ((static_cast<uint32_t>(e.V) >> J) & 1u) != 0;
        if (ticked)
            PUT_TEXT(bx + half_floor(FONTH - TEXT_LENGTH("X")), vy(CY + FONTH),
                     blocked ? C_CONTENT_TXT_BLOCKED : C_CONTENT_TXT, "X");
        // The boxes are drawn even without a list of captions.
        if (e.P != nullptr) outlined(bx + FONTH + EXTRAW, CY, e.P[J], C_LETTERING);
    });
}

void DRAW_EDLINE_CONTENT_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    content_bg(DIALOGOBJ);
    // Draws the text of the line; it comes after the background, which would cover it.
    FORMAT_EDLINE(DIALOGOBJ);
}

void DRAW_EDITOR_CONTENT_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    content_bg(DIALOGOBJ);
    int32_t none = 0;
    // Mode 1 is the drawing call, in contrast to the 0 passed by the constructors. The last two
    // arguments are not needed here, so a null pointer and a dummy variable are given.
    FORMAT_EDITOR(DIALOGOBJ, 1, nullptr, none);
}

// Text views and editors are built by the same insert_textbox, so one drawing routine serves both.
void DRAW_TEXT_CONTENT_STD(int32_t DIALOGOBJ) { DRAW_EDITOR_CONTENT_STD(DIALOGOBJ); }

// ---- foreground ----

void DRAW_ELEMENT_FG_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ) || DIALOGOBJ != DIALOGFOCUS) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    // The mark under the mouse belongs to elements with cells from which items can be dragged;
    // others get no foreground from this hook.
    if (!e.CELLED || !e.DRAGABLE) return;
    const int32_t item = GET_CELLINDEX(DIALOGOBJ, MOUSEX, MOUSEY);
    if (item == -1) return;
    // Additive blending lightens the cell instead of covering it, and it must be switched back
    // below, or later drawing would be additive too.
    dialog_gl.BLEND(true);
    // GET_CELLINDEX returns an item number, MARK_CELL wants the cell counted from the first
    // visible item.
    MARK_CELL(DIALOGOBJ, item - e.FIRST, 0, -1, true, e.DROPBLOCKED ? C_CELL_MARK_OVER_BLOCKED : C_CELL_MARK_OVER);
    // The flag holds for one drawn mark; whoever blocks the drop has to set it again for the next
    // one.
    e.DROPBLOCKED = false;
    dialog_gl.BLEND(false);
}
