// The credits, read into the text buffer and turned into the list's rows.
#include "fuzz_harness.h"
#include "game/frontend/credits.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/credits.txt",
    .NORMAL = false,
    .RUN =
        [] {
            load_tree_once();
            read_credits();
        },
};
