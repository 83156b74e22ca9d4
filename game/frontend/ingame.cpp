#include "game/frontend/ingame.h"

#include "framework/dialogx.h"
#include "framework/myview.h"
#include "game/frontend/mainloop.h"
#include "game/frontend/menuframe.h"
#include "game/frontend/options.h"  // add_key_rows
#include "game/play/pause.h"
#include "model/gamectrl.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "world/world.h"

namespace {

void line() { INSERT_CR(0, -1, -1, -1, false); }

void begin_group() {
    BEGIN_CLUSTER();
    DIALOGOBJARRAY[CURFRAME].DRAWCNTBG = MY_DRAW_BG;
}

// The frame's close: the group, the column in the middle of the canvas, the dialog centred.
void end_screen() {
    END_FRAME();
    INSERT_CR(0, 0, -1, -1, false);
    END_DIALOG(0, 0);
}

void build_ingame() {
    BEGIN_DIALOG("", nullptr, true, VIEW.W, VIEW.H);
    begin_group();
    ASSIGN_BUTTONWIDTH(INGAMEBUTTONW);
    for (int32_t k = INGAME_CONTINUE; k <= INGAME_SELFDESTRUCT; k++) {
        INSERT_BUTTON(k, LTR[IL_INGAME + k + 1], k != INGAME_SELFDESTRUCT || selfdestruct_offered());
        line();
    }
    end_screen();
}

bool ingame_closes(int32_t ID) {
    return ID == INGAME_CONTINUE || (ID == INGAME_SELFDESTRUCT && selfdestruct_offered());
}

// Leaving the menu returns to play in the same frame.
void leave_ingame(int32_t ID) {
    if (ID == INGAME_SELFDESTRUCT) SELF_DESTRUCT();
    GAMEMODE = M_ACTION;
    FINISH_BREAK(BRIGD);
    INIT_GAMEMOUSE();
}

void rows_showkeys() {
    TEXTBUFFN = 0;
    uint64_t headings = 0;
    add_key_rows(binding_row(), headings);
}

void build_showkeys() {
    BEGIN_DIALOG("", nullptr, true, VIEW.W, VIEW.H);
    begin_group();
    INSERT_LIST(SHOWKEYS_LIST, "", &TEXTBUFF[0], TEXTBUFFN, 0, SHOWKEYSROWS, SHOWKEYSW, nullptr);
    // Read only: no row is marked as chosen, and the rows do not move under the cursor.
    DIALOGOBJTYP& l = DIALOGOBJARRAY[DIALOGOBJN - 1];
    l.VSHOW = false;
    l.DRAGABLE = false;
    INSERT_SLIDEBAR(SHOWKEYS_SCROLL, false, 0);
    line();
    INSERT_BUTTON(SHOWKEYS_BACK, LTR[IL_BACK], true);
    line();
    end_screen();
    ASSIGN_RETESC(SHOWKEYS_BACK, SHOWKEYS_BACK);
}

bool showkeys_closes(int32_t ID) { return ID == SHOWKEYS_BACK; }

}  // namespace

bool selfdestruct_offered() {
    return MISSION.RUN.OUTCOME == OUTCOME_NONE && player_ship_live() && is_alive(player_ship());
}

void SELF_DESTRUCT() {
    if (!selfdestruct_offered()) return;
    const int32_t ship = player_ship();
    const int32_t model = IOBJS[ship].ship.SHIPTYPUS;
    const int32_t explosion = in_table(model, static_cast<int64_t>(SHIPARRAY.size()))
                                  ? SHIPARRAY[static_cast<size_t>(model)].EXPLOSION
                                  : NONE;
    GET_EXPLOSION(ship, explosion, NONE, false);
    FINISH_BREAK(BRALL);
}

void INGAMEDIALOG() {
    const int32_t id = screen_frame({nullptr, build_ingame, ingame_closes, nullptr, leave_ingame});
    // The sub-screens go on the stack over the menu, which is built again when they return.
    if (id == INGAME_KEYS) DIALOGBEGIN(SHOW_KEYS);
    if (id == INGAME_OPTIONS) DIALOGBEGIN(MAINLOOPHOOKS.DO_OPTIONS);
}

void SHOW_KEYS() { screen_frame({rows_showkeys, build_showkeys, showkeys_closes, nullptr, nullptr}); }
