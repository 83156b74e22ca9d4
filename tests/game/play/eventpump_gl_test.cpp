// The event pump and the dialog runner with a real window under our Xvfb: a screen loop in its
// own process follows a short script and ends with status 0 on the close request it pushes;
// DIALOGSERVER runs a procedure to its end, also a question asked from inside a running
// screen; a display change sizes the window and writes the choices to the settings.
#include <SDL.h>

#include <filesystem>
#include <string>

#include "framework/dialogx.h"
#include "framework/exitchain.h"
#include "framework/mylog.h"
#include "framework/myvideo.h"
#include "framework/myview.h"
#include "framework/textfile.h"
#include "game/frontend/menuframe.h"
#include "game/frontend/startup.h"
#include "game/play/eventpump.h"
#include "game/play/settings.h"
#include "game/play/window.h"
#include "model/kormain.h"
#include "support/krtest.h"

namespace {

// The ASSERT checks return from this helper only, so after a failure the calling set-up or test
// still goes on. The path is relative, and the tests rely on it landing in the temporary
// directory, where the helper process is started as well.
void write_icon(const std::string& PATH) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 120, 200));
    ASSERT_EQ(SDL_SaveBMP(s, PATH.c_str()), 0);
    SDL_FreeSurface(s);
}

// Stands in for both focus queries, so the pump sees the focus whatever the X server has given the
// window.
bool focused() { return true; }

// The members outlive TearDown: the log is reset there, before the temporary directory is
// destroyed.
struct Window : testing::Test {
    TempDir dir;
    FatalTrap trap;
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0) << SDL_GetError();
        LOGCREATE(".", "log.txt");
        write_icon("korvath.bmp");
        std::string display = "?", full = "?", window = "800x600";
        INIT_VIDEO(display, full, window, false, false, 1.0, "korvath.bmp", "Korvath Reach");
        ASSERT_FALSE(ISERROR()) << error_message();
        // The display-change test overwrites SMODEWIN and compares the settings file with
        // SMODEFULL, so the globals must hold what the window was opened with.
        SDISPLAY = display;
        SMODEFULL = full;
        SMODEWIN = window;
        OPENGL_RESET();
        // The reset comes before the hooks are set; the other way round it could undo them.
        reset_eventpump();
        EVENTPUMPHOOKS.window_focus = focused;
        EVENTPUMPHOOKS.mouse_focus = focused;
        INPUTFOCUS = true;
        reset_dialogx();
    }
    void TearDown() override {
        reset_eventpump();
        reset_dialogx();
        reset_settings();
        reset_startup();
        // The exit procedures run while SDL is still up, since SDL_Quit ends its subsystems; that
        // call therefore stays last.
        run_exitprocs();
        reset_mylog();
        reset_textfile();
        SDL_Quit();
    }
};

// Must be zero before each DIALOGSERVER(three_frames): the procedure ends on equality with 3, so a
// count left at 3 would go on to 4 and never end the dialog.
int32_t frames_run = 0;

// Ends on its third frame with 42 for its caller.
void three_frames() {
    if (DIALOGSTATE == D_INIT) DIALOGSTATE = D_RUNNING;
    if (++frames_run == 3) {
        DIALOGINOUT = 42;
        DIALOGEND();
    }
}

int32_t outer_frames = 0;
int32_t answer_seen = -1;

// A screen that asks a question on its first frame and ends two frames after the answer.
void asking_screen() {
    outer_frames++;
    if (outer_frames == 1) {
        frames_run = 0;
        DIALOGSERVER(three_frames);
        // Copied at once, because DIALOGINOUT is shared between the nested dialogs and this screen
        // puts its own 7 there two frames later.
        answer_seen = DIALOGINOUT;
        return;
    }
    if (outer_frames == 3) {
        DIALOGINOUT = 7;
        DIALOGEND();
    }
}

}  // namespace

TEST(PumpProcess, FollowsAScriptAndEndsCleanlyOnTheCloseRequestItPushes) {
    TempDir dir;
    write_icon("korvath.bmp");
    write_file("input.txt",
               "wait_log pump running\n"
               "key Return\n"
               "click 100 50\n"
               "frames 3\n"
               "click_id 5\n"
               "frames 3\n"
               "click_id 7 2\n"  // the second row shown
               "frames 3\n"
               "shot shot.ppm\n"
               "close\n");
    // A script runs only while the window has the input focus: a display of its own.
    OwnDisplay x;
    ASSERT_FALSE(x.name.empty());
    // A process of its own, because the close request ends the whole program and its exit status
    // is part of what is tested.
    ProcessResult r =
        run_process(helper_path("pump_script_helper"), {}, dir.path,
                    {"DISPLAY=" + x.name, "KR_SCRIPT=input.txt", "KR_NO_EDITOR=1", "ALSOFT_DRIVERS=null"});
    std::vector<std::string> log = log_texts(dir.path + "/output/log.txt");
    std::string all;
    for (const std::string& l : log) all += l + "\n";
    ASSERT_EQ(r.status, 0) << r.out << all;
    // The exit procedures ran and saw what the script did.
    ASSERT_TRUE(file_exists(dir.path + "/seen.txt")) << all;
    // The raw click and click_id 5 both arrive at 100 50, so the element is clicked where the
    // script's own coordinates point; click_id 7 2 gives the last line, 225 115.
    EXPECT_EQ(read_file(dir.path + "/seen.txt"), "return\nclick 100 50\nclick 100 50\nclick 225 115\n");
    // Compares whole log texts, so a longer line that merely contains these words does not count.
    EXPECT_NE(std::find(log.begin(), log.end(), "close request"), log.end()) << all;
    std::string shot = read_file(dir.path + "/shot.ppm");
    EXPECT_TRUE(shot.starts_with("P6\n640 480\n255\n")) << shot.substr(0, 20);
    // Three bytes a pixel after the 15-byte header: 15 + 640 * 480 * 3 = 921615 bytes.
    EXPECT_EQ(shot.size(), std::string("P6\n640 480\n255\n").size() + 640u * 480u * 3u);
}

