// The world's step of one frame: every pass of the simulation in the order they depend on,
// gathered into the groups mission play runs with its own steps between them.
#include "model/kormain.h"
#include "model/play.h"
#include "world/korobjs.h"

static void no_trigger_check() {}

TRIGGERCHECKPROC TRIGGER_CHECK = no_trigger_check;
uint32_t WORLDSTEPN = 0;

void world_purge_pass() {
    PLAY.BUILDSTRUCTSFLAG = false;
    PURGE_IOBJS();
    if (PLAY.BUILDSTRUCTSFLAG) BUILD_STRUCTS();
}

void world_body_pass() {
    PLAY.NAVPTDELAY = false;
    AUTO_IOBJS();
    MOVE_IOBJS();
    DO_SPRINGS();
    DETECT_COLLISION();
}

void world_scenery_pass() {
    DO_PSOURCES();
    DO_SOBJS();
    CHANGE_BGOBJS();
}

void WORLD_STEP() {
    if (GAMEPAUSED != 0) return;
    // Perception is costly: triggers and targets share the frames between them.
    if (WORLDSTEPN++ % 2 == 0) {
        if (TRIGGER_CHECK != nullptr) TRIGGER_CHECK();
    } else {
        SCAN_TARGET();
    }
    world_purge_pass();
    world_body_pass();
    CHANGE_POBJS();
    world_scenery_pass();
    WARP_TICK();
}
