// Steering, sectors and placement.
#pragma once
#include "world/world.h"

// Where a shot of SPEED from SOURCE meets TARGET, DIST apart, on straight lines; false (and the
// target's own position) when it cannot meet it, or not within MAXDURATION.
bool PROJECT_TARGET(int32_t SOURCE, int32_t TARGET, double DIST, double SPEED, double MAXDURATION, double& PX,
                    double& PY);
// The 45-degree sector (0..7, 0 and 1 ahead) of a point in a ship's frame as SURVEY gives it,
// and its left and right neighbours when a disc of RADIUS around the point reaches them (-1
// when not).
void GET_SECTOR(double RELX, double RELY, double RADIUS, int32_t& SEC, int32_t& LSEC, int32_t& RSEC);
// Moves OBJ to the first spot around (X, Y) where it overlaps no ship and no passive: DIST away
// in the directions HEADING, HEADING - 45, ... (whole degrees), DIST growing by STEP after each
// ring; then refiles it in the grid.  When no ring within reach is free, the last spot tried
// is taken, with a warning.
void PLACE_OBJ(int32_t OBJ, double X, double Y, int32_t HEADING, double DIST, double STEP);
