/*
 * Finds the monitors and their video modes, picks one of each from the stored setting texts, and
 * opens, adjusts and closes the OpenGL window. INIT_VIDEO runs the whole sequence: GET_DISPLAYS
 * fills the display list, MOUNT_DISPLAY reads the modes of the chosen display and settles the
 * sizes, then window, context, vsync, icon and brightness follow in that order. The choices stay
 * in the globals below, which the later calls read. Fatal failures go through DOERROR and end the
 * sequence early, leaving the clean-up to VIDEOEXIT.
 */
#include "framework/myvideo.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "framework/exitchain.h"
#include "framework/frametimes.h"
#include "framework/imagex.h"
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/mylog.h"

STRINGLIST DISPLAYNAMELIST;
std::string DISPLAY;
int32_t DISPLAYENTRY = -1;
STRINGLIST RESOLUTIONNAMELIST;
int32_t VIDEOENTRY = -1;
double VIDEORATIO = 0;
SDL_Rect VIDEONATIVRECT{0, 0, 0, 0};
SDL_DisplayMode VIDEONATIVMODE{0, 0, 0, 0, nullptr};
int32_t VIDEOW = 0;
int32_t VIDEOH = 0;
SDL_Window* WINDOW = nullptr;
SDL_GLContext GLCONTEXT = nullptr;
float BRIGHTNATIVE = -1;
uint32_t MODEFLAGS = 0;

namespace {

constexpr int32_t MINMODEWIDTH = 1024;  // narrower modes are not offered

VIDEOBACKEND sdl_backend() {
    return VIDEOBACKEND{SDL_GetNumVideoDisplays, SDL_GetDisplayName, SDL_GetDisplayBounds,
                        SDL_GetNumDisplayModes,  SDL_GetDisplayMode, SDL_GetDesktopDisplayMode};
}

std::string sdl_error() { return SDL_GetError(); }

// The rectangle starts at zeros because the result of the bounds call is not looked at: a call
// that fails without writing gives "X 0 Y 0".
std::string identity_of(int INDEX) {
    SDL_Rect r{0, 0, 0, 0};
    video_backend.GETDISPLAYBOUNDS(INDEX, &r);
    return display_identity(video_backend.GETDISPLAYNAME(INDEX), r);
}

// One mode with the desktop's pixel format and refresh rate and enough width is sufficient.
// GET_RESOLUTIONS filters the same way but without the refresh rate, so a display accepted here
// also has a mode to offer there.
bool display_usable(int INDEX) {
    SDL_DisplayMode desktop{0, 0, 0, 0, nullptr};
    if (video_backend.GETDESKTOPDISPLAYMODE(INDEX, &desktop) != 0) return false;
    int n = video_backend.GETNUMDISPLAYMODES(INDEX);
    for (int m = 0; m < n; m++) {
        SDL_DisplayMode mode{0, 0, 0, 0, nullptr};
        if (video_backend.GETDISPLAYMODE(INDEX, m, &mode) != 0) continue;
        if (mode.format == desktop.format && mode.refresh_rate == desktop.refresh_rate && mode.w >= MINMODEWIDTH)
            return true;
    }
    return false;
}

// A stored mode text with a width or height of 0 cannot be meant; it counts as "?".
bool usable_mode_text(const std::string& S, int32_t& W, int32_t& H, int32_t& HZ) {
    // W, H and HZ are overwritten even when the text is refused, so callers must not use them
    // after false.
    EVAL_RESOLUTION(S, W, H, HZ);
    if (W > 0 && H > 0) return true;
    LOGENTRY("invalid mode text: " + S);
    return false;
}

// The context's value of ATTR is at least MIN: logged as NAME; else fatal with MISSING.
bool context_has(SDL_GLattr ATTR, int MIN, const char* NAME, const char* MISSING) {
    // Starts at 0 so that an attribute that cannot be read counts as missing; the callers pass a
    // MIN of at least 1.
    int v = 0;
    SDL_GL_GetAttribute(ATTR, &v);
    if (v < MIN) {
        DOERROR(MISSING);
        return false;
    }
    LOGENTRY(std::string(NAME) + ": " + std::to_string(v));
    return true;
}

}  // namespace

