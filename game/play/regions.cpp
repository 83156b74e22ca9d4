#include "game/play/regions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "framework/imagex.h"
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/mystringlist.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/world.h"

namespace {

// Where the objects of a region go: the anchor, and the turn when they are turned.
struct placement {
    int32_t LX = 0, LY = 0;
    bool turned = false;
    int32_t A = 0;  // whole degrees
    long double COSA = 1, SINA = 0;
    int32_t CELL = NONE;  // edge placement: the warp-field cell, and the anchor's distance there
    long double D = 0;
};

bool is_item_drop(const WOBJTYP& O) { return O.SHIPNAME.find("it_") != std::string::npos; }

bool object_lives(int32_t NR, int32_t I) { return MISSION.RUN.STARTNRLIST[NR * WOBJMAXN + I] >= 0; }

// The course point the script chose, when it names a point of a course.
bool spawn_point(const COURSEPTTYP*& P) {
    const MISSIONTYP& M = MISSION;
    if (M.RUN.SPAWNCOURSE <= NONE || !in_table(M.RUN.SPAWNCOURSE, count_within(M.COURSEN, COURSEMAXN))) return false;
    const COURSETYP& C = M.COURSES[M.RUN.SPAWNCOURSE];
    if (!in_table(M.RUN.SPAWNPT, count_within(C.PTN, COURSEPTSMAXN))) return false;
    P = &C.PTS[M.RUN.SPAWNPT];
    return true;
}

// Course spawning: the point plus the script's offset, turned by the point's heading.
bool course_placement(placement& PL) {
    const COURSEPTTYP* P = nullptr;
    if (!spawn_point(P)) return false;
    PL.LX = clamp_to_int32(static_cast<double>(int64_t{P->X} + MISSION.RUN.SPAWNDX));
    PL.LY = clamp_to_int32(static_cast<double>(int64_t{P->Y} + MISSION.RUN.SPAWNDY));
    PL.turned = true;
    PL.A = P->ANG;
    PL.COSA = COSINUS[P->ANG];
    PL.SINA = SINUS[P->ANG];
    return true;
}

// A free edge cell: one random start, then the next free one round the circle; the start cell
// itself when every cell is taken.
int32_t free_edge_cell() {
    const int32_t start = random_int(WARPFIELDN);
    for (int32_t k = 0; k < WARPFIELDN; k++) {
        const int32_t s = (start + k) % WARPFIELDN;
        if (!PLAY.EDGEWAVEUSED[s]) {
            PLAY.EDGECELLSWARNED = false;
            return s;
        }
    }
    if (!PLAY.EDGECELLSWARNED) LOGENTRY("edge cells exhausted");
    PLAY.EDGECELLSWARNED = true;
    return start;
}

// The anchor D from the field's centre in the direction of edge cell PL.CELL.
void anchor_at(placement& PL, long double D) {
    const int32_t s = PL.CELL;
    PL.D = D;
    PL.LX = ROUND_INT_EXT(D * WARPFIELDSIN[s] + PLAY.WARPFIELDX);
    PL.LY = ROUND_INT_EXT(D * WARPFIELDCOS[s] + PLAY.WARPFIELDY);
}

// Beyond the warp field by the region's height, facing the centre's direction from the cell;
// fit_inside then draws it in.
void edge_placement(const WAVETYP& W, placement& PL) {
    const int32_t s = free_edge_cell();
    EDGEWAVE_MARKUSED(s, EDGEWAVESPAN);
    PL.CELL = s;
    anchor_at(PL, static_cast<long double>(PLAY.WARPFIELDDIST[s]) + W.WH);
    PL.turned = true;
    PL.A = ROUND_INT(
        static_cast<double>(std::atan2(WARPFIELDSIN[s], WARPFIELDCOS[s]) * 180.0L / std::numbers::pi_v<long double>));
    PL.COSA = WARPFIELDCOS[s];
    PL.SINA = WARPFIELDSIN[s];
}

// The object's offset from the anchor and its heading, turned or plain.
void offset(const WOBJTYP& O, const placement& PL, bool TURN, int32_t& OX, int32_t& OY, int32_t& ANG) {
    if (!TURN) {
        OX = O.X;
        OY = O.Y;
        ANG = O.ANG;
        return;
    }
    OX = ROUND_INT_EXT(-O.X * PL.COSA - O.Y * PL.SINA);
    OY = ROUND_INT_EXT(O.X * PL.SINA - O.Y * PL.COSA);
    ANG = clamp_to_int32(static_cast<double>(int64_t{O.ANG} + PL.A + 180));
}

// An edge region's offsets shrink by half its width, in the mission record itself: a later
// spawn of the same objects in this play starts from the reduced values.
void reduce_for_edge(const WAVETYP& W, WOBJTYP& O) {
    O.X = clamp_to_int32(static_cast<double>(int64_t{O.X} - W.WW / 2));
    O.Y = clamp_to_int32(static_cast<double>(int64_t{O.Y} - W.WW / 2));
}

int32_t at(int32_t L, int32_t O) { return clamp_to_int32(static_cast<double>(int64_t{L} + O)); }

// How far the furthest object of the region, offsets reduced and turned as its spawn will do
// it, lies beyond EDGEINSET inside the boundary; 0 or less when all lie well inside.
double edge_excess(const WAVETYP& W, const placement& PL) {
    double worst = -HUGE_VAL;
    for (int32_t i = 0; i < count_within(W.OBJN, WOBJMAXN); i++) {
        WOBJTYP O = W.OBJS[i];
        reduce_for_edge(W, O);
        int32_t ox, oy, ang;
        offset(O, PL, true, ox, oy, ang);
        const double x = at(PL.LX, ox), y = at(PL.LY, oy);
        worst = std::max(
            worst, std::hypot(x - PLAY.WARPFIELDX, y - PLAY.WARPFIELDY) - (warpfield_boundary_at(x, y) - EDGEINSET));
    }
    return worst;
}

// The region arrives at the edge and stays: it is drawn in along its direction until none of
// it lies beyond the field (a few steps, as the cells under its objects differ), but never
// past the centre.
void fit_inside(const WAVETYP& W, placement& PL) {
    constexpr int32_t steps = 8;
    for (int32_t k = 0; k < steps && PL.D > 0; k++) {
        const double excess = edge_excess(W, PL);
        if (!(excess > 0)) return;
        anchor_at(PL, std::max<long double>(0, PL.D - std::ceil(excess)));
    }
}

// Object I of region NR as a ship at the anchor plus (OX, OY): filed under its start number,
// its priorities set, counted, and no asteroid left inside it.
void spawn_ship(int32_t NR, int32_t I, const placement& PL, int32_t OX, int32_t OY, int32_t ANG) {
    const WOBJTYP& O = MISSION.WAVES[NR].OBJS[I];
    // A model name the mission loader could not resolve (it warned then), or an item drop
    // placed without one: there is nothing to build.
    if (!in_table(O.TYP, static_cast<int64_t>(SHIPARRAY.size()))) return;
    const int32_t ship = GET_SHIP({.SHIPTYP = O.TYP,
                                   .X = at(PL.LX, OX),
                                   .Y = at(PL.LY, OY),
                                   .ANG = ANG,
                                   .SPEED = O.SPEED,
                                   .FOF = O.FOF,
                                   .PRIME = O.PRIME,
                                   .ATTDIST = O.ATTDIST,
                                   .MIR = O.MIR,
                                   .FLASH = O.FLASH,
                                   .NEWGUNS = O.GUNS,
                                   .NEWROCKETS = O.ROCKETS,
                                   .PREDAMAGE = O.PREDAMAGE,
                                   .SHIPSPACENR = O.SHIPSPACENR,
                                   .SHIPNAME = O.SHIPNAME,
                                   .COURSENAME = O.COURSENAME,
                                   .COMMANDNAME = O.COMMANDNAME,
                                   .ESCORTNAME = O.ESCORTNAME});
    if (!in_table(ship, MAXIOBJS)) return;
    const int32_t startnr = NR * WOBJMAXN + I;
    as_ship(ship).REGIONNR = NR;
    as_ship(ship).STARTNR = startnr;
    MISSION.RUN.STARTNRLIST[startnr] = ship;
    for (int32_t j = 0; j < TARGTYPN; j++)
        if (O.TARGPRIOR[static_cast<size_t>(j)] != PRIORNONE)
            IOBJS[ship].TARGPRIOR[static_cast<size_t>(j)] = O.TARGPRIOR[static_cast<size_t>(j)];
    count_heads(ship, +1);
    for (int32_t a = BIG_COLLIDING(ship, ASTEROID); a != NONE; a = BIG_COLLIDING(ship, ASTEROID))
        remove_loose_passive(a);
}

void play_region_sound(const WAVETYP& W) { play_unpositioned(SEARCH_STRINGLIST(SAMPLEFILES, W.SOUNDNAME)); }

}  // namespace

