// The choices of the condition and action dialogs over the fixture mission: every list in its
// order (each line resolving as the mission start reads it), the selection rule, the value a
// kind starts with, the check of typed values and the entry lines; and the block list's
// operations with their names and selections.
#include "editor/condactlists.h"

#include <string>
#include <vector>

#include "editor/controllist.h"
#include "editordir_fixture.h"
#include "framework/sound.h"
#include "game/play/missionfixture.h"
#include "game/play/namelookup.h"
#include "model/korcommon.h"
#include "scripteddialogs.h"

namespace {

// Calls the list builders and block operations directly, with no dialog open. A builder leaves its
// names at a fixed offset of the global TEXTBUFF and returns their count; the helpers copy them
// out at once, because the next build may overwrite them. The two tests of list order then pass
// every name to the lookup that a mission start uses, so a line that could be chosen but not found
// fails here. The remaining tests check the rules applied to a chosen line, and the block tests
// reuse the same fixture with three small blocks of their own.
const lines COUNTERS = [] {
    lines l(COUNTERRESERVEDNAME, COUNTERRESERVEDNAME + COUNTERRESERVEDN);
    return l;
}();
// The clock and switch tables are cut where the implied names begin. Region clocks are numbered
// from CLOCKWAVEINDEX on, so "region home" comes straight after the last reserved clock, as the
// trigger switches do after the reserved switches.
const lines CLOCKS(CLOCKRESERVEDNAME, CLOCKRESERVEDNAME + CLOCKWAVEINDEX);
const lines SWITCHES(SWITCHRESERVEDNAME, SWITCHRESERVEDNAME + SWITCHTRIGGERINDEX);

struct CondActLists : EditorDir {
    // write_mission puts its file into the campaign selected at that moment, so the gallery
    // missions need select(0) before them and the fixture's own need select(1). That last select
    // also leaves the fan campaign current, which the element test relies on when it expects
    // CAMPAIGN to be 1.
    void SetUp() override {
        EditorDir::SetUp();
        letterings();
        // The system campaign's gallery episode (2) lists G0.MIS and G1.MIS; the fixture
        // mission lies in the fan campaign's first episode.
        make_campaign("sys", episode_file("Sys", {{"M0.MIS"}, {"T0.MIS"}, {"G0.MIS", "G1.MIS"}}));
        make_campaign("fan", episode_file("Fan", {{"FIXTURE.MIS", "NEXT.MIS"}, {"OTHER.MIS"}}));
        set_list(CAMPAIGNDEFNAMELIST, {"sys", "fan"});
        set_list(CAMPAIGNNAMELIST, {"System", "Frontier"});
        FIRSTFANCAMPAIGN = 1;
        SYSCAMPAIGN = 0;
        select(0);
        write_mission("G0.MIS", "Gallery one", false);
        write_mission("G1.MIS", "Gallery two", false);
        select(1);
        write_mission("FIXTURE.MIS", "Fixture", false);
        write_mission("NEXT.MIS", "Next", false);
        // beep.wav is here to be left out: the "play sound" list is expected to hold just the two
        // sn_msg_ files.
        set_list(SAMPLEFILES, {"beep.wav", "sn_msg_alarm.wav", "sn_msg_hello.wav"});
        make_fixture_mission(MISSION);
    }
    void TearDown() override {
        FREE_STRINGLIST(SAMPLEFILES);
        TEXTBUFFN = 0;
        EditorDir::TearDown();
    }
    // Returns a copy of the names, so a test can build another list and still compare this one.
    // The count comes from the builder, since entries of an earlier and longer list may still
    // stand behind the last name.
    static lines conditions(int32_t KIND) {
        const int32_t n = build_condition_names(KIND);
        return lines(TEXTBUFF + CONDNAMEBUFF, TEXTBUFF + CONDNAMEBUFF + n);
    }
    static lines elements(int32_t KIND) {
        const int32_t n = build_action_elements(KIND);
        return lines(TEXTBUFF + ACTELEMENTBUFF, TEXTBUFF + ACTELEMENTBUFF + n);
    }
    // The display texts run parallel to the element names of the latest build. They carry no count
    // of their own, so the caller passes the number of lines it expects.
    static lines element_texts(int32_t N) { return lines(action_element_texts(), action_element_texts() + N); }
};

// Each kind is tried with a named and an unnamed player ship. Without a name the falcon lines
// disappear from the waypoints, aggressors and objects and the other lines move up, while the
// clock list stays the same because no clock depends on a ship.
TEST_F(CondActLists, ConditionNamesInOrderAndEachResolves) {
    struct CASE {
        int32_t KIND;
        bool PLAYERNAMED;
        lines IMPLIEDANDUSER;  // after the reserved names
    };
    const CASE cases[] = {
        {CONDCOUNTER,
         true,
         {"waypoint falcon", "waypoint scout", "waypoint raider", "aggressors falcon", "aggressors scout",
          "aggressors raider", "score", "waves"}},
        {CONDCOUNTER,
         false,
         {"waypoint scout", "waypoint raider", "aggressors scout", "aggressors raider", "score", "waves"}},
        {CONDCLOCK, true, {"region home", "region raid_north", "region raid_south", "countdown", "delay"}},
        {CONDCLOCK, false, {"region home", "region raid_north", "region raid_south", "countdown", "delay"}},
        {CONDSWITCH,
         true,
         {"trigger gate", "trigger nav_1", "trigger nav_2", "campaign sys", "object falcon", "object scout",
          "object raider", "alarm", "docked"}},
        {CONDSWITCH,
         false,
         {"trigger gate", "trigger nav_1", "trigger nav_2", "campaign sys", "object scout", "object raider", "alarm",
          "docked"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(CONDTYPUSNAME[c.KIND]) + (c.PLAYERNAMED ? " named player" : " unnamed player"));
        // Built again for every case, because an earlier case may have cleared the player's ship
        // name.
        make_fixture_mission(MISSION);
        if (!c.PLAYERNAMED) MISSION.PLAYER.SHIPNAME.clear();
        const lines& reserved = c.KIND == CONDCOUNTER ? COUNTERS : (c.KIND == CONDCLOCK ? CLOCKS : SWITCHES);
        const lines got = conditions(c.KIND);
        EXPECT_EQ(got, joined_lines(reserved, c.IMPLIEDANDUSER));
        for (const std::string& name : got) {
            CONDTYP cond;
            cond.CONDTYPUS = static_cast<uint8_t>(c.KIND);
            cond.CONDNAME = name;
            // The lookup writes its result into CONDINDEX; NONE there means that the mission start
            // would not know the name.
            resolve_condition(cond);
            EXPECT_NE(cond.CONDINDEX, NONE) << name;
        }
    }
}

TEST_F(CondActLists, ActionElementsOfEveryKindResolveAndTheCampaignStaysSelected) {
    const lines regions = {"home", "raid_north", "raid_south"}, courses = {"patrol_east", "patrol_west", "dock"};
    const lines blocknames = {"start", "gate", "end", "patrol", "defence", "campaign", "hold"};
    const lines triggers = {"gate", "nav_1", "nav_2"}, objects = {"falcon", "scout", "raider"};
    lines targets;
    // The dialog shows target types in the order of TARGTYPINDEX, not of their numbers, so the
    // expected list goes through the same table.
    for (int32_t t : TARGTYPINDEX) targets.push_back(TARGTYPNAME[t]);
    // The tests run from the top and the first match decides. The open ranges depend on that: "K
    // <= ACTSHOWMESSAGE" means the message kinds only because the region kinds have already
    // returned. A new kind placed between existing numbers falls into whichever range encloses it.
    auto expected = [&](int32_t K) -> lines {
        if (K <= ACTENABLEMINIONOVERWRITE) return regions;
        if (K <= ACTSHOWMESSAGE) return {"alarm"};  // never the briefing, series 0
        if (K == ACTPLAYSOUND) return {"sn_msg_alarm.wav", "sn_msg_hello.wav"};
        if (K == ACTMARKTARGETTYPE) return targets;
        if (K == ACTBYPASSCOURSE || K == ACTSTRAIGHTCOURSE || (K >= ACTASSIGNCOURSE && K <= ACTASSIGNCOURSERND))
            return courses;
        if (K >= ACTLOCKCONTROLBLOCK && K <= ACTCALLINTERRUPT) return blocknames;
        if (K >= ACTLOCKTRIGGER && K <= ACTHIDETRIGGER) return triggers;
        if (K >= ACTSETCOUNTER && K <= ACTCOUNTERTOPOINTS) return {"score", "waves"};
        if (K >= ACTSTARTCLOCK && K <= ACTSHOWCLOCK) return {"countdown", "delay"};
        if (K == ACTSWITCHON || K == ACTSWITCHOFF) return {"alarm", "docked"};
        if (K >= ACTTYPUSFIRSTOBJINDEX && K <= ACTTYPUSLASTOBJINDEX) return objects;
        if (K == ACTUNLOCKCAMPAIGN) return {"sys"};
        if (K == ACTREVEALGALLERY) return {"G0.MIS", "G1.MIS"};
        if (K == ACTNEXTMISSION) return {"FIXTURE.MIS", "NEXT.MIS"};
        return {};  // "play music" and the kinds that name nothing
    };
    for (int32_t k = 0; k < ACTTYPUSN; k++) {
        SCOPED_TRACE(ACTTYPUSNAME[k]);
        const lines got = elements(k);
        EXPECT_EQ(got, expected(k));
        catalogue_answers answers;
        for (const std::string& name : got) {
            ACTTYP a;
            a.ACTTYPUS = static_cast<uint8_t>(k);
            a.ACTNAME = name;
            EXPECT_NE(action_index(a, answers), NONE) << name;
        }
        // The gallery list reads missions of the system campaign while the fan campaign is being
        // edited. Checking after every kind shows that the builder has put back both the campaign
        // number and the mission directory; otherwise a later save would go to the wrong campaign.
        EXPECT_EQ(CAMPAIGN, 1);
        EXPECT_EQ(FILES[FID_MIS].DIRNAME, "campaign/fan/mission");
    }
    // The display names beside campaigns and missions.
    build_action_elements(ACTUNLOCKCAMPAIGN);
    EXPECT_EQ(element_texts(1), lines{"System"});
    build_action_elements(ACTREVEALGALLERY);
    EXPECT_EQ(element_texts(2), (lines{"Gallery one", "Gallery two"}));
    build_action_elements(ACTNEXTMISSION);
    EXPECT_EQ(element_texts(2), (lines{"Fixture", "Next"}));
    // Outside developer mode no gallery; a mission in no episode has no next missions.
    DEVMODE = false;
    EXPECT_EQ(elements(ACTREVEALGALLERY), lines{});
    MISSION.FILENAME = "LOOSE.MIS";
    EXPECT_EQ(elements(ACTNEXTMISSION), lines{});
    EXPECT_EQ(CAMPAIGN, 1);
    EXPECT_FALSE(ISERROR()) << error_message();
}

// Every wave is filled to its limit with names s0, s1 and so on, numbered through without gaps, so
// the last line tells how many fitted. The player's name is cleared because "waypoint falcon"
// would take one place and the list would end at s969.
TEST_F(CondActLists, AFullListIsCutWithOneWarning) {
    MISSION.PLAYER.SHIPNAME.clear();
    MISSION.WAVEN = WAVEMAXN;
    for (int32_t r = 0; r < WAVEMAXN; r++) {
        MISSION.WAVES[r].OBJN = WOBJMAXN;
        for (int32_t o = 0; o < WOBJMAXN; o++)
            MISSION.WAVES[r].OBJS[o].SHIPNAME = "s" + std::to_string(r * WOBJMAXN + o);
    }
    // 23 reserved names, then 2500 waypoints and 2500 aggressors, of which 971 fit.
    const lines got = conditions(CONDCOUNTER);
    // 23 reserved names and 971 waypoints make 994 lines, which is all the room from CONDNAMEBUFF
    // to the end of TEXTBUFF. The waypoints start at s0, so the last one is s970.
    ASSERT_EQ(got.size(), static_cast<size_t>(TEXTBUFFSIZE - CONDNAMEBUFF));
    EXPECT_EQ(got.back(), "waypoint s970");
    EXPECT_EQ(logged_with("WARNING: the list of").size(), 1u);
    // The element list ends at ACTKINDBUFF entries, the offset at which the kind names start, so a
    // full object list can't run into them. The log is not emptied in between, hence two warnings
    // in total.
    EXPECT_EQ(elements(ACTIMMORTALOBJECT).size(), static_cast<size_t>(ACTKINDBUFF));
    EXPECT_EQ(logged_with("WARNING: the list of").size(), 2u);
    EXPECT_FALSE(ISERROR()) << error_message();
}

// With "score" in rows 1 and 2 the answer is 2, so the search goes on past the first hit. A
// missing name is replaced in the condition itself by the first row, and the operator and bound go
// with it, as they belonged to the lost name. With no rows there is nothing to take, so the
// condition stays as it was.
TEST_F(CondActLists, SelectionRuleTakesTheLastEqualLineOrTheFirstLine) {
    const std::string rows[] = {"kills", "score", "score", "waves"};
    struct CASE {
        std::string NAME;
        int32_t N;
        int32_t LINE;
        std::string AFTER;
        bool RESET;  // operator and bound start again
    };
    const CASE cases[] = {
        {"score", 4, 2, "score", false},
        {"waves", 4, 3, "waves", false},
        {"gone", 4, 0, "kills", true},  // a deleted counter
        {"gone", 0, -1, "gone", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME + " of " + std::to_string(c.N));
        CONDTYP cond;
        cond.CONDNAME = c.NAME;
        // Operator 1 and bound 7 differ from the reset values, so a reset can't pass unnoticed.
        cond.CONDOP = 1;
        cond.CONDVAL = 7;
        EXPECT_EQ(select_condition_name(cond, rows, c.N), c.LINE);
        EXPECT_EQ(cond.CONDNAME, c.AFTER);
        EXPECT_EQ(cond.CONDOP, c.RESET ? 0 : 1);
        EXPECT_EQ(cond.CONDVAL, c.RESET ? 0 : 7);
    }
    // Kinds that name nothing lose their name; an empty element list keeps it.
    ACTTYP a;
    a.ACTTYPUS = ACTWINMISSION;
    a.ACTNAME = "left over";
    // Both calls return NONE, so the return value doesn't tell the two cases apart; only the name
    // does. Clearing it for "play music" too would lose a title merely because no list could be
    // offered.
    EXPECT_EQ(select_action_element(a, 0), NONE);
    EXPECT_EQ(a.ACTNAME, "");
    a.ACTTYPUS = ACTPLAYMUSIC;
    a.ACTNAME = "theme";
    EXPECT_EQ(select_action_element(a, 0), NONE);
    EXPECT_EQ(a.ACTNAME, "theme");
}

// The starting value is 0 wherever the range allows it, otherwise the minimum: "set counter"
// reaches below 0 and starts at 0, "randomize counter" starts at its minimum of 2. A kind without
// a value gets NOLINK.
TEST_F(CondActLists, ValueResetOfAKindAndTheLowestKindOfAGroup) {
    struct CASE {
        int32_t KIND;
        int32_t VALUE;
    };
    const CASE cases[] = {
        {ACTACTIVATEREGION, NOLINK},  // no value
        {ACTSETCOUNTER, 0},           // its minimum lies below 0
        {ACTRANDOMIZECOUNTER, 2},     // a positive minimum
        {ACTSHOWCLOCK, 0},            // a minimum of 0
    };
    for (const CASE& c : cases) {
        ACTTYP a;
        a.ACTTYPUS = static_cast<uint8_t>(c.KIND);
        // 12345 is none of the expected values, so a reset that does nothing fails in every case.
        a.ACTVAL = 12345;
        reset_action_value(a);
        EXPECT_EQ(a.ACTVAL, c.VALUE) << ACTTYPUSNAME[c.KIND];
    }
    EXPECT_EQ(first_kind_of_group(1), ACTSTARTTEXTSERIE);
    EXPECT_EQ(first_kind_of_group(9), ACTMARKTARGETTYPE);
    // Groups count from 0, so ACTGROUPN is the first number past the last group and yields NONE.
    EXPECT_EQ(first_kind_of_group(ACTGROUPN), NONE);
    // The kinds of the message group, in kind order, mapped to their numbers.
    ASSERT_EQ(build_action_kinds(1), 3);
    EXPECT_EQ(lines(TEXTBUFF + ACTKINDBUFF, TEXTBUFF + ACTKINDBUFF + 3),
              (lines{"start message", "show message", "clear messages"}));
    // LIST turns a row of the kind list into the kind's number. It is needed because a group's
    // rows count from 0 whatever numbers its kinds have.
    EXPECT_EQ(LIST[2], ACTCLEARMESSAGES);
}

TEST_F(CondActLists, ValueTexts) {
    struct CASE {
        const char* TEXT;
        int32_t VERDICT;
        int32_t VAL;
    };
    // "divide counter": -999999 .. 999999
    const CASE cases[] = {
        {"", VALUE_EMPTY, 5},
        {"abc", VALUE_NONUMBER, 5},
        {"-", VALUE_NONUMBER, 5},
        {"1-2", VALUE_NONUMBER, 5},
        {"-1000000", VALUE_OUTOFRANGE, 5},
        {"1000000", VALUE_OUTOFRANGE, 5},
        {"-999999", VALUE_OK, -999999},
        {"999999", VALUE_OK, 999999},
        {"0", VALUE_OK, 0},
        {"99999999999", VALUE_NONUMBER, 5},
    };
    const ACTTYPUSRANGETYPE& r = ACTTYPUSRANGE[ACTDIVCOUNTER];
    for (const CASE& c : cases) {
        // 5 shows whether the value was written: a refused or empty text must leave it alone. Both
        // ends of the range are accepted. 99999999999 doesn't fit into 32 bits and therefore
        // counts as no number, not as out of range.
        int32_t v = 5;
        EXPECT_EQ(check_value_text(c.TEXT, r.MIN, r.MAX, v), c.VERDICT) << c.TEXT;
        EXPECT_EQ(v, c.VAL) << c.TEXT;
    }
}

// The lines are built from the raw fields. A name is cut to 60 characters, operator 1 reads ">="
// and 0 reads "<=". A switch shows "=" and one of two words chosen by CONDVAL. The first line
// reads "counter" although no kind was set, so a fresh condition is a counter.
TEST_F(CondActLists, EntryLines) {
    CONDTYP c;
    c.CONDNAME = std::string(70, 'x');
    c.CONDOP = 1;
    c.CONDVAL = 3;
    EXPECT_EQ(condition_line(c), "counter [" + std::string(60, 'x') + "] >= 3");
    c.CONDTYPUS = CONDCLOCK;
    c.CONDNAME = "region home";
    c.CONDOP = 0;
    EXPECT_EQ(condition_line(c), "clock [region home] <= 3");
    c.CONDTYPUS = CONDSWITCH;
    c.CONDNAME = "alarm";
    c.CONDVAL = 0;
    EXPECT_EQ(condition_line(c), "switch [alarm] = control+5");
    c.CONDVAL = 1;
    EXPECT_EQ(condition_line(c), "switch [alarm] = control+6");
    ACTTYP a;
    a.ACTTYPUS = ACTSHOWMESSAGE;
    a.ACTNAME = "alarm";
    a.ACTVAL = 1;
    EXPECT_EQ(action_line(a), "show message [alarm] [1]");
    a.ACTTYPUS = ACTACTIVATEREGION;
    a.ACTVAL = NOLINK;
    EXPECT_EQ(action_line(a), "activate region [alarm]");
    // ACTNAME still holds "alarm", yet the line shows only the value: the kind decides whether a
    // name appears, not whether the field is filled.
    a.ACTTYPUS = ACTZOOM;
    a.ACTVAL = 4;
    EXPECT_EQ(action_line(a), "zoom [4]");
}

// ---- the block list ----

struct ControlList : CondActLists {
    // The base set-up comes first because it fills MISSION; setting CONTROLN to 0 afterwards drops
    // the fixture's blocks, so the row numbers in the test start from a list of three.
    void SetUp() override {
        CondActLists::SetUp();
        MISSION.CONTROLN = 0;
        for (const char* n : {"wave_a", "wave_b", "boss"}) add_block(MISSION, n, false, true);
    }
    static lines names() {
        lines l;
        for (int32_t i = 0; i < MISSION.CONTROLN; i++) l.push_back(MISSION.CONTROLS[i].CONTROLNAME);
        return l;
    }
};

// Each operation returns the row to select next, and the names are compared after each group of
// steps. The "win mission" action goes into "boss" first, so the pasted copies can be seen to
// carry a block's contents along with its name.
TEST_F(ControlList, CutPasteDuplicateAndMove) {
    add_action(MISSION.CONTROLS[2], ACTWINMISSION, "");
    // Cut at the end of the list: the selection moves up to the new last block.
    EXPECT_EQ(cut_block(2), 1);
    EXPECT_EQ(names(), (lines{"wave_a", "wave_b"}));
    EXPECT_TRUE(EDITORCLIPBOARD.GLOBBUFFCONTROLFLAG);
    // Its name is free: the first paste keeps it, the second takes one "_".
    EXPECT_EQ(paste_block(0), 0);
    EXPECT_EQ(paste_block(1), 1);
    EXPECT_EQ(names(), (lines{"boss", "_boss", "wave_a", "wave_b"}));
    EXPECT_EQ(MISSION.CONTROLS[1].ACTN, 1);
    // The paste renames the clipboard's block too, so a third paste would start from "_boss".
    EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFCONTROL.CONTROLNAME, "_boss");
    // A duplicate goes to the end as "_" + its name, more "_" while that is taken.
    EXPECT_EQ(duplicate_block(0), 4);
    EXPECT_EQ(duplicate_block(2), 5);
    EXPECT_EQ(names(), (lines{"boss", "_boss", "wave_a", "wave_b", "__boss", "_wave_a"}));
    // A leading "_" leaves the group prefix empty, so the copy "_wave_a" no longer counts to the
    // group of "wave_a".
    EXPECT_EQ(group_prefix(MISSION.CONTROLS[5].CONTROLNAME), "");
    EXPECT_EQ(move_block_up(5), 4);
    // The first block has nowhere to go and keeps its row.
    EXPECT_EQ(move_block_up(0), 0);
    EXPECT_EQ(names(), (lines{"boss", "_boss", "wave_a", "wave_b", "_wave_a", "__boss"}));
    // Cut in the middle keeps the selection's number; the last block alone leaves 0.
    EXPECT_EQ(cut_block(1), 1);
    MISSION.CONTROLN = 1;
    // An emptied list answers 0, not -1, and the next new block does land in row 0.
    EXPECT_EQ(cut_block(0), 0);
    EXPECT_EQ(MISSION.CONTROLN, 0);
    EXPECT_EQ(new_block("fresh"), 0);
    EXPECT_TRUE(MISSION.CONTROLS[0].LOCKPOST);
    EXPECT_FALSE(MISSION.CONTROLS[0].LOCKINIT);
}

}  // namespace
