/*
 * Turns SDL events from keyboard, mouse and joysticks into one space of key codes and one list of
 * axes, from which the cursor is worked out. INPUT_INIT registers the mouse and then the
 * joysticks, handing out codes and axis numbers in sequence. In a frame, begin_input_frame drops
 * the one-frame values, feed_input_event routes each event to UPDATE_KEY and the axes, and
 * HANDLE_INPUT moves positions by the deflection of sticks and hats. CURSOR_RESET picks the two
 * steering axes and the transform that CURSORUPDATE runs to fill MOUSEX and MOUSEY. The state is
 * global and plain, without locking.
 */
#include "framework/myinput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "framework/exitchain.h"
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/surveyor.h"

// Indexed by key code: SDL scancodes first, then from FIRSTNONKBDINDEX the mouse keys and joystick
// keys in order of registration.
bool KEYSTATE[MAXKEYN];
// Number of true entries in KEYSTATE; whatever writes KEYSTATE has to keep the two in step.
int32_t KEYDOWN = 0;
// The next code ADDKEY hands out, so one past the last registered key.
int32_t KEYN = FIRSTNONKBDINDEX;
std::string NONKBDKEYNAMES[MAXKEYN - FIRSTNONKBDINDEX];
// An entry holds two values: VALUEHOLD is the current deflection, or for mouse and balls the
// movement of this frame; VALUEMOVE is the position built up from it.
TAXIS AXISLIST[AXISMAXN];
int32_t AXISN = 0;
int32_t MOUSEAXISFIRST = 0;
int32_t MOUSEKEYFIRST = FIRSTNONKBDINDEX;
int32_t MOUSERELX = 0, MOUSERELY = 0;
// One bit per pressed button, numbered as in UPDATE_MOUSEBUT and not as SDL numbers them.
uint32_t MOUSEBUT = 0;
int32_t MOUSEWHEEL = 0;
// Sensitivity: scales mouse movement on its way into VALUEMOVE, while MOUSERELX and MOUSERELY stay
// unscaled.
double MAUSF = 1;
int32_t MAUSWINW = 0, MAUSWINH = 0;
// A buffer for one typed character; LASTKEYSTATE tells whether it is still unread.
char LASTKEY = 0;
bool LASTKEYSTATE = false;

TJOYSTICK JOYSTICKLIST[JOYSTICKMAXN];
int32_t JOYSTICKN = 0;
STRINGLIST JOYSTICKGUIDLIST;
// Runs parallel to JOYSTICKGUIDLIST: entry i is the steering of the device type whose GUID is
// entry i there, whether or not one is attached.
TJOYSTICKCONFIG JOYSTICKCONFIGLIST[JOYSTICKGUIDMAXN];

// 0 is the mouse; 1 and up is the slot in JOYSTICKLIST plus one.
int32_t STEERINGDEVICE = 0;
CURSORPROC CURSORUPDATE = CURSORTRANSFORM_NONE;
// Indexes into AXISLIST. They keep their numbers until CURSOR_RESET chooses again.
int32_t CURSORAXISX = 0, CURSORAXISY = 1;
int32_t CURSORWINHALFW = 0, CURSORWINHALFH = 0;
// Limits measured from the window's centre, not from its corner, to match VALUEMOVE of the
// steering axes.
int32_t CURSORMINX = 0, CURSORMINY = 0, CURSORMAXX = 0, CURSORMAXY = 0;
int32_t CURSORANGMAXR = 0;
int32_t CURSORRAD = 0;
bool CURSORRUDDERMODE = false;
int32_t MOUSEX = 0, MOUSEY = 0;

