// The front display recorded instead of drawn, on a small layout of our own: colour codes, the
// log, the blinking message line, a self-running mission's lines, the nav panel, inventory
// rows with stacks, rounds and the pick-up flash, crafting mode and the description panel.
#include "render/frontdisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "framework/drawx_recorder.h"
#include "framework/fontx.h"
#include "framework/fontx_fake.h"
#include "framework/myinput.h"
#include "framework/mystringlist.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/gamectrl.h"
#include "model/hud.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"

namespace {

constexpr uint32_t FONT0LIST = 1000, FONT1LIST = 2000;
constexpr COLORTYP LETTERING{0.9f, 0.9f, 0.8f, 1}, EDGE{0, 0, 0.1f, 1};
const COLORTYP CLASSCOLOUR[ICOLORN] = {{1, 0, 0.5f, 1},    {0, 1, 0.5f, 1},    {1, 0.5f, 0, 1},      {0.5f, 0.5f, 1, 1},
                                       {0.3f, 0.6f, 0, 1}, {0, 0.3f, 0.6f, 1}, {0.7f, 0.7f, 0.7f, 1}};

struct TEXT {
    uint32_t font;
    double x, y;
    std::string text;
    COLORTYP colour;
    bool operator==(const TEXT& O) const {
        return font == O.font && x == O.x && y == O.y && text == O.text && colour.R == O.colour.R &&
               colour.G == O.colour.G && colour.B == O.colour.B && colour.A == O.colour.A;
    }
};
std::ostream& operator<<(std::ostream& S, const TEXT& T) {
    return S << "{" << T.font << " " << T.x << " " << T.y << " \"" << T.text << "\" " << T.colour.R << "," << T.colour.G
             << "," << T.colour.B << "}";
}

std::vector<TEXT> texts(const drawrec::Recorder& R) {
    std::vector<TEXT> out;
    for (const drawrec::RecordedText& t : drawrec::recorded_texts(R))
        out.push_back({t.texture, std::round(t.own().x), std::round(t.own().y), t.text, t.own().color});
    return out;
}

// The quads drawn in colour C: their boxes as x1, y1, x2, y2.
struct BOX {
    double x1, y1, x2, y2;
    bool operator==(const BOX&) const = default;
};
std::ostream& operator<<(std::ostream& S, const BOX& B) {
    return S << "[" << B.x1 << " " << B.y1 << " " << B.x2 << " " << B.y2 << "]";
}
// A quad as drawn: its soft edge reaches one unit beyond the corners given.
BOX soft(double X1, double Y1, double X2, double Y2) { return {X1 - 1, Y1 + 1, X2 + 1, Y2 - 1}; }
std::vector<BOX> boxes(const drawrec::Recorder& R, const COLORTYP& C) {
    std::vector<BOX> out;
    for (const drawrec::Primitive& p : R.primitives()) {
        if (p.v.empty() || p.v[0].color.R != C.R || p.v[0].color.G != C.G || p.v[0].color.B != C.B ||
            p.v[0].color.A != C.A)
            continue;
        BOX b{p.v[0].x, p.v[0].y, p.v[0].x, p.v[0].y};
        for (const drawrec::Vertex& v : p.v)
            b = {std::min(b.x1, v.x), std::max(b.y1, v.y), std::max(b.x2, v.x), std::min(b.y2, v.y)};
        out.push_back(b);
    }
    return out;
}

void element(int32_t N, int32_t B, int32_t H, int32_t AH, int32_t AV, THUDDEFREC C0, THUDDEFREC C2 = {}) {
    THUDDEFELEMENT& D = HUDDEFELEMENTS[N];
    D = THUDDEFELEMENT{};
    D.B = B, D.H = H, D.ALIGNH = AH, D.ALIGNV = AV, D.CONTENTN = 3;
    D.CONTENTRECS[0] = C0;
    D.CONTENTRECS[2] = C2;
}

struct FrontDisplay : ::testing::Test {
    drawrec::Recorder rec;
    VIEWTYP saved_view = VIEW;
    WATCHTYP saved_watch = WATCH[1];
    COLORTYP saved_lettering = C_LETTERING, saved_edge = C_OUTLINE_EDGE;
    int32_t saved_debriefing = IL_DEBRIEFING;

