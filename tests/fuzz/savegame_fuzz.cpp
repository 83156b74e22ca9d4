// The saved run.
#include "fuzz_harness.h"
#include "game/campaign/runrecord.h"

// Loads the tree once, then has LOAD_KRGAME read campaign/savegame.txt as fuzz input.
const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "campaign/savegame.txt",
    .NORMAL = false,
    .RUN =
        [] {
            load_tree_once();
            LOAD_KRGAME();
        },
};
