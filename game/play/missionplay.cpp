// Mission play: the world's set-up from the mission, the frame in its fixed order, and the end
// of a mission with the pools' high-water marks in the log.
#include "game/play/missionplay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "framework/dialogx.h"
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/myvideo.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/steam.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "game/campaign/runrecord.h"
#include "game/play/eventpump.h"
#include "game/play/inventory.h"
#include "game/play/missioninit.h"
#include "game/play/pause.h"
#include "game/play/regions.h"
#include "game/play/settings.h"
#include "game/play/triggers.h"
#include "game/play/window.h"
#include "model/korcommon.h"
#include "model/kormission.h"
#include "model/messages.h"
#include "model/play.h"
#include "render/debugoverlay.h"
#include "render/marks.h"
#include "render/scene.h"
#include "world/world.h"

// ---- the stand-ins ----

namespace missionplay_standins {

void no_step() {}
void no_object(int32_t) {}

// Headless runs (tests, the benchmark) have no GL context to draw into; the scene only draws,
// so leaving it out changes nothing of the game.
void draw_if_windowed() {
    if (WINDOW != nullptr) DRAW_SCENE();
}
void debug_if_windowed() {
    if (WINDOW != nullptr) DRAW_DEBUG();
}

}  // namespace missionplay_standins

MISSION_HOOKS MISSIONHOOKS;
bool WARPFIELDOFF = false;

void reset_mission_hooks() {
    MISSIONHOOKS = MISSION_HOOKS{};
    reset_control_actions();
    reset_controls_hooks();
}

namespace {

// Game time since the program started, the clock the mission's timers are set against.
int32_t game_total() { return WATCH[1].COUNT; }

bool make_player_ship() {
    const WOBJTYP& P = MISSION.PLAYER;
    if (!in_table(P.TYP, static_cast<int64_t>(SHIPARRAY.size()))) {
        DOERROR("mission " + MISSION.FILENAME + ": the player's ship has no ship model");
        return false;
    }
    const int32_t S = GET_SHIP({.SHIPTYP = P.TYP,
                                .X = P.X,
                                .Y = P.Y,
                                .ANG = P.ANG,
                                .SPEED = P.SPEED,
                                .PLAYERORIG = true,
                                .FOF = P.FOF,
                                .ATTDIST = P.ATTDIST,
                                .MIR = P.MIR,
                                .FLASH = P.FLASH,
                                .NEWGUNS = P.GUNS,
                                .NEWROCKETS = P.ROCKETS,
                                .PREDAMAGE = P.PREDAMAGE,
                                .SHIPSPACENR = P.SHIPSPACENR,
                                .SHIPNAME = P.SHIPNAME,
                                .COURSENAME = P.COURSENAME,
                                .COMMANDNAME = P.COMMANDNAME,
                                .ESCORTNAME = P.ESCORTNAME,
                                .ISCAMERA = MISSION.CAMERAMODE});
    if (S < 0) return false;
    VIEW.REFOBJ = S;
    as_ship(S).STARTNR = STARTNRPLAYER;
    MISSION.RUN.STARTNRLIST[STARTNRPLAYER] = S;
    for (int32_t i = 0; i < TARGTYPN; i++)
        if (P.TARGPRIOR[i] != PRIORNONE) IOBJS[S].TARGPRIOR[i] = P.TARGPRIOR[i];
    return true;
}

bool starts_with_r(const std::string& NAME) { return !NAME.empty() && NAME[0] == 'R'; }

void find_named_play_objects() {
    for (int32_t t = 0; t < count_within(MISSION.TRIGGERN, TRIGGERMAXN); t++) {
        const std::string& name = MISSION.TRIGGERS[t].TRIGGERNAME;
        for (int32_t k = 0; k < TNAVN; k++)
            if (name == "Nav" + std::to_string(k + 1)) PLAY.TNAV[k] = t;
    }
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        if (IOBJS[i].TYP != SHIP) continue;
        const std::string name = IOBJS[i].ship.SHIPNAME.str();
        if (name == CARRIERNAME) PLAY.CARRIEROBJ = i;
        if (name == DOORSTEP1NAME) PLAY.DOORSTEP1OBJ = i;
        if (name == DOORSTEP2NAME) PLAY.DOORSTEP2OBJ = i;
        if (name == DRIVENAME) PLAY.CARRIERDRIVEOBJ = i;
    }
    const int32_t doorsteps[2] = {PLAY.DOORSTEP1OBJ, PLAY.DOORSTEP2OBJ};
    for (int32_t k = 0; k < 2; k++) {
        if (doorsteps[k] == NONE) continue;
        PLAY.DOORSTEPMODEL[k] = as_ship(doorsteps[k]).SHIPTYPUS;
        PLAY.DOORSTEPSUBTYP = SUBTYPALLOUT;
        MISSIONHOOKS.PLOUGH_DOORSTEP(doorsteps[k]);
    }
}

