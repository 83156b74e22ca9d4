// The population of a laid-out level template: selection rules, alternative groups, the items
// dealt to the placeholders and the removal of the objects marked for deletion.
#include "game/campaign/levelpopulate.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/mystringlist.h"
#include "framework/sdlinit.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "support/krtest.h"

namespace {

enum : int32_t { GUARD, OTHER, PLACEHOLDER };

std::vector<int32_t> levelitems;  // what the hooked reader deals
void read_test_levelitems(int32_t) {
    LEVELITEMN = 0;
    for (int32_t i : levelitems) LEVELITEMS[LEVELITEMN++] = i;
}
uint32_t fixed_seed() { return 4711; }

struct Populate : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        TEMPMISSION = MISSIONTYP{};
        GET_STRINGLIST(SHIPNAMELIST, 3, false);
        SHIPNAMELIST.LIST = {"sh_guard", "sh_other", ITEMPLACEHOLDERMODEL};
        reset_items();
        const char* names[] = {"it_weapon_pulse", "it_device_scanner", "it_consume_repair",
                               "it_scrap_metal",  "it_armor_plate",    "it_oneshot_flare"};
        for (const char* n : names) ITEMS[ITEMN++].DEFNAME = n;
        levelitems.clear();
        LEVELPOPULATEHOOKS.read_levelitems = read_test_levelitems;
        MYRANDOMHOOKS.clock_seed_source = fixed_seed;
        RESETWARNING();
        LOGCREATE(dir.path, "log.txt");
    }
    void TearDown() override {
        LEVELPOPULATEHOOKS = LEVELPOPULATE_HOOKS{};
        MYRANDOMHOOKS = MYRANDOM_HOOKS{};
        reset_mylog();
        reset_items();
        FREE_STRINGLIST(SHIPNAMELIST);
    }
    std::vector<std::string> log() { return log_texts(dir.path + "/log.txt"); }
};

WAVETYP& add_region(const std::string& NAME, bool ACTIVE) {
    WAVETYP& w = TEMPMISSION.WAVES[TEMPMISSION.WAVEN++];
    w.WAVENAME = NAME;
    w.ACTIVATEINIT = ACTIVE;
    return w;
}

void add_object(WAVETYP& W, int32_t TYP, const std::string& NAME) {
    WOBJTYP& o = W.OBJS[W.OBJN++];
    o.TYP = TYP;
    o.SHIPNAME = NAME;
}

std::vector<std::string> names_of(const WAVETYP& W, int32_t TYP) {
    std::vector<std::string> names;
    for (int32_t o = 0; o < W.OBJN; o++)
        if (W.OBJS[o].TYP == TYP) names.push_back(W.OBJS[o].SHIPNAME);
    return names;
}

TEST_F(Populate, SelectionRulesKeepDeleteOrMarkTheObjectsOfTheirModel) {
    struct rule {
        const char* NAME;
        int32_t KEPT;    // guards left in the placed regions
        int32_t MARKED;  // of them with FOF bit 1
    };
    const rule rules[] = {{"guard_2", 2, 0}, {"guard_0", 0, 0}, {"guard_2_x", 4, 2},
                          {"guard", 0, 0},   {"", 0, 0},        {"guard_9", 4, 0}};
    for (const rule& r : rules) {
        SCOPED_TRACE(r.NAME);
        TEMPMISSION = MISSIONTYP{};
        WAVETYP& ship = add_region("SHIP", false);
        add_object(ship, GUARD, r.NAME);
        WAVETYP& a = add_region("E00_1_1_0000", true);
        add_object(a, GUARD, "g1");
        add_object(a, OTHER, "o1");
        add_object(a, GUARD, "g2");
        WAVETYP& b = add_region("E01_1_1_0000", true);
        add_object(b, GUARD, "g3");
        add_object(b, GUARD, "g4");
        WAVETYP& unplaced = add_region("E02_1_1_0000", false);
        add_object(unplaced, GUARD, "g5");
        ASSERT_TRUE(SELECT_SHIPS());
        std::vector<std::string> kept = names_of(a, GUARD), inb = names_of(b, GUARD);
        kept.insert(kept.end(), inb.begin(), inb.end());
        EXPECT_EQ(static_cast<int32_t>(kept.size()), r.KEPT);
        // The survivors keep their order; the other model and the unplaced region are untouched.
        EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
        EXPECT_EQ(names_of(a, OTHER), std::vector<std::string>{"o1"});
        EXPECT_EQ(a.OBJN + b.OBJN, r.KEPT + 1);
        EXPECT_EQ(names_of(unplaced, GUARD), std::vector<std::string>{"g5"});
        EXPECT_EQ(ship.OBJN, 1);
        int32_t marked = 0;
        for (const WAVETYP* w : {&a, &b})
            for (int32_t o = 0; o < w->OBJN; o++) marked += w->OBJS[o].FOF & 1;
        EXPECT_EQ(marked, r.MARKED);
    }
}

