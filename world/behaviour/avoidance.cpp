// Obstacle and void avoidance: whether a point lies beyond the warp field, throwing an object
// out past its edge, turning a ship back when its straight way to the goal crosses the void,
// and finding the nearest large object whose outline blocks that way.
#include "world/behaviour/avoidance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/imagex.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "model/play.h"
#include "world/motion/shapes.h"
#include "world/sight.h"
#include "world/world.h"

namespace {

constexpr double void_margin = 250;     // how far beyond the edge an object is thrown
constexpr int32_t void_walk_max = 20;   // boundary entries a void check examines
constexpr int32_t outline_stride = 10;  // outline knots skipped between two obstacle tests

// Headings of this module are measured from +Y toward +X: atan2 with the X difference first.
double heading_of(double DX, double DY) { return static_cast<double>(std::atan2(DX, DY) / DEG_TO_RAD); }

double squared_from_centre(double X, double Y) {
    const double DX = X - PLAY.WARPFIELDX, DY = Y - PLAY.WARPFIELDY;
    return DX * DX + DY * DY;
}

// The boundary point of entry I.
void boundary_point(int32_t I, double& X, double& Y) {
    X = PLAY.WARPFIELDX + PLAY.WARPFIELDDIST[I] * static_cast<double>(WARPFIELDSIN[I]);
    Y = PLAY.WARPFIELDY + PLAY.WARPFIELDDIST[I] * static_cast<double>(WARPFIELDCOS[I]);
}

double candidate_size(const IOBJTYP& C) { return C.TYP == SHIP ? C.ship.SHIPSIZE : C.pas.ASTEROIDSIZE; }

bool skipped_candidate(int32_t OBJ, int32_t C, int32_t AVOIDSIZE) {
    const IOBJTYP& S = IOBJS[OBJ];
    const IOBJTYP& K = IOBJS[C];
    if (C == OBJ || C == S.ship.TARGETOBJ) return true;
    const bool free_body = K.ATTACHCODE < 0;
    if (free_body && candidate_size(K) < AVOIDSIZE) return true;
    if (K.TYP == ASTEROID && free_body && K.CREATEDBY == player_ship()) return true;
    if (K.ATTACHCODE == S.ATTACHCODE) return true;
    return K.TYP == ASTEROID && K.CREATEDBY == OBJ;
}

void collect_cell_list(int32_t OBJ, int32_t FIRST, int32_t AVOIDSIZE) {
    const IOBJTYP& S = IOBJS[OBJ];
    for (int32_t c = FIRST; in_table(c, MAXIOBJS); c = IOBJS[c].SAMEOBJNEXT) {
        if (skipped_candidate(OBJ, c, AVOIDSIZE)) continue;
        const IOBJTYP& K = IOBJS[c];
        const double GX = S.ship.DESTINATIONX, GY = S.ship.DESTINATIONY;
        if (!INTHEWAY(S.X, S.Y, GX, GY, K.X, K.Y, K.EDGEDIST) && !INTHEDIST(S.X, S.Y, GX, GY, K.X, K.Y, K.EDGEDIST))
            continue;
        const double DX = K.X - S.X, DY = K.Y - S.Y;
        insert_candidate(c, DX * DX + DY * DY);
    }
}

// The ships and passives of the ship's cell and its neighbours that lie near the straight way.
// A ship that is not filed in the grid (an observer) has no cell and so no candidates.
void collect_candidates(int32_t OBJ, int32_t AVOIDSIZE) {
    SHADOWLISTN = 0;
    const int32_t Q = IOBJS[OBJ].QUADRANT;
    if (!in_table(Q, MAXQOBJS)) return;
    int32_t cells[1 + QNEIGHBORN];
    cells[0] = Q;
    for (int32_t k = 0; k < QNEIGHBORN; k++) cells[1 + k] = QOBJS[Q].QNEIGHBOR[k];
    for (int32_t q : cells) {
        if (!in_table(q, MAXQOBJS)) continue;
        collect_cell_list(OBJ, QOBJS[q].SHIPLIST, AVOIDSIZE);
        collect_cell_list(OBJ, QOBJS[q].ASTEROIDLIST, AVOIDSIZE);
    }
}

// Walks candidate C's outline from the knot facing the ship toward the side the straight way
// passes; true (and AVOIDDIST) when a knot lies in the ship's lane ahead of it, short of the goal.
bool blocks_the_way(int32_t OBJ, int32_t C, double SH, double CH, double DD) {
    IOBJTYP& S = IOBJS[OBJ];
    const IOBJTYP& K = IOBJS[C];
    KNOTPTR knot = FIND_KNOT_ANYINDEX(object_tree(C));
    if (knot == nullptr) return false;
    const int32_t INDEXN = SPRITELIST[K.FIRSTIMAGE].INDEXN;
    const double O = heading_of(K.X - S.X, K.Y - S.Y);

    // The ring runs toward growing headings along NEXT (imagex.h): to bring the knot round
    // to the ship, step by how far the ship's bearing lies ahead of the knot's.
    KNOTTYP W = knot_in_world(C, *knot);
    const double FACING = heading_of(K.X - W.X, K.Y - W.Y);
    knot = step_ring(knot, ROUND_INT(INDEXN / 360.0 * DIFFANGLE(O, FACING)));

    const int32_t TURN_TO_GOAL =
        ROUND_INT(INDEXN / 360.0 * DIFFANGLE(O, heading_of(S.ship.DESTINATIONX - K.X, S.ship.DESTINATIONY - K.Y)));
    int32_t N = std::abs(TURN_TO_GOAL);
    const int32_t STRIDE = TURN_TO_GOAL > 0 ? outline_stride : TURN_TO_GOAL < 0 ? -outline_stride : 0;
    const int32_t LANE = S.SIZEH / 2;
    while (true) {
        W = knot_in_world(C, *knot);
        const double DX = S.X - W.X, DY = S.Y - W.Y;
        const double L = DX * CH + DY * SH;
        if (std::fabs(L) < LANE) {
            const double A = -SH * DX + CH * DY;
            if (A < 0 && A * A < DD) {
                S.ship.AVOIDOBJ = C;
                S.ship.AVOIDDIST = std::fabs(A);
                return true;
            }
        }
        knot = step_ring(knot, STRIDE);
        N -= outline_stride;
        if (N <= 0) return false;
    }
}

// The warp-field entry of a point: that of its direction from the centre.
int32_t point_cell(double X, double Y) { return warpfield_cell(X - PLAY.WARPFIELDX, Y - PLAY.WARPFIELDY); }

}  // namespace

