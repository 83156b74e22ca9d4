// The developer text overlay over busy pools: switches 0 (frame times, input, pools, object
// counts), 4 (every draw level used) and 5 (every voice and sample in use) on, with all world
// objects live and drawn into a drawing backend that does nothing, so the figure is the cost of
// building the lines and the text calls.  Prints the median time of DRAW_DEBUG per frame.
//
//   korvath_debugoverlay_bench [FRAMES]      FRAMES frames, 1000 by default
#include <chrono>
#include <cstdio>
#include <vector>

#include "benchkit.h"
#include "framework/drawx.h"
#include "framework/fontx.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "model/kormain.h"
#include "model/play.h"
#include "nulldraw.h"
#include "render/debugoverlay.h"
#include "world/world.h"

namespace {

void fill_world() {
    init_world_pools();
    const uint8_t kinds[] = {SHIP, STRUCT, GUN, MISSLE, EFFECT, TEXPLOSION, ASTEROID};
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        IOBJTYP& O = IOBJS[i];
        O = IOBJTYP{};
        O.PRED = i == 0 ? IOBJLIMIT : i - 1;
        O.NEXT = i + 1;
        O.TYP = kinds[i % 7];
        make_kind_part(O);
    }
    IOBJHEAD = MAXIOBJS - 1;
    IOBJN = IOBJMAXN = MAXIOBJS;
    for (int32_t l = 0; l < LEVELLISTMAXN; l++) {
        LEVELLIST[l] = l;
        LEVELLISTN[l] = l * 7;
        LEVELLISTNMAX[l] = l * 9;
    }
    SOURCEMAXN = SOURCEDESCMAXN;
    for (int32_t v = 0; v < SOURCEDESCMAXN; v++) {
        SOURCEDESCS[v].SAMPLEREF = static_cast<uint32_t>(v % SAMPLEMAXN);
        SOURCEDESCS[v].OBJECTREF = static_cast<uint32_t>(v * 31 % MAXIOBJS);
    }
    for (int32_t s = 0; s < SAMPLEMAXN; s++) SAMPLEDESCS[s].PLAYBACKN = 1 + s % 3;
    for (int32_t k = 0; k < CLOCKLISTN; k++) PLAY.CLOCKLIST[k] = 10 + k;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = benchkit::frames_argument(
        argc, argv, "korvath_debugoverlay_bench [FRAMES]: median time of the developer text overlay per frame\n");
    if (frames <= 0) return frames == 0 ? 0 : 1;
    nulldraw::install(20);
    fill_world();
    INFOFLAG[0] = INFOFLAG[4] = INFOFLAG[5] = true;
    std::vector<double> ms;
    for (int f = 0; f < frames; f++) {
        const auto t0 = std::chrono::steady_clock::now();
        DRAW_DEBUG();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::printf("DRAW_DEBUG, switches 0, 4, 5, %d live objects, %d voices: %.3f ms per frame (median of %d)\n",
                MAXIOBJS, SOURCEMAXN, benchkit::median(ms), frames);
    return 0;
}
