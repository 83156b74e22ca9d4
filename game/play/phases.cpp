// The phase machine of a mission play and its fade machine.
#include "game/play/phases.h"

#include <algorithm>
#include <string>

#include "framework/kornum.h"
#include "framework/myinput.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/runrecord.h"
#include "game/play/pause.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/world.h"

bool TESTMODE = false;

namespace {

constexpr int32_t ONEOFFLEVEL = 99;
constexpr int32_t HEADLINE = 1, NORMALLINE = 0;

int32_t interface_total() { return WATCH[0].COUNT; }

// The pages the machine works on, kept inside the page table whatever a caller set.
int32_t page_count() { return std::clamp(PLAY.FADEPAGEN, 0, FADEPAGEMAX); }
bool with_pages() { return page_count() > 0; }

// A step is due once the interface clock has reached FADECOUNTER; taking it sets the next.
bool step_due() {
    if (interface_total() < PLAY.FADECOUNTER) return false;
    PLAY.FADECOUNTER = interface_total() + FADESTEPMS;
    return true;
}

// One step of V by RATE when due; true on the step that arrives (at or past the end it runs
// toward), which also leaves V on that end, so the drawing never sees more than full or less
// than none.
bool fade_step(double& V, double RATE) {
    if (!step_due()) return false;
    V += RATE;
    if (RATE > 0 && V >= 1) {
        V = 1;
        return true;
    }
    if (RATE <= 0 && V <= 0) {
        V = 0;
        return true;
    }
    return false;
}

bool wait_over() { return interface_total() >= PLAY.FADECOUNTER; }

void set_line(int32_t PAGE, int32_t LINE, const std::string& TEXT, int32_t CLASS) {
    PLAY.FADETEXT[PAGE][LINE] = TEXT;
    PLAY.FADETEXTCLASS[PAGE][LINE] = CLASS;
}

// The level's title page: its number and name, or the one-off level's single line.
void set_title_page() {
    PLAY.FADEPAGEN = 1;
    const int32_t level = AGAME.PLAYERLEVEL;
    if (level == ONEOFFLEVEL) {
        set_line(0, 0, LTR[IL_GAME + 3], HEADLINE);
        PLAY.FADETEXTN[0] = 1;
        return;
    }
    set_line(0, 0, std::to_string(level + 1), HEADLINE);
    // A level not reached in an earlier run keeps its name to itself.
    set_line(0, 1, level < MAXLEVEL ? LTR[IL_LEVELS + 3 + level] : LTR[IL_GAME + 2], NORMALLINE);
    PLAY.FADETEXTN[0] = 2;
}

// Only a live ship is touched: the ship may be gone by the time the outcome comes.
void protect_player_ship() {
    if (player_ship_live()) protect_ship(player_ship(), true);
}

// The run keeps the hull of a campaign level it plays; an editor test keeps nothing.  A ship that
// is gone (or has no mass to measure by) leaves the fraction the run had.
void keep_hull() {
    if (CMPHEAD.CMPCLASS != CCKR || GAMEMODE != M_ACTION || TESTMODE) return;
    if (!player_ship_live()) return;
    const IOBJTYP& ship = IOBJS[player_ship()];
    if (ship.OM > 0) AGAME.PLAYERSTRUCTURE = ship.OHP / ship.OM;
}

// A break-off asked for by the user: a self-running mission ends with outcome 2; in a level the
// request waits for the end sequence, where it cuts the wait short.
void take_break_request() {
    if (GAMEMODE != M_DEMO || !MISSION.RUN.BREAK) return;
    MISSION.RUN.OUTCOME = OUTCOME_BROKENOFF;
    MISSION.RUN.BREAK = false;
}

void start_phases() {
    switch (GAMEMODE) {
        case M_ACTION:
            READKEY_DISABLE();
            SET_ZOOM(VIEW.ZOOMMIN + TITLEZOOMABOVEMIN, false);
            SET_AUTOPILOT(0);
            INIT_GAMEMOUSE();
            START_BREAK(BRSCOPE);
            set_title_page();
            PLAY.FADESTATE = INITIAL_FADE_INIT;
            PLAY.INGAMESTATE = IGS_INITIAL;
            break;
        case M_DEMO:
            READKEY_DISABLE();
            protect_player_ship();
            SET_AUTOPILOT(APCINEMA);
            PLAY.FADEPAGEN = 0;
            PLAY.FADESTATE = INITIAL_FADE_INIT;
            PLAY.INGAMESTATE = IGS_INITIAL;
            break;
        default:  // a menu's background runs at once, without fades
            protect_player_ship();
            SET_AUTOPILOT(APCINEMA);
            PLAY.INGAMESTATE = IGS_RUNNING;
            break;
    }
}

void start_end_sequence() {
    FINISH_BREAK(BRALL);
    CHANGE_TIME(1.0, true);
    SET_AUTOPILOT(MISSION.RUN.OUTCOME == OUTCOME_PLAYERGONE ? 0 : PLAY.AUTOPILOT | APCINEMA);
    PLAY.FADEPAGEN = 0;
    PLAY.FADEPRECOVER = false;
    PLAY.FADESTATE = FINAL_FADE_INIT;
    // A level's end shows one empty page, so the level runs on for the wait before the cover.
    if (GAMEMODE == M_ACTION) {
        PLAY.FADEPRECOVER = true;
        PLAY.FADEPAGEN = 1;
        PLAY.FADETEXTN[0] = 0;
    }
    PLAY.INGAMESTATE = IGS_FINAL;
}

void end_phase() {
    // The game freezes as the cover comes.
    if (PLAY.FADESTATE == FINAL_FADEIN_COVER) START_BREAK(BRSCOPE);
    if (MISSION.RUN.BREAK) {
        if (PLAY.FADESTATE == FINAL_FADEWAIT_PRECOVER || PLAY.FADESTATE == FINAL_FADEWAIT_TEXT) PLAY.FADECOUNTER = 0;
        if (GAMEMODE == M_DEMO) MISSION.RUN.OUTCOME = OUTCOME_BROKENOFF;
        MISSION.RUN.BREAK = false;
    }
    if (PLAY.FADESTATE == FINAL_FADE_READY) PLAY.INGAMESTATE = IGS_STOP;
}

// ---- the fade states ----

void fade_opening() {
    switch (PLAY.FADESTATE) {
        case INITIAL_FADE_INIT:
            PLAY.FADINGCOVER = true;
            PLAY.FADEVAL_COVER = 1;
            PLAY.FADERATE_COVER = -FADERATE;
            PLAY.FADECOUNTER = 0;
            if (with_pages()) {
                PLAY.FADINGTEXT = true;
                PLAY.FADEVAL_TEXT = 0;
                PLAY.FADERATE_TEXT = FADERATE;
                PLAY.FADESTATE = INITIAL_FADEIN_TEXT;
            } else {
                PLAY.FADESTATE = INITIAL_FADEOUT_COVER;
            }
            break;
        case INITIAL_FADEIN_TEXT:
            if (fade_step(PLAY.FADEVAL_TEXT, PLAY.FADERATE_TEXT)) {
                PLAY.FADECOUNTER = interface_total() + TITLEWAITMS;
                PLAY.FADESTATE = INITIAL_FADEWAIT_TEXT;
            }
            break;
        case INITIAL_FADEWAIT_TEXT:
            if (wait_over()) PLAY.FADESTATE = INITIAL_FADEOUT_COVER;
            break;
        case INITIAL_FADEOUT_COVER:
            if (fade_step(PLAY.FADEVAL_COVER, PLAY.FADERATE_COVER)) {
                PLAY.FADINGCOVER = false;
                PLAY.FADECOUNTER = 0;
                if (with_pages()) {
                    PLAY.FADERATE_TEXT = -FADERATE;
                    PLAY.FADESTATE = INITIAL_FADEOUT_TEXT;
                } else {
                    PLAY.FADESTATE = INITIAL_FADE_READY;
                }
            }
            break;
        case INITIAL_FADEOUT_TEXT:
            if (fade_step(PLAY.FADEVAL_TEXT, PLAY.FADERATE_TEXT)) {
                PLAY.FADECOUNTER = 0;
                PLAY.FADINGTEXT = false;
                PLAY.FADESTATE = INITIAL_FADE_READY;
            }
            break;
        default: break;
    }
}

void fade_closing() {
    switch (PLAY.FADESTATE) {
        case FINAL_FADE_INIT:
            PLAY.FADINGCOVER = true;
            PLAY.FADEVAL_COVER = 0;
            PLAY.FADERATE_COVER = FADERATE;
            if (with_pages()) {
                PLAY.FADINGTEXT = true;
                PLAY.FADEVAL_TEXT = 0;
                PLAY.FADERATE_TEXT = FADERATE;
                PLAY.FADEPAGECUR = 0;
                PLAY.FADESTATE = FINAL_FADEIN_TEXT;
            } else {
                PLAY.FADESTATE = FINAL_FADEIN_COVER;
            }
            break;
        case FINAL_FADEIN_TEXT:
            if (fade_step(PLAY.FADEVAL_TEXT, PLAY.FADERATE_TEXT)) {
                if (PLAY.FADEPRECOVER) PLAY.FADECOUNTER = interface_total() + ENDWAITMS;
                PLAY.FADESTATE = FINAL_FADEWAIT_PRECOVER;
            }
            break;
        case FINAL_FADEWAIT_PRECOVER:
            if (wait_over()) PLAY.FADESTATE = FINAL_FADEIN_COVER;
            break;
        case FINAL_FADEIN_COVER:
            if (fade_step(PLAY.FADEVAL_COVER, PLAY.FADERATE_COVER)) {
                if (with_pages() && !PLAY.FADEPRECOVER) PLAY.FADECOUNTER = interface_total() + ENDWAITMS;
                PLAY.FADESTATE = with_pages() ? FINAL_FADEWAIT_TEXT : FINAL_FADE_READY;
            }
            break;
        case FINAL_FADEWAIT_TEXT:
            if (!wait_over()) break;
            if (PLAY.FADEPAGECUR + 1 >= page_count()) {
                PLAY.FADERATE_TEXT = -FADERATE;
                PLAY.FADESTATE = FINAL_FADEOUT_TEXT;
            } else {
                PLAY.FADEPAGECUR++;
                PLAY.FADESCROLL = 1;
                PLAY.FADESTATE = FINAL_SCROLLUP_TEXT;
            }
            break;
        case FINAL_SCROLLUP_TEXT:
            PLAY.FADESCROLL -= CLOCK_0_200;
            if (PLAY.FADESCROLL <= 0) {
                PLAY.FADESCROLL = 0;
                PLAY.FADECOUNTER = interface_total() + ENDWAITMS;
                PLAY.FADESTATE = FINAL_FADEWAIT_TEXT;
            }
            break;
        case FINAL_FADEOUT_TEXT:
            if (fade_step(PLAY.FADEVAL_TEXT, PLAY.FADERATE_TEXT)) {
                PLAY.FADINGTEXT = false;
                PLAY.FADESTATE = FINAL_FADE_READY;
            }
            break;
        default: break;
    }
}

}  // namespace

