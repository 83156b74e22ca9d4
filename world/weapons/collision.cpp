// The collision pass of a frame: ships against ships, passives against passives, ships against
// passives, then the projectiles, and a last pass that settles what the phases found.  Bodies
// that overlap are pushed apart and bounce; ships over a carrier land on it instead; a ship
// pressing against a structure for half a second is marked stuck; passives with a damage model
// hurt what they touch.
#include "world/weapons/collision.h"

#include <cmath>
#include <utility>
#include <vector>

#include "framework/myview.h"
#include "framework/timer.h"
#include "model/kormain.h"  // AUTOPILOT
#include "model/play.h"
#include "world/motion/shapes.h"
#include "world/pools/grid.h"
#include "world/pools/store.h"
#include "world/weapons/damage.h"
#include "world/world.h"

namespace {

constexpr int32_t RESPONSEROUNDS = 5;     // push-and-impulse rounds of one contact per frame
constexpr int32_t STUCKAFTERMS = 500;     // pressing longer than this makes a ship stuck
constexpr int32_t STUCKRESTARTMS = 1000;  // a contact this old counts as a new one

enum TPHASE : int32_t { SHIPSHIP = 1, PASSIVEPASSIVE = 2, SHIPPASSIVE = 3 };

// Pairs of a phase, listed from the grid before any of them is resolved: a push refiles the
// bodies and may free or make cells, so the lists are never walked while they change.
std::vector<std::pair<int32_t, int32_t>> phase_pairs;

const MISSLEMODELTYP* damage_model_of(int32_t P) { return model_at(MISSLEARRAY, IOBJS[P].pas.DAMAGEMIS); }

// Ship A may overlap carrier B without a collision.
bool lands_on(int32_t A, int32_t B) {
    if (is_driveless(IOBJS[A].TARGTYP)) return false;
    if (ship_model_of(B) == nullptr) return false;
    switch (ship_module_type(IOBJS[B].ship.SHIPTYPUS)) {
        case SUBTYPGHOST: return true;
        case SUBTYPHANGAR:
        case SUBTYPALLOUT: return IOBJS[A].ship.LASTGUIDINGOBJ != NONE;
        case SUBTYPPLAYERIN: return A == player_ship();
        default: return false;
    }
}

// Landing candidate A over carrier B: drawn above it, and guided by the nearest friendly one
// that guides.
void land(int32_t A, int32_t B) {
    IOBJTYP& O = IOBJS[A];
    SHIPPARTTYP& S = O.ship;
    if (IOBJS[B].LEVEL > S.SUPPRESSLEVEL) S.SUPPRESSLEVEL = IOBJS[B].LEVEL;
    if (ship_model_of(B) == nullptr || ship_module_type(IOBJS[B].ship.SHIPTYPUS) <= SUBTYPGHOST || are_foes(A, B))
        return;
    const double DX = IOBJS[B].X - O.X, DY = IOBJS[B].Y - O.Y;
    const double D2 = DX * DX + DY * DY;
    if (D2 < S.GUIDINGDIST) {
        S.GUIDINGDIST = ROUND_INT(D2);
        S.GUIDINGOBJ = B;
    }
}

// Of the pair, the one the other created (-1 neither).  Phase 3 asks only whether the passive
// B was made by the ship A.
int32_t created_one(int32_t A, int32_t B, int32_t PHASE) {
    if (PHASE != SHIPPASSIVE && IOBJS[A].CREATEDBY == B) return A;
    if (IOBJS[B].CREATEDBY == A) return B;
    return NONE;
}

bool is_permeable(int32_t P) { return IOBJS[P].TYP == ASTEROID && IOBJS[P].pas.PERMEABLE; }

bool no_spin(int32_t O) {
    if (IOBJS[O].TYP != ASTEROID) return false;
    const PASSIVEMODELTYP* P = passive_model_of(O);
    return P != nullptr && P->COLLISIONNOSPIN;
}

// The body that moves for grid object O: a structure member moves with its structure, which a
// contact does not move.
int32_t body_of(int32_t O, bool& FIXED) {
    FIXED = IOBJS[O].ATTACHCODE > NONE;
    if (FIXED && in_table(IOBJS[O].ATTACHOBJ, MAXIOBJS)) return IOBJS[O].ATTACHOBJ;
    return O;
}

// Stuck detection of ship S pressing against structure member T at (TX, TY) of T's outline.
void watch_stuck(int32_t S, int32_t T, double TX, double TY) {
    IOBJTYP& O = IOBJS[S];
    SHIPPARTTYP& H = O.ship;
    // A structure code of 0 is a real structure: only a negative code is free.
    if (S == player_ship() || O.ATTACHCODE >= 0 || H.STUCKING || IOBJS[T].ATTACHCODE <= NONE) return;
    const int32_t now = WATCH[1].COUNT;
    if (H.STUCKOBJ != T) {
        H.STUCKOBJ = T;
        H.STUCKCOUNTER = now;
        return;
    }
    const int64_t t = static_cast<int64_t>(now) - H.STUCKCOUNTER;
    if (t >= STUCKRESTARTMS) {
        H.STUCKCOUNTER = now;
    } else if (t > STUCKAFTERMS) {
        H.STUCKING = true;
        H.STUCKCOUNTER = now;
        H.STUCKX = TX;
        H.STUCKY = TY;
    }
}

// Passive P with a damage model hurts O at (X, Y) of O's outline, then waits its delay.
void passive_hurts(int32_t P, int32_t O, double X, double Y, uint8_t BORDER) {
    PASSIVEPARTTYP& S = IOBJS[P].pas;
    if (S.DAMAGEMIS == NONE || S.DAMAGECOUNT != 0) return;
    const MISSLEMODELTYP* M = damage_model_of(P);
    if (M == nullptr) return;
    GET_IMPACT(O, P, ROUND_INT(X), ROUND_INT(Y), M->RATE, damfac_of(*M), M, BORDER);
    S.DAMAGECOUNT = M->DELAY;
}

// One pair of bodies of a phase (A a ship in phases 1 and 3, B a passive in phases 2 and 3).
void collide_pair(int32_t A, int32_t B, int32_t PHASE) {
    IOBJTYP& OA = IOBJS[A];
    IOBJTYP& OB = IOBJS[B];
    // The box of the pair's reach first: most pairs of adjacent cells are far apart, and it
    // reads only the records' first fields.  The tests after it change nothing either, so the
    // order of the tests does not change which pairs collide.
    const double reach = OA.EDGEDIST + OB.EDGEDIST;
    if (!(std::abs(OB.X - OA.X) < reach && std::abs(OB.Y - OA.Y) < reach)) return;
    if (OA.ATTACHCODE == OB.ATTACHCODE) return;
    const bool permeable = PHASE != SHIPSHIP && (is_permeable(A) || is_permeable(B));
    if (PHASE == PASSIVEPASSIVE && permeable && OA.pas.DAMAGEMIS == OB.pas.DAMAGEMIS) return;
    const int32_t child = created_one(A, B, PHASE);
    if (child != NONE && IOBJS[child].CREATORCOLLISION == NONE) return;

    const bool land_a = PHASE == SHIPSHIP && lands_on(A, B);
    const bool land_b = PHASE == SHIPSHIP && lands_on(B, A);
    const bool area = (child != NONE && IOBJS[child].CREATORCOLLISION == 0) || land_a || land_b || permeable;
    double XA, YA, XB, YB, DIFF;
    uint8_t BA, BB;
    if (!COLLIDING_BIG(A, B, area, XA, YA, XB, YB, DIFF, BA, BB)) {
        if (child != NONE && IOBJS[child].CREATORCOLLISION == 0) IOBJS[child].CREATORCOLLISION = 1;  // it got clear
        return;
    }
    if (land_a || land_b) {
        if (land_a) land(A, B);
        if (land_b) land(B, A);
        return;
    }
    if (child != NONE && IOBJS[child].CREATORCOLLISION != 1) return;

    // The first contact is the one its effects and damage are placed at.
    const double FXA = XA, FYA = YA, FXB = XB, FYB = YB;
    const uint8_t FBA = BA, FBB = BB;
    const bool same_creator = OA.CREATEDBY != NONE && OA.CREATEDBY == OB.CREATEDBY;
    if (!permeable) {
        bool FIXA, FIXB;
        const int32_t PA = body_of(A, FIXA), PB = body_of(B, FIXB);
        const bool NSA = no_spin(A), NSB = no_spin(B);
        double ERGSUM = 0;
        for (int32_t round = 0; round < RESPONSEROUNDS; round++) {
            double NX, NY;
            COLLISION_NORMAL(PA, PB, OA.ANGLE, OB.ANGLE, BA, BB, NX, NY);
            INTERSECT_RESPONSE(A, B, PA, PB, NX, NY, DIFF, FIXA, FIXB);
            ERGSUM += COLLISION_RESPONSE(PA, PB, XA, YA, XB, YB, NX, NY, false, FIXA, FIXB, NSA, NSB);
            if (round < RESPONSEROUNDS - 1 && !COLLIDING_BIG(A, B, false, XA, YA, XB, YB, DIFF, BA, BB)) break;
        }
        const bool quiet = PHASE == PASSIVEPASSIVE ? same_creator : child != NONE;
        if (!quiet) GET_COLLISION_IMPACT(A, B, ROUND_INT(FXA), ROUND_INT(FYA), ERGSUM);
    }

    if (PHASE == SHIPSHIP) {
        if (child == NONE) {
            if (OA.ship.TARGETOBJ == B) OA.ship.TARGETCOLLIDED = true;
            if (OB.ship.TARGETOBJ == A) OB.ship.TARGETCOLLIDED = true;
        }
        watch_stuck(A, B, FXB, FYB);
        watch_stuck(B, A, FXA, FYA);
        return;
    }
    if (PHASE == PASSIVEPASSIVE) {
        if (same_creator) return;
        passive_hurts(A, B, FXB, FYB, FBB);
        passive_hurts(B, A, FXA, FYA, FBA);
        return;
    }
    if (child == NONE) passive_hurts(B, A, FXA, FYA, FBA);
}

// The first objects of kind TYP in the neighbours of C that hold any, not counting those
// already done; none of them changes while the pairs of C are listed.
int32_t neighbour_lists(const QOBJTYP& C, uint8_t TYP, bool SKIPDONE, int32_t (&HEADS)[QNEIGHBORN]) {
    int32_t n = 0;
    for (int32_t k = 0; k < QNEIGHBORN; k++) {
        const int32_t N = C.QNEIGHBOR[k];
        if (N == QOBJLIMIT || (SKIPDONE && QOBJS[N].QCHECK == PLAY.QCHECKCOUNTER)) continue;
        const int32_t head = *grid_list(QOBJS[N], TYP);
        if (head != QOBJLIMIT) HEADS[n++] = head;
    }
    return n;
}

// Every pair of objects of one list kind in the same or adjacent cells, once: the pairs of a
// cell with the cells not yet done around it, then the cell is marked done.
void list_marked_pairs(uint8_t TYP) {
    phase_pairs.clear();
    PLAY.QCHECKCOUNTER++;
    for (int32_t Q = QOBJHEAD; Q != QOBJLIMIT; Q = QOBJS[Q].PRED) {
        QOBJTYP& C = QOBJS[Q];
        const int32_t first = *grid_list(C, TYP);
        if (first != QOBJLIMIT) {
            int32_t heads[QNEIGHBORN];
            const int32_t n = neighbour_lists(C, TYP, true, heads);
            for (int32_t A = first; A != QOBJLIMIT; A = IOBJS[A].SAMEOBJNEXT) {
                for (int32_t B = IOBJS[A].SAMEOBJNEXT; B != QOBJLIMIT; B = IOBJS[B].SAMEOBJNEXT)
                    phase_pairs.emplace_back(A, B);
                for (int32_t k = 0; k < n; k++)
                    for (int32_t B = heads[k]; B != QOBJLIMIT; B = IOBJS[B].SAMEOBJNEXT) phase_pairs.emplace_back(A, B);
            }
        }
        C.QCHECK = PLAY.QCHECKCOUNTER;
    }
}

// Every ship with every passive of its own and the adjacent cells.
void list_ship_passive_pairs() {
    phase_pairs.clear();
    for (int32_t Q = QOBJHEAD; Q != QOBJLIMIT; Q = QOBJS[Q].PRED) {
        const QOBJTYP& C = QOBJS[Q];
        if (C.SHIPLIST == QOBJLIMIT) continue;
        int32_t heads[QNEIGHBORN];
        const int32_t n = neighbour_lists(C, ASTEROID, false, heads);
        for (int32_t A = C.SHIPLIST; A != QOBJLIMIT; A = IOBJS[A].SAMEOBJNEXT) {
            for (int32_t B = C.ASTEROIDLIST; B != QOBJLIMIT; B = IOBJS[B].SAMEOBJNEXT) phase_pairs.emplace_back(A, B);
            for (int32_t k = 0; k < n; k++)
                for (int32_t B = heads[k]; B != QOBJLIMIT; B = IOBJS[B].SAMEOBJNEXT) phase_pairs.emplace_back(A, B);
        }
    }
}

void run_phase(int32_t PHASE) {
    if (PHASE == SHIPSHIP)
        list_marked_pairs(SHIP);
    else if (PHASE == PASSIVEPASSIVE)
        list_marked_pairs(ASTEROID);
    else
        list_ship_passive_pairs();
    for (size_t i = 0; i < phase_pairs.size(); i++) collide_pair(phase_pairs[i].first, phase_pairs[i].second, PHASE);
}

// The walks below bring in the first line of each record (the walk's own, pool.h), and
// KINDSTEPS steps on, with that line (and so the kind) at hand by then, the lines of the
// record's kind the walk reads.  Half the objects of a fight are effects, which need none of a
// ship's or a shot's lines.
constexpr int32_t KINDSTEPS = 8;
template <void (*KINDLINES)(int32_t)>
using by_kind = brings<near_reads<KINDLINES, KINDSTEPS>>;

// What resetting the per-frame fields reads of a ship or a shot.
[[gnu::always_inline]] inline void ask_for_reset(int32_t I) {
    const IOBJTYP& O = IOBJS[I];
    if (O.TYP == SHIP)
        ask_for_lines<offsetof(IOBJTYP, LEVEL), offsetof(IOBJTYP, ship.GUIDINGOBJ),
                      offsetof(IOBJTYP, ship.TARGETCOLLIDED)>(O);
    else if (O.TYP == MISSLE)
        ask_for_lines<offsetof(IOBJTYP, mis.IMPACTMINDIST), offsetof(IOBJTYP, mis.MISBEAMTYP)>(O);
}

// What settling reads of a ship or a shot.
[[gnu::always_inline]] inline void ask_for_settling(int32_t I) {
    const IOBJTYP& O = IOBJS[I];
    if (O.TYP == SHIP)
        ask_for_lines<offsetof(IOBJTYP, LEVEL), offsetof(IOBJTYP, ship.GUIDINGOBJ)>(O);
    else if (O.TYP == MISSLE)
        ask_for_lines<offsetof(IOBJTYP, mis.IMPACTOBJ)>(O);
}

// The per-frame fields of ships and projectiles, before any phase.
void reset_frame_fields() {
    object_pool.each<by_kind<ask_for_reset>>([](int32_t i) {
        IOBJTYP& O = IOBJS[i];
        if (O.TYP == SHIP) {
            SHIPPARTTYP& S = O.ship;
            S.SUPPRESSLEVEL = O.LEVEL;
            if (S.GUIDINGOBJ > NONE) S.GUIDINGOBJ = NONE;
            S.GUIDINGDIST = NOLINK;
            S.TARGETCOLLIDED = false;
        } else if (O.TYP == MISSLE) {
            MISSLEPARTTYP& M = O.mis;
            M.IMPACTMINDIST = NOLINK;
            M.IMPACTOBJ = NONE;
            M.IMPACTLISTN = 0;
            // This kind of beam shows only in the frames it hits something.
            if (in_table(M.MISBEAMTYP, static_cast<int64_t>(BEAMARRAY.size())) &&
                BEAMARRAY[M.MISBEAMTYP].VISIBELTYP == 2) {
                O.STATE |= INVISIBEL;
                PSWITCHOFF(i);
            }
        }
    });
}

// The ship half of the last pass.
void settle_ship(int32_t i) {
    IOBJTYP& O = IOBJS[i];
    SHIPPARTTYP& S = O.ship;
    if (S.SUPPRESSLEVEL == O.LEVEL) S.SUPPRESSLEVEL = NOSUPPRESS;
    // The player's ship passing from one carrier straight onto another rolls on by itself.
    if (i == player_ship() && S.GUIDINGOBJ > NONE && S.GUIDINGOBJ != S.LASTGUIDINGOBJ && S.LASTGUIDINGOBJ != NONE) {
        SET_AUTOPILOT(PLAY.AUTOPILOT | APROLLING);
        CHANGE_TIME(1, true);
    }
    if (S.GUIDINGOBJ == GUIDEUNDECIDED) S.GUIDINGOBJ = NONE;
    if (S.LASTGUIDINGOBJ != S.GUIDINGOBJ) S.LASTGUIDINGOBJ = S.GUIDINGOBJ;
}

}  // namespace

void DETECT_COLLISION() {
    reset_frame_fields();
    run_phase(SHIPSHIP);
    run_phase(PASSIVEPASSIVE);
    run_phase(SHIPPASSIVE);
    projectile_hit_phases();
    object_pool.each<by_kind<ask_for_settling>>([](int32_t i) {
        if (IOBJS[i].TYP == SHIP)
            settle_ship(i);
        else if (IOBJS[i].TYP == MISSLE)
            settle_projectile_hit(i);
    });
}
