// Input: one key space for keyboard, mouse and joysticks, one table of named axes, the typed-text
// mailbox, the joysticks and game controllers that fill the key space beyond the keyboard, and
// the cursor transforms that turn axis positions into the program's own pointer.
//
// Key codes 0..511 are SDL scancodes; from 512 on, codes are handed out in registration order:
// the seven mouse keys first, then every joystick's axis directions, trackball directions, hat
// directions and buttons.  Bindings store plain codes, so any of them can drive any control.
// The unit polls nothing: the event pump feeds it.
#pragma once
#include <SDL_haptic.h>  // SDL_HapticRumblePlay

#include <cstdint>
#include <string>

#include "framework/mystringlist.h"

typedef struct _SDL_Joystick SDL_Joystick;
typedef struct _SDL_Haptic SDL_Haptic;
typedef union SDL_Event SDL_Event;

// ---- key space, mouse and typed text ----

constexpr int32_t MAXKEYN = 1024;          // key codes 0..1023
constexpr int32_t FIRSTNONKBDINDEX = 512;  // first registered code
constexpr int32_t AXISMAXN = 50;

struct TAXIS {                // one axis
    double VALUEHOLD = 0;     // device axis: its raw value now; mouse axes: motion since the last clear
    double VALUEMOVE = 0;     // integrated position; what the cursor transforms read
    bool DIRECT = false;      // absolute device axis (stick, trigger, hat), not relative (mouse, ball)
    bool KEY1LOCKED = false;  // rested at its negative end when registered (a trigger)
    bool KEY2LOCKED = false;  // rested at its positive end
    std::string NAME;
};

extern bool KEYSTATE[MAXKEYN];
extern int32_t KEYDOWN;                                         // codes down
extern int32_t KEYN;                                            // next code to register
extern std::string NONKBDKEYNAMES[MAXKEYN - FIRSTNONKBDINDEX];  // names of codes 512..1023
extern TAXIS AXISLIST[AXISMAXN];
extern int32_t AXISN;
extern int32_t MOUSEAXISFIRST;  // "mouse axis x"; "mouse axis y" and "mouse wheel" follow
extern int32_t MOUSEKEYFIRST;   // "mouse wheel down"; the other six mouse keys follow
extern int32_t MOUSERELX, MOUSERELY;
extern uint32_t MOUSEBUT;  // 1 left, 2 right, 4 middle, 8 first extra, 16 second extra
extern int32_t MOUSEWHEEL;
extern double MAUSF;  // mouse sensitivity
extern int32_t MAUSWINW, MAUSWINH;
extern char LASTKEY;  // Latin-1 byte
extern bool LASTKEYSTATE;

int32_t GETKEYINDEX();
// Registers the next code; its code, or -1 (with one warning) when the key space is full.
int32_t ADDKEY(const std::string& KNAME);
void RENAMEKEY(int32_t KEYNR, const std::string& KNAME);
int32_t GETAXISINDEX();
// Registers the next axis; its index, or -1 (with one warning) when the table is full.
int32_t ADDAXIS(const std::string& ANAME, bool ADIRECT, bool LOCK1, bool LOCK2);
void RENAMEAXIS(int32_t ANR, const std::string& ANAME);

// Codes outside 0..1023 (a hand-edited settings file) read as up and ignore writes.
void UPDATE_KEY(int32_t CODE, bool VALUE);
bool FETCH_KEY(int32_t CODE, bool CLEAR);
void CLEAR_KEY();
std::string GET_KEYNAME(int32_t CODE);

void WRITEKEY(char C);
char READKEY();  // character 0 when the mailbox is empty
void READKEY_CLEAR();
void READKEY_ENABLE();
void READKEY_DISABLE();

void UPDATE_MOUSE(int32_t XREL, int32_t YREL);
void CLEAR_MOUSE();
void UPDATE_MOUSEBUT(int32_t VALUE);  // 1..5 press, -1..-5 release: left, right, middle, x1, x2
void UPDATE_MOUSEWHEEL(int32_t VALUE);
void CLEAR_MOUSEWHEEL();
void MOUSESENS(double FAK);
void MOUSEINIT();

// JOYN known joystick GUID texts (from the settings) in JOYLIST[0..JOYN-1]; at most 20 are kept.
void INPUT_INIT(const std::string* JOYLIST, int32_t JOYN);
void INPUT_RESET();
void INPUT_RESIZE(int32_t VIDW, int32_t VIDH);
void INPUT_EXIT();
// Every key, axis, device and cursor global back to its start value, open joysticks closed;
// unlike INPUT_RESET no device is registered again.
void reset_myinput();

// For the settings reader: a key code read from a file, or -1 (unbound, with a warning naming
// WHERE) when it lies outside 0..1023.
int32_t checked_keycode(int32_t CODE, const std::string& WHERE);