    void SetUp() override {
        // Font 0 40 and font 1 60 high, every glyph 10 wide.
        reset_fontx();
        for (int nr = 0; nr < 2; nr++) {
            fake_font(nr, nr == 0 ? FONT0LIST : FONT1LIST);
            FONTS[nr].FONTABSH = nr == 0 ? 40 : 60;
            for (int16_t& w : FONTS[nr].FONTDAT) w = 10;
        }
        SELECT_FONT(0);
        CHANGE_FONT(0.5, 0.5);
        VIEW.W = 800, VIEW.H = 600;
        reset_hud();
        element(0, 400, 40, 0, -1, {0, 0, 399, 39});                        // message line: 200 .. 599, top 599
        element(1, 300, 200, 1, -1, {0, 0, 299, 199});                      // log: right edge 799
        element(2, 200, 420, -1, 1, {0, 0, 149, 419}, {160, 0, 199, 419});  // list 0 .. 149, recipes from 160
        element(4, 300, 60, 0, 1, {0, 0, 299, 59});                         // description: 250 .., bottom 0
        element(5, 600, 200, 0, 0, {0, 0, 599, 199});                       // sequence: centre 400, 300
        element(6, 200, 30, -1, -1, {10, 5, 199, 29});                      // nav: 10, top 594
        std::copy(std::begin(CLASSCOLOUR), std::end(CLASSCOLOUR), ICOLORS);
        C_LETTERING = LETTERING, C_OUTLINE_EDGE = EDGE;
        PLAY = PLAYTYP{};
        GAMEMODE = M_ACTION;
        WATCH[1].COUNT = 5000;
        reset_items();
        reset_inventory();
        IL_DEBRIEFING = 0;
        GET_STRINGLIST(LETTERINGLIST, 30, true);
        for (int32_t c = 0; c < ICOLORN; c++)
            LETTERINGLIST.LIST[static_cast<size_t>(20 + c)] = "class" + std::to_string(c);
        rec.clear();
    }
    void TearDown() override {
        reset_fontx();
        reset_hud();
        reset_items();
        reset_inventory();
        PLAY = PLAYTYP{};
        GAMEMODE = M_INACTIVE;
        VIEW = saved_view;
        WATCH[1] = saved_watch;
        C_LETTERING = saved_lettering, C_OUTLINE_EDGE = saved_edge;
        IL_DEBRIEFING = saved_debriefing;
        GET_STRINGLIST(LETTERINGLIST, 0, true);
    }
    static void show(const std::string& TEXT, int32_t SHOWNFOR) {
        PLAY.MESSAGES[0] = TEXT;
        PLAY.MESSAGETIME[0] = 3000;
        PLAY.MESSAGECOUNTER = WATCH[1].COUNT + 3000 - SHOWNFOR;
        PLAY.MESSAGESHOWN = true;
    }
};

TEST_F(FrontDisplay, ColourCodesTakeTwoCharactersAndMayChangeTheColour) {
    struct CASE {
        const char* in;
        const char* out;
        COLORTYP colour;
    };
    const CASE cases[] = {
        {"\\rword", "word", C_LLRED}, {"\\gword", "word", LETTERING}, {"\\xword", "word", C_YELLOW},
        {"word", "word", C_YELLOW},   {"\\", "", C_YELLOW},           {"", "", C_YELLOW},
    };
    for (const CASE& c : cases) {
        COLORTYP colour = C_YELLOW;
        EXPECT_EQ(apply_colour_code(c.in, colour), c.out) << c.in;
        EXPECT_EQ(colour.R, c.colour.R) << c.in;
        EXPECT_EQ(colour.G, c.colour.G) << c.in;
    }
    // The log right-aligned at 799, oldest on top, each in its code's colour (font 0.4: 16 high, 4 wide).
    PLAY.MESSAGELIST[0] = "\\rred";
    PLAY.MESSAGELIST[1] = "\\xpl";
    PLAY.MESSAGELISTN = 2;
    DRAW_MESSAGE();
    EXPECT_EQ(texts(rec),
              (std::vector<TEXT>{{FONT0LIST, 787, 583, "red", C_LLRED}, {FONT0LIST, 791, 567, "pl", C_YELLOW}}));
    EXPECT_EQ(FONTH, 20);  // left at half scale
}

TEST_F(FrontDisplay, TheMessageLineBlinksInItsFirstSecondThenStays) {
    struct CASE {
        int32_t clock, shownfor;
        bool drawn;
    };
    // Bit 7 of the clock: set in 5000 and 5248, clear in 5120.
    const CASE cases[] = {
        {5000, 0, false}, {5120, 120, true}, {5248, 1000, false}, {5248, 1001, true}, {5120, 2999, true},
    };
    for (const CASE& c : cases) {
        WATCH[1].COUNT = c.clock;
        show("\\ghi", c.shownfor);
        rec.clear();
        DRAW_MESSAGE();
        const std::vector<TEXT> want =
            c.drawn ? std::vector<TEXT>{{FONT0LIST, 395, 579, "hi", LETTERING}} : std::vector<TEXT>{};
        EXPECT_EQ(texts(rec), want) << "clock " << c.clock << ", shown for " << c.shownfor;
    }
    PLAY.MESSAGESHOWN = false;  // the ring step left nothing to show
    rec.clear();
    DRAW_MESSAGE();
    EXPECT_TRUE(texts(rec).empty());
}

TEST_F(FrontDisplay, ASelfRunningMissionCentresItsMessageOnItsLines) {
    GAMEMODE = M_DEMO;
    show("one^three", 2000);
    DRAW_MESSAGE();
    // Font 1 at 0.4: 24 high, 4 wide; two lines centred on 300.
    const COLORTYP pale{234 / 255.0f, 234 / 255.0f, 136 / 255.0f, 1};
    EXPECT_EQ(texts(rec),
              (std::vector<TEXT>{{FONT1LIST, 394, 300, "one", pale}, {FONT1LIST, 390, 276, "three", pale}}));
    EXPECT_EQ(CURFONT, 0);
    EXPECT_EQ(FONTH, 20);
    // A text of nothing but breaks draws only empty lines.
    show(std::string(255, '^'), 2000);
    rec.clear();
    DRAW_MESSAGE();
    EXPECT_TRUE(texts(rec).empty());
}

TEST_F(FrontDisplay, TheNavPanelTellsWhichAreasAreReached) {
    MISSION.TRIGGERN = 3;
    struct CASE {
        const char* what;
        int32_t tnav1;
        bool reached[3], lock1;
        std::vector<std::string> texts;
        std::vector<double> xs;
    };
    const CASE cases[] = {
        {"none reached", 1, {false, false, false}, false, {"Nav", "1", "2", "3"}, {10, 45, 65, 85}},
        {"all reached", 1, {true, true, true}, false, {"Nav", "Return"}, {10, 45}},
        {"a locked area", 1, {true, false, false}, true, {"Nav", "1", "?", "3"}, {10, 45, 65, 85}},
        {"an area the mission lacks", NONE, {false, false, false}, false, {}, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        PLAY.TNAV[0] = 0, PLAY.TNAV[1] = c.tnav1, PLAY.TNAV[2] = 2;
        for (int32_t k = 0; k < 3; k++) MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + k].SWITCHVAL = c.reached[k];
        MISSION.RUN.TRIGGERS[1].LOCK = c.lock1;
        rec.clear();
        DRAW_NAV();
        const std::vector<TEXT> t = texts(rec);
        ASSERT_EQ(t.size(), c.texts.size());
        for (size_t i = 0; i < t.size(); i++) {
            EXPECT_EQ(t[i].text, c.texts[i]);
            EXPECT_EQ(t[i].x, c.xs[i]);
            EXPECT_EQ(t[i].y, 574);
        }
        if (c.lock1) {
            EXPECT_EQ(t[1].colour.R, LETTERING.R);  // reached
            EXPECT_EQ(t[2].colour.R, C_GRAY4.R);
            EXPECT_EQ(t[3].colour.G, C_YELLOW.G);
            EXPECT_EQ(t[3].colour.B, C_YELLOW.B);
        }
    }
    MISSION.TRIGGERN = 0;
    MISSION.RUN.TRIGGERS[1].LOCK = false;
    for (int32_t k = 0; k < 3; k++) MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + k].SWITCHVAL = false;
}

