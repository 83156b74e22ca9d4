// Regions spawning in the headless test world: where their ships and item drops appear, the
// edge cells, the start numbers, head counts and clocks, and the player-side reset.
#include "game/play/regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "framework/imagex.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/myview.h"
#include "model/kormission.h"
#include "model/play.h"
#include "support/krtest.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

WOBJTYP object(int32_t MODEL, int32_t X, int32_t Y, int32_t ANG, const std::string& NAME = "", uint8_t FOF = 2) {
    WOBJTYP O;
    O.TYP = MODEL;
    O.X = X;
    O.Y = Y;
    O.ANG = ANG;
    O.FOF = FOF;
    O.SHIPNAME = NAME;
    return O;
}

struct Regions : TestWorld {
    int32_t model = NONE;
    int32_t player = NONE;

    void SetUp() override {
        TestWorld::SetUp();
        reset_regions();
        model = add_ship_model(add_rect_sprite(20, 20));
        // The mission start leaves no start number in use.
        for (int32_t& s : MISSION.RUN.STARTNRLIST) s = NONE;
        player = add_plain_ship(model, -90000, -90000);
        IOBJS[player].FRIENDORFOE = 1;
        VIEW.REFOBJ = player;
    }
    void TearDown() override {
        reset_regions();
        DEBUGKNOT = nullptr;
        TestWorld::TearDown();
    }

    int32_t add_region(int32_t X, int32_t Y, const std::vector<WOBJTYP>& OBJS, int32_t WW = 0, int32_t WH = 0) {
        const int32_t nr = MISSION.WAVEN++;
        WAVETYP& W = MISSION.WAVES[nr];
        W.WAVENAME = "w" + std::to_string(nr);
        W.X = X;
        W.Y = Y;
        W.WW = WW;
        W.WH = WH;
        W.OBJN = static_cast<int32_t>(OBJS.size());
        for (size_t i = 0; i < OBJS.size(); i++) W.OBJS[i] = OBJS[i];
        return nr;
    }

    // The live ship of start number K * 50 + L, -1 none.
    static int32_t ship_of(int32_t K, int32_t L) { return MISSION.RUN.STARTNRLIST[K * WOBJMAXN + L]; }

    // Live ships made for region NR.
    static int32_t ships_of_region(int32_t NR) {
        int32_t n = 0;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            if (IOBJS[i].TYP == SHIP && (IOBJS[i].STATE & KILL) == 0 && IOBJS[i].ship.REGIONNR == NR) n++;
        return n;
    }

    static void purge(int32_t OBJ) {
        IOBJS[OBJ].STATE |= KILL;
        PURGE_IOBJS();
    }

    // Every edge cell taken but CELL.
    static void only_free_cell(int32_t CELL) {
        for (bool& used : PLAY.EDGEWAVEUSED) used = true;
        PLAY.EDGEWAVEUSED[CELL] = false;
    }
};

// ---- placement ----

