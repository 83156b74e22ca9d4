// Episode blocks: copying one out into the work file, reading and writing it there, putting it
// back at a position, deleting and moving blocks, and what a broken file or work file does.
#include <cerrno>
#include <string>
#include <vector>

#include "editordir_fixture.h"

namespace {

using lines = std::vector<std::string>;

// Three episodes with comments before, inside and after their blocks.
const lines BLOCK_A = {"// the first episode", "#de#Anfang", "#en#Start", "// its missions", "2", "L00.MIS", "L01.MIS"};
// The comment stands between the mission count and the mission name here, so a reader that takes
// the line right after the count for a file name fails on this block.
const lines BLOCK_B = {"#de#Mitte", "#en#Middle", "1", "// one only", "L02.MIS"};
// An episode without missions ends with its count line. The end of the block has to follow from
// the count 0, or the trailer would be taken for a part of it.
const lines BLOCK_C = {"// the last", "#de#Ende", "#en#End", "0"};
// Belongs to no block, so it must stay last when the final episode is deleted or another block is
// put behind it.
const lines TRAILER = {"// end of file"};

lines head() { return header_lines("Alpha", {"Erste Zeile "}, {"First line "}); }

// The episode file: the header, the count, the blocks in the order given, the trailer.
lines file_of(const std::vector<lines>& BLOCKS, int32_t COUNT = -1) {
    // A COUNT of 0 or more is written as given even if it disagrees with the blocks:
    // file_of({BLOCK_A, BLOCK_B}, 3) announces three episodes and holds two. With the default -1
    // the count is the number of blocks.
    lines f = joined_lines(head(), {"// episodes", std::to_string(COUNT < 0 ? BLOCKS.size() : COUNT)});
    for (const lines& b : BLOCKS) f = joined_lines(f, b);
    return joined_lines(f, TRAILER);
}

// Sets up a campaign of three episodes and the mission files they name. The title in a mission
// file contains the file's own name, so a loaded title shows which file it was read from.
struct Episodes : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        make_campaign("alpha", file_of({BLOCK_A, BLOCK_B, BLOCK_C}));
        // The files are created in lower case while the blocks say L00.MIS, so finding a title
        // depends on a lookup that ignores case.
        for (const char* m : {"l00.mis", "l01.mis", "l02.mis"})
            write_file(std::string("campaign/alpha/mission/") + m,
                       crlf({"6", "2", std::string("#de#Mission ") + m, std::string("#en#Mission ") + m}));
        set_list(CAMPAIGNDEFNAMELIST, {"alpha"});
        select(0);
    }
    static lines work() { return split_lines(read_file(work_path("alpha"))); }
    static void write_work(const lines& L) { write_file(work_path("alpha"), crlf(L)); }
    // Nothing is left in the folder but what was there: no work file, no scratch.
    void expect_clean_folder() { EXPECT_EQ(names_in("campaign/alpha"), (lines{"episode.txt", "mission"})); }
};

}  // namespace

TEST_F(Episodes, GettingAnEpisodeCopiesItsBlockWithTheCommentsBeforeIt) {
    const std::string before = read_file(episode_path("alpha"));
    const std::vector<lines> blocks = {BLOCK_A, BLOCK_B, BLOCK_C};
    for (int32_t k = 0; k < 3; k++) {
        SCOPED_TRACE(k);
        FOCUS = k;
        GET_EPISODE();
        ASSERT_FALSE(ISERROR());
        EXPECT_EQ(work(), blocks[static_cast<size_t>(k)]);
        // Copying a block out is a pure read: the episode file must not change by a byte.
        EXPECT_EQ(read_file(episode_path("alpha")), before);
    }
}

// The block has to survive DELETE_EPISODE in the work file, because PUT_EPISODE takes it from
// there. For k = 2 the delete leaves two episodes, so position 2 is then the end of the list and
// the block goes in between the last episode and the trailer.
TEST_F(Episodes, ReplacingAnEpisodeByItsOwnBlockLeavesTheFileAsItWas) {
    const std::string before = read_file(episode_path("alpha"));
    for (int32_t k = 0; k < 3; k++) {
        SCOPED_TRACE(k);
        FOCUS = k;
        GET_EPISODE();
        DELETE_EPISODE();
        PUT_EPISODE();
        ASSERT_FALSE(ISERROR());
        EXPECT_EQ(read_file(episode_path("alpha")), before);
        expect_clean_folder();
    }
}

