// The mission: one record holds the mission being played or edited, its design as the mission
// file keeps it and the state mission play keeps beside it.  Elements refer to each other by
// name; mission play turns the names into the index fields when a mission starts.
//
// A record is about 2 MB: records live in static storage only (MISSION, BUFFMISSION,
// TEMPMISSION and the like), never on the stack.  Copies are taken by plain assignment.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/kornum.h"
#include "model/kormain.h"
#include "model/kortypes.h"  // TARGTYPN: one attack priority per target type

// ---- capacities ----

constexpr int32_t TEXTMAXLINEN = 5;    // lines of one text in one language
constexpr int32_t WAVEMAXN = 50;       // regions
constexpr int32_t WOBJMAXN = 50;       // objects per region
constexpr int32_t MASTMAXN = 20;       // asteroid fields
constexpr int32_t MSPAWNERMAXN = 100;  // background spawners
constexpr int32_t COURSEMAXN = 100;
constexpr int32_t COURSEPTSMAXN = 20;  // points per course
constexpr int32_t TRIGGERMAXN = 60;
constexpr int32_t TEXTSERIESMAXN = 100;  // message series
constexpr int32_t TEXTMAXN = 20;         // messages per series
constexpr int32_t AVATARNAMEMAXN = 50;
constexpr int32_t COUNTERMAXN = 200;  // reserved and user counters together
constexpr int32_t CLOCKMAXN = 50;     // user clocks; the reserved ones come on top
constexpr int32_t SWITCHMAXN = 200;   // reserved and user switches together
constexpr int32_t CONTROLMAXN = 100;  // control blocks
constexpr int32_t CONDMAXN = 10;      // conditions per control block
constexpr int32_t ACTMAXN = 20;       // actions per control block
constexpr int32_t WEAPONMAXN = 20;    // gun mounts of a placed object
constexpr int32_t ROCKETMAXN = 10;    // rocket mounts of a placed object

// Start numbers: object L of region K is K * WOBJMAXN + L during play, the player ship is the
// last one.
constexpr int32_t STARTNRPLAYER = WAVEMAXN * WOBJMAXN;  // 2500
constexpr int32_t STARTNRLISTN = STARTNRPLAYER + 1;

// ---- the reserved counters, clocks and switches: the system's own entries come first in
// each table, the mission's user entries follow them ----

constexpr int32_t COUNTERRESERVEDN = 23;
constexpr int32_t CLOCKWAVEINDEX = 5;                                  // clock of region r: 5 + r
constexpr int32_t CLOCKRESERVEDN = CLOCKWAVEINDEX + WAVEMAXN;          // 55
constexpr int32_t CLOCKTABLEN = CLOCKRESERVEDN + CLOCKMAXN;            // 105
constexpr int32_t SWITCHTRIGGERINDEX = 16;                             // switch of trigger t: 16 + t
constexpr int32_t SWITCHRESERVEDN = SWITCHTRIGGERINDEX + TRIGGERMAXN;  // 76
// Room for user entries.
constexpr int32_t COUNTERUSERMAXN = COUNTERMAXN - COUNTERRESERVEDN;  // 177
constexpr int32_t CLOCKUSERMAXN = CLOCKMAXN;                         // 50
constexpr int32_t SWITCHUSERMAXN = SWITCHMAXN - SWITCHRESERVEDN;     // 124

