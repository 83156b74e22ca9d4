// The editor in the program itself: korvath in a copy of the developer tree under a display of
// its own with OpenAL's null device, driven by input scripts on a fixed tick.  A campaign made
// from the main menu's editor entry with a name and an author, a refused name that changes
// nothing, and a campaign whose exchange file is missing at the next start.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "editor/campaignorganiser.h"
#include "editor/editordialogs.h"
#include "editordir_fixture.h"
#include "support/programrun.h"

namespace {

using lines = std::vector<std::string>;
namespace fs = std::filesystem;

// The editor entry of the main menu, then the start screen standing.  Functions, as the
// scripts they build on are constants of another file.
std::string to_editor() {
    return TO_MAIN_MENU +
           "click_id 19\n"
           "frames 10\n";
}
// Leaving the editor shows the main menu again, whose mission was read before.
std::string leave() {
    return "click_id 7\n"
           "frames 30\n"
           "close\n" +
           NOTENDED;
}
std::string start_and_close() { return TO_MAIN_MENU + "close\n" + NOTENDED; }

// New, the name typed and Return; Edit, the author typed, OK; a look at the screen; leave.
std::string make_nova() {
    return to_editor() +
           "click_id 3\n"
           "frames 5\n"
           "text Nova\n"
           "frames 2\n"
           "key Return\n"
           "frames 10\n"
           "click_id 10\n"
           "frames 5\n"
           "click_id 40\n"
           "frames 2\n"
           "text Jane Doe\n"
           "frames 2\n"
           "click_id 4\n"
           "frames 10\n"
           "shot editor.ppm\n" +
           leave();
}

// A name the lists have already, in another letter case: the alert, confirmed by Return; then
// the system campaign's row clicked and Delete, refused as well.
std::string refused() {
    return to_editor() +
           "click_id 3\n"
           "frames 5\n"
           "text MAIN\n"
           "frames 2\n"
           "key Return\n"
           "frames 10\n"
           "shot alert.ppm\n"
           "key Return\n"
           "frames 5\n"
           // The first row of the list, the system campaign, and Delete: refused too.
           "click_id 1 0\n"
           "frames 3\n"
           "click_id 4\n"
           "frames 5\n"
           "key Return\n"
           "frames 5\n" +
           leave();
}

struct EditorRun : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        copy_demo_tree(dir, "dev");
    }
    // Every file of the campaign folder and the exchange files, byte for byte.
    std::map<std::string, std::string> saved() const {
        std::map<std::string, std::string> t;
        for (const auto& e : fs::recursive_directory_iterator(dir.path + "/campaign"))
            if (e.is_regular_file()) t[e.path().string()] = read_file(e.path().string());
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().rfind("clipboard_", 0) == 0)
                t[e.path().string()] = read_file(e.path().string());
        return t;
    }
};

// Light pixels, as the dialogs' texts are drawn.
bool light(Picture::Rgb C) { return C.r > 150 && C.g > 150 && C.b > 150; }

}  // namespace

TEST_F(EditorRun, ACampaignMadeInTheEditorHasItsHeaderItsDummyMissionAndItsExchangeFile) {
    ProgramRun run = run_korvath(dir, make_nova());
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.report << all_of(run);
    EXPECT_EQ(split_lines(read_file("campaign/campaignfan.txt")).back(), "Nova");
    EXPECT_EQ(read_file("campaign/Nova/mission/dummy.mis"), read_file("template/dummy.txt"));
    EXPECT_TRUE(fs::exists("clipboard_Nova.xml"));
    EXPECT_GE(in_order(run, {"mission campaign/Nova/mission/dummy.mis read", "text export done"}), 0) << all_of(run);
    set_list(CAMPAIGNDEFNAMELIST, {"main", "Nova"});
    select(1);
    EXPECT_EQ(CMPHEAD.CMPNAME[1], "Nova");
    EXPECT_EQ(CMPHEAD.CMPAUTHOR, "Jane Doe");
    EXPECT_TRUE(CMPHEAD.CMPEDITABLE);
    // The start screen is shown again, with the two campaigns.
    const Picture shot = read_ppm(dir.path + "/editor.ppm");
    ASSERT_GT(shot.w, 0);
    EXPECT_GT(shot.share(light, 0.3, 0.7), 0.002);
}

TEST_F(EditorRun, ACampaignsExchangeFileIsWrittenAtOnceAndAMissingOneIsWrittenAtTheNextExit) {
    // A campaign made, then the program ended by a fatal error (a script line that cannot be
    // done): its exchange file was written when the campaign was made.
    ProgramRun broken = run_korvath(dir, to_editor() +
                                             "click_id 3\n"
                                             "frames 5\n"
                                             "text Vega\n"
                                             "key Return\n"
                                             "frames 10\n"
                                             "click_id 999\n" +
                                             NOTENDED);
    ASSERT_EQ(broken.result.status, 1) << all_of(broken);
    EXPECT_NE(broken.report.find("the shown dialog has no element 999"), std::string::npos) << broken.report;
    EXPECT_EQ(split_lines(read_file("campaign/campaignfan.txt")).back(), "Vega");
    EXPECT_TRUE(fs::exists("clipboard_Vega.xml"));

    // As an editor that exported only at exit would have left it: the next start goes on
    // without the file, and its own exit writes it.
    fs::remove("clipboard_Vega.xml");
    ProgramRun next = run_korvath(dir, start_and_close());
    ASSERT_EQ(next.result.status, 0) << next.result.out << next.report << all_of(next);
    EXPECT_GE(in_order(next, {"no exchange file for Vega", "text import done", "text export done"}), 0) << all_of(next);
    EXPECT_TRUE(fs::exists("clipboard_Vega.xml"));
}

TEST_F(EditorRun, ARefusedNameShowsTheAlertAndChangesNoFile) {
    // A first start writes the exchange files; from then on nothing may change.
    ProgramRun first = run_korvath(dir, start_and_close());
    ASSERT_EQ(first.result.status, 0) << first.result.out << first.report << all_of(first);
    const auto before = saved();
    ProgramRun run = run_korvath(dir, refused());
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.report << all_of(run);
    EXPECT_GE(in_order(run, {"alert: \"MAIN\" is listed already", "alert: \"main\" is needed by the game and stays"}),
              0)
        << all_of(run);
    EXPECT_EQ(saved(), before);
    const Picture shot = read_ppm(dir.path + "/alert.ppm");
    ASSERT_GT(shot.w, 0);
    // The alert's lines are lit in the middle of the screen, with black around the dialog.
    EXPECT_GT(shot.share(light, 0.35, 0.65), 0.001);
    EXPECT_EQ(shot.share(light, 0, 0.1), 0);
}
