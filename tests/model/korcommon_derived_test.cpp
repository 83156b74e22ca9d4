// Derived definition values: the projectile figures worked out by hand, the order in which
// ratings feed each other, endless lifetimes, passives per type, and ship mounts from a
// sprite's scans for the rich fixture ship and its original.
#include <string>
#include <vector>

#include "kordefs_fixture.h"
#include "model/tuning.h"

namespace {

// Projectile models built in the test, with the tuning the reach depends on.
struct Derived : DefTree {
    void SetUp() override {
        DefTree::SetUp();
        TUNING.IMPDECFAKR = 0.0025;  // speed halves per step
    }
    void TearDown() override {
        reset_tuning();
        reset_korcommon();
        DefTree::TearDown();
    }
    // A projectile that refers to nothing.
    static MISSLEMODELTYP projectile() {
        MISSLEMODELTYP m;
        m.EXPLOSION = m.CREATEOBJ = m.CHAIN = -1;
        return m;
    }
    static EXPLOSIONMODELTYP explosion() {
        EXPLOSIONMODELTYP e;
        for (int32_t& t : e.MISTYP) t = -1;
        e.SHOCKMISSLETYP = -1;
        return e;
    }
};

using Projectiles = Derived;

}  // namespace

TEST_F(Projectiles, DamageAndEnergyRating) {
    MISSLEMODELTYP m = projectile();
    const double dam[DAMAGEN] = {1, -2, 0, 0, 0, 0, 0.5};
    std::copy(dam, dam + DAMAGEN, m.DAMFAC);
    EXPECT_EQ(CALC_MISSLEDAMAGE(&m), 3.5);
    EXPECT_EQ(CALC_MISSLEDAMAGE(nullptr), 0);

    // Fragment: damage 2, energy 5; slot: three spread bits, half a fragment per step; ten steps.
    MISSLEARRAY.assign(2, projectile());
    MISSLEARRAY[0].DAMFAC[0] = 2;
    MISSLEARRAY[0].ERG = 5;
    MISSLEARRAY[1].DAMFAC[3] = -1;  // the shock wave: damage 1, energy 2
    MISSLEARRAY[1].ERG = 2;
    EXPLOSIONARRAY.assign(1, explosion());
    EXPLOSIONMODELTYP& e = EXPLOSIONARRAY[0];
    e.DURATION = 10;
    e.MISTYP[4] = 0;
    e.MISSPREADN[4] = 3;
    e.MISN[4] = 0.5;
    MISSLEMODELTYP rocket = projectile();
    rocket.ERG = 77;
    EXPECT_EQ(CALC_MISSLEERG(&rocket), 77);  // no explosion: the file's energy
    rocket.EXPLOSION = 0;
    EXPECT_EQ(CALC_MISSLEERG(&rocket), 150);  // 10 x 2 x (3 x 0.5 x 5)
    e.SHOCKMISSLETYP = 1;
    EXPECT_EQ(CALC_MISSLEERG(&rocket), 790);  // + 10 x 1 x (2 x 32)
    e.DURATION = -1;
    EXPECT_EQ(CALC_MISSLEERG(&rocket), 0);  // length from the object's area
}

