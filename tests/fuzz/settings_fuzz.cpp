// The user's settings.
#include "fuzz_harness.h"
#include "game/play/settings.h"

// Loads the tree once, then has LOAD_CFG read config.txt as fuzz input.
const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "config.txt",
    .NORMAL = false,
    .RUN =
        [] {
            load_tree_once();
            LOAD_CFG();
        },
};
