// STAND-IN, TO BE DELETED AT MERGE.  The grid routines below and VALIDATE_WORLD are being
// written on other branches (korobjs_grid.cpp, korobjs_validate.cpp); this file only lets the
// motion pass, its tests and the world benchmark link and run before those arrive.  It keeps
// to the grid's documented rules so that motion refiles objects as it will after the merge.
// Delete this file when merging: the real routines carry the same names and the link then
// fails on the duplicates until it is gone.
#include <algorithm>
#include <iterator>
#include <string>

#include "world/korobjs.h"

namespace {

// The neighbour slot of the cell at offset (DX, DY), each -1..1; -1 for the cell itself.
int32_t neighbor_slot(int32_t DX, int32_t DY) {
    static const int32_t SLOT[3][3] = {{3, 2, 1}, {4, -1, 0}, {5, 6, 7}};   // [DX + 1][DY + 1]
    return SLOT[DX + 1][DY + 1];
}

int32_t cell_coordinate(double C) {
    if (C < 0) C -= QUADRANTSIZE;
    int64_t Q = ROUND_INT64(C) / QUADRANTSIZE;
    return static_cast<int32_t>(Q);
}

int32_t* cell_list_of(QOBJTYP& Q, uint8_t TYP) {
    switch (TYP) {
        case SHIP: return &Q.SHIPLIST;
        case MISSLE: return &Q.MISSLELIST;
        case ASTEROID: return &Q.ASTEROIDLIST;
        default: return nullptr;
    }
}

void reference_position(int32_t OBJ, double& X, double& Y) {
    const IOBJTYP& O = IOBJS[OBJ];
    X = O.X;
    Y = O.Y;
    if (O.TYP == MISSLE && O.mis.MISBEAMTYP != NONE && in_table(O.ATTACHOBJ, MAXIOBJS)) {
        X = IOBJS[O.ATTACHOBJ].X;
        Y = IOBJS[O.ATTACHOBJ].Y;
    }
}

// The cell (QX, QY) from a neighbour lookup's answer Q: missing next door, or farther away.
int32_t provide_cell(int32_t Q, int32_t QX, int32_t QY) {
    if (Q == NONE) Q = SEARCH_QUADRANT(QX, QY);
    if (Q == QOBJLIMIT) Q = GET_QOBJ(QX, QY);
    return Q;
}

}  // namespace

void GET_QXY(double X, double Y, int32_t& QX, int32_t& QY) {
    QX = cell_coordinate(X);
    QY = cell_coordinate(Y);
}

int32_t GET_QOBJ(int32_t XX, int32_t YY) {
    if (QOBJFREE >= MAXQOBJS) return QOBJLIMIT;
    QOBJN++;
    if (QOBJN > QOBJMAXN) QOBJMAXN = QOBJN;
    int32_t N = QOBJFREE;
    QOBJTYP& Q = QOBJS[N];
    int32_t FREENEXT = Q.NEXT;
    Q.X = XX;
    Q.Y = YY;
    Q.ASTEROIDLIST = Q.SHIPLIST = Q.MISSLELIST = QOBJLIMIT;
    Q.QNEIGHBOR.fill(QOBJLIMIT);
    Q.QCHECK = 0;
    if (QOBJHEAD != QOBJLIMIT) QOBJS[QOBJHEAD].NEXT = N;
    Q.PRED = QOBJHEAD;
    QOBJHEAD = N;
    QOBJFREE = FREENEXT;
    for (int32_t B = QOBJHEAD; B != QOBJLIMIT; B = QOBJS[B].PRED) {
        int32_t DX = XX - QOBJS[B].X, DY = YY - QOBJS[B].Y;
        if (B == N || DX < -1 || DX > 1 || DY < -1 || DY > 1) continue;
        int32_t K = neighbor_slot(-DX, -DY);
        Q.QNEIGHBOR[K] = B;
        QOBJS[B].QNEIGHBOR[(K + 4) % QNEIGHBORN] = N;
    }
    return N;
}

int32_t SEARCH_QUADRANT(int32_t QX, int32_t QY) {
    for (int32_t B = QOBJHEAD; B != QOBJLIMIT; B = QOBJS[B].PRED)
        if (QOBJS[B].X == QX && QOBJS[B].Y == QY) return B;
    return QOBJLIMIT;
}

int32_t SEARCH_QNEIGHBOR(int32_t Q, int32_t QX, int32_t QY) {
    int64_t DX = static_cast<int64_t>(QX) - QOBJS[Q].X, DY = static_cast<int64_t>(QY) - QOBJS[Q].Y;
    if (DX < -1 || DX > 1 || DY < -1 || DY > 1) return NONE;
    int32_t K = neighbor_slot(static_cast<int32_t>(DX), static_cast<int32_t>(DY));
    return K < 0 ? Q : QOBJS[Q].QNEIGHBOR[K];
}

