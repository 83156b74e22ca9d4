// Projectiles against ships and passives: each projectile is swept along its path of the frame,
// a beam along its length from the muzzle, segment by segment through the grid; the nearest hit
// along the way wins, and a penetrating shot lists every body on its path.  The last pass of the
// collision step then spends what was found: beams are cut back to the hit, sticky shots stick,
// harpoons fasten their chain, energy becomes damage, explosive shots go off.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/kornum.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "world/effects/particles.h"
#include "world/effects/springs.h"
#include "world/motion/motion.h"
#include "world/motion/shapes.h"
#include "world/pools/grid.h"
#include "world/weapons/collision.h"
#include "world/weapons/damage.h"
#include "world/weapons/explosions.h"
#include "world/world.h"

namespace {

constexpr double HITSTEP = 8;           // path step of the sweep
constexpr double BEAMSEGMENTLEN = 512;  // a beam is swept one grid-sized segment at a time

enum HITPHASE : int32_t { HITSHIPS = 4, HITPASSIVES = 5 };

// The path of a shot's frame, from its last place to where it is, as last seen: the candidates
// of both its sweeps ask for it again and again until a hit moves the shot.  Its length is
// measured only once some candidate lies within the box of its bound, which most shots never
// meet.
struct PATHTYP {
    bool SET = false;  // the ends below are the shot's current ones
    double X = 0, Y = 0, LASTX = 0, LASTY = 0;
    double BOUND = 0;  // never below the length: |dx| + |dy|, grown past any rounding of hypot
    bool MEASURED = false;
    double LEN = 0;
};

// One projectile's sweep through the candidates of one phase.
struct SWEEPTYP {
    int32_t M = NONE;
    bool BEAM = false;
    double A = 0;           // heading of the sweep
    bool DIRSET = false;    // CA and SA taken from A yet: many shots pass every candidate by the box
    double CA = 1, SA = 0;  // unit direction (CA, -SA)
    double GX = 0, GY = 0;  // beam origin of the current segment
    double BEAMSEGMENT = 0;
    double BEAMREMAIN = 0;
    int32_t BEAMCUT = 0;
    PATHTYP* PATH = nullptr;
};

bool has_creator(int32_t M) { return in_table(IOBJS[M].CREATEDBY, MAXIOBJS); }

// Bodies a projectile never hits: its maker and the maker's structure, see-through passives,
// and passives of the maker's structure or made by the same maker.
bool filtered_out(int32_t M, int32_t C, int32_t PHASE) {
    const IOBJTYP& P = IOBJS[M];
    const IOBJTYP& B = IOBJS[C];
    if (PHASE == HITSHIPS) {
        if (C == P.CREATEDBY) return true;
        return has_creator(M) && B.ATTACHCODE == IOBJS[P.CREATEDBY].ATTACHCODE;
    }
    if (B.pas.PERMEABLE) return true;
    return has_creator(M) && (B.ATTACHCODE == IOBJS[P.CREATEDBY].ATTACHCODE || B.CREATEDBY == P.CREATEDBY);
}

bool overlap(int32_t M, int32_t C, double& HX, double& HY, double& DIFF, uint8_t& BORDER) {
    double XA = 0, YA = 0, XB = 0, YB = 0;
    uint8_t BA = 0;
    if (!COLLIDING(M, C, true, XA, YA, XB, YB, DIFF, BA, BORDER)) return false;
    const MISSLEMODELTYP* MP = IOBJS[M].mis.PMISSLETYP;
    const bool ONMISSILE = MP != nullptr && MP->IMPACTMISSILE;
    HX = ONMISSILE ? XA : XB;
    HY = ONMISSILE ? YA : YB;
    return true;
}

void set_direction(SWEEPTYP& S) {
    if (S.DIRSET) return;
    sin_cos(static_cast<double>(S.A * DEG_TO_RAD), S.SA, S.CA);
    S.DIRSET = true;
}

void step_on(SWEEPTYP& S) {
    IOBJS[S.M].X += HITSTEP * S.CA;
    IOBJS[S.M].Y -= HITSTEP * S.SA;
}

// The path of the shot O taken up again, its ends checked against the ones last seen.
void follow_path(PATHTYP& T, const IOBJTYP& O) {
    const MISSLEPARTTYP& P = O.mis;
    if (T.SET && T.X == O.X && T.Y == O.Y && T.LASTX == P.LASTX && T.LASTY == P.LASTY) return;
    T.SET = true;
    T.X = O.X;
    T.Y = O.Y;
    T.LASTX = P.LASTX;
    T.LASTY = P.LASTY;
    T.BOUND = (std::fabs(O.X - P.LASTX) + std::fabs(O.Y - P.LASTY)) * (1 + 1e-9) + 1e-300;
    T.MEASURED = false;
}

double path_length(PATHTYP& T, const IOBJTYP& O) {
    follow_path(T, O);
    if (!T.MEASURED) {
        T.LEN = std::hypot(O.X - O.mis.LASTX, O.Y - O.mis.LASTY);
        T.MEASURED = true;
    }
    return T.LEN;
}

// Candidate C lies within the box of the shot's reach: its path of the frame grown by both
// bodies' sizes, or for a beam the current segment.  Reads only the shot and the candidate's
// first fields, and leaves RX of a beam's candidate in the beam's frame for the march.
bool in_reach_box(SWEEPTYP& S, const IOBJTYP& B, double& RX) {
    if (S.BEAM) {
        double RY = 0;
        SURVEY_EXEC(S.GX, S.GY, B.X, B.Y, RX, RY);
        return RX < 0 && std::fabs(RX) - B.EDGEDIST < S.BEAMSEGMENT && std::fabs(RY) < B.EDGEDIST;
    }
    const IOBJTYP& O = IOBJS[S.M];
    const MISSLEPARTTYP& P = O.mis;
    PATHTYP& T = *S.PATH;
    follow_path(T, O);
    const double CD = P.PMISSLETYP ? P.PMISSLETYP->COLLISIONDIST : 0;
    const double DX = std::fabs(B.X - 0.5 * (O.X + P.LASTX)), DY = std::fabs(B.Y - 0.5 * (O.Y + P.LASTY));
    if (!T.MEASURED) {
        // Summed in the same order as the box below, so a candidate outside the box of the
        // bound is outside the true one too; a NaN anywhere is left to the true box.
        const double REACHUP = 0.5 * T.BOUND + B.EDGEDIST + O.EDGEDIST + CD;
        if (DX >= REACHUP || DY >= REACHUP) return false;
    }
    const double REACH = 0.5 * path_length(T, O) + B.EDGEDIST + O.EDGEDIST + CD;
    return DX < REACH && DY < REACH;
}

// Candidate C, inside the box of the shot's reach (RX as in_reach_box left it), against
// projectile S.M: the march along the path.
void test_candidate(SWEEPTYP& S, int32_t C, double RX) {
    IOBJTYP& O = IOBJS[S.M];
    MISSLEPARTTYP& P = O.mis;
    const IOBJTYP& B = IOBJS[C];
    int32_t CURLEN = 0, MAXLEN = 0;
    const double SAVEX = O.X, SAVEY = O.Y;
    set_direction(S);
    if (S.BEAM) {
        const double D = std::max(0.0, std::fabs(RX) - B.EDGEDIST);
        O.X = S.GX + D * S.CA;
        O.Y = S.GY - D * S.SA;
        CURLEN = ROUND_INT(D);
        MAXLEN = std::min(ROUND_INT(std::fabs(RX) + B.EDGEDIST), ROUND_INT(S.BEAMSEGMENT));
    } else {
        const double L = path_length(*S.PATH, O);
        O.X = P.LASTX;
        O.Y = P.LASTY;
        MAXLEN = ROUND_INT(L);
        CURLEN = std::max(0, ROUND_INT(P.IMPACTBLOCKLEN));
        if (P.IMPACTBLOCKLEN > 0) P.IMPACTBLOCKLEN -= MAXLEN;
    }
    int32_t STEPNR = 0;
    double HX = 0, HY = 0, DIFF = 0;
    uint8_t BORDER = 0;
    bool HIT = false;
    while (CURLEN <= MAXLEN) {
        if (overlap(S.M, C, HX, HY, DIFF, BORDER)) {
            HIT = true;
            break;
        }
        step_on(S);
        CURLEN += static_cast<int32_t>(HITSTEP);
        STEPNR++;
    }
    if (!HIT) {
        O.X = SAVEX;
        O.Y = SAVEY;
        return;
    }
    const int64_t REACHED = S.BEAM ? int64_t{CURLEN} + S.BEAMCUT : CURLEN;
    const bool NEARER = REACHED < P.IMPACTMINDIST;
    if (NEARER) {
        P.IMPACTMINDIST = static_cast<int32_t>(REACHED);
        P.IMPACTOBJ = C;
        P.IMPACTBORDER = BORDER;
        P.IMPACTX = HX;
        P.IMPACTY = HY;
        P.IMPACTDIFF = DIFF;
        P.IMPACTBUFFX = SAVEX;
        P.IMPACTBUFFY = SAVEY;
    }
    if ((P.CLAS & MPENE) != 0) {
        // Every step on which the shot is still inside C is a hit of its own.
        bool INSIDE = true;
        while (INSIDE && CURLEN <= MAXLEN) {
            if (STEPNR < IMPACTLISTMAXN) {
                if (P.IMPACTOBJLIST[STEPNR] == NONE) P.IMPACTLISTN++;
                P.IMPACTOBJLIST[STEPNR] = C;
                P.IMPACTXLIST[STEPNR] = HX;
                P.IMPACTYLIST[STEPNR] = HY;
            }
            step_on(S);
            CURLEN += static_cast<int32_t>(HITSTEP);
            STEPNR++;
            INSIDE = overlap(S.M, C, HX, HY, DIFF, BORDER);
        }
        P.IMPACTBLOCKLEN += HITSTEP;
        O.X = SAVEX;
        O.Y = SAVEY;
    } else if (!NEARER) {
        O.X = SAVEX;
        O.Y = SAVEY;
    }
}

// The candidates of cell Q and its existing neighbours.
void test_cells(SWEEPTYP& S, int32_t Q, int32_t PHASE) {
    // The phase's list of a cell, taken once for the nine cells.
    int32_t QOBJTYP::*const LIST = grid_list_member(PHASE == HITSHIPS ? SHIP : ASTEROID);
    for (int32_t k = -1; k < QNEIGHBORN; k++) {
        const int32_t CQ = k < 0 ? Q : QOBJS[Q].QNEIGHBOR[k];
        if (!in_table(CQ, MAXQOBJS)) continue;
        for (int32_t C = QOBJS[CQ].*LIST; in_table(C, MAXIOBJS); C = IOBJS[C].SAMEOBJNEXT) {
            // The box first: it reads only the records' first fields, and the filter changes
            // nothing, so which is asked first does not change what is hit.
            double RX = 0;
            if (in_reach_box(S, IOBJS[C], RX) && !filtered_out(S.M, C, PHASE)) test_candidate(S, C, RX);
        }
    }
}

void sweep_projectile(int32_t M, int32_t Q, int32_t PHASE, PATHTYP& PATH) {
    IOBJTYP& O = IOBJS[M];
    SWEEPTYP S;
    S.M = M;
    S.PATH = &PATH;
    S.BEAM = O.mis.MISBEAMTYP != NONE;
    S.A = O.ANGLE;
    if (S.BEAM) {
        if (!in_table(O.ATTACHOBJ, MAXIOBJS)) return;
        const IOBJTYP& G = IOBJS[O.ATTACHOBJ];
        S.A = G.ANGLE;
        S.GX = G.X;
        S.GY = G.Y;
        S.BEAMREMAIN = O.mis.DIFFX;
        S.BEAMSEGMENT = std::min(S.BEAMREMAIN, BEAMSEGMENTLEN);
        SURVEY_PREP(S.A);
    }
    test_cells(S, Q, PHASE);
    if (!S.BEAM) return;
    set_direction(S);
    int32_t BASE = Q;
    while (O.mis.DIFFX >= BEAMSEGMENTLEN && S.BEAMREMAIN >= BEAMSEGMENTLEN) {
        S.BEAMREMAIN -= BEAMSEGMENTLEN;
        S.BEAMCUT += static_cast<int32_t>(BEAMSEGMENTLEN);
        S.BEAMSEGMENT = std::min(S.BEAMREMAIN, BEAMSEGMENTLEN);
        S.GX += BEAMSEGMENTLEN * S.CA;
        S.GY -= BEAMSEGMENTLEN * S.SA;
        BASE = PROVIDE_QNEIGHBOR(BASE, S.GX, S.GY);
        if (!in_table(BASE, MAXQOBJS)) return;  // the cell pool is full: the beam sees no further
        test_cells(S, BASE, PHASE);
    }
}

// The lines of shot O that its sweeps read: the walk and the position, the size, and the
// shot's part from its model to its start count.  Inlined, as world/pool.h's asking is.
[[gnu::always_inline]] inline void ask_for_shot(const IOBJTYP& O) {
    ask_for_lines<0, offsetof(IOBJTYP, EDGEDIST)>(O);
    ask_for_span<offsetof(IOBJTYP, mis.PMISSLETYP), offsetof(IOBJTYP, mis.STARTCOUNT)>(O);
}

bool has_explosion(const MISSLEMODELTYP& MP) { return MP.EXPLOSION != NONE; }

void back_to_buffer(IOBJTYP& O) {
    O.X = O.mis.IMPACTBUFFX;
    O.Y = O.mis.IMPACTBUFFY;
}

void settle_beam(int32_t M, const MISSLEMODELTYP& MP) {
    IOBJTYP& O = IOBJS[M];
    MISSLEPARTTYP& P = O.mis;
    if (P.DIFFX <= 0) return;
    const int32_t T = P.IMPACTOBJ;
    P.DIFFX = P.IMPACTMINDIST;
    O.ATTACHX = -P.DIFFX;
    if (in_table(O.ATTACHOBJ, MAXIOBJS)) {
        const IOBJTYP& G = IOBJS[O.ATTACHOBJ];
        RELTOABS(G, G.X, G.Y, O.ATTACHX, O.ATTACHY, O.X, O.Y);
    }
    O.STATE &= static_cast<uint8_t>(~INVISIBEL);
    O.IMAGEPAUSED = false;
    PSWITCHON(M);
    if (in_table(P.MISBEAMTYP, static_cast<int64_t>(BEAMARRAY.size())) && BEAMARRAY[P.MISBEAMTYP].HITQUIT)
        P.KILLCOUNT = 0;
    if (P.ERG <= 0) return;
    if (has_explosion(MP)) {
        O.RX = IOBJS[T].RX;
        O.RY = IOBJS[T].RY;
        GET_EXPLOSION(M, MP.EXPLOSION, P.TARGET, false);
        P.ERG = 0;
    } else if (P.ECOUNT == 0) {
        GET_IMPACT(T, M, ROUND_INT(P.IMPACTX), ROUND_INT(P.IMPACTY), P.RATE, damfac_of(MP), &MP, P.IMPACTBORDER);
        P.ERG -= P.RATE;
        P.ECOUNT = MP.DELAY;
    }
}

void stick(int32_t M, const MISSLEMODELTYP& MP) {
    IOBJTYP& O = IOBJS[M];
    MISSLEPARTTYP& P = O.mis;
    P.ATTACHED = true;
    O.X = P.IMPACTX;
    O.Y = P.IMPACTY;
    CHANGE_ATTACHOBJ(M, P.IMPACTOBJ);
    P.TARGET = P.IMPACTOBJ;
    O.SPEED = 0;
    TURN(M, 0, false);
    O.RX = O.RY = 0;
    if (MP.STICKDURATION > 0) {
        P.KILLCOUNT = time_add(WATCH[1].COUNT, int64_t{50} * MP.STICKDURATION);
        O.FADEFAK = 1;
        O.FADESTEP = 0;
    }
    if (!MP.STICKPARTICLES) O.PSWITCHOFFPOST = true;
}

void fasten_harpoon(int32_t M, const MISSLEMODELTYP& MP) {
    IOBJTYP& O = IOBJS[M];
    MISSLEPARTTYP& P = O.mis;
    const int32_t SP = P.HARPOONSPRING;
    if (!in_table(SP, MAXSPRINGS)) {
        P.HARPOONSPRING = NONE;
        return;
    }
    SPRINGTYP& S = SPRINGS[SP];
    if (has_creator(M) && IOBJS[O.CREATEDBY].TYP == SHIP) {
        if (in_table(P.SOURCEPIPE, MAXIOBJS) && IOBJS[P.SOURCEPIPE].TYP == EFFECT) {
            IOBJS[P.SOURCEPIPE].eff.pipe.PIPETUGVAL = S.CHAINCODE;
        } else {
            IOBJS[O.CREATEDBY].ship.SHIPTUGVAL = S.CHAINCODE;
            IOBJS[O.CREATEDBY].ship.SHIPTUGTYP = 1;
        }
    }
    if (MP.RETRACTSTEP > 0 && in_table(MP.CHAIN, static_cast<int64_t>(CHAINARRAY.size()))) {
        const int32_t E = FIND_CHAINEFFECT(S.CHAINCODE);
        if (in_table(E, MAXIOBJS)) {
            const CHAINMODELTYP& CM = CHAINARRAY[MP.CHAIN];
            CHAINPARTTYP& EF = IOBJS[E].eff.chain;
            EF.RETRACTSTEP = std::max(1, std::min(MP.RETRACTSTEP, ROUND_INT(CM.SPRINGLENGTH)));
            EF.RETRACTCOUNT = ROUND_INT(CM.SPRINGN * CM.SPRINGLENGTH * MP.RETRACTFACTOR / EF.RETRACTSTEP);
        }
    }
    const int32_t T = P.IMPACTOBJ;
    S.OBJB = T;
    S.JB = IOBJS[T].OJ;
    S.MB = IOBJS[T].OM;
    S.CENTERED &= ~2;
    S.FIXB = false;
    SURVEY(IOBJS[T].ANGLE, IOBJS[T].X, IOBJS[T].Y, P.IMPACTX, P.IMPACTY, S.RELXB, S.RELYB);
    P.HARPOONSPRING = NONE;
}

// One hit of the shot's energy on T at (X, Y); the shot dies when its energy is spent.
void spend_hit(int32_t M, const MISSLEMODELTYP& MP, int32_t T, double X, double Y) {
    MISSLEPARTTYP& P = IOBJS[M].mis;
    GET_IMPACT(T, M, ROUND_INT(X), ROUND_INT(Y), P.RATE, damfac_of(MP), &MP, P.IMPACTBORDER);
    P.ERG -= P.RATE;
    if (P.ERG <= 0)
        IOBJS[M].STATE |= KILL;
    else
        P.ECOUNT = MP.DELAY;
}

void spend_energy(int32_t M, const MISSLEMODELTYP& MP) {
    IOBJTYP& O = IOBJS[M];
    MISSLEPARTTYP& P = O.mis;
    if (P.ECOUNT == 0) {
        if ((P.CLAS & MPENE) == 0) {
            spend_hit(M, MP, P.IMPACTOBJ, P.IMPACTX, P.IMPACTY);
        } else {
            for (int32_t k = 0; k < IMPACTLISTMAXN && P.IMPACTLISTN > 0; k++) {
                const int32_t T = P.IMPACTOBJLIST[k];
                if (T == NONE) continue;
                // An entry left from an earlier frame may name a body that is dying by now.
                if (P.ERG > 0 && is_alive(T)) spend_hit(M, MP, T, P.IMPACTXLIST[k], P.IMPACTYLIST[k]);
                P.IMPACTOBJLIST[k] = NONE;
                P.IMPACTLISTN--;
            }
        }
    }
    if (P.ERG > 0 && !P.ATTACHED) back_to_buffer(O);
}

void settle_hit(int32_t MISSLEOBJ) {
    IOBJTYP& O = IOBJS[MISSLEOBJ];
    MISSLEPARTTYP& P = O.mis;
    if (!is_alive(P.IMPACTOBJ)) {
        back_to_buffer(O);
        P.IMPACTOBJ = NONE;
        return;
    }
    if (P.PMISSLETYP == nullptr) return;
    const MISSLEMODELTYP& MP = *P.PMISSLETYP;
    if (P.MISBEAMTYP != NONE) {
        settle_beam(MISSLEOBJ, MP);
        return;
    }
    const bool STICKY = (P.CLAS & MSTICKY) != 0;
    if (STICKY && !P.ATTACHED) stick(MISSLEOBJ, MP);
    if (P.HARPOONSPRING != NONE) fasten_harpoon(MISSLEOBJ, MP);
    if (!has_explosion(MP)) {
        spend_energy(MISSLEOBJ, MP);
    } else if (!STICKY) {
        if (!MP.PENETRATE) {
            O.RX = IOBJS[P.IMPACTOBJ].RX;
            O.RY = IOBJS[P.IMPACTOBJ].RY;
        }
        GET_EXPLOSION(MISSLEOBJ, MP.EXPLOSION, P.TARGET, false);
    }
}

// The shots of every cell, in the order of the cells and their lists: listed first, so that the
// lines of a shot some sweeps ahead can be asked for while the sweeps before it run.
std::vector<FILEDTYP> sweeping;
constexpr size_t SHOTSAHEAD = 6;

}  // namespace

