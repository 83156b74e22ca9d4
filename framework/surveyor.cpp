#include "framework/surveyor.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "framework/kornum.h"

degree_table SINUS;
degree_table COSINUS;

namespace {

long double survey_sin = 0;  // of (360 - REFANG), set by SURVEY_PREP
long double survey_cos = 1;

long double negated(long double X) { return 0.0L - X; }  // no -0 for a zero

// Sine and cosine of one angle in radians, in one call where the C library has one.
void sincos_rad(long double R, long double& S, long double& C) {
#if defined(__GLIBC__)
    ::sincosl(R, &S, &C);
#else
    S = std::sin(R);
    C = std::cos(R);
#endif
}

// DEG brought into [0, 360), exactly as fmod and one added turn bring it: within a turn fmod
// changes nothing, and from one to two turns it takes one off, which is exact there.
long double in_one_turn(long double DEG) {
    long double R;
    if (DEG > -360.0L && DEG < 360.0L)
        R = DEG;
    else if (DEG >= 360.0L && DEG < 720.0L)
        R = DEG - 360.0L;
    else
        R = std::fmod(DEG, 360.0L);
    if (R < 0) R += 360.0L;
    return R;
}

// Sine and cosine of DEG degrees.  The angle is reduced to within 45 degrees of a multiple of
// 90 first (exactly: the turn and the subtraction lose nothing), so the quarter turns give
// exact 0 and +-1 and the half-turn symmetries hold to the last bit.
void sincos_deg(long double DEG, long double& S, long double& C) {
    if (!std::isfinite(DEG)) {
        S = C = std::nanl("");
        return;
    }
    long double R = in_one_turn(DEG);
    int32_t Q = ROUND_INT(static_cast<double>(R / 90.0L));
    long double SR, CR;
    sincos_rad((R - 90.0L * Q) * DEG_TO_RAD, SR, CR);
    switch (Q % 4) {
        case 0:
            S = SR;
            C = CR;
            break;
        case 1:
            S = CR;
            C = negated(SR);
            break;
        case 2:
            S = negated(SR);
            C = negated(CR);
            break;
        default:
            S = negated(CR);
            C = SR;
            break;
    }
}

// The last headings each kind of caller asked for, with their sines and cosines: the guns and
// parts of one carrier, the sources of one body, or the many points of one frame ask for the
// same heading again soon after, between other headings.  In a crowded frame the particles of
// one body and the parts of one carrier ask between the headings of many others, so the memo
// holds a few hundred (12 kB, in the cache).
struct heading_memo {
    static constexpr uint32_t N = 256;
    struct entry {
        uint64_t BITS = 0;  // of the heading as given, so that -0 and +0 stay apart
        bool SET = false;
        long double S = 0, C = 1;
    };
    entry E[N];
};

thread_local heading_memo survey_memo;    // sines and cosines of (360 - heading)
thread_local heading_memo reltoabs_memo;  // of the heading itself

// The sine and cosine of DEG, derived from heading REFANG, through the caller's memo.
void remembered_sincos(heading_memo& M, double REFANG, long double DEG, long double& S, long double& C) {
    const auto bits = std::bit_cast<uint64_t>(REFANG);
    heading_memo::entry& e = M.E[(bits ^ bits >> 29 ^ bits >> 47) % heading_memo::N];
    if (!e.SET || e.BITS != bits) {
        sincos_deg(DEG, e.S, e.C);
        e.BITS = bits;
        e.SET = true;
    }
    S = e.S;
    C = e.C;
}

void survey_sincos(double REFANG, long double& S, long double& C) {
    remembered_sincos(survey_memo, REFANG, 360.0L - REFANG, S, C);
}

void reltoabs_sincos(double REFANG, long double& S, long double& C) {
    remembered_sincos(reltoabs_memo, REFANG, REFANG, S, C);
}

// The length SCALE gives the zero vector: not 0, so that callers may divide by it.
constexpr double TINYLENGTH = 1.0 / 2147483647.0;

struct fill_at_start {
    fill_at_start() { reset_surveyor(); }
} filled;

}  // namespace

void reset_surveyor() {
    survey_sin = 0;
    survey_cos = 1;
    for (int32_t I = -360; I <= 360; I++) {
        long double S, C;
        sincos_deg(I, S, C);
        SINUS.VAL[I + 360] = static_cast<double>(S);
        COSINUS.VAL[I + 360] = static_cast<double>(C);
    }
    survey_sin = 0;
    survey_cos = 1;
}

