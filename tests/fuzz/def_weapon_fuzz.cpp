// A weapon definition file, then the definitions completed.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/weapon/wp_outlaw_laser.txt",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_DEFINITIONS); },
};
