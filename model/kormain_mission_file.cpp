// The mission file: LOADMISSION reads every version from 0 on, SAVEMISSION writes the current
// one.  Mission files come from users too (campaigns are made and shared), so every count is
// checked against its table before anything is stored.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/mycrypto.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/mystringlist.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/kortypes.h"

namespace {

// ---- the stored form of texts ----

enum text_place : int32_t {
    TEXT_WHOLELINE,  // fills a line, or the rest of a line after a language tag
    TEXT_BLOCKLINE,  // a line of a text block, which a leading "#" would end
    TEXT_FIELD,      // a name among the fields of a line: commas split, leading blanks go
};

const char HEX[] = "0123456789ABCDEF";

bool is_hex_digit(char C) { return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'F') || (C >= 'a' && C <= 'f'); }
int hex_value(char C) { return C <= '9' ? C - '0' : (C | 0x20) - 'a' + 10; }

// The escaped form of S; equal to S when nothing in it needs escaping.
std::string text_encode(const std::string& S, text_place PLACE) {
    std::string out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size(); i++) {
        unsigned char c = static_cast<unsigned char>(S[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == 0 || c == '\r' || c == '\n' || c > CRYPTW) {
            // bytes no line can carry, in either form of the file
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 15];
        } else if (c == '/' && !out.empty() && out.back() == '/') {
            out += "\\/";
        } else if (i == 0 && c == '#' && PLACE == TEXT_BLOCKLINE) {
            out += "\\#";
        } else if (PLACE == TEXT_FIELD && (c == ',' || (i == 0 && c == ' '))) {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A comment line carries no data, but its bytes still have to fit a line.
std::string comment_text(const std::string& S) {
    std::string out = S;
    for (char& c : out) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b == 0 || b == '\r' || b == '\n' || b > CRYPTW) c = '?';
    }
    return out;
}

// ---- reading ----

// A file that cannot be read on; caught by LOADMISSION, never leaves this file.
struct mission_broken {
    int32_t LINE;
    std::string WHAT;
};

struct reader {
    std::string file;  // folder/name, for messages
    int32_t V = 0;     // version
    int32_t L = 0;     // languages in the file
    bool escaped = false;
    std::string line;  // the data line read last
};

int32_t line_number() { return TEXT_LINENR(FID_MIS); }

void warn(const reader& R, const std::string& WHAT) {
    DOWARNING("mission " + R.file + " line " + std::to_string(line_number()) + ": " + WHAT);
}

// The next line that is no comment; false at the end of the file.
bool try_next(reader& R) {
    while (!TEXT_EOF(FID_MIS)) {
        TEXT_READLN(FID_MIS);
        if (TEXT_LASTLINE.find("//") == std::string::npos) {
            R.line = TEXT_LASTLINE;
            return true;
        }
    }
    return false;
}

void need(reader& R, const std::string& WHAT) {
    if (!try_next(R)) throw mission_broken{line_number() + 1, "the file ends before " + WHAT};
}

std::string text_of(const reader& R, const std::string& S) {
    return short_text(R.escaped ? mission_text_decode(S) : S);
}

// A line that starts with its language tag: the four characters are dropped unseen.
std::string tagged_text(const reader& R) { return text_of(R, R.line.size() > 4 ? R.line.substr(4) : ""); }

std::string get_name(const reader& R, std::string& S) {
    std::string field;
    if (!R.escaped) {
        GETS(S, field);
        return short_text(field);
    }
    size_t i = 0;
    while (i < S.size() && S[i] != ',') i += (S[i] == '\\' && i + 1 < S.size()) ? 2 : 1;
    field = S.substr(0, i);
    S.erase(0, i < S.size() ? i + 1 : i);
    size_t first = field.find_first_not_of(' ');
    return text_of(R, first == std::string::npos ? "" : field.substr(first));
}

// A number that is no int32 (a fraction, beyond the range, NaN, an infinity) reads as 0 like
// any malformed field, with a warning: its author meant a value.
int32_t get_int(std::string& S) {
    const std::string field = S.substr(0, S.find(','));
    int32_t v = 0;
    GETV(S, v);
    if (v == 0 && !parse_int32(field, v) && names_number(field)) {
        const FILETYP& e = FILES[FID_MIS];
        DOWARNING("mission " + e.DIRNAME + "/" + e.FNAME + " line " + std::to_string(line_number()) + ": " +
                  trimmed(field) + " is no whole number within 32 bits, 0 taken");
    }
    return v;
}
// Mission play adds a region's origin to an object's offset, spreads an asteroid field over
// SIZE * 500 units around its corner, makes (SIZE / 5)^2 * DENSITY rocks and negates speeds, all
// in 32 bits: places, sizes and speeds are held to ranges that arithmetic carries.  Every mission
// we know stays far inside them; a value beyond is held with a warning naming file and line.
constexpr int32_t MISSIONPOSMAX = 100000000;  // world units either way
constexpr int32_t MISSIONSPEEDMAX = 1000000;
constexpr int32_t ASTSIZEMAX = 1000;  // a field 500 000 units wide
constexpr int32_t ASTDENSITYMAX = 100;

int32_t get_held(const reader& R, std::string& S, int32_t LO, int32_t HI, const char* FIELD) {
    const int32_t v = get_int(S);
    if (v >= LO && v <= HI) return v;
    const int32_t h = std::clamp(v, LO, HI);
    warn(R, std::string(FIELD) + " " + std::to_string(v) + " held to " + std::to_string(h));
    return h;
}
int32_t get_pos(const reader& R, std::string& S, const char* FIELD) {
    return get_held(R, S, -MISSIONPOSMAX, MISSIONPOSMAX, FIELD);
}

