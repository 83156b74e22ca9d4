// Springs and chains.  A spring pulls or pushes its two ends (objects or fixed points) along the
// line between them, damps their relative velocity and, attached off-centre, turns them.  A chain
// is a row of link passives joined by springs, told apart by the code its springs and its chain
// effect share.  The spring pass runs after motion in sub-steps of 2 ms of game time, so stiff
// chains stay stable at any frame rate, and moves the chain links itself.
#include "world/effects/springs.h"

#include <algorithm>
#include <cmath>

#include "framework/surveyor.h"
#include "framework/timer.h"
#include "world/pools/grid.h"
#include "world/pools/store.h"
#include "world/world.h"

namespace {

constexpr double SUBSTEP = 0.01;                // of 200 ms: 2 ms
constexpr double RADPER200_DEGPER30 = 8.59437;  // radians per 200 ms in degrees per 30 ms

bool obj_ok(int64_t I) { return in_table(I, MAXIOBJS); }
// A slot of the spring pool; end markers (object + 100000) and -1 are not.
bool spring_ok(int64_t S) { return in_table(S, MAXSPRINGS); }

bool is_chained_passive(int32_t I) { return obj_ok(I) && IOBJS[I].TYP == ASTEROID && IOBJS[I].pas.CHAINED; }

// A fixed point has nothing a spring could move.
bool end_fixed(bool FIX, int32_t OBJ) { return FIX || OBJ == NONE; }

// The mass or moment an end keeps: at least 1, at single precision.
double end_weight(double V) {
    const float F = static_cast<float>(V);
    return F > 1.0f ? F : 1.0f;
}

// One end of a new spring from its object (or -1, or anything outside the pool: a fixed point) and
// its point, relative to the object or in the world.  True when the end is the object's centre or
// a fixed point.
bool set_end(int32_t OBJ, double X, double Y, bool REL, bool FIX, int32_t& END, bool& ENDFIX, double& M, double& J,
             double& RELX, double& RELY, double& AX, double& AY) {
    if (!obj_ok(OBJ)) {
        END = NONE;
        ENDFIX = true;
        M = J = 0;
        AX = X;
        AY = Y;
        RELX = RELY = 0;
        return true;
    }
    const IOBJTYP& O = IOBJS[OBJ];
    END = OBJ;
    ENDFIX = FIX;
    M = end_weight(O.OM);
    J = end_weight(O.OJ);
    if (REL) {
        RELX = X;
        RELY = Y;
        RELTOABS(O, O.X, O.Y, X, Y, AX, AY);
        return X == 0 && Y == 0;
    }
    AX = X;
    AY = Y;
    if (X == O.X && Y == O.Y) {
        RELX = RELY = 0;
        return true;
    }
    SURVEY(O.ANGLE, O.X, O.Y, X, Y, RELX, RELY);
    return false;
}

}  // namespace

int32_t chain_spring_on(int32_t OBJ, int32_t CODE) {
    if (!obj_ok(OBJ)) return NONE;
    int32_t steps = 0;
    for (int32_t s = IOBJS[OBJ].CHAINSPRING; spring_ok(s) && steps < MAXSPRINGS; s = SPRINGS[s].CHAINCHAIN, steps++)
        if (SPRINGS[s].CHAINCODE == CODE) return s;
    return NONE;
}

