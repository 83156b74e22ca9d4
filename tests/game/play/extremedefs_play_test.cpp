// Definition values at the ends of the 32-bit range, in the fields play multiplies into places
// and counts, are held when read with a warning naming file, line and field; the demo mission
// then plays 600 frames headless with the world sound after every frame and no fatal error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demoplay_fixture.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/play/missionplay.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/kortypes.h"
#include "support/datadir_fixture.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

constexpr int32_t FRAMES = 600;

uint32_t fake_ticks = 1000;
// Each call moves the time on by 20, so the first returns 1020 and the run does not depend on the
// machine's speed. The value carries over from the first pass to the second and never goes back.
uint32_t next_tick() { return fake_ticks += 20; }
uint32_t fixed_seed() { return 4711; }

int32_t frames = 0;
std::string first_fault;
// Hooked in as the mission's phase step. The world is checked before the count goes up, so the
// first call reports as frame 0. Only the first fault is kept, since later ones may just follow
// from it, and call 600 sets IGS_STOP.
void checked_frames() {
    if (first_fault.empty()) {
        const std::string fault = VALIDATE_WORLD();
        if (!fault.empty()) first_fault = "frame " + std::to_string(frames) + ": " + fault;
    }
    PLAY.INGAMESTATE = ++frames >= FRAMES ? IGS_STOP : IGS_RUNNING;
}

// An unknown name or an index past the array gives a default record instead of a bad access. That
// record is static, so the returned reference stays valid.
template <class REC>
const REC& model(const std::vector<REC>& ARRAY, const STRINGLIST& NAMES, const char* NAME) {
    const int32_t i = SEARCH_STRINGLIST(NAMES, NAME);
    static const REC none{};
    return i >= 0 && static_cast<size_t>(i) < ARRAY.size() ? ARRAY[static_cast<size_t>(i)] : none;
}

struct FIELDCASE {
    const char* FILE;   // under objectdef/
    const char* FIELD;  // its label in the file
    const char* LOW;    // what the lowest int32 is held to, as the warning says it
    const char* HIGH;   // and the highest
    // A function rather than a value, because the arrays are filled only when the tree is loaded,
    // once in each pass.
    double (*READ)();   // the value read
    double LOWHELD, HIGHHELD;
};

// The decimal point in LOW also tells the test that a field is real, so the texts must keep the
// form the warning uses.
const FIELDCASE FIELDS[] = {
    {"missile/ms_fireball.txt", "SPEEDSCATTER", "0", "10000",
     [] { return double(model(MISSLEARRAY, MISSLENAMELIST, "ms_fireball").SPEEDSCATTER); }, 0, 10000},
    {"missile/ms_fireball.txt", "SRCIMPULSE", "-100.000", "100.000",
     [] { return model(MISSLEARRAY, MISSLENAMELIST, "ms_fireball").SRCIMPULSE; }, -100, 100},
    {"missile/ms_terran_towhook.txt", "CHAINOFS", "-100.000", "100.000",
     [] { return model(MISSLEARRAY, MISSLENAMELIST, "ms_terran_towhook").CHAINOFS; }, -100, 100},
    {"chain/ch_towline.txt", "CHAINFRICTION", "0.000", "1.000",
     [] { return model(CHAINARRAY, CHAINNAMELIST, "ch_towline").CHAINFRICTION; }, 0, 1},
    {"weapon/wp_terra_arms_s_collider.txt", "RECOIL", "-1000.000", "1000.000",
     [] { return model(WEAPONARRAY, WEAPONNAMELIST, "wp_terra_arms_s_collider").RECOIL; }, -1000, 1000},
    {"explosion/ex_hit_s.txt", "Size", "-1", "4096",
     [] { return double(model(EXPLOSIONARRAY, EXPLOSIONNAMELIST, "ex_hit_s").SIZE); }, -1, 4096},
};