bool get_flag(std::string& S) { return (get_int(S) & 0xFF) != 0; }
uint8_t get_byte(std::string& S) { return static_cast<uint8_t>(get_int(S) & 0xFF); }

// A priority word: "-1" is all ones, and every unsigned 32-bit value reads back as written.
uint32_t get_prior(std::string& S) {
    std::string field;
    GETS(S, field);
    uint32_t u = 0;
    return parse_uint32(field, u) ? u : 0;
}

// A count of entries of a table of MAX: no number, or below 0, and the lines that follow cannot
// be told apart; above MAX the surplus is read and dropped.
int32_t get_count(const reader& R, const std::string& FIELD, int32_t MAX, const std::string& WHAT) {
    int32_t n = 0;
    if (!parse_int32(FIELD, n))
        throw mission_broken{line_number(), "the number of " + WHAT + " is no number: \"" + FIELD + "\""};
    if (n < 0) throw mission_broken{line_number(), "the number of " + WHAT + " is below 0: " + FIELD};
    if (n > MAX)
        warn(R, std::to_string(n) + " " + WHAT + ", room for " + std::to_string(MAX) + ": the rest is dropped");
    return n;
}

int32_t get_count_field(const reader& R, std::string& S, int32_t MAX, const std::string& WHAT) {
    std::string field;
    size_t comma = S.find(',');
    field = S.substr(0, comma);
    S.erase(0, comma == std::string::npos ? S.size() : comma + 1);
    return get_count(R, field, MAX, WHAT);
}

// A text block: the opening tag line, the text lines, and the first line starting with "#"
// (or the end of the file) to close it.
void read_block(reader& R, LITERALTYP& T, int32_t& N, const std::string& WHAT) {
    need(R, WHAT);
    int32_t n = 0;
    while (try_next(R) && !(!R.line.empty() && R.line[0] == '#')) {
        if (n < TEXTMAXLINEN) T[static_cast<size_t>(n)] = text_of(R, R.line);
        n++;
    }
    if (n > TEXTMAXLINEN)
        warn(R, WHAT + " of " + std::to_string(n) + " lines, room for " + std::to_string(TEXTMAXLINEN) +
                    ": the rest is dropped");
    N = std::min(n, TEXTMAXLINEN);
}

// One text block per language the file has; the other languages get a text of one blank line.
void read_blocks(reader& R, MULTILITERALTYP& T, MULTILINENTYP& N, const std::string& WHAT) {
    for (int32_t l = 0; l < LANGUAGEN; l++) {
        size_t sl = static_cast<size_t>(l);
        if (l < R.L) {
            read_block(R, T[sl], N[sl], WHAT);
        } else {
            T[sl][0] = " ";
            N[sl] = 1;
        }
    }
}

// Priorities of files before version 6: one value per target group, spread over the target
// types afterwards.
uint32_t old_prior(int32_t T) {
    if (T == 0) return PRIORNONE;
    uint32_t p = 0;
    if (T & 1) p |= 0x2;
    if (T & 2) p |= 0x84;
    if (T & 4) p |= 0x8;
    switch (T & ~7) {
        case 16: p |= 0x110; break;
        case 32: p |= 0x220; break;
        case 64: p |= 0x330; break;
        case 128: p |= 0x440; break;
        default: break;
    }
    return p;
}

// A loadout line: "-1" or nothing for the model's own, "-2" for an empty mount, else a model
// of LIST; the warning of an unknown one starts with WARNSTART.
template <size_t N>
void get_loadout(const reader& R, std::string S, std::array<int32_t, N>& MOUNTS, const STRINGLIST& LIST,
                 const char* WARNSTART) {
    for (int32_t& m : MOUNTS) {
        std::string name = get_name(R, S);
        if (name == "-1" || name.empty()) {
            m = -1;
        } else if (name == "-2") {
            m = -2;
        } else {
            m = SEARCH_STRINGLIST(LIST, name);
            if (m < 0) DOWARNING(WARNSTART + name + "< not found");
        }
    }
}

void GETVALWEAPON(const reader& R, const std::string& S, VALWEAPONTYP& GUNS) {
    get_loadout(R, S, GUNS, WEAPONNAMELIST, " >");
}

void GETVALROCKET(const reader& R, const std::string& S, VALROCKETTYP& ROCKETS) {
    get_loadout(R, S, ROCKETS, ROCKETNAMELIST, ">");
}

// The object line; G and R tell whether a gun line and a rocket line follow.
void GETOBJVALS(const reader& R, std::string S, WOBJTYP& O, bool& G, bool& ROCK) {
    std::string model = get_name(R, S);
    O.TYP = SEARCH_STRINGLIST(SHIPNAMELIST, model);
    if (O.TYP < 0 && !model.empty()) DOWARNING("> " + model + "< not found");
    O.X = get_pos(R, S, "object x");
    O.Y = get_pos(R, S, "object y");
    O.ANG = get_int(S);
    O.SPEED = get_held(R, S, -MISSIONSPEEDMAX, MISSIONSPEEDMAX, "object speed");
    O.FOF = get_byte(S);
    O.MIR = get_flag(S);
    O.PRIME = get_flag(S);
    O.FLASH = get_flag(S);
    O.RND = R.V >= 4 ? get_flag(S) : false;
    O.ATTDIST = get_int(S);
    G = get_flag(S);
    ROCK = get_flag(S);
    if (R.V >= 6) {
        for (uint32_t& p : O.TARGPRIOR) p = get_prior(S);
        for (int32_t i = 0; i < 5; i++) get_int(S);
    } else {
        uint32_t group[10];
        for (uint32_t& p : group) p = old_prior(get_int(S));
        static const int32_t FROM[TARGTYPN] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 2, 5, 5, 6, 6, 6, 9, 9, 9};
        for (int32_t k = 0; k < TARGTYPN; k++) O.TARGPRIOR[static_cast<size_t>(k)] = group[FROM[k]];
    }
    O.SHIPNAME = get_name(R, S);
    O.COURSENAME = get_name(R, S);
    O.COMMANDNAME = get_name(R, S);
    O.ESCORTNAME = R.V >= 1 ? get_name(R, S) : "";
    O.PREDAMAGE = 0;
    O.SHIPSPACENR = -1;
}

