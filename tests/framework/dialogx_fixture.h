// Shared by the dialog toolkit's tests: the real layout code over a font whose every glyph is 8
// units wide and 20 high (so EXTRAW is 10), a 960 x 600 view, the interface clock driven by a
// fake tick source, scripted mouse and keys, and recorders in place of the GL calls.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "framework/dialogx.h"
#include "framework/drawx.h"
#include "framework/fontx.h"
#include "framework/myinput.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "support/krtest.h"

namespace dialogtest {

inline uint32_t fake_now = 0;
inline uint32_t fake_ticks() { return fake_now; }

// What the toolkit asked of GL: clip boxes, stipple patterns and switches, blend modes
// (true: additive), and the bounding box of the vertices of everything drawn.
struct gl_record {
    std::vector<CLIPBOX> clips;
    int32_t clipends = 0;
    std::vector<std::vector<uint8_t>> patterns;
    std::vector<bool> stipple;
    std::vector<bool> blends;
    double minx = 1e9, miny = 1e9, maxx = -1e9, maxy = -1e9;
    int32_t vertices = 0;
    void reset_box() {
        minx = miny = 1e9;
        maxx = maxy = -1e9;
        vertices = 0;
    }
};
inline gl_record REC;

inline void install_recorders() {
    REC = gl_record{};
    dialog_gl.CLIPSTART = [](int32_t X, int32_t Y, int32_t W, int32_t H) { REC.clips.push_back({X, Y, W, H}); };
    dialog_gl.CLIPEND = [] { REC.clipends++; };
    dialog_gl.STIPPLEPATTERN = [](const uint8_t* M) { REC.patterns.emplace_back(M, M + 128); };
    dialog_gl.STIPPLE = [](bool ON) { REC.stipple.push_back(ON); };
    dialog_gl.BLEND = [](bool ADDITIVE) { REC.blends.push_back(ADDITIVE); };
    draw_backend.BEGIN = [](DRAWMODE) {};
    draw_backend.END = [] {};
    draw_backend.VERTEX = [](double X, double Y) {
        REC.minx = std::min(REC.minx, X);
        REC.maxx = std::max(REC.maxx, X);
        REC.miny = std::min(REC.miny, Y);
        REC.maxy = std::max(REC.maxy, Y);
        REC.vertices++;
    };
    draw_backend.TEXCOORD = [](double, double) {};
    draw_backend.COLOR = [](const COLORTYP&) {};
    draw_backend.TEXTURING = [](bool) {};
    draw_backend.BINDTEXTURE = [](uint32_t) {};
    draw_backend.PUSHMATRIX = [] {};
    draw_backend.POPMATRIX = [] {};
    draw_backend.TRANSLATE = [](double, double, double) {};
    draw_backend.ROTATE = [](double, double, double, double) {};
    draw_backend.SCALE = [](double, double, double) {};
    draw_backend.CALLLIST = [](uint32_t) {};
    draw_backend.QUADS = [](const QUADVERTEX*, int32_t) {};
}

struct DialogTest : testing::Test {
    FatalTrap trap;

    static void reset_modules() {
        reset_dialogx();
        reset_drawx();
        reset_fontx();
        reset_myview();
        reset_myinput();
        reset_timer();
    }
    void SetUp() override {
        reset_modules();
        install_recorders();
        for (int16_t& w : FONTS[0].FONTDAT) w = 8;
        FONTS[0].FONTABSH = 20;
        FONTH = 20;
        VIEW.W = 960;
        VIEW.H = 600;
        TIMERHOOKS.tick_source = fake_ticks;
        fake_now = 1000;
        TIMER_UPDATE();  // the interface clock starts at 0
    }
    void TearDown() override { reset_modules(); }

    // Interface time now, in ms.
    static int32_t now() { return WATCH[0].COUNT; }
    // One frame MS after the last: the clock moves, then the dialog runs.
    static int32_t frame(int32_t MS = 10) {
        fake_now += static_cast<uint32_t>(MS);
        TIMER_UPDATE();
        return DO_DIALOG();
    }
    static void move(int32_t X, int32_t Y) {
        MOUSEX = X;
        MOUSEY = Y;
    }
    static void press() { UPDATE_MOUSEBUT(1); }
    static void release() { UPDATE_MOUSEBUT(-1); }
    // The middle of element I, and of the visible cell K of element I.
    static void aim(int32_t I) {
        const DIALOGOBJTYP& e = DIALOGOBJARRAY[I];
        move(e.X + e.W / 2, e.Y + e.H / 2);
    }
    static void aim_cell(int32_t I, int32_t K) {
        int32_t x = 0, y = 0;
        GET_CELLXY(I, K, x, y);
        move(x + DIALOGOBJARRAY[I].CELLW / 2, y + DIALOGOBJARRAY[I].CELLH / 2);
    }
};

// Position and size of an element, for golden layouts.
struct box {
    int32_t TYP, X, Y, W, H;
    bool operator==(const box&) const = default;
};
inline std::ostream& operator<<(std::ostream& OS, const box& B) {
    return OS << "{kind " << B.TYP << ", " << B.X << ", " << B.Y << ", " << B.W << " x " << B.H << "}";
}

// Every entry of the table but the line records, in table order.
inline std::vector<box> layout() {
    std::vector<box> v;
    for (int32_t i = 0; i < DIALOGOBJN; i++) {
        const DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
        if (e.TYP != DLGCR) v.push_back({e.TYP, e.X, e.Y, e.W, e.H});
    }
    return v;
}

}  // namespace dialogtest
