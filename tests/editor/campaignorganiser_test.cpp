// The editor's start screen and campaign organiser, run headless: the dialogs are answered
// through the loop's DO_DIALOG hook and never drawn.  The list files, the new campaign from the
// templates, deleting and switching, what is refused and leaves the tree as it was, and the
// small dialogs every editor shares.
#include "editor/campaignorganiser.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/editordialogs.h"
#include "editordir_fixture.h"
#include "game/frontend/menuframe.h"
#include "scripteddialogs.h"

namespace {

namespace fs = std::filesystem;

// Two system campaigns (main is the system one) and two user campaigns, the list files with
// comments before, between and after the entries, the templates of the demo data.
struct Organiser : EditorDir {
    // Runs after the base fixture's own set-up. The lists, campaign folders and templates have to
    // be on disk before GET_CAMPAIGNS(0) reads them.
    void SetUp() override {
        EditorDir::SetUp();
        set_list(SHIPNAMELIST, {"sh_outlaw_turret", "sh_player"});
        letterings();
        make_campaign("main", campaign_file("Main", "1, 1, 1, 0"));
        make_campaign("menus", campaign_file("Menus", "0, 1, 1, 0"));
        make_campaign("fan1", campaign_file("Fan one", "0, 1, 1, 1"));
        make_campaign("fan2", campaign_file("Fan two", "0, 1, 1, 0"));
        // The order of the entries in the two files gives the indices that the tests use as bare
        // numbers: main 0, menus 1, fan1 2 and fan2 3. The first user campaign is therefore 2, and
        // 4 is the place after the last entry.
        write_file("campaign/campaign.txt", crlf(SYSTEMLIST));
        write_file("campaign/campaignfan.txt", crlf(FANLIST));
        fs::create_directories("template");
        // Copies, so that a test can remove or rewrite a template without touching the demo data
        // in the source tree.
        for (const char* t : {"episode.txt", "dummy.txt"})
            fs::copy_file(std::string(KR_SOURCE_DIR) + "/data/tree/template/" + t, std::string("template/") + t);
        GET_CAMPAIGNS(0);
        // A fatal failure here ends the set-up and googletest skips the test body, so no test runs
        // on lists that were not read.
        ASSERT_FALSE(ISERROR()) << error_message();
        install_scripted_dialogs();
    }
    // Answers left over mean that the dialogs ended sooner than the test scripted, which fails the
    // test even when its other checks hold. The base fixture is torn down last.
    void TearDown() override {
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers not used";
        reset_editordialogs();
        reset_campaignorganiser();
        reset_menuframe();
        EditorDir::TearDown();
    }

    // The comment lines stand before, between and after the entries so that a rewrite which drops
    // or shifts one shows up in a whole-file comparison. The user list below adds an empty line
    // for the same reason.
    static inline const lines SYSTEMLIST = {"// system campaigns", "main", "// between", "menus", "// end"};
    static inline const lines FANLIST = {"// user campaigns", "fan1", "", "// between", "fan2", "// end"};

    // FLAGS replaces the sixth header line: system campaign, playable, available, editable. "0, 1,
    // 1, 1" is thus an editable user campaign, as fan1 is, and "0, 1, 1, 0" one that players
    // cannot edit. The "0" pushed at the end is the number of episodes.
    static lines campaign_file(const std::string& NAME, const std::string& FLAGS) {
        lines h = header_lines(NAME, {" "}, {" "});
        h[5] = FLAGS;
        h.push_back("0");
        return h;
    }
    static lines list(const std::string& FILE) { return split_lines(read_file("campaign/" + FILE)); }
    // Every file of the tree but the log, byte for byte, and every folder.
    static std::map<std::string, std::string> tree() {
        // Paths are the keys, so two snapshots compare equal whatever order the directory iterator
        // returns. Folders get an entry of their own so that an empty one that appears or vanishes
        // is noticed too.
        std::map<std::string, std::string> t;
        for (const auto& e : fs::recursive_directory_iterator("."))
            if (e.path().string().find("log.txt") == std::string::npos)
                t[e.path().string()] = e.is_regular_file() ? read_file(e.path().string()) : "(folder)";
        return t;
    }
    // Looks the index up by name, so it holds after entries have moved. The assertions return from
    // this helper only: the calling test is marked as failed but goes on.
    static void focus(const std::string& C) {
        FOCUS = campaign_index(C);
        ASSERT_GE(FOCUS, 0) << C;
        SET_CAMPAIGN(FOCUS);
        ASSERT_FALSE(ISERROR()) << error_message();
    }
    // SAVEMISSION is given no path and writes MISSION into the campaign set before, so focus comes
    // first. The call leaves FOCUS on C and overwrites the global MISSION.
    static void write_mission(const std::string& C, const std::string& FILE, bool LOCK) {
        focus(C);
        clear_mission(MISSION);
        MISSION.FILENAME = FILE;
        MISSION.NAM = {FILE + " de", FILE + " en"};
        // One blank description line in each of the two languages, German at index 0 and English
        // at index 1.
        MISSION.DESCLINEN = {1, 1};
        MISSION.DESCRIPTION[0][0] = " ";
        MISSION.DESCRIPTION[1][0] = " ";
        MISSION.LOCK = LOCK;
        SAVEMISSION();
        ASSERT_FALSE(ISERROR()) << error_message();
    }
    // MISSION is cleared before the load so that the lock returned is the file's and not one left
    // by the mission handled before. It moves FOCUS to C, so a test that goes on with another
    // campaign has to set it again.
    static bool locked(const std::string& C, const std::string& FILE) {
        focus(C);
        clear_mission(MISSION);
        EXPECT_TRUE(LOADMISSION(FILE)) << C << "/" << FILE;
        return MISSION.LOCK;
    }
};

}  // namespace

