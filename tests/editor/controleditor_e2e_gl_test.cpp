// The control-block editor in the program itself: korvath in a copy of the developer tree
// under a display of its own, driven by an input script on a fixed tick.  In the user
// campaign's demo mission ZENITH.MIS a block is made with a clock condition on a region and a
// message action; the mission read back holds it, and the mission start resolves every name.
#include <string>
#include <vector>

#include "editor/linkcheck.h"
#include "editordir_fixture.h"
#include "game/play/missioninit.h"
#include "support/programrun.h"

namespace {

// ZENITH.MIS in the mission list: the files sorted by name, dummy.mis left out.
constexpr int32_t ZENITHROW = 9;

// The mission, Edit, control blocks (11); New "summit_watch", Edit; a new condition switched
// to a clock (option 1), scrolled to "region outpost" (row 6 of the clock names: five reserved
// clocks, "region home", then it), bound 45; a new action, the message group (row 1), whose
// first kind takes the first series at once; OK in each dialog; the hub left; close.
std::string make_block() {
    return TO_MAIN_MENU + TO_USER_MISSIONS + "click_id 1 " + std::to_string(ZENITHROW) +
           "\n"
           "frames 3\n"
           "click_id 6\n"
           "frames 5\n"
           "click_id 11\n"
           "frames 5\n"
           "click_id 3\n"
           "frames 5\n"
           "text summit_watch\n"
           "key Return\n"
           "frames 5\n"
           "click_id 8\n"
           "frames 5\n"
           "click_id 5\n"
           "frames 3\n"
           "click_id 8\n"
           "frames 5\n"
           "click_id 3 1\n"
           "frames 3\n"
           "click_id 200 0\n"
           "frames 3\n"
           "wheel -1\n"
           "frames 2\n"
           "wheel -1\n"
           "frames 2\n"
           "wheel -1\n"
           "frames 3\n"
           "click_id 200 6\n"
           "frames 3\n"
           "click_id 203\n"
           "key End\n"
           "key Backspace\n"
           "text 45\n"
           "frames 3\n"
           "shot condition.ppm\n"
           "click_id 1\n"
           "frames 5\n"
           "click_id 11\n"
           "frames 3\n"
           "click_id 14\n"
           "frames 5\n"
           "click_id 10 1\n"
           "frames 3\n"
           "click_id 5 0\n"
           "frames 3\n"
           "shot action.ppm\n"
           "click_id 1\n"
           "frames 5\n"
           "shot block.ppm\n"
           "click_id 15\n"
           "frames 5\n"
           "shot blocks.ppm\n"
           "click_id 9\n"
           "frames 5\n"
           "click_id 15\n"
           "frames 10\n"
           "close\n" +
           NOTENDED;
}

struct ControlEditorRun : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        copy_demo_tree(dir, "dev");
    }
};

bool light(Picture::Rgb C) { return C.r > 150 && C.g > 150 && C.b > 150; }

}  // namespace

TEST_F(ControlEditorRun, ABlockMadeInTheDialogsIsSavedAndResolvesAtTheMissionStart) {
    ProgramRun run = run_korvath(dir, make_block());
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.report << all_of(run);
    for (const char* s : {"condition.ppm", "action.ppm", "block.ppm", "blocks.ppm"}) {
        const Picture shot = read_ppm(dir.path + "/" + s);
        ASSERT_GT(shot.w, 0) << s;
        EXPECT_GT(shot.share(light, 0.3, 0.7), 0.001) << s << " shows its texts";
    }

    // The file as the game reads it.
    set_list(CAMPAIGNDEFNAMELIST, {"main", "frontier"});
    FIRSTFANCAMPAIGN = 1;
    SYSCAMPAIGN = 0;
    set_list(SHIPNAMELIST, {"sh_terran_player", "sh_terran_tug", "sh_vesk_raider"});
    set_list(SPAWNNAMELIST, {"sp_stars"});
    select(1);
    clear_mission(MISSION);
    ASSERT_EQ(fatal_of([] { LOADMISSION("ZENITH.MIS"); }), "");
    ASSERT_GT(MISSION.CONTROLN, 0);
    const int32_t nr = MISSION.CONTROLN - 1;
    const CONTROLTYP& b = MISSION.CONTROLS[nr];
    EXPECT_EQ(b.CONTROLNAME, "summit_watch");
    ASSERT_EQ(b.CONDN, 1);
    ASSERT_EQ(b.ACTN, 1);
    EXPECT_TRUE(b.CONDS[0] == (CONDTYP{CONDCLOCK, "region outpost", 0, 45}));
    EXPECT_EQ(b.ACTS[0].ACTTYPUS, ACTSTARTTEXTSERIE);
    EXPECT_EQ(b.ACTS[0].ACTNAME, "greeting");
    // The consistency check finds nothing that leads nowhere in the demo mission.
    TEXTBUFFN = 0;
    CHECK_LINKS(false);
    EXPECT_EQ(std::vector<std::string>(TEXTBUFF, TEXTBUFF + TEXTBUFFN), std::vector<std::string>{});
    ASSERT_EQ(fatal_of([] { INIT_MISSION(); }), "");
    const CONTROLTYP& started = MISSION.CONTROLS[nr];
    EXPECT_EQ(started.CONDS[0].CONDINDEX, CLOCKWAVEINDEX + 1);
    EXPECT_TRUE(action_runs(started.ACTS[0]));
}
