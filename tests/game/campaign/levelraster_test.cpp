// The level builder's raster: side bits, entries with their rings and links, the placements
// offered for the next element, the border walk and the raster print.
#include "game/campaign/levelraster.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "model/kormission.h"
#include "support/krtest.h"

namespace {

struct Raster : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        TEMPMISSION = MISSIONTYP{};
        TEMPMISSION.WAVEN = WAVEMAXN;
        RESETWARNING();
        LOGCREATE(dir.path, "log.txt");
        INITRASTER();
    }
    void TearDown() override { reset_mylog(); }
    std::vector<std::string> log() { return log_texts(dir.path + "/log.txt"); }
    // The log from here on only.
    void clear_log() { LOGCREATE(dir.path, "log.txt"); }
};

// The print of the empty raster with WINDOW laid over it, its top left cell at (X0, Y0).
std::vector<std::string> printed_with(int32_t X0, int32_t Y0, const std::vector<std::string>& WINDOW) {
    std::vector<std::string> rows;
    for (int32_t y = RASTERLOW; y <= RASTERHIGH; y++) {
        std::string row = (y == RASTERLOW || y == RASTERHIGH) ? std::string(RASTERCELLN, '#')
                                                              : "#" + std::string(RASTERCELLN - 2, '.') + "#";
        int32_t wy = y - Y0;
        if (wy >= 0 && wy < static_cast<int32_t>(WINDOW.size()))
            row.replace(static_cast<size_t>(X0 - RASTERLOW), WINDOW[static_cast<size_t>(wy)].size(),
                        WINDOW[static_cast<size_t>(wy)]);
        rows.push_back(row);
    }
    return rows;
}

TEST(RasterSides, QuarterTurnOppositeAndContentTurn) {
    struct side {
        uint8_t BITS, TURNED, OPPOSITE;
    };
    const side sides[] = {{8, 4, 2}, {4, 2, 1}, {2, 1, 8}, {1, 8, 4}};
    for (const side& s : sides) {
        SCOPED_TRACE(int(s.BITS));
        EXPECT_EQ(SIDE_QUARTERTURN(s.BITS), s.TURNED);
        EXPECT_EQ(SIDE_OPPOSITE(s.BITS), s.OPPOSITE);
    }
    // Sets of sides turn bit by bit; four turns bring every set back.
    EXPECT_EQ(SIDE_QUARTERTURN(9), 12);
    EXPECT_EQ(SIDE_QUARTERTURN(15), 15);
    for (uint8_t links = 0; links < 16; links++)
        EXPECT_EQ(SIDE_QUARTERTURN(SIDE_QUARTERTURN(SIDE_QUARTERTURN(SIDE_QUARTERTURN(links)))), links);
    const int32_t contentturn[] = {0, 3, 2, 1};
    for (int32_t n = 0; n < 4; n++) EXPECT_EQ(LNROTATION_OF(n), contentturn[n]) << n;
}

TEST_F(Raster, EmptyRasterPrintsItsBlockedOuterRing) {
    clear_log();
    PRINTRASTER();
    EXPECT_EQ(log(), printed_with(0, 0, {}));
}

