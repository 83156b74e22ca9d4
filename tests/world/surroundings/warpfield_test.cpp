// The warp field: the radius profile around a bulge before and after smoothing, the objects
// that count for it, the centre one recalculation late, a world without counting objects, the
// objects swallowed beyond the radius with their sounds and the dent, the rescue of the
// player, the recalculation tick, the random passive of a type, and the world check's faults.
#include "world/surroundings/warpfield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/myrandom.h"
#include "framework/myview.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/play.h"
#include "world/pools/grid.h"
#include "world/testworld.h"

namespace {

constexpr int32_t XS = 901, S = 902, M = 903, L = 904, XL = 905;  // sample numbers of the swallow sounds

int rescues = 0;
void count_rescue() { rescues++; }

// Cell C of the circle counted from cell 0 either way (-3 is cell 1021).
int32_t cell(int32_t C) { return (C % WARPFIELDN + WARPFIELDN) % WARPFIELDN; }

struct Warp : TestWorld {
    int32_t SPRITE = NONE;
    VIEWTYP saved_view;
    uint32_t saved_devices = 0;
    std::vector<int32_t> saved_pstypesn;
    std::vector<int32_t> saved_sounds;

    void SetUp() override {
        TestWorld::SetUp();
        SPRITE = add_rect_sprite(16, 16);
        saved_view = VIEW;
        saved_devices = PLAY.ACTIVEDEVICES;
        saved_pstypesn = PSTYPESN;
        saved_sounds = {SWALLOW_XS_SOUND, SWALLOW_S_SOUND, SWALLOW_M_SOUND, SWALLOW_L_SOUND, SWALLOW_XL_SOUND};
        SWALLOW_XS_SOUND = XS;
        SWALLOW_S_SOUND = S;
        SWALLOW_M_SOUND = M;
        SWALLOW_L_SOUND = L;
        SWALLOW_XL_SOUND = XL;
        VIEW.REFOBJ = 0;  // the placeholder: no ship is the player's unless a test says so
        PLAY.ACTIVEDEVICES = 0;
        rescues = 0;
        WORLDHOOKS.EMERGENCYKIT = count_rescue;
        PLAY.WARPFIELDINIT = true;
        set_up_field(2000);
    }
    void TearDown() override {
        VIEW = saved_view;
        PLAY.ACTIVEDEVICES = saved_devices;
        reset_world_hooks();
        PSTYPESN = saved_pstypesn;
        SWALLOW_XS_SOUND = saved_sounds[0];
        SWALLOW_S_SOUND = saved_sounds[1];
        SWALLOW_M_SOUND = saved_sounds[2];
        SWALLOW_L_SOUND = saved_sounds[3];
        SWALLOW_XL_SOUND = saved_sounds[4];
        TestWorld::TearDown();
    }

    // A fresh world for the next case of a table, the field set up with current radius R.
    void fresh(double R = 2000) {
        reset_test_world();
        SPRITE = add_rect_sprite(16, 16);
        VIEW.REFOBJ = 0;
        PLAY.WARPFIELDINIT = true;
        set_up_field(R);
    }
    // The field as a mission sets it up before anything bulges it, and the radius the scene
    // shows as the drawing would have eased it to R.
    static void set_up_field(double R) {
        std::fill(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), static_cast<double>(WARPDIST));
        std::fill(std::begin(PLAY.WARPFIELDLASTDIST), std::end(PLAY.WARPFIELDLASTDIST), R);
    }

