// The player's equipment as the layers above see it: the mounted guns and devices, the turret,
// and the items dropped into space.
#pragma once
#include "world/pools.h"

// ---- state ----

// Player equipment.

// ---- player equipment ----

// The autopilot switch: AUTOPILOT := VALUE; nothing when it already is.  Every change drops the
// player's target and the recommended one; switching off also stops the player's ship and
// clears its heading goal.
void SET_AUTOPILOT(uint32_t VALUE);

// No gun mounted, no device active, no slow motion or protection pending, no turret model.
void reset_equipment();
// ACTIVEDEVICES := the device codes of the inventory's device items; the turret is mounted anew
// on PLAYERTURRETSLOT while DEVICEREARTURRET is among them.
void UPDATE_DEVICES();
// The player's weapon guns mounted anew for the weapon item in the focused slot, by its stack:
// 1 in slot 1; 2 in slots 4 and 5; 3 in slots 1, 4 and 5 (PLAYERWEAPONOBJS 0, 1, 2 in that
// order); none for any other stack or item.
void UPDATE_PLAYERWEAPONS();

// A passive carrying item ITEMDEFNAME (or the items of a list "a#b#c", in the flotsam
// container) placed near (X, Y) as PLACE_OBJ places it.  Returns the passive; -1 when a name
// is no item (nothing is made) or a list holds more than ITEMINDEXN names (with a warning);
// -2 when there is no passive model for it.
int32_t CREATE_ITEM_PASSIVE(const std::string& ITEMDEFNAME, double X, double Y, int32_t HEADING, double DIST,
                            double STEP);
