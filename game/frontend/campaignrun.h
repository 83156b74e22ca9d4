// The campaign run: each level assembled on the builder thread behind the load screen, played,
// its lore recorded; a win advances and stores the run, shows the debriefing and records the
// discoveries and the highest level reached.  A loss, the one-off level, the return to the menu
// or the last level (after the outro) ends the run.
#pragma once
#include <cstdint>

#include "framework/dialogx.h"  // DIALOGPROCTYP
#include "framework/sdlinit.h"  // THREADPROC

// What the run calls besides the screen frame's GAME and LOAD_MISSIONCEM: the builder, the
// debriefing, the load screen and the store, so tests can fake them.  The program's main, above
// this module, fills in the load screen and the debriefing; without them the run shows none.
struct CAMPAIGNRUN_HOOKS {
    THREADPROC BUILD_LEVEL;
    DIALOGPROCTYP DEBRIEFING;
    void (*INITLOADSCREEN)();
    void (*DOLOADSCREEN)();
    void (*EXITLOADSCREEN)();
    void (*SETANDSTORE_ACHIEVEMENT)(int32_t ACHNR);
    CAMPAIGNRUN_HOOKS();
};
extern CAMPAIGNRUN_HOOKS CAMPAIGNRUNHOOKS;

// Plays the run in AGAME until it ends; called with the campaign "main" selected.
void GAMELOOP();
// One level of the run; false when the run ends with it.
bool play_campaign_level();
// The builder thread behind the load screen; a flagged error ends the program with status 1.
void build_level_behind_loadscreen();
// The statistics keys of the lore read in the level just played (levels 0 .. 9 only).
void record_lore();
// The statistics keys of what was found and not yet recorded: ships of the enemy catalogue,
// then passives of it, then items.
void record_discoveries();
// A self-running mission (intro, outro): the warp field unblocked for it when NOBRIEFING is set.
void play_self_running();

void reset_campaignrun();
