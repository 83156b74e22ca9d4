// The sound definitions.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

// Fuzzes sound/sounddef.txt by handing LOAD_SOUNDDEF to the load step runner.
const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "sound/sounddef.txt",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_SOUNDDEF); },
};
