#include "render/lights.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/kornum.h"
#include "model/kormain.h"
#include "render/levelgl.h"
#include "world/sight.h"
#include "world/view.h"
#include "world/world.h"

int32_t LIGHTLISTOBJ[SHADOWLISTMAXN];
double LIGHTLISTDIST[SHADOWLISTMAXN];
int32_t LIGHTLISTN = 0;
double LIGHTSHADOWDIST[LIGHTSHADOWN + 1];
int32_t LIGHTSHADOWOBJ[LIGHTSHADOWN + 1];
double LIGHTSHADOWRANGE[LIGHTSHADOWN + 1];

void light_cone_angles(double ANGLE, int32_t ANGLEA, double& W1, double& W2) {
    W1 = ANGLE - 180 - (ANGLEA / 2);
    W2 = ANGLE - 180 + (ANGLEA / 2);
}

namespace {

SECTORMAPTYP light_map(double LIGHTX, double LIGHTY) {
    return {.THETA = LIGHTSHADOWTHETA,
            .N = LIGHTSHADOWN,
            .DIST = LIGHTSHADOWDIST,
            .OBJ = LIGHTSHADOWOBJ,
            .X = LIGHTX,
            .Y = LIGHTY};
}

void collect_light_candidates(double LIGHTX, double LIGHTY, int32_t FOVDIST) {
    LIGHTLISTN = 0;
    for (int32_t i = IOBJHEAD; in_table(i, MAXIOBJS); i = IOBJS[i].PRED) {
        const IOBJTYP& O = IOBJS[i];
        if (!is_alive(i) || (O.TYP != SHIP && O.TYP != ASTEROID) || !O.FOVOBJ) continue;
        const double DX = O.X - LIGHTX, DY = O.Y - LIGHTY;
        const double Q = DX * DX + DY * DY;
        const double reach = static_cast<double>(FOVDIST) + O.EDGEDIST;
        if (Q < reach * reach) insert_candidate(LIGHTLISTOBJ, LIGHTLISTDIST, LIGHTLISTN, i, Q);
    }
}

// The facing half of candidate C's outline into the map, each side unless it lies wholly behind
// the cover its facing knot is already behind.
void cast_light_cover(const SECTORMAPTYP& MAP, int32_t C) {
    int32_t INDEXN;
    KNOTPTR MID = facing_knot(C, MAP.X, MAP.Y, INDEXN);
    if (MID == nullptr) return;
    const int32_t STEP90 = ROUND_INT(INDEXN / 360.0 * 90);
    double X, Y;
    outline_point(C, *MID, X, Y);
    int32_t MIDCOVER;
    if (!map_covered(MAP, X, Y, MIDCOVER)) MIDCOVER = NONE;
    int32_t covers[2];
    for (int32_t side = 0; side < 2; side++) {
        KNOTPTR K = step_ring(MID, (side == 0 ? -1 : 1) * STEP90);
        outline_point(C, *K, X, Y);
        if (!map_covered(MAP, X, Y, covers[side])) covers[side] = NONE;
    }
    for (int32_t side = 0; side < 2; side++) {
        if (MIDCOVER != NONE && covers[side] == MIDCOVER) continue;
        write_outline_half(MAP, C, MID, STEP90, side == 0 ? -1 : 1);
    }
}

int32_t next_sector(int32_t I) { return I + 1 >= LIGHTSHADOWN ? 0 : I + 1; }
int32_t prev_sector(int32_t I) { return I - 1 < 0 ? LIGHTSHADOWN - 1 : I - 1; }

COLORTYP faded(const COLORTYP& C, double R, int32_t FOVDIST) {
    COLORTYP F = C;
    F.A = static_cast<float>(C.A * (1 - R / FOVDIST));
    return F;
}

// The point at radius R in sector S round the light, in the transposed frame at its position.
void sector_vertex(double R, int32_t S) {
    draw_backend.VERTEX(R * static_cast<double>(LIGHTSHADOWCOS[S]), R * static_cast<double>(LIGHTSHADOWSIN[S]));
}

// The squared distance from (PX, PY) to the segment from (AX, AY) to (BX, BY).
double segment_distance2(double PX, double PY, double AX, double AY, double BX, double BY) {
    const double DX = BX - AX, DY = BY - AY, L2 = DX * DX + DY * DY;
    const double f = L2 > 0 ? std::clamp(((PX - AX) * DX + (PY - AY) * DY) / L2, 0.0, 1.0) : 0.0;
    const double EX = AX + f * DX - PX, EY = AY + f * DY - PY;
    return EX * EX + EY * EY;
}

// Whether the triangle from the origin to the two points lies wholly outside the circle of
// radius R round (CX, CY).
bool triangle_outside(double AX, double AY, double BX, double BY, double CX, double CY, double R) {
    auto side = [&](double X1, double Y1, double X2, double Y2) {
        return (X2 - X1) * (CY - Y1) - (Y2 - Y1) * (CX - X1);
    };
    const double s1 = side(0, 0, AX, AY), s2 = side(AX, AY, BX, BY), s3 = side(BX, BY, 0, 0);
    if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return false;  // the centre inside
    const double R2 = R * R;
    return segment_distance2(CX, CY, 0, 0, AX, AY) > R2 && segment_distance2(CX, CY, AX, AY, BX, BY) > R2 &&
           segment_distance2(CX, CY, BX, BY, 0, 0) > R2;
}

// The lit fan's radius at each sector vertex (entry LIGHTSHADOWN closes the fan): 20 beyond the
// cover, cut back where no mark can be read.  The cone is drawn only where it is marked and
// the soft edges only where it is not, so a fan triangle may shrink to what the cone reaches
// in its directions (its edges within a whole sector of the cone, 20 more where the edges lie)
// and one wholly beyond the view's circle may vanish: the marks the drawing reads, and so the
// pixels, stay.  A vertex moves only when both its triangles allow it.
double LIGHTFANRADIUS[LIGHTSHADOWN + 1];

void cut_lit_fan(double LIGHTX, double LIGHTY, int32_t FOVDIST, double W1, double W2) {
    constexpr double SECTORDEG = 360.0 / LIGHTSHADOWN;
    constexpr int32_t N = LIGHTSHADOWN;
    // a chord across a sector lies this much nearer than its ends
    const double widen = 1 / std::cos(SECTORDEG / 2 * std::numbers::pi / 180);
    double full[N + 1], reach[N + 1];
    for (int32_t i = 0; i <= N; i++) {
        full[i] = LIGHTSHADOWDIST[i] + LIGHTFANOFS;
        // the cone's angles run a quarter turn ahead of the sectors'
        const double A = i * SECTORDEG + 90;
        reach[i] = LIGHTSECTOR_REACH(FOVDIST, W1, W2, A - SECTORDEG, A + SECTORDEG) * widen + LIGHTFANOFS + 1;
    }
    // Per triangle from vertex i to i + 1: whether it may shrink, whether it is out of view.
    bool shrinks[N], hidden[N];
    const bool view = ZOOMEDGE > 0;  // no view worked out yet: all of it may be seen
    const double VX = VIEW.Y - LIGHTY, VY = VIEW.X - LIGHTX;
    for (int32_t i = 0; i < N; i++) {
        shrinks[i] = full[i] >= reach[i] && full[i + 1] >= reach[i + 1];
        const double AX = full[i] * static_cast<double>(LIGHTSHADOWCOS[i]);
        const double AY = full[i] * static_cast<double>(LIGHTSHADOWSIN[i]);
        const double BX = full[i + 1] * static_cast<double>(LIGHTSHADOWCOS[i + 1]);
        const double BY = full[i + 1] * static_cast<double>(LIGHTSHADOWSIN[i + 1]);
        hidden[i] = view && triangle_outside(AX, AY, BX, BY, VX, VY, ZOOMEDGE);
    }
    for (int32_t i = 0; i <= N; i++) {
        const int32_t before = i == 0 ? N - 1 : i - 1, after = i == N ? 0 : i;
        if (hidden[before] && hidden[after])
            LIGHTFANRADIUS[i] = 0;
        else if ((hidden[before] || shrinks[before]) && (hidden[after] || shrinks[after]))
            LIGHTFANRADIUS[i] = reach[i];
        else
            LIGHTFANRADIUS[i] = full[i];
    }
}

// The lit area's fan round the light, from the cut radii.
void lit_area(double LIGHTX, double LIGHTY) {
    draw_backend.PUSHMATRIX();
    draw_backend.TRANSLATE(LIGHTY, LIGHTX, 0);
    draw_backend.BEGIN(DM_TRIANGLE_FAN);
    draw_backend.VERTEX(0, 0);
    for (int32_t i = 0; i <= LIGHTSHADOWN; i++) sector_vertex(LIGHTFANRADIUS[i], i);
    draw_backend.END();
    draw_backend.POPMATRIX();
}

}  // namespace

