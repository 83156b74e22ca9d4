// The quadrant grid: cells of positions, filing and refiling as objects move, neighbour links,
// cells provided for a walk, a full cell pool, and the world check's grid faults.
#include "world/pools/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "framework/mylog.h"
#include "support/krtest.h"
#include "world/pools/store.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

// A new object of kind TYP at exactly (X, Y), filed in the grid.
int32_t solid(uint8_t TYP, double X, double Y) { return enter_object(TYP, X, Y, 0, {.SOLID = true}); }

struct CELLXY {
    int32_t X, Y;
    bool operator==(const CELLXY&) const = default;
};
std::ostream& operator<<(std::ostream& S, const CELLXY& C) { return S << "(" << C.X << ", " << C.Y << ")"; }

CELLXY cell_xy(int32_t Q) { return {QOBJS[Q].X, QOBJS[Q].Y}; }

// The objects of a cell list, head first.
std::vector<int32_t> listed(int32_t HEAD) {
    std::vector<int32_t> V;
    for (int32_t i = HEAD; i != NOLINK && V.size() <= MAXIOBJS; i = IOBJS[i].SAMEOBJNEXT) V.push_back(i);
    return V;
}

using Grid = TestWorld;

constexpr int32_t BIG = std::numeric_limits<int32_t>::max(), SMALL = std::numeric_limits<int32_t>::min();

}  // namespace

// ---- cells of positions ----

TEST_F(Grid, PositionsLieInTheCellsOfTheTable) {
    struct CASE {
        double P;
        int32_t CELL;
    };
    const std::vector<CASE> cases = {
        {0, 0},
        {-0.0, 0},
        {1023, 0},
        {1024, 1},
        {2047, 1},
        {2048, 2},
        {-1, -1},
        {-0.4, -1},
        {-1023, -1},
        {-1024, -2},
        {-2048, -3},
        // rounded before the division, ties to even
        {1023.6, 1},
        {1023.5, 1},
        {1022.5, 0},
        {1023.4, 0},
        {-1023.4, -1},
        {-1023.5, -2},
        {-0.5, -1},
        // beyond the cell range, and no number at all
        {1e300, BIG},
        {-1e300, SMALL},
        {INFINITY, BIG},
        {-INFINITY, SMALL},
        {NAN, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.P);
        int32_t QX = 99, QY = 99;
        GET_QXY(c.P, 5000, QX, QY);
        EXPECT_EQ(QX, c.CELL);
        EXPECT_EQ(QY, 4);
        GET_QXY(-5000, c.P, QX, QY);
        EXPECT_EQ(QX, -5);
        EXPECT_EQ(QY, c.CELL);

        // A ship there is filed in the list of a cell with those coordinates.
        const int32_t S = solid(SHIP, c.P, -c.P);
        ASSERT_NE(IOBJS[S].QUADRANT, NOLINK);
        int32_t EX, EY;
        GET_QXY(c.P, -c.P, EX, EY);
        EXPECT_EQ(cell_xy(IOBJS[S].QUADRANT), (CELLXY{EX, EY}));
        EXPECT_EQ(listed(QOBJS[IOBJS[S].QUADRANT].SHIPLIST), std::vector<int32_t>{S});
        EXPECT_EQ(VALIDATE_WORLD(), "");
        FREE_IOBJ(S);
        EXPECT_EQ(QOBJN, 0) << "the cell of the last object goes back to the pool";
    }
}

