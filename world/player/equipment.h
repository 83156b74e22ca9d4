// The player's equipment's inside: durations and the rescue.
#pragma once
#include "world/world.h"

// The inventory (model/items.h) acting on the player's ship, player_ship(): guns and devices
// mounted from it, a unit taken from a slot, repairs, one-shot items, items dropped into
// space, slow motion and the emergency kit's rescue.  Without a player ship (player_ship_live()
// false) the routines that act on it do nothing to the world.

constexpr int32_t SLOWMOTIONDURATION = 30000;  // ms of game time
constexpr int32_t PLAYERSAVEDURATION = 15000;  // ms a warp-saving shot keeps the player protected
constexpr int32_t EMERGENCYREPAIR = 50;        // percent of the mass the rescue repairs

// The rescue the warp field's EMERGENCYKIT hook runs: the rescue sound, one emergency kit used
// up, the warp-saving one-shot fired, the ship repaired by EMERGENCYREPAIR and slow motion
// started; a step whose item or slot is missing is skipped.  It is called from inside object
// walks (the swallow pass, the hit code), so the guns it takes off are not purged at once:
// they die at the frame's own purge.
void emergency_rescue();
// The purge lets the equipment forget OBJ, which dies now.
void forget_equipment_object(int32_t OBJ);
