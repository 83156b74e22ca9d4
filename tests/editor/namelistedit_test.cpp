// The four name lists: the names each refuses, its capacity, delete and move up of user entries
// beside the reserved ones, the avatar delete that waits for the last use, and renames reaching
// every reference, through the dialogs driven by element id.
#include "editor/namelistedit.h"

#include <string>
#include <vector>

#include "editor/elementnames.h"
#include "editordir_fixture.h"
#include "model/kormission.h"
#include "scripteddialogs.h"
#include "support/krtest.h"

namespace {

// Each test scripts the dialogs through `answers`, which are used up in order while an EDIT_
// function runs, and then checks both the MISSION tables and the texts gathered in `alerts`.
struct NameLists : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        letterings();
        install_scripted_dialogs();
    }
    void TearDown() override {
        // A dialog that closes earlier than the script expects leaves answers behind. Without this
        // check the `look` expectations among them would be skipped unnoticed and the test would
        // still pass.
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers not used";
        EditorDir::TearDown();
    }
    // Indexes here count user entries only: 0 is the first entry after the reserved ones, so the
    // lists compared in the tests never contain a reserved name.
    static lines names(int32_t KIND) {
        lines l;
        for (int32_t i = 0; i < namelist_count(KIND); i++) l.push_back(namelist_name(KIND, i));
        return l;
    }
    // N is the total wanted, not the number to add. Numbering starts at the present count, so an
    // empty list filled to 3 gets n0, n1 and n2, and a list that already holds N stays as it is.
    static void fill(int32_t KIND, int32_t N) {
        for (int32_t i = namelist_count(KIND); i < N; i++) namelist_append(KIND, "n" + std::to_string(i));
    }
};

const int32_t KINDS[] = {ELEMENTAVATAR, ELEMENTCOUNTER, ELEMENTCLOCK, ELEMENTSWITCH};

}  // namespace

