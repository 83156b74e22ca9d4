// The relay station's drone bay in play: its showcase mission played headless on a fixed tick
// and seed.  A launch ends its flight as a raider where it stops, hostile to the ship it was
// sent after; it must not blow up instead, and the bay launches no faster than its gun reloads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "demoplay_fixture.h"
#include "framework/myrandom.h"
#include "framework/mystringlist.h"
#include "framework/timer.h"
#include "game/play/missionplay.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "model/play.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

constexpr uint32_t FRAMEMS = 20;
constexpr int32_t FRAMES = 1500;  // 30 s

struct WATCHTYP {
    int32_t LAUNCH = NONE, RAIDER = NONE;                   // model indices
    std::map<int32_t, std::pair<double, double>> LAUNCHES;  // live launches of the last frame: position
    std::set<int32_t> RAIDERS;                              // live raiders of the last frame
    int32_t LAUNCHED = 0, BORN = 0, FRIENDLY = 0, ASTRAY = 0;
    int32_t FRAME = 0;
};
WATCHTYP watch;
uint32_t fake_ticks = 1000;
MISSIONHOOK phases = nullptr;

uint32_t next_tick() { return fake_ticks += FRAMEMS; }
uint32_t fixed_seed() { return 7; }

// Each frame: a raider that was not there the frame before must stand where a launch of the
// frame before was, and that launch must be gone.
void phases_then_watch() {
    phases();
    std::map<int32_t, std::pair<double, double>> launches;
    std::set<int32_t> raiders;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        const IOBJTYP& O = IOBJS[i];
        if (!is_alive(i)) continue;
        if (O.TYP == MISSLE && O.mis.PMISSLETYP == &MISSLEARRAY[static_cast<size_t>(watch.LAUNCH)]) {
            launches[i] = {O.X, O.Y};
            if (watch.LAUNCHES.count(i) == 0) watch.LAUNCHED++;
        }
        if (O.TYP != SHIP || O.ship.SHIPTYPUS != watch.RAIDER) continue;
        raiders.insert(i);
        // The escort flies from the start; births are counted from the first launch on.
        if (watch.LAUNCHED == 0 || watch.RAIDERS.count(i) != 0) continue;
        watch.BORN++;
        if ((O.FRIENDORFOE & IOBJS[VIEW.REFOBJ].FRIENDORFOE) != 0) watch.FRIENDLY++;
        bool from_launch = false;
        for (const auto& [l, at] : watch.LAUNCHES)
            if (launches.count(l) == 0 && std::hypot(O.X - at.first, O.Y - at.second) < 20) from_launch = true;
        if (!from_launch) watch.ASTRAY++;
    }
    watch.LAUNCHES = launches;
    watch.RAIDERS = raiders;
    if (++watch.FRAME >= FRAMES) PLAY.INGAMESTATE = IGS_STOP;
}

class DroneBay : public CopiedDemoPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        TIMERHOOKS.tick_source = next_tick;
        MYRANDOMHOOKS.clock_seed_source = fixed_seed;
        watch = WATCHTYP{};
        watch.LAUNCH = SEARCH_STRINGLIST(MISSLENAMELIST, "ms_vesk_drone");
        watch.RAIDER = SEARCH_STRINGLIST(SHIPNAMELIST, "sh_vesk_raider");
        ASSERT_GE(watch.LAUNCH, 0);
        ASSERT_GE(watch.RAIDER, 0);
    }
};

TEST_F(DroneBay, ALaunchBecomesARaiderWhereItStopsAndTheBayKeepsToItsReload) {
    ASSERT_EQ(fatal_message([] {
                  GET_CAMPAIGNS(0);
                  SET_CAMPAIGN(SYSCAMPAIGN);
                  LOADMISSION(std::string("en_vesk_relay.") + MISEXTS);
              }),
              "");
    phases = MISSIONHOOKS.CONTROL_MISSIONSCOPE;
    MISSIONHOOKS.CONTROL_MISSIONSCOPE = phases_then_watch;
    VIEW = VIEWS;
    GAME(M_DEMO);
    ASSERT_FALSE(ISERROR()) << error_message();
    ASSERT_EQ(watch.FRAME, FRAMES) << "the showcase ended early";

    std::printf("%d launches, %d raiders born in %d frames\n", watch.LAUNCHED, watch.BORN, watch.FRAME);
    EXPECT_GE(watch.LAUNCHED, 1) << "the bay never launched";
    EXPECT_GE(watch.BORN, 1) << watch.LAUNCHED << " launches, none became a raider";
    EXPECT_EQ(watch.ASTRAY, 0) << "a raider came from nowhere near a launch's end";
    EXPECT_EQ(watch.FRIENDLY, 0) << "a launch became a raider on the side it was sent after";
    // One launch per reload of the bay's gun (its repeat time in 50 ms ticks), one more for the
    // first shot.
    const int32_t bay = SEARCH_STRINGLIST(WEAPONNAMELIST, "wp_vesk_drone_bay");
    ASSERT_GE(bay, 0);
    const int32_t reload_frames = WEAPONARRAY[static_cast<size_t>(bay)].GUNREP * 50 / static_cast<int32_t>(FRAMEMS);
    ASSERT_GT(reload_frames, 0);
    EXPECT_LE(watch.LAUNCHED, 1 + FRAMES / reload_frames);
    EXPECT_LE(watch.BORN, watch.LAUNCHED);
}

}  // namespace