enum TRESERVEDCOUNTER : int32_t {
    COUNTERKILLS = 0,
    COUNTERPRIMEKILLS = 1,
    COUNTEROTHERKILLS = 2,
    COUNTERLOSSES = 3,
    COUNTERPRIMELOSSES = 4,
    COUNTEROTHERLOSSES = 5,
    COUNTERENEMIES = 6,
    COUNTERPRIMEENEMIES = 7,
    COUNTEROTHERENEMIES = 8,
    COUNTERFRIENDS = 9,
    COUNTERPRIMEFRIENDS = 10,
    COUNTEROTHERFRIENDS = 11,
    COUNTERKILLFOE = 14,
    COUNTERKILLFRIEND = 15,
    COUNTERSPEEDSET = 17,
    COUNTERSPECIAL = 18,
    COUNTERSHIELD = 19,
    COUNTERHEALTH = 20,
    COUNTERZOOMSET = 21,
    COUNTERINVENTORY = 22,  // "inventory size": the occupied slots (not units), for mission scripts
};
enum TRESERVEDCLOCK : int32_t {
    CLOCKMISSION = 0,
    CLOCKMESSAGE = 1,
    CLOCKGUN = 2,
    CLOCKROCKET = 3,
    CLOCKSPECIAL = 4,
};
enum TRESERVEDSWITCH : int32_t {
    SWITCHAUTOPILOT = 0,
    SWITCHMAXSPEED = 1,
    SWITCHBRAKE = 2,
    SWITCHSPEEDMATCH = 3,
    SWITCHSLOWMOTION = 4,
    SWITCHTARGETCATCH = 6,
    SWITCHTARGETSET = 7,
    SWITCHCOMMANDTARGET = 8,
    SWITCHTUGGING = 13,
    SWITCHFLOTSAMPICKED = 14,
    SWITCHBOSSESKILLED = 15,
};

// The names of the reserved entries that have one (region clocks and trigger switches have
// none); set at program start in every mission record.
extern const char* const COUNTERRESERVEDNAME[COUNTERRESERVEDN];
extern const char* const CLOCKRESERVEDNAME[CLOCKWAVEINDEX];
extern const char* const SWITCHRESERVEDNAME[SWITCHTRIGGERINDEX];

// ---- small value types ----

using LITERALTYP = std::array<std::string, TEXTMAXLINEN>;   // the lines of one text
using MULTILITERALTYP = std::array<LITERALTYP, LANGUAGEN>;  // one text per language
using MULTILINENTYP = std::array<int32_t, LANGUAGEN>;       // lines used per language
using MULTINAMETYP = std::array<std::string, LANGUAGEN>;    // a one-line text per language
using IMGSTYP = std::array<int32_t, 4>;
using VALWEAPONTYP = std::array<int32_t, WEAPONMAXN>;  // weapon model per gun mount
using VALROCKETTYP = std::array<int32_t, ROCKETMAXN>;  // rocket model per rocket mount
using VALPRIORTYP = std::array<uint32_t, TARGTYPN>;    // attack priority per target type

constexpr uint32_t PRIORNONE = 0xFFFFFFFFu;  // keep the ship model's own priority

constexpr int32_t ROCKETLEFTEMPTY = -2;  // a launcher of a placed object left without rocket

// Loadouts that leave every mount as the ship model equips it.
constexpr VALWEAPONTYP VALWEAPONEMPTY = [] {
    VALWEAPONTYP v{};
    v.fill(-1);
    return v;
}();
constexpr VALROCKETTYP VALROCKETEMPTY = [] {
    VALROCKETTYP v{};
    v.fill(-1);
    return v;
}();
constexpr VALPRIORTYP VALPRIORNONE = [] {
    VALPRIORTYP v{};
    v.fill(PRIORNONE);
    return v;
}();

// ---- the elements; "design" fields are kept in the mission file, "run time" fields are not ----

struct WOBJTYP {         // a placed object, also the player's ship
    int32_t TYP = NONE;  // ship model (SHIPNAMELIST)
    int32_t X = 0, Y = 0, ANG = 0, SPEED = 0;
    uint8_t FOF = 0;                        // side bits: friends share a bit
    bool PRIME = false;                     // counts under the "prime" counters
    VALWEAPONTYP GUNS = VALWEAPONEMPTY;     // -1: the model's own weapon
    VALROCKETTYP ROCKETS = VALROCKETEMPTY;  // -1: the model's own rocket, -2: left empty
    VALPRIORTYP TARGPRIOR = VALPRIORNONE;   // PRIORNONE: the model's own priority
    int32_t ATTDIST = NONE;                 // attack distance, -1 none
    bool MIR = false;                       // mirrored
    bool FLASH = false;                     // shows its hit flash on appearing
    bool RND = false;
    double PREDAMAGE = 0;                 // run time (level builder)
    int32_t SHIPSPACENR = NONE;           // run time (level builder)
    std::string SHIPNAME;                 // its own name in the mission
    std::string COURSENAME;               // the course it follows
    std::string COMMANDNAME, ESCORTNAME;  // other placed objects
    bool operator==(const WOBJTYP&) const = default;
};

