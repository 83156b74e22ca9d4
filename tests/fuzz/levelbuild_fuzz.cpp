// A level built from a mutated template with mutated item levels and start equipment: the
// input is a template (the demo's level templates are the seeds) and, after the marks, the
// item file of the levels and the presets.  The level the template's name gives ("L05 ...",
// else the first) is built, as a new run of the system campaign starts it, and played a few
// frames headless with the world checked after every frame.
#include <cctype>
#include <string>

#include "framework/myerror.h"
#include "fuzz_harness.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/catalogue.h"
#include "game/campaign/levelbuild.h"
#include "game/campaign/runrecord.h"
#include "game/play/inventory.h"
#include "model/kormain.h"

namespace {

constexpr const char* const ALSOFILES[] = {"objectdef/itemlevels.txt", "objectdef/itempresets.txt", nullptr};

// "L07 The Drift" -> 7; 0 for a name without a level tag.
int32_t level_of(const std::string& NAME) {
    const auto digit = [&](size_t I) { return I < NAME.size() && std::isdigit(static_cast<unsigned char>(NAME[I])); };
    if (NAME.empty() || NAME[0] != 'L' || !digit(1) || !digit(2)) return 0;
    return (NAME[1] - '0') * 10 + (NAME[2] - '0');
}

}  // namespace

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "campaign/main/mission/l00.mis",
    .NORMAL = false,
    .RUN =
        [] {
            load_tree_once();
            GET_CAMPAIGNS(0);
            SET_CAMPAIGN(SYSCAMPAIGN);
            if (ISERROR()) return;
            // The input stands first in the folder: its name's tag finds it before the demo's.
            const int32_t level = level_of(GET_MISSIONNAME("l00.mis"));
            if (ISERROR()) return;
            INIT_INVENTORY();
            READ_ITEMPRESETS(level);
            if (ISERROR()) return;
            AGAME = GAMETYP{};
            AGAME.PLAYERLEVEL = level;
            if (BUILD_LEVEL(nullptr) != 0 || ISERROR()) return;
            play_loaded_mission(M_ACTION, 40);
        },
    .ALSO = ALSOFILES,
    .SEEDPREFIX = "l",
};
