#include "framework/frametimes.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/drawx.h"
#include "framework/exitchain.h"
#include "framework/myerror.h"

namespace {

const char* const PASSNAMES[FRAMEPASSN] = {"decor", "levels", "beams",        "lights",   "warpfield",
                                           "sight", "marks",  "frontdisplay", "fadetext", "dialogs"};

constexpr int32_t NESTMAXN = 8;

struct frametimes_state {
    bool read = false;
    std::FILE* file = nullptr;
    bool passes = false;
    uint64_t last_shown = 0;  // counter at the previous swap, 0 before the first
    uint64_t mark = 0;        // counter at the last pass boundary
    double pass_ms[FRAMEPASSN] = {};
    int32_t stack[NESTMAXN] = {};
    int32_t depth = 0;
};
frametimes_state state;

double ms_between(uint64_t A, uint64_t B) {
    return static_cast<double>(B - A) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

void read_variables() {
    if (state.read) return;
    state.read = true;
    const char* f = std::getenv("KR_FRAME_TIMES");
    if (f == nullptr || *f == 0) return;
    state.file = std::fopen(f, "w");
    if (state.file == nullptr) {
        DOERROR(std::string("KR_FRAME_TIMES ") + f + " cannot be written: " + std::strerror(errno));
        return;
    }
    const char* p = std::getenv("KR_PASS_TIMES");
    state.passes = p != nullptr && std::strcmp(p, "1") == 0;
    add_exitproc(FRAMETIMES_EXIT);
}

// The time since the last boundary goes to the pass on top of the stack (none: the rest of the
// frame, which the benchmark takes as the frame less its passes).
void charge_to_top() {
    // A run of sprites collected so far belongs to the pass that drew it.
    FLUSH_SPRITES();
    glFinish();
    const uint64_t now = SDL_GetPerformanceCounter();
    if (state.depth > 0) state.pass_ms[state.stack[state.depth - 1]] += ms_between(state.mark, now);
    state.mark = now;
}

}  // namespace

bool frame_passes_timed() {
    read_variables();
    return state.passes;
}

void FRAME_PASS_BEGIN(FRAMEPASS P) {
    if (!frame_passes_timed() || P < 0 || P >= FRAMEPASSN) return;
    charge_to_top();
    if (state.depth < NESTMAXN) state.stack[state.depth] = P;
    state.depth++;
}

void FRAME_PASS_END() {
    if (!frame_passes_timed() || state.depth == 0) return;
    charge_to_top();
    state.depth--;
}

void FRAME_SHOWN() {
    read_variables();
    if (state.file == nullptr) return;
    const uint64_t now = SDL_GetPerformanceCounter();
    if (state.last_shown != 0) {
        std::fprintf(state.file, "frame %.3f", ms_between(state.last_shown, now));
        if (state.passes)
            for (int32_t p = 0; p < FRAMEPASSN; p++)
                std::fprintf(state.file, " %s %.3f", PASSNAMES[p], state.pass_ms[p]);
        std::fputc('\n', state.file);
    }
    for (double& m : state.pass_ms) m = 0;
    state.depth = 0;
    state.last_shown = now;
    state.mark = now;
}

void FRAMETIMES_EXIT() {
    if (state.file != nullptr) std::fclose(state.file);
    state.file = nullptr;
}