namespace {

constexpr int32_t STICKDEADZONE = 3000;       // a stick at rest never reads exactly 0
constexpr int32_t STICKKEYTHRESHOLD = 16000;  // half-way out presses the direction key
constexpr int32_t HATVALUE = 32767;           // a hat axis is only read for its sign
constexpr double HATSTEP = 30;                // position change of a hat per input tick

// Each limit warns once per registration, not once per element refused.
bool keys_full_warned = false;
bool axes_full_warned = false;

std::string num(int64_t V) { return std::to_string(V); }

bool valid_code(int32_t CODE) { return CODE >= 0 && CODE < MAXKEYN; }

// The upper bound is applied last, so if LO is greater than HI the result is HI.
double clamp_to(double V, double LO, double HI) {
    if (V < LO) V = LO;
    if (V > HI) V = HI;
    return V;
}

double clamp_axis(double V) { return clamp_to(V, -32768, 32767); }

void warn_keys_full() {
    if (keys_full_warned) return;
    keys_full_warned = true;
    DOWARNING("reaching limit of " + num(MAXKEYN - FIRSTNONKBDINDEX) + " keys");
}

void warn_axes_full() {
    if (axes_full_warned) return;
    axes_full_warned = true;
    DOWARNING("reaching limit of " + num(AXISMAXN) + " axes");
}

// A device element registers all its axes and keys or none, so the code and axis arithmetic
// of a device (first + 2 * index and so on) only ever meets registered entries.
bool room_for(int32_t AXES, int32_t KEYS) {
    // Tests the whole element before anything is added: a ball needs 2 axes and 4 keys, and with
    // only 3 codes left it gets none of them.
    if (AXISN + AXES > AXISMAXN) {
        warn_axes_full();
        return false;
    }
    if (KEYN + KEYS > MAXKEYN) {
        warn_keys_full();
        return false;
    }
    return true;
}

// K is 0 for x, 1 for y and 2 for the wheel, the order in which MOUSEINIT adds them.
TAXIS& mouse_axis(int32_t K) { return AXISLIST[MOUSEAXISFIRST + K]; }

// First character of UTF-8 text as a Latin-1 byte; -1 when the text is empty, is not valid
// UTF-8 or starts with a character beyond Latin-1.
int32_t first_latin1(const char* S) {
    unsigned char c0 = static_cast<unsigned char>(S[0]);
    if (c0 == 0) return -1;
    if (c0 < 0x80) return c0;
    // Only two-byte sequences can encode 128 to 255, so lead bytes of longer ones and stray
    // continuation bytes end here.
    if ((c0 & 0xE0) != 0xC0) return -1;
    unsigned char c1 = static_cast<unsigned char>(S[1]);
    // Text cut off after its lead byte also fails here, because the terminating 0 is no
    // continuation byte.
    if ((c1 & 0xC0) != 0x80) return -1;
    // Five bits of the lead and six of the next byte: C3 A9 gives 3 * 64 + 41 = 233, the Latin-1 e
    // acute. C4 80 gives 256 and is refused below.
    int32_t cp = ((c0 & 0x1F) << 6) | (c1 & 0x3F);
    if (cp < 0x80) return -1;  // overlong form
    return cp <= 255 ? cp : -1;
}

// SDL buttons 1..5 (left, middle, right, x1, x2): the button number of UPDATE_MOUSEBUT and the
// key's offset from MOUSEKEYFIRST.
struct mouse_button_map {
    int32_t BUT;
    int32_t KEYOFS;
};
// Indexed by SDL button minus 1. SDL counts middle as 2 and right as 3, here they are 3 and 2.
// KEYOFS follows the order of the names in MOUSEINIT, so both tables must change together.
constexpr mouse_button_map MOUSEBUTTONS[5] = {{1, 6}, {3, 4}, {2, 5}, {4, 3}, {5, 2}};

void feed_mouse_button(int32_t SDLBUTTON, bool DOWN) {
    if (SDLBUTTON < 1 || SDLBUTTON > 5) return;
    const mouse_button_map& m = MOUSEBUTTONS[SDLBUTTON - 1];
    UPDATE_MOUSEBUT(DOWN ? m.BUT : -m.BUT);
    UPDATE_KEY(MOUSEKEYFIRST + m.KEYOFS, DOWN);
}

void feed_mouse_wheel(int32_t Y) {
    if (Y == 0) return;
    // SDL sends no release for a wheel step, so the key stays down until begin_input_frame lifts
    // it. Several steps in one frame are one key press, while the axis counts them all.
    UPDATE_KEY(Y > 0 ? MOUSEKEYFIRST + 1 : MOUSEKEYFIRST, true);
    UPDATE_MOUSEWHEEL(Y);
}

// ---- joystick registration ----

void add_logged_axis(const std::string& NAME, bool DIRECT, bool LOCK1, bool LOCK2) {
    LOGENTRY("adding axis: " + NAME);
    ADDAXIS(NAME, DIRECT, LOCK1, LOCK2);
}

void add_logged_key(const std::string& NAME) {
    LOGENTRY("adding key: " + NAME);
    ADDKEY(NAME);
}

void rename_logged_key(const std::string& WHAT, int32_t CODE, const std::string& NAME) {
    LOGENTRY("renaming " + WHAT + ": " + GET_KEYNAME(CODE) + " > " + NAME);
    RENAMEKEY(CODE, NAME);
}

// Checks against AXISN, since the old name is read for the log before RENAMEAXIS does its own,
// wider check.
void rename_logged_axis(int32_t ANR, const std::string& NAME) {
    if (ANR < 0 || ANR >= AXISN) return;
    LOGENTRY("renaming axis: " + AXISLIST[ANR].NAME + " > " + NAME);
    RENAMEAXIS(ANR, NAME);
}

// The value an axis has when nobody touches it: an end of the range for a trigger, the middle for
// a stick. KEY1LOCKED marks the trigger resting at the low end, KEY2LOCKED the one at the high
// end.
double hinge_rest(const TAXIS& A) {
    if (A.KEY1LOCKED) return -32768;
    if (A.KEY2LOCKED) return 32767;
    return 0;
}

// Stores the device's value and derives the element's two keys from it. register_hinges calls it
// too, so an axis starts with the value the device reports.
void feed_hinge(TJOYSTICK& J, int32_t A, int32_t V) {
    if (A < 0 || A >= J.HINGEN) return;
    TAXIS& axis = AXISLIST[J.HINGEAXISFIRST + A];
    int32_t key = J.HINGEKEYFIRST + 2 * A;
    if (axis.KEY1LOCKED || axis.KEY2LOCKED) {
        // A trigger has one meaning for both its keys: pulled more than half-way.
        axis.VALUEHOLD = V;
        // The full travel is 65535, so twice the distance from rest is compared with it. Resting
        // at -32768, V = 0 gives 65536 and presses, V = -1 gives 65534 and does not.
        bool down = std::fabs(V - hinge_rest(axis)) * 2 > 65535;
        UPDATE_KEY(key, down);
        UPDATE_KEY(key + 1, down);
        return;
    }
    // Values outside the dead zone are kept as they are, not rescaled: 2999 becomes 0, 3000 stays
    // 3000. The keys below test the raw V.
    axis.VALUEHOLD = std::abs(V) < STICKDEADZONE ? 0 : V;
    UPDATE_KEY(key, V < -STICKKEYTHRESHOLD);
    UPDATE_KEY(key + 1, V > STICKKEYTHRESHOLD);
}

// VALUE is a bit mask, so a diagonal presses two keys. Up and right together give x = 32767 and y
// = -32767. Key offsets 0 to 3 are up, right, down, left, as register_hats adds them.
void feed_hat(TJOYSTICK& J, int32_t H, int32_t VALUE) {
    if (H < 0 || H >= J.HATN) return;
    J.HATSTATE[H] = VALUE;
    int32_t key = J.HATKEYFIRST + 4 * H;
    UPDATE_KEY(key + 0, (VALUE & SDL_HAT_UP) != 0);
    UPDATE_KEY(key + 1, (VALUE & SDL_HAT_RIGHT) != 0);
    UPDATE_KEY(key + 2, (VALUE & SDL_HAT_DOWN) != 0);
    UPDATE_KEY(key + 3, (VALUE & SDL_HAT_LEFT) != 0);
    TAXIS& x = AXISLIST[J.HATAXISFIRST + 2 * H];
    TAXIS& y = AXISLIST[J.HATAXISFIRST + 2 * H + 1];
    x.VALUEHOLD = (VALUE & SDL_HAT_LEFT) ? -HATVALUE : (VALUE & SDL_HAT_RIGHT) ? HATVALUE : 0;
    y.VALUEHOLD = (VALUE & SDL_HAT_UP) ? -HATVALUE : (VALUE & SDL_HAT_DOWN) ? HATVALUE : 0;
}

// A ball reports movement, not position: VALUEHOLD sums it over the frame and VALUEMOVE over time.
// Keys are only pressed here; begin_input_frame releases them, as no event says that a ball has
// stopped.
void feed_ball(TJOYSTICK& J, int32_t B, int32_t XREL, int32_t YREL) {
    if (B < 0 || B >= J.BALLN) return;
    const int32_t rel[2] = {XREL, YREL};
    for (int32_t k = 0; k < 2; k++) {
        TAXIS& axis = AXISLIST[J.BALLAXISFIRST + 2 * B + k];
        axis.VALUEHOLD += rel[k];
        axis.VALUEMOVE = clamp_axis(axis.VALUEMOVE + rel[k]);
        int32_t key = J.BALLKEYFIRST + 4 * B + 2 * k;
        if (rel[k] < 0) UPDATE_KEY(key, true);
        if (rel[k] > 0) UPDATE_KEY(key + 1, true);
    }
}

void feed_button(TJOYSTICK& J, int32_t B, bool DOWN) {
    if (B < 0 || B >= J.BUTTONN) return;
    UPDATE_KEY(J.BUTTONKEYFIRST + B, DOWN);
}

// A device's keys lie together, from its first hinge key to its last button key.
void release_device(TJOYSTICK& J) {
    for (int32_t a = J.FIRSTAXIS; a < J.FIRSTAXIS + J.AXISN; a++) AXISLIST[a].VALUEHOLD = 0;
    // Holds because register_joystick adds hinges, balls, hats and buttons in that order with
    // nothing in between; another order would make this range miss keys.
    for (int32_t k = J.HINGEKEYFIRST; k < J.BUTTONKEYFIRST + J.BUTTONN; k++) UPDATE_KEY(k, false);
    for (int32_t& h : J.HATSTATE) h = 0;
}

// ID is SDL's instance ID, which events carry, not the device index used for opening. Returns null
// for a device that has no slot here.
TJOYSTICK* device_of(SDL_JoystickID ID) {
    for (int32_t d = 0; d < JOYSTICKN; d++)
        if (JOYSTICKLIST[d].INFO != nullptr && JOYSTICKLIST[d].ID == ID) return &JOYSTICKLIST[d];
    return nullptr;
}

// Returns true for the joystick event types it handles even when the device has no slot: the event
// counts as taken and is ignored.
bool feed_joystick_event(const SDL_Event& E) {
    TJOYSTICK* j = nullptr;
    switch (E.type) {
        case SDL_JOYAXISMOTION:
            if ((j = device_of(E.jaxis.which))) feed_hinge(*j, E.jaxis.axis, E.jaxis.value);
            return true;
        case SDL_JOYHATMOTION:
            if ((j = device_of(E.jhat.which))) feed_hat(*j, E.jhat.hat, E.jhat.value);
            return true;
        case SDL_JOYBALLMOTION:
            if ((j = device_of(E.jball.which))) feed_ball(*j, E.jball.ball, E.jball.xrel, E.jball.yrel);
            return true;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if ((j = device_of(E.jbutton.which))) feed_button(*j, E.jbutton.button, E.type == SDL_JOYBUTTONDOWN);
            return true;
        case SDL_JOYDEVICEREMOVED:
            if ((j = device_of(E.jdevice.which))) release_device(*j);
            return true;
        default: return false;
    }
}

// The value at registration decides what an axis is: past AXISTHRESHOLD on either side it is taken
// for a trigger at rest, otherwise for a stick. A stick held at its end at that moment is thus
// registered as a trigger.
void register_hinges(TJOYSTICK& J) {
    int32_t n = std::max(SDL_JoystickNumAxes(J.INFO), 0);
    LOGENTRY("axes: " + num(n));
    J.HINGEN = 0;
    J.HINGEAXISFIRST = AXISN;
    J.HINGEKEYFIRST = KEYN;
    int32_t triggern = 0;
    for (int32_t a = 0; a < n; a++) {
        int32_t v = SDL_JoystickGetAxis(J.INFO, a);
        LOGENTRY("axis #" + num(a));
        LOGENTRY("current value: " + num(v));
        // Stopping, not skipping, keeps axis A of the device at HINGEAXISFIRST + A. Later axes
        // stay beyond HINGEN and feed_hinge drops their events.
        if (!room_for(1, 2)) break;
        bool lock1 = v < -AXISTHRESHOLD;
        bool lock2 = !lock1 && v > AXISTHRESHOLD;
        if (lock1 || lock2) {
            // Triggers have a count of their own: axes reading 0, 0 and -32768 become axis0, axis1
            // and trigger0.
            std::string name = "trigger" + num(triggern++);
            add_logged_axis(name, true, lock1, lock2);
            add_logged_key(name);
            add_logged_key(name);
        } else {
            std::string name = "axis" + num(a);
            add_logged_axis(name, true, false, false);
            add_logged_key(name + " <");
            add_logged_key(name + " >");
        }
        // Must come before feed_hinge, which refuses an index not below HINGEN.
        J.HINGEN++;
        feed_hinge(J, a, v);  // the held value is the device's value from the start
    }
}

// Two axes and four keys per ball, in the order feed_ball computes: key first + 4 * b + 2 * k for
// the negative side of axis k, the next one for the positive side.
void register_balls(TJOYSTICK& J) {
    int32_t n = std::max(SDL_JoystickNumBalls(J.INFO), 0);
    LOGENTRY("trackballs: " + num(n));
    J.BALLN = 0;
    J.BALLAXISFIRST = AXISN;
    J.BALLKEYFIRST = KEYN;
    for (int32_t b = 0; b < n; b++) {
        if (!room_for(2, 4)) break;
        std::string name = "ball" + num(b);
        add_logged_axis(name + " axis0", false, false, false);
        add_logged_axis(name + " axis1", false, false, false);
        add_logged_key(name + " axis0 <");
        add_logged_key(name + " axis0 >");
        add_logged_key(name + " axis1 <");
        add_logged_key(name + " axis1 >");
        J.BALLN++;
    }
}

void register_hats(TJOYSTICK& J) {
    int32_t n = std::max(SDL_JoystickNumHats(J.INFO), 0);
    LOGENTRY("hats: " + num(n));
    // HATSTATE has a fixed size, so the hats are cut to HATMAXN even when axes and keys are left.
    if (n > HATMAXN) {
        DOWARNING("joystick " + J.NAME + " reaching limit of " + num(HATMAXN) + " hats");
        n = HATMAXN;
    }
    J.HATN = 0;
    J.HATAXISFIRST = AXISN;
    J.HATKEYFIRST = KEYN;
    for (int32_t h = 0; h < n; h++) {
        if (!room_for(2, 4)) break;
        std::string name = "hat" + num(h);
        add_logged_axis(name + " axis0", true, false, false);
        add_logged_axis(name + " axis1", true, false, false);
        add_logged_key(name + " up");
        add_logged_key(name + " right");
        add_logged_key(name + " down");
        add_logged_key(name + " left");
        J.HATSTATE[h] = 0;
        J.HATN++;
    }
}

// Runs last for a device: release_device takes BUTTONKEYFIRST + BUTTONN as the end of its keys.
void register_buttons(TJOYSTICK& J) {
    int32_t n = std::max(SDL_JoystickNumButtons(J.INFO), 0);
    LOGENTRY("buttons: " + num(n));
    J.BUTTONN = 0;
    J.BUTTONKEYFIRST = KEYN;
    for (int32_t b = 0; b < n; b++) {
        if (!room_for(0, 1)) break;
        add_logged_key("button" + num(b));
        J.BUTTONN++;
    }
}

// Gives the key offset of a single direction within a hat. A diagonal mask has no key of its own
// and gives -1.
int32_t hat_direction(int32_t MASK) {
    switch (MASK) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHT: return 1;
        case SDL_HAT_DOWN: return 2;
        case SDL_HAT_LEFT: return 3;
        default: return -1;
    }
}

