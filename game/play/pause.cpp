#include "game/play/pause.h"

#include <algorithm>

#include "framework/kornum.h"
#include "framework/myinput.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/tuning.h"
#include "world/world.h"

int32_t MXBUFF = 0, MYBUFF = 0;

void reset_pause() {
    GAMEPAUSED = 0;
    MXBUFF = MYBUFF = 0;
}

void START_BREAK(int32_t R) {
    if (GAMEPAUSED == 0 && R != 0) {
        TIMER_PAUSE(1, true);
        SOUNDFADE(1);
        MXBUFF = ROUND_INT(AXISLIST[CURSORAXISX].VALUEMOVE);
        MYBUFF = ROUND_INT(AXISLIST[CURSORAXISY].VALUEMOVE);
        MOUSEBUT = 0;
        CLEAR_KEY();
    }
    GAMEPAUSED |= R;
}

void FINISH_BREAK(int32_t R) {
    const int32_t old = GAMEPAUSED;
    GAMEPAUSED &= ~R;
    if (old == 0 || GAMEPAUSED != 0) return;
    TIMER_PAUSE(1, false);
    MOUSEBUT = 0;
    CLEAR_KEY();
    SOUNDFADE(0);
    AXISLIST[CURSORAXISX].VALUEMOVE = MXBUFF;
    AXISLIST[CURSORAXISY].VALUEMOVE = MYBUFF;
}

void HANDLE_TIME() {
    if (FTIME == FTIMESET) return;
    double f = FTIME < FTIMESET ? std::min(FTIME / TUNING.FTIMECHANGE, FTIMESET)
                                : std::max(FTIME * TUNING.FTIMECHANGE, FTIMESET);
    CHANGE_TIME(f, false);
}

void INIT_GAMEMOUSE() {
    const int32_t p = VIEW.REFOBJ;
    if (p < 0 || p >= MAXIOBJS || IOBJS[p].TYP != SHIP) return;
    const IOBJTYP& ship = IOBJS[p];
    // Brought into 0 .. 360 whatever the view's angle: the cursor's sine table ends at 360.
    const double a = angle_norm(ship.ANGLE - VIEW.ANGLEVP);
    CURSOR_RESET(CMDIRECTION, VIEW.W, VIEW.H, 0, 0, VIEW.W - 1, VIEW.H - 1, ROUND_INT(a),
                 ROUND_INT(32 * ship.VANGLEMAX), ROUND_INT(1.25 * VIEW.RADARRADMAX));
    if (CURSORRUDDERMODE) IOBJS[p].DEBITANGLE = NOLINK;
}
