/*
 * Clears the frame and the model-view matrix, and sets up GL's drawing state, viewport, input size
 * and cursor range.
 */
#include "game/play/window.h"

#include <SDL_opengl.h>

#include "framework/myinput.h"
#include "framework/myvideo.h"
#include "framework/myview.h"

bool INPUTFOCUS = false;

void CLS() {
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void OPENGL_RESET() {
    glClearColor(0, 0, 0, 1);
    for (int i = 0; i < 2; i++) {
        glClear(GL_COLOR_BUFFER_BIT);
        SUPDATE();
    }
    // New pixels mix by their alpha: at 0.25 a quarter comes from the source, the rest from the
    // screen.
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SETVIEWPORT(WINDOWZOOM);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    INPUT_RESIZE(VIDEOW, VIDEOH);
    CURSOR_RESET(CMDIALOGSUB, VIEW.W, VIEW.H, 0, 0, VIEW.W - 1, VIEW.H - 1, -1, -1, -1);
}
