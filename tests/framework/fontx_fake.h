// Fonts for the tests that read texts back from a drawx recorder: glyph c's quad takes s from c
// to c + 1 of texture TEX, so recorded_texts names the bytes drawn.
#pragma once
#include <cstdint>

#include "framework/fontx.h"

inline void fake_font(int32_t NR, uint32_t TEX) {
    FONTS[NR].FONTTEX = TEX;
    for (int32_t c = 0; c < FONTGLYPHN; c++) {
        const float s = static_cast<float>(c);
        FONTS[NR].GLYPH[c] = FONTGLYPHTYP{s, 0, s + 1, 1, 1, 1};
    }
}
