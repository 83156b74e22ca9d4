// The demo trees are where the game is played, and the build makes them again whenever the data
// changes.  A rebuild after a data change brings the changed data and keeps what the game wrote
// for its player there: the saved run, the settings and the statistics, in the developer tree
// (plain files) and in the normal tree (scrambled twins); also after a rebuild that failed.
#include <filesystem>
#include <string>
#include <vector>

#include "framework/textfile.h"
#include "game/campaign/gamefiles.h"
#include "game/campaign/runrecord.h"
#include "game/gamedir_fixture.h"
#include "model/kormain.h"

namespace {

const std::string MAKETREE = std::string(KR_SOURCE_DIR) + "/data/make_tree.cmake";

struct TreeRebuild : GameDir {
    FILETYP plain[FILEN];
    void SetUp() override {
        GameDir::SetUp();
        for (int32_t i = 0; i < FILEN; i++) plain[i] = FILES[i];
        std::filesystem::copy(std::string(KR_SOURCE_DIR) + "/data/tree", dir.path + "/src",
                              std::filesystem::copy_options::recursive);
    }

    // Makes the developer tree, then the normal tree packed from it, as the build does;
    // KORPACK replaces our packer, so a rebuild can fail half-way.  Returns cmake's status for
    // the normal tree.
    int build(const std::string& KORPACK = KR_KORPACK) {
        const std::string gen = std::string("-DGEN=") + KR_GEN_TREE;
        const std::string src = "-DSRC=" + dir.path + "/src", dev = dir.path + "/dev";
        ProcessResult d = run_process(KR_CMAKE, {src, gen, "-DDST=" + dev, "-P", MAKETREE}, dir.path);
        EXPECT_EQ(d.status, 0) << d.out;
        ProcessResult n = run_process(
            KR_CMAKE,
            {src, gen, "-DDST=" + dir.path + "/normal", std::string("-DCTXTOOL=") + KR_CTXTOOL,
             "-DSTAMP=" + dir.path + "/normal.stamp", "-DKORPACK=" + KORPACK, "-DDEVTREE=" + dev, "-P", MAKETREE},
            dir.path);
        return n.status;
    }

    // The game's file table on tree TREE, as the program sets it up when started there.
    void enter(const std::string& TREE) {
        for (int32_t i = 0; i < FILEN; i++) FILES[i] = plain[i];
        DEVPLACE = DEVMODE = false;
        TXTEXTS = "txt";
        MISEXTS = "mis";
        std::filesystem::current_path(dir.path + "/" + TREE);
        set_installation(file_exists("devflag.txt"));
        TEXT_INIT(FILES, FILEN);
    }
    void leave() { std::filesystem::current_path(dir.path); }

    // The first line of file FID, read as the game reads it.
    static std::string first_line(int32_t FID) {
        if (TEXT_OPENREAD(FID) != 0) return "(unreadable)";
        TEXT_READLN(FID);
        TEXT_CLOSE(FID);
        return TEXT_LASTLINE;
    }
    // Whether file FID holds the line LINE.
    static bool holds(int32_t FID, const std::string& LINE) {
        if (TEXT_OPENREAD(FID) != 0) return false;
        bool found = false;
        while (!found && !TEXT_EOF(FID)) {
            TEXT_READLN(FID);
            found = TEXT_LASTLINE == LINE;
        }
        TEXT_CLOSE(FID);
        return found;
    }
};

const char* const TREES[] = {"dev", "normal"};

}  // namespace

TEST_F(TreeRebuild, ARebuildAfterADataChangeKeepsTheStoredRunTheSettingsAndTheStatistics) {
    ASSERT_EQ(build(), 0);
    for (const char* tree : TREES) {
        SCOPED_TRACE(tree);
        enter(tree);
        EXPECT_EQ(first_line(FID_SPL), "0, 1.000") << "a new tree takes the source's";
        RESET_KRGAME();
        KRGAME.LVL = 4;
        KRGAME.HP = 0.5;
        WRITE_KRGAME();
        WRITE_INI(FID_CFG, "brightness", "7");
        WRITE_INI(FID_STS, "maxlevel", "3");
        ASSERT_FALSE(ISERROR()) << error_message();
        leave();
    }

    // The data changes, the default settings among them, and the trees are made again; once
    // the packer fails half-way, and the next rebuild must still find the player's files.
    write_file(dir.path + "/src/objectdef/tuning.txt",
               read_file(dir.path + "/src/objectdef/tuning.txt") + "// retuned\r\n");
    write_file(dir.path + "/src/config.txt", "brightness: -20\r\n");
    EXPECT_NE(build("/nonexistent/korpack"), 0);
    ASSERT_EQ(build(), 0);

    for (const char* tree : TREES) {
        SCOPED_TRACE(tree);
        enter(tree);
        EXPECT_TRUE(holds(FID_TUN, "// retuned")) << "the changed data is in the tree";
        EXPECT_EQ(first_line(FID_SPL), "4, 0.500");
        LOAD_KRGAME();
        EXPECT_EQ(KRGAME.LVL, 4);
        EXPECT_EQ(KRGAME.HP, 0.5);
        EXPECT_EQ(READ_INI(FID_CFG, "brightness", "?"), "7");
        EXPECT_EQ(READ_INI(FID_STS, "maxlevel", "?"), "3");
        EXPECT_FALSE(ISERROR()) << error_message();
        leave();
        EXPECT_FALSE(file_exists(dir.path + "/" + tree + ".player")) << "nothing is left aside";
    }
}
