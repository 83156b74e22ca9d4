// The editor's dialogs run as modal loops of their own, not as procedures of the menu stack:
// one loop routine for all of them, and the small dialogs every editor shares (the alert, the
// name entries and the mission description editor).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/dialogx.h"
#include "game/play/eventpump.h"

// The flags of one running editor dialog, set by its handler.
struct EDITORLOOPTYP {
    bool REBUILD = true;  // build the whole dialog again before the next frame
    bool FINISH = false;  // leave the loop after this frame
};
// A handler opened another modal dialog: the element table is that dialog's now, so this one is
// built again, and it starts without focus or fading as a dialog just opened does.
void after_nested_dialog(EDITORLOOPTYP& L);

// Runs an editor dialog until its handler sets FINISH (or a fatal error stops it): each frame
// the event pump and the clock, BUILD (BEGIN_DIALOG .. END_DIALOG) while a rebuild is due,
// DO_DIALOG, the screen cleared, the dialog and the cursor drawn, shown, then ACT with the id
// DO_DIALOG gave (negative: none).  The dialog opens without focus, drag or fading.  With
// CLEARMOUSE the mouse buttons are let go after the loop, so the click that closed the dialog
// does not reach the one below (the list editors, the object dialog, the message editors).
void RUN_EDITORDIALOG(const std::function<void()>& BUILD, const std::function<void(int32_t ID, EDITORLOOPTYP& L)>& ACT,
                      bool CLEARMOUSE = false);

// The frame's calls that need a window, and the yes/no question's runner; tests answer the
// dialogs through DO_DIALOG and show nothing.
namespace editordialogs_standins {
void show_frame();  // CLS, DRAW_DIALOG, the cursor, SUPDATE
}  // namespace editordialogs_standins
struct EDITORDIALOGS_HOOKS {
    void (*UPDATE_EVENT)() = ::UPDATE_EVENT;
    int32_t (*DO_DIALOG)() = ::DO_DIALOG;
    void (*SHOW)() = editordialogs_standins::show_frame;
    void (*DIALOGSERVER)(void (*P)()) = ::DIALOGSERVER;
};
extern EDITORDIALOGS_HOOKS EDITORDIALOGSHOOKS;
void reset_editordialogs();

// The ids of the small dialogs.
constexpr int32_t ALERT_LINE1 = 1, ALERT_OK = 4;
constexpr int32_t NAME_ENTRY = 1, NAME_OK = 2, NAME_CANCEL = 3;
constexpr int32_t DESC_EDITOR = 0, DESC_SCROLL = 1, DESC_OK = 2, DESC_CANCEL = 3;
constexpr int32_t DESCEDITLINEN = 5;  // the description editor always has five lines

// TEXT1 always, TEXT2 when not empty, TEXT3 when TEXT2 and TEXT3 are not empty; each line cut
// to 255 characters; OK (Return and Escape too) closes.
void ALERT(const std::string& TEXT1, const std::string& TEXT2, const std::string& TEXT3);
// One entry line editing S in place, at most 80 characters, names only (letters, digits,
// umlauts, blank, minus, underscore); true for OK.  After Cancel S may hold a part-edited text.
bool ENTER_NAME(const std::string& TITLE, const std::string& EDITNAME, std::string& S);
// The same for any characters.
bool ENTER_AVATARNAME(const std::string& TITLE, const std::string& EDITNAME, std::string& S);
// The description of the loaded mission in the current language, in five editor lines; the
// wrapped text is written back after OK and after Cancel alike (the caller keeps a copy of the
// mission), DESCLINEN the lines written.  True for OK.
bool EDIT_DESCRIPTION();
