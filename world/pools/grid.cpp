// The quadrant grid: square cells of QUADRANTSIZE units, taken from their pool when an object
// enters an empty place and given back when the last object leaves.  Each cell links to its
// existing neighbours, so a move into the next cell needs no search.
//
// When the cell pool is full, an object that would need a new cell stays unfiled (it takes no
// part in collisions and scans) and is marked QUADRANTWAIT, so that its next refile tries
// again; one warning per mission says so.  Nothing is ever filed into "no cell".
#include "world/pools/grid.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/myerror.h"
#include "world/world.h"

// The live cells by place, kept beside the cell pool by GET_QOBJ and FREE_QOBJ: finding the cell
// of a place, or the neighbours of a new cell, looks at the few cells of one bucket instead of
// every live cell.  A bucket holds its cells newest first, as the live list does (a new cell goes
// in front, a freed one leaves the rest in order), so of two cells of one place (a fault the
// world check reports) the bucket meets first the one a walk of the live list meets first.
namespace {
constexpr int32_t PLACEBUCKETS = 4096;  // a power of two, above MAXQOBJS
struct CELLPLACESTYP {
    std::array<int32_t, PLACEBUCKETS> HEAD = filled<int32_t, PLACEBUCKETS>(QOBJLIMIT);  // newest cell, QOBJLIMIT none
    std::array<int32_t, MAXQOBJS> NEXT{};  // next older cell of the same bucket
};
CELLPLACESTYP places;  // empty before the first reset too: a test may make cells without one

uint32_t bucket_of(int64_t X, int64_t Y) {
    const uint32_t H = static_cast<uint32_t>(X) * 0x9E3779B1u ^ static_cast<uint32_t>(Y) * 0x85EBCA77u;
    return (H ^ H >> 15) & (PLACEBUCKETS - 1);
}

void index_cell(int32_t Q) {
    int32_t& head = places.HEAD[bucket_of(QOBJS[Q].X, QOBJS[Q].Y)];
    places.NEXT[Q] = head;
    head = Q;
}

// A bucket holds each cell once, so no walk of one takes more steps than there are cells: the
// bound only keeps a world broken by hand from hanging.
void unindex_cell(int32_t Q) {
    int32_t* link = &places.HEAD[bucket_of(QOBJS[Q].X, QOBJS[Q].Y)];
    for (int32_t steps = 0; in_table(*link, MAXQOBJS) && steps < MAXQOBJS; link = &places.NEXT[*link], steps++)
        if (*link == Q) {
            *link = places.NEXT[Q];
            return;
        }
}

// The cells at (X, Y), newest first, each handed to SEEN; none for a place outside the cell
// range.
template <class SEEN>
void cells_at(int64_t X, int64_t Y, SEEN&& seen) {
    if (X < INT32_MIN || X > INT32_MAX || Y < INT32_MIN || Y > INT32_MAX) return;
    int32_t steps = 0;
    for (int32_t Q = places.HEAD[bucket_of(X, Y)]; in_table(Q, MAXQOBJS) && steps < MAXQOBJS;
         Q = places.NEXT[Q], steps++)
        if (QOBJS[Q].X == X && QOBJS[Q].Y == Y) seen(Q);
}
}  // namespace

std::vector<std::string> cell_place_faults(const std::vector<uint8_t>& LIVE) {
    std::vector<std::string> faults;
    std::vector<int32_t> seen(MAXQOBJS, 0);
    char line[160];
    for (int32_t b = 0; b < PLACEBUCKETS; b++) {
        int32_t steps = 0;
        for (int32_t Q = places.HEAD[b]; Q != QOBJLIMIT; Q = places.NEXT[Q]) {
            if (!in_table(Q, MAXQOBJS) || ++steps > MAXQOBJS) {
                std::snprintf(line, sizeof line, "place index: bucket %d holds %d, or loops", b, Q);
                faults.emplace_back(line);
                break;
            }
            seen[Q]++;
            if (!LIVE[Q]) {
                std::snprintf(line, sizeof line, "cell %d: in the place index, but no live cell", Q);
                faults.emplace_back(line);
            } else if (bucket_of(QOBJS[Q].X, QOBJS[Q].Y) != static_cast<uint32_t>(b)) {
                std::snprintf(line, sizeof line, "cell %d: in the place index under another place than (%d, %d)", Q,
                              QOBJS[Q].X, QOBJS[Q].Y);
                faults.emplace_back(line);
            }
        }
    }
    for (int32_t Q = 0; Q < MAXQOBJS; Q++)
        if (LIVE[Q] && seen[Q] != 1) {
            std::snprintf(line, sizeof line, "cell %d: in the place index %d times", Q, seen[Q]);
            faults.emplace_back(line);
        }
    return faults;
}

