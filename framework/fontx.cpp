#include "framework/fontx.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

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

void BUILD_FONT(int32_t NR, int32_t I_INDEX) {
    if (!font_slot(NR)) return;
    if (I_INDEX < 0 || static_cast<int64_t>(I_INDEX) + FONTGLYPHN > SPRITEN) {
        DOERROR("font " + std::to_string(NR) + ": glyph sprites " + std::to_string(I_INDEX) + " .. " +
                std::to_string(static_cast<int64_t>(I_INDEX) + FONTGLYPHN - 1) + " missing");
        return;
    }
    FONTTYP& font = FONTS[NR];
    if (font.FONTLISTID != -1) glDeleteLists(static_cast<GLuint>(font.FONTLISTID), FONTGLYPHN);
    font.FONTLISTID = -1;
    GLuint base = glGenLists(FONTGLYPHN);
    if (base == 0) {
        DOERROR("font display lists not available");
        return;
    }
    font.FONTLISTID = static_cast<int32_t>(base);
    for (int32_t c = 0; c < FONTGLYPHN; c++) {
        // The sprite's quad, as its own list draws it, then a step right by the glyph's advance.
        glNewList(base + static_cast<GLuint>(c), GL_COMPILE);
        put_sprite_quad(SPRITELIST[I_INDEX + c]);
        glTranslated(font.FONTDAT[c], 0, 0);
        glEndList();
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

const uint8_t* codes(const std::string& S) { return reinterpret_cast<const uint8_t*>(S.data()); }

int32_t code_count(const std::string& S) { return static_cast<int32_t>(std::min<size_t>(S.size(), NOLINK)); }

}  // namespace

void PUT_TEXT(int32_t X, int32_t Y, const COLORTYP& C, const std::string& S) {
    const FONTTYP& f = current();
    if (S.empty() || f.FONTLISTID == -1) return;
    DRAWBACKEND& gl = draw_backend;
    gl.PUSHMATRIX();
    gl.TRANSLATE(X, Y, 0);
    gl.SCALE(f.FONTWFAK, f.FONTHFAK, 1);
    gl.COLOR(C);
    gl.LISTBASE(static_cast<uint32_t>(f.FONTLISTID));
    gl.CALLLISTS(code_count(S), codes(S));
    gl.POPMATRIX();
}

void PUT_TEXT_OUTLINE(int32_t X, int32_t Y, double EDGE, const COLORTYP& C, const COLORTYP& CEDGE,
                      const std::string& S) {
    const FONTTYP& f = current();
    if (S.empty() || f.FONTLISTID == -1) return;
    static const int8_t shifts[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    DRAWBACKEND& gl = draw_backend;
    gl.PUSHMATRIX();
    gl.LISTBASE(static_cast<uint32_t>(f.FONTLISTID));
    gl.TRANSLATE(X, Y, 0);
    gl.COLOR(CEDGE);
    // The shifts come before the scale, so EDGE is in screen units.
    for (const auto& d : shifts) {
        gl.PUSHMATRIX();
        gl.TRANSLATE(d[0] * EDGE, d[1] * EDGE, 0);
        gl.SCALE(f.FONTWFAK, f.FONTHFAK, 1);
        gl.CALLLISTS(code_count(S), codes(S));
        gl.POPMATRIX();
    }
    gl.COLOR(C);
    gl.PUSHMATRIX();
    gl.SCALE(f.FONTWFAK, f.FONTHFAK, 1);
    gl.CALLLISTS(code_count(S), codes(S));
    gl.POPMATRIX();
    gl.POPMATRIX();
}

void FONT_FREE() {
    // At exit the window may be gone already; the lists then went with its context.
    const bool context = SDL_GL_GetCurrentContext() != nullptr;
    for (FONTTYP& f : FONTS) {
        if (f.FONTLISTID == -1) continue;
        if (context) glDeleteLists(static_cast<GLuint>(f.FONTLISTID), FONTGLYPHN);
        f.FONTLISTID = -1;
    }
    LOGENTRY("fonts released");
}

void FONT_EXIT() {
    FONT_FREE();
    LOGENTRY("font done");
}
