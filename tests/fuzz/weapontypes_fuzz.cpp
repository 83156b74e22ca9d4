// The weapon types' names.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

// Fuzzes objectdef/weapontypes.txt by handing LOAD_WEAPONTYPES to the load step runner.
const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/weapontypes.txt",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_WEAPONTYPES); },
};
