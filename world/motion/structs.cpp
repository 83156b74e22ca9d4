// Structures: touching stations and structurable passives welded into one rigid body, an
// invisible object of kind STRUCT that carries its members.  The joining passes gather what
// touches, the completion gives each new structure its centre, extent, mass and the members'
// poses in its frame and locks it; a member's death dissolves the whole structure, and the
// next rebuild joins what still touches.
#include "world/motion/structs.h"

#include <algorithm>
#include <cmath>

#include "framework/surveyor.h"
#include "model/play.h"
#include "model/tuning.h"
#include "world/motion/shapes.h"
#include "world/world.h"

namespace {

bool structurable(const IOBJTYP& O) {
    return (O.TYP == SHIP && O.TARGTYP == TARGSTATION) || (O.TYP == ASTEROID && O.pas.STRUCTABLE);
}

// The unlocked structure an object belongs to, NOLINK when it is free; -1 when it is in a
// locked one and joins nothing.
int32_t open_structure(const IOBJTYP& O) {
    if (O.ATTACHCODE < 0) return NOLINK;
    const int32_t S = O.ATTACHOBJ;
    if (!in_table(S, MAXIOBJS) || IOBJS[S].TYP != STRUCT || IOBJS[S].strc.LOCKED) return NONE;
    return S;
}

bool touching(int32_t A, int32_t B) {
    double XA, YA, XB, YB, DIFF;
    uint8_t BA, BB;
    return COLLIDING_BIG(A, B, true, XA, YA, XB, YB, DIFF, BA, BB);
}

double member_size(const IOBJTYP& O) { return O.TYP == SHIP ? O.ship.SHIPSIZE : O.pas.ASTEROIDSIZE; }

// Every member of structure FROM moves over to structure INTO; FROM dies empty.
void merge_structure(int32_t FROM, int32_t INTO) {
    IOBJTYP& F = IOBJS[FROM];
    F.STATE |= KILL;
    F.ATTACHCODE = NOLINK;
    int32_t n = 0;
    for (int32_t W = F.strc.HEADSTRUCTOBJ; in_table(W, MAXIOBJS) && n < MAXIOBJS; n++) {
        const int32_t NEXT = IOBJS[W].NEXTSTRUCTOBJ;
        IOBJS[W].ATTACHCODE = IOBJS[INTO].ATTACHCODE;
        ADDTO_STRUCT(W, INTO);
        W = NEXT;
    }
    F.strc.HEADSTRUCTOBJ = NOLINK;
    F.strc.STRUCTOBJN = 0;
    F.strc.DRIVEOBJ = NONE;
}

// One joining pass; true when it joined anything.
bool join_pass() {
    bool joined = false;
    for (int32_t a = IOBJHEAD; a != IOBJLIMIT; a = IOBJS[a].PRED) {
        IOBJTYP& A = IOBJS[a];
        if ((A.STATE & KILL) || !structurable(A) || open_structure(A) == NONE) continue;
        for (int32_t b = A.PRED; b != IOBJLIMIT; b = IOBJS[b].PRED) {
            IOBJTYP& B = IOBJS[b];
            if ((B.STATE & KILL) || !structurable(B) || B.ATTACHCODE == A.ATTACHCODE) continue;
            // A may have joined a structure earlier in this loop.
            const int32_t SA = open_structure(A), SB = open_structure(B);
            if (SA == NONE || SB == NONE || !touching(a, b)) continue;
            if (SA == NOLINK && SB == NOLINK) {
                A.ATTACHCODE = B.ATTACHCODE = PLAY.ATTACHCOUNTER;
                PLAY.ATTACHCOUNTER++;
                ADDTO_STRUCT(a, NOLINK);
                if (A.ATTACHCODE < 0) {  // no structure could be made
                    B.ATTACHCODE = -b;
                    return joined;
                }
                ADDTO_STRUCT(b, A.ATTACHOBJ);
            } else if (SA == NOLINK) {
                A.ATTACHCODE = B.ATTACHCODE;
                ADDTO_STRUCT(a, SB);
            } else if (SB == NOLINK) {
                B.ATTACHCODE = A.ATTACHCODE;
                ADDTO_STRUCT(b, SA);
            } else if (IOBJS[SA].strc.STRUCTOBJN < IOBJS[SB].strc.STRUCTOBJN) {
                merge_structure(SA, SB);
            } else {
                merge_structure(SB, SA);
            }
            joined = true;
        }
    }
    return joined;
}

void complete_structure(int32_t s) {
    IOBJTYP& S = IOBJS[s];
    STRUCTPARTTYP& P = S.strc;

    double SX = 0, SY = 0;
    double X0 = NOLINK, Y0 = NOLINK, X1 = -static_cast<double>(NOLINK), Y1 = -static_cast<double>(NOLINK);
    int32_t n = 0;
    for (int32_t W = P.HEADSTRUCTOBJ; in_table(W, MAXIOBJS) && n < MAXIOBJS; W = IOBJS[W].NEXTSTRUCTOBJ, n++) {
        const IOBJTYP& M = IOBJS[W];
        const double R = M.SIZEMAX / 2.0;
        SX += M.X;
        SY += M.Y;
        X0 = std::min(X0, M.X - R);
        X1 = std::max(X1, M.X + R);
        Y0 = std::min(Y0, M.Y - R);
        Y1 = std::max(Y1, M.Y + R);
    }
    if (n > 0) {
        S.X = SX / n;
        S.Y = SY / n;
        S.SIZEH = ROUND_INT(X1 - X0);
        S.SIZEB = ROUND_INT(Y1 - Y0);
        const double B = S.SIZEB, H = S.SIZEH;
        S.EDGEDIST = std::sqrt(B * B / 4 + H * H / 4);
        S.SIZEMAX = S.SIZE = std::max(S.SIZEB, S.SIZEH);
    }

    if (S.OM == 0) S.OM = 0.001;
    S.OJ = S.OM * 0.5 * S.EDGEDIST * S.EDGEDIST;
    // Without any size the drive would turn it infinitely fast: such a structure does not turn.
    if (P.DRIVEOBJ != NONE) S.VANGLEMAX = P.STRUCTSIZE > 0 ? TUNING.ANGRATE / P.STRUCTSIZE : 0;

    n = 0;
    for (int32_t W = P.HEADSTRUCTOBJ; in_table(W, MAXIOBJS) && n < MAXIOBJS; W = IOBJS[W].NEXTSTRUCTOBJ, n++) {
        IOBJTYP& M = IOBJS[W];
        SURVEY(S.ANGLE, S.X, S.Y, M.X, M.Y, M.ATTACHX, M.ATTACHY);
        M.ATTACHANG = M.ANGLE - S.ANGLE;
        if (M.ATTACHANG >= 360) M.ATTACHANG -= 360;
    }

    // Which members touch which: a passive remembers its first STRUCTNEIGHBORMAXN.
    auto record = [](int32_t W, int32_t V) {
        PASSIVEPARTTYP& Q = IOBJS[W].pas;
        if (Q.STRUCTNEIGHBORN < STRUCTNEIGHBORMAXN) Q.STRUCTNEIGHBOR[Q.STRUCTNEIGHBORN++] = V;
    };
    n = 0;
    for (int32_t W = P.HEADSTRUCTOBJ; in_table(W, MAXIOBJS) && n < MAXIOBJS; W = IOBJS[W].NEXTSTRUCTOBJ, n++) {
        int32_t m = 0;
        for (int32_t V = IOBJS[W].NEXTSTRUCTOBJ; in_table(V, MAXIOBJS) && m < MAXIOBJS;
             V = IOBJS[V].NEXTSTRUCTOBJ, m++) {
            if (!touching(W, V)) continue;
            if (IOBJS[W].TYP == ASTEROID) record(W, V);
            if (IOBJS[V].TYP == ASTEROID) record(V, W);
        }
    }
    P.LOCKED = true;
}

}  // namespace

