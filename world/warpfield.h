// The warp field as the layers above see it: its centre and timing, the sounds the start-up
// finds, the recalculation and swallow passes, and their tick.
#pragma once
#include "world/pools.h"

// ---- the field's centre and timing ----

// The warp field's centre, its timing and the radii a swallow pass works from (the radius
// tables themselves are the data model's, kormain.h).
// Whether the field is switched off in this mission is the play record's PLAY.WARPFIELDBLOCKED.

// ---- warp field ----

// Cell I of the field, wrapped into 0..WARPFIELDN-1 from either side.
inline int32_t wrap_cell(int64_t I) {
    const int64_t c = I % WARPFIELDN;
    return static_cast<int32_t>(c < 0 ? c + WARPFIELDN : c);
}

constexpr int32_t WARPFIELDPERIOD = 1000;  // ms of game time between recalculations

// Sample numbers of the swallow sounds by mass and of the rescue, -1 while absent; the start-up
// finds them by file name.
extern int32_t SWALLOW_XS_SOUND, SWALLOW_S_SOUND, SWALLOW_M_SOUND, SWALLOW_L_SOUND, SWALLOW_XL_SOUND;
extern int32_t EMERGENCYSOUND;

// The cell (0..WARPFIELDN - 1) of the direction (DX, DY) from the centre: the one whose key is
// nearest among the first key above the direction's and the one before it (sector_of, sight.h,
// over the field's keys).
int32_t warpfield_cell(double DX, double DY);

// The radius that swallows in the cell of the point (X, Y): once the field is set up the drawn
// one where it is smaller than the computed one.
double warpfield_boundary_at(double X, double Y);

// The field's state as a mission starts it, before its first recalculation: centres at 0, the
// next recalculation due at once, not set up, no pass run.
void reset_warpfield();
// A new computed radius per cell around the centre the last call found; the next centre is the
// mean of the counting objects now (kept as it is when none counts).
void CALC_WARPFIELD();
// Marks every gridded ship (but a protected one) and passive beyond the current radius, with a
// swallow sound by its mass unless the pass is the mission's first, and dents the radius there.
// The player's ship with an emergency kit is rescued instead.
void SWALLOW_WARPFIELD();

// The drawn boundary (WARPFIELDLASTDIST, what a swallow pass tests) eased toward the computed
// one for CLOCK ms of game time: the rest of the way shrinks to a tenth per second whatever the
// frame rate, and no radius goes beyond WARPFIELDMAXDIST.  The band's ripple (WARPFIELDF, and
// the band's width WARPFIELDLASTOFS) runs one cell round per 32 ms of the game clock.  CLOCK 0
// (paused) eases nothing.  A step of every frame, right after the beat (world_frame).
void EASE_WARPFIELD(int32_t CLOCK);
constexpr float WARPFIELDMAXDIST = 100000;  // no drawn radius beyond it
constexpr double WARPFIELDBAND = 75;        // mean width of the glow band beyond the boundary
constexpr double WARPFIELDBANDWAVE = 10;    // how far the band's width ripples either way

// The warp field's beat, a step of every frame (world_frame): once the game clock reaches
// WARPFIELDCOUNTER (and unless the field is blocked), the next one is due in WARPFIELDPERIOD ms and the field is
// recalculated and swallows.
void WARP_TICK();
