// Contact response: the normal of a contact from the shape test's border bits, the push that
// takes two overlapping bodies apart, the impulse that changes their velocities and spins,
// and the kick of a projectile hit.
#include <cmath>

#include "framework/surveyor.h"
#include "world/motion/shapes.h"
#include "world/pools/grid.h"
#include "world/world.h"

namespace {

// The factories never make a body lighter than this; a body made any other way (or an inertia
// of 0.5 x mass x EDGEDIST^2 with EDGEDIST 0) is taken as this light, so nothing divides by 0.
constexpr double BODYMASSMIN = 0.001;

double body_mass(double M) { return M >= BODYMASSMIN ? M : BODYMASSMIN; }

const double RAD = static_cast<double>(DEG_TO_RAD);

}  // namespace

void COLLISION_NORMAL(int32_t OBJA, int32_t OBJB, double ANGLEA, double ANGLEB, uint8_t BORDERA, uint8_t BORDERB,
                      double& NX, double& NY) {
    // The heavier body's outline decides; the normal always points from A toward B.
    bool heavya = IOBJS[OBJA].OM > IOBJS[OBJB].OM;
    uint8_t BITS = heavya ? BORDERA : BORDERB;
    double ANGLE = heavya ? ANGLEA : ANGLEB;
    double SIGN = heavya ? 1 : -1;
    double X = ((BITS & 8) != 0 ? 1 : 0) - ((BITS & 2) != 0 ? 1 : 0);
    double Y = ((BITS & 4) != 0 ? 1 : 0) - ((BITS & 1) != 0 ? 1 : 0);
    if (X == 0 && Y == 0) {
        NX = 0;
        NY = 0;
        return;
    }
    if (X != 0 && Y != 0) {
        X *= 0.707106781;
        Y *= 0.707106781;
    }
    RELTOABS(ANGLE, 0, 0, X, Y, NX, NY);
    NX *= SIGN;
    NY *= SIGN;
}

void INTERSECT_RESPONSE(int32_t UOBJA, int32_t UOBJB, int32_t OBJA, int32_t OBJB, double NX, double NY, double DIFF,
                        bool FIXA, bool FIXB) {
    if (FIXA && FIXB) return;
    IOBJTYP& A = IOBJS[OBJA];
    IOBJTYP& B = IOBJS[OBJB];
    double DX = DIFF * NX, DY = DIFF * NY;
    if (FIXA) {
        B.X += DX;
        B.Y += DY;
        CHECK_QUADRANT(UOBJB);
        return;
    }
    if (FIXB) {
        A.X -= DX;
        A.Y -= DY;
        CHECK_QUADRANT(UOBJA);
        return;
    }
    // Each moves by the other's share of the mass.
    double a = 1 / body_mass(A.OM), b = 1 / body_mass(B.OM);
    A.X -= a / (a + b) * DX;
    A.Y -= a / (a + b) * DY;
    B.X += b / (a + b) * DX;
    B.Y += b / (a + b) * DY;
    CHECK_QUADRANT(UOBJA);
    CHECK_QUADRANT(UOBJB);
}

double COLLISION_RESPONSE(int32_t OBJA, int32_t OBJB, double XA, double YA, double XB, double YB, double NX, double NY,
                          bool SIMULATE, bool FIXA, bool FIXB, bool NOSPINA, bool NOSPINB) {
    IOBJTYP& A = IOBJS[OBJA];
    IOBJTYP& B = IOBJS[OBJB];
    // The collision frame: at the middle of the contact, its first axis along the normal.
    double RX = (XA + XB) * 0.5, RY = (YA + YB) * 0.5;
    double H = SIMULATE ? -RELANGLE(0, XA, YA, XB, YB) : -RELANGLE(0, 0, 0, NX, NY);
    double UNUSED, LOTA, LOTB;
    SURVEY(H, RX, RY, A.X, A.Y, UNUSED, LOTA);
    SURVEY(H, RX, RY, B.X, B.Y, UNUSED, LOTB);
    double VXA, VYA, VXB, VYB;
    SURVEY(H, 0, 0, A.RX, A.RY, VXA, VYA);
    SURVEY(H, 0, 0, B.RX, B.RY, VXB, VYB);
    double WA = A.VANGLE * RAD, WB = B.VANGLE * RAD;
    double MA = body_mass(A.OM), MB = body_mass(B.OM);
    double JA = body_mass(A.OJ), JB = body_mass(B.OJ);
    double FX = ((VXA - VXB) - WA * LOTA + WB * LOTB) / (1 / MA + 1 / MB + LOTA * LOTA / JA + LOTB * LOTB / JB);
    if (!SIMULATE) {
        A.LASTCOLLISIONXA = XA;
        A.LASTCOLLISIONYA = YA;
        A.LASTCOLLISIONXB = XB;
        A.LASTCOLLISIONYB = YB;
        A.LASTCOLLISIONX = RX;
        A.LASTCOLLISIONY = RY;
        A.LASTCOLLISIONANG = H;
        A.LASTCOLLISIONFX = FX;
        if (!FIXA) {
            if (!NOSPINA) A.VANGLE = (WA + 0.15 * FX * LOTA / JA) / RAD;
            VXA -= FX / MA;
            RELTOABS(H, 0, 0, VXA, VYA, A.RX, A.RY);
        }
        if (!FIXB) {
            if (!NOSPINB) B.VANGLE = (WB - 0.15 * FX * LOTB / JB) / RAD;
            VXB += FX / MB;
            RELTOABS(H, 0, 0, VXB, VYB, B.RX, B.RY);
        }
    }
    return std::fabs(FX / 100);
}

void BOLT_RESPONSE(int32_t OBJ, int32_t BOLT, double X, double Y, double ERG, bool NOSPIN) {
    if (!in_table(BOLT, MAXIOBJS)) return;  // no projectile was made: no flight to push along
    IOBJTYP& O = IOBJS[OBJ];
    double E = 10 * ERG;
    // The frame of the hit: at the hit point, heading along the projectile's flight.
    double ANG = IOBJS[BOLT].ANGLE;
    double UNUSED, ARM, VX, VY;
    SURVEY(ANG, X, Y, O.X, O.Y, UNUSED, ARM);
    SURVEY(ANG, 0, 0, O.RX, O.RY, VX, VY);
    if (!NOSPIN) O.VANGLE = (O.VANGLE * RAD + 0.15 * E * ARM / body_mass(O.OJ)) / RAD;
    VX -= E / body_mass(O.OM);
    RELTOABS(ANG, 0, 0, VX, VY, O.RX, O.RY);
}
