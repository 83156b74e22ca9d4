// The property dialogs of the map's elements, built without drawing and answered by element id:
// which field each widget sets and within which bounds, what a record outside those bounds
// shows and keeps, the name check on OK, Cancel taking back everything (the texts edited in
// place too), the asteroid seed rule, the region sound list and the junction point.
#include "editor/elementdialogs.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/elementnames.h"
#include "editordir_fixture.h"
#include "framework/myinput.h"
#include "framework/sound.h"
#include "scripteddialogs.h"

namespace {

// Each test builds a small record in the global MISSION, queues functions in answers and calls an
// EDIT_ routine, whose dialog takes them one after another in place of a user. An answer runs
// while the dialog is open, so it can drag a slider, type a text or read the element table before
// it returns the id the dialog acts on. When the routine returns, the test compares MISSION with
// single values or with the copy in before, and looks at the alerts. MISSION, answers, alerts and
// MOUSEBUT are shared by the cases of a test, so each loop sets them up again.
MISSIONTYP before;  // records are too big for the stack

struct ElementDialogs : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        // The tests build the titles and alerts they expect from LTR with the same IL_ indexes, so
        // no wording is fixed here.
        numbered_letterings({&IL_OK, &IL_CANCEL, &IL_WARNING, &IL_NAME, &IL_OF, &IL_ALERT, &IL_EDITSPAWNER,
                             &IL_EDITPASSIVE, &IL_EDITTRIGGER, &IL_EDITCOURSE, &IL_EDITCOURSEPOINT, &IL_EDITREGION},
                            22);
        install_scripted_dialogs();
        set_list(SPAWNNAMELIST, {"sp_stars", "sp_dust"});
        set_list(PSTYPNAMELIST, {"rock", "ice", "metal"});
        // Two of these three names begin with sn_msg_. The region dialog lists just those two, and
        // sn_laser.wav serves as a sound a mission can hold although the dialog has no row for it.
        set_list(SAMPLEFILES, {"sn_msg_beep.wav", "sn_laser.wav", "sn_msg_chime.wav"});
        // The round trip test writes m01.mis and reads it back, so a campaign has to exist, be
        // listed and be selected before a test body runs.
        make_campaign("alpha", joined_lines(header_lines("Alpha", {" "}, {" "}), {"0"}));
        set_list(CAMPAIGNDEFNAMELIST, {"alpha"});
        select(0);
        small_mission();
    }
    void TearDown() override {
        // SAMPLEFILES is global and would otherwise carry these three names into the tests that
        // follow.
        set_list(SAMPLEFILES, {});
        EditorDir::TearDown();
    }
    // A spawner, a field, two triggers, two courses (the first of three points), two regions;
    // an object of the first region follows the first course.
    static void small_mission() {
        // Tests call this again for every case. The lines below set only some fields, so the cases
        // rely on this call to drop what the case before wrote.
        blank_mission("m01.mis", "Karte", "Map");
        MISSIONTYP& m = MISSION;
        m.PLAYER.TYP = 0;
        m.WAVEN = 2;
        m.WAVES[0].WAVENAME = "alpha";
        m.WAVES[0].OBJN = 1;
        m.WAVES[0].OBJS[0].SHIPNAME = "a1";
        // This reference by name is what lets the rename test see that a new name for course 0
        // reaches an object.
        m.WAVES[0].OBJS[0].COURSENAME = "c_main";
        m.WAVES[1].WAVENAME = "beta";
        // Region 1 is the one the tests open, so region 0 supplies the taken name and the title
        // must count to 2 of 2.
        m.WAVES[1].SOUNDNAME = "sn_msg_beep.wav";
        m.SPAWNERN = 1;
        m.SPAWNER[0] = {0, 3000, 0, 2500};
        m.ASTN = 1;
        m.AST[0].SEED = 7;
        m.AST[0].SIZE = 5;
        m.AST[0].DENSITY = 10;
        m.TRIGGERN = 2;
        m.TRIGGERS[0].TRIGGERNAME = "t_gate";
        // The two entries differ so that a test can tell which language was edited: typing in the
        // dialog is expected to change index 1 and leave index 0.
        m.TRIGGERS[0].TRIGGERTEXT = {"Tor", "Gate"};
        m.TRIGGERS[0].DIST = 500;
        m.TRIGGERS[0].FOF = 1;
        m.TRIGGERS[1].TRIGGERNAME = "t_exit";
        m.COURSEN = 2;
        m.COURSES[0].COURSENAME = "c_main";
        m.COURSES[0].PTN = 3;
        // Both languages get their own text (p0 and pt0, p1 and pt1), so the target list shows
        // which of the two it takes.
        for (int32_t i = 0; i < 3; i++)
            m.COURSES[0].PTS[i].PTTEXT = {"p" + std::to_string(i), "pt" + std::to_string(i)};
        m.COURSES[0].PTS[1].SPEED = 100;
        // With steps of 100, a distance of 500 puts the slider at position 5, which the round trip
        // test expects.
        m.COURSES[0].PTS[1].DIST = 500;
        m.COURSES[1].COURSENAME = "c_back";
        m.COURSES[1].PTN = 1;
    }
};

