// The mission records, the reserved counters, clocks and switches, and the script vocabulary.
#include <algorithm>
#include <memory>
#include <utility>

#include "model/kormission.h"

// Holds the three mission records for the whole program, the word lists used to name their
// reserved slots, conditions and actions, and small helpers that read those records. Reserved
// names are put in once during static initialisation and again by clear_mission, while LOADMISSION
// and SAVEMISSION work on MISSION and touch only the user slots behind the reserved ones. The
// lookup helpers read MISSION directly, so their answers follow its present counts and tables. The
// geometry helpers depend on their arguments alone.
MISSIONTYP MISSION, BUFFMISSION, TEMPMISSION;

namespace {
// Brings any turn count into 0 to 3, negatives included: -1 % 4 is -1 in C++, and adding 4 before
// the second remainder gives 3.
int32_t quarter_turns(int32_t TURNS) { return ((TURNS % 4) + 4) % 4; }
}  // namespace

// Turns a point inside a box of W by H by repeated quarter turns, keeping it relative to the
// turned box's corner. With W 100 and H 40, the point 10, 5 becomes 5, 90 after one turn and 90,
// 35 after two.
void turn_point(int32_t& X, int32_t& Y, int32_t W, int32_t H, int32_t TURNS) {
    int32_t x = X, y = Y, width = W, height = H;
    for (int32_t t = 0; t < quarter_turns(TURNS); t++) {
        // Both new values are taken from the old x and y before either is overwritten.
        const int32_t nx = y, ny = width - x;
        x = nx;
        y = ny;
        // A quarter turn exchanges the sides of the box, and the next pass must subtract from the
        // new width.
        std::swap(width, height);
    }
    X = x;
    Y = y;
}

// Adds 90 degrees per quarter turn, so 300 turned once gives 390 and wraps to 30. An angle from 0
// to 359 stays in that range; with no turns, ANG comes back unchanged, whatever it is.
int32_t turn_angle(int32_t ANG, int32_t TURNS) {
    int32_t a = ANG;
    for (int32_t t = 0; t < quarter_turns(TURNS); t++) {
        a += 90;
        if (a > 359) a -= 360;
    }
    return a;
}

// Changes an object's place in region coordinates into a mission place. The order matters: OX and
// OY come off first because turn_point expects coordinates from the box corner, and the region's
// own place is added last so that it is not turned.
void place_in_region(const WAVETYP& W, int32_t& X, int32_t& Y) {
    int32_t x = X - W.OX, y = Y - W.OY;
    turn_point(x, y, W.WW, W.WH, W.LNROTATION);
    X = W.X + x;
    Y = W.Y + y;
}

// Entry i names counter slot i. User counters start at slot COUNTERRESERVEDN, and the file's list
// of counter names holds only those.
const char* const COUNTERRESERVEDNAME[COUNTERRESERVEDN] = {
    "kills",
    "prime enemies kills",
    "other enemies kills",
    "losses",
    "prime friends losses",
    "other friends losses",
    "enemies",
    "prime enemies",
    "other enemies",
    "friends",
    "prime friends",
    "other friends",
    "player caused enemies damage x10",
    "player caused friends damage x10",
    "player caused enemies kills",
    "player caused friends kills",
    "current messagetext",
    "speed (%)",
    "special (%)",
    "shield (%)",
    "health (%)",
    "set zoom",
    "inventory size",
};

const char* const CLOCKRESERVEDNAME[CLOCKWAVEINDEX] = {
    "mission", "message", "primary weapon", "secundary weapon", "special ability",
};

const char* const SWITCHRESERVEDNAME[SWITCHTRIGGERINDEX] = {
    "autopilot",       "top speed",    "brake",
    "match speed",     "slowmotion",   "seek target",
    "target unlocked", "target set",   "commanded target set",
    "classic view",    "pause dialog", "weapon sector",
    "weapon heading",  "tugging",      "flotsam picked",
    "bosses killed",
};

