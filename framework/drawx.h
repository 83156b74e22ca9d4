// 2-D drawing: the immediate-mode vocabulary that menus, dialogs, the HUD and the world draw
// with.  Sprites with centre, rotation, scale, mirroring and tint; lines, boxes, discs, circle
// and ring sectors, a soft light cone, bevelled plates and rectangles with feathered edges.
//
// Everything goes into the current GL matrix and relies on the standing state the front end
// sets after every (re)creation of the view: 2-D texturing and alpha blending on, the
// orthographic projection with y pointing up.  Untextured primitives switch texturing off for
// themselves and on again at their end; every operation leaves the matrix stack as it found
// it; the current GL colour stays at the last colour used.  Main thread only.
//
// Angles are degrees.  For sectors and rings the point at angle a and radius r around (X, Y) is
// (X + r sin a, Y - r cos a): angle 0 points toward smaller y.  Their rims are built in steps
// of 7.2 degrees (50 to the circle): W1, W1 + 7.2, ... while below W2, and W2 itself.
//
// Discs and sectors are coloured C2 at the centre and C1 at the rim (PCIRCLE, PCIRCLESECTOR,
// LIGHTSECTOR); the callers we have pass one colour for both.
//
// In the feathered rectangles (TILE, QUAD, PATH, OUTERFRAME) Y1 is the upper edge and Y2 the
// lower one.
#pragma once
#include <cstdint>

struct SPRITETYP;

struct COLORTYP {  // red, green, blue, alpha, each 0 .. 1
    float R = 0, G = 0, B = 0, A = 0;
};
static_assert(sizeof(COLORTYP) == 16);

// ---- the fixed colours ----

inline constexpr COLORTYP C_BLACK{0, 0, 0, 1};
inline constexpr COLORTYP C_TRANS{0, 0, 0, 0};
inline constexpr COLORTYP C_WHITE{1, 1, 1, 1};
inline constexpr COLORTYP C_YELLOW{1, 1, 0, 1};
inline constexpr COLORTYP C_ORANGE{1, 0.5f, 0, 1};
inline constexpr COLORTYP C_BROWN{1, 0.5f, 0.5f, 1};
inline constexpr COLORTYP C_GRAY2{0.1f, 0.1f, 0.1f, 1};
inline constexpr COLORTYP C_GRAY4{0.2f, 0.2f, 0.2f, 1};
inline constexpr COLORTYP C_GRAY5{0.25f, 0.25f, 0.25f, 1};
inline constexpr COLORTYP C_GRAY6{0.3f, 0.3f, 0.3f, 1};
inline constexpr COLORTYP C_GRAY8{0.4f, 0.4f, 0.4f, 1};
inline constexpr COLORTYP C_GRAY10{0.5f, 0.5f, 0.5f, 1};
inline constexpr COLORTYP C_LILA{1, 0, 1, 1};
inline constexpr COLORTYP C_CYAN{0, 1, 1, 1};
inline constexpr COLORTYP C_LLRED{1, 0, 0, 1};
inline constexpr COLORTYP C_LRED{0.8f, 0, 0, 1};
inline constexpr COLORTYP C_LLGREEN{0, 1, 0, 1};
inline constexpr COLORTYP C_LGREEN{0, 0.8f, 0, 1};
inline constexpr COLORTYP C_GREEN{0, 0.6f, 0, 1};
inline constexpr COLORTYP C_LLBLUE{0, 0, 1, 1};
inline constexpr COLORTYP C_LBLUE{0, 0, 0.8f, 1};

// ---- the themed colours, filled from the colour file while loading (grafic/color) ----

