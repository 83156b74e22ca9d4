// The mission list and the mission properties hub, run headless on a mission folder fixture:
// the dialogs are answered through the loop's DO_DIALOG hook by element id and never drawn.
// Listing, sort and marks, the free names of new missions and copies, what the buttons offer,
// the hub's flags, name and sub-editors with their undo, test play through its hook, and what
// failed writes and broken files leave behind.
#include "editor/missionlist.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "editordir_fixture.h"
#include "game/frontend/mainloop.h"
#include "game/frontend/menuframe.h"
#include "game/play/missionplay.h"
#include "game/play/phases.h"
#include "scripteddialogs.h"

namespace {

namespace fs = std::filesystem;
// Relative path, so it resolves against the working directory in force during the test. The
// full-list alert is expected to name the folder in exactly this spelling.
const std::string FOLDER = "campaign/alpha/mission";

// Fixture of one campaign with one episode. MIS001.MIS and LOCK.MIS stand in that episode, while
// free.mis and mis003.mis stand in none. Sorted by upper case name the rows are 0 FREE, 1 LOCK, 2
// MIS001 and 3 MIS003, and the tests set FOCUS by these numbers, so another mission here shifts
// them.
struct MissionList : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        letterings();
        make_campaign("alpha",
                      joined_lines(header_lines("Alpha", {" "}, {" "}),
                                   {"// episodes", "1", "#de#Eins", "#en#One", "2", "MIS001.MIS", "LOCK.MIS"}));
        set_list(CAMPAIGNDEFNAMELIST, {"alpha"});
        select(0);
        // New missions are copies of this file, and it must never show up as a row. Its name "no
        // name" is also what the hub takes as not yet named.
        write_mission("Dummy.MIS", "no name", false);  // the seed, in any letter case
        write_mission("MIS001.MIS", "First", false);
        write_mission("mis003.mis", "Third", false);
        write_mission("lock.mis", "Locked", true);
        write_mission("free.mis", "Free", false);
        install_scripted_dialogs();
    }
    // An answer left over means that a dialog closed earlier than the test planned, which would
    // otherwise pass unnoticed.
    void TearDown() override {
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers not used";
        reset_menuframe();
        reset_mainloop();
        EditorDir::TearDown();
    }
    static lines list() {
        lines l;
        for (int32_t i = 0; i < MISSIONN; i++) l.push_back(TEXTBUFF[i] + " " + TEXTBUFF[MISSIONN + i]);
        return l;
    }
    // Every file of the campaign, byte for byte.
    static std::map<std::string, std::string> files() {
        // Keyed by path, so comparing two snapshots finds added, missing and renamed files as well
        // as changed bytes, a forgotten scratch file included.
        std::map<std::string, std::string> t;
        for (const auto& e : fs::recursive_directory_iterator("campaign"))
            if (e.is_regular_file()) t[e.path().string()] = read_file(e.path().string());
        return t;
    }
};

}  // namespace

TEST_F(MissionList, ListingSortsMarksAndHidesLockedNamesOutsideADeveloperInstallation) {
    struct list_case {
        bool devplace;
        lines shown;
    };
    // [missionnames+1] marks a mission that is in no episode and [-] a locked one. Only the text
    // of the locked row depends on DEVPLACE; the row itself stays in the list.
    const std::vector<list_case> cases = {
        {true,
         {"FREE.MIS [missionnames+1] Free", "LOCK.MIS [-] Locked", "MIS001.MIS First",
          "MIS003.MIS [missionnames+1] Third"}},
        {false,
         {"FREE.MIS [missionnames+1] Free", "LOCK.MIS [-]", "MIS001.MIS First", "MIS003.MIS [missionnames+1] Third"}},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.devplace);
        DEVPLACE = c.devplace;
        LOAD_MISSIONS();
        ASSERT_FALSE(ISERROR()) << error_message();
        EXPECT_EQ(list(), c.shown);
        // TEXTBUFFN counts the names alone. The display texts lie behind the counted lines, so
        // code that walks up to TEXTBUFFN sees each mission once.
        EXPECT_EQ(TEXTBUFFN, MISSIONN);
    }
    // Only the seed: an empty list.
    for (const char* f : {"MIS001.MIS", "mis003.mis", "lock.mis", "free.mis"}) fs::remove(FOLDER + "/" + f);
    LOAD_MISSIONS();
    EXPECT_EQ(MISSIONN, 0);
}

