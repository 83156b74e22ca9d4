// The packed weapon definitions of the normal tree, then the definitions completed.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/weapon/objpack.dat",
    .NORMAL = true,
    .RUN = [] { load_steps_through(LOAD_DEFINITIONS); },
};