int32_t weapon_model(const char* NAME) {
    const int32_t M = SEARCH_STRINGLIST(WEAPONNAMELIST, NAME);
    if (M < 0) DOWARNING(std::string("weapon ") + NAME + " not defined: the player's ship goes without it");
    return M;
}

void mount_player_guns() {
    const int32_t P = VIEW.REFOBJ;
    for (int32_t g = as_ship(P).HEADGUN; g != NOLINK && in_table(g, MAXIOBJS); g = as_gun(g).PREDGUN) {
        const int32_t slot = as_gun(g).GUNSLOT;
        for (int32_t k = 0; k < PLAYERWEAPONN; k++)
            if (slot == PLAYERWEAPONSLOTS[k]) PLAY.PLAYERWEAPONOBJS[k] = g;
        if (slot == 0) PLAY.PLAYERSPECIALOBJ = g;
        if (slot == PLAYERTURRETSLOT) PLAY.PLAYERTURRETOBJ = g;
    }
    PLAY.SPECIAL_WEAPONDEF = weapon_model(SPECIALWEAPONNAME);
    if (PLAY.PLAYERSPECIALOBJ != NONE) {
        KILL_WEAPON(PLAY.PLAYERSPECIALOBJ);
        PURGE_IOBJS();
        PLAY.PLAYERSPECIALOBJ = NONE;
    }
    const int32_t model = as_ship(P).SHIPTYPUS;
    if (PLAY.SPECIAL_WEAPONDEF != NONE && in_table(model, static_cast<int64_t>(SHIPARRAY.size()))) {
        const SHIPMODELTYP& M = SHIPARRAY[model];
        PLAY.PLAYERSPECIALOBJ = GET_WEAPON({.PARENTOBJ = P,
                                            .GUNTYP = PLAY.SPECIAL_WEAPONDEF,
                                            .GUNLEVEL = M.GUNLEVEL[0],
                                            .GUNX = M.GUNX[0],
                                            .GUNY = M.GUNY[0],
                                            .GUNANG = M.GUNANG[0]});
    }
    PLAY.TURRET_WEAPONDEF = weapon_model(TURRETWEAPONNAME);
    UPDATE_PLAYERWEAPONS();
    UPDATE_DEVICES();
}

// Without a window the view is sized as the window would be, from the window size the settings
// give (the game runs in a window) and at the zoom the window's view is set up with, so the
// world sees what a window would show: the decorations' reach and the view fields depend on it.
// The native choice ("?") has no display to ask without a window: it takes the view's own
// logical size.
void size_view_from_settings() {
    if (WINDOW != nullptr) return;
    int32_t w = 0, h = 0, hz = 0;
    if (!is_native_choice(SMODEWIN)) EVAL_RESOLUTION(SMODEWIN, w, h, hz);
    if (w <= 0 || h <= 0) {
        w = VIEWS.W;
        h = VIEWS.H;
    }
    size_view(w, h, WINDOWZOOM);
}

// The cursor as the menus leave it.  A level starts and ends with it, so no level's steering
// and camera lead depend on what the cursor did before (the program's first level included).
void reset_play_cursor() {
    if (GAMEMODE != M_DIALOG) CURSOR_RESET(CMDIALOG, VIEW.W, VIEW.H, 0, 0, VIEW.W - 1, VIEW.H - 1, -1, -1, -1);
}

