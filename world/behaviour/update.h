// The per-object pass: ticks and the sections of the kinds.
#pragma once
#include "world/world.h"

// The behaviour pass of a frame: every object that was live when it started, newest first,
// dying ones included, runs its ticks (animation, fading, warp distortion), its sound emitter
// and the section of its kind.  Objects made during the pass wait for the next frame.
void AUTO_IOBJS();
