// The purge: killed objects leave at the next purge, never before, with what they own, their
// particles and springs, and every reference survivors held to them; the player's ship stays as
// a ghost; the mission counters count kills and losses.  The world check runs after every purge.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/imagex.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/surveyor.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/effects/particles.h"
#include "world/effects/springs.h"
#include "world/testworld.h"
#include "world/weapons/targeting.h"

namespace {

struct PurgeTest : TestWorld {
    int32_t hull = NONE;

    void SetUp() override {
        TestWorld::SetUp();
        hull = add_rect_sprite(20, 20);
    }
    void TearDown() override {
        std::fill(std::begin(SOURCEDESCS), std::end(SOURCEDESCS), TSOURCEDESC{});
        TestWorld::TearDown();
    }

    // A new object of kind TYP at (X, Y), with parent PAR (and carried by it when ATC).
    int32_t make(uint8_t TYP, double X = 0, double Y = 0, int32_t PAR = NONE, bool ATC = false, uint8_t FOF = 1) {
        GET_IOBJ({.TYPUS = TYP,
                  .PAR = PAR,
                  .ATC = ATC ? PAR : NONE,
                  .XX = ROUND_INT(X),
                  .YY = ROUND_INT(Y),
                  .IMG = hull,
                  .SFAK = SFAKTORNORM,
                  .TTYP = TYP == SHIP ? uint8_t{TARGSFIGHTER} : TARGNONE,
                  .FORF = FOF});
        // The store makes the kind's part fresh, as in a reused slot.
        return IOBJHEAD;
    }
    void purge(const std::string& WHEN = "") {
        PURGE_IOBJS();
        EXPECT_EQ(VALIDATE_WORLD(), "") << WHEN;
    }
    static bool live(int32_t I) { return object_live(I); }
    static int32_t count_live(uint8_t TYP) {
        int32_t n = 0;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) n += IOBJS[i].TYP == TYP;
        return n;
    }
    static bool pobj_live(int32_t P) {
        for (int32_t p = POBJHEAD; p != POBJLIMIT; p = POBJS[p].PRED)
            if (p == P) return true;
        return false;
    }
    static void kill(int32_t I) { IOBJS[I].STATE |= KILL; }
};

TEST_F(PurgeTest, NothingLeavesBeforeThePurgeAndTheSlotIsReusedAfterIt) {
    const int32_t a = make(SHIP), b = make(SHIP);
    kill(a);
    EXPECT_EQ(VALIDATE_WORLD(), "");
    EXPECT_TRUE(live(a));
    EXPECT_EQ(IOBJN, 3);
    const int32_t c = make(ASTEROID);
    EXPECT_NE(c, a);
    purge();
    EXPECT_FALSE(live(a));
    EXPECT_TRUE(live(b) && live(c));
    EXPECT_EQ(IOBJN, 3);
    EXPECT_EQ(make(ASTEROID), a);  // the freed slot comes first
}

