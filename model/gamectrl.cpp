// The controls' names and groups and the two tables of bound keys.
#include "model/gamectrl.h"

#include "framework/myinput.h"

// Indexed by TGAMECTRLFUNC, so the order must follow the enum: ctrl_select0 comes last, at 28,
// after ctrl_select9.
const char* const GAMECTRLDEFNAME[GAMECTRLFUNCN] = {
    "ctrl_ahead",   "ctrl_back",    "ctrl_left",     "ctrl_right",    "ctrl_slowmotion", "ctrl_fire",
    "ctrl_ram",     "ctrl_reload",  "ctrl_drop",     "ctrl_move",     "ctrl_overview",   "ctrl_zoomin",
    "ctrl_zoomout", "ctrl_itemup",  "ctrl_itemdown", "ctrl_crafting", "ctrl_viewswitch", "ctrl_pickup",
    "ctrl_menu",    "ctrl_select1", "ctrl_select2",  "ctrl_select3",  "ctrl_select4",    "ctrl_select5",
    "ctrl_select6", "ctrl_select7", "ctrl_select8",  "ctrl_select9",  "ctrl_select0",
};

// Runs parallel to the names above; a new control needs an entry at the same place in both.
const int32_t GAMECTRLGROUP[GAMECTRLFUNCN] = {
    GCGROUP_MOVING,    GCGROUP_MOVING,    GCGROUP_MOVING,    GCGROUP_MOVING,    GCGROUP_DEV,       GCGROUP_COMBAT,
    GCGROUP_COMBAT,    GCGROUP_COMBAT,    GCGROUP_INVENTORY, GCGROUP_INVENTORY, GCGROUP_MAP,       GCGROUP_MAP,
    GCGROUP_MAP,       GCGROUP_INVENTORY, GCGROUP_INVENTORY, GCGROUP_CRAFTING,  GCGROUP_MOVING,    GCGROUP_INVENTORY,
    GCGROUP_OTHER,     GCGROUP_INVENTORY, GCGROUP_INVENTORY, GCGROUP_INVENTORY, GCGROUP_INVENTORY, GCGROUP_INVENTORY,
    GCGROUP_INVENTORY, GCGROUP_INVENTORY, GCGROUP_INVENTORY, GCGROUP_INVENTORY, GCGROUP_INVENTORY,
};

GAMECTRLKEYTYP GAMECTRLKEYSTD[GAMECTRLSTDN] = {};
GAMECTRLKEYTYP GAMECTRLKEY[GAMECTRLROWN] = {};

void reset_keybindings() {
    for (GAMECTRLKEYTYP& k : GAMECTRLKEYSTD) k = GAMECTRLKEYTYP{};
    for (GAMECTRLKEYTYP& k : GAMECTRLKEY) k = GAMECTRLKEYTYP{};
}

int32_t binding_row() {
    // Devices 1 to JOYSTICKN are pads, stored from index 0; any other number takes the mouse and
    // keyboard row.
    if (STEERINGDEVICE < 1 || STEERINGDEVICE > JOYSTICKN) return 0;
    int32_t c = JOYSTICKLIST[STEERINGDEVICE - 1].CONFIGINDEX;
    // Keeps the result inside GAMECTRLKEY and off the spare row for known pads: CONFIGINDEX 0 to
    // 19 gives rows 1 to 20, while -1 or 20 gives the spare row, 21.
    if (c < 0 || c + 1 >= GAMECTRLSPAREROW) return GAMECTRLSPAREROW;
    return c + 1;
}
