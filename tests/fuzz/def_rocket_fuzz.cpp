// A rocket definition file, then the definitions completed.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/rocket/rk_terran_dart.txt",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_DEFINITIONS); },
};
