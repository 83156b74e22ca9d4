// Mission play in a process of its own, for a test to drive with KR_SCRIPT: started in one of
// our demo trees, it loads the tree as the program does (sprites, sounds, definitions, fonts)
// into an 800x600 window, logs "demo mission loaded", plays the campaign's demo mission
// mis001 self-running until its phases stop, and logs the outcome.  Exit status 0, or 1 after
// a fatal error.
//
// With KR_PLAY_LEVEL=N it plays the mission as level N of a run instead, flown by the default
// key bindings (every level counts as reached, so the title names it).  The mission script is not
// there to see the ship enter its goal: the helper wins the level once the player's ship is
// GOALDISTANCE from its start and logs "goal reached after F frames".
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/exitchain.h"
#include "framework/fontx.h"
#include "framework/imagex.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/myshader.h"
#include "framework/myvideo.h"
#include "framework/sdlinit.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/catalogue.h"
#include "game/campaign/runrecord.h"
#include "game/frontend/startup.h"
#include "game/play/keybindings.h"
#include "game/play/missionplay.h"
#include "game/play/window.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "treestart.h"
#include "world/world.h"

namespace {

constexpr double GOALDISTANCE = 400;
int32_t frames = 0;
MISSIONHOOK phases = nullptr;  // the program's own phase machine
double start_x = 0, start_y = 0;
bool start_known = false;

void counted_phases() {
    frames++;
    phases();
}

void win_at_goal() {
    if (!player_ship_live() || MISSION.RUN.OUTCOME != OUTCOME_NONE) return;
    const IOBJTYP& S = IOBJS[VIEW.REFOBJ];
    if (!start_known) {
        start_x = S.X;
        start_y = S.Y;
        start_known = true;
    }
    if (std::hypot(S.X - start_x, S.Y - start_y) < GOALDISTANCE) return;
    MISSION.RUN.OUTCOME = OUTCOME_WON;
    LOGENTRY("goal reached after " + std::to_string(frames) + " frames");
}

}  // namespace

int main() {
    start_in_demo_tree(true, "800x600");

    const int32_t main_campaign = campaign_index("main");
    if (main_campaign < 0) DOERROR("campaign main not found");
    stop_on_error();
    SET_CAMPAIGN(main_campaign);
    LOADMISSION("mis001." + MISEXTS);
    stop_on_error();
    INPUTFOCUS = true;
    int32_t mode = M_DEMO;
    if (const char* level = std::getenv("KR_PLAY_LEVEL"); level != nullptr) {
        LOAD_STDKEYS();
        stop_on_error();
        AGAME.PLAYERLEVEL = std::atoi(level);
        MAXLEVEL = 10;
        MISSIONHOOKS.CONTROL_MISSION = win_at_goal;
        phases = MISSIONHOOKS.CONTROL_MISSIONSCOPE;
        MISSIONHOOKS.CONTROL_MISSIONSCOPE = counted_phases;
        mode = M_ACTION;
    }
    LOGENTRY("demo mission loaded");
    GAME(mode);
    stop_on_error();
    LOGENTRY("outcome " + std::to_string(MISSION.RUN.OUTCOME));
    halt_program(0);
}
