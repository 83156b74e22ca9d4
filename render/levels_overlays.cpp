// The developer overlays of the level drawing: what a ship steers for, what a gun aims at, the
// last contact, velocities, edges and springs, the reference ship's sectors and turning
// circle, and the outline trees.  Drawing only.
#include <cmath>
#include <string>

#include "framework/fontx.h"
#include "framework/kornum.h"
#include "framework/myview.h"
#include "render/levels.h"
#include "world/world.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// A line between two world points, shaded from C1 to C2.
void world_line(double X1, double Y1, double X2, double Y2, const COLORTYP& C1, const COLORTYP& C2) {
    // Texturing is on again at the end, so a caller that has switched it off must do so anew after
    // this call.
    draw_backend.TEXTURING(false);
    draw_backend.BEGIN(DM_LINES);
    draw_backend.COLOR(C1);
    draw_backend.VERTEX(Y1, X1);
    draw_backend.COLOR(C2);
    draw_backend.VERTEX(Y2, X2);
    draw_backend.END();
    draw_backend.TEXTURING(true);
}

// Takes world axes and swaps them for the screen; place and radius are rounded to whole units.
void world_circle(double X, double Y, double R, const COLORTYP& C) {
    CIRCLE(ROUND_INT(Y), ROUND_INT(X), ROUND_INT(R), C);
}

void world_dot(double X, double Y, const COLORTYP& C) { PCIRCLE(ROUND_INT(Y), ROUND_INT(X), 4, C, C); }

void world_text(double X, double Y, const COLORTYP& C, const std::string& S) {
    PUT_TEXT(ROUND_INT(Y), ROUND_INT(X), C, S);
}

// The label holds "@ " for a stuck ship, then the target priorities, the target object and the
// control mode, ending for example in " t:12 m:2".
void ship_goal(int32_t OBJ) {
    const IOBJTYP& O = IOBJS[OBJ];
    const SHIPPARTTYP& S = O.ship;
    if (S.DESTINATIONTYP != NONE) world_line(O.X, O.Y, S.DESTINATIONX, S.DESTINATIONY, C_WHITE, C_LRED);
    std::string T = S.STUCKING ? "@ " : "";
    for (int32_t i = 0; i < TARGTYPN; i++) T += (i ? " " : "") + std::to_string(O.TARGPRIOR[i]);
    T += " t:" + std::to_string(S.TARGETOBJ) + " m:" + std::to_string(S.CONTROLMODE);
    // The label is placed in the ship's own frame, 100 units from its centre, and turns with it.
    // The pop brings back the world frame for the next overlay.
    draw_backend.PUSHMATRIX();
    draw_backend.TRANSLATE(O.Y, O.X, 0);
    draw_backend.ROTATE(O.ANGLE, 0, 0, 1);
    PUT_TEXT(100, 0, C_WHITE, T);
    draw_backend.POPMATRIX();
}

// GUN need not be the object being drawn: for a pipe effect the caller passes its parent. It must
// be a gun, as the gun part is read untested.
void gun_aim(int32_t GUN) {
    const IOBJTYP& O = IOBJS[GUN];
    const GUNPARTTYP& G = O.gun;
    // A GTYP outside the weapon table counts as not targeting, so that gun gets just the green
    // circle.
    const bool targeting = in_table(G.GTYP, static_cast<int64_t>(WEAPONARRAY.size())) && WEAPONARRAY[G.GTYP].TARGETING;
    if (!targeting) {
        world_circle(O.X, O.Y, 50, C_GREEN);
        return;
    }
    world_line(O.X, O.Y, G.PROJECTX, G.PROJECTY, C_YELLOW, C_YELLOW);
    world_circle(O.X, O.Y, 50, G.GUNTARGET != NONE ? C_YELLOW : C_LILA);
    world_text(O.X, O.Y, C_LGREEN, "t:" + std::to_string(G.GUNTARGET) + " " + std::to_string(G.AI_GUN_STATE));
}

