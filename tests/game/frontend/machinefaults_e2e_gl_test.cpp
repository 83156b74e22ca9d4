// The program started where the machine, not the game, stops it: a disk with no room left and a
// game folder it may not write to.  Each ends with status 1, the error's own message and one
// plain line saying what is wrong on the terminal, no request to mail a report that was never
// written, no empty error.txt, and every file of the tree as it was; a disk that fills as a won
// level is stored ends the same way.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/programrun.h"

namespace {

const std::string KORVATH = std::string(KR_BINARY_DIR) + "/app/korvath";

// Every file of the tree but the log, with its bytes.
std::map<std::string, std::string> tree_files(const std::string& DIR) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(DIR)) {
        const std::string rel = std::filesystem::relative(e.path(), DIR).string();
        if (e.is_regular_file() && rel.rfind("output/", 0) != 0) files[rel] = read_file(e.path().string());
    }
    return files;
}

// The owner's write permission on DIR and everything in it.
void set_writable(const std::string& DIR, bool ON) {
    const auto how = ON ? std::filesystem::perm_options::add : std::filesystem::perm_options::remove;
    for (const auto& e : std::filesystem::recursive_directory_iterator(DIR))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_write, how);
    std::filesystem::permissions(DIR, std::filesystem::perms::owner_write, how);
}

}  // namespace

TEST(MachineFaults, AFullDiskAndAFolderNotWritableAreSaidPlainlyAndChangeNothing) {
    // Root may write everywhere: the folder is closed to it by running the game as nobody.
    const std::string asnobody = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    for (const bool readonly : {false, true}) {
        TempDir dir;
        copy_demo_tree(dir, "dev");
        const std::string folder = std::filesystem::canonical(dir.path).string();
        // A file size limit of 0 answers every write as a full disk does.
        std::string shell = "ulimit -f 0; trap '' XFSZ;";
        std::string message = "file config.txt.tmp 112";
        std::string plain = "the disk is full: nothing was saved; free some space and start again";
        if (readonly) {
            shell = "";
            message = "file config.txt.tmp 5";
            plain = "the game's folder " + folder +
                    " is not writable: nothing was saved; let the game write there and start again";
            // Nobody may enter the temporary folder and read the tree, not write in it.
            std::filesystem::permissions(dir.path,
                                         std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                         std::filesystem::perm_options::add);
            if (asnobody.empty()) set_writable(dir.path, false);
        }
        SCOPED_TRACE(message);
        const std::map<std::string, std::string> before = tree_files(dir.path);
        const ProcessResult r = run_process(
            "/bin/sh", {"-c", shell + " exec timeout 120 " + (readonly ? asnobody : "") + "\"$0\" 2>&1", KORVATH},
            dir.path, {"KR_NO_EDITOR=1", "ALSOFT_DRIVERS=null", "DISPLAY="});
        if (readonly && asnobody.empty()) set_writable(dir.path, true);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(message + "\n" + plain + "\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("The error message is printed above."), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("mailing"), std::string::npos) << r.out;
        EXPECT_FALSE(std::filesystem::exists(dir.path + "/error.txt"));
        EXPECT_TRUE(tree_files(dir.path) == before) << "no file of the tree changed";
    }
}

// A kill during a save leaves its scratch file beside the file; the next start removes it, says
// so in the log, and plays on with the whole file.  A file of the player's with a name like it
// stays.
TEST(MachineFaults, AScratchFileLeftByAKilledSaveIsRemovedAtTheNextStart) {
    for (const char* tree : {"dev", "normal"}) {
        SCOPED_TRACE(tree);
        TempDir dir;
        copy_demo_tree(dir, tree);
        const bool scrambled = std::string(tree) == "normal";
        const std::string left = scrambled ? "campaign/savegame.txt.ctx" : "campaign/savegame.txt.tmp";
        write_file(dir.path + "/" + left, "3, 0.5\r\nit_weapon_pu");  // broken off mid-line
        write_file(dir.path + "/campaign/stats.txt.tmp.old", "mine\r\n");
        const ProgramRun r = run_korvath(dir, TO_MAIN_MENU + "key Escape\n" + NOTENDED);
        EXPECT_EQ(r.result.status, 0) << all_of(r);
        EXPECT_FALSE(std::filesystem::exists(dir.path + "/" + left));
        EXPECT_TRUE(logged(r, "stale scratch file " + left + " removed")) << all_of(r);
        EXPECT_EQ(read_file(dir.path + "/campaign/stats.txt.tmp.old"), "mine\r\n");
        EXPECT_FALSE(logged_part(r, "WARNING")) << all_of(r);
    }
}

// The disk fills as a won level is stored: the program ends as at a full disk at start-up, the
// stored run and the statistics are as they were before the level, and no scratch file is left.
// The preloaded library turns every write from the run's scratch file on into a full disk's.
TEST(MachineFaults, ADiskThatFillsAsAWonLevelIsStoredIsSaidPlainlyAndChangesNothing) {
    TempDir dir;
    copy_demo_tree(dir, "dev", [&] {
        write_file(dir.path + "/campaign/main/mission/l00.mis", short_level_template("L00 Short win", "win mission"));
    });
    const std::map<std::string, std::string> before = tree_files(dir.path);
    // The program with its error output on the output the test reads.
    TempDir bin;
    const std::string korvath = bin.path + "/korvath";
    write_file(korvath, "#!/bin/sh\nexec '" + KORVATH + "' 2>&1\n");
    std::filesystem::permissions(korvath, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    const char* asan = std::getenv("ASAN_OPTIONS");
    const ProgramRun r =
        run_scripted(korvath, dir, NEWGAME_DEVELOPER + NOTENDED,
                     {"LD_PRELOAD=" + helper_path("diskfull_preload.so"), "KR_DISKFULL_FROM=savegame.txt.tmp",
                      // the preloaded library comes before the sanitizers' runtime, which it does not use
                      "ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"});
    EXPECT_EQ(r.result.status, 1) << r.result.out << all_of(r);
    EXPECT_TRUE(logged_part(r, "L00 Short win")) << "the level was played: " << all_of(r);
    EXPECT_NE(r.result.out.find("file savegame.txt.tmp 112\n"
                                "the disk is full: nothing was saved; free some space and start again\n"),
              std::string::npos)
        << r.result.out;
    EXPECT_EQ(r.result.out.find("mailing"), std::string::npos) << r.result.out;
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/error.txt"));
    // What the start wrote before the disk filled (the settings, the exchange files) stays.
    const std::map<std::string, std::string> after = tree_files(dir.path);
    for (const char* stored : {"campaign/savegame.txt", "campaign/stats.txt"})
        EXPECT_EQ(after.at(stored), before.at(stored)) << stored;
    for (const auto& [name, bytes] : after) EXPECT_FALSE(name.ends_with(".tmp")) << name << " left behind";
}
