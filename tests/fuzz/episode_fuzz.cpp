// A campaign's episode file, read when the campaign is selected.
#include "fuzz_harness.h"
#include "game/campaign/campaigns.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "campaign/main/episode.txt",
    .NORMAL = false,
    .RUN =
        [] {
            load_tree_once();
            SET_CAMPAIGN(0);
        },
};
