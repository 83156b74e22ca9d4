// Effects: flames, rays, pipes and chains attached to objects.
#pragma once
#include "world/world.h"

// GET_EFFECT, the factory, is declared with the others (world/factories.h).

// The effect fades out over the last TIMESLICE (0..1) of the ticks it has left; a slice of 0,
// or an effect with no ticks left, changes nothing.
void APPLY_EFFECTFADE(int32_t EFFECTOBJ, double TIMESLICE);
// Midpoint displacement of PTS[PT] between PTS[PT - IV] and PTS[PT + IV], then of the halves.
void PTSFRAC(RAYPTSTYP& PTS, int32_t PT, int32_t IV);
// The effect section of the per-object pass for effect OBJ, with TIMER the 50 ms ticks it ran
// this frame: flames follow their ship's demand, rays jitter and change shape, pipes take
// their gun's fade, chains are cut or pulled in, a scheduled fade starts, and a timed effect
// counts down and dies (one with no ticks left is marked dead at once).
void AUTO_EFFECT(int32_t OBJ, int32_t TIMER);
