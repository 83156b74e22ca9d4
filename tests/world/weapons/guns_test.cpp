// The gun factory: refusals, passivity, case image, pipes and schedule, sectors and turning
// limits, shell side, beams with their resident projectiles and rays, carrier passives, the
// light and the behaviour hook; removing a gun with its parts; the world check of gun lists.
#include "world/weapons/guns.h"

#include <string>
#include <vector>

#include "model/hud.h"
#include "world/behaviour/ships.h"
#include "world/testworld.h"

namespace {

struct GunFactory : TestWorld {
    int32_t shot = NONE, ship = NONE;

    void SetUp() override {
        TestWorld::SetUp();
        shot = add_missle_model(add_rect_sprite(4, 8, 1, 1));
        const int32_t m = add_ship_model(add_rect_sprite(40, 40));
        SHIPARRAY[m].ENGINE = 0;  // passive until armed
        VALROCKETTYP rockets;
        rockets.fill(NONE);
        ship = GET_SHIP({.SHIPTYP = m, .FOF = 2, .NEWROCKETS = rockets});
    }
    void TearDown() override {
        BEAMEFFECT = NONE;
        TestWorld::TearDown();
    }
    int32_t weapon() { return add_weapon_model(shot, add_rect_sprite(6, 12, 1, 1)); }
    int32_t mount(int32_t W, int32_t GUNANG = 0, int32_t GUNX = 0, int32_t GUNY = 0) {
        return GET_WEAPON({.PARENTOBJ = ship,
                           .GUNTYP = W,
                           .GUNLEVEL = 44,
                           .GUNX = GUNX,
                           .GUNY = GUNY,
                           .GUNANG = GUNANG,
                           .GUNSLOT = 2});
    }
};

void dummy_behaviour(int32_t) {}

}  // namespace

// Sectors start from the mount direction and widen by one per limit step beyond the first;
// limits are the mount direction plus the model's steps of 45 degrees, within 0..359.
TEST_F(GunFactory, SectorsAndTurningLimits) {
    struct CASE {
        int32_t GUNANG, LEFT, RIGHT;
        uint8_t SECTORS;
        int32_t LEFTDEG, RIGHTDEG, STDANG;
    };
    const std::vector<CASE> cases = {
        {0, -2, 3, 0x8F, 270, 135, 0},   // 03 -> 83 (right) -> 87 -> 8F (left)
        {7, 0, 1, 0x06, 315, 0, 315},    // 360 comes round to 0
        {2, 1, 1, 0xC0, 135, 135, 90},   // one step widens nothing
        {3, 2, -1, 0x70, 225, 90, 135},  // a negative right limit widens nothing
        {4, -7, 7, 0xFF, 225, 135, 180}, {-1, 0, 0, 0xFF, 315, 315, -45},
        {9, 0, 0, 0xFF, 315, 315, -45},   // outside -1..7: no direction
        {1, 30, 30, 0xFF, 315, 315, 45},  // limits beyond seven steps (old degree values) stay in range
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.GUNANG << " " << c.LEFT << " " << c.RIGHT);
        const int32_t w = weapon();
        WEAPONARRAY[w].LEFTMAXANG = c.LEFT;
        WEAPONARRAY[w].RIGHTMAXANG = c.RIGHT;
        const GUNPARTTYP& G = IOBJS[mount(w, c.GUNANG)].gun;
        EXPECT_EQ(G.GUNSECTORS, c.SECTORS);
        EXPECT_EQ(G.LEFTMAXANG, c.LEFTDEG);
        EXPECT_EQ(G.RIGHTMAXANG, c.RIGHTDEG);
        EXPECT_EQ(G.STDANG, c.STDANG);
    }
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// Spent shells leave to the side away from the hull.
TEST_F(GunFactory, ShellSide) {
    const std::vector<std::vector<int32_t>> cases = {{4, 0, 285}, {4, 1, 285}, {4, 2, 75},  {4, 5, 75},
                                                     {0, 6, 285}, {-4, 0, 75}, {-4, 7, 75}, {-4, 3, 285}};
    const int32_t w = weapon();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1]);
        EXPECT_EQ(IOBJS[mount(w, c[1], 0, c[0])].gun.SHELLDIR, c[2]);
    }
}

