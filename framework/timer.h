// Frame clocks: every motion and fade of the game is measured in their milliseconds.  Each
// screen loop calls TIMER_UPDATE once per frame; readers take a watch's CLOCK (this frame) or
// COUNT (since start) and never read the system clock themselves.
#pragma once
#include <SDL_timer.h>  // SDL_GetTicks

#include <cstdint>

struct WATCHTYP {            // one clock
    long double FCOUNT = 0;  // accumulated, scaled ms; rounded once, so slow motion loses no fraction
    int32_t COUNT = 0;       // FCOUNT rounded
    int32_t LASTCOUNT = 0;
    int32_t CLOCK = 0;  // ms advanced by the last update, 0 while paused
    bool PAUSED = false;
    bool PAUSEREQUEST = false;  // takes effect at the end of the next update
    double FAK = 1.0;           // speed factor, below 1 = slow motion
    double FAKREQUEST = 1.0;
};

// Watch 0: interface time (dialogs, load screen, fades); watch 1: game time (slow motion,
// breaks); watch 2: spare.
constexpr int32_t WATCHN = 3;
extern WATCHTYP WATCH[WATCHN];
extern uint32_t LASTTC;       // tick count at the previous update, 0 before the first
extern bool OUTPUTBLOCKTIME;  // log frames longer than 500 ms
extern double FTIME;          // the game's current speed factor

// The frame's time steps, taken from the watches by set_frame_clocks.
extern int32_t CLOCK;       // game ms of this frame (watch 1)
extern double CLOCK200;     // CLOCK / 200: step for values given per 200 ms
extern double CLOCK30;      // CLOCK / 30: step for turn rates
extern double CLOCK25;      // CLOCK / 25
extern double CLOCK_0_200;  // interface ms of this frame (watch 0) / 200

// Where TIMER_UPDATE reads the time: SDL's millisecond tick count; tests put a fake here.
using TICKSOURCE = uint32_t (*)();
struct TIMER_HOOKS {
    TICKSOURCE tick_source = SDL_GetTicks;
};
extern TIMER_HOOKS TIMERHOOKS;

// Every clock back to zero, running at factor 1, long frames logged, ticks from SDL.
void reset_timer();

void TIMER_UPDATE();
// Game time (watch 1) back to 0 with nothing advanced this frame, its speed and pause kept: a
// mission's times start from there.
void restart_game_clock();
void TIMER_PAUSE(int32_t NR, bool PAUSEREQUEST);
void TIMER_ZOOM(int32_t NR, double FAKREQUEST);

// CLOCK, CLOCK200, CLOCK30, CLOCK25 from watch 1 and CLOCK_0_200 from watch 0; the mission
// loop calls it right after TIMER_UPDATE.
void set_frame_clocks();
