/*
 * Checks a text file layer that addresses files by their index in a table and keeps a file in
 * plain form, as a scrambled twin ending in .ctx, or as both. The fixture hands its own table to
 * the layer, swaps the real wait for a counter and undoes both after each test. A test usually
 * points an entry at a name with set(), drives the layer through the entry's index, then compares
 * result codes, the shared TEXT_LASTLINE and the bytes on disk. Hooks for open, rename and remove
 * are replaced to force failures, and the counters at the top show how many attempts those cost.
 * The copy-edit tests need a fixed order: start, search or copy lines, write, then end by moving
 * or keeping the scratch file.
 */
#include "framework/textfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/kornum.h"
#include "framework/mycrypto.h"
#include "support/krtest.h"

namespace fs = std::filesystem;

namespace {

using lines_t = std::vector<std::string>;

// Both are globals shared by all tests, so SetUp puts them back. The -1 in last_delay means that
// no wait has been asked for yet.
int sleeps = 0;
int32_t last_delay = -1;
void count_sleep(int32_t MS) {
    sleeps++;
    last_delay = MS;
}

int opens = 0;
int fail_opens = 0;  // the next this many opens fail with ENOENT
// Counts failed attempts too: with fail_opens at 3 the first three calls return null and the
// fourth reaches the real open, which leaves opens at 4.
FILE* counting_open(const char* PATH, TEXTOPENHOW HOW) {
    opens++;
    if (fail_opens > 0) {
        fail_opens--;
        errno = ENOENT;
        return nullptr;
    }
    return text_open_file(PATH, HOW);
}

// SetUp does not reset this value, so a test must set it before it installs failing_rename.
int rename_errno = 0;
// Fails the way the system call does, with -1 and errno, because the layer derives its result code
// from errno.
int failing_rename(const char*, const char*) {
    errno = rename_errno;
    return -1;
}
int failing_remove(const char*) {
    errno = EACCES;
    return -1;
}

// The last line gets a break as well, so {"a"} becomes "a\r\n" and an empty list becomes an empty
// string.
std::string crlf(const lines_t& L) {
    std::string s;
    for (const std::string& l : L) s += l + "\r\n";
    return s;
}

// Entries of a small table: the layer is the same for the game's table of 51.
enum : int32_t { F_A, F_B, F_CFG, F_TMP, F_OTHER, TABLEN };

// Common ground for the tests: the table entries, the hooks and two helpers that move whole files
// through the layer.
struct TextFileTest : testing::Test {
    TempDir dir;
    // The layer works on this very array, so a test may change an entry's fields directly and the
    // next call sees the change. The array must therefore outlive any use of the layer.
    FILETYP files[TABLEN];
    // The reset has to come before the sleep hook is set, because it restores the real waits and
    // would throw the counter out again.
    void SetUp() override {
        reset_textfile();
        TEXTFILEHOOKS.sleep = count_sleep;
        sleeps = 0;
        last_delay = -1;
        opens = 0;
        fail_opens = 0;
        for (FILETYP& f : files) f = FILETYP{".", "none.txt", MNORMAL, MNORMAL, 0, {}, {}, {}};
        TEXT_INIT(files, TABLEN);
    }
    // A failed ASSERT can leave an entry open, so whatever still has a nonzero OMODE is closed
    // here, before the table goes away with the fixture.
    void TearDown() override {
        for (int32_t i = 0; i < TABLEN; i++)
            if (files[i].OMODE != 0) TEXT_CLOSE(i);
        reset_textfile();
    }
    // Writes the fields directly and so passes by the name checks of TEXT_ASSIGN and TEXT_CHDIR.
    // Both modes are overwritten on each call: leaving out WMODE sets it back to MNORMAL, even if
    // the entry was writing the twin before.
    void set(int32_t ID, const std::string& DIR, const std::string& NAME, int32_t RMODE = MNORMAL,
             int32_t WMODE = MNORMAL) {
        files[ID].DIRNAME = DIR;
        files[ID].FNAME = NAME;
        files[ID].RMODE = RMODE;
        files[ID].WMODE = WMODE;
    }
    // End of file is asked before each read, so an empty file yields no lines rather than one
    // empty line. The open is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value; if the open fails, TEXT_EOF throws and ends the test.
    lines_t read_all(int32_t ID) {
        lines_t got;
        EXPECT_EQ(TEXT_OPENREAD(ID), 0);
        while (!TEXT_EOF(ID)) {
            TEXT_READLN(ID);
            got.push_back(TEXT_LASTLINE);
        }
        TEXT_CLOSE(ID);
        return got;
    }
    // Replaces the old content, and WMODE decides which forms are written. A failed ASSERT leaves
    // this helper but not the test that called it.
    void write_all(int32_t ID, const lines_t& L) {
        ASSERT_EQ(TEXT_CREATE(ID), 0);
        for (const std::string& l : L) TEXT_WRITELN(ID, l);
        TEXT_CLOSE(ID);
    }
};

// NUL, LF and CR are left out: the last two would end the line. The loop counter is an int so that
// it can pass the top byte value and stop.
std::string all_text_bytes() {  // every byte a plain line can hold
    std::string s;
    for (int b = 1; b <= CRYPTW; b++)
        if (b != 10 && b != 13) s += static_cast<char>(b);
    return s;
}

}  // namespace

// ---- lines ----

