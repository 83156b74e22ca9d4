// The options screen: four pages (sound, display, key bindings, steering) over the menu's
// background or pushed over the in-game menu.  Device, display, vsync and window size take effect
// and are written to the settings file at once; everything is written when the screen is left.
// The rows it shows and the rules it follows are routines of their own, so tests can read them
// without drawing.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>

#include "framework/dialogx.h"

// The element ids; a slider's id follows its number field's reaction.
enum TOPTIONSID : int32_t {
    OPT_TABS = 0,
    OPT_VOLUME = 1,
    OPT_VOLUMESLIDER = 2,
    OPT_SENS = 10,
    OPT_SENSSLIDER = 11,
    OPT_MOVERELATIVE = 12,
    OPT_SHAKESLIDER = 13,
    OPT_KEYLIST = 14,
    OPT_KEYSCROLL = 15,
    OPT_KEYRESET = 16,
    OPT_BACK = 18,
    OPT_AUDIOLIST = 20,
    OPT_AUDIOSCROLL = 21,
    OPT_AUDIODEFAULT = 25,
    OPT_PREVIEW = 30,
    OPT_WINW = 31,
    OPT_WINWSLIDER = 32,
    OPT_WINH = 33,
    OPT_WINHSLIDER = 34,
    OPT_WINAPPLY = 35,
    OPT_DISPLAYLIST = 40,
    OPT_DISPLAYSCROLL = 41,
    OPT_KEYSTORE = 200,
    OPT_VSYNC = 301,
    OPT_BRIGHT = 302,
    OPT_BRIGHTSLIDER = 303,
    OPT_SHAKE = 900,
    OPT_SCROLLBOUNDS = 901,
    OPT_CROSSHAIRCAM = 902
};
enum TOPTIONSPAGE : int32_t { OPTPAGE_AUDIO, OPTPAGE_DISPLAY, OPTPAGE_KEYS, OPTPAGE_STEERING };

// The selected row of a screen's list: the key list here, the organisers' lists in the editor.
extern int32_t FOCUS;
// The control function of each row of the key list, -1 for a group heading.
extern LISTTYP KEYROWFUNC;

// The dialog procedure.  DIALOGINOUT: low byte the page shown, next byte STEERINGDEVICE.
void DO_OPTIONS();

// Element hooks (the element's table index) and the preview's cell drawer.  The database
// screen draws its switch rows with the two DATA hooks too.
void RECORDTOOLTIPS(int32_t DIALOGOBJ);
void VSYNCTOOLTIPS(int32_t DIALOGOBJ);
void DRAW_ELEMENT_CNT_BG_DATA(int32_t DIALOGOBJ);
void DRAW_RADIO_CONTENT_DATA(int32_t DIALOGOBJ);
void CLICK_LIST_KEYMAP(int32_t DIALOGOBJ);
void DRAWWINDOWDIM(int32_t INDEX, int32_t X, int32_t Y, int32_t W, int32_t H);

// ---- the rows and rules, also for tests ----

// A device text ("voices name") as a row: the voice count, then the name in a column at 75.
std::string audio_row(const std::string& DEVICE);
std::string audio_title();
std::string display_row(const std::string& DISPLAYNAME);
std::string key_title();
// Appends the key rows of binding row ROW to TEXTBUFF (the developer group is not shown):
// per group a heading, then its functions with their keys.  KEYROWFUNC[k] gets the function of
// row k; BLOCKED gets a bit per heading row.  Returns the number of rows.
int32_t add_key_rows(int32_t ROW, uint64_t& BLOCKED);
// The default row a binding row resets to: 0 for the mouse and keyboard, 1 for any pad.
int32_t default_row(int32_t ROW);
// Some binding of ROW differs from its default.
bool bindings_differ(int32_t ROW);
// Stores CODE for function FUNC in the steering device's binding row; a function outside the
// controls or a code outside the key codes changes nothing.  True when stored.
bool store_captured_key(int32_t FUNC, int32_t CODE);

// A window size chosen on the display DISPLAYRECT, from the size fields' values (width - 640,
// height - 400), held inside 640 .. the display's width and 400 .. its height.
struct WINDOWPLANTYP {
    int32_t W = 0, H = 0;
    std::string SMODEWIN;
    bool BORDER = false;   // the frame fits: 40 more across, 80 more down
    int32_t X = 0, Y = 0;  // centred on the display
};
WINDOWPLANTYP plan_window(int32_t WVALUE, int32_t HVALUE, const SDL_Rect& DISPLAYRECT);

// The preview's rectangles in a W x H cell: centre and half sizes, scaled so that the larger
// side of the display fits the cell.
struct PREVIEWRECTTYP {
    int32_t CX = 0, CY = 0, HALFW = 0, HALFH = 0;
};
PREVIEWRECTTYP preview_rect(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t NATIVEW, int32_t NATIVEH, int32_t PIXW,
                            int32_t PIXH);

// What the screen asks of the window, the display and GL: the real routines, and recorders in
// the tests, which run without a window.
struct OPTIONS_HOOKS {
    void (*SET_WINDOWBORDER)(bool BORDER);
    void (*SET_WINDOWSIZE)(int32_t W, int32_t H);
    void (*SET_WINDOWPOS)(int32_t X, int32_t Y);
    void (*OPENGL_RESET)();
    void (*CHANGE_DISPLAY)();
    void (*SET_VSYNC)(bool VSYNC);
    void (*QUERY_BRIGHTNATIVE)();
    void (*RESTORE_BRIGHTNATIVE)();
    void (*CHANGE_BRIGHTNESS)(float BRIGHTNESS);
};
extern OPTIONS_HOOKS OPTIONSHOOKS;

// The audio device ENTRY of the list chosen: stop the effects, close, write, open, upload the
// samples, reset the voices; nothing for the device in use or an entry outside the list.
void choose_audio_device(int32_t ENTRY);
// Display ENTRY chosen: its brightness, the window moved and centred there.
void choose_display(int32_t ENTRY);
// The window size of the fields applied and written.
void apply_window_size(int32_t WVALUE, int32_t HVALUE);

// The screen's globals back to their start, the hooks to the real routines.
void reset_options();
