// The ship factory: size, mass, damage stages, flames, smoke, motion limits, speeds and guns on
// their mounts, observers and courses; every case ends in a sound world.
#include "world/behaviour/ships.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/imagex.h"
#include "model/hud.h"
#include "model/tuning.h"
#include "world/testworld.h"

namespace {

struct ShipFactory : TestWorld {
    int32_t shot = NONE, gun_a = NONE, gun_b = NONE, flame = NONE;

    void SetUp() override {
        TestWorld::SetUp();
        TUNING = TUNINGTYP{};
        TUNING.ACCEL = 10;
        TUNING.ANGRATE = 200;
        TUNING.SPEED = 1000;
        MISSION.COURSEN = 0;
        shot = add_missle_model(add_rect_sprite(4, 8, 1, 1));  // RANGE 2000
        gun_a = add_weapon_model(shot);
        gun_b = add_weapon_model(shot);
        WEAPONARRAY[gun_b].RANGEMOD = 1.5;
        flame = add_effect_model(add_rect_sprite(6, 6, 1, 1));
    }
    void TearDown() override {
        TUNING = TUNINGTYP{};
        MISSION.COURSEN = 0;
        STRUCTDAMAGEEFFECT = NONE;
        TestWorld::TearDown();
    }

    int32_t make(int32_t MODEL, int32_t SPEED = 0, double PREDAMAGE = 0, const std::string& COURSE = "",
                 const VALWEAPONTYP& NEWGUNS = VALWEAPONEMPTY, bool CAMERA = false) {
        VALROCKETTYP rockets;
        rockets.fill(NONE);
        return GET_SHIP({.SHIPTYP = MODEL,
                         .X = 100,
                         .Y = 200,
                         .ANG = 90,
                         .SPEED = SPEED,
                         .FOF = 2,
                         .ATTDIST = 1500,
                         .NEWGUNS = NEWGUNS,
                         .NEWROCKETS = rockets,
                         .PREDAMAGE = PREDAMAGE,
                         .SHIPNAME = "one",
                         .COURSENAME = COURSE,
                         .ISCAMERA = CAMERA});
    }
};

// A list from HEAD, following NEXT.
std::vector<int32_t> list_of(int32_t HEAD, int32_t (*next)(int32_t)) {
    std::vector<int32_t> v;
    for (int32_t i = HEAD; i != NOLINK && v.size() < 50; i = next(i)) v.push_back(i);
    return v;
}
int32_t next_gun(int32_t G) { return IOBJS[G].gun.PREDGUN; }
int32_t next_effect(int32_t E) { return IOBJS[E].eff.PREDEFFECT; }

}  // namespace

