// Element renames over one mission that names every kind of element in every way a mission can:
// each case renames (or asks about) one name and the mission afterwards is compared, name field
// by name field, with the mission the case expects.
#include "editor/elementnames.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editordir_fixture.h"
#include "model/kormission.h"
#include "model/namelists.h"
#include "support/krtest.h"

namespace {

// These tests run CHECK_ELEMENTNAME, which refuses a new element name or carries it into the
// references to the old one, and elementname_accepted, which shows the alert for a refusal.
// build_fixture fills one mission with real references and with look-alikes that must stay. Each
// row of RENAMES copies it into MISSION and EXPECTED, edits EXPECTED by hand, runs the call on
// MISSION and compares the two. With false as its last argument the call only tells whether a name
// is referenced. The enums give slots by position, so they must follow the order in which
// build_fixture appends.
MISSIONTYP FIXTURE, EXPECTED;  // two megabytes each: static, never on the stack

// Appends to the block and raises its count with the second line, so both fields land in the same
// slot. The caller has to stay within the block's table.
void cond(CONTROLTYP& B, int32_t TYPUS, const std::string& NAME) {
    B.CONDS[B.CONDN].CONDTYPUS = static_cast<uint8_t>(TYPUS);
    B.CONDS[B.CONDN++].CONDNAME = NAME;
}
void act(CONTROLTYP& B, int32_t TYPUS, const std::string& NAME) {
    B.ACTS[B.ACTN].ACTTYPUS = static_cast<uint8_t>(TYPUS);
    B.ACTS[B.ACTN++].ACTNAME = NAME;
}
// Appends an object to region K and returns a reference to it, so a caller can set a commander or
// an escort in the same statement. The slot is the order of the calls, which the enums below
// repeat.
WOBJTYP& object(MISSIONTYP& M, int32_t K, const std::string& NAME, const std::string& COURSE) {
    WOBJTYP& o = M.WAVES[K].OBJS[M.WAVES[K].OBJN++];
    o.SHIPNAME = NAME;
    o.COURSENAME = COURSE;
    return o;
}

// Where the fixture keeps its references; the action kinds are the numbers of the script's
// vocabulary, so a wrong range in the code shows.
enum : int32_t { B1, B2 };                     // control blocks
enum : int32_t { WING, BOSS, UNNAMED, KARA };  // objects of region 0
enum : int32_t { GUARD };                      // region 1
// Conditions of B1 and B2.
enum : int32_t {
    // These are positions in the block's CONDS table and must keep the order of the cond calls in
    // build_fixture. A condition put in between without its entry here would make the expectations
    // edit the wrong slot.
    C_SCORE,
    C_WAYPOINT,
    C_AGGRESSORS,
    C_REGION,
    C_TIMER,
    C_TRIGGER,
    C_OBJECT,
    C_CAMPAIGN,
    C_DOOR,
    C_KILLS
};
enum : int32_t {
    // The conditions of B2 count from 0 again. Most of them are look-alikes or odd spellings, set
    // apart from the plain references in B1.
    C_OBJECTNOBLANK,
    C_WAYPOINTHERO,
    C_REGION2,
    C_TRIGGER2,
    C_CLOCKDOOR,
    C_COUNTEROBJECT,
    C_OBJECTKARA,
    C_OBJECTALONE,
    C_GADGETBOSS
};
// Actions of B1 (one per kind the references table lists, first and last of each range) and B2.
enum : int32_t {
    // The number at the end of each name is the ACTTYPUS of that action, while the enumerator's
    // own value is its slot: A_COURSE67 is slot 2 and holds kind 67.
    A_COURSE9,
    A_COURSE10,
    A_COURSE67,
    A_COURSE68,
    A_COURSE69,
    A_OBJECT34,
    A_OBJECT66,
    A_BLOCK11,
    A_BLOCK15,
    A_SERIES4,
    A_SERIES5,
    A_TRIGGER16,
    A_TRIGGER22,
    A_REGION0,
    A_REGION3,
    A_SWITCH32,
    A_SWITCH33,
    A_CLOCK29,
    A_CLOCK31,
    A_COUNTER23
};
// B2 gets seven actions, slots 0 to 6, so A_PASTCOUNT is 7, the first slot its ACTN does not
// cover.
enum : int32_t { A_COUNTER28, A_SOUND6, A_CAMPAIGN70, A_GALLERY71, A_NEXT72, A_AVATAR35, A_UNNAMED44, A_PASTCOUNT };

// Names are reused on purpose across the kinds: door is a switch but also stands in a clock
// condition and a sound action, and boss is an object but also a campaign. A rename that matched
// by text alone would change these as well.
void build_fixture(MISSIONTYP& M) {
    clear_mission(M);
    M.COURSEN = 2;
    M.COURSES[0].COURSENAME = "c1";
    M.COURSES[1].COURSENAME = "c2";
    // The player shares its names with the objects: boss cannot be renamed to hero, and hero can
    // be renamed through ELEMENTOBJECT.
    M.PLAYER.SHIPNAME = "hero";
    M.PLAYER.COURSENAME = "c1";
    M.WAVEN = 2;
    M.WAVES[0].WAVENAME = "r1";
    M.WAVES[1].WAVENAME = "r2";
    object(M, 0, "wing", "c1").COMMANDNAME = "hero";
    M.WAVES[0].OBJS[WING].ESCORTNAME = "boss";
    // The escort stands in the other region, so a search that kept to the object's own region
    // would miss this reference.
    object(M, 0, "boss", "c2").ESCORTNAME = "guard";
    // Naming this object must not fill the many other fields that are empty too, although they all
    // equal its old name.
    object(M, 0, "", "").COMMANDNAME = "guard";       // an unnamed object
    // The object also names itself as commander, so a rename of the avatar name has to change two
    // fields of one object.
    object(M, 0, "Kara", "c2").COMMANDNAME = "Kara";  // carries an avatar name
    object(M, 1, "guard", "");
    M.TRIGGERN = 2;
    M.TRIGGERS[0].TRIGGERNAME = "t1";
    M.TRIGGERS[1].TRIGGERNAME = "t2";
    M.TEXTSERIESN = 2;
    M.TEXTSERIES[0].TEXTSERIESNAME = "s1";
    M.TEXTSERIES[1].TEXTSERIESNAME = "s2";
    M.TEXTSERIES[0].TEXTN = 3;
    M.TEXTSERIES[0].TEXTS[0].OBJNAME = "boss";
    M.TEXTSERIES[0].TEXTS[1].OBJNAME = "Kara";
    M.TEXTSERIES[0].TEXTS[2].OBJNAME = "hero";
    // A rename that ran over the whole table instead of stopping at TEXTN would change this entry,
    // and the comparison would show it.
    M.TEXTSERIES[0].TEXTS[3].OBJNAME = "boss";  // past TEXTN: no message
    M.AVATARNAMEN = 2;
    M.AVATARNAMES[0] = "Kara";
    M.AVATARNAMES[1] = "Vex";
    M.COUNTERN = 2;
    // The user's entries start behind the reserved ones, and COUNTERN counts only these two.
    // Clocks and switches below follow the same pattern.
    M.COUNTERS[COUNTERRESERVEDN].COUNTERNAME = "score";
    M.COUNTERS[COUNTERRESERVEDN + 1].COUNTERNAME = "waves";
    M.CLOCKN = 1;
    M.CLOCKS[CLOCKRESERVEDN].CLOCKNAME = "timer";
    M.SWITCHN = 2;
    M.SWITCHES[SWITCHRESERVEDN].SWITCHNAME = "door";
    M.SWITCHES[SWITCHRESERVEDN + 1].SWITCHNAME = "alarm";

    M.CONTROLN = 2;
    CONTROLTYP& b1 = M.CONTROLS[B1];
    b1.CONTROLNAME = "b1";
    cond(b1, CONDCOUNTER, "score");
    cond(b1, CONDCOUNTER, "waypoint boss");
    cond(b1, CONDCOUNTER, "aggressors boss");
    // The first word is read according to the condition's type: region in a clock condition,
    // waypoint and aggressors in a counter condition, trigger, object and campaign in a switch
    // condition.
    cond(b1, CONDCLOCK, "region r1");
    cond(b1, CONDCLOCK, "timer");
    cond(b1, CONDSWITCH, "trigger t1");
    cond(b1, CONDSWITCH, "object boss");
    cond(b1, CONDSWITCH, "campaign boss");  // names a campaign, never an element
    cond(b1, CONDSWITCH, "door");
    // The fixture never adds a counter of this name, because it is a reserved one. Asking about it
    // must still find this condition.
    cond(b1, CONDCOUNTER, "kills");
    // Pairs of action kind and name, in the order of the A_ slots of B1. Kinds at both ends of a
    // range are used, such as 34 and 66 for objects, so a bound that is off by one leaves a
    // reference unchanged.
    for (auto [k, n] : std::vector<std::pair<int32_t, std::string>>{
             {9, "c1"},  {10, "c1"},   {67, "c1"},   {68, "c1"},    {69, "c1"},    {34, "boss"}, {66, "boss"},
             {11, "b2"}, {15, "b2"},   {4, "s1"},    {5, "s1"},     {16, "t1"},    {22, "t1"},   {0, "r1"},
             {3, "r1"},  {32, "door"}, {33, "door"}, {29, "timer"}, {31, "timer"}, {23, "score"}})
        act(b1, k, n);
    CONTROLTYP& b2 = M.CONTROLS[B2];
    b2.CONTROLNAME = "b2";
    // The rename must find boss behind the underscore, and it writes the condition back with a
    // blank: object_boss becomes object chief.
    cond(b2, CONDSWITCH, "object_boss");  // the mission start skips any one character
    cond(b2, CONDCOUNTER, "waypoint hero");
    cond(b2, CONDCLOCK, "region r2");
    cond(b2, CONDSWITCH, "trigger t2");
    cond(b2, CONDCLOCK, "door");           // a clock condition never names a switch
    cond(b2, CONDCOUNTER, "object boss");  // nor a counter condition an object
    cond(b2, CONDSWITCH, "object Kara");
    cond(b2, CONDSWITCH, "object");       // the prefix alone, shorter than any implied name
    cond(b2, CONDSWITCH, "gadget boss");  // a switch's name, as long as "object boss"
    // Kinds 6, 70, 71 and 72 carry names that elements have too, but they mean something else and
    // must stay in every case. Kind 44 with an empty name checks that naming the unnamed object
    // leaves it empty.
    for (auto [k, n] : std::vector<std::pair<int32_t, std::string>>{
             {28, "score"}, {6, "door"}, {70, "c1"}, {71, "boss"}, {72, "r1"}, {35, "Kara"}, {44, ""}})
        act(b2, k, n);
    b2.ACTS[A_PASTCOUNT] = {.ACTTYPUS = 34, .ACTNAME = "boss"};  // past ACTN: no action
}

// Every name field of M with its place, in one order for any mission.
std::vector<std::pair<std::string, std::string>> name_fields(const MISSIONTYP& M) {
    // The loops run to the size of each table and not to the mission's counts. So the lists of any
    // two missions have the same length, and index i means the same field in both, which
    // differences relies on. Entries past a count are covered as well.
    std::vector<std::pair<std::string, std::string>> f;
    auto add = [&](const std::string& WHERE, const std::string& V) { f.emplace_back(WHERE, V); };
    // The player and the region objects have the same type, so one helper lists their four name
    // fields.
    auto obj = [&](const std::string& WHERE, const WOBJTYP& O) {
        add(WHERE + ".SHIPNAME", O.SHIPNAME);
        add(WHERE + ".COURSENAME", O.COURSENAME);
        add(WHERE + ".COMMANDNAME", O.COMMANDNAME);
        add(WHERE + ".ESCORTNAME", O.ESCORTNAME);
    };
    auto at = [](const std::string& T, int32_t I) { return T + "[" + std::to_string(I) + "]"; };
    obj("PLAYER", M.PLAYER);
    for (int32_t k = 0; k < WAVEMAXN; k++) {
        add(at("WAVES", k) + ".WAVENAME", M.WAVES[k].WAVENAME);
        for (int32_t l = 0; l < WOBJMAXN; l++) obj(at(at("WAVES", k) + ".OBJS", l), M.WAVES[k].OBJS[l]);
    }
    for (int32_t i = 0; i < COURSEMAXN; i++) add(at("COURSES", i), M.COURSES[i].COURSENAME);
    for (int32_t i = 0; i < TRIGGERMAXN; i++) add(at("TRIGGERS", i), M.TRIGGERS[i].TRIGGERNAME);
    for (int32_t s = 0; s < TEXTSERIESMAXN; s++) {
        add(at("TEXTSERIES", s), M.TEXTSERIES[s].TEXTSERIESNAME);
        for (int32_t t = 0; t < TEXTMAXN; t++)
            add(at(at("TEXTSERIES", s) + ".TEXTS", t) + ".OBJNAME", M.TEXTSERIES[s].TEXTS[t].OBJNAME);
    }
    for (int32_t i = 0; i < AVATARNAMEMAXN; i++) add(at("AVATARNAMES", i), M.AVATARNAMES[i]);
    for (int32_t i = 0; i < COUNTERMAXN; i++) add(at("COUNTERS", i), M.COUNTERS[i].COUNTERNAME);
    for (int32_t i = 0; i < CLOCKTABLEN; i++) add(at("CLOCKS", i), M.CLOCKS[i].CLOCKNAME);
    for (int32_t i = 0; i < SWITCHMAXN; i++) add(at("SWITCHES", i), M.SWITCHES[i].SWITCHNAME);
    for (int32_t b = 0; b < CONTROLMAXN; b++) {
        const CONTROLTYP& c = M.CONTROLS[b];
        add(at("CONTROLS", b), c.CONTROLNAME);
        for (int32_t j = 0; j < CONDMAXN; j++) add(at(at("CONTROLS", b) + ".CONDS", j), c.CONDS[j].CONDNAME);
        for (int32_t j = 0; j < ACTMAXN; j++) add(at(at("CONTROLS", b) + ".ACTS", j), c.ACTS[j].ACTNAME);
    }
    return f;
}

// The name fields where MISSION differs from EXPECTED, each with both values.
std::string differences() {
    const auto got = name_fields(MISSION), want = name_fields(EXPECTED);
    std::string d;
    // The caller has already found the missions unequal. If all the names agree, the difference
    // lies in some other field, and the message says so.
    if (got == want) return " in a field beside the names";
    for (size_t i = 0; i < got.size(); i++)
        if (got[i].second != want[i].second)
            d += "\n  " + got[i].first + ": \"" + got[i].second + "\", expected \"" + want[i].second + "\"";
    return d;
}

using EDIT = std::function<void(MISSIONTYP&)>;
// For refused names, and for renames that no reference has to follow.
const EDIT UNCHANGED = [](MISSIONTYP&) {};

// These three return references, so one edit can set several fields to the same name in a chained
// assignment.
std::string& cname(MISSIONTYP& M, int32_t B, int32_t J) { return M.CONTROLS[B].CONDS[J].CONDNAME; }
std::string& aname(MISSIONTYP& M, int32_t B, int32_t J) { return M.CONTROLS[B].ACTS[J].ACTNAME; }
WOBJTYP& wobj(MISSIONTYP& M, int32_t K, int32_t L) { return M.WAVES[K].OBJS[L]; }

// One call with the result it must return. The edit is applied to EXPECTED alone and gives the
// references as they should read afterwards.
struct rename_case {
    const char* what;
    int32_t kind;
    std::string oldname, newname;
    int32_t result;
    EDIT edit;  // what the rename makes of the fixture
};

// No edit here touches the renamed element's own name field: after c1 becomes c9, COURSES[0] still
// says c1. CHECK_ELEMENTNAME handles the references and leaves that field to its caller. Refused
// rows expect the mission unchanged, so the check has to come before the first write.
const std::vector<rename_case> RENAMES = {
    {"course", ELEMENTCOURSE, "c1", "c9", ELEMENTNAME_OK,
     [](MISSIONTYP& M) {
         // The campaign action with c1 in B2 is missing from this edit on purpose, since its kind
         // 70 lies outside the course kinds.
         M.PLAYER.COURSENAME = wobj(M, 0, WING).COURSENAME = "c9";
         for (int32_t j : {A_COURSE9, A_COURSE10, A_COURSE67, A_COURSE68, A_COURSE69}) aname(M, B1, j) = "c9";
     }},
    {"course to a taken name", ELEMENTCOURSE, "c1", "c2", ELEMENTNAME_USED, UNCHANGED},
    {"course to no name", ELEMENTCOURSE, "c1", "", ELEMENTNAME_EMPTY, UNCHANGED},
    {"course to its own name", ELEMENTCOURSE, "c1", "c1", ELEMENTNAME_OK, UNCHANGED},
    {"object: commander, escort, messages, each implied form, actions; the campaign stays", ELEMENTOBJECT, "boss",
     "chief", ELEMENTNAME_OK,
     [](MISSIONTYP& M) {
         // Several places that also say boss are left out here and must keep it: the message past
         // TEXTN, the action past ACTN, the campaign condition, the gallery action and the counter
         // condition in B2.
         wobj(M, 0, WING).ESCORTNAME = "chief";
         M.TEXTSERIES[0].TEXTS[0].OBJNAME = "chief";
         cname(M, B1, C_WAYPOINT) = "waypoint chief";
         cname(M, B1, C_AGGRESSORS) = "aggressors chief";
         cname(M, B1, C_OBJECT) = "object chief";
         cname(M, B2, C_OBJECTNOBLANK) = "object chief";
         aname(M, B1, A_OBJECT34) = aname(M, B1, A_OBJECT66) = "chief";
     }},
    {"object to the player's name", ELEMENTOBJECT, "boss", "hero", ELEMENTNAME_USED, UNCHANGED},
    {"object to another object's name", ELEMENTOBJECT, "boss", "guard", ELEMENTNAME_USED, UNCHANGED},
    {"the player: commander, message and waypoint", ELEMENTOBJECT, "hero", "ace", ELEMENTNAME_OK,
     [](MISSIONTYP& M) {
         // The player may take another name but not an empty one, as the next row shows: a message
         // and a condition refer to it. The row after that clears guard, which only commander and
         // escort fields name, and these fields may be empty.
         wobj(M, 0, WING).COMMANDNAME = "ace";
         M.TEXTSERIES[0].TEXTS[2].OBJNAME = "ace";
         cname(M, B2, C_WAYPOINTHERO) = "waypoint ace";
     }},
    {"object a message and conditions name, to no name", ELEMENTOBJECT, "hero", "", ELEMENTNAME_EMPTY, UNCHANGED},
    {"object only commanders and escorts name, to no name", ELEMENTOBJECT, "guard", "", ELEMENTNAME_OK,
     [](MISSIONTYP& M) { wobj(M, 0, BOSS).ESCORTNAME = wobj(M, 0, UNNAMED).COMMANDNAME = ""; }},
    {"object no one names, to no name", ELEMENTOBJECT, "wing", "", ELEMENTNAME_OK, UNCHANGED},
    {"an unnamed object gets a name: the empty fields stay empty", ELEMENTOBJECT, "", "nova", ELEMENTNAME_OK,
     UNCHANGED},
    {"an unnamed object to a taken name", ELEMENTOBJECT, "", "wing", ELEMENTNAME_USED, UNCHANGED},
    {"control block", ELEMENTCONTROL, "b2", "b9", ELEMENTNAME_OK,
     [](MISSIONTYP& M) { aname(M, B1, A_BLOCK11) = aname(M, B1, A_BLOCK15) = "b9"; }},
    {"control block to a taken name", ELEMENTCONTROL, "b2", "b1", ELEMENTNAME_USED, UNCHANGED},
    {"message series", ELEMENTTEXTSERIES, "s1", "s9", ELEMENTNAME_OK,
     [](MISSIONTYP& M) { aname(M, B1, A_SERIES4) = aname(M, B1, A_SERIES5) = "s9"; }},
    {"message series to no name", ELEMENTTEXTSERIES, "s1", "", ELEMENTNAME_EMPTY, UNCHANGED},
    {"trigger: its switch condition and actions", ELEMENTTRIGGER, "t1", "t9", ELEMENTNAME_OK,
     [](MISSIONTYP& M) {
         // Only the condition's part after the word trigger changes. The condition on t2 in B2
         // must stay, since its name differs in the last character.
         cname(M, B1, C_TRIGGER) = "trigger t9";
         aname(M, B1, A_TRIGGER16) = aname(M, B1, A_TRIGGER22) = "t9";
     }},
    {"trigger to a taken name", ELEMENTTRIGGER, "t1", "t2", ELEMENTNAME_USED, UNCHANGED},
    {"region: its clock condition and actions, not a mission file of that name", ELEMENTREGION, "r1", "r9",
     ELEMENTNAME_OK,
     [](MISSIONTYP& M) {
         // Action 72 in B2 also says r1, but it names a mission file and so is not part of this
         // edit.
         cname(M, B1, C_REGION) = "region r9";
         aname(M, B1, A_REGION0) = aname(M, B1, A_REGION3) = "r9";
     }},
    {"region to a taken name", ELEMENTREGION, "r1", "r2", ELEMENTNAME_USED, UNCHANGED},
    {"switch: its conditions and actions, not a clock or a sound of that name", ELEMENTSWITCH, "door", "gate",
     ELEMENTNAME_OK,
     [](MISSIONTYP& M) {
         // The clock condition in B2 that says door stays, although the switch of that name is
         // renamed. The rows after this one refuse names beginning with object, trigger or
         // campaign, even without a blank after the word, as in triggered.
         cname(M, B1, C_DOOR) = "gate";
         aname(M, B1, A_SWITCH32) = aname(M, B1, A_SWITCH33) = "gate";
     }},
    {"switch to a reserved switch's name", ELEMENTSWITCH, "door", "autopilot", ELEMENTNAME_USED, UNCHANGED},
    {"switch to a taken name", ELEMENTSWITCH, "door", "alarm", ELEMENTNAME_USED, UNCHANGED},
    {"switch to an object reading", ELEMENTSWITCH, "door", "object door", ELEMENTNAME_IMPLIED, UNCHANGED},
    {"switch to a trigger reading without the blank", ELEMENTSWITCH, "door", "triggered", ELEMENTNAME_IMPLIED,
     UNCHANGED},
    {"switch to a campaign reading", ELEMENTSWITCH, "door", "campaign", ELEMENTNAME_IMPLIED, UNCHANGED},
    {"switch to a counter's implied word, which switches do not read", ELEMENTSWITCH, "door", "waypointer",
     ELEMENTNAME_OK,
     [](MISSIONTYP& M) {
         // waypoint is read as a reference only in counter conditions, so a switch may begin with
         // it. The same start is refused for a counter further down.
         cname(M, B1, C_DOOR) = "waypointer";
         aname(M, B1, A_SWITCH32) = aname(M, B1, A_SWITCH33) = "waypointer";
     }},
    {"clock", ELEMENTCLOCK, "timer", "laptime", ELEMENTNAME_OK,
     [](MISSIONTYP& M) {
         cname(M, B1, C_TIMER) = "laptime";
         aname(M, B1, A_CLOCK29) = aname(M, B1, A_CLOCK31) = "laptime";
     }},
    {"clock to a reserved clock's name", ELEMENTCLOCK, "timer", "mission", ELEMENTNAME_USED, UNCHANGED},
    {"clock to a region reading", ELEMENTCLOCK, "timer", "regionTimer", ELEMENTNAME_IMPLIED, UNCHANGED},
    {"clock to no name", ELEMENTCLOCK, "timer", "", ELEMENTNAME_EMPTY, UNCHANGED},
    {"counter", ELEMENTCOUNTER, "score", "points", ELEMENTNAME_OK,
     [](MISSIONTYP& M) {
         // The two actions have kinds 23 and 28, the ends of the counter range, and stand in
         // different blocks, so the rename has to go through all the blocks.
         cname(M, B1, C_SCORE) = "points";
         aname(M, B1, A_COUNTER23) = aname(M, B2, A_COUNTER28) = "points";
     }},
    {"counter to a reserved counter's name", ELEMENTCOUNTER, "score", "kills", ELEMENTNAME_USED, UNCHANGED},
    {"counter to a taken name", ELEMENTCOUNTER, "score", "waves", ELEMENTNAME_USED, UNCHANGED},
    {"counter to a waypoint reading", ELEMENTCOUNTER, "score", "waypoints", ELEMENTNAME_IMPLIED, UNCHANGED},
    {"counter to an aggressors reading", ELEMENTCOUNTER, "score", "aggressors left", ELEMENTNAME_IMPLIED, UNCHANGED},
    {"avatar name: the object that carries it and every reference to it", ELEMENTAVATAR, "Kara", "Lia", ELEMENTNAME_OK,
     [](MISSIONTYP& M) {
         // An avatar name is the one kind whose rename also changes an object's own name, here the
         // object that carries it. The entry in AVATARNAMES itself stays Kara.
         wobj(M, 0, KARA).SHIPNAME = wobj(M, 0, KARA).COMMANDNAME = "Lia";
         M.TEXTSERIES[0].TEXTS[1].OBJNAME = "Lia";
         cname(M, B2, C_OBJECTKARA) = "object Lia";
         aname(M, B2, A_AVATAR35) = "Lia";
     }},
    {"avatar name to another avatar name", ELEMENTAVATAR, "Kara", "Vex", ELEMENTNAME_USED, UNCHANGED},
    {"avatar name to an object's name", ELEMENTAVATAR, "Kara", "boss", ELEMENTNAME_USED, UNCHANGED},
    {"avatar name to no name", ELEMENTAVATAR, "Kara", "", ELEMENTNAME_EMPTY, UNCHANGED},
    {"no such kind", ELEMENTTYPN, "c1", "c9", ELEMENTNAME_OK, UNCHANGED},
    {"no such kind below", -1, "c1", "", ELEMENTNAME_OK, UNCHANGED},
};

struct ElementNames : ::testing::Test {
    // MISSION is global, so the fixture's elements would otherwise still be there for the tests
    // that follow.
    void TearDown() override { clear_mission(MISSION); }
};

TEST_F(ElementNames, RenameRewritesEveryReferenceOrRefusesAndChangesNothing) {
    build_fixture(FIXTURE);
    for (const rename_case& c : RENAMES) {
        SCOPED_TRACE(c.what);
        // Both records start again from the untouched FIXTURE, so the rows do not depend on their
        // order and a failed row does not disturb the next.
        MISSION = FIXTURE;
        EXPECTED = FIXTURE;
        c.edit(EXPECTED);
        EXPECT_EQ(CHECK_ELEMENTNAME(c.kind, c.oldname, c.newname, true), c.result);
        // The comparison covers the whole mission, while the message lists only name fields. It is
        // put together only when the two differ.
        if (!(MISSION == EXPECTED)) ADD_FAILURE() << "the mission differs:" << differences();
    }
}

TEST_F(ElementNames, AskingTellsWhetherANameIsReferencedAndChangesNothing) {
    struct ask_case {
        int32_t kind;
        std::string name;
        int32_t result;
    };
    // The question goes by name and kind and does not need the element to exist: there is no clock
    // called door, yet a clock condition names it, so the answer is referenced. The empty name is
    // never referenced, whatever the number of empty fields.
    const std::vector<ask_case> asks = {
        {ELEMENTCOURSE, "c2", ELEMENTNAME_REFERENCED},     // an object's course
        {ELEMENTOBJECT, "guard", ELEMENTNAME_REFERENCED},  // an escort
        {ELEMENTOBJECT, "wing", ELEMENTNAME_OK},           // a name no one uses
        {ELEMENTOBJECT, "", ELEMENTNAME_OK},               // the unnamed object, for all the empty fields
        {ELEMENTCONTROL, "b1", ELEMENTNAME_OK},            // a block no action names
        {ELEMENTCONTROL, "b2", ELEMENTNAME_REFERENCED},
        {ELEMENTTEXTSERIES, "s2", ELEMENTNAME_OK},
        {ELEMENTTRIGGER, "t2", ELEMENTNAME_REFERENCED},  // its switch condition only
        {ELEMENTREGION, "r2", ELEMENTNAME_REFERENCED},   // its clock condition only
        {ELEMENTSWITCH, "alarm", ELEMENTNAME_OK},
        {ELEMENTCLOCK, "door", ELEMENTNAME_REFERENCED},     // a clock condition names "door"
        {ELEMENTCOUNTER, "kills", ELEMENTNAME_REFERENCED},  // a reserved counter
        {ELEMENTCOUNTER, "waves", ELEMENTNAME_OK},
        {ELEMENTAVATAR, "Vex", ELEMENTNAME_OK},
        {ELEMENTAVATAR, "Kara", ELEMENTNAME_REFERENCED},
        {ELEMENTTYPN, "c1", ELEMENTNAME_OK},
    };
    build_fixture(FIXTURE);
    MISSION = FIXTURE;
    for (const ask_case& a : asks) {
        SCOPED_TRACE(std::to_string(a.kind) + " \"" + a.name + "\"");
        // The last argument, false, makes this a question. The new name is then of no account, so
        // any text will do.
        EXPECT_EQ(CHECK_ELEMENTNAME(a.kind, a.name, "ignored", false), a.result);
    }
    // One check at the end is enough, because MISSION is not set again between the questions and a
    // change by any of them would still show.
    EXPECT_TRUE(MISSION == FIXTURE);
}

// The alert a refused name shows, from the game's own strings files.
std::vector<std::vector<std::string>> alerts;  // the lines of each alert, confirmed at once

// Runs in place of the alert's dialog loop, while the alert's elements are still in
// DIALOGOBJARRAY, and copies the text before returning OK.
int32_t confirm_alert() {
    std::vector<std::string> shown;
    // An alert may have fewer than three lines. FIND_OBJ gives a negative index for a line that is
    // absent, so the entry holds only the lines shown.
    for (int32_t k = 0; k < 3; k++)
        if (int32_t i = FIND_OBJ(ALERT_LINE1 + k); i >= 0) shown.push_back(DIALOGOBJARRAY[i].NAME);
    alerts.push_back(shown);
    return ALERT_OK;
}
// Stands in for event handling and drawing, so an alert runs through without input or a window.
void no_frame() {}

struct ElementNameAlerts : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        // The target path is relative, so the base SetUp has to come first, as it provides the
        // working folder with its objectdef directory.
        for (const char* f : {"strings_en.txt", "strings_de.txt"})
            std::filesystem::copy_file(std::string(KR_SOURCE_DIR) + "/data/tree/objectdef/" + f,
                                       std::string("objectdef/") + f);
        EDITORDIALOGSHOOKS.UPDATE_EVENT = no_frame;
        EDITORDIALOGSHOOKS.DO_DIALOG = confirm_alert;
        EDITORDIALOGSHOOKS.SHOW = no_frame;
        alerts.clear();
    }
};