const char* const HATDIRECTIONNAMES[4] = {"hat-up", "hat-right", "hat-down", "hat-left"};

// The standard controller layout's names replace the plain numbers where SDL knows the binding.
void rename_controller_elements(TJOYSTICK& J, SDL_GameController* GC) {
    for (int32_t b = 0; b <= 15; b++) {
        const char* s = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
        if (s == nullptr || *s == 0) continue;
        std::string text = s;
        // A name such as "a" would otherwise look like the keyboard key.
        if (text.size() == 1) text = "gamepad " + text;
        SDL_GameControllerButtonBind bind =
            SDL_GameControllerGetBindForButton(GC, static_cast<SDL_GameControllerButton>(b));
        if (bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON) {
            int32_t k = bind.value.button;
            if (k >= 0 && k < J.BUTTONN) rename_logged_key("button", J.BUTTONKEYFIRST + k, text);
        } else if (bind.bindType == SDL_CONTROLLER_BINDTYPE_HAT) {
            int32_t h = bind.value.hat.hat;
            int32_t dir = hat_direction(bind.value.hat.hat_mask);
            if (h >= 0 && h < J.HATN && dir >= 0)
                rename_logged_key(HATDIRECTIONNAMES[dir], J.HATKEYFIRST + 4 * h + dir, text);
        }
    }
    for (int32_t a = 0; a <= 6; a++) {
        const char* s = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a));
        if (s == nullptr || *s == 0) continue;
        std::string text = s;
        // SDL's axis names end in x or y for sticks, as in "leftx", and otherwise belong to
        // triggers. The ending decides whether the two keys are called left and right, up and
        // down, or share one name.
        char last = text.back();
        SDL_GameControllerButtonBind bind =
            SDL_GameControllerGetBindForAxis(GC, static_cast<SDL_GameControllerAxis>(a));
        if (bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON) {
            int32_t k = bind.value.button;
            if (k >= 0 && k < J.BUTTONN) rename_logged_key("button", J.BUTTONKEYFIRST + k, text);
        } else if (bind.bindType == SDL_CONTROLLER_BINDTYPE_AXIS) {
            int32_t ax = bind.value.axis;
            // An axis that was not registered has no keys to rename, and the sums below would
            // reach into the next element's codes.
            if (ax < 0 || ax >= J.HINGEN) continue;
            rename_logged_axis(J.HINGEAXISFIRST + ax, text);
            int32_t key = J.HINGEKEYFIRST + 2 * ax;
            if (last == 'x') {
                rename_logged_key("key", key, text + " left");
                rename_logged_key("key", key + 1, text + " right");
            } else if (last == 'y') {
                rename_logged_key("key", key, text + " up");
                rename_logged_key("key", key + 1, text + " down");
            } else {
                rename_logged_key("key", key, text);
                rename_logged_key("key", key + 1, text);
            }
        } else if (bind.bindType == SDL_CONTROLLER_BINDTYPE_HAT) {
            int32_t h = bind.value.hat.hat;
            if (h < 0 || h >= J.HATN) continue;
            int32_t key = J.HATKEYFIRST + 4 * h;
            if (last == 'x') {
                rename_logged_axis(J.HATAXISFIRST + 2 * h, text);
                rename_logged_key("hat-left", key + 3, text + " left");
                rename_logged_key("hat-right", key + 1, text + " right");
            } else {
                rename_logged_axis(J.HATAXISFIRST + 2 * h + 1, text);
                rename_logged_key("hat-up", key + 0, text + " up");
                rename_logged_key("hat-down", key + 2, text + " down");
            }
        }
    }
}

