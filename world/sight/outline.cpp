// The outline method shared by the line of sight, the obstacle avoidance and the light cones:
// sectors of a polar map found by their pseudo-angle keys, the candidate list nearest first,
// the outline knot facing a point, and half an outline written into a map.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/kornum.h"
#include "framework/surveyor.h"
#include "model/kormain.h"
#include "world/motion/shapes.h"
#include "world/sight.h"
#include "world/world.h"

int32_t SHADOWLISTOBJ[SHADOWLISTMAXN];
double SHADOWLISTDIST[SHADOWLISTMAXN];
int32_t SHADOWLISTN = 0;

int32_t sector_of(const double* THETA, int32_t N, double DX, double DY) {
    double t = 0;
    if (DX != 0 || DY != 0) t = theta_key(DX, DY);
    // The keys rise, so the first above t is found by bisection: the same sector as a scan
    // upward from 0 while the key is at most t.
    int32_t i = static_cast<int32_t>(std::upper_bound(THETA, THETA + N, t) - THETA);
    if (i > 0 && std::fabs(t - THETA[i - 1]) < std::fabs(t - THETA[i])) i--;
    return i == N ? 0 : i;
}

void insert_candidate(int32_t OBJ, double DIST) {
    insert_candidate(SHADOWLISTOBJ, SHADOWLISTDIST, SHADOWLISTN, OBJ, DIST);
}

void insert_candidate(int32_t* OBJS, double* DISTS, int32_t& N, int32_t OBJ, double DIST) {
    int32_t i;
    if (N < SHADOWLISTMAXN) {
        i = N++;
    } else {
        // Full: the farthest makes room for a nearer one, so the nearest cover is never missed.
        if (!(DIST < DISTS[SHADOWLISTMAXN - 1])) return;
        i = SHADOWLISTMAXN - 1;
    }
    for (; i > 0 && DISTS[i - 1] > DIST; i--) {
        OBJS[i] = OBJS[i - 1];
        DISTS[i] = DISTS[i - 1];
    }
    OBJS[i] = OBJ;
    DISTS[i] = DIST;
}

KNOTPTR step_ring(KNOTPTR K, int32_t STEPS) {
    for (; STEPS > 0 && K->NEXT != nullptr; STEPS--) K = K->NEXT;
    for (; STEPS < 0 && K->PRED != nullptr; STEPS++) K = K->PRED;
    return K;
}

namespace {

// Bearings of the outline method are measured from +Y toward +X: atan2 with the X difference
// first, as the ring's order is (imagex.h).
double bearing(double DX, double DY) { return static_cast<double>(std::atan2(DX, DY) / DEG_TO_RAD); }

}  // namespace

KNOTPTR facing_knot(int32_t OBJ, double RX, double RY, int32_t& INDEXN) {
    INDEXN = 0;
    KNOTPTR K = FIND_KNOT_ANYINDEX(object_tree(OBJ));
    if (K == nullptr) return nullptr;
    const int32_t n = SPRITELIST[IOBJS[OBJ].FIRSTIMAGE].INDEXN;
    if (n <= 0) return nullptr;
    INDEXN = n;
    const IOBJTYP& O = IOBJS[OBJ];
    const double TOREF = bearing(O.X - RX, O.Y - RY);
    // The knot's offset from the centre; its scale does not change its bearing.
    const KNOTTYP W = knot_in_world(OBJ, *K);
    const double TOKNOT = bearing(O.X - W.X, O.Y - W.Y);
    return step_ring(K, ROUND_INT(n / 360.0 * DIFFANGLE(TOREF, TOKNOT)));
}

void outline_point(int32_t OBJ, const KNOTTYP& K, double& X, double& Y) {
    const KNOTTYP W = knot_in_world(OBJ, K);
    X = W.X;
    Y = W.Y;
}

void map_sector(const SECTORMAPTYP& MAP, double X, double Y, int32_t& SECTOR, double& DIST2) {
    const double DX = X - MAP.X, DY = Y - MAP.Y;
    SECTOR = sector_of(MAP.THETA, MAP.N, DX, DY);
    DIST2 = DX * DX + DY * DY;
}

bool map_covered(const SECTORMAPTYP& MAP, double X, double Y, int32_t& COVER) {
    int32_t I;
    double Q;
    map_sector(MAP, X, Y, I, Q);
    COVER = NONE;
    if (!(MAP.DIST[I] <= Q)) return false;
    COVER = MAP.OBJ[I];
    return true;
}

void write_outline_half(const SECTORMAPTYP& MAP, int32_t OBJ, KNOTPTR START, int32_t COUNT, int32_t DIRECTION) {
    KNOTPTR K = START;
    int32_t LASTI = NONE;
    auto write_knot = [&] {
        double X, Y, Q;
        int32_t I;
        outline_point(OBJ, *K, X, Y);
        map_sector(MAP, X, Y, I, Q);
        int32_t RATE;
        if (LASTI == NONE) {
            LASTI = I + 1 == MAP.N ? 0 : I + 1;
            RATE = 1;
        } else {
            RATE = I < LASTI ? 1 : -1;
            if (std::abs(I - LASTI) > MAP.N / 2) RATE = -RATE;
        }
        // The sectors from this knot's to the last one's, the last excluded.
        for (int32_t J = I; J != LASTI;) {
            if (MAP.DIST[J] > Q) {
                MAP.DIST[J] = Q;
                MAP.OBJ[J] = OBJ;
            }
            J += RATE;
            if (J < 0) J = MAP.N - 1;
            if (J >= MAP.N) J = 0;
        }
        LASTI = I;
    };
    const int32_t STEP = DIRECTION < 0 ? -4 : 4;
    int32_t N = COUNT;
    do {
        write_knot();
        K = step_ring(K, STEP);
        N -= 4;
    } while (N > 0);
    write_knot();
}
