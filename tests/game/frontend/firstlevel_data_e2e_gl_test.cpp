// The first level as the program plays it from the demo trees, on the test display of 1280 x 800:
// what lies round the start shows in its pictures.  Right of the ship drift six items in a nav
// area (a dashed ring) and a permeable oil drum; left of it a crystal boulder hides a marauder;
// below, a turret's search light and a tug's lamp.  Flying over the items and picking them up
// fills the inventory; crafting turns the scrap into an armour plate.  Everything outside the
// ship's sight lies in the shade, the map view marks the nav areas.  A whole run worn on the
// boulder, repaired with a kit and won is stored with what it picked up and crafted.
#include <functional>
#include <string>
#include <vector>

#include "support/programrun.h"

namespace {

const std::string& DEV_START = NEWGAME_DEVELOPER;
const std::string& NORMAL_START = NEWGAME_LEVEL1;

// The level has faded in after 200 frames; the map view's texts after another second.
const std::string LOOK_AND_MAP =
    "frames 200\n"
    "shot start.ppm\n"
    "key Tab\n"
    "frames 60\n"
    "shot map.ppm\n"
    "close\n";

// E (pick up) pressed every 5 frames, N times: each press takes what is in reach.
std::string pick_ups(int N) {
    std::string s;
    for (int i = 0; i < N; i++) s += "frames 5\nkey E\n";
    return s;
}

// C (crafting), a click at view point AT (craft the first recipe that can be made) and C again.
std::string craft_first(const std::string& AT) {
    return "key C\n"
           "frames 5\n"
           "click " +
           AT +
           " left\n"
           "frames 5\n"
           "key C\n"
           "frames 5\n";
}

// D (right) held for 100 frames carries the ship through the drifting items, picking up on the
// way; then the first recipe is crafted.
std::string fly_pick_and_craft() {
    return "frames 200\n"
           "shot before.ppm\n"
           "hold D 100\n" +
           pick_ups(30) +
           "frames 5\n"
           "shot picked.ppm\n" +
           craft_first("640 400") + "shot crafted.ppm\nclose\n";
}

// A whole run through the first level: A (left) held rams the crystal boulder left of the start,
// whose impact wears the hull (the readout beside the ship shows it); D (right) held carries the
// ship back through the items, picking up on the way; the first recipe crafted (the armour
// plate); the digit 2 (scancode 31) focuses the repair kit in the second slot and a click uses
// it, both clicks with the cursor on the ship, so that no aiming line crosses the readout.  Then
// W held with some A flies into the goal ahead, which is reached within 200 frames; Escape
// cuts the end's wait short.
std::string damage_pick_craft_repair_and_win() {
    return "frames 200\n"
           "hold A 80\n"
           "frames 140\n"
           "hold D 160\n" +
           pick_ups(40) + "frames 30\n" + craft_first("480 300") +
           "key 31\n"
           "frames 5\n"
           "shot worn.ppm\n"
           "click 480 300 left\n"
           "frames 10\n"
           "shot repaired.ppm\n"
           "hold W 300\n"
           "hold A 120\n"
           "frames 300\n"
           "key Escape\n"
           "wait_log debriefing at level 1\n"
           "frames 10\n"
           "close\n";
}

// A player's new game in a copy of the normal tree in DIR, played by SCRIPT from its first level
// on the fixed seed.
ProgramRun play_new_game(const TempDir& DIR, const std::string& SCRIPT) {
    copy_demo_tree(DIR, "normal");
    return run_korvath(DIR, NORMAL_START + SCRIPT + NOTENDED, {"KR_SEED=1"});
}

const Picture::Rgb SHADE = {13, 17, 28};

bool is(Picture::Rgb C, Picture::Rgb WANT) { return C.r == WANT.r && C.g == WANT.g && C.b == WANT.b; }

// The nav colour of rings and discs: a warm yellow, red over green over blue.
bool nav_yellow(Picture::Rgb C) { return C.r > 100 && C.r > C.g && C.g > C.b && 2 * C.b < C.r && C.g * 10 > C.r * 7; }
// The search light's cone: green well above red and blue.
bool light_green(Picture::Rgb C) { return C.g - std::max(C.r, C.b) > 25; }
// The permeable flotsam's brackets.
bool orange(Picture::Rgb C) { return C.r > 200 && C.g > 90 && C.g < 170 && C.b < 40; }
bool lit(Picture::Rgb C) { return std::max({C.r, C.g, C.b}) > 120; }

// The inventory list: slot K's row at the left of the screen.
int slot_lit(const Picture& P, int K) {
    const int y = 180 + K * 213 / 10;
    return P.count(15, y, 260, y + 21, lit);
}
bool slot_filled(const Picture& P, int K) { return slot_lit(P, K) > 150; }  // an empty slot shows a dot

// The rightmost lit column of slot K's row, clear of a neighbour's focus frame: how far its name
// and count reach; -1 for an empty row.
int slot_right_end(const Picture& P, int K) {
    const int y = 180 + K * 213 / 10;
    for (int x = 400; x >= 15; x--)
        if (P.count(x, y + 3, x + 1, y + 18, lit) > 0) return x;
    return -1;
}

// Pixels of slot K's row that differ between two pictures.
int slot_changes(const Picture& A, const Picture& B, int K) {
    const int y = 180 + K * 213 / 10;
    int n = 0;
    for (int yy = y; yy < y + 21; yy++)
        for (int x = 15; x < 260; x++) {
            const Picture::Rgb a = A.at(x, yy), b = B.at(x, yy);
            if (a.r != b.r || a.g != b.g || a.b != b.b) n++;
        }
    return n;
}

}  // namespace

