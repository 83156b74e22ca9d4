// The database, the credits and the developer text overlay in the program itself, in a copy of
// the developer tree under a display of its own with OpenAL's null device, driven by an input
// script on a fixed tick.  The statistics record the Vesk raider and a few items.  Clicks are in
// view units on the test display of 1280 x 800 (a view of 960 x 600).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/krtest.h"

namespace {

const std::string KORVATH = std::string(KR_BINARY_DIR) + "/app/korvath";

const std::string SCRIPT =
    "wait_log INTRO1.MIS read\n"
    "key Escape\n"
    "wait_log MNU_MAIN.MIS read\n"
    "frames 5\n"
    "click 480 299\n"  // database
    "wait_log DB_DEFAULT.MIS read\n"
    "frames 10\n"
    "shot items.ppm\n"
    "click 423 100\n"  // the enemies tab
    "frames 20\n"
    "click 435 147\n"  // attackers: the raider, the first, is chosen and shown
    "wait_log EN_VESK_RAIDER.MIS read\n"
    "frames 10\n"
    "click 641 124\n"  // back
    "frames 30\n"
    "click 480 430\n"  // credits
    "frames 20\n"
    "shot credits.ppm\n"
    "key Escape\n"
    "frames 20\n"
    "hold 226 4\n"  // left Alt held, and 1: developer switch 0
    "key 30\n"
    "frames 5\n"
    "shot overlay.ppm\n"
    "key Escape\n"
    "wait_log the program has not ended\n";

struct Picture {
    int w = 0, h = 0;
    std::string px;
    int sum(int X, int Y) const {
        const size_t i = (static_cast<size_t>(Y) * static_cast<size_t>(w) + static_cast<size_t>(X)) * 3;
        return static_cast<unsigned char>(px[i]) + static_cast<unsigned char>(px[i + 1]) +
               static_cast<unsigned char>(px[i + 2]);
    }
    // Pixels in the box whose red, green and blue all reach LEAST.
    int count(int X1, int Y1, int X2, int Y2, int LEAST) const {
        int n = 0;
        for (int y = std::max(Y1, 0); y < std::min(Y2, h); y++)
            for (int x = std::max(X1, 0); x < std::min(X2, w); x++) {
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
                n += static_cast<unsigned char>(px[i]) >= LEAST && static_cast<unsigned char>(px[i + 1]) >= LEAST &&
                     static_cast<unsigned char>(px[i + 2]) >= LEAST;
            }
        return n;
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

}  // namespace

TEST(DatabaseScreen, TheRecordedEnemyShowsItsMissionTheCreditsTheirHeadingsAndTheOverlayItsColumns) {
    TempDir dir;
    std::filesystem::copy(std::string(KR_BINARY_DIR) + "/tree/dev", dir.path,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    write_file(
        dir.path + "/campaign/stats.txt",
        "maxlevel: 0\r\nsh_vesk_raider: 1\r\nit_weapon_pulse: 1\r\nit_ammo_cells: 1\r\nit_consume_repair: 1\r\n");
    write_file(dir.path + "/input.txt", SCRIPT);
    const std::string log = dir.path + "/output/log.txt";
    OwnDisplay x;
    ASSERT_FALSE(x.name.empty()) << "no X server of its own";
    const ProcessResult r = run_process(
        KORVATH, {}, dir.path,
        {"DISPLAY=" + x.name, "KR_NO_EDITOR=1", "ALSOFT_DRIVERS=null", "KR_SCRIPT=input.txt", "KR_FIXED_TICK=20"});
    const std::vector<std::string> lines = log_texts(log);
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    ASSERT_EQ(r.status, 0) << r.out << all;
    EXPECT_NE(all.find("mission campaign/main/mission/EN_VESK_RAIDER.MIS read"), std::string::npos) << all;
    EXPECT_EQ(lines.empty() ? "" : lines.back(), "NO ERROR");

    // The items tab: the recorded pulse cannon's row and details are lit.
    const Picture items = read_ppm(dir.path + "/items.ppm");
    ASSERT_EQ(items.w, 1280);
    EXPECT_GT(items.count(0, 0, 1280, 800, 200), 500);
    // The credits: the heading "Korvath" in the list's first row, centred.
    const Picture credits = read_ppm(dir.path + "/credits.ppm");
    ASSERT_EQ(credits.w, 1280);
    int lit = 0;
    for (int y = 8; y < 32; y++)
        for (int xx = 560; xx < 720; xx++) lit += credits.sum(xx, y) > 250;
    EXPECT_GT(lit, 40);
    // The overlay's right column, the histogram, is white text at the right edge.
    const Picture overlay = read_ppm(dir.path + "/overlay.ppm");
    ASSERT_EQ(overlay.w, 1280);
    EXPECT_GT(overlay.count(1230, 0, 1280, 800, 240), 100);
}
