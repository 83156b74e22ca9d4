// The player's controls in mission play.
#include "game/play/controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/dialogx.h"
#include "framework/imagex.h"
#include "framework/kornum.h"
#include "framework/myinput.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "game/play/pause.h"
#include "game/play/settings.h"
#include "model/gamectrl.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "model/tuning.h"
#include "world/world.h"

int32_t KEYSOUND = -1;

namespace controls_standins {

void no_step() {}
void no_reload(bool) {}
int32_t no_item() { return NONE; }
int32_t no_pickup(int32_t) { return NONE; }

void close_menu() {
    GAMEMODE = M_ACTION;
    FINISH_BREAK(BRIGD);
    INIT_GAMEMOUSE();
    DIALOGEND();
}

}  // namespace controls_standins

CONTROLS_HOOKS CONTROLSHOOKS;

void reset_controls_hooks() { CONTROLSHOOKS = CONTROLS_HOOKS{}; }

namespace {

constexpr int32_t SCANCODE_LALT = 226, SCANCODE_RALT = 230;
constexpr int32_t SCANCODE_1 = 30, SCANCODE_0 = 39, SCANCODE_Q = 20, SCANCODE_A = 4, SCANCODE_O = 18, SCANCODE_P = 19,
                  SCANCODE_K = 14, SCANCODE_L = 15;
constexpr double DEVSPEEDSTEP = 0.25, DEVSPEEDMIN = 0.25, DEVSPEEDMAX = 2.0;
constexpr float KEYSOUNDPRIO = 0.1f, EMPTYSOUNDPRIO = 0.3f;
constexpr int32_t SLOWMOTIONMS = 10000;
constexpr int32_t MAPTEXTWAITMS = 500, MAPZOOMTEXTWAITMS = 250;
constexpr double MAPPANFACTOR = -10, CROSSHAIRLEADFACTOR = 3;

void play_sample(int32_t SAMPLE, float PRIO) {
    // A sample that was not read (-1) plays nothing: the sound layer refuses numbers outside its table.
    SOURCEFXPLAY(SOURCE2DGET(static_cast<uint32_t>(SAMPLE), PRIO));
}
void click() { play_sample(KEYSOUND, KEYSOUNDPRIO); }

// The key of a control of the steering device's row, down or let go of (so it reads as up
// until pressed again).  An unbound control (-1) reads as up.
bool control_key(int32_t F, bool CONSUME) {
    const int32_t row = binding_row();
    if (!in_table(row, GAMECTRLROWN) || !in_table(F, GAMECTRLFUNCN)) return false;
    return FETCH_KEY(GAMECTRLKEY[row][F], CONSUME);
}

// The frame's command as play reads it: a control held (the action repeats), or pressed (once
// per press: the press is taken, and the control reads as up for the rest of the frame).
bool held(int32_t F) { return (PLAY.COMMAND.DOWN & ~PLAY.COMMAND.TAKEN & control_bit(F)) != 0; }
bool pressed(int32_t F) {
    if (!held(F)) return false;
    take_press(PLAY.COMMAND, F);
    return true;
}

bool alt_held() { return FETCH_KEY(SCANCODE_LALT, false) || FETCH_KEY(SCANCODE_RALT, false); }

bool action_view() { return PLAY.FREECAMERAMODE == 0; }

// ---- break-off ----

bool break_off_possible() {
    const int32_t s = PLAY.INGAMESTATE;
    if (GAMEMODE == M_DEMO) return s == IGS_INITIAL || s == IGS_RUNNING || s == IGS_FINAL;
    return GAMEMODE == M_ACTION && s == IGS_FINAL;
}

void break_keys() {
    if (KEYDOWN <= 0) return;
    if (FETCH_KEY(SCANCODE_ESCAPE, true))
        MISSION.RUN.BREAK = true;
    else
        PLAY.ABORTKEYPRESS = true;
}

// ---- the play controls, one per step ----

void open_menu() {
    // The script may have decided the level earlier in this frame: its end sequence lifts every
    // pause and would end the mission under the open menu, which then outlives it.
    if (MISSION.RUN.OUTCOME != OUTCOME_NONE) return;
    if (!action_view() || !pressed(GAMECTRL_MENU)) return;
    START_BREAK(BRIGD);
    CURSOR_RESET(CMDIALOG, VIEW.W, VIEW.H, 0, 0, VIEW.W - 1, VIEW.H - 1, -1, -1, -1);
    DIALOGBEGIN(CONTROLSHOOKS.INGAMEDIALOG);
    GAMEMODE = M_DIALOG;
}

void slow_motion() {
    if (!DEVMODE || !action_view() || !pressed(GAMECTRL_SLOWMOTION)) return;
    click();
    // A ship being guided (landing) keeps its speed.
    if (!player_ship_live() || as_ship(player_ship()).GUIDINGOBJ >= 0) return;
    if (PLAY.FTIMESET == 1) {
        PLAY.FTIMESET = TUNING.FTIMEMIN;
        PLAY.SLOWMOTIONCOUNTER = WATCH[1].COUNT + SLOWMOTIONMS;
    } else {
        PLAY.FTIMESET = 1;
        PLAY.SLOWMOTIONCOUNTER = 0;
    }
}

void map_toggle() {
    if (INVENTORYRUN.CRAFTINGMODE || !pressed(GAMECTRL_OVERVIEW)) return;
    if (action_view()) {
        PLAY.FREECAMERAMODE = 1;
        CURSOR_RESET(CMOVERVIEW, -1, -1, -1, -1, -1, -1, -1, -1, -1);
        if (player_ship_live()) TURN(player_ship(), 0, false);
        PLAY.FREECAMERAZOOMBUFF = VIEW.ZOOMSET;
        SET_ZOOM(VIEW.ZOOMSETCAMERA, false);
        SET_XYOFS(0, 0, false);
        // The game clock stands while the map is open, but the world step runs on: no pause reason.
        TIMER_PAUSE(1, true);
        SOUNDFADE(1);
        PLAY.MAPTEXTFADECOUNTER = WATCH[0].COUNT + MAPTEXTWAITMS;
    } else {
        PLAY.FREECAMERAMODE = 0;
        INIT_GAMEMOUSE();
        // The steering cursor set up afresh decides anew whether it is read as a rudder.
        PLAY.COMMAND.RUDDERMODE = CURSORRUDDERMODE;
        SET_ZOOM(PLAY.FREECAMERAZOOMBUFF, false);
        SET_XYOFS(0, 0, false);
        TIMER_PAUSE(1, false);
        SOUNDFADE(0);
    }
}

void autopilot_request() {
    if (!PLAY.AUTOPILOTTOGGLE) return;
    PLAY.AUTOPILOTTOGGLE = false;
    click();
    SET_AUTOPILOT(PLAY.AUTOPILOT ^ APA);
}

// The command's cursor in the view's axes; the quarter is read from the rounded viewport angle,
// and a viewport angle that rounds to 360 keeps the last frame's values.
int32_t cursor_quadrant() {
    if (!std::isfinite(VIEW.ANGLEVP) || std::fabs(VIEW.ANGLEVP) > 1e9) return -1;
    const int64_t q = std::llround(VIEW.ANGLEVP) / 90;
    const int32_t x = ROUND_INT(PLAY.COMMAND.CURSORX), y = ROUND_INT(PLAY.COMMAND.CURSORY);
    switch (q) {
        case 0: PLAY.CURSORPX = -y, PLAY.CURSORPY = x; break;
        case 1: PLAY.CURSORPX = x, PLAY.CURSORPY = y; break;
        case 2: PLAY.CURSORPX = y, PLAY.CURSORPY = -x; break;
        case 3: PLAY.CURSORPX = -x, PLAY.CURSORPY = -y; break;
        default: break;
    }
    return static_cast<int32_t>(q);
}

void map_keys() {
    SET_XYOFS(MAPPANFACTOR * PLAY.CURSORPX, MAPPANFACTOR * PLAY.CURSORPY, false);
    if (pressed(GAMECTRL_ZOOMIN)) {
        click();
        if (VIEW.ZOOMSET < VIEW.ZOOMMAX) {
            SET_ZOOM(VIEW.ZOOMSET + 1, false);
            PLAY.MAPTEXTFADECOUNTER = WATCH[0].COUNT + MAPZOOMTEXTWAITMS;
        }
    }
    if (pressed(GAMECTRL_ZOOMOUT)) {
        click();
        if (VIEW.ZOOMSET > VIEW.ZOOMMIN) {
            SET_ZOOM(VIEW.ZOOMSET - 1, false);
            PLAY.MAPTEXTFADECOUNTER = WATCH[0].COUNT + MAPZOOMTEXTWAITMS;
        }
    }
}

void action_view_keys(int32_t Q) {
    if (CROSSHAIRCAM) {
        double x = 0, y = 0;
        crosshair_lead(Q, PLAY.CURSORPX, PLAY.CURSORPY, x, y);
        SET_XYOFS(x, y, false);
    }
    if (pressed(GAMECTRL_VIEWSWITCH)) {
        click();
        SET_ANGLEVP(VIEW.ANGLEVP == 0 ? 90 : 0, false);
    }
}

// The ship's heading relative to the view, 0 .. 360 degrees.
double heading_in_view(const IOBJTYP& SHIP) {
    const double a = std::fmod(SHIP.ANGLE - VIEW.ANGLEVP, 360.0);
    return a < 0 ? a + 360 : a;
}

// The thrust asked in the action view: the reserved switches "top speed" and "brake" tell the
// script that the player pressed ahead or back.
void tell_thrust(const COMMANDTYP& C) {
    if (C.AHEAD) MISSION.RUN.SWITCHES[SWITCHMAXSPEED].SWITCHVAL = true;
    if (C.BACK) MISSION.RUN.SWITCHES[SWITCHBRAKE].SWITCHVAL = true;
}

bool recipe_craftable(int32_t I) { return RECIPES[I].CRAFTABLE; }
bool slot_occupied(int32_t I) { return INVENTORY[I].ITEM != NONE; }

void crafting_keys() {
    if (pressed(GAMECTRL_FIRE)) CONTROLSHOOKS.CRAFT_RECIPE();
    const int32_t n = std::clamp(RECIPEN, 0, RECIPEMAXN);
    for (auto [F, D] : {std::pair{GAMECTRL_ITEMUP, -1}, std::pair{GAMECTRL_ITEMDOWN, 1}}) {
        if (!pressed(F)) continue;
        click();
        if (n > 0)
            INVENTORYRUN.RECIPEFOCUS =
                focus_search(std::clamp(INVENTORYRUN.RECIPEFOCUS, 0, n - 1), D, n, SCROLLBOUNDS, recipe_craftable);
    }
}

// The focused slot's content moved one slot by D, the focus going with it.
void move_slot(int32_t D) {
    const int32_t from = std::clamp(INVENTORYRUN.INVENTORYFOCUS, 0, INVENTORYMAXN - 1);
    int32_t to = from + D;
    if (to < 0) to = SCROLLBOUNDS ? 0 : INVENTORYMAXN - 1;
    if (to >= INVENTORYMAXN) to = SCROLLBOUNDS ? INVENTORYMAXN - 1 : 0;
    std::swap(INVENTORY[from], INVENTORY[to]);
    INVENTORYRUN.INVENTORYFOCUS = to;
}

void pick_up_in_reach() {
    int32_t o = NONE;
    do {
        o = CONTROLSHOOKS.NEXT_ITEM();
        if (o == NONE) break;
        o = CONTROLSHOOKS.PICKUP_PASSIVE(o);
        if (o == NONE) play_sample(EMPTYSOUND, EMPTYSOUNDPRIO);
    } while (o != NONE);
}

void inventory_keys() {
    if (held(GAMECTRL_FIRE)) CONTROLSHOOKS.USE_ITEM();
    if (held(GAMECTRL_RAM) && PLAY.PLAYERSPECIALOBJ != NONE) FIRE(player_ship(), PLAY.PLAYERSPECIALOBJ, false);
    if (pressed(GAMECTRL_RELOAD)) CONTROLSHOOKS.RELOAD(true);
    for (auto [F, D] : {std::pair{GAMECTRL_ITEMUP, -1}, std::pair{GAMECTRL_ITEMDOWN, 1}}) {
        if (!pressed(F)) continue;
        click();
        if (held(GAMECTRL_MOVE)) {
            move_slot(D);
        } else {
            INVENTORYRUN.INVENTORYFOCUS = focus_search(std::clamp(INVENTORYRUN.INVENTORYFOCUS, 0, INVENTORYMAXN - 1), D,
                                                       INVENTORYMAXN, SCROLLBOUNDS, slot_occupied);
        }
        UPDATE_PLAYERWEAPONS();
    }
    constexpr int32_t select[10] = {GAMECTRL_SELECT1, GAMECTRL_SELECT2, GAMECTRL_SELECT3, GAMECTRL_SELECT4,
                                    GAMECTRL_SELECT5, GAMECTRL_SELECT6, GAMECTRL_SELECT7, GAMECTRL_SELECT8,
                                    GAMECTRL_SELECT9, GAMECTRL_SELECT0};
    for (int32_t k = 0; k < 10; k++) {
        if (!pressed(select[k]) || !slot_occupied(k)) continue;
        click();
        INVENTORYRUN.INVENTORYFOCUS = k;
        UPDATE_PLAYERWEAPONS();
    }
    if (pressed(GAMECTRL_DROP)) CONTROLSHOOKS.DROP_ITEM();
    if (pressed(GAMECTRL_PICKUP)) pick_up_in_reach();
}

}  // namespace

