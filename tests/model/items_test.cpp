// Items, recipes, item levels and enemies read from fixtures and small files in a temporary
// installation: every class of item, the reader's rules and its errors, the table limits, and
// the enemy lookups.
#include "model/items.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kordefs_fixture.h"
#include "model/tuning.h"

namespace {

// The fixtures lie in the source tree, so the path is built from KR_SOURCE_DIR and not from the
// temporary folder in which the tests write their files.
std::string fixture(const std::string& NAME) {
    return read_file(std::string(KR_SOURCE_DIR) + "/tests/fixtures/items/" + NAME);
}

// The definitions the fixtures name.
struct ItemTree : DefTree {
    // The order of these lists fixes the numbers the tests expect: wp_b is weapon 1, ps_crate
    // passive 1, sn_reload.wav sound 0 and sh_leader ship 2. Inserting a name in front shifts them
    // all.
    void SetUp() override {
        DefTree::SetUp();
        set_list(WEAPONNAMELIST, {"wp_a", "wp_b"});
        WEAPONARRAY.assign(2, WEAPONMODELTYP{});
        // A repeat time other than zero makes the reload time derived from it recognisable: 7 x 50
        // is 350.
        WEAPONARRAY[1].GUNREP = 7;
        set_list(PASSIVENAMELIST, {"ps_rock", "ps_crate"});
        set_list(SHIPNAMELIST, {"sh_player", "sh_raider", "sh_leader", "sh_raider2"});
        set_list(SAMPLEFILES, {"sn_reload.wav", "sn_use.wav"});
        // The item tables are global, so each test starts from empty ones whatever ran before it.
        clear_items();
    }
    void TearDown() override {
        clear_items();
        DefTree::TearDown();
    }
    // The names of the items are held in a list beside the tables, and both are emptied together
    // so that a number found by name cannot refer to an item that is gone.
    static void clear_items() {
        reset_items();
        FREE_STRINGLIST(ITEMDEFNAMELIST);
    }
    // Writes LINES as objectdef/NAME.
    static void put(const std::string& NAME, const std::vector<std::string>& LINES) {
        write_lines("objectdef/" + NAME, LINES);
    }
    static void put_fixture(const std::string& NAME) { write_file("objectdef/" + NAME, fixture(NAME)); }
    // Other tests use the numbers this read gives: it_kit is 4, it_can 5, it_cells 6 and it_plate
    // 7. The ASSERT leaves just this function, as gtest's do, so the calling test goes on after a
    // failure here.
    void read_fixture_items() {
        put_fixture("itemdef.txt");
        READ_ITEMS();
        ASSERT_FALSE(ISERROR()) << error_message();
    }
    // Names in table order up to ITEMN, which lets a test compare number and name of all items in
    // one step.
    std::vector<std::string> items() const {
        std::vector<std::string> n;
        for (int32_t i = 0; i < ITEMN; i++) n.push_back(ITEMS[i].DEFNAME);
        return n;
    }
    std::vector<int32_t> level_items() const { return std::vector<int32_t>(LEVELITEMS, LEVELITEMS + LEVELITEMN); }
    // A fatal error's message, "" when the call raised none.
    std::string fatal(const std::function<void()>& CALL) { return fatal_message(CALL); }
};

// An item record of the given class lines.
std::vector<std::string> item(const std::string& NAME, const std::string& CLASS,
                              const std::vector<std::string>& MORE = {}, const std::string& NAMES = "Name, Name") {
    // Seven lines are common to all classes, so the lines in MORE begin at the eighth of the
    // record. Line numbers in expected warnings are counted from this, and a change here moves
    // them.
    std::vector<std::string> l = {"DefName: " + NAME, "Name: " + NAMES, "Desc0: d",       "Desc1: d",
                                  "StackMax: 3",      "Passive:",       "Class: " + CLASS};
    l.insert(l.end(), MORE.begin(), MORE.end());
    return l;
}

// Joins records into one file. A is taken by value and extended, so the operands at the call stay
// as they were and several joins can be chained.
std::vector<std::string> operator+(std::vector<std::string> A, const std::vector<std::string>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

using Items = ItemTree;
using Recipes = ItemTree;
using Enemies = ItemTree;
using ItemLevels = ItemTree;

}  // namespace

TEST_F(Items, EveryClassReadsItsOwnLines) {
    ITEMS[4].DISCOVERSTATE = 2;  // game state: a re-read keeps it
    read_fixture_items();
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());
    // ASSERT, because the checks below pick items by number and would be meaningless if the table
    // had another order.
    ASSERT_EQ(items(), (std::vector<std::string>{"it_gun", "it_single", "it_scanner", "it_flare", "it_kit", "it_can",
                                                 "it_cells", "it_plate"}));
    EXPECT_EQ(ITEMDEFNAMELIST.LIST, items());
    EXPECT_EQ(log().back(), "8 item definitions read");