double DIFFANGLE(double ALPHA, double BETA) {
    double A = ALPHA - BETA;
    if (A > 180) return A - 360;
    if (A < -180) return A + 360;
    return A;
}

double RELANGLE(double REFANG, double REFX, double REFY, double TARX, double TARY) {
    // The x difference is atan2's y part: the program's headings run along (cos, -sin).
    long double Y = static_cast<long double>(REFX) - TARX;
    long double X = static_cast<long double>(REFY) - TARY;
    double ANG = static_cast<double>(std::atan2(Y, X) / DEG_TO_RAD + 90.0L);
    return DIFFANGLE(REFANG, ANG);
}

void SURVEY(double REFANG, double REFX, double REFY, double TARX, double TARY, double& RELX, double& RELY) {
    long double S, C;
    survey_sincos(REFANG, S, C);
    long double DX = static_cast<long double>(REFX) - TARX;
    long double DY = static_cast<long double>(REFY) - TARY;
    RELX = static_cast<double>(DX * C + DY * S);
    RELY = static_cast<double>(-DX * S + DY * C);
}

void SURVEY_PREP(double REFANG) { survey_sincos(REFANG, survey_sin, survey_cos); }

void SURVEY_EXEC(double REFX, double REFY, double TARX, double TARY, double& RELX, double& RELY) {
    long double DX = static_cast<long double>(REFX) - TARX;
    long double DY = static_cast<long double>(REFY) - TARY;
    RELX = static_cast<double>(DX * survey_cos + DY * survey_sin);
    RELY = static_cast<double>(-DX * survey_sin + DY * survey_cos);
}

void RELTOABS(double REFANG, double REFX, double REFY, double RELX, double RELY, double& ABSX, double& ABSY) {
    long double S, C;
    reltoabs_sincos(REFANG, S, C);
    rel_to_abs(S, C, REFX, REFY, RELX, RELY, ABSX, ABSY);
}

// Through the shared memo: many bodies have one heading (a formation, the fresh particles of
// one source), and the memo has it from the first of them.
void remake_heading_sincos(heading_sincos& H, double REFANG) {
    reltoabs_sincos(REFANG, H.S, H.C);
    H.HEADING = std::bit_cast<uint64_t>(REFANG);
}

bool CHECKRANGE(double X1, double Y1, double X2, double Y2, int32_t RANGE) {
    // 64-bit square: no overflow for any RANGE.
    int64_t R2 = static_cast<int64_t>(RANGE) * RANGE;
    return (X1 - X2) * (X1 - X2) + (Y1 - Y2) * (Y1 - Y2) <= static_cast<double>(R2);
}

void SCALE(double X, double Y, double NL, double& NX, double& NY, double& OL) {
    OL = std::sqrt(X * X + Y * Y);
    if (OL == 0) OL = TINYLENGTH;
    NX = NL * X / OL;
    NY = NL * Y / OL;
}

int32_t CCW(double X1, double Y1, double X2, double Y2, double X3, double Y3) {
    double T = (X2 - X1) * (Y3 - Y1) - (X3 - X1) * (Y2 - Y1);
    if (T > 0) return -1;
    if (T < 0) return 1;
    return 0;
}

bool INTHEWAY(double X1, double Y1, double X2, double Y2, double X3, double Y3, double SIZE) {
    double DX = X2 - X1;
    double DY = Y2 - Y1;
    auto side = [&](double CX, double CY) { return (CY - Y1) * DX - (CX - X1) * DY; };
    auto crosses = [](double A, double B) { return (A <= 0 && B >= 0) || (A >= 0 && B <= 0); };
    if (crosses(side(X3 - SIZE, Y3 - SIZE), side(X3 + SIZE, Y3 + SIZE))) return true;
    return crosses(side(X3 + SIZE, Y3 - SIZE), side(X3 - SIZE, Y3 + SIZE));
}

bool INTHEDIST(double X1, double Y1, double X2, double Y2, double X3, double Y3, double SIZE) {
    return (X3 - X1) * (X3 - X1) + (Y3 - Y1) * (Y3 - Y1) < SIZE * SIZE ||
           (X3 - X2) * (X3 - X2) + (Y3 - Y2) * (Y3 - Y2) < SIZE * SIZE;
}
