// Display and mode choice without a screen: the texts of displays and modes, parsing stored
// texts, the nearest mode, and mounting a display, on fake monitors.
#include "framework/myvideo.h"

#include "framework/mylog.h"
#include "support/krtest.h"

namespace {

// One monitor as the fake backend reports it. The desktop mode is kept apart from the mode list
// because the code under test compares the listed modes with its rate and pixel format.
struct FakeDisplay {
    const char* name;
    SDL_Rect bounds;
    SDL_DisplayMode desktop;
    std::vector<SDL_DisplayMode> modes;
};

// The position in this vector is the display index the backend functions receive. Tests replace or
// edit it between calls to change what is plugged in.
std::vector<FakeDisplay> fakes;

SDL_DisplayMode mode(int W, int H, int HZ, uint32_t FORMAT = SDL_PIXELFORMAT_RGB888) {
    return SDL_DisplayMode{FORMAT, W, H, HZ, nullptr};
}

// Shared range check of the fakes: an index outside the vector yields a null name or -1, the way
// SDL reports failure, and never touches the vector.
bool known(int I) { return I >= 0 && I < static_cast<int>(fakes.size()); }
int fake_count() { return static_cast<int>(fakes.size()); }
const char* fake_name(int I) { return known(I) ? fakes[I].name : nullptr; }
int fake_bounds(int I, SDL_Rect* R) {
    if (!known(I)) return -1;
    *R = fakes[I].bounds;
    return 0;
}
int fake_modecount(int I) { return known(I) ? static_cast<int>(fakes[I].modes.size()) : -1; }
int fake_mode(int I, int M, SDL_DisplayMode* OUT) {
    if (!known(I) || M < 0 || M >= static_cast<int>(fakes[I].modes.size())) return -1;
    *OUT = fakes[I].modes[M];
    return 0;
}
int fake_desktop(int I, SDL_DisplayMode* OUT) {
    if (!known(I)) return -1;
    *OUT = fakes[I].desktop;
    return 0;
}

// A 1920 x 1080 monitor at 60 Hz with modes of both rates, a narrow one and one of another
// pixel format.
FakeDisplay wide_monitor(const char* NAME, int X) {
    return FakeDisplay{NAME,
                       {X, 0, 1920, 1080},
                       mode(1920, 1080, 60),
                       {mode(1920, 1080, 60), mode(1920, 1080, 50), mode(2560, 1440, 60, SDL_PIXELFORMAT_RGB565),
                        mode(1280, 720, 60), mode(1280, 720, 50), mode(1280, 1024, 75), mode(800, 600, 60)}};
}

struct FakeMonitors : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        // The initialiser fills the function pointers by position, so their order has to match the
        // members of VIDEOBACKEND. The backend is in place before the first query of a test.
        video_backend = VIDEOBACKEND{fake_count, fake_name, fake_bounds, fake_modecount, fake_mode, fake_desktop};
        fakes = {wide_monitor("Wide", 0)};
        LOGCREATE(".", "log.txt");
    }
    void TearDown() override {
        reset_mylog();
        reset_myvideo();
        fakes.clear();
    }
    std::string log() { return read_file("log.txt"); }
};

TEST(ModeTexts, ParsedLeniently) {
    struct Case {
        const char* text;
        int32_t w, h, hz;
    };
    // Each field is read up to its first character that is no digit, so "12a0x7b0x6c" gives 12, 7
    // and 6. A number without any "x" lands in the height, a negative one becomes 0, and one too
    // large stops at the largest int32_t.
    const std::vector<Case> cases = {
        {"1920x1080x60", 1920, 1080, 60},
        {"> 1280x720x50", 1280, 720, 50},
        {"1280x720", 1280, 720, 0},
        {"1280x720x0", 1280, 720, 0},
        {"1920", 0, 1920, 0},
        {"garbage", 0, 0, 0},
        {"", 0, 0, 0},
        {"12a0x7b0x6c", 12, 7, 6},
        {"99999999999x5x5", 2147483647, 5, 5},
        {"-5x10x10", 0, 10, 10},
    };
    for (const Case& c : cases) {
        // Starting from -1, a value the parser never writes would show up, since every expected
        // result is 0 or more.
        int32_t w = -1, h = -1, hz = -1;
        EVAL_RESOLUTION(c.text, w, h, hz);
        EXPECT_EQ(w, c.w) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
        EXPECT_EQ(hz, c.hz) << c.text;
    }
}

TEST(ModeTexts, NamesOfModesAndDisplays) {
    // The last argument is the display's height over width, 0.5625 here. 1080 / 1920 equals it and
    // gets the "> " mark; 1024 / 1280 is 0.8 and gets none.
    EXPECT_EQ(mode_text(1920, 1080, 60, 1080.0 / 1920), "> 1920x1080x60");
    EXPECT_EQ(mode_text(1280, 1024, 75, 1080.0 / 1920), "1280x1024x75");
    EXPECT_EQ(display_identity("DP-1", SDL_Rect{1920, -200, 1280, 1024}), "DP-1 X 1920 Y -200");
    // A missing name counts as empty, but the position still follows, so the text starts with a
    // blank.
    EXPECT_EQ(display_identity(nullptr, SDL_Rect{0, 0, 1, 1}), " X 0 Y 0");
    EXPECT_TRUE(is_native_choice("?"));
    EXPECT_TRUE(is_native_choice("?anything"));
    EXPECT_FALSE(is_native_choice(""));
    EXPECT_FALSE(is_native_choice("1920x1080"));
}