    const ITEMTYP& gun = ITEMS[0];
    EXPECT_EQ(gun.NAME[0], "Kanone");
    EXPECT_EQ(gun.NAME[1], "Cannon");
    EXPECT_EQ(gun.DESC[1], "A cannon, with a comma.");
    EXPECT_EQ(gun.STACKMAXSIZE, 1);
    EXPECT_EQ(gun.PASSIVEDEF, 1);
    EXPECT_EQ(gun.ITEMCLASS, IWEAPON);
    EXPECT_EQ(gun.WEAPONDEF, 1);
    EXPECT_EQ(gun.ATYP, 2);
    EXPECT_EQ(gun.RELOADTIME, 1200);
    EXPECT_EQ(gun.RELOADSOUND, 0);
    EXPECT_EQ(gun.MAGAZINESIZE, 12);
    // Magazine 1: the gun's repeat time x 50, whatever the file says.
    EXPECT_EQ(ITEMS[1].RELOADTIME, 350);
    EXPECT_EQ(ITEMS[1].RELOADSOUND, -1);
    EXPECT_EQ(ITEMS[1].NAME[1], "Einzel");  // one name serves both languages
    EXPECT_EQ(ITEMS[2].ITEMCLASS, IDEVICE);
    // The largest 32-bit unsigned value: a signed conversion on the way could not hold it.
    EXPECT_EQ(ITEMS[2].DEVICECODE, 4294967295u);
    EXPECT_EQ(ITEMS[2].NAME[0], "Abtaster");
    EXPECT_EQ(ITEMS[2].NAME[1], "");  // "A," leaves the second empty
    EXPECT_EQ(ITEMS[3].ITEMCLASS, IONESHOT);
    EXPECT_EQ(ITEMS[3].ONESHOTWDEF, 0);
    EXPECT_TRUE(ITEMS[3].WARPSAVER);
    const ITEMTYP& kit = ITEMS[4];
    EXPECT_EQ(kit.ITEMCLASS, ICONSUME);
    // The umlaut must come out as the single byte FC and not as a UTF-8 pair. The escape ends
    // before the "l", which is no hexadecimal digit.
    EXPECT_EQ(kit.DESC[0], "Stellt die H\xfclle her.");
    EXPECT_EQ(kit.HPS, 50);
    EXPECT_EQ(kit.CONSUMESOUND, 1);
    // The remains are kept as a name, not a number. it_can stands behind it_kit in the file and
    // still no warning is given, so the name can be checked only once all items have been read.
    EXPECT_EQ(kit.REMAINS, "it_can");
    EXPECT_EQ(kit.DISCOVERSTATE, 2);
    EXPECT_EQ(ITEMS[5].ITEMCLASS, ISCRAP);
    EXPECT_EQ(ITEMS[5].DESC[0], "");
    EXPECT_EQ(ITEMS[6].ITEMCLASS, IAMMO);
    EXPECT_EQ(ITEMS[6].AMMOTYP, 2);
    EXPECT_EQ(ITEMS[6].CLIPSIZE, 30);
    EXPECT_EQ(ITEMS[7].ITEMCLASS, IAMOR);
    EXPECT_EQ(ITEMS[7].PASSIVEDEF, 1);
}