// An answer that drags the value slider of number element NUMBER to position POS: the slider
// reports its own id.
std::function<int32_t()> slide(int32_t NUMBER, int32_t POS) {
    // The values are captured by copy because the answer runs later, inside the dialog. The
    // position goes into V of the number element itself, while the id returned is the next one,
    // the slider's. A missing element is recorded as a failure, and the id is still returned.
    return [=]() {
        const int32_t i = FIND_OBJ(NUMBER);
        EXPECT_GE(i, 0) << "no number " << NUMBER << " in \"" << title() << "\"";
        if (i >= 0) DIALOGOBJARRAY[i].V = POS;
        return NUMBER + 1;
    };
}
// The value element ID shows: -1 for a list that marks no row.
int32_t value_of(int32_t ID) {
    // A missing element gives -999 and not -1, so it cannot pass for a list that is there but
    // marks no row.
    const int32_t i = FIND_OBJ(ID);
    if (i < 0) return -999;
    return DIALOGOBJARRAY[i].VSHOW ? DIALOGOBJARRAY[i].V : -1;
}
// Returns a copy of the text behind PEDIT, so the result can still be compared after the dialog
// has closed. The fallback text makes a missing entry line readable in the failure message.
std::string edited(int32_t ID) {
    const int32_t i = FIND_OBJ(ID);
    return i >= 0 && DIALOGOBJARRAY[i].PEDIT != nullptr ? *DIALOGOBJARRAY[i].PEDIT : "(no entry line)";
}

// One dialog as the table tests see it: a name for failure messages, a call with its indexes
// already filled in, and the ids that close it. This lets one loop run the same check over
// different dialogs.
struct DIALOG {
    const char* NAME;
    std::function<bool()> OPEN;
    int32_t OK, CANCEL;
};
const DIALOG SPAWNER{"spawner", [] { return EDIT_SPAWNERFEATURES(0); }, ES_OK, ES_CANCEL};
const DIALOG FIELD{"field", [] { return EDIT_ASTEROIDFEATURES(0); }, EA_OK, EA_CANCEL};
const DIALOG TRIGGER{"trigger", [] { return EDIT_TRIGGERFEATURES(0); }, ET_OK, ET_CANCEL};
const DIALOG COURSE{"course", [] { return EDIT_COURSEFEATURES(0); }, EC_OK, EC_CANCEL};
// Opens point 1 of course 0, the only point that small_mission gives a speed and a distance.
const DIALOG POINT{"point", [] { return EDIT_COURSEPTFEATURES(0, 1); }, EP_OK, EP_CANCEL};
const DIALOG REGION{"region", [] { return EDIT_REGIONFEATURES(1); }, ER_OK, ER_CANCEL};

// One widget set to V (a slider dragged, a row, option or box mask chosen), then OK: the field.
struct WIDGETCASE {
    // FIELD is called after the dialog has closed, so it reads what the mission really holds. Its
    // int64_t result takes flags, masks and numbers alike. SLIDER decides whether V is a slider
    // position or a chosen row, option or mask.
    const DIALOG* D;
    int32_t ID;
    int32_t V;
    bool SLIDER;
    std::function<int64_t()> FIELD;
    int64_t EXPECTED;
};

}  // namespace

