// The leak check of the test command forgives what system libraries keep until exit, but not
// our own leaks: a helper that leaks one block must be reported and fail.
#include <string>

#include "support/krtest.h"

TEST(HeadlessHarness, OurOwnLeakIsReportedAndFails) {
#ifndef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "built without AddressSanitizer: no leak check";
#endif
    TempDir dir;
    // The helper inherits the test command's LSAN_OPTIONS; its report goes to standard error,
    // which the shell joins to the output read here.
    ProcessResult r = run_process("/bin/sh", {"-c", "exec \"$0\" 2>&1", helper_path("leak_helper")}, dir.path);
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("one block of 4321 bytes leaked"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Direct leak of 4321 byte(s) in 1 object(s)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("leak_one_block"), std::string::npos) << r.out;
    // Nothing else is reported: the block is the only leak.
    EXPECT_NE(r.out.find("SUMMARY: AddressSanitizer: 4321 byte(s) leaked in 1 allocation(s)."), std::string::npos)
        << r.out;
}