void read_object(reader& R, WOBJTYP& O) {
    need(R, "an object line");
    bool g = false, r = false;
    GETOBJVALS(R, R.line, O, g, r);
    if (g) {
        need(R, "the guns of an object");
        GETVALWEAPON(R, R.line, O.GUNS);
    } else {
        O.GUNS = VALWEAPONEMPTY;
    }
    if (r) {
        need(R, "the rockets of an object");
        GETVALROCKET(R, R.line, O.ROCKETS);
    } else {
        O.ROCKETS = VALROCKETEMPTY;
    }
}

void GETASTVALS(const reader& R, std::string S, MASTTYP& A) {
    A.X = get_pos(R, S, "asteroid field x");
    A.Y = get_pos(R, S, "asteroid field y");
    A.ANG = get_int(S);
    A.SPEED = get_held(R, S, -MISSIONSPEEDMAX, MISSIONSPEEDMAX, "asteroid field speed");
    A.MATERIAL = get_int(S);
    A.SEED = get_int(S);
    A.SIZE = get_held(R, S, 0, ASTSIZEMAX, "asteroid field size");
    A.DENSITY = get_held(R, S, 0, ASTDENSITYMAX, "asteroid field density");
    A.WVNR = -1;
}

void GETSPAWNERVALS(const reader& R, std::string S, MSPAWNERTYP& P) {
    std::string model = get_name(R, S);
    P.TYP = SEARCH_STRINGLIST(SPAWNNAMELIST, model);
    if (P.TYP < 0 && !model.empty()) DOWARNING(">" + model + "< not found");
    P.X = get_pos(R, S, "spawner x");
    P.Y = get_pos(R, S, "spawner y");
    P.SIZE = get_int(S);
}

void GETTRIGGERVALS(const reader& R, std::string S, TRIGGERTYP& T) {
    T.TRIGGERNAME = get_name(R, S);
    T.X = get_pos(R, S, "trigger x");
    T.Y = get_pos(R, S, "trigger y");
    T.DIST = get_pos(R, S, "trigger distance");
    T.FOF = get_byte(S);
    T.LOCKINIT = get_flag(S);
    T.PRIME = get_flag(S);
    T.COUNTN = get_int(S);
    T.MULTICOUNT = get_flag(S);
    T.DIRECTION = get_flag(S);
    T.PLAYERFLAG = get_flag(S);
    T.WAVEMASK = 0;
}

// One line per language the file has; the other languages get an empty text.
void read_tagged_texts(reader& R, MULTINAMETYP& T, const std::string& WHAT) {
    for (int32_t l = 0; l < LANGUAGEN; l++) {
        if (l < R.L) {
            need(R, WHAT);
            T[static_cast<size_t>(l)] = tagged_text(R);
        } else {
            T[static_cast<size_t>(l)].clear();
        }
    }
}

void read_trigger(reader& R, TRIGGERTYP& T) {
    need(R, "a trigger line");
    GETTRIGGERVALS(R, R.line, T);
    if (R.V >= 2) {
        read_tagged_texts(R, T.TRIGGERTEXT, "the text of a trigger");
    } else {
        T.TRIGGERTEXT[0].clear();
        T.TRIGGERTEXT[1].clear();
    }
}

// Returns the number of points the file gives.
int32_t GETCOURSEVALS(const reader& R, std::string S, COURSETYP& C) {
    C.COURSENAME = get_name(R, S);
    int32_t n = get_count_field(R, S, COURSEPTSMAXN, "points of course " + C.COURSENAME);
    C.PTN = std::min(n, COURSEPTSMAXN);
    C.RELFLAG = get_flag(S);
    return n;
}

void GETPTVALS(const reader& R, std::string S, COURSEPTTYP& P) {
    P.X = get_pos(R, S, "course point x");
    P.Y = get_pos(R, S, "course point y");
    if (R.V >= 4) {
        P.ANG = get_int(S);
    } else {
        P.ANG = 0;
    }
    P.SPEED = get_held(R, S, -MISSIONSPEEDMAX, MISSIONSPEEDMAX, "course point speed");
    P.DIST = get_pos(R, S, "course point distance");
    P.ACTION = get_int(S);
    P.ACTIONPT = get_int(S);
}

void read_course(reader& R, COURSETYP& C) {
    need(R, "a course line");
    int32_t n = GETCOURSEVALS(R, R.line, C);
    for (int32_t k = 0; k < n; k++) {
        COURSEPTTYP dropped;
        COURSEPTTYP& p = k < COURSEPTSMAXN ? C.PTS[k] : dropped;
        need(R, "a course point");
        GETPTVALS(R, R.line, p);
        read_tagged_texts(R, p.PTTEXT, "the text of a course point");
    }
}

int32_t GETWAVEVALS(const reader& R, std::string S, WAVETYP& W) {
    W.WAVENAME = get_name(R, S);
    W.SOUNDNAME = get_name(R, S);
    W.X = get_pos(R, S, "region x");
    W.Y = get_pos(R, S, "region y");
    int32_t n = get_count_field(R, S, WOBJMAXN, "objects of region " + W.WAVENAME);
    W.OBJN = std::min(n, WOBJMAXN);
    W.ACTIVATEINIT = get_flag(S);
    return n;
}

