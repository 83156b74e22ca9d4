/*
 * Five setters write camera targets into VIEW. Each keeps three things per value: the target, the
 * current value and the signed distance still to go. A hard call copies the target and zeroes the
 * distance; a soft one leaves the current value alone, so calling again mid-glide measures anew
 * from where the view stands.
 */
#include "render/camera.h"

#include "framework/myview.h"
#include "framework/surveyor.h"

void SET_ZOOM(int32_t ADJUST, bool HARD) {
    // An index outside the step table is dropped whole, so the former target and distance stay in
    // force.
    if (ADJUST < 0 || ADJUST >= ZOOMSTEPN) return;
    VIEW.ZOOMSET = ADJUST;
    if (HARD) {
        VIEW.ZOOMDELTA = 0;
        VIEW.ZOOMCUR = VIEW.ZOOMSTEP[VIEW.ZOOMSET];
    } else {
        VIEW.ZOOMDELTA = VIEW.ZOOMSTEP[VIEW.ZOOMSET] - VIEW.ZOOMCUR;
    }
}

void SET_XYOFS(double XADJUST, double YADJUST, bool HARD) {
    VIEW.XOFSSET = XADJUST;
    VIEW.YOFSSET = YADJUST;
    if (HARD) {
        VIEW.XOFSDELTA = VIEW.YOFSDELTA = 0;
        VIEW.XOFS = VIEW.XOFSSET;
        VIEW.YOFS = VIEW.YOFSSET;
    } else {
        VIEW.XOFSDELTA = VIEW.XOFSSET - VIEW.XOFS;
        VIEW.YOFSDELTA = VIEW.YOFSSET - VIEW.YOFS;
    }
}

void SET_ANGLEOBJ(double ADJUST, bool HARD) {
    VIEW.ANGLEOBJSET = ADJUST;
    if (HARD) {
        VIEW.ANGLEOBJDELTA = 0;
        VIEW.ANGLEOBJ = VIEW.ANGLEOBJSET;
    } else {
        // Angles wrap, so DIFFANGLE replaces plain subtraction: from 350 to 10 that would give
        // -340.
        VIEW.ANGLEOBJDELTA = DIFFANGLE(VIEW.ANGLEOBJSET, VIEW.ANGLEOBJ);
    }
}

void SET_ANGLEVP(double ADJUST, bool HARD) {
    VIEW.ANGLEVPSET = ADJUST;
    if (HARD) {
        VIEW.ANGLEVPDELTA = 0;
        VIEW.ANGLEVP = VIEW.ANGLEVPSET;
    } else {
        VIEW.ANGLEVPDELTA = DIFFANGLE(VIEW.ANGLEVPSET, VIEW.ANGLEVP);
    }
}

void SET_CXY(int32_t XADJUST, int32_t YADJUST, bool HARD) {
    VIEW.CXSET = XADJUST;
    VIEW.CYSET = YADJUST;
    if (HARD) {
        VIEW.CXDELTA = VIEW.CYDELTA = 0;
        VIEW.CXWORK = VIEW.CXSET;
        VIEW.CYWORK = VIEW.CYSET;
    } else {
        VIEW.CXDELTA = VIEW.CXSET - VIEW.CXWORK;
        VIEW.CYDELTA = VIEW.CYSET - VIEW.CYWORK;
    }
}