    int32_t make(uint8_t KIND, double X, double Y, bool FILED) {
        GET_IOBJ({.TYPUS = KIND,
                  .IMG = SPRITE,
                  .SFAK = SFAKTORNORM,
                  .TTYP = static_cast<uint8_t>(KIND == SHIP ? TARGSFIGHTER : TARGASTEROID)});
        const int32_t N = IOBJHEAD;
        IOBJS[N].X = X;
        IOBJS[N].Y = Y;
        if (FILED) MAKE_SOLID(N, NONE);
        return N;
    }
    int32_t passive(double X, double Y, double SIZE, bool FILED = true) {
        const int32_t N = make(ASTEROID, X, Y, FILED);
        IOBJS[N].pas.ASTEROIDSIZE = SIZE;
        return N;
    }
    int32_t ship(double X, double Y, double MASS, double SIZE = 20) {
        const int32_t N = make(SHIP, X, Y, true);
        IOBJS[N].ship.SHIPTYPUS = ship_model();
        IOBJS[N].ship.SHIPSIZE = SIZE;
        IOBJS[N].OM = MASS;
        return N;
    }
    int32_t ship_model() {
        if (SHIPARRAY.empty()) add_ship_model(SPRITE);
        return 0;
    }
    // A passive of SIZE as the one member of a structure, whose WARPVAL is STRUCTWARP.
    int32_t member(double X, double Y, double SIZE, int32_t STRUCTWARP = 0) {
        GET_IOBJ({.TYPUS = STRUCT, .IMGN = 0, .SFAK = SFAKTORNORM, .STATUS = INVISIBEL});
        const int32_t st = IOBJHEAD;
        const int32_t N = passive(X, Y, SIZE);
        IOBJS[st].ATTACHCODE = IOBJS[N].ATTACHCODE = 0;
        IOBJS[st].WARPVAL = STRUCTWARP;
        IOBJS[st].strc.HEADSTRUCTOBJ = N;
        IOBJS[st].strc.STRUCTOBJN = 1;
        IOBJS[N].ATTACHOBJ = st;
        return N;
    }

    static bool plain(const double* R) {
        return std::all_of(R, R + WARPFIELDN + 1, [](double V) { return V == WARPDIST; });
    }
    static double crest() { return *std::max_element(PLAY.WARPFIELDDIST, PLAY.WARPFIELDDIST + WARPFIELDN + 1); }

    // The fx_get requests made so far, as sample numbers.
    static std::vector<uint32_t> sounds() {
        std::vector<uint32_t> out;
        for (const SOUNDCALLTYP& C : test_sound.CALLS)
            if (C.CALL == "fx_get") out.push_back(C.SAMPLE);
        return out;
    }
};

// ---- the radius profile ----

