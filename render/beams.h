// Beams and chains: the two effects that are not one sprite but textured geometry built anew
// every frame.  A beam is up to four waving, tapering rays from its emitter to its head, cut
// into segments of the model's STEPSIZE; a chain is one band per spring link.  The level
// drawing calls DRAW_BEAM and DRAW_CHAIN for an in-view ray or chain effect, in its world
// transform and with the entry's blend function already set.
//
// The geometry is built by pure functions into quad lists (what a test reads), and drawn from
// them in batches; nothing here changes the world.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/drawx.h"

// One corner of a quad: position in the frame the quad is drawn in, texture coordinates, colour.
struct QUADVERTEXTYP {
    double X = 0, Y = 0;
    double S = 0, T = 0;
    COLORTYP C{};
};

struct TEXQUADTYP {
    int32_t RAY = -1;     // the ray it belongs to; -1 for a chain band
    int32_t SPRITE = -1;  // whose texture it is drawn with
    QUADVERTEXTYP V[4];
};

// The quads of beam effect EFFECTOBJ in the beam's own frame (local y from 0 at the emitter to
// the current length at the head, x sideways), segment by segment from the head, within a
// segment in the model's ray order.  Empty when the beam is not to be drawn: its beam
// projectile is gone or hidden, its emitting ship holds it below its level, the model's
// STEPSIZE or the projectile's lengths are not positive.  A ray whose sprite is no sprite of
// the pack adds no quads (its offsets still steer the rays that follow it).
void build_beam(int32_t EFFECTOBJ, std::vector<TEXQUADTYP>& QUADS);

// The bands of chain effect EFFECTOBJ, one per link from its owner along the chain, each in
// world coordinates of the link's frame (translated to the link's start, turned by its angle),
// with the link index in SPRINGS kept in RAY.  Empty when the effect's sprite is no sprite or
// has no width.  The walk stops after as many links as the spring pool holds.
struct CHAINBANDTYP {
    int32_t SPRING = -1;
    double XA = 0, YA = 0, ANGLE = 0;
    TEXQUADTYP Q;
};
void build_chain(int32_t EFFECTOBJ, std::vector<CHAINBANDTYP>& BANDS);

// The fade of a chain link at game time NOW: 1 until CUTSPRINGDUR ms before its cut at
// DURATIONCOUNT, then falling linearly to 0 at the cut.  Without a positive CUTSPRINGDUR the
// link is whole until the cut and gone from it.
double chain_link_fade(int32_t DURATIONCOUNT, int32_t CUTSPRINGDUR, int32_t NOW);

// Draw what the builders give through drawx's backend: the quads that follow one another with
// one texture are one draw of draw_backend.QUADS from a fixed buffer, in the builders' order.
// A beam is drawn in its own frame (pushed and popped); a chain's bands are placed from their
// links' frames into the current one, so the whole chain is one draw.
void DRAW_BEAM(int32_t EFFECTOBJ);
void DRAW_CHAIN(int32_t EFFECTOBJ);