// Each case starts from freshly written lists, makes one change and compares both files whole, so
// a change that spills into the other list fails as well.
TEST_F(Organiser, TheListFilesAreRewrittenEntryByEntryAndKeepTheirComments) {
    struct list_case {
        const char* name;
        std::function<void()> change;
        lines system, fan;
    };
    const std::vector<list_case> cases = {
        {"put before the first system entry",
         [] {
             FOCUS = 0;
             PUT_CAMPAIGN("new");
         },
         {"// system campaigns", "new", "main", "// between", "menus", "// end"},
         FANLIST},
        {"put at the end of the system list",
         [] {
             // With two system entries index 2 is normally the first user campaign. Raising
             // FIRSTFANCAMPAIGN to 3 makes the same index count as a system place, so the entry
             // goes to the end of campaign.txt instead of above fan1.
             FOCUS = 2;
             FIRSTFANCAMPAIGN = 3;  // as a switch leaves it: the place after the last system entry
             PUT_CAMPAIGN("new");
         },
         {"// system campaigns", "main", "// between", "menus", "// end", "new"},
         FANLIST},
        {"put before the second user entry, below the comment over it",
         [] {
             FOCUS = 3;
             PUT_CAMPAIGN("new");
         },
         SYSTEMLIST,
         {"// user campaigns", "fan1", "", "// between", "new", "fan2", "// end"}},
        {"appended to the user list",
         [] {
             // Index 4 is one past fan2, so there is no entry to put the new one before; it lands
             // at the end of the file, below the closing comment.
             FOCUS = 4;
             PUT_CAMPAIGN("new");
         },
         SYSTEMLIST,
         {"// user campaigns", "fan1", "", "// between", "fan2", "// end", "new"}},
        {"delete the second system entry",
         [] {
             FOCUS = 1;
             DELETE_CAMPAIGN();
         },
         {"// system campaigns", "main", "// between", "// end"},
         FANLIST},
        {"delete the first user entry",
         [] {
             // Only the entry's own line goes. The empty line and the comment that followed fan1
             // stay, although they now stand directly under the heading.
             FOCUS = 2;
             DELETE_CAMPAIGN();
         },
         SYSTEMLIST,
         {"// user campaigns", "", "// between", "fan2", "// end"}},
        {"move the second user entry up",
         [] {
             // The entry is put straight above the line of the one before it. Comments do not
             // travel with it: "// between" stays where it was and now follows both entries.
             FOCUS = 3;
             MOVE_CAMPAIGN();
         },
         SYSTEMLIST,
         {"// user campaigns", "fan2", "fan1", "", "// between", "// end"}},
        {"move the second system entry up",
         [] {
             FOCUS = 1;
             MOVE_CAMPAIGN();
         },
         {"// system campaigns", "menus", "main", "// between", "// end"},
         FANLIST},
        {"the first user entry is not moved into the system list",
         [] {
             // The entry above index 2 is menus at index 1, which belongs to the other file, so
             // the move has to leave both lists alone.
             FOCUS = 2;
             MOVE_CAMPAIGN();
         },
         SYSTEMLIST, FANLIST},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("campaign/campaign.txt", crlf(SYSTEMLIST));
        write_file("campaign/campaignfan.txt", crlf(FANLIST));
        // Reads the restored files again, so that the indices of the next case do not depend on
        // what the last one did to the lists in memory.
        GET_CAMPAIGNS(0);
        c.change();
        ASSERT_FALSE(ISERROR()) << error_message();
        EXPECT_EQ(list("campaign.txt"), c.system);
        EXPECT_EQ(list("campaignfan.txt"), c.fan);
        // Only the list files may change: "new" gets no folder, a deleted entry keeps its folder
        // and no temporary file is left behind.
        EXPECT_EQ(names_in("campaign"), (lines{"campaign.txt", "campaignfan.txt", "fan1", "fan2", "main", "menus"}));
    }
}

