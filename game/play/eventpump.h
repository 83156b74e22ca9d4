// The event pump: the one place that reads the window system's events, once per frame of
// every screen loop, before the clock update.  It holds the whole program while the window
// lacks focus, feeds the input module, runs the periodic timer jobs on the main thread and
// ends the program on a close request.  DIALOGSERVER runs a dialog procedure modally over a
// cleared screen.
//
// Two test hooks, read at the first pump and inert without their environment variables:
// KR_SCRIPT names a file of input commands the pump performs before it polls (the format is
// in README.md), and KR_FIXED_TICK=<ms> advances the clocks by that many milliseconds
// per pump and posts the timer events from that time instead of the system's; with it the
// general generator's clock seed is KR_SEED (an integer, 1 without it), so a run repeats.
#pragma once
#include <cstdint>
#include <string>

#include "framework/myinput.h"  // HANDLE_INPUT
#include "framework/sdlinit.h"  // TIMERMAXN
#include "game/play/pause.h"    // HANDLE_TIME

void UPDATE_EVENT();
void DIALOGSERVER(void (*P)());

using FOCUSPROC = bool (*)();
namespace eventpump_standins {
// A program without a window (tests, the benchmarks) has no focus to lose: it never holds.
bool window_has_focus();
bool mouse_has_focus();
void sleep_a_round();
void sound_job();
}  // namespace eventpump_standins
struct EVENTPUMP_HOOKS {
    // Where the pump asks whether the window has keyboard and mouse focus; tests put fakes here.
    FOCUSPROC window_focus = eventpump_standins::window_has_focus;  // GET_WINDOWFOCUS, always true without a window
    FOCUSPROC mouse_focus = eventpump_standins::mouse_has_focus;    // GET_MOUSEFOCUS, always true without a window
    // One round of the focus hold; SDL_Delay(10) so a held program uses almost no processor time.
    void (*hold_wait)() = eventpump_standins::sleep_a_round;
    // The job of each timer user event (code = slot): 1 sound, 2 game-time factor, 3 input tick.
    void (*TIMERJOB[TIMERMAXN])() = {nullptr, eventpump_standins::sound_job, ::HANDLE_TIME, ::HANDLE_INPUT};
};
extern EVENTPUMP_HOOKS EVENTPUMPHOOKS;

// The last presented frame as a binary PPM in FILE, as the script's "shot" takes it; a warning
// without a window, a fatal error naming the file when it cannot be written.
void WRITE_SHOT(const std::string& FILE);

// A script's commands that have run (for tests) and whether a script is still running.
int32_t script_line_count();
bool script_running();

// Reads KR_FIXED_TICK and KR_SEED once; the start-up calls it before its clocks first run, the
// first pump otherwise.  With a fixed tick the clock seed is taken again at once.
void read_fixed_tick();
// The fixed tick's step in ms, 0 when the clocks run on the system's time.
int32_t fixed_tick_ms();

// Focus state as at program start, the real focus sources and jobs, the hooks unread.
void reset_eventpump();