// The slider cases pin down lowest value and step. Spawner size is 2500 + 500 * position, so 3
// gives 4000 and 15 gives 10000. Field size is 3 + position, density 5 + position, and trigger
// distance 100 * position, so 37 gives 3700.
TEST_F(ElementDialogs, EveryWidgetWritesItsFieldWithinItsBounds) {
    // These helpers return a fresh copy of the record at each call, so a case reads the state
    // after its dialog. The cases capture them by reference, which holds because the helpers live
    // as long as the table.
    const auto spawner = [] { return MISSION.SPAWNER[0]; };
    const auto field = [] { return MISSION.AST[0]; };
    const auto trigger = [] { return MISSION.TRIGGERS[0]; };
    const auto point = [] { return MISSION.COURSES[0].PTS[1]; };
    // Some options count against the value they store: row 0 of ET_DIRECTION stores 1 and row 1
    // stores 0, and row 0 of EC_RELATIVE and of ER_START stores 1. The mask 0x82 must arrive in
    // FOF whole.
    const std::vector<WIDGETCASE> cases = {
        {&SPAWNER, ES_MODEL, 1, false, [&] { return spawner().TYP; }, 1},
        {&SPAWNER, ES_SIZE, 0, true, [&] { return spawner().SIZE; }, 2500},
        {&SPAWNER, ES_SIZE, 3, true, [&] { return spawner().SIZE; }, 4000},
        {&SPAWNER, ES_SIZE, 15, true, [&] { return spawner().SIZE; }, 10000},
        {&FIELD, EA_MATERIAL, 2, false, [&] { return field().MATERIAL; }, 2},
        {&FIELD, EA_SIZE, 0, true, [&] { return field().SIZE; }, 3},
        {&FIELD, EA_SIZE, 27, true, [&] { return field().SIZE; }, 30},
        {&FIELD, EA_DENSITY, 0, true, [&] { return field().DENSITY; }, 5},
        {&FIELD, EA_DENSITY, 15, true, [&] { return field().DENSITY; }, 20},
        {&TRIGGER, ET_LOCK, 1, false, [&] { return trigger().LOCKINIT; }, 1},
        {&TRIGGER, ET_DIST, 0, true, [&] { return trigger().DIST; }, 0},
        {&TRIGGER, ET_DIST, 37, true, [&] { return trigger().DIST; }, 3700},
        {&TRIGGER, ET_DIST, 100, true, [&] { return trigger().DIST; }, 10000},
        {&TRIGGER, ET_COUNT, 99, true, [&] { return trigger().COUNTN; }, 99},
        {&TRIGGER, ET_FOF, 0x82, false, [&] { return trigger().FOF; }, 0x82},
        {&TRIGGER, ET_MULTICOUNT, 1, false, [&] { return trigger().MULTICOUNT; }, 1},
        {&TRIGGER, ET_PRIME, 1, false, [&] { return trigger().PRIME; }, 1},
        {&TRIGGER, ET_PLAYER, 1, false, [&] { return trigger().PLAYERFLAG; }, 1},
        {&TRIGGER, ET_DIRECTION, 0, false, [&] { return trigger().DIRECTION; }, 1},
        {&TRIGGER, ET_DIRECTION, 1, false, [&] { return trigger().DIRECTION; }, 0},
        {&COURSE, EC_RELATIVE, 0, false, [] { return MISSION.COURSES[0].RELFLAG; }, 1},
        {&POINT, EP_SPEED, 300, true, [&] { return point().SPEED; }, 300},
        {&POINT, EP_SPEED, 0, true, [&] { return point().SPEED; }, 0},
        {&POINT, EP_DIST, 100, true, [&] { return point().DIST; }, 10000},
        {&POINT, EP_ACTION, 4, false, [&] { return point().ACTION; }, 4},
        {&POINT, EP_TARGET, 2, false, [&] { return point().ACTIONPT; }, 2},
        {&REGION, ER_START, 0, false, [] { return MISSION.WAVES[1].ACTIVATEINIT; }, 1},
    };
    for (const WIDGETCASE& c : cases) {
        // Starting again from the fixture keeps a value written by an earlier case from satisfying
        // this one.
        small_mission();
        answers = {c.SLIDER ? slide(c.ID, c.V) : choose(c.ID, c.V), press(c.D->OK)};
        EXPECT_TRUE(c.D->OPEN()) << c.D->NAME;
        EXPECT_EQ(c.FIELD(), c.EXPECTED) << c.D->NAME << ": widget " << c.ID << " at " << c.V;
        // An answer left in the queue would mean that the dialog closed before it saw OK.
        EXPECT_TRUE(answers.empty()) << c.D->NAME;
    }
    // The alerts are not cleared inside the loop, so this one check covers all the cases.
    EXPECT_TRUE(alerts.empty());
}