void play_unpositioned(int32_t SAMPLE) {
    if (!in_table(SAMPLE, SAMPLEFILES.N)) return;
    const int32_t voice = world_sound.get_2d(static_cast<uint32_t>(SAMPLE), 0.5f);
    if (voice != NONE) world_sound.fx_play(voice);
}

void EDGEWAVE_MARKUSED(int32_t INDEX, int32_t SIZE) {
    int32_t i = INDEX - SIZE / 2;
    if (i < 0) i += WARPFIELDN;
    if (!in_table(i, WARPFIELDN)) return;  // a cell number off the circle
    for (int32_t k = 0; k <= SIZE; k++) {
        PLAY.EDGEWAVEUSED[i] = true;
        if (++i == WARPFIELDN) i = 0;
    }
}

void remove_loose_passive(int32_t P) {
    if (!is_alive(P)) return;
    bool parent = is_alive(IOBJS[P].pas.MOUNTEDGUN);
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT && !parent; i = IOBJS[i].PRED) parent = IOBJS[i].PARENT == P;
    for (int32_t p = POBJHEAD; p != POBJLIMIT && !parent; p = POBJS[p].PRED) parent = POBJS[p].PARENT == P;
    if (parent)
        remove_object(P);
    else
        FREE_IOBJ(P);
}

