// The statistics writes of a won level at their largest: 50 lore keys and 100 discovered items
// into a statistics file of 500 lines, each key a full rewrite of the file.  Prints the median
// time of one win's bookkeeping.
//
//   korvath_winbookkeeping_bench [ROUNDS]      ROUNDS wins, 20 by default
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchkit.h"
#include "framework/textfile.h"
#include "game/campaign/runrecord.h"
#include "game/frontend/campaignrun.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"

namespace {

constexpr int32_t LOREKEYS = 50;
constexpr int32_t DISCOVERIES = 100;
constexpr int32_t STATLINES = 500;

// A statistics file of STATLINES unrelated keys, none of those the win writes.
void write_stats() {
    std::ofstream f("campaign/stats.txt", std::ios::binary | std::ios::trunc);
    for (int32_t i = 0; i < STATLINES; i++) f << "other_" << i << ": 1\r\n";
}

// Every region of level 3 read and every item found for the first time.
void prepare_win() {
    write_stats();
    AGAME.PLAYERLEVEL = 3;
    MISSION.WAVEN = LOREKEYS;
    for (int32_t i = 0; i < LOREKEYS; i++) {
        MISSION.WAVES[i].READ = true;
        LOREDISCOVERSTATE[3][i] = 0;
    }
    ITEMN = DISCOVERIES;
    for (int32_t i = 0; i < ITEMN; i++) {
        ITEMS[i].DEFNAME = "it_bench_" + std::to_string(i);
        ITEMS[i].DISCOVERSTATE = 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 20;
    if (argc >= 2) {
        rounds = benchkit::frames_argument(argc, argv, "usage: korvath_winbookkeeping_bench [ROUNDS]\n");
        if (rounds <= 0) return rounds == 0 ? 0 : 1;
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kr_winbench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "campaign");
    std::filesystem::current_path(dir);
    TEXT_INIT(FILES, FILEN);
    std::vector<double> ms;
    for (int r = 0; r < rounds; r++) {
        prepare_win();
        const auto t0 = std::chrono::steady_clock::now();
        record_lore();
        record_discoveries();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::filesystem::current_path(dir.parent_path());
    std::filesystem::remove_all(dir);
    std::printf(
        "win bookkeeping (%d lore keys, %d discoveries, %d-line statistics file): median %.2f ms over %d wins\n",
        LOREKEYS, DISCOVERIES, STATLINES, benchkit::median(ms), rounds);
    return 0;
}
