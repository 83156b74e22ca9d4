// A missile definition file, then the definitions completed.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/missile/ms_fireball.txt",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_DEFINITIONS); },
};
