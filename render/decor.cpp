#include "render/decor.h"

#include <algorithm>

#include "framework/imagex.h"
#include "framework/kornum.h"
#include "framework/myview.h"
#include "model/kormain.h"
#include "model/play.h"
#include "render/levels.h"
#include "world/warpfield.h"

namespace {

double widest_zoom() { return VIEW.ZOOMSTEP[std::clamp(VIEW.ZOOMMIN, 0, ZOOMSTEPN - 1)]; }

double view_rotation() {
    double REFANG = 360 - VIEW.ANGLE;
    if (REFANG < 0) REFANG += 360;
    if (REFANG >= 360) REFANG -= 360;
    return REFANG;
}

}  // namespace

BGOBJLOOKTYP bgobj_look(const BGOBJTYP& B) {
    BGOBJLOOKTYP L;
    // Nothing lies between the play plane and the camera, and a sprite the pack lacks shows nothing.
    if (!(B.ZOOMFAK <= 1) || !in_table(B.IMAGE, SPRITEN)) return L;
    L.DRAWN = true;
    const double ZMIN = widest_zoom();
    L.ZFAK = B.ZOOMFAK * (ZMIN + (VIEW.ZOOMDRAW - ZMIN) * B.ZOOMFAK * B.ZOOMFAK);
    const float grey = static_cast<float>(B.LIGHT * B.ZOOMFAK);
    L.COLOR = COLORTYP{grey, grey, grey, static_cast<float>(B.FADEFAK)};
    return L;
}

void DRAW_BGOBJS() {
    draw_backend.PUSHMATRIX();
    level_gl.LOADIDENTITY();
    draw_backend.TRANSLATE(VIEW.CX, VIEW.CY, 0);
    draw_backend.ROTATE(view_rotation(), 0, 0, 1);
    int32_t i = BGOBJHEAD;
    for (int32_t steps = 0; in_table(i, MAXBGOBJS) && steps < MAXBGOBJS; steps++) {
        const BGOBJTYP& B = BGOBJS[i];
        const BGOBJLOOKTYP L = bgobj_look(B);
        if (L.DRAWN) {
            draw_backend.PUSHMATRIX();
            draw_backend.SCALE(L.ZFAK, L.ZFAK, 1);
            draw_backend.TRANSLATE(-VIEW.Y, -VIEW.X, 0);
            PUT_SPRITE(B.IMAGE, B.Y, B.X, B.SIZEFAK, B.SIZEFAK, B.ANGLE, L.COLOR, false);
            draw_backend.POPMATRIX();
        }
        i = B.PRED;
    }
    draw_backend.POPMATRIX();
    // Mesa's software renderer keeps the state of every draw (a bind and a matrix per
    // decoration) until it draws the frame; handed on here, some 3 MB of it go before the levels.
    level_gl.FLUSH();
}

namespace {

// The world point of cell I at radius R round the field's centre, into the GL transposed.
void field_vertex(int32_t I, double R) {
    const double X = PLAY.WARPFIELDX + R * static_cast<double>(WARPFIELDSIN[I]);
    const double Y = PLAY.WARPFIELDY + R * static_cast<double>(WARPFIELDCOS[I]);
    draw_backend.VERTEX(Y, X);
}

}  // namespace

void DRAW_WARPFIELD() {
    draw_backend.PUSHMATRIX();
    world_transform();
    draw_backend.TEXTURING(false);
    draw_backend.COLOR(C_BLACK);
    draw_backend.BEGIN(DM_QUAD_STRIP);
    for (int32_t i = 0; i <= WARPFIELDN; i++) {
        field_vertex(i, PLAY.WARPFIELDLASTDIST[i] + PLAY.WARPFIELDLASTOFS[i]);
        field_vertex(i, WARPFIELDOUTERDIST);
    }
    draw_backend.END();
    // The band fades in outward and shifts its tint with the ripple that runs round it.
    draw_backend.BEGIN(DM_QUAD_STRIP);
    for (int32_t i = 0; i <= WARPFIELDN; i++) {
        const float F = static_cast<float>(PLAY.WARPFIELDF[i]);
        COLORTYP C{1 - 0.5f * F, 0.5f, 0.5f + 0.5f * F, 0};
        draw_backend.COLOR(C);
        field_vertex(i, PLAY.WARPFIELDLASTDIST[i]);
        C.A = 0.1f;
        draw_backend.COLOR(C);
        field_vertex(i, PLAY.WARPFIELDLASTDIST[i] + PLAY.WARPFIELDLASTOFS[i]);
    }
    draw_backend.END();
    draw_backend.TEXTURING(true);
    draw_backend.POPMATRIX();
}
