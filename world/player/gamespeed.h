// The autopilot switch, declared with the player's equipment (world/equipment.h).
#pragma once
#include "world/world.h"

// SET_AUTOPILOT is declared with the frame's game speed (world/frame.h), where mission play
// reaches it.