// Follows one new campaign from the list entry through its folder and header to the mission that
// is loaded from it.
TEST_F(Organiser, ANewCampaignIsMadeFromTheTemplatesAndListedLast) {
    ASSERT_TRUE(new_campaign("Nova"));
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(list("campaignfan.txt"), joined_lines(FANLIST, {"Nova"}));
    EXPECT_EQ(list("campaign.txt"), SYSTEMLIST);
    // The four listed campaigns take 0 to 3, so the new one, appended to the user list, is 4 and
    // becomes both the focused and the current campaign.
    EXPECT_EQ(FOCUS, 4);
    EXPECT_EQ(CAMPAIGN, 4);
    EXPECT_EQ(names_in("campaign/Nova"), (lines{"episode.txt", "mission"}));
    EXPECT_EQ(names_in("campaign/Nova/mission"), lines{"dummy.mis"});
    EXPECT_EQ(read_file("campaign/Nova/mission/dummy.mis"), read_file("template/dummy.txt"));
    // The header: its folder name in the current language, class 0 and type 2, image 1, the
    // first race, not a system campaign, playable, available and editable, no episode.
    const lines e = episode("Nova");
    const lines header = {"0", "2", "#de#", "#en#Nova", "2, dummy, 1, terran", "0, 1, 1, 1"};
    ASSERT_GE(e.size(), 20u);
    // Drops every line with a comment mark, so the positions compared below count data lines only
    // and comments in the template may change freely.
    lines data;
    for (const std::string& l : e)
        if (l.find("//") == std::string::npos) data.push_back(l);
    EXPECT_EQ(lines(data.begin(), data.begin() + 6), header);
    EXPECT_EQ(data.back(), "0");
    // Reads the header back through the loader, which shows that the written file is not only as
    // expected but can be used.
    SET_CAMPAIGN(4);
    EXPECT_EQ(CMPHEAD.CMPNAME[1], "Nova");
    EXPECT_EQ(CMPHEAD.EPIN, 0);
    // The template mission loads as the seed of every new mission.
    clear_mission(MISSION);
    EXPECT_TRUE(LOADMISSION("dummy.mis"));
    EXPECT_EQ(MISSION.PLAYER.TYP, 0);
    // Marked as a text change and exported at once.
    EXPECT_TRUE(TEXTCHANGES);
    EXPECT_TRUE(fs::exists("clipboard_Nova.xml"));
}

// A refusal is an alert and a false result, never an error state, and it must leave no trace on
// disk.
TEST_F(Organiser, RefusedNamesShowTheirAlertAndLeaveTheTreeAsItWas) {
    // A file and a folder that exist in the campaign directory but stand in no list. Their names
    // are taken all the same, and the cases below spell them in another case on purpose.
    write_file("campaign/afile", "not a campaign\r\n");
    fs::create_directories("campaign/Unlisted");
    struct name_case {
        std::string name;
        std::string alert;
    };
    // The number in the alert tells the reasons apart: alert+1 a character names may not hold,
    // alert+2 an empty name, alert+3 a name already listed, alert+4 blanks at an end or nothing
    // else, and campaigns+7 a name found only on disk. In "Gr\xfcn" the hex escape ends before the
    // n, which is no hex digit, so it is one byte.
    const std::vector<name_case> cases = {
        {"", "\"\" alert+2"},
        {"   ", "\"   \" alert+4"},
        {" lead", "\" lead\" alert+4"},
        {"trail ", "\"trail \" alert+4"},
        {"Gr\xfcn", "\"Gr\xfcn\" alert+1"},
        {"two words", "\"two words\" alert+1"},
        {"FAN1", "\"FAN1\" alert+3"},
        {"Main", "\"Main\" alert+3"},
        {"AFILE", "\"AFILE\" campaigns+7"},
        {"unlisted", "\"unlisted\" campaigns+7"},
    };
    // Taken once for all cases: as no refusal may change the tree, the same snapshot holds for
    // each of them.
    const auto before = tree();
    for (const name_case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        EXPECT_FALSE(new_campaign(c.name));
        ASSERT_FALSE(ISERROR()) << error_message();
        EXPECT_EQ(alerts, std::vector<lines>{{c.alert}});
        EXPECT_EQ(tree(), before);
    }
    // Both templates are looked for before anything is made.
    for (const char* t : {"template/episode.txt", "template/dummy.txt"}) {
        SCOPED_TRACE(t);
        const std::string kept = read_file(t);
        fs::remove(t);
        // Taken after the template is gone, so the comparison sees only what new_campaign does.
        // Each template is missing alone once, so a check of just one of them would not pass.
        const auto without = tree();
        alerts.clear();
        EXPECT_FALSE(new_campaign("Nova"));
        EXPECT_EQ(alerts, (std::vector<lines>{{t, "campaigns+11"}}));
        EXPECT_EQ(tree(), without);
        write_file(t, kept);
    }
    EXPECT_FALSE(TEXTCHANGES);
}

