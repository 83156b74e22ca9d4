// The map editor's picture: grid, origin cross, every element kind the filter lets through with
// its radii and direction lines, the asteroid fields' previews, the sprites of the objects and
// the player start, the highlight under the pointer and the blinking marks of the current
// region, object, course and points.  It reads MISSION and changes nothing in it.
#pragma once
#include <cstdint>

#include "editor/mapedit.h"

// The dark phase of a blinking mark at interface-clock count COUNT: 200 ms on, 200 ms off.
bool map_blink_dark(int32_t COUNT);

// The map below the panel, every frame whole, in the view of S: world point (VX, VY) at the
// screen's centre, 2 x ZOOMF view units per world unit, world y downward on the screen.  Each
// asteroid field's preview seeds the general generator from the field's seed (0 for a random
// field), so a fixed seed shows the same picture every frame.  Its sprites go through PUT_SPRITE
// and nothing else binds textures in between, so within a sprite run (the editor's frame opens
// one round it) consecutive sprites of one texture are one draw.
void draw_map(const MAPSTATE& S);