TEST_F(TextFileTest, LineBreaksAndEndOfFile) {
    struct Case {
        std::string content;
        lines_t lines;
    };
    // CR, LF and the pair CR LF each count as one break, and a break at the very end does not open
    // another line. So "a\r\r\n" is a lone CR followed by a pair, giving "a" and one empty line.
    std::vector<Case> cases = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r\n", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"", {}},
        {"no break at all", {"no break at all"}},
        {"trailing cr\r", {"trailing cr"}},
        {"a\r\r\n", {"a", ""}},
        {"\n", {""}},
        {"eof mark \x1a is a byte\r\nnext", {"eof mark \x1a is a byte", "next"}},
    };
    // Long lines, so that a CR ends one read block and its LF starts the next, whatever the
    // block size: still one break.
    for (size_t n : {4095, 8191, 65535, 131071}) {
        // With n = 4095 the CR is at offset 4095, the last byte of a 4096-byte block, and its LF
        // is at offset 4096. The other lengths do the same for blocks of 8192, 65536 and 131072
        // bytes.
        std::string longline(n, 'a');
        cases.push_back({longline + "\r\nb", {longline, "b"}});
    }
    set(F_A, ".", "lines.txt");
    for (const Case& c : cases) {
        write_file("lines.txt", c.content);
        EXPECT_EQ(read_all(F_A), c.lines) << "content of " << c.content.size() << " bytes";
    }
}

TEST_F(TextFileTest, ReadingPastTheEndGivesEmptyLines) {
    write_file("a.txt", "only\r\n");
    set(F_A, ".", "a.txt");
    ASSERT_EQ(TEXT_OPENREAD(F_A), 0);
    TEXT_READLN(F_A);
    EXPECT_EQ(TEXT_LASTLINE, "only");
    EXPECT_TRUE(TEXT_EOF(F_A));
    TEXT_READLN(F_A);
    EXPECT_EQ(TEXT_LASTLINE, "");
    EXPECT_TRUE(TEXT_EOF(F_A));
    TEXT_CLOSE(F_A);
}

TEST_F(TextFileTest, TrickyLinesSurviveBothForms) {
    lines_t lines = {"",
                     std::string(255, 'x'),
                     all_text_bytes(),
                     "Gr\xfc\xdf"
                     "e \xc6r\xf8",
                     "  blanks  ",
                     "// a comment is a line too",
                     "last"};
    set(F_A, ".", "both.txt", MNORMAL, MNORMAL | MCRYPT);
    // A single pass writes both forms, so the checks below compare two results of the same calls.
    write_all(F_A, lines);

    EXPECT_EQ(read_file("both.txt"), crlf(lines));
    set(F_A, ".", "both.txt", MNORMAL);
    EXPECT_EQ(read_all(F_A), lines);
    set(F_A, ".", "both.txt", MCRYPT);
    EXPECT_EQ(read_all(F_A), lines);

    // The twin: one scrambled line per plain line, one byte longer, with no break, NUL or 26.
    std::string ctx = read_file("both.ctx");
    // Splits the twin by hand instead of through the layer, so that the raw scrambled bytes can be
    // examined.
    lines_t raw;
    size_t start = 0;
    for (size_t at; (at = ctx.find("\r\n", start)) != std::string::npos; start = at + 2)
        raw.push_back(ctx.substr(start, at - start));
    // The start position moves past each break found, so it equals the file size only if the last
    // line has its break too.
    EXPECT_EQ(start, ctx.size());
    ASSERT_EQ(raw.size(), lines.size());
    for (size_t i = 0; i < raw.size(); i++) {
        EXPECT_EQ(raw[i].size(), lines[i].size() + 1);
        // The length 4 is needed because the set ends in a NUL, which would otherwise cut the
        // string short and leave NUL unchecked.
        EXPECT_EQ(raw[i].find_first_of(std::string("\n\r\x1a\0", 4)), std::string::npos) << "line " << i;
        std::string back = raw[i];
        // Decodes in place and drops the extra byte, so the result must equal the plain line in
        // length as well.
        DECODE_STRING(back);
        EXPECT_EQ(back, lines[i]);
    }
}

TEST_F(TextFileTest, ScrambledModeWritesOnlyTheTwin) {
    set(F_A, ".", "only.txt", MCRYPT, MCRYPT);
    write_all(F_A, {"one", "two"});
    EXPECT_TRUE(file_exists("only.ctx"));
    EXPECT_FALSE(file_exists("only.txt"));
    EXPECT_EQ(read_all(F_A), (lines_t{"one", "two"}));
}

// A round trip would still pass if encoding and decoding changed together. Files stored with the
// sources do not change along, so this test notices a twin format that can no longer read existing
// data.
TEST_F(TextFileTest, GoldenTwinReadsAsItsPlainFile) {
    std::string fixtures = std::string(KR_SOURCE_DIR) + "/tests/fixtures/textfile";
    set(F_A, fixtures, "golden.txt", MNORMAL);
    lines_t plain = read_all(F_A);
    set(F_A, fixtures, "golden.txt", MCRYPT);
    lines_t scrambled = read_all(F_A);
    // Must stop the test on a wrong count, since plain[4] is indexed next.
    ASSERT_EQ(plain.size(), 11u);
    EXPECT_EQ(plain[4], all_text_bytes());
    EXPECT_EQ(scrambled, plain);
}

TEST_F(TextFileTest, BytesAScrambledLineCannotHoldAreReplacedWithAWarning) {
    // The warning counter is shared, so it is cleared before the test and again after it.
    RESETWARNING();
    set(F_A, ".", "odd.txt", MCRYPT, MCRYPT);
    // The literal is split because the e after \xff would be read as a further hex digit. The five
    // bytes are y, 0xff, e, s and 0xfd; both odd bytes turn into question marks, yet the line
    // gives a single warning.
    write_all(F_A, {"fine", std::string("y\xff"
                                        "es\xfd",
                                        5)});
    EXPECT_EQ(WARNINGCOUNTER(), 1);
    EXPECT_EQ(read_all(F_A), (lines_t{"fine", "y?es?"}));
    RESETWARNING();
}

