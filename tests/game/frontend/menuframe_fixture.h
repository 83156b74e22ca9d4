// The menu screens' test folder: the game's files in a temporary folder with a small system
// campaign "main", the dialog toolkit over the fixed-width test font and recorded GL, the
// screens' letterings, and fakes of the mission play loop and the mission loader that record
// what was loaded and played and run the current screen frame by frame.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/dialogx.h"
#include "framework/dialogx_fixture.h"
#include "game/campaign/campaigns.h"
#include "game/frontend/mainloop.h"
#include "game/frontend/menuframe.h"
#include "game/gamedir_fixture.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/world.h"

namespace menutest {

// The system campaign's episode file: episodes with the given mission file names.
inline std::vector<std::string> episode_file(const std::vector<std::vector<std::string>>& EPISODES) {
    std::vector<std::string> l = {"// version",
                                  "0",
                                  "// number of languages",
                                  "2",
                                  "#de#Haupt",
                                  "#en#Main",
                                  "768, dummy, 0, terran",
                                  "1, 1, 1, 0",
                                  "Korvath team",
                                  "#de#",
                                  "Text",
                                  "#de#",
                                  "#en#",
                                  "Text",
                                  "#en#",
                                  "// number of episodes",
                                  std::to_string(EPISODES.size())};
    int n = 0;
    for (const auto& e : EPISODES) {
        l.push_back("#de#E" + std::to_string(n));
        l.push_back("#en#E" + std::to_string(n++));
        l.push_back(std::to_string(e.size()));
        for (const std::string& f : e) l.push_back(f);
    }
    return l;
}

inline const std::vector<std::vector<std::string>> FRONTEND = {
    {"MENU.MIS", "CALM.MIS"}, {"TOOL.MIS"}, {"SHOW.MIS", "EN_MARAUDER.MIS"}, {"IN1.MIS", "IN2.MIS"}, {"OUT.MIS"}};

// Letterings: the shared dialog words, the main menu's 20 lines and the main loop's questions.
inline std::string menu_text(int K) { return "menu" + std::to_string(K); }

struct MenuDir : GameDir {
    // What the fakes saw, one line each: "load E/M", "play MODE".
    std::vector<std::string> calls;
    // Per frame of a faked mission play, before the screen runs (keys, clicks).
    std::function<void(int32_t FRAME)> each_frame;
    // Outcomes of the self-running missions played, in turn; 0 when the list is used up.
    std::vector<int32_t> outcomes;
    bool warp_blocked_in_play = false;
    bool nobriefing = false;
    int32_t frames_max = 20;

    static inline MenuDir* self = nullptr;

    void SetUp() override {
        GameDir::SetUp();
        dialogtest::DialogTest::reset_modules();
        dialogtest::install_recorders();
        for (int16_t& w : FONTS[0].FONTDAT) w = 8;
        FONTS[0].FONTABSH = 20;
        FONTH = 20;
        VIEW.W = 960;
        VIEW.H = 600;
        TIMERHOOKS.tick_source = dialogtest::fake_ticks;
        dialogtest::fake_now = 1000;
        TIMER_UPDATE();
        DIALOGXHOOKS.DRAW_CURSOR = nullptr;

        std::vector<std::string> letters = {"tag_dialogmulti", "Confirm", "OK", "Cancel", "Back", "Exit",
                                            "tag_mainmenu"};
        for (int k = 1; k <= 20; k++) letters.push_back(menu_text(k));
        letters.push_back("tag_mainloop");
        letters.push_back("Write reports?");
        letters.push_back("Check missions?");
        set_list(LETTERINGLIST, letters);
        IL_CONFIRM = 1;
        IL_OK = 2;
        IL_EXIT = 5;
        IL_MAINMENU = 6;
        IL_MAINLOOP = 27;

        make_campaign(FRONTEND);
        set_list(CAMPAIGNDEFNAMELIST, {"main"});
        SYSCAMPAIGN = 0;
        SET_CAMPAIGN(0);
        ASSERT_FALSE(ISERROR()) << error_message();

        self = this;
        MENUFRAMEHOOKS.GAME = fake_game;
        MENUFRAMEHOOKS.LOAD_MISSIONCEM = fake_load;
    }
    void TearDown() override {
        self = nullptr;
        reset_mainloop();
        reset_menuframe();
        dialogtest::DialogTest::reset_modules();
        clear_mission(MISSION);
        TEXTBUFFN = 0;
        WARPFIELDOFF = false;
        GameDir::TearDown();
    }

    static void make_campaign(const std::vector<std::vector<std::string>>& EPISODES) {
        std::filesystem::create_directories("campaign/main/mission");
        write_file("campaign/main/episode.txt", crlf(episode_file(EPISODES)));
    }

    static void fake_load(int32_t C, int32_t E, int32_t M) {
        self->calls.push_back("load " + std::to_string(C) + ":" + std::to_string(E) + "/" + std::to_string(M));
        MISSION.NOBRIEFING = self->nobriefing;
    }
    // Menu mode runs the current screen until it stops the loop; the other modes take the next
    // outcome.
    static void fake_game(int32_t MODE) {
        self->calls.push_back("play " + std::to_string(MODE));
        self->warp_blocked_in_play = WARPFIELDOFF;
        if (MODE != M_DIALOG) {
            MISSION.RUN.OUTCOME = 0;
            if (!self->outcomes.empty()) {
                MISSION.RUN.OUTCOME = self->outcomes.front();
                self->outcomes.erase(self->outcomes.begin());
            }
            return;
        }
        PLAY.INGAMESTATE = IGS_RUNNING;
        for (int32_t f = 0; f < self->frames_max && PLAY.INGAMESTATE != IGS_STOP && DIALOGPROC != nullptr; f++) {
            frame_clock();
            if (self->each_frame) self->each_frame(f);
            DIALOGPROC();
        }
    }
    static void frame_clock() {
        dialogtest::fake_now += 10;
        TIMER_UPDATE();
    }
    static void key(int32_t CODE) { UPDATE_KEY(CODE, true); }
    // A click into cell K of the element with id ID: pressed this frame, released the next.
    static void click_cell(int32_t ID, int32_t K, int32_t FRAME, int32_t AT) {
        if (FRAME == AT) {
            dialogtest::DialogTest::aim_cell(FIND_OBJ(ID), K);
            UPDATE_MOUSEBUT(1);
        } else if (FRAME == AT + 1) {
            UPDATE_MOUSEBUT(-1);
        }
    }
};

}  // namespace menutest