// Only the display and mode queries go through these pointers; window, context and brightness
// calls go straight to SDL.
VIDEOBACKEND video_backend = sdl_backend();

// The handles are only set to null here, not destroyed, so a window still open would be lost to
// VIDEOEXIT.
void reset_myvideo() {
    FREE_STRINGLIST(DISPLAYNAMELIST);
    DISPLAY.clear();
    DISPLAYENTRY = -1;
    FREE_STRINGLIST(RESOLUTIONNAMELIST);
    VIDEOENTRY = -1;
    VIDEORATIO = 0;
    VIDEONATIVRECT = SDL_Rect{0, 0, 0, 0};
    VIDEONATIVMODE = SDL_DisplayMode{0, 0, 0, 0, nullptr};
    VIDEOW = VIDEOH = 0;
    WINDOW = nullptr;
    GLCONTEXT = nullptr;
    BRIGHTNATIVE = -1;
    MODEFLAGS = 0;
    video_backend = sdl_backend();
}

// A null NAME becomes an empty text, since std::string must not be built from null. A monitor "A"
// placed to the right of a 1920 wide one gives "A X 1920 Y 0".
std::string display_identity(const char* NAME, const SDL_Rect& BOUNDS) {
    return std::string(NAME ? NAME : "") + " X " + std::to_string(BOUNDS.x) + " Y " + std::to_string(BOUNDS.y);
}

std::string mode_text(int32_t W, int32_t H, int32_t HZ, double RATIO) {
    std::string s = std::to_string(W) + "x" + std::to_string(H) + "x" + std::to_string(HZ);
    // The exact comparison works because VIDEORATIO comes from the same division: 1280x720 and
    // 1920x1080 both give 0.5625, while 1366x768 gives about 0.5622 and gets no mark. The test of
    // W keeps a zero width out of the division.
    if (W != 0 && static_cast<double>(H) / static_cast<double>(W) == RATIO) s = "> " + s;
    return s;
}

bool is_native_choice(const std::string& S) { return !S.empty() && S[0] == '?'; }

// Splits at the first two "x": "> 1920x1080x60" loses its mark, then gives W 1920, H 1080 and HZ
// 60. A window size such as "1280x720" has no second "x" and gets HZ 0, which FIND_VIDEOENTRY
// takes as no wish.
void EVAL_RESOLUTION(const std::string& S, int32_t& W, int32_t& H, int32_t& HZ) {
    std::string s = S;
    // The mark is two characters, ">" and a blank. With a lone ">" erase stops at the end of the
    // text.
    if (!s.empty() && s[0] == '>') s.erase(0, 2);
    size_t x = s.find('x');
    W = leading_number(x == std::string::npos ? std::string() : s.substr(0, x));
    if (x != std::string::npos) s.erase(0, x + 1);
    x = s.find('x');
    if (x != std::string::npos) {
        H = leading_number(s.substr(0, x));
        HZ = leading_number(s.substr(x + 1));
    } else {
        H = leading_number(s);
        HZ = 0;
    }
}

// Euclid's algorithm: 1920 and 1080 go through (1080, 840), (840, 240), (240, 120) and (120, 0) to
// 120. With B = 0 the result is A.
int32_t GCD(int32_t A, int32_t B) {
    while (B != 0) {
        int32_t t = A % B;
        A = B;
        B = t;
    }
    return A;
}

