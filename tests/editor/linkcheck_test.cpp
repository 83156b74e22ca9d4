// The mission consistency check: one fault of every kind in one mission, read as a whole list
// in order, the readings it shares with the mission start, the catalogue's episodes, and the
// report's bounds; the mission and the campaign selection are the same afterwards.
#include "editor/linkcheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editordir_fixture.h"
#include "framework/sound.h"
#include "model/kormission.h"

namespace {

using lines = std::vector<std::string>;

// A value the kind accepts, so a name case is not also a value case.
int32_t accepted_value(int32_t KIND) {
    const ACTTYPUSRANGETYPE& r = ACTTYPUSRANGE[KIND];
    // A range of 0..0 stands for a kind without a value range, so NOLINK is stored; otherwise the
    // lower bound is taken. A message action, whose range the report prints as 1..20, gets 1.
    return r.MIN == 0 && r.MAX == 0 ? NOLINK : r.MIN;
}

// REGION is the index that add_region returned. A reference left at its empty default is no fault:
// "idle" in the fault mission has no course, commander or escort and appears only as unused.
WOBJTYP& add_object(int32_t REGION, const std::string& NAME, const std::string& COURSE = "",
                    const std::string& COMMANDER = "", const std::string& ESCORT = "") {
    WAVETYP& w = MISSION.WAVES[REGION];
    // The count is both the next free slot and the number in use. The add helpers check no limit,
    // so the caller has to stay within the array.
    WOBJTYP& o = w.OBJS[w.OBJN++];
    o.SHIPNAME = NAME;
    o.COURSENAME = COURSE;
    o.COMMANDNAME = COMMANDER;
    o.ESCORTNAME = ESCORT;
    return o;
}
int32_t add_region(const std::string& NAME) {
    MISSION.WAVES[MISSION.WAVEN].WAVENAME = NAME;
    // Gives the index of the region just filled, which is the count before the increment.
    return MISSION.WAVEN++;
}
// A course of points with the given (action, target point) pairs.
void add_course(const std::string& NAME, const std::vector<std::pair<int32_t, int32_t>>& POINTS) {
    COURSETYP& c = MISSION.COURSES[MISSION.COURSEN++];
    c.COURSENAME = NAME;
    for (const auto& [action, target] : POINTS) {
        c.PTS[c.PTN].ACTION = action;
        // The count moves on only here, so ACTION has to be written to the same point beforehand.
        c.PTS[c.PTN++].ACTIONPT = target;
    }
}
// Each entry of SPEAKERS becomes one text. An empty string makes a text without a speaker, which
// the check reports.
void add_series(const std::string& NAME, const lines& SPEAKERS) {
    TEXTSERIESTYP& s = MISSION.TEXTSERIES[MISSION.TEXTSERIESN++];
    s.TEXTSERIESNAME = NAME;
    for (const std::string& n : SPEAKERS) s.TEXTS[s.TEXTN++].OBJNAME = n;
}
CONTROLTYP& add_block(const std::string& NAME) {
    CONTROLTYP& b = MISSION.CONTROLS[MISSION.CONTROLN++];
    b.CONTROLNAME = NAME;
    return b;
}
void add_condition(CONTROLTYP& B, int32_t TYPUS, const std::string& NAME) {
    CONDTYP& c = B.CONDS[B.CONDN++];
    // The kind is kept in one byte, so a code above 255 would be cut.
    c.CONDTYPUS = static_cast<uint8_t>(TYPUS);
    c.CONDNAME = NAME;
}
// Returns the stored action so that a test can spoil a single field afterwards, as the fault
// mission does with ACTVAL = 30. TYPUS also indexes the range table and must be a valid row there.
ACTTYP& add_action(CONTROLTYP& B, int32_t TYPUS, const std::string& NAME) {
    ACTTYP& a = B.ACTS[B.ACTN++];
    a.ACTTYPUS = static_cast<uint8_t>(TYPUS);
    a.ACTNAME = NAME;
    a.ACTVAL = accepted_value(TYPUS);
    return a;
}

// Builds two campaigns and selects the fan one, with the mission named as a member of its first
// episode. Gallery lookups therefore have to leave the selected campaign and come back, which the
// first test verifies.
struct LinkCheck : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        // The system campaign's gallery episode (2) lists G0.MIS, and DUP.MIS after an earlier
        // episode listed it; T0.MIS lies in episode 1 only.
        make_campaign("sys", episode_file("Sys", {{"M0.MIS", "DUP.MIS"}, {"T0.MIS"}, {"G0.MIS", "DUP.MIS"}}));
        // FAULTS.MIS shares its episode with NEXT.MIS but not with OTHER.MIS. That makes the first
        // a valid next mission and the second a finding.
        make_campaign("fan", episode_file("Fan", {{"FAULTS.MIS", "NEXT.MIS"}, {"OTHER.MIS"}}));
        // The order fixes the indices used below: "sys" is 0 and "fan" is 1.
        set_list(CAMPAIGNDEFNAMELIST, {"sys", "fan"});
        FIRSTFANCAMPAIGN = 1;
        SYSCAMPAIGN = 0;
        // The only known sample, so "beep.wav" resolves and "nosound.wav" does not.
        set_list(SAMPLEFILES, {"beep.wav"});
        select(1);
        MISSION.FILENAME = "FAULTS.MIS";
    }
    // The sample list and the text buffer are globals. They are emptied here so that nothing
    // reaches the next test, and the base fixture is taken down last.
    void TearDown() override {
        FREE_STRINGLIST(SAMPLEFILES);
        TEXTBUFFN = 0;
        EditorDir::TearDown();
    }
    // Runs the check on an empty buffer and returns a copy of its lines, which stays valid when a
    // later run overwrites the buffer.
    static lines report(bool UNUSED) {
        // CHECK_LINKS appends behind whatever the buffer holds, so without this reset the findings
        // of an earlier run would come back too.
        TEXTBUFFN = 0;
        CHECK_LINKS(UNUSED);
        return lines(TEXTBUFF, TEXTBUFF + TEXTBUFFN);
    }
};