struct WAVETYP {                      // a region
    std::string WAVENAME, SOUNDNAME;  // SOUNDNAME: sample played on activation
    int32_t X = 0, Y = 0;             // origin; its objects are relative to it
    int32_t OBJN = 0;
    WOBJTYP OBJS[WOBJMAXN];
    bool ACTIVATEINIT = false;  // active from the start
    // run time: the regions the player has read of (the level's record, set before play)
    bool READ = false;
    int32_t OX = 0, OY = 0;  // level builder: template origin of a placed element
    int32_t LX = 0, LY = 0, LW = 0, LH = 0, LNROTATION = 0, WW = 0, WH = 0;
    bool operator==(const WAVETYP&) const = default;
};

struct MASTTYP {  // an asteroid field
    int32_t X = 0, Y = 0, ANG = 0, SPEED = 0, MATERIAL = 0, SEED = NONE, SIZE = 0, DENSITY = 0;
    int32_t WVNR = NONE;  // run time: region it belongs to
    bool operator==(const MASTTYP&) const = default;
};

struct MSPAWNERTYP {     // a background spawner
    int32_t TYP = NONE;  // spawner model (SPAWNNAMELIST)
    int32_t X = 0, Y = 0, SIZE = 0;
    bool operator==(const MSPAWNERTYP&) const = default;
};

struct COURSEPTTYP {
    MULTINAMETYP PTTEXT;
    int32_t X = 0, Y = 0, ANG = 0, SPEED = 0, DIST = 0;
    int32_t ACTION = 0;  // 16 marks a junction to another course
    int32_t ACTIONPT = 0;
    bool operator==(const COURSEPTTYP&) const = default;
};

struct COURSETYP {
    std::string COURSENAME;
    int32_t PTN = 0;
    bool RELFLAG = false;  // points relative to the course's position
    COURSEPTTYP PTS[COURSEPTSMAXN];
    int32_t X = 0, Y = 0;  // run time
    bool operator==(const COURSETYP&) const = default;
};

struct TRIGGERTYP {  // a trigger area
    std::string TRIGGERNAME;
    MULTINAMETYP TRIGGERTEXT;
    bool LOCKINIT = false;
    int32_t X = 0, Y = 0, DIST = 0;  // centre and radius
    uint8_t FOF = 0;
    bool PRIME = false;
    int32_t COUNTN = 0;  // passes needed to fire
    bool MULTICOUNT = false, DIRECTION = false, PLAYERFLAG = false;
    // run time: the view's, written by the camera transform
    double XVIEW = 0, YVIEW = 0;
    bool INVIEW = false, POSINVIEW = false;
    uint64_t WAVEMASK = 0;  // one bit per region
    bool operator==(const TRIGGERTYP&) const = default;
};

struct TEXTTYP {          // one message
    std::string OBJNAME;  // the speaker
    std::string SOUNDNAME;
    IMGSTYP IMGS = {-1, -1, -1, -1};
    int32_t IMGPOS = 0, DURATION = 0, DURANTE = 0, DURPOST = 0;
    MULTILINENTYP LINEN = {0, 0};
    MULTILITERALTYP TEXT;
    int32_t OBJINDEX = NONE, NAMEINDEX = NONE;  // run time
    int32_t SOUNDINDEX = NONE;                  // run time: SOUNDNAME in SAMPLEFILES
    bool operator==(const TEXTTYP&) const = default;
};

struct TEXTSERIESTYP {  // a message series
    std::string TEXTSERIESNAME;
    int32_t TEXTN = 0;
    bool BRK = false;
    TEXTTYP TEXTS[TEXTMAXN];
    int32_t CHANGECOUNTER = 0;  // run time
    bool operator==(const TEXTSERIESTYP&) const = default;
};