void read_region(reader& R, WAVETYP& W) {
    need(R, "a region line");
    int32_t n = GETWAVEVALS(R, R.line, W);
    for (int32_t k = 0; k < n; k++) {
        WOBJTYP dropped;
        read_object(R, k < WOBJMAXN ? W.OBJS[k] : dropped);
    }
}

int32_t GETTEXTSERIESVALS(const reader& R, std::string S, TEXTSERIESTYP& T) {
    T.TEXTSERIESNAME = get_name(R, S);
    int32_t n = get_count_field(R, S, TEXTMAXN, "messages of series " + T.TEXTSERIESNAME);
    T.TEXTN = std::min(n, TEXTMAXN);
    T.BRK = get_flag(S);
    return n;
}

void GETTEXTVALS(const reader& R, std::string S, TEXTTYP& T) {
    T.OBJNAME = get_name(R, S);
    T.SOUNDNAME = get_name(R, S);
    for (int32_t& i : T.IMGS) i = get_int(S);
    T.IMGPOS = get_int(S);
    T.DURATION = get_int(S);
    T.DURANTE = get_int(S);
    T.DURPOST = get_int(S);
    if (!T.SOUNDNAME.empty() && SEARCH_STRINGLIST(SAMPLEFILES, T.SOUNDNAME) < 0)
        DOWARNING(" >" + T.SOUNDNAME + "< not found");
}

void read_message(reader& R, TEXTTYP& T) {
    need(R, "a message line");
    GETTEXTVALS(R, R.line, T);
    read_blocks(R, T.TEXT, T.LINEN, "the text of a message");
}

TEXTSERIESTYP dropped_series;  // surplus series are read into it, not onto the stack

void read_series(reader& R, TEXTSERIESTYP& T) {
    need(R, "a message series line");
    int32_t n = GETTEXTSERIESVALS(R, R.line, T);
    for (int32_t k = 0; k < n; k++) {
        TEXTTYP dropped;
        read_message(R, k < TEXTMAXN ? T.TEXTS[k] : dropped);
    }
}

// Whole lines as names: avatars, counters, clocks, switches.
template <class STORE>
void read_names(reader& R, int32_t MAX, const std::string& WHAT, int32_t& N, STORE store) {
    need(R, "the number of " + WHAT);
    int32_t n = get_count(R, R.line, MAX, WHAT);
    for (int32_t k = 0; k < n; k++) {
        need(R, "a name of the " + WHAT);
        if (k < MAX) store(k, text_of(R, R.line));
    }
    N = std::min(n, MAX);
}

void GETCONTROLVALS(const reader& R, std::string S, CONTROLTYP& C, int32_t& CONDS, int32_t& ACTS) {
    C.CONTROLNAME = get_name(R, S);
    C.LOCKINIT = get_flag(S);
    C.LOCKPOST = get_flag(S);
    CONDS = get_count_field(R, S, CONDMAXN, "conditions of control block " + C.CONTROLNAME);
    ACTS = get_count_field(R, S, ACTMAXN, "actions of control block " + C.CONTROLNAME);
    C.CONDN = static_cast<uint8_t>(std::min(CONDS, CONDMAXN));
    C.ACTN = static_cast<uint8_t>(std::min(ACTS, ACTMAXN));
}

void GETCONDVALS(const reader& R, std::string S, CONDTYP& C) {
    C.CONDTYPUS = get_byte(S);
    C.CONDNAME = get_name(R, S);
    C.CONDOP = get_byte(S);
    C.CONDVAL = get_int(S);
}

void GETACTVALS(const reader& R, std::string S, ACTTYP& A) {
    std::string keyword = get_name(R, S);
    A.ACTTYPUS = static_cast<uint8_t>(ACTTYPUSNONAMEINDEX);  // an unknown keyword, silently
    for (int32_t k = 0; k < ACTTYPUSN; k++)
        if (keyword == ACTTYPUSNAME[k]) {
            A.ACTTYPUS = static_cast<uint8_t>(k);
            break;
        }
    A.ACTNAME = get_name(R, S);
    A.ACTVAL = S.empty() ? NOLINK : get_int(S);
}

void read_control(reader& R, CONTROLTYP& C) {
    need(R, "a control block line");
    int32_t conds = 0, acts = 0;
    GETCONTROLVALS(R, R.line, C, conds, acts);
    for (int32_t k = 0; k < conds; k++) {
        CONDTYP dropped;
        need(R, "a condition");
        GETCONDVALS(R, R.line, k < CONDMAXN ? C.CONDS[k] : dropped);
    }
    for (int32_t k = 0; k < acts; k++) {
        ACTTYP dropped;
        need(R, "an action");
        GETACTVALS(R, R.line, k < ACTMAXN ? C.ACTS[k] : dropped);
    }
}

// A table of MAX entries whose count stands first on a line of its own; surplus entries are read
// into DROPPED.
template <class T, class READ>
void read_table(reader& R, T* TABLE, int32_t MAX, int32_t& N, T& DROPPED, const std::string& WHAT, bool WHOLELINE,
                READ read) {
    need(R, "the number of " + WHAT);
    std::string s = R.line;
    int32_t n = WHOLELINE ? get_count(R, s, MAX, WHAT) : get_count_field(R, s, MAX, WHAT);
    N = std::min(n, MAX);
    for (int32_t k = 0; k < n; k++) read(R, k < MAX ? TABLE[k] : DROPPED);
}

