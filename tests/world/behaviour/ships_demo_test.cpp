// The ships of our demo data, loaded by the real readers, built by the ship factory: every gun
// sits on the mount its sprite marks, flames hang on the engines, the turret's beam has its
// resident projectile, and the world is sound.
#include <string>

#include "model/loadsteps.h"
#include "support/datadir_fixture.h"
#include "world/world.h"

TEST(DemoShips, BuiltOnTheirMountsFromOurDefinitions) {
    DEMOTREETYP tree;
    ASSERT_TRUE(file_exists(tree.DIR)) << "the build makes " << tree.DIR;
    FatalTrap trap;
    load_demo_tree(tree);
    ASSERT_FALSE(ISERROR()) << error_message();

    init_world_pools();
    make_placeholder_object();
    VALROCKETTYP rockets;
    rockets.fill(NONE);
    for (const char* name : {"sh_terran_player", "sh_vesk_raider", "sh_vesk_marauder", "sh_outlaw_turret"}) {
        SCOPED_TRACE(name);
        const int32_t m = SEARCH_STRINGLIST(SHIPNAMELIST, name);
        ASSERT_GE(m, 0);
        const SHIPMODELTYP& M = SHIPARRAY[static_cast<size_t>(m)];
        const int32_t s = GET_SHIP({.SHIPTYP = m, .FOF = 2, .NEWROCKETS = rockets, .SHIPNAME = name});
        const IOBJTYP& O = IOBJS[s];
        EXPECT_GT(O.ship.SHIPSIZE, 0);
        EXPECT_GE(O.OM, 1);
        int32_t guns = 0;
        for (int32_t g = O.ship.HEADGUN; g != NOLINK; g = IOBJS[g].gun.PREDGUN, guns++) {
            const int32_t slot = IOBJS[g].gun.GUNSLOT;
            EXPECT_EQ(IOBJS[g].gun.GTYP, M.GUNS[slot]);
            EXPECT_DOUBLE_EQ(IOBJS[g].ATTACHX, ROUND_INT(M.GUNX[slot] * M.SFAKTOR));
            EXPECT_DOUBLE_EQ(IOBJS[g].ATTACHY, ROUND_INT(M.GUNY[slot] * M.SFAKTOR));
            const WEAPONMODELTYP& W = WEAPONARRAY[static_cast<size_t>(IOBJS[g].gun.GTYP)];
            if (W.SBEAM != NONE) {
                EXPECT_EQ(IOBJS[IOBJS[g].gun.BULLET[0]].mis.MISBEAMTYP, W.SBEAM);
                EXPECT_NE(IOBJS[g].gun.BEAM[0], NONE);
            }
        }
        int32_t expected = 0;
        for (int32_t k = 0; k < GUNMOUNTMAXN; k++) expected += M.GUNS[k] >= 0;
        EXPECT_EQ(guns, expected);
        int32_t flames = 0;
        for (int32_t e = O.ship.HEADJET; e != NOLINK; e = IOBJS[e].eff.PREDEFFECT) flames++;
        EXPECT_EQ(flames, M.JETN);
        // Our tuning gives fighters a top speed near their shots'; the turret stays put.
        if (M.ENGINE > 0) {
            EXPECT_GE(O.ship.MAXSPEED, 20);
            EXPECT_LE(O.ship.MAXSPEED, 60);
        } else {
            EXPECT_EQ(O.ship.MAXSPEED, 0);
        }
        // The enemies aim by themselves; the player aims with the mouse.
        if (std::string(name) != "sh_terran_player") {
            EXPECT_GT(O.ship.MAXALLWEAPONDIST, 0);
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
    // The player's ship has a flame on each of its two engine marks.
    const SHIPMODELTYP& player = SHIPARRAY[static_cast<size_t>(SEARCH_STRINGLIST(SHIPNAMELIST, "sh_terran_player"))];
    EXPECT_EQ(player.JETN, 2);

    init_world_pools();
    unload_demo_tree(tree);
}
