// One frame of a running mission: the world from the camera, line of sight, markers and the
// head-up display by mode, then the fade cover, the fade text pages and the break-off hint.
// It only draws: the camera transform, the warp field's beat and the sighting bookkeeping run
// in the world's frame (world_frame) before it, and it reads what they left.
#pragma once
#include <cstdint>
#include <string>

#include "framework/drawx.h"

// The passes the scene calls but other modules draw; each does nothing until its module is
// plugged in (the level lists are: DRAW_LEVELS).  Every one pushes and pops its own model-view
// matrix.
using SCENEPASS = void (*)();
extern SCENEPASS DRAW_BGOBJS_HOOK;        // background decorations (not with INFOFLAG[9])
extern SCENEPASS DRAW_BACKOBJMARKS_HOOK;  // markers under the world
extern SCENEPASS DRAW_LEVELS_HOOK;        // objects and particles by draw level
extern SCENEPASS DRAW_WARPFIELD_HOOK;     // the warp field's rim (not while it is blocked)
extern SCENEPASS DRAW_VIEWSHADOW_HOOK;    // the line of sight's shading
extern SCENEPASS DRAW_QUADRANTS_HOOK;     // developer overlays with INFOFLAG[9]
extern SCENEPASS DRAW_COURSES_HOOK;
extern SCENEPASS DRAW_FRONTOBJMARKS_HOOK;  // markers over the world, action view
extern SCENEPASS DRAW_FRONTDISPLAY_HOOK;   // the head-up display, action view
extern SCENEPASS DRAW_MAPOBJMARKS_HOOK;    // free-camera view
extern SCENEPASS DRAW_EDGEOBJS_HOOK;
extern SCENEPASS DRAW_MESSAGE_HOOK;  // the message line of a self-running mission

// The target cursor's sprite; the start-up looks it up.
extern int32_t I_TARGET_CURSOR;

constexpr size_t KEYHINTMAXLEN = 255;

// The frame.  Expects the standing GL state (orthographic 0 .. VIEW.W x 0 .. VIEW.H, y up,
// model-view identity, alpha blending, 2-D texturing on, no stencil test) and leaves it so.
void DRAW_SCENE();
// S outlined in C, centred, half a line above the bottom.
void DRAW_KEYHINT(const std::string& S, const COLORTYP& C);
// Fade page PAGE (0 .. 3) at half scale: the sum of its lines' heights, and the page drawn
// centred with its top at Y.
int32_t CALC_TEXTHEIGHT(int32_t PAGE);
void DRAW_TEXT(int32_t PAGE, int32_t Y);

// The hooks back to doing nothing.
void reset_scene();