struct COUNTERTYP {
    std::string COUNTERNAME;
    bool operator==(const COUNTERTYP&) const = default;
};

struct CLOCKTYP {
    std::string CLOCKNAME;
    int32_t CLOCKVAL = 0;  // run time: game time at its start, ms (a mission start leaves it)
    bool operator==(const CLOCKTYP&) const = default;
};

struct SWITCHTYP {
    std::string SWITCHNAME;
    bool operator==(const SWITCHTYP&) const = default;
};

enum TCONDTYPUS : int32_t { CONDCOUNTER = 0, CONDCLOCK = 1, CONDSWITCH = 2 };

struct CONDTYP {
    uint8_t CONDTYPUS = CONDCOUNTER;
    std::string CONDNAME;  // a counter, clock or switch, or an implied name
    uint8_t CONDOP = 0;    // 0 "<=", otherwise ">="
    int32_t CONDVAL = 0;
    int32_t CONDINDEX = NONE;  // run time
    uint8_t CONDBYPASS = 0;    // run time
    bool operator==(const CONDTYP&) const = default;
};

struct ACTTYP {
    uint8_t ACTTYPUS = 0;     // TACTTYPUS
    std::string ACTNAME;      // the element it works on
    int32_t ACTVAL = NOLINK;  // NOLINK: the action has no value
    int32_t ACTINDEX = NONE;  // run time
    bool ACTINVALID = false;  // run time: ACTVAL outside its kind's range, never carried out
    bool operator==(const ACTTYP&) const = default;
};

struct CONTROLTYP {  // a control block
    std::string CONTROLNAME;
    bool LOCKINIT = false;  // starts locked
    bool LOCKPOST = false;  // locks itself after its actions ran
    uint8_t CONDN = 0, ACTN = 0;
    CONDTYP CONDS[CONDMAXN];
    ACTTYP ACTS[ACTMAXN];
    bool operator==(const CONTROLTYP&) const = default;
};

// How a mission ended (MISSION.RUN.OUTCOME).
enum TOUTCOME : int32_t {
    OUTCOME_NONE = 0,
    OUTCOME_WON = 1,
    OUTCOME_LOST = -1,
    OUTCOME_BROKENOFF = 2,
    OUTCOME_PLAYERGONE = -3
};

// The mission's run-time part that a mission start puts back whole, in one assignment
// (MISSION.RUN = MISSIONRUNSTART): how the mission ends, the landing, the start numbers of the
// objects in the world, the script's marks, course spawning, the message series and the
// interrupts.  Mission play writes it; the world writes OUTCOME (the player's ship lost) and
// STARTNRLIST (objects leaving the world) from its purge, and mark_object OBJMARK for the script.
// A record no mission has started in (a mission only loaded or edited, the world's own tests and
// benchmarks) holds the zeros below; the start values that differ are MISSIONRUNSTART's.
// The run-time part of each element, by the element's index in its table.
struct WAVERUNTYP {  // a region
    bool ACTIVATED = false, VISITED = false, REVEALED = false;
    bool operator==(const WAVERUNTYP&) const = default;
};
struct TRIGGERRUNTYP {
    bool LOCK = false, PLAYERREG = false;
    int32_t COUNTER = 0;
    bool operator==(const TRIGGERRUNTYP&) const = default;
};
struct COURSERUNTYP {
    bool SWITCH = false;
    bool operator==(const COURSERUNTYP&) const = default;
};
struct COUNTERRUNTYP {
    int32_t COUNTERVAL = 0;
    bool operator==(const COUNTERRUNTYP&) const = default;
};
struct CLOCKRUNTYP {
    bool LOCK = false;  // stopped
    bool operator==(const CLOCKRUNTYP&) const = default;
};
struct SWITCHRUNTYP {
    bool SWITCHVAL = false;
    bool operator==(const SWITCHRUNTYP&) const = default;
};
struct CONTROLRUNTYP {  // a control block
    bool LOCK = false;
    bool operator==(const CONTROLRUNTYP&) const = default;
};