// One fault of every finding, every other name in use and resolving.
void make_fault_mission() {
    MISSION.PLAYER.SHIPNAME = "falcon";
    MISSION.PLAYER.COURSENAME = "lost_way";
    // Both names resolve to the object "wing", so only their being equal is reported.
    MISSION.PLAYER.COMMANDNAME = MISSION.PLAYER.ESCORTNAME = "wing";
    const int32_t home = add_region("home");
    add_object(home, "wing", "patrol");
    // Carries two faults, an unknown course and commander = escort. The action that destroys
    // "stray" refers to it, which keeps it out of the unused list.
    add_object(home, "stray", "nowhere", "wing", "wing");
    add_object(home, "idle");
    // An object without a name yields no line in either expected list.
    add_object(home, "");
    add_region("raid");
    // Targets count from 0 while the report counts points from 1. Point 1 targets index 0, itself;
    // point 2 targets index 3, one past the last index 2; point 3 has nothing after it to continue
    // to.
    add_course("patrol", {{3, 0}, {4, 3}, {0, 0}});
    add_course("unused_way", {{1, 0}});
    // The second text has no speaker. No action names this series, yet the expected unused list
    // leaves it out and holds only "chatter".
    add_series("briefing", {"Command", ""});
    add_series("alarm", {"Command"});
    add_series("chatter", {"wing"});
    MISSION.TRIGGERS[MISSION.TRIGGERN++].TRIGGERNAME = "gate";
    MISSION.TRIGGERS[MISSION.TRIGGERN++].TRIGGERNAME = "spare";
    for (const char* n : {"alarm_on", "idle_switch"})
        MISSION.SWITCHES[SWITCHRESERVEDN + MISSION.SWITCHN++].SWITCHNAME = n;
    // The mission's own clocks lie behind the reserved ones, and CLOCKN counts only its own. The
    // first therefore goes to index CLOCKRESERVEDN. Switches and counters are stored the same way.
    for (const char* n : {"countdown", "idle_clock"}) MISSION.CLOCKS[CLOCKRESERVEDN + MISSION.CLOCKN++].CLOCKNAME = n;
    for (const char* n : {"score", "idle_count"})
        MISSION.COUNTERS[COUNTERRESERVEDN + MISSION.COUNTERN++].COUNTERNAME = n;
    // "Command" speaks in two series and so counts as used; "Ghost" speaks nowhere.
    for (const char* n : {"Command", "Ghost"}) MISSION.AVATARNAMES[MISSION.AVATARNAMEN++] = n;

    // A prefix in the name decides what is looked up: "waypoint ghost" in a counter condition asks
    // for an object, while plain "scroe" asks for a counter. The tenth condition resolves, so this
    // block gives nine findings.
    CONTROLTYP& checks = add_block("checks");
    for (const auto& [typus, name] : std::vector<std::pair<int32_t, std::string>>{
             {CONDCOUNTER, "waypoint ghost"},
             {CONDCOUNTER, "aggressors nobody"},
             {CONDCOUNTER, "scroe"},
             {CONDCLOCK, "region nowhere"},
             {CONDCLOCK, "cloq"},
             {CONDSWITCH, "object phantom"},
             {CONDSWITCH, "campaign fan"},  // a campaign, but not of the system list
             {CONDSWITCH, "trigger nogate"},
             {CONDSWITCH, "alarmon"},
             {CONDSWITCH, "trigger gate"}})
        add_condition(checks, typus, name);
    CONTROLTYP& uses = add_block("uses");
    add_condition(uses, CONDCOUNTER, "score");
    add_condition(uses, CONDSWITCH, "alarm_on");
    // The report numbers actions by position, so inserting or moving an entry shifts the expected
    // lines. Actions 1, 3, 11, 14, 17 and 18 resolve and leave gaps in that numbering.
    for (const auto& [typus, name] : std::vector<std::pair<int32_t, std::string>>{
             {ACTACTIVATEREGION, "raid"},
             {ACTACTIVATEREGION, "nowhere"},
             {ACTSHOWMESSAGE, "alarm"},
             {ACTSTARTTEXTSERIE, "nomessage"},
             {ACTPLAYSOUND, "nosound.wav"},
             {ACTMARKTARGETTYPE, "nothing"},
             {ACTASSIGNCOURSE, "noway"},
             {ACTUNLOCKCONTROLBLOCK, "noblock"},
             {ACTLOCKTRIGGER, "notrigger"},
             {ACTADDCOUNTER, "noscore"},
             {ACTSTARTCLOCK, "countdown"},
             {ACTSTARTCLOCK, "noclock"},
             {ACTSWITCHON, "noswitch"},
             {ACTDESTROYOBJECT, "stray"},
             {ACTDESTROYOBJECT, "phantom"},
             {ACTUNLOCKCAMPAIGN, "nocampaign"},
             {ACTREVEALGALLERY, "G0.MIS"},
             {ACTREVEALGALLERY, "DUP.MIS"},  // also in an earlier episode: play finds it in the gallery's
             {ACTREVEALGALLERY, "T0.MIS"},
             {ACTNEXTMISSION, "OTHER.MIS"}})
        add_action(uses, typus, name);
    // "uses" already holds 20 actions, the limit for a block, so the remaining cases need a block
    // of their own.
    CONTROLTYP& more = add_block("more");
    add_action(more, ACTNEXTMISSION, "NEXT.MIS");
    add_action(more, ACTSHOWMESSAGE, "alarm").ACTVAL = 30;  // resolves, but its value is out of range
    // Makes "uses" an interrupt target. Only together with this call does the lock in the next
    // action become a finding.
    add_action(more, ACTCALLINTERRUPT, "uses");
    add_action(more, ACTLOCKCONTROLBLOCK, "uses");  // may freeze the script for good
    // The counterpart without a finding: "checks" is locked as well, but no action calls it as an
    // interrupt.
    add_action(more, ACTLOCKCONTROLBLOCK, "checks");
}

