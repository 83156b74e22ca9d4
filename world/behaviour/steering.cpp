// Steering, sectors and placement: the small routines every behaviour steers, aims and places
// objects with.
#include "world/behaviour/steering.h"

#include <cmath>
#include <string>

#include "framework/imagex.h"
#include "framework/myerror.h"
#include "framework/myrandom.h"
#include "framework/surveyor.h"
#include "model/play.h"
#include "world/behaviour/avoidance.h"
#include "world/pools/grid.h"
#include "world/world.h"

namespace {

// A spot that is still taken after this many rings is taken all the same: a crowded world
// must not hold up the caller for ever.
constexpr int32_t place_rings_max = 32;
constexpr int32_t place_directions = 8;  // 45 degrees apart
constexpr double place_void_size = 50;

double clamp_turn(double V, double LIMIT) {
    if (V > LIMIT) return LIMIT;
    if (V < -LIMIT) return -LIMIT;
    return V;
}

bool spot_free(int32_t OBJ, double X, double Y) {
    if (BIG_COLLIDING(OBJ, SHIP) != NONE) return false;
    if (BIG_COLLIDING(OBJ, ASTEROID) != NONE) return false;
    return !(PLAY.WARPFIELDINIT && INVOID(X, Y, place_void_size));
}

std::string num(double V) { return std::to_string(ROUND_INT(V)); }

}  // namespace

void TURN(int32_t OBJ, double TURNANG, bool TARGANG) {
    IOBJTYP& O = IOBJS[OBJ];
    if (!TARGANG) {
        O.DEBITANGLE = NOLINK;
        O.VANGLESET = clamp_turn(TURNANG, O.VANGLEMAX);
        return;
    }
    if (O.ATTACHOBJ == NONE) {
        O.DEBITANGLE = angle_norm(O.ANGLE + TURNANG);
        O.VANGLESET = clamp_turn(TURNANG, O.VANGLEMAX);
        O.DIFFANG = std::fabs(DIFFANGLE(O.DEBITANGLE, O.ANGLE));
        if (O.DIFFANG < RAMPANGFREE)
            O.VANGLESET = clamp_turn(O.VANGLESET * (O.DIFFANG / RAMPANGFREE + 0.1), O.VANGLEMAX);
        return;
    }
    // Attached: the heading that counts is the one in the carrier's frame.
    O.DEBITANGLE = angle_norm(O.ATTACHANG + TURNANG);
    O.VANGLESET = clamp_turn(TURNANG, O.VANGLEMAX);
    O.DIFFANG = std::fabs(DIFFANGLE(O.DEBITANGLE, O.ATTACHANG));
    if (O.DIFFANG >= RAMPANGATT) return;
    // The player's turret follows the pointer at full rate.
    if (OBJ != PLAY.PLAYERTURRETOBJ) O.VANGLESET *= O.DIFFANG / RAMPANGATT + 0.1;
    // A carrier turning on its own drags the object along; one in a structure turns with the
    // structure, not by its own rate.
    if (in_table(O.ATTACHOBJ, MAXIOBJS) && IOBJS[O.ATTACHOBJ].ATTACHCODE < 0) O.VANGLESET -= IOBJS[O.ATTACHOBJ].VANGLE;
    O.VANGLESET = clamp_turn(O.VANGLESET, O.VANGLEMAX);
}

bool PROJECT_TARGET(int32_t SOURCE, int32_t TARGET, double DIST, double SPEED, double MAXDURATION, double& PX,
                    double& PY) {
    const IOBJTYP& S = IOBJS[SOURCE];
    const IOBJTYP& T = IOBJS[TARGET];
    PX = T.X;
    PY = T.Y;
    // A shot that does not fly meets nothing.
    if (!(SPEED > 0)) return false;
    double VX = T.RX - S.RX, VY = T.RY - S.RY;
    double PDX = T.X - S.X, PDY = T.Y - S.Y;
    double T1 = DIST / SPEED;
    double P2X = PDX + T1 * VX, P2Y = PDY + T1 * VY;
    double S2 = (DIST - std::sqrt(P2X * P2X + P2Y * P2Y)) / T1;
    double T2 = DIST / (S2 + SPEED);
    // Negative: the target gets away faster than the shot closes.  Not finite: no distance
    // and no shot time, or a closing speed of exactly 0; no meeting point either way.
    if (T2 < 0 || !std::isfinite(T2)) return false;
    PX = T.X + T2 * VX;
    PY = T.Y + T2 * VY;
    return T2 <= MAXDURATION;
}

void PLACE_OBJ(int32_t OBJ, double X, double Y, int32_t HEADING, double DIST, double STEP) {
    IOBJTYP& O = IOBJS[OBJ];
    // Without growth every ring is the same: one ring tells all.
    const int32_t rings = STEP > 0 ? place_rings_max : 1;
    bool placed = false;
    for (int32_t ring = 0; ring < rings && !placed; ring++) {
        for (int32_t k = 0; k < place_directions && !placed; k++) {
            int32_t dir = HEADING - 45 * k;
            O.X = X + DIST * SINUS[dir];
            O.Y = Y + DIST * COSINUS[dir];
            placed = spot_free(OBJ, O.X, O.Y);
        }
        if (!placed) DIST += STEP;
    }
    if (!placed)
        DOWARNING("no free place for object " + std::to_string(OBJ) + " near " + num(X) + ", " + num(Y) + ": left at " +
                  num(O.X) + ", " + num(O.Y));
    CHECK_QUADRANT(OBJ);
}
