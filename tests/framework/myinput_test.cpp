// The input unit: key space and names, mouse and typed text from SDL events, joysticks and game
// controllers as SDL's virtual devices, and the cursor and steering transforms.
#include "framework/myinput.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/exitchain.h"
#include "framework/mylog.h"
#include "framework/sdlinit.h"
#include "support/krtest.h"

namespace {

// A virtual device; REST presets axis values before the unit opens it.
struct pad {
    // The counts default to zero, so a designated initializer names just the parts a test needs:
    // {.axes = 2, .buttons = 1} is a pad without hats.
    int32_t axes = 0;
    int32_t buttons = 0;
    int32_t hats = 0;
    SDL_JoystickType type = SDL_JOYSTICK_TYPE_UNKNOWN;
    uint16_t vendor = 0;  // with vendor and product, SDL accepts a controller mapping for it
    uint16_t product = 0;
    // Pairs of axis number and raw value, such as {0, -32768} for a trigger at rest at its low
    // end. Leaving it empty makes attach() skip opening a handle of its own.
    std::vector<std::pair<int, int16_t>> rest = {};
};

// Fixture that gives each test its own log folder and a freshly reset input unit. The usual order
// in a test is attach() for the pads, start() to register them, then virtual device changes or
// push_*() calls, each followed by pump() before the unit's globals are checked.
struct InputTest : testing::Test {
    TempDir dir;
    FatalTrap trap;
    std::vector<SDL_Joystick*> held;  // our own handles on the virtual devices

    // The driver name must be in the environment before INIT_SDL, because SDL reads it when its
    // video part starts. The log is created first so that start-up messages have somewhere to go.
    // A failed assertion here makes the test framework skip the test body but still run TearDown.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        LOGCREATE(dir.path, "log.txt");
        INIT_SDL();
        ASSERT_FALSE(ISERROR()) << error_message();
        reset_myinput();
    }
    // The order matters: the unit lets go of its devices, then our own handles are closed while
    // SDL is still up, and SDL ends after that. The log goes last because INPUT_EXIT still writes
    // "input done" to it.
    void TearDown() override {
        INPUT_EXIT();
        for (SDL_Joystick* j : held) SDL_JoystickClose(j);
        SDLEXIT();
        reset_mylog();
    }

    // Returns SDL's device index, which shifts when a device with a lower index is detached. It is
    // neither the unit's index into JOYSTICKLIST nor the one-based number used in STEERINGDEVICE.
    int attach(const pad& P) {
        SDL_VirtualJoystickDesc d;
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = static_cast<Uint16>(P.type);
        d.naxes = static_cast<Uint16>(P.axes);
        d.nbuttons = static_cast<Uint16>(P.buttons);
        d.nhats = static_cast<Uint16>(P.hats);
        d.vendor_id = P.vendor;
        d.product_id = P.product;
        d.name = "test pad";
        int index = SDL_JoystickAttachVirtualEx(&d);
        EXPECT_GE(index, 0) << SDL_GetError();
        // SDL counts opens of one device, so the handle stays in held until TearDown: when the
        // unit opens the same pad it finds these values already in place and can take them as the
        // rest position. The update is what moves the virtual values into the joystick's state.
        if (!P.rest.empty()) {
            SDL_Joystick* j = SDL_JoystickOpen(index);
            for (auto [axis, value] : P.rest) SDL_JoystickSetVirtualAxis(j, axis, value);
            SDL_JoystickUpdate();
            held.push_back(j);
        }
        return index;
    }
    // D is an index into JOYSTICKLIST, and the handle is the unit's own, so this needs a start()
    // that registered the device. The handle must not be used after the device is detached or the
    // unit has exited.
    SDL_Joystick* device(int32_t D) { return JOYSTICKLIST[D].INFO; }
    // The text form of the GUID, as used both in SDL mapping strings and in the list of known
    // devices. It takes 32 hex digits and a terminator, so 64 bytes leave room to spare.
    std::string guid(int INDEX) {
        char g[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(INDEX), g, sizeof g);
        return g;
    }
    // KNOWN holds the GUIDs remembered from earlier runs. The pump afterwards drains what
    // attaching the pads left in the queue, so a test's own events are the next ones the unit
    // sees.
    void start(const std::vector<std::string>& KNOWN = {}) {
        INPUT_INIT(KNOWN.data(), static_cast<int32_t>(KNOWN.size()));
        pump();
    }
    // The event pump's part for input: every pending event goes to the unit.
    void pump() {
        // Setting a virtual axis, hat or button merely stores the value. SDL's joystick update,
        // run by the pump, turns it into an event, which the loop then hands to the unit.
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) feed_input_event(e);
    }
    // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error, hence the exact comparison. The assertion leaves this helper, not the
    // calling test.
    void push(SDL_Event E) { ASSERT_EQ(SDL_PushEvent(&E), 1) << SDL_GetError(); }
    // The rest of the event stays zero, the repeat flag included, so a second press without a
    // release looks like a fresh one and has to be recognized from the key state.
    void push_key(SDL_Scancode SC, bool DOWN) {
        SDL_Event e{};
        e.type = DOWN ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = SC;
        push(e);
    }
    // BUTTON uses SDL's numbering (left 1, middle 2, right 3), which differs from the bit order of
    // MOUSEBUT.
    void push_button(int BUTTON, bool DOWN) {
        SDL_Event e{};
        e.type = DOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<Uint8>(BUTTON);
        push(e);
    }
    // Just the relative motion is filled in; the absolute position stays 0, so a result that
    // depended on it would show up as wrong.
    void push_motion(int XREL, int YREL) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = XREL;
        e.motion.yrel = YREL;
        push(e);
    }
    void push_wheel(int Y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = Y;
        push(e);
    }
    // The copy stops one byte short of the buffer, and the zeroed event supplies the terminator. A
    // longer text would be cut there, possibly inside a character.
    void push_text(const char* UTF8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, UTF8, sizeof e.text.text - 1);
        push(e);
    }
    // The range is half open: TO itself is not read, so FROM + n yields n names.
    std::vector<std::string> key_names(int32_t FROM, int32_t TO) {
        std::vector<std::string> out;
        for (int32_t c = FROM; c < TO; c++) out.push_back(GET_KEYNAME(c));
        return out;
    }
    std::vector<std::string> log() { return log_texts(dir.path + "/log.txt"); }
    // Compares whole entries, so an expected 1 proves both that the line was written and that it
    // was not repeated.
    int logged(const std::string& TEXT) {
        std::vector<std::string> l = log();
        return static_cast<int>(std::count(l.begin(), l.end(), TEXT));
    }
    // Looks for PART inside warning entries; each entry adds 1 when both conditions hold and 0
    // otherwise.
    int warnings_containing(const std::string& PART) {
        int n = 0;
        for (const std::string& l : log()) n += l.starts_with("WARNING: ") && l.find(PART) != std::string::npos;
        return n;
    }
};

}  // namespace

