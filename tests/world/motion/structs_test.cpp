// Structures: touching stations and structurable passives join (two, a row, two structures
// merging), complete with their centre, extent, mass, drive and the members' poses, remember
// which passives touch, and fall apart when a member dies.  The world check runs after every
// rebuild and purge.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/myview.h"
#include "framework/surveyor.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "model/tuning.h"
#include "world/pools/grid.h"
#include "world/testworld.h"

namespace {

// Blocks of 20 x 20 pixels, 30 x 30 in the world at the standard scale; 28 apart they touch,
// 56 apart they do not.
constexpr double STEP = 28;

// Fixture for the structure tests. The helpers place stations and passives in the pools, and
// build() and purge() run the real rebuild and purge, each followed by the world check, so a
// broken link fails at the step that caused it. ANGRATE is fixed at 3 because the expected turn
// rates are worked out from it, and "dock" gets ENGINE 0 so that it can never be picked as a
// structure's drive.
struct StructTest : TestWorld {
    int32_t block = NONE, drive = NONE, nodrive = NONE;

    void SetUp() override {
        TestWorld::SetUp();
        TUNING.ANGRATE = 3;
        block = add_rect_sprite(20, 20);
        drive = add_ship_model(block, "tug station");
        nodrive = add_ship_model(block, "dock");
        SHIPARRAY[nodrive].ENGINE = 0;
    }
    // TUNING is global, so the changed ANGRATE is put back to the defaults here; otherwise it
    // would carry over into tests that run later.
    void TearDown() override {
        TUNING = TUNINGTYP{};
        TestWorld::TearDown();
    }

