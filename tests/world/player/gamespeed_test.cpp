// The game-time factor and the autopilot switch.
#include "world/player/gamespeed.h"

#include "framework/myview.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/play.h"
#include "world/testworld.h"
#include "world/weapons/targeting.h"

namespace {

// The tests write globals that outlive a test, so the time factor, its goal, the request of clock
// 1, the autopilot and the viewed ship are put back before the base teardown runs.
struct GameSpeedTest : TestWorld {
    void TearDown() override {
        FTIME = PLAY.FTIMESET = 1;
        WATCH[1].FAKREQUEST = 1;
        PLAY.AUTOPILOT = 0;
        VIEW.REFOBJ = 0;
        TestWorld::TearDown();
    }
};

TEST_F(GameSpeedTest, TheSpeedFactorChangesAtOnceAndHardlyAlsoItsGoal) {
    // Factor and goal start equal, so the soft change shows as a split: FTIME goes to 0.5 while
    // FTIMESET keeps 0.25.
    FTIME = PLAY.FTIMESET = 0.25;
    CHANGE_TIME(0.5, false);
    EXPECT_DOUBLE_EQ(FTIME, 0.5);
    EXPECT_DOUBLE_EQ(PLAY.FTIMESET, 0.25);
    EXPECT_DOUBLE_EQ(WATCH[1].FAKREQUEST, 0.5);
    ASSERT_EQ(test_sound.CALLS.size(), 1u);
    EXPECT_EQ(test_sound.CALLS[0].CALL, "pitch");
    // With true the goal is written too, from 0.25 to 1.
    CHANGE_TIME(1, true);
    EXPECT_DOUBLE_EQ(FTIME, 1);
    EXPECT_DOUBLE_EQ(PLAY.FTIMESET, 1);
}

TEST_F(GameSpeedTest, TheAutopilotDropsThePlayersTargetOnlyWhenItChanges) {
    const int32_t model = add_ship_model(add_rect_sprite(20, 20));
    const int32_t p = add_plain_ship(model, 0, 0);
    const int32_t foe = add_plain_ship(model, 500, 0);
    IOBJS[foe].FRIENDORFOE = 2;
    VIEW.REFOBJ = p;
    // Nonzero drive settings, so that a reset to 0 can be seen below.
    IOBJS[p].ship.SPEEDSET = 7;
    IOBJS[p].ship.SIDESPEEDSET = 3;
    IOBJS[p].DEBITANGLE = 90;
    SET_TARGET(p, foe);
    PLAY.TARGETRECOM = foe;

    // The mode equals the current one, so the call must leave both target records as they are.
    SET_AUTOPILOT(0);  // already off: nothing changes
    EXPECT_EQ(IOBJS[p].ship.TARGETOBJ, foe);
    EXPECT_EQ(PLAY.TARGETRECOM, foe);

    SET_AUTOPILOT(APROLLING);
    EXPECT_EQ(PLAY.AUTOPILOT, APROLLING);
    EXPECT_EQ(IOBJS[p].ship.TARGETOBJ, NONE);
    EXPECT_EQ(PLAY.TARGETRECOM, NONE);
    EXPECT_EQ(IOBJS[p].ship.SPEEDSET, 7);  // switching on leaves the drive alone

    // Switching off clears the drive: speeds 7 and 3 become 0, and the angle 90 gives way to
    // NOLINK.
    SET_AUTOPILOT(0);
    EXPECT_EQ(IOBJS[p].ship.SPEEDSET, 0);
    EXPECT_EQ(IOBJS[p].ship.SIDESPEEDSET, 0);
    EXPECT_DOUBLE_EQ(IOBJS[p].DEBITANGLE, NOLINK);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

}  // namespace
