// Ends the way argv[1] says, so tests can watch a real fatal end from outside: exit status,
// standard output, error.txt and output/log.txt in the working folder.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "framework/exitchain.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/sdlinit.h"

namespace {

void touch(const char* name, const char* text) {
    if (std::FILE* f = std::fopen(name, "ab")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}

// Notes what it was asked to show; it "opens" the file only when KR_TEST_VIEWER_OPENS is set.
bool note_viewer(const char* FILENAME) {
    touch("viewer.txt", FILENAME);
    return std::getenv("KR_TEST_VIEWER_OPENS") != nullptr;
}

// Stands for the exit procedures that write user data: they must not run after a crash.
void user_data_exit() { touch("userdata.txt", "written"); }

int32_t failing_worker(void*) {
    DOERROR("first");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    init_myerror();
    MYERRORHOOKS.report_viewer = note_viewer;
    LOGCREATE("output", "log.txt");
    LOGENTRY("begin");
    if (mode != "noversion") ERROR_VERSION(17);
    add_exitproc(user_data_exit);
    std::printf("running %s\n", mode.c_str());

    if (mode == "fatal" || mode == "noversion") DOERROR("boom");
    // A message quoting a broken data file: controls, a tab, line ends and a Latin-1 letter.
    if (mode == "baddata") DOERROR("file tuning.txt: value \"1\x01\t2\r\n\xe9\x7f\x85\" is not a number");
    if (mode == "clean") halt_program(0);
    // What a save on a full disk ends with.
    if (mode == "diskfull") DOERROR("file savegame.txt.tmp 112");
    if (mode == "segv") {
        // A real invalid write; the address comes through a volatile so the compiler cannot
        // see (and warn about) the constant.
        volatile uintptr_t bad = 16;
        *reinterpret_cast<volatile int*>(bad) = 1;
    }
    if (mode == "throw") throw std::runtime_error("bad thing");
    if (mode == "worker") {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        INIT_SDL();
        ERROR_THREADSAFE();
        int32_t t = START_THREAD(failing_worker);
        while (!QUITTED(t)) SDL_Delay(1);
        STOP_THREAD(t);
        std::printf("main continues %d\n", ISERROR() ? 1 : 0);
        DOERROR("second");
    }
    std::printf("unknown mode\n");
    return 3;
}
