// Plane geometry: angle differences, the bearing of a target, points into and out of an
// observer's frame, distance and line tests, vector scaling, and sine tables for whole degrees.
// Angles are degrees, coordinates world units.  The signs and axis pairings differ between the
// routines on purpose: callers rely on each as it is.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// sin or cos of a whole degree, indexed -360..360 by a heading rounded first.  Any other whole
// degree reads the same angle inside the table, so a stray index is never outside the array.
struct degree_table {
    double VAL[721];
    double operator[](int32_t I) const {
        if (I < -360 || I > 360) I %= 360;
        return VAL[I + 360];
    }
};

extern degree_table SINUS;
extern degree_table COSINUS;
constexpr long double DEG_TO_RAD = 3.141592653589793238462643383279502884L / 180.0L;

// sin and cos of one angle in radians, from one call where the C library has one: the same
// values as std::sin and std::cos give.
inline void sin_cos(double RAD, double& S, double& C) {
#if defined(__GLIBC__)
    ::sincos(RAD, &S, &C);
#else
    S = std::sin(RAD);
    C = std::cos(RAD);
#endif
}

// Fills the tables; done once before main, callable again.
void reset_surveyor();

// ALPHA - BETA, brought once into -180..180: 180 and -180 stay, beyond +-540 stays outside.
double DIFFANGLE(double ALPHA, double BETA);
// Bearing of TAR from REF relative to heading REFANG; 0 straight ahead along (cos, -sin).
double RELANGLE(double REFANG, double REFX, double REFY, double TARX, double TARY);
// TAR in the frame of an observer at REF with heading REFANG; observer minus target, so the
// target straight ahead at distance d comes out as (-d, 0).
void SURVEY(double REFANG, double REFX, double REFY, double TARX, double TARY, double& RELX, double& RELY);
// SURVEY for many targets seen from one heading: PREP caches the heading's sine and cosine.
void SURVEY_PREP(double REFANG);
void SURVEY_EXEC(double REFX, double REFY, double TARX, double TARY, double& RELX, double& RELY);
// The inverse of SURVEY.
void RELTOABS(double REFANG, double REFX, double REFY, double RELX, double RELY, double& ABSX, double& ABSY);
// The sine and cosine RELTOABS takes for one heading, kept beside a body's heading: the parts,
// outlines and particles of one body ask for the same heading many times a frame, and between
// them so many others that the shared memo forgets it.  HEADING holds the heading's bits (-0
// and +0 apart, each NaN its own).  A fresh pair is already the one of the quiet NaN heading
// (a NaN sine and cosine, as every NaN heading gets), so no pair, fresh or copied, is ever read
// for a heading it was not made for.
struct heading_sincos {
    long double S = std::numeric_limits<long double>::quiet_NaN();
    long double C = std::numeric_limits<long double>::quiet_NaN();
    uint64_t HEADING = std::bit_cast<uint64_t>(std::numeric_limits<double>::quiet_NaN());
};
// The pair brought to heading REFANG.
void remake_heading_sincos(heading_sincos& H, double REFANG);
// RELTOABS's formula from a heading's sine S and cosine C.
inline void rel_to_abs(long double S, long double C, double REFX, double REFY, double RELX, double RELY, double& ABSX,
                       double& ABSY) {
    ABSX = static_cast<double>(REFX - RELX * C - RELY * S);
    ABSY = static_cast<double>(REFY + RELX * S - RELY * C);
}
// RELTOABS through a kept pair, brought to REFANG first where it was made for another heading:
// the same values as RELTOABS(REFANG, ...).
inline void RELTOABS(heading_sincos& H, double REFANG, double REFX, double REFY, double RELX, double RELY, double& ABSX,
                     double& ABSY) {
    if (H.HEADING != std::bit_cast<uint64_t>(REFANG)) remake_heading_sincos(H, REFANG);
    rel_to_abs(H.S, H.C, REFX, REFY, RELX, RELY, ABSX, ABSY);
}
// The points are at most RANGE apart (RANGE itself included).
bool CHECKRANGE(double X1, double Y1, double X2, double Y2, int32_t RANGE);
// (X, Y) scaled to length NL; OL its old length, a tiny non-zero one for the zero vector.
void SCALE(double X, double Y, double NL, double& NX, double& NY, double& OL);
// -1, +1 or 0 for the turn P1 -> P2 -> P3: the opposite sign of the usual counter-clockwise test.
int32_t CCW(double X1, double Y1, double X2, double Y2, double X3, double Y3);
// The unbounded line through P1 and P2 crosses the square of half side SIZE around P3.
bool INTHEWAY(double X1, double Y1, double X2, double Y2, double X3, double Y3, double SIZE);
// P3 is strictly closer than SIZE to P1 or to P2.
bool INTHEDIST(double X1, double Y1, double X2, double Y2, double X3, double Y3, double SIZE);