namespace {

// The first spring of chain CODE on the anchor of its newest chain effect, -1 none.
int32_t anchor_spring(int32_t CODE) {
    const int32_t E = FIND_CHAINEFFECT(CODE);
    return E == NOLINK ? NONE : FIND_FIRSTSPRING(E);
}

// ---- the spring pass ----

void spring_substep(double H) {
    for (int32_t s = SPRINGHEAD; s != NOLINK; s = SPRINGS[s].PRED) {
        SPRINGTYP& S = SPRINGS[s];
        S.STATUS = 0;
        IOBJTYP* A = obj_ok(S.OBJA) ? &IOBJS[S.OBJA] : nullptr;  // nullptr: a fixed point, which keeps its place
        IOBJTYP* B = obj_ok(S.OBJB) ? &IOBJS[S.OBJB] : nullptr;
        if (S.CENTERED == 3) {
            if (A) {
                S.XA = A->X;
                S.YA = A->Y;
            }
            if (B) {
                S.XB = B->X;
                S.YB = B->Y;
            }
        } else {
            if (A) RELTOABS(*A, A->X, A->Y, S.RELXA, S.RELYA, S.XA, S.YA);
            if (B) RELTOABS(*B, B->X, B->Y, S.RELXB, S.RELYB, S.XB, S.YB);
        }
        const double DX = S.XA - S.XB, DY = S.YA - S.YB;
        S.CURLEN = std::sqrt(DX * DX + DY * DY);
        const bool moveA = A && !end_fixed(S.FIXA, S.OBJA), moveB = B && !end_fixed(S.FIXB, S.OBJB);

        const bool slack =
            (S.SPRINGMODE == SPROPE && S.CURLEN <= S.LENGTH) || (S.SPRINGMODE == SPAIRBAG && S.CURLEN > S.LENGTH);
        if (!slack) {
            S.STATUS = -S.HARDNESS * (S.CURLEN - S.LENGTH);
            // Two ends on one point have no line to push along: the force has no direction.
            if (S.CURLEN > 0) {
                const double UX = DX / S.CURLEN, UY = DY / S.CURLEN;  // from B's point to A's
                if (S.CENTERED == 3) {
                    const double F = H * S.STATUS;
                    if (moveA) {
                        A->RX += F * UX / S.MA;
                        A->RY += F * UY / S.MA;
                    }
                    if (moveB) {
                        B->RX -= F * UX / S.MB;
                        B->RY -= F * UY / S.MB;
                    }
                } else {
                    // The lever arms: each centre's distance from the spring line through the midpoint.
                    const double F = -H * S.STATUS;
                    const double MX = (S.XA + S.XB) / 2, MY = (S.YA + S.YB) / 2;
                    const double REFANG = -RELANGLE(0, S.XA, S.YA, S.XB, S.YB);
                    double along, LOT;
                    if (moveA) {
                        SURVEY(REFANG, MX, MY, A->X, A->Y, along, LOT);
                        A->VANGLE += F * LOT / S.JA * RADPER200_DEGPER30;
                        A->RX += -(F / S.MA) * UX;
                        A->RY += -(F / S.MA) * UY;
                    }
                    if (moveB) {
                        SURVEY(REFANG, MX, MY, B->X, B->Y, along, LOT);
                        B->VANGLE -= F * LOT / S.JB * RADPER200_DEGPER30;
                        B->RX += (F / S.MB) * UX;
                        B->RY += (F / S.MB) * UY;
                    }
                }
            }
        }

        if (S.ENGAGE && S.CURLEN >= S.LENGTH) {
            S.ENGAGE = false;
            S.SPRINGMODE = SPSPRING;
        }

        // Damping acts whether the spring pulled or not.
        const double DVX = S.FRICTION * ((A ? A->RX : 0) - (B ? B->RX : 0)) * H;
        const double DVY = S.FRICTION * ((A ? A->RY : 0) - (B ? B->RY : 0)) * H;
        if (moveA) {
            A->RX -= DVX / S.MA;
            A->RY -= DVY / S.MA;
        }
        if (moveB) {
            B->RX += DVX / S.MB;
            B->RY += DVY / S.MB;
        }
    }
}

// The chain links move here, not in the motion pass.
void move_chain_links(const int32_t* LINKS, int32_t N, double H) {
    for (int32_t k = 0; k < N; k++) {
        const int32_t i = LINKS[k];
        IOBJTYP& O = IOBJS[i];
        O.REALSPEED = std::sqrt(O.RX * O.RX + O.RY * O.RY);
        O.ABSX = O.RX * H;
        O.ABSY = O.RY * H;
        O.X += O.ABSX;
        O.Y += O.ABSY;
        if (O.ABSX != 0 || O.ABSY != 0) CHECK_QUADRANT(i);
    }
}

// Every spring's direction; a link points along its incoming spring, or midway between its
// incoming and outgoing ones.
void settle_headings() {
    for (int32_t s = SPRINGHEAD; s != NOLINK; s = SPRINGS[s].PRED) {
        SPRINGTYP& S = SPRINGS[s];
        S.ANGLE = static_cast<double>(std::atan2(S.XB - S.XA, S.YB - S.YA) / DEG_TO_RAD) - 90;
        if (!is_chained_passive(S.OBJB)) continue;
        IOBJTYP& L = IOBJS[S.OBJB];
        L.VANGLE = 0;
        L.ANGLE = S.ANGLE;
        if (spring_ok(L.CHAINSPRING)) L.ANGLE = L.ANGLE - 0.5 * DIFFANGLE(L.ANGLE, SPRINGS[L.CHAINSPRING].ANGLE);
    }
}

}  // namespace

