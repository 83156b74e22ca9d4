// The world's one frame: what runs while the game is paused (the camera transform, the warp
// field's beat, the sighting bookkeeping) and what does not; perception taking turns from the
// trigger check on; the landing rule after the trigger check; the view and the course that
// follow the player's ship; the warp field's beat on the game clock, paused or not; the
// checksum's share of the warnings said once a mission.
#include "world/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/myview.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/pools/grid.h"
#include "world/testworld.h"
#include "world/view.h"
#include "world/world.h"

namespace {

std::vector<std::string> calls;
int32_t recommended = NONE;   // what the trigger check recommends
bool sighted_inview = false;  // what the sighting bookkeeping saw of the ship

struct Frame : TestWorld {
    int32_t ship = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        calls.clear();
        // A landscape view of 960 x 600 round the origin, one pixel per world unit.
        VIEW.W = 960;
        VIEW.H = 600;
        VIEW.CX = 480;
        VIEW.CY = 300;
        VIEW.ZOOMDRAW = 1;
        ship = enter_object(SHIP, 0, 0);
        IOBJS[ship].ship.GUIDINGOBJ = NONE;
        VIEW.REFOBJ = ship;
        WORLDHOOKS.TRIGGER_CHECK = [] { calls.push_back("trigger"); };
        WORLDHOOKS.SIGHTING = [] {
            calls.push_back("sighting");
            sighted_inview = IOBJS[VIEW.REFOBJ].INVIEW;
        };
    }
    void TearDown() override {
        WORLDHOOKS.TRIGGER_CHECK = nullptr;
        WORLDHOOKS.SIGHTING = nullptr;
        PLAY.GAMEPAUSED = 0;
        GAMEMODE = M_INACTIVE;
        SCREENSHAKEF = 1;
        PLAY.SHAKEANGLE = 0;
        TestWorld::TearDown();
    }
};

TEST_F(Frame, PausedFrameMovesNothingButStillSeesBeatsAndSights) {
    world_frame(20);
    ASSERT_EQ(calls, (std::vector<std::string>{"trigger", "sighting"}));
    calls.clear();
    PLAY.GAMEPAUSED = BRIGD;
    // A tool moves the ship off screen while the game stands: the view fields follow at once,
    // and a forced beat of the warp field comes on the standing clock.
    IOBJS[ship].X = 5000;
    PLAY.WARPFIELDCOUNTER = 0;
    set_game_clock(WATCH[1].COUNT, 0);
    const bool scan = PLAY.SCANFLAG;
    world_frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"sighting"})) << "no perception while paused";
    EXPECT_EQ(PLAY.SCANFLAG, scan) << "a paused frame keeps perception's turn";
    EXPECT_FALSE(IOBJS[ship].INVIEW);
    EXPECT_FALSE(sighted_inview) << "the sighting reads the frame's own view fields";
    EXPECT_EQ(PLAY.WARPFIELDCOUNTER, WATCH[1].COUNT + WARPFIELDPERIOD);
    EXPECT_EQ(IOBJS[ship].X, 5000);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Frame, PerceptionTakesTurnsFromTheTriggerCheckAndRestartsWithTheMission) {
    struct STEP {
        bool paused, restart;
        bool trigger;  // the trigger check ran in this frame
    };
    const std::vector<STEP> steps = {
        {false, false, true}, {false, false, false}, {true, false, false}, {false, false, true},
        {false, true, true},  {false, false, false}, {false, false, true},
    };
    int32_t k = 0;
    for (const STEP& s : steps) {
        SCOPED_TRACE(k++);
        if (s.restart) PLAY = PLAYTYP{};
        PLAY.GAMEPAUSED = s.paused ? BRIGD : 0;
        calls.clear();
        world_frame(s.paused ? 0 : 20);
        EXPECT_EQ(calls.front() == "trigger", s.trigger);
    }
}