void INIT_QOBJS() {
    cell_pool.reset();
    PLAY.QCHECKCOUNTER = 0;
    PLAY.CELLPOOLWARNED = false;
    places.HEAD.fill(QOBJLIMIT);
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

    // Each cell around links to the new one; of two at one place the older is its neighbour, as
    // the last a walk of the live list would meet.  A cell of the same place is no neighbour.
    for (int64_t DX = -1; DX <= 1; DX++)
        for (int64_t DY = -1; DY <= 1; DY++) {
            const int32_t k = neighbor_slot(DX, DY);
            if (k < 0) continue;
            int32_t oldest = QOBJLIMIT;
            cells_at(int64_t{XX} + DX, int64_t{YY} + DY, [&](int32_t B) {
                QOBJS[B].QNEIGHBOR[(k + 4) % QNEIGHBORN] = N;
                oldest = B;
            });
            Q.QNEIGHBOR[k] = oldest;
        }
    index_cell(N);
    return N;
}

void FREE_QOBJ(int32_t AQOBJ) {
    if (!in_table(AQOBJ, MAXQOBJS)) return;
    const QOBJTYP& Q = QOBJS[AQOBJ];
    unindex_cell(AQOBJ);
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
    int32_t newest = QOBJLIMIT;
    cells_at(QX, QY, [&](int32_t Q) {
        if (newest == QOBJLIMIT) newest = Q;
    });
    return newest;
}

int32_t SEARCH_QNEIGHBOR(int32_t Q, int32_t QX, int32_t QY) {
    if (!in_table(Q, MAXQOBJS)) return NONE;  // no cell to start from: as if far away
    const int64_t DX = int64_t{QX} - QOBJS[Q].X, DY = int64_t{QY} - QOBJS[Q].Y;
    if (!adjacent(DX, DY)) return NONE;
    const int32_t k = neighbor_slot(DX, DY);
    return k < 0 ? Q : QOBJS[Q].QNEIGHBOR[k];
}

int32_t QOBJTYP::*grid_list_member(uint8_t TYP) {
    switch (TYP) {
        case SHIP: return &QOBJTYP::SHIPLIST;
        case MISSLE: return &QOBJTYP::MISSLELIST;
        case ASTEROID: return &QOBJTYP::ASTEROIDLIST;
        default: return nullptr;
    }
}

bool is_filed_kind(uint8_t TYP) { return grid_list_member(TYP) != nullptr; }

void list_filed(uint8_t TYP, std::vector<FILEDTYP>& OUT) {
    OUT.clear();
    int32_t QOBJTYP::*const LIST = grid_list_member(TYP);
    if (LIST == nullptr) return;
    // No object is on two lists: more than the pool holds is a looped list.
    for (int32_t Q = QOBJHEAD; in_table(Q, MAXQOBJS); Q = QOBJS[Q].PRED)
        for (int32_t I = QOBJS[Q].*LIST; in_table(I, MAXIOBJS) && OUT.size() < MAXIOBJS; I = IOBJS[I].SAMEOBJNEXT)
            OUT.push_back({I, Q});
}

int32_t* grid_list(QOBJTYP& Q, uint8_t TYP) {
    int32_t QOBJTYP::*M = grid_list_member(TYP);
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
    if (Q == QOBJLIMIT && !PLAY.CELLPOOLWARNED) {
        PLAY.CELLPOOLWARNED = true;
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