// Each answer runs once its dialog is built: it may look at the dialog, fill an entry, and returns
// the id of the button pressed. The answers are used in order, so the list has to match the
// sequence of dialogs exactly.
TEST_F(Organiser, TheStartScreenMakesACampaignThroughItsDialogs) {
    // New, a name and OK; then the new one is focused, the properties edited; then leave.
    answers = {press(EC_NEW), type(NAME_ENTRY, "Nova", NAME_OK),
               [] {
                   EXPECT_EQ(GET_DIALOG(EC_LIST), 4);
                   return EC_EDIT;
               },
               type(CP_AUTHOR, "Jane Doe", CP_OK), press(EC_LEAVE)};
    DO_EDITOR();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(list("campaignfan.txt").back(), "Nova");
    // Loads the campaign again, so the name and the author checked below come from the saved
    // header and not from what the dialog left in memory.
    SET_CAMPAIGN(4);
    EXPECT_EQ(CMPHEAD.CMPNAME[1], "Nova");
    EXPECT_EQ(CMPHEAD.CMPAUTHOR, "Jane Doe");
    EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTYP, -1);
    EXPECT_FALSE(EDITORCLIPBOARD.GLOBBUFFTEXTFLAG);
}

TEST_F(Organiser, TheButtonsOfSystemAndUserCampaignsInAndOutOfDeveloperMode) {
    struct button_case {
        const char* campaign;
        bool devmode;
        std::vector<int32_t> selectable;
    };
    // The selectable buttons are gathered in this order and compared as a vector, so the expected
    // lists below have to keep it too.
    const std::vector<int32_t> all = {EC_NEW,  EC_DELETE,   EC_MOVE,     EC_SWITCH,
                                      EC_EDIT, EC_EPISODES, EC_MISSIONS, EC_LEAVE};
    // EC_MOVE is absent for main and fan1 because each heads its own list and has nothing above to
    // move past. Outside developer mode only an editable user campaign offers more than New and
    // Leave, and even then it can be neither switched nor have its properties edited.
    const std::vector<button_case> cases = {
        {"main", true, {EC_NEW, EC_DELETE, EC_SWITCH, EC_EDIT, EC_EPISODES, EC_MISSIONS, EC_LEAVE}},
        {"main", false, {EC_NEW, EC_LEAVE}},
        {"menus", true, {EC_NEW, EC_DELETE, EC_MOVE, EC_SWITCH, EC_EDIT, EC_EPISODES, EC_MISSIONS, EC_LEAVE}},
        {"fan1", true, {EC_NEW, EC_DELETE, EC_SWITCH, EC_EDIT, EC_EPISODES, EC_MISSIONS, EC_LEAVE}},
        {"fan1", false, {EC_NEW, EC_DELETE, EC_EPISODES, EC_MISSIONS, EC_LEAVE}},  // editable, first user
        {"fan2", false, {EC_NEW, EC_LEAVE}},                                       // not editable
    };
    for (const button_case& c : cases) {
        SCOPED_TRACE(std::string(c.campaign) + (c.devmode ? " developer" : " player"));
        DEVMODE = c.devmode;
        GET_CAMPAIGNS(campaign_index(c.campaign));
        FOCUS = CAMPAIGN;
        build_editor_screen();
        std::vector<int32_t> selectable;
        for (int32_t id : all) {
            const int32_t i = FIND_OBJ(id);
            // FIND_OBJ gives a negative index for an id the screen lacks, which must not reach the
            // array access below.
            ASSERT_GE(i, 0) << id;
            if (DIALOGOBJARRAY[i].SELECTABLE) selectable.push_back(id);
        }
        EXPECT_EQ(selectable, c.selectable);
        const DIALOGOBJTYP& l = DIALOGOBJARRAY[FIND_OBJ(EC_LIST)];
        EXPECT_EQ(l.N, 4);
        EXPECT_EQ(l.V, FOCUS);
        EXPECT_EQ(TEXTBUFF[0], "{50}Main{250}");
        EXPECT_EQ(TEXTBUFF[2], "[U.C.]{50}Fan one{250}");
    }
}

