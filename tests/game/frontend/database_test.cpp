// The database screen's rows without drawing: the position code kept between runs, the class
// lists with their scrambled and blocked rows, the property lines per item class, the recipe
// rows and their colour codes; and the credits file turned into rows.
#include "game/frontend/database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/myerror.h"
#include "framework/textfile.h"
#include "game/frontend/credits.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "screens_fixture.h"
#include "support/krtest.h"

using menutest::ScreensDir;

namespace {

std::string data_text(int K) { return "data " + std::to_string(K); }

void name_item(int32_t I, const std::string& NAME, int32_t CLASS, int32_t STATE) {
    ITEMS[I] = {};
    ITEMS[I].NAME[1] = NAME;
    ITEMS[I].ITEMCLASS = static_cast<uint8_t>(CLASS);
    ITEMS[I].DISCOVERSTATE = STATE;
}

struct Database : ScreensDir {
    std::mt19937 g{7};
    void SetUp() override {
        ScreensDir::SetUp();
        std::vector<std::string> l = LETTERINGLIST.LIST;
        IL_DATA = static_cast<int32_t>(l.size());
        l.push_back("tag_data");
        for (int k = 1; k <= 8; k++) l.push_back(data_text(k));
        set_list(LETTERINGLIST, l);
        // A recorded gun, a found gun, an unknown gun; bolts for the gun's type, oil, a kit.
        ITEMN = 7;
        name_item(0, "Saw gun", IWEAPON, 2);
        ITEMS[0].ATYP = 3;
        ITEMS[0].STACKMAXSIZE = 4;
        ITEMS[0].MAGAZINESIZE = 12;
        name_item(1, "Nail gun", IWEAPON, 1);
        ITEMS[1].ATYP = 9;  // no ammunition of this type
        ITEMS[1].STACKMAXSIZE = 1;
        ITEMS[1].MAGAZINESIZE = 1;
        name_item(2, "Drill", IWEAPON, 0);
        name_item(3, "Pellets", IAMMO, 2);
        ITEMS[3].AMMOTYP = 2;
        ITEMS[3].CLIPSIZE = 30;
        name_item(4, "Bolts", IAMMO, 2);
        ITEMS[4].AMMOTYP = 3;
        ITEMS[4].CLIPSIZE = 50;
        name_item(5, "Oil", ICONSUME, 2);
        ITEMS[5].HPS = 25;
        name_item(6, "Scrap", ISCRAP, 2);
    }
    void TearDown() override {
        ITEMN = 0;
        RECIPEN = 0;
        ENEMYN = 0;
        SHIPARRAY.clear();
        ScreensDir::TearDown();
    }
};

TEST_F(Database, PositionCodeRoundTripsAndAStaleCodeFallsBackToClassZero) {
    for (const DATACODETYP c : {DATACODETYP{0, 0, 255}, DATACODETYP{1, 2, 0}, DATACODETYP{0, 5, 63}}) {
        const DATACODETYP u = unpack_data_code(pack_data_code(c));
        EXPECT_EQ(u.TAB, c.TAB);
        EXPECT_EQ(u.CLASS, c.CLASS);
        EXPECT_EQ(u.ROW, c.ROW);
    }
    EXPECT_EQ(pack_data_code({1, 2, 3}), 0x010203);
    EXPECT_EQ(unpack_data_code(DATACODE_LEAVE).ROW, 255);

    struct Case {
        int32_t code;
        DATACODETYP want;
    };
    const std::vector<Case> cases = {
        {0, {0, 0, 0}},  // the main loop's start: a gun is the first row
        {pack_data_code({0, 0, 2}), {0, 0, 2}},
        {pack_data_code({0, 0, 3}), {0, 0, 255}},  // past the three guns
        {pack_data_code({0, 6, 0}), {0, 0, 255}},  // armour is not shown
        {pack_data_code({0, 4, 255}), {0, 4, 255}},
        {pack_data_code({1, 3, 0}), {1, 0, 255}},  // three enemy classes
        {pack_data_code({1, 1, 1}), {1, 0, 255}},  // no enemy at all
        {pack_data_code({1, 1, 0}), {1, 1, 0}},    // a new class asks for its first row
        {pack_data_code({7, 0, 1}), {0, 0, 1}},    // an unknown tab is the items tab
    };
    for (const Case& c : cases) {
        const DATACODETYP got = checked_data_code(c.code);
        EXPECT_EQ(got.TAB, c.want.TAB) << std::hex << c.code;
        EXPECT_EQ(got.CLASS, c.want.CLASS) << std::hex << c.code;
        EXPECT_EQ(got.ROW, c.want.ROW) << std::hex << c.code;
    }
}

TEST_F(Database, ItemRowsRecordedReadableTheOthersScrambledAndBlocked) {
    const DATAROWSTYP r = data_rows(DATATAB_ITEMS, IWEAPON, g);
    ASSERT_EQ(r.N, 3);
    EXPECT_EQ(r.TEXT[0], " Saw gun{175}");
    EXPECT_EQ(r.ENTRY[0], 0);
    for (int j : {1, 2}) {
        const std::string& t = r.TEXT[j];
        const std::string& name = ITEMS[j].NAME[1];
        ASSERT_EQ(t.size(), 1 + name.size() + 6) << t;
        EXPECT_EQ(t.substr(t.size() - 6), "{b175}");
        const std::string s = t.substr(1, name.size());
        EXPECT_NE(s, name);
        for (char c : s) {
            EXPECT_GE(static_cast<unsigned char>(c), 32);
            EXPECT_LE(static_cast<unsigned char>(c), 122);
        }
        EXPECT_EQ(r.ENTRY[j], NONE);
    }
    EXPECT_EQ(r.BLOCKED, 0b110u);
    // The selection passes blocked rows; none is left after the recorded gun.
    EXPECT_EQ(data_selection(r, 0), 0);
    EXPECT_EQ(data_selection(r, 1), DATAROWNONE);
    EXPECT_EQ(data_selection(r, DATAROWNONE), DATAROWNONE);
    // Every build scrambles anew.
    const DATAROWSTYP again = data_rows(DATATAB_ITEMS, IWEAPON, g);
    EXPECT_NE(again.TEXT[1], r.TEXT[1]);
    // A class without items: no rows.
    EXPECT_EQ(data_rows(DATATAB_ITEMS, IDEVICE, g).N, 0);
}

TEST_F(Database, AClassOfSixtyFiveIsListedUpToSixtyFourWithOneWarning) {
    ITEMN = 65;
    for (int32_t i = 0; i < 65; i++) name_item(i, "Gun " + std::to_string(i), IWEAPON, i == 64 ? 2 : 0);
    const int32_t before = WARNINGCOUNTER();
    const DATAROWSTYP r = data_rows(DATATAB_ITEMS, IWEAPON, g);
    EXPECT_EQ(WARNINGCOUNTER() - before, 1);
    EXPECT_EQ(r.N, 64);
    EXPECT_EQ(r.BLOCKED, ~uint64_t{0});
    EXPECT_EQ(data_selection(r, 0), DATAROWNONE);
    EXPECT_EQ(checked_data_code(pack_data_code({0, 0, 64})).ROW, DATAROWNONE);
}

TEST_F(Database, EnemyRowsAreRecordedByAnyShipModelElseAPassiveModel) {
    set_list(SHIPNAMELIST, {"sh_raider", "sh_raider2"});
    SHIPARRAY.assign(2, SHIPMODELTYP{});
    SHIPARRAY[1].DISCOVERSTATE = 2;
    ENEMYN = 2;
    for (int32_t e = 0; e < 2; e++) ENEMIES[e] = {};
    ENEMIES[0].NAME[1] = "Raider";
    ENEMIES[0].DEFS = "sh_raider, sh_raider2";
    ENEMIES[1].NAME[1] = "Ghost";
    ENEMIES[1].DEFS = "sh_ghost";
    const DATAROWSTYP r = data_rows(DATATAB_ENEMIES, EATTACKER, g);
    ASSERT_EQ(r.N, 2);
    EXPECT_EQ(r.TEXT[0], " Raider{175}");
    EXPECT_EQ(r.BLOCKED, 0b10u);
}

TEST_F(Database, PropertyLinesPerClass) {
    const std::string tab = ": {g150}";
    struct Case {
        int32_t item;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {0, {data_text(4) + tab + "Bolts{200}", data_text(8) + tab + "4{150}", data_text(5) + tab + "12{150}"}},
        {1, {data_text(8) + tab + "1{150}"}},  // no ammunition of its type, a magazine of one
        {3, {data_text(7) + tab + "30{150}"}},
        {5, {data_text(6) + tab + "25%{150}"}},
        {6, {}},
        {NONE, {}},
        {ITEMN, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(property_lines(c.item), c.lines) << c.item;
    ITEMS[5].HPS = 0;
    EXPECT_TRUE(property_lines(5).empty());
}

TEST_F(Database, RecipeRowsColourUndiscoveredSelectedAndUnknownItems) {
    RECIPEN = 3;
    RECIPES[0] = {};
    RECIPES[0].ITEM = 0;  // saw gun from scrap and oil
    RECIPES[0].INGREDIENTS[0] = 6;
    RECIPES[0].INGREDIENTS[1] = 5;
    RECIPES[0].INGREDIENTN = 2;
    RECIPES[1] = {};
    RECIPES[1].ITEM = 2;  // the unknown drill from the found nail gun
    RECIPES[1].INGREDIENTS[0] = 1;
    RECIPES[1].INGREDIENTN = 1;
    RECIPES[2] = {};
    RECIPES[2].ITEM = NONE;  // names the recipe file did not define
    RECIPES[2].INGREDIENTS[0] = NONE;
    RECIPES[2].INGREDIENTS[1] = 0;
    RECIPES[2].INGREDIENTN = 2;

    EXPECT_EQ(recipe_row(0, 0, g), " Saw gun{Rw175}: {g*20}Scrap{g*150} + {g*20}Oil{g*150}");
    EXPECT_EQ(recipe_row(0, 5, g), " Saw gun{Rg175}: {g*20}Scrap{g*150} + {g*20}Oil{w*150}");
    EXPECT_EQ(recipe_row(2, 0, g), " ?{Rg175}: {g*20}?{g*150} + {g*20}Saw gun{w*150}");
    // The found nail gun is readable here; the drill, never found, is scrambled.
    const std::string r = recipe_row(1, NONE, g);
    const std::string tail = "{Rb175}: {g*20}Nail gun{g*150}";
    ASSERT_EQ(r.size(), 1 + 5 + tail.size()) << r;
    EXPECT_NE(r.substr(1, 5), "Drill");
    EXPECT_EQ(r.substr(6), tail);
    EXPECT_EQ(recipe_row(3, 0, g), "");
}

// The screen built headless from a position: what it shows and what it writes back.
TEST_F(Database, TheScreenShowsTheChosenItemsPanelAndNoneForAnEmptyClass) {
    auto build = [](int32_t CODE) {
        DIALOGINOUT = CODE;
        DIALOGBEGIN(DO_DATA);
        DO_DATA();
    };
    build(0);
    EXPECT_EQ(DIALOGINOUT, pack_data_code({0, 0, 0}));
    EXPECT_GE(FIND_OBJ(DATA_DESC), 0);
    EXPECT_GE(FIND_OBJ(DATA_PROPS), 0);
    EXPECT_GE(FIND_OBJ(DATA_RECIPELIST), 0);
    EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(DATA_ITEMLIST)].BLOCKBITS, 0b110u);
    EXPECT_EQ(GET_DIALOG(DATA_ITEMLIST), 0);  // the item, through the row's entry

    build(pack_data_code({0, IDEVICE, 0}));
    EXPECT_EQ(DIALOGINOUT, pack_data_code({0, IDEVICE, 255}));
    EXPECT_LT(FIND_OBJ(DATA_DESC), 0);
    EXPECT_LT(FIND_OBJ(DATA_PROPS), 0);
    EXPECT_GE(FIND_OBJ(DATA_RECIPELIST), 0);

    // Scrap has a description and no property: no property list.
    build(pack_data_code({0, ISCRAP, 0}));
    EXPECT_GE(FIND_OBJ(DATA_DESC), 0);
    EXPECT_LT(FIND_OBJ(DATA_PROPS), 0);

    build(pack_data_code({1, 9, 4}));
    EXPECT_EQ(DIALOGINOUT, pack_data_code({1, 0, 255}));
    EXPECT_GE(FIND_OBJ(DATA_ENEMYLIST), 0);
    EXPECT_LT(FIND_OBJ(DATA_ITEMLIST), 0);
    DIALOGSTACKTOP = -1;
}

// ---- credits ----

TEST_F(Database, CreditsLinesToRows) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"#Korvath", " Korvath{Mb400}"},   {"#", " {Mb400}"}, {">Code", " Code{Mg400}"},
        {"A. Person", " A. Person{M400}"}, {"", " "},         {" #not a heading", "  #not a heading{M400}"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(credits_row(in), out) << in;
}

