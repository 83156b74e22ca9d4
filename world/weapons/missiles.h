// Projectiles: the factory and the per-object section.
#pragma once
#include "world/world.h"

// ---- projectile factory ----

// A fan: bit I of a spread mask launches one projectile at the heading plus I steps.
constexpr int32_t SPREADBITN = 32;
constexpr double SPREADSTEP = 11.25;  // degrees between neighbouring bits

struct MISSLEARGTYP {  // the arguments of GET_MISSLE
    const MISSLEMODELTYP* MP = nullptr;
    double X = 0;
    double Y = 0;
    double ANG = 0;
    int32_t CLAS = 0;
    int32_t SRC = NONE;
    int32_t SRCGUN = NONE;
    int32_t SRCPIPE = NONE;
    int32_t TRG = NONE;
    int32_t DUROVERRIDE = NONE;
    uint32_t SPREADMASK = 1;
    int32_t GRAINANG = 0;
    double ERGOVERRIDE = -1;
    double RATEOVERRIDE = -1;
};

// One projectile of model MP for every set bit of SPREADMASK, launched from (X, Y) toward ANG
// (with GRAINANG > 0 each scatters at random around ANG instead of spreading).  SRC is the
// firing object (-1 none: neutral friend-or-foe 255, not the player's, no priorities, no grid
// hint, nothing inherited), SRCGUN and SRCPIPE the firing gun and its pipe (the shot starts at
// the pipe's muzzle), TRG a homing target or -1.  DUROVERRIDE (ticks), ERGOVERRIDE and
// RATEOVERRIDE replace the model's values when above -1.  Returns the last projectile made
// (IOBJHEAD), -1 when the mask has no bit set.
int32_t GET_MISSLE(const MISSLEARGTYP& ARGS);

// ---- projectile, passive and explosion sections ----
// The per-object pass calls one of these for every object of the kind each frame, with TIMER the 50 ms ticks the object
// ran this frame (0, 1 or more); per-tick work is done TIMER times.

// A projectile: at the end of its life it explodes, turns into a ship or a passive, fades out
// (a beam draws back instead, and its temporary gun goes); until then it waits out its start
// delay, then homes and thrusts unless attached.  Every frame it spins its optic, grows by
// ticks, and an accelerating or homing one has its velocity damped.  A projectile already dead
// does not end a second time.
void AUTO_MISSLE(int32_t OBJ, int32_t TIMER);
