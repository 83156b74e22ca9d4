// A level of the demo campaign flown by the level pilot (levelpilot.h) in a process of its own,
// with a window or without: started in one of our demo trees, it loads the tree as the program
// does (the sound on OpenAL's device), builds level KR_PLAY_LEVEL as a new game started there (its start equipment, a
// whole hull) on the fixed tick with the seed KR_SEED, and plays it in the mission loop, the pilot pressing the
// player's keys through the event pump.  The window has the size the tree's settings ask for ("resolution_window"), the
// size a play without one gives its view, so both plays see the same world.  Exit status 0, or 1 after a fatal error.
//
//   KR_HEADLESS=1       no window: nothing is drawn, and the world is lent no voice, as a play
//                       without a sound device (the tests', the benchmark's) has none
//   KR_PLAY_MISSION=M   instead of a level, mission M of the main campaign self-running
//   KR_PLAY_FRAMES=N    the play stops after N frames (the end logs the world checksum)
//   KR_FIGHT_SHOTS=1    with a window: the frame of the pilot's first fight, once it has held
//                       the fire button at an enemy on the screen near the ship for FIGHTFRAMES
//                       frames, is kept as fight.ppm and logged ("fight shot ..."), and the play
//                       stops (one behind cover is kept until one in sight comes)
//   KR_BOSS=NAME        and the first such fight with the ship NAME as boss.ppm before it stops
//   KR_END_SHOT=FILE    with a window: the last frame shown before KR_PLAY_FRAMES stops the play,
//                       kept as FILE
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
#include "game/campaign/levelbuild.h"
#include "game/campaign/runrecord.h"
#include "game/frontend/startup.h"
#include "game/play/eventpump.h"
#include "game/play/keybindings.h"
#include "game/play/missionplay.h"
#include "game/play/settings.h"
#include "game/play/window.h"
#include "levelpilot.h"
#include "model/items.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "treestart.h"
#include "world/world.h"