TEST_F(TextFileTest, WriteBuildsOneLine) {
    set(F_A, ".", "b.txt");
    ASSERT_EQ(TEXT_CREATE(F_A), 0);
    // TEXT_WRITE collects pieces and TEXT_WRITELN ends the line with the break, so three calls
    // make "label: 7". A TEXT_WRITELN without text then gives an empty line.
    TEXT_WRITE(F_A, "label");
    TEXT_WRITE(F_A, ": ");
    TEXT_WRITELN(F_A, "7");
    TEXT_WRITELN(F_A);
    TEXT_CLOSE(F_A);
    EXPECT_EQ(read_file("b.txt"), "label: 7\r\n\r\n");

    // Opening for writing starts a new line even when a piece was left over.
    TEXT_WRITE(F_A, "left over");
    // TEXT_OPENWRITE keeps the existing content and adds after it, where TEXT_CREATE starts over.
    // It also has to drop the pending piece, or the file would end in "left overappended".
    ASSERT_EQ(TEXT_OPENWRITE(F_A), 0);
    TEXT_WRITELN(F_A, "appended");
    TEXT_CLOSE(F_A);
    EXPECT_EQ(read_file("b.txt"), "label: 7\r\n\r\nappended\r\n");
}

// ---- readers of the data files ----

TEST_F(TextFileTest, ReadStringTakesTheValueOfTheNextNonCommentLine) {
    write_file("v.txt",
               "k: 1.5 \r\n"
               "k:\r\n"
               "noval  \r\n"
               "a:b: c\r\n"
               "// skipped\r\n"
               "x: 1 // a note makes the whole line a comment\r\n"
               "\t y :\t z z \t\r\n"
               "last: \xe9t\xe9\r\n"
               "// the last line is taken even as a comment\r\n");
    set(F_A, ".", "v.txt");
    ASSERT_EQ(TEXT_OPENREAD(F_A), 0);
    // The value is what follows the first colon, with blanks and tabs trimmed at both ends: "a:b:
    // c" gives "b: c". Without a colon the whole trimmed line is the value, as for "noval". A line
    // with // anywhere in it is skipped unless it is the last one.
    lines_t want = {"1.5", "", "noval", "b: c", "z z", "\xe9t\xe9", "// the last line is taken even as a comment"};
    for (const std::string& w : want) {
        // The starting text tells a value that was read as empty, as for "k:", from a variable
        // that was never assigned.
        std::string s = "unset";
        READSTRING(F_A, s);
        EXPECT_EQ(s, w);
    }
    // At the end nothing changes.
    std::string s = "kept";
    TEXT_LASTLINE = "previous";
    READSTRING(F_A, s);
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(TEXT_LASTLINE, "previous");
    TEXT_CLOSE(F_A);
}

TEST_F(TextFileTest, ReadLinesCountsNonCommentLinesAndNeverBlocks) {
    write_file("r.txt", "a\r\n// c\r\nb\r\n\r\nc // d\r\ne\r\n");
    set(F_A, ".", "r.txt");
    ASSERT_EQ(TEXT_OPENREAD(F_A), 0);
    // Shows that a count of 0 reads nothing, since any read would replace this text.
    TEXT_LASTLINE = "unchanged";
    TEXT_READLINES(F_A, 0);
    EXPECT_EQ(TEXT_LASTLINE, "unchanged");
    // Reads "a" as the first line, passes over "// c" without counting it, and stops at "b" as the
    // second.
    TEXT_READLINES(F_A, 2);
    EXPECT_EQ(TEXT_LASTLINE, "b");
    TEXT_READLINES(F_A, 1);
    EXPECT_EQ(TEXT_LASTLINE, "");  // the empty line counts
    // "c // d" holds a comment mark, so it is not counted and the read ends at "e".
    TEXT_READLINES(F_A, 1);
    EXPECT_EQ(TEXT_LASTLINE, "e");
    TEXT_READLINES(F_A, 3);  // past the end
    EXPECT_EQ(TEXT_LASTLINE, "");
    TEXT_CLOSE(F_A);
}

TEST_F(TextFileTest, ReadSearchTellsWhetherItFound) {
    struct Case {
        std::string content, subs;
        bool found;
        std::string lastline;
    };
    // On failure TEXT_LASTLINE holds the last line of the file, even a comment; on success it
    // stays at the match, even when a comment follows. The empty file must leave it empty although
    // the case before it left "key: 2".
    std::vector<Case> cases = {
        {"a: 1\r\nkey: 5\r\nb: 2\r\n", "key", true, "key: 5"},
        {"a: 1\r\nkey: 5", "key", true, "key: 5"},  // the last line matches
        {"a: 1\r\nkey: 5\r\n// note\r\n", "key", true, "key: 5"},
        {"a: 1\r\nb: 2\r\n// key\r\n", "key", false, "// key"},  // the last line is a comment
        {"// key: 1\r\nb: 2\r\n", "key", false, "b: 2"},         // a match in a comment is none
        {"// key: 1\r\nkey: 2\r\nc\r\n", "key", true, "key: 2"},
        {"", "key", false, ""},
        {"Key: 1\r\n", "key", false, "Key: 1"},  // case-sensitive
    };
    set(F_A, ".", "s.txt");
    for (const Case& c : cases) {
        write_file("s.txt", c.content);
        ASSERT_EQ(TEXT_OPENREAD(F_A), 0);
        EXPECT_EQ(TEXT_READSEARCH(F_A, c.subs), c.found) << c.content;
        EXPECT_EQ(TEXT_LASTLINE, c.lastline) << c.content;
        TEXT_CLOSE(F_A);
    }
}

