// Projectile hits: a fast bullet swept through a ship it would skip, the nearer of two bodies,
// hit points of ships and rocks by hand, the bodies a shot never hits, a body dying earlier in
// the frame, a long beam reaching across cells until the cell pool runs out, beams shown only
// while they hit, explosive beams and shots, sticky shots and harpoons, from a gun's pipe too.
#include <cmath>
#include <string>
#include <vector>

#include "framework/timer.h"
#include "world/behaviour/gunai.h"
#include "world/behaviour/steering.h"
#include "world/effects/springs.h"
#include "world/motion/motion.h"
#include "world/pools/grid.h"
#include "world/testworld.h"
#include "world/weapons/collision.h"

namespace {

// Bodies are 40 x 40 boxes, bullets 4 x 4 boxes.  Every shot flies along +X (heading 0).
struct HitsTest : TestWorld {
    int32_t box = NONE, bullet = NONE, ship_model = NONE, rock_model = NONE, shot_model = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        box = add_tree_sprite(add_knot(0, 0, 40, 40, BBOTTOM), 40, 40);
        bullet = add_tree_sprite(add_knot(0, 0, 4, 4, BBOTTOM), 4, 4);
        ship_model = add_ship_model(box, "hull");
        SHIPARRAY[ship_model].IMMUNE[DAMSTRUCTURE] = 1;
        rock_model = add_passive_model(box);
        shot_model = add_missle_model(bullet);
        MISSLEARRAY[shot_model].DAMFAC[DAMSTRUCTURE] = 1;
        MISSLEARRAY[shot_model].DELAY = 0;
        MISSLEARRAY[shot_model].EXPLOSION = NONE;
    }
    int32_t ship(double X, double Y) {
        const int32_t S = add_plain_ship(ship_model, X, Y);
        IOBJS[S].OM = IOBJS[S].OJ = IOBJS[S].OHP = 100;
        MAKE_SOLID(S, NONE);
        return S;
    }
    int32_t rock(double X, double Y) {
        const int32_t P = GET_ASTEROID({.TYPUS = rock_model, .X = ROUND_INT(X), .Y = ROUND_INT(Y)});
        IOBJS[P].X = X;
        IOBJS[P].Y = Y;
        CHECK_QUADRANT(P);
        return P;
    }
    // A bullet that flew from (FROMX, Y) to (TOX, Y) this frame with ERG energy, RATE a hit.
    int32_t shot(double FROMX, double TOX, double Y, double ERG, double RATE, int32_t CREATOR = NONE) {
        const int32_t M = enter_body(MISSLE, bullet, TOX, Y, 0);
        MISSLEPARTTYP& P = IOBJS[M].mis;
        P.PMISSLETYP = &MISSLEARRAY[shot_model];
        P.LASTX = FROMX;
        P.LASTY = Y;
        P.ERG = ERG;
        P.RATE = RATE;
        P.KILLCOUNT = NOLINK;
        IOBJS[M].CREATEDBY = CREATOR;
        MAKE_SOLID(M, NONE);
        return M;
    }
    void frame(const std::string& WHEN) {
        DETECT_COLLISION();
        EXPECT_EQ(VALIDATE_WORLD(), "") << WHEN;
    }
    static bool dying(int32_t I) { return (IOBJS[I].STATE & KILL) != 0; }
};

