// The head-up display's texts in the action view: the nav panel, the message log and line, the
// inventory or crafting list and the description panel; and the message line of self-running
// missions.  Everything is placed through the layout (render/hudlayout.h) and only read: the
// message ring steps in mission play (STEP_MESSAGES, model/messages.h) before the scene.
#pragma once
#include <string>

#include "framework/drawx.h"

// The text without its colour code and the colour C it takes: a leading backslash and g gives
// C_LETTERING, r pure red, any other character keeps C; the two characters go in all three cases.
std::string apply_colour_code(const std::string& S, COLORTYP& C);

// The log right-aligned in element 1, then the shown message: centred in element 0, blinking in
// its first second, or in a self-running mission centred on its lines (split at ^) in element 5
// with font 1, font 0 selected again afterwards.  Leaves the font at scale 0.5.
void DRAW_MESSAGE();
// "Nav" and the three nav areas, or "Return" once all are reached; nothing when the mission
// lacks one of them.
void DRAW_NAV();
// The inventory's twenty slots, in crafting mode with the craftable recipes tied to their
// ingredient slots, and the description of the focused item or recipe.
void DRAW_INVENTORY();
// Nav panel, messages and inventory, at font scale 0.5.
void DRAW_FRONTDISPLAY();