// Sets the field's line of FILE to VALUE; the number of that line, 0 when the file lacks it.
int32_t set_field(const std::string& FILE, const std::string& FIELD, const std::string& VALUE) {
    // Binary mode keeps the carriage return at the end of each line read, which is why the
    // replaced line brings its own.
    std::ifstream in(FILE, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    in.close();
    int32_t at = 0;
    for (size_t i = 0; i < lines.size() && at == 0; i++)
        if (lines[i].rfind(FIELD + ":", 0) == 0) {
            lines[i] = FIELD + ": " + VALUE + "\r";
            // Counted from 1, as the warning counts. Lines are replaced and never added, so
            // setting a second field in the same file, as with ms_fireball.txt, leaves the first
            // number right.
            at = static_cast<int32_t>(i + 1);
        }
    std::ofstream out(FILE, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << '\n';
    return at;
}

class ExtremeDefinitions : public testing::Test {
protected:
    void TearDown() override {
        reset_mission_hooks();
        TIMERHOOKS.tick_source = TIMER_HOOKS{}.tick_source;
        MYRANDOMHOOKS = MYRANDOM_HOOKS{};
        reset_mylog();
    }
};

}  // namespace

TEST_F(ExtremeDefinitions, AreHeldWhenReadAndTheDemoMissionPlaysSoundly) {
    FatalTrap trap;
    // Each pass works on a fresh copy of the tree, so the lowest values are gone when the highest
    // are set.
    for (const bool low : {true, false}) {
        SCOPED_TRACE(low ? "lowest" : "highest");
        const std::string value = low ? "-2147483648" : "2147483647";
        DEMOTREETYP tree;
        copy_demo_tree(tree);
        ASSERT_TRUE(tree.COPY) << "the build makes the demo tree";
        std::vector<int32_t> lines;
        for (const FIELDCASE& f : FIELDS) {
            lines.push_back(set_field(tree.DIR + "/objectdef/" + f.FILE, f.FIELD, value));
            // Without this check a renamed field would leave the file unchanged.
            ASSERT_GT(lines.back(), 0) << f.FILE << " has no " << f.FIELD;
        }
        // The log is opened before the tree is loaded, because the warnings are written during the
        // load.
        LOGCREATE(tree.COPY->path, "log.txt");
        load_demo_tree(tree);
        ASSERT_TRUE(tree.loaded) << error_message();
        const std::vector<std::string> log = log_texts(tree.COPY->path + "/log.txt");
        for (size_t k = 0; k < std::size(FIELDS); k++) {
            const FIELDCASE& f = FIELDS[k];
            SCOPED_TRACE(f.FIELD);
            const std::string file = std::filesystem::path(f.FILE).filename().string();
            // A real field says its values with three decimals.
            const bool real = std::string(f.LOW).find('.') != std::string::npos;
            // For the lowest value SPEEDSCATTER must read "-2147483648 held to 0", while the real
            // SRCIMPULSE reads "-2147483648.000 held to -100.000".
            const std::string warning = "WARNING:  - " + file + " - line " + std::to_string(lines[k]) + ": " + f.FIELD +
                                        " " + value + (real ? ".000" : "") + " held to " + (low ? f.LOW : f.HIGH);
            int32_t seen = 0;
            for (const std::string& l : log) seen += l == warning;
            EXPECT_EQ(seen, 1) << "one warning: " << warning;
            EXPECT_EQ(f.READ(), low ? f.LOWHELD : f.HIGHHELD);
        }

        const std::string fault = fatal_message([] {
            GET_CAMPAIGNS(0);
            SET_CAMPAIGN(SYSCAMPAIGN);
            LOADMISSION("mis001.mis");
        });
        ASSERT_EQ(fault, "");
        // Clears the hooks before the test's own goes in, so checked_frames alone decides when the
        // mission stops.
        reset_mission_hooks();
        MISSIONHOOKS.CONTROL_MISSIONSCOPE = checked_frames;
        TIMERHOOKS.tick_source = next_tick;
        MYRANDOMHOOKS.clock_seed_source = fixed_seed;
        VIEW = VIEWS;
        frames = 0;
        first_fault.clear();
        EXPECT_EQ(fatal_message([] { GAME(M_DEMO); }), "");
        // Exactly 600 shows that play neither broke off early nor ran another frame after the
        // stop.
        EXPECT_EQ(frames, FRAMES);
        EXPECT_EQ(first_fault, "") << "the world stays sound in every frame";
        init_world_pools();
        reset_world_sound();
        unload_demo_tree(tree);
    }
}
