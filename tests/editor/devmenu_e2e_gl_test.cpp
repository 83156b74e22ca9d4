// The developer main menu's mission check and balance reports in the program itself, then the
// same fault mission's report in the editor: korvath in a copy of the developer tree, whose
// user campaign holds the demo fault mission, driven by an input script on a fixed tick.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editordir_fixture.h"
#include "support/programrun.h"

namespace {

namespace fs = std::filesystem;
using lines = std::vector<std::string>;

// The demo fault mission's findings in the order the check writes them.
lines fault_report() {
    return split_lines(read_file(std::string(KR_SOURCE_DIR) + "/tests/fixtures/linkcheck/faults_report.txt"));
}

// The user campaign's folder and its fault mission, which no episode lists.
const char* const USERCAMPAIGN = "frontier";
const char* const FAULTMISSION = "testfaults.mis";

// The mission check, then the reports, each after its yes/no question; then the editor: the
// user campaign's row (the second), its mission list, the fault mission's row (the fourth,
// after MIS001 to MIS003), Edit, a shot of the hub with its report, "no return" ticked, Back
// twice and to the start screen.  A function, as the script it builds on is a constant of
// another file.
std::string script() {
    return TO_MAIN_MENU +
           "frames 25\n"
           "click_id 6\n"
           "frames 10\n"
           "key Return\n"
           "wait_log missions checked\n"
           "frames 25\n"
           "click_id 7\n"
           "frames 10\n"
           "key Return\n"
           "wait_log reports written\n"
           "frames 5\n" +
           TO_USER_MISSIONS +
           "click_id 1 3\n"
           "frames 3\n"
           "click_id 6\n"
           "frames 10\n"
           "shot report.ppm\n"
           "click_id 41\n"
           "frames 5\n" +
           LEAVE_HUB_AND_CLOSE + NOTENDED;
}

// The mission files of a campaign folder of the tree copy, sorted as the check lists them.
lines mission_files(const std::string& DIR, const std::string& CAMPAIGN) {
    lines files;
    for (const auto& e : fs::directory_iterator(DIR + "/campaign/" + CAMPAIGN + "/mission"))
        if (e.path().extension() == ".mis") files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The fault mission as LOADMISSION reads it from the tree copy (the working folder).
MISSIONTYP& fault_mission_record() {
    set_list(CAMPAIGNDEFNAMELIST, {"main", USERCAMPAIGN});
    // The ships its objects are made of.
    set_list(SHIPNAMELIST, {"sh_terran_player", "sh_vesk_raider"});
    EditorDir::select(1);
    clear_mission(MISSION);
    EXPECT_EQ(EditorDir::fatal_of([] { LOADMISSION(FAULTMISSION); }), "");
    return MISSION;
}

bool light(Picture::Rgb C) { return C.r > 150 && C.g > 150 && C.b > 150; }

struct DeveloperMenu : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        copy_demo_tree(dir, "dev");
    }
};

}  // namespace

TEST_F(DeveloperMenu, TheMissionCheckListsEveryCampaignsFaultsTheReportsAreWrittenAndTheEditorShowsThem) {
    const lines mains = mission_files(dir.path, "main");
    const lines users = mission_files(dir.path, USERCAMPAIGN);
    const auto fault_at = std::find(users.begin(), users.end(), FAULTMISSION);
    ASSERT_NE(fault_at, users.end()) << "the fault mission is in the user campaign";
    // A copy: the record is the program's shared one, read again after the run.
    const MISSIONTYP before = fault_mission_record();

    const ProgramRun run = run_korvath(dir, script());
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.report << all_of(run);

    // Every campaign with its count, every mission in order; the system campaign's missions
    // name nothing that is not there.
    lines order = {std::to_string(mains.size()) + " main"};
    for (const std::string& m : mains) order.push_back("checking missionfile main/" + m);
    order.push_back(std::to_string(users.size()) + " " + USERCAMPAIGN);
    const long userstart = in_order(run, order);
    ASSERT_GE(userstart, 0) << all_of(run);
    for (long i = 0; i < userstart; i++) {
        EXPECT_EQ(run.log[static_cast<size_t>(i)].find("not found"), std::string::npos)
            << run.log[static_cast<size_t>(i)];
        EXPECT_EQ(run.log[static_cast<size_t>(i)].find("not part of"), std::string::npos)
            << run.log[static_cast<size_t>(i)];
    }
    for (auto m = users.begin(); m != fault_at + 1; ++m)
        order.push_back("checking missionfile " + std::string(USERCAMPAIGN) + "/" + *m);
    const long faults = in_order(run, order);
    ASSERT_GE(faults, 0) << all_of(run);
    // The fault mission's findings as one list, then the next mission's check or the end of it.
    const lines expected = fault_report();
    ASSERT_GE(run.log.size(), static_cast<size_t>(faults) + 3 + expected.size());
    const lines found(run.log.begin() + faults + 2, run.log.begin() + faults + 2 + static_cast<long>(expected.size()));
    EXPECT_EQ(found, expected) << all_of(run);
    const std::string after = run.log[static_cast<size_t>(faults) + 2 + expected.size()];
    EXPECT_EQ(after, fault_at + 1 == users.end()
                         ? "missions checked"
                         : "checking missionfile " + std::string(USERCAMPAIGN) + "/" + *(fault_at + 1));

    EXPECT_TRUE(::logged(run, "reports written"));
    for (const char* r : {"passives.txt", "ships.txt", "weapons.txt"}) {
        SCOPED_TRACE(r);
        const std::string t = read_file(dir.path + "/output/" + r);
        ASSERT_GT(t.size(), 2u);
        const lines l = split_lines(t);
        EXPECT_GT(l.size(), 1u);
        size_t crlf = 0;
        for (size_t i = 0; i + 1 < t.size(); i++) crlf += t.compare(i, 2, "\r\n") == 0;
        EXPECT_EQ(crlf, static_cast<size_t>(std::count(t.begin(), t.end(), '\n')));
        EXPECT_EQ(t.substr(t.size() - 2), "\r\n");
    }

    // The editor's report box shows the findings; the ticked flag was saved at once and the
    // rest of the mission is as it was.
    const Picture shot = read_ppm(dir.path + "/report.ppm");
    ASSERT_GT(shot.w, 0);
    fs::create_directories(std::string(KR_BINARY_DIR) + "/artifacts");
    fs::copy_file(dir.path + "/report.ppm", std::string(KR_BINARY_DIR) + "/artifacts/devmenu_report.ppm",
                  fs::copy_options::overwrite_existing);
    EXPECT_GT(shot.share(light, 0.3, 0.7), 0.001) << "the hub shows its texts";
    MISSIONTYP saved = before;
    saved.NORETURN = true;
    EXPECT_FALSE(before.NORETURN);
    EXPECT_TRUE(fault_mission_record() == saved);
}