// For the event pump.  begin_input_frame runs before the frame's events are read: wheel and
// trackball keys are down for exactly the frame in which they moved, and the summed motion
// starts again.  feed_input_event hands one event to the unit: keys, text, mouse buttons,
// motion and wheel, and the joystick events of the open devices; false for any other event.
// (The pump itself still decides what mouse motion means for the steering device.)
void begin_input_frame();
bool feed_input_event(const SDL_Event& E);

// ---- joysticks and game controllers ----

constexpr int32_t JOYSTICKMAXN = 8;
constexpr int32_t JOYSTICKGUIDMAXN = 20;
constexpr int32_t HATMAXN = 4;
constexpr int32_t AXISTHRESHOLD = 32000;  // rest beyond this: the axis is a trigger

struct TJOYSTICK {  // one open device
    SDL_Joystick* INFO = nullptr;
    SDL_Haptic* HAPTIC = nullptr;  // only when rumble could be initialised
    int32_t ID = -1;               // SDL instance id
    std::string GUIDSTRING;
    std::string NAME;
    int32_t CONFIGINDEX = -1;  // in JOYSTICKGUIDLIST and JOYSTICKCONFIGLIST; -1: list was full
    int32_t AXISN = 0;
    int32_t FIRSTAXIS = 0;
    int32_t HINGEN = 0, HINGEAXISFIRST = 0, HINGEKEYFIRST = 0;  // analogue axes
    int32_t BALLN = 0, BALLAXISFIRST = 0, BALLKEYFIRST = 0;     // trackballs
    int32_t HATN = 0, HATAXISFIRST = 0, HATKEYFIRST = 0;
    int32_t BUTTONN = 0, BUTTONKEYFIRST = 0;
    int32_t HATSTATE[HATMAXN] = {};
};

struct TJOYSTICKCONFIG {           // steering of one known device
    int32_t STEERINGAXIS = 0;      // first of the two steering hinges, from the device's first hinge
    int32_t STEERINGEXCHANGE = 1;  // 1: the first of the two is x; 0: the second is
};

extern TJOYSTICK JOYSTICKLIST[JOYSTICKMAXN];
extern int32_t JOYSTICKN;
extern STRINGLIST JOYSTICKGUIDLIST;
extern TJOYSTICKCONFIG JOYSTICKCONFIGLIST[JOYSTICKGUIDMAXN];

void JOYSTICKINIT();
void JOYSTICKEXIT();
int32_t GET_INDEXFROMGUID(const std::string& GUIDSTR);
void HANDLE_INPUT();

// For the settings reader: the steering configuration of known device I; false (with a
// warning) when I is not a slot of JOYSTICKCONFIGLIST.  The values themselves are checked
// against the device when the cursor is set up.
bool set_joystickconfig(int32_t I, int32_t AXIS, int32_t EXCHANGE);

// A rumble of STRENGTH (0..1) for LENGTH ms on the steering joystick; nothing when steering is by
// mouse and keyboard, the device is not attached or cannot rumble.  True when a rumble was asked.
bool rumble_steering_device(float STRENGTH, uint32_t LENGTH);
// What plays a rumble on a device (SDL_HapticRumblePlay); tests put a recorder here.
using RUMBLEPLAYPROC = int (*)(SDL_Haptic* HAPTIC, float STRENGTH, uint32_t LENGTH);
struct MYINPUT_HOOKS {
    RUMBLEPLAYPROC rumble_play = SDL_HapticRumblePlay;
};
extern MYINPUT_HOOKS MYINPUTHOOKS;

// ---- cursor transforms and steering ----

enum TCURSORMODE : int32_t { CMOVERVIEW = 0, CMDIALOG = 1, CMDIALOGSUB = 2, CMDIRECTION = 3, CMRUDDER = 4 };
constexpr int32_t CURSORRESTSIZE = 12;  // dead zone of the rudder-move transform

using CURSORPROC = void (*)();

extern int32_t STEERINGDEVICE;  // 0: mouse and keyboard; d >= 1: JOYSTICKLIST[d - 1]
extern CURSORPROC CURSORUPDATE;
extern int32_t CURSORAXISX, CURSORAXISY;
extern int32_t CURSORWINHALFW, CURSORWINHALFH;
extern int32_t CURSORMINX, CURSORMINY, CURSORMAXX, CURSORMAXY;
extern int32_t CURSORANGMAXR;
extern int32_t CURSORRAD;
extern bool CURSORRUDDERMODE;
extern int32_t MOUSEX, MOUSEY;

void CURSOR_RESET(int32_t CMODE, int32_t CWINW, int32_t CWINH, int32_t CMINX, int32_t CMINY, int32_t CMAXX,
                  int32_t CMAXY, int32_t ANG, int32_t CANGMAXR, int32_t CRAD);
void CURSORTRANSFORM_NONE();
void CURSORTRANSFORM_DIALOG();
void CURSORTRANSFORM_DIRECTIONMOVE();
void CURSORTRANSFORM_RUDDERHOLD();
void CURSORTRANSFORM_RUDDERMOVE();
