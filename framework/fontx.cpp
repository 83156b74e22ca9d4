#include "framework/fontx.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "framework/binfile.h"
#include "framework/exitchain.h"
#include "framework/imagex.h"
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/textfile.h"

FONTTYP FONTS[FONTMAXN];
int32_t CURFONT = 0;
int32_t FONTH = 0;
double FONTWFAKBUFF = 1;
double FONTHFAKBUFF = 1;

namespace {

bool font_slot(int32_t NR) { return NR >= 0 && NR < FONTMAXN; }

// The font of CURFONT; a slot outside the table falls back to font 0.
FONTTYP& current() { return FONTS[font_slot(CURFONT) ? CURFONT : 0]; }

}  // namespace

void init_fontx() {
    reset_fontx();
    add_exitproc(FONT_EXIT);
}

void reset_fontx() {
    for (FONTTYP& f : FONTS) f = FONTTYP{};
    CURFONT = 0;
    FONTH = 0;
    FONTWFAKBUFF = FONTHFAKBUFF = 1;
}

int32_t LOAD_FONTDAT(int32_t NR, const std::string& FNAME) {
    if (!font_slot(NR)) return FONTFILE_BADFONT;
    const std::string path = text_resolve_path(FNAME);
    int64_t size = 0;
    file_ptr f = open_regular_file(path.c_str(), size);
    // A folder is no width table: it fails with EISDIR, not as a missing file.
    if (!f) return (errno == ENOENT || errno == ENOTDIR) ? FONTFILE_MISSING : text_error_code(errno, path);

    uint8_t bytes[FONTFILESIZE + 1];
    size_t got = std::fread(bytes, 1, sizeof bytes, f.get());
    if (std::ferror(f.get())) return text_error_code(errno ? errno : EIO, path);
    if (got < static_cast<size_t>(FONTFILESIZE)) return FONTFILE_SHORT;
    if (got > static_cast<size_t>(FONTFILESIZE)) return FONTFILE_LONG;
    for (int32_t c = 0; c < FONTGLYPHN; c++) FONTS[NR].FONTDAT[c] = get_i16(bytes + 2 * c);
    return 0;
}

void ASSIGN_FONTH(int32_t NR, int32_t I_INDEX) {
    if (!font_slot(NR)) return;
    if (I_INDEX < 0 || I_INDEX >= SPRITEN) {
        DOERROR("font " + std::to_string(NR) + ": glyph sprite " + std::to_string(I_INDEX) + " missing");
        return;
    }
    FONTS[NR].FONTABSH = SPRITELIST[I_INDEX].H;
}

