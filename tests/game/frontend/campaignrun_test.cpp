// The campaign run over fakes of the level builder, the mission play loop, the mission loader,
// the debriefing and the store: lore recorded once, a loss or the one-off level clearing the
// stored run, a win storing it on disk at once, the outro after the last level, the debriefing's
// way back to the menu and the achievements.
#include "game/frontend/campaignrun.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "framework/fakestore/fakestore_client.h"
#include "framework/myerror.h"
#include "framework/sdlinit.h"
#include "framework/steam.h"
#include "game/campaign/runrecord.h"
#include "menuframe_fixture.h"
#include "model/kormission.h"
#include "model/play.h"

using menutest::MenuDir;

namespace {

std::vector<int32_t> achievements;
std::vector<int32_t> debrief_codes;  // what each debriefing leaves; 1 when the list is used up
int32_t builds = 0;
std::vector<int32_t> lore_read;  // regions whose lore the player reads in each play

int32_t fake_build(void*) {
    builds++;
    MISSION.WAVEN = 10;
    for (int32_t i = 0; i < 10; i++) MISSION.WAVES[i].READ = false;
    SIGNALQUIT();
    return 0;
}
// A builder that finds no template: the error is only flagged on the worker.
int32_t failing_build(void*) {
    builds++;
    DOERROR("level mission L03 not found");
    SIGNALQUIT();
    return -1;
}
void fake_achievement(int32_t N) { achievements.push_back(N); }
void fake_debriefing() {
    int32_t c = 1;
    if (!debrief_codes.empty()) {
        c = debrief_codes.front();
        debrief_codes.erase(debrief_codes.begin());
    }
    close_screen(c);
}

struct CampaignRun : MenuDir {
    static void playing(int32_t MODE) {
        fake_game(MODE);
        if (MODE == M_ACTION)
            for (int32_t r : lore_read) MISSION.WAVES[r].READ = true;
    }
    void SetUp() override {
        MenuDir::SetUp();
        achievements.clear();
        debrief_codes.clear();
        lore_read.clear();
        builds = 0;
        CAMPAIGNRUNHOOKS.BUILD_LEVEL = fake_build;
        CAMPAIGNRUNHOOKS.DEBRIEFING = fake_debriefing;
        CAMPAIGNRUNHOOKS.SETANDSTORE_ACHIEVEMENT = fake_achievement;
        MENUFRAMEHOOKS.GAME = playing;
        for (auto& l : LOREDISCOVERSTATE)
            for (int32_t& v : l) v = 0;
        MAXLEVEL = 0;
        RESET_KRGAME();
    }
    void TearDown() override {
        reset_campaignrun();
        MenuDir::TearDown();
    }
    static int count_lines(const std::string& PATH, const std::string& LINE) {
        std::ifstream f(PATH);
        std::string l;
        int n = 0;
        while (std::getline(f, l)) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            if (l == LINE) n++;
        }
        return n;
    }
    void run_from(int32_t LEVEL, std::vector<int32_t> OUTCOMES) {
        AGAME.PLAYERLEVEL = LEVEL;
        outcomes = std::move(OUTCOMES);
        calls.clear();
        GAMELOOP();
        ASSERT_FALSE(ISERROR()) << error_message();
    }
    // The stored run as the next program start reads it.
    static int32_t stored_level() {
        KRGAME.LVL = -5;
        LOAD_KRGAME();
        return KRGAME.LVL;
    }
};

}  // namespace

TEST_F(CampaignRun, LoreOfARegionIsRecordedOnceAndALossClearsTheStoredRun) {
    KRGAME.LVL = 3;
    WRITE_KRGAME();
    lore_read = {7};
    run_from(3, {OUTCOME_LOST});
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(count_lines("campaign/stats.txt", "lore_03_07: 1"), 1);
    EXPECT_EQ(LOREDISCOVERSTATE[3][7], 2);
    EXPECT_EQ(stored_level(), 0);

    // Played again the region starts read, and nothing is written twice.
    run_from(3, {OUTCOME_LOST});
    EXPECT_EQ(count_lines("campaign/stats.txt", "lore_03_07: 1"), 1);
    EXPECT_TRUE(achievements.empty());
}

