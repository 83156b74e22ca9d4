// SDL start-up and shutdown, worker threads with their hatch, and the periodic timers that
// post the program's regular ticks as SDL user events.
#pragma once
#include <cstdint>
#include <deque>

struct SDL_Thread;
struct SDL_mutex;

struct TTIMER {             // one timer slot
    int32_t ID = 0;         // 0: never started; -1: paused; otherwise the SDL timer id
    uint32_t INTERVAL = 0;  // ms
    uint32_t PARAM = 0;     // the slot number; its address is the timer's user data
    bool PAUSED = false;
};

constexpr int32_t TIMERMAXN = 4;
extern TTIMER TIMER[TIMERMAXN];

struct THREADTYP {                 // one worker slot
    SDL_Thread* THREAD = nullptr;  // none marks a free slot
    uint64_t ID = 0;               // SDL thread id of the worker (full width: ids are addresses)
    SDL_mutex* MUTEX = nullptr;    // the hatch
    bool QUIT = false;             // finished, or told to; only touched under the hatch
};

// Slots are reused and never removed; a deque keeps a slot in place while the table grows.
extern std::deque<THREADTYP> THREADS;
extern uint64_t MAINTHREADID;  // 0 until INIT_SDL

using THREADPROC = int32_t (*)(void* DATA);

void INIT_SDL();
void SDLEXIT();

void START_TIMER(int32_t NR, uint32_t INTERVAL);
void PAUSE_TIMER(int32_t NR);
void RESUME_TIMER(int32_t NR);
uint32_t TIMERCALLBACK(uint32_t INTERVAL, void* PARAM);

int32_t START_THREAD(THREADPROC PROC);
void STOP_THREAD(int32_t TNR);
bool THREADED();
void SIGNALQUIT();
bool QUITTED(int32_t TNR);
void LOCK_HATCH(int32_t TNR);
void UNLOCK_HATCH(int32_t TNR);
void LOCK_HATCH();
void UNLOCK_HATCH();
