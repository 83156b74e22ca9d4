// A mission file.
#include "fuzz_harness.h"
#include "model/kormission.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "campaign/main/mission/mis001.mis",
    .NORMAL = false,
    .RUN =
        [] {
            load_tree_once();
            // Loads the mission without playing it; the tree loaded above is reused between
            // inputs.
            LOADMISSION("mis001.mis");
        },
};
