// The episode list, the episode editor and the mission chooser, run headless on a fixture
// episode file with comments: the dialogs are answered by element id and never drawn, and the
// episode file is compared with the file expected after each action.
#include "editor/episodeorganiser.h"

#include <filesystem>
#include <string>
#include <vector>

#include "editordir_fixture.h"
#include "scripteddialogs.h"

namespace {

namespace fs = std::filesystem;

// Two missions are the least that lets the tests reorder the list and remove one while another
// stays.
const lines BLOCK_A = {"// the first", "#de#Anfang", "#en#Start", "2", "MIS001.MIS", "MIS002.MIS"};
const lines BLOCK_B = {"// the second", "#de#Ende", "#en#End", "1", "MIS003.MIS"};
const lines TRAILER = {"// end of file"};
// A block as the episode editor writes it.
lines written_block(const std::string& DE, const std::string& EN, const lines& FILES) {
    // These fixed comment lines replace the ones the block had, so an edited BLOCK_A loses "// the
    // first". The count is taken from FILES.
    lines b = {"// episode - name",
               "#de#" + DE,
               "#en#" + EN,
               "// episode - number of missions",
               std::to_string(FILES.size()),
               "// list of *.MIS-files in logically order"};
    b.insert(b.end(), FILES.begin(), FILES.end());
    return b;
}
// A new episode's block from the demo templates.
lines new_block(const std::string& EN) {
    // The typed name goes into the English line alone; the German line keeps "no name". The text
    // must match the template files that SetUp copies, so a change to those needs the same change
    // here.
    return {"// episode - name",
            "// the editor writes the two name lines below",
            "#de#no name",
            "#en#" + EN,
            "// episode - number of missions",
            "0",
            "// list of *.MIS-files in logically order"};
}

// Runs the dialogs from queues: answers holds one step per dialog reply, questions the replies to
// confirmations, while alerts and asked collect what was shown. The campaign is rebuilt with two
// episodes for each test.
struct EpisodeScreens : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        letterings();
        make_campaign("alpha", file_of({BLOCK_A, BLOCK_B}));
        set_list(CAMPAIGNDEFNAMELIST, {"alpha"});
        select(0);
        fs::create_directories("template");
        // The real templates from the source tree are used, so the tests for new episodes also
        // check their contents.
        for (const char* t : {"epi_first.txt", "epi_last.txt"})
            fs::copy_file(std::string(KR_SOURCE_DIR) + "/data/tree/template/" + t, std::string("template/") + t);
        // The last argument is true for free.mis alone, the mission that the chooser refuses when
        // DEVPLACE is off.
        for (const char* m : {"mis001", "mis002", "mis003", "free", "dummy"})
            write_mission(std::string(m) + ".mis", std::string(m) + " en", m[0] == 'f');
        install_scripted_dialogs();
    }
    void TearDown() override {
        // Steps left over mean that a dialog closed earlier than the script expected, which the
        // file comparisons alone might not show.
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers not used";
        EditorDir::TearDown();
    }
    static lines file_of(const std::vector<lines>& BLOCKS) {
        lines f = joined_lines(header_lines("Alpha", {" "}, {" "}), {"// episodes", std::to_string(BLOCKS.size())});
        for (const lines& b : BLOCKS) f = joined_lines(f, b);
        return joined_lines(f, TRAILER);
    }
    void expect_clean_folder() { EXPECT_EQ(names_in("campaign/alpha"), (lines{"episode.txt", "mission"})); }
};

}  // namespace

