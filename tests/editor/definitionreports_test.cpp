// The balance tables from a small definition set built in code, compared with golden files
// under a decimal-comma locale; a failed write keeps the report before.  Then, in a copy of the
// developer tree, the ship table the factory measures, and the re-read of definitions changed,
// removed and broken on disk.
#include "editor/definitionreports.h"

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "editordir_fixture.h"
#include "framework/imagex.h"
#include "model/defkinds.h"
#include "model/korcommon.h"
#include "model/kortypes.h"
#include "support/datadir_fixture.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;
using lines = std::vector<std::string>;

const std::string GOLDEN = std::string(KR_SOURCE_DIR) + "/tests/fixtures/definitionreports/";
const lines REPORTS = {"passives.txt", "ships.txt", "weapons.txt"};

// The German numeric locale while it lives, so a number written through the C library would
// show a comma.
struct DecimalComma {
    std::string old = std::setlocale(LC_NUMERIC, nullptr);
    bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    ~DecimalComma() { std::setlocale(LC_NUMERIC, old.c_str()); }
};

struct Reports : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        set_list(RACENAMELIST, {"Terrans", "Outlaws"});
        set_list(PSTYPNAMELIST, {"Asteroid", "Debris"});
        set_list(EXPLOSIONNAMELIST, {"ex_small"});
        set_list(PASSIVENAMELIST, {"ps_rock", "ps_ghost"});
        // One sprite of 100 opaque pixels for the rock; the ghost names none.
        SPRITEN = 1;
        SPRITELIST[0].PN = 100;
        PASSIVEARRAY.resize(2);
        PASSIVEARRAY[0].NAM[1] = "Rock";
        PASSIVEARRAY[0].HPFACTOR = 2;
        PASSIVEARRAY[1].NAM[1] = "Ghost";
        PASSIVEARRAY[1].TYP = 1;
        PASSIVEARRAY[1].IMAGE = NONE;
        PASSIVEARRAY[1].HPFACTOR = 5;

        // A bolt without explosion that burns out faster than it hits (damage factors 0.5 and
        // -1.5), and a shell that explodes and steers.
        MISSLEARRAY.resize(2);
        MISSLEMODELTYP& bolt = MISSLEARRAY[0];
        bolt.ERG = 2.5;
        bolt.RATE = 1;
        bolt.DURATION = 30;
        bolt.MAXSPEED = 300;
        bolt.EXPLOSION = NONE;
        bolt.DAMFAC[0] = 0.5;
        bolt.DAMFAC[1] = -1.5;
        MISSLEMODELTYP& shell = MISSLEARRAY[1];
        shell.ERG = 4;
        shell.RATE = 9;
        shell.DURATION = 15;
        shell.MAXSPEED = 150;
        shell.EXPLOSION = 0;
        shell.CONTROL = 1;
        shell.DAMFAC[0] = 7;

        add_gun("Twin Bolt", 0, 0, 10, 1, {1, 3});  // P = (1 + 2) / 2
        add_gun("Never Gun", 0, 0, 10, 1, {1}).FIRESPEC = GCTRLNEVER;
        add_gun("Empty Gun", 1, NONE, 10, 1, {1});
        add_gun("Shell Cannon", 1, 1, 0, 3, {1}).TURNTYP = TTURNABLE;  // no repeat time
        add_gun("Dry Mount", 1, 0, 5, 1, {});                          // no barrels
        add_gun("Quad Bolt", 0, 0, 25, 2, {1, 2, 0, 24});              // P = (1 + 1 + 0 + 1) / 4: bit 4 is no barrel
    }
    void TearDown() override {
        SPRITELIST[0].PN = 0;
        SPRITEN = 0;
        FREE_OBJARRAY(PASSIVEARRAY);
        FREE_OBJARRAY(MISSLEARRAY);
        FREE_OBJARRAY(WEAPONARRAY);
        EditorDir::TearDown();
    }
    static WEAPONMODELTYP& add_gun(const std::string& NAME, int32_t RACE, int32_t MISSLE, int32_t REPEAT,
                                   int32_t SPREAD, const std::vector<int32_t>& MASKS) {
        WEAPONMODELTYP& g = WEAPONARRAY.emplace_back();
        g.NAM[1] = NAME;
        g.RACE = RACE;
        g.MISSLETYP = MISSLE;
        g.GUNREP = REPEAT;
        g.SPREADN = SPREAD;
        g.PIPEN = static_cast<int32_t>(MASKS.size());
        for (size_t k = 0; k < MASKS.size(); k++) g.PIPEMASK[k] = MASKS[k];
        return g;
    }
    static std::string report(const std::string& NAME) { return read_file("output/" + NAME); }
};

TEST_F(Reports, TheTablesOfASmallSetAsWorkedByHand) {
    ASSERT_FALSE(fs::exists("output"));
    {
        DecimalComma comma;
        WRITE_ANALYSIS();
        if (!comma.german) GTEST_LOG_(INFO) << "no German C locale here";
    }
    ASSERT_FALSE(ISERROR()) << error_message();
    for (const std::string& r : REPORTS) {
        SCOPED_TRACE(r);
        EXPECT_EQ(report(r), read_file(GOLDEN + r));
        // Every line ends with CR LF, and no other CR or LF is in it.
        const std::string t = report(r);
        size_t crlf = 0;
        for (size_t i = 0; i + 1 < t.size(); i++) crlf += t.compare(i, 2, "\r\n") == 0;
        EXPECT_EQ(crlf, static_cast<size_t>(std::count(t.begin(), t.end(), '\n')));
        EXPECT_EQ(crlf, static_cast<size_t>(std::count(t.begin(), t.end(), '\r')));
        EXPECT_EQ(t.substr(t.size() - 2), "\r\n");
    }
    // Run again with nothing changed: the same bytes.
    std::vector<std::string> first;
    for (const std::string& r : REPORTS) first.push_back(report(r));
    WRITE_ANALYSIS();
    for (size_t i = 0; i < REPORTS.size(); i++) EXPECT_EQ(report(REPORTS[i]), first[i]) << REPORTS[i];
    EXPECT_EQ(names_in("output"), REPORTS);
}

TEST_F(Reports, AFailedWriteLeavesTheReportBeforeWhole) {
    WRITE_ANALYSIS();
    ASSERT_FALSE(ISERROR()) << error_message();
    const std::string before = report("passives.txt");
    PASSIVEARRAY[0].HPFACTOR = 3;
    TEXTFILEHOOKS.rename = refusing_rename;
    FatalTrap trap;
    const std::string message = fatal_message([] { WRITE_ANALYSIS(); });
    reset_textfile();
    EXPECT_EQ(message.rfind("file passives.txt ", 0), 0u) << message;
    EXPECT_EQ(report("passives.txt"), before);
    EXPECT_EQ(names_in("output"), REPORTS);  // no scratch file left
}

}  // namespace
