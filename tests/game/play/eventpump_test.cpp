// The event pump on pushed SDL events with a fake focus: what each event does to the input
// state, the focus hold and what stands while it lasts, the timer jobs, the switch from a pad
// to the mouse, the fixed tick and a short script of input commands.
#include "game/play/eventpump.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/exitchain.h"
#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/myview.h"
#include "framework/sdlinit.h"
#include "framework/timer.h"
#include "game/frontend/startup.h"
#include "game/play/pause.h"
#include "game/play/settings.h"
#include "game/play/window.h"
#include "model/kormain.h"
#include "model/tuning.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

// The focus the two fakes report. These are plain globals so that a test can change the answer
// while UPDATE_EVENT is still inside its hold.
bool keyboard_focus = true;
bool pointer_focus = true;
bool fake_window_focus() { return keyboard_focus; }
bool fake_mouse_focus() { return pointer_focus; }

// Indexed by timer number, so job 1 counts in job_calls[1] and entry 0 stays at zero.
int32_t job_calls[TIMERMAXN] = {};
void job1() { job_calls[1]++; }
void job2() { job_calls[2]++; }
void job3() { job_calls[3]++; }

bool exit_ran = false;
void note_exit() { exit_ran = true; }

// Everything but type and scancode stays zero, the state field included, so only the event type
// tells a press from a release.
SDL_Event key_event(SDL_Scancode C, bool DOWN) {
    SDL_Event e{};
    e.type = DOWN ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = C;
    return e;
}
SDL_Event button_event(int BUTTON, bool DOWN) {
    SDL_Event e{};
    e.type = DOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(BUTTON);
    return e;
}
SDL_Event wheel_event(int Y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = Y;
    return e;
}
// Only the relative motion is filled in; the absolute x and y stay 0, so a cursor that moves as
// expected was moved by xrel and yrel.
SDL_Event motion_event(int X, int Y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = X;
    e.motion.yrel = Y;
    return e;
}
// SDL's text field holds 32 bytes with the terminator, and snprintf cuts longer text to fit.
SDL_Event text_event(const char* T) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", T);
    return e;
}
SDL_Event window_event(SDL_WindowEventID ID) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(ID);
    return e;
}
SDL_Event user_event(int CODE) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = CODE;
    return e;
}
// SDL_PushEvent gives 1 for a queued event, 0 for a filtered one and a negative value on failure.
// A failed ASSERT_EQ leaves only this helper, so the calling test goes on.
void push(SDL_Event E) { ASSERT_EQ(SDL_PushEvent(&E), 1) << SDL_GetError(); }

struct Pump : testing::Test {
    TempDir dir;
    FatalTrap trap;
    void SetUp() override {
        // Events and timers are all these tests start of SDL. There is no window, which is why the
        // focus must come from the fakes.
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER), 0) << SDL_GetError();
        LOGCREATE(dir.path, "log.txt");
        reset_myinput();
        MOUSEINIT();
        // The cursor starts in the middle of the 800x600 area, at 400, 300; the expected positions
        // in the motion case are counted from there.
        CURSOR_RESET(CMDIALOG, 800, 600, 0, 0, 799, 599, -1, -1, -1);
        READKEY_ENABLE();
        reset_eventpump();
        reset_timer();
        reset_pause();
        keyboard_focus = pointer_focus = true;
        // The fakes go in after reset_eventpump, which puts the program's own hooks back and would
        // drop them.
        EVENTPUMPHOOKS.window_focus = fake_window_focus;
        EVENTPUMPHOOKS.mouse_focus = fake_mouse_focus;
        INPUTFOCUS = true;
        for (int32_t& c : job_calls) c = 0;
        exit_ran = false;
    }
    void TearDown() override {
        // The environment outlives a test. The pump reads both names afresh after a reset, so one
        // left set would turn the next test into a scripted or fixed-tick run.
        unsetenv("KR_SCRIPT");
        unsetenv("KR_FIXED_TICK");
        reset_eventpump();
        // The SDL timers are removed while the table still holds their IDs and SDL is still up.
        // Clearing TIMER first would lose the IDs.
        for (int32_t s = 0; s < TIMERMAXN; s++)
            if (TIMER[s].ID > 0) SDL_RemoveTimer(TIMER[s].ID);
        SDL_Quit();
        for (TTIMER& t : TIMER) t = TTIMER{};
        reset_startup();
        reset_myinput();
        reset_timer();
        reset_pause();
        reset_settings();
        reset_tuning();
        reset_myview();
        init_world_pools();
        GAMEMODE = M_INACTIVE;
        STEERINGDEVICE = 0;
        run_exitprocs();
        reset_mylog();
    }
    std::vector<std::string> log() const { return log_texts(dir.path + "/log.txt"); }
    // Reads the file anew at each call and compares whole texts, so part of a message does not
    // match.
    bool logged(const std::string& T) const {
        std::vector<std::string> l = log();
        return std::find(l.begin(), l.end(), T) != l.end();
    }
    static void counting_jobs() {
        EVENTPUMPHOOKS.TIMERJOB[1] = job1;
        EVENTPUMPHOOKS.TIMERJOB[2] = job2;
        EVENTPUMPHOOKS.TIMERJOB[3] = job3;
    }
};

}  // namespace

