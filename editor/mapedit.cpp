// The map editor's operations on MISSION and the map clipboard.  Counts and indices of a
// hand-edited mission are held to the tables before they are used, so nothing here reads or
// writes outside them.
#include "editor/mapedit.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "editor/campaignorganiser.h"
#include "framework/imagex.h"
#include "framework/kornum.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/kortypes.h"

// map_pointer turns a screen position into the world point CX, CY; map_pick finds the nearest
// element there and stores it in CURSORTYP, CURSORNR1 and CURSORNR2. Copy, cut, transfer, move,
// turn, speed and seed act on that element once cursor_valid has checked its indices again. Picks
// also set the current places LASTPHASE, LASTSHIP, LASTCOURSE and LASTPT, after which new regions,
// objects and points go in. The lists in MISSION are packed arrays with a count, so inserting and
// removing shift indices. Objects of a region are stored relative to its anchor; the other
// elements hold world coordinates.
OBJECTEDITTYP OBJECTEDIT;

namespace {

// These counts are the bounds for loops and index checks in this file. The raw fields come from
// the mission and may exceed their tables, so new code should use these as well.
int32_t waves() { return count_within(MISSION.WAVEN, WAVEMAXN); }
int32_t objs(int32_t W) { return count_within(MISSION.WAVES[W].OBJN, WOBJMAXN); }
int32_t courses() { return count_within(MISSION.COURSEN, COURSEMAXN); }
int32_t pts(int32_t C) { return count_within(MISSION.COURSES[C].PTN, COURSEPTSMAXN); }
int32_t triggers() { return count_within(MISSION.TRIGGERN, TRIGGERMAXN); }
int32_t spawners() { return count_within(MISSION.SPAWNERN, MSPAWNERMAXN); }
int32_t fields() { return count_within(MISSION.ASTN, MASTMAXN); }

// ---- list operations over a table with its count ----

template <typename T>
void insert_after(T* LIST, int32_t& N, int32_t MAXN, int32_t P, const T& V) {
    // The list must have a free slot, which callers check first: with N equal to MAXN the shift
    // would write past the table.
    N = count_within(N, MAXN);
    // P = -1 means in front of the first entry; a P past the end becomes an append. An empty list
    // leaves only -1, so V lands in slot 0.
    P = std::clamp(P, -1, N - 1);
    // The shift runs from the top down so that no entry is overwritten before it has moved. With N
    // = 3 and P = 0, entry 2 goes to 3, entry 1 to 2, and V takes slot 1. V must not refer into
    // LIST, since the shift would change it.
    for (int32_t k = N; k > P + 1; k--) LIST[k] = LIST[k - 1];
    LIST[P + 1] = V;
    N++;
}
template <typename T>
void remove_at(T* LIST, int32_t& N, int32_t MAXN, int32_t I) {
    N = count_within(N, MAXN);
    for (int32_t k = I; k < N - 1; k++) LIST[k] = LIST[k + 1];
    // The freed slot goes back to default values, so no stale copy of the last entry stays behind
    // the count.
    LIST[N - 1] = T{};
    N--;
}
// V placed at the pointer goes to the end of the list; false when the list is full.
template <typename T>
bool append_at_pointer(const MAPSTATE& S, T* LIST, int32_t& N, int32_t MAXN, T V) {
    // V is a copy, so setting its position leaves the clipboard entry it may come from unchanged.
    if (count_within(N, MAXN) >= MAXN) return false;
    V.X = S.CX;
    V.Y = S.CY;
    insert_after(LIST, N, MAXN, N - 1, V);
    return true;
}
// W with "_" appended until no entry among the first N is named so.
template <typename T, typename NAMEOF>
std::string unique_name(const T* LIST, int32_t N, std::string W, NAMEOF NAME) {
    // After each "_" the scan starts over, because the longer name may match an entry already
    // passed. With the names "A_" and "A", the wish "A" becomes "A_" at the second entry, then
    // "A__" on the new scan. It ends because the name grows each time and the list is finite.
    for (int32_t k = 0; k < N; k++)
        if (NAME(LIST[k]) == W) {
            W += "_";
            k = -1;
        }
    return W;
}

// Brings an angle back to 0..359 with a single correction, enough as long as the old angle was in
// that range and the step is at most 360: 350 + 45 = 395 gives 35, and 0 - 5 gives 355.
int32_t wrap_angle(int32_t A) {
    if (A < 0) return A + 360;
    if (A > 359) return A - 360;
    return A;
}

// Null when the object's TYP is no index into SHIPARRAY, so callers must test the result.
const SHIPMODELTYP* model_of(const WOBJTYP& O) {
    if (O.TYP < 0 || static_cast<size_t>(O.TYP) >= SHIPARRAY.size()) return nullptr;
    return &SHIPARRAY[static_cast<size_t>(O.TYP)];
}
// The sort key of SORT_PHASEOBJS; an object without a model counts as level 0.
int32_t model_level(const WOBJTYP& O) {
    const SHIPMODELTYP* m = model_of(O);
    return m ? m->LEVEL : 0;
}

// The element under the pointer, when its indices still name one.
bool cursor_valid(const MAPSTATE& S) {
    // The indices may date from before an edit that shortened a list, so they are checked against
    // the present counts. The outer index is tested before objs(i) or pts(i) uses it to reach into
    // a table.
    const int32_t i = S.CURSORNR1, j = S.CURSORNR2;
    switch (S.CURSORTYP) {
        case ME_ASTEROIDS: return i >= 0 && i < fields();
        case ME_REGION: return i >= 0 && i < waves();
        case ME_OBJECT: return i >= 0 && i < waves() && j >= 0 && j < objs(i);
        case ME_PLAYER: return true;
        case ME_SPAWNER: return i >= 0 && i < spawners();
        case ME_TRIGGER: return i >= 0 && i < triggers();
        case ME_COURSE: return i >= 0 && i < courses();
        case ME_COURSEPT: return i >= 0 && i < courses() && j >= 0 && j < pts(i);
        default: return false;
    }
}

// The placed object under the pointer (an object of a region or the player start), or null.
WOBJTYP* cursor_object(const MAPSTATE& S) {
    // The pointer leads straight into MISSION, so an insert, removal or sort can leave it on
    // another object. X and Y are relative to the region for a region's object but world
    // coordinates for the player start.
    if (!cursor_valid(S)) return nullptr;
    if (S.CURSORTYP == ME_PLAYER) return &MISSION.PLAYER;
    if (S.CURSORTYP == ME_OBJECT) return &MISSION.WAVES[S.CURSORNR1].OBJS[S.CURSORNR2];
    return nullptr;
}

// The current places held to the tables, as every insert and paste needs them.
void hold_current(MAPSTATE& S) {
    // Only the lower end of LASTPHASE is held here; callers that need an existing region still ask
    // current_region. LASTSHIP and LASTPT may be -1, which puts the next entry first.
    if (S.LASTPHASE < 0) S.LASTPHASE = 0;
    if (S.LASTPHASE < waves()) S.LASTSHIP = std::clamp(S.LASTSHIP, -1, objs(S.LASTPHASE) - 1);
    if (S.LASTCOURSE >= 0 && S.LASTCOURSE < courses()) S.LASTPT = std::clamp(S.LASTPT, -1, pts(S.LASTCOURSE) - 1);
}
bool current_region(const MAPSTATE& S) { return S.LASTPHASE >= 0 && S.LASTPHASE < waves(); }
bool current_course(const MAPSTATE& S) { return S.LASTCOURSE >= 0 && S.LASTCOURSE < courses(); }

// A region goes in after the current one; the mark stays on the region it named.
void put_region(MAPSTATE& S, const WAVETYP& W) {
    // With no regions the clamp yields -1, so the new one goes to slot 0. Otherwise, with
    // LASTPHASE = 1 and four regions, it goes to slot 2 and a mark on 2 moves to 3. A MARKPHASE of
    // WAVEMAXN means no mark and is left alone.
    const int32_t at = std::clamp(S.LASTPHASE, -1, waves() - 1) + 1;
    insert_after(MISSION.WAVES, MISSION.WAVEN, WAVEMAXN, at - 1, W);
    if (S.MARKPHASE >= at && S.MARKPHASE < WAVEMAXN) S.MARKPHASE++;
}
// Needs a valid current region with room for one more object. The pointer's world position is made
// relative to the anchor: pointer (100, 50) and anchor (80, 90) store (20, -40).
void put_object(MAPSTATE& S, WOBJTYP O) {
    WAVETYP& w = MISSION.WAVES[S.LASTPHASE];
    O.X = S.CX - w.X;
    O.Y = S.CY - w.Y;
    insert_after(w.OBJS, w.OBJN, WOBJMAXN, S.LASTSHIP, O);
    // The sort may move the new object away from the slot after LASTSHIP, so its index is not
    // known to the caller.
    SORT_PHASEOBJS(S.LASTPHASE);
}
// Needs a valid current course with a free point. Points hold world coordinates, so the pointer
// position goes in as it is.
void put_point(MAPSTATE& S, COURSEPTTYP P) {
    COURSETYP& c = MISSION.COURSES[S.LASTCOURSE];
    P.X = S.CX;
    P.Y = S.CY;
    insert_after(c.PTS, c.PTN, COURSEPTSMAXN, S.LASTPT, P);
    COURSETEXTCHANGES = true;
}
void clear_object_names(WOBJTYP& O) {
    O.SHIPNAME.clear();
    O.COMMANDNAME.clear();
    O.ESCORTNAME.clear();
}

// ---- picking ----

struct PICK {
    // The search writes each better candidate straight into the MAPSTATE it refers to; BEST means
    // nothing until FOUND is set.
    MAPSTATE& S;
    double BEST = 0;
    bool FOUND = false;
    // True when the candidate at X, Y with half size H becomes the best so far.
    bool take(int32_t X, int32_t Y, int32_t H, int32_t TYP, int32_t NR1, int32_t NR2) {
        const double dx = static_cast<double>(X) - S.CX, dy = static_cast<double>(Y) - S.CY;
        // The hit area is a square with open edges, so a half size of 0 can never be hit.
        if (!(std::abs(dx) < H && std::abs(dy) < H)) return false;
        const double d = dx * dx + dy * dy;
        // Squared distance is enough for comparing. On a tie the earlier candidate stays, so the
        // order in which map_pick offers the kinds matters. Offsets (9, 9) give 162 and lose to
        // (3, 4) with 25.
        if (FOUND && d >= BEST) return false;
        BEST = d;
        FOUND = true;
        S.CURSORTYP = TYP;
        S.CURSORNR1 = NR1;
        S.CURSORNR2 = NR2;
        return true;
    }
};

// Called once per filter bit: COMPLEX selects the objects whose model has COMPLEXTARGTYP,
// otherwise all the rest. Objects without a model fall in the second group, but their half size of
// 0 keeps them from being hit.
void pick_objects(PICK& P, bool COMPLEX) {
    for (int32_t i = 0; i < waves(); i++) {
        const WAVETYP& w = MISSION.WAVES[i];
        for (int32_t j = 0; j < objs(i); j++) {
            const WOBJTYP& o = w.OBJS[j];
            const SHIPMODELTYP* m = model_of(o);
            if ((m && m->TARGTYP == COMPLEXTARGTYP) != COMPLEX) continue;
            if (P.take(w.X + o.X, w.Y + o.Y, object_pick_half(o), ME_OBJECT, i, j)) {
                P.S.LASTPHASE = i;
                P.S.LASTSHIP = j;
            }
        }
    }
}

}  // namespace