void build_light_map(double LIGHTX, double LIGHTY, int32_t FOVDIST) {
    const SECTORMAPTYP MAP = light_map(LIGHTX, LIGHTY);
    collect_light_candidates(LIGHTX, LIGHTY, FOVDIST);
    // In 64 bits: a 32-bit square overflows above 46340.
    const double R2 = static_cast<double>(int64_t{FOVDIST} * FOVDIST);
    std::fill(LIGHTSHADOWDIST, LIGHTSHADOWDIST + LIGHTSHADOWN + 1, R2);
    std::fill(LIGHTSHADOWOBJ, LIGHTSHADOWOBJ + LIGHTSHADOWN + 1, NONE);
    // Nearest first, so nearer covers are in the map when a farther object is tested.
    for (int32_t k = 0; k < LIGHTLISTN; k++) cast_light_cover(MAP, LIGHTLISTOBJ[k]);
    for (int32_t i = 0; i < LIGHTSHADOWN; i++) LIGHTSHADOWDIST[i] = std::sqrt(LIGHTSHADOWDIST[i]);
    LIGHTSHADOWDIST[LIGHTSHADOWN] = LIGHTSHADOWDIST[0];
    LIGHTSHADOWOBJ[LIGHTSHADOWN] = LIGHTSHADOWOBJ[0];
}

