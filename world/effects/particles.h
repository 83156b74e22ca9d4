// Particles and particle sources.
#pragma once
#include "world/world.h"

// Both particle sources of an object on, from its current position (PSWITCHOFF, off, is with the store).
void PSWITCHON(int32_t OBJ);

// The N particles of model PSOURCE from object IOBJ, at (OX, OY) instead of the model's point
// on the object when XYOVERRIDE.  INR counts the frames of a model whose images are used in
// turn, from call to call.  Returns the last particle made, -1 when the call made none.
int32_t GET_PARTICLE(int32_t IOBJ, int32_t PSOURCE, bool XYOVERRIDE, double OX, double OY, int32_t& INR);
// Unlinks a live particle from its lists and its owner's chain and returns its slot at once.
void FREE_POBJ(int32_t ANPOBJ);
// An attached particle becomes free where it is now, moving on as it moves now.
void UNPARENT_POBJ(int32_t POBJ);

// The emission pass of a frame: every switched-on source of every object.
void DO_PSOURCES();
