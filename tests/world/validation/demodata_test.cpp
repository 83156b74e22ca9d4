// Our demo definitions, loaded as the game loads them, make sound worlds: rocks, a hulk that
// breaks into plates and a crate with an item, a ship's wreck, the explosions of a rocket and a
// missile, and the emergency kit's pulse.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/myview.h"
#include "model/items.h"
#include "model/loadsteps.h"
#include "model/play.h"
#include "support/datadir_fixture.h"
#include "world/player/equipment.h"
#include "world/surroundings/passives.h"
#include "world/surroundings/warpfield.h"
#include "world/testworld.h"
#include "world/weapons/explosions.h"

namespace {

// Turns a definition's name into its index in LIST. The check is EXPECT_GE because gtest's ASSERT_
// macros need a function that returns void; a miss is therefore recorded with the name it sought,
// and the test goes on.
int32_t named(const STRINGLIST& LIST, const std::string& NAME) {
    const int32_t i = SEARCH_STRINGLIST(LIST, NAME);
    EXPECT_GE(i, 0) << NAME;
    return i;
}

// The members save the installation and the working directory while the fixture is constructed,
// which gtest does before it calls SetUp, so they hold the values from before SetUp changes both.
struct DemoWorld : ::testing::Test {
    FatalTrap trap;
    INSTALLATIONTYP saved = save_installation();
    std::string oldcwd = std::filesystem::current_path().string();