TEST_F(Pump, EveryEventReachesTheInputStateAsItsKindSays) {
    // The mouse keys count upwards from m: wheel down, wheel up, second extra, first extra,
    // middle, right, left. The bits of MOUSEBUT run the other way, from 1 for left through 2, 4
    // and 8 to 16 for the second extra button.
    const int32_t m = MOUSEKEYFIRST;
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::function<void()> first;   // after the pump that saw the events
        std::function<void()> second;  // after the next pump, which sees nothing new
    };
    // Each case gives its events and the checks after two pumps. In the text case the UTF-8 bytes
    // c3 a9 must arrive as the single Latin-1 character e9.
    const std::vector<Case> cases = {
        {"key down stays down",
         {key_event(SDL_SCANCODE_A, true)},
         [] { EXPECT_TRUE(FETCH_KEY(SDL_SCANCODE_A, false)); },
         [] { EXPECT_TRUE(FETCH_KEY(SDL_SCANCODE_A, false)); }},
        {"key down and up in one frame",
         {key_event(SDL_SCANCODE_A, true), key_event(SDL_SCANCODE_A, false)},
         [] { EXPECT_FALSE(FETCH_KEY(SDL_SCANCODE_A, false)); },
         [] {}},
        {"left button",
         {button_event(SDL_BUTTON_LEFT, true)},
         [m] {
             EXPECT_EQ(MOUSEBUT, 1u);
             EXPECT_TRUE(FETCH_KEY(m + 6, false));
         },
         [m] { EXPECT_TRUE(FETCH_KEY(m + 6, false)); }},
        {"right button",
         {button_event(SDL_BUTTON_RIGHT, true)},
         [m] {
             EXPECT_EQ(MOUSEBUT, 2u);
             EXPECT_TRUE(FETCH_KEY(m + 5, false));
         },
         [] {}},
        {"middle button",
         {button_event(SDL_BUTTON_MIDDLE, true)},
         [m] {
             EXPECT_EQ(MOUSEBUT, 4u);
             EXPECT_TRUE(FETCH_KEY(m + 4, false));
         },
         [] {}},
        {"first extra button",
         {button_event(SDL_BUTTON_X1, true)},
         [m] {
             EXPECT_EQ(MOUSEBUT, 8u);
             EXPECT_TRUE(FETCH_KEY(m + 3, false));
         },
         [] {}},
        {"second extra button",
         {button_event(SDL_BUTTON_X2, true)},
         [m] {
             EXPECT_EQ(MOUSEBUT, 16u);
             EXPECT_TRUE(FETCH_KEY(m + 2, false));
         },
         [] {}},
        {"a click",
         {button_event(SDL_BUTTON_LEFT, true), button_event(SDL_BUTTON_LEFT, false)},
         [m] {
             // Press and release in one pump leave nothing standing, so code that looks only at
             // the state after the pump does not see so short a click.
             EXPECT_EQ(MOUSEBUT, 0u);
             EXPECT_FALSE(FETCH_KEY(m + 6, false));
         },
         [] {}},
        {"wheel up: its key for one frame",
         {wheel_event(2)},
         [m] {
             // The sign of the turn picks the key and MOUSEWHEEL keeps the amount, so a turn of 2
             // is one key press with a count of 2.
             EXPECT_TRUE(FETCH_KEY(m + 1, false));
             EXPECT_FALSE(FETCH_KEY(m, false));
             EXPECT_EQ(MOUSEWHEEL, 2);
         },
         [m] {
             // SDL sends no release for a wheel, so the pump itself has to lift the key and clear
             // the count at its next call.
             EXPECT_FALSE(FETCH_KEY(m + 1, false));
             EXPECT_EQ(MOUSEWHEEL, 0);
         }},
        {"wheel down: its key for one frame",
         {wheel_event(-1)},
         [m] {
             EXPECT_TRUE(FETCH_KEY(m, false));
             EXPECT_EQ(MOUSEWHEEL, -1);
         },
         [m] { EXPECT_FALSE(FETCH_KEY(m, false)); }},
        {"a wheel event without a turn",
         {wheel_event(0)},
         [] {
             EXPECT_EQ(KEYDOWN, 0);
             EXPECT_EQ(MOUSEWHEEL, 0);
         },
         [] {}},
        {"motion",
         {motion_event(5, -3), motion_event(1, 0)},
         [] {
             // Motions of one frame add up: 5 + 1 = 6 across and -3 + 0 = -3 down, which takes the
             // cursor from 400, 300 to 406, 297.
             EXPECT_EQ(MOUSERELX, 6);
             EXPECT_EQ(MOUSERELY, -3);
             EXPECT_EQ(MOUSEX, 406);  // the dialog cursor, run once by the pump
             EXPECT_EQ(MOUSEY, 297);
         },
         [] {
             // Without new motion the relative values fall back to 0 while the cursor stays where
             // it was; a stale MOUSERELX would let it drift on.
             EXPECT_EQ(MOUSERELX, 0);
             EXPECT_EQ(MOUSEX, 406);
         }},
        {"typed text, one Latin-1 character", {text_event("\xc3\xa9t")}, [] { EXPECT_EQ(READKEY(), '\xe9'); }, [] {}},
        {"window and game controller events",
         {window_event(SDL_WINDOWEVENT_RESIZED),
          [] {
              SDL_Event e{};
              e.type = SDL_CONTROLLERBUTTONDOWN;
              return e;
          }()},
         [] {
             EXPECT_EQ(KEYDOWN, 0);
             EXPECT_EQ(MOUSEBUT, 0u);
         },
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases leave buttons and keys down. Without this clearing, bit 1 of the left button would
        // still stand when the next case expects exactly 2 for the right one.
        CLEAR_KEY();
        MOUSEBUT = 0;
        READKEY_CLEAR();
        CURSOR_RESET(CMDIALOG, 800, 600, 0, 0, 799, 599, -1, -1, -1);
        for (const SDL_Event& e : c.events) push(e);
        UPDATE_EVENT();
        c.first();
        UPDATE_EVENT();
        c.second();
    }
}