bool light_wedge(int32_t I, int32_t FOVDIST, const COLORTYP& C, const COLORTYP& CEDGE, LIGHTWEDGETYP& W) {
    if (!in_table(I, LIGHTSHADOWN) || FOVDIST <= 0) return false;
    const int32_t J = next_sector(I);
    const double DI = LIGHTSHADOWDIST[I], DJ = LIGHTSHADOWDIST[J];
    if (!(std::fabs(DJ - DI) > LIGHTEDGEJUMP)) return false;
    if (!(std::fabs(LIGHTSHADOWRANGE[I] - FOVDIST) < 1) || !(std::fabs(LIGHTSHADOWRANGE[J] - FOVDIST) < 1))
        return false;
    const double RI = DI + LIGHTFANOFS, RJ = DJ + LIGHTFANOFS;
    COLORTYP none = C;
    none.A = 0;
    if (RJ > RI) {
        // The cover of sector I is nearer: the wedge reaches back into sector I - 1.
        if (!(LIGHTSHADOWRANGE[I] > RI)) return false;
        const int32_t K = prev_sector(I);
        W = LIGHTWEDGETYP{{RJ, RI, RI, RJ}, {K, K, I, J}, {none, CEDGE, faded(C, RI, FOVDIST), faded(C, RJ, FOVDIST)}};
    } else {
        if (!(LIGHTSHADOWRANGE[J] > RJ)) return false;
        const int32_t K = next_sector(J);
        W = LIGHTWEDGETYP{{RI, RJ, RJ, RI}, {K, K, J, I}, {none, CEDGE, faded(C, RJ, FOVDIST), faded(C, RI, FOVDIST)}};
    }
    return true;
}

void DRAW_LIGHT(double LIGHTX, double LIGHTY, bool SHADOW, int32_t FOVDIST, double ANGLE, int32_t ANGLEA, int32_t,
                const COLORTYP& C, const COLORTYP& CEDGE) {
    if (FOVDIST <= 0) return;  // the edge wedges divide by the radius
    double W1, W2;
    light_cone_angles(ANGLE, ANGLEA, W1, W2);
    if (!SHADOW) {
        LIGHTSECTOR(LIGHTY, LIGHTX, FOVDIST, W1, W2, CEDGE, C, nullptr, 0);
        return;
    }
    build_light_map(LIGHTX, LIGHTY, FOVDIST);
    cut_lit_fan(LIGHTX, LIGHTY, FOVDIST, W1, W2);

    // The lit area into the stencil.
    draw_backend.TEXTURING(false);
    draw_backend.COLOR(C_WHITE);
    level_gl.STENCILTEST(true);
    level_gl.STENCILFUNC(SF_ALWAYS, 1, 255);
    level_gl.STENCILOP(SO_KEEP, SO_KEEP, SO_REPLACE);
    level_gl.COLORWRITES(false);
    lit_area(LIGHTX, LIGHTY);

    // The cone, only inside the lit area; it leaves the radius it reached per sector.
    draw_backend.TEXTURING(true);
    level_gl.STENCILFUNC(SF_EQUAL, 1, 255);
    level_gl.STENCILOP(SO_KEEP, SO_KEEP, SO_KEEP);
    level_gl.COLORWRITES(true);
    LIGHTSECTOR(LIGHTY, LIGHTX, FOVDIST, W1, W2, CEDGE, C, LIGHTSHADOWRANGE, LIGHTSHADOWN);

    // The soft shadow edges, outside the lit area.
    level_gl.STENCILFUNC(SF_NOTEQUAL, 1, 255);
    draw_backend.TEXTURING(false);
    draw_backend.PUSHMATRIX();
    draw_backend.TRANSLATE(LIGHTY, LIGHTX, 0);
    draw_backend.BEGIN(DM_QUADS);
    LIGHTWEDGETYP W;
    for (int32_t I = 0; I < LIGHTSHADOWN; I++) {
        if (!light_wedge(I, FOVDIST, C, CEDGE, W)) continue;
        for (int32_t k = 0; k < 4; k++) {
            draw_backend.COLOR(W.C[k]);
            sector_vertex(W.R[k], W.SECTOR[k]);
        }
    }
    draw_backend.END();
    draw_backend.POPMATRIX();

    // The marks back to 0 where the fan set them, for the next light: only the fan marked, and
    // clearing the whole stencil instead costs a pass over every pixel of the screen a light.
    level_gl.STENCILFUNC(SF_ALWAYS, 0, 255);
    level_gl.STENCILOP(SO_KEEP, SO_KEEP, SO_REPLACE);
    level_gl.COLORWRITES(false);
    lit_area(LIGHTX, LIGHTY);
    level_gl.COLORWRITES(true);
    draw_backend.TEXTURING(true);
    level_gl.STENCILTEST(false);
}