// The dialog toolkit's.
extern COLORTYP C_OUTLINE_EDGE, C_CURSOR, C_MENU_BG, C_MENU_EDGE, C_GROUP_EDGE, C_BUTTON_BG_NORMAL, C_BUTTON_BG_VOID,
    C_BUTTON_BG_FOCUS, C_BUTTON_BG_BLINK, C_BUTTON_TXT_NORMAL, C_BUTTON_TXT_VOID, C_BUTTON_TXT_FOCUS,
    C_BUTTON_EDGE_NORMAL, C_BUTTON_EDGE_VOID, C_BUTTON_EDGE_FOCUS, C_ELEMENT_BG_NORMAL, C_ELEMENT_BG_FOCUS, C_HEADLINE,
    C_LETTERING, C_SLIDER_NORMAL, C_SLIDER_FOCUS, C_CONTENT_BG, C_CONTENT_BG_INACTIVE, C_CONTENT_SELECTED,
    C_CONTENT_TXT, C_CONTENT_TXT_INACTIVE, C_CONTENT_TXT_BLOCKED, C_CHECK_BG, C_CELL_MARK_SELECTED_FRAME,
    C_CELL_MARK_SELECTED_BG, C_CELL_MARK_OVER, C_CELL_MARK_OVER_BLOCKED, C_TOOLTIP_BG, C_TOOLTIP_EDGE, C_BAR_NEUTRAL;
// Bars, mounts and squads.
extern COLORTYP C_BAR_DAMAGE, C_BAR_WRECK, C_SLOT, C_IMAGE_EMPTY, C_SQUAD_LEADER, C_SQUAD_NEUTRAL;
// The head-up display.
extern COLORTYP C_HUD_WARNING, C_HUD_RELOAD, C_HUD_MSG_TXT, C_HUD_MSG_TXT_E, C_HUD_MSG_NAME, C_HUD_SHIELD_PLAYER,
    C_HUD_SHIELD_FRIEND, C_HUD_SHIELD_FOE, C_HUD_DAMAGE_PLAYER, C_HUD_DAMAGE_FRIEND, C_HUD_DAMAGE_FOE, C_HUD_SHIELDHIT,
    C_HUD_DAMAGEHIT, C_HUD_SPEED, C_HUD_SPEED_TXT, C_HUD_SPECIAL, C_HUD_SPECIAL_BLOCK, C_HUD_DIST, C_HUD_DIST_TXT,
    C_HUD_TELE, C_HUD_MASS_TXT, C_HUD_TARGCLASS, C_HUD_TARGTYP, C_HUD_TARGNAME, C_HUD_ROCKET_TXT, C_HUD_INFO_NORMAL,
    C_HUD_INFO_ACTIVE, C_HUD_INFO_INACTIVE, C_HUD_WEAPON_PIC_ACTIVE, C_HUD_WEAPON_TXT_ACTIVE,
    C_HUD_WEAPON_ERG_ACTIVE_NONBLOCK, C_HUD_WEAPON_ERG_ACTIVE_BLOCK, C_HUD_COMMAND, C_HUD_COMMAND_TARGET,
    C_HUD_COMMAND_SUB_TXT, C_HUD_COMMAND_SUB_HP;
// The radar.
extern COLORTYP C_RADAR_ASTEROID, C_RADAR_COMMANDER, C_RADAR_PLAYER, C_RADAR_FRIEND, C_RADAR_FOE, C_RADAR_PRIME,
    C_RADAR_ROCKET, C_RADAR_BELT_INNER, C_RADAR_BELT_OUTER;
// World markers.
extern COLORTYP C_MARK_NAVPOINT_TOVISIT, C_MARK_NAVPOINT_VISITED, C_MARK_ASTEROID, C_MARK_FRIEND_HP,
    C_MARK_FRIEND_DAMAGE, C_MARK_FRIENDPRIME_HP, C_MARK_FRIENDPRIME_DAMAGE, C_MARK_COMMANDER_HP,
    C_MARK_COMMANDER_DAMAGE, C_MARK_SUBORDINATE_HP, C_MARK_SUBORDINATE_DAMAGE, C_MARK_FOE_HP, C_MARK_FOE_DAMAGE,
    C_MARK_FOEPRIME_HP, C_MARK_FOEPRIME_DAMAGE, C_MARK_CARRIER, C_MARK_DREAD_WEAPON, C_MARK_DREAD_ROCKET,
    C_MARK_COLLISION, C_MARK_RADIO, C_MARK_CURSOR, C_MARK_RANGE_WEAPON_PILOT_NEAR, C_MARK_RANGE_WEAPON_PILOT_FAR,
    C_MARK_RANGE_WEAPON_AUTO_NEAR, C_MARK_RANGE_WEAPON_AUTO_FAR, C_MARK_ROCKET_TARGET_INRANGE,
    C_MARK_ROCKET_TARGET_NOTINRANGE, C_MARK_WEAPON_AUTO_TARGET_INRANGE, C_MARK_WEAPON_AUTO_TARGET_NOTINRANGE,
    C_MARK_WEAPON_PILOT_TARGET_NOTINFRONT, C_MARK_WEAPON_PILOT_TARGET_INRANGE, C_MARK_WEAPON_PILOT_TARGET_NOTINRANGE;