// List indices are not SDL indices: if SDL's display 1 of 0 to 2 is unusable, entry 1 stands for
// SDL's display 2. That is why GET_DISPLAYINDEX searches by identity. DISPLAYENTRY is -1 until the
// list is complete, so a failure leaves no display chosen.
void GET_DISPLAYS() {
    DISPLAYENTRY = -1;
    int n = video_backend.GETNUMVIDEODISPLAYS();
    std::vector<int> usable;
    for (int i = 0; i < n; i++)
        if (display_usable(i)) usable.push_back(i);
    if (usable.empty()) {
        DOERROR("no appropriate displays available");
        return;
    }
    FREE_STRINGLIST(DISPLAYNAMELIST);
    try {
        // Takes the vector's room in advance, so that a shortage here ends in DOERROR rather than
        // in an exception.
        DISPLAYNAMELIST.LIST.reserve(usable.size());
    } catch (const std::bad_alloc&) {
        DOERROR("displaynamelist out of memory");
        return;
    }
    for (int i : usable) {
        // Cut exactly as in GET_DISPLAYINDEX and DISPLAY_CHANGED; otherwise a very long monitor
        // name would not be found again.
        std::string id = short_text(identity_of(i));
        LOGENTRY("display " + std::to_string(DISPLAYNAMELIST.LIST.size()) + ": " + id);
        DISPLAYNAMELIST.LIST.push_back(id);
    }
    DISPLAYNAMELIST.N = static_cast<int32_t>(DISPLAYNAMELIST.LIST.size());
    // The first usable display is the default, which FIND_DISPLAYENTRY replaces only on a match.
    DISPLAYENTRY = 0;
}

// Without a match DISPLAYENTRY keeps its value, so a stored monitor that is no longer connected
// falls back to entry 0 in INIT_VIDEO.
void FIND_DISPLAYENTRY() {
    for (int32_t i = 0; i < DISPLAYNAMELIST.N; i++)
        if (DISPLAYNAMELIST.LIST[i] == DISPLAY) {
            DISPLAYENTRY = i;
            return;
        }
}

// Asks the backend anew on each call, because SDL's indices can shift when monitors come and go
// while the identity text stays usable as a key.
int32_t GET_DISPLAYINDEX(const std::string& DISPLAYNAME) {
    int n = video_backend.GETNUMVIDEODISPLAYS();
    for (int i = 0; i < n; i++)
        if (short_text(identity_of(i)) == DISPLAYNAME) return i;
    return -1;
}

void GET_RESOLUTIONS() {
    int idx = -1;
    if (DISPLAYENTRY >= 0 && DISPLAYENTRY < DISPLAYNAMELIST.N)
        idx = GET_DISPLAYINDEX(DISPLAYNAMELIST.LIST[DISPLAYENTRY]);
    VIDEONATIVMODE = SDL_DisplayMode{0, 0, 0, 0, nullptr};
    VIDEONATIVRECT = SDL_Rect{0, 0, 0, 0};
    int n = 0;
    // A display that has gone since the list was made has no modes, and so fails below.
    if (idx >= 0) {
        video_backend.GETDESKTOPDISPLAYMODE(idx, &VIDEONATIVMODE);
        video_backend.GETDISPLAYBOUNDS(idx, &VIDEONATIVRECT);
        n = video_backend.GETNUMDISPLAYMODES(idx);
    }
    // Has to be set before the loop below, where mode_text compares each mode with it. A display
    // without width gets 0.
    VIDEORATIO = VIDEONATIVRECT.w > 0 ? static_cast<double>(VIDEONATIVRECT.h) / VIDEONATIVRECT.w : 0;
    LOGENTRY("native mode: " + std::to_string(VIDEONATIVRECT.w) + "x" + std::to_string(VIDEONATIVRECT.h) + "x" +
             std::to_string(VIDEONATIVMODE.refresh_rate));
    // Collected apart from the global list, so that finding no mode leaves the old
    // RESOLUTIONNAMELIST and VIDEOENTRY in place; the native values above have changed by then.
    std::vector<std::string> texts;
    for (int m = 0; m < n; m++) {
        SDL_DisplayMode mode{0, 0, 0, 0, nullptr};
        if (video_backend.GETDISPLAYMODE(idx, m, &mode) != 0) continue;
        // Refresh rates other than the desktop's are kept, so one size may appear several times
        // with different rates.
        if (mode.format == VIDEONATIVMODE.format && mode.w >= MINMODEWIDTH)
            texts.push_back(mode_text(mode.w, mode.h, mode.refresh_rate, VIDEORATIO));
    }
    if (texts.empty()) {
        DOERROR("no appropriate videomode available");
        return;
    }
    FREE_STRINGLIST(RESOLUTIONNAMELIST);
    try {
        RESOLUTIONNAMELIST.LIST.reserve(texts.size());
    } catch (const std::bad_alloc&) {
        DOERROR("resolutionnamelist out of memory");
        return;
    }
    for (size_t i = 0; i < texts.size(); i++) {
        LOGENTRY("mode " + std::to_string(i) + ": " + texts[i]);
        RESOLUTIONNAMELIST.LIST.push_back(texts[i]);
    }
    RESOLUTIONNAMELIST.N = static_cast<int32_t>(RESOLUTIONNAMELIST.LIST.size());
    // The old index belonged to the previous list. The search then starts fresh and pre-selects
    // the mode nearest to the desktop's.
    VIDEOENTRY = -1;
    FIND_VIDEOENTRY(VIDEONATIVRECT.w, VIDEONATIVRECT.h, VIDEONATIVMODE.refresh_rate);
    LOGENTRY("pre-selected fullscreen mode: " + std::to_string(VIDEOENTRY));
}

