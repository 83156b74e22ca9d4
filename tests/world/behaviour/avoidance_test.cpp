// Obstacle and void avoidance: which warp-field entry a point belongs to and whether it is in
// the void, objects thrown out past the edge, placement that keeps out of the void, ships
// turned back when their way crosses the void, and the obstacle a ship finds on its way, with
// obstacles on either side of it, from the test world's sprites and from a pack the sprite
// pack builder made, whose outline rings run the same way.
#include "world/behaviour/avoidance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/imagex.h"
#include "framework/mylog.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "model/kormain.h"
#include "model/play.h"
#include "model/tuning.h"
#include "support/krtest.h"
#include "world/behaviour/steering.h"
#include "world/pools/grid.h"
#include "world/testworld.h"
#include "world/weapons/targeting.h"

namespace {

constexpr double SIDE = 60;         // how far an obstacle's centre lies beside the straight way
constexpr double NEARFACE = 947.5;  // along the way to the obstacle at 1000: 1000 - 60 + 7.5

struct Avoidance : TestWorld {
    VIEWTYP saved_view;
    double saved_dist[WARPFIELDN + 1];
    int32_t SHIPSPRITE = NONE, ROCKSPRITE = NONE;

    void SetUp() override {
        TestWorld::SetUp();
        saved_view = VIEW;
        std::copy(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), saved_dist);
        VIEW.REFOBJ = 0;  // the placeholder: the camera follows nothing that matters here
        PLAY.WARPFIELDX = PLAY.WARPFIELDY = 0;
        PLAY.WARPFIELDINIT = false;
        field(2000);
        SHIPSPRITE = add_rect_sprite(16, 16);
        // 80 x 80 pixels in 8 x 8 leaves: 120 x 120 in the world, leaves of 15, 28 on the ring.
        ROCKSPRITE = add_rect_sprite(80, 80, 8, 8);
    }
    void TearDown() override {
        VIEW = saved_view;
        std::copy(std::begin(saved_dist), std::end(saved_dist), PLAY.WARPFIELDDIST);
        PLAY.WARPFIELDX = PLAY.WARPFIELDY = 0;
        PLAY.WARPFIELDINIT = false;
        TestWorld::TearDown();
    }

    static void field(double R) { std::fill(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), R); }
    // The point R from the centre in the direction of entry I.
    static void at_entry(int32_t I, double R, double& X, double& Y) {
        X = PLAY.WARPFIELDX + R * static_cast<double>(WARPFIELDSIN[I]);
        Y = PLAY.WARPFIELDY + R * static_cast<double>(WARPFIELDCOS[I]);
    }

    // An object of KIND filed in the grid.
    static int32_t make(uint8_t KIND, double X, double Y, double ANGLE, int32_t SPRITE, double SFAK = SFAKTORNORM) {
        GET_IOBJ({.TYPUS = KIND, .MAXANGR = 10, .IMG = SPRITE, .SFAK = SFAK, .TTYP = 0});
        const int32_t N = IOBJHEAD;
        IOBJS[N].X = X;
        IOBJS[N].Y = Y;
        IOBJS[N].ANGLE = ANGLE;
        MAKE_SOLID(N, NONE);
        return N;
    }
    // A small ship 200 across (its lane reaches 100 to either side of its way) that steers
    // itself toward (GX, GY).
    int32_t ship(double X, double Y, double GX, double GY, double ANGLE = 0) const {
        const int32_t S = make(SHIP, X, Y, ANGLE, SHIPSPRITE);
        IOBJS[S].SIZEH = 200;
        IOBJS[S].ship.SHIPSIZE = 20;
        IOBJS[S].ship.PASSIVE_MOVE = false;
        IOBJS[S].ship.DESTINATIONTYP = 1;
        IOBJS[S].ship.DESTINATIONX = GX;
        IOBJS[S].ship.DESTINATIONY = GY;
        return S;
    }
    // A free rock of size 120 (SFAKTOR 1.5), of the test world's sprite unless told otherwise.
    int32_t rock(double X, double Y, double ANGLE = 0, double SFAK = SFAKTORNORM, int32_t SPRITE = NONE) const {
        const int32_t R = make(ASTEROID, X, Y, ANGLE, SPRITE == NONE ? ROCKSPRITE : SPRITE, SFAK);
        IOBJS[R].pas.ASTEROIDSIZE = 120 * SFAK / SFAKTORNORM;
        return R;
    }
};

