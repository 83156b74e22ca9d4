// The front end after start-up: the intro, then the main menu again and again over its moving
// background mission, and what each of its choices starts.
#pragma once
#include <cstdint>

#include "framework/dialogx.h"
#include "game/frontend/campaignrun.h"
#include "game/frontend/credits.h"
#include "game/frontend/database.h"
#include "game/frontend/newgame.h"
#include "game/frontend/options.h"
#include "game/play/eventpump.h"  // DIALOGSERVER
#include "game/play/inventory.h"  // INIT_INVENTORY
#include "game/play/phases.h"     // TESTMODE

extern int32_t DEVSTARTLEVEL;  // level of a developer new game: 0 .. 9, 99 the one-off level
extern bool INPUTRESETFLAG;    // read by the options screen

// The main menu's element ids, which are also the codes it leaves in DIALOGINOUT.
enum TMAINMENU : int32_t {
    MM_NEWGAME = 1,
    MM_CONTINUE = 2,
    MM_OPTIONS = 3,
    MM_DATABASE = 4,
    MM_CREDITS = 5,
    MM_CHECKMISSIONS = 6,
    MM_REPORTS = 7,
    MM_EXIT = 8,
    MM_DEVMODE = 9,
    MM_PASSIVETOOL = 10,
    MM_EXPLOSIONTOOL = 11,
    MM_SOUNDTOOL = 12,
    MM_REREADDEFS = 13,
    MM_EDITOR = 19,
    MM_STARTLEVEL = 20
};
constexpr int32_t MAINMENUIDMAX = 20;

// The screens and routines the menu starts that are built elsewhere.  Until they are, a screen
// ends at once with its cancel code and a routine does nothing.
namespace mainloop_standins {
void cancel_plain();
void cancel_data();
void stub_nothing();
void stub_links(bool UNUSED);
}  // namespace mainloop_standins
struct MAINLOOP_HOOKS {
    DIALOGPROCTYP DO_NEWGAME = ::DO_NEWGAME;
    DIALOGPROCTYP DO_OPTIONS = ::DO_OPTIONS;
    DIALOGPROCTYP DO_DATA = ::DO_DATA;
    DIALOGPROCTYP DO_CREDITS = ::DO_CREDITS;
    void (*GAMELOOP)() = ::GAMELOOP;
    void (*INIT_INVENTORY)() = ::INIT_INVENTORY;
    void (*CHECK_LINKS)(bool UNUSED) = mainloop_standins::stub_links;
    void (*WRITE_ANALYSIS)() = mainloop_standins::stub_nothing;
    void (*DO_PASSIVETOOL)() = mainloop_standins::stub_nothing;
    void (*DO_EXPLOSIONTOOL)() = mainloop_standins::stub_nothing;
    void (*DO_SOUNDTOOL)() = mainloop_standins::stub_nothing;
    void (*REREAD_DEFS)() = mainloop_standins::stub_nothing;
    void (*DO_EDITOR)() = mainloop_standins::stub_nothing;
    // The modal runner of the yes/no question (tests answer it themselves).
    void (*DIALOGSERVER)(void (*P)()) = ::DIALOGSERVER;
};
extern MAINLOOP_HOOKS MAINLOOPHOOKS;

// Returns when exit was chosen.
void MAINLOOP();
// The main menu's dialog procedure.
void DO_MAIN_MENU();

// The parts of the loop, in its order.
// The system campaign as the front end needs it: campaign "main" listed, at least five episodes
// with at least 2, 1, 1, 2 and 1 missions.  Fatal otherwise, naming what is missing.
void check_front_end_campaigns();
// Intro missions 0 and 1; breaking off the first skips the second.
void play_intro();
// One showing of the main menu and the action of its choice; false when exit was chosen.
bool main_menu_round();
// The action of main-menu code CODE; false for exit.
bool act_on_menu(int32_t CODE);
// The new-game screen again while it chooses the one-off level, the database screen until it is
// left, the check of every campaign's missions, the developer start inventory.
void run_newgame();
void run_database();
void check_all_missions();
void fill_developer_inventory();
// The showcase mission of the database entry the screen left in CODE: 0 when none is chosen or
// its mission is not in the system campaign's list.
int32_t database_showcase(int32_t CODE);

// The loop's globals back to their start, the hooks to their defaults.
void reset_mainloop();