TEST_F(EpisodeScreens, TheEpisodeListMakesDeletesAndMovesEpisodes) {
    struct list_case {
        const char* name;
        std::vector<std::function<int32_t()>> script;
        std::vector<int32_t> questions;
        std::vector<lines> blocks;
        int32_t focus;  // the row selected afterwards
    };
    // A new episode goes in before the selected row and becomes the selected one. After a move the
    // selection follows the block from row 1 to row 0, and after deleting the last row it falls
    // back to the one before.
    const std::vector<list_case> cases = {
        {"new at 0",
         {press(EL_NEW), type(NAME_ENTRY, "Night", NAME_OK)},
         {},
         {new_block("Night"), BLOCK_A, BLOCK_B},
         0},
        {"new at 1",
         {choose(EL_LIST, 1), press(EL_NEW), type(NAME_ENTRY, "Night", NAME_OK)},
         {},
         {BLOCK_A, new_block("Night"), BLOCK_B},
         1},
        {"move up", {choose(EL_LIST, 1), press(EL_MOVE)}, {}, {BLOCK_B, BLOCK_A}, 0},
        {"delete", {choose(EL_LIST, 1), press(EL_DELETE)}, {1}, {BLOCK_A}, 0},
        {"delete answered no", {press(EL_DELETE)}, {0}, {BLOCK_A, BLOCK_B}, 0},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.name);
        make_campaign("alpha", file_of({BLOCK_A, BLOCK_B}));
        TEXTCHANGES = false;
        // A value that is no row of the list, so the check after the dialog shows that DO_EPISODEN
        // restores FOCUS.
        FOCUS = 9;
        answers.assign(c.script.begin(), c.script.end());
        // The selected row has to be read while the dialog is still open, so the check runs as the
        // last step and then answers with EL_LEAVE.
        answers.push_back(look([&] { EXPECT_EQ(GET_DIALOG(EL_LIST), c.focus); }, EL_LEAVE));
        questions.assign(c.questions.begin(), c.questions.end());
        ASSERT_EQ(fatal_of(DO_EPISODEN), "");
        EXPECT_EQ(episode("alpha"), file_of(c.blocks));
        // Works out as false just for the refused delete, where two blocks remain with BLOCK_A
        // first. The moved list also has two blocks but starts with BLOCK_B, and the other cases
        // end with one or three.
        EXPECT_EQ(TEXTCHANGES, c.blocks.size() != 2 || c.blocks[0] != BLOCK_A) << "set by every change of the list";
        EXPECT_EQ(FOCUS, 9);
        expect_clean_folder();
    }
    // An empty list: a new episode becomes episode 0; delete, move and edit are not offered.
    make_campaign("alpha", file_of({}));
    // The first step checks the buttons before EL_NEW is pressed, and the last one reads the list
    // again after the new episode has gone in.
    answers = {look(
                   [] {
                       for (int32_t id : {EL_DELETE, EL_MOVE, EL_EDIT}) EXPECT_FALSE(selectable(id)) << id;
                   },
                   EL_NEW),
               type(NAME_ENTRY, "Only", NAME_OK), look([] { EXPECT_EQ(rows_of(EL_LIST), (lines{"Only"})); }, EL_LEAVE)};
    DO_EPISODEN();
    EXPECT_EQ(episode("alpha"), file_of({new_block("Only")}));
}

TEST_F(EpisodeScreens, TheEpisodeEditorRenamesAndOrdersMissionsAndWritesOnLeaving) {
    struct edit_case {
        const char* name;
        std::vector<std::function<int32_t()>> script;
        lines block;
        bool textchange;
    };
    // Leaving writes the block in the standard form even when nothing changed, as the cancelled
    // add shows. Of these changes, the rename alone sets TEXTCHANGES. The steps for the mission
    // chooser come from the same queue, between the editor's own: adding at row 1 puts FREE.MIS
    // between MIS001.MIS and MIS002.MIS.
    const std::vector<edit_case> cases = {
        {"reorder only",
         {choose(EE_LIST, 1), press(EE_MOVE)},
         written_block("Anfang", "Start", {"MIS002.MIS", "MIS001.MIS"}),
         false},
        {"rename",
         {type(EE_NAME, "Dawn", EE_NAME)},
         written_block("Anfang", "Dawn", {"MIS001.MIS", "MIS002.MIS"}),
         true},
        {"add before the focused mission",
         {choose(EE_LIST, 1), press(EE_ADD), choose(SM_LIST, 0), press(SM_OK)},
         written_block("Anfang", "Start", {"MIS001.MIS", "FREE.MIS", "MIS002.MIS"}),
         false},
        {"add cancelled",
         {press(EE_ADD), press(SM_CANCEL)},
         written_block("Anfang", "Start", {"MIS001.MIS", "MIS002.MIS"}),
         false},
        {"remove", {press(EE_REMOVE)}, written_block("Anfang", "Start", {"MIS002.MIS"}), false},
    };
    for (const edit_case& c : cases) {
        SCOPED_TRACE(c.name);
        make_campaign("alpha", file_of({BLOCK_A, BLOCK_B}));
        TEXTCHANGES = false;
        // Filled again for each case, as a confirmation may use it up. TearDown checks answers and
        // not this queue, so a case that asks nothing may leave it.
        questions = {1};
        answers.assign(c.script.begin(), c.script.end());
        answers.push_back(press(EE_LEAVE));
        FOCUS = 0;
        ASSERT_EQ(fatal_of(EDIT_EPISODE), "");
        EXPECT_EQ(episode("alpha"), file_of({c.block, BLOCK_B}));
        EXPECT_EQ(TEXTCHANGES, c.textchange);
        EXPECT_EQ(FOCUS, 0);
        expect_clean_folder();
    }
}