// The mission editor.
extern COLORTYP C_EDIT_CURSOR, C_EDIT_GRID, C_EDIT_ZERO, C_EDIT_SPAWNER, C_EDIT_PASSIVE, C_EDIT_TRIGGER, C_EDIT_COURSE,
    C_EDIT_WAYPOINT, C_EDIT_REGION, C_EDIT_FOE, C_EDIT_FOE_FOCUS, C_EDIT_FRIEND, C_EDIT_FRIEND_FOCUS, C_EDIT_PLAYER,
    C_EDIT_PASSIVE_RANDOM, C_EDIT_VECTOR, C_EDIT_ATTACKDIST;

// ---- polygon stipple masks: 32 rows of 4 bytes, the four bytes of a row equal ----

constexpr int32_t STIPPLESIZE = 128;
extern const uint8_t STIPPLE1[STIPPLESIZE];  // diagonal hatching, one pixel in four
extern const uint8_t STIPPLE2[STIPPLESIZE];  // checkerboard, half the pixels
extern const uint8_t STIPPLE4[STIPPLESIZE];  // sparse dots, one pixel in sixteen

// ---- sprites ----

// Sprite NR centred on (X, Y), rotated GRAD degrees counter-clockwise, scaled by BB and HH (1 =
// its own pixel size), mirrored in its own frame when MIRROR, tinted by C.  A number that is no
// sprite draws nothing (and is warned about once).
void PUT_SPRITE(int32_t NR, double X, double Y, double BB, double HH, double GRAD, const COLORTYP& C, bool MIRROR);
// Runs of sprites in one draw: between SPRITE_RUN_BEGIN and SPRITE_RUN_END (they nest), PUT_SPRITE
// collects consecutive sprites of one texture as quads placed where their own matrix would put
// them, in the matrix current at the time.  The run so far is drawn before any other call of
// draw_backend (every primitive, every text, every matrix or texture change) and before the GL
// state calls of the dialogs and the level passes, so the order and the blending stay; at the
// end it is drawn and the backend that was in place is back.
void SPRITE_RUN_BEGIN();
void SPRITE_RUN_END();
// The run so far drawn now (for a GL state change made outside draw_backend).
void FLUSH_SPRITES();
// The rectangle tiled with sprite NR's texture at one texel per unit, a colour per corner
// (CTL at (X1, Y1), CTR at (X2, Y1), CDR at (X2, Y2), CDL at (X1, Y2); Y1 is the upper edge).
void GRADIENT_SPRITE(int32_t NR, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const COLORTYP& CTL,
                     const COLORTYP& CTR, const COLORTYP& CDL, const COLORTYP& CDR);

// ---- untextured primitives ----

void LINE(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const COLORTYP& C);
void HLINE(int32_t X1, int32_t X2, int32_t Y, const COLORTYP& C);
void VLINE(int32_t Y1, int32_t Y2, int32_t X, const COLORTYP& C);
void PBOX(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const COLORTYP& C);
void BOX(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const COLORTYP& C);
void CIRCLE(int32_t X, int32_t Y, int32_t R, const COLORTYP& C);
void PCIRCLE(int32_t X, int32_t Y, int32_t R, const COLORTYP& C1, const COLORTYP& C2);
// A plate with a bevel EDGE wide inside the rectangle (Y1 upper): outer corners CEDGE, inner
// corners C; the inner rectangle is filled with C when CENTER.
void PLATE(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t EDGE, bool CENTER, const COLORTYP& C,
           const COLORTYP& CEDGE);

