// Frame times for the frame-cost benchmark.  With KR_FRAME_TIMES=<file> every shown frame (swap
// to swap) is written to FILE as one line, "frame MS"; with KR_PASS_TIMES=1 as well the GL work
// is finished before and after every drawing pass, so the line also carries each pass's time
// ("levels MS beams MS ..."), the passes nested in another (beams and lights among the level
// lists) counted apart from it.  Without the variables nothing is measured or finished.  Main
// thread only.
#pragma once
#include <cstdint>

enum FRAMEPASS : int32_t {
    FP_DECOR,         // background decorations
    FP_LEVELS,        // the level lists: objects, particles, traces
    FP_BEAMS,         // beams and chains, among the level lists
    FP_LIGHTS,        // light cones and their shadows, among the level lists
    FP_WARPFIELD,     // the warp field's band
    FP_SIGHT,         // the line of sight's shading
    FP_MARKS,         // the world markers, front and map
    FP_FRONTDISPLAY,  // the head-up display's texts
    FP_FADETEXT,      // fade cover, fade text pages, the break-off hint
    FP_DIALOGS,       // the dialogs and menus over the scene
    FRAMEPASSN
};

// The variables are read at the first call of any routine below; a file that cannot be written
// is a fatal error naming it.
// Whether passes are timed (KR_PASS_TIMES with KR_FRAME_TIMES).
bool frame_passes_timed();
// Pass P starts (nested passes stack up to a few deep) and ends; nothing unless timed.
void FRAME_PASS_BEGIN(FRAMEPASS P);
void FRAME_PASS_END();
// The frame is shown: its line is written.
void FRAME_SHOWN();
// Closes the file (exit chain).
void FRAMETIMES_EXIT();
