/*
 * Checks the string list: filling it from a text file or a folder, searching it, joining it to
 * text and growing it up to its limit. The fill calls take a flag that either appends to the list
 * or replaces its content, and many tests start from a list with an old entry to tell the two
 * apart. File reads go through the text layer, whose one-entry table the fixture sets up first and
 * resets afterwards.
 */
#include "framework/mystringlist.h"

#include <filesystem>
#include <string>
#include <vector>

#include "framework/mycrypto.h"
#include "framework/textfile.h"
#include "support/krtest.h"

namespace fs = std::filesystem;

namespace {

using names_t = std::vector<std::string>;

STRINGLIST list_of(const names_t& NAMES) {
    STRINGLIST sl;
    // With false the list is replaced by this many empty entries, which are then filled by index.
    GET_STRINGLIST(sl, static_cast<int32_t>(NAMES.size()), false);
    for (size_t i = 0; i < NAMES.size(); i++) sl.LIST[i] = NAMES[i];
    return sl;
}

names_t entries(const STRINGLIST& SL) {
    // Each comparison through this helper also checks that N agrees with the size of LIST.
    EXPECT_EQ(static_cast<size_t>(SL.N), SL.LIST.size());
    return SL.LIST;
}

constexpr int32_t F_LIST = 0;

struct StringListTest : testing::Test {
    TempDir dir;
    FILETYP files[1];
    void SetUp() override {
        reset_textfile();
        text_retry_attempts = 1;
        files[0] = FILETYP{".", "list.txt", MNORMAL, MNORMAL, 0, {}, {}, {}};
        // The text layer works on this array itself: a test can change RMODE after this call and
        // read OMODE back from it.
        TEXT_INIT(files, 1);
    }
    void TearDown() override { reset_textfile(); }
};

}  // namespace

TEST_F(StringListTest, FromFileSkipsCommentsAndTheOffset) {
    write_file("list.txt", "x\r\n// y\r\nz\r\n");
    struct Case {
        int32_t ofs;
        names_t want;
    };
    // The offset counts kept lines, not lines of the file. Offset 2 skips x and z and gives
    // nothing; had the comment counted, z would remain.
    for (const Case& c : std::vector<Case>{{0, {"x", "z"}}, {1, {"z"}}, {2, {}}, {5, {}}}) {
        STRINGLIST sl = list_of({"old"});
        GET_STRINGLIST_FROM_FILE(F_LIST, c.ofs, sl, false);
        EXPECT_EQ(entries(sl), c.want) << "offset " << c.ofs;
        // OMODE is back at 0 once the read has finished, even when the offset lies past the end.
        EXPECT_EQ(files[0].OMODE, 0);
    }
}

TEST_F(StringListTest, FromFileKeepsEmptyLinesAndCutsLongOnes) {
    write_file("list.txt", "first\r\n\r\n  blanks kept  \r\n" + std::string(300, 'L') + "\r\nlast");
    STRINGLIST sl = list_of({"kept"});
    GET_STRINGLIST_FROM_FILE(F_LIST, 0, sl, true);
    // The 300 characters are cut to 255 and the other 45 do not become an entry of their own. The
    // last line counts without a line end.
    EXPECT_EQ(entries(sl), (names_t{"kept", "first", "", "  blanks kept  ", std::string(255, 'L'), "last"}));
}

TEST_F(StringListTest, FromFileReadsTheScrambledForm) {
    std::string a = "alpha", b = "// beta", c = "gamma";
    // Each line is encoded by itself and the line ends stay plain. The comment is recognised only
    // after decoding, so "// beta" is still dropped.
    for (std::string* s : {&a, &b, &c}) ENCODE_STRING(*s);
    write_file("list.ctx", a + "\r\n" + b + "\r\n" + c + "\r\n");
    files[0].RMODE = MCRYPT;
    STRINGLIST sl;
    GET_STRINGLIST_FROM_FILE(F_LIST, 0, sl, false);
    EXPECT_EQ(entries(sl), (names_t{"alpha", "gamma"}));
}

TEST_F(StringListTest, AnUnreadableFileLeavesTheListAlone) {
    STRINGLIST sl = list_of({"a", "b"});
    // Even with the replace flag the old entries survive, as nothing could be read.
    GET_STRINGLIST_FROM_FILE(F_LIST, 0, sl, false);  // list.txt does not exist
    EXPECT_EQ(entries(sl), (names_t{"a", "b"}));
}

TEST_F(StringListTest, FromFolderSortedCutAndEachNameOnce) {
    // sub.txt is a folder whose name matches the extension; neither it nor .hidden.txt may show up
    // in the list.
    fs::create_directories("one/sub.txt");
    fs::create_directories("two");
    for (const char* f : {"one/zeta.txt", "one/alpha.txt", "one/mid.txt", "one/alpha.dat", "one/.hidden.txt",
                          "two/mid.txt", "two/beta.txt"})
        write_file(f, "x");

    STRINGLIST sl = list_of({"old"});
    GET_STRINGLIST_FROM_DIR("one", "txt", sl, false, false);
    EXPECT_EQ(entries(sl), (names_t{"alpha.txt", "mid.txt", "zeta.txt"}));

    sl = list_of({"zeta"});
    GET_STRINGLIST_FROM_DIR("one", "txt", sl, true, true);
    GET_STRINGLIST_FROM_DIR("two", "txt", sl, true, true);
    // Names are sorted within one folder, not across the list. Folder one adds alpha and mid, as
    // zeta is already there; folder two adds only beta, as mid is.
    EXPECT_EQ(entries(sl), (names_t{"zeta", "alpha", "mid", "beta"}));

    // Two extensions of one name, cut, give the name once.
    sl = list_of({});
    GET_STRINGLIST_FROM_DIR("one", "txt", sl, false, true);
    GET_STRINGLIST_FROM_DIR("one", "dat", sl, true, true);
    EXPECT_EQ(entries(sl), (names_t{"alpha", "mid", "zeta"}));

    sl = list_of({"kept"});
    GET_STRINGLIST_FROM_DIR("nowhere", "txt", sl, true, true);
    EXPECT_EQ(entries(sl), (names_t{"kept"}));
}

