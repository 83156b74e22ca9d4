// The object dialog built without drawing and answered by element id: the priority pages'
// fields, the standard-word round trip, the lists of a two-race set of models, the equipment
// rules, the button states, the three answers to OK, storing the preset into the model's file,
// and a hand-edited object that holds more than its model and the fields know.
#include "editor/shipfeatures.h"

#include <cerrno>
#include <tuple>
#include <vector>

#include "editor/mapedit.h"
#include "editor/shiprules.h"
#include "editordir_fixture.h"  // the name lists the scripted dialogs set
#include "framework/textfile.h"
#include "model/korcommon.h"
#include "scripteddialogs.h"
#include "shipfixture.h"
#include "world/world.h"

namespace {

using ints = std::vector<int32_t>;

// Fixture that runs the object dialog on a prepared mission with no drawing. SetUp layers models,
// lettering, dialog hooks and mission data, and a test then passes a list of answers to edit(),
// which loads a placed object into the shared OBJECTEDIT.GLOBTEMPOBJ and runs the dialog on it.
// Answers check the built dialog through value(), items() and rows_of(), and the test reads the
// outcome from edited().
struct ShipDialog : ShipModels {
    void SetUp() override {
        ShipModels::SetUp();
        // Must run before LETTERINGLIST is copied: the dialog's own sections are appended behind
        // these lines, so the indexes handed out here stay valid.
        letterings();
        // The object dialog's sections and the editor's words after the screens' ones.
        lines l = LETTERINGLIST.LIST;
        // Each index is set to the list size before its head line is pushed, so IL + k is the line
        // "name+k". An expected text such as "profil+22" therefore tells which lettering line the
        // dialog used.
        for (const auto& [il, name] : {std::pair{&IL_EDITSHIP, "ship"},
                                       {&IL_EDITSHIPPROFIL, "profil"},
                                       {&IL_EDITSHIPWEAPON, "weapon"},
                                       {&IL_EDITSHIPROCKET, "rocket"},
                                       {&IL_EDITSHIPACTION, "action"},
                                       {&IL_STD, "std"}}) {
            *il = static_cast<int32_t>(l.size());
            l.push_back(name);
            for (int32_t k = 1; k <= 30; k++) l.push_back(std::string(name) + "+" + std::to_string(k));
        }
        set_list(LETTERINGLIST, l);
        // Puts the scripted answers behind the dialog hooks and empties the queues and records, so
        // nothing carries over from an earlier test.
        install_scripted_dialogs();
        MISSION.AVATARNAMEN = 3;
        MISSION.AVATARNAMES[0] = "Ace";
        MISSION.AVATARNAMES[1] = "Bolt";
        MISSION.AVATARNAMES[2] = "Cleo";
        // The player takes "Ace" and object 0 takes "Bolt", which leaves "Cleo" as the one free
        // name. Object 1 stays unnamed; the name tests rest on this split.
        MISSION.PLAYER = object(0, "Ace");
        MISSION.WAVEN = 1;
        MISSION.WAVES[0].WAVENAME = "alpha";
        MISSION.WAVES[0].OBJN = 2;
        MISSION.WAVES[0].OBJS[0] = object(0, "Bolt");
        MISSION.WAVES[0].OBJS[1] = object(2);
        MISSION.COURSEN = 1;
        MISSION.COURSES[0].COURSENAME = "loop";
    }
    // The dialog over region object K of region 0 with ANSWERS; its result.
    static bool edit(int32_t K, std::initializer_list<std::function<int32_t()>> ANSWERS) {
        // The dialog works on a copy of the placed object, so each call starts from what the
        // mission holds, not from the previous call's edits.
        OBJECTEDIT.GLOBTEMPOBJ = MISSION.WAVES[0].OBJS[K];
        answers.assign(ANSWERS.begin(), ANSWERS.end());
        const bool r = EDIT_SHIPFEATURES();
        // Answers left over mean the dialog closed earlier than the script expected. The opposite
        // case, a dialog that asks for more, ends in an error after a few idle frames and shows up
        // in the next check.
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers left";
        EXPECT_FALSE(ISERROR()) << error_message();
        return r;
    }
    static WOBJTYP& edited() { return OBJECTEDIT.GLOBTEMPOBJ; }
    static int32_t value(int32_t ID) {
        const int32_t i = FIND_OBJ(ID);
        // An element that is not on the current page gives -99, so a comparison fails with a
        // readable number instead of indexing the array with a negative position.
        return i < 0 ? -99 : DIALOGOBJARRAY[i].V;
    }
    // The items behind the rows of list ID.
    static ints items(int32_t ID) {
        const int32_t i = FIND_OBJ(ID);
        if (i < 0 || DIALOGOBJARRAY[i].INDIRECTLIST == nullptr) return {};
        const LISTTYP& l = *DIALOGOBJARRAY[i].INDIRECTLIST;
        // Cuts the list at the element's row count N, since the list may be longer than what is
        // shown. The result maps row to table index: {1, 3, 0} means that choosing row 2 picks
        // model 0.
        return ints(l.begin(), l.begin() + DIALOGOBJARRAY[i].N);
    }
};

// An element id is a base plus a row: the bases 330, 360, 390, 420 and 450 stand for fields 0 to
// 4. Rows 0-9 are on pages 4 and 6, rows 10-19 on pages 5 and 7. Rows are not in type order: row 0
// is type 10 and row 1 is type 0, so each case spells out its type.
TEST_F(ShipDialog, EachPriorityPageWritesItsFieldForItsRowsTargetType) {
    // (page, element id, value, target type, the field's index)
    const std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>> cases = {
        {4, 330 + 0, 1, 10, 0}, {4, 360 + 9, 1, 13, 1},  {4, 390 + 4, 5, 3, 2},
        {5, 330 + 12, 0, 6, 0}, {5, 390 + 19, 7, 19, 2}, {6, 420 + 1, 0, 0, 3},
        {6, 450 + 8, 3, 5, 4},  {7, 420 + 14, 1, 7, 3},  {7, 450 + 10, 6, 14, 4},
    };
    for (const auto& [page, id, v, type, field] : cases) {
        // The look answer returns -1, which activates nothing, so the page is checked before the
        // next answer changes it. id and page are captured by initialisers because C++17 lambdas
        // cannot capture structured bindings directly.
        const bool ok = edit(0, {choose(OD_TABS, page),
                                 look(
                                     [&, id = id, page = page]() {
                                         // Only the page's own rows are there; the other half is on its neighbour.
                                         const int32_t other = id % 30 < 10 ? id + 10 : id - 10;
                                         // All bases are multiples of 30, so id % 30 is the row.
                                         // For id 409 the row is 19 and the counterpart is 399,
                                         // row 9 of the same field, which belongs to page 4.
                                         EXPECT_GE(FIND_OBJ(id), 0) << page << " " << id;
                                         EXPECT_LT(FIND_OBJ(other), 0) << page << " " << other;
                                     },
                                     -1),
                                 choose(id, v), press(OD_OK)});
        EXPECT_TRUE(ok);
        // Checks every target type, not just the edited one, so a write that lands in a wrong
        // row's word is caught as well.
        for (int32_t t = 0; t < TARGTYPN; t++) {
            const uint32_t expected =
                t == type ? with_prior_field(PRIORMUSTER[t], PRIORFIELDS[field], static_cast<uint32_t>(v))
                          : PRIORMUSTER[t];
            // What equals the standard leaves as the none word.
            EXPECT_EQ(edited().TARGPRIOR[t], expected == PRIORMUSTER[t] ? PRIORNONE : expected)
                << "page " << page << " id " << id << " type " << t;
        }
    }
}

TEST_F(ShipDialog, StandardWordsShowTheirBitsAndLeaveAsNoneEitherWay) {
    MISSION.WAVES[0].OBJS[0].TARGPRIOR[0] = PRIORMUSTER[0];  // stored explicitly
    MISSION.WAVES[0].OBJS[0].TARGPRIOR[1] = 0x3u;            // bits 0-1 = 3: no switch for it
    // edit()'s result is ignored because it differs between the two ways of closing. Each pass
    // reloads the object, so the second one again starts from the explicitly stored standard word.
    for (const int32_t closing : {OD_OK, OD_CANCEL}) {
        edit(0, {choose(OD_TABS, 4), look(
                                         []() {
                                             // Row 1 is type 0, row 2 type 1; the standard 0x8E shows as bits.
                                             EXPECT_EQ(value(330 + 1), 2);
                                             // 0x8E ends in binary 1110: bits 0-1 are 10, shown as
                                             // 2, and the two bits above them are 11, shown as 3.
                                             EXPECT_EQ(value(360 + 1), 3);
                                             EXPECT_EQ(value(390 + 1), 0);
                                             // The stored 3 matches no option of the switch, so
                                             // the dialog shows NONE, yet the word must come out
                                             // unchanged below because nobody touched it.
                                             EXPECT_EQ(value(330 + 2), NONE);
                                             EXPECT_EQ(value(360 + 2), 0);
                                         },
                                         closing)});
        for (int32_t t = 0; t < TARGTYPN; t++)
            EXPECT_EQ(edited().TARGPRIOR[t], t == 1 ? 0x3u : PRIORNONE) << closing << " type " << t;
    }
}

TEST_F(ShipDialog, ListsShowTheTwoRacesModelsByLocalisedNameAndMarkFreeNames) {
    MISSION.WAVES[0].OBJS[1].COMMANDNAME = "Bolt";
    edit(1, {look(
                 []() {
                     // The mark belongs to names no object carries yet. The none entry comes last,
                     // so its row is 3 with three names in the list.
                     EXPECT_EQ(rows_of(OD_NAME), (lines{"Ace", "Bolt", "Cleo [*]", "[profil+22]"}));
                     EXPECT_EQ(value(OD_NAME), 3);  // unnamed: the none entry
                     // Commanders are picked from names in use, so the free "Cleo" is missing here
                     // and the none entry moves up to row 2.
                     EXPECT_EQ(rows_of(OD_COMMANDER), (lines{"Ace", "Bolt", "[profil+25]"}));
                     EXPECT_EQ(value(OD_COMMANDER), 1);
                     EXPECT_EQ(value(OD_ESCORT), 2);
                     EXPECT_EQ(rows_of(OD_COURSE), (lines{"loop", "[profil+7]"}));
                     EXPECT_EQ(value(OD_COURSE), 1);
                 },
                 -1),
             choose(OD_TABS, 1),
             look(
                 []() {
                     // "Outlaw" is missing because no ship model belongs to race 2; it owns just a
                     // weapon.
                     EXPECT_EQ(rows_of(OD_RACE), (lines{"Terran", "Vesk"}));
                     EXPECT_EQ(items(OD_RACE), (ints{0, 1}));
                     // Types are limited to those the current race has: type 10 occurs only with
                     // race 1. Row 1 is therefore type 8, which shows that the value is a row and
                     // not the type number.
                     EXPECT_EQ(rows_of(OD_TARGTYP), (lines{"tt0", "tt8"}));
                     EXPECT_EQ(value(OD_TARGTYP), 1);
                     EXPECT_EQ(items(OD_MODEL), (ints{2}));  // the only complex model
                 },
                 -1),
             choose(OD_TARGTYP, 0),
             look(
                 []() {
                     // A type change takes the model with the lowest table index, not the first
                     // row of the sorted list; that would have been model 1.
                     EXPECT_EQ(edited().TYP, 0);                   // the first model of type 0
                     EXPECT_EQ(items(OD_MODEL), (ints{1, 3, 0}));  // Hornet, Hornet, Wasp
                     EXPECT_EQ(value(OD_MODEL), 2);
                     EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(OD_MODEL)].NAME, "Wasp");
                 },
                 -1),
             choose(OD_TABS, 0), choose(OD_NAME, 2), press(OD_OK)});
    // The stored name is the plain one, without the "[*]" that its row shows.
    EXPECT_EQ(edited().SHIPNAME, "Cleo");
    EXPECT_EQ(edited().COMMANDNAME, "Bolt");
}

