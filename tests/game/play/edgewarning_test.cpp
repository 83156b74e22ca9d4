// The warning of the warp field's edge, without a window: the field of the test is narrow on one
// side and wide on the other, so only a rule that reads the field's own boundary warns where it
// should; each approach is told once, and the warning is ready again once the ship has drawn
// back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actionframe_fixture.h"
#include "framework/mystringlist.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "game/play/missionplay.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/messages.h"
#include "model/play.h"
#include "world/factories.h"
#include "world/frame.h"
#include "world/warpfield.h"
#include "world/world.h"

namespace {

constexpr double NARROW = 2000, WIDE = 5000;  // the boundary right of the centre and elsewhere
const std::string WARNING = "keep away from the edge";

struct EdgeWarning : testing::Test {
    int32_t player = NONE;
    WATCHTYP saved_clock = WATCH[1];
    void SetUp() override {
        player = start_action_frame();
        // The field round (100, 100): narrow in the cells right of it, the drawn boundary a
        // little inside the computed one everywhere.
        PLAY.WARPFIELDX = PLAY.WARPFIELDY = 100;
        PLAY.WARPFIELDINIT = true;
        for (int32_t c = 0; c <= WARPFIELDN; c++) {
            PLAY.WARPFIELDDIST[c] = WIDE + 50;
            PLAY.WARPFIELDLASTDIST[c] = WIDE;
        }
        for (double dy : {-300.0, 0.0, 300.0}) {
            const int32_t c = warpfield_cell(1000, dy);
            PLAY.WARPFIELDDIST[c] = NARROW;
            PLAY.WARPFIELDLASTDIST[c] = NARROW + 50;
        }
        GET_STRINGLIST(LETTERINGLIST, 8, false);
        IL_INGAME = 0;
        LETTERINGLIST.LIST[5] = WARNING;
    }
    void TearDown() override {
        init_world_pools();
        PLAY = PLAYTYP{};
        MISSION = MISSIONTYP{};
        FREE_STRINGLIST(LETTERINGLIST);
        IL_INGAME = 0;
        GAMEMODE = M_INACTIVE;
        WATCH[1] = saved_clock;
    }
    // The ship put at (X, Y) from the field's centre and one frame's decision and rule run;
    // the number of warnings posted so far.
    int32_t at(double X, double Y) {
        IOBJS[player].X = PLAY.WARPFIELDX + X;
        IOBJS[player].Y = PLAY.WARPFIELDY + Y;
        DECIDE_SHOWN();
        step_edge_warning();
        int32_t n = 0;
        for (const std::string& m : PLAY.MESSAGES) n += m == WARNING;
        return n;
    }
};

TEST_F(EdgeWarning, EachApproachToTheFieldsOwnEdgeIsWarnedOnce) {
    struct STEP {
        double x, y;
        int32_t warnings;
        const char* what;
    };
    const STEP steps[] = {
        {0, 0, 0, "at the centre"},
        {NARROW - EDGEWARNMARGIN - 20, 0, 0, "short of the margin on the narrow side"},
        {NARROW - EDGEWARNMARGIN + 20, 0, 1, "within the margin"},
        {NARROW - 100, 0, 1, "nearer still: the same approach"},
        {NARROW - EDGEWARNREARM + 20, 0, 1, "drawn back, but not beyond the re-arm distance"},
        {NARROW - EDGEWARNMARGIN + 20, 0, 1, "so the second approach is not told"},
        {NARROW - EDGEWARNREARM - 20, 0, 1, "drawn back beyond it"},
        {NARROW - EDGEWARNMARGIN + 20, 0, 2, "and the next approach is told"},
        {0, 0, 2, "back at the centre"},
        {-(NARROW - EDGEWARNMARGIN + 20), 0, 2, "as far out on the wide side: nothing near"},
        {0, -(WIDE - EDGEWARNMARGIN + 20), 3, "the wide side's own edge, by its drawn boundary"},
    };
    for (const STEP& s : steps) EXPECT_EQ(at(s.x, s.y), s.warnings) << s.what;
}

TEST_F(EdgeWarning, TheWarningShowsAtOnceOverALongMessageOfTheScript) {
    WATCH[1].COUNT = 1000;
    POST_MESSAGE("fly to nav 1", 10, 1, false, NONE);
    POST_MESSAGE("hostile ships", 10, 1, false, NONE);
    STEP_MESSAGES();
    ASSERT_EQ(PLAY.MESSAGES[PLAY.MESSAGEHEAD], "fly to nav 1");
    WATCH[1].COUNT = 2000;
    EXPECT_EQ(at(NARROW - 100, 0), 1);
    STEP_MESSAGES();
    EXPECT_EQ(PLAY.MESSAGES[PLAY.MESSAGEHEAD], WARNING);
}

TEST_F(EdgeWarning, NothingIsSaidWhereTheSceneShowsNoMessagesOrTheFieldIsOff) {
    const double near = NARROW - 100;
    // Docked: the ship is flown by something else, the display rests; the approach is told once
    // the ship is free.
    IOBJS[player].ship.GUIDINGOBJ = 0;
    EXPECT_EQ(at(near, 0), 0);
    IOBJS[player].ship.GUIDINGOBJ = NONE;
    EXPECT_EQ(at(near, 0), 1);
    EXPECT_EQ(at(0, 0), 1);
    // A field switched off, or not set up yet, has no edge to warn of.
    PLAY.WARPFIELDBLOCKED = true;
    EXPECT_EQ(at(near, 0), 1);
    PLAY.WARPFIELDBLOCKED = false;
    PLAY.WARPFIELDINIT = false;
    EXPECT_EQ(at(near, 0), 1);
    PLAY.WARPFIELDINIT = true;
    // The player's ship lost.
    MISSION.RUN.OUTCOME = OUTCOME_PLAYERGONE;
    EXPECT_EQ(at(near, 0), 1);
    MISSION.RUN.OUTCOME = OUTCOME_NONE;
    EXPECT_EQ(at(near, 0), 2);
}

}  // namespace
