// The editor's modal dialog loop and the small dialogs every editor shares.
#include "editor/editordialogs.h"

#include <string>

#include "editor/clipboards.h"  // misdesc_editor_width
#include "framework/dialogx.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/mystringlist.h"
#include "framework/myvideo.h"
#include "framework/timer.h"
#include "game/play/window.h"
#include "model/kormain.h"
#include "model/kormission.h"

// Runs modal dialogs as a loop that polls input, rebuilds the dialog on request, processes it,
// shows the frame and hands the chosen id to the caller's ACT, until ACT sets FINISH or an error
// is raised. The alert, the name entry and the description editor each supply a BUILD and an ACT
// to that loop. Input, dialog processing and display go through the hooks held here, so they can
// be replaced.
EDITORDIALOGS_HOOKS EDITORDIALOGSHOOKS;

// Assigning a fresh struct puts every hook back to its default at once.
void reset_editordialogs() { EDITORDIALOGSHOOKS = EDITORDIALOGS_HOOKS{}; }

// The cursor is drawn after the dialog so that it lies on top, and only when a hook for it is set.
void editordialogs_standins::show_frame() {
    CLS();
    DRAW_DIALOG();
    if (DIALOGXHOOKS.DRAW_CURSOR != nullptr) DIALOGXHOOKS.DRAW_CURSOR();
    SUPDATE();
}

// For an ACT that has run another dialog: the outer BUILD then runs again on the next pass, before
// DO_DIALOG.
void after_nested_dialog(EDITORLOOPTYP& L) {
    L.REBUILD = true;
    RESETFOCUSFADING = true;
}

void RUN_EDITORDIALOG(const std::function<void()>& BUILD, const std::function<void(int32_t ID, EDITORLOOPTYP& L)>& ACT,
                      bool CLEARMOUSE) {
    EDITORLOOPTYP loop;
    RESETFOCUSFADING = true;
    do {
        EDITORDIALOGSHOOKS.UPDATE_EVENT();
        TIMER_UPDATE();
        if (loop.REBUILD) {
            BUILD();
            // Cleared straight after BUILD, so a request made later by ACT lasts until the next
            // pass.
            loop.REBUILD = false;
        }
        const int32_t id = EDITORDIALOGSHOOKS.DO_DIALOG();
        EDITORDIALOGSHOOKS.SHOW();
        // ACT is called on every pass, whatever the id, so it must ignore ids it doesn't handle.
        // An error ends the loop without FINISH, which leaves a caller's result at its initial
        // false.
        ACT(id, loop);
    } while (!loop.FINISH && !ISERROR());
    if (CLEARMOUSE) MOUSEBUT = 0;
}

namespace {

constexpr int32_t NAMEENTRYW = 200;
constexpr int32_t NAMEENTRYLEN = 80;
constexpr int32_t FILTER_NAME = 1, FILTER_ANY = 0;

void empty_line() { INSERT_CR(0, -1, -1, -1, true); }

bool enter_name(const std::string& TITLE, const std::string& EDITNAME, std::string& S, int32_t FILTER) {
    bool ok = false;
    RUN_EDITORDIALOG(
        [&]() {
            BEGIN_DIALOG(TITLE, nullptr, false, 0, 0);
            // The entry line works on the caller's own string. No copy is kept here to restore on
            // Cancel, so the caller must go by the result.
            INSERT_EDLINE(NAME_ENTRY, EDITNAME, &S, NAMEENTRYW, NAMEENTRYLEN, FILTER, false);
            empty_line();
            INSERT_BUTTON(NAME_OK, LTR[IL_OK], true);
            INSERT_BUTTON(NAME_CANCEL, LTR[IL_OK + 1], true);
            INSERT_CR(0, -1, -1, -1, false);
            END_DIALOG(0, 0);  // gives the entry line the text input
            ASSIGN_RETESC(NAME_OK, NAME_CANCEL);
        },
        [&](int32_t ID, EDITORLOOPTYP& L) {
            if (ID != NAME_OK && ID != NAME_CANCEL) return;
            ok = ID == NAME_OK;
            L.FINISH = true;
        });
    return ok;
}

}  // namespace

