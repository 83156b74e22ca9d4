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
// A random leaf of the object's shape, in the object's frame; (0, 0) for a sprite without a tree.
void GET_KNOT_XY(int32_t IOBJ, double& X, double& Y);
// Moves OBJ to the first spot around (X, Y) where it overlaps no ship and no passive: DIST away
// in the directions HEADING, HEADING - 45, ... (whole degrees), DIST growing by STEP after each
// ring; then refiles it in the grid.  When no ring within reach is free, the last spot tried
// is taken, with a warning.
void PLACE_OBJ(int32_t OBJ, double X, double Y, int32_t HEADING, double DIST, double STEP);
// Fastens OBJ to carrier ATCOBJ where it is now, or with -1 lets it go (keeping its attach data).
void CHANGE_ATTACHOBJ(int32_t OBJ, int32_t ATCOBJ);
// Fastens OBJ to ATCOBJ at the given pose in the carrier's frame and moves it there; a filed
// object is refiled in the cell of its new place.
void CHANGE_ATTACHDATA(int32_t OBJ, int32_t ATCOBJ, double ATCX, double ATCY, double ATCANG);