bool set_up_world(int32_t MODE) {
    // A repeatable run's clocks and seeds are fixed before the set-up reads either.
    read_fixed_tick();
    size_view_from_settings();
    // Nothing of the mission before survives: not its phases, its carrier, its warp field, nor
    // indices naming objects of its world; the frame's perception starts with the trigger check.
    PLAY = PLAYTYP{};
    PLAY.SCREENSOVERPLAY = MODE == M_ACTION;
    PLAY.WARPFIELDBLOCKED = WARPFIELDOFF;
    // A built level names its course to the player in the mission itself; any other has NONE.
    PLAY.COURSETOPLAYER = MISSION.COURSETOPLAYER;
    // The world's frame calls the trigger check through its own procedure variable, and the
    // shake rumbles the steering device through another.
    WORLDHOOKS.TRIGGER_CHECK = MISSIONHOOKS.CHECK_TRIGGER;
    WORLDHOOKS.RUMBLE = rumble_steering_device;
    TIMER_UPDATE();
    // The world's rules read the game clock's total and draw from the pre-drawn numbers in turn:
    // both start over, so a mission played after another plays as in a freshly started program.
    restart_game_clock();
    RESTART_INVENTORY_CLOCKS();
    IRANDOM = 0;
    set_frame_clocks();
    GAMEMODE = MODE;
    reset_play_cursor();

    init_world_pools();
    MISSIONHOOKS.INIT_MISSION();
    make_placeholder_object();
    if (!make_player_ship()) return false;

    random_seed_clock();
    for (int32_t k = 0; k < count_within(MISSION.ASTN, MASTMAXN); k++) make_asteroid_field(MISSION.AST[k]);
    random_seed_clock();

    for (int32_t t = 0; t < count_within(MISSION.TRIGGERN, TRIGGERMAXN); t++)
        if (MISSION.TRIGGERS[t].COUNTN >= SHOWNTRIGGERCOUNTN) PLAY.SHOWTRIGGERS |= uint64_t{1} << t;
    for (int32_t k = 0; k < count_within(MISSION.SPAWNERN, MSPAWNERMAXN); k++) {
        const MSPAWNERTYP& S = MISSION.SPAWNER[k];
        GET_SOBJ(S.TYP, S.X, S.Y, S.SIZE);
    }
    // Regions whose name begins with "R" enter only at the edge, in the second pass.
    const int32_t waven = count_within(MISSION.WAVEN, WAVEMAXN);
    for (int32_t i = 0; i < waven; i++)
        if (MISSION.WAVES[i].ACTIVATEINIT && !starts_with_r(MISSION.WAVES[i].WAVENAME))
            MISSIONHOOKS.ACTIVATE_REGION(i, false);
    MISSIONHOOKS.INIT_PLAYERSHIP();

    MISSIONHOOKS.RESET_MARKERS();
    MISSION.RUN.SWITCHES[SWITCHSLOWMOTION].SWITCHVAL = false;
    MISSION.RUN.SWITCHES[SWITCHFLOTSAMPICKED].SWITCHVAL = false;

    // The camera record lives as long as the program (it holds the window's sizes); its glides
    // are per mission, and these immediate setters end every one the mission before left running.
    VIEW.ZOOMSETCAMERA = 2;
    SET_ZOOM(5, true);
    SET_XYOFS(0, 0, true);
    SET_ANGLEOBJ(0, true);
    SET_ANGLEVP(0, true);
    SET_CXY(VIEW.CXCLS, VIEW.CYCLS, true);

    MOUSEBUT = 0;
    CLEAR_KEY();

    MISSION.CLOCKS[CLOCKMISSION].CLOCKVAL = game_total();
    MISSION.RUN.CLOCKS[CLOCKMISSION].LOCK = false;
    for (int32_t c : {CLOCKGUN, CLOCKROCKET, CLOCKSPECIAL}) {
        MISSION.CLOCKS[c].CLOCKVAL = 0;
        MISSION.RUN.CLOCKS[c].LOCK = false;
    }
    MISSION.RUN.LANDINGCOUNTER = game_total() + 20;

    MISSIONHOOKS.INIT_MISSIONSCOPE();

    // The view shadow's and the warp field's tables start from the fresh play record.
    CALC_WARPFIELD();
    CALC_WARPFIELD();

    MISSIONHOOKS.EDGEWAVE_COVERPLAYER();
    for (int32_t i = 0; i < waven; i++)
        if (MISSION.WAVES[i].ACTIVATEINIT) MISSIONHOOKS.ACTIVATE_REGION(i, true);

    CALC_WARPFIELD();
    CALC_WARPFIELD();
    std::copy(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), std::begin(PLAY.WARPFIELDLASTDIST));
    PLAY.WARPFIELDINIT = true;
    PLAY.FIRSTSWALLOW = true;

    for (int32_t i = 0; i < waven; i++) MISSION.RUN.WAVES[i].VISITED = MISSION.RUN.WAVES[i].REVEALED = false;

    if (MODE == M_ACTION) {
        find_named_play_objects();
        mount_player_guns();
    }
    return true;
}

