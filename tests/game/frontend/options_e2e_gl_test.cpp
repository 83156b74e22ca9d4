// The options screen in the program itself, in a copy of the developer tree under a display of
// its own with OpenAL's null device, driven by input scripts on a fixed tick: opened from the
// main menu, a window size applied (written at once, while what waits for the back button is
// not), a key bound on the key page and kept; a second start opens the window at that size.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/programrun.h"

namespace {

// The test display is 1280 x 800 and the window starts as large: a view of 960 x 600 units, as
// every window of that shape has.  The places below are view units of the screen's layout.
const std::string TO_OPTIONS =
    "wait_log INTRO1.MIS read\n"
    "key Escape\n"
    "wait_log MNU_MAIN.MIS read\n"
    "frames 5\n"
    "click 480 331\n"  // options
    "wait_log MNU_CALM.MIS read\n"
    "frames 10\n";

// The tab row, the sound page first; the display page; the least window (each slider clicked
// at its left end) applied; the steering page, whose switch waits for the back button; then
// the window is closed in the options.
const std::string SET_WINDOW = TO_OPTIONS +
                               "shot options.ppm\n"
                               "click 444 49\n"  // display page
                               "frames 5\n"
                               "click 390 463\n"  // width slider
                               "frames 3\n"
                               "click 396 487\n"  // height slider
                               "frames 3\n"
                               "click 293 511\n"  // apply
                               "wait_log window size 640x400\n"
                               "frames 10\n"
                               "shot applied.ppm\n"
                               "click 587 49\n"  // steering page
                               "frames 5\n"
                               "click 285 217\n"  // move relative
                               "frames 5\n"
                               "close\n" +
                               NOTENDED;

// The key page; the third row (back) clicked and X pressed; the back button; exit.
const std::string BIND_KEY = TO_OPTIONS +
                             "shot started.ppm\n"
                             "click 515 49\n"  // key page
                             "frames 5\n"
                             "click 337 176\n"  // the row of "back", under the reset button
                             "frames 3\n"
                             "key X\n"
                             "wait_log key bound\n"
                             "frames 3\n"
                             "click 479 550\n"  // back
                             // The main menu's mission was read before: its line is in the log
                             // already, so the menu is given frames of its own instead.
                             "frames 30\n"
                             "key Escape\n" +
                             NOTENDED;

using Started = ProgramRun;

Started run_in(const TempDir& dir, const std::string& SCRIPT) { return run_korvath(dir, SCRIPT); }

// The colour file's headline colour in 0 .. 255.
std::vector<int> headline_colour(const std::string& TREE) {
    for (const std::string& l : split_lines(read_file(TREE + "/grafic/color/color.txt"))) {
        double r = 0, g = 0, b = 0, a = 0;
        if (std::sscanf(l.c_str(), "headline: %lf, %lf, %lf, %lf", &r, &g, &b, &a) == 4)
            return {static_cast<int>(r * 255 + 0.5), static_cast<int>(g * 255 + 0.5), static_cast<int>(b * 255 + 0.5)};
    }
    return {};
}

bool near(const Picture::Rgb& A, const std::vector<int>& B) {
    if (B.size() != 3) return false;
    return std::abs(A.r - B[0]) <= 3 && std::abs(A.g - B[1]) <= 3 && std::abs(A.b - B[2]) <= 3;
}

}  // namespace

TEST(OptionsScreen, AWindowSizeAndAKeyBindingSetInTheProgramHoldOnTheNextStart) {
    TempDir dir;
    copy_demo_tree(dir, "dev");
    const std::vector<int> headline = headline_colour(dir.path);
    ASSERT_EQ(headline.size(), 3u);

    Started first = run_in(dir, SET_WINDOW);
    ASSERT_EQ(first.result.status, 0) << first.result.out << first.report << all_of(first);
    // The tab row: the selected tab (sound, the first) is painted in the headline colour, the
    // next one is not.  Window pixels are 4/3 of view units.
    const Picture options = read_ppm(dir.path + "/options.ppm");
    ASSERT_EQ(options.w, 1280);
    ASSERT_EQ(options.h, 800);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{452, 58}, {536, 58}, {452, 72}, {536, 72}})
        EXPECT_TRUE(near(options.at(x, y), headline)) << x << "," << y;
    EXPECT_FALSE(near(options.at(560, 58), headline));
    // The window took the size applied, and the settings hold it although the screen was never
    // left; the switch that waits for the back button did not reach them.
    const Picture applied = read_ppm(dir.path + "/applied.ppm");
    EXPECT_EQ(applied.w, 640);
    EXPECT_EQ(applied.h, 400);
    const std::string cfg = read_file(dir.path + "/config.txt");
    EXPECT_NE(cfg.find("resolution_window: 640x400\r\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("move_relative: 0\r\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("ctrl_back0: 22\r\n"), std::string::npos) << cfg;  // "s", the default

    Started second = run_in(dir, BIND_KEY);
    ASSERT_EQ(second.result.status, 0) << second.result.out << second.report << all_of(second);
    EXPECT_TRUE(logged(second, "appropriate window-resolution determined: 640x400")) << all_of(second);
    const Picture started = read_ppm(dir.path + "/started.ppm");
    EXPECT_EQ(started.w, 640);
    EXPECT_EQ(started.h, 400);
    EXPECT_TRUE(logged(second, "key bound: x")) << all_of(second);
    const std::string kept = read_file(dir.path + "/config.txt");
    EXPECT_NE(kept.find("ctrl_back0: 27\r\n"), std::string::npos) << kept;  // SDL's scancode of X
    EXPECT_NE(kept.find("resolution_window: 640x400\r\n"), std::string::npos) << kept;
}