TEST_F(EpisodeScreens, AnEpisodeNamingAMissingFileOpensWithTheFileShownSoItCanBeRemoved) {
    make_campaign("alpha", file_of({{"#de#Alt", "#en#Old", "2", "GONE.MIS", "MIS001.MIS"}, BLOCK_B}));
    // Clears earlier warnings, so that the count of 1 below belongs to opening and editing this
    // episode.
    RESETWARNING();
    questions = {1};
    answers = {look(
                   [] {
                       // The title between the two markers is empty for GONE.MIS, as there is no
                       // file to read it from; the row itself must still appear.
                       EXPECT_EQ(rows_of(EE_LIST), (lines{"GONE.MIS{100}{300}", "MIS001.MIS{100}mis001 en{300}"}));
                       EXPECT_TRUE(selectable(EE_REMOVE));
                       EXPECT_FALSE(selectable(EE_MOVE)) << "the first row has no place above it";
                   },
                   EE_REMOVE),
               look([] { EXPECT_FALSE(selectable(EE_REMOVE)) << "the last mission stays"; }, EE_LEAVE)};
    FOCUS = 0;
    EDIT_EPISODE();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(asked, (lines{"\"GONE.MIS\" episode+6"}));
    EXPECT_EQ(WARNINGCOUNTER(), 1);
    EXPECT_EQ(episode("alpha"), file_of({written_block("Alt", "Old", {"MIS001.MIS"}), BLOCK_B}));
}

TEST_F(EpisodeScreens, OutsideADeveloperInstallationALockedMissionCannotBeChosen) {
    struct choose_case {
        bool devplace;
        bool ok;
    };
    for (const choose_case& c : {choose_case{true, true}, choose_case{false, false}}) {
        SCOPED_TRACE(c.devplace);
        DEVPLACE = c.devplace;
        std::string file, text;
        // The script presses SM_OK on row 0, FREE.MIS, even where it is not selectable. The
        // chooser must then stay open, so that the next steps can pick row 1, MIS001.MIS, and
        // confirm it.
        answers = {look([&] { EXPECT_EQ(selectable(SM_OK), c.ok); }, SM_OK), choose(SM_LIST, 1),
                   look([] { EXPECT_TRUE(selectable(SM_OK)); }, SM_OK)};
        // Where the first SM_OK is accepted the chooser closes at once, and the two remaining
        // steps would fail the check in TearDown.
        if (c.ok) answers.resize(1);
        FOCUS = 4;
        EXPECT_TRUE(SELECT_MISSION(file, text));
        EXPECT_EQ(file, c.ok ? "FREE.MIS" : "MIS001.MIS");
        EXPECT_EQ(FOCUS, 4);
    }
}

TEST_F(EpisodeScreens, ARefusedRenameLeavesTheEpisodeFileByteForByteAndNoScratch) {
    // Read once for all cases: a refused change must leave the file as it was, so the next case
    // starts from the same bytes without a rebuild.
    const std::string before = read_file(episode_path("alpha"));
    struct fail_case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<fail_case> cases = {
        {"new", [] { new_episode("Night"); }},
        {"delete",
         [] {
             FOCUS = 0;
             DELETE_EPISODE();
         }},
        {"move",
         [] {
             FOCUS = 1;
             MOVE_EPISODE();
         }},
    };
    for (const fail_case& c : cases) {
        SCOPED_TRACE(c.name);
        TEXTFILEHOOKS.rename = refusing_rename;
        const std::string message = fatal_of(c.change);
        // The hooks go back to their defaults before the file is read and before the next case
        // installs its own.
        TEXTFILEHOOKS = TEXTFILE_HOOKS{};
        EXPECT_NE(message.find(" 5"), std::string::npos) << message;
        EXPECT_EQ(read_file(episode_path("alpha")), before);
        // The folder listing also rules out a work file, so a new episode that fails must clear
        // away the block it had prepared.
        expect_clean_folder();
    }
}

TEST_F(EpisodeScreens, ANameTheBlockCouldNotKeepIsRefusedWithAnAlert) {
    const std::string before = read_file(episode_path("alpha"));
    EXPECT_FALSE(new_episode("a//b"));
    EXPECT_EQ(alerts, (std::vector<lines>{{"\"a//b\"", "alert+7"}}));
    // Without this the alert from new_episode would still be in the list when the editor's alert
    // is compared.
    alerts.clear();
    // The bad name is entered and the step ends on another button, after which the editor must
    // still be open for EE_LEAVE. Row 0 has no place above it, so EE_MOVE cannot change the
    // mission order expected below.
    answers = {type(EE_NAME, "x//y", EE_MOVE), press(EE_LEAVE)};
    FOCUS = 0;
    EDIT_EPISODE();
    EXPECT_EQ(alerts, (std::vector<lines>{{"\"x//y\"", "alert+7"}}));
    EXPECT_EQ(episode("alpha"), file_of({written_block("Anfang", "Start", {"MIS001.MIS", "MIS002.MIS"}), BLOCK_B}))
        << "the old name is kept";
}
