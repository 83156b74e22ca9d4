// Mission play on the demo tree of the build, loaded once for a whole suite: each test starts
// with the mission hooks at their defaults and the game running, and afterwards the hooks, the
// clocks, the pause and the log are put back; the world built on the tree is emptied before the
// tree is unloaded.  A suite that writes into the tree copies it first (copy_demo_tree).
#pragma once
#include <SDL.h>

#include <memory>

#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/levelbuild.h"
#include "game/campaign/runrecord.h"
#include "game/play/missionplay.h"
#include "model/kormain.h"
#include "support/datadir_fixture.h"
#include "support/krtest.h"
#include "world/world.h"

class DemoPlay : public testing::Test {
public:
    static void SetUpTestSuite() {
        tree = DEMOTREETYP{};
        load_demo_tree(tree);
    }
    static void TearDownTestSuite() {
        if (tree.loaded) {
            init_world_pools();
            reset_world_sound();
        }
        unload_demo_tree(tree);
    }
    // A suite's own set-up starts with ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp()).
    void SetUp() override {
        ASSERT_TRUE(tree.tree_ok) << "the build makes " << tree.DIR;
        ASSERT_TRUE(tree.loaded) << error_message();
        reset_mission_hooks();
        PLAY.GAMEPAUSED = 0;
    }
    void TearDown() override {
        reset_mission_hooks();
        TIMERHOOKS.tick_source = TIMER_HOOKS{}.tick_source;
        MYRANDOMHOOKS = MYRANDOM_HOOKS{};
        PLAY.GAMEPAUSED = 0;
        TIMER_PAUSE(1, false);
        reset_mylog();
    }
    static inline DEMOTREETYP tree;
};

// Mission play on a copy of the demo tree, for a suite whose play writes into the tree (a lost
// ship goes into the campaign's statistics), with fatal errors caught for the whole suite.
class CopiedDemoPlay : public DemoPlay {
public:
    static void SetUpTestSuite() {
        trap = std::make_unique<FatalTrap>();
        tree = DEMOTREETYP{};
        copy_demo_tree(tree);
        load_demo_tree(tree);
    }
    static void TearDownTestSuite() {
        DemoPlay::TearDownTestSuite();
        trap.reset();
    }
    static inline std::unique_ptr<FatalTrap> trap;
};

// Level LEVEL of a new run built from the system campaign's template; the fatal error it raised,
// "" when none.
inline std::string build_run_level(int32_t LEVEL) {
    return fatal_message([LEVEL] {
        GET_CAMPAIGNS(0);
        SET_CAMPAIGN(SYSCAMPAIGN);
        AGAME = GAMETYP{};
        AGAME.PLAYERLEVEL = LEVEL;
        EXPECT_EQ(BUILD_LEVEL(nullptr), 0);
    });
}
