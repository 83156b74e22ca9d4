// Stand-in until the real pump arrives: events into the input unit, a close request ends the
// program, a modal dialog over a cleared screen.
#include "game/eventpump.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include "framework/dialogx.h"
#include "framework/exitchain.h"
#include "framework/myinput.h"
#include "framework/myvideo.h"
#include "framework/timer.h"

void UPDATE_EVENT() {
    begin_input_frame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) halt_program(0);
        feed_input_event(e);
    }
}

void DIALOGSERVER(void (*P)()) {
    DIALOGBEGIN(P);
    while (DIALOGSTATE != D_FINISH) {
        UPDATE_EVENT();
        TIMER_UPDATE();
        glClear(GL_COLOR_BUFFER_BIT);
        if (DIALOGPROC != nullptr) DIALOGPROC();
        SUPDATE();
    }
}
