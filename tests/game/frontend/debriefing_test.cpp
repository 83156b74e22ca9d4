// The debriefing over the menu screens' test folder on a fake interface clock: the rows of what
// was found and of the level's counts, the names resolving and the counts counting up as time
// passes, the bar giving way to the buttons once, and what each button and key leaves.
#include "game/frontend/debriefing.h"

#include <functional>
#include <string>
#include <vector>

#include "framework/myrandom.h"
#include "framework/timer.h"
#include "game/campaign/runrecord.h"
#include "model/items.h"
#include "model/kortypes.h"
#include "screens_fixture.h"

using menutest::debrief_text;
using menutest::ScreensDir;

namespace {

void name_enemy(int32_t E, const std::string& NAME, int32_t CLASS, const std::string& DEFS) {
    ENEMIES[E] = {};
    ENEMIES[E].DEFNAME = "en_" + NAME;
    ENEMIES[E].NAME[0] = "de " + NAME;
    ENEMIES[E].NAME[1] = NAME;
    ENEMIES[E].ENEMYCLASS = CLASS;
    ENEMIES[E].DEFS = DEFS;
}

void name_item(int32_t I, const std::string& NAME, int32_t CLASS, int32_t STATE) {
    ITEMS[I] = {};
    ITEMS[I].NAME[1] = NAME;
    ITEMS[I].ITEMCLASS = static_cast<uint8_t>(CLASS);
    ITEMS[I].DISCOVERSTATE = STATE;
}

struct Debriefing : ScreensDir {
    void SetUp() override {
        ScreensDir::SetUp();
        populate();
    }
    static void populate() {
        // A raider pack of two ship models, a mine known by its passive model, a marauder
        // recorded before, and a phantom whose model nobody defined.
        set_list(SHIPNAMELIST, {"sh_raider", "sh_raider2", "sh_marauder"});
        SHIPARRAY.assign(3, SHIPMODELTYP{});
        set_list(PASSIVENAMELIST, {"ps_mine"});
        PASSIVEARRAY.assign(1, PASSIVEMODELTYP{});
        ENEMYN = 4;
        name_enemy(0, "Raider", EATTACKER, "sh_raider, sh_raider2");
        name_enemy(1, "Mine", EHAZARD, "ps_mine");
        name_enemy(2, "Marauder", EBOSS, "sh_marauder");
        name_enemy(3, "Phantom", EATTACKER, "sh_phantom");
        SHIPARRAY[1].DISCOVERSTATE = 1;
        PASSIVEARRAY[0].DISCOVERSTATE = 1;
        SHIPARRAY[2].DISCOVERSTATE = 2;
        ITEMN = 3;
        name_item(0, "Saw gun", IWEAPON, 1);
        name_item(1, "Oil", ICONSUME, 2);
        name_item(2, "Bolts", IAMMO, 1);
        // 300 raiders' first count in all: past what 8 bits hold.
        const int32_t counts[3][3] = {{200, 3, 0}, {100, 5, 0}, {1, 0, 2500}};
        for (int32_t s = 0; s < 3; s++)
            for (int32_t k = 0; k < 3; k++) SHIPARRAY[static_cast<size_t>(s)].EXITUS[k] = counts[s][k];
        AGAME.PLAYERLEVEL = 3;
        MAXLEVEL = 2;
    }
    void TearDown() override {
        SHIPARRAY.clear();
        PASSIVEARRAY.clear();
        ENEMYN = 0;
        ITEMN = 0;
        DEBRIEFROWS = DEBRIEFINGROWSTYP{};
        ScreensDir::TearDown();
    }

    // Runs the screen frame by frame, 10 ms apart, until it closes or UNTIL ms have passed
    // since it started; EACH sees the frame's number and time before the screen runs.
    static void run(int32_t UNTIL, const std::function<void(int32_t F, int32_t E)>& EACH) {
        DIALOGBEGIN(DEBRIEFING);
        const int32_t start = WATCH[0].COUNT + 10;
        for (int32_t f = 0; DIALOGPROC != nullptr; f++) {
            frame_clock();
            const int32_t e = WATCH[0].COUNT - start;
            if (e > UNTIL) break;
            if (EACH) EACH(f, e);
            DIALOGPROC();
        }
    }
    static std::vector<std::string> rows() {
        std::vector<std::string> l;
        for (int32_t j = 0; j < DEBRIEFROWS.NEWDATAN; j++)
            l.push_back(DEBRIEFROWS.NEWDATALABEL[j] + "|" + DEBRIEFROWS.NEWDATANAME[j]);
        return l;
    }
};

}  // namespace