struct MISSIONRUNTYP {
    bool BREAK = false, LEAVE = false, TOLAND = false;
    int32_t OUTCOME = OUTCOME_NONE;  // a TOUTCOME
    int32_t UNLOCKEDCAMPAIGN = 0, REVEALEDGALLERY = 0;
    int32_t LANDINGSTATE = 0, LANDINGCOUNTER = 0;
    int32_t STARTNRLIST[STARTNRLISTN] = {};  // world object of each start number, -1 none
    // The marked object by its start number, so a mark outlives no object: read it through
    // marked_object().  NONE: nothing marked.
    int32_t OBJMARK = NONE;
    int32_t TARGETTYPEMARK = NONE;
    int32_t SPAWNCOURSE = NONE, SPAWNPT = 0, SPAWNDX = 0, SPAWNDY = 0;
    int32_t CURTEXTSERIE = NONE, TEXTPHASE = NONE;
    int32_t INTERRUPTNR = NONE, CONTROLJUMPNR = NONE;
    // The elements' run-time parts, reached as MISSION.RUN.TRIGGERS[t].LOCK and so on.
    WAVERUNTYP WAVES[WAVEMAXN];
    TRIGGERRUNTYP TRIGGERS[TRIGGERMAXN];
    COURSERUNTYP COURSES[COURSEMAXN];
    COUNTERRUNTYP COUNTERS[COUNTERMAXN];
    CLOCKRUNTYP CLOCKS[CLOCKTABLEN];
    SWITCHRUNTYP SWITCHES[SWITCHMAXN];
    CONTROLRUNTYP CONTROLS[CONTROLMAXN];
    bool operator==(const MISSIONRUNTYP&) const = default;
};
// What a mission starts from: nothing unlocked or revealed yet, no object under a start number.
inline const MISSIONRUNTYP MISSIONRUNSTART = [] {
    MISSIONRUNTYP R;
    R.UNLOCKEDCAMPAIGN = R.REVEALEDGALLERY = NOLINK;
    std::fill(std::begin(R.STARTNRLIST), std::end(R.STARTNRLIST), NONE);
    return R;
}();

// The mission: its definition as loaded, and its run-time part RUN.  Play writes into the
// definition only where the rules say so: the script moves trigger areas (X, Y) and the line of
// sight places and releases areas (X, Y, WAVEMASK); the camera transform writes the triggers'
// view fields; a course that follows the player has its point 0 moved; a clock's start time
// (CLOCKVAL) is set when it starts and kept across a mission start; a focused note marks its
// region READ; the script sets NEXTMISSION; and a mission start writes the indices the names
// resolve to (messages, conditions, actions).
struct MISSIONTYP {
    MULTINAMETYP NAM;      // mission name per language
    std::string FILENAME;  // read from and saved to, in the mission folder
    MULTILINENTYP DESCLINEN = {0, 0};
    MULTILITERALTYP DESCRIPTION;  // briefing text per language
    bool DEMO = false, NOBRIEFING = false, NORETURN = false, CAMERAMODE = false, LOCK = false;
    int32_t DIFFICULTY = 0;
    // Run time that a mission start leaves as it is: the mission that follows (loading sets
    // NONE, only the script's actions change it) and whether the player came through.
    int32_t NEXTMISSION = NONE;
    bool SURVIVED = false;
    MISSIONRUNTYP RUN;  // the run-time part a mission start resets whole
    // run time: the course that follows the player, set by the level builder in the level it
    // builds; a mission start hands it to the play record.  NONE in every mission read from a file.
    int32_t COURSETOPLAYER = NONE;

