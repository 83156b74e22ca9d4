// Readers and writers of the game's data files (the data part of the main program module).
#pragma once
#include <cstdint>
#include <string>

// ---- name lists and localised texts ----

// Each fills its list from its file, one entry per non-comment line; a missing or empty file
// is fatal.
void READ_LANGUAGES();
void READ_RACES();
void READ_PASSIVETYPES();
void READ_WEAPONTYPES();
void READ_SPRITENAMES();
// LANGUAGE := the index of the short name given on the command line, or 1 when none was given
// or it is not in the list.
void choose_language(const std::string& SHORTNAME);
// Reads the strings file of LANGUAGE and points the localised lists and IL_* indices into it;
// may run again (the developer re-read), everything then follows the new file.
void READ_LETTERINGS();
// The localised lists empty and the line indices 0, as at the start (reset_<module>, kormain.h).
void reset_namelists();

// ---- tuning ----

struct TUNINGTYP {
    double ACCEL = 0, TURNACCEL = 0, ANGRATE = 0, SPEED = 0, SHIELD = 0, SHIELDREGENERATE = 0,
           SPECIALREGENERATE = 0, ERUPTIONMAXCELL = 0, FIELDMAXCELL = 0, FIELDPOWER = 0,
           TURBOPOWER = 0, TURBOMAXCELL = 0, TURBORAMFAC = 0, JUMPMAXCELL = 0, JUMPSPEED = 0,
           CLOAKMAXCELL = 0, GUNDRAIN = 0, GUNREGENERATE = 0, COLLISION = 0, IMPDECFAKS = 0,
           IMPDECFAKR = 0;
    int32_t SIGHTTIME = 0;
    double SLIDERANGE = 0, SLIDESPEED = 0, SLIDETURN = 0, FTIMEMIN = 0, FTIMECHANGE = 0;
    int32_t PASSIVEMAXDISTSQR = 0;   // given in the file as a distance, stored squared
    double HOVERSPRINGFAC = 0, HOVERDISTFAC = 0;
    int32_t EXPLOSIONCASCADEDUR = 0;
};
extern TUNINGTYP TUNING;

void READ_TUNING();

// ---- HUD layout, colours and system objects ----
#include "framework/drawx.h"

// The HUD layout (grafic/hud/hud.txt): seven elements in view units, each with up to four
// content rectangles relative to its top-left corner, y growing downward.  Roles by index:
// 0 message line, 1 message log, 2 inventory, 3 unused, 4 description panel, 5 message line of
// self-running sequences, 6 nav-point panel.
constexpr int32_t HUDELEMENTN = 7;
constexpr int32_t HUDCONTENTMAXN = 4;

