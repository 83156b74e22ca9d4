// What the benchmarks that draw share: a hidden GL 2.0 window with an 8-bit stencil (run them
// under Xvfb) and the demo tree's sprite pack loaded into it with the names of its sprites.
#pragma once
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/imagex.h"

namespace benchgl {

struct GLWINDOW {
    SDL_Window* WINDOW = nullptr;
    SDL_GLContext CONTEXT = nullptr;  // nullptr: none could be made
};

// The window and its context; CONTEXT nullptr (with the reason on stderr, prefixed by WHO) when
// there is no display or no context.
inline GLWINDOW open_window(const char* WHO, int W, int H) {
    GLWINDOW G;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: no display (%s); run it under Xvfb\n", WHO, SDL_GetError());
        return G;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    G.WINDOW = SDL_CreateWindow(WHO, 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    G.CONTEXT = G.WINDOW ? SDL_GL_CreateContext(G.WINDOW) : nullptr;
    if (G.CONTEXT == nullptr) {
        std::fprintf(stderr, "%s: no GL context (%s)\n", WHO, SDL_GetError());
        return G;
    }
    SDL_GL_SetSwapInterval(0);
    return G;
}

// The pack of GRAFIC (the demo tree's grafic folder) read and built into textures; the names
// of its sprites in pack order, from its imglist.txt.
inline std::vector<std::string> load_demo_pack(const std::string& GRAFIC) {
    READ_IMGPACK(GRAFIC + "/imgpack.dat", 1.5);
    IMAGE_GLBUILD(nullptr);
    std::vector<std::string> names;
    if (FILE* f = std::fopen((GRAFIC + "/imglist.txt").c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, f)) {
            std::string s(line);
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
            names.push_back(s);
        }
        std::fclose(f);
    }
    return names;
}

// The sprite named NAME, 0 when the pack has none of that name.
inline int32_t sprite_named(const std::vector<std::string>& NAMES, const char* NAME) {
    auto it = std::find(NAMES.begin(), NAMES.end(), NAME);
    return it == NAMES.end() ? 0 : static_cast<int32_t>(it - NAMES.begin());
}

}  // namespace benchgl
