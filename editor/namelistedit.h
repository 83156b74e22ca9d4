// The mission's four name lists (avatar names, counters, clocks, switches) and their editors:
// add, delete, move up and rename, the operations working without a window on MISSION.
#pragma once
#include <cstdint>
#include <string>

// A list is named by its element kind (editor/elementnames.h): ELEMENTAVATAR, ELEMENTCOUNTER,
// ELEMENTCLOCK or ELEMENTSWITCH.  Its entries are the user's only: the reserved counters, clocks
// and switches before them are neither listed nor moved.
int32_t namelist_count(int32_t KIND);     // the user entries, held to the capacity
int32_t namelist_capacity(int32_t KIND);  // user entries the table holds
std::string& namelist_name(int32_t KIND, int32_t I);

// The refusal of a new name (a CHECK_ELEMENTNAME result) or ELEMENTNAME_OK: empty, taken (an
// avatar name among the avatar names, the others among all entries, the reserved ones
// included), or a counter, clock or switch name a condition would read as another element's.
int32_t namelist_new_name(int32_t KIND, const std::string& NAME);
// Appends NAME after the last user entry; its index, or -1 when the list is full.
int32_t namelist_append(int32_t KIND, const std::string& NAME);
// Whether an avatar name is used by the player, an object, a message speaker or a block.
bool avatar_referenced(const std::string& NAME);
// Whether entry CUR may be deleted: an avatar name only while nothing refers to it.
bool namelist_deletable(int32_t KIND, int32_t CUR);
// Deletes entry CUR when it may be; the current entry afterwards.
int32_t namelist_delete(int32_t KIND, int32_t CUR);
// Entry CUR changes place with the one before it; the current entry afterwards.
int32_t namelist_move_up(int32_t KIND, int32_t CUR);
// Renames entry CUR through CHECK_ELEMENTNAME, every reference included; its result.
int32_t namelist_rename(int32_t KIND, int32_t CUR, const std::string& NAME);

// The four editors; true for OK.  MISSION is changed at once: the caller keeps a copy and puts
// it back on false.
bool EDIT_AVATARNAMES();
bool EDIT_COUNTERS();
bool EDIT_CLOCKS();
bool EDIT_SWITCHES();

// Their element ids.
enum TEDITNAMELIST : int32_t {
    NL_LIST = 1,
    NL_SCROLL = 2,
    NL_NEW = 3,
    NL_DELETE = 4,
    NL_MOVE = 5,
    NL_RENAME = 6,
    NL_OK = 7,
    NL_CANCEL = 8
};
// Appended to an avatar name that nothing uses.
constexpr const char* UNUSEDAVATARMARK = " [*]";

// The dialog both the name lists and the message series list show: TITLE, list NL_LIST of N
// ROWS with row SELECTED (-1: none) and scroll bar, the four buttons NL_NEW .. NL_RENAME beside
// it (BUTTONS, selectable as ON says), OK and Cancel under it, Return and Escape bound to them.
void build_listdialog(const std::string& TITLE, std::string* ROWS, int32_t N, int32_t SELECTED,
                      const std::string (&BUTTONS)[4], const bool (&ON)[4]);