// Expected ahead of the faults when unused elements are asked for. Lines are compared exactly,
// including the two blanks after "idle" and the closing ^.
const lines UNUSEDLINES = {
    " > course \"unused_way\" not used^",
    " > playername \"falcon\" not used^",
    " > region \"home\" / objectname \"idle\"  not used^",
    " > textserie \"chatter\" not used^",
    " > trigger \"spare\" not used^",
    " > switch \"idle_switch\" not used^",
    " > clock \"idle_clock\" not used^",
    " > counter \"idle_count\" not used^",
    " > avatarname \"Ghost\" not used^",
};
// The order is part of the expectation: player, regions, courses, messages, then control blocks,
// with the conditions of a block before its actions.
const lines FAULTLINES = {
    " > player / course \"lost_way\" not found^",
    " > player / commander = escort^",
    " > region \"home\" / object \"stray\" / course \"nowhere\" not found^",
    " > region \"home\" / object \"stray\" / commander = escort^",
    " > course \"patrol\" / point 1 / jumping to myself^",
    " > course \"patrol\" / point 2 / target not found^",
    " > course \"patrol\" / point 3 / continuing without further points^",
    " > message \"briefing\" / text 2 /  no name assigned^",
    " > controlblock \"checks\" / condition 1 / object-waypoint-counter / object \"ghost\" not found^",
    " > controlblock \"checks\" / condition 2 / object-aggressors-counter / object \"nobody\" not found^",
    " > controlblock \"checks\" / condition 3 / counter \"scroe\" not found^",
    " > controlblock \"checks\" / condition 4 / region-clock / region \"nowhere\" not found^",
    " > controlblock \"checks\" / condition 5 / clock \"cloq\" not found^",
    " > controlblock \"checks\" / condition 6 / object-switch / object \"phantom\" not found^",
    " > controlblock \"checks\" / condition 7 / campaign-lock-switch / campaign \"fan\" not found^",
    " > controlblock \"checks\" / condition 8 / trigger \"nogate\" not found^",
    " > controlblock \"checks\" / condition 9 / switch \"alarmon\" not found^",
    " > controlblock \"uses\" / action 2 / region \"nowhere\" not found^",
    " > controlblock \"uses\" / action 4 / message \"nomessage\" not found^",
    " > controlblock \"uses\" / action 5 / sound \"nosound.wav\" not found^",
    " > controlblock \"uses\" / action 6 / target type \"nothing\" not found^",
    " > controlblock \"uses\" / action 7 / course \"noway\" not found^",
    " > controlblock \"uses\" / action 8 / controlblock \"noblock\" not found^",
    " > controlblock \"uses\" / action 9 / trigger \"notrigger\" not found^",
    " > controlblock \"uses\" / action 10 / counter \"noscore\" not found^",
    " > controlblock \"uses\" / action 12 / clock \"noclock\" not found^",
    " > controlblock \"uses\" / action 13 / switch \"noswitch\" not found^",
    " > controlblock \"uses\" / action 15 / object \"phantom\" not found^",
    " > controlblock \"uses\" / action 16 / campaign \"nocampaign\" not found^",
    " > controlblock \"uses\" / action 19 / mission \"T0.MIS\" not part of gallery episode^",
    " > controlblock \"uses\" / action 20 / mission \"OTHER.MIS\" not part of current episode^",
    " > controlblock \"more\" / action 2 / \"show message\" has the value 30, not 1..20^",
    " > controlblock \"more\" / action 4 / controlblock \"uses\" is an interrupt target: locked before it fires, it "
    "stops the script^",
};