    WOBJTYP PLAYER;
    int32_t WAVEN = 0;
    WAVETYP WAVES[WAVEMAXN];
    int32_t ASTN = 0;
    MASTTYP AST[MASTMAXN];
    int32_t SPAWNERN = 0;
    MSPAWNERTYP SPAWNER[MSPAWNERMAXN];
    int32_t COURSEN = 0;
    COURSETYP COURSES[COURSEMAXN];
    int32_t TRIGGERN = 0;
    TRIGGERTYP TRIGGERS[TRIGGERMAXN];
    int32_t TEXTSERIESN = 0;
    TEXTSERIESTYP TEXTSERIES[TEXTSERIESMAXN];
    int32_t AVATARNAMEN = 0;
    std::string AVATARNAMES[AVATARNAMEMAXN];
    // Counts are of the user entries; the reserved entries come first in each table.
    int32_t COUNTERN = 0, COUNTERRESERVEDN = ::COUNTERRESERVEDN;
    COUNTERTYP COUNTERS[COUNTERMAXN];
    int32_t CLOCKN = 0, CLOCKWAVEINDEX = ::CLOCKWAVEINDEX, CLOCKRESERVEDN = ::CLOCKRESERVEDN;
    CLOCKTYP CLOCKS[CLOCKTABLEN];
    int32_t SWITCHN = 0, SWITCHRESERVEDN = ::SWITCHRESERVEDN, SWITCHTRIGGERINDEX = ::SWITCHTRIGGERINDEX;
    SWITCHTYP SWITCHES[SWITCHMAXN];
    int32_t CONTROLN = 0;
    CONTROLTYP CONTROLS[CONTROLMAXN];
    bool operator==(const MISSIONTYP&) const = default;
};

// The radar marker of each trigger (the play record's HORIZONTRIGGERS); CODE is NOLINK while
// the trigger has none.
struct HORIZONTYP {
    int32_t CODE = NOLINK;
    bool operator==(const HORIZONTYP&) const = default;
};

// The loaded mission; a spare copy (the editor's undo, the debriefing) and the level builder's
// work record.
extern MISSIONTYP MISSION, BUFFMISSION, TEMPMISSION;

// Point (X, Y) relative to a W x H rectangle turned TURNS quarter steps: each step maps (x, y)
// to (y, w - x) with the current width w, after which width and height swap.
void turn_point(int32_t& X, int32_t& Y, int32_t W, int32_t H, int32_t TURNS);
// An angle in degrees after TURNS quarter steps of 90, kept in 0 .. 359.
int32_t turn_angle(int32_t ANG, int32_t TURNS);
// Template point (X, Y) of a placed element region W moved to where the level builder put it:
// less its template origin (OX, OY), turned LNROTATION steps from its unturned size (WW, WH),
// plus its new origin (X, Y).  Shared by the builder and the mission start's asteroid fields.
void place_in_region(const WAVETYP& W, int32_t& X, int32_t& Y);

// Empties M: no elements, every field at its start value, the reserved names in place.
void clear_mission(MISSIONTYP& M);

// A count from a file or a hand-made record held to its table: 0 .. MAXN.
constexpr int32_t count_within(int32_t N, int32_t MAXN) { return std::clamp(N, 0, MAXN); }

// The world object MISSION.RUN.OBJMARK marks, NONE when nothing is marked or the marked object has
// left the world (its slot may hold another object by now).
int32_t marked_object();
// Marks the mission object of start number STARTNR, or nothing when it is not in the world.
void mark_object(int32_t STARTNR);

// The group prefix of a name: up to and including its first "_", when that is not the first
// character; empty when the name has no group.  A view into NAME.
std::string_view group_prefix(std::string_view NAME);

// The first control block of MISSION named NAME exactly, among the first CONTROLN (held to the
// table's capacity); -1 when none is.
int32_t GET_CONTROLBLOCK(const std::string& NAME);

// ---- the script vocabulary ----

