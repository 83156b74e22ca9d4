// The view shadow: what lies outside the line of sight is shaded, and sighted large objects in
// the shade stay as dotted silhouettes with the scanner or in the map view.  It only draws:
// the cover map and the smoothed radii come from the line of sight's step of the world frame
// (SIGHT_FRAME, world/sight.h).
#pragma once
#include "framework/drawx.h"

// The shade and silhouette colours of this frame: fixed, mixed toward the reddish slow-motion
// colours while the action view runs slower than normal.
void viewshadow_colors(COLORTYP& SHADE, COLORTYP& SILHOUETTE);
// The sighted objects that leave a silhouette in the shade: ships and passives other than the
// reference object, in view, attached or at least SILHOUETTEMINSIZE big.
bool leaves_silhouette(int32_t OBJ);
constexpr int32_t SILHOUETTEMINSIZE = 300;

// The four stencil passes: the visible area into the stencil, the shade outside it, the
// silhouettes into the stencil and the dotted silhouettes.  Nothing while INFOFLAG[9] or
// VIEWSHADOWBLOCKED is on or without a reference object.  Expects the scene's standing GL state
// (2-D texturing on, no stencil test) and leaves it so, with the model-view matrix kept.
void DRAW_VIEWSHADOW();
