// The world as the renderer, mission play, the editor, the benchmarks and the program see it: the
// one header they include.  It names what the layers above may read (the records and pools) and
// call (the factories, the frame's passes, the warp field and the player's equipment); the
// simulation's inside sits in the topic folders beside it, in the world library's private
// include directory, out of their reach.
#pragma once

#include "model/hud.h"        // STRUCTDAMAGEEFFECT and the other system objects
#include "model/items.h"      // the inventory: INVENTORY, INVENTORYSIZE, AMMOSTORE, the focus
#include "model/kormain.h"    // WARPFIELDDIST, WARPFIELDSIN, WARPFIELDCOS, AUTOPILOT, TARGETRECOM, GAMEPAUSED
#include "world/equipment.h"  // the player's mounted guns and devices, items dropped into space
#include "world/factories.h"  // objects, ships, guns, passives, particles, springs, spawners
#include "world/frame.h"      // the frame, its passes and hooks, the mission start, the checks, the checksum
#include "world/kinds.h"      // kinds, state bits, draw levels, shared constants
#include "world/objects.h"    // IOBJS and its records, the kind accessors, the draw-level lists
#include "world/pools.h"      // particles, springs, grid cells, decorations, world state, sound
#include "world/sight.h"      // the line of sight and the outline method it shares
#include "world/view.h"       // the camera setters and the view transform with its in-view flags
#include "world/warpfield.h"  // the play area's boundary and its passes
