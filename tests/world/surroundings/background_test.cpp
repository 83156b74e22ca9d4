#include "world/surroundings/background.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/myrandom.h"
#include "framework/myview.h"
#include "world/testworld.h"

namespace {

struct Background : TestWorld {
    int32_t SPRITE = NONE;  // 40 x 20: half its longer side is 20

    void SetUp() override {
        TestWorld::SetUp();
        SPRITE = add_plain_sprite(40, 20);
    }

    // A spawn model of the sprite with the given number, depth and factors.
    int32_t model(int32_t MAXN, int32_t MINZ = 20, int32_t MAXZ = 60, double SIZE = 1, double MOVEFAK = 0,
                  double ANGFAK = 0) const {
        const int32_t M = add_spawn_model(SPRITE);
        SPAWNMODELTYP& D = SPAWNARRAY[static_cast<size_t>(M)];
        D.MAXN = MAXN;
        D.MINZ = MINZ;
        D.MAXZ = MAXZ;
        D.SIZE = SIZE;
        D.MOVEFAK = MOVEFAK;
        D.ANGFAK = ANGFAK;
        return M;
    }
    // A decoration of spawner S at level LEV, at rest at (X, Y).
    int32_t decoration(int32_t S, int32_t LEV, double X = 0, double Y = 0, double SIZ = 1) const {
        return GET_BGOBJ({.SPAWNOBJ = S, .IMG = SPRITE, .XX = X, .YY = Y, .LEV = LEV, .SIZ = SIZ});
    }
    // The decorations from the head of the list, in the order they are drawn.
    static std::vector<int32_t> listed() {
        std::vector<int32_t> out;
        for (int32_t i = BGOBJHEAD; i != BGOBJLIMIT && out.size() <= MAXBGOBJS; i = BGOBJS[i].PRED) out.push_back(i);
        return out;
    }
    static std::vector<int32_t> listed_of(int32_t S) {
        std::vector<int32_t> out;
        for (int32_t i : listed())
            if (BGOBJS[i].SPAWNER == S) out.push_back(i);
        return out;
    }
    // One frame of the background as the world step runs it.
    static void frame(int32_t FRAMEMS = 20) {
        advance_game_clock(FRAMEMS);
        DO_SOBJS();
        CHANGE_BGOBJS();
    }
};

// Decorations are listed from the lowest level to the highest whatever order they come in;
// among equal levels the newest comes first.  Freeing keeps the order and the spawner's count.
TEST_F(Background, DecorationsAreListedByLevel) {
    struct Case {
        const char* what;
        std::vector<int32_t> levels;    // made in this order
        std::vector<int32_t> expected;  // positions in that order, from the head
    };
    const std::vector<Case> cases = {
        {"30, 10, 20", {30, 10, 20}, {1, 2, 0}},
        {"rising", {10, 20, 30}, {0, 1, 2}},
        {"falling", {30, 20, 10}, {2, 1, 0}},
        {"equal levels newest first", {20, 10, 20, 20, 30}, {1, 3, 2, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t S = GET_SOBJ(model(10), 0, 0, 1000);
        std::vector<int32_t> made;
        for (int32_t L : c.levels) {
            made.push_back(decoration(S, L));
            ASSERT_EQ(VALIDATE_WORLD(), "");
        }
        std::vector<int32_t> expected;
        for (int32_t k : c.expected) expected.push_back(made[static_cast<size_t>(k)]);
        EXPECT_EQ(listed(), expected);
        EXPECT_EQ(SOBJS[S].BGN, static_cast<int32_t>(c.levels.size()));
        EXPECT_DOUBLE_EQ(BGOBJS[made[0]].ZOOMFAK, c.levels[0] / 100.0);

        // Free the head and one from the middle; what is left stays in order.
        const std::vector<int32_t> before = listed();
        FREE_BGOBJ(before[0]);
        FREE_BGOBJ(before[before.size() / 2]);
        ASSERT_EQ(VALIDATE_WORLD(), "");
        std::vector<int32_t> rest;
        for (size_t k = 1; k < before.size(); k++)
            if (k != before.size() / 2) rest.push_back(before[k]);
        EXPECT_EQ(listed(), rest);
        EXPECT_EQ(SOBJS[S].BGN, static_cast<int32_t>(rest.size()));
        // A freed slot is the next one taken, and finds its place again.
        EXPECT_EQ(decoration(S, 15), before[before.size() / 2]);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// Drift per 200 ms and turn per 30 ms of game time; the angle comes back into 0..360 once.
TEST_F(Background, DecorationsDriftAndTurn) {
    struct Case {
        double angle, rate;
        int32_t frame;
        double ix, iy;
        double x, y, expectangle;
    };
    const std::vector<Case> cases = {
        {359, 3, 30, 0, 0, 100, 200, 2},
        {1, -3, 30, 0, 0, 100, 200, 358},
        {10, 1.5, 60, 2, -1, 100.6, 199.7, 13},  // 60 ms: two turn steps, 0.3 drift steps
        {0, 0, 50, 4, 8, 101, 202, 0},
    };
    VIEW.SPAWNDIST = 1000;  // well out of reach of dropping
    const int32_t S = GET_SOBJ(model(10), 0, 0, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const int32_t B = GET_BGOBJ({.SPAWNOBJ = S,
                                     .IMG = SPRITE,
                                     .XX = 100,
                                     .YY = 200,
                                     .IX = c.ix,
                                     .IY = c.iy,
                                     .ANG = c.angle,
                                     .ARATE = c.rate,
                                     .LEV = 50});
        advance_game_clock(c.frame);
        CHANGE_BGOBJS();
        EXPECT_NEAR(BGOBJS[B].ANGLE, c.expectangle, 1e-9);
        EXPECT_NEAR(BGOBJS[B].X, c.x, 1e-9);
        EXPECT_NEAR(BGOBJS[B].Y, c.y, 1e-9);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        FREE_BGOBJ(B);
    }
}

// A decoration's range is round(SPAWNDIST / depth) + round(half size x depth); it is dropped
// beyond twice that from the camera on either axis, and its spawner counts one less.
TEST_F(Background, FarDecorationsAreDropped) {
    struct Case {
        const char* what;
        double siz;   // sprite scale: 0 gives half size 0
        double x, y;  // from the camera
        bool kept;
    };
    // Level 50, SPAWNDIST 1000: R = 2000 (+ round(round(20 x 2) x 0.5) = 20 at scale 2).
    const std::vector<Case> cases = {
        {"on the limit", 0, 4000, 0, true},         {"just beyond on x", 0, 4000.5, 0, false},
        {"beyond on y", 0, 0, -4001, false},        {"near both limits", 0, -3999, 3999, true},
        {"half size counts", 2, 4040, -4040, true}, {"beyond with half size", 2, 0, 4041, false},
    };
    VIEW.SPAWNDIST = 1000;
    VIEW.X = -500;
    VIEW.Y = 700;
    const int32_t S = GET_SOBJ(model(10), 0, 0, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t B = decoration(S, 50, VIEW.X + c.x, VIEW.Y + c.y, c.siz);
        advance_game_clock(20);
        CHANGE_BGOBJS();
        EXPECT_EQ(listed_of(S).size(), c.kept ? 1u : 0u);
        EXPECT_EQ(SOBJS[S].BGN, c.kept ? 1 : 0);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        if (c.kept) FREE_BGOBJ(B);
    }
}

// The first call scatters a spawner's decorations around the spawner, passes repeating until
// it has its number.  Hand-computed: level 20 + trunc(0.5 x 40) = 40, depth 0.4; distance
// (5000 / 0.4) x (0.25 + 0.5) = 9375 in direction 90 (all of it along x); angle 180, turn
// (0.75 - 0.5) x 2, drift ((0.75 - 0.5) x 4, (0.25 - 0.5) x 4).
TEST_F(Background, FirstCallScattersAroundTheSpawner) {
    // Draws of one decoration: level, image, two distance shares, direction, angle, turn,
    // drift x, drift y.
    set_random_list({0.5, 0, 0.25, 0.5, 0.25, 0.5, 0.75, 0.75, 0.25});
    VIEW.SPAWNDIST = 10000;  // no part in the scatter, and far enough to keep it
    const int32_t S = GET_SOBJ(model(3, 20, 60, 1.5, 4, 2), 1000, 2000, 5000);
    EXPECT_TRUE(PLAY.SOBJFIRSTTIME);
    DO_SOBJS();
    EXPECT_FALSE(PLAY.SOBJFIRSTTIME);
    ASSERT_EQ(VALIDATE_WORLD(), "");
    ASSERT_EQ(listed_of(S).size(), 3u);
    EXPECT_EQ(SOBJS[S].BGN, 3);
    for (int32_t B : listed_of(S)) {
        const BGOBJTYP& D = BGOBJS[B];
        EXPECT_EQ(D.LEVEL, 40);
        EXPECT_DOUBLE_EQ(D.ZOOMFAK, 0.4);
        EXPECT_NEAR(D.X, 1000 + 9375, 1e-6);
        EXPECT_NEAR(D.Y, 2000, 1e-6);
        EXPECT_DOUBLE_EQ(D.ANGLE, 180);
        EXPECT_DOUBLE_EQ(D.ANGRATE, 0.5);
        EXPECT_DOUBLE_EQ(D.IMPRX, 1);
        EXPECT_DOUBLE_EQ(D.IMPRY, -1);
        EXPECT_DOUBLE_EQ(D.SIZEFAK, 1.5);
        EXPECT_EQ(D.IMAGE, SPRITE);
        EXPECT_DOUBLE_EQ(D.FADEFAK, 1);
    }
    // Full: the next call makes none.
    frame();
    EXPECT_EQ(listed_of(S).size(), 3u);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// After the first call new decorations come just out of view around the camera, and only while
// the camera is within the spawner's range.  Hand-computed: level 40 (depth 0.4), half size
// round(20 x 1.5) = 30: distance (1000 / 0.4 + 30 x 0.4) x (0.5 + 1) = 3768 in direction 180.
TEST_F(Background, LaterDecorationsComeAroundTheCamera) {
    const int32_t S = GET_SOBJ(model(2, 20, 60, 1.5), 0, 0, 10000);
    VIEW.SPAWNDIST = 1000;
    VIEW.X = 20000;  // out of range: the first call makes nothing
    DO_SOBJS();
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(PLAY.SOBJFIRSTTIME);

    VIEW.X = 9999;  // range is open: |0 - 9999| < 10000 on x, but not on y
    VIEW.Y = -10000;
    DO_SOBJS();
    EXPECT_TRUE(listed().empty());

    VIEW.X = 3000;
    VIEW.Y = -1000;
    set_random_table(0.5);
    frame();
    ASSERT_EQ(VALIDATE_WORLD(), "");
    ASSERT_EQ(listed_of(S).size(), 2u);
    for (int32_t B : listed_of(S)) {
        EXPECT_EQ(BGOBJS[B].LEVEL, 40);
        EXPECT_NEAR(BGOBJS[B].X, 3000, 1e-6);
        EXPECT_NEAR(BGOBJS[B].Y, -1000 - 3768, 1e-6);
    }
    // Range 2512 at this depth: kept at 3768 from the camera; the camera moving on beyond
    // 5024 drops them, and at the next frame the spawner puts new ones around it.
    frame();
    EXPECT_EQ(listed_of(S).size(), 2u);
    VIEW.Y = 3000;
    frame();
    ASSERT_EQ(VALIDATE_WORLD(), "");
    EXPECT_TRUE(listed_of(S).empty());
    frame();
    ASSERT_EQ(VALIDATE_WORLD(), "");
    ASSERT_EQ(listed_of(S).size(), 2u);
    for (int32_t B : listed_of(S)) EXPECT_NEAR(BGOBJS[B].Y, 3000 - 3768, 1e-6);
}

// A spawner whose model allows one decoration is a landmark: unlimited range, its decoration at
// the spawner itself on the first call, unrotated unless the model turns it, never turning,
// kept however far the camera goes, while the dust around it comes and goes.
TEST_F(Background, LandmarkIsPlacedOnceAndKept) {
    struct Case {
        const char* what;
        double angfak;
        double angle;
    };
    const std::vector<Case> cases = {{"unrotated", 0, 0}, {"rotated at random", 1, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        VIEW.SPAWNDIST = 3000;  // the dust scattered up to 15000 away is kept
        const int32_t L = GET_SOBJ(model(1, 30, 30, 1, 0, c.angfak), 500000, -300000, 10);
        const int32_t D = GET_SOBJ(model(5), 0, 0, 3000);
        EXPECT_EQ(SOBJS[L].SIZE, NOLINK);
        EXPECT_EQ(SOBJS[D].SIZE, 3000);
        frame();
        ASSERT_EQ(VALIDATE_WORLD(), "");
        ASSERT_EQ(listed_of(L).size(), 1u);
        const int32_t B = listed_of(L)[0];
        EXPECT_DOUBLE_EQ(BGOBJS[B].X, 500000);
        EXPECT_DOUBLE_EQ(BGOBJS[B].Y, -300000);
        EXPECT_DOUBLE_EQ(BGOBJS[B].ANGLE, c.angle);
        EXPECT_DOUBLE_EQ(BGOBJS[B].ANGRATE, 0);
        EXPECT_EQ(listed_of(D).size(), 5u);

        // Far off: the dust is dropped and not made again out of its range; the landmark stays.
        VIEW.X = 1e7;
        VIEW.Y = -1e7;
        for (int32_t k = 0; k < 5; k++) {
            frame();
            ASSERT_EQ(VALIDATE_WORLD(), "");
        }
        EXPECT_EQ(listed_of(D).size(), 0u);
        ASSERT_EQ(listed_of(L), std::vector<int32_t>{B});
        EXPECT_DOUBLE_EQ(BGOBJS[B].X, 500000);
        EXPECT_DOUBLE_EQ(BGOBJS[B].ANGLE, c.angle);
        EXPECT_EQ(SOBJS[L].BGN, 1);
    }
}

// The pool of 500 decorations: full, the spawning pass makes nothing and ends at once; one slot
// left goes to the newest spawner and ends the pass there.
TEST_F(Background, FullPoolEndsThePass) {
    VIEW.SPAWNDIST = 1000;
    const int32_t A = GET_SOBJ(model(50), 0, 0, 5000);
    const int32_t B = GET_SOBJ(model(50), 0, 0, 5000);  // newer: its turn comes first
    for (int32_t k = 0; k < MAXBGOBJS - 1; k++) ASSERT_NE(decoration(NONE, 20 + k % 50), NONE);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    const int32_t start = IRANDOM;
    DO_SOBJS();
    EXPECT_EQ(IRANDOM - start, 9);  // the draws of one first-call decoration: A was not looked at
    EXPECT_EQ(BGOBJN, MAXBGOBJS);
    EXPECT_EQ(SOBJS[B].BGN, 1);
    EXPECT_EQ(SOBJS[A].BGN, 0);
    EXPECT_EQ(decoration(A, 20), NONE);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    const int32_t drawn = IRANDOM;
    DO_SOBJS();
    EXPECT_EQ(IRANDOM, drawn);  // not one spawner was looked at
    EXPECT_EQ(SOBJS[A].BGN, 0);
    EXPECT_EQ(BGOBJMAXN, MAXBGOBJS);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// Cleaning frees every decoration; the spawners count none and refill at their next pass.
TEST_F(Background, CleanedDecorationsAreRefilled) {
    VIEW.SPAWNDIST = 10000;
    const int32_t L = GET_SOBJ(model(1), 0, 0, 0);
    const int32_t D = GET_SOBJ(model(4), 0, 0, 5000);
    frame();
    ASSERT_EQ(BGOBJN, 5);
    CLEAN_BGOBJS();
    EXPECT_EQ(BGOBJN, 0);
    EXPECT_EQ(SOBJS[L].BGN, 0);
    EXPECT_EQ(SOBJS[D].BGN, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
    frame();
    EXPECT_EQ(SOBJS[L].BGN, 1);
    EXPECT_EQ(SOBJS[D].BGN, 4);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// Models that would make no sound decoration: without images nothing is spawned (nor drawn for);
// a depth level of 0 counts as 1, so the decoration is finite and in range.
TEST_F(Background, DegenerateModels) {
    VIEW.SPAWNDIST = 1000;
    const int32_t none = model(5);
    SPAWNARRAY[static_cast<size_t>(none)].IMAGEN = 0;
    const int32_t N = GET_SOBJ(none, 0, 0, 5000);
    const int32_t drawn = IRANDOM;
    frame();
    EXPECT_EQ(SOBJS[N].BGN, 0);
    EXPECT_EQ(IRANDOM, drawn);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // Not the first call: around the camera at (1000 / 0.01 + round(20 x 1) x 0.01) x 1.5, inside
    // twice the range 100000 + round(20 x 0.01).
    const int32_t Z = GET_SOBJ(model(2, 0, 0), 0, 0, 5000);
    frame();
    ASSERT_EQ(VALIDATE_WORLD(), "");
    ASSERT_EQ(listed_of(Z).size(), 2u);
    for (int32_t i : listed_of(Z)) {
        const BGOBJTYP& B = BGOBJS[i];
        EXPECT_EQ(B.LEVEL, 1);
        EXPECT_TRUE(std::isfinite(B.X) && std::isfinite(B.Y));
        EXPECT_NEAR(std::hypot(B.X, B.Y), 100000.2 * 1.5, 1e-6);
    }

    EXPECT_EQ(GET_SOBJ(-1, 0, 0, 10), NONE);
    EXPECT_EQ(GET_SOBJ(static_cast<int32_t>(SPAWNARRAY.size()), 0, 0, 10), NONE);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// Spawners: 100 at most.
TEST_F(Background, SpawnerPoolHoldsAHundred) {
    const int32_t M = model(3);
    for (int32_t k = 0; k < MAXSOBJS; k++) ASSERT_EQ(GET_SOBJ(M, k, 0, 100), k);
    EXPECT_EQ(GET_SOBJ(M, 0, 0, 100), NONE);
    EXPECT_EQ(SOBJN, MAXSOBJS);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// The world check on decorations: one broken rule a case.
TEST_F(Background, WorldCheckReportsBrokenDecorations) {
    struct Case {
        const char* what;
        void (*BREAK)(int32_t S, int32_t LOW, int32_t HIGH);
        const char* report;
    };
    const std::vector<Case> cases = {
        {"out of level order", [](int32_t, int32_t LOW, int32_t) { BGOBJS[LOW].LEVEL = 90; },
         "at level 60 comes after level 90"},
        {"count too high", [](int32_t S, int32_t, int32_t) { SOBJS[S].BGN = 3; }, "2 live decorations, BGN says 3"},
        {"free spawner", [](int32_t, int32_t, int32_t HIGH) { BGOBJS[HIGH].SPAWNER = 50; },
         "SPAWNER 50 is no live spawner"},
        {"no spawn model", [](int32_t S, int32_t, int32_t) { SOBJS[S].TYP = 7; }, "TYP 7 is no spawn model"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t S = GET_SOBJ(model(10), 0, 0, 1000);
        const int32_t HIGH = decoration(S, 60), LOW = decoration(S, 30);
        ASSERT_EQ(VALIDATE_WORLD(), "");
        c.BREAK(S, LOW, HIGH);
        const std::string report = VALIDATE_WORLD();
        EXPECT_NE(report.find(c.report), std::string::npos) << report;
    }
}

}  // namespace