TEST_F(NameLists, NewNamesAreRefusedWhenEmptyTakenReservedOrReadAsAnImpliedName) {
    // Every list gets its own "alpha", so the ELEMENTNAME_USED cases below are met by an entry of
    // the same kind.
    for (int32_t k : KINDS) namelist_append(k, "alpha");
    MISSION.WAVEN = 1;
    MISSION.WAVES[0].OBJN = 1;
    MISSION.WAVES[0].OBJS[0].SHIPNAME = "Kara";  // an object's name, no avatar yet
    struct name_case {
        int32_t kind;
        std::string name;
        int32_t result;
    };
    // The counter, clock and switch kinds each have their own prefixes for implied names. The
    // match is on the start of the text and needs no space or number after it: "waypointer" is
    // refused for a counter, while "my waypoint" passes.
    const std::vector<name_case> cases = {
        {ELEMENTAVATAR, "", ELEMENTNAME_EMPTY},
        {ELEMENTAVATAR, "alpha", ELEMENTNAME_USED},
        {ELEMENTAVATAR, "Kara", ELEMENTNAME_OK},  // the object then speaks under its avatar
        {ELEMENTAVATAR, "waypoint 1", ELEMENTNAME_OK},
        {ELEMENTCOUNTER, "", ELEMENTNAME_EMPTY},
        {ELEMENTCOUNTER, "alpha", ELEMENTNAME_USED},
        {ELEMENTCOUNTER, COUNTERRESERVEDNAME[0], ELEMENTNAME_USED},
        {ELEMENTCOUNTER, COUNTERRESERVEDNAME[COUNTERRESERVEDN - 1], ELEMENTNAME_USED},
        {ELEMENTCOUNTER, "waypoint 3", ELEMENTNAME_IMPLIED},
        {ELEMENTCOUNTER, "waypointer", ELEMENTNAME_IMPLIED},
        {ELEMENTCOUNTER, "aggressors", ELEMENTNAME_IMPLIED},
        {ELEMENTCOUNTER, "Waypoint", ELEMENTNAME_OK},  // names are exact
        {ELEMENTCOUNTER, "my waypoint", ELEMENTNAME_OK},
        {ELEMENTCLOCK, CLOCKRESERVEDNAME[0], ELEMENTNAME_USED},
        {ELEMENTCLOCK, "region 2", ELEMENTNAME_IMPLIED},
        {ELEMENTCLOCK, "regionTimer", ELEMENTNAME_IMPLIED},
        {ELEMENTCLOCK, "waypoint 1", ELEMENTNAME_OK},  // a counter's prefix only
        {ELEMENTCLOCK, "alpha", ELEMENTNAME_USED},
        {ELEMENTSWITCH, SWITCHRESERVEDNAME[SWITCHTRIGGERINDEX - 1], ELEMENTNAME_USED},
        {ELEMENTSWITCH, "object Kara", ELEMENTNAME_IMPLIED},
        {ELEMENTSWITCH, "objectx", ELEMENTNAME_IMPLIED},
        {ELEMENTSWITCH, "campaign", ELEMENTNAME_IMPLIED},
        {ELEMENTSWITCH, "trigger1", ELEMENTNAME_IMPLIED},
        {ELEMENTSWITCH, "region 1", ELEMENTNAME_OK},  // a clock's prefix only
        {ELEMENTSWITCH, "beta", ELEMENTNAME_OK},
    };
    // A copy of the whole mission, so that a side effect of the query in any table shows up, not
    // just one in the name lists.
    const MISSIONTYP before = MISSION;
    for (const name_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " \"" + c.name + "\"");
        EXPECT_EQ(namelist_new_name(c.kind, c.name), c.result);
    }
    EXPECT_EQ(MISSION, before) << "asking changes nothing";

    // The dialog refuses with an alert and asks again, empty; a rename is refused the same way.
    answers = {press(NL_NEW),
               type(NAME_ENTRY, "regionTimer", NAME_OK),
               look([] { EXPECT_EQ(*DIALOGOBJARRAY[FIND_OBJ(NAME_ENTRY)].PEDIT, ""); }, NAME_ENTRY),
               type(NAME_ENTRY, "alpha", NAME_OK),
               type(NAME_ENTRY, "timer", NAME_OK),
               look(
                   [] {
                       // "timer" is accepted at the third try and comes after "alpha", which was
                       // appended at the top of the test.
                       EXPECT_EQ(rows_of(NL_LIST), (lines{"alpha", "timer"}));
                   },
                   NL_RENAME),
               look([] { EXPECT_EQ(*DIALOGOBJARRAY[FIND_OBJ(NAME_ENTRY)].PEDIT, "timer"); }, NAME_ENTRY),
               type(NAME_ENTRY, "region 9", NAME_OK),
               look([] { EXPECT_EQ(*DIALOGOBJARRAY[FIND_OBJ(NAME_ENTRY)].PEDIT, "timer"); }, NAME_CANCEL),
               press(NL_OK)};
    // The rename acts on the row just added, which is why its entry opens with "timer". The
    // refused "region 9" is followed by Cancel in the name entry, so the list stays as it was.
    EXPECT_TRUE(EDIT_CLOCKS());
    EXPECT_EQ(names(ELEMENTCLOCK), (lines{"alpha", "timer"}));
    // One alert per refusal: two while adding and one while renaming. Accepting "timer" and
    // cancelling the rename raise none.
    ASSERT_EQ(alerts.size(), 3u);
    // The number after the plus tells the reason: 8 for an implied name, 3 for one already taken.
    EXPECT_EQ(alerts[0], lines{"\"regionTimer\" alert+8"});
    EXPECT_EQ(alerts[1], lines{"\"alpha\" alert+3"});
    EXPECT_EQ(alerts[2], lines{"\"region 9\" alert+8"});
}

