// Background decorations and their spawners.
#pragma once
#include "world/world.h"

// Decorations are far scenery: drawn behind the world with parallax, never collided.  The
// decoration list from BGOBJHEAD runs from the lowest level to the highest (equal levels newest
// first), which is the order they are drawn in.  A spawner keeps up to its model's MAXN around
// the camera while the camera is within its range; a spawner whose model allows one decoration
// is a landmark: unlimited range, its decoration placed at the spawner on the first pass and
// never dropped for distance.  A depth level below 1 counts as 1, so no decoration is
// infinitely far.  A spawner model without images spawns nothing.

struct BGOBJARGTYP {  // the arguments of GET_BGOBJ
    int32_t SPAWNOBJ = NONE;
    int32_t IMG = NONE;
    double XX = 0;
    double YY = 0;
    double IX = 0;
    double IY = 0;
    double ANG = 0;
    double ARATE = 0;
    int32_t LEV = 0;
    double SIZ = 1;
    double LIT = 1;
};

// A new decoration of spawner SPAWNOBJ (-1 none) in level order; the spawner counts one more.
// Returns it, or -1 when the pool is full.
int32_t GET_BGOBJ(const BGOBJARGTYP& ARGS);
// Unlinks it and returns its slot at once; its spawner counts one less.
void FREE_BGOBJ(int32_t ABGOBJ);
// The frame's drift and turn of every decoration; those beyond twice their range from the camera
// on either axis are dropped, except a landmark's.
void CHANGE_BGOBJS();
// Every decoration freed; the spawners refill at their next pass.
void CLEAN_BGOBJS();

// The frame's spawning: passes over the spawners, one decoration each per pass, until a pass
// makes none or the decoration pool is full.  The first call after INIT_SOBJS scatters each
// spawner's decorations around the spawner; later ones place new ones just out of view.
void DO_SOBJS();
