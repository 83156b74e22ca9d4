// The in-game menu of a level started on the carrier, in the program itself: a copy of each
// demo tree whose stored run stands at the second level is continued from the main menu;
// the level starts on the carrier's deck, the menu key opens the menu over it, the key overview
// and the options open and return to the menu, continue returns to play, and self-destruction
// loses the level: the stored run is cleared, the main menu returns and Escape ends the
// program with status 0.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/programrun.h"

namespace {

constexpr int SLOTN = 20;

// A stored run at the second level (index 1) with some wear and one item, so that a cleared
// run can be told from it.
std::string run_at_second_level() {
    std::string t = "1, 0.750\r\nit_weapon_pulse, 1, 0\r\n";
    for (int k = 1; k < SLOTN; k++) t += ", 0, 0\r\n";
    return t + "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n";
}

// What a cleared run is: the first level, a whole hull, empty slots, no ammunition.
std::string cleared_run() {
    std::string t = "0, 1.000\r\n";
    for (int k = 0; k < SLOTN; k++) t += ", 0, 0\r\n";
    return t + "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n";
}

// The colour NAME of the colour file, as it lies over a black screen (its alpha applied), in
// 0 .. 255.
std::vector<int> colour_over_black(const std::string& TREE, const std::string& NAME) {
    for (const std::string& l : split_lines(read_file(TREE + "/grafic/color/color.txt"))) {
        double r = 0, g = 0, b = 0, a = 0;
        if (std::sscanf(l.c_str(), (NAME + ": %lf, %lf, %lf, %lf").c_str(), &r, &g, &b, &a) == 4)
            return {static_cast<int>(std::lround(r * a * 255)), static_cast<int>(std::lround(g * a * 255)),
                    static_cast<int>(std::lround(b * a * 255))};
    }
    return {};
}

// The script: the main menu's continue (id 2), the level built and started, its opening
// phase over; the menu key (Escape); the key overview (id 1) and its back button (Return); the
// options (id 2), left with Escape; the menu's continue (id 0); the menu again and self-destruction (id 3); the level
// lost, the main menu given frames of its own (its mission's line is in the log from before), then Escape.
const std::string SCRIPT =
    "wait_log INTRO1.MIS read\n"
    "key Escape\n"
    "wait_log MNU_MAIN.MIS read\n"
    "frames 5\n"
    "click_id 2\n"
    "wait_log level built\n"
    "frames 300\n"
    "shot play.ppm\n"
    "key Escape\n"
    "frames 5\n"
    "shot menu.ppm\n"
    "click_id 1\n"
    "frames 5\n"
    "shot keys.ppm\n"
    "key Return\n"
    "frames 5\n"
    "shot back.ppm\n"
    "click_id 2\n"
    "frames 10\n"
    "shot options.ppm\n"
    "key Escape\n"
    "frames 10\n"
    "shot again.ppm\n"
    "click_id 0\n"
    "frames 30\n"
    "shot continued.ppm\n"
    "key Escape\n"
    "frames 5\n"
    "click_id 3\n"
    "wait_log savegame written\n"
    "frames 60\n"
    "shot mainmenu.ppm\n"
    "key Escape\n" +
    NOTENDED;

const std::string CTXTOOL = std::string(KR_BINARY_DIR) + "/tools/ctxtool/ctxtool";

// Writes the stored run TEXT into the tree in DIR as that tree keeps it: plain in the developer
// tree, scrambled in the normal one.
void store_run(const TempDir& DIR, const std::string& TREE, const std::string& TEXT) {
    if (TREE == "dev") {
        write_file(DIR.path + "/campaign/savegame.txt", TEXT);
        return;
    }
    TempDir plain;
    write_file(plain.path + "/savegame.txt", TEXT);
    const ProcessResult r =
        run_process(CTXTOOL, {"encode", plain.path + "/savegame.txt", DIR.path + "/campaign"}, plain.path);
    ASSERT_EQ(r.status, 0) << r.out;
}

// The stored run of the tree in DIR as plain text.
std::string stored_run(const TempDir& DIR, const std::string& TREE) {
    if (TREE == "dev") return read_file(DIR.path + "/campaign/savegame.txt");
    TempDir plain;
    const ProcessResult r =
        run_process(CTXTOOL, {"decode", DIR.path + "/campaign/savegame.ctx", plain.path}, plain.path);
    EXPECT_EQ(r.status, 0) << r.out;
    return read_file(plain.path + "/savegame.txt");
}

}  // namespace