void ACTIVATE_REGION(int32_t NR, bool EDGEFLAG) {
    if (!in_table(NR, count_within(MISSION.WAVEN, WAVEMAXN))) return;
    WAVETYP& W = MISSION.WAVES[NR];
    if (MISSION.RUN.WAVES[NR].ACTIVATED) return;
    for (int32_t i = 0; i < count_within(W.OBJN, WOBJMAXN); i++)
        if (object_lives(NR, i)) return;

    MISSION.RUN.WAVES[NR].ACTIVATED = true;
    MISSION.CLOCKS[CLOCKWAVEINDEX + NR].CLOCKVAL = WATCH[1].COUNT;
    MISSION.RUN.CLOCKS[CLOCKWAVEINDEX + NR].LOCK = false;

    // The course point wins over the edge; the edge reduction of the ships goes with the edge
    // placement, that of the item drops with the edge flag alone.
    placement PL;
    const bool course = course_placement(PL);
    const bool edge = !course && EDGEFLAG;
    if (edge) {
        edge_placement(W, PL);
        fit_inside(W, PL);
    } else if (!course) {
        PL.LX = W.X;
        PL.LY = W.Y;
    }

    for (int32_t i = 0; i < count_within(W.OBJN, WOBJMAXN); i++) {
        WOBJTYP& O = W.OBJS[i];
        if (is_item_drop(O)) continue;
        if (O.RND && random_int(2) == 0) continue;
        if (edge) reduce_for_edge(W, O);
        int32_t ox, oy, ang;
        offset(O, PL, PL.turned, ox, oy, ang);
        spawn_ship(NR, i, PL, ox, oy, ang);
    }
    BUILD_STRUCTS();

    for (int32_t i = 0; i < count_within(W.OBJN, WOBJMAXN); i++) {
        WOBJTYP& O = W.OBJS[i];
        if (!is_item_drop(O)) continue;
        if (EDGEFLAG) reduce_for_edge(W, O);
        int32_t ox, oy, ang;
        offset(O, PL, EDGEFLAG, ox, oy, ang);
        CREATE_ITEM_PASSIVE(O.SHIPNAME, at(PL.LX, ox), at(PL.LY, oy), ang, 0.0, 40.0);
    }

    PLAY.DROPALLTARGETS = true;
    if (MISSION.RUN.LANDINGSTATE == 0 && in_table(VIEW.REFOBJ, MAXIOBJS) && IOBJS[VIEW.REFOBJ].TYP == SHIP) {
        as_ship(VIEW.REFOBJ).GUIDINGOBJ = GUIDEUNDECIDED;
        as_ship(VIEW.REFOBJ).LASTGUIDINGOBJ = GUIDEUNDECIDED;
    }
    play_region_sound(W);
}