TEST_F(Frame, LandingDropsTheRecommendedTargetTheTriggerCheckSet) {
    recommended = enter_object(SHIP, 200, 0);
    IOBJS[recommended].ship.GUIDINGOBJ = NONE;
    for (bool toland : {false, true}) {
        SCOPED_TRACE(toland);
        PLAY = PLAYTYP{};
        MISSION.RUN.TOLAND = toland;
        WORLDHOOKS.TRIGGER_CHECK = [] { PLAY.TARGETRECOM = recommended; };
        world_frame(20);
        EXPECT_EQ(PLAY.TARGETRECOM, toland ? NONE : recommended);
    }
    MISSION.RUN.TOLAND = false;
}

TEST_F(Frame, ViewAndTheCourseFollowThePlayersShipInAPlayedLevel) {
    for (int32_t mode : {M_ACTION, M_DEMO}) {
        SCOPED_TRACE(mode);
        GAMEMODE = mode;
        MISSION.COURSEN = 1;
        MISSION.COURSES[0].PTS[0].X = MISSION.COURSES[0].PTS[0].Y = -1;
        PLAY.COURSETOPLAYER = 0;
        IOBJS[ship].X = 100.4;
        IOBJS[ship].Y = -50.6;
        CHECK_QUADRANT(ship);
        VIEW.XOFS = 10;
        VIEW.YOFS = -5;
        VIEW.ANGLEVP = 350;
        VIEW.ANGLEOBJ = 20;
        PLAY.SHAKEANGLE = 2;
        SCREENSHAKEF = 0.5;
        world_frame(20);
        EXPECT_DOUBLE_EQ(VIEW.X, IOBJS[ship].X - 10);
        EXPECT_DOUBLE_EQ(VIEW.Y, IOBJS[ship].Y + 5);
        EXPECT_DOUBLE_EQ(VIEW.ANGLE, 11);
        const bool follows = mode == M_ACTION;
        EXPECT_EQ(MISSION.COURSES[0].PTS[0].X, follows ? 100 : -1);
        EXPECT_EQ(MISSION.COURSES[0].PTS[0].Y, follows ? -51 : -1);
    }
}

TEST_F(Frame, WarpFieldBeatsOnTheGameClockPausedOrNot) {
    PLAY.WARPFIELDBLOCKED = false;
    PLAY.WARPFIELDCOUNTER = 0;  // forced: the next frame recomputes
    PLAY.FIRSTSWALLOW = true;
    struct STEP {
        std::string what;
        int32_t clock;
        bool paused, force;
        int32_t counter;  // WARPFIELDCOUNTER after the frame
    };
    const std::vector<STEP> steps = {
        {"the first frame after the force", 5000, false, false, 6000},
        {"half a second on", 5500, false, false, 6000},
        {"a millisecond short", 5999, false, false, 6000},
        {"a second on", 6000, false, false, 7000},
        {"paused: the clock stands", 6000, true, false, 7000},
        {"paused, forced again", 6000, true, true, 7000},
        {"running again, a late frame", 7300, false, false, 8300},
    };
    for (const STEP& s : steps) {
        const int32_t before = WATCH[1].COUNT;
        set_game_clock(s.clock, s.clock - before);
        if (s.force) {
            PLAY.WARPFIELDCOUNTER = 0;
            PLAY.FIRSTSWALLOW = true;
        }
        PLAY.GAMEPAUSED = s.paused ? BRIGD : 0;
        world_frame();
        EXPECT_EQ(PLAY.WARPFIELDCOUNTER, s.counter) << s.what;
        EXPECT_FALSE(PLAY.FIRSTSWALLOW) << s.what;
    }
}

// A warning said once a mission is part of the world a mission ends in: each one said changes
// the checksum, and none said leaves it as it was.
TEST_F(Frame, TheChecksumSeesEachWarningSaidOnceAMission) {
    const uint64_t quiet = world_checksum();
    std::vector<uint64_t> seen = {quiet};
    for (bool PLAYTYP::*warned : {&PLAYTYP::CELLPOOLWARNED, &PLAYTYP::KNOTSTACKWARNED, &PLAYTYP::EDGECELLSWARNED}) {
        PLAY.*warned = true;
        const uint64_t said = world_checksum();
        PLAY.*warned = false;
        for (uint64_t other : seen) EXPECT_NE(said, other);
        seen.push_back(said);
    }
    EXPECT_EQ(world_checksum(), quiet);
}

}  // namespace
