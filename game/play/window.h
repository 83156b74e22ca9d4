// The program's window as play and the screens share it: whether it has the input focus, the
// screen cleared, and GL's drawing state set up again once the window was made or changed.
#pragma once

extern bool INPUTFOCUS;  // the event pump's focus hold sets it; start-up sets it once the window is up

void CLS();
void OPENGL_RESET();
