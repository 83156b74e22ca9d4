// The test-input script named by KR_SCRIPT, read by the first pump and performed over the
// following ones, as a scripted run does (without a window: events and shots are refused with
// a warning, which is what a script can at most cause here).
#include <cstdlib>
#include <fstream>

#include "framework/myerror.h"
#include "fuzz_harness.h"
#include "game/play/eventpump.h"

namespace {

constexpr int32_t PUMPS = 40;

}  // namespace

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "script.txt",
    .NORMAL = false,
    .RUN =
        [] {
            reset_eventpump();
            setenv("KR_SCRIPT", "script.txt", 1);
            for (int32_t i = 0; i < PUMPS && !ISERROR(); i++) UPDATE_EVENT();
            unsetenv("KR_SCRIPT");
        },
    // No script ships with the game: the seed holds every command once.
    .MAKESEED =
        [] {
            std::ofstream out("script.txt", std::ios::binary);
            out << "# every command\r\nframes 3\r\nlog mark\r\nwait_log mark\r\nkey Escape\r\nkey 40\r\n"
                   "hold Left 4\r\nclick 480 300\r\nclick 10 10 right\r\nmove -5 7\r\nwheel -1\r\n"
                   "text abc\r\nshot shot.ppm\r\nclose\r\n";
        },
};
