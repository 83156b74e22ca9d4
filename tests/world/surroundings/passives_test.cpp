// Passives made from their models (level, size, mass, mineral band, drift, carried explosion),
// the wreck a ship leaves without an explosion, and the end of a passive: replaced or exploded.
#include "world/surroundings/passives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/imagex.h"
#include "framework/myerror.h"
#include "framework/timer.h"
#include "world/pools/grid.h"
#include "world/testworld.h"

namespace {

struct Passives : TestWorld {
    int32_t rock_sprite = NONE;
    int32_t rock = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        RESETWARNING();
        rock_sprite = add_rect_sprite(20, 10);  // PN 200
        rock = add_passive_model(rock_sprite);
    }
};

TEST_F(Passives, MadeFromItsModel) {
    set_game_clock(1000);
    PASSIVEARRAY[rock].HPFACTOR = 2;
    PASSIVEARRAY[rock].TYP = 3;
    PASSIVEARRAY[rock].PERMEABLE = true;
    PASSIVEARRAY[rock].DURATION = 5000;
    const int32_t P = GET_ASTEROID({.TYPUS = rock, .X = 100, .Y = -50, .ANG = 90, .SPEED = 10, .PLAYERORIG = true});
    ASSERT_EQ(P, IOBJHEAD);
    const IOBJTYP& O = IOBJS[P];
    EXPECT_EQ(O.TYP, ASTEROID);
    EXPECT_EQ(O.LEVEL, LEVOBJECT);
    EXPECT_EQ(O.X, 100);
    EXPECT_EQ(O.Y, -50);
    EXPECT_EQ(O.ANGLE, 90);
    EXPECT_EQ(O.FIRSTIMAGE, rock_sprite);
    EXPECT_EQ(O.TARGTYP, TARGASTEROID);
    EXPECT_EQ(O.FRIENDORFOE, 128);
    EXPECT_TRUE(O.PLAYERORIGIN);
    EXPECT_NE(O.QUADRANT, NOLINK);
    // 200 pixels x 0.009 x 1.5^2 = 4.05; mass round(4.05 x 2) = 8; sides 15 and 30.
    EXPECT_DOUBLE_EQ(O.pas.ASTEROIDSIZE, 4.05);
    EXPECT_FALSE(O.FOVOBJ);
    EXPECT_EQ(O.OM, 8);
    EXPECT_EQ(O.OHP, 8);
    EXPECT_DOUBLE_EQ(O.OJ, 0.5 * 8 * (15 * 15 * 0.25 + 30 * 30 * 0.25));
    // Speed 10 at 90 degrees becomes drift; the passive has no drive of its own.
    EXPECT_NEAR(O.RX, 0, 1e-12);
    EXPECT_DOUBLE_EQ(O.RY, -10);
    EXPECT_EQ(O.SPEED, 0);
    EXPECT_EQ(O.pas.PASSIVETYPUS, rock);
    EXPECT_EQ(O.pas.MATERIAL, 3);
    EXPECT_TRUE(O.pas.PERMEABLE);
    EXPECT_EQ(O.pas.DURATIONCOUNT, 6000);
    EXPECT_EQ(O.pas.MOUNTEDGUN, NONE);
    EXPECT_EQ(O.pas.SOURCECHAINCODE, NONE);
    EXPECT_TRUE(O.pas.CHAINPOSTPERM);
    EXPECT_EQ(O.pas.ITEMINDEX[0], NONE);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Passives, LevelOfModelElseCallerElseObjectLevel) {
    struct CASE {
        int32_t MODELLEVEL, LEV, EXPECTED;
    };
    for (const CASE& c : std::vector<CASE>{{NONE, NONE, LEVOBJECT}, {NONE, 33, 33}, {44, 33, 44}, {44, NONE, 44}}) {
        PASSIVEARRAY[rock].LEVEL = c.MODELLEVEL;
        const int32_t P = GET_ASTEROID({.TYPUS = rock, .LEV = c.LEV});
        EXPECT_EQ(IOBJS[P].LEVEL, c.EXPECTED) << c.MODELLEVEL << " " << c.LEV;
    }
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Passives, MineralsTakeTheirTargetTypeBySize) {
    struct CASE {
        int32_t TYP;
        double SIZE;
        uint8_t EXPECTED;
    };
    // A 1000-pixel sprite at scale s has size 9 s^2.
    SPRITELIST[rock_sprite].PN = 1000;
    for (const CASE& c : std::vector<CASE>{{1, 15.4, TARGSMALLMINERAL},
                                           {1, 15.6, TARGMEDIUMMINERAL},
                                           {1, 80.4, TARGMEDIUMMINERAL},
                                           {1, 80.6, TARGLARGEMINERAL},
                                           {1, 400, TARGLARGEMINERAL},
                                           {0, 15.4, TARGASTEROID},
                                           {2, 400, TARGASTEROID}}) {
        PASSIVEARRAY[rock].TYP = c.TYP;
        const int32_t P = GET_ASTEROID({.TYPUS = rock, .SFAC = std::sqrt(c.SIZE / 9)});
        EXPECT_NEAR(IOBJS[P].pas.ASTEROIDSIZE, c.SIZE, 1e-9);
        EXPECT_EQ(IOBJS[P].TARGTYP, c.EXPECTED) << c.TYP << " " << c.SIZE;
        // Only big passives block the view.
        EXPECT_EQ(IOBJS[P].FOVOBJ, c.SIZE >= 300);
    }
}