void read_mission(reader& R, MISSIONTYP& M) {
    // version, with the stored form of the texts, and the number of languages
    need(R, "the version");
    std::string s = R.line, field;
    GETS(s, field);
    if (!parse_int32(field, R.V)) throw mission_broken{line_number(), "the version is no number: \"" + field + "\""};
    if (R.V < 0 || R.V > MISSIONVERSION)
        throw mission_broken{line_number(),
                             "version " + field + " is unknown (0 to " + std::to_string(MISSIONVERSION) + " are read)"};
    R.escaped = mission_escaped(R.line);
    need(R, "the number of languages");
    s = R.line;
    GETS(s, field);
    if (!parse_int32(field, R.L) || R.L < 1 || R.L > LANGUAGEN)
        throw mission_broken{line_number(), "the number of languages is not 1 or 2: \"" + field + "\""};

    read_tagged_texts(R, M.NAM, "the mission name");
    read_blocks(R, M.DESCRIPTION, M.DESCLINEN, "the description");

    need(R, "the mission flags");
    s = R.line;
    M.DEMO = get_flag(s);
    M.NOBRIEFING = get_flag(s);
    M.NORETURN = get_flag(s);
    M.CAMERAMODE = get_flag(s);
    M.LOCK = R.V >= 3 ? get_flag(s) : false;
    M.DIFFICULTY = R.V >= 5 ? get_int(s) : 0;

    need(R, "the player name and picture");
    read_object(R, M.PLAYER);

    need(R, "the number of asteroid fields and spawners");
    s = R.line;
    int32_t astn = get_count_field(R, s, MASTMAXN, "asteroid fields");
    int32_t spawnern = s.empty() ? 0 : get_count_field(R, s, MSPAWNERMAXN, "spawners");
    M.ASTN = std::min(astn, MASTMAXN);
    M.SPAWNERN = std::min(spawnern, MSPAWNERMAXN);
    for (int32_t k = 0; k < astn; k++) {
        MASTTYP dropped;
        need(R, "an asteroid field");
        GETASTVALS(R, R.line, k < MASTMAXN ? M.AST[k] : dropped);
    }
    for (int32_t k = 0; k < spawnern; k++) {
        MSPAWNERTYP dropped;
        need(R, "a spawner");
        GETSPAWNERVALS(R, R.line, k < MSPAWNERMAXN ? M.SPAWNER[k] : dropped);
    }

    TRIGGERTYP dropped_trigger;
    read_table(R, M.TRIGGERS, TRIGGERMAXN, M.TRIGGERN, dropped_trigger, "triggers", false, read_trigger);
    COURSETYP dropped_course;
    read_table(R, M.COURSES, COURSEMAXN, M.COURSEN, dropped_course, "courses", false, read_course);
    static WAVETYP dropped_region;  // a region is large: kept off the stack
    read_table(R, M.WAVES, WAVEMAXN, M.WAVEN, dropped_region, "regions", true, read_region);
    read_table(R, M.TEXTSERIES, TEXTSERIESMAXN, M.TEXTSERIESN, dropped_series, "message series", true, read_series);

    read_names(R, AVATARNAMEMAXN, "avatar names", M.AVATARNAMEN,
               [&](int32_t K, const std::string& NAME) { M.AVATARNAMES[K] = NAME; });
    read_names(R, COUNTERUSERMAXN, "counters", M.COUNTERN,
               [&](int32_t K, const std::string& NAME) { M.COUNTERS[COUNTERRESERVEDN + K].COUNTERNAME = NAME; });
    read_names(R, CLOCKUSERMAXN, "clocks", M.CLOCKN,
               [&](int32_t K, const std::string& NAME) { M.CLOCKS[CLOCKRESERVEDN + K].CLOCKNAME = NAME; });
    read_names(R, SWITCHUSERMAXN, "switches", M.SWITCHN,
               [&](int32_t K, const std::string& NAME) { M.SWITCHES[SWITCHRESERVEDN + K].SWITCHNAME = NAME; });

    static CONTROLTYP dropped_control;
    read_table(R, M.CONTROLS, CONTROLMAXN, M.CONTROLN, dropped_control, "control blocks", true, read_control);
}

// ---- writing ----

struct writer {
    std::vector<std::string> lines;
    bool escaped = false;  // some text had to be escaped
    std::string tag[LANGUAGEN];

    void line(const std::string& S) { lines.push_back(S); }
    void comment(const std::string& S) { lines.push_back(comment_text(S)); }
    std::string text(const std::string& S, text_place PLACE) {
        std::string e = text_encode(S, PLACE);
        if (e != S) escaped = true;
        return e;
    }
};

// Fields joined with ", "; an empty field gets no blank, so no line ends in one.
struct fields {
    std::string s;
    bool first = true;
    fields& add(const std::string& F) {
        if (!first) s += F.empty() ? "," : ", ";
        s += F;
        first = false;
        return *this;
    }
    fields& add(int64_t V) { return add(std::to_string(V)); }
    fields& flag(bool B) { return add(B ? "1" : "0"); }
};

int32_t used(int32_t N, int32_t MAX) { return std::clamp(N, 0, MAX); }

// The names the comment lines show: a model's display name once the definitions are loaded.
std::string ship_display_name(int32_t TYP) {
    if (TYP >= 0 && static_cast<size_t>(TYP) < SHIPARRAY.size() && LANGUAGE >= 0 && LANGUAGE < LANGNAMEN &&
        !SHIPARRAY[static_cast<size_t>(TYP)].NAM[LANGUAGE].empty())
        return SHIPARRAY[static_cast<size_t>(TYP)].NAM[LANGUAGE];
    return list_name(SHIPNAMELIST, TYP);
}

