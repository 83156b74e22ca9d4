// The control-block list, the block dialog and the condition and action dialogs, built without
// drawing and answered by element id: the list's buttons with their names and selections, what
// Cancel brings back, the name check, the first-entry rule for a name the mission lacks, the
// value check's alerts, and a block of every condition form and action group made in the
// dialogs, saved and read back equal.
#include "editor/controleditor.h"

#include <string>
#include <vector>

#include "editor/campaignorganiser.h"
#include "editor/condactlists.h"
#include "editordir_fixture.h"
#include "framework/sound.h"
#include "game/play/missionfixture.h"
#include "game/play/namelookup.h"
#include "scripteddialogs.h"

namespace {

// Plays scripted answers into the real dialogs. Each test queues its answers, calls an EDIT_
// function and lets the list dialog and those nested in it take from the same queue in order, so
// an answer meant for an inner dialog must stand right after the press that opens it. The dialogs
// work on the global MISSION while they are open, which lets a look inspect both the screen
// elements and the stored block. An empty queue at the end shows that the dialogs opened and
// closed as the script expected.
struct ControlEditor : EditorDir {
    // The mission exists only in memory at first; the last test writes its file through
    // SAVEMISSION, into the campaign selected here. The scripted dialogs must be installed before
    // an EDIT_ function runs, as the answers reach the dialogs through them.
    void SetUp() override {
        EditorDir::SetUp();
        letterings();
        make_campaign("sys", episode_file("Sys", {{"M0.MIS"}}));
        make_campaign("fan", episode_file("Fan", {{"FIXTURE.MIS"}}));
        set_list(CAMPAIGNDEFNAMELIST, {"sys", "fan"});
        set_list(CAMPAIGNNAMELIST, {"System", "Frontier"});
        FIRSTFANCAMPAIGN = 1;
        SYSCAMPAIGN = 0;
        select(1);
        set_list(SAMPLEFILES, {"beep.wav", "sn_msg_alarm.wav"});
        make_fixture_mission(MISSION);
        install_scripted_dialogs();
    }
    void TearDown() override {
        FREE_STRINGLIST(SAMPLEFILES);
        TEXTBUFFN = 0;
        EditorDir::TearDown();
    }
    // Three blocks; the first names the second in an action.
    static void three_blocks() {
        MISSION.CONTROLN = 0;
        CONTROLTYP& a = MISSION.CONTROLS[add_block(MISSION, "wave_a", false, true)];
        add_condition(a, CONDCOUNTER, "score", 1, 3);
        add_condition(a, CONDSWITCH, "alarm", 0, 0);
        add_action(a, ACTUNLOCKCONTROLBLOCK, "wave_b");
        add_block(MISSION, "wave_b", true, false);
        add_block(MISSION, "boss", false, true);
    }
    static lines block_names() {
        lines l;
        for (int32_t i = 0; i < MISSION.CONTROLN; i++) l.push_back(MISSION.CONTROLS[i].CONTROLNAME);
        return l;
    }
    // -2 means that the dialog has no such element. It differs from each row number and from -1,
    // so a missing list can't pass for one with nothing selected.
    static int32_t selected(int32_t ID) {
        const int32_t i = FIND_OBJ(ID);
        return i >= 0 ? DIALOGOBJARRAY[i].V : -2;
    }
    static std::string entry(int32_t ID) {
        const int32_t i = FIND_OBJ(ID);
        return i >= 0 && DIALOGOBJARRAY[i].PEDIT != nullptr ? *DIALOGOBJARRAY[i].PEDIT : "<none>";
    }
    // An answer that chooses the row of list ID that reads TEXT.
    static std::function<int32_t()> pick(int32_t ID, const std::string& TEXT) {
        // Captures by value, because the answer runs long after pick has returned. The rows are
        // read only then, since the list depends on the kind or group chosen by the answers before
        // it.
        return [=]() {
            const lines rows = rows_of(ID);
            const auto at = std::find(rows.begin(), rows.end(), TEXT);
            EXPECT_NE(at, rows.end()) << "no row \"" << TEXT << "\" in " << ID << " of \"" << title() << "\"";
            // A missing text has already failed the test; taking row 0 lets the rest of the script
            // go on to its end.
            DIALOGOBJARRAY[FIND_OBJ(ID)].V = at == rows.end() ? 0 : static_cast<int32_t>(at - rows.begin());
            return ID;
        };
    }
};

// A look with -1 presses nothing and leaves the dialog open for the next answer; with an id it
// checks first and then presses that button. The look after the cut therefore already pastes once,
// and the press after it pastes a second time.
TEST_F(ControlEditor, ListButtonsNamesAndSelections) {
    three_blocks();
    EDITORCLIPBOARD.GLOBBUFFCONTROLFLAG = true;  // left from another mission: emptied on opening
    bool seen = false;
    answers = {
        look(
            [&]() {
                EXPECT_EQ(title(), "controls+1");
                EXPECT_EQ(rows_of(CL_LIST), (lines{"wave_a", "wave_b", "boss"}));
                EXPECT_EQ(selected(CL_LIST), 0);
                EXPECT_FALSE(selectable(CL_PASTE));
                EXPECT_FALSE(selectable(CL_MOVE));
                EXPECT_TRUE(selectable(CL_CUT) && selectable(CL_DUPLICATE) && selectable(CL_EDIT));
            },
            -1),
        choose(CL_LIST, 2),
        press(CL_CUT),  // the last block: the selection moves up
        look([&]() { EXPECT_EQ(selected(CL_LIST), 1); }, CL_PASTE),
        press(CL_PASTE),
        look(
            [&]() {
                // The cut left row 1 selected and both pastes go in there: first "boss", then
                // "_boss" in front of it, as the plain name is taken by then.
                EXPECT_EQ(rows_of(CL_LIST), (lines{"wave_a", "_boss", "boss", "wave_b"}));
                EXPECT_EQ(selected(CL_LIST), 1);
            },
            CL_DUPLICATE),
        look(
            [&]() {
                // The duplicate is made of the selected "_boss", so it becomes "__boss", goes to
                // the end and is selected. That is why the move that follows lifts it above
                // "wave_b".
                EXPECT_EQ(rows_of(CL_LIST), (lines{"wave_a", "_boss", "boss", "wave_b", "__boss"}));
                EXPECT_EQ(selected(CL_LIST), 4);
            },
            CL_MOVE),
        // New: an empty name and a taken one are refused, the entry starting empty again.
        press(CL_NEW),
        type(NAME_ENTRY, "", NAME_OK),
        type(NAME_ENTRY, "boss", NAME_OK),
        look([&]() { EXPECT_EQ(entry(NAME_ENTRY), ""); }, -1),
        type(NAME_ENTRY, "escort", NAME_OK),
        look(
            [&]() {
                seen = true;
                EXPECT_EQ(rows_of(CL_LIST), (lines{"wave_a", "_boss", "boss", "__boss", "wave_b", "escort"}));
                EXPECT_EQ(selected(CL_LIST), 5);
            },
            CL_OK),
    };
    EXPECT_TRUE(EDIT_CONTROLS());
    // Set in the last look, it proves that the final list was really examined before OK.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(alerts, (std::vector<lines>{{"\"\" alert+2"}, {"\"boss\" alert+3"}}));
    const CONTROLTYP& fresh = MISSION.CONTROLS[5];
    // A new block starts without conditions and actions and with only LOCKPOST set.
    EXPECT_TRUE(fresh.LOCKPOST && !fresh.LOCKINIT && fresh.CONDN == 0 && fresh.ACTN == 0);
    // Cancel gives false; the hub puts the mission back.  A full table offers no new block;
    // an empty one nothing to cut, duplicate or edit.
    while (MISSION.CONTROLN < CONTROLMAXN) add_block(MISSION, "b" + std::to_string(MISSION.CONTROLN), false, true);
    // The table is full, so the cut makes the one free place and the paste fills it again. Paste
    // is then refused although the clipboard holds a block: it needs both a block and room.
    answers = {choose(CL_LIST, 0), press(CL_CUT), press(CL_PASTE),
               look(
                   [&]() {
                       EXPECT_FALSE(selectable(CL_NEW) || selectable(CL_PASTE) || selectable(CL_DUPLICATE));
                       EXPECT_TRUE(selectable(CL_CUT) && selectable(CL_EDIT));
                   },
                   CL_CANCEL)};
    EXPECT_FALSE(EDIT_CONTROLS());
    EXPECT_TRUE(answers.empty());
    MISSION.CONTROLN = 0;
    answers = {look(
        [&]() {
            EXPECT_EQ(rows_of(CL_LIST), lines{});
            EXPECT_FALSE(selectable(CL_CUT) || selectable(CL_DUPLICATE) || selectable(CL_EDIT));
            EXPECT_TRUE(selectable(CL_NEW));
        },
        CL_CANCEL)};
    EXPECT_FALSE(EDIT_CONTROLS());
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(ISERROR()) << error_message();
}

// The inner dialogs all end with OK, so their changes have reached the mission before the block is
// cancelled, and the look in between proves it. The list itself is closed with OK, so it is the
// block dialog's Cancel alone that brings everything back.
TEST_F(ControlEditor, CancelOfTheBlockBringsBackWhatItAndTheNestedDialogsChanged) {
    three_blocks();
    const MISSIONTYP before = MISSION;
    answers = {
        press(CL_EDIT),
        look(
            [&]() {
                EXPECT_EQ(title(), "control+1 1 of 3");
                EXPECT_EQ(rows_of(CB_CONDS), (lines{"counter [score] >= 3", "switch [alarm] = control+5"}));
                EXPECT_EQ(rows_of(CB_ACTS), (lines{"unlock controlblock [wave_b]"}));
                EXPECT_FALSE(selectable(CB_CONDMOVE));
            },
            CB_CONDDELETE),
        choose(CB_LOCKINIT, 1),
        press(CB_CONDEDIT),
        choose(CD_KIND, CONDCLOCK),
        press(CD_OK),
        press(CB_ACTEDIT),
        choose(AD_GROUPS, 12),
        press(AD_OK),
        press(CB_ACTNEW),
        look(
            [&]() {
                EXPECT_TRUE(MISSION.CONTROLS[0].LOCKINIT);
                // The score condition was deleted, so the edit opened the alarm switch. Changing
                // its kind took the first clock name, operator 0 and bound 0.
                EXPECT_EQ(rows_of(CB_CONDS), (lines{"clock [mission] <= 0"}));
                // Choosing group 12 took its first kind, "permit landing". The new action is added
                // below with its starting kind and is selected.
                EXPECT_EQ(rows_of(CB_ACTS), (lines{"permit landing", "end of episode"}));
                EXPECT_EQ(selected(CB_ACTS), 1);
            },
            CB_CANCEL),
        press(CL_OK),
    };
    EXPECT_TRUE(EDIT_CONTROLS());
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(MISSION == before);
}

// A refused name keeps the block dialog open and the entry returns to the stored name, so the next
// answers still go to the same dialog. Only "opening" closes it. The deletion made before the
// refusals survives and leaves one of the two conditions.
TEST_F(ControlEditor, RenameToATakenNameKeepsTheOldOneAndOkKeepsTheDeletions) {
    three_blocks();
    answers = {
        press(CL_EDIT),
        press(CB_CONDDELETE),
        type(CB_NAME, "boss", CB_OK),
        look([&]() { EXPECT_EQ(entry(CB_NAME), "wave_a"); }, -1),
        type(CB_NAME, "", CB_OK),
        type(CB_NAME, "opening", CB_OK),
        choose(CL_LIST, 1),
        press(CL_EDIT),
        type(CB_NAME, "reserve", CB_OK),
        press(CL_OK),
    };
    EXPECT_TRUE(EDIT_CONTROLS());
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(alerts, (std::vector<lines>{{"\"boss\" alert+3"}, {"\"\" alert+2"}}));
    EXPECT_EQ(block_names(), (lines{"opening", "reserve", "boss"}));
    EXPECT_EQ(MISSION.CONTROLS[0].CONDN, 1);
    // The rename reached the action that names the block.
    EXPECT_EQ(MISSION.CONTROLS[0].ACTS[0].ACTNAME, "reserve");
}

// Opening the dialog is enough to change the condition: the first entry is written into MISSION at
// once, with operator and bound set back to 0. Cancel must therefore restore a copy taken before
// that correction, not the state the dialog first showed.
TEST_F(ControlEditor, ANameTheMissionLacksOpensOnTheFirstEntryAndCancelRestoresIt) {
    CONTROLTYP& b = MISSION.CONTROLS[FXEND];
    b.CONDS[0] = CONDTYP{CONDCOUNTER, "gone", 1, 5};
    const CONDTYP before = b.CONDS[0];
    answers = {
        look(
            [&]() {
                EXPECT_EQ(selected(cond_names_id(CONDCOUNTER)), 0);
                EXPECT_EQ(rows_of(cond_names_id(CONDCOUNTER))[0], "kills");
                EXPECT_EQ(MISSION.CONTROLS[FXEND].CONDS[0].CONDNAME, "kills");
                EXPECT_EQ(selected(CD_OP), 0);
                EXPECT_EQ(entry(CD_VALUE), "0");
                // The switch value exists only for switches. Elements of another kind are absent
                // from the dialog, not just disabled.
                EXPECT_EQ(FIND_OBJ(CD_SWITCHVALUE), -1);
            },
            CD_CANCEL),
    };
    EDIT_CONDFEATURES(FXEND, 0);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(MISSION.CONTROLS[FXEND].CONDS[0] == before);
    // A clock of a region: switching the kind starts the name, operator and bound again.
    answers = {choose(CD_KIND, CONDCLOCK),
               look(
                   [&]() {
                       EXPECT_EQ(selected(cond_names_id(CONDCLOCK)), 0);
                       EXPECT_EQ(FIND_OBJ(cond_names_id(CONDCOUNTER)), -1);
                   },
                   -1),
               pick(cond_names_id(CONDCLOCK), "region raid_north"), type(CD_VALUE + 100, "30", CD_OK)};
    EDIT_CONDFEATURES(FXEND, 0);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(MISSION.CONTROLS[FXEND].CONDS[0] == (CONDTYP{CONDCLOCK, "region raid_north", 0, 30}));
    // So do actions naming a block or an object the mission lacks; Cancel puts the name back.
    for (const ACTTYP& gone : {ACTTYP{ACTUNLOCKCONTROLBLOCK, "no_block"}, ACTTYP{ACTDESTROYOBJECT, "ghost"}}) {
        SCOPED_TRACE(gone.ACTNAME);
        MISSION.CONTROLS[FXEND].ACTS[0] = gone;
        const lines first = gone.ACTTYPUS == ACTUNLOCKCONTROLBLOCK ? lines{"start"} : lines{"falcon"};
        answers = {look(
            [&]() {
                EXPECT_EQ(selected(AD_ELEMENTS), 0);
                EXPECT_EQ(lines{MISSION.CONTROLS[FXEND].ACTS[0].ACTNAME}, first);
            },
            AD_CANCEL)};
        EDIT_ACTFEATURES(FXEND, 0);
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(MISSION.CONTROLS[FXEND].ACTS[0] == gone);
    }
}

// An empty text closes the dialog and keeps the value 3, whereas a bad one raises an alert and
// keeps the dialog open. An out-of-range number adds a second alert line with the limits; a text
// that is no number doesn't.
TEST_F(ControlEditor, ValueTextsOnOk) {
    struct CASE {
        const char* TEXT;
        bool ENDS;
        int32_t VALUE;  // after OK, or seen while the dialog stays
        lines ALERT;
    };
    // "divide counter" takes -999999 .. 999999 and starts at 3 here.
    const CASE cases[] = {
        {"", true, 3, {}},
        {"x1", false, 3, {"\"x1\" act+23"}},
        {"1-2", false, 3, {"\"1-2\" act+23"}},
        {"-1000000", false, 3, {"\"-1000000\" act+24", "-999999 ... 999999"}},
        {"1000000", false, 3, {"\"1000000\" act+24", "-999999 ... 999999"}},
        {"-999999", true, -999999, {}},
        {"999999", true, 999999, {}},
        {"0", true, 0, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.TEXT);
        make_fixture_mission(MISSION);
        ACTTYP& a = add_action(MISSION.CONTROLS[FXSTART], ACTDIVCOUNTER, "score", 3);
        const int32_t nr = MISSION.CONTROLS[FXSTART].ACTN - 1;
        alerts.clear();
        int32_t seen = 0;
        std::string shown;
        // The look is used only if OK was refused. When the dialog ends it stays in the queue, so
        // an empty queue means just the opposite of ENDS. The value is noted inside the look,
        // before Cancel can put the old one back.
        answers = {type(AD_VALUE, c.TEXT, AD_OK), look(
                                                      [&]() {
                                                          seen = a.ACTVAL;
                                                          shown = entry(AD_VALUE);
                                                      },
                                                      AD_CANCEL)};
        EDIT_ACTFEATURES(FXSTART, nr);
        EXPECT_EQ(answers.empty(), !c.ENDS);
        EXPECT_EQ(c.ENDS ? a.ACTVAL : seen, c.VALUE);
        if (!c.ENDS) {
            EXPECT_EQ(shown, "3");
        }
        EXPECT_EQ(alerts, c.ALERT.empty() ? std::vector<lines>{} : std::vector<lines>{c.ALERT});
        // Removes the look that an accepted text leaves over, so it can't answer the next case's
        // dialog.
        answers.clear();
    }
    // A condition's bound is any 32-bit number.
    answers = {type(CD_VALUE, "x", CD_OK), type(CD_VALUE, "-2147483648", CD_OK)};
    alerts.clear();
    EDIT_CONDFEATURES(FXEND, 0);
    EXPECT_EQ(alerts, (std::vector<lines>{{"\"x\" act+23"}}));
    EXPECT_EQ(MISSION.CONTROLS[FXEND].CONDS[0].CONDVAL, INT32_MIN);
}

// Builds one block through the dialogs with nine conditions and one action from each of the 13
// groups, then saves and loads it. No row is chosen between New and Edit, so the script also
// depends on each new entry being selected as soon as it is added.
TEST_F(ControlEditor, ABlockOfEveryConditionFormAndActionGroupSavesAndLoadsEqual) {
    struct FORM {
        int32_t KIND;
        const char* NAME;
    };
    const FORM forms[] = {
        {CONDCOUNTER, "score"},       {CONDCOUNTER, "waypoint scout"},  {CONDCOUNTER, "aggressors falcon"},
        {CONDCLOCK, "countdown"},     {CONDCLOCK, "region raid_north"}, {CONDSWITCH, "alarm"},
        {CONDSWITCH, "trigger gate"}, {CONDSWITCH, "campaign sys"},     {CONDSWITCH, "object raider"},
    };
    struct DEED {
        int32_t GROUP;
        const char* KIND;
        const char* ELEMENT;  // "" for a kind without an element
    };
    const DEED deeds[] = {
        {0, "activate region", "raid_north"},
        {1, "show message", "alarm"},
        {2, "play sound", "sn_msg_alarm.wav"},
        {3, "assign course", "dock"},
        {4, "unlock controlblock", "end"},
        {5, "unlock trigger", "nav_1"},
        {6, "add counter", "score"},
        {7, "start clock", "delay"},
        {8, "switch on", "docked"},
        {9, "destroy object", "raider"},
        {10, "zoom", ""},
        {11, "unlock campaign", "sys"},
        {12, "win mission", ""},
    };
    answers = {press(CL_NEW), type(NAME_ENTRY, "every", NAME_OK), press(CL_EDIT)};
    for (const FORM& f : forms) {
        answers.push_back(press(CB_CONDNEW));
        answers.push_back(press(CB_CONDEDIT));
        answers.push_back(choose(CD_KIND, f.KIND));
        answers.push_back(pick(cond_names_id(f.KIND), f.NAME));
        // The last step of a condition depends on its kind: a switch gets its value, a counter or
        // clock its operator, whose id is two above the name list of the same kind. Choosing 1
        // keeps the saved field different from its starting value 0.
        answers.push_back(f.KIND == CONDSWITCH ? choose(CD_SWITCHVALUE, 1) : choose(cond_names_id(f.KIND) + 2, 1));
        answers.push_back(press(CD_OK));
    }
    for (const DEED& d : deeds) {
        answers.push_back(press(CB_ACTNEW));
        answers.push_back(press(CB_ACTEDIT));
        answers.push_back(choose(AD_GROUPS, d.GROUP));
        answers.push_back(pick(AD_KINDS, d.KIND));
        // Kinds such as "zoom" name nothing, so there is no row to pick and the script goes
        // straight to OK.
        if (*d.ELEMENT != '\0') answers.push_back(pick(AD_ELEMENTS, d.ELEMENT));
        answers.push_back(press(AD_OK));
    }
    answers.push_back(press(CB_OK));
    answers.push_back(press(CL_OK));
    ASSERT_TRUE(EDIT_CONTROLS());
    EXPECT_TRUE(answers.empty());
    ASSERT_EQ(block_names().back(), "every");
    const CONTROLTYP& b = MISSION.CONTROLS[MISSION.CONTROLN - 1];
    ASSERT_EQ(b.CONDN, 9);
    ASSERT_EQ(b.ACTN, 13);
    for (int32_t i = 0; i < b.CONDN; i++) {
        EXPECT_EQ(b.CONDS[i].CONDNAME, forms[i].NAME);
        // Resolved on a copy, so the lookup can't alter the block that is compared after loading.
        CONDTYP c = b.CONDS[i];
        resolve_condition(c);
        EXPECT_NE(c.CONDINDEX, NONE) << c.CONDNAME;
    }
    catalogue_answers answered;
    for (int32_t j = 0; j < b.ACTN; j++) {
        EXPECT_EQ(ACTTYPUSNAME[b.ACTS[j].ACTTYPUS], std::string(deeds[j].KIND));
        EXPECT_EQ(ACTTYPUSGROUP[b.ACTS[j].ACTTYPUS], deeds[j].GROUP);
        // No value was typed, so this checks that the value each kind starts with already lies
        // within its range.
        EXPECT_TRUE(value_in_range(b.ACTS[j])) << deeds[j].KIND;
        if (*deeds[j].ELEMENT != '\0') {
            EXPECT_NE(action_index(b.ACTS[j], answered), NONE) << deeds[j].KIND;
        }
    }
    // A real copy is needed: b refers into MISSION, which is cleared before the load, and
    // comparing through it would compare the loaded block with itself.
    const CONTROLTYP made = b;
    SAVEMISSION();
    ASSERT_FALSE(ISERROR()) << error_message();
    // Emptied first, so the block found afterwards can only have come from the file.
    clear_mission(MISSION);
    ASSERT_TRUE(LOADMISSION("FIXTURE.MIS")) << error_message();
    ASSERT_GT(MISSION.CONTROLN, 0);
    EXPECT_TRUE(MISSION.CONTROLS[MISSION.CONTROLN - 1] == made);
}

}  // namespace
