// The explosion tool: a chosen carrier set off in the tool test mission again and again, its
// explosion kept in the world after its run, its fragment slots edited and filtered, watched in
// counts, peaks and a timeline, and saved.
#pragma once
#include <cstdint>

#include "editor/toolcalc.h"

// What the tool keeps while it is open; each opening starts it afresh.
struct EXPLOSIONTOOLTYP {
    int32_t MISNR = 0;            // the slot selected, 0..9, SHOCKSLOT the shock
    int32_t CARRIERTYP = -1;      // 0 a ship model, 1 a passive model, -1 none
    int32_t CARRIERNR = -1;       // its model, -1 none
    bool CARRIERCHANGED = false;  // place the carrier at the dialog's next frame
    EXPLOSIONPEAKTYP PEAKS{};     // the peaks since the dialog started
};
extern EXPLOSIONTOOLTYP EXPLOSIONTOOL;

constexpr int32_t CARRIERSHIP = 0, CARRIERPASSIVE = 1;  // the carrier kinds

// The dialog's ids; the slot rows count up by two from their base (number, then its slider).
enum TEXPLOSIONTOOLID : int32_t {
    ET_CARRIER = 1,
    ET_START = 2,
    ET_BACK = 3,
    ET_FILTER = 4,
    ET_SAVE = 5,
    ET_DELETE = 6,
    ET_START0 = 10,  // 10 + 2i: the slot's start, hundredths of the run
    ET_SHOCKSTART = 50,
    ET_STOP0 = 60,      // 60 + 2i: its stop
    ET_FRACTION0 = 90,  // 90 + 2i: the hundredths of its rate
    ET_WHOLE0 = 120,    // 120 + 2i: the whole part of its rate
    ET_SLOTS = 200,
    ET_PROJECTILES = 201,
    ET_PROJECTILESCROLL = 202,
};
// The carrier chooser's ids.
constexpr int32_t EC_SHIPS = 1, EC_SHIPSCROLL = 2, EC_PASSIVES = 3, EC_PASSIVESCROLL = 4;

// The tool, until its back button.
void DO_EXPLOSIONTOOL();
// Its dialog procedures, run by the mission play: the tool's menu over the test mission and the
// carrier chooser over the screens' mission.
void DO_EXPLOSIONTOOL_MENU();
void SELECT_EXPLOSIONCARRIER();
// The frame times, the test explosion's names, surfaces, counts and its timeline.
void DRAW_EXPLOSIONINFO();

// The start of the menu's dialog, each pass of the tool: no test explosion, the peaks 0, the
// view at the tools' zoom.
void start_explosion_menu();
// The carrier of the chosen model set at (20, 230) and blown up at once; the newest explosion
// becomes the test explosion.
void place_explosion_carrier();
// The test explosion forgotten when it is no live explosion any more (purged, its slot taken
// by something else).
void check_test_explosion();
// The test explosion's model, -1 without one.
int32_t test_explosion_model();
// The live projectiles per slot of the test explosion's model and of its shock.
void count_test_projectiles(int32_t (&C)[EXPLOSIONSLOTN + 1]);
// Element ID with value V applied to the test explosion's model (as the dialog's actions do);
// true when the dialog must be built again.
// A rate (either of its sliders) takes V as whole part x 100 + hundredths; the filter boxes
// (which need no explosion) V as their mask.
bool apply_explosion_edit(int32_t ID, int32_t V);
