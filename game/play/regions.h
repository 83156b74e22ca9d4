// Regions coming alive during play: a region's ships and item drops enter the world at its
// designed place, at the course point the script chose, or at the warp field's edge (just inside
// it) in a direction no earlier edge region took.  And the player-side state put back for the ship the
// user flies.
#pragma once
#include <cstdint>

#include "model/kormain.h"  // WARPFIELDN: one edge cell per warp-field cell

// The warp-field edge cells taken by edge placements (the play record's EDGEWAVEUSED; mission
// start clears them and marks the cells behind the player).  An edge placement takes its cell
// and EDGEWAVESPAN around it.
constexpr int32_t EDGEWAVESPAN = 100;
// An edge region is taken in along its direction until every object of it lies this far inside
// the warp field: beyond it, the field's next pass would swallow the region as it arrives.
constexpr int32_t EDGEINSET = 200;

// Spawns region NR (nothing when it is active already or one of its objects lives): its clock
// starts, its ships join the head counts and push asteroids out of their way, its item drops
// are thrown into space.  EDGEFLAG asks for the warp-field edge.  A number outside the mission
// is ignored.
void ACTIVATE_REGION(int32_t NR, bool EDGEFLAG);
// Spawns object OBJNR of region NR alone, as a ship (an item drop too); the region stays
// inactive.  Nothing when the region is active, the object lives or is no object of it.
void ACTIVATE_REGIONOBJ(int32_t NR, int32_t OBJNR);
// Marks SIZE + 1 edge cells centred on cell INDEX as used, wrapping round the circle.
void EDGEWAVE_MARKUSED(int32_t INDEX, int32_t SIZE);
// A loose rock taken out of the way at set-up: one that brought children (a mounted gun, a fire,
// smoke) is marked to die, and the purge takes them along; a bare one is freed at once.
void remove_loose_passive(int32_t P);
// The player-side state for the reference object VIEW.REFOBJ: autopilot and speed switches
// off, the target unlocked, no shake, the action view, the developer's inspected knot on
// outline knot 0 of its sprite (none, with a warning, when the sprite has no such knot).
void INIT_PLAYERSHIP();

// The sample SAMPLE once, without position, as a region's arrival and the script's "play
// sound" play it; nothing for a sample outside the sample list or when no voice is granted.
void play_unpositioned(int32_t SAMPLE);

// Every edge cell free.
void reset_regions();
