// The front display at its fullest: a log of twenty lines, a shown message, the nav panel,
// twenty filled inventory slots and crafting mode with ten craftable recipes tied to their
// ingredients, in the demo data's font on a real GL context (run it under Xvfb).  Prints the
// median and the mean time of DRAW_FRONTDISPLAY per frame, GL finished.
//
//   korvath_frontdisplay_bench [FRAMES]     1000 frames by default
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "benchgl.h"
#include "benchkit.h"
#include "framework/fontx.h"
#include "framework/imagex.h"
#include "framework/myvideo.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/hud.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "render/frontdisplay.h"

namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;

// Assigning a fresh THUDDEFELEMENT first drops whatever element N held, so fields not set here
// keep their defaults. CONTENTN is taken from C, so the count always matches the rectangles
// copied.
void element(int32_t N, int32_t B, int32_t H, int32_t AH, int32_t AV, int32_t OH, int32_t OV,
             std::vector<THUDDEFREC> C) {
    THUDDEFELEMENT& D = HUDDEFELEMENTS[N];
    D = THUDDEFELEMENT{};
    D.B = B, D.H = H, D.ALIGNH = AH, D.ALIGNV = AV, D.OFSH = OH, D.OFSV = OV;
    D.CONTENTN = static_cast<int32_t>(C.size());
    for (size_t i = 0; i < C.size(); i++) D.CONTENTRECS[i] = C[i];
}