TEST(ModeTexts, GreatestCommonDivisor) {
    // By remainders: 1920 and 1080 leave 840, then 240, then 120, which divides 240 evenly. With a
    // zero operand the other number is the result.
    EXPECT_EQ(GCD(1920, 1080), 120);
    EXPECT_EQ(GCD(1280, 1024), 256);
    EXPECT_EQ(GCD(7, 0), 7);
    EXPECT_EQ(GCD(0, 5), 5);
}

TEST_F(FakeMonitors, OnlyDisplaysWithAWideDesktopRateModeAreOffered) {
    // Its widest mode has 800 pixels, so it fails on width although the rate is that of the
    // desktop.
    FakeDisplay narrow{"Narrow", {1920, 0, 800, 600}, mode(800, 600, 60), {mode(800, 600, 60), mode(640, 480, 60)}};
    // Wide enough, but not at the desktop's rate.
    FakeDisplay slow{"Slow", {2720, 0, 1280, 1024}, mode(1280, 1024, 75), {mode(1280, 1024, 60)}};
    fakes = {narrow, wide_monitor("Wide", 0), slow, wide_monitor("Wide", 4000)};
    GET_DISPLAYS();
    ASSERT_EQ(DISPLAYNAMELIST.N, 2);
    EXPECT_EQ(DISPLAYNAMELIST.LIST[0], "Wide X 0 Y 0");
    EXPECT_EQ(DISPLAYNAMELIST.LIST[1], "Wide X 4000 Y 0");
    // List entries and display indexes differ once a monitor is left out: entry 1 of the list is
    // display 3 of the backend, which is what GET_DISPLAYINDEX returns below.
    EXPECT_EQ(DISPLAYENTRY, 0);
    EXPECT_NE(log().find("display 1: Wide X 4000 Y 0"), std::string::npos);
    // Two identical monitors are told apart by their place.
    EXPECT_EQ(GET_DISPLAYINDEX("Wide X 4000 Y 0"), 3);
    EXPECT_EQ(GET_DISPLAYINDEX("Wide X 10 Y 0"), -1);
    DISPLAY = "Wide X 4000 Y 0";
    FIND_DISPLAYENTRY();
    EXPECT_EQ(DISPLAYENTRY, 1);
    // A display that is not in the list leaves DISPLAYENTRY as it was, here still 1 from the
    // search before.
    DISPLAY = "Elsewhere X 0 Y 0";
    FIND_DISPLAYENTRY();
    EXPECT_EQ(DISPLAYENTRY, 1);
}

TEST_F(FakeMonitors, NoUsableDisplayIsFatal) {
    fakes = {FakeDisplay{"Narrow", {0, 0, 800, 600}, mode(800, 600, 60), {mode(800, 600, 60)}}};
    FatalTrap trap;
    EXPECT_THROW(GET_DISPLAYS(), HalvornError);
    EXPECT_EQ(error_message(), "no appropriate displays available");
}

TEST_F(FakeMonitors, ModeListKeepsWideModesOfTheDesktopFormatWithTheirAspectMark) {
    GET_DISPLAYS();
    GET_RESOLUTIONS();
    // Of the seven modes, 2560x1440 is dropped for its pixel format and 800x600 for its width. The
    // others keep the monitor's order, which the entry numbers in later tests rely on.
    std::vector<std::string> want = {"> 1920x1080x60", "> 1920x1080x50", "> 1280x720x60", "> 1280x720x50",
                                     "1280x1024x75"};
    EXPECT_EQ(RESOLUTIONNAMELIST.LIST, want);
    EXPECT_EQ(RESOLUTIONNAMELIST.N, 5);
    EXPECT_EQ(VIDEOENTRY, 0);
    EXPECT_DOUBLE_EQ(VIDEORATIO, 0.5625);
    std::string l = log();
    EXPECT_NE(l.find("native mode: 1920x1080x60"), std::string::npos);
    EXPECT_NE(l.find("mode 4: 1280x1024x75"), std::string::npos);
    EXPECT_NE(l.find("pre-selected fullscreen mode: 0"), std::string::npos);
}

TEST_F(FakeMonitors, NoWideModeOfTheDesktopFormatIsFatal) {
    // The fitting mode is present only while GET_DISPLAYS runs. Taking it away afterwards lets the
    // display pass the first check, so that the second one is what fails.
    fakes[0].modes = {mode(1920, 1080, 60, SDL_PIXELFORMAT_RGB565), mode(800, 600, 60)};
    fakes[0].modes.push_back(mode(1920, 1080, 60));
    GET_DISPLAYS();  // usable: one mode fits
    fakes[0].modes.pop_back();
    FatalTrap trap;
    EXPECT_THROW(GET_RESOLUTIONS(), HalvornError);
    EXPECT_EQ(error_message(), "no appropriate videomode available");
}