constexpr int32_t ACTTYPUSN = 95;
enum TACTTYPUS : int32_t {
    ACTACTIVATEREGION,
    ACTACTIVATEREGIONOBJECT,
    ACTACTIVATEREGIONRND,
    ACTENABLEMINIONOVERWRITE,
    ACTSTARTTEXTSERIE,
    ACTSHOWMESSAGE,
    ACTPLAYSOUND,
    ACTPLAYMUSIC,
    ACTMARKTARGETTYPE,
    ACTBYPASSCOURSE,
    ACTSTRAIGHTCOURSE,
    ACTLOCKCONTROLBLOCK,
    ACTUNLOCKCONTROLBLOCK,
    ACTUNLOCKCONTROLBLOCKRND,
    ACTENABLECONTROLJUMP,
    ACTCALLINTERRUPT,
    ACTLOCKTRIGGER,
    ACTUNLOCKTRIGGER,
    ACTUNLOCKTRIGGERRND,
    ACTMOVETRIGGERTOOBJECT,
    ACTMOVETRIGGERTOWAYPOINT,
    ACTSHOWTRIGGER,
    ACTHIDETRIGGER,
    ACTSETCOUNTER,
    ACTADDCOUNTER,
    ACTMULCOUNTER,
    ACTDIVCOUNTER,
    ACTRANDOMIZECOUNTER,
    ACTCOUNTERTOPOINTS,
    ACTSTARTCLOCK,
    ACTSTOPCLOCK,
    ACTSHOWCLOCK,
    ACTSWITCHON,
    ACTSWITCHOFF,
    ACTIMMORTALOBJECT,
    ACTMORTALOBJECT,
    ACTDELETEOBJECT,
    ACTWRECKOBJECT,
    ACTDESTROYOBJECT,
    ACTREPAIROBJECTPERCENT,
    ACTDAMAGEOBJECTPERCENT,
    ACTOBJECTGETSPLAYER,
    ACTPUTOBJECTINTOGROUP,
    ACTTAKEOBJECTFROMGROUP,
    ACTASSIGNCOMMANDER,
    ACTDELETECOMMANDER,
    ACTBREAKCOURSE,
    ACTCONTINUECOURSE,
    ACTATTACKDIST,
    ACTATTACKDISTNON,
    ACTFLASHUPOBJECT,
    ACTDRIVECAMERA,
    ACTLAUNCHROCKET,
    ACTLAUNCHTARGETROCKET,
    ACTENABLECOURSESPAWNING,
    ACTPILOTCONTROLIGNORE,
    ACTPILOTCONTROLTURN,
    ACTPILOTCONTROLMOVE,
    ACTPILOTPRIMWEAPONON,
    ACTPILOTPRIMWEAPONOFF,
    ACTPILOTSECWEAPONON,
    ACTPILOTSECWEAPONOFF,
    ACTPILOTPRIORITY,
    ACTAUTOWEAPONON,
    ACTAUTOWEAPONOFF,
    ACTAUTOPRIORITY,
    ACTMARKOBJECT,
    ACTASSIGNCOURSE,
    ACTASSIGNCOURSENEAREST,
    ACTASSIGNCOURSERND,
    ACTUNLOCKCAMPAIGN,
    ACTREVEALGALLERY,
    ACTNEXTMISSION,
    ACTENDOFEPISODE,
    ACTPERMITLANDING,
    ACTWINMISSION,
    ACTWINMISSIONQUIET,
    ACTLOSEMISSION,
    ACTBOSSESKILLED,
    ACTDISABLEMINIONOVERWRITE,
    ACTDISABLECOURSESPAWNING,
    ACTDISABLECONTROLJUMP,
    ACTBREAKCAMERA,
    ACTHIDECLOCK,
    ACTSHOWTRIGGERS,
    ACTHIDETRIGGERS,
    ACTMAKESAVEPOINT,
    ACTCLEARMESSAGES,
    ACTAUTOPILOTON,
    ACTAUTOPILOTOFF,
    ACTZOOMIN,
    ACTZOOMOUT,
    ACTSHAKEZOOM,
    ACTCAMERAZOOM,
    ACTZOOM,
};
static_assert(ACTZOOM == ACTTYPUSN - 1);

constexpr int32_t ACTTYPUSNONAMEINDEX = ACTENDOFEPISODE;      // 73: this kind and the later ones name nothing
constexpr int32_t ACTTYPUSFIRSTOBJINDEX = ACTIMMORTALOBJECT;  // 34..66 name a mission object
constexpr int32_t ACTTYPUSLASTOBJINDEX = ACTMARKOBJECT;
constexpr int32_t ACTGROUPN = 13;