TEST_F(Grid, OnlyShipsProjectilesAndPassivesAreFiledEachInTheListOfItsKind) {
    struct CASE {
        uint8_t TYP;
        int32_t QOBJTYP::*LIST;  // nullptr: never filed
    };
    const std::vector<CASE> cases = {
        {SHIP, &QOBJTYP::SHIPLIST},
        {MISSLE, &QOBJTYP::MISSLELIST},
        {ASTEROID, &QOBJTYP::ASTEROIDLIST},
        {STRUCT, nullptr},
        {GUN, nullptr},
        {EFFECT, nullptr},
        {TEXPLOSION, nullptr},
        {PLACEHOLDER, nullptr},
    };
    const int32_t anchor = solid(SHIP, 100, 100);
    const int32_t Q = IOBJS[anchor].QUADRANT;
    for (const CASE& c : cases) {
        SCOPED_TRACE(int(c.TYP));
        const int32_t A = enter_object(c.TYP, 200, 200);
        const int32_t B = enter_object(c.TYP, 300, 300);
        INSERT_QENTRY(A, Q);
        MAKE_SOLID(B, Q);
        if (c.LIST) {
            EXPECT_EQ(IOBJS[A].QUADRANT, Q);
            EXPECT_EQ(IOBJS[B].QUADRANT, Q);
            const std::vector<int32_t> expected =
                c.TYP == SHIP ? std::vector<int32_t>{B, A, anchor} : std::vector<int32_t>{B, A};
            EXPECT_EQ(listed(QOBJS[Q].*c.LIST), expected) << "newest first";
        } else {
            EXPECT_EQ(IOBJS[A].QUADRANT, NOLINK);
            EXPECT_EQ(IOBJS[B].QUADRANT, NOLINK);
            move_and_refile(B, 5000, 5000);
            EXPECT_EQ(IOBJS[B].QUADRANT, NOLINK);
            EXPECT_EQ(QOBJN, 1) << "no empty cell is left behind for an object that is never filed";
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");
        FREE_IOBJ(A);
        FREE_IOBJ(B);
    }
    EXPECT_EQ(listed(QOBJS[Q].SHIPLIST), std::vector<int32_t>{anchor});
    EXPECT_EQ(QOBJS[Q].MISSLELIST, NOLINK);
    EXPECT_EQ(QOBJS[Q].ASTEROIDLIST, NOLINK);
}

TEST_F(Grid, UnfilingFromTheMiddleOfAListKeepsTheRestAndTheLastOneFreesTheCell) {
    const int32_t A = solid(ASTEROID, 10, 10), B = solid(ASTEROID, 20, 20), C = solid(ASTEROID, 30, 30);
    const int32_t Q = IOBJS[A].QUADRANT;
    ASSERT_EQ(listed(QOBJS[Q].ASTEROIDLIST), (std::vector<int32_t>{C, B, A}));
    MAKE_GHOST(B);
    EXPECT_EQ(IOBJS[B].QUADRANT, NOLINK);
    EXPECT_EQ(listed(QOBJS[Q].ASTEROIDLIST), (std::vector<int32_t>{C, A}));
    MAKE_GHOST(B);        // a ghost stays a ghost
    MAKE_SOLID(A, NONE);  // a filed object stays where it is
    EXPECT_EQ(listed(QOBJS[Q].ASTEROIDLIST), (std::vector<int32_t>{C, A}));
    EXPECT_EQ(VALIDATE_WORLD(), "");
    MAKE_GHOST(C);
    MAKE_GHOST(A);
    EXPECT_EQ(QOBJN, 0);
    EXPECT_EQ(QOBJHEAD, NOLINK);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// ---- moving between cells ----

TEST_F(Grid, MovingIntoAMissingNextCellMakesItLinksItAndFreesTheEmptiedCell) {
    const int32_t S = solid(SHIP, 500, 500);
    const int32_t stay = solid(MISSLE, 600, 600);
    const int32_t Q0 = IOBJS[S].QUADRANT;

    move_and_refile(S, 1500, 500);
    const int32_t Q1 = IOBJS[S].QUADRANT;
    ASSERT_NE(Q1, Q0);
    EXPECT_EQ(cell_xy(Q1), (CELLXY{1, 0}));
    EXPECT_EQ(QOBJS[Q0].QNEIGHBOR[6], Q1) << "(1, 0) is slot 6 of (0, 0)";
    EXPECT_EQ(QOBJS[Q1].QNEIGHBOR[2], Q0) << "and (0, 0) is slot 2 of (1, 0)";
    EXPECT_EQ(QOBJS[Q0].SHIPLIST, NOLINK);
    EXPECT_EQ(listed(QOBJS[Q0].MISSLELIST), std::vector<int32_t>{stay});
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // The projectile follows: (0, 0) empties and goes, and (1, 0) loses its link to it.
    move_and_refile(stay, 1600, 600);
    EXPECT_EQ(IOBJS[stay].QUADRANT, Q1);
    EXPECT_EQ(QOBJN, 1);
    EXPECT_EQ(QOBJS[Q1].QNEIGHBOR[2], NOLINK);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // A move inside the cell changes nothing.
    move_and_refile(S, 2047, 1023);
    EXPECT_EQ(IOBJS[S].QUADRANT, Q1);
    EXPECT_EQ(QOBJN, 1);
}

TEST_F(Grid, MovingIntoAnExistingNextCellUsesIt) {
    const int32_t S = solid(SHIP, 500, 500);
    const int32_t there = solid(ASTEROID, 500, -500);
    const int32_t Q = IOBJS[there].QUADRANT;
    EXPECT_EQ(QOBJS[IOBJS[S].QUADRANT].QNEIGHBOR[4], Q);
    move_and_refile(S, 700, -10);
    EXPECT_EQ(IOBJS[S].QUADRANT, Q);
    EXPECT_EQ(QOBJN, 1);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Grid, AJumpOfSeveralCellsFindsTheCellThereOrMakesIt) {
    const int32_t S = solid(SHIP, 500, 500);
    const int32_t far = solid(ASTEROID, 5 * 1024 + 10, 5 * 1024 + 10);
    const int32_t QFAR = IOBJS[far].QUADRANT;
    EXPECT_EQ(SEARCH_QNEIGHBOR(IOBJS[S].QUADRANT, 5, 5), NONE);

    move_and_refile(S, 5 * 1024 + 500, 5 * 1024 + 500);
    EXPECT_EQ(IOBJS[S].QUADRANT, QFAR);
    EXPECT_EQ(listed(QOBJS[QFAR].SHIPLIST), std::vector<int32_t>{S});
    EXPECT_EQ(QOBJN, 1);

    move_and_refile(S, -3 * 1024 - 1, 40 * 1024);
    EXPECT_EQ(cell_xy(IOBJS[S].QUADRANT), (CELLXY{-4, 40}));
    EXPECT_EQ(QOBJN, 2);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Grid, ASolidObjectStartsFromItsHintCellWhenThatIsNear) {
    const int32_t src = solid(SHIP, 500, 500);
    const int32_t Q = IOBJS[src].QUADRANT;
    struct CASE {
        double X, Y;
        int32_t HINT;
        CELLXY CELL;
    };
    const std::vector<CASE> cases = {
        {600, 600, Q, {0, 0}},       // the hint itself
        {-600, 1600, Q, {-1, 1}},    // next to it, made
        {9000, 9000, Q, {8, 8}},     // far from it
        {700, 700, NOLINK, {0, 0}},  // no hint
        {-5000, 0, NONE, {-5, 0}},
    };
    for (const CASE& c : cases) {
        const int32_t P = enter_object(MISSLE, c.X, c.Y);
        MAKE_SOLID(P, c.HINT);
        ASSERT_NE(IOBJS[P].QUADRANT, NOLINK);
        EXPECT_EQ(cell_xy(IOBJS[P].QUADRANT), c.CELL);
    }
    EXPECT_EQ(QOBJN, 4);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Grid, ABeamIsFiledWhereItsCarrierIs) {
    const int32_t gun = enter_object(GUN, 100, 100);
    const int32_t beam = enter_object(MISSLE, 3000, 100);
    IOBJS[beam].ATTACHOBJ = gun;
    IOBJS[beam].mis.MISBEAMTYP = 0;
    MAKE_SOLID(beam, NONE);
    ASSERT_NE(IOBJS[beam].QUADRANT, NOLINK);
    EXPECT_EQ(cell_xy(IOBJS[beam].QUADRANT), (CELLXY{0, 0}));

    move_and_refile(beam, 9000, 9000);  // the beam's own end moves: no refile
    EXPECT_EQ(cell_xy(IOBJS[beam].QUADRANT), (CELLXY{0, 0}));
    IOBJS[gun].X = -100;
    CHECK_QUADRANT(beam);
    EXPECT_EQ(cell_xy(IOBJS[beam].QUADRANT), (CELLXY{-1, 0}));
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// ---- neighbour links ----

TEST_F(Grid, NewCellsLinkBothWaysToEveryCellAroundAndAFreedCellUnlinksFromAll) {
    // A 3 x 3 block filled in a scattered order, the centre last.
    const std::vector<CELLXY> order = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}, {0, 0}};
    std::vector<int32_t> objs;
    for (const CELLXY& c : order) objs.push_back(solid(SHIP, c.X * 1024 + 512, c.Y * 1024 + 512));
    const int32_t centre = IOBJS[objs.back()].QUADRANT;
    const int32_t DX[8] = {0, -1, -1, -1, 0, 1, 1, 1}, DY[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    for (int32_t k = 0; k < QNEIGHBORN; k++) {
        SCOPED_TRACE(k);
        const int32_t B = QOBJS[centre].QNEIGHBOR[k];
        ASSERT_NE(B, NOLINK);
        EXPECT_EQ(cell_xy(B), (CELLXY{DX[k], DY[k]}));
        EXPECT_EQ(QOBJS[B].QNEIGHBOR[(k + 4) % 8], centre);
        EXPECT_EQ(SEARCH_QNEIGHBOR(centre, DX[k], DY[k]), B);
    }
    EXPECT_EQ(SEARCH_QNEIGHBOR(centre, 0, 0), centre);
    EXPECT_EQ(SEARCH_QNEIGHBOR(centre, 2, 0), NONE);
    EXPECT_EQ(SEARCH_QUADRANT(1, -1), IOBJS[objs[2]].QUADRANT);
    EXPECT_EQ(SEARCH_QUADRANT(2, 2), NOLINK);
    // A corner sees three cells of the block and nothing outside it.
    const int32_t corner = IOBJS[objs[0]].QUADRANT;  // (1, 1)
    int32_t linked = 0;
    for (int32_t B : QOBJS[corner].QNEIGHBOR) linked += B != NOLINK;
    EXPECT_EQ(linked, 3);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    FREE_IOBJ(objs.back());
    EXPECT_EQ(QOBJN, 8);
    for (int32_t k = 0; k < QNEIGHBORN; k++) {
        const int32_t B = SEARCH_QUADRANT(DX[k], DY[k]);
        EXPECT_EQ(QOBJS[B].QNEIGHBOR[(k + 4) % 8], NOLINK) << "cell at slot " << k;
    }
    EXPECT_EQ(VALIDATE_WORLD(), "");
    // The slot comes back for the next cell, freshly linked.
    const int32_t again = solid(ASTEROID, 512, 512);
    EXPECT_EQ(IOBJS[again].QUADRANT, centre);
    EXPECT_EQ(QOBJS[SEARCH_QUADRANT(-1, 0)].QNEIGHBOR[6], centre);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Grid, ProvidedNeighbourCellsAreMadeWhenMissingAndStayWhileEmpty) {
    const int32_t S = solid(SHIP, 100, 100);
    const int32_t Q = IOBJS[S].QUADRANT;
    EXPECT_EQ(PROVIDE_QNEIGHBOR(Q, 900, 900), Q) << "the position lies in Q itself";
    EXPECT_EQ(PROVIDE_QNEIGHBOR(Q, 5000, 100), NONE) << "farther than the next cell";
    EXPECT_EQ(QOBJN, 1);

    const int32_t R = PROVIDE_QNEIGHBOR(Q, 1536, -512);
    ASSERT_TRUE(in_table(R, MAXQOBJS));
    EXPECT_EQ(cell_xy(R), (CELLXY{1, -1}));
    EXPECT_EQ(QOBJS[Q].QNEIGHBOR[5], R);
    EXPECT_EQ(QOBJS[R].QNEIGHBOR[1], Q);
    EXPECT_EQ(QOBJS[R].SHIPLIST, NOLINK);
    EXPECT_EQ(QOBJS[R].MISSLELIST, NOLINK);
    EXPECT_EQ(QOBJS[R].ASTEROIDLIST, NOLINK);
    EXPECT_EQ(PROVIDE_QNEIGHBOR(Q, 2000, -1), R) << "asked again, the same cell";
    // A walk goes on from the provided cell.
    const int32_t R2 = PROVIDE_QNEIGHBOR(R, 2600, -512);
    EXPECT_EQ(cell_xy(R2), (CELLXY{2, -1}));
    EXPECT_EQ(QOBJN, 3);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // The empty cell stays until an object has entered and left it.
    move_and_refile(S, 1100, -100);
    EXPECT_EQ(IOBJS[S].QUADRANT, R);
    EXPECT_EQ(QOBJN, 2) << "(0, 0) emptied and went; (1, -1) now holds the ship";
    move_and_refile(S, 100, 100);
    EXPECT_EQ(SEARCH_QUADRANT(1, -1), NOLINK);
    EXPECT_EQ(SEARCH_QUADRANT(2, -1), R2);
    EXPECT_EQ(VALIDATE_WORLD(), "");
    EXPECT_EQ(PROVIDE_QNEIGHBOR(NOLINK, 0, 0), NOLINK) << "no cell to walk on from";
}

// ---- a full cell pool ----

TEST_F(Grid, AFullCellPoolLeavesObjectsUnfiledUntilARefileFindsACellAndWarnsOncePerMission) {
    TempDir dir;
    LOGCREATE(dir.path, "log.txt");
    const int32_t warnings = WARNINGCOUNTER();
    // One passive in each of 2500 cells along a row.
    std::vector<int32_t> rocks;
    for (int32_t i = 0; i < MAXQOBJS; i++) rocks.push_back(solid(ASTEROID, i * 1024.0, 0));
    ASSERT_EQ(QOBJN, MAXQOBJS);
    EXPECT_EQ(QOBJMAXN, MAXQOBJS);
    EXPECT_EQ(GET_QOBJ(0, 7), NOLINK);
    EXPECT_EQ(QOBJN, MAXQOBJS);
    EXPECT_EQ(WARNINGCOUNTER(), warnings) << "asking the pool itself is silent";

    const int32_t S = solid(SHIP, 0, 5000);
    EXPECT_EQ(IOBJS[S].QUADRANT, NOLINK);
    const int32_t T = solid(SHIP, 0, -5000);
    EXPECT_EQ(IOBJS[T].QUADRANT, NOLINK);
    // A filed object that moves to a place without a cell leaves the grid (its old cell keeps
    // a ship, so no cell comes free).
    solid(SHIP, 10 * 1024 + 5, 0);
    move_and_refile(rocks[10], 10 * 1024, 1024);
    EXPECT_EQ(IOBJS[rocks[10]].QUADRANT, NOLINK);
    EXPECT_EQ(PROVIDE_QNEIGHBOR(IOBJS[rocks[20]].QUADRANT, 20 * 1024, 1024), NOLINK);
    EXPECT_EQ(VALIDATE_WORLD(), "");
    EXPECT_EQ(WARNINGCOUNTER(), warnings + 1);
    const std::vector<std::string> log = log_texts(dir.path + "/log.txt");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0],
              "WARNING: grid cells reaching limit of 2500: objects in places without a cell take no part "
              "in collisions and scans");

    // Moving into a place that has a cell, the object is filed again, the pool still full.
    move_and_refile(S, 5 * 1024 + 100, 100);
    ASSERT_NE(IOBJS[S].QUADRANT, NOLINK);
    EXPECT_EQ(cell_xy(IOBJS[S].QUADRANT), (CELLXY{5, 0}));

    // Once a cell comes free, the next refile takes it; a ghost made on purpose stays out.
    MAKE_GHOST(T);
    MAKE_GHOST(rocks[30]);
    move_and_refile(rocks[10], 10 * 1024 + 10, 1024);
    ASSERT_NE(IOBJS[rocks[10]].QUADRANT, NOLINK);
    EXPECT_EQ(cell_xy(IOBJS[rocks[10]].QUADRANT), (CELLXY{10, 1}));
    MAKE_GHOST(rocks[40]);
    move_and_refile(T, 10, -5000);
    EXPECT_EQ(IOBJS[T].QUADRANT, NOLINK);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // The next mission warns again.
    reset_test_world();
    for (int32_t i = 0; i <= MAXQOBJS; i++) solid(ASTEROID, 0, i * 1024.0);
    EXPECT_EQ(WARNINGCOUNTER(), warnings + 2);
    reset_mylog();
}

