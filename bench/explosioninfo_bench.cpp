// The explosion tool's overlay at its busiest: an explosion of ten filled fragment slots and a
// shock projectile over a long run (2000 ticks: a grey line each, and the emission marks of
// every slot), with the object pool full of live fragments to count, drawn into a drawing
// backend that does nothing, so the figure is the cost of the counting, the marks and the
// text calls.  Prints the median and the mean time of DRAW_EXPLOSIONINFO per frame.
//
//   korvath_explosioninfo_bench [FRAMES]      FRAMES frames, 1000 by default
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

#include "benchkit.h"
#include "editor/explosiontool.h"
#include "framework/drawx.h"
#include "framework/fontx.h"
#include "framework/myview.h"
#include "model/kormain.h"
#include "model/play.h"
#include "nulldraw.h"
#include "world/world.h"

namespace {

constexpr int32_t RUNTICKS = 2000;

void fill_world() {
    init_world_pools();
    EXPLOSIONARRAY.assign(1, EXPLOSIONMODELTYP{});
    MISSLEARRAY.assign(EXPLOSIONSLOTN + 1, MISSLEMODELTYP{});
    EXPLOSIONMODELTYP& e = EXPLOSIONARRAY[0];
    for (int32_t i = 0; i < EXPLOSIONSLOTN; i++) {
        e.MISTYP[i] = i;
        e.MISN[i] = 0.35 + 0.5 * i;
        e.MISSTART[i] = 0.05 * i;
        e.MISSTOP[i] = 0.5 + 0.05 * i;
    }
    e.SHOCKMISSLETYP = EXPLOSIONSLOTN;
    e.SHOCKMISSLESTART = 0.1;
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        IOBJTYP& O = IOBJS[i];
        O = IOBJTYP{};
        O.PRED = i == 0 ? IOBJLIMIT : i - 1;
        O.NEXT = i + 1;
        O.TYP = i == 0 ? TEXPLOSION : MISSLE;
        make_kind_part(O);
        if (O.TYP == MISSLE) O.mis.PMISSLETYP = &MISSLEARRAY[static_cast<size_t>(i % (EXPLOSIONSLOTN + 1))];
    }
    IOBJHEAD = MAXIOBJS - 1;
    IOBJN = IOBJMAXN = MAXIOBJS;
    IOBJS[0].expl.EXPLOSIONTYP = 0;
    IOBJS[0].expl.EXPLOSIONFULL = RUNTICKS;
    IOBJS[0].expl.EXPLOSIONPHASE = RUNTICKS / 3;
    EXPLOSIONTOOLEXNR = 0;
    for (int32_t k = 0; k < CLOCKLISTN; k++) PLAY.CLOCKLIST[k] = 10 + k;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = benchkit::frames_argument(
        argc, argv, "korvath_explosioninfo_bench [FRAMES]: time of the explosion tool's overlay per frame\n");
    if (frames <= 0) return frames == 0 ? 0 : 1;
    nulldraw::install(12);
    fill_world();
    std::vector<double> ms;
    for (int f = 0; f < frames; f++) {
        const auto t0 = std::chrono::steady_clock::now();
        DRAW_EXPLOSIONINFO();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::printf(
        "DRAW_EXPLOSIONINFO, 10 filled slots and a shock over %d ticks, %d live fragments: %.3f ms per frame "
        "(median of %d, mean %.3f)\n",
        RUNTICKS, MAXIOBJS - 1, benchkit::median(ms), frames,
        std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size()));
    std::printf("peaks: slot 0 %d, shock %d, total %d\n", EXPLOSIONTOOL.PEAKS.SLOT[0], EXPLOSIONTOOL.PEAKS.SHOCK,
                EXPLOSIONTOOL.PEAKS.TOTAL);
    return 0;
}