int32_t focus_search(int32_t I0, int32_t D, int32_t N, bool BOUNCE, bool (*ACCEPT)(int32_t I)) {
    if (N <= 0 || !in_table(I0, N)) return I0;
    int32_t i = I0;
    // Each index is visited at most twice on a bounce, once on a wrap; the bound only guards.
    for (int32_t guard = 0; guard < 2 * N + 2; guard++) {
        i += D;
        bool bounced = false;
        if (i < 0 || i >= N) {
            if (BOUNCE) {
                i = i < 0 ? 0 : N - 1;
                D = -D;
                bounced = true;
            } else {
                i = i < 0 ? N - 1 : 0;
            }
        }
        if (ACCEPT(i)) return i;
        // A search that bounces off the end it started at goes on the other way.
        if (i == I0 && !bounced) return i;
    }
    return I0;
}

void crosshair_lead(int32_t Q, int32_t PX, int32_t PY, double& XOFS, double& YOFS) {
    const bool upright = Q == 0 || Q == 2;
    const double VH = upright ? VIEW.H : VIEW.W, VW = upright ? VIEW.W : VIEW.H;
    double px = -PX, py = -PY;
    if (VH > 0) px *= 1 - std::fabs(std::cos(std::numbers::pi / 2 * px / (VH / 2)));
    if (VW > 0) py *= 1 - std::fabs(std::cos(std::numbers::pi / 2 * py / (VW / 2)));
    XOFS = CROSSHAIRLEADFACTOR * px;
    YOFS = CROSSHAIRLEADFACTOR * py;
}

