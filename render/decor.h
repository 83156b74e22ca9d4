// What lies behind and around the play area: the background decorations, drawn first with
// depth parallax, and the warp field's boundary, drawn after the level lists with black beyond
// a rippling glow band.  Both only draw: the decorations move in the world's scenery pass, and
// the boundary is eased toward its computed shape in the world's frame (EASE_WARPFIELD).
#pragma once
#include <cstdint>

#include "framework/drawx.h"
#include "world/pools.h"  // BGOBJTYP

// How one decoration is drawn: not at all (deeper than the play plane, or its sprite is none of
// the pack), or with the scale ZFAK of its plane and its colour (darker the farther it is).
struct BGOBJLOOKTYP {
    bool DRAWN = false;
    double ZFAK = 0;   // ZOOMFAK x (ZMIN + (ZOOMDRAW - ZMIN) x ZOOMFAK^2), ZMIN the widest zoom's
    COLORTYP COLOR{};  // LIGHT x ZOOMFAK grey, FADEFAK alpha
};
BGOBJLOOKTYP bgobj_look(const BGOBJTYP& B);

// Every live decoration, in the camera's rotated frame, each in the plane of its depth.
void DRAW_BGOBJS();

constexpr double WARPFIELDOUTERDIST = 110000;  // the black reaches this far from the centre

// The glow band and the black beyond it, along the eased boundary.
void DRAW_WARPFIELD();