// ---- key space ----

TEST_F(InputTest, KeyStateCountsEachCodeOnceAndFetchConsumesAPress) {
    UPDATE_KEY(SDL_SCANCODE_W, true);
    UPDATE_KEY(SDL_SCANCODE_W, true);  // keyboard auto-repeat
    EXPECT_EQ(KEYDOWN, 1);
    EXPECT_TRUE(FETCH_KEY(SDL_SCANCODE_W, false));
    EXPECT_TRUE(FETCH_KEY(SDL_SCANCODE_W, false));  // held: true every frame
    EXPECT_TRUE(FETCH_KEY(SDL_SCANCODE_W, true));
    EXPECT_FALSE(FETCH_KEY(SDL_SCANCODE_W, true));  // consumed while still held
    EXPECT_EQ(KEYDOWN, 0);
    // The consuming fetch has already taken this key out of KEYDOWN. The real release that follows
    // must not count it again, or KEYDOWN would fall to -1.
    UPDATE_KEY(SDL_SCANCODE_W, false);
    EXPECT_EQ(KEYDOWN, 0);
    UPDATE_KEY(SDL_SCANCODE_A, true);
    // No device has registered code 700 here, yet it is a valid slot of the key space, and
    // CLEAR_KEY has to release it together with the keyboard key.
    UPDATE_KEY(700, true);
    CLEAR_KEY();
    EXPECT_EQ(KEYDOWN, 0);
    EXPECT_FALSE(FETCH_KEY(700, false));
}

// Codes come from a file the user may edit: out of range they read as up and change nothing.
TEST_F(InputTest, CodesOutsideTheKeySpaceAreHarmless) {
    start();
    // -1 and MAXKEYN are the nearest codes outside the table on either side; the other two lie far
    // off. Each one goes through every accessor, since any of them would otherwise index outside
    // the arrays.
    for (int32_t code : {-1, -1000, MAXKEYN, 5000}) {
        SCOPED_TRACE(code);
        UPDATE_KEY(code, true);
        EXPECT_EQ(KEYDOWN, 0);
        EXPECT_FALSE(FETCH_KEY(code, false));
        EXPECT_FALSE(FETCH_KEY(code, true));
        EXPECT_EQ(GET_KEYNAME(code), "");
        RENAMEKEY(code, "x");
        EXPECT_EQ(checked_keycode(code, "config.txt"), -1);
    }
    // One warning for each of the four codes, all from checked_keycode. The valid codes below, 518
    // and the lower bound 0, come back unchanged.
    EXPECT_EQ(warnings_containing("out of range in config.txt"), 4);
    EXPECT_EQ(checked_keycode(518, "config.txt"), 518);
    EXPECT_EQ(checked_keycode(0, "config.txt"), 0);
}

TEST_F(InputTest, KeyNamesOfKeyboardAndMouse) {
    start();
    struct name_case {
        int32_t code;
        const char* name;
    };
    // The rows probe both sides of each border: 511 is the last slot before the mouse, 512 to 518
    // are the seven mouse keys, and 519 is the first one free for joysticks. That is why KEYN is
    // 512 + 7 = 519 with no pad attached.
    std::vector<name_case> cases = {
        {SDL_SCANCODE_A, "a"},
        {SDL_SCANCODE_1, "1"},
        {SDL_SCANCODE_SPACE, "Space"},
        {SDL_SCANCODE_ESCAPE, "Escape"},
        {SDL_SCANCODE_UNKNOWN, ""},
        {511, ""},
        {512, "mouse wheel down"},
        {513, "mouse wheel up"},
        {514, "mouse x2"},
        {515, "mouse x1"},
        {516, "mouse middle"},
        {517, "mouse right"},
        {518, "mouse left"},
        {519, ""},
        {1023, ""},
    };
    for (const name_case& c : cases) EXPECT_EQ(GET_KEYNAME(c.code), c.name) << c.code;
    EXPECT_EQ(MOUSEKEYFIRST, 512);
    EXPECT_EQ(KEYN, 519);
    EXPECT_EQ(AXISN, 3);
    EXPECT_EQ(AXISLIST[MOUSEAXISFIRST].NAME, "mouse axis x");
    EXPECT_EQ(AXISLIST[MOUSEAXISFIRST + 2].NAME, "mouse wheel");
    // DIRECT separates axes that report a deflection, as the pad axes do, from the mouse axes,
    // whose motion is summed.
    EXPECT_FALSE(AXISLIST[MOUSEAXISFIRST].DIRECT);
}

TEST_F(InputTest, KeyboardEventsPressAndReleaseScancodes) {
    start();
    push_key(SDL_SCANCODE_D, true);
    // A second press with no release between stands for auto-repeat: three events, but two keys
    // down.
    push_key(SDL_SCANCODE_D, true);
    push_key(SDL_SCANCODE_TAB, true);
    pump();
    EXPECT_EQ(KEYDOWN, 2);
    EXPECT_TRUE(KEYSTATE[SDL_SCANCODE_D]);
    push_key(SDL_SCANCODE_D, false);
    pump();
    EXPECT_FALSE(FETCH_KEY(SDL_SCANCODE_D, false));
    EXPECT_TRUE(FETCH_KEY(SDL_SCANCODE_TAB, false));
    EXPECT_EQ(KEYDOWN, 1);
}

