// The template import over the demo data as the game loads it: every mission of both campaigns
// reads, the lists offer the templates of both campaigns in campaign and file order, and the
// region name both campaigns hold comes from the later one, the user campaign.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/campaignorganiser.h"
#include "editor/mapedit.h"
#include "editor/templateimport.h"
#include "game/campaign/campaigns.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "support/datadir_fixture.h"

namespace {

using lines = std::vector<std::string>;

MISSIONTYP before;  // records are too big for the stack

struct DemoTemplates : DataFolder {
    DEMOTREETYP tree;
    void SetUp() override {
        DataFolder::SetUp();
        ASSERT_TRUE(file_exists(tree.DIR)) << "the build makes " << tree.DIR;
        copy_demo_tree(tree);
        load_demo_tree(tree);
        ASSERT_TRUE(tree.loaded) << error_message();
        GET_CAMPAIGNS(0);
        ASSERT_FALSE(ISERROR()) << error_message();
        ASSERT_EQ(CAMPAIGNDEFNAMELIST.N, 2);
        ASSERT_EQ(CAMPAIGNDEFNAMELIST.LIST[0], "main");
        ASSERT_EQ(CAMPAIGNDEFNAMELIST.LIST[1], "frontier");
        SET_CAMPAIGN(1);
        // The map sampler is the edited mission.
        clear_mission(MISSION);
        ASSERT_TRUE(LOADMISSION("workshop.mis")) << error_message();
        TEMPMISSION = MISSION;
        clear_editor_clipboards();
        RESETWARNING();
    }
    void TearDown() override {
        clear_editor_clipboards();
        unload_demo_tree(tree);
        DataFolder::TearDown();
    }
    static lines offered(int32_t KIND, lines& BROKEN) {
        list_templates(KIND, BROKEN);
        return lines(TEXTBUFF, TEXTBUFF + TEXTBUFFN);
    }
};

}  // namespace

TEST_F(DemoTemplates, BothCampaignsOfferTheirTemplatesAndTheLaterSuppliesTheSharedName) {
    lines broken;
    EXPECT_EQ(offered(TK_REGION, broken), (lines{"raider_pair", "raider_pair", "relay_post"}));
    EXPECT_EQ(offered(TK_ENVIRONMENT, broken), (lines{"Dust", "Rocks"}));
    EXPECT_EQ(broken, lines{}) << "every demo mission reads";
    EXPECT_EQ(MISSION.NAM[1], "Map sampler");
    EXPECT_EQ(CAMPAIGN, 1);

    ASSERT_TRUE(import_template(TK_REGION, "raider_pair", broken));
    EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTYP, ME_REGION);
    const WAVETYP& w = EDITORCLIPBOARD.GLOBBUFFWAVE;
    EXPECT_EQ(w.OBJN, 2) << "the user campaign's pair, not the system campaign's three";
    EXPECT_EQ(w.OBJS[0].X, -150);
    EXPECT_EQ(w.OBJS[1].X, 150);

    // Spawners only: the sampler's fields stay.
    before = TEMPMISSION;
    ASSERT_TRUE(import_template(TK_ENVIRONMENT, "Dust", broken));
    EXPECT_EQ(TEMPMISSION.SPAWNERN, 3);
    EXPECT_EQ(SPAWNNAMELIST.LIST[static_cast<size_t>(TEMPMISSION.SPAWNER[2].TYP)], "sp_far_rocks");
    EXPECT_EQ(TEMPMISSION.ASTN, before.ASTN);
    EXPECT_TRUE(std::equal(std::begin(TEMPMISSION.AST), std::end(TEMPMISSION.AST), std::begin(before.AST)));
    // Fields only: the spawners just taken stay.
    ASSERT_TRUE(import_template(TK_ENVIRONMENT, "Rocks", broken));
    EXPECT_EQ(TEMPMISSION.SPAWNERN, 3);
    EXPECT_EQ(TEMPMISSION.ASTN, 2);
    EXPECT_NE(TEMPMISSION.AST[0].X, before.AST[0].X);
    EXPECT_EQ(broken, lines{});
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}