TEST_F(Projectiles, LifetimesAndTheirCascades) {
    PASSIVEARRAY.assign(2, PASSIVEMODELTYP{});
    PASSIVEARRAY[0].DURATION = 1000;
    PASSIVEARRAY[1].DURATION = NOLINK;
    struct base {
        const char* what;
        void (*set)(MISSLEMODELTYP&);
        int32_t total;
    };
    const std::vector<base> bases = {
        {"fades out", [](MISSLEMODELTYP& M) { M.FADEOUTPOSTDURATION = 4; }, 43},
        {"fixed: no fade", [](MISSLEMODELTYP& M) { M.FADEOUTPOSTDURATION = 4, M.FIXED = true; }, 40},
        {"with an explosion: no fade", [](MISSLEMODELTYP& M) { M.FADEOUTPOSTDURATION = 4, M.EXPLOSION = 0; }, 40},
        {"leaves a passive of 1000 ms", [](MISSLEMODELTYP& M) { M.CREATEOBJ = 0; }, 60},
        {"leaves an endless passive", [](MISSLEMODELTYP& M) { M.CREATEOBJ = 1; }, NOLINK},
        {"makes a ship", [](MISSLEMODELTYP& M) { M.CREATEOBJ = 0, M.CREATEFLAG = true; }, NOLINK},
        {"near the end of the range", [](MISSLEMODELTYP& M) { M.DURATION = NOLINK - 1, M.FADEOUTPOSTDURATION = 8; },
         NOLINK},
    };
    for (const base& c : bases) {
        SCOPED_TRACE(c.what);
        MISSLEMODELTYP m = projectile();
        m.DURATION = 40;
        c.set(m);
        CALC_MISSLEDURBASE(&m);
        EXPECT_EQ(m.TOTALDURATION, c.total);
    }

    // Slots weighted by their fragments per step: ((10 x 0.5 + 20) x 2 + (10 x 1 + 40) x 1) / 3.
    MISSLEARRAY.assign(3, projectile());
    MISSLEARRAY[0].TOTALDURATION = 20;
    MISSLEARRAY[1].TOTALDURATION = 40;
    MISSLEARRAY[2].TOTALDURATION = NOLINK;
    EXPLOSIONARRAY.assign(1, explosion());
    EXPLOSIONMODELTYP& e = EXPLOSIONARRAY[0];
    e.DURATION = 10;
    e.MISTYP[0] = 0, e.MISN[0] = 2, e.MISSTOP[0] = 0.5;
    e.MISTYP[1] = 1, e.MISN[1] = 1, e.MISSTOP[1] = 1;
    e.MISTYP[2] = 2, e.MISN[2] = 0;  // throws none: not counted
    MISSLEMODELTYP m = projectile();
    m.EXPLOSION = 0;
    m.TOTALDURATION = 10;
    CALC_MISSLEDUREXPLOSION(&m);
    EXPECT_EQ(m.TOTALDURATION, 43);
    m.TOTALDURATION = NOLINK - 20;  // the sum saturates
    CALC_MISSLEDUREXPLOSION(&m);
    EXPECT_EQ(m.TOTALDURATION, NOLINK);
    m.TOTALDURATION = 10;  // an endless fragment makes the cascade endless
    e.MISN[2] = 1;
    CALC_MISSLEDUREXPLOSION(&m);
    EXPECT_EQ(m.TOTALDURATION, NOLINK);
    for (void (*skip)(MISSLEMODELTYP&) :
         {+[](MISSLEMODELTYP& M) { M.FIXED = true; }, +[](MISSLEMODELTYP& M) { M.CREATEOBJ = 0; },
          +[](MISSLEMODELTYP& M) { M.EXPLOSION = -1; }}) {
        MISSLEMODELTYP s = projectile();
        s.EXPLOSION = 0;
        s.TOTALDURATION = 10;
        skip(s);
        CALC_MISSLEDUREXPLOSION(&s);
        EXPECT_EQ(s.TOTALDURATION, 10);
    }
}