TEST_F(InputTest, MouseButtonsSetTheirBitAndTheirKey) {
    start();
    struct button_case {
        int sdl;
        uint32_t bit;
        const char* key;
    };
    // The bits do not follow SDL's button numbers. Middle is SDL button 2, so shifting by the
    // number less one would give 2, which is the bit of the right button; the unit has to map it
    // to 4.
    std::vector<button_case> cases = {
        {SDL_BUTTON_LEFT, 1, "mouse left"},   {SDL_BUTTON_MIDDLE, 4, "mouse middle"},
        {SDL_BUTTON_RIGHT, 2, "mouse right"}, {SDL_BUTTON_X1, 8, "mouse x1"},
        {SDL_BUTTON_X2, 16, "mouse x2"},
    };
    for (const button_case& c : cases) {
        SCOPED_TRACE(c.key);
        push_button(c.sdl, true);
        pump();
        EXPECT_EQ(MOUSEBUT, c.bit);
        ASSERT_EQ(KEYDOWN, 1);
        // The assertion above guarantees exactly one key down, so the first hit is the whole
        // answer. With no key down the search would end at MAXKEYN.
        int32_t down = static_cast<int32_t>(std::find(KEYSTATE, KEYSTATE + MAXKEYN, true) - KEYSTATE);
        EXPECT_EQ(GET_KEYNAME(down), c.key);
        push_button(c.sdl, false);
        pump();
        EXPECT_EQ(MOUSEBUT, 0u);
        EXPECT_EQ(KEYDOWN, 0);
    }
    push_button(6, true);  // no such button in our set
    pump();
    EXPECT_EQ(MOUSEBUT, 0u);
    EXPECT_EQ(KEYDOWN, 0);
}

TEST_F(InputTest, MouseMotionIsSummedPerFrameAndThePositionClamped) {
    start();
    // The two motions add up to 40000, beyond the range of an axis. MOUSERELX must keep the full
    // sum while the axis position is held to 32767.
    push_motion(30000, -5);
    push_motion(10000, -5);
    pump();
    EXPECT_EQ(MOUSERELX, 40000);  // the frame's full motion
    EXPECT_EQ(MOUSERELY, -10);
    EXPECT_EQ(AXISLIST[MOUSEAXISFIRST].VALUEMOVE, 32767);
    EXPECT_EQ(AXISLIST[MOUSEAXISFIRST + 1].VALUEMOVE, -10);
    begin_input_frame();
    EXPECT_EQ(MOUSERELX, 0);
    EXPECT_EQ(AXISLIST[MOUSEAXISFIRST].VALUEMOVE, 32767);  // positions survive the frame
    // Sensitivity scales the position and not the reported motion: -10 at 0.5 moves the axis by
    // -5, from 32767 to 32762, while MOUSERELX still reads -10.
    MOUSESENS(0.5);
    push_motion(-10, 0);
    pump();
    EXPECT_EQ(MOUSERELX, -10);
    EXPECT_EQ(AXISLIST[MOUSEAXISFIRST].VALUEMOVE, 32762);
}

TEST_F(InputTest, WheelKeysAreDownForTheFrameOfTheTurnOnly) {
    start();
    // A positive turn presses the "wheel up" key at 513 and leaves 512 alone. The number of
    // notches survives in MOUSEWHEEL. The wheel sends no release, so begin_input_frame has to lift
    // the key.
    push_wheel(2);
    pump();
    EXPECT_TRUE(FETCH_KEY(MOUSEKEYFIRST + 1, false));
    EXPECT_FALSE(FETCH_KEY(MOUSEKEYFIRST, false));
    EXPECT_EQ(MOUSEWHEEL, 2);
    begin_input_frame();
    EXPECT_FALSE(FETCH_KEY(MOUSEKEYFIRST + 1, false));
    EXPECT_EQ(MOUSEWHEEL, 0);
    push_wheel(-1);
    // A turn of 0 must neither press a wheel key nor disturb the one just pressed.
    push_wheel(0);
    pump();
    EXPECT_TRUE(FETCH_KEY(MOUSEKEYFIRST, false));
    EXPECT_EQ(MOUSEWHEEL, -1);
    // The wheel's axis keeps its sum across frames, 2 - 1 = 1, although MOUSEWHEEL was cleared
    // between the two turns.
    EXPECT_EQ(AXISLIST[MOUSEAXISFIRST + 2].VALUEMOVE, 1);
}

// ---- typed text ----

TEST_F(InputTest, TypedTextArrivesAsLatin1) {
    start();
    struct text_case {
        const char* utf8;
        int expected;  // the byte READKEY gives, 0 for nothing
    };
    // Two-byte characters are put together from their payload bits: C3 A4 gives 3 * 64 + 0x24 =
    // 0xE4. The euro sign lies above 0xFF and yields nothing. C1 A1 would decode to 0x61, the
    // letter a, but the overlong form is refused. Of a longer text the first character alone
    // arrives.
    std::vector<text_case> cases = {
        {"a", 'a'},
        {"\xc3\xa4", 0xE4},  // a umlaut
        {"\xc3\xa4x", 0xE4},
        {"\xe2\x82\xac", 0},  // euro sign: not in the font's set
        {"\xff", 0},
        {"\xc1\xa1", 0},  // not UTF-8; overlong a
        {"", 0},
        {"\xc2\xa0", 0xA0},
    };
    for (const text_case& c : cases) {
        SCOPED_TRACE(c.expected);
        push_text(c.utf8);
        pump();
        // Plain char may be signed, in which case 0xE4 would compare as -28; the cast keeps the
        // byte value. The second read must find nothing, so the x of the third case is not left
        // behind.
        EXPECT_EQ(static_cast<unsigned char>(READKEY()), c.expected);
        EXPECT_EQ(READKEY(), 0);
    }
}

TEST_F(InputTest, MailboxHoldsOneCharacter) {
    WRITEKEY('x');
    // The second write replaces the first one unread, so there is no queue behind READKEY.
    WRITEKEY('y');
    EXPECT_EQ(READKEY(), 'y');
    EXPECT_EQ(READKEY(), 0);
    WRITEKEY('z');
    READKEY_CLEAR();
    EXPECT_EQ(READKEY(), 0);
    READKEY_DISABLE();
    EXPECT_FALSE(SDL_IsTextInputActive());
    READKEY_ENABLE();
    EXPECT_TRUE(SDL_IsTextInputActive());
}

// ---- joysticks ----

