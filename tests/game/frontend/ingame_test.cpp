// The in-game menu over a level: each way back to play in the frame it is chosen, the key
// overview and the options on the stack above it, self-destruction and when it is offered; the
// screens' frame going on with play when their stack empties over a level.
#include "game/frontend/ingame.h"

#include <string>
#include <vector>

#include "framework/myinput.h"
#include "game/frontend/options.h"
#include "game/play/pause.h"
#include "model/gamectrl.h"
#include "screens_fixture.h"
#include "world/testworld.h"

using menutest::ScreensDir;

namespace {

struct InGame : ScreensDir {
    int32_t ship = NONE;
    static inline int32_t options_frames = 0;

    void SetUp() override {
        ScreensDir::SetUp();
        reset_test_world();
        std::vector<std::string> l = LETTERINGLIST.LIST;
        IL_BACK = 4;
        IL_INGAME = static_cast<int32_t>(l.size());
        for (const char* t : {"tag_ingame", "Continue", "Keys", "Options", "Self-destruct"}) l.push_back(t);
        set_list(LETTERINGLIST, l);
        set_list(GAMECTRLGROUPNAMELIST, {"Moving", "Combat", "Map", "Inventory", "Crafting", "Other", "Developer"});
        ship = add_plain_ship(add_ship_model(add_rect_sprite(20, 20)), 0, 0);
        VIEW.REFOBJ = ship;
        MISSION.RUN.OUTCOME = OUTCOME_NONE;
        PLAY.SCREENSOVERPLAY = true;
        PLAY.INGAMESTATE = IGS_RUNNING;
        options_frames = 0;
        MAINLOOPHOOKS.DO_OPTIONS = [] {
            if (++options_frames == 2) DIALOGEND();
        };
    }
    void TearDown() override {
        reset_pause();
        clear_test_world();
        ScreensDir::TearDown();
    }

    // The menu key as the controls act on it: the pause reason, dialog mode, the menu pushed.
    static void open_menu() {
        START_BREAK(BRIGD);
        DIALOGBEGIN(INGAMEDIALOG);
        GAMEMODE = M_DIALOG;
    }
    // Frames of the current screen, ACT before each (frame numbers from 0).
    static void frames(int32_t N, const std::function<void(int32_t)>& ACT) {
        for (int32_t f = 0; f < N && DIALOGPROC != nullptr; f++) {
            frame_clock();
            ACT(f);
            DIALOGPROC();
        }
    }
};

TEST_F(InGame, EachWayOutReturnsToPlayInTheFrameItIsChosen) {
    struct CASE {
        const char* what;
        int32_t button;
        bool destroyed;
    };
    for (const CASE& c : {CASE{"continue", INGAME_CONTINUE, false}, CASE{"self-destruct", INGAME_SELFDESTRUCT, true}}) {
        SCOPED_TRACE(c.what);
        START_BREAK(1);
        START_BREAK(2);
        open_menu();
        int32_t closed_in = NONE;
        frames(6, [&](int32_t F) {
            click(c.button, F, 2);
            if (closed_in == NONE && F > 2 && DIALOGPROC == nullptr) closed_in = F;
        });
        EXPECT_EQ(DIALOGPROC, nullptr) << "the menu left the stack";
        EXPECT_EQ(DIALOGSTATE, D_FINISH);
        EXPECT_EQ(GAMEMODE, M_ACTION);
        EXPECT_EQ(PLAY.INGAMESTATE, IGS_RUNNING) << "the level goes on";
        EXPECT_EQ(PLAY.GAMEPAUSED & BRIGD, 0);
        EXPECT_EQ((PLAY.GAMEPAUSED & 3) == 0, c.destroyed) << "self-destruction lifts reasons 1 and 2 too";
        EXPECT_EQ((IOBJS[ship].STATE & KILL) != 0, c.destroyed);
        reset_pause();
        reset_myinput();
    }
    // Once the ship is gone there is nothing to destroy: the button cannot be chosen.
    EXPECT_FALSE(selfdestruct_offered());
    MISSION.RUN.OUTCOME = OUTCOME_PLAYERGONE;
    open_menu();
    frames(1, [](int32_t) {});
    ASSERT_NE(element(INGAME_SELFDESTRUCT), nullptr);
    EXPECT_FALSE(element(INGAME_SELFDESTRUCT)->SELECTABLE);
    EXPECT_TRUE(element(INGAME_CONTINUE)->SELECTABLE);
}

TEST_F(InGame, TheKeyOverviewAndTheOptionsReturnToTheRebuiltMenu) {
    open_menu();
    frames(4, [](int32_t F) { click(INGAME_KEYS, F, 1); });
    EXPECT_EQ(DIALOGPROC, SHOW_KEYS);
    ASSERT_NE(element(SHOWKEYS_BACK), nullptr);
    frames(4, [](int32_t F) {
        if (F == 1) key(KEYESCAPE);
    });
    EXPECT_EQ(DIALOGPROC, INGAMEDIALOG) << "back in the menu, not in play";
    EXPECT_EQ(GAMEMODE, M_DIALOG);
    frames(1, [](int32_t) {});
    EXPECT_NE(element(INGAME_OPTIONS), nullptr) << "built again";

    frames(4, [](int32_t F) { click(INGAME_OPTIONS, F, 1); });
    EXPECT_GE(options_frames, 2);
    EXPECT_EQ(DIALOGPROC, INGAMEDIALOG);
    EXPECT_NE(PLAY.GAMEPAUSED & BRIGD, 0) << "still paused under the menu";
}

TEST_F(InGame, TheKeyOverviewShowsTheBindingsOfTheDeviceInUse) {
    constexpr int32_t KEYW = 26, KEYUP = 82;  // scancodes
    GAMECTRLKEY[0][GAMECTRL_AHEAD] = KEYW;
    GAMECTRLKEY[1][GAMECTRL_AHEAD] = KEYUP;
    for (const int32_t device : {0, 1}) {
        SCOPED_TRACE(device);
        STEERINGDEVICE = device;
        JOYSTICKN = device;
        JOYSTICKLIST[0].CONFIGINDEX = 0;  // the first known pad: binding row 1
        DIALOGBEGIN(SHOW_KEYS);
        frames(1, [](int32_t) {});
        const DIALOGOBJTYP* list = element(SHOWKEYS_LIST);
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->N, 1);
        EXPECT_FALSE(list->VSHOW) << "read only: no row marked";
        EXPECT_FALSE(list->DRAGABLE);
        EXPECT_EQ(TEXTBUFF[0], " Moving{Mb400}");
        const std::string want = GET_KEYNAME(device == 0 ? KEYW : KEYUP);
        EXPECT_NE(TEXTBUFF[1].find("{g200} " + want + "{200}"), std::string::npos) << TEXTBUFF[1];
        reset_dialogx();
    }
    STEERINGDEVICE = 0;
    JOYSTICKN = 0;
}

}  // namespace