// A second installation read in the same process, as the packer and the tests do: after the
// reset nothing of the first survives, not even the game state a plain re-read keeps.
TEST_F(Items, AfterAResetTheTablesReadAsInAFreshProgram) {
    put_fixture("itemrecipes.txt");
    put_fixture("enemydef.txt");
    // Items come first, because recipes and enemies turn item names into numbers and would find
    // none in an empty list.
    auto read_all = [this] {
        read_fixture_items();
        READ_RECIPES();
        READ_ENEMIES();
        READ_TUNING();
    };
    write_lines("objectdef/tuning.txt", std::vector<std::string>(33, "2"));
    read_all();
    // Copies, since the reset below empties the tables they are compared with.
    const std::vector<std::string> first = items();
    const int32_t recipes = RECIPEN, enemies = ENEMYN;
    // Without these two the later comparisons could succeed by finding 0 equal to 0.
    ASSERT_GT(recipes, 0);
    ASSERT_GT(enemies, 0);
    // A second read by itself would leave this 2 in place, so the 0 expected at the end can come
    // only from the reset.
    ITEMS[4].DISCOVERSTATE = 2;
    EXPECT_EQ(TUNING.SPEED, 2);

    reset_items();
    reset_tuning();
    // One check for all four tables: the sum is zero when every count is.
    EXPECT_EQ(ITEMN + RECIPEN + ENEMYN + LEVELITEMN, 0);
    EXPECT_EQ(TUNING.SPEED, 0);

    read_all();
    EXPECT_EQ(items(), first);
    EXPECT_EQ(RECIPEN, recipes);
    EXPECT_EQ(ENEMYN, enemies);
    EXPECT_EQ(ITEMS[4].DISCOVERSTATE, 0);
    // The second read filled the tuning again, so it is reset once more before the test ends.
    reset_tuning();
}

