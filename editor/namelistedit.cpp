// The avatar name, counter, clock and switch lists and their editors.
#include "editor/namelistedit.h"

#include <algorithm>
#include <string>

#include "editor/editordialogs.h"
#include "editor/elementnames.h"
#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/myerror.h"
#include "model/kormain.h"
#include "model/kormission.h"

namespace {

// Edits the mission's avatar names, counters, clocks and switches through one shared dialog that
// is told which kind of list it works on. A row number counts from the first user entry; the
// helpers add the number of reserved entries before they touch a MISSION table. The dialog builds
// its rows from MISSION again after an event and passes changes to the namelist_ functions, which
// check them and alter the table. Appending, deleting and moving also return the row to select
// next. Nothing is buffered: a change is in MISSION as soon as it is made.
constexpr int32_t LISTROWS = 10, LISTW = 200;

// The first table entry of the user's part of a list.
int32_t first_user(int32_t KIND) {
    switch (KIND) {
        case ELEMENTCOUNTER: return COUNTERRESERVEDN;
        case ELEMENTCLOCK: return CLOCKRESERVEDN;
        case ELEMENTSWITCH: return SWITCHRESERVEDN;
        default: return 0;
    }
}

// Returns the stored count by reference so that appending and deleting can write it. For reading,
// namelist_count is the one to use, because it holds the value to the table's size.
int32_t& user_count(int32_t KIND) {
    switch (KIND) {
        case ELEMENTCOUNTER: return MISSION.COUNTERN;
        case ELEMENTCLOCK: return MISSION.CLOCKN;
        case ELEMENTSWITCH: return MISSION.SWITCHN;
        default: return MISSION.AVATARNAMEN;
    }
}

bool in_list(int32_t I, int32_t N) { return I >= 0 && I < N; }

// Moves whole table entries, values and locks with the names.
void swap_entries(int32_t KIND, int32_t A, int32_t B) {
    const int32_t a = first_user(KIND) + A, b = first_user(KIND) + B;
    switch (KIND) {
        case ELEMENTCOUNTER: std::swap(MISSION.COUNTERS[a], MISSION.COUNTERS[b]); break;
        case ELEMENTCLOCK: std::swap(MISSION.CLOCKS[a], MISSION.CLOCKS[b]); break;
        case ELEMENTSWITCH: std::swap(MISSION.SWITCHES[a], MISSION.SWITCHES[b]); break;
        default: std::swap(MISSION.AVATARNAMES[a], MISSION.AVATARNAMES[b]); break;
    }
}
// Puts a default entry in the slot, so that no name or value left there comes back when the slot
// is used again.
void clear_entry(int32_t KIND, int32_t I) {
    const int32_t i = first_user(KIND) + I;
    switch (KIND) {
        case ELEMENTCOUNTER: MISSION.COUNTERS[i] = COUNTERTYP{}; break;
        case ELEMENTCLOCK: MISSION.CLOCKS[i] = CLOCKTYP{}; break;
        case ELEMENTSWITCH: MISSION.SWITCHES[i] = SWITCHTYP{}; break;
        default: MISSION.AVATARNAMES[i].clear(); break;
    }
}

// Start of the kind's texts in LTR: the text one further on is the title of the list, the one two
// further on the title of the name entry.
int32_t section_of(int32_t KIND) {
    switch (KIND) {
        case ELEMENTCOUNTER: return IL_EDITCOUNTER;
        case ELEMENTCLOCK: return IL_EDITCLOCK;
        case ELEMENTSWITCH: return IL_EDITSWITCH;
        default: return IL_EDITAVATARNAME;
    }
}

// The entry dialog of a name: avatar names take any character, the others names only.
bool enter(int32_t KIND, std::string& NAME) {
    const std::string title = LTR[section_of(KIND) + 2];
    return KIND == ELEMENTAVATAR ? ENTER_AVATARNAME(title, LTR[IL_NAME], NAME) : ENTER_NAME(title, LTR[IL_NAME], NAME);
}

void line() { INSERT_CR(-1, -1, -1, -1, false); }

bool edit_namelist(int32_t KIND) {
    int32_t cur = 0;
    bool ok = false;
    // Declared outside the build function, which runs again at each rebuild, so the captions live
    // as long as the dialog does.
    const std::string buttons[4] = {LTR[IL_NEW], LTR[IL_DELETE], LTR[IL_NDME + 1], LTR[IL_NDME + 3]};
    RUN_EDITORDIALOG(
        [&]() {
            const int32_t n = namelist_count(KIND);
            // Keeps the selection on an existing row: with 3 rows a cur of 5 becomes 2. With no
            // rows the upper bound is held at 0, and the list is then built with NONE selected.
            cur = std::clamp(cur, 0, std::max(0, n - 1));
            TEXTBUFFN = 0;
            for (int32_t i = 0; i < n && TEXTBUFFN < TEXTBUFFSIZE; i++) {
                const std::string& name = namelist_name(KIND, i);
                const bool unused = KIND == ELEMENTAVATAR && !avatar_referenced(name);
                TEXTBUFF[TEXTBUFFN++] = unused ? name + UNUSEDAVATARMARK : name;
            }
            // Same order as the button ids NL_NEW to NL_RENAME, because build_listdialog pairs
            // them by position.
            const bool on[4] = {n<namelist_capacity(KIND), n> 0 && namelist_deletable(KIND, cur), cur > 0, n > 0};
            build_listdialog(LTR[section_of(KIND) + 1], TEXTBUFF, TEXTBUFFN, n > 0 ? cur : NONE, buttons, on);
        },
        [&](int32_t ID, EDITORLOOPTYP& L) {
            if (ID < 0) return;
            L.REBUILD = true;
            switch (ID) {
                case NL_LIST: cur = GET_DIALOG(NL_LIST); break;
                case NL_NEW: {
                    after_nested_dialog(L);
                    if (namelist_count(KIND) >= namelist_capacity(KIND)) break;
                    std::string name;
                    // Asks again until a name is accepted, the entry dialog returns false or an
                    // error is set. The name is checked before anything is appended, and a refused
                    // one is cleared so that the next round starts empty.
                    while (enter(KIND, name) && !ISERROR()) {
                        if (elementname_accepted(namelist_new_name(KIND, name), name)) {
                            cur = namelist_append(KIND, name);
                            break;
                        }
                        name.clear();
                    }
                    break;
                }
                case NL_DELETE: cur = namelist_delete(KIND, cur); break;
                case NL_MOVE: cur = namelist_move_up(KIND, cur); break;
                case NL_RENAME: {
                    if (!in_list(cur, namelist_count(KIND))) break;
                    after_nested_dialog(L);
                    std::string name = namelist_name(KIND, cur);
                    // A refused name gives way to the entry's present one, which a failed rename
                    // leaves in the table, so the next round starts from that.
                    while (enter(KIND, name) && !ISERROR()) {
                        if (elementname_accepted(namelist_rename(KIND, cur, name), name)) break;
                        name = namelist_name(KIND, cur);
                    }
                    break;
                }
                case NL_OK:
                case NL_CANCEL:
                    ok = ID == NL_OK;
                    L.FINISH = true;
                    break;
                default: break;
            }
        },
        true);
    return ok;
}

}  // namespace

