// The language list and the choice of the language.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/languages.txt",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_LANGUAGECHOICE); },
};