TEST_F(Warp, OneSmallBulgeIsAHalfSineFromTheFarEndOfItsRunThenSmoothedRoundTheCircle) {
    // A member of size 10 at distance 3000 straight along cell 0 (offset (0, +3000)).  Cell
    // width 2 pi 3000 / 1024 = 18.41, so the run is 2 x (round(20 / 18.41) + 2) = 6 cells from
    // cell -3, rising from the far end: k = 6..1 gives 3000 + 20 sin(180, 150, 120, 90, 60, 30)
    // = 3000, 3010, 3017.32, 3020, 3017.32, 3010 in cells -3..2, every other cell 2000.  The
    // two sweeps (up, then down, each cell the mean of five as they stand) give what follows.
    // Warping in, the run is 3 cells from cell -1 and 5 high: 3000, 3004.33, 3004.33.
    struct CASE {
        int32_t WARPVAL;
        std::vector<std::pair<int32_t, double>> SMOOTHED;
    };
    const std::vector<CASE> cases = {
        {0,
         {{-8, 2040.6619150104457},
          {-4, 2404.5668682724363},
          {-3, 2602.4050256689634},
          {-2, 2778.429315693219},
          {-1, 2857.7317110364593},
          {0, 2799.894635294856},
          {1, 2739.765144360809},
          {2, 2608.6188021535168},
          {3, 2405.633161507462},
          {9, 2012.794559143711}}},
        {5,
         {{-8, 2010.1445332786957},
          {-3, 2193.0406940791436},
          {-1, 2443.989815168251},
          {0, 2424.8264403422345},
          {1, 2422.997321770768},
          {2, 2334.1993587371176},
          {9, 2006.1729840614412}}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WARPVAL);
        fresh();
        member(0, 3000, 10, c.WARPVAL);
        CALC_WARPFIELD();
        for (const auto& [C, R] : c.SMOOTHED) EXPECT_NEAR(PLAY.WARPFIELDDIST[cell(C)], R, 1e-6) << "cell " << C;
        EXPECT_EQ(PLAY.WARPFIELDDIST[WARPFIELDN], PLAY.WARPFIELDDIST[0]);
        // The smoothing spreads the bulge out, fading away from it, never below the plain radius.
        EXPECT_EQ(*std::min_element(PLAY.WARPFIELDDIST, PLAY.WARPFIELDDIST + WARPFIELDN + 1), WARPDIST);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Warp, CrestOfALargeObjectAndWhatIsExaminedAtAll) {
    // Passive of size 400 at 2500: a crest of 2500 + 800 = 3300 (2700 while its structure warps
    // in), a little lower after the smoothing.  Size 100 at 1850 is examined (not below 2000 -
    // 200): its crest of 2050 pokes out over 19 cells.  Well inside, nothing changes the plain
    // radius.  An object of 1200 on the centre would reach 2400 all round; its cell has no width,
    // and it is never taken as well inside.
    struct CASE {
        const char* WHAT;
        double D, SIZE;
        bool MEMBER;
        int32_t WARPVAL;
        double CREST;  // after smoothing; 0: the plain radius everywhere
    };
    const std::vector<CASE> cases = {
        {"size 400 at 2500", 2500, 400, false, 0, 3297.93523133528},
        {"size 400 at 2500, warping in", 2500, 400, true, 7, 2697.9205416694517},
        {"size 100 at 1850", 1850, 100, true, 0, 2046.3437793036742},
        {"size 300 at 1450", 1450, 300, false, 0, 2048.991576677593},
        {"size 100 at 1799", 1799, 100, true, 0, 0},
        {"size 300 at 1399", 1399, 300, false, 0, 0},
        {"size 1200 on the centre", 0, 1200, false, 0, 2400},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        fresh();
        if (c.MEMBER)
            member(0, c.D, c.SIZE, c.WARPVAL);
        else
            passive(0, c.D, c.SIZE);
        CALC_WARPFIELD();
        if (c.CREST == 0)
            EXPECT_TRUE(plain(PLAY.WARPFIELDDIST));
        else
            EXPECT_NEAR(crest(), c.CREST, 1e-6);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
    // On the centre every cell meets the crest: 2400 all round, smoothing changes nothing.
    EXPECT_EQ(*std::min_element(PLAY.WARPFIELDDIST, PLAY.WARPFIELDDIST + WARPFIELDN + 1), 2400);
}

TEST_F(Warp, ALargeObjectNearTheCentreStillBulgesTheField) {
    // Size 1200 at distance 100: 2000 - 2400 is negative, so "well inside" never holds for it;
    // its bulge runs many times round the circle and lifts every cell well above the plain radius.
    passive(100, 0, 1200);
    CALC_WARPFIELD();
    EXPECT_GT(*std::min_element(PLAY.WARPFIELDDIST, PLAY.WARPFIELDDIST + WARPFIELDN), 2400);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Warp, WhichObjectsCountForTheCentre) {
    // One object at (4000, 0): the next centre moves there exactly when it counts.
    struct CASE {
        const char* WHAT;
        void (*SETUP)(Warp& W);
        bool COUNTS;
    };
    const std::vector<CASE> cases = {
        {"passive of 300", [](Warp& W) { W.passive(4000, 0, 300); }, true},
        {"passive of 299.4", [](Warp& W) { W.passive(4000, 0, 299.4); }, false},
        {"passive of 299.5 (rounds to 300)", [](Warp& W) { W.passive(4000, 0, 299.5); }, true},
        {"small structure member", [](Warp& W) { W.member(4000, 0, 5); }, true},
        {"ship of 300", [](Warp& W) { W.ship(4000, 0, 10, 300); }, true},
        {"ship of 300 faded out", [](Warp& W) { IOBJS[W.ship(4000, 0, 10, 300)].FADEFAK = 0; }, false},
        {"small ship", [](Warp& W) { W.ship(4000, 0, 10, 50); }, false},
        {"small ship of a warp-safe model",
         [](Warp& W) {
             W.ship(4000, 0, 10, 50);
             SHIPARRAY[0].WARPSAVE = true;
         },
         true},
        {"small protected player",
         [](Warp& W) {
             VIEW.REFOBJ = W.ship(4000, 0, 10, 50);
             IOBJS[VIEW.REFOBJ].ship.PROTECT = true;
         },
         true},
        {"small protected ship, not the player's", [](Warp& W) { IOBJS[W.ship(4000, 0, 10, 50)].ship.PROTECT = true; },
         false},
        {"large effect",
         [](Warp& W) {
             W.make(EFFECT, 4000, 0, false);
             IOBJS[IOBJHEAD].SIZE = 5000;
         },
         false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        fresh();
        c.SETUP(*this);
        CALC_WARPFIELD();
        EXPECT_EQ(PLAY.NEXTWARPFIELDX, c.COUNTS ? 4000 : 0);
        EXPECT_EQ(PLAY.NEXTWARPFIELDY, 0);
        EXPECT_EQ(PLAY.WARPFIELDX, 0);  // this recalculation still used the old centre
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Warp, TheCentreFollowsTheMeanOneRecalculationLate) {
    passive(3000, 1000, 400);
    passive(5000, -1000, 400);
    const int32_t mover = passive(1000, 0, 400);
    CALC_WARPFIELD();
    EXPECT_EQ(PLAY.WARPFIELDX, 0);
    EXPECT_EQ(PLAY.WARPFIELDY, 0);
    EXPECT_EQ(PLAY.NEXTWARPFIELDX, 3000);
    EXPECT_EQ(PLAY.NEXTWARPFIELDY, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    IOBJS[mover].X = 4000;
    CHECK_QUADRANT(mover);
    CALC_WARPFIELD();
    EXPECT_EQ(PLAY.WARPFIELDX, 3000);
    EXPECT_EQ(PLAY.WARPFIELDY, 0);
    EXPECT_EQ(PLAY.NEXTWARPFIELDX, 4000);
    // The bulges are measured from the centre the field now has: the mover at 4000 sits 1000
    // from it, far inside, while the one at 5000 is 2236 out.
    EXPECT_EQ(VALIDATE_WORLD(), "");

    CALC_WARPFIELD();
    EXPECT_EQ(PLAY.WARPFIELDX, 4000);
}

TEST_F(Warp, NothingCountingKeepsTheCentreAndThePlainRadius) {
    PLAY.NEXTWARPFIELDX = 700;
    PLAY.NEXTWARPFIELDY = -300;
    ship(6000, 0, 10, 50);         // too small to count, and far out
    passive(0, 9000, 100, false);  // unfiled, too small
    for (int32_t pass = 0; pass < 2; pass++) {
        CALC_WARPFIELD();
        EXPECT_EQ(PLAY.WARPFIELDX, 700);
        EXPECT_EQ(PLAY.WARPFIELDY, -300);
        EXPECT_EQ(PLAY.NEXTWARPFIELDX, 700);
        EXPECT_EQ(PLAY.NEXTWARPFIELDY, -300);
        EXPECT_TRUE(plain(PLAY.WARPFIELDDIST));
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// ---- swallowing ----

TEST_F(Warp, ObjectsBeyondTheRadiusAreSwallowedWithTheSoundOfTheirMass) {
    struct CASE {
        double MASS;
        uint32_t SOUND;
    };
    const std::vector<CASE> cases = {{0, XS}, {15, XS}, {20.9, XS}, {21, S},    {40, S},   {40.5, S}, {41, M},
                                     {80, M}, {81, L},  {160, L},   {160.9, L}, {161, XL}, {5000, XL}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.MASS);
        fresh(2500);
        const int32_t N = ship(1500, 2100, c.MASS);  // 2581 out
        IOBJS[N].RX = 3;
        SWALLOW_WARPFIELD();
        EXPECT_NE(IOBJS[N].STATE & KILL, 0);
        ASSERT_EQ(test_sound.CALLS.size(), 2u);
        EXPECT_EQ(test_sound.CALLS[0].CALL, "fx_get");
        EXPECT_EQ(test_sound.CALLS[0].SAMPLE, c.SOUND);
        EXPECT_EQ(test_sound.CALLS[0].OBJECT, SOUNDNONE);
        EXPECT_EQ(test_sound.CALLS[0].X, 1500);
        EXPECT_EQ(test_sound.CALLS[0].Y, 2100);
        EXPECT_EQ(test_sound.CALLS[0].PITCH, 1);
        EXPECT_EQ(test_sound.CALLS[0].VOLUME, 1);
        EXPECT_EQ(test_sound.CALLS[1].CALL, "fx_play");
        EXPECT_EQ(test_sound.CALLS[1].VOICE, test_sound.CALLS[0].VOICE);
        EXPECT_EQ(SHIPARRAY[0].EXITUS[0], 1);  // one ship of the model lost to the field
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Warp, WhatIsLeftAlone) {
    set_up_field(2500);
    const int32_t rock = passive(0, 2600, 50);
    const int32_t ghost = passive(0, -2600, 50, false);  // not filed in the grid
    const int32_t inside = ship(2400, 0, 10);            // beyond 2000, within 2500
    const int32_t guarded = ship(-2600, 0, 10);
    IOBJS[guarded].ship.PROTECT = true;
    const int32_t dying = ship(0, 3000, 10);
    IOBJS[dying].STATE |= KILL;
    const int32_t shot = make(MISSLE, 2600, 2600, true);
    SWALLOW_WARPFIELD();
    EXPECT_NE(IOBJS[rock].STATE & KILL, 0);
    for (int32_t N : {ghost, inside, guarded, shot}) EXPECT_EQ(IOBJS[N].STATE & KILL, 0) << N;
    EXPECT_EQ(sounds(), std::vector<uint32_t>{XS});  // the rock's; the dying ship is not swallowed twice
    EXPECT_EQ(SHIPARRAY[0].EXITUS[0], 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Warp, AGapInTheRadiusBelowThePlainOneSwallowsNothingWithinThePlainRadius) {
    set_up_field(1500);  // dented far below 2000 everywhere
    const int32_t near = passive(0, 1999, 50);
    const int32_t far = passive(0, 2000, 50);
    SWALLOW_WARPFIELD();
    EXPECT_EQ(IOBJS[near].STATE & KILL, 0);
    EXPECT_NE(IOBJS[far].STATE & KILL, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Warp, TheDentAndTheSnapshotOfOnePass) {
    // A ship of sizes 20 swallowed at 2600 in cell 0: width 2 pi 2600 / 1024 = 15.95, M = 2 x
    // (round(40 / 15.95) + 2) = 10, so 30 cells from cell -15 with k = 30..1 lose 40 sin((k - 10)
    // x 18): the middle ten pulled in down to 2460 at the object, the ten either side pushed out
    // up to 2540, the rest untouched.
    set_up_field(2500);
    const int32_t later = ship(0, 2480, 10);  // older: tested after the dent, against the snapshot
    const int32_t first = ship(0, 2600, 10);
    IOBJS[first].SIZEMIN = IOBJS[first].SIZEMAX = 20;
    SWALLOW_WARPFIELD();
    EXPECT_NE(IOBJS[first].STATE & KILL, 0);
    EXPECT_EQ(IOBJS[later].STATE & KILL, 0);
    const std::vector<std::pair<int32_t, double>> expected = {{-16, 2500},
                                                              {-15, 2500},
                                                              {-14, 2512.360679774998},
                                                              {-10, 2540},
                                                              {-5, 2500},
                                                              {-3, 2476.488589908301},
                                                              {-1, 2461.957739348194},
                                                              {0, 2460},
                                                              {1, 2461.957739348194},
                                                              {5, 2500},
                                                              {10, 2540},
                                                              {14, 2512.360679774998},
                                                              {15, 2500},
                                                              {16, 2500},
                                                              {512, 2500}};
    for (const auto& [C, R] : expected) EXPECT_NEAR(PLAY.WARPFIELDLASTDIST[cell(C)], R, 1e-9) << "cell " << C;
    EXPECT_EQ(PLAY.WARPFIELDLASTDIST[WARPFIELDN], PLAY.WARPFIELDLASTDIST[0]);
    EXPECT_EQ(PLAY.WARPFIELDSWALLOWDIST[0], 2500);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // The next pass measures against the dented radius.
    SWALLOW_WARPFIELD();
    EXPECT_NE(IOBJS[later].STATE & KILL, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Warp, SilentSwallows) {
    // The mission's first pass makes no sound; nor does a swallow sound whose sample is absent.
    struct CASE {
        const char* WHAT;
        bool FIRST;
        double MASS;
    };
    for (const CASE& c : std::vector<CASE>{{"first pass", true, 200}, {"no sample", false, 5}}) {
        SCOPED_TRACE(c.WHAT);
        fresh(2500);
        PLAY.FIRSTSWALLOW = c.FIRST;
        SWALLOW_XS_SOUND = NONE;
        const int32_t N = ship(0, 2600, c.MASS);
        SWALLOW_WARPFIELD();
        EXPECT_NE(IOBJS[N].STATE & KILL, 0);
        EXPECT_TRUE(test_sound.CALLS.empty());
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Warp, ThePlayerWithAnEmergencyKitIsRescuedInstead) {
    struct CASE {
        uint32_t DEVICES;
        bool RESCUED;
    };
    for (const CASE& c :
         std::vector<CASE>{{DEVICEEMERGENCYKIT, true}, {DEVICEEMERGENCYKIT | 64, true}, {64, false}, {0, false}}) {
        SCOPED_TRACE(c.DEVICES);
        fresh(2500);
        rescues = 0;
        const int32_t player = ship(0, 2600, 30);
        IOBJS[player].SIZEMIN = IOBJS[player].SIZEMAX = 20;
        VIEW.REFOBJ = player;
        PLAY.ACTIVEDEVICES = c.DEVICES;
        const int32_t other = ship(0, -2600, 30);  // another ship with a kit's bit means nothing
        SWALLOW_WARPFIELD();
        EXPECT_EQ(rescues, c.RESCUED ? 1 : 0);
        EXPECT_EQ((IOBJS[player].STATE & KILL) != 0, !c.RESCUED);
        EXPECT_NE(IOBJS[other].STATE & KILL, 0);
        // The rescued player leaves no sound and no dent where it was.
        EXPECT_EQ(sounds().size(), c.RESCUED ? 1u : 2u);
        EXPECT_EQ(PLAY.WARPFIELDLASTDIST[0] == 2500, c.RESCUED);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// ---- the recalculation tick ----

TEST_F(Warp, TheTickRecalculatesOnceASecondUnlessBlocked) {
    PLAY.FIRSTSWALLOW = true;
    passive(1500, 0, 400);
    const int32_t drifter = passive(0, -9000, 50);
    set_up_field(2500);

    set_game_clock(0);
    WARP_TICK();
    EXPECT_EQ(PLAY.WARPFIELDCOUNTER, 1000);
    EXPECT_EQ(PLAY.NEXTWARPFIELDX, 1500);
    EXPECT_EQ(PLAY.WARPFIELDX, 0);
    EXPECT_NE(IOBJS[drifter].STATE & KILL, 0);
    EXPECT_TRUE(test_sound.CALLS.empty());  // the mission's first pass
    EXPECT_FALSE(PLAY.FIRSTSWALLOW);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    const int32_t late = passive(0, -9000, 50);
    set_game_clock(999);
    WARP_TICK();
    EXPECT_EQ(PLAY.WARPFIELDX, 0);
    EXPECT_EQ(IOBJS[late].STATE & KILL, 0);

    set_game_clock(1000);
    WARP_TICK();
    EXPECT_EQ(PLAY.WARPFIELDCOUNTER, 2000);
    EXPECT_EQ(PLAY.WARPFIELDX, 1500);
    EXPECT_NE(IOBJS[late].STATE & KILL, 0);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{XS});
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // A weapon forcing an early recalculation; a blocked field does nothing at all.
    PLAY.WARPFIELDCOUNTER = 0;
    PLAY.WARPFIELDBLOCKED = true;
    const int32_t spared = passive(0, -9000, 50);
    set_game_clock(1500);
    WARP_TICK();
    PLAY.WARPFIELDBLOCKED = false;
    EXPECT_EQ(PLAY.WARPFIELDCOUNTER, 0);
    EXPECT_EQ(IOBJS[spared].STATE & KILL, 0);
    WARP_TICK();
    EXPECT_EQ(PLAY.WARPFIELDCOUNTER, 2500);
    EXPECT_NE(IOBJS[spared].STATE & KILL, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// ---- random passive of a type ----

TEST_F(Warp, ARandomPassiveOfAType) {
    for (int32_t typ : {3, 5, 3, 1, 3}) PASSIVEARRAY[static_cast<size_t>(add_passive_model(SPRITE))].TYP = typ;
    PSTYPESN = {0, 1, 0, 3, 0, 1, 0};
    std::vector<int32_t> seen;
    random_seed(77);
    for (int32_t i = 0; i < 60; i++) seen.push_back(GET_ASTEROIDDEF(3));
    for (int32_t def : {0, 2, 4}) EXPECT_NE(std::count(seen.begin(), seen.end(), def), 0) << def;
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int32_t D) { return D == 0 || D == 2 || D == 4; }));
    // The same seed, the same field.
    random_seed(77);
    for (int32_t i = 0; i < 60; i++) EXPECT_EQ(GET_ASTEROIDDEF(3), seen[static_cast<size_t>(i)]);

    EXPECT_EQ(GET_ASTEROIDDEF(5), 1);
    EXPECT_EQ(GET_ASTEROIDDEF(1), 3);
    EXPECT_EQ(GET_ASTEROIDDEF(4), NONE);  // no definition of the type
    EXPECT_EQ(GET_ASTEROIDDEF(-1), NONE);
    EXPECT_EQ(GET_ASTEROIDDEF(99), NONE);
    PSTYPESN[6] = 2;  // a count that no longer matches the definitions
    EXPECT_EQ(GET_ASTEROIDDEF(6), NONE);
}

// ---- the world check ----

TEST_F(Warp, TheWorldCheckNamesABrokenField) {
    struct CASE {
        const char* WHAT;
        void (*BREAK)();
        const char* FAULT;
    };
    const std::vector<CASE> cases = {
        {"radius below the plain one", [] { PLAY.WARPFIELDDIST[5] = 1999; },
         "warp field: computed radius 1999 in cell 5"},
        {"radius not a number", [] { PLAY.WARPFIELDDIST[7] = std::numeric_limits<double>::quiet_NaN(); },
         "warp field: computed radius nan in cell 7"},
        {"current radius not a number", [] { PLAY.WARPFIELDLASTDIST[9] = std::numeric_limits<double>::infinity(); },
         "warp field: current radius inf in cell 9"},
        {"computed radius not closed", [] { PLAY.WARPFIELDDIST[WARPFIELDN] = 2100; },
         "warp field: computed radius closes with 2100, not 2000"},
        {"current radius not closed", [] { PLAY.WARPFIELDLASTDIST[0] = 2100; },
         "warp field: current radius closes with 2000, not 2100"},
        {"centre not a place", [] { PLAY.NEXTWARPFIELDY = std::numeric_limits<double>::quiet_NaN(); },
         "warp field: centre (0, 0), next (0, nan)"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        PLAY.NEXTWARPFIELDX = PLAY.NEXTWARPFIELDY = 0;
        CALC_WARPFIELD();
        set_up_field(2000);
        ASSERT_EQ(VALIDATE_WORLD(), "");
        c.BREAK();
        EXPECT_EQ(VALIDATE_WORLD(), std::string(c.FAULT) + "\n");
        PLAY.WARPFIELDINIT = false;  // a field not set up is not checked
        EXPECT_EQ(VALIDATE_WORLD(), "");
        PLAY.WARPFIELDINIT = true;
    }
}

// The drawn boundary follows the computed one by game time alone: a cell pushed out by 500 is
// covered to 90 % after a second however the second is cut into frames.
TEST_F(Warp, TheEasedBoundaryCoversNinetyPercentOfAPushInOneSecondWhateverTheFrames) {
    struct CASE {
        int32_t FRAMES, MS;
    };
    for (const CASE& c : std::vector<CASE>{{2, 500}, {10, 100}, {100, 10}}) {
        SCOPED_TRACE(c.FRAMES);
        set_up_field(2000);
        std::fill(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), 2500.0);
        for (int32_t k = 0; k < c.FRAMES; k++) EASE_WARPFIELD(c.MS);
        for (int32_t i : {0, 511, WARPFIELDN}) EXPECT_NEAR(PLAY.WARPFIELDLASTDIST[i], 2450, 0.01) << "cell " << i;
    }
}

TEST_F(Warp, APausedFrameMovesNoRadiusAndNoRadiusIsDrawnBeyondTheCap) {
    set_up_field(2000.1);  // not a single-precision number: a rounding would show
    std::fill(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), 2500.0);
    EASE_WARPFIELD(0);
    for (int32_t i = 0; i <= WARPFIELDN; i++) ASSERT_EQ(PLAY.WARPFIELDLASTDIST[i], 2000.1) << "cell " << i;

    // A cell far out (a huge object near the edge) is drawn at the cap, its neighbours not.
    PLAY.WARPFIELDDIST[0] = PLAY.WARPFIELDDIST[WARPFIELDN] = 250000;
    PLAY.WARPFIELDLASTDIST[0] = PLAY.WARPFIELDLASTDIST[WARPFIELDN] = 150000;
    EASE_WARPFIELD(20);
    EXPECT_EQ(PLAY.WARPFIELDLASTDIST[0], 100000);
    EXPECT_EQ(PLAY.WARPFIELDLASTDIST[WARPFIELDN], PLAY.WARPFIELDLASTDIST[0]);
    EXPECT_NEAR(PLAY.WARPFIELDLASTDIST[1], 2500 - 499.9 * std::pow(0.1, 0.02), 1e-3);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// One cell of the ripple per 32 ms of the game clock; the band is 75 wide, give or take 10.
TEST_F(Warp, TheRippleRunsOneCellRoundPer32MsOfTheGameClock) {
    struct CASE {
        int32_t NOW;
        int32_t FIRST;  // the wave's entry cell 0 shows
    };
    for (const CASE& c : std::vector<CASE>{{0, 0}, {5 * 32 + 31, 5}, {1030 * 32, 6}}) {
        SCOPED_TRACE(c.NOW);
        set_game_clock(c.NOW);
        EASE_WARPFIELD(0);  // the ripple runs by the clock, paused or not
        for (int32_t i : {0, 1, 1023}) {
            const double F = WARPFIELDWAVE[(c.FIRST + i) % WARPFIELDN];
            EXPECT_EQ(PLAY.WARPFIELDF[i], F) << "cell " << i;
            EXPECT_DOUBLE_EQ(PLAY.WARPFIELDLASTOFS[i], 75 + 10 * F) << "cell " << i;
        }
        EXPECT_EQ(PLAY.WARPFIELDF[WARPFIELDN], PLAY.WARPFIELDF[0]);
        EXPECT_EQ(PLAY.WARPFIELDLASTOFS[WARPFIELDN], PLAY.WARPFIELDLASTOFS[0]);
    }
    // Cell 0 at 5 and 6 cells on: sin(112.5 degrees) and sin(135 degrees) of the band's ripple.
    set_game_clock(5 * 32);
    EASE_WARPFIELD(0);
    EXPECT_NEAR(PLAY.WARPFIELDLASTOFS[0], 84.2388, 1e-4);
    set_game_clock(6 * 32);
    EASE_WARPFIELD(0);
    EXPECT_NEAR(PLAY.WARPFIELDLASTOFS[0], 82.0711, 1e-4);
}

// The swallow pass goes by the eased boundary, not by the one just computed: what drifted past
// the drawn edge is taken even where the field has just grown beyond it, and once the edge has
// eased outward it is safe.
TEST_F(Warp, TheSwallowPassTestsTheEasedBoundary) {
    set_up_field(2200);
    std::fill(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), 2600.0);
    const int32_t outside = passive(0, 2300, 20);  // beyond the eased edge, inside the computed one
    const int32_t inside = passive(2150, 0, 20);   // inside both
    SWALLOW_WARPFIELD();
    EXPECT_NE(IOBJS[outside].STATE & KILL, 0);
    EXPECT_EQ(IOBJS[inside].STATE & KILL, 0);

    fresh(2200);
    std::fill(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), 2600.0);
    const int32_t later = passive(0, 2300, 20);
    EASE_WARPFIELD(1000);  // the edge at 2560 now
    SWALLOW_WARPFIELD();
    EXPECT_EQ(IOBJS[later].STATE & KILL, 0);
}

// In the world's frame the easing follows the beat, so a frame's swallowing is the same with or
// without anything drawn; blocked, the field neither beats nor eases.
TEST_F(Warp, TheWorldFrameEasesTheBoundaryAfterTheBeatUnlessTheFieldIsBlocked) {
    set_game_clock(1000);
    PLAY.WARPFIELDCOUNTER = 1000000;  // no beat in this test
    set_up_field(2000);
    std::fill(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), 2500.0);
    world_frame(100);
    EXPECT_NEAR(PLAY.WARPFIELDLASTDIST[7], 2500 - 500 * std::pow(0.1, 0.1), 1e-3);
    PLAY.WARPFIELDBLOCKED = true;
    const double before = PLAY.WARPFIELDLASTDIST[7];
    world_frame(100);
    PLAY.WARPFIELDBLOCKED = false;
    EXPECT_EQ(PLAY.WARPFIELDLASTDIST[7], before);
}

}  // namespace