TEST_F(Organiser, DeletingRemovesTheFoldersFirstAndTheListEntryLast) {
    write_mission("fan1", "m01.mis", false);
    // A file outside the mission folder, to show that deleting clears the whole campaign folder
    // and not only what the editor wrote.
    write_file("campaign/fan1/notes.txt", "kept by nobody\r\n");
    focus("fan1");
    // The scripted reply to the yes/no question: 0 is no, 1 is yes.
    questions = {0};
    answers = {press(EC_DELETE), press(EC_LEAVE)};
    DO_EDITOR();  // the question is answered no: nothing happens
    EXPECT_TRUE(fs::exists("campaign/fan1/mission/m01.mis"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "\"fan1\" campaigns+8");

    focus("fan1");
    questions = {1};
    answers = {press(EC_DELETE), press(EC_LEAVE)};
    DO_EDITOR();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_FALSE(fs::exists("campaign/fan1"));
    EXPECT_EQ(list("campaignfan.txt"), (lines{"// user campaigns", "", "// between", "fan2", "// end"}));
    // The neighbouring campaign must come through whole, and the export afterwards covers it but
    // no longer the deleted one.
    EXPECT_EQ(names_in("campaign/fan2"), (lines{"episode.txt", "mission"}));
    EXPECT_TRUE(TEXTCHANGES);
    EXPECT_FALSE(fs::exists("clipboard_fan1.xml"));
    EXPECT_TRUE(fs::exists("clipboard_fan2.xml"));
}

TEST_F(Organiser, WhatCannotBeDeletedSafelyIsRefusedAndLeftWhole) {
    write_mission("fan2", "m01.mis", false);
    struct refusal_case {
        const char* name;
        const char* campaign;
        // Runs after the campaign is focused and before the snapshot, so what it changes on disk
        // belongs to the state that must be kept.
        std::function<void()> arrange;
        lines alert;
    };
    const std::vector<refusal_case> cases = {
        {"the system campaign", "main", [] {}, {"\"main\"", "alert+5"}},
        {"the main campaign outside the system list",
         "fan1",
         [] {
             // "main" is needed by name wherever it is listed.
             CAMPAIGNDEFNAMELIST.LIST[static_cast<size_t>(campaign_index("fan1"))] = "main";
         },
         {"\"main\"", "alert+5"}},
        {"a folder with a folder of its own",
         "fan2",
         [] { fs::create_directories("campaign/fan2/extra"); },
         {"campaign/fan2/extra", "alert+6"}},
        {"a file that cannot be deleted",
         "fan2",
         [] {
             // Fails as the system's remove does, with -1 and errno set. The tree must still match
             // afterwards, so nothing else may have been deleted on the way to the file that
             // fails.
             TEXTFILEHOOKS.remove = [](const char*) {
                 errno = EACCES;
                 return -1;
             };
         },
         {"campaign/fan2/mission/m01.mis", "alert+6"}},
        {"a link in place of the folder",
         "fan2",
         [] {
             // The link target is resolved from the link's own folder, campaign/, hence the "../".
             // The real folder lives on under another name, and the snapshot shows whether the
             // deletion reached through the link.
             fs::rename("campaign/fan2", "fan2_elsewhere");
             fs::create_directory_symlink("../fan2_elsewhere", "campaign/fan2");
         },
         {"\"fan2\"", "campaigns+12"}},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        GET_CAMPAIGNS(0);
        focus(c.campaign);
        c.arrange();
        // Keeps waiting out of the test run while the file operations fail.
        TEXTFILEHOOKS.sleep = [](int32_t) {};
        const auto before = tree();
        alerts.clear();
        // Both steps count as one refusal: the files are touched only if the first check allows
        // it, and whichever step says no gives the single alert expected.
        EXPECT_FALSE(may_delete_or_switch() && delete_campaign_files());
        ASSERT_FALSE(ISERROR()) << error_message();
        EXPECT_EQ(alerts, std::vector<lines>{c.alert});
        EXPECT_EQ(tree(), before);
        reset_textfile();
        // The extra folder would make the later cases fail for the wrong reason. The renamed
        // folder and its link are not put back here, so that case has to stay the last.
        fs::remove_all("campaign/fan2/extra");
    }
}

TEST_F(Organiser, SwitchingMovesTheEntryToTheOtherListAndRewritesEveryLock) {
    write_mission("fan1", "a.mis", false);
    // The upper-case extension shows that missions are found whatever the case of their ending.
    write_mission("fan1", "B.MIS", false);
    // Cut off in the middle so that it cannot load. The switch has to leave it byte for byte, name
    // it in the alert and the log, and still change the missions around it.
    write_file("campaign/fan1/mission/broken.mis", "6\r\n2\r\n#de#cut off\r\n");
    const std::string broken = read_file("campaign/fan1/mission/broken.mis");
    focus("fan1");
    SWITCH_CAMPAIGN();
    ASSERT_FALSE(ISERROR()) << error_message();
    // The entry goes below everything in the other list, closing comment included, and its old
    // line disappears from the user list.
    EXPECT_EQ(list("campaign.txt"), joined_lines(SYSTEMLIST, {"fan1"}));
    EXPECT_EQ(list("campaignfan.txt"), (lines{"// user campaigns", "", "// between", "fan2", "// end"}));
    EXPECT_EQ(alerts, (std::vector<lines>{{"campaign/fan1/mission: broken.mis", "campaigns+13"}}));
    EXPECT_EQ(read_file("campaign/fan1/mission/broken.mis"), broken);
    EXPECT_TRUE(logged("WARNING: mission campaign/fan1/mission/broken.mis not switched: it does not load"));
    // Missions of a system campaign are locked and those of a user campaign are not; both were
    // written unlocked, so the lock seen here comes from the switch.
    EXPECT_TRUE(locked("fan1", "a.mis"));
    EXPECT_TRUE(locked("fan1", "B.MIS"));

    // And back: the last user campaign, every mission unlocked.
    GET_CAMPAIGNS(campaign_index("fan1"));
    // The calls of locked above moved FOCUS and left their own campaign set, so the way back
    // starts from lists read afresh. fan1 then returns as the last user campaign, not to its
    // former first place.
    FOCUS = CAMPAIGN;
    alerts.clear();
    SWITCH_CAMPAIGN();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(list("campaign.txt"), SYSTEMLIST);
    EXPECT_EQ(list("campaignfan.txt"), (lines{"// user campaigns", "", "// between", "fan2", "// end", "fan1"}));
    EXPECT_FALSE(locked("fan1", "a.mis"));
    EXPECT_FALSE(locked("fan1", "B.MIS"));

    // The system campaign and "main" stay where they are.
    GET_CAMPAIGNS(0);
    FOCUS = 0;
    alerts.clear();
    answers = {press(EC_SWITCH), press(EC_LEAVE)};
    DO_EDITOR();
    EXPECT_EQ(alerts, (std::vector<lines>{{"\"main\"", "alert+5"}}));
    EXPECT_EQ(list("campaign.txt"), SYSTEMLIST);
}

TEST_F(Organiser, ThePropertiesDialogRefusesTextsTheHeaderWouldChange) {
    focus("fan1");
    struct text_case {
        const char* name;
        std::function<int32_t()> edit;
    };
    const std::vector<text_case> cases = {
        {"a name with a comment mark", type(CP_NAME, "Fan // one", CP_OK)},
        {"an author with a hash", type(CP_AUTHOR, "Team #1", CP_OK)},
        {"an author with a comment mark", type(CP_AUTHOR, "a//b", CP_OK)},
        {"a description with a hash",
         [] {
             // The text buffer holds the description's lines while the dialog is open, so writing
             // to it is the same as typing into the editor.
             TEXTBUFF[0] = "Round #2 ";
             return CP_OK;
         }},
    };
    const std::string before = read_file(episode_path("fan1"));
    for (const text_case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        // A refused text does not end the dialog: it comes up again and takes the second answer.
        // Without the Cancel the script would run out.
        answers = {c.edit, press(CP_CANCEL)};
        DO_CAMPAIGN();
        ASSERT_FALSE(ISERROR()) << error_message();
        EXPECT_EQ(alerts, std::vector<lines>{{"alert+7"}});
        EXPECT_EQ(read_file(episode_path("fan1")), before);
        EXPECT_EQ(CMPHEAD.CMPNAME[1], "Fan one");
    }
    // A name with "#" is fine; Cancel after edits keeps the header.
    answers = {type(CP_AUTHOR, "Someone", -1), press(CP_CANCEL)};
    DO_CAMPAIGN();
    EXPECT_EQ(read_file(episode_path("fan1")), before);
    answers = {type(CP_NAME, "Fan #1", CP_OK)};
    DO_CAMPAIGN();
    ASSERT_FALSE(ISERROR()) << error_message();
    // Reads the header from the file again, which shows that the "#" survives both the writing and
    // the parsing.
    SET_CAMPAIGN(campaign_index("fan1"));
    EXPECT_EQ(CMPHEAD.CMPNAME[1], "Fan #1");
    EXPECT_TRUE(TEXTCHANGES);
}

// Each case makes the last step of a file write, the rename, fail. The file must keep its old
// content, the folder must hold no leftover, and the fatal message must name the file.
TEST_F(Organiser, AFailedRenameLeavesEachFileAsItWasAndNamesIt) {
    write_mission("fan1", "a.mis", false);
    struct rename_case {
        const char* name;
        std::string file;
        std::function<void()> write;
        std::string message;
    };
    const std::vector<rename_case> cases = {
        {"the system list", "campaign/campaign.txt",
         [] {
             FOCUS = 0;
             PUT_CAMPAIGN("new");
         },
         "file campaign.txt.tmp 5"},
        {"the user list", "campaign/campaignfan.txt",
         [] {
             FOCUS = 2;
             DELETE_CAMPAIGN();
         },
         "file campaignfan.txt.tmp 5"},
        {"the header", "campaign/fan1/episode.txt", [] { CHANGE_CAMPAIGN("fan1"); }, "file episode.txt.tmp 5"},
        {"a switched mission", "campaign/fan1/mission/a.mis",
         [] {
             FIRSTFANCAMPAIGN = 2;
             FOCUS = 2;
             // The lists are written before the missions: let those renames through.
             static int renames = 0;
             // Static, so that the lambda can count without a capture, and set to 0 here because a
             // static keeps its value between runs. The first two renames are the two lists; the
             // third, that of a.mis, is refused.
             renames = 0;
             TEXTFILEHOOKS.rename = [](const char* FROM, const char* TO) {
                 if (++renames <= 2) return ::rename(FROM, TO);
                 errno = EACCES;
                 return -1;
             };
             SWITCH_CAMPAIGN();
         },
         "file a.mis 5"},
    };
    for (const rename_case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("campaign/campaign.txt", crlf(SYSTEMLIST));
        write_file("campaign/campaignfan.txt", crlf(FANLIST));
        GET_CAMPAIGNS(0);
        focus("fan1");
        const std::string before = read_file(c.file);
        const lines folder = names_in(fs::path(c.file).parent_path().string());
        // Installed only after the lists are written and the campaign focused, so nothing but the
        // write under test meets it. The mission case puts its own counting hook in its place when
        // it runs.
        TEXTFILEHOOKS.rename = refusing_rename;
        TEXTFILEHOOKS.sleep = [](int32_t) {};
        const std::string message = fatal_of(c.write);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(read_file(c.file), before);
        EXPECT_EQ(names_in(fs::path(c.file).parent_path().string()), folder);
        reset_textfile();
        // Clears the error raised on purpose, since focus asserts at the start of the next case
        // that there is none.
        reset_myerror();
    }
}

TEST_F(Organiser, TheAlertShowsItsLinesByTheirRules) {
    struct alert_case {
        std::string t1, t2, t3;
        lines shown;
    };
    // Longer than the 255 characters an alert line shows, so the last case sees it cut by 45.
    const std::string longline(300, 'x');
    const std::vector<alert_case> cases = {
        {"one", "", "", {"one"}},
        {"one", "", "three", {"one"}},  // the third only below a second
        {"one", "two", "", {"one", "two"}},
        {"one", "two", "three", {"one", "two", "three"}},
        {longline, "", "", {std::string(255, 'x')}},
    };
    for (const alert_case& c : cases) {
        alerts.clear();
        ALERT(c.t1, c.t2, c.t3);
        EXPECT_EQ(alerts, std::vector<lines>{c.shown});
        EXPECT_EQ(title(), "warning");
        EXPECT_EQ(KEYID[KEYRETURN], ALERT_OK);
        EXPECT_EQ(KEYID[KEYESCAPE], ALERT_OK);
    }
}

TEST_F(Organiser, TheNameEntriesAndTheDescriptionEditor) {
    // The name entry: 80 characters, names only; the other entry takes any character.
    std::string s = "old";
    answers = {[] {
        const DIALOGOBJTYP& e = DIALOGOBJARRAY[FIND_OBJ(NAME_ENTRY)];
        EXPECT_EQ(e.N, 80);
        EXPECT_EQ(e.CHARSWITCH, 1);
        EXPECT_EQ(DIALOGEDITOBJ, FIND_OBJ(NAME_ENTRY));
        EXPECT_EQ(KEYID[KEYESCAPE], NAME_CANCEL);
        return NAME_CANCEL;
    }};
    EXPECT_FALSE(ENTER_NAME("title", "label", s));
    answers = {[] {
        EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(NAME_ENTRY)].CHARSWITCH, 0);
        return NAME_OK;
    }};
    EXPECT_TRUE(ENTER_AVATARNAME("title", "label", s));

    // Three lines open with two empty ones below; a text that wraps into four lines gives four.
    MISSION.DESCLINEN = {1, 3};
    // The count says three lines while the array still holds five. The two "stale" texts beyond
    // the count must not turn up in the editor.
    MISSION.DESCRIPTION[1] = {"one ", "two ", "three ", "stale", "stale"};
    MISSION.DESCRIPTION[0][0] = "other language ";
    answers = {[] {
        EXPECT_EQ((lines{TEXTBUFF[0], TEXTBUFF[1], TEXTBUFF[2], TEXTBUFF[3], TEXTBUFF[4]}),
                  (lines{"one ", "two ", "three ", "", ""}));
        EXPECT_EQ(KEYID[KEYRETURN], -1);  // Return breaks the line in the editor
        EXPECT_EQ(KEYID[KEYESCAPE], DESC_CANCEL);
        // "^" marks a forced line break. It stays at the end of the line it closes, so the single
        // buffer splits into "first^", "second^", "third^" and "fourth", which has none.
        TEXTBUFF[0] = "first^second^third^fourth";
        for (int32_t k = 1; k < 5; k++) TEXTBUFF[k].clear();
        return DESC_OK;
    }};
    EXPECT_TRUE(EDIT_DESCRIPTION());
    EXPECT_EQ(MISSION.DESCLINEN[1], 4);
    EXPECT_EQ(MISSION.DESCRIPTION[1][0], "first^");
    EXPECT_EQ(MISSION.DESCRIPTION[1][3], "fourth");
    // Only the description of the current language, index 1, is written back.
    EXPECT_EQ(MISSION.DESCLINEN[0], 1);
    EXPECT_EQ(MISSION.DESCRIPTION[0][0], "other language ");
    // Cancel writes the text back too: the caller restores its copy.
    answers = {press(DESC_CANCEL)};
    EXPECT_FALSE(EDIT_DESCRIPTION());
    // Still four lines after Cancel, since the text written back is the one the dialog opened
    // with.
    EXPECT_EQ(MISSION.DESCLINEN[1], 4);

    // One paragraph of 35 words wraps into four lines of ten words at most (the editor is
    // 210 pixels wide, a character 4).
    MISSION.DESCLINEN = {1, 0};
    answers = {[] {
        TEXTBUFF[0].clear();
        // Each "word " is five characters or 20 pixels, and 210 / 20 gives ten whole words to a
        // line. The 35 words therefore fill lines of 10, 10, 10 and 5, each keeping its trailing
        // blank.
        for (int32_t k = 0; k < 35; k++) TEXTBUFF[0] += "word ";
        return DESC_OK;
    }};
    EXPECT_TRUE(EDIT_DESCRIPTION());
    EXPECT_EQ(MISSION.DESCLINEN[1], 4);
    std::string ten;
    for (int32_t k = 0; k < 10; k++) ten += "word ";
    EXPECT_EQ(MISSION.DESCRIPTION[1][0], ten);
    EXPECT_EQ(MISSION.DESCRIPTION[1][3], "word word word word word ");
}

