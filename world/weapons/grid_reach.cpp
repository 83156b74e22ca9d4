// Cells within reach: for one pass, the live cells ranked by their place in the live list.  A
// lookup visits only the places around the point, in a table of the places of the cells' box
// when it is small, else in the grid's index of places, and sorts what it finds back into
// live-list order; a wide reach filters the whole list instead, which keeps the order.
#include "world/weapons/grid_reach.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "world/pools/grid.h"
#include "world/world.h"

namespace {

// How far outside its cell a filed object may lie: GET_QXY rounds the position first.
constexpr double CELLMARGIN = 2;

// The cells usually lie close together: then a table of every place of their bounding box
// answers a lookup with one read, and a reach is cut to the box before its places are asked.
constexpr int64_t DENSEPLACEMAXN = 16384;

constexpr int32_t CELLSAHEAD = 4;  // how far ahead the walk over the cells asks for their lists

struct REACHTYP {
    std::array<int32_t, MAXQOBJS> RANK{};  // place of a cell in the live list
    // One cell per place, and every filed ship and passive inside its cell.
    bool SOUND = false;
    std::vector<int32_t> ALL, FOUND;
    // The bounding box of the cells' places and, when it is small enough, its table of cells
    // (NONE for an empty place), row QX - MINX, column QY - MINY.
    int32_t MINX = 0, MINY = 0, MAXX = -1, MAXY = -1;
    bool DENSE = false;
    std::vector<int32_t> PLACE;
    // The span of places FOUND was made for: the ships of one cell mostly ask for the same.
    double LASTX0 = 0, LASTX1 = -1, LASTY0 = 0, LASTY1 = -1;
    bool LASTSET = false;
};

REACHTYP reach;

// No other cell has Q's place: of two, the grid's index hands out only the newer.
bool alone_at_place(int32_t Q) { return SEARCH_QUADRANT(QOBJS[Q].X, QOBJS[Q].Y) == Q; }

// The entry of place (QX, QY) inside the box in the table of places.
size_t place_index(int32_t QX, int32_t QY) {
    const int64_t H = int64_t{reach.MAXY} - reach.MINY + 1;
    return static_cast<size_t>((int64_t{QX} - reach.MINX) * H + (int64_t{QY} - reach.MINY));
}

int32_t cell_at(int32_t QX, int32_t QY) {
    if (reach.DENSE) return reach.PLACE[place_index(QX, QY)];
    const int32_t Q = SEARCH_QUADRANT(QX, QY);
    return Q == QOBJLIMIT ? NONE : Q;
}

// The objects of one list lie within the cell, grown by the margin (NaN never does).
bool list_inside(const QOBJTYP& C, int32_t HEAD) {
    const double X0 = static_cast<double>(C.X) * QUADRANTSIZE - CELLMARGIN;
    const double Y0 = static_cast<double>(C.Y) * QUADRANTSIZE - CELLMARGIN;
    const double SIDE = QUADRANTSIZE + 2 * CELLMARGIN;
    for (int32_t T = HEAD; in_table(T, MAXIOBJS); T = IOBJS[T].SAMEOBJNEXT) {
        const double X = IOBJS[T].X - X0, Y = IOBJS[T].Y - Y0;
        if (!(X >= 0 && X <= SIDE && Y >= 0 && Y <= SIDE)) return false;
    }
    return true;
}

// The cell numbers on one axis whose cells, grown by the margin, meet C - R .. C + R, clamped.
void axis_span(double C, double R, double& LO, double& HI) {
    LO = std::floor((C - R - CELLMARGIN) / QUADRANTSIZE) - 1;
    HI = std::floor((C + R + CELLMARGIN) / QUADRANTSIZE);
    LO = std::clamp(LO, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
    HI = std::clamp(HI, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
}

// The check walks the lists of every cell: the first object of each list a few cells on is
// asked for meanwhile, since the records lie scattered far beyond the cache.
[[gnu::always_inline]] inline void ask_for_cell_lists(int32_t q) {
    for (int32_t T : {QOBJS[q].SHIPLIST, QOBJS[q].ASTEROIDLIST})
        if (in_table(T, MAXIOBJS)) ask_for_lines<0>(IOBJS[T]);
}

}  // namespace

void grid_reach_prepare() {
    reach.ALL.clear();
    reach.ALL.reserve(MAXQOBJS);
    reach.FOUND.reserve(MAXQOBJS);
    reach.SOUND = true;
    // A list that runs longer than the pool comes back on itself: the walk stops there.
    cell_pool.find<brings<near_reads<ask_for_cell_lists, CELLSAHEAD>>>([](int32_t q) {
        reach.RANK[q] = static_cast<int32_t>(reach.ALL.size());
        reach.ALL.push_back(q);
        if (reach.SOUND) {
            const QOBJTYP& C = QOBJS[q];
            reach.SOUND = alone_at_place(q) && list_inside(C, C.SHIPLIST) && list_inside(C, C.ASTEROIDLIST);
        }
        return reach.ALL.size() >= MAXQOBJS;
    });
    reach.DENSE = false;
    reach.LASTSET = false;
    if (!reach.SOUND || reach.ALL.empty()) return;
    reach.MINX = reach.MAXX = QOBJS[reach.ALL[0]].X;
    reach.MINY = reach.MAXY = QOBJS[reach.ALL[0]].Y;
    for (int32_t q : reach.ALL) {
        reach.MINX = std::min(reach.MINX, QOBJS[q].X);
        reach.MAXX = std::max(reach.MAXX, QOBJS[q].X);
        reach.MINY = std::min(reach.MINY, QOBJS[q].Y);
        reach.MAXY = std::max(reach.MAXY, QOBJS[q].Y);
    }
    const int64_t W = int64_t{reach.MAXX} - reach.MINX + 1, H = int64_t{reach.MAXY} - reach.MINY + 1;
    if (W * H > DENSEPLACEMAXN) return;
    reach.PLACE.assign(static_cast<size_t>(W * H), NONE);
    for (int32_t q : reach.ALL) reach.PLACE[place_index(QOBJS[q].X, QOBJS[q].Y)] = q;
    reach.DENSE = true;
}

const std::vector<int32_t>& grid_reach_cells(double X, double Y, double REACH) {
    if (!reach.SOUND || !(REACH >= 0) || !std::isfinite(REACH) || !std::isfinite(X) || !std::isfinite(Y))
        return reach.ALL;
    double X0, X1, Y0, Y1;
    axis_span(X, REACH, X0, X1);
    axis_span(Y, REACH, Y0, Y1);
    if (reach.DENSE) {
        // No cell lies outside the box of their places.
        X0 = std::max(X0, static_cast<double>(reach.MINX));
        X1 = std::min(X1, static_cast<double>(reach.MAXX));
        Y0 = std::max(Y0, static_cast<double>(reach.MINY));
        Y1 = std::min(Y1, static_cast<double>(reach.MAXY));
    }
    if (reach.LASTSET && X0 == reach.LASTX0 && X1 == reach.LASTX1 && Y0 == reach.LASTY0 && Y1 == reach.LASTY1)
        return reach.FOUND;
    reach.LASTSET = true;
    reach.LASTX0 = X0;
    reach.LASTX1 = X1;
    reach.LASTY0 = Y0;
    reach.LASTY1 = Y1;
    reach.FOUND.clear();
    if (X0 > X1 || Y0 > Y1) return reach.FOUND;
    if ((X1 - X0 + 1) * (Y1 - Y0 + 1) > static_cast<double>(reach.ALL.size())) {
        // More places than cells: the live list filtered, in its own order.
        for (int32_t q : reach.ALL)
            if (QOBJS[q].X >= X0 && QOBJS[q].X <= X1 && QOBJS[q].Y >= Y0 && QOBJS[q].Y <= Y1) reach.FOUND.push_back(q);
        return reach.FOUND;
    }
    for (auto QX = static_cast<int64_t>(X0); QX <= static_cast<int64_t>(X1); QX++)
        for (auto QY = static_cast<int64_t>(Y0); QY <= static_cast<int64_t>(Y1); QY++) {
            const int32_t q = cell_at(static_cast<int32_t>(QX), static_cast<int32_t>(QY));
            if (q != NONE) reach.FOUND.push_back(q);
        }
    std::sort(reach.FOUND.begin(), reach.FOUND.end(),
              [](int32_t A, int32_t B) { return reach.RANK[A] < reach.RANK[B]; });
    return reach.FOUND;
}