void DEV_KEYS() {
    if (!DEVMODE || !alt_held()) return;
    for (int32_t k = 0; k < 9; k++)
        if (FETCH_KEY(SCANCODE_1 + k, true)) INFOFLAG[k] = !INFOFLAG[k];
    if (FETCH_KEY(SCANCODE_0, true)) INFOFLAG[9] = !INFOFLAG[9];
    if (FETCH_KEY(SCANCODE_Q, true)) INFOFLAG[10] = !INFOFLAG[10];
    if (FETCH_KEY(SCANCODE_A, true)) PLAY.AUTOPILOTTOGGLE = true;
    if (FETCH_KEY(SCANCODE_O, true)) PLAY.FTIMESET = std::max(DEVSPEEDMIN, PLAY.FTIMESET - DEVSPEEDSTEP);
    if (FETCH_KEY(SCANCODE_P, true)) PLAY.FTIMESET = std::min(DEVSPEEDMAX, PLAY.FTIMESET + DEVSPEEDSTEP);
    if (FETCH_KEY(SCANCODE_K, true) && DEBUGKNOT != nullptr && DEBUGKNOT->PRED != nullptr) DEBUGKNOT = DEBUGKNOT->PRED;
    if (FETCH_KEY(SCANCODE_L, true) && DEBUGKNOT != nullptr && DEBUGKNOT->NEXT != nullptr) DEBUGKNOT = DEBUGKNOT->NEXT;
}

