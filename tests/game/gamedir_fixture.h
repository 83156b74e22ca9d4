// A working folder for the game layer's file tests: the real file table installed in a fresh
// temporary folder, the log in it, fatal errors caught; everything is put back afterwards.
#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/textfile.h"
#include "model/kormain.h"
#include "support/krtest.h"

struct GameDir : testing::Test {
    TempDir dir;
    FatalTrap trap;
    FILETYP saved[FILEN];

    void SetUp() override {
        for (int32_t i = 0; i < FILEN; i++) saved[i] = FILES[i];
        std::filesystem::create_directories("objectdef");
        std::filesystem::create_directories("campaign");
        LOGCREATE(dir.path, "log.txt");
        TEXT_INIT(FILES, FILEN);
        text_retry_delay = 0;  // missing files are the point here, not the waiting
        RESETWARNING();
        set_list(LANGUAGESHORTNAMELIST, {"de", "en"});
        LANGUAGE = 1;
    }
    void TearDown() override {
        for (int32_t i = 0; i < FILEN; i++) {
            try {
                TEXT_CLOSE(i);
            } catch (const TextIoError&) {
            }
        }
        for (int32_t i = 0; i < FILEN; i++) FILES[i] = saved[i];
        DEVPLACE = DEVMODE = false;
        TXTEXTS = "txt";
        MISEXTS = "mis";
        LOGCREATED = false;
        text_reset_hooks();
        FREE_STRINGLIST(JOYSTICKGUIDLIST);
        JOYSTICKN = 0;
        STEERINGDEVICE = 0;
        for (STRINGLIST* l : {&LANGUAGESHORTNAMELIST, &ITEMDEFNAMELIST, &RACEDEFNAMELIST, &GAMECTRLNAMELIST,
                              &CAMPAIGNDEFNAMELIST, &CAMPAIGNNAMELIST, &SHIPNAMELIST, &PASSIVENAMELIST})
            FREE_STRINGLIST(*l);
        LANGUAGE = 1;
    }

    static void set_list(STRINGLIST& L, const std::vector<std::string>& ENTRIES) {
        L.LIST = ENTRIES;
        L.N = static_cast<int32_t>(ENTRIES.size());
    }
    // The log's texts, without their times.
    std::vector<std::string> log() { return log_texts(dir.path + "/log.txt"); }
    bool logged(const std::string& TEXT) {
        std::vector<std::string> l = log();
        return std::find(l.begin(), l.end(), TEXT) != l.end();
    }
    // Names in FOLDER, for "no scratch file is left behind".
    static std::vector<std::string> names_in(const std::string& FOLDER) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(FOLDER)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

inline std::string crlf(const std::vector<std::string>& LINES) {
    std::string s;
    for (const std::string& l : LINES) s += l + "\r\n";
    return s;
}
