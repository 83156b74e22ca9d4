// The player's controls in mission play: the developer keys, the break-off keys of self-running
// missions and end sequences, and in a played level the menu key, the map view, the camera lead,
// thrust, turning and the inventory keys.  GAME_KEYS is the loop's key step of a frame; user
// controls are read through the steering device's bindings (GAMECTRLKEY[binding_row()]) into the
// frame's command (PLAY.COMMAND), which play then carries out; the developer keys are fixed
// scancodes, read and acted on at once.
#pragma once
#include <cstdint>

#include "game/play/inventory.h"
#include "model/play.h"  // COMMANDTYP

// Sample number of the key click (-1 until the samples are read); the empty grab's EMPTYSOUND
// is the inventory's.
extern int32_t KEYSOUND;

// The inventory routines (game/play/inventory.h) and the in-game menu, which the front end
// builds and the program hands over (app/main.cpp).  The stand-ins are for tests: the inventory
// hooks do nothing and the menu closes in the frame it opens, handing play back.
namespace controls_standins {
void no_step();
void no_reload(bool DEFAULTSOUND);
int32_t no_item();
int32_t no_pickup(int32_t OBJ);
// The in-game menu's own cleanup, at once: play mode, the menu's pause reason gone, the steering
// cursor back and the dialog popped.
void close_menu();
}  // namespace controls_standins

struct CONTROLS_HOOKS {
    void (*INGAMEDIALOG)() = controls_standins::close_menu;  // the dialog procedure of the in-game menu
    void (*UPDATE_CRAFTING)() = ::UPDATE_CRAFTING;           // the recipes' CRAFTABLE flags
    void (*CRAFT_RECIPE)() = ::CRAFT_RECIPE;                 // crafts RECIPES[INVENTORYRUN.RECIPEFOCUS]
    void (*USE_ITEM)() = ::USE_ITEM;                         // uses the focused slot
    void (*RELOAD)(bool DEFAULTSOUND) = ::RELOAD;
    void (*DROP_ITEM)() = ::DROP_ITEM;
    int32_t (*NEXT_ITEM)() = ::NEXT_ITEM;                       // a passive in reach, or -1
    int32_t (*PICKUP_PASSIVE)(int32_t OBJ) = ::PICKUP_PASSIVE;  // -1 when it failed
};
extern CONTROLS_HOOKS CONTROLSHOOKS;
void reset_controls_hooks();

constexpr int32_t SCANCODE_ESCAPE = 41;

// The frame's keys: developer keys, then the break-off keys or the play controls of the mode.
void GAME_KEYS();

// ---- parts of the step, for tests and tools ----

// Alt-held developer keys; only in developer mode, whether paused or not.
void DEV_KEYS();
// The play controls of a running level: the keys read into the frame's command, the command
// carried out, the keys of the presses it took let go of.
void PLAY_KEYS();
// The frame's keys into command C, none of them let go of: the cursor, the settings for the
// thrust's axes and the rudder, the thrust keys and every other control whose key is down.
void ASK_COMMAND(COMMANDTYP& C);
// PLAY.COMMAND carried out in the controls' fixed order: the menu, then (unpaused, the player's
// ship not lost) slow motion, the map view, the developer's autopilot request, the camera lead or
// the map's pan and zoom, and when flown by hand the flight (the world's APPLY_COMMAND), the
// crafting list's key and the crafting list's or the inventory's keys.  A control acts on the
// frame's view, autopilot and list as the controls before it left them; the presses it uses are
// marked TAKEN.  Scripts and tests fill the command and call this to fly and fire.
void CARRY_OUT_COMMAND();
// The keys of the controls C took, let go of, so a held key does not repeat a once-per-press action.
void LET_GO_TAKEN(const COMMANDTYP& C);
// The next acceptable index from I0 by step D (-1 or +1) in 0 .. N-1: the search wraps, or with
// BOUNCE turns back at the end it reached; it stops at I0 (no acceptable entry keeps I0).
int32_t focus_search(int32_t I0, int32_t D, int32_t N, bool BOUNCE, bool (*ACCEPT)(int32_t I));
// The camera lead of the crosshair camera for cursor offsets PX, PY in the view's axes and
// quadrant Q: little near the centre, the whole offset at the screen edge (times 3 for SET_XYOFS).
void crosshair_lead(int32_t Q, int32_t PX, int32_t PY, double& XOFS, double& YOFS);
