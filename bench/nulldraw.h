// What the benchmarks of text overlays share: a drawing backend that does nothing, and a font of
// fixed glyph widths in a 960 x 600 view, so that a figure is the cost of building the lines and
// of the drawing calls, not of the driver.
#pragma once
#include <cstdint>

#include "framework/drawx.h"
#include "framework/fontx.h"
#include "framework/myview.h"

namespace nulldraw {

inline void nothing_mode(DRAWMODE) {}
inline void nothing() {}
inline void nothing_xy(double, double) {}
inline void nothing_colour(const COLORTYP&) {}
inline void nothing_flag(bool) {}
inline void nothing_id(uint32_t) {}
inline void nothing_xyz(double, double, double) {}
inline void nothing_rotate(double, double, double, double) {}
inline void nothing_quads(const QUADVERTEX*, int32_t) {}

// The backend that does nothing, font 0 with glyphs 10 wide, text FONTHEIGHT high.
inline void install(int32_t FONTHEIGHT) {
    draw_backend = {nothing_mode,   nothing,     nothing_xy, nothing_xy, nothing_colour,
                    nothing_flag,   nothing_id,  nothing,    nothing,    nothing_xyz,
                    nothing_rotate, nothing_xyz, nothing_id, nothing,    nothing_quads};
    for (int16_t& w : FONTS[0].FONTDAT) w = 10;
    FONTS[0].FONTABSH = 40;
    FONTH = FONTHEIGHT;
    VIEW.W = 960;
    VIEW.H = 600;
}

}  // namespace nulldraw