int32_t namelist_capacity(int32_t KIND) {
    switch (KIND) {
        case ELEMENTCOUNTER: return COUNTERUSERMAXN;
        case ELEMENTCLOCK: return CLOCKUSERMAXN;
        case ELEMENTSWITCH: return SWITCHUSERMAXN;
        default: return AVATARNAMEMAXN;
    }
}

int32_t namelist_count(int32_t KIND) { return count_within(user_count(KIND), namelist_capacity(KIND)); }

std::string& namelist_name(int32_t KIND, int32_t I) {
    const int32_t i = first_user(KIND) + std::clamp(I, 0, namelist_capacity(KIND) - 1);
    switch (KIND) {
        case ELEMENTCOUNTER: return MISSION.COUNTERS[i].COUNTERNAME;
        case ELEMENTCLOCK: return MISSION.CLOCKS[i].CLOCKNAME;
        case ELEMENTSWITCH: return MISSION.SWITCHES[i].SWITCHNAME;
        default: return MISSION.AVATARNAMES[i];
    }
}

int32_t namelist_new_name(int32_t KIND, const std::string& NAME) {
    // The check takes an unchanged name at once: the empty one is refused here.
    if (NAME.empty()) return ELEMENTNAME_EMPTY;
    if (KIND != ELEMENTAVATAR) return CHECK_ELEMENTNAME(KIND, "", NAME, true);  // no old name: nothing renamed
    // A new avatar name may be one an object already carries: that object then speaks with it.
    const int32_t n = namelist_count(KIND);
    for (int32_t i = 0; i < n; i++)
        if (MISSION.AVATARNAMES[i] == NAME) return ELEMENTNAME_USED;
    return ELEMENTNAME_OK;
}

