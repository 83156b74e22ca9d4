// Our demo data, as the build lays it out, loads through the real readers without a warning,
// in the developer tree (plain files) and in the normal tree (scrambled twins).
#include <filesystem>
#include <string>

#include "framework/textfile.h"
#include "model/kormain.h"
#include "model/korvath.h"
#include "support/krtest.h"

namespace {

void load_tree(const std::string& TREE) {
    FatalTrap trap;
    FILETYP saved[FILEN];
    for (int32_t i = 0; i < FILEN; i++) saved[i] = FILES[i];
    std::string oldcwd = std::filesystem::current_path().string();
    std::filesystem::current_path(TREE);

    set_installation(file_exists("devflag.txt"));
    TEXT_INIT(FILES, FILEN);
    RESETWARNING();
    READ_LANGUAGES();
    READ_RACES();
    READ_PASSIVETYPES();
    READ_WEAPONTYPES();
    choose_language("");
    READ_LETTERINGS();
    READ_SPRITENAMES();
    READ_TUNING();
    EXPECT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    EXPECT_EQ(LANGUAGESHORTNAMELIST.N, 2);
    EXPECT_EQ(RACENAMELIST.N, RACEDEFNAMELIST.N);
    for (const std::string& name : RACENAMELIST.LIST) EXPECT_FALSE(name.empty() || name.starts_with("tag_"));
    EXPECT_GT(TUNING.FTIMEMIN, 0.0);
    EXPECT_LT(TUNING.FTIMECHANGE, 1.0);
    // Projectile speed decays by this factor per 200 ms; it must stay a decay.
    EXPECT_GT(1 - 200 * TUNING.IMPDECFAKR, 0.0);
    EXPECT_LT(1 - 200 * TUNING.IMPDECFAKR, 1.0);

    std::filesystem::current_path(oldcwd);
    for (int32_t i = 0; i < FILEN; i++) FILES[i] = saved[i];
    DEVPLACE = DEVMODE = false;
    TXTEXTS = "txt";
    MISEXTS = "mis";
}

}  // namespace

TEST(DemoData, LoadsInBothTreesWithoutWarnings) {
    for (const char* tree : {"/tree/dev", "/tree/normal"}) {
        SCOPED_TRACE(tree);
        std::string path = std::string(KR_BINARY_DIR) + tree;
        ASSERT_TRUE(file_exists(path)) << "the build makes " << path;
        load_tree(path);
    }
}