// A bullet of 200 units a frame passes clean through a box 40 wide between its two positions;
// it loses RATE energy per hit and the ship loses as many hit points.  With energy left it flies
// on from where it was; spent, it dies.  Of two ships on its way only the nearer is hit, in
// whichever order they were filed.  A ship that is dying already is not hurt.
TEST_F(HitsTest, FastBulletsHitTheNearestShipOnTheirPath) {
    struct Case {
        const char* name;
        double erg, rate;
        bool second_ship, second_first, target_dying;
        double hp_near, hp_far, erg_after;
        bool shot_dies;
    };
    const std::vector<Case> cases = {
        {"energy left: flies on", 10, 5, false, false, false, 95, 100, 5, false},
        {"spent: dies", 5, 5, false, false, false, 95, 100, 0, true},
        {"nearer of two, near one filed first", 7, 2.5, true, false, false, 97.5, 100, 4.5, false},
        {"nearer of two, far one filed first", 7, 2.5, true, true, false, 97.5, 100, 4.5, false},
        {"the ship is dying already", 10, 5, false, false, true, 100, 100, 10, false},
    };
    for (const Case& c : cases) {
        reset_test_world();
        SetUp();
        int32_t far = NONE;
        if (c.second_ship && c.second_first) far = ship(60, 0);
        const int32_t near = ship(0, 0);
        if (c.second_ship && !c.second_first) far = ship(60, 0);
        if (c.target_dying) IOBJS[near].STATE |= KILL;
        const int32_t m = shot(-100, 100, 0, c.erg, c.rate);
        ASSERT_FALSE(colliding(m, near, true).touch) << c.name;  // the end position misses it
        frame(c.name);
        EXPECT_DOUBLE_EQ(IOBJS[near].OHP, c.hp_near) << c.name;
        if (far != NONE) {
            EXPECT_DOUBLE_EQ(IOBJS[far].OHP, c.hp_far) << c.name;
        }
        EXPECT_DOUBLE_EQ(IOBJS[m].mis.ERG, c.erg_after) << c.name;
        EXPECT_EQ(dying(m), c.shot_dies) << c.name;
        if (!c.shot_dies && !c.second_ship) {
            EXPECT_DOUBLE_EQ(IOBJS[m].X, 100) << c.name;
            EXPECT_DOUBLE_EQ(IOBJS[m].Y, 0) << c.name;
        }
        clear_test_world();
    }
    reset_test_world();
    SetUp();
}

// A rock of 40 x 40 pixels has 1600 x 0.009 x 1.5^2 = 32 hit points; a hit of 3.5 leaves 28.5.
TEST_F(HitsTest, BulletsHitRocks) {
    const int32_t r = rock(0, 0);
    ASSERT_DOUBLE_EQ(IOBJS[r].OHP, 32);
    const int32_t m = shot(-100, 100, 0, 3.5, 3.5);
    frame("rock");
    EXPECT_DOUBLE_EQ(IOBJS[r].OHP, 28.5);
    EXPECT_TRUE(dying(m));
}

// A fast bullet flying 200 units in any direction hits a ship or a rock anywhere along its path
// of the frame, from its last place to where it is now, and only a body 60 units to
// the side of the path's middle stays clear.  With a ship and a rock both on the path the
// nearer one takes the hit, whichever kind it is (the ships are swept first, and a hit moves
// the shot back along its path for the rocks' sweep).
TEST_F(HitsTest, FastBulletsHitAlongTheirPathInAnyDirection) {
    struct Case {
        const char* name;
        double ship_at, rock_at;  // place along the path from 0 (last place) to 1 (now); -1 none
        double side;              // the body's offset to the side of the path
        bool ship_hit, rock_hit;
    };
    const std::vector<Case> cases = {
        {"ship at the start", 0.02, -1, 0, true, false},
        {"ship in the middle", 0.5, -1, 0, true, false},
        {"ship at the end", 0.98, -1, 0, true, false},
        {"rock at the start", -1, 0.02, 0, false, true},
        {"rock at the end", -1, 0.98, 0, false, true},
        {"ship beside the path", 0.5, -1, 60, false, false},
        {"rock beside the path", -1, 0.5, 60, false, false},
        {"ship nearer than the rock", 0.3, 0.7, 0, true, false},
        {"rock nearer than the ship", 0.7, 0.3, 0, false, true},
    };
    for (double heading : {0.0, 30.0, 45.0, 100.0, 135.0, 200.0, 270.0, 315.0}) {
        const double rad = heading * M_PI / 180, CX = std::cos(rad), CY = -std::sin(rad);
        const double FROMX = 1000, FROMY = 1000, TOX = FROMX + 200 * CX, TOY = FROMY + 200 * CY;
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + " at heading " + std::to_string(heading);
            reset_test_world();
            SetUp();
            const auto along = [&](double T, double& X, double& Y) {
                X = FROMX + 200 * T * CX - c.side * CY;
                Y = FROMY + 200 * T * CY + c.side * CX;
            };
            double X = 0, Y = 0;
            int32_t s = NONE, r = NONE;
            if (c.ship_at >= 0) {
                along(c.ship_at, X, Y);
                s = ship(X, Y);
            }
            if (c.rock_at >= 0) {
                along(c.rock_at, X, Y);
                r = rock(X, Y);
            }
            const double rock_hp = r != NONE ? IOBJS[r].OHP : 0;
            const int32_t m = enter_body(MISSLE, bullet, TOX, TOY, heading);
            MISSLEPARTTYP& P = IOBJS[m].mis;
            P.PMISSLETYP = &MISSLEARRAY[shot_model];
            P.LASTX = FROMX;
            P.LASTY = FROMY;
            P.ERG = 10;
            P.RATE = 2;
            P.KILLCOUNT = NOLINK;
            MAKE_SOLID(m, NONE);
            frame(name);
            if (s != NONE) {
                EXPECT_EQ(IOBJS[s].OHP < 100, c.ship_hit) << name;
            }
            if (r != NONE) {
                EXPECT_EQ(IOBJS[r].OHP < rock_hp, c.rock_hit) << name;
            }
            EXPECT_DOUBLE_EQ(IOBJS[m].mis.ERG, c.ship_hit || c.rock_hit ? 8 : 10) << name;
            clear_test_world();
        }
    }
    reset_test_world();
    SetUp();
}

