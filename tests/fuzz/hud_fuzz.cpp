// The HUD layout.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

// A fatal error leaves RUN as an exception the harness catches.
const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "grafic/hud/hud.txt",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_HUD); },
};