void ASK_COMMAND(COMMANDTYP& C) {
    C.CURSORX = MOUSEX;
    C.CURSORY = MOUSEY;
    C.RELATIVE = MOVERELATIVE;
    C.RUDDERMODE = CURSORRUDDERMODE;
    C.AHEAD = control_key(GAMECTRL_AHEAD, false);
    C.BACK = control_key(GAMECTRL_BACK, false);
    C.LEFT = control_key(GAMECTRL_LEFT, false);
    C.RIGHT = control_key(GAMECTRL_RIGHT, false);
    for (int32_t f = 0; f < GAMECTRLFUNCN; f++)
        if (f != GAMECTRL_AHEAD && f != GAMECTRL_BACK && f != GAMECTRL_LEFT && f != GAMECTRL_RIGHT &&
            control_key(f, false))
            C.DOWN |= control_bit(f);
}

void CARRY_OUT_COMMAND() {
    open_menu();
    if (PLAY.GAMEPAUSED != 0 || MISSION.RUN.OUTCOME == OUTCOME_PLAYERGONE) return;
    slow_motion();
    map_toggle();
    autopilot_request();
    const int32_t q = cursor_quadrant();
    if (action_view())
        action_view_keys(q);
    else
        map_keys();
    // The rest flies the ship by hand: nothing while an autopilot flies it or the ship is gone.
    if (PLAY.AUTOPILOT != 0 || !player_ship_live()) return;
    COMMANDTYP& C = PLAY.COMMAND;
    C.HAND = true;
    C.STEER = action_view();
    if (C.STEER) {
        C.HEADING = heading_in_view(IOBJS[player_ship()]);
        tell_thrust(C);
    }
    // The world carries the flight out here, before the inventory keys act.
    APPLY_COMMAND();
    if (!C.STEER) return;
    if (pressed(GAMECTRL_CRAFTING)) {
        click();
        INVENTORYRUN.CRAFTINGMODE = !INVENTORYRUN.CRAFTINGMODE;
        if (INVENTORYRUN.CRAFTINGMODE) CONTROLSHOOKS.UPDATE_CRAFTING();
    }
    if (INVENTORYRUN.CRAFTINGMODE)
        crafting_keys();
    else
        inventory_keys();
}

void LET_GO_TAKEN(const COMMANDTYP& C) {
    for (int32_t f = 0; f < GAMECTRLFUNCN; f++)
        if ((C.TAKEN & control_bit(f)) != 0) control_key(f, true);
}

void PLAY_KEYS() {
    ASK_COMMAND(PLAY.COMMAND);
    CARRY_OUT_COMMAND();
    LET_GO_TAKEN(PLAY.COMMAND);
}

void GAME_KEYS() {
    // The frame's command starts empty; the aim point is the cursor's in every frame.
    PLAY.COMMAND = COMMANDTYP{};
    PLAY.COMMAND.CURSORX = MOUSEX;
    PLAY.COMMAND.CURSORY = MOUSEY;
    // The developer keys first: they take their keys before the controls read theirs.
    DEV_KEYS();
    if (break_off_possible()) {
        break_keys();
        return;
    }
    if (GAMEMODE == M_ACTION && PLAY.INGAMESTATE == IGS_RUNNING) PLAY_KEYS();
}
