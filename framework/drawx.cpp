#include "framework/drawx.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "framework/imagex.h"
#include "framework/myerror.h"

COLORTYP C_OUTLINE_EDGE, C_CURSOR, C_MENU_BG, C_MENU_EDGE, C_GROUP_EDGE, C_BUTTON_BG_NORMAL, C_BUTTON_BG_VOID,
    C_BUTTON_BG_FOCUS, C_BUTTON_BG_BLINK, C_BUTTON_TXT_NORMAL, C_BUTTON_TXT_VOID, C_BUTTON_TXT_FOCUS,
    C_BUTTON_EDGE_NORMAL, C_BUTTON_EDGE_VOID, C_BUTTON_EDGE_FOCUS, C_ELEMENT_BG_NORMAL, C_ELEMENT_BG_FOCUS, C_HEADLINE,
    C_LETTERING, C_SLIDER_NORMAL, C_SLIDER_FOCUS, C_CONTENT_BG, C_CONTENT_BG_INACTIVE, C_CONTENT_SELECTED,
    C_CONTENT_TXT, C_CONTENT_TXT_INACTIVE, C_CONTENT_TXT_BLOCKED, C_CHECK_BG, C_CELL_MARK_SELECTED_FRAME,
    C_CELL_MARK_SELECTED_BG, C_CELL_MARK_OVER, C_CELL_MARK_OVER_BLOCKED, C_TOOLTIP_BG, C_TOOLTIP_EDGE, C_BAR_NEUTRAL;
COLORTYP C_BAR_DAMAGE, C_BAR_WRECK, C_SLOT, C_IMAGE_EMPTY, C_SQUAD_LEADER, C_SQUAD_NEUTRAL;
COLORTYP C_HUD_WARNING, C_HUD_RELOAD, C_HUD_MSG_TXT, C_HUD_MSG_TXT_E, C_HUD_MSG_NAME, C_HUD_SHIELD_PLAYER,
    C_HUD_SHIELD_FRIEND, C_HUD_SHIELD_FOE, C_HUD_DAMAGE_PLAYER, C_HUD_DAMAGE_FRIEND, C_HUD_DAMAGE_FOE, C_HUD_SHIELDHIT,
    C_HUD_DAMAGEHIT, C_HUD_SPEED, C_HUD_SPEED_TXT, C_HUD_SPECIAL, C_HUD_SPECIAL_BLOCK, C_HUD_DIST, C_HUD_DIST_TXT,
    C_HUD_TELE, C_HUD_MASS_TXT, C_HUD_TARGCLASS, C_HUD_TARGTYP, C_HUD_TARGNAME, C_HUD_ROCKET_TXT, C_HUD_INFO_NORMAL,
    C_HUD_INFO_ACTIVE, C_HUD_INFO_INACTIVE, C_HUD_WEAPON_PIC_ACTIVE, C_HUD_WEAPON_TXT_ACTIVE,
    C_HUD_WEAPON_ERG_ACTIVE_NONBLOCK, C_HUD_WEAPON_ERG_ACTIVE_BLOCK, C_HUD_COMMAND, C_HUD_COMMAND_TARGET,
    C_HUD_COMMAND_SUB_TXT, C_HUD_COMMAND_SUB_HP;
COLORTYP C_RADAR_ASTEROID, C_RADAR_COMMANDER, C_RADAR_PLAYER, C_RADAR_FRIEND, C_RADAR_FOE, C_RADAR_PRIME,
    C_RADAR_ROCKET, C_RADAR_BELT_INNER, C_RADAR_BELT_OUTER;
COLORTYP C_MARK_NAVPOINT_TOVISIT, C_MARK_NAVPOINT_VISITED, C_MARK_ASTEROID, C_MARK_FRIEND_HP, C_MARK_FRIEND_DAMAGE,
    C_MARK_FRIENDPRIME_HP, C_MARK_FRIENDPRIME_DAMAGE, C_MARK_COMMANDER_HP, C_MARK_COMMANDER_DAMAGE,
    C_MARK_SUBORDINATE_HP, C_MARK_SUBORDINATE_DAMAGE, C_MARK_FOE_HP, C_MARK_FOE_DAMAGE, C_MARK_FOEPRIME_HP,
    C_MARK_FOEPRIME_DAMAGE, C_MARK_CARRIER, C_MARK_DREAD_WEAPON, C_MARK_DREAD_ROCKET, C_MARK_COLLISION, C_MARK_RADIO,
    C_MARK_CURSOR, C_MARK_RANGE_WEAPON_PILOT_NEAR, C_MARK_RANGE_WEAPON_PILOT_FAR, C_MARK_RANGE_WEAPON_AUTO_NEAR,
    C_MARK_RANGE_WEAPON_AUTO_FAR, C_MARK_ROCKET_TARGET_INRANGE, C_MARK_ROCKET_TARGET_NOTINRANGE,
    C_MARK_WEAPON_AUTO_TARGET_INRANGE, C_MARK_WEAPON_AUTO_TARGET_NOTINRANGE, C_MARK_WEAPON_PILOT_TARGET_NOTINFRONT,
    C_MARK_WEAPON_PILOT_TARGET_INRANGE, C_MARK_WEAPON_PILOT_TARGET_NOTINRANGE;
