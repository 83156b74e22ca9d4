// The font width table.
#include "framework/fontx.h"
#include "fuzz_harness.h"

// Needs no loading steps; the path resolves inside the private tree.
const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "grafic/font/arialb.dat",
    .NORMAL = false,
    .RUN = [] { LOAD_FONTDAT(0, "grafic/font/arialb.dat"); },
};
