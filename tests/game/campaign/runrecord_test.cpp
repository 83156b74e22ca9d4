// The run record: the saved run, the start equipment, the statistics and the discoveries they
// record.
#include "game/campaign/runrecord.h"

#include <string>
#include <utility>
#include <vector>

#include "game/campaign/campaigns.h"
#include "game/campaign/gamefiles.h"
#include "game/gamedir_fixture.h"
#include "model/items.h"
#include "model/kortypes.h"

namespace {

// A small item table: a gun, two kinds of ammunition (types 2 and 5) and a repair kit.
struct ITEMROW {
    // The name goes both into the item's DEFNAME and into the lines of the run files, where it
    // stands for the item instead of its index.
    const char* NAME;
    TITEMCLASS CLASS;
    // The ammunition type is also the index of its rounds in the ammunition store: 40 rounds for
    // it_ammo_a (type 2) are AMMO[2] = 40.
    int32_t AMMO;
};
// The kit's stray ammunition type must not make it count as ammunition.
const ITEMROW ITEMROWS[] = {
    {"it_gun", IWEAPON, 0}, {"it_ammo_a", IAMMO, 2}, {"it_kit", ICONSUME, 2}, {"it_ammo_b", IAMMO, 5}};

// Returns a reference, so a test can preset a discovery state as well as check it. The indices
// follow ITEMROWS: 0 is it_gun, 1 it_ammo_a, 2 it_kit and 3 it_ammo_b.
int32_t& state(int32_t I) { return ITEMS[I].DISCOVERSTATE; }

// Gives each test the small item table on top of the game directory. The saved run, the carried
// inventory and the ammunition store are globals, so they are emptied here; otherwise one test's
// equipment would show up in the next.
struct Run : GameDir {
    void SetUp() override {
        GameDir::SetUp();
        // The names must stand in the same order as ITEMROWS, because the tests take an item's
        // place in this list and its index in ITEMS to be the same number.
        set_list(ITEMDEFNAMELIST, {"it_gun", "it_ammo_a", "it_kit", "it_ammo_b"});
        ITEMN = 0;
        for (const ITEMROW& r : ITEMROWS) {
            // Starting from a fresh ITEMTYP drops what an earlier test left in the row, such as a
            // discovery state or the stack limit of five that one test gives the kit.
            ITEMS[ITEMN] = ITEMTYP{};
            ITEMS[ITEMN].DEFNAME = r.NAME;
            ITEMS[ITEMN].ITEMCLASS = static_cast<uint8_t>(r.CLASS);
            ITEMS[ITEMN].AMMOTYP = r.AMMO;
            ITEMN++;
        }
        RESET_KRGAME();
        INIT_INV(INVENTORY);
        INIT_AMMO(AMMOSTORE);
    }
    void TearDown() override {
        free_objdefs();
        GameDir::TearDown();
    }
    static std::string savegame() { return read_file("campaign/savegame.txt"); }
};

std::vector<std::string> empty_run_lines() {
    std::vector<std::string> lines = {"0, 1.000"};
    // An empty slot has no item name, so its line begins with the comma.
    for (int32_t i = 0; i < INVENTORYMAXN; i++) lines.push_back(", 0, 0");
    std::string ammo = "0";
    for (int32_t i = 1; i < AMMOSTOREMAXN; i++) ammo += ", 0";
    lines.push_back(ammo);
    return lines;
}

// Compares the three fields that a slot's line in the file carries: item, stack and magazine.
// Differences in the other fields of a slot go unnoticed here.
bool same_inventory(const INVTYP& A, const INVTYP& B) {
    for (int32_t i = 0; i < INVENTORYMAXN; i++)
        if (A[static_cast<size_t>(i)].ITEM != B[static_cast<size_t>(i)].ITEM ||
            A[static_cast<size_t>(i)].STACKSIZE != B[static_cast<size_t>(i)].STACKSIZE ||
            A[static_cast<size_t>(i)].MAGAZINE != B[static_cast<size_t>(i)].MAGAZINE)
            return false;
    return true;
}

}  // namespace