TEST_F(Projectiles, ReachAndTopSpeed) {
    struct reach {
        const char* what;
        int32_t accel, control, maxspeed, total, start;
        bool fixed;
        int32_t range;
        double top;
    };
    // Stepped: R += V; V := 0.5 V + 0.25 S; S := min(S + 4 ACCEL, MAXSPEED), one step per started
    // four ticks of lifetime left after the start.
    const std::vector<reach> cases = {
        {"straight at constant speed", 0, 0, 20, 40, 0, false, 200, 20},
        {"the start delay is no flight", 0, 0, 20, 40, 20, false, 100, 20},
        {"a fixed projectile flies from the start", 0, 0, 20, 40, 20, true, 200, 20},
        // V 10, 7.5; R 10 + 7.5 = 17.5, rounded to even.
        {"steered: the speed settles", 0, 1, 10, 8, 0, false, 18, 10},
        // S 0, 20, 30; V 0, 0, 5, 10; R 0 + 0 + 5.
        {"accelerating from rest", 5, 0, 30, 12, 0, false, 5, 10},
        // 1.25 quarters start two steps.
        {"a started quarter counts", 0, 1, 10, 5, 0, false, 18, 10},
        {"a start delay longer than the life", 0, 1, 10, 8, 20, false, 0, 10},
        {"endless and straight", 0, 0, 20, NOLINK, 0, false, NOLINK, 20},
        // Endless: followed only until the speed has settled at 0.25 x 10 / (1 - 0.5).
        {"endless and accelerating", 5, 0, 10, NOLINK, 0, false, NOLINK, 5},
        {"longer than is followed", 0, 1, 10, 40000000, 0, false, NOLINK, 10},
    };
    for (const reach& c : cases) {
        SCOPED_TRACE(c.what);
        MISSLEMODELTYP m = projectile();
        m.ACCEL = c.accel, m.CONTROL = c.control, m.MAXSPEED = c.maxspeed;
        m.TOTALDURATION = c.total, m.STARTTIME = c.start, m.FIXED = c.fixed;
        CALC_RANGE(&m);
        EXPECT_EQ(m.RANGE, c.range);
        EXPECT_NEAR(m.MAXSPEEDREAL, c.top, 1e-9);
    }
    MISSLEMODELTYP maker = projectile();
    maker.CREATEOBJ = 0, maker.MAXSPEED = 12, maker.TOTALDURATION = 40;
    CALC_RANGE(&maker);
    EXPECT_EQ(maker.RANGE, NOLINK);
    EXPECT_EQ(maker.MAXSPEEDREAL, 12);
}

TEST_F(Projectiles, RatingsAndFixedFlagsFollowTheModelOrder) {
    set_list(MISSLENAMELIST, {"ms_0", "ms_1", "ms_2"});
    MISSLEARRAY.assign(3, projectile());
    for (MISSLEMODELTYP& m : MISSLEARRAY) m.DAMFAC[0] = 1, m.SFAKTOR = 2;
    MISSLEARRAY[0].ERG = 4, MISSLEARRAY[0].EXPLOSION = 1;  // rated 2 x 1 x (1 x 1 x 3) = 6
    MISSLEARRAY[1].ERG = 9, MISSLEARRAY[1].EXPLOSION = 0;  // throws missile 0 once a step
    MISSLEARRAY[2].ERG = 3;
    EXPLOSIONARRAY.assign(2, explosion());
    EXPLOSIONARRAY[0].DURATION = 1, EXPLOSIONARRAY[0].MISTYP[0] = 0, EXPLOSIONARRAY[0].MISN[0] = 1;
    EXPLOSIONARRAY[0].MISSPREADMASK[0] = 1;
    EXPLOSIONARRAY[1].DURATION = 2, EXPLOSIONARRAY[1].MISTYP[0] = 2, EXPLOSIONARRAY[1].MISN[0] = 1;
    EXPLOSIONARRAY[1].MISSPREADMASK[0] = 0x10;
    ROCKETARRAY.assign(1, projectile());
    ROCKETARRAY[0].EXPLOSION = 0;
    // Two guns fire missile 2: the higher-numbered, without a beam, decides.
    WEAPONARRAY.assign(2, WEAPONMODELTYP{});
    WEAPONARRAY[0].MISSLETYP = 2, WEAPONARRAY[0].SBEAM = 0, WEAPONARRAY[0].SPREADMASK = 0xF0F0;
    WEAPONARRAY[1].MISSLETYP = 2, WEAPONARRAY[1].SBEAM = -1;
    MISSLEARRAY[2].FIXED = true;
    MISSLEARRAY[1].TEMPLATEREGION = 4;
    EFFECTARRAY.assign(1, EFFECTMODELTYP{});
    EFFECTARRAY[0].SFAKTOR = 1, EFFECTARRAY[0].FXSPREADMASK = 0xFFFFFFFFu;

    PREPARE_OBJDEFS();
    EXPECT_EQ(ROCKETARRAY[0].ERG, 4);  // rated while missile 0 still held its file energy
    EXPECT_EQ(MISSLEARRAY[0].ERG, 6);
    EXPECT_EQ(MISSLEARRAY[1].ERG, 6);  // with missile 0 already rated
    EXPECT_EQ(MISSLEARRAY[2].ERG, 3);
    EXPECT_EQ(EXPLOSIONARRAY[1].MISSPREADN[0], 1);
    EXPECT_FALSE(MISSLEARRAY[2].FIXED);
    EXPECT_EQ(MISSLEARRAY[1].TEMPLATEREGION, -1);
    EXPECT_EQ(MISSLEARRAY[1].TEMPLATEINDEX, -1);
    EXPECT_EQ(MISSLEARRAY[1].SFAKTOR, 3);
    EXPECT_EQ(WEAPONARRAY[0].SPREADN, 8);
    EXPECT_EQ(EFFECTARRAY[0].SFAKTOR, 1.5);
    EXPECT_EQ(EFFECTARRAY[0].FXSPREADN, 32);

    for (MISSLEMODELTYP& m : MISSLEARRAY) m.SFAKTOR = 2;
    std::swap(WEAPONARRAY[0].SBEAM, WEAPONARRAY[1].SBEAM);
    PREPARE_OBJDEFS();
    EXPECT_TRUE(MISSLEARRAY[2].FIXED);
}

