#include "render/viewshadow.h"

#include <algorithm>
#include <cmath>

#include "framework/kornum.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/play.h"
#include "model/tuning.h"
#include "render/levels.h"
#include "world/world.h"

namespace {

constexpr COLORTYP rgb(int R, int G, int B) {
    return COLORTYP{static_cast<float>(R) / 255, static_cast<float>(G) / 255, static_cast<float>(B) / 255, 1};
}
constexpr COLORTYP SHADECOLOR = rgb(13, 17, 28);
constexpr COLORTYP SHADESLOWCOLOR = rgb(56, 26, 26);
constexpr COLORTYP SILHOUETTECOLOR = rgb(52, 68, 112);
constexpr COLORTYP SILHOUETTESLOWCOLOR = rgb(224, 104, 104);
constexpr int32_t VISIBLEMARK = 2, SILHOUETTEMARK = 1;
constexpr uint32_t DEVICESCANNER = 2;  // ACTIVEDEVICES: the scanner shows the silhouettes

bool reference_jammed() {
    const IOBJTYP& R = IOBJS[VIEW.REFOBJ];
    return R.TYP == SHIP && R.ship.CONTROLVAL != 0;
}

void screen_box(const COLORTYP& C) {
    draw_backend.PUSHMATRIX();
    level_gl.LOADIDENTITY();
    PBOX(0, 0, VIEW.W, VIEW.H, C);
    draw_backend.POPMATRIX();
}

// The world box (transposed as the GL takes it) round the silhouettes drawn: the stippled fill
// covers only it, not the whole screen, since no pixel outside carries the mark.
struct MARKBOX {
    double X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;  // empty while X2 < X1
};

// BOX filled in the world transform.
void world_box(const MARKBOX& BOX, const COLORTYP& C) {
    draw_backend.COLOR(C);
    draw_backend.BEGIN(DM_QUADS);
    draw_backend.VERTEX(BOX.X1, BOX.Y1);
    draw_backend.VERTEX(BOX.X2, BOX.Y1);
    draw_backend.VERTEX(BOX.X2, BOX.Y2);
    draw_backend.VERTEX(BOX.X1, BOX.Y2);
    draw_backend.END();
}

// Pass 1: the fan of the smoothed radii, FOVOFS beyond each cover, never past the sight radius.
void visible_area() {
    const IOBJTYP& R = IOBJS[VIEW.REFOBJ];
    draw_backend.BEGIN(DM_TRIANGLE_FAN);
    draw_backend.VERTEX(R.Y, R.X);
    for (int32_t i = 0; i <= VIEWSHADOWN; i++) {
        const float d = static_cast<float>(std::min(PLAY.VIEWSHADOWLASTDIST[i] + FOVOFS, static_cast<double>(FOVDIST)));
        const double X = R.X + d * static_cast<double>(VIEWSHADOWSIN[i]);
        const double Y = R.Y + d * static_cast<double>(VIEWSHADOWCOS[i]);
        draw_backend.VERTEX(Y, X);
    }
    draw_backend.END();
}

// Pass 3: the sprite of OBJ as the level drawing places it, its reach added to BOX.
void silhouette(int32_t OBJ, MARKBOX& BOX) {
    const int32_t N = object_sprite(OBJ);
    if (N == NONE) return;
    const IOBJTYP& O = IOBJS[OBJ];
    const SPRITETYP& S = SPRITELIST[N];
    // Turned any way round its centre, the sprite stays within half its scaled diagonal; a unit
    // more for the rasteriser's rounding.
    const double R = std::hypot(S.B * O.STRETCHX * O.SFAKTOR, S.H * O.STRETCHY * O.SFAKTOR) / 2 + 1;
    if (!std::isfinite(R)) {
        BOX = {-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};
    } else if (BOX.X2 < BOX.X1) {
        BOX = {O.Y - R, O.X - R, O.Y + R, O.X + R};
    } else {
        BOX = {std::min(BOX.X1, O.Y - R), std::min(BOX.Y1, O.X - R), std::max(BOX.X2, O.Y + R),
               std::max(BOX.Y2, O.X + R)};
    }
    draw_backend.PUSHMATRIX();
    draw_backend.TRANSLATE(O.Y, O.X, 0);
    draw_backend.ROTATE(O.ANGLE, 0, 0, 1);
    draw_backend.SCALE(O.STRETCHX * O.SFAKTOR, O.STRETCHY * O.SFAKTOR, 1);
    draw_backend.TRANSLATE(-S.B / 2.0, -S.H / 2.0, 0);
    draw_backend.CALLLIST(S.LISTID);
    draw_backend.POPMATRIX();
}

}  // namespace

