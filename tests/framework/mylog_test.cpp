/*
 * Checks the program log against a real file in a temporary folder: entries go in through
 * LOGENTRY, and the file is read back and compared as text. The log is global state, so the
 * fixture resets it on both sides of a test. Entries reach a file only after LOGCREATE has
 * succeeded, and the tests depend on that order.
 */
#include "framework/mylog.h"

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/krtest.h"

namespace {
// Each test starts with logging off, as the program does.
struct LogTest : testing::Test {
    TempDir dir;
    void SetUp() override { reset_mylog(); }
    void TearDown() override { reset_mylog(); }
    std::vector<std::string> lines() { return split_lines(read_file(dir.path + "/log.txt")); }
};
}  // namespace

TEST_F(LogTest, LinesAreTimeDashTextWithCrLf) {
    // Logging is still off here, so this entry must leave no trace in the file created next.
    LOGENTRY("before the log exists");
    LOGCREATE(dir.path, "log.txt");
    LOGENTRY("sdl done");
    LOGENTRY("");
    std::string text = read_file(dir.path + "/log.txt");
    // regex_match has to consume the whole text, so an extra line or a bare LF fails. The empty
    // entry still gets its time and dash.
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
    // 8 threads x 500 entries give 4000 lines; a lost entry changes the count, a torn one fails
    // the pattern.
    ASSERT_EQ(got.size(), static_cast<size_t>(THREADN * ENTRYN));
    std::regex line(R"(\d\d:\d\d:\d\d - T\d+ E\d+)");
    for (const std::string& l : got) ASSERT_TRUE(std::regex_match(l, line)) << l;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), THREADN * ENTRYN);
}

TEST_F(LogTest, BytesThatAreNotTextAreShownEscapedSoEachEntryStaysOneTextLine) {
    struct escape_case {
        const char* name;
        std::string entry, shown;
    };
    // The Latin-1 literals are split before "e" because a hex escape would swallow it as another
    // digit. The length 5 keeps the bytes after the NUL.
    const std::vector<escape_case> cases = {
        {"printable ASCII stays", "value \"1.5\" ~{}\\", "value \"1.5\" ~{}\\"},
        {"Latin-1 letters stay",
         "Gr\xfc\xdf"
         "e \xa0\xff",
         "Gr\xfc\xdf"
         "e \xa0\xff"},
        {"line ends and tabs", "a\r\nb\tc\n", "a\\x0D\\x0Ab\\x09c\\x0A"},
        {"NUL, escape and DEL", std::string("a\0b\x1b\x7f", 5), "a\\x00b\\x1B\\x7F"},
        {"bytes 128 .. 159", "\x80\x9f", "\\x80\\x9F"},
    };
    LOGCREATE(dir.path, "log.txt");
    for (const escape_case& c : cases) LOGENTRY(c.entry);
    std::vector<std::string> got = log_texts(dir.path + "/log.txt");
    ASSERT_EQ(got.size(), cases.size());
    for (size_t i = 0; i < cases.size(); i++) EXPECT_EQ(got[i], cases[i].shown) << cases[i].name;

    // Every byte value: the 65 that are not printable Latin-1 take four characters each.
    std::string all;
    for (int b = 0; b < 256; b++) all += static_cast<char>(b);
    const std::string shown = log_text(all);
    // 95 codes from 32 to 126, 96 from 160 to 255, and 32 + 1 + 32 escaped ones: 451 characters.
    EXPECT_EQ(shown.size(), 95u + 96u + 65u * 4u);
    for (unsigned char c : shown) EXPECT_TRUE((c >= 32 && c <= 126) || c >= 160) << int(c);
}
