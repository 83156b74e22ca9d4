// The default key bindings.
#include "fuzz_harness.h"
#include "game/play/keybindings.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/stdkeys.txt",
    .NORMAL = false,
    .RUN = [] { LOAD_STDKEYS(); },
};
