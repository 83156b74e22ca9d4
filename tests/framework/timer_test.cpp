/*
 * Drives the frame timer with scripted tick counts and checks the clocks it derives from them. A
 * test sets the fake tick count through update_at, which runs one TIMER_UPDATE, and then reads
 * WATCH. The hooks and clocks are global, so the fixture resets them around every test. Pause and
 * speed requests made before an update leave that update's step alone and shape the following
 * ones. The last test runs on SDL's real clock instead.
 */
#include "framework/timer.h"

#include <SDL.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "framework/mylog.h"
#include "support/krtest.h"

namespace {

uint32_t fake_now = 0;
uint32_t fake_ticks() { return fake_now; }

struct TimerTest : testing::Test {
    void SetUp() override {
        // The reset comes first because it puts the default tick source back, which would undo the
        // fake one.
        reset_timer();
        TIMERHOOKS.tick_source = fake_ticks;
    }
    void TearDown() override { reset_timer(); }
    static void update_at(uint32_t TICK) {
        fake_now = TICK;
        TIMER_UPDATE();
    }
};

// A request given just before update number FRAME (counted from 0).
struct Request {
    // Update 0 only sets the starting tick, so a request with frame 0 already shapes the first
    // step that counts.
    int frame;
    int32_t watch;
    enum { PAUSE, RUN, ZOOM } what;
    double fak;
};

struct ClockCase {
    const char* what;
    std::vector<Request> requests;
    std::vector<uint32_t> ticks;  // tick count at each update
    std::vector<int32_t> clock1;  // WATCH[1].CLOCK after each update
    std::vector<int32_t> count1;  // WATCH[1].COUNT after each update
    std::vector<int32_t> clock0;  // WATCH[0].CLOCK after each update
};

}  // namespace

TEST_F(TimerTest, ClocksAdvancePauseAndScaleFrameByFrame) {
    // In the quarter speed row the exact total runs 0.25, 0.5, 0.75, 1.0, which rounds to 0, 0, 1,
    // 1; CLOCK is the growth of that rounded total, hence 0, 0, 1, 0. In the wrap row, 4 -
    // 4294967290 in unsigned 32-bit arithmetic is 10.
    const std::vector<ClockCase> cases = {
        {"the first update advances nothing", {}, {5000}, {0}, {0}, {0}},
        {"500 ms still count, 501 ms count as nothing",
         {},
         {1000, 1500, 2001, 2011},
         {0, 500, 0, 10},
         {0, 500, 500, 510},
         {0, 500, 0, 10}},
        {"half speed halves a 500 ms frame", {{0, 1, Request::ZOOM, 0.5}}, {1000, 1500}, {0, 250}, {0, 250}, {0, 500}},
        {"quarter speed loses no fraction (halves round to even)",
         {{0, 1, Request::ZOOM, 0.25}},
         {1000, 1001, 1002, 1003, 1004},
         {0, 0, 0, 1, 0},
         {0, 0, 0, 1, 1},
         {0, 1, 1, 1, 1}},
        {"a speed change applies from the update after the request",
         {{2, 1, Request::ZOOM, 2.0}},
         {1000, 1010, 1020, 1030},
         {0, 10, 10, 20},
         {0, 10, 20, 40},
         {0, 10, 10, 10}},
        {"a pause requested mid-frame stops the clock one update later",
         {{2, 1, Request::PAUSE, 0}},
         {1000, 1010, 1020, 1030, 1040},
         {0, 10, 10, 0, 0},
         {0, 10, 20, 20, 20},
         {0, 10, 10, 10, 10}},
        {"a resumed clock does not jump by the time it stood",
         {{0, 1, Request::PAUSE, 0}, {3, 1, Request::RUN, 0}},
         {1000, 1300, 1700, 1710, 1720},
         {0, 0, 0, 0, 10},
         {0, 0, 0, 0, 10},
         {0, 300, 400, 10, 10}},
        {"the tick counter's wrap is a normal frame", {}, {4294967290u, 4, 14}, {0, 10, 10}, {0, 10, 20}, {0, 10, 10}},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.what);
        reset_timer();
        TIMERHOOKS.tick_source = fake_ticks;
        for (size_t f = 0; f < c.ticks.size(); f++) {
            for (const Request& r : c.requests) {
                if (r.frame != static_cast<int>(f)) continue;
                if (r.what == Request::ZOOM)
                    TIMER_ZOOM(r.watch, r.fak);
                else
                    TIMER_PAUSE(r.watch, r.what == Request::PAUSE);
            }
            update_at(c.ticks[f]);
            EXPECT_EQ(WATCH[1].CLOCK, c.clock1[f]) << "update " << f;
            EXPECT_EQ(WATCH[1].COUNT, c.count1[f]) << "update " << f;
            EXPECT_EQ(WATCH[0].CLOCK, c.clock0[f]) << "update " << f;
            // No request in the table names clock 2, so it must keep step with the unscaled clock
            // 0.
            EXPECT_EQ(WATCH[2].CLOCK, WATCH[0].CLOCK) << "update " << f;
        }
    }
}

