// Shared constants and safe number conversions.  A double from the world (which may be an
// infinity or NaN, since floating-point exceptions are masked) becomes an int32 only through
// these helpers, never by a bare cast.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

constexpr int32_t NOLINK = 2147483647;  // ends list links; in definitions: endless, unlimited
constexpr int32_t NONE = -1;            // no reference

// Values beyond the int32 range saturate; NaN gives 0.
inline int32_t clamp_to_int32(double X) {
    if (std::isnan(X)) return 0;
    if (X >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (X <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(X);
}

// X to the nearest whole number, ties to even: nearbyint's value in the default rounding mode
// (which the program never changes), to the bit, without a library call.  Adding 2^52 with X's
// sign leaves no fraction bits, so the addition itself rounds, ties to even; taking it away is
// exact.  From 2^52 on a double is whole already; NaN and the infinities stay as they are, and
// the sign puts back the -0 that nearbyint gives a small negative.
inline double nearest_even(double X) {
    constexpr double TWO52 = 4503599627370496.0;
    if (!(std::fabs(X) < TWO52)) return X;
    const double T = std::copysign(TWO52, X);
    return std::copysign((X + T) - T, X);
}

// "Round": to the nearest, ties to even.
inline int32_t ROUND_INT(double X) { return clamp_to_int32(nearest_even(X)); }

// "Trunc": toward zero.
inline int32_t TRUNC_INT(double X) { return clamp_to_int32(std::trunc(X)); }

// "Round" to a 64-bit integer (cell coordinates of far positions); NaN gives 0, beyond the
// range saturates.
inline int64_t ROUND_INT64(double X) {
    if (std::isnan(X)) return 0;
    double R = nearest_even(X);
    if (R >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (R <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(R);
}

// A 64-bit integer held to the int32 range.
inline int32_t saturate_int32(int64_t X) {
    if (X > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (X < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(X);
}

// A game time DURATION ms after NOW.  An endless duration (NOLINK) stays endless, and a sum
// beyond the int32 range stops at NOLINK (or at the lowest int32) instead of wrapping.  The
// bounds are compared before adding: a duration near the 64-bit limits would overflow the sum.
inline int32_t time_add(int32_t NOW, int64_t DURATION) {
    if (DURATION == NOLINK) return NOLINK;
    const int64_t LOWEST = std::numeric_limits<int32_t>::min();
    if (DURATION >= int64_t{NOLINK} - NOW) return NOLINK;
    if (DURATION <= LOWEST - NOW) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(NOW + DURATION);
}

// A heading brought into 0 <= A < 360.  A NaN or an infinity gives NaN, which the whole-degree
// tables read as 0.
inline double angle_norm(double A) {
    if (A >= 0 && A < 360) return A;
    double R = std::fmod(A, 360.0);
    if (R < 0) R += 360.0;
    if (R >= 360.0) R -= 360.0;  // a tiny negative remainder plus 360 rounds up to 360
    return R;
}

// "While the angle is 360 or more, subtract 360": large angles come down below 360, negative
// ones stay as they are.
inline double angle_below_360(double A) {
    if (!(A >= 360)) return A;
    double R = std::fmod(A, 360.0);
    return R;
}

// I is an index of a table of N entries.  For references that come from data or from another
// table.
inline bool in_table(int64_t I, int64_t N) { return I >= 0 && I < N; }

// "Round" for an extended-precision total, without passing through a double first: that could
// turn a value just below a half into an exact half and round it the wrong way.
inline int32_t ROUND_INT_EXT(long double X) {
    if (std::isnan(X)) return 0;
    long double R = std::nearbyint(X);
    if (R >= 2147483647.0L) return std::numeric_limits<int32_t>::max();
    if (R <= -2147483648.0L) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(R);
}

// The decimal digits of S from FROM on, after blanks; none gives 0, and a number beyond the
// int32 range saturates at NOLINK.  For numbers in texts from outside (settings, drivers).
inline int32_t leading_number(const std::string& S, size_t FROM = 0) {
    size_t i = FROM;
    while (i < S.size() && S[i] == ' ') i++;
    int64_t v = 0;
    for (; i < S.size() && S[i] >= '0' && S[i] <= '9'; i++) {
        v = v * 10 + (S[i] - '0');
        if (v > NOLINK) v = NOLINK;
    }
    return static_cast<int32_t>(v);
}
