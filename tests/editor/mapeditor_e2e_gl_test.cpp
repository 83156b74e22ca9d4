// The map editor in the program itself: korvath in a copy of the developer tree under a display
// of its own, driven by an input script on a fixed tick.  In the demo user campaign's map sampler
// the script inserts, drags, turns, speeds, cuts, copies and pastes elements, takes a region
// template (held by both campaigns) and an environment template, and leaves with OK; the region
// still in the clipboard is pasted into another mission.  The files read back by the mission
// reader hold exactly those changes; a run that leaves with Cancel leaves the file as it was.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/campaign/campaigns.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "support/datadir_fixture.h"
#include "support/programrun.h"

namespace {

namespace fs = std::filesystem;

// The test's display is 1280 x 800, so the view is 960 x 600 units and the map's centre, the
// view point (480, 300), shows world point (0, 0) when the map opens (the sampler's player
// start).  The panel covers the upper half of the view; the script works below it.  At zoom
// step 4 a view unit is 8 world units, at the first step (3) 4.
constexpr int32_t MIDX = 480, MIDY = 300;
constexpr int32_t ZOOM4 = 8, ZOOM3 = 4;

std::string frames(int32_t N) { return "frames " + std::to_string(N) + "\n"; }

// Where the script puts things: view units from the map's centre, and the world points they are.
struct Place {
    int32_t DX, DY;
    std::string at() const { return std::to_string(MIDX + DX) + " " + std::to_string(MIDY + DY); }
    int32_t wx(int32_t UNITS) const { return DX * UNITS; }
    int32_t wy(int32_t UNITS) const { return DY * UNITS; }
};
constexpr Place OUTPOST{150, 150};       // the new region, (1200, 1200)
constexpr Place OBJECT{200, 150};        // its new object, 400 east of it
constexpr Place DRAGGED{225, 150};       // the object after a drag of 25 view units east
constexpr Place DOCK{150, 220};          // the new trigger, (1200, 1760)
constexpr Place DOCKCOPY{250, 220};      // its pasted copy
constexpr Place FIELD{-188, 138};        // near the sampler's field at (-1500, 1100)
constexpr Place RAIDERS{-150, 250};      // the pasted template region
constexpr Place RAIDERS_MIS1{100, 150};  // the same in MIS001.MIS, at the first zoom step
constexpr Place FIELD3{-375, 275};       // the sampler's field at the first zoom step
constexpr Place EMPTY{0, 200};

// The pointer rests on the map before a click: the element under it is picked only while no
// button is held, so a click keeps what the frame before found.
std::string hover(Place P) { return "point " + P.at() + "\n" + frames(2); }
std::string click_map(Place P, const std::string& BUTTON = "left") {
    return hover(P) + "click " + P.at() + " " + BUTTON + "\n" + frames(5);
}
// The panel's mode (element 7) and sub-mode (element 8) switches.
std::string mode(int32_t M) { return "click_id 7 " + std::to_string(M) + "\n" + frames(3); }
std::string submode(int32_t M) { return "click_id 8 " + std::to_string(M) + "\n" + frames(3); }
std::string name(const std::string& N) { return "text " + N + "\nkey Return\n" + frames(5); }
// A turn or speed step waits 200 or 100 ms of interface time, pumping the script's frames.
std::string stepping_click(Place P, const std::string& BUTTON = "left") { return click_map(P, BUTTON) + frames(20); }

// From the editor's user mission list: the sampler's row (WORKSHOP.MIS, the eighth), Edit, the
// hub's map button.
const std::string TO_SAMPLER_MAP =
    "click_id 1 7\n" + frames(3) + "click_id 6\n" + frames(10) + "click_id 12\n" + frames(10);
// From the map: the hub's Back, the mission list's and the campaign list's Back, close.
const std::string LEAVE_EDITOR =
    frames(10) + "click_id 15\n" + frames(5) + "click_id 7\n" + frames(5) + "click_id 7\n" + frames(30) + "close\n";

std::string edit_and_keep() {
    return TO_MAIN_MENU + TO_USER_MISSIONS + TO_SAMPLER_MAP +
           // Zoom step 4 (the key "5", scancode 34), taken only with the pointer on the map.
           hover(EMPTY) + "key 34\n" + frames(2) +
           // Insert: a region, then (its anchor picked as the current region) an object, a trigger.
           mode(3) + submode(2) + click_map(OUTPOST) + name("outpost") + submode(3) + hover(OUTPOST) +
           click_map(OBJECT) + submode(4) + click_map(DOCK) + name("t_dock") +
           // Move: the object dragged east with the left button held.
           mode(0) + hover(OBJECT) + "shot hover.ppm\npress 6\n" + frames(2) + "move 25 0\n" + frames(6) +
           // Turn: 45 degrees back (left), then 5 on (right); speed: 25 up.
           mode(1) + stepping_click(DRAGGED) + submode(1) + stepping_click(DRAGGED, "right") + mode(2) +
           stepping_click(DRAGGED) +
           // Clipboard: cut a field; copy the trigger and paste it.
           mode(4) + submode(1) + click_map(FIELD) + submode(0) + click_map(DOCK) + submode(2) + click_map(DOCKCOPY) +
           // The template import: the first "raider_pair" of the region list, pasted.
           "click_id 3\n" + frames(20) + "shot regions.ppm\nclick_id 2 0\n" + frames(3) + "click_id 5\n" + frames(20) +
           click_map(RAIDERS) +
           // The environment "Dust" (spawners only).
           "click_id 3\n" + frames(20) + "click_id 1 1\n" + frames(20) + "shot environments.ppm\nclick_id 2 0\n" +
           frames(3) + "click_id 5\n" + frames(20) + "shot map.ppm\n" +
           // OK, then the first mission of the list: the clipboard's region pasted there, OK.
           "click_id 0\n" + frames(10) + "click_id 15\n" + frames(5) + "click_id 1 0\n" + frames(3) + "click_id 6\n" +
           frames(10) + "click_id 12\n" + frames(10) + mode(4) + submode(2) + click_map(RAIDERS_MIS1) +
           "shot map2.ppm\nclick_id 0\n" + LEAVE_EDITOR + NOTENDED;
}

// Changes of every kind, then Cancel.
std::string edit_and_cancel() {
    return TO_MAIN_MENU + TO_USER_MISSIONS + TO_SAMPLER_MAP + mode(3) + submode(2) + click_map(OUTPOST) +
           name("outpost") + mode(4) + submode(1) + click_map(FIELD3) + "click_id 3\n" + frames(20) + "click_id 1 1\n" +
           frames(20) + "click_id 2 1\n" + frames(3) + "click_id 5\n" + frames(20) + "click_id 1\n" + LEAVE_EDITOR +
           NOTENDED;
}

const char* const MISSIONS = "campaign/frontier/mission/";

// Records too big for the stack.
MISSIONTYP expected, region_template, other_template, dust_template;

struct MapEditorRun : DataFolder {
    void SetUp() override {
        DataFolder::SetUp();
        copy_demo_tree(dir, "dev");
        // The missions as the build's tree holds them, for the expectations: beside the
        // edited ones only after the runs, so the lists the script clicks stay as they are.
        original = std::string(KR_BINARY_DIR) + "/tree/dev/";
    }
    std::string original;