TEST_F(InputTest, APadRegistersItsAxesAndKeysInOrder) {
    // Axis 0 rests at its low end and axis 2 at its high end, which is how the unit tells triggers
    // from sticks resting near 0. Low rest sets KEY1LOCKED and high rest sets KEY2LOCKED.
    attach({.axes = 4, .buttons = 2, .hats = 1, .rest = {{0, -32768}, {2, 32767}}});
    start();
    ASSERT_EQ(JOYSTICKN, 1);
    const TJOYSTICK& j = JOYSTICKLIST[0];
    struct axis_row {
        const char* name;
        bool direct, lock1, lock2;
    };
    // Triggers are numbered by a count of their own, sticks by their hardware axis: axis 2 becomes
    // "trigger1", while axis 3 stays "axis3". The hat's two axes follow all hinges.
    std::vector<axis_row> axes = {
        {"trigger0", true, true, false}, {"axis1", true, false, false},      {"trigger1", true, false, true},
        {"axis3", true, false, false},   {"hat0 axis0", true, false, false}, {"hat0 axis1", true, false, false},
    };
    ASSERT_EQ(AXISN, 3 + static_cast<int32_t>(axes.size()));
    for (size_t i = 0; i < axes.size(); i++) {
        const TAXIS& a = AXISLIST[3 + i];
        EXPECT_EQ(a.NAME, axes[i].name);
        EXPECT_EQ(a.DIRECT, axes[i].direct) << a.NAME;
        EXPECT_EQ(a.KEY1LOCKED, axes[i].lock1) << a.NAME;
        EXPECT_EQ(a.KEY2LOCKED, axes[i].lock2) << a.NAME;
    }
    // Two keys for each hinge, four for the hat (up, right, down, left) and one for each button: 4
    // * 2 + 4 + 2 = 14 keys from 519 on. A trigger has the same name on both of its keys.
    std::vector<std::string> keys = {"trigger0",  "trigger0",  "axis1 <", "axis1 >", "trigger1",
                                     "trigger1",  "axis3 <",   "axis3 >", "hat0 up", "hat0 right",
                                     "hat0 down", "hat0 left", "button0", "button1"};
    EXPECT_EQ(key_names(519, 519 + static_cast<int32_t>(keys.size())), keys);
    EXPECT_EQ(KEYN, 519 + static_cast<int32_t>(keys.size()));
    // The blocks follow one another: hinge axes start at 3 and hat axes at 3 + 4 = 7; hinge keys
    // start at 519, hat keys at 519 + 8 = 527 and button keys at 527 + 4 = 531. AXISN of a device
    // counts the hat's pair too, 4 + 2 = 6.
    EXPECT_EQ(j.FIRSTAXIS, 3);
    EXPECT_EQ(j.AXISN, 6);
    EXPECT_EQ(j.HINGEN, 4);
    EXPECT_EQ(j.HINGEKEYFIRST, 519);
    EXPECT_EQ(j.HATN, 1);
    EXPECT_EQ(j.HATAXISFIRST, 7);
    EXPECT_EQ(j.HATKEYFIRST, 527);
    EXPECT_EQ(j.BUTTONN, 2);
    EXPECT_EQ(j.BUTTONKEYFIRST, 531);
    EXPECT_EQ(j.HAPTIC, nullptr);  // a virtual pad cannot rumble
    EXPECT_EQ(logged("current joysticks: 1"), 1);
    EXPECT_EQ(logged("joystick #0"), 1);
    EXPECT_EQ(logged("name: test pad"), 1);
    EXPECT_EQ(logged("current value: -32768"), 1);
    EXPECT_EQ(logged("adding axis: trigger1"), 1);
    EXPECT_EQ(logged("buttons: 2"), 1);
    INPUT_EXIT();
    EXPECT_EQ(JOYSTICKN, 0);
    EXPECT_EQ(logged("input done"), 1);
}

TEST_F(InputTest, AGameControllerShowsItsStandardNames) {
    // The type is enough for SDL to treat this pad as a game controller with a standard mapping;
    // no mapping is added by hand.
    attach({.axes = 6, .buttons = 15, .type = SDL_JOYSTICK_TYPE_GAMECONTROLLER});
    start();
    ASSERT_EQ(JOYSTICKN, 1);
    const TJOYSTICK& j = JOYSTICKLIST[0];
    EXPECT_EQ(logged("gamecontroller detected"), 1);
    EXPECT_EQ(GET_KEYNAME(j.BUTTONKEYFIRST + 0), "gamepad a");
    EXPECT_EQ(GET_KEYNAME(j.BUTTONKEYFIRST + 3), "gamepad y");
    EXPECT_EQ(GET_KEYNAME(j.BUTTONKEYFIRST + 6), "start");
    EXPECT_EQ(AXISLIST[j.HINGEAXISFIRST + 0].NAME, "leftx");
    EXPECT_EQ(AXISLIST[j.HINGEAXISFIRST + 1].NAME, "lefty");
    EXPECT_EQ(key_names(j.HINGEKEYFIRST, j.HINGEKEYFIRST + 4),
              (std::vector<std::string>{"leftx left", "leftx right", "lefty up", "lefty down"}));
    // SDL's controller triggers rest at -32768: triggers, renamed, one name on both keys.
    EXPECT_TRUE(AXISLIST[j.HINGEAXISFIRST + 4].KEY1LOCKED);
    EXPECT_EQ(AXISLIST[j.HINGEAXISFIRST + 4].NAME, "lefttrigger");
    // The fifth hinge has index 4, so its keys sit at offsets 4 * 2 = 8 and 9.
    EXPECT_EQ(key_names(j.HINGEKEYFIRST + 8, j.HINGEKEYFIRST + 10),
              (std::vector<std::string>{"lefttrigger", "lefttrigger"}));
    EXPECT_EQ(logged("renaming button: button0 > gamepad a"), 1);
    EXPECT_EQ(logged("renaming axis: axis0 > leftx"), 1);
}

TEST_F(InputTest, AControllerMappedToAHatRenamesTheHatKeys) {
    // The pad has to be attached before the mapping is built, because the mapping starts with its
    // GUID, and the mapping has to be in place before start(), where the unit renames keys. The
    // hat masks 1, 2, 4 and 8 are SDL's up, right, down and left.
    int index = attach({.axes = 2, .buttons = 2, .hats = 1, .vendor = 0x1234, .product = 0x5678});
    std::string mapping =
        guid(index) + ",hat pad,a:b0,b:b1,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,";
    // SDL returns 1 for a new mapping, 0 for an updated one and -1 on failure, so 0 is a success
    // too.
    ASSERT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << SDL_GetError();
    start();
    const TJOYSTICK& j = JOYSTICKLIST[0];
    EXPECT_EQ(key_names(j.HATKEYFIRST, j.HATKEYFIRST + 4),
              (std::vector<std::string>{"dpup", "dpright", "dpdown", "dpleft"}));
    EXPECT_EQ(key_names(j.BUTTONKEYFIRST, j.BUTTONKEYFIRST + 2), (std::vector<std::string>{"gamepad a", "gamepad b"}));
    EXPECT_EQ(logged("renaming hat-left: hat0 left > dpleft"), 1);
}

