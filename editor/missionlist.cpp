// The mission list of the selected campaign and the mission properties hub.
#include "editor/missionlist.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/clipboards.h"  // mark_text_change
#include "editor/editordialogs.h"
#include "editor/episodeblocks.h"
#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/myerror.h"
#include "framework/mystringlist.h"
#include "framework/textfile.h"
#include "game/campaign/catalogue.h"
#include "game/frontend/mainloop.h"   // MAINLOOPHOOKS.CHECK_LINKS, .REREAD_DEFS
#include "game/frontend/menuframe.h"  // MENUFRAMEHOOKS.GAME, BINARY_QUESTFX
#include "game/play/missionplay.h"    // WARPFIELDOFF
#include "game/play/phases.h"         // TESTMODE
#include "model/kormain.h"
#include "model/kormission.h"

// Runs the editor's mission list and the properties screen opened from it. The list lives in the
// shared TEXTBUFF: file names fill the first MISSIONN slots and their display texts the next
// MISSIONN, with FOCUS indexing both. Each screen is a build function and an act function driven
// by RUN_EDITORDIALOG, the act function asking for a rebuild or the end. The properties screen
// works on the global MISSION and reuses TEXTBUFF for its link report, so the list must be loaded
// again afterwards. Changes are saved as they are made, and those touching texts also call
// mark_text_change.
int32_t MISSIONN = 0;
bool COURSETEXTCHANGES = false, TRIGGERTEXTCHANGES = false;
MISSIONEDITOR_HOOKS MISSIONEDITORHOOKS;

// Hooks installed earlier are dropped here too, so they have to be installed after this call, not
// before it.
void reset_missionlist() {
    MISSIONN = 0;
    COURSETEXTCHANGES = TRIGGERTEXTCHANGES = false;
    MISSIONEDITORHOOKS = MISSIONEDITOR_HOOKS{};
}