TEST(CarrierLevel, TheMenuKeyOpensTheMenuOverTheLevelAndSelfDestructionLosesTheLevelAndClearsTheRun) {
    for (const std::string tree : {"dev", "normal"}) {
        SCOPED_TRACE(tree);
        TempDir dir;
        copy_demo_tree(dir, tree, [&] { store_run(dir, tree, run_at_second_level()); });
        // The colours as the developer tree holds them in plain text.
        const std::string dev = std::string(KR_BINARY_DIR) + "/tree/dev";
        const std::vector<int> button = colour_over_black(dev, "button_bg_normal");
        const std::vector<int> focused = colour_over_black(dev, "button_bg_focus");
        ASSERT_EQ(button.size(), 3u);
        ASSERT_EQ(focused.size(), 3u);

        const ProgramRun run = run_korvath(dir, SCRIPT, {"KR_SEED=1"});
        // The pictures stay with the build, to be looked at.
        std::filesystem::create_directories(std::string(KR_BINARY_DIR) + "/artifacts");
        for (const char* shot : {"play.ppm", "menu.ppm", "keys.ppm", "back.ppm", "options.ppm", "again.ppm",
                                 "continued.ppm", "mainmenu.ppm"})
            if (file_exists(dir.path + "/" + shot))
                std::filesystem::copy_file(dir.path + "/" + shot,
                                           std::string(KR_BINARY_DIR) + "/artifacts/carrier_e2e_" + tree + "_" + shot,
                                           std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(run.result.status, 0) << run.result.out << run.report << all_of(run);
        EXPECT_TRUE(run.report.empty()) << run.report;
        in_order(run, {"mission campaign/main/mission/L01.MIS read", "level built", "savegame written",
                       "mission campaign/main/mission/MNU_MAIN.MIS read", "end main loop", "NO ERROR"});
        for (const std::string& line : run.log) EXPECT_EQ(line.rfind("WARNING", 0), std::string::npos) << line;
        EXPECT_EQ(stored_run(dir, tree), cleared_run());

        // The menu's four buttons stand in one column in the middle of the 1280 x 800 window; the
        // level is drawn around them.
        const int X1 = 540, X2 = 740, Y1 = 340, Y2 = 460;
        const int area = (X2 - X1) * (Y2 - Y1);
        // A button under the cursor has the focus colour.
        auto is_button = [&](Picture::Rgb c) {
            auto near = [&](const std::vector<int>& B) {
                return std::abs(c.r - B[0]) <= 4 && std::abs(c.g - B[1]) <= 4 && std::abs(c.b - B[2]) <= 4;
            };
            return near(button) || near(focused);
        };
        struct Shot {
            const char* file;
            bool buttons;  // the menu's column of buttons shown
            bool covered;  // the column covered by a screen: the menu, the key overview or the options
        };
        const Shot shots[] = {
            {"play.ppm", false, false},      {"menu.ppm", true, true},     {"keys.ppm", false, true},
            {"back.ppm", true, true},        {"options.ppm", false, true}, {"again.ppm", true, true},
            {"continued.ppm", false, false},
        };
        for (const Shot& s : shots) {
            SCOPED_TRACE(s.file);
            const Picture p = read_ppm(dir.path + "/" + s.file);
            ASSERT_EQ(p.w, 1280);
            ASSERT_EQ(p.h, 800);
            const int buttons = p.count(X1, Y1, X2, Y2, is_button);
            if (s.buttons)
                EXPECT_GT(buttons, area * 6 / 10);
            else
                EXPECT_LT(buttons, area / 20);
            const int lit = p.count(X1, Y1, X2, Y2, not_black);
            if (s.covered)
                EXPECT_GT(lit, area * 9 / 10);
            else
                EXPECT_LT(lit, area / 2) << "space around the player's ship";
            // Beside the column the level goes on being drawn.
            EXPECT_GT(p.share(not_black, 0.65, 1.0), 0.2);
        }
        const Picture menu = read_ppm(dir.path + "/mainmenu.ppm");
        EXPECT_GT(menu.share(not_black), 0.05) << "the main menu over its background";
    }
}
