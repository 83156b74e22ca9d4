// Explosions: the factory and the per-object section.
#pragma once
#include "world/world.h"

// GET_EXPLOSION, the factory, is declared with the others (world/factories.h).

// ---- projectile, passive and explosion sections ----
// The per-object pass calls one of these for every object of the kind each frame, with TIMER the 50 ms ticks the object
// ran this frame (0, 1 or more); per-tick work is done TIMER times.

// An explosion, tick by tick while its phase lasts: its shock once its phase reaches the shock
// phase, its children of every burst kind whose window holds the phase, then the phase counts
// down and the explosion dies at 0 (the one the explosion tool keeps stays).  The tool, while
// active, lets only the kinds of its filter emit (bit 10: the shock).
void AUTO_EXPLOSION(int32_t OBJ, int32_t TIMER);