TEST_F(InputTest, KnownAndNewDevicesFindTheirConfiguration) {
    int first = attach({.axes = 2, .buttons = 1});
    attach({.axes = 2, .buttons = 1});  // the same model again
    attach({.axes = 2, .buttons = 1, .vendor = 0x1111, .product = 0x2222});
    std::string known = guid(first);
    std::string fresh = guid(2);
    // Slot 1 belongs to the known GUID in the list given to start(), and its settings must
    // survive. Slot 2 goes to the new model, which must start from the defaults 0 and 1 instead of
    // inheriting the 5 and 7 placed there.
    JOYSTICKCONFIGLIST[1] = {1, 0};
    JOYSTICKCONFIGLIST[2] = {5, 7};  // left over in an unused slot
    start({"j0", known});
    ASSERT_EQ(JOYSTICKN, 3);
    // Both pads of the same model share slot 1, since settings are kept by GUID. The third pad's
    // GUID is appended behind "j0" and the known one, at index 2.
    EXPECT_EQ(JOYSTICKLIST[0].CONFIGINDEX, 1);
    EXPECT_EQ(JOYSTICKLIST[1].CONFIGINDEX, 1);
    EXPECT_EQ(JOYSTICKLIST[2].CONFIGINDEX, 2);
    ASSERT_EQ(JOYSTICKGUIDLIST.N, 3);
    EXPECT_EQ(JOYSTICKGUIDLIST.LIST[2], fresh);
    EXPECT_EQ(JOYSTICKCONFIGLIST[1].STEERINGAXIS, 1);
    EXPECT_EQ(JOYSTICKCONFIGLIST[2].STEERINGAXIS, 0);
    EXPECT_EQ(JOYSTICKCONFIGLIST[2].STEERINGEXCHANGE, 1);
    // The lookup answers with an index into JOYSTICKLIST, not into the known list: the known GUID
    // is entry 1 of the list but device 0. "j0" is remembered but not attached, so it gives -1.
    EXPECT_EQ(GET_INDEXFROMGUID(known), 0);
    EXPECT_EQ(GET_INDEXFROMGUID(fresh), 2);
    EXPECT_EQ(GET_INDEXFROMGUID("j0"), -1);
    EXPECT_EQ(STEERINGDEVICE, 0);
}

TEST_F(InputTest, TheKnownListKeepsAtMostTwentyDevices) {
    attach({.axes = 2, .buttons = 1});
    std::vector<std::string> known;
    // 25 entries exceed the limit by five; the surplus is dropped with a single warning. The list
    // is then full, and the attached pad finds no slot.
    for (int i = 0; i < 25; i++) known.push_back("j" + std::to_string(i));
    start(known);
    EXPECT_EQ(JOYSTICKGUIDLIST.N, JOYSTICKGUIDMAXN);
    EXPECT_EQ(warnings_containing("known joysticks reaching limit of 20"), 1);
    ASSERT_EQ(JOYSTICKN, 1);  // still usable, only not remembered
    EXPECT_EQ(JOYSTICKLIST[0].CONFIGINDEX, -1);
    EXPECT_EQ(warnings_containing("not remembered"), 1);
    // Valid slots run from 0 to 19, so the limit itself is refused as well as -1.
    EXPECT_FALSE(set_joystickconfig(20, 0, 1));
    EXPECT_FALSE(set_joystickconfig(-1, 0, 1));
    EXPECT_TRUE(set_joystickconfig(19, 1, 0));
    EXPECT_EQ(JOYSTICKCONFIGLIST[19].STEERINGAXIS, 1);
    // Steering with it takes the defaults of a new device.
    STEERINGDEVICE = 1;
    // CONFIGINDEX is -1 here, so no stored entry may be read for this device. Default axis 0 with
    // exchange 1 puts x on its first hinge and y on the next.
    CURSOR_RESET(CMRUDDER, 960, 600, 0, 0, 959, 599, 0, 100, 0);
    EXPECT_EQ(CURSORAXISX, JOYSTICKLIST[0].HINGEAXISFIRST);
    EXPECT_EQ(CURSORAXISY, JOYSTICKLIST[0].HINGEAXISFIRST + 1);
}

