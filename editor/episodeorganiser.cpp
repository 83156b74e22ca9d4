// The episode list, the episode editor and the mission chooser.
#include "editor/episodeorganiser.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/clipboards.h"  // mark_text_change
#include "editor/editordialogs.h"
#include "editor/episodeblocks.h"
#include "editor/missionlist.h"
#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/myerror.h"
#include "framework/mystringlist.h"
#include "framework/textfile.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/catalogue.h"
#include "game/campaign/gamefiles.h"
#include "game/frontend/menuframe.h"  // BINARY_QUESTFX, DIALOGSTRING, DIALOGINOUT
#include "model/kormain.h"

namespace {

constexpr int32_t EPISODEROWS = 15;
constexpr int32_t EPISODELISTW = 200;
constexpr int32_t MISSIONROWS = 10;
constexpr int32_t CHOOSERROWS = 15;
constexpr int32_t FILECOLW = 100;
constexpr int32_t TEXTCOLW = 300;
// Sum of the two column widths that row_of writes into a row, 100 + 300 = 400, so the editor's
// list and the chooser's list keep room for both columns when one of them changes.
constexpr int32_t MISSIONLISTW = FILECOLW + TEXTCOLW;
constexpr int32_t QUESTIONW = 300;
constexpr int32_t NAMEENTRYW = 200;
constexpr int32_t NAMEENTRYLEN = 80;
const std::string NONAME = "no name";  // the name of a new episode in the other language

std::string num(int64_t V) { return std::to_string(V); }
std::string list_text(int32_t K) { return LTR[IL_EDITEPISODES + K]; }
std::string editor_text(int32_t K) { return LTR[IL_EDITEPISODE + K]; }
std::string chooser_text(int32_t K) { return LTR[IL_SELECTMISSION + K]; }
// An index outside the languages falls back to 0, so EPINAMEBUFF - lang() always lands on one of
// the name slots.
int32_t lang() { return LANGUAGE >= 0 && LANGUAGE < LANGUAGEN ? LANGUAGE : 0; }

// The rows a list shows, kept while its dialog lives.
std::string ROWS[TEXTBUFFSIZE];
// The braces carry column widths: "A.MIS" and "Dawn" become "A.MIS{100}Dawn{300}".
std::string row_of(const std::string& FILE, const std::string& TEXT) {
    return FILE + "{" + num(FILECOLW) + "}" + TEXT + "{" + num(TEXTCOLW) + "}";
}

// Passed to rewrite_or_clean as the clean-up step; the result of the erase is ignored.
void erase_work_file() { TEXT_ERASE(FID_TMP2); }

// DIALOGINOUT is preset to -1 so that an answer left by an earlier dialog cannot count as a yes.
// Anything but 1, and any error, means no.
bool ask(const std::string& TEXT) {
    DIALOGINOUT = -1;
    DIALOGSTRING = TEXT;
    EDITORDIALOGSHOOKS.DIALOGSERVER(BINARY_QUESTFX);
    return !ISERROR() && DIALOGINOUT == 1;
}

// A name the block lines keep as typed; refused with an alert otherwise.
bool episode_name_ok(const std::string& NAME) {
    if (header_text_ok(NAME, true)) return true;
    ALERT("\"" + NAME + "\"", LTR[IL_ALERT + 7], "");
    return false;
}

// ---- the episode list ----

int32_t EPISODECOUNT = 0;

// Refills ROWS from the episode file and brings FOCUS back into range, which the other list
// functions rely on.
void read_episodes() {
    TEXTBUFFN = 0;
    GET_EPISODES();
    if (ISERROR()) return;
    int32_t all = 0;
    GET_EPICOUNT(all, EPISODECOUNT);
    // Never more rows than names were loaded: a count of 12 with 10 entries in the string table
    // gives 10.
    EPISODECOUNT = std::min(EPISODECOUNT, TEXTBUFFN);
    // Copied, because the string table is reused by the dialogs opened from this list.
    for (int32_t i = 0; i < EPISODECOUNT; i++) ROWS[i] = TEXTBUFF[i];
    // After the last of 5 episodes is deleted, FOCUS 4 becomes 3. The inner max keeps the upper
    // bound at 0 for an empty list, as clamp needs bounds in order.
    FOCUS = std::clamp(FOCUS, 0, std::max(0, EPISODECOUNT - 1));
}

// Rereads the file on each build, so a rebuild is all that is needed to show a change. After a
// read error no dialog is built.
void build_episode_list() {
    read_episodes();
    if (ISERROR()) return;
    const int32_t e = EPISODECOUNT;
    BEGIN_DIALOG(list_text(1), nullptr, false, 0, 0);
    INSERT_LIST(EL_LIST, "", ROWS, e, e > 0 ? FOCUS : -1, EPISODEROWS, EPISODELISTW, nullptr);
    INSERT_SLIDEBAR(EL_SCROLL, false, 0);
    BEGIN_CLUSTER();
    int32_t w = 0;
    // The caption of button id is text id + 1, so the ids from EL_NEW to EL_EDIT and their texts
    // must stay in the same order. This pass finds the widest caption for a common button width.
    for (int32_t id = EL_NEW; id <= EL_EDIT; id++) w = std::max(w, TEXT_LENGTH(list_text(id + 1)));
    ASSIGN_BUTTONWIDTH(w + FONTH);
    for (int32_t id = EL_NEW; id <= EL_EDIT; id++) {
        bool on = true;
        if (id == EL_DELETE || id == EL_EDIT) on = e > 0;
        if (id == EL_MOVE) on = FOCUS > 0;
        INSERT_BUTTON(id, list_text(id + 1), on);
        INSERT_CR(-1, -1, -1, -1, false);
    }
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    AUTO_BUTTONWIDTH();
    INSERT_BUTTON(EL_LEAVE, LTR[IL_BACK], true);
    INSERT_CR(0, -1, -1, -1, false);
    END_DIALOG(0, 0);
    ASSIGN_RETESC(EL_LEAVE, EL_LEAVE);
}

void act_on_episode_list(int32_t ID, EDITORLOOPTYP& L) {
    if (ID < 0) return;
    // Set before the event is handled, so that even a refused or failed action is followed by a
    // fresh reading of the list.
    L.REBUILD = true;
    if (ID == EL_LIST) {
        FOCUS = GET_DIALOG(EL_LIST);
        return;
    }
    after_nested_dialog(L);
    const bool any = EPISODECOUNT > 0;
    switch (ID) {
        case EL_NEW: {
            std::string name;
            if (ENTER_NAME(list_text(2), LTR[IL_NAME], name)) new_episode(name);
            break;
        }
        case EL_DELETE:
            if (!any || !ask(SHORTEN_STRING("\"" + ROWS[FOCUS], "\" " + list_text(3), QUESTIONW))) break;
            DELETE_EPISODE();
            // DELETE_EPISODE returns nothing; its failure shows only through ISERROR. FOCUS stays
            // where it is and is clamped by the next read_episodes.
            if (!ISERROR()) mark_text_change();
            break;
        case EL_MOVE:
            if (FOCUS < 1) break;
            MOVE_EPISODE();
            if (ISERROR()) break;
            mark_text_change();
            // MOVE_EPISODE hands FOCUS back unchanged, so the cursor follows the episode here:
            // moved from 3, it now stands at 2.
            FOCUS--;
            break;
        case EL_EDIT:
            if (any) EDIT_EPISODE();
            break;
        case EL_LEAVE: L.FINISH = true; break;
        default: break;
    }
}

// ---- one episode ----

// The block in memory as two lists, and back.
struct block_rows {
    // Entry i of both lists belongs to the same mission, so every insert, erase or swap must be
    // done on both. Inside the struct, FILES hides the global file table.
    std::vector<std::string> FILES, TEXTS;
};
// In the string table the display names start at index N, so a changed count shifts all of them.
// Splitting the block into two lists lets the callers edit it without that arithmetic.
block_rows take_block() {
    block_rows b;
    const int32_t n = std::clamp(TEXTBUFFN, 0, EPIMISSIONMAXN);
    for (int32_t i = 0; i < n; i++) {
        b.FILES.push_back(TEXTBUFF[i]);
        // With 3 missions, the display name of mission 1 is at index 3 + 1 = 4.
        b.TEXTS.push_back(TEXTBUFF[n + i]);
    }
    return b;
}
// Lays the display names out behind the new count and sets TEXTBUFFN to match. B may hold at most
// EPIMISSIONMAXN missions, or its texts would run into the episode names at the top of the table,
// which are left untouched here.
void put_block(const block_rows& B) {
    const int32_t n = static_cast<int32_t>(B.FILES.size());
    for (int32_t i = 0; i < n; i++) {
        TEXTBUFF[i] = B.FILES[static_cast<size_t>(i)];
        TEXTBUFF[n + i] = B.TEXTS[static_cast<size_t>(i)];
    }
    TEXTBUFFN = n;
}

void build_episode_editor() {
    const int32_t n = std::clamp(TEXTBUFFN, 0, EPIMISSIONMAXN);
    for (int32_t i = 0; i < n; i++) ROWS[i] = row_of(TEXTBUFF[i], TEXTBUFF[n + i]);
    BEGIN_DIALOG(editor_text(1), nullptr, false, 0, 0);
    // The entry line works directly on the name slot of the current language, so typed text is
    // part of the block in memory and goes out with the next SAVE_EPISODE.
    INSERT_EDLINE(EE_NAME, LTR[IL_NAME], &TEXTBUFF[EPINAMEBUFF - lang()], NAMEENTRYW, NAMEENTRYLEN, 0, false);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_LIST(EE_LIST, editor_text(2), ROWS, n, n > 0 ? FOCUS : -1, MISSIONROWS, MISSIONLISTW, nullptr);
    INSERT_SLIDEBAR(EE_SCROLL, false, 0);
    BEGIN_CLUSTER();
    int32_t w = 0;
    for (int32_t k = 3; k <= 5; k++) w = std::max(w, TEXT_LENGTH(editor_text(k)));
    ASSIGN_BUTTONWIDTH(w + FONTH);
    INSERT_BUTTON(EE_ADD, editor_text(3), true);
    INSERT_CR(-1, -1, -1, -1, false);
    // An episode keeps at least one mission; remove_mission makes the same test again.
    INSERT_BUTTON(EE_REMOVE, editor_text(4), n > 1);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_BUTTON(EE_MOVE, editor_text(5), FOCUS > 0);
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    AUTO_BUTTONWIDTH();
    INSERT_BUTTON(EE_LEAVE, LTR[IL_BACK], true);
    INSERT_CR(0, -1, -1, -1, false);
    END_DIALOG(0, 0);
    ASSIGN_RETESC(EE_LEAVE, EE_LEAVE);
}

void add_mission() {
    if (TEXTBUFFN >= EPIMISSIONMAXN) {
        ALERT(editor_text(7) + " " + num(EPIMISSIONMAXN), "", "");
        return;
    }
    SAVE_EPISODE();  // the chooser fills the string table with the mission list
    if (ISERROR()) return;
    std::string file, text;
    const bool chosen = SELECT_MISSION(file, text);
    if (ISERROR()) return;
    // Needed after a cancelled choice too, since the mission list has replaced the block in the
    // string table.
    LOAD_EPISODE();
    if (ISERROR() || !chosen) return;
    block_rows b = take_block();
    // The new mission goes in before the one under the cursor: with FOCUS 1, A B C becomes A X B C
    // and the cursor stands on X. In an empty list it goes to 0.
    const size_t at = static_cast<size_t>(std::clamp(FOCUS, 0, static_cast<int32_t>(b.FILES.size())));
    b.FILES.insert(b.FILES.begin() + static_cast<std::ptrdiff_t>(at), file);
    b.TEXTS.insert(b.TEXTS.begin() + static_cast<std::ptrdiff_t>(at), text);
    put_block(b);
    SAVE_EPISODE();
}

void remove_mission() {
    block_rows b = take_block();
    if (b.FILES.size() <= 1 || FOCUS < 0 || FOCUS >= static_cast<int32_t>(b.FILES.size())) return;
    const size_t at = static_cast<size_t>(FOCUS);
    if (!ask(SHORTEN_STRING("\"" + b.FILES[at], "\" " + editor_text(6), QUESTIONW))) return;
    b.FILES.erase(b.FILES.begin() + static_cast<std::ptrdiff_t>(at));
    b.TEXTS.erase(b.TEXTS.begin() + static_cast<std::ptrdiff_t>(at));
    put_block(b);
    // Removing the last of 3 missions moves the cursor from 2 to 1; elsewhere it stays and shows
    // the following mission.
    FOCUS = std::min(FOCUS, static_cast<int32_t>(b.FILES.size()) - 1);
    SAVE_EPISODE();
}

void move_mission_up() {
    block_rows b = take_block();
    if (FOCUS < 1 || FOCUS >= static_cast<int32_t>(b.FILES.size())) return;
    const size_t at = static_cast<size_t>(FOCUS);
    std::swap(b.FILES[at - 1], b.FILES[at]);
    std::swap(b.TEXTS[at - 1], b.TEXTS[at]);
    put_block(b);
    SAVE_EPISODE();
    FOCUS--;
}

}  // namespace