struct Inventory : FrontDisplay {
    void SetUp() override {
        FrontDisplay::SetUp();
        ITEMN = 3;
        ITEMS[0].NAME[0] = "Gun", ITEMS[0].ITEMCLASS = IWEAPON, ITEMS[0].ATYP = 2, ITEMS[0].DESC[0] = "It fires.";
        ITEMS[0].STACKMAXSIZE = 3;
        ITEMS[1].NAME[0] = "Scrap", ITEMS[1].ITEMCLASS = ISCRAP, ITEMS[1].DESC[0] = "Junk.";
        ITEMS[2].NAME[0] = "Odd", ITEMS[2].ITEMCLASS = IWEAPON, ITEMS[2].ATYP = 25;
        AMMOSTORE[2] = 35;
        INVENTORY[0] = {.ITEM = 0, .STACKSIZE = 2, .PICKUPCOUNTER = 0, .MAGAZINE = 10, .RELOADCOUNTER = 0};
        INVENTORY[1] = {.ITEM = 1, .STACKSIZE = 3, .PICKUPCOUNTER = 6000, .MAGAZINE = 0, .RELOADCOUNTER = 0};
        INVENTORY[3] = {.ITEM = 2, .STACKSIZE = 1, .PICKUPCOUNTER = 0, .MAGAZINE = 7, .RELOADCOUNTER = 0};
        INVENTORY[4] = {.ITEM = 99, .STACKSIZE = 1, .PICKUPCOUNTER = 0, .MAGAZINE = 0, .RELOADCOUNTER = 0};
        LANGUAGE = 0;
    }
    std::vector<TEXT> row_texts() {
        std::vector<TEXT> t = texts(rec);
        t.resize(std::min<size_t>(t.size(), 7));
        return t;
    }
};