TEST_F(Populate, RulesApplyInOrderAndTheKeptOnesAreDrawnFromTheGenerator) {
    // A second rule for the same model sees what the first one left.
    WAVETYP& ship = add_region("SHIP", false);
    add_object(ship, GUARD, "guard_3");
    add_object(ship, GUARD, "guard_1");
    WAVETYP& a = add_region("E00_1_1_0000", true);
    for (int32_t i = 0; i < 8; i++) add_object(a, GUARD, "g" + std::to_string(i));
    const MISSIONTYP before = TEMPMISSION;
    ASSERT_TRUE(SELECT_SHIPS());
    std::vector<std::string> first = names_of(TEMPMISSION.WAVES[1], GUARD);
    EXPECT_EQ(first.size(), 1u);
    // The same seed keeps the same one.
    TEMPMISSION = before;
    ASSERT_TRUE(SELECT_SHIPS());
    EXPECT_EQ(names_of(TEMPMISSION.WAVES[1], GUARD), first);
}

TEST_F(Populate, ATemplateWithoutSelectionRegionIsAFatalError) {
    add_region("E00_1_1_0000", true);
    FatalTrap trap;
    EXPECT_EQ(fatal_message([] { POPULATE_LEVEL(1); }), "region SHIP not found");
}

TEST_F(Populate, OnTheBuildersThreadTheMissingSelectionRegionOnlyFlagsTheError) {
    WAVETYP& a = add_region("E00_1_1_0000", true);
    add_object(a, PLACEHOLDER, "");
    levelitems = {0};
    // This thread is the main one, the builder another, and the error unit knows of both.
    uint64_t mainthread = MAINTHREADID;
    MAINTHREADID = static_cast<uint64_t>(SDL_ThreadID());
    const MYERROR_HOOKS errorhooks = MYERRORHOOKS;
    MYERRORHOOKS.off_main_thread = THREADED;
    std::thread builder([] { POPULATE_LEVEL(1); });
    builder.join();
    MYERRORHOOKS = errorhooks;
    MAINTHREADID = mainthread;
    EXPECT_TRUE(ISERROR());
    EXPECT_EQ(error_message(), "region SHIP not found");
    // It returned at once: the placeholder got nothing and is still there.
    EXPECT_EQ(a.OBJN, 1);
    EXPECT_EQ(a.OBJS[0].SHIPNAME, "");
    reset_myerror();
}

TEST_F(Populate, EachAlternativeGroupGetsOneVariantUntilAGroupIsMissing) {
    add_region("SHIP", false);
    add_region("R00_2_3", false);
    add_region("R01_1_1", false);
    add_region("R02_4_2", false);
    add_region("R10", false);  // too short for its size digits
    add_region("R11_3_1", false);
    add_region("R13_1_1", false);  // after the gap at R12: never a candidate
    add_region("R30_1_1", false);  // after the missing group 2
    const MISSIONTYP before = TEMPMISSION;
    std::vector<int32_t> chosen(3, 0);
    for (uint32_t seed = 1; seed <= 30; seed++) {
        SCOPED_TRACE(seed);
        TEMPMISSION = before;
        RESETWARNING();
        random_seed(seed);
        MYRANDOMHOOKS.clock_seed_source = [] { return static_cast<uint32_t>(random_int(1 << 30)); };
        CHOOSE_ALTERNATIVES();
        int32_t marked = 0;
        for (int32_t v = 1; v <= 3; v++)
            if (TEMPMISSION.WAVES[v].ACTIVATEINIT) {
                marked++;
                chosen[static_cast<size_t>(v - 1)]++;
                const std::string& n = TEMPMISSION.WAVES[v].WAVENAME;
                EXPECT_EQ(TEMPMISSION.WAVES[v].WW, (n[4] - '0') * 1000);
                EXPECT_EQ(TEMPMISSION.WAVES[v].WH, (n[6] - '0') * 1000);
            }
        EXPECT_EQ(marked, 1);
        EXPECT_FALSE(TEMPMISSION.WAVES[4].ACTIVATEINIT);
        EXPECT_TRUE(TEMPMISSION.WAVES[5].ACTIVATEINIT);
        EXPECT_EQ(TEMPMISSION.WAVES[5].WW, 3000);
        EXPECT_FALSE(TEMPMISSION.WAVES[6].ACTIVATEINIT);
        EXPECT_FALSE(TEMPMISSION.WAVES[7].ACTIVATEINIT);
        EXPECT_EQ(WARNINGCOUNTER(), 1);
        // The variants stay where the template put them.
        EXPECT_EQ(TEMPMISSION.WAVES[1].X, before.WAVES[1].X);
    }
    for (int32_t c : chosen) EXPECT_GT(c, 0);
    std::vector<std::string> lines = log();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "WARNING: alternative region R10 has no size digits at positions 5 and 7");
}