// ---- frame steps ----

void follow_store_overlay() {
    const bool paused = (PLAY.GAMEPAUSED & BRDLG) != 0;
    if (STEAM_OVERLAY && !paused) START_BREAK(BRDLG);
    if (!STEAM_OVERLAY && paused) FINISH_BREAK(BRDLG);
}

void set_listener() {
    LISTENERX = static_cast<float>(VIEW.X);
    LISTENERY = static_cast<float>(VIEW.Y);
    SOUNDPOS[0] = LISTENERX;
    SOUNDPOS[1] = LISTENERY;
    SOUNDPOS[2] = 0;
    const bool moving = PLAY.FREECAMERAMODE == 0 && player_ship_live();
    SOUNDVEL[0] = moving ? static_cast<float>(IOBJS[VIEW.REFOBJ].RX) : 0.0f;
    SOUNDVEL[1] = moving ? static_cast<float>(IOBJS[VIEW.REFOBJ].RY) : 0.0f;
    SOUNDVEL[2] = 0;
    const int32_t a = ROUND_INT(VIEW.ANGLE);
    const float front[6] = {static_cast<float>(-COSINUS[a]), static_cast<float>(SINUS[a]), 0, 0, 0, 1};
    std::copy(std::begin(front), std::end(front), std::begin(SOUNDORIENTATION));
    sound_apply_listener();
}

void report_bosses_killed() {
    SWITCHRUNTYP& S = MISSION.RUN.SWITCHES[SWITCHBOSSESKILLED];
    if (!S.SWITCHVAL) return;
    switch (AGAME.PLAYERLEVEL) {
        case 2: SETANDSTORE_ACHIEVEMENT(13); break;
        case 5: SETANDSTORE_ACHIEVEMENT(14); break;
        case 8: SETANDSTORE_ACHIEVEMENT(15); break;
        case 9: SETANDSTORE_ACHIEVEMENT(16); break;
        default: break;
    }
    S.SWITCHVAL = false;
}

void step_play_timers() {
    const int32_t total = game_total();
    // Only the timed protection runs out: the one a decided level gives its ship lasts to the end.
    if (player_ship_live() && as_ship(VIEW.REFOBJ).PROTECT && total > PLAY.PLAYERSAVECOUNTER &&
        MISSION.RUN.OUTCOME == OUTCOME_NONE)
        protect_ship(VIEW.REFOBJ, false);
    if (PLAY.FTIMESET != 1 && total > PLAY.SLOWMOTIONCOUNTER) PLAY.FTIMESET = 1;
    if (PLAY.FREECAMERAMODE == 1) {
        if (WATCH[0].COUNT < PLAY.MAPTEXTFADECOUNTER) {
            PLAY.MAPTEXTFADE = PLAY.MAPLINEFADE = 0;
        } else {
            PLAY.MAPTEXTFADE = std::min(1.0, PLAY.MAPTEXTFADE + 2 * CLOCK_0_200);
            PLAY.MAPLINEFADE = std::min(1.0, PLAY.MAPLINEFADE + 0.75 * CLOCK_0_200);
        }
    }
}

void run_frame() {
    UPDATE_EVENT();
    TIMER_UPDATE();
    set_frame_clocks();
    MISSION_FRAME();
    MISSIONHOOKS.DRAW_SCENE();
    if (GAMEMODE == M_DIALOG && DIALOGPROC != nullptr) DIALOGPROC();
    MISSIONHOOKS.DRAW_DEBUG();
    if (PLAY.INGAMESTATE != IGS_STOP) SUPDATE();
}

}  // namespace

// The fade-out's steps come with the pump's sound timer; a pump that brings none (no focus, no
// timers) must not hold the game, so the wait ends after this much real time.
constexpr uint32_t SOUNDFADEWAITMS = 1000;

