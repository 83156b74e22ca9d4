/*
 * Fills the sine, cosine and key tables of three circle divisions during static initialisation, so
 * other code that runs before main cannot count on them.
 */
#include <cmath>
#include <numbers>

#include "model/kormain.h"

long double VIEWSHADOWSIN[VIEWSHADOWN + 1], VIEWSHADOWCOS[VIEWSHADOWN + 1];
double VIEWSHADOWTHETA[VIEWSHADOWN + 1];
long double LIGHTSHADOWSIN[LIGHTSHADOWN + 1], LIGHTSHADOWCOS[LIGHTSHADOWN + 1];
double LIGHTSHADOWTHETA[LIGHTSHADOWN + 1];
long double WARPFIELDSIN[WARPFIELDN + 1], WARPFIELDCOS[WARPFIELDN + 1];
double WARPFIELDTHETA[WARPFIELDN + 1];
double WARPFIELDWAVE[WARPFIELDN];

// Gives a rising key without an arctangent: 45 degrees gives 0.5, 135 gives 2 - 0.5 = 1.5, 315
// gives -0.5 + 4 = 3.5. SIN and COS must not both be 0.
double theta_key(long double SIN, long double COS) {
    long double t = SIN / (std::fabs(SIN) + std::fabs(COS));
    if (COS < 0)
        t = 2 - t;
    else if (SIN < 0)
        t = t + 4;
    return static_cast<double>(t);
}

namespace {

void fill_family(int32_t N, long double* SIN, long double* COS, double* THETA) {
    for (int32_t i = 0; i < N; i++) {
        long double a = 2 * std::numbers::pi_v<long double> * i / N;
        SIN[i] = std::sin(a);
        COS[i] = std::cos(a);
        THETA[i] = theta_key(SIN[i], COS[i]);
    }
    SIN[N] = SIN[0];
    COS[N] = COS[0];
    // Copied from entry 0 it would be 0 and break the rising order.
    THETA[N] = 4;
}

// The tables are constant: filled before main, as the unit's start-up did.
struct angle_tables {
    angle_tables() {
        fill_family(VIEWSHADOWN, VIEWSHADOWSIN, VIEWSHADOWCOS, VIEWSHADOWTHETA);
        fill_family(LIGHTSHADOWN, LIGHTSHADOWSIN, LIGHTSHADOWCOS, LIGHTSHADOWTHETA);
        fill_family(WARPFIELDN, WARPFIELDSIN, WARPFIELDCOS, WARPFIELDTHETA);
        // A wave spans 16 entries, so the table holds 1024 / 16 = 64 whole waves.
        for (int32_t i = 0; i < WARPFIELDN; i++) WARPFIELDWAVE[i] = std::sin(2 * std::numbers::pi * i / 16);
    }
} fill_at_start;

}  // namespace
