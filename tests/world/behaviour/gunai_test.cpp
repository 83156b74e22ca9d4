#include "world/behaviour/gunai.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/myerror.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/hud.h"  // FIELDEFFECT
#include "model/play.h"
#include "model/tuning.h"
#include "world/behaviour/avoidance.h"
#include "world/behaviour/update.h"
#include "world/pools/grid.h"
#include "world/testworld.h"
#include "world/weapons/targeting.h"

namespace {

struct GunTest : TestWorld {
    int32_t shot = NONE, shipmodel = NONE, ship = NONE, foe = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        shot = add_missle_model(add_rect_sprite(4, 8, 1, 1));
        MISSLEARRAY[shot].TOTALDURATION = 400;
        shipmodel = add_ship_model(add_rect_sprite(40, 40));
        SHIPARRAY[shipmodel].ENGINE = 0;
        ship = make_ship(0, 0);
        foe = make_ship(600, 0);
        IOBJS[foe].FRIENDORFOE = 1;
        VIEW.REFOBJ = 0;
    }
    int32_t make_ship(int32_t X, int32_t Y) {
        VALROCKETTYP rockets;
        rockets.fill(NONE);
        return GET_SHIP({.SHIPTYP = shipmodel, .X = X, .Y = Y, .FOF = 2, .NEWROCKETS = rockets});
    }
    int32_t gun(int32_t W) { return GET_WEAPON({.PARENTOBJ = ship, .GUNTYP = W, .GUNSLOT = 1}); }
    int32_t weapon() { return add_weapon_model(shot); }
    // The target scan's result: the foe in the sectors ahead.
    void see_foe(int32_t FRIENDDIST = NOLINK) {
        SHIPPARTTYP& S = IOBJS[ship].ship;
        for (int32_t i = 0; i < SECTORN; i++) {
            S.SECTORFOEOBJ[i] = i < 2 ? foe : NONE;
            S.SECTORFOEDIST[i] = i < 2 ? 600 : NOLINK;
            S.SECTORFRIENDDIST[i] = FRIENDDIST;
        }
    }
    int32_t shots() const {
        int32_t n = 0;
        for (int32_t o = IOBJHEAD; in_table(o, MAXIOBJS); o = IOBJS[o].PRED)
            n += IOBJS[o].TYP == MISSLE && (IOBJS[o].STATE & KILL) == 0;
        return n;
    }
    // Behaviour and motion alone: the sight is set by hand (see_foe), which the frame's target
    // scan would redo, and the lights are read as behaviour left them, before the particle pass.
    void frame(int32_t FRAMEMS) {
        advance_game_clock(FRAMEMS);
        AUTO_IOBJS();
        MOVE_IOBJS();
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
    // A whole behaviour frame with the purge, so what a behaviour removed is gone.
    void step(int32_t FRAMEMS = 50) {
        world_frame(FRAMEMS);
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
    // A light particle of cone CONE for the guns' search lights.
    static int32_t light_model(int32_t CONE) {
        const int32_t L = add_particle_model(PLIGHT);
        PARTICLEARRAY[L].ANGALPHA = CONE;
        PARTICLEARRAY[L].DURATION = 1000;
        return L;
    }
    // The live gun in slot SLOT of the ship, -1 none.
    int32_t gun_in_slot(int32_t SLOT) const {
        for (int32_t g = IOBJS[ship].ship.HEADGUN; in_table(g, MAXIOBJS); g = IOBJS[g].gun.PREDGUN)
            if ((IOBJS[g].STATE & KILL) == 0 && IOBJS[g].gun.GUNSLOT == SLOT) return g;
        return NONE;
    }
};

TEST_F(GunTest, AimsAheadOfAMovingTargetAndFires) {
    const int32_t g = gun(weapon());
    see_foe();
    IOBJS[foe].RY = 20;  // crossing at 20 units per 200 ms against a shot of 100
    frame(50);
    const GUNPARTTYP& G = IOBJS[g].gun;
    EXPECT_EQ(G.GUNTARGET, foe);
    EXPECT_EQ(G.AI_GUN_STATE, AIINLOF);
    EXPECT_GT(G.PROJECTY, 0);
    // Where they meet, the shot and the target are there at the same time.
    const double tshot = std::hypot(G.PROJECTX - IOBJS[g].X, G.PROJECTY - IOBJS[g].Y) / 100;
    const double ttarget = (G.PROJECTY - IOBJS[foe].Y) / 20;
    EXPECT_NEAR(tshot, ttarget, 0.05 * ttarget);
    EXPECT_EQ(shots(), 1);
    EXPECT_DOUBLE_EQ(G.GUNPHASE, 10);
}

TEST_F(GunTest, AimStateStopsAtTheFirstTestFailed) {
    struct CASE {
        const char* WHAT;
        int32_t FRIENDDIST;
        bool FRONTONLY_BEHIND;
        bool NOPROJECTILE;
        int32_t STATE;
        int32_t SHOTS;
        bool FRONTONLY = false;  // with the target where it is
        int32_t FOEY = 0;        // the target moved off the gun's axis
        double FIRESLOPE = 0;    // 0: the model's own
    };
    for (const CASE& c : std::vector<CASE>{
             {"clear", NOLINK, false, false, AIINLOF, 1},
             {"friend nearer than the target", 300, false, false, AIINFRONT, 0},
             {"target behind a front-only gun", NOLINK, true, false, AIINRANGE, 0},
             {"gun without projectile", NOLINK, false, true, AITARGET, 0},
             {"target ahead of a front-only gun", NOLINK, false, false, AIINLOF, 1, true},
             {"shot off its line of fire", NOLINK, false, false, AINOBLOCK, 0, false, 100, 1e9},
             {"front-only shot off its line of fire", NOLINK, false, false, AINOBLOCK, 0, true, 100, 1e9}}) {
        SCOPED_TRACE(c.WHAT);
        reset_test_world();
        SetUp();
        const int32_t w = weapon();
        if (c.FRONTONLY_BEHIND) {
            WEAPONARRAY[w].FRONTONLY = true;
            IOBJS[foe].X = -600;
            CHECK_QUADRANT(foe);
        }
        if (c.FRONTONLY) WEAPONARRAY[w].FRONTONLY = true;
        if (c.FIRESLOPE > 0) WEAPONARRAY[w].FIRESLOPE = c.FIRESLOPE;
        if (c.FOEY != 0) {
            IOBJS[foe].Y = c.FOEY;
            CHECK_QUADRANT(foe);
        }
        if (c.NOPROJECTILE) WEAPONARRAY[w].MISSLETYP = NONE;
        const int32_t g = gun(w);
        if (c.FRONTONLY_BEHIND) IOBJS[g].gun.GUNSECTORS = 0xFF;
        see_foe(c.FRIENDDIST);
        frame(50);
        EXPECT_EQ(IOBJS[g].gun.AI_GUN_STATE, c.STATE);
        EXPECT_EQ(shots(), c.SHOTS);
        EXPECT_FALSE(FIRE(ship, g, false) && c.NOPROJECTILE);
    }
}

TEST_F(GunTest, PipesFireByTheSchedule) {
    struct CASE {
        int32_t MASK[3];
        std::vector<int32_t> KICKED;  // pipes kicking after each reload, as a bit set
    };
    for (const CASE& c : std::vector<CASE>{{{4, 2, 1}, {1, 2, 4, 1}}, {{7, 7, 7}, {7, 7, 7, 7}}}) {
        reset_test_world();
        SetUp();
        const int32_t w = weapon();
        WEAPONARRAY[w].PIPEN = 3;
        WEAPONARRAY[w].FIRESPEC = 4;
        WEAPONARRAY[w].GUNREP = 2;
        for (int32_t k = 0; k < 3; k++) WEAPONARRAY[w].PIPEMASK[k] = c.MASK[k];
        const int32_t g = gun(w);
        for (int32_t n : c.KICKED) {
            frame(100);  // reloaded (two 50 ms units), then fires
            int32_t kicked = 0;
            for (int32_t k = 0; k < 3; k++) kicked |= IOBJS[IOBJS[g].gun.PIPE[k]].eff.pipe.KICKING << k;
            EXPECT_EQ(kicked, n);
        }
    }
}

TEST_F(GunTest, FireModes) {
    struct CASE {
        int32_t FIRESPEC;
        bool TARGET;
        double DRAW;  // the random table
        int32_t SHOTS;
    };
    // Salvo of 3 with a reload of 2 units over 300 ms: 3 shots; continuous fire needs no
    // target; a random burst (of a gun that does not aim, so no salvo is triggered) drawn
    // positive fires, negated it pauses; mode 3 never fires.
    for (const CASE& c : std::vector<CASE>{{0, true, 0.5, 3},
                                           {0, false, 0.5, 0},
                                           {4, false, 0.5, 3},
                                           {5, false, 0.25, 3},
                                           {5, false, 0.75, 0},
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
            const int32_t n = std::abs(IOBJS[g].gun.GUNSALVO) + c.SHOTS;
            EXPECT_GE(n, 2);
            EXPECT_LE(n, 25);
        }
    }
}

TEST_F(GunTest, StunnedCarrierNeitherTurnsNorReloadsNorFiresButItsHookRuns) {
    static int32_t hook_calls;
    hook_calls = 0;
    const int32_t g = gun(weapon());
    IOBJS[g].gun.AI_GUN = [](int32_t) { hook_calls++; };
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
    PLAY.PLAYERSPECIALOBJ = g;
    PLAY.ACTIVEDEVICES = 4;
    ASSERT_TRUE(FIRE(ship, g, false));
    EXPECT_NEAR(IOBJS[g].gun.GUNPHASE, 10.0 / 3, 1e-12);
    PLAY.PLAYERSPECIALOBJ = NONE;
    PLAY.ACTIVEDEVICES = 0;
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
        TUNING.TURNACCEL = 1;  // without it the gun would never turn at all
        IOBJS[foe].Y = -200;
        CHECK_QUADRANT(foe);
        see_foe();
        int32_t last = 0;
        for (int32_t k = 1; k <= fps; k++) {
            const int32_t t = static_cast<int32_t>(std::lround(1000.0 * k / fps));
            frame(t - last);
            last = t;
        }
        results.push_back({shots(), IOBJN, IOBJS[g].ANGLE});
    }
    for (const RESULT& r : results) {
        EXPECT_EQ(r.SHOTS, results[0].SHOTS);
        EXPECT_EQ(r.OBJECTS, results[0].OBJECTS);
        EXPECT_NEAR(r.GUNANGLE, results[0].GUNANGLE, 1.0);
    }
    EXPECT_EQ(results[0].SHOTS, 5);                                          // at 0, 200, 400, 600 and 800 ms
    EXPECT_NEAR(results[0].GUNANGLE, std::atan2(200, 600) * 180 / M_PI, 2);  // turned onto the foe
}

}  // namespace

