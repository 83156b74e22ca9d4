// Light cones: a light particle drawn as a soft cone (a search light, a lamp), and, when it asks
// for shadows, ships and passives casting hard shadows into it with softened edges.  The cover
// map round the light is built with the line of sight's outline method (world/sight.h) over 256
// sectors, into the light's own tables: drawing a light writes no world table.
#pragma once
#include <cstdint>

#include "framework/drawx.h"
#include "model/kormain.h"  // LIGHTSHADOWN
#include "world/kinds.h"    // SHADOWLISTMAXN

constexpr int32_t LIGHTFANOFS = 20;    // the lit fan reaches this far beyond a cover
constexpr double LIGHTEDGEJUMP = 100;  // a softened shadow edge: the cover jumps by more than this

// The cone's angular range for an owner headed ANGLE and an opening of ANGLEA degrees: the cone
// points opposite to the heading value, as headings are measured here.
void light_cone_angles(double ANGLE, int32_t ANGLEA, double& W1, double& W2);

// The cover map of the light being drawn, the light drawing's own scratch: per sector the
// distance of the nearest cover (squared while it is built), the object casting it (-1 none) and
// the radius the cone was drawn to.
extern double LIGHTSHADOWDIST[LIGHTSHADOWN + 1];
extern int32_t LIGHTSHADOWOBJ[LIGHTSHADOWN + 1];
extern double LIGHTSHADOWRANGE[LIGHTSHADOWN + 1];

// The light's candidates, nearest first (squared distances), at most SHADOWLISTMAXN: the
// nearest are kept.
extern int32_t LIGHTLISTOBJ[SHADOWLISTMAXN];
extern double LIGHTLISTDIST[SHADOWLISTMAXN];
extern int32_t LIGHTLISTN;

// The cover map round the light at (LIGHTX, LIGHTY) of radius FOVDIST: every live ship and
// passive casting sight shadows within reach (its owner too) into the candidate list, their
// outlines into LIGHTSHADOWDIST and LIGHTSHADOWOBJ, the distances square-rooted at
// the end.  A candidate whose sprite has no knots casts nothing.
void build_light_map(double LIGHTX, double LIGHTY, int32_t FOVDIST);

// One softened shadow edge between sector I and the next: four corners (radius, sector,
// colour), drawn as a quad that spreads a fading wedge of light one sector into the shadow.
struct LIGHTWEDGETYP {
    double R[4] = {};
    int32_t SECTOR[4] = {};
    COLORTYP C[4] = {};
};
// The edge after sector I of the map and the drawn ranges (LIGHTSHADOWRANGE), when there is
// one: the cover jumps there, both sectors are lit to the full radius and the nearer side's
// range reaches beyond its cover.
bool light_wedge(int32_t I, int32_t FOVDIST, const COLORTYP& C, const COLORTYP& CEDGE, LIGHTWEDGETYP& W);

// One light: at world point (LIGHTX, LIGHTY), with shadows when SHADOW, radius FOVDIST, for an
// owner headed ANGLE, opening ANGLEA; ANGLEB the cone does not use; C at the centre, CEDGE at
// the rim.  A radius of 0 or less draws nothing.  With shadows the lit area goes into the
// stencil (reference 1) and is set back to 0 at the end, so the stencil is left as clear as
// it was found.
void DRAW_LIGHT(double LIGHTX, double LIGHTY, bool SHADOW, int32_t FOVDIST, double ANGLE, int32_t ANGLEA,
                int32_t ANGLEB, const COLORTYP& C, const COLORTYP& CEDGE);
