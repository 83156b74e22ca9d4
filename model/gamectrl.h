// The game's controls and the rows of keys bound to them: model data, read by the drawing (the
// break-off hint names the menu key) as well as by the game that loads and edits them.
#pragma once
#include <array>
#include <cstdint>

enum TGAMECTRLFUNC : int32_t {
    GAMECTRL_AHEAD,
    GAMECTRL_BACK,
    GAMECTRL_LEFT,
    GAMECTRL_RIGHT,
    GAMECTRL_SLOWMOTION,
    GAMECTRL_FIRE,
    GAMECTRL_RAM,
    GAMECTRL_RELOAD,
    GAMECTRL_DROP,
    GAMECTRL_MOVE,
    GAMECTRL_OVERVIEW,
    GAMECTRL_ZOOMIN,
    GAMECTRL_ZOOMOUT,
    GAMECTRL_ITEMUP,
    GAMECTRL_ITEMDOWN,
    GAMECTRL_CRAFTING,
    GAMECTRL_VIEWSWITCH,
    GAMECTRL_PICKUP,
    GAMECTRL_MENU,
    GAMECTRL_SELECT1,
    GAMECTRL_SELECT2,
    GAMECTRL_SELECT3,
    GAMECTRL_SELECT4,
    GAMECTRL_SELECT5,
    GAMECTRL_SELECT6,
    GAMECTRL_SELECT7,
    GAMECTRL_SELECT8,
    GAMECTRL_SELECT9,
    GAMECTRL_SELECT0
};
constexpr int32_t GAMECTRLFUNCN = 29;

enum TGAMECTRLGROUP : int32_t {
    GCGROUP_MOVING,
    GCGROUP_COMBAT,
    GCGROUP_MAP,
    GCGROUP_INVENTORY,
    GCGROUP_CRAFTING,
    GCGROUP_OTHER,
    GCGROUP_DEV
};

extern const char* const GAMECTRLDEFNAME[GAMECTRLFUNCN];  // stems of the settings keys
extern const int32_t GAMECTRLGROUP[GAMECTRLFUNCN];

// One key code per control; -1 leaves the control unbound (a code the input unit refused).
using GAMECTRLKEYTYP = std::array<int32_t, GAMECTRLFUNCN>;
constexpr int32_t GAMECTRLSTDN = 2;   // default rows: 0 mouse and keyboard, 1 any pad
constexpr int32_t GAMECTRLROWN = 22;  // user rows: 0 mouse and keyboard, 1 + known pad
// Row of a pad whose GUID the settings could not remember: it keeps the pad defaults.
constexpr int32_t GAMECTRLSPAREROW = GAMECTRLROWN - 1;
extern GAMECTRLKEYTYP GAMECTRLKEYSTD[GAMECTRLSTDN];
extern GAMECTRLKEYTYP GAMECTRLKEY[GAMECTRLROWN];
// Both tables back to no binding, as before the files are read.
void reset_keybindings();

// The binding row of the steering device: its GUID position + 1 for a pad, 0 for the mouse.
int32_t binding_row();