TEST_F(LinkCheck, EveryFaultOnceInSectionOrderWithAndWithoutTheUnusedElements) {
    make_fault_mission();
    const MISSIONTYP before = MISSION;
    // A list a screen keeps in the shared buffer stays ahead of the findings.
    TEXTBUFFN = 0;
    TEXTBUFF_ADD("kept");
    CHECK_LINKS(false);
    EXPECT_EQ(lines(TEXTBUFF, TEXTBUFF + TEXTBUFFN), joined_lines({"kept"}, FAULTLINES));
    // report empties the buffer first, so "kept" is gone and the unused lines lead.
    EXPECT_EQ(report(true), joined_lines(UNUSEDLINES, FAULTLINES));
    // A report only: nothing of the mission changes, and the fan campaign is selected again
    // after the gallery lookups in the system campaign.
    EXPECT_TRUE(MISSION == before);
    EXPECT_EQ(CAMPAIGN, 1);
    EXPECT_EQ(FILES[FID_MIS].DIRNAME, "campaign/fan/mission");
    // Names that do not resolve are findings, not errors, so the error state has to stay clear.
    EXPECT_FALSE(ISERROR()) << error_message();
}

TEST_F(LinkCheck, NamesReadAsTheMissionStartReadsThem) {
    struct CASE {
        const char* WHAT;
        bool CONDITION;
        int32_t TYPUS;
        const char* NAME;
        // Holds only the end of the line; the loop puts the block and the step in front.
        std::string FINDING;  // "" for none
    };
    // After a prefix one character is skipped, whatever it is. "waypoint_raider" and "region-home"
    // therefore resolve, while "objectraider" loses its r and looks for "aider". Reserved counters
    // are accepted in a condition but not in an action.
    const std::vector<CASE> cases = {
        {"prefix without a blank", true, CONDCOUNTER, "waypoint_raider", ""},
        {"prefix glued to the name", true, CONDSWITCH, "objectraider", "object-switch / object \"aider\" not found^"},
        {"region prefix, any character", true, CONDCLOCK, "region-home", ""},
        {"reserved counter in a condition", true, CONDCOUNTER, "health (%)", ""},
        {"reserved counter in an action", false, ACTSETCOUNTER, "health (%)", "counter \"health (%)\" not found^"},
        {"reserved switch in an action", false, ACTSWITCHON, SWITCHRESERVEDNAME[0],
         "switch \"" + std::string(SWITCHRESERVEDNAME[0]) + "\" not found^"},
        {"system campaign lock", true, CONDSWITCH, "campaign sys", ""},
        {"empty object name, unnamed player", false, ACTDESTROYOBJECT, "", "object \"\" not found^"},
        {"empty waypoint name, unnamed player", true, CONDCOUNTER, "waypoint ",
         "object-waypoint-counter / object \"\" not found^"},
        {"target type keyword", false, ACTMARKTARGETTYPE, "hunter", ""},
        {"known sample", false, ACTPLAYSOUND, "beep.wav", ""},
        {"fan campaign unlocked", false, ACTUNLOCKCAMPAIGN, "fan", ""},
        {"case matters", false, ACTACTIVATEREGION, "Home", "region \"Home\" not found^"},
        {"play music names nothing", false, ACTPLAYMUSIC, "anything", ""},
    };
    for (const CASE& c : cases) {
        // Every case starts from an empty mission, so its step is always number 1 of the only
        // block and no earlier case adds findings.
        clear_mission(MISSION);
        MISSION.FILENAME = "FAULTS.MIS";
        const int32_t home = add_region("home");
        add_object(home, "raider");
        CONTROLTYP& b = add_block("b");
        if (c.CONDITION)
            add_condition(b, c.TYPUS, c.NAME);
        else
            add_action(b, c.TYPUS, c.NAME);
        const std::string step = c.CONDITION ? " / condition 1 / " : " / action 1 / ";
        // No finding has to become an empty list, not a list with one empty line.
        const lines expected = !c.FINDING.empty() ? lines{" > controlblock \"b\"" + step + c.FINDING} : lines{};
        EXPECT_EQ(report(false), expected) << c.WHAT;
    }
}

