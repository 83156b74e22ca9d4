// The sprite names.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

// Fuzzes grafic/imglist.txt by handing LOAD_SPRITENAMES to the load step runner.
const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "grafic/imglist.txt",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_SPRITENAMES); },
};