int32_t namelist_append(int32_t KIND, const std::string& NAME) {
    const int32_t n = namelist_count(KIND);
    if (n >= namelist_capacity(KIND)) return NONE;
    // The slot is reset first so that a new counter, clock or switch starts with default values,
    // then named, and counted last.
    clear_entry(KIND, n);
    namelist_name(KIND, n) = NAME;
    user_count(KIND) = n + 1;
    return n;
}

bool avatar_referenced(const std::string& NAME) {
    // Asks what replacing NAME by an empty name would give: the answer ELEMENTNAME_REFERENCED
    // means that something still uses it.
    return CHECK_ELEMENTNAME(ELEMENTAVATAR, NAME, "", false) == ELEMENTNAME_REFERENCED;
}

bool namelist_deletable(int32_t KIND, int32_t CUR) {
    if (!in_list(CUR, namelist_count(KIND))) return false;
    return KIND != ELEMENTAVATAR || !avatar_referenced(namelist_name(KIND, CUR));
}

int32_t namelist_delete(int32_t KIND, int32_t CUR) {
    if (!namelist_deletable(KIND, CUR)) return CUR;
    const int32_t n = namelist_count(KIND);
    // Swaps the entry down to the end, which keeps the order of the others. With 4 entries and CUR
    // = 1 the swaps are 1-2 and 2-3; slot 3 is then cleared and the count becomes 3.
    for (int32_t i = CUR; i + 1 < n; i++) swap_entries(KIND, i, i + 1);
    clear_entry(KIND, n - 1);
    user_count(KIND) = n - 1;
    // The row stays, now showing the entry that followed, unless the last one was deleted: row 3
    // of 4 gives 2. Deleting the sole entry gives 0.
    return CUR == n - 1 && CUR > 0 ? CUR - 1 : CUR;
}

int32_t namelist_move_up(int32_t KIND, int32_t CUR) {
    if (CUR < 1 || CUR >= namelist_count(KIND)) return CUR;
    swap_entries(KIND, CUR, CUR - 1);
    return CUR - 1;
}

int32_t namelist_rename(int32_t KIND, int32_t CUR, const std::string& NAME) {
    if (!in_list(CUR, namelist_count(KIND))) return ELEMENTNAME_OK;
    // The old name is read straight from the table, so the entry may take the new one only after
    // this call, and does so only on ELEMENTNAME_OK.
    const int32_t result = CHECK_ELEMENTNAME(KIND, namelist_name(KIND, CUR), NAME, true);
    if (result == ELEMENTNAME_OK) namelist_name(KIND, CUR) = NAME;
    return result;
}

void build_listdialog(const std::string& TITLE, std::string* ROWS, int32_t N, int32_t SELECTED,
                      const std::string (&BUTTONS)[4], const bool (&ON)[4]) {
    BEGIN_DIALOG(TITLE, nullptr, false, 0, 0);
    INSERT_LIST(NL_LIST, "", ROWS, N, SELECTED, LISTROWS, LISTW, nullptr);
    INSERT_SLIDEBAR(NL_SCROLL, false, 0);
    BEGIN_CLUSTER();
    int32_t w = 0;
    // The four buttons share the width of the longest caption plus FONTH; AUTO_BUTTONWIDTH further
    // down ends this before OK and Cancel are inserted.
    for (const std::string& t : BUTTONS) w = std::max(w, TEXT_LENGTH(t));
    ASSIGN_BUTTONWIDTH(w + FONTH);
    for (int32_t k = 0; k < 4; k++) {
        // Relies on the ids running on without a gap: k = 2 gives 5, which is NL_MOVE.
        INSERT_BUTTON(NL_NEW + k, BUTTONS[k], ON[k]);
        line();
    }
    END_FRAME();
    AUTO_BUTTONWIDTH();
    line();
    INSERT_BUTTON(NL_OK, LTR[IL_OK], true);
    INSERT_BUTTON(NL_CANCEL, LTR[IL_OK + 1], true);
    INSERT_CR(0, -1, -1, -1, false);
    END_DIALOG(0, 0);
    ASSIGN_RETESC(NL_OK, NL_CANCEL);
}

bool EDIT_AVATARNAMES() { return edit_namelist(ELEMENTAVATAR); }
bool EDIT_COUNTERS() { return edit_namelist(ELEMENTCOUNTER); }
bool EDIT_CLOCKS() { return edit_namelist(ELEMENTCLOCK); }
bool EDIT_SWITCHES() { return edit_namelist(ELEMENTSWITCH); }
