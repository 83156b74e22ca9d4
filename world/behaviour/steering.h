// Steering and aiming ahead.
#pragma once
#include "world/world.h"

// Where a shot of SPEED from SOURCE meets TARGET, DIST apart, on straight lines; false (and the
// target's own position) when it cannot meet it, or not within MAXDURATION.
bool PROJECT_TARGET(int32_t SOURCE, int32_t TARGET, double DIST, double SPEED, double MAXDURATION, double& PX,
                    double& PY);