// What a widget shows and what the record holds may differ, and OK must not level them out. A
// field is written only when its widget moves, so a mission with values beyond the sliders
// survives being looked at.
TEST_F(ElementDialogs, ValuesOutsideTheRangesShowClampedAndStayUnlessTheWidgetMoves) {
    // SHOWN is a slider position, or -1 for a list whose stored index has no row. SLIDER defaults
    // to true, and the list cases turn it off because there is no marked row to choose again.
    struct SHOWCASE {
        const DIALOG* D;
        std::function<void()> SET;
        int32_t ID;
        int32_t SHOWN;
        bool SLIDER = true;
    };
    // Positions are rounded, then clamped: size 4200 is (4200 - 2500) / 500 = 3.4 and shows 3,
    // distance 550 is 5.5 and shows 6, and size 50 of a field stops at 27, which stands for 30.
    // INT32_MIN and INT32_MAX test the arithmetic itself, since INT32_MIN - 3 does not fit in 32
    // bits.
    const std::vector<SHOWCASE> shows = {
        {&SPAWNER, [] { MISSION.SPAWNER[0].SIZE = 2500; }, ES_SIZE, 0},
        {&SPAWNER, [] { MISSION.SPAWNER[0].SIZE = 10000; }, ES_SIZE, 15},
        {&SPAWNER, [] { MISSION.SPAWNER[0].SIZE = 4200; }, ES_SIZE, 3},  // rounded to the nearest step
        {&SPAWNER, [] { MISSION.SPAWNER[0].SIZE = 20000; }, ES_SIZE, 15},
        {&SPAWNER, [] { MISSION.SPAWNER[0].SIZE = 0; }, ES_SIZE, 0},
        {&SPAWNER, [] { MISSION.SPAWNER[0].TYP = 5; }, ES_MODEL, -1, false},  // no longer defined
        {&FIELD, [] { MISSION.AST[0].SIZE = 50; }, EA_SIZE, 27},
        {&FIELD, [] { MISSION.AST[0].DENSITY = 2; }, EA_DENSITY, 0},
        {&FIELD, [] { MISSION.AST[0].SIZE = INT32_MIN; }, EA_SIZE, 0},
        {&FIELD, [] { MISSION.AST[0].MATERIAL = 9; }, EA_MATERIAL, -1, false},
        {&TRIGGER, [] { MISSION.TRIGGERS[0].DIST = 550; }, ET_DIST, 6},
        {&TRIGGER, [] { MISSION.TRIGGERS[0].DIST = 25000; }, ET_DIST, 100},
        {&TRIGGER, [] { MISSION.TRIGGERS[0].COUNTN = 150; }, ET_COUNT, 99},
        {&TRIGGER, [] { MISSION.TRIGGERS[0].DIST = INT32_MAX; }, ET_DIST, 100},
        {&TRIGGER, [] { MISSION.TRIGGERS[0].DIRECTION = true; }, ET_DIRECTION, 0, false},
        {&POINT, [] { MISSION.COURSES[0].PTS[1].SPEED = -5; }, EP_SPEED, 0},
        {&POINT, [] { MISSION.COURSES[0].PTS[1].ACTIONPT = 9; }, EP_TARGET, -1, false},
    };
    for (const SHOWCASE& c : shows) {
        small_mission();
        c.SET();
        // Taken after SET, so the comparison below expects the odd value itself to stay.
        before = MISSION;
        int32_t shown = -999;
        // The slider dragged to where it already stands is no change.
        answers = {look([&] { shown = value_of(c.ID); }, -1)};
        if (c.SLIDER) answers.push_back(slide(c.ID, c.SHOWN));
        answers.push_back(press(c.D->OK));
        EXPECT_TRUE(c.D->OPEN());
        EXPECT_EQ(shown, c.SHOWN) << c.D->NAME << ": widget " << c.ID;
        EXPECT_TRUE(MISSION == before) << c.D->NAME << ": widget " << c.ID << " wrote its field";
    }
    // Moved, the widget writes the value it shows.
    small_mission();
    // 25000 shows at position 100, and one step down must give 99 * 100 = 9900. The new value
    // comes from the position alone and not from the old value less a step.
    MISSION.TRIGGERS[0].DIST = 25000;
    answers = {slide(ET_DIST, 99), press(ET_OK)};
    EXPECT_TRUE(EDIT_TRIGGERFEATURES(0));
    EXPECT_EQ(MISSION.TRIGGERS[0].DIST, 9900);
}