COLORTYP C_EDIT_CURSOR, C_EDIT_GRID, C_EDIT_ZERO, C_EDIT_SPAWNER, C_EDIT_PASSIVE, C_EDIT_TRIGGER, C_EDIT_COURSE,
    C_EDIT_WAYPOINT, C_EDIT_REGION, C_EDIT_FOE, C_EDIT_FOE_FOCUS, C_EDIT_FRIEND, C_EDIT_FRIEND_FOCUS, C_EDIT_PLAYER,
    C_EDIT_PASSIVE_RANDOM, C_EDIT_VECTOR, C_EDIT_ATTACKDIST;

// Stipple rows: every row's four bytes are equal, so the byte order within a row never matters.
#define KR_ROW(a) a, a, a, a
#define KR_ROWS8(a, b, c, d) KR_ROW(a), KR_ROW(b), KR_ROW(c), KR_ROW(d), KR_ROW(a), KR_ROW(b), KR_ROW(c), KR_ROW(d)
const uint8_t STIPPLE1[STIPPLESIZE] = {KR_ROWS8(0x88, 0x44, 0x22, 0x11), KR_ROWS8(0x88, 0x44, 0x22, 0x11),
                                       KR_ROWS8(0x88, 0x44, 0x22, 0x11), KR_ROWS8(0x88, 0x44, 0x22, 0x11)};
const uint8_t STIPPLE2[STIPPLESIZE] = {KR_ROWS8(0xAA, 0x55, 0xAA, 0x55), KR_ROWS8(0xAA, 0x55, 0xAA, 0x55),
                                       KR_ROWS8(0xAA, 0x55, 0xAA, 0x55), KR_ROWS8(0xAA, 0x55, 0xAA, 0x55)};
const uint8_t STIPPLE4[STIPPLESIZE] = {KR_ROWS8(0x80, 0x00, 0x08, 0x00), KR_ROWS8(0x80, 0x00, 0x08, 0x00),
                                       KR_ROWS8(0x80, 0x00, 0x08, 0x00), KR_ROWS8(0x80, 0x00, 0x08, 0x00)};
#undef KR_ROWS8
#undef KR_ROW

// ---- the GL calls ----

namespace {

GLenum gl_mode(DRAWMODE MODE) {
    switch (MODE) {
        case DM_LINES: return GL_LINES;
        case DM_LINE_STRIP: return GL_LINE_STRIP;
        case DM_LINE_LOOP: return GL_LINE_LOOP;
        case DM_TRIANGLE_FAN: return GL_TRIANGLE_FAN;
        case DM_QUADS: return GL_QUADS;
        case DM_QUAD_STRIP: return GL_QUAD_STRIP;
    }
    return GL_QUADS;
}

void gl_begin(DRAWMODE MODE) { glBegin(gl_mode(MODE)); }
void gl_end() { glEnd(); }
void gl_vertex(double X, double Y) { glVertex2d(X, Y); }
void gl_texcoord(double S, double T) { glTexCoord2d(S, T); }
void gl_color(const COLORTYP& C) { glColor4f(C.R, C.G, C.B, C.A); }
void gl_texturing(bool ON) {
    if (ON)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
}
void gl_bindtexture(uint32_t ID) { glBindTexture(GL_TEXTURE_2D, ID); }
void gl_pushmatrix() { glPushMatrix(); }
void gl_popmatrix() { glPopMatrix(); }
void gl_translate(double X, double Y, double Z) { glTranslated(X, Y, Z); }
void gl_rotate(double ANGLE, double X, double Y, double Z) { glRotated(ANGLE, X, Y, Z); }
void gl_scale(double X, double Y, double Z) { glScaled(X, Y, Z); }
void gl_calllist(uint32_t LIST) { glCallList(LIST); }
void gl_clear() { glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); }
// Client-side arrays: the corners go to the driver in one call, with no buffer of ours in GL.
void gl_quads(const QUADVERTEX* V, int32_t N) {
    if (N <= 0) return;
    constexpr GLsizei stride = sizeof(QUADVERTEX);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, &V->X);
    glTexCoordPointer(2, GL_FLOAT, stride, &V->S);
    glColorPointer(4, GL_FLOAT, stride, &V->C);
    glDrawArrays(GL_QUADS, 0, N);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

constexpr DRAWBACKEND gl_backend = {gl_begin,     gl_end,         gl_vertex,     gl_texcoord,  gl_color,
                                    gl_texturing, gl_bindtexture, gl_pushmatrix, gl_popmatrix, gl_translate,
                                    gl_rotate,    gl_scale,       gl_calllist,   gl_clear,     gl_quads};

}  // namespace

