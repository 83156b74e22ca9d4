#include "framework/myerror.h"

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "framework/exitchain.h"
#include "framework/mylog.h"
#include "support/krtest.h"

namespace {

const std::vector<std::string> APOLOGY = {
    "Sorry, an error occurred!",
    "The opened text file contains the error message.",
    "",
    "You can help me to fix this by mailing",
    "the text file to " KR_TEST_CONTACT,
    "",
    "Thanks!",
    "",
};

struct HelperRun {
    ProcessResult result;
    std::vector<std::string> report;  // error.txt
    std::vector<std::string> log;     // output/log.txt
    bool userdata = false;            // the data-writing exit procedure ran
    std::string viewer;               // what the report viewer was asked to show
};

HelperRun run_helper(const TempDir& dir, const std::string& mode) {
    std::filesystem::create_directories(dir.path + "/output");
    HelperRun run;
    // The crash signal must reach the program's own handler, not the sanitizer's.
    run.result = run_process(helper_path("error_helper"), {mode}, dir.path,
                             {"ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:"
                              "handle_sigill=0:handle_abort=0:detect_leaks=0"});
    if (file_exists(dir.path + "/error.txt")) run.report = split_lines(read_file(dir.path + "/error.txt"));
    run.log = split_lines(read_file(dir.path + "/output/log.txt"));
    run.userdata = file_exists(dir.path + "/userdata.txt");
    run.viewer = read_file(dir.path + "/viewer.txt");
    return run;
}

std::vector<std::string> apology_of(const std::string& out) {
    std::vector<std::string> lines = split_lines(out + "\n");
    auto start = std::find(lines.begin(), lines.end(), APOLOGY[0]);
    std::vector<std::string> tail(start, lines.end());
    tail.resize(APOLOGY.size());
    return tail;
}

const std::regex STAMP(R"(\d{4}-\d\d-\d\d - \d\d:\d\d:\d\d)");

}  // namespace