TEST_F(NameLists, EachListTakesAsManyUserEntriesAsItsTableLeavesAndAnEmptyListOnlyAdds) {
    struct capacity_case {
        int32_t kind;
        int32_t capacity;
        bool (*edit)();
    };
    const std::vector<capacity_case> cases = {
        {ELEMENTAVATAR, AVATARNAMEMAXN, EDIT_AVATARNAMES},
        {ELEMENTCOUNTER, COUNTERMAXN - COUNTERRESERVEDN, EDIT_COUNTERS},
        {ELEMENTCLOCK, CLOCKTABLEN - CLOCKRESERVEDN, EDIT_CLOCKS},
        {ELEMENTSWITCH, SWITCHMAXN - SWITCHRESERVEDN, EDIT_SWITCHES},
    };
    for (const capacity_case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each kind starts from an empty mission. Nothing is cleared after the last pass, so the
        // full switch list is still there for the checks below the loop.
        clear_mission(MISSION);
        EXPECT_EQ(namelist_capacity(c.kind), c.capacity);
        answers = {look(
            [] {
                EXPECT_TRUE(selectable(NL_NEW));
                for (int32_t id : {NL_DELETE, NL_MOVE, NL_RENAME}) EXPECT_FALSE(selectable(id)) << id;
                EXPECT_TRUE(selectable(NL_OK) && selectable(NL_CANCEL));
            },
            NL_CANCEL)};
        EXPECT_FALSE(c.edit());

        // One below the capacity the last one is added through the dialog, then no more.
        fill(c.kind, c.capacity - 1);
        // The list now holds n0 up to n(capacity - 2), so "last" lands at index capacity - 1, the
        // row expected to be selected afterwards.
        answers = {press(NL_NEW), type(NAME_ENTRY, "last", NAME_OK),
                   look(
                       [c] {
                           EXPECT_FALSE(selectable(NL_NEW));
                           // Avatar rows carry " [*]" when nothing in the mission refers to the
                           // name. The other kinds show the bare name.
                           EXPECT_EQ(rows_of(NL_LIST).back(), c.kind == ELEMENTAVATAR ? "last [*]" : "last");
                           EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(NL_LIST)].V, c.capacity - 1);
                       },
                       NL_OK)};
        EXPECT_TRUE(c.edit());
        EXPECT_EQ(namelist_count(c.kind), c.capacity);
        // A full list answers -1 and keeps its count, so a caller of namelist_append has to check
        // the result before using it as an index.
        EXPECT_EQ(namelist_append(c.kind, "more"), -1);
        EXPECT_EQ(namelist_count(c.kind), c.capacity);
    }
    // The reserved entries were never touched, and a count beyond the table reads as full.
    EXPECT_EQ(MISSION.SWITCHES[0].SWITCHNAME, SWITCHRESERVEDNAME[0]);
    EXPECT_EQ(MISSION.SWITCHES[SWITCHRESERVEDN].SWITCHNAME, "n0");
    MISSION.COUNTERN = 1000;
    EXPECT_EQ(namelist_count(ELEMENTCOUNTER), COUNTERMAXN - COUNTERRESERVEDN);
}