// Nearest width wins, then nearest height, then nearest refresh rate; equal candidates keep the
// earlier entry. For the list 1920x1080x60, 1920x1080x144 and a target of 1900x1000x144, both are
// 20 and 80 off, and the rates differ by 84 and 0, so entry 1 is taken. With TARGETHZ 0 it would
// be entry 0. VIDEOENTRY is left alone when no width differs by less than NOLINK.
void FIND_VIDEOENTRY(int32_t TARGETW, int32_t TARGETH, int32_t TARGETHZ) {
    // Differences in 64 bits: targets and list entries are parsed from user-editable texts.
    int64_t bestw = NOLINK, besth = NOLINK, besthz = NOLINK;
    for (int32_t i = 0; i < RESOLUTIONNAMELIST.N; i++) {
        int32_t w, h, hz;
        EVAL_RESOLUTION(RESOLUTIONNAMELIST.LIST[i], w, h, hz);
        int64_t dw = std::llabs(static_cast<int64_t>(TARGETW) - w);
        int64_t dh = std::llabs(static_cast<int64_t>(TARGETH) - h);
        int64_t dhz = std::llabs(static_cast<int64_t>(TARGETHZ) - hz);
        // A better width outranks everything found so far, so height and rate start over from this
        // entry.
        if (dw < bestw) {
            VIDEOENTRY = i;
            bestw = dw;
            besth = dh;
            besthz = dhz;
        } else if (dw == bestw) {
            if (dh < besth) {
                VIDEOENTRY = i;
                besth = dh;
                besthz = dhz;
            } else if (TARGETHZ != 0 && dh == besth && dhz < besthz) {
                VIDEOENTRY = i;
                besthz = dhz;
            }
        }
    }
}