TEST_F(Debriefing, TheRowsShowWhatWasFoundAndCounted) {
    fill_debriefing_rows();
    EXPECT_EQ(rows(), (std::vector<std::string>{"debrief 8|level 2", "debrief 18|Raider", "debrief 17|Mine",
                                                "debrief 20|Saw gun", "debrief 25|Bolts"}));
    // Hazards are not counted, nor is an enemy without a defined model.
    ASSERT_EQ(DEBRIEFROWS.EXITUSN, 2);
    EXPECT_EQ(DEBRIEFROWS.EXITUSTEXT[0], "Raider  {Rg175}");
    EXPECT_EQ(DEBRIEFROWS.EXITUSTEXT[1], "Marauder  {Rg175}");
    EXPECT_EQ(std::vector<int32_t>(DEBRIEFROWS.EXITUSCOUNT[0], DEBRIEFROWS.EXITUSCOUNT[0] + 3),
              (std::vector<int32_t>{300, 8, 0}));

    // The level row only for a newly reached level of the campaign.
    struct Case {
        int32_t level, maxlevel;
        const char* name;  // "" no row
    };
    const Case cases[] = {{3, 2, "level 2"}, {1, 0, "level 0"}, {10, 9, "level 9"}, {2, 2, ""},
                          {3, 4, ""},        {99, 5, ""},       {11, 0, ""},        {0, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.maxlevel));
        AGAME.PLAYERLEVEL = c.level;
        MAXLEVEL = c.maxlevel;
        fill_debriefing_rows();
        ASSERT_GE(DEBRIEFROWS.NEWDATAN, 1);
        const bool row = DEBRIEFROWS.NEWDATALABEL[0] == debrief_text(8);
        EXPECT_EQ(row, *c.name != 0);
        if (row) {
            EXPECT_EQ(DEBRIEFROWS.NEWDATANAME[0], c.name);
        }
    }

    // Nothing found, nothing counted: no rows.
    for (SHIPMODELTYP& s : SHIPARRAY) s = SHIPMODELTYP{};
    PASSIVEARRAY[0].DISCOVERSTATE = 2;
    ITEMS[0].DISCOVERSTATE = ITEMS[2].DISCOVERSTATE = 0;
    AGAME.PLAYERLEVEL = 3;
    MAXLEVEL = 3;
    fill_debriefing_rows();
    EXPECT_EQ(DEBRIEFROWS.NEWDATAN, 0);
    EXPECT_EQ(DEBRIEFROWS.EXITUSN, 0);

    // Labels past the end of the letterings read as empty.
    LETTERINGLIST.LIST.resize(static_cast<size_t>(IL_DEBRIEFING + 19));
    LETTERINGLIST.N = IL_DEBRIEFING + 19;
    SHIPARRAY[0].DISCOVERSTATE = 1;
    ITEMS[2].DISCOVERSTATE = 1;
    fill_debriefing_rows();
    EXPECT_EQ(rows(), (std::vector<std::string>{"debrief 18|Raider", "|Bolts"}));
}