// ---- view ----

void set_map_zoom(MAPSTATE& S, int32_t Z) {
    // ZOOM and ZOOMF must change together. Each step halves the scale: ZOOM 0 gives 1.0, ZOOM 2
    // gives 0.25. The clamp also keeps the shift count from going negative.
    S.ZOOM = std::clamp(Z, 0, MAPZOOMMAX);
    S.ZOOMF = 1.0 / static_cast<double>(1 << S.ZOOM);
}

// Offsets are taken from the middle of the W by H screen, where the view point VX, VY lies. The
// result depends on the zoom and view of this moment, so it must be worked out again after either
// changes and before picking or placing.
void map_pointer(MAPSTATE& S, int32_t MX, int32_t MY, int32_t W, int32_t H) {
    S.CX = S.VX + map_units(S, MX - W / 2);
    S.CY = S.VY + map_units(S, MY - H / 2);
}

// The view draws 2 x ZOOMF pixels per world unit, so 100 pixels are 50 units at ZOOM 0 and 400 at
// ZOOM 3.
int32_t map_units(const MAPSTATE& S, int32_t PIXELS) { return ROUND_INT(PIXELS / (2 * S.ZOOMF)); }

// ---- picking ----

int32_t object_pick_half(const WOBJTYP& O) {
    // The shorter side of the first image decides, scaled by the model: 80 by 60 at SFAKTOR 1.5
    // gives 45. A missing model or an image number outside SPRITELIST gives 0, which makes the
    // object impossible to pick.
    const SHIPMODELTYP* m = model_of(O);
    if (!m || m->FIRSTIMAGE < 0 || m->FIRSTIMAGE >= SPRITEMAXN) return 0;
    const SPRITETYP& s = SPRITELIST[m->FIRSTIMAGE];
    return ROUND_INT(0.5 * std::min(s.B, s.H) * m->SFAKTOR);
}