void fade_sound_out() {
    SOUNDFADE(2);
    const uint32_t start = TIMERHOOKS.tick_source();
    while (GAINFADING && TIMERHOOKS.tick_source() - start < SOUNDFADEWAITMS) UPDATE_EVENT();
    if (sound_source_count() > 0) SOURCEFXRESET();
}

namespace {

void count_lost_ship() {
    if (MISSION.RUN.OUTCOME != OUTCOME_PLAYERGONE) return;
    INCANDSTORE_ISTAT(1);
    switch (GET_ISTAT(1)) {
        case 1: SETANDSTORE_ACHIEVEMENT(0); break;
        case 9: SETANDSTORE_ACHIEVEMENT(1); break;
        case 99: SETANDSTORE_ACHIEVEMENT(2); break;
        default: break;
    }
}

void log_high_water_marks() {
    LOGENTRY(MISSION.NAM[in_table(LANGUAGE, LANGUAGEN) ? LANGUAGE : 0] + " maxn ...");
    LOGENTRY("    objects: " + std::to_string(IOBJMAXN));
    LOGENTRY("  particles: " + std::to_string(POBJMAXN));
    LOGENTRY(" bg-objects: " + std::to_string(BGOBJMAXN));
    LOGENTRY("  quadrants: " + std::to_string(QOBJMAXN));
    for (size_t i = 0; i < PARTICLEARRAY.size(); i++) {
        const int32_t n = PARTICLEARRAY[i].STATMAXN;
        if (n <= 0) continue;
        const int32_t k = static_cast<int32_t>(i);
        const std::string name = k < PARTICLENAMELIST.N ? PARTICLENAMELIST.LIST[k] : std::string();
        LOGENTRY((n > 1000 ? "" : "  ") + std::to_string(n) + " " + name);
    }
}

// A repeatable run (the fixed tick) says how its world ended, for comparing runs.
void log_world_checksum(int32_t FRAMES) {
    if (fixed_tick_ms() == 0) return;
    LOGENTRY("world checksum " + world_checksum_text(world_checksum()) + " after " + std::to_string(FRAMES) +
             " frames");
}

void end_mission(int32_t FRAMES) {
    log_world_checksum(FRAMES);
    count_lost_ship();
    FINISH_BREAK(BRALL);
    CHANGE_TIME(1.0, true);
    fade_sound_out();
    reset_play_cursor();
    MOUSEBUT = 0;
    READKEY_ENABLE();
    GAMEMODE = M_INACTIVE;
    log_high_water_marks();
}

}  // namespace

// The marks' two rules: a flotsam's name is typed anew on each approach, and the note the map
// is centred on counts as read.  They run in the frames whose scene shows those marks.
void step_mark_rules() {
    const int32_t now = WATCH[1].COUNT;
    if (PLAY.SHOWN.FRONTMARKS) {
        for (int32_t i = IOBJHEAD; in_table(i, MAXIOBJS); i = IOBJS[i].PRED) {
            if (!shows_flotsam(i)) continue;
            int32_t& c = IOBJS[i].pas.ITEMSCANCOUNTER;
            if (!flotsam_near(i))
                c = 0;
            else if (c == 0)
                c = now + SCANDURATION;
        }
    }
    PLAY.NOTEFOCUS = NONE;
    if (!PLAY.SHOWN.MAPMARKS) return;
    PLAY.NOTEFOCUS = focused_note(VIEW.ZOOMDRAW);
    if (PLAY.NOTEFOCUS != NONE) MISSION.WAVES[trigger_mark(PLAY.NOTEFOCUS).REGION].READ = true;
}

namespace {
// The warning's line in the strings files: under the in-game menu's tag, after its four buttons.
constexpr int32_t EDGEWARNINGLINE = 5;
constexpr const char* EDGEWARNINGSOUND = "sn_msg_beep.wav";  // the beep the levels' messages have
}  // namespace