// ---- passives and ships ----

namespace {

KNOTTYP SHAPE;
PIXTYP GUNPIX[3] = {{24, 0}, {10, 16}, {40, 31}};
PIXTYP ROCKETPIX[2] = {{20, 8}, {28, 8}};
PIXTYP MANY[25];

// Sprite 0: 48 x 32 pixels with a shape and three scans (3 gun, 2 rocket, 0 engine pixels);
// sprite 1 the same with two scans; sprite 2 with none.
struct Mounts : RichTree {
    SCANTYP scans[3], two[2];
    void SetUp() override {
        RichTree::SetUp();
        SPRITEN = 3;
        for (int32_t i = 0; i < 3; i++) {
            SPRITELIST[i].B = 48, SPRITELIST[i].H = 32;
            SPRITELIST[i].TREE = &SHAPE;
        }
        scans[0] = {GUNPIX, 0, 3};
        scans[1] = {ROCKETPIX, 0, 2};
        scans[2] = {nullptr, 0, 0};
        SPRITELIST[0].SCAN = scans, SPRITELIST[0].SCANN = 3;
        two[0] = two[1] = {GUNPIX, 0, 3};
        SPRITELIST[1].SCAN = two, SPRITELIST[1].SCANN = 2;
        set_list(SPRITENAMELIST, {"im_hull", "im_debris", "im_bare"});
    }
    void TearDown() override {
        for (int32_t i = 0; i < 3; i++) SPRITELIST[i] = SPRITETYP{};
        reset_korcommon();
        RichTree::TearDown();
    }
};

}  // namespace

TEST_F(Mounts, TheRichFixtureShipAndItsOriginalGetTheirMounts) {
    ASSERT_TRUE(read_rich_ship());  // a clone of sh_base
    SHIPARRAY[0].KLON = -1;
    SHIPARRAY[0].FIRSTIMAGE = 0;
    SHIPARRAY[0].SFAKTOR = 1;
    RESETWARNING();
    PREPARE_OBJDEFS();
    COMPLETE_OBJDEFS();
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());
    const SHIPMODELTYP& rich = SHIPARRAY[1];
    EXPECT_DOUBLE_EQ(rich.SFAKTOR, 1.8);
    EXPECT_EQ(rich.SFAKTORFILE, 1.2);
    EXPECT_EQ(rich.FIELDN, 3);
    // (column, row) -> (row - 16, 24 - column)
    for (const SHIPMODELTYP* s : {static_cast<const SHIPMODELTYP*>(&SHIPARRAY[0]), &rich}) {
        EXPECT_EQ(std::vector<int32_t>(s->GUNX, s->GUNX + 4), (std::vector<int32_t>{-16, 0, 15, 0}));
        EXPECT_EQ(std::vector<int32_t>(s->GUNY, s->GUNY + 4), (std::vector<int32_t>{0, 14, -16, 0}));
        EXPECT_EQ(std::vector<int32_t>(s->MISX, s->MISX + 3), (std::vector<int32_t>{-8, -8, 0}));
        EXPECT_EQ(std::vector<int32_t>(s->MISY, s->MISY + 3), (std::vector<int32_t>{4, -4, 0}));
        EXPECT_EQ(s->JETN, 0);
    }
}

