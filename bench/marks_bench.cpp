// The markers over a full object pool: enemy ships hidden in the shade, launcher guns on
// stations and item flotsam, all in view round the player's ship, with nav, region and note
// triggers shown.  Prints the median and the mean time per frame of the front marks
// (DRAW_FRONTOBJMARKS) and of the map marks with the edge markers (DRAW_MAPOBJMARKS,
// DRAW_EDGEOBJS), GL finished, on a real GL context (run it under Xvfb).
//
//   korvath_marks_bench [FRAMES]     1000 frames by default
#include <SDL.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "benchkit.h"
#include "framework/myvideo.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/items.h"
#include "model/kormission.h"
#include "model/play.h"
#include "render/marks.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// Times two marker passes over one world that stands still. build_field fills the object pool, the
// mission and the play state once, main sets up the view, and time_frames then runs each pass for
// the same number of frames. The parts hand data to each other through the world's globals, so the
// field and the view must be complete before the first timed frame. Between frames only the game
// clock moves.
constexpr int WIDTH = 1280, HEIGHT = 720;
constexpr double FIELD = 1500;

// The fixed seed gives the same field on every run with the same standard library. An added or
// reordered call of spread shifts every position drawn after it.
std::mt19937 rng(110);
double spread(double R) { return std::uniform_real_distribution<double>(-R, R)(rng); }

// Returns the index from GET_IOBJ, or its negative result untouched, so callers test for below
// zero before they write to the object. The view fields are filled by hand because no world step
// runs here to work them out.
int32_t object(uint8_t TYP, double X, double Y, uint8_t TARG, uint8_t FOF, int32_t PARENT = NONE) {
    const int32_t o = GET_IOBJ({.TYPUS = TYP,
                                .PAR = PARENT,
                                .XX = static_cast<int32_t>(X),
                                .YY = static_cast<int32_t>(Y),
                                .TTYP = TARG,
                                .FORF = FOF});
    if (o < 0) return o;
    IOBJS[o].INVIEW = IOBJS[o].POSINVIEW = true;
    IOBJS[o].SIGHTED = true;
    IOBJS[o].XVIEW = -X, IOBJS[o].YVIEW = -Y;
    return o;
}

int32_t build_field() {
    init_world_pools();
    make_placeholder_object();
    reset_items();
    // One item, one missile model and one weapon model are enough, as the guns and flotsam below
    // use only index 0 or NONE.
    ITEMN = 1;
    ITEMS[0].NAME[0] = ITEMS[0].NAME[1] = "Bench bolt";
    MISSLEARRAY.assign(1, MISSLEMODELTYP{});
    MISSLEARRAY[0].CREATEOBJ = 0;
    MISSLEARRAY[0].CREATEFLAG = true;
    WEAPONARRAY.assign(1, WEAPONMODELTYP{});
    WEAPONARRAY[0].RANGEMOD = 800;
    const int32_t player = object(SHIP, 0, 0, TARGNONE, 1);
    IOBJS[player].EDGEDIST = 40;
    IOBJS[player].OHP = 30, IOBJS[player].OM = 100;
    // k has no upper bound and only picks the kind of object; the test at the end of the body
    // stops the loop.
    for (int32_t k = 0;; k++) {
        const double X = spread(FIELD), Y = spread(FIELD);
        int32_t o = NONE;
        switch (k % 3) {
            case 0:
                o = object(SHIP, X, Y, TARGNONE, 2);
                if (o >= 0) IOBJS[o].COVERCOUNTER = 3;
                break;
            case 1: {
                const int32_t st = object(SHIP, X, Y, TARGSTATION, 2);
                // This leaves only the switch; o is still NONE for the test after it.
                if (st < 0) break;
                o = object(GUN, X, Y, TARGNONE, 2, st);
                if (o >= 0) IOBJS[o].gun.GTYP = 0, IOBJS[o].gun.MISSLETYP = 0;
                break;
            }
            default:
                o = object(ASTEROID, X, Y, TARGNONE, 0);
                if (o >= 0) {
                    IOBJS[o].pas.ITEMINDEX[0] = 0;
                    // Here k is 2, 5, 8 and so on: 2 fills both item slots, 5 only the first, and
                    // 14 is the first permeable one.
                    IOBJS[o].pas.ITEMINDEX[1] = k % 2 == 0 ? 0 : NONE;
                    IOBJS[o].pas.PERMEABLE = k % 7 == 0;
                }
        }
        // A station and its gun take two places in one turn. Starting from MAXIOBJS - 4 objects,
        // such a turn ends at MAXIOBJS - 2, which still leaves room for the carrier made below.
        if (o < 0 || IOBJN >= MAXIOBJS - 3) break;
    }
    MISSION.WAVEN = 20;
    MISSION.TRIGGERN = 60;
    for (int32_t t = 0; t < MISSION.TRIGGERN; t++) {
        TRIGGERTYP& T = MISSION.TRIGGERS[t];
        T.X = static_cast<int32_t>(spread(FIELD * 2)), T.Y = static_cast<int32_t>(spread(FIELD * 2));
        T.DIST = 150;
        T.PLAYERFLAG = T.DIRECTION = true;
        // Gives three kinds of count in turn: t = 0 gives 1, t = 1 gives 51 with 3 in the upper 16
        // bits, and t = 2 gives 102.
        T.COUNTN = t % 3 == 0 ? 1 : t % 3 == 1 ? 50 + t % 20 + ((t + 2) << 16) : 100 + t % 20;
        T.TRIGGERTEXT[0] = T.TRIGGERTEXT[1] = "xFirst line^second line^third";
        T.XVIEW = -T.X, T.YVIEW = -T.Y;
        // Positions reach twice FIELD each way, so about a quarter of the triggers lie in view.
        T.POSINVIEW = std::abs(T.X) < FIELD && std::abs(T.Y) < FIELD;
        // Three triggers share each region. t and t + 20 are both even or both odd, so their
        // writes to REVEALED agree.
        MISSION.RUN.WAVES[t % 20].VISITED = true;
        MISSION.RUN.WAVES[t % 20].REVEALED = t % 2 == 0;
    }
    PLAY.SHOWTRIGGERS = ~uint64_t{0};
    PLAY.ACTIVEDEVICES = DEVICE_WARNER | DEVICE_SCANNER;
    PLAY.MAPTEXTFADE = PLAY.MAPLINEFADE = 1;
    PLAY.PLAYERDMGORBIT = 31;
    PLAY.CARRIEROBJ = object(SHIP, 300, 300, TARGNONE, 1);
    VIEW.REFOBJ = player;
    return player;
}

