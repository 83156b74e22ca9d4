// The frame every menu screen shares: the order of its states, the background missions, the
// drawing hooks of the menu clusters, and the yes/no question.
#include <string>
#include <vector>

#include "menuframe_fixture.h"
#include "model/play.h"

using menutest::MenuDir;

namespace {

// Adds to the shared menu folder a frame runner without a mission loop and a reader for the text
// the question shows.
struct MenuFrame : MenuDir {
    // Runs the current procedure for at most N frames, until the stack is empty.
    static void run(int32_t N) {
        // Stops early once the state is D_FINISH or no procedure is left, so N is an upper bound.
        // The clock moves on before the procedure runs, as in fake_game.
        for (int32_t f = 0; f < N && DIALOGSTATE != D_FINISH && DIALOGPROC != nullptr; f++) {
            frame_clock();
            DIALOGPROC();
        }
    }
    static std::string shown_question() {
        const int32_t i = FIND_OBJ(QUEST_TEXT);
        // A missing element or text gives a readable marker, so the comparison fails instead of
        // following a null pointer.
        if (i < 0 || DIALOGOBJARRAY[i].P == nullptr) return "<none>";
        return *DIALOGOBJARRAY[i].P;
    }
};

// A screen that counts its steps and closes with code 7 on element 5.
int32_t setups = 0, builds = 0;
void counted_setup() { setups++; }
void counted_build() {
    builds++;
    BEGIN_DIALOG("T", nullptr, false, 0, 0);
    INSERT_BUTTON(5, "close", true);
    END_DIALOG(0, 0);
    // Return stands for button 5, which closes_on_5 accepts, so KEYRETURN closes either screen; -1
    // names no element for Escape.
    ASSIGN_RETESC(5, -1);
}
bool closes_on_5(int32_t ID) { return ID == 5; }
int32_t code_7(int32_t) { return 7; }
void counted_screen() { screen_frame({counted_setup, counted_build, closes_on_5, code_7}); }
// Shares counted_build with counted_screen, so builds counts both screens, while setups counts
// only counted_screen.
void sub_screen() { screen_frame({nullptr, counted_build, closes_on_5, nullptr}); }

}  // namespace

TEST_F(MenuFrame, TheQuestionAnswersOneForReturnAndZeroForEscape) {
    struct Case {
        int32_t key;
        int32_t answer;
    };
    for (const Case& c : {Case{KEYRETURN, 1}, Case{KEYESCAPE, 0}}) {
        SCOPED_TRACE(c.key);
        DIALOGSTRING = "Sure?";
        // DIALOGINOUT carries the image number in and the answer out, so it has to be set again
        // for each case.
        DIALOGINOUT = -1;
        PLAY.INGAMESTATE = IGS_RUNNING;
        DIALOGBEGIN(BINARY_QUESTFX);
        run(2);
        ASSERT_EQ(DIALOGSTATE, D_RUNNING);
        EXPECT_EQ(DIALOGOBJARRAY[0].NAME, "Confirm");
        EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(QUEST_OK)].NAME, "OK");
        EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(QUEST_CANCEL)].NAME, "Cancel");
        key(c.key);
        run(3);
        EXPECT_EQ(DIALOGSTATE, D_FINISH);
        EXPECT_EQ(DIALOGINOUT, c.answer);
        EXPECT_EQ(PLAY.INGAMESTATE, IGS_STOP);
    }
}

TEST_F(MenuFrame, TheQuestionShowsItsImageOnlyWhenOneIsGiven) {
    struct Case {
        int32_t sprite;
        bool image;
    };
    // Sprite 0 is a real image; only the negative number leaves the element out.
    for (const Case& c : {Case{-1, false}, Case{0, true}, Case{12, true}}) {
        SCOPED_TRACE(c.sprite);
        DIALOGSTRING = "Go?";
        DIALOGINOUT = c.sprite;
        DIALOGBEGIN(BINARY_QUESTFX);
        run(1);
        const int32_t img = FIND_OBJ(QUEST_IMAGE);
        ASSERT_EQ(img >= 0, c.image);
        if (c.image) {
            EXPECT_EQ(DIALOGOBJARRAY[img].V, c.sprite);
            EXPECT_EQ(DIALOGOBJARRAY[img].CELLW, 100);
            EXPECT_EQ(DIALOGOBJARRAY[img].CELLH, 100);
            // Left of the question.
            EXPECT_LT(DIALOGOBJARRAY[img].X, DIALOGOBJARRAY[FIND_OBJ(QUEST_TEXT)].X);
        }
        // No key answered this question, so it is taken off the stack by hand before the next case
        // begins.
        DIALOGEND();
    }
}

TEST_F(MenuFrame, AskingTheSameQuestionTwiceShowsItTheSame) {
    DIALOGSTRING = "Really?";
    DIALOGINOUT = -1;
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        DIALOGBEGIN(BINARY_QUESTFX);
        run(1);
        // The shown text has one space added on each side. The padding must start from the
        // caller's string each time, or the second round would show two spaces.
        EXPECT_EQ(shown_question(), " Really? ");
        // A rebuild in the same showing pads nothing more either.
        DIALOGSTATE = D_REINIT;
        run(1);
        EXPECT_EQ(shown_question(), " Really? ");
        key(KEYESCAPE);
        run(2);
        ASSERT_EQ(DIALOGSTATE, D_FINISH);
    }
    // The caller's string itself stays unpadded.
    EXPECT_EQ(DIALOGSTRING, "Really?");
}

