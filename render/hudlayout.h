// Where the head-up display's elements sit on the screen: an element of the layout file
// (HUDDEFELEMENTS, model/hud.h) placed on the current view in screen units, y growing upward,
// with its content rectangles.
#pragma once
#include <cstdint>

#include "model/hud.h"

struct THUDREC {
    int32_t X1 = 0, Y1 = 0;  // top-left corner
    int32_t X2 = 0, Y2 = 0;  // bottom-right corner, Y1 >= Y2
    int32_t B = 0, H = 0;
    double CX = 0, CY = 0;  // centre
};

struct THUDELEMENT {
    THUDREC REC;
    THUDREC CONRECS[HUDCONTENTMAXN];
};

// The element last placed.
extern THUDELEMENT HUDELEMENT;

// Element HUDELEMENTNR (0 .. 6), its repetition ITERATION (0 the first), placed into HUDELEMENT.
// Centring halves the signed difference, so an element larger than the view overhangs both
// edges evenly; an anchor outside -1..1 keeps that coordinate from the element placed before.
// A number outside the layout places nothing.
void HUDIMGALIGN(int32_t HUDELEMENTNR, int32_t ITERATION);
// One content rectangle C placed relative to the placed element's corner.
void HUDCONTENTALIGN(const THUDDEFREC& C, THUDREC& HR);