    // The tree copy loaded as the game loads it; the frontier campaign selected.
    DEMOTREETYP tree;
    void load_tree() {
        for (const char* m : {"workshop.mis", "mis001.mis"})
            fs::copy_file(original + MISSIONS + m, dir.path + "/" + MISSIONS + "orig_" + m);
        tree.DIR = dir.path;
        load_demo_tree(tree);
        ASSERT_TRUE(tree.loaded) << error_message();
        GET_CAMPAIGNS(0);
        ASSERT_EQ(CAMPAIGNDEFNAMELIST.N, 2);
        ASSERT_EQ(CAMPAIGNDEFNAMELIST.LIST[1], "frontier");
        SET_CAMPAIGN(1);
        ASSERT_FALSE(ISERROR()) << error_message();
    }
    void TearDown() override {
        unload_demo_tree(tree);
        DataFolder::TearDown();
    }
    static void load(const std::string& FILE, MISSIONTYP& INTO) {
        clear_mission(MISSION);
        ASSERT_TRUE(LOADMISSION(FILE)) << FILE << ": " << error_message();
        INTO = MISSION;
    }
    // The mission ORIGINAL of the build's tree as the expectation of the edited FILE.
    static void expect_from(const std::string& ORIGINAL, const std::string& FILE) {
        load("orig_" + ORIGINAL, expected);
        load(FILE, MISSION);
        expected.FILENAME = MISSION.FILENAME;
    }
    static void expect_same(const MISSIONTYP& GOT, const MISSIONTYP& WANT) {
        EXPECT_EQ(GOT.SPAWNERN, WANT.SPAWNERN);
        EXPECT_TRUE(std::equal(std::begin(GOT.SPAWNER), std::end(GOT.SPAWNER), std::begin(WANT.SPAWNER)));
        EXPECT_EQ(GOT.ASTN, WANT.ASTN);
        EXPECT_TRUE(std::equal(std::begin(GOT.AST), std::end(GOT.AST), std::begin(WANT.AST)));
        EXPECT_EQ(GOT.TRIGGERN, WANT.TRIGGERN);
        for (int32_t k = 0; k < TRIGGERMAXN; k++) EXPECT_TRUE(GOT.TRIGGERS[k] == WANT.TRIGGERS[k]) << "trigger " << k;
        EXPECT_EQ(GOT.WAVEN, WANT.WAVEN);
        for (int32_t k = 0; k < WAVEMAXN; k++) {
            EXPECT_EQ(GOT.WAVES[k].WAVENAME, WANT.WAVES[k].WAVENAME) << "region " << k;
            EXPECT_EQ(GOT.WAVES[k].OBJN, WANT.WAVES[k].OBJN) << "region " << k;
            for (int32_t o = 0; o < WOBJMAXN; o++)
                EXPECT_TRUE(GOT.WAVES[k].OBJS[o] == WANT.WAVES[k].OBJS[o]) << "region " << k << " object " << o;
            EXPECT_TRUE(GOT.WAVES[k] == WANT.WAVES[k]) << "region " << k;
        }
        EXPECT_TRUE(GOT == WANT) << "the whole mission";
    }
    // REGION placed at X, Y after region AFTER of M, its objects without names.
    static void paste_region(MISSIONTYP& M, int32_t AFTER, WAVETYP REGION, int32_t X, int32_t Y) {
        REGION.X = X;
        REGION.Y = Y;
        for (WOBJTYP& o : REGION.OBJS) o.SHIPNAME = o.COMMANDNAME = o.ESCORTNAME = "";
        for (int32_t k = M.WAVEN; k > AFTER + 1; k--) M.WAVES[k] = M.WAVES[k - 1];
        M.WAVES[AFTER + 1] = REGION;
        M.WAVEN++;
    }
};

bool light(Picture::Rgb C) { return C.r > 150 && C.g > 150 && C.b > 150; }

}  // namespace