TEST_F(MissionList, NewMissionsTakeTheFirstNameFreeInTheListAndOnDisk) {
    LOAD_MISSIONS();
    // The gap first.
    ASSERT_TRUE(COPY_MISSION("dummy.mis"));
    // 001 and 003 are listed, so 002 is the first number free. The list holds the name in upper
    // case while the file is made in lower case.
    EXPECT_EQ(TEXTBUFF[MISSIONNEWBUFF], "MIS002.MIS");
    EXPECT_EQ(read_file(FOLDER + "/mis002.mis"), read_file(FOLDER + "/Dummy.MIS"));
    // A file the list lacks, made in another letter case since the list was read: never replaced.
    write_file(FOLDER + "/Mis004.MIS", "someone else's\r\n");
    ASSERT_TRUE(COPY_MISSION("MIS001.MIS"));
    // 001 and 003 are in the list, 002 was taken by the copy before and 004 is on disk only, which
    // leaves 005.
    EXPECT_EQ(TEXTBUFF[MISSIONNEWBUFF], "MIS005.MIS");
    EXPECT_EQ(read_file(FOLDER + "/Mis004.MIS"), "someone else's\r\n");
    EXPECT_EQ(read_file(FOLDER + "/mis005.mis"), read_file(FOLDER + "/MIS001.MIS")) << "the copy keeps every field";
    LOAD_MISSIONS();
    // After the reload the cursor has to land on the row of the latest copy, wherever sorting has
    // put it.
    SET_FOCUS();
    EXPECT_EQ(TEXTBUFF[FOCUS], "MIS005.MIS");
    // Past three digits.
    for (int32_t n = 1; n <= 999; n++) {
        const std::string d = std::to_string(n);
        // Pads to three digits: 7 gives two zeros and mis007.mis, 42 gives mis042.mis. The list is
        // not read again after this loop, so the numbers from 006 up can be found taken on disk
        // alone.
        write_file(FOLDER + "/mis" + std::string(3 - std::min<size_t>(3, d.size()), '0') + d + ".mis", "x\r\n");
    }
    ASSERT_TRUE(COPY_MISSION("dummy.mis"));
    EXPECT_EQ(TEXTBUFF[MISSIONNEWBUFF], "MIS1000.MIS");
    const lines left = names_in(FOLDER);
    EXPECT_EQ(std::count(left.begin(), left.end(), "tempmis.txt"), 0) << "no scratch file left";
}

TEST_F(MissionList, ARenameThatWouldReplaceAFileOrFailsLeavesEveryFileAsItWas) {
    LOAD_MISSIONS();
    const auto before = files();
    struct fail_case {
        const char* name;
        TEXTPATHHOOK hook;
        std::string message;
    };
    const std::vector<fail_case> cases = {
        {"taken meanwhile",
         [](const char*, const char*) {
             // Plays a file that appears between the choice of the name and the rename. Like
             // rename itself, the hook returns -1 and leaves the reason in errno, and the number
             // that ends the expected message differs with that reason.
             errno = EEXIST;
             return -1;
         },
         "file MIS002.MIS 80"},
        {"refused", refusing_rename, "file MIS002.MIS 5"},
    };
    for (const fail_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy gets its name through rename_new, which must not replace a file. Saving an
        // existing mission goes through rename, which the second half of the test makes fail.
        TEXTFILEHOOKS.rename_new = c.hook;
        EXPECT_EQ(fatal_of([] { COPY_MISSION("dummy.mis"); }), c.message);
        EXPECT_EQ(files(), before);
    }
    // A hub save that cannot replace the file: the old one stays whole, no scratch behind.
    TEXTFILEHOOKS = TEXTFILE_HOOKS{};
    reset_myerror();
    FOCUS = 2;  // MIS001.MIS
    TEXTFILEHOOKS.rename = refusing_rename;
    // Ticking a flag is enough to start a save, so the failure comes while the hub is still open.
    answers = {choose(MP_NORETURN, 1)};
    EXPECT_NE(fatal_of(EDIT_MISSION), "");
    TEXTFILEHOOKS = TEXTFILE_HOOKS{};
    EXPECT_EQ(files(), before);
    // The fatal error may end the hub with answers still queued, and TearDown would report them as
    // not used.
    answers.clear();
}