TEST_F(Items, ValuesAndWarningsOfSingleRecords) {
    // check receives the first item; a case with more records looks at the others through the
    // global table. It is a plain function pointer, so the lambdas below cannot capture anything.
    struct single {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> warnings;
        void (*check)(const ITEMTYP&);
    };
    // Each case is a whole file with the warnings it must give, in order. An empty list means that
    // the odd input is accepted silently, as with "WarpSaver: Yes", which simply counts as no.
    const std::vector<single> cases = {
        {"an empty class line is scrap and reads no class lines",
         item("it_x", "") + item("it_y", "ammo", {"AmmoType: 4", "ClipSize: 5"}),
         {" - >< not found"},
         [](const ITEMTYP& I) {
             // it_y proves that nothing was skipped or swallowed: had the scrap item taken one
             // line more, the second record would start in the wrong place and its type would not
             // be 4.
             EXPECT_EQ(I.ITEMCLASS, ISCRAP);
             EXPECT_EQ(ITEMN, 2);
             EXPECT_EQ(ITEMS[1].AMMOTYP, 4);
         }},
        {"class keywords are exact",
         item("it_x", "Weapon"),
         {" - >Weapon< not found"},
         [](const ITEMTYP& I) { EXPECT_EQ(I.ITEMCLASS, ISCRAP); }},
        {"a single-shot weapon of an unknown gun keeps the file's reload time",
         item("it_x", "weapon",
              {"Weapon: wp_gone", "AmmoType: 1", "ReloadTime: 800", "ReloadSound: sn_gone.wav", "MagazineSize: 1"}),
         {" - >wp_gone< not found", " - >sn_gone.wav< not found"},
         [](const ITEMTYP& I) {
             // A magazine of 1 normally replaces the reload time by one worked out from the gun.
             // Here the gun is -1, so there is no repeat time to take and the 800 stays.
             EXPECT_EQ(I.WEAPONDEF, -1);
             EXPECT_EQ(I.RELOADSOUND, -1);
             EXPECT_EQ(I.RELOADTIME, 800);
         }},
        {"an unknown passive",
         {"DefName: it_x", "Name: a, b", "Desc0:", "Desc1:", "StackMax: 2", "Passive: ps_gone", "Class: scrap"},
         {" - >ps_gone< not found"},
         [](const ITEMTYP& I) { EXPECT_EQ(I.PASSIVEDEF, -1); }},
        {"device codes are unsigned; -1 is every bit, a word 0",
         item("it_x", "device", {"DeviceCode: -1"}) + item("it_y", "device", {"DeviceCode: lots"}),
         {},
         [](const ITEMTYP& I) {
             // The text -1 wraps round to 0xFFFFFFFF, while a text that is no number gives 0,
             // again without a warning.
             EXPECT_EQ(I.DEVICECODE, 0xFFFFFFFFu);
             EXPECT_EQ(ITEMS[1].DEVICECODE, 0u);
         }},
        {"only \"yes\" saves from the warp field",
         item("it_x", "oneshot", {"Weapon: wp_a", "WarpSaver: Yes"}),
         {},
         [](const ITEMTYP& I) { EXPECT_FALSE(I.WARPSAVER); }},
        {"a consumable whose remains are unknown keeps the name, one left empty is no warning",
         item("it_x", "consume", {"HPs: 5", "ConsumeSound:", "Remains: it_gone"}) +
             item("it_y", "consume", {"HPs: 5", "ConsumeSound:", "Remains:"}),
         {" - >it_gone< not found"},
         [](const ITEMTYP& I) {
             // Just one warning is expected for the two records, so the empty Remains of it_y must
             // not be looked up as a name.
             EXPECT_EQ(I.REMAINS, "it_gone");
             EXPECT_EQ(I.CONSUMESOUND, -1);
         }},
        {"ammunition types outside the store are warned about at their line and kept",
         item("it_x", "weapon", {"Weapon:", "AmmoType: 20", "ReloadTime: 800", "ReloadSound:", "MagazineSize: 5"}) +
             item("it_y", "ammo", {"AmmoType: -1", "ClipSize: 10"}) +
             item("it_z", "ammo", {"AmmoType: 19", "ClipSize: 10"}),
         {"file objectdef/itemdef.txt line 9: item it_x has ammunition type 20, outside 0..19: it uses no ammunition",
          "file objectdef/itemdef.txt line 20: item it_y has ammunition type -1, outside 0..19: it uses no ammunition"},
         [](const ITEMTYP& I) {
             // 19 is the last valid type and 20 the first beyond. The lines follow from item():
             // seven common ones plus the second of the weapon's gives 9; that record has 12
             // lines, so the eighth of the next is 20.
             EXPECT_EQ(I.ATYP, 20);
             EXPECT_EQ(ITEMS[1].AMMOTYP, -1);
             EXPECT_EQ(ITEMS[2].AMMOTYP, 19);
         }},
        {"a number that does not convert is 0",
         item("it_x", "ammo", {"AmmoType: two", "ClipSize: 12x"}),
         {},
         [](const ITEMTYP& I) {
             // "12x" gives 0 and not 12: the whole text has to be a number. The stack size of 3
             // shows that the ordinary numbers of the same record still convert.
             EXPECT_EQ(I.AMMOTYP, 0);
             EXPECT_EQ(I.CLIPSIZE, 0);
             EXPECT_EQ(I.STACKMAXSIZE, 3);
         }},
        {"a record cut short takes its last value for the rest",
         {"DefName: it_x", "Name: a, b", "Desc0: d", "Desc1: d", "StackMax: 2", "Passive:", "Class: ammo",
          "AmmoType: 6"},
         {},
         [](const ITEMTYP& I) {
             // The file stops after AmmoType, so the missing ClipSize repeats the 6 that was read
             // last. The record still counts as an item.
             EXPECT_EQ(I.AMMOTYP, 6);
             EXPECT_EQ(I.CLIPSIZE, 6);
             EXPECT_EQ(ITEMN, 1);
         }},
        {"blank and comment lines after the last record make no record",
         item("it_x", "scrap") + std::vector<std::string>{"", "   ", "// the end", ""},
         {},
         [](const ITEMTYP& I) {
             // A line of blanks is treated like an empty one; if either began a record, ITEMN
             // would be 2 here.
             EXPECT_EQ(ITEMN, 1);
             EXPECT_EQ(I.DEFNAME, "it_x");
         }},
        {"blank lines between records are passed over",
         item("it_x", "scrap") + std::vector<std::string>{"", ""} + item("it_y", "armor"),
         {},
         [](const ITEMTYP&) {
             // The case is about the second record, so the parameter goes unnamed and the table is
             // read directly.
             EXPECT_EQ(ITEMN, 2);
             EXPECT_EQ(ITEMS[1].DEFNAME, "it_y");
             EXPECT_EQ(ITEMS[1].ITEMCLASS, IAMOR);
         }},
    };
    for (const single& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying comes before each read because a plain re-read keeps game state. The warnings
        // and the log start anew as well, so that warnings() holds those of this case alone.
        clear_items();
        RESETWARNING();
        LOGCREATE(dir.path, "log.txt");
        put("itemdef.txt", c.lines);
        READ_ITEMS();
        // A fatal error ends the whole test at this case, as the checks after it would look at a
        // table that was never filled.
        ASSERT_FALSE(ISERROR()) << error_message();
        EXPECT_EQ(warnings(), c.warnings);
        c.check(ITEMS[0]);
    }
}