// The device's GUID in the known list, appended with the default steering when new.
int32_t config_index(const std::string& GUID) {
    int32_t i = SEARCH_STRINGLIST(JOYSTICKGUIDLIST, GUID);
    if (i >= 0) return i;
    if (JOYSTICKGUIDLIST.N >= JOYSTICKGUIDMAXN) {
        DOWARNING("joystick " + GUID + " not remembered: reaching limit of " + num(JOYSTICKGUIDMAXN) +
                  " known joysticks");
        return -1;
    }
    // The list grows by one at its end, and the configuration of the same index is reset so that
    // nothing old is taken over.
    GET_STRINGLIST(JOYSTICKGUIDLIST, 1, true);
    i = JOYSTICKGUIDLIST.N - 1;
    JOYSTICKGUIDLIST.LIST[static_cast<size_t>(i)] = short_text(GUID);
    JOYSTICKCONFIGLIST[i] = TJOYSTICKCONFIG{};
    return i;
}

// Rumble is optional: on failure HAPTIC stays null and rumble_steering_device returns false. SDL
// needs the rumble initialised before it can be played, so a device that refuses is closed at
// once.
void open_rumble(TJOYSTICK& J) {
    J.HAPTIC = nullptr;
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0 || SDL_JoystickIsHaptic(J.INFO) != 1) return;
    SDL_Haptic* h = SDL_HapticOpenFromJoystick(J.INFO);
    if (h == nullptr) return;
    if (SDL_HapticRumbleInit(h) != 0) {
        SDL_HapticClose(h);
        return;
    }
    J.HAPTIC = h;
}

// Opens SDL device I into the next free slot; a device that does not open is skipped, so the
// others keep working and their codes stay consecutive.
void register_joystick(int32_t I) {
    LOGENTRY("joystick #" + num(I));
    const char* name = SDL_JoystickNameForIndex(I);
    char guid[64] = "";
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(I), guid, sizeof guid);
    TJOYSTICK j;
    j.NAME = short_text(name ? name : "");
    LOGENTRY("name: " + j.NAME);
    j.GUIDSTRING = guid;
    LOGENTRY("guid: " + j.GUIDSTRING);
    j.INFO = SDL_JoystickOpen(I);
    // Leaving before anything is registered means that a failed device uses up no slot, code, axis
    // or place in the known list.
    if (j.INFO == nullptr) {
        DOWARNING("controller " + j.NAME + " could not be opened");
        return;
    }
    j.CONFIGINDEX = config_index(j.GUIDSTRING);
    j.ID = SDL_JoystickInstanceID(j.INFO);
    j.FIRSTAXIS = AXISN;
    // FIRSTAXIS is taken before these four calls and AXISN after them, so the difference counts
    // the axes that really found room.
    register_hinges(j);
    register_balls(j);
    register_hats(j);
    register_buttons(j);
    j.AXISN = AXISN - j.FIRSTAXIS;
    if (SDL_IsGameController(I)) {
        SDL_GameController* gc = SDL_GameControllerOpen(I);
        if (gc != nullptr) {
            LOGENTRY("gamecontroller detected");
            rename_controller_elements(j, gc);
            // The controller is opened just to read its bindings. SDL counts openings, so the
            // joystick opened above stays usable.
            SDL_GameControllerClose(gc);
        }
    }
    open_rumble(j);
    // Only here does the device count as attached; until then device_of cannot find it.
    JOYSTICKLIST[JOYSTICKN++] = j;
}