TEST_F(MissionList, TheButtonsOfferWhatMayBeDoneWithTheFocusedMission) {
    struct offer_case {
        bool devplace;
        int32_t row;
        bool del, copy, edit;
    };
    // Deleting needs a mission outside all episodes. Copy and edit are open for a locked mission
    // too, but only in a developer installation.
    const std::vector<offer_case> cases = {
        {true, 0, true, true, true},      // FREE.MIS: in no episode
        {true, 1, false, true, true},     // LOCK.MIS: in an episode, locked
        {false, 1, false, false, false},  // LOCK.MIS outside a developer installation
        {true, 2, false, true, true},     // MIS001.MIS
    };
    for (const offer_case& c : cases) {
        SCOPED_TRACE(c.row);
        DEVPLACE = c.devplace;
        // The row is chosen first because the buttons depend on the focused mission. The check
        // then runs on the next pass of the dialog and leaves it.
        answers = {choose(ML_LIST, c.row), look(
                                               [&] {
                                                   EXPECT_TRUE(selectable(ML_NEW));
                                                   EXPECT_EQ(selectable(ML_DELETE), c.del);
                                                   EXPECT_EQ(selectable(ML_COPY), c.copy);
                                                   EXPECT_EQ(selectable(ML_EDIT), c.edit);
                                               },
                                               ML_LEAVE)};
        DO_MISSIONEN();
        ASSERT_FALSE(ISERROR()) << error_message();
    }
    // An empty list offers New and Back only.
    for (const char* f : {"MIS001.MIS", "mis003.mis", "lock.mis", "free.mis"}) fs::remove(FOLDER + "/" + f);
    answers = {look(
        [] {
            EXPECT_TRUE(rows_of(ML_LIST).empty());
            for (int32_t id : {ML_DELETE, ML_COPY, ML_EDIT}) EXPECT_FALSE(selectable(id)) << id;
            EXPECT_TRUE(selectable(ML_NEW) && selectable(ML_LEAVE));
        },
        ML_LEAVE)};
    DO_MISSIONEN();
}

TEST_F(MissionList, NewAndDeleteChangeTheFolderAndMarkTheTexts) {
    // 7 is no row of this short list, so the dialog cannot end on it by chance and the check below
    // proves that the value was put back.
    FOCUS = 7;
    answers = {press(ML_NEW), look(
                                  [] {
                                      // The cursor must already be on the new mission. It is
                                      // called "no name" after the seed and carries the mark for
                                      // being in no episode.
                                      EXPECT_EQ(rows_of(ML_LIST)[static_cast<size_t>(GET_DIALOG(ML_LIST))],
                                                "MIS002.MIS{100}[missionnames+1] no name{300}");
                                  },
                                  ML_LEAVE)};
    DO_MISSIONEN();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(FOCUS, 7) << "the caller's cursor comes back";
    EXPECT_TRUE(TEXTCHANGES);
    EXPECT_TRUE(fs::exists(FOLDER + "/mis002.mis"));

    // Creating the mission has set the flag already, so it is cleared to let the last check speak
    // for the delete alone.
    TEXTCHANGES = false;
    // The first question is answered no and the second yes. Five missions are listed by now, so
    // one real deletion leaves the four rows expected below.
    questions = {0, 1};
    answers = {press(ML_DELETE), press(ML_DELETE), look([] { EXPECT_EQ(rows_of(ML_LIST).size(), 4u); }, ML_LEAVE)};
    DO_MISSIONEN();  // FREE.MIS, row 0: asked twice, deleted on the yes
    EXPECT_EQ(asked, (lines{"\"FREE.MIS\" missions+2", "\"FREE.MIS\" missions+2"}));
    EXPECT_FALSE(fs::exists(FOLDER + "/free.mis"));
    EXPECT_TRUE(TEXTCHANGES);
}