std::string spawner_display_name(int32_t TYP) {
    if (TYP >= 0 && static_cast<size_t>(TYP) < SPAWNARRAY.size() && !SPAWNARRAY[static_cast<size_t>(TYP)].NAM.empty())
        return SPAWNARRAY[static_cast<size_t>(TYP)].NAM;
    return list_name(SPAWNNAMELIST, TYP);
}

void WRITEOBJ(writer& W, const WOBJTYP& O) {
    W.comment("// " + ship_display_name(O.TYP));
    bool g = std::any_of(O.GUNS.begin(), O.GUNS.end(), [](int32_t V) { return V != -1; });
    bool r = std::any_of(O.ROCKETS.begin(), O.ROCKETS.end(), [](int32_t V) { return V != -1; });
    fields f;
    f.add(W.text(list_name(SHIPNAMELIST, O.TYP), TEXT_FIELD));
    f.add(O.X).add(O.Y).add(O.ANG).add(O.SPEED).add(O.FOF);
    f.flag(O.MIR).flag(O.PRIME).flag(O.FLASH).flag(O.RND).add(O.ATTDIST).flag(g).flag(r);
    for (uint32_t p : O.TARGPRIOR) f.add(p == PRIORNONE ? std::string("-1") : std::to_string(p));
    for (int32_t i = 0; i < 5; i++) f.add("-1");
    for (const std::string* name : {&O.SHIPNAME, &O.COURSENAME, &O.COMMANDNAME, &O.ESCORTNAME})
        f.add(W.text(*name, TEXT_FIELD));
    W.line(f.s);
    auto mount = [&](int32_t V, const STRINGLIST& SL) {
        if (V == -2) return std::string("-2");
        if (V < 0 || V >= SL.N) return std::string("-1");
        return W.text(SL.LIST[static_cast<size_t>(V)], TEXT_FIELD);
    };
    if (g) {
        W.line("// new weapons");
        fields gf;
        for (int32_t v : O.GUNS) gf.add(mount(v, WEAPONNAMELIST));
        W.line(gf.s);
    }
    if (r) {
        W.line("// new rockets");
        fields rf;
        for (int32_t v : O.ROCKETS) rf.add(mount(v, ROCKETNAMELIST));
        W.line(rf.s);
    }
}

void write_blocks(writer& W, const MULTILITERALTYP& T, const MULTILINENTYP& N) {
    for (int32_t l = 0; l < LANGUAGEN; l++) {
        const size_t sl = static_cast<size_t>(l);
        W.line(W.tag[l]);
        for (int32_t i = 0; i < used(N[sl], TEXTMAXLINEN); i++)
            W.line(W.text(T[sl][static_cast<size_t>(i)], TEXT_BLOCKLINE));
        W.line(W.tag[l]);
    }
}

void write_tagged(writer& W, const MULTINAMETYP& T) {
    for (int32_t l = 0; l < LANGUAGEN; l++) W.line(W.tag[l] + W.text(T[static_cast<size_t>(l)], TEXT_WHOLELINE));
}

// The tag of a language: its two-character short name between "#".
std::string language_tag(int32_t L) {
    std::string name = list_name(LANGUAGESHORTNAMELIST, L);
    name.resize(2, '_');
    return "#" + comment_text(name) + "#";
}