struct ACTTYPUSRANGETYPE {
    int32_t MIN = 0, MAX = 0;  // both 0: the kind has no value
};

extern const char* const ACTTYPUSNAME[ACTTYPUSN];  // the keyword of each kind in mission files
extern const char* const ACTGROUPNAME[ACTGROUPN];
extern const int32_t ACTTYPUSGROUP[ACTTYPUSN];
extern const ACTTYPUSRANGETYPE ACTTYPUSRANGE[ACTTYPUSN];
extern const char* const CONDTYPUSNAME[3];

// Prefixes of the implied names of conditions.
extern const char* const SWAYPOINT;
extern const char* const SAGGRESSORS;
extern const char* const SREGION;
extern const char* const STRIGGER;
extern const char* const SOBJECT;
extern const char* const SCAMPAIGN;
// Whether the mission start reads NAME, in a condition of kind CONDTYPUS (TCONDTYPUS), as an
// implied name: a counter beginning with SWAYPOINT or SAGGRESSORS, a clock with SREGION, a
// switch with SOBJECT, SCAMPAIGN or STRIGGER, whatever character follows the prefix.  A user
// counter, clock or switch so named could never be read by a condition.
bool implied_condition_name(int32_t CONDTYPUS, std::string_view NAME);

// ---- the mission file ----

constexpr int32_t MISSIONVERSION = 6;  // written; versions 0 to 6 are read

// Reads the file FILENAME of the mission folder (the folder of entry FID_MIS) into MISSION.
// Unknown model and sound names and data beyond a table's capacity are warnings (the data is
// cut to the table); any warning makes the load fail at its end with "mission <folder>/<file>
// has <n> warnings".  A file that cannot be read on ("the file ends before ...", an unknown
// version, a count that is no number) fails at once with a message naming file and line.
// COLLECT (the check of all missions): nothing is fatal, the failure is one more warning and
// the count of warnings a log line, so a check goes on past a broken file.  True when the whole
// file was read (and, unless COLLECT, without a warning).
bool LOADMISSION(const std::string& FILENAME, bool COLLECT = false);
// Writes MISSION to MISSION.FILENAME in the mission folder, in the current version, through a
// scratch file renamed over the old one: a failure leaves the old file as it was.
void SAVEMISSION();

// Stored form of texts.  A text that the line rules of the file would misread ("//" anywhere,
// a text line beginning with "#", a comma or a leading blank in a name on a field line, a byte
// a line cannot carry) is written escaped with "\": "\/", "\#", "\,", "\ ", "\\" and "\xHH".
// Only files that need it are written so; they say so by a 1 in the second field of their
// version line ("6, 1"), and only there are texts decoded.  Other files, and every file of an
// older version, read exactly as they stand.
bool mission_escaped(const std::string& VERSIONLINE);
std::string mission_text_decode(const std::string& S);

// The mark code the level builder packs into a trigger's COUNTN: below 50 an ordinary trigger;
// a low half of 50 .. 99 the label of region low - 50, with a high half h > 0 also a link to
// trigger h - 1; a low half of 100 and more, with the regions it waits for all seen, the note of
// region low - 100.  A region outside 0 .. 49 or beyond the mission's regions, or a partner that
// is no region trigger of the mission, takes no part (TM_NONE, or PARTNER -1).
enum TRIGGERMARKKIND : int32_t { TM_NONE, TM_ORDINARY, TM_REGION, TM_NOTE };
constexpr int32_t TRIGGERMARKREGION = 50;  // the low half of a region trigger starts here
constexpr int32_t TRIGGERMARKNOTE = 100;   // and of a note here
struct TRIGGERMARKTYP {
    TRIGGERMARKKIND KIND = TM_NONE;
    int32_t REGION = -1;   // region of a label or a note
    int32_t PARTNER = -1;  // the linked trigger of a region trigger
};
TRIGGERMARKTYP trigger_mark(int32_t T);