TEST_F(CampaignRun, AWinStoresTheRunOnDiskAndTheDebriefingMayEndIt) {
    debrief_codes = {0};
    run_from(0, {OUTCOME_WON, OUTCOME_WON});
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(achievements, std::vector<int32_t>{3});
    EXPECT_EQ(AGAME.PLAYERLEVEL, 1);
    EXPECT_EQ(stored_level(), 1);
    EXPECT_EQ(MAXLEVEL, 1);
    EXPECT_EQ(count_lines("campaign/stats.txt", "maxlevel: 1"), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"play 1", "load 0:0/1", "play 3"}));
}

TEST_F(CampaignRun, WinsGoOnToTheNextLevelUntilALoss) {
    run_from(4, {OUTCOME_WON, OUTCOME_WON, OUTCOME_LOST});
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(achievements, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(MAXLEVEL, 6);
    EXPECT_EQ(stored_level(), 0);
}

TEST_F(CampaignRun, WinningTheLastLevelPlaysTheOutroThenTheDebriefing) {
    run_from(9, {OUTCOME_WON, OUTCOME_WON});
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(achievements, std::vector<int32_t>{12});
    EXPECT_EQ(calls, (std::vector<std::string>{"play 1", "load 0:4/0", "play 2", "load 0:0/1", "play 3"}));
    EXPECT_EQ(stored_level(), 10);
    EXPECT_EQ(MAXLEVEL, 10);
}

TEST_F(CampaignRun, TheOneOffLevelEndsTheRunWonOrLostAndRecordsNoLore) {
    for (int32_t outcome : {OUTCOME_WON, OUTCOME_LOST}) {
        SCOPED_TRACE(outcome);
        KRGAME.LVL = 5;
        WRITE_KRGAME();
        builds = 0;
        lore_read = {2};
        run_from(99, {outcome, OUTCOME_WON});
        EXPECT_EQ(builds, 1);
        EXPECT_EQ(stored_level(), 0);
        EXPECT_EQ(AGAME.PLAYERLEVEL, 99);
        EXPECT_TRUE(achievements.empty());
    }
    EXPECT_EQ(count_lines("campaign/stats.txt", "lore_99_02: 1"), 0);
}

TEST_F(CampaignRun, DiscoveriesAreWrittenShipsPassivesItemsAndReadBackRecorded) {
    set_list(SHIPNAMELIST, {"sh_a", "sh_b", "sh_c"});
    set_list(PASSIVENAMELIST, {"pa_x", "pa_y"});
    SHIPARRAY.assign(3, SHIPMODELTYP{});
    PASSIVEARRAY.assign(2, PASSIVEMODELTYP{});
    SHIPARRAY[0].DISCOVERSTATE = 1;  // found, but no enemy of the catalogue
    SHIPARRAY[1].DISCOVERSTATE = 1;
    PASSIVEARRAY[0].DISCOVERSTATE = 1;  // the same for a passive
    PASSIVEARRAY[1].DISCOVERSTATE = 1;
    ENEMYN = 1;
    ENEMIES[0] = {};
    ENEMIES[0].DEFS = "sh_b, pa_y";
    ITEMN = 3;
    for (int32_t i = 0; i < 3; i++) ITEMS[i] = {};
    ITEMS[0].DEFNAME = "it_new";
    ITEMS[0].DISCOVERSTATE = 1;
    ITEMS[1].DEFNAME = "it_old";
    ITEMS[1].DISCOVERSTATE = 2;
    ITEMS[2].DEFNAME = "it_unseen";
    write_file("campaign/stats.txt", crlf({"keep: 3", "it_old: 1"}));

    debrief_codes = {0};
    run_from(0, {OUTCOME_WON});
    EXPECT_EQ(read_file("campaign/stats.txt"),
              crlf({"keep: 3", "it_old: 1", "maxlevel: 1", "sh_b: 1", "pa_y: 1", "it_new: 1"}));
    EXPECT_EQ(SHIPARRAY[0].DISCOVERSTATE, 1);
    EXPECT_EQ(PASSIVEARRAY[0].DISCOVERSTATE, 1);
    EXPECT_EQ(ITEMS[2].DISCOVERSTATE, 0);

    READ_DISCOVERSTATE();
    EXPECT_EQ(SHIPARRAY[1].DISCOVERSTATE, 2);
    EXPECT_EQ(PASSIVEARRAY[1].DISCOVERSTATE, 2);
    EXPECT_EQ(ITEMS[0].DISCOVERSTATE, 2);
    EXPECT_EQ(ITEMS[1].DISCOVERSTATE, 2);
    EXPECT_EQ(SHIPARRAY[0].DISCOVERSTATE, 0);

    SHIPARRAY.clear();
    PASSIVEARRAY.clear();
    ENEMYN = 0;
    ITEMN = 0;
}

TEST_F(CampaignRun, ABuilderErrorEndsTheProgramWithStatusOneLeavingTheFilesAsTheyWere) {
    KRGAME.LVL = 3;
    WRITE_KRGAME();
    write_file("campaign/stats.txt", crlf({"maxlevel: 3"}));
    CAMPAIGNRUNHOOKS.BUILD_LEVEL = failing_build;
    AGAME.PLAYERLEVEL = 3;
    outcomes = {OUTCOME_WON};
    // The builder runs on a worker of this test's thread, as on the program's.
    const uint64_t mainthread = MAINTHREADID;
    MAINTHREADID = static_cast<uint64_t>(SDL_ThreadID());
    FatalTrap trap;
    std::string halted;
    try {
        GAMELOOP();
    } catch (const HalvornError& e) {
        halted = e.what();
    }
    MAINTHREADID = mainthread;
    EXPECT_EQ(halted, "halt 1");
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(calls.empty());
    reset_myerror();
    EXPECT_EQ(stored_level(), 3);
    EXPECT_EQ(read_file("campaign/stats.txt"), crlf({"maxlevel: 3"}));
}

namespace {

// The run over the real store unit, which talks to the fake store library as to the store.
struct CampaignRunStore : CampaignRun {
    static constexpr uint32_t APPID = 480;
    fake_store fake;
    void SetUp() override {
        CampaignRun::SetUp();
        CAMPAIGNRUNHOOKS.SETANDSTORE_ACHIEVEMENT = SETANDSTORE_ACHIEVEMENT;
        ASSERT_NO_FATAL_FAILURE(fake.open(KR_FAKESTORE));
        steam_library_file = KR_FAKESTORE;
    }
    void TearDown() override {
        STEAM_EXIT();
        steam_library_file.clear();
        fake.close();
        CampaignRun::TearDown();
    }
    // A store session with nothing unlocked yet, the user's statistics arrived.
    void start_store() {
        STEAM_EXIT();
        fake.reset();
        fake.set_reply(APPID, 1);
        ASSERT_EQ(STEAM_INIT(APPID), 1);
        STEAM_UPDATE();
        ASSERT_TRUE(STATS_INITIALIZED);
        fake.clear_calls();
    }
};

}  // namespace

TEST_F(CampaignRunStore, AWonLevelUnlocksItsAchievementAtTheStore) {
    struct Case {
        int32_t level;
        std::vector<int32_t> outcomes;  // the level, then the outro after the last
        const char* unlocked;           // "" for none
    };
    const Case cases[] = {
        {0, {OUTCOME_WON}, "ACH_BOTTOM_OF_STAIRS"},
        {5, {OUTCOME_WON}, "ACH_THIRD_SAVEPOINT"},
        {9, {OUTCOME_WON, OUTCOME_WON}, "ACH_TOP_OF_STAIRS"},
        {4, {OUTCOME_LOST}, ""},
        {99, {OUTCOME_WON}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_NO_FATAL_FAILURE(start_store());
        debrief_codes = {0};
        run_from(c.level, c.outcomes);
        std::vector<std::string> set;
        for (const std::string& l : fake.call_lines())
            if (l.starts_with("SetAchievement ")) set.push_back(l.substr(15));
        if (*c.unlocked == 0) {
            EXPECT_TRUE(set.empty()) << set.front();
            continue;
        }
        EXPECT_EQ(set, std::vector<std::string>{c.unlocked});
        EXPECT_EQ(fake.achievement(c.unlocked), 1);
        // Stored at the store after it was set, so the unlock survives the program.
        const std::vector<std::string> calls = fake.call_lines();
        const auto at = std::find(calls.begin(), calls.end(), std::string("SetAchievement ") + c.unlocked);
        EXPECT_NE(std::find(at, calls.end(), "StoreStats"), calls.end());
    }
}
