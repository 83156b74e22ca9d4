// The first level as the program plays it from the demo trees, on the test display of 1280 x 800:
// what lies round the start shows in its pictures.  Right of the ship drift six items in a nav
// area (a dashed ring) and a permeable oil drum; left of it a crystal boulder hides a marauder;
// below, a turret's search light and a tug's lamp.  Flying over the items and picking them up
// fills the inventory; crafting turns the scrap into an armour plate.  Everything outside the
// ship's sight lies in the shade, the map view marks the nav areas.
#include <functional>
#include <string>

#include "support/programrun.h"

namespace {

// New game in the developer tree: it starts the first level at once.
const std::string DEV_START =
    "wait_log INTRO1.MIS read\n"
    "key Escape\n"
    "wait_log MNU_MAIN.MIS read\n"
    "frames 5\n"
    "click_id 1\n"
    "wait_log level built\n";
// New game in the normal tree: the new-game screen, then its first level.
const std::string& NORMAL_START = NEWGAME_LEVEL1;

// The level has faded in after 200 frames; the map view's texts after another second.
const std::string LOOK_AND_MAP =
    "frames 200\n"
    "shot start.ppm\n"
    "key Tab\n"
    "frames 60\n"
    "shot map.ppm\n"
    "close\n";

// D (right) held for 100 frames carries the ship through the drifting items; E (pick up) on the
// way takes what is in reach each time.  Then C (crafting), a click (craft the first recipe that
// can be made) and C again.
std::string fly_pick_and_craft() {
    std::string s =
        "frames 200\n"
        "shot before.ppm\n"
        "hold 7 100\n";
    for (int i = 0; i < 30; i++) s += "frames 5\nkey 8\n";
    s += "frames 5\n"
         "shot picked.ppm\n"
         "key 6\n"
         "frames 5\n"
         "click 640 400 left\n"
         "frames 5\n"
         "key 6\n"
         "frames 5\n"
         "shot crafted.ppm\n"
         "close\n";
    return s;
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
    copy_demo_tree(dir, "normal");
    const ProgramRun r = run_korvath(dir, NORMAL_START + fly_pick_and_craft() + NOTENDED, {"KR_SEED=1"});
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