void INIT_MISSIONSCOPE() {
    PLAY.FADESTATE = FINAL_FADE_READY;
    PLAY.FADINGCOVER = PLAY.FADINGTEXT = false;
    PLAY.FADEPAGEN = PLAY.FADEPAGECUR = 0;
    PLAY.FADESCROLL = 0;
    PLAY.INGAMESTATE = IGS_INITIAL_INIT;
}

void CONTROL_MISSIONSCOPE() {
    switch (PLAY.INGAMESTATE) {
        case IGS_INITIAL_INIT: start_phases(); break;
        case IGS_INITIAL:
            // The game runs while the cover fades out; only the first call of that state counts.
            if (PLAY.FADESTATE == INITIAL_FADEOUT_COVER) FINISH_BREAK(BRSCOPE);
            take_break_request();
            if (PLAY.FADESTATE == INITIAL_FADE_READY) PLAY.INGAMESTATE = IGS_RUNNING_INIT;
            break;
        case IGS_RUNNING_INIT: PLAY.INGAMESTATE = IGS_RUNNING; break;
        case IGS_RUNNING:
            take_break_request();
            if (MISSION.RUN.OUTCOME != OUTCOME_NONE) {
                keep_hull();
                protect_player_ship();
                PLAY.INGAMESTATE = IGS_FINAL_INIT;
            }
            break;
        case IGS_FINAL_INIT: start_end_sequence(); break;
        case IGS_FINAL: end_phase(); break;
        default: break;
    }
    CONTROL_FADING();
}

void CONTROL_FADING() {
    if (PLAY.FADESTATE <= INITIAL_FADE_READY)
        fade_opening();
    else
        fade_closing();
}