TEST_F(Raster, ThreeTinyLayoutsPrintAndLogTheirCandidates) {
    struct element {
        int32_t W, H;
        uint8_t LINKS;
    };
    struct layout {
        const char* WHAT;
        element START;
        std::vector<element> NEXT;       // each placed at its first candidate
        std::vector<std::string> LINES;  // "RL", "EL" and "P" lines of the next elements
        int32_t X0, Y0;
        std::vector<std::string> WINDOW;
    };
    const std::vector<layout> layouts = {
        {"the start element alone", {1, 1, 0}, {}, {}, -2, -2, {".....", ".###.", ".#B#.", ".###.", "....."}},
        {"one element below a wide start",
         {2, 1, 2},
         {{1, 1, 8}},
         {"RL 0,1 2 2", "EL 8", "P 0,1 1x1 0 0", "P 1,1 1x1 0 0"},
         -2,
         -2,
         {"......", ".####.", ".#BB#.", ".#C#..", ".###..", "......"}},
        {"a turned element beside a start with two links",
         {1, 1, 6},
         {{1, 2, 8}},
         {"RL 1,0 1 4", "EL 1", "P 1,0 2x1 3 0", "RL 0,1 1 2", "EL 8", "P 0,1 1x2 0 0"},
         -2,
         -2,
         {".......", ".#####.", ".#BCC#.", "..####.", "......."}},
    };
    for (const layout& l : layouts) {
        SCOPED_TRACE(l.WHAT);
        INITRASTER();
        RASTERENTRY(1, 0, 0, l.START.W, l.START.H, l.START.LINKS, 0, 0);
        clear_log();
        int32_t n = 1;
        for (const element& e : l.NEXT) {
            BUILD_POSLINKS(e.W, e.H, e.LINKS);
            ASSERT_GT(LEVELRASTER.POSLINKN, 0);
            const TPOSLINK p = LEVELRASTER.POSLINK[0];
            remove_rasterlink(p.RLINDEX);
            RASTERENTRY(n + 1, p.X, p.Y, p.W, p.H, p.LINKS, p.NROTATION, n);
            n++;
        }
        std::vector<std::string> lines = log();
        EXPECT_EQ(lines, l.LINES);
        clear_log();
        PRINTRASTER();
        EXPECT_EQ(log(), printed_with(l.X0, l.Y0, l.WINDOW));
    }
    // The turned element of the last layout: its cells and its contents' turn.
    const WAVETYP& w = TEMPMISSION.WAVES[1];
    EXPECT_TRUE(w.ACTIVATEINIT);
    EXPECT_EQ(std::vector<int32_t>({w.LX, w.LY, w.LW, w.LH, w.LNROTATION}), std::vector<int32_t>({1, 0, 2, 1, 1}));
    EXPECT_EQ(LEVELRASTER.RASTERLINKN, 1);  // the start element's other side is still open
    EXPECT_EQ(LEVELRASTER.RASTERLINK[0].DIR, SIDEHIGHY);
}

TEST_F(Raster, CandidatesStopAtTheHundredthInEnumerationOrder) {
    // A 9 x 9 start open on all sides offers a 1 x 1 element 4 links x 4 turns x 9 offsets.
    RASTERENTRY(1, 0, 0, 9, 9, 15, 0, 0);
    clear_log();
    BUILD_POSLINKS(1, 1, 15);
    ASSERT_EQ(LEVELRASTER.POSLINKN, POSLINKMAXN);
    std::vector<TPOSLINK> expected;
    const int32_t linkx[] = {0, 9, 0, -1}, linky[] = {-1, 0, 9, 0};
    for (int32_t link = 0; link < 4; link++)
        for (int32_t turn = 0; turn < 4; turn++)
            for (int32_t k = 0; k < 9; k++) {
                bool alongx = link == 0 || link == 2;
                expected.push_back({link, alongx ? k : linkx[link], alongx ? linky[link] : k, 1, 1, turn,
                                    static_cast<uint8_t>(15 & ~SIDE_OPPOSITE(LEVELRASTER.RASTERLINK[link].DIR))});
            }
    for (int32_t i = 0; i < POSLINKMAXN; i++) {
        SCOPED_TRACE(i);
        const TPOSLINK& got = LEVELRASTER.POSLINK[i];
        const TPOSLINK& want = expected[static_cast<size_t>(i)];
        EXPECT_EQ(std::vector<int32_t>({got.RLINDEX, got.X, got.Y, got.W, got.H, got.NROTATION, got.LINKS}),
                  std::vector<int32_t>({want.RLINDEX, want.X, want.Y, want.W, want.H, want.NROTATION, want.LINKS}));
    }
    int32_t plines = 0;
    for (const std::string& line : log()) plines += line.rfind("P ", 0) == 0;
    EXPECT_EQ(plines, POSLINKMAXN);
}

TEST_F(Raster, TheLinkTableStopsAtItsCapacityButTheElementIsPlaced) {
    // 25 elements open on all four sides fill the table; the 26th is placed without links.
    for (int32_t e = 0; e < 26; e++) RASTERENTRY(e + 1, -45 + 3 * (e % 10), -45 + 3 * (e / 10), 1, 1, 15, 0, e);
    EXPECT_EQ(LEVELRASTER.RASTERLINKN, RASTERLINKMAXN);
    EXPECT_EQ(RASTERCELL(-45 + 3 * 5, -45 + 3 * 2), 26);
    EXPECT_TRUE(TEMPMISSION.WAVES[25].ACTIVATEINIT);
    std::vector<std::string> lines = log();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "raster link table full"), 1);
}

