// Items, crafting recipes, the items of each level and the enemy catalogue: four positional
// files of objectdef/.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "framework/kornum.h"
#include "framework/mystringlist.h"
#include "framework/readonly.h"  // STATE_REF, read_only_store: the drawing reads the inventory only
#include "model/kormain.h"

// Item classes; a keyword's value is its index.
enum TITEMCLASS : int32_t { IWEAPON, IDEVICE, IONESHOT, ICONSUME, ISCRAP, IAMMO, IAMOR };
constexpr int32_t ITEMCLASSN = 7;
extern const std::string ITEMCLASSNAME[ITEMCLASSN];  // "weapon" .. "armor"
extern const STRINGLIST ITEMCLASSNAMELIST;
// Enemy classes.
enum TENEMYCLASS : int32_t { EHAZARD, EATTACKER, EBOSS };
constexpr int32_t ENEMYCLASSN = 3;
extern const std::string ENEMYCLASSNAME[ENEMYCLASSN];  // "hazard", "attacker", "boss"
extern const STRINGLIST ENEMYCLASSNAMELIST;

constexpr int32_t ITEMMAXN = 100;
constexpr int32_t RECIPEMAXN = 50;
constexpr int32_t INGREDIENTMAXN = 10;
constexpr int32_t LEVELITEMMAXN = 100;
constexpr int32_t ENEMYMAXN = 100;
constexpr int32_t LOOTMAXN = 10;

// An item number is an index into ITEMS and ITEMDEFNAMELIST; -1 (an unknown name) is kept in
// recipes, loot and level lists, and the code that uses them skips it.
struct ITEMTYP {
    std::string DEFNAME;                           // the key the other files use
    int32_t DISCOVERSTATE = 0;                     // run time: 0 unknown, 1 found, 2 recorded; not read
    std::string NAME[LANGUAGEN], DESC[LANGUAGEN];  // per language
    int32_t STACKMAXSIZE = 0;                      // per inventory slot
    int32_t PASSIVEDEF = -1;                       // passive model showing the item in the world
    uint8_t ITEMCLASS = ISCRAP;
    // Each class reads only its own fields; the others keep these values.
    int32_t WEAPONDEF = -1;    // weapon: gun model
    int32_t ATYP = 0;          //   ammunition type
    int32_t RELOADTIME = 0;    //   ms
    int32_t RELOADSOUND = -1;  //   sample
    int32_t MAGAZINESIZE = 0;
    uint32_t DEVICECODE = 0;    // device
    int32_t ONESHOTWDEF = -1;   // oneshot: gun model fired once
    bool WARPSAVER = false;     //   saves from the warp field
    int32_t HPS = 0;            // consume: hit points restored
    int32_t CONSUMESOUND = -1;  //   sample
    std::string REMAINS;        //   DEFNAME of the item left over, "" none
    int32_t AMMOTYP = 0;        // ammo: ammunition type
    int32_t CLIPSIZE = 0;       //   rounds per clip
};

struct RECIPETYP {
    int32_t ITEM = -1;  // the product
    int32_t INGREDIENTS[INGREDIENTMAXN] = {};
    int32_t INGREDIENTN = 0;
    uint32_t SLOTS = 0;  // run time of the crafting screen: inventory slots used
    bool CRAFTABLE = false;
    int32_t WARNING = 0;  // 0 none, 1 device present, 2 weapon stack full, 3 no ammunition
};

struct ENEMYTYP {
    std::string DEFNAME;
    std::string NAME[LANGUAGEN], DESC[LANGUAGEN];
    std::string DEFS;  // names of the ship and passive models of this enemy, comma-separated
    int32_t ENEMYCLASS = EATTACKER;
    int32_t LOOT[LOOTMAXN] = {};  // item numbers
    int32_t LOOTN = 0;
    int32_t LOOTPROB = 0;  // drop probability
    int32_t LOOTNUM = 0;   // items dropped
};

extern ITEMTYP ITEMS[ITEMMAXN];
extern int32_t ITEMN;
extern RECIPETYP RECIPES[RECIPEMAXN];
extern int32_t RECIPEN;
extern int32_t LEVELITEMS[LEVELITEMMAXN];  // the items the level being built may hold, once per unit
extern int32_t LEVELITEMN;
extern ENEMYTYP ENEMIES[ENEMYMAXN];
extern int32_t ENEMYN;
// The item, recipe, level and enemy tables empty.
void reset_items();

