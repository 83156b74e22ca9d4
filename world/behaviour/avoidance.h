// Obstacle and void avoidance.
#pragma once
#include "world/sight.h"  // the candidate list the avoidance fills: SHADOWLISTOBJ, SHADOWLISTDIST
#include "world/world.h"

// A disc of radius SIZE at (X, Y) reaches the void: nothing within WARPDIST - SIZE of the
// centre does, anything else does from its entry's radius - SIZE on.
bool INVOID(double X, double Y, double SIZE);
// OBJ moves out along its own direction from the centre to 250 beyond the field's edge (the
// caller refiles it).
void MOVE_OBJINVOID(int32_t OBJ);
// True when ship OBJ's straight way to its destination crosses the void: it then turns toward
// the centre at half its top speed.  Ship and goal both near the centre, or fewer than 3
// entries apart, are never turned.
bool AVOID_VOID(int32_t OBJ);
// Ship OBJ's nearest large obstacle on the straight way to its destination, from its own and
// the neighbouring grid cells: AVOIDOBJ (-1 none) and AVOIDDIST, its distance along the way.
// Without a destination both stay as they were; a ship that does not steer itself gets none.
void DETERMINE_AVOIDOBJ(int32_t OBJ);
