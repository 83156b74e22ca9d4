// The passive types' names.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

// The steps before this one read unmodified demo data, once per process.
const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/passivetypes.txt",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_PASSIVETYPES); },
};