// Both texts are input and output: a "?", an unusable text or a size that does not fit is replaced
// by what was really chosen. After an error they are left unchanged.
void MOUNT_DISPLAY(std::string& SMODEFULL, std::string& SMODEWIN, bool FULLSCREEN) {
    GET_RESOLUTIONS();
    if (ISERROR()) return;
    int32_t w, h, hz;
    if (!is_native_choice(SMODEFULL) && usable_mode_text(SMODEFULL, w, h, hz)) {
        // Remembers the native pre-selection in case the search for the stored mode finds nothing.
        int32_t native = VIDEOENTRY;
        VIDEOENTRY = -1;
        FIND_VIDEOENTRY(w, h, hz);
        if (VIDEOENTRY < 0) VIDEOENTRY = native;
    }
    SMODEFULL = RESOLUTIONNAMELIST.LIST[VIDEOENTRY];
    if (!is_native_choice(SMODEWIN) && usable_mode_text(SMODEWIN, w, h, hz)) {
        // Each side is limited on its own: 2560x1000 on a 1920x1080 display becomes 1920x1000.
        w = std::min(w, VIDEONATIVRECT.w);
        h = std::min(h, VIDEONATIVRECT.h);
        SMODEWIN = std::to_string(w) + "x" + std::to_string(h);
    } else {
        SMODEWIN = std::to_string(VIDEONATIVRECT.w) + "x" + std::to_string(VIDEONATIVRECT.h);
    }
    if (FULLSCREEN) {
        EVAL_RESOLUTION(SMODEFULL, VIDEOW, VIDEOH, hz);
        LOGENTRY("appropriate fullscreen-resolution determined: " + SMODEFULL);
    } else {
        EVAL_RESOLUTION(SMODEWIN, VIDEOW, VIDEOH, hz);
        LOGENTRY("appropriate window-resolution determined: " + SMODEWIN);
    }
}

// These are requests that the driver may not meet exactly, so INIT_VIDEO checks the finished
// context, accepting a stencil of 2 bits although 8 are asked for.
void SET_GL_ATTRIBUTES() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BUFFER_SIZE, 32);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    // The view shadow marks three stencil values (open, silhouette, neither): one bit is too few.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

void INIT_VIDEO(std::string& SDISPLAY, std::string& SMODEFULL, std::string& SMODEWIN, bool FULLSCREEN, bool VSYNC,
                double BRIGHTNESS, const std::string& ICONFILENAME, const std::string& WINDOWTITLE) {
    BRIGHTNATIVE = -1;
    SET_GL_ATTRIBUTES();

    WINDOW = nullptr;
    GLCONTEXT = nullptr;
    FREE_STRINGLIST(DISPLAYNAMELIST);
    FREE_STRINGLIST(RESOLUTIONNAMELIST);
    // Registered only once the handles are null and the lists empty, so VIDEOEXIT finds a defined
    // state even if a later step fails.
    add_exitproc(VIDEOEXIT);

    GET_DISPLAYS();
    if (ISERROR()) return;
    if (!is_native_choice(SDISPLAY)) {
        DISPLAY = SDISPLAY;
        FIND_DISPLAYENTRY();
    }
    // Hands the display actually used back to the caller, which may differ from the one asked for.
    SDISPLAY = DISPLAYNAMELIST.LIST[DISPLAYENTRY];
    DISPLAY = SDISPLAY;
    LOGENTRY("appropriate display determined: " + SDISPLAY);

    MOUNT_DISPLAY(SMODEFULL, SMODEWIN, FULLSCREEN);
    if (ISERROR()) return;

    int32_t winw, winh, hz;
    EVAL_RESOLUTION(SMODEWIN, winw, winh, hz);
    MODEFLAGS = SDL_WINDOW_OPENGL;
    // A frame needs 40 spare units in width and 80 in height: on 1920x1080 a window of 1880x1000
    // just gets one, while a window of full size has no border.
    if (!BORDER_SPACE(winw, winh, 40, 80)) MODEFLAGS |= SDL_WINDOW_BORDERLESS;
    // Centred on the chosen display, whose origin counts too: 1280 wide on a 1920 wide display
    // starting at x 1920 gives 1920 + 320 = 2240.
    int x = VIDEONATIVRECT.x + (VIDEONATIVRECT.w - winw) / 2;
    int y = VIDEONATIVRECT.y + (VIDEONATIVRECT.h - winh) / 2;

    WINDOW = SDL_CreateWindow(WINDOWTITLE.c_str(), x, y, winw, winh, MODEFLAGS);
    if (!WINDOW) {
        DOERROR("no window - " + sdl_error());
        return;
    }
    int32_t fw, fh, fhz;
    EVAL_RESOLUTION(SMODEFULL, fw, fh, fhz);
    // The mode must be set before the switch to fullscreen, because SDL uses the window's stored
    // mode for it.
    SET_DISPLAYMODE(fw, fh, fhz);
    TOGGLE_FULLSCREEN(FULLSCREEN);

    GLCONTEXT = SDL_GL_CreateContext(WINDOW);
    if (!GLCONTEXT) {
        DOERROR("no opengl-context - " + sdl_error());
        return;
    }
    // These checks, like the swap interval below, refer to the current context, which
    // SDL_GL_CreateContext has just made current.
    if (!context_has(SDL_GL_DOUBLEBUFFER, 1, "doublebuffer", "no opengl-doublebuffering available")) return;
    if (!context_has(SDL_GL_DEPTH_SIZE, 16, "depth size", "opengl-depthbuffer < 16 bits")) return;
    if (!context_has(SDL_GL_STENCIL_SIZE, 2, "stencil size", "opengl-stencilbuffer < 2 bits")) return;

    SET_VSYNC(VSYNC);

    SDL_Surface* icon = SDL_LoadBMP(ICONFILENAME.c_str());
    if (!icon) {
        DOERROR("no icon-image - " + sdl_error());
        return;
    }
    // Black pixels of the bitmap become transparent in the icon.
    SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 0, 0, 0));
    SDL_SetWindowIcon(WINDOW, icon);
    SDL_FreeSurface(icon);

    // Must come before CHANGE_BRIGHTNESS, which does nothing while BRIGHTNATIVE is -1 and would
    // otherwise alter the value to be remembered.
    QUERY_BRIGHTNATIVE();
    CHANGE_BRIGHTNESS(static_cast<float>(BRIGHTNESS));
}