// The unused list asks the rename check whether a name is referenced: an unnamed course or
// avatar name is unused although unnamed objects and actions without a name exist, since
// nothing can name it in play.
TEST_F(LinkCheck, UnnamedElementsAreUnused) {
    add_course("", {});
    MISSION.AVATARNAMES[MISSION.AVATARNAMEN++] = "";
    add_object(add_region("home"), "");
    // The action's empty name equals the empty course name, so a plain comparison of names would
    // wrongly count that course as used.
    add_action(add_block("b"), ACTASSIGNCOURSE, "");
    const lines unused = report(true);
    // Only the presence of the line is tested, because the same report may hold other findings
    // about this mission.
    EXPECT_NE(std::find(unused.begin(), unused.end(), " > course \"\" not used^"), unused.end());
    EXPECT_NE(std::find(unused.begin(), unused.end(), " > avatarname \"\" not used^"), unused.end());
}

// NEXT.MIS is listed by the selected campaign, but the current mission is in no episode. The
// finding therefore names the current mission instead of the target.
TEST_F(LinkCheck, NextMissionOfAMissionNoEpisodeLists) {
    MISSION.FILENAME = "LOOSE.MIS";
    add_action(add_block("b"), ACTNEXTMISSION, "NEXT.MIS");
    EXPECT_EQ(report(false),
              lines{" > controlblock \"b\" / action 1 / current mission \"LOOSE.MIS\" not part of any episode^"});
}