TEST_F(Items, AFileWithMoreItemsThanTheTableKeepsTheFirstAndWarnsOnce) {
    std::vector<std::string> lines;
    // Three records too many, named it_0 to it_102. With room for 100 the last one kept is it_99,
    // and the three left out share one warning.
    for (int32_t i = 0; i < ITEMMAXN + 3; i++) lines = lines + item("it_" + std::to_string(i), "scrap");
    put("itemdef.txt", lines);
    READ_ITEMS();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(ITEMN, ITEMMAXN);
    // The name list has to stop at the same length as the table, or a name could be resolved to a
    // number with no item behind it.
    EXPECT_EQ(ITEMDEFNAMELIST.N, ITEMMAXN);
    EXPECT_EQ(ITEMS[ITEMMAXN - 1].DEFNAME, "it_99");
    EXPECT_EQ(warnings(),
              std::vector<std::string>{"file objectdef/itemdef.txt holds more than 100 items, the rest are left out"});
}

TEST_F(Items, AMissingFileOrOneWithoutItemsIsFatal) {
    EXPECT_EQ(fatal([] { READ_ITEMS(); }), "file itemdef.txt 2");
    // The file exists but yields no record. That is fatal too, with the path as its message where
    // the missing file gives its name and a code.
    put("itemdef.txt", {"// nothing but comments", "", "// and a blank line"});
    EXPECT_EQ(fatal([] { READ_ITEMS(); }), "objectdef/itemdef.txt");
    EXPECT_EQ(ITEMN, 0);
}

