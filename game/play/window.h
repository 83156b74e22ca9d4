// The program's window as play and the screens share it: whether it has the input focus, the
// screen cleared, and GL's drawing state set up again once the window was made or changed.
#pragma once
#include <cstdint>

extern bool INPUTFOCUS;  // the event pump's focus hold sets it; start-up sets it once the window is up

// The zoom level the window's view is set up with; a play without a window sizes its view with
// it too.
constexpr int32_t WINDOWZOOM = 5;

void CLS();
void OPENGL_RESET();