TEST_F(Raster, PlacementsAndTheirRingsStayInsideTheArray) {
    struct rect {
        int32_t X, Y, W, H;
        bool FITS;
    };
    const rect rects[] = {{49, 0, 1, 1, true},           {50, 0, 1, 1, false},  {-49, -49, 2, 2, true},
                          {-50, 0, 1, 1, false},         {45, 45, 5, 5, true},  {45, 45, 6, 5, false},
                          {0, 49, 1, 2, false},          {10, 10, 0, 3, false}, {10, 10, 3, -1, false},
                          {2147483600, 0, 100, 1, false}};
    for (const rect& r : rects) EXPECT_EQ(RASTERCHECK(r.X, r.Y, r.W, r.H), r.FITS) << r.X << "," << r.Y;
    // An element at the edge open toward it frees part of the array's own ring; still nothing
    // is offered beyond it.
    RASTERENTRY(2, 45, 0, 5, 1, SIDEHIGHX | SIDELOWX, 0, 1);
    EXPECT_EQ(RASTERCELL(50, 0), RASTERFREE);
    BUILD_POSLINKS(1, 1, 15);
    for (int32_t i = 0; i < LEVELRASTER.POSLINKN; i++) EXPECT_LE(LEVELRASTER.POSLINK[i].X, RASTERPLACEHIGH);
    // The bounds narrow the placements further.
    LEVELRASTER.RASTERMINY = 3;
    EXPECT_FALSE(RASTERCHECK(20, 2, 1, 1));
    EXPECT_TRUE(RASTERCHECK(20, 3, 1, 1));
}

TEST_F(Raster, AnEntryOutsideTheRasterOrWithoutARegionIsRefused) {
    struct entry {
        int32_t NR, X, Y, W, H;
    };
    const entry entries[] = {{0, 0, 0, 1, 1}, {WAVEMAXN + 1, 0, 0, 1, 1}, {1, 49, 0, 2, 1}, {1, -50, 0, 1, 1},
                             {1, 0, 0, 0, 1}, {1, 2147483647, 0, 1, 1}};
    for (const entry& e : entries) {
        SCOPED_TRACE(e.NR);
        INITRASTER();
        RESETWARNING();
        RASTERENTRY(e.NR, e.X, e.Y, e.W, e.H, 15, 0, 0);
        EXPECT_EQ(WARNINGCOUNTER(), 1);
        EXPECT_EQ(LEVELRASTER.RASTERLINKN, 0);
        for (int32_t x = RASTERLOW + 1; x < RASTERHIGH; x++)
            for (int32_t y = RASTERLOW + 1; y < RASTERHIGH; y++) ASSERT_EQ(RASTERCELL(x, y), RASTERFREE);
    }
}

// ---- the border walk ----

struct navcase {
    const char* WHAT;
    // elements after the start element, entered as given: region number, rectangle, links
    struct entry {
        int32_t X, Y, W, H;
        uint8_t LINKS;
    };
    std::vector<entry> ENTRIES;  // the first is the start element
    double NAV[3][2];
};

bool is_occupied(int32_t X, int32_t Y) {
    uint8_t v = RASTERCELL(X, Y);
    return v != RASTERFREE && v != RASTERBLOCKED && X >= RASTERLOW && X <= RASTERHIGH && Y >= RASTERLOW &&
           Y <= RASTERHIGH;
}
bool is_walkable(int32_t X, int32_t Y) {
    uint8_t v = RASTERCELL(X, Y);
    return (v == RASTERFREE || v == RASTERBLOCKED) && X >= RASTERLOW && X <= RASTERHIGH && Y >= RASTERLOW &&
           Y <= RASTERHIGH;
}

