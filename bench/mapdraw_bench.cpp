// The map editor's picture at its largest: a mission filled to every capacity (100 spawners,
// 20 asteroid fields of the largest size and density the field dialog offers, 721 preview rocks
// each, 60 triggers, 100 courses of 20 points, 50 regions of 50 objects), the pointer on an
// object so its marks are drawn too.  Each frame is drawn headless into the test recorder of
// the drawing calls (which keeps every call, as a driver's command buffer would) and, for the
// cost of the drawing alone, into a backend that does nothing.  Prints the median frame time of
// each and the calls of one frame.  With a display (run it under Xvfb) the same picture with
// the demo pack's ships and rocks is drawn into a hidden GL window too, the GL work finished
// every frame: sprite by sprite as before, and within a sprite run as the editor's frame draws
// it, each with its count of sprite draws.
//
//   korvath_mapdraw_bench [FRAMES]      FRAMES frames of each, 100 by default
#include <SDL_opengl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "benchgl.h"
#include "benchkit.h"
#include "editor/mapdraw.h"
#include "editor/mapedit.h"
#include "framework/drawx.h"
#include "framework/drawx_counter.h"
#include "framework/drawx_recorder.h"
#include "framework/imagex.h"
#include "framework/myvideo.h"
#include "framework/myview.h"
#include "fullmission.h"
#include "model/korcommon.h"
#include "model/kormission.h"
#include "model/kortypes.h"
#include "nulldraw.h"

namespace {

constexpr int32_t FIELDSIZEMAX = 30, FIELDDENSITYMAX = 20;  // the field dialog's largest

// The full mission with what its picture needs besides: a sprite per model, two rock models of
// one material, the largest fields (every other one of a fixed seed), ranges and attack
// distances, friends and foes.
void fill_mission() {
    fullmission::fill();
    SPRITEN = 4;
    for (int32_t k = 0; k < SPRITEN; k++) {
        SPRITELIST[k].B = SPRITELIST[k].H = 32 + 16 * k;
        SPRITELIST[k].LISTID = 1 + static_cast<uint32_t>(k);
    }
    for (size_t k = 0; k < SHIPARRAY.size(); k++) SHIPARRAY[k].FIRSTIMAGE = static_cast<int32_t>(k);
    PASSIVEARRAY.assign(2, PASSIVEMODELTYP{});
    PASSIVEARRAY[0].IMAGE = 2;
    PASSIVEARRAY[1].IMAGE = 3;
    PSTYPESN = {2};
    for (MSPAWNERTYP& s : MISSION.SPAWNER) s.SIZE = 2500;
    for (int32_t i = 0; i < MASTMAXN; i++) {
        MASTTYP& a = MISSION.AST[i];
        a.SIZE = FIELDSIZEMAX;
        a.DENSITY = FIELDDENSITYMAX;
        a.SEED = i % 2 == 0 ? i : NONE;
    }
    for (TRIGGERTYP& t : MISSION.TRIGGERS) t.DIST = 500;
    for (COURSETYP& c : MISSION.COURSES)
        for (COURSEPTTYP& p : c.PTS) p.DIST = 500;
    for (WAVETYP& w : MISSION.WAVES)
        for (int32_t j = 0; j < WOBJMAXN; j++) {
            w.OBJS[j].FOF = static_cast<uint8_t>(1 + j % 2);
            w.OBJS[j].ATTDIST = 800;
        }
    MISSION.PLAYER.FOF = 1;
}

template <typename FN>
double median_frame(int FRAMES, FN BEFORE, const MAPSTATE& S) {
    std::vector<double> times;
    for (int f = 0; f < FRAMES; f++) {
        BEFORE();
        const auto t0 = std::chrono::steady_clock::now();
        draw_map(S);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return benchkit::median(times);
}

// The map on a real GL context with the demo pack's sprites: FRAMES frames sprite by sprite,
// then FRAMES within a run.  False when there is no display.
bool gl_frames(int FRAMES, const MAPSTATE& S) {
    const benchgl::GLWINDOW g = benchgl::open_window("mapdraw bench", VIEW.W, VIEW.H);
    if (g.CONTEXT == nullptr) return false;
    const std::vector<std::string> names = benchgl::load_demo_pack(KR_DEMO_GRAFIC);
    const char* ships[] = {"im_terran_ship_player", "im_vesk_ship_raider", "im_terran_ship_carrier"};
    for (size_t k = 0; k < SHIPARRAY.size(); k++)
        SHIPARRAY[k].FIRSTIMAGE = benchgl::sprite_named(names, ships[k % std::size(ships)]);
    PASSIVEARRAY[0].IMAGE = benchgl::sprite_named(names, "im_rock_asteroid_01");
    PASSIVEARRAY[1].IMAGE = benchgl::sprite_named(names, "im_rock_asteroid_02");
    reset_drawx();
    VIDEOW = VIEW.W;
    VIDEOH = VIEW.H;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    SETVIEWPORT(5);  // 960 x 600 view units on as many pixels
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (const bool run : {false, true}) {
        std::vector<double> ms;
        const glscreen::CountedDraws counted;
        for (int f = 0; f < FRAMES; f++) {
            glClear(GL_COLOR_BUFFER_BIT);
            const auto t0 = std::chrono::steady_clock::now();
            if (run) SPRITE_RUN_BEGIN();
            draw_map(S);
            if (run) SPRITE_RUN_END();
            glFinish();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            SDL_GL_SwapWindow(g.WINDOW);
        }
        std::printf("  on GL, %s: median %.2f ms, %d sprite draws a frame\n",
                    run ? "within a sprite run" : "sprite by sprite", benchkit::median(ms),
                    (glscreen::CountedDraws::quads + glscreen::CountedDraws::lists) / FRAMES);
    }
    IMAGE_GLRELEASE();
    SDL_GL_DeleteContext(g.CONTEXT);
    SDL_DestroyWindow(g.WINDOW);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc < 2 ? 100 : benchkit::frames_argument(argc, argv, "korvath_mapdraw_bench [FRAMES]\n");
    if (frames <= 0) return frames == 0 ? 0 : 1;
    fill_mission();
    MAPSTATE s;
    set_map_zoom(s, MAPZOOMMAX);  // the whole mission in view, as a designer looks at it
    s.CURSORTYP = ME_OBJECT;
    s.CURSORNR1 = 3;
    s.CURSORNR2 = 7;
    s.LASTPHASE = 3;
    s.LASTSHIP = 7;
    s.LASTCOURSE = 5;
    s.LASTPT = 10;
    VIEW.W = 960;
    VIEW.H = 600;

    size_t ops = 0;
    int32_t sprites = 0;
    double recorded = 0;
    {
        drawrec::Recorder rec;
        recorded = median_frame(
            frames, [&rec] { rec.clear(); }, s);
        ops = rec.ops.size();
        sprites = rec.count(drawrec::CALLLIST);
    }
    nulldraw::install(10);
    const double bare = median_frame(
        frames, [] {}, s);
    std::printf(
        "map frame, full mission (%d sprites, %zu drawing calls): median %.2f ms into the recorder, "
        "%.2f ms into a backend that does nothing\n",
        sprites, ops, recorded, bare);
    if (!gl_frames(frames, s)) std::printf("  no display: the GL frames are left out\n");
    return 0;
}