// ---- items ----

struct dealt {
    int32_t WITHITEMS = 0;           // placeholders left holding items
    std::vector<int32_t> PERHOLDER;  // items each of them holds, sorted
    std::vector<std::string> ITEMS;  // every item name dealt, sorted
    std::vector<std::string> NAMES;  // every placeholder's name left, in region order
    int32_t PLACEHOLDERS = 0;        // placeholders left
};

dealt what_was_dealt() {
    dealt d;
    for (int32_t w = 0; w < TEMPMISSION.WAVEN; w++)
        for (const std::string& n : names_of(TEMPMISSION.WAVES[w], PLACEHOLDER)) {
            d.PLACEHOLDERS++;
            d.NAMES.push_back(n);
            // The names of the items it holds, after a prefix of its own if it had one.
            int32_t count = 0;
            for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
                end = n.find('#', start);
                std::string part = n.substr(start, end == std::string::npos ? std::string::npos : end - start);
                if (part.rfind("it_", 0) != 0) continue;
                d.ITEMS.push_back(part);
                count++;
            }
            if (count > 0) {
                d.WITHITEMS++;
                d.PERHOLDER.push_back(count);
            }
        }
    std::sort(d.PERHOLDER.begin(), d.PERHOLDER.end());
    std::sort(d.ITEMS.begin(), d.ITEMS.end());
    return d;
}

TEST_F(Populate, LevelItemsAreDealtToTheFewPlaceholdersTheirNumberAllows) {
    struct itemcase {
        const char* WHAT;
        std::vector<int32_t> ITEMS;
        std::vector<std::string> PLACEHOLDERS;  // their SHIPNAMEs, over two placed regions
        int32_t LEFT;                           // placeholders left
        std::vector<int32_t> PERHOLDER;         // items of each placeholder left holding some
        int32_t ITEMSLEFT;                      // LEVELITEMN afterwards
    };
    const std::vector<itemcase> cases = {
        {"6 items, 7 placeholders: N = min(3, 2)", {0, 1, 2, 3, 4, 5}, std::vector<std::string>(7, ""), 2, {3, 3}, 0},
        {"fewer items than the containers", {0}, std::vector<std::string>(9, ""), 1, {1}, 0},
        {"no items", {}, std::vector<std::string>(4, ""), 0, {}, 0},
        {"no placeholders", {0, 1, 2}, {}, 0, {}, 3},
        {"more than a container carries: more containers",
         std::vector<int32_t>(25, 3),
         std::vector<std::string>(3, ""),
         3,
         {8, 8, 9},
         0},
        {"more than all containers carry: the rest left out", std::vector<int32_t>(25, 3), {""}, 1, {10}, 15},
        {"unknown items are dropped first", {NONE, 0, NONE, 1}, std::vector<std::string>(3, ""), 1, {2}, 0},
    };
    for (const itemcase& c : cases) {
        SCOPED_TRACE(c.WHAT);
        TEMPMISSION = MISSIONTYP{};
        RESETWARNING();
        add_region("SHIP", false);
        WAVETYP& a = add_region("E00_1_1_0000", true);
        WAVETYP& b = add_region("E01_1_1_0000", true);
        add_object(a, OTHER, "keep");
        for (size_t i = 0; i < c.PLACEHOLDERS.size(); i++) add_object(i % 2 ? b : a, PLACEHOLDER, c.PLACEHOLDERS[i]);
        levelitems = c.ITEMS;
        POPULATE_LEVEL(3);
        ASSERT_FALSE(ISERROR());
        dealt d = what_was_dealt();
        EXPECT_EQ(d.PLACEHOLDERS, c.LEFT);
        EXPECT_EQ(d.PERHOLDER, c.PERHOLDER);
        EXPECT_EQ(LEVELITEMN, c.ITEMSLEFT);
        EXPECT_EQ(names_of(a, OTHER), std::vector<std::string>{"keep"});
        // Each known item is dealt once, unless it was left out.
        std::vector<std::string> want;
        for (int32_t i : c.ITEMS)
            if (i >= 0) want.push_back(ITEMS[i].DEFNAME);
        std::sort(want.begin(), want.end());
        if (c.ITEMSLEFT == 0) {
            EXPECT_EQ(d.ITEMS, want);
        }
        EXPECT_EQ(static_cast<int32_t>(d.ITEMS.size()) + c.ITEMSLEFT, static_cast<int32_t>(want.size()));
    }
    std::vector<std::string> lines = log();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "WARNING: 2 unknown items of level 3 left out"), lines.end());
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "item it_scrap_metal left out: no item placeholder has room for it"),
        15);
    // A template without placeholders leaves its three items out, each named.
    for (int32_t i : {0, 1, 2})
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             "item " + ITEMS[i].DEFNAME + " left out: no item placeholder has room for it"),
                  1)
            << ITEMS[i].DEFNAME;
}

