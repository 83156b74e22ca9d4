// The store unit against our fake store library (tests/framework/fakestore): loaded from a
// file at run time, scripted through its fakestore_* functions, and absent or incomplete.
#include "framework/steam.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/fakestore/fakestore_client.h"
#include "framework/mylog.h"
#include "support/krtest.h"

namespace {

// The same id goes to STEAM_INIT and into the scripted replies. Replies for another game are built
// from it, such as APPID + 1.
constexpr uint32_t APPID = 480;

struct StoreTest : testing::Test {
    TempDir dir;
    fake_store fake;

    void SetUp() override { LOGCREATE(dir.path, "log.txt"); }
    // STEAM_EXIT comes first because it still calls into the library (UnregisterCallback,
    // Shutdown), so the fake may be closed only afterwards. The file name is a global and is
    // cleared so that it does not leak into the next test.
    void TearDown() override {
        STEAM_EXIT();
        steam_library_file.clear();
        fake.close();
        reset_mylog();
    }
    // Both sides get the same path. The loader keeps one copy of a library per process, so what a
    // test scripts through fake is what the unit meets when it opens the file itself.
    void use(const char* PATH) {
        fake.open(PATH);
        steam_library_file = PATH;
    }
    // A store whose user has StatVersion VERSION and NUMLOSSES losses, answering for our id.
    void script(int32_t VERSION, int32_t NUMLOSSES) {
        // Result 1 is the one the unit accepts as success. A test wanting another game or result
        // calls set_reply again after script, as the last call holds.
        fake.set_reply(APPID, 1);
        fake.set_stat("StatVersion", VERSION);
        fake.set_stat("NumLosses", NUMLOSSES);
    }
    // Started, and the first statistics delivered.
    void start_with_stats() {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's
        // later checks still run and may fail as a consequence.
        ASSERT_EQ(STEAM_INIT(APPID), 1);
        STEAM_UPDATE();
        ASSERT_TRUE(STATS_INITIALIZED);
    }
    std::vector<std::string> log() { return log_texts(dir.path + "/log.txt"); }
    // Counts entries equal to TEXT as a whole, not those that merely contain it, and reads the
    // file anew at each call.
    int logged(const std::string& TEXT) {
        std::vector<std::string> l = log();
        return static_cast<int>(std::count(l.begin(), l.end(), TEXT));
    }
};

}  // namespace

TEST_F(StoreTest, WithoutTheLibraryEveryCallIsIdle) {
    struct place {
        const char* what;
        std::string file;
    };
    // Beside the test program there is no store library; nor in the empty folder.
    for (const place& p : {place{"beside the program", ""}, place{"named file", dir.path + "/libsteam_api.so"}}) {
        SCOPED_TRACE(p.what);
        steam_library_file = p.file;
        EXPECT_EQ(STEAM_INIT(APPID), 0);
        EXPECT_EQ(logged("no steam_api.dll found"), 1);
        EXPECT_EQ(GET_ISTAT(1), -1);
        EXPECT_EQ(GET_ISTAT(0), -1);
        SETANDSTORE_ACHIEVEMENT(3);
        INCANDSTORE_ISTAT(1);
        STEAM_UPDATE();
        STEAM_DEBUGUSERSTATS();
        EXPECT_FALSE(STEAM_INITIALIZED);
        EXPECT_FALSE(STATS_INITIALIZED);
        EXPECT_FALSE(ACHIEVEMENTS[3].M_BACHIEVED);
        STEAM_EXIT();
        // The second round again expects exactly one "no steam_api.dll found", so it needs a log
        // without the first round's entry.
        LOGCREATE(dir.path, "log.txt");
    }
}

TEST_F(StoreTest, ABuildForNoStoreDoesNotLookForTheLibrary) {
    use(KR_FAKESTORE);
    EXPECT_EQ(STEAM_INIT(0), 0);
    EXPECT_EQ(fake.count("Init"), 0);
    // The library is present and loadable here, so a null handle shows that id 0 ends the start
    // before any attempt to open it.
    EXPECT_EQ(STEAMLIB_HANDLE, nullptr);
}