namespace {

constexpr int32_t LISTROWS = 15;
constexpr int32_t FILECOLW = 100;
constexpr int32_t TEXTCOLW = 300;
constexpr int32_t LISTW = FILECOLW + TEXTCOLW;
constexpr int32_t QUESTIONW = 300;
constexpr int32_t NAMEENTRYW = 200;
constexpr int32_t NAMEENTRYLEN = 80;
constexpr int32_t REPORTROWS = 10;
constexpr int32_t REPORTW = 400;
constexpr int32_t DIFFICULTYN = 3;
constexpr int32_t OPTIONW = 0;         // as wide as the widest option
const std::string NONAME = "no name";  // the name of a mission nobody named yet
// The stem of the file New copies from; LOAD_MISSIONS keeps that file out of the list.
const std::string SEEDSTEM = "dummy";

std::string num(int64_t V) { return std::to_string(V); }
std::string list_text(int32_t K) { return LTR[IL_EDITMISSIONS + K]; }
std::string hub_text(int32_t K) { return LTR[IL_EDITMISSION + K]; }
// A LANGUAGE outside 0 .. LANGUAGEN - 1 falls back to 0, so the result can always index
// MISSION.NAM.
size_t lang() { return static_cast<size_t>(LANGUAGE >= 0 && LANGUAGE < LANGUAGEN ? LANGUAGE : 0); }

// Changes only the letters a to z, byte by byte; other bytes pass through, so the result does not
// depend on a locale.
std::string upper(std::string S) {
    for (char& c : S)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return S;
}
std::string lower(std::string S) {
    for (char& c : S)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return S;
}
// Cuts at the last dot; a name without one is returned whole.
std::string stem_of(const std::string& NAME) {
    const size_t dot = NAME.rfind('.');
    return dot == std::string::npos ? NAME : NAME.substr(0, dot);
}
std::string mission_folder() { return FILES[FID_MIS].DIRNAME; }
// The file on disk of a list name: its stem in lower case with the installation's extension.
std::string disk_name(const std::string& LISTNAME) { return lower(stem_of(LISTNAME)) + "." + MISEXTS; }

// Either form of the file is there, in any letter case.
bool on_disk(const std::string& NAME) {
    const std::string path = mission_folder() + "/" + NAME;
    struct stat st {};
    return ::stat(text_resolve_path(path).c_str(), &st) == 0 ||
           ::stat(text_resolve_path(text_ctx_name(path)).c_str(), &st) == 0;
}

// An exact comparison is enough, because LOAD_MISSIONS stores names in upper case and numbered()
// builds them the same way.
bool listed(const std::string& NAME) {
    for (int32_t i = 0; i < MISSIONN && i < TEXTBUFFN; i++)
        if (TEXTBUFF[i] == NAME) return true;
    return false;
}

// Pads to at least three digits and never cuts: 7 gives MIS007.MIS, 1234 gives MIS1234.MIS.
std::string numbered(int64_t N) {
    std::string d = num(N);
    if (d.size() < 3) d.insert(0, 3 - d.size(), '0');
    return "MIS" + d + ".MIS";
}

// The rows shown: each file name beside its text, in the list cells' column form.
std::string ROWS[TEXTBUFFSIZE];
// TEXTS is the index of the first text in TEXTBUFF. With N = 2 and TEXTS = 2, row 0 joins
// TEXTBUFF[0] and TEXTBUFF[2] as name{100}text{300}. The rows are copies, so they must be filled
// again after each change to the list.
int32_t fill_rows(int32_t N, int32_t TEXTS) {
    for (int32_t i = 0; i < N; i++)
        ROWS[i] = TEXTBUFF[i] + "{" + num(FILECOLW) + "}" + TEXTBUFF[TEXTS + i] + "{" + num(TEXTCOLW) + "}";
    return N;
}

// Empty when FOCUS is outside the list, so the tests built on it simply find no mark.
std::string focused_text() { return FOCUS >= 0 && FOCUS < MISSIONN ? TEXTBUFF[MISSIONN + FOCUS] : std::string(); }
bool contains(const std::string& S, const std::string& PART) { return S.find(PART) != std::string::npos; }
// Relies on the mark LOAD_MISSIONS puts in the text; with DEVPLACE set the mark is shown but
// blocks nothing.
bool hidden_lock() { return !DEVPLACE && contains(focused_text(), LOCKMARK); }

bool list_full() {
    if (MISSIONN < EPIMISSIONMAXN) return false;
    ALERT(mission_folder(), list_text(7) + " " + num(EPIMISSIONMAXN), "");
    return true;
}

// The inner max keeps the upper bound from becoming -1 on an empty list, which std::clamp does not
// allow. With 5 missions left a FOCUS of 5 becomes 4, as after deleting the last row.
void keep_focus_in_list() { FOCUS = std::clamp(FOCUS, 0, std::max(0, MISSIONN - 1)); }

bool ask(const std::string& TEXT) {
    // Preset to -1, so a dialog that leaves DIALOGINOUT alone counts as a no; only 1 is a yes.
    DIALOGINOUT = -1;
    DIALOGSTRING = TEXT;
    EDITORDIALOGSHOOKS.DIALOGSERVER(BINARY_QUESTFX);
    return !ISERROR() && DIALOGINOUT == 1;
}

void delete_mission(const std::string& NAME) {
    TEXT_ASSIGN(FID_MIS, NAME);
    if (ISERROR()) return;
    // The file is opened for reading first, so one that cannot be opened is reported with that
    // code and no erase is tried. It is closed again before the erase.
    int32_t r = TEXT_OPENREAD(FID_MIS);
    if (r == 0) {
        TEXT_CLOSE(FID_MIS);
        r = TEXT_ERASE(FID_MIS);
    }
    if (r != 0) DOERROR("file " + NAME + " " + num(r));
}

// New and Copy: the list built again with the copy focused.
void copy_and_focus(const std::string& FROM) {
    // COPY_MISSION leaves the new name in TEXTBUFF[MISSIONNEWBUFF], and SET_FOCUS looks for it
    // after the reload. The order matters: the copy has no row before LOAD_MISSIONS has run.
    if (list_full() || !COPY_MISSION(FROM)) return;
    LOAD_MISSIONS();
    if (ISERROR()) return;
    SET_FOCUS();
    mark_text_change();
}

void build_list_screen() {
    keep_focus_in_list();
    const int32_t n = fill_rows(MISSIONN, MISSIONN);
    BEGIN_DIALOG(list_text(1), nullptr, false, 0, 0);
    // An empty list passes -1, no selection, although FOCUS itself is held at 0.
    INSERT_LIST(ML_LIST, "", ROWS, n, n > 0 ? FOCUS : -1, LISTROWS, LISTW, nullptr);
    INSERT_SLIDEBAR(ML_SCROLL, false, 0);
    BEGIN_CLUSTER();
    int32_t w = 0;
    // The button ids double as text indexes here, so ML_NEW to ML_EDIT must stay consecutive and
    // in step with the captions.
    for (int32_t id = ML_NEW; id <= ML_EDIT; id++) w = std::max(w, TEXT_LENGTH(list_text(id)));
    ASSIGN_BUTTONWIDTH(w + FONTH);
    const bool any = MISSIONN > 0;
    // Delete is offered only for a mission marked as belonging to no episode. A locked mission
    // without DEVPLACE shows the bare lock mark instead, so it cannot be deleted either.
    const bool outside = contains(focused_text(), "[" + LTR[IL_GETMISSIONNAMES + 1] + "]");
    for (int32_t id = ML_NEW; id <= ML_EDIT; id++) {
        bool on = true;
        if (id == ML_DELETE) on = any && outside;
        if (id == ML_COPY || id == ML_EDIT) on = any && !hidden_lock();
        INSERT_BUTTON(id, list_text(id), on);
        INSERT_CR(-1, -1, -1, -1, false);
    }
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    AUTO_BUTTONWIDTH();
    INSERT_BUTTON(ML_LEAVE, LTR[IL_BACK], true);
    INSERT_CR(0, -1, -1, -1, false);
    END_DIALOG(0, 0);
    ASSIGN_RETESC(ML_LEAVE, ML_LEAVE);
}

void act_on_list(int32_t ID, EDITORLOOPTYP& L) {
    if (ID < 0) return;
    L.REBUILD = true;
    if (ID == ML_LIST) {
        FOCUS = GET_DIALOG(ML_LIST);
        return;
    }
    after_nested_dialog(L);
    // A copy, not a reference: the actions below refill TEXTBUFF while the name is still in use.
    const std::string focused = FOCUS >= 0 && FOCUS < MISSIONN ? TEXTBUFF[FOCUS] : std::string();
    switch (ID) {
        case ML_NEW: copy_and_focus(SEEDSTEM + "." + MISEXTS); break;
        case ML_DELETE:
            if (focused.empty() || !ask(SHORTEN_STRING("\"" + focused, "\" " + list_text(2), QUESTIONW))) break;
            delete_mission(focused);
            if (ISERROR()) break;
            LOAD_MISSIONS();
            mark_text_change();
            break;
        case ML_COPY:
            if (!focused.empty()) copy_and_focus(focused);
            break;
        case ML_EDIT:
            if (focused.empty()) break;
            EDIT_MISSION();
            // Needed even when nothing was edited, because the properties screen wrote its report
            // over the names and texts in TEXTBUFF.
            if (!ISERROR()) LOAD_MISSIONS();
            break;
        case ML_LEAVE: L.FINISH = true; break;
        default: break;
    }
}

}  // namespace

