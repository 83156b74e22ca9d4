// Projectiles: the per-object section.
#pragma once
#include "world/world.h"

// GET_MISSLE, the factory, is declared with the others (world/factories.h).

// ---- projectile, passive and explosion sections ----
// The per-object pass calls one of these for every object of the kind each frame, with TIMER the 50 ms ticks the object
// ran this frame (0, 1 or more); per-tick work is done TIMER times.

// A projectile: at the end of its life it explodes, turns into a ship or a passive, fades out
// (a beam draws back instead, and its temporary gun goes); until then it waits out its start
// delay, then homes and thrusts unless attached.  Every frame it spins its optic, grows by
// ticks, and an accelerating or homing one has its velocity damped.  A projectile already dead
// does not end a second time.
void AUTO_MISSLE(int32_t OBJ, int32_t TIMER);