TEST(FatalEnd, ReportLogAndStatusForEachWayOfFailing) {
    const std::string BADDATA = "file tuning.txt: value \"1\\x01\\x092\\x0D\\x0A\xe9\\x7F\\x85\" is not a number";
    struct Case {
        const char* mode;
        std::vector<std::string> block;  // after the date line; "*" matches any line
        std::string last_log;
        bool userdata;  // data-writing exit procedures run
    };
    const std::vector<Case> cases = {
        {"fatal", {"v 17", "boom", ""}, "ERROR: boom", true},
        {"noversion", {"boom", ""}, "ERROR: boom", true},
        // Bytes of a broken data file are shown escaped, so report and log stay text.
        {"baddata", {"v 17", BADDATA, ""}, "ERROR: " + BADDATA, true},
        {"worker", {"v 17", "second", ""}, "ERROR: second", true},
        {"throw",
         {"v 17", "An unhandled exception occurred at $*", "std::runtime_error : bad thing"},
         "ERROR: unhandled exception: std::runtime_error : bad thing",
         true},
        {"segv",
         {"v 17", "An unhandled exception occurred at $*", "SIGSEGV : invalid memory access"},
         "ERROR: unhandled exception: SIGSEGV : invalid memory access",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TempDir dir;
        HelperRun run = run_helper(dir, c.mode);
        EXPECT_EQ(run.result.status, 1);
        ASSERT_GE(run.report.size(), 1 + c.block.size());
        EXPECT_TRUE(std::regex_match(run.report[0], STAMP)) << run.report[0];
        for (size_t i = 0; i < c.block.size(); i++) {
            const std::string& want = c.block[i];
            if (!want.empty() && want.back() == '*')
                EXPECT_EQ(run.report[1 + i].substr(0, want.size() - 1), want.substr(0, want.size() - 1));
            else
                EXPECT_EQ(run.report[1 + i], want);
        }
        EXPECT_EQ(run.report.back(), "");
        ASSERT_FALSE(run.log.empty());
        EXPECT_TRUE(run.log.back().ends_with(" - " + c.last_log)) << run.log.back();
        for (const std::string& line : run.log) EXPECT_FALSE(line.ends_with("NO ERROR"));
        EXPECT_EQ(apology_of(run.result.out), APOLOGY);
        EXPECT_EQ(run.userdata, c.userdata);
        EXPECT_EQ(run.viewer, "error.txt");
    }
}

TEST(FatalEnd, UnhandledReportCarriesHexAddressAndBackTrace) {
    TempDir dir;
    HelperRun run = run_helper(dir, "segv");
    ASSERT_GE(run.report.size(), 5u);
    EXPECT_TRUE(std::regex_match(run.report[2], std::regex(R"(An unhandled exception occurred at \$[0-9A-F]{8,} :)")))
        << run.report[2];
    // At least the faulting frame is listed before the closing empty line.
    EXPECT_GE(run.report.size(), 6u);
    EXPECT_FALSE(run.report[4].empty());
}

TEST(FatalEnd, WorkerErrorOnlyFlagsUntilTheMainThreadChecks) {
    TempDir dir;
    HelperRun run = run_helper(dir, "worker");
    EXPECT_NE(run.result.out.find("main continues 1"), std::string::npos) << run.result.out;
    // The later error replaces the first.
    for (const std::string& line : run.report) EXPECT_NE(line, "first");
}

TEST(FatalEnd, ExistingReportKeepsItsBlocks) {
    TempDir dir;
    write_file(dir.path + "/error.txt", "old block\r\n\r\n");
    HelperRun run = run_helper(dir, "fatal");
    ASSERT_GE(run.report.size(), 6u);
    EXPECT_EQ(run.report[0], "old block");
    EXPECT_EQ(run.report[1], "");
    EXPECT_TRUE(std::regex_match(run.report[2], STAMP));
    EXPECT_EQ(run.report[4], "boom");
}

TEST(FatalEnd, CleanEndLogsNoErrorAndWritesNoReport) {
    TempDir dir;
    HelperRun run = run_helper(dir, "clean");
    EXPECT_EQ(run.result.status, 0);
    EXPECT_FALSE(file_exists(dir.path + "/error.txt"));
    ASSERT_FALSE(run.log.empty());
    EXPECT_TRUE(run.log.back().ends_with(" - NO ERROR"));
    EXPECT_TRUE(run.userdata);
    EXPECT_EQ(run.result.out.find("Sorry"), std::string::npos);
}

// ---- in the test process: exit procedures and warnings ----

namespace {
std::vector<std::string> ran;
void exit_a() { ran.push_back("a"); }
void exit_b() {
    ran.push_back("b");
    DOERROR("inside exit");
}
void exit_c() { ran.push_back("c"); }
}  // namespace

TEST(ExitProcedures, RunNewestFirstAndAFatalErrorInsideOneDoesNotRerunThem) {
    FatalTrap trap;
    ran.clear();
    add_exitproc(exit_a);
    add_exitproc(exit_b);
    add_exitproc(exit_c);
    EXPECT_THROW(DOERROR("first"), HalvornError);
    EXPECT_EQ(ran, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(exitproc_count(), 0);
    EXPECT_TRUE(ISERROR());
    EXPECT_EQ(error_message(), "inside exit");
}

TEST(Warnings, CountAndLog) {
    TempDir dir;
    LOGCREATE(dir.path, "log.txt");
    RESETWARNING();
    DOWARNING("unknown race");
    DOWARNING("missing sound");
    EXPECT_EQ(WARNINGCOUNTER(), 2);
    RESETWARNING();
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    std::vector<std::string> log = split_lines(read_file(dir.path + "/log.txt"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].ends_with(" - WARNING: unknown race"));
    EXPECT_TRUE(log[1].ends_with(" - WARNING: missing sound"));
    reset_mylog();
}
