// Test play from the mission hub with the real mission loop, headless, on a copy of the demo
// tree: the demo mission, whose script gets a block that moves its nav trigger onto a ship, is
// played through the game hook; play moves the trigger and places regions, and the mission
// saved after it reads back equal to the mission before the play.
#include <gtest/gtest.h>

#include <string>

#include "editor/missionlist.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/frontend/menuframe.h"
#include "game/play/demoplay_fixture.h"
#include "game/play/missionplay.h"
#include "game/play/phases.h"
#include "model/kormission.h"
#include "model/play.h"

namespace {

constexpr int32_t PLAYFRAMES = 300;
uint32_t fake_ticks = 1000;
uint32_t next_tick() { return fake_ticks += 20; }

// The design as loaded, and what play did to the mission record.
MISSIONTYP DESIGNED, FROMFILE;
struct seen_typ {
    int32_t FRAMES = 0;
    bool TESTMODE = false;
    bool TRIGGERMOVED = false;
    bool REGIONMOVED = false;
} seen;
int32_t nav = -1;

// The phase machine's place: the raider is marked at the start, the play ends after a while.
void watch_and_stop() {
    if (seen.FRAMES == 0) {
        mark_object(0);  // raider1, the first object of the first region
        seen.TESTMODE = TESTMODE;
    }
    seen.TRIGGERMOVED = seen.TRIGGERMOVED || MISSION.TRIGGERS[nav].X != DESIGNED.TRIGGERS[nav].X ||
                        MISSION.TRIGGERS[nav].Y != DESIGNED.TRIGGERS[nav].Y;
    for (int32_t k = 0; k < MISSION.WAVEN; k++)
        for (int32_t l = 0; l < MISSION.WAVES[k].OBJN; l++)
            seen.REGIONMOVED = seen.REGIONMOVED || MISSION.WAVES[k].OBJS[l].X != DESIGNED.WAVES[k].OBJS[l].X ||
                               MISSION.WAVES[k].OBJS[l].Y != DESIGNED.WAVES[k].OBJS[l].Y;
    PLAY.INGAMESTATE = ++seen.FRAMES >= PLAYFRAMES ? IGS_STOP : IGS_RUNNING;
}

class TestPlay : public CopiedDemoPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        ASSERT_EQ(fatal_message([] {
                      GET_CAMPAIGNS(0);
                      SET_CAMPAIGN(SYSCAMPAIGN);
                      LOADMISSION("mis001.mis");
                  }),
                  "");
        MISSIONHOOKS.CONTROL_MISSIONSCOPE = watch_and_stop;
        TIMERHOOKS.tick_source = next_tick;
    }
    void TearDown() override {
        reset_menuframe();
        DemoPlay::TearDown();
    }
};

}  // namespace

TEST_F(TestPlay, PlayChangesTheRecordButTheMissionSavedAfterItIsTheDesign) {
    for (int32_t t = 0; t < MISSION.TRIGGERN; t++)
        if (MISSION.TRIGGERS[t].TRIGGERNAME == "t_nav") nav = t;
    ASSERT_GE(nav, 0);
    // A block without conditions that moves the nav trigger onto the marked ship once.
    ASSERT_LT(MISSION.CONTROLN, CONTROLMAXN);
    CONTROLTYP& block = MISSION.CONTROLS[MISSION.CONTROLN++];
    block = CONTROLTYP{};
    block.CONTROLNAME = "move_nav";
    block.LOCKPOST = true;
    block.ACTN = 1;
    block.ACTS[0].ACTTYPUS = ACTMOVETRIGGERTOOBJECT;
    block.ACTS[0].ACTNAME = "t_nav";
    MISSION.FILENAME = "testplay.mis";
    ASSERT_EQ(fatal_message([] {
                  SAVEMISSION();
                  clear_mission(MISSION);
                  LOADMISSION("testplay.mis");
              }),
              "");
    FROMFILE = MISSION;
    // Regions of some width (the level builder's, never in a file), so one placed at the warp
    // field's edge moves its objects inward.
    for (int32_t k = 0; k < MISSION.WAVEN; k++) MISSION.WAVES[k].WW = 400;
    DESIGNED = MISSION;

    seen = seen_typ{};
    ASSERT_EQ(fatal_message(test_play_mission), "");
    EXPECT_EQ(seen.FRAMES, PLAYFRAMES) << "the real loop played";
    EXPECT_TRUE(seen.TESTMODE);
    EXPECT_TRUE(seen.TRIGGERMOVED) << "the script moved the trigger in the played record";
    EXPECT_TRUE(seen.REGIONMOVED) << "play placed regions in the played record";
    EXPECT_FALSE(TESTMODE);
    EXPECT_TRUE(MISSION == DESIGNED) << "the design is back";

    // The hub's next save writes the design, which reads back equal.
    ASSERT_EQ(fatal_message([] {
                  SAVEMISSION();
                  clear_mission(MISSION);
                  LOADMISSION("testplay.mis");
              }),
              "");
    EXPECT_TRUE(MISSION == FROMFILE);
}