namespace {

int32_t round_up(int64_t V, int32_t STEP) { return static_cast<int32_t>((V + STEP - 1) / STEP * STEP); }

// A glyph's cell: its level-0 size and a border of FONTTEXGRID texels, rounded up to the grid.
int32_t cell_side(int32_t SIDE) { return round_up(std::max(SIDE, 0) + 2 * FONTTEXGRID, FONTTEXGRID); }

// How few bytes a texel of a font texture needs to draw the same text.  Under the default
// modulating texture environment an alpha texture draws the text's colour with the glyph's
// coverage: the same as glyphs white in every texel, their texels without coverage too (those
// lend their colour to the edges through the filtering).  Grey glyphs keep their grey as
// luminance; coloured ones need all four channels.
enum glyph_texels { GLYPHS_COLOURED, GLYPHS_GREY, GLYPHS_WHITE };

// Read from the glyphs' own levels: a cell's texels are blends of them, so they stay white or
// grey where those are.
glyph_texels glyph_kind(int32_t I_INDEX, int32_t LEVELMAX) {
    bool grey = true, white = true;
    std::vector<uint8_t> px;
    for (int32_t c = 0; c < FONTGLYPHN && grey; c++)
        for (int32_t j = 0; j <= std::min(LEVELMAX, SPRITELIST[I_INDEX + c].MIPMAPN); j++) {
            if (!IMAGE_LEVELPIXELS(I_INDEX + c, j, px)) continue;
            for (size_t i = 0; i + 3 < px.size(); i += 4) {
                if (px[i] != px[i + 1] || px[i] != px[i + 2]) grey = false;
                if (px[i] != 255) white = false;
            }
        }
    return !grey ? GLYPHS_COLOURED : white ? GLYPHS_WHITE : GLYPHS_GREY;
}

// TEX's texels (blue, green, red, alpha) as KIND holds them, in place.
void pack_texels(glyph_texels KIND, std::vector<uint8_t>& TEX) {
    const size_t n = TEX.size() / 4;
    if (KIND == GLYPHS_WHITE)
        for (size_t i = 0; i < n; i++) TEX[i] = TEX[4 * i + 3];
    if (KIND == GLYPHS_GREY)
        for (size_t i = 0; i < n; i++) {
            TEX[2 * i] = TEX[4 * i];
            TEX[2 * i + 1] = TEX[4 * i + 3];
        }
    if (KIND != GLYPHS_COLOURED) TEX.resize(KIND == GLYPHS_WHITE ? n : 2 * n);
}

// Bytes of a texel as KIND holds them.
int32_t texel_bytes(glyph_texels KIND) { return KIND == GLYPHS_WHITE ? 1 : KIND == GLYPHS_GREY ? 2 : 4; }

// One level of the font texture, W texels wide at level 0, as KIND holds it: every glyph's cell
// filled from that level of the glyph.  A cell is made on its own and packed into TEX, so no
// four-byte copy of the level is ever held.
void fill_level(int32_t LEVEL, int32_t I_INDEX, const FONTPLACETYP* P, int32_t W, glyph_texels KIND,
                std::vector<uint8_t>& TEX) {
    const int32_t bytes = texel_bytes(KIND);
    std::vector<uint8_t> glyph, cell;
    for (int32_t c = 0; c < FONTGLYPHN; c++) {
        const SPRITETYP& g = SPRITELIST[I_INDEX + c];
        if (LEVEL > g.MIPMAPN) continue;
        const int32_t gw = g.B2[LEVEL], gh = g.H2[LEVEL];
        if (gw <= 0 || gh <= 0 || g.B2[0] <= 0 || g.H2[0] <= 0) continue;
        if (!IMAGE_LEVELPIXELS(I_INDEX + c, LEVEL, glyph)) continue;
        // Cells lie on the grid, so a cell of its own at the origin samples its glyph as in
        // its place.
        const int32_t cw = P[c].W >> LEVEL, ch = P[c].H >> LEVEL;
        cell.assign(static_cast<size_t>(cw) * static_cast<size_t>(ch) * 4, 0);
        IMAGE_FILLCELL(g, LEVEL, glyph, TEXCELLTYP{0, 0, P[c].W, P[c].H, FONTTEXGRID, FONTTEXGRID}, cell, cw);
        pack_texels(KIND, cell);
        const size_t row = static_cast<size_t>(cw) * bytes, stride = static_cast<size_t>(W >> LEVEL) * bytes;
        for (int32_t y = 0; y < ch; y++)
            std::copy_n(cell.data() + y * row, row,
                        TEX.data() + (static_cast<size_t>(P[c].Y >> LEVEL) + y) * stride +
                            static_cast<size_t>(P[c].X >> LEVEL) * bytes);
    }
}

}  // namespace

bool font_layout(const SPRITETYP* GLYPHS, int32_t WIDTH, int32_t MAXSIZE, FONTPLACETYP* PLACES, int32_t& HEIGHT) {
    int32_t x = 0, y = 0, row = 0;
    for (int32_t c = 0; c < FONTGLYPHN; c++) {
        const int32_t w = cell_side(GLYPHS[c].B2[0]), h = cell_side(GLYPHS[c].H2[0]);
        if (w > WIDTH) return false;
        if (x + w > WIDTH) {
            x = 0;
            y += row;
            row = 0;
        }
        PLACES[c] = FONTPLACETYP{x, y, w, h};
        x += w;
        row = std::max(row, h);
        if (static_cast<int64_t>(y) + row > MAXSIZE) return false;
    }
    HEIGHT = y + row;
    return true;
}