// ---- steering axes ----

void use_mouse_axes() {
    CURSORAXISX = MOUSEAXISFIRST;
    CURSORAXISY = MOUSEAXISFIRST + 1;
}

// The cursor is set up many times a run; a bad steering setting is reported once.
std::string last_steering_warning;

void steering_warning(const std::string& S) {
    // Compares with the last message only, so a different problem is reported at once.
    if (S == last_steering_warning) return;
    last_steering_warning = S;
    DOWARNING(S);
}

// Leaves CURSORAXISX and CURSORAXISY on registered axes in each case, falling back to the mouse.
// An absent device also resets STEERINGDEVICE to 0; an unfitting axis setting leaves it, so the
// device can still rumble.
void choose_steering_axes() {
    if (STEERINGDEVICE == 0) {
        use_mouse_axes();
        return;
    }
    if (STEERINGDEVICE < 1 || STEERINGDEVICE > JOYSTICKN) {
        steering_warning("steering device " + num(STEERINGDEVICE) + " is not attached, mouse used");
        STEERINGDEVICE = 0;
        use_mouse_axes();
        return;
    }
    const TJOYSTICK& j = JOYSTICKLIST[STEERINGDEVICE - 1];
    TJOYSTICKCONFIG c;  // a device the known list had no room for steers as a new one
    if (j.CONFIGINDEX >= 0 && j.CONFIGINDEX < JOYSTICKGUIDMAXN) c = JOYSTICKCONFIGLIST[j.CONFIGINDEX];
    // Steering takes two neighbouring axes, so the first may be at most HINGEN - 2: with 4 axes, 0
    // to 2.
    if (j.HINGEN < 2 || c.STEERINGAXIS < 0 || c.STEERINGAXIS > j.HINGEN - 2 ||
        (c.STEERINGEXCHANGE != 0 && c.STEERINGEXCHANGE != 1)) {
        steering_warning("steering axis " + num(c.STEERINGAXIS) + " exchange " + num(c.STEERINGEXCHANGE) +
                         " does not fit joystick " + j.NAME + " with " + num(j.HINGEN) + " axes, mouse used");
        use_mouse_axes();
        return;
    }
    // After a working set-up the same problem is new again and will be reported.
    last_steering_warning.clear();
    // Without exchange x is the second axis of the pair, with exchange the first. For a device
    // whose axes start at 3 and STEERINGAXIS 0: exchange 0 gives x = 4, y = 3; exchange 1 gives x
    // = 3, y = 4.
    CURSORAXISX = j.HINGEAXISFIRST + c.STEERINGAXIS + 1 - c.STEERINGEXCHANGE;
    CURSORAXISY = j.HINGEAXISFIRST + c.STEERINGAXIS + c.STEERINGEXCHANGE;
}

// The clamped value is written back, so movement beyond the edge is not stored up and the pointer
// turns round at once.
void clamp_pointer() {
    TAXIS& x = AXISLIST[CURSORAXISX];
    TAXIS& y = AXISLIST[CURSORAXISY];
    x.VALUEMOVE = clamp_to(x.VALUEMOVE, CURSORMINX, CURSORMAXX);
    y.VALUEMOVE = clamp_to(y.VALUEMOVE, CURSORMINY, CURSORMAXY);
}

}  // namespace

// ---- key space ----

int32_t GETKEYINDEX() { return KEYN; }

// Returns the new code, or NONE when the key space is full.
int32_t ADDKEY(const std::string& KNAME) {
    if (KEYN < FIRSTNONKBDINDEX) KEYN = FIRSTNONKBDINDEX;
    if (KEYN >= MAXKEYN) {
        warn_keys_full();
        return NONE;
    }
    NONKBDKEYNAMES[KEYN - FIRSTNONKBDINDEX] = short_text(KNAME);
    return KEYN++;
}

void RENAMEKEY(int32_t KEYNR, const std::string& KNAME) {
    // Keyboard names come from SDL and cannot be changed, so lower codes are ignored.
    if (KEYNR < FIRSTNONKBDINDEX || KEYNR >= MAXKEYN) return;
    NONKBDKEYNAMES[KEYNR - FIRSTNONKBDINDEX] = short_text(KNAME);
}

int32_t GETAXISINDEX() { return AXISN; }

// Returns the new axis number, or NONE when the list is full. The slot is reset first, so no value
// of an earlier axis survives.
int32_t ADDAXIS(const std::string& ANAME, bool ADIRECT, bool LOCK1, bool LOCK2) {
    if (AXISN < 0) AXISN = 0;
    if (AXISN >= AXISMAXN) {
        warn_axes_full();
        return NONE;
    }
    TAXIS& a = AXISLIST[AXISN];
    a = TAXIS{};
    a.DIRECT = ADIRECT;
    a.KEY1LOCKED = LOCK1;
    a.KEY2LOCKED = LOCK2;
    a.NAME = short_text(ANAME);
    return AXISN++;
}

void RENAMEAXIS(int32_t ANR, const std::string& ANAME) {
    if (ANR < 0 || ANR >= AXISMAXN) return;
    AXISLIST[ANR].NAME = short_text(ANAME);
}

// Acts only on a change, so the repeated key-down events of a held key do not raise KEYDOWN twice.
// Codes out of range are ignored, NONE included if it lies outside.
void UPDATE_KEY(int32_t CODE, bool VALUE) {
    if (!valid_code(CODE)) return;
    if (VALUE && !KEYSTATE[CODE]) {
        KEYSTATE[CODE] = true;
        KEYDOWN++;
    } else if (!VALUE && KEYSTATE[CODE]) {
        KEYSTATE[CODE] = false;
        KEYDOWN--;
    }
}

// With CLEAR the press is used up: the key reads as up until an event presses it again, even if it
// is still held.
bool FETCH_KEY(int32_t CODE, bool CLEAR) {
    if (!valid_code(CODE) || !KEYSTATE[CODE]) return false;
    if (CLEAR) {
        KEYSTATE[CODE] = false;
        KEYDOWN--;
    }
    return true;
}

void CLEAR_KEY() {
    for (bool& k : KEYSTATE) k = false;
    KEYDOWN = 0;
}