// ---- the pool ----

int32_t GET_SPRING(const SPRINGARGTYP& ARGS) {
    const auto& [EFFECTTYPUS, OFFSET, LEN, HARD, FRIC, SMODE, ENG, OBJ1, OBJ2, X1, Y1, X2, Y2, REL1, REL2, FIX1, FIX2] =
        ARGS;
    if (spring_pool.full()) return NONE;
    const int32_t N = spring_pool.take();
    SPRINGTYP& S = SPRINGS[N];
    S.EFFECTTYP = EFFECTTYPUS;
    S.DRAWOFS = OFFSET;
    S.LENGTH = LEN;
    S.HARDNESS = HARD;
    S.FRICTION = FRIC;
    S.SPRINGMODE = SMODE;
    S.ENGAGE = ENG;
    if (SMODE == SPSPRING && ENG) S.SPRINGMODE = SPROPE;  // a spring once first stretched
    S.CUTSPRINGDUR = 0;
    S.DURATIONCOUNT = NOLINK;
    S.CENTERED = 0;
    if (set_end(OBJ1, X1, Y1, REL1, FIX1, S.OBJA, S.FIXA, S.MA, S.JA, S.RELXA, S.RELYA, S.XA, S.YA)) S.CENTERED |= 1;
    if (set_end(OBJ2, X2, Y2, REL2, FIX2, S.OBJB, S.FIXB, S.MB, S.JB, S.RELXB, S.RELYB, S.XB, S.YB)) S.CENTERED |= 2;

    spring_pool.link_newest(N);
    return N;
}

void FREE_SPRING(int32_t ASPRING) {
    if (!spring_ok(ASPRING)) return;
    spring_pool.give_back(ASPRING);
}

// ---- the pass ----

void DO_SPRINGS() {
    // The chain links of this frame: the pass makes and frees no object.
    static int32_t links[MAXIOBJS];
    int32_t linkn = 0;
    object_pool.each<brings<far_lines<offsetof(IOBJTYP, pas.CHAINED)>>>([&](int32_t i) {
        if (is_chained_passive(i)) links[linkn++] = i;
    });

    // Whole sub-steps of 2 ms and a shorter last one, counted rather than subtracted so that
    // rounding never adds a sliver of a step; a frame without game time still runs one of 0.
    const double total = CLOCK200 > 0 ? CLOCK200 : 0;
    const int32_t steps = std::max(1, clamp_to_int32(std::ceil(total / SUBSTEP - 1e-9)));
    for (int32_t k = 0; k < steps; k++) {
        const double H = k + 1 < steps ? SUBSTEP : total - SUBSTEP * (steps - 1);
        spring_substep(H);
        move_chain_links(links, linkn, H);
    }
    settle_headings();
}

// ---- chain lists ----

void CHAIN_CUTSPRING(int32_t SPR) {
    if (!spring_ok(SPR) || !obj_ok(SPRINGS[SPR].OBJA)) return;
    IOBJTYP& A = IOBJS[SPRINGS[SPR].OBJA];
    const int32_t after = SPRINGS[SPR].CHAINCHAIN;
    if (A.CHAINSPRING == SPR) {
        A.CHAINSPRING = spring_ok(after) ? after : NONE;
        return;
    }
    // SPR's predecessor in the list; a list without SPR ends at its end marker untouched.
    int32_t steps = 0;
    for (int32_t s = A.CHAINSPRING; spring_ok(s) && steps < MAXSPRINGS; s = SPRINGS[s].CHAINCHAIN, steps++) {
        if (SPRINGS[s].CHAINCHAIN == SPR) {
            SPRINGS[s].CHAINCHAIN = after;
            return;
        }
    }
}

int32_t FIND_CHAINEFFECT(int32_t CODE) {
    return object_pool.find<brings<far_lines<offsetof(IOBJTYP, eff.EFFECTTYP)>>>([&](int32_t i) {
        const IOBJTYP& O = IOBJS[i];
        return O.TYP == EFFECT && O.eff.EFFECTTYP == EFFECTCHAIN && O.eff.chain.EFFECTCHAINCODE == CODE;
    });
}

