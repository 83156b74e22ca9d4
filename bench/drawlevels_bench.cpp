// The level drawing of a busy frame on a real GL context (run it under Xvfb or on a desktop):
// a few thousand sprites of the demo pack with damage looks and mirrors, sprite particles,
// beams of three rays, chains and trace ribbons, all in view.  Prints the median and the mean
// time of one DRAW_LEVELS call, GL finished, per frame.
//
//   korvath_drawlevels_bench [FRAMES]     1000 frames by default
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "benchgl.h"
#include "benchkit.h"
#include "framework/imagex.h"
#include "framework/myvideo.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/kortypes.h"
#include "render/levels.h"
#include "world/world.h"

namespace {

// The size serves twice: main opens the window with it and copies it into VIDEOW and VIDEOH before
// the viewport is set.
constexpr int WIDTH = 1280, HEIGHT = 720;
// With every spring granted, build_scene asks for 3000 sprite objects, 24 x 6 for the beams and 24
// x 12 for the chains, 3432 in all, and for 1000 + 60 x 20 = 2200 particles.
constexpr int32_t SPRITEOBJN = 3000, SPRITEPARTICLEN = 1000, BEAMN = 24, CHAINN = 24, CHAINLINKN = 10, TRACEN = 60,
                  TRACELEN = 20;

// The fixed seed gives repeated runs of one build the same scene; an added or moved call of spread
// shifts every later draw.
std::mt19937 rng(35);
double spread(double R) { return std::uniform_real_distribution<double>(-R, R)(rng); }

// The result of GET_IOBJ is not looked at: the new object is taken to be at IOBJHEAD, so the pool
// must have room for it. The angle is cut to whole degrees from 0 up to 360.
int32_t object(uint8_t TYP, double X, double Y, int32_t SPRITE, int32_t LEVEL) {
    GET_IOBJ({.LEV = LEVEL,
              .TYPUS = TYP,
              .XX = static_cast<int32_t>(X),
              .YY = static_cast<int32_t>(Y),
              .ANG = static_cast<int32_t>(spread(180) + 180),
              .IMG = SPRITE});
    // CALC_VIEW is not called in this program, so the mark is set by hand.
    IOBJS[IOBJHEAD].INVIEW = true;
    return IOBJHEAD;
}

// Gives NONE when the pool has no slot, which callers that link particles must check. Colour is
// added only for particles with an image; the traces pass NONE and so go without.
int32_t particle(int32_t IMAGE, double X, double Y, int32_t SIZE, const COLORTYP& C) {
    const int32_t P = GET_POBJ({.IMG = IMAGE,
                                .ECHO = 0,
                                .XX = X,
                                .YY = Y,
                                .ANG = spread(180) + 180,
                                .OPTRND = true,
                                .SIZ = SIZE,
                                .DUR = NOLINK,
                                .COL = C,
                                .COLEDGE = C,
                                .COLADD = IMAGE != NONE,
                                .FCOUNT = 0,
                                .LVL = 45});
    if (P != NONE) POBJS[P].INVIEW = true;
    return P;
}

// The pools are emptied first and the one-entry model tables filled next, because the objects made
// afterwards refer to model 0 of them.
void build_scene(int32_t SHIPSPRITE, int32_t ROCKSPRITE, int32_t GLOWSPRITE, int32_t LINKSPRITE) {
    init_world_pools();
    make_placeholder_object();
    SHIPARRAY.assign(1, SHIPMODELTYP{});
    PASSIVEARRAY.assign(1, PASSIVEMODELTYP{});
    PASSIVEARRAY[0].IMAGE = ROCKSPRITE;
    SHIPARRAY[0].CHILD = 0;
    BEAMARRAY.assign(1, BEAMMODELTYP{});
    BEAMMODELTYP& M = BEAMARRAY[0];
    M.STEPSIZE = 40;
    M.RAYN = 3;
    for (int r = 0; r < 3; r++) M.RAYORDER[r] = r;
    // One ray of each kind, so a single beam model exercises all three.
    M.RAYTYP[0] = RAYSIMPLE, M.RAYTYP[1] = RAYSINUS, M.RAYTYP[2] = RAYRANDOM;
    M.VAL1[1] = 3;
    M.REL[1] = M.REL[2] = true;
    for (int r = 0; r < 3; r++) M.SCATTERFRONT[r] = M.SCATTERBACK[r] = 8;

    for (int32_t i = 0; i < SPRITEOBJN; i++) {
        const bool ship = i % 3 == 0;
        const int32_t O =
            object(ship ? SHIP : ASTEROID, spread(1400), spread(2400), ship ? SHIPSPRITE : ROCKSPRITE, ship ? 40 : 30);
        if (ship) {
            IOBJS[O].ship.SHIPTYPUS = 0;
            IOBJS[O].ship.MIRROR = i % 2 == 0;
            // Hit points run from 30 to 99 of 100, so no ship is whole: i = 69 gives 99, i = 72
            // gives 32.
            IOBJS[O].OM = 100, IOBJS[O].OHP = 30 + i % 70;
        }
    }
    for (int32_t i = 0; i < SPRITEPARTICLEN; i++)
        particle(GLOWSPRITE, spread(1400), spread(2400), 20, COLORTYP{1, 0.7f, 0.3f, 0.6f});
    for (int32_t i = 0; i < BEAMN; i++) {
        const int32_t emitter = object(SHIP, spread(1200), spread(2200), SHIPSPRITE, 40);
        const int32_t bullet = object(MISSLE, IOBJS[emitter].X, IOBJS[emitter].Y, NONE, 50);  // no sprite of its own
        IOBJS[bullet].mis.DIFFX = IOBJS[bullet].mis.DIFFY = 1200;
        const int32_t E = object(EFFECT, IOBJS[emitter].X, IOBJS[emitter].Y, NONE, 70);
        IOBJS[E].PARENT = emitter;
        IOBJS[E].COLORADD = true;
        // R is held while object() takes further slots below, so it relies on the pool's entries
        // staying where they are.
        RAYPARTTYP& R = IOBJS[E].eff.ray;
        IOBJS[E].eff.EFFECTTYP = EFFECTRAY;
        R.EFFECTBEAMTYP = 0;
        R.BEAMBULLET = bullet;
        for (int r = 0; r < 3; r++) {
            R.RAY[r] = object(EFFECT, 0, 0, GLOWSPRITE, 70);
            IOBJS[R.RAY[r]].STATE = INVISIBEL;
            R.WFRONT[r] = 4, R.WBACK[r] = 12;
            R.COLFRONT[r] = COLORTYP{0.4f, 0.8f, 1, 1};
            R.COLBACK[r] = COLORTYP{1, 1, 1, 1};
            R.TIMEMASK[r] = 700;
            for (double& p : R.POINTS[r]) p = spread(1);
        }
    }
    for (int32_t i = 0; i < CHAINN; i++) {
        const double X = spread(1200), Y = spread(2200);
        int32_t from = object(SHIP, X, Y, SHIPSPRITE, 40);
        const int32_t E = object(EFFECT, X, Y, LINKSPRITE, 35);
        IOBJS[E].PARENT = from;
        IOBJS[E].eff.EFFECTTYP = EFFECTCHAIN;
        // The effect and its springs share this code; 1000 + i keeps the chains apart.
        IOBJS[E].eff.chain.EFFECTCHAINCODE = 1000 + i;
        for (int32_t k = 0; k < CHAINLINKN; k++) {
            // Links lie 30 units apart, matching the spring's LEN and CURLEN, so the chain starts
            // about at rest.
            const int32_t to = object(ASTEROID, X + 30 * (k + 1), Y, ROCKSPRITE, 36);
            const int32_t s = GET_SPRING(
                {.OFFSET = 2, .LEN = 30, .ENG = true, .OBJ1 = from, .OBJ2 = to, .REL1 = false, .REL2 = false});
            // Without a spring the chain ends early; the asteroid just made stays in the scene
            // unlinked.
            if (s == NONE) break;
            SPRINGS[s].CHAINCODE = 1000 + i;
            // Has to come before from's CHAINSPRING is set to s, so that the end is worked out
            // from the links from had before this spring.
            SPRINGS[s].CHAINCHAIN = chain_list_end(from);
            SPRINGS[s].XA = IOBJS[from].X, SPRINGS[s].YA = IOBJS[from].Y;
            SPRINGS[s].CURLEN = 30, SPRINGS[s].DRAWOFS = 2;
            IOBJS[from].CHAINSPRING = s;
            from = to;
        }
    }
    for (int32_t i = 0; i < TRACEN; i++) {
        const double X = spread(1400), Y = spread(2400);
        std::vector<int32_t> ids;
        for (int32_t k = 0; k < TRACELEN; k++) {
            const int32_t P = particle(NONE, X + 15 * k, Y + 40 * std::sin(k * 0.4), 6, COLORTYP{0.8f, 0.8f, 1, 0.5f});
            // Failed particles are left out, so the linking below joins only real neighbours.
            if (P != NONE) ids.push_back(P);
        }
        // NEXTLINK leads to the particle made before, PREDLINK to the one made after, and
        // POBJLIMIT closes both ends. For ids a, b, c: a has NEXTLINK POBJLIMIT and PREDLINK b, c
        // has NEXTLINK b and PREDLINK POBJLIMIT.
        for (size_t k = 0; k < ids.size(); k++) {
            POBJS[ids[k]].NEXTLINK = k == 0 ? POBJLIMIT : ids[k - 1];
            POBJS[ids[k]].PREDLINK = k + 1 < ids.size() ? ids[k + 1] : POBJLIMIT;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = benchkit::frames_argument(
        argc, argv,
        "usage: korvath_drawlevels_bench [FRAMES]\n"
        "Draws a busy frame of the demo pack's sprites, sprite particles, beams, chains and trace\n"
        "ribbons on a real GL context (run it under Xvfb) for FRAMES frames (default 1000) and\n"
        "prints the median and the mean time of one level drawing per frame.\n");
    if (frames <= 0) return frames == 0 ? 0 : 1;
    const benchgl::GLWINDOW gl = benchgl::open_window("drawlevels bench", WIDTH, HEIGHT);
    if (gl.CONTEXT == nullptr) return 1;

    const std::string grafic = KR_DEMO_GRAFIC;
    // Needs the context made above, since the pack is built into textures; the scene in turn needs
    // the names to find its sprite numbers.
    const std::vector<std::string> names = benchgl::load_demo_pack(grafic);
    build_scene(benchgl::sprite_named(names, "im_terran_ship_player"),
                benchgl::sprite_named(names, "im_rock_asteroid_01"), benchgl::sprite_named(names, "im_multi_globe"),
                benchgl::sprite_named(names, "im_harpoon_link"));

    VIDEOW = WIDTH;
    VIDEOH = HEIGHT;
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    SETVIEWPORT(5);
    glMatrixMode(GL_MODELVIEW);
    VIEW.CX = VIEW.W / 2, VIEW.CY = VIEW.H / 2;
    VIEW.ZOOMDRAW = 0.25;
    std::vector<double> ms;
    for (int f = 0; f < frames; f++) {
        // Set from the frame number, 20 a frame, so frame 50 sees 1000 in every run however long
        // the drawing takes.
        WATCH[1].COUNT = f * 20;
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        const auto t0 = std::chrono::steady_clock::now();
        DRAW_LEVELS();
        // GL may queue commands and return at once; waiting here puts their execution inside the
        // timed span. The clear and the swap stay outside it.
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        SDL_GL_SwapWindow(gl.WINDOW);
    }
    double sum = 0;
    for (double v : ms) sum += v;
    std::printf(
        "DRAW_LEVELS, %d sprite objects, %d sprite particles, %d beams of 3 rays, %d chains of %d links, "
        "%d traces of %d particles, %d frames:\n",
        SPRITEOBJN, SPRITEPARTICLEN, BEAMN, CHAINN, CHAINLINKN, TRACEN, TRACELEN, frames);
    std::printf("  median %.3f ms, mean %.3f ms per frame\n", benchkit::median(ms), sum / ms.size());
    // Textures belong to the context, so they are released while it still exists, and the context
    // goes before its window.
    IMAGE_GLRELEASE();
    SDL_GL_DeleteContext(gl.CONTEXT);
    SDL_DestroyWindow(gl.WINDOW);
    return 0;
}