void mission_lines(writer& W, const MISSIONTYP& M) {
    for (int32_t l = 0; l < LANGUAGEN; l++) W.tag[l] = language_tag(l);
    W.line("// version info");
    W.line("");  // filled in at the end, when it is known whether texts were escaped
    W.line("// language number");
    W.line(std::to_string(LANGUAGEN));
    W.line("// name");
    write_tagged(W, M.NAM);
    W.line("//");
    W.line("// description");
    write_blocks(W, M.DESCRIPTION, M.DESCLINEN);
    W.line("//");
    W.line("// demo, no briefing, no return, camera, lock, difficulty");
    W.line(
        fields().flag(M.DEMO).flag(M.NOBRIEFING).flag(M.NORETURN).flag(M.CAMERAMODE).flag(M.LOCK).add(M.DIFFICULTY).s);
    W.line("//");
    W.line("// player name and picture");
    W.line("Dummy, 0");
    W.line("//");
    W.line("// player");
    WRITEOBJ(W, M.PLAYER);

    W.line("//");
    W.line("// number of passives, spawners");
    W.line(fields().add(used(M.ASTN, MASTMAXN)).add(used(M.SPAWNERN, MSPAWNERMAXN)).s);
    W.line("// passives");
    for (int32_t k = 0; k < used(M.ASTN, MASTMAXN); k++) {
        const MASTTYP& a = M.AST[k];
        W.line(fields()
                   .add(a.X)
                   .add(a.Y)
                   .add(a.ANG)
                   .add(a.SPEED)
                   .add(a.MATERIAL)
                   .add(a.SEED)
                   .add(a.SIZE)
                   .add(a.DENSITY)
                   .s);
    }
    W.line("// spawners");
    for (int32_t k = 0; k < used(M.SPAWNERN, MSPAWNERMAXN); k++) {
        const MSPAWNERTYP& p = M.SPAWNER[k];
        W.comment("// " + spawner_display_name(p.TYP));
        W.line(fields().add(W.text(list_name(SPAWNNAMELIST, p.TYP), TEXT_FIELD)).add(p.X).add(p.Y).add(p.SIZE).s);
    }

    W.line("//");
    W.line("// number of triggers");
    W.line(std::to_string(used(M.TRIGGERN, TRIGGERMAXN)));
    W.line("// triggers");
    for (int32_t k = 0; k < used(M.TRIGGERN, TRIGGERMAXN); k++) {
        const TRIGGERTYP& t = M.TRIGGERS[k];
        W.line(fields()
                   .add(W.text(t.TRIGGERNAME, TEXT_FIELD))
                   .add(t.X)
                   .add(t.Y)
                   .add(t.DIST)
                   .add(t.FOF)
                   .flag(t.LOCKINIT)
                   .flag(t.PRIME)
                   .add(t.COUNTN)
                   .flag(t.MULTICOUNT)
                   .flag(t.DIRECTION)
                   .flag(t.PLAYERFLAG)
                   .s);
        write_tagged(W, t.TRIGGERTEXT);
    }

    W.line("//");
    W.line("// number of courses");
    W.line(std::to_string(used(M.COURSEN, COURSEMAXN)));
    for (int32_t k = 0; k < used(M.COURSEN, COURSEMAXN); k++) {
        const COURSETYP& c = M.COURSES[k];
        W.line("//");
        W.line("// course " + std::to_string(k + 1));
        W.line(fields().add(W.text(c.COURSENAME, TEXT_FIELD)).add(used(c.PTN, COURSEPTSMAXN)).flag(c.RELFLAG).s);
        for (int32_t j = 0; j < used(c.PTN, COURSEPTSMAXN); j++) {
            const COURSEPTTYP& p = c.PTS[j];
            W.line(fields().add(p.X).add(p.Y).add(p.ANG).add(p.SPEED).add(p.DIST).add(p.ACTION).add(p.ACTIONPT).s);
            write_tagged(W, p.PTTEXT);
        }
    }

    W.line("//");
    W.line("// number of regions");
    W.line(std::to_string(used(M.WAVEN, WAVEMAXN)));
    for (int32_t k = 0; k < used(M.WAVEN, WAVEMAXN); k++) {
        const WAVETYP& w = M.WAVES[k];
        W.line("//");
        W.line("// region " + std::to_string(k + 1));
        W.line(fields()
                   .add(W.text(w.WAVENAME, TEXT_FIELD))
                   .add(W.text(w.SOUNDNAME, TEXT_FIELD))
                   .add(w.X)
                   .add(w.Y)
                   .add(used(w.OBJN, WOBJMAXN))
                   .flag(w.ACTIVATEINIT)
                   .s);
        for (int32_t j = 0; j < used(w.OBJN, WOBJMAXN); j++) WRITEOBJ(W, w.OBJS[j]);
    }

    W.line("//");
    W.line("// number of messages");
    W.line(std::to_string(used(M.TEXTSERIESN, TEXTSERIESMAXN)));
    for (int32_t k = 0; k < used(M.TEXTSERIESN, TEXTSERIESMAXN); k++) {
        const TEXTSERIESTYP& t = M.TEXTSERIES[k];
        W.line("//");
        W.line("// message " + std::to_string(k + 1));
        W.line(fields().add(W.text(t.TEXTSERIESNAME, TEXT_FIELD)).add(used(t.TEXTN, TEXTMAXN)).flag(t.BRK).s);
        for (int32_t j = 0; j < used(t.TEXTN, TEXTMAXN); j++) {
            const TEXTTYP& m = t.TEXTS[j];
            W.line("// text " + std::to_string(j + 1));
            fields f;
            f.add(W.text(m.OBJNAME, TEXT_FIELD)).add(W.text(m.SOUNDNAME, TEXT_FIELD));
            for (int32_t i : m.IMGS) f.add(i);
            W.line(f.add(m.IMGPOS).add(m.DURATION).add(m.DURANTE).add(m.DURPOST).s);
            write_blocks(W, m.TEXT, m.LINEN);
        }
    }

    auto names = [&](const char* TITLE, int32_t N, int32_t MAX, auto NAME) {
        W.line("//");
        W.line(std::string("// number of ") + TITLE);
        W.line(std::to_string(used(N, MAX)));
        for (int32_t k = 0; k < used(N, MAX); k++) W.line(W.text(NAME(k), TEXT_WHOLELINE));
    };
    names("avatarnames", M.AVATARNAMEN, AVATARNAMEMAXN, [&](int32_t K) { return M.AVATARNAMES[K]; });
    names("counters", M.COUNTERN, COUNTERUSERMAXN,
          [&](int32_t K) { return M.COUNTERS[COUNTERRESERVEDN + K].COUNTERNAME; });
    names("clocks", M.CLOCKN, CLOCKUSERMAXN, [&](int32_t K) { return M.CLOCKS[CLOCKRESERVEDN + K].CLOCKNAME; });
    names("switches", M.SWITCHN, SWITCHUSERMAXN, [&](int32_t K) { return M.SWITCHES[SWITCHRESERVEDN + K].SWITCHNAME; });

    W.line("//");
    W.line("// number of controlblocks");
    W.line(std::to_string(used(M.CONTROLN, CONTROLMAXN)));
    for (int32_t k = 0; k < used(M.CONTROLN, CONTROLMAXN); k++) {
        const CONTROLTYP& c = M.CONTROLS[k];
        int32_t condn = used(c.CONDN, CONDMAXN), actn = used(c.ACTN, ACTMAXN);
        W.line("//");
        W.line("// controlblock " + std::to_string(k + 1));
        W.line(
            fields().add(W.text(c.CONTROLNAME, TEXT_FIELD)).flag(c.LOCKINIT).flag(c.LOCKPOST).add(condn).add(actn).s);
        W.line("//");
        W.line("// conditions");
        for (int32_t j = 0; j < condn; j++) {
            const CONDTYP& d = c.CONDS[j];
            W.line(fields().add(d.CONDTYPUS).add(W.text(d.CONDNAME, TEXT_FIELD)).add(d.CONDOP).add(d.CONDVAL).s);
        }
        W.line("//");
        W.line("// actions");
        for (int32_t j = 0; j < actn; j++) {
            const ACTTYP& a = c.ACTS[j];
            int32_t kind = a.ACTTYPUS < ACTTYPUSN ? a.ACTTYPUS : ACTTYPUSNONAMEINDEX;
            fields f;
            f.add(ACTTYPUSNAME[kind]).add(W.text(a.ACTNAME, TEXT_FIELD));
            if (a.ACTVAL != NOLINK) f.add(a.ACTVAL);
            W.line(f.s);
        }
    }

    W.lines[1] = W.escaped ? std::to_string(MISSIONVERSION) + ", 1" : std::to_string(MISSIONVERSION);
    if (W.escaped) W.lines[0] = "// version info, escaped texts";
}

