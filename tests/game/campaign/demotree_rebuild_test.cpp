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

// A campaign made with the editor in the developer tree is the developer's, like the player's
// files: a rebuild keeps its folder, its exchange file and its line of the fan list, listed
// after the source's own entries, also when the source's fan list adds one of its own; what
// the editor changed in a campaign of the source is replaced.
TEST_F(TreeRebuild, ARebuildKeepsTheCampaignsTheEditorMadeAndTheirFanListLines) {
    ASSERT_EQ(build(), 0);
    const std::string dev = dir.path + "/dev";
    std::filesystem::create_directories(dev + "/campaign/Nova/mission");
    std::filesystem::create_directories(dev + "/campaign/Empty/mission");
    write_file(dev + "/campaign/Nova/episode.txt", "made in the editor\r\n");
    write_file(dev + "/campaign/Nova/mission/dummy.mis", "the seed\r\n");
    write_file(dev + "/clipboard_Nova.xml", "<campaign>\r\n");
    write_file(dev + "/campaign/campaignfan.txt", read_file(dev + "/campaign/campaignfan.txt") + "Nova\r\nEmpty\r\n");
    write_file(dev + "/campaign/main/episode.txt", "changed in the editor\r\n");
    const std::string sourcemain = read_file(dir.path + "/src/campaign/main/episode.txt");

    // The source gets a user campaign of its own, and its tuning changes so the trees are made again.
    std::filesystem::create_directories(dir.path + "/src/campaign/demo2/mission");
    write_file(dir.path + "/src/campaign/demo2/episode.txt", sourcemain);
    write_file(dir.path + "/src/campaign/campaignfan.txt",
               "// campaigns made with the editor: one folder of campaign/ per line\r\ndemo2");  // no line break
    write_file(dir.path + "/src/objectdef/tuning.txt",
               read_file(dir.path + "/src/objectdef/tuning.txt") + "// retuned\r\n");
    ASSERT_EQ(build(), 0);

    EXPECT_EQ(read_file(dev + "/campaign/Nova/episode.txt"), "made in the editor\r\n");
    EXPECT_EQ(read_file(dev + "/campaign/Nova/mission/dummy.mis"), "the seed\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(dev + "/campaign/Empty/mission"));
    EXPECT_EQ(read_file(dev + "/clipboard_Nova.xml"), "<campaign>\r\n");
    EXPECT_EQ(split_lines(read_file(dev + "/campaign/campaignfan.txt")),
              (std::vector<std::string>{"// campaigns made with the editor: one folder of campaign/ per line", "demo2",
                                        "Nova", "Empty"}));
    EXPECT_EQ(read_file(dev + "/campaign/main/episode.txt"), sourcemain);
    EXPECT_TRUE(std::filesystem::is_directory(dev + "/campaign/demo2"));
    EXPECT_FALSE(file_exists(dev + ".fanlist"));
    EXPECT_FALSE(file_exists(dev + ".player"));
}