TEST_F(TextFileTest, ReadSearchGoesOnFromTheMatch) {
    write_file("s.txt", "x: 1\r\ny: 2\r\nx: 3\r\n");
    set(F_A, ".", "s.txt");
    ASSERT_EQ(TEXT_OPENREAD(F_A), 0);
    EXPECT_TRUE(TEXT_READSEARCH(F_A, "x"));
    EXPECT_EQ(TEXT_LASTLINE, "x: 1");
    EXPECT_TRUE(TEXT_READSEARCH(F_A, "x"));
    EXPECT_EQ(TEXT_LASTLINE, "x: 3");
    // The search starts at the current position and does not wrap round, so with both matches used
    // up it fails.
    EXPECT_FALSE(TEXT_READSEARCH(F_A, "x"));
    TEXT_CLOSE(F_A);
}

// ---- the copy-edit ----

struct CopyEditTest : TextFileTest {
    const std::string settings = "// settings\r\nalpha: 1\r\n// about beta\r\nbeta: 2\r\ngamma: 3\r\n";
    // The base SetUp must run first, since it fills the table with default entries and would wipe
    // the two set here. The scratch starts in another folder than the settings, so that a test can
    // see TEXT_COPYSTART move it beside them.
    void SetUp() override {
        TextFileTest::SetUp();
        fs::create_directory("cfg");
        set(F_CFG, "cfg", "config.txt");
        set(F_TMP, ".", "temp.txt");
        write_file("cfg/config.txt", settings);
    }
    // The settings writer: the line with the label is replaced, or added at the end.
    int32_t write_ini(const std::string& LABEL, const std::string& VALUE, int32_t& FID_ERR) {
        // When the start fails neither file is left open, so there is nothing to end and the code
        // is simply passed on.
        int32_t r = TEXT_COPYSTART(F_CFG, F_TMP, FID_ERR);
        if (r != 0) return r;
        // Copies the lines before the match into the scratch; false leaves the matching line out,
        // which makes room for the new one. Without a match the whole file is copied, and the line
        // written next becomes the last.
        TEXT_COPYSEARCH(LABEL, false);
        TEXT_WRITELN(F_TMP, LABEL + ": " + VALUE);
        // NOLINK as the count copies what remains up to the end. It copies nothing if the search
        // already got there.
        TEXT_COPYLINES(NOLINK, true);
        return TEXT_COPYENDMOVE(FID_ERR);
    }
};

TEST_F(CopyEditTest, ReplacingALineKeepsEverythingElseByteForByte) {
    int32_t err = -1;
    ASSERT_EQ(write_ini("beta", "9", err), 0);
    // A successful edit leaves the error entry untouched.
    EXPECT_EQ(err, -1);
    EXPECT_EQ(read_file("cfg/config.txt"), "// settings\r\nalpha: 1\r\n// about beta\r\nbeta: 9\r\ngamma: 3\r\n");
    // The scratch was made beside the file and is gone now.
    EXPECT_FALSE(file_exists("temp.txt"));
    EXPECT_FALSE(file_exists("cfg/temp.txt"));
    EXPECT_EQ(files[F_TMP].DIRNAME, "cfg");
}

TEST_F(CopyEditTest, AMissingLabelBecomesTheNewLastLine) {
    int32_t err = -1;
    ASSERT_EQ(write_ini("delta", "4", err), 0);
    EXPECT_EQ(read_file("cfg/config.txt"), settings + "delta: 4\r\n");
    // Also after a last line without its break.
    write_file("cfg/config.txt", "alpha: 1");
    // Copying goes line by line and writes a break after each, so the unfinished last line gets
    // its own and the new label does not run into it.
    ASSERT_EQ(write_ini("delta", "4", err), 0);
    EXPECT_EQ(read_file("cfg/config.txt"), "alpha: 1\r\ndelta: 4\r\n");
}

TEST_F(CopyEditTest, CopyLinesLeavesOutTheNthLineUnlessLast) {
    int32_t err = -1;
    ASSERT_EQ(TEXT_COPYSTART(F_CFG, F_TMP, err), 0);
    // "alpha: 1" counts as the first line and "beta: 2" as the second; false keeps the second out
    // of the scratch but leaves it in TEXT_LASTLINE.
    TEXT_COPYLINES(2, false);  // comments before it are copied, "beta: 2" is not
    EXPECT_EQ(TEXT_LASTLINE, "beta: 2");
    TEXT_WRITELN(F_TMP, "beta: 20");
    TEXT_COPYLINES(1, true);
    TEXT_COPYLINES(5, true);  // stops at the end
    ASSERT_EQ(TEXT_COPYENDMOVE(err), 0);
    EXPECT_EQ(read_file("cfg/config.txt"), "// settings\r\nalpha: 1\r\n// about beta\r\nbeta: 20\r\ngamma: 3\r\n");
}

TEST_F(CopyEditTest, EndKeepLeavesBothFiles) {
    int32_t err = -1;
    ASSERT_EQ(TEXT_COPYSTART(F_CFG, F_TMP, err), 0);
    // With true the matching line is copied too. Copying stops there, so "gamma: 3" is missing
    // from the scratch, which is closed without being moved.
    TEXT_COPYSEARCH("beta", true);
    TEXT_COPYENDKEEP();
    EXPECT_EQ(read_file("cfg/config.txt"), settings);
    EXPECT_EQ(read_file("cfg/temp.txt"), "// settings\r\nalpha: 1\r\n// about beta\r\nbeta: 2\r\n");
    EXPECT_EQ(files[F_CFG].OMODE, 0);
    EXPECT_EQ(files[F_TMP].OMODE, 0);
}

