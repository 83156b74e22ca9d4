/*
 * Runs levels in a loop until one of them ends the run. A level is built, played and its read lore
 * stored; a win then moves AGAME on, copies it through PUT_KRGAME into the stored run and writes
 * that before outro and debriefing. Lore, discoveries and the highest level go to the statistics
 * file key by key. ISERROR is checked between the steps, so a flagged error ends the run before
 * later steps build on it.
 */
#include "game/frontend/campaignrun.h"

#include <algorithm>
#include <string>

#include "framework/exitchain.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/steam.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/gamefiles.h"
#include "game/campaign/levelbuild.h"
#include "game/campaign/runrecord.h"
#include "game/frontend/menuframe.h"
#include "game/play/missionplay.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/kortypes.h"
#include "world/warpfield.h"

// The :: picks the global functions, since the members bear the same names. The null load screen
// entries are skipped by call(), and a null DEBRIEFING is replaced by debriefing_standin.
CAMPAIGNRUN_HOOKS::CAMPAIGNRUN_HOOKS()
    : BUILD_LEVEL(::BUILD_LEVEL),
      DEBRIEFING(nullptr),
      INITLOADSCREEN(nullptr),
      DOLOADSCREEN(nullptr),
      EXITLOADSCREEN(nullptr),
      SETANDSTORE_ACHIEVEMENT(::SETANDSTORE_ACHIEVEMENT) {}
CAMPAIGNRUN_HOOKS CAMPAIGNRUNHOOKS;

namespace {
constexpr int32_t ONEOFFLEVEL = 99;
constexpr int32_t FINALLEVEL = 10;

// Until the start-up fills in the debriefing, the run goes on at once.
void debriefing_standin() { close_screen(1); }

void call(void (*P)()) {
    if (P != nullptr) P();
}

// Guards the first index of LOREDISCOVERSTATE: level 9 passes, while 10 and the one-off level 99
// would lie outside the table.
bool counted_level(int32_t LEVEL) { return LEVEL >= 0 && LEVEL < LORELEVELN; }
// Holds the count to the table's second index: a WAVEN of 60 gives 50, a negative one 0.
int32_t region_count() { return std::min<int32_t>(std::max(MISSION.WAVEN, 0), LOREREGIONN); }
}  // namespace

void play_self_running() {
    // Kept in a local so that the flag is put back by the same decision, whatever MISSION holds
    // after the game.
    const bool unblock = MISSION.NOBRIEFING;
    if (unblock) WARPFIELDOFF = false;
    MENUFRAMEHOOKS.GAME(M_DEMO);
    if (unblock) WARPFIELDOFF = true;
}

void build_level_behind_loadscreen() {
    call(CAMPAIGNRUNHOOKS.INITLOADSCREEN);
    // A negative t skips the wait loop.
    const int32_t t = START_THREAD(CAMPAIGNRUNHOOKS.BUILD_LEVEL);
    while (t >= 0 && !QUITTED(t)) call(CAMPAIGNRUNHOOKS.DOLOADSCREEN);
    STOP_THREAD(t);
    call(CAMPAIGNRUNHOOKS.EXITLOADSCREEN);
    // The saved run and the statistics are still those from before the level.
    if (ISERROR()) halt_program(1);
    LOGENTRY("level built");
}

void record_lore() {
    const int32_t level = AGAME.PLAYERLEVEL;
    if (!counted_level(level)) return;
    for (int32_t i = 0; i < region_count(); i++) {
        if (!MISSION.WAVES[i].READ || LOREDISCOVERSTATE[level][i] != 0) continue;
        WRITE_INI(FID_STS, lore_key(level, i), "1");
        if (ISERROR()) return;
        // Set only after the write raised no error, so a key that failed still counts as
        // unrecorded.
        LOREDISCOVERSTATE[level][i] = 2;
    }
}

