// Bitmap fonts: 256 consecutive sprites of the pack are the glyphs of a font (glyph c is sprite
// base + c, one glyph per byte of Latin-1 text) and a width file gives each glyph's advance.
// A font's glyphs are copied into one texture of their own, so a text is one batch of quads
// from one texture (an outlined text too: its eight shifted copies, then the text).  Font 0 is
// the normal one ("im_arialb", grafic/font/arialb.dat), font 1 the big one ("im_arialbig",
// grafic/font/arialbig.dat).
//
// The font texture keeps each glyph's pixels and mip levels where the glyph's own texture had
// them: every glyph sits on a grid of 8 texels in a border of 8 that repeats its edge texels,
// so level 0 samples as the glyph's own clamped texture did; a glyph's level 1 .. 3 is resampled
// onto the grid where its width does not halve evenly (its edges then differ by a few levels
// of 255 where that level is sampled).  The texture has no level past 3, nor past the shortest
// chain of the glyphs (a text drawn at less than an eighth of its size samples level 3).
//
// Width file: exactly 512 bytes, 256 little-endian signed 16-bit advances in glyph pixels.
//
// CHANGE_FONT saves one pair of scale factors and RECHANGE_FONT puts it back into the font
// current at that moment; a second CHANGE_FONT in between overwrites the saved pair.
#pragma once
#include <cstdint>
#include <string>

#include "framework/drawx.h"
#include "framework/imagex.h"

constexpr int32_t FONTMAXN = 4;  // slots 0 and 1 are used
constexpr int32_t FONTGLYPHN = 256;
constexpr int32_t FONTFILESIZE = 512;

constexpr int32_t FONTTEXLEVELN = 4;  // levels 0 .. 3 of a font texture
constexpr int32_t FONTTEXGRID = 8;    // glyph places and borders, texels of level 0

struct FONTGLYPHTYP {      // a glyph's part of the font texture
    float S0 = 0, T0 = 0;  // texture coordinates of its upper left corner
    float S1 = 0, T1 = 0;  // and of its lower right one
    float B = 0, H = 0;    // quad size in glyph pixels (its sprite's)
};

struct FONTTYP {
    uint32_t FONTTEX = 0;  // the glyphs' texture, 0 while none
    FONTGLYPHTYP GLYPH[FONTGLYPHN] = {};
    int16_t FONTDAT[FONTGLYPHN] = {};  // advance of each character code, glyph pixels
    double FONTWFAK = 1;               // scale factors
    double FONTHFAK = 1;
    int32_t FONTABSH = 0;  // pixel height of the font's first glyph sprite
};

extern FONTTYP FONTS[FONTMAXN];
extern int32_t CURFONT;
extern int32_t FONTH;        // current scaled text height, what layouts read
extern double FONTWFAKBUFF;  // the pair CHANGE_FONT saved
extern double FONTHFAKBUFF;

// Results of LOAD_FONTDAT besides 0 and the I/O codes of the text-file layer (5 access
// denied, ...).
constexpr int32_t FONTFILE_MISSING = -1;
constexpr int32_t FONTFILE_SHORT = -2;    // fewer than 512 bytes
constexpr int32_t FONTFILE_LONG = -3;     // more than 512 bytes: not a width table
constexpr int32_t FONTFILE_BADFONT = -4;  // NR is no font slot

// Module start: reset_fontx, and registers FONT_EXIT.
void init_fontx();
// Every font back to no width table and no texture, font 0 selected.  The textures themselves
// are GL's: FONT_FREE releases them while a context is current.
void reset_fontx();

// Reads the width table FNAME (a path) into font NR; the font keeps its old table unless the
// result is 0.
int32_t LOAD_FONTDAT(int32_t NR, const std::string& FNAME);
// FONTABSH of font NR := the height of sprite I_INDEX.  A sprite that does not exist is fatal.
void ASSIGN_FONTH(int32_t NR, int32_t I_INDEX);
// The texture of font NR from sprites I_INDEX .. I_INDEX + 255: from the pack's bytes while they
// are held, else read back from the sprites' textures (main thread, GL context, after
// IMAGE_GLBUILD); glyphs marked pixels-only have only the bytes.  Fatal when those sprites
// do not all exist or do not fit one texture.
void BUILD_FONT(int32_t NR, int32_t I_INDEX);
// CURFONT := NR; FONTH stays as it is until the next CHANGE_FONT or RECHANGE_FONT.
void SELECT_FONT(int32_t NR);
void CHANGE_FONT(double W, double H);
void RECHANGE_FONT();
// Width of S in the current font and scale, rounded.
int32_t TEXT_LENGTH(const std::string& S);
// S with its lower left corner at (X, Y).
void PUT_TEXT(int32_t X, int32_t Y, const COLORTYP& C, const std::string& S);
// S in C over eight copies in CEDGE shifted by EDGE screen units round it, all in one batch.
void PUT_TEXT_OUTLINE(int32_t X, int32_t Y, double EDGE, const COLORTYP& C, const COLORTYP& CEDGE,
                      const std::string& S);
void FONT_FREE();

// Where the font texture holds each glyph's cell (level-0 texels, the border included).
struct FONTPLACETYP {
    int32_t X = 0, Y = 0, W = 0, H = 0;
};
constexpr int32_t FONTTEXWIDTH = 1024;  // width of a font texture, texels
// The cells of the 256 glyph sprites GLYPHS in rows WIDTH wide, each on the grid; HEIGHT gets
// the rows' total.  False when a cell is wider than WIDTH or the rows pass MAXSIZE.
bool font_layout(const SPRITETYP* GLYPHS, int32_t WIDTH, int32_t MAXSIZE, FONTPLACETYP* PLACES, int32_t& HEIGHT);
void FONT_EXIT();
