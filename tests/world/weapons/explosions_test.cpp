// Explosions: the numbers an explosion works out from the exploding object (scale, length,
// burst amounts and windows, pitch, shock), what it takes over from the object, who dies, and
// the remains: wrecks, debris at points of the shape, item carriers.  A model without an
// explosion and an object without a sprite make nothing harmful.
#include "world/weapons/explosions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/imagex.h"
#include "framework/surveyor.h"
#include "model/hud.h"
#include "model/items.h"
#include "world/testworld.h"

namespace {

struct Explosions : TestWorld {
    const int32_t saved_pstypitem = PSTYPITEM;
    void SetUp() override {
        TestWorld::SetUp();
        reset_items();
    }
    void TearDown() override {
        reset_items();
        PSTYPITEM = saved_pstypitem;
        TestWorld::TearDown();
    }
    // A sprite of B x H with PN opaque pixels.
    static int32_t sprite(int32_t B, int32_t H, int32_t PN, int32_t COLUMNS = 2, int32_t ROWS = 2) {
        const int32_t S = add_rect_sprite(B, H, COLUMNS, ROWS);
        SPRITELIST[S].PN = PN;
        return S;
    }
    // A projectile without the projectile factory: only what the explosion reads of it.
    static int32_t shot(int32_t SPRITE, double X = 0, double Y = 0) {
        GET_IOBJ({.LEV = LEVMISSLE, .TYPUS = MISSLE, .IMG = SPRITE, .SFAK = SFAKTORNORM});
        const int32_t N = IOBJHEAD;
        IOBJS[N].mis = MISSLEPARTTYP{};
        IOBJS[N].X = X;
        IOBJS[N].Y = Y;
        return N;
    }
    static int32_t passive(int32_t MODEL, int32_t X = 0, int32_t Y = 0, int32_t ANG = 0) {
        return GET_ASTEROID({.TYPUS = MODEL, .X = X, .Y = Y, .ANG = ANG});
    }
};

// ---- the numbers ----

TEST_F(Explosions, NumbersFromTheObjectsAreaAgainstHandComputedValues) {
    enum KIND { SHIPOBJ, PASSIVEOBJ, SHOTOBJ };
    struct CASE {
        const char* WHAT;
        KIND KIND_;
        int32_t B, H, PN;
        int32_t SIZE, DURATION, REFAREA;
        double SFAKTOR;
        int32_t FULL;
        double RELMISN, EXFREQFAC;
        int32_t STARTMIS, STOPMIS;
    };
    // Slot 0 throws 1.5 per step from a quarter to three quarters of the explosion.
    const std::vector<CASE> cases = {
        // Scale 80 / 40 = 2; area 1600 x 0.009 x 4 = 57.6; length round(8 x 7.589) = 61;
        // F = 57.6 / 30 = 1.92; windows round(0.75 x 61) and round(0.25 x 61).
        {"ship of the model's size", SHIPOBJ, 40, 40, 1600, 80, NONE, 30, 2, 61, 2.88, 0.5 / 1.92 + 0.5, 46, 15},
        // F = 5.76: a large ship sounds deeper.
        {"large ship", SHIPOBJ, 40, 40, 1600, 80, NONE, 10, 2, 61, 8.64, 0.5 / 5.76 + 0.5, 46, 15},
        // As wide as the shot: 15 / 10; area 100 x 0.009 x 2.25 = 2.025; length round(11.38);
        // a projectile's counts are not scaled.
        {"shot as wide as itself", SHOTOBJ, 10, 10, 100, NONE, NONE, 30, 1.5, 11, 1.5, 1, 8, 3},
        // Scale 100 / 30; area 1000 x 0.009 x 100 / 9 = 100: length 80, start phase 60.
        {"area 100", SHOTOBJ, 30, 30, 1000, 100, NONE, 30, 100.0 / 30, 80, 1.5, 1, 60, 20},
        // One step: F = 2.025 / 30 is raised to one per step; the pitch stops at 2.
        {"one-step passive", PASSIVEOBJ, 10, 10, 100, NONE, 1, 30, 1.5, 1, 1, 2, 1, 0},
        {"fixed length", SHOTOBJ, 10, 10, 100, NONE, 16, 30, 1.5, 16, 1.5, 1, 12, 4},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        SetUp();
        const int32_t S = sprite(c.B, c.H, c.PN);
        const int32_t E = add_explosion_model();
        EXPLOSIONARRAY[E].SIZE = c.SIZE;
        EXPLOSIONARRAY[E].DURATION = c.DURATION;
        EXPLOSIONARRAY[E].REFAREA = c.REFAREA;
        EXPLOSIONARRAY[E].MISTYP[0] = add_missle_model(NONE);
        EXPLOSIONARRAY[E].MISN[0] = 1.5;
        EXPLOSIONARRAY[E].MISSTART[0] = 0.25;
        EXPLOSIONARRAY[E].MISSTOP[0] = 0.75;
        const int32_t OBJ = c.KIND_ == SHIPOBJ      ? add_plain_ship(add_ship_model(S), 0, 0)
                            : c.KIND_ == PASSIVEOBJ ? passive(add_passive_model(S))
                                                    : shot(S);
        const int32_t X = GET_EXPLOSION(OBJ, E, NONE, false);
        ASSERT_NE(X, NONE);
        const EXPLOSIONPARTTYP& XP = IOBJS[X].expl;
        EXPECT_DOUBLE_EQ(IOBJS[X].SFAKTOR, c.SFAKTOR);
        EXPECT_EQ(IOBJS[X].SIZEB, ROUND_INT(c.H * c.SFAKTOR));
        EXPECT_EQ(XP.EXPLOSIONFULL, c.FULL);
        EXPECT_EQ(XP.EXPLOSIONPHASE, c.FULL);
        EXPECT_NEAR(XP.RELMISN[0], c.RELMISN, 1e-12);
        EXPECT_EQ(XP.RELMISN[1], 0);
        EXPECT_EQ(XP.AKKUMISN[0], 0);
        EXPECT_NEAR(XP.EXFREQFAC, c.EXFREQFAC, 1e-12);
        EXPECT_EQ(XP.STARTMIS[0], c.STARTMIS);
        EXPECT_EQ(XP.STOPMIS[0], c.STOPMIS);
        EXPECT_EQ(XP.EXPLOSIONSHOCK, NONE);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Explosions, ShockTimingInsteadOfSound) {
    struct CASE {
        bool SHIPOBJ;
        int32_t SHOCKMISDUR, EXPLOSIONSHOCK;
    };
    // Ship: length 61 as above, the shock lives 61 div 4 and starts at round(30.5) = 30; a shot
    // of length 11 gives its shock the shock model's 20 ticks and starts it at round(5.5) = 6.
    for (const CASE& c : std::vector<CASE>{{true, 15, 30}, {false, 20, 6}}) {
        SCOPED_TRACE(c.SHIPOBJ);
        SetUp();
        const int32_t E = add_explosion_model();
        EXPLOSIONARRAY[E].SIZE = c.SHIPOBJ ? 80 : NONE;
        EXPLOSIONARRAY[E].SHOCKMISSLETYP = add_missle_model(NONE);
        EXPLOSIONARRAY[E].SHOCKMISSLESTART = 0.5;
        EXPLOSIONARRAY[E].SOUND = 3;
        const int32_t OBJ =
            c.SHIPOBJ ? add_plain_ship(add_ship_model(sprite(40, 40, 1600)), 0, 0) : shot(sprite(10, 10, 100));
        const int32_t X = GET_EXPLOSION(OBJ, E, NONE, false);
        EXPECT_EQ(IOBJS[X].expl.SHOCKMISSLE, EXPLOSIONARRAY[E].SHOCKMISSLETYP);
        EXPECT_EQ(IOBJS[X].expl.SHOCKMISDUR, c.SHOCKMISDUR);
        EXPECT_EQ(IOBJS[X].expl.EXPLOSIONSHOCK, c.EXPLOSIONSHOCK);
        // The shock brings its own sound later.
        EXPECT_TRUE(test_sound.CALLS.empty());
    }
}

TEST_F(Explosions, SoundPlaysOnceOrAnEmitterBurns) {
    const int32_t playing = add_emitter_model(8);
    const int32_t silent = add_emitter_model(9);
    EMITTERARRAY[silent].PLAYTYPE = 0;
    struct CASE {
        int32_t SOUND;
        int32_t EMITTER;
        uint32_t SAMPLE;  // SOUNDNONE: nothing played
    };
    for (const CASE& c : std::vector<CASE>{
             {7, NONE, 7}, {EMITTERSOUNDBASE + playing, playing, SOUNDNONE}, {EMITTERSOUNDBASE + silent, NONE, 9}}) {
        SCOPED_TRACE(c.SOUND);
        test_sound.CALLS.clear();
        const int32_t E = add_explosion_model();
        EXPLOSIONARRAY[E].SOUND = c.SOUND;
        const int32_t OBJ = shot(sprite(10, 10, 100), 120, -40);
        const int32_t X = GET_EXPLOSION(OBJ, E, NONE, false);
        EXPECT_EQ(IOBJS[X].EMITTER, c.EMITTER);
        if (c.SAMPLE == SOUNDNONE) {
            EXPECT_TRUE(test_sound.CALLS.empty());
            continue;
        }
        ASSERT_EQ(test_sound.CALLS.size(), 2u);
        EXPECT_EQ(test_sound.CALLS[0].CALL, "fx_get");
        EXPECT_EQ(test_sound.CALLS[0].SAMPLE, c.SAMPLE);
        EXPECT_EQ(test_sound.CALLS[0].X, 120);
        EXPECT_EQ(test_sound.CALLS[0].Y, -40);
        EXPECT_EQ(test_sound.CALLS[0].PITCH, 1);
        EXPECT_EQ(test_sound.CALLS[1].CALL, "fx_play");
        EXPECT_EQ(test_sound.CALLS[1].VOICE, test_sound.CALLS[0].VOICE);
    }
}

// ---- what the explosion takes over, and who dies ----

TEST_F(Explosions, TakesTheObjectsPlaceMotionAndOwner) {
    const int32_t S = sprite(10, 10, 100);
    const int32_t owner = shot(S);
    const int32_t target = shot(S);
    const int32_t OBJ = shot(S, 10.4, 20.6);
    IOBJTYP& O = IOBJS[OBJ];
    O.ANGLE = 33.5;
    O.FRIENDORFOE = 5;
    O.PLAYERORIGIN = true;
    O.CREATEDBY = owner;
    O.TARGPRIOR[3] = 77;
    O.RX = 2;
    O.RY = -3;
    O.VANGLE = 1.5;
    const int32_t E = add_explosion_model();
    const int32_t X = GET_EXPLOSION(OBJ, E, target, false);
    ASSERT_EQ(X, IOBJHEAD);
    const IOBJTYP& XO = IOBJS[X];
    EXPECT_EQ(XO.TYP, TEXPLOSION);
    EXPECT_EQ(XO.LEVEL, LEVEFFECT);
    EXPECT_EQ(XO.STATE, INVISIBEL);
    EXPECT_EQ(XO.LEVELLISTPRED, NONE);
    EXPECT_EQ(XO.QUADRANT, NOLINK);
    EXPECT_EQ(XO.X, 10);
    EXPECT_EQ(XO.Y, 21);
    EXPECT_EQ(XO.ANGLE, 34);
    EXPECT_EQ(XO.FIRSTIMAGE, S);
    EXPECT_EQ(XO.FRIENDORFOE, 5);
    EXPECT_TRUE(XO.PLAYERORIGIN);
    EXPECT_EQ(XO.CREATEDBY, owner);
    EXPECT_EQ(XO.TARGPRIOR[3], 77u);
    EXPECT_EQ(XO.RX, 2);
    EXPECT_EQ(XO.RY, -3);
    EXPECT_EQ(XO.VANGLE, 1.5);
    EXPECT_EQ(XO.expl.EXPLOSIONTARGET, target);
    EXPECT_EQ(XO.expl.EXPLOSIONTYP, E);
    EXPECT_EQ(XO.expl.HUB, NONE);
    EXPECT_FALSE(XO.expl.NOCHILDS);
    EXPECT_NE(O.STATE & KILL, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Explosions, WhoDies) {
    struct CASE {
        const char* WHAT;
        bool BEAM, NOKILL, DIES;
    };
    const int32_t E = add_explosion_model();
    for (const CASE& c :
         std::vector<CASE>{{"shot", false, false, true}, {"beam", true, false, false}, {"kept", false, true, false}}) {
        const int32_t OBJ = shot(sprite(10, 10, 100));
        if (c.BEAM) IOBJS[OBJ].mis.MISBEAMTYP = 0;
        EXPECT_NE(GET_EXPLOSION(OBJ, E, NONE, c.NOKILL), NONE) << c.WHAT;
        EXPECT_EQ((IOBJS[OBJ].STATE & KILL) != 0, c.DIES) << c.WHAT;
    }
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// ---- remains ----

struct Remains : Explosions {
    int32_t hull = NONE, ship_model = NONE, wreck = NONE, blast = NONE;
    void SetUp() override {
        Explosions::SetUp();
        hull = sprite(40, 40, 1600);
        ship_model = add_ship_model(hull);
        wreck = add_passive_model(hull, "test wreck");
        PASSIVEARRAY[wreck].DURATION = 30000;
        SHIPARRAY[ship_model].CHILD = wreck;
        blast = add_explosion_model();
        EXPLOSIONARRAY[blast].SIZE = 80;  // length 61 on this hull
    }
};

TEST_F(Remains, ShipLeavesAWreckThatBurnsAWhile) {
    struct CASE {
        double RANDOM;
        int32_t BURN;
    };
    // The wreck burns max(RANDOMX(61 x 50), 61 x 50 div 4) ms.
    for (const CASE& c : std::vector<CASE>{{0.5, 1525}, {0.1, 762}}) {
        SetUp();
        set_game_clock(4000);
        set_random_table(c.RANDOM);
        const int32_t S = add_plain_ship(ship_model, 50, 60, 90);
        IOBJS[S].RX = 3;
        IOBJS[S].RY = 4;
        IOBJS[S].FOVOBJ = false;
        const int32_t X = GET_EXPLOSION(S, blast, NONE, false);
        const int32_t W = IOBJHEAD;
        ASSERT_NE(W, X);
        EXPECT_EQ(IOBJS[W].pas.PASSIVETYPUS, wreck);
        EXPECT_EQ(IOBJS[W].X, 50);
        EXPECT_EQ(IOBJS[W].ANGLE, 90);
        EXPECT_EQ(IOBJS[W].RX, 3);
        EXPECT_EQ(IOBJS[W].RY, 4);
        EXPECT_FALSE(IOBJS[W].FOVOBJ);
        EXPECT_EQ(IOBJS[S].HEIROBJ, W);
        EXPECT_EQ(IOBJS[W].pas.DURATIONCOUNT, 4000 + c.BURN);
        // The explosion burns on the wreck.
        EXPECT_EQ(IOBJS[X].ATTACHOBJ, W);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Remains, StationWreckInAStructureKeepsItsSecond) {
    struct CASE {
        bool BREAKSTRUCT;
        int32_t DURATIONCOUNT;
    };
    // Without BREAKSTRUCT the wreck of the last ship of a structure ends a second later; with
    // it (and an explosion of more than one step) it burns like any wreck.
    for (const CASE& c : std::vector<CASE>{{false, 1000}, {true, 1525}}) {
        SetUp();
        SHIPARRAY[ship_model].TARGTYP = TARGSTATION;
        SHIPARRAY[ship_model].BREAKSTRUCT = c.BREAKSTRUCT;
        const int32_t S = add_plain_ship(ship_model, 0, 0);
        add_structure({S});
        GET_EXPLOSION(S, blast, NONE, false);
        const int32_t W = IOBJHEAD;
        EXPECT_TRUE(IOBJS[W].pas.STRUCTABLE);
        EXPECT_EQ(IOBJS[W].QUADRANT, NOLINK);
        EXPECT_EQ(IOBJS[S].HEIROBJ, W);
        EXPECT_EQ(IOBJS[W].pas.DURATIONCOUNT, c.DURATIONCOUNT);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Remains, BreakingShipLeavesDebrisNoWreckNoItems) {
    const int32_t plate = add_passive_model(sprite(8, 8, 64), "test plate");
    PSTYPITEM = 4;
    PASSIVEARRAY[plate].TYP = PSTYPITEM;
    ITEMS[0].PASSIVEDEF = plate;
    ITEMN = 1;
    PASSIVEARRAY[wreck].CHILD[0] = plate;
    PASSIVEARRAY[wreck].CHILD[3] = plate;
    SHIPARRAY[ship_model].BREAKSTRUCT = true;
    EXPLOSIONARRAY[blast].DURATION = 1;
    const int32_t S = add_plain_ship(ship_model, 0, 0);
    const int32_t before = IOBJN;
    GET_EXPLOSION(S, blast, NONE, false);
    EXPECT_EQ(IOBJN - before, 3);  // the explosion and two pieces
    EXPECT_EQ(IOBJS[S].HEIROBJ, NONE);
    for (int32_t d : {IOBJHEAD, IOBJS[IOBJHEAD].PRED}) {
        EXPECT_EQ(IOBJS[d].pas.PASSIVETYPUS, plate);
        EXPECT_EQ(IOBJS[d].pas.ITEMINDEX[0], NONE);
    }
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Explosions, DebrisAtAPointOfTheShapeTurnedIntoTheWorld) {
    struct CASE {
        int32_t ANGLE;
        double RELX, RELY;  // the offset of the leaf (0, -7.5) seen at that heading
    };
    for (const CASE& c : std::vector<CASE>{{0, 0, 7.5}, {90, 7.5, 0}, {180, 0, -7.5}}) {
        SCOPED_TRACE(c.ANGLE);
        SetUp();
        // Two leaves side by side; the random table picks the second, centred at (0, -7.5).
        const int32_t rock = add_passive_model(sprite(20, 10, 200, 2, 1));
        const int32_t chip = add_passive_model(sprite(4, 4, 16), "test chip");
        PASSIVEARRAY[rock].CHILD[2] = chip;
        PASSIVEARRAY[rock].LEVEL = 41;
        const int32_t OBJ = passive(rock, 100, 200, c.ANGLE);
        IOBJS[OBJ].RX = 1;
        IOBJS[OBJ].RY = 2;
        const int32_t X = GET_EXPLOSION(OBJ, add_explosion_model(), NONE, false);
        const int32_t D = IOBJHEAD;
        ASSERT_NE(D, X);
        EXPECT_EQ(IOBJS[D].pas.PASSIVETYPUS, chip);
        EXPECT_EQ(IOBJS[D].X, ROUND_INT(100 + c.RELX));
        EXPECT_EQ(IOBJS[D].Y, ROUND_INT(200 + c.RELY));
        EXPECT_EQ(IOBJS[D].LEVEL, 41);
        EXPECT_EQ(IOBJS[D].SFAKTOR, SFAKTORNORM);
        EXPECT_EQ(IOBJS[D].ANGLE, 180);
        // Thrown outward at 10 + RANDOMX(10) = 15, plus the passive's own drift.
        EXPECT_NEAR(IOBJS[D].RX, 1 + 15 * c.RELX / 7.5, 1e-9);
        EXPECT_NEAR(IOBJS[D].RY, 2 + 15 * c.RELY / 7.5, 1e-9);
        EXPECT_NE(IOBJS[D].QUADRANT, NOLINK);
        // A passive with debris leaves the explosion moving with it.
        EXPECT_FALSE(IOBJS[X].expl.NOCHILDS);
        EXPECT_EQ(IOBJS[X].RX, 1);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Explosions, PassiveWithoutChildrenLeavesAStillExplosion) {
    const int32_t OBJ = passive(add_passive_model(sprite(10, 10, 100)));
    IOBJS[OBJ].RX = 5;
    IOBJS[OBJ].RY = 5;
    const int32_t X = GET_EXPLOSION(OBJ, add_explosion_model(), NONE, false);
    EXPECT_TRUE(IOBJS[X].expl.NOCHILDS);
    EXPECT_EQ(IOBJS[X].RX, 0);
    EXPECT_EQ(IOBJS[X].RY, 0);
}

TEST_F(Explosions, DebrisOfAnItemsPassiveCarriesTheItem) {
    struct CASE {
        bool ITEMTYPE, ITEMDEFINED;  // the debris is of the item type; the second item shows it
        int32_t ITEM;                // the first item that shows it, if the type is right
    };
    for (const CASE& c : std::vector<CASE>{{true, true, 1}, {true, false, 2}, {false, true, NONE}}) {
        SetUp();
        PSTYPITEM = 4;
        const int32_t crate = add_passive_model(sprite(20, 20, 400), "test crate");
        const int32_t flotsam = add_passive_model(sprite(6, 6, 36), "test flotsam");
        PASSIVEARRAY[flotsam].TYP = c.ITEMTYPE ? PSTYPITEM : 0;
        PASSIVEARRAY[crate].CHILD[0] = flotsam;
        ITEMS[0].PASSIVEDEF = crate;
        ITEMS[1].PASSIVEDEF = c.ITEMDEFINED ? flotsam : NONE;
        ITEMS[2].PASSIVEDEF = flotsam;  // not the first one
        ITEMN = 3;
        GET_EXPLOSION(passive(crate), add_explosion_model(), NONE, false);
        const PASSIVEPARTTYP& D = IOBJS[IOBJHEAD].pas;
        ASSERT_EQ(D.PASSIVETYPUS, flotsam);
        const int32_t expected = c.ITEM;
        EXPECT_EQ(D.ITEMINDEX[0], expected) << c.ITEMTYPE << c.ITEMDEFINED;
        EXPECT_EQ(D.ITEMINDEX[1], NONE);
        EXPECT_EQ(D.EMPTYMAGAZINE, expected != NONE);
        EXPECT_EQ(IOBJS[IOBJHEAD].SIGHTED, expected != NONE);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Explosions, StructureDebrisInsideANeighbourGoesAtTheNextPurge) {
    struct CASE {
        double NEIGHBOURX;
        bool GOES;
    };
    for (const CASE& c : std::vector<CASE>{{0, true}, {5000, false}}) {
        SetUp();
        const int32_t chip = add_passive_model(sprite(4, 4, 16), "test chip");
        // The debris carries an explosion already: it must find its carrier alive.
        PASSIVEARRAY[chip].CARRYEXPLOSION = add_explosion_model();
        const int32_t block = add_passive_model(sprite(20, 20, 400), "test block");
        PASSIVEARRAY[block].CHILD[0] = chip;
        add_plain_ship(add_ship_model(sprite(40, 40, 1600)), c.NEIGHBOURX, 0);
        const int32_t OBJ = passive(block);
        add_structure({OBJ});
        const int32_t before = IOBJN;
        GET_EXPLOSION(OBJ, add_explosion_model(), NONE, false);
        EXPECT_EQ(IOBJN - before, 3);  // explosion, debris, its carried explosion
        const int32_t carried = IOBJHEAD, D = IOBJS[carried].PRED;
        ASSERT_EQ(IOBJS[carried].ATTACHOBJ, D);
        EXPECT_EQ((IOBJS[D].STATE & KILL) != 0, c.GOES);
        EXPECT_EQ(IOBJS[D].QUADRANT == NOLINK, c.GOES);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Explosions, KeptObjectLeavesNoRemains) {
    const int32_t rock = add_passive_model(sprite(20, 20, 400));
    PASSIVEARRAY[rock].CHILD[0] = add_passive_model(sprite(4, 4, 16));
    const int32_t OBJ = passive(rock);
    const int32_t before = IOBJN;
    EXPECT_NE(GET_EXPLOSION(OBJ, add_explosion_model(), NONE, true), NONE);
    EXPECT_EQ(IOBJN - before, 1);
    EXPECT_EQ(IOBJS[OBJ].STATE & KILL, 0);
}

// ---- nothing harmful ----

TEST_F(Remains, ModelWithoutExplosionStillKillsAndLeavesRemains) {
    set_game_clock(500);
    const int32_t S = add_plain_ship(ship_model, 0, 0);
    const int32_t before = IOBJN;
    EXPECT_EQ(GET_EXPLOSION(S, NONE, NONE, false), NONE);
    EXPECT_NE(IOBJS[S].STATE & KILL, 0);
    ASSERT_EQ(IOBJN - before, 1);
    const int32_t W = IOBJHEAD;
    EXPECT_EQ(IOBJS[W].TYP, ASTEROID);
    EXPECT_EQ(IOBJS[S].HEIROBJ, W);
    // No explosion to burn on it: the wreck lives as its model says.
    EXPECT_EQ(IOBJS[W].pas.DURATIONCOUNT, 30500);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    const int32_t kept = add_plain_ship(ship_model, 300, 0);
    const int32_t now = IOBJN;
    EXPECT_EQ(GET_EXPLOSION(kept, NONE, NONE, true), NONE);
    EXPECT_EQ(IOBJN, now);
    EXPECT_EQ(IOBJS[kept].STATE & KILL, 0);
    // A stray model number is no model either.
    EXPECT_EQ(GET_EXPLOSION(kept, 77, NONE, true), NONE);
    EXPECT_EQ(IOBJN, now);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Explosions, ObjectWithoutSpriteMakesAnExplosionOfNoArea) {
    struct CASE {
        bool PASSIVE;
        double RELMISN, EXFREQFAC;
    };
    // No area: a projectile's counts stand, a passive's scale to nothing.
    for (const CASE& c : std::vector<CASE>{{false, 1.5, 1}, {true, 0, 2}}) {
        SCOPED_TRACE(c.PASSIVE);
        SetUp();
        const int32_t E = add_explosion_model();
        EXPLOSIONARRAY[E].MISTYP[0] = add_missle_model(NONE);
        EXPLOSIONARRAY[E].MISN[0] = 1.5;
        EXPLOSIONARRAY[E].MISSTART[0] = 0.25;
        const int32_t OBJ = c.PASSIVE ? passive(add_passive_model(NONE)) : shot(NONE);
        const int32_t X = GET_EXPLOSION(OBJ, E, NONE, false);
        ASSERT_NE(X, NONE);
        const IOBJTYP& XO = IOBJS[X];
        EXPECT_EQ(XO.SFAKTOR, 1);
        EXPECT_EQ(XO.SIZEB, 0);
        EXPECT_EQ(XO.EDGEDIST, 0);
        EXPECT_EQ(XO.RADARSIZE, 0);
        // It still ends: one step.
        EXPECT_EQ(XO.expl.EXPLOSIONFULL, 1);
        EXPECT_EQ(XO.expl.RELMISN[0], c.RELMISN);
        EXPECT_EQ(XO.expl.EXFREQFAC, c.EXFREQFAC);
        EXPECT_EQ(XO.expl.STARTMIS[0], 1);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Explosions, ModelOfNoLengthOrAreaStillEnds) {
    const int32_t E = add_explosion_model();
    EXPLOSIONARRAY[E].DURATION = 0;
    EXPLOSIONARRAY[E].REFAREA = 0;
    EXPLOSIONARRAY[E].MISN[0] = 2;
    const int32_t X = GET_EXPLOSION(passive(add_passive_model(sprite(10, 10, 100))), E, NONE, false);
    EXPECT_EQ(IOBJS[X].expl.EXPLOSIONFULL, 1);
    // No reference area: the counts as the model gives them, not infinitely many.
    EXPECT_EQ(IOBJS[X].expl.RELMISN[0], 2);
    EXPECT_EQ(IOBJS[X].expl.EXFREQFAC, 1);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

}  // namespace