TEST_F(Recipes, ResultsAndIngredientsByItemNumber) {
    read_fixture_items();
    put_fixture("itemrecipes.txt");
    READ_RECIPES();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());
    ASSERT_EQ(RECIPEN, 3);
    EXPECT_EQ(log().back(), "3 recipes read");
    EXPECT_EQ(RECIPES[0].ITEM, 7);
    // An ingredient needed several times is listed once per piece: it_plate, number 7, takes three
    // of it_can, number 5.
    EXPECT_EQ(std::vector<int32_t>(RECIPES[0].INGREDIENTS, RECIPES[0].INGREDIENTS + RECIPES[0].INGREDIENTN),
              (std::vector<int32_t>{5, 5, 5}));
    EXPECT_EQ(std::vector<int32_t>(RECIPES[1].INGREDIENTS, RECIPES[1].INGREDIENTS + RECIPES[1].INGREDIENTN),
              (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(RECIPES[2].INGREDIENTN, 1);
}

TEST_F(Recipes, UnknownNamesStayMinusOneAndLongLinesAreCut) {
    read_fixture_items();
    // it_can and ten of it_cells make eleven names, one more than a recipe holds. The last place
    // kept, index 9, is therefore still it_cells, number 6.
    std::string eleven = "it_can";
    for (int k = 0; k < 10; k++) eleven += ", it_cells";
    std::vector<std::string> lines = {"Result: it_gone",  "Ingredients: it_can, it_gone",
                                      "Result: it_kit",   "Ingredients: " + eleven,
                                      "Result: it_plate", "Ingredients:"};
    // With the three recipes above this makes three more than the table holds, so the limit is
    // passed by complete, valid records.
    for (int32_t r = 0; r < RECIPEMAXN; r++)
        lines = lines + std::vector<std::string>{"Result: it_can", "Ingredients: it_can"};
    lines.push_back("");
    put("itemrecipes.txt", lines);
    READ_RECIPES();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(RECIPEN, RECIPEMAXN);
    // An unknown result does not drop the recipe: it keeps its place with -1, and the recipes
    // after it keep their numbers.
    EXPECT_EQ(RECIPES[0].ITEM, -1);
    EXPECT_EQ(RECIPES[0].INGREDIENTS[1], -1);
    EXPECT_EQ(RECIPES[1].INGREDIENTN, INGREDIENTMAXN);
    EXPECT_EQ(RECIPES[1].INGREDIENTS[9], 6);
    EXPECT_EQ(RECIPES[2].INGREDIENTN, 0);
    // it_gone is reported twice, once as a result and once as an ingredient. The text counts
    // recipes from 1, so "recipe 2" is RECIPES[1].
    EXPECT_EQ(warnings(),
              (std::vector<std::string>{
                  " - >it_gone< not found", " - >it_gone< not found",
                  "file objectdef/itemrecipes.txt: recipe 2 has more than 10 ingredients, the rest are left out",
                  "file objectdef/itemrecipes.txt holds more than 50 recipes, the rest are left out"}));
}

TEST_F(Enemies, CatalogueAndTheModelsItNames) {
    read_fixture_items();
    put_fixture("enemydef.txt");
    READ_ENEMIES();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());
    ASSERT_EQ(ENEMYN, 3);
    EXPECT_EQ(log().back(), "3 enemy definitions read");
    const ENEMYTYP& pack = ENEMIES[0];
    EXPECT_EQ(pack.DEFNAME, "en_pack");
    EXPECT_EQ(pack.NAME[1], "Pack");
    EXPECT_EQ(pack.DESC[0], "Eine Rotte.");
    EXPECT_EQ(pack.ENEMYCLASS, EATTACKER);
    // The list of models is stored as the text of the file, down to the two blanks after the
    // comma; the lookups below must cope with them.
    EXPECT_EQ(pack.DEFS, "sh_raider,  sh_leader");
    EXPECT_EQ(std::vector<int32_t>(pack.LOOT, pack.LOOT + pack.LOOTN), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(pack.LOOTPROB, 40);
    EXPECT_EQ(pack.LOOTNUM, 1);
    EXPECT_EQ(ENEMIES[1].ENEMYCLASS, EBOSS);
    EXPECT_EQ(ENEMIES[1].NAME[0], "Anf\xfchrer");
    EXPECT_EQ(ENEMIES[2].ENEMYCLASS, EHAZARD);
    EXPECT_EQ(ENEMIES[2].LOOTN, 0);

    // The first entry naming a model wins; a name only contained in an entry is no match.
    EXPECT_EQ(ENEMY_SHIPINDEX(1), 0);
    EXPECT_EQ(ENEMY_SHIPINDEX(2), 0);
    EXPECT_EQ(ENEMY_SHIPINDEX(0), -1);
    // sh_raider2 begins with the name sh_raider, which the pack lists, and must not be taken for
    // it.
    EXPECT_EQ(ENEMY_SHIPINDEX(3), -1);
    EXPECT_EQ(ENEMY_PASSIVEINDEX(0), 2);
    EXPECT_EQ(ENEMY_PASSIVEINDEX(1), -1);
    // There are four ships, so 4 is the first number past the end; the largest int makes sure that
    // no sum with the number is needed to refuse it.
    for (int32_t bad : {-1, 4, 2147483647}) EXPECT_EQ(ENEMY_SHIPINDEX(bad), -1);

    // Walking an enemy's ships: each call from one past the last found.
    std::vector<int32_t> walked;
    // Starting again from s itself would find the same ship for ever. The walk ends when the call
    // returns -1.
    for (int32_t s = ENEMY_FINDNEXTSHIP(0, 0); s >= 0; s = ENEMY_FINDNEXTSHIP(0, s + 1)) walked.push_back(s);
    EXPECT_EQ(walked, (std::vector<int32_t>{1, 2}));
    // A start below 0 counts as the beginning.
    EXPECT_EQ(ENEMY_FINDNEXTSHIP(1, -5), 2);
    EXPECT_EQ(ENEMY_FINDNEXTSHIP(2, 0), -1);
    EXPECT_EQ(ENEMY_FINDNEXTPASSIVE(2, 0), 0);
    EXPECT_EQ(ENEMY_FINDNEXTPASSIVE(2, 1), -1);
    for (int32_t bad : {-1, 3, 99}) EXPECT_EQ(ENEMY_FINDNEXTSHIP(bad, 0), -1);
}

// Found or recorded: any of the enemy's ship models, not only the first, else any passive model.
TEST_F(Enemies, AnEnemyHasAStateWhenAnyOfItsModelsHasIt) {
    read_fixture_items();
    put_fixture("enemydef.txt");
    READ_ENEMIES();
    ASSERT_FALSE(ISERROR()) << error_message();
    // ships and passives give the state of each model by number, so position 2 in ships is
    // sh_leader and position 0 in passives is ps_rock.
    struct Case {
        std::vector<int32_t> ships, passives;  // DISCOVERSTATE of each model
        int32_t enemy, state;
        bool has;
    };
    // The state has to be equal, not merely reached: a leader with state 2 does not satisfy a
    // question for 1. That same leader answers for enemy 0 and enemy 1, as both name it. The last
    // two rows ask for enemies outside the table, where even models that all have the state give
    // false.
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0}, 0, 1, false}, {{0, 0, 2, 0}, {0, 0}, 0, 2, true},  // the pack's second ship
        {{0, 0, 2, 0}, {0, 0}, 0, 1, false}, {{0, 0, 2, 0}, {0, 0}, 1, 2, true},
        {{0, 1, 0, 0}, {0, 0}, 1, 1, false},  // the leader's only ship is another
        {{2, 0, 0, 2}, {0, 0}, 0, 2, false},  // ships of no enemy, or of another
        {{0, 0, 0, 0}, {1, 0}, 2, 1, true},   // the rock's passive model
        {{0, 0, 0, 0}, {0, 1}, 2, 1, false}, {{1, 1, 1, 1}, {1, 1}, -1, 1, false},
        {{1, 1, 1, 1}, {1, 1}, 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.ships) + testing::PrintToString(c.passives) + " enemy " +
                     std::to_string(c.enemy) + " state " + std::to_string(c.state));
        // Both arrays are rebuilt for each row, so no state is carried over from the row before.
        SHIPARRAY.assign(c.ships.size(), SHIPMODELTYP{});
        for (size_t i = 0; i < c.ships.size(); i++) SHIPARRAY[i].DISCOVERSTATE = c.ships[i];
        PASSIVEARRAY.assign(c.passives.size(), PASSIVEMODELTYP{});
        for (size_t i = 0; i < c.passives.size(); i++) PASSIVEARRAY[i].DISCOVERSTATE = c.passives[i];
        EXPECT_EQ(ENEMY_HASDISCOVERSTATE(c.enemy, c.state), c.has);
    }
    // These arrays are global and were filled by this test, so they are emptied for the next one.
    SHIPARRAY.clear();
    PASSIVEARRAY.clear();
}

