// The episode organiser and the mission list in the program itself: korvath in a copy of the
// developer tree under a display of its own, driven by an input script on a fixed tick.  In
// the demo user campaign a new mission is made, a flag ticked and a name typed in its hub; a
// new episode is made and the mission added to it; the files read back hold all of it.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/missionlist.h"
#include "editordir_fixture.h"
#include "game/campaign/catalogue.h"
#include "support/programrun.h"

namespace {

namespace fs = std::filesystem;

// From the main menu to the editor, the user campaign's row (the second), its mission list:
// New (MIS004.MIS, focused), Edit, "no return" ticked, the name replaced, Back twice; its
// episodes: New "Night" (episode 0), Edit, add MIS004.MIS (the chooser's fourth row), Back;
// a shot of each screen on the way; Back to the start screen and close.
std::string fill_campaign() {
    return TO_MAIN_MENU + TO_USER_MISSIONS +
           "click_id 3\n"
           "frames 5\n"
           "shot missions.ppm\n"
           "click_id 6\n"
           "frames 5\n"
           "click_id 41\n"
           "frames 3\n"
           "click_id 1\n"
           "frames 2\n"
           "key End\n"
           "key Backspace\n"
           "key Backspace\n"
           "key Backspace\n"
           "key Backspace\n"
           "key Backspace\n"
           "key Backspace\n"
           "key Backspace\n"
           "key Backspace\n"
           "key Backspace\n"
           "key Backspace\n"
           "key Backspace\n"
           "key Backspace\n"
           "key Backspace\n"
           "key Backspace\n"
           "text Night Run\n"
           "frames 3\n"
           "shot hub.ppm\n"
           "click_id 15\n"
           "frames 5\n"
           "click_id 7\n"
           "frames 5\n"
           "click_id 5\n"
           "frames 5\n"
           "click_id 3\n"
           "frames 5\n"
           "text Night\n"
           "key Return\n"
           "frames 10\n"
           "shot episodes.ppm\n"
           "click_id 6\n"
           "frames 5\n"
           "click_id 3\n"
           "frames 5\n"
           "click_id 1 3\n"
           "frames 3\n"
           "shot chooser.ppm\n"
           "click_id 3\n"
           "frames 5\n"
           "shot episode.ppm\n"
           "click_id 6\n"
           "frames 5\n"
           "click_id 7\n"
           "frames 5\n"
           "click_id 7\n"
           "frames 30\n"
           "close\n" +
           NOTENDED;
}

struct OrganiserRun : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        copy_demo_tree(dir, "dev");
    }
};

bool light(Picture::Rgb C) { return C.r > 150 && C.g > 150 && C.b > 150; }

}  // namespace

TEST_F(OrganiserRun, AMissionMadeNamedAndPutIntoANewEpisodeIsInEveryFile) {
    ProgramRun run = run_korvath(dir, fill_campaign());
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.report << all_of(run);
    for (const char* s : {"missions.ppm", "hub.ppm", "episodes.ppm", "chooser.ppm", "episode.ppm"}) {
        const Picture shot = read_ppm(dir.path + "/" + s);
        ASSERT_GT(shot.w, 0) << s;
        EXPECT_GT(shot.share(light, 0.3, 0.7), 0.001) << s << " shows its texts";
    }

    // The files as the game reads them.
    set_list(CAMPAIGNDEFNAMELIST, {"main", "frontier"});
    set_list(SHIPNAMELIST, {"sh_outlaw_turret", "sh_terran_player"});
    select(1);
    clear_mission(MISSION);
    ASSERT_EQ(fatal_of([] { LOADMISSION("MIS004.MIS"); }), "");
    EXPECT_TRUE(MISSION.NORETURN);
    const bool named = MISSION.NAM[0] == "Night Run" || MISSION.NAM[1] == "Night Run";
    EXPECT_TRUE(named) << MISSION.NAM[0] << " / " << MISSION.NAM[1];
    TEXTBUFFN = 0;
    GET_EPIMISSIONS(0);
    EXPECT_EQ((std::vector<std::string>{TEXTBUFF, TEXTBUFF + TEXTBUFFN}), (std::vector<std::string>{"MIS004.MIS"}));
    TEXTBUFFN = 0;
    GET_EPISODES();
    ASSERT_EQ(TEXTBUFFN, 3);
    EXPECT_EQ(GET_MISFILENAME(2, 1), "MIS003.MIS") << "the old episodes follow";
    // The translators' exchange file has the new texts.
    const std::vector<std::string> clip = split_lines(read_file("clipboard_frontier.xml"));
    for (const char* text : {"Night Run", "Night"})
        EXPECT_NE(std::find(clip.begin(), clip.end(), text), clip.end()) << text;
}