std::string episodeless_mark() { return "[" + LTR[IL_GETMISSIONNAMES + 1] + "] "; }

// Rebuilds names and texts from the folder. On an error it returns early with MISSIONN already set
// and the texts possibly unfinished, so callers test ISERROR() before using the list.
void LOAD_MISSIONS() {
    TEXTBUFFN = 0;
    MISSIONN = 0;
    const std::string seed = upper(SEEDSTEM + "." + MISEXTS);
    std::vector<std::string> names;
    for (const std::string& f : text_list_folder(mission_folder(), MISEXTS)) {
        if (upper(f) == seed) continue;
        // Whatever the letter case and extension on disk, the list holds one form, e.g. mis007
        // becomes MIS007.MIS. Sorting and the comparisons in listed() and SET_FOCUS depend on it.
        names.push_back(upper(stem_of(f)) + ".MIS");
    }
    std::sort(names.begin(), names.end());
    if (names.size() > static_cast<size_t>(EPIMISSIONMAXN)) {
        DOWARNING("mission folder " + mission_folder() + " holds " + num(static_cast<int64_t>(names.size())) +
                  " missions, the list shows the first " + num(EPIMISSIONMAXN));
        // Cut after sorting, so the names dropped are the last in order. COPY_MISSION still sees
        // their files, as it also asks the disk.
        names.resize(static_cast<size_t>(EPIMISSIONMAXN));
    }
    for (const std::string& n : names) TEXTBUFF[TEXTBUFFN++] = n;
    MISSIONN = TEXTBUFFN;
    GET_MISSIONNAMES();
    if (ISERROR()) return;
    for (int32_t i = 0; i < MISSIONN; i++) {
        std::string& text = TEXTBUFF[MISSIONN + i];
        int32_t e = 0, m = 0;
        GET_EPIMISPOS(TEXTBUFF[i], false, e, m);
        if (ISERROR()) return;
        if (e < 0) text = episodeless_mark() + text;
        const bool lock = GET_MISSIONLOCK(TEXTBUFF[i]);
        if (ISERROR()) return;
        // Runs after the episode mark was added: with DEVPLACE the lock mark goes in front of the
        // whole text, without it the text is replaced, episode mark included.
        if (lock) text = DEVPLACE ? std::string(LOCKMARK) + " " + text : std::string(LOCKMARK);
    }
}

