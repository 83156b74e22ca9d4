// The map editor screen: a modal loop over the map of MISSION with its panel in the top-left
// corner.  It turns mouse, wheel and keys into the operations of the map module and leaves with
// OK (true) or Cancel (false); the caller saves the mission or puts its copy back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/mapdraw.h"  // draw_map
#include "editor/mapedit.h"

// The panel's element ids.
enum TEDITMAP : int32_t {
    EM_OK = 0,
    EM_CANCEL = 1,
    EM_PLAYER = 2,
    EM_IMPORT = 3,
    EM_CLIPBOARD = 4,
    EM_DESCRIPTION = 5,
    EM_FILTER = 6,
    EM_MODE = 7,
    EM_SUBMODE = 8
};

// The property dialogs of the elements and of placed objects, written by later parts of the
// editor; until then they change nothing and return false.  EDIT_SHIPFEATURES edits
// OBJECTEDIT.GLOBTEMPOBJ and returns true for OK.  SHOW presents a frame: the screen cleared, the map,
// the panel, the pointer; tests show nothing.
namespace mapeditor_standins {
bool no_dialog(int32_t);
bool no_point_dialog(int32_t, int32_t);
bool no_object_dialog();
void show_map_frame(const MAPSTATE& S);
}  // namespace mapeditor_standins
struct MAPEDITOR_HOOKS {
    bool (*EDIT_SPAWNERFEATURES)(int32_t NR) = mapeditor_standins::no_dialog;
    bool (*EDIT_ASTEROIDFEATURES)(int32_t NR) = mapeditor_standins::no_dialog;
    bool (*EDIT_TRIGGERFEATURES)(int32_t NR) = mapeditor_standins::no_dialog;
    bool (*EDIT_COURSEFEATURES)(int32_t NR) = mapeditor_standins::no_dialog;
    bool (*EDIT_COURSEPTFEATURES)(int32_t COURSE, int32_t PT) = mapeditor_standins::no_point_dialog;
    bool (*EDIT_REGIONFEATURES)(int32_t NR) = mapeditor_standins::no_dialog;
    bool (*EDIT_SHIPFEATURES)() = mapeditor_standins::no_object_dialog;
    void (*SHOW)(const MAPSTATE& S) = mapeditor_standins::show_map_frame;
};
extern MAPEDITOR_HOOKS MAPEDITORHOOKS;
// The hooks back to their defaults, the text-change flags cleared.
void reset_mapeditor();

// The map editor.  True when left with OK.  MOUSEBUT is 0 afterwards; no file is written.
bool EDIT_MAP();

// The lines of the panel's description of the element under the pointer: strings ending in "^"
// end a display line, the last string is empty.
std::vector<std::string> map_description(const MAPSTATE& S);
// The text of the clipboard's value field for its kind.
std::string clipboard_text();
// The name of a new region, trigger or course asked for until it is given and free; false
// when the entry was cancelled.
bool enter_map_name(int32_t KIND, std::string& NAME);
// One frame's map work after the dialog step (zoom, scroll, pointer, pick, keys, mouse) on a
// view W x H with CLOCK game milliseconds; the pointer over the panel leaves the map alone.
void map_input(MAPSTATE& S, int32_t W, int32_t H, int32_t CLOCK);