DRAWBACKEND draw_backend = gl_backend;

// ---- helpers ----

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180;
constexpr double RIMSTEP = 360.0 / 50;  // degrees between rim vertices
constexpr int32_t RIMSTEPMAXN = 500;    // a rim of more steps than that overdraws anyway
constexpr int32_t CIRCLESTEPN = 50;

// The rim points of the unit circle for CIRCLE and PCIRCLE, sine and cosine of 2 pi i / 50 for
// i = 0 .. 50, worked out once: a busy picture draws thousands of circles a frame.  The last
// entry is the closing point as computed, not a copy of the first, so the pixels stay the same.
struct UNITPOINT {
    double S, C;
};
std::array<UNITPOINT, CIRCLESTEPN + 1> unit_circle() {
    std::array<UNITPOINT, CIRCLESTEPN + 1> t{};
    for (int32_t i = 0; i <= CIRCLESTEPN; i++) {
        const double a = 2 * PI * i / CIRCLESTEPN;
        t[static_cast<size_t>(i)] = {std::sin(a), std::cos(a)};
    }
    return t;
}
const std::array<UNITPOINT, CIRCLESTEPN + 1> UNITCIRCLE = unit_circle();

DRAWBACKEND& gl() { return draw_backend; }

COLORTYP transparent(const COLORTYP& C) { return COLORTYP{C.R, C.G, C.B, 0}; }

// The rim of a sector from W1 to W2: W1 + k x 7.2 for k = 0, 1, ... while below W2, then W2;
// EMIT gets the angle and k (the last one the count of those before it).
template <class F>
void rim_angles(double W1, double W2, F EMIT) {
    int32_t k = 0;
    for (; k < RIMSTEPMAXN; k++) {
        double t = W1 + k * RIMSTEP;
        if (!(t < W2)) break;
        EMIT(t, k);
    }
    EMIT(W2, k);
}

// The point at angle A (degrees) and radius R around (X, Y).
void sector_vertex(double X, double Y, double R, double A) {
    gl().VERTEX(X + R * std::sin(A * DEG), Y - R * std::cos(A * DEG));
}

struct untextured {
    untextured() { gl().TEXTURING(false); }
    ~untextured() { gl().TEXTURING(true); }
};

// One warning per bad sprite number, so a broken reference does not flood the log.
constexpr int32_t WARNEDMAXN = 64;
int32_t warned[WARNEDMAXN];
int32_t warnedn = 0;

bool sprite_usable(int32_t NR) {
    if (NR >= 0 && NR < SPRITEN) return true;
    for (int32_t i = 0; i < warnedn; i++)
        if (warned[i] == NR) return false;
    if (warnedn < WARNEDMAXN) {
        warned[warnedn++] = NR;
        DOWARNING("sprite " + std::to_string(NR) + " does not exist");
    }
    return false;
}

int32_t end_value(int32_t V) { return std::clamp<int32_t>(V, -1, 1); }

struct strips {
    bool T, R, D, L;
    int32_t TA, TB, RA, RB, DA, DB, LA, LB;
};

void colored_vertex(const COLORTYP& C, double X, double Y) {
    gl().COLOR(C);
    gl().VERTEX(X, Y);
}

// The rectangle X1 .. X2 x Y2 .. Y1 coloured CU along its upper edge and CL along its lower one,
// with the fading strips of S outside it; the rectangle itself comes last.
void feathered_rect(double X1, double Y1, double X2, double Y2, double E, const COLORTYP& CU, const COLORTYP& CL,
                    const strips& S) {
    const COLORTYP cut = transparent(CU), clt = transparent(CL);
    untextured u;
    gl().BEGIN(DM_QUADS);
    if (S.T) {
        colored_vertex(CU, X1, Y1);
        colored_vertex(CU, X2, Y1);
        colored_vertex(cut, X2 + end_value(S.TB) * E, Y1 + E);
        colored_vertex(cut, X1 - end_value(S.TA) * E, Y1 + E);
    }
    if (S.R) {
        colored_vertex(CU, X2, Y1);
        colored_vertex(CL, X2, Y2);
        colored_vertex(clt, X2 + E, Y2 - end_value(S.RB) * E);
        colored_vertex(cut, X2 + E, Y1 + end_value(S.RA) * E);
    }
    if (S.D) {
        colored_vertex(CL, X2, Y2);
        colored_vertex(CL, X1, Y2);
        colored_vertex(clt, X1 - end_value(S.DB) * E, Y2 - E);
        colored_vertex(clt, X2 + end_value(S.DA) * E, Y2 - E);
    }
    if (S.L) {
        colored_vertex(CL, X1, Y2);
        colored_vertex(CU, X1, Y1);
        colored_vertex(cut, X1 - E, Y1 + end_value(S.LB) * E);
        colored_vertex(clt, X1 - E, Y2 - end_value(S.LA) * E);
    }
    colored_vertex(CL, X1, Y2);
    colored_vertex(CL, X2, Y2);
    colored_vertex(CU, X2, Y1);
    colored_vertex(CU, X1, Y1);
    gl().END();
}

