// The level builder: template search, element layout, what the elements carry, trigger rings,
// course junctions, nav triggers, population and the hand-over to MISSION.
#include "game/campaign/levelbuild.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/sdlinit.h"
#include "framework/textfile.h"
#include "game/campaign/catalogue.h"
#include "game/campaign/levelpopulate.h"
#include "game/campaign/levelraster.h"
#include "game/campaign/runrecord.h"
#include "model/kormain.h"
#include "model/kormission.h"

namespace {

struct LEVELBUILDTYP {  // the tables of one build, reset whole at its start
    // For element n: the element it was attached to, NONE for the start element and dropped ones.
    int32_t ENEIGHBOR[ELEMENTMAXN] = {};
    int32_t ENEIGHBORMAXNR = 0;  // the last element number handled
    // For element n: its region index once placed, NONE otherwise.
    int32_t EREGION[ELEMENTMAXN] = {};
};
LEVELBUILDTYP LEVELBUILD;  // the build under way: only the builder thread touches it

constexpr int32_t RASTERUNIT = 1000;  // world units of one raster cell
// Added to a region index in the low 16 bits of a trigger's COUNTN: region 7 gives 57 for an
// ordinary trigger and 107 for the constellation trigger of ring_triggers.
constexpr int32_t TRIGGERREGIONBASE = 50, CONSTELLATIONBASE = 100;
// Set in the ACTION of a course point that has been joined, so that join_courses does not use the
// point again.
constexpr int32_t JUNCTIONBIT = 16;

std::string n2(int32_t V) { return two_digits(V); }
std::string s(int64_t V) { return std::to_string(V); }

bool begins_with(const std::string& S, const std::string& PREFIX) { return S.compare(0, PREFIX.size(), PREFIX) == 0; }

std::string upper(std::string S) {
    for (char& c : S) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return S;
}

// The counts come from the mission data; clamping them here keeps the loops below inside the fixed
// arrays.
int32_t waves() { return std::clamp(TEMPMISSION.WAVEN, 0, WAVEMAXN); }
int32_t courses() { return std::clamp(TEMPMISSION.COURSEN, 0, COURSEMAXN); }
int32_t triggers() { return std::clamp(TEMPMISSION.TRIGGERN, 0, TRIGGERMAXN); }
int32_t fields() { return std::clamp(TEMPMISSION.ASTN, 0, MASTMAXN); }
int32_t objects(const WAVETYP& W) { return std::clamp(W.OBJN, 0, WOBJMAXN); }
int32_t points(const COURSETYP& C) { return std::clamp(C.PTN, 0, COURSEPTSMAXN); }

// The search starts at NR itself, not behind it. To go on after a hit the caller adds one first,
// which is why the loops below step with "k++, FINDWAVE(..., k)" and test for NONE before each
// step.
template <typename NAMEOF>
void find_from(int32_t N, NAMEOF NAME, const std::string& S, int32_t& NR) {
    for (int32_t i = std::max(NR, 0); i < N; i++)
        if (begins_with(NAME(i), S)) {
            NR = i;
            return;
        }
    NR = NONE;
}

int32_t first_wave(const std::string& S) {
    int32_t nr = 0;
    FINDWAVE(S, nr);
    return nr;
}
int32_t first_course(const std::string& S) {
    int32_t nr = 0;
    FINDCOURSE(S, nr);
    return nr;
}
int32_t first_trigger(const std::string& S) {
    int32_t nr = 0;
    FINDTRIGGER(S, nr);
    return nr;
}

// The file name as the template search hands it on: its extension ".MIS", all upper case.
std::string mission_file_name(const std::string& FILE) {
    // Only the last extension is replaced: "a.b.mis" becomes "A.B.MIS", and a name without a dot
    // gets ".MIS" appended.
    const size_t dot = FILE.rfind('.');
    return upper((dot == std::string::npos ? FILE : FILE.substr(0, dot)) + ".MIS");
}

// Objects of the element region itself are relative to its origin: only the turn applies.
void turn_element_objects(WAVETYP& E, int32_t W, int32_t H) {
    for (int32_t o = 0; o < objects(E); o++) {
        WOBJTYP& obj = E.OBJS[o];
        turn_point(obj.X, obj.Y, W * RASTERUNIT, H * RASTERUNIT, E.LNROTATION);
        obj.ANG = turn_angle(obj.ANG, E.LNROTATION);
    }
}

void carry_regions(int32_t N, const WAVETYP& E) {
    // The regions carried by element 3 are those whose names begin with "S03".
    for (int32_t k = first_wave("S" + n2(N)); k != NONE; k++, FINDWAVE("S" + n2(N), k)) {
        WAVETYP& c = TEMPMISSION.WAVES[k];
        c.ACTIVATEINIT = true;
        for (int32_t o = 0; o < objects(c); o++) {
            WOBJTYP& obj = c.OBJS[o];
            // The objects are relative to their own region, while place_in_region works on layout
            // positions. So c.X is added before and taken off after: with c.X 2000 an object at
            // 300 goes in as 2300, and if it comes out as 7300 it is stored as 5300. The region's
            // own X and Y do not move.
            int32_t x = obj.X + c.X, y = obj.Y + c.Y;
            place_in_region(E, x, y);
            obj.X = x - c.X;
            obj.Y = y - c.Y;
            obj.ANG = turn_angle(obj.ANG, E.LNROTATION);
        }
    }
}

// Gives the triggers of element N their targets and chains them. The low half of COUNTN says which
// region a trigger stands for, the high half holds the index plus one of another trigger of the
// ring. A trigger with "X" as its fourth character stays outside the ring and gets a mask of the
// ring's regions instead.
void ring_triggers(int32_t N, int32_t EI) {
    const WAVETYP& E = TEMPMISSION.WAVES[EI];
    int32_t first = NONE, last = NONE, constellation = NONE;
    uint64_t mask = 0;
    const std::string prefix = "E" + n2(N);
    for (int32_t t = first_trigger(prefix); t != NONE; t++, FINDTRIGGER(prefix, t)) {
        TRIGGERTYP& T = TEMPMISSION.TRIGGERS[t];
        // The underscore guarantees a fourth character, so name[3] and substr(1, 3) work for a
        // bare "E03" too. "E03A" looks for a region beginning with "S03A", and "E03" for one
        // beginning with "S03_".
        const std::string name = T.TRIGGERNAME + "_";
        const int32_t sx = first_wave("S" + name.substr(1, 3));
        if (sx != NONE)
            T.COUNTN = sx + TRIGGERREGIONBASE;
        else if (name[3] == 'X') {
            // Reached only when no carried region matches, so such a region takes precedence over
            // the "X".
            T.COUNTN = EI + CONSTELLATIONBASE;
            T.WAVEMASK = 0;
            constellation = t;
        } else
            T.COUNTN = EI + TRIGGERREGIONBASE;
        if (t != constellation) {
            if (first == NONE) first = t;
            // Links back to the trigger before it. With ring triggers 4, 7 and 9, trigger 7 gets 5
            // and trigger 9 gets 8 in the high half.
            T.COUNTN |= (last + 1) << 16;
            last = t;
            // One bit for each region index, the carried region's or else the element's own; the
            // shift needs an index below 64.
            mask |= uint64_t{1} << (sx != NONE ? sx : EI);
        }
        // The constellation trigger is moved into the layout like the others.
        place_in_region(E, T.X, T.Y);
    }
    if (first == NONE) return;
    // Closes the ring: in the example above trigger 4 gets 10, pointing to 9. A single trigger is
    // not linked to itself.
    if (first != last) TEMPMISSION.TRIGGERS[first].COUNTN |= (last + 1) << 16;
    // Done after the loop, because the constellation trigger may come before triggers that still
    // add their bits.
    if (constellation != NONE) TEMPMISSION.TRIGGERS[constellation].WAVEMASK = mask;
}

// Links the "_main" courses of two elements at the closest pair of points not yet used by a
// junction, in both directions. The points must already be at their final places, or the distances
// mean nothing. A missing course costs only this junction, not the build.
void join_courses(int32_t I, int32_t J) {
    const std::string an = "E" + n2(I) + "_main", bn = "E" + n2(J) + "_main";
    const int32_t a = first_course(an), b = first_course(bn);
    if (a == NONE || b == NONE) {
        DOWARNING("no junction of elements " + n2(I) + " and " + n2(J) + ": course " + (a == NONE ? an : bn) +
                  " missing");
        return;
    }
    COURSETYP &A = TEMPMISSION.COURSES[a], &B = TEMPMISSION.COURSES[b];
    // Squared distances are compared, so no root is needed, and in double, because the squares
    // could overflow an int32_t. A pair counts only when it lies below the starting value.
    double best = NOLINK;
    int32_t bj = NONE, bk = NONE;
    for (int32_t j = 0; j < points(A); j++) {
        // A point holds only one ACTIONPT, so a second junction on it would overwrite the first;
        // an element with several neighbours uses a different point for each.
        if (A.PTS[j].ACTION & JUNCTIONBIT) continue;
        for (int32_t k = 0; k < points(B); k++) {
            if (B.PTS[k].ACTION & JUNCTIONBIT) continue;
            const double dx = static_cast<double>(A.PTS[j].X) - B.PTS[k].X;
            const double dy = static_cast<double>(A.PTS[j].Y) - B.PTS[k].Y;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                bj = j;
                bk = k;
            }
        }
    }
    if (bj == NONE) return;
    auto link = [](COURSEPTTYP& P, int32_t OTHERC, int32_t OTHERP) {
        // Action 3 survives beside the junction bit (3 becomes 19); any other action is replaced,
        // leaving 16.
        if (P.ACTION != 3) P.ACTION = 0;
        P.ACTION |= JUNCTIONBIT;
        // Course in the high half, point in the low one: course 2, point 5 gives 131077.
        P.ACTIONPT = (OTHERC << 16) | OTHERP;
    };
    link(A.PTS[bj], b, bk);
    link(B.PTS[bk], a, bj);
    LOGENTRY(s(a) + " " + s(bj) + " > " + s(b) + " " + s(bk));
}

