// Camera shake requests.  Mission play flips and halves the shake values every 25 ms, so a
// request that pushes a value away from zero strengthens the oscillation in whatever phase it is.
#include "world/effects/shake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/myrandom.h"
#include "framework/surveyor.h"
#include "model/play.h"
#include "world/world.h"

namespace {

constexpr double shake_zoom_limit = 0.25;
constexpr float shake_angle_limit = 4.0f;
constexpr uint32_t shake_rumble_ms = 500;

// Away from zero by ADD (a value at rest goes negative).
double grown(double V, double ADD) { return V > 0 ? V + ADD : V - ADD; }

}  // namespace

void SHAKE_XY(double ADD) {
    double A = RANDOMX() * 2 * std::numbers::pi;
    double S, C;
    sin_cos(A, S, C);
    PLAY.SHAKE_X += C * ADD;
    PLAY.SHAKE_Y += S * ADD;
}

// A request that is not a number (0 / 0 from a body without mass) is dropped: it would hold the
// view's zoom and roll at NaN for the rest of the mission.
void SHAKE_ZOOM(double ADD) {
    if (std::isnan(ADD)) return;
    PLAY.SHAKEZOOM = std::clamp(grown(PLAY.SHAKEZOOM, ADD), -shake_zoom_limit, shake_zoom_limit);
    // The rumble follows the pulse as it now is, not the request.
    if (WORLDHOOKS.RUMBLE != nullptr)
        WORLDHOOKS.RUMBLE(static_cast<float>(2 * std::fabs(PLAY.SHAKEZOOM)), shake_rumble_ms);
}

void SHAKE_ANGLE(double ADD) {
    if (std::isnan(ADD)) return;
    PLAY.SHAKEANGLE =
        std::clamp(static_cast<float>(grown(PLAY.SHAKEANGLE, ADD)), -shake_angle_limit, shake_angle_limit);
}