// Builds the block in the work file from epi_first.txt, the name lines and epi_last.txt, then has
// PUT_EPISODE insert it before the episode at FOCUS. PUT_EPISODE expects the names as the first
// data lines and the mission count right after them, so epi_first.txt may contribute nothing but
// comment lines.
bool new_episode(const std::string& NAME) {
    if (!episode_name_ok(NAME)) return false;
    const std::string work = FILES[FID_TMP2].FNAME;
    int32_t r = TEXT_CREATE(FID_TMP2);
    if (r == 0) TEXT_CLOSE(FID_TMP2);
    int32_t err = FID_TMP2;
    auto append = [&](const char* TEMPLATE) {
        // r keeps the first failure: later steps are skipped, so code and file in the final
        // message belong together.
        if (r != 0) return;
        TEXT_ASSIGN(FID_TPL, TEMPLATE);
        r = TEXT_APPEND(FID_TPL, FID_TMP2, err);
    };
    append("epi_first.txt");
    if (r == 0) {
        err = FID_TMP2;
        r = TEXT_OPENWRITE(FID_TMP2);
        if (r == 0) {
            try {
                for (int32_t l = 0; l < LANGUAGEN; l++)
                    TEXT_WRITELN(FID_TMP2, campaign_tag(l) + (l == lang() ? NAME : NONAME));
                TEXT_CLOSE(FID_TMP2);
            } catch (const TextIoError& e) {
                // The code is taken before the file is closed, as closing may throw as well.
                r = text_io_code(e);
                try {
                    TEXT_CLOSE(FID_TMP2);
                } catch (const TextIoError&) {
                    // the write has failed already
                }
            }
        }
    }
    append("epi_last.txt");
    if (r != 0) {
        TEXT_ERASE(FID_TMP2);
        DOERROR("file " + (err == FID_TMP2 ? work : FILES[err].FNAME) + " " + num(r));
        return false;
    }
    // A new episode that does not reach the file leaves no work file behind.
    if (!rewrite_or_clean(PUT_EPISODE, erase_work_file) || ISERROR()) return false;
    mark_text_change();
    return !ISERROR();
}

