// The player's own way through the first level in the program itself, in a copy of the normal
// tree under a display of its own, on the fixed tick with a fixed seed: new game, level 1 on the
// new-game screen, the level's title over the dark cover, the ship flown with the thrust keys,
// and then either the in-game menu's self-destruction back to the main menu, or the goal ahead
// of the start reached, the end wait cut short, the debriefing with its bar and its buttons, and
// the statistics recording the level and what was found (the win also in the developer tree,
// whose new game starts the level at once).  Clicks go by element id; the pictures
// are of the test display's 1280 x 800.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/programrun.h"

namespace {

// The title page takes 3.7 s (183 frames); keys held during it are dropped.
constexpr int TITLEFRAMES = 200;

// The log line of the first level's end, once, and the demo level's name in it.
const std::string LEVELENDED = "L00 The Cluster maxn ...";

// The in-game menu's id of self-destruction, the debriefing's of continue.
constexpr int SELFDESTRUCT = 3, CONTINUE = 2;

bool lit(Picture::Rgb C) { return C.r + C.g + C.b > 30; }
// The list's label text, brighter than a star seen through its panel.
bool label(Picture::Rgb C) { return C.r + C.g + C.b > 300; }
bool bright(Picture::Rgb C) { return C.r > 150 && C.g > 150 && C.b > 150; }
// The headline colour the debriefing's bar fills with.
bool headline(Picture::Rgb C) { return C.r > 230 && C.g > 180 && C.g < 235 && C.b > 70 && C.b < 140; }
// The grey of the bar's box before it fills.
bool bar_grey(Picture::Rgb C) { return C.r == C.g && C.g == C.b && C.r >= 20 && C.r <= 32; }
// The dark blue of a menu button.
bool button_blue(Picture::Rgb C) { return C.r < 40 && C.g > 30 && C.g < 60 && C.b > 50 && C.b < 90; }

// How far the picture AFTER lies below BEFORE in the columns X1 to X2: the downward shift in
// pixels that best lays BEFORE's count of lit pixels per row, between Y1 and Y2, over AFTER's.
int downward_shift(const Picture& BEFORE, const Picture& AFTER, int X1, int X2, int Y1, int Y2) {
    const auto rows = [&](const Picture& P) {
        std::vector<int> r(static_cast<size_t>(std::max(P.h, 0)));
        for (int y = 0; y < P.h; y++) r[static_cast<size_t>(y)] = P.count(X1, y, X2, y + 1, lit);
        return r;
    };
    const std::vector<int> a = rows(BEFORE), b = rows(AFTER);
    int best = 0;
    double least = -1;
    for (int s = -(Y1 - 1); s < AFTER.h - Y2; s++) {
        double d = 0;
        for (int y = Y1; y < Y2; y++) d += std::abs(a[static_cast<size_t>(y)] - b[static_cast<size_t>(y + s)]);
        if (least < 0 || d < least) {
            least = d;
            best = s;
        }
    }
    return best;
}

// The frames the mission played, from the checksum line logged right before LINE.
int frames_before(const ProgramRun& R, const std::string& LINE) {
    const auto at = std::find(R.log.begin(), R.log.end(), LINE);
    if (at == R.log.begin() || at == R.log.end() || !(at - 1)->starts_with("world checksum ")) return -1;
    const std::string& c = *(at - 1);
    const size_t after = c.find(" after ") + 7;
    return std::stoi(c.substr(after, c.find(' ', after) - after));
}

// Keeps a run's pictures beside the build's other screenshots, for a look by eye.
void keep_shots(const TempDir& DIR, const std::vector<std::string>& SHOTS, const std::string& PREFIX = "") {
    ::keep_shots(DIR, "firstlevel_e2e_" + PREFIX, SHOTS);
}

long count_of(const ProgramRun& R, const std::string& LINE) { return std::count(R.log.begin(), R.log.end(), LINE); }

}  // namespace

