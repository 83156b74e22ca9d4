// The balance reports and the developer re-read over the demo definitions in a copy of the
// developer tree: the ship table as the factory measures each model alone, and definition files
// changed, removed and broken on disk while the program runs.
#include <filesystem>
#include <string>
#include <vector>

#include "editor/definitionreports.h"
#include "framework/kornum.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "model/tuning.h"
#include "support/datadir_fixture.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;
using lines = std::vector<std::string>;

struct DemoDefinitions : DataFolder {
    DEMOTREETYP tree;
    void SetUp() override {
        DataFolder::SetUp();
        ASSERT_TRUE(file_exists(tree.DIR)) << "the build makes " << tree.DIR;
        copy_demo_tree(tree);
        load_demo_tree(tree);
        ASSERT_TRUE(tree.loaded) << error_message();
        RESETWARNING();
    }
    void TearDown() override {
        init_world_pools();
        unload_demo_tree(tree);
        DataFolder::TearDown();
    }
    // Definition file of model NR of a kind folder ("weapon"), in the tree copy.
    static std::string def_path(const std::string& KIND, const STRINGLIST& NAMES, int32_t NR) {
        return "objectdef/" + KIND + "/" + NAMES.LIST[static_cast<size_t>(NR)] + ".txt";
    }
    // FILE with the line of LABEL given VALUE; the number of that line, from 1.
    static size_t set_value(const std::string& FILE, const std::string& LABEL, const std::string& VALUE) {
        lines l = split_lines(read_file(FILE));
        for (size_t i = 0; i < l.size(); i++)
            if (l[i].rfind(LABEL + ":", 0) == 0) {
                l[i] = LABEL + ": " + VALUE;
                write_file(FILE, crlf(l));
                return i + 1;
            }
        ADD_FAILURE() << FILE << " has no " << LABEL;
        return 0;
    }
};

TEST_F(DemoDefinitions, TheShipTableMeasuresEveryModelAloneInAnEmptyWorld) {
    WRITE_ANALYSIS();
    ASSERT_FALSE(ISERROR()) << error_message();
    const std::string first = read_file("output/ships.txt");
    const lines table = split_lines(first);
    ASSERT_EQ(table.size(), SHIPARRAY.size() + 1);
    for (size_t i = 0; i < SHIPARRAY.size(); i++) {
        const SHIPMODELTYP& m = SHIPARRAY[i];
        const std::string& l = table[i + 1];
        SCOPED_TRACE(l);
        // name 40, race 40, five columns of 8, then the explosion after one blank.
        ASSERT_GE(l.size(), 121u);
        EXPECT_EQ(l.substr(40 - m.NAM[LANGUAGE].size(), m.NAM[LANGUAGE].size()), m.NAM[LANGUAGE]);
        const std::string explosion = m.EXPLOSION >= 0 ? EXPLOSIONNAMELIST.LIST[static_cast<size_t>(m.EXPLOSION)] : "";
        EXPECT_EQ(l.substr(120), " " + explosion);
        EXPECT_GT(std::stod(l.substr(88, 8)), 0) << "mass";
    }
    // Whatever the world held before, each ship is measured alone: a second run amid a crowd
    // writes the same table.
    for (int32_t k = 0; k < 5; k++) GET_SHIP({.SHIPTYP = 0, .X = 40 * k});
    WRITE_ANALYSIS();
    EXPECT_EQ(read_file("output/ships.txt"), first);
}

TEST_F(DemoDefinitions, ChangedFilesAreReadAgainRemovedOnesKeepTheirRecordBrokenOnesStop) {
    const int32_t gun = 0;
    const double scale = WEAPONARRAY[gun].SFAKTOR;
    set_value(def_path("weapon", WEAPONNAMELIST, gun), "GUNREP", "777");
    // A projectile whose rating and scale the preparation derives, its file gone.
    int32_t gone = NONE;
    for (int32_t i = 0; i < MISSLENAMELIST.N && gone == NONE; i++)
        if (MISSLEARRAY[static_cast<size_t>(i)].ERG > 0) gone = i;
    ASSERT_NE(gone, NONE);
    const MISSLEMODELTYP kept = MISSLEARRAY[static_cast<size_t>(gone)];
    const std::string gonefile = def_path("missile", MISSLENAMELIST, gone);
    fs::remove(gonefile);

    REREAD_DEFS();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(WEAPONARRAY[gun].GUNREP, 777);
    EXPECT_DOUBLE_EQ(WEAPONARRAY[gun].SFAKTOR, scale) << "scaled once, as at start-up";
    const MISSLEMODELTYP& m = MISSLEARRAY[static_cast<size_t>(gone)];
    EXPECT_DOUBLE_EQ(m.ERG, kept.ERG);
    EXPECT_DOUBLE_EQ(m.SFAKTOR, kept.SFAKTOR);
    EXPECT_EQ(m.TOTALDURATION, kept.TOTALDURATION);
    EXPECT_EQ(WARNINGCOUNTER(), 1);
    EXPECT_TRUE(
        logged("WARNING: definition file " + gonefile + " is gone; its definition stays as it was read before"));
    EXPECT_TRUE(logged("definitions read again"));

    // A mask that is no binary number stops the re-read with the file and the line.
    const std::string gunfile = def_path("weapon", WEAPONNAMELIST, gun);
    const size_t line = set_value(gunfile, "SPREADMASK", "12");
    const std::string message = fatal_message([] { REREAD_DEFS(); });
    EXPECT_EQ(message,
              "file " + WEAPONNAMELIST.LIST[gun] + ".txt line " + std::to_string(line) + ": mask >12< is not binary");
}

// A whole file gone leaves what it gave: the tuning and the race profiles are read no more, the
// rest of the re-read goes on.
TEST_F(DemoDefinitions, WholeFilesGoneKeepWhatTheyGave) {
    const double accel = TUNING.ACCEL;
    const double hp = RACEARRAY.at(0).HPFACTOR;
    for (const char* f : {"objectdef/tuning.txt", "objectdef/profiles.txt"}) fs::remove(f);
    set_value(def_path("weapon", WEAPONNAMELIST, 0), "GUNREP", "555");
    REREAD_DEFS();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_DOUBLE_EQ(TUNING.ACCEL, accel);
    EXPECT_DOUBLE_EQ(RACEARRAY[0].HPFACTOR, hp);
    EXPECT_EQ(WEAPONARRAY[0].GUNREP, 555);
    EXPECT_EQ(WARNINGCOUNTER(), 2);
    for (const char* f : {"objectdef/tuning.txt", "objectdef/profiles.txt"})
        EXPECT_TRUE(logged("WARNING: file " + std::string(f) + " is gone; what it gave stays as it was read before"))
            << f;
}

}  // namespace