// True when the window lies on another display than the chosen one; DISPLAY and DISPLAYENTRY are
// then brought up to date. The mode list, the native values and VIDEOW x VIDEOH still describe the
// old display until MOUNT_DISPLAY runs. If the chosen display is gone, its index is -1 and the
// window's place counts as a change.
bool DISPLAY_CHANGED() {
    if (!WINDOW || DISPLAYENTRY < 0 || DISPLAYENTRY >= DISPLAYNAMELIST.N) return false;
    int chosen = GET_DISPLAYINDEX(DISPLAYNAMELIST.LIST[DISPLAYENTRY]);
    int now = SDL_GetWindowDisplayIndex(WINDOW);
    // SDL cannot tell where the window is: nothing to re-mount.
    if (now < 0 || now == chosen) return false;
    DISPLAY = short_text(identity_of(now));
    FIND_DISPLAYENTRY();
    return true;
}

// The frame is reported after the swap, so time spent waiting in the swap falls before
// FRAME_SHOWN.
void SUPDATE() {
    SDL_GL_SwapWindow(WINDOW);
    FRAME_SHOWN();
}

void RAISE_WINDOW() { SDL_RaiseWindow(WINDOW); }

// SDL_WINDOW_FULLSCREEN really switches the video mode, to the one given by SET_DISPLAYMODE.
void TOGGLE_FULLSCREEN(bool FULLSCREEN) { SDL_SetWindowFullscreen(WINDOW, FULLSCREEN ? SDL_WINDOW_FULLSCREEN : 0); }

// Takes the pixel format from the native mode, so GET_RESOLUTIONS must have run. It matters only
// in fullscreen; the window's own size is set by SET_WINDOWSIZE.
void SET_DISPLAYMODE(int32_t W, int32_t H, int32_t HZ) {
    SDL_DisplayMode mode{VIDEONATIVMODE.format, W, H, HZ, nullptr};
    SDL_SetWindowDisplayMode(WINDOW, &mode);
}

void SET_WINDOWSIZE(int32_t W, int32_t H) { SDL_SetWindowSize(WINDOW, W, H); }

void SET_WINDOWPOS(int32_t X, int32_t Y) { SDL_SetWindowPosition(WINDOW, X, Y); }

void SET_WINDOWBORDER(bool BORDER) { SDL_SetWindowBordered(WINDOW, BORDER ? SDL_TRUE : SDL_FALSE); }

