// Game speed and autopilot: the game-time factor set at once, and the autopilot modes, which
// take the player's ship out of the player's hands.
#include "world/player/gamespeed.h"

#include "framework/myview.h"
#include "framework/timer.h"
#include "model/kormain.h"  // AUTOPILOT, TARGETRECOM
#include "model/play.h"
#include "world/weapons/targeting.h"
#include "world/world.h"

void CHANGE_TIME(double FS, bool HARD) {
    FTIME = FS;
    world_sound.pitch();  // every voice follows the new speed
    TIMER_ZOOM(1, FS);
    if (HARD) PLAY.FTIMESET = FS;
}

void SET_AUTOPILOT(uint32_t VALUE) {
    if (PLAY.AUTOPILOT == VALUE) return;
    PLAY.AUTOPILOT = VALUE;
    PLAY.TARGETRECOM = NONE;
    const int32_t P = player_ship();
    if (!in_table(P, MAXIOBJS) || IOBJS[P].TYP != SHIP) return;
    if (VALUE == 0) {
        // Handed back to the player standing still, with no heading to keep.
        IOBJTYP& O = IOBJS[P];
        O.ship.SPEEDSET = 0;
        O.ship.SIDESPEEDSET = 0;
        O.DEBITANGLE = NOLINK;
    }
    DROP_TARGET(P);
}