TEST_F(ShipDialog, ModelChangesResetEquipmentAndOwnChoicesStoreNone) {
    // Both slots get equipment foreign to model 0, whose own weapon at mount 1 is 1 (Cannon) and
    // whose own rocket at launcher 0 is 0 (Dart).
    MISSION.WAVES[0].OBJS[0].GUNS[1] = 2;
    MISSION.WAVES[0].OBJS[0].ROCKETS[0] = 2;
    const bool ok =
        edit(0, {choose(OD_TABS, 2),
                 look(
                     []() {
                         // A weapon that is not the model's own is marked in the mount list, while
                         // the untouched mount 0 shows the plain name.
                         EXPECT_EQ(rows_of(OD_MOUNTS), (lines{"Laser", "Beam [weapon+1]"}));
                         EXPECT_FALSE(selectable(OD_OWNWEAPON));  // mount 0 carries its own
                         EXPECT_EQ(value(OD_MOUNTIMAGE), 65536);
                     },
                     -1),
                 choose(OD_MOUNTS, 1),
                 look(
                     []() {
                         EXPECT_TRUE(selectable(OD_OWNWEAPON));
                         EXPECT_EQ(value(OD_MOUNTIMAGE), 65536 + 256);
                         // The weapon races come from the weapon table, so "Outlaw" appears here
                         // although it has no ships. "heavy" is missing from the types below
                         // because its one weapon belongs to race 1.
                         EXPECT_EQ(rows_of(OD_WEAPONRACE), (lines{"Terran", "Vesk", "Outlaw"}));
                         EXPECT_EQ(rows_of(OD_WEAPONTYP), (lines{"light", "special"}));
                         // Sorted by name, Beam before Laser, hence 2 before 0.
                         EXPECT_EQ(items(OD_WEAPON), (ints{2, 0}));
                     },
                     -1),
                 choose(OD_WEAPONTYP, 1),
                 look(
                     []() {
                         // Race 0 has one special weapon, the Cannon with index 1. As it is also
                         // the mount's own, the choice is stored as NONE and not as 1.
                         EXPECT_EQ(edited().GUNS[1], NONE);  // the cannon is the model's own there
                         EXPECT_EQ(rows_of(OD_MOUNTS), (lines{"Laser", "Cannon"}));
                     },
                     -1),
                 choose(OD_WEAPONRACE, 1),
                 look([]() { EXPECT_EQ(edited().GUNS[1], 3); }, -1),
                 choose(OD_TABS, 3),
                 look(
                     []() {
                         EXPECT_EQ(OBJECTEDIT.GLOBWEAPON, 0);  // a page change selects the first mount again
                         EXPECT_EQ(rows_of(OD_LAUNCHERS), (lines{"Sting [rocket+2]"}));
                         EXPECT_EQ(value(OD_ROCKETRACE), 1);  // the race of the launcher's rocket
                         // The empty cell is offered as a last row after the rockets of the race.
                         EXPECT_EQ(items(OD_ROCKET), (ints{2, ROCKETEMPTYCELL}));
                         EXPECT_TRUE(selectable(OD_OWNROCKET));
                     },
                     -1),
                 choose(OD_ROCKETRACE, 0),
                 look(
                     []() {
                         // Unlike a weapon race change, which picks a weapon at once, a rocket
                         // race change empties the launcher until a rocket is chosen. Choosing
                         // Dart, the model's own, then stores NONE, and Lance stores 1.
                         EXPECT_EQ(edited().ROCKETS[0], ROCKETLEFTEMPTY);
                         EXPECT_EQ(rows_of(OD_LAUNCHERS), (lines{"rocket+1"}));
                         EXPECT_EQ(items(OD_ROCKET), (ints{0, 1, ROCKETEMPTYCELL}));
                         EXPECT_EQ(value(OD_ROCKET), 2);
                         EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(OD_ROCKET)].NAME, "rocket+5");
                         EXPECT_EQ(value(OD_ROCKETRACE), 0);  // kept while the launcher is empty
                     },
                     -1),
                 choose(OD_ROCKET, 0),
                 look([]() { EXPECT_EQ(edited().ROCKETS[0], NONE); }, -1),
                 choose(OD_ROCKET, 1),
                 look([]() { EXPECT_EQ(edited().ROCKETS[0], 1); }, -1),
                 choose(OD_TABS, 1),
                 choose(OD_RACE, 1),
                 look(
                     []() {
                         EXPECT_EQ(edited().TYP, 4);
                         // Equipment is stored per slot of a model, so the choices made for model
                         // 0 must not carry over to model 4.
                         EXPECT_EQ(edited().GUNS, VALWEAPONEMPTY);
                         EXPECT_EQ(edited().ROCKETS, VALROCKETEMPTY);
                     },
                     -1),
                 choose(OD_TABS, 2),
                 choose(OD_WEAPON, 0),
                 choose(OD_TABS, 1),
                 choose(OD_MODEL, 0),
                 look(
                     []() {
                         EXPECT_EQ(edited().TYP, 4);  // the one model of the race, chosen again
                         EXPECT_EQ(edited().GUNS, VALWEAPONEMPTY);
                     },
                     -1),
                 press(OD_OK)});
    EXPECT_TRUE(ok);
}