// Copies line by line into a scratch file and renames that at the end, so a failed copy never
// leaves a partial mission under the new name. True only when the rename worked; the other exits
// have reported through DOERROR.
bool COPY_MISSION(const std::string& FNAME) {
    int64_t n = 1;
    // Takes the lowest free number, filling gaps: with 001 and 003 in use the copy becomes
    // MIS002.MIS. The name must be free both in the list and on disk.
    std::string name = numbered(n);
    while (listed(name) || on_disk(disk_name(name))) name = numbered(++n);
    TEXTBUFF[MISSIONNEWBUFF] = name;

    TEXT_ASSIGN(FID_MIS, FNAME);
    if (ISERROR()) return false;
    int32_t err = FID_MIS;
    int32_t r = TEXT_COPYSTART(FID_MIS, FID_TMPMIS, err);
    if (r != 0) {
        DOERROR("file " + FILES[err].FNAME + " " + num(r));
        return false;
    }
    const std::string scratch = FILES[FID_TMPMIS].FNAME;
    try {
        while (!TEXT_EOF(FIDCOPY)) {
            TEXT_READLN(FIDCOPY);
            TEXT_WRITELN(FIDTEMP, TEXT_LASTLINE);
        }
        TEXT_COPYENDKEEP();
    } catch (const TextIoError& e) {
        try {
            // The copy files may still be open after a failed read or write, so they are ended
            // before the scratch file is erased. A second failure is swallowed and the first one
            // is reported.
            TEXT_COPYENDKEEP();
        } catch (const TextIoError&) {
            // the copy has failed already
        }
        TEXT_ERASE(FID_TMPMIS);
        DOERROR("file " + (e.FILEID == FID_MIS ? FNAME : scratch) + " " + num(text_io_code(e)));
        return false;
    }
    // The new name is checked once more by the rename itself: never over a file.
    r = TEXT_RENAME_NEW(FID_TMPMIS, mission_folder() + "/" + disk_name(name));
    if (r == 0) return true;
    TEXT_ERASE(FID_TMPMIS);
    DOERROR("file " + name + " " + num(r));
    return false;
}

