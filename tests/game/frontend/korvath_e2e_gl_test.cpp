// The program itself, started in copies of our two demo trees under the test display with
// OpenAL's null device and driven by input scripts on a fixed tick: it plays the first intro
// until Escape breaks it off, shows the main menu, and ends with status 0 and the saved run
// written, whether exit is chosen or the window is asked to close.  A broken installation must
// end with status 1, a crash report naming the cause, and the saved run untouched.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/programrun.h"
#include "world/world.h"

namespace {

const std::string KORVATH = std::string(KR_BINARY_DIR) + "/app/korvath";

// Escape during the first intro, then Escape in the main menu, which chooses exit.
const std::string ESCAPE_TO_EXIT =
    "wait_log INTRO1.MIS read\n"
    "key Escape\n"
    "wait_log MNU_MAIN.MIS read\n"
    "frames 3\n"
    "key Escape\n" +
    NOTENDED;
// The same, with a picture of the menu taken before it closes.
const std::string ESCAPE_TO_EXIT_SHOT =
    "wait_log INTRO1.MIS read\n"
    "key Escape\n"
    "wait_log MNU_MAIN.MIS read\n"
    "frames 3\n"
    "shot menu.ppm\n"
    "key Escape\n" +
    NOTENDED;
// The same way into the menu, then the window is asked to close.
const std::string CLOSE_IN_MENU =
    "wait_log INTRO1.MIS read\n"
    "key Escape\n"
    "wait_log MNU_MAIN.MIS read\n"
    "frames 3\n"
    "close\n" +
    NOTENDED;

// The first intro broken off after 100 frames of its own, then exit from the main menu.
const std::string INTRO_FOR_100_FRAMES =
    "wait_log INTRO1.MIS read\n"
    "frames 100\n"
    "key Escape\n"
    "wait_log MNU_MAIN.MIS read\n"
    "frames 3\n"
    "key Escape\n" +
    NOTENDED;

using Started = ProgramRun;

Started run_in(const TempDir& dir, const std::string& SCRIPT = ESCAPE_TO_EXIT) { return run_korvath(dir, SCRIPT); }

// Starts the program in a copy of demo tree TREE, changed by BREAK first.
Started start_in(const TempDir& dir, const std::string& TREE, const std::function<void()>& BREAK = {}) {
    copy_demo_tree(dir, TREE, BREAK);
    return run_in(dir);
}

// The stored run's file in a copied tree, made to look written long ago, so a run that writes
// it can be told from one that does not.
struct SavedRun {
    std::string path;
    std::filesystem::file_time_type old;
};

SavedRun age_saved_run(const TempDir& dir, const std::string& TREE) {
    SavedRun r{dir.path + "/campaign/savegame." + (TREE == "dev" ? "txt" : "ctx"), {}};
    r.old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    std::filesystem::last_write_time(r.path, r.old);
    return r;
}

bool written_since(const SavedRun& R) { return std::filesystem::last_write_time(R.path) > R.old; }

// The checksum line the end of the first intro logged, "" when there is none.
std::string intro_checksum(const Started& S) {
    auto at = std::find(S.log.begin(), S.log.end(), "mission campaign/main/mission/INTRO1.MIS read");
    for (; at != S.log.end(); ++at)
        if (at->starts_with("world checksum ")) return *at;
    return "";
}

}  // namespace