// In both trees the start shows the shade round the sight, the items' nav ring, the permeable
// flotsam's orange brackets and the search light; the map view marks the nav areas as discs.
TEST(FirstLevelData, TheStartShowsShadeNavRingFlotsamAndLightAndTheMapItsDiscs) {
    for (const char* tree : {"dev", "normal"}) {
        SCOPED_TRACE(tree);
        TempDir dir;
        copy_demo_tree(dir, tree);
        const ProgramRun r =
            run_korvath(dir, (tree[0] == 'd' ? DEV_START : NORMAL_START) + LOOK_AND_MAP + NOTENDED, {"KR_SEED=1"});
        ASSERT_EQ(r.result.status, 0) << r.result.out << all_of(r);
        EXPECT_TRUE(r.report.empty()) << r.report;
        EXPECT_FALSE(logged_part(r, "WARNING")) << all_of(r);

        const Picture start = read_ppm(dir.path + "/start.ppm");
        ASSERT_EQ(start.w, 1280);
        ASSERT_EQ(start.h, 800);
        // The corners lie beyond the sight: shaded.  The ship in the middle is not.
        for (auto [x, y] : {std::pair{2, 2}, {1277, 2}, {2, 797}, {1277, 797}})
            EXPECT_TRUE(is(start.at(x, y), SHADE)) << x << "," << y;
        EXPECT_EQ(start.count(620, 380, 660, 420, [](Picture::Rgb c) { return is(c, SHADE); }), 0);
        // The nav area round the items right of the ship: a dashed ring; none in the open above.
        EXPECT_GT(start.count(700, 320, 880, 480, nav_yellow), 150);
        EXPECT_LT(start.count(400, 200, 580, 300, nav_yellow), 20);
        // The oil drum below them, bracketed orange as permeable flotsam.
        EXPECT_GT(start.count(820, 440, 920, 530, orange), 60);
        // The turret's search light below left of the ship, cut off by the boulder's shadow.
        EXPECT_GT(start.count(260, 420, 480, 600, light_green), 2000);
        // The boulder's shadow left of it covers the hidden marauder: shade behind the boulder.
        EXPECT_GT(start.count(60, 370, 300, 430, [](Picture::Rgb c) { return is(c, SHADE); }), 6000);

        const Picture map = read_ppm(dir.path + "/map.ppm");
        ASSERT_EQ(map.w, 1280);
        // The items' nav disc beside the centre, Nav 1's farther out: filled discs of the nav colour.
        EXPECT_GT(map.count(660, 360, 760, 440, nav_yellow), 60);
        EXPECT_GT(map.count(0, 0, 1280, 800, nav_yellow), 200);
        // The centre frame's brackets round the ship.
        EXPECT_GT(map.count(620, 375, 660, 425, [](Picture::Rgb c) { return c.b > 150 && c.b > c.r + 30; }), 10);
    }
}

