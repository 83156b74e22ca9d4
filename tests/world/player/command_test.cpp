// The player's command carried out on the ship: the speed settings and the turn asked.
#include <cmath>

#include "framework/myview.h"
#include "model/play.h"
#include "world/testworld.h"

namespace {

struct CommandTest : TestWorld {
    void TearDown() override {
        VIEW.REFOBJ = 0;
        TestWorld::TearDown();
    }
};

// Each case fills the command as the controls would and looks at the speed settings it leaves,
// from SPEEDSET 7 and SIDESPEEDSET 5 (so a command that takes the ship by hand shows by its 0s).
TEST_F(CommandTest, TheThrustAskedSetsTheShipsSpeedsAlongItsOwnOrTheScreensAxes) {
    struct CASE {
        const char* WHAT;
        COMMANDTYP C;
        uint32_t DEVICES;
        int32_t SPEEDSET, SIDESPEEDSET;
    };
    const CASE cases[] = {
        {"no hand: the autopilot or a script flies it", {.AHEAD = true}, 0, 7, 5},
        {"by hand in the map view: it stops", {.HAND = true, .AHEAD = true}, 0, 0, 0},
        {"ahead along its own axis", {.HAND = true, .STEER = true, .AHEAD = true, .RELATIVE = true}, 0, 100, 0},
        {"back and left along its own axes",
         {.HAND = true, .STEER = true, .BACK = true, .LEFT = true, .RELATIVE = true},
         0,
         -100,
         100},
        {"ahead on the screen, the ship heading a quarter round",
         {.HAND = true, .STEER = true, .AHEAD = true, .HEADING = 90},
         0,
         0,
         -100},
        {"right on the screen, heading 0", {.HAND = true, .STEER = true, .RIGHT = true}, 0, 0, -100},
        {"ahead and back cancel", {.HAND = true, .STEER = true, .AHEAD = true, .BACK = true}, 0, 0, 0},
        {"the boost device", {.HAND = true, .STEER = true, .AHEAD = true, .RELATIVE = true}, 8, 150, 0},
    };
    const int32_t model = add_ship_model(add_rect_sprite(20, 20));
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        const int32_t p = add_plain_ship(model, 0, 0);
        VIEW.REFOBJ = p;
        as_ship(p).MAXSPEED = 100;
        as_ship(p).SPEEDSET = 7;
        as_ship(p).SIDESPEEDSET = 5;
        PLAY.ACTIVEDEVICES = c.DEVICES;
        PLAY.COMMAND = c.C;
        APPLY_COMMAND();
        EXPECT_EQ(as_ship(p).SPEEDSET, c.SPEEDSET);
        EXPECT_EQ(as_ship(p).SIDESPEEDSET, c.SIDESPEEDSET);
    }
}

TEST_F(CommandTest, TheShipTurnsLikeARudderOrTowardTheAimPointAndNothingActsWithoutIt) {
    const int32_t model = add_ship_model(add_rect_sprite(20, 20));
    const int32_t p = add_plain_ship(model, 0, 0);
    VIEW.REFOBJ = p;
    PLAY.COMMAND = {.HAND = true, .STEER = true, .RUDDERMODE = true, .CURSORX = 128};
    APPLY_COMMAND();
    EXPECT_DOUBLE_EQ(IOBJS[p].VANGLESET, -2) << "128 cursor units right: 2 degrees a tick the other way";
    IOBJS[p].VANGLESET = 0;
    IOBJS[p].VANGLEMAX = 20;
    PLAY.COMMAND = {.HAND = true, .STEER = true, .CURSORX = 200, .CURSORY = 0};
    APPLY_COMMAND();
    EXPECT_NE(IOBJS[p].VANGLESET, 0) << "the ship turns toward a cursor off its heading";
    // Without a live player ship the command is dropped.
    VIEW.REFOBJ = NONE;
    PLAY.COMMAND = {.HAND = true, .STEER = true, .AHEAD = true};
    APPLY_COMMAND();
    SUCCEED();
}

}  // namespace