// The index is the value kept in ACTTYPUS, but mission files store the word itself. Reordering
// therefore leaves files readable if the tables below move along, while changing a word makes
// GETACTVALS read it from existing files as ACTTYPUSNONAMEINDEX.
const char* const ACTTYPUSNAME[ACTTYPUSN] = {
    "activate region",
    "activate region object",
    "activate region random",
    "enable minion overwrite",
    "start message",
    "show message",
    "play sound",
    "play music",
    "mark target type",
    "bypass course",
    "straight course",
    "lock controlblock",
    "unlock controlblock",
    "unlock controlblock random",
    "enable control jump",
    "interrupt controlblocks",
    "lock trigger",
    "unlock trigger",
    "unlock trigger random",
    "move trigger to object",
    "move trigger to waypoint",
    "show trigger",
    "hide trigger",
    "set counter",
    "add counter",
    "multiply counter",
    "divide counter",
    "randomize counter",
    "add counter to points",
    "start clock",
    "stop clock",
    "show clock",
    "switch on",
    "switch off",
    "immortal object",
    "mortal object",
    "delete object",
    "wreck object",
    "destroy object",
    "repair object",
    "add damage to object",
    "object becomes player",
    "put object into group",
    "remove object from group",
    "assign commander",
    "delete commander",
    "break course",
    "continue course",
    "attack radius",
    "attack radius non",
    "flash up object",
    "drive camera",
    "launch weapon",
    "launch targeted weapon",
    "enable course spawning",
    "pilot control ignore",
    "pilot control turn",
    "pilot control move",
    "pilot prim weapon on",
    "pilot prim weapon off",
    "pilot sec weapon on",
    "pilot sec weapon off",
    "pilot priority",
    "auto weapon on",
    "auto weapon off",
    "auto priority",
    "mark object",
    "assign course",
    "assign course nearest",
    "assign course random",
    "unlock campaign",
    "reveal gallery",
    "next mission",
    "end of episode",
    "permit landing",
    "win mission",
    "win mission quiet",
    "lose mission",
    "bosses killed",
    "disable minion overwrite",
    "disable course spawning",
    "disable control jump",
    "break camera",
    "hide clock",
    "show triggers",
    "hide triggers",
    "make savepoint",
    "clear messages",
    "autopilot on",
    "autopilot off",
    "zoom in",
    "zoom out",
    "shake zoom",
    "zoom camera",
    "zoom",
};

const char* const ACTGROUPNAME[ACTGROUPN] = {
    "region", "message", "sound & music", "course",          "controlblock",       "trigger", "counter",
    "clock",  "switch",  "object",        "camera & player", "campaign & gallery", "mission",
};

// Runs parallel to ACTTYPUSNAME, each value being an index into ACTGROUPNAME: entry 8, "mark
// target type", holds 9, which is "object".
const int32_t ACTTYPUSGROUP[ACTTYPUSN] = {
    0, 0, 0, 0, 1, 1, 2,  2,  9,  3,  3,  4,  4,  4,  4,  4, 5, 5, 5,  5,  5, 5, 5,  6, 6,  6,  6,  6,  6,  7,  7,  7,
    8, 8, 9, 9, 9, 9, 9,  9,  9,  10, 9,  9,  9,  9,  3,  3, 9, 9, 9,  10, 9, 9, 3,  9, 9,  9,  9,  9,  9,  9,  9,  9,
    9, 9, 9, 3, 3, 3, 11, 11, 11, 11, 12, 12, 12, 12, 12, 0, 3, 4, 10, 7,  5, 5, 12, 1, 10, 10, 10, 10, 10, 10, 10,
};

// Also parallel to ACTTYPUSNAME: entry 27, "randomize counter", has 2 to 999999. The mission
// reader does not apply these ranges to the values it loads.
const ACTTYPUSRANGETYPE ACTTYPUSRANGE[ACTTYPUSN] = {
    {0, 0},
    {1, 50},
    {0, 0},
    {1, 50},
    {0, 0},
    {1, 20},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {1, 20},
    {0, 0},
    {0, 0},
    {-999999, 999999},
    {-999999, 999999},
    {-999999, 999999},
    {-999999, 999999},
    {2, 999999},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 999999},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {1, 100},
    {1, 100},
    {0, 0},
    {1, 8},
    {1, 8},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 30000},
    {0, 0},
    {0, 0},
    {1, 999999},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {1, 8},
    {0, 0},
    {0, 0},
    {1, 8},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {1, 10},
    {1, 6},
    {1, 6},
};

const char* const CONDTYPUSNAME[3] = {"counter", "clock", "switch"};

const char* const SWAYPOINT = "waypoint";
const char* const SAGGRESSORS = "aggressors";
const char* const SREGION = "region";
const char* const STRIGGER = "trigger";
const char* const SOBJECT = "object";
const char* const SCAMPAIGN = "campaign";

// Tests only how the name starts, with case counting, and the accepted words depend on the
// condition type. "region 3" passes for a clock but not for a counter, and an empty name passes
// for none.
bool implied_condition_name(int32_t CONDTYPUS, std::string_view NAME) {
    auto begins = [NAME](const char* PREFIX) { return NAME.starts_with(PREFIX); };
    switch (CONDTYPUS) {
        case CONDCOUNTER: return begins(SWAYPOINT) || begins(SAGGRESSORS);
        case CONDCLOCK: return begins(SREGION);
        case CONDSWITCH: return begins(SOBJECT) || begins(SCAMPAIGN) || begins(STRIGGER);
        default: return false;
    }
}

namespace {

void set_reserved_names(MISSIONTYP& M) {
    for (int32_t i = 0; i < COUNTERRESERVEDN; i++) M.COUNTERS[i].COUNTERNAME = COUNTERRESERVEDNAME[i];
    // Clock slots from CLOCKWAVEINDEX up to CLOCKRESERVEDN are reserved without a fixed name; the
    // bound check also keeps the index inside the shorter name table.
    for (int32_t i = 0; i < CLOCKRESERVEDN; i++) M.CLOCKS[i].CLOCKNAME = i < CLOCKWAVEINDEX ? CLOCKRESERVEDNAME[i] : "";
    for (int32_t i = 0; i < SWITCHRESERVEDN; i++)
        M.SWITCHES[i].SWITCHNAME = i < SWITCHTRIGGERINDEX ? SWITCHRESERVEDNAME[i] : "";
}

// The reserved names exist from program start, in every record.
struct reserved_names_at_start {
    // Static objects of one source file are constructed in order of definition, so the three
    // records at the top already exist here. Moving them below this object would break that.
    reserved_names_at_start() {
        for (MISSIONTYP* m : {&MISSION, &BUFFMISSION, &TEMPMISSION}) set_reserved_names(*m);
    }
} reserved_names;

}  // namespace

