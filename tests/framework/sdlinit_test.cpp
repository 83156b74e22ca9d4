#include "framework/sdlinit.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>

#include "support/krtest.h"

namespace {

struct SdlTest : testing::Test {
    FatalTrap trap;
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        INIT_SDL();
        ASSERT_FALSE(ISERROR()) << error_message();
    }
    void TearDown() override { SDLEXIT(); }
};

// Counts the user events of each timer slot that arrive within MS milliseconds.
std::vector<int> count_ticks(uint32_t MS) {
    std::vector<int> counts(TIMERMAXN, 0);
    uint32_t end = SDL_GetTicks() + MS;
    while (SDL_GetTicks() < end) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_USEREVENT && e.user.code >= 0 && e.user.code < TIMERMAXN) counts[e.user.code]++;
        SDL_Delay(1);
    }
    return counts;
}

std::atomic<bool> worker_saw_threaded{false};
int32_t quitting_worker(void*) {
    worker_saw_threaded = THREADED();
    SIGNALQUIT();
    return 0;
}

// Runs until the main thread tells it to stop; it is the only worker, so its slot is 0.
int32_t waiting_worker(void*) {
    while (!QUITTED(0)) SDL_Delay(1);
    return 0;
}

// Waits up to MS milliseconds for DONE; a worker that never gets there fails the test
// instead of hanging it.
template <typename PRED>
bool wait_for(PRED DONE, uint32_t MS = 5000) {
    uint32_t end = SDL_GetTicks() + MS;
    while (!DONE()) {
        if (SDL_GetTicks() > end) return false;
        SDL_Delay(1);
    }
    return true;
}

// What a loading worker shares with the main thread: written only under the worker's hatch.
// The two halves are written with a pause between them, so a reader that does not hold the
// same hatch sees them torn apart.
struct shared_progress {
    int first = 0;
    int second = 0;
} progress;

int32_t publishing_worker(void*) {
    LOCK_HATCH();
    progress.first = 1;
    SDL_Delay(15);
    progress.second = 1;
    UNLOCK_HATCH();
    SDL_Delay(5);  // goes on working after it published
    SIGNALQUIT();
    return 0;
}

}  // namespace

TEST_F(SdlTest, AWorkerPublishesUnderItsHatchAndFinishes) {
    for (int round = 0; round < 5; round++) {
        SCOPED_TRACE(round);
        progress = {};
        int32_t t = START_THREAD(publishing_worker);
        ASSERT_EQ(t, 0);
        bool torn = false;
        bool published = wait_for([&] {
            LOCK_HATCH(t);
            shared_progress seen = progress;
            UNLOCK_HATCH(t);
            if (seen.first != seen.second) torn = true;
            return seen.second == 1;
        });
        EXPECT_TRUE(published);
        EXPECT_FALSE(torn) << "read the flag while the worker was writing it";
        EXPECT_TRUE(wait_for([&] { return QUITTED(t); })) << "the worker's finish was lost";
        STOP_THREAD(t);
        EXPECT_EQ(THREADS[t].THREAD, nullptr);
    }
}

TEST(SdlThreads, ThreadedIsFalseBeforeStart) { EXPECT_FALSE(THREADED()); }

TEST_F(SdlTest, WorkerSignalsQuitAndItsSlotIsReused) {
    EXPECT_FALSE(THREADED());
    int32_t first = START_THREAD(quitting_worker);
    EXPECT_EQ(first, 0);
    while (!QUITTED(first)) SDL_Delay(1);
    STOP_THREAD(first);
    EXPECT_TRUE(worker_saw_threaded);
    EXPECT_EQ(START_THREAD(quitting_worker), 0);
    while (!QUITTED(0)) SDL_Delay(1);
    STOP_THREAD(0);
}

TEST_F(SdlTest, StopThreadTellsAWaitingWorkerToQuit) {
    int32_t t = START_THREAD(waiting_worker);
    SDL_Delay(10);
    EXPECT_FALSE(QUITTED(t));
    STOP_THREAD(t);  // returns only because the worker saw QUIT
    EXPECT_EQ(THREADS[t].THREAD, nullptr);
}

TEST_F(SdlTest, RestartingAndRepeatedPausingLeaveOneTimerPerSlot) {
    START_TIMER(1, 10);
    int32_t id = TIMER[1].ID;
    START_TIMER(1, 10);  // the main loop starts its timers each time it is entered
    EXPECT_EQ(TIMER[1].ID, id);
    RESUME_TIMER(1);  // never paused: nothing happens
    EXPECT_EQ(TIMER[1].ID, id);
    for (int focus = 0; focus < 2; focus++) {
        PAUSE_TIMER(1);
        EXPECT_EQ(TIMER[1].ID, -1);
        EXPECT_TRUE(TIMER[1].PAUSED);
        PAUSE_TIMER(1);
        RESUME_TIMER(1);
        EXPECT_GT(TIMER[1].ID, 0);
    }
    START_TIMER(7, 10);  // no such slot: ignored
    count_ticks(20);     // drop what piled up
    std::vector<int> ticks = count_ticks(300);
    // One 10 ms timer gives about 30 events; two would give about 60.
    EXPECT_GE(ticks[1], 10);
    EXPECT_LE(ticks[1], 45);
    EXPECT_EQ(ticks[0] + ticks[2] + ticks[3], 0);
}
