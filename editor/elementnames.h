// Element names of the loaded mission (MISSION) as keys: a rename is refused when the new name
// is empty or taken, and otherwise rewrites every reference to the old name, so that the
// element dialogs never leave a name that points nowhere.
#pragma once
#include <cstdint>
#include <string>

// The kinds of named elements (ELEMENTTYP).
enum TELEMENTTYP : int32_t {
    ELEMENTCOURSE = 0,      // COURSENAME
    ELEMENTOBJECT = 1,      // SHIPNAME of the player or of a region object; may be empty
    ELEMENTCONTROL = 2,     // CONTROLNAME
    ELEMENTTEXTSERIES = 3,  // TEXTSERIESNAME
    ELEMENTTRIGGER = 4,     // TRIGGERNAME
    ELEMENTREGION = 5,      // WAVENAME
    ELEMENTSWITCH = 6,      // SWITCHNAME, reserved entries included
    ELEMENTCLOCK = 7,       // CLOCKNAME, reserved entries included
    ELEMENTCOUNTER = 8,     // COUNTERNAME, reserved entries included
    ELEMENTAVATAR = 9,      // AVATARNAMES[k]
};
constexpr int32_t ELEMENTTYPN = 10;

// The results of CHECK_ELEMENTNAME.
enum TELEMENTNAMERESULT : int32_t {
    ELEMENTNAME_OK = 0,          // accepted and every reference renamed; or, asked only, no reference
    ELEMENTNAME_REFERENCED = 1,  // asked only: at least one reference
    ELEMENTNAME_USED = -1,       // the new name is another element's already
    ELEMENTNAME_EMPTY = -2,      // the kind needs a name, or an object still named somewhere
    ELEMENTNAME_IMPLIED = -3,    // a switch, clock or counter name a condition would read as implied
};

// With RENAME: whether the element of kind ELEMENTTYP now called OLDNAME may be called NEWNAME;
// when it may (ELEMENTNAME_OK) every reference to OLDNAME names NEWNAME afterwards.  The same
// name is accepted at once, without a test.  An empty NEWNAME is refused except for an object
// that only commanders and escorts name (those become empty); a NEWNAME in use by the kind's
// elements is refused (an avatar name also by the objects' names, so no two objects end up with
// one name); a switch, clock or counter name that the mission start would read as an implied
// name is refused.  A refusal changes nothing.  The element's own name field is the caller's
// to set, except that an avatar rename also renames the objects that carry the avatar name.
// Without RENAME: ELEMENTNAME_REFERENCED when anything refers to OLDNAME (NEWNAME unused).
// An empty OLDNAME has no references; a kind outside the table gives ELEMENTNAME_OK.
int32_t CHECK_ELEMENTNAME(int32_t ELEMENTTYP, const std::string& OLDNAME, const std::string& NEWNAME, bool RENAME);

// What an element dialog shows after CHECK_ELEMENTNAME with RENAME: for a refusing RESULT an
// alert with NEWNAME and the reason, and false (the dialog then offers the old name again);
// true, and nothing shown, when the name was accepted.
bool elementname_accepted(int32_t RESULT, const std::string& NEWNAME);
