// The memory any program holds that opens the game's kind of window and sound: an SDL window of
// the desktop's size with the game's GL attributes, the default OpenAL device with the game's
// context attributes, one texture and a few hundred frames of a textured quad and a triangle.
// menu_memory.sh runs it beside the game, so the game's own share of its figure shows.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/myvideo.h"
#include "framework/sound.h"

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
        return 1;
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, CONTEXTATTRIBUTES) : nullptr;
    if (!context) {
        std::fprintf(stderr, "window_floor: no sound device\n");
        return 1;
    }
    alcMakeContextCurrent(context);

    SET_GL_ATTRIBUTES();
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) mode.w = 1280, mode.h = 1024;
    SDL_Window* window = SDL_CreateWindow("window floor", 0, 0, mode.w, mode.h, SDL_WINDOW_OPENGL);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
        return 1;
    }

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    std::vector<unsigned char> texels(256 * 256 * 4, 200);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, mode.w, mode.h, 0, -1, 1);
    for (int f = 0; f < frames; f++) {
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0), glVertex2f(10, 10);
        glTexCoord2f(1, 0), glVertex2f(300, 10);
        glTexCoord2f(1, 1), glVertex2f(300, 300);
        glTexCoord2f(0, 1), glVertex2f(10, 300);
        glEnd();
        glDisable(GL_TEXTURE_2D);
        glBegin(GL_TRIANGLES);
        glVertex2f(400, 10), glVertex2f(600, 10), glVertex2f(500, 200);
        glEnd();
        SDL_GL_SwapWindow(window);
    }
    glDeleteTextures(1, &texture);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    SDL_Quit();
    return 0;
}
