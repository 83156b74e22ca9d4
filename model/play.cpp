// The play record of the running (or the last) mission.
#include "model/play.h"

#include "model/kortypes.h"

PLAYTYP PLAY;

int32_t ship_module_type(int32_t MODEL) {
    if (PLAY.DOORSTEPSUBTYP != NONE && (MODEL == PLAY.DOORSTEPMODEL[0] || MODEL == PLAY.DOORSTEPMODEL[1]))
        return PLAY.DOORSTEPSUBTYP;
    if (!in_table(MODEL, static_cast<int64_t>(SHIPARRAY.size()))) return SUBTYPNORMAL;
    return SHIPARRAY[static_cast<size_t>(MODEL)].SUBTYP;
}
