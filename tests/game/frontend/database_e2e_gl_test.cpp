// The database, the credits and the developer text overlay in the program itself, in a copy of
// the developer tree under a display of its own with OpenAL's null device, driven by an input
// script on a fixed tick.  The statistics record the Vesk raider and a few items.  Clicks are in
// view units on the test display of 1280 x 800 (a view of 960 x 600).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/programrun.h"

namespace {

// Red, green and blue all reach LEAST.
std::function<bool(Picture::Rgb)> at_least(int LEAST) {
    return [LEAST](Picture::Rgb c) { return c.r >= LEAST && c.g >= LEAST && c.b >= LEAST; };
}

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

}  // namespace

TEST(DatabaseScreen, TheRecordedEnemyShowsItsMissionTheCreditsTheirHeadingsAndTheOverlayItsColumns) {
    TempDir dir;
    copy_demo_tree(dir, "dev", [&] {
        write_file(
            dir.path + "/campaign/stats.txt",
            "maxlevel: 0\r\nsh_vesk_raider: 1\r\nit_weapon_pulse: 1\r\nit_ammo_cells: 1\r\nit_consume_repair: 1\r\n");
    });
    const ProgramRun r = run_korvath(dir, SCRIPT);
    ASSERT_EQ(r.result.status, 0) << r.result.out << all_of(r);
    EXPECT_TRUE(logged_part(r, "mission campaign/main/mission/EN_VESK_RAIDER.MIS read")) << all_of(r);
    EXPECT_EQ(r.log.empty() ? "" : r.log.back(), "NO ERROR");

    // The items tab: the recorded pulse cannon's row and details are lit.
    const Picture items = read_ppm(dir.path + "/items.ppm");
    ASSERT_EQ(items.w, 1280);
    EXPECT_GT(items.count(0, 0, 1280, 800, at_least(200)), 500);
    // The credits: the heading "Korvath" in the list's first row, centred; the panel stands in
    // the middle of the screen, its frame's top at 157 of 800 and its bottom at 642.
    const Picture credits = read_ppm(dir.path + "/credits.ppm");
    ASSERT_EQ(credits.w, 1280);
    EXPECT_GT(credits.count(560, 168, 720, 192, [](Picture::Rgb c) { return c.r + c.g + c.b > 250; }), 40);
    EXPECT_GT(credits.count(560, 157, 720, 160, [](Picture::Rgb c) { return c.r + c.g + c.b > 250; }), 400)
        << "the frame's top edge";
    // The overlay's right column, the histogram, is white text at the right edge.
    const Picture overlay = read_ppm(dir.path + "/overlay.ppm");
    ASSERT_EQ(overlay.w, 1280);
    EXPECT_GT(overlay.count(1230, 0, 1280, 800, at_least(240)), 100);
}