// A nav point lies on the edge between a walkable cell and an occupied one.
::testing::AssertionResult on_an_outline_edge(double X, double Y) {
    double fx = X - std::floor(X), fy = Y - std::floor(Y);
    int32_t ax, ay, bx, by;
    if (fx == 0.5 && fy == 0) {
        ax = static_cast<int32_t>(std::floor(X)), bx = ax + 1, ay = by = static_cast<int32_t>(Y);
    } else if (fy == 0.5 && fx == 0) {
        ay = static_cast<int32_t>(std::floor(Y)), by = ay + 1, ax = bx = static_cast<int32_t>(X);
    } else {
        return ::testing::AssertionFailure() << X << "," << Y << " is not on a cell edge";
    }
    if ((is_occupied(ax, ay) && is_walkable(bx, by)) || (is_occupied(bx, by) && is_walkable(ax, ay)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << X << "," << Y << " does not part a walkable and an occupied cell";
}

TEST_F(Raster, BorderWalkSetsTheNavPointsOfSmallLayouts) {
    const std::vector<navcase> cases = {
        {"1 x 1", {{0, 0, 1, 1, 0}}, {{0.5, 0}, {0, 0.5}, {-0.5, 0}}},
        {"2 x 2", {{0, 0, 2, 2, 0}}, {{1.5, 0}, {1, 1.5}, {-0.5, 1}}},
        {"a row of two", {{0, 0, 1, 1, SIDEHIGHX}, {1, 0, 1, 1, 0}}, {{1.5, 0}, {1, 0.5}, {0, 0.5}}},
        {"an L", {{0, 0, 2, 1, SIDEHIGHY}, {0, 1, 1, 1, 0}}, {{1.5, 0}, {0, 1.5}, {-0.5, 1}}},
        // The element below the start covers (0, -1): the walk starts below the layout instead.
        {"the start cell covered", {{0, 0, 1, 1, SIDELOWY}, {0, -1, 1, 1, 0}}, {{0.5, -1}, {0, 0.5}, {-0.5, 0}}},
    };
    for (const navcase& c : cases) {
        SCOPED_TRACE(c.WHAT);
        INITRASTER();
        RESETWARNING();
        for (size_t i = 0; i < c.ENTRIES.size(); i++) {
            const navcase::entry& e = c.ENTRIES[i];
            RASTERENTRY(static_cast<int32_t>(i) + 1, e.X, e.Y, e.W, e.H, e.LINKS, 0, static_cast<int32_t>(i));
        }
        RASTERBORDER();
        EXPECT_EQ(WARNINGCOUNTER(), 0);
        for (int32_t i = 0; i < NAVPOINTN; i++) {
            EXPECT_EQ(LEVELRASTER.NAVPOINTX[i], c.NAV[i][0]) << i;
            EXPECT_EQ(LEVELRASTER.NAVPOINTY[i], c.NAV[i][1]) << i;
            EXPECT_TRUE(on_an_outline_edge(LEVELRASTER.NAVPOINTX[i], LEVELRASTER.NAVPOINTY[i]));
        }
    }
}

TEST_F(Raster, BorderWalkAlongTheRasterEdgeEnds) {
    // A row of elements from the start to column 49, the last open toward the edge.
    RASTERENTRY(1, 0, 0, 9, 1, SIDEHIGHX, 0, 0);
    for (int32_t e = 1; e < 5; e++) RASTERENTRY(e + 1, 9 * e, 0, 9, 1, SIDEHIGHX | SIDELOWX, 0, e);
    RASTERENTRY(6, 45, 0, 5, 1, SIDEHIGHX | SIDELOWX, 0, 5);
    RASTERBORDER();
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    for (int32_t i = 0; i < NAVPOINTN; i++)
        EXPECT_TRUE(on_an_outline_edge(LEVELRASTER.NAVPOINTX[i], LEVELRASTER.NAVPOINTY[i])) << i;
    // Half way round (106 steps) is just past the far end, on the row's high-Y side.
    EXPECT_EQ(LEVELRASTER.NAVPOINTX[1], 49);
    EXPECT_EQ(LEVELRASTER.NAVPOINTY[1], 0.5);
}

TEST_F(Raster, AnEnclosedStartCellEndsTheWalkOnTheStartElementsOutline) {
    RASTERENTRY(1, 0, 0, 1, 1, 0, 0, 0);
    // Hand-made cells round (0, -1): the walker could only turn on the spot.
    LEVELRASTER.RASTER[-1 - RASTERLOW][-1 - RASTERLOW] = 2;
    LEVELRASTER.RASTER[1 - RASTERLOW][-1 - RASTERLOW] = 2;
    LEVELRASTER.RASTER[0 - RASTERLOW][-2 - RASTERLOW] = 2;
    RASTERBORDER();
    EXPECT_EQ(WARNINGCOUNTER(), 1);
    const double want[3][2] = {{0, -0.5}, {0.5, 0}, {0, 0.5}};
    for (int32_t i = 0; i < NAVPOINTN; i++) {
        EXPECT_EQ(LEVELRASTER.NAVPOINTX[i], want[i][0]) << i;
        EXPECT_EQ(LEVELRASTER.NAVPOINTY[i], want[i][1]) << i;
    }
    std::vector<std::string> lines = log();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "WARNING: border walk of the level layout does not end: nav points on the start element");
}

// ---- random templates laid out in the builder's order ----

struct placed {
    int32_t X, Y, W, H;
};

bool overlap(const placed& A, const placed& B) {
    return A.X < B.X + B.W && B.X < A.X + A.W && A.Y < B.Y + B.H && B.Y < A.Y + A.H;
}

// Whether B lies against side DIR of A, sharing at least one cell of it.
bool against(const placed& A, const placed& B, uint8_t DIR) {
    bool alongx = A.X < B.X + B.W && B.X < A.X + A.W, alongy = A.Y < B.Y + B.H && B.Y < A.Y + A.H;
    switch (DIR) {
        case SIDELOWY: return alongx && B.Y + B.H == A.Y;
        case SIDEHIGHX: return alongy && B.X == A.X + A.W;
        case SIDEHIGHY: return alongx && B.Y == A.Y + A.H;
        case SIDELOWX: return alongy && B.X + B.W == A.X;
        default: return false;
    }
}

TEST_F(Raster, RandomTemplatesLayOutWithoutOverlapAndTheWalkEnds) {
    reset_mylog();  // 200 layouts: the log would only slow them
    for (uint32_t seed = 1; seed <= 200; seed++) {
        SCOPED_TRACE(seed);
        random_seed(seed);
        INITRASTER();
        RESETWARNING();
        std::vector<placed> elements;
        std::vector<int32_t> region;  // region index of each element, -1 dropped
        int32_t w = 1 + random_int(4), h = 1 + random_int(4);
        RASTERENTRY(1, 0, 0, w, h, static_cast<uint8_t>(random_int(16)), 0, 0);
        elements.push_back({0, 0, w, h});
        int32_t count = 1 + random_int(30);
        for (int32_t n = 1; n <= count && n < WAVEMAXN; n++) {
            w = 1 + random_int(9);
            h = 1 + random_int(random_int(3) == 0 ? 9 : 3);
            BUILD_POSLINKS(w, h, static_cast<uint8_t>(1 + random_int(15)));
            if (LEVELRASTER.POSLINKN > 0) {
                const TPOSLINK p =
                    LEVELRASTER.POSLINK[LEVELRASTER.POSLINKN == 1 ? 0 : random_int(LEVELRASTER.POSLINKN)];
                const TRASTERLINK link = LEVELRASTER.RASTERLINK[p.RLINDEX];
                remove_rasterlink(p.RLINDEX);
                placed e{p.X, p.Y, p.W, p.H};
                for (const placed& other : elements) ASSERT_FALSE(overlap(e, other));
                ASSERT_GE(e.X, RASTERPLACELOW);
                ASSERT_GE(e.Y, RASTERPLACELOW);
                ASSERT_LE(e.X + e.W - 1, RASTERPLACEHIGH);
                ASSERT_LE(e.Y + e.H - 1, RASTERPLACEHIGH);
                ASSERT_TRUE(against(elements[static_cast<size_t>(link.EINDEX)], e, link.DIR))
                    << "element " << n << " against element " << link.EINDEX;
                RASTERENTRY(n + 1, p.X, p.Y, p.W, p.H, p.LINKS, p.NROTATION, n);
                elements.push_back(e);
            } else {
                elements.push_back({1000, 1000, 0, 0});  // dropped: no cell
            }
            if (n == 1) LEVELRASTER.RASTERMINY = 3;
        }
        // Every cell holds the element that was entered there, or none.
        for (int32_t x = RASTERLOW; x <= RASTERHIGH; x++)
            for (int32_t y = RASTERLOW; y <= RASTERHIGH; y++) {
                uint8_t v = RASTERCELL(x, y);
                if (v == RASTERFREE || v == RASTERBLOCKED) continue;
                ASSERT_LE(v, elements.size());
                const placed& e = elements[v - 1u];
                ASSERT_TRUE(x >= e.X && x < e.X + e.W && y >= e.Y && y < e.Y + e.H) << x << "," << y;
            }
        RASTERBORDER();
        EXPECT_EQ(WARNINGCOUNTER(), 0);
        for (int32_t i = 0; i < NAVPOINTN; i++)
            ASSERT_TRUE(on_an_outline_edge(LEVELRASTER.NAVPOINTX[i], LEVELRASTER.NAVPOINTY[i])) << i;
    }
}

}  // namespace