TEST_F(Regions, ShipsStandAtTheDesignPlaceTheCoursePointOrTheWarpFieldEdge) {
    // Object (100, 50) heading 10 of a region at (1000, 2000).  Course spawning: course point
    // (500, 600) plus (10, 20), the offset turned by the point's heading, the ship facing the
    // other way.  Edge: a warp field of radius 4700 everywhere, the region 21 wide and 300 high,
    // so the anchor lies 5000 out and the offsets first lose 21 div 2 = 10; the places below are
    // those, and the region is then drawn in along its direction until the ship stands EDGEINSET
    // inside the field, where the field's next pass leaves it alone.
    struct CASE {
        const char* NAME;
        int32_t COURSEANG;  // NOLINK: no course spawning
        int32_t CELL;       // -1: no edge flag
        double CX, CY;      // warp-field centre
        int32_t X, Y, ANG;
    };
    const std::vector<CASE> cases = {
        {"design place", NOLINK, NONE, 0, 0, 1100, 2050, 10},
        {"course point at 0 degrees", 0, NONE, 0, 0, 410, 570, 190},
        {"course point at 90 degrees", 90, NONE, 0, 0, 460, 720, 280},
        {"course point at 180 degrees", 180, NONE, 0, 0, 610, 670, 10},
        // The course point wins over the edge for ships.
        {"course point and edge flag", 90, 0, 0, 0, 460, 720, 280},
        // Cell 0 points along +y; the anchor (0.5, 5002.5) rounds halves to even: (0, 5002).
        // Offsets (90, 40) turned by 0: (-90, -40).
        {"edge cell 0", NOLINK, 0, 0.5, 2.5, -90, 4962, 190},
        // Cell 256 points along +x: anchor (5100, -200), offsets (-40, 90).
        {"edge cell 256", NOLINK, 256, 100, -200, 5060, -110, 280},
        // Cell 512 points along -y: anchor (100, -5200), offsets (90, 40).
        {"edge cell 512", NOLINK, 512, 100, -200, 190, -5160, 10},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME);
        SetUp();
        for (int32_t i = 0; i <= WARPFIELDN; i++) PLAY.WARPFIELDDIST[i] = 4700;
        PLAY.WARPFIELDX = c.CX;
        PLAY.WARPFIELDY = c.CY;
        if (c.COURSEANG != NOLINK) {
            MISSION.COURSEN = 1;
            MISSION.COURSES[0].PTN = 2;
            MISSION.COURSES[0].PTS[1] = {{}, 500, 600, c.COURSEANG, 0, 0, 0, 0};
            MISSION.RUN.SPAWNCOURSE = 0;
            MISSION.RUN.SPAWNPT = 1;
            MISSION.RUN.SPAWNDX = 10;
            MISSION.RUN.SPAWNDY = 20;
        }
        if (c.CELL >= 0) only_free_cell(c.CELL);
        const int32_t nr = add_region(1000, 2000, {object(model, 100, 50, 10)}, 21, 300);
        ACTIVATE_REGION(nr, c.CELL >= 0);
        const int32_t s = ship_of(nr, 0);
        ASSERT_GE(s, 0);
        const bool edge = c.CELL >= 0 && c.COURSEANG == NOLINK;
        if (edge) {
            // Moved from the place toward the centre along the cell's direction, the side
            // offset kept, to just inside the field.
            const double ux = static_cast<double>(WARPFIELDSIN[c.CELL]), uy = static_cast<double>(WARPFIELDCOS[c.CELL]);
            const double mx = IOBJS[s].X - c.X, my = IOBJS[s].Y - c.Y;
            EXPECT_NEAR(mx * uy - my * ux, 0, 1.0) << "along the direction";
            EXPECT_LT(mx * ux + my * uy, -400) << "drawn in";
            const double d = std::hypot(IOBJS[s].X - c.CX, IOBJS[s].Y - c.CY);
            EXPECT_LE(d, 4700 - EDGEINSET);
            EXPECT_GT(d, 4700 - EDGEINSET - 3);
        } else {
            EXPECT_EQ(IOBJS[s].X, c.X);
            EXPECT_EQ(IOBJS[s].Y, c.Y);
        }
        EXPECT_EQ(angle_norm(IOBJS[s].ANGLE), c.ANG);
        EXPECT_EQ(MISSION.WAVES[nr].OBJS[0].X, edge ? 90 : 100) << "the edge reduction stays in the mission";
        EXPECT_EQ(MISSION.WAVES[nr].OBJS[0].Y, edge ? 40 : 50);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Regions, AnEdgeRegionTakesTheHundredAndOneCellsAroundItsCell) {
    struct CASE {
        int32_t INDEX, SIZE;
        int32_t FIRST, LAST;  // the marked run, wrapping past 1023
    };
    const std::vector<CASE> cases = {
        {512, 100, 462, 562}, {10, 100, 984, 60},  // wraps backward past cell 0
        {1000, 100, 950, 26},                      // wraps forward past cell 1023
        {0, 0, 0, 0},         {7, 5, 5, 10},       // an odd size: 5 div 2 back, then six cells
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.INDEX) + " " + std::to_string(c.SIZE));
        reset_regions();
        EDGEWAVE_MARKUSED(c.INDEX, c.SIZE);
        int32_t marked = 0;
        for (int32_t i = 0; i < WARPFIELDN; i++) {
            const bool in_run = c.FIRST <= c.LAST ? (i >= c.FIRST && i <= c.LAST) : (i >= c.FIRST || i <= c.LAST);
            EXPECT_EQ(PLAY.EDGEWAVEUSED[i], in_run) << "cell " << i;
            marked += PLAY.EDGEWAVEUSED[i];
        }
        EXPECT_EQ(marked, c.SIZE + 1);
    }

    // An edge activation takes the run centred on the cell its ship stands out from.
    reset_regions();
    for (int32_t i = 0; i <= WARPFIELDN; i++) PLAY.WARPFIELDDIST[i] = 4000;
    ACTIVATE_REGION(add_region(0, 0, {object(model, 0, 0, 0)}), true);
    int32_t first = NONE, marked = 0;
    for (int32_t i = 0; i < WARPFIELDN; i++) {
        marked += PLAY.EDGEWAVEUSED[i];
        if (PLAY.EDGEWAVEUSED[i] && !PLAY.EDGEWAVEUSED[(i + WARPFIELDN - 1) % WARPFIELDN]) first = i;
    }
    EXPECT_EQ(marked, 101);
    ASSERT_NE(first, NONE) << "one run";
    const int32_t cell = (first + 50) % WARPFIELDN;
    const int32_t s = ship_of(0, 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(warpfield_cell(IOBJS[s].X, IOBJS[s].Y), cell);
    EXPECT_LE(std::hypot(IOBJS[s].X, IOBJS[s].Y), 4000 - EDGEINSET) << "just inside the field";
    EXPECT_GT(std::hypot(IOBJS[s].X, IOBJS[s].Y), 4000 - EDGEINSET - 3);
}

