/*
 * Checks the three angle tables around a circle, where the theta keys climb from 0 to 4, one unit
 * per quarter, and sine and cosine at index n repeat index 0 to close the ring, and then two
 * values of the warp field wave.
 */
#include "model/kormain.h"
#include "support/krtest.h"

TEST(AngleTables, KeysRiseFromZeroToFourAroundTheCircle) {
    struct Family {
        int32_t n;
        const double* theta;
        const long double* sin;
        const long double* cos;
    };
    const Family families[] = {
        {VIEWSHADOWN, VIEWSHADOWTHETA, VIEWSHADOWSIN, VIEWSHADOWCOS},
        {LIGHTSHADOWN, LIGHTSHADOWTHETA, LIGHTSHADOWSIN, LIGHTSHADOWCOS},
        {WARPFIELDN, WARPFIELDTHETA, WARPFIELDSIN, WARPFIELDCOS},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.n);
        EXPECT_EQ(f.theta[0], 0.0);
        EXPECT_NEAR(f.theta[f.n / 4], 1.0, 1e-12);
        EXPECT_NEAR(f.theta[f.n / 2], 2.0, 1e-12);
        EXPECT_NEAR(f.theta[3 * f.n / 4], 3.0, 1e-12);
        EXPECT_EQ(f.theta[f.n], 4.0);
        // The rise is strict, so no two angles share a key.
        for (int32_t i = 1; i <= f.n; i++) ASSERT_GT(f.theta[i], f.theta[i - 1]) << i;
        EXPECT_EQ(f.sin[f.n], f.sin[0]);
        EXPECT_EQ(f.cos[f.n], f.cos[0]);
    }
    EXPECT_NEAR(WARPFIELDWAVE[4], 1.0, 1e-12);
    EXPECT_NEAR(WARPFIELDWAVE[20], 1.0, 1e-12);
}