TEST_F(InputTest, DeviceEventsDriveHeldValuesAndKeys) {
    attach({.axes = 3, .buttons = 2, .hats = 1, .rest = {{0, -32768}}});
    start();
    ASSERT_EQ(JOYSTICKN, 1);
    SDL_Joystick* j = device(0);
    const TJOYSTICK& d = JOYSTICKLIST[0];
    // These refer to the live table entries, so every pump() below shows through them without
    // another lookup.
    TAXIS& trigger = AXISLIST[d.HINGEAXISFIRST];
    TAXIS& stick = AXISLIST[d.HINGEAXISFIRST + 1];
    EXPECT_EQ(trigger.VALUEHOLD, -32768);
    EXPECT_EQ(KEYDOWN, 0);

    struct stick_case {
        int16_t value;
        double hold;
        bool less, more;
    };
    // Each row starts from the state the previous one left, so releases are tested too: 20000
    // presses the upper key, 2999 falls into the dead zone, holds 0 and lets the key go, and
    // -16001 then presses the lower key.
    for (const stick_case& c : std::vector<stick_case>{{20000, 20000, false, true},
                                                       {2999, 0, false, false},
                                                       {-16001, -16001, true, false},
                                                       {-32768, -32768, true, false},
                                                       {0, 0, false, false}}) {
        SCOPED_TRACE(c.value);
        SDL_JoystickSetVirtualAxis(j, 1, c.value);
        pump();
        EXPECT_EQ(stick.VALUEHOLD, c.hold);
        // Hinge 1 owns the keys at offsets 2 and 3, the lower direction first.
        EXPECT_EQ(FETCH_KEY(d.HINGEKEYFIRST + 2, false), c.less);
        EXPECT_EQ(FETCH_KEY(d.HINGEKEYFIRST + 3, false), c.more);
    }

    // A trigger's travel is measured from its rest at -32768: 100 is 32868 away, just over half of
    // 65535, while -1000 is 31768 away, just under. Both of its keys go down and up together.
    SDL_JoystickSetVirtualAxis(j, 0, 100);  // more than half-way from its rest
    pump();
    EXPECT_TRUE(FETCH_KEY(d.HINGEKEYFIRST, false));
    EXPECT_TRUE(FETCH_KEY(d.HINGEKEYFIRST + 1, false));
    SDL_JoystickSetVirtualAxis(j, 0, -1000);
    pump();
    EXPECT_EQ(KEYDOWN, 0);

    // A diagonal hat position has to press two keys at once. They are collected in code order, so
    // "hat0 up" precedes "hat0 left". Left and up are the negative directions of the two hat axes.
    SDL_JoystickSetVirtualHat(j, 0, SDL_HAT_LEFTUP);
    SDL_JoystickSetVirtualButton(j, 1, SDL_PRESSED);
    pump();
    std::vector<std::string> down;
    for (int32_t k = 519; k < KEYN; k++)
        if (KEYSTATE[k]) down.push_back(GET_KEYNAME(k));
    EXPECT_EQ(down, (std::vector<std::string>{"hat0 up", "hat0 left", "button1"}));
    EXPECT_LT(AXISLIST[d.HATAXISFIRST].VALUEHOLD, 0);
    EXPECT_LT(AXISLIST[d.HATAXISFIRST + 1].VALUEHOLD, 0);
    SDL_JoystickSetVirtualHat(j, 0, SDL_HAT_CENTERED);
    SDL_JoystickSetVirtualButton(j, 1, SDL_RELEASED);
    pump();
    EXPECT_EQ(KEYDOWN, 0);
    EXPECT_EQ(AXISLIST[d.HATAXISFIRST].VALUEHOLD, 0);
}

TEST_F(InputTest, ARemovedDeviceReleasesItsKeys) {
    int index = attach({.axes = 2, .buttons = 2});
    start();
    SDL_JoystickSetVirtualAxis(device(0), 0, 30000);
    SDL_JoystickSetVirtualButton(device(0), 0, SDL_PRESSED);
    pump();
    EXPECT_EQ(KEYDOWN, 2);
    // This key belongs to no device. Removing the pad has to release its axis key and its button,
    // taking KEYDOWN from 3 to 1, and leave this one alone.
    UPDATE_KEY(SDL_SCANCODE_A, true);
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(KEYDOWN, 1);  // only the keyboard key is left
    // The JOYSTICKLIST entry is still readable after the removal. Its held value has to return to
    // 0, or the tick would go on moving the axis.
    EXPECT_EQ(AXISLIST[JOYSTICKLIST[0].HINGEAXISFIRST].VALUEHOLD, 0);
}

TEST_F(InputTest, InputTickIntegratesSticksAndHats) {
    attach({.axes = 3, .buttons = 1, .hats = 1, .rest = {{0, -32768}}});
    start();
    const TJOYSTICK& d = JOYSTICKLIST[0];
    TAXIS& trigger = AXISLIST[d.HINGEAXISFIRST];
    TAXIS& stick = AXISLIST[d.HINGEAXISFIRST + 1];
    TAXIS& hatx = AXISLIST[d.HATAXISFIRST];
    TAXIS& haty = AXISLIST[d.HATAXISFIRST + 1];
    // The trigger holds -32768 at this point, so the tick has to count from the rest value;
    // otherwise an untouched trigger would drift.
    HANDLE_INPUT();  // everything at rest, the trigger too
    for (int32_t a = 0; a < AXISN; a++) EXPECT_EQ(AXISLIST[a].VALUEMOVE, 0) << AXISLIST[a].NAME;

    SDL_JoystickSetVirtualAxis(device(0), 1, 32767);
    SDL_JoystickSetVirtualAxis(device(0), 0, 32767);
    SDL_JoystickSetVirtualHat(device(0), 0, SDL_HAT_DOWN);
    pump();
    // Each tick adds a thousandth of the distance from rest: 32767 gives 32.767 for the stick, and
    // 32767 + 32768 = 65535 gives 65.535 for the trigger. A hat direction adds a fixed 30, so two
    // ticks make 60.
    HANDLE_INPUT();
    HANDLE_INPUT();
    EXPECT_DOUBLE_EQ(stick.VALUEMOVE, 2 * 32.767);
    EXPECT_DOUBLE_EQ(trigger.VALUEMOVE, 2 * 65.535);
    EXPECT_EQ(hatx.VALUEMOVE, 0);
    EXPECT_EQ(haty.VALUEMOVE, 60);
    SDL_JoystickSetVirtualHat(device(0), 0, SDL_HAT_LEFT);
    pump();
    HANDLE_INPUT();
    EXPECT_EQ(hatx.VALUEMOVE, -30);
    EXPECT_EQ(AXISLIST[MOUSEAXISFIRST].VALUEMOVE, 0);  // the mouse is not the tick's
}

TEST_F(InputTest, AtMostEightDevicesOpen) {
    for (int i = 0; i < 9; i++) attach({.axes = 1, .buttons = 1});
    start();
    EXPECT_EQ(JOYSTICKN, JOYSTICKMAXN);
    EXPECT_EQ(warnings_containing("reaching limit of 8 joysticks"), 1);
    // Each opened pad takes two hinge keys and one button key, so eight take 24. The ninth must
    // leave no trace in the key space.
    EXPECT_EQ(KEYN, 519 + 8 * 3);
}

