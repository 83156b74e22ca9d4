// The quadrant grid: square cells of QUADRANTSIZE units, taken from their pool when an object
// enters an empty place and given back when the last object leaves.  Each cell links to its
// existing neighbours, so a move into the next cell needs no search.
//
// When the cell pool is full, an object that would need a new cell stays unfiled (it takes no
// part in collisions and scans) and is marked QUADRANTWAIT, so that its next refile tries
// again; one warning per mission says so.  Nothing is ever filed into "no cell".
#include "world/pools/grid.h"

#include <cstdint>
#include <string>

#include "framework/myerror.h"
#include "world/pools/store.h"
#include "world/world.h"

static bool cell_pool_warned = false;  // this mission's warning about the full cell pool

void INIT_QOBJS() {
    cell_pool.reset();
    QCHECKCOUNTER = 0;
    cell_pool_warned = false;
}

// The neighbour slot of offset (DX, DY), each -1..1; -1 for (0, 0).
static int32_t neighbor_slot(int64_t DX, int64_t DY) {
    static constexpr int32_t SLOT[3][3] = {{3, 2, 1}, {4, -1, 0}, {5, 6, 7}};  // [DX + 1][DY + 1]
    return SLOT[DX + 1][DY + 1];
}

static bool adjacent(int64_t DX, int64_t DY) { return DX >= -1 && DX <= 1 && DY >= -1 && DY <= 1; }

int32_t GET_QOBJ(int32_t XX, int32_t YY) {
    if (cell_pool.full()) return QOBJLIMIT;
    const int32_t N = cell_pool.take();
    QOBJTYP& Q = QOBJS[N];
    Q.X = XX;
    Q.Y = YY;
    Q.ASTEROIDLIST = Q.SHIPLIST = Q.MISSLELIST = QOBJLIMIT;
    Q.QNEIGHBOR.fill(QOBJLIMIT);
    Q.QCHECK = 0;
    cell_pool.link_newest(N);

    // Coordinates far apart may differ by more than the int32 range.
    for (int32_t B = QOBJHEAD; B != QOBJLIMIT; B = QOBJS[B].PRED) {
        const int64_t DX = int64_t{XX} - QOBJS[B].X, DY = int64_t{YY} - QOBJS[B].Y;
        if (B == N || !adjacent(DX, DY)) continue;
        const int32_t k = neighbor_slot(-DX, -DY);
        if (k < 0) continue;  // a second cell of the same place: not a neighbour
        Q.QNEIGHBOR[k] = B;
        QOBJS[B].QNEIGHBOR[(k + 4) % QNEIGHBORN] = N;
    }
    return N;
}

void FREE_QOBJ(int32_t AQOBJ) {
    if (!in_table(AQOBJ, MAXQOBJS)) return;
    const QOBJTYP& Q = QOBJS[AQOBJ];
    cell_pool.give_back(AQOBJ);
    for (int32_t k = 0; k < QNEIGHBORN; k++) {
        const int32_t B = Q.QNEIGHBOR[k];
        if (B != QOBJLIMIT) QOBJS[B].QNEIGHBOR[(k + 4) % QNEIGHBORN] = QOBJLIMIT;
    }
}