// A finding keeps its line end when it is cut to the line, and a report that fills the list
// keeps its first findings and says the rest were dropped.
TEST_F(LinkCheck, LongFindingsAndAFullList) {
    const std::string longname(300, 'x');
    CONTROLTYP& b = add_block("b");
    add_action(b, ACTACTIVATEREGION, longname);
    const lines one = report(false);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].size(), 255u);
    // The text before the name takes 41 characters, so 213 of the 300 x remain in the first 254,
    // and the ^ is the 255th.
    EXPECT_EQ(one[0], (" > controlblock \"b\" / action 1 / region \"" + longname).substr(0, 254) + "^");

    // 100 blocks of 10 unresolved conditions and 20 unresolved actions: 3000 findings.
    clear_mission(MISSION);
    for (int32_t i = 0; i < CONTROLMAXN; i++) {
        CONTROLTYP& c = add_block("b" + std::to_string(i));
        for (int32_t j = 0; j < CONDMAXN; j++) add_condition(c, CONDCOUNTER, "nothing");
        for (int32_t j = 0; j < ACTMAXN; j++) add_action(c, ACTSETCOUNTER, "nothing");
    }
    TEXTBUFFN = 0;
    TEXTBUFF_ADD("kept");
    CHECK_LINKS(false);
    // The buffer is exactly full: "kept" in entry 0, 998 findings, and the closing notice in the
    // last entry. The other 2002 findings are dropped.
    ASSERT_EQ(TEXTBUFFN, TEXTBUFFSIZE);
    EXPECT_EQ(TEXTBUFF[0], "kept");
    EXPECT_EQ(TEXTBUFF[1], " > controlblock \"b0\" / condition 1 / counter \"nothing\" not found^");
    // Entry 998 is finding 998: block 33 (30 findings a block), its eighth.
    EXPECT_EQ(TEXTBUFF[TEXTBUFFSIZE - 2], " > controlblock \"b33\" / condition 8 / counter \"nothing\" not found^");
    EXPECT_EQ(TEXTBUFF[TEXTBUFFSIZE - 1], " > further findings not shown^");
    // Running out of room is told by the notice alone and raises no error.
    EXPECT_FALSE(ISERROR()) << error_message();
}

}  // namespace
