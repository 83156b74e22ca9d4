// The tuning values.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

// Fuzzes objectdef/tuning.txt by handing LOAD_TUNING to the load step runner.
const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/tuning.txt",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_TUNING); },
};