namespace {

std::string env(const char* NAME) {
    const char* v = std::getenv(NAME);
    return v != nullptr ? v : "";
}

constexpr int32_t FIGHTFRAMES = 15;  // 0.3 s of fire: the shots are on their way
constexpr double NEARSHIP = 900;     // the pilot's fire range: an enemy this close is in the fight

struct HELPERRUN {
    int32_t FRAMES = 0, STOPAFTER = 0;
    MISSIONHOOK PHASES = nullptr;  // a self-running mission's own phases
    bool SHOTS = false;
    std::string BOSS, ENDSHOT;
    int32_t FIGHTKEPT = 0, BOSSKEPT = 0;  // kept: 1 behind cover, 2 in sight
};
HELPERRUN run;

std::string ship_name(int32_t I) {
    const std::string name = IOBJS[I].ship.SHIPNAME.str();
    if (!name.empty()) return name;
    const int32_t model = IOBJS[I].ship.SHIPTYPUS;
    return model >= 0 && model < SHIPNAMELIST.N ? SHIPNAMELIST.LIST[model] : "?";
}

// The frame of a fight kept when the pilot has fired at an enemy on the screen near the ship for
// a while: the last presented frame, so the one before the pilot's state that chose it.  One in
// the ship's sight is kept for good; until one comes, the first behind cover (a ship hidden by a
// rock) stands in for it.
void keep_fight_shots() {
    const PILOTREPORT& r = pilot_report();
    if (r.UNDERFIRE == NONE || r.UNDERFIREFRAMES < FIGHTFRAMES || !player_ship_live()) return;
    const IOBJTYP &E = IOBJS[r.UNDERFIRE], &S = IOBJS[player_ship()];
    const double d = std::hypot(E.X - S.X, E.Y - S.Y);
    if (!E.POSINVIEW || d > NEARSHIP) return;
    const bool seen = E.SIGHTED && E.COVERCOUNTER == NONE;
    const std::string name = ship_name(r.UNDERFIRE);
    const bool fight = run.FIGHTKEPT < (seen ? 2 : 1);
    const bool boss = !run.BOSS.empty() && name == run.BOSS && run.BOSSKEPT < (seen ? 2 : 1);
    for (const char* shot : {"fight.ppm", "boss.ppm"}) {
        const bool first = shot[0] == 'f';
        if (!(first ? fight : boss)) continue;
        WRITE_SHOT(shot);
        (first ? run.FIGHTKEPT : run.BOSSKEPT) = seen ? 2 : 1;
        LOGENTRY(std::string("fight shot ") + shot + " after " + std::to_string(r.FRAMES) + " frames: " + name + " " +
                 std::to_string(std::lround(d)) + " from the ship, " + (seen ? "in sight" : "behind cover") +
                 ", hull " + std::to_string(std::lround(100 * S.OHP / S.OM)) + "%");
    }
    if (run.FIGHTKEPT == 2 && (run.BOSS.empty() || run.BOSSKEPT == 2)) PLAY.INGAMESTATE = IGS_STOP;
}

void helper_frame() {
    if (run.PHASES != nullptr)
        run.PHASES();
    else
        fly_level();
    run.FRAMES++;
    if (run.SHOTS && WINDOW != nullptr && GAMEMODE == M_ACTION) keep_fight_shots();
    if (run.STOPAFTER > 0 && run.FRAMES >= run.STOPAFTER) {
        if (!run.ENDSHOT.empty() && WINDOW != nullptr) WRITE_SHOT(run.ENDSHOT);
        PLAY.INGAMESTATE = IGS_STOP;
    }
}

int32_t no_voice(uint32_t, uint32_t, float, float, float, float, float, float, float, float, bool) { return NONE; }

// A new game started at LEVEL: its start equipment and a whole hull, the level built from its
// template on the seed the fixed tick's KR_SEED gives.
void build_level(int32_t LEVEL) {
    INIT_INV(INVENTORY);
    INIT_AMMO(AMMOSTORE);
    READ_ITEMPRESETS(LEVEL);
    stop_on_error();
    SET_CAMPAIGN(SYSCAMPAIGN);
    AGAME = GAMETYP{};
    AGAME.PLAYERLEVEL = LEVEL;
    AGAME.PLAYERSTRUCTURE = 1.0;
    MAXLEVEL = 10;
    read_fixed_tick();
    stop_on_error();
    BUILD_LEVEL(nullptr);
    stop_on_error();
    LOGENTRY("level " + std::to_string(LEVEL) + " built");
}

}  // namespace

int main() {
    const bool windowed = env("KR_HEADLESS") != "1";
    start_in_demo_tree(windowed, "");
    if (!windowed) world_sound.fx_get = no_voice;
    LOAD_STDKEYS();
    stop_on_error();
    INPUTFOCUS = true;
    STEERINGDEVICE = 0;

    run.STOPAFTER = std::atoi(env("KR_PLAY_FRAMES").c_str());
    run.SHOTS = env("KR_FIGHT_SHOTS") == "1";
    run.BOSS = env("KR_BOSS");
    run.ENDSHOT = env("KR_END_SHOT");
    int32_t mode = M_ACTION;
    if (const std::string mission = env("KR_PLAY_MISSION"); !mission.empty()) {
        SET_CAMPAIGN(campaign_index("main"));
        stop_on_error();
        LOADMISSION(mission + "." + MISEXTS);
        stop_on_error();
        run.PHASES = MISSIONHOOKS.CONTROL_MISSIONSCOPE;
        mode = M_DEMO;
    } else {
        build_level(std::atoi(env("KR_PLAY_LEVEL").c_str()));
        start_pilot();
    }
    MISSIONHOOKS.CONTROL_MISSIONSCOPE = helper_frame;
    LOGENTRY("play begins");
    GAME(mode);
    release_controls();
    stop_on_error();
    const PILOTREPORT& r = pilot_report();
    LOGENTRY("played " + std::to_string(run.FRAMES) + " frames, outcome " + std::to_string(MISSION.RUN.OUTCOME) +
             ", first fire after " + std::to_string(r.FIRSTFIRE) + ", won after " + std::to_string(r.WONAT));
    halt_program(0);
}
