// Extreme numbers in definition files, read by the real readers, then played: the world takes
// them without overflowing (the sanitizers watch every frame) and keeps the results within the
// range its fields hold.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model/korcommon_kinds_fixture.h"
#include "model/play.h"
#include "model/tuning.h"
#include "world/behaviour/shipai.h"
#include "world/effects/effects.h"
#include "world/factories.h"
#include "world/testworld.h"
#include "world/weapons/targeting.h"

namespace {

constexpr int32_t INTMIN = std::numeric_limits<int32_t>::min();

// Cases share one pattern: a reader parses the extreme number into a local model, fresh_world sets
// up the test world, and the field under test is copied into a plain model there. The rest of the
// rich definition stays out of play.
struct ExtremeDefinitions : KindTree {
    // Static because fresh_world is static and sets it. TearDown reads it to know whether there is
    // a test world to clear.
    static inline bool world = false;  // the test world is set up

    // Runs between cases as well as at the end of the test, so it must cope with a fixture whose
    // case has set up no world. The globals TUNING and GAMEMODE go back to their defaults here, or
    // one case's settings would leak into the next.
    void TearDown() override {
        if (world) clear_test_world();
        world = false;
        TUNING = TUNINGTYP{};
        GAMEMODE = M_INACTIVE;
        KindTree::TearDown();
    }

    // The definition file NAME of the rich fixtures with CHANGES, read by its reader.
    SHIPMODELTYP ship_read(const CHANGES& C) {
        SHIPMODELTYP M;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(read_rich(FID_OSH, "sh_rich.txt", read_ship_def, M, C));
        return M;
    }
    WEAPONMODELTYP gun_read(const CHANGES& C) {
        WEAPONMODELTYP M;
        EXPECT_TRUE(read_rich(FID_OWP, "wp_rich.txt", read_gun_def, M, C));
        return M;
    }
    PASSIVEMODELTYP passive_read(const CHANGES& C) {
        PASSIVEMODELTYP M;
        EXPECT_TRUE(read_rich(FID_OPS, "ps_rich.txt", read_passive_def, M, C));
        return M;
    }
    PARTICLEMODELTYP particle_read(const CHANGES& C) {
        PARTICLEMODELTYP M;
        EXPECT_TRUE(read_rich(FID_OPR, "pt_rich.txt", read_particle_def, M, C));
        return M;
    }

    // The test world in place of the definitions just read, with ships that move.
    static void fresh_world() {
        // Call this after the reader: the reset replaces the definitions, and the number survives
        // in the caller's local copy.
        reset_test_world();
        world = true;
        TUNING = TUNINGTYP{};
        TUNING.ACCEL = 10;
        TUNING.ANGRATE = 200;
        TUNING.SPEED = 1000;
        clear_mission(MISSION);
        VIEW.REFOBJ = 0;
        GAMEMODE = M_ACTION;
    }
    static int32_t ship_of(int32_t MODEL, int32_t X = 0) {
        VALROCKETTYP rockets;
        rockets.fill(NONE);
        return GET_SHIP({.SHIPTYP = MODEL, .X = X, .FOF = 2, .ATTDIST = NONE, .NEWROCKETS = rockets});
    }
    // Checks nothing itself; it gives the frame code the chance to trip over the extreme values.
    static void play(int32_t FRAMES) {
        for (int32_t f = 0; f < FRAMES; f++) world_frame(20);
    }
};

}  // namespace

