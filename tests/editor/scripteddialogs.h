// The editor's dialogs answered headless: the loop's DO_DIALOG hook hands each built dialog to
// the next scripted answer, alerts are confirmed and recorded, the yes/no question takes the
// next scripted answer, and the lettering lines are "<section>+k", so a test reads which text
// a screen shows.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "editor/editordialogs.h"
#include "framework/dialogx.h"
#include "game/frontend/menuframe.h"
#include "model/kormain.h"
#include "support/krtest.h"

using lines = std::vector<std::string>;

// The answers the dialogs get, in order: each sees the built dialog and gives the id activated.
inline std::deque<std::function<int32_t()>> answers;
inline std::vector<lines> alerts;      // the lines of every alert shown, each confirmed at once
inline std::deque<int32_t> questions;  // answers of the yes/no question
inline std::vector<std::string> asked;
inline int32_t idle_frames = 0;

inline std::string title() { return DIALOGOBJN > 0 ? DIALOGOBJARRAY[0].NAME : ""; }

inline int32_t scripted_dialog() {
    if (title() == LTR[IL_WARNING] && FIND_OBJ(ALERT_OK) >= 0) {
        lines shown;
        for (int32_t k = 0; k < 3; k++)
            if (int32_t i = FIND_OBJ(ALERT_LINE1 + k); i >= 0) shown.push_back(DIALOGOBJARRAY[i].NAME);
        alerts.push_back(shown);
        return ALERT_OK;
    }
    if (answers.empty()) {
        // A dialog nobody expected: stop the run instead of looping for ever.
        if (++idle_frames > 3) DOERROR("no answer for the dialog \"" + title() + "\"");
        return -1;
    }
    idle_frames = 0;
    std::function<int32_t()> a = answers.front();
    answers.pop_front();
    return a();
}

inline void scripted_question(void (*)()) {
    asked.push_back(DIALOGSTRING);
    DIALOGINOUT = questions.empty() ? 0 : questions.front();
    if (!questions.empty()) questions.pop_front();
}

inline void nothing() {}

// An answer that activates ID.
inline std::function<int32_t()> press(int32_t ID) {
    return [ID]() { return ID; };
}
// An answer that types TEXT into the entry line ID and then activates NEXT.
inline std::function<int32_t()> type(int32_t ID, const std::string& TEXT, int32_t NEXT) {
    return [=]() {
        const int32_t i = FIND_OBJ(ID);
        EXPECT_GE(i, 0) << "no entry " << ID << " in \"" << title() << "\"";
        if (i >= 0) *DIALOGOBJARRAY[i].PEDIT = TEXT;
        return NEXT;
    };
}

// An answer that sets the value of element ID (a list's row, a check box, a radio group's
// option), as a click on it would, and activates it.
inline std::function<int32_t()> choose(int32_t ID, int32_t V) {
    return [=]() {
        const int32_t i = FIND_OBJ(ID);
        EXPECT_GE(i, 0) << "no element " << ID << " in \"" << title() << "\"";
        if (i >= 0) DIALOGOBJARRAY[i].V = V;
        return ID;
    };
}
// An answer that looks at the dialog and then activates NEXT.
inline std::function<int32_t()> look(const std::function<void()>& SEE, int32_t NEXT) {
    return [=]() {
        SEE();
        return NEXT;
    };
}
// An answer that runs F and activates nothing (a frame of a screen that runs on without a click).
inline std::function<int32_t()> then(const std::function<void()>& F) {
    return [F]() {
        F();
        return -1;
    };
}

inline bool selectable(int32_t ID) {
    const int32_t i = FIND_OBJ(ID);
    return i >= 0 && DIALOGOBJARRAY[i].SELECTABLE;
}
// The rows of list ID as the dialog shows them.
inline lines rows_of(int32_t ID) {
    const int32_t i = FIND_OBJ(ID);
    if (i < 0) return {};
    return lines(DIALOGOBJARRAY[i].P, DIALOGOBJARRAY[i].P + DIALOGOBJARRAY[i].N);
}

// The lettering lines the screens use: each index gets lines "<name>+k".
inline void letterings() {
    lines l;
    auto section = [&](int32_t& IL, const std::string& NAME) {
        IL = static_cast<int32_t>(l.size());
        l.push_back(NAME);
        for (int32_t k = 1; k <= 30; k++) l.push_back(NAME + "+" + std::to_string(k));
    };
    section(IL_OK, "ok");
    section(IL_WARNING, "warning");
    section(IL_CANCEL, "cancel");
    section(IL_NAME, "name");
    section(IL_NEW, "new");
    section(IL_DELETE, "delete");
    section(IL_MOVE, "move");
    section(IL_EDIT, "edit");
    section(IL_ALERT, "alert");
    section(IL_EDITCAMPAIGNS, "campaigns");
    section(IL_EDITCAMPAIGN, "campaign");
    section(IL_EDITBRIEFING, "briefing");
    section(IL_CONFIRM, "confirm");
    section(IL_BACK, "back");
    section(IL_NONAME, "noname");
    section(IL_EDITEPISODES, "episodes");
    section(IL_EDITEPISODE, "episode");
    section(IL_SELECTMISSION, "choose");
    section(IL_EDITMISSIONS, "missions");
    section(IL_EDITMISSION, "mission");
    section(IL_GETMISSIONNAMES, "missionnames");
    section(IL_OF, "of");
    section(IL_EDITCONTROLS, "controls");
    section(IL_EDITCONTROL, "control");
    section(IL_EDITCONDITION, "condition");
    section(IL_EDITACT, "act");
    // the message and name-list editors
    section(IL_NDME, "ndme");
    section(IL_EDITTEXTSERIES, "serieslist");
    section(IL_EDITTEXTSERIE, "series");
    section(IL_EDITTEXT, "message");
    section(IL_EDITAVATARNAME, "avatars");
    section(IL_EDITCOUNTER, "counters");
    section(IL_EDITCLOCK, "clocks");
    section(IL_EDITSWITCH, "switches");
    set_list(LETTERINGLIST, l);
}

// Lettering lines "line<n>" (n the line's index) for the SECTIONS only, LINES after each head.
inline void numbered_letterings(std::initializer_list<int32_t*> SECTIONS, int32_t LINES) {
    lines l;
    for (int32_t* il : SECTIONS) {
        *il = static_cast<int32_t>(l.size());
        for (int32_t k = 0; k <= LINES; k++) l.push_back("line" + std::to_string(*il + k));
    }
    set_list(LETTERINGLIST, l);
}

// The dialogs of the editor answered by the script above, nothing drawn; the records empty.
inline void install_scripted_dialogs() {
    EDITORDIALOGSHOOKS.UPDATE_EVENT = nothing;
    EDITORDIALOGSHOOKS.DO_DIALOG = scripted_dialog;
    EDITORDIALOGSHOOKS.SHOW = nothing;
    EDITORDIALOGSHOOKS.DIALOGSERVER = scripted_question;
    answers.clear();
    alerts.clear();
    questions.clear();
    asked.clear();
    idle_frames = 0;
}
