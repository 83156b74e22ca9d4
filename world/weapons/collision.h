// The collision pass and the projectile phases it runs.
#pragma once
#include "world/world.h"

// The frame's collision pass, after motion and springs: per-frame fields reset; ships against
// ships, passives against passives, ships against passives (each pair of the same or adjacent
// grid cells once); then the projectile phases; then a last pass that settles ships and
// projectiles.  Overlapping bodies are pushed apart and bounce in up to five rounds, a
// structure member's structure held fixed; a ship over a carrier that takes it lands instead
// (no push, drawn above it, guided by it); an object and what it made touch as areas only
// until they have been apart once; a ship pressing against a structure member for more than
// 500 ms is marked STUCKING; passives with a damage model hurt what they touch.  The pairs of
// a phase are listed from the grid before the phase resolves any of them.
void DETECT_COLLISION();
// The projectile phases (weapons/hits.cpp): every projectile swept along its path of the frame
// in 8-unit steps against the ships, then the passives, of its cell and the neighbours (a beam
// along its length from the muzzle, in 512-unit segments through the grid, stopping where the
// cell pool is full); the nearest hit is kept, a penetrating shot lists each step inside a body.
// Its maker, the maker's structure, see-through passives and passives of the same maker are
// never hit.
void projectile_hit_phases();
// The last pass for a projectile with a hit: nothing if the body is dying by now (the shot goes
// back); a beam is cut to the hit and shows; a sticky shot sticks, a harpoon fastens its chain
// to the body, then the energy is spent as damage (the shot dies when it is gone, else flies on)
// or the shot explodes.
void settle_projectile_hit(int32_t MISSLEOBJ);