void ACTIVATE_REGIONOBJ(int32_t NR, int32_t OBJNR) {
    if (!in_table(NR, count_within(MISSION.WAVEN, WAVEMAXN))) return;
    WAVETYP& W = MISSION.WAVES[NR];
    if (MISSION.RUN.WAVES[NR].ACTIVATED || !in_table(OBJNR, count_within(W.OBJN, WOBJMAXN)) || object_lives(NR, OBJNR))
        return;
    placement PL;
    if (!course_placement(PL)) {
        PL.LX = W.X;
        PL.LY = W.Y;
    }
    const WOBJTYP& O = W.OBJS[OBJNR];
    if (O.RND && random_int(2) == 1) return;
    int32_t ox, oy, ang;
    offset(O, PL, PL.turned, ox, oy, ang);
    spawn_ship(NR, OBJNR, PL, ox, oy, ang);
    BUILD_STRUCTS();
    PLAY.DROPALLTARGETS = true;
}

void INIT_PLAYERSHIP() {
    PLAY.AUTOPILOT = 0;
    PLAY.NAVPTDELAY = false;
    SWITCHRUNTYP* S = MISSION.RUN.SWITCHES;
    S[SWITCHTARGETCATCH].SWITCHVAL = true;
    PLAY.TARGETRECOM = NONE;
    S[SWITCHSPEEDMATCH].SWITCHVAL = false;
    S[SWITCHMAXSPEED].SWITCHVAL = false;
    S[SWITCHBRAKE].SWITCHVAL = false;
    PLAY.SHAKE_X = PLAY.SHAKE_Y = PLAY.SHAKEZOOM = PLAY.SHAKEANGLE = 0;
    PLAY.SHAKECOUNTER = 0;
    PLAY.FREECAMERAMODE = 0;

    // The inspected knot belongs to the ship flown now; another ship's would be drawn in the
    // wrong frame.
    DEBUGKNOT = nullptr;
    if (!in_table(VIEW.REFOBJ, MAXIOBJS)) return;
    const int32_t img = IOBJS[VIEW.REFOBJ].FIRSTIMAGE;
    if (!in_table(img, SPRITEN) || !SPRITELIST[img].TREE) return;
    DEBUGKNOT = FIND_KNOT_INDEX(SPRITELIST[img].TREE, 0);
    if (!DEBUGKNOT) {
        const std::string name =
            in_table(img, SPRITENAMELIST.N) ? SPRITENAMELIST.LIST[static_cast<size_t>(img)] : std::to_string(img);
        DOWARNING("sprite " + name + " of the player ship has no outline knot 0");
    }
}

void reset_regions() {
    for (bool& used : PLAY.EDGEWAVEUSED) used = false;
    PLAY.EDGECELLSWARNED = false;
}
