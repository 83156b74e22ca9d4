// The player's controls with pushed key events: the developer keys, the break-off keys, thrust
// in both axis settings, the cursor quadrant, the focus search and slot moves, the menu key, the
// map view and its zoom, slow motion, the inventory keys held or consumed, and the camera lead.
#include "game/play/controls.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/dialogx.h"
#include "framework/imagex.h"
#include "framework/myinput.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/timer.h"
#include "game/play/pause.h"
#include "game/play/settings.h"
#include "model/gamectrl.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "model/tuning.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

constexpr int32_t PLAYERSHIP = 3;
constexpr int32_t KEYBASE = 100;  // control F is bound to scancode KEYBASE + F
constexpr int32_t LALT = 226, RALT = 230;

int32_t key_of(int32_t F) { return KEYBASE + F; }

// What the inventory hooks were asked to do.
struct HookCalls {
    int32_t use = 0, reload = 0, drop = 0, craft = 0, update_crafting = 0, next = 0, pickup = 0;
    int32_t pickups_that_work = 0;  // PICKUP_PASSIVE succeeds this many times, then fails
};
HookCalls calls;

struct Controls : testing::Test {
    void SetUp() override {
        clear();
        for (int32_t f = 0; f < GAMECTRLFUNCN; f++) GAMECTRLKEY[0][f] = key_of(f);
        STEERINGDEVICE = 0;
        IOBJS[PLAYERSHIP].TYP = SHIP;
        as_ship(PLAYERSHIP).MAXSPEED = 100;
        as_ship(PLAYERSHIP).GUIDINGOBJ = NONE;
        VIEW.REFOBJ = PLAYERSHIP;
        VIEW.W = 800;
        VIEW.H = 600;
        VIEW.ZOOMMIN = 0;
        VIEW.ZOOMMAX = 9;
        GAMEMODE = M_ACTION;
        PLAY.INGAMESTATE = IGS_RUNNING;
        CONTROLSHOOKS.USE_ITEM = [] { calls.use++; };
        CONTROLSHOOKS.RELOAD = [](bool) { calls.reload++; };
        CONTROLSHOOKS.DROP_ITEM = [] { calls.drop++; };
        CONTROLSHOOKS.CRAFT_RECIPE = [] { calls.craft++; };
        CONTROLSHOOKS.UPDATE_CRAFTING = [] { calls.update_crafting++; };
        CONTROLSHOOKS.NEXT_ITEM = [] {
            calls.next++;
            return int32_t{7};
        };
        CONTROLSHOOKS.PICKUP_PASSIVE = [](int32_t O) {
            calls.pickup++;
            return calls.pickup <= calls.pickups_that_work ? O : NONE;
        };
    }
    void TearDown() override { clear(); }
    static void clear() {
        init_world_pools();
        reset_myinput();
        MOUSEINIT();
        reset_timer();
        sound_reset_voices();
        reset_pause();
        reset_myview();
        reset_tuning();
        reset_settings();
        reset_keybindings();
        reset_inventory();
        reset_items();
        reset_controls_hooks();
        PLAY = PLAYTYP{};
        MISSION.RUN.BREAK = false;
        MISSION.RUN.OUTCOME = OUTCOME_NONE;
        MISSION.RUN.SWITCHES[SWITCHMAXSPEED].SWITCHVAL = MISSION.RUN.SWITCHES[SWITCHBRAKE].SWITCHVAL = false;
        GAMEMODE = M_INACTIVE;
        DEVMODE = false;
        PLAY.FTIMESET = 1;
        DEBUGKNOT = nullptr;
        MOUSEX = MOUSEY = 0;
        for (bool& f : INFOFLAG) f = false;
        DIALOGSTACKTOP = -1;
        DIALOGPROC = nullptr;
        calls = HookCalls{};
    }
    static void press(int32_t CODE) { UPDATE_KEY(CODE, true); }
    static void release(int32_t CODE) { UPDATE_KEY(CODE, false); }
    static void press_control(int32_t F) { press(key_of(F)); }
    static void release_control(int32_t F) { release(key_of(F)); }
    // A press and its release before the next frame's keys: the key is read as the event left it.
    static void tap(int32_t F) {
        press_control(F);
        GAME_KEYS();
        release_control(F);
    }
    static SHIPPARTTYP& ship() { return as_ship(PLAYERSHIP); }
};

}  // namespace

