// A campaign run of the program itself, in a copy of the developer tree whose first three level
// templates are short ones: one start element without enemies, whose only control block wins or
// loses the level after 2 s of game time.  New game is chosen in the developer
// menu; the two won levels are each answered in their debriefing,
// the lost third ends the run, and Escape in the menu ends the program.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/programrun.h"

namespace {

struct Level {
    const char* file;
    const char* name;
    const char* action;
};
const Level LEVELS[] = {
    {"l00.mis", "L00 Short win", "win mission"},
    {"l01.mis", "L01 Short win", "win mission"},
    {"l02.mis", "L02 Short loss", "lose mission"},
};

// Escape in the first intro; in the developer menu new game starts the run at once, at the
// level ticked below it (the first), which is shot in play after its title; each debriefing answered with "continue"
// once its buttons have replaced the processing bar (2 s); after the loss Escape in the menu.
const std::string SCRIPT =
    "wait_log INTRO1.MIS read\n"
    "key Escape\n"
    "wait_log MNU_MAIN.MIS read\n"
    "frames 5\n"
    "click_id 1\n"
    "wait_log level built\n"
    "frames 300\n"
    "shot level.ppm\n"
    "wait_log debriefing at level 1\n"
    "frames 120\n"
    "shot debriefing.ppm\n"
    "click_id 2\n"
    "wait_log debriefing at level 2\n"
    "frames 120\n"
    "click_id 2\n"
    "wait_log run ended at level 2\n"
    "frames 10\n"
    "shot menu.ppm\n"
    "key Escape\n" +
    NOTENDED;

void keep_shot(const TempDir& DIR, const std::string& SHOT) {
    const std::string artifacts = std::string(KR_BINARY_DIR) + "/artifacts";
    std::filesystem::create_directories(artifacts);
    if (file_exists(DIR.path + "/" + SHOT))
        std::filesystem::copy_file(DIR.path + "/" + SHOT, artifacts + "/campaignrun_e2e_" + SHOT,
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

TEST(CampaignRunProgram, TwoWonLevelsAndALostOneEndInTheMenuWithTheRunCleared) {
    TempDir dir;
    const std::string saved = dir.path + "/campaign/savegame.txt";
    std::string cleared;
    copy_demo_tree(dir, "dev", [&] {
        for (const Level& l : LEVELS)
            write_file(dir.path + "/campaign/main/mission/" + l.file, short_level_template(l.name, l.action));
        // A run stored at level 4 before: new game starts afresh, and the loss must clear it.
        cleared = read_file(saved);
        ASSERT_TRUE(cleared.starts_with("0, 1.000\r\n"));
        std::string stored = cleared;
        stored.replace(0, 8, "4, 0.500");
        write_file(saved, stored);
    });
    ProgramRun s = run_korvath(dir, SCRIPT, {"KR_SEED=1"});
    for (const char* shot : {"level.ppm", "debriefing.ppm", "menu.ppm"}) keep_shot(dir, shot);

    EXPECT_EQ(s.result.status, 0) << s.result.out << s.report << all_of(s);
    EXPECT_TRUE(s.report.empty()) << s.report;
    // Each level built, then played; a debriefing after each win only.
    in_order(s, {"level built", "L00 Short win maxn ...", "debriefing at level 1", "level built",
                 "L01 Short win maxn ...", "debriefing at level 2", "level built", "L02 Short loss maxn ...",
                 "run ended at level 2", "end main loop", "NO ERROR"});
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "level built"), 3) << all_of(s);
    EXPECT_FALSE(logged(s, "debriefing at level 3")) << all_of(s);

    const std::vector<std::string> stats = split_lines(read_file(dir.path + "/campaign/stats.txt"));
    EXPECT_NE(std::find(stats.begin(), stats.end(), "maxlevel: 2"), stats.end())
        << read_file(dir.path + "/campaign/stats.txt");
    // The levels hold no ship but the player's: what the menu's background mission showed
    // before the run was not found by the player.
    for (const std::string& l : stats) EXPECT_FALSE(l.starts_with("sh_")) << l;
    EXPECT_EQ(read_file(saved), cleared);

    // The player's ship in the middle of the level; the debriefing over its background mission
    // and the menu fill the screen with their lists and buttons.
    const Picture level = read_ppm(dir.path + "/level.ppm");
    EXPECT_GT(level.count(level.w / 2 - 30, level.h / 2 - 30, level.w / 2 + 30, level.h / 2 + 30, not_black), 100);
    for (const char* shot : {"debriefing.ppm", "menu.ppm"}) {
        SCOPED_TRACE(shot);
        EXPECT_GT(read_ppm(dir.path + "/" + shot).share(not_black), 0.05);
    }
}