TEST_F(TimerTest, QuarterSpeedKeepsTheQuartersInTheTotal) {
    TIMER_ZOOM(1, 0.25);
    update_at(1000);
    const long double expected[] = {0.25L, 0.5L, 0.75L, 1.0L};
    for (int f = 0; f < 4; f++) {
        update_at(1001 + f);
        // Quarters are exact in binary, so strict equality holds here.
        EXPECT_EQ(WATCH[1].FCOUNT, expected[f]);
    }
}

TEST_F(TimerTest, TheTotalIsRoundedInFullPrecision) {
    // Just below 1001.5: as a double it would become 1001.5 and round to 1002.
    update_at(1000);
    // Doubles near 1001 lie 2^-43 apart, so only a wider long double can hold this offset of
    // 2^-50.
    WATCH[1].FCOUNT = 1001.5L - std::ldexp(1.0L, -50);
    // The same tick again adds 0 ms, so only the rounding of the planted total is tested.
    update_at(1000);
    EXPECT_EQ(WATCH[1].COUNT, 1001);
}

TEST_F(TimerTest, SlowMotionClocksAddUpToTheRoundedTotal) {
    std::mt19937 frames(7);
    const double factors[] = {0.3, 0.25, 1.0 / 3.0, 0.7, 0.1};
    update_at(1000);
    uint32_t now = 1000;
    int64_t sum = 0;
    for (int f = 0; f < 10000; f++) {
        if (f % 500 == 0) TIMER_ZOOM(1, factors[(f / 500) % 5]);
        // Steps stay between 0 and 39 ms, far below the 500 ms limit past which a frame counts as
        // nothing.
        now += frames() % 40;
        update_at(now);
        sum += WATCH[1].CLOCK;
    }
    // Rounding each frame by itself would let errors pile up; steps taken from the rounded total
    // must sum to it exactly.
    EXPECT_EQ(sum, WATCH[1].COUNT);
    EXPECT_EQ(static_cast<long double>(WATCH[1].COUNT), std::nearbyint(WATCH[1].FCOUNT));
    EXPECT_GT(WATCH[1].COUNT, 0);
}

TEST_F(TimerTest, ALongFrameIsLoggedOnceUnlessSwitchedOff) {
    TempDir dir;
    LOGCREATE(dir.path, "log.txt");
    ASSERT_TRUE(LOGCREATED);
    update_at(1000);
    update_at(1501);  // 501 ms
    update_at(1600);
    OUTPUTBLOCKTIME = false;  // as the load screen does
    update_at(2600);
    reset_mylog();

    std::vector<std::string> lines = split_lines(read_file(dir.path + "/log.txt"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(8), " -  -- program was blocked for 501 ms");
    // Only the step from 1501 to 1600 counts; the 1000 ms frame is dropped too, though it goes
    // unlogged.
    EXPECT_EQ(WATCH[0].COUNT, 99);
}

TEST_F(TimerTest, RequestsForAClockThatDoesNotExistAreIgnored) {
    TIMER_PAUSE(3, true);
    TIMER_ZOOM(-1, 0.5);
    update_at(1000);
    update_at(1010);
    for (const WATCHTYP& w : WATCH) EXPECT_EQ(w.CLOCK, 10);
}

TEST_F(TimerTest, FrameStepsComeFromTheGameAndInterfaceClocks) {
    TIMER_ZOOM(1, 0.5);
    update_at(1000);
    update_at(1120);
    set_frame_clocks();
    // 120 ms at half speed gives 60, and 60/200, 60/30 and 60/25 give the next three; CLOCK_0_200
    // is 120/200, from an unscaled clock.
    EXPECT_EQ(CLOCK, 60);
    EXPECT_DOUBLE_EQ(CLOCK200, 0.3);
    EXPECT_DOUBLE_EQ(CLOCK30, 2.0);
    EXPECT_DOUBLE_EQ(CLOCK25, 2.4);
    EXPECT_DOUBLE_EQ(CLOCK_0_200, 0.6);
}

TEST(TimerRealTime, TheDefaultTickSourceIsSdlsMillisecondClock) {
    reset_timer();
    SDL_GetTicks();
    SDL_Delay(5);  // SDL's count starts at 0, which would read as "no update yet"
    TIMER_UPDATE();
    SDL_Delay(30);
    TIMER_UPDATE();
    // Wall-clock: only a loose bound.
    EXPECT_GE(WATCH[0].CLOCK, 25);
    // A frame over 500 ms would read as 0 and fail the lower bound instead.
    EXPECT_LE(WATCH[0].CLOCK, 500);
    reset_timer();
}
