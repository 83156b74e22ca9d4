// The program started where the machine, not the game, stops it: a disk with no room left and a
// game folder it may not write to.  Each ends with status 1, the error's own message and one
// plain line saying what is wrong on the terminal, no request to mail a report that was never
// written, no empty error.txt, and every file of the tree as it was.
#include <unistd.h>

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