// The title over the dark cover, the ship flown toward the top of the screen by held thrust, the
// menu key opening the in-game menu over the standing level, self-destruction losing it, Escape
// cutting its end short, and Escape in the main menu ending the program.
TEST(FirstLevel, ANewGameIsFlownAndBrokenOffThroughTheInGameMenu) {
    const std::string SCRIPT = NEWGAME_LEVEL1 + "frames 10\nshot title.ppm\nframes " +
                               std::to_string(TITLEFRAMES - 10) +
                               "\n"
                               "shot before.ppm\n"
                               "hold W 100\n"
                               "frames 100\n"
                               "shot after.ppm\n"
                               "key Escape\n"
                               "frames 10\n"
                               "shot ingame.ppm\n"
                               "click_id " +
                               std::to_string(SELFDESTRUCT) +
                               "\n"
                               "frames 60\n"
                               "key Escape\n"
                               "wait_log " +
                               LEVELENDED +
                               "\n"
                               "frames 60\n"
                               "shot menu.ppm\n"
                               "key Escape\n" +
                               NOTENDED;
    TempDir dir;
    copy_demo_tree(dir, "normal");
    const ProgramRun r = run_korvath(dir, SCRIPT, {"KR_SEED=1"});
    keep_shots(dir, {"title.ppm", "before.ppm", "after.ppm", "ingame.ppm", "menu.ppm"});
    ASSERT_EQ(r.result.status, 0) << r.result.out << r.report << all_of(r);
    EXPECT_TRUE(r.report.empty()) << r.report;
    const std::string MAIN = "mission campaign/main/mission/MNU_MAIN.MIS read";
    in_order(r, {MAIN, "mission campaign/main/mission/MNU_CALM.MIS read", "mission campaign/main/mission/L00.MIS read",
                 "level built", LEVELENDED, MAIN, "end main loop", "NO ERROR"});
    // A lost level has no debriefing: the new-game screen's background was the only calm one.
    EXPECT_EQ(count_of(r, "mission campaign/main/mission/MNU_CALM.MIS read"), 1) << all_of(r);

    // The title page: the cover dark, only the level's number and name lit in the middle.
    const Picture title = read_ppm(dir.path + "/title.ppm");
    ASSERT_EQ(title.w, 1280);
    EXPECT_LT(title.share(lit), 0.02);
    EXPECT_GT(title.count(540, 340, 740, 460, bright), 40) << "the level's number";

    // The world slid down the screen behind the ship in the middle: it flew toward the top.
    const Picture before = read_ppm(dir.path + "/before.ppm"), after = read_ppm(dir.path + "/after.ppm");
    ASSERT_EQ(after.w, 1280);
    EXPECT_GT(before.share(lit), 0.02) << "the level is on the screen";
    EXPECT_GT(downward_shift(before, after, 700, 1280, 150, 650), 20);

    // The in-game menu's buttons over the level, where the level showed none.
    const Picture ingame = read_ppm(dir.path + "/ingame.ppm");
    EXPECT_GT(ingame.count(480, 300, 800, 500, button_blue), 5000);
    EXPECT_LT(after.count(480, 300, 800, 500, button_blue), 500);
    // The main menu again, not a black screen.
    EXPECT_GT(read_ppm(dir.path + "/menu.ppm").share(not_black), 0.05);
}

