// Shared by the tests that draw into a real GL context under our Xvfb: one hidden 960 x 600
// window for the whole program (so one view unit is one pixel), the standing state the front
// end sets, the screen read back and saved as a BMP for a person to look at, the sprite draws
// counted, and the demo data's sprite pack and fonts.  Including this header gives the program
// its window.
#pragma once
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/drawx.h"
#include "framework/drawx_counter.h"
#include "framework/fontx.h"
#include "framework/imagex.h"
#include "framework/myvideo.h"
#include "framework/myview.h"
#include "support/krtest.h"

namespace glscreen {

constexpr int WIDTH = 960;
constexpr int HEIGHT = 600;

struct GlWindow : testing::Environment {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // as the game's window has it
        window = SDL_CreateWindow("korvath gl test", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        // SDL stays up: Mesa must still be loaded when the leak checker looks.
    }
};
inline GlWindow* const gl_window = static_cast<GlWindow*>(testing::AddGlobalTestEnvironment(new GlWindow));

// The standing state the front end sets after it (re)creates the view, over a cleared screen.
inline void standing_state(const COLORTYP& BACKGROUND = C_BLACK) {
    VIDEOW = WIDTH;
    VIDEOH = HEIGHT;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    SETVIEWPORT(5);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(BACKGROUND.R, BACKGROUND.G, BACKGROUND.B, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// RGBA bytes, GL's rows bottom first.
inline std::vector<uint8_t> read_screen() {
    glFinish();
    std::vector<uint8_t> px(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// A 24-bit BMP of the screen; GL's rows come bottom first, as BMP keeps them.
inline void save_bmp(const std::vector<uint8_t>& S, const std::string& PATH) {
    const int row = (WIDTH * 3 + 3) / 4 * 4;
    const uint32_t size = 54 + static_cast<uint32_t>(row) * HEIGHT;
    std::string f(54, '\0');
    auto put = [&](size_t AT, uint32_t V, int N) {
        for (int i = 0; i < N; i++) f[AT + i] = static_cast<char>(V >> (8 * i) & 0xFF);
    };
    f[0] = 'B', f[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, WIDTH, 4);
    put(22, HEIGHT, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, size - 54, 4);
    for (int y = 0; y < HEIGHT; y++) {
        std::string line(static_cast<size_t>(row), '\0');
        for (int x = 0; x < WIDTH; x++) {
            const uint8_t* p = &S[(static_cast<size_t>(y) * WIDTH + x) * 4];
            line[x * 3] = static_cast<char>(p[2]);
            line[x * 3 + 1] = static_cast<char>(p[1]);
            line[x * 3 + 2] = static_cast<char>(p[0]);
        }
        f += line;
    }
    std::filesystem::create_directories(std::filesystem::path(PATH).parent_path());
    write_file(PATH, f);
}

// The demo data's sprite pack and its two fonts, built for GL once for the suite; fonts 0 and 1
// take their glyphs from the sprites named in DEMO_FONT_FIRST on.
inline const char* const DEMO_FONT_FIRST[2] = {"im_arialb", "im_arialbig"};

struct DemoGraphics : testing::Test {
    static inline std::vector<std::string> names;  // the pack's sprite names, in order
    static int32_t index(const std::string& NAME) {
        auto it = std::find(names.begin(), names.end(), NAME);
        return it == names.end() ? -1 : static_cast<int32_t>(it - names.begin());
    }
    static std::string tree() { return std::string(KR_BINARY_DIR) + "/tree/dev/grafic/"; }
    static void SetUpTestSuite() {
        names = split_lines(read_file(tree() + "imglist.txt"));
        READ_IMGPACK(tree() + "imgpack.dat", 1.5);
        IMAGE_GLBUILD(nullptr);
        const char* files[2] = {"font/arialb.dat", "font/arialbig.dat"};
        for (int nr = 0; nr < 2; nr++) {
            FONTS[nr] = FONTTYP{};
            ASSERT_EQ(LOAD_FONTDAT(nr, tree() + files[nr]), 0);
            ASSERT_GE(index(DEMO_FONT_FIRST[nr]), 0);
            ASSIGN_FONTH(nr, index(DEMO_FONT_FIRST[nr]));
            BUILD_FONT(nr, index(DEMO_FONT_FIRST[nr]));
        }
    }
    static void TearDownTestSuite() {
        FONT_FREE();
        IMAGE_EXIT();
    }
};

}  // namespace glscreen