TEST_F(ExtremeDefinitions, ExtremeNumbersPlaySoundly) {
    struct CASE {
        const char* what;
        std::function<void(ExtremeDefinitions&)> run;
    };
    const std::vector<CASE> cases = {
        {"a back factor no speed holds saturates",
         [](ExtremeDefinitions& T) {
             // 1e308 still fits a double, whose limit is about 1.8e308, but any product with a
             // speed is far outside int32.
             const SHIPMODELTYP R = T.ship_read({{"BackFactor", "1e308"}});
             fresh_world();
             const int32_t m = add_ship_model(add_rect_sprite(40, 50));
             SHIPARRAY[m].ENGINE = 100;
             // Must be set before ship_of, because the speeds are checked straight after the ship
             // is made, with no frame between.
             SHIPARRAY[m].FBACK = R.FBACK;
             const int32_t s = ship_of(m);
             // Backward speed is negative, so it saturates at the bottom of the range while the
             // forward speed stays positive.
             EXPECT_EQ(IOBJS[s].ship.BACKMAXSPEED, INTMIN);
             EXPECT_GT(IOBJS[s].ship.MAXSPEED, 0);
             play(10);
         }},
        {"stop and full-speed distances further apart than an int32 holds",
         [](ExtremeDefinitions& T) {
             // The gap is 2147483647 + 2147483648 = 4294967295, which int32 arithmetic cannot
             // hold.
             const SHIPMODELTYP R = T.ship_read({{"DistV0", "-2147483648"}, {"DistVmax", "2147483647"}});
             fresh_world();
             const int32_t m = add_ship_model(add_rect_sprite(40, 50));
             SHIPARRAY[m].DISTV0 = R.DISTV0;
             SHIPARRAY[m].DISTVMAX = R.DISTVMAX;
             const int32_t s = ship_of(m), t = ship_of(m, 600);
             IOBJTYP& O = IOBJS[s];
             SHIPPARTTYP& SH = O.ship;
             SH.BEHAVE = HUNT;
             // Fixed by hand so that the expected speed does not depend on engine figures: a share
             // just over one half of 200 gives about 100.00003, stored as 100.
             SH.MAXSPEED = 200;
             O.TARGPRIOR[IOBJS[t].TARGTYP] = 2;
             SET_TARGET(s, t);
             // Matches the 600 units between the two ships. The targeting state is filled in by
             // hand because CONTROL_SHIP is called directly, before any frame has run.
             SH.TARGETDIST = 600;
             SH.TARGETINFRONT = true;
             CONTROL_SHIP(s);
             // 200 x (600 + 2^31) / (2^32 - 1), about half speed.
             EXPECT_EQ(SH.SPEEDSET, 100);
             play(10);
         }},
        {"a gun level at the top of the range",
         [](ExtremeDefinitions& T) {
             const SHIPMODELTYP R = T.ship_read({{"Weapon1Level", "2147483647"}});
             fresh_world();
             const int32_t w = add_weapon_model(add_missle_model(add_rect_sprite(4, 8, 1, 1)));
             const int32_t m = add_ship_model(add_rect_sprite(40, 50));
             SHIPARRAY[m].GUNS[0] = w;
             // Weapon1Level in the file lands in slot 0, the slot that also holds the gun model.
             SHIPARRAY[m].GUNLEVEL[0] = R.GUNLEVEL[0];
             const int32_t s = ship_of(m);
             // HEADGUN is used as an index into IOBJS next. A failed ASSERT leaves just this
             // lambda, so the loop still cleans up and goes on.
             ASSERT_NE(IOBJS[s].ship.HEADGUN, NOLINK);
             // The level above the ship's stops at the top of the range instead of wrapping.
             EXPECT_EQ(IOBJS[IOBJS[s].ship.HEADGUN].LEVEL, std::numeric_limits<int32_t>::max());
             play(10);
         }},
        {"a gun with the lowest number of images",
         [](ExtremeDefinitions& T) {
             // Subtracting one from this count, or negating it, would overflow an int32.
             const WEAPONMODELTYP R = T.gun_read({{"IMAGEN", "-2147483648"}});
             fresh_world();
             const int32_t w = add_weapon_model(add_missle_model(add_rect_sprite(4, 8, 1, 1)), add_rect_sprite(6, 12));
             WEAPONARRAY[w].IMAGEN = R.IMAGEN;
             WEAPONARRAY[w].IMAGECYCLE = 1;
             const int32_t m = add_ship_model(add_rect_sprite(40, 50));
             SHIPARRAY[m].GUNS[0] = w;
             SHIPARRAY[m].GUNLEVEL[0] = 44;
             // No result is compared here; the case is about getting through the creation and the
             // frames.
             ship_of(m);
             play(10);
         }},
        {"an effect wait scatter at the top of the range",
         [](ExtremeDefinitions& T) {
             // With a base wait of 0 the scatter alone decides. Half of 2147483647 steps of 50 ms
             // is about 5.4e10 ms, against an int32 limit of about 2.1e9.
             const PASSIVEMODELTYP R = T.passive_read({{"EffectWait", "0"}, {"EffectWaitScatter", "2147483647"}});
             fresh_world();
             const int32_t p = add_passive_model(add_rect_sprite(30, 30));
             PASSIVEARRAY[p].EFFECT = add_effect_model(add_rect_sprite(4, 4, 1, 1));
             PASSIVEARRAY[p].EFFECTWAIT = R.EFFECTWAIT;
             PASSIVEARRAY[p].EFFECTWAITSCATTER = R.EFFECTWAITSCATTER;
             const int32_t a = GET_ASTEROID({.TYPUS = p});
             ASSERT_NE(a, NONE);
             play(10);
             // Half the scatter's 50 ms steps ahead: beyond the clock's range, so never again.
             EXPECT_EQ(IOBJS[a].pas.EFFECTCOUNTER, NOLINK);
         }},
        {"particles free of their parent only after 1e308 times their life",
         [](ExtremeDefinitions& T) {
             const PARTICLEMODELTYP R = T.particle_read({{"UNPARENTTIME", "1e308"}});
             fresh_world();
             const int32_t pm = add_particle_model();
             PARTICLEARRAY[pm].UNPARENTTIME = R.UNPARENTTIME;
             const int32_t parent = GET_ASTEROID({.TYPUS = add_passive_model(add_rect_sprite(30, 30))});
             ASSERT_NE(parent, NONE);
             const int32_t p =
                 GET_POBJ({.PSRC = pm, .PAR = parent, .DUR = 500, .FREEFAK = PARTICLEARRAY[pm].UNPARENTTIME});
             ASSERT_NE(p, NONE);
             // 500 ms times 1e308 lies beyond the clock's range: never freed of its parent.
             EXPECT_EQ(POBJS[p].FREEWAIT, NOLINK);
             // The frames must not take NOLINK for a time already past, which would free the
             // particle; the parent is therefore checked again afterwards.
             play(10);
             EXPECT_EQ(POBJS[p].PARENT, parent);
         }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        c.run(*this);
        // Rebuilds the fixture by hand between cases. The SetUp after the last case leaves it
        // standing for the TearDown that gtest calls itself.
        TearDown();
        SetUp();
    }
}