TEST_F(Debriefing, CountsCountUpWithinTwoSeconds) {
    fill_debriefing_rows();
    struct Case {
        int32_t e;
        const char* raider;
        const char* marauder;
    };
    const Case cases[] = {
        {0, "  0{75}  0{75}  -{g75}", "  0{75}  -{g75}  0{75}"},
        {1000, "  150{75}  4{75}  -{g75}", "  0{75}  -{g75}  1250{75}"},
        {2000, "  300{75}  8{75}  -{g75}", "  1{75}  -{g75}  2500{75}"},
        {3000, "  300{75}  8{75}  -{g75}", "  1{75}  -{g75}  2500{75}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e);
        EXPECT_EQ(exitus_line(0, c.e), std::string("Raider  {Rg175}") + c.raider);
        EXPECT_EQ(exitus_line(1, c.e), std::string("Marauder  {Rg175}") + c.marauder);
    }
    EXPECT_EQ(exitus_line(2, 1000), "");
    EXPECT_EQ(exitus_line(-1, 1000), "");
    // A count of 8 goes up by one every 250 ms; one above 2000 never divides by zero.
    for (int32_t e = -100; e <= 2600; e += 50) {
        EXPECT_EQ(count_at(e, 8), std::clamp(e, 0, 2000) / 250) << e;
        EXPECT_EQ(count_at(e, 5000), std::clamp(e, 0, 2000) * 5 / 2) << e;
    }
    EXPECT_EQ(count_at(1000, 0), 0);
    EXPECT_EQ(count_at(2000, 2147483647), 2147483647);
    // The bar grows with the counts.
    const std::pair<int32_t, int32_t> bar[] = {{-5, 0}, {0, 0}, {500, 50}, {1000, 100}, {2000, 200}, {3000, 200}};
    for (const auto& [e, w] : bar) EXPECT_EQ(processing_width(e, 200), w) << e;
}

TEST_F(Debriefing, NamesResolveFromCapitalsToSmallLetters) {
    const std::pair<int32_t, int32_t> thresholds[] = {{-50, 65}, {0, 65},     {849, 89},
                                                      {850, 90}, {1938, 122}, {9000, 122}};
    for (const auto& [e, t] : thresholds) EXPECT_EQ(scramble_threshold(e), t) << e;

    struct Case {
        std::string name;
        int32_t e;
        std::string kept;  // '#' where a character is still scrambled
    };
    const Case cases[] = {
        {"AZ 12 BY-7", 850, "AZ 12 BY-7"},
        {"AZ 12 BY-7", 849, "A# 12 B#-7"},
        {"AZ 12 BY-7", 0, "## 12 ##-7"},
        {"Raider", 1000, "R#####"},
        {"Raider", 1938, "Raider"},
        {"Raider", 1999, "Raider"},
        {"A\xE9z", 1360, "A\xE9#"},
        {"A\xE9z", 1359, "A##"},
        {"\xC1!", 0, "\xC1!"},
        {"zz", 2000, "zz"},
        {"", 500, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.e));
        std::mt19937 g = scramble_generator(4096);
        const std::string s = scrambled_name(c.name, c.e, g);
        ASSERT_EQ(s.size(), c.name.size());
        for (size_t i = 0; i < s.size(); i++) {
            if (c.kept[i] != '#') {
                EXPECT_EQ(s[i], c.name[i]) << i;
                continue;
            }
            EXPECT_GE(static_cast<unsigned char>(s[i]), 32) << i;
            EXPECT_LE(static_cast<unsigned char>(s[i]), 122) << i;
        }
    }
    // The noise stays for 128 ms and then changes.
    auto noise = [](int32_t CLOCK) {
        std::mt19937 g = scramble_generator(CLOCK);
        return scrambled_name("zzzzzzzz", 0, g);
    };
    EXPECT_EQ(noise(1024), noise(1151));
    EXPECT_NE(noise(1024), noise(1152));

    fill_debriefing_rows();
    std::mt19937 g = scramble_generator(0);
    EXPECT_EQ(newdata_line(1, 2000, g), "debrief 18 {Rg200} Raider{200}");
    EXPECT_EQ(newdata_line(5, 2000, g), "");
}

TEST_F(Debriefing, DrawingLeavesTheGeneralGeneratorAlone) {
    random_seed(77);
    const std::string untouched = random_state();
    run(1000, nullptr);
    const int32_t list = FIND_OBJ(DEBRIEF_NEWDATA);
    ASSERT_GE(list, 0);
    const int32_t clips = static_cast<int32_t>(dialogtest::REC.clips.size());
    DRAW_LIST_CONTENT_NEWDATA(list);
    DRAW_LIST_CONTENT_EXITUS(FIND_OBJ(DEBRIEF_EXITUS));
    EXPECT_EQ(static_cast<int32_t>(dialogtest::REC.clips.size()), clips + 2);
    EXPECT_EQ(random_state(), untouched);
}

TEST_F(Debriefing, TheBarGivesWayToTheButtonsOnceAfterTwoSeconds) {
    struct Case {
        int32_t level;
        const char* way;  // "return", "escape", "continue", "menu"
        int32_t code;
    };
    const Case cases[] = {
        {3, "return", 1},  {3, "escape", 0},  {3, "continue", 1}, {3, "menu", 0},
        {10, "return", 0}, {10, "escape", 0}, {10, "menu", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.way);
        AGAME.PLAYERLEVEL = c.level;
        MAXLEVEL = c.level - 1;
        const std::string way = c.way;
        int32_t builds = 0;
        int32_t bar_until = -1, buttons_from = -1;
        std::string buttons;  // the captions offered, as seen at 2100 ms
        run(3000, [&](int32_t F, int32_t E) {
            if (E == 2100)
                for (int32_t id : {DEBRIEF_CONTINUE, DEBRIEF_MENU})
                    if (element(id) != nullptr) buttons += "[" + element(id)->NAME + "]";
            // A mark on the table shows whether the last frame built it anew; the first frame builds it.
            if (E > 10 && DIALOGOBJARRAY[0].NAME != "seen") builds++;
            DIALOGOBJARRAY[0].NAME = "seen";
            if (element(DEBRIEF_PROCESSING) != nullptr) bar_until = E - 10;
            if (element(DEBRIEF_MENU) != nullptr && buttons_from < 0) buttons_from = E - 10;
            // Nothing works while the bar runs: keys pressed for one frame, a click on the bar.
            const bool ret = E == 1000 || (way == "return" && E == 2500);
            const bool esc = E == 1100 || (way == "escape" && E == 2500);
            UPDATE_KEY(KEYRETURN, ret);
            UPDATE_KEY(KEYESCAPE, esc);
            click(DEBRIEF_PROCESSING, F, 150);
            click(DEBRIEF_CONTINUE, F, way == "continue" ? 250 : -5);
            click(DEBRIEF_MENU, F, way == "menu" ? 250 : -5);
        });
        EXPECT_EQ(DIALOGPROC, nullptr) << "the screen is still open";
        EXPECT_EQ(DIALOGINOUT, c.code);
        EXPECT_EQ(bar_until, 2010);
        EXPECT_EQ(buttons_from, 2020);
        EXPECT_EQ(builds, 1);
        EXPECT_EQ(buttons, c.level < 10 ? "[debrief 3][debrief 4]" : "[debrief 5]");
        reset_myinput();
    }
}

