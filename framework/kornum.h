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

// "Round": to the nearest, ties to even (the default rounding mode, which the program never
// changes).
inline int32_t ROUND_INT(double X) { return clamp_to_int32(std::nearbyint(X)); }

// "Trunc": toward zero.
inline int32_t TRUNC_INT(double X) { return clamp_to_int32(std::trunc(X)); }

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