void contact_probe(int32_t OBJ) {
    const IOBJTYP& O = IOBJS[OBJ];
    world_dot(O.X, O.Y, C_LILA);
    // The velocity is drawn five times as long: RX 2 and RY -1 give a line to (10, -5) from the
    // centre.
    world_line(O.X, O.Y, O.X + O.RX * 5, O.Y + O.RY * 5, C_LILA, C_LILA);
    // Four zero coordinates stand for "no contact yet"; one that differs from zero is enough to
    // draw the rest.
    const bool stored =
        O.LASTCOLLISIONXA != 0 || O.LASTCOLLISIONYA != 0 || O.LASTCOLLISIONXB != 0 || O.LASTCOLLISIONYB != 0;
    if (!stored) return;
    world_dot(O.LASTCOLLISIONXA, O.LASTCOLLISIONYA, C_LGREEN);
    world_dot(O.LASTCOLLISIONXB, O.LASTCOLLISIONYB, C_LRED);
    const double X = O.LASTCOLLISIONX, Y = O.LASTCOLLISIONY;
    // (NX, NY) is the unit vector of the contact angle. At 90 degrees it is (0, 1), so the grey
    // line runs across it from X - 20 to X + 20 and the yellow one along it to Y + 40.
    const double NX = std::cos(O.LASTCOLLISIONANG * PI / 180), NY = std::sin(O.LASTCOLLISIONANG * PI / 180);
    world_line(X - NY * 20, Y + NX * 20, X + NY * 20, Y - NX * 20, C_GRAY8, C_GRAY8);
    world_line(X, Y, X + NX * 40, Y + NY * 40, C_YELLOW, C_YELLOW);
}

COLORTYP kind_colour(uint8_t TYP) {
    switch (TYP) {
        case SHIP: return C_GRAY10;
        case GUN: return C_GRAY6;
        case MISSLE: return C_LGREEN;
        case EFFECT: return C_YELLOW;
        case TEXPLOSION: return C_LBLUE;
        case ASTEROID: return C_BROWN;
        default: return C_WHITE;
    }
}

void motion_and_springs(int32_t OBJ) {
    const IOBJTYP& O = IOBJS[OBJ];
    world_line(O.X, O.Y, O.X + O.RX * 5, O.Y + O.RY * 5, C_LILA, C_LILA);
    world_circle(O.X, O.Y, O.EDGEDIST, kind_colour(O.TYP));
    int32_t steps = 0;
    // The step limit ends the walk even if the PRED links form a circle. A spring whose two
    // objects are both drawn is painted twice, on the same line.
    for (int32_t s = SPRINGHEAD; in_table(s, MAXSPRINGS) && steps < MAXSPRINGS; s = SPRINGS[s].PRED, steps++)
        if (SPRINGS[s].OBJB == OBJ || SPRINGS[s].OBJA == OBJ)
            world_line(SPRINGS[s].XA, SPRINGS[s].YA, SPRINGS[s].XB, SPRINGS[s].YB, C_CYAN, C_CYAN);
}

void sectors(int32_t OBJ) {
    const IOBJTYP& O = IOBJS[OBJ];
    const SHIPPARTTYP& S = O.ship;
    for (int32_t k = 0; k < SECTORN; k++) {
        const int32_t F = S.SECTORFOEOBJ[k];
        if (!in_table(F, MAXIOBJS)) continue;
        // A foe at 300 with a friend at 500 gets the light red circle without a label; at equal
        // distances it is yellow and both numbers are shown.
        const bool nearer = S.SECTORFOEDIST[k] < S.SECTORFRIENDDIST[k];
        world_circle(IOBJS[F].X, IOBJS[F].Y, IOBJS[F].EDGEDIST, nearer ? C_LLRED : C_YELLOW);
        if (!nearer)
            world_text(IOBJS[F].X, IOBJS[F].Y, C_YELLOW,
                       "fo:" + std::to_string(S.SECTORFOEDIST[k]) + " fr:" + std::to_string(S.SECTORFRIENDDIST[k]));
    }
    // The circles and labels above use world coordinates and so come before this push; the rays
    // and turning circles below use the ship's frame.
    draw_backend.PUSHMATRIX();
    draw_backend.TRANSLATE(O.Y, O.X, 0);
    draw_backend.ROTATE(O.ANGLE, 0, 0, 1);
    for (int32_t k = 0; k < 8; k++) {
        // Sine goes to the first coordinate and cosine to the second because of the swapped axes:
        // k = 0 gives (0, 10000), k = 2 gives (10000, 0).
        const double a = k * 45 * PI / 180;
        LINE(0, 0, ROUND_INT(10000 * std::sin(a)), ROUND_INT(10000 * std::cos(a)), C_WHITE);
    }
    if (O.VANGLEMAX > 0) {
        // The path of one full turn divided by 2 PI: VANGLEMAX 6 and REALSPEED 100 give 900, so R
        // is about 143. Centred at (R, 0), the circle passes through the ship; the grey ones lie
        // half of SIZEH inside and outside it. The test above keeps the division from meeting
        // zero.
        const double R = (360 / O.VANGLEMAX * 30 / 200 * O.REALSPEED) / (2 * PI);
        CIRCLE(ROUND_INT(R), 0, ROUND_INT(R), C_WHITE);
        CIRCLE(ROUND_INT(R), 0, ROUND_INT(R - O.SIZEH / 2.0), C_GRAY8);
        CIRCLE(ROUND_INT(R), 0, ROUND_INT(R + O.SIZEH / 2.0), C_GRAY8);
    }
    draw_backend.POPMATRIX();
}

