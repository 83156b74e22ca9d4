// Opening the game's window under our Xvfb: the display and modes it resolves, the caption, the
// OpenGL context, the icon, and the exit procedure; and the start-up chain on the demo data.
#include "framework/exitchain.h"
#include "framework/imagex.h"
#include "framework/mylog.h"
#include "framework/myvideo.h"
#include "support/krtest.h"

namespace {

// Fills a 32 x 32 surface with one colour, then paints a black 8 x 8 block over its top left
// corner and saves it as a BMP. The ASSERT macros return from this helper alone, so a failure
// marks the test as failed without leaving the caller.
void write_icon(const std::string& PATH) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 120, 40));
    SDL_Rect corner{0, 0, 8, 8};
    SDL_FillRect(s, &corner, SDL_MapRGB(s->format, 0, 0, 0));
    ASSERT_EQ(SDL_SaveBMP(s, PATH.c_str()), 0);
    SDL_FreeSurface(s);
}

struct VideoRun : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        LOGCREATE(".", "log.txt");
        write_icon("korvath.bmp");
    }
    // The exit procedures close the window and the context, so they run while SDL is still
    // initialised and the log still exists. A test may have run them already, so a second call has
    // to be harmless.
    void TearDown() override {
        run_exitprocs();
        reset_mylog();
        SDL_Quit();
    }
    std::string log() { return read_file("log.txt"); }
};

TEST_F(VideoRun, NativeChoicesOpenAFullSizeBorderlessWindowWithAGl20Context) {
    // The three texts are passed by reference: they go in as settings and come back as the choice
    // that was made, which the checks below compare with the lists.
    std::string display = "?", full = "?", win = "?";
    INIT_VIDEO(display, full, win, false, false, 1.0, "korvath.bmp", "Korvath Reach");
    ASSERT_NE(WINDOW, nullptr);
    ASSERT_NE(GLCONTEXT, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(WINDOW), "Korvath Reach");
    ASSERT_GE(DISPLAYNAMELIST.N, 1);
    EXPECT_EQ(display, DISPLAYNAMELIST.LIST[0]);
    EXPECT_EQ(DISPLAY, display);
    EXPECT_NE(display.find(" X 0 Y 0"), std::string::npos) << display;
    EXPECT_EQ(full, RESOLUTIONNAMELIST.LIST[VIDEOENTRY]);
    // A search with rfind from position 0 is a prefix test. The refresh rate after the last "x"
    // depends on the server and is left open.
    EXPECT_EQ(full.rfind("> 1920x1080x", 0), 0u) << full;
    EXPECT_EQ(win, "1920x1080");
    EXPECT_EQ(VIDEOW, 1920);
    EXPECT_EQ(VIDEOH, 1080);
    // No 40 x 80 margin is left round a full-size window.
    EXPECT_NE(MODEFLAGS & SDL_WINDOW_BORDERLESS, 0u);
    // Asks SDL for the size as well, since VIDEOW and VIDEOH show only what was meant to be
    // opened.
    int w = 0, h = 0;
    SDL_GetWindowSize(WINDOW, &w, &h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);

    require_opengl20();
    EXPECT_FALSE(ISERROR());
    QUERY_OGLVERSION();
    EXPECT_GE(OGLMAJOR, 2);
    // These attributes report what the current context really received, which can be more than was
    // requested.
    int stencil = 0, depth = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    EXPECT_GE(stencil, 2);  // the view shadow's three marks
    EXPECT_GE(depth, 16);
    SUPDATE();

    std::string l = log();
    EXPECT_NE(l.find("appropriate display determined: " + display), std::string::npos);
    EXPECT_NE(l.find("appropriate window-resolution determined: 1920x1080"), std::string::npos);
    EXPECT_NE(l.find("doublebuffer: 1"), std::string::npos);
    EXPECT_NE(l.find("stencil size: "), std::string::npos);
    EXPECT_NE(l.find(" - vsync off"), std::string::npos);

    // Run inside the test, before TearDown, so that the cleared pointers and the emptied list can
    // be checked. The log is read anew because the copy above was taken earlier.
    run_exitprocs();
    EXPECT_EQ(WINDOW, nullptr);
    EXPECT_EQ(GLCONTEXT, nullptr);
    EXPECT_EQ(DISPLAYNAMELIST.N, 0);
    EXPECT_NE(log().find("video done"), std::string::npos);
}

TEST_F(VideoRun, StaleSettingsFallBackAndASmallWindowKeepsItsBorder) {
    std::string display = "Monitor Of Another Machine X 3840 Y 0", full = "1280x720x0", win = "800x600";
    INIT_VIDEO(display, full, win, false, true, 1.0, "korvath.bmp", "Korvath Reach");
    ASSERT_NE(WINDOW, nullptr);
    EXPECT_EQ(display, DISPLAYNAMELIST.LIST[0]);
    EXPECT_EQ(full, RESOLUTIONNAMELIST.LIST[VIDEOENTRY]);
    EXPECT_EQ(win, "800x600");
    EXPECT_EQ(VIDEOW, 800);
    EXPECT_EQ(VIDEOH, 600);
    // 800 x 600 on a 1920 x 1080 display leaves 1120 and 480 pixels, more than the margin of 40 x
    // 80, so the border stays.
    EXPECT_EQ(MODEFLAGS & SDL_WINDOW_BORDERLESS, 0u);
    int w = 0, h = 0;
    SDL_GetWindowSize(WINDOW, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // Vsync is asked for; whether the server grants it is only logged.
    EXPECT_NE(log().find(" - adaptive vsync on"), std::string::npos);
    EXPECT_FALSE(DISPLAY_CHANGED());
}

TEST_F(VideoRun, AMissingIconIsFatalAndTheWindowIsClosed) {
    std::string display = "?", full = "?", win = "?";
    // While the trap exists, a fatal error arrives here as a HalvornError that the test can catch.
    FatalTrap trap;
    EXPECT_THROW(INIT_VIDEO(display, full, win, false, false, 1.0, "nothere.bmp", "Korvath Reach"), HalvornError);
    EXPECT_EQ(error_message().rfind("no icon-image - ", 0), 0u) << error_message();
    EXPECT_EQ(WINDOW, nullptr);
}

// The demo data tree as the game starts from it: its icon, its shaders.
TEST(StartUp, TheDemoTreeOpensTheWindowAndLinksTheShaderProgram) {
    const std::string tree = std::string(KR_BINARY_DIR) + "/tree/dev";
    ASSERT_TRUE(file_exists(tree + "/korvath.bmp")) << "the build makes it";
    ProcessResult r = run_process(helper_path("video_start_helper"), {}, tree);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("title: Korvath Reach\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("program linked: 1\n"), std::string::npos) << r.out;
    int32_t major = 0, minor = 0;
    size_t at = r.out.find("opengl: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    // The 8 skips the characters of "opengl: ". The assertion before it matters: npos + 8 would
    // wrap round to 7 and cut the text at a meaningless place.
    gl_version_numbers(r.out.substr(at + 8), major, minor);
    EXPECT_GE(major, 2) << r.out;
    EXPECT_FALSE(file_exists(tree + "/error.txt"));
}

}  // namespace
