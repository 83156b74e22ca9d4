/*
 * Turns layout definitions into screen rectangles for the current view. HUDIMGALIGN fills the
 * element's rectangle in the shared HUDELEMENT first, since HUDCONTENTALIGN measures each content
 * rectangle from its top-left corner.
 */
#include "render/hudlayout.h"

#include "framework/myview.h"

THUDELEMENT HUDELEMENT;

namespace {
// A signed halving: an element larger than the view overhangs both edges.
int32_t half(int32_t V) { return V / 2; }
}  // namespace

// Layout y counts downward from the element's top and screen y upward, hence the subtraction.
// Corners are inclusive, so 10 .. 19 is 10 wide.
void HUDCONTENTALIGN(const THUDDEFREC& C, THUDREC& HR) {
    const THUDREC& R = HUDELEMENT.REC;
    HR.X1 = R.X1 + C.X1;
    HR.Y1 = R.Y1 - C.Y1;
    HR.X2 = R.X1 + C.X2;
    HR.Y2 = R.Y1 - C.Y2;
    HR.B = C.X2 - C.X1 + 1;
    HR.H = C.Y2 - C.Y1 + 1;
    HR.CX = HR.X1 + HR.B * 0.5;
    HR.CY = HR.Y1 - HR.H * 0.5;
}

void HUDIMGALIGN(int32_t HUDELEMENTNR, int32_t ITERATION) {
    if (HUDELEMENTNR < 0 || HUDELEMENTNR >= HUDELEMENTN) return;
    const THUDDEFELEMENT& D = HUDDEFELEMENTS[HUDELEMENTNR];
    THUDREC& R = HUDELEMENT.REC;
    R.B = D.B;
    R.H = D.H;
    switch (D.ALIGNH) {
        case -1: R.X1 = 0; break;
        case 0: R.X1 = half(VIEW.W - R.B); break;
        case 1: R.X1 = VIEW.W - R.B; break;
        default: break;
    }
    R.X1 += D.OFSH;
    // A spacing of 0 means no repetition along this axis. With B 50 and INTERH 10, ITERATION 2
    // moves the element by 120.
    if (D.INTERH != 0) R.X1 += ITERATION * (D.INTERH + R.B);
    R.X2 = R.X1 + R.B - 1;
    switch (D.ALIGNV) {
        case -1: R.Y1 = VIEW.H - 1; break;
        case 0: R.Y1 = VIEW.H - half(VIEW.H - R.H); break;
        case 1: R.Y1 = R.H - 1; break;
        default: break;
    }
    R.Y1 -= D.OFSV;
    if (D.INTERV != 0) R.Y1 -= ITERATION * (D.INTERV + R.H);
    R.Y2 = R.Y1 - R.H + 1;
    R.CX = R.X1 + R.B * 0.5;
    R.CY = R.Y1 - R.H * 0.5;
    const int32_t n = D.CONTENTN < 0 ? 0 : (D.CONTENTN > HUDCONTENTMAXN ? HUDCONTENTMAXN : D.CONTENTN);
    for (int32_t I = 0; I < n; I++) HUDCONTENTALIGN(D.CONTENTRECS[I], HUDELEMENT.CONRECS[I]);
}
