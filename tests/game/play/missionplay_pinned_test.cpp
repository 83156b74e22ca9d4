// The demo mission's world, pinned: the first mission of the demo campaign played headless as the
// mission-play benchmark plays it (self-running, by the program's own phases, on the fixed tick
// of 20 ms with a clock seed, the tree's settings read and the view shadow off) ends after 600
// frames in the world whose checksum is written here.  A change meant to leave the world as it
// was (a faster world step) must keep it; one meant to change the world writes the new value,
// and says so.
#include <cstdlib>
#include <string>
#include <vector>

#include "demoplay_fixture.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/timer.h"
#include "game/play/eventpump.h"
#include "game/play/missionplay.h"
#include "game/play/settings.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "support/datadir_fixture.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

constexpr int32_t FRAMES = 600;

MISSIONHOOK phases = nullptr;  // the program's own phase machine
int32_t frame_nr = 0;

// The program's phases, the mission stopped at the end of frame FRAMES.
void phases_for_frames() {
    phases();
    if (++frame_nr == FRAMES) PLAY.INGAMESTATE = IGS_STOP;
}

class PinnedPlay : public DemoPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        // The log and whatever the play writes go to the working folder, a temporary one; the
        // mission and the settings are the tree's.
        LOGCREATE(logdir.path, "log.txt");
        FILES[FID_MIS].DIRNAME = tree.DIR + "/campaign/main/mission";
        FILES[FID_CFG].DIRNAME = tree.DIR;
        // The view takes the window's size from the settings, the world the screen shake's.
        read_display_settings();
        LOAD_CFG();
        ASSERT_FALSE(ISERROR()) << error_message();
    }
    void TearDown() override {
        unsetenv("KR_FIXED_TICK");
        unsetenv("KR_SEED");
        VIEWSHADOWBLOCKED = false;
        reset_settings();
        reset_eventpump();
        reset_timer();
        FILES[FID_MIS].DIRNAME = mission_dir;
        FILES[FID_CFG].DIRNAME = settings_dir;
        DemoPlay::TearDown();
    }
    // Mission mis001 played FRAMES frames as a program started with KR_FIXED_TICK=20 and
    // KR_SEED=SEED plays it; the checksum line its end logged.
    std::string play(const char* SEED) {
        setenv("KR_FIXED_TICK", "20", 1);
        setenv("KR_SEED", SEED, 1);
        // What a program started so holds when its main loop begins.
        reset_eventpump();
        reset_timer();
        reset_myrandom();
        read_fixed_tick();
        if (!LOADMISSION("mis001." + MISEXTS)) return "not loaded: " + error_message();
        reset_mission_hooks();
        phases = MISSIONHOOKS.CONTROL_MISSIONSCOPE;
        MISSIONHOOKS.CONTROL_MISSIONSCOPE = phases_for_frames;
        frame_nr = 0;
        // The front end plays its self-running missions with the view shadow off, and the
        // shade's smoothing is part of the world the checksum hashes.
        VIEWSHADOWBLOCKED = true;
        GAME(M_DEMO);
        if (ISERROR()) return "failed: " + error_message();
        std::string logged = "no checksum logged";
        for (const std::string& l : log_texts(logdir.path + "/log.txt"))
            if (l.starts_with("world checksum ")) logged = l;
        return logged;
    }
    TempDir logdir;
    std::string mission_dir = FILES[FID_MIS].DIRNAME, settings_dir = FILES[FID_CFG].DIRNAME;
};

}  // namespace

// Seed 1 is the benchmark's run; under seed 3 the world has particles too (seed 1's has none), so
// a change to their pass shows.  Both values were taken at 8d11a54 (main),
// before the world step's speed-ups, and are the same in the optimised and the sanitizer build;
// seed 3's was taken again when a chain left the demo definitions and two guns joined them,
// which moves the indices the checksum hashes (with the old definitions the old value returns).
// Both were taken again when the shipyard's three ships, two guns and rocket joined the demo
// definitions, for the same reason: the sorted lists give the old models other indices; and again
// when the mine layer, its throw and the mine joined them; and again when the player's mine layer,
// its drop and the mines' item passive joined them.
TEST_F(PinnedPlay, TheDemoMissionEndsInThePinnedWorld) {
    struct CASETYP {
        const char* SEED;
        uint64_t PINNED;
    };
    for (const CASETYP& c : {CASETYP{"1", 0x4dc23ede3591441d}, CASETYP{"3", 0x8d51aa907badfd5a}}) {
        SCOPED_TRACE(std::string("KR_SEED ") + c.SEED);
        EXPECT_EQ(play(c.SEED),
                  "world checksum " + world_checksum_text(c.PINNED) + " after " + std::to_string(FRAMES) + " frames")
            << "the demo mission no longer ends in the world it ended in at 8d11a54";
    }
}