TEST_F(Regions, WithEveryEdgeCellTakenTheRegionStillComesAndTheLogSaysSoOnce) {
    TempDir dir;
    LOGCREATE(dir.path, "log.txt");
    for (int32_t i = 0; i <= WARPFIELDN; i++) PLAY.WARPFIELDDIST[i] = 4000;
    auto exhausted_lines = [&] {
        int32_t n = 0;
        for (const std::string& t : log_texts(dir.path + "/log.txt")) n += t == "edge cells exhausted";
        return n;
    };
    for (bool& used : PLAY.EDGEWAVEUSED) used = true;
    const int32_t a = add_region(0, 0, {object(model, 0, 0, 0)});
    const int32_t b = add_region(0, 0, {object(model, 0, 0, 0)});
    ACTIVATE_REGION(a, true);
    ACTIVATE_REGION(b, true);
    for (int32_t nr : {a, b}) {
        const int32_t s = ship_of(nr, 0);
        EXPECT_GE(s, 0);
        if (s >= 0) {
            EXPECT_NEAR(std::hypot(IOBJS[s].X - PLAY.WARPFIELDX, IOBJS[s].Y - PLAY.WARPFIELDY), 4000 - EDGEINSET, 3.0);
        }
    }
    EXPECT_EQ(exhausted_lines(), 1);

    // A new mission frees the cells; running out again is said again.
    for (bool& used : PLAY.EDGEWAVEUSED) used = false;
    ACTIVATE_REGION(add_region(0, 0, {object(model, 0, 0, 0)}), true);
    EXPECT_EQ(exhausted_lines(), 1);
    for (bool& used : PLAY.EDGEWAVEUSED) used = true;
    ACTIVATE_REGION(add_region(0, 0, {object(model, 0, 0, 0)}), true);
    EXPECT_EQ(exhausted_lines(), 2);
    reset_mylog();
}

// ---- activation once ----