TEST_F(CopyEditTest, AFailedRenameLeavesTheOriginalWhole) {
    struct Case {
        int err;
        int32_t code;
    };
    // Another file system, and access denied.
    for (Case c : std::vector<Case>{{EXDEV, EXDEV}, {EACCES, 5}}) {
        // The second round starts with the scratch of the first still on disk, so creating it must
        // replace the old content.
        TEXTFILEHOOKS.rename = failing_rename;
        rename_errno = c.err;
        int32_t err = -1;
        // EXDEV has no number of its own in the layer and comes back unchanged, while EACCES
        // becomes 5.
        EXPECT_EQ(write_ini("beta", "9", err), c.code);
        EXPECT_EQ(err, F_TMP);
        EXPECT_EQ(read_file("cfg/config.txt"), settings);
        // The new content waits under the scratch's own name.
        EXPECT_EQ(read_file("cfg/temp.txt"), "// settings\r\nalpha: 1\r\n// about beta\r\nbeta: 9\r\ngamma: 3\r\n");
        // Ten attempts have nine waits between them. The counter is cleared afterwards for the
        // next round.
        EXPECT_EQ(sleeps, 9);
        sleeps = 0;
        // A default-made hooks object holds the real functions, so the real rename can be put back
        // without resetting the other hooks.
        TEXTFILEHOOKS.rename = TEXTFILE_HOOKS{}.rename;
    }
}

TEST_F(CopyEditTest, StartFailuresNameTheEntry) {
    int32_t err = -1;
    set(F_CFG, "cfg", "missing.txt");
    EXPECT_EQ(TEXT_COPYSTART(F_CFG, F_TMP, err), 2);
    EXPECT_EQ(err, F_CFG);

    // The scratch cannot be created: a folder holds its name.
    set(F_CFG, "cfg", "config.txt");
    fs::create_directory("cfg/temp.txt");
    err = -1;
    EXPECT_EQ(TEXT_COPYSTART(F_CFG, F_TMP, err), 5);
    EXPECT_EQ(err, F_TMP);
    // The settings file was opened before the scratch failed, so it has to be closed again on the
    // way out.
    EXPECT_EQ(files[F_CFG].OMODE, 0);
    EXPECT_EQ(read_file("cfg/config.txt"), settings);

    // A scratch with the name of the file itself would destroy it.
    set(F_TMP, ".", "CONFIG.txt");
    err = -1;
    // Names are matched without regard to case, so CONFIG.txt beside the settings is the settings
    // file itself. The start must refuse before creating anything, because creating would empty
    // it.
    EXPECT_EQ(TEXT_COPYSTART(F_CFG, F_TMP, err), 32);
    EXPECT_EQ(err, F_TMP);
    EXPECT_EQ(read_file("cfg/config.txt"), settings);
}

TEST_F(CopyEditTest, ScrambledFilesAreEditedTheSameWay) {
    set(F_A, "cfg", "config.txt", MNORMAL, MCRYPT);
    int32_t err = -1;
    ASSERT_EQ(TEXT_COPY(F_CFG, F_A, err), 0);  // makes cfg/config.ctx
    set(F_CFG, "cfg", "config.txt", MCRYPT, MCRYPT);
    set(F_TMP, ".", "temp.txt", MCRYPT, MCRYPT);
    // The search compares decoded text, so the label is found in the twin just as in a plain file,
    // and the scratch is a twin as well.
    ASSERT_EQ(write_ini("gamma", "30", err), 0);
    EXPECT_FALSE(file_exists("cfg/temp.ctx"));
    EXPECT_EQ(read_all(F_CFG), (lines_t{"// settings", "alpha: 1", "// about beta", "beta: 2", "gamma: 30"}));
    EXPECT_EQ(read_file("cfg/config.txt"), settings);  // the plain form is not this entry's
}

// ---- opening, result codes and retries ----

TEST_F(TextFileTest, ResultCodesOfFailedOpens) {
    text_retry_attempts = 1;
    write_file("plain.txt", "x\r\n");
    fs::create_directory("folder.txt");
    struct Case {
        std::string dir, name;
        int32_t rmode;
        int32_t code;
    };
    // A missing file in an existing folder gives 2 and a missing folder gives 3. Failures on the
    // scrambled form add 1000, so the same two cases become 1002 and 1003.
    std::vector<Case> cases = {
        {".", "missing.txt", MNORMAL, 2},   {".", "missing.txt", MCRYPT, 1002},
        {".", "plain.txt", MCRYPT, 1002},  // only the plain form exists
        {"nowhere", "a.txt", MNORMAL, 3},   {"nowhere", "a.txt", MCRYPT, 1003},
        {"plain.txt", "a.txt", MNORMAL, 3},  // a path through a file
        {".", "folder.txt", MNORMAL, 5},     // a folder is no file
        {"", "a.txt", MNORMAL, 3},           // no folder set yet
    };
    for (const Case& c : cases) {
        set(F_A, c.dir, c.name, c.rmode);
        EXPECT_EQ(TEXT_OPENREAD(F_A), c.code) << c.dir << "/" << c.name;
        EXPECT_EQ(files[F_A].OMODE, 0);
    }
    set(F_A, "nowhere", "a.txt", MNORMAL, MNORMAL);
    EXPECT_EQ(TEXT_CREATE(F_A), 3);
    set(F_A, ".", "missing.txt", MNORMAL, MNORMAL);
    EXPECT_EQ(TEXT_OPENWRITE(F_A), 2);  // appending needs the file
    EXPECT_FALSE(file_exists("missing.txt"));

    int32_t err = -1;
    set(F_A, ".", "missing.txt", MCRYPT);
    set(F_B, ".", "target.txt");
    EXPECT_EQ(TEXT_COPY(F_A, F_B, err), 1002);
    EXPECT_EQ(err, F_A);
}