TEST_F(Run, TheSavedRunIsWrittenLineByLineAndReadBack) {
    KRGAME.LVL = 4;
    KRGAME.HP = 0.75;
    // The initialiser sets the item first, the stack second and the magazine fourth: item 0, one
    // piece, 12 rounds loaded, which is written as "it_gun, 1, 12". The third and fifth values do
    // not reach the file.
    KRGAME.INV[0] = {0, 1, 0, 12, 0};
    KRGAME.INV[3] = {2, 3, 0, 0, 0};
    KRGAME.AMMO[2] = 40;
    KRGAME.AMMO[19] = 7;
    // Emptied so that the comparison below sees only the renames of this one write.
    renames.clear();
    TEXTFILEHOOKS.rename = recording_rename;
    WRITE_KRGAME();
    ASSERT_FALSE(ISERROR());
    std::vector<std::string> expected = empty_run_lines();
    expected[0] = "4, 0.750";
    expected[1] = "it_gun, 1, 12";
    expected[4] = "it_kit, 3, 0";
    expected[21] = "0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7";
    EXPECT_EQ(savegame(), crlf(expected));
    EXPECT_TRUE(logged("savegame written"));
    // Written beside the file and renamed over it.
    EXPECT_EQ(renames, std::vector<std::string>{"campaign/savegame.txt.tmp > campaign/savegame.txt"});
    // The scratch name savegame.txt.tmp must not stay behind in the file table; this entry still
    // carries its own name after the write.
    EXPECT_EQ(FILES[FID_TMP1].FNAME, "temp1.txt");

    // The copy is taken before the reset, which makes sure that the values checked below come out
    // of the file and are not simply still in memory.
    const KRGAMETYPE written = KRGAME;
    RESET_KRGAME();
    LOAD_KRGAME();
    EXPECT_EQ(KRGAME.LVL, 4);
    EXPECT_DOUBLE_EQ(KRGAME.HP, 0.75);
    EXPECT_TRUE(same_inventory(KRGAME.INV, written.INV));
    EXPECT_EQ(KRGAME.AMMO, written.AMMO);
    EXPECT_TRUE(logged("savegame read"));
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}

TEST_F(Run, ScrambledSavedRunRoundTrip) {
    set_installation(false);
    KRGAME.LVL = 9;
    KRGAME.HP = 1.0;
    // The last slot is used, so a scrambled file that was read only in part would show.
    KRGAME.INV[19] = {3, 2, 0, 5, 0};
    WRITE_KRGAME();
    EXPECT_TRUE(file_exists("campaign/savegame.ctx"));
    EXPECT_FALSE(file_exists("campaign/savegame.txt"));
    RESET_KRGAME();
    LOAD_KRGAME();
    EXPECT_EQ(KRGAME.LVL, 9);
    EXPECT_EQ(KRGAME.INV[19].ITEM, 3);
    EXPECT_EQ(KRGAME.INV[19].MAGAZINE, 5);
    // One name in the directory also means that the write left no scratch file behind.
    EXPECT_EQ(names_in("campaign"), std::vector<std::string>{"savegame.ctx"});
}

TEST_F(Run, AMissingSavedRunIsCreatedEmpty) {
    // A level left in memory must give way to the empty run that the load creates.
    KRGAME.LVL = 6;
    LOAD_KRGAME();
    ASSERT_FALSE(ISERROR());
    EXPECT_EQ(KRGAME.LVL, 0);
    EXPECT_EQ(savegame(), crlf(empty_run_lines()));
    EXPECT_TRUE(logged("file savegame.txt created"));
}