// Gives world position and half size by the same rules map_pick uses, so both must change
// together. On false, X, Y and H are left untouched.
bool map_cursor_place(const MAPSTATE& S, int32_t& X, int32_t& Y, int32_t& H) {
    if (!cursor_valid(S)) return false;
    const int32_t i = S.CURSORNR1, j = S.CURSORNR2;
    H = MAPPICKHALF;
    switch (S.CURSORTYP) {
        case ME_ASTEROIDS: X = MISSION.AST[i].X, Y = MISSION.AST[i].Y; break;
        case ME_REGION: X = MISSION.WAVES[i].X, Y = MISSION.WAVES[i].Y; break;
        case ME_SPAWNER: X = MISSION.SPAWNER[i].X, Y = MISSION.SPAWNER[i].Y; break;
        case ME_TRIGGER: X = MISSION.TRIGGERS[i].X, Y = MISSION.TRIGGERS[i].Y; break;
        case ME_COURSE:
            X = MISSION.COURSES[i].PTS[0].X + COURSEHANDLEOFS;
            Y = MISSION.COURSES[i].PTS[0].Y + COURSEHANDLEOFS;
            break;
        case ME_COURSEPT: X = MISSION.COURSES[i].PTS[j].X, Y = MISSION.COURSES[i].PTS[j].Y; break;
        case ME_PLAYER:
            X = MISSION.PLAYER.X, Y = MISSION.PLAYER.Y;
            H = object_pick_half(MISSION.PLAYER);
            break;
        // After cursor_valid only ME_OBJECT can get here, so both indices are good; the region's
        // anchor is added to reach world coordinates.
        default: {
            const WAVETYP& w = MISSION.WAVES[i];
            X = w.X + w.OBJS[j].X, Y = w.Y + w.OBJS[j].Y;
            H = object_pick_half(w.OBJS[j]);
            break;
        }
    }
    return true;
}