// A mission file name names a file of the mission folder and nothing else.
bool plain_mission_name(const std::string& NAME) { return !NAME.empty() && text_plain_name(NAME); }

// Flushes what is written of the open entry down to the disk.
bool flush_entry(FILETYP& E, int& ERR, std::string& PATH) {
    for (TEXTCHANNEL* ch : {&E.NF, &E.CF}) {
        if (ch->F == nullptr || !ch->WRITING) continue;
        if (std::fflush(ch->F) != 0 || fsync(fileno(ch->F)) != 0) {
            ERR = errno != 0 ? errno : EIO;
            PATH = ch->PATH;
            return false;
        }
    }
    return true;
}

}  // namespace

bool mission_escaped(const std::string& VERSIONLINE) {
    std::string s = VERSIONLINE;
    int32_t v = 0;
    GETV(s, v);
    if (s.empty()) return false;
    GETV(s, v);
    return (v & 0xFF) != 0;
}

std::string mission_text_decode(const std::string& S) {
    std::string out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size(); i++) {
        char c = S[i];
        if (c == '\\' && i + 1 < S.size()) {
            char n = S[i + 1];
            if (n == '\\' || n == '/' || n == '#' || n == ',' || n == ' ') {
                out += n;
                i++;
                continue;
            }
            if (n == 'x' && i + 3 < S.size() && is_hex_digit(S[i + 2]) && is_hex_digit(S[i + 3])) {
                out += static_cast<char>(hex_value(S[i + 2]) * 16 + hex_value(S[i + 3]));
                i += 3;
                continue;
            }
        }
        out += c;  // a backslash that escapes nothing stays as it is
    }
    return out;
}

bool LOADMISSION(const std::string& FILENAME, bool COLLECT) {
    RESETWARNING();
    auto fail = [&](const std::string& MESSAGE) {
        if (COLLECT)
            DOWARNING(MESSAGE);
        else
            DOERROR(MESSAGE);
        return false;
    };
    if (!plain_mission_name(FILENAME)) return fail("file " + FILENAME + " 123");
    // The courses of the mission read before go whole: a larger table left behind (a level
    // template read for the text exchange) changed how the next mission played.
    for (COURSETYP& c : MISSION.COURSES) c = COURSETYP{};
    MISSION.FILENAME = short_text(FILENAME);
    MISSION.NEXTMISSION = -1;
    // Only a level build names a course to the player; a mission read after one has none.
    MISSION.COURSETOPLAYER = NONE;
    TEXT_ASSIGN(FID_MIS, FILENAME);
    int32_t r = TEXT_OPENREAD(FID_MIS);
    if (r != 0) return fail("file " + FILENAME + " " + std::to_string(r));
    reader rd;
    rd.file = FILES[FID_MIS].DIRNAME + "/" + FILENAME;
    std::string failure;
    try {
        read_mission(rd, MISSION);
    } catch (const mission_broken& b) {
        failure = "mission " + rd.file + " line " + std::to_string(b.LINE) + ": " + b.WHAT;
    } catch (const TextIoError& e) {
        failure = "file " + FILENAME + " " + std::to_string(text_error_code(e.ERRNO, e.PATH));
    }
    TEXT_CLOSE(FID_MIS);
    if (!failure.empty()) return fail(failure);
    LOGENTRY("mission " + rd.file + " read");
    if (WARNINGCOUNTER() == 0) return true;
    const std::string counted = "mission " + rd.file + " has " + std::to_string(WARNINGCOUNTER()) + " warnings";
    if (!COLLECT) {
        DOERROR(counted);
        return false;
    }
    LOGENTRY(counted);
    return true;
}

void SAVEMISSION() {
    const std::string name = MISSION.FILENAME;
    if (!plain_mission_name(name)) {
        DOERROR("file " + name + " 123");
        return;
    }
    writer w;
    mission_lines(w, MISSION);

    // Written under a scratch name beside the file ("." first keeps it out of folder listings)
    // and renamed over it once complete.
    FILETYP& e = FILES[FID_MIS];
    const std::string scratch = ".~" + name;
    TEXT_ASSIGN(FID_MIS, scratch);
    int32_t code = TEXT_CREATE(FID_MIS);
    if (code == 0) {
        try {
            for (const std::string& l : w.lines) TEXT_WRITELN(FID_MIS, l);
            int err = 0;
            std::string path;
            if (flush_entry(e, err, path))
                TEXT_CLOSE(FID_MIS);
            else
                code = text_error_code(err, path);
        } catch (const TextIoError& x) {
            code = text_io_code(x);
        }
    }
    if (code != 0) {
        try {
            TEXT_CLOSE(FID_MIS);
        } catch (const TextIoError&) {
            // the scratch goes in any case
        }
    } else {
        code = TEXT_RENAME(FID_MIS, e.DIRNAME + "/" + name);
    }
    if (code != 0) TEXT_ERASE(FID_MIS);
    TEXT_ASSIGN(FID_MIS, name);
    if (code != 0) DOERROR("file " + name + " " + std::to_string(code));
}