TEST_F(Enemies, UnknownClassesAndLootAndTooManyEntries) {
    read_fixture_items();
    // Nine lines per enemy. "Name: n" has no comma, so the one name must serve both languages,
    // which is checked on NAME[1] below.
    auto enemy = [](const std::string& NAME, const std::string& CLASS, const std::string& LOOT) {
        return std::vector<std::string>{
            "DefName: " + NAME, "Name: n",       "Desc0:",      "Desc1:",    "Class: " + CLASS,
            "Defs: sh_raider",  "Loot: " + LOOT, "LootProb: 5", "LootNum: 1"};
    };
    std::string many = "it_can";
    // One can and LOOTMAXN plates are one item too many, so index 9, the last place, still holds
    // it_plate, number 7.
    for (int k = 0; k < LOOTMAXN; k++) many += ", it_plate";
    std::vector<std::string> lines = enemy("en_a", "Boss", "it_can, it_gone") + enemy("en_b", "hazard", many);
    // Together with en_a and en_b this is two more than ENEMYMAXN, and the surplus is reported
    // once.
    for (int32_t e = 0; e < ENEMYMAXN; e++) lines = lines + enemy("en_" + std::to_string(e), "boss", "it_can");
    lines = lines + std::vector<std::string>{"", "// end"};
    put("enemydef.txt", lines);
    READ_ENEMIES();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(ENEMYN, ENEMYMAXN);
    // Class keywords are compared exactly: "Boss" is unknown, is warned about and falls back to
    // EATTACKER.
    EXPECT_EQ(ENEMIES[0].ENEMYCLASS, EATTACKER);
    EXPECT_EQ(ENEMIES[0].NAME[1], "n");
    // Unknown loot keeps its place as -1, so the number of drops stays that of the file.
    EXPECT_EQ(std::vector<int32_t>(ENEMIES[0].LOOT, ENEMIES[0].LOOT + ENEMIES[0].LOOTN), (std::vector<int32_t>{5, -1}));
    EXPECT_EQ(ENEMIES[1].LOOTN, LOOTMAXN);
    EXPECT_EQ(ENEMIES[1].LOOT[9], 7);
    EXPECT_EQ(warnings(), (std::vector<std::string>{
                              " - >Boss< not found", " - >it_gone< not found",
                              "file objectdef/enemydef.txt: enemy en_b drops more than 10 items, the rest are left out",
                              "file objectdef/enemydef.txt holds more than 100 enemies, the rest are left out"}));
}

