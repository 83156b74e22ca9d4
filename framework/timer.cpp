#include "framework/timer.h"

#include <SDL.h>

#include <string>

#include "framework/kornum.h"
#include "framework/mylog.h"

WATCHTYP WATCH[WATCHN];
uint32_t LASTTC = 0;
bool OUTPUTBLOCKTIME = true;
double FTIME = 1.0;

int32_t CLOCK = 0;
double CLOCK200 = 0;
double CLOCK30 = 0;
double CLOCK25 = 0;
double CLOCK_0_200 = 0;

TIMER_HOOKS TIMERHOOKS;

namespace {

// A frame longer than this was a hiccup (loading, a dragged window, a debugger), not play.
constexpr uint32_t MAXPERIOD = 500;

bool valid_watch(int32_t NR) { return NR >= 0 && NR < WATCHN; }

}  // namespace

void reset_timer() {
    TIMERHOOKS = TIMER_HOOKS{};
    LASTTC = 0;
    for (WATCHTYP& w : WATCH) w = WATCHTYP{};
    OUTPUTBLOCKTIME = true;
    FTIME = 1.0;
    CLOCK = 0;
    CLOCK200 = CLOCK30 = CLOCK25 = CLOCK_0_200 = 0;
}

void restart_game_clock() {
    WATCHTYP& G = WATCH[1];
    G.FCOUNT = 0;
    G.COUNT = G.LASTCOUNT = G.CLOCK = 0;
}

void TIMER_UPDATE() {
    uint32_t TC = TIMERHOOKS.tick_source();
    // Unsigned difference: right across the tick counter's wrap after 49 days.
    uint32_t PERIOD = LASTTC != 0 ? TC - LASTTC : 0;
    LASTTC = TC;
    if (PERIOD > MAXPERIOD) {
        if (OUTPUTBLOCKTIME) LOGENTRY(" -- program was blocked for " + std::to_string(PERIOD) + " ms");
        PERIOD = 0;
    }
    for (WATCHTYP& w : WATCH) {
        if (!w.PAUSED) {
            // Round the running total, not each frame's share, so that the CLOCKs add up to it.
            w.FCOUNT += static_cast<long double>(PERIOD) * w.FAK;
            w.COUNT = ROUND_INT_EXT(w.FCOUNT);
            w.CLOCK = w.COUNT - w.LASTCOUNT;
            w.LASTCOUNT = w.COUNT;
        } else {
            w.CLOCK = 0;
        }
        w.PAUSED = w.PAUSEREQUEST;
        w.FAK = w.FAKREQUEST;
    }
}

void TIMER_PAUSE(int32_t NR, bool PAUSEREQUEST) {
    if (valid_watch(NR)) WATCH[NR].PAUSEREQUEST = PAUSEREQUEST;
}

void TIMER_ZOOM(int32_t NR, double FAKREQUEST) {
    if (valid_watch(NR)) WATCH[NR].FAKREQUEST = FAKREQUEST;
}

void set_frame_clocks() {
    CLOCK = WATCH[1].CLOCK;
    CLOCK200 = CLOCK / 200.0;
    CLOCK30 = CLOCK / 30.0;
    CLOCK25 = CLOCK / 25.0;
    CLOCK_0_200 = WATCH[0].CLOCK / 200.0;
}
