// Plays the samples of sound/samples in the working folder as interface sounds on OpenAL
// Soft's wave-file writer, so a test can listen to the written file.  argv[1] is the OpenAL
// configuration that names the output file.  Prints "played <voice>" per sample and exits 0,
// or prints the fatal message and exits 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "framework/exitchain.h"
#include "framework/myerror.h"
#include "framework/sound.h"

namespace {

[[noreturn]] void report_and_exit(int CODE) {
    std::printf("fatal: %s\n", error_message().c_str());
    std::fflush(stdout);
    std::_Exit(CODE);
}

void tick_for(int MS) {
    for (int t = 0; t < MS; t += 10) {
        HANDLE_SOUND();
        SOURCEFXUPDATE();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    // Before the library's first call, which reads its settings.
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", argv[1], 1);
    EXITCHAINHOOKS.halt = report_and_exit;

    std::string smode = "?";
    SOUND_INIT(smode);
    std::printf("device %s\n", smode.c_str());
    LOADSAMPLES("sound/samples");
    for (int32_t i = 0; i < SAMPLEFILES.N; i++) SAMPLEDESCS[i]._3D = false;
    TRANSFERSAMPLES();
    SOURCEFXRESET();
    tick_for(100);  // some silence first
    for (int32_t i = 0; i < SAMPLEFILES.N; i++) {
        int32_t v = SOURCE2DGET(static_cast<uint32_t>(i), 0.5f);
        SOURCEFXPLAY(v);
        std::printf("played %d\n", v);
        tick_for(500);
    }
    SOUND_EXIT();
    std::fflush(stdout);
    return 0;
}