TEST(PumpProcess, AClickOnWhatTheDialogLacksEndsTheRunNamingTheLine) {
    struct click_case {
        const char* command;
        const char* message;
    };
    // Element 7 reports five items with 1 the first shown, so items 0, 4 and 5 are all refused,
    // while item 2 works in the test above. Element 5 takes a plain click but has no items, and -1
    // fails as an argument before any item is looked up.
    const click_case cases[] = {
        {"click_id 6", "script input.txt line 2: the shown dialog has no element 6"},
        {"click_id 7 5 right",
         "script input.txt line 2: element 7 of the shown dialog has no item 5 in view (5 items, 1 the first shown)"},
        {"click_id 7 0", "script input.txt line 2: element 7 of the shown dialog has no item 0 in view"},
        {"click_id 7 4", "script input.txt line 2: element 7 of the shown dialog has no item 4 in view"},
        {"click_id 5 0", "script input.txt line 2: element 5 of the shown dialog has no item 0 in view"},
        {"click_id 7 -1", "script input.txt line 2: bad arguments \"7 -1\" for click_id"},
    };
    for (const click_case& c : cases) {
        SCOPED_TRACE(c.command);
        TempDir dir;
        write_icon("korvath.bmp");
        write_file("input.txt", std::string("wait_log pump running\n") + c.command + "\nframes 50\nclose\n");
        OwnDisplay x;
        ASSERT_FALSE(x.name.empty());
        ProcessResult r =
            run_process(helper_path("pump_script_helper"), {}, dir.path,
                        {"DISPLAY=" + x.name, "KR_SCRIPT=input.txt", "KR_NO_EDITOR=1", "ALSOFT_DRIVERS=null"});
        std::string all;
        for (const std::string& l : log_texts(dir.path + "/output/log.txt")) all += l + "\n";
        EXPECT_EQ(r.status, 1) << r.out << all;
        // The message may stand in the process output or in the log, so both are searched.
        EXPECT_NE((r.out + all).find(c.message), std::string::npos) << r.out << all;
    }
}

TEST_F(Window, TheDialogRunnerRunsAProcedureToItsEnd) {
    frames_run = 0;
    DIALOGSERVER(three_frames);
    EXPECT_EQ(frames_run, 3);
    EXPECT_EQ(DIALOGINOUT, 42);
    EXPECT_EQ(DIALOGSTATE, D_FINISH);
    EXPECT_EQ(DIALOGSTACKTOP, -1);
}

TEST_F(Window, AQuestionFromInsideARunningScreenReturnsToThatScreen) {
    outer_frames = 0;
    answer_seen = -1;
    DIALOGSERVER(asking_screen);
    EXPECT_EQ(answer_seen, 42);
    EXPECT_EQ(frames_run, 3);
    // Reaching 3 shows that the question's end closed only the question: the outer screen ran two
    // more frames after its first.
    EXPECT_EQ(outer_frames, 3);
    EXPECT_EQ(DIALOGINOUT, 7);
    EXPECT_EQ(DIALOGSTACKTOP, -1);
}

TEST_F(Window, ADisplayChangeSizesTheWindowAndWritesTheChoices) {
    TEXT_INIT(FILES, FILEN);
    // The vsync line is there to show that writing the choices keeps a setting that the display
    // change does not concern.
    write_file("config.txt", "// settings\r\nvsync: 0\r\n");
    // The window was opened at 800x600, so this is a real change of size.
    SMODEWIN = "640x480";
    CHANGE_DISPLAY();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(VIDEOW, 640);
    EXPECT_EQ(VIDEOH, 480);
    EXPECT_EQ(SMODEWIN, "640x480");
    std::string cfg = read_file("config.txt");
    EXPECT_NE(cfg.find("vsync: 0"), std::string::npos);
    EXPECT_NE(cfg.find("display: " + DISPLAY), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("resolution_window: 640x480"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("resolution_fullscreen: " + SMODEFULL), std::string::npos) << cfg;
}
