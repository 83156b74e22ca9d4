#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "framework/mylog.h"
#include "support/krtest.h"

namespace {
// Each test starts with logging off, as the program does.
struct LogTest : testing::Test {
    TempDir dir;
    void SetUp() override { LOGCREATED = false; }
    void TearDown() override { LOGCREATED = false; }
    std::vector<std::string> lines() { return split_lines(read_file(dir.path + "/log.txt")); }
};
}  // namespace

TEST_F(LogTest, LinesAreTimeDashTextWithCrLf) {
    LOGENTRY("before the log exists");
    LOGCREATE(dir.path, "log.txt");
    LOGENTRY("sdl done");
    LOGENTRY("");
    std::string text = read_file(dir.path + "/log.txt");
    EXPECT_TRUE(std::regex_match(text, std::regex("\\d\\d:\\d\\d:\\d\\d - sdl done\r\n\\d\\d:\\d\\d:\\d\\d - \r\n")))
        << text;
}

TEST_F(LogTest, SecondCreateEmptiesTheFile) {
    LOGCREATE(dir.path, "log.txt");
    LOGENTRY("first run");
    LOGCREATE(dir.path, "log.txt");
    LOGENTRY("second run");
    std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].ends_with(" - second run"));
}

TEST_F(LogTest, MissingFolderLeavesLoggingOff) {
    LOGCREATE(dir.path + "/nowhere", "log.txt");
    EXPECT_FALSE(LOGCREATED);
    LOGENTRY("dropped");
    EXPECT_FALSE(file_exists(dir.path + "/nowhere/log.txt"));
}

TEST_F(LogTest, EntriesOfManyThreadsNeverInterleave) {
    LOGCREATE(dir.path, "log.txt");
    constexpr int THREADN = 8, ENTRYN = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADN; t++)
        threads.emplace_back([t] {
            for (int e = 0; e < ENTRYN; e++) LOGENTRY("T" + std::to_string(t) + " E" + std::to_string(e));
        });
    for (std::thread& t : threads) t.join();
    std::string text = read_file(dir.path + "/log.txt");
    std::vector<std::string> got = split_lines(text);
    ASSERT_EQ(got.size(), static_cast<size_t>(THREADN * ENTRYN));
    std::regex line(R"(\d\d:\d\d:\d\d - T\d+ E\d+)");
    for (const std::string& l : got) ASSERT_TRUE(std::regex_match(l, line)) << l;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), THREADN * ENTRYN);
}
