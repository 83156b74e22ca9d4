/*
 * Reads the text definition files of the model into records, one value per line, and provides the
 * helpers that write such values back as text. Each def_ reader advances the shared DEFREADER by
 * one line and converts its text, so the order of calls in a kind's reader is the file format
 * itself. READ_DEFS runs the start-up sequence: race profiles, then the name lists of the kinds,
 * then the record arrays sized to those lists, then the definitions. Names are stored as list
 * indices, which is why the lists are filled before a definition is read. Malformed values mostly
 * fall back to a default or a warning, while fatal errors go through DOERROR and stop the loading.
 */
#include "model/korcommon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "framework/imagex.h"
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "model/defkinds.h"
#include "model/kormain.h"
#include "model/kortypes.h"

// ---- keyword tables ----

const std::string TARGTYPNAME[TARGTYPN] = {
    "hunter",      "fighter",     "bomber",      "cruiser",      "destroyer",     "mediumtransport", "mediumturret",
    "scout",       "complex",     "scrab",       "smallhunter",  "fighterbomber", "lighttransport",  "heavytransport",
    "smallturret", "lightturret", "heavyturret", "smallmineral", "mediummineral", "largemineral"};
const std::string SUBTYPNAME[SUBTYPN] = {"normal", "ghost", "hangar", "allout", "playerin"};
const std::string DIRECTIONNAME[DIRECTIONN] = {"n", "nw", "w", "sw", "s", "se", "e", "ne"};
const std::string ENGINETYPNAME[ENGINETYPN] = {"length", "frequency"};
const std::string CONTROLMODENAME[CONTROLMODEN] = {"none", "turn", "adapt"};
const std::string WARNINGNAME[WARNINGN] = {"none", "seek", "mine", "flak"};
const std::string EXTENDNAME[EXTENDN] = {"always", "moving", "abrupt"};
const std::string VISANINAME[VISANIN] = {"always", "active", "hit"};
const std::string RAYTYPNAME[RAYTYPN] = {"straight", "fractal", "sinus", "random"};
const std::string PTYPNAME[PTYPN] = {"imgtrace", "child",     "echotrace", "trace",     "img",
                                     "echo",     "echochild", "light",     "tracechild"};
const std::string SPTYPNAME[SPTYPN] = {"rope", "spring", "airbag"};
const std::string SIZECLASSNAME[SIZECLASSN] = {"xs", "s", "m", "l", "xl", "xxl"};
const std::string BEHAVENAME[BEHAVEN] = {"Avoid",  "ExtraEscape", "ShakeOff", "Pursue", "BombardCircle",
                                         "Cruise", "Lurk",        "Ram",      "IQRam",  "EscapeGravity"};
const std::string DAMAGENAME[DAMAGEN] = {"Structure", "Impulse", "Pilot", "Electric", "Energy", "Shield", "Move"};

// Built after the tables above, which come first in this file.
const STRINGLIST TRTYPDEFNAMELIST = keyword_list(TARGTYPNAME);
const STRINGLIST SUBTYPNAMELIST = keyword_list(SUBTYPNAME);
const STRINGLIST DIRECTIONNAMELIST = keyword_list(DIRECTIONNAME);
const STRINGLIST ENGINETYPNAMELIST = keyword_list(ENGINETYPNAME);
const STRINGLIST CONTROLMODENAMELIST = keyword_list(CONTROLMODENAME);
const STRINGLIST WARNINGNAMELIST = keyword_list(WARNINGNAME);
const STRINGLIST EXTENDNAMELIST = keyword_list(EXTENDNAME);
const STRINGLIST VISANINAMELIST = keyword_list(VISANINAME);
const STRINGLIST RAYTYPNAMELIST = keyword_list(RAYTYPNAME);
const STRINGLIST PTYPNAMELIST = keyword_list(PTYPNAME);
const STRINGLIST SPTYPNAMELIST = keyword_list(SPTYPNAME);
const STRINGLIST SIZECLASSNAMELIST = keyword_list(SIZECLASSNAME);

// ---- values ----

void def_next(DEFREADER& R) { READSTRING(R.FID, R.S); }

