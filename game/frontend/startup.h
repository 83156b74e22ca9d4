// The program's start: the command line, the loading thread and its load screen, the fixed
// sound and sprite ids, and the entry routine.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/play/controls.h"  // KEYSOUND, EMPTYSOUND

extern std::string LANGUAGEPARAM;  // language short name from "-s"; empty when absent
extern uint32_t GLSL_PO;
extern int32_t LOADINGTHREAD;
extern bool SPRITESLOADED;    // set by the loading thread under its hatch
extern bool LOADED;           // the main thread's copy
extern int32_t LOADIMGCOUNT;  // interface ms of the next load-screen redraw

// Fixed sound ids (-1 when the sample is absent) and sprite ids of the start-up.  The ids the
// world plays itself (the warp field's and the touch sounds) are the world's (world/world.h);
// the start-up finds them all.  The key click belongs to the play controls (game/play/controls.h),
// the carrier's power-down and power-up to the carrier (game/play/carrier.h), the inventory's
// sounds to the inventory (game/play/inventory.h): each module plays its own.
extern int32_t PROCESSINGSOUND;
extern int32_t I_DUMMYGUN, I_ARIALB, I_ARIALBIG;  // I_CIRCLE: world/world.h, I_TARGET_CURSOR: render/scene.h

// The switches of the command line, each recognised only at the start of an argument, its value
// the rest of that argument.  Later arguments overwrite earlier ones.  Arguments that are no
// switch are returned, to be logged once the log is open.
struct COMMANDLINE {
    std::string LANGUAGE;  // "-s"
    std::string LOGDIR;    // "-l", empty: unchanged
    std::string CFGDIR;    // "-c", empty: unchanged
    std::vector<std::string> IGNORED;
};
COMMANDLINE parse_command_line(int ARGC, const char* const* ARGV);

// The editor's text exchange, which the loading thread runs in a developer installation: the
// import at load time, the export as exit procedure after a successful import.  The editor
// sets both before KORVATH_MAIN; while unset a developer installation skips the exchange.
struct STARTUP_HOOKS {
    void (*import_clipboards_proc)() = nullptr;
    void (*export_clipboards_proc)() = nullptr;
};
extern STARTUP_HOOKS STARTUPHOOKS;
// The start-up's flags, handles and looked-up sound and sprite numbers back to their start
// values; the editor's hooks are the program's setting and stay.
void reset_startup();

// The program: starts, loads, runs the main loop; returns the exit status (0, or 1 after a
// fatal error; a fatal error on the main thread does not return at all).
int KORVATH_MAIN(int ARGC, const char* const* ARGV);
int32_t LOADING(void* DATA);
// Shows SCREEN (the load screen) until the loading thread LOADINGTHREAD has loaded the sprites
// or has ended; true when the sprites were loaded.
bool await_sprites(void (*SCREEN)());
void INITLOADSCREEN();
void DOLOADSCREEN();
void EXITLOADSCREEN();