TEST_F(ShipDialog, ModelsWithoutMountsOrLaunchersShowOnlyTheirLine) {
    // The path runs from model 2 (no mounts, two launchers) through type 0 to model 0 (one
    // launcher), then to row 0 of the sorted model list, which is model 1 and has no launchers.
    edit(1, {choose(OD_TABS, 2),
             look(
                 []() {
                     EXPECT_GE(FIND_OBJ(OD_NOMOUNTS), 0);
                     EXPECT_LT(FIND_OBJ(OD_MOUNTS), 0);
                 },
                 -1),
             choose(OD_TABS, 3),
             look(
                 []() {
                     EXPECT_LT(FIND_OBJ(OD_NOLAUNCHERS), 0);  // model 2 has two launchers
                     EXPECT_EQ(rows_of(OD_LAUNCHERS), (lines{"Dart", "Lance"}));
                 },
                 -1),
             choose(OD_TABS, 1), choose(OD_TARGTYP, 0), choose(OD_TABS, 3),
             look([]() { EXPECT_EQ(rows_of(OD_LAUNCHERS), (lines{"Dart"})); }, -1), choose(OD_TABS, 1),
             choose(OD_MODEL, 0), look([]() { EXPECT_EQ(edited().TYP, 1); }, -1), choose(OD_TABS, 3),
             look([]() { EXPECT_GE(FIND_OBJ(OD_NOLAUNCHERS), 0); }, OD_CANCEL)});
}

