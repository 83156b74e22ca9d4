// The user's settings (config.txt): display, sound, steering and the key bindings of every row.
#pragma once
#include <cstdint>
#include <string>

#include "world/frame.h"  // SCREENSHAKEF, which the world's frame reads

extern bool AUDIODEFAULT;
extern bool FULLSCREEN;  // always false: the game runs in a window
extern bool VSYNC;
extern int32_t BRIGHTUSER;
extern std::string SDISPLAY, SMODEFULL, SMODEWIN;  // "?": the native choice
extern int32_t SCREENSHAKE;                        // percent
// SCREENSHAKEF (SCREENSHAKE / 100) is declared with the world's frame.
extern bool MOVERELATIVE;
extern bool CROSSHAIRCAM;
extern int32_t MSENS;
extern bool SCROLLBOUNDS;
// The settings back to the values the program starts with (a settings file not read yet).
void reset_settings();

void LOAD_CFG();
// The display, modes, vsync and brightness the settings ask for (SDISPLAY, SMODEFULL, SMODEWIN,
// VSYNC, BRIGHTUSER; FULLSCREEN false), read before the window is made.  A play without a window
// reads them too: its view takes the window's size from them.
void read_display_settings();
void SAVE_CFG();
// Applies the chosen display and modes (SDISPLAY, SMODEFULL, SMODEWIN, FULLSCREEN) after the
// window moved to another display or the options changed them: the window centred on the
// display, bordered when it fits with its frame, the choices written back to the settings.
void CHANGE_DISPLAY();
double CALC_MSENSF(int32_t V);
long double CALC_BRIGHTF(int32_t V);