// ---- the world check ----

TEST_F(Grid, TheWorldCheckReportsEachBrokenGridRule) {
    struct CASE {
        const char* NAME;
        std::function<void(int32_t A, int32_t B, int32_t C)> BREAK;  // ships A, B in (0,0), C in (1,0); the gun is 4
        std::string FAULT;
    };
    const std::vector<CASE> cases = {
        {"moved without a refile", [](int32_t A, int32_t, int32_t) { IOBJS[A].X = -10; },
         "object 1: at (-10, 100) belongs in cell (-1, 0), filed in cell 0 at (0, 0)"},
        {"missing from its cell list",
         [](int32_t, int32_t B, int32_t) { QOBJS[IOBJS[B].QUADRANT].SHIPLIST = IOBJS[B].SAMEOBJNEXT; },
         "object 2: QUADRANT 0, but it is in no list of that cell"},
        {"a list names a free slot", [](int32_t A, int32_t, int32_t) { IOBJS[A].SAMEOBJNEXT = 9000; },
         "cell 0: its list of kind 0 names 9000, which is no live object"},
        {"in the list of another kind",
         [](int32_t A, int32_t, int32_t) {
             IOBJS[A].TYP = ASTEROID;
             make_kind_part(IOBJS[A]);
         },
         "cell 0: object 1 of kind 6 in the list of kind 0"},
        {"a list entry naming another cell",
         [](int32_t, int32_t, int32_t C) {
             QOBJS[0].MISSLELIST = C;
             IOBJS[C].TYP = MISSLE;
             make_kind_part(IOBJS[C]);
         },
         "cell 0: object 3 in its list has QUADRANT 1"},
        {"filed twice", [](int32_t A, int32_t, int32_t C) { IOBJS[C].SAMEOBJNEXT = A; },
         "cell 1: object 1 is in a cell list twice"},
        {"a kind that is never filed", [](int32_t, int32_t, int32_t) { IOBJS[4].QUADRANT = 1; },
         "object 4: of kind 2, which is never filed, but QUADRANT 1"},
        {"a one-way neighbour link", [](int32_t, int32_t, int32_t) { QOBJS[1].QNEIGHBOR[2] = NOLINK; },
         "cell 0: neighbour 6 is 1, whose neighbour 2 is 2147483647"},
        {"a missing neighbour link", [](int32_t, int32_t, int32_t) { QOBJS[0].QNEIGHBOR[6] = NOLINK; },
         "cell 0: neighbour 6 is 2147483647, the cell at that place is 1"},
        {"a neighbour link to a free cell", [](int32_t, int32_t, int32_t) { QOBJS[0].QNEIGHBOR[0] = 7; },
         "cell 0: neighbour 0 names 7, which is no live cell"},
        {"two cells of one place", [](int32_t, int32_t, int32_t) { QOBJS[1].X = 0; },
         "cell 1: cell 0 has the same place (0, 0)"},
        {"a cell moved off its place in the index", [](int32_t, int32_t, int32_t) { QOBJS[1].X = 7; },
         "cell 1: in the place index under another place than (7, 0)"},
        {"a cell taken from the pool by hand, not indexed",
         [](int32_t, int32_t, int32_t) {
             const int32_t Q = cell_pool.take();
             cell_pool.link_newest(Q);
             QOBJS[Q].X = 9;
         },
         "cell 2: in the place index 0 times"},
        {"cell count",
         [](int32_t, int32_t, int32_t) {
             QOBJN++;
             QOBJMAXN++;
         },
         "cells: 2 on the live list, the count says 3"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME);
        reset_test_world();
        const int32_t A = solid(SHIP, 100, 100), B = solid(SHIP, 200, 200), C = solid(SHIP, 1100, 100);
        enter_object(GUN, 0, 0);
        ASSERT_EQ(VALIDATE_WORLD(), "");
        c.BREAK(A, B, C);
        const std::string out = VALIDATE_WORLD();
        EXPECT_NE(out.find(c.FAULT + "\n"), std::string::npos) << out;
    }
}