TEST_F(Episodes, DeletingAndPuttingMoveBlocksWithTheirComments) {
    // The target position counts in the list as it is after the delete. Moving 0 to 2 first leaves
    // B, C; position 2 is behind C, which gives B, C, A. Moving 0 to 1 puts A before C instead.
    struct move_case {
        int32_t from, to;
        std::vector<lines> order;
    };
    const std::vector<move_case> cases = {
        {0, 2, {BLOCK_B, BLOCK_C, BLOCK_A}},
        {2, 0, {BLOCK_C, BLOCK_A, BLOCK_B}},
        {0, 1, {BLOCK_B, BLOCK_A, BLOCK_C}},
        {1, 1, {BLOCK_A, BLOCK_B, BLOCK_C}},
    };
    for (const move_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // A case leaves the blocks in a new order, so the next one needs the file rebuilt as A, B,
        // C.
        make_campaign("alpha", file_of({BLOCK_A, BLOCK_B, BLOCK_C}));
        FOCUS = c.from;
        GET_EPISODE();
        DELETE_EPISODE();
        ASSERT_FALSE(ISERROR());
        FOCUS = c.to;
        PUT_EPISODE();
        ASSERT_FALSE(ISERROR());
        EXPECT_EQ(episode("alpha"), file_of(c.order));
        expect_clean_folder();
    }
}

TEST_F(Episodes, DeletingAnEpisodeLowersTheCountAndTakesItsCommentsAlong) {
    struct delete_case {
        int32_t focus;
        std::vector<lines> left;
    };
    const std::vector<delete_case> cases = {
        {0, {BLOCK_B, BLOCK_C}},
        {1, {BLOCK_A, BLOCK_C}},
        {2, {BLOCK_A, BLOCK_B}},  // the comments after the last block stay
    };
    for (const delete_case& c : cases) {
        SCOPED_TRACE(c.focus);
        make_campaign("alpha", file_of({BLOCK_A, BLOCK_B, BLOCK_C}));
        FOCUS = c.focus;
        DELETE_EPISODE();
        ASSERT_FALSE(ISERROR());
        // The expected count comes from the blocks left, so this comparison also checks that it
        // went from 3 to 2.
        EXPECT_EQ(episode("alpha"), file_of(c.left));
        expect_clean_folder();
    }
    // Down to no episode at all.
    for (int32_t k = 0; k < 2; k++) {
        // The last case left A and B, so two deletes at position 0 empty the list; the header, a
        // count of 0 and the trailer remain.
        FOCUS = 0;
        DELETE_EPISODE();
    }
    ASSERT_FALSE(ISERROR());
    EXPECT_EQ(episode("alpha"), file_of({}));
}

TEST_F(Episodes, MovingAnEpisodeUpSwapsItWithTheOneBefore) {
    FOCUS = 2;
    MOVE_EPISODE();
    ASSERT_FALSE(ISERROR());
    // FOCUS keeps its position and does not follow the block, which is now episode 1. The second
    // move has to set FOCUS to 1 to carry the same block on to the front.
    EXPECT_EQ(FOCUS, 2);
    EXPECT_EQ(episode("alpha"), file_of({BLOCK_A, BLOCK_C, BLOCK_B}));
    FOCUS = 1;
    MOVE_EPISODE();
    EXPECT_EQ(episode("alpha"), file_of({BLOCK_C, BLOCK_A, BLOCK_B}));
    // The first one has nowhere to go.
    const std::string before = read_file(episode_path("alpha"));
    // Moving episode 0 is accepted without an error and leaves the file byte for byte the same.
    FOCUS = 0;
    MOVE_EPISODE();
    ASSERT_FALSE(ISERROR());
    EXPECT_EQ(read_file(episode_path("alpha")), before);
    expect_clean_folder();
}