int32_t FIND_FIRSTSPRING(int32_t CHAINEFFECT) {
    if (!obj_ok(CHAINEFFECT)) return NONE;
    const IOBJTYP& E = IOBJS[CHAINEFFECT];
    return chain_spring_on(E.PARENT, E.eff.chain.EFFECTCHAINCODE);
}

// ---- chain routines ----

void SHORTEN_CHAIN(int32_t CODE) {
    const int32_t S1 = anchor_spring(CODE);
    if (S1 == NONE) return;
    const int32_t N = SPRINGS[S1].OBJB;
    const int32_t S2 = chain_spring_on(N, CODE);  // none past a fixed point or the last link
    if (S2 == NONE) return;
    IOBJS[N].STATE |= KILL;
    IOBJS[N].CHAINSPRING = NONE;
    SPRINGTYP& A = SPRINGS[S1];
    const SPRINGTYP& B = SPRINGS[S2];
    A.OBJB = B.OBJB;
    A.FIXB = B.FIXB;
    A.MB = B.MB;
    A.JB = B.JB;
    A.RELXB = B.RELXB;
    A.RELYB = B.RELYB;
    A.XB = B.XB;
    A.YB = B.YB;
    A.LENGTH = B.LENGTH;
    // The end taken over brings its own centre flag: an end attached off its object's centre
    // keeps pulling at its attachment point.
    A.CENTERED = (A.CENTERED & 1) | (B.CENTERED & 2);
}

void CUT_CHAIN(int32_t CODE) {
    const int32_t S1 = anchor_spring(CODE);
    if (S1 == NONE) return;
    const int32_t B = SPRINGS[S1].OBJB;
    if (is_chained_passive(B)) {
        IOBJS[B].STATE |= KILL;  // the purge cuts the rest
        return;
    }
    CHAIN_CUTSPRING(S1);
    FREE_SPRING(S1);
}

void CHANGE_CHAIN(int32_t CODE, double LEN, double HARD, double FRIC, bool AFIX, bool BFIX) {
    int32_t S = anchor_spring(CODE);
    if (S == NONE) return;
    SPRINGS[S].FIXA = end_fixed(AFIX, SPRINGS[S].OBJA);
    int32_t last = S;
    for (int32_t steps = 0; S != NONE && steps < MAXSPRINGS; steps++) {
        SPRINGS[S].LENGTH = LEN;
        SPRINGS[S].HARDNESS = HARD;
        SPRINGS[S].FRICTION = FRIC;
        last = S;
        S = chain_spring_on(SPRINGS[S].OBJB, CODE);  // a fixed point ends the chain
    }
    SPRINGS[last].FIXB = end_fixed(BFIX, SPRINGS[last].OBJB);
}

