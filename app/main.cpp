// Korvath's entry routine.
#include <malloc.h>

#include "editor/campaignorganiser.h"
#include "editor/clipboards.h"
#include "editor/controleditor.h"
#include "editor/definitionreports.h"
#include "editor/elementdialogs.h"
#include "editor/explosiontool.h"
#include "editor/linkcheck.h"
#include "editor/mapeditor.h"
#include "editor/messageedit.h"
#include "editor/missionlist.h"
#include "editor/namelistedit.h"
#include "editor/passivetool.h"
#include "editor/shipfeatures.h"
#include "editor/soundtool.h"
#include "framework/exitchain.h"
#include "game/frontend/campaignrun.h"
#include "game/frontend/debriefing.h"
#include "game/frontend/ingame.h"
#include "game/frontend/mainloop.h"
#include "game/frontend/startup.h"
#include "game/play/controls.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Blocks of 128 kB and more get pages of their own, given back when freed.  Left to itself
    // the allocator raises that bound as the GL driver frees its large blocks at start-up, and
    // the later ones stay in the heap for good (about 35 MB at the main menu).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // The start-up runs the editor's text exchange in a developer installation.
    CAMPAIGNRUNHOOKS.INITLOADSCREEN = INITLOADSCREEN;
    CAMPAIGNRUNHOOKS.DOLOADSCREEN = DOLOADSCREEN;
    CAMPAIGNRUNHOOKS.EXITLOADSCREEN = EXITLOADSCREEN;
    CAMPAIGNRUNHOOKS.DEBRIEFING = DEBRIEFING;
    STARTUPHOOKS.import_clipboards_proc = IMPORT_CLIPBOARDS;
    STARTUPHOOKS.export_clipboards_proc = EXPORT_CLIPBOARDS;
    // The main menu's editor entry opens the editor's start screen.
    MAINLOOPHOOKS.DO_EDITOR = DO_EDITOR;
    // The developer main menu's mission check, reports and re-read of the definitions.
    MAINLOOPHOOKS.CHECK_LINKS = CHECK_LINKS;
    MAINLOOPHOOKS.WRITE_ANALYSIS = WRITE_ANALYSIS;
    MAINLOOPHOOKS.REREAD_DEFS = REREAD_DEFS;
    // The mission properties hub's map editor.
    MISSIONEDITORHOOKS.EDIT_MAP = EDIT_MAP;
    // The hub's control-block editor.
    MISSIONEDITORHOOKS.EDIT_CONTROLS = EDIT_CONTROLS;
    // The hub's message, briefing and name-list editors.
    MISSIONEDITORHOOKS.EDIT_TEXTSERIES = EDIT_TEXTSERIES;
    MISSIONEDITORHOOKS.EDIT_TEXTSERIESFEATURES = EDIT_TEXTSERIESFEATURES;
    MISSIONEDITORHOOKS.EDIT_AVATARNAMES = EDIT_AVATARNAMES;
    MISSIONEDITORHOOKS.EDIT_COUNTERS = EDIT_COUNTERS;
    MISSIONEDITORHOOKS.EDIT_CLOCKS = EDIT_CLOCKS;
    MISSIONEDITORHOOKS.EDIT_SWITCHES = EDIT_SWITCHES;
    // The map editor's property dialogs of its elements.
    MAPEDITORHOOKS.EDIT_SPAWNERFEATURES = EDIT_SPAWNERFEATURES;
    MAPEDITORHOOKS.EDIT_ASTEROIDFEATURES = EDIT_ASTEROIDFEATURES;
    MAPEDITORHOOKS.EDIT_TRIGGERFEATURES = EDIT_TRIGGERFEATURES;
    MAPEDITORHOOKS.EDIT_COURSEFEATURES = EDIT_COURSEFEATURES;
    MAPEDITORHOOKS.EDIT_COURSEPTFEATURES = EDIT_COURSEPTFEATURES;
    MAPEDITORHOOKS.EDIT_REGIONFEATURES = EDIT_REGIONFEATURES;
    // The map's properties of a placed object and of the player start.
    MAPEDITORHOOKS.EDIT_SHIPFEATURES = EDIT_SHIPFEATURES;
    // The developer main menu's three tools.
    MAINLOOPHOOKS.DO_PASSIVETOOL = DO_PASSIVETOOL;
    MAINLOOPHOOKS.DO_EXPLOSIONTOOL = DO_EXPLOSIONTOOL;
    MAINLOOPHOOKS.DO_SOUNDTOOL = DO_SOUNDTOOL;
    // The menu key of a played level opens the front end's in-game menu.
    CONTROLSHOOKS.INGAMEDIALOG = INGAMEDIALOG;
    int status = KORVATH_MAIN(argc, argv);
    halt_program(status);
}