// Offers each element the filter lets through to one PICK, so the nearest wins across all kinds.
// Only the cursor is cleared at the start; the current places keep their values when nothing is
// hit.
bool map_pick(MAPSTATE& S) {
    S.CURSORTYP = ME_NONE;
    PICK p{S};
    if (S.FILTER & MF_SPAWNERS)
        for (int32_t i = 0; i < spawners(); i++)
            p.take(MISSION.SPAWNER[i].X, MISSION.SPAWNER[i].Y, MAPPICKHALF, ME_SPAWNER, i, 0);
    if (S.FILTER & MF_ASTEROIDS)
        for (int32_t i = 0; i < fields(); i++)
            p.take(MISSION.AST[i].X, MISSION.AST[i].Y, MAPPICKHALF, ME_ASTEROIDS, i, 0);
    if (S.FILTER & MF_NAVIGATION) {
        for (int32_t i = 0; i < triggers(); i++)
            p.take(MISSION.TRIGGERS[i].X, MISSION.TRIGGERS[i].Y, MAPPICKHALF, ME_TRIGGER, i, 0);
        for (int32_t i = 0; i < courses(); i++) {
            const COURSETYP& c = MISSION.COURSES[i];
            // The handle sits beside point 0, so a course is told from its first point.
            if (p.take(c.PTS[0].X + COURSEHANDLEOFS, c.PTS[0].Y + COURSEHANDLEOFS, MAPPICKHALF, ME_COURSE, i, 0)) {
                // A hit on the handle makes point 0 current, so a point inserted next becomes
                // point 1.
                S.LASTCOURSE = i;
                S.LASTPT = 0;
            }
            for (int32_t j = 0; j < pts(i); j++)
                if (p.take(c.PTS[j].X, c.PTS[j].Y, MAPPICKHALF, ME_COURSEPT, i, j)) {
                    S.LASTCOURSE = i;
                    S.LASTPT = j;
                }
        }
        for (int32_t i = 0; i < waves(); i++)
            if (p.take(MISSION.WAVES[i].X, MISSION.WAVES[i].Y, MAPPICKHALF, ME_REGION, i, 0)) {
                S.LASTPHASE = i;
                // No object is current after a region hit, so the next one inserted goes to the
                // front before the region is sorted.
                S.LASTSHIP = -1;
            }
    }
    if (S.FILTER & MF_COMPLEX) pick_objects(p, true);
    if (S.FILTER & MF_OBJECTS) pick_objects(p, false);
    // The player start ignores the filter. Being offered last, it loses a tie with any other
    // element.
    p.take(MISSION.PLAYER.X, MISSION.PLAYER.Y, object_pick_half(MISSION.PLAYER), ME_PLAYER, 0, 0);
    return p.FOUND;
}

// ---- copy, cut, paste, transfer ----

void map_copy(MAPSTATE& S) {
    // The clipboard has one buffer per kind and GLOBBUFFTYP names the one to paste. It is set
    // last, so the early return for the player start leaves the earlier contents ready to paste.
    if (!cursor_valid(S)) return;
    const int32_t i = S.CURSORNR1, j = S.CURSORNR2;
    switch (S.CURSORTYP) {
        case ME_ASTEROIDS: EDITORCLIPBOARD.GLOBBUFFAST = MISSION.AST[i]; break;
        case ME_REGION: EDITORCLIPBOARD.GLOBBUFFWAVE = MISSION.WAVES[i]; break;
        case ME_OBJECT: EDITORCLIPBOARD.GLOBBUFFOBJ = MISSION.WAVES[i].OBJS[j]; break;
        case ME_SPAWNER: EDITORCLIPBOARD.GLOBBUFFSPAWNER = MISSION.SPAWNER[i]; break;
        case ME_TRIGGER: EDITORCLIPBOARD.GLOBBUFFTRIGGER = MISSION.TRIGGERS[i]; break;
        case ME_COURSE: EDITORCLIPBOARD.GLOBBUFFCOURSE = MISSION.COURSES[i]; break;
        case ME_COURSEPT: EDITORCLIPBOARD.GLOBBUFFCOURSEPT = MISSION.COURSES[i].PTS[j]; break;
        default: return;  // the player start is not copied
    }
    EDITORCLIPBOARD.GLOBBUFFTYP = S.CURSORTYP;
}

