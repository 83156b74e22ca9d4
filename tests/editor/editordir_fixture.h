// A working folder for the editor's file tests: the game layer's folder fixture, plus the name
// lists a mission file needs, a font that wraps text without a window (every glyph 8 pixels
// wide, 20 high, scaled by 0.5 as the loading thread leaves the font), and the editor's globals
// at their start.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/campaignorganiser.h"
#include "editor/clipboards.h"
#include "editor/editordialogs.h"
#include "editor/episodeblocks.h"
#include "editor/mapeditor.h"
#include "editor/missionlist.h"
#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "game/campaign/campaigns.h"
#include "game/gamedir_fixture.h"
#include "model/kormission.h"

struct EditorDir : GameDir {
    void SetUp() override {
        GameDir::SetUp();
        set_list(RACEDEFNAMELIST, {"terran"});
        set_list(SHIPNAMELIST, {"sh_player"});
        reset_editor_modules();
        DEVPLACE = DEVMODE = true;
        for (int16_t& w : FONTS[0].FONTDAT) w = 8;
        FONTS[0].FONTABSH = 20;
        SELECT_FONT(0);
        CHANGE_FONT(0.5, 0.5);  // FONTH 10
    }
    void TearDown() override {
        reset_editor_modules();
        GameDir::TearDown();  // the missions and lists with the model
    }
    static void reset_editor_modules() {
        for (MISSIONTYP* m : {&MISSION, &BUFFMISSION}) clear_mission(*m);
        reset_campaigns();
        reset_episodeblocks();
        reset_clipboards();
        reset_campaignorganiser();
        reset_editordialogs();
        reset_missionlist();
        reset_mapeditor();
        reset_dialogx();
        reset_fontx();
    }

    static void make_campaign(const std::string& C, const std::vector<std::string>& LINES) {
        std::filesystem::create_directories("campaign/" + C + "/mission");
        write_file("campaign/" + C + "/episode.txt", crlf(LINES));
    }
    // MISSION emptied to a mission SAVEMISSION can write: file FILE, named DE and EN, a blank
    // description line in each language.
    static void blank_mission(const std::string& FILE, const std::string& DE, const std::string& EN) {
        clear_mission(MISSION);
        MISSION.FILENAME = FILE;
        MISSION.NAM = {DE, EN};
        MISSION.DESCLINEN = {1, 1};
        MISSION.DESCRIPTION[0][0] = " ";
        MISSION.DESCRIPTION[1][0] = " ";
    }
    // A mission file of the selected campaign as SAVEMISSION writes it, named NAME in both languages.
    static void write_mission(const std::string& FILE, const std::string& NAME, bool LOCK) {
        blank_mission(FILE, NAME, NAME);
        MISSION.LOCK = LOCK;
        SAVEMISSION();
        ASSERT_FALSE(ISERROR()) << error_message();
    }
    static std::string episode_path(const std::string& C) { return "campaign/" + C + "/episode.txt"; }
    static std::vector<std::string> episode(const std::string& C) { return split_lines(read_file(episode_path(C))); }
    static std::string work_path(const std::string& C) { return "campaign/" + C + "/temp2.txt"; }

    // Selects campaign NR of the list; the test stops when that fails.
    static void select(int32_t NR) {
        SET_CAMPAIGN(NR);
        ASSERT_FALSE(ISERROR()) << error_message();
    }
    // The message of the fatal error F stops with; "" when it ends normally.  An error recorded
    // before does not count.
    static std::string fatal_of(const std::function<void()>& F) {
        reset_myerror();
        return fatal_message(F);
    }
    // The log's entries that start with PREFIX.
    std::vector<std::string> logged_with(const std::string& PREFIX) {
        std::vector<std::string> out;
        for (const std::string& l : log())
            if (l.rfind(PREFIX, 0) == 0) out.push_back(l);
        return out;
    }
};

// A campaign header as the header rewrite writes it, with no episode count yet.
inline std::vector<std::string> header_lines(const std::string& NAME, const std::vector<std::string>& DE,
                                             const std::vector<std::string>& EN) {
    std::vector<std::string> h = {
        "0", "2", "#de#" + NAME + " de", "#en#" + NAME, "0, dummy, 0, terran", "1, 1, 1, 1", "Korvath team", "#de#"};
    h.insert(h.end(), DE.begin(), DE.end());
    h.push_back("#de#");
    h.push_back("#en#");
    h.insert(h.end(), EN.begin(), EN.end());
    h.push_back("#en#");
    return h;
}

inline std::vector<std::string> joined_lines(std::vector<std::string> A, const std::vector<std::string>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// An episode file of the episodes given, each a list of mission files.
inline std::vector<std::string> episode_file(const std::string& NAME,
                                             const std::vector<std::vector<std::string>>& EPISODES) {
    std::vector<std::string> f =
        joined_lines(header_lines(NAME, {"Text"}, {"Text"}), {"// episodes", std::to_string(EPISODES.size())});
    for (size_t e = 0; e < EPISODES.size(); e++) {
        f = joined_lines(f, {"#de#Episode " + std::to_string(e), "#en#Episode " + std::to_string(e),
                             std::to_string(EPISODES[e].size())});
        f = joined_lines(f, EPISODES[e]);
    }
    return f;
}