// ---- sectors and rings ----

void PCIRCLESECTOR(double X, double Y, double R, double W1, double W2, const COLORTYP& C1, const COLORTYP& C2);
// A soft light cone: rim R inside W1 .. W2, ramps of up to 45 degrees on both sides, R / 10
// elsewhere.  When RANGEFIELD is given (FIELDN + 1 entries) it receives the rim radius per
// direction: FIELDN cells around the circle, entry FIELDN a copy of entry 0.
void LIGHTSECTOR(double X, double Y, double R, double W1, double W2, const COLORTYP& C1, const COLORTYP& C2,
                 double* RANGEFIELD, int32_t FIELDN);
// How far that cone (R, W1, W2) reaches from its centre at most in the directions A1 .. A2
// (degrees as W1 and W2 are, A1 <= A2): R where the arc meets the cone, less on the shoulders,
// R / 10 beyond them; never less than the drawn rim, though a little more on the shoulders.
double LIGHTSECTOR_REACH(double R, double W1, double W2, double A1, double A2);
// Ring sector: C1 at radius R1, C2 at radius R2, shaded between.
void TORUS(double X, double Y, double R1, double R2, double W1, double W2, const COLORTYP& C1, const COLORTYP& C2);
// The same, every other 7.2-degree segment fading to transparent: a dashed ring.
void FENCETORUS(double X, double Y, double R1, double R2, double W1, double W2, const COLORTYP& C1, const COLORTYP& C2);
// Solid ring sector between the outer radius R1 and the inner radius R2, fading out over EDGE
// on both sides.
void OUTLINESECTOR(double X, double Y, double R1, double R2, double W1, double W2, double EDGE, COLORTYP COL);
void OUTLINEFENCESECTOR(double X, double Y, double R1, double R2, double W1, double W2, double EDGE, COLORTYP COL);

// ---- feathered rectangles ----

// The rectangle in C, with a strip EDGE wide fading outward on each side whose flag is set (T
// upper, R right, D lower, L left).  Each strip has two end values, A where a clockwise walk
// round the rectangle enters it and B where it leaves (T: A left; R: A upper; D: A right; L: A
// lower): -1 pulls that outer corner inward by EDGE, 0 keeps it square, 1 pushes it outward (a
// mitre that meets the neighbouring strip's).  Values beyond -1 .. 1 are taken as -1 or 1.
void TILE(double X1, double Y1, double X2, double Y2, double EDGE, const COLORTYP& C, bool T, bool R, bool D, bool L,
          int32_t TA, int32_t TB, int32_t RA, int32_t RB, int32_t DA, int32_t DB, int32_t LA, int32_t LB);
// A rectangle with a 1-unit feathered border all round.
void QUAD(double X1, double Y1, double X2, double Y2, const COLORTYP& C);
// A rectangle shaded from C1 along Y1 to C2 along Y2, with a 1-unit border fading out.
void PATH(double X1, double Y1, double X2, double Y2, const COLORTYP& C1, const COLORTYP& C2);
// A frame W wide outside the rectangle, feathered on both sides; when BLANKW > 0 the upper side
// leaves a gap BLANKW wide at X1 + BLANKX (for a title).
void OUTERFRAME(double X1, double Y1, double X2, double Y2, double W, double BLANKX, double BLANKW, const COLORTYP& C);
// Four corner brackets WIDTH thick outside the square of side SIZE round the current origin,
// each side open between -LEGSIZE and +LEGSIZE.
void FRAMECORNERS(double SIZE, double LEGSIZE, double WIDTH, const COLORTYP& C);

// CRES := C1 + (C2 - C1) x BALANCE for every channel; BALANCE outside 0 .. 1 extrapolates.
void MIX_COLORS(COLORTYP C1, COLORTYP C2, double BALANCE, COLORTYP& CRES);

