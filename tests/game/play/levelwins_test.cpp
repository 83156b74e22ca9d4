// The levels of the demo campaign won as a player wins them, headless: each level is built on a
// fixed seed for a new game started there and played by the mission loop, flown by the level
// pilot (levelpilot.h) with the player's keys until the level is won.  The frames each win took
// are printed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/play/missionplay.h"
#include "levelpilot.h"
#include "model/kormission.h"
#include "model/play.h"
#include "pilotplay_fixture.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

class LevelWins : public PilotPlay, public testing::WithParamInterface<int32_t> {};

TEST_P(LevelWins, TheLevelIsWonByFlyingToItsGoalsAndFightingWithThePlayersKeys) {
    const int32_t level = GetParam();
    // A new game started at the level: its start equipment, a whole hull.
    ASSERT_EQ(fatal_message([level] {
                  INIT_INV(INVENTORY);
                  INIT_AMMO(AMMOSTORE);
                  READ_ITEMPRESETS(level);
                  GET_CAMPAIGNS(0);
                  SET_CAMPAIGN(SYSCAMPAIGN);
                  AGAME = GAMETYP{};
                  AGAME.PLAYERLEVEL = level;
                  AGAME.PLAYERSTRUCTURE = 1.0;
                  EXPECT_EQ(BUILD_LEVEL(nullptr), 0);
              }),
              "");
    start_pilot();
    MISSIONHOOKS.CONTROL_MISSIONSCOPE = fly_level;
    GAME(M_ACTION);
    release_controls();
    ASSERT_FALSE(ISERROR()) << error_message();
    const PILOTREPORT& r = pilot_report();
    ASSERT_GT(r.WONAT, 0) << MISSION.NAM[1] << " not won in " << r.FRAMES << " frames, outcome " << MISSION.RUN.OUTCOME
                          << ", flying to trigger " << r.TARGET;
    // The screen says so (on the carrier's deck the display rests: its message came with the
    // last nav point).
    EXPECT_TRUE(r.SHOWN.find("Sector cleared") != std::string::npos ||
                r.SHOWN.find("Sektor geraeumt") != std::string::npos)
        << MISSION.NAM[1] << " showed: " << r.SHOWN;
    std::printf("%s won after %d frames\n", MISSION.NAM[1].c_str(), r.WONAT);
}

INSTANTIATE_TEST_SUITE_P(DemoLevels, LevelWins, testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 99),
                         [](const testing::TestParamInfo<int32_t>& I) { return "L" + two_digits(I.param); });

}  // namespace