TEST_F(MapEditorRun, EveryOperationOfTheScriptIsInTheFileAndTheClipboardReachesTheNextMission) {
    ProgramRun run = run_korvath(dir, edit_and_keep());
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.report << all_of(run);
    // The map's picture is not drawn yet: the shots show the panel and the dialogs.
    const std::vector<std::string> shots = {"hover.ppm", "regions.ppm", "environments.ppm", "map.ppm", "map2.ppm"};
    keep_shots(dir, "mapeditor_e2e_", shots);
    for (const std::string& s : shots) {
        const Picture shot = read_ppm(dir.path + "/" + s);
        ASSERT_GT(shot.w, 0) << s;
        EXPECT_GT(shot.share(light, 0, 1), 0.001) << s << " shows its texts";
    }
    ASSERT_NO_FATAL_FAILURE(load_tree());
    SET_CAMPAIGN(0);
    load("tpl_regions_b.mis", other_template);
    SET_CAMPAIGN(1);
    load("tpl_regions.mis", region_template);
    load("tpl_env_dust.mis", dust_template);
    // Both campaigns hold a "raider_pair"; the later one, the user campaign, supplies it.
    ASSERT_EQ(other_template.WAVES[0].WAVENAME, "raider_pair");
    ASSERT_EQ(region_template.WAVES[0].WAVENAME, "raider_pair");
    ASSERT_NE(other_template.WAVES[0].OBJN, region_template.WAVES[0].OBJN);

    expect_from("workshop.mis", "WORKSHOP.MIS");
    // The environment: the template's spawners; the fields stay, less the one cut.
    expected.SPAWNERN = dust_template.SPAWNERN;
    std::copy(std::begin(dust_template.SPAWNER), std::end(dust_template.SPAWNER), std::begin(expected.SPAWNER));
    ASSERT_EQ(expected.ASTN, 2);
    ASSERT_EQ(expected.AST[1].X, -1500);
    expected.AST[1] = MASTTYP{};
    expected.ASTN = 1;
    // The trigger as the insertion starts it, and its pasted copy under a name of its own.
    TRIGGERTYP dock{};
    dock.TRIGGERNAME = "t_dock";
    dock.X = DOCK.wx(ZOOM4);
    dock.Y = DOCK.wy(ZOOM4);
    dock.DIST = 500;
    dock.FOF = 1;
    dock.COUNTN = 1;
    dock.DIRECTION = dock.PLAYERFLAG = true;
    expected.TRIGGERS[expected.TRIGGERN++] = dock;
    dock.TRIGGERNAME = "t_dock_";
    dock.X = DOCKCOPY.wx(ZOOM4);
    dock.Y = DOCKCOPY.wy(ZOOM4);
    expected.TRIGGERS[expected.TRIGGERN++] = dock;
    // The region after the first ("SHIP"), its object dragged, turned and sped up; the template
    // region after it, as the object's region was the current one.
    WAVETYP outpost{};
    outpost.WAVENAME = "outpost";
    outpost.X = OUTPOST.wx(ZOOM4);
    outpost.Y = OUTPOST.wy(ZOOM4);
    outpost.OBJN = 1;
    WOBJTYP& o = outpost.OBJS[0];
    o.TYP = 0;
    o.FOF = 1;
    o.X = DRAGGED.wx(ZOOM4) - outpost.X;
    o.Y = 0;
    o.ANG = 360 - 45 + 5;
    o.SPEED = 25;
    paste_region(expected, 0, outpost, outpost.X, outpost.Y);
    paste_region(expected, 1, region_template.WAVES[0], RAIDERS.wx(ZOOM4), RAIDERS.wy(ZOOM4));
    expect_same(MISSION, expected);

    expect_from("mis001.mis", "MIS001.MIS");
    paste_region(expected, 0, region_template.WAVES[0], RAIDERS_MIS1.wx(ZOOM3), RAIDERS_MIS1.wy(ZOOM3));
    expect_same(MISSION, expected);
}

TEST_F(MapEditorRun, CancelLeavesTheMissionFileByteForByte) {
    const std::string file = dir.path + "/" + MISSIONS + "workshop.mis";
    const std::string before = read_file(file);
    ProgramRun run = run_korvath(dir, edit_and_cancel());
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.report << all_of(run);
    EXPECT_EQ(read_file(file), before);
    // The map was open and its template import scanned the folders before the end.
    const std::string folder = std::string("mission ") + MISSIONS;
    EXPECT_GE(in_order(run, {folder + "WORKSHOP.MIS read", folder + "tpl_env_rocks.mis read", "close request"}), 0);
}
