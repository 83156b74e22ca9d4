/*
 * Keeps the pause reasons as bits of PLAY.GAMEPAUSED, glides the game speed and sets up the
 * steering cursor. START_BREAK saves the cursor axes in PLAY when the first reason comes, and
 * FINISH_BREAK puts them back when the last one goes. Both must therefore see the same reason
 * bits.
 */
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

void reset_pause() {
    PLAY.GAMEPAUSED = 0;
    PLAY.MXBUFF = PLAY.MYBUFF = 0;
}

void START_BREAK(int32_t R) {
    // With reason 1 set, adding 2 gives 3 and skips this block, so the axes saved first are not
    // overwritten.
    if (PLAY.GAMEPAUSED == 0 && R != 0) {
        TIMER_PAUSE(1, true);
        SOUNDFADE(1);
        PLAY.MXBUFF = ROUND_INT(AXISLIST[CURSORAXISX].VALUEMOVE);
        PLAY.MYBUFF = ROUND_INT(AXISLIST[CURSORAXISY].VALUEMOVE);
        MOUSEBUT = 0;
        CLEAR_KEY();
    }
    PLAY.GAMEPAUSED |= R;
}

void FINISH_BREAK(int32_t R) {
    const int32_t old = PLAY.GAMEPAUSED;
    PLAY.GAMEPAUSED &= ~R;
    // Clearing 1 from 3 leaves 2, still paused; when nothing was set, there are no saved axes to
    // restore.
    if (old == 0 || PLAY.GAMEPAUSED != 0) return;
    TIMER_PAUSE(1, false);
    MOUSEBUT = 0;
    CLEAR_KEY();
    SOUNDFADE(0);
    AXISLIST[CURSORAXISX].VALUEMOVE = PLAY.MXBUFF;
    AXISLIST[CURSORAXISY].VALUEMOVE = PLAY.MYBUFF;
}

void HANDLE_TIME() {
    if (FTIME == PLAY.FTIMESET) return;
    // The clamp lands exactly on the target: with FTIMECHANGE at 0.5, going from 1 to 3 passes 2
    // and then takes 3 instead of 4.
    double f = FTIME < PLAY.FTIMESET ? std::min(FTIME / TUNING.FTIMECHANGE, PLAY.FTIMESET)
                                     : std::max(FTIME * TUNING.FTIMECHANGE, PLAY.FTIMESET);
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