TEST_F(Run, AFailedWriteNeverLosesThePreviousRun) {
    write_file("campaign/savegame.txt", crlf({"5, 0.500"}));
    const std::string before = savegame();
    KRGAME.LVL = 7;
    // With a single attempt the refused rename becomes an error at once instead of being tried
    // again.
    text_retry_attempts = 1;
    TEXTFILEHOOKS.rename = refusing_rename;
    EXPECT_THROW(WRITE_KRGAME(), HalvornError);
    // The error names the scratch file and not the saved run, whose text has to be the same as
    // before.
    EXPECT_EQ(error_message(), "file savegame.txt.tmp 5");
    EXPECT_EQ(savegame(), before);
    // The scratch file is gone too, so a failed write leaves the directory as it was.
    EXPECT_EQ(names_in("campaign"), std::vector<std::string>{"savegame.txt"});
    EXPECT_FALSE(logged("savegame written"));
}

TEST_F(Run, ASavedRunWithBadEntriesReadsAsFarAsItMakesSense) {
    std::vector<std::string> lines = empty_run_lines();
    // The hull is not a number, so the level of the same line is still taken while the hull stays
    // at 1.0.
    lines[0] = "3, broken";
    lines[1] = "it_gone, 4, 9";
    // Blanks round the fields do not belong to them: this still reads as item 2 with a stack of 2.
    lines[2] = "  it_kit , 2 , 0";
    // Inserted after the edits above, which count lines without it. The reader must pass over the
    // note, or each slot would shift by one and it_kit would miss slot 1.
    lines.insert(lines.begin() + 1, "// a note");
    write_file("campaign/savegame.txt", crlf(lines));
    LOAD_KRGAME();
    EXPECT_EQ(KRGAME.LVL, 3);
    EXPECT_DOUBLE_EQ(KRGAME.HP, 1.0);
    EXPECT_EQ(KRGAME.INV[0].ITEM, NONE);  // an item that is not defined leaves a clean empty slot
    EXPECT_EQ(KRGAME.INV[0].STACKSIZE, 0);
    EXPECT_EQ(KRGAME.INV[0].MAGAZINE, 0);
    EXPECT_EQ(KRGAME.INV[1].ITEM, 2);
    EXPECT_EQ(KRGAME.INV[1].STACKSIZE, 2);
    EXPECT_EQ(WARNINGCOUNTER(), 2);
    EXPECT_TRUE(logged("WARNING: file savegame.txt: item it_gone is not defined, its slot stays empty"));

    // A file cut short keeps what it has.
    write_file("campaign/savegame.txt", crlf({"2, 0.250", "it_gun, 1, 3"}));
    LOAD_KRGAME();
    EXPECT_EQ(KRGAME.LVL, 2);
    EXPECT_EQ(KRGAME.INV[0].ITEM, 0);
    // Slot 1 held the kit after the load before, so this also shows that a load does not keep
    // slots of an earlier one.
    EXPECT_EQ(KRGAME.INV[1].ITEM, NONE);
    EXPECT_TRUE(logged("WARNING: file savegame.txt ends inside an inventory"));
}