TEST_F(TextFileTest, ErrnoBecomesTheWindowsNumber) {
    fs::create_directory("here");
    struct Case {
        int err;
        std::string path;
        int32_t code;
    };
    // ENOENT alone does not say whether the file or its folder is missing, so the path decides:
    // "here" exists and gives 2, "gone" does not and gives 3, and a bare name gives 2. An errno
    // without a counterpart, such as EMFILE, is returned as it is.
    std::vector<Case> cases = {
        {ENOENT, "here/a.txt", 2}, {ENOENT, "gone/a.txt", 3}, {ENOENT, "a.txt", 2},   {ENOTDIR, "x/a.txt", 3},
        {EACCES, "a.txt", 5},      {EPERM, "a.txt", 5},       {EROFS, "a.txt", 5},    {EISDIR, "a.txt", 5},
        {ENOSPC, "a.txt", 112},    {EFBIG, "a.txt", 112},     {EDQUOT, "a.txt", 112}, {EMFILE, "a.txt", EMFILE},
    };
    for (const Case& c : cases) EXPECT_EQ(text_error_code(c.err, c.path), c.code) << c.err << " " << c.path;
}

TEST_F(TextFileTest, CreateFailingOnThePlainFileClosesTheTwin) {
    fs::create_directory("both.txt");
    set(F_A, ".", "both.txt", MNORMAL, MNORMAL | MCRYPT);
    text_retry_attempts = 1;
    // The twin opens before the plain form fails on the folder of that name. Its handle must be
    // closed and cleared, though the new file stays on disk.
    EXPECT_EQ(TEXT_CREATE(F_A), 5);
    EXPECT_EQ(files[F_A].OMODE, 0);
    EXPECT_EQ(files[F_A].CF.F, nullptr);
    EXPECT_TRUE(file_exists("both.ctx"));
}

TEST_F(TextFileTest, RetriesUntilTheFileCanBeOpened) {
    TEXTFILEHOOKS.open = counting_open;
    set(F_A, ".", "missing.txt");
    EXPECT_EQ(TEXT_OPENREAD(F_A), 2);
    EXPECT_EQ(opens, 10);
    // No wait follows the last attempt, so ten opens cost nine waits.
    EXPECT_EQ(sleeps, 9);
    EXPECT_EQ(last_delay, 100);

    // A file that becomes available during the retries is opened.
    write_file("late.txt", "here\r\n");
    set(F_A, ".", "late.txt");
    opens = sleeps = 0;
    // Three failures and then a success give four opens and three waits, so the retries end as
    // soon as the file opens.
    fail_opens = 3;
    EXPECT_EQ(TEXT_OPENREAD(F_A), 0);
    EXPECT_EQ(opens, 4);
    EXPECT_EQ(sleeps, 3);
    TEXT_CLOSE(F_A);
}

TEST_F(TextFileTest, AMissingFileCostsAboutOneSecond) {
    reset_textfile();  // real waits
    set(F_A, ".", "missing.txt");
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(TEXT_OPENREAD(F_A), 2);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Nine waits of 100 ms make 0.9 s; the limits leave room for inexact sleeping and a busy
    // machine.
    EXPECT_GE(s, 0.8);
    EXPECT_LE(s, 1.5);
}

// ---- erase and rename ----

TEST_F(TextFileTest, EraseRemovesTheFormsWritten) {
    set(F_A, ".", "e.txt", MNORMAL, MNORMAL | MCRYPT);
    EXPECT_EQ(TEXT_ERASE(F_A), 0);  // nothing there
    write_all(F_A, {"x"});
    ASSERT_TRUE(file_exists("e.txt") && file_exists("e.ctx"));
    TEXTFILEHOOKS.remove = failing_remove;
    text_retry_attempts = 2;
    // EACCES becomes 5, plus 1000 because the twin is the form that failed.
    EXPECT_EQ(TEXT_ERASE(F_A), 1005);
    TEXTFILEHOOKS.remove = TEXTFILE_HOOKS{}.remove;
    EXPECT_EQ(TEXT_ERASE(F_A), 0);
    EXPECT_FALSE(file_exists("e.txt"));
    EXPECT_FALSE(file_exists("e.ctx"));
    // Two attempts have one wait between them. One wait in the whole test shows that missing files
    // cost none and that the plain form was not retried after the twin had failed.
    EXPECT_EQ(sleeps, 1);
}

TEST_F(TextFileTest, RenameMovesBothFormsOverAnyOldFile) {
    fs::create_directory("to");
    write_file("to/new.txt", "old\r\n");
    set(F_A, ".", "r.txt", MNORMAL, MNORMAL | MCRYPT);
    write_all(F_A, {"moved"});
    // The caller gives the plain name alone; the twin's new name, to/new.ctx, is derived from it.
    EXPECT_EQ(TEXT_RENAME(F_A, "to/new.txt"), 0);
    EXPECT_FALSE(file_exists("r.txt"));
    EXPECT_FALSE(file_exists("r.ctx"));
    EXPECT_EQ(read_file("to/new.txt"), "moved\r\n");
    set(F_B, "to", "new.txt", MCRYPT);
    EXPECT_EQ(read_all(F_B), (lines_t{"moved"}));
    // The rename changes the disk and not the table, so the entry still points at the old name
    // until the caller assigns another.
    EXPECT_EQ(files[F_A].FNAME, "r.txt");
    EXPECT_EQ(TEXT_RENAME(F_A, "to/again.txt"), 0);  // missing files: nothing to do
}