TEST_F(Passives, NewDirectionTurnsTheFacingNotTheDrift) {
    set_random_table(0.25);
    const int32_t P = GET_ASTEROID({.TYPUS = rock, .SPEED = 20, .NEWDIR = true});
    EXPECT_EQ(IOBJS[P].ANGLE, 90);
    EXPECT_DOUBLE_EQ(IOBJS[P].RX, 20);
    EXPECT_NEAR(IOBJS[P].RY, 0, 1e-12);
}

TEST_F(Passives, WithoutSpriteOrMassStillSound) {
    const int32_t bare = add_passive_model(NONE);
    PASSIVEARRAY[bare].HPFACTOR = 0;
    const int32_t P = GET_ASTEROID({.TYPUS = bare});
    EXPECT_EQ(IOBJS[P].pas.ASTEROIDSIZE, 0);
    EXPECT_EQ(IOBJS[P].OM, 0.001);
    EXPECT_EQ(IOBJS[P].EDGEDIST, 0);
    EXPECT_EQ(IOBJS[P].RADARSIZE, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Passives, UnknownModelMakesNothing) {
    const int32_t before = IOBJN;
    EXPECT_EQ(GET_ASTEROID({.TYPUS = 99}), NONE);
    EXPECT_EQ(IOBJN, before);
    EXPECT_EQ(WARNINGCOUNTER(), 1);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Passives, DamageMissileGivesItsBlending) {
    const int32_t glow = add_missle_model(NONE);
    MISSLEARRAY[glow].COLORADD = true;
    PASSIVEARRAY[rock].DAMAGEMIS = glow;
    EXPECT_TRUE(IOBJS[GET_ASTEROID({.TYPUS = rock})].COLORADD);
}

TEST_F(Passives, CarriedExplosionBurnsOnThePassive) {
    PASSIVEARRAY[rock].CARRYEXPLOSION = add_explosion_model();
    const int32_t P = GET_ASTEROID({.TYPUS = rock, .X = 300, .Y = 400, .ANG = 30});
    const int32_t X = IOBJHEAD;
    ASSERT_NE(X, P);
    EXPECT_EQ(IOBJS[X].TYP, TEXPLOSION);
    EXPECT_EQ(IOBJS[X].ATTACHOBJ, P);
    EXPECT_EQ(IOBJS[X].ATTACHX, 0);
    EXPECT_EQ(IOBJS[X].ATTACHY, 0);
    EXPECT_EQ(IOBJS[X].X, 300);
    EXPECT_EQ(IOBJS[X].ANGLE, 30);
    EXPECT_EQ(IOBJS[P].STATE & KILL, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// ---- wrecks without an explosion ----

struct Wrecks : Passives {
    int32_t hull = NONE, ship_model = NONE, wreck = NONE;
    void SetUp() override {
        Passives::SetUp();
        hull = add_rect_sprite(30, 30);
        ship_model = add_ship_model(hull);
        wreck = add_passive_model(hull, "test wreck");
        PASSIVEARRAY[wreck].DURATION = 30000;
        SHIPARRAY[ship_model].CHILD = wreck;
        SHIPARRAY[ship_model].LEVEL = 45;
    }
};

TEST_F(Wrecks, ShipWithoutWreckModelIsLeftAlone) {
    SHIPARRAY[ship_model].CHILD = NONE;
    const int32_t S = add_plain_ship(ship_model, 10, 10);
    IOBJS[S].OHP = 50;
    const int32_t before = IOBJN;
    GET_WRECK(S);
    EXPECT_EQ(IOBJS[S].STATE & KILL, 0);
    EXPECT_EQ(IOBJS[S].OHP, 50);
    EXPECT_EQ(IOBJN, before);
}

TEST_F(Wrecks, ShipLeavesItsWreckWhereItWas) {
    set_game_clock(2000);
    const int32_t S = add_plain_ship(ship_model, 100.6, 49.5, 44.5);
    IOBJS[S].SFAKTOR = 3;
    IOBJS[S].RX = 4;
    IOBJS[S].RY = -2;
    IOBJS[S].OHP = 50;
    GET_WRECK(S);
    EXPECT_NE(IOBJS[S].STATE & KILL, 0);
    EXPECT_EQ(IOBJS[S].OHP, 0);
    const int32_t W = IOBJHEAD;
    EXPECT_EQ(IOBJS[W].TYP, ASTEROID);
    EXPECT_EQ(IOBJS[W].pas.PASSIVETYPUS, wreck);
    EXPECT_EQ(IOBJS[W].X, 101);
    EXPECT_EQ(IOBJS[W].Y, 50);  // ties to even
    EXPECT_EQ(IOBJS[W].ANGLE, 44);
    EXPECT_EQ(IOBJS[W].SFAKTOR, 3);
    EXPECT_EQ(IOBJS[W].LEVEL, 45);
    EXPECT_EQ(IOBJS[W].RX, 4);
    EXPECT_EQ(IOBJS[W].RY, -2);
    EXPECT_EQ(IOBJS[W].pas.DURATIONCOUNT, 32000);
    EXPECT_FALSE(IOBJS[W].pas.STRUCTABLE);
    EXPECT_NE(IOBJS[W].QUADRANT, NOLINK);
    EXPECT_EQ(IOBJS[S].HEIROBJ, NONE);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Wrecks, StationWreckWaitsInItsStructure) {
    struct CASE {
        bool OTHERSHIP;
        int32_t DURATIONCOUNT;
    };
    for (const CASE& c : std::vector<CASE>{{false, 1000}, {true, 30000}}) {
        SCOPED_TRACE(c.OTHERSHIP);
        SetUp();
        SHIPARRAY[ship_model].TARGTYP = TARGSTATION;
        const int32_t S = add_plain_ship(ship_model, 0, 0);
        IOBJS[S].FRIENDORFOE = 6;
        IOBJS[S].SIGHTED = true;
        IOBJS[S].FOVOBJ = false;
        std::vector<int32_t> members{S};
        if (c.OTHERSHIP) members.push_back(add_plain_ship(ship_model, 200, 0));
        add_structure(members);
        GET_WRECK(S);
        const int32_t W = IOBJHEAD;
        EXPECT_TRUE(IOBJS[W].pas.STRUCTABLE);
        EXPECT_EQ(IOBJS[W].FRIENDORFOE, 6);
        EXPECT_TRUE(IOBJS[W].SIGHTED);
        EXPECT_FALSE(IOBJS[W].FOVOBJ);
        EXPECT_EQ(IOBJS[W].QUADRANT, NOLINK);
        EXPECT_EQ(IOBJS[S].HEIROBJ, W);
        EXPECT_EQ(IOBJS[W].pas.DURATIONCOUNT, c.DURATIONCOUNT);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Wrecks, FreeStationWreckIsSolid) {
    SHIPARRAY[ship_model].TARGTYP = TARGSTATION;
    const int32_t S = add_plain_ship(ship_model, 0, 0);
    GET_WRECK(S);
    const int32_t W = IOBJHEAD;
    EXPECT_TRUE(IOBJS[W].pas.STRUCTABLE);
    EXPECT_NE(IOBJS[W].QUADRANT, NOLINK);
    EXPECT_EQ(IOBJS[S].HEIROBJ, NONE);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// ---- the end of a passive ----

TEST_F(Passives, ReplacedByItsFollowerAtScaleOneAndAHalf) {
    const int32_t small = add_passive_model(add_rect_sprite(8, 8), "test pebble");
    PASSIVEARRAY[rock].REPLACEPS = small;
    struct CASE {
        int32_t FOLLOWERLEVEL, EXPECTED;
    };
    // The follower keeps the dying passive's level unless its own model names one.
    for (const CASE& c : std::vector<CASE>{{NONE, 52}, {12, 12}}) {
        PASSIVEARRAY[small].LEVEL = c.FOLLOWERLEVEL;
        const int32_t P = GET_ASTEROID({.TYPUS = rock, .LEV = 52, .PLAYERORIG = true, .SFAC = 4});
        IOBJS[P].X = 10.5;
        IOBJS[P].Y = -7.6;
        IOBJS[P].ANGLE = 200.4;
        CHECK_QUADRANT(P);
        IOBJS[P].RX = 3;
        IOBJS[P].RY = 1;
        EXPECT_FALSE(KILL_ASTEROID(P));
        EXPECT_NE(IOBJS[P].STATE & KILL, 0);
        const int32_t R = IOBJHEAD;
        ASSERT_NE(R, P);
        EXPECT_EQ(IOBJS[R].pas.PASSIVETYPUS, small);
        EXPECT_EQ(IOBJS[R].X, 10);
        EXPECT_EQ(IOBJS[R].Y, -8);
        EXPECT_EQ(IOBJS[R].ANGLE, 200);
        EXPECT_EQ(IOBJS[R].SFAKTOR, 1.5);
        EXPECT_EQ(IOBJS[R].LEVEL, c.EXPECTED);
        EXPECT_TRUE(IOBJS[R].PLAYERORIGIN);
        EXPECT_EQ(IOBJS[R].RX, 3);
        EXPECT_EQ(IOBJS[R].RY, 1);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Passives, WithoutFollowerItExplodes) {
    struct CASE {
        int32_t EXPLOSION;
        int32_t NEWOBJECTS;
    };
    const int32_t blast = add_explosion_model();
    // A model without an explosion still ends the passive, just without one.
    for (const CASE& c : std::vector<CASE>{{blast, 1}, {NONE, 0}}) {
        PASSIVEARRAY[rock].EXPLOSION = c.EXPLOSION;
        const int32_t P = GET_ASTEROID({.TYPUS = rock});
        const int32_t before = IOBJN;
        EXPECT_TRUE(KILL_ASTEROID(P));
        EXPECT_NE(IOBJS[P].STATE & KILL, 0);
        EXPECT_EQ(IOBJN - before, c.NEWOBJECTS);
        if (c.NEWOBJECTS) {
            EXPECT_EQ(IOBJS[IOBJHEAD].expl.EXPLOSIONTYP, blast);
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

}  // namespace
