// The per-object pass: ticks, the lurking priorities, sounds, and the helpers its sections share.
#pragma once
#include "world/behaviour/targeting.h"
#include "world/world.h"

// ---- shared by the sections of the per-object pass ----

// The ship model of ship S and the passive model of passive P; nullptr for a model index past
// the models.
inline SHIPMODELTYP* ship_model_of(int32_t S) { return model_at(SHIPARRAY, IOBJS[S].ship.SHIPTYPUS); }
inline const PASSIVEMODELTYP* passive_model_of(int32_t P) { return model_at(PASSIVEARRAY, IOBJS[P].pas.PASSIVETYPUS); }

// The factor a velocity component is damped with this frame: 1 - CLOCK x F, within 0..1.
double velocity_damping(double F);
// (pools/records.cpp) The sound reference SOUND given to object OWNER: an emitter that plays and lists sounds
// becomes OWNER's emitter; a plain sample is played once where object AT is, moving with it, at
// PITCH; an emitter that lists no sounds plays nothing.
void sound_or_emitter(int32_t OWNER, int32_t SOUND, int32_t AT, double PITCH);

// ---- per-object pass and guns ----

// Behaviour, animation, fading and emitters advance in ticks of TICKMS of game time; an
// object's COUNTER is the game time of its next tick.
constexpr int32_t TICKMS = 50;

// The attack priorities of a ship lying in wait before it warps in: it engages nothing by
// itself (no hunting manner), its guns still take their sector targets.
constexpr VALPRIORTYP PRIORLURKMUSTER = [] {
    VALPRIORTYP P = PRIORMUSTER;
    for (auto& W : P) W &= ~PRIORHUNTBITS;
    return P;
}();

// A sound reference as a sample: a plain sample as it is, an emitter reference as one of that
// emitter's samples (drawn at random when it has several); -1 for an emitter that does not
// exist or has no samples.
int32_t SOLVE_SOUND(int32_t SOUND);

// The behaviour pass of a frame: every object that was live when it started, newest first,
// dying ones included, runs its ticks (animation, fading, warp distortion), its sound emitter
// and the section of its kind.  Objects made during the pass wait for the next frame.
void AUTO_IOBJS();
