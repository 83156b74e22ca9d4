// The world's step of one frame: every pass of the simulation in the order they depend on.
#include "model/kormain.h"
#include "world/korobjs.h"

static void no_trigger_check() {}

TRIGGERCHECKPROC TRIGGER_CHECK = no_trigger_check;
uint32_t WORLDSTEPN = 0;

void WORLD_STEP() {
    if (GAMEPAUSED != 0) return;
    // Perception is costly: triggers and targets share the frames between them.
    if (WORLDSTEPN++ % 2 == 0) {
        if (TRIGGER_CHECK != nullptr) TRIGGER_CHECK();
    } else {
        SCAN_TARGET();
    }
    PURGE_IOBJS();
    if (BUILDSTRUCTSFLAG) {
        BUILDSTRUCTSFLAG = false;
        BUILD_STRUCTS();
    }
    AUTO_IOBJS();
    MOVE_IOBJS();
    DO_SPRINGS();
    DETECT_COLLISION();
    CHANGE_POBJS();
    DO_PSOURCES();
    DO_SOBJS();
    CHANGE_BGOBJS();
    WARP_TICK();
}