// A frame piece: TILE with EDGE 1 and the strips given as "T R D L" ends.
void piece(double X1, double Y1, double X2, double Y2, const COLORTYP& C, const strips& S) {
    TILE(X1, Y1, X2, Y2, 1, C, S.T, S.R, S.D, S.L, S.TA, S.TB, S.RA, S.RB, S.DA, S.DB, S.LA, S.LB);
}

// Strip sets by the sides they feather; unnamed ends are 0.
strips sides(bool T, int32_t TA, int32_t TB, bool R, int32_t RA, int32_t RB, bool D, int32_t DA, int32_t DB, bool L,
             int32_t LA, int32_t LB) {
    return strips{T, R, D, L, TA, TB, RA, RB, DA, DB, LA, LB};
}

// ---- runs of sprites ----

// The run being collected and the backend it draws through; while a run is open draw_backend is
// run_front, whose every call draws the run first.  Fixed: no buffer is made or freed per frame.
constexpr int32_t SPRITERUNQUADN = 256;
struct sprite_run {
    QUADBATCHTYP<SPRITERUNQUADN> quads;  // its last colour is current after a sprite, as after its list
    int32_t depth = 0;
    DRAWBACKEND under{};
};
sprite_run run;

void flush_run() { DRAW_QUADBATCH(run.quads, run.under); }

constexpr DRAWBACKEND run_front = {
    [](DRAWMODE MODE) {
        flush_run();
        run.under.BEGIN(MODE);
    },
    [] {
        flush_run();
        run.under.END();
    },
    [](double X, double Y) {
        flush_run();
        run.under.VERTEX(X, Y);
    },
    [](double S, double T) {
        flush_run();
        run.under.TEXCOORD(S, T);
    },
    [](const COLORTYP& C) {
        flush_run();
        run.under.COLOR(C);
    },
    [](bool ON) {
        flush_run();
        run.under.TEXTURING(ON);
    },
    [](uint32_t ID) {
        flush_run();
        run.under.BINDTEXTURE(ID);
    },
    [] {
        flush_run();
        run.under.PUSHMATRIX();
    },
    [] {
        flush_run();
        run.under.POPMATRIX();
    },
    [](double X, double Y, double Z) {
        flush_run();
        run.under.TRANSLATE(X, Y, Z);
    },
    [](double ANGLE, double X, double Y, double Z) {
        flush_run();
        run.under.ROTATE(ANGLE, X, Y, Z);
    },
    [](double X, double Y, double Z) {
        flush_run();
        run.under.SCALE(X, Y, Z);
    },
    [](uint32_t LIST) {
        flush_run();
        run.under.CALLLIST(LIST);
    },
    [] {
        flush_run();
        run.under.CLEAR();
    },
    [](const QUADVERTEX* V, int32_t N) {
        flush_run();
        run.under.QUADS(V, N);
    },
};

void add_to_run(const SPRITETYP& S, double X, double Y, double BB, double HH, double GRAD, const COLORTYP& C,
                bool MIRROR) {
    SPRITE_CORNERS(S, X, Y, GRAD, BB, HH, MIRROR, C, QUADBATCH_ROOM(run.quads, S.ID, C, run.under));
}

}  // namespace

void reset_drawx() {
    draw_backend = gl_backend;
    run.quads.N = 0;
    run.depth = 0;
    warnedn = 0;
}

void SPRITE_RUN_BEGIN() {
    if (run.depth++ > 0) return;
    run.under = draw_backend;
    run.quads.N = 0;
    draw_backend = run_front;
}

void SPRITE_RUN_END() {
    if (run.depth <= 0) return;
    if (--run.depth > 0) return;
    flush_run();
    draw_backend = run.under;
}

void FLUSH_SPRITES() {
    if (run.depth > 0) flush_run();
}

void SPRITE_CORNERS(const SPRITETYP& S, double X, double Y, double ANGLE, double SX, double SY, bool MIRROR,
                    const COLORTYP& C, QUADVERTEX* V) {
    const double a = ANGLE * PI / 180, c = std::cos(a), s = std::sin(a);
    auto corner = [&](double U, double W, double OWNS, double OWNT) {
        double x = (U - S.B / 2.0) * SX;
        const double y = (W - S.H / 2.0) * SY;
        if (MIRROR) x = -x;
        return QUADVERTEX{static_cast<float>(X + x * c - y * s), static_cast<float>(Y + x * s + y * c),
                          static_cast<float>(sprite_s(S, OWNS)), static_cast<float>(sprite_t(S, OWNT)), C};
    };
    // Texture row 0 is the image's top, drawn at y = H.
    V[0] = corner(0, S.H, 0, 0);
    V[1] = corner(0, 0, 0, S.HFAK);
    V[2] = corner(S.B, 0, S.BFAK, S.HFAK);
    V[3] = corner(S.B, S.H, S.BFAK, 0);
}

