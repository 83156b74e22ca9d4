// The player's equipment's inside: durations, slots, repairs, one-shots, slow motion, rescue.
#pragma once
#include "world/world.h"

// The inventory (model/items.h) acting on the player's ship, player_ship(): guns and devices
// mounted from it, a unit taken from a slot, repairs, one-shot items, items dropped into
// space, slow motion and the emergency kit's rescue.  Without a player ship (player_ship_live()
// false) the routines that act on it do nothing to the world.

constexpr uint32_t DEVICEREARTURRET = 64;      // ACTIVEDEVICES: a turret on PLAYERTURRETSLOT
constexpr int32_t SLOWMOTIONDURATION = 30000;  // ms of game time
constexpr int32_t PLAYERSAVEDURATION = 15000;  // ms a warp-saving shot keeps the player protected
constexpr int32_t EMERGENCYREPAIR = 50;        // percent of the mass the rescue repairs

// One unit taken from slot SLOTNR (a weapon's loaded rounds go back to the ammunition store,
// and the rest of its stack is left unloaded); an emptied focused slot hands the focus to the
// nearest occupied slot below it, wrapping from 0 to 19.  Then devices and guns are updated.
// An empty slot or one outside the inventory is left alone.
void DEC_SLOT(int32_t SLOTNR);
// The player's ship repaired by HPS percent of its mass, at most to full; as many damage
// effects end (in two ticks) as the ship shows damage stages fewer.
void APPLY_REPAIR(int32_t HPS);
// The projectile of gun model WEAPONDEF launched from the player's ship, with its sound; with
// WARPSAVE the ship is protected for PLAYERSAVEDURATION and the warp field is recalculated at
// its next tick.  An emitter without samples plays nothing.
void FIRE_ONESHOT(int32_t WEAPONDEF, bool WARPSAVE);

// SLOWMOTIONDURATION of slow motion toward TUNING.FTIMEMIN, with a zoom and roll shake;
// mission play glides the game speed there and back.
void INIT_SLOWMOTION();
// The rescue the warp field's EMERGENCYKIT hook runs: the rescue sound, one emergency kit used
// up, the warp-saving one-shot fired, the ship repaired by EMERGENCYREPAIR and slow motion
// started; a step whose item or slot is missing is skipped.  It is called from inside object
// walks (the swallow pass, the hit code), so the guns it takes off are not purged at once:
// they die at the frame's own purge.
void emergency_rescue();
// The purge lets the equipment forget OBJ, which dies now.
void forget_equipment_object(int32_t OBJ);
