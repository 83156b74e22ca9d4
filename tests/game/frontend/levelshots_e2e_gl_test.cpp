// Each level of the campaign as a player meets it, in the program itself: a copy of the
// developer tree whose stored run stands at the level (a pulse cannon and rounds) is continued
// from the main menu (the first level is the developer's new game), on the fixed tick with a
// fixed seed.  A picture of the level's start, once its title has gone and its start message
// tells the goal beside the first ring (the test sees the message's text), and one of a moment
// later, when what lurks near the start has come at the standing ship, are kept among the
// build's artifacts as levelshots_e2e_L<nn>_start.ppm and _later.ppm, to be looked at.
#include <filesystem>
#include <string>

#include "game/campaign/runrecord.h"
#include "support/programrun.h"

namespace {

constexpr int SLOTN = 20;

// A stored run at LEVEL: a whole hull, the pulse cannon with a full magazine and 200 rounds.
std::string run_at(int LEVEL) {
    std::string t = std::to_string(LEVEL) + ", 1.000\r\nit_weapon_pulse, 1, 20\r\n";
    for (int k = 1; k < SLOTN; k++) t += ", 0, 0\r\n";
    return t + "200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n";
}

// The title over the dark cover takes 3.7 s; the start message shows after it.
const std::string SHOTS =
    "frames 320\n"
    "shot start.ppm\n"
    "frames 500\n"
    "shot later.ppm\n"
    "close\n";

// A lit picture: more than the stars and the cover's dark.
bool lit(Picture::Rgb C) { return C.r + C.g + C.b > 90; }
// The yellow of the script's messages.
bool message_yellow(Picture::Rgb C) { return C.r > 200 && C.g > 180 && C.b < 100; }

class LevelShots : public testing::TestWithParam<int> {};

}  // namespace

TEST_P(LevelShots, TheLevelStartsWithItsGoalToldAndItsPicturesAreKept) {
    const int level = GetParam();
    TempDir dir;
    copy_demo_tree(dir, "dev", [&] {
        if (level > 0) write_file(dir.path + "/campaign/savegame.txt", run_at(level));
    });
    // The main menu's continue (id 2) for a stored run.
    const std::string to_level = level == 0 ? NEWGAME_DEVELOPER : TO_MAIN_MENU + "click_id 2\nwait_log level built\n";
    const ProgramRun r = run_korvath(dir, to_level + SHOTS + NOTENDED, {"KR_SEED=7"});
    const std::string name = "L" + two_digits(level);
    const std::string to = std::string(KR_BINARY_DIR) + "/artifacts";
    std::filesystem::create_directories(to);
    for (const char* shot : {"start.ppm", "later.ppm"})
        if (file_exists(dir.path + "/" + shot))
            std::filesystem::copy_file(dir.path + "/" + shot, to + "/levelshots_e2e_" + name + "_" + shot,
                                       std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(r.result.status, 0) << r.result.out << r.report << all_of(r);
    EXPECT_TRUE(r.report.empty()) << r.report;
    in_order(r, {"mission campaign/main/mission/" + name + ".MIS read", "level built", "NO ERROR"});
    // Both pictures show the level, not a black or an empty screen: the ship, the ring, the
    // message and the panels light more than a hundredth of them.
    for (const char* shot : {"start.ppm", "later.ppm"}) {
        const Picture p = read_ppm(dir.path + "/" + shot);
        ASSERT_GT(p.w, 0) << shot;
        EXPECT_GT(p.share(lit), 0.01) << shot;
    }
    // The start message tells the goal over the middle of the top quarter (its text there lights
    // some 800 to 1,200 pixels of the 1280 x 800 picture; the later picture, with the message
    // gone to the right, about 40).
    const Picture start = read_ppm(dir.path + "/start.ppm");
    EXPECT_GT(start.count(start.w / 4, 0, 3 * start.w / 4, start.h / 4, message_yellow), 300);
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelShots, testing::Range(0, 10),
                         [](const testing::TestParamInfo<int>& I) { return "L" + two_digits(I.param); });