// ---- sprites ----

void PUT_SPRITE(int32_t NR, double X, double Y, double BB, double HH, double GRAD, const COLORTYP& C, bool MIRROR) {
    if (!sprite_usable(NR)) return;
    const SPRITETYP& s = SPRITELIST[NR];
    if (run.depth > 0) {
        add_to_run(s, X, Y, BB, HH, GRAD, C, MIRROR);
        return;
    }
    gl().PUSHMATRIX();
    gl().TRANSLATE(X, Y, 0);
    gl().ROTATE(GRAD, 0, 0, 1);
    gl().SCALE(BB, HH, 1);
    // The mirror acts in the sprite's own frame, before the rotation above.
    if (MIRROR) gl().ROTATE(180, 0, 1, 0);
    gl().TRANSLATE(-s.B / 2.0, -s.H / 2.0, 0);
    gl().COLOR(C);
    gl().CALLLIST(s.LISTID);
    gl().POPMATRIX();
}

void GRADIENT_SPRITE(int32_t NR, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const COLORTYP& CTL,
                     const COLORTYP& CTR, const COLORTYP& CDL, const COLORTYP& CDR) {
    if (!sprite_usable(NR)) return;
    const SPRITETYP& s = SPRITELIST[NR];
    if (s.B <= 0 || s.H <= 0) return;
    const double sx = (static_cast<double>(X2) - X1) / s.B;
    const double ty = (static_cast<double>(Y1) - Y2) / s.H;
    gl().BINDTEXTURE(s.ID);
    gl().BEGIN(DM_QUADS);
    gl().COLOR(CTL);
    gl().TEXCOORD(sprite_s(s, 0), sprite_t(s, 0));
    gl().VERTEX(X1, Y1);
    gl().COLOR(CTR);
    gl().TEXCOORD(sprite_s(s, sx), sprite_t(s, 0));
    gl().VERTEX(X2, Y1);
    gl().COLOR(CDR);
    gl().TEXCOORD(sprite_s(s, sx), sprite_t(s, ty));
    gl().VERTEX(X2, Y2);
    gl().COLOR(CDL);
    gl().TEXCOORD(sprite_s(s, 0), sprite_t(s, ty));
    gl().VERTEX(X1, Y2);
    gl().END();
}

// ---- untextured primitives ----

void LINE(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const COLORTYP& C) {
    untextured u;
    gl().COLOR(C);
    gl().BEGIN(DM_LINES);
    gl().VERTEX(X1, Y1);
    gl().VERTEX(X2, Y2);
    gl().END();
}

void HLINE(int32_t X1, int32_t X2, int32_t Y, const COLORTYP& C) { LINE(X1, Y, X2, Y, C); }

void VLINE(int32_t Y1, int32_t Y2, int32_t X, const COLORTYP& C) { LINE(X, Y1, X, Y2, C); }

namespace {

// The rectangle's corners in C, drawn as MODE (filled or outlined).
void box(DRAWMODE MODE, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const COLORTYP& C) {
    untextured u;
    gl().COLOR(C);
    gl().BEGIN(MODE);
    gl().VERTEX(X1, Y2);
    gl().VERTEX(X2, Y2);
    gl().VERTEX(X2, Y1);
    gl().VERTEX(X1, Y1);
    gl().END();
}

}  // namespace

void PBOX(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const COLORTYP& C) { box(DM_QUADS, X1, Y1, X2, Y2, C); }

void BOX(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const COLORTYP& C) { box(DM_LINE_LOOP, X1, Y1, X2, Y2, C); }

void CIRCLE(int32_t X, int32_t Y, int32_t R, const COLORTYP& C) {
    untextured u;
    gl().COLOR(C);
    gl().BEGIN(DM_LINE_LOOP);
    for (size_t i = 0; i < CIRCLESTEPN; i++) gl().VERTEX(X + R * UNITCIRCLE[i].S, Y + R * UNITCIRCLE[i].C);
    gl().END();
}

void PCIRCLE(int32_t X, int32_t Y, int32_t R, const COLORTYP& C1, const COLORTYP& C2) {
    untextured u;
    gl().BEGIN(DM_TRIANGLE_FAN);
    colored_vertex(C2, X, Y);
    gl().COLOR(C1);
    for (const UNITPOINT& p : UNITCIRCLE) gl().VERTEX(X + R * p.S, Y + R * p.C);
    gl().END();
}