// Both phases in one walk, each shot against the ships and then the passives: a sweep changes
// only its own shot (and may make a cell a beam needs, which the other phase of the same beam
// finds again), so a shot meets what it would meet in two walks, and its cells, record and
// path are still at hand for its second phase.
void projectile_hit_phases() {
    list_filed(MISSLE, sweeping);
    for (size_t k = 0; k < sweeping.size(); k++) {
        if (k + SHOTSAHEAD < sweeping.size()) ask_for_shot(IOBJS[sweeping[k + SHOTSAHEAD].OBJ]);
        const auto [M, Q] = sweeping[k];
        if (IOBJS[M].mis.STARTCOUNT != 0 || (IOBJS[M].STATE & KILL) != 0) continue;
        PATHTYP PATH;
        sweep_projectile(M, Q, HITSHIPS, PATH);
        sweep_projectile(M, Q, HITPASSIVES, PATH);
    }
}

void settle_projectile_hit(int32_t MISSLEOBJ) {
    if (IOBJS[MISSLEOBJ].mis.IMPACTOBJ == NONE) return;
    settle_hit(MISSLEOBJ);
    // A shot that stays where it hit (spent, stuck, cut) may stand in another cell by now.
    if (IOBJS[MISSLEOBJ].QUADRANT != NOLINK) CHECK_QUADRANT(MISSLEOBJ);
}