TEST_F(MenuFrame, AScreenSetsUpOnceBuildsOnRequestAndStopsTheBackgroundWhenTheLastCloses) {
    setups = builds = 0;
    PLAY.INGAMESTATE = IGS_RUNNING;
    DIALOGBEGIN(counted_screen);
    run(3);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(DIALOGSTATE, D_RUNNING);
    // D_REINIT asks for a new build only: builds goes to 2 and setups stays at 1.
    DIALOGSTATE = D_REINIT;
    run(1);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(builds, 2);

    // A sub-screen: when it closes, the screen below starts over, the background plays on.
    DIALOGBEGIN(sub_screen);
    run(1);
    key(KEYRETURN);
    run(1);
    EXPECT_EQ(DIALOGPROC, counted_screen);
    EXPECT_EQ(DIALOGSTATE, D_INIT);
    EXPECT_EQ(PLAY.INGAMESTATE, IGS_RUNNING);
    run(1);
    EXPECT_EQ(setups, 2);
    // Four builds: the first one, the D_REINIT, the sub-screen's own, and the lower screen's after
    // it started over.
    EXPECT_EQ(builds, 4);

    key(KEYRETURN);
    run(1);
    EXPECT_EQ(DIALOGSTATE, D_FINISH);
    EXPECT_EQ(DIALOGINOUT, 7);
    EXPECT_EQ(PLAY.INGAMESTATE, IGS_STOP);
}

TEST_F(MenuFrame, EachScreenRunsOverItsBackgroundMission) {
    struct Case {
        int32_t bg, mis;
        const char* load;
    };
    // The expected text is campaign:episode/mission. For BG_DATABASE the mission number is passed
    // through, so 3 gives 0:2/3; BG_SCREEN with 0 gives mission 1 of episode 0. fake_load only
    // records these numbers.
    const Case cases[] = {{BG_MAINMENU, 0, "load 0:0/0"}, {BG_SCREEN, 0, "load 0:0/1"}, {BG_DATABASE, 0, "load 0:2/0"},
                          {BG_DATABASE, 3, "load 0:2/3"}, {BG_INTRO, 1, "load 0:3/1"},  {BG_OUTRO, 0, "load 0:4/0"},
                          {BG_TOOLTEST, 0, "load 0:1/0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load);
        calls.clear();
        setups = builds = 0;
        each_frame = [](int32_t F) {
            // Frame 0 builds the screen, so the key comes in frame 1, when button 5 exists to
            // receive it.
            if (F == 1) key(KEYRETURN);
        };
        run_screen(counted_screen, c.bg, c.mis);
        // The load must come before the play. Mode 3 is the one in which fake_game runs the
        // screen, as the code 7 below confirms.
        EXPECT_EQ(calls, (std::vector<std::string>{c.load, "play 3"}));
        EXPECT_EQ(DIALOGINOUT, 7);
        EXPECT_EQ(DIALOGSTACKTOP, -1);
    }
}

TEST_F(MenuFrame, ClusterBackgroundsAndTitlesAreDrawnOverTheElement) {
    // The hooks take an index into the element table; with one element, 0 is the only valid index,
    // and 1 and -1 below fall outside it.
    DIALOGOBJN = 1;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[0];
    e.X = 100;
    e.Y = 50;
    e.W = 182;
    e.H = 40;
    struct Case {
        void (*hook)(int32_t);
        double grow;
    };
    for (const Case& c : {Case{MY_DRAW_BG, 0}, Case{MY_DRAW_BUTTON_BG, 2}}) {
        SCOPED_TRACE(c.grow);
        dialogtest::REC.reset_box();
        c.hook(0);
        // Makes sure something was drawn before the recorded box is compared.
        ASSERT_GT(dialogtest::REC.vertices, 0);
        // The feathered rim may reach one unit beyond the rectangle.
        EXPECT_NEAR(dialogtest::REC.minx, 100 - c.grow, 1.0);
        EXPECT_NEAR(dialogtest::REC.maxx, 282 + c.grow, 1.0);
        // Recorded y counts from the bottom of the 600 high view: the element's lower edge at 50 +
        // 40 = 90 lands on 510 and its top edge on 550. With grow 2 the box runs from 508 to 552.
        EXPECT_NEAR(dialogtest::REC.miny, 600 - 90 - c.grow, 1.0);
        EXPECT_NEAR(dialogtest::REC.maxy, 600 - 50 + c.grow, 1.0);
    }
    // Past the table: nothing.
    dialogtest::REC.reset_box();
    MY_DRAW_BG(1);
    MY_DRAW_TITLE(-1);
    EXPECT_EQ(dialogtest::REC.vertices, 0);
}
