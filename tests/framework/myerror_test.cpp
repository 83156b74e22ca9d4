#include "framework/myerror.h"

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "framework/exitchain.h"
#include "framework/mylog.h"
#include "support/krtest.h"

namespace {

// The apology, with WHERE the line that says where the message is.
std::vector<std::string> apology(const std::string& WHERE) {
    return {
        "Sorry, an error occurred!",         WHERE, "",        "You can help me to fix this by mailing",
        "the text file to " KR_TEST_CONTACT, "",    "Thanks!", "",
    };
}

// The line of a run whose report was written but shown by no viewer.
std::string report_in(const TempDir& dir) {
    return "The text file " + std::filesystem::canonical(dir.path).string() + "/error.txt contains the error message.";
}

struct HelperRun {
    ProcessResult result;
    std::vector<std::string> report;  // error.txt
    std::vector<std::string> log;     // output/log.txt
    bool userdata = false;            // the data-writing exit procedure ran
    std::string viewer;               // what the report viewer was asked to show
};

// Runs the helper in DIR; standard error joins standard output.  SHELL runs before it in the
// same shell (limits, signal dispositions).
HelperRun run_helper(const TempDir& dir, const std::string& mode, std::vector<std::string> env = {},
                     const std::string& SHELL = "") {
    std::filesystem::create_directories(dir.path + "/output");
    HelperRun run;
    // The crash signal must reach the program's own handler, not the sanitizer's.
    env.push_back(
        "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:"
        "handle_sigill=0:handle_abort=0:detect_leaks=0");
    run.result = run_process("/bin/sh", {"-c", SHELL + " exec \"$0\" \"$1\" 2>&1", helper_path("error_helper"), mode},
                             dir.path, env);
    if (file_exists(dir.path + "/error.txt")) run.report = split_lines(read_file(dir.path + "/error.txt"));
    run.log = split_lines(read_file(dir.path + "/output/log.txt"));
    run.userdata = file_exists(dir.path + "/userdata.txt");
    run.viewer = read_file(dir.path + "/viewer.txt");
    return run;
}

std::vector<std::string> apology_of(const std::string& out) {
    std::vector<std::string> lines = split_lines(out + "\n");
    auto start = std::find(lines.begin(), lines.end(), "Sorry, an error occurred!");
    std::vector<std::string> tail(start, lines.end());
    tail.resize(apology("").size());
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
        EXPECT_EQ(apology_of(run.result.out), apology(report_in(dir)));
        EXPECT_EQ(run.userdata, c.userdata);
        EXPECT_EQ(run.viewer, "error.txt");
    }
}

TEST(FatalEnd, TheApologySaysWhereTheMessageIs) {
    struct Case {
        const char* what;
        std::vector<std::string> env;
        bool report_blocked;  // error.txt is a folder, so it cannot be written
    };
    const std::vector<Case> cases = {
        {"shown by a viewer", {"KR_TEST_VIEWER_OPENS=1"}, false},
        {"no viewer", {}, false},
        {"report unwritable", {"KR_TEST_VIEWER_OPENS=1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.report_blocked) std::filesystem::create_directories(dir.path + "/error.txt");
        HelperRun run = run_helper(dir, "fatal", c.env);
        EXPECT_EQ(run.result.status, 1);
        const std::string path = std::filesystem::canonical(dir.path).string() + "/error.txt";
        if (c.report_blocked) {
            // No request to mail a report that was never written.
            std::vector<std::string> said = apology("The error message is printed above."),
                                     shown = apology_of(run.result.out);
            said.resize(3);
            shown.resize(3);
            EXPECT_EQ(shown, said);
            EXPECT_EQ(run.result.out.find("mailing"), std::string::npos) << run.result.out;
            // The message and where the report should have been, before the apology.
            const size_t boom = run.result.out.find("\nboom\n");
            const size_t where = run.result.out.find("The error report could not be written to " + path + ".");
            EXPECT_NE(boom, std::string::npos) << run.result.out;
            EXPECT_NE(where, std::string::npos) << run.result.out;
            EXPECT_LT(where, run.result.out.find("Sorry"));
            // Nothing asked a viewer to show a report that does not exist.
            EXPECT_EQ(run.viewer, "");
        } else {
            EXPECT_EQ(apology_of(run.result.out),
                      apology(c.env.empty() ? report_in(dir) : "The opened text file contains the error message."));
            EXPECT_EQ(run.result.out.find("could not be written"), std::string::npos);
        }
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

// A disk with no room (the file size limit of 0 answers every write as a full disk does): the
// message and the plain line reach the terminal, and no report is left empty or changed.
TEST(FatalEnd, AFullDiskIsSaidPlainlyAndLeavesNoEmptyReport) {
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "a report of an earlier run" : "no report before");
        TempDir dir;
        std::filesystem::create_directories(dir.path + "/output");
        if (earlier) write_file(dir.path + "/error.txt", "old block\r\n\r\n");
        HelperRun run = run_helper(dir, "diskfull", {}, "ulimit -f 0; trap '' XFSZ;");
        EXPECT_EQ(run.result.status, 1);
        EXPECT_EQ(file_exists(dir.path + "/error.txt"), earlier);
        if (earlier) {
            EXPECT_EQ(read_file(dir.path + "/error.txt"), "old block\r\n\r\n");
        }
        const std::string said =
            "file savegame.txt.tmp 112\nthe disk is full: nothing was saved; free some space and start again\n";
        EXPECT_NE(run.result.out.find(said), std::string::npos) << run.result.out;
        EXPECT_NE(run.result.out.find("The error message is printed above."), std::string::npos);
        EXPECT_EQ(run.result.out.find("mailing"), std::string::npos);
    }
}

// The line said after a fatal error whose code means the player's machine, and none after any
// other message.
TEST(FatalEnd, ThePlainCauseOfAnErrorCode) {
    TempDir writable;
    const std::string folder = writable.path;
    const std::string gone = writable.path + "/not-there";  // no folder to write to
    struct Case {
        const char* message;
        std::string folder, said;
    };
    const std::vector<Case> cases = {
        {"file savegame.txt.tmp 112", folder, "the disk is full: nothing was saved; free some space and start again"},
        {"file stats.txt.tmp 1112", folder, "the disk is full: nothing was saved; free some space and start again"},
        {"file log.txt 39", folder, "the disk is full: nothing was saved; free some space and start again"},
        {"file config.txt.tmp 5", gone,
         "the game's folder " + gone + " is not writable: nothing was saved; let the game write there and start again"},
        {"file config.txt 5", folder,
         "the game may not write or read config.txt in its folder " + folder + ": check who owns the files there"},
        {"file credits.txt 2", folder, ""},
        {"file tuning.txt: value 5", folder, ""},
        {"file a b 112", folder, ""},
        {"file x.txt 1120000", folder, ""},
        {"boom 112", folder, ""},
        {"file  112", folder, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(plain_cause(c.message, c.folder), c.said);
    }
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