void viewshadow_colors(COLORTYP& SHADE, COLORTYP& SILHOUETTE) {
    SHADE = SHADECOLOR;
    SILHOUETTE = SILHOUETTECOLOR;
    // Only slower than normal: the developer speed-up runs above 1 and would push the colours
    // past their ends, and a slowest speed of 1 leaves nothing to mix by.
    if (PLAY.FREECAMERAMODE != 0 || !(FTIME < 1)) return;
    const double span = 1 - TUNING.FTIMEMIN;
    const double T = span > 0 ? std::clamp(1 - (FTIME - TUNING.FTIMEMIN) / span, 0.0, 1.0) : 1.0;
    MIX_COLORS(SHADECOLOR, SHADESLOWCOLOR, T, SHADE);
    MIX_COLORS(SILHOUETTECOLOR, SILHOUETTESLOWCOLOR, T, SILHOUETTE);
}

bool leaves_silhouette(int32_t OBJ) {
    if (OBJ == VIEW.REFOBJ || !is_alive(OBJ)) return false;
    const IOBJTYP& O = IOBJS[OBJ];
    if (!O.SIGHTED || !O.INVIEW || (O.TYP != SHIP && O.TYP != ASTEROID)) return false;
    if (O.ATTACHCODE >= 0) return true;
    const double size = O.TYP == SHIP ? O.ship.SHIPSIZE : O.pas.ASTEROIDSIZE;
    return std::isfinite(size) && ROUND_INT(size) >= SILHOUETTEMINSIZE;
}

void DRAW_VIEWSHADOW() {
    if (!viewshadow_drawn() || !has_reference()) return;
    COLORTYP SHADE, SILHOUETTE;
    viewshadow_colors(SHADE, SILHOUETTE);

    draw_backend.PUSHMATRIX();
    world_transform();
    draw_backend.COLOR(C_WHITE);
    draw_backend.TEXTURING(false);
    level_gl.STENCILTEST(true);

    level_gl.STENCILFUNC(SF_ALWAYS, VISIBLEMARK, 255);
    level_gl.STENCILOP(SO_KEEP, SO_KEEP, SO_REPLACE);
    level_gl.COLORWRITES(false);
    visible_area();

    level_gl.STENCILFUNC(SF_NOTEQUAL, VISIBLEMARK, 255);
    level_gl.STENCILOP(SO_KEEP, SO_KEEP, SO_KEEP);
    level_gl.COLORWRITES(true);
    screen_box(SHADE);

    // Only pixels outside the visible area (stencil 0) take the silhouette mark.
    level_gl.STENCILFUNC(SF_GREATER, SILHOUETTEMARK, 255);
    level_gl.STENCILOP(SO_KEEP, SO_KEEP, SO_REPLACE);
    level_gl.COLORWRITES(false);
    level_gl.ALPHATEST(true, 0.1);
    draw_backend.TEXTURING(true);
    draw_backend.COLOR(C_WHITE);
    MARKBOX box;
    for (int32_t i = IOBJHEAD; in_table(i, MAXIOBJS); i = IOBJS[i].PRED)
        if (leaves_silhouette(i)) silhouette(i, box);

    level_gl.ALPHATEST(false, 0);
    draw_backend.TEXTURING(false);
    level_gl.STENCILFUNC(SF_EQUAL, SILHOUETTEMARK, 255);
    level_gl.STENCILOP(SO_KEEP, SO_KEEP, SO_KEEP);
    level_gl.COLORWRITES(true);
    level_gl.STIPPLE(true, STIPPLE4);
    const bool scanner = (PLAY.ACTIVEDEVICES & DEVICESCANNER) != 0 && !reference_jammed();
    if ((PLAY.FREECAMERAMODE == 1 || scanner) && box.X1 <= box.X2) {
        if (std::isfinite(box.X1) && std::isfinite(box.X2) && std::isfinite(box.Y1) && std::isfinite(box.Y2))
            world_box(box, SILHOUETTE);
        else
            screen_box(SILHOUETTE);
    }

    level_gl.STIPPLE(false, nullptr);
    level_gl.STENCILTEST(false);
    draw_backend.TEXTURING(true);
    draw_backend.POPMATRIX();
}