TEST_F(Debriefing, EachListIsShownOnlyWithRows) {
    struct Case {
        bool found, counted;
    };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.found) + std::to_string(c.counted));
        populate();
        if (!c.found) {
            MAXLEVEL = AGAME.PLAYERLEVEL;
            SHIPARRAY[1].DISCOVERSTATE = PASSIVEARRAY[0].DISCOVERSTATE = 0;
            ITEMS[0].DISCOVERSTATE = ITEMS[2].DISCOVERSTATE = 0;
        }
        if (!c.counted)
            for (SHIPMODELTYP& s : SHIPARRAY) std::fill(s.EXITUS, s.EXITUS + 3, 0);
        run(0, nullptr);
        ASSERT_NE(element(DEBRIEF_HEADLINE), nullptr);
        EXPECT_EQ(element(DEBRIEF_HEADLINE)->NAME, debrief_text(1));
        ASSERT_NE(element(DEBRIEF_PROCESSING), nullptr);
        EXPECT_FALSE(element(DEBRIEF_PROCESSING)->SELECTABLE);
        EXPECT_EQ(element(DEBRIEF_PROCESSING)->DRAWCNTBG, DRAW_BUTTON_BG_PROCESSING);
        EXPECT_EQ(KEYID[KEYRETURN], -1);
        EXPECT_EQ(KEYID[KEYESCAPE], -1);
        for (int32_t i = 0; i < DIALOGOBJN; i++) EXPECT_FALSE(DIALOGOBJARRAY[i].SELECTABLE) << DIALOGOBJARRAY[i].DLGID;
        struct List {
            int32_t id;
            bool shown;
            int32_t n;
            ELEMENTPROCTYP content;
            int32_t caption;
        };
        for (const List& l : {List{DEBRIEF_NEWDATA, c.found, 5, DRAW_LIST_CONTENT_NEWDATA, 7},
                              List{DEBRIEF_EXITUS, c.counted, 2, DRAW_LIST_CONTENT_EXITUS, 13}}) {
            SCOPED_TRACE(l.id);
            for (int32_t id : {l.id - 1, l.id, l.id + 1}) EXPECT_EQ(element(id) != nullptr, l.shown) << id;
            if (!l.shown) continue;
            EXPECT_EQ(element(l.id - 1)->NAME, debrief_text(l.caption));
            const DIALOGOBJTYP& e = *element(l.id);
            EXPECT_EQ(e.N, l.n);
            EXPECT_EQ(e.VIEWN, 8);
            EXPECT_GE(e.CELLW, 400);  // a wider title widens the cells
            EXPECT_EQ(e.DRAWCNTCONTENT, l.content);
            EXPECT_EQ(e.DRAWCNTBG, nullptr);
            EXPECT_FALSE(e.DRAGABLE);
        }
        // Once the choice is offered, the lists take the wheel and clicks again.
        reset_dialogx();
        run(2100, nullptr);
        for (int32_t id : {DEBRIEF_NEWDATA, DEBRIEF_EXITUS, DEBRIEF_CONTINUE, DEBRIEF_MENU}) {
            const DIALOGOBJTYP* e = element(id);
            EXPECT_TRUE(e == nullptr || e->SELECTABLE) << id;
        }
        EXPECT_EQ(element(DEBRIEF_NEWDATA) != nullptr, c.found);
        if (c.counted) {
            EXPECT_EQ(element(DEBRIEF_EXITUS)->NAME, exitus_title());
            // Each caption cut to 75 pixels (9 letters of the test font), the first moved right
            // within 250.
            EXPECT_EQ(exitus_title(), std::string(22, ' ') + "debrie...debrie...debrie...");
        }
        reset_dialogx();
    }
}