void record_discoveries() {
    const int32_t ships = std::min(static_cast<int32_t>(SHIPARRAY.size()), SHIPNAMELIST.N);
    for (int32_t i = 0; i < ships; i++) {
        // State 1 is found but not stored, 2 is stored. A ship outside the enemy catalogue stays
        // at 1 and gets no key.
        if (SHIPARRAY[i].DISCOVERSTATE != 1 || ENEMY_SHIPINDEX(i) == -1) continue;
        WRITE_INI(FID_STS, SHIPNAMELIST.LIST[i], "1");
        if (ISERROR()) return;
        SHIPARRAY[i].DISCOVERSTATE = 2;
    }
    const int32_t passives = std::min(static_cast<int32_t>(PASSIVEARRAY.size()), PASSIVENAMELIST.N);
    for (int32_t i = 0; i < passives; i++) {
        if (PASSIVEARRAY[i].DISCOVERSTATE != 1 || ENEMY_PASSIVEINDEX(i) == -1) continue;
        WRITE_INI(FID_STS, PASSIVENAMELIST.LIST[i], "1");
        if (ISERROR()) return;
        PASSIVEARRAY[i].DISCOVERSTATE = 2;
    }
    for (int32_t i = 0; i < ITEMN; i++) {
        if (ITEMS[i].DISCOVERSTATE != 1) continue;
        WRITE_INI(FID_STS, ITEMS[i].DEFNAME, "1");
        if (ISERROR()) return;
        ITEMS[i].DISCOVERSTATE = 2;
    }
}

bool play_campaign_level() {
    RESET_SHIP_EXITUS();
    build_level_behind_loadscreen();
    const int32_t level = AGAME.PLAYERLEVEL;
    // Lore stored earlier starts out as read. On level 99 counted_level fails first, so the table
    // is not indexed.
    for (int32_t i = 0; i < region_count(); i++)
        MISSION.WAVES[i].READ = counted_level(level) && LOREDISCOVERSTATE[level][i] != 0;

    VIEWSHADOWBLOCKED = false;
    WARPFIELDOFF = false;
    MENUFRAMEHOOKS.GAME(M_ACTION);
    VIEWSHADOWBLOCKED = true;
    WARPFIELDOFF = true;
    if (ISERROR()) return false;
    // Comes before the outcome test, so a lost level keeps its lore, and before the level is
    // raised, which would change the keys.
    record_lore();
    if (ISERROR()) return false;

    if (MISSION.RUN.OUTCOME != OUTCOME_WON || level == ONEOFFLEVEL) {
        RESET_KRGAME();
        WRITE_KRGAME();
        return false;
    }

    // Raised before PUT_KRGAME copies it: a win on level 3 stores 4 and sets achievement 6.
    AGAME.PLAYERLEVEL++;
    PUT_KRGAME();
    // On disk at once: a program killed later keeps this win.
    WRITE_KRGAME();
    CAMPAIGNRUNHOOKS.SETANDSTORE_ACHIEVEMENT(AGAME.PLAYERLEVEL + 2);

    if (AGAME.PLAYERLEVEL == FINALLEVEL) {
        MENUFRAMEHOOKS.LOAD_MISSIONCEM(SYSCAMPAIGN, SCREENBG[BG_OUTRO].EPI, SCREENBG[BG_OUTRO].MIS);
        if (ISERROR()) return false;
        play_self_running();
        if (ISERROR()) return false;
    }

    // Put back after the debriefing, so changes made to MISSION meanwhile are dropped.
    BUFFMISSION = MISSION;
    // A scripted run waits for this line before it answers the debriefing.
    LOGENTRY("debriefing at level " + std::to_string(AGAME.PLAYERLEVEL));
    run_screen(CAMPAIGNRUNHOOKS.DEBRIEFING != nullptr ? CAMPAIGNRUNHOOKS.DEBRIEFING : debriefing_standin, BG_SCREEN);
    MISSION = BUFFMISSION;
    if (ISERROR()) return false;

    if (AGAME.PLAYERLEVEL > MAXLEVEL) {
        MAXLEVEL = AGAME.PLAYERLEVEL;
        WRITE_INI(FID_STS, "maxlevel", std::to_string(MAXLEVEL));
        if (ISERROR()) return false;
    }
    record_discoveries();
    if (ISERROR()) return false;
    // Leaving here loses nothing: the win, the highest level and the discoveries are already
    // written.
    if (DIALOGINOUT == 0) return false;
    return AGAME.PLAYERLEVEL != FINALLEVEL;
}

void GAMELOOP() {
    while (play_campaign_level()) {
    }
    LOGENTRY("run ended at level " + std::to_string(AGAME.PLAYERLEVEL));
}

void reset_campaignrun() { CAMPAIGNRUNHOOKS = CAMPAIGNRUN_HOOKS{}; }