TEST_F(Inventory, RowsShowStacksRoundsAndEmptySlots) {
    INVENTORYRUN.INVENTORYFOCUS = 0;
    DRAW_INVENTORY();
    // Half scale: 20 high, 5 wide; "0000" is 20; the first row at 399.
    const std::vector<TEXT> want = {
        {FONT0LIST, 20, 399, " Gun (2) ", CLASSCOLOUR[0]},
        {FONT0LIST, 10, 399, "55", C_GRAY8},  // 35 in the store and 2 x 10 loaded
        {FONT0LIST, 0, 379, " Scrap (3) ", CLASSCOLOUR[4]},
        {FONT0LIST, 0, 359, " \x95 ", CLASSCOLOUR[6]},
        {FONT0LIST, 20, 339, " Odd ", CLASSCOLOUR[0]},
        {FONT0LIST, 15, 339, "7", C_GRAY8},             // no ammunition type of the store: magazines only
        {FONT0LIST, 0, 319, " \x95 ", CLASSCOLOUR[6]},  // an item beyond the table
    };
    EXPECT_EQ(row_texts(), want);
    // The cursor frame round the focused row (1 wide, " Gun (2) " and the rounds column: 65).
    const std::vector<BOX> frame = boxes(rec, C_WHITE);
    ASSERT_FALSE(frame.empty());
    BOX all = frame[0];
    for (const BOX& b : frame)
        all = {std::min(all.x1, b.x1), std::max(all.y1, b.y1), std::max(all.x2, b.x2), std::min(all.y2, b.y2)};
    EXPECT_EQ(all, soft(-1, 420, 66, 398));
    // The description: its text, its class and the stack's capacity, from the bottom up.
    const std::vector<TEXT> t = texts(rec);
    ASSERT_GE(t.size(), 4u);
    const std::vector<TEXT> desc(t.end() - 4, t.end());
    EXPECT_EQ(desc, (std::vector<TEXT>{{FONT0LIST, 250, 0, " It fires.", CLASSCOLOUR[6]},
                                       {FONT0LIST, 250, 20, " Item class: class0", CLASSCOLOUR[6]},
                                       {FONT0LIST, 250, 40, " \x95\x95\x95", C_GRAY8},
                                       {FONT0LIST, 250, 40, " \x95\x95", C_WHITE}}));
}