// The values are saved and loaded once before any dialog opens, so before holds what the file
// yields. Then each dialog is opened and left with OK, and a second save and load must give the
// same record.
TEST_F(ElementDialogs, AHandEditedMissionOpenedAndLeftWithOKIsTheSameFileAgain) {
    MISSION.TRIGGERS[0].DIST = 25000;
    MISSION.AST[0].SIZE = 50;
    MISSION.AST[0].DENSITY = 40;
    MISSION.SPAWNER[0].SIZE = 20000;
    SAVEMISSION();
    ASSERT_FALSE(ISERROR()) << error_message();
    // Emptied before loading, so that an equal record can only have come from the file and not
    // from what was still in memory.
    clear_mission(MISSION);
    ASSERT_TRUE(LOADMISSION("m01.mis")) << error_message();
    before = MISSION;
    struct OPENED {
        const DIALOG* D;
        int32_t ID;
        int32_t SHOWN;
    };
    // The first four widgets stand at their upper ends for stored values beyond them: 25000, 50,
    // 40 and 20000. The others show ordinary values, such as point distance 500 at position 5 and
    // the sound sn_msg_beep.wav in row 0.
    for (const OPENED& o : {OPENED{&TRIGGER, ET_DIST, 100}, OPENED{&FIELD, EA_SIZE, 27}, OPENED{&FIELD, EA_DENSITY, 15},
                            OPENED{&SPAWNER, ES_SIZE, 15}, OPENED{&COURSE, EC_RELATIVE, 1}, OPENED{&POINT, EP_DIST, 5},
                            OPENED{&REGION, ER_SOUND, 0}}) {
        int32_t shown = -999;
        answers = {look([&] { shown = value_of(o.ID); }, o.D->OK)};
        EXPECT_TRUE(o.D->OPEN());
        EXPECT_EQ(shown, o.SHOWN) << o.D->NAME;
    }
    SAVEMISSION();
    ASSERT_FALSE(ISERROR()) << error_message();
    clear_mission(MISSION);
    ASSERT_TRUE(LOADMISSION("m01.mis")) << error_message();
    EXPECT_TRUE(MISSION == before);
    // The comparison above would also pass if the first save had already cut these values down,
    // since before was taken after it. The plain numbers rule that out.
    EXPECT_EQ(MISSION.TRIGGERS[0].DIST, 25000);
    EXPECT_EQ(MISSION.AST[0].SIZE, 50);
    EXPECT_EQ(MISSION.SPAWNER[0].SIZE, 20000);
}

// Trigger, course and region go through the same steps, which shows that their dialogs share one
// rule for names. A refused name must leave the dialog open, so the answers after it are still
// taken.
TEST_F(ElementDialogs, ANameIsTakenOnOKOnlyWhenItIsGivenAndFreeAndRenamesItsReferences) {
    struct NAMED {
        const DIALOG* D;
        std::function<std::string&()> NAME;
        std::string OTHER;  // another element's name of the kind
    };
    const std::vector<NAMED> kinds = {
        {&TRIGGER, []() -> std::string& { return MISSION.TRIGGERS[0].TRIGGERNAME; }, "t_exit"},
        {&COURSE, []() -> std::string& { return MISSION.COURSES[0].COURSENAME; }, "c_back"},
        {&REGION, []() -> std::string& { return MISSION.WAVES[1].WAVENAME; }, "alpha"},
    };
    for (const NAMED& k : kinds) {
        // Unchanged: closes at once.
        small_mission();
        // A copy is needed, because NAME returns a reference into MISSION, the record the dialog
        // works on.
        const std::string old = k.NAME();
        answers = {press(k.D->OK)};
        EXPECT_TRUE(k.D->OPEN()) << k.D->NAME;
        EXPECT_EQ(k.NAME(), old);
        EXPECT_TRUE(alerts.empty()) << k.D->NAME;

        // Empty, then taken: refused with an alert each and the old name back in the line;
        // then a new one is taken.
        std::string after_empty, after_taken;
        // Element 1 is the name line in all three dialogs. Each refused OK is followed by a look
        // that returns -1, which presses nothing and only reads the line as the refusal left it.
        answers = {type(1, "", k.D->OK), look([&] { after_empty = edited(1); }, -1), type(1, k.OTHER, k.D->OK),
                   look([&] { after_taken = edited(1); }, -1), type(1, "renamed", k.D->OK)};
        EXPECT_TRUE(k.D->OPEN()) << k.D->NAME;
        // The order matters: the empty name comes first and shows as a pair of quotes with nothing
        // between, then the taken one, each with its own reason.
        EXPECT_EQ(alerts,
                  (std::vector<lines>{{"\"\" " + LTR[IL_ALERT + 2]}, {"\"" + k.OTHER + "\" " + LTR[IL_ALERT + 3]}}))
            << k.D->NAME;
        EXPECT_EQ(after_empty, old) << k.D->NAME;
        EXPECT_EQ(after_taken, old) << k.D->NAME;
        EXPECT_EQ(k.NAME(), "renamed") << k.D->NAME;
        // The next kind begins by expecting no alerts at all.
        alerts.clear();
    }
    small_mission();
    answers = {type(EC_NAME, "c_first", EC_OK)};
    EXPECT_TRUE(EDIT_COURSEFEATURES(0));
    EXPECT_EQ(MISSION.WAVES[0].OBJS[0].COURSENAME, "c_first") << "the object follows the renamed course";
}

