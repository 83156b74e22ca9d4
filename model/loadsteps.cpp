/*
 * Runs the data-reading steps from one table, filtered by a user bit, and stops at the first
 * error. A row's position is both its place in the run and its TLOADSTEP value, so a new step
 * needs its row and its enum value at the same position. Later rows rest on earlier ones: the
 * language choice searches the list READ_LANGUAGES fills, and the letterings size their lists by
 * the races, passive types and weapon types.
 */
#include "model/loadsteps.h"

#include "framework/imagex.h"
#include "framework/myerror.h"
#include "framework/sound.h"
#include "model/hud.h"
#include "model/items.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "model/namelists.h"
#include "model/sounddef.h"
#include "model/tuning.h"

LOADSTEPS_HOOKS LOADSTEPSHOOKS;

namespace {

// RUN takes no argument, so the short name reaches the language step through this variable;
// run_load_steps sets it before the first step.
std::string chosen_language;  // for the language choice of the run under way

constexpr uint32_t BOTH = LOADFORGAME | LOADFORPACKER;

}  // namespace

const LOADSTEPTYP LOADSTEPS[LOADSTEPN] = {
    {"sprite pack", BOTH, [] { READ_IMGPACK("grafic/imgpack.dat", SFAKTORNORM); }},
    {"languages", BOTH, READ_LANGUAGES},
    {"language choice", BOTH, [] { choose_language(chosen_language); }},
    {"races", BOTH, READ_RACES},
    {"passive types", BOTH, READ_PASSIVETYPES},
    {"weapon types", BOTH, READ_WEAPONTYPES},
    {"letterings", BOTH, READ_LETTERINGS},
    {"samples", BOTH, [] { LOADSAMPLES("sound/samples"); }},
    {"sound definitions", LOADFORGAME, READ_SOUNDDEF},
    {"sprite names", BOTH, READ_SPRITENAMES},
    {"HUD", LOADFORGAME, READ_HUD},
    {"colours", LOADFORGAME, READ_COLORS},
    {"tuning", BOTH, READ_TUNING},
    // A developer installation reads the definition folders, a normal one the packs.
    {"definitions", BOTH,
     [] {
         if (DEVPLACE)
             READ_DEFS();
         else
             READ_OBJPACK();
     }},
    {"system objects", LOADFORGAME, READ_SYSTEMOBJS},
    {"items", LOADFORGAME, READ_ITEMS},
    {"recipes", LOADFORGAME, READ_RECIPES},
    {"enemies", LOADFORGAME, READ_ENEMIES},
};

bool run_load_steps(uint32_t USER, const std::string& LANGUAGESHORTNAME, void (*AFTER)(int32_t STEP)) {
    chosen_language = LANGUAGESHORTNAME;
    for (int32_t s = 0; s < LOADSTEPN; s++) {
        // USERS is a bit mask: a LOADFORGAME row (1) gives 1 & 2 = 0 for the packer and is skipped
        // without observer or AFTER.
        if ((LOADSTEPS[s].USERS & USER) == 0) continue;
        if (LOADSTEPSHOOKS.load_step_observer != nullptr) LOADSTEPSHOOKS.load_step_observer(USER, s);
        LOADSTEPS[s].RUN();
        if (ISERROR()) return false;
        if (AFTER != nullptr) AFTER(s);
        if (ISERROR()) return false;
    }
    return true;
}
