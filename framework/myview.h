// The view record: the camera shared by world drawing, HUD, menus and simulation, and the
// logical view it draws in.  Drawing is in view units, not window pixels: a landscape window is
// always 600 units high and as wide as its aspect asks, y pointing up.  Clipping takes view
// units too.
#pragma once
#include <cstdint>

#include "framework/readonly.h"

constexpr int32_t ZOOMSTEPN = 10;

// The record lives as long as the program, its glides with it (each value's target ..SET and the
// rest to go ..DELTA): the window's sizes are here and every screen draws through it, and a
// change of window (SETVIEWPORT, below the data model) puts the centre's target back and ends
// its glide, so the glides cannot move into the play record.  Only mission play steps them, and
// a mission's set-up ends every glide with the immediate setters, so none outlives its mission.
struct VIEWTYP {
    double X = 0, Y = 0;        // world position of the camera centre
    double XOFS = 0, YOFS = 0;  // camera offset, its target and the rest to go
    double XOFSSET = 0, YOFSSET = 0;
    double XOFSDELTA = 0, YOFSDELTA = 0;
    double ANGLE = 0;  // view rotation, degrees
    double ANGLEOBJ = 0, ANGLEOBJSET = 0, ANGLEOBJDELTA = 0;
    double ANGLEVP = 0, ANGLEVPSET = 0, ANGLEVPDELTA = 0;
    int32_t W = 0, H = 0;           // logical view size
    double RATIO = 0;               // window height / width
    int32_t CXSTD = 0, CYSTD = 0;   // standard screen place of the camera centre
    int32_t CXCLS = 0, CYCLS = 0;   // second preset place
    int32_t CX = 0, CY = 0;         // place used for drawing
    double CXWORK = 0, CYWORK = 0;  // moving place
    int32_t CXSET = 0, CYSET = 0;   // target place
    double CXDELTA = 0, CYDELTA = 0;
    int32_t EDGEDIST = 0;             // standard centre to the upper left corner
    double ZOOMSTEP[ZOOMSTEPN] = {};  // view units per world unit, by zoom index
    int32_t ZOOMSET = 0;
    int32_t ZOOMSETCAMERA = 0;
    double ZOOMCUR = 0;
    double ZOOMDELTA = 0;
    double ZOOMDRAW = 0;
    int32_t ZOOMMAX = 0, ZOOMMIN = 0;
    int32_t REFOBJ = 0;  // world object the camera follows
    int32_t RADARRADMIN = 0, RADARRADMAX = 0;
    int32_t SPAWNDIST = 0;  // view centre to corner in world units, widest zoom
};

extern const VIEWTYP VIEWS;  // the defaults
extern VIEWTYP VIEWRECORD;   // the live view, VIEWS at start; every layer names it VIEW
STATE_REF VIEWTYP& VIEW = VIEWRECORD;
STATE_HIDE(VIEWRECORD)

// The view back to VIEWS, one window pixel per view unit.
void reset_myview();

// Derives the view from VIDEOW x VIDEOH and installs viewport and projection; the projection
// matrix stays current.  ZOOMVAL outside 0 .. 9 is taken as the nearest of them.
void SETVIEWPORT(int32_t ZOOMVAL);
// The view SETVIEWPORT derives for a window of PIXELW x PIXELH, without touching GL: a play
// without a window sizes its view so, and its world sees what a window would show.
void size_view(int32_t PIXELW, int32_t PIXELH, int32_t ZOOMVAL);
void SET_CLIPRATIO(double RX, double RY);
// Scissor box from a rectangle in view units, (X, Y) its lower left corner.
void CLIP_START(int32_t X, int32_t Y, int32_t W, int32_t H);
void CLIP_END();

struct CLIPBOX {
    int32_t X, Y, W, H;
};
// The window-pixel box CLIP_START sets for a view rectangle.
CLIPBOX clip_box(int32_t X, int32_t Y, int32_t W, int32_t H);