// The goal lies ahead of the start toward the top of the screen: held thrust reaches it and wins
// the level.  Escape cuts the end's wait, the debriefing shows its bar, then its buttons, and
// either button leaves it with the level reached and the discoveries written to the statistics.
TEST(FirstLevel, TheGoalAheadWinsTheLevelAndTheDebriefingRecordsIt) {
    // Thrust from the end of the title; the goal is reached within 220 frames, and the end's
    // wait runs from 30 to 230 frames after that.
    constexpr int ESCAPEAFTER = 330;
    const std::string WIN = "frames " + std::to_string(TITLEFRAMES) +
                            "\n"
                            "hold W 220\n"
                            "frames " +
                            std::to_string(ESCAPEAFTER) +
                            "\n"
                            "key Escape\n"
                            "wait_log " +
                            LEVELENDED +
                            "\n"
                            "frames 25\n"
                            "shot bar.ppm\n"
                            "frames 100\n"
                            "shot buttons.ppm\n";
    const std::string LEVEL1 = "mission campaign/main/mission/L01.MIS read";
    struct Case {
        const char* what;
        const char* tree;
        std::string choice;  // the script's end after the buttons' shot
        std::vector<std::string> after;
        bool next_level;
    };
    const Case cases[] = {
        {"back to the menu",
         "normal",
         "key Escape\nframes 60\nkey Escape\n",
         {"mission campaign/main/mission/MNU_MAIN.MIS read", "end main loop", "NO ERROR"},
         false},
        // The developer's new game starts the first level without the new-game screen and with
        // the developer's equipment; its files are plain.
        {"developer tree, back to the menu",
         "dev",
         "key Escape\nframes 60\nkey Escape\n",
         {"mission campaign/main/mission/MNU_MAIN.MIS read", "end main loop", "NO ERROR"},
         false},
        {"continue",
         "normal",
         "click_id " + std::to_string(CONTINUE) + "\nwait_log L01.MIS read\nframes 30\nclose\n",
         {LEVEL1, "level built", "close request"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        copy_demo_tree(dir, c.tree);
        const bool normal = std::string(c.tree) == "normal";
        const ProgramRun r =
            run_korvath(dir, (normal ? NEWGAME_LEVEL1 : NEWGAME_DEVELOPER) + WIN + c.choice + NOTENDED, {"KR_SEED=1"});
        if (!c.next_level) keep_shots(dir, {"bar.ppm", "buttons.ppm"}, normal ? "" : "dev_");
        ASSERT_EQ(r.result.status, 0) << r.result.out << r.report << all_of(r);
        EXPECT_TRUE(r.report.empty()) << r.report;
        std::vector<std::string> order = {"level built", LEVELENDED, "mission campaign/main/mission/MNU_CALM.MIS read"};
        order.insert(order.end(), c.after.begin(), c.after.end());
        // The debriefing's background comes after the level's end: the one before was the
        // new-game screen's.
        in_order(r, order);
        EXPECT_EQ(count_of(r, "level built"), c.next_level ? 2 : 1) << all_of(r);
        EXPECT_EQ(logged(r, LEVEL1), c.next_level) << all_of(r);

        // Escape cut the wait: the level ended within 100 frames of it, where the rest of the
        // wait and the fades would take more than 150.
        const int frames = frames_before(r, LEVELENDED);
        EXPECT_GT(frames, 0) << all_of(r);
        EXPECT_LT(frames, TITLEFRAMES + ESCAPEAFTER + 100) << all_of(r);

        // Half a second into the debriefing its bar has filled a part of its box in the
        // headline colour; after two seconds the buttons' captions stand where the bar was.
        const Picture bar = read_ppm(dir.path + "/bar.ppm"), buttons = read_ppm(dir.path + "/buttons.ppm");
        ASSERT_EQ(bar.w, 1280);
        ASSERT_EQ(buttons.w, 1280);
        const double filled = bar.count(440, 510, 840, 560, headline), empty = bar.count(440, 510, 840, 560, bar_grey);
        ASSERT_GT(filled + empty, 2000) << "the bar's box";
        EXPECT_GT(filled / (filled + empty), 0.1) << "the bar has begun";
        EXPECT_LT(filled / (filled + empty), 0.5) << "and is not half full";
        EXPECT_LT(buttons.count(440, 510, 840, 560, headline), 50) << "the bar is gone";
        EXPECT_LT(buttons.count(440, 510, 840, 560, bar_grey), 50);
        EXPECT_GT(buttons.count(440, 510, 840, 560, bright), 60) << "captions";
        EXPECT_GT(buttons.count(440, 510, 840, 560, button_blue), 2000) << "buttons";

        // The statistics: the level reached, and every enemy model and item found, each once.
        const std::vector<std::string> stats = stored_lines(dir.path + "/campaign", "stats.txt", normal);
        EXPECT_EQ(std::count(stats.begin(), stats.end(), "maxlevel: 1"), 1) << testing::PrintToString(stats);
        // The turret in plain sight of the start was seen, so its enemy is found; a player's
        // start equipment is found with the run, the developer's is not.
        std::vector<std::string> finds = {"sh_outlaw_turret: 1"};
        if (normal) finds.insert(finds.end(), {"it_weapon_pulse: 1", "it_consume_repair: 1", "it_ammo_cells: 1"});
        for (const std::string& found : finds)
            EXPECT_EQ(std::count(stats.begin(), stats.end(), found), 1) << found << testing::PrintToString(stats);
        // One row of the debriefing's list per key written, and the level's row: the list's
        // rows of lit text left of the middle, 8 at most.  Its columns stand left of the middle
        // beside an enemy tally, and right up to it when no enemy was lost (the level's ships all
        // stay inside the warp field).
        long keys = 0;
        for (const std::string& l : stats) keys += !l.starts_with("maxlevel:") && !l.starts_with("lore_");
        int rows = 0;
        for (int y = 318, in_row = 0; y < 500; y++) {
            const bool text = buttons.count(150, y, 630, y + 1, label) > 0;
            rows += text && !in_row;
            in_row = text;
        }
        EXPECT_EQ(rows, std::min<long>(keys + 1, 8)) << testing::PrintToString(stats);
        // The run won is stored at the next level.
        const std::vector<std::string> run = stored_lines(dir.path + "/campaign", "savegame.txt", normal);
        ASSERT_FALSE(run.empty());
        EXPECT_TRUE(run[0].starts_with("1, ")) << run[0];
    }
}