void map_cut(MAPSTATE& S) {
    if (!cursor_valid(S) || S.CURSORTYP == ME_PLAYER) return;
    const int32_t i = S.CURSORNR1, j = S.CURSORNR2;
    // The last point of a course and the last region cannot be cut. Both tests come before the
    // copy, so a refused cut leaves the clipboard alone. Other code here reads PTS[0] of a course
    // without asking for its count.
    if (S.CURSORTYP == ME_COURSEPT && pts(i) <= 1) return;
    if (S.CURSORTYP == ME_REGION && waves() <= 1) return;
    // The copy must come first, because the removal shifts the next entry into this slot.
    map_copy(S);
    switch (S.CURSORTYP) {
        case ME_ASTEROIDS: remove_at(MISSION.AST, MISSION.ASTN, MASTMAXN, i); break;
        case ME_SPAWNER: remove_at(MISSION.SPAWNER, MISSION.SPAWNERN, MSPAWNERMAXN, i); break;
        case ME_TRIGGER:
            remove_at(MISSION.TRIGGERS, MISSION.TRIGGERN, TRIGGERMAXN, i);
            TRIGGERTEXTCHANGES = true;
            break;
        case ME_COURSE:
            remove_at(MISSION.COURSES, MISSION.COURSEN, COURSEMAXN, i);
            if (S.LASTCOURSE == i) {
                if (S.LASTCOURSE > 0) S.LASTCOURSE--;
                S.LASTPT = -1;
            }
            COURSETEXTCHANGES = true;
            break;
        case ME_COURSEPT:
            remove_at(MISSION.COURSES[i].PTS, MISSION.COURSES[i].PTN, COURSEPTSMAXN, j);
            // Stepping back one makes the next insert fill the gap: cutting point 2 leaves LASTPT
            // at 1, and a new point goes to slot 2. Cutting point 0 gives -1, the front.
            if (S.LASTCOURSE == i && S.LASTPT == j) S.LASTPT--;
            COURSETEXTCHANGES = true;
            break;
        case ME_REGION:
            // With the mark on region 3, cutting region 1 moves it to 2, still the same region.
            remove_at(MISSION.WAVES, MISSION.WAVEN, WAVEMAXN, i);
            if (S.LASTPHASE == i) {
                if (S.LASTPHASE > 0) S.LASTPHASE--;
                S.LASTSHIP = -1;
            }
            // The mark goes with its region: off when it was this one.
            if (S.MARKPHASE == i)
                S.MARKPHASE = WAVEMAXN;
            else if (S.MARKPHASE > i && S.MARKPHASE < WAVEMAXN)
                S.MARKPHASE--;
            break;
        case ME_OBJECT:
            remove_at(MISSION.WAVES[i].OBJS, MISSION.WAVES[i].OBJN, WOBJMAXN, j);
            if (S.LASTPHASE == i && S.LASTSHIP == j) S.LASTSHIP--;
            break;
        default: break;
    }
    // The old indices now name a neighbour or nothing, so a repeated command must not act before a
    // new pick.
    S.CURSORTYP = ME_NONE;
}