void step_edge_warning() {
    if (!PLAY.SHOWN.MESSAGES || GAMEMODE != M_ACTION || PLAY.WARPFIELDBLOCKED || !PLAY.WARPFIELDINIT ||
        !player_ship_live())
        return;
    const IOBJTYP& S = IOBJS[player_ship()];
    const double room = warpfield_boundary_at(S.X, S.Y) - std::hypot(S.X - PLAY.WARPFIELDX, S.Y - PLAY.WARPFIELDY);
    if (PLAY.EDGEWARNED) {
        if (room > EDGEWARNREARM) PLAY.EDGEWARNED = false;
    } else if (room < EDGEWARNMARGIN) {
        PLAY.EDGEWARNED = true;
        // Shown at once: behind a long message it would come when the field has the ship.
        POST_MESSAGE_NOW(LTR[IL_INGAME + EDGEWARNINGLINE], EDGEWARNSEC, 1, false,
                         SEARCH_STRINGLIST(SAMPLEFILES, EDGEWARNINGSOUND));
    }
}

// ---- frame steps, public ----

namespace {

// One step of a running glide of V toward S, LEFT still to go.
void glide_step(double& V, double S, double& D, double LEFT) {
    const double step = CLOCK_0_200 * D;
    if (std::fabs(step) > std::fabs(LEFT)) {
        V = S;
        D = 0;
    } else {
        V += step;
    }
}

}  // namespace

void glide_value(double& V, double S, double& D) {
    if (D != 0) glide_step(V, S, D, S - V);
}

void step_camera_glides() {
    glide_value(VIEW.ZOOMCUR, VIEW.ZOOMSTEP[std::clamp(VIEW.ZOOMSET, 0, ZOOMSTEPN - 1)], VIEW.ZOOMDELTA);
    glide_value(VIEW.XOFS, VIEW.XOFSSET, VIEW.XOFSDELTA);
    glide_value(VIEW.YOFS, VIEW.YOFSSET, VIEW.YOFSDELTA);
    // Angles glide the short way: the distance left is measured round the circle.
    for (auto [V, S, D] : {std::tuple<double*, double, double*>{&VIEW.ANGLEOBJ, VIEW.ANGLEOBJSET, &VIEW.ANGLEOBJDELTA},
                           {&VIEW.ANGLEVP, VIEW.ANGLEVPSET, &VIEW.ANGLEVPDELTA}}) {
        if (*D == 0) continue;
        glide_step(*V, S, *D, DIFFANGLE(S, *V));
        *V = angle_norm(*V);
    }
    glide_value(VIEW.CXWORK, VIEW.CXSET, VIEW.CXDELTA);
    glide_value(VIEW.CYWORK, VIEW.CYSET, VIEW.CYDELTA);
}

void step_death_turn() {
    if (MISSION.RUN.OUTCOME != OUTCOME_PLAYERGONE) return;
    const int32_t total = game_total();
    if (PLAY.DEATHTURNCOUNTER == 0) {
        PLAY.DEATHTURNCOUNTER = total + DEATHTURNMS;
        return;
    }
    const int32_t r = std::max(0, PLAY.DEATHTURNCOUNTER - total) / 100;
    double set = VIEW.ANGLEVP + r;
    while (set >= 360) set -= 360;
    VIEW.ANGLEVPSET = set;
    VIEW.ANGLEVPDELTA = r;
}

void step_damage_indicator() {
    if (PLAY.PLAYERDMGACCU <= 0 && PLAY.PLAYERDMGORBIT == 0) return;
    const int32_t total = game_total();
    if (total <= PLAY.PLAYERDMGCOUNTER) return;
    PLAY.PLAYERDMGCOUNTER = total + DAMAGEORBITMS;
    PLAY.PLAYERDMGORBIT = (PLAY.PLAYERDMGORBIT << 1) & 31;
    if (PLAY.PLAYERDMGACCU > 0) {
        PLAY.PLAYERDMGORBIT |= 1;
        PLAY.PLAYERDMGACCU--;
    }
}

