// Turning toward a heading, aiming ahead of a moving target, sectors around a ship, random
// points of a shape, placing objects where nothing else is, and fastening objects to carriers.
#include "world/behaviour/steering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/imagex.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/surveyor.h"
#include "model/play.h"
#include "support/krtest.h"
#include "world/motion/motion.h"
#include "world/pools/grid.h"
#include "world/testworld.h"
#include "world/weapons/targeting.h"
#include "world/world.h"

namespace {

// The shared test world with a log to read warnings from; objects stand at exact poses at the
// standard scale, and sprites have knot trees made knot by knot.
struct SteeringWorld : TestWorld {
    // GoogleTest builds a new fixture for each test, so each test gets its own directory and reads
    // no log lines from another.
    TempDir dir;

    void SetUp() override {
        TestWorld::SetUp();
        RESETWARNING();
        // warnings() reads this same file, so the path here and the one there must stay equal.
        LOGCREATE(dir.path, "log.txt");
    }
    void TearDown() override {
        // The log is reset while dir still exists: the fixture's members are destroyed after
        // TearDown has returned.
        reset_mylog();
        TestWorld::TearDown();
    }

    // Returns the index into IOBJS. No sprite is given, so tests that need a shape set FIRSTIMAGE
    // afterwards or use body() instead.
    static int32_t add(uint8_t TYP, double X = 0, double Y = 0, double ANGLE = 0) {
        return enter_object(TYP, X, Y, ANGLE, {.SFAKTOR = SFAKTORNORM});
    }
    // A knot of radius R: a square box with that half diagonal.
    static KNOTPTR knot(double X, double Y, double R, KNOTPTR C1 = nullptr, KNOTPTR C2 = nullptr) {
        // A square of side R x sqrt(2) has a half diagonal of R: for R = 10 the side is 14.14 and
        // the corners lie 10 from the centre.
        KNOTPTR K = add_knot(X, Y, R * std::sqrt(2.0), R * std::sqrt(2.0), 0, C1, C2);
        K->EDGEDIST = R;
        return K;
    }
    // A ship or passive of radius R, its sprite's tree one leaf.
    static int32_t body(uint8_t TYP, double X, double Y, double R) {
        // The leaf sits at (0, 0) of the object's own frame, so the body's disc is centred on X,
        // Y.
        return enter_object(TYP, X, Y, 0, {.SPRITE = add_tree_sprite(knot(0, 0, R)), .SFAKTOR = SFAKTORNORM});
    }
    // Reads the whole log back from disk and keeps the warning lines in their order, so tests can
    // check both how many there were and the exact text. Empty when nothing was warned of.
    std::vector<std::string> warnings() {
        std::vector<std::string> out;
        for (const std::string& l : log_texts(dir.path + "/log.txt"))
            if (l.starts_with("WARNING: ")) out.push_back(l);
        return out;
    }
};

// ---- TURN ----

struct TurnCase {
    const char* name;
    bool attached;
    bool carrier_in_structure;
    bool player_turret;
    // The carrier's own turn. It is taken off the demand while an attached object closes in on a
    // goal: 10 x 0.6 = 6 wanted, carrier turning 3, leaves 3. With the carrier at -8 the sum is
    // 14, which is cut back to the limit of 10.
    double carrier_vangle;
    double heading;  // ANGLE, or ATTACHANG when attached
    // Bounds the demand in both directions. For a free object near its goal the cut comes before
    // the slow-down: 5 to go with a limit of 2 gives 2 x 0.6 = 1.2, not 3.
    double vanglemax;
    double turnang;
    // True makes turnang an angle still to go, with a goal to stop at; false makes it a bare rate,
    // which is neither slowed down nor corrected for the carrier.
    bool targang;
    // The goal heading is kept from 0 up to 360, or is NOLINK for a bare rate; diffang is the size
    // of the angle to go, without its sign, and a bare rate leaves it alone.
    double vangleset, debitangle, diffang;
};

// The slow-down factor is the angle to go divided by the zone, plus 0.1. The zone is 10 degrees
// for a free object and 90 for an attached one, so 5 to go and 45 to go both give 0.6. At 90 or
// more to go, an attached object gets its full rate and the carrier's turn is left out. The
// player's turret skips the factor but still has the carrier's turn taken off: 10 - 3 = 7.
TEST_F(SteeringWorld, TurnDemandsSlowDownNearTheGoalAndMakeUpForTheCarrier) {
    const double none = NOLINK, kept = 77;  // DIFFANG before the call
    std::vector<TurnCase> cases = {
        {"plain rate, clamped", false, false, false, 0, 30, 8, 30, false, 8, none, kept},
        {"plain rate, negative", false, false, false, 0, 30, 8, -30, false, -8, none, kept},
        {"plain rate on an attached object", true, false, false, 5, 30, 8, 3, false, 3, none, kept},
        {"free, far from the goal", false, false, false, 0, 10, 4, -30, true, -4, 340, 30},
        {"free, 5 to go: 5 x 0.6", false, false, false, 0, 0, 10, 5, true, 3, 5, 5},
        {"free, 5 to go, clamped first", false, false, false, 0, 0, 2, 5, true, 1.2, 5, 5},
        {"free, on the zone's edge", false, false, false, 0, 0, 20, 10, true, 10, 10, 10},
        {"free, across north", false, false, false, 0, 355, 20, 10, true, 10, 5, 10},
        {"free, at the goal", false, false, false, 0, 90, 20, 0, true, 0, 90, 0},
        {"attached, 45 to go: 10 x 0.6", true, false, false, 0, 20, 10, 45, true, 6, 65, 45},
        {"attached, carrier turning along", true, false, false, 3, 20, 10, 45, true, 3, 65, 45},
        {"attached, carrier turning against", true, false, false, -8, 20, 10, 45, true, 10, 65, 45},
        {"attached, carrier in a structure", true, true, false, 3, 20, 10, 45, true, 6, 65, 45},
        {"player's turret: full rate, carrier made up for", true, false, true, 3, 20, 10, 45, true, 7, 65, 45},
        {"attached, 90 or more to go", true, false, false, 3, 20, 10, 120, true, 10, 140, 120},
        {"attached, backwards across north", true, false, false, 0, 10, 10, -60, true, -10 * (60.0 / 90 + 0.1), 310,
         60},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t carrier = add(SHIP, 500, 500, 200);
        // Joining a structure hands the carrier's motion to the structure: its own turn is set after.
        if (c.carrier_in_structure) add_structure({carrier});
        IOBJS[carrier].VANGLE = c.carrier_vangle;
        int32_t obj = add(GUN);
        IOBJTYP& O = IOBJS[obj];
        O.VANGLEMAX = c.vanglemax;
        // A value no case expects, so a TURN that leaves DEBITANGLE unwritten fails.
        O.DEBITANGLE = 123;
        O.DIFFANG = kept;
        if (c.attached) {
            O.ATTACHOBJ = carrier;
            O.ATTACHANG = c.heading;
            // The carrier stands at 200, so ANGLE and ATTACHANG differ. The goal must be counted
            // from ATTACHANG: 20 + 45 = 65, where ANGLE would give 220 + 45 = 265.
            O.ANGLE = angle_below_360(c.heading + 200);
        } else {
            O.ANGLE = c.heading;
        }
        if (c.player_turret) PLAY.PLAYERTURRETOBJ = obj;
        TURN(obj, c.turnang, c.targang);
        EXPECT_NEAR(O.VANGLESET, c.vangleset, 1e-12);
        EXPECT_NEAR(O.DEBITANGLE, c.debitangle, 1e-9);
        EXPECT_NEAR(O.DIFFANG, c.diffang, 1e-9);
        // Objects pile up over the cases, so the turret mark is taken back here and no later case
        // starts with it set.
        PLAY.PLAYERTURRETOBJ = NONE;
    }
}

// ---- PROJECT_TARGET ----

struct LeadCase {
    const char* name;
    double sx, sy, srx, sry;   // shooter
    double tx, ty, trx, try_;  // target
    // The flight time is held against maxduration with the limit included: 100 / 50 = 2 is reached
    // with 2 and missed with 1.9.
    double dist, speed, maxduration;
    bool reached;
    // The aim point is filled in even when the shot can't arrive. With a usable flight time it is
    // the target moved by its velocity relative to the shooter; otherwise it is the target's
    // present place.
    double px, py;
};

// The first flight time ignores motion; the second corrects the shot's speed by how fast the range
// changed over the first. A target fleeing at 200 goes from 100 to 500 in 2, a change of -200 per
// unit of time. Against a speed of 50 that leaves nothing to close the gap, so no duration is long
// enough.
TEST_F(SteeringWorld, AimingAheadMeetsTheTargetWhereItWillBe) {
    std::vector<LeadCase> cases = {
        {"target at rest, just in time", 0, 0, 0, 0, 100, 0, 0, 0, 100, 50, 2, true, 100, 0},
        {"target at rest, too far", 0, 0, 0, 0, 100, 0, 0, 0, 100, 50, 1.9, false, 100, 0},
        // T1 = 2, P2 = (100, 20), S2 = (100 - 101.98039) / 2, T2 = 100 / (S2 + 50) = 2.0404080
        {"crossing target: lead", 0, 0, 0, 0, 100, 0, 0, 10, 100, 50, 3, true, 100, 20.404080423774},
        {"crossing target: lead out of reach", 0, 0, 0, 0, 100, 0, 0, 10, 100, 50, 2, false, 100, 20.404080423774},
        {"shooter flying along with it", 40, 40, 0, 10, 140, 40, 0, 10, 100, 50, 2, true, 140, 40},
        {"target running away", 0, 0, 0, 0, 100, 0, 200, 0, 100, 50, 1000, false, 100, 0},
        {"shot that does not fly", 0, 0, 0, 0, 100, 0, 0, 10, 100, 0, 1000, false, 100, 0},
        {"target on the shooter", 7, 8, 0, 0, 7, 8, 3, 4, 0, 50, 1000, false, 7, 8},
    };
    for (const LeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t s = add(SHIP, c.sx, c.sy);
        // Both velocities are set because the lead depends on their difference: a shooter and
        // target both moving 10 along Y need no lead at all.
        IOBJS[s].RX = c.srx;
        IOBJS[s].RY = c.sry;
        int32_t t = add(SHIP, c.tx, c.ty);
        IOBJS[t].RX = c.trx;
        IOBJS[t].RY = c.try_;
        // Start values that no case expects, so both outputs must be written on the false results
        // too.
        double px = -1, py = -1;
        EXPECT_EQ(PROJECT_TARGET(s, t, c.dist, c.speed, c.maxduration, px, py), c.reached);
        EXPECT_NEAR(px, c.px, 1e-9);
        EXPECT_NEAR(py, c.py, 1e-9);
    }
}

// ---- GET_SECTOR ----

TEST(Sectors, EightSectorsAndTheNeighboursADiscReaches) {
    struct Case {
        double x, y, r;
        // Sectors run 0 to 7 in a circle, with lsec one below and rsec one above, so 0 has 7 and 1
        // beside it. -1 means the disc doesn't reach that neighbour. At (-10, 3) the border Y = 0
        // is 3 away: radius 1 reaches nothing, 3.5 reaches sector 1, and 5 reaches sector 7 across
        // the diagonal as well.
        int32_t sec, lsec, rsec;
    };
    std::vector<Case> cases = {
        // inside each sector, no radius, and with a radius that reaches both neighbours
        {-10, 3, 0, 0, -1, -1},
        {-10, 3, 5, 0, 7, 1},
        {-10, 3, 1, 0, -1, -1},
        {-10, -3, 0, 1, -1, -1},
        {-10, -3, 4, 1, 0, 2},
        {-3, -10, 0, 2, -1, -1},
        {-3, -10, 4, 2, 1, 3},
        {3, -10, 0, 3, -1, -1},
        {3, -10, 4, 3, 2, 4},
        {10, -3, 0, 4, -1, -1},
        {10, -3, 4, 4, 3, 5},
        {10, 3, 0, 5, -1, -1},
        {10, 3, 4, 5, 4, 6},
        {3, 10, 0, 6, -1, -1},
        {3, 10, 4, 6, 5, 7},
        {-3, 10, 0, 7, -1, -1},
        {-3, 10, 4, 7, 6, 0},
        // one neighbour only
        {-10, 3, 3.5, 0, -1, 1},
        {-10, -3, 3.5, 1, 0, -1},
        // on the boundaries: X = 0 counts as X >= 0, Y = 0 as Y >= 0, |X| = |Y| as the steeper sector
        {0, 0, 0, 6, -1, -1},
        {0, 5, 0, 6, -1, -1},
        {0, -5, 0, 3, -1, -1},
        {-5, 0, 0, 0, -1, -1},
        {5, 0, 0, 5, -1, -1},
        {-5, -5, 0, 2, -1, -1},
        {-5, 5, 0, 7, -1, -1},
        {5, 5, 0, 6, -1, -1},
        {5, -5, 0, 3, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ") r " << c.r);
        // -9 is neither a sector nor the -1 for no neighbour, so an output left unwritten shows
        // up.
        int32_t sec = -9, lsec = -9, rsec = -9;
        GET_SECTOR(c.x, c.y, c.r, sec, lsec, rsec);
        EXPECT_EQ(sec, c.sec);
        EXPECT_EQ(lsec, c.lsec);
        EXPECT_EQ(rsec, c.rsec);
    }
}

TEST(Sectors, ThePointAheadOfAShipIsInAFrontSector) {
    // A ship at (100, 100) heading 30: a point 50 ahead and slightly left or right.
    for (double side : {-5.0, 5.0}) {
        // Ahead is along (cos a, -sin a) and the sideways step along (sin a, cos a), at right
        // angles to it.
        double ax = 100 + 50 * std::cos(30 * DEG_TO_RAD) + side * std::sin(30 * DEG_TO_RAD);
        double ay = 100 - 50 * std::sin(30 * DEG_TO_RAD) + side * std::cos(30 * DEG_TO_RAD);
        double rx, ry;
        SURVEY(30, 100, 100, ax, ay, rx, ry);
        int32_t sec, lsec, rsec;
        GET_SECTOR(rx, ry, 0, sec, lsec, rsec);
        // Ahead is negative X in the ship's frame. At 50 ahead and 5 aside X outweighs Y, which
        // leaves 0 or 1 by the sign of Y; the test accepts either for both sides.
        EXPECT_TRUE(sec == 0 || sec == 1) << sec;
    }
}

// ---- GET_KNOT_XY ----

TEST_F(SteeringWorld, ARandomPointOfTheShapeIsALeafInTheObjectsFrame) {
    KNOTPTR a = knot(4, -6, 2), b = knot(-8, 2, 2);
    KNOTPTR pair = knot(0, 0, 12, a, b);
    KNOTPTR lone = knot(0, 0, 8, knot(4, -6, 2));  // CHILD2 nil: one child
    // Two levels, to show one draw per level: 0.1 picks the inner knot, then 0.9 would pick a
    // second child that isn't there, so the one child is taken.
    KNOTPTR deep = knot(0, 0, 12, knot(0, 0, 9, knot(3, 3, 1)), knot(-9, 9, 1));
    struct Case {
        const char* name;
        KNOTPTR tree;
        double sfaktor;
        std::vector<double> draws;  // the random table from its start
        // Knot coordinates are scaled by SFAKTOR against the standard 1.5: at 3.0 the leaf (-8, 2)
        // comes out as (-16, 4).
        double x, y;
    };
    std::vector<Case> cases = {
        {"first child", pair, 1.5, {0.2}, 4, -6},
        {"second child", pair, 1.5, {0.7}, -8, 2},
        {"scale 3 doubles", pair, 3.0, {0.7}, -16, 4},
        {"scale 0.75 halves", pair, 0.75, {0.2}, 2, -3},
        {"inner knot with one child, either draw", lone, 1.5, {0.9}, 4, -6},
        {"one child deeper down", deep, 1.5, {0.1, 0.9}, 3, 3},
        {"other branch", deep, 1.5, {0.9}, -9, 9},
        {"root is a leaf", knot(5, 1, 3), 1.5, {0.5}, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t o = add(SHIP);
        IOBJS[o].FIRSTIMAGE = add_tree_sprite(c.tree);
        IOBJS[o].SFAKTOR = c.sfaktor;
        // Restarts the random table so that the draws written below are the next ones taken; a
        // draw of 0.2 goes to the first child and 0.7 to the second.
        IRANDOM = 0;
        for (size_t k = 0; k < c.draws.size(); k++) RANDOMVALS[k] = c.draws[k];
        double x = -1, y = -1;
        GET_KNOT_XY(o, x, y);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
    }
}

TEST_F(SteeringWorld, AShapeWithoutATreeGivesItsCentre) {
    int32_t treeless = add(SHIP);
    IOBJS[treeless].FIRSTIMAGE = add_tree_sprite(nullptr);
    int32_t spriteless = add(EFFECT);
    // Here there is no sprite to look up at all, unlike the object above, whose sprite exists but
    // has no tree.
    IOBJS[spriteless].FIRSTIMAGE = NONE;
    for (int32_t o : {treeless, spriteless}) {
        // Start values other than 0, so the zeros expected below must really have been written.
        double x = -1, y = -1;
        GET_KNOT_XY(o, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
}

// ---- PLACE_OBJ ----

struct PlaceCase {
    const char* name;
    std::vector<std::pair<int32_t, double>> blocked;  // (kind, direction) of a radius-10 body 100 out
    double x, y;                                      // where the object lands
};

TEST_F(SteeringWorld, PlacementTakesTheFirstFreeSpotRingByRing) {
    // Around (1000, 2000), first heading 90, first distance 100, 50 more per ring.
    const double cx = 1000, cy = 2000, d45 = 100 * std::sqrt(0.5);
    std::vector<PlaceCase> cases = {
        {"nothing near: the first direction", {}, 1100, 2000},
        {"first direction taken by a ship", {{SHIP, 90}}, cx + d45, cy + d45},
        {"first direction taken by a passive", {{ASTEROID, 90}}, cx + d45, cy + d45},
        {"an effect takes no room", {{EFFECT, 90}}, 1100, 2000},
        {"downward in steps of 45", {{SHIP, 90}, {ASTEROID, 45}, {SHIP, 0}, {SHIP, -45}}, 900, 2000},
        {"last direction of the ring",
         {{SHIP, 90}, {SHIP, 45}, {SHIP, 0}, {SHIP, -45}, {SHIP, -90}, {SHIP, -135}, {SHIP, -180}},
         cx + d45,
         cy - d45},
        {"a full ring: the next ring from the first direction",
         {{SHIP, 90}, {SHIP, 45}, {SHIP, 0}, {SHIP, -45}, {SHIP, -90}, {SHIP, -135}, {SHIP, -180}, {SHIP, -225}},
         1150,
         2000},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh world the bodies of earlier cases would still block spots in this one.
        reset_test_world();
        LOGCREATE(dir.path, "log.txt");
        for (auto [kind, dir] : c.blocked) {
            int32_t b = kind == EFFECT ? add(EFFECT) : body(static_cast<uint8_t>(kind), 0, 0, 10);
            IOBJS[b].X = cx + 100 * std::sin(dir * DEG_TO_RAD);
            IOBJS[b].Y = cy + 100 * std::cos(dir * DEG_TO_RAD);
            // Even at 20, a body blocks just its own spot for an object of radius 10: neighbouring
            // spots on the ring are 2 x 100 x sin(22.5) = 76.5 apart, and the next ring is 50
            // further out.
            IOBJS[b].EDGEDIST = 20;
        }
        int32_t o = body(SHIP, 0, 0, 10);
        PLACE_OBJ(o, cx, cy, 90, 100, 50);
        EXPECT_NEAR(IOBJS[o].X, c.x, 1e-9);
        EXPECT_NEAR(IOBJS[o].Y, c.y, 1e-9);
        // Checks the landing spot by the collision test itself, for ships and passives alike,
        // apart from the expected coordinates.
        EXPECT_EQ(BIG_COLLIDING(o, SHIP), NONE);
        EXPECT_EQ(BIG_COLLIDING(o, ASTEROID), NONE);
        EXPECT_TRUE(warnings().empty());
    }
}

TEST_F(SteeringWorld, PlacementDirectionsWrapBelowZeroDegrees) {
    int32_t b = body(SHIP, 0, 100, 10);  // heading 0 points along +Y here
    (void)b;
    int32_t o = body(SHIP, 500, 500, 10);
    PLACE_OBJ(o, 0, 0, 0, 100, 50);
    // Heading 0 is taken, so the next try is 0 - 45 = -45, which lies at -70.7 on X and +70.7 on
    // Y.
    EXPECT_NEAR(IOBJS[o].X, -100 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(IOBJS[o].Y, 100 * std::sqrt(0.5), 1e-9);
}

TEST_F(SteeringWorld, PlacementWithNoFreeSpotEndsWithAWarning) {
    struct Case {
        const char* name;
        double step;
        // A step of 0 would try the same eight spots again, so it ends after one ring. With a step
        // of 50 the last of 32 rings lies at 100 + 31 x 50 = 1650.
        double last_dist;  // distance of the last spot tried
    };
    // One huge passive covers every spot in reach.
    for (const Case& c : std::vector<Case>{{"no growth: one ring", 0, 100}, {"growing: 32 rings", 50, 100 + 31 * 50}}) {
        SCOPED_TRACE(c.name);
        reset_test_world();
        LOGCREATE(dir.path, "log.txt");
        body(ASTEROID, 0, 0, 100000);
        int32_t o = body(SHIP, 0, 0, 10);
        PLACE_OBJ(o, 0, 0, 90, 100, c.step);
        // The last direction of a ring from 90 is 90 - 315 = -225.
        EXPECT_NEAR(IOBJS[o].X, c.last_dist * std::sin(-225 * DEG_TO_RAD), 1e-9);
        EXPECT_NEAR(IOBJS[o].Y, c.last_dist * std::cos(-225 * DEG_TO_RAD), 1e-9);
        std::vector<std::string> w = warnings();
        // Must stop the test on failure, as w[0] is read next. One warning per case also relies on
        // the log starting empty after LOGCREATE above.
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w[0], "WARNING: no free place for object " + std::to_string(o) + " near 0, 0: left at " +
                            std::to_string(ROUND_INT(IOBJS[o].X)) + ", " + std::to_string(ROUND_INT(IOBJS[o].Y)));
    }
}

// ---- CHANGE_ATTACHOBJ, CHANGE_ATTACHDATA ----

TEST_F(SteeringWorld, FasteningWhereItIsKeepsThePoseTheCarrierGivesBack) {
    struct Case {
        double carrier_angle, obj_angle;
    };
    // The pairs around north test the wrap: 10 - 350 = -340 must be stored as 20, and 350 - 10
    // stays 340. Adding the carrier's angle again gives 370, which is 10, and 350.
    for (const Case& c : std::vector<Case>{{30, 50}, {350, 10}, {10, 350}, {0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.carrier_angle << " carries " << c.obj_angle);
        int32_t carrier = add(SHIP, 100, 50, c.carrier_angle);
        int32_t o = add(GUN, 130, 20, c.obj_angle);
        CHANGE_ATTACHOBJ(o, carrier);
        const IOBJTYP& O = IOBJS[o];
        EXPECT_EQ(O.ATTACHOBJ, carrier);
        // What the motion step makes of the attach data: the same pose.
        double x, y;
        RELTOABS(c.carrier_angle, 100, 50, O.ATTACHX, O.ATTACHY, x, y);
        EXPECT_NEAR(x, 130, 1e-9);
        EXPECT_NEAR(y, 20, 1e-9);
        EXPECT_NEAR(angle_below_360(O.ATTACHANG + c.carrier_angle), c.obj_angle, 1e-9);
        EXPECT_LT(O.ATTACHANG, 360);
    }
}

TEST_F(SteeringWorld, LettingGoKeepsTheAttachData) {
    int32_t carrier = add(SHIP, 100, 50, 30);
    int32_t o = add(GUN, 130, 20, 50);
    CHANGE_ATTACHOBJ(o, carrier);
    double ax = IOBJS[o].ATTACHX, ay = IOBJS[o].ATTACHY;
    IOBJS[carrier].X = 900;  // the carrier moves on; the released object's data stays
    CHANGE_ATTACHOBJ(o, NONE);
    EXPECT_EQ(IOBJS[o].ATTACHOBJ, NONE);
    EXPECT_EQ(IOBJS[o].ATTACHX, ax);
    EXPECT_EQ(IOBJS[o].ATTACHY, ay);
    // 50 - 30, the angle stored when the object was fastened.
    EXPECT_NEAR(IOBJS[o].ATTACHANG, 20, 1e-12);
    // The object stays where it was and does not follow the carrier to its new place.
    EXPECT_EQ(IOBJS[o].X, 130);
}

TEST_F(SteeringWorld, FasteningAtAPoseMovesTheObjectThere) {
    int32_t carrier = add(SHIP, 100, 50, 350);
    int32_t o = add(GUN, -7, -7, 123);
    CHANGE_ATTACHDATA(o, carrier, -10, 0, 20);  // 10 ahead of the carrier, turned 20 from it
    const IOBJTYP& O = IOBJS[o];
    EXPECT_EQ(O.ATTACHOBJ, carrier);
    EXPECT_EQ(O.ATTACHX, -10);
    EXPECT_EQ(O.ATTACHY, 0);
    EXPECT_EQ(O.ATTACHANG, 20);
    // 350 + 20 = 370, brought back below 360.
    EXPECT_NEAR(O.ANGLE, 10, 1e-12);
    // Ahead is along (cos a, -sin a).
    EXPECT_NEAR(O.X, 100 + 10 * std::cos(350 * DEG_TO_RAD), 1e-9);
    EXPECT_NEAR(O.Y, 50 - 10 * std::sin(350 * DEG_TO_RAD), 1e-9);
    // The KEEP values must match the new pose exactly, with no trace of the pose the object was
    // created at.
    EXPECT_EQ(O.KEEPX, O.X);
    EXPECT_EQ(O.KEEPY, O.Y);
    EXPECT_EQ(O.KEEPANG, O.ANGLE);
}

// A filed object fastened far from where it was is found in the grid at its new place, before
// any motion pass refiles it; so is a beam, which is filed where its carrier is.
TEST_F(SteeringWorld, FasteningAFiledObjectElsewhereRefilesIt) {
    const int32_t carrier = add(SHIP, -5000, 100);
    const int32_t rock = enter_object(ASTEROID, 100, 100, 0, {.SOLID = true});
    const int32_t beam = enter_object(MISSLE, 100, 100, 0, {.SOLID = true});
    // Setting a beam type makes this missile a beam, the second kind of filing the test covers.
    IOBJS[beam].mis.MISBEAMTYP = 0;
    CHANGE_ATTACHDATA(rock, carrier, -10, 0, 0);
    CHANGE_ATTACHDATA(beam, carrier, 0, 0, 0);
    int32_t QX, QY;
    // The square of the carrier's own position. The rock ends 10 ahead of it, at X = -4990, so the
    // check below needs both points to fall in the same grid square.
    GET_QXY(-5000, 100, QX, QY);
    for (int32_t o : {rock, beam}) {
        // QUADRANT is used as an index into QOBJS next, so an unfiled object must end the test
        // here.
        ASSERT_NE(IOBJS[o].QUADRANT, NOLINK);
        EXPECT_EQ(QOBJS[IOBJS[o].QUADRANT].X, QX);
        EXPECT_EQ(QOBJS[IOBJS[o].QUADRANT].Y, QY);
    }
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(SteeringWorld, FasteningToNoObjectIsRefused) {
    int32_t o = add(GUN, 5, 6, 7);
    // MAXIOBJS is the first index past the table and -5 lies below it. Neither is NONE, which
    // would mean letting go, so both calls must leave the object as it was and log one warning
    // each.
    CHANGE_ATTACHDATA(o, MAXIOBJS, 1, 2, 3);
    CHANGE_ATTACHOBJ(o, -5);
    EXPECT_EQ(IOBJS[o].ATTACHOBJ, NONE);
    EXPECT_EQ(IOBJS[o].X, 5);
    EXPECT_EQ(IOBJS[o].ANGLE, 7);
    EXPECT_EQ(warnings().size(), 2u);
}

}  // namespace
