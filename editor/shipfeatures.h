// The object dialog: eight pages over one placed object or the player start (the map editor's
// working copy OBJECTEDIT.GLOBTEMPOBJ): name, flags, commander, escort, sides, course and attack
// distance; the ship model; the weapon of every gun mount; the rocket of every launcher; and the
// attack priorities per target type on four pages.
#pragma once
#include <cstdint>

// The element ids.
enum TEDITSHIP : int32_t {
    OD_TABS = 0,
    OD_OK = 1,
    OD_CANCEL = 2,
    // the profile page
    OD_NAME = 20,
    OD_PRIME = 12,
    OD_RND = 50,
    OD_FLASH = 14,
    OD_COMMANDER = 30,
    OD_ESCORT = 32,
    OD_SIDES = 9,
    OD_COURSE = 15,
    OD_ATTDISTON = 17,
    OD_ATTDIST = 18,
    OD_ATTDISTSLIDER = 19,
    // the model page
    OD_RACE = 3,
    OD_TARGTYP = 5,
    OD_MODEL = 7,
    OD_MIR = 13,
    // the gun page
    OD_NOMOUNTS = 100,
    OD_MOUNTS = 103,
    OD_MOUNTIMAGE = 105,
    OD_OWNWEAPON = 110,
    OD_WEAPONRACE = 106,
    OD_WEAPONTYP = 120,
    OD_WEAPON = 108,
    // the rocket page
    OD_NOLAUNCHERS = 200,
    OD_LAUNCHERS = 203,
    OD_LAUNCHERSCROLL = 220,
    OD_LAUNCHERIMAGE = 204,
    OD_OWNROCKET = 209,
    OD_ROCKETRACE = 205,
    OD_ROCKET = 207,
    // the priority pages: OD_TARGNAME + row, the fields' elements at PRIORFIELDS[f].BASE + row
    OD_TARGNAME = 300,
    OD_STANDARD = 500,
    OD_ALLZERO = 501,
    OD_PRESET = 502,
    OD_STOREPRESET = 503,  // developer mode only
};
constexpr int32_t SHIPPAGEN = 8;
constexpr int32_t ROCKETEMPTYCELL = 65535;  // the rocket list's empty cell

// Edits OBJECTEDIT.GLOBTEMPOBJ until OK with a name the mission takes (true; the references to
// the old name follow it) or Cancel (false).  Either way every priority equal to its type's
// standard word leaves as PRIORNONE and the mouse buttons are let go.  Storing the priorities as
// the model's preset (developer mode) writes the model's definition at once; Cancel keeps that.
bool EDIT_SHIPFEATURES();
