// Motion: one object's move and turn.
#pragma once
#include "world/world.h"

// One object (its carrier or guide first, when they have not moved yet).
void MOVE_OBJ(int32_t OBJ);
// One frame of turning: the heading of a free object, the heading on its carrier of an
// attached one.
void CHANGE_ANGLE(int32_t OBJ);