TEST_F(ElementNameAlerts, EachRefusalNamesTheNameAndItsOwnReasonInBothLanguages) {
    for (int32_t lang : {0, 1}) {
        SCOPED_TRACE(LANGUAGESHORTNAMELIST.LIST[static_cast<size_t>(lang)]);
        LANGUAGE = lang;
        // LANGUAGE has to be set before this call, since the strings read depend on it. The second
        // pass replaces the texts of the first.
        READ_LETTERINGS();
        ASSERT_FALSE(ISERROR()) << error_message();
        // The reasons are lines of the editor's alert lines, all of which are read (a line
        // holding two slashes would be dropped as a comment and shift those after it).
        for (int32_t k = 0; k <= 8; k++)
            EXPECT_FALSE(LTR[IL_ALERT + k].empty() || LTR[IL_ALERT + k].starts_with("tag_")) << k;
        // A set, so two refusals that gave the same reason would leave fewer than three entries at
        // the end.
        std::set<std::string> reasons;
        for (int32_t r : {ELEMENTNAME_USED, ELEMENTNAME_EMPTY, ELEMENTNAME_IMPLIED}) {
            alerts.clear();
            EXPECT_FALSE(elementname_accepted(r, "objective"));
            // Checked with ASSERT because the lines below index into the alert; with none recorded
            // they would read past the end of the vector.
            ASSERT_EQ(alerts.size(), 1u) << r;
            ASSERT_EQ(alerts[0].size(), 1u) << r;
            const std::string quoted = "\"objective\" ";
            ASSERT_TRUE(alerts[0][0].starts_with(quoted)) << alerts[0][0];
            // What follows the quoted name and one blank is the reason. It must be real text and
            // not a tag_ entry left where a string should be.
            const std::string reason = alerts[0][0].substr(quoted.size());
            EXPECT_FALSE(reason.empty() || reason.starts_with("tag_")) << r << ": " << reason;
            reasons.insert(reason);
        }
        EXPECT_EQ(reasons.size(), 3u);  // one reason each
        alerts.clear();
        // An accepted name returns true and must pass without an alert.
        EXPECT_TRUE(elementname_accepted(ELEMENTNAME_OK, "objective"));
        EXPECT_TRUE(alerts.empty());
    }
    alerts.clear();
    // The loop ended with language 1, whose strings are still loaded, so the full sentence is
    // checked in English.
    elementname_accepted(ELEMENTNAME_IMPLIED, "regionTimer");
    EXPECT_EQ(alerts, (std::vector<std::vector<std::string>>{
                          {"\"regionTimer\" begins with a word a condition reads as a reference"}}));
}

}  // namespace
