// Passives and wrecks: their ends, the wreck of a ship, and the per-object section.
#pragma once
#include "world/world.h"

// ---- passives, wrecks and explosions ----

// A ship whose model leaves a wreck dies and leaves it, without an explosion; any other
// object is left alone.
void GET_WRECK(int32_t OBJ);
// Ends a passive: replaced by its model's follower (false), or exploded (true).
bool KILL_ASTEROID(int32_t OBJ);
// The wreck passive CHILD of dying ship SHIPOBJ, where the ship is, with its scale and velocity.
// A station's wreck may join structures and keeps the station's side; inside a structure it
// waits as a ghost, and ends a second after a structure that has no other ship.  -1 when no
// passive was made.
int32_t make_ship_wreck(int32_t SHIPOBJ, int32_t CHILD);

// ---- projectile, passive and explosion sections ----
// The per-object pass calls one of these for every object of the kind each frame, with TIMER the 50 ms ticks the object
// ran this frame (0, 1 or more); per-tick work is done TIMER times.

// A passive: ends when its time is up, sends out its model's effect now and then, flies as a
// drone between its carrier and the carrier's gun target, brakes when its model says so, shows
// its items in turn, counts its damage ticks down, and a lone drifting one far from the view
// is removed.  An unfiled passive is never a lone one.
void AUTO_PASSIVE(int32_t OBJ, int32_t TIMER);