// One axis: a negative coordinate is moved down by a whole cell first, so that the cut toward
// zero of the division lands in the cell below.  Positions beyond the int32 cell range stay in
// the outermost cell.
static int32_t cell_of(double C) {
    if (C < 0) C -= QUADRANTSIZE;
    const int64_t q = ROUND_INT64(C) / QUADRANTSIZE;
    if (q > INT32_MAX) return INT32_MAX;
    if (q < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(q);
}

void GET_QXY(double X, double Y, int32_t& QX, int32_t& QY) {
    QX = cell_of(X);
    QY = cell_of(Y);
}

int32_t SEARCH_QUADRANT(int32_t QX, int32_t QY) {
    for (int32_t Q = QOBJHEAD; Q != QOBJLIMIT; Q = QOBJS[Q].PRED)
        if (QOBJS[Q].X == QX && QOBJS[Q].Y == QY) return Q;
    return QOBJLIMIT;
}

int32_t SEARCH_QNEIGHBOR(int32_t Q, int32_t QX, int32_t QY) {
    if (!in_table(Q, MAXQOBJS)) return NONE;  // no cell to start from: as if far away
    const int64_t DX = int64_t{QX} - QOBJS[Q].X, DY = int64_t{QY} - QOBJS[Q].Y;
    if (!adjacent(DX, DY)) return NONE;
    const int32_t k = neighbor_slot(DX, DY);
    return k < 0 ? Q : QOBJS[Q].QNEIGHBOR[k];
}

// The list member of the kind's objects; nullptr for kinds that are never filed.
static int32_t QOBJTYP::*list_member(uint8_t TYP) {
    switch (TYP) {
        case SHIP: return &QOBJTYP::SHIPLIST;
        case MISSLE: return &QOBJTYP::MISSLELIST;
        case ASTEROID: return &QOBJTYP::ASTEROIDLIST;
        default: return nullptr;
    }
}

bool is_filed_kind(uint8_t TYP) { return list_member(TYP) != nullptr; }

int32_t* grid_list(QOBJTYP& Q, uint8_t TYP) {
    int32_t QOBJTYP::*M = list_member(TYP);
    return M ? &(Q.*M) : nullptr;
}

void INSERT_QENTRY(int32_t OBJ, int32_t Q) {
    if (!in_table(Q, MAXQOBJS)) return;
    IOBJTYP& O = IOBJS[OBJ];
    int32_t* list = grid_list(QOBJS[Q], O.TYP);
    if (list == nullptr) return;
    O.SAMEOBJNEXT = *list;
    *list = OBJ;
    O.QUADRANT = Q;
}

void DELETE_QENTRY(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    const int32_t cell = O.QUADRANT;
    O.QUADRANT = QOBJLIMIT;
    if (!in_table(cell, MAXQOBJS)) return;
    QOBJTYP& Q = QOBJS[cell];
    if (int32_t* link = grid_list(Q, O.TYP)) {
        while (*link != QOBJLIMIT && *link != OBJ) link = &IOBJS[*link].SAMEOBJNEXT;
        if (*link == OBJ) *link = O.SAMEOBJNEXT;
    }
    O.SAMEOBJNEXT = QOBJLIMIT;
    if (Q.ASTEROIDLIST == QOBJLIMIT && Q.SHIPLIST == QOBJLIMIT && Q.MISSLELIST == QOBJLIMIT) FREE_QOBJ(cell);
}

void grid_reference_xy(int32_t OBJ, double& X, double& Y) {
    const IOBJTYP& O = IOBJS[OBJ];
    int32_t at = OBJ;
    // A beam is filed where its carrier is: that is where the beam starts.  A free projectile
    // is told apart before its kind's part is read.
    if (O.TYP == MISSLE && in_table(O.ATTACHOBJ, MAXIOBJS) && O.mis.MISBEAMTYP != NONE) at = O.ATTACHOBJ;
    X = IOBJS[at].X;
    Y = IOBJS[at].Y;
}

// A new cell at (QX, QY); QOBJLIMIT when the pool is full, which is reported once per mission.
static int32_t new_cell(int32_t QX, int32_t QY) {
    const int32_t Q = GET_QOBJ(QX, QY);
    if (Q == QOBJLIMIT && !cell_pool_warned) {
        cell_pool_warned = true;
        DOWARNING("grid cells reaching limit of " + std::to_string(MAXQOBJS) +
                  ": objects in places without a cell take no part in collisions and scans");
    }
    return Q;
}

// Files unfiled OBJ in cell (QX, QY), given a lookup result Q: NONE (not adjacent) searches all
// cells, QOBJLIMIT (adjacent but missing) or a failed search makes the cell.  Without a cell the
// object waits for its next refile.
static void file_in_cell(int32_t OBJ, int32_t Q, int32_t QX, int32_t QY) {
    if (Q == NONE) Q = SEARCH_QUADRANT(QX, QY);
    if (Q == QOBJLIMIT) Q = new_cell(QX, QY);
    if (Q == QOBJLIMIT) {
        IOBJS[OBJ].SAMEOBJNEXT = QUADRANTWAIT;
        return;
    }
    INSERT_QENTRY(OBJ, Q);
}

void CHECK_QUADRANT(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    if (O.QUADRANT == QOBJLIMIT) {
        if (O.SAMEOBJNEXT == QUADRANTWAIT) MAKE_SOLID(OBJ, NONE);
        return;
    }
    double X, Y;
    grid_reference_xy(OBJ, X, Y);
    int32_t QX, QY;
    GET_QXY(X, Y, QX, QY);
    const QOBJTYP& cur = QOBJS[O.QUADRANT];
    if (cur.X == QX && cur.Y == QY) return;
    // Looked up before leaving: the old cell may be freed by it.
    int32_t Q = SEARCH_QNEIGHBOR(O.QUADRANT, QX, QY);
    DELETE_QENTRY(OBJ);
    file_in_cell(OBJ, Q, QX, QY);
}

void MAKE_GHOST(int32_t OBJ) {
    if (IOBJS[OBJ].QUADRANT != QOBJLIMIT) DELETE_QENTRY(OBJ);
    IOBJS[OBJ].SAMEOBJNEXT = QOBJLIMIT;  // a ghost on purpose waits for no cell
}

void MAKE_SOLID(int32_t OBJ, int32_t Q) {
    IOBJTYP& O = IOBJS[OBJ];
    // A kind that is never filed must not leave an empty cell behind.
    if (O.QUADRANT != QOBJLIMIT || !is_filed_kind(O.TYP)) return;
    double X, Y;
    grid_reference_xy(OBJ, X, Y);
    int32_t QX, QY;
    GET_QXY(X, Y, QX, QY);
    // The hint is a cell near the object (a projectile's source), or none (-1 or QOBJLIMIT).
    file_in_cell(OBJ, SEARCH_QNEIGHBOR(Q, QX, QY), QX, QY);
}

int32_t PROVIDE_QNEIGHBOR(int32_t Q, double X, double Y) {
    if (!in_table(Q, MAXQOBJS)) return QOBJLIMIT;  // a walk that lost its cell stops
    int32_t QX, QY;
    GET_QXY(X, Y, QX, QY);
    int32_t R = SEARCH_QNEIGHBOR(Q, QX, QY);
    if (R == QOBJLIMIT) R = new_cell(QX, QY);
    return R;
}