TEST_F(InputTest, RegistriesStopAtTheirLimits) {
    struct limit_case {
        const char* what;
        std::vector<pad> pads;
        const char* warning;
        int32_t axisn, keyn;
    };
    // The expected totals follow from what still fits. Axes: 50 - 3 = 47 hinges with two keys
    // each, then 1 + 3 buttons. Keys: two hinges fit, and the buttons fill the rest up to MAXKEYN.
    // Hats: four of six are kept, with two axes and four keys each, and the button comes after
    // them.
    std::vector<limit_case> cases = {
        // 47 hinges fit beside the mouse; the second pad still gets its buttons.
        {"axes",
         {{.axes = 60, .buttons = 1}, {.axes = 2, .buttons = 3}},
         "reaching limit of 50 axes",
         50,
         519 + 47 * 2 + 1 + 3},
        {"keys", {{.axes = 2, .buttons = 600}}, "reaching limit of 512 keys", 5, MAXKEYN},
        {"hats", {{.buttons = 1, .hats = 6}}, "hats", 3 + 4 * 2, 519 + 4 * 4 + 1},
    };
    for (const limit_case& c : cases) {
        SCOPED_TRACE(c.what);
        LOGCREATE(dir.path, "log.txt");
        for (const pad& p : c.pads) attach(p);
        start();
        EXPECT_EQ(AXISN, c.axisn);
        EXPECT_EQ(KEYN, c.keyn);
        EXPECT_EQ(warnings_containing(c.warning), 1);
        // Every registered element of every device lies inside the tables.
        for (int32_t d = 0; d < JOYSTICKN; d++) {
            // Start plus count may equal the table size but not pass it, which shows that the
            // counts were cut along with the registrations.
            const TJOYSTICK& j = JOYSTICKLIST[d];
            EXPECT_LE(j.HINGEAXISFIRST + j.HINGEN, AXISMAXN);
            EXPECT_LE(j.HATAXISFIRST + 2 * j.HATN, AXISMAXN);
            EXPECT_LE(j.BUTTONKEYFIRST + j.BUTTONN, MAXKEYN);
            EXPECT_LE(j.HATN, HATMAXN);
        }
        HANDLE_INPUT();
        // The unit closes its handles before the pads disappear. Detaching index 0 again and again
        // works because the remaining devices move down, and the next case starts with none
        // attached.
        INPUT_EXIT();
        while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
    }
}

TEST_F(InputTest, AResetForgetsTheNamesOfDevicesGone) {
    int index = attach({.axes = 1, .buttons = 1});
    start();
    EXPECT_EQ(GET_KEYNAME(519), "axis0 <");
    SDL_JoystickDetachVirtual(index);
    // The removal event alone does not clear the names; INPUT_RESET rebuilds the key space, which
    // is why 519 is empty afterwards while the mouse keys are back.
    pump();
    INPUT_RESET();
    EXPECT_EQ(JOYSTICKN, 0);
    EXPECT_EQ(KEYN, 519);
    EXPECT_EQ(GET_KEYNAME(519), "");
    EXPECT_EQ(GET_KEYNAME(518), "mouse left");
}

// ---- cursor and steering ----

TEST_F(InputTest, DialogPointerStaysInsideItsLimits) {
    start();
    // A new dialog puts the pointer in the middle of the view: 960 / 2 = 480 and 600 / 2 = 300.
    CURSOR_RESET(CMDIALOG, 960, 600, 0, 0, 959, 599, -1, -1, -1);
    EXPECT_EQ(MOUSEX, 480);
    EXPECT_EQ(MOUSEY, 300);
    struct move_case {
        int32_t dx, dy, x, y;
    };
    // The rows run on from one another. A push past the edge is cut off rather than saved up, so
    // after -5000 a move of 10 shows at once. The last row goes from 599 by -20 to 579.
    for (const move_case& m : std::vector<move_case>{{-5000, 0, 0, 300},  // pushed far left
                                                     {10, 0, 10, 300},    // back right at once
                                                     {0, 9000, 10, 599},
                                                     {2000, -20, 959, 579}}) {
        UPDATE_MOUSE(m.dx, m.dy);
        CURSORUPDATE();
        EXPECT_EQ(MOUSEX, m.x) << m.dx << " " << m.dy;
        EXPECT_EQ(MOUSEY, m.y) << m.dx << " " << m.dy;
    }
    CURSOR_RESET(CMDIALOGSUB, 960, 600, 0, 0, 959, 599, -1, -1, -1);  // keeps the pointer
    EXPECT_EQ(MOUSEX, 959);
    EXPECT_EQ(MOUSEY, 579);
    CURSOR_RESET(CMDIALOGSUB, 480, 300, 0, 0, 479, 299, -1, -1, -1);  // a smaller view clamps it
    EXPECT_EQ(MOUSEX, 479);
    // The overview starts from 0, 0 instead of the middle, so the motion comes through as the
    // position itself.
    CURSOR_RESET(CMOVERVIEW, 960, 600, 0, 0, 959, 599, -1, -1, -1);
    UPDATE_MOUSE(5000, -7000);
    CURSORUPDATE();
    EXPECT_EQ(MOUSEX, 5000);  // free: no limits
    EXPECT_EQ(MOUSEY, -7000);
}

TEST_F(InputTest, DirectionPointerStartsOnTheCircle) {
    start();
    struct direction_case {
        int32_t ang, x, y;
    };
    // Angle 0 points up and angles grow counterclockwise, with y growing downward: 90 is left, at
    // -100, 0. 450 is a full turn more than 90 and must land on the same point.
    for (const direction_case& c :
         std::vector<direction_case>{{90, -100, 0}, {0, 0, -100}, {180, 0, 100}, {270, 100, 0}, {450, -100, 0}}) {
        CURSOR_RESET(CMDIRECTION, 960, 600, 0, 0, 959, 599, c.ang, 320, 100);
        EXPECT_EQ(CURSORUPDATE, CURSORTRANSFORM_DIRECTIONMOVE);
        EXPECT_FALSE(CURSORRUDDERMODE);
        EXPECT_EQ(MOUSEX, c.x) << c.ang;
        EXPECT_EQ(MOUSEY, c.y) << c.ang;
    }
    // A radius of 500 would put x at -500; half the view's width of 100 is the limit, so it ends
    // at -50.
    CURSOR_RESET(CMDIRECTION, 100, 100, 0, 0, 99, 99, 90, 320, 500);
    EXPECT_EQ(MOUSEX, -50);  // held to the view
}

