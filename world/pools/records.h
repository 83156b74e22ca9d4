// The world's pools and the sounds of their objects: how a sound reference of a definition
// becomes a sample or an object's emitter.
#pragma once
#include "world/world.h"

// One of the emitter's samples, drawn at random when it has several; -1 when it has none (only
// the names that were found count, so a definition may end up with no sample at all).
int32_t pick_sample(const EMITTERMODELTYP& M);
// A sound reference as a sample: a plain sample as it is, an emitter reference as one of that
// emitter's samples (drawn at random when it has several); -1 for an emitter that does not
// exist or has no samples.
int32_t SOLVE_SOUND(int32_t SOUND);
// The sound reference SOUND given to object OWNER: an emitter that plays and lists sounds
// becomes OWNER's emitter; a plain sample is played once where object AT is, moving with it, at
// PITCH; an emitter that lists no sounds plays nothing.
void sound_or_emitter(int32_t OWNER, int32_t SOUND, int32_t AT, double PITCH);