// A shot never hits its maker, the maker's structure, a see-through rock, a rock of the maker's
// structure or a rock the same maker made; everything else it hits.
TEST_F(HitsTest, WhatAShotNeverHits) {
    struct Case {
        const char* name;
        bool is_ship;
        int32_t how;  // 0 plain, 1 the maker itself, 2 the maker's structure code, 3 permeable, 4 same maker
        bool hit;
    };
    const std::vector<Case> cases = {
        {"a plain ship", true, 0, true},
        {"its maker", true, 1, false},
        {"a ship of the maker's structure", true, 2, false},
        {"a plain rock", false, 0, true},
        {"a see-through rock", false, 3, false},
        {"a rock of the maker's structure", false, 2, false},
        {"a rock by the same maker", false, 4, false},
    };
    for (const Case& c : cases) {
        reset_test_world();
        SetUp();
        PASSIVEARRAY[rock_model].PERMEABLE = c.how == 3;
        const int32_t maker = ship(0, 3000);
        int32_t body = NONE;
        if (c.is_ship) {
            body = c.how == 1 ? maker : ship(0, 0);
        } else {
            body = rock(0, 0);
            if (c.how == 4) IOBJS[body].CREATEDBY = maker;
        }
        if (c.how == 1) {
            IOBJS[maker].X = 0;
            IOBJS[maker].Y = 0;
            CHECK_QUADRANT(maker);
        }
        if (c.how == 2) add_structure({maker, body});
        const double hp = IOBJS[body].OHP;
        const int32_t m = shot(-100, 100, 0, 10, 2, maker);
        frame(c.name);
        EXPECT_EQ(IOBJS[body].OHP < hp, c.hit) << c.name;
        EXPECT_DOUBLE_EQ(IOBJS[m].mis.ERG, c.hit ? 8 : 10) << c.name;
        clear_test_world();
    }
    reset_test_world();
    SetUp();
}