TEST_F(ItemLevels, EachLevelReadsItsOwnSection) {
    read_fixture_items();
    put_fixture("itemlevels.txt");
    struct level {
        int32_t lvl;
        std::vector<int32_t> items;
        std::vector<std::string> warnings;
        const char* logged;  // nullptr: nothing
    };
    // The levels are read one after another without clearing in between, and in no rising order.
    // Level 7 must be empty although level 5 before it left three entries.
    const std::vector<level> cases = {
        {1, {5, 5, 6}, {}, "3 items in level 1 read"},
        // The first line holding "level03" is "level03x": level 3 has no items.
        {3, {}, {}, nullptr},
        {12, {4, 4, 4, 4}, {}, "4 items in level 12 read"},
        // An unknown name counts but warns once; counts of 0 or below add nothing.
        {5, {-1, -1, -1}, {" - >it_nothing< not found"}, "3 items in level 5 read"},
        {7, {}, {}, nullptr},
    };
    for (const level& c : cases) {
        SCOPED_TRACE(c.lvl);
        // Warnings and log are renewed for each level, otherwise the check for an empty log would
        // meet the lines of the level before.
        RESETWARNING();
        LOGCREATE(dir.path, "log.txt");
        READ_ITEMLEVELINFO(c.lvl);
        ASSERT_FALSE(ISERROR()) << error_message();
        EXPECT_EQ(level_items(), c.items);
        EXPECT_EQ(warnings(), c.warnings);
        if (c.logged)
            EXPECT_EQ(log().back(), c.logged);
        else
            EXPECT_TRUE(log().empty()) << testing::PrintToString(log());
    }
}

TEST_F(ItemLevels, ALevelHoldsAtMostTheTableEvenWithHugeCounts) {
    read_fixture_items();
    // The cans take places 0 to 59, and of the two thousand million cells only 40 still fit. The
    // plate after them finds the table full.
    put("itemlevels.txt", {"level09", "it_can, 60", "it_cells, 2000000000", "it_plate, 1", "// end"});
    READ_ITEMLEVELINFO(9);
    ASSERT_FALSE(ISERROR()) << error_message();
    ASSERT_EQ(LEVELITEMN, LEVELITEMMAXN);
    // Both sides of the change from can to cells, then the last place, to show that the order of
    // the file is kept.
    EXPECT_EQ(LEVELITEMS[59], 5);
    EXPECT_EQ(LEVELITEMS[60], 6);
    EXPECT_EQ(LEVELITEMS[99], 6);
    EXPECT_EQ(warnings(), std::vector<std::string>{"file objectdef/itemlevels.txt: level09 holds more than 100 items, "
                                                   "the rest are left out"});
    // The file is removed just before the read, inside the same call, so the level filled above is
    // still in the table when the read fails.
    EXPECT_EQ(fatal([] {
                  std::filesystem::remove("objectdef/itemlevels.txt");
                  READ_ITEMLEVELINFO(1);
              }),
              "file itemlevels.txt 2");
    // A failed read leaves an empty level and not the 100 items of level 9.
    EXPECT_EQ(LEVELITEMN, 0);
}