// Pipes: effects on the gun at the model's offsets (vertical first) scaled by the gun's size
// factor, drawn one level below it, resting on their last frame; the schedule starts at the
// last pipe group.
TEST_F(GunFactory, PipesScheduleAndCaseImage) {
    struct CASE {
        int32_t PIPEN;
        uint8_t SCHED;
        bool CASE;
    };
    const int32_t caseimg = add_rect_sprite(10, 10, 1, 1);
    const int32_t caseeff = add_effect_model(caseimg);
    EFFECTARRAY[caseeff].IMAGEN = 3;
    EFFECTARRAY[caseeff].SFAKTOR = 2;
    EFFECTARRAY[caseeff].PSOURCEA = add_particle_model();
    for (const CASE& c : std::vector<CASE>{{1, 1, false}, {3, 4, true}, {4, 8, false}, {0, 0, true}}) {
        SCOPED_TRACE(c.PIPEN);
        const int32_t w = weapon();
        WEAPONMODELTYP& W = WEAPONARRAY[w];
        W.PIPEN = c.PIPEN;
        W.IMAGEN = 3;
        W.CASEEFFECT = c.CASE ? caseeff : NONE;
        for (int32_t k = 0; k < PIPEMAXN; k++) {
            W.PIPEVER[k] = 10;
            W.PIPEHOR[k] = 2 * k - 3;
            W.PIPEMASK[k] = 0x100 | (1 << k);
        }
        const int32_t g = mount(w, 0, -10, 4);
        const IOBJTYP& G = IOBJS[g];
        EXPECT_EQ(G.LEVEL, 45);
        EXPECT_DOUBLE_EQ(G.ATTACHX, -15);  // the ship's scale 1.5
        EXPECT_DOUBLE_EQ(G.ATTACHY, 6);
        EXPECT_EQ(G.gun.SLOTSCHEDINIT, c.SCHED);
        EXPECT_EQ(G.gun.SLOTSCHEDULE, c.SCHED);
        if (c.CASE) {
            EXPECT_EQ(G.FIRSTIMAGE, caseimg);
            EXPECT_FALSE(G.STATE & INVISIBEL);
            EXPECT_DOUBLE_EQ(G.IMAGE, 2);  // a finite animation rests on its last frame
            EXPECT_EQ(G.IMAGECYCLE, 0);
            EXPECT_TRUE(G.PSASWITCH);
        } else {
            EXPECT_EQ(G.FIRSTIMAGE, NONE);
            EXPECT_TRUE(G.STATE & INVISIBEL);
            EXPECT_EQ(G.LEVELLISTPRED, NONE);
        }
        const double sf = c.CASE ? 2 : 1;
        for (int32_t k = 0; k < PIPEMAXN; k++) {
            if (k >= c.PIPEN) {
                EXPECT_EQ(G.gun.PIPE[k], NONE);
                continue;
            }
            const IOBJTYP& P = IOBJS[G.gun.PIPE[k]];
            EXPECT_EQ(P.ATTACHOBJ, g);
            EXPECT_EQ(P.PARENT, ship);
            EXPECT_EQ(P.LEVEL, 44);
            EXPECT_EQ(P.eff.EFFECTTYP, EFFECTPIPE);
            EXPECT_DOUBLE_EQ(P.ATTACHX, 10 * sf);
            EXPECT_DOUBLE_EQ(P.ATTACHY, ROUND_INT((2 * k - 3) * sf));
            EXPECT_DOUBLE_EQ(P.eff.pipe.PIPEATTACHX, 10 * sf);
            EXPECT_EQ(P.eff.pipe.PIPETUGVAL, NONE);
            EXPECT_DOUBLE_EQ(P.IMAGE, 2);
            EXPECT_EQ(G.gun.SCHEDGUN[k], 1 << k);  // the low byte of the mask
            EXPECT_EQ(G.gun.BULLET[k], NONE);
            EXPECT_EQ(G.gun.BEAM[k], NONE);
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// No gun for no model, a model outside the store or one only the editors place; nothing made.
TEST_F(GunFactory, Refusals) {
    const int32_t editonly = weapon();
    WEAPONARRAY[editonly].EDITTYP = 2;
    for (int32_t w : {NONE, editonly, 999}) {
        SCOPED_TRACE(w);
        const int32_t before = IOBJN;
        EXPECT_EQ(mount(w), NONE);
        EXPECT_EQ(IOBJN, before);
        EXPECT_EQ(IOBJS[ship].ship.HEADGUN, NOLINK);
        EXPECT_TRUE(IOBJS[ship].ship.PASSIVE_MOVE);
    }
}

// Arming a ship: any gun that can fire makes it move and attack; a gun that never fires only
// makes it attack when it aims by itself.
TEST_F(GunFactory, ParentPassivity) {
    struct CASE {
        int32_t FIRESPEC;
        bool TARGETING, MOVE, TARGET;
    };
    for (const CASE& c : std::vector<CASE>{{3, false, true, true}, {3, true, true, false}, {0, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.FIRESPEC << c.TARGETING);
        IOBJS[ship].ship.PASSIVE_MOVE = IOBJS[ship].ship.PASSIVE_TARGET = true;
        const int32_t w = weapon();
        WEAPONARRAY[w].FIRESPEC = c.FIRESPEC;
        WEAPONARRAY[w].TARGETING = c.TARGETING;
        mount(w);
        EXPECT_EQ(IOBJS[ship].ship.PASSIVE_MOVE, c.MOVE);
        EXPECT_EQ(IOBJS[ship].ship.PASSIVE_TARGET, c.TARGET);
    }
}

// A beam pipe carries a resident projectile and a beam effect with its rays.  An extending beam
// starts at length 0 and standing still; one that is not always visible starts hidden.
TEST_F(GunFactory, BeamWithResidentProjectileAndRays) {
    const int32_t core = add_effect_model(add_rect_sprite(4, 4, 1, 1));
    const int32_t glow = add_effect_model(add_rect_sprite(4, 4, 1, 1));
    EFFECTARRAY[core].LEVEL = 77;
    BEAMEFFECT = add_effect_model(NONE);
    const int32_t beam = add_beam_model(core);
    BEAMMODELTYP& B = BEAMARRAY[beam];
    B.RAYN = 2;
    B.EFFECTTYP[1] = glow;
    B.RAYTYP[0] = RAYSIMPLE;
    B.RAYTYP[1] = RAYSINUS;
    B.VAL2[1] = 3;
    B.VAL3[1] = 10;
    struct CASE {
        int32_t EXTENDTYP, VISIBELTYP;
        double DIFFX, SPEED;
    };
    for (const CASE& c : std::vector<CASE>{{1, 1, 0, 0}, {0, 0, 2000, 100}}) {
        SCOPED_TRACE(c.EXTENDTYP);
        B.EXTENDTYP = c.EXTENDTYP;
        B.VISIBELTYP = c.VISIBELTYP;
        B.ANIMATETYP = 1;
        const int32_t w = weapon();
        WEAPONARRAY[w].SBEAM = beam;
        WEAPONARRAY[w].PIPEN = 2;
        const int32_t g = mount(w);
        const GUNPARTTYP& G = IOBJS[g].gun;
        for (int32_t k = 0; k < 2; k++) {
            const IOBJTYP& BL = IOBJS[G.BULLET[k]];
            EXPECT_EQ(BL.TYP, MISSLE);
            EXPECT_EQ(BL.ATTACHOBJ, G.PIPE[k]);
            EXPECT_EQ(BL.PARENT, ship);
            EXPECT_DOUBLE_EQ(BL.mis.ERG, 0);
            EXPECT_EQ(BL.mis.MISBEAMTYP, beam);
            EXPECT_DOUBLE_EQ(BL.mis.DIFFY, 2000);  // the projectile's range
            EXPECT_DOUBLE_EQ(BL.mis.DIFFX, c.DIFFX);
            EXPECT_DOUBLE_EQ(BL.SPEED, c.SPEED);
            EXPECT_TRUE(BL.IMAGEPAUSED);
            EXPECT_EQ((BL.STATE & INVISIBEL) != 0, c.VISIBELTYP != 0);
            EXPECT_EQ(BL.PSASWITCH, c.VISIBELTYP == 0);

            const IOBJTYP& BE = IOBJS[G.BEAM[k]];
            EXPECT_EQ(BE.eff.EFFECTTYP, EFFECTRAY);
            EXPECT_EQ(BE.LEVEL, 77);  // the first ray's level
            EXPECT_EQ(BE.ATTACHOBJ, G.PIPE[k]);
            EXPECT_EQ(BE.eff.ray.BEAMBULLET, G.BULLET[k]);
            EXPECT_EQ(BE.eff.ray.EFFECTBEAMTYP, beam);
            EXPECT_EQ(BE.eff.EFFECTPHASE, NOLINK);
            for (int32_t j = 0; j < 2; j++) {
                const IOBJTYP& R = IOBJS[BE.eff.ray.RAY[j]];
                EXPECT_TRUE(R.STATE & INVISIBEL);
                EXPECT_EQ(R.eff.EFFECTPHASE, NOLINK);
            }
            // The winding ray: random table 0.5 gives an offset of 0.5 and 10 x 0.5 + 3.
            EXPECT_DOUBLE_EQ(BE.eff.ray.RNDOFS[1], 0.5);
            EXPECT_EQ(BE.eff.ray.TIMEMASK[1], 8);
            EXPECT_EQ(BE.eff.ray.TIMEMASK[0], 0);
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");

        // Removing the gun takes everything of it along.
        KILL_WEAPON(g);
        std::vector<int32_t> parts = {g};
        for (int32_t k = 0; k < 2; k++) {
            parts.insert(parts.end(), {G.PIPE[k], G.BULLET[k], G.BEAM[k]});
            parts.insert(parts.end(), {IOBJS[G.BEAM[k]].eff.ray.RAY[0], IOBJS[G.BEAM[k]].eff.ray.RAY[1]});
        }
        for (int32_t p : parts) EXPECT_TRUE(IOBJS[p].STATE & KILL) << p;
        EXPECT_FALSE(IOBJS[ship].STATE & KILL);
    }
}

// A beam gun that fires nothing, or a missing beam effect, leaves the pipes without a beam.
TEST_F(GunFactory, BeamWithoutProjectileOrEffect) {
    BEAMEFFECT = add_effect_model(NONE);
    const int32_t beam = add_beam_model(add_effect_model(NONE));
    const int32_t nothing = weapon();
    WEAPONARRAY[nothing].SBEAM = beam;
    WEAPONARRAY[nothing].MISSLETYP = NONE;
    const int32_t g1 = mount(nothing);
    EXPECT_NE(IOBJS[g1].gun.PIPE[0], NONE);
    EXPECT_EQ(IOBJS[g1].gun.BULLET[0], NONE);
    EXPECT_EQ(IOBJS[g1].gun.BEAM[0], NONE);

    BEAMEFFECT = NONE;
    const int32_t noeffect = weapon();
    WEAPONARRAY[noeffect].SBEAM = beam;
    const int32_t g2 = mount(noeffect);
    EXPECT_NE(IOBJS[g2].gun.BULLET[0], NONE);
    EXPECT_EQ(IOBJS[g2].gun.BEAM[0], NONE);
    EXPECT_EQ(VALIDATE_WORLD(), "");
    KILL_WEAPON(g2);
    EXPECT_TRUE(IOBJS[IOBJS[g2].gun.BULLET[0]].STATE & KILL);
}

// A carrier passive takes the gun where the mount is and is tied to the parent by the attack
// chain; its reach counts in the ship's weapon reach.
TEST_F(GunFactory, CarrierPassiveWithAttackChain) {
    const int32_t carrier = add_passive_model(add_rect_sprite(12, 12));
    PASSIVEARRAY[carrier].MAXANGRATE = 6;
    PASSIVEARRAY[carrier].SPEED = 40;
    const int32_t link = add_passive_model(add_rect_sprite(4, 4, 1, 1), "test link");
    const int32_t chain = add_chain_model(link, add_effect_model(NONE));  // 4 springs of 20, 3 links
    const int32_t w = weapon();
    WEAPONARRAY[w].CARRIERPASSIVE = carrier;
    WEAPONARRAY[w].CHAINATTACK = chain;
    WEAPONARRAY[w].CHAINCHILL = chain;
    IOBJS[ship].X = 100;
    const int32_t code = PLAY.CURCHAINCODE;
    const int32_t g = mount(w, 0, 10, -4);
    const IOBJTYP& G = IOBJS[g];
    const int32_t a = G.ATTACHOBJ;
    ASSERT_TRUE(in_table(a, MAXIOBJS));
    const IOBJTYP& A = IOBJS[a];
    EXPECT_EQ(A.TYP, ASTEROID);
    EXPECT_EQ(A.pas.MOUNTEDGUN, g);
    EXPECT_EQ(A.CREATEDBY, ship);
    EXPECT_EQ(A.LEVEL, 43);
    EXPECT_DOUBLE_EQ(A.VANGLEMAX, 6);
    EXPECT_EQ(A.pas.CARRIERSPEED, 40);
    EXPECT_DOUBLE_EQ(A.pas.EXTENDRESTX, 15);
    EXPECT_DOUBLE_EQ(A.pas.EXTENDRESTY, -6);
    // The mount (15, -6) of a ship at (100, 0) heading 0: its frame's X runs astern, Y to port.
    EXPECT_DOUBLE_EQ(A.X, 85);
    EXPECT_DOUBLE_EQ(A.Y, 6);
    EXPECT_EQ(A.CREATORCOLLISION, NONE);
    EXPECT_EQ(A.pas.SOURCECHAINCODE, code);
    EXPECT_EQ(A.pas.ATTACKCHAIN, chain);
    EXPECT_DOUBLE_EQ(G.ATTACHX, 0);
    EXPECT_DOUBLE_EQ(G.ATTACHY, 0);
    EXPECT_EQ(G.PARENT, ship);
    // The attack chain runs from the gun's place on the ship through its links to a point on
    // the carrier 20 astern of its centre.
    EXPECT_EQ(PLAY.CURCHAINCODE, code + 1);
    const std::vector<int32_t> springs = chain_springs(code);
    ASSERT_EQ(springs.size(), 4u);
    const SPRINGTYP& first = SPRINGS[springs.front()];
    EXPECT_EQ(first.OBJA, ship);
    EXPECT_DOUBLE_EQ(first.XA, 85);
    EXPECT_DOUBLE_EQ(first.YA, 6);
    for (size_t k = 0; k + 1 < springs.size(); k++) {
        const int32_t L = SPRINGS[springs[k]].OBJB;
        EXPECT_EQ(IOBJS[L].pas.PASSIVETYPUS, link);
        EXPECT_TRUE(IOBJS[L].pas.CHAINED);
    }
    const SPRINGTYP& last = SPRINGS[springs.back()];
    EXPECT_EQ(last.OBJB, a);
    EXPECT_DOUBLE_EQ(last.XB, 65);
    EXPECT_DOUBLE_EQ(last.YB, 6);
    SCAN_WEAPONS(ship);
    EXPECT_EQ(IOBJS[ship].ship.MAXALLWEAPONDIST, 2000 + 80);
    EXPECT_EQ(VALIDATE_WORLD(), "");
    KILL_WEAPON(g);
    EXPECT_TRUE(IOBJS[a].STATE & KILL);
}

// Turning, light and behaviour: a sweeping gun turns at its model's signed rate; a light model
// gives the gun its light; a behaviour number picks that behaviour, any other keeps the empty one.
TEST_F(GunFactory, TurnRateLightAndBehaviour) {
    const int32_t light = add_particle_model(PLIGHT);
    PARTICLEARRAY[light].ANGALPHA = 40;
    const int32_t w = weapon();
    WEAPONARRAY[w].TURNTYP = TPERMATURN;
    WEAPONARRAY[w].TURNINGFACTOR = -2;
    WEAPONARRAY[w].LIGHTPARTICLE = light;
    WEAPONARRAY[w].CALLBACKNR = 5;
    const AIPROCTYP saved = gun_behaviours[5];
    gun_behaviours[5] = dummy_behaviour;
    const int32_t g = mount(w);
    gun_behaviours[5] = saved;
    EXPECT_DOUBLE_EQ(IOBJS[g].VANGLEMAX, 2);
    EXPECT_DOUBLE_EQ(IOBJS[g].VANGLESET, -2);
    EXPECT_EQ(IOBJS[g].gun.AI_GUN, dummy_behaviour);
    const int32_t p = IOBJS[g].gun.LIGHT;
    ASSERT_NE(p, NONE);
    EXPECT_EQ(POBJS[p].PARENT, g);
    EXPECT_EQ(POBJS[p].ANGLEA, 40);
    EXPECT_EQ(POBJS[p].ANGLEB, 360);
    GET_WEAPONLIGHT(g);  // one light only
    EXPECT_EQ(POBJN, 1);

    WEAPONARRAY[w].CALLBACKNR = 13;
    WEAPONARRAY[w].TURNTYP = TTURNABLE;
    const int32_t g2 = mount(w);
    EXPECT_EQ(IOBJS[g2].gun.AI_GUN, AI_GUN_STD);
    EXPECT_DOUBLE_EQ(IOBJS[g2].VANGLESET, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// The world check finds a ship's gun list that lost a gun, names a stranger or runs in a circle.
TEST_F(GunFactory, WorldCheckOfGunLists) {
    const int32_t w = weapon();
    const int32_t a = mount(w), b = mount(w);
    ASSERT_EQ(VALIDATE_WORLD(), "");
    struct CASE {
        const char* WHAT;
        void (*BREAK)(int32_t SHIP, int32_t A, int32_t B);
        std::string FAULT;
    };
    const std::vector<CASE> cases = {
        {"lost", [](int32_t s, int32_t a, int32_t) { IOBJS[s].ship.HEADGUN = a; }, "not in that ship's gun list"},
        {"circle", [](int32_t, int32_t a, int32_t b) { IOBJS[a].gun.PREDGUN = b; }, "twice"},
        {"stranger", [](int32_t, int32_t, int32_t b) { IOBJS[b].gun.PREDGUN = 0; }, "no live gun"},
        {"pipe", [](int32_t, int32_t a, int32_t b) { IOBJS[a].gun.PIPE[0] = b; }, "no pipe effect"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        const IOBJTYP sa = IOBJS[a], sb = IOBJS[b], ss = IOBJS[ship];
        c.BREAK(ship, a, b);
        EXPECT_NE(VALIDATE_WORLD().find(c.FAULT), std::string::npos) << VALIDATE_WORLD();
        IOBJS[a] = sa, IOBJS[b] = sb, IOBJS[ship] = ss;
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}
