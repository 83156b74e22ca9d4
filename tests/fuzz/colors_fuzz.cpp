// The colour table.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

// Earlier loading steps run once per process; this one reruns per input.
const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "grafic/color/color.txt",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_COLORS); },
};