void step_screen_shake() {
    const int32_t total = game_total();
    if (SCREENSHAKE > 0) {
        if (total > PLAY.SHAKECOUNTER) {
            PLAY.SHAKE_X *= -SHAKEDOWN;
            PLAY.SHAKE_Y *= -SHAKEDOWN;
            PLAY.SHAKEZOOM *= -SHAKEDOWN;
            PLAY.SHAKEANGLE *= -SHAKEDOWN;
            PLAY.SHAKECOUNTER = total + SHAKESTEPMS;
        }
    } else {
        PLAY.SHAKE_X = PLAY.SHAKE_Y = PLAY.SHAKEZOOM = PLAY.SHAKEANGLE = 0;
    }
    VIEW.CX = ROUND_INT(VIEW.CXWORK + SCREENSHAKEF * PLAY.SHAKE_X);
    VIEW.CY = ROUND_INT(VIEW.CYWORK + SCREENSHAKEF * PLAY.SHAKE_Y);
    VIEW.ZOOMDRAW = VIEW.ZOOMCUR * (1 + SCREENSHAKEF * PLAY.SHAKEZOOM);
}

void step_reserved_entries() {
    MISSION.RUN.SWITCHES[SWITCHAUTOPILOT].SWITCHVAL = PLAY.AUTOPILOT != 0;
    int32_t target = NONE, speed = 0;
    if (player_ship_live()) {
        const SHIPPARTTYP& S = as_ship(VIEW.REFOBJ);
        target = S.TARGETOBJ;
        if (S.MAXSPEED != 0) speed = ROUND_INT(100.0 * S.SPEEDSET / S.MAXSPEED);
    }
    MISSION.RUN.SWITCHES[SWITCHTARGETSET].SWITCHVAL = target != NONE;
    MISSION.RUN.SWITCHES[SWITCHCOMMANDTARGET].SWITCHVAL = PLAY.TARGETRECOM != NONE && PLAY.TARGETRECOM == target;
    MISSION.RUN.COUNTERS[COUNTERSPEEDSET].COUNTERVAL = speed;
    MISSION.RUN.COUNTERS[COUNTERSPECIAL].COUNTERVAL = 0;
    MISSION.RUN.COUNTERS[COUNTERZOOMSET].COUNTERVAL = VIEW.ZOOMSET - VIEW.ZOOMMIN + 1;
    INVENTORYSIZE = occupied_slots();
    MISSION.RUN.COUNTERS[COUNTERINVENTORY].COUNTERVAL = INVENTORYSIZE;
}

// ---- the mission frame ----

void MISSION_FRAME() {
    follow_store_overlay();
    MISSIONHOOKS.CONTROL_MISSIONSCOPE();
    if (PLAY.GAMEPAUSED == 0) {
        PLAY.CLOCKLIST[PLAY.CLOCKLISTNR] = CLOCK;
        PLAY.CLOCKLISTNR = (PLAY.CLOCKLISTNR + 1) % CLOCKLISTN;
        set_listener();
        if (MISSION.RUN.OUTCOME != OUTCOME_PLAYERGONE) {
            MISSIONHOOKS.CONTROL_MISSION();
            report_bosses_killed();
        }
    }
    MISSIONHOOKS.GAME_KEYS();
    if (PLAY.GAMEPAUSED == 0) {
        step_reserved_entries();
        step_death_turn();
        step_camera_glides();
        if (GAMEMODE == M_ACTION) {
            step_damage_indicator();
            step_play_timers();
            step_screen_shake();
            if (PLAY.CARRIEROBJ != NONE) MISSIONHOOKS.CARRIER_LANDING();
        } else {
            VIEW.CX = VIEW.CXCLS;
            VIEW.CY = VIEW.CYCLS;
            VIEW.ZOOMDRAW = VIEW.ZOOMCUR;
        }
    }
    // The world's frame: its simulation unless paused, then the camera transform, the warp
    // beat and the sighting bookkeeping in every frame, window or not.
    world_frame();
    // What the scene will show, decided here for the rules below and for the drawing.
    DECIDE_SHOWN();
    step_mark_rules();
    step_edge_warning();
    // The message ring steps where the scene shows it, paused frames too, window or not.
    if (PLAY.SHOWN.MESSAGES) STEP_MESSAGES();
}

// ---- the loop ----

void GAME(int32_t MODE) {
    if (!set_up_world(MODE)) {
        GAMEMODE = M_INACTIVE;
        return;
    }
    int32_t frames = 0;
    do {
        run_frame();
        frames++;
    } while (PLAY.INGAMESTATE != IGS_STOP && !ISERROR());
    end_mission(frames);
}

void RESET_SHIP_EXITUS() {
    for (SHIPMODELTYP& M : SHIPARRAY)
        for (int32_t& e : M.EXITUS) e = 0;
}