void map_paste(MAPSTATE& S) {
    // LASTSHIP and LASTPT may be stale from earlier edits, and the inserts below depend on them.
    hold_current(S);
    switch (EDITORCLIPBOARD.GLOBBUFFTYP) {
        case ME_SPAWNER:
            append_at_pointer(S, MISSION.SPAWNER, MISSION.SPAWNERN, MSPAWNERMAXN, EDITORCLIPBOARD.GLOBBUFFSPAWNER);
            break;
        case ME_ASTEROIDS:
            append_at_pointer(S, MISSION.AST, MISSION.ASTN, MASTMAXN, EDITORCLIPBOARD.GLOBBUFFAST);
            break;
        case ME_TRIGGER:
            // The full list is ruled out before renaming, so a refused paste does not alter the
            // name on the clipboard.
            if (triggers() >= TRIGGERMAXN) return;
            // The new name is written back to the clipboard. Copying "A" and pasting twice gives
            // "A_" and then "A__".
            EDITORCLIPBOARD.GLOBBUFFTRIGGER.TRIGGERNAME =
                unique_name(MISSION.TRIGGERS, triggers(), EDITORCLIPBOARD.GLOBBUFFTRIGGER.TRIGGERNAME,
                            [](const TRIGGERTYP& T) { return T.TRIGGERNAME; });
            append_at_pointer(S, MISSION.TRIGGERS, MISSION.TRIGGERN, TRIGGERMAXN, EDITORCLIPBOARD.GLOBBUFFTRIGGER);
            TRIGGERTEXTCHANGES = true;
            break;
        case ME_COURSE: {
            if (courses() >= COURSEMAXN) return;
            EDITORCLIPBOARD.GLOBBUFFCOURSE.COURSENAME =
                unique_name(MISSION.COURSES, courses(), EDITORCLIPBOARD.GLOBBUFFCOURSE.COURSENAME,
                            [](const COURSETYP& C) { return C.COURSENAME; });
            // Taken before the insert, this is the index the new course will have, as the insert
            // raises the count.
            const int32_t at = courses();
            insert_after(MISSION.COURSES, MISSION.COURSEN, COURSEMAXN, at - 1, EDITORCLIPBOARD.GLOBBUFFCOURSE);
            COURSETYP& c = MISSION.COURSES[at];
            // The whole course shifts so that its first point lies at the pointer. With point 0 at
            // (100, 100) and the pointer at (130, 90), every point moves by (30, -10). The offset
            // is fixed before the loop, which changes point 0 first.
            const int32_t dx = S.CX - c.PTS[0].X, dy = S.CY - c.PTS[0].Y;
            for (int32_t k = 0; k < pts(at); k++) {
                c.PTS[k].X += dx;
                c.PTS[k].Y += dy;
            }
            COURSETEXTCHANGES = true;
            break;
        }
        case ME_COURSEPT:
            if (!current_course(S) || pts(S.LASTCOURSE) >= COURSEPTSMAXN) return;
            put_point(S, EDITORCLIPBOARD.GLOBBUFFCOURSEPT);
            break;
        case ME_REGION: {
            if (waves() >= WAVEMAXN) return;
            EDITORCLIPBOARD.GLOBBUFFWAVE.WAVENAME =
                unique_name(MISSION.WAVES, waves(), EDITORCLIPBOARD.GLOBBUFFWAVE.WAVENAME,
                            [](const WAVETYP& W) { return W.WAVENAME; });
            // Names of objects are unique in a mission: the copies start without.
            for (WOBJTYP& o : EDITORCLIPBOARD.GLOBBUFFWAVE.OBJS) clear_object_names(o);
            WAVETYP w = EDITORCLIPBOARD.GLOBBUFFWAVE;
            // Moving the anchor is enough: the objects are stored relative to it and follow.
            w.X = S.CX;
            w.Y = S.CY;
            put_region(S, w);
            break;
        }
        case ME_OBJECT:
            if (!current_region(S) || objs(S.LASTPHASE) >= WOBJMAXN) return;
            clear_object_names(EDITORCLIPBOARD.GLOBBUFFOBJ);
            put_object(S, EDITORCLIPBOARD.GLOBBUFFOBJ);
            break;
        default: break;
    }
}

// Moves the object under the pointer into the marked region without changing its place in the
// world. It goes through the clipboard, replacing the object copied before. The names stay, unlike
// in a paste, because the object still exists only once in the mission.
void map_transfer(MAPSTATE& S) {
    if (S.CURSORTYP != ME_OBJECT || !cursor_valid(S)) return;
    const int32_t from = S.CURSORNR1, j = S.CURSORNR2, to = S.MARKPHASE;
    // A switched-off mark holds WAVEMAXN, which is never below waves(), so it ends here too. Room
    // in the target is checked before anything is removed, or the object could be lost from the
    // mission.
    if (to < 0 || to >= waves() || to == from || objs(to) >= WOBJMAXN) return;
    EDITORCLIPBOARD.GLOBBUFFOBJ = MISSION.WAVES[from].OBJS[j];
    EDITORCLIPBOARD.GLOBBUFFTYP = ME_OBJECT;
    remove_at(MISSION.WAVES[from].OBJS, MISSION.WAVES[from].OBJN, WOBJMAXN, j);
    if (S.LASTPHASE == from && S.LASTSHIP == j) S.LASTSHIP--;
    WAVETYP& t = MISSION.WAVES[to];
    WOBJTYP o = EDITORCLIPBOARD.GLOBBUFFOBJ;
    // The offset is converted from one anchor to the other: anchor 100 with offset 20 is world
    // 120, so a target anchor at 50 needs offset 70.
    o.X += MISSION.WAVES[from].X - t.X;
    o.Y += MISSION.WAVES[from].Y - t.Y;
    insert_after(t.OBJS, t.OBJN, WOBJMAXN, objs(to) - 1, o);
    SORT_PHASEOBJS(to);
    S.CURSORTYP = ME_NONE;
}