void SET_FOCUS() {
    // Stopping before MISSIONNEWBUFF keeps the slot from matching itself. Without a match FOCUS
    // stays as it was.
    for (int32_t i = 0; i < MISSIONN && i < MISSIONNEWBUFF; i++)
        if (TEXTBUFF[i] == TEXTBUFF[MISSIONNEWBUFF]) {
            FOCUS = i;
            return;
        }
}

void DO_MISSIONEN() {
    // FOCUS is shared with other screens, so the caller's value is put back on leaving.
    const int32_t focus = FOCUS;
    FOCUS = 0;
    LOAD_MISSIONS();
    if (!ISERROR()) RUN_EDITORDIALOG(build_list_screen, act_on_list);
    FOCUS = focus;
}

// ---- the properties hub ----

namespace {

// Lives for the whole run of the screen, across rebuilds: UNUSED has to survive them, and the
// dialog is handed pointers to the strings.
struct hub_state {
    bool UNUSED = true;  // the report also names elements nothing refers to
    std::string CHECKTEXT[5];
    std::string DIFFICULTIES[DIFFICULTYN];
};

bool& flag_of(int32_t ID) {
    switch (ID) {
        case MP_DEMO: return MISSION.DEMO;
        case MP_NOBRIEFING: return MISSION.NOBRIEFING;
        case MP_NORETURN: return MISSION.NORETURN;
        // The default stands for MP_CAMERA; act_on_hub calls this only for the four flag ids.
        default: return MISSION.CAMERAMODE;
    }
}

// The sub-editor of a button, nullptr for one not built yet.
bool (*editor_of(int32_t ID))() {
    switch (ID) {
        case MP_AVATARS: return MISSIONEDITORHOOKS.EDIT_AVATARNAMES;
        case MP_DESCRIPTION: return MISSIONEDITORHOOKS.EDIT_DESCRIPTION;
        case MP_MESSAGES: return MISSIONEDITORHOOKS.EDIT_TEXTSERIES;
        case MP_COUNTERS: return MISSIONEDITORHOOKS.EDIT_COUNTERS;
        case MP_CLOCKS: return MISSIONEDITORHOOKS.EDIT_CLOCKS;
        case MP_SWITCHES: return MISSIONEDITORHOOKS.EDIT_SWITCHES;
        case MP_CONTROLS: return MISSIONEDITORHOOKS.EDIT_CONTROLS;
        case MP_MAP: return MISSIONEDITORHOOKS.EDIT_MAP;
        default: return nullptr;
    }
}

bool selectable(int32_t ID) {
    if (ID == MP_PLAYERAVATAR) return false;
    // The briefing has its own test because its hook takes a series number and so does not fit
    // editor_of.
    if (ID == MP_BRIEFING) return MISSIONEDITORHOOKS.EDIT_TEXTSERIESFEATURES != nullptr;
    return editor_of(ID) != nullptr;
}

// SLOT must differ for each box of one screen, since the dialog gets the address of that slot's
// caption; CHECKTEXT has slots 0 to 4.
void check_box(hub_state& S, int32_t SLOT, int32_t ID, const std::string& CAPTION, bool VALUE) {
    S.CHECKTEXT[SLOT] = CAPTION;
    INSERT_CHECK(ID, "", &S.CHECKTEXT[SLOT], 1, VALUE ? 1 : 0, 0, false, false);
}

void build_hub(hub_state& S) {
    BEGIN_DIALOG(hub_text(19), nullptr, false, 0, 0);
    BEGIN_GROUP(hub_text(3));
    // The entry is given the address of the name in MISSION, so typing needs no action of its own;
    // MP_LEAVE compares and saves it.
    INSERT_EDLINE(MP_NAME, hub_text(21), &MISSION.NAM[lang()], NAMEENTRYW, NAMEENTRYLEN, 0, false);
    INSERT_CR(-1, -1, -1, -1, false);
    check_box(S, 0, MP_DEMO, hub_text(2), MISSION.DEMO);
    check_box(S, 1, MP_NOBRIEFING, hub_text(22), MISSION.NOBRIEFING);
    INSERT_CR(-1, -1, -1, -1, false);
    check_box(S, 2, MP_NORETURN, hub_text(23), MISSION.NORETURN);
    check_box(S, 3, MP_CAMERA, hub_text(24), MISSION.CAMERAMODE);
    INSERT_CR(-1, -1, -1, -1, false);
    for (int32_t k = 0; k < DIFFICULTYN; k++) S.DIFFICULTIES[k] = hub_text(27 + k);
    INSERT_RADIO(MP_DIFFICULTY, hub_text(26), S.DIFFICULTIES, DIFFICULTYN, OPTIONW,
                 std::clamp(MISSION.DIFFICULTY, 0, DIFFICULTYN - 1), 0, false, true, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);

    BEGIN_GROUP(hub_text(17));
    // The report is collected in TEXTBUFF from slot 0 on each rebuild, which is why it follows the
    // last edit and why the mission list is lost.
    TEXTBUFFN = 0;
    MAINLOOPHOOKS.CHECK_LINKS(S.UNUSED);
    INSERT_TEXT(MP_REPORT, "", TEXTBUFF, std::clamp(TEXTBUFFN, 0, TEXTBUFFSIZE), REPORTROWS, REPORTW, 0);
    INSERT_SLIDEBAR(MP_REPORTSCROLL, false, 0);
    INSERT_CR(-1, -1, -1, -1, false);
    check_box(S, 4, MP_UNUSED, hub_text(20), S.UNUSED);
    END_FRAME();

    BEGIN_CLUSTER();
    int32_t w = 0;
    // Captions are found at id + 2, so the ids MP_AVATARS to MP_MAP must stay consecutive and in
    // caption order.
    for (int32_t id = MP_AVATARS; id <= MP_MAP; id++) w = std::max(w, TEXT_LENGTH(hub_text(id + 2)));
    ASSIGN_BUTTONWIDTH(w + FONTH);
    for (int32_t id = MP_AVATARS; id <= MP_MAP; id++) {
        INSERT_BUTTON(id, hub_text(id + 2), selectable(id));
        INSERT_CR(-1, -1, -1, -1, false);
    }
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    ASSIGN_BUTTONWIDTH(TEXT_LENGTH(hub_text(15)) + FONTH);
    INSERT_BUTTON(MP_RADAR, hub_text(25), false);
    INSERT_BUTTON(MP_TESTPLAY, hub_text(15), true);
    AUTO_BUTTONWIDTH();
    if (DEVMODE) INSERT_BUTTON(MP_REREAD, hub_text(16), true);
    INSERT_BUTTON(MP_LEAVE, LTR[IL_BACK], true);
    INSERT_CR(0, -1, -1, -1, false);
    END_DIALOG(0, 0);
    ASSIGN_RETESC(MP_LEAVE, MP_LEAVE);
}

// A sub-editor with undo: its changes are saved when it keeps them, else the mission is put
// back as it was when the button was pressed.
bool with_undo(bool (*EDITOR)()) {
    BUFFMISSION = MISSION;
    if (EDITOR()) {
        SAVEMISSION();
        return !ISERROR();
    }
    MISSION = BUFFMISSION;
    return false;
}

// The briefing editor needs its series: a mission without one gets an empty one that waits.
void edit_briefing() {
    if (MISSION.TEXTSERIESN < 1) {
        MISSION.TEXTSERIESN = 1;
        MISSION.TEXTSERIES[0] = TEXTSERIESTYP{};
        MISSION.TEXTSERIES[0].BRK = true;
    }
    MISSIONEDITORHOOKS.EDIT_TEXTSERIESFEATURES(0);
    SAVEMISSION();
    if (!ISERROR()) mark_text_change();
}

void act_on_hub(int32_t ID, EDITORLOOPTYP& L, hub_state& S, const std::string& NAMEBEFORE) {
    switch (ID) {
        case MP_DEMO:
        case MP_NOBRIEFING:
        case MP_NORETURN:
        case MP_CAMERA:
            // The lowest bit of the dialog's value is the state of the single box.
            flag_of(ID) = (GET_DIALOG(ID) & 1) != 0;
            SAVEMISSION();
            break;
        case MP_DIFFICULTY:
            MISSION.DIFFICULTY = GET_DIALOG(MP_DIFFICULTY);
            SAVEMISSION();
            break;
        case MP_UNUSED: S.UNUSED = (GET_DIALOG(MP_UNUSED) & 1) != 0; break;
        case MP_BRIEFING:
            after_nested_dialog(L);
            if (MISSIONEDITORHOOKS.EDIT_TEXTSERIESFEATURES != nullptr) edit_briefing();
            break;
        case MP_TESTPLAY:
            after_nested_dialog(L);
            test_play_mission();
            break;
        case MP_REREAD:
            after_nested_dialog(L);
            if (ask(hub_text(18))) MAINLOOPHOOKS.REREAD_DEFS();
            break;
        case MP_LEAVE:
            if (MISSION.NAM[lang()] != NAMEBEFORE) {
                // The first real name goes to every language: from "no name" to "Harbour" sets all
                // of them. Later renames change the current language only.
                if (NAMEBEFORE == NONAME)
                    for (std::string& n : MISSION.NAM) n = MISSION.NAM[lang()];
                SAVEMISSION();
                if (!ISERROR()) mark_text_change();
            }
            L.FINISH = true;
            return;
        default: {
            bool (*editor)() = editor_of(ID);
            if (editor == nullptr) return;  // the inert buttons, the name entry, the report
            after_nested_dialog(L);
            // Cleared before the map editor runs, so that flags left from an earlier visit do not
            // count as text changes of this one.
            if (ID == MP_MAP) COURSETEXTCHANGES = TRIGGERTEXTCHANGES = false;
            if (!with_undo(editor)) break;
            const bool texts = ID == MP_DESCRIPTION || ID == MP_MESSAGES ||
                               (ID == MP_MAP && (COURSETEXTCHANGES || TRIGGERTEXTCHANGES));
            if (texts) mark_text_change();
            break;
        }
    }
    L.REBUILD = true;
}

}  // namespace