// A beam 2500 long from a gun at (100, 100) reaches a ship at (2300, 100), two cells on, through
// an empty cell that its sweep opens on the way: the beam ends at the ship's near side and deals
// RATE.  With the cell pool full that cell cannot be opened and the beam sees no further.
TEST_F(HitsTest, LongBeamsSweepAcrossCellsUntilThePoolIsFull) {
    for (bool full : {false, true}) {
        const std::string name = full ? "pool full" : "room in the pool";
        reset_test_world();
        SetUp();
        const int32_t gun = ship(100, 100);
        const int32_t target = ship(2300, 100);
        const int32_t beam = enter_body(MISSLE, bullet, 2600, 100, 0);
        CHANGE_ATTACHDATA(beam, gun, -2500, 0, 0);
        MISSLEPARTTYP& P = IOBJS[beam].mis;
        P.PMISSLETYP = &MISSLEARRAY[shot_model];
        P.MISBEAMTYP = add_beam_model(NONE);
        P.DIFFX = P.DIFFY = 2500;
        P.ERG = 10;
        P.RATE = 4;
        P.KILLCOUNT = NOLINK;
        IOBJS[beam].CREATEDBY = gun;
        MAKE_SOLID(beam, NONE);
        if (full) {
            for (int32_t k = 0; GET_QOBJ(-1000 - k, 50) != QOBJLIMIT; k++) {
            }
        }
        frame(name);
        if (full) {
            EXPECT_DOUBLE_EQ(IOBJS[target].OHP, 100) << name;
            EXPECT_DOUBLE_EQ(P.DIFFX, 2500) << name;
            EXPECT_DOUBLE_EQ(P.ERG, 10) << name;
        } else {
            EXPECT_DOUBLE_EQ(IOBJS[target].OHP, 96) << name;
            EXPECT_DOUBLE_EQ(P.ERG, 6) << name;
            EXPECT_GT(IOBJS[beam].X, 2300 - 40) << name;
            EXPECT_LE(IOBJS[beam].X, 2300 - 20) << name;
            EXPECT_NEAR(IOBJS[beam].Y, 100, 1e-9) << name;
        }
        clear_test_world();
    }
    reset_test_world();
    SetUp();
}

// A penetrating shot is hit once for every step it spends inside a body, nearest first.  Energy
// for three hits goes into the first ship alone and the shot dies there; with plenty it goes
// through all three ships on its path and flies on from where it was.
TEST_F(HitsTest, PenetratingShotsHitEveryStepInsideNearestFirst) {
    for (double erg : {3.0, 1000.0}) {
        const std::string name = erg < 10 ? "three hits" : "plenty";
        reset_test_world();
        SetUp();
        const std::vector<int32_t> ships = {ship(0, 0), ship(60, 0), ship(120, 0)};
        const int32_t m = shot(-100, 250, 0, erg, 1);
        IOBJS[m].mis.CLAS |= MPENE;
        frame(name);
        if (erg < 10) {
            EXPECT_DOUBLE_EQ(IOBJS[ships[0]].OHP, 97) << name;
            EXPECT_DOUBLE_EQ(IOBJS[ships[1]].OHP, 100) << name;
            EXPECT_DOUBLE_EQ(IOBJS[ships[2]].OHP, 100) << name;
            EXPECT_TRUE(dying(m)) << name;
        } else {
            double lost = 0;
            for (int32_t s : ships) {
                EXPECT_LT(IOBJS[s].OHP, 100) << name;
                lost += 100 - IOBJS[s].OHP;
            }
            EXPECT_DOUBLE_EQ(IOBJS[m].mis.ERG, erg - lost) << name;
            EXPECT_FALSE(dying(m)) << name;
            EXPECT_DOUBLE_EQ(IOBJS[m].X, 250) << name;
        }
        clear_test_world();
    }
    reset_test_world();
    SetUp();
}

// A sticky shot hits, stops where it hit and rides on the ship; it is not sent back along its
// path.  On a body of one box the hit point is that box's centre.
TEST_F(HitsTest, StickyShotsStickWhereTheyHit) {
    const int32_t s = ship(0, 0);
    const int32_t m = shot(-100, 100, 0, 10, 5);
    IOBJS[m].mis.CLAS |= MSTICKY;
    IOBJS[m].SPEED = 300;
    frame("sticky");
    EXPECT_DOUBLE_EQ(IOBJS[s].OHP, 95);
    EXPECT_EQ(IOBJS[m].ATTACHOBJ, s);
    EXPECT_DOUBLE_EQ(IOBJS[m].SPEED, 0);
    EXPECT_DOUBLE_EQ(IOBJS[m].X, 0);
    EXPECT_DOUBLE_EQ(IOBJS[m].Y, 0);
    EXPECT_FALSE(dying(m));
}