namespace {

// R.S as an integer field: 0 when malformed.  A number that is no 32-bit integer (a fraction,
// beyond the range, NaN, an infinity) reads as 0 too, but with a warning naming file and line:
// its author meant a value, and play must not see an undefined one.
int32_t int_field(const DEFREADER& R) {
    int32_t v = 0;
    if (parse_int32(R.S, v)) return v;
    if (names_number(R.S)) {
        DOWARNING(" - " + R.FILENAME + " - line " + std::to_string(TEXT_LINENR(R.FID)) + ": " + R.S +
                  " is no whole number within 32 bits, 0 taken");
    }
    return 0;
}

}  // namespace

// A malformed field counts as 0, so a caller that must tell 0 from a bad value cannot do it from
// the result.
int32_t def_int(DEFREADER& R) {
    def_next(R);
    return int_field(R);
}

// A malformed number becomes 0.0 without a warning, unlike the out-of-range integers of int_field.
double def_real(DEFREADER& R) {
    def_next(R);
    double f = 0;
    return parse_double(R.S, f) ? f : 0.0;
}

float def_single(DEFREADER& R) { return static_cast<float>(def_real(R)); }

// Only the exact text "yes" is true; an empty field or "1" reads as false, without a warning.
bool def_flag(DEFREADER& R) {
    def_next(R);
    return R.S == "yes";
}

// An unknown keyword is not warned about here, so the caller has to test for a negative result
// before using it as an enum value or index.
int32_t def_keyword(DEFREADER& R, const STRINGLIST& TABLE) {
    def_next(R);
    return SEARCH_STRINGLIST(TABLE, R.S);
}

int32_t def_count(DEFREADER& R) {
    def_next(R);
    // Tested before the number is parsed, since int_field would turn the word into 0.
    if (R.S == "endless") return NOLINK;
    return int_field(R);
}

namespace {

void warn_held(const DEFREADER& R, const char* FIELD, const std::string& V, const std::string& H) {
    DOWARNING(" - " + R.FILENAME + " - line " + std::to_string(TEXT_LINENR(R.FID)) + ": " + FIELD + " " + V +
              " held to " + H);
}

}  // namespace

// Needs LO <= HI, as std::clamp does. The range also applies to the 0 of a malformed field: with
// LO 1 and HI 10, "abc" reads as 0, is returned as 1 and is warned about. A fraction such as "2.5"
// then gives two warnings, one from int_field and one from here.
int32_t def_int_held(DEFREADER& R, int32_t LO, int32_t HI, const char* FIELD) {
    const int32_t v = def_int(R);
    if (v >= LO && v <= HI) return v;
    const int32_t h = std::clamp(v, LO, HI);
    warn_held(R, FIELD, std::to_string(v), std::to_string(h));
    return h;
}

double def_real_held(DEFREADER& R, double LO, double HI, const char* FIELD) {
    const double v = def_real(R);
    if (v >= LO && v <= HI) return v;
    // A NaN fails both comparisons above and would pass through std::clamp unchanged, so it is
    // replaced by 0 first and then held to the range.
    const double h = std::clamp(std::isnan(v) ? 0.0 : v, LO, HI);
    warn_held(R, FIELD, trimmed(real_text(v)), trimmed(real_text(h)));
    return h;
}

void warn_not_found(const DEFREADER& R, const std::string& TEXT) {
    DOWARNING(" - " + R.FILENAME + " - >" + TEXT + "< not found");
}

// An empty TEXT means no reference and gives no warning. SILENT suppresses only the warning; the
// negative index is returned either way.
int32_t name_ref(const DEFREADER& R, const std::string& TEXT, const STRINGLIST& LIST, bool SILENT) {
    int32_t i = SEARCH_STRINGLIST(LIST, TEXT);
    if (i < 0 && !TEXT.empty() && !SILENT) warn_not_found(R, TEXT);
    return i;
}

int32_t def_name(DEFREADER& R, const STRINGLIST& LIST, bool SILENT) {
    def_next(R);
    return name_ref(R, R.S, LIST, SILENT);
}