// PUT_EPISODE needs no GET_EPISODE before it: a whole block in the work file is enough, and its
// comment lines go into the episode file unchanged.
TEST_F(Episodes, ANewBlockGoesInBeforeTheFocusedEpisodeOrIntoAnEmptyList) {
    const lines fresh = {"// a new episode", "#de#Neu", "#en#no name", "// no mission yet", "0"};
    write_work(fresh);
    FOCUS = 1;
    PUT_EPISODE();
    ASSERT_FALSE(ISERROR());
    EXPECT_EQ(episode("alpha"), file_of({BLOCK_A, fresh, BLOCK_B, BLOCK_C}));
    expect_clean_folder();

    make_campaign("alpha", file_of({}));
    write_work(fresh);
    // With a count of 0, position 0 is also the end of the list, the one place where a put can
    // succeed.
    FOCUS = 0;
    PUT_EPISODE();
    ASSERT_FALSE(ISERROR());
    EXPECT_EQ(episode("alpha"), file_of({fresh}));
}

TEST_F(Episodes, LoadingReadsTheBlockAndSavingWritesItInTheStandardForm) {
    FOCUS = 0;
    GET_EPISODE();
    LOAD_EPISODE();
    ASSERT_FALSE(ISERROR());
    // The German name lies at EPINAMEBUFF and the English one in the entry below it. The missions
    // start at entry 0: first TEXTBUFFN file names, then as many titles, so with two missions the
    // titles are entries 2 and 3.
    EXPECT_EQ(TEXTBUFF[EPINAMEBUFF], "Anfang");
    EXPECT_EQ(TEXTBUFF[EPINAMEBUFF - 1], "Start");
    ASSERT_EQ(TEXTBUFFN, 2);
    EXPECT_EQ((lines{TEXTBUFF[0], TEXTBUFF[1], TEXTBUFF[2], TEXTBUFF[3]}),
              (lines{"L00.MIS", "L01.MIS", "Mission l00.mis", "Mission l01.mis"}));

    // A block short of a language leaves its name empty.
    write_work({"#de#Nur", "// count", "2", "l02.mis", "L00.MIS"});
    LOAD_EPISODE();
    ASSERT_FALSE(ISERROR());
    EXPECT_EQ(TEXTBUFF[EPINAMEBUFF], "Nur");
    // This entry held "Start" from the first load, so the load must clear it and not just skip the
    // absent line.
    EXPECT_EQ(TEXTBUFF[EPINAMEBUFF - 1], "");
    ASSERT_EQ(TEXTBUFFN, 2);
    // File names keep the case the block gives them, and the titles follow the order of the block.
    EXPECT_EQ((lines{TEXTBUFF[0], TEXTBUFF[1], TEXTBUFF[2], TEXTBUFF[3]}),
              (lines{"l02.mis", "L00.MIS", "Mission l02.mis", "Mission l00.mis"}));
}

TEST_F(Episodes, SavingWritesTwoNamesAndMisNames) {
    // The double slash is written as a single one, since the rest of the line would otherwise be
    // lost as a comment on the next read.
    TEXTBUFF[EPINAMEBUFF] = "Nur // deutsch";  // must not turn its line into a comment
    TEXTBUFF[EPINAMEBUFF - 1] = "";
    TEXTBUFF[0] = "a.mis";
    TEXTBUFF[1] = "B.Mis";
    TEXTBUFF[2] = "noext";
    TEXTBUFFN = 3;
    SAVE_EPISODE();
    ASSERT_FALSE(ISERROR());
    // An empty name still gets its "#en#" line. The extension is set to .MIS, replaced in "B.Mis"
    // and added to "noext", while the rest of the name keeps its case.
    EXPECT_EQ(work(), (lines{"// episode - name", "#de#Nur / deutsch", "#en#", "// episode - number of missions", "3",
                             "// list of *.MIS-files in logically order", "a.MIS", "B.MIS", "noext.MIS"}));
}