    // Makes a free station. GET_IOBJ leaves the new object at IOBJHEAD, so its index must be read
    // before anything else is made. The ship part is reset before model and size are set. OM and
    // SIZE are what the structure later adds up.
    int32_t station(double X, double Y, int32_t MODEL, double OM = 10, double SIZE = 1) {
        GET_IOBJ({.TYPUS = SHIP,
                  .XX = ROUND_INT(X),
                  .YY = ROUND_INT(Y),
                  .IMG = block,
                  .SFAK = SFAKTORNORM,
                  .TTYP = TARGSTATION});
        const int32_t S = IOBJHEAD;
        IOBJS[S].ship = SHIPPARTTYP{};
        IOBJS[S].ship.SHIPTYPUS = MODEL;
        IOBJS[S].OM = OM;
        IOBJS[S].ship.SHIPSIZE = SIZE;
        return S;
    }
    // Makes a passive that may join a structure, since STRUCTABLE is set. With the default OM of 0
    // a structure of such passives has no mass of its own, which the row test relies on.
    int32_t passive(double X, double Y, int32_t SPRITE = NONE, double OM = 0) {
        GET_IOBJ({.TYPUS = ASTEROID,
                  .XX = ROUND_INT(X),
                  .YY = ROUND_INT(Y),
                  .IMG = SPRITE == NONE ? block : SPRITE,
                  .SFAK = SFAKTORNORM,
                  .TTYP = TARGASTEROID});
        const int32_t P = IOBJHEAD;
        IOBJS[P].pas = PASSIVEPARTTYP{};
        IOBJS[P].pas.STRUCTABLE = true;
        IOBJS[P].pas.ASTEROIDSIZE = 1;
        IOBJS[P].OM = OM;
        return P;
    }
    // An empty string from the world check means that it found nothing wrong. WHEN only tells
    // several rebuilds in one test apart in the failure output.
    void build(const std::string& WHEN = "") {
        BUILD_STRUCTS();
        EXPECT_EQ(VALIDATE_WORLD(), "") << WHEN;
    }
    void purge(const std::string& WHEN = "") {
        PURGE_IOBJS();
        EXPECT_EQ(VALIDATE_WORLD(), "") << WHEN;
    }
    static bool live(int32_t I) { return object_live(I); }
    // Walks the object list from the newest object back through PRED. Only TYP is looked at, so a
    // structure marked KILL is still returned as long as it is on the list.
    static std::vector<int32_t> structures() {
        std::vector<int32_t> S;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            if (IOBJS[i].TYP == STRUCT) S.push_back(i);
        return S;
    }
    // Follows the structure's own chain from HEADSTRUCTOBJ through NEXTSTRUCTOBJ until NOLINK, so
    // the result is in chain order and comparisons with it depend on that order.
    static std::vector<int32_t> members(int32_t S) {
        std::vector<int32_t> M;
        for (int32_t w = IOBJS[S].strc.HEADSTRUCTOBJ; w != NOLINK; w = IOBJS[w].NEXTSTRUCTOBJ) M.push_back(w);
        return M;
    }
};

// The two stations differ in mass, size, drive, name and motion, so each expected value shows
// which member it came from or that both were added up.
TEST_F(StructTest, TwoTouchingStationsJoinAndComplete) {
    const int32_t older = station(0, 0, nodrive, 100, 10);
    IOBJS[older].ANGLE = 30;
    const int32_t newer = station(STEP, 0, drive, 50, 5);
    IOBJS[newer].RX = 2;
    IOBJS[newer].RY = -1;
    IOBJS[newer].VANGLE = 0.5;
    IOBJS[newer].ship.SHIPNAME = std::string("Dock Seven");
    build();

    const std::vector<int32_t> S = structures();
    ASSERT_EQ(S.size(), 1u);
    const IOBJTYP& T = IOBJS[S[0]];
    // Structure codes count up from 0 and PLAY.ATTACHCOUNTER holds the next one. Free objects
    // carry the negative of their own index instead, as the next test shows.
    EXPECT_EQ(T.ATTACHCODE, 0);
    EXPECT_EQ(PLAY.ATTACHCOUNTER, 1);
    EXPECT_TRUE(T.strc.LOCKED);
    // The structure itself is neither drawn nor entered in the grid.
    EXPECT_NE(T.STATE & INVISIBEL, 0);
    EXPECT_EQ(T.QUADRANT, NOLINK);
    EXPECT_EQ(T.strc.STRUCTOBJN, 2);
    EXPECT_EQ(members(S[0]), (std::vector<int32_t>{older, newer}));
    EXPECT_EQ(T.strc.STRUCTNAME.str(), "Dock Seven");
    // The mean of the positions; X from -15 to 43, Y from -15 to 15.
    EXPECT_EQ(T.X, 14);
    EXPECT_EQ(T.Y, 0);
    EXPECT_EQ(T.SIZEH, 58);
    EXPECT_EQ(T.SIZEB, 30);
    EXPECT_EQ(T.SIZE, 58);
    EXPECT_EQ(T.SIZEMAX, 58);
    // Half the extents are 29 and 15, and 29 x 29 + 15 x 15 = 1066, the square of the distance
    // from the centre to a corner. The same 1066 enters the moment of inertia below. The older
    // block's heading of 30 does not widen the extent.
    EXPECT_DOUBLE_EQ(T.EDGEDIST, std::sqrt(1066.0));
    EXPECT_EQ(T.OM, 150);
    EXPECT_DOUBLE_EQ(T.OJ, 150 * 0.5 * 1066);
    EXPECT_EQ(T.strc.STRUCTSIZE, 15);
    EXPECT_EQ(T.strc.DRIVEOBJ, newer);
    // The turn rate is ANGRATE divided by the summed sizes, 3 / (10 + 5). Only the newer station
    // has an engine, so it is the driver.
    EXPECT_DOUBLE_EQ(T.VANGLEMAX, 3.0 / 15);
    // The structure moves as the first of the pair did; the members only with it.
    EXPECT_EQ(T.RX, 2);
    EXPECT_EQ(T.RY, -1);
    EXPECT_EQ(T.VANGLE, 0.5);
    for (int32_t m : {older, newer}) {
        const IOBJTYP& M = IOBJS[m];
        EXPECT_EQ(M.ATTACHOBJ, S[0]);
        EXPECT_EQ(M.ATTACHCODE, 0);
        EXPECT_EQ(M.RX, 0);
        EXPECT_EQ(M.RY, 0);
        EXPECT_EQ(M.VANGLE, 0);
        double x, y;
        // Turning a member's stored pose back into the world must give its own position again. The
        // tolerance allows for rounding in the rotation.
        RELTOABS(T.ANGLE, T.X, T.Y, M.ATTACHX, M.ATTACHY, x, y);
        EXPECT_NEAR(x, M.X, 1e-9);
        EXPECT_NEAR(y, M.Y, 1e-9);
    }
    EXPECT_EQ(IOBJS[older].ATTACHANG, 30);
    // A locked structure joins nothing more: a second rebuild changes nothing.
    build("again");
    EXPECT_EQ(structures(), S);
    EXPECT_EQ(PLAY.ATTACHCOUNTER, 1);
}

TEST_F(StructTest, StationsApartStayFree) {
    const int32_t a = station(0, 0, drive), b = station(2 * STEP, 0, drive);
    build();
    EXPECT_TRUE(structures().empty());
    EXPECT_EQ(IOBJS[a].ATTACHCODE, -a);
    EXPECT_EQ(IOBJS[b].ATTACHCODE, -b);
}

// Whatever the order the blocks were made in, a row where only neighbours touch ends in one
// structure; passives without mass or drive give it the least mass and no turn rate, and each
// passive remembers the members it touches.
TEST_F(StructTest, ARowOfThreeJoinsIntoOneStructure) {
    const std::vector<std::vector<int32_t>> orders = {{0, 1, 2}, {1, 0, 2}, {0, 2, 1}, {2, 0, 1}};
    for (const std::vector<int32_t>& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        reset_test_world();
        block = add_rect_sprite(20, 20);
        // The order lists places in the row, while p is indexed by place, so p[1] is the middle
        // block whenever it was made. In {0, 2, 1} and {2, 0, 1} the first two blocks do not
        // touch, and the middle one links them only when it comes last.
        int32_t p[3];
        for (int32_t k : order) p[k] = passive(k * STEP, 0);
        build();
        const std::vector<int32_t> S = structures();
        ASSERT_EQ(S.size(), 1u);
        const IOBJTYP& T = IOBJS[S[0]];
        EXPECT_EQ(T.strc.STRUCTOBJN, 3);
        EXPECT_EQ(T.X, STEP);
        // The masses add up to 0, and 0.001 is put in its place, so the structure's mass is never
        // zero.
        EXPECT_EQ(T.OM, 0.001);
        EXPECT_EQ(T.strc.DRIVEOBJ, NONE);
        EXPECT_EQ(T.VANGLEMAX, 0);
        EXPECT_EQ(IOBJS[p[1]].pas.STRUCTNEIGHBORN, 2);
        EXPECT_EQ(IOBJS[p[0]].pas.STRUCTNEIGHBORN, 1);
        EXPECT_EQ(IOBJS[p[0]].pas.STRUCTNEIGHBOR[0], p[1]);
        EXPECT_EQ(IOBJS[p[2]].pas.STRUCTNEIGHBORN, 1);
        EXPECT_EQ(IOBJS[p[2]].pas.STRUCTNEIGHBOR[0], p[1]);
        for (int32_t q : p) EXPECT_EQ(IOBJS[q].ATTACHOBJ, S[0]);
    }
}

// The small structure covers places 0 to 2 and the large one 3 to 7. Only the blocks at 56 and 84
// touch across the gap, being 28 apart, and that one contact is enough to merge all eight. The
// larger structure keeps its index and code, and its mass becomes 8 x 10 = 80.
TEST_F(StructTest, TwoUnlockedStructuresThatTouchMergeIntoTheLarger) {
    std::vector<int32_t> small, large;
    for (int32_t k = 0; k < 3; k++) small.push_back(station(k * STEP, 0, nodrive));
    for (int32_t k = 3; k < 8; k++) large.push_back(station(k * STEP, 0, nodrive));
    const int32_t S3 = add_structure(small), S5 = add_structure(large);
    EXPECT_EQ(VALIDATE_WORLD(), "");
    const int32_t code = IOBJS[S5].ATTACHCODE;
    build();
    EXPECT_FALSE(live(S3));
    EXPECT_EQ(structures(), std::vector<int32_t>{S5});
    EXPECT_EQ(IOBJS[S5].strc.STRUCTOBJN, 8);
    EXPECT_EQ(IOBJS[S5].OM, 80);
    EXPECT_EQ(IOBJS[S5].ATTACHCODE, code);
    for (int32_t m : small) EXPECT_EQ(IOBJS[m].ATTACHCODE, code);
    EXPECT_TRUE(IOBJS[S5].strc.LOCKED);
}

// The middle of three dies: the structure is dissolved with it, the outer two keep its motion
// and, touching no more, stay apart at the rebuild; the station's wreck takes over that motion.
TEST_F(StructTest, AMiddleMemberDyingLeavesTheOthersApartWithTheStructuresMotion) {
    const int32_t a = station(0, 0, drive), b = station(STEP, 0, drive), c = station(2 * STEP, 0, drive);
    const int32_t wreck = passive(STEP, 0);
    // The wreck lies exactly on station b, so it must not be structurable or it would join the
    // row. As a ghost it waits until b dies and HEIROBJ hands over to it.
    IOBJS[wreck].pas.STRUCTABLE = false;
    MAKE_GHOST(wreck);
    IOBJS[b].HEIROBJ = wreck;
    build();
    const std::vector<int32_t> S = structures();
    ASSERT_EQ(S.size(), 1u);
    IOBJS[S[0]].RX = 3;
    IOBJS[S[0]].RY = 1;
    IOBJS[S[0]].VANGLE = 0.5;

    IOBJS[b].STATE |= KILL;
    // Cleared first, so that the check after the purge proves that the member's death asked for
    // the rebuild.
    PLAY.BUILDSTRUCTSFLAG = false;
    purge("the member dies");
    EXPECT_TRUE(PLAY.BUILDSTRUCTSFLAG);
    EXPECT_FALSE(live(b));
    // The purge only marks the structure for removal, so its entry can still be read here; after
    // the rebuild it is gone from the list.
    EXPECT_NE(IOBJS[S[0]].STATE & KILL, 0);
    for (int32_t m : {a, c, wreck}) {
        EXPECT_EQ(IOBJS[m].RX, 3);
        EXPECT_EQ(IOBJS[m].RY, 1);
        EXPECT_EQ(IOBJS[m].VANGLE, 0.5);
    }
    // The wreck is back in the grid, so it is no longer a ghost.
    EXPECT_NE(IOBJS[wreck].QUADRANT, NOLINK);
    build("the rebuild");
    EXPECT_TRUE(structures().empty());
    for (int32_t m : {a, c}) {
        EXPECT_EQ(IOBJS[m].ATTACHCODE, -m);
        EXPECT_EQ(IOBJS[m].ATTACHOBJ, NONE);
    }
}

TEST_F(StructTest, APassiveTouchingMoreThanTwentyMembersRemembersTheFirstTwenty) {
    // The hub is 150 wide in the world, so its edge lies at 75. A chip is 6 wide and at 77 reaches
    // in to 74, touching the hub. Chips in a row are 10 apart and leave gaps of 4, so each touches
    // the hub alone. Eleven on one side and ten on the other make 21 neighbours, one more than the
    // hub can remember.
    const int32_t hub = passive(0, 0, add_rect_sprite(100, 100, 20, 20));
    const int32_t chip = add_rect_sprite(4, 4, 1, 1);
    std::vector<int32_t> around;
    for (int32_t k = 0; k < 11; k++) around.push_back(passive(-50 + 10 * k, 77, chip));
    for (int32_t k = 0; k < 10; k++) around.push_back(passive(-45 + 10 * k, -77, chip));
    build();
    const std::vector<int32_t> S = structures();
    ASSERT_EQ(S.size(), 1u);
    EXPECT_EQ(IOBJS[S[0]].strc.STRUCTOBJN, 22);
    const PASSIVEPARTTYP& H = IOBJS[hub].pas;
    EXPECT_EQ(H.STRUCTNEIGHBORN, STRUCTNEIGHBORMAXN);
    for (int32_t k = 0; k < STRUCTNEIGHBORMAXN; k++)
        EXPECT_NE(std::find(around.begin(), around.end(), H.STRUCTNEIGHBOR[k]), around.end()) << k;
    // The limit cuts only the hub's own list. The chip that found no place there is still a member
    // and still remembers the hub.
    for (int32_t p : around) {
        EXPECT_EQ(IOBJS[p].pas.STRUCTNEIGHBORN, 1);
        EXPECT_EQ(IOBJS[p].pas.STRUCTNEIGHBOR[0], hub);
    }
}

// With both sizes 0 the division 3 / 0 would give infinity. There is a driver, so the 0 expected
// here comes from the missing size and not from a missing drive.
TEST_F(StructTest, AStructureWithoutSizeGetsNoInfiniteTurnRate) {
    station(0, 0, drive, 10, 0);
    station(STEP, 0, drive, 10, 0);
    build();
    const std::vector<int32_t> S = structures();
    ASSERT_EQ(S.size(), 1u);
    EXPECT_NE(IOBJS[S[0]].strc.DRIVEOBJ, NONE);
    EXPECT_EQ(IOBJS[S[0]].VANGLEMAX, 0);
}

TEST_F(StructTest, TheWorldCheckFindsBrokenStructures) {
    struct Case {
        const char* name;
        // The lambdas capture nothing and so convert to plain function pointers. They get the
        // structure S, its older member A and its newer member B.
        void (*breakit)(int32_t S, int32_t A, int32_t B);
        const char* message;
    };
    const std::vector<Case> cases = {
        {"count", [](int32_t S, int32_t, int32_t) { IOBJS[S].strc.STRUCTOBJN = 3; },
         "2 members listed, STRUCTOBJN says 3"},
        {"carrier", [](int32_t, int32_t A, int32_t) { IOBJS[A].ATTACHOBJ = NONE; }, "has ATTACHOBJ -1"},
        {"code", [](int32_t, int32_t A, int32_t) { IOBJS[A].ATTACHCODE = 9; }, "has code 9"},
        {"head",
         [](int32_t S, int32_t, int32_t B) {
             // Starting the chain at B drops A from it. The count is lowered to match, so that the
             // orphaned A is what the check has to report.
             IOBJS[S].strc.HEADSTRUCTOBJ = B;
             IOBJS[S].strc.STRUCTOBJN = 1;
         },
         "on no structure's member list"},
        {"driver", [](int32_t S, int32_t, int32_t) { IOBJS[S].strc.DRIVEOBJ = 0; }, "its driver 0 is no member"},
        {"free code",
         [](int32_t S, int32_t A, int32_t B) {
             IOBJS[S].strc.HEADSTRUCTOBJ = B;
             IOBJS[S].strc.STRUCTOBJN = 1;
             // A negative code marks a free object, but it must be the negative of the object's
             // own index, which -1000 is not.
             IOBJS[A].ATTACHCODE = -1000;
         },
         "in no structure with code -1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_test_world();
        block = add_rect_sprite(20, 20);
        const int32_t a = passive(0, 0), b = passive(STEP, 0);
        build();
        const int32_t S = IOBJS[a].ATTACHOBJ;
        ASSERT_NE(S, NONE);
        c.breakit(S, a, b);
        // The message need only occur somewhere in the report, since one break may upset several
        // rules.
        EXPECT_NE(VALIDATE_WORLD().find(c.message), std::string::npos) << VALIDATE_WORLD();
    }
}

}  // namespace
