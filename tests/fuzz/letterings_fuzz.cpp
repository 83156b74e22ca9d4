// The localised texts of the chosen language.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/strings_en.txt",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_LETTERINGS); },
};
