// The loading thread's body, run here on the main thread in a copy of our demo developer tree
// with OpenAL's null device: it loads the tree, and our packer reads the steps it shares with it
// in the game's order, so every name the packer packs has the index the game gives it.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/exitchain.h"
#include "framework/imagex.h"
#include "framework/mylog.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "game/frontend/startup.h"
#include "model/defkinds.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/loadsteps.h"
#include "model/namelists.h"
#include "support/datadir_fixture.h"

namespace {

std::vector<std::string> STEPSRUN;

void record_step(uint32_t, int32_t STEP) { STEPSRUN.push_back(LOADSTEPS[STEP].NAME); }

// Every list whose indices the packs hold, with the language the letterings were read in.
std::vector<std::vector<std::string>> indexed_names() {
    std::vector<std::vector<std::string>> n = {
        {std::to_string(LANGUAGE)}, LANGUAGESHORTNAMELIST.LIST, RACEDEFNAMELIST.LIST, PSTYPDEFNAMELIST.LIST,
        WPTYPDEFNAMELIST.LIST,      WPTYPNAMELIST.LIST,         SAMPLEFILES.LIST,     SPRITENAMELIST.LIST};
    for (const DEFKINDTYP& k : DEFKINDS) n.push_back(k.NAMES->LIST);
    return n;
}

}  // namespace

TEST(Loading, ThePackerReadsTheStepsItSharesWithTheGameInTheGamesOrder) {
    TempDir tmp;
    std::filesystem::copy(std::string(KR_BINARY_DIR) + "/tree/dev", "tree", std::filesystem::copy_options::recursive);
    std::filesystem::current_path("tree");
    FatalTrap trap;
    const INSTALLATIONTYP saved = save_installation();
    LOGCREATE(tmp.path, "log.txt");
    std::string device = "?";
    SOUND_INIT(device);
    ASSERT_FALSE(ISERROR()) << error_message();
    set_installation(true);
    TEXT_INIT(FILES, FILEN);
    LOADSTEPSHOOKS.load_step_observer = record_step;

    LOADING(nullptr);
    EXPECT_FALSE(ISERROR()) << error_message();
    const std::vector<std::string> game = STEPSRUN;
    const std::vector<std::vector<std::string>> gamenames = indexed_names();
    EXPECT_GT(SPRITENAMELIST.N, 0);
    EXPECT_GT(SHIPNAMELIST.N, 0);
    forget_loaded_data();

    STEPSRUN.clear();
    load_pack_sources();
    EXPECT_FALSE(ISERROR()) << error_message();
    LOADSTEPSHOOKS = LOADSTEPS_HOOKS{};
    const std::vector<std::string>& packer = STEPSRUN;

    // The game's steps that the packer runs too, in the game's order, are the packer's steps.
    std::vector<std::string> shared;
    for (const std::string& s : game)
        if (std::find(packer.begin(), packer.end(), s) != packer.end()) shared.push_back(s);
    EXPECT_EQ(shared, packer);
    EXPECT_NE(std::find(packer.begin(), packer.end(), "definitions"), packer.end());
    EXPECT_TRUE(indexed_names() == gamenames) << "the packer's name lists differ from the game's";

    forget_loaded_data();
    run_exitprocs();  // the sound unit's, registered by SOUND_INIT
    reset_sound();
    reset_mylog();
    restore_installation(saved);
}
