// A mission file played: loaded on the demo tree, the world set up and 200 frames played
// headless, the world validated after every frame.
#include "fuzz_harness.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "campaign/main/mission/mis001.mis",
    .NORMAL = false,
    .RUN = [] { play_mission("mis001.mis"); },
};