TEST_F(NameLists, DeleteAndMoveUpShiftWholeUserEntriesAndLeaveTheReservedOnes) {
    for (const char* n : {"a", "b", "c"}) namelist_append(ELEMENTCOUNTER, n);
    // Taken after the appends, as the reference for the reserved counters at the end of the dialog
    // run.
    const MISSIONTYP fresh = MISSION;
    answers = {choose(NL_LIST, 2),
               look([] { EXPECT_TRUE(selectable(NL_MOVE)); }, NL_MOVE),
               look([] { EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(NL_LIST)].V, 1); }, NL_LIST),
               look(
                   [] {
                       // The selection follows the moved entry: "c" went from row 2 to row 1. The
                       // second move gives c, a, b with row 0 selected, where moving up is no
                       // longer offered.
                       EXPECT_EQ(rows_of(NL_LIST), (lines{"a", "c", "b"}));
                   },
                   NL_MOVE),
               look([] { EXPECT_FALSE(selectable(NL_MOVE)); }, NL_LIST),
               choose(NL_LIST, 2),
               press(NL_DELETE),
               look([] { EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(NL_LIST)].V, 1) << "the last deleted: up"; }, NL_CANCEL)};
    // Cancel only makes the call return false. The moves and the delete were made in MISSION
    // itself and remain, as the next check shows.
    EXPECT_FALSE(EDIT_COUNTERS());
    EXPECT_EQ(names(ELEMENTCOUNTER), (lines{"c", "a"}));
    // Two of the three entries are left, so the third user slot is the freed one. It must equal a
    // default COUNTERTYP, with no remains of the entry that was there.
    EXPECT_EQ(MISSION.COUNTERS[COUNTERRESERVEDN + 2], COUNTERTYP{}) << "the freed entry is blank";
    for (int32_t i = 0; i < COUNTERRESERVEDN; i++) EXPECT_EQ(MISSION.COUNTERS[i], fresh.COUNTERS[i]);

    // A clock moves with its lock and value.
    for (const char* n : {"t1", "t2"}) namelist_append(ELEMENTCLOCK, n);
    MISSION.CLOCKS[CLOCKRESERVEDN + 1].CLOCKVAL = 77;
    // The result is the entry's new index, here 1 - 1 = 0.
    EXPECT_EQ(namelist_move_up(ELEMENTCLOCK, 1), 0);
    EXPECT_EQ(MISSION.CLOCKS[CLOCKRESERVEDN].CLOCKNAME, "t2");
    EXPECT_EQ(MISSION.CLOCKS[CLOCKRESERVEDN].CLOCKVAL, 77);
    // After the move the order is t2, t1, so deleting index 0 removes t2 and t1 takes its place.
    EXPECT_EQ(namelist_delete(ELEMENTCLOCK, 0), 0);
    EXPECT_EQ(names(ELEMENTCLOCK), lines{"t1"});
    EXPECT_EQ(namelist_delete(ELEMENTCLOCK, 0), 0);
    EXPECT_EQ(namelist_delete(ELEMENTCLOCK, 0), 0) << "nothing left to delete";
    // CLOCKN counts user entries only: it is 0 here although the reserved clocks are still in the
    // table, and the delete on the empty list did not take it below 0.
    EXPECT_EQ(MISSION.CLOCKN, 0);
}