// The copy is stored in mixed case and asked for in lower case. On a file system that tells case
// apart, opening the exact name fails, so the start succeeds only if the unit compares names
// without regard to case.
TEST_F(StoreTest, LibraryNameIsFoundWhateverItsCase) {
    std::filesystem::copy_file(KR_FAKESTORE, dir.path + "/LibSteam_API.so");
    steam_library_file = dir.path + "/libsteam_api.so";
    EXPECT_EQ(STEAM_INIT(APPID), 1);
    EXPECT_EQ(logged("steam_api.dll loaded"), 1);
}

// All functions must be resolved before the first one is called. One missing name drops the whole
// library: the handle is null again, and later calls find nothing to talk to.
TEST_F(StoreTest, ALibraryLackingAFunctionIsNotUsedAtAll) {
    use(KR_FAKESTORE_LACKING);
    script(0, 4);
    EXPECT_EQ(STEAM_INIT(APPID), 0);
    EXPECT_EQ(logged("steam_api.dll lacks SteamAPI_ISteamUserStats_ResetAllStats, store features off"), 1);
    EXPECT_EQ(fake.call_lines(), std::vector<std::string>{});  // not even started
    EXPECT_EQ(STEAMLIB_HANDLE, nullptr);
    STEAM_UPDATE();
    STEAM_DEBUGUSERSTATS();
    EXPECT_EQ(GET_ISTAT(1), -1);
    EXPECT_EQ(fake.call_lines(), std::vector<std::string>{});
}

TEST_F(StoreTest, AStoreThatDoesNotStartLeavesTheFeaturesOff) {
    use(KR_FAKESTORE);
    script(1, 4);
    fake.fail("Init");
    EXPECT_EQ(STEAM_INIT(APPID), 0);
    EXPECT_EQ(logged("steamapi_init failed"), 1);
    STEAM_UPDATE();
    EXPECT_EQ(GET_ISTAT(1), -1);
    // Init is the only call recorded although STEAM_UPDATE and GET_ISTAT followed, so neither
    // reaches a store that did not start. For the same reason STEAM_EXIT must not send a Shutdown.
    EXPECT_EQ(fake.call_lines(), std::vector<std::string>{"Init"});
    STEAM_EXIT();
    EXPECT_EQ(fake.count("Shutdown"), 0);
}

TEST_F(StoreTest, StartAndExitTalkToTheStoreInOrder) {
    use(KR_FAKESTORE);
    script(1, 4);
    ASSERT_EQ(STEAM_INIT(APPID), 1);
    EXPECT_TRUE(STEAM_INITIALIZED);
    EXPECT_EQ(STEAM_APPID, APPID);
    // The order matters: interfaces are fetched before they are used, and both callbacks are
    // registered before RequestCurrentStats, so the answer cannot come while nobody listens.
    std::vector<std::string> expected = {
        "Init",
        "CreateInterface SteamClient019",
        "GetISteamFriends SteamFriends017 3 7",
        "GetISteamUtils SteamUtils009 7",
        "GetISteamUserStats STEAMUSERSTATS_INTERFACE_VERSION011 3 7",
        "RegisterCallback 331",
        "RegisterCallback 1101",
        "RequestCurrentStats",
    };
    EXPECT_EQ(fake.call_lines(), expected);
    EXPECT_EQ(logged("user stats requested"), 1);
    EXPECT_EQ(logged("steam_api.dll loaded"), 1);
    // Dropping the calls made at the start leaves only those of STEAM_EXIT to compare. Callbacks
    // must be unregistered while the store is still running, hence before Shutdown.
    fake.clear_calls();
    STEAM_EXIT();
    expected = {"UnregisterCallback 331", "UnregisterCallback 1101", "Shutdown"};
    EXPECT_EQ(fake.call_lines(), expected);
    EXPECT_EQ(fake.registered(331) + fake.registered(1101), 0);
    EXPECT_EQ(logged("steam done"), 1);
    EXPECT_FALSE(STEAM_INITIALIZED);
}