TEST_F(Pump, TheHoldEndsOnlyWithFocusAndLeaveToWakeAndGivesEachClockItsOwnStateBack) {
    // What happens after a round of the hold, by round number.
    struct Round {
        // Rounds count from 1, and the act runs inside the wait hook of that round, so the pump
        // can notice it only after the wait returns.
        int32_t after;
        std::function<void()> act;
    };
    auto focus = [] { keyboard_focus = true; };
    // A button release with no press before it; in a window this is the click that can end the
    // hold.
    auto release = [] { push(button_event(SDL_BUTTON_LEFT, false)); };
    auto expose = [] { push(window_event(SDL_WINDOWEVENT_EXPOSED)); };
    struct Case {
        const char* what;
        bool fullscreen;
        bool keyboard, pointer;  // the focus when the pump starts
        bool game_clock_paused;  // a pause or the map view held the game clock before
        std::vector<Round> rounds;
        // The number of waits until the hold ended. 0 means that it began and ended without
        // waiting, which still logs both focus messages.
        int32_t held_rounds;  // -1: not held at all
    };
    // In the early click case the release of round 1 is used up while focus is missing, focus
    // comes in round 2, and only the release of round 4 wakes: 4 rounds. Exposure needs no focus
    // at that moment, so the fourth case ends after round 2.
    const std::vector<Case> cases = {
        {"focused: no hold", false, true, true, false, {}, -1},
        {"window: focus alone does not wake, a click does", false, false, true, false, {{1, focus}, {3, release}}, 3},
        {"window: focus, then the window is exposed", false, false, true, true, {{1, focus}, {2, expose}}, 2},
        {"window: exposed wakes even before focus", false, false, true, false, {{2, expose}}, 2},
        {"window: a click before the focus came does not count later",
         false,
         false,
         true,
         false,
         {{1, release}, {2, focus}, {4, release}},
         4},
        {"window: the mouse left, a click inside brings it back", false, true, false, true, {{1, release}}, 1},
        {"fullscreen: focus alone wakes", true, false, true, true, {{2, focus}}, 2},
        {"fullscreen: the mouse left, keyboard focus kept", true, true, false, false, {}, 0},
    };
    // The timers must be running for their pause to show, but with 1000000 ms, over a quarter of
    // an hour, none comes due during the test.
    for (int32_t s = 1; s <= 3; s++) START_TIMER(s, 1000000);
    counting_jobs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh log for each case, or the focus messages of an earlier case would satisfy the
        // checks of a later one.
        reset_mylog();
        LOGCREATE(dir.path, "log.txt");
        FULLSCREEN = c.fullscreen;
        keyboard_focus = c.keyboard;
        pointer_focus = c.pointer;
        // Clock 0 starts out running and clock 1 as the case says, so that the end of the hold can
        // be checked against two different earlier states.
        TIMER_PAUSE(0, false);
        TIMER_PAUSE(1, c.game_clock_paused);
        // A button held down when focus goes. Its release may never reach the program, so the hold
        // has to clear it.
        MOUSEBUT = 1;
        CLEAR_KEY();
        for (int32_t& k : job_calls) k = 0;
        // Pending before the hold: dropped by it, never run or fed.
        push(key_event(SDL_SCANCODE_B, true));
        push(user_event(2));
        // Static locals can be used in the lambda below without a capture. They are set by
        // assignment because a static is initialised only once, not for each case.
        static int32_t rounds;
        static const Case* now;
        rounds = 0;
        now = &c;
        EVENTPUMPHOOKS.hold_wait = [] {
            rounds++;
            // While held everything stands.
            EXPECT_TRUE(WATCH[0].PAUSEREQUEST);
            // This holds even where the game clock was paused already, so PAUSEREQUEST alone
            // cannot tell afterwards who paused it; the earlier state has to be remembered.
            EXPECT_TRUE(WATCH[1].PAUSEREQUEST);
            for (int32_t s = 1; s <= 3; s++) EXPECT_TRUE(TIMER[s].PAUSED) << s;
            EXPECT_FALSE(INPUTFOCUS);
            for (const Round& r : now->rounds)
                if (r.after == rounds) r.act();
            // The longest case takes 4 rounds. Past 20 the hook gives both focus and exposure, so
            // that a broken hold fails the test instead of hanging it.
            if (rounds > 20) {  // a wrong hold would never end
                ADD_FAILURE() << "still held";
                keyboard_focus = true;
                push(window_event(SDL_WINDOWEVENT_EXPOSED));
            }
        };
        // True when either focus is missing at the start, which is when the pump has to enter the
        // hold.
        const bool held_before = !(c.keyboard && c.pointer);
        UPDATE_EVENT();
        EXPECT_TRUE(INPUTFOCUS);
        EXPECT_EQ(logged("application lost focus"), held_before);
        EXPECT_EQ(logged("application got focus"), held_before);
        // With both kinds of focus the key and the timer event are handled as usual, so the checks
        // below, which expect them dropped, do not apply.
        if (!held_before) {
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            continue;
        }
        EXPECT_EQ(rounds, c.held_rounds);
        EXPECT_FALSE(WATCH[0].PAUSEREQUEST);
        // A game clock that a pause or the map had stopped must stay stopped; clearing every
        // request at the end of the hold would set the game running behind the pause.
        EXPECT_EQ(WATCH[1].PAUSEREQUEST, c.game_clock_paused);
        for (int32_t s = 1; s <= 3; s++) EXPECT_FALSE(TIMER[s].PAUSED) << s;
        EXPECT_EQ(MOUSEBUT, 0u);
        EXPECT_FALSE(FETCH_KEY(SDL_SCANCODE_B, false));
        EXPECT_EQ(job_calls[2], 0);
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(Pump, EachPostedTimerEventRunsItsJobOnce) {
    counting_jobs();
    // Code 2 comes twice and must run its job twice. The codes 0, 7 and -1 have no counting job
    // and must add to none of the counts.
    for (int code : {1, 2, 3, 2, 0, 7, -1}) push(user_event(code));
    UPDATE_EVENT();
    EXPECT_EQ(job_calls[1], 1);
    EXPECT_EQ(job_calls[2], 2);
    EXPECT_EQ(job_calls[3], 1);
    // The second pump finds the queue empty; a count above 2 would mean that events are handled
    // again.
    UPDATE_EVENT();
    EXPECT_EQ(job_calls[2], 2);

    // The real job of event 2 is the game-speed glide.
    reset_eventpump();
    // The reset brought back the real jobs, but also the real focus hooks, so the fakes have to be
    // installed again.
    EVENTPUMPHOOKS.window_focus = fake_window_focus;
    EVENTPUMPHOOKS.mouse_focus = fake_mouse_focus;
    // One event takes the speed from 1 to 0.5, not straight to the target of 0.3, so a single step
    // is limited by FTIMECHANGE.
    TUNING.FTIMECHANGE = 0.5;
    FTIME = 1;
    PLAY.FTIMESET = 0.3;
    push(user_event(2));
    UPDATE_EVENT();
    EXPECT_EQ(FTIME, 0.5);
}

TEST_F(Pump, MovingTheMouseInPlayTakesTheSteeringFromThePad) {
    const int32_t ship = 3;
    VIEW.REFOBJ = ship;
    VIEW.W = 1000;
    VIEW.H = 800;
    IOBJS[ship].TYP = SHIP;
    // TYP is set first because make_kind_part gets nothing but the record to tell the kind from.
    make_kind_part(IOBJS[ship]);
    struct Case {
        int32_t mode, device, device_after;
        // Expected only where the steering really changes hands. In the second case the mouse
        // steers already, so the cursor keeps the transform that CURSOR_RESET gave it.
        bool cursor_on_heading;
    };
    const std::vector<Case> cases = {
        {M_ACTION, 1, 0, true},
        {M_ACTION, 0, 0, false},
        {M_DIALOG, 1, 1, false},
        {M_DEMO, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.device);
        GAMEMODE = c.mode;
        // Undoes the switch of the case before; otherwise the direction transform of the first
        // case would still stand in the second, which expects it absent.
        CURSOR_RESET(CMDIALOG, 800, 600, 0, 0, 799, 599, -1, -1, -1);
        STEERINGDEVICE = c.device;
        push(motion_event(4, 2));
        UPDATE_EVENT();
        EXPECT_EQ(STEERINGDEVICE, c.device_after);
        EXPECT_EQ(CURSORUPDATE == CURSORTRANSFORM_DIRECTIONMOVE, c.cursor_on_heading);
        // The motion itself counts either way.
        EXPECT_EQ(MOUSERELX, 4);
        EXPECT_EQ(MOUSERELY, 2);
    }
}

TEST_F(Pump, TheFixedTickAdvancesTheClocksAStepAPumpAndPostsTheTimersFromThatTime) {
    // Set before the first UPDATE_EVENT, since the pump takes up the setting there.
    setenv("KR_FIXED_TICK", "50", 1);
    counting_jobs();
    // A step of 50 ms holds five intervals of 10 ms and one of 50 ms, so after frame 4 the counts
    // are 20, 4 and 4.
    START_TIMER(1, 10);
    START_TIMER(2, 50);
    START_TIMER(3, 50);
    for (int frame = 1; frame <= 4; frame++) {
        SDL_Delay(15);  // the system's own timers post meanwhile; they do not count
        UPDATE_EVENT();
        TIMER_UPDATE();
        EXPECT_EQ(job_calls[1], 5 * frame);
        EXPECT_EQ(job_calls[2], frame);
        EXPECT_EQ(job_calls[3], frame);
        if (frame > 1) {
            // CLOCK is the time of one step, not a running sum: it reads 50 in frame 4 as well,
            // not 200. The first frame is left out of the check.
            EXPECT_EQ(WATCH[0].CLOCK, 50);
        }
    }
    // A paused timer posts nothing; resumed, it counts its interval afresh.
    PAUSE_TIMER(2);
    UPDATE_EVENT();
    EXPECT_EQ(job_calls[2], 4);
    // The pumped step during the pause is not made up for: one more step of 50 ms gives one post,
    // from 4 to 5, not two.
    RESUME_TIMER(2);
    UPDATE_EVENT();
    EXPECT_EQ(job_calls[2], 5);
    EXPECT_TRUE(logged("fixed tick of 50 ms"));

    // One value below the range, one that is no number and one just above the range. The reset
    // before each makes the pump read the variable again.
    for (const char* bad : {"0", "fast", "501"}) {
        SCOPED_TRACE(bad);
        reset_eventpump();
        setenv("KR_FIXED_TICK", bad, 1);
        EXPECT_EQ(fatal_message([] { UPDATE_EVENT(); }),
                  std::string("KR_FIXED_TICK ") + bad + " is no step of 1 .. 500 ms");
    }
}

TEST_F(Pump, AScriptIsPerformedACommandAFrameWithRealEvents) {
    write_file("input.txt",
               "# a comment, then commands\r\n"
               "key Return\r\n"
               "hold 4 3\r\n"
               "\r\n"
               "wheel 1\r\n"
               "text x\r\n"
               "move 4 -2\r\n"
               "click 100 50 right\r\n"
               "point 30 40\r\n"
               "press 2\r\n"
               "move 5 0\r\n"
               "log scripted\r\n"
               "wait_log scripted\r\n"
               "frames 2\r\n"
               "close\r\n");
    setenv("KR_SCRIPT", "input.txt", 1);
    add_exitproc(note_exit);
    // The script's "hold 4 3" gives the key as a number: scancode 4 is the A key, not the digit.
    // It stays down for 3 frames, here frames 2 to 4, while other commands run.
    const int32_t a = SDL_SCANCODE_A;  // 4
    // Entry f is checked after pump f + 1. The comment and the blank line take no frame, and
    // "frames 2" takes two.
    const std::vector<std::function<void()>> frames = {
        [] { EXPECT_TRUE(FETCH_KEY(SDL_SCANCODE_RETURN, false)); },
        [a] {
            EXPECT_FALSE(FETCH_KEY(SDL_SCANCODE_RETURN, false));
            EXPECT_TRUE(FETCH_KEY(a, false));
        },
        [a] {
            EXPECT_TRUE(FETCH_KEY(a, false));
            EXPECT_EQ(MOUSEWHEEL, 1);
        },
        [a] {
            EXPECT_TRUE(FETCH_KEY(a, false));
            EXPECT_EQ(READKEY(), 'x');
        },
        [a] {
            EXPECT_FALSE(FETCH_KEY(a, false));
            EXPECT_EQ(MOUSERELX, 4);
            EXPECT_EQ(MOUSERELY, -2);
        },
        [] {
            EXPECT_EQ(MOUSEX, 100);
            EXPECT_EQ(MOUSEY, 50);
            // The click puts the cursor in place and presses in the same frame; the release comes
            // a frame later, together with the next command.
            EXPECT_EQ(MOUSEBUT, 2u);
        },
        [] {
            EXPECT_EQ(MOUSEBUT, 0u);
            EXPECT_EQ(MOUSEX, 30);
            EXPECT_EQ(MOUSEY, 40);
        },
        [] { EXPECT_EQ(MOUSEBUT, 1u); },
        [] {  // a drag: the button still down while the mouse moves
            EXPECT_EQ(MOUSEBUT, 1u);
            EXPECT_EQ(MOUSERELX, 5);
            // The relative move starts from the point set two commands earlier: 30 + 5 = 35.
            EXPECT_EQ(MOUSEX, 35);
        },
        [this] {
            EXPECT_EQ(MOUSEBUT, 0u);
            EXPECT_TRUE(logged("scripted"));
        },
        [] {},  // the log line is there
        [] {},  // two frames of nothing
        [] { EXPECT_TRUE(script_running()); },
    };
    for (size_t f = 0; f < frames.size(); f++) {
        SCOPED_TRACE(f + 1);
        UPDATE_EVENT();
        frames[f]();
    }
    EXPECT_EQ(script_line_count(), 12);
    // The close request ends the program, status 0, through the exit procedures.
    try {
        // Under the trap the program's end arrives here as an exception, so the line after the
        // call is reached only if the close request was ignored.
        UPDATE_EVENT();
        ADD_FAILURE() << "the program went on";
    } catch (const HalvornError& e) {
        EXPECT_STREQ(e.what(), "halt 0");
    }
    EXPECT_TRUE(exit_ran);
    EXPECT_TRUE(logged("close request"));
}

// Frames under the fixed tick take far less than a millisecond; a wait that begins must not
// count as overdue in its own or the next frame.  Each wait below begins afresh.
TEST_F(Pump, AWaitForALogLineLastsItsTimeHoweverQuickTheFrames) {
    std::string script;
    // Two digits throughout keep one mark from being the beginning of another, as "mark 1" would
    // be of "mark 10".
    for (int k = 10; k < 40; k++) script += "wait_log mark " + std::to_string(k) + "\n";
    script += "log done\n";
    write_file("input.txt", script);
    setenv("KR_SCRIPT", "input.txt", 1);
    for (int k = 10; k < 40 && !ISERROR(); k++) {
        SCOPED_TRACE(k);
        // Three pumps without the mark: the wait must neither end nor run out, and a wait in
        // progress is not counted yet, so the count stays at k - 10.
        for (int f = 0; f < 3; f++) UPDATE_EVENT();
        ASSERT_FALSE(ISERROR()) << error_message();
        EXPECT_EQ(script_line_count(), k - 10);
        LOGENTRY("mark " + std::to_string(k));
        UPDATE_EVENT();
    }
    // The last wait ended in the loop's final pump; this one performs "log done".
    UPDATE_EVENT();
    EXPECT_FALSE(ISERROR()) << error_message();
    EXPECT_TRUE(logged("done"));
}

TEST_F(Pump, ABadScriptIsAFatalErrorNamingItsLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"frames 1\njump 3\n", "script s.txt line 2: unknown command \"jump\""},
        {"key NoSuchKey\n", "script s.txt line 1: bad arguments \"NoSuchKey\" for key"},
        {"hold A 0\n", "script s.txt line 1: bad arguments \"A 0\" for hold"},
        {"click 10\n", "script s.txt line 1: bad arguments \"10\" for click"},
        {"click 10 20 sideways\n", "script s.txt line 1: bad arguments \"10 20 sideways\" for click"},
        {"point 10\n", "script s.txt line 1: bad arguments \"10\" for point"},
        {"press 0\n", "script s.txt line 1: bad arguments \"0\" for press"},
        {"press 3 up\n", "script s.txt line 1: bad arguments \"3 up\" for press"},
        {"frames -1\n", "script s.txt line 1: bad arguments \"-1\" for frames"},
        {"wait_log\n", "script s.txt line 1: bad arguments \"\" for wait_log"},
        {"text abcdefghijabcdefghijabcdefghij12\n",
         "script s.txt line 1: bad arguments "
         "\"abcdefghijabcdefghijabcdefghij12\" for text"},
    };
    setenv("KR_SCRIPT", "s.txt", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        reset_eventpump();
        write_file("s.txt", c.text);
        EXPECT_EQ(fatal_message([] { UPDATE_EVENT(); }), c.message);
    }
    reset_eventpump();
    // A script that cannot be opened is fatal too; the program does not go on without it.
    setenv("KR_SCRIPT", "nothere.txt", 1);
    EXPECT_EQ(fatal_message([] { UPDATE_EVENT(); }), "script nothere.txt 2");
}