TEST_F(ShipDialog, PriorityButtonsAreSelectableOnlyWhenTheyChangeSomething) {
    // With DEVMODE off the button that stores a preset is not built at all, which the look below
    // checks.
    DEVMODE = false;
    edit(0, {choose(OD_TABS, 5),
             look(
                 []() {
                     // The object starts with no words of its own, which the dialog holds as the
                     // standard ones, so going back to the standard would change nothing.
                     EXPECT_FALSE(selectable(OD_STANDARD));
                     EXPECT_TRUE(selectable(OD_ALLZERO));
                     EXPECT_TRUE(selectable(OD_PRESET));  // model 0's preset differs for type 0
                     EXPECT_LT(FIND_OBJ(OD_STOREPRESET), 0);
                 },
                 OD_PRESET),
             look(
                 []() {
                     // The fixture gives model 0 the preset word 5 for type 0. Once it is applied,
                     // the preset button has nothing left to do and the standard button becomes
                     // useful.
                     EXPECT_EQ(edited().TARGPRIOR[0], 5u);
                     EXPECT_FALSE(selectable(OD_PRESET));
                     EXPECT_TRUE(selectable(OD_STANDARD));
                 },
                 OD_ALLZERO),
             look(
                 []() {
                     EXPECT_EQ(edited().TARGPRIOR, PRIOR0MUSTER);
                     EXPECT_FALSE(selectable(OD_ALLZERO));
                 },
                 OD_STANDARD),
             look([]() { EXPECT_EQ(edited().TARGPRIOR, PRIORMUSTER); }, OD_OK)});
    // While the dialog is open the words equal PRIORMUSTER; on closing, each word equal to its
    // standard is turned back into the none word.
    EXPECT_EQ(edited().TARGPRIOR, VALPRIORNONE);
}