// Steps 6: each further element at a random fitting place, or dropped.
void place_elements() {
    LEVELBUILDTYP& L = LEVELBUILD;
    random_seed_clock();
    for (int32_t n = 1; n < ELEMENTMAXN; n++) {
        const int32_t e = first_wave("E" + n2(n));
        LOGENTRY("Element " + s(n) + " Region " + s(e));
        // The first missing number ends the layout: with E01, E02 and E04 in the template, E04 is
        // not looked at.
        if (e == NONE) break;
        int32_t w = 0, h = 0;
        uint8_t links = 0;
        // Set before the element is checked, so the range covers dropped elements too; the later
        // steps must test EREGION for each number.
        L.ENEIGHBORMAXNR = n;
        const bool valid = READWAVE(e, w, h, links);
        if (valid) {
            LOGENTRY(s(e) + " " + s(w) + "x" + s(h) + " " + s(links));
            BUILD_POSLINKS(w, h, links);
        } else
            DOWARNING("element region " + TEMPMISSION.WAVES[e].WAVENAME + " not valid");
        if (valid && LEVELRASTER.POSLINKN > 0) {
            // With a single candidate no random number is drawn.
            const int32_t c = LEVELRASTER.POSLINKN == 1 ? 0 : random_int(LEVELRASTER.POSLINKN);
            // Taken by value, and the neighbour is read through its RLINDEX before
            // remove_rasterlink, since the calls that follow work on the raster tables.
            const TPOSLINK p = LEVELRASTER.POSLINK[c];
            L.ENEIGHBOR[n] = LEVELRASTER.RASTERLINK[p.RLINDEX].EINDEX;
            remove_rasterlink(p.RLINDEX);
            // The raster gets the region index plus one, here as for the start element in
            // BUILD_LEVEL.
            RASTERENTRY(e + 1, p.X, p.Y, p.W, p.H, p.LINKS, p.NROTATION, n);
            PRINTRASTER();
            // An element counts as placed only when its region is active after the entry.
            // Otherwise the neighbour is taken back, so that no junction is tried for it.
            if (TEMPMISSION.WAVES[e].ACTIVATEINIT)
                L.EREGION[n] = e;
            else
                L.ENEIGHBOR[n] = NONE;
        } else {
            L.ENEIGHBOR[n] = NONE;
            LOGENTRY("DROP ELEMENT " + TEMPMISSION.WAVES[e].WAVENAME);
        }
        // Element 1 is placed under the lower limit of -50 set by BUILD_LEVEL, and the later ones
        // under 3. The limit changes even when element 1 was dropped.
        if (n == 1) LEVELRASTER.RASTERMINY = 3;
    }
}

}  // namespace

