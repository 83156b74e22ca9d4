// The items dealt into each level: every level's block read, the demo's levels and one the
// file holds no block for.
#include "fuzz_harness.h"
#include "model/items.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/itemlevels.txt",
    .NORMAL = false,
    .RUN =
        [] {
            load_tree_once();
            for (int32_t l : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 99}) READ_ITEMLEVELINFO(l);
        },
};
