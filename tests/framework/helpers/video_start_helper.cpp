// Started in a data tree: opens the game's window as start-up does, builds the GLSL program
// from the tree's shader folder and reports what it got.  A fatal error prints its message
// and ends with status 1.
#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <cstdio>

#include "framework/exitchain.h"
#include "framework/imagex.h"
#include "framework/myerror.h"
#include "framework/myshader.h"
#include "framework/myvideo.h"
#include "framework/textfile.h"

namespace {

constexpr int32_t SHADERFILE = 28;
FILETYP files[SHADERFILE + 1];

void say_error() {
    if (ISERROR()) std::printf("fatal: %s\n", error_message().c_str());
}

}  // namespace

int main() {
    add_exitproc(say_error);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("fatal: sdl %s\n", SDL_GetError());
        return 1;
    }
    files[SHADERFILE].DIRNAME = "shader";
    files[SHADERFILE].FNAME = "*.txt";
    TEXT_INIT(files, SHADERFILE + 1);
    std::string display = "?", full = "?", win = "?";
    INIT_VIDEO(display, full, win, false, false, 1.0, "korvath.bmp", "Korvath Reach");
    require_opengl20();
    QUERY_OGLVERSION();
    uint32_t po = GLSL_CREATEPROGRAM(SHADERFILE, "vs001.txt", "fs001.txt");
    GLSL_LINKPROGRAM(po);
    GLint linked = 0;
    glGetProgramiv(po, GL_LINK_STATUS, &linked);
    std::printf("title: %s\n", SDL_GetWindowTitle(WINDOW));
    std::printf("opengl: %d.%d\n", OGLMAJOR, OGLMINOR);
    std::printf("program linked: %d\n", linked);
    halt_program(0);
}
