// The player's equipment as the layers above see it: the mounted guns and devices, the turret,
// and the items dropped into space.
#pragma once
#include "world/pools.h"

// ---- state ----

// Player equipment.

// ---- the player's command ----

// The frame's command (PLAY.COMMAND, model/play.h) applied to the player's ship: by hand, its
// speed settings from 0; in the action view also the thrust asked (times 1.5 with the boost
// device) and the turn, toward the cursor or like a rudder.  Nothing without a live player ship.
void APPLY_COMMAND();

// ---- player equipment ----

// Device codes of ACTIVEDEVICES.
constexpr uint32_t DEVICEEMERGENCYKIT = 16;  // the player carries an emergency kit
constexpr uint32_t DEVICEREARTURRET = 64;    // a turret on PLAYERTURRETSLOT

// No gun mounted, no device active, no slow motion or protection pending, no turret model.
void reset_equipment();
// ACTIVEDEVICES := the device codes of the inventory's device items; the turret is mounted anew
// on PLAYERTURRETSLOT while DEVICEREARTURRET is among them.
void UPDATE_DEVICES();
// The player's weapon guns mounted anew for the weapon item in the focused slot, by its stack:
// 1 in slot 1; 2 in slots 4 and 5; 3 in slots 1, 4 and 5 (PLAYERWEAPONOBJS 0, 1, 2 in that
// order); none for any other stack or item.
void UPDATE_PLAYERWEAPONS();
// One discharge of every due pipe of GUNOBJ on carrier PARENTOBJ; true when a pipe fired.
// Nothing fires before the carrier is fully visible (unless IGNOREFADE), while the gun
// reloads, or when it has no projectile model.  (The player fires the special gun this way.)
bool FIRE(int32_t PARENTOBJ, int32_t GUNOBJ, bool IGNOREFADE);

// One unit taken from slot SLOTNR (a weapon's loaded rounds go back to the ammunition store,
// and the rest of its stack is left unloaded); an emptied focused slot hands the focus to the
// nearest occupied slot below it, wrapping from 0 to 19.  Then devices and guns are updated.
// An empty slot or one outside the inventory is left alone.
void DEC_SLOT(int32_t SLOTNR);
// The player's ship repaired by HPS percent of its mass, at most to full; as many damage
// effects end (in two ticks) as the ship shows damage stages fewer.
void APPLY_REPAIR(int32_t HPS);
// The projectile of gun model WEAPONDEF launched from the player's ship, with its sound; with
// WARPSAVE the ship is protected for a while and the warp field is recalculated at
// its next tick.  An emitter without samples plays nothing.
void FIRE_ONESHOT(int32_t WEAPONDEF, bool WARPSAVE);

// 30 s of game time of slow motion toward TUNING.FTIMEMIN, with a zoom and roll shake; mission
// play glides the game speed there and back.
void INIT_SLOWMOTION();

// A passive carrying item ITEMDEFNAME (or the items of a list "a#b#c", in the flotsam
// container) placed near (X, Y) as PLACE_OBJ places it.  Returns the passive; -1 when a name
// is no item (nothing is made) or a list holds more than ITEMINDEXN names (with a warning);
// -2 when there is no passive model for it.
int32_t CREATE_ITEM_PASSIVE(const std::string& ITEMDEFNAME, double X, double Y, int32_t HEADING, double DIST,
                            double STEP);
