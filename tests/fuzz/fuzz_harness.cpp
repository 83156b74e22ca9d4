// libFuzzer's entry points around one target: a private copy of the demo tree made once, the
// input written over the target's file before each run, the fatal-error exit turned into an
// exception so the process survives a clean error.
#include "fuzz_harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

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

std::string file_bytes(const fs::path& PATH) {
    std::ifstream in(PATH, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& PATH, std::string_view BYTES) {
    std::ofstream f(PATH, std::ios::binary | std::ios::trunc);
    f.write(BYTES.data(), static_cast<std::streamsize>(BYTES.size()));
}

// The input over FILE and, cut at the marks, over the files of ALSO; a part it lacks is put
// back from the pristine tree, so nothing of an earlier input stays.
void write_input(const uint8_t* DATA, size_t SIZE) {
    std::string_view rest(reinterpret_cast<const char*>(DATA), SIZE);
    std::string_view part = rest;
    const std::string_view mark = FILEMARK;
    auto cut = [&] {
        const size_t at = rest.find(mark);
        part = rest.substr(0, at);
        rest = at == std::string_view::npos ? std::string_view{} : rest.substr(at + mark.size());
    };
    if (FUZZ_TARGET.ALSO != nullptr) cut();
    write_file(tree_dir + "/" + FUZZ_TARGET.FILE, part);
    for (const char* const* also = FUZZ_TARGET.ALSO; also != nullptr && *also != nullptr; also++) {
        const bool given = rest.data() != nullptr;
        cut();
        if (given)
            write_file(tree_dir + "/" + *also, part);
        else
            fs::copy_file(pristine_tree() + "/" + *also, tree_dir + "/" + *also, fs::copy_options::overwrite_existing);
    }
}

// The seed corpus: the files of the pristine tree beside the target's file with its extension
// (the demo data the build made), written into DIR.
void write_seeds(const std::string& DIR) {
    const fs::path file = fs::path(pristine_tree()) / FUZZ_TARGET.FILE;
    fs::create_directories(DIR);
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(file.parent_path(), ec))
        if (e.is_regular_file() && e.path().extension() == file.extension() &&
            e.path().filename().string().rfind(FUZZ_TARGET.SEEDPREFIX, 0) == 0) {
            std::string seed = file_bytes(e.path());
            for (const char* const* also = FUZZ_TARGET.ALSO; also != nullptr && *also != nullptr; also++)
                seed += FILEMARK + file_bytes(fs::path(pristine_tree()) / *also);
            write_file((fs::path(DIR) / e.path().filename()).string(), seed);
        }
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

int32_t frames_left = 0;
uint32_t fake_ticks = 0;

// A world with more than half its object pool alive is played FULLFRAMES frames more, not to the
// end.  Its frames cost what the world benchmark's largest fight costs (about 18 ms at 4800
// objects under the sanitizers, twice that near a full pool, and the world check after each on
// top), so 200 of them take about 9 s of processor time where a mission of the demo plays in
// under one, and under the fuzzer's load more than the 20 s an input may take; a crowded world
// shows its faults (the full pool's answers, the passes over many objects) in its first frames.
constexpr int32_t FULLFRAMES = 20;
int32_t crowded_left = 0;
int32_t frames_played = 0;

uint32_t next_tick() { return fake_ticks += 20; }  // a fixed 50 frames a second
uint32_t fixed_seed() { return 1; }

// First thing of each frame: the frame before left a sound world, and the count runs down.
void checked_frames() {
    const std::string fault = VALIDATE_WORLD();
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz: the world is unsound after a frame: %s\n", fault.c_str());
        std::abort();
    }
    frames_played++;
    if (IOBJN > MAXIOBJS / 2 && --crowded_left < 0) frames_left = 0;
    PLAY.INGAMESTATE = --frames_left > 0 ? IGS_RUNNING : IGS_STOP;
}

}  // namespace

void play_loaded_mission(int32_t MODE, int32_t FRAMES) {
    reset_mission_hooks();
    MISSIONHOOKS.CONTROL_MISSIONSCOPE = checked_frames;
    TIMERHOOKS.tick_source = next_tick;
    MYRANDOMHOOKS.clock_seed_source = fixed_seed;
    fake_ticks = 1000;
    frames_left = FRAMES;
    crowded_left = FULLFRAMES;
    frames_played = 0;
    GAME(MODE);
    if (std::getenv("KR_FUZZ_VERBOSE") != nullptr)
        std::fprintf(stderr, "fuzz: %d of %d frames played, at most %d objects and %d particles alive\n", frames_played,
                     FRAMES, IOBJMAXN, POBJMAXN);
}

void play_mission(const char* FILE) {
    load_tree_once();
    if (LOADMISSION(FILE, true)) play_loaded_mission(M_DEMO, 200);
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