// A player's new game starts with two slots filled; flying over the items fills three more (the
// two weapons share a slot, the ammunition goes to the store, the container's scrap joins the
// drifting scrap), the nav area round them fires, and crafting turns the scrap's slot into the
// armour plate.
TEST(FirstLevelData, FlyingOverTheItemsFillsTheInventoryAndTheScrapBecomesAnArmourPlate) {
    TempDir dir;
    const ProgramRun r = play_new_game(dir, fly_pick_and_craft());
    ASSERT_EQ(r.result.status, 0) << r.result.out << all_of(r);
    EXPECT_TRUE(r.report.empty()) << r.report;

    const Picture before = read_ppm(dir.path + "/before.ppm");
    const Picture picked = read_ppm(dir.path + "/picked.ppm");
    const Picture crafted = read_ppm(dir.path + "/crafted.ppm");
    ASSERT_EQ(before.w, 1280);
    ASSERT_EQ(picked.w, 1280);
    ASSERT_EQ(crafted.w, 1280);
    struct ROW {
        int slot;
        bool before, picked;
    };
    for (const ROW& c : {ROW{0, true, true}, ROW{1, true, true}, ROW{2, false, true}, ROW{3, false, true},
                         ROW{4, false, true}, ROW{5, false, false}}) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(slot_filled(before, c.slot), c.before) << slot_lit(before, c.slot);
        EXPECT_EQ(slot_filled(picked, c.slot), c.picked) << slot_lit(picked, c.slot);
        EXPECT_EQ(slot_filled(crafted, c.slot), c.picked) << slot_lit(crafted, c.slot);
    }
    // The weapons' slot is drawn in the weapon colour, the second repair kit joined the first.
    EXPECT_GT(picked.count(15, 265, 260, 286, [](Picture::Rgb c) { return c.r > 180 && c.r > c.g + 50; }), 100);
    EXPECT_GT(slot_changes(before, picked, 1), 50);
    // The ship reached the items' nav area: it fired, and its ring round the ship is gone.
    EXPECT_EQ(picked.count(540, 300, 740, 385, nav_yellow) + picked.count(540, 415, 740, 500, nav_yellow), 0);
    // Crafting changed the scrap's slot most: it holds the armour plate now.
    const int scrap = slot_changes(picked, crafted, 2);
    EXPECT_GT(scrap, 200);
    for (int k : {0, 1, 3, 4}) EXPECT_LT(slot_changes(picked, crafted, k), scrap) << k;
}

// The ship worn on the boulder picks up the items, crafts the armour plate and repairs itself
// with a kit, then wins the level: the run stored at the win holds it all.  The readout beside
// the ship showed the wear before the kit was used and is gone after it (a kit is refused at a
// whole hull), and the kit's row lost its count.
TEST(FirstLevelData, AWornShipPicksCraftsRepairsAndWinsAndTheStoredRunHoldsItsEquipment) {
    TempDir dir;
    const ProgramRun r = play_new_game(dir, damage_pick_craft_repair_and_win());
    ASSERT_EQ(r.result.status, 0) << r.result.out << all_of(r);
    EXPECT_TRUE(r.report.empty()) << r.report;
    EXPECT_FALSE(logged_part(r, "WARNING")) << all_of(r);
    // The run is stored when the level is won, before the debriefing.
    in_order(r, {"level built", "L00 The Cluster maxn ...", "savegame written", "debriefing at level 1"});

    const Picture worn = read_ppm(dir.path + "/worn.ppm");
    const Picture repaired = read_ppm(dir.path + "/repaired.ppm");
    ASSERT_EQ(worn.w, 1280);
    ASSERT_EQ(repaired.w, 1280);
    const auto readout_yellow = [](Picture::Rgb c) { return c.r > 200 && c.g > 200 && c.b < 80; };
    EXPECT_GT(worn.count(540, 300, 740, 500, readout_yellow), 30) << "the hull's readout beside the ship";
    EXPECT_EQ(repaired.count(540, 300, 740, 500, readout_yellow), 0) << "a whole hull shows none";
    // "Repair Kit (2)" became "Repair Kit".
    EXPECT_GT(slot_right_end(worn, 1), slot_right_end(repaired, 1) + 20);

    // Level 1 next, the hull whole again; the start's pulse cannon with its magazine; the start's
    // kit and the picked one, one used; the plate of the three scrap (the drifting piece and the
    // container's two); the container's canister and the used kit's remains; both saw guns in one
    // stack, empty as drifting weapons are; their charges' clip in the store beside the start's
    // 60 cells.
    std::vector<std::string> want = {"1, 1.000",
                                     "it_weapon_pulse, 1, 20",
                                     "it_consume_repair, 1, 0",
                                     "it_armor_plate, 1, 0",
                                     "it_scrap_canister, 2, 0",
                                     "it_weapon_sawmg+, 2, 0"};
    while (want.size() < 21) want.push_back(", 0, 0");
    want.push_back("60, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
    EXPECT_EQ(stored_lines(dir.path + "/campaign", "savegame.txt", true), want);
}