// Made anew in place: a copy from a blank record would keep a fourth 2 MB record resident.
void clear_mission(MISSIONTYP& M) {
    // Destroying first releases what the old record owned. Pointers or views into its contents are
    // invalid afterwards, and the reserved names have to be set again.
    std::destroy_at(&M);
    std::construct_at(&M);
    set_reserved_names(M);
}

// OBJMARK is an index into STARTNRLIST, not the object itself, so each call returns the entry as
// it stands now.
int32_t marked_object() {
    const int32_t nr = MISSION.RUN.OBJMARK;
    return in_table(nr, STARTNRLISTN) ? MISSION.RUN.STARTNRLIST[nr] : NONE;
}

// A number outside the table, or one whose entry is negative, clears the mark instead of keeping
// the previous one.
void mark_object(int32_t STARTNR) {
    MISSION.RUN.OBJMARK = in_table(STARTNR, STARTNRLISTN) && MISSION.RUN.STARTNRLIST[STARTNR] >= 0 ? STARTNR : NONE;
}

// The prefix includes its underscore: "red_one_two" gives "red_", while "red" and "_red" give an
// empty view. The result points into NAME's characters and must not outlive them.
std::string_view group_prefix(std::string_view NAME) {
    const size_t u = NAME.find('_');
    if (u == std::string_view::npos || u == 0) return {};
    return NAME.substr(0, u + 1);
}

// Names need not be unique; the first block with an exact match wins.
int32_t GET_CONTROLBLOCK(const std::string& NAME) {
    const int32_t n = count_within(MISSION.CONTROLN, CONTROLMAXN);
    for (int32_t c = 0; c < n; c++)
        if (MISSION.CONTROLS[c].CONTROLNAME == NAME) return c;
    return NONE;
}

namespace {

// Clamping WAVEN keeps a count outside the table from admitting a region beyond WAVES.
bool mark_region_valid(int32_t R) {
    return R >= 0 && R < std::min(TRIGGERMARKREGION, std::clamp(MISSION.WAVEN, 0, WAVEMAXN));
}

int32_t mission_triggers() { return std::clamp(MISSION.TRIGGERN, 0, TRIGGERMAXN); }

// The region of a region trigger's code, -1 for any other code.
int32_t region_of_code(int32_t C) {
    if (C < TRIGGERMARKREGION) return -1;
    // The high half may carry a partner, which lifts the whole code past the first test, so the
    // low half is checked on its own.
    const int32_t low = C & 65535;
    if (low < TRIGGERMARKREGION || low >= TRIGGERMARKNOTE) return -1;
    return mark_region_valid(low - TRIGGERMARKREGION) ? low - TRIGGERMARKREGION : -1;
}

}  // namespace

// COUNTN does double duty: below TRIGGERMARKREGION it is a plain count, otherwise its low 16 bits
// give kind and region and its high 16 bits a partner. Codes that fail a check return early
// without KIND being set here.
TRIGGERMARKTYP trigger_mark(int32_t T) {
    TRIGGERMARKTYP m;
    if (T < 0 || T >= mission_triggers()) return m;
    const TRIGGERTYP& t = MISSION.TRIGGERS[T];
    if (t.COUNTN < TRIGGERMARKREGION) {
        m.KIND = TM_ORDINARY;
        return m;
    }
    const int32_t low = t.COUNTN & 65535;
    const int32_t high = static_cast<int32_t>(static_cast<uint32_t>(t.COUNTN) >> 16);
    if (low >= TRIGGERMARKNOTE) {
        // A note also needs an empty WAVEMASK; its high half is not examined.
        if (t.WAVEMASK != 0 || !mark_region_valid(low - TRIGGERMARKNOTE)) return m;
        m.KIND = TM_NOTE;
        m.REGION = low - TRIGGERMARKNOTE;
        return m;
    }
    m.REGION = region_of_code(t.COUNTN);
    if (m.REGION < 0) return m;
    m.KIND = TM_REGION;
    // The partner is stored as its index plus one, leaving 0 for none: a high half of 3 means
    // trigger index 2.
    const int32_t p = high - 1;
    // A partner must be another existing trigger that itself carries a valid region code. If not,
    // the trigger still counts as TM_REGION, just without a partner; whether the partner points
    // back is not checked.
    if (high > 0 && p < mission_triggers() && p != T && region_of_code(MISSION.TRIGGERS[p].COUNTN) >= 0) m.PARTNER = p;
    return m;
}
