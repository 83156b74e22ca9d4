// Displays, video modes and the one OpenGL window of the run.  Monitors and modes are named by
// texts that the settings keep: a display by its identity ("name X x Y y", so two identical
// monitors differ by their place on the desktop), a mode by "WxHxHZ" ("> " in front when it has
// the display's own aspect), a window size by "WxH"; "?" stands for the native choice.
// Main thread only: it owns the window and the GL context.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>

#include "framework/mystringlist.h"

extern STRINGLIST DISPLAYNAMELIST;      // identities of the usable displays, in SDL order
extern std::string DISPLAY;             // identity of the chosen display
extern int32_t DISPLAYENTRY;            // its index in DISPLAYNAMELIST, -1 while none
extern STRINGLIST RESOLUTIONNAMELIST;   // mode texts of the chosen display
extern int32_t VIDEOENTRY;              // chosen fullscreen mode in RESOLUTIONNAMELIST, -1 while none
extern double VIDEORATIO;               // height / width of the chosen display's bounds
extern SDL_Rect VIDEONATIVRECT;         // bounds of the chosen display on the desktop
extern SDL_DisplayMode VIDEONATIVMODE;  // desktop mode of the chosen display
extern int32_t VIDEOW;                  // pixels shown: the fullscreen mode or the window
extern int32_t VIDEOH;
extern SDL_Window* WINDOW;
extern SDL_GLContext GLCONTEXT;
extern float BRIGHTNATIVE;  // brightness before we changed it; -1: cannot be changed
extern uint32_t MODEFLAGS;  // SDL flags the window was created with

// The window's GL buffers: colour, double buffering, depth and stencil (before the window is made).
void SET_GL_ATTRIBUTES();
void INIT_VIDEO(std::string& SDISPLAY, std::string& SMODEFULL, std::string& SMODEWIN, bool FULLSCREEN, bool VSYNC,
                double BRIGHTNESS, const std::string& ICONFILENAME, const std::string& WINDOWTITLE);
void MOUNT_DISPLAY(std::string& SMODEFULL, std::string& SMODEWIN, bool FULLSCREEN);
void GET_DISPLAYS();
void GET_RESOLUTIONS();
void FIND_DISPLAYENTRY();
int32_t GET_DISPLAYINDEX(const std::string& DISPLAYNAME);
bool DISPLAY_CHANGED();
void FIND_VIDEOENTRY(int32_t TARGETW, int32_t TARGETH, int32_t TARGETHZ);
void EVAL_RESOLUTION(const std::string& S, int32_t& W, int32_t& H, int32_t& HZ);
int32_t GCD(int32_t A, int32_t B);
void SUPDATE();
void RAISE_WINDOW();
void TOGGLE_FULLSCREEN(bool FULLSCREEN);
void SET_DISPLAYMODE(int32_t W, int32_t H, int32_t HZ);
void SET_WINDOWSIZE(int32_t W, int32_t H);
void SET_WINDOWPOS(int32_t X, int32_t Y);
void SET_WINDOWBORDER(bool BORDER);
bool BORDER_SPACE(int32_t W, int32_t H, int32_t BORDERW, int32_t BORDERH);
bool GET_WINDOWFOCUS();
bool GET_MOUSEFOCUS();
void SET_VSYNC(bool VSYNC);
void QUERY_BRIGHTNATIVE();
void CHANGE_BRIGHTNESS(float BRIGHTNESS);
void RESTORE_BRIGHTNATIVE();
void VIDEOEXIT();

// The program draws with OpenGL 2.0 (shader programs); with a lesser context it stops with
// "opengl version 2.0 not supported".  Needs the window's context to be current.
void require_opengl20();

// ---- texts and rules, also for the options screen and for tests ----

// "name X x Y y".
std::string display_identity(const char* NAME, const SDL_Rect& BOUNDS);
// "WxHxHZ", with "> " in front when H / W equals RATIO exactly.
std::string mode_text(int32_t W, int32_t H, int32_t HZ, double RATIO);
// A stored choice meaning "the native one": its first character is "?".
bool is_native_choice(const std::string& S);

// Where the display and mode lists come from: SDL's calls, or a test's fake monitors.
struct VIDEOBACKEND {
    int (*GETNUMVIDEODISPLAYS)();
    const char* (*GETDISPLAYNAME)(int DISPLAYINDEX);
    int (*GETDISPLAYBOUNDS)(int DISPLAYINDEX, SDL_Rect* RECT);
    int (*GETNUMDISPLAYMODES)(int DISPLAYINDEX);
    int (*GETDISPLAYMODE)(int DISPLAYINDEX, int MODEINDEX, SDL_DisplayMode* MODE);
    int (*GETDESKTOPDISPLAYMODE)(int DISPLAYINDEX, SDL_DisplayMode* MODE);
};
extern VIDEOBACKEND video_backend;
// The display and mode lists empty, nothing chosen or measured, the SDL calls in place; the
// window must be closed (VIDEOEXIT).
void reset_myvideo();