// ---- the GL calls of the drawing units, as procedure variables ----

// The defaults call OpenGL; tests put a recorder in their place.  The text drawer uses the
// same record.
enum DRAWMODE : uint32_t { DM_LINES, DM_LINE_STRIP, DM_LINE_LOOP, DM_TRIANGLE_FAN, DM_QUADS, DM_QUAD_STRIP };
// One corner of a textured quad of a batch, in the current matrix's units.
struct QUADVERTEX {
    float X = 0, Y = 0;
    float S = 0, T = 0;
    COLORTYP C{};
};
struct DRAWBACKEND {
    void (*BEGIN)(DRAWMODE MODE);
    void (*END)();
    void (*VERTEX)(double X, double Y);
    void (*TEXCOORD)(double S, double T);
    void (*COLOR)(const COLORTYP& C);
    void (*TEXTURING)(bool ON);
    void (*BINDTEXTURE)(uint32_t ID);
    void (*PUSHMATRIX)();
    void (*POPMATRIX)();
    void (*TRANSLATE)(double X, double Y, double Z);
    void (*ROTATE)(double ANGLE, double X, double Y, double Z);
    void (*SCALE)(double X, double Y, double Z);
    void (*CALLLIST)(uint32_t LIST);
    void (*CLEAR)();  // the colour and the stencil buffer, for a new frame
    // N corners (N / 4 quads, each four corners round it) from the bound texture, each corner
    // in its own colour, in one draw; the current colour is undefined after it.
    void (*QUADS)(const QUADVERTEX* V, int32_t N);
};
extern DRAWBACKEND draw_backend;
// Quads gathered for one draw: consecutive quads of one texture, in the order they came.  Fixed
// capacity (QUADN quads), so nothing is made or freed per frame.
template <int32_t QUADN>
struct QUADBATCHTYP {
    QUADVERTEX CORNERS[QUADN * 4];
    int32_t N = 0;  // corners gathered
    uint32_t TEXTURE = 0;
    COLORTYP LAST{};  // current after the batch, as after its last quad drawn alone
};
// What B holds, drawn through BACKEND in one draw; B is empty after it and the current colour is
// its last quad's.
template <int32_t QUADN>
void DRAW_QUADBATCH(QUADBATCHTYP<QUADN>& B, const DRAWBACKEND& BACKEND) {
    if (B.N == 0) return;
    const int32_t n = B.N;
    B.N = 0;
    BACKEND.BINDTEXTURE(B.TEXTURE);
    BACKEND.QUADS(B.CORNERS, n);
    BACKEND.COLOR(B.LAST);
}
// Room in B for one more quad of TEXTURE whose last corner's colour is LAST: what B holds is
// drawn through BACKEND first when it is of another texture or B is full.  Returns where the
// quad's four corners go.
template <int32_t QUADN>
QUADVERTEX* QUADBATCH_ROOM(QUADBATCHTYP<QUADN>& B, uint32_t TEXTURE, const COLORTYP& LAST, const DRAWBACKEND& BACKEND) {
    if (B.N > 0 && B.TEXTURE != TEXTURE) DRAW_QUADBATCH(B, BACKEND);
    if (B.N + 4 > QUADN * 4) DRAW_QUADBATCH(B, BACKEND);
    B.TEXTURE = TEXTURE;
    B.LAST = LAST;
    QUADVERTEX* v = B.CORNERS + B.N;
    B.N += 4;
    return v;
}
// Sprite S's four corners into V, each in colour C: centred on (X, Y), scaled by SX and SY in its
// own frame, mirrored there when MIRROR, then rotated ANGLE degrees counter-clockwise; the
// corners and texture coordinates its display list has, in that order.
void SPRITE_CORNERS(const SPRITETYP& S, double X, double Y, double ANGLE, double SX, double SY, bool MIRROR,
                    const COLORTYP& C, QUADVERTEX* V);
// The GL backend back in place, and no bad sprite number warned about yet.  The colours are the
// colour file's (reset_hud).
void reset_drawx();