void PLATE(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t EDGE, bool CENTER, const COLORTYP& C,
           const COLORTYP& CEDGE) {
    // Inner corners, as doubles so that no EDGE overflows them.
    const double ix1 = static_cast<double>(X1) + EDGE, ix2 = static_cast<double>(X2) - EDGE;
    const double iy1 = static_cast<double>(Y1) - EDGE, iy2 = static_cast<double>(Y2) + EDGE;
    untextured u;
    gl().BEGIN(DM_QUADS);
    if (EDGE > 0) {
        // top, left, right, bottom: two outer corners, then the two inner ones
        colored_vertex(CEDGE, X1, Y1);
        colored_vertex(CEDGE, X2, Y1);
        colored_vertex(C, ix2, iy1);
        colored_vertex(C, ix1, iy1);

        colored_vertex(CEDGE, X1, Y2);
        colored_vertex(CEDGE, X1, Y1);
        colored_vertex(C, ix1, iy1);
        colored_vertex(C, ix1, iy2);

        colored_vertex(CEDGE, X2, Y1);
        colored_vertex(CEDGE, X2, Y2);
        colored_vertex(C, ix2, iy2);
        colored_vertex(C, ix2, iy1);

        colored_vertex(CEDGE, X2, Y2);
        colored_vertex(CEDGE, X1, Y2);
        colored_vertex(C, ix1, iy2);
        colored_vertex(C, ix2, iy2);
    }
    if (CENTER) {
        const double cx1 = EDGE > 0 ? ix1 : X1, cx2 = EDGE > 0 ? ix2 : X2;
        const double cy1 = EDGE > 0 ? iy1 : Y1, cy2 = EDGE > 0 ? iy2 : Y2;
        gl().COLOR(C);
        gl().VERTEX(cx1, cy2);
        gl().VERTEX(cx2, cy2);
        gl().VERTEX(cx2, cy1);
        gl().VERTEX(cx1, cy1);
    }
    gl().END();
}

// ---- sectors and rings ----

void PCIRCLESECTOR(double X, double Y, double R, double W1, double W2, const COLORTYP& C1, const COLORTYP& C2) {
    untextured u;
    gl().BEGIN(DM_TRIANGLE_FAN);
    colored_vertex(C2, X, Y);
    gl().COLOR(C1);
    rim_angles(W1, W2, [&](double t, int32_t) { sector_vertex(X, Y, R, t); });
    gl().END();
}

namespace {

// The reach table of a light cone: FIELDN cells, entry FIELDN the copy of entry 0.  The index
// is always brought into range with a true modulo, so no angle can put it outside the table.
struct reach_table {
    double* field = nullptr;
    int32_t n = 0;
    int32_t index = 0;
    double step = 0;   // radians per cell
    double angle = 0;  // field angle of the next cell, radians

    int32_t wrapped(int64_t I) const {
        const int64_t m = n - 1;
        int64_t r = I % m;
        return static_cast<int32_t>(r < 0 ? r + m : r);
    }
    void start(double W0) {
        step = 2 * PI / (n - 1);
        angle = W0 * DEG;
        double q = std::trunc(angle / step);
        int64_t i = std::isfinite(q) ? static_cast<int64_t>(std::clamp(q, -1e15, 1e15)) : 0;
        index = wrapped(wrapped(i) - n / 4);
    }
    // After a rim vertex at angle T (degrees) with radius R: fill cells until the field angle
    // has caught up with T; at least one, and never more than one turn's worth.
    void fill(double T, double R) {
        const double t = T * DEG;
        int32_t k = 0;
        do {
            field[index] = R;
            index++;
            if (index >= n) index = 0;
            angle += step;
            k++;
        } while (angle < t && k < n);
    }
    void finish() { field[n] = field[0]; }
};

}  // namespace

namespace {

// A light cone's shoulders: the ramps from R / 10 up to R on both sides of the cone, RIMSTEP
// apart.  A cone of less than a degree is a plain sector and has none.
struct cone_shoulders {
    bool plain = false;
    double shoulder = 0;  // degrees
    int32_t steps = 0;
    double r2 = 0, rate = 0;
};

cone_shoulders shoulders(double R, double W1, double W2) {
    cone_shoulders c;
    const double s = 360 - (W2 - W1);
    c.plain = !(s <= 359);
    // in single precision; a cone wider than the circle has none
    c.shoulder = std::max(std::min(static_cast<float>(s) / 2.0f, 45.0f), 0.0f);
    c.steps = static_cast<int32_t>(c.shoulder / RIMSTEP);
    c.r2 = R / 10;
    c.rate = c.steps > 0 ? 0.9 * R / c.steps : 0;
    return c;
}

}  // namespace

double LIGHTSECTOR_REACH(double R, double W1, double W2, double A1, double A2) {
    const cone_shoulders c = shoulders(R, W1, W2);
    if (c.plain || !(A2 - A1 < 360)) return R;
    // The gap between the arc and the cone, the shorter way round.
    double apart = std::fmod(std::fabs((A1 + A2) / 2 - (W1 + W2) / 2), 360.0);
    if (apart > 180) apart = 360 - apart;
    const double gap = apart - (A2 - A1) / 2 - (W2 - W1) / 2;
    if (!(gap > 0)) return R;
    if (!(gap < c.shoulder)) return c.r2;
    // A rim vertex on a shoulder stands at most one step farther out than its angle says, a
    // chord reaches no farther than its outer end: two steps' rise above the ramp bound both.
    return std::clamp(c.r2 + ((c.shoulder - gap) / RIMSTEP + 2) * c.rate, c.r2, R);
}

