// A minimal pump: the pending events are taken off the queue and the input integrated.
#include "game/eventpump.h"

#include <SDL.h>

#include "framework/dialogx.h"
#include "framework/myinput.h"

void UPDATE_EVENT() {
    SDL_Event E;
    while (SDL_PollEvent(&E) != 0) {
        if (E.type == SDL_KEYDOWN || E.type == SDL_KEYUP) {
            int32_t code = static_cast<int32_t>(E.key.keysym.scancode);
            if (code >= 0 && code < MAXKEYN) UPDATE_KEY(code, E.type == SDL_KEYDOWN);
        }
    }
}

void DIALOGSERVER(void (*P)()) {
    DIALOGBEGIN(P);
    while (DIALOGSTACKTOP >= 0) {
        UPDATE_EVENT();
        if (DIALOGPROC != nullptr) DIALOGPROC();
    }
}