// GET_KRGAME hands the stored run to the game and empties the store; PUT_KRGAME copies the game's
// state back into it. Both work on memory, and the file is not looked at here.
TEST_F(Run, ResumingTheStoredRunMarksItsItemsFoundAndClearsIt) {
    KRGAME.LVL = 5;
    KRGAME.HP = 0.5;
    KRGAME.INV[2] = {0, 1, 0, 8, 0};
    KRGAME.AMMO[2] = 10;  // the rounds of it_ammo_a
    state(3) = 0;         // it_ammo_b: type 5 has no rounds
    // The kit is not carried, but its state of 2 is higher than the 1 that finding an item gives,
    // and resuming must not lower it.
    state(2) = 2;
    GET_KRGAME();
    EXPECT_EQ(AGAME.PLAYERLEVEL, 5);
    EXPECT_DOUBLE_EQ(AGAME.PLAYERSTRUCTURE, 0.5);
    EXPECT_EQ(INVENTORY[2].ITEM, 0);
    EXPECT_EQ(INVENTORY[2].MAGAZINE, 8);
    EXPECT_EQ(AMMOSTORE[2], 10);
    // The gun is found through slot 2 and it_ammo_a through the 10 rounds of type 2. The kit keeps
    // its 2, and it_ammo_b stays at 0 because AMMO[5] is empty.
    EXPECT_EQ((std::vector<int32_t>{state(0), state(1), state(2), state(3)}), (std::vector<int32_t>{1, 1, 2, 0}));
    // Quitting before the next win leaves nothing to continue.
    EXPECT_EQ(KRGAME.LVL, 0);
    EXPECT_DOUBLE_EQ(KRGAME.HP, 1.0);
    for (const INVENTORYTYP& s : KRGAME.INV) EXPECT_EQ(s.ITEM, NONE);

    AGAME.PLAYERLEVEL = 6;
    AGAME.PLAYERSTRUCTURE = 0.25;
    PUT_KRGAME();
    EXPECT_EQ(KRGAME.LVL, 6);
    EXPECT_DOUBLE_EQ(KRGAME.HP, 0.25);
    EXPECT_TRUE(same_inventory(KRGAME.INV, INVENTORY));
    EXPECT_EQ(KRGAME.AMMO, AMMOSTORE);
}