void LIGHTSECTOR(double X, double Y, double R, double W1, double W2, const COLORTYP& C1, const COLORTYP& C2,
                 double* RANGEFIELD, int32_t FIELDN) {
    if (RANGEFIELD)
        for (int32_t i = 0; i <= FIELDN; i++) RANGEFIELD[i] = R;
    const cone_shoulders c = shoulders(R, W1, W2);
    if (c.plain) {
        PCIRCLESECTOR(X, Y, R, W1, W2, C1, C2);
        return;
    }
    const double shoulder = c.shoulder;
    const double r2 = c.r2, rate = c.rate;
    const double w0 = W1 - shoulder, w3 = W2 + shoulder, w4 = w0 + 360;

    reach_table table;
    const bool reach = RANGEFIELD != nullptr && FIELDN >= 2;
    if (reach) {
        table.field = RANGEFIELD;
        table.n = FIELDN;
        table.start(w0);
    }
    auto rim = [&](double t, double r) {
        gl().VERTEX(r * std::sin(t * DEG), -r * std::cos(t * DEG));
        if (reach) table.fill(t, r);
    };

    untextured u;
    gl().PUSHMATRIX();
    gl().TRANSLATE(X, Y, 0);
    gl().BEGIN(DM_TRIANGLE_FAN);
    colored_vertex(C2, 0, 0);
    gl().COLOR(C1);
    // rising shoulder
    double r = r2;
    for (int32_t k = 0; k < RIMSTEPMAXN; k++) {
        double t = w0 + k * RIMSTEP;
        if (!(t < W1)) break;
        rim(t, r);
        r += rate;
    }
    // the cone itself
    rim_angles(W1, W2, [&](double t, int32_t) { rim(t, R); });
    // falling shoulder
    r = R;
    for (int32_t k = 1; k < RIMSTEPMAXN; k++) {
        double t = W2 + k * RIMSTEP;
        if (!(t < w3)) break;
        rim(t, r);
        r -= rate;
    }
    rim(w3, r2);
    // the dim rest of the circle
    for (int32_t k = 1; k < RIMSTEPMAXN; k++) {
        double t = w3 + k * RIMSTEP;
        if (!(t < w4)) break;
        rim(t, r2);
    }
    rim(w4, r2);
    gl().END();
    gl().POPMATRIX();
    if (reach) table.finish();
}

namespace {

// A ring sector as a quad strip: per rim angle the vertex at R2 in C2, then the one at R1 in C1.
// DASHED: the pair at W1 is drawn in full; the pairs after it count from 0 and only the odd
// ones are, the others fade to transparent (the pair at W2 counts on).
void ring(double X, double Y, double R1, double R2, double W1, double W2, const COLORTYP& C1, const COLORTYP& C2,
          bool DASHED) {
    const COLORTYP c1t = transparent(C1), c2t = transparent(C2);
    untextured u;
    gl().BEGIN(DM_QUAD_STRIP);
    rim_angles(W1, W2, [&](double t, int32_t k) {
        bool full = !DASHED || k == 0 || (k - 1) % 2 == 1;
        gl().COLOR(full ? C2 : c2t);
        sector_vertex(X, Y, R2, t);
        gl().COLOR(full ? C1 : c1t);
        sector_vertex(X, Y, R1, t);
    });
    gl().END();
}

}  // namespace

void TORUS(double X, double Y, double R1, double R2, double W1, double W2, const COLORTYP& C1, const COLORTYP& C2) {
    ring(X, Y, R1, R2, W1, W2, C1, C2, false);
}

void FENCETORUS(double X, double Y, double R1, double R2, double W1, double W2, const COLORTYP& C1,
                const COLORTYP& C2) {
    ring(X, Y, R1, R2, W1, W2, C1, C2, true);
}

namespace {

// The solid ring between R1 and R2, then its edges fading out over EDGE inward and outward.
void outlined_ring(double X, double Y, double R1, double R2, double W1, double W2, double EDGE, const COLORTYP& COL,
                   bool DASHED) {
    const COLORTYP t = transparent(COL);
    ring(X, Y, R1, R2, W1, W2, COL, COL, DASHED);
    ring(X, Y, R2, R2 - EDGE, W1, W2, COL, t, DASHED);
    ring(X, Y, R1 + EDGE, R1, W1, W2, t, COL, DASHED);
}

}  // namespace

void OUTLINESECTOR(double X, double Y, double R1, double R2, double W1, double W2, double EDGE, COLORTYP COL) {
    outlined_ring(X, Y, R1, R2, W1, W2, EDGE, COL, false);
}

void OUTLINEFENCESECTOR(double X, double Y, double R1, double R2, double W1, double W2, double EDGE, COLORTYP COL) {
    outlined_ring(X, Y, R1, R2, W1, W2, EDGE, COL, true);
}

// ---- feathered rectangles ----