void print(const char* WHAT, const std::vector<double>& MS) {
    double sum = 0;
    for (double v : MS) sum += v;
    std::printf("  %s: median %.3f ms, mean %.3f ms per frame\n", WHAT, benchkit::median(MS), sum / MS.size());
}

template <typename F>
std::vector<double> time_frames(SDL_Window* W, int FRAMES, F DRAW) {
    std::vector<double> ms;
    for (int f = 0; f < FRAMES; f++) {
        // Restarts at 0 for each series, so both passes see the same clock values, 20 apart.
        WATCH[1].COUNT = f * 20;
        glClear(GL_COLOR_BUFFER_BIT);
        const auto t0 = std::chrono::steady_clock::now();
        DRAW();
        // Waits until GL has carried out the drawing; without it the time could cover little more
        // than queuing the commands.
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        SDL_GL_SwapWindow(W);
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = benchkit::frames_argument(
        argc, argv,
        "usage: korvath_marks_bench [FRAMES]\n"
        "Draws the front marks and the map marks with the edge markers over a full object pool\n"
        "of hidden ships, launcher guns and item flotsam for FRAMES frames (default 1000) each\n"
        "and prints the median and the mean time per frame on a real GL context (run it under\n"
        "Xvfb).\n");
    // Past this line frames is at least 1, which the division in print relies on.
    if (frames <= 0) return frames == 0 ? 0 : 1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "marks bench: no display (%s); run it under Xvfb\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        SDL_CreateWindow("korvath marks bench", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // A failed window also gives a null context, so one test covers both failures.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "marks bench: no GL context (%s)\n", SDL_GetError());
        return 1;
    }
    // Swaps need not wait for the screen's refresh.
    SDL_GL_SetSwapInterval(0);
    build_field();
    VIDEOW = WIDTH;
    VIDEOH = HEIGHT;
    glEnable(GL_BLEND);
    SETVIEWPORT(5);
    glMatrixMode(GL_MODELVIEW);
    VIEW.CX = VIEW.W / 2, VIEW.CY = VIEW.H / 2;
    VIEW.ZOOMDRAW = 0.25;
    // The cast keeps the fraction: a view of 1280 by 720 gives 640 / 360, about 1.78, for both
    // ratios.
    VRTOP = static_cast<double>(VIEW.CX) / (VIEW.H - VIEW.CY);
    VRBOTTOM = static_cast<double>(VIEW.CX) / VIEW.CY;
    const std::vector<double> front = time_frames(window, frames, [] { DRAW_FRONTOBJMARKS(); });
    const std::vector<double> map = time_frames(window, frames, [] {
        DRAW_MAPOBJMARKS();
        DRAW_EDGEOBJS();
    });
    std::printf("markers, %d live objects in view, %d triggers, %d frames:\n", IOBJN, MISSION.TRIGGERN, frames);
    print("front marks (DRAW_FRONTOBJMARKS)", front);
    print("map marks and edge markers (DRAW_MAPOBJMARKS, DRAW_EDGEOBJS)", map);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return 0;
}
