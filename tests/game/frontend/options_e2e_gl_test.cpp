// The options screen in the program itself, in a copy of the developer tree under a display of
// its own with OpenAL's null device, driven by input scripts on a fixed tick: opened from the
// main menu, a window size applied (written at once, while what waits for the back button is
// not), a key bound on the key page and kept; a second start opens the window at that size.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/krtest.h"

namespace {

const std::string KORVATH = std::string(KR_BINARY_DIR) + "/app/korvath";
const std::string NOTENDED = "wait_log the program has not ended\n";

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
                             "click 337 152\n"  // the row of "back"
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

struct Started {
    ProcessResult result;
    std::vector<std::string> log;
    std::string report;
};

Started run_in(const TempDir& dir, const std::string& SCRIPT) {
    Started r;
    const std::string log = dir.path + "/output/log.txt";
    std::filesystem::remove(log);
    write_file(dir.path + "/input.txt", SCRIPT);
    OwnDisplay x;
    if (x.name.empty()) ADD_FAILURE() << "no X server of its own";
    r.result = run_process(
        KORVATH, {}, dir.path,
        {"DISPLAY=" + x.name, "KR_NO_EDITOR=1", "ALSOFT_DRIVERS=null", "KR_SCRIPT=input.txt", "KR_FIXED_TICK=20"});
    r.log = log_texts(log);
    if (file_exists(dir.path + "/error.txt")) r.report = read_file(dir.path + "/error.txt");
    return r;
}

std::string all_of(const Started& R) {
    std::string t;
    for (const std::string& l : R.log) t += l + "\n";
    return t;
}

bool logged(const Started& R, const std::string& TEXT) {
    return std::find(R.log.begin(), R.log.end(), TEXT) != R.log.end();
}

struct Picture {
    int w = 0, h = 0;
    std::string px;
    // Red, green, blue at (X, Y) from the top left; -1s outside.
    std::vector<int> at(int X, int Y) const {
        if (X < 0 || Y < 0 || X >= w || Y >= h) return {-1, -1, -1};
        const size_t i = (static_cast<size_t>(Y) * static_cast<size_t>(w) + static_cast<size_t>(X)) * 3;
        return {static_cast<unsigned char>(px[i]), static_cast<unsigned char>(px[i + 1]),
                static_cast<unsigned char>(px[i + 2])};
    }
};

Picture read_ppm(const std::string& PATH) {
    Picture p;
    if (!file_exists(PATH)) return p;
    const std::string d = read_file(PATH);
    int max = 0, used = 0;
    if (std::sscanf(d.c_str(), "P6 %d %d %d%n", &p.w, &p.h, &max, &used) != 3) return Picture{};
    p.px = d.substr(static_cast<size_t>(used) + 1);
    if (p.px.size() != static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 3) return Picture{};
    return p;
}

// The colour file's headline colour in 0 .. 255.
std::vector<int> headline_colour(const std::string& TREE) {
    for (const std::string& l : split_lines(read_file(TREE + "/grafic/color/color.txt"))) {
        double r = 0, g = 0, b = 0, a = 0;
        if (std::sscanf(l.c_str(), "headline: %lf, %lf, %lf, %lf", &r, &g, &b, &a) == 4)
            return {static_cast<int>(r * 255 + 0.5), static_cast<int>(g * 255 + 0.5), static_cast<int>(b * 255 + 0.5)};
    }
    return {};
}

bool near(const std::vector<int>& A, const std::vector<int>& B) {
    if (A.size() != 3 || B.size() != 3) return false;
    for (size_t i = 0; i < 3; i++)
        if (std::abs(A[i] - B[i]) > 3) return false;
    return true;
}

}  // namespace

TEST(OptionsScreen, AWindowSizeAndAKeyBindingSetInTheProgramHoldOnTheNextStart) {
    TempDir dir;
    std::filesystem::copy(std::string(KR_BINARY_DIR) + "/tree/dev", dir.path,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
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