void BUILD_FONT(int32_t NR, int32_t I_INDEX) {
    if (!font_slot(NR)) return;
    if (I_INDEX < 0 || static_cast<int64_t>(I_INDEX) + FONTGLYPHN > SPRITEN) {
        DOERROR("font " + std::to_string(NR) + ": glyph sprites " + std::to_string(I_INDEX) + " .. " +
                std::to_string(static_cast<int64_t>(I_INDEX) + FONTGLYPHN - 1) + " missing");
        return;
    }
    FONTTYP& font = FONTS[NR];
    if (font.FONTTEX != 0) glDeleteTextures(1, &font.FONTTEX);
    font.FONTTEX = 0;

    GLint maxsize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxsize);
    FONTPLACETYP places[FONTGLYPHN];
    int32_t h = 0;
    const int32_t w = std::min<int32_t>(FONTTEXWIDTH, maxsize);
    if (!font_layout(SPRITELIST + I_INDEX, w, maxsize, places, h)) {
        DOERROR("font " + std::to_string(NR) + ": glyphs do not fit a texture of " + std::to_string(maxsize) +
                " texels");
        return;
    }
    h = std::max(h, FONTTEXGRID);

    // As many levels as the shortest chain of the glyphs has, so no glyph samples a level it lacks.
    int32_t levelmax = FONTTEXLEVELN - 1;
    for (int32_t c = 0; c < FONTGLYPHN; c++)
        levelmax = std::min(levelmax, std::max(SPRITELIST[I_INDEX + c].MIPMAPN, 0));
    GLint packing = 4, unpacking = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packing);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpacking);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const glyph_texels kind = glyph_kind(I_INDEX, levelmax);
    const GLenum formats[] = {GL_BGRA, GL_LUMINANCE_ALPHA, GL_ALPHA};
    const GLint internals[] = {GL_RGBA, GL_LUMINANCE_ALPHA, GL_ALPHA};

    glGenTextures(1, &font.FONTTEX);
    glBindTexture(GL_TEXTURE_2D, font.FONTTEX);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levelmax);
    // One level at a time, handed to GL before the next is made: the driver holds its copy.
    for (int32_t j = 0; j <= levelmax; j++) {
        std::vector<uint8_t> level(static_cast<size_t>(w >> j) * static_cast<size_t>(h >> j) * texel_bytes(kind), 0);
        fill_level(j, I_INDEX, places, w, kind, level);
        // A glyph's read-back (a pack without its bytes) reads the font's texture's binding away.
        glBindTexture(GL_TEXTURE_2D, font.FONTTEX);
        glTexImage2D(GL_TEXTURE_2D, j, internals[kind], w >> j, h >> j, 0, formats[kind], GL_UNSIGNED_BYTE,
                     level.data());
    }
    glPixelStorei(GL_PACK_ALIGNMENT, packing);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpacking);

    for (int32_t c = 0; c < FONTGLYPHN; c++) {
        const SPRITETYP& g = SPRITELIST[I_INDEX + c];
        const double gx = places[c].X + FONTTEXGRID, gy = places[c].Y + FONTTEXGRID;
        FONTGLYPHTYP& q = font.GLYPH[c];
        q.S0 = static_cast<float>(gx / w);
        q.T0 = static_cast<float>(gy / h);
        q.S1 = static_cast<float>((gx + g.BFAK * g.B2[0]) / w);
        q.T1 = static_cast<float>((gy + g.HFAK * g.H2[0]) / h);
        q.B = static_cast<float>(g.B);
        q.H = static_cast<float>(g.H);
    }
}

void SELECT_FONT(int32_t NR) {
    if (font_slot(NR)) CURFONT = NR;
}

void CHANGE_FONT(double W, double H) {
    FONTTYP& f = current();
    FONTWFAKBUFF = f.FONTWFAK;
    FONTHFAKBUFF = f.FONTHFAK;
    f.FONTWFAK = W;
    f.FONTHFAK = H;
    FONTH = ROUND_INT(f.FONTABSH * H);
}