// An edge region left where its anchor first falls (beyond the rim) would be
// swallowed by the field's next pass; it comes in just inside instead, its formation whole, and
// the pass leaves every ship of it alive.
TEST_F(Regions, AnEdgeRegionArrivesInsideTheFieldAndOutlivesItsNextPass) {
    struct CASE {
        const char* NAME;
        int32_t WW, WH;
        std::vector<std::pair<int32_t, int32_t>> OFFSETS;
    };
    const std::vector<CASE> cases = {
        {"a designed region without extent", 0, 0, {{-150, 0}, {150, 0}}},
        {"a built region 600 square", 600, 600, {{0, 0}, {600, 0}, {0, 600}, {600, 600}, {300, 300}}},
        {"a region deeper than it is wide", 200, 900, {{100, 0}, {100, 900}}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME);
        SetUp();
        IOBJS[player].ship.PROTECT = true;
        for (int32_t i = 0; i <= WARPFIELDN; i++) PLAY.WARPFIELDDIST[i] = PLAY.WARPFIELDLASTDIST[i] = 3000;
        PLAY.WARPFIELDX = PLAY.WARPFIELDY = 0;
        std::vector<WOBJTYP> objs;
        for (const auto& [x, y] : c.OFFSETS) objs.push_back(object(model, x, y, 0));
        const int32_t nr = add_region(0, 0, objs, c.WW, c.WH);
        ACTIVATE_REGION(nr, true);
        PLAY.FIRSTSWALLOW = true;
        SWALLOW_WARPFIELD();
        double rim = 0;
        for (size_t i = 0; i < c.OFFSETS.size(); i++) {
            const int32_t a = ship_of(nr, static_cast<int32_t>(i));
            ASSERT_GE(a, 0);
            EXPECT_EQ(IOBJS[a].STATE & KILL, 0) << "ship " << i << " at " << IOBJS[a].X << ", " << IOBJS[a].Y;
            rim = std::max(rim, std::hypot(IOBJS[a].X, IOBJS[a].Y));
            for (size_t j = 0; j < i; j++) {
                const int32_t b = ship_of(nr, static_cast<int32_t>(j));
                const double want =
                    std::hypot(c.OFFSETS[i].first - c.OFFSETS[j].first, c.OFFSETS[i].second - c.OFFSETS[j].second);
                EXPECT_NEAR(std::hypot(IOBJS[a].X - IOBJS[b].X, IOBJS[a].Y - IOBJS[b].Y), want, 2.0)
                    << "ships " << j << " and " << i << " keep their distance";
            }
        }
        EXPECT_LE(rim, 3000 - EDGEINSET) << "the outermost ship";
        EXPECT_GT(rim, 3000 - EDGEINSET - 5) << "at the edge, not deeper in";
    }
}

TEST_F(Regions, ARegionSpawnsOnceAndNotWhileASinglySpawnedObjectOfItLives) {
    set_game_clock(7000);
    const int32_t nr = add_region(0, 0, {object(model, 0, 0, 0, "a"), object(model, 300, 0, 0, "b")});
    CLOCKTYP& clock = MISSION.CLOCKS[CLOCKWAVEINDEX + nr];
    bool& stopped = MISSION.RUN.CLOCKS[CLOCKWAVEINDEX + nr].LOCK;
    stopped = true;

    ACTIVATE_REGIONOBJ(nr, 1);
    EXPECT_EQ(ships_of_region(nr), 1);
    EXPECT_GE(ship_of(nr, 1), 0);
    EXPECT_FALSE(MISSION.RUN.WAVES[nr].ACTIVATED);
    ACTIVATE_REGIONOBJ(nr, 1);  // it lives: not again
    ACTIVATE_REGIONOBJ(nr, 2);  // no such object
    ACTIVATE_REGIONOBJ(nr + 1, 0);
    EXPECT_EQ(ships_of_region(nr), 1);

    // The single ship keeps the whole region back, clock included.
    ACTIVATE_REGION(nr, false);
    EXPECT_EQ(ships_of_region(nr), 1);
    EXPECT_FALSE(MISSION.RUN.WAVES[nr].ACTIVATED);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(clock.CLOCKVAL, 0);

    purge(ship_of(nr, 1));
    EXPECT_EQ(ship_of(nr, 1), NONE);
    advance_game_clock(500);
    ACTIVATE_REGION(nr, false);
    EXPECT_EQ(ships_of_region(nr), 2);
    EXPECT_TRUE(MISSION.RUN.WAVES[nr].ACTIVATED);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(clock.CLOCKVAL, 7500);

    ACTIVATE_REGION(nr, false);
    ACTIVATE_REGION(nr, true);
    ACTIVATE_REGIONOBJ(nr, 0);
    EXPECT_EQ(ships_of_region(nr), 2);
    ACTIVATE_REGION(-1, false);
    ACTIVATE_REGION(MISSION.WAVEN, false);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Regions, RandomObjectsComeByTheSeedAndANoShipRegionStillCountsAsActivated) {
    // Eight chance objects between two sure ones; each chance object takes one draw of the
    // general generator, and comes when it draws 1.
    std::vector<WOBJTYP> objs = {object(model, -3000, 0, 0)};
    for (int32_t i = 0; i < 8; i++) {
        objs.push_back(object(model, i * 300, 0, 0));
        objs.back().RND = true;
    }
    objs.push_back(object(model, 3000, 0, 0));
    random_seed(20240);
    std::vector<int32_t> draws;
    for (int32_t i = 0; i < 9; i++) draws.push_back(random_int(2));
    ASSERT_NE(std::count(draws.begin(), draws.begin() + 8, 0), 0) << "the seed should skip some";
    ASSERT_NE(std::count(draws.begin(), draws.begin() + 8, 1), 0) << "the seed should keep some";

    random_seed(20240);
    const int32_t nr = add_region(0, 0, objs);
    ACTIVATE_REGION(nr, false);
    EXPECT_GE(ship_of(nr, 0), 0);
    EXPECT_GE(ship_of(nr, 9), 0);
    for (int32_t i = 0; i < 8; i++) EXPECT_EQ(ship_of(nr, i + 1) >= 0, draws[static_cast<size_t>(i)] == 1) << i;
    EXPECT_EQ(random_int(2), draws[8]) << "the sure objects draw nothing";

    // A single chance object comes on the other value.
    const int32_t one = add_region(0, 5000, {objs[1]});
    random_seed(20240);
    ACTIVATE_REGIONOBJ(one, 0);
    EXPECT_EQ(ship_of(one, 0) >= 0, draws[0] == 0);

    // A region whose only object stays away is active all the same, its clock running.
    uint32_t seed = 1;
    for (;; seed++) {
        random_seed(seed);
        if (random_int(2) == 0) break;
    }
    set_game_clock(1234);
    const int32_t none = add_region(0, -5000, {objs[1]});
    random_seed(seed);
    ACTIVATE_REGION(none, false);
    EXPECT_EQ(ships_of_region(none), 0);
    EXPECT_TRUE(MISSION.RUN.WAVES[none].ACTIVATED);
    EXPECT_EQ(MISSION.CLOCKS[CLOCKWAVEINDEX + none].CLOCKVAL, 1234);
}

