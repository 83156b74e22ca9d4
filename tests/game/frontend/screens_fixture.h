// The new-game screen's and the debriefing's letterings over the menu screens' test folder:
// level texts "not reached", "locked" and "level 0" .. "level 9", the one-off button, and the
// debriefing's lines "debrief K".
#pragma once
#include <string>
#include <vector>

#include "menuframe_fixture.h"
#include "model/kormain.h"

namespace menutest {

inline std::string level_name(int I) { return "level " + std::to_string(I); }
inline std::string debrief_text(int K) { return "debrief " + std::to_string(K); }
constexpr const char* NOTREACHED_TEXT = "not reached";
constexpr const char* LOCKED_TEXT = "locked";
constexpr const char* ONEOFF_TEXT = "one-off";

struct ScreensDir : MenuDir {
    void SetUp() override {
        MenuDir::SetUp();
        std::vector<std::string> l = LETTERINGLIST.LIST;
        IL_CANCEL = 3;
        IL_LEVELS = static_cast<int32_t>(l.size());
        l.push_back("tag_levels");
        l.push_back(NOTREACHED_TEXT);
        l.push_back(LOCKED_TEXT);
        for (int i = 0; i < 10; i++) l.push_back(level_name(i));
        IL_NEWGAME = static_cast<int32_t>(l.size());
        l.push_back("tag_newgame");
        l.push_back("one-off headline");
        l.push_back(ONEOFF_TEXT);
        IL_DEBRIEFING = static_cast<int32_t>(l.size());
        l.push_back("tag_debriefing");
        for (int k = 1; k <= 26; k++) l.push_back(debrief_text(k));
        set_list(LETTERINGLIST, l);
    }
    static const DIALOGOBJTYP* element(int32_t ID) {
        const int32_t i = FIND_OBJ(ID);
        return i < 0 ? nullptr : &DIALOGOBJARRAY[i];
    }
    // A click on the middle of the element with id ID: pressed this frame, released the next.
    static void click(int32_t ID, int32_t FRAME, int32_t AT) {
        if (FRAME == AT) {
            const int32_t i = FIND_OBJ(ID);
            if (i < 0) return;
            MOUSEX = DIALOGOBJARRAY[i].X + DIALOGOBJARRAY[i].W / 2;
            MOUSEY = DIALOGOBJARRAY[i].Y + DIALOGOBJARRAY[i].H / 2;
            UPDATE_MOUSEBUT(1);
        } else if (FRAME == AT + 1) {
            UPDATE_MOUSEBUT(-1);
        }
    }
};

}  // namespace menutest