// One ship worked out by hand: a 40 x 50 sprite (2000 pixels) at the standard scale 1.5.
TEST_F(ShipFactory, SizeMassSpeedsFlamesAndGunsOnTheirMounts) {
    const int32_t m = add_ship_model(add_rect_sprite(40, 50));
    SHIPMODELTYP& M = SHIPARRAY[m];
    M.HPFACTOR = 2;
    M.ENGINE = 2;
    M.TURNING = 0.5;
    M.FAHEAD = 1, M.FBACK = 0.5, M.FSIDE = 0.25;
    M.JETN = 2;
    M.JETS[0] = M.JETS[1] = flame;
    M.JETX[0] = M.JETX[1] = 20;
    M.JETY[0] = -6, M.JETY[1] = 6;
    M.JETANG[0] = M.JETANG[1] = 4;
    M.JETTYP[0] = 0, M.JETTYP[1] = 1;
    M.JETDIRMASK[0] = 1, M.JETDIRMASK[1] = 7;
    M.GUNS[0] = gun_a, M.GUNX[0] = -10, M.GUNY[0] = 4, M.GUNANG[0] = 0, M.GUNLEVEL[0] = 45;
    M.GUNS[3] = gun_a, M.GUNX[3] = 5, M.GUNY[3] = -8, M.GUNANG[3] = 4, M.GUNLEVEL[3] = 45;
    VALWEAPONTYP newguns = VALWEAPONEMPTY;
    newguns[3] = gun_b;  // replaces the model's gun
    newguns[1] = gun_b;  // an empty mount stays empty
    const int32_t s = make(m, 50, 0, "", newguns);
    ASSERT_EQ(VALIDATE_WORLD(), "");
    const IOBJTYP& O = IOBJS[s];

    // 2000 x 0.009 x 1.5 x 1.5 = 40.5; OM = round(2 x 40.5) = 81; EDGEDIST^2 = (75^2 + 60^2) / 4.
    EXPECT_DOUBLE_EQ(O.ship.SHIPSIZE, 40.5);
    EXPECT_DOUBLE_EQ(O.OM, 81);
    EXPECT_DOUBLE_EQ(O.OJ, 0.5 * 81 * 2306.25);
    EXPECT_EQ(O.ship.DAMPN, 3);  // round(40.5) = 40, ties to even
    EXPECT_DOUBLE_EQ(O.OHP, 81);
    for (double h : O.ship.OHPTICKS) EXPECT_DOUBLE_EQ(h, 81);
    EXPECT_DOUBLE_EQ(O.ACCEL, 10 / 40.5 / 50);
    EXPECT_DOUBLE_EQ(O.VANGLEMAX, 200 / 40.5 * 0.5);
    // base = round(log10(1 + 2 x 8.1) / 40.5 x 1000) = round(30.507) = 31.
    EXPECT_EQ(O.ship.MAXSPEED, 31);
    EXPECT_EQ(O.ship.BACKMAXSPEED, -16);  // -round(15.5)
    EXPECT_EQ(O.ship.SIDEMAXSPEED, 8);    // round(7.75)
    EXPECT_DOUBLE_EQ(O.SPEED, 31);        // the start speed 50 is limited
    EXPECT_EQ(O.ship.SPEEDSET, 31);
    EXPECT_EQ(O.ship.ATTACKDIST, 1500);
    EXPECT_FALSE(O.ship.PASSIVE_MOVE);
    EXPECT_FALSE(O.ship.PASSIVE_TARGET);
    EXPECT_NE(O.QUADRANT, NOLINK);

    // Flames: the model's X and Y cross over; newest first.
    const std::vector<int32_t> flames = list_of(O.ship.HEADJET, next_effect);
    ASSERT_EQ(flames.size(), 2u);
    const IOBJTYP& F0 = IOBJS[flames[1]];
    const IOBJTYP& F1 = IOBJS[flames[0]];
    EXPECT_EQ(F0.eff.EFFECTTYP, EFFECTFLAME);
    EXPECT_DOUBLE_EQ(F0.ATTACHX, -9);
    EXPECT_DOUBLE_EQ(F0.ATTACHY, 30);
    EXPECT_DOUBLE_EQ(F1.ATTACHX, 9);
    EXPECT_DOUBLE_EQ(F0.ATTACHANG, 180);
    EXPECT_EQ(F0.eff.flame.ENGINEDIR, 2u);
    EXPECT_EQ(F1.eff.flame.ENGINEDIR, 1u | 32u);
    EXPECT_DOUBLE_EQ(F0.eff.flame.FLAMESIZE, 0.25);
    EXPECT_DOUBLE_EQ(F1.eff.flame.FLAMESIZE, 1.5);
    EXPECT_EQ(F0.eff.EFFECTPHASE, NOLINK);
    EXPECT_TRUE(F0.PSASWITCH && F0.PSBSWITCH);

    // Guns: mount 3 carries the replacement, mount 1 nothing; newest first.
    const std::vector<int32_t> guns = list_of(O.ship.HEADGUN, next_gun);
    ASSERT_EQ(guns.size(), 2u);
    const IOBJTYP& G3 = IOBJS[guns[0]];
    const IOBJTYP& G0 = IOBJS[guns[1]];
    EXPECT_EQ(G3.gun.GUNSLOT, 3);
    EXPECT_EQ(G3.gun.GTYP, gun_b);
    EXPECT_DOUBLE_EQ(G3.ATTACHX, 8);  // round(7.5), ties to even
    EXPECT_DOUBLE_EQ(G3.ATTACHY, -12);
    EXPECT_DOUBLE_EQ(G3.ATTACHANG, 180);
    EXPECT_EQ(G0.gun.GUNSLOT, 0);
    EXPECT_EQ(G0.gun.GTYP, gun_a);
    EXPECT_DOUBLE_EQ(G0.ATTACHX, -15);
    EXPECT_DOUBLE_EQ(G0.ATTACHY, 6);
    EXPECT_EQ(G0.LEVEL, 46);
    EXPECT_EQ(G0.PARENT, s);
    // The replacement reaches 2000 x 1.5.
    EXPECT_EQ(O.ship.MAXALLWEAPONDIST, 3000);
}

