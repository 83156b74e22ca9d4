// The start equipment of every level.
#include "fuzz_harness.h"
#include "game/campaign/runrecord.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/itempresets.txt",
    .NORMAL = false,
    .RUN =
        [] {
            load_tree_once();
            for (int32_t l = 0; l < 10; l++) READ_ITEMPRESETS(l);
        },
};