TEST_F(Controls, DeveloperKeysActOnlyInDeveloperModeWithAltHeld) {
    DEVMODE = true;
    press(LALT);
    PLAY.FTIMESET = 0.25;
    for (int32_t i = 0; i < 9; i++) {
        press(19);  // P
        GAME_KEYS();
        EXPECT_FALSE(KEYSTATE[19]) << "consumed";
    }
    EXPECT_EQ(PLAY.FTIMESET, 2.0) << "0.25 up by 0.25 seven times, then held at 2";
    for (int32_t i = 0; i < 9; i++) {
        press(18);  // O
        GAME_KEYS();
    }
    EXPECT_EQ(PLAY.FTIMESET, 0.25);
    release(LALT);

    // Scancodes 30 .. 38 switch 0 .. 8, 39 switch 9, Q (20) switch 10; with the right Alt too.
    press(RALT);
    for (int32_t code : {30, 34, 38, 39, 20}) press(code);
    GAME_KEYS();
    EXPECT_EQ(std::vector<bool>(std::begin(INFOFLAG), std::end(INFOFLAG)),
              (std::vector<bool>{true, false, false, false, true, false, false, false, true, true, true}));
    press(4);  // A: asks for the autopilot, carried out in play
    GAME_KEYS();
    EXPECT_FALSE(PLAY.AUTOPILOTTOGGLE) << "play carried the request out in the same step";
    EXPECT_EQ(PLAY.AUTOPILOT, APA);
    release(RALT);

    // Without Alt, or without developer mode, the keys stay unread.
    for (auto [dev, alt] : {std::pair{true, false}, std::pair{false, true}}) {
        DEVMODE = dev;
        if (alt) press(LALT);
        press(19);
        press(30);
        GAME_KEYS();
        EXPECT_EQ(PLAY.FTIMESET, 0.25) << "dev " << dev << " alt " << alt;
        EXPECT_TRUE(INFOFLAG[0]);
        release(19);
        release(30);
        release(LALT);
    }
}

TEST_F(Controls, DeveloperKeysStepAnInspectedKnotOnlyAlongItsRing) {
    KNOTTYP a, b;
    a.NEXT = &b;
    b.PRED = &a;  // b has no NEXT, a no PRED
    DEVMODE = true;
    press(LALT);
    for (int32_t code : {14, 15}) {  // K, L with no knot inspected
        press(code);
        GAME_KEYS();
        EXPECT_EQ(DEBUGKNOT, nullptr);
    }
    DEBUGKNOT = &a;
    const struct {
        int32_t code;
        KNOTTYP* after;
    } steps[] = {{15, &b}, {15, &b}, {14, &a}, {14, &a}};
    for (const auto& s : steps) {
        press(s.code);
        GAME_KEYS();
        EXPECT_EQ(DEBUGKNOT, s.after) << "key " << s.code;
    }
    DEBUGKNOT = nullptr;  // the knots are this test's: no later test may find one inspected
}

TEST_F(Controls, BreakOffKeysByModeAndPhase) {
    struct Case {
        int32_t MODE, STATE;
        bool breaks;  // Escape asks for the break-off, another key only shows the hint
    };
    const Case cases[] = {
        {M_DEMO, IGS_INITIAL, true},     {M_DEMO, IGS_RUNNING, true},    {M_DEMO, IGS_FINAL, true},
        {M_DEMO, IGS_FINAL_INIT, false}, {M_ACTION, IGS_FINAL, true},    {M_ACTION, IGS_RUNNING, false},
        {M_ACTION, IGS_INITIAL, false},  {M_DIALOG, IGS_RUNNING, false},
    };
    for (const Case& c : cases) {
        clear();
        GAMEMODE = c.MODE;
        PLAY.INGAMESTATE = c.STATE;
        press(26);
        GAME_KEYS();
        EXPECT_EQ(PLAY.ABORTKEYPRESS, c.breaks) << c.MODE << "/" << c.STATE;
        EXPECT_FALSE(MISSION.RUN.BREAK);
        press(SCANCODE_ESCAPE);
        GAME_KEYS();
        EXPECT_EQ(MISSION.RUN.BREAK, c.breaks) << c.MODE << "/" << c.STATE;
        EXPECT_EQ(KEYSTATE[SCANCODE_ESCAPE], !c.breaks) << "consumed only when it breaks off";
    }
}