// A harpoon fastens the far end of its line to the ship it hits, at the hit point in that ship's
// frame; the shooter tugs on the chain, which is set to reel in: steps of min(5, 20) = 5, and
// 1 spring x 20 long x 0.5 / 5 = 2 of them.
TEST_F(HitsTest, HarpoonsFastenTheirChainToTheShipTheyHit) {
    const int32_t shooter = ship(0, 300);
    const int32_t target = ship(0, 0);
    IOBJS[target].ANGLE = 90;
    const int32_t link = add_passive_model(NONE);
    const int32_t chain = add_chain_model(link, add_effect_model(NONE));
    CHAINARRAY[chain].SPRINGN = 1;
    CHAINARRAY[chain].SPRINGLENGTH = 20;
    MISSLEARRAY[shot_model].CHAIN = chain;
    MISSLEARRAY[shot_model].RETRACTSTEP = 5;
    MISSLEARRAY[shot_model].RETRACTFACTOR = 0.5;
    const int32_t m = shot(-100, 100, 0, 10, 5, shooter);
    const int32_t code = PLAY.CURCHAINCODE;
    const int32_t spring = BUILD_CHAIN(chain, shooter, m, 0, 0, 0, 0, true, true, false, false, NONE, 0);
    ASSERT_NE(spring, NONE);
    IOBJS[m].mis.HARPOONSPRING = spring;
    frame("harpoon");
    EXPECT_EQ(SPRINGS[spring].OBJB, target);
    EXPECT_DOUBLE_EQ(SPRINGS[spring].MB, IOBJS[target].OM);
    EXPECT_FALSE(SPRINGS[spring].FIXB);
    EXPECT_EQ(SPRINGS[spring].CENTERED & 2, 0);
    EXPECT_NEAR(SPRINGS[spring].RELXB, 0, 1e-9);
    EXPECT_NEAR(SPRINGS[spring].RELYB, 0, 1e-9);
    EXPECT_EQ(IOBJS[shooter].ship.SHIPTUGVAL, code);
    EXPECT_EQ(IOBJS[shooter].ship.SHIPTUGTYP, 1);
    const int32_t effect = FIND_CHAINEFFECT(code);
    ASSERT_NE(effect, NONE);
    EXPECT_EQ(IOBJS[effect].eff.chain.RETRACTSTEP, 5);
    EXPECT_EQ(IOBJS[effect].eff.chain.RETRACTCOUNT, 2);
    EXPECT_DOUBLE_EQ(IOBJS[target].OHP, 95);
}

}  // namespace

