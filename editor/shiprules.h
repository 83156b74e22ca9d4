// The rules of the object dialog without a window: the bit fields of an attack priority word,
// the standard-word normalisation, the equipment a model change resets, and the contents of the
// dialog's lists (races, target types, models, weapons, rockets, names).  The dialog only turns
// clicks into calls of these; everything reads only what lies inside the tables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/kormission.h"

// The five edited fields of a priority word: the id base of the row's element, the lowest bit
// and the width.  The element's value is the field's value (a switch row's choice, a check
// group's box mask).
struct PRIORFIELDTYP {
    int32_t BASE = 0;
    int32_t SHIFT = 0;
    int32_t WIDTH = 0;
    int32_t OPTIONS = 0;  // switches or boxes the element shows
    bool CHECK = false;   // check boxes (a bit each) instead of one-of switches
};
constexpr int32_t PRIORFIELDN = 5;
constexpr PRIORFIELDTYP PRIORFIELDS[PRIORFIELDN] = {
    {330, 0, 2, 3, false}, {360, 2, 2, 2, true}, {390, 4, 3, 8, false}, {420, 7, 1, 1, true}, {450, 8, 3, 8, false},
};
constexpr int32_t PRIORROWN = 10;  // target types per priority page

// The field of element id ID (base + row), nullptr for any other id; ROW := the row 0..19.
const PRIORFIELDTYP* prior_field_of(int32_t ID, int32_t& ROW);
// The value of field F in WORD.
uint32_t prior_field(uint32_t WORD, const PRIORFIELDTYP& F);
// WORD with field F := V (cut to the field's width), every other bit kept.
uint32_t with_prior_field(uint32_t WORD, const PRIORFIELDTYP& F, uint32_t V);
// The value the element of field F shows for WORD: a switch row shows -1 (none) for a value it
// has no switch for (a hand-edited word), a check group only its boxes' bits.
int32_t prior_shown(uint32_t WORD, const PRIORFIELDTYP& F);
// TARGPRIOR of the type of row ROW (TARGTYPINDEX) with field F := V.  Ids outside the rows do nothing.
void set_priority(WOBJTYP& O, const PRIORFIELDTYP& F, int32_t ROW, int32_t V);

// Every standard entry (PRIORNONE) as the type's standard word, so the elements show real bits.
void open_priorities(WOBJTYP& O);
// Every entry equal to its type's standard word back to PRIORNONE, also one stored explicitly.
void close_priorities(WOBJTYP& O);
// The preset of ship model TYP as words, PRIORNONE entries as the standard word; the standard
// pattern for a model outside the table.
VALPRIORTYP preset_priorities(int32_t TYP);
// Whether some entry of O differs from PATTERN.
bool priorities_differ(const WOBJTYP& O, const VALPRIORTYP& PATTERN);
// The model's preset := O's words, PRIORNONE where a word is the standard one.  False (and
// nothing changed) for a model outside the table.
bool store_preset(const WOBJTYP& O);

// ---- models and equipment ----

bool is_ship_model(int32_t TYP);
// The mounts (launchers) of ship model TYP: its leading gun (rocket) entries that are not -1;
// 0 for a model outside the table.
int32_t gun_mounts(int32_t TYP);
int32_t rocket_launchers(int32_t TYP);
// The weapon model's own weapon of mount W (-1 none, or outside the table).
int32_t own_weapon(int32_t TYP, int32_t W);
int32_t own_rocket(int32_t TYP, int32_t L);
// The weapon mount W fires: O's choice, or the model's own; -1 when it names no weapon model.
int32_t effective_weapon(const WOBJTYP& O, int32_t W);
// The rocket launcher L holds: O's choice, the model's own, -1 for an empty launcher or none.
int32_t effective_rocket(const WOBJTYP& O, int32_t L);
// TYP := MODEL with every mount and launcher back to the model's own.
void set_ship_model(WOBJTYP& O, int32_t MODEL);
// Mount W := WEAPON, stored as -1 when it is the model's own.
void set_mount_weapon(WOBJTYP& O, int32_t W, int32_t WEAPON);
// Launcher L := ROCKET (-2: empty), stored as -1 when it is the model's own.
void set_launcher_rocket(WOBJTYP& O, int32_t L, int32_t ROCKET);

// ---- list contents (model indices in the order shown) ----

// The races with at least one ship model (a race without one would leave TYP no model).
std::vector<int32_t> ship_races();
// TARGTYPINDEX order: the target types with a ship model of RACE.
std::vector<int32_t> ship_targtypes(int32_t RACE);
// The ship models of RACE and TARGTYP (-1: any), by localised name, ties in index order.
std::vector<int32_t> ship_models(int32_t RACE, int32_t TARGTYP);
// The races with a weapon model, the editor types of weapons of RACE (WPTYPNAMELIST order),
// the weapons of RACE and EDITTYP (-1: any) by localised name.
std::vector<int32_t> weapon_races();
std::vector<int32_t> weapon_types(int32_t RACE);
std::vector<int32_t> weapon_models(int32_t RACE, int32_t EDITTYP);
// The races with a rocket model, the rockets of RACE by localised name.
std::vector<int32_t> rocket_races();
std::vector<int32_t> rocket_models(int32_t RACE);
// The race of ship, weapon or rocket model NR; -1 outside the table.
int32_t ship_race(int32_t NR);
int32_t weapon_race(int32_t NR);
int32_t rocket_race(int32_t NR);
// The rocket race shown when the dialog opens: that of launcher 0's rocket, else that of the
// first launcher with a rocket, else the model's race, else race 0.
int32_t opening_rocket_race(const WOBJTYP& O);

// ---- names ----

// The avatar names as the name list shows them: " [*]" after a name no object carries (the
// edited object's own name CURRENT counts as not carried).
std::vector<std::string> avatar_rows(const std::string& CURRENT);
// The names a commander or escort may be: the player's and the region objects' non-empty names
// other than CURRENT, in region and object order, each once.
std::vector<std::string> leader_names(const std::string& CURRENT);

// ---- attack distance ----

constexpr int32_t ATTDISTSTEP = 100, ATTDISTPOSN = 200, ATTDISTON = 10000;
// The slider position shown: ATTDIST div 100, at most 199; 0 while the distance is off.
int32_t attdist_position(int32_t ATTDIST);
// The slider moved to POS: a distance that is off stays off.
void move_attdist(WOBJTYP& O, int32_t POS);
