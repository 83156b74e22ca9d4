/*
 * Turns a window size in pixels into the logical view that drawing uses, and converts clip
 * rectangles back into window pixels. SETVIEWPORT takes the size from the video globals, lets
 * size_view fill VIEW, and then loads the matching GL projection. size_view also stores the pixel
 * ratios that clip_box reads, so clipping fits only after the view has been sized.
 */
#include "framework/myview.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>

#include "framework/kornum.h"
#include "framework/myvideo.h"

namespace {

VIEWTYP default_view() {
    VIEWTYP v;
    v.W = 960;
    v.H = 600;
    v.RATIO = 0.625;
    v.CXSTD = 480;
    v.CYSTD = 300;
    v.CXCLS = 480;
    v.CYCLS = 300;
    const double steps[ZOOMSTEPN] = {0.05, 0.07, 0.09, 0.13, 0.19, 0.26, 0.36, 0.5, 0.71, 1.0};
    std::copy(steps, steps + ZOOMSTEPN, v.ZOOMSTEP);
    v.ZOOMMAX = 9;
    v.ZOOMMIN = 0;
    v.RADARRADMIN = 100;
    v.RADARRADMAX = 130;
    return v;
}

int32_t zoom_index(int32_t I) { return std::clamp(I, 0, ZOOMSTEPN - 1); }

// Window pixels per view unit; only the clip boxes read them.
double RATIOX = 1;
double RATIOY = 1;

}  // namespace

// VIEWS must stay above VIEWRECORD: objects of one file are initialised in order, and the record
// copies it.
const VIEWTYP VIEWS = default_view();
VIEWTYP VIEWRECORD = VIEWS;

void reset_myview() {
    VIEW = VIEWS;
    RATIOX = RATIOY = 1;
}

// At 1920x1080 RATIO is 0.5625, so H stays 600 and W becomes 600 / 0.5625, about 1067. A portrait
// 600x1200 has RATIO 2: H grows to 1200 and W is 600. The centre jumps to its standard place and
// the zoom to ZOOMVAL, ending their glides.
void size_view(int32_t PIXELW, int32_t PIXELH, int32_t ZOOMVAL) {
    // A window without pixels (minimised, say) keeps a 1 x 1 view rather than a division by 0.
    int32_t vw = std::max(PIXELW, 1);
    int32_t vh = std::max(PIXELH, 1);
    VIEW.RATIO = static_cast<double>(vh) / vw;
    if (VIEW.RATIO > 1) {
        VIEW.H = ROUND_INT(VIEWS.H * VIEW.RATIO);
        VIEW.CYSTD = ROUND_INT(VIEWS.CYSTD * VIEW.RATIO);
        VIEW.CYCLS = ROUND_INT(VIEWS.CYCLS * VIEW.RATIO);
    } else {
        VIEW.H = VIEWS.H;
        VIEW.CYSTD = VIEWS.CYSTD;
        VIEW.CYCLS = VIEWS.CYCLS;
    }
    VIEW.CYSET = VIEW.CYSTD;
    VIEW.CYDELTA = 0;
    VIEW.CYWORK = VIEW.CYSET;

    VIEW.W = ROUND_INT(VIEW.H / VIEW.RATIO);
    VIEW.CXSTD = VIEW.W / 2;
    VIEW.CXCLS = VIEW.CXSTD;
    VIEW.CXSET = VIEW.CXSTD;
    VIEW.CXDELTA = 0;
    VIEW.CXWORK = VIEW.CXSET;

    ZOOMVAL = zoom_index(ZOOMVAL);
    VIEW.ZOOMSET = ZOOMVAL;
    VIEW.ZOOMCUR = VIEW.ZOOMSTEP[ZOOMVAL];
    VIEW.ZOOMDRAW = VIEW.ZOOMCUR;

    double dy = VIEW.H - VIEW.CYSTD;
    double dx = VIEW.CXSTD;
    VIEW.EDGEDIST = ROUND_INT(std::sqrt(dy * dy + dx * dx));
    // Dividing by the widest zoom step turns view units into world units: 612 / 0.05 = 12240.
    VIEW.SPAWNDIST = ROUND_INT(VIEW.EDGEDIST / VIEW.ZOOMSTEP[zoom_index(VIEW.ZOOMMIN)]);

    SET_CLIPRATIO(static_cast<double>(vw) / VIEW.W, static_cast<double>(vh) / VIEW.H);
}

void SETVIEWPORT(int32_t ZOOMVAL) {
    size_view(VIDEOW, VIDEOH, ZOOMVAL);
    const int32_t vw = std::max(VIDEOW, 1);
    const int32_t vh = std::max(VIDEOH, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, vw, vh);
    // glOrtho multiplies the current matrix, hence the identity loaded first.
    glOrtho(0, VIEW.W, 0, VIEW.H, 0, 10000);
}

void SET_CLIPRATIO(double RX, double RY) {
    RATIOX = RX;
    RATIOY = RY;
}

CLIPBOX clip_box(int32_t X, int32_t Y, int32_t W, int32_t H) {
    return CLIPBOX{ROUND_INT(X * RATIOX), ROUND_INT(Y * RATIOY), ROUND_INT(W * RATIOX), ROUND_INT(H * RATIOY)};
}

void CLIP_START(int32_t X, int32_t Y, int32_t W, int32_t H) {
    CLIPBOX b = clip_box(X, Y, W, H);
    glEnable(GL_SCISSOR_TEST);
    // glScissor refuses negative sizes, so they become an empty box.
    glScissor(b.X, b.Y, std::max(b.W, 0), std::max(b.H, 0));
}

void CLIP_END() { glDisable(GL_SCISSOR_TEST); }
