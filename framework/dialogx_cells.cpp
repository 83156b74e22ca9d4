// Cells of the celled elements (hit-testing, positions, painting and marks), the blocked-item
// mask, and the sliders bound to another element: scroll bars move its FIRST, value sliders
// set its V.
#include <GL/gl.h>

#include <algorithm>

#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/kornum.h"
#include "framework/myview.h"

namespace {

bool entry(int32_t I) { return I >= 0 && I < DIALOGOBJMAXN; }

// Smooth-scroll offset of the cells along the axis, in pixels.
int32_t scroll_pixels(const DIALOGOBJTYP& E) { return ROUND_INT(E.CELLSIZE * E.SCROLLOFS); }

// Cell-mark stipple patterns: each row one 4-bit group repeated across the 32 bits, the rows
// repeating with period 4.
constexpr uint8_t STIPPLEROWS[4][4] = {
    {0b0011, 0b1001, 0b1100, 0b0110},
    {0b1100, 0b0110, 0b0011, 0b1001},
    {0b1000, 0b0100, 0b0010, 0b0001},
    {0b1000, 0b0000, 0b0010, 0b0000},
};

struct stipple_masks {
    uint8_t MASK[4][128];
    stipple_masks() : MASK{} {
        for (int p = 0; p < 4; p++)
            for (int row = 0; row < 32; row++)
                for (int b = 0; b < 4; b++) MASK[p][row * 4 + b] = static_cast<uint8_t>(STIPPLEROWS[p][row % 4] * 0x11);
    }
};
const stipple_masks CELLSTIPPLE;

void gl_clip_start(int32_t X, int32_t Y, int32_t W, int32_t H) {
    FLUSH_SPRITES();
    CLIP_START(X, Y, W, H);
}
void gl_clip_end() {
    FLUSH_SPRITES();
    CLIP_END();
}
void gl_stipple_pattern(const uint8_t* MASK) {
    FLUSH_SPRITES();
    glPolygonStipple(MASK);
}
void gl_stipple(bool ON) {
    FLUSH_SPRITES();
    if (ON)
        glEnable(GL_POLYGON_STIPPLE);
    else
        glDisable(GL_POLYGON_STIPPLE);
}
void gl_blend(bool ADDITIVE) {
    FLUSH_SPRITES();
    glBlendFunc(GL_SRC_ALPHA, ADDITIVE ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

// Value slider: knob offset of value V of a bound element with N values.
int32_t valknob(const DIALOGOBJTYP& S, int32_t V, int32_t N) {
    // One value (or none): nothing to divide, the knob rests at the start.
    if (N <= 1) return 0;
    return ROUND_INT(static_cast<double>(V) / (N - 1) * (S.W - S.SLIDERSIZE));
}

// Scroll bar: track length, and the knob offset of first item V of N.
int32_t track(const DIALOGOBJTYP& S) { return S.HV ? S.H : S.W; }
int32_t scrollknob(const DIALOGOBJTYP& S, int32_t V, int32_t N) {
    if (N <= 0) return 0;
    return ROUND_INT(static_cast<double>(V) / N * track(S));
}

}  // namespace

DIALOGGL dialog_gl = {gl_clip_start, gl_clip_end, gl_stipple_pattern, gl_stipple, gl_blend};

void dialog_reset_gl() { dialog_gl = DIALOGGL{gl_clip_start, gl_clip_end, gl_stipple_pattern, gl_stipple, gl_blend}; }

// ---- geometry ----

int32_t GET_CELLINDEX(int32_t DIALOGOBJ, int32_t PX, int32_t PY) {
    if (!entry(DIALOGOBJ)) return -1;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    const int32_t along = e.HV ? PY - e.Y : PX - e.X;
    const int32_t across = e.HV ? PX - e.X : PY - e.Y;
    if (across < e.SECONDSIZE || along < e.TITLESIZE || e.CELLSIZE <= 0) return -1;
    // Floor, not truncation: while a list slides down into place the rows above the first
    // visible one are drawn there, and a click on one of them means that row.
    const int32_t d = along - e.TITLESIZE - scroll_pixels(e);
    const int32_t k = d >= 0 ? d / e.CELLSIZE : -((e.CELLSIZE - 1 - d) / e.CELLSIZE);
    const int32_t item = e.FIRST + k;
    if (item < 0 || item >= e.N) return -1;
    return item;
}

void GET_CELLXY(int32_t DIALOGOBJ, int32_t CELLINDEX, int32_t& CX, int32_t& CY) {
    if (!entry(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    const int32_t along = e.TITLESIZE + e.CELLSIZE * CELLINDEX + scroll_pixels(e);
    const int32_t across = e.SECONDSIZE;
    CX = e.X + (e.HV ? across : along);
    CY = e.Y + (e.HV ? along : across);
}

void GET_CELLAREAXY(int32_t DIALOGOBJ, int32_t& CX, int32_t& CY) {
    if (!entry(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    CX = e.X + (e.HV ? e.SECONDSIZE : e.TITLESIZE);
    CY = e.Y + (e.HV ? e.TITLESIZE : e.SECONDSIZE);
}

void PAINT_CELLAREA(int32_t DIALOGOBJ, const COLORTYP& C) {
    if (!entry(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    int32_t cx = 0, cy = 0;
    GET_CELLAREAXY(DIALOGOBJ, cx, cy);
    QUAD(cx, VIEW.H - cy, e.X + e.W, VIEW.H - (e.Y + e.H), C);
}

void PAINT_CELL(int32_t DIALOGOBJ, int32_t CELLINDEX, const COLORTYP& C) {
    if (!entry(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    int32_t cx = 0, cy = 0;
    GET_CELLXY(DIALOGOBJ, CELLINDEX, cx, cy);
    QUAD(cx, VIEW.H - cy, cx + e.CELLW, VIEW.H - (cy + e.CELLH), C);
}

void MARK_CELL(int32_t DIALOGOBJ, int32_t CELLINDEX, int32_t EDGE, int32_t STIPPLENR, bool CENTER, const COLORTYP& C) {
    if (!entry(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    int32_t ax = 0, ay = 0;
    GET_CELLAREAXY(DIALOGOBJ, ax, ay);
    dialog_gl.CLIPSTART(ax, VIEW.H - (e.Y + e.H), e.X + e.W - ax, e.Y + e.H - ay);
    if (STIPPLENR >= 0 && STIPPLENR <= 3) dialog_gl.STIPPLEPATTERN(CELLSTIPPLE.MASK[STIPPLENR]);
    if (STIPPLENR > -1) dialog_gl.STIPPLE(true);
    int32_t cx = 0, cy = 0;
    GET_CELLXY(DIALOGOBJ, CELLINDEX, cx, cy);
    if (CENTER) {
        QUAD(cx + 1, VIEW.H - (cy + 1), cx + e.CELLW - 1, VIEW.H - (cy + e.CELLH - 1), C);
    } else {
        const int32_t in = EDGE + 1;
        OUTERFRAME(cx + in, VIEW.H - (cy + in), cx + e.CELLW - in, VIEW.H - (cy + e.CELLH - in), EDGE, 0, 0, C);
    }
    if (STIPPLENR > -1) dialog_gl.STIPPLE(false);
    dialog_gl.CLIPEND();
}

// ---- blocked items ----

void SET_BLOCKBITS(int32_t ID, uint64_t BB) {
    const int32_t i = FIND_OBJ(ID);
    if (i == -1) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
    e.BLOCKBITS = BB;
    // No selection (-1) stays none; a blocked one moves on to the next free item.
    while (e.V >= 0 && e.V < 64 && item_blocked(i, e.V)) e.V++;
    if (e.V >= e.N) e.V = -1;
}

// ---- sliders ----

void ADJUST_SLIDER(int32_t SLIDEROBJ) {
    if (!entry(SLIDEROBJ)) return;
    DIALOGOBJTYP& s = DIALOGOBJARRAY[SLIDEROBJ];
    if (!entry(s.PBOUND)) {
        s.SELECTABLE = false;
        return;
    }
    const DIALOGOBJTYP& b = DIALOGOBJARRAY[s.PBOUND];
    if (!s.VALSLIDER) {
        if (b.N > b.VIEWN && b.N > 0) {
            s.SELECTABLE = true;
            s.V = b.FIRST;
            s.SLIDERPOS = scrollknob(s, s.V, b.N);
            s.SLIDERSIZE = ROUND_INT(static_cast<double>(b.VIEWN) / b.N * track(s));
        } else {
            // Nothing to scroll: no knob, no focus.
            s.SELECTABLE = false;
        }
    } else {
        if (b.N > 0) {
            s.SELECTABLE = true;
            s.V = b.V;
            s.SLIDERSIZE = FONTH;
            s.SLIDERPOS = valknob(s, s.V, b.N);
        } else {
            s.SELECTABLE = false;
        }
    }
}

void MOVE_SLIDER(int32_t SLIDEROBJ, int32_t PX, int32_t PY) {
    if (!entry(SLIDEROBJ)) return;
    DIALOGOBJTYP& s = DIALOGOBJARRAY[SLIDEROBJ];
    if (!entry(s.PBOUND)) return;
    DIALOGOBJTYP& b = DIALOGOBJARRAY[s.PBOUND];
    if (!s.VALSLIDER) {
        const int32_t t = track(s);
        const int32_t p = s.HV ? PY - s.Y : PX - s.X;
        // The knob's centre follows the mouse.
        int32_t v = t > 0 ? ROUND_INT((p - s.SLIDERSIZE * 0.5) * b.N / t) : 0;
        v = std::max(std::min(v, b.FIRSTMAX), 0);
        s.V = v;
        if (b.FIRST > v) b.SCROLLOFS = -1;
        if (b.FIRST < v) b.SCROLLOFS = 1;
        b.FIRST = v;
        s.SLIDERPOS = scrollknob(s, v, b.N);
    } else {
        const int32_t span = s.W - s.SLIDERSIZE;
        int32_t v = span > 0 ? ROUND_INT((PX - s.X - s.SLIDERSIZE * 0.5) * b.N / span) : 0;
        v = std::max(std::min(v, b.N - 1), 0);
        s.V = v;
        b.V = v;
        s.SLIDERPOS = valknob(s, v, b.N);
    }
}

void CHANGE_VALSLIDER(int32_t SLIDEROBJ, int32_t RATE) {
    if (!entry(SLIDEROBJ)) return;
    DIALOGOBJTYP& s = DIALOGOBJARRAY[SLIDEROBJ];
    if (!entry(s.PBOUND)) return;
    DIALOGOBJTYP& b = DIALOGOBJARRAY[s.PBOUND];
    const int64_t moved = static_cast<int64_t>(s.V) + RATE;
    s.V = static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(moved, b.N - 1), 0));
    b.V = s.V;
    s.SLIDERPOS = valknob(s, s.V, b.N);
}