std::string GET_KEYNAME(int32_t CODE) {
    if (!valid_code(CODE)) return "";
    if (CODE >= FIRSTNONKBDINDEX) return NONKBDKEYNAMES[CODE - FIRSTNONKBDINDEX];
    SDL_Scancode sc = static_cast<SDL_Scancode>(CODE);
    const char* s = SDL_GetScancodeName(sc);
    std::string name = s ? s : "";
    // A one-character name shows the character the user's layout puts on the key.
    if (name.size() == 1) {
        SDL_Keycode k = SDL_GetKeyFromScancode(sc);
        // Keycodes up to 255 are Latin-1 characters. On a German layout the key SDL calls "Y"
        // gives 122 and is shown as "z".
        if (k > 0 && k <= 255) name = std::string(1, static_cast<char>(k));
    }
    return name;
}

int32_t checked_keycode(int32_t CODE, const std::string& WHERE) {
    if (valid_code(CODE)) return CODE;
    DOWARNING("key code " + num(CODE) + " out of range in " + WHERE);
    return NONE;
}

// ---- typed text ----

void WRITEKEY(char C) {
    LASTKEY = C;
    LASTKEYSTATE = true;
}

// Returns 0 when nothing new was typed; a character is handed out once.
char READKEY() {
    if (!LASTKEYSTATE) return 0;
    LASTKEYSTATE = false;
    return LASTKEY;
}

void READKEY_CLEAR() {
    LASTKEY = 0;
    LASTKEYSTATE = false;
}

// Without SDL's video part there is no text input to switch, so the call does nothing.
void READKEY_ENABLE() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StartTextInput();
}

void READKEY_DISABLE() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
}

// ---- mouse ----

void UPDATE_MOUSE(int32_t XREL, int32_t YREL) {
    TAXIS& x = mouse_axis(0);
    TAXIS& y = mouse_axis(1);
    x.VALUEHOLD += XREL;
    y.VALUEHOLD += YREL;
    MOUSERELX = ROUND_INT(x.VALUEHOLD);
    MOUSERELY = ROUND_INT(y.VALUEHOLD);
    x.VALUEMOVE = clamp_axis(x.VALUEMOVE + XREL * MAUSF);
    y.VALUEMOVE = clamp_axis(y.VALUEMOVE + YREL * MAUSF);
}

// Forgets the movement of the frame; the position in VALUEMOVE stays.
void CLEAR_MOUSE() {
    mouse_axis(0).VALUEHOLD = 0;
    mouse_axis(1).VALUEHOLD = 0;
    MOUSERELX = 0;
    MOUSERELY = 0;
}

// The sign tells press from release: 3 sets bit value 4, -3 clears it. 0 and numbers beyond 5
// change nothing.
void UPDATE_MOUSEBUT(int32_t VALUE) {
    static constexpr uint32_t BITS[5] = {1, 2, 4, 8, 16};
    if (VALUE >= 1 && VALUE <= 5) MOUSEBUT |= BITS[VALUE - 1];
    if (VALUE <= -1 && VALUE >= -5) MOUSEBUT &= ~BITS[-VALUE - 1];
}

void UPDATE_MOUSEWHEEL(int32_t VALUE) {
    TAXIS& w = mouse_axis(2);
    w.VALUEHOLD += VALUE;
    w.VALUEMOVE = clamp_axis(w.VALUEMOVE + VALUE);
    MOUSEWHEEL = ROUND_INT(w.VALUEHOLD);
}

void CLEAR_MOUSEWHEEL() {
    mouse_axis(2).VALUEHOLD = 0;
    MOUSEWHEEL = 0;
}

void MOUSESENS(double FAK) { MAUSF = FAK; }

// The order is fixed by its users: mouse_axis counts x, y, wheel, and MOUSEBUTTONS and
// feed_mouse_wheel use offsets into these seven keys.
void MOUSEINIT() {
    MOUSEAXISFIRST = AXISN;
    ADDAXIS("mouse axis x", false, false, false);
    ADDAXIS("mouse axis y", false, false, false);
    ADDAXIS("mouse wheel", false, false, false);
    MOUSEKEYFIRST = KEYN;
    for (const char* name :
         {"mouse wheel down", "mouse wheel up", "mouse x2", "mouse x1", "mouse middle", "mouse right", "mouse left"})
        ADDKEY(name);
}

// ---- set-up ----

void INPUT_INIT(const std::string* JOYLIST, int32_t JOYN) {
    add_exitproc(INPUT_EXIT);
    if (JOYLIST == nullptr || JOYN < 0) JOYN = 0;
    if (JOYN > JOYSTICKGUIDMAXN) {
        DOWARNING("known joysticks reaching limit of " + num(JOYSTICKGUIDMAXN) + ", " + num(JOYN - JOYSTICKGUIDMAXN) +
                  " forgotten");
        JOYN = JOYSTICKGUIDMAXN;
    }
    // Filled before INPUT_RESET, because registering a device looks its GUID up here; later it
    // would be appended as new and lose its place.
    GET_STRINGLIST(JOYSTICKGUIDLIST, JOYN, false);
    for (int32_t i = 0; i < JOYN; i++) JOYSTICKGUIDLIST.LIST[static_cast<size_t>(i)] = short_text(JOYLIST[i]);
    INPUT_RESET();
    STEERINGDEVICE = 0;
}

void INPUT_RESET() {
    // Comes first, as closing needs the handles in JOYSTICKLIST.
    JOYSTICKEXIT();
    keys_full_warned = false;
    axes_full_warned = false;
    // Codes and axes are handed out again; names of a larger earlier device set must not linger.
    for (std::string& n : NONKBDKEYNAMES) n.clear();
    for (TAXIS& a : AXISLIST) a = TAXIS{};
    AXISN = 0;
    KEYN = FIRSTNONKBDINDEX;
    // Registered before the joysticks, so mouse codes and axes stay the same whatever is attached:
    // axes 0 to 2 and the seven keys from FIRSTNONKBDINDEX.
    MOUSEINIT();
    JOYSTICKINIT();
}