TEST_F(Run, StartEquipmentComesFromTheBlockOfTheLevel) {
    // Builds one block: its name, the given line for slot 0, empty lines for the other slots and
    // an ammunition line with 30 rounds of type 2.
    auto block = [](const std::string& NAME, const std::string& FIRST) {
        std::vector<std::string> lines = {NAME, FIRST};
        for (int32_t i = 1; i < INVENTORYMAXN; i++) lines.push_back(", 0, 0");
        lines.push_back("0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
        return lines;
    };
    std::vector<std::string> lines = {"// start equipment"};
    // The block of level 0 stands first with other contents, so taking the first block instead of
    // searching for "level03" would put the kit into slot 0.
    for (const std::string& l : block("level00", "it_kit, 1, 0")) lines.push_back(l);
    for (const std::string& l : block("level03", "it_gun, 1, 20")) lines.push_back(l);
    write_file("objectdef/itempresets.txt", crlf(lines));
    READ_ITEMPRESETS(3);
    EXPECT_EQ(INVENTORY[0].ITEM, 0);
    EXPECT_EQ(INVENTORY[0].MAGAZINE, 20);
    EXPECT_EQ(AMMOSTORE[2], 30);
    EXPECT_EQ(state(0), 1);
    EXPECT_EQ(state(1), 1);  // rounds of its type
    EXPECT_EQ(state(2), 0);  // no ammunition item
    EXPECT_EQ(WARNINGCOUNTER(), 0);

    // No block: the equipment stays as the caller emptied it.
    INIT_INV(INVENTORY);
    READ_ITEMPRESETS(99);
    EXPECT_EQ(INVENTORY[0].ITEM, NONE);
    EXPECT_TRUE(logged("file itempresets.txt holds no block level99"));

    // A longer line with the block's name stops the search there.
    lines.insert(lines.begin() + 1, "level03x");
    write_file("objectdef/itempresets.txt", crlf(lines));
    READ_ITEMPRESETS(3);
    EXPECT_EQ(INVENTORY[0].ITEM, NONE);
    EXPECT_EQ(WARNINGCOUNTER(), 1);

    std::filesystem::remove("objectdef/itempresets.txt");
    // Unlike the saved run and the statistics, a missing preset file is not created but raises an
    // error.
    EXPECT_THROW(READ_ITEMPRESETS(0), HalvornError);
    EXPECT_EQ(error_message(), "file itempresets.txt 2");
}

TEST_F(Run, StatisticsRecordExactlyTheNamesTheyHold) {
    // One name is the beginning of another and one is empty, so a search that compares only the
    // start of a line would mark the wrong enemy.
    set_list(SHIPNAMELIST, {"sh_scout", "sh_scout+", ""});
    SHIPARRAY.resize(3);
    set_list(PASSIVENAMELIST, {"ps_rock"});
    PASSIVEARRAY.resize(1);
    // The states start at 1 to tell the two reads below apart: a newly made file leaves them at 1,
    // while a file with entries sets them to 2 or 0.
    for (SHIPMODELTYP& s : SHIPARRAY) s.DISCOVERSTATE = 1;
    LOREDISCOVERSTATE[3][7] = 1;

    // A missing statistics file is made empty and changes nothing.
    READ_MAXLEVEL();
    READ_DISCOVERSTATE();
    EXPECT_EQ(MAXLEVEL, 0);
    EXPECT_TRUE(logged("file stats.txt created"));
    EXPECT_EQ(SHIPARRAY[0].DISCOVERSTATE, 1);
    EXPECT_EQ(LOREDISCOVERSTATE[3][7], 1);

    WRITE_INI(FID_STS, "maxlevel", "4");
    WRITE_INI(FID_STS, "sh_scout+", "1");
    WRITE_INI(FID_STS, lore_key(3, 7), "1");
    // This key begins with the key of lore 3, 7 but must stay an entry of its own, neither
    // replacing that line nor being replaced by it.
    WRITE_INI(FID_STS, "lore_03_070", "1");
    WRITE_INI(FID_STS, "it_ammo_a", "1");
    WRITE_INI(FID_STS, "ps_rock", "1");
    // Writing a key again changes its line in place: maxlevel stays first in the file, now with 5
    // instead of 4.
    WRITE_INI(FID_STS, "maxlevel", "5");
    EXPECT_EQ(read_file("campaign/stats.txt"),
              crlf({"maxlevel: 5", "sh_scout+: 1", "lore_03_07: 1", "lore_03_070: 1", "it_ammo_a: 1", "ps_rock: 1"}));
    READ_MAXLEVEL();
    READ_DISCOVERSTATE();
    EXPECT_EQ(MAXLEVEL, 5);
    // The state was 1, so a name that the statistics do not hold is set back to 0.
    EXPECT_EQ(SHIPARRAY[0].DISCOVERSTATE, 0);  // "sh_scout+" is another enemy
    EXPECT_EQ(SHIPARRAY[1].DISCOVERSTATE, 2);
    EXPECT_EQ(SHIPARRAY[2].DISCOVERSTATE, 0);  // an empty name is never recorded
    EXPECT_EQ(PASSIVEARRAY[0].DISCOVERSTATE, 2);
    EXPECT_EQ(state(1), 2);
    EXPECT_EQ(state(0), 0);
    EXPECT_EQ(LOREDISCOVERSTATE[3][7], 2);
    EXPECT_EQ(LOREDISCOVERSTATE[3][0], 0);
    EXPECT_EQ(LOREDISCOVERSTATE[7][3], 0);
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}

// The levels reached as the statistics give them; a count outside the campaign is its nearest bound.
TEST_F(Run, TheLevelsReachedStayWithinTheCampaign) {
    const std::pair<const char*, int32_t> cases[] = {{"0", 0}, {"4", 4}, {"10", 10}, {"57", 10}, {"-3", 0}};
    for (const auto& [text, level] : cases) {
        SCOPED_TRACE(text);
        WRITE_INI(FID_STS, "maxlevel", text);
        // 77 lies outside the campaign and is none of the expected results, so a read that left
        // the variable untouched would fail in each case.
        MAXLEVEL = 77;
        READ_MAXLEVEL();
        EXPECT_EQ(MAXLEVEL, level);
    }
}

// A saved value outside its sound range is held to it with one warning naming file, line and
// field, whichever of the files carries it: the saved run, the start equipment, the statistics.
TEST_F(Run, SavedValuesOutsideTheirRangeAreHeldWithOneWarning) {
    ITEMS[2].STACKMAXSIZE = 5;  // the kit stacks to five; the gun's stack has no limit
    // One damaged line, the file that carries it, and the value and warning expected after
    // reading.
    struct CASE {
        const char* FILE;  // savegame.txt, itempresets.txt or stats.txt
        int32_t LINE;      // of the run's lines (0 the level and hull, 21 the ammunition)
        const char* TEXT;
        const char* WARNING;
        // A lambda without captures, called after the read, so that it sees the globals as the
        // reader left them. It may combine two fields: the gun's case gives 2147483647 only if the
        // stack is kept and the magazine is 0.
        int32_t (*HELD)();
        int32_t WANT;
    };
    // The limits depend on the slot: without an item, stack and magazine are held to 0, and the
    // kit's stack of 9 to its limit of 5. The ammunition lines here are shorter than the store,
    // yet each case expects just one warning, so missing counts must pass silently. The 7 behind
    // the held ammunition value shows that the rest of the line is still read.
    const CASE cases[] = {
        {"savegame.txt", 0, "-1, 1.000", "file savegame.txt line 1: level -1 held to 0", [] { return KRGAME.LVL; }, 0},
        {"savegame.txt", 0, "2147483647, 0.500", "file savegame.txt line 1: level 2147483647 held to 10",
         [] { return KRGAME.LVL; }, MAXLEVELN},
        {"savegame.txt", 21, "-2147483648, 0, 7", "file savegame.txt line 22: ammunition -2147483648 held to 0",
         [] { return KRGAME.AMMO[0] + KRGAME.AMMO[2]; }, 7},
        {"savegame.txt", 3, ", 2147483647, 0", "file savegame.txt line 4: stack 2147483647 held to 0",
         [] { return KRGAME.INV[2].STACKSIZE; }, 0},
        {"savegame.txt", 3, ", 0, 2147483647", "file savegame.txt line 4: magazine 2147483647 held to 0",
         [] { return KRGAME.INV[2].MAGAZINE; }, 0},
        {"savegame.txt", 1, "it_kit, 9, 0", "file savegame.txt line 2: stack 9 held to 5",
         [] { return KRGAME.INV[0].STACKSIZE; }, 5},
        {"savegame.txt", 1, "it_gun, 2147483647, -1", "file savegame.txt line 2: magazine -1 held to 0",
         [] { return KRGAME.INV[0].STACKSIZE + (KRGAME.INV[0].MAGAZINE == 0 ? 0 : 1); }, 2147483647},
        {"itempresets.txt", 21, "0, -1", "file itempresets.txt line 23: ammunition -1 held to 0",
         [] { return AMMOSTORE[1]; }, 0},
        {"itempresets.txt", 20, ", 1, 0", "file itempresets.txt line 22: stack 1 held to 0",
         [] { return INVENTORY[19].STACKSIZE; }, 0},
        {"stats.txt", 0, "maxlevel: -1", "file stats.txt line 1: maxlevel -1 held to 0", [] { return MAXLEVEL; }, 0},
        {"stats.txt", 0, "maxlevel: 2147483647", "file stats.txt line 1: maxlevel 2147483647 held to 10",
         [] { return MAXLEVEL; }, MAXLEVELN},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.TEXT);
        RESETWARNING();
        RESET_KRGAME();
        INIT_INV(INVENTORY);
        INIT_AMMO(AMMOSTORE);
        // Neither of the bounds 0 and 10, so both statistics cases have to change it.
        MAXLEVEL = 3;
        const std::string file = c.FILE;
        std::vector<std::string> lines = empty_run_lines();
        lines[static_cast<size_t>(c.LINE)] = c.TEXT;
        if (file == "savegame.txt") {
            write_file("campaign/savegame.txt", crlf(lines));
            LOAD_KRGAME();
        } else if (file == "itempresets.txt") {
            lines[0] = "level00";
            lines.insert(lines.begin(), "// start equipment");
            write_file("objectdef/itempresets.txt", crlf(lines));
            READ_ITEMPRESETS(0);
        } else {
            write_file("campaign/stats.txt", crlf({c.TEXT, "sh_scout: 1"}));
            READ_MAXLEVEL();
        }
        ASSERT_FALSE(ISERROR()) << error_message();
        EXPECT_EQ(c.HELD(), c.WANT);
        EXPECT_EQ(WARNINGCOUNTER(), 1);
        EXPECT_TRUE(logged("WARNING: " + std::string(c.WARNING)));
    }
}

