// The race names.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

// Only the races step repeats for each input after the first.
const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/races.txt",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_RACES); },
};