TEST_F(MissionList, AFullListRefusesNewMissionsAndALongerFolderIsCutWithOneWarning) {
    // With the four missions of the fixture this makes nine more than the list can hold. Counting
    // from 1000 keeps the names equally long.
    for (int32_t n = 0; n < EPIMISSIONMAXN + 5; n++)
        fs::copy_file(FOLDER + "/free.mis", FOLDER + "/z" + std::to_string(1000 + n) + ".mis");
    RESETWARNING();
    LOAD_MISSIONS();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(MISSIONN, EPIMISSIONMAXN);
    // Nine files are dropped but they share a single warning.
    EXPECT_EQ(WARNINGCOUNTER(), 1);
    const size_t before = names_in(FOLDER).size();
    answers = {press(ML_NEW), press(ML_LEAVE)};
    alerts.clear();
    DO_MISSIONEN();
    EXPECT_EQ(alerts, (std::vector<lines>{{FOLDER, "missions+7 499"}}));
    EXPECT_EQ(names_in(FOLDER).size(), before);
}

TEST_F(MissionList, TheHubSavesFlagsAtOnceAndTheNameWhenLeft) {
    LOAD_MISSIONS();
    FOCUS = 3;  // MIS003.MIS, named "Third"
    // The flags are chosen before the name is typed, so each of them has to reach the file by its
    // own save.
    answers = {choose(MP_NORETURN, 1), choose(MP_DIFFICULTY, 2),
               look(
                   [] {
                       // With TEMPMISSION wiped in mid-dialog, the flags and the name must still
                       // arrive in the file, so the hub may not count on its content between two
                       // answers.
                       clear_mission(TEMPMISSION);
                       // on disk already
                   },
                   MP_NAME),
               type(MP_NAME, "Renamed", MP_LEAVE)};
    EDIT_MISSION();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(FOCUS, 3);
    // Emptied first, so that the values checked next can only come from the file.
    clear_mission(MISSION);
    ASSERT_TRUE(LOADMISSION("MIS003.MIS"));
    EXPECT_TRUE(MISSION.NORETURN);
    EXPECT_EQ(MISSION.DIFFICULTY, 2);
    EXPECT_EQ(MISSION.NAM, (MULTINAMETYP{"Third", "Renamed"})) << "only the current language";
    EXPECT_TRUE(TEXTCHANGES);

    // A mission nobody named takes the new name in every language; flags alone mark no text.
    TEXTCHANGES = false;
    write_mission("mis003.mis", "no name", false);
    LOAD_MISSIONS();
    // Only a flag changes on this visit and no name is typed, which is why TEXTCHANGES has to stay
    // false.
    answers = {choose(MP_CAMERA, 1), press(MP_LEAVE)};
    EDIT_MISSION();
    EXPECT_FALSE(TEXTCHANGES);
    answers = {type(MP_NAME, "Named", MP_LEAVE)};
    EDIT_MISSION();
    ASSERT_TRUE(LOADMISSION("MIS003.MIS"));
    EXPECT_EQ(MISSION.NAM, (MULTINAMETYP{"Named", "Named"}));
    // Ticked on the visit before, so saving the name must carry the flag along.
    EXPECT_TRUE(MISSION.CAMERAMODE);
}

namespace {
bool editor_result = false;
int32_t editor_calls = 0;
// Changes MISSION in place and raises the text trigger whatever it returns. On false it is
// therefore up to the hub to undo the change and drop the trigger.
bool changing_editor() {
    editor_calls++;
    MISSION.NAM[0] = "changed by the editor";
    TRIGGERTEXTCHANGES = true;
    return editor_result;
}
bool unused_seen = false;
// Only adds lines, so the hub has to hand over an empty TEXTBUFF; rows left from the mission list
// would show up in the exact comparison in the test.
void report(bool UNUSED) {
    unused_seen = UNUSED;
    TEXTBUFF_ADD("first report line");
    TEXTBUFF_ADD("second");
}
}  // namespace

