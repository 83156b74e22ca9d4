#include "framework/kornum.h"

#include <limits>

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