int32_t BUILD_CHAIN(int32_t CHAINDEF, int32_t OBJ1, int32_t OBJ2, double X1, double Y1, double X2, double Y2, bool REL1,
                    bool REL2, bool FIX1, bool FIX2, int32_t FADECNT, double FADEVL) {
    // A chain hangs on an object; its far end is an object or a fixed point.
    if (!in_table(CHAINDEF, static_cast<int64_t>(CHAINARRAY.size())) || !obj_ok(OBJ1)) return NONE;
    if (OBJ2 != NONE && !obj_ok(OBJ2)) return NONE;
    const CHAINMODELTYP& D = CHAINARRAY[CHAINDEF];
    note_made(DKCHAIN, CHAINDEF);
    const int32_t code = PLAY.CURCHAINCODE;
    const bool ENGAGE = D.SPRINGMODE == SPSPRING;

    const int32_t E = GET_EFFECT({.EFFTYP = EFFECTCHAIN,
                                  .PAROBJ = OBJ1,
                                  .TYP = D.EFFECTTYP,
                                  .FADECOUNTOVERRIDE = FADECNT,
                                  .FADEVALOVERRIDE = FADEVL});
    if (obj_ok(E)) {
        IOBJS[E].eff.EFFECTPHASE = NOLINK;
        CHAINPARTTYP& C = IOBJS[E].eff.chain;
        C.EFFECTCHAINCODE = code;
        C.RETRACTCOUNT = 0;
        C.CHAINDURATIONCOUNT = D.DURATION > -1 ? time_add(WATCH[1].COUNT, D.DURATION) : NOLINK;
    }

    // The new chain goes in front of the anchor's list.
    int32_t L = IOBJS[OBJ1].CHAINSPRING != NONE ? IOBJS[OBJ1].CHAINSPRING : chain_list_end(OBJ1);
    if (REL1) RELTOABS(IOBJS[OBJ1], IOBJS[OBJ1].X, IOBJS[OBJ1].Y, X1, Y1, X1, Y1);
    if (REL2 && OBJ2 != NONE) RELTOABS(IOBJS[OBJ2], IOBJS[OBJ2].X, IOBJS[OBJ2].Y, X2, Y2, X2, Y2);

    const int32_t n = std::max(D.SPRINGN, 1);  // a definition without springs still joins its ends
    const double SX = (X2 - X1) / n, SY = (Y2 - Y1) / n;
    int32_t A = OBJ1;
    double AX = X1, AY = Y1;
    bool FIXA = FIX1;
    auto join = [&](int32_t B, double BX, double BY, bool FIXB) {
        const int32_t S = GET_SPRING({.EFFECTTYPUS = D.EFFECTTYP,
                                      .OFFSET = D.OFFSET,
                                      .LEN = D.SPRINGLENGTH,
                                      .HARD = D.SPRINGCONST,
                                      .FRIC = D.CHAINFRICTION,
                                      .SMODE = D.SPRINGMODE,
                                      .ENG = ENGAGE,
                                      .OBJ1 = A,
                                      .OBJ2 = B,
                                      .X1 = AX,
                                      .Y1 = AY,
                                      .X2 = BX,
                                      .Y2 = BY,
                                      .REL1 = false,
                                      .REL2 = false,
                                      .FIX1 = FIXA,
                                      .FIX2 = FIXB});
        if (S == NONE) return S;
        SPRINGS[S].CHAINCODE = code;
        SPRINGS[S].CHAINCHAIN = L;
        SPRINGS[S].CUTSPRINGDUR = D.CUTSPRINGDUR;
        IOBJS[A].CHAINSPRING = S;
        return S;
    };

    int32_t last = NONE;
    bool ended = false;
    for (int32_t i = 1; i < n; i++) {
        // A full pool ends the chain at the last link made: no link waits for a spring.
        if (spring_pool.full()) {
            ended = true;
            break;
        }
        const int32_t P = GET_ASTEROID({.TYPUS = D.PASSIVETYP, .X = ROUND_INT(AX + SX), .Y = ROUND_INT(AY + SY)});
        if (!obj_ok(P)) {
            ended = true;
            break;
        }
        IOBJTYP& PO = IOBJS[P];
        if (!D.COLLIDE) MAKE_GHOST(P);
        PO.pas.CHAINED = true;
        PO.pas.CHAINPOSTPERM = D.PERMANENT;
        join(P, PO.X, PO.Y, false);
        PO.RX = IOBJS[OBJ1].RX;
        PO.RY = IOBJS[OBJ1].RY;
        A = P;
        AX = PO.X;
        AY = PO.Y;
        FIXA = false;
        L = chain_list_end(P);
    }
    if (!ended) last = join(OBJ2, X2, Y2, FIX2);
    PLAY.CURCHAINCODE++;
    return last;
}

// ---- the chain part of the effect section ----

void cut_or_retract_chain(int32_t EFFECTOBJ, int32_t TIMER) {
    if (!obj_ok(EFFECTOBJ) || IOBJS[EFFECTOBJ].TYP != EFFECT || IOBJS[EFFECTOBJ].eff.EFFECTTYP != EFFECTCHAIN) return;
    CHAINPARTTYP& C = IOBJS[EFFECTOBJ].eff.chain;
    if (WATCH[1].COUNT >= C.CHAINDURATIONCOUNT) {
        C.CHAINDURATIONCOUNT = NOLINK;
        CUT_CHAIN(C.EFFECTCHAINCODE);
        return;
    }
    for (int32_t t = 0; t < TIMER && C.RETRACTCOUNT > 0; t++) {
        const int32_t S = FIND_FIRSTSPRING(EFFECTOBJ);
        if (S == NONE) {
            C.RETRACTCOUNT = 0;  // no spring on the anchor: nothing is left to pull in
            break;
        }
        if (SPRINGS[S].LENGTH > C.RETRACTSTEP)
            SPRINGS[S].LENGTH -= C.RETRACTSTEP;
        else
            SHORTEN_CHAIN(C.EFFECTCHAINCODE);
        C.RETRACTCOUNT--;
    }
}