void ADDTO_STRUCT(int32_t OBJ, int32_t ASTRUCT) {
    IOBJTYP& O = IOBJS[OBJ];
    if (ASTRUCT == NOLINK) {
        ASTRUCT = GET_IOBJ({.LEV = 255,
                            .TYPUS = STRUCT,
                            .IMG = I_CIRCLE,
                            .IMGN = 0,
                            .IMGC = 0,
                            .STATUS = INVISIBEL,
                            .FORF = O.FRIENDORFOE});
        if (ASTRUCT == NONE) {  // the store was full: OBJ stays free
            O.ATTACHCODE = -OBJ;
            return;
        }
        IOBJTYP& S = IOBJS[ASTRUCT];
        S.strc = STRUCTPARTTYP{};
        S.ATTACHCODE = O.ATTACHCODE;
        S.SIZEMAX = 0;
        S.RX = O.RX;
        S.RY = O.RY;
        S.VANGLE = O.VANGLE;
    }
    IOBJTYP& S = IOBJS[ASTRUCT];
    STRUCTPARTTYP& P = S.strc;
    O.NEXTSTRUCTOBJ = P.HEADSTRUCTOBJ;
    P.HEADSTRUCTOBJ = OBJ;
    P.STRUCTOBJN++;
    S.OM += O.OM;
    P.STRUCTSIZE += member_size(O);

    // Members move only with the structure.
    O.ATTACHOBJ = ASTRUCT;
    O.VANGLE = O.RX = O.RY = 0;

    if (O.TYP == SHIP) {
        if (P.STRUCTNAME.empty()) P.STRUCTNAME = O.ship.SHIPNAME.str();
        const int32_t M = O.ship.SHIPTYPUS;
        if (in_table(M, static_cast<int64_t>(SHIPARRAY.size())) && SHIPARRAY[M].ENGINE > 0 && P.DRIVEOBJ == NONE)
            P.DRIVEOBJ = OBJ;
    }
}