TEST_F(Populate, PlaceholdersWithAMatchTextTakeTheFirstItemContainingIt) {
    add_region("SHIP", false);
    WAVETYP& a = add_region("E00_1_1_0000", true);
    add_object(a, PLACEHOLDER, "p_scanner");
    add_object(a, PLACEHOLDER, "p_nothing_like_it");  // no item contains it
    add_object(a, PLACEHOLDER, "p_it_");              // any item: the first of the list
    add_object(a, PLACEHOLDER, "");
    add_object(a, PLACEHOLDER, "ph");  // too short for a match text: a plain container
    levelitems = {0, 1, 2, 3, 4};
    POPULATE_LEVEL(1);
    ASSERT_FALSE(ISERROR());
    std::vector<std::string> names = names_of(a, PLACEHOLDER);
    // The longest match is served first: the scanner went to its placeholder (the armor plate
    // took its slot in the list), then "it_" took the first item left, the pulse (the scrap
    // metal took its slot).
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "it_device_scanner");
    EXPECT_EQ(names[1], "it_weapon_pulse");
    // 3 items left for 2 containers: N = min(1, 0), at least 1: one of them holds all three.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_TRUE(names[2] == "it_scrap_metal#it_armor_plate#it_consume_repair" ||
                names[2] == "ph#it_scrap_metal#it_armor_plate#it_consume_repair")
        << names[2];
    EXPECT_EQ(LEVELITEMN, 0);
}

TEST_F(Populate, AContainerNeverGetsANameLongerThanAShortString) {
    add_region("SHIP", false);
    WAVETYP& a = add_region("E00_1_1_0000", true);
    add_object(a, PLACEHOLDER, "");
    ITEMN = 0;
    for (int32_t i = 0; i < 5; i++) ITEMS[ITEMN++].DEFNAME = "it_" + std::string(57, char('a' + i));  // 60 bytes
    levelitems = {0, 1, 2, 3, 4};
    POPULATE_LEVEL(1);
    ASSERT_EQ(a.OBJN, 1);
    EXPECT_EQ(a.OBJS[0].SHIPNAME.size(), 4 * 60 + 3u);
    EXPECT_EQ(LEVELITEMN, 1);
    EXPECT_EQ(LEVELITEMS[0], 4);
}

TEST_F(Populate, DeletemeObjectsGoFromPlacedRegionsOnly) {
    add_region("SHIP", false);
    WAVETYP& a = add_region("E00_1_1_0000", true);
    add_object(a, OTHER, "deleteme");
    add_object(a, OTHER, "stays");
    add_object(a, OTHER, "deleteme");
    WAVETYP& unplaced = add_region("E01_1_1_0000", false);
    add_object(unplaced, OTHER, "deleteme");
    POPULATE_LEVEL(1);
    EXPECT_EQ(names_of(a, OTHER), std::vector<std::string>{"stays"});
    EXPECT_EQ(unplaced.OBJN, 1);
}

TEST_F(Populate, ABrokenTemplateIsReadWithinItsTables) {
    // Counts beyond the tables, as a damaged record might hold them.
    add_region("SHIP", false);
    WAVETYP& ship = TEMPMISSION.WAVES[0];
    add_object(ship, GUARD, "guard_1");
    for (int32_t w = 1; w < WAVEMAXN; w++) {
        WAVETYP& r = add_region(w % 7 == 0 ? "R" + std::to_string(w % 10) + "x" : "E" + std::to_string(w), true);
        for (int32_t o = 0; o < WOBJMAXN; o++) add_object(r, o % 3 == 0 ? GUARD : PLACEHOLDER, o % 2 ? "" : "p_z");
        r.OBJN = WOBJMAXN + 20;
    }
    TEMPMISSION.WAVEN = WAVEMAXN + 10;
    levelitems = std::vector<int32_t>(LEVELITEMMAXN, 2);
    POPULATE_LEVEL(1);
    ASSERT_FALSE(ISERROR());
    int32_t guards = 0;
    for (int32_t w = 1; w < WAVEMAXN; w++) {
        ASSERT_LE(TEMPMISSION.WAVES[w].OBJN, WOBJMAXN);
        guards += static_cast<int32_t>(names_of(TEMPMISSION.WAVES[w], GUARD).size());
    }
    EXPECT_EQ(guards, 1);
}

}  // namespace
