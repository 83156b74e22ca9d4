// Stand-in until the real mission loop arrives: a cleared screen each frame; menu mode runs the
// current dialog procedure until it stops the loop, the other modes run until the mission has
// an outcome, Escape breaking a self-running one off.
#include "game/missionplay.h"

#include <SDL_opengl.h>

#include "framework/dialogx.h"
#include "framework/myinput.h"
#include "framework/myvideo.h"
#include "framework/timer.h"
#include "game/eventpump.h"
#include "model/kormain.h"
#include "model/kormission.h"

void GAME(int32_t MODE) {
    GAMEMODE = MODE;
    MISSION.OUTCOME = 0;
    INGAMESTATE = IGS_RUNNING;
    while (INGAMESTATE != IGS_STOP) {
        UPDATE_EVENT();
        TIMER_UPDATE();
        set_frame_clocks();
        glClear(GL_COLOR_BUFFER_BIT);
        if (MODE == M_DIALOG) {
            if (DIALOGPROC != nullptr) DIALOGPROC();
        } else {
            if (MODE == M_DEMO && FETCH_KEY(KEYESCAPE, true)) MISSION.OUTCOME = 2;
            if (MISSION.OUTCOME != 0) INGAMESTATE = IGS_STOP;
        }
        SUPDATE();
    }
    GAMEMODE = M_INACTIVE;
}
