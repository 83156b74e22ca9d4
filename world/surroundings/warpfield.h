// The warp field's inside: the counting rules, the emergency kit hook.
#pragma once
#include "world/world.h"

// The play area's boundary: a radius per pseudo-angle cell around the centre (WARPFIELDDIST,
// WARPFIELDLASTDIST of kormain.h, entry WARPFIELDN repeating entry 0).  The centre follows the
// mean position of the objects that count for the field one recalculation late; the radius
// never drops below WARPDIST, and bulges out around every counting object beyond it.

constexpr int32_t WARPCOUNTSIZE = 300;  // size from which an object counts for the field

// The size an object counts with (0 for every kind but ships and passives), and whether it
// counts at all: a structure member always does, anything else from WARPCOUNTSIZE on.
int32_t warpfield_size(int32_t OBJ);
bool counts_for_warpfield(int32_t OBJ);

// The rescue of the player's ship from the warp field or from a deadly hit is the hook
// WORLDHOOKS.EMERGENCYKIT (frame.h), so tests of the field can count rescues instead.
