// The sprite pack: header, sprite records and pixel blocks.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "grafic/imgpack.dat",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_IMGPACK); },
};
