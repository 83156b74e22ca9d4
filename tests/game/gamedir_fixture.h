// A working folder for the game layer's file tests: the shared data folder with the game's
// folders and languages; the game's modules are put back to their start afterwards.
#pragma once
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/myinput.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/runrecord.h"
#include "game/play/keybindings.h"
#include "game/play/settings.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/namelists.h"
#include "support/datadir_fixture.h"

struct GameDir : DataFolder {
    void SetUp() override {
        DataFolder::SetUp();
        std::filesystem::create_directories("objectdef");
        std::filesystem::create_directories("campaign");
        set_list(LANGUAGESHORTNAMELIST, {"de", "en"});
        LANGUAGE = 1;
    }
    void TearDown() override {
        DataFolder::TearDown();
        reset_myinput();
        reset_kormain();
        reset_namelists();
        reset_items();
        reset_settings();
        reset_keybindings();
        reset_campaigns();
        reset_runrecord();
    }

    // The renames the text layer makes, to see where a scratch file lived; and a rename that is
    // refused, as a locked target would refuse it.
    static inline std::vector<std::string> renames;
    static int recording_rename(const char* FROM, const char* TO) {
        renames.push_back(std::string(FROM) + " > " + TO);
        return ::rename(FROM, TO);
    }
    static int refusing_rename(const char*, const char*) {
        errno = EACCES;
        return -1;
    }
    // Names in FOLDER, for "no scratch file is left behind".
    static std::vector<std::string> names_in(const std::string& FOLDER) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(FOLDER)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};
