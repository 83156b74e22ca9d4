// A screen loop around the event pump in its own process, for a test to drive with KR_SCRIPT:
// it opens a 640x480 window (korvath.bmp must be there), logs "pump running", and draws
// frames until a close request ends it.  What it saw (the Return key, left clicks with the
// cursor's place) is written to seen.txt by an exit procedure, so the file exists only when
// the exit procedures ran.  The shown dialog is two elements: id 5 centred on (100, 50), and
// id 7, a list of 5 rows 10 high and 50 wide at (200, 100) showing rows 1 to 3.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/dialogx.h"
#include "framework/exitchain.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/myvideo.h"
#include "framework/sdlinit.h"
#include "framework/timer.h"
#include "game/play/eventpump.h"
#include "game/play/window.h"

namespace {

std::string seen;

void write_seen() {
    if (std::FILE* f = std::fopen("seen.txt", "wb")) {
        std::fputs(seen.c_str(), f);
        std::fclose(f);
    }
}

}  // namespace

int main() {
    init_myerror();
    std::filesystem::create_directories("output");
    LOGCREATE("output", "log.txt");
    INIT_SDL();
    add_exitproc(write_seen);
    INPUT_INIT(nullptr, 0);
    std::string display = "?", full = "?", window = "640x480";
    INIT_VIDEO(display, full, window, false, false, 1.0, "korvath.bmp", "Korvath Reach");
    OPENGL_RESET();
    INPUTFOCUS = true;
    SDL_SetRelativeMouseMode(SDL_TRUE);
    DIALOGOBJARRAY[0] = DIALOGOBJTYP{};
    DIALOGOBJARRAY[0].DLGID = 5;
    DIALOGOBJARRAY[0].X = 80;
    DIALOGOBJARRAY[0].Y = 40;
    DIALOGOBJARRAY[0].W = 40;
    DIALOGOBJARRAY[0].H = 20;
    DIALOGOBJARRAY[1] = DIALOGOBJTYP{};
    DIALOGOBJTYP& list = DIALOGOBJARRAY[1];
    list.DLGID = 7;
    list.TYP = DLGLIST;
    list.CELLED = list.HV = true;
    list.X = 200;
    list.Y = 100;
    list.W = 50;
    list.H = 30;
    list.CELLSIZE = list.CELLH = 10;
    list.CELLW = 50;
    list.N = 5;
    list.FIRST = 1;
    list.VIEWN = 3;
    DIALOGOBJN = 2;
    LOGENTRY("pump running");
    bool clicked = false;
    for (int frame = 0; frame < 2000; frame++) {
        UPDATE_EVENT();
        TIMER_UPDATE();
        if (FETCH_KEY(SDL_SCANCODE_RETURN, true)) seen += "return\n";
        if ((MOUSEBUT & 1) != 0 && !clicked)
            seen += "click " + std::to_string(MOUSEX) + " " + std::to_string(MOUSEY) + "\n";
        clicked = (MOUSEBUT & 1) != 0;
        CLS();
        SUPDATE();
        SDL_Delay(5);
    }
    DOERROR("no close request in 2000 frames");
    return 1;
}
