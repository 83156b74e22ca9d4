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

// One level of the font texture: every glyph's cell filled from that level of the glyph.
void fill_level(int32_t LEVEL, int32_t I_INDEX, const FONTPLACETYP* P, int32_t W, std::vector<uint8_t>& TEX,
                std::vector<uint8_t>& GLYPH) {
    for (int32_t c = 0; c < FONTGLYPHN; c++) {
        const SPRITETYP& g = SPRITELIST[I_INDEX + c];
        if (LEVEL > g.MIPMAPN) continue;
        const int32_t gw = g.B2[LEVEL], gh = g.H2[LEVEL];
        if (gw <= 0 || gh <= 0 || g.B2[0] <= 0 || g.H2[0] <= 0) continue;
        if (!IMAGE_LEVELPIXELS(I_INDEX + c, LEVEL, GLYPH)) continue;
        const TEXCELLTYP cell{P[c].X, P[c].Y, P[c].W, P[c].H, P[c].X + FONTTEXGRID, P[c].Y + FONTTEXGRID};
        IMAGE_FILLCELL(g, LEVEL, GLYPH, cell, TEX, W >> LEVEL);
    }
}

// Whether every texel of TEX (blue, green, red, alpha) has equal colour channels.
bool grey_texels(const std::vector<uint8_t>& TEX) {
    for (size_t i = 0; i + 3 < TEX.size(); i += 4)
        if (TEX[i] != TEX[i + 1] || TEX[i] != TEX[i + 2]) return false;
    return true;
}

// TEX's texels as luminance and alpha, in place.
void to_luminance_alpha(std::vector<uint8_t>& TEX) {
    const size_t n = TEX.size() / 4;
    for (size_t i = 0; i < n; i++) {
        TEX[2 * i] = TEX[4 * i];
        TEX[2 * i + 1] = TEX[4 * i + 3];
    }
    TEX.resize(2 * n);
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

    GLint packing = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packing);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // As many levels as the shortest chain of the glyphs has, so no glyph samples a level it lacks.
    int32_t levelmax = FONTTEXLEVELN - 1;
    for (int32_t c = 0; c < FONTGLYPHN; c++)
        levelmax = std::min(levelmax, std::max(SPRITELIST[I_INDEX + c].MIPMAPN, 0));
    std::vector<uint8_t> levels[FONTTEXLEVELN], glyph;
    for (int32_t j = 0; j <= levelmax; j++) {
        levels[j].assign(static_cast<size_t>(w >> j) * static_cast<size_t>(h >> j) * 4, 0);
        fill_level(j, I_INDEX, places, w, levels[j], glyph);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, packing);

    // Glyphs drawn white (or any grey) sample the same from two bytes a texel as from four.
    bool grey = true;
    for (int32_t j = 0; j <= levelmax && grey; j++) grey = grey_texels(levels[j]);
    if (grey)
        for (int32_t j = 0; j <= levelmax; j++) to_luminance_alpha(levels[j]);
    const GLenum format = grey ? GL_LUMINANCE_ALPHA : GL_BGRA;
    const GLint internal = grey ? GL_LUMINANCE_ALPHA : GL_RGBA;
    GLint unpacking = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpacking);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    glGenTextures(1, &font.FONTTEX);
    glBindTexture(GL_TEXTURE_2D, font.FONTTEX);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levelmax);
    for (int32_t j = 0; j <= levelmax; j++)
        glTexImage2D(GL_TEXTURE_2D, j, internal, w >> j, h >> j, 0, format, GL_UNSIGNED_BYTE, levels[j].data());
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