// Samples and emitters share one number range: a sample keeps its index, an emitter is shifted up,
// so emitter 3 becomes EMITTERSOUNDBASE + 3. A name in both lists means the sample. sound_name
// reverses this, which works only while sample indices stay below EMITTERSOUNDBASE.
int32_t def_sound(DEFREADER& R) {
    def_next(R);
    if (R.S.empty()) return -1;
    int32_t i = SEARCH_STRINGLIST(SAMPLEFILES, R.S);
    if (i >= 0) return i;
    i = SEARCH_STRINGLIST(EMITTERNAMELIST, R.S);
    if (i >= 0) return EMITTERSOUNDBASE + i;
    warn_not_found(R, R.S);
    return -1;
}

int32_t def_sample(DEFREADER& R) { return def_name(R, SAMPLEFILES); }

// "A, B, C" gives "A" and "B", the third part being dropped; "A" alone fills both names; "A,"
// leaves the second one empty.
void def_names(DEFREADER& R, std::string (&NAM)[LANGNAMEN]) {
    def_next(R);
    size_t comma = R.S.find(',');
    NAM[0] = short_text(trimmed(R.S.substr(0, comma)));
    if (comma == std::string::npos) {
        NAM[1] = NAM[0];
        return;
    }
    std::string rest = R.S.substr(comma + 1);
    NAM[1] = short_text(trimmed(rest.substr(0, rest.find(','))));
}

// MASK is written only on success, so after false it still holds the caller's value. An empty
// field is accepted only when EMPTY supplies a value for it; otherwise it is a fatal error like
// any non-binary text.
bool def_mask(DEFREADER& R, uint32_t& MASK, std::optional<uint32_t> EMPTY) {
    def_next(R);
    if (R.S.empty() && EMPTY) {
        MASK = *EMPTY;
        return true;
    }
    const std::string where =
        "file " + R.FILENAME + " line " + std::to_string(TEXT_LINENR(R.FID)) + ": mask >" + R.S + "< ";
    if (R.S.empty() || R.S.find_first_not_of("01") != std::string::npos) {
        DOERROR(where + "is not binary");
        return false;
    }
    // Digits are counted, leading zeros included; a 33rd would shift the first one out of the
    // 32-bit value.
    if (R.S.size() > 32) {
        DOERROR(where + "has more than 32 digits");
        return false;
    }
    uint32_t m = 0;
    // The first digit ends up as the highest bit: "101" goes through 1 and 2 to 5.
    for (char c : R.S) m = m << 1 | static_cast<uint32_t>(c - '0');
    MASK = m;
    return true;
}

// ---- explosion by size ----

int32_t sprite_area(int32_t IMAGE, double SCALE) {
    // An image number without a sprite has area 0, so choose_explosion then favours the smallest
    // reference area.
    if (IMAGE < 0 || IMAGE >= SPRITEN || IMAGE >= SPRITEMAXN) return 0;
    // The scale is squared because an area grows with both dimensions: a PN of 1000 at scale 2
    // gives 1000 * 0.009 * 4 = 36.
    return ROUND_INT(SPRITELIST[IMAGE].PN * 0.009 * (SCALE * SCALE));
}

// Several explosions may match TEXT; the one whose REFAREA lies nearest to AREA wins. With
// reference areas 10, 50 and 200 and an AREA of 60 the distances are 50, 10 and 140, so the second
// is taken.
int32_t choose_explosion(const DEFREADER& R, const std::string& TEXT, int32_t AREA) {
    int32_t best = SEARCH_STRINGLIST(EXPLOSIONNAMELIST, TEXT, 0);
    if (best < 0) {
        if (!TEXT.empty()) warn_not_found(R, TEXT);
        DOWARNING(" - " + R.FILENAME + " -> no entry for explosion");
        return -1;
    }
    auto distance = [AREA](int32_t E) {
        // An index beyond the array counts as reference area 0 instead of being read. The 64-bit
        // type keeps the difference of two 32-bit areas from overflowing.
        int64_t ref =
            E < static_cast<int32_t>(EXPLOSIONARRAY.size()) ? EXPLOSIONARRAY[static_cast<size_t>(E)].REFAREA : 0;
        return std::llabs(static_cast<int64_t>(AREA) - ref);
    };
    int64_t nearest = distance(best);
    for (int32_t e = SEARCH_STRINGLIST(EXPLOSIONNAMELIST, TEXT, best + 1); e >= 0;
         e = SEARCH_STRINGLIST(EXPLOSIONNAMELIST, TEXT, e + 1)) {
        int64_t d = distance(e);
        // Strictly less, so of two equally near explosions the one with the lower index stays.
        if (d < nearest) {
            best = e;
            nearest = d;
        }
    }
    return best;
}

