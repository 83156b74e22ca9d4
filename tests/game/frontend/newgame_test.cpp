// The new-game screen over the menu screens' test folder: which level buttons it offers for
// the levels reached so far, what each of its ways out leaves, and the main loop's new-game
// round with the real screen.
#include "game/frontend/newgame.h"

#include <string>
#include <vector>

#include "game/campaign/runrecord.h"
#include "screens_fixture.h"

using menutest::ScreensDir;

namespace {

struct NewGame : ScreensDir {
    static void build() {
        DIALOGBEGIN(DO_NEWGAME);
        DO_NEWGAME();
    }
};

std::vector<std::string> runs;
void note_run() { runs.push_back("run " + std::to_string(AGAME.PLAYERLEVEL)); }

}  // namespace

// Caption kinds per level index: N its name, n not reached, L locked; 1 selectable.
TEST_F(NewGame, TheLevelsReachedOpenTheirStartLevels) {
    struct Case {
        int32_t maxlevel;
        const char* kinds;
        const char* selectable;
    };
    const Case cases[] = {
        {0, "nnLLnLLnLn", "1000000000"},  {1, "NnLLnLLnLn", "1000000000"},  {4, "NNNNnLLnLn", "1011000000"},
        {10, "NNNNNNNNNN", "1011011010"}, {57, "NNNNNNNNNN", "1011011010"}, {-3, "nnLLnLLnLn", "1000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxlevel);
        MAXLEVEL = c.maxlevel;
        build();
        for (int32_t i = 0; i < 10; i++) {
            SCOPED_TRACE(i);
            const DIALOGOBJTYP* b = element(i + 1);
            ASSERT_NE(b, nullptr);
            const std::string caption = c.kinds[i] == 'N'   ? menutest::level_name(i)
                                        : c.kinds[i] == 'n' ? menutest::NOTREACHED_TEXT
                                                            : menutest::LOCKED_TEXT;
            EXPECT_EQ(b->NAME, caption);
            EXPECT_EQ(b->SELECTABLE, c.selectable[i] == '1');
            // The levels no run starts at are drawn as plain captions.
            const bool plain = i == 1 || i == 4 || i == 7 || i == 9;
            EXPECT_EQ(b->DRAWCNTBG == MY_DRAW_BUTTON_BG, plain);
            EXPECT_EQ(b->DRAWCNTTITLE == MY_DRAW_TITLE, plain);
            const NEWGAMEBUTTONTYP m = newgame_button(i, c.maxlevel);
            EXPECT_EQ(m.ID, i + 1);
            EXPECT_EQ(newgame_caption(m), caption);
            EXPECT_EQ(m.SELECTABLE, c.selectable[i] == '1');
        }
        ASSERT_NE(element(NEWGAME_ONEOFF), nullptr);
        EXPECT_EQ(element(NEWGAME_ONEOFF)->NAME, menutest::ONEOFF_TEXT);
        EXPECT_TRUE(element(NEWGAME_ONEOFF)->SELECTABLE);
        ASSERT_NE(element(NEWGAME_CANCEL), nullptr);
        EXPECT_EQ(element(NEWGAME_CANCEL)->NAME, "Cancel");
        EXPECT_TRUE(element(NEWGAME_CANCEL)->SELECTABLE);
        std::vector<std::string> groups;
        for (int32_t i = 0; i < DIALOGOBJN; i++)
            if (DIALOGOBJARRAY[i].DLGID == NEWGAME_GROUPCAPTION) groups.push_back(DIALOGOBJARRAY[i].NAME);
        EXPECT_EQ(groups, (std::vector<std::string>{"1 - 3", "4 - 6", "7 - 9", "Final"}));
        EXPECT_EQ(KEYID[KEYESCAPE], NEWGAME_CANCEL);
        EXPECT_EQ(KEYID[KEYRETURN], -1);
        // Every element lies on the screen, none over another.
        for (int32_t i = 0; i < DIALOGOBJN; i++) {
            const DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
            if (e.TYP != DLGBUTTON) continue;
            EXPECT_GE(e.X, 0);
            EXPECT_GE(e.Y, 0);
            EXPECT_LE(e.X + e.W, VIEW.W);
            EXPECT_LE(e.Y + e.H, VIEW.H);
            for (int32_t j = 0; j < i; j++) {
                const DIALOGOBJTYP& o = DIALOGOBJARRAY[j];
                if (o.TYP != DLGBUTTON) continue;
                EXPECT_FALSE(e.X < o.X + o.W && o.X < e.X + e.W && e.Y < o.Y + o.H && o.Y < e.Y + e.H)
                    << e.DLGID << " over " << o.DLGID;
            }
        }
    }
}

// What each way out of the screen leaves; Return and the locked levels leave nothing.
TEST_F(NewGame, EachWayOutLeavesItsCode) {
    struct Case {
        const char* what;
        std::function<void(int32_t)> act;
        int32_t code;  // -99: the screen is still open
    };
    const Case cases[] = {
        {"escape",
         [](int32_t F) {
             if (F == 2) key(KEYESCAPE);
         },
         NEWGAME_CANCEL},
        {"cancel", [](int32_t F) { click(NEWGAME_CANCEL, F, 2); }, NEWGAME_CANCEL},
        {"one-off", [](int32_t F) { click(NEWGAME_ONEOFF, F, 2); }, NEWGAME_ONEOFF},
        {"level 1", [](int32_t F) { click(1, F, 2); }, 1},
        {"level 4", [](int32_t F) { click(4, F, 2); }, 4},
        {"level 2", [](int32_t F) { click(2, F, 2); }, -99},
        {"level 6", [](int32_t F) { click(6, F, 2); }, -99},
        {"return",
         [](int32_t F) {
             if (F == 2) key(KEYRETURN);
         },
         -99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MAXLEVEL = 4;
        DIALOGINOUT = -99;
        each_frame = c.act;
        run_screen(DO_NEWGAME, BG_SCREEN);
        EXPECT_FALSE(ISERROR()) << error_message();
        EXPECT_EQ(DIALOGINOUT, c.code);
        EXPECT_EQ(DIALOGPROC == nullptr, c.code != -99);
        reset_dialogx();
        reset_myinput();
    }
}

// The main loop's round: the one-off level, then the screen again, from which level 1 starts.
TEST_F(NewGame, TheOneOffLevelBringsTheScreenBackAndLevelOneStartsTheRun) {
    write_file("objectdef/itempresets.txt", crlf({"// no blocks"}));
    MAINLOOPHOOKS.GAMELOOP = note_run;
    DEVMODE = false;
    MAXLEVEL = 0;
    runs.clear();
    int32_t shown = 0;
    each_frame = [&](int32_t F) {
        if (F == 0) shown++;
        click(shown == 1 ? NEWGAME_ONEOFF : 1, F, 2);
    };
    EXPECT_TRUE(act_on_menu(MM_NEWGAME));
    EXPECT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(runs, (std::vector<std::string>{"run 99", "run 0"}));
}
