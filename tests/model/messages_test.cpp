// The message ring on a fake game clock: what is shown frame by frame, when it blinks, what goes
// into the log and which sounds start, for posts in one frame, a full ring and a paused clock.
#include "model/messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/timer.h"

namespace {

std::vector<int32_t>& sounds() {
    static std::vector<int32_t> s;
    return s;
}

struct Messages : ::testing::Test {
    WATCHTYP saved = WATCH[1];
    void SetUp() override {
        PLAY = PLAYTYP{};
        sounds().clear();
        MESSAGEHOOKS.START_SOUND = [](int32_t S) { sounds().push_back(S); };
    }
    void TearDown() override {
        reset_message_hooks();
        PLAY = PLAYTYP{};
        WATCH[1] = saved;
    }
    // One frame at game time T: the ring's step, then what the display would show.
    static std::string frame(int32_t T) {
        WATCH[1].COUNT = T;
        STEP_MESSAGES();
        return PLAY.MESSAGESHOWN ? PLAY.MESSAGES[PLAY.MESSAGEHEAD] : "-";
    }
    static std::vector<std::string> log() {
        return std::vector<std::string>(PLAY.MESSAGELIST, PLAY.MESSAGELIST + PLAY.MESSAGELISTN);
    }
};

struct POST {
    const char* TEXT;
    double SHOW, POSTT;
    bool KEEP;
    int32_t SOUND;
    bool NOW = false;  // posted to show at once
};
struct FRAME {
    int32_t T;
    std::vector<POST> POSTS;  // posted before the frame's step
    const char* SHOWN;        // "-" nothing
    bool LIT;                 // the message line is drawn (meaningless when nothing is shown)
    std::vector<std::string> LOG;
    std::vector<int32_t> SOUNDS;  // started so far
};

void play(const std::vector<FRAME>& FRAMES) {
    for (const FRAME& f : FRAMES) {
        SCOPED_TRACE("at " + std::to_string(f.T) + " ms");
        WATCH[1].COUNT = f.T;  // the posts come in the frame, on its clock
        for (const POST& p : f.POSTS)
            (p.NOW ? POST_MESSAGE_NOW : POST_MESSAGE)(p.TEXT, p.SHOW, p.POSTT, p.KEEP, p.SOUND);
        EXPECT_EQ(Messages::frame(f.T), f.SHOWN);
        if (PLAY.MESSAGESHOWN) {
            EXPECT_EQ(MESSAGE_LIT(f.T), f.LIT);
        }
        EXPECT_EQ(Messages::log(), f.LOG);
        EXPECT_EQ(sounds(), f.SOUNDS);
    }
}

TEST_F(Messages, TwoPostsInOneFrameFollowOneAnother) {
    play({
        {0, {{"first", 3, 2, true, 5}, {"\\rsecond", 1, 1, true, 6}}, "first", true, {}, {5}},
        {2999, {}, "first", true, {}, {5}},
        // The waiting one replaces the first at once, which goes into the log only now.
        {3000, {}, "\\rsecond", false, {"first"}, {5, 6}},  // blinking: bit 7 of 3000 is set
        {4500, {}, "\\rsecond", true, {"first"}, {5, 6}},   // its post time
        {5000, {}, "-", true, {"first", "\\rsecond"}, {5, 6}},
        {9000, {}, "-", true, {"first", "\\rsecond"}, {5, 6}},  // archived once
    });
}

TEST_F(Messages, AnUrgentPostShowsAtOnceAndAMessageItCutShortComesAgainWhole) {
    play({
        {0, {{"long", 8, 2, true, 1}, {"waiting", 1, 2, false, 2}}, "long", true, {}, {1}},
        {3000, {{"edge!", 2, 1, false, 9, true}}, "edge!", false, {}, {1, 9}},
        // The cut message is shown again in full before the one that waited, and logged once.
        {5000, {}, "long", false, {}, {1, 9, 1}},
        {12999, {}, "long", true, {}, {1, 9, 1}},
        {13000, {}, "waiting", false, {"long"}, {1, 9, 1, 2}},
        // In its post time a message has had its show: an urgent one ends it for good.
        {14500, {{"edge!", 2, 1, false, 9, true}}, "edge!", false, {"long"}, {1, 9, 1, 2, 9}},
        {17000, {}, "edge!", true, {"long"}, {1, 9, 1, 2, 9}},
        {17500, {}, "-", true, {"long"}, {1, 9, 1, 2, 9}},
        // Into an empty ring it is an ordinary post.
        {20000, {{"edge!", 2, 1, false, 9, true}}, "edge!", true, {"long"}, {1, 9, 1, 2, 9, 9}},
    });
}

TEST_F(Messages, AnUrgentPostIntoAFullRingDropsTheOldestWaiting) {
    POST_MESSAGE("shown", 5, 0, false, NONE);
    EXPECT_EQ(frame(0), "shown");
    for (int32_t i = 1; i <= 9; i++) POST_MESSAGE("w" + std::to_string(i), 1, 0, false, NONE);
    POST_MESSAGE_NOW("edge!", 1, 0, false, NONE);
    std::vector<std::string> seen;
    for (int32_t t = 100; t <= 10100; t += 1000) seen.push_back(frame(t));
    // Room for the warning and the cut message again: the two oldest waiting ones go.
    EXPECT_EQ(seen, (std::vector<std::string>{"edge!", "shown", "shown", "shown", "shown", "shown", "w3", "w4", "w5",
                                              "w6", "w7"}));
}

TEST_F(Messages, AMessageShowsForItsShowAndPostTimeBlinkingInItsFirstSecond) {
    play({
        {0, {}, "-", true, {}, {}},                                     // a fresh record shows nothing
        {156, {{"hello", 3, 2, false, NONE}}, "hello", false, {}, {}},  // bit 7 of the clock set: dark
        {256, {}, "hello", true, {}, {}},
        {384, {}, "hello", false, {}, {}},
        {1156, {}, "hello", false, {}, {}},  // 1000 ms in: still blinking
        {1157, {}, "hello", true, {}, {}},   // past the first second: lit whatever the clock
        {3155, {}, "hello", true, {}, {}},
        {3156, {}, "hello", true, {}, {}},  // the post time: nothing else waits
        {5155, {}, "hello", true, {}, {}},
        {5156, {}, "-", true, {}, {}},  // 5 s in all; not kept: no log line, no sound (-1)
    });
}

TEST_F(Messages, TheTwentyFirstKeptLineDropsTheOldest) {
    for (int32_t i = 0; i <= 20; i++) {
        POST_MESSAGE("m" + std::to_string(i), 0.1, 0, true, i);
        EXPECT_EQ(frame(i * 100), "m" + std::to_string(i));
    }
    EXPECT_EQ(PLAY.MESSAGELISTN, 20);  // m0 .. m19, each archived as the next replaced it
    EXPECT_EQ(frame(2100), "-");
    std::vector<std::string> want;
    for (int32_t i = 1; i <= 20; i++) want.push_back("m" + std::to_string(i));
    EXPECT_EQ(log(), want);
    EXPECT_EQ(sounds().size(), 21u);
}

TEST_F(Messages, ATenthPostWhileNineWaitDropsTheOldestWaitingNeverTheShownOne) {
    POST_MESSAGE("shown", 1, 0, false, 1);
    EXPECT_EQ(frame(0), "shown");
    for (int32_t i = 1; i <= 10; i++) POST_MESSAGE("w" + std::to_string(i), 1, 0, i == 1, 10 + i);
    EXPECT_EQ(log(), std::vector<std::string>{"w1"});  // dropped, but it was to be kept
    EXPECT_EQ(frame(999), "shown");
    std::vector<std::string> seen;
    for (int32_t t = 1000; t <= 10000; t += 1000) seen.push_back(frame(t));
    EXPECT_EQ(seen, (std::vector<std::string>{"w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10", "-"}));
    EXPECT_EQ(sounds(), (std::vector<int32_t>{1, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    // Eleven more posts at once: still nine wait, the youngest nine.
    for (int32_t i = 0; i < 11; i++) POST_MESSAGE("x" + std::to_string(i), 1, 0, false, NONE);
    EXPECT_EQ(frame(20000), "x2");
}

TEST_F(Messages, APausedClockHoldsEverything) {
    POST_MESSAGE("a", 1, 1, true, 3);
    POST_MESSAGE("b", 1, 1, true, 4);
    EXPECT_EQ(frame(500), "a");
    for (int32_t i = 0; i < 50; i++) EXPECT_EQ(frame(1400), "a");
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(sounds(), std::vector<int32_t>{3});
    EXPECT_EQ(frame(1500), "b");
    for (int32_t i = 0; i < 50; i++) EXPECT_EQ(frame(1500), "b");
    EXPECT_EQ(sounds(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(log(), std::vector<std::string>{"a"});
}

TEST_F(Messages, TimesThatAreNoDurationShowNothingLong) {
    POST_MESSAGE("neg", -5, -1, false, NONE);
    POST_MESSAGE("nan", std::nan(""), 1e300, false, NONE);
    EXPECT_EQ(frame(10), "neg");
    EXPECT_EQ(frame(10), "nan");                     // the negative one ended at once
    EXPECT_EQ(PLAY.MESSAGEPOSTCOUNTER, 2147483647);  // endless, not wrapped
    POST_MESSAGE(std::string(300, 'z'), 1, 1, false, NONE);
    EXPECT_EQ(PLAY.MESSAGES[PLAY.MESSAGETAIL].size(), 255u);
}

}  // namespace