void INSERT_QENTRY(int32_t OBJ, int32_t Q) {
    if (!in_table(Q, MAXQOBJS)) return;   // full cell pool: left unfiled
    int32_t* HEAD = cell_list_of(QOBJS[Q], IOBJS[OBJ].TYP);
    if (HEAD == nullptr) return;
    IOBJS[OBJ].SAMEOBJNEXT = *HEAD;
    *HEAD = OBJ;
    IOBJS[OBJ].QUADRANT = Q;
}

void CHECK_QUADRANT(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    if (O.QUADRANT == QOBJLIMIT) return;
    double X, Y;
    reference_position(OBJ, X, Y);
    int32_t QX, QY;
    GET_QXY(X, Y, QX, QY);
    if (QX == QOBJS[O.QUADRANT].X && QY == QOBJS[O.QUADRANT].Y) return;
    int32_t Q = SEARCH_QNEIGHBOR(O.QUADRANT, QX, QY);
    DELETE_QENTRY(OBJ);
    INSERT_QENTRY(OBJ, provide_cell(Q, QX, QY));
}

void MAKE_SOLID(int32_t OBJ, int32_t Q) {
    if (IOBJS[OBJ].QUADRANT != QOBJLIMIT) return;
    int32_t QX, QY;
    GET_QXY(IOBJS[OBJ].X, IOBJS[OBJ].Y, QX, QY);
    if (Q == QOBJLIMIT) Q = NONE;
    if (Q != NONE) Q = SEARCH_QNEIGHBOR(Q, QX, QY);
    INSERT_QENTRY(OBJ, provide_cell(Q, QX, QY));
}

// The checks motion relies on: the live list and its count, references between live objects,
// grid filing and neighbour links.
std::string VALIDATE_WORLD() {
    std::string FAULTS;
    static bool LIVE[MAXIOBJS];
    std::fill(std::begin(LIVE), std::end(LIVE), false);
    int32_t N = 0;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        if (!in_table(i, MAXIOBJS) || LIVE[i]) {
            FAULTS += "object list broken at " + std::to_string(i) + "\n";
            break;
        }
        LIVE[i] = true;
        N++;
    }
    if (N != IOBJN) FAULTS += "object list holds " + std::to_string(N) + ", IOBJN " + std::to_string(IOBJN) + "\n";
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        if (!LIVE[i]) continue;
        const IOBJTYP& O = IOBJS[i];
        auto check_ref = [&](const char* FIELD, int32_t R) {
            if (R >= 0 && (!in_table(R, MAXIOBJS) || !LIVE[R]))
                FAULTS += "object " + std::to_string(i) + " " + FIELD + " names free slot " + std::to_string(R) + "\n";
        };
        check_ref("ATTACHOBJ", O.ATTACHOBJ);
        check_ref("PARENT", O.PARENT);
        if (O.TYP == SHIP) check_ref("GUIDINGOBJ", O.ship.GUIDINGOBJ);
        if (O.TYP == STRUCT) check_ref("DRIVEOBJ", O.strc.DRIVEOBJ);
        if (O.QUADRANT == QOBJLIMIT) continue;
        double X, Y;
        reference_position(i, X, Y);
        int32_t QX, QY;
        GET_QXY(X, Y, QX, QY);
        if (!in_table(O.QUADRANT, MAXQOBJS) || QOBJS[O.QUADRANT].X != QX || QOBJS[O.QUADRANT].Y != QY) {
            FAULTS += "object " + std::to_string(i) + " filed outside its cell\n";
            continue;
        }
        int32_t* HEAD = cell_list_of(QOBJS[O.QUADRANT], O.TYP);
        int32_t E = HEAD == nullptr ? QOBJLIMIT : *HEAD;
        int32_t STEPS = 0;
        while (E != QOBJLIMIT && E != i && in_table(E, MAXIOBJS) && STEPS++ < MAXIOBJS) E = IOBJS[E].SAMEOBJNEXT;
        if (E != i) FAULTS += "object " + std::to_string(i) + " missing from its cell list\n";
    }
    for (int32_t Q = QOBJHEAD; Q != QOBJLIMIT; Q = QOBJS[Q].PRED)
        for (int32_t K = 0; K < QNEIGHBORN; K++) {
            int32_t B = QOBJS[Q].QNEIGHBOR[K];
            if (B != QOBJLIMIT && (!in_table(B, MAXQOBJS) || QOBJS[B].QNEIGHBOR[(K + 4) % QNEIGHBORN] != Q))
                FAULTS += "cell " + std::to_string(Q) + " neighbour " + std::to_string(K) + " not mutual\n";
        }
    return FAULTS;
}