// ---- entries and the void ----

TEST_F(Avoidance, PointsBelongToTheNearestEntryAndReachTheVoidFromItsRadiusOn) {
    PLAY.WARPFIELDX = 1000;
    PLAY.WARPFIELDY = -500;
    field(3000);
    PLAY.WARPFIELDDIST[256] = 5000;  // a bulge toward +X
    struct Case {
        const char* what;
        double dx, dy, size;  // from the centre
        int32_t cell;
        bool invoid;
    };
    std::vector<Case> cases = {
        {"the centre: entry 0", 0, 0, 0, 0, false},
        {"+Y is entry 0", 0, 2999, 0, 0, false},
        {"+Y on the edge", 0, 3000, 0, 0, true},
        {"+X is entry 256, bulged", 4999, 0, 0, 256, false},
        {"the bulge's edge", 5000, 0, 0, 256, true},
        {"a disc reaching the bulge's edge", 4950, 0, 50, 256, true},
        {"a disc just short of it", 4949, 0, 50, 256, false},
        {"-Y is entry 512", 0, -3500, 0, 512, true},
        {"-X is entry 768", -2500, 0, 0, 768, false},
        {"45 degrees: key 0.5, entry 128", 2200, 2200, 0, 128, true},
        {"just west of +Y: the key nears 4, entry 0", -1, 1000, 0, 0, false},
        {"half an entry past 255 rounds to 256", 3000 * std::sin(255.6 / 512 * M_PI),
         3000 * std::cos(255.6 / 512 * M_PI), 0, 256, false},
        {"inside 2000 - SIZE nothing is void", 1949, 0, 50, 256, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(warpfield_cell(c.dx, c.dy), c.cell);
        EXPECT_EQ(INVOID(PLAY.WARPFIELDX + c.dx, PLAY.WARPFIELDY + c.dy, c.size), c.invoid);
    }
    // The plain field: a disc of 50 at 1960 is not within 1950 and reaches 2000 - 50.
    field(2000);
    EXPECT_TRUE(INVOID(PLAY.WARPFIELDX + 1960, PLAY.WARPFIELDY, 50));
    EXPECT_FALSE(INVOID(PLAY.WARPFIELDX + 1949, PLAY.WARPFIELDY, 50));
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Avoidance, ObjectsAreThrownOutTo250BeyondTheEdgeAlongTheirOwnDirection) {
    PLAY.WARPFIELDX = -300;
    PLAY.WARPFIELDY = 700;
    field(3000);
    PLAY.WARPFIELDDIST[256] = 5000;
    struct Case {
        const char* what;
        double dx, dy;  // from the centre, before and after
        double nx, ny;
    };
    std::vector<Case> cases = {
        {"from inside, out through the bulge", 100, 0, 5250, 0},
        {"from far out, back to the edge", 0, -9000, 0, -3250},
        {"a 3-4-5 direction", 300, 400, 3250 * 0.6, 3250 * 0.8},
        {"from the centre itself: out along entry 0", 0, 0, 0, 3250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t o = rock(PLAY.WARPFIELDX + c.dx, PLAY.WARPFIELDY + c.dy);
        MOVE_OBJINVOID(o);
        EXPECT_NEAR(IOBJS[o].X, PLAY.WARPFIELDX + c.nx, 1e-6);
        EXPECT_NEAR(IOBJS[o].Y, PLAY.WARPFIELDY + c.ny, 1e-6);
        EXPECT_TRUE(INVOID(IOBJS[o].X, IOBJS[o].Y, 0));
        CHECK_QUADRANT(o);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Avoidance, PlacementKeepsOutOfTheVoidOnceTheFieldExists) {
    TempDir dir;
    struct Case {
        const char* what;
        bool field_exists;
        double entry0;  // radius toward +Y
        double cy;      // centre of the placement
        double x, y;    // where the object lands
        bool warned;
    };
    std::vector<Case> cases = {
        // From (0, 1900): (0, 2000) reaches past 2000 - 50, (-70.7, 1970.7) lies 1972 out,
        // (-100, 1900) only 1902.6.
        {"the first two spots are void", true, 2000, 1900, -100, 1900, false},
        {"no field yet: the void does not count", false, 2000, 1900, 0, 2000, false},
        {"the field bulges there", true, 3000, 1900, 0, 2000, false},
        // 32 rings from 100 out, 50 apart: the last spot is 1650 out at heading 0 - 315.
        {"everything in reach is void: the last spot, with a warning", true, 2000, 9000, 1650 * std::sqrt(0.5),
         9000 + 1650 * std::sqrt(0.5), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LOGCREATE(dir.path, "log.txt");
        RESETWARNING();
        field(2000);
        PLAY.WARPFIELDDIST[0] = PLAY.WARPFIELDDIST[WARPFIELDN] = c.entry0;
        PLAY.WARPFIELDINIT = c.field_exists;
        const int32_t o = make(SHIP, 0, 0, 0, SHIPSPRITE);
        PLACE_OBJ(o, 0, c.cy, 0, 100, 50);
        EXPECT_NEAR(IOBJS[o].X, c.x, 1e-6);
        EXPECT_NEAR(IOBJS[o].Y, c.y, 1e-6);
        bool warned = false;
        for (const std::string& l : log_texts(dir.path + "/log.txt")) warned |= l.starts_with("WARNING: no free place");
        EXPECT_EQ(warned, c.warned);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        FREE_IOBJ(o);
        reset_mylog();
    }
}

// ---- turning back from the void ----

TEST_F(Avoidance, AShipWhoseWayCrossesTheVoidTurnsTowardTheCentreAtHalfSpeed) {
    // Ship at +X heading 90 (along -Y), goal at -Y, both 5000 out; the plain field of 2000
    // lies across their straight way.  Toward the centre is heading 180: a turn of +90.
    const int32_t s = ship(5000, 0, 0, -5000, 90);
    IOBJS[s].VANGLEMAX = 10;
    IOBJS[s].ship.MAXSPEED = 301;
    EXPECT_TRUE(AVOID_VOID(s));
    EXPECT_DOUBLE_EQ(IOBJS[s].DEBITANGLE, 180);
    EXPECT_DOUBLE_EQ(IOBJS[s].VANGLESET, 10);
    EXPECT_EQ(IOBJS[s].ship.SPEEDSET, 150);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // Turning as motion turns it, frame by frame, the ship comes round to face the centre.
    const TUNINGTYP saved_tuning = TUNING;
    TUNING.TURNACCEL = 0.005;  // the turn rate ramps by 20 x 10 x 0.005 = 1 a frame
    for (int32_t frame = 0; frame < 200; frame++) {
        AVOID_VOID(s);
        MOVE_IOBJS();
        advance_game_clock(20);
    }
    TUNING = saved_tuning;
    EXPECT_NEAR(IOBJS[s].ANGLE, 180, 1);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Avoidance, TheVoidCheckExaminesAtMost20EntriesBetweenShipAndGoal) {
    // The boundary lies at 6000, beyond every straight way between points 5000 out, except at
    // one low entry of 2000: the check turns the ship back exactly when it examines that entry.
    struct Case {
        const char* what;
        int32_t ship, goal, low;
        bool turned;
    };
    std::vector<Case> cases = {
        {"1020 to 4: 1021 is the first examined", 1020, 4, 1021, true},
        {"1020 to 4: its own entry is not", 1020, 4, 1020, false},
        {"1020 to 4: across 0, entry 2 is the last", 1020, 4, 2, true},
        {"1020 to 4: entry 3 ends the walk", 1020, 4, 3, false},
        {"4 to 1020 the other way: 1022 is the last", 4, 1020, 1022, true},
        {"4 to 1020: 1021 ends the walk", 4, 1020, 1021, false},
        {"0 to 100: the 20th entry", 0, 100, 20, true},
        {"0 to 100: the 21st is never examined", 0, 100, 21, false},
        {"0 to 612: the shorter way runs down", 0, 612, 1004, true},
        {"0 to 612: not up", 0, 612, 20, false},
        {"3 apart: the entry between is examined", 0, 3, 1, true},
        {"3 apart: the one before the goal is not", 0, 3, 2, false},
        {"2 apart: never turned", 0, 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field(6000);
        PLAY.WARPFIELDDIST[c.low] = 2000;
        double sx, sy, gx, gy;
        at_entry(c.ship, 5000, sx, sy);
        at_entry(c.goal, 5000, gx, gy);
        const int32_t s = ship(sx, sy, gx, gy);
        IOBJS[s].VANGLEMAX = 10;
        EXPECT_EQ(AVOID_VOID(s), c.turned);
        EXPECT_EQ(IOBJS[s].DEBITANGLE == NOLINK, !c.turned);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        FREE_IOBJ(s);
    }
}

TEST_F(Avoidance, ShipAndGoalNearTheCentreAreNeverTurned) {
    // (0, 1900) to (1000, -1000): both within 2000.  From (0, 2100) the same way is checked,
    // and the plain field's entry 1 lies on the centre's side of it.
    struct Case {
        double y;
        bool turned;
    };
    for (const Case& c : std::vector<Case>{{1900, false}, {2100, true}}) {
        SCOPED_TRACE(c.y);
        const int32_t s = ship(0, c.y, 1000, -1000);
        EXPECT_EQ(AVOID_VOID(s), c.turned);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        FREE_IOBJ(s);
    }
}

// ---- obstacles ----

TEST_F(Avoidance, AnObstacleOnEitherSideOfTheWayIsFoundAtItsNearFace) {
    // Ship at the origin bound for (0, 2000); a rock 120 across at (+-60, 1000) reaches 60 into
    // the ship's lane.  The knot facing the ship is a leaf of the rock's near face, 7.5 off
    // the rock's axis toward the way: 52.5 beside the way and 947.5 ahead.  Turned a quarter,
    // half or three quarters, the square rock shows the ship the same face; at twice the
    // scale its near face is 1000 - 105.
    struct Case {
        const char* what;
        double x, angle, sfak, dist;
    };
    std::vector<Case> cases = {
        {"right", SIDE, 0, 1.5, NEARFACE},
        {"left", -SIDE, 0, 1.5, NEARFACE},
        {"right, turned 90", SIDE, 90, 1.5, NEARFACE},
        {"left, turned 90", -SIDE, 90, 1.5, NEARFACE},
        {"right, turned 180", SIDE, 180, 1.5, NEARFACE},
        {"left, turned 180", -SIDE, 180, 1.5, NEARFACE},
        {"right, turned 270", SIDE, 270, 1.5, NEARFACE},
        {"left, turned 270", -SIDE, 270, 1.5, NEARFACE},
        {"right, twice the size", SIDE, 0, 3, 895},
        {"left, twice the size", -SIDE, 0, 3, 895},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t r = rock(c.x, 1000, c.angle, c.sfak);
        const int32_t s = ship(0, 0, 0, 2000);
        DETERMINE_AVOIDOBJ(s);
        EXPECT_EQ(IOBJS[s].ship.AVOIDOBJ, r);
        EXPECT_NEAR(IOBJS[s].ship.AVOIDDIST, c.dist, 1e-9);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        FREE_IOBJ(s);
        FREE_IOBJ(r);
    }
}

TEST_F(Avoidance, AnObstacleBesideTheWayIsFoundByWalkingItsOutlineTowardTheWay) {
    // The same rock in leaves of 3 (156 on the ring) at (+-80, 150), beside a ship 60 across
    // (lane 30).  Its knot facing the ship lies 42.5 beside the way; the rock's bearing from
    // the ship and the goal's from the rock differ by 30.6 degrees, 13 knots of outline, so
    // the walk goes 10 knots round toward the way: past the near corner to (+-21.5, 100.5).
    const int32_t fine = add_rect_sprite(80, 80, 40, 40);
    for (double x : {80.0, -80.0}) {
        SCOPED_TRACE(x);
        const int32_t r = rock(x, 150, 0, SFAKTORNORM, fine);
        const int32_t s = ship(0, 0, 0, 2000);
        IOBJS[s].SIZEH = 60;
        DETERMINE_AVOIDOBJ(s);
        EXPECT_EQ(IOBJS[s].ship.AVOIDOBJ, r);
        EXPECT_NEAR(IOBJS[s].ship.AVOIDDIST, 100.5, 1e-9);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        FREE_IOBJ(s);
        FREE_IOBJ(r);
    }
}

TEST_F(Avoidance, OnlyLargeObjectsAheadOfTheShipAndShortOfTheGoalAreObstacles) {
    // The ship is always in a structure; the object is free, in another structure or in the
    // ship's.
    enum MEMBER : int32_t { FREE, OTHERS, OWN };
    struct Case {
        const char* what;
        uint8_t kind = ASTEROID;
        double x = SIDE, y = 1000;
        double size = 120;  // SHIPSIZE or ASTEROIDSIZE
        MEMBER member = FREE;
        bool is_target = false;
        bool by_camera = false, by_ship = false;
        bool chosen = true;
    };
    std::vector<Case> cases = {
        {"a large rock", ASTEROID},
        {"a large ship", SHIP},
        {"the ship's own target", ASTEROID, SIDE, 1000, 120, FREE, true, false, false, false},
        // The ship is 20: obstacles count from 30 on.
        {"a free ship smaller than 1.5 x its size", SHIP, SIDE, 1000, 29, FREE, false, false, false, false},
        {"a free rock of exactly 1.5 x its size", ASTEROID, SIDE, 1000, 30},
        {"a small rock in a structure", ASTEROID, SIDE, 1000, 5, OTHERS},
        {"a member of the ship's own structure", ASTEROID, SIDE, 1000, 120, OWN, false, false, false, false},
        {"a free rock the camera's object made", ASTEROID, SIDE, 1000, 120, FREE, false, true, false, false},
        {"a structure member the camera's object made", ASTEROID, SIDE, 1000, 120, OTHERS, false, true},
        {"a rock the ship made", ASTEROID, SIDE, 1000, 120, FREE, false, false, true, false},
        {"a ship the ship made", SHIP, SIDE, 1000, 120, FREE, false, false, true, true},
        {"off the way", ASTEROID, 300, 1000, 120, FREE, false, false, false, false},
        {"behind the ship", ASTEROID, SIDE, -1000},
        {"beyond the goal", ASTEROID, SIDE, 2200},
    };
    // Behind the ship or beyond the goal the rock lies on the way's line but never ahead of
    // the ship and short of the goal.
    cases[12].chosen = cases[13].chosen = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t camera = make(SHIP, 5000, 5000, 0, SHIPSPRITE);
        VIEW.REFOBJ = camera;
        const int32_t s = ship(0, 0, 0, 2000);
        const int32_t o = make(c.kind, c.x, c.y, 0, ROCKSPRITE);
        if (c.kind == SHIP)
            IOBJS[o].ship.SHIPSIZE = c.size;
        else
            IOBJS[o].pas.ASTEROIDSIZE = c.size;
        std::vector<int32_t> structures;
        if (c.member == OWN) {
            structures.push_back(add_structure({s, o}));
        } else {
            structures.push_back(add_structure({s}));
            if (c.member == OTHERS) structures.push_back(add_structure({o}));
        }
        if (c.is_target) SET_TARGET(s, o);
        if (c.by_camera) IOBJS[o].CREATEDBY = camera;
        if (c.by_ship) IOBJS[o].CREATEDBY = s;
        IOBJS[s].ship.AVOIDOBJ = camera;  // whatever came before is replaced
        DETERMINE_AVOIDOBJ(s);
        EXPECT_EQ(IOBJS[s].ship.AVOIDOBJ, c.chosen ? o : NONE);
        EXPECT_EQ(IOBJS[s].ship.AVOIDDIST, c.chosen ? NEARFACE : NOLINK);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        DROP_TARGET(s);
        for (int32_t st : structures) FREE_IOBJ(st);
        FREE_IOBJ(o);
        FREE_IOBJ(s);
        FREE_IOBJ(camera);
        VIEW.REFOBJ = 0;
    }
}

TEST_F(Avoidance, TheNearestObstacleIsChosenFromTheShipsCellAndItsNeighbours) {
    // Ship at (500, 100) in cell (0, 0), bound for (500, 3900).
    struct Case {
        const char* what;
        std::vector<double> rocks_y;  // rocks 60 beside the way
        int32_t chosen;               // index into rocks_y, -1 none
        double dist;
    };
    std::vector<Case> cases = {
        {"the nearer of two, the farther made first", {800, 500}, 1, 500 - 100 - 52.5},
        {"the nearer of two, the nearer made first", {500, 800}, 0, 500 - 100 - 52.5},
        {"in the neighbouring cell", {1500}, 0, 1500 - 100 - 52.5},
        {"two cells away: not looked at", {2600}, -1, NOLINK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> rocks;
        for (double y : c.rocks_y) rocks.push_back(rock(500 + SIDE, y));
        const int32_t s = ship(500, 100, 500, 3900);
        DETERMINE_AVOIDOBJ(s);
        EXPECT_EQ(IOBJS[s].ship.AVOIDOBJ, c.chosen == -1 ? NONE : rocks[c.chosen]);
        EXPECT_NEAR(IOBJS[s].ship.AVOIDDIST, c.dist, 1e-9);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        FREE_IOBJ(s);
        for (int32_t r : rocks) FREE_IOBJ(r);
    }
}

TEST_F(Avoidance, AFullCandidateListKeepsTheNearest) {
    // 250 (or 249) rocks on the way's line behind the ship fill the list first (they lie in
    // its own cell); the one rock ahead, in the next cell, is the 251st (or 250th) candidate,
    // nearer than the farthest of them: it takes that one's place and is still avoided.
    for (int32_t behind : {249, 250}) {
        SCOPED_TRACE(behind);
        std::vector<int32_t> rocks;
        for (int32_t i = 0; i < behind; i++) rocks.push_back(rock(500 + SIDE, 10 + 3 * i));
        const int32_t ahead = rock(500 + SIDE, 1500);
        const int32_t s = ship(500, 1000, 500, 2000);
        DETERMINE_AVOIDOBJ(s);
        EXPECT_EQ(IOBJS[s].ship.AVOIDOBJ, ahead);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        FREE_IOBJ(s);
        FREE_IOBJ(ahead);
        for (int32_t r : rocks) FREE_IOBJ(r);
    }
}

TEST_F(Avoidance, WithoutAGoalOrAWillOfItsOwnOrACellAShipFindsNoNewObstacle) {
    struct Case {
        const char* what;
        int32_t destinationtyp;
        bool passive_move, filed;
        bool kept;  // AVOIDOBJ and AVOIDDIST as they were; else none
    };
    std::vector<Case> cases = {
        {"no goal: what was chosen before stays", NONE, false, true, true},
        {"not steering itself: none", 1, true, true, false},
        // An observer is not filed in the grid: it has no cell to look in.
        {"not filed: none", 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t earlier = rock(3000, 3000);
        const int32_t r = rock(SIDE, 1000);
        const int32_t s = ship(0, 0, 0, 2000);
        IOBJS[s].ship.DESTINATIONTYP = c.destinationtyp;
        IOBJS[s].ship.PASSIVE_MOVE = c.passive_move;
        if (!c.filed) MAKE_GHOST(s);
        IOBJS[s].ship.AVOIDOBJ = earlier;
        IOBJS[s].ship.AVOIDDIST = 123;
        DETERMINE_AVOIDOBJ(s);
        EXPECT_EQ(IOBJS[s].ship.AVOIDOBJ, c.kept ? earlier : NONE);
        EXPECT_EQ(IOBJS[s].ship.AVOIDDIST, c.kept ? 123 : NOLINK);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        FREE_IOBJ(s);
        FREE_IOBJ(r);
        FREE_IOBJ(earlier);
    }
}

// ---- the outline ring's direction ----

// An opaque square of SIDE x SIDE pixels as a PAM image.
std::string square_pam(int32_t SIDEPX) {
    std::string s = "P7\nWIDTH " + std::to_string(SIDEPX) + "\nHEIGHT " + std::to_string(SIDEPX) +
                    "\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
    s.append(static_cast<size_t>(SIDEPX) * SIDEPX * 3, '\x80');
    return s;
}

TEST_F(Avoidance, ThePackBuildersRingsRunAsTheTestWorldsAndObstaclesAreFoundFromThem) {
    TempDir dir;
    write_file(dir.path + "/rock.pam", square_pam(80));
    write_file(dir.path + "/sprites.txt", "im_rock rock.pam tree cell=10\n");
    const std::string tool = std::string(KR_BINARY_DIR) + "/tools/imgpack/imgpack";
    ProcessResult built = run_process(
        tool, {"--pack", dir.path + "/imgpack.dat", "--list", dir.path + "/imglist.txt", dir.path + "/sprites.txt"},
        dir.path);
    ASSERT_EQ(built.status, 0) << built.out;

    READ_IMGPACK(dir.path + "/imgpack.dat", 1.5);
    ASSERT_EQ(SPRITEN, 1);
    struct PackHeld {
        ~PackHeld() {
            if (IMAGE_PACKHELD()) reset_imagex();
        }
    } held;
    const int32_t packrock = 0;
    ASSERT_EQ(SPRITELIST[packrock].INDEXN, 28);
    // Reading the pack emptied the sprite table: the test world's sprites again, after it.
    SHIPSPRITE = add_rect_sprite(16, 16);
    ROCKSPRITE = add_rect_sprite(80, 80, 8, 8);

    EXPECT_NEAR(ring_turn(packrock), 360, 1e-9);
    EXPECT_NEAR(ring_turn(ROCKSPRITE), 360, 1e-9);
    EXPECT_NEAR(ring_turn(SHIPSPRITE), 360, 1e-9);

    for (double x : {SIDE, -SIDE}) {
        SCOPED_TRACE(x);
        const int32_t r = rock(x, 1000, 0, SFAKTORNORM, packrock);
        const int32_t s = ship(0, 0, 0, 2000);
        DETERMINE_AVOIDOBJ(s);
        EXPECT_EQ(IOBJS[s].ship.AVOIDOBJ, r);
        EXPECT_NEAR(IOBJS[s].ship.AVOIDDIST, NEARFACE, 1e-9);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        FREE_IOBJ(s);
        FREE_IOBJ(r);
    }
}

}  // namespace
