// The mission list of the selected campaign (new, copy, delete, open) and the mission
// properties hub it opens, from which every sub-editor of a mission starts and test play runs.
#pragma once
#include <cstdint>
#include <string>

#include "editor/editordialogs.h"  // EDIT_DESCRIPTION
#include "editor/episodeblocks.h"  // FOCUS, EPIMISSIONMAXN

// The list in the string table: TEXTBUFF[0 .. MISSIONN-1] the file names (upper case, ".MIS",
// in byte order), TEXTBUFF[MISSIONN .. 2 MISSIONN-1] their display texts with the marks,
// TEXTBUFFN = MISSIONN.  At most EPIMISSIONMAXN entries, so the texts never reach the entries
// kept above them; TEXTBUFF[MISSIONNEWBUFF] names the file made last.
extern int32_t MISSIONN;
constexpr int32_t MISSIONNEWBUFF = TEXTBUFFSIZE - 1;
// The texts of a course point or a trigger were changed in the map editor (its dialogs set them).
extern bool COURSETEXTCHANGES, TRIGGERTEXTCHANGES;

// The marks of a list text: a mission in no episode, a locked one ("[-] " before the name in a
// developer installation, the whole text elsewhere).
std::string episodeless_mark();  // "[" + the lettering + "] "
constexpr const char* LOCKMARK = "[-]";

// Fills the list from the mission folder: dummy.mis (the seed of new missions) is left out; a
// folder with more missions than the list holds lists the first ones in byte order and warns.
void LOAD_MISSIONS();
// Copies mission file FNAME to the first free name "MIS" + at least three digits + ".MIS": free
// in the list and on disk in any letter case.  The copy goes through tempmis.txt, which is
// renamed to the new name without ever replacing a file.  The new name lands in
// TEXTBUFF[MISSIONNEWBUFF].  False (nothing made) after a fatal error.
bool COPY_MISSION(const std::string& FNAME);
// FOCUS := the list entry named TEXTBUFF[MISSIONNEWBUFF] (unchanged when none is).
void SET_FOCUS();
// The list screen; FOCUS is as it was afterwards.
void DO_MISSIONEN();
// The properties hub of list entry FOCUS.
void EDIT_MISSION();

// The list screen's ids.
enum TEDITMISSIONS : int32_t {
    ML_LIST = 1,
    ML_SCROLL = 2,
    ML_NEW = 3,
    ML_DELETE = 4,
    ML_COPY = 5,
    ML_EDIT = 6,
    ML_LEAVE = 7
};
// The hub's ids.
enum TEDITMISSION : int32_t {
    MP_NAME = 1,
    MP_DEMO = 2,
    MP_AVATARS = 3,
    MP_PLAYERAVATAR = 4,  // shown, no action
    MP_DESCRIPTION = 5,
    MP_BRIEFING = 6,
    MP_MESSAGES = 7,
    MP_COUNTERS = 8,
    MP_CLOCKS = 9,
    MP_SWITCHES = 10,
    MP_CONTROLS = 11,
    MP_MAP = 12,
    MP_TESTPLAY = 13,
    MP_REREAD = 14,
    MP_LEAVE = 15,
    MP_UNUSED = 20,
    MP_NOBRIEFING = 40,
    MP_NORETURN = 41,
    MP_CAMERA = 42,
    MP_RADAR = 50,  // shown, no action
    MP_REPORT = 60,
    MP_REPORTSCROLL = 61,
    MP_DIFFICULTY = 70
};

// The sub-editors of the hub, each true when its changes are to be kept.  A button whose editor
// is not there (nullptr) is shown unselectable.  The briefing editor works on message series
// 0 without undo.
struct MISSIONEDITOR_HOOKS {
    bool (*EDIT_AVATARNAMES)() = nullptr;
    bool (*EDIT_DESCRIPTION)() = ::EDIT_DESCRIPTION;
    bool (*EDIT_TEXTSERIES)() = nullptr;
    bool (*EDIT_COUNTERS)() = nullptr;
    bool (*EDIT_CLOCKS)() = nullptr;
    bool (*EDIT_SWITCHES)() = nullptr;
    bool (*EDIT_CONTROLS)() = nullptr;
    bool (*EDIT_MAP)() = nullptr;
    void (*EDIT_TEXTSERIESFEATURES)(int32_t SERIES) = nullptr;
};
extern MISSIONEDITOR_HOOKS MISSIONEDITORHOOKS;
// The hooks at their defaults, no text change pending, the list empty.
void reset_missionlist();

// Test play of MISSION as the hub starts it: a self-running mission self-running, any other as
// a played level with line of sight and warp field, through MENUFRAMEHOOKS.GAME with TESTMODE
// on.  The design is played on a copy and put back afterwards, so what play moves (triggers the
// script shifts, regions placed at the warp field's edge) never reaches the next save.
void test_play_mission();
