// Editor dialogs answered by a script: each answer sees the built dialog and gives the id it
// activates; alerts are recorded and confirmed at once.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "editor/editordialogs.h"
#include "framework/dialogx.h"
#include "framework/myerror.h"
#include "gtest/gtest.h"
#include "model/kormain.h"

namespace scripted {

inline std::deque<std::function<int32_t()>> answers;
inline std::vector<std::vector<std::string>> alerts;

inline std::string title() { return DIALOGOBJN > 0 ? DIALOGOBJARRAY[0].NAME : ""; }

inline int32_t dialog() {
    if (title() == LTR[IL_WARNING] && FIND_OBJ(ALERT_OK) >= 0) {
        std::vector<std::string> shown;
        for (int32_t k = 0; k < 3; k++)
            if (int32_t i = FIND_OBJ(ALERT_LINE1 + k); i >= 0) shown.push_back(DIALOGOBJARRAY[i].NAME);
        alerts.push_back(shown);
        return ALERT_OK;
    }
    if (answers.empty()) {
        // A dialog nobody expected: stop the run instead of looping for ever.
        DOERROR("no answer for the dialog \"" + title() + "\"");
        return -1;
    }
    std::function<int32_t()> a = answers.front();
    answers.pop_front();
    return a();
}
inline void nothing() {}
// The dialogs answered from the script, nothing shown.
inline void start() {
    EDITORDIALOGSHOOKS.UPDATE_EVENT = nothing;
    EDITORDIALOGSHOOKS.DO_DIALOG = dialog;
    EDITORDIALOGSHOOKS.SHOW = nothing;
    answers.clear();
    alerts.clear();
}

inline std::function<int32_t()> press(int32_t ID) {
    return [ID]() { return ID; };
}
// Sets the value of element ID, as a click on it would, and activates it.
inline std::function<int32_t()> choose(int32_t ID, int32_t V) {
    return [=]() {
        const int32_t i = FIND_OBJ(ID);
        EXPECT_GE(i, 0) << ID;
        if (i >= 0) DIALOGOBJARRAY[i].V = V;
        return ID;
    };
}
// Types TEXT into the entry line ID and activates NEXT.
inline std::function<int32_t()> type(int32_t ID, const std::string& TEXT, int32_t NEXT) {
    return [=]() {
        const int32_t i = FIND_OBJ(ID);
        EXPECT_GE(i, 0) << ID;
        if (i >= 0) *DIALOGOBJARRAY[i].PEDIT = TEXT;
        return NEXT;
    };
}
// Runs F before this frame's map work and activates nothing.
inline std::function<int32_t()> then(const std::function<void()>& F) {
    return [F]() {
        F();
        return -1;
    };
}

// Lettering lines "line<n>" for the sections the editors use here.
inline void letterings(std::initializer_list<int32_t*> SECTIONS, int32_t LINES) {
    std::vector<std::string> l;
    for (int32_t* il : SECTIONS) {
        *il = static_cast<int32_t>(l.size());
        for (int32_t k = 0; k <= LINES; k++) l.push_back("line" + std::to_string(*il + k));
    }
    STRINGLIST& L = LETTERINGLIST;
    L.LIST = l;
    L.N = static_cast<int32_t>(l.size());
}

}  // namespace scripted
