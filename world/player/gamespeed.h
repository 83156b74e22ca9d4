// The autopilot switch.
#pragma once
#include "world/world.h"

// AUTOPILOT := VALUE; nothing when it already is.  Every change drops the player's target and
// the recommended one; switching off also stops the player's ship and clears its heading goal.
void SET_AUTOPILOT(uint32_t VALUE);