// FOCUS is shared with the campaign and mission screens, so the caller's cursor is saved here and
// put back after the dialog.
void DO_EPISODEN() {
    const int32_t focus = FOCUS;
    FOCUS = 0;
    RUN_EDITORDIALOG(build_episode_list, act_on_episode_list);
    FOCUS = focus;
}

void EDIT_EPISODE() {
    GET_EPISODE();
    if (ISERROR()) return;
    LOAD_EPISODE();
    if (ISERROR()) return;
    // A reference to the slot itself: it shows what is typed as well as what LOAD_EPISODE reads
    // back after a mission was added.
    std::string& name = TEXTBUFF[EPINAMEBUFF - lang()];
    const std::string namebefore = name;
    // Up to here FOCUS is the episode's index; during the dialog it is the cursor in the mission
    // list.
    const int32_t episode = FOCUS;
    FOCUS = 0;
    RUN_EDITORDIALOG(build_episode_editor, [&](int32_t ID, EDITORLOOPTYP& L) {
        if (ID < 0) return;
        L.REBUILD = true;
        if (ID == EE_LIST) {
            FOCUS = GET_DIALOG(EE_LIST);
            return;
        }
        after_nested_dialog(L);
        // The name as typed so far must survive the block's trip through the work file.
        if (ID != EE_NAME && !episode_name_ok(name)) {
            // A refused name goes back to the one the dialog opened with, and the pressed button
            // does nothing, so the editor cannot be left with such a name.
            name = namebefore;
            return;
        }
        switch (ID) {
            case EE_ADD: add_mission(); break;
            case EE_REMOVE: remove_mission(); break;
            case EE_MOVE: move_mission_up(); break;
            case EE_LEAVE: L.FINISH = true; break;
            default: break;
        }
    });
    // Must come before the rewrite, since DELETE_EPISODE and PUT_EPISODE both take the episode's
    // place from FOCUS.
    FOCUS = episode;
    if (ISERROR()) return;
    const bool renamed = name != namebefore;
    // The block is complete in the work file before the old one leaves episode.txt.
    SAVE_EPISODE();
    if (ISERROR()) return;
    if (!rewrite_or_clean(DELETE_EPISODE, erase_work_file)) return;
    // Goes back to the same place: with the last of 5 episodes, FOCUS is 4, the deletion leaves 4
    // episodes, and PUT_EPISODE accepts an index equal to the count.
    PUT_EPISODE();
    if (!ISERROR() && renamed) mark_text_change();
}

