// A mission file played: loaded on the demo tree, the world set up and 50 frames played
// headless, the world validated after every frame.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/myrandom.h"
#include "framework/timer.h"
#include "fuzz_harness.h"
#include "game/missionplay.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "world/world.h"

namespace {

constexpr int32_t FRAMES = 50;
int32_t frames_left = 0;
uint32_t fake_ticks = 0;

uint32_t next_tick() { return fake_ticks += 20; }  // a fixed 50 frames a second
uint32_t fixed_seed() { return 1; }

// First thing of each frame: the frame before left a sound world, and the count runs down.
void checked_frames() {
    const std::string fault = VALIDATE_WORLD();
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz: the world is unsound after a frame: %s\n", fault.c_str());
        std::abort();
    }
    INGAMESTATE = --frames_left > 0 ? IGS_RUNNING : IGS_STOP;
}

void play() {
    load_tree_once();
    // Collecting, as the mission list does: a mission with warnings is played too.
    if (!LOADMISSION("mis001.mis", true)) return;
    reset_mission_hooks();
    CONTROL_MISSIONSCOPE_HOOK = checked_frames;
    tick_source = next_tick;
    clock_seed_source = fixed_seed;
    fake_ticks = 1000;
    frames_left = FRAMES;
    GAME(M_DEMO);
}

}  // namespace

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "campaign/main/mission/mis001.mis",
    .NORMAL = false,
    .RUN = play,
};
