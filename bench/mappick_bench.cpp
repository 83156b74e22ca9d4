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
#include "framework/imagex.h"
#include "model/kormission.h"
#include "model/kortypes.h"

namespace {

// Every list full, elements on a grid so no two share a place; two ship models, one complex.
void fill_mission() {
    clear_mission(MISSION);
    SHIPARRAY.assign(2, SHIPMODELTYP{});
    for (SHIPMODELTYP& m : SHIPARRAY) m.SFAKTOR = 1.0;
    SHIPARRAY[1].TARGTYP = COMPLEXTARGTYP;
    SPRITELIST[0].B = SPRITELIST[0].H = 64;
    int32_t k = 0;
    auto place = [&k](int32_t& X, int32_t& Y) {
        X = (k % 100) * 300;
        Y = (k / 100) * 300;
        k++;
    };
    MISSION.SPAWNERN = MSPAWNERMAXN;
    for (MSPAWNERTYP& s : MISSION.SPAWNER) place(s.X, s.Y);
    MISSION.ASTN = MASTMAXN;
    for (MASTTYP& a : MISSION.AST) place(a.X, a.Y);
    MISSION.TRIGGERN = TRIGGERMAXN;
    for (TRIGGERTYP& t : MISSION.TRIGGERS) place(t.X, t.Y);
    MISSION.COURSEN = COURSEMAXN;
    for (COURSETYP& c : MISSION.COURSES) {
        c.PTN = COURSEPTSMAXN;
        for (COURSEPTTYP& p : c.PTS) place(p.X, p.Y);
    }
    MISSION.WAVEN = WAVEMAXN;
    for (WAVETYP& w : MISSION.WAVES) {
        place(w.X, w.Y);
        w.OBJN = WOBJMAXN;
        for (int32_t j = 0; j < WOBJMAXN; j++) {
            w.OBJS[j].TYP = j % 2;
            w.OBJS[j].X = 100 + j;
            w.OBJS[j].Y = 100;
        }
    }
    MISSION.PLAYER.TYP = 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = benchkit::frames_argument(argc, argv, "korvath_mappick_bench [FRAMES]\n");
    if (frames <= 0) return frames == 0 ? 0 : 1;
    fill_mission();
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
