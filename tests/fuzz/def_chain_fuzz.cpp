// A chain definition file, then the definitions completed.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/chain/ch_towline.txt",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_DEFINITIONS); },
};