// Damage stages by the rounded size; a sprite without pixels has size 0, the least mass and no
// infinite motion: it neither accelerates, turns nor moves.
TEST_F(ShipFactory, DamageStagesAndSizeZero) {
    struct CASE {
        int32_t PN;
        int32_t DAMPN;
    };
    // Size = PN x 0.009 at scale 1.
    const std::vector<CASE> cases = {{0, 2},    {2267, 2},  {2289, 3},  {5555, 3},
                                     {5612, 4}, {16722, 5}, {16723, 6}, {200000000, 6}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.PN);
        const int32_t sprite = add_rect_sprite(10, 10);
        SPRITELIST[sprite].PN = c.PN;
        const int32_t m = add_ship_model(sprite);
        SHIPARRAY[m].SFAKTOR = 1;
        const int32_t s = make(m, 40);
        EXPECT_EQ(IOBJS[s].ship.DAMPN, c.DAMPN);
        if (c.PN == 0) {
            EXPECT_DOUBLE_EQ(IOBJS[s].ship.SHIPSIZE, 0);
            EXPECT_DOUBLE_EQ(IOBJS[s].OM, 0.001);
            EXPECT_DOUBLE_EQ(IOBJS[s].ACCEL, 0);
            EXPECT_DOUBLE_EQ(IOBJS[s].VANGLEMAX, 0);
            EXPECT_EQ(IOBJS[s].ship.MAXSPEED, 0);
            EXPECT_DOUBLE_EQ(IOBJS[s].SPEED, 0);
            EXPECT_TRUE(IOBJS[s].ship.PASSIVE_MOVE);
        }
        for (double v : {IOBJS[s].ACCEL, IOBJS[s].VANGLEMAX, IOBJS[s].OJ}) EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(VALIDATE_WORLD(), "");
        IOBJS[s].STATE |= KILL;
        FREE_IOBJ(s);
    }
}