// Only the sign of DELTA counts, one step per call, and 0 also steps down. Stepping down stops at
// 0; a new field's -1 can go up to 0 but is not lowered.
void map_seed(MAPSTATE& S, int32_t DELTA) {
    if (S.CURSORTYP != ME_ASTEROIDS || !cursor_valid(S)) return;
    int32_t& seed = MISSION.AST[S.CURSORNR1].SEED;
    if (DELTA > 0)
        seed++;
    else if (seed > 0)
        seed--;
}

// ---- move, turn, speed ----

void map_move(MAPSTATE& S, int32_t DX, int32_t DY, bool ANCHORONLY) {
    if (!cursor_valid(S)) return;
    const int32_t i = S.CURSORNR1, j = S.CURSORNR2;
    auto by = [DX, DY](int32_t& X, int32_t& Y) {
        X += DX;
        Y += DY;
    };
    switch (S.CURSORTYP) {
        case ME_ASTEROIDS: by(MISSION.AST[i].X, MISSION.AST[i].Y); break;
        case ME_SPAWNER: by(MISSION.SPAWNER[i].X, MISSION.SPAWNER[i].Y); break;
        case ME_TRIGGER: by(MISSION.TRIGGERS[i].X, MISSION.TRIGGERS[i].Y); break;
        case ME_COURSEPT: by(MISSION.COURSES[i].PTS[j].X, MISSION.COURSES[i].PTS[j].Y); break;
        case ME_OBJECT:
        case ME_PLAYER: {
            WOBJTYP* o = cursor_object(S);
            by(o->X, o->Y);
            break;
        }
        case ME_COURSE:
            for (int32_t k = 0; k < pts(i); k++) by(MISSION.COURSES[i].PTS[k].X, MISSION.COURSES[i].PTS[k].Y);
            break;
        case ME_REGION: {
            WAVETYP& w = MISSION.WAVES[i];
            by(w.X, w.Y);
            // Taking the step back out of the offsets keeps the objects where they are in the
            // world: anchor 100 to 110 and offset 20 to 10 both give 120. Without ANCHORONLY the
            // objects travel with the anchor.
            if (ANCHORONLY)
                for (int32_t k = 0; k < objs(i); k++) {
                    w.OBJS[k].X -= DX;
                    w.OBJS[k].Y -= DY;
                }
            break;
        }
        default: break;
    }
}

void map_turn(MAPSTATE& S, bool RIGHT) {
    if (!cursor_valid(S)) return;
    static constexpr int32_t STEPS[3] = {45, 5, 1};
    // SUBMODUS chooses the coarse, middle or fine step; values outside 0..2 are held to the
    // nearest.
    const int32_t n = (RIGHT ? 1 : -1) * STEPS[std::clamp(S.SUBMODUS, 0, 2)];
    const int32_t i = S.CURSORNR1, j = S.CURSORNR2;
    switch (S.CURSORTYP) {
        case ME_ASTEROIDS: MISSION.AST[i].ANG = wrap_angle(MISSION.AST[i].ANG + n); break;
        case ME_COURSEPT: MISSION.COURSES[i].PTS[j].ANG = wrap_angle(MISSION.COURSES[i].PTS[j].ANG + n); break;
        case ME_OBJECT:
        case ME_PLAYER: {
            WOBJTYP* o = cursor_object(S);
            o->ANG = wrap_angle(o->ANG + n);
            break;
        }
        case ME_REGION:
            // A quarter turn about the anchor, whatever the step.
            for (int32_t k = 0; k < objs(i); k++) {
                WOBJTYP& o = MISSION.WAVES[i].OBJS[k];
                // Both old coordinates are kept because the first assignment overwrites one the
                // second needs. Turning right takes (10, 0) to (0, -10), and four turns restore
                // the start without rounding loss.
                const int32_t x = o.X, y = o.Y;
                if (RIGHT) {
                    o.X = y;
                    o.Y = -x;
                    o.ANG = wrap_angle(o.ANG + 90);
                } else {
                    o.X = -y;
                    o.Y = x;
                    o.ANG = wrap_angle(o.ANG - 90);
                }
            }
            break;
        default: break;
    }
}

void map_speed(MAPSTATE& S, bool RIGHT) {
    if (!cursor_valid(S)) return;
    static constexpr int32_t STEPS[3] = {25, 5, 1};
    // The sign is opposite to that in map_turn: RIGHT slows down. Asteroid fields are held to
    // 0..500 and objects and the player start to 0..200; other kinds, course points included, are
    // not changed.
    const int32_t n = (RIGHT ? -1 : 1) * STEPS[std::clamp(S.SUBMODUS, 0, 2)];
    if (S.CURSORTYP == ME_ASTEROIDS) {
        int32_t& v = MISSION.AST[S.CURSORNR1].SPEED;
        v = std::clamp(v + n, 0, 500);
    } else if (WOBJTYP* o = cursor_object(S)) {
        o->SPEED = std::clamp(o->SPEED + n, 0, 200);
    }
}

