// The play record of the running (or the last) mission.
#include "model/play.h"

#include "model/kortypes.h"

// Holds the mission's play record, looks up a ship model's module type with the record's doorstep
// override ahead of the shared table, and marks used-up presses in a command.
PLAYTYP PLAYRECORD;

int32_t ship_module_type(int32_t MODEL) {
    if (PLAY.DOORSTEPSUBTYP != NONE && (MODEL == PLAY.DOORSTEPMODEL[0] || MODEL == PLAY.DOORSTEPMODEL[1]))
        return PLAY.DOORSTEPSUBTYP;
    if (!in_table(MODEL, static_cast<int64_t>(SHIPARRAY.size()))) return SUBTYPNORMAL;
    return SHIPARRAY[static_cast<size_t>(MODEL)].SUBTYP;
}

void take_press(COMMANDTYP& C, int32_t F) {
    // Set before the checks, so F counts as taken even without a valid row or key.
    C.TAKEN |= control_bit(F);
    const int32_t row = binding_row();
    if (!in_table(F, GAMECTRLFUNCN) || !in_table(row, GAMECTRLROWN)) return;
    const int32_t key = GAMECTRLKEY[static_cast<size_t>(row)][static_cast<size_t>(F)];
    // Without this return, a negative key would match other controls holding the same negative
    // value and take them too.
    if (key < 0) return;
    for (int32_t g = 0; g < GAMECTRLFUNCN; g++)
        if (GAMECTRLKEY[static_cast<size_t>(row)][static_cast<size_t>(g)] == key) C.TAKEN |= control_bit(g);
}
