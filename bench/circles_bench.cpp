// The circles of a busy picture: 2000 outlines (CIRCLE) and 2000 discs (PCIRCLE) of radii 2 ..
// 401 a frame, drawn into a drawing backend that does nothing, so the figure is the cost of
// working out their rims and of the drawing calls, not of the driver.  Prints the median time of
// a frame.
//
//   korvath_circles_bench [FRAMES]      FRAMES frames, 1000 by default
#include <chrono>
#include <cstdio>
#include <vector>

#include "benchkit.h"
#include "framework/drawx.h"
#include "nulldraw.h"

int main(int argc, char** argv) {
    const int frames = benchkit::frames_argument(
        argc, argv, "korvath_circles_bench [FRAMES]: median time of 2000 circles and 2000 discs per frame\n");
    if (frames <= 0) return frames == 0 ? 0 : 1;
    nulldraw::install(20);
    constexpr int32_t N = 2000;
    const COLORTYP c{200, 100, 50, 255};
    std::vector<double> ms;
    for (int f = 0; f < frames; f++) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < N; i++) CIRCLE(i % 960, i % 600, 2 + i % 400, c);
        for (int32_t i = 0; i < N; i++) PCIRCLE(i % 960, i % 600, 2 + i % 400, c, c);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::printf("%d circles and %d discs: %.3f ms per frame (median of %d)\n", N, N, benchkit::median(ms), frames);
    return 0;
}