// Moving and switching write the new place first: when the second write fails the campaign is
// listed twice, never lost.
TEST_F(Organiser, AMoveOrSwitchWhoseSecondWriteFailsKeepsTheCampaignListed) {
    struct second_case {
        const char* name;
        const char* campaign;
        void (*change)();
    };
    const std::vector<second_case> cases = {
        {"moving the last system entry", "menus", MOVE_CAMPAIGN},
        {"moving a user entry", "fan2", MOVE_CAMPAIGN},
        {"switching a system campaign", "menus", SWITCH_CAMPAIGN},
        {"switching a user campaign", "fan1", SWITCH_CAMPAIGN},
    };
    for (const second_case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("campaign/campaign.txt", crlf(SYSTEMLIST));
        write_file("campaign/campaignfan.txt", crlf(FANLIST));
        GET_CAMPAIGNS(0);
        focus(c.campaign);
        static int renames = 0;
        renames = 0;
        // Lets the first rename through, which puts the new place on disk, and refuses the rest,
        // so the old entry cannot be removed. This holds for a move within one file as well, as
        // that too is written in two steps.
        TEXTFILEHOOKS.rename = [](const char* FROM, const char* TO) {
            if (++renames == 1) return ::rename(FROM, TO);
            errno = EACCES;
            return -1;
        };
        TEXTFILEHOOKS.sleep = [](int32_t) {};
        EXPECT_NE(fatal_of(c.change), "");
        reset_textfile();
        int32_t listed = 0;
        // Counts over both lists together, because a move leaves the two entries in one file and a
        // switch leaves one in each.
        for (const std::string& l : joined_lines(list("campaign.txt"), list("campaignfan.txt")))
            listed += l == c.campaign;
        // Two is the exact result wanted: 1 would mean that one of the two writes did not happen
        // as planned, and 0 that the campaign was lost.
        EXPECT_EQ(listed, 2);
    }
}