TEST_F(Database, CreditsFileReadWithoutCommentsAndCutAtTheBuffer) {
    write_file("objectdef/credits.txt", "#Team\r\n// not shown\r\n>Code\r\n\r\nA. Person\r\n");
    read_credits();
    ASSERT_EQ(TEXTBUFFN, 4);
    EXPECT_EQ(TEXTBUFF[0], " Team{Mb400}");
    EXPECT_EQ(TEXTBUFF[1], " Code{Mg400}");
    EXPECT_EQ(TEXTBUFF[2], " ");
    EXPECT_EQ(TEXTBUFF[3], " A. Person{M400}");

    std::string big;
    for (int i = 1; i <= 1001; i++) big += "line " + std::to_string(i) + "\r\n";
    write_file("objectdef/credits.txt", big);
    const int32_t before = WARNINGCOUNTER();
    read_credits();
    EXPECT_EQ(TEXTBUFFN, 1000);
    EXPECT_EQ(TEXTBUFF[999], " line 1000{M400}");
    EXPECT_EQ(WARNINGCOUNTER() - before, 1);
    TEXTBUFFN = 0;
}

// The panel stands in the middle of the canvas whatever the window's shape: the views of a
// 1024 x 640, a 1253 x 703 and a 2560 x 1440 window.
TEST_F(Database, TheCreditsPanelStandsInTheMiddleOfTheView) {
    write_file("objectdef/credits.txt", "#Team\r\n>Code\r\nA. Person\r\n");
    for (const int32_t w : {960, 1069, 1067}) {
        SCOPED_TRACE(w);
        VIEW.W = w;
        DIALOGBEGIN(DO_CREDITS);
        DO_CREDITS();
        const DIALOGOBJTYP* panel = nullptr;
        for (int32_t i = 0; i < DIALOGOBJN; i++)
            if (DIALOGOBJARRAY[i].DRAWCNTBG == MY_DRAW_BG) panel = &DIALOGOBJARRAY[i];
        ASSERT_NE(panel, nullptr);
        ASSERT_GT(panel->H, 0);
        EXPECT_LE(std::abs(panel->Y - (VIEW.H - panel->Y - panel->H)), 1)
            << "top " << panel->Y << " height " << panel->H;
        EXPECT_LE(std::abs(panel->X - (VIEW.W - panel->X - panel->W)), 1)
            << "left " << panel->X << " width " << panel->W;
        DIALOGEND();
    }
    VIEW.W = 960;
    TEXTBUFFN = 0;
}

TEST_F(Database, AMissingCreditsFileIsFatalNamingIt) {
    FatalTrap trap;
    EXPECT_EQ(fatal_message([] { read_credits(); }), "file credits.txt 2");
}

}  // namespace
