// The progress statistics: the level reached and the lore found.
#include "fuzz_harness.h"
#include "game/campaign/runrecord.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "campaign/stats.txt",
    .NORMAL = false,
    .RUN =
        [] {
            load_tree_once();
            READ_MAXLEVEL();
            READ_DISCOVERSTATE();
        },
};