TEST_F(ElementDialogs, CancelTakesBackTheWholeRecordWithTheTextsEditedInPlace) {
    struct CANCELCASE {
        const DIALOG* D;
        // None of these answers closes the dialog. They return -1 or the id of the widget they
        // changed, so all the edits pile up before Cancel is pressed.
        std::vector<std::function<int32_t()>> EDITS;
    };
    const std::vector<CANCELCASE> cases = {
        {&TRIGGER,
         {type(ET_TEXT, "Somewhere else", -1), slide(ET_DIST, 80), choose(ET_LOCK, 1), type(ET_NAME, "t_new", -1)}},
        {&POINT, {type(EP_TEXT, "Elsewhere", -1), slide(EP_SPEED, 250), choose(EP_ACTION, 3)}},
        {&FIELD, {choose(EA_SEEDMODE, 0), choose(EA_MATERIAL, 1), slide(EA_SIZE, 10)}},
        {&REGION, {choose(ER_SOUND, 2), choose(ER_START, 0), type(ER_NAME, "gamma", -1)}},
    };
    for (const CANCELCASE& c : cases) {
        small_mission();
        before = MISSION;
        // Both flags are global, so they are lowered first; one found raised afterwards was raised
        // by this dialog.
        TRIGGERTEXTCHANGES = COURSETEXTCHANGES = false;
        // Stands for the button still held from the click that closes the dialog. The routine must
        // set it to 0, or the same click would count again for whatever runs next.
        MOUSEBUT = 1;
        answers.assign(c.EDITS.begin(), c.EDITS.end());
        answers.push_back(press(c.D->CANCEL));
        EXPECT_FALSE(c.D->OPEN()) << c.D->NAME;
        EXPECT_TRUE(answers.empty()) << c.D->NAME;
        EXPECT_TRUE(MISSION == before) << c.D->NAME;
        EXPECT_FALSE(TRIGGERTEXTCHANGES || COURSETEXTCHANGES) << c.D->NAME;
        EXPECT_EQ(MOUSEBUT, 0u) << c.D->NAME;
    }
    // The same edits kept with OK say that texts changed.
    small_mission();
    answers = {type(ET_TEXT, "Somewhere else", ET_OK)};
    EXPECT_TRUE(EDIT_TRIGGERFEATURES(0));
    EXPECT_EQ(MISSION.TRIGGERS[0].TRIGGERTEXT[1], "Somewhere else");
    EXPECT_EQ(MISSION.TRIGGERS[0].TRIGGERTEXT[0], "Tor") << "the other language keeps its text";
    EXPECT_TRUE(TRIGGERTEXTCHANGES);
    answers = {type(EP_TEXT, "Elsewhere", EP_OK)};
    EXPECT_TRUE(EDIT_COURSEPTFEATURES(0, 1));
    EXPECT_EQ(MISSION.COURSES[0].PTS[1].PTTEXT[1], "Elsewhere");
    EXPECT_TRUE(COURSETEXTCHANGES);
}

// Option 0 of EA_SEEDMODE is a random seed, stored as -1, and option 1 is a fixed one. The line
// counts only with the fixed seed, and a line that is not wholly a number gives 0, so 12a does not
// become 12.
TEST_F(ElementDialogs, TheSeedIsTheLinesNumberForAFixedSeedAndMinusOneForARandomOne) {
    struct SEEDCASE {
        const char* WHAT;
        int32_t START;
        std::vector<std::function<int32_t()>> ANSWERS;
        int32_t SEED;
    };
    // The question mark stands for a line nobody looked at. The cases that only type and press OK
    // leave it there, and the check of the line is then skipped.
    std::string line_after = "?";
    const auto line_now = look([&] { line_after = edited(EA_SEED); }, -1);
    const std::vector<SEEDCASE> cases = {
        {"a number typed", 7, {type(EA_SEED, "123", EA_OK)}, 123},
        {"an empty line", 7, {type(EA_SEED, "", EA_OK)}, 0},
        {"a line that is no number", 7, {type(EA_SEED, "12a", EA_OK)}, 0},
        {"random chosen clears the line", 7, {choose(EA_SEEDMODE, 0), line_now, press(EA_OK)}, -1},
        {"fixed chosen over an empty line", -1, {choose(EA_SEEDMODE, 1), line_now, press(EA_OK)}, 0},
        {"the typed number counts only with fixed",
         7,
         {type(EA_SEED, "55", -1), choose(EA_SEEDMODE, 0), press(EA_OK)},
         -1},
        {"untouched", 7, {line_now, press(EA_OK)}, 7},
    };
    for (const SEEDCASE& c : cases) {
        small_mission();
        MISSION.AST[0].SEED = c.START;
        line_after = "?";
        answers.assign(c.ANSWERS.begin(), c.ANSWERS.end());
        EXPECT_TRUE(EDIT_ASTEROIDFEATURES(0)) << c.WHAT;
        EXPECT_EQ(MISSION.AST[0].SEED, c.SEED) << c.WHAT;
        if (line_after != "?") {
            // The line follows the mode at once: random empties it, and fixed over an empty line
            // writes 0 into it, the value that OK then stores.
            EXPECT_EQ(line_after, c.SEED == -1 ? "" : std::to_string(c.SEED)) << c.WHAT;
        }
    }
}