TEST_F(Mounts, ShipsWithoutScansOrShapesAreWarnedAbout) {
    for (int32_t j = 0; j < 25; j++) MANY[j] = {j, 2 * j};
    scans[0] = {MANY, 0, 25};
    scans[2] = {MANY, 0, 25};
    set_list(SHIPNAMELIST, {"sh_a", "sh_b", "sh_c", "sh_d", "sh_e", "sh_f"});
    SHIPARRAY.assign(6, SHIPMODELTYP{});
    const int32_t image[6] = {0, 1, 2, -1, 0, 0};
    const int32_t klon[6] = {-1, -1, -1, -1, 5, 0};
    for (int32_t i = 0; i < 6; i++) {
        SHIPMODELTYP& s = SHIPARRAY[static_cast<size_t>(i)];
        s.NAM[0] = "Schiff " + std::to_string(i);
        s.NAM[1] = "Ship " + std::to_string(i);
        s.FIRSTIMAGE = image[i];
        s.KLON = klon[i];
        s.GUNX[7] = 99;  // what a record held before is not kept
    }
    SPRITELIST[2].TREE = nullptr;
    COMPLETE_OBJDEFS();
    EXPECT_EQ(warnings(), (std::vector<std::string>{"wrong number of function point scans with Ship 1: 2",
                                                    "missing function point scan with Ship 2",
                                                    "missing function point scan with Ship 3"}));
    const SHIPMODELTYP& a = SHIPARRAY[0];
    EXPECT_EQ(a.GUNX[19], 2 * 19 - 16);  // only 20 of the 25 pixels
    EXPECT_EQ(a.GUNY[19], 24 - 19);
    EXPECT_EQ(a.JETN, JETMAXN);
    EXPECT_EQ(a.JETX[7], 14 - 16);
    EXPECT_EQ(SHIPARRAY[1].GUNX[7], 0);
    // A clone copies its original as it stands when its turn comes: ship 4 before its
    // original (a clone itself) has copied anything, ship 5 after ship 0 got its mounts.
    EXPECT_EQ(SHIPARRAY[4].GUNX[7], 99);
    EXPECT_EQ(SHIPARRAY[5].GUNX[19], a.GUNX[19]);
    EXPECT_EQ(SHIPARRAY[5].JETN, JETMAXN);

    RESETWARNING();
    LOGCREATE(dir.path, "log.txt");
    PREPARE_OBJDEFS();
    EXPECT_EQ(warnings(), (std::vector<std::string>{"ship without quadtree Ship 2", "ship without quadtree Ship 3"}));
}

TEST_F(Mounts, PassivesAreCountedPerTypeHoweverManyTypesThereAre) {
    std::vector<std::string> types;
    for (int32_t t = 0; t < 150; t++) types.push_back("type" + std::to_string(t));
    set_list(PSTYPDEFNAMELIST, types);
    set_list(PASSIVENAMELIST, {"ps_a", "ps_b", "ps_c", "ps_d"});
    PASSIVEARRAY.assign(4, PASSIVEMODELTYP{});
    const int32_t typ[4] = {140, 140, -1, 3};
    const int32_t image[4] = {0, 0, 2, -1};
    for (int32_t i = 0; i < 4; i++) {
        PASSIVEMODELTYP& p = PASSIVEARRAY[static_cast<size_t>(i)];
        p.TYP = typ[i], p.IMAGE = image[i];
        p.NAM[1] = "Rock " + std::to_string(i);
    }
    SPRITELIST[2].TREE = nullptr;
    PREPARE_OBJDEFS();
    ASSERT_EQ(PSTYPESN.size(), 150u);
    EXPECT_EQ(PSTYPESN[140], 2);
    EXPECT_EQ(PSTYPESN[3], 1);
    EXPECT_EQ(PSTYPESN[0], 0);
    EXPECT_EQ(warnings(),
              (std::vector<std::string>{"passive without quadtree -1 Rock 2", "passive without quadtree 3 Rock 3"}));
}
