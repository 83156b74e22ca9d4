// The demo campaign played through headless in one run, from a new game to the outro: the
// program's own run loop builds each level on the builder thread and plays it, the level pilot
// (levelpilot.h) wins it with the player's keys, and after each win the stored run, read back
// from disk as the next program start reads it, stands at the next level with the hull and the
// equipment the level ended with, and the next level starts with that equipment.  After the
// tenth level the outro plays and the run ends.  The frames of each win are printed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/dialogx.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/levelbuild.h"
#include "game/campaign/runrecord.h"
#include "game/frontend/campaignrun.h"
#include "game/frontend/menuframe.h"
#include "game/play/missionplay.h"
#include "levelpilot.h"
#include "model/items.h"
#include "model/kormission.h"
#include "pilotplay_fixture.h"

namespace {

struct LEVELPLAYED {
    int32_t level = 0;
    std::string name;
    PILOTREPORT report;
    int32_t outcome = 0;
};

struct RUNSEEN {
    std::vector<LEVELPLAYED> played;
    std::vector<std::string> faults;           // what the stored run or the next start got wrong
    bool outro_loaded = false, outro = false;  // the outro's mission loaded, and played
    INVTYP stored{};                           // the inventory the last win stored
    AMMOTYP ammo{};
    bool have_stored = false;
};
RUNSEEN seen;

bool same_equipment(const INVTYP& A, const INVTYP& B) {
    for (int32_t k = 0; k < INVENTORYMAXN; k++)
        if (A[k].ITEM != B[k].ITEM || (A[k].ITEM != NONE && A[k].STACKSIZE != B[k].STACKSIZE)) return false;
    return true;
}

std::string equipment(const INVTYP& INV) {
    std::string s;
    for (const INVENTORYTYP& slot : INV)
        if (slot.ITEM != NONE) s += std::to_string(slot.ITEM) + "x" + std::to_string(slot.STACKSIZE) + " ";
    return s;
}

// Each level's build, as the run asks for it: the equipment it starts with is what the last win
// stored, and the pilot starts afresh.
int32_t build_for_the_pilot(void* P) {
    if (seen.have_stored && (!same_equipment(INVENTORY, seen.stored) || AMMOSTORE != seen.ammo))
        seen.faults.push_back("level " + std::to_string(AGAME.PLAYERLEVEL) + " starts with " + equipment(INVENTORY) +
                              "instead of the stored " + equipment(seen.stored));
    std::printf("level %d starts with hull %.3f and %s ammo %d mag %d\n", AGAME.PLAYERLEVEL, AGAME.PLAYERSTRUCTURE,
                equipment(INVENTORY).c_str(), AMMOSTORE[0], INVENTORY[0].MAGAZINE);
    start_pilot();
    return BUILD_LEVEL(P);
}

// The debriefing: the stored run on disk checked against the level just won.
void check_the_stored_run() {
    const int32_t next = AGAME.PLAYERLEVEL;
    const double hull = AGAME.PLAYERSTRUCTURE;
    const INVTYP inv = INVENTORY;
    const AMMOTYP ammo = AMMOSTORE;
    LOAD_KRGAME();
    const std::string where = "after the win of level " + std::to_string(next - 1) + ": ";
    if (ISERROR()) seen.faults.push_back(where + error_message());
    if (KRGAME.LVL != next)
        seen.faults.push_back(where + "stored at level " + std::to_string(KRGAME.LVL) + ", not " +
                              std::to_string(next));
    if (std::fabs(KRGAME.HP - hull) > 0.001)
        seen.faults.push_back(where + "stored hull " + std::to_string(KRGAME.HP) + ", not " + std::to_string(hull));
    if (!same_equipment(KRGAME.INV, inv) || KRGAME.AMMO != ammo)
        seen.faults.push_back(where + "stored " + equipment(KRGAME.INV) + "instead of " + equipment(inv));
    seen.stored = inv;
    seen.ammo = ammo;
    seen.have_stored = true;
    close_screen(1);  // continue
}

void load(int32_t C, int32_t E, int32_t M) {
    seen.outro_loaded = E == SCREENBG[BG_OUTRO].EPI && M == SCREENBG[BG_OUTRO].MIS;
    LOAD_MISSIONCEM(C, E, M);
}

// The run's plays: a level is recorded with what the pilot saw; the debriefing's screen runs its
// dialog without the background mission.
void play(int32_t MODE) {
    if (MODE == M_DIALOG) {
        for (int32_t f = 0; f < 3 && DIALOGPROC != nullptr; f++) DIALOGPROC();
        return;
    }
    GAME(MODE);
    if (MODE == M_DEMO) {
        seen.outro = seen.outro || seen.outro_loaded;
        return;
    }
    release_controls();
    seen.played.push_back({AGAME.PLAYERLEVEL, MISSION.NAM[1], pilot_report(), MISSION.RUN.OUTCOME});
}

class CampaignPlay : public PilotPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PilotPlay::SetUp());
        CAMPAIGNRUNHOOKS.BUILD_LEVEL = build_for_the_pilot;
        CAMPAIGNRUNHOOKS.DEBRIEFING = check_the_stored_run;
        MENUFRAMEHOOKS.GAME = play;
        MENUFRAMEHOOKS.LOAD_MISSIONCEM = load;
        MISSIONHOOKS.CONTROL_MISSIONSCOPE = fly_level;
        seen = RUNSEEN{};
    }
    void TearDown() override {
        reset_campaignrun();
        MENUFRAMEHOOKS = MENUFRAME_HOOKS{};
        PilotPlay::TearDown();
    }
};

TEST_F(CampaignPlay, TenLevelsInARowFromANewGameToTheOutroCarryTheEquipmentOver) {
    ASSERT_EQ(fatal_message([] {
                  // The new-game screen's first level.
                  INIT_INV(INVENTORY);
                  INIT_AMMO(AMMOSTORE);
                  READ_ITEMPRESETS(0);
                  GET_CAMPAIGNS(0);
                  SET_CAMPAIGN(SYSCAMPAIGN);
                  CREATE_GAME(0);
                  RESET_KRGAME();
                  GAMELOOP();
              }),
              "");
    ASSERT_FALSE(ISERROR()) << error_message();
    int32_t total = 0;
    for (const LEVELPLAYED& l : seen.played) {
        std::printf("%s won after %d frames\n", l.name.c_str(), l.report.WONAT);
        total += l.report.WONAT;
    }
    std::printf("the run: %zu levels won in %d frames\n", seen.played.size(), total);
    for (size_t k = 0; k < seen.played.size(); k++) {
        SCOPED_TRACE(seen.played[k].name);
        EXPECT_EQ(seen.played[k].level, static_cast<int32_t>(k));
        EXPECT_GT(seen.played[k].report.WONAT, 0)
            << "not won in " << seen.played[k].report.FRAMES << " frames, outcome " << seen.played[k].outcome
            << ", flying to trigger " << seen.played[k].report.TARGET << ", shown: " << seen.played[k].report.SHOWN;
    }
    EXPECT_EQ(seen.played.size(), 10u);
    EXPECT_TRUE(seen.faults.empty()) << testing::PrintToString(seen.faults);
    EXPECT_TRUE(seen.outro);
    EXPECT_EQ(AGAME.PLAYERLEVEL, 10);
}

}  // namespace
