// The program itself, started in copies of our two demo trees under the test display with
// OpenAL's null device: it must reach the main loop and end cleanly when asked to close, and a
// broken installation must end with status 1, a crash report naming the cause, and the saved run
// untouched.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/krtest.h"
#include "world/korobjs.h"

namespace {

const std::string KORVATH = std::string(KR_BINARY_DIR) + "/app/korvath";

struct Started {
    ProcessResult result;
    std::vector<std::string> log;
    std::string report;
};

// Starts the program in DIR as it is.  Once its main loop has begun it is asked to close, as the
// window manager asks; a run that never gets there ends by itself.
Started run_in(const TempDir& dir) {
    Started s;
    std::thread closer;
    std::atomic<bool> ended{false};
    const std::string log = dir.path + "/output/log.txt";
    // The milestone must be this run's.
    std::filesystem::remove(log);
    s.result = run_process(KORVATH, {}, dir.path, {"KR_NO_EDITOR=1", "ALSOFT_DRIVERS=null"}, [&](int PID) {
        closer = std::thread([&, PID] {
            for (int i = 0; i < 1200 && !ended; i++) {
                const std::vector<std::string> l = file_exists(log) ? log_texts(log) : std::vector<std::string>{};
                if (std::find(l.begin(), l.end(), "begin main loop") != l.end()) {
                    kill(PID, SIGTERM);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    });
    ended = true;
    if (closer.joinable()) closer.join();
    s.log = log_texts(log);
    if (file_exists(dir.path + "/error.txt")) s.report = read_file(dir.path + "/error.txt");
    return s;
}

// Starts the program in a copy of demo tree TREE, changed by BREAK first.
Started start_in(const TempDir& dir, const std::string& TREE, const std::function<void()>& BREAK = {}) {
    std::filesystem::copy(std::string(KR_BINARY_DIR) + "/tree/" + TREE, dir.path,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    if (BREAK) BREAK();
    return run_in(dir);
}

bool logged(const Started& S, const std::string& TEXT) {
    return std::find(S.log.begin(), S.log.end(), TEXT) != S.log.end();
}

}  // namespace

TEST(Program, StartsInBothTreesAndReachesTheMainLoop) {
    for (const char* tree : {"dev", "normal"}) {
        SCOPED_TRACE(tree);
        TempDir dir;
        Started s = start_in(dir, tree);
        EXPECT_EQ(s.result.status, 0) << s.result.out;
        EXPECT_TRUE(s.report.empty()) << s.report;
        // The start-up's milestones, in their order.
        const std::vector<std::string> milestones = {
            "begin", "v 17", "desired audiodevice loaded", "desired display loaded", "opengl extensions loaded",
            "begin of loading thread", "spritepack loaded", "sound features loaded", "object-definitions prepared",
            "end of loading thread", "data loaded", "begin main loop", "NO ERROR"};
        size_t at = 0;
        for (const std::string& m : milestones) {
            auto it = std::find(s.log.begin() + static_cast<long>(at), s.log.end(), m);
            ASSERT_NE(it, s.log.end()) << "missing or out of order: " << m;
            at = static_cast<size_t>(it - s.log.begin());
        }
        // After "data loaded": the byte sizes of the world's object and particle pools.
        auto loaded = std::find(s.log.begin(), s.log.end(), "data loaded");
        ASSERT_NE(loaded, s.log.end());
        EXPECT_EQ(*(loaded + 1), "memory, object-instances: " + std::to_string(sizeof(IOBJS)));
        EXPECT_EQ(*(loaded + 2), "memory, particle-instances: " + std::to_string(sizeof(POBJS)));
        // The settings file was rewritten with the effective display, mode and audio device.
        std::string cfg = std::string(tree) == "dev" ? "config.txt" : "config.ctx";
        EXPECT_GT(std::filesystem::file_size(dir.path + "/" + cfg), 0u);
        if (std::string(tree) == "dev") {
            std::string text = read_file(dir.path + "/config.txt");
            for (const char* key : {"display:", "resolution_window:", "audio_device:"})
                EXPECT_NE(text.find(key), std::string::npos) << key;
        }
    }
}

TEST(Program, ABrokenInstallationEndsWithStatusOneAndKeepsTheSavedRun) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> breakit;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"missing sprite pack", [](const std::string& d) { std::filesystem::remove(d + "/grafic/imgpack.dat"); },
         "grafic/imgpack.dat"},
        {"missing strings file",
         [](const std::string& d) { std::filesystem::remove(d + "/objectdef/strings_en.txt"); },
         "objectdef/strings_en.txt"},
        {"broken definition",
         [](const std::string& d) {
             for (const auto& f : std::filesystem::directory_iterator(d + "/objectdef/ship")) {
                 std::string text = read_file(f.path().string());
                 size_t p = text.find("ForcefieldScatter:");
                 ASSERT_NE(p, std::string::npos);
                 text.insert(p + 18, " 12");  // a mask that is not binary
                 write_file(f.path().string(), text);
                 break;
             }
         },
         "is not binary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string before;
        Started s = start_in(dir, "dev", [&] {
            c.breakit(dir.path);
            before = read_file(dir.path + "/campaign/savegame.txt");
        });
        EXPECT_EQ(s.result.status, 1);
        EXPECT_NE(s.report.find(c.message), std::string::npos) << s.report;
        ASSERT_FALSE(s.log.empty());
        EXPECT_TRUE(s.log.back().starts_with("ERROR: ")) << s.log.back();
        EXPECT_FALSE(logged(s, "data loaded"));
        EXPECT_EQ(read_file(dir.path + "/campaign/savegame.txt"), before);
    }
}

TEST(Program, ADeveloperInstallationExchangesItsTextsWithTheTranslators) {
    TempDir dir;
    const std::string clip = dir.path + "/clipboard_main.xml";
    const std::string episodes = dir.path + "/campaign/main/episode.txt";

    // The first start finds no exchange file and writes one per campaign.
    Started s = start_in(dir, "dev");
    ASSERT_EQ(s.result.status, 0) << s.report;
    EXPECT_TRUE(logged(s, "text export done"));
    ASSERT_TRUE(file_exists(clip));
    const std::string exported = read_file(clip);
    const std::string before = read_file(episodes);

    // Taken back unchanged, it changes nothing and is not written again.
    s = run_in(dir);
    ASSERT_EQ(s.result.status, 0) << s.report;
    EXPECT_TRUE(logged(s, "text import done"));
    EXPECT_FALSE(logged(s, "text export done"));
    for (const std::string& l : s.log) EXPECT_FALSE(l.starts_with("text changed: ")) << l;
    EXPECT_EQ(read_file(episodes), before);
    EXPECT_EQ(read_file(clip), exported);

    // A translated episode name reaches the episode file.
    std::string edited = exported;
    const size_t at = edited.find("Menus");
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, 5, "Main menus");
    write_file(clip, edited);
    s = run_in(dir);
    ASSERT_EQ(s.result.status, 0) << s.report;
    EXPECT_TRUE(logged(s, "text changed: campaign/main/episode.txt"));
    EXPECT_NE(read_file(episodes).find("#en#Main menus"), std::string::npos);

    // A shipped installation has no exchange files.
    TempDir normal;
    s = start_in(normal, "normal");
    ASSERT_EQ(s.result.status, 0) << s.report;
    EXPECT_FALSE(file_exists(normal.path + "/clipboard_main.xml"));
}
