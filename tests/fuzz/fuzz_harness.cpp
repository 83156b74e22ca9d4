// libFuzzer's entry points around one target: a private copy of the demo tree made once, the
// input written over the target's file before each run, the fatal-error exit turned into an
// exception so the process survives a clean error.
#include "fuzz_harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "framework/exitchain.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/textfile.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/play/missionplay.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/loadsteps.h"
#include "support/datadir_fixture.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

std::string tree_dir;  // the private copy
std::string work_dir;  // holds it and the log

std::string pristine_tree() { return std::string(KR_BINARY_DIR) + (FUZZ_TARGET.NORMAL ? "/tree/normal" : "/tree/dev"); }

void throw_halt(int CODE) { throw HalvornError("halt " + std::to_string(CODE)); }

void remove_work_dir() {
    std::error_code ec;
    fs::current_path("/", ec);
    fs::remove_all(work_dir, ec);
}

void write_input(const uint8_t* DATA, size_t SIZE) {
    std::ofstream f(tree_dir + "/" + FUZZ_TARGET.FILE, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(DATA), static_cast<std::streamsize>(SIZE));
}

// The seed corpus: the files of the pristine tree beside the target's file with its extension
// (the demo data the build made), written into DIR.
void write_seeds(const std::string& DIR) {
    const fs::path file = fs::path(pristine_tree()) / FUZZ_TARGET.FILE;
    fs::create_directories(DIR);
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(file.parent_path(), ec))
        if (e.is_regular_file() && e.path().extension() == file.extension())
            fs::copy_file(e.path(), fs::path(DIR) / e.path().filename(), fs::copy_options::overwrite_existing);
}

}  // namespace

void forget_loading() { forget_loaded_data(); }

namespace {

void run_step(int32_t STEP) {
    if ((LOADSTEPS[STEP].USERS & LOADFORGAME) != 0) LOADSTEPS[STEP].RUN();
    // The game completes the definitions once they are read.
    if (STEP == LOAD_DEFINITIONS && !ISERROR()) {
        PREPARE_OBJDEFS();
        COMPLETE_OBJDEFS();
    }
}

}  // namespace

void load_steps_through(int32_t STEP) {
    // The steps before STEP read the pristine demo data: once per process.  Nothing here
    // registers exit procedures, so a fatal error of a later input leaves them loaded.
    static int32_t prefix = -1;
    if (prefix < 0) {
        forget_loaded_data();
        for (int32_t s = 0; s < STEP && !ISERROR(); s++) run_step(s);
        if (ISERROR() || exitproc_count() != 0) {
            std::fprintf(stderr, "fuzz: the demo tree does not load: %s\n", error_message().c_str());
            std::abort();
        }
        prefix = STEP;
    }
    // The definitions are read into fresh arrays; every other reader starts its tables afresh.
    if (STEP == LOAD_DEFINITIONS) {
        free_objdefs();
        reset_korcommon();
    }
    run_step(STEP);
}

void load_tree_once() {
    static bool loaded = false;
    if (loaded) return;
    forget_loaded_data();
    for (int32_t s = 0; s < LOADSTEPN && !ISERROR(); s++) run_step(s);
    if (!ISERROR()) GET_CAMPAIGNS(0);
    if (ISERROR() || exitproc_count() != 0) {
        std::fprintf(stderr, "fuzz: the demo tree does not load: %s\n", error_message().c_str());
        std::abort();
    }
    loaded = true;
}

namespace {

constexpr int32_t FRAMES = 200;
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
    PLAY.INGAMESTATE = --frames_left > 0 ? IGS_RUNNING : IGS_STOP;
}

}  // namespace

void play_mission(const char* FILE) {
    load_tree_once();
    if (!LOADMISSION(FILE, true)) return;
    reset_mission_hooks();
    MISSIONHOOKS.CONTROL_MISSIONSCOPE = checked_frames;
    TIMERHOOKS.tick_source = next_tick;
    MYRANDOMHOOKS.clock_seed_source = fixed_seed;
    fake_ticks = 1000;
    frames_left = FRAMES;
    GAME(M_DEMO);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* seeds = std::getenv("KR_FUZZ_SEEDS");
    if (seeds != nullptr && FUZZ_TARGET.MAKESEED == nullptr) {
        write_seeds(seeds);
        std::exit(0);
    }
    char tmpl[] = "/tmp/korfuzz.XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    work_dir = tmpl;
    tree_dir = work_dir + "/tree";
    std::error_code ec;
    fs::copy(pristine_tree(), tree_dir, fs::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(stderr, "fuzz: cannot copy %s (%s); build the demo trees first\n", pristine_tree().c_str(),
                     ec.message().c_str());
        std::exit(1);
    }
    std::atexit(remove_work_dir);
    fs::current_path(tree_dir);
    set_installation(fs::exists("devflag.txt"));
    TEXT_INIT(FILES, FILEN);
    text_retry_delay = 0;  // a missing file is an answer, not a reason to wait
    EXITCHAINHOOKS.halt = throw_halt;
    if (seeds != nullptr) {
        FUZZ_TARGET.MAKESEED();
        const fs::path file = fs::path(tree_dir) / FUZZ_TARGET.FILE;
        if (ISERROR() || !fs::exists(file)) {
            std::fprintf(stderr, "fuzz: no seed made: %s\n", error_message().c_str());
            std::exit(1);
        }
        fs::create_directories(seeds);
        fs::copy_file(file, fs::path(seeds) / file.filename(), fs::copy_options::overwrite_existing);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* DATA, size_t SIZE) {
    if (FUZZ_TARGET.RESTORE != nullptr) {
        const std::string to = tree_dir + "/" + FUZZ_TARGET.RESTORE;
        fs::remove_all(to);
        fs::copy(pristine_tree() + "/" + FUZZ_TARGET.RESTORE, to, fs::copy_options::recursive);
    }
    write_input(DATA, SIZE);
    LOGCREATE(work_dir, "log.txt");  // emptied for each input, so it stays small
    reset_myerror();
    RESETWARNING();
    try {
        FUZZ_TARGET.RUN();
    } catch (const HalvornError&) {
        // a fatal error: the program's clean answer to a broken file
    }
    // KR_FUZZ_VERBOSE=1 says how an input ended, for replaying a single file.
    if (std::getenv("KR_FUZZ_VERBOSE") != nullptr)
        std::fprintf(stderr, "fuzz: %s, %d warnings\n",
                     ISERROR() ? ("fatal error: " + error_message()).c_str() : "read", WARNINGCOUNTER());
    // An entry left open by the way out is closed, as the game's exit would.
    for (int32_t i = 0; i < FILEN; i++) {
        try {
            TEXT_CLOSE(i);
        } catch (const TextIoError&) {
        }
    }
    reset_myerror();
    return 0;
}