TEST_F(MissionList, SubEditorsKeepTheirChangesOnlyWhenAcceptedAndEmptyOnesCannotBeChosen) {
    LOAD_MISSIONS();
    FOCUS = 2;  // MIS001.MIS
    MAINLOOPHOOKS.CHECK_LINKS = report;
    DEVMODE = false;
    answers = {look(
                   [] {
                       // None of these has an editor set in MISSIONEDITORHOOKS at this point.
                       // Setting EDIT_MAP further down is what makes MP_MAP selectable.
                       for (int32_t id : {MP_AVATARS, MP_PLAYERAVATAR, MP_BRIEFING, MP_MESSAGES, MP_COUNTERS, MP_CLOCKS,
                                          MP_SWITCHES, MP_CONTROLS, MP_MAP, MP_RADAR})
                           EXPECT_FALSE(selectable(id)) << id;
                       EXPECT_TRUE(selectable(MP_DESCRIPTION) && selectable(MP_TESTPLAY));
                       EXPECT_LT(FIND_OBJ(MP_REREAD), 0) << "developer mode only";
                       EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(MP_REPORT)].P, TEXTBUFF) << "the report shows the lines";
                       EXPECT_EQ((lines{TEXTBUFF, TEXTBUFF + TEXTBUFFN}), (lines{"first report line", "second"}));
                       // The report starts with the unused entries included. Unticking MP_UNUSED
                       // must run it again with false, which the next look checks.
                       EXPECT_TRUE(unused_seen);
                   },
                   MP_MAP),  // an empty editor does nothing
               choose(MP_UNUSED, 0), look([] { EXPECT_FALSE(unused_seen); }, MP_LEAVE)};
    EDIT_MISSION();
    ASSERT_FALSE(ISERROR()) << error_message();

    // The map editor: cancelled, the mission is back as it was; accepted, saved and marked.
    MISSIONEDITORHOOKS.EDIT_MAP = changing_editor;
    // Both cases compare with these bytes, so the cancelled one has to run first: the accepted one
    // changes the file for good.
    const std::string file = read_file(FOLDER + "/MIS001.MIS");
    struct undo_case {
        bool accept;
        bool changed;
    };
    for (const undo_case& c : {undo_case{false, false}, undo_case{true, true}}) {
        SCOPED_TRACE(c.accept);
        editor_result = c.accept;
        TEXTCHANGES = false;
        answers = {look([] { EXPECT_TRUE(selectable(MP_MAP)); }, MP_MAP),
                   look([] { EXPECT_EQ(MISSION.NAM[0] == "changed by the editor", editor_result); }, MP_LEAVE)};
        // Called again without LOAD_MISSIONS, so the hub must leave the mission list usable
        // although the report has used TEXTBUFF in between.
        EDIT_MISSION();
        EXPECT_EQ(read_file(FOLDER + "/MIS001.MIS") != file, c.changed);
        EXPECT_EQ(TEXTCHANGES, c.changed);
    }
    EXPECT_EQ(editor_calls, 2);
}

namespace {
// Snapshot of the globals at the moment play starts. They are put back afterwards, so the test
// could not read them once the hub has returned.
struct played_typ {
    int32_t MODE = -1;
    bool TESTMODE = false, VIEWSHADOWBLOCKED = true, WARPFIELDOFF = true;
};
std::vector<played_typ> plays;
// Takes the snapshot first and then spoils MISSION, so a hub that does not restore the design
// would write the moved player and the name "played" to the file.
void fake_game(int32_t MODE) {
    plays.push_back({MODE, TESTMODE, VIEWSHADOWBLOCKED, WARPFIELDOFF});
    // What play does to the design: a trigger moved, the name of the played record changed.
    MISSION.PLAYER.X += 500;
    MISSION.NAM[1] = "played";
}
}  // namespace

TEST_F(MissionList, TestPlayGoesThroughTheGameHookAndPutsTheDesignBack) {
    struct play_case {
        bool demo, nobriefing;
        played_typ seen;
    };
    // Normal play lifts both blocks. A demo keeps the shadow view blocked, and keeps the warp
    // field off unless the mission has NOBRIEFING, as in the third case.
    const std::vector<play_case> cases = {
        {false, false, {M_ACTION, true, false, false}},
        {true, false, {M_DEMO, true, true, true}},
        {true, true, {M_DEMO, true, true, false}},
    };
    MENUFRAMEHOOKS.GAME = fake_game;
    // Both start as true, so a false seen during play proves that test play lifted the block, and
    // true afterwards that it came back.
    VIEWSHADOWBLOCKED = true;
    WARPFIELDOFF = true;
    for (const play_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.demo) + std::to_string(c.nobriefing));
        // Written anew for each case, because the case before has saved its flags and the ticked
        // camera mode into the same file.
        write_mission("mis003.mis", "Third", false);
        ASSERT_TRUE(LOADMISSION("mis003.mis"));
        MISSION.DEMO = c.demo;
        MISSION.NOBRIEFING = c.nobriefing;
        SAVEMISSION();
        LOAD_MISSIONS();
        FOCUS = 3;
        plays.clear();
        // Leaving right after play might write nothing. Ticking the camera flag forces a save of
        // whatever MISSION holds by then.
        answers = {press(MP_TESTPLAY), choose(MP_CAMERA, 1), press(MP_LEAVE)};
        EDIT_MISSION();
        // Asserted, not just expected, because the lines below read plays[0].
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].MODE, c.seen.MODE);
        EXPECT_TRUE(plays[0].TESTMODE);
        EXPECT_EQ(plays[0].VIEWSHADOWBLOCKED, c.seen.VIEWSHADOWBLOCKED);
        EXPECT_EQ(plays[0].WARPFIELDOFF, c.seen.WARPFIELDOFF);
        EXPECT_FALSE(TESTMODE);
        EXPECT_TRUE(VIEWSHADOWBLOCKED && WARPFIELDOFF) << "blocked again after";
        // The save after play wrote the design as it was, with the flag just ticked.
        ASSERT_TRUE(LOADMISSION("mis003.mis"));
        // The fixture's player stands at 0 and play moved it by 500, so 500 here would mean that
        // the played state was saved.
        EXPECT_EQ(MISSION.PLAYER.X, 0);
        EXPECT_EQ(MISSION.NAM[1], "Third");
        EXPECT_TRUE(MISSION.CAMERAMODE);
    }
}