void test_play_mission() {
    // The design as it was before test play; a mission record never goes on the stack, and this
    // one is made at the first test play, so a run that never plays one keeps no 2 MB of it.
    static MISSIONTYP PLAYEDMISSION;
    PLAYEDMISSION = MISSION;
    // Play may change the mission and these two switches, so all are saved first and put back
    // after GAME returns.
    const bool viewshadow = VIEWSHADOWBLOCKED, warpfield = WARPFIELDOFF;
    TESTMODE = true;
    if (MISSION.DEMO) {
        // A demo with a briefing keeps the current WARPFIELDOFF, and no demo touches
        // VIEWSHADOWBLOCKED; the normal game clears both.
        if (MISSION.NOBRIEFING) WARPFIELDOFF = false;
        MENUFRAMEHOOKS.GAME(M_DEMO);
    } else {
        VIEWSHADOWBLOCKED = false;
        WARPFIELDOFF = false;
        MENUFRAMEHOOKS.GAME(M_ACTION);
    }
    VIEWSHADOWBLOCKED = viewshadow;
    WARPFIELDOFF = warpfield;
    TESTMODE = false;
    MISSION = PLAYEDMISSION;
}

void EDIT_MISSION() {
    if (FOCUS < 0 || FOCUS >= MISSIONN) return;
    const int32_t focus = FOCUS;
    // The name must be read from TEXTBUFF before the screen is built, since the report overwrites
    // it. A failed load opens no screen.
    if (!LOADMISSION(TEXTBUFF[FOCUS]) || ISERROR()) return;
    // A copy taken before any typing. It and the state are captured by reference, so they must
    // outlive the dialog loop.
    const std::string namebefore = MISSION.NAM[lang()];
    hub_state s;
    RUN_EDITORDIALOG([&]() { build_hub(s); }, [&](int32_t ID, EDITORLOOPTYP& L) { act_on_hub(ID, L, s, namebefore); });
    FOCUS = focus;
}
