// The line of sight's bookkeeping of a frame: candidates, the cover map round the reference
// object, sighting and its rules, the visibility of ships, item carriers and mines, and the
// smoothing of the drawn radii.  The scene draws the shade from what this leaves.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/kornum.h"
#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/sight.h"
#include "world/weapons/targeting.h"
#include "world/world.h"

namespace {

constexpr double FOVDIST2 = static_cast<double>(FOVDIST) * FOVDIST;  // the map's start value
constexpr double JAMSIGHT2 = static_cast<double>(FOVJAMDIST) * FOVJAMDIST;

SECTORMAPTYP view_map() {
    const IOBJTYP& R = IOBJS[VIEW.REFOBJ];
    return {.THETA = VIEWSHADOWTHETA,
            .N = VIEWSHADOWN,
            .DIST = PLAY.VIEWSHADOWDIST,
            .OBJ = PLAY.VIEWSHADOWOBJ,
            .X = R.X,
            .Y = R.Y};
}

// The pilot of the reference object is jammed (its CONTROLVAL; a non-ship has none).
int32_t reference_control() {
    const int32_t R = VIEW.REFOBJ;
    return IOBJS[R].TYP == SHIP ? IOBJS[R].ship.CONTROLVAL : 0;
}

double reach2(const IOBJTYP& O, double EXTRA) {
    const double d = O.EDGEDIST + EXTRA;
    return d * d;
}

bool live(int32_t I) { return is_alive(I); }

bool is_station(const IOBJTYP& O) {
    return O.TYP == SHIP && O.TARGTYP == TARGSTATION && O.ATTACHCODE >= 0 && O.ship.REGIONNR > NONE && O.FOVOBJ;
}

// Only what the player sights in a played level is discovered: the intros, the outro and the
// menus' background missions show things the player has not met.
void mark_discovered(const IOBJTYP& O) {
    if (GAMEMODE != M_ACTION) return;
    if (O.TYP == SHIP) {
        const int32_t m = O.ship.SHIPTYPUS;
        if (in_table(m, static_cast<int64_t>(SHIPARRAY.size())) && SHIPARRAY[static_cast<size_t>(m)].DISCOVERSTATE == 0)
            SHIPARRAY[static_cast<size_t>(m)].DISCOVERSTATE = 1;
    } else if (O.TYP == ASTEROID) {
        const int32_t m = O.pas.PASSIVETYPUS;
        if (in_table(m, static_cast<int64_t>(PASSIVEARRAY.size())) &&
            PASSIVEARRAY[static_cast<size_t>(m)].DISCOVERSTATE == 0)
            PASSIVEARRAY[static_cast<size_t>(m)].DISCOVERSTATE = 1;
    }
}

// The areas a placed area pushes apart: unlocked, waiting for the player entering in one
// direction, not yet fired, and notes of a region that wait for no region any more.
bool spreads(int32_t U) {
    const TRIGGERTYP& T = MISSION.TRIGGERS[U];
    if (MISSION.RUN.TRIGGERS[U].LOCK || !T.PLAYERFLAG || !T.DIRECTION || T.WAVEMASK != 0) return false;
    const int32_t s = MISSION.SWITCHTRIGGERINDEX + U;
    if (in_table(s, SWITCHMAXN) && MISSION.RUN.SWITCHES[s].SWITCHVAL) return false;
    return trigger_mark(U).KIND == TM_NOTE;
}

// One axis of the push: both move apart by S; on a tie T goes to the greater coordinate.
void push_apart(int32_t& T, int32_t& U) {
    const int32_t d = T - U;
    const int32_t s = (TRIGGERMINDIST - std::abs(d)) / 2 + 1;
    if (d >= 0) {
        T += s;
        U -= s;
    } else {
        T -= s;
        U += s;
    }
}

// Area T placed at the player: the others in its way are pushed apart, pass after pass until
// a pass moves nothing, and never more passes than there are areas.
void spread_from(int32_t T, int32_t TRIGGERN) {
    for (int32_t pass = 0; pass < TRIGGERN; pass++) {
        bool moved = false;
        for (int32_t u = 0; u < TRIGGERN; u++) {
            if (u == T || !spreads(u)) continue;
            TRIGGERTYP& A = MISSION.TRIGGERS[T];
            TRIGGERTYP& B = MISSION.TRIGGERS[u];
            const int64_t dx = static_cast<int64_t>(A.X) - B.X, dy = static_cast<int64_t>(A.Y) - B.Y;
            if (std::abs(dx) >= TRIGGERMINDIST || std::abs(dy) >= TRIGGERMINDIST) continue;
            push_apart(A.X, B.X);
            push_apart(A.Y, B.Y);
            moved = true;
        }
        if (!moved) break;
    }
}

void region_revealed(int32_t REGION) {
    const IOBJTYP& R = IOBJS[VIEW.REFOBJ];
    const int32_t n = std::clamp(MISSION.TRIGGERN, 0, TRIGGERMAXN);
    for (int32_t t = 0; t < n; t++) {
        TRIGGERTYP& T = MISSION.TRIGGERS[t];
        if (T.WAVEMASK == 0) continue;
        T.WAVEMASK &= ~(uint64_t{1} << REGION);
        if (T.WAVEMASK != 0) continue;
        const std::string& text = T.TRIGGERTEXT[static_cast<size_t>(std::clamp(LANGUAGE, 0, LANGUAGEN - 1))];
        if (!text.empty()) {
            const int32_t c = GET_CONTROLBLOCK(std::string("note_") + text[0]);
            if (c >= 0) MISSION.RUN.CONTROLS[c].LOCK = false;
        }
        T.X = ROUND_INT(R.X);
        T.Y = ROUND_INT(R.Y);
        spread_from(t, n);
    }
}

// A station of region REGION was sighted: the region is visited, and revealed with its last
// station.
void station_sighted(int32_t REGION) {
    const int32_t regions = std::clamp(MISSION.WAVEN, 0, std::min(WAVEMAXN, 64));
    if (REGION >= regions) return;  // a region the mission does not have takes no part
    WAVERUNTYP& W = MISSION.RUN.WAVES[REGION];
    W.VISITED = true;
    if (W.REVEALED) return;
    for (int32_t i = IOBJHEAD; in_table(i, MAXIOBJS); i = IOBJS[i].PRED) {
        const IOBJTYP& O = IOBJS[i];
        if (live(i) && is_station(O) && O.ship.REGIONNR == REGION && !O.SIGHTED) return;
    }
    W.REVEALED = true;
    region_revealed(REGION);
}

void sighting_rules(int32_t OBJ) {
    const IOBJTYP& O = IOBJS[OBJ];
    if (is_station(O)) station_sighted(O.ship.REGIONNR);
    mark_discovered(O);
}

void collect_candidates() {
    SHADOWLISTN = 0;
    const int32_t R = VIEW.REFOBJ;
    const double RX = IOBJS[R].X, RY = IOBJS[R].Y;
    for (int32_t i = IOBJHEAD; in_table(i, MAXIOBJS); i = IOBJS[i].PRED) {
        const IOBJTYP& O = IOBJS[i];
        if (i == R || !live(i) || (O.TYP != SHIP && O.TYP != ASTEROID) || !O.FOVOBJ) continue;
        const double DX = O.X - RX, DY = O.Y - RY;
        const double Q = DX * DX + DY * DY;
        if (Q < reach2(O, FOVDIST)) insert_candidate(i, Q);
    }
}

void cast_cover(const SECTORMAPTYP& MAP, int32_t C, double Q, int32_t CONTROL) {
    IOBJTYP& O = IOBJS[C];
    int32_t INDEXN;
    KNOTPTR MID = facing_knot(C, MAP.X, MAP.Y, INDEXN);
    if (MID == nullptr) return;  // no outline: it casts nothing
    const int32_t STEP70 = ROUND_INT(INDEXN / 360.0 * 70);
    const int32_t STEP10 = ROUND_INT(INDEXN / 360.0 * 10);
    const int32_t STEP90 = ROUND_INT(INDEXN / 360.0 * 90);

    double X, Y;
    outline_point(C, *MID, X, Y);
    int32_t MIDCOVER;
    if (!map_covered(MAP, X, Y, MIDCOVER)) MIDCOVER = NONE;

    if (MIDCOVER == NONE && !O.SIGHTED && (CONTROL == 0 || Q < JAMSIGHT2)) {
        O.SIGHTED = true;
        sighting_rules(C);
    }

    // The sides 70, 80 and 90 degrees of outline from the facing knot, while covered: -1 at the
    // first open test, else the cover of the third.
    int32_t covers[2];
    for (int32_t side = 0; side < 2; side++) {
        const int32_t DIRECTION = side == 0 ? -1 : 1;
        KNOTPTR K = step_ring(MID, DIRECTION * STEP70);
        int32_t cover = NONE;
        for (int32_t test = 0; test < 3; test++) {
            if (test > 0) K = step_ring(K, DIRECTION * STEP10);
            outline_point(C, *K, X, Y);
            if (!map_covered(MAP, X, Y, cover)) {
                cover = NONE;
                break;
            }
        }
        covers[side] = cover;
    }
    // A half that lies wholly behind the object covering its facing knot adds nothing.
    for (int32_t side = 0; side < 2; side++) {
        if (MIDCOVER != NONE && covers[side] == MIDCOVER) continue;
        write_outline_half(MAP, C, MID, STEP90, side == 0 ? -1 : 1);
    }
}

// Whether OBJ takes part in the visibility: ships, passives carrying items, mines.
bool watched(const IOBJTYP& O) {
    if (O.TYP == SHIP) return true;
    if (O.TYP != ASTEROID) return false;
    if (O.pas.ITEMINDEX[0] != NONE) return true;
    const int32_t m = O.pas.PASSIVETYPUS;
    return in_table(m, static_cast<int64_t>(PASSIVEARRAY.size())) && PASSIVEARRAY[static_cast<size_t>(m)].MINE;
}

void visibility(const SECTORMAPTYP& MAP, int32_t CONTROL) {
    const int32_t R = VIEW.REFOBJ;
    const int32_t NOW = WATCH[1].COUNT;
    for (int32_t i = IOBJHEAD; in_table(i, MAXIOBJS); i = IOBJS[i].PRED) {
        IOBJTYP& O = IOBJS[i];
        if (i == R || !live(i) || !watched(O)) continue;
        int32_t I;
        double Q;
        map_sector(MAP, O.X, O.Y, I, Q);
        bool in_sight = Q < reach2(O, FOVDIST);
        // An object's own outline lies between its centre and the reference object: it never
        // hides the object that casts it, or every ship with an outline would count as out of
        // contact once the drawn radii have settled on its near face.
        if (in_sight && MAP.OBJ[I] != i) {
            const double REFDIST = CONTROL == 0 ? PLAY.VIEWSHADOWLASTDIST[I] * PLAY.VIEWSHADOWLASTDIST[I] : MAP.DIST[I];
            in_sight = Q < REFDIST;
        }
        if (!in_sight) {
            if (O.COVERCOUNTER == NONE) O.COVERCOUNTER = NOW;  // the moment it vanished
            continue;
        }
        if (O.TYP == SHIP && O.COVERCOUNTER != NONE &&
            static_cast<int64_t>(NOW) - O.COVERCOUNTER >= O.ship.HUNTDURATION)
            WAKEUP_ENEMY(i);
        O.COVERCOUNTER = NONE;
        if (!O.SIGHTED && (CONTROL == 0 || Q < reach2(O, FOVJAMDIST))) {
            O.SIGHTED = true;
            mark_discovered(O);
        }
    }
}

// The drawn radii follow the map, the faster the quicker the reference object moves; a jammed
// pilot sees no farther than FOVJAMDIST, flickering.
void smooth_radii(int32_t CONTROL) {
    for (int32_t i = 0; i < VIEWSHADOWN; i++) PLAY.VIEWSHADOWDIST[i] = std::sqrt(PLAY.VIEWSHADOWDIST[i]);
    PLAY.VIEWSHADOWDIST[VIEWSHADOWN] = PLAY.VIEWSHADOWDIST[0];
    const double speed = std::max(IOBJS[VIEW.REFOBJ].REALSPEED, 0.1);
    const double CLOCKLERP = std::pow(0.001 / speed, CLOCK / 1000.0);
    for (int32_t i = 0; i <= VIEWSHADOWN; i++) {
        double& D = PLAY.VIEWSHADOWDIST[i];
        if (CONTROL > 0) D = std::min(D, static_cast<double>(FOVJAMDIST)) - RANDOMX(FOVFLICKER);
        double& L = PLAY.VIEWSHADOWLASTDIST[i];
        L = D + (L - D) * CLOCKLERP;
    }
}

}  // namespace

bool has_reference() {
    const int32_t R = VIEW.REFOBJ;
    // The placeholder of slot 0 is where the camera looks when it follows nothing.
    return is_alive(R) && IOBJS[R].TYP != PLACEHOLDER;
}

bool viewshadow_drawn() { return !INFOFLAG[9] && !VIEWSHADOWBLOCKED; }

void SIGHT_FRAME() {
    if (!has_reference()) return;
    const int32_t CONTROL = reference_control();
    const SECTORMAPTYP MAP = view_map();

    collect_candidates();
    std::fill(PLAY.VIEWSHADOWDIST, PLAY.VIEWSHADOWDIST + VIEWSHADOWN + 1, FOVDIST2);
    std::fill(PLAY.VIEWSHADOWOBJ, PLAY.VIEWSHADOWOBJ + VIEWSHADOWN + 1, NONE);
    // Nearest first, so the covers nearer in are in the map when a farther object is tested.
    for (int32_t k = 0; k < SHADOWLISTN; k++) cast_cover(MAP, SHADOWLISTOBJ[k], SHADOWLISTDIST[k], CONTROL);
    visibility(MAP, CONTROL);
    if (viewshadow_drawn()) smooth_radii(CONTROL);
}