TEST_F(MissionList, AHandBrokenMissionOpenedFromTheListNamesFileAndLineAndChangesNothing) {
    write_file(FOLDER + "/free.mis", crlf({"6", "2", "#de#Frei", "#en#Free", "#de#", " ", "#de#", "#en#", " ", "#en#",
                                           "0, 0, zero, 0, 0, 0"}));
    // Listing has to accept the broken file; only opening it may fail, or one bad mission would
    // block the whole list.
    LOAD_MISSIONS();
    ASSERT_FALSE(ISERROR()) << error_message();
    const auto before = files();
    FOCUS = 0;
    const std::string message = fatal_of(EDIT_MISSION);
    EXPECT_EQ(message,
              "mission campaign/alpha/mission/FREE.MIS line 12: the file ends before the player name and picture");
    EXPECT_EQ(files(), before);
}

namespace {
// Starts at -1 because 0 is the series index the test expects, so an editor that was never called
// cannot pass.
int32_t briefed_series = -1;
bool briefing_waits = false;
void briefing_editor(int32_t SERIES) {
    briefed_series = SERIES;
    // Read before the name is set, to record what the hub prepared. The count is tested first, so
    // BRK is not looked at when there is no series.
    briefing_waits = MISSION.TEXTSERIESN >= 1 && MISSION.TEXTSERIES[0].BRK;
    MISSION.TEXTSERIES[0].TEXTSERIESNAME = "s_brief";
}
int32_t rereads = 0;
void reread() { rereads++; }
}  // namespace

TEST_F(MissionList, TheBriefingGetsItsSeriesAndRereadingAsksFirst) {
    LOAD_MISSIONS();
    FOCUS = 2;  // MIS001.MIS, without a message series
    // The mission has no series to edit, so the hub has to add one before it calls this editor
    // with index 0.
    MISSIONEDITORHOOKS.EDIT_TEXTSERIESFEATURES = briefing_editor;
    MAINLOOPHOOKS.REREAD_DEFS = reread;
    // MP_REREAD is part of the dialog in developer mode only, and without it the two presses would
    // have no button.
    DEVMODE = true;
    questions = {0, 1};
    answers = {look([] { EXPECT_TRUE(selectable(MP_BRIEFING) && selectable(MP_REREAD)); }, MP_BRIEFING),
               press(MP_REREAD), press(MP_REREAD), press(MP_LEAVE)};
    EDIT_MISSION();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(briefed_series, 0);
    EXPECT_TRUE(briefing_waits) << "an empty series that waits";
    EXPECT_TRUE(TEXTCHANGES);
    EXPECT_EQ(asked, (lines{"mission+18", "mission+18"}));
    EXPECT_EQ(rereads, 1) << "only after yes";
    ASSERT_TRUE(LOADMISSION("MIS001.MIS"));
    EXPECT_EQ(MISSION.TEXTSERIESN, 1);
    // The editor returns nothing, so there is no cancel to honour and its change to the series
    // must end up in the file.
    EXPECT_EQ(MISSION.TEXTSERIES[0].TEXTSERIESNAME, "s_brief") << "saved without undo";
}