// ---- the reader of all kinds ----

namespace {

// Reads one definition file; false after a fatal error.
bool read_one(const DEFKINDTYP& K, size_t I) {
    DEFREADER r;
    r.FID = K.FID;
    r.FILENAME = K.NAMES->LIST[I] + ".txt";
    TEXT_ASSIGN(K.FID, r.FILENAME);
    if (ISERROR()) return false;
    // Stays false unless the callback runs and K.READ succeeds. The closing ISERROR test also
    // catches an error raised during a read that still returned true.
    bool ok = false;
    if (!read_data_file(K.FID, [&] { ok = K.READ(r, I); })) return false;
    return ok && !ISERROR();
}

// Whether the definition file of record I of kind K is still there.
bool definition_file_present(const DEFKINDTYP& K, size_t I) {
    // Assigned first, because data_file_present builds its paths from the FILES entry of this FID.
    TEXT_ASSIGN(K.FID, K.NAMES->LIST[I] + ".txt");
    return data_file_present(K.FID);
}

// With KEEPREMOVED, a file removed since start-up is warned about and its record kept; such
// records are added to REMOVED as (kind, record).
void read_objectdefs(bool KEEPREMOVED, std::vector<std::pair<int32_t, size_t>>* REMOVED) {
    // Kinds are read by rank, not by their number in DEFKINDS. The first fatal error ends the
    // whole run and leaves the later records unread. REMOVED must not be null when KEEPREMOVED is
    // set.
    for (int32_t rank = 0; rank < OBJPACKKINDN; rank++) {
        const int32_t kind = kind_in_reading_order(rank);
        if (kind < 0) continue;
        const DEFKINDTYP& k = DEFKINDS[kind];
        // Only listed models that have a record; the loader sizes both alike.
        const size_t n = std::min(k.NAMES->LIST.size(), k.COUNT());
        for (size_t i = 0; i < n; i++) {
            if (KEEPREMOVED && !definition_file_present(k, i)) {
                DOWARNING("definition file " + FILES[k.FID].DIRNAME + "/" + k.NAMES->LIST[i] +
                          ".txt is gone; its definition stays as it was read before");
                REMOVED->emplace_back(kind, i);
                continue;
            }
            if (!read_one(k, i)) return;
        }
        LOGENTRY(std::string(k.PLURAL) + " read");
    }
}

}  // namespace

// Either form of the file, plain or crypt, is enough. The error_code overloads make a file system
// error count as absent instead of throwing.
bool data_file_present(int32_t FID) {
    std::error_code e;
    return std::filesystem::exists(text_resolve_path(text_plain_path(FILES[FID])), e) ||
           std::filesystem::exists(text_resolve_path(text_crypt_path(FILES[FID])), e);
}

void READ_OBJECTDEFS() { read_objectdefs(false, nullptr); }

// After a fatal error the result holds only the removed files met up to that point, so the caller
// has to check ISERROR as well.
std::vector<std::pair<int32_t, size_t>> REREAD_OBJECTDEFS() {
    std::vector<std::pair<int32_t, size_t>> removed;
    read_objectdefs(true, &removed);
    return removed;
}

// ---- race profiles ----

bool allocate_race_array() { return allocate_objarray(RACEARRAY, RACEDEFNAMELIST.N, "racearray out of memory"); }