TEST_F(ShipDialog, ProfileValuesSidesAndTheDistanceFollowTheirRules) {
    MISSION.WAVES[0].OBJS[0].ATTDIST = 12345;
    edit(0, {look(
                 []() {
                     // The slider counts hundreds, so 12345 shows as position 123. Writing that
                     // back would give 12300, which is why the exact value has to stay until the
                     // slider is activated.
                     EXPECT_EQ(value(OD_ATTDIST), 123);
                     EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(OD_ATTDIST)].N, ATTDISTPOSN);
                 },
                 -1),
             choose(OD_SIDES, 0), look([]() { EXPECT_EQ(edited().FOF, 1); }, -1),  // the last side stays
             choose(OD_SIDES, 0x82), choose(OD_PRIME, 1), choose(OD_COURSE, 0), choose(OD_ESCORT, 0),
             look([]() { EXPECT_EQ(edited().ATTDIST, 12345); }, -1),  // kept until the slider moves
             then([]() { DIALOGOBJARRAY[FIND_OBJ(OD_ATTDIST)].V = 150; }), press(OD_ATTDISTSLIDER),
             choose(OD_ATTDISTON, 0),
             look(
                 []() {
                     EXPECT_EQ(edited().ATTDIST, NONE);
                     // Switched off, the slider has no positions, and activating it must leave the
                     // distance at NONE.
                     EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(OD_ATTDIST)].N, 0);
                 },
                 -1),
             press(OD_ATTDISTSLIDER), look([]() { EXPECT_EQ(edited().ATTDIST, NONE); }, -1), choose(OD_ATTDISTON, 1),
             press(OD_OK)});
    EXPECT_EQ(edited().FOF, 0x82);
    EXPECT_TRUE(edited().PRIME);
    EXPECT_EQ(edited().COURSENAME, "loop");
    EXPECT_EQ(edited().ESCORTNAME, "Ace");
    // Switching the distance on again starts from the constant ATTDISTON; the position 150 set
    // earlier is not restored.
    EXPECT_EQ(edited().ATTDIST, ATTDISTON);
}