// One case per reference a survivor can hold: after the purge it holds none, the dead one is
// gone, and the world check finds no reference to a freed slot.
TEST_F(PurgeTest, SurvivorsDropEveryReferenceToTheDead) {
    struct Case {
        const char* name;
        uint8_t victim, holder;
        std::function<void(int32_t H, int32_t V)> set;
        std::function<void(int32_t H, int32_t V)> check;
    };
    const std::vector<Case> cases = {
        {"ship avoiding it", SHIP, SHIP, [](int32_t H, int32_t V) { IOBJS[H].ship.AVOIDOBJ = V; },
         [](int32_t H, int32_t) { EXPECT_EQ(IOBJS[H].ship.AVOIDOBJ, NONE); }},
        {"ship guided by it", SHIP, SHIP, [](int32_t H, int32_t V) { IOBJS[H].ship.GUIDINGOBJ = V; },
         [](int32_t H, int32_t) { EXPECT_EQ(IOBJS[H].ship.GUIDINGOBJ, -2); }},
        {"ship targeting it", SHIP, SHIP,
         [](int32_t H, int32_t V) {
             IOBJS[V].FRIENDORFOE = 2;
             SET_TARGET(H, V);
             SET_TARGET(V, H);
         },
         [](int32_t H, int32_t) {
             EXPECT_EQ(IOBJS[H].ship.TARGETOBJ, NONE);
             // The dead ship's own target was dropped too: its foe counts one attacker fewer.
             EXPECT_EQ(IOBJS[H].ship.ATTACKALERT, 0);
         }},
        {"ship with it as sector foe", SHIP, SHIP,
         [](int32_t H, int32_t V) {
             IOBJS[H].ship.SECTORFOEOBJ[3] = V;
             IOBJS[H].ship.SECTORFOEDIST[3] = 500;
         },
         [](int32_t H, int32_t) {
             EXPECT_EQ(IOBJS[H].ship.SECTORFOEDIST[3], NOLINK);
             EXPECT_EQ(IOBJS[H].ship.SECTORFOEOBJ[3], NONE);
         }},
        {"ship stuck on it", SHIP, SHIP, [](int32_t H, int32_t V) { IOBJS[H].ship.STUCKOBJ = V; },
         [](int32_t H, int32_t) { EXPECT_EQ(IOBJS[H].ship.STUCKOBJ, NONE); }},
        {"ship with it as alternative target", SHIP, SHIP,
         [](int32_t H, int32_t V) { IOBJS[H].ship.ALTTARGETOBJ[5] = V; },
         [](int32_t H, int32_t) { EXPECT_EQ(IOBJS[H].ship.ALTTARGETOBJ[5], NONE); }},
        {"gun aiming at it", SHIP, GUN, [](int32_t H, int32_t V) { IOBJS[H].gun.GUNTARGET = V; },
         [](int32_t H, int32_t) { EXPECT_EQ(IOBJS[H].gun.GUNTARGET, NONE); }},
        {"shot from its pipe", EFFECT, MISSLE, [](int32_t H, int32_t V) { IOBJS[H].mis.SOURCEPIPE = V; },
         [](int32_t H, int32_t) { EXPECT_EQ(IOBJS[H].mis.SOURCEPIPE, NONE); }},
        {"beam of a one-shot gun", GUN, MISSLE, [](int32_t H, int32_t V) { IOBJS[H].mis.ONESHOTBEAMGUN = V; },
         [](int32_t H, int32_t) { EXPECT_EQ(IOBJS[H].mis.ONESHOTBEAMGUN, NONE); }},
        {"shot homing on it", SHIP, MISSLE,
         [](int32_t H, int32_t V) {
             IOBJS[H].mis.TARGET = V;
             IOBJS[H].SPEED = 40;
         },
         [](int32_t H, int32_t) {
             EXPECT_EQ(IOBJS[H].mis.TARGET, NONE);
             EXPECT_EQ(IOBJS[H].SPEED, 40);  // not stuck: flies on
         }},
        {"shot that went through it", SHIP, MISSLE,
         [](int32_t H, int32_t V) {
             IOBJS[H].mis.IMPACTOBJLIST[0] = V;
             IOBJS[H].mis.IMPACTLISTN = 1;
         },
         [](int32_t H, int32_t) { EXPECT_EQ(IOBJS[H].mis.IMPACTOBJLIST[0], NONE); }},
        {"explosion aimed at it", SHIP, TEXPLOSION, [](int32_t H, int32_t V) { IOBJS[H].expl.EXPLOSIONTARGET = V; },
         [](int32_t H, int32_t) { EXPECT_EQ(IOBJS[H].expl.EXPLOSIONTARGET, NONE); }},
        {"explosion with it as hub", ASTEROID, TEXPLOSION, [](int32_t H, int32_t V) { IOBJS[H].expl.HUB = V; },
         [](int32_t H, int32_t) { EXPECT_EQ(IOBJS[H].expl.HUB, NONE); }},
        {"passive mounting it", GUN, ASTEROID, [](int32_t H, int32_t V) { IOBJS[H].pas.MOUNTEDGUN = V; },
         [](int32_t H, int32_t) { EXPECT_EQ(IOBJS[H].pas.MOUNTEDGUN, NONE); }},
        {"passive it made", SHIP, ASTEROID, [](int32_t H, int32_t V) { IOBJS[H].CREATEDBY = V; },
         [](int32_t H, int32_t) { EXPECT_EQ(IOBJS[H].CREATEDBY, NONE); }},
        {"effect it carries", SHIP, EFFECT, [](int32_t H, int32_t V) { IOBJS[H].ATTACHOBJ = V; },
         [](int32_t H, int32_t) { EXPECT_EQ(IOBJS[H].ATTACHOBJ, NONE); }},
        {"station it is the wreck of", ASTEROID, SHIP, [](int32_t H, int32_t V) { IOBJS[H].HEIROBJ = V; },
         [](int32_t H, int32_t) { EXPECT_EQ(IOBJS[H].HEIROBJ, NONE); }},
        {"the player's recommended target", SHIP, SHIP, [](int32_t, int32_t V) { PLAY.TARGETRECOM = V; },
         [](int32_t, int32_t) { EXPECT_EQ(PLAY.TARGETRECOM, NONE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_test_world();
        hull = add_rect_sprite(20, 20);
        const int32_t V = make(c.victim, 100, 0);
        const int32_t H = make(c.holder, -100, 0);
        c.set(H, V);
        kill(V);
        purge();
        EXPECT_FALSE(live(V));
        EXPECT_TRUE(live(H));
        c.check(H, V);
    }
}

TEST_F(PurgeTest, AShotStuckInADyingShipComesLoose) {
    const int32_t ship = make(SHIP);
    const int32_t shot = make(MISSLE, 10, 0, NONE, false);
    IOBJTYP& S = IOBJS[shot];
    S.ATTACHOBJ = ship;
    S.mis.TARGET = ship;
    S.mis.ATTACHED = true;
    S.SPEED = 30;
    S.mis.KILLCOUNT = 900;
    kill(ship);
    purge();
    EXPECT_FALSE(S.mis.ATTACHED);
    EXPECT_EQ(S.SPEED, 0);
    EXPECT_EQ(S.ATTACHOBJ, NONE);
    EXPECT_EQ(S.mis.KILLCOUNT, 0);
    EXPECT_EQ(S.mis.TARGET, NONE);
}

TEST_F(PurgeTest, AnExplosionOnADyingCarrierEndsItsBurstsAndStaysWhereItIs) {
    struct Case {
        int32_t phase, shock, wantphase, wantshock;
    };
    for (const Case& c : std::vector<Case>{{3, 2, 1, 1}, {1, NONE, 1, NONE}, {0, 0, 0, 0}}) {
        SCOPED_TRACE(c.phase);
        const int32_t ship = make(SHIP);
        const int32_t ex = make(TEXPLOSION, 5, 5, NONE);
        IOBJS[ex].ATTACHOBJ = ship;
        IOBJS[ex].expl.EXPLOSIONPHASE = c.phase;
        IOBJS[ex].expl.EXPLOSIONSHOCK = c.shock;
        kill(ship);
        purge();
        EXPECT_EQ(IOBJS[ex].expl.EXPLOSIONPHASE, c.wantphase);
        EXPECT_EQ(IOBJS[ex].expl.EXPLOSIONSHOCK, c.wantshock);
        EXPECT_EQ(IOBJS[ex].ATTACHOBJ, NONE);
        EXPECT_TRUE(live(ex));
    }
}

// A ship's guns die with it and leave their wrecks; the pipes, newer than their gun, die in
// the same purge, so nothing is left naming a freed parent.
TEST_F(PurgeTest, AShipDiesWithItsGunsAndPipesAndLeavesTheGunsWrecks) {
    const int32_t wreckmodel = add_passive_model(hull, "gun wreck");
    const int32_t gunmodel = add_weapon_model(NONE, hull);
    WEAPONARRAY[gunmodel].POSTPASSIVE = wreckmodel;
    const int32_t ship = make(SHIP, 100, 200, NONE, false, 6);
    IOBJS[ship].SIGHTED = true;
    const int32_t heir = make(ASTEROID, 100, 200);
    IOBJS[ship].HEIROBJ = heir;
    std::vector<int32_t> guns;
    for (int32_t k = 0; k < 2; k++) {
        const int32_t g = make(GUN, k == 0 ? 12 : -12, 4, ship, true);
        IOBJS[g].gun.GTYP = gunmodel;
        IOBJS[g].gun.PREDGUN = IOBJS[ship].ship.HEADGUN;
        IOBJS[ship].ship.HEADGUN = g;
        IOBJS[g].RX = 1.5 + k;
        IOBJS[g].RY = -2;
        IOBJS[g].VANGLE = 3;
        guns.push_back(g);
        const int32_t pipe = make(EFFECT, 0, 8, g, true);
        IOBJS[pipe].eff.EFFECTTYP = EFFECTPIPE;
    }
    kill(ship);
    purge();
    EXPECT_EQ(count_live(GUN), 0);
    EXPECT_EQ(count_live(EFFECT), 0);
    EXPECT_FALSE(live(ship));
    // Two wrecks where the guns were, moving as the guns did, on the ship's side.
    std::vector<int32_t> wrecks;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
        if (IOBJS[i].TYP == ASTEROID && IOBJS[i].pas.PASSIVETYPUS == wreckmodel) wrecks.push_back(i);
    ASSERT_EQ(wrecks.size(), 2u);
    for (int32_t k = 0; k < 2; k++) {
        const int32_t w = wrecks[k];  // the first gun dies last: its wreck is the newer one
        double gx, gy;
        RELTOABS(0, 100, 200, k == 0 ? 12 : -12, 4, gx, gy);
        EXPECT_EQ(IOBJS[w].X, std::nearbyint(gx));
        EXPECT_EQ(IOBJS[w].Y, std::nearbyint(gy));
        EXPECT_EQ(IOBJS[w].RX, 1.5 + k);
        EXPECT_EQ(IOBJS[w].RY, -2);
        EXPECT_EQ(IOBJS[w].VANGLE, 3);
        EXPECT_EQ(IOBJS[w].FRIENDORFOE, 6);
        EXPECT_TRUE(IOBJS[w].SIGHTED);
        EXPECT_FALSE(IOBJS[w].FOVOBJ);
        EXPECT_EQ(IOBJS[w].CREATEDBY, heir);
        EXPECT_EQ(IOBJS[w].CREATORCOLLISION, 0);
    }
}

// The ship's weapon reach is worked out anew from the guns it has left.
TEST_F(PurgeTest, AGunKilledAloneLeavesNoWreckAndLeavesItsShipsGunList) {
    const int32_t wreckmodel = add_passive_model(hull, "gun wreck");
    const int32_t shot = add_missle_model(hull);  // RANGE 2000
    std::vector<int32_t> gunmodels;
    for (int32_t k = 0; k < 3; k++) {
        gunmodels.push_back(add_weapon_model(shot, hull));
        WEAPONARRAY[gunmodels[k]].POSTPASSIVE = wreckmodel;
        WEAPONARRAY[gunmodels[k]].RANGEMOD = k + 1;
    }
    for (int32_t killed : {0, 1, 2}) {  // the oldest, the middle, the newest (the list's head)
        SCOPED_TRACE(killed);
        const int32_t ship = make(SHIP);
        IOBJS[ship].ship.MAXALLWEAPONDIST = 9999;
        std::vector<int32_t> guns;
        for (int32_t k = 0; k < 3; k++) {
            const int32_t g = make(GUN, 0, 0, ship, true);
            IOBJS[g].gun.GTYP = gunmodels[k];
            IOBJS[g].gun.PREDGUN = IOBJS[ship].ship.HEADGUN;
            IOBJS[ship].ship.HEADGUN = g;
            guns.push_back(g);
        }
        kill(guns[killed]);
        purge();
        EXPECT_EQ(count_live(ASTEROID), 0);
        std::vector<int32_t> left;
        for (int32_t g = IOBJS[ship].ship.HEADGUN; g != NOLINK; g = IOBJS[g].gun.PREDGUN) left.push_back(g);
        std::vector<int32_t> want;
        for (int32_t k = 2; k >= 0; k--)
            if (k != killed) want.push_back(guns[k]);
        EXPECT_EQ(left, want);
        EXPECT_EQ(IOBJS[ship].ship.MAXALLWEAPONDIST, killed == 2 ? 4000 : 6000);
        for (int32_t g : guns) IOBJS[g].gun.GTYP = NONE;  // no wrecks for the next round
        kill(ship);
        purge();
    }
}

// The gun goes with all it has, the beam projectile resident on its pipe too, which is the
// ship's child, not the gun's.
TEST_F(PurgeTest, ADyingCarrierPassiveTakesItsMountedGunAlong) {
    const int32_t ship = make(SHIP);
    const int32_t gun = make(GUN, 0, 0, ship, true);
    IOBJS[ship].ship.HEADGUN = gun;
    const int32_t bullet = make(MISSLE, 0, 0, ship);
    IOBJS[gun].gun.BULLET[0] = bullet;
    const int32_t carrier = make(ASTEROID, 50, 0);
    IOBJS[carrier].pas.MOUNTEDGUN = gun;
    kill(carrier);
    purge();
    EXPECT_FALSE(live(gun));
    EXPECT_FALSE(live(bullet));
    EXPECT_TRUE(live(ship));
    EXPECT_FALSE(live(carrier));
    EXPECT_EQ(IOBJS[ship].ship.HEADGUN, NOLINK);
}

TEST_F(PurgeTest, ShipsLeavingChangeTheMissionCounters) {
    enum { ENEMY = 2, FRIEND = 3 };  // the player's side is bit 1
    struct Case {
        const char* name;
        uint8_t side;
        bool prime;
        double ohp;
        std::vector<int32_t> changed;  // counter, change
    };
    const std::vector<Case> cases = {
        {"prime enemy destroyed",
         ENEMY,
         true,
         -5,
         {COUNTERENEMIES, -1, COUNTERPRIMEENEMIES, -1, COUNTERKILLS, 1, COUNTERPRIMEKILLS, 1}},
        {"prime enemy swallowed", ENEMY, true, 10, {COUNTERENEMIES, -1, COUNTERPRIMEENEMIES, -1}},
        {"other enemy destroyed",
         ENEMY,
         false,
         0,
         {COUNTERENEMIES, -1, COUNTEROTHERENEMIES, -1, COUNTERKILLS, 1, COUNTEROTHERKILLS, 1}},
        {"other friend destroyed",
         FRIEND,
         false,
         -1,
         {COUNTERFRIENDS, -1, COUNTEROTHERFRIENDS, -1, COUNTERLOSSES, 1, COUNTEROTHERLOSSES, 1}},
        {"prime friend despawned", FRIEND, true, 3, {COUNTERFRIENDS, -1, COUNTERPRIMEFRIENDS, -1}},
    };
    const int32_t player = make(SHIP, 0, 0, NONE, false, 1);
    VIEW.REFOBJ = player;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t k = 0; k < COUNTERRESERVEDN; k++) MISSION.RUN.COUNTERS[k].COUNTERVAL = 50;
        const int32_t s = make(SHIP, 300, 0, NONE, false, c.side);
        IOBJS[s].ship.PRIME = c.prime;
        IOBJS[s].OHP = c.ohp;
        IOBJS[s].ship.STARTNR = 7;
        MISSION.RUN.STARTNRLIST[7] = s;
        kill(s);
        purge();
        std::vector<int32_t> want(COUNTERRESERVEDN, 50);
        for (size_t k = 0; k < c.changed.size(); k += 2) want[c.changed[k]] += c.changed[k + 1];
        std::vector<int32_t> got;
        for (int32_t k = 0; k < COUNTERRESERVEDN; k++) got.push_back(MISSION.RUN.COUNTERS[k].COUNTERVAL);
        EXPECT_EQ(got, want);
        EXPECT_EQ(MISSION.RUN.STARTNRLIST[7], NONE);
    }
}

TEST_F(PurgeTest, ThePlayersShipStaysAsAnInvisibleGhostAndTheMissionIsLost) {
    const int32_t player = make(SHIP, 40, 40, NONE, false, 1);
    VIEW.REFOBJ = player;
    MAKE_SOLID(player, NONE);
    ASSERT_NE(IOBJS[player].QUADRANT, NOLINK);
    const int32_t gun = make(GUN, 0, 0, player, true);
    IOBJS[player].ship.HEADGUN = gun;
    // Its engine flame and a damage smoke hang on it and die with it.
    const int32_t flame = make(EFFECT, 0, 0, player, true);
    IOBJS[flame].eff.EFFECTTYP = EFFECTFLAME;
    IOBJS[flame].eff.PREDEFFECT = NOLINK;
    IOBJS[player].ship.HEADJET = flame;
    const int32_t smoke = make(EFFECT, 0, 0, player, true);
    IOBJS[smoke].eff.EFFECTTYP = EFFECTINDEF;
    IOBJS[smoke].eff.PREDEFFECT = NOLINK;
    IOBJS[player].ship.HEADDAMAGE = smoke;
    const int32_t enemy = make(SHIP, 500, 0, NONE, false, 2);
    IOBJTYP& P = IOBJS[player];
    P.ship.TARGETOBJ = enemy;
    PLAY.LASTTARGETOBJ = enemy;
    P.OHP = -10;
    P.SPEED = 50;
    P.ship.SPEEDSET = 50;
    P.ship.MAXSPEED = 80;
    P.RX = 3;
    P.RY = -4;
    P.VANGLE = 2;
    P.VANGLEMAX = 5;
    P.ship.BEHAVE = 17;
    P.ship.COURSE = 2;
    for (int32_t k = 0; k < COUNTERRESERVEDN; k++) MISSION.RUN.COUNTERS[k].COUNTERVAL = 50;
    kill(player);
    purge();
    ASSERT_TRUE(live(player));
    EXPECT_EQ(P.STATE & KILL, 0);
    EXPECT_NE(P.STATE & INVISIBEL, 0);
    EXPECT_EQ(P.QUADRANT, NOLINK);
    EXPECT_EQ(P.OHP, 1);
    EXPECT_EQ(MISSION.RUN.OUTCOME, -3);
    EXPECT_EQ(PLAY.LASTTARGETOBJ, NONE);
    EXPECT_EQ(P.ship.TARGETOBJ, NONE);
    EXPECT_EQ(P.ship.HEADGUN, NOLINK);
    EXPECT_FALSE(live(gun));
    EXPECT_FALSE(live(flame));
    EXPECT_FALSE(live(smoke));
    EXPECT_EQ(P.ship.HEADJET, NOLINK);
    EXPECT_EQ(P.ship.HEADDAMAGE, NOLINK);
    EXPECT_EQ(P.SPEED, 0);
    EXPECT_EQ(P.ship.SPEEDSET, 0);
    EXPECT_EQ(P.ship.MAXSPEED, 0);
    EXPECT_EQ(P.RX, 0);
    EXPECT_EQ(P.RY, 0);
    EXPECT_EQ(P.VANGLE, 0);
    EXPECT_EQ(P.VANGLEMAX, 0);
    EXPECT_EQ(P.FADEFAK, 0);
    EXPECT_EQ(P.ship.BEHAVE, 0);
    EXPECT_EQ(P.ship.COURSE, NONE);
    for (int32_t k = 0; k < COUNTERRESERVEDN; k++) EXPECT_EQ(MISSION.RUN.COUNTERS[k].COUNTERVAL, 50) << k;
    // The ghost keeps its slot for the rest of the mission.
    purge("the purge after");
    EXPECT_TRUE(live(player));
}

// Particles of a dying ship: its light cone goes out, its exhaust drifts on freely, and its
// trail gets one last particle from the source that lays it and lives on without its owner.
TEST_F(PurgeTest, ParticlesOfTheDeadAreFreedOrLetGo) {
    const int32_t light = add_particle_model(PLIGHT);
    PARTICLEARRAY[light].ANGALPHA = 30;
    const int32_t exhaust = add_particle_model(PCHILD);
    PARTICLEARRAY[exhaust].XSCATTER = PARTICLEARRAY[exhaust].YSCATTER = 0;
    const int32_t trail = add_particle_model(PTRACE);
    const int32_t fumes = add_particle_model(PFREE);
    struct Case {
        const char* name;
        int32_t sourcea, sourceb;
        int32_t lastmodel;  // the model of the last particle, -1 none
    };
    const std::vector<Case> cases = {
        {"trail laid by source A", trail, fumes, trail},
        {"source A lays no trail: one from source B", fumes, exhaust, exhaust},
        {"no source A: one from source B", NONE, trail, trail},
        {"no source at all: nothing more", NONE, NONE, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t ship = make(SHIP, 100, 50);
        IOBJS[ship].ANGLE = 90;
        int32_t inr = 0;
        const int32_t cone = GET_PARTICLE(ship, light, false, 0, 0, inr);
        const int32_t smoke = GET_PARTICLE(ship, exhaust, false, 0, 0, inr);
        POBJS[smoke].ATX = 10;
        const int32_t t1 = GET_PARTICLE(ship, trail, false, 0, 0, inr);
        IOBJS[ship].X = 120;
        const int32_t t2 = GET_PARTICLE(ship, trail, false, 0, 0, inr);
        ASSERT_TRUE(cone != NONE && smoke != NONE && t1 != NONE && t2 != NONE);
        IOBJS[ship].PSOURCEA = c.sourcea;
        IOBJS[ship].PSOURCEB = c.sourceb;
        const int32_t before = POBJHEAD, n = POBJN;
        kill(ship);
        purge();
        int32_t cones = 0;  // (the cone's slot may already hold the last particle)
        for (int32_t p = POBJHEAD; p != POBJLIMIT; p = POBJS[p].PRED) cones += POBJS[p].PSOURCE == light;
        EXPECT_EQ(cones, 0);
        ASSERT_TRUE(pobj_live(smoke));
        EXPECT_EQ(POBJS[smoke].PARENT, NONE);
        double sx, sy;
        RELTOABS(90, 120, 50, 10, POBJS[smoke].ATY, sx, sy);
        EXPECT_NEAR(POBJS[smoke].X, sx, 1e-9);
        EXPECT_NEAR(POBJS[smoke].Y, sy, 1e-9);
        EXPECT_TRUE(pobj_live(t1) && pobj_live(t2));
        if (c.lastmodel == NONE) {
            EXPECT_EQ(POBJHEAD, before);
            EXPECT_EQ(POBJN, n - 1);
            EXPECT_EQ(POBJS[t2].PREDLINK, NOLINK);  // the trail lives on without its owner
        } else {
            ASSERT_NE(POBJHEAD, before);
            EXPECT_EQ(POBJN, n);
            const POBJTYP& L = POBJS[POBJHEAD];
            EXPECT_EQ(L.PSOURCE, c.lastmodel);
            EXPECT_EQ(L.PARENT, NONE);
            EXPECT_EQ(L.SOURCE, NONE);
            if (c.lastmodel == trail) {
                EXPECT_EQ(L.PREDLINK, NOLINK);
                EXPECT_EQ(L.NEXTLINK, t2);
            }
        }
        for (int32_t p : {smoke, t1, t2}) EXPECT_EQ(POBJS[p].SOURCE, NONE);
        while (POBJHEAD != POBJLIMIT) FREE_POBJ(POBJHEAD);
    }
}

TEST_F(PurgeTest, TheVoiceOfTheDeadIsStoppedOrItsPendingSoundDropped) {
    struct Case {
        const char* name;
        bool owner, pending;
        const char* call;  // what the sound layer is asked, "" nothing
    };
    const std::vector<Case> cases = {
        {"its own voice", true, false, "fx_stop"},
        {"a voice fading out for its sound", false, true, "fx_drop"},
        {"a voice that went to another object", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_sound.CALLS.clear();
        const int32_t s = make(SHIP);
        const int32_t other = make(SHIP);
        TSOURCEDESC& V = SOURCEDESCS[12];
        V = TSOURCEDESC{};
        V.OBJECTREF = static_cast<uint32_t>(c.owner ? s : other);
        V.DROPFADING = c.pending ? 2 : 0;
        V.PEND_OBJECTNR = static_cast<uint32_t>(c.pending ? s : other);
        IOBJS[s].CHANNEL = 12;
        kill(s);
        purge();
        if (*c.call) {
            ASSERT_EQ(test_sound.CALLS.size(), 1u);
            EXPECT_EQ(test_sound.CALLS[0].CALL, c.call);
            EXPECT_EQ(test_sound.CALLS[0].VOICE, 12);
        } else {
            EXPECT_TRUE(test_sound.CALLS.empty());
        }
        kill(other);
        purge();
    }
}

// ---- springs and chains ----

struct ChainTest : PurgeTest {
    static constexpr int32_t CODE = 77;
    static constexpr int32_t CUTDUR = 300;
    int32_t anchor = NONE, effect = NONE;
    std::vector<int32_t> links, springs;

    // The chain builder's chain of code CODE: ANCHOR -> LINKN links (on the line between the
    // two) -> END, with its effect on the anchor.
    void build_chain(int32_t ANCHOR, int32_t LINKN, int32_t END, bool PERMANENT) {
        anchor = ANCHOR;
        const int32_t chain = add_chain_model(add_passive_model(hull, "test link"), add_effect_model(NONE));
        CHAINARRAY[chain].SPRINGN = LINKN + 1;
        CHAINARRAY[chain].CUTSPRINGDUR = CUTDUR;
        CHAINARRAY[chain].PERMANENT = PERMANENT;
        PLAY.CURCHAINCODE = CODE;
        BUILD_CHAIN(chain, anchor, END, IOBJS[anchor].X, IOBJS[anchor].Y, IOBJS[END].X, IOBJS[END].Y, false, false,
                    false, false, NONE, 0);
        effect = FIND_CHAINEFFECT(CODE);
        ASSERT_NE(effect, NOLINK);
        IOBJS[effect].eff.FADECOUNT = 5000;
        IOBJS[effect].eff.FADEVAL = 0.25;
        springs = chain_springs(CODE);
        ASSERT_EQ(springs.size(), static_cast<size_t>(LINKN + 1));
        for (int32_t k = 0; k < LINKN; k++) links.push_back(SPRINGS[springs[k]].OBJB);
    }
    // A chain of one spring from A to B without links or effect, of the next chain code.
    int32_t one_spring_chain(int32_t A, int32_t B) {
        const int32_t chain = add_chain_model(NONE, NONE);
        CHAINARRAY[chain].SPRINGN = 1;
        return BUILD_CHAIN(chain, A, B, IOBJS[A].X, IOBJS[A].Y, IOBJS[B].X, IOBJS[B].Y, false, false, false, false,
                           NONE, 0);
    }
    // A spring between the centres of A and B outside any chain.
    static int32_t loose_spring(int32_t A, int32_t B) { return GET_SPRING({.LEN = 20, .OBJ1 = A, .OBJ2 = B}); }
    static bool spring_live(int32_t S) {
        for (int32_t s = SPRINGHEAD; s != NOLINK; s = SPRINGS[s].PRED)
            if (s == S) return true;
        return false;
    }
    // The live chain effect of CODE, -1 none.
    static int32_t chain_effect() {
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            if (IOBJS[i].TYP == EFFECT && IOBJS[i].eff.EFFECTTYP == EFFECTCHAIN &&
                IOBJS[i].eff.chain.EFFECTCHAINCODE == CODE && !(IOBJS[i].STATE & KILL))
                return i;
        return NONE;
    }
};

TEST_F(ChainTest, ASpringWhoseEndDiesIsFreedAndItsEndsForgetIt) {
    const int32_t ship = make(SHIP);
    const int32_t rock = make(ASTEROID, 50, 0);
    const int32_t loose = loose_spring(ship, rock);
    const int32_t harpoon = make(MISSLE, 80, 0);
    PLAY.CURCHAINCODE = CODE;
    const int32_t line = one_spring_chain(ship, harpoon);
    IOBJS[harpoon].mis.HARPOONSPRING = line;
    const int32_t hooked = make(ASTEROID, -50, 0);
    const int32_t tether = one_spring_chain(ship, hooked);
    IOBJS[hooked].pas.SOURCECHAINCODE = CODE + 1;
    ASSERT_EQ(SPRINGN, 3);
    kill(ship);
    purge();
    EXPECT_EQ(SPRINGN, 0);
    EXPECT_FALSE(spring_live(loose) || spring_live(line) || spring_live(tether));
    EXPECT_EQ(IOBJS[harpoon].mis.HARPOONSPRING, NONE);
    EXPECT_EQ(IOBJS[hooked].pas.SOURCECHAINCODE, NONE);
}

TEST_F(ChainTest, ASpringOutsideAChainEndsAtItsTime) {
    const int32_t a = make(SHIP), b = make(ASTEROID, 40, 0);
    const int32_t s = loose_spring(a, b);
    SPRINGS[s].DURATIONCOUNT = 1000;
    set_game_clock(999);
    purge();
    EXPECT_TRUE(spring_live(s));
    set_game_clock(1000);
    purge();
    EXPECT_FALSE(spring_live(s));
}

// The anchor dies: the chain lives on from its first link with a new chain effect; that link,
// now a loose end, runs its spring out after the cut time and becomes an ordinary passive, and
// the chain goes on from the next link.  Whoever tugged on the chain lets go at the cut.
TEST_F(ChainTest, AChainWhoseAnchorDiesGoesOnFromItsFirstLink) {
    const int32_t end = make(SHIP, 120, 0);
    build_chain(make(SHIP), 2, end, true);
    const int32_t tug = make(SHIP, 200, 0);
    IOBJS[tug].ship.SHIPTUGVAL = CODE;
    const int32_t pipe = make(EFFECT, 0, 0);
    IOBJS[pipe].eff.EFFECTTYP = EFFECTPIPE;
    IOBJS[pipe].eff.pipe.PIPETUGVAL = CODE;

    set_game_clock(1000);
    kill(anchor);
    purge("anchor dies");
    EXPECT_FALSE(live(anchor));
    EXPECT_EQ(count_live(EFFECT), 2);  // the pipe and the new chain effect (perhaps in the old one's slot)
    EXPECT_FALSE(spring_live(springs[0]));
    const int32_t e1 = chain_effect();
    ASSERT_NE(e1, NONE);
    EXPECT_EQ(IOBJS[e1].PARENT, links[0]);
    EXPECT_EQ(IOBJS[e1].eff.EFFECTPHASE, NOLINK);
    EXPECT_EQ(IOBJS[e1].eff.chain.CHAINDURATIONCOUNT, NOLINK);
    EXPECT_EQ(IOBJS[e1].eff.FADEVAL, 0);
    IOBJS[e1].eff.FADECOUNT = 4000;
    IOBJS[e1].eff.FADEVAL = 0.5;

    purge("the cut is armed");
    EXPECT_EQ(SPRINGS[springs[1]].DURATIONCOUNT, 1000 + CUTDUR);
    set_game_clock(1000 + CUTDUR - 1);
    purge("just before the cut");
    EXPECT_TRUE(spring_live(springs[1]));
    EXPECT_EQ(chain_effect(), e1);
    EXPECT_EQ(IOBJS[tug].ship.SHIPTUGVAL, CODE);

    set_game_clock(1000 + CUTDUR);
    purge("the cut");
    EXPECT_FALSE(spring_live(springs[1]));
    EXPECT_FALSE(IOBJS[links[0]].pas.CHAINED);
    EXPECT_EQ(IOBJS[links[0]].CHAINSPRING, NONE);
    EXPECT_NE(IOBJS[links[0]].QUADRANT, NOLINK);  // an ordinary solid passive now
    const int32_t e2 = chain_effect();
    ASSERT_NE(e2, NONE);
    EXPECT_EQ(IOBJS[e2].PARENT, links[1]);
    EXPECT_EQ(IOBJS[e2].eff.FADECOUNT, 4000);
    EXPECT_EQ(IOBJS[e2].eff.FADEVAL, 0.5);
    EXPECT_NE(IOBJS[e1].STATE & KILL, 0);
    EXPECT_EQ(IOBJS[tug].ship.SHIPTUGVAL, NONE);
    EXPECT_EQ(IOBJS[pipe].eff.pipe.PIPETUGVAL, NONE);
    purge("the old effect leaves");
    EXPECT_FALSE(live(e1));
    EXPECT_TRUE(spring_live(springs[2]));
}

// The end dies: its spring is cut from the last link, which runs the spring before it out and
// dies (its chain is not permanent) at the purge after; the chain effect, whose anchor then
// holds no spring, goes with it.  The link dies in the spring pass and the effect in the
// reference pass, after the first walk saw both alive: a survivor that the reference pass
// reaches later still lets go of both in that purge.
TEST_F(ChainTest, AChainWhoseEndDiesRunsOutFromItsLastLink) {
    const int32_t watcher = make(SHIP, -200, 0);  // older than the chain: passed after its effect
    const int32_t end = make(SHIP, 90, 0);
    build_chain(make(SHIP), 1, end, false);
    const int32_t link = links[0];
    set_game_clock(500);
    kill(end);
    purge("end dies");
    EXPECT_FALSE(spring_live(springs[1]));
    EXPECT_EQ(IOBJS[link].CHAINSPRING, NONE);
    EXPECT_EQ(SPRINGS[springs[0]].DURATIONCOUNT, 500 + CUTDUR);
    EXPECT_EQ(chain_effect(), effect);

    IOBJS[watcher].ship.TARGETOBJ = link;
    IOBJS[watcher].CREATEDBY = effect;
    set_game_clock(500 + CUTDUR);
    purge("the cut");
    EXPECT_FALSE(spring_live(springs[0]));
    EXPECT_EQ(IOBJS[anchor].CHAINSPRING, NONE);
    EXPECT_TRUE(live(link));
    EXPECT_NE(IOBJS[link].STATE & KILL, 0);  // marked by this purge, leaves at the next
    EXPECT_NE(IOBJS[effect].STATE & KILL, 0);
    EXPECT_EQ(IOBJS[watcher].ship.TARGETOBJ, NONE);
    EXPECT_EQ(IOBJS[watcher].CREATEDBY, NONE);
    purge("the link and the effect leave");
    EXPECT_FALSE(live(link) || live(effect));
    EXPECT_EQ(SPRINGN, 0);
}

}  // namespace
