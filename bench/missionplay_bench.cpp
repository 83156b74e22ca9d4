// Mission play headless: the demo tree loaded, its first mission played as a self-running
// mission without a window, so with the drawing left out but the warp field's beat kept.  Prints the time of the
// world's set-up and the median and slowest frame.
//
//   korvath_missionplay_bench [FRAMES]   FRAMES frames of 20 ms, 1000 by default; run in the
//                                        demo tree (build/tree/dev) or give it as KR_TREE
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "benchkit.h"
#include "framework/myerror.h"
#include "framework/timer.h"
#include "game/missionplay.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/loadsteps.h"
#include "model/play.h"
#include "world/world.h"

namespace {

using WALLCLOCK = std::chrono::steady_clock;
constexpr uint32_t FRAMEMS = 20;

WALLCLOCK::time_point started, last;
double setup_ms = 0;
std::vector<double> frame_ms;
int32_t frames_left = 0;
uint32_t ticks = 1000;

uint32_t fake_ticks() { return ticks += FRAMEMS; }
double ms_since(WALLCLOCK::time_point T) {
    return std::chrono::duration<double, std::milli>(WALLCLOCK::now() - T).count();
}

// The first phase step ends the set-up; every later one ends a frame.
void timed_phases() {
    if (frame_ms.empty() && setup_ms == 0) {
        setup_ms = ms_since(started);
    } else {
        frame_ms.push_back(ms_since(last));
    }
    last = WALLCLOCK::now();
    PLAY.INGAMESTATE = --frames_left >= 0 ? IGS_RUNNING : IGS_STOP;
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t frames = benchkit::frames_argument(
        argc, argv,
        "usage: korvath_missionplay_bench [FRAMES]\n"
        "Plays the demo mission of the demo tree in the current folder (or in KR_TREE) headless\n"
        "for FRAMES frames of 20 ms game time (default 1000) and prints the time of the world's\n"
        "set-up and the median and slowest frame.\n");
    if (frames <= 0) return frames == 0 ? 0 : 1;
    if (const char* tree = std::getenv("KR_TREE")) std::filesystem::current_path(tree);
    set_installation(std::filesystem::exists("devflag.txt"));
    TEXT_INIT(FILES, FILEN);
    if (!run_load_steps(LOADFORGAME, "", nullptr) || ISERROR()) {
        std::fprintf(stderr, "missionplay bench: the demo tree did not load (run it in build/tree/dev)\n");
        return 1;
    }
    PREPARE_OBJDEFS();
    COMPLETE_OBJDEFS();
    FILES[FID_MIS].DIRNAME = "campaign/main/mission";
    LOADMISSION(MISEXTS == "mis" ? "mis001.mis" : "mis001.ctx");
    if (ISERROR()) return 1;

    tick_source = fake_ticks;
    CONTROL_MISSIONSCOPE_HOOK = timed_phases;
    frames_left = frames;
    started = WALLCLOCK::now();
    GAME(M_DEMO);

    const double median = benchkit::median(frame_ms);
    const double slowest = frame_ms.empty() ? 0 : *std::max_element(frame_ms.begin(), frame_ms.end());
    std::printf("mission play, demo mission mis001, %d frames of %u ms game time\n", frames, FRAMEMS);
    std::printf("  set-up          %9.3f ms\n", setup_ms);
    std::printf("  frame median    %9.3f ms\n", median);
    std::printf("  frame slowest   %9.3f ms\n", slowest);
    std::printf("  objects at most %6d, particles %d\n", IOBJMAXN, POBJMAXN);
    int32_t swallowed = 0;
    for (const SHIPMODELTYP& M : SHIPARRAY) swallowed += M.EXITUS[0];
    std::printf("  ships lost to the warp field %d\n", swallowed);
    return ISERROR() ? 1 : 0;
}
