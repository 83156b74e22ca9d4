// A minimal pause: the reasons and the game clock.
#include "game/pause.h"

#include "framework/timer.h"
#include "model/kormain.h"

void START_BREAK(int32_t R) {
    if (GAMEPAUSED == 0 && R != 0) TIMER_PAUSE(1, true);
    GAMEPAUSED |= R;
}

void FINISH_BREAK(int32_t R) {
    const int32_t old = GAMEPAUSED;
    GAMEPAUSED &= ~R;
    if (old != 0 && GAMEPAUSED == 0) TIMER_PAUSE(1, false);
}

void HANDLE_TIME() {}

void INIT_GAMEMOUSE() {}
