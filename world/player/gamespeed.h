// The autopilot switch, declared with the player's equipment (world/equipment.h).
#pragma once
#include "world/world.h"
