// The editor's mission list at its largest: LOAD_MISSIONS over a mission folder of as many
// missions as the list holds, in a campaign of several episodes that list them all.  Each
// entry reads its file's head twice (name, lock) and walks the episode file once, and the
// list is read again after every action of the screen, so this is the wait behind a click.
// Prints the median time of one listing and per entry.
//
//   korvath_missionlist_bench [ROUNDS]      ROUNDS listings, 10 by default
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "benchkit.h"
#include "editor/missionlist.h"
#include "framework/myerror.h"
#include "framework/textfile.h"
#include "game/campaign/campaigns.h"
#include "model/kormain.h"
#include "model/kormission.h"

namespace {

constexpr int32_t EPISODES = 8;

std::string numbered(int32_t N) {
    std::string d = std::to_string(N);
    return "MIS" + std::string(d.size() < 3 ? 3 - d.size() : 0, '0') + d + ".MIS";
}

void set_names(STRINGLIST& L, const std::vector<std::string>& NAMES) {
    L.LIST = NAMES;
    L.N = static_cast<int32_t>(NAMES.size());
}

// The campaign "bench": its header, EPISODES episodes sharing out the missions, the missions
// as SAVEMISSION writes them (every eighth one locked) and the seed.
bool make_campaign() {
    std::filesystem::create_directories("campaign/bench/mission");
    std::string f =
        "0\r\n2\r\n#de#Bank\r\n#en#Bench\r\n0, dummy, 0, terran\r\n0, 1, 1, 1\r\nbench\r\n"
        "#de#\r\n \r\n#de#\r\n#en#\r\n \r\n#en#\r\n" +
        std::to_string(EPISODES) + "\r\n";
    for (int32_t e = 0; e < EPISODES; e++) {
        std::vector<std::string> files;
        for (int32_t m = 1 + e; m <= EPIMISSIONMAXN; m += EPISODES)
            if (m % 10 != 0) files.push_back(numbered(m));  // every tenth in no episode
        f += "// episode\r\n#de#Folge " + std::to_string(e) + "\r\n#en#Episode " + std::to_string(e) + "\r\n" +
             std::to_string(files.size()) + "\r\n";
        for (const std::string& n : files) f += n + "\r\n";
    }
    FILE* out = std::fopen("campaign/bench/episode.txt", "wb");
    if (out == nullptr) return false;
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
    set_names(CAMPAIGNDEFNAMELIST, {"bench"});
    SET_CAMPAIGN(0);
    if (ISERROR()) return false;
    for (int32_t m = 0; m <= EPIMISSIONMAXN; m++) {
        clear_mission(MISSION);
        MISSION.FILENAME = m == 0 ? "dummy.mis" : numbered(m);
        MISSION.NAM = {"Mission " + std::to_string(m), "Mission " + std::to_string(m)};
        MISSION.DESCLINEN = {1, 1};
        MISSION.DESCRIPTION[0][0] = " ";
        MISSION.DESCRIPTION[1][0] = " ";
        MISSION.LOCK = m % 8 == 0;
        SAVEMISSION();
        if (ISERROR()) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 10;
    if (argc >= 2) {
        rounds = benchkit::frames_argument(argc, argv, "usage: korvath_missionlist_bench [ROUNDS]\n");
        if (rounds <= 0) return rounds == 0 ? 0 : 1;
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kr_missionlistbench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    TEXT_INIT(FILES, FILEN);
    set_names(LANGUAGESHORTNAMELIST, {"de", "en"});
    set_names(SHIPNAMELIST, {"sh_player"});
    set_names(RACEDEFNAMELIST, {"terran"});
    LANGUAGE = 1;
    DEVPLACE = true;
    bool ok = make_campaign();
    std::vector<double> ms;
    for (int r = 0; ok && r < rounds; r++) {
        const auto t0 = std::chrono::steady_clock::now();
        LOAD_MISSIONS();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        ok = !ISERROR() && MISSIONN == EPIMISSIONMAXN;
    }
    std::filesystem::current_path(dir.parent_path());
    std::filesystem::remove_all(dir);
    if (!ok) {
        std::printf("mission list benchmark failed: %s (%d missions listed)\n", error_message().c_str(), MISSIONN);
        return 1;
    }
    const double med = benchkit::median(ms);
    std::printf(
        "LOAD_MISSIONS over %d missions in %d episodes: median %.2f ms a listing, %.3f ms an entry, over %d "
        "listings\n",
        EPIMISSIONMAXN, EPISODES, med, med / EPIMISSIONMAXN, rounds);
    return 0;
}