// TEXT3 counts only together with a TEXT2, in the log as in the dialog. The log gets the full
// texts, while the dialog shows them through short_text.
void ALERT(const std::string& TEXT1, const std::string& TEXT2, const std::string& TEXT3) {
    // In the log too, where a designer finds later what was refused.
    LOGENTRY("alert: " + TEXT1 + (TEXT2.empty() ? "" : " " + TEXT2 + (TEXT3.empty() ? "" : " " + TEXT3)));
    RUN_EDITORDIALOG(
        [&]() {
            BEGIN_DIALOG(LTR[IL_WARNING], nullptr, false, 0, 0);
            INSERT_TEXTLINE(ALERT_LINE1, short_text(TEXT1));
            if (!TEXT2.empty()) {
                INSERT_CR(0, -1, -1, -1, false);
                INSERT_TEXTLINE(ALERT_LINE1 + 1, short_text(TEXT2));
                if (!TEXT3.empty()) {
                    INSERT_CR(0, -1, -1, -1, false);
                    INSERT_TEXTLINE(ALERT_LINE1 + 2, short_text(TEXT3));
                }
            }
            empty_line();
            INSERT_BUTTON(ALERT_OK, LTR[IL_OK], true);
            empty_line();
            END_DIALOG(0, 0);
            // With a single button, Return and Escape both close the alert.
            ASSIGN_RETESC(ALERT_OK, ALERT_OK);
        },
        [&](int32_t ID, EDITORLOOPTYP& L) { L.FINISH = ID == ALERT_OK; });
}

bool ENTER_NAME(const std::string& TITLE, const std::string& EDITNAME, std::string& S) {
    return enter_name(TITLE, EDITNAME, S, FILTER_NAME);
}

bool ENTER_AVATARNAME(const std::string& TITLE, const std::string& EDITNAME, std::string& S) {
    return enter_name(TITLE, EDITNAME, S, FILTER_ANY);
}

bool EDIT_DESCRIPTION() {
    // A LANGUAGE out of range falls back to entry 0, so the arrays are never indexed outside.
    const size_t lang = static_cast<size_t>(LANGUAGE >= 0 && LANGUAGE < LANGUAGEN ? LANGUAGE : 0);
    LITERALTYP& desc = MISSION.DESCRIPTION[lang];
    int32_t& linen = MISSION.DESCLINEN[lang];
    // Limits the stored count to 0..DESCEDITLINEN before it steers the copy: -1 becomes 0, and a
    // larger count stops at the buffer's length.
    const int32_t had = linen < 0 ? 0 : (linen > DESCEDITLINEN ? DESCEDITLINEN : linen);
    // Lines past the stored count are blanked, because TEXTBUFF is shared and may still hold other
    // text.
    for (int32_t k = 0; k < DESCEDITLINEN; k++) TEXTBUFF[k] = k < had ? desc[static_cast<size_t>(k)] : std::string();
    bool ok = false;
    RUN_EDITORDIALOG(
        [&]() {
            BEGIN_DIALOG(LTR[IL_EDITBRIEFING + 1], nullptr, false, 0, 0);
            INSERT_EDITOR(DESC_EDITOR, "", TEXTBUFF, DESCEDITLINEN, DESCEDITLINEN, misdesc_editor_width(), 0,
                          MISDESCEDITORFW);
            INSERT_SLIDEBAR(DESC_SCROLL, false, 0);
            empty_line();
            INSERT_BUTTON(DESC_OK, LTR[IL_OK], true);
            INSERT_BUTTON(DESC_CANCEL, LTR[IL_OK + 1], true);
            INSERT_CR(0, -1, -1, -1, false);
            END_DIALOG(0, 0);
            // Return stays with the editor, where it breaks the line.
            ASSIGN_KEY(KEYESCAPE, DESC_CANCEL);
        },
        [&](int32_t ID, EDITORLOOPTYP& L) {
            if (ID != DESC_OK && ID != DESC_CANCEL) return;
            ok = ID == DESC_OK;
            L.FINISH = true;
        });
    int32_t n = DESCEDITLINEN;
    // Runs after Cancel too, so a caller that wants the old description back must have kept its
    // own copy and check the result.
    PRINT_EDITOR(DESC_EDITOR, desc.data(), n);
    linen = n;
    return ok;
}