std::string level_tag(int32_t LEVEL) { return "L" + two_digits(LEVEL); }

// Goes by the display name inside each file, not by the file name, and takes the first that begins
// with TAG. Without a match NAME keeps the last file tried, or "" when there was none. False can
// also mean an error, so the caller has to ask ISERROR first.
bool find_level_template(const std::string& TAG, std::string& NAME) {
    NAME.clear();
    const std::string dummy = upper("DUMMY." + MISEXTS);
    for (const std::string& file : text_list_folder(FILES[FID_MIS].DIRNAME, MISEXTS)) {
        // Compared in upper case, so the dummy mission is left out however its file name is
        // written.
        if (upper(file) == dummy) continue;
        NAME = mission_file_name(file);
        const std::string shown = GET_MISSIONNAME(NAME);
        if (ISERROR()) return false;
        if (begins_with(shown, TAG)) return true;
    }
    return false;
}

// Reads the element's size and links out of its region name: "E01_2x3_1010" gives W 2, H 3 and
// LINKS 10. The outputs are set only after all checks, so they are 0 whenever it returns false.
bool READWAVE(int32_t INDEX, int32_t& W, int32_t& H, uint8_t& LINKS) {
    W = H = 0;
    LINKS = 0;
    if (INDEX < 0 || INDEX >= waves()) return false;
    const std::string& name = TEMPMISSION.WAVES[INDEX].WAVENAME;
    if (name.size() < 12) return false;
    // Positions are counted from 1; the length check above makes 12 the last valid one.
    auto digit = [&](size_t POS) { return name[POS - 1] - '0'; };
    if (digit(5) < 1 || digit(5) > 9 || digit(7) < 1 || digit(7) > 9) return false;
    int32_t bits = 0;
    for (size_t p = 9; p <= 12; p++) {
        if (digit(p) != 0 && digit(p) != 1) return false;
        // The leftmost digit ends up as the highest bit: 1010 runs through 1, 2, 5 to 10.
        bits = bits * 2 + digit(p);
    }
    W = digit(5);
    H = digit(7);
    LINKS = static_cast<uint8_t>(bits);
    return true;
}