TEST_F(TextFileTest, RenameToANewNameNeverReplacesAFile) {
    // A file already bearing the new name, in either letter case or as the scrambled twin only:
    // nothing moves, and both forms keep their old names and bytes.
    struct taken_case {
        const char* existing;
        int32_t code;
    };
    const std::vector<taken_case> cases = {{"to/new.txt", 80}, {"to/NEW.TXT", 80}, {"to/new.ctx", 1080}};
    for (const taken_case& c : cases) {
        SCOPED_TRACE(c.existing);
        // Each round needs a fresh folder, or the file of the round before would also block the
        // name.
        std::filesystem::remove_all("to");
        std::filesystem::create_directories("to");
        write_file(c.existing, "old\r\n");
        set(F_A, ".", "r.txt", MNORMAL, MNORMAL | MCRYPT);
        write_all(F_A, {"moved"});
        const std::string twin = read_file("r.ctx");
        EXPECT_EQ(TEXT_RENAME_NEW(F_A, "to/new.txt"), c.code);
        EXPECT_EQ(read_file("r.txt"), "moved\r\n");
        EXPECT_EQ(read_file("r.ctx"), twin);
        EXPECT_EQ(read_file(c.existing), "old\r\n");
    }
    // A free name takes both forms.
    std::filesystem::remove_all("to");
    std::filesystem::create_directories("to");
    // Uses the files of the last round, which are still there because the refused renames moved
    // nothing.
    EXPECT_EQ(TEXT_RENAME_NEW(F_A, "to/new.txt"), 0);
    EXPECT_FALSE(file_exists("r.txt"));
    EXPECT_EQ(read_file("to/new.txt"), "moved\r\n");
    EXPECT_TRUE(file_exists("to/new.ctx"));
    // The name taken between the test and the move (another program): the call itself refuses.
    write_all(F_A, {"second"});
    // Acts as a file system where the name has just been taken. No to/other.txt exists, so the
    // layer's own test passes and the 80 can come only from this EEXIST.
    TEXTFILEHOOKS.rename_new = [](const char*, const char*) {
        errno = EEXIST;
        return -1;
    };
    set(F_B, ".", "s.txt", MNORMAL, MNORMAL);
    write_all(F_B, {"third"});
    EXPECT_EQ(TEXT_RENAME_NEW(F_B, "to/other.txt"), 80);
    EXPECT_EQ(read_file("s.txt"), "third\r\n");
}

// ---- copies ----

TEST_F(TextFileTest, CopyConvertsBetweenFormsAndAppendAdds) {
    // The breaks are mixed and the last one is missing; copying works by lines, so none of this
    // reaches the target.
    write_file("src.txt", "// head\r\none\ntwo");
    set(F_A, ".", "src.txt", MNORMAL);
    set(F_B, ".", "dst.txt", MCRYPT, MCRYPT);
    int32_t err = -1;
    ASSERT_EQ(TEXT_COPY(F_A, F_B, err), 0);
    EXPECT_FALSE(file_exists("dst.txt"));
    EXPECT_EQ(read_all(F_B), (lines_t{"// head", "one", "two"}));
    ASSERT_EQ(TEXT_APPEND(F_A, F_B, err), 0);
    EXPECT_EQ(read_all(F_B), (lines_t{"// head", "one", "two", "// head", "one", "two"}));
    EXPECT_EQ(err, -1);

    set(F_OTHER, "nowhere", "x.txt", MNORMAL, MNORMAL);
    text_retry_attempts = 1;
    EXPECT_EQ(TEXT_APPEND(F_A, F_OTHER, err), 3);
    EXPECT_EQ(err, F_OTHER);
    // The source was opened before the target failed, so it must be closed again.
    EXPECT_EQ(files[F_A].OMODE, 0);
}

// ---- names on disk ----

TEST_F(TextFileTest, NamesAreFoundWithoutRegardToLetterCase) {
    fs::create_directories("campaign/main/mission");
    write_file("campaign/main/mission/m01.mis", "plain\r\n");
    std::string line = "scrambled";
    // The reader is given no key, so a line scrambled with a chosen one must decode from its own
    // content.
    encode_string_key(line, 'K');
    write_file("campaign/main/mission/m01.ctx", line + "\r\n");

    set(F_A, "Campaign/MAIN/mission", "M01.MIS", MNORMAL);
    EXPECT_EQ(read_all(F_A), (lines_t{"plain"}));
    set(F_A, "Campaign/MAIN/mission", "M01.MIS", MCRYPT);
    EXPECT_EQ(read_all(F_A), (lines_t{"scrambled"}));

    // Writing goes into the file that is there, not into a second one.
    set(F_A, "campaign/main/mission", "M01.MIS", MNORMAL, MNORMAL);
    write_all(F_A, {"new"});
    EXPECT_EQ(read_file("campaign/main/mission/m01.mis"), "new\r\n");
    EXPECT_FALSE(file_exists("campaign/main/mission/M01.MIS"));
}

TEST_F(TextFileTest, ResolvingPrefersTheExactNameThenByteOrder) {
    write_file("ab.txt", "exact");
    write_file("aB.txt", "upper b");
    write_file("Ab.txt", "upper a");
    EXPECT_EQ(text_resolve_path("ab.txt"), "ab.txt");
    // With no exact match, capitals sort before small letters in byte order, so Ab.txt comes ahead
    // of aB.txt and ab.txt.
    EXPECT_EQ(text_resolve_path("AB.txt"), "Ab.txt");
    EXPECT_EQ(text_resolve_path("./AB.TXT"), "./Ab.txt");
    EXPECT_EQ(text_resolve_path("none/Ab.txt"), "none/Ab.txt");
    fs::create_directory("Sub");
    // The folder part is corrected to the name on disk, while a file that does not exist yet keeps
    // the spelling asked for.
    EXPECT_EQ(text_resolve_path("sub/new.txt"), "Sub/new.txt");
    EXPECT_EQ(text_resolve_path(dir.path + "/SUB"), dir.path + "/Sub");
}

