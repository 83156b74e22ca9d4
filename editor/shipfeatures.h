// The object dialog: eight pages over one placed object or the player start (the map editor's
// working copy OBJECTEDIT.GLOBTEMPOBJ): name, flags, commander, escort, sides, course and attack
// distance; the ship model; the weapon of every gun mount; the rocket of every launcher; and the
// attack priorities per target type on four pages.
#pragma once
#include <cstdint>

// The element ids.
enum TEDITSHIP : int32_t {
    ES_TABS = 0,
    ES_OK = 1,
    ES_CANCEL = 2,
    // the profile page
    ES_NAME = 20,
    ES_PRIME = 12,
    ES_RND = 50,
    ES_FLASH = 14,
    ES_COMMANDER = 30,
    ES_ESCORT = 32,
    ES_SIDES = 9,
    ES_COURSE = 15,
    ES_ATTDISTON = 17,
    ES_ATTDIST = 18,
    ES_ATTDISTSLIDER = 19,
    // the model page
    ES_RACE = 3,
    ES_TARGTYP = 5,
    ES_MODEL = 7,
    ES_MIR = 13,
    // the gun page
    ES_NOMOUNTS = 100,
    ES_MOUNTS = 103,
    ES_MOUNTIMAGE = 105,
    ES_OWNWEAPON = 110,
    ES_WEAPONRACE = 106,
    ES_WEAPONTYP = 120,
    ES_WEAPON = 108,
    // the rocket page
    ES_NOLAUNCHERS = 200,
    ES_LAUNCHERS = 203,
    ES_LAUNCHERSCROLL = 220,
    ES_LAUNCHERIMAGE = 204,
    ES_OWNROCKET = 209,
    ES_ROCKETRACE = 205,
    ES_ROCKET = 207,
    // the priority pages: ES_TARGNAME + row, the fields' elements at PRIORFIELDS[f].BASE + row
    ES_TARGNAME = 300,
    ES_STANDARD = 500,
    ES_ALLZERO = 501,
    ES_PRESET = 502,
    ES_STOREPRESET = 503,  // developer mode only
};
constexpr int32_t SHIPPAGEN = 8;
constexpr int32_t ROCKETEMPTYCELL = 65535;  // the rocket list's empty cell

// Edits OBJECTEDIT.GLOBTEMPOBJ until OK with a name the mission takes (true; the references to
// the old name follow it) or Cancel (false).  Either way every priority equal to its type's
// standard word leaves as PRIORNONE and the mouse buttons are let go.  Storing the priorities as
// the model's preset (developer mode) writes the model's definition at once; Cancel keeps that.
bool EDIT_SHIPFEATURES();
