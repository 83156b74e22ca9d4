// Our demo data, as the build lays it out, goes through the game layer's readers without a
// warning, in the developer tree (plain files) and in the normal tree (scrambled twins).  Each
// tree is copied first: the settings file is rewritten at every start.
#include <string>
#include <vector>

#include "framework/imagex.h"
#include "framework/myinput.h"
#include "framework/myrandom.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/catalogue.h"
#include "game/campaign/levelbuild.h"
#include "game/campaign/runrecord.h"
#include "game/play/keybindings.h"
#include "game/play/settings.h"
#include "model/defkinds.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/namelists.h"
#include "support/datadir_fixture.h"

namespace {

// The items the start equipment names; the item file has to define every one of them.
const std::vector<std::string> PRESETITEMS = {"it_weapon_pulse", "it_weapon_scatter", "it_consume_repair",
                                              "it_scrap_metal",  "it_device_scanner", "it_oneshot_flare",
                                              "it_armor_plate"};

// A region object named with "it_" anywhere is a drop of the item of that name, not a ship: in
// every mission of the selected campaign the name is an item that lies in space as a passive,
// so no ship vanishes for a name like "bandit_2" and every drop can be seen; a container names
// each of its items.
void expect_item_drops_of_items() {
    int32_t drops = 0, containers = 0;
    for (const std::string& file : text_list_folder(FILES[FID_MIS].DIRNAME, MISEXTS)) {
        SCOPED_TRACE(file);
        LOADMISSION(file.substr(0, file.rfind('.')) + ".mis");
        ASSERT_FALSE(ISERROR()) << error_message();
        for (int32_t k = 0; k < MISSION.WAVEN; k++)
            for (int32_t l = 0; l < MISSION.WAVES[k].OBJN; l++) {
                const std::string& name = MISSION.WAVES[k].OBJS[l].SHIPNAME;
                if (name.find("it_") == std::string::npos) continue;
                drops++;
                // "a#b#c" is a container of those items; it drifts on the flotsam model.
                const std::string& rest = name;
                if (rest.find('#') != std::string::npos) {
                    containers++;
                    EXPECT_GE(SEARCH_STRINGLIST(PASSIVENAMELIST, "ps_item_flotsam"), 0);
                }
                for (size_t at = 0; at != std::string::npos;) {
                    const size_t end = rest.find('#', at);
                    const std::string part = rest.substr(at, end == std::string::npos ? end : end - at);
                    at = end == std::string::npos ? end : end + 1;
                    const int32_t item = SEARCH_STRINGLIST(ITEMDEFNAMELIST, part);
                    ASSERT_GE(item, 0) << part << " of " << name << " is no item";
                    if (name.find('#') == std::string::npos) {
                        EXPECT_GE(ITEMS[item].PASSIVEDEF, 0) << name << " has no passive to drop";
                    }
                }
            }
    }
    EXPECT_GE(drops, 1) << "the demo shows an item drop";
    EXPECT_GE(containers, 1) << "and a container of several";
    clear_mission(MISSION);
}

// The level templates are found among the tree's mission files (plain or scrambled) and build
// without a warning and without a dropped element; every element of the first level is placed.
void expect_level_templates_build() {
    MYRANDOMHOOKS.clock_seed_source = [] { return uint32_t{4711}; };
    for (int32_t level : {0, 99}) {
        SCOPED_TRACE(level);
        AGAME = GAMETYP{};
        AGAME.PLAYERLEVEL = level;
        ASSERT_EQ(BUILD_LEVEL(nullptr), 0);
        ASSERT_FALSE(ISERROR()) << error_message();
        EXPECT_EQ(MISSION.NAM[1].rfind(level_tag(level), 0), 0u) << MISSION.NAM[1];
        int32_t elements = 0;
        for (int32_t k = 0; k < MISSION.WAVEN; k++)
            if (MISSION.WAVES[k].WAVENAME.rfind("E", 0) == 0) {
                EXPECT_TRUE(MISSION.WAVES[k].ACTIVATEINIT) << MISSION.WAVES[k].WAVENAME;
                elements++;
            }
        EXPECT_EQ(elements, level == 0 ? 4 : 1);
        EXPECT_EQ(WARNINGCOUNTER(), 0);
    }
    MYRANDOMHOOKS = MYRANDOM_HOOKS{};
    AGAME = GAMETYP{};
    clear_mission(MISSION);
    clear_mission(TEMPMISSION);
}

void check_tree(const DEMOTREETYP& TREE) {
    ASSERT_TRUE(TREE.loaded) << error_message();
    expect_demo_fx_sprites();

    LOAD_STDKEYS();
    EXPECT_EQ(GAMECTRLKEYSTD[0][GAMECTRL_AHEAD], 26);  // W
    EXPECT_EQ(GAMECTRLKEYSTD[0][GAMECTRL_FIRE], 518);  // left mouse button
    EXPECT_EQ(GAMECTRLKEYSTD[1][GAMECTRL_FIRE], 529);  // the pad's right trigger
    EXPECT_EQ(GAMECTRLKEYSTD[1][GAMECTRL_MENU], 542);  // its start button
    // The break-off hint names the menu key: bound in both rows (the pad's above).
    EXPECT_EQ(GAMECTRLKEYSTD[0][GAMECTRL_MENU], 41);  // Escape
    EXPECT_FALSE(GET_KEYNAME(GAMECTRLKEYSTD[0][GAMECTRL_MENU]).empty());
    LOAD_CFG();
    SAVE_CFG();
    LOAD_CFG();

    GET_CAMPAIGNS(0);
    ASSERT_FALSE(ISERROR()) << error_message();
    ASSERT_GE(SYSCAMPAIGN, 0);
    SET_CAMPAIGN(SYSCAMPAIGN);
    EXPECT_TRUE(CMPHEAD.CMPSYSTEM);
    EXPECT_GE(CMPHEAD.CMPRACE, 0);
    // What the menus, the tools, the database, the intro and the outro load.
    ASSERT_GE(CMPHEAD.EPIN, 5);
    const int32_t missions[][2] = {{0, 0}, {0, 1}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {4, 0}};
    for (const auto& em : missions) {
        std::string name = GET_MISFILENAME(em[0], em[1]);
        EXPECT_TRUE(mission_file_name_ok(name)) << em[0] << "/" << em[1];
        std::string file = DEVPLACE ? name : text_ctx_name(name);
        EXPECT_TRUE(file_exists(text_resolve_path(FILES[FID_MIS].DIRNAME + "/" + file))) << file;
    }

    LOAD_KRGAME();
    EXPECT_EQ(KRGAME.LVL, 0);
    READ_MAXLEVEL();
    EXPECT_EQ(MAXLEVEL, 0);
    READ_DISCOVERSTATE();
    expect_item_drops_of_items();
    expect_level_templates_build();

    for (const std::string& item : PRESETITEMS) EXPECT_GE(SEARCH_STRINGLIST(ITEMDEFNAMELIST, item), 0) << item;
    for (int32_t level : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 99}) {
        INIT_INV(INVENTORY);
        INIT_AMMO(AMMOSTORE);
        READ_ITEMPRESETS(level);
        // Every new run starts with a loaded weapon.
        EXPECT_EQ(INVENTORY[0].ITEM, SEARCH_STRINGLIST(ITEMDEFNAMELIST, PRESETITEMS[0])) << level;
        EXPECT_GT(INVENTORY[0].MAGAZINE, 0) << level;
        EXPECT_GT(AMMOSTORE[0], 0) << level;
    }

    EXPECT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}

}  // namespace

TEST(DemoDataGame, SettingsCampaignsAndRunFilesLoadInBothTrees) {
    for (const char* tree : {"/tree/dev", "/tree/normal"}) {
        SCOPED_TRACE(tree);
        FatalTrap trap;
        DEMOTREETYP T;
        T.DIR = std::string(KR_BINARY_DIR) + tree;
        ASSERT_TRUE(file_exists(T.DIR)) << "the build makes " << T.DIR;
        copy_demo_tree(T);
        load_demo_tree(T);
        check_tree(T);
        unload_demo_tree(T);
    }
}