TEST_F(Inventory, APickedUpItemFlashesAndFadesWithinTwoSeconds) {
    INVENTORYRUN.INVENTORYFOCUS = 2;  // an empty slot: no frame, no description
    struct CASE {
        int32_t clock;
        float alpha;  // 0 no flash
    };
    for (const CASE& c : {CASE{4000, 1.0f}, CASE{5000, 0.5f}, CASE{5500, 0.25f}, CASE{6000, 0}}) {
        WATCH[1].COUNT = c.clock;
        rec.clear();
        DRAW_INVENTORY();
        COLORTYP flash = C_WHITE;
        flash.A = c.alpha;
        const std::vector<BOX> b = boxes(rec, flash);
        if (c.alpha > 0) {
            EXPECT_EQ(b, std::vector<BOX>{soft(0, 399, 55, 379)}) << c.clock;
        } else {
            EXPECT_TRUE(boxes(rec, C_WHITE).empty());
        }
        EXPECT_EQ(texts(rec).size(), 22u) << "twenty rows and two rounds figures, nothing else";
    }
}

TEST_F(Inventory, CraftingListsOnlyCraftableRecipesTiedToTheirIngredients) {
    RECIPEN = 4;
    RECIPES[0] = RECIPETYP{};
    RECIPES[0].ITEM = 1, RECIPES[0].SLOTS = 0b11, RECIPES[0].CRAFTABLE = true, RECIPES[0].WARNING = 2;
    RECIPES[1].ITEM = 0, RECIPES[1].CRAFTABLE = false;
    RECIPES[2].ITEM = 99, RECIPES[2].CRAFTABLE = true;  // a product beyond the table
    RECIPES[3].ITEM = 0, RECIPES[3].CRAFTABLE = true;
    INVENTORYRUN.CRAFTINGMODE = true;
    INVENTORYRUN.RECIPEFOCUS = 0;
    INVENTORYRUN.INVENTORYFOCUS = 0;
    WATCH[1].COUNT = 7000;  // the flash is over
    DRAW_INVENTORY();
    std::vector<TEXT> t = texts(rec);
    ASSERT_EQ(t.size(), 20u + 2u + 2u + 3u);  // rows, rounds, recipes, description
    EXPECT_EQ(std::vector<TEXT>(t.begin() + 22, t.begin() + 24),
              (std::vector<TEXT>{{FONT0LIST, 160, 399, " (!) Scrap ", CLASSCOLOUR[4]},
                                 {FONT0LIST, 160, 379, " Gun ", CLASSCOLOUR[0]}}));
    EXPECT_EQ(std::vector<TEXT>(t.end() - 3, t.end()),
              (std::vector<TEXT>{{FONT0LIST, 250, 0, " Junk.", CLASSCOLOUR[6]},
                                 {FONT0LIST, 250, 20, " Item class: class4", CLASSCOLOUR[6]},
                                 {FONT0LIST, 250, 40, " Warning: Weapon stack already full", CLASSCOLOUR[2]}}));
    // Grey: both ingredient rows and their bars to the list's edge, the bar to the recipe and the
    // upright joining them (rows at 399 and 379, bars at half height).
    EXPECT_EQ(boxes(rec, C_GRAY8),
              (std::vector<BOX>{soft(0, 419, 65, 399), soft(65, 410, 148, 408), soft(0, 399, 55, 379),
                                soft(55, 390, 148, 388), soft(152, 410, 160, 408), soft(149, 410, 151, 388)}));
    // A recipe focus that is not craftable: no cursor, no description.
    INVENTORYRUN.RECIPEFOCUS = 1;
    rec.clear();
    DRAW_INVENTORY();
    EXPECT_EQ(texts(rec).size(), 20u + 2u + 2u);
    EXPECT_TRUE(boxes(rec, C_WHITE).empty());
}

