// The world as the renderer, mission play, the editor, the benchmarks and the program see it: the
// one header they include.  It names what the layers above may read (the records and pools) and
// call (the factories, the frame's passes, the warp field and the player's equipment); the
// simulation's inside sits in the topic folders beside it, in the world library's private
// include directory, out of their reach.
#pragma once

#include "model/hud.h"        // STRUCTDAMAGEEFFECT and the other system objects
#include "model/items.h"      // the inventory: INVENTORY, INVENTORYSIZE, AMMOSTORE, the focus
#include "model/kormain.h"    // WARPFIELDDIST, WARPFIELDSIN, WARPFIELDCOS, AUTOPILOT, TARGETRECOM, PLAY.GAMEPAUSED
#include "world/equipment.h"  // the player's mounted guns and devices, items dropped into space
#include "world/factories.h"  // objects, ships, guns, passives, particles, springs, spawners
#include "world/frame.h"      // the frame, its passes and hooks, the mission start, the checks, the checksum
#include "world/kinds.h"      // kinds, state bits, draw levels, shared constants
#include "world/objects.h"    // IOBJS and its records, the kind accessors, the draw-level lists
#include "world/pools.h"      // particles, springs, grid cells, decorations, world state, sound
#include "world/services.h"   // what mission play changes on placed objects
#include "world/sight.h"      // the line of sight and the outline method it shares
#include "world/view.h"       // the camera setters and the view transform with its in-view flags
#include "world/warpfield.h"  // the play area's boundary and its passes

// ---- what the mission script does to the world ----

// The damage smokes a ship of DAMPN stages shows at hit points H of OM (truncated); 0 when
// DAMPN or OM is 0.
int32_t damage_stage_count(int32_t DAMPN, double H, double OM);
// Ship S gains PERCENT of its full hit points, at most up to them; the newest smokes of the
// stages left behind fade out.  Nothing for anything but a ship.
void repair_ship(int32_t S, double PERCENT);
// Ship S loses PERCENT of its full hit points, a new smoke at a random point of its shape per
// stage reached; at 0 or fewer it is held at 0 and explodes unless it is protected or dying.
void damage_ship(int32_t S, double PERCENT);
// The world's services the script's actions call (their full notes are in the world's own
// headers).
void DROP_TARGET(int32_t OBJ);
void GET_WRECK(int32_t OBJ);  // GET_EXPLOSION is with the factories (world/factories.h)
void SHAKE_ZOOM(double ADD);
void CLEAN_BGOBJS();
