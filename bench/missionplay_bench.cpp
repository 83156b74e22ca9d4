// Mission play headless: the demo tree loaded, one of its missions played self-running as the
// program plays an intro without briefing (the warp field on), without a window, so with the
// drawing left out but the warp field's beat kept.  The tree's settings are read as the program
// reads them, and the view is sized as the window they ask for.  It runs on the event pump's
// fixed tick (KR_FIXED_TICK, 20 ms unless set) with the clock seed KR_SEED, breaks the mission
// off with Escape in frame FRAMES - 1, as a player would (the mission then plays its end fade and
// stops some frames later, as the program's does), and prints the time of the world's set-up,
// the median and slowest frame, and the world checksum the program logs for the same run.
//
//   korvath_missionplay_bench [FRAMES [MISSION]]   FRAMES frames, 1000 by default, of mission
//                                                  MISSION of the main campaign (mis001 by
//                                                  default); run in the demo tree
//                                                  (build/tree/dev) or give it as KR_TREE
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchkit.h"
#include "framework/exitchain.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/timer.h"
#include "game/play/eventpump.h"
#include "game/play/missionplay.h"
#include "game/play/settings.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/loadsteps.h"
#include "model/play.h"
#include "world/world.h"

namespace {

using WALLCLOCK = std::chrono::steady_clock;

WALLCLOCK::time_point started, last;
double setup_ms = 0;
std::vector<double> frame_ms;
int32_t frames = 0;
int32_t frame_nr = 0;
MISSIONHOOK phases = nullptr;  // the program's own phase machine

double ms_since(WALLCLOCK::time_point T) {
    return std::chrono::duration<double, std::milli>(WALLCLOCK::now() - T).count();
}

void press_escape() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    feed_input_event(e);
}

// The first phase step ends the set-up; every later one ends a frame.  Escape in frame
// FRAMES - 1 breaks the mission off; the program's phases stop it after its end fade.
void timed_phases() {
    if (++frame_nr == 1) {
        setup_ms = ms_since(started);
    } else {
        frame_ms.push_back(ms_since(last));
    }
    last = WALLCLOCK::now();
    phases();
    if (frame_nr == frames - 1) press_escape();
    if (frames == 1) PLAY.INGAMESTATE = IGS_STOP;
}

// The checksum line the mission's end wrote to the log, without the log's time.
std::string logged_checksum() {
    std::ifstream in(LOGDIRNAME + "/" + LOGFILENAME, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find("world checksum ");
        if (at == std::string::npos) continue;
        line.erase(0, at);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        return line;
    }
    return "world checksum missing from the log";
}

// A fatal error ends the program through the exit procedures; this one says why, since the
// bench writes no error report.
void say_fatal_error() {
    if (ISERROR()) std::fprintf(stderr, "missionplay bench: %s\n", error_message().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    frames = benchkit::frames_argument(
        argc, argv,
        "usage: korvath_missionplay_bench [FRAMES [MISSION]]\n"
        "Plays mission MISSION (a file name of the main campaign's mission folder, without its\n"
        "extension; mis001 by default) of the demo tree in the current folder (or in KR_TREE)\n"
        "headless as a self-running intro on the fixed tick KR_FIXED_TICK (20 ms by default)\n"
        "with clock seed KR_SEED (1 by default), Escape in frame FRAMES - 1 (FRAMES 1000 by\n"
        "default) and then the mission's end fade, and prints the time of the world's set-up,\n"
        "the median and slowest frame and the world checksum.\n");
    if (frames <= 0) return frames == 0 ? 0 : 1;
    std::string mission = argc > 2 ? argv[2] : "mis001";
    if (const size_t dot = mission.rfind('.'); dot != std::string::npos) mission.erase(dot);
    if (const char* tree = std::getenv("KR_TREE")) std::filesystem::current_path(tree);
    set_installation(std::filesystem::exists("devflag.txt"));
    add_exitproc(say_fatal_error);
    TEXT_INIT(FILES, FILEN);
    if (!run_load_steps(LOADFORGAME, "", nullptr) || ISERROR()) {
        std::fprintf(stderr, "missionplay bench: the demo tree did not load (run it in build/tree/dev)\n");
        return 1;
    }
    PREPARE_OBJDEFS();
    COMPLETE_OBJDEFS();
    // The tree's settings, as the program reads them: the view takes the window's size from
    // them, the world the screen shake's strength.
    read_display_settings();
    LOAD_CFG();
    if (ISERROR()) {
        std::fprintf(stderr, "missionplay bench: %s\n", error_message().c_str());
        return 1;
    }
    FILES[FID_MIS].DIRNAME = "campaign/main/mission";
    LOADMISSION(mission + "." + MISEXTS);
    if (ISERROR()) {
        std::fprintf(stderr, "missionplay bench: %s\n", error_message().c_str());
        return 1;
    }
    // A log of its own: the mission's end writes the checksum there, as in the program.
    const std::filesystem::path logdir =
        std::filesystem::temp_directory_path() / ("korvath_missionplay_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(logdir);
    LOGCREATE(logdir.string(), "log.txt");
    setenv("KR_FIXED_TICK", "20", 0);
    read_fixed_tick();
    if (ISERROR()) {
        std::fprintf(stderr, "missionplay bench: %s\n", error_message().c_str());
        return 1;
    }
    phases = MISSIONHOOKS.CONTROL_MISSIONSCOPE;
    MISSIONHOOKS.CONTROL_MISSIONSCOPE = timed_phases;
    // The front end plays its intros with the view shadow switched off, and the shade's
    // smoothing is part of the world the checksum hashes.
    VIEWSHADOWBLOCKED = true;
    started = WALLCLOCK::now();
    GAME(M_DEMO);
    const std::string checksum = logged_checksum();
    std::error_code gone;
    std::filesystem::remove_all(logdir, gone);

    const double median = benchkit::median(frame_ms);
    const double slowest = frame_ms.empty() ? 0 : *std::max_element(frame_ms.begin(), frame_ms.end());
    std::printf("mission play, demo mission %s, %d frames of %d ms game time\n", mission.c_str(), frame_nr,
                fixed_tick_ms());
    std::printf("  set-up          %9.3f ms\n", setup_ms);
    std::printf("  frame median    %9.3f ms\n", median);
    std::printf("  frame slowest   %9.3f ms\n", slowest);
    std::printf("  objects at most %6d, particles %d\n", IOBJMAXN, POBJMAXN);
    int32_t swallowed = 0;
    for (const SHIPMODELTYP& M : SHIPARRAY) swallowed += M.EXITUS[0];
    std::printf("  ships lost to the warp field %d\n", swallowed);
    std::printf("%s\n", checksum.c_str());
    return ISERROR() ? 1 : 0;
}