void BUILD_STRUCTS() {
    bool joined;
    do {
        joined = join_pass();
        PURGE_IOBJS();  // takes the structures emptied by a merge away
    } while (joined);

    for (int32_t s = IOBJHEAD; s != IOBJLIMIT; s = IOBJS[s].PRED)
        if (IOBJS[s].TYP == STRUCT && !(IOBJS[s].STATE & KILL) && !IOBJS[s].strc.LOCKED) complete_structure(s);
}

void DESTROY_STRUCT(int32_t OBJ) {
    const int32_t CODE = IOBJS[OBJ].ATTACHCODE;
    int32_t s = IOBJHEAD;
    while (s != IOBJLIMIT && !(IOBJS[s].TYP == STRUCT && IOBJS[s].ATTACHCODE == CODE)) s = IOBJS[s].PRED;
    if (s == IOBJLIMIT || (IOBJS[s].STATE & KILL)) return;
    IOBJTYP& S = IOBJS[s];

    // The pieces keep the structure's motion.
    int32_t n = 0;
    for (int32_t W = S.strc.HEADSTRUCTOBJ; in_table(W, MAXIOBJS) && n < MAXIOBJS; n++) {
        IOBJTYP& M = IOBJS[W];
        const int32_t NEXT = M.NEXTSTRUCTOBJ;
        M.ATTACHCODE = -W;
        M.ATTACHOBJ = NONE;
        M.NEXTSTRUCTOBJ = NOLINK;
        M.VANGLE = S.VANGLE;
        M.RX = S.RX;
        M.RY = S.RY;
        if (M.TYP == ASTEROID) M.pas.STRUCTNEIGHBORN = 0;
        W = NEXT;
    }
    // Dead until the next purge, and holding no member meanwhile.
    S.STATE |= KILL;
    S.ATTACHCODE = NOLINK;
    S.strc.HEADSTRUCTOBJ = NOLINK;
    S.strc.STRUCTOBJN = 0;
    S.strc.DRIVEOBJ = NONE;
}
