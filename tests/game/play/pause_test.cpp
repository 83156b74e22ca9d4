// Pause reasons, the game-speed glide and the steering cursor: what the clock, the sound fade,
// the cursor and the keys do when reasons come and go, how the speed lands on its target, and
// where the steering cursor stands for the ship's heading.
#include "game/play/pause.h"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "framework/myinput.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/tuning.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

struct Pause : testing::Test {
    void SetUp() override {
        reset_myinput();
        MOUSEINIT();
        CURSOR_RESET(CMDIALOG, 800, 600, 0, 0, 799, 599, -1, -1, -1);
        reset_timer();
        sound_reset_voices();
        reset_pause();
        reset_tuning();
        reset_myview();
    }
    void TearDown() override {
        reset_myinput();
        reset_timer();
        sound_reset_voices();
        reset_pause();
        reset_tuning();
        reset_myview();
        init_world_pools();
    }
    static double& cursor_x() { return AXISLIST[CURSORAXISX].VALUEMOVE; }
    static double& cursor_y() { return AXISLIST[CURSORAXISY].VALUEMOVE; }
};

}  // namespace

TEST_F(Pause, ReasonsComeAndGoWithTheWorkOnTheTwoEdgesOnly) {
    struct Step {
        bool start;  // START_BREAK, else FINISH_BREAK
        int32_t reasons;
        int32_t paused;  // PLAY.GAMEPAUSED after the step
        bool edge;       // the step began or ended the pause
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"one reason", {{true, BRIGD, BRIGD, true}, {false, BRIGD, 0, true}}},
        {"titles, then the menu over them",
         {{true, BRSCOPE, BRSCOPE, true},
          {true, BRIGD, BRSCOPE | BRIGD, false},
          {false, BRSCOPE, BRIGD, false},
          {false, BRIGD, 0, true}}},
        {"the store overlay opens during the in-game menu",
         {{true, BRIGD, BRIGD, true},
          {true, BRDLG, BRIGD | BRDLG, false},
          {false, BRIGD, BRDLG, false},
          {false, BRDLG, 0, true}}},
        {"nothing to add or remove",
         {{true, 0, 0, false},
          {false, BRIGD, 0, false},
          {true, BRDLG, BRDLG, true},
          {true, BRDLG, BRDLG, false},
          {false, BRSCOPE, BRDLG, false},
          {false, BRALL, 0, true}}},
        {"several at once", {{true, BRSCOPE | BRIGD, BRSCOPE | BRIGD, true}, {false, BRALL, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_pause();
        reset_timer();
        sound_reset_voices();
        cursor_x() = 120.4;
        cursor_y() = -35.6;
        for (size_t i = 0; i < c.steps.size(); i++) {
            const Step& s = c.steps[i];
            SCOPED_TRACE(i);
            const bool was_paused = PLAY.GAMEPAUSED != 0;
            // What the player does meanwhile: a button held, a key down, the mouse moved.
            MOUSEBUT = 1;
            UPDATE_KEY(SDL_SCANCODE_W, true);
            cursor_x() += 7;
            const double moved_x = cursor_x();
            if (s.start)
                START_BREAK(s.reasons);
            else
                FINISH_BREAK(s.reasons);
            EXPECT_EQ(PLAY.GAMEPAUSED, s.paused);
            EXPECT_EQ(WATCH[1].PAUSEREQUEST, s.paused != 0);
            EXPECT_EQ(MOUSEBUT, s.edge ? 0u : 1u);
            EXPECT_EQ(FETCH_KEY(SDL_SCANCODE_W, false), !s.edge);
            if (s.paused != 0) {
                // The effects fade out to a pause, and stay so while reasons remain.
                EXPECT_EQ(GAINFADESET, 0.0);
                EXPECT_EQ(GAINFADEPOST, 1);
            } else if (was_paused) {
                EXPECT_EQ(GAINFADESET, 1.0);
                EXPECT_EQ(GAINFADEPOST, 0);
            }
            if (s.edge && s.paused == 0) {
                // The cursor is back where it stood when the pause began, rounded.
                EXPECT_EQ(cursor_x(), PLAY.MXBUFF);
                EXPECT_EQ(cursor_y(), -36.0);
            } else {
                EXPECT_EQ(cursor_x(), moved_x);
            }
        }
    }
}

TEST_F(Pause, TheGameSpeedGlidesGeometricallyAndLandsExactlyOnItsTarget) {
    struct Case {
        double from, target, change;
        std::vector<double> steps;
    };
    const std::vector<Case> cases = {
        {1.0, 0.3, 0.5, {0.5, 0.3, 0.3}},
        {0.3, 1.0, 0.5, {0.6, 1.0, 1.0}},
        {0.5, 0.5, 0.5, {0.5}},
        {1.0, 0.3, 0.8, {0.8, 0.8 * 0.8, 0.8 * 0.8 * 0.8, 0.8 * 0.8 * 0.8 * 0.8, 0.8 * 0.8 * 0.8 * 0.8 * 0.8, 0.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        SCOPED_TRACE(c.target);
        TUNING.FTIMECHANGE = c.change;
        CHANGE_TIME(c.from, true);
        PLAY.FTIMESET = c.target;
        for (double expected : c.steps) {
            HANDLE_TIME();
            EXPECT_DOUBLE_EQ(FTIME, expected);
            // The game clock runs at the new speed from its next update; the target stays.
            EXPECT_EQ(WATCH[1].FAKREQUEST, FTIME);
            EXPECT_EQ(PLAY.FTIMESET, c.target);
        }
        EXPECT_EQ(FTIME, c.target);
    }
}

TEST_F(Pause, TheSteeringCursorStandsOnTheShipsHeadingSeenFromTheView) {
    VIEW.W = 1000;
    VIEW.H = 800;
    VIEW.RADARRADMAX = 200;  // the cursor circle: 250
    const int32_t ship = 7;
    VIEW.REFOBJ = ship;
    IOBJS[ship].TYP = SHIP;
    make_kind_part(IOBJS[ship]);
    IOBJS[ship].VANGLEMAX = 3;
    struct Case {
        double ship_angle, view_angle;
        int32_t x, y;  // the cursor from the view's centre, y down
    };
    const std::vector<Case> cases = {
        {0, 0, 0, -250},                                               // ahead is up
        {90, 0, -250, 0},     {180, 0, 0, 250},    {30, 120, 250, 0},  // the view turned past the ship
        {10, -350, 0, -250},                                           // a full turn apart is the same heading
        {350, -100, -250, 0}, {45, 0, -177, -177},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ship_angle);
        SCOPED_TRACE(c.view_angle);
        IOBJS[ship].ANGLE = c.ship_angle;
        VIEW.ANGLEVP = c.view_angle;
        INIT_GAMEMOUSE();
        EXPECT_EQ(CURSORUPDATE, CURSORTRANSFORM_DIRECTIONMOVE);
        EXPECT_EQ(MOUSEX, c.x);
        EXPECT_EQ(MOUSEY, c.y);
        EXPECT_EQ(CURSORANGMAXR, 96);
        EXPECT_EQ(CURSORRAD, 250);
        // A mouse user keeps the heading the ship was asked for.
        EXPECT_FALSE(CURSORRUDDERMODE);
    }
    IOBJS[ship].DEBITANGLE = 42;
    INIT_GAMEMOUSE();
    EXPECT_EQ(IOBJS[ship].DEBITANGLE, 42);

    // With no ship in view the cursor is left as it was.
    CURSOR_RESET(CMDIALOG, 800, 600, 0, 0, 799, 599, -1, -1, -1);
    IOBJS[ship].TYP = PLACEHOLDER;
    INIT_GAMEMOUSE();
    EXPECT_EQ(CURSORUPDATE, CURSORTRANSFORM_DIALOG);
}
