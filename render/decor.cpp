#include "render/decor.h"

#include <algorithm>
#include <array>

#include "framework/imagex.h"
#include "framework/kornum.h"
#include "framework/myview.h"
#include "model/kormain.h"
#include "model/play.h"
#include "render/levels.h"
#include "world/view.h"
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
    // One batch of quads in the turned screen frame: each decoration scaled by its depth about
    // the camera, as its own matrix would.
    int32_t i = BGOBJHEAD;
    for (int32_t steps = 0; in_table(i, MAXBGOBJS) && steps < MAXBGOBJS; steps++) {
        const BGOBJTYP& B = BGOBJS[i];
        const BGOBJLOOKTYP L = bgobj_look(B);
        if (L.DRAWN)
            add_sprite_quad(SPRITELIST[B.IMAGE], L.ZFAK * (B.Y - VIEW.Y), L.ZFAK * (B.X - VIEW.X), B.ANGLE,
                            L.ZFAK * B.SIZEFAK, L.ZFAK * B.SIZEFAK, false, false, L.COLOR);
        i = B.PRED;
    }
    draw_sprite_batch();
    draw_backend.POPMATRIX();
}

namespace {

// The world point of cell I at radius R round the field's centre, into the GL transposed.
void field_vertex(int32_t I, double R) {
    const double X = PLAY.WARPFIELDX + R * static_cast<double>(WARPFIELDSIN[I]);
    const double Y = PLAY.WARPFIELDY + R * static_cast<double>(WARPFIELDCOS[I]);
    draw_backend.VERTEX(Y, X);
}

// Whether the band's quads between cells I and I + 1 (the tinted edge and the black beyond it, out
// to the outer radius) may reach the screen: the box round their corners meets the box round
// the view's circle (ZOOMEDGE round the camera bounds whatever the view turns).  A band far
// past the screen's edge, most of its 1024 cells, is not drawn.
bool cell_in_view(int32_t I) {
    const double e = ZOOMEDGE;
    double x1 = 1e300, x2 = -1e300, y1 = 1e300, y2 = -1e300;
    for (int32_t c : {I, I + 1})
        for (double r :
             {PLAY.WARPFIELDLASTDIST[c], PLAY.WARPFIELDLASTDIST[c] + PLAY.WARPFIELDLASTOFS[c], WARPFIELDOUTERDIST}) {
            const double x = PLAY.WARPFIELDX + r * static_cast<double>(WARPFIELDSIN[c]);
            const double y = PLAY.WARPFIELDY + r * static_cast<double>(WARPFIELDCOS[c]);
            x1 = std::min(x1, x);
            x2 = std::max(x2, x);
            y1 = std::min(y1, y);
            y2 = std::max(y2, y);
        }
    return x2 >= VIEW.X - e && x1 <= VIEW.X + e && y2 >= VIEW.Y - e && y1 <= VIEW.Y + e;
}

// The quad strip of the cells in view: each run of them a strip of its own, of the vertices
// the whole ring's strip has there (PAIR emits cell I's two).
template <class F>
void strip_in_view(const bool* SHOWN, F PAIR) {
    bool open = false;
    for (int32_t i = 0; i < WARPFIELDN; i++) {
        if (!SHOWN[i]) {
            if (open) draw_backend.END();
            open = false;
            continue;
        }
        if (!open) {
            draw_backend.BEGIN(DM_QUAD_STRIP);
            PAIR(i);
        }
        open = true;
        PAIR(i + 1);
    }
    if (open) draw_backend.END();
}

}  // namespace

void DRAW_WARPFIELD() {
    std::array<bool, WARPFIELDN> shown{};
    bool any = false;
    for (int32_t i = 0; i < WARPFIELDN; i++) any |= shown[static_cast<size_t>(i)] = cell_in_view(i);
    if (!any) return;
    draw_backend.PUSHMATRIX();
    world_transform();
    draw_backend.TEXTURING(false);
    draw_backend.COLOR(C_BLACK);
    strip_in_view(shown.data(), [](int32_t I) {
        field_vertex(I, PLAY.WARPFIELDLASTDIST[I] + PLAY.WARPFIELDLASTOFS[I]);
        field_vertex(I, WARPFIELDOUTERDIST);
    });
    // The band fades in outward and shifts its tint with the ripple that runs round it.
    strip_in_view(shown.data(), [](int32_t I) {
        const float F = static_cast<float>(PLAY.WARPFIELDF[I]);
        COLORTYP C{1 - 0.5f * F, 0.5f, 0.5f + 0.5f * F, 0};
        draw_backend.COLOR(C);
        field_vertex(I, PLAY.WARPFIELDLASTDIST[I]);
        C.A = 0.1f;
        draw_backend.COLOR(C);
        field_vertex(I, PLAY.WARPFIELDLASTDIST[I] + PLAY.WARPFIELDLASTOFS[I]);
    });
    draw_backend.TEXTURING(true);
    draw_backend.POPMATRIX();
}