void TILE(double X1, double Y1, double X2, double Y2, double EDGE, const COLORTYP& C, bool T, bool R, bool D, bool L,
          int32_t TA, int32_t TB, int32_t RA, int32_t RB, int32_t DA, int32_t DB, int32_t LA, int32_t LB) {
    feathered_rect(X1, Y1, X2, Y2, EDGE, C, C, strips{T, R, D, L, TA, TB, RA, RB, DA, DB, LA, LB});
}

void QUAD(double X1, double Y1, double X2, double Y2, const COLORTYP& C) {
    TILE(X1, Y1, X2, Y2, 1, C, true, true, true, true, 1, 1, 1, 1, 1, 1, 1, 1);
}

void PATH(double X1, double Y1, double X2, double Y2, const COLORTYP& C1, const COLORTYP& C2) {
    feathered_rect(X1, Y1, X2, Y2, 1, C1, C2, strips{true, true, true, true, 1, 1, 1, 1, 1, 1, 1, 1});
}

// The pieces of a frame feather the borders that face away from the frame body.  Where two
// pieces join, their strips run on straight (end 0); at an outer corner the two strips of a
// piece mitre (1); at an inner corner they are pulled in (-1) to meet the neighbour's mitre.
void OUTERFRAME(double X1, double Y1, double X2, double Y2, double W, double BLANKX, double BLANKW, const COLORTYP& C) {
    //                  T  TA TB    R  RA RB    D  DA DB    L  LA LB
    if (BLANKW > 0) {
        const double gapl = X1 + BLANKX, gapr = X1 + BLANKX + BLANKW;
        piece(X1, Y1 + W, gapl, Y1, C, sides(1, 0, 1, 1, 1, 1, 1, 1, -1, 0, 0, 0));
        piece(gapr, Y1 + W, X2, Y1, C, sides(1, 1, 0, 0, 0, 0, 1, -1, 1, 1, 1, 1));
    } else {
        piece(X1, Y1 + W, X2, Y1, C, sides(1, 0, 0, 0, 0, 0, 1, -1, -1, 0, 0, 0));
    }
    piece(X1, Y2, X2, Y2 - W, C, sides(1, -1, -1, 0, 0, 0, 1, 0, 0, 0, 0, 0));
    piece(X1 - W, Y1, X1, Y2, C, sides(0, 0, 0, 1, -1, -1, 0, 0, 0, 1, 0, 0));
    piece(X2, Y1, X2 + W, Y2, C, sides(0, 0, 0, 1, 0, 0, 0, 0, 0, 1, -1, -1));
    piece(X1 - W, Y1 + W, X1, Y1, C, sides(1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1));
    piece(X2, Y1 + W, X2 + W, Y1, C, sides(1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0));
    piece(X2, Y2, X2 + W, Y2 - W, C, sides(0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0));
    piece(X1 - W, Y2, X1, Y2 - W, C, sides(0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 0));
}

void FRAMECORNERS(double SIZE, double LEGSIZE, double WIDTH, const COLORTYP& C) {
    const double h = SIZE / 2, l = LEGSIZE, w = WIDTH;
    //                  T  TA TB    R  RA RB    D  DA DB    L  LA LB
    // upper left: corner, upper leg, left leg
    piece(-h - w, h + w, -h, h, C, sides(1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1));
    piece(-h, h + w, -l, h, C, sides(1, 0, 1, 1, 1, 1, 1, 1, -1, 0, 0, 0));
    piece(-h - w, h, -h, l, C, sides(0, 0, 0, 1, -1, 1, 1, 1, 1, 1, 1, 0));
    // upper right
    piece(h, h + w, h + w, h, C, sides(1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0));
    piece(l, h + w, h, h, C, sides(1, 1, 0, 0, 0, 0, 1, -1, 1, 1, 1, 1));
    piece(h, h, h + w, l, C, sides(0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, -1));
    // lower right
    piece(h, -h, h + w, -h - w, C, sides(0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0));
    piece(l, -h, h, -h - w, C, sides(1, 1, -1, 0, 0, 0, 1, 0, 1, 1, 1, 1));
    piece(h, -l, h + w, -h, C, sides(1, 1, 1, 1, 1, 0, 0, 0, 0, 1, -1, 1));
    // lower left
    piece(-h - w, -h, -h, -h - w, C, sides(0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 0));
    piece(-h, -h, -l, -h - w, C, sides(1, -1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0));
    piece(-h - w, -l, -h, -h, C, sides(1, 1, 1, 1, 1, -1, 0, 0, 0, 1, 0, 1));
}

void MIX_COLORS(COLORTYP C1, COLORTYP C2, double BALANCE, COLORTYP& CRES) {
    auto mix = [BALANCE](float a, float b) { return static_cast<float>(a + (static_cast<double>(b) - a) * BALANCE); };
    CRES = COLORTYP{mix(C1.R, C2.R), mix(C1.G, C2.G), mix(C1.B, C2.B), mix(C1.A, C2.A)};
}
