#include "framework/sdlinit.h"

#include <SDL.h>

#include <mutex>
#include <string>

#include "framework/exitchain.h"
#include "framework/myerror.h"
#include "framework/mylog.h"

TTIMER TIMER[TIMERMAXN];
std::deque<THREADTYP> THREADS;
uint64_t MAINTHREADID = 0;

namespace {

// An error off the main thread is recorded and its worker told to quit, not the program ended
// there: the error unit learns of the threads from here.
void threads_to_errors() {
    MYERRORHOOKS.off_main_thread = THREADED;
    MYERRORHOOKS.quit_worker = SIGNALQUIT;
}

// Guards the shape of THREADS: the main thread adds slots while a worker may be searching.
std::mutex threads_mutex;

struct thread_start {
    THREADPROC proc;
    int32_t slot;
};

bool valid_slot(int32_t TNR) {
    std::lock_guard<std::mutex> lock(threads_mutex);
    return TNR >= 0 && TNR < static_cast<int32_t>(THREADS.size()) && THREADS[TNR].MUTEX != nullptr;
}

// The worker records its own id before its body runs, so a worker-side call made at once still
// finds the slot.
int thread_trampoline(void* data) {
    thread_start start = *static_cast<thread_start*>(data);
    delete static_cast<thread_start*>(data);
    {
        std::lock_guard<std::mutex> lock(threads_mutex);
        THREADS[start.slot].ID = static_cast<uint64_t>(SDL_ThreadID());
    }
    return start.proc(nullptr);
}

// Matched by the hatch, not by THREAD: a worker may run before START_THREAD has stored its
// handle, and a call it makes at once must still find its slot.
THREADTYP* own_slot() {
    uint64_t me = static_cast<uint64_t>(SDL_ThreadID());
    std::lock_guard<std::mutex> lock(threads_mutex);
    for (THREADTYP& t : THREADS)
        if (t.MUTEX != nullptr && t.ID == me) return &t;
    return nullptr;
}

bool valid_timer(int32_t NR) { return NR >= 0 && NR < TIMERMAXN; }

}  // namespace

void INIT_SDL() {
    for (int32_t i = 0; i < TIMERMAXN; i++) {
        TIMER[i].ID = 0;
        TIMER[i].PARAM = static_cast<uint32_t>(i);
        TIMER[i].PAUSED = false;
    }
    // No SDL audio: sound goes through OpenAL.
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) !=
        0) {
        DOERROR(std::string("sdl init ") + SDL_GetError());
        return;
    }
    add_exitproc(SDLEXIT);
    MAINTHREADID = static_cast<uint64_t>(SDL_ThreadID());
    threads_to_errors();
}

void SDLEXIT() {
    for (TTIMER& t : TIMER)
        if (t.ID > 0) SDL_RemoveTimer(t.ID);
    SDL_PumpEvents();
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_Quit();
    MAINTHREADID = 0;
    LOGENTRY("sdl done");
}

uint32_t TIMERCALLBACK(uint32_t INTERVAL, void* PARAM) {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    event.user.code = static_cast<Sint32>(*static_cast<uint32_t*>(PARAM));
    SDL_PushEvent(&event);
    return INTERVAL;
}

void START_TIMER(int32_t NR, uint32_t INTERVAL) {
    if (!valid_timer(NR) || TIMER[NR].ID != 0) return;
    TIMER[NR].ID = SDL_AddTimer(INTERVAL, TIMERCALLBACK, &TIMER[NR].PARAM);
    if (TIMER[NR].ID == 0) {
        DOERROR("timer starting " + std::to_string(NR) + " " + SDL_GetError());
        return;
    }
    TIMER[NR].INTERVAL = INTERVAL;
}

void PAUSE_TIMER(int32_t NR) {
    if (!valid_timer(NR) || TIMER[NR].ID == 0 || TIMER[NR].PAUSED) return;
    if (!SDL_RemoveTimer(TIMER[NR].ID)) {
        DOERROR("timer stopping " + std::to_string(NR) + " " + SDL_GetError());
        return;
    }
    TIMER[NR].PAUSED = true;
    TIMER[NR].ID = -1;
}