bool INVOID(double X, double Y, double SIZE) {
    const double D2 = squared_from_centre(X, Y);
    if (D2 < (WARPDIST - SIZE) * (WARPDIST - SIZE)) return false;
    const double EDGE = PLAY.WARPFIELDDIST[point_cell(X, Y)] - SIZE;
    return D2 >= EDGE * EDGE;
}

void MOVE_OBJINVOID(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    const int32_t I = point_cell(O.X, O.Y);
    double DX = O.X - PLAY.WARPFIELDX, DY = O.Y - PLAY.WARPFIELDY;
    // At the centre itself there is no direction of its own: it goes out along its entry's.
    if (DX == 0 && DY == 0) {
        DX = static_cast<double>(WARPFIELDSIN[I]);
        DY = static_cast<double>(WARPFIELDCOS[I]);
    }
    double NX, NY, OL;
    SCALE(DX, DY, PLAY.WARPFIELDDIST[I] + void_margin, NX, NY, OL);
    O.X = PLAY.WARPFIELDX + NX;
    O.Y = PLAY.WARPFIELDY + NY;
}

bool AVOID_VOID(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    const double GX = O.ship.DESTINATIONX, GY = O.ship.DESTINATIONY;
    const double INSIDE = static_cast<double>(WARPDIST) * WARPDIST;
    if (squared_from_centre(O.X, O.Y) < INSIDE && squared_from_centre(GX, GY) < INSIDE) return false;

    int32_t A = point_cell(O.X, O.Y), B = point_cell(GX, GY);
    int32_t D = B - A;
    if (std::abs(D) > WARPFIELDN / 2) D -= D > 0 ? WARPFIELDN : -WARPFIELDN;
    if (std::abs(D) < 3) return false;
    const int32_t S = D > 0 ? 1 : -1;

    const int32_t C = CCW(O.X, O.Y, PLAY.WARPFIELDX, PLAY.WARPFIELDY, GX, GY);
    A = wrap_cell(A + S);
    B = wrap_cell(B - S);
    bool match = false;
    for (int32_t examined = 0; examined < void_walk_max && A != B && !match; examined++) {
        double PX, PY;
        boundary_point(A, PX, PY);
        // On the centre's side of the straight way: the void reaches across it.
        match = CCW(O.X, O.Y, PX, PY, GX, GY) == C;
        if (!match) A = wrap_cell(A + S);
    }
    if (!match) return false;
    TURN(OBJ, -RELANGLE(O.ANGLE, O.X, O.Y, PLAY.WARPFIELDX, PLAY.WARPFIELDY), true);
    O.ship.SPEEDSET = O.ship.MAXSPEED / 2;
    return true;
}

void DETERMINE_AVOIDOBJ(int32_t OBJ) {
    IOBJTYP& S = IOBJS[OBJ];
    const int32_t AVOIDSIZE = std::min(ROUND_INT(1.5 * S.ship.SHIPSIZE), 500);
    if (S.ship.DESTINATIONTYP <= NONE) return;
    S.ship.AVOIDOBJ = NONE;
    S.ship.AVOIDDIST = NOLINK;
    if (S.ship.PASSIVE_MOVE) return;

    collect_candidates(OBJ, AVOIDSIZE);
    if (SHADOWLISTN == 0) return;
    const double GX = S.ship.DESTINATIONX, GY = S.ship.DESTINATIONY;
    const double H = (360 - heading_of(GX - S.X, GY - S.Y)) * static_cast<double>(DEG_TO_RAD);
    double SH, CH;
    sin_cos(H, SH, CH);
    const double DD = (GX - S.X) * (GX - S.X) + (GY - S.Y) * (GY - S.Y);
    for (int32_t i = 0; i < SHADOWLISTN; i++)
        if (blocks_the_way(OBJ, SHADOWLISTOBJ[i], SH, CH, DD)) return;
}
