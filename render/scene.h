// One frame of a running mission: the world from the camera, line of sight, markers and the
// head-up display by mode, then the fade cover, the fade text pages and the break-off hint.
// It only draws: the camera transform, the warp field's beat and easing and the sighting
// bookkeeping run in the world's frame (world_frame) before it, and it reads what they left.
#pragma once
#include <cstdint>
#include <string>

#include "framework/drawx.h"
#include "render/decor.h"         // DRAW_BGOBJS, DRAW_WARPFIELD
#include "render/frontdisplay.h"  // DRAW_FRONTDISPLAY, DRAW_MESSAGE
#include "render/levels.h"        // DRAW_LEVELS, the level pass
#include "render/marks.h"         // the markers
#include "render/viewshadow.h"    // DRAW_VIEWSHADOW, the view shadow

// The passes the scene calls but other modules draw; each does nothing until its module is
// plugged in (the level lists, the decorations, the warp field and the view shadow are).  Every
// one pushes and pops its own model-view matrix.
using SCENEPASS = void (*)();
namespace scene_standins {
void no_pass();
}  // namespace scene_standins
struct SCENE_HOOKS {
    SCENEPASS DRAW_BGOBJS = ::DRAW_BGOBJS;               // background decorations (not with INFOFLAG[9])
    SCENEPASS DRAW_BACKOBJMARKS = ::DRAW_BACKOBJMARKS;   // markers under the world
    SCENEPASS DRAW_LEVELS = ::DRAW_LEVELS;               // objects and particles by draw level
    SCENEPASS DRAW_WARPFIELD = ::DRAW_WARPFIELD;         // the warp field's rim (not while it is blocked)
    SCENEPASS DRAW_VIEWSHADOW = ::DRAW_VIEWSHADOW;       // the line of sight's shading
    SCENEPASS DRAW_QUADRANTS = scene_standins::no_pass;  // developer overlays with INFOFLAG[9]
    SCENEPASS DRAW_COURSES = scene_standins::no_pass;
    SCENEPASS DRAW_FRONTOBJMARKS = ::DRAW_FRONTOBJMARKS;  // markers over the world, action view
    SCENEPASS DRAW_FRONTDISPLAY = ::DRAW_FRONTDISPLAY;    // the head-up display, action view
    SCENEPASS DRAW_MAPOBJMARKS = ::DRAW_MAPOBJMARKS;      // free-camera view
    SCENEPASS DRAW_EDGEOBJS = ::DRAW_EDGEOBJS;
    SCENEPASS DRAW_MESSAGE = ::DRAW_MESSAGE;  // the message line of a self-running mission
};
extern SCENE_HOOKS SCENEHOOKS;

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

// Every hook back to its default.
void reset_scene();
// What the scene shows of the HUD and the marks is the frame's decision (PLAY.SHOWN,
// DECIDE_SHOWN in world/view.h), made before it draws.
