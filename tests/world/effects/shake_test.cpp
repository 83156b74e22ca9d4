// Camera shake requests: what they leave in the shake values mission play applies, and the
// rumble of the steering joystick that goes with a zoom pulse.
#include "world/effects/shake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "framework/myinput.h"
#include "framework/myrandom.h"
#include "model/play.h"
#include "world/world.h"

namespace {

struct RUMBLE {
    SDL_Haptic* HAPTIC;
    float STRENGTH;
    uint32_t LENGTH;
};
std::vector<RUMBLE> rumbles;

int record_rumble(SDL_Haptic* HAPTIC, float STRENGTH, uint32_t LENGTH) {
    rumbles.push_back({HAPTIC, STRENGTH, LENGTH});
    return 0;
}

// Stands for an opened rumble handle; only its address is ever used.
unsigned char fake_handle_byte;
SDL_Haptic* const fake_handle = reinterpret_cast<SDL_Haptic*>(&fake_handle_byte);

struct Shake : ::testing::Test {
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    void reset() {
        PLAY.SHAKE_X = PLAY.SHAKE_Y = PLAY.SHAKEZOOM = PLAY.SHAKEANGLE = 0;
        for (int32_t d = 0; d < JOYSTICKMAXN; d++) JOYSTICKLIST[d] = TJOYSTICK{};
        JOYSTICKN = 0;
        STEERINGDEVICE = 0;
        rumbles.clear();
        MYINPUTHOOKS.rumble_play = record_rumble;
        // As mission play hands it down.
        WORLDHOOKS.RUMBLE = rumble_steering_device;
        reset_myrandom();
    }
};

TEST_F(Shake, ZoomAndRollRequestsGrowTheMagnitudeWithinTheirLimits) {
    struct Case {
        const char* name;
        bool roll;  // SHAKE_ANGLE, else SHAKE_ZOOM
        double start;
        std::vector<double> adds;
        double expect;
    };
    std::vector<Case> cases = {
        {"zoom at rest goes negative", false, 0, {0.15}, -0.15},
        {"zoom twice at once: clamped", false, 0, {0.15, 0.15}, -0.25},
        {"zoom after the flip grows the other way", false, 0.1, {0.1}, 0.2},
        {"zoom clamped above", false, 0.2, {0.3}, 0.25},
        {"negative request shrinks", false, -0.1, {-0.05}, -0.05},
        {"negative request crosses zero", false, 0.02, {-0.05}, -0.03},
        {"zoom is kept in double precision", false, 0, {0.1}, -0.1},
        {"not a number changes nothing", false, -0.1, {NAN}, -0.1},
        {"roll at rest", true, 0, {4}, -4},
        {"roll stays at its limit", true, 0, {4, 4, 1}, -4},
        {"roll after the flip, clamped", true, 3.5, {1}, 4},
        {"roll is clamped in single precision", true, 0, {0.1}, static_cast<double>(-0.1f)},
        {"roll: not a number changes nothing", true, 2, {NAN}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PLAY.SHAKEZOOM = PLAY.SHAKEANGLE = 0;
        (c.roll ? PLAY.SHAKEANGLE : PLAY.SHAKEZOOM) = c.start;
        for (double a : c.adds) c.roll ? SHAKE_ANGLE(a) : SHAKE_ZOOM(a);
        EXPECT_DOUBLE_EQ(c.roll ? PLAY.SHAKEANGLE : PLAY.SHAKEZOOM, c.expect);
        EXPECT_EQ(c.roll ? PLAY.SHAKEZOOM : PLAY.SHAKEANGLE, 0);  // each request touches its own value only
    }
}

TEST_F(Shake, AJoltPushesTheViewInTheDirectionDrawn) {
    RANDOMVALS[0] = 0.25;  // a quarter turn: straight along Y
    RANDOMVALS[1] = 0.5;   // a half turn: back along X
    RANDOMVALS[2] = 0.125;
    IRANDOM = 0;
    SHAKE_XY(3);
    EXPECT_NEAR(PLAY.SHAKE_X, 0, 1e-12);
    EXPECT_NEAR(PLAY.SHAKE_Y, 3, 1e-12);
    SHAKE_XY(2);
    EXPECT_NEAR(PLAY.SHAKE_X, -2, 1e-12);
    EXPECT_NEAR(PLAY.SHAKE_Y, 3, 1e-12);
    // No limit: jolts add up.  A jolt of 0 moves nothing but still takes its draw.
    SHAKE_XY(0);
    EXPECT_NEAR(PLAY.SHAKE_X, -2, 1e-12);
    EXPECT_NEAR(PLAY.SHAKE_Y, 3, 1e-12);
    EXPECT_EQ(IRANDOM, 3);
    EXPECT_EQ(PLAY.SHAKEZOOM, 0);
    EXPECT_EQ(PLAY.SHAKEANGLE, 0);
    EXPECT_TRUE(rumbles.empty());
}

TEST_F(Shake, OnlyASteeringJoystickThatCanRumbleRumbles) {
    struct Case {
        const char* name;
        int32_t steeringdevice;
        int32_t joysticks;
        bool handle;  // the steering slot's device can rumble
        bool rumbles;
    };
    std::vector<Case> cases = {
        {"mouse and keyboard", 0, 1, true, false},
        {"joystick without rumble", 1, 1, false, false},
        {"joystick with rumble", 1, 1, true, true},
        {"second joystick with rumble", 2, 2, true, true},
        {"steering device no longer attached", 2, 1, true, false},
        {"steering device out of every slot", JOYSTICKMAXN + 5, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        JOYSTICKN = c.joysticks;
        int32_t slot = c.steeringdevice - 1;
        if (c.handle && slot >= 0 && slot < JOYSTICKMAXN) JOYSTICKLIST[slot].HAPTIC = fake_handle;
        if (c.handle && slot >= JOYSTICKMAXN) JOYSTICKLIST[0].HAPTIC = fake_handle;
        STEERINGDEVICE = c.steeringdevice;
        SHAKE_ZOOM(0.15);
        EXPECT_DOUBLE_EQ(PLAY.SHAKEZOOM, -0.15);  // the pulse itself happens either way
        ASSERT_EQ(rumbles.size(), c.rumbles ? 1u : 0u);
        if (c.rumbles) {
            EXPECT_EQ(rumbles[0].HAPTIC, fake_handle);
            EXPECT_FLOAT_EQ(rumbles[0].STRENGTH, 0.3f);
            EXPECT_EQ(rumbles[0].LENGTH, 500u);
        }
    }
}

TEST_F(Shake, TheRumbleFollowsTheClampedPulseAndTheRollNeverRumbles) {
    JOYSTICKN = 1;
    JOYSTICKLIST[0].HAPTIC = fake_handle;
    STEERINGDEVICE = 1;
    SHAKE_ZOOM(0.15);
    SHAKE_ZOOM(0.15);
    SHAKE_ANGLE(4);
    SHAKE_XY(5);
    ASSERT_EQ(rumbles.size(), 2u);
    EXPECT_FLOAT_EQ(rumbles[0].STRENGTH, 0.3f);
    EXPECT_FLOAT_EQ(rumbles[1].STRENGTH, 0.5f);  // 2 x |-0.25|, not 2 x 0.15 added again
}

}  // namespace