// Returns the state to that of program start, with no mouse registered; INPUT_INIT or INPUT_RESET
// has to follow before names and mouse codes exist. MYINPUTHOOKS is left as it is.
void reset_myinput() {
    JOYSTICKEXIT();
    FREE_STRINGLIST(JOYSTICKGUIDLIST);
    for (TJOYSTICKCONFIG& c : JOYSTICKCONFIGLIST) c = TJOYSTICKCONFIG{};
    STEERINGDEVICE = 0;
    keys_full_warned = axes_full_warned = false;
    last_steering_warning.clear();
    for (bool& k : KEYSTATE) k = false;
    KEYDOWN = 0;
    KEYN = FIRSTNONKBDINDEX;
    for (std::string& n : NONKBDKEYNAMES) n.clear();
    for (TAXIS& a : AXISLIST) a = TAXIS{};
    AXISN = 0;
    MOUSEAXISFIRST = 0;
    MOUSEKEYFIRST = FIRSTNONKBDINDEX;
    MOUSERELX = MOUSERELY = 0;
    MOUSEBUT = 0;
    MOUSEWHEEL = 0;
    MAUSF = 1;
    MAUSWINW = MAUSWINH = 0;
    LASTKEY = 0;
    LASTKEYSTATE = false;
    CURSORUPDATE = CURSORTRANSFORM_NONE;
    CURSORAXISX = 0;
    CURSORAXISY = 1;
    CURSORWINHALFW = CURSORWINHALFH = 0;
    CURSORMINX = CURSORMINY = CURSORMAXX = CURSORMAXY = 0;
    CURSORANGMAXR = 0;
    CURSORRAD = 0;
    CURSORRUDDERMODE = false;
    MOUSEX = MOUSEY = 0;
}

void INPUT_RESIZE(int32_t VIDW, int32_t VIDH) {
    MAUSWINW = VIDW;
    MAUSWINH = VIDH;
}

void INPUT_EXIT() {
    JOYSTICKEXIT();
    FREE_STRINGLIST(JOYSTICKGUIDLIST);
    LOGENTRY("input done");
}

// Must run before the events of a frame are fed, or it would wipe them. It ends what has no end
// event of its own, wheel steps and mouse or ball movement; held keys, sticks and hats are left
// alone.
void begin_input_frame() {
    UPDATE_KEY(MOUSEKEYFIRST, false);
    UPDATE_KEY(MOUSEKEYFIRST + 1, false);
    CLEAR_MOUSE();
    CLEAR_MOUSEWHEEL();
    for (int32_t d = 0; d < JOYSTICKN; d++) {
        TJOYSTICK& j = JOYSTICKLIST[d];
        for (int32_t a = 0; a < 2 * j.BALLN; a++) AXISLIST[j.BALLAXISFIRST + a].VALUEHOLD = 0;
        for (int32_t k = 0; k < 4 * j.BALLN; k++) UPDATE_KEY(j.BALLKEYFIRST + k, false);
    }
}

// Returns whether the event was input, so the caller can treat the others. Scancodes serve
// directly as key codes.
bool feed_input_event(const SDL_Event& E) {
    switch (E.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: UPDATE_KEY(E.key.keysym.scancode, E.type == SDL_KEYDOWN); return true;
        case SDL_TEXTINPUT: {
            int32_t c = first_latin1(E.text.text);
            // Just the first character of the text is kept; one that Latin-1 lacks is dropped
            // without replacing the buffer.
            if (c > 0) WRITEKEY(static_cast<char>(c));
            return true;
        }
        case SDL_MOUSEMOTION: UPDATE_MOUSE(E.motion.xrel, E.motion.yrel); return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: feed_mouse_button(E.button.button, E.type == SDL_MOUSEBUTTONDOWN); return true;
        case SDL_MOUSEWHEEL: feed_mouse_wheel(E.wheel.y); return true;
        default: return feed_joystick_event(E);
    }
}

// ---- joysticks ----

void JOYSTICKINIT() {
    JOYSTICKN = 0;
    // Without SDL's joystick part the count is 0 and the mouse and keyboard work alone.
    int32_t count = SDL_WasInit(SDL_INIT_JOYSTICK) != 0 ? std::max(SDL_NumJoysticks(), 0) : 0;
    LOGENTRY("current joysticks: " + num(count));
    for (int32_t i = 0; i < count; i++) {
        // Tests the opened devices, not i: one that fails to open does not take a place from a
        // later one.
        if (JOYSTICKN >= JOYSTICKMAXN) {
            DOWARNING("reaching limit of " + num(JOYSTICKMAXN) + " joysticks, " + num(count - i) + " not opened");
            break;
        }
        register_joystick(i);
    }
}

// Closes the devices and empties the slots. With JOYSTICKN at 0 a second call does nothing, so
// INPUT_RESET, INPUT_EXIT and reset_myinput may follow one another.
void JOYSTICKEXIT() {
    for (int32_t d = 0; d < JOYSTICKN; d++) {
        TJOYSTICK& j = JOYSTICKLIST[d];
        // Only handles SDL still holds: after SDL has shut down they are gone already.
        if (j.HAPTIC != nullptr && SDL_WasInit(SDL_INIT_HAPTIC) != 0) SDL_HapticClose(j.HAPTIC);
        if (j.INFO != nullptr && SDL_WasInit(SDL_INIT_JOYSTICK) != 0 && SDL_JoystickFromInstanceID(j.ID) == j.INFO)
            SDL_JoystickClose(j.INFO);
        j = TJOYSTICK{};
    }
    JOYSTICKN = 0;
}

// Returns a slot from 0, one less than the matching STEERINGDEVICE, or NONE. Among devices with
// equal GUIDs the first is found.
int32_t GET_INDEXFROMGUID(const std::string& GUIDSTR) {
    for (int32_t d = 0; d < JOYSTICKN; d++)
        if (JOYSTICKLIST[d].GUIDSTRING == GUIDSTR) return d;
    return NONE;
}

// Call it once per input tick, since the speed depends on the number of calls. Mouse and balls are
// missing because their events already moved VALUEMOVE. Nothing is clamped here; the cursor
// transforms do that for the steering axes where they need it.
void HANDLE_INPUT() {
    for (int32_t d = 0; d < JOYSTICKN; d++) {
        const TJOYSTICK& j = JOYSTICKLIST[d];
        for (int32_t a = 0; a < j.HINGEN; a++) {
            TAXIS& axis = AXISLIST[j.HINGEAXISFIRST + a];
            // A trigger counts from its rest, so one left alone does not drift.
            double deflection = axis.VALUEHOLD - hinge_rest(axis);
            // A stick at 32767 moves by about 32.8 per tick, a trigger pulled right through by
            // about 65.5.
            if (deflection != 0) axis.VALUEMOVE += deflection / 1000;
        }
        for (int32_t a = 0; a < 2 * j.HATN; a++) {
            TAXIS& axis = AXISLIST[j.HATAXISFIRST + a];
            if (axis.VALUEHOLD != 0) axis.VALUEMOVE += axis.VALUEHOLD < 0 ? -HATSTEP : HATSTEP;
        }
    }
}

// Stores the values unchecked, as the device need not be attached; choose_steering_axes tests them
// against its real axes.
bool set_joystickconfig(int32_t I, int32_t AXIS, int32_t EXCHANGE) {
    if (I < 0 || I >= JOYSTICKGUIDMAXN) {
        DOWARNING("joystick configuration " + num(I) + " out of range, ignored");
        return false;
    }
    JOYSTICKCONFIGLIST[I].STEERINGAXIS = AXIS;
    JOYSTICKCONFIGLIST[I].STEERINGEXCHANGE = EXCHANGE;
    return true;
}

