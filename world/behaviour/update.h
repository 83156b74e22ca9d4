// The per-object pass: ticks, the lurking priorities and the sections of the kinds.
#pragma once
#include "world/behaviour/targeting.h"
#include "world/world.h"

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

// The behaviour pass of a frame: every object that was live when it started, newest first,
// dying ones included, runs its ticks (animation, fading, warp distortion), its sound emitter
// and the section of its kind.  Objects made during the pass wait for the next frame.
void AUTO_IOBJS();
