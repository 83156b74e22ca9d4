// The line of sight in a crowded rock field: 400 rocks of the demo pack and 100 ships round the
// player's ship, more than the candidate list holds in range, the ship circling so the cover map
// changes every frame.  Prints the median and the mean time of the bookkeeping (SIGHT_FRAME)
// per frame, then of the four stencil passes (DRAW_VIEWSHADOW, GL finished) on a real GL
// context (run it under Xvfb).
//
//   korvath_viewshadow_bench [FRAMES]     1000 frames by default
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "benchgl.h"
#include "benchkit.h"
#include "framework/imagex.h"
#include "framework/myvideo.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/play.h"
#include "render/viewshadow.h"
#include "world/world.h"

namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;
constexpr int32_t ROCKN = 400, SHIPN = 100;
constexpr double FIELD = 1900;  // every object within this of the player's ship

std::mt19937 rng(106);
double spread(double R) { return std::uniform_real_distribution<double>(-R, R)(rng); }

int32_t object(uint8_t TYP, double X, double Y, int32_t SPRITE, double SFAK) {
    GET_IOBJ({.TYPUS = TYP,
              .XX = static_cast<int32_t>(X),
              .YY = static_cast<int32_t>(Y),
              .ANG = static_cast<int32_t>(spread(180) + 180),
              .IMG = SPRITE,
              .SFAK = SFAK});
    IOBJTYP& O = IOBJS[IOBJHEAD];
    O.INVIEW = true;
    O.SIGHTED = true;
    return IOBJHEAD;
}

// Points in the ring round the origin between 250 and FIELD, none on the ship itself.
void ring_point(double& X, double& Y) {
    do {
        X = spread(FIELD);
        Y = spread(FIELD);
    } while (std::hypot(X, Y) < 250 || std::hypot(X, Y) > FIELD);
}

int32_t build_field(int32_t SHIPSPRITE, int32_t ROCKSPRITE) {
    init_world_pools();
    make_placeholder_object();
    SHIPARRAY.assign(1, SHIPMODELTYP{});
    PASSIVEARRAY.assign(1, PASSIVEMODELTYP{});
    const int32_t player = object(SHIP, 0, 0, SHIPSPRITE, 1.5);
    IOBJS[player].ship.SHIPTYPUS = 0;
    IOBJS[player].REALSPEED = 5;
    for (int32_t i = 0; i < ROCKN; i++) {
        double X, Y;
        ring_point(X, Y);
        const int32_t r = object(ASTEROID, X, Y, ROCKSPRITE, 0.6 + (i % 5) * 0.3);
        IOBJS[r].pas.ASTEROIDSIZE = 100 + (i % 5) * 80;
    }
    for (int32_t i = 0; i < SHIPN; i++) {
        double X, Y;
        ring_point(X, Y);
        const int32_t s = object(SHIP, X, Y, SHIPSPRITE, 1.5);
        IOBJS[s].ship.SHIPTYPUS = 0;
        IOBJS[s].ship.HUNTDURATION = 3000;
    }
    VIEW.REFOBJ = player;
    return player;
}

// Frame F: the game clock on, the player's ship a little further round its circle.
void step(int32_t PLAYER, int F) {
    WATCH[1].COUNT = F * 20;
    CLOCK = 20;
    IOBJS[PLAYER].X = 200 * std::sin(F * 0.01);
    IOBJS[PLAYER].Y = 200 * std::cos(F * 0.01);
    VIEW.X = IOBJS[PLAYER].X, VIEW.Y = IOBJS[PLAYER].Y;
}

void print(const char* WHAT, const std::vector<double>& MS) {
    double sum = 0;
    for (double v : MS) sum += v;
    std::printf("  %s: median %.3f ms, mean %.3f ms per frame\n", WHAT, benchkit::median(MS), sum / MS.size());
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = benchkit::frames_argument(
        argc, argv,
        "usage: korvath_viewshadow_bench [FRAMES]\n"
        "Works out the line of sight round the player's ship in a field of 400 rocks and 100\n"
        "ships for FRAMES frames (default 1000) and prints the median and the mean time of the\n"
        "bookkeeping per frame, then of the view shadow's drawing on a real GL context (run it\n"
        "under Xvfb).\n");
    if (frames <= 0) return frames == 0 ? 0 : 1;
    const benchgl::GLWINDOW gl = benchgl::open_window("viewshadow bench", WIDTH, HEIGHT);
    if (gl.CONTEXT == nullptr) return 1;

    const std::string grafic = KR_DEMO_GRAFIC;
    const std::vector<std::string> names = benchgl::load_demo_pack(grafic);
    const int32_t player = build_field(benchgl::sprite_named(names, "im_terran_ship_player"),
                                       benchgl::sprite_named(names, "im_rock_asteroid_01"));
    PLAY.ACTIVEDEVICES = 2;  // the scanner: the silhouette passes have work

    std::vector<double> sight, draw;
    int32_t candidates = 0;
    for (int f = 0; f < frames; f++) {
        step(player, f);
        const auto t0 = std::chrono::steady_clock::now();
        SIGHT_FRAME();
        sight.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        candidates = std::max(candidates, SHADOWLISTN);
    }

    VIDEOW = WIDTH;
    VIDEOH = HEIGHT;
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    SETVIEWPORT(5);
    glMatrixMode(GL_MODELVIEW);
    VIEW.CX = VIEW.W / 2, VIEW.CY = VIEW.H / 2;
    VIEW.ZOOMDRAW = 0.25;
    for (int f = 0; f < frames; f++) {
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        const auto t0 = std::chrono::steady_clock::now();
        DRAW_VIEWSHADOW();
        glFinish();
        draw.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        SDL_GL_SwapWindow(gl.WINDOW);
    }
    std::printf("line of sight, %d rocks and %d ships in range, %d candidates held, %d frames:\n", ROCKN, SHIPN,
                candidates, frames);
    print("bookkeeping (SIGHT_FRAME)", sight);
    print("four stencil passes (DRAW_VIEWSHADOW)", draw);
    IMAGE_GLRELEASE();
    SDL_GL_DeleteContext(gl.CONTEXT);
    SDL_DestroyWindow(gl.WINDOW);
    return 0;
}