TEST_F(TextFileTest, FolderListingsAreSortedPlainFiles) {
    fs::create_directories("defs/sub.txt");
    for (const char* name : {"zeta.txt", "alpha.txt", "Beta.txt", "mid.TXT", "other.dat", ".hidden.txt", "notxt"})
        write_file(std::string("defs/") + name, "x");
    // A link's target is relative to the link's own folder, so this one leads to defs/alpha.txt
    // and is listed, while the next leads nowhere and is left out.
    fs::create_symlink("alpha.txt", "defs/link.txt");
    fs::create_symlink("gone.txt", "defs/broken.txt");
    // The extension matches in either case, but sorting is by byte, which puts "Beta.txt" before
    // "alpha.txt". The subfolder, the hidden file and "notxt", which has no dot, are left out.
    EXPECT_EQ(text_list_folder("defs", "txt"), (lines_t{"Beta.txt", "alpha.txt", "link.txt", "mid.TXT", "zeta.txt"}));
    EXPECT_EQ(text_list_folder("DEFS", "dat"), (lines_t{"other.dat"}));
    EXPECT_TRUE(text_list_folder("nowhere", "txt").empty());
}

// ---- names that would leave their folder ----

TEST_F(TextFileTest, NamesThatLeaveTheirFolderAreRefused) {
    for (const char* name : {"../x.txt", "a/b.txt", "..", ".", "a\\b.txt", "/etc/passwd"}) {
        FatalTrap trap;
        EXPECT_THROW(TEXT_ASSIGN(F_A, name), HalvornError) << name;
        EXPECT_EQ(error_message(), std::string("file name leaves its folder: ") + name);
        // The check comes before the assignment, so a refused name leaves the entry as it was.
        EXPECT_EQ(files[F_A].FNAME, "none.txt");
    }
    // A ".." part is refused wherever it stands, even in "campaign/..", which would end up inside
    // the tree.
    for (const char* folder : {"..", "campaign/../../etc", "campaign/..", "../x"}) {
        FatalTrap trap;
        EXPECT_THROW(TEXT_CHDIR(F_A, folder), HalvornError) << folder;
        EXPECT_EQ(error_message(), std::string("folder leaves the data tree: ") + folder);
        EXPECT_EQ(files[F_A].DIRNAME, ".");
    }
    TEXT_ASSIGN(F_A, "m01.MIS");
    // Two dots within a longer name are no ".." part, so this folder is accepted.
    TEXT_CHDIR(F_A, "campaign/my..campaign/mission");
    EXPECT_EQ(text_plain_path(files[F_A]), "campaign/my..campaign/mission/m01.MIS");
    EXPECT_EQ(text_crypt_path(files[F_A]), "campaign/my..campaign/mission/m01.ctx");

    // A name put into the table directly is checked when used.
    files[F_A].FNAME = "../x.txt";
    // Opening reports such a name as a result code, where TEXT_ASSIGN throws.
    EXPECT_EQ(TEXT_OPENREAD(F_A), 123);
}

TEST_F(TextFileTest, TwinNames) {
    // The text after the last dot is replaced, whatever it is, so "a.b.txt" keeps its first dot. A
    // name without a dot gets the ending added, and a search pattern is treated like a name.
    EXPECT_EQ(text_ctx_name("tuning.txt"), "tuning.ctx");
    EXPECT_EQ(text_ctx_name("M01.MIS"), "M01.ctx");
    EXPECT_EQ(text_ctx_name("*.txt"), "*.ctx");
    EXPECT_EQ(text_ctx_name("a.b.txt"), "a.b.ctx");
    EXPECT_EQ(text_ctx_name("noext"), "noext.ctx");
}

// ---- faults ----

TEST_F(TextFileTest, UsingAnEntryThatIsNotOpenIsAFault) {
    set(F_A, ".", "w.txt");
    EXPECT_THROW(TEXT_READLN(F_A), TextIoError);
    EXPECT_THROW(TEXT_EOF(F_A), TextIoError);
    EXPECT_THROW(TEXT_WRITELN(F_A, "x"), TextIoError);
    ASSERT_EQ(TEXT_CREATE(F_A), 0);
    // An entry open for writing cannot be read, so being open is not enough: the direction must
    // match too.
    EXPECT_THROW(TEXT_READLN(F_A), TextIoError);
    TEXT_CLOSE(F_A);
    TEXT_CLOSE(F_A);  // closing a closed entry does nothing
    ASSERT_EQ(TEXT_OPENREAD(F_A), 0);
    // A try block is used because the exception itself is examined: it must carry the entry's
    // index and name the file.
    try {
        TEXT_WRITELN(F_A, "x");
        FAIL() << "writing to a file open for reading";
    } catch (const TextIoError& e) {
        EXPECT_EQ(e.FILEID, F_A);
        EXPECT_NE(std::string(e.what()).find("w.txt"), std::string::npos) << e.what();
    }
}

TEST_F(TextFileTest, AFileIdOutsideTheTableIsFatal) {
    FatalTrap trap;
    // Valid indexes run from 0 to TABLEN - 1, so TABLEN is the first one past the end and -1 the
    // first one below.
    EXPECT_THROW(TEXT_OPENREAD(TABLEN), HalvornError);
    EXPECT_EQ(error_message(), "file id out of range " + std::to_string(TABLEN));
    EXPECT_THROW(TEXT_READLN(-1), HalvornError);
    EXPECT_EQ(error_message(), "file id out of range -1");
}