TEST_F(NameLists, AnAvatarNameInUseIsNotDeletableAndItsRenameReachesObjectsMessagesAndBlocks) {
    // Kara is used by an object, a message and a control block, Relay by the player only, and
    // Ghost by nothing.
    for (const char* n : {"Kara", "Relay", "Ghost"}) namelist_append(ELEMENTAVATAR, n);
    MISSION.PLAYER.SHIPNAME = "Relay";
    MISSION.WAVEN = 1;
    MISSION.WAVES[0].OBJN = 1;
    MISSION.WAVES[0].OBJS[0].SHIPNAME = "Kara";
    MISSION.TEXTSERIESN = 1;
    MISSION.TEXTSERIES[0].TEXTN = 1;
    MISSION.TEXTSERIES[0].TEXTS[0].OBJNAME = "Kara";
    MISSION.CONTROLN = 1;
    // A reference, not a copy: the checks after the renames read the block inside MISSION through
    // it.
    CONTROLTYP& b = MISSION.CONTROLS[0];
    b.CONDN = 1;
    b.CONDS[0].CONDTYPUS = CONDSWITCH;
    // Here the avatar name is only the tail of an implied switch name, so a rename has to keep the
    // prefix and replace what follows it.
    b.CONDS[0].CONDNAME = std::string(SOBJECT) + " Kara";
    b.ACTN = 1;
    b.ACTS[0].ACTTYPUS = ACTTYPUSFIRSTOBJINDEX;
    b.ACTS[0].ACTNAME = "Kara";

    EXPECT_TRUE(avatar_referenced("Kara"));
    EXPECT_TRUE(avatar_referenced("Relay")) << "the player";
    EXPECT_FALSE(avatar_referenced("Ghost"));
    // The refusal is not reported: the result is 0, as for a successful delete of the first entry,
    // so only the unchanged list tells the difference.
    EXPECT_EQ(namelist_delete(ELEMENTAVATAR, 0), 0);
    EXPECT_EQ(names(ELEMENTAVATAR), (lines{"Kara", "Relay", "Ghost"}));

    answers = {look(
                   [] {
                       EXPECT_EQ(rows_of(NL_LIST), (lines{"Kara", "Relay", "Ghost [*]"}));
                       EXPECT_FALSE(selectable(NL_DELETE)) << "Kara is used";
                   },
                   NL_RENAME),
               type(NAME_ENTRY, "Relay", NAME_OK),  // taken: alert, the current name again
               look([] { EXPECT_EQ(*DIALOGOBJARRAY[FIND_OBJ(NAME_ENTRY)].PEDIT, "Kara"); }, NAME_ENTRY),
               type(NAME_ENTRY, "Kira", NAME_OK),
               press(NL_RENAME),
               type(NAME_ENTRY, "Kira", NAME_OK),  // unchanged: closes at once
               choose(NL_LIST, 2),
               look([] { EXPECT_TRUE(selectable(NL_DELETE)); }, NL_DELETE),
               look(
                   [] {
                       EXPECT_EQ(rows_of(NL_LIST), (lines{"Kira", "Relay"}));
                   },
                   NL_OK)};
    EXPECT_TRUE(EDIT_AVATARNAMES());
    // Only "Relay" raised an alert. Entering "Kira" for the entry already called Kira is not
    // treated as a clash with itself.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], lines{"\"Relay\" alert+3"});
    EXPECT_EQ(MISSION.WAVES[0].OBJS[0].SHIPNAME, "Kira");
    EXPECT_EQ(MISSION.TEXTSERIES[0].TEXTS[0].OBJNAME, "Kira");
    EXPECT_EQ(b.CONDS[0].CONDNAME, std::string(SOBJECT) + " Kira");
    EXPECT_EQ(b.ACTS[0].ACTNAME, "Kira");
    EXPECT_EQ(MISSION.PLAYER.SHIPNAME, "Relay");

    // A counter's rename reaches its conditions and actions.
    namelist_append(ELEMENTCOUNTER, "score");
    // CONDTYPUS and ACTTYPUS decide which list a name belongs to, so changing them turns the same
    // block into a user of the counter.
    b.CONDS[0].CONDTYPUS = CONDCOUNTER;
    b.CONDS[0].CONDNAME = "score";
    b.ACTS[0].ACTTYPUS = ACTSETCOUNTER;
    b.ACTS[0].ACTNAME = "score";
    EXPECT_EQ(namelist_rename(ELEMENTCOUNTER, 0, "points"), ELEMENTNAME_OK);
    EXPECT_EQ(names(ELEMENTCOUNTER), lines{"points"});
    EXPECT_EQ(b.CONDS[0].CONDNAME, "points");
    EXPECT_EQ(b.ACTS[0].ACTNAME, "points");
}

TEST_F(NameLists, AnAvatarNameWithCommasSlashesAndALeadingHashComesBackFromTheMissionFile) {
    make_campaign("alpha", joined_lines(header_lines("Alpha", {" "}, {" "}), {"// episodes", "0"}));
    set_list(CAMPAIGNDEFNAMELIST, {"alpha"});
    select(0);
    MISSION.FILENAME = "names.mis";
    MISSION.NAM = {"Names", "Names"};
    answers = {press(NL_NEW), type(NAME_ENTRY, "#Kara, of the // Reach", NAME_OK), press(NL_OK)};
    EXPECT_TRUE(EDIT_AVATARNAMES());
    // The same text is stored as a reference too, so the round trip covers both the list entry and
    // a field that names it.
    MISSION.PLAYER.SHIPNAME = "#Kara, of the // Reach";
    SAVEMISSION();
    ASSERT_FALSE(ISERROR()) << error_message();
    // Emptied before loading, so the names checked below can only have come from the file.
    clear_mission(MISSION);
    ASSERT_TRUE(LOADMISSION("names.mis")) << error_message();
    EXPECT_EQ(names(ELEMENTAVATAR), lines{"#Kara, of the // Reach"});
    EXPECT_EQ(MISSION.PLAYER.SHIPNAME, "#Kara, of the // Reach");
}