namespace {

// Search lights by behaviour: 0 (and 5, which is 0 and more) shines bright and narrowing while
// the gun has a clear shot, keeps a lasting light while it sees its target but may not fire,
// and goes dark without a target; 1 shines with a cone of 30 until the gun is switched off.
TEST_F(GunTest, SearchLightsFollowWhatTheGunSees) {
    struct CASE {
        const char* WHAT;
        int32_t CALLBACK;
        bool TARGETING, FOE;
        int32_t FRIENDDIST, STATE;  // STATE: forced on a gun that does not aim, else -1
        bool LIT;
        int32_t LIFE, CONE;
        double ANGCHANGE;
    };
    const std::vector<CASE> cases = {
        {"0, clear shot: bright and narrowing", 0, true, true, NOLINK, NONE, true, 100000, 40, 0.8},
        {"0, a friend in the way: a lasting light", 0, true, true, 300, NONE, true, 10000000, 40, 1},
        {"0, no target: dark", 0, true, false, NOLINK, NONE, false, 0, 0, 0},
        {"5, a friend in the way: as 0", 5, true, true, 300, NONE, true, 10000000, 40, 1},
        {"5, no target: dark", 5, true, false, NOLINK, NONE, false, 0, 0, 0},
        {"1, idle: a cone of 30", 1, false, false, NOLINK, NONE, true, 10000000, 30, 1},
        {"1, switched off: dark", 1, false, false, NOLINK, AIOFF, false, 0, 0, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        reset_test_world();
        SetUp();
        const int32_t w = weapon();
        WEAPONARRAY[w].CALLBACKNR = c.CALLBACK;
        WEAPONARRAY[w].TARGETING = c.TARGETING;
        WEAPONARRAY[w].LIGHTPARTICLE = light_model(40);
        const int32_t g = gun(w);
        const int32_t before = IOBJS[g].gun.LIGHT;
        ASSERT_NE(before, NONE);
        if (c.FOE) see_foe(c.FRIENDDIST);
        if (c.STATE != NONE) IOBJS[g].gun.AI_GUN_STATE = c.STATE;
        frame(50);
        const int32_t L = IOBJS[g].gun.LIGHT;
        if (!c.LIT) {
            EXPECT_EQ(L, NONE);
            EXPECT_LE(POBJS[before].DURATION, WATCH[1].COUNT);  // it dies with this frame
            continue;
        }
        ASSERT_TRUE(in_table(L, MAXPOBJS));
        EXPECT_EQ(POBJS[L].DURATION, WATCH[1].COUNT + c.LIFE);
        EXPECT_EQ(POBJS[L].ANGLEA, c.CONE);
        EXPECT_DOUBLE_EQ(POBJS[L].ANGCHANGE, c.ANGCHANGE);
    }
}

// Behaviour 5: while its light is narrowed to a cone of 2 and the gun is idle, it fires a salvo
// of three of its own, the carrier's bowl guns two each, even with a friend in the line of fire;
// after its salvo the gun is gone.  A wider light holds fire.
TEST_F(GunTest, NarrowLightGunFiresItsSalvoAndLeaves) {
    for (int32_t cone : {2, 40}) {
        SCOPED_TRACE(cone);
        reset_test_world();
        SetUp();
        MISSLEARRAY[shot].DURATION = 1000;  // every shot stays to be counted
        const int32_t w = weapon();
        WEAPONARRAY[w].CALLBACKNR = 5;
        WEAPONARRAY[w].GUNREP = 2;
        WEAPONARRAY[w].LIGHTPARTICLE = light_model(cone);
        const int32_t bowl = weapon();
        WEAPONARRAY[bowl].TARGETING = false;
        WEAPONARRAY[bowl].GUNREP = 2;
        ID_WP_BOWL_LG_N01 = bowl;
        const int32_t g = gun(w);
        gun(bowl);
        see_foe(300);
        for (int32_t k = 0; k < 20; k++) step();
        EXPECT_EQ(shots(), cone == 2 ? 5 : 0);
        EXPECT_EQ(object_live(g) && IOBJS[g].TYP == GUN, cone != 2);
        ID_WP_BOWL_LG_N01 = NONE;
    }
}

// Behaviour 4 re-arms slot 4: when a check every 20 ticks finds the gun there lost and the
// re-arming gun idle, the carrier stops and holds still while a new gun of its model's slot-4
// kind is fitted where that slot is, at the next check; also when the re-arming gun aims by
// itself and so grades its state afresh once the pause is over.  While slot 4 is armed nothing
// happens.
TEST_F(GunTest, DrillSlotIsReArmedAfterItsGunIsLost) {
    struct CASE {
        const char* WHAT;
        bool TARGETING, LOSE;
    };
    for (const CASE& c : std::vector<CASE>{{"a gun that does not aim", false, true},
                                           {"a gun that aims, no foe in sight", true, true},
                                           {"slot 4 stays armed", true, false}}) {
        SCOPED_TRACE(c.WHAT);
        reset_test_world();
        SetUp();
        const int32_t drill = weapon();
        WEAPONARRAY[drill].TARGETING = false;
        SHIPMODELTYP& SM = SHIPARRAY[shipmodel];
        SM.GUNS[MULUSDRILLSLOT] = drill;
        SM.GUNLEVEL[MULUSDRILLSLOT] = 47;
        SM.GUNX[MULUSDRILLSLOT] = -8;
        SM.GUNY[MULUSDRILLSLOT] = 4;
        SM.GUNANG[MULUSDRILLSLOT] = 0;
        const int32_t w = weapon();
        WEAPONARRAY[w].CALLBACKNR = 4;
        WEAPONARRAY[w].TARGETING = c.TARGETING;
        gun(w);
        const int32_t old = GET_WEAPON(
            {.PARENTOBJ = ship, .GUNTYP = drill, .GUNLEVEL = 47, .GUNX = -8, .GUNY = 4, .GUNSLOT = MULUSDRILLSLOT});
        const IOBJTYP was = IOBJS[old];
        if (!c.LOSE) {
            for (int32_t k = 0; k < 60; k++) {
                step();
                EXPECT_EQ(IOBJS[ship].ship.CONTROLVAL, 0);
            }
            EXPECT_EQ(gun_in_slot(MULUSDRILLSLOT), old);
            continue;
        }
        KILL_WEAPON(old);
        step();
        int32_t ticks = 1;
        bool stopped = false;
        while (gun_in_slot(MULUSDRILLSLOT) == NONE && ticks < 200) {
            stopped = stopped || (IOBJS[ship].ship.SPEEDSET == 0 && IOBJS[ship].ship.CONTROLVAL > 0);
            step();
            ticks++;
        }
        const int32_t g4 = gun_in_slot(MULUSDRILLSLOT);
        ASSERT_NE(g4, NONE);
        EXPECT_TRUE(stopped);
        EXPECT_LE(ticks, 40);
        EXPECT_EQ(IOBJS[g4].gun.GTYP, drill);
        EXPECT_EQ(IOBJS[g4].LEVEL, was.LEVEL);
        EXPECT_DOUBLE_EQ(IOBJS[g4].ATTACHX, was.ATTACHX);
        EXPECT_DOUBLE_EQ(IOBJS[g4].ATTACHY, was.ATTACHY);
    }
}

// Behaviour 6: after its salvo the gun leaves the carrier, which stops its special conduct, and
// an empty cargo rack of the slot's geometry takes its place; without that model there is a
// warning naming it and the slot stays empty.
TEST_F(GunTest, CargoGunIsReplacedByAnEmptyRackAfterItsSalvo) {
    for (bool known : {true, false}) {
        SCOPED_TRACE(known);
        reset_test_world();
        SetUp();
        const int32_t w = weapon();
        WEAPONARRAY[w].CALLBACKNR = 6;
        WEAPONARRAY[w].FPARENTMAXV = WEAPONARRAY[w].FPARENTMAXVANG = 1;
        const int32_t rack = weapon();
        WEAPONARRAY[rack].TARGETING = false;
        const STRINGLIST saved = WEAPONNAMELIST;
        FREE_STRINGLIST(WEAPONNAMELIST);
        GET_STRINGLIST(WEAPONNAMELIST, static_cast<int32_t>(WEAPONARRAY.size()), false);
        WEAPONNAMELIST.LIST[static_cast<size_t>(rack)] = known ? "wp_terra_deco_cargo_empty" : "wp_terra_deco_other";
        SHIPMODELTYP& SM = SHIPARRAY[shipmodel];
        SM.GUNLEVEL[2] = 46;
        SM.GUNX[2] = 6;
        SM.GUNY[2] = -2;
        SM.GUNANG[2] = 0;
        const int32_t g =
            GET_WEAPON({.PARENTOBJ = ship, .GUNTYP = w, .GUNLEVEL = 46, .GUNX = 6, .GUNY = -2, .GUNSLOT = 2});
        const IOBJTYP was = IOBJS[g];
        IOBJS[ship].ship.BEHAVE = 8;
        see_foe();
        const int32_t warnings = WARNINGCOUNTER();
        step();
        EXPECT_EQ(shots(), 1);
        EXPECT_TRUE(IOBJS[g].TYP != GUN || (IOBJS[g].STATE & KILL) != 0 || IOBJS[g].gun.GTYP != w);
        EXPECT_EQ(IOBJS[ship].ship.BEHAVE, 0);
        const int32_t r = gun_in_slot(2);
        if (known) {
            ASSERT_NE(r, NONE);
            EXPECT_EQ(IOBJS[r].gun.GTYP, rack);
            EXPECT_EQ(IOBJS[r].LEVEL, was.LEVEL);  // where the cargo gun was
            EXPECT_DOUBLE_EQ(IOBJS[r].ATTACHX, was.ATTACHX);
            EXPECT_DOUBLE_EQ(IOBJS[r].ATTACHY, was.ATTACHY);
            EXPECT_EQ(WARNINGCOUNTER(), warnings);
        } else {
            EXPECT_EQ(r, NONE);
            EXPECT_EQ(WARNINGCOUNTER(), warnings + 1);
        }
        WEAPONNAMELIST = saved;
    }
}

// Behaviours 8 and 11, the warp-in of an ambusher, only while a level is played: the carrier
// waits hidden and protected just beyond the warp field until it starts to hunt; then the field
// flashes where it is, the field is recomputed, and it fades in over 40 ticks, wobbling, to
// come out unprotected.  Behaviour 11 also lurks in hiding without its light and, once out,
// musters, lights up and wakes with its alarm.
TEST_F(GunTest, AmbushersWarpInWhenTheyStartToHunt) {
    struct CASE {
        const char* WHAT;
        int32_t CALLBACK, MODE;
    };
    for (const CASE& c : std::vector<CASE>{
             {"8 in a level", 8, M_ACTION}, {"11 in a level", 11, M_ACTION}, {"8 behind a menu", 8, M_DEMO}}) {
        SCOPED_TRACE(c.WHAT);
        reset_test_world();
        SetUp();
        GAMEMODE = c.MODE;
        // The field stands still: this fixture sets no warp field up, and the frame's beat would
        // swallow the ambusher waiting beyond it.  A forced beat shows as the counter set to 0.
        PLAY.WARPFIELDBLOCKED = true;
        std::fill(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), 3000);
        PLAY.WARPFIELDCOUNTER = 777;
        const int32_t flash = add_effect_model(add_rect_sprite(8, 8, 1, 1));
        FIELDEFFECT = flash;
        IOBJS[ship].X = 1000;
        CHECK_QUADRANT(ship);
        const int32_t w = weapon();
        WEAPONARRAY[w].CALLBACKNR = c.CALLBACK;
        WEAPONARRAY[w].TARGETING = false;
        WEAPONARRAY[w].LIGHTPARTICLE = light_model(40);
        const int32_t g = gun(w);
        IOBJS[ship].ship.CONTROLMODE = 0;
        step();
        const IOBJTYP& S = IOBJS[ship];
        if (c.MODE != M_ACTION) {
            EXPECT_DOUBLE_EQ(S.X, 1000);
            EXPECT_DOUBLE_EQ(S.FADEFAK, 1);
            EXPECT_FALSE(S.ship.PROTECT);
            FIELDEFFECT = NONE;
            GAMEMODE = M_INACTIVE;
            continue;
        }
        for (int32_t k = 0; k < 5; k++) {
            IOBJS[ship].ship.CONTROLMODE = 0;
            step();
            EXPECT_TRUE(INVOID(S.X, S.Y, 0));
            EXPECT_GT(std::hypot(S.X, S.Y), 3000);
            EXPECT_DOUBLE_EQ(S.FADEFAK, 0);
            EXPECT_TRUE(S.ship.PROTECT);
            EXPECT_EQ(S.ship.ATTACKDIST, 1000);
            EXPECT_EQ(PLAY.WARPFIELDCOUNTER, 777);
        }
        if (c.CALLBACK == 11) {
            EXPECT_EQ(S.TARGPRIOR, PRIORLURKMUSTER);
            EXPECT_EQ(IOBJS[g].gun.LIGHT, NONE);
        }
        int32_t flashes = 0;
        for (int32_t o = IOBJHEAD; in_table(o, MAXIOBJS); o = IOBJS[o].PRED)
            flashes += IOBJS[o].TYP == EFFECT && IOBJS[o].eff.EFFECTTYP != EFFECTPIPE;
        const int32_t hidden_at = WATCH[1].COUNT;
        bool wobbled = false;
        int32_t ticks = 0;
        while (S.ship.PROTECT && ticks < 200) {
            IOBJS[ship].ship.CONTROLMODE = HUNT;
            step();
            ticks++;
            if (ticks == 1) {
                EXPECT_EQ(PLAY.WARPFIELDCOUNTER, 0);
                EXPECT_EQ(S.ship.ATTACKDIST, NONE);
                int32_t now_flashes = 0;
                for (int32_t o = IOBJHEAD; in_table(o, MAXIOBJS); o = IOBJS[o].PRED)
                    now_flashes += IOBJS[o].TYP == EFFECT && IOBJS[o].eff.EFFECTTYP != EFFECTPIPE;
                EXPECT_EQ(now_flashes, flashes + 1);
            }
            wobbled = wobbled || S.STRETCHX != 1 || S.STRETCHY != 1;
        }
        EXPECT_FALSE(S.ship.PROTECT);
        EXPECT_DOUBLE_EQ(S.FADEFAK, 1);
        EXPECT_TRUE(wobbled);
        // One tick to take the hunt, 40 to fade in, one to come out.
        EXPECT_NEAR(ticks, 42, 2) << hidden_at;
        if (c.CALLBACK == 11) {
            EXPECT_EQ(S.TARGPRIOR, PRIORMUSTER);
            EXPECT_NE(IOBJS[g].gun.LIGHT, NONE);
            EXPECT_EQ(S.ship.WAKEUPCOUNTER, WATCH[1].COUNT + 1000);
            step();
            ASSERT_NE(IOBJS[g].gun.LIGHT, NONE);
            EXPECT_TRUE(POBJS[IOBJS[g].gun.LIGHT].OPTICRND);  // the alarm is on
        }
        FIELDEFFECT = NONE;
        GAMEMODE = M_INACTIVE;
    }
}

// Behaviour 12, the alarm light: in the second after its carrier was woken the light turns
// red, twice as large, jittering and wide, and the wake-up sound plays once at the carrier;
// afterwards the light is as its definition again.  Without a light nothing changes.
TEST_F(GunTest, AlarmLightWhileTheCarrierWakesUp) {
    for (bool has_light : {true, false}) {
        SCOPED_TRACE(has_light);
        reset_test_world();
        SetUp();
        SHIPARRAY[shipmodel].WAKEUPSOUND = 7;
        const int32_t w = weapon();
        WEAPONARRAY[w].CALLBACKNR = 12;
        WEAPONARRAY[w].TARGETING = false;
        const int32_t def = light_model(40);
        PARTICLEARRAY[def].SIZE = 30;
        PARTICLEARRAY[def].SIZEJITTERING = 0.1;
        PARTICLEARRAY[def].ANGJITTERING = 3;
        PARTICLEARRAY[def].DURATION = 100000;
        const float col[4] = {0.2f, 0.4f, 0.6f, 0.8f};
        std::copy(col, col + 4, PARTICLEARRAY[def].COLOR);
        if (has_light) WEAPONARRAY[w].LIGHTPARTICLE = def;
        const int32_t g = gun(w);
        IOBJS[ship].ship.WAKEUPCOUNTER = WATCH[1].COUNT + 500;
        auto wake_sounds = [] {
            int32_t n = 0;
            for (const SOUNDCALLTYP& s : test_sound.CALLS) n += s.CALL == "fx_get" && s.SAMPLE == 7;
            return n;
        };
        for (int32_t k = 0; k < 14; k++) {  // 700 ms: the second of waking ends after 500
            step();
            const int32_t L = IOBJS[g].gun.LIGHT;
            if (!has_light) {
                EXPECT_EQ(L, NONE);
                continue;
            }
            ASSERT_NE(L, NONE);
            const POBJTYP& P = POBJS[L];
            const bool on = WATCH[1].COUNT < IOBJS[ship].ship.WAKEUPCOUNTER;
            EXPECT_EQ(P.OPTICRND, on) << k;
            // Red alarm or the definition's light: red, blue, alpha, size, size jitter, cone, angle jitter.
            struct LOOK {
                float R, B;
                double ALPHA;
                int32_t SIZE;
                double JITTER;
                int32_t CONE, ANGJITTER;
            };
            const LOOK want = on ? LOOK{1, 0, 0.6, 60, 0.75, 90, 25} : LOOK{0.2f, 0.6f, 0.8f, 30, 0.1, 40, 3};
            EXPECT_FLOAT_EQ(P.COLOR.R, want.R) << k;
            EXPECT_FLOAT_EQ(P.COLOR.B, want.B) << k;
            // The particle pass of the frame keeps the alpha at the colour's single precision.
            EXPECT_FLOAT_EQ(static_cast<float>(P.ALPHAVAL), static_cast<float>(want.ALPHA)) << k;
            EXPECT_EQ(P.SIZE, want.SIZE) << k;
            EXPECT_DOUBLE_EQ(P.SIZEJITTER, want.JITTER) << k;
            EXPECT_EQ(P.ANGLEA, want.CONE) << k;
            EXPECT_EQ(P.ANGJITTER, want.ANGJITTER) << k;
        }
        EXPECT_EQ(wake_sounds(), has_light ? 1 : 0);
    }
}

// The player's guns that do not aim by themselves follow the mouse: each turns until it points
// at the spot of the world under the cursor, however the view is turned and zoomed.  The spot
// is found by undoing the drawing's view transform: the cursor, the command's aim point, is drawn
// CURSORX right of and CURSORY below the screen centre, the world is drawn scaled by the zoom and turned by 360 - the
// view angle, world Y across the screen and world X up it.  A gun that aims, or another ship's gun, goes
// back to rest instead.
TEST_F(GunTest, PlayersGunsFollowTheMouse) {
    struct CASE {
        const char* WHAT;
        double VIEWANGLE, ZOOM;
        int32_t MX, MY;
        bool PLAYERS, TARGETING;
    };
    const std::vector<CASE> cases = {
        {"straight view, cursor right", 0, 1, 200, 0, true, false},
        {"straight view, cursor up", 0, 1, 0, 150, true, false},
        {"view a quarter round, cursor up right", 90, 1, 120, 90, true, false},
        {"view half round, zoomed in", 180, 2, -60, 130, true, false},
        {"view three quarters round, zoomed out", 270, 0.5, 40, -70, true, false},
        {"a gun that aims stays at rest", 0, 1, 200, 0, true, true},
        {"another ship's gun stays at rest", 0, 1, 200, 0, false, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        reset_test_world();
        SetUp();
        IOBJS[ship].X = 300;
        IOBJS[ship].Y = -100;
        IOBJS[ship].ANGLE = 30;
        CHECK_QUADRANT(ship);
        VIEW.X = 250;
        VIEW.Y = -40;
        VIEW.ANGLE = VIEW.ANGLEVP = c.VIEWANGLE;
        VIEW.ZOOMDRAW = c.ZOOM;
        PLAY.COMMAND.CURSORX = c.MX;
        PLAY.COMMAND.CURSORY = c.MY;
        if (c.PLAYERS) VIEW.REFOBJ = ship;
        TUNING.TURNACCEL = 1;  // the turn rate follows the demand at once
        const int32_t w = weapon();
        WEAPONARRAY[w].TARGETING = c.TARGETING;
        const int32_t g = gun(w);
        IOBJS[g].VANGLEMAX = 20;
        for (int32_t k = 0; k < 20; k++) frame(50);
        double want = IOBJS[ship].ANGLE;  // at rest: along the mount direction
        if (c.PLAYERS && !c.TARGETING) {
            const double sx = c.MX / c.ZOOM, sy = -c.MY / c.ZOOM;  // on the screen, Y up
            const double t = c.VIEWANGLE * M_PI / 180;             // undo the turn by 360 - angle
            const double gx = sx * std::cos(t) - sy * std::sin(t), gy = sx * std::sin(t) + sy * std::cos(t);
            const double wx = VIEW.X + gy, wy = VIEW.Y + gx;
            want = std::atan2(-(wy - IOBJS[g].Y), wx - IOBJS[g].X) * 180 / M_PI;
        }
        EXPECT_NEAR(DIFFANGLE(want, IOBJS[g].ANGLE), 0, 1.5) << IOBJS[g].ANGLE << " want " << want;
    }
}

}  // namespace