namespace {

int32_t count_kind(uint8_t TYP) {
    int32_t n = 0;
    for (int32_t o = IOBJHEAD; in_table(o, MAXIOBJS); o = IOBJS[o].PRED) n += IOBJS[o].TYP == TYP;
    return n;
}

// A beam 600 long from a gun at (100, 100) heading along +X, burning with ERG 10 and RATE 4.
struct BeamTest : HitsTest {
    int32_t gun = NONE, beam = NONE, beam_model = NONE;
    void make_beam(int32_t VISIBELTYP) {
        gun = ship(100, 100);
        beam_model = add_beam_model(NONE);
        BEAMARRAY[beam_model].VISIBELTYP = VISIBELTYP;
        beam = enter_body(MISSLE, bullet, 700, 100, 0);
        CHANGE_ATTACHDATA(beam, gun, -600, 0, 0);
        MISSLEPARTTYP& P = IOBJS[beam].mis;
        P.PMISSLETYP = &MISSLEARRAY[shot_model];
        P.MISBEAMTYP = beam_model;
        P.KILLCOUNT = NOLINK;
        IOBJS[beam].CREATEDBY = gun;
        MAKE_SOLID(beam, NONE);
        relight();
    }
    // The beam reaching out in full and burning again, as the gun fires it.
    void relight() {
        MISSLEPARTTYP& P = IOBJS[beam].mis;
        P.DIFFX = P.DIFFY = 600;
        P.ERG = 10;
        P.RATE = 4;
    }
    bool visible() const { return (IOBJS[beam].STATE & INVISIBEL) == 0; }
};

// A beam that shows only while it hits is seen in the frames it reaches a ship, and hidden in a
// frame it reaches nothing; one that shows while it burns is seen either way.  Each hit costs
// the ship RATE.
TEST_F(BeamTest, BeamsThatShowOnlyWhileTheyHit) {
    struct CASE {
        int32_t VISIBELTYP;
        std::vector<bool> SEEN;  // frames with the ship in the beam, out of it, in it again
    };
    for (const CASE& c : std::vector<CASE>{{1, {true, true, true}}, {2, {true, false, true}}}) {
        SCOPED_TRACE(c.VISIBELTYP);
        reset_test_world();
        SetUp();
        make_beam(c.VISIBELTYP);
        const int32_t target = ship(400, 100);
        const std::vector<double> at = {100, 400, 100};
        double hp = 100;
        for (size_t k = 0; k < at.size(); k++) {
            move_and_refile(target, 400, at[k]);
            relight();
            frame("frame " + std::to_string(k));
            const bool hit = at[k] == 100;
            if (hit) hp -= 4;
            EXPECT_EQ(visible(), c.SEEN[k]) << k;
            EXPECT_DOUBLE_EQ(IOBJS[target].OHP, hp) << k;
            EXPECT_DOUBLE_EQ(IOBJS[beam].mis.DIFFX, hit ? IOBJS[beam].mis.IMPACTMINDIST : 600) << k;
        }
    }
}

// A beam with an explosive charge goes off where it meets a ship, moving with the ship, and
// burns out there without dealing its hit; the beam itself lives on, and once burnt out it sets
// off nothing more.
TEST_F(BeamTest, ExplosiveBeamsGoOffAtTheirTipAndLiveOn) {
    MISSLEARRAY[shot_model].EXPLOSION = add_explosion_model();
    make_beam(1);
    const int32_t target = ship(400, 100);
    IOBJS[target].RX = 6;
    IOBJS[target].RY = -2;
    frame("hit");
    ASSERT_EQ(count_kind(TEXPLOSION), 1);
    const int32_t x = IOBJHEAD;
    ASSERT_EQ(IOBJS[x].TYP, TEXPLOSION);
    EXPECT_GT(IOBJS[x].X, 400 - 40);
    EXPECT_LE(IOBJS[x].X, 400 - 20);
    EXPECT_NEAR(IOBJS[x].Y, 100, 1);
    EXPECT_DOUBLE_EQ(IOBJS[x].RX, 6);
    EXPECT_DOUBLE_EQ(IOBJS[x].RY, -2);
    EXPECT_FALSE(dying(beam));
    EXPECT_DOUBLE_EQ(IOBJS[beam].mis.ERG, 0);
    EXPECT_DOUBLE_EQ(IOBJS[target].OHP, 100);
    IOBJS[beam].mis.DIFFX = 600;
    frame("burnt out");
    EXPECT_EQ(count_kind(TEXPLOSION), 1);
}

// An explosive shot goes off where it hits instead of dealing its hit: the explosion moves with
// the ship it hit, or, for a shot that goes through, on with the shot.  A sticky explosive only
// sticks; it goes off at the end of its life.
TEST_F(HitsTest, ExplosiveShotsGoOffOnImpact) {
    struct CASE {
        const char* WHAT;
        bool PENETRATE, STICKY;
        int32_t EXPLOSIONS;
        double RX, RY;  // of the explosion
    };
    for (const CASE& c : std::vector<CASE>{{"plain", false, false, 1, 7, -3},
                                           {"goes through", true, false, 1, 50, 0},
                                           {"sticky", false, true, 0, 0, 0}}) {
        SCOPED_TRACE(c.WHAT);
        reset_test_world();
        SetUp();
        MISSLEARRAY[shot_model].EXPLOSION = add_explosion_model();
        MISSLEARRAY[shot_model].PENETRATE = c.PENETRATE;
        const int32_t s = ship(0, 0);
        IOBJS[s].RX = 7;
        IOBJS[s].RY = -3;
        const int32_t m = shot(-100, 100, 0, 10, 5);
        IOBJS[m].RX = 50;
        if (c.STICKY) IOBJS[m].mis.CLAS |= MSTICKY;
        frame(c.WHAT);
        EXPECT_EQ(count_kind(TEXPLOSION), c.EXPLOSIONS);
        EXPECT_DOUBLE_EQ(IOBJS[s].OHP, 100);
        if (c.STICKY) {
            EXPECT_FALSE(dying(m));
            EXPECT_EQ(IOBJS[m].ATTACHOBJ, s);
            continue;
        }
        EXPECT_TRUE(dying(m));
        const int32_t x = IOBJHEAD;
        ASSERT_EQ(IOBJS[x].TYP, TEXPLOSION);
        EXPECT_GT(IOBJS[x].X, -30);  // where the shot met the ship's near side
        EXPECT_LE(IOBJS[x].X, -16);
        EXPECT_DOUBLE_EQ(IOBJS[x].RX, c.RX);
        EXPECT_DOUBLE_EQ(IOBJS[x].RY, c.RY);
    }
}

// A harpoon fired from a gun's pipe fastens its line to the ship it hits; the line then holds
// that pipe, not the shooter, and the pipe fires no more while the line is out, however long
// the gun has reloaded.
TEST_F(HitsTest, HarpoonFromAGunPipeHoldsThatPipe) {
    const int32_t shooter = ship(0, 0);
    const int32_t target = ship(200, 0);
    const int32_t chain = add_chain_model(add_passive_model(NONE), add_effect_model(NONE));
    CHAINARRAY[chain].SPRINGN = 1;
    CHAINARRAY[chain].SPRINGLENGTH = 20;
    MISSLEARRAY[shot_model].CHAIN = chain;
    MISSLEARRAY[shot_model].MASS = 2;
    const int32_t g =
        GET_WEAPON({.PARENTOBJ = shooter, .GUNTYP = add_weapon_model(shot_model), .GUNLEVEL = 44, .GUNSLOT = 1});
    const int32_t pipe = IOBJS[g].gun.PIPE[0];
    ASSERT_TRUE(FIRE(shooter, g, false));
    int32_t h = NONE;
    for (int32_t o = IOBJHEAD; in_table(o, MAXIOBJS); o = IOBJS[o].PRED)
        if (IOBJS[o].TYP == MISSLE && IOBJS[o].mis.HARPOONSPRING != NONE) h = o;
    ASSERT_NE(h, NONE);
    const int32_t spring = IOBJS[h].mis.HARPOONSPRING;
    EXPECT_EQ(IOBJS[h].mis.SOURCEPIPE, pipe);
    EXPECT_EQ(IOBJS[pipe].eff.pipe.PIPETUGVAL, NOLINK);  // the line is out
    EXPECT_EQ(VALIDATE_WORLD(), "");
    // In flight it passes through the target between two frames.
    IOBJS[h].mis.LASTX = IOBJS[h].X;
    IOBJS[h].mis.LASTY = IOBJS[h].Y = 0;
    move_and_refile(h, 300, 0);
    frame("harpoon hits");
    EXPECT_EQ(SPRINGS[spring].OBJB, target);
    EXPECT_EQ(IOBJS[pipe].eff.pipe.PIPETUGVAL, SPRINGS[spring].CHAINCODE);
    EXPECT_EQ(IOBJS[shooter].ship.SHIPTUGVAL, NONE);
    EXPECT_LT(IOBJS[target].OHP, 100);
    IOBJS[g].gun.GUNPHASE = 0;
    EXPECT_FALSE(FIRE(shooter, g, false));
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

}  // namespace