TEST_F(StoreTest, ARequestThatFailsIsLogged) {
    use(KR_FAKESTORE);
    fake.fail("RequestCurrentStats");
    // A failed request does not undo the start: STEAM_INIT still returns 1, and only the
    // statistics stay unavailable.
    EXPECT_EQ(STEAM_INIT(APPID), 1);
    EXPECT_EQ(logged("user stats could not be requested"), 1);
    STEAM_UPDATE();
    EXPECT_FALSE(STATS_INITIALIZED);
}

TEST_F(StoreTest, StatisticsArriveOnlyForOurGameAndASuccessfulResult) {
    struct reply {
        uint64_t game;
        int32_t result;
        bool taken;
    };
    // The last id is 4294967776, whose low 32 bits are again 480. A comparison that cut the 64-bit
    // game id down to 32 bits would wrongly take that reply.
    for (const reply& r : {reply{APPID, 1, true}, reply{APPID + 1, 1, false}, reply{APPID, 2, false},
                           reply{APPID + (1ull << 32), 1, false}}) {
        SCOPED_TRACE(std::to_string(r.game) + " " + std::to_string(r.result));
        use(KR_FAKESTORE);
        script(1, 4);
        fake.set_reply(r.game, r.result);
        fake.set_achievement("ACH_BOTTOM_OF_STAIRS", 1);
        ASSERT_EQ(STEAM_INIT(APPID), 1);
        EXPECT_EQ(GET_ISTAT(1), -1);  // not yet arrived
        STEAM_UPDATE();
        EXPECT_EQ(STATS_INITIALIZED, r.taken);
        EXPECT_EQ(GET_ISTAT(1), r.taken ? 4 : -1);
        EXPECT_EQ(ACHIEVEMENTS[3].M_BACHIEVED, r.taken);
        EXPECT_EQ(fake.count("size mismatch 1101 24"), 0);
        STEAM_EXIT();
        dlclose(fake.handle);
        fake.handle = nullptr;
    }
}

TEST_F(StoreTest, OverlayFlagFollowsTheStore) {
    use(KR_FAKESTORE);
    ASSERT_EQ(STEAM_INIT(APPID), 1);
    fake.queue_overlay(1);
    // A queued event changes nothing by itself; the flag moves only when STEAM_UPDATE delivers the
    // callback.
    EXPECT_FALSE(STEAM_OVERLAY);
    STEAM_UPDATE();
    EXPECT_TRUE(STEAM_OVERLAY);
    fake.queue_overlay(0);
    STEAM_UPDATE();
    EXPECT_FALSE(STEAM_OVERLAY);
}

TEST_F(StoreTest, AnAchievementIsUnlockedOnceAndOnlyWhenStored) {
    use(KR_FAKESTORE);
    script(1, 0);
    fake.set_achievement("ACH_BOTTOM_OF_STAIRS", 1);
    start_with_stats();
    fake.clear_calls();

    SETANDSTORE_ACHIEVEMENT(3);  // unlocked at the store already
    // These two indexes lie just outside either end of the table and must be refused before
    // anything is read or sent.
    SETANDSTORE_ACHIEVEMENT(-1);
    SETANDSTORE_ACHIEVEMENT(NUM_ACHIEVEMENTS);
    EXPECT_EQ(fake.call_lines(), std::vector<std::string>{});

    // SetAchievement succeeds here and only the storing fails, so the local flag must wait for
    // StoreStats. Were it set earlier, the retry below would be skipped as already unlocked.
    fake.fail("StoreStats");
    SETANDSTORE_ACHIEVEMENT(5);
    EXPECT_FALSE(ACHIEVEMENTS[5].M_BACHIEVED);
    // Removes the scripted failure and also the calls recorded so far. The final comparison
    // therefore sees one SetAchievement and one StoreStats: those of the successful retry, with
    // nothing added by the third call.
    fake.reset();
    script(1, 0);
    SETANDSTORE_ACHIEVEMENT(5);  // tried again, since the store never confirmed
    EXPECT_TRUE(ACHIEVEMENTS[5].M_BACHIEVED);
    EXPECT_EQ(fake.achievement("ACH_FIRST_SAVEPOINT"), 1);
    SETANDSTORE_ACHIEVEMENT(5);
    EXPECT_EQ(fake.call_lines(), (std::vector<std::string>{"SetAchievement ACH_FIRST_SAVEPOINT", "StoreStats"}));
}

