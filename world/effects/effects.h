// Effects: flames, rays, pipes and chains attached to objects.
#pragma once
#include "world/world.h"

struct EFFECTARGTYP {  // the arguments of GET_EFFECT
    int32_t EFFTYP = EFFECTINDEF;
    int32_t PAROBJ = NONE;
    int32_t RELX = 0;
    int32_t RELY = 0;
    int32_t ANG = 0;
    int32_t TYP = NONE;
    int32_t LEVELOVERRIDE = NONE;
    int32_t STATEOVERRIDE = NONE;
    int32_t FADECOUNTOVERRIDE = NONE;
    double FADEVALOVERRIDE = 0;
};

// A new effect of kind EFFTYP from effect model TYP, attached to PAROBJ at (RELX, RELY, ANG)
// (world position without a parent).  Overrides -1 take the model's level, state 0 and no
// fade; a fade count is the delay in ms before it fades with step FADEVALOVERRIDE per tick.
// Returns the effect, or -1 for no model (TYP -1): then nothing is made.  When the model
// launches projectiles IOBJHEAD is the last of them, not the effect.
int32_t GET_EFFECT(const EFFECTARGTYP& ARGS);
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
