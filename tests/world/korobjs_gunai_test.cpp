/*
 * Tests how a ship's guns find a target, aim, reload, fire and trigger their special behaviours. A
 * test edits a weapon model, hangs a gun made from it on the ship, writes a finished target scan
 * into the ship's sector tables where a target is needed, then steps the world with frame() and
 * reads the gun's fields and the live shots. Models and objects sit in global tables shared by the
 * whole run, so tests with a case table rebuild the world through reset_test_world() and SetUp()
 * before each case. FIRE is called directly only where a single shot's outcome matters.
 */
#include <cmath>
#include <string>
#include <vector>

#include "framework/myview.h"
#include "framework/timer.h"
#include "world/testworld.h"

namespace {

struct GunTest : TestWorld {
    int32_t shot = NONE, shipmodel = NONE, ship = NONE, foe = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        shot = add_missle_model(add_rect_sprite(4, 8, 1, 1));
        // shots() counts only missiles that are still alive, so a shot has to last until the end
        // of a run, up to a second of game time here.
        MISSLEARRAY[shot].TOTALDURATION = 400;
        shipmodel = add_ship_model(add_rect_sprite(40, 40));
        SHIPARRAY[shipmodel].ENGINE = 0;
        ship = make_ship(0, 0);
        foe = make_ship(600, 0);
        // Both ships come from the same make_ship call, so apart from position this is the field
        // that tells them apart.
        IOBJS[foe].FRIENDORFOE = 1;
        VIEW.REFOBJ = 0;
    }
    // The ship gets the empty weapon set and a rocket list filled with NONE, so the gun under test
    // is the one gun() adds.
    int32_t make_ship(int32_t X, int32_t Y) {
        VALROCKETTYP rockets;
        rockets.fill(NONE);
        return GET_SHIP(shipmodel, X, Y, 0, 0, false, 2, false, 0, false, false, VALWEAPONEMPTY, rockets, 0, 0, "", "",
                        "", "", false);
    }
    int32_t gun(int32_t W) { return GET_WEAPON(ship, W, LEVGUN, 0, 0, 0, 1); }
    // Returns an index into WEAPONARRAY, while gun() returns one into IOBJS. The tests change the
    // model's fields before gun() makes an object from it.
    int32_t weapon() { return add_weapon_model(shot); }
    // The target scan's result: the foe in the sectors ahead.
    void see_foe(int32_t FRIENDDIST = NOLINK) {
        SHIPPARTTYP& S = IOBJS[ship].ship;
        for (int32_t i = 0; i < SECTORN; i++) {
            S.SECTORFOEOBJ[i] = i < 2 ? foe : NONE;
            // The distance is a fixed 600, not measured. A test that moves the foe off the axis
            // still presents it at 600, in the first two sectors.
            S.SECTORFOEDIST[i] = i < 2 ? 600 : NOLINK;
            S.SECTORFRIENDDIST[i] = FRIENDDIST;
        }
    }
    int32_t shots() const {
        int32_t n = 0;
        // The live list hangs on IOBJHEAD and is followed through PRED. Missiles already flagged
        // KILL can still be linked there, so they are skipped.
        for (int32_t o = IOBJHEAD; in_table(o, MAXIOBJS); o = IOBJS[o].PRED)
            n += IOBJS[o].TYP == MISSLE && (IOBJS[o].STATE & KILL) == 0;
        return n;
    }
    void frame(int32_t FRAMEMS) {
        advance_game_clock(FRAMEMS);
        AUTO_IOBJS();
        MOVE_IOBJS();
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
};

TEST_F(GunTest, AimsAheadOfAMovingTargetAndFires) {
    const int32_t g = gun(weapon());
    see_foe();
    IOBJS[foe].RY = 20;   // crossing at 20 units per 200 ms against a shot of 100
    frame(50);
    const GUNPARTTYP& G = IOBJS[g].gun;
    EXPECT_EQ(G.GUNTARGET, foe);
    EXPECT_EQ(G.AI_GUN_STATE, AIINLOF);
    EXPECT_GT(G.PROJECTY, 0);
    // Where they meet, the shot and the target are there at the same time.
    const double tshot = std::hypot(G.PROJECTX - IOBJS[g].X, G.PROJECTY - IOBJS[g].Y) / 100;
    const double ttarget = (G.PROJECTY - IOBJS[foe].Y) / 20;
    // Both times count units of 200 ms. With 600 between gun and foe, t solves 100t = hypot(600,
    // 20t), which gives about 6.1, so the aim point lies near Y = 122.
    EXPECT_NEAR(tshot, ttarget, 0.05 * ttarget);
    EXPECT_EQ(shots(), 1);
    EXPECT_DOUBLE_EQ(G.GUNPHASE, 10);
}

// Each case but the first blocks one step of the aiming, and the state left behind shows how far
// it got. A friend at 300 stands before the foe at 600, so the gun stops at AIINFRONT and holds
// its fire.
TEST_F(GunTest, AimStateStopsAtTheFirstTestFailed) {
    struct CASE {
        const char* WHAT;
        int32_t FRIENDDIST;
        bool FRONTONLY_BEHIND;
        bool NOPROJECTILE;
        int32_t STATE;
        int32_t SHOTS;
    };
    for (const CASE& c : std::vector<CASE>{{"clear", NOLINK, false, false, AIINLOF, 1},
                                           {"friend nearer than the target", 300, false, false, AIINFRONT, 0},
                                           {"target behind a front-only gun", NOLINK, true, false, AIINRANGE, 0},
                                           {"gun without projectile", NOLINK, false, true, AITARGET, 0}}) {
        SCOPED_TRACE(c.WHAT);
        reset_test_world();
        SetUp();
        const int32_t w = weapon();
        if (c.FRONTONLY_BEHIND) {
            WEAPONARRAY[w].FRONTONLY = true;
            IOBJS[foe].X = -600;
            CHECK_QUADRANT(foe);
        }
        if (c.NOPROJECTILE) WEAPONARRAY[w].MISSLETYP = NONE;
        const int32_t g = gun(w);
        // Opens the eight low sector bits, so that the front-only rule is what stops the gun and
        // not its choice of sectors.
        if (c.FRONTONLY_BEHIND) IOBJS[g].gun.GUNSECTORS = 0xFF;
        see_foe(c.FRIENDDIST);
        frame(50);
        EXPECT_EQ(IOBJS[g].gun.AI_GUN_STATE, c.STATE);
        EXPECT_EQ(shots(), c.SHOTS);
        // FIRE runs in every case, after the shots were counted, but its result is judged only for
        // the gun without a projectile, which must refuse.
        EXPECT_FALSE(FIRE(ship, g, false) && c.NOPROJECTILE);
    }
}

// With masks 4, 2, 1 pipe 0 kicks first, then pipe 1, then pipe 2, and the fourth shot is pipe 0
// again. With 7 in all three, every pipe kicks each time.
TEST_F(GunTest, PipesFireByTheSchedule) {
    struct CASE {
        int32_t MASK[3];
        std::vector<int32_t> KICKED;   // pipes kicking after each reload, as a bit set
    };
    for (const CASE& c : std::vector<CASE>{{{4, 2, 1}, {1, 2, 4, 1}}, {{7, 7, 7}, {7, 7, 7, 7}}}) {
        reset_test_world();
        SetUp();
        const int32_t w = weapon();
        WEAPONARRAY[w].PIPEN = 3;
        // This mode shoots without a target, so the test never calls see_foe().
        WEAPONARRAY[w].FIRESPEC = 4;
        WEAPONARRAY[w].GUNREP = 2;
        for (int32_t k = 0; k < 3; k++) WEAPONARRAY[w].PIPEMASK[k] = c.MASK[k];
        const int32_t g = gun(w);
        for (int32_t n : c.KICKED) {
            frame(100);   // reloaded (two 50 ms units), then fires
            int32_t kicked = 0;
            // Each pipe's flag goes to the bit of its index, so a value of 4 means pipe 2 alone.
            for (int32_t k = 0; k < 3; k++) kicked |= IOBJS[IOBJS[g].gun.PIPE[k]].eff.pipe.KICKING << k;
            EXPECT_EQ(kicked, n);
        }
    }
}

TEST_F(GunTest, FireModes) {
    struct CASE {
        int32_t FIRESPEC;
        bool TARGET;
        double DRAW;   // the random table
        int32_t SHOTS;
    };
    // Salvo of 3 with a reload of 2 units over 300 ms: 3 shots; continuous fire needs no
    // target; a random burst (of a gun that does not aim, so no salvo is triggered) drawn
    // positive fires, negated it pauses; mode 3 never fires.
    for (const CASE& c : std::vector<CASE>{
             {0, true, 0.5, 3}, {0, false, 0.5, 0}, {4, false, 0.5, 3}, {5, false, 0.25, 3}, {5, false, 0.75, 0},
             {3, true, 0.5, 0}}) {
        SCOPED_TRACE(c.FIRESPEC);
        reset_test_world();
        SetUp();
        set_random_table(c.DRAW);
        const int32_t w = weapon();
        WEAPONARRAY[w].FIRESPEC = c.FIRESPEC;
        WEAPONARRAY[w].SALVO = c.FIRESPEC == 5 ? 25 : 3;
        WEAPONARRAY[w].GUNREP = 2;
        WEAPONARRAY[w].FPARENTMAXV = WEAPONARRAY[w].FPARENTMAXVANG = 1;
        WEAPONARRAY[w].TARGETING = c.FIRESPEC != 5;
        const int32_t g = gun(w);
        if (c.TARGET) see_foe();
        for (int32_t k = 0; k < 6; k++) frame(50);
        EXPECT_EQ(shots(), c.SHOTS);
        if (c.FIRESPEC == 5) {
            // GUNSALVO is what remains of the burst, negative during a pause. Adding the shots
            // already fired gives back the length drawn, which must lie in 2 .. 25.
            const int32_t n = std::abs(IOBJS[g].gun.GUNSALVO) + c.SHOTS;
            EXPECT_GE(n, 2);
            EXPECT_LE(n, 25);
        }
    }
}

TEST_F(GunTest, StunnedCarrierNeitherTurnsNorReloadsNorFiresButItsHookRuns) {
    // Static, so the lambda can count without a capture; it is zeroed below because it outlives a
    // single run of the test.
    static int32_t hook_calls;
    hook_calls = 0;
    const int32_t g = gun(weapon());
    IOBJS[g].gun.AI_GUN = [](int32_t) { hook_calls++; };
    // A reload under way and a foe moved off the axis give the gun something to do, so an
    // unchanged phase and a zero turn rate prove that it stood still.
    IOBJS[g].gun.GUNPHASE = 4;
    IOBJS[ship].ship.ELECTRICVAL = 100;
    see_foe();
    IOBJS[foe].Y = 300;
    CHECK_QUADRANT(foe);
    frame(50);
    EXPECT_EQ(hook_calls, 1);
    EXPECT_DOUBLE_EQ(IOBJS[g].gun.GUNPHASE, 4);
    EXPECT_DOUBLE_EQ(IOBJS[g].VANGLESET, 0);
    EXPECT_EQ(shots(), 0);
}

TEST_F(GunTest, SpecialWeaponReloadsThreeTimesFasterWithItsDevice) {
    const int32_t g = gun(weapon());
    PLAYERSPECIALOBJ = g;
    ACTIVEDEVICES = 4;
    ASSERT_TRUE(FIRE(ship, g, false));
    // No frame has run since the shot, so this is the full reload: a third of the 10 seen in the
    // first test.
    EXPECT_NEAR(IOBJS[g].gun.GUNPHASE, 10.0 / 3, 1e-12);
    PLAYERSPECIALOBJ = NONE;
    ACTIVEDEVICES = 0;
}

TEST_F(GunTest, SelfDestructionCountdowns) {
    struct CASE {
        int32_t CALLBACK;
        int32_t TICKS;
    };
    for (const CASE& c : std::vector<CASE>{{7, 200}, {9, 300}, {10, 500}}) {
        SCOPED_TRACE(c.CALLBACK);
        reset_test_world();
        SetUp();
        const int32_t w = weapon();
        WEAPONARRAY[w].CALLBACKNR = c.CALLBACK;
        WEAPONARRAY[w].TARGETING = false;
        gun(w);
        auto blown = [this] { return (IOBJS[ship].STATE & KILL) != 0; };
        int32_t ticks = 0;
        // The limit makes a countdown that never ends fail the checks below instead of hanging.
        // The longest one expected takes 401 ticks.
        while (!blown() && ticks < 1000) {
            frame(50);
            ticks++;
        }
        // Ticks N-1 .. N-99 left: the window opens after N - 99 ticks.
        EXPECT_EQ(ticks, c.TICKS - 99);
        EXPECT_TRUE(blown());
        EXPECT_EQ(IOBJS[ship].OHP, 0);
    }
}

TEST_F(GunTest, OneShotBehavioursRemoveTheGun) {
    struct CASE {
        int32_t CALLBACK;
        int32_t SALVO;
        bool KILLED;
        bool STOPS_CARRIER;
    };
    // 2 goes after any shot; 3 only after its salvo is over.
    for (const CASE& c : std::vector<CASE>{{2, 2, true, true}, {3, 2, false, false}, {3, 1, true, false}}) {
        reset_test_world();
        SetUp();
        const int32_t w = weapon();
        WEAPONARRAY[w].CALLBACKNR = c.CALLBACK;
        WEAPONARRAY[w].SALVO = c.SALVO;
        WEAPONARRAY[w].FPARENTMAXV = WEAPONARRAY[w].FPARENTMAXVANG = 1;
        const int32_t g = gun(w);
        // Any value but 0 would do: the check below looks for the carrier's behaviour being
        // cleared.
        IOBJS[ship].ship.BEHAVE = 8;
        see_foe();
        frame(50);
        EXPECT_EQ((IOBJS[g].STATE & KILL) != 0, c.KILLED) << c.CALLBACK << " " << c.SALVO;
        EXPECT_EQ(IOBJS[ship].ship.BEHAVE == 0, c.STOPS_CARRIER);
    }
}

TEST_F(GunTest, SameWorldAtAnyFrameRate) {
    struct RESULT {
        int32_t SHOTS, OBJECTS;
        double GUNANGLE;
    };
    std::vector<RESULT> results;
    for (int32_t fps : {20, 60, 144}) {
        reset_test_world();
        SetUp();
        const int32_t w = weapon();
        WEAPONARRAY[w].GUNREP = 4;
        WEAPONARRAY[w].FPARENTMAXV = WEAPONARRAY[w].FPARENTMAXVANG = 1;
        const int32_t g = gun(w);
        IOBJS[g].VANGLEMAX = 3;
        IOBJS[foe].Y = -200;
        CHECK_QUADRANT(foe);
        see_foe();
        int32_t last = 0;
        for (int32_t k = 1; k <= fps; k++) {
            // Rounding the running time instead of each step makes every run end at exactly 1000
            // ms. Steps of 7 ms at 144 frames would add up to 1008.
            const int32_t t = static_cast<int32_t>(std::lround(1000.0 * k / fps));
            frame(t - last);
            last = t;
        }
        results.push_back({shots(), IOBJN, IOBJS[g].ANGLE});
    }
    // The run at 20 frames a second is the reference. Shots and object count must match it
    // exactly, the gun angle only within 1.
    for (const RESULT& r : results) {
        EXPECT_EQ(r.SHOTS, results[0].SHOTS);
        EXPECT_EQ(r.OBJECTS, results[0].OBJECTS);
        EXPECT_NEAR(r.GUNANGLE, results[0].GUNANGLE, 1.0);
    }
    EXPECT_EQ(results[0].SHOTS, 5);   // at 0, 200, 400, 600 and 800 ms
}

}  // namespace
