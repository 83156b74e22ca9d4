// The demo items as a developer's new game and play use them: the developer start inventory
// names only items of ours, and every item can drift in space on a passive of its own.
#include <gtest/gtest.h>

#include <string>

#include "framework/mystringlist.h"
#include "game/frontend/mainloop.h"
#include "game/play/inventory.h"
#include "model/items.h"
#include "model/kormain.h"
#include "support/datadir_fixture.h"

TEST(DemoInventory, ADeveloperNewGameStartsFullyEquippedAndEveryItemCanDrift) {
    FatalTrap trap;
    DEMOTREETYP T;
    ASSERT_TRUE(file_exists(T.DIR)) << "the build makes " << T.DIR;
    copy_demo_tree(T);
    load_demo_tree(T);
    ASSERT_TRUE(T.loaded) << error_message();

    INIT_INVENTORY();
    fill_developer_inventory();
    for (int32_t s = 0; s < INVENTORYMAXN; s++) {
        SCOPED_TRACE(s);
        const INVENTORYTYP& slot = INVENTORY[static_cast<size_t>(s)];
        ASSERT_GE(slot.ITEM, 0) << "a slot of the developer start left empty";
        EXPECT_LE(slot.STACKSIZE, ITEMS[slot.ITEM].STACKMAXSIZE) << ITEMS[slot.ITEM].DEFNAME;
        if (ITEMS[slot.ITEM].ITEMCLASS == IWEAPON) {
            EXPECT_LE(slot.MAGAZINE, ITEMS[slot.ITEM].MAGAZINESIZE) << ITEMS[slot.ITEM].DEFNAME;
        }
    }

    // A passive's debris carries the first item naming its model: each item has a model of its
    // own, and the wreck's crate (ps_item_flotsam) still brings the salvage.
    const int32_t flotsam = SEARCH_STRINGLIST(PASSIVENAMELIST, "ps_item_flotsam");
    ASSERT_GE(flotsam, 0);
    EXPECT_EQ(ITEMS[SEARCH_STRINGLIST(ITEMDEFNAMELIST, "it_scrap_salvage")].PASSIVEDEF, flotsam);
    for (int32_t i = 0; i < ITEMN; i++) {
        SCOPED_TRACE(ITEMS[i].DEFNAME);
        EXPECT_GE(ITEMS[i].PASSIVEDEF, 0) << "cannot drift";
        for (int32_t j = 0; j < i; j++) EXPECT_NE(ITEMS[j].PASSIVEDEF, ITEMS[i].PASSIVEDEF) << ITEMS[j].DEFNAME;
    }
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    unload_demo_tree(T);
}
