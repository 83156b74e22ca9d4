// The marks' two rules of the mission frame, without a window: the flotsam scan timer where the
// front marks would be drawn, the focused note and its region's READ where the map marks would.
#include <gtest/gtest.h>

#include "actionframe_fixture.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "game/play/missionplay.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/factories.h"
#include "world/frame.h"
#include "world/world.h"

namespace {

// The decision of what the scene shows, then the rules, as the mission frame runs them.
void mark_step() {
    DECIDE_SHOWN();
    step_mark_rules();
}

struct MarkRules : testing::Test {
    int32_t player = NONE, rock = NONE, note = 0;
    void SetUp() override {
        reset_items();
        player = start_action_frame();
        IOBJS[player].EDGEDIST = 20;
        rock = GET_IOBJ({.TYPUS = ASTEROID, .XX = 1000});
        IOBJS[rock].pas.ITEMINDEX[0] = 0;
        IOBJS[rock].SIGHTED = true;
        MISSION.WAVEN = 4;
        MISSION.TRIGGERN = 1;
        TRIGGERTYP& t = MISSION.TRIGGERS[note];
        t.COUNTN = 100 + 3;
        t.PLAYERFLAG = t.DIRECTION = t.POSINVIEW = true;
        PLAY.SHOWTRIGGERS = 1;
    }
    void TearDown() override {
        init_world_pools();
        PLAY = PLAYTYP{};
        MISSION = MISSIONTYP{};
        GAMEMODE = M_INACTIVE;
    }
};

TEST_F(MarkRules, ScanTimerSetOnApproachAndClearedAway) {
    WATCH[1].COUNT = 5000;
    mark_step();
    EXPECT_EQ(IOBJS[rock].pas.ITEMSCANCOUNTER, 0);
    IOBJS[rock].X = 100;  // inside 100 of the ship's edge
    mark_step();
    EXPECT_EQ(IOBJS[rock].pas.ITEMSCANCOUNTER, 5500);
    WATCH[1].COUNT = 5200;
    mark_step();
    EXPECT_EQ(IOBJS[rock].pas.ITEMSCANCOUNTER, 5500);  // kept while near
    IOBJS[rock].X = 1000;
    mark_step();
    EXPECT_EQ(IOBJS[rock].pas.ITEMSCANCOUNTER, 0);
    // The zoom moving: no front marks, the timer stands.
    IOBJS[rock].X = 100;
    VIEW.ZOOMCUR = VIEW.ZOOMSTEP[2] + 0.01;
    mark_step();
    EXPECT_EQ(IOBJS[rock].pas.ITEMSCANCOUNTER, 0);
}

TEST_F(MarkRules, TheFocusedNoteIsReadOnlyInTheMapView) {
    mark_step();
    EXPECT_EQ(PLAY.NOTEFOCUS, NONE);
    EXPECT_FALSE(MISSION.WAVES[3].READ);
    PLAY.FREECAMERAMODE = 1;
    mark_step();
    EXPECT_EQ(PLAY.NOTEFOCUS, note);
    EXPECT_TRUE(MISSION.WAVES[3].READ);
    MISSION.TRIGGERS[note].XVIEW = 10000;  // far from the centre: no focus, READ stays
    mark_step();
    EXPECT_EQ(PLAY.NOTEFOCUS, NONE);
    EXPECT_TRUE(MISSION.WAVES[3].READ);
    // A region number of 60 in the code: no note, no fault.
    MISSION.TRIGGERS[note].XVIEW = 0;
    MISSION.TRIGGERS[note].COUNTN = 100 + 60;
    mark_step();
    EXPECT_EQ(PLAY.NOTEFOCUS, NONE);
}

}  // namespace