// The player's inventory: filled by the game flow (start equipment, saved run, pick-ups,
// crafting), read and changed by the world's equipment routines.
struct INVENTORYTYP {     // one inventory slot
    int32_t ITEM = NONE;  // item number, -1 empty
    int32_t STACKSIZE = 0;
    int32_t PICKUPCOUNTER = 0;
    int32_t MAGAZINE = 0;  // rounds loaded
    int32_t RELOADCOUNTER = 0;
};
constexpr int32_t INVENTORYMAXN = 20;
constexpr int32_t AMMOSTOREMAXN = 20;
using INVTYP = std::array<INVENTORYTYP, INVENTORYMAXN>;
using AMMOTYP = std::array<int32_t, AMMOSTOREMAXN>;  // rounds per ammunition type

// The inventory and the player's place in it live as long as a campaign run, not a mission:
// INIT_INVENTORY sets them at a run's start, and a level hands them on to the next one as it
// leaves them (the run's stock, the selected slot and recipe, the crafting list open or not).
// A mission start does not touch them.  The drawing reads the inventory and the player's place
// in it but never changes them (framework/readonly.h).
struct inventory_changer;
#ifndef KR_READ_ONLY_STATE
struct inventory_changer {
    static constexpr INVTYP& VALUE = read_only_store<INVTYP, inventory_changer>::VALUE;
};
#endif
STATE_REF INVTYP& INVENTORY = STATE_OF(inventory_changer::VALUE, (read_only_store<INVTYP, inventory_changer>::READ));
extern AMMOTYP AMMOSTORE;
// Occupied slots (not units): what mission scripts read as the counter "inventory size".
extern int32_t INVENTORYSIZE;
// The player's place in the inventory: a campaign run's state, kept here beside the inventory
// because the world's equipment and the drawing read it too.  A run's start assigns a fresh
// record (INIT_INVENTORY), so each initialiser is the value a run starts from.
struct INVENTORYRUNTYP {
    int32_t INVENTORYFOCUS = 0;  // the selected slot
    bool CRAFTINGMODE = false;   // the crafting list is shown instead of the inventory
    int32_t RECIPEFOCUS = 0;     // the selected recipe, -1 none craftable
    bool operator==(const INVENTORYRUNTYP&) const = default;
};
struct inventory_run_changer;
#ifndef KR_READ_ONLY_STATE
struct inventory_run_changer {
    static constexpr INVENTORYRUNTYP& VALUE = read_only_store<INVENTORYRUNTYP, inventory_run_changer>::VALUE;
};
#endif
STATE_REF INVENTORYRUNTYP& INVENTORYRUN =
    STATE_OF(inventory_run_changer::VALUE, (read_only_store<INVENTORYRUNTYP, inventory_run_changer>::READ));
// Every slot empty, no ammunition, the focus on slot 0, no crafting.
void reset_inventory();
// The slots that hold an item; the one count INVENTORYSIZE is taken from.
int32_t occupied_slots();
// A in 0 .. AMMOSTOREMAXN - 1: an ammunition type the store has a place for.
inline bool ammo_type_valid(int32_t A) { return A >= 0 && A < AMMOSTOREMAXN; }

// objectdef/itemdef.txt, itemrecipes.txt and enemydef.txt, in this order (recipes and enemies
// name items).  A file that cannot be opened is fatal, as is an item file without items.
// Unknown names are warned about and stored as -1; an ammunition type outside the store is
// warned about and kept, and such an item uses no ammunition; a file with more records (or a line with
// more entries) than its table holds is warned about once and the rest is left out; blank
// lines between and after records are skipped.  Each logs what it read.
void READ_ITEMS();
void READ_RECIPES();
void READ_ENEMIES();
// The section "level" + LVL in two digits of objectdef/itemlevels.txt into LEVELITEMS: each
// line "item, count" adds the item count times.  No section (or a first line holding the key
// that is not exactly the key) leaves the list empty and logs nothing.
void READ_ITEMLEVELINFO(int32_t LVL);

// The first enemy (lowest index) whose DEFS names ship model SHIPNR; -1 none.
int32_t ENEMY_SHIPINDEX(int32_t SHIPNR);
int32_t ENEMY_PASSIVEINDEX(int32_t PASSIVENR);
// The lowest ship model index >= FIRSTSHIPNR named by enemy ENEMYNR's DEFS; -1 none.  Called
// again with the result + 1 it walks all of the enemy's ships.
int32_t ENEMY_FINDNEXTSHIP(int32_t ENEMYNR, int32_t FIRSTSHIPNR);
int32_t ENEMY_FINDNEXTPASSIVE(int32_t ENEMYNR, int32_t FIRSTPASSIVENR);
// Enemy ENEMYNR has STATE (1 found in this program run, 2 recorded) when one of its ship
// models, or else one of its passive models, has that DISCOVERSTATE.
bool ENEMY_HASDISCOVERSTATE(int32_t ENEMYNR, int32_t STATE);