// Subtracts in 64 bits, since W and H may come from stored texts and could overflow 32 bits.
bool BORDER_SPACE(int32_t W, int32_t H, int32_t BORDERW, int32_t BORDERH) {
    return static_cast<int64_t>(VIDEONATIVRECT.w) - W >= BORDERW &&
           static_cast<int64_t>(VIDEONATIVRECT.h) - H >= BORDERH;
}

bool GET_WINDOWFOCUS() { return WINDOW && (SDL_GetWindowFlags(WINDOW) & SDL_WINDOW_INPUT_FOCUS) != 0; }

bool GET_MOUSEFOCUS() { return WINDOW && (SDL_GetWindowFlags(WINDOW) & SDL_WINDOW_MOUSE_FOCUS) != 0; }

// Tries adaptive vsync (-1) first, where a late frame is shown at once instead of waiting for the
// next refresh, then plain vsync (1). A refusal is only logged, and the program runs on.
void SET_VSYNC(bool VSYNC) {
    if (VSYNC) {
        if (SDL_GL_SetSwapInterval(-1) == 0) {
            LOGENTRY("adaptive vsync on");
            return;
        }
        LOGENTRY("adaptive vsync on: failed (" + sdl_error() + ")");
        if (SDL_GL_SetSwapInterval(1) == 0)
            LOGENTRY("vsync on");
        else
            LOGENTRY("vsync on: failed (" + sdl_error() + ")");
    } else {
        if (SDL_GL_SetSwapInterval(0) == 0)
            LOGENTRY("vsync off");
        else
            LOGENTRY("vsync off: failed (" + sdl_error() + ")");
    }
}

// Tests whether brightness can be changed by raising it 0.1 and putting it back. On failure
// BRIGHTNATIVE becomes -1, which turns CHANGE_BRIGHTNESS and RESTORE_BRIGHTNATIVE into no-ops.
void QUERY_BRIGHTNATIVE() {
    BRIGHTNATIVE = SDL_GetWindowBrightness(WINDOW);
    if (SDL_SetWindowBrightness(WINDOW, BRIGHTNATIVE + 0.1f) == 0) {
        SDL_SetWindowBrightness(WINDOW, BRIGHTNATIVE);
    } else {
        LOGENTRY("brightness cannot be changed (" + sdl_error() + ")");
        BRIGHTNATIVE = -1;
    }
}

void CHANGE_BRIGHTNESS(float BRIGHTNESS) {
    if (BRIGHTNATIVE >= 0) SDL_SetWindowBrightness(WINDOW, BRIGHTNESS);
}

void RESTORE_BRIGHTNATIVE() {
    if (BRIGHTNATIVE >= 0 && WINDOW) SDL_SetWindowBrightness(WINDOW, BRIGHTNATIVE);
}

// The order matters: brightness is restored while the window still exists, and the context goes
// before its window. The handles are tested and then set to null, so it also works after an
// INIT_VIDEO that stopped early, or when called twice.
void VIDEOEXIT() {
    RESTORE_BRIGHTNATIVE();
    if (GLCONTEXT) SDL_GL_DeleteContext(GLCONTEXT);
    GLCONTEXT = nullptr;
    if (WINDOW) SDL_DestroyWindow(WINDOW);
    WINDOW = nullptr;
    FREE_STRINGLIST(DISPLAYNAMELIST);
    FREE_STRINGLIST(RESOLUTIONNAMELIST);
    DISPLAYENTRY = -1;
    VIDEOENTRY = -1;
    LOGENTRY("video done");
}

void require_opengl20() {
    const GLubyte* text = glGetString(GL_VERSION);
    int32_t major = 0, minor = 0;
    // Without a current context glGetString gives null; major then stays 0 and the error below is
    // raised.
    if (text) gl_version_numbers(reinterpret_cast<const char*>(text), major, minor);
    if (major < 2) DOERROR("opengl version 2.0 not supported");
}