    void SetUp() override {
        // The recording sound layer and fresh pools first; then the data replaces the test
        // world's sprites and definitions.
        reset_test_world();
        // The working directory belongs to the whole process, so a test that left it changed would
        // move every relative path of the tests after it; TearDown puts it back.
        std::filesystem::current_path(std::string(KR_BINARY_DIR) + "/tree/dev");
        set_installation(true);
        TEXT_INIT(FILES, FILEN);
        // The count is cleared ahead of the load, and nothing later in this fixture clears it
        // again, so the tests that end by expecting zero warnings look back over the preparation
        // of the data too.
        RESETWARNING();
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so a
        // failed load leaves no changed directory or installation behind.
        ASSERT_TRUE(run_load_steps(LOADFORGAME, "", nullptr));
        PREPARE_OBJDEFS();
        COMPLETE_OBJDEFS();
        ASSERT_FALSE(ISERROR()) << error_message();
        init_world_pools();
        make_placeholder_object();
    }
    void TearDown() override {
        forget_loaded_data();
        std::filesystem::current_path(oldcwd);
        restore_installation(saved);
        clear_test_world();
    }
    // A projectile of MODEL without the projectile factory: the look the explosion takes over.
    static int32_t shot(const MISSLEMODELTYP& M) {
        // The new object becomes the head of the live list, which is why IOBJHEAD is its index
        // here and can be returned below.
        GET_IOBJ({.LEV = M.LEVEL,
                  .TYPUS = MISSLE,
                  .IMG = M.FIRSTIMAGE,
                  .IMGN = M.IMAGEN,
                  .IMGR = M.IMAGERATE,
                  .IMGC = M.IMAGECYCLE,
                  .SFAK = M.SFAKTOR});
        // Gives the projectile a part with default values only. No projectile model is set in it;
        // the look comes from the fields copied from M above.
        IOBJS[IOBJHEAD].mis = MISSLEPARTTYP{};
        return IOBJHEAD;
    }
};

TEST_F(DemoWorld, RocksBreakIntoSmallerRocks) {
    const int32_t large = named(PASSIVENAMELIST, "ps_rock_asteroid");
    const int32_t middle = named(PASSIVENAMELIST, "ps_rock_asteroid_m");
    const int32_t small = named(PASSIVENAMELIST, "ps_rock_asteroid_s");
    // Larger than any rock, so the first comparison passes; after that each rock must be strictly
    // smaller than the one before, which ties the loop to the order large, middle, small.
    double last = 1e9;
    for (int32_t m : {large, middle, small}) {
        // The three indexes differ, so multiplying by 2000 puts the rocks at least 2000 apart.
        const int32_t P = GET_ASTEROID({.TYPUS = m, .X = 2000 * m});
        EXPECT_EQ(IOBJS[P].pas.MATERIAL, PASSIVEARRAY[large].TYP);
        EXPECT_LT(IOBJS[P].pas.ASTEROIDSIZE, last);
        last = IOBJS[P].pas.ASTEROIDSIZE;
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
    const int32_t rock = GET_ASTEROID({.TYPUS = middle, .Y = 5000});
    // Taken once the rock exists. The broken rock stays in the count until a purge, so the
    // difference of 3 is made up of new objects alone.
    const int32_t before = IOBJN;
    EXPECT_TRUE(KILL_ASTEROID(rock));
    ASSERT_EQ(IOBJN - before, 3);  // the explosion and two small rocks
    // PRED leads from a newer object to the next older one. The head and its PRED are the two
    // newest, so the explosion has to be made before the small rocks.
    for (int32_t d : {IOBJHEAD, IOBJS[IOBJHEAD].PRED}) EXPECT_EQ(IOBJS[d].pas.PASSIVETYPUS, small);
    EXPECT_EQ(VALIDATE_WORLD(), "");
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}

TEST_F(DemoWorld, HulkBreaksIntoPlatesAndACrateWithSalvage) {
    const int32_t hulk = named(PASSIVENAMELIST, "ps_wreck_hulk");
    const int32_t plate = named(PASSIVENAMELIST, "ps_debris_plate");
    const int32_t flotsam = named(PASSIVENAMELIST, "ps_item_flotsam");
    const int32_t salvage = named(ITEMDEFNAMELIST, "it_scrap_salvage");
    // Guards the index handed to GET_EXPLOSION below.
    ASSERT_GE(PASSIVEARRAY[hulk].EXPLOSION, 0);
    const int32_t H = GET_ASTEROID({.TYPUS = hulk, .X = 100, .Y = 100, .ANG = 30});
    EXPECT_EQ(VALIDATE_WORLD(), "");
    const int32_t X = GET_EXPLOSION(H, PASSIVEARRAY[hulk].EXPLOSION, NONE, false);
    ASSERT_NE(X, NONE);
    int32_t plates = 0, crates = 0;
    // Walks from the newest object back to the explosion, without the explosion itself, and so
    // sees just what was made after it: the pieces, but not the hulk. It needs X to be on the live
    // list, hence the fatal check above.
    for (int32_t i = IOBJHEAD; i != X; i = IOBJS[i].PRED) {
        if (IOBJS[i].pas.PASSIVETYPUS == plate) plates++;
        if (IOBJS[i].pas.PASSIVETYPUS == flotsam) {
            crates++;
            EXPECT_EQ(IOBJS[i].pas.ITEMINDEX[0], salvage);
            EXPECT_TRUE(IOBJS[i].SIGHTED);
        }
    }
    EXPECT_EQ(plates, 2);
    EXPECT_EQ(crates, 1);
    EXPECT_EQ(VALIDATE_WORLD(), "");
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}

TEST_F(DemoWorld, RaiderLeavesItsWreckWithTheExplosionOnIt) {
    const int32_t raider = named(SHIPNAMELIST, "sh_vesk_raider");
    // CHILD is the passive model of the wreck; a negative value would mean that there is none to
    // compare with below.
    ASSERT_GE(SHIPARRAY[raider].CHILD, 0);
    const int32_t S = add_plain_ship(raider, 400, 400);
    const int32_t X = GET_EXPLOSION(S, SHIPARRAY[raider].EXPLOSION, NONE, false);
    ASSERT_NE(X, NONE);
    // After the explosion the ship's HEIROBJ names the wreck that takes its place, and the
    // explosion must be attached to that wreck, not to the ship.
    const int32_t W = IOBJS[S].HEIROBJ;
    ASSERT_NE(W, NONE);
    EXPECT_EQ(IOBJS[W].pas.PASSIVETYPUS, SHIPARRAY[raider].CHILD);
    EXPECT_EQ(IOBJS[X].ATTACHOBJ, W);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(DemoWorld, RocketAndMissileExplosions) {
    const MISSLEMODELTYP& fragment = MISSLEARRAY[named(MISSLENAMELIST, "ms_fragment")];
    // The rocket's: eight steps, its sound once.
    const int32_t rocket = named(EXPLOSIONNAMELIST, "ex_rocket");
    // The argument is evaluated first, so the projectile exists before the explosion is made from
    // it.
    int32_t X = GET_EXPLOSION(shot(fragment), rocket, NONE, false);
    EXPECT_EQ(IOBJS[X].expl.EXPLOSIONFULL, 8);
    EXPECT_EQ(IOBJS[X].expl.EXPLOSIONSHOCK, NONE);
    EXPECT_EQ(IOBJS[X].expl.RELMISN[1], 2);
    // The one sound shows up as two recorded calls, and the first of them carries the sample.
    ASSERT_EQ(test_sound.CALLS.size(), 2u);
    EXPECT_EQ(test_sound.CALLS[0].SAMPLE, static_cast<uint32_t>(EXPLOSIONARRAY[rocket].SOUND));
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // The missile's: twelve steps, fragments from round(0.9 x 12) down to round(0.5 x 12), a
    // shock wave at round(0.85 x 12) instead of a sound.
    test_sound.CALLS.clear();
    const int32_t missile = named(EXPLOSIONNAMELIST, "ex_missile");
    X = GET_EXPLOSION(shot(fragment), missile, NONE, false);
    const EXPLOSIONPARTTYP& E = IOBJS[X].expl;
    EXPECT_EQ(E.EXPLOSIONFULL, 12);
    // 0.9 x 12 = 10.8 rounds to 11 and 0.5 x 12 is 6 exactly. The start is the larger number
    // because the steps are counted downwards.
    EXPECT_EQ(E.STARTMIS[1], 11);
    EXPECT_EQ(E.STOPMIS[1], 6);
    EXPECT_EQ(E.SHOCKMISSLE, named(MISSLENAMELIST, "ms_shock"));
    // 0.85 x 12 = 10.2 rounds to 10, so the shock wave comes one step after the first fragments.
    EXPECT_EQ(E.EXPLOSIONSHOCK, 10);
    EXPECT_TRUE(test_sound.CALLS.empty());
    EXPECT_EQ(VALIDATE_WORLD(), "");
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}

TEST_F(DemoWorld, TheEmergencyKitSendsItsPulseAndSavesThePlayerAtTheEdge) {
    VALROCKETTYP rockets;
    // NONE in every place: the ship is made without rockets.
    rockets.fill(NONE);
    const int32_t player = GET_SHIP({.SHIPTYP = named(SHIPNAMELIST, "sh_terran_player"),
                                     .Y = 2600,
                                     .PLAYERORIG = true,
                                     .FOF = 1,
                                     .NEWROCKETS = rockets});
    VIEW.REFOBJ = player;
    put_in_slot(0, named(ITEMDEFNAMELIST, "it_oneshot_emp"), 1);
    put_in_slot(5, named(ITEMDEFNAMELIST, "it_device_emergencykit"), 1);
    put_in_slot(12, named(ITEMDEFNAMELIST, "it_weapon_pulse"), 3);
    // The focus has to be on the weapon's slot before UPDATE_PLAYERWEAPONS runs, as the guns
    // checked below come from that call.
    INVENTORYRUN.INVENTORYFOCUS = 12;
    UPDATE_PLAYERWEAPONS();
    UPDATE_DEVICES();
    // Compared as a whole, not bit by bit: the kit must be the one active device, and the other
    // two items must add none.
    ASSERT_EQ(PLAY.ACTIVEDEVICES, DEVICEEMERGENCYKIT);
    for (int32_t g : PLAY.PLAYERWEAPONOBJS) ASSERT_NE(g, NONE);  // the demo ship has mounts 1, 4 and 5
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // The warp field is set by hand. Its last distances are all 2500 while the ship stands at Y
    // 2600, so the ship is already 100 past them when SWALLOW_WARPFIELD runs.
    PLAY.WARPFIELDINIT = true;
    std::fill(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), static_cast<double>(WARPDIST));
    std::fill(std::begin(PLAY.WARPFIELDLASTDIST), std::end(PLAY.WARPFIELDLASTDIST), 2500.0);
    SWALLOW_WARPFIELD();
    EXPECT_EQ(IOBJS[player].STATE & KILL, 0);
    // The slot held a single unit, so using the kit empties it.
    EXPECT_EQ(INVENTORY[5].ITEM, NONE);
    EXPECT_TRUE(IOBJS[player].ship.PROTECT);
    const MISSLEMODELTYP& pulse = MISSLEARRAY[named(MISSLENAMELIST, "ms_terran_emp")];
    ASSERT_EQ(IOBJS[IOBJHEAD].TYP, MISSLE);
    // Compares addresses: the projectile must point to the very record in MISSLEARRAY, not to one
    // that merely looks the same.
    EXPECT_EQ(IOBJS[IOBJHEAD].mis.PMISSLETYP, &pulse);
    ASSERT_FALSE(test_sound.CALLS.empty());
    EXPECT_EQ(test_sound.CALLS[0].SAMPLE, static_cast<uint32_t>(pulse.SOUND));
    EXPECT_EQ(VALIDATE_WORLD(), "");
    // The world has to be sound twice, while objects marked KILL may still be on the lists and
    // again after they have been removed.
    PURGE_IOBJS();
    EXPECT_EQ(VALIDATE_WORLD(), "");
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}

}  // namespace

namespace {

// The guns on one mount of a ship, newest first.
std::vector<int32_t> guns_on_mount(int32_t SHIP, int32_t SLOT) {
    std::vector<int32_t> found;
    // Follows the ship's own chain of guns. A gun marked KILL is passed over, so a turret that has
    // been taken off no longer counts even while it is still linked.
    for (int32_t g = IOBJS[SHIP].ship.HEADGUN; g != NOLINK; g = IOBJS[g].gun.PREDGUN)
        if ((IOBJS[g].STATE & KILL) == 0 && IOBJS[g].gun.GUNSLOT == SLOT) found.push_back(g);
    return found;
}

TEST_F(DemoWorld, TheTailTurretItemMountsTheRearTurretAndTakesItOffWhenItGoes) {
    VALROCKETTYP rockets;
    rockets.fill(NONE);
    const int32_t model = named(SHIPNAMELIST, "sh_terran_player");
    const int32_t player = GET_SHIP({.SHIPTYP = model, .PLAYERORIG = true, .FOF = 1, .NEWROCKETS = rockets});
    VIEW.REFOBJ = player;
    // The weapon the turret item mounts; the gun found on mount 7 is compared with it below.
    PLAY.TURRET_WEAPONDEF = named(WEAPONNAMELIST, "wp_terra_arms_s_collider");
    const SHIPMODELTYP& M = SHIPARRAY[static_cast<size_t>(model)];
    // Our ship carries the special gun on mount 0, the equipment's mounts 1, 4 and 5 and the
    // turret on 7; a level's start takes the mounted turret as the player's.
    EXPECT_EQ(M.GUNS[0], named(WEAPONNAMELIST, "wp_terra_arms_l_ram"));
    for (int32_t slot : {0, 1, 4, 5}) EXPECT_EQ(guns_on_mount(player, slot).size(), 1U) << "mount " << slot;
    ASSERT_EQ(guns_on_mount(player, PLAYERTURRETSLOT).size(), 1U);
    PLAY.PLAYERTURRETOBJ = guns_on_mount(player, PLAYERTURRETSLOT)[0];

    const int32_t tailgun = named(ITEMDEFNAMELIST, "it_device_tailgun");
    ASSERT_GE(tailgun, 0);
    EXPECT_EQ(ITEMS[tailgun].DEVICECODE, DEVICEREARTURRET);
    struct STEPTYP {
        const char* WHAT;
        int32_t ITEM;  // put into slot 3 before the update, -1: slot 3 loses its unit
        bool TURRET;
    };
    // Each step starts from the inventory and guns the last one left, so the order matters. The
    // first and last steps both have NONE and are told apart by whether slot 3 still holds the
    // item.
    const std::vector<STEPTYP> steps{
        {"no turret item: the ship's own turret comes off", NONE, false},
        {"the item held: the turret goes on mount 7", tailgun, true},
        {"a scanner beside it: still one turret", named(ITEMDEFNAMELIST, "it_device_scanner"), true},
        {"the item used up: the turret comes off again", NONE, false},
    };
    for (const STEPTYP& s : steps) {
        SCOPED_TRACE(s.WHAT);
        if (s.ITEM == tailgun) {
            put_in_slot(3, tailgun, 1);
            UPDATE_DEVICES();
        } else if (s.ITEM != NONE) {
            // Slot 8 leaves the turret item in slot 3, so both devices are held at once.
            put_in_slot(8, s.ITEM, 1);
            UPDATE_DEVICES();
        } else if (INVENTORY[3].ITEM == tailgun) {
            // No UPDATE_DEVICES follows here: using up the last unit must by itself bring the
            // turret off.
            DEC_SLOT(3);
        } else {
            UPDATE_DEVICES();
        }
        const std::vector<int32_t> on7 = guns_on_mount(player, PLAYERTURRETSLOT);
        // Only the turret's bit is tested, since the scanner may set one of its own.
        EXPECT_EQ((PLAY.ACTIVEDEVICES & DEVICEREARTURRET) != 0, s.TURRET);
        if (s.TURRET) {
            ASSERT_EQ(on7.size(), 1U);
            EXPECT_EQ(PLAY.PLAYERTURRETOBJ, on7[0]);
            const IOBJTYP& G = IOBJS[on7[0]];
            EXPECT_EQ(G.gun.GTYP, PLAY.TURRET_WEAPONDEF);
            EXPECT_EQ(G.PARENT, player);
            // The mount is given in the model's own measure, so it is scaled by SFAKTOR and then
            // rounded to a whole number.
            EXPECT_DOUBLE_EQ(G.ATTACHX, ROUND_INT(M.GUNX[PLAYERTURRETSLOT] * M.SFAKTOR));
            EXPECT_DOUBLE_EQ(G.ATTACHY, ROUND_INT(M.GUNY[PLAYERTURRETSLOT] * M.SFAKTOR));
            EXPECT_GT(G.ATTACHX, 0) << "the turret sits behind the ship's centre";
            EXPECT_GT(IOBJS[player].ship.MAXALLWEAPONDIST, 0) << "the ship knows its turret's reach";
        } else {
            EXPECT_TRUE(on7.empty());
            // The player's turret must be forgotten along with the gun, or it would go on naming
            // an object that is no longer mounted.
            EXPECT_EQ(PLAY.PLAYERTURRETOBJ, NONE);
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}

}  // namespace
