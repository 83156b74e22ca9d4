// The start of a helper program that plays in one of our demo trees as the program plays: the
// error handler, images and fonts, the log in output/, SDL, the installation's kind, the data
// files, the input and the sound on OpenAL's device; with a window, the window (WINDOW, such as
// "800x600", or the size the tree's settings ask for when WINDOW is empty) with its GL state
// and shaders; then the loading thread's work on the main thread and, with a window, the
// textures and the fonts built.  A fatal error ends the program with status 1.
#pragma once
#include <filesystem>
#include <string>

#include "framework/exitchain.h"
#include "framework/fontx.h"
#include "framework/imagex.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/myshader.h"
#include "framework/myvideo.h"
#include "framework/sdlinit.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "game/frontend/startup.h"
#include "game/play/settings.h"
#include "game/play/window.h"
#include "model/korcommon.h"
#include "model/kormain.h"

inline void stop_on_error() {
    if (ISERROR()) halt_program(1);
}

inline void start_in_demo_tree(bool WINDOWED, const std::string& WINDOW) {
    init_myerror();
    init_imagex();
    init_fontx();
    std::filesystem::create_directories("output");
    LOGCREATE("output", "log.txt");
    INIT_SDL();
    set_installation(std::filesystem::exists("devflag.txt"));
    TEXT_INIT(FILES, FILEN);
    INPUT_INIT(nullptr, 0);
    read_display_settings();
    std::string audio = "?";
    SOUND_INIT(audio);
    if (WINDOWED) {
        std::string display = "?", full = "?", window = WINDOW.empty() ? SMODEWIN : WINDOW;
        INIT_VIDEO(display, full, window, false, false, 1.0, "korvath.bmp", "Korvath Reach");
        stop_on_error();
        RAISE_WINDOW();
        OPENGL_RESET();
        GLSL_PO = GLSL_CREATEPROGRAM(FID_SHD, "vs001.txt", "fs001.txt");
        GLSL_LINKPROGRAM(GLSL_PO);
        stop_on_error();
    }
    // The loading thread's work, here on the main thread: nothing else runs meanwhile.
    LOADING(nullptr);
    stop_on_error();
    if (WINDOWED) {
        IMAGE_GLBUILD([] {});
        BUILD_FONT(0, I_ARIALB);
        BUILD_FONT(1, I_ARIALBIG);
        stop_on_error();
    }
}
