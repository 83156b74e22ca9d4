// The map editor's picking at its largest: a mission filled to every capacity (100 spawners,
// 20 asteroid fields, 60 triggers, 100 courses of 20 points, 50 regions of 50 objects), the
// pointer over empty map so every candidate is looked at.  Picking runs in every frame while no
// button is held; prints the median time of one pick.
//
//   korvath_mappick_bench [FRAMES]      FRAMES picks, 1000 by default
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "benchkit.h"
#include "editor/mapedit.h"
#include "fullmission.h"
#include "model/kormission.h"

int main(int argc, char** argv) {
    const int frames = benchkit::frames_argument(argc, argv, "korvath_mappick_bench [FRAMES]\n");
    if (frames <= 0) return frames == 0 ? 0 : 1;
    fullmission::fill();
    MAPSTATE s;
    s.CX = -1000000;  // over empty map: no hit, every candidate tested
    s.CY = -1000000;
    std::vector<double> times;
    int32_t found = 0;
    for (int f = 0; f < frames; f++) {
        const auto t0 = std::chrono::steady_clock::now();
        found += map_pick(s) ? 1 : 0;
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    const int32_t candidates =
        MSPAWNERMAXN + MASTMAXN + TRIGGERMAXN + COURSEMAXN * (COURSEPTSMAXN + 1) + WAVEMAXN + WAVEMAXN * WOBJMAXN + 1;
    std::printf("map pick, full mission (%d candidates looked at): median %.2f us per frame (%d hits)\n", candidates,
                benchkit::median(times), found);
    return 0;
}