TEST_F(ElementDialogs, ARegionListsTheMessageSoundsAndNoneAndKeepsASoundItDoesNotList) {
    struct SOUNDCASE {
        std::string START;
        int32_t SHOWN;
        int32_t PICK;  // the row chosen, -1 none
        std::string SOUND;
    };
    // The row for no sound comes after the message sounds, so with two of them it is row 2.
    const std::string none = "[" + LTR[IL_EDITREGION + 4] + "]";
    lines rows;
    // Showing the row for no sound is not the same as choosing it. sn_laser.wav shows row 2 and is
    // kept by OK, while sn_msg_beep.wav with row 2 picked becomes empty.
    const std::vector<SOUNDCASE> cases = {
        {"sn_msg_chime.wav", 1, -1, "sn_msg_chime.wav"},
        {"sn_laser.wav", 2, -1, "sn_laser.wav"},  // no message sound: none shown, kept
        {"", 2, -1, ""},
        {"sn_laser.wav", 2, 0, "sn_msg_beep.wav"},
        {"sn_msg_beep.wav", 0, 2, ""},
    };
    for (const SOUNDCASE& c : cases) {
        small_mission();
        MISSION.WAVES[1].SOUNDNAME = c.START;
        int32_t shown = -999;
        std::string heading;
        // Rows, marked row and title are all read in one answer, while the dialog's table still
        // stands.
        answers = {look(
            [&] {
                rows = rows_of(ER_SOUND);
                shown = value_of(ER_SOUND);
                heading = title();
            },
            -1)};
        if (c.PICK >= 0) answers.push_back(choose(ER_SOUND, c.PICK));
        answers.push_back(press(ER_OK));
        EXPECT_TRUE(EDIT_REGIONFEATURES(1)) << c.START;
        EXPECT_EQ(rows, (lines{"sn_msg_beep.wav", "sn_msg_chime.wav", none}));
        EXPECT_EQ(shown, c.SHOWN) << c.START;
        EXPECT_EQ(MISSION.WAVES[1].SOUNDNAME, c.SOUND) << c.START;
        EXPECT_EQ(heading, LTR[IL_EDITREGION + 1] + "2 " + LTR[IL_OF] + " 2");
    }
}

TEST_F(ElementDialogs, AJunctionPointShowsNoActionAndKeepsItsOwnUntilOneIsPicked) {
    COURSEPTTYP& p = MISSION.COURSES[0].PTS[1];
    // Action 16 has no option in the dialog, so none is marked. OK must keep the 16 and not
    // replace it with an option's number.
    p.ACTION = 16;
    p.ACTIONPT = 1;
    int32_t action = -999, target = -999;
    lines rows;
    std::string heading;
    answers = {look(
                   [&] {
                       action = value_of(EP_ACTION);
                       target = value_of(EP_TARGET);
                       rows = rows_of(EP_TARGET);
                       heading = title();
                   },
                   -1),
               press(EP_ACTION),  // a click beside the options picks none
               press(EP_OK)};
    EXPECT_TRUE(EDIT_COURSEPTFEATURES(0, 1));
    EXPECT_EQ(action, -1);
    EXPECT_EQ(target, 1);
    // The rows count from 1 but ACTIONPT counts from 0, so the marked row 1 is the line of point
    // 2.
    EXPECT_EQ(rows, (lines{" 1: pt0", " 2: pt1", " 3: pt2"}));
    EXPECT_EQ(heading, LTR[IL_EDITCOURSEPOINT + 1] + " 2 " + LTR[IL_OF] + " 3");
    EXPECT_EQ(p.ACTION, 16);
    EXPECT_EQ(p.ACTIONPT, 1);
    // Picking an action replaces only the 16; the target chosen earlier stays with the point.
    answers = {choose(EP_ACTION, 3), press(EP_OK)};
    EXPECT_TRUE(EDIT_COURSEPTFEATURES(0, 1));
    EXPECT_EQ(p.ACTION, 3);
    EXPECT_EQ(p.ACTIONPT, 1);
}