void RESUME_TIMER(int32_t NR) {
    if (!valid_timer(NR) || TIMER[NR].ID == 0 || !TIMER[NR].PAUSED) return;
    TIMER[NR].ID = SDL_AddTimer(TIMER[NR].INTERVAL, TIMERCALLBACK, &TIMER[NR].PARAM);
    if (TIMER[NR].ID == 0) {
        DOERROR("timer starting " + std::to_string(NR) + " " + SDL_GetError());
        return;
    }
    TIMER[NR].PAUSED = false;
}

int32_t START_THREAD(THREADPROC PROC) {
    threads_to_errors();
    int32_t slot;
    {
        std::lock_guard<std::mutex> lock(threads_mutex);
        slot = 0;
        while (slot < static_cast<int32_t>(THREADS.size()) && THREADS[slot].THREAD != nullptr) slot++;
        if (slot == static_cast<int32_t>(THREADS.size())) THREADS.emplace_back();
        THREADS[slot].MUTEX = SDL_CreateMutex();
        THREADS[slot].QUIT = false;
        THREADS[slot].ID = 0;
    }
    auto* start = new thread_start{PROC, slot};
    SDL_Thread* thread = SDL_CreateThread(thread_trampoline, nullptr, start);
    if (thread == nullptr) {
        delete start;
        {
            std::lock_guard<std::mutex> lock(threads_mutex);
            SDL_DestroyMutex(THREADS[slot].MUTEX);
            THREADS[slot].MUTEX = nullptr;
        }
        // A worker that never starts would leave the load screen turning forever.
        DOERROR(std::string("thread starting ") + SDL_GetError());
        return -1;
    }
    // ID is the trampoline's to set: SDL knows the new thread's id only once it runs, so asking
    // here could read 0 and overwrite the id the worker already stored.
    {
        std::lock_guard<std::mutex> lock(threads_mutex);
        THREADS[slot].THREAD = thread;
    }
    return slot;
}

void STOP_THREAD(int32_t TNR) {
    if (!valid_slot(TNR)) return;
    THREADTYP* t;
    {
        std::lock_guard<std::mutex> lock(threads_mutex);
        t = &THREADS[TNR];
    }
    SDL_LockMutex(t->MUTEX);
    t->QUIT = true;
    SDL_UnlockMutex(t->MUTEX);
    SDL_WaitThread(t->THREAD, nullptr);
    std::lock_guard<std::mutex> lock(threads_mutex);
    SDL_DestroyMutex(t->MUTEX);
    t->MUTEX = nullptr;
    t->THREAD = nullptr;
    t->ID = 0;
    t->QUIT = false;
}

bool THREADED() {
    if (MAINTHREADID == 0) return false;
    return static_cast<uint64_t>(SDL_ThreadID()) != MAINTHREADID;
}

void SIGNALQUIT() {
    THREADTYP* t = own_slot();
    if (!t) return;
    SDL_LockMutex(t->MUTEX);
    t->QUIT = true;
    SDL_UnlockMutex(t->MUTEX);
}

bool QUITTED(int32_t TNR) {
    if (!valid_slot(TNR)) return true;
    SDL_mutex* hatch = THREADS[TNR].MUTEX;
    SDL_LockMutex(hatch);
    bool quit = THREADS[TNR].QUIT;
    SDL_UnlockMutex(hatch);
    return quit;
}

void LOCK_HATCH(int32_t TNR) {
    if (valid_slot(TNR)) SDL_LockMutex(THREADS[TNR].MUTEX);
}

void UNLOCK_HATCH(int32_t TNR) {
    if (valid_slot(TNR)) SDL_UnlockMutex(THREADS[TNR].MUTEX);
}

void LOCK_HATCH() {
    if (THREADTYP* t = own_slot()) SDL_LockMutex(t->MUTEX);
}

void UNLOCK_HATCH() {
    if (THREADTYP* t = own_slot()) SDL_UnlockMutex(t->MUTEX);
}
