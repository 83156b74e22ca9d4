// Camera shake requests.
#pragma once
#include "world/world.h"

// Camera shake requests; mission play applies and decays SHAKE_X, SHAKE_Y, SHAKEZOOM, SHAKEANGLE.
// A jolt of ADD in a random direction, no limit.
void SHAKE_XY(double ADD);
// The zoom pulse grown by ADD, within -0.25..0.25; the steering joystick rumbles with it.
void SHAKE_ZOOM(double ADD);
// The roll grown by ADD, within -4..4 degrees.
void SHAKE_ANGLE(double ADD);