void FINDWAVE(const std::string& S, int32_t& WNR) {
    find_from(
        waves(), [](int32_t i) { return TEMPMISSION.WAVES[i].WAVENAME; }, S, WNR);
}
void FINDCOURSE(const std::string& S, int32_t& C_NR) {
    find_from(
        courses(), [](int32_t i) { return TEMPMISSION.COURSES[i].COURSENAME; }, S, C_NR);
}
void FINDTRIGGER(const std::string& S, int32_t& TNR) {
    find_from(
        triggers(), [](int32_t i) { return TEMPMISSION.TRIGGERS[i].TRIGGERNAME; }, S, TNR);
}
// Searches the fields as find_from does the names, starting at PNR itself. ANG is compared with
// the element number here, so it serves as the field's owner and not as an angle.
void FINDPAS(int32_t ENR, int32_t& PNR) {
    for (int32_t i = std::max(PNR, 0); i < fields(); i++)
        if (TEMPMISSION.AST[i].ANG == ENR) {
            PNR = i;
            return;
        }
    PNR = NONE;
}

// Builds the level in TEMPMISSION from a template chosen by the player's level and returns 0, or
// -1 after an error. The order of the steps matters: elements are placed first, then what belongs
// to them is moved, and only then are courses joined. SIGNALQUIT is reached on success alone.
// LEVELBUILD, LEVELRASTER and TEMPMISSION are shared, so builds must not overlap.
int32_t BUILD_LEVEL(void*) {
    constexpr int32_t FAILED = -1;
    LEVELBUILD = LEVELBUILDTYP{};
    // The reset leaves zeros, but 0 is a valid element and region index, so both tables need NONE
    // explicitly.
    std::fill(std::begin(LEVELBUILD.ENEIGHBOR), std::end(LEVELBUILD.ENEIGHBOR), NONE);
    std::fill(std::begin(LEVELBUILD.EREGION), std::end(LEVELBUILD.EREGION), NONE);
    LEVELBUILDTYP& L = LEVELBUILD;

    // 1, 2: the template
    LOGENTRY("begin of level building thread");
    const std::string tag = level_tag(AGAME.PLAYERLEVEL);
    LOGENTRY(tag);
    std::string file;
    const bool found = find_level_template(tag, file);
    // Asked before found, because the search returns false after an error as well.
    if (ISERROR()) return FAILED;
    if (!found) {
        DOERROR("level mission " + file + " not found");
        return FAILED;
    }
    LOADMISSION(file);
    if (ISERROR()) return FAILED;
    LOGENTRY("level mission loaded");
    // From here the work is done on the copy; MISSION stays the plain template until the hand-over
    // at the end.
    TEMPMISSION = MISSION;

    // 3 - 5: the raster and the start element
    INITRASTER();
    LEVELRASTER.RASTERMINX = LEVELRASTER.RASTERMINY = -50;
    LEVELRASTER.RASTERMAXX = LEVELRASTER.RASTERMAXY = 50;
    const int32_t e0 = first_wave("E00");
    if (e0 == NONE) {
        DOERROR("region E00 not found");
        return FAILED;
    }
    int32_t w = 0, h = 0;
    uint8_t links = 0;
    if (!READWAVE(e0, w, h, links)) {
        DOERROR("region E00 not valid");
        return FAILED;
    }
    L.ENEIGHBOR[0] = NONE;
    L.ENEIGHBORMAXNR = 0;
    LOGENTRY("erstes Element " + s(e0) + " " + s(w) + "x" + s(h) + " " + s(links));
    // The start element goes to cell 0, 0 unturned, as element number 0.
    RASTERENTRY(e0 + 1, 0, 0, w, h, links, 0, 0);
    PRINTRASTER();
    L.EREGION[0] = e0;

    place_elements();

    // 7: the nav triggers round the layout
    RASTERBORDER();
    for (int32_t i = 0; i < NAVPOINTN; i++) {
        const int32_t t = first_trigger("Nav" + s(i + 1));
        // A template need not have every nav trigger; the missing ones are passed over.
        if (t == NONE) continue;
        // Half a cell is added to reach its middle: raster position 3 becomes 3500.
        TEMPMISSION.TRIGGERS[t].X = static_cast<int32_t>(std::nearbyint(LEVELRASTER.NAVPOINTX[i] * RASTERUNIT + 500));
        TEMPMISSION.TRIGGERS[t].Y = static_cast<int32_t>(std::nearbyint(LEVELRASTER.NAVPOINTY[i] * RASTERUNIT + 500));
    }

    // 8: the placed elements to their raster places, their own objects turned
    for (int32_t k = 0; k < waves(); k++) {
        WAVETYP& E = TEMPMISSION.WAVES[k];
        // This loop has to come before carry_regions, which sets ACTIVATEINIT on the carried
        // regions too; they would otherwise be moved here as if they were elements.
        if (!E.ACTIVATEINIT) continue;
        // The template position is kept before X and Y are overwritten with the raster place.
        E.OX = E.X;
        E.OY = E.Y;
        E.X = E.LX * RASTERUNIT;
        E.Y = E.LY * RASTERUNIT;
        READWAVE(k, w, h, links);
        E.WW = w * RASTERUNIT;
        E.WH = h * RASTERUNIT;
        turn_element_objects(E, w, h);
    }

    // 9 - 12: what each placed further element carries; the start element's stays as it is
    for (int32_t n = 1; n <= L.ENEIGHBORMAXNR; n++)
        if (L.EREGION[n] != NONE) carry_regions(n, TEMPMISSION.WAVES[L.EREGION[n]]);
    for (int32_t n = 1; n <= L.ENEIGHBORMAXNR; n++)
        if (L.EREGION[n] != NONE) ring_triggers(n, L.EREGION[n]);
    for (int32_t t = 0; t < triggers(); t++) {
        // Unsigned, so that the shift of the high half brings in zeros and not copies of the sign
        // bit.
        const uint32_t c = static_cast<uint32_t>(TEMPMISSION.TRIGGERS[t].COUNTN);
        LOGENTRY(TEMPMISSION.TRIGGERS[t].TRIGGERNAME + ": " + s(c & 65535) + " " + s(c >> 16));
    }
    for (int32_t n = 1; n <= L.ENEIGHBORMAXNR; n++) {
        if (L.EREGION[n] == NONE) continue;
        // The comma makes FINDPAS run before each test, so p is either the next field of element n
        // or NONE. The field then carries the region index instead of relying on the element
        // number.
        for (int32_t p = 0; FINDPAS(n, p), p != NONE; p++) TEMPMISSION.AST[p].WVNR = L.EREGION[n];
    }
    // The course points must be at their places before join_courses measures between them. The
    // loop starts at 1, so the start element's courses keep their template positions.
    for (int32_t n = 1; n <= L.ENEIGHBORMAXNR; n++) {
        if (L.EREGION[n] == NONE) continue;
        const WAVETYP& E = TEMPMISSION.WAVES[L.EREGION[n]];
        for (int32_t c = first_course("E" + n2(n)); c != NONE; c++, FINDCOURSE("E" + n2(n), c))
            for (int32_t p = 0; p < points(TEMPMISSION.COURSES[c]); p++)
                place_in_region(E, TEMPMISSION.COURSES[c].PTS[p].X, TEMPMISSION.COURSES[c].PTS[p].Y);
    }

    // 13, 14: junctions of neighbours' main courses, the course to the player
    for (int32_t i = 0; i <= L.ENEIGHBORMAXNR; i++)
        if (L.ENEIGHBOR[i] != NONE) join_courses(i, L.ENEIGHBOR[i]);
    // NONE when the template has no course whose name begins so.
    TEMPMISSION.COURSETOPLAYER = first_course("toplayer");

    // 15, 16: population, the hull carried over, the hand-over in one copy
    POPULATE_LEVEL(AGAME.PLAYERLEVEL);
    // When the population fails MISSION is not overwritten and still holds the loaded template.
    if (ISERROR()) return FAILED;
    // Structure is what is left, predamage what is missing: 0.75 becomes 0.25. It has to be set
    // before the copy below.
    TEMPMISSION.PLAYER.PREDAMAGE = 1 - AGAME.PLAYERSTRUCTURE;
    MISSION = TEMPMISSION;
    LOGENTRY("end of level building thread");
    SIGNALQUIT();
    return 0;
}
