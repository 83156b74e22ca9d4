/*
 * Pins down how doubles become int32 and int64 values: ties go to the even neighbour, truncation
 * drops the fraction, values out of range stop at the nearest limit, and NaN gives 0. The first
 * test uses a table of hand-written results. The second takes the library's nearbyint as the
 * reference and compares nearest_even, ROUND_INT and ROUND_INT64 with it over chosen edge values,
 * ties and seeded random numbers.
 */
#include "framework/kornum.h"

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "support/krtest.h"

TEST(NumberConversion, RoundsTiesToEvenTruncatesTowardZeroAndNeverOverflows) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        int32_t round, trunc;
    };
    const Case cases[] = {
        {0.5, 0, 0},
        {1.5, 2, 1},
        {2.5, 2, 2},
        {-0.5, 0, 0},
        {-1.5, -2, -1},
        {-2.7, -3, -2},
        {2147483646.6, 2147483647, 2147483646},
        {1e12, 2147483647, 2147483647},
        {-1e12, -2147483647 - 1, -2147483647 - 1},
        {inf, 2147483647, 2147483647},
        {-inf, -2147483647 - 1, -2147483647 - 1},
        {std::nan(""), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ROUND_INT(c.x), c.round) << c.x;
        EXPECT_EQ(TRUNC_INT(c.x), c.trunc) << c.x;
    }
}

namespace {

// Comparing bit patterns tells -0 from 0 and lets a NaN equal an identical NaN; a plain double
// comparison does neither.
uint64_t bits(double X) { return std::bit_cast<uint64_t>(X); }

// The conversions as they were made from the library's nearbyint.
int32_t library_round(double X) { return clamp_to_int32(std::nearbyint(X)); }
int64_t library_round64(double X) {
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(X)) return 0;
    double R = std::nearbyint(X);
    // The literal has no exact double and becomes 2^63, the first value too large for int64. The
    // next double below it is 2^63 - 1024, which casts exactly.
    if (R >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (R <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(R);
}

}  // namespace

// The rounding without the library gives nearbyint's double to the bit (so -0 stays -0), and
// the conversions built on it clamp as before: ties of every size up to where the fraction bits
// run out, the doubles either side of a tie, the int32 and int64 borders, 2^52 and past it.
TEST(NumberConversion, RoundingWithoutTheLibraryIsNearbyintToTheBit) {
    const double inf = std::numeric_limits<double>::infinity();
    // From 2^52 on, doubles have no fraction bits. Between 2^51 and 2^52 they are 0.5 apart, so
    // the last ties lie there.
    const double two52 = 4503599627370496.0;
    std::vector<double> xs = {
        0.0,
        -0.0,
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(),
        1e-300,
        -1e-300,
        0.3,
        -0.3,
        0.7,
        -0.7,
        two52 / 2 + 0.5,
        -(two52 / 2 + 0.5),
        two52 / 2 + 1.5,
        two52 - 0.5,
        -(two52 - 0.5),
        two52 - 1.5,
        two52,
        -two52,
        two52 + 1,
        -(two52 + 1),
        two52 * 2 + 2,
        2147483646.5,
        2147483647.5,
        2147483648.5,
        -2147483647.5,
        -2147483648.5,
        -2147483649.5,
        9223372036854775807.0,
        -9223372036854775808.0,
        1e19,
        -1e19,
        1e300,
        -1e300,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(),
        inf,
        -inf,
        std::nan(""),
        -std::nan(""),
    };
    // For k = 2 and s = -1 the tie is -2.5, which rounds to -2; its neighbour nearer zero also
    // gives -2, the one farther out -3.
    for (double k : {0.0, 1.0, 2.0, 3.0, 100.0, 101.0, 1e6, 1e6 + 1, 1e15 + 1}) {
        for (double s : {1.0, -1.0}) {
            const double tie = s * (k + 0.5);
            xs.insert(xs.end(), {tie, std::nextafter(tie, 0.0), std::nextafter(tie, s * inf)});
        }
    }
    std::mt19937_64 rng(52);
    // The wide range passes the int32 limits on both sides, so clamping is exercised too; the
    // powers run from 2^-20 to 2^60, within int64.
    std::uniform_real_distribution<double> wide(-3e9, 3e9), exponent(-20, 60);
    for (int32_t i = 0; i < 20000; i++) {
        xs.push_back(wide(rng));
        xs.push_back(std::pow(2.0, exponent(rng)) * (i % 2 ? 1 : -1));
        xs.push_back(std::round(wide(rng)) + 0.5);  // ties, odd and even
    }
    for (double x : xs) {
        ASSERT_EQ(bits(nearest_even(x)), bits(std::nearbyint(x))) << x;
        ASSERT_EQ(ROUND_INT(x), library_round(x)) << x;
        ASSERT_EQ(ROUND_INT64(x), library_round64(x)) << x;
    }
}
