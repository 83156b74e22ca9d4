// The list of system campaigns, then the first one selected.
#include "fuzz_harness.h"
#include "game/campaign/campaigns.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "campaign/campaign.txt",
    .NORMAL = false,
    .RUN =
        [] {
            load_tree_once();
            GET_CAMPAIGNS(0);
        },
};