// The cell a walk of every live cell meets first at a place: the newest.
int32_t walked_cell_at(int64_t QX, int64_t QY) {
    for (int32_t Q = QOBJHEAD; Q != NOLINK; Q = QOBJS[Q].PRED)
        if (QOBJS[Q].X == QX && QOBJS[Q].Y == QY) return Q;
    return NOLINK;
}

TEST_F(Grid, CellsAreFoundByPlaceAsAWalkOfEveryCellFindsThemAtTheEdgesAndForTwoCellsOfOnePlace) {
    // Cells made straight from the pool, two of them at (0, 0), some at the ends of the range.
    const std::vector<CELLXY> made = {{0, 0},     {1, 0},         {0, 0},         {0, 1},
                                      {BIG, BIG}, {BIG - 1, BIG}, {SMALL, SMALL}, {SMALL, BIG}};
    std::vector<int32_t> cells;
    for (const CELLXY& c : made) cells.push_back(GET_QOBJ(c.X, c.Y));
    const int32_t older = cells[0], newer = cells[2];
    for (const CELLXY& c : made)
        for (int64_t DX = -1; DX <= 1; DX++)
            for (int64_t DY = -1; DY <= 1; DY++) {
                const int64_t X = c.X + DX, Y = c.Y + DY;
                if (X < SMALL || X > BIG || Y < SMALL || Y > BIG) continue;
                EXPECT_EQ(SEARCH_QUADRANT(static_cast<int32_t>(X), static_cast<int32_t>(Y)), walked_cell_at(X, Y))
                    << "at (" << X << ", " << Y << ")";
            }
    EXPECT_EQ(SEARCH_QUADRANT(0, 0), newer);
    // The two at (0, 0) are not each other's neighbours.  (0, 1), made after both, links to the
    // older, the last a walk meets, and both link to it; a new cell takes its slot in each cell
    // around, so (1, 0) names the newer.
    for (int32_t B : QOBJS[newer].QNEIGHBOR) EXPECT_NE(B, older);
    EXPECT_EQ(QOBJS[cells[3]].QNEIGHBOR[4], older);
    EXPECT_EQ(QOBJS[older].QNEIGHBOR[0], cells[3]);
    EXPECT_EQ(QOBJS[newer].QNEIGHBOR[0], cells[3]);
    EXPECT_EQ(QOBJS[cells[1]].QNEIGHBOR[2], newer);
    // Neighbours at the end of the range, none across it.
    EXPECT_EQ(QOBJS[cells[4]].QNEIGHBOR[2], cells[5]);
    EXPECT_EQ(QOBJS[cells[5]].QNEIGHBOR[6], cells[4]);
    int32_t linked = 0;
    for (int32_t B : QOBJS[cells[6]].QNEIGHBOR) linked += B != NOLINK;
    EXPECT_EQ(linked, 0);
    // The world check names the double place and nothing of the index.
    const std::string out = VALIDATE_WORLD();
    EXPECT_NE(out.find("has the same place (0, 0)"), std::string::npos) << out;
    EXPECT_EQ(out.find("place index"), std::string::npos) << out;
    FREE_QOBJ(newer);
    EXPECT_EQ(SEARCH_QUADRANT(0, 0), older);
    FREE_QOBJ(older);
    EXPECT_EQ(SEARCH_QUADRANT(0, 0), NOLINK);

    // Many cells made and freed on a small field, so that places share buckets of the index.
    INIT_QOBJS();
    std::mt19937 rnd(7);
    auto coord = [&] { return std::uniform_int_distribution<int32_t>(-40, 40)(rnd); };
    std::vector<int32_t> live;
    for (int32_t step = 0; step < 3000; step++) {
        if (!live.empty() && (live.size() >= 2000 || rnd() % 3 == 0)) {
            const size_t n = rnd() % live.size();
            FREE_QOBJ(live[n]);
            live[n] = live.back();
            live.pop_back();
        } else {
            const int32_t X = coord(), Y = coord();
            if (SEARCH_QUADRANT(X, Y) == NOLINK) live.push_back(GET_QOBJ(X, Y));
        }
    }
    ASSERT_GT(QOBJN, 500);
    for (int32_t X = -41; X <= 41; X++)
        for (int32_t Y = -41; Y <= 41; Y++) ASSERT_EQ(SEARCH_QUADRANT(X, Y), walked_cell_at(X, Y)) << X << ", " << Y;
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Grid, TheGridStaysSoundThroughRandomMovesJumpsGhostsAndRemovals) {
    std::mt19937 rnd(22);
    auto uniform = [&](double LO, double HI) { return std::uniform_real_distribution<double>(LO, HI)(rnd); };
    auto pick = [&](size_t N) { return std::uniform_int_distribution<size_t>(0, N - 1)(rnd); };
    const uint8_t kinds[] = {SHIP, MISSLE, ASTEROID, GUN};
    std::vector<int32_t> live;
    for (int32_t i = 0; i < 150; i++) live.push_back(solid(kinds[i % 4], uniform(-4000, 4000), uniform(-4000, 4000)));
    for (int32_t step = 0; step < 600; step++) {
        const size_t n = pick(live.size());
        const int32_t O = live[n];
        switch (pick(10)) {
            case 0:  // a jump far away
                move_and_refile(O, uniform(-30000, 30000), uniform(-30000, 30000));
                break;
            case 1: MAKE_GHOST(O); break;
            case 2: MAKE_SOLID(O, pick(2) ? IOBJS[live[pick(live.size())]].QUADRANT : NONE); break;
            case 3:  // one dies, another is made
                FREE_IOBJ(O);
                live[n] = solid(kinds[pick(4)], uniform(-4000, 4000), uniform(-4000, 4000));
                break;
            default:  // a short move, often across a cell edge
                move_and_refile(O, IOBJS[O].X + uniform(-700, 700), IOBJS[O].Y + uniform(-700, 700));
        }
        const std::string out = VALIDATE_WORLD();
        ASSERT_EQ(out, "") << "after step " << step;
    }
    int32_t filed = 0;
    for (int32_t O : live) filed += IOBJS[O].QUADRANT != NOLINK;
    EXPECT_GT(filed, 50);
    EXPECT_GT(QOBJN, 20);
}