TEST_F(Episodes, BrokenFilesAreRefusedAndEpisodeTxtStaysAsItWas) {
    const lines whole = file_of({BLOCK_A, BLOCK_B, BLOCK_C});
    // Announces three episodes but holds two, so reading episode 2 runs into the end of the file.
    const lines cut = file_of({BLOCK_A, BLOCK_B}, 3);
    lines nocount = whole;
    // Skips the header, the two lines "// episodes" and count, the whole of BLOCK_A and the two
    // name lines of BLOCK_B, which lands on the "1" there.
    nocount[head().size() + 2 + BLOCK_A.size() + 2] = "x";  // the mission count of the second episode
    const lines goodwork = {"#de#N", "#en#N", "1", "L00.MIS"};
    enum action { GET, DEL, PUT, LOAD };
    struct broken_case {
        const char* name;
        lines file;
        int32_t focus;
        action act;
        lines workfile;  // empty: no work file
        std::string message;
    };
    const std::string ep = "file campaign/alpha/episode.txt";
    // With three episodes, get and delete accept positions 0 to 2, while put also accepts 3, the
    // end. Blocks ahead of the position are checked too: the delete at 2 fails on the bad count in
    // episode 1. A work block must hold exactly as many missions as its count says.
    const std::vector<broken_case> cases = {
        {"get beyond the last", whole, 3, GET, {}, ep + " holds 3 episodes, none at 3"},
        {"delete before the first", whole, -1, DEL, {}, ep + " holds 3 episodes, none at -1"},
        {"put beyond the end", whole, 4, PUT, goodwork, ep + " holds 3 episodes, none at 4"},
        {"get from a cut file", cut, 2, GET, {}, ep + " ends in episode 2"},
        {"delete from a cut file", cut, 2, DEL, {}, ep + " ends in episode 2"},
        {"put at the end of a cut file", cut, 3, PUT, goodwork, ep + " ends in episode 2"},
        {"a mission count that is none",
         nocount,
         2,
         DEL,
         {},
         ep + ": number of missions of episode 1 \"x\" is no count"},
        {"a work block short of a mission",
         whole,
         0,
         PUT,
         {"#de#N", "#en#N", "2", "L00.MIS"},
         "file temp2.txt holds no whole episode"},
        {"a work block with a line too many",
         whole,
         0,
         PUT,
         {"#de#N", "#en#N", "0", "L00.MIS"},
         "file temp2.txt holds no whole episode"},
        {"put without a work file", whole, 0, PUT, {}, "file temp2.txt 2"},
        {"load without a work file", whole, 0, LOAD, {}, "file temp2.txt 2"},
        {"load a count that is none",
         whole,
         0,
         LOAD,
         {"#de#N", "#en#N", "zwei"},
         "file temp2.txt: number of missions \"zwei\" is no count"},
        {"load a short block",
         whole,
         0,
         LOAD,
         {"#de#N", "#en#N", "2", "L00.MIS"},
         "file temp2.txt ends before mission 1"},
    };
    for (const broken_case& c : cases) {
        SCOPED_TRACE(c.name);
        make_campaign("alpha", c.file);
        // A refused put keeps its work file, so without this the case "put without a work file"
        // would find the block of the case before it.
        std::filesystem::remove(work_path("alpha"));
        if (!c.workfile.empty()) write_work(c.workfile);
        FOCUS = c.focus;
        EXPECT_EQ(fatal_of([&] {
                      if (c.act == GET) GET_EPISODE();
                      if (c.act == DEL) DELETE_EPISODE();
                      if (c.act == PUT) PUT_EPISODE();
                      if (c.act == LOAD) LOAD_EPISODE();
                  }),
                  c.message);
        EXPECT_EQ(episode("alpha"), c.file);
        // A refused get leaves no half block; a refused put keeps the block it had.
        EXPECT_EQ(file_exists(work_path("alpha")), !c.workfile.empty());
        if (!c.workfile.empty()) {
            EXPECT_EQ(work(), c.workfile);
        }
        EXPECT_FALSE(file_exists("campaign/alpha/episode.txt.tmp"));
    }
}

// The block exists only in the work file once it has been deleted from the list, so a put that
// fails must not throw it away.
TEST_F(Episodes, AFailedRenameKeepsTheOldFileAndTheBlock) {
    const std::string before = read_file(episode_path("alpha"));
    FOCUS = 1;
    GET_EPISODE();
    ASSERT_FALSE(ISERROR());
    // Installed after the get, so that the put alone meets the failing rename.
    TEXTFILEHOOKS.rename = refusing_rename;
    EXPECT_NE(fatal_of(PUT_EPISODE), "");
    reset_textfile();
    text_retry_delay = 0;
    EXPECT_EQ(read_file(episode_path("alpha")), before);
    EXPECT_EQ(work(), BLOCK_B);
    EXPECT_FALSE(file_exists("campaign/alpha/episode.txt.tmp"));
}
