// Light cones and the warp field on a real GL context (run it under Xvfb or on a desktop), over
// the demo pack's rock sprite and its knot tree: prints the median time of one shadowing light
// over 250 candidates, of a frame of eight lights (four casting shadows), and of the warp
// field's easing and drawing, GL finished, per frame.
//
//   korvath_lights_bench [FRAMES]     1000 frames by default
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "benchgl.h"
#include "benchkit.h"
#include "framework/imagex.h"
#include "framework/myvideo.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/play.h"
#include "render/decor.h"
#include "render/levels.h"
#include "render/lights.h"
#include "world/world.h"

namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;
constexpr int32_t ROCKN = 400;  // more than a light takes: the nearest 250 are kept
constexpr int32_t LIGHTRADIUS = 1500;

// The fixed seed gives each run the same sequence. All draws share this one generator, so an added
// or reordered call to spread() changes every rock after it.
std::mt19937 rng(56);
double spread(double R) { return std::uniform_real_distribution<double>(-R, R)(rng); }

void build_scene(int32_t ROCKSPRITE) {
    init_world_pools();
    make_placeholder_object();
    for (int32_t i = 0; i < ROCKN; i++) {
        // A ring round the light, none on top of it.
        const double a = spread(M_PI), d = 200 + std::fabs(spread(1600));
        // The angle covers the full circle and the distance runs from 200 to 1800, so some rocks
        // lie beyond LIGHTRADIUS: a draw of -1400 gives 200 + 1400 = 1600. Casting drops the
        // fractions of position and rotation.
        GET_IOBJ({.TYPUS = ASTEROID,
                  .XX = static_cast<int32_t>(d * std::cos(a)),
                  .YY = static_cast<int32_t>(d * std::sin(a)),
                  .ANG = static_cast<int32_t>(spread(180) + 180),
                  .IMG = ROCKSPRITE});
    }
    // The two distances start 600 apart, so the easing in the warp field's run has a difference to
    // work on.
    std::fill(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), 2600.0);
    std::fill(std::begin(PLAY.WARPFIELDLASTDIST), std::end(PLAY.WARPFIELDLASTDIST), 2000.0);
}

// Both colours share red, green and blue and differ in alpha alone, 0.5 against 0.
constexpr COLORTYP WARM{1, 0.9f, 0.6f, 0.5f}, RIM{1, 0.9f, 0.6f, 0};

// DRAW receives the frame number, so a scene can move in the same way on each run. The median
// keeps a few slow frames, such as the first, from shifting the result.
double time_frames(int FRAMES, SDL_Window* WINDOW, const std::function<void(int)>& DRAW) {
    std::vector<double> ms;
    for (int f = 0; f < FRAMES; f++) {
        WATCH[1].COUNT = f * 20;
        // The stencil buffer is cleared along with the colour, so no frame starts with stencil
        // values left by the one before.
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        const auto t0 = std::chrono::steady_clock::now();
        DRAW(f);
        // Waiting for GL puts the drawing itself into the measured time; the swap below stays
        // outside it.
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        SDL_GL_SwapWindow(WINDOW);
    }
    return benchkit::median(ms);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = benchkit::frames_argument(
        argc, argv,
        "usage: korvath_lights_bench [FRAMES]\n"
        "Draws light cones among the demo pack's rocks and the warp field on a real GL context (run\n"
        "it under Xvfb) for FRAMES frames each (default 1000) and prints the median time of one\n"
        "shadowing light over 250 candidates, of a frame of eight lights and of the warp field.\n");
    if (frames <= 0) return frames == 0 ? 0 : 1;
    const benchgl::GLWINDOW gl = benchgl::open_window("lights bench", WIDTH, HEIGHT);
    if (gl.CONTEXT == nullptr) return 1;

    const std::string grafic = KR_DEMO_GRAFIC;
    const std::vector<std::string> names = benchgl::load_demo_pack(grafic);
    // The sprite is looked up by name in the pack just loaded, so the pack must come before the
    // scene.
    build_scene(benchgl::sprite_named(names, "im_rock_asteroid_01"));

    VIDEOW = WIDTH;
    VIDEOH = HEIGHT;
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    SETVIEWPORT(5);
    glMatrixMode(GL_MODELVIEW);
    VIEW.CX = VIEW.W / 2, VIEW.CY = VIEW.H / 2;
    VIEW.ZOOMDRAW = 0.2;

    // One light at the origin turns by one step a frame and wraps at 360. The matrix is pushed and
    // popped round it, so world_transform() starts from the same matrix in every frame instead of
    // piling up.
    const double one = time_frames(frames, gl.WINDOW, [](int f) {
        draw_backend.PUSHMATRIX();
        world_transform();
        DRAW_LIGHT(0, 0, true, LIGHTRADIUS, f % 360, 60, 0, WARM, RIM);
        draw_backend.POPMATRIX();
    });
    // Read here, before the next run draws its own lights, so the printed count belongs to the
    // single light.
    const int32_t candidates = LIGHTLISTN;
    const double eight = time_frames(frames, gl.WINDOW, [](int f) {
        draw_backend.PUSHMATRIX();
        world_transform();
        // The lights stand on a circle of radius 900, 45 degrees apart: k = 2 lies at (0, 900).
        // Even k cast shadows, which makes four of eight. The angle isn't wrapped here and grows
        // past 360, reaching 999 + 315 = 1314 for the last light in frame 999.
        for (int k = 0; k < 8; k++) {
            const double a = k * M_PI / 4;
            DRAW_LIGHT(900 * std::cos(a), 900 * std::sin(a), k % 2 == 0, LIGHTRADIUS / 2, f + 45 * k, 60, 0, WARM, RIM);
        }
        draw_backend.POPMATRIX();
    });
    // The easing is timed with the drawing, and its step of 20 equals the clock's advance per
    // frame. The distances carry over from frame to frame, so the frames aren't repeats of one
    // state.
    const double field = time_frames(frames, gl.WINDOW, [](int) {
        EASE_WARPFIELD(20);
        DRAW_WARPFIELD();
    });
    std::printf("light cones among %d rocks of the demo pack, %d frames each:\n", ROCKN, frames);
    std::printf("  one shadowing light over %d candidates: median %.3f ms\n", candidates, one);
    std::printf("  a frame of eight lights, four casting shadows: median %.3f ms\n", eight);
    std::printf("  the warp field, eased and drawn: median %.3f ms\n", field);
    // Images are released first, while their GL context still exists.
    IMAGE_GLRELEASE();
    SDL_GL_DeleteContext(gl.CONTEXT);
    SDL_DestroyWindow(gl.WINDOW);
    return 0;
}