void fill_display() {
    element(0, 600, 40, 0, -1, 0, 70, {{0, 0, 599, 39}});
    element(1, 420, 270, 1, -1, -10, 10, {{0, 0, 419, 269}});
    // The rectangles' last two numbers are inclusive edges, so the three columns are 220, 20 and
    // 230 wide and together fill the width of 470 without gap or overlap.
    element(2, 470, 330, -1, 0, 10, 0, {{0, 0, 219, 329}, {220, 0, 239, 329}, {240, 0, 469, 329}});
    element(4, 470, 80, -1, 1, 10, 10, {{0, 0, 469, 79}});
    element(6, 200, 30, -1, -1, 10, 10, {{0, 0, 199, 29}});
    for (int32_t c = 0; c < ICOLORN; c++) ICOLORS[c] = COLORTYP{0.9f, 0.8f - c * 0.1f, 0.5f, 1};
    GAMEMODE = M_ACTION;
    ITEMN = 20;
    // Stack sizes cycle through 1 to 5 and so never pass STACKMAXSIZE: item 7 gets 1 + 7 % 5 = 3.
    for (int32_t i = 0; i < ITEMN; i++) {
        ITEMS[i].NAME[0] = "Item number " + std::to_string(i);
        ITEMS[i].DESC[0] = "What item " + std::to_string(i) + " is good for.";
        ITEMS[i].ITEMCLASS = static_cast<uint8_t>(i % ICOLORN);
        ITEMS[i].STACKMAXSIZE = 5;
        ITEMS[i].ATYP = i % AMMOSTOREMAXN;
        INVENTORY[static_cast<size_t>(i)] = {
            .ITEM = i, .STACKSIZE = 1 + i % 5, .PICKUPCOUNTER = 0, .MAGAZINE = 8, .RELOADCOUNTER = 0};
        AMMOSTORE[static_cast<size_t>(i)] = 100 + i;
    }
    RECIPEN = 10;
    for (int32_t r = 0; r < RECIPEN; r++) {
        // Every second item, 0 to 18 for the ten recipes, which stays below ITEMN.
        RECIPES[r].ITEM = r * 2;
        RECIPES[r].CRAFTABLE = true;
        // 0x55555 has ten set bits, 0, 2, ... 18. Odd recipes shift it by one to bits 1, 3, ...
        // 19, so two neighbouring recipes cover all twenty filled slots between them. The focused
        // recipe 3 has the odd ones.
        RECIPES[r].SLOTS = 0x55555u << (r % 2);
        RECIPES[r].WARNING = r % 4;
    }
    INVENTORYRUN.CRAFTINGMODE = true;
    INVENTORYRUN.RECIPEFOCUS = 3;
    // TRIGGERN is 3 so that the numbers 0 to 2 put into TNAV all lie below it.
    MISSION.TRIGGERN = 3;
    PLAY.TNAV[0] = 0, PLAY.TNAV[1] = 1, PLAY.TNAV[2] = 2;
    for (int32_t i = 0; i < MESSAGELISTMAXN; i++)
        PLAY.MESSAGELIST[i] = (i % 3 ? "" : "\\r") + std::string("Log line ") + std::to_string(i);
    PLAY.MESSAGELISTN = MESSAGELISTMAXN;
    PLAY.MESSAGES[0] = "\\gThe message shown at the top";
    PLAY.MESSAGETIME[0] = 3000;
    PLAY.MESSAGECOUNTER = 1 << 30;
    PLAY.MESSAGESHOWN = true;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = benchkit::frames_argument(
        argc, argv,
        "usage: korvath_frontdisplay_bench [FRAMES]\n"
        "Draws the front display with a full log, twenty filled slots and crafting mode for\n"
        "FRAMES frames (default 1000) and prints the median and the mean time per frame on a\n"
        "real GL context (run it under Xvfb).\n");
    // Zero from the argument reader ends the program with success, a negative number with exit
    // code 1.
    if (frames <= 0) return frames == 0 ? 0 : 1;
    const benchgl::GLWINDOW gl = benchgl::open_window("frontdisplay bench", WIDTH, HEIGHT);
    if (gl.CONTEXT == nullptr) return 1;
    const std::vector<std::string> names = benchgl::load_demo_pack(KR_DEMO_GRAFIC);
    const std::string grafic = KR_DEMO_GRAFIC;
    const char* files[2] = {"/font/arialb.dat", "/font/arialbig.dat"};
    const char* first[2] = {"im_arialb", "im_arialbig"};
    // The index nr ties each metrics file to its first glyph sprite and to the font slot: the .dat
    // file is loaded first, then the sprite assigned, then the font built.
    for (int nr = 0; nr < 2; nr++) {
        if (LOAD_FONTDAT(nr, grafic + files[nr]) != 0) {
            std::fprintf(stderr, "frontdisplay bench: no font %s\n", files[nr]);
            return 1;
        }
        ASSIGN_FONTH(nr, benchgl::sprite_named(names, first[nr]));
        BUILD_FONT(nr, benchgl::sprite_named(names, first[nr]));
    }
    SELECT_FONT(0);

    VIDEOW = WIDTH;
    VIDEOH = HEIGHT;
    glEnable(GL_BLEND);
    // Source alpha weights the new pixel against the old one: at alpha 0.25 a quarter comes from
    // the sprite and three quarters from the background.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    SETVIEWPORT(5);
    // glLoadIdentity acts on whichever matrix is selected, so the model-view matrix has to be
    // chosen after SETVIEWPORT and before the reset.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    fill_display();
    std::vector<double> draw;
    for (int f = 0; f < frames; f++) {
        // The clock is set by hand, 20 further per frame (frame 50 reads 1000), so what depends on
        // it doesn't vary with the machine's speed.
        WATCH[1].COUNT = f * 20;
        glClear(GL_COLOR_BUFFER_BIT);
        const auto t0 = std::chrono::steady_clock::now();
        DRAW_FRONTDISPLAY();
        // GL calls may return before their work is done; without this wait the figure would cover
        // little more than issuing them. The wait also takes in any of the clear still pending.
        glFinish();
        draw.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        // Swapping comes after the time is taken, so a wait for the display's refresh isn't
        // counted.
        SDL_GL_SwapWindow(gl.WINDOW);
    }
    double sum = 0;
    for (double v : draw) sum += v;
    std::printf("front display, a full log, 20 filled slots, crafting mode with %d recipes, %d frames:\n", RECIPEN,
                frames);
    std::printf("  DRAW_FRONTDISPLAY: median %.3f ms, mean %.3f ms per frame\n", benchkit::median(draw),
                sum / draw.size());
    // Fonts and images are released while the context still exists; the context then goes before
    // its window.
    FONT_FREE();
    IMAGE_GLRELEASE();
    SDL_GL_DeleteContext(gl.CONTEXT);
    SDL_DestroyWindow(gl.WINDOW);
    return 0;
}