// Hit points lost before the start show as damage smoke, one effect per stage reached, each on
// a point of the hull with the model's damage particles on; without a smoke effect the points
// are lost all the same.
TEST_F(ShipFactory, PredamageSmoke) {
    const int32_t smoke = add_effect_model(add_rect_sprite(6, 6, 1, 1));
    const int32_t psa = add_particle_model();
    const int32_t sprite = add_rect_sprite(40, 40);
    SPRITELIST[sprite].PN = 8000;  // size 8000 x 0.009 = 72 at scale 1: 4 stages
    const int32_t m = add_ship_model(sprite);
    SHIPARRAY[m].SFAKTOR = 1;
    SHIPARRAY[m].DAMPSA = psa;
    struct CASE {
        double PREDAMAGE;
        int32_t EFFECT;
        size_t SMOKES;
    };
    const std::vector<CASE> cases = {{0, smoke, 0}, {0.5, smoke, 2}, {0.8, smoke, 3}, {0.5, NONE, 0}, {7, smoke, 4}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.PREDAMAGE);
        STRUCTDAMAGEEFFECT = c.EFFECT;
        const int32_t s = make(m, 0, c.PREDAMAGE);
        const IOBJTYP& O = IOBJS[s];
        EXPECT_EQ(O.ship.DAMPN, 4);
        EXPECT_DOUBLE_EQ(O.OHP, (1 - c.PREDAMAGE) * O.OM);
        EXPECT_DOUBLE_EQ(O.ship.OHPTICKS[4], O.OHP);
        const std::vector<int32_t> smokes = list_of(O.ship.HEADDAMAGE, next_effect);
        ASSERT_EQ(smokes.size(), c.SMOKES);
        for (int32_t e : smokes) {
            EXPECT_EQ(IOBJS[e].PARENT, s);
            EXPECT_TRUE(IOBJS[e].STATE & INVISIBEL);
            EXPECT_EQ(IOBJS[e].PSOURCEA, psa);
            EXPECT_TRUE(IOBJS[e].PSASWITCH);
            EXPECT_EQ(IOBJS[e].eff.EFFECTPHASE, NOLINK);
            // On a leaf of the 2 x 2 tree: 10 pixels off the centre each way at scale 1.
            EXPECT_DOUBLE_EQ(std::fabs(IOBJS[e].ATTACHX), 10);
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// An observer is a camera: invisible, in no draw list and no cell, without flames or guns.
TEST_F(ShipFactory, ObserverHasNoBodyFlamesOrGuns) {
    for (const auto& [name, camera] :
         std::vector<std::pair<std::string, bool>>{{"Scene Observer", false}, {"plain", true}}) {
        SCOPED_TRACE(name);
        const int32_t m = add_ship_model(add_rect_sprite(20, 20), name);
        SHIPARRAY[m].GUNS[0] = gun_a;
        SHIPARRAY[m].JETN = 1;
        SHIPARRAY[m].JETS[0] = flame;
        const int32_t before = IOBJN;
        const int32_t s = make(m, 0, 0, "", VALWEAPONEMPTY, camera);
        EXPECT_EQ(IOBJN, before + 1);
        EXPECT_TRUE(IOBJS[s].STATE & INVISIBEL);
        EXPECT_EQ(IOBJS[s].LEVELLISTPRED, NONE);
        EXPECT_EQ(IOBJS[s].QUADRANT, NOLINK);
        EXPECT_EQ(IOBJS[s].ship.HEADGUN, NOLINK);
        EXPECT_EQ(IOBJS[s].ship.HEADJET, NOLINK);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// Courses: a name is looked up exactly; a name starting with "E" always joins the nearest point
// of the "E" courses, even when a course of exactly that name exists.
TEST_F(ShipFactory, CourseByNameOrNearestEPoint) {
    auto course = [](int32_t C, const std::string& NAME, std::vector<std::pair<int32_t, int32_t>> PTS) {
        MISSION.COURSES[C] = COURSETYP{};
        MISSION.COURSES[C].COURSENAME = NAME;
        MISSION.COURSES[C].PTN = static_cast<int32_t>(PTS.size());
        for (size_t p = 0; p < PTS.size(); p++) {
            MISSION.COURSES[C].PTS[p].X = PTS[p].first;
            MISSION.COURSES[C].PTS[p].Y = PTS[p].second;
        }
    };
    course(0, "patrol", {{0, 0}});
    course(1, "E1", {{5000, 5000}, {150, 250}});  // the ship starts at (100, 200)
    course(2, "E2", {{120, 200}, {9000, 0}});
    MISSION.COURSEN = 3;
    const int32_t m = add_ship_model(add_rect_sprite(20, 20));
    struct CASE {
        std::string NAME;
        int32_t COURSE, NAVPT;
    };
    const std::vector<CASE> cases = {
        {"", NONE, 0}, {"patrol", 0, 0}, {"E1", 2, 0}, {"Elsewhere", 2, 0}, {"nowhere", NONE, 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAME);
        const int32_t s = make(m, 0, 0, c.NAME);
        EXPECT_EQ(IOBJS[s].ship.COURSE, c.COURSE);
        EXPECT_EQ(IOBJS[s].ship.LASTCOURSE, c.COURSE);
        EXPECT_EQ(IOBJS[s].ship.NAVPT, c.NAVPT);
    }
    // Without any "E" course all four are -1.
    MISSION.COURSEN = 1;
    const int32_t s = make(m, 0, 0, "E1");
    EXPECT_EQ(IOBJS[s].ship.COURSE, NONE);
    EXPECT_EQ(IOBJS[s].ship.NAVPT, NONE);
    EXPECT_EQ(IOBJS[s].ship.LASTNAVPT, NONE);
    // The ships made before still fly the courses the mission had.
    MISSION.COURSEN = 3;
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// Passivity: an unarmed ship without engine neither moves nor attacks by itself; hunting or a
// force field makes it attack, an engine makes it move.
TEST_F(ShipFactory, PassivityFromBehaviourEngineAndGuns) {
    struct CASE {
        const char* WHAT;
        double ENGINE;
        int32_t BEHAV, FIELD, GUN;
        bool MOVE, TARGET;
    };
    const int32_t field = add_missle_model(NONE);
    const std::vector<CASE> cases = {
        {"no engine", 0, 0, NONE, NONE, true, true},   {"engine", 1, 0, NONE, NONE, false, true},
        {"hunting", 0, HUNT, NONE, NONE, true, false}, {"force field", 0, 0, field, NONE, true, false},
        {"armed", 0, 0, NONE, 0, false, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        const int32_t m = add_ship_model(add_rect_sprite(20, 20));
        SHIPARRAY[m].ENGINE = c.ENGINE;
        SHIPARRAY[m].BEHAV = c.BEHAV;
        SHIPARRAY[m].FIELDMISSLE = c.FIELD;
        SHIPARRAY[m].GUNS[0] = c.GUN == NONE ? NONE : gun_a;
        const int32_t s = make(m, 10);
        EXPECT_EQ(IOBJS[s].ship.PASSIVE_MOVE, c.MOVE);
        EXPECT_EQ(IOBJS[s].ship.PASSIVE_TARGET, c.TARGET);
        if (c.ENGINE == 0) {
            EXPECT_EQ(IOBJS[s].ship.MAXSPEED, 0);
            EXPECT_EQ(IOBJS[s].ship.BACKMAXSPEED, 0);
            EXPECT_EQ(IOBJS[s].ship.SIDEMAXSPEED, 0);
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// A slot that held a ship before gives the new ship nothing of the old one's.
TEST_F(ShipFactory, ReusedSlotStartsClean) {
    const int32_t m = add_ship_model(add_rect_sprite(20, 20));
    const int32_t a = make(m);
    IOBJS[a].ship.TARGETOBJ = 7;
    IOBJS[a].ship.STUCKING = true;
    IOBJS[a].ship.HEADDAMAGE = 3;
    IOBJS[a].STATE |= KILL;
    FREE_IOBJ(a);
    const int32_t b = make(m);
    ASSERT_EQ(b, a);
    EXPECT_EQ(IOBJS[b].ship.TARGETOBJ, NONE);
    EXPECT_FALSE(IOBJS[b].ship.STUCKING);
    EXPECT_EQ(IOBJS[b].ship.HEADDAMAGE, NOLINK);
    EXPECT_EQ(IOBJS[b].ship.AI_SHIP, AI_SHIP_STD);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}
