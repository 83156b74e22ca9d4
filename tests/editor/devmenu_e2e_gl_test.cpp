// The developer main menu's mission check and balance reports in the program itself: korvath in
// a copy of the developer tree with the demo fault mission in a user campaign of its own,
// driven by an input script on a fixed tick.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/programrun.h"

namespace {

namespace fs = std::filesystem;
using lines = std::vector<std::string>;

// The demo fault mission's findings in the order the check writes them.
lines fault_report() {
    return split_lines(read_file(std::string(KR_SOURCE_DIR) + "/tests/fixtures/linkcheck/faults_report.txt"));
}

// The mission check, then the reports, each after its yes/no question.  A function, as the
// script it builds on is a constant of another file.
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
           "frames 5\n"
           "close\n" +
           NOTENDED;
}

}  // namespace

TEST(DeveloperMenu, TheMissionCheckListsEveryCampaignsFaultsAndTheReportsAreWritten) {
    TempDir dir;
    copy_demo_tree(dir, "dev", [&] {
        // A user campaign made as the editor makes one, holding the demo fault mission.
        fs::create_directories(dir.path + "/campaign/Faults/mission");
        fs::copy_file(dir.path + "/template/episode.txt", dir.path + "/campaign/Faults/episode.txt");
        fs::copy_file(std::string(KR_SOURCE_DIR) + "/data/faultmission/faults.mis",
                      dir.path + "/campaign/Faults/mission/faults.mis");
        write_file(dir.path + "/campaign/campaignfan.txt",
                   read_file(dir.path + "/campaign/campaignfan.txt") + "Faults\r\n");
    });
    lines mains;
    for (const auto& e : fs::directory_iterator(dir.path + "/campaign/main/mission"))
        if (e.path().extension() == ".mis") mains.push_back(e.path().filename().string());
    std::sort(mains.begin(), mains.end());

    const ProgramRun run = run_korvath(dir, script());
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.report << all_of(run);

    // Every campaign with its count, every mission in order; the system campaign's missions
    // name nothing that is not there.
    lines order = {std::to_string(mains.size()) + " main"};
    for (const std::string& m : mains) order.push_back("checking missionfile main/" + m);
    order.push_back("1 Faults");
    order.push_back("checking missionfile Faults/faults.mis");
    const long faults = in_order(run, order);
    ASSERT_GE(faults, 0);
    for (long i = 0; i < faults; i++) {
        EXPECT_EQ(run.log[static_cast<size_t>(i)].find("not found"), std::string::npos)
            << run.log[static_cast<size_t>(i)];
        EXPECT_EQ(run.log[static_cast<size_t>(i)].find("not part of"), std::string::npos)
            << run.log[static_cast<size_t>(i)];
    }
    // The fault mission's findings as one list, then the end of the check.
    const lines expected = fault_report();
    ASSERT_GE(run.log.size(), static_cast<size_t>(faults) + 3 + expected.size());
    const lines found(run.log.begin() + faults + 2, run.log.begin() + faults + 2 + static_cast<long>(expected.size()));
    EXPECT_EQ(found, expected) << all_of(run);
    EXPECT_EQ(run.log[static_cast<size_t>(faults) + 2 + expected.size()], "missions checked");

    EXPECT_TRUE(logged(run, "reports written"));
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
}