MYINPUT_HOOKS MYINPUTHOOKS;

bool rumble_steering_device(float STRENGTH, uint32_t LENGTH) {
    // A steering device from an old settings file may name a slot no longer attached.
    if (STEERINGDEVICE < 1 || STEERINGDEVICE > JOYSTICKN) return false;
    SDL_Haptic* h = JOYSTICKLIST[STEERINGDEVICE - 1].HAPTIC;
    if (h == nullptr) return false;
    // True means that the request was passed on, not that the device played it.
    MYINPUTHOOKS.rumble_play(h, STRENGTH, LENGTH);
    return true;
}

// ---- cursor ----

void CURSOR_RESET(int32_t CMODE, int32_t CWINW, int32_t CWINH, int32_t CMINX, int32_t CMINY, int32_t CMAXX,
                  int32_t CMAXY, int32_t ANG, int32_t CANGMAXR, int32_t CRAD) {
    CURSORWINHALFW = CWINW / 2;
    CURSORWINHALFH = CWINH / 2;
    CURSORMINX = CMINX - CURSORWINHALFW;
    // Moves the limits to a centre origin: width 800 with 0 to 799 becomes -400 to 399.
    // CURSORTRANSFORM_DIALOG adds the 400 back.
    CURSORMINY = CMINY - CURSORWINHALFH;
    CURSORMAXX = CMAXX - CURSORWINHALFW;
    CURSORMAXY = CMAXY - CURSORWINHALFH;
    CURSORANGMAXR = CANGMAXR;
    CURSORRAD = CRAD;
    CURSORRUDDERMODE = false;
    // Must precede the switch, because DIRECT of the chosen x axis decides between the hold and
    // move transforms.
    choose_steering_axes();
    TAXIS& x = AXISLIST[CURSORAXISX];
    switch (CMODE) {
        case CMOVERVIEW:
            CURSORUPDATE = CURSORTRANSFORM_NONE;
            AXISLIST[CURSORAXISX].VALUEMOVE = 0;
            AXISLIST[CURSORAXISY].VALUEMOVE = 0;
            break;
        case CMDIALOG:
            // Dialogs use the mouse whatever steers the game. The reference x still means the axis
            // chosen before, hence the fresh look-ups below.
            use_mouse_axes();
            CURSORUPDATE = CURSORTRANSFORM_DIALOG;
            AXISLIST[CURSORAXISX].VALUEMOVE = 0;
            AXISLIST[CURSORAXISY].VALUEMOVE = 0;
            break;
        case CMDIALOGSUB:
            // Unlike CMDIALOG this keeps VALUEMOVE, so the pointer stays where it was.
            use_mouse_axes();
            CURSORUPDATE = CURSORTRANSFORM_DIALOG;
            break;
        case CMDIRECTION:
            if (x.DIRECT) {
                CURSORUPDATE = CURSORTRANSFORM_RUDDERHOLD;
                // Centres the steering until the device sends its next movement.
                x.VALUEHOLD = 0;
                CURSORRUDDERMODE = true;
            } else {
                CURSORUPDATE = CURSORTRANSFORM_DIRECTIONMOVE;
                // Puts the pointer on a circle of radius CURSORRAD around the centre, in direction
                // ANG. Where the sine is 0 and the cosine 1 this is (0, -CURSORRAD), straight
                // above the centre.
                x.VALUEMOVE = -SINUS[ANG] * CURSORRAD;
                AXISLIST[CURSORAXISY].VALUEMOVE = -COSINUS[ANG] * CURSORRAD;
            }
            break;
        case CMRUDDER:
            if (x.DIRECT) {
                CURSORUPDATE = CURSORTRANSFORM_RUDDERHOLD;
                x.VALUEHOLD = 0;
            } else {
                CURSORUPDATE = CURSORTRANSFORM_RUDDERMOVE;
                // Makes up for the rest zone that CURSORTRANSFORM_RUDDERMOVE subtracts. With a
                // limit of 90 and a rest size of 10, the position runs to 100 and MOUSEX still
                // reaches 90.
                CURSORANGMAXR += CURSORRESTSIZE;
                x.VALUEMOVE = 0;
            }
            break;
        default: break;
    }
    // Sets MOUSEX and MOUSEY at once, so they do not show the old mode until the next update.
    CURSORUPDATE();
}

void CURSORTRANSFORM_NONE() {
    MOUSEX = ROUND_INT(AXISLIST[CURSORAXISX].VALUEMOVE);
    MOUSEY = ROUND_INT(AXISLIST[CURSORAXISY].VALUEMOVE);
}

// Turns the centred position into window coordinates, with 0 at the left and top.
void CURSORTRANSFORM_DIALOG() {
    clamp_pointer();
    MOUSEX = ROUND_INT(CURSORWINHALFW + AXISLIST[CURSORAXISX].VALUEMOVE);
    MOUSEY = ROUND_INT(CURSORWINHALFH + AXISLIST[CURSORAXISY].VALUEMOVE);
}

void CURSORTRANSFORM_DIRECTIONMOVE() {
    clamp_pointer();
    CURSORTRANSFORM_NONE();
}

// The rudder follows the deflection itself, so letting go returns it to 0. With r = 90, 16000
// gives 45 and 32000 gives 90; the few values beyond, up to 92, are clamped.
void CURSORTRANSFORM_RUDDERHOLD() {
    double r = static_cast<double>(CURSORANGMAXR);
    MOUSEX = ROUND_INT(clamp_to(std::nearbyint(AXISLIST[CURSORAXISX].VALUEHOLD * r / 32000), -r, r));
    MOUSEY = 0;
}

// The rudder follows a position, so it stays where the mouse left it. Around the centre lies a
// rest zone that reads 0.
void CURSORTRANSFORM_RUDDERMOVE() {
    TAXIS& x = AXISLIST[CURSORAXISX];
    double r = static_cast<double>(CURSORANGMAXR);
    x.VALUEMOVE = clamp_to(x.VALUEMOVE, -r, r);
    // Subtracting the rest size outside the zone avoids a jump at its edge: with a size of 10,
    // position 10 gives 0, 11 gives 1 and -15 gives -5.
    if (std::fabs(x.VALUEMOVE) <= CURSORRESTSIZE)
        MOUSEX = 0;
    else if (x.VALUEMOVE < -CURSORRESTSIZE)
        MOUSEX = ROUND_INT(x.VALUEMOVE + CURSORRESTSIZE);
    else
        MOUSEX = ROUND_INT(x.VALUEMOVE - CURSORRESTSIZE);
    MOUSEY = 0;
}