void READ_RACEDEFS() {
    const bool ok = read_data_file(FID_RAC, [] {
        // One text for the whole file: past its end every read gives the last value again.
        std::string s;
        auto value = [&s]() {
            READSTRING(FID_RAC, s);
            double f = 0;
            return parse_double(s, f) ? f : 0.0;
        };
        // Bounded by both the array and the name list; the inner max keeps a negative N from
        // becoming a huge size_t.
        const size_t n = std::min(RACEARRAY.size(), static_cast<size_t>(std::max(RACEDEFNAMELIST.N, 0)));
        for (size_t i = 0; i < n; i++) {
            RACEMODELTYP& p = RACEARRAY[i];
            // The order of these pointers is the order of the values in the file, followed by
            // SPECIAL and IMMUNE. Moving or adding a field shifts every value after it, also those
            // of the following races.
            for (double* f : {&p.HPFACTOR, &p.SHIELD, &p.ENGINE, &p.TURNING, &p.FAHEAD, &p.FBACK, &p.FSIDE})
                *f = value();
            for (double& f : p.SPECIAL) f = value();
            for (double& f : p.IMMUNE) f = value();
        }
    });
    if (ok) LOGENTRY("race-profiles read");
}

// ---- the loader of the developer installation ----

void READ_DEFS() {
    // The array is sized from RACEDEFNAMELIST, so that list has to be filled before this call.
    if (!allocate_race_array()) return;
    READ_RACEDEFS();
    if (ISERROR()) return;
    // Every kind is listed before any definition is read, so a definition can refer to a name of a
    // kind that is read later.
    for (const DEFKINDTYP& k : DEFKINDS) {
        const std::string& dir = FILES[k.FID].DIRNAME;
        GET_STRINGLIST_FROM_DIR(dir, TXTEXTS, *k.NAMES, false, true);
        if (ISERROR()) return;
        if (k.NAMES->N == 0) {
            DOERROR("directory " + dir + " could not be read");
            return;
        }
        LOGENTRY(std::to_string(k.NAMES->N) + " " + k.PLURAL + " listed");
    }
    for (int32_t k = 0; k < OBJPACKKINDN; k++)
        if (!allocate_kind_array(k, DEFKINDS[k].NAMES->N)) return;
    READ_OBJECTDEFS();
}

// ---- writing ----

std::string list_name(const STRINGLIST& LIST, int32_t INDEX) {
    // An index outside the list, such as the -1 of an unresolved name, becomes an empty text,
    // which name_ref reads back without a warning.
    if (INDEX < 0 || INDEX >= LIST.N || static_cast<size_t>(INDEX) >= LIST.LIST.size()) return "";
    return LIST.LIST[static_cast<size_t>(INDEX)];
}

std::string sound_name(int32_t SOUND) {
    if (SOUND >= EMITTERSOUNDBASE) return list_name(EMITTERNAMELIST, SOUND - EMITTERSOUNDBASE);
    return list_name(SAMPLEFILES, SOUND);
}

std::string real_text(double F) {
    // Short numbers are padded on the left to five characters; code that wants the bare number
    // trims it, as def_real_held does.
    std::string s = format_fixed(F, 3);
    return s.size() < 5 ? std::string(5 - s.size(), ' ') + s : s;
}

// Drops leading zeros down to DIGITS places but never a set bit: 5 with DIGITS 4 gives "0101",
// with DIGITS 2 it gives "101". At least one digit remains, so def_mask can read the result back.
std::string mask_text(uint32_t MASK, int32_t DIGITS) {
    int32_t n = 32;
    while (n > DIGITS && n > 1 && (MASK >> (n - 1) & 1) == 0) n--;
    std::string s;
    for (int32_t i = n - 1; i >= 0; i--) s += (MASK >> i & 1) ? '1' : '0';
    return s;
}

// An empty VALUE leaves no trailing blank after the colon.
std::string def_line(const std::string& LABEL, const std::string& VALUE) {
    return VALUE.empty() ? LABEL + ":" : LABEL + ": " + VALUE;
}

bool write_definition_file(const std::string& DIRNAME, const std::string& NAME, const std::string& TEXT) {
    const std::string shown = NAME + ".txt";
    // Both parts of the path are checked before anything is written, so a refused name or folder
    // leaves the disk untouched.
    if (!text_plain_name(shown) || !text_safe_folder(DIRNAME)) {
        DOERROR("file " + shown + " leaves its folder");
        return false;
    }
    const int32_t code = text_replace_file(DIRNAME + "/" + shown, TEXT);
    if (code != 0) DOERROR("file " + shown + " " + std::to_string(code));
    return code == 0;
}
