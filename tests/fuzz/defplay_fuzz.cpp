// A ship definition file in play: the definitions read and completed with it, then the demo's
// first mission played headless, the world checked after every frame.
#include "framework/myerror.h"
#include "fuzz_harness.h"
#include "model/defkinds.h"
#include "model/korcommon.h"
#include "model/loadsteps.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "objectdef/ship/sh_vesk_raider.txt",
    .NORMAL = false,
    .RUN =
        [] {
            load_tree_once();
            free_objdefs();
            reset_korcommon();
            LOADSTEPS[LOAD_DEFINITIONS].RUN();
            if (ISERROR()) return;
            PREPARE_OBJDEFS();
            COMPLETE_OBJDEFS();
            if (!ISERROR()) play_mission("mis001.mis");
        },
};
