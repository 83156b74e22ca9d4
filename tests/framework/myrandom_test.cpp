#include "framework/myrandom.h"

#include <vector>

#include "support/krtest.h"

namespace {

constexpr double TWO_POW_32 = 4294967296.0;

struct RandomTest : testing::Test {
    void SetUp() override { reset_myrandom(); }
    void TearDown() override { reset_myrandom(); }
};

}  // namespace

TEST_F(RandomTest, TheTableIsTheSameInEveryRunAndUniform) {
    // MT19937 from 5489: these are its first outputs, scaled by 2^-32.
    EXPECT_EQ(RANDOMVALS[0], 3499211612.0 / TWO_POW_32);
    EXPECT_EQ(RANDOMVALS[1], 581869302.0 / TWO_POW_32);
    EXPECT_EQ(RANDOMVALS[2], 3890346734.0 / TWO_POW_32);

    std::vector<int> tenths(10, 0);
    for (double v : RANDOMVALS) {
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        tenths[static_cast<size_t>(v * 10)]++;
    }
    for (int n : tenths) {  // about 100 each
        EXPECT_GE(n, 60);
        EXPECT_LE(n, 140);
    }
}

TEST_F(RandomTest, DrawsCycleThroughTheTableInOrder) {
    double first = RANDOMX();
    EXPECT_EQ(first, RANDOMVALS[0]);
    EXPECT_EQ(RANDOMX(), RANDOMVALS[1]);
    // Both forms advance the one cycle: 1001 draws end on the first value again.
    for (int i = 2; i < 1000; i++) RANDOMX(i % 2 == 0 ? 7 : 0);
    EXPECT_EQ(IRANDOM, 0);
    EXPECT_EQ(RANDOMX(), first);
    EXPECT_EQ(IRANDOM, 1);
}

TEST_F(RandomTest, CeilingDrawsTruncateTheTableValue) {
    struct Case {
        int32_t ceiling;
        double value;
        int32_t result;
    };
    const Case cases[] = {
        {1, 0.999, 0},   {0, 0.7, 0},    {10, 0.999, 9},  {10, 0.0, 0},
        {360, 0.5, 180}, {3, 0.6667, 2}, {-10, 0.55, -5}, {2147483647, 4294967295.0 / TWO_POW_32, 2147483646},
    };
    for (const Case& c : cases) {
        RANDOMVALS[0] = c.value;
        IRANDOM = 0;
        EXPECT_EQ(RANDOMX(c.ceiling), c.result) << c.ceiling << " x " << c.value;
    }
    reset_myrandom();
    for (int i = 0; i < 3000; i++) {
        int32_t v = RANDOMX(6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
    }
}

TEST_F(RandomTest, TestsCanReseedOrLoadTheTable) {
    reset_myrandom(99);
    std::vector<double> seeded(RANDOMVALS, RANDOMVALS + RANDOMVALN);
    EXPECT_NE(seeded[0], 3499211612.0 / TWO_POW_32);
    RANDOMX();
    reset_myrandom(99);  // the same seed gives the same table, from its start
    EXPECT_EQ(std::vector<double>(RANDOMVALS, RANDOMVALS + RANDOMVALN), seeded);
    EXPECT_EQ(IRANDOM, 0);

    RANDOMVALS[0] = 0.25;
    RANDOMVALS[1] = 0.75;
    EXPECT_EQ(RANDOMX(4), 1);
    EXPECT_EQ(RANDOMX(4), 3);
    IRANDOM = 5000;  // an index out of the cycle restarts it
    EXPECT_EQ(RANDOMX(), 0.25);
}

TEST(GeneralGenerator, IsMt19937ScaledWithoutLibraryDistributions) {
    random_seed(5489);
    EXPECT_EQ(random_int(100), 81);  // 3499211612 x 100 / 2^32
    EXPECT_EQ(random_real(), 581869302.0 / TWO_POW_32);
    for (int i = 3; i < 10000; i++) random_int(0);
    // The 10000th output of MT19937 from its default seed, which the standard pins.
    EXPECT_EQ(random_real(), 4123659995.0 / TWO_POW_32);

    // Seeding restarts the sequence: an asteroid field with a seed is the same at every play.
    random_seed(17);
    std::vector<int32_t> first;
    for (int i = 0; i < 50; i++) first.push_back(random_int(360));
    random_seed(17);
    for (int i = 0; i < 50; i++) EXPECT_EQ(random_int(360), first[i]);
    for (int32_t v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 360);
    }
    random_seed(17);
    EXPECT_EQ(random_int(-5), 0);  // no range: 0, and the draw is still used up
    EXPECT_EQ(random_int(360), first[1]);
}

TEST(GeneralGenerator, TheTableDoesNotDependOnTheGeneralGenerator) {
    random_seed(1);
    random_int(10);
    reset_myrandom();
    EXPECT_EQ(RANDOMVALS[0], 3499211612.0 / TWO_POW_32);
}
