// The object dialog in the program itself: korvath in a copy of the developer tree under a
// display of its own, driven by an input script on a fixed tick.  In the map sampler of the
// demo user campaign a raider is opened in the map's properties mode and given another model,
// another weapon on its first mount and one priority; the mission read back holds exactly
// those changes.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/mapedit.h"
#include "editor/shipfeatures.h"
#include "editordir_fixture.h"
#include "model/korcommon.h"
#include "support/programrun.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

// The view's size in the units the pointer counts (the test display's 1280 x 800 window is
// 960 x 600 of them) and the map's first view (the world origin at the view's centre, four
// world units a unit, four presses of W scroll it 1600 up); the sampler's first raider stands
// at world (1100, -1500), 100 left of its region's anchor.
constexpr int32_t VIEWW = 960, VIEWH = 600;
int32_t screen_x(int32_t WX) {
    MAPSTATE s;
    return VIEWW / 2 + static_cast<int32_t>(WX * 2 * s.ZOOMF);
}
int32_t screen_y(int32_t WY) {
    MAPSTATE s;
    return VIEWH / 2 + static_cast<int32_t>((WY + 4 * map_units(s, 100)) * 2 * s.ZOOMF);
}

// The user campaign's mission list, the sampler (row 7), Edit, the map, properties mode, the
// pointer off the panel, the view scrolled up, the raider; the model page: target type
// fighter-bomber (row 1 of the Vesk types: the marauder); the gun page: mount 0, weapon type
// cannon (row 0 of the Vesk types: the needle pod); the first priority page: row 0 (small
// hunters) hunts in manner 1; a shot of each page; OK, OK on the map, Back twice, close.
std::string edit_raider() {
    const std::string x = std::to_string(screen_x(1100)), y = std::to_string(screen_y(-1500));
    std::string s = TO_MAIN_MENU + TO_USER_MISSIONS +
                    "click_id 1 7\n"
                    "frames 3\n"
                    "click_id 6\n"
                    "frames 5\n"
                    "click_id 12\n"
                    "frames 10\n"
                    "click_id 7 5\n"
                    "frames 5\n"
                    "move 0 100\n"
                    "frames 3\n"
                    "key W\n"
                    "frames 2\n"
                    "key W\n"
                    "frames 2\n"
                    "key W\n"
                    "frames 2\n"
                    "key W\n"
                    "frames 5\n"
                    "shot map.ppm\n"
                    "click " +
                    x + " " + y + "\n" +
                    "frames 10\n"
                    "shot page0.ppm\n"
                    "click_id 0 1\n"
                    "frames 5\n"
                    "click_id 5 1\n"
                    "frames 5\n"
                    "shot page1.ppm\n"
                    "click_id 0 2\n"
                    "frames 5\n"
                    "click_id 120 0\n"
                    "frames 5\n"
                    "shot page2.ppm\n"
                    "click_id 0 3\n"
                    "frames 5\n"
                    "shot page3.ppm\n"
                    "click_id 0 4\n"
                    "frames 5\n"
                    "click_id 330 1\n"
                    "frames 5\n"
                    "shot page4.ppm\n"
                    "click_id 0 6\n"
                    "frames 5\n"
                    "shot page6.ppm\n"
                    "click_id 1\n"
                    "frames 10\n"
                    "click_id 0\n"
                    "frames 10\n" +
                    LEAVE_HUB_AND_CLOSE;
    return s + NOTENDED;
}

struct ObjectDialogRun : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        copy_demo_tree(dir, "dev");
    }
};

bool light(Picture::Rgb C) { return C.r > 150 && C.g > 150 && C.b > 150; }

// The names of the definitions of kind KIND in the developer tree, sorted as the game lists them.
std::vector<std::string> definitions(const std::string& KIND) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(std::string(KR_BINARY_DIR) + "/tree/dev/objectdef/" + KIND))
        if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(ObjectDialogRun, AModelAWeaponAndAPriorityPickedInTheDialogAreAllTheMissionChanges) {
    const std::string file = "campaign/frontier/mission/workshop.mis";
    set_list(CAMPAIGNDEFNAMELIST, {"main", "frontier"});
    set_list(SHIPNAMELIST, definitions("ship"));
    set_list(WEAPONNAMELIST, definitions("weapon"));
    set_list(ROCKETNAMELIST, definitions("rocket"));
    set_list(SPAWNNAMELIST, definitions("spawn"));
    select(1);
    clear_mission(MISSION);
    ASSERT_EQ(fatal_of([] { LOADMISSION("WORKSHOP.MIS"); }), "");
    const std::unique_ptr<MISSIONTYP> before = std::make_unique<MISSIONTYP>(MISSION);

    ProgramRun run = run_korvath(dir, edit_raider());
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.report << all_of(run);
    for (const char* s : {"map.ppm", "page0.ppm", "page1.ppm", "page2.ppm", "page3.ppm", "page4.ppm", "page6.ppm"}) {
        const Picture shot = read_ppm(dir.path + "/" + s);
        ASSERT_GT(shot.w, 0) << s;
        EXPECT_GT(shot.share(light, 0.3, 0.7), 0.001) << s << " shows its texts";
    }

    clear_mission(MISSION);
    ASSERT_EQ(fatal_of([] { LOADMISSION("WORKSHOP.MIS"); }), "");
    // The first raider of region "raiders" became a marauder with the needle pod on mount 0 and
    // hunts small hunters in manner 1; nothing else changed.
    WOBJTYP& raider = before->WAVES[1].OBJS[0];
    ASSERT_EQ(raider.SHIPNAME, "raider1");
    raider.TYP = SEARCH_STRINGLIST(SHIPNAMELIST, "sh_vesk_marauder");
    raider.GUNS[0] = SEARCH_STRINGLIST(WEAPONNAMELIST, "wp_vesk_needle_pod");
    raider.TARGPRIOR[10] = (PRIORMUSTER[10] & ~3u) | 1u;
    EXPECT_EQ(MISSION.WAVES[1].OBJS[0], raider);
    MISSION.WAVES[1].OBJS[0] = raider;
    EXPECT_TRUE(MISSION == *before) << "something beside the raider changed";
}