// ---- insertion ----

int32_t refused_map_name(int32_t KIND, const std::string& NAME) {
    // Returns 0 for a usable name, otherwise the number of the alert. An empty name is refused
    // whatever the KIND, while duplicates are looked for only within the same kind. map_insert
    // does not ask this itself, so the check belongs before that call.
    if (NAME.empty()) return IL_ALERT + 2;
    bool taken = false;
    if (KIND == MI_REGION)
        for (int32_t k = 0; k < waves(); k++) taken = taken || MISSION.WAVES[k].WAVENAME == NAME;
    if (KIND == MI_TRIGGER)
        for (int32_t k = 0; k < triggers(); k++) taken = taken || MISSION.TRIGGERS[k].TRIGGERNAME == NAME;
    if (KIND == MI_COURSE)
        for (int32_t k = 0; k < courses(); k++) taken = taken || MISSION.COURSES[k].COURSENAME == NAME;
    return taken ? IL_ALERT : 0;
}

namespace {

COURSEPTTYP new_point() {
    COURSEPTTYP p{};
    p.SPEED = 100;
    p.DIST = 500;
    return p;
}

}  // namespace

// Creates an element at the pointer with starting values. False means nothing was added: the list
// is full, the KIND is unknown, or there is no current region or course to take the object or
// point.
bool map_insert(MAPSTATE& S, int32_t KIND, const std::string& NAME) {
    hold_current(S);
    switch (KIND) {
        case MI_SPAWNER: {
            MSPAWNERTYP s{};
            s.TYP = 0;
            s.SIZE = 2500;
            return append_at_pointer(S, MISSION.SPAWNER, MISSION.SPAWNERN, MSPAWNERMAXN, s);
        }
        case MI_ASTEROIDS: {
            MASTTYP a{};
            a.SEED = -1;
            a.SIZE = 5;
            a.DENSITY = 10;
            a.WVNR = -1;
            return append_at_pointer(S, MISSION.AST, MISSION.ASTN, MASTMAXN, a);
        }
        case MI_REGION: {
            if (waves() >= WAVEMAXN) return false;
            WAVETYP w{};
            w.WAVENAME = NAME;
            w.X = S.CX;
            w.Y = S.CY;
            put_region(S, w);
            return true;
        }
        case MI_OBJECT: {
            if (!current_region(S) || objs(S.LASTPHASE) >= WOBJMAXN) return false;
            // All fields start at their defaults, and those whose neutral value is not zero are
            // then set. TYP 0 is the first entry of SHIPARRAY.
            WOBJTYP o{};
            o.TYP = 0;
            o.FOF = 1;
            o.GUNS = VALWEAPONEMPTY;
            o.ROCKETS = VALROCKETEMPTY;
            o.TARGPRIOR = VALPRIORNONE;
            o.SHIPSPACENR = -1;
            o.ATTDIST = -1;
            put_object(S, o);
            return true;
        }
        case MI_TRIGGER: {
            TRIGGERTYP t{};
            t.TRIGGERNAME = NAME;
            t.DIST = 500;
            t.FOF = 1;
            t.COUNTN = 1;
            t.DIRECTION = true;
            t.PLAYERFLAG = true;
            if (!append_at_pointer(S, MISSION.TRIGGERS, MISSION.TRIGGERN, TRIGGERMAXN, t)) return false;
            TRIGGERTEXTCHANGES = true;
            return true;
        }
        case MI_COURSE: {
            if (courses() >= COURSEMAXN) return false;
            COURSETYP c{};
            c.COURSENAME = NAME;
            // A course starts with one point at the pointer, so its handle has a place and PTS[0]
            // is meaningful; map_cut keeps to the same minimum.
            c.PTN = 1;
            c.PTS[0] = new_point();
            c.PTS[0].X = S.CX;
            c.PTS[0].Y = S.CY;
            insert_after(MISSION.COURSES, MISSION.COURSEN, COURSEMAXN, courses() - 1, c);
            COURSETEXTCHANGES = true;
            return true;
        }
        case MI_COURSEPT:
            if (!current_course(S) || pts(S.LASTCOURSE) >= COURSEPTSMAXN) return false;
            put_point(S, new_point());
            return true;
        default: return false;
    }
}

// ---- region object order ----

void SORT_PHASEOBJS(int32_t PHASE) {
    if (PHASE < 0 || PHASE >= waves()) return;
    WAVETYP& w = MISSION.WAVES[PHASE];
    if (w.WAVENAME == "SHIP") return;
    // Neighbours swap only when strictly out of order, so equal levels keep their order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int32_t k = 1; k < objs(PHASE); k++)
            if (model_level(w.OBJS[k - 1]) > model_level(w.OBJS[k])) {
                std::swap(w.OBJS[k - 1], w.OBJS[k]);
                swapped = true;
            }
    }
}