// ---- item drops ----

TEST_F(Regions, ObjectsNamedWithItUnderscoreAreItemDropsOfThatItem) {
    const int32_t crate = add_passive_model(add_rect_sprite(10, 10, 1, 1), "crate");
    const int32_t scrap = add_item("it_scrap_gold", ISCRAP);
    ITEMS[scrap].PASSIVEDEF = crate;
    struct CASE {
        const char* NAME;
        bool SHIP;     // comes as a ship
        bool PASSIVE;  // a passive carrying the item is dropped
    };
    const std::vector<CASE> cases = {
        {"raider", true, false},
        {"it_scrap_gold", false, true},
        {"It_scrap_gold", true, false},  // names are compared exactly
        {"unit_3", false, false},        // "it_" inside a word: a drop of no item, so nothing
    };
    std::vector<WOBJTYP> objs;
    for (size_t i = 0; i < cases.size(); i++)
        objs.push_back(object(model, 0, static_cast<int32_t>(i) * 400, 90, cases[i].NAME));
    objs[1].RND = true;  // a drop has no chance test
    const int32_t nr = add_region(2000, 0, objs);
    ACTIVATE_REGION(nr, false);

    for (size_t i = 0; i < cases.size(); i++) {
        SCOPED_TRACE(cases[i].NAME);
        EXPECT_EQ(ship_of(nr, static_cast<int32_t>(i)) >= 0, cases[i].SHIP);
    }
    std::vector<int32_t> drops;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
        if (IOBJS[i].TYP == ASTEROID) drops.push_back(i);
    ASSERT_EQ(drops.size(), 1u);
    const IOBJTYP& D = IOBJS[drops[0]];
    EXPECT_EQ(D.pas.ITEMINDEX[0], scrap);
    // At its place unturned (the first try of the drop lies exactly there).
    EXPECT_NEAR(D.X, 2000, 1e-9);
    EXPECT_NEAR(D.Y, 400, 1e-9);

    // Spawned alone, a drop is a ship of its model like any object; one without a model (or
    // with a model the mission did not know) is nothing, and the game goes on.
    WOBJTYP bare = objs[1];
    bare.TYP = NONE;
    const int32_t alone = add_region(0, 8000, {objs[1], bare, object(NONE, 0, 0, 0, "ghost")});
    FatalTrap trap;
    EXPECT_EQ(fatal_message([&] {
                  for (int32_t i = 0; i < 3; i++) ACTIVATE_REGIONOBJ(alone, i);
              }),
              "");
    EXPECT_GE(ship_of(alone, 0), 0);
    EXPECT_EQ(ship_of(alone, 1), NONE);
    EXPECT_EQ(ship_of(alone, 2), NONE);
    EXPECT_FALSE(MISSION.RUN.WAVES[alone].ACTIVATED);
    EXPECT_EQ(fatal_message([&] {
                  ACTIVATE_REGION(add_region(0, 9000, {bare, object(NONE, 0, 0, 0, "ghost")}), false);
              }),
              "");
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Regions, ItemDropsOfAnEdgeRegionAreReducedAndTurnedEvenUnderCourseSpawning) {
    const int32_t crate = add_passive_model(add_rect_sprite(10, 10, 1, 1), "crate");
    ITEMS[add_item("it_scrap_gold", ISCRAP)].PASSIVEDEF = crate;
    // Course point (500, 600) heading 90: the ship at (460, 720) as in the placement table; the
    // drop at (100, 150) loses 21 div 2 = 10, then turns by 90: (-140, 90) from (510, 620).
    MISSION.COURSEN = 1;
    MISSION.COURSES[0].PTN = 1;
    MISSION.COURSES[0].PTS[0] = {{}, 500, 600, 90, 0, 0, 0, 0};
    MISSION.RUN.SPAWNCOURSE = 0;
    MISSION.RUN.SPAWNDX = 10;
    MISSION.RUN.SPAWNDY = 20;
    const int32_t nr =
        add_region(1000, 2000, {object(model, 100, 50, 10), object(model, 100, 150, 10, "it_scrap_gold")}, 21, 300);
    ACTIVATE_REGION(nr, true);
    const int32_t s = ship_of(nr, 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(IOBJS[s].X, 460);
    EXPECT_EQ(IOBJS[s].Y, 720);
    int32_t drop = NONE;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
        if (IOBJS[i].TYP == ASTEROID) drop = i;
    ASSERT_NE(drop, NONE);
    EXPECT_NEAR(IOBJS[drop].X, 370, 1e-9);
    EXPECT_NEAR(IOBJS[drop].Y, 710, 1e-9);
    EXPECT_EQ(MISSION.WAVES[nr].OBJS[1].X, 90);
    EXPECT_EQ(MISSION.WAVES[nr].OBJS[0].X, 100) << "the ship took the course point, unreduced";
}

TEST_F(Regions, TheEdgeReductionStaysForTheRestOfThePlay) {
    for (int32_t i = 0; i <= WARPFIELDN; i++) PLAY.WARPFIELDDIST[i] = 4000;
    only_free_cell(0);
    const int32_t nr = add_region(7000, 7000, {object(model, 60, 30, 0), object(model, -40, 80, 0)}, 100, 0);
    ACTIVATE_REGION(nr, true);
    // The mission starts again from the same record (no reload): the region is inactive, its
    // ships gone, and an object spawned alone starts from its reduced offset.
    purge(ship_of(nr, 0));
    purge(ship_of(nr, 1));
    MISSION.RUN.WAVES[nr].ACTIVATED = false;
    ACTIVATE_REGIONOBJ(nr, 1);
    const int32_t s = ship_of(nr, 1);
    ASSERT_GE(s, 0);
    EXPECT_EQ(IOBJS[s].X, 7000 - 90);
    EXPECT_EQ(IOBJS[s].Y, 7000 + 30);
}

// ---- what the new ships bring ----

TEST_F(Regions, NewShipsCarryTheirStartNumbersPrioritiesAndJoinTheHeadCounts) {
    std::vector<WOBJTYP> objs = {object(model, 0, 0, 0, "foe prime", 2), object(model, 400, 0, 0, "foe", 6),
                                 object(model, 800, 0, 0, "friend prime", 3), object(model, 1200, 0, 0, "friend", 1)};
    objs[0].PRIME = objs[2].PRIME = true;
    objs[1].TARGPRIOR[3] = 77;
    ASSERT_EQ(add_region(0, 0, {}), 0);
    const int32_t nr = add_region(0, 0, objs);
    const int32_t guide = add_plain_ship(model, -80000, -80000);
    IOBJS[player].ship.GUIDINGOBJ = IOBJS[player].ship.LASTGUIDINGOBJ = guide;
    PLAY.DROPALLTARGETS = false;
    ACTIVATE_REGION(nr, false);

    for (int32_t i = 0; i < 4; i++) {
        const int32_t s = ship_of(nr, i);
        ASSERT_GE(s, 0);
        EXPECT_EQ(IOBJS[s].ship.REGIONNR, nr);
        EXPECT_EQ(IOBJS[s].ship.STARTNR, nr * 50 + i);
        EXPECT_EQ(IOBJS[s].ship.SHIPNAME.str(), objs[static_cast<size_t>(i)].SHIPNAME);
    }
    const VALPRIORTYP& own = IOBJS[ship_of(nr, 0)].TARGPRIOR;
    const VALPRIORTYP& set = IOBJS[ship_of(nr, 1)].TARGPRIOR;
    EXPECT_EQ(set[3], 77u);
    for (int32_t j = 0; j < TARGTYPN; j++)
        if (j != 3) {
            EXPECT_EQ(set[static_cast<size_t>(j)], own[static_cast<size_t>(j)]) << j;
        }

    const COUNTERRUNTYP* C = MISSION.RUN.COUNTERS;
    EXPECT_EQ(C[COUNTERENEMIES].COUNTERVAL, 2);
    EXPECT_EQ(C[COUNTERPRIMEENEMIES].COUNTERVAL, 1);
    EXPECT_EQ(C[COUNTEROTHERENEMIES].COUNTERVAL, 1);
    EXPECT_EQ(C[COUNTERFRIENDS].COUNTERVAL, 2);
    EXPECT_EQ(C[COUNTERPRIMEFRIENDS].COUNTERVAL, 1);
    EXPECT_EQ(C[COUNTEROTHERFRIENDS].COUNTERVAL, 1);

    EXPECT_TRUE(PLAY.DROPALLTARGETS);
    EXPECT_EQ(IOBJS[player].ship.GUIDINGOBJ, -2);
    EXPECT_EQ(IOBJS[player].ship.LASTGUIDINGOBJ, -2);

    // While the carrier docking runs the player's guide stays.
    MISSION.RUN.LANDINGSTATE = 1;
    IOBJS[player].ship.GUIDINGOBJ = guide;
    ACTIVATE_REGION(add_region(0, 3000, {object(model, 0, 0, 0)}), false);
    EXPECT_EQ(IOBJS[player].ship.GUIDINGOBJ, guide);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Regions, NoAsteroidStaysInsideASpawnedShip) {
    const int32_t rock = add_passive_model(add_rect_sprite(16, 16));
    auto asteroid = [&](int32_t X, int32_t Y) { return GET_ASTEROID({.TYPUS = rock, .X = X, .Y = Y}); };
    const int32_t inside1 = asteroid(500, 500);
    const int32_t inside2 = asteroid(505, 492);
    const int32_t far = asteroid(900, 500);
    const int32_t made = asteroid(498, 503);
    IOBJS[made].CREATEDBY = far;  // placed by its maker, not cleared
    ACTIVATE_REGION(add_region(500, 500, {object(model, 0, 0, 0)}), false);
    EXPECT_FALSE(object_live(inside1));
    EXPECT_FALSE(object_live(inside2));
    EXPECT_TRUE(object_live(far));
    EXPECT_TRUE(object_live(made));
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Regions, TheRegionSoundPlaysOnlyWhenItsSampleIsLoaded) {
    SAMPLEFILES.LIST = {"sn_a.wav", "sn_horn.wav"};
    SAMPLEFILES.N = 2;
    struct CASE {
        const char* SOUND;
        int32_t SAMPLE;  // -1: nothing asked of the sound layer
    };
    for (const CASE& c : std::vector<CASE>{{"sn_horn.wav", 1}, {"sn_none.wav", NONE}, {"", NONE}}) {
        SCOPED_TRACE(c.SOUND);
        test_sound.CALLS.clear();
        const int32_t nr = add_region(0, MISSION.WAVEN * 1000, {});
        MISSION.WAVES[nr].SOUNDNAME = c.SOUND;
        ACTIVATE_REGION(nr, false);
        if (c.SAMPLE == NONE) {
            EXPECT_TRUE(test_sound.CALLS.empty());
            continue;
        }
        ASSERT_EQ(test_sound.CALLS.size(), 2u);
        EXPECT_EQ(test_sound.CALLS[0].CALL, "get_2d");
        EXPECT_EQ(test_sound.CALLS[0].SAMPLE, 1u);
        EXPECT_EQ(test_sound.CALLS[1].CALL, "fx_play");
        EXPECT_EQ(test_sound.CALLS[1].VOICE, test_sound.CALLS[0].VOICE);
    }
    FREE_STRINGLIST(SAMPLEFILES);
}

// ---- the player's ship ----

TEST_F(Regions, ThePlayerShipStartsWithTheControlsResetAndItsFirstOutlineKnotInspected) {
    auto dirty = [] {
        PLAY.AUTOPILOT = APCONTROL;
        PLAY.NAVPTDELAY = true;
        PLAY.TARGETRECOM = 5;
        SWITCHRUNTYP* S = MISSION.RUN.SWITCHES;
        S[SWITCHTARGETCATCH].SWITCHVAL = false;
        S[SWITCHSPEEDMATCH].SWITCHVAL = S[SWITCHMAXSPEED].SWITCHVAL = S[SWITCHBRAKE].SWITCHVAL = true;
        S[SWITCHSLOWMOTION].SWITCHVAL = true;
        PLAY.SHAKE_X = PLAY.SHAKE_Y = PLAY.SHAKEZOOM = PLAY.SHAKEANGLE = 3;
        PLAY.SHAKECOUNTER = 900;
        PLAY.FREECAMERAMODE = 1;
    };
    dirty();
    INIT_PLAYERSHIP();
    const SWITCHRUNTYP* S = MISSION.RUN.SWITCHES;
    EXPECT_EQ(PLAY.AUTOPILOT, 0u);
    EXPECT_FALSE(PLAY.NAVPTDELAY);
    EXPECT_EQ(PLAY.TARGETRECOM, NONE);
    EXPECT_TRUE(S[SWITCHTARGETCATCH].SWITCHVAL);
    EXPECT_FALSE(S[SWITCHSPEEDMATCH].SWITCHVAL);
    EXPECT_FALSE(S[SWITCHMAXSPEED].SWITCHVAL);
    EXPECT_FALSE(S[SWITCHBRAKE].SWITCHVAL);
    EXPECT_TRUE(S[SWITCHSLOWMOTION].SWITCHVAL) << "not the player's controls";
    EXPECT_EQ(PLAY.SHAKE_X + PLAY.SHAKE_Y + PLAY.SHAKEZOOM + PLAY.SHAKEANGLE, 0);
    EXPECT_EQ(PLAY.SHAKECOUNTER, 0);
    EXPECT_EQ(PLAY.FREECAMERAMODE, 0);
    ASSERT_NE(DEBUGKNOT, nullptr);
    EXPECT_EQ(DEBUGKNOT->INDEX, 0);

    // A sprite whose tree has no outline knot 0 is a developer's matter: a warning, no knot,
    // and the program goes on.  Without a tree there is nothing to inspect.
    struct CASE {
        const char* NAME;
        int32_t SPRITE;
        int32_t WARNINGS;
    };
    const std::vector<CASE> cases = {
        {"no outline", add_tree_sprite(add_knot(0, 0, 20, 20), 20, 20), 1},
        {"no tree", add_plain_sprite(20, 20), 0},
        {"no sprite", NONE, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME);
        FatalTrap trap;
        IOBJS[player].FIRSTIMAGE = c.SPRITE;
        dirty();
        int32_t warnings = 0;
        EXPECT_EQ(fatal_message([&] {
                      INIT_PLAYERSHIP();
                      warnings = WARNINGCOUNTER();
                  }),
                  "");
        EXPECT_EQ(warnings, c.WARNINGS);
        EXPECT_EQ(DEBUGKNOT, nullptr);
        EXPECT_EQ(PLAY.AUTOPILOT, 0u);
    }
}

}  // namespace