TEST_F(ElementDialogs, ListsStopAtTheScratchLinesWithOneWarningAndIndexesOutsideOpenNothing) {
    std::vector<std::string> many;
    for (int32_t i = 0; i < TEXTBUFFSIZE + 5; i++) many.push_back("sp_" + std::to_string(i));
    set_list(SPAWNNAMELIST, many);
    // The counter runs on through the program, so only its increase counts. Five names do not fit,
    // yet they may raise just one warning between them.
    const int32_t warnings = WARNINGCOUNTER();
    size_t shown = 0;
    answers = {look([&] { shown = rows_of(ES_MODEL).size(); }, ES_OK)};
    EXPECT_TRUE(EDIT_SPAWNERFEATURES(0));
    EXPECT_EQ(shown, static_cast<size_t>(TEXTBUFFSIZE));
    EXPECT_EQ(WARNINGCOUNTER(), warnings + 1);

    before = MISSION;
    MOUSEBUT = 1;
    // Most of these indexes are the first one past what small_mission holds: one spawner, two
    // triggers, two regions and three points in course 0. A refused index must also release the
    // mouse button, just as a closed dialog does.
    EXPECT_FALSE(EDIT_SPAWNERFEATURES(1));
    EXPECT_EQ(MOUSEBUT, 0u);
    EXPECT_FALSE(EDIT_ASTEROIDFEATURES(-1));
    EXPECT_FALSE(EDIT_TRIGGERFEATURES(2));
    EXPECT_FALSE(EDIT_COURSEFEATURES(COURSEMAXN));
    EXPECT_FALSE(EDIT_COURSEPTFEATURES(0, 3));
    EXPECT_FALSE(EDIT_COURSEPTFEATURES(5, 0));
    EXPECT_FALSE(EDIT_REGIONFEATURES(2));
    EXPECT_TRUE(MISSION == before);
    // The answers are used up by now, so a dialog that opened here would have to wait for one, and
    // that shows as an error.
    EXPECT_FALSE(ISERROR()) << "no dialog waited for an answer";
}

TEST_F(ElementDialogs, TheMapShowsItsPanelAgainInTheFrameADialogClosed) {
    // The dialog's entry lines point into the routine that ran it: the frame after it must not
    // draw its table.
    numbered_letterings({&IL_OK, &IL_CANCEL, &IL_WARNING, &IL_NAME, &IL_OF, &IL_ALERT, &IL_EDITMAP, &IL_EDITTRIGGER},
                        44);
    MAPEDITORHOOKS.EDIT_TRIGGERFEATURES = EDIT_TRIGGERFEATURES;
    // Static, because the SHOW hook is a lambda without captures and can reach no local variable.
    // It is emptied by hand since it outlives one run of the test.
    static std::vector<std::string> shown;
    shown.clear();
    MAPEDITORHOOKS.SHOW = [](const MAPSTATE&) { shown.push_back(title()); };
    MISSION.TRIGGERS[0].X = MISSION.TRIGGERS[0].Y = 400;
    std::string opened;
    // The pointer on the trigger from the first frame on (at the screen's edge the map scrolls).
    answers = {then([] {
                   // 100 pixels right of and below the middle stand for 400 map units, four units
                   // to a pixel, which is where the trigger was put.
                   MOUSEX = VIEW.W / 2 + 100;  // 400, 400 on the map at its first zoom step
                   MOUSEY = VIEW.H / 2 + 100;
                   MOUSEBUT = 0;
               }),
               choose(EM_MODE, MM_PROPERTIES),
               then([] { MOUSEBUT = 1; }),
               look([&] { opened = title(); }, -1),
               type(ET_TEXT, "Elsewhere", ET_CANCEL),
               press(EM_OK)};
    EXPECT_TRUE(EDIT_MAP());
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(opened, LTR[IL_EDITTRIGGER + 1]);
    EXPECT_EQ(shown, (std::vector<std::string>(shown.size(), ""))) << "a frame showed a dialog's table";
    // Two of the six answers go to the trigger's dialog and four to the map, which matches four
    // map frames. Without this count, the check above would pass on an empty list.
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_EQ(MISSION.TRIGGERS[0].TRIGGERTEXT[1], "Gate");
}