TEST(Program, StartsInBothTreesAndReachesTheMainLoop) {
    for (const char* tree : {"dev", "normal"}) {
        SCOPED_TRACE(tree);
        TempDir dir;
        Started s = start_in(dir, tree);
        EXPECT_EQ(s.result.status, 0) << s.result.out << s.report;
        EXPECT_TRUE(s.report.empty()) << s.report;
        // The start-up's milestones, in their order.
        const std::vector<std::string> milestones = {"begin",
                                                     "v 17",
                                                     "desired audiodevice loaded",
                                                     "desired display loaded",
                                                     "opengl extensions loaded",
                                                     "begin of loading thread",
                                                     "spritepack loaded",
                                                     "sound features loaded",
                                                     "object-definitions prepared",
                                                     "end of loading thread",
                                                     "data loaded",
                                                     "begin main loop",
                                                     "end main loop",
                                                     "NO ERROR"};
        in_order(s, milestones);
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

TEST(Program, EscapeBreaksOffTheFirstIntroAndThenChoosesExitInTheMainMenu) {
    for (const std::string tree : {"dev", "normal"}) {
        SCOPED_TRACE(tree);
        TempDir dir;
        copy_demo_tree(dir, tree);
        SavedRun saved = age_saved_run(dir, tree);
        std::string stored;
        if (tree == "dev") {
            // A run stored at level 4 must come back as it was read, not as an empty one.
            stored = read_file(saved.path);
            ASSERT_TRUE(stored.starts_with("0, 1.000\r\n"));
            stored.replace(0, 8, "4, 0.500");
            write_file(saved.path, stored);
            std::filesystem::last_write_time(saved.path, saved.old);
        }
        Started s = run_in(dir, ESCAPE_TO_EXIT_SHOT);
        EXPECT_EQ(s.result.status, 0) << s.result.out << s.report;
        // The menu was on the screen: its buttons over the moving background, not a black frame.
        EXPECT_GT(read_ppm(dir.path + "/menu.ppm").share(not_black), 0.05);
        EXPECT_TRUE(s.report.empty()) << s.report;
        // Only the first intro was played; the menu's background ran until the menu closed.
        in_order(s, {"begin main loop", "mission campaign/main/mission/INTRO1.MIS read", "Arrival maxn ...",
                     "mission campaign/main/mission/MNU_MAIN.MIS read", "Outpost maxn ...", "end main loop",
                     "savegame written", "NO ERROR"});
        EXPECT_FALSE(logged_part(s, "INTRO2")) << all_of(s);
        EXPECT_FALSE(logged(s, "The Shadow maxn ...")) << all_of(s);
        EXPECT_TRUE(written_since(saved));
        if (tree == "dev") {
            EXPECT_EQ(read_file(saved.path), stored);
        }
    }
}

// Left alone, both intros end by their own script, the main menu follows, and Escape there ends
// the program.
TEST(Program, BothIntrosPlayToTheirScriptedEndWithoutInput) {
    TempDir dir;
    copy_demo_tree(dir, "dev");
    Started s = run_in(dir,
                       "wait_log INTRO1.MIS read\n"
                       "wait_log INTRO2.MIS read\n"
                       "wait_log MNU_MAIN.MIS read\n"
                       "frames 3\n"
                       "key Escape\n" +
                           NOTENDED);
    EXPECT_EQ(s.result.status, 0) << s.result.out << s.report;
    EXPECT_TRUE(s.report.empty()) << s.report;
    in_order(s, {"mission campaign/main/mission/INTRO1.MIS read", "mission campaign/main/mission/INTRO2.MIS read",
                 "mission campaign/main/mission/MNU_MAIN.MIS read", "end main loop"});
}

// New game from the main menu opens the new-game screen over its own background.  Escape there
// leads back to the menu, and Escape in the menu ends the program; the one-off button starts a
// run whose level is built behind the load screen and played until the window is closed.
// Clicks are in view units on the test display of 1280 x 800: the menu's entry "New Game" and
// the one-off button.
TEST(Program, NewGameOpensItsScreenWhichLeadsBackToTheMenu) {
    const std::string TO_NEWGAME =
        "wait_log INTRO1.MIS read\n"
        "key Escape\n"
        "wait_log MNU_MAIN.MIS read\n"
        "frames 5\n"
        "shot menu.ppm\n"
        "click 468 258 left\n"
        "wait_log MNU_CALM.MIS read\n"
        "frames 5\n"
        "shot newgame.ppm\n";
    const std::string MAIN = "mission campaign/main/mission/MNU_MAIN.MIS read";
    const std::string CALM = "mission campaign/main/mission/MNU_CALM.MIS read";
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"escape",
         TO_NEWGAME + "key Escape\nframes 30\nkey Escape\n" + NOTENDED,
         {MAIN, CALM, MAIN, "end main loop", "NO ERROR"}},
        {"one-off",
         TO_NEWGAME + "click 466 211 left\nwait_log level built\nframes 30\nclose\n" + NOTENDED,
         {MAIN, CALM, "mission campaign/main/mission/L99.MIS read", "level built", "close request"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        copy_demo_tree(dir, "normal");
        Started s = run_in(dir, c.script);
        std::filesystem::create_directories(std::string(KR_BINARY_DIR) + "/artifacts");
        for (const char* shot : {"menu.ppm", "newgame.ppm"})
            if (file_exists(dir.path + "/" + shot))
                std::filesystem::copy_file(dir.path + "/" + shot,
                                           std::string(KR_BINARY_DIR) + "/artifacts/korvath_e2e_" + shot,
                                           std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(s.result.status, 0) << s.result.out << s.report;
        EXPECT_TRUE(s.report.empty()) << s.report;
        in_order(s, c.order);
        EXPECT_EQ(std::count(s.log.begin(), s.log.end(), CALM), std::count(c.order.begin(), c.order.end(), CALM))
            << all_of(s);
        // The screen's four groups of levels spread wider than the menu's one column: its first
        // group stands in the left quarter, where the menu has only its background.
        EXPECT_GT(read_ppm(dir.path + "/menu.ppm").share(not_black), 0.05);
        const double menu = read_ppm(dir.path + "/menu.ppm").share(not_black, 0, 0.25);
        const double newgame = read_ppm(dir.path + "/newgame.ppm").share(not_black, 0, 0.25);
        EXPECT_GT(newgame, menu * 1.5) << menu << " " << newgame;
    }
}

TEST(Program, ACloseRequestInTheMainMenuEndsTheProgramWithTheSavedRunWritten) {
    for (const std::string tree : {"dev", "normal"}) {
        SCOPED_TRACE(tree);
        TempDir dir;
        copy_demo_tree(dir, tree);
        SavedRun saved = age_saved_run(dir, tree);
        Started s = run_in(dir, CLOSE_IN_MENU);
        EXPECT_EQ(s.result.status, 0) << s.result.out << s.report;
        EXPECT_TRUE(s.report.empty()) << s.report;
        in_order(s, {"begin main loop", "mission campaign/main/mission/MNU_MAIN.MIS read", "close request",
                     "savegame written", "NO ERROR"});
        EXPECT_TRUE(written_since(saved));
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
        {"missing strings file", [](const std::string& d) { std::filesystem::remove(d + "/objectdef/strings_en.txt"); },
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

// A tree without level templates: new game, then the first level on the new-game screen, both
// clicked by their ids.  The builder finds no template on its thread; the program ends with
// status 1 after the load screen, its report naming the level mission, the saved run and the
// statistics as they were.
TEST(Program, ALevelWithoutTemplateEndsTheRunWithStatusOneAndKeepsTheFiles) {
    TempDir dir;
    std::string run, stats;
    Started s = [&] {
        copy_demo_tree(dir, "dev", [&] {
            for (const auto& f : std::filesystem::directory_iterator(dir.path + "/campaign/main/mission")) {
                const std::string name = f.path().filename().string();
                if (name.size() == 7 && name[0] == 'l' && name.ends_with(".mis")) std::filesystem::remove(f.path());
            }
            run = read_file(dir.path + "/campaign/savegame.txt");
            if (file_exists(dir.path + "/campaign/stats.txt")) stats = read_file(dir.path + "/campaign/stats.txt");
        });
        return run_in(dir,
                      "wait_log INTRO1.MIS read\n"
                      "key Escape\n"
                      "wait_log MNU_MAIN.MIS read\n"
                      "frames 5\n"
                      "click_id 1\n"
                      "wait_log MNU_CALM.MIS read\n"
                      "frames 5\n"
                      "click_id 1\n" +
                          NOTENDED);
    }();
    EXPECT_EQ(s.result.status, 1) << s.result.out << all_of(s);
    EXPECT_NE(s.report.find("level mission"), std::string::npos) << s.report;
    EXPECT_FALSE(logged(s, "level built")) << all_of(s);
    EXPECT_EQ(read_file(dir.path + "/campaign/savegame.txt"), run);
    if (file_exists(dir.path + "/campaign/stats.txt")) {
        EXPECT_EQ(read_file(dir.path + "/campaign/stats.txt"), stats);
    }
}

// A disk full to the last byte, as a file-size limit of 0 makes it: no file can grow.  The
// start-up's rewrite of the settings fails; the report cannot be written either, so the message
// must reach the terminal, and the saved run and the settings stay as they were.
TEST(Program, AFullDiskEndsWithStatusOneTheMessageOnTheTerminalAndTheFilesIntact) {
    TempDir dir;
    copy_demo_tree(dir, "dev");
    const std::string run = read_file(dir.path + "/campaign/savegame.txt");
    const std::string settings = read_file(dir.path + "/config.txt");
    OwnDisplay x;
    ASSERT_FALSE(x.name.empty()) << "no X server of its own";
    // Ignored, the limit's signal becomes the write's error, as on a full disk.
    ProcessResult r = run_process("/bin/sh", {"-c", "ulimit -f 0; trap '' XFSZ; exec \"$0\" 2>&1", KORVATH}, dir.path,
                                  {"DISPLAY=" + x.name, "KR_NO_EDITOR=1", "ALSOFT_DRIVERS=null", "KR_FIXED_TICK=20"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("file config.txt.tmp 112\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("The error report could not be written to " + std::filesystem::canonical(dir.path).string() +
                         "/error.txt."),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("The error message is printed above."), std::string::npos) << r.out;
    EXPECT_EQ(read_file(dir.path + "/campaign/savegame.txt"), run);
    EXPECT_EQ(read_file(dir.path + "/config.txt"), settings);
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

// A window only shows the world: the windowed and the headless play of a mission end in the
// same world.  Both trees ask for a window of another shape than the view's logical one, so the
// headless view must take its size from the settings as the window does.
const std::string WINDOWSETTING = "resolution_window: 1024x768\r\n";

TEST(Program, TheFirstIntroEndsInTheSameWorldInEveryRunWithOrWithoutAWindow) {
    std::vector<std::string> windowed;
    for (int run = 0; run < 2; run++) {
        TempDir dir;
        copy_demo_tree(dir, "dev", [&] { write_file(dir.path + "/config.txt", WINDOWSETTING); });
        Started s = run_in(dir, INTRO_FOR_100_FRAMES);
        ASSERT_EQ(s.result.status, 0) << s.result.out << s.report;
        windowed.push_back(intro_checksum(s));
        ASSERT_EQ(windowed.back().size(), std::string("world checksum  after 103 frames").size() + 16) << all_of(s);
    }
    EXPECT_EQ(windowed[0], windowed[1]);

    // The same mission, seed and frames played by the benchmark, without a window.  The benchmark
    // presses Escape in the frame it is told and the end fade follows: a first run measures how
    // many frames the fade adds, so the second presses Escape where the windowed run did.
    const auto frames_of = [](const std::string& LINE) {
        const size_t after = LINE.find(" after ") + 7;
        return std::stoi(LINE.substr(after, LINE.find(' ', after) - after));
    };
    const auto bench_line = [&](int32_t FRAMES) {
        TempDir dir;
        copy_demo_tree(dir, "dev", [&] { write_file(dir.path + "/config.txt", WINDOWSETTING); });
        const ProcessResult bench =
            run_process(std::string(KR_BINARY_DIR) + "/bench/korvath_missionplay_bench",
                        {std::to_string(FRAMES), "intro1"}, dir.path, {"KR_FIXED_TICK=20", "KR_SEED=1"});
        EXPECT_EQ(bench.status, 0) << bench.out;
        const size_t line = bench.out.rfind("world checksum ");
        EXPECT_NE(line, std::string::npos) << bench.out;
        return line == std::string::npos ? std::string() : bench.out.substr(line, bench.out.find('\n', line) - line);
    };
    const int32_t frames = frames_of(windowed[0]);
    const std::string probe = bench_line(frames);
    ASSERT_FALSE(probe.empty());
    const int32_t fade = frames_of(probe) - frames;
    ASSERT_GT(fade, 0) << "a self-running mission ends with its fade: " << probe;
    const std::string headless = bench_line(frames - fade);
    EXPECT_TRUE(headless.ends_with(" after " + std::to_string(frames) + " frames")) << headless;
    EXPECT_EQ(headless, windowed[0]);
}

// The tool mission played as the first intro: a shot of its frame shows the turret's search
// light, green-white where its cone falls, and nothing of that colour once the turret's gun has
// no light.
TEST(Program, TheToolMissionsSearchLightShowsInItsFrame) {
    const std::string SCRIPT =
        "wait_log INTRO1.MIS read\n"
        "frames 60\n"
        "shot tool.ppm\n"
        "key Escape\n"
        "wait_log MNU_MAIN.MIS read\n"
        "frames 3\n"
        "key Escape\n" +
        NOTENDED;
    double share[2] = {};
    for (int lit = 1; lit >= 0; lit--) {
        SCOPED_TRACE(lit ? "with the search light" : "without it");
        TempDir dir;
        copy_demo_tree(dir, "dev", [&] {
            write_file(dir.path + "/config.txt", WINDOWSETTING);
            const std::string missions = dir.path + "/campaign/main/mission/";
            write_file(missions + "intro1.mis", read_file(missions + "mis900.mis"));
            if (!lit) {
                const std::string gun = dir.path + "/objectdef/weapon/wp_outlaw_laser.txt";
                std::string def = read_file(gun);
                const size_t at = def.find("LIGHTPARTICLE: pt_searchlight");
                ASSERT_NE(at, std::string::npos);
                def.replace(at, std::string("LIGHTPARTICLE: pt_searchlight").size(), "LIGHTPARTICLE:");
                write_file(gun, def);
            }
        });
        Started s = run_in(dir, SCRIPT);
        ASSERT_EQ(s.result.status, 0) << s.result.out << s.report;
        const std::string shot = read_file(dir.path + "/tool.ppm");
        const Picture picture = read_ppm(dir.path + "/tool.ppm");
        if (lit) {
            std::filesystem::create_directories(std::string(KR_BINARY_DIR) + "/screenshots");
            write_file(std::string(KR_BINARY_DIR) + "/screenshots/tool_mission_lights.ppm", shot);
        }
        // The search light's colour: green standing out over red and blue.
        share[lit] = picture.share([](Picture::Rgb c) { return c.g - std::max(c.r, c.b) > 40; });
    }
    EXPECT_GT(share[1], 0.002) << "the search light's cone is on screen";
    EXPECT_LT(share[0], share[1] / 10) << "only the search light has its colour";
}
