// A scrambled text file of the normal tree (the tuning values).
#include "fuzz_harness.h"
#include "model/loadsteps.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/tuning.ctx",
    .NORMAL = true,
    .RUN = [] { load_steps_through(LOAD_TUNING); },
};