TEST_F(FakeMonitors, MountingResolvesStoredModesAndWindowSizes) {
    struct Case {
        const char* full;
        const char* win;
        bool fullscreen;
        const char* fullwant;
        const char* winwant;
        int32_t w, h;
    };
    // The stored mode is replaced by the nearest listed one: 1280x1000 becomes 1280x1024, only 24
    // lines off, rather than 1280x720. With the fullscreen flag VIDEOW and VIDEOH follow that
    // mode, otherwise the window size; both texts are resolved in either case.
    const std::vector<Case> cases = {
        {"?", "?", false, "> 1920x1080x60", "1920x1080", 1920, 1080},
        {"?", "?", true, "> 1920x1080x60", "1920x1080", 1920, 1080},
        // Refresh 0 matches on width and height only: the first of the two rates.
        {"1280x720x0", "1024x768", true, "> 1280x720x60", "1024x768", 1280, 720},
        {"> 1280x720x50", "1024x768", false, "> 1280x720x50", "1024x768", 1024, 768},
        {"1280x720x55", "?", true, "> 1280x720x60", "1920x1080", 1280, 720},
        {"1366x768x60", "?", true, "> 1280x720x60", "1920x1080", 1280, 720},
        {"1280x1000x60", "?", true, "1280x1024x75", "1920x1080", 1280, 1024},
        {"3840x2160x60", "?", true, "> 1920x1080x60", "1920x1080", 1920, 1080},
        // Larger than the display: each side clamped on its own.
        {"?", "4000x3000", false, "> 1920x1080x60", "1920x1080", 1920, 1080},
        {"?", "800x2000", false, "> 1920x1080x60", "800x1080", 800, 1080},
        // Texts that cannot be meant count as "?".
        {"garbage", "0x0", false, "> 1920x1080x60", "1920x1080", 1920, 1080},
        {"", "", true, "> 1920x1080x60", "1920x1080", 1920, 1080},
    };
    GET_DISPLAYS();
    for (const Case& c : cases) {
        // Copies for each case, because MOUNT_DISPLAY writes the resolved texts back into its
        // arguments.
        std::string full = c.full, win = c.win;
        MOUNT_DISPLAY(full, win, c.fullscreen);
        EXPECT_EQ(full, c.fullwant) << c.full << " / " << c.win;
        EXPECT_EQ(win, c.winwant) << c.full << " / " << c.win;
        EXPECT_EQ(VIDEOW, c.w) << c.full << " / " << c.win;
        EXPECT_EQ(VIDEOH, c.h) << c.full << " / " << c.win;
    }
    std::string l = log();
    EXPECT_NE(l.find("invalid mode text: garbage"), std::string::npos);
    EXPECT_NE(l.find("appropriate fullscreen-resolution determined: > 1280x720x60"), std::string::npos);
    EXPECT_NE(l.find("appropriate window-resolution determined: 800x1080"), std::string::npos);
}

TEST_F(FakeMonitors, NearestModeTiesKeepTheEarlierEntry) {
    GET_DISPLAYS();
    GET_RESOLUTIONS();
    struct Case {
        int32_t w, h, hz, entry;
    };
    // For 1600x900 each listed width is 320 off, so the height decides: 1024 is 124 away, 1080 and
    // 720 are both 180 away, which gives entry 4. At 1920x1080x55 the rates 60 and 50 are equally
    // near, and the earlier entry 0 wins.
    const std::vector<Case> cases = {
        {1920, 1080, 50, 1}, {1920, 1080, 0, 0}, {1920, 1080, 55, 0}, {1600, 900, 60, 4},
        {1280, 1030, 60, 4}, {1280, 800, 60, 2}, {1280, 900, 50, 4},  {0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        // An entry that cannot occur, so a search that sets nothing is not covered by the result
        // of the case before.
        VIDEOENTRY = -1;
        FIND_VIDEOENTRY(c.w, c.h, c.hz);
        EXPECT_EQ(VIDEOENTRY, c.entry) << c.w << "x" << c.h << "x" << c.hz;
    }
}

TEST_F(FakeMonitors, BorderSpaceNeedsTheMarginOnBothAxes) {
    GET_DISPLAYS();
    GET_RESOLUTIONS();
    // The margin may be used up exactly: 1880 + 40 is 1920 and 1000 + 80 is 1080. One pixel more
    // on either axis is refused.
    EXPECT_TRUE(BORDER_SPACE(1880, 1000, 40, 80));
    EXPECT_FALSE(BORDER_SPACE(1881, 1000, 40, 80));
    EXPECT_FALSE(BORDER_SPACE(1880, 1001, 40, 80));
    EXPECT_FALSE(BORDER_SPACE(1920, 1080, 40, 80));
}

}  // namespace