TEST_F(ShipDialog, OkAcceptsAFreeNameAndRefusesATakenOrAStillNeededEmptyOne) {
    // Unchanged: accepted at once.
    EXPECT_TRUE(edit(0, {press(OD_OK)}));
    // Another object's name: an alert, the name at entry back, the dialog stays.
    EXPECT_FALSE(
        edit(0, {choose(OD_NAME, 0), press(OD_OK), look([]() { EXPECT_EQ(edited().SHIPNAME, "Bolt"); }, OD_CANCEL)}));
    // The accepted call before raised no alert, so the single one comes from choosing "Ace", the
    // player's name. The closing Cancel makes edit() return false.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], (lines{"\"Ace\" alert+3"}));
    // Emptied while a message names the object: refused the same way, nothing renamed.
    MISSION.TEXTSERIESN = 1;
    // A message that refers to the object by name makes the name necessary: emptying it would
    // leave the message pointing at nothing.
    MISSION.TEXTSERIES[0].TEXTN = 1;
    MISSION.TEXTSERIES[0].TEXTS[0].OBJNAME = "Bolt";
    alerts.clear();
    // Row 3 is the none entry behind the three names, so this choice empties the name.
    EXPECT_FALSE(
        edit(0, {choose(OD_NAME, 3), press(OD_OK), look([]() { EXPECT_EQ(edited().SHIPNAME, "Bolt"); }, OD_CANCEL)}));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], (lines{"\"\" alert+2"}));
    EXPECT_EQ(MISSION.TEXTSERIES[0].TEXTS[0].OBJNAME, "Bolt");
    // A free name: accepted, and the message follows it.
    EXPECT_TRUE(edit(0, {choose(OD_NAME, 2), press(OD_OK)}));
    EXPECT_EQ(edited().SHIPNAME, "Cleo");
    // Accepting a new name also renames the references to the old one within the mission, so the
    // message still finds its object.
    EXPECT_EQ(MISSION.TEXTSERIES[0].TEXTS[0].OBJNAME, "Cleo");
}