TEST_F(StoreTest, IncrementChangesTheLocalValueOnlyWhenSetAndStored) {
    struct increment_case {
        const char* failing;
        int32_t local;
        std::vector<std::string> calls;
    };
    // Each round starts from 4 and tries to send 5. If SetStat fails, StoreStats is not called; if
    // StoreStats fails, the local value stays 4 even though the store was handed 5.
    std::vector<increment_case> cases = {
        {"", 5, {"SetStat NumLosses 5", "StoreStats"}},
        {"SetStat", 4, {"SetStat NumLosses 5"}},
        {"StoreStats", 4, {"SetStat NumLosses 5", "StoreStats"}},
    };
    for (const increment_case& c : cases) {
        SCOPED_TRACE(c.failing);
        use(KR_FAKESTORE);
        script(1, 4);
        start_with_stats();
        fake.clear_calls();
        if (*c.failing) fake.fail(c.failing);
        INCANDSTORE_ISTAT(1);
        EXPECT_EQ(GET_ISTAT(1), c.local);
        EXPECT_EQ(fake.call_lines(), c.calls);
        STEAM_EXIT();
        // The next round needs an unscripted library: a SetStat failure left over from the second
        // round would stop the third before StoreStats. The handle is nulled because it is no
        // longer valid after dlclose.
        dlclose(fake.handle);
        fake.handle = nullptr;
    }
}

// A statistic that could not be read holds nothing of the user's: counting on from it would
// overwrite the stored count.
TEST_F(StoreTest, AStatisticThatFailedToReadIsNeitherShownNorWritten) {
    use(KR_FAKESTORE);
    script(1, 57);
    // The failure is limited to one statistic, so StatVersion still reads as 1 while NumLosses
    // gives -1. Whether a value was read is thus kept for each statistic, not for the whole
    // delivery.
    fake.fail("GetStat NumLosses");
    start_with_stats();
    fake.clear_calls();
    EXPECT_EQ(GET_ISTAT(1), -1);
    EXPECT_EQ(GET_ISTAT(0), 1);
    INCANDSTORE_ISTAT(1);
    EXPECT_EQ(fake.call_lines(), std::vector<std::string>{});
    EXPECT_EQ(fake.stat("NumLosses"), 57);
    EXPECT_EQ(GET_ISTAT(-1), -1);
    EXPECT_EQ(GET_ISTAT(NUM_STATS), -1);
}