TEST_F(Controls, ThrustInScreenAndShipAxes) {
    struct Case {
        const char* what;
        bool relative;
        double angle, viewport;
        std::vector<int32_t> held;
        bool boost;
        int32_t speed, side;
    };
    const Case cases[] = {
        {"screen, up", false, 0, 0, {GAMECTRL_AHEAD}, false, 100, 0},
        {"screen, ship at 90", false, 90, 0, {GAMECTRL_AHEAD}, false, 0, -100},
        {"screen, ship at 30 in the view", false, 120, 90, {GAMECTRL_AHEAD}, false, 87, -50},
        {"screen, back", false, 120, 90, {GAMECTRL_BACK}, false, -87, 50},
        {"screen, left", false, 120, 90, {GAMECTRL_LEFT}, false, 50, 87},
        {"screen, right", false, 120, 90, {GAMECTRL_RIGHT}, false, -50, -87},
        {"screen, below 0 turns round", false, 10, 90, {GAMECTRL_AHEAD}, false, 17, 98},
        {"screen, up and left", false, 0, 0, {GAMECTRL_AHEAD, GAMECTRL_LEFT}, false, 100, 100},
        {"screen, boost", false, 0, 0, {GAMECTRL_AHEAD}, true, 150, 0},
        {"ship, ahead", true, 120, 90, {GAMECTRL_AHEAD}, false, 100, 0},
        {"ship, back", true, 120, 90, {GAMECTRL_BACK}, false, -100, 0},
        {"ship, left and right", true, 40, 0, {GAMECTRL_LEFT, GAMECTRL_RIGHT}, false, 0, 0},
        {"ship, right, boost", true, 40, 0, {GAMECTRL_RIGHT}, true, 0, -150},
        {"nothing held", false, 0, 0, {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        CLEAR_KEY();
        MOVERELATIVE = c.relative;
        IOBJS[PLAYERSHIP].ANGLE = c.angle;
        VIEW.ANGLEVP = c.viewport;
        PLAY.ACTIVEDEVICES = c.boost ? 8 : 0;
        ship().SPEEDSET = ship().SIDESPEEDSET = 33;  // last frame's, set back first
        for (int32_t f : c.held) press_control(f);
        GAME_KEYS();
        EXPECT_EQ(ship().SPEEDSET, c.speed) << c.what;
        EXPECT_EQ(ship().SIDESPEEDSET, c.side) << c.what;
    }
    // The switches scripts read: full speed asked for, braking asked for.
    EXPECT_TRUE(MISSION.RUN.SWITCHES[SWITCHMAXSPEED].SWITCHVAL);
    EXPECT_TRUE(MISSION.RUN.SWITCHES[SWITCHBRAKE].SWITCHVAL);
}

TEST_F(Controls, NoThrustUnboundWithoutMaxSpeedUnderAutopilotOrInTheMapView) {
    const struct {
        const char* what;
        void (*arrange)();
        int32_t speed;
    } cases[] = {
        {"unbound", [] { GAMECTRLKEY[0][GAMECTRL_AHEAD] = -1; }, 0},
        {"no top speed", [] { as_ship(PLAYERSHIP).MAXSPEED = 0; }, 0},
        {"autopilot keeps its own", [] { PLAY.AUTOPILOT = APCONTROL; }, 33},
        {"map view stops the ship", [] { PLAY.FREECAMERAMODE = 1; }, 0},
        {"paused", [] { PLAY.GAMEPAUSED = BRIGD; }, 33},
        {"ship lost", [] { MISSION.RUN.OUTCOME = OUTCOME_PLAYERGONE; }, 33},
    };
    for (const auto& c : cases) {
        SetUp();
        ship().SPEEDSET = 33;
        c.arrange();
        press_control(GAMECTRL_AHEAD);
        GAME_KEYS();
        EXPECT_EQ(ship().SPEEDSET, c.speed) << c.what;
        PLAY.GAMEPAUSED = 0;
    }
}

TEST_F(Controls, CursorQuadrantByViewportAngle) {
    MOUSEX = 7;
    MOUSEY = 3;
    const struct {
        double viewport;
        int32_t px, py;
    } cases[] = {
        {0, -3, 7},
        {44.6, -3, 7},
        {90, 7, 3},
        {180, 3, -7},
        {270, -7, -3},
        {359.6, -7, -3},         // rounds to 360: the last values stay
        {std::nan(""), -7, -3},  // so does an angle that is no number
        {-10, -3, 7},            // the division goes toward 0, as the quarter of 0 .. 89
    };
    for (const auto& c : cases) {
        VIEW.ANGLEVP = c.viewport;
        GAME_KEYS();
        EXPECT_EQ(PLAY.CURSORPX, c.px) << c.viewport;
        EXPECT_EQ(PLAY.CURSORPY, c.py) << c.viewport;
    }
}

namespace {
uint32_t accepted = 0;  // bit i: entry i is acceptable
bool is_accepted(int32_t I) { return (accepted >> I & 1) != 0; }
}  // namespace

TEST_F(Controls, FocusSearchWrapsOrBouncesAndStopsAtItsStart) {
    const struct {
        uint32_t accept;
        int32_t from, step, n;
        bool bounce;
        int32_t found;
    } cases[] = {
        {1u << 5, 0, -1, 20, false, 5},                  // wraps round to 19 and on down to 5
        {1u << 5, 0, -1, 20, true, 5},                   // bounces at 0 and finds 5 going forward
        {1u << 5, 7, +1, 20, false, 5},                  // past 19 to 0 and on
        {1u << 5, 7, +1, 20, true, 7},                   // bounces at 19 and comes back to its start
        {(1u << 0) | (1u << 19), 0, -1, 20, false, 19},  // wraps to the other end
        {(1u << 0) | (1u << 19), 19, +1, 20, true, 19},  // the end it bounced on is acceptable
        {0, 3, +1, 20, false, 3},                        // nothing acceptable: the focus stays
        {0, 3, -1, 20, true, 3},
        {1u << 2, 0, +1, 0, false, 0},  // an empty list keeps the focus
        {1u << 1, 0, +1, 1, true, 0},   // one entry: nowhere else to go
    };
    for (const auto& c : cases) {
        accepted = c.accept;
        EXPECT_EQ(focus_search(c.from, c.step, c.n, c.bounce, is_accepted), c.found)
            << "from " << c.from << " step " << c.step << " bounce " << c.bounce;
    }
}

TEST_F(Controls, ItemKeysSearchTheSlotsOrMoveTheFocusedOne) {
    INVENTORY[5].ITEM = 2;
    tap(GAMECTRL_ITEMUP);
    EXPECT_EQ(INVENTORYRUN.INVENTORYFOCUS, 5) << "wrapped from 0";

    // With the move control held the focused slot goes with the focus: 0 up is 19.
    reset_inventory();
    INVENTORY[0].ITEM = 3;
    INVENTORY[0].STACKSIZE = 4;
    press_control(GAMECTRL_MOVE);
    tap(GAMECTRL_ITEMUP);
    EXPECT_EQ(INVENTORYRUN.INVENTORYFOCUS, 19);
    EXPECT_EQ(INVENTORY[19].ITEM, 3);
    EXPECT_EQ(INVENTORY[19].STACKSIZE, 4);
    EXPECT_EQ(INVENTORY[0].ITEM, NONE);
    tap(GAMECTRL_ITEMDOWN);
    EXPECT_EQ(INVENTORYRUN.INVENTORYFOCUS, 0);
    EXPECT_EQ(INVENTORY[0].ITEM, 3);
    SCROLLBOUNDS = true;
    tap(GAMECTRL_ITEMUP);
    EXPECT_EQ(INVENTORYRUN.INVENTORYFOCUS, 0) << "held at the end";
    EXPECT_EQ(INVENTORY[0].ITEM, 3);
    release_control(GAMECTRL_MOVE);

    // Select keys pick slots 0 .. 9 (the 0 key the tenth), only occupied ones.
    INVENTORY[9].ITEM = 1;
    tap(GAMECTRL_SELECT0);
    EXPECT_EQ(INVENTORYRUN.INVENTORYFOCUS, 9);
    tap(GAMECTRL_SELECT3);
    EXPECT_EQ(INVENTORYRUN.INVENTORYFOCUS, 9) << "slot 2 is empty";
    tap(GAMECTRL_SELECT1);
    EXPECT_EQ(INVENTORYRUN.INVENTORYFOCUS, 0);
}

TEST_F(Controls, FireRepeatsWhileHeldReloadDropAndPickUpOncePerPress) {
    for (int32_t f : {GAMECTRL_FIRE, GAMECTRL_RELOAD, GAMECTRL_DROP, GAMECTRL_PICKUP, GAMECTRL_RAM}) press_control(f);
    calls.pickups_that_work = 2;
    for (int32_t i = 0; i < 3; i++) GAME_KEYS();
    EXPECT_EQ(calls.use, 3);
    EXPECT_EQ(calls.reload, 1);
    EXPECT_EQ(calls.drop, 1);
    // Everything in reach until the first failure: two picked up, the third refused.
    EXPECT_EQ(calls.next, 3);
    EXPECT_EQ(calls.pickup, 3);
    EXPECT_TRUE(KEYSTATE[key_of(GAMECTRL_RAM)]) << "held, and no special gun to fire";
}

// A script or a test flies and fires by filling the frame's command, with no key down: each
// case is one frame's command carried out.
TEST_F(Controls, AFilledCommandFliesFiresAndUsesTheInventoryWithoutKeys) {
    struct Case {
        const char* what;
        COMMANDTYP command;
        int32_t speed;  // the ship's SPEEDSET after
        int32_t use, reload, drop;
        uint32_t taken;  // the presses used up
    };
    const uint32_t fire = control_bit(GAMECTRL_FIRE), reload = control_bit(GAMECTRL_RELOAD),
                   drop = control_bit(GAMECTRL_DROP);
    const Case cases[] = {
        {"ahead along the ship", {.AHEAD = true, .RELATIVE = true}, 100, 0, 0, 0, 0},
        {"fire held uses the item and leaves the press", {.DOWN = fire}, 0, 1, 0, 0, 0},
        {"reload and drop take their presses", {.DOWN = reload | drop}, 0, 0, 1, 1, reload | drop},
        {"a press taken already reads as up", {.DOWN = fire | reload, .TAKEN = reload}, 0, 1, 0, 0, reload},
        {"flying ahead while firing", {.AHEAD = true, .RELATIVE = true, .DOWN = fire}, 100, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls = HookCalls{};
        ship().SPEEDSET = 33;
        PLAY.COMMAND = c.command;
        CARRY_OUT_COMMAND();
        EXPECT_EQ(ship().SPEEDSET, c.speed);
        EXPECT_EQ(calls.use, c.use);
        EXPECT_EQ(calls.reload, c.reload);
        EXPECT_EQ(calls.drop, c.drop);
        EXPECT_EQ(PLAY.COMMAND.TAKEN, c.taken);
        EXPECT_TRUE(PLAY.COMMAND.HAND && PLAY.COMMAND.STEER) << "flown by hand in the action view";
    }
    EXPECT_TRUE(MISSION.RUN.SWITCHES[SWITCHMAXSPEED].SWITCHVAL) << "the script sees the thrust asked";
}

// A press the inventory uses up (an empty gun's click, a one-shot) marks the command; the
// controls then let its key go, so holding fire does not repeat it, and a held key it leaves
// acts again in the next frame.
TEST_F(Controls, AFirePressTheItemTakesIsLetGoAndOneItLeavesRepeats) {
    for (bool takes : {false, true}) {
        SCOPED_TRACE(takes ? "taken" : "left");
        calls = HookCalls{};
        CONTROLSHOOKS.USE_ITEM = takes ? [] {
            calls.use++;
            PLAY.COMMAND.TAKEN |= control_bit(GAMECTRL_FIRE);
        }
                                       : [] { calls.use++; };
        press_control(GAMECTRL_FIRE);
        for (int32_t i = 0; i < 3; i++) GAME_KEYS();
        EXPECT_EQ(calls.use, takes ? 1 : 3);
        EXPECT_EQ(KEYSTATE[key_of(GAMECTRL_FIRE)], !takes);
        release_control(GAMECTRL_FIRE);
    }
}

// Two controls bound to one key: the first in the controls' order that takes the press takes
// the key, for the other too; a control that only reads it held leaves it to the next.
TEST_F(Controls, AKeyBoundToTwoControlsActsOncePerPressForTheFirstThatTakesIt) {
    GAMECTRLKEY[0][GAMECTRL_DROP] = key_of(GAMECTRL_RELOAD);
    GAMECTRLKEY[0][GAMECTRL_FIRE] = key_of(GAMECTRL_RELOAD);
    press_control(GAMECTRL_RELOAD);
    for (int32_t i = 0; i < 2; i++) GAME_KEYS();
    EXPECT_EQ(calls.use, 1) << "fire, held, comes first and leaves the key";
    EXPECT_EQ(calls.reload, 1);
    EXPECT_EQ(calls.drop, 0) << "the reload took the press";
    EXPECT_FALSE(KEYSTATE[key_of(GAMECTRL_RELOAD)]);
}

TEST_F(Controls, CraftingModeTurnsTheKeysToTheRecipes) {
    RECIPEN = 4;
    RECIPES[2].CRAFTABLE = true;
    tap(GAMECTRL_CRAFTING);
    EXPECT_TRUE(INVENTORYRUN.CRAFTINGMODE);
    EXPECT_EQ(calls.update_crafting, 1);
    tap(GAMECTRL_ITEMDOWN);
    EXPECT_EQ(INVENTORYRUN.RECIPEFOCUS, 2);
    press_control(GAMECTRL_FIRE);
    GAME_KEYS();
    GAME_KEYS();
    EXPECT_EQ(calls.craft, 1) << "crafting takes the press";
    EXPECT_EQ(calls.use, 0);
    release_control(GAMECTRL_FIRE);
    tap(GAMECTRL_OVERVIEW);
    EXPECT_EQ(PLAY.FREECAMERAMODE, 0) << "no map view while crafting";
    tap(GAMECTRL_CRAFTING);
    EXPECT_FALSE(INVENTORYRUN.CRAFTINGMODE);
    EXPECT_EQ(calls.update_crafting, 1);
}

TEST_F(Controls, TheMenuKeyOpensTheMenuInTheActionViewOnly) {
    PLAY.FREECAMERAMODE = 1;
    tap(GAMECTRL_MENU);
    EXPECT_EQ(GAMEMODE, M_ACTION);
    EXPECT_EQ(DIALOGSTACKTOP, -1);
    PLAY.FREECAMERAMODE = 0;
    tap(GAMECTRL_MENU);
    EXPECT_EQ(GAMEMODE, M_DIALOG);
    EXPECT_NE(PLAY.GAMEPAUSED & BRIGD, 0);
    ASSERT_NE(DIALOGPROC, nullptr);
    // The loop runs the dialog procedure; the stand-in hands play back in the same frame.
    DIALOGPROC();
    EXPECT_EQ(GAMEMODE, M_ACTION);
    EXPECT_EQ(PLAY.GAMEPAUSED, 0);
    EXPECT_EQ(DIALOGSTACKTOP, -1);
    EXPECT_EQ(PLAY.INGAMESTATE, IGS_RUNNING);
}

// The mission script runs before the keys in a frame: a level it has just decided is ending, and
// a menu opened now would stay on the dialog stack under every screen after the level.
TEST_F(Controls, TheMenuKeyIsRefusedOnceTheLevelsOutcomeIsDecided) {
    CONTROLSHOOKS.INGAMEDIALOG = [] {};  // a menu that stays open
    for (int32_t outcome : {OUTCOME_WON, OUTCOME_LOST, OUTCOME_PLAYERGONE}) {
        MISSION.RUN.OUTCOME = outcome;
        tap(GAMECTRL_MENU);
        EXPECT_EQ(GAMEMODE, M_ACTION) << outcome;
        EXPECT_EQ(DIALOGSTACKTOP, -1) << outcome;
        EXPECT_EQ(PLAY.GAMEPAUSED, 0) << outcome;
    }
    MISSION.RUN.OUTCOME = OUTCOME_NONE;
    tap(GAMECTRL_MENU);
    EXPECT_EQ(GAMEMODE, M_DIALOG);
    EXPECT_EQ(DIALOGSTACKTOP, 0);
}

TEST_F(Controls, TheMapViewStopsTheGameClockZoomsAndGivesTheZoomBack) {
    SET_ZOOM(6, true);
    VIEW.ZOOMSETCAMERA = 2;
    tap(GAMECTRL_ZOOMIN);
    EXPECT_EQ(VIEW.ZOOMSET, 6) << "no zoom keys in the action view";
    WATCH[0].COUNT = 1000;
    tap(GAMECTRL_OVERVIEW);
    EXPECT_EQ(PLAY.FREECAMERAMODE, 1);
    EXPECT_EQ(VIEW.ZOOMSET, 2);
    EXPECT_EQ(PLAY.FREECAMERAZOOMBUFF, 6);
    EXPECT_EQ(PLAY.MAPTEXTFADECOUNTER, 1500);
    EXPECT_TRUE(WATCH[1].PAUSEREQUEST) << "the game clock stands";
    EXPECT_EQ(PLAY.GAMEPAUSED, 0) << "but no pause reason: the world steps on";
    tap(GAMECTRL_ZOOMIN);
    EXPECT_EQ(VIEW.ZOOMSET, 3);
    EXPECT_EQ(PLAY.MAPTEXTFADECOUNTER, 1250);
    for (int32_t i = 0; i < 5; i++) tap(GAMECTRL_ZOOMOUT);
    EXPECT_EQ(VIEW.ZOOMSET, 0) << "held at the closest";
    VIEW.ZOOMSET = 9;
    tap(GAMECTRL_ZOOMIN);
    EXPECT_EQ(VIEW.ZOOMSET, 9) << "held at the farthest";
    tap(GAMECTRL_OVERVIEW);
    EXPECT_EQ(PLAY.FREECAMERAMODE, 0);
    EXPECT_EQ(VIEW.ZOOMSET, 6);
    EXPECT_FALSE(WATCH[1].PAUSEREQUEST);
}

TEST_F(Controls, SlowMotionOnlyInDeveloperModeAndNeverWhileGuided) {
    TUNING.FTIMEMIN = 0.3;
    WATCH[1].COUNT = 500;
    tap(GAMECTRL_SLOWMOTION);
    EXPECT_EQ(PLAY.FTIMESET, 1) << "not a developer";
    DEVMODE = true;
    ship().GUIDINGOBJ = 8;
    tap(GAMECTRL_SLOWMOTION);
    EXPECT_EQ(PLAY.FTIMESET, 1) << "guided";
    ship().GUIDINGOBJ = NONE;
    tap(GAMECTRL_SLOWMOTION);
    EXPECT_EQ(PLAY.FTIMESET, 0.3);
    EXPECT_EQ(PLAY.SLOWMOTIONCOUNTER, 10500);
    tap(GAMECTRL_SLOWMOTION);
    EXPECT_EQ(PLAY.FTIMESET, 1);
    EXPECT_EQ(PLAY.SLOWMOTIONCOUNTER, 0);
}

TEST_F(Controls, TheCrosshairLeadIsSmallAtTheCentreAndWholeAtTheEdge) {
    const struct {
        int32_t q, px, py;
        double x, y;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {0, 10, 0, -30 * (1 - std::cos(M_PI / 2 * 10 / 300.0)), 0},  // about -0.04
        {0, 300, 400, -900, -1200},                                  // half the height, half the width
        {0, -300, 0, 900, 0},
        {1, 400, 300, -1200, -900},  // turned a quarter: the axes swap their halves
        {2, 0, 400, 0, -1200},
    };
    for (const auto& c : cases) {
        double x = 0, y = 0;
        crosshair_lead(c.q, c.px, c.py, x, y);
        EXPECT_NEAR(x, c.x, 1e-9) << c.q << " " << c.px << " " << c.py;
        EXPECT_NEAR(y, c.y, 1e-9) << c.q << " " << c.px << " " << c.py;
    }
}

TEST_F(Controls, RudderModeTurnsByTheCursorsSideOffset) {
    CURSORRUDDERMODE = true;
    MOUSEX = 128;
    GAME_KEYS();
    EXPECT_EQ(IOBJS[PLAYERSHIP].VANGLESET, -2);
    CURSORRUDDERMODE = false;
}