// The hints name the keys as the player has bound them: the focused item's line says what fire
// does with it (or that it is for crafting), the recipe list's last line how to craft; an
// unbound key or a panel without room for one more line shows no hint.
struct KeyHints : Inventory {
    int32_t saved_game = IL_GAME;
    void SetUp() override {
        Inventory::SetUp();
        element(4, 300, 80, 0, 1, {0, 0, 299, 79});  // room for a fourth line at 60
        IL_GAME = 0;
        LETTERINGLIST.LIST[4] = "craft", LETTERINGLIST.LIST[5] = "use", LETTERINGLIST.LIST[6] = "fire";
        NONKBDKEYNAMES[40] = "Left button", NONKBDKEYNAMES[41] = "Tab";
        GAMECTRLKEY[0][GAMECTRL_FIRE] = FIRSTNONKBDINDEX + 40;
        GAMECTRLKEY[0][GAMECTRL_CRAFTING] = FIRSTNONKBDINDEX + 41;
        ITEMN = 5;
        ITEMS[3].NAME[0] = "Kit", ITEMS[3].ITEMCLASS = ICONSUME;
        ITEMS[4].NAME[0] = "Mine", ITEMS[4].ITEMCLASS = IONESHOT;
        INVENTORY[5] = {.ITEM = 3, .STACKSIZE = 1, .PICKUPCOUNTER = 0, .MAGAZINE = 0, .RELOADCOUNTER = 0};
        INVENTORY[6] = {.ITEM = 4, .STACKSIZE = 1, .PICKUPCOUNTER = 0, .MAGAZINE = 0, .RELOADCOUNTER = 0};
    }
    void TearDown() override {
        reset_keybindings();
        NONKBDKEYNAMES[40].clear(), NONKBDKEYNAMES[41].clear();
        IL_GAME = saved_game;
        Inventory::TearDown();
    }
    // The text drawn on the line at height Y of the description panel (x 250), or "".
    std::string panel_line(double Y) {
        for (const TEXT& t : texts(rec))
            if (t.x == 250 && t.y == Y) return t.text;
        return "";
    }
};

TEST_F(KeyHints, TheFocusedItemSaysWhatItsKeyDoes) {
    struct CASE {
        int32_t slot;
        std::string hint;
    };
    for (const CASE& c : {CASE{0, " Left button: fire"}, CASE{1, " Tab: craft"}, CASE{5, " Left button: use"},
                          CASE{6, " Left button: use"}}) {
        INVENTORYRUN.INVENTORYFOCUS = c.slot;
        rec.clear();
        DRAW_INVENTORY();
        EXPECT_EQ(panel_line(60), c.hint) << "slot " << c.slot;
    }
    // Unbound, the hint goes rather than name no key; so does a panel of three lines.
    INVENTORYRUN.INVENTORYFOCUS = 0;
    GAMECTRLKEY[0][GAMECTRL_FIRE] = -1;
    rec.clear();
    DRAW_INVENTORY();
    EXPECT_EQ(panel_line(60), "");
    GAMECTRLKEY[0][GAMECTRL_FIRE] = FIRSTNONKBDINDEX + 40;
    element(4, 300, 60, 0, 1, {0, 0, 299, 59});
    rec.clear();
    DRAW_INVENTORY();
    EXPECT_EQ(panel_line(60), "");
    EXPECT_EQ(panel_line(40), " \x95\x95\x95");  // the capacity bar is still the top line
}

TEST_F(KeyHints, TheRecipeListEndsWithHowToCraft) {
    RECIPEN = 2;
    RECIPES[0] = RECIPETYP{};
    RECIPES[0].ITEM = 1, RECIPES[0].CRAFTABLE = true;
    RECIPES[1] = RECIPETYP{};
    RECIPES[1].ITEM = 0, RECIPES[1].CRAFTABLE = true;
    INVENTORYRUN.CRAFTINGMODE = true;
    INVENTORYRUN.RECIPEFOCUS = 0;
    auto recipe_texts = [this] {
        std::vector<std::string> out;
        for (const TEXT& t : texts(rec))
            if (t.x == 160) out.push_back(t.text);
        return out;
    };
    DRAW_INVENTORY();
    EXPECT_EQ(recipe_texts(), (std::vector<std::string>{" Scrap ", " Gun ", " Left button: craft"}));
    for (const TEXT& t : texts(rec)) {
        if (t.text != " Left button: craft") continue;
        EXPECT_EQ(t.y, 359);  // the line after the last recipe
    }
    // Nothing to craft: no list, no hint.
    RECIPES[0].CRAFTABLE = RECIPES[1].CRAFTABLE = false;
    rec.clear();
    DRAW_INVENTORY();
    EXPECT_TRUE(recipe_texts().empty());
    // A full list leaves no line for it: the recipes keep the panel to themselves.
    RECIPEN = RECIPEMAXN;
    for (int32_t r = 0; r < RECIPEN; r++) {
        RECIPES[r] = RECIPETYP{};
        RECIPES[r].ITEM = 1, RECIPES[r].CRAFTABLE = true;
    }
    rec.clear();
    DRAW_INVENTORY();
    const std::vector<std::string> full = recipe_texts();
    EXPECT_EQ(std::count(full.begin(), full.end(), " Left button: craft"), 0);
}

}  // namespace
