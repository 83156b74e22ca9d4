// The drawing backend with its sprite draws counted on their way to whatever was in place (GL
// in the GL tests and benchmarks): a quad batch and a display list are a draw each.
#pragma once
#include <cstdint>

#include "framework/drawx.h"

namespace glscreen {

struct CountedDraws {
    static inline int quads = 0, lists = 0;
    static inline DRAWBACKEND gl{};
    CountedDraws() {
        gl = draw_backend;
        quads = lists = 0;
        draw_backend.QUADS = [](const QUADVERTEX* V, int32_t N) {
            quads++;
            gl.QUADS(V, N);
        };
        draw_backend.CALLLIST = [](uint32_t L) {
            lists++;
            gl.CALLLIST(L);
        };
    }
    ~CountedDraws() { draw_backend = gl; }
    CountedDraws(const CountedDraws&) = delete;
    CountedDraws& operator=(const CountedDraws&) = delete;
};

}  // namespace glscreen