struct THUDDEFREC {
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct THUDDEFELEMENT {
    int32_t B = 0, H = 0;              // size
    int32_t ALIGNH = 0, ALIGNV = 0;    // anchor: -1 left / top, 0 centred, 1 right / bottom
    int32_t OFSH = 0, OFSV = 0;        // offset from the anchor, rightward and downward
    int32_t INTERH = 0, INTERV = 0;    // spacing of repetitions, 0 none
    int32_t CONTENTN = 0;              // content rectangles in use, 0 .. 4
    THUDDEFREC CONTENTRECS[HUDCONTENTMAXN];
};

extern THUDDEFELEMENT HUDDEFELEMENTS[HUDELEMENTN];

// Fatal when the file cannot be opened.  A file that ends early leaves the rest 0 and is
// warned about; a count of rectangles above 4 keeps four (the lines of the others are read
// past), a negative one is 0; both are warned about.
void READ_HUD();

// The colours of the seven item classes, in class order.
constexpr int32_t ICOLORN = 7;
extern COLORTYP ICOLORS[ICOLORN];

// The colour file (grafic/color/color.txt): 142 values "label: r,g,b,a" (reals 0 .. 1) or
// "label: RRGGBBAA" (hexadecimal), in a fixed order: the dialog colours C_OUTLINE_EDGE ..
// C_BAR_NEUTRAL, the bars and squads, ICOLORS[0 .. 6], the HUD, radar, marker and editor colours.
constexpr int32_t COLORFILEN = 142;
// The colour of each place in the file.
extern COLORTYP* const COLORFILEORDER[COLORFILEN];
// Fatal when the file cannot be opened; malformed values and a file that ends early are warned
// about (a colour the file does not give keeps its value).  Logs "colors read".
void READ_COLORS();
// One colour value.  Comma form: four reals, a part that is no number gives 0.  Hexadecimal
// form: each pair on its own, a bad or missing pair gives 0, a missing alpha pair gives 1.
COLORTYP VALCOLOR(const std::string& S);
// The same; MALFORMED tells whether the value broke the format anywhere.
COLORTYP valcolor_checked(const std::string& S, bool& MALFORMED);

// The definitions the program uses by role (objectdef/systemobjs.txt): six names, resolved
// after the definitions, the sprite names and the passive types are known.  A name that is not
// found gives -1 without a warning.
struct SYSTEMOBJTYP {
    std::string BEAMEFFECTNAME;          // effect models
    std::string DEBRIESEFFECTNAME;
    std::string STRUCTDAMAGEEFFECTNAME;
    std::string FIELDEFFECTNAME;
    std::string CONTACTIMAGENAME;        // a sprite name
    std::string PSTYPITEMNAME;           // a passive type
};
extern SYSTEMOBJTYP SYSTEMOBJ;
extern int32_t BEAMEFFECT, DEBRIESEFFECT, STRUCTDAMAGEEFFECT, FIELDEFFECT, CONTACTIMAGE, PSTYPITEM;
// Fatal when the file cannot be opened; a file that ends early is warned about.  Logs
// "system-objects read".
void READ_SYSTEMOBJS();

// ---- sound definitions ----

// Gives every loaded sample its playback settings from sound/sounddef.txt (file entry
// FID_SND) and cuts each looping sample into intro, loop and extro parts; runs after
// LOADSAMPLES and before TRANSFERSAMPLES.  A line naming no loaded sample is warned about and
// skipped; loop points that hold no loop part are warned about and the sample plays once.
void READ_SOUNDDEF();
// Rewrites the plain sound/sounddef.txt from SAMPLEDESCS: the listed samples in their file
// order, then the unlisted ones.  The old file stays whole when the new one cannot be written.
void WRITE_SOUNDDEF();

// ---- items, recipes, item levels and the enemy catalogue ----
#include "framework/mystringlist.h"
#include "model/kormain.h"

// Item classes; a keyword's value is its index.
enum TITEMCLASS : int32_t { IWEAPON, IDEVICE, IONESHOT, ICONSUME, ISCRAP, IAMMO, IAMOR };
constexpr int32_t ITEMCLASSN = 7;
extern const std::string ITEMCLASSNAME[ITEMCLASSN];   // "weapon" .. "armor"
extern const STRINGLIST ITEMCLASSNAMELIST;
// Enemy classes.
enum TENEMYCLASS : int32_t { EHAZARD, EATTACKER, EBOSS };
constexpr int32_t ENEMYCLASSN = 3;
extern const std::string ENEMYCLASSNAME[ENEMYCLASSN]; // "hazard", "attacker", "boss"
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
    std::string DEFNAME;               // the key the other files use
    int32_t DISCOVERSTATE = 0;         // run time: 0 unknown, 1 found, 2 recorded; not read
    std::string NAME[LANGUAGEN], DESC[LANGUAGEN];  // per language
    int32_t STACKMAXSIZE = 0;          // per inventory slot
    int32_t PASSIVEDEF = -1;           // passive model showing the item in the world
    uint8_t ITEMCLASS = ISCRAP;
    // Each class reads only its own fields; the others keep these values.
    int32_t WEAPONDEF = -1;            // weapon: gun model
    int32_t ATYP = 0;                  //   ammunition type
    int32_t RELOADTIME = 0;            //   ms
    int32_t RELOADSOUND = -1;          //   sample
    int32_t MAGAZINESIZE = 0;
    uint32_t DEVICECODE = 0;           // device
    int32_t ONESHOTWDEF = -1;          // oneshot: gun model fired once
    bool WARPSAVER = false;            //   saves from the warp field
    int32_t HPS = 0;                   // consume: hit points restored
    int32_t CONSUMESOUND = -1;         //   sample
    std::string REMAINS;               //   DEFNAME of the item left over, "" none
    int32_t AMMOTYP = 0;               // ammo: ammunition type
    int32_t CLIPSIZE = 0;              //   rounds per clip
};

struct RECIPETYP {
    int32_t ITEM = -1;                     // the product
    int32_t INGREDIENTS[INGREDIENTMAXN] = {};
    int32_t INGREDIENTN = 0;
    uint32_t SLOTS = 0;                    // run time of the crafting screen: inventory slots used
    bool CRAFTABLE = false;
    int32_t WARNING = 0;                   // 0 none, 1 device present, 2 weapon stack full, 3 no ammunition
};

struct ENEMYTYP {
    std::string DEFNAME;
    std::string NAME[LANGUAGEN], DESC[LANGUAGEN];
    std::string DEFS;                  // names of the ship and passive models of this enemy, comma-separated
    int32_t ENEMYCLASS = EATTACKER;
    int32_t LOOT[LOOTMAXN] = {};       // item numbers
    int32_t LOOTN = 0;
    int32_t LOOTPROB = 0;              // drop probability
    int32_t LOOTNUM = 0;               // items dropped
};

extern ITEMTYP ITEMS[ITEMMAXN];
extern int32_t ITEMN;
extern RECIPETYP RECIPES[RECIPEMAXN];
extern int32_t RECIPEN;
extern int32_t LEVELITEMS[LEVELITEMMAXN];   // the items the level being built may hold, once per unit
extern int32_t LEVELITEMN;
extern ENEMYTYP ENEMIES[ENEMYMAXN];
extern int32_t ENEMYN;

// objectdef/itemdef.txt, itemrecipes.txt and enemydef.txt, in this order (recipes and enemies
// name items).  A file that cannot be opened is fatal, as is an item file without items.
// Unknown names are warned about and stored as -1; a file with more records (or a line with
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
