// Motion: one object's move and turn, the damping of velocities, and objects fastened to carriers.
#pragma once
#include "world/world.h"

// One object (its carrier or guide first, when they have not moved yet).
void MOVE_OBJ(int32_t OBJ);
// One frame of turning: the heading of a free object, the heading on its carrier of an
// attached one.
void CHANGE_ANGLE(int32_t OBJ);

// The factor a velocity component is damped with this frame: 1 - CLOCK x F, within 0..1.
double velocity_damping(double F);

// A random leaf of the object's shape, in the object's frame; (0, 0) for a sprite without a tree.
void GET_KNOT_XY(int32_t IOBJ, double& X, double& Y);
// Fastens OBJ to carrier ATCOBJ where it is now, or with -1 lets it go (keeping its attach data).
void CHANGE_ATTACHOBJ(int32_t OBJ, int32_t ATCOBJ);
// Fastens OBJ to ATCOBJ at the given pose in the carrier's frame and moves it there; a filed
// object is refiled in the cell of its new place.
void CHANGE_ATTACHDATA(int32_t OBJ, int32_t ATCOBJ, double ATCX, double ATCY, double ATCANG);