// Replaces the string table with the mission list, so a caller with a block in memory has to save
// it first and load it again afterwards. FNAME and MNAME are set only when a mission is chosen.
bool SELECT_MISSION(std::string& FNAME, std::string& MNAME) {
    LOAD_MISSIONS();
    if (ISERROR()) return false;
    const int32_t focus = FOCUS;
    FOCUS = 0;
    bool chosen = false;
    auto may_choose = []() {
        if (MISSIONN == 0 || FOCUS < 0 || FOCUS >= MISSIONN) return false;
        // rfind from position 0 tests for a prefix: a mission whose text starts with LOCKMARK can
        // be chosen only when DEVPLACE is set.
        return DEVPLACE || TEXTBUFF[MISSIONN + FOCUS].rfind(LOCKMARK, 0) != 0;
    };
    RUN_EDITORDIALOG(
        [&]() {
            for (int32_t i = 0; i < MISSIONN; i++) ROWS[i] = row_of(TEXTBUFF[i], TEXTBUFF[MISSIONN + i]);
            BEGIN_DIALOG(chooser_text(1), nullptr, false, 0, 0);
            INSERT_LIST(SM_LIST, "", ROWS, MISSIONN, MISSIONN > 0 ? FOCUS : -1, CHOOSERROWS, MISSIONLISTW, nullptr);
            INSERT_SLIDEBAR(SM_SCROLL, false, 0);
            INSERT_CR(-1, -1, -1, -1, false);
            INSERT_BUTTON(SM_OK, LTR[IL_OK], may_choose());
            INSERT_BUTTON(SM_CANCEL, LTR[IL_CANCEL], true);
            INSERT_CR(0, -1, -1, -1, false);
            END_DIALOG(0, 0);
            ASSIGN_RETESC(SM_OK, SM_CANCEL);
        },
        [&](int32_t ID, EDITORLOOPTYP& L) {
            if (ID == SM_LIST) {
                FOCUS = GET_DIALOG(SM_LIST);
                // Moving the cursor requests no rebuild, so the OK button is switched here to suit
                // the new row.
                SET_SELECTABLE(SM_OK, may_choose());
            } else if (ID == SM_OK && may_choose()) {
                FNAME = TEXTBUFF[FOCUS];
                MNAME = TEXTBUFF[MISSIONN + FOCUS];
                chosen = true;
                L.FINISH = true;
            } else if (ID == SM_CANCEL) {
                L.FINISH = true;
            }
        });
    // add_mission inserts at FOCUS after this returns, so its cursor must be back in place.
    FOCUS = focus;
    return chosen;
}