TEST_F(InputTest, RudderFromTheMouseHasADeadZone) {
    start();
    CURSOR_RESET(CMRUDDER, 960, 600, 0, 0, 959, 599, 0, 100, 0);
    // The limit of 100 is widened by the dead zone of 12, so that full rudder can still be
    // reached.
    EXPECT_EQ(CURSORANGMAXR, 112);
    struct rudder_case {
        double position;
        int32_t out;
        double kept;
    };
    // The output is the position less 12 on either side: 50 gives 38 and 13 gives 1. The kept
    // position is itself held to 112, so 500 gives 112 - 12 = 100, and turning back takes effect
    // without first undoing the surplus.
    for (const rudder_case& c : std::vector<rudder_case>{{-12, 0, -12},
                                                         {12, 0, 12},
                                                         {5, 0, 5},
                                                         {50, 38, 50},
                                                         {-50, -38, -50},
                                                         {13, 1, 13},
                                                         {500, 100, 112},
                                                         {-500, -100, -112}}) {
        AXISLIST[CURSORAXISX].VALUEMOVE = c.position;
        CURSORUPDATE();
        EXPECT_EQ(MOUSEX, c.out) << c.position;
        EXPECT_EQ(AXISLIST[CURSORAXISX].VALUEMOVE, c.kept) << c.position;
        EXPECT_EQ(MOUSEY, 0);
    }
}

TEST_F(InputTest, RudderFromAStickFollowsItsDeflection) {
    attach({.axes = 4, .buttons = 1});
    start();
    STEERINGDEVICE = 1;
    CURSOR_RESET(CMRUDDER, 960, 600, 0, 0, 959, 599, 0, 100, 0);
    EXPECT_EQ(CURSORUPDATE, CURSORTRANSFORM_RUDDERHOLD);
    // A stick already has its dead zone in the held value, so no margin is added to the limit
    // here.
    EXPECT_EQ(CURSORANGMAXR, 100);
    struct hold_case {
        int16_t raw;
        int32_t out;
    };
    // The results fit a full scale of 32000 rather than 32767: 16000 gives 50, where 32767 would
    // give 49. The ends then overshoot, 32768 / 320 = 102.4, and have to be held to 100.
    for (const hold_case& c : std::vector<hold_case>{{16000, 50}, {-32768, -100}, {32767, 100}, {-8000, -25}}) {
        SDL_JoystickSetVirtualAxis(device(0), 0, c.raw);
        pump();
        CURSORUPDATE();
        EXPECT_EQ(MOUSEX, c.out) << c.raw;
    }
    // The stick is still deflected from the last row, yet the reset must show 0. With a stick as
    // steering device even the direction mode works as a rudder.
    CURSOR_RESET(CMDIRECTION, 960, 600, 0, 0, 959, 599, 0, 100, 0);
    EXPECT_TRUE(CURSORRUDDERMODE);
    EXPECT_EQ(MOUSEX, 0);  // the held value starts again from 0
    CURSOR_RESET(CMDIALOG, 960, 600, 0, 0, 959, 599, 0, 100, 0);
    EXPECT_EQ(CURSORAXISX, MOUSEAXISFIRST);  // dialogs always take the mouse
    EXPECT_FALSE(CURSORRUDDERMODE);
}

TEST_F(InputTest, SteeringConfigurationPicksTheHinges) {
    attach({.axes = 4, .buttons = 1});
    start();
    STEERINGDEVICE = 1;
    int32_t first = JOYSTICKLIST[0].HINGEAXISFIRST;
    struct config_case {
        int32_t axis, exchange, x, y;
    };
    // The axis setting picks a pair of neighbouring hinges and the exchange setting its order: 1
    // puts x on the first of the two, 0 on the second.
    for (const config_case& c : std::vector<config_case>{
             {2, 1, first + 2, first + 3}, {2, 0, first + 3, first + 2}, {0, 1, first, first + 1}}) {
        JOYSTICKCONFIGLIST[0] = {c.axis, c.exchange};
        CURSOR_RESET(CMRUDDER, 960, 600, 0, 0, 959, 599, 0, 100, 0);
        EXPECT_EQ(CURSORAXISX, c.x) << c.axis << " " << c.exchange;
        EXPECT_EQ(CURSORAXISY, c.y) << c.axis << " " << c.exchange;
    }
}

// Steering settings that name axes the device does not have fall back to the mouse.
TEST_F(InputTest, SteeringSettingsThatDoNotFitUseTheMouse) {
    attach({.axes = 4, .buttons = 1});
    attach({.axes = 1, .buttons = 1});
    start();
    struct bad_case {
        const char* what;
        int32_t device, axis, exchange;
        const char* warning;
        int32_t device_after;
    };
    // Axis 3 of four hinges fails because its partner would be hinge 4. Settings that do not fit
    // leave STEERINGDEVICE as it was, so the choice of device is kept; a device that is not
    // attached sets it to 0, the mouse.
    std::vector<bad_case> cases = {
        {"one hinge", 2, 0, 1, "does not fit joystick", 2},
        {"axis past the last pair", 1, 3, 1, "does not fit joystick", 1},
        {"negative axis", 1, -1, 1, "does not fit joystick", 1},
        {"exchange 2", 1, 0, 2, "does not fit joystick", 1},
        {"no such device", 5, 0, 1, "steering device 5 is not attached", 0},
        {"negative device", -2, 0, 1, "steering device -2 is not attached", 0},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both pads get the same settings, so a case holds for whichever of them it steers with.
        JOYSTICKCONFIGLIST[JOYSTICKLIST[0].CONFIGINDEX] = {c.axis, c.exchange};
        JOYSTICKCONFIGLIST[JOYSTICKLIST[1].CONFIGINDEX] = {c.axis, c.exchange};
        STEERINGDEVICE = c.device;
        // Several cases share one warning text and one log, so each case checks the increase
        // instead of the total.
        int before = warnings_containing(c.warning);
        CURSOR_RESET(CMDIRECTION, 960, 600, 0, 0, 959, 599, 90, 100, 100);
        EXPECT_EQ(CURSORAXISX, MOUSEAXISFIRST);
        EXPECT_EQ(CURSORAXISY, MOUSEAXISFIRST + 1);
        EXPECT_EQ(CURSORUPDATE, CURSORTRANSFORM_DIRECTIONMOVE);
        // With the mouse in charge the pointer starts on the circle again: angle 90 at radius 100
        // gives x = -100, where a stick would have started at 0.
        EXPECT_EQ(MOUSEX, -100);
        EXPECT_EQ(STEERINGDEVICE, c.device_after);
        EXPECT_EQ(warnings_containing(c.warning), before + 1);
        CURSOR_RESET(CMDIRECTION, 960, 600, 0, 0, 959, 599, 90, 100, 100);  // said once
        EXPECT_EQ(warnings_containing(c.warning), before + 1);
    }
}