TEST_F(StringListTest, AFolderOutsideTheDataTreeIsRefused) {
    FatalTrap trap;
    STRINGLIST sl = list_of({"kept"});
    EXPECT_THROW(GET_STRINGLIST_FROM_DIR("campaign/../..", "txt", sl, false, true), HalvornError);
    EXPECT_EQ(error_message(), "folder leaves the data tree: campaign/../..");
    // The path is refused before the list is touched, although the flag asks for replacement.
    EXPECT_EQ(entries(sl), (names_t{"kept"}));
}

TEST_F(StringListTest, SearchWholeAndPart) {
    STRINGLIST sl = list_of({"", "ship", "Ship", "tag_races", "human", "tag_ships", "fighter"});
    EXPECT_EQ(SEARCH_STRINGLIST(sl, ""), -1);  // even with an empty entry
    EXPECT_EQ(SEARCH_STRINGLIST(sl, "ship"), 1);
    EXPECT_EQ(SEARCH_STRINGLIST(sl, "Ship"), 2);
    EXPECT_EQ(SEARCH_STRINGLIST(sl, "shi"), -1);
    EXPECT_EQ(SEARCH_STRINGLIST(sl, "SHIP"), -1);

    // The third argument switches to matching part of an entry and gives the index to start from,
    // itself included. Passing the last hit plus 1 finds the next one, and a start at N gives -1.
    int32_t tag = SEARCH_STRINGLIST(sl, "tag_", 0);
    EXPECT_EQ(tag, 3);
    EXPECT_EQ(SEARCH_STRINGLIST(sl, "tag_", tag + 1), 5);
    EXPECT_EQ(SEARCH_STRINGLIST(sl, "tag_", 6), -1);
    EXPECT_EQ(SEARCH_STRINGLIST(sl, "tag_", sl.N), -1);
    EXPECT_EQ(SEARCH_STRINGLIST(sl, "", 0), -1);

    FREE_STRINGLIST(sl);
    EXPECT_EQ(sl.N, 0);
    EXPECT_TRUE(sl.LIST.empty());
    EXPECT_EQ(SEARCH_STRINGLIST(sl, "ship"), -1);
    EXPECT_EQ(SEARCH_STRINGLIST(sl, "ship", 0), -1);
}

TEST_F(StringListTest, TextJoinsWithLineBreaks) {
    EXPECT_EQ(STRINGLIST_TEXT(list_of({"e0", "e1"})), "e0\r\ne1\r\n");
    EXPECT_EQ(STRINGLIST_TEXT(list_of({})), "");
}

TEST_F(StringListTest, GrowingAndItsLimit) {
    STRINGLIST sl = list_of({"a"});
    GET_STRINGLIST(sl, 2, true);
    // Appending adds empty entries behind the old ones; the call with false below drops "a" as
    // well.
    EXPECT_EQ(entries(sl), (names_t{"a", "", ""}));
    GET_STRINGLIST(sl, 1, false);
    EXPECT_EQ(entries(sl), (names_t{""}));
    GET_STRINGLIST(sl, 0, false);
    EXPECT_EQ(sl.N, 0);

    // Exactly STRLISTMAXN entries are allowed. One more is fatal and leaves the count as it was.
    GET_STRINGLIST(sl, STRLISTMAXN, false);
    EXPECT_EQ(sl.N, STRLISTMAXN);
    FatalTrap trap;
    EXPECT_THROW(GET_STRINGLIST(sl, 1, true), HalvornError);
    EXPECT_EQ(error_message(), "stringlist reaching limit of 100000");
    EXPECT_EQ(sl.N, STRLISTMAXN);
}

TEST_F(StringListTest, AFileBeyondTheLimitIsFatal) {
    std::string text;
    // The <= writes 100001 lines, one more than the list can hold.
    for (int i = 0; i <= STRLISTMAXN; i++) text += "n\r\n";
    write_file("list.txt", text);
    FatalTrap trap;
    STRINGLIST sl;
    EXPECT_THROW(GET_STRINGLIST_FROM_FILE(F_LIST, 0, sl, false), HalvornError);
    EXPECT_EQ(error_message(), "stringlist reaching limit of 100000");
    // The file must not stay open when the fatal stop cuts the read short.
    EXPECT_EQ(files[0].OMODE, 0);
}

TEST_F(StringListTest, ACountLoweredByTheCallerIsRespected) {
    STRINGLIST sl = list_of({"a", "b", "c"});
    // LIST still holds three strings, but N decides what counts. Growing by 1 continues from N, so
    // the new second entry is empty and the old "b" does not come back.
    sl.N = 1;
    EXPECT_EQ(SEARCH_STRINGLIST(sl, "b"), -1);
    EXPECT_EQ(STRINGLIST_TEXT(sl), "a\r\n");
    GET_STRINGLIST(sl, 1, true);
    EXPECT_EQ(entries(sl), (names_t{"a", ""}));
}
