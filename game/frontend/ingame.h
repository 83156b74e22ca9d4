// The in-game menu over a paused level (continue, the key overview, the options, self-destruction)
// and the key overview, a read-only list of the bindings of the steering device in use.  Both
// run through the menu frame (game/frontend/menuframe.h); the program hands INGAMEDIALOG to the
// play controls, which open it on the menu key.
#pragma once
#include <cstdint>

enum TINGAMEID : int32_t { INGAME_CONTINUE = 0, INGAME_KEYS = 1, INGAME_OPTIONS = 2, INGAME_SELFDESTRUCT = 3 };
enum TSHOWKEYSID : int32_t { SHOWKEYS_LIST = 0, SHOWKEYS_SCROLL = 1, SHOWKEYS_BACK = 2 };
constexpr int32_t INGAMEBUTTONW = 150;
constexpr int32_t SHOWKEYSROWS = 20, SHOWKEYSW = 400;

// Self-destruction can be chosen while the player's ship flies: not once the mission has an
// outcome (the ship lost, a ghost left).
bool selfdestruct_offered();
// The player's ship explodes by its model's explosion (a model without one still loses the
// ship) and pause reasons 1, 2 and 4 are lifted.
void SELF_DESTRUCT();

void INGAMEDIALOG();
void SHOW_KEYS();