// The scratch files of the rewrites, plain and scrambled ("stats.txt.ctx" is the twin of the
// scratch "stats.txt.tmp", the file's own is "stats.ctx"), are removed and logged; files of other
// names stay, however like them they look.
TEST_F(Run, StaleScratchFilesOfTheRewritesAreRemoved) {
    // The configuration lies outside the campaign directory, so the scratch files have to be
    // looked for beside each file and not in one place.
    const std::vector<std::string> stale = {"campaign/savegame.txt.tmp", "campaign/stats.txt.ctx", "config.txt.tmp"};
    // These differ by a longer ending, a missing ".txt" or a base name that is not among the files
    // asked for; the last two are real files of the game.
    const std::vector<std::string> kept = {"campaign/savegame.txt.tmpx", "campaign/savegame.tmp", "campaign/x.txt.tmp",
                                           "campaign/savegame.txt", "campaign/stats.ctx"};
    for (const std::string& f : stale) write_file(f, "broken off");
    for (const std::string& f : kept) write_file(f, "mine");
    remove_stale_scratches({FID_SPL, FID_STS, FID_CFG});
    for (const std::string& f : stale) {
        EXPECT_FALSE(file_exists(f)) << f;
        EXPECT_TRUE(logged("stale scratch file " + f + " removed")) << f;
    }
    // Comparing the contents shows that the files were neither removed nor emptied or rewritten.
    for (const std::string& f : kept) EXPECT_EQ(read_file(f), "mine") << f;
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}