TEST_F(ShipDialog, StoringThePresetWritesTheModelFileOrLeavesTheOldOneWhole) {
    const std::string path = "objectdef/ship/sh_0.txt";
    std::filesystem::create_directories("objectdef/ship");
    write_file(path, "old definition\r\n");
    // Makes the last step of the write fail, the point at which the new file would replace the old
    // one.
    TEXTFILEHOOKS.rename = refusing_rename;
    // Runs the dialog without edit(), whose check for no error would fail here. Answers that the
    // error leaves in the queue are replaced by the next edit().
    OBJECTEDIT.GLOBTEMPOBJ = MISSION.WAVES[0].OBJS[0];
    answers.assign({choose(OD_TABS, 4), choose(330 + 1, 1), press(OD_STOREPRESET), press(OD_CANCEL)});
    // The failed write is the fatal error naming the file and the Windows code, not a success.
    EXPECT_EQ(fatal_of([]() { EDIT_SHIPFEATURES(); }), "file sh_0.txt 5");
    TEXTFILEHOOKS.rename = ::rename;
    // The old text is intact and the temporary file is gone, so a failed write leaves no trace in
    // the directory.
    EXPECT_EQ(read_file(path), "old definition\r\n");
    EXPECT_FALSE(std::filesystem::exists("objectdef/ship/.sh_0.txt.tmp"));
    // The error state outlasts the failed run, and edit() below expects none.
    reset_myerror();

    edit(0, {choose(OD_TABS, 4), choose(330 + 1, 1), press(OD_STOREPRESET), press(OD_CANCEL)});
    // Row 1 is type 0 and base 330 is field 0, so the stored word is that type's standard with
    // bits 0-1 changed from 2 to 1: 0x8E becomes 0x8D.
    const uint32_t word = with_prior_field(PRIORMUSTER[0], PRIORFIELDS[0], 1);
    EXPECT_EQ(SHIPARRAY[0].TARGPRESET[0], word);  // Cancel does not undo it
    // The other types still hold their standard words, which are stored as none and appear as -1
    // in the file.
    for (int32_t t = 1; t < TARGTYPN; t++) EXPECT_EQ(SHIPARRAY[0].TARGPRESET[t], PRIORNONE) << t;
    EXPECT_NE(read_file(path).find("TargetPresets: " + std::to_string(word) + ", -1, -1"), std::string::npos)
        << read_file(path);
}

TEST_F(ShipDialog, AHandEditedObjectShowsWhatTheTablesHoldAndKeepsTheRest) {
    WOBJTYP& o = MISSION.WAVES[0].OBJS[0];
    o.TARGPRIOR[10] = 0xFFFFF000u | 0x3u;  // bits beyond the fields, bits 0-1 = 3
    o.TARGPRIOR[2] = PRIORMUSTER[2];       // an explicit standard word
    // Model 0 has mounts 0 and 1 and a single launcher, so these slots appear on no page and the
    // dialog must carry them through untouched.
    o.GUNS[5] = 1;                         // a mount model 0 no longer has
    o.GUNS[19] = 400;                      // a weapon outside the table
    o.ROCKETS[9] = 77;
    // Taken after the odd values are set, so the final comparison covers the whole object and
    // would catch a page that writes merely by being opened.
    const WOBJTYP before = o;
    edit(0, {choose(OD_TABS, 2), look([]() { EXPECT_EQ(rows_of(OD_MOUNTS).size(), 2u); }, -1), choose(OD_TABS, 4),
             look(
                 []() {
                     // Row 0 is type 10. Bits 0-1 hold 3 and match no option; bits 2 to 11 are
                     // clear, so the other four fields read 0, and the high bits show up in none
                     // of them.
                     EXPECT_EQ(value(330 + 0), NONE);
                     EXPECT_EQ(value(360 + 0), 0);
                     EXPECT_EQ(value(390 + 0), 0);
                 },
                 -1),
             choose(OD_TABS, 6),
             look(
                 []() {
                     EXPECT_EQ(value(420 + 0), 0);
                     EXPECT_EQ(value(450 + 0), 0);
                 },
                 -1),
             choose(OD_TABS, 3), press(OD_OK)});
    WOBJTYP expected = before;
    expected.TARGPRIOR[2] = PRIORNONE;  // the normalisation is the only change
    EXPECT_EQ(edited(), expected);
}

}  // namespace
