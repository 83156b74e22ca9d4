// The safe number helpers the world leans on everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "framework/kornum.h"

// The two ends differ: a sum above the int32 range, such as 2500000000, becomes NOLINK and so
// endless, while one below it stops at the smallest int32.
TEST(WorldNumbers, GameTimeSumsKeepEndlessAndStopAtTheRange) {
    struct Case {
        int32_t NOW;
        int64_t DUR;
        int32_t AT;
    };
    const std::vector<Case> cases = {
        {1000, 50, 1050},
        {1000, NOLINK, NOLINK},           // endless stays endless
        {2000000000, 500000000, NOLINK},  // would wrap to a time long past
        {1000, -3000, -2000},
        {-2000000000, -500000000, std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(time_add(c.NOW, c.DUR), c.AT) << c.NOW << " + " << c.DUR;
}

// angle_norm brings negative headings up into the turn, but angle_below_360 leaves them as they
// are, so -30 gives 330 and -30.
TEST(WorldNumbers, HeadingsComeIntoOneTurn) {
    struct Case {
        double A, NORM, BELOW360;
    };
    const std::vector<Case> cases = {
        {0, 0, 0}, {359.5, 359.5, 359.5}, {360, 0, 0}, {725, 5, 5}, {-30, 330, -30}, {-720, 0, -720},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(angle_norm(c.A), c.NORM) << c.A;
        EXPECT_DOUBLE_EQ(angle_below_360(c.A), c.BELOW360) << c.A;
    }
    // Adding 360 to -1e-20 rounds to exactly 360 in a double, which would lie outside the
    // half-open turn.
    EXPECT_LT(angle_norm(-1e-20), 360.0) << "a tiny negative angle must not become 360";
    EXPECT_TRUE(std::isnan(angle_norm(INFINITY)));
}

// A half goes to the even neighbour, so 1023.5 rises and 1022.5 falls. NaN has no nearest value
// and gives 0.
TEST(WorldNumbers, RoundingTo64BitsGoesToEvenAndSaturates) {
    EXPECT_EQ(ROUND_INT64(1023.5), 1024);
    EXPECT_EQ(ROUND_INT64(1022.5), 1022);
    EXPECT_EQ(ROUND_INT64(-2048.5), -2048);
    EXPECT_EQ(ROUND_INT64(1e30), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(ROUND_INT64(-INFINITY), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(ROUND_INT64(NAN), 0);
    EXPECT_EQ(ROUND_INT64(5e9), 5000000000LL) << "beyond int32, as far cells need";
}

// Valid indices run from 0 to one below the size, so an empty table has none.
TEST(WorldNumbers, TableIndices) {
    EXPECT_TRUE(in_table(0, 3));
    EXPECT_TRUE(in_table(2, 3));
    EXPECT_FALSE(in_table(3, 3));
    EXPECT_FALSE(in_table(-1, 3));
    EXPECT_FALSE(in_table(0, 0));
}
