#include "game/frontend/newgame.h"

#include <algorithm>

#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/myview.h"
#include "game/campaign/runrecord.h"
#include "game/frontend/menuframe.h"
#include "model/kormain.h"

const int32_t STARTLEVELSTEPS[STARTLEVELSTEPN] = {0, 2, 3, 5, 6, 8};

NEWGAMEBUTTONTYP newgame_button(int32_t I, int32_t REACHED) {
    REACHED = std::clamp(REACHED, 0, MAXLEVELN);
    NEWGAMEBUTTONTYP b;
    b.ID = I + 1;
    b.STARTLEVEL =
        std::find(STARTLEVELSTEPS, STARTLEVELSTEPS + STARTLEVELSTEPN, I) != STARTLEVELSTEPS + STARTLEVELSTEPN;
    const bool reached = I < REACHED;
    if (reached) {
        b.LINE = LEVELNAME_LINE + I;
        b.SELECTABLE = b.STARTLEVEL;
    } else if (!b.STARTLEVEL || I == 0) {
        // The first level is always open, shown as not yet reached.
        b.LINE = NOTREACHED_LINE;
        b.SELECTABLE = I == 0;
    } else {
        b.LINE = LOCKED_LINE;
    }
    return b;
}

std::string newgame_caption(const NEWGAMEBUTTONTYP& B) { return LTR[IL_LEVELS + B.LINE]; }

namespace {

struct levelgroup {
    const char* CAPTION;
    int32_t FIRST, LAST;  // level indices
};
const levelgroup GROUPS[] = {{"1 - 3", 0, 2}, {"4 - 6", 3, 5}, {"7 - 9", 6, 8}, {"Final", 9, 9}};

void begin_group() {
    BEGIN_CLUSTER();
    DIALOGOBJARRAY[CURFRAME].DRAWCNTBG = MY_DRAW_BG;
}

// A group ends where the next one starts beside it.
void end_group() { END_FRAME(); }

void level_button(int32_t I) {
    const NEWGAMEBUTTONTYP b = newgame_button(I, MAXLEVEL);
    INSERT_BUTTON(b.ID, newgame_caption(b), b.SELECTABLE);
    if (!b.STARTLEVEL) {
        DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJN - 1];
        e.DRAWCNTBG = MY_DRAW_BUTTON_BG;
        e.DRAWCNTTITLE = MY_DRAW_TITLE;
    }
    INSERT_CR(0, -1, -1, -1, false);
}

void build_newgame() {
    BEGIN_DIALOG("", nullptr, true, VIEW.W, VIEW.H);
    // As in the main menu, the screen flows top to bottom inside one line of the canvas.
    BEGIN_CLUSTER();
    ASSIGN_BUTTONWIDTH(160);

    begin_group();
    INSERT_BUTTON(NEWGAME_ONEOFF, LTR[IL_NEWGAME + 2], true);
    INSERT_CR(0, -1, -1, -1, false);
    end_group();
    INSERT_CR(0, -1, -1, -1, false);

    // The four groups side by side.
    for (const levelgroup& g : GROUPS) {
        begin_group();
        INSERT_TEXTLINE(NEWGAME_GROUPCAPTION, g.CAPTION);
        INSERT_CR(0, -1, -1, -1, false);
        for (int32_t i = g.FIRST; i <= g.LAST; i++) level_button(i);
        end_group();
    }
    INSERT_CR(0, -1, -1, -1, false);

    begin_group();
    AUTO_BUTTONWIDTH();
    INSERT_BUTTON(NEWGAME_CANCEL, LTR[IL_CANCEL], true);
    INSERT_CR(0, -1, -1, -1, false);
    end_group();
    INSERT_CR(0, -1, -1, -1, false);

    END_FRAME();
    INSERT_CR(0, 0, -1, -1, false);  // the column in the middle of the canvas
    END_DIALOG(0, 0);
    ASSIGN_RETESC(-1, NEWGAME_CANCEL);
}

bool newgame_closes(int32_t ID) { return ID >= 1 && ID <= NEWGAME_CANCEL; }

}  // namespace

void DO_NEWGAME() {
    CHANGE_FONT(0.7, 0.7);
    screen_frame({nullptr, build_newgame, newgame_closes, nullptr});
    CHANGE_FONT(0.5, 0.5);
}