void RECHANGE_FONT() {
    FONTTYP& f = current();
    f.FONTWFAK = FONTWFAKBUFF;
    f.FONTHFAK = FONTHFAKBUFF;
    FONTH = ROUND_INT(f.FONTABSH * f.FONTHFAK);
}

int32_t TEXT_LENGTH(const std::string& S) {
    const FONTTYP& f = current();
    int64_t sum = 0;
    for (unsigned char c : S) sum += f.FONTDAT[c];
    return ROUND_INT(static_cast<double>(sum) * f.FONTWFAK);
}

namespace {

// The batch a text is drawn in; a longer text goes in several, in order.
constexpr int32_t TEXTBATCHQUADN = 1024;
QUADVERTEX text_batch[TEXTBATCHQUADN * 4];
int32_t text_batchn = 0;

void draw_text_batch() {
    if (text_batchn > 0) draw_backend.QUADS(text_batch, text_batchn);
    text_batchn = 0;
}

// The glyphs of S in C, the pen starting at (DX, DY) screen units from the text's origin; a
// glyph is its sprite's quad (upper edge at its height), the pen moving on by its advance.
void add_copy(const FONTTYP& F, const std::string& S, double DX, double DY, const COLORTYP& C) {
    double pen = 0;
    for (unsigned char c : S) {
        const FONTGLYPHTYP& g = F.GLYPH[c];
        const float x0 = static_cast<float>(DX + pen * F.FONTWFAK),
                    x1 = static_cast<float>(DX + (pen + g.B) * F.FONTWFAK);
        const float y0 = static_cast<float>(DY), y1 = static_cast<float>(DY + g.H * F.FONTHFAK);
        if (text_batchn + 4 > TEXTBATCHQUADN * 4) draw_text_batch();
        QUADVERTEX* v = text_batch + text_batchn;
        v[0] = QUADVERTEX{x0, y1, g.S0, g.T0, C};
        v[1] = QUADVERTEX{x0, y0, g.S0, g.T1, C};
        v[2] = QUADVERTEX{x1, y0, g.S1, g.T1, C};
        v[3] = QUADVERTEX{x1, y1, g.S1, g.T0, C};
        text_batchn += 4;
        pen += F.FONTDAT[c];
    }
}

}  // namespace

void PUT_TEXT(int32_t X, int32_t Y, const COLORTYP& C, const std::string& S) {
    const FONTTYP& f = current();
    if (S.empty() || f.FONTTEX == 0) return;
    DRAWBACKEND& gl = draw_backend;
    gl.PUSHMATRIX();
    gl.TRANSLATE(X, Y, 0);
    gl.BINDTEXTURE(f.FONTTEX);
    add_copy(f, S, 0, 0, C);
    draw_text_batch();
    gl.COLOR(C);
    gl.POPMATRIX();
}

void PUT_TEXT_OUTLINE(int32_t X, int32_t Y, double EDGE, const COLORTYP& C, const COLORTYP& CEDGE,
                      const std::string& S) {
    const FONTTYP& f = current();
    if (S.empty() || f.FONTTEX == 0) return;
    static const int8_t shifts[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    DRAWBACKEND& gl = draw_backend;
    gl.PUSHMATRIX();
    gl.TRANSLATE(X, Y, 0);
    gl.BINDTEXTURE(f.FONTTEX);
    // Whole copies, one after the other, as the edge was always drawn: the shifts are screen
    // units, not scaled with the font.
    for (const auto& d : shifts) add_copy(f, S, d[0] * EDGE, d[1] * EDGE, CEDGE);
    add_copy(f, S, 0, 0, C);
    draw_text_batch();
    gl.COLOR(C);
    gl.POPMATRIX();
}

void FONT_FREE() {
    // At exit the window may be gone already; the textures then went with its context.
    const bool context = SDL_GL_GetCurrentContext() != nullptr;
    for (FONTTYP& f : FONTS) {
        if (f.FONTTEX == 0) continue;
        if (context) glDeleteTextures(1, &f.FONTTEX);
        f.FONTTEX = 0;
    }
    LOGENTRY("fonts released");
}

void FONT_EXIT() {
    FONT_FREE();
    LOGENTRY("font done");
}