TEST_F(Run, ANewRunStartsFromTheFirstMissionOfTheCampaign) {
    std::filesystem::create_directories("campaign/main/mission");
    write_file("campaign/main/episode.txt",
               crlf({"0", "2", "#de#H", "#en#M", "0, dummy, 0, x", "1, 1, 1, 0", "a", "#de#", "d", "#de#", "#en#", "e",
                     "#en#", "1", "#de#E", "#en#E", "2", "MENU00.MIS", "MENU01.MIS"}));
    set_list(CAMPAIGNDEFNAMELIST, {"main"});
    SET_CAMPAIGN(0);
    // Leftovers of an earlier game, which the new one has to clear.
    AGAME.DEMO = true;
    AGAME.MISNAME = "stale";
    // The argument is the player's level only: the run begins at level 3 but still with mission 0,
    // the first file name in the list.
    CREATE_GAME(3);
    EXPECT_EQ(AGAME.PLAYNAME, "Pilot");
    EXPECT_EQ(AGAME.PLAYERLEVEL, 3);
    EXPECT_DOUBLE_EQ(AGAME.PLAYERSTRUCTURE, 1.0);
    EXPECT_EQ(AGAME.EPINR, 0);
    EXPECT_EQ(AGAME.MISNR, 0);
    EXPECT_EQ(AGAME.MISFILENAME, "MENU00.MIS");
    EXPECT_FALSE(AGAME.DEMO);
    EXPECT_EQ(AGAME.MISNAME, "");
}

// These functions only build strings, so the test needs neither the game directory nor the item
// table. Each number is padded to two digits: 3 and 7 give "lore_03_07".
TEST(RunKeys, TwoDigitNumbersInKeys) {
    EXPECT_EQ(lore_key(3, 7), "lore_03_07");
    EXPECT_EQ(lore_key(9, 49), "lore_09_49");
    EXPECT_EQ(two_digits(0), "00");
    EXPECT_EQ(two_digits(10), "10");
    EXPECT_EQ(two_digits(99), "99");
}