void outline_trees(int32_t OBJ) {
    const IOBJTYP& O = IOBJS[OBJ];
    world_circle(O.X, O.Y, O.EDGEDIST, C_YELLOW);
    const int32_t sprite = object_sprite(OBJ);
    if (sprite != NONE && SPRITELIST[sprite].TREE != nullptr) {
        draw_backend.PUSHMATRIX();
        draw_backend.TRANSLATE(O.Y, O.X, 0);
        draw_backend.ROTATE(O.ANGLE, 0, 0, 1);
        // SFAKTORNORM stands for scale 1, so a SFAKTOR of twice that doubles the outline.
        if (O.SFAKTOR != SFAKTORNORM) draw_backend.SCALE(O.SFAKTOR / SFAKTORNORM, O.SFAKTOR / SFAKTORNORM, 1);
        draw_backend.TEXTURING(false);
        draw_backend.COLOR(C_WHITE);
        // The hooks inherit the object's frame, the colour just set and texturing switched off, so
        // these must be in place before the call.
        LEVELHOOKS.VISIT_KNOT(SPRITELIST[sprite].TREE);
        if (OBJ == VIEW.REFOBJ) {
            draw_backend.COLOR(C_LILA);
            LEVELHOOKS.VISIT_KNOT2(OBJ, SPRITELIST[sprite].TREE);
            draw_backend.COLOR(C_ORANGE);
            LEVELHOOKS.DRAW_DEBUGKNOT();
        }
        draw_backend.TEXTURING(true);
        draw_backend.POPMATRIX();
    }
    // Stands outside the tree test, so the code is shown for an object without an outline tree
    // too; a negative one is not shown.
    if (O.ATTACHCODE >= 0)
        PUT_TEXT_OUTLINE(ROUND_INT(O.Y), ROUND_INT(O.X), 1, C_WHITE, C_BLACK, std::to_string(O.ATTACHCODE));
}

}  // namespace

// Must name each switch that draw_object_overlays tests: draw_object asks here first, and an
// overlay whose switch is left out would not appear on its own.
bool object_overlays_drawn() {
    return INFOFLAG[1] || INFOFLAG[2] || INFOFLAG[3] || INFOFLAG[6] || INFOFLAG[7] || INFOFLAG[8];
}

void draw_object_overlays(int32_t OBJ) {
    const IOBJTYP& O = IOBJS[OBJ];
    if (INFOFLAG[3] && O.TYP == SHIP) ship_goal(OBJ);
    // A gun and its pipe both lead to the same gun, so its aim is drawn again after the pipe and
    // is not hidden under it.
    if (INFOFLAG[8]) {
        if (O.TYP == GUN)
            gun_aim(OBJ);
        else if (O.TYP == EFFECT && O.eff.EFFECTTYP == EFFECTPIPE && in_table(O.PARENT, MAXIOBJS) &&
                 IOBJS[O.PARENT].TYP == GUN)
            gun_aim(O.PARENT);
    }
    if (INFOFLAG[7]) contact_probe(OBJ);
    if (INFOFLAG[6]) motion_and_springs(OBJ);
    if (INFOFLAG[2] && OBJ == VIEW.REFOBJ && O.TYP == SHIP) sectors(OBJ);
    if (INFOFLAG[1] && (O.TYP == SHIP || O.TYP == ASTEROID)) outline_trees(OBJ);
}