TEST_F(StoreTest, CheckLogsEveryStatisticAndAchievementOnce) {
    use(KR_FAKESTORE);
    script(1, 4);
    fake.set_achievement("ACH_BOTTOM_OF_STAIRS", 1);
    // The leading digit of a logged line tells whether the read succeeded: this achievement is
    // logged with 0, while ACH_DEAD_LAZARUS, read but not achieved, has 1.
    fake.fail("GetAchievement ACH_DEAD_CAT");
    ASSERT_EQ(STEAM_INIT(APPID), 1);
    STEAM_DEBUGUSERSTATS();  // nothing has arrived: waits
    // A call that comes too early must not use up the single check; otherwise nothing would be
    // logged once the statistics arrive.
    EXPECT_FALSE(STATS_DEBUGED);
    STEAM_UPDATE();
    STEAM_DEBUGUSERSTATS();
    STEAM_DEBUGUSERSTATS();
    for (const char* line : {"1 STAT 0: StatVersion ival 1", "1 STAT 1: NumLosses ival 4",
                             "1 ACH 0: ACH_DEAD_LAZARUS achieved 0", "0 ACH 1: ACH_DEAD_CAT achieved 0",
                             "1 ACH 3: ACH_BOTTOM_OF_STAIRS achieved 1", "1 ACH 16: ACH_BEAT_SPITTERS achieved 0"})
        EXPECT_EQ(logged(line), 1) << line;
    EXPECT_EQ(fake.count("ResetAllStats 1"), 0);
}

TEST_F(StoreTest, OnlyAnOlderStatVersionThatWasReadResetsTheStore) {
    struct version_case {
        const char* what;
        int32_t stored;
        const char* failing;
        bool reset;
    };
    // The program's version is 1, so only a stored 0 counts as older. The last case also holds 0
    // but fails to read it: an unknown version must not wipe the user's data.
    std::vector<version_case> cases = {
        {"version 0", 0, "", true},
        {"current version", 1, "", false},
        {"newer program's version", 2, "", false},
        {"version not readable", 0, "GetStat StatVersion", false},
    };
    for (const version_case& c : cases) {
        SCOPED_TRACE(c.what);
        LOGCREATE(dir.path, "log.txt");
        use(KR_FAKESTORE);
        script(c.stored, 9);
        fake.set_achievement("ACH_DEAD_LAZARUS", 1);
        if (*c.failing) fake.fail(c.failing);
        start_with_stats();
        STEAM_DEBUGUSERSTATS();
        EXPECT_EQ(fake.count("ResetAllStats 1"), c.reset ? 1 : 0);
        EXPECT_EQ(logged("all steam stats reset"), c.reset ? 1 : 0);
        EXPECT_EQ(logged("new stat version stored"), c.reset ? 1 : 0);
        EXPECT_EQ(fake.achievement("ACH_DEAD_LAZARUS"), c.reset ? 0 : 1);
        if (c.reset) {
            EXPECT_EQ(fake.stat("StatVersion"), 1);
            EXPECT_EQ(GET_ISTAT(0), 1);
            // One request comes from STEAM_INIT, the other follows the reset to fetch the values
            // anew. The next STEAM_UPDATE delivers them, and NumLosses goes from 9 to 0.
            EXPECT_EQ(logged("user stats requested"), 2);
            STEAM_UPDATE();  // the reset values come back
            EXPECT_EQ(GET_ISTAT(1), 0);
            EXPECT_FALSE(ACHIEVEMENTS[0].M_BACHIEVED);
            STEAM_DEBUGUSERSTATS();
            EXPECT_EQ(fake.count("ResetAllStats 1"), 1);
        } else {
            EXPECT_EQ(fake.count("SetStat StatVersion 1"), 0);
        }
        STEAM_EXIT();
        dlclose(fake.handle);
        fake.handle = nullptr;
    }
}

TEST_F(StoreTest, AFailedResetStopsTheMigration) {
    use(KR_FAKESTORE);
    script(0, 9);
    fake.fail("ResetAllStats");
    start_with_stats();
    STEAM_DEBUGUSERSTATS();
    EXPECT_EQ(logged("steam stats could not be reset"), 1);
    EXPECT_EQ(logged("all steam stats reset"), 0);
    // Version 1 may be written only after the reset worked. Otherwise the old count of 9 would
    // stand under the new version, and no later check would see it as outdated.
    EXPECT_EQ(fake.count("SetStat StatVersion 1"), 0);
    EXPECT_EQ(GET_ISTAT(0), 0);
}
