// A sound sample (WAV) of the sample folder.
#include "fuzz_harness.h"
#include "model/loadsteps.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "sound/samples/sn_msg_beep.wav",
    .NORMAL = false,
    .RUN = [] { load_steps_through(LOAD_SAMPLES); },
};
