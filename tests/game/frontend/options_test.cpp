// The options screen over the menu frame's fakes: the rows it shows, the key capture, the reset
// and developer buttons, the pages, the window size, the audio device through a fake sound
// library, the brightness the platform cannot set, what reaches the settings file and when, and
// the screen pushed over an in-game menu.
#include "game/frontend/options.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/myvideo.h"
#include "framework/sound.h"
#include "game/campaign/gamefiles.h"
#include "game/play/keybindings.h"
#include "game/play/settings.h"
#include "menuframe_fixture.h"
#include "model/gamectrl.h"
#include "model/kormain.h"
#include "model/play.h"

using dialogtest::DialogTest;
using menutest::MenuDir;

namespace {

// What the window, display and GL hooks were asked, one line each.
std::vector<std::string> asked;
void note_border(bool B) { asked.push_back(std::string("border ") + (B ? "1" : "0")); }
void note_size(int32_t W, int32_t H) { asked.push_back("size " + std::to_string(W) + "x" + std::to_string(H)); }
void note_pos(int32_t X, int32_t Y) { asked.push_back("pos " + std::to_string(X) + "," + std::to_string(Y)); }
void note_reset() { asked.push_back("gl reset"); }
// The hook gets no argument, so the line holds what DISPLAY was at the moment of the call: the new
// display must be stored before the hook runs.
void note_display() { asked.push_back("display " + DISPLAY); }
void note_vsync(bool V) { asked.push_back(std::string("vsync ") + (V ? "1" : "0")); }
void note_query() { asked.push_back("query brightness"); }
void note_restore() { asked.push_back("restore brightness"); }
// std::to_string writes six decimals, so an expected line has to be built from the same float with
// the same call, as the display change test does with 1.2f.
void note_bright(float B) { asked.push_back("brightness " + std::to_string(B)); }

// The sound library's calls that matter to a device change, recorded.
std::vector<std::string> al_calls;
// Only its address matters: it serves as a non-null handle for both the device and the context,
// and no fake reads through it.
int32_t fake_device_token = 0;
ALCdevice* al_open(const ALCchar* NAME) {
    // A null name asks OpenAL for its default device; it is recorded as a word because a
    // std::string cannot be built from a null pointer.
    al_calls.push_back(std::string("open ") + (NAME != nullptr ? NAME : "(default)"));
    return reinterpret_cast<ALCdevice*>(&fake_device_token);
}
ALCboolean al_close(ALCdevice*) {
    al_calls.push_back("close");
    return ALC_TRUE;
}
ALCcontext* al_create(ALCdevice*, const ALCint*) { return reinterpret_cast<ALCcontext*>(&fake_device_token); }
void al_destroy(ALCcontext*) {}
ALCboolean al_current(ALCcontext*) { return ALC_TRUE; }
ALCboolean al_ext(ALCdevice*, const ALCchar*) { return ALC_FALSE; }
const ALCchar* al_string(ALCdevice*, ALCenum) { return ""; }
void al_integerv(ALCdevice*, ALCenum, ALCsizei, ALCint* V) { *V = 0; }
ALCenum al_alc_error(ALCdevice*) { return ALC_NO_ERROR; }
ALenum al_error() { return AL_NO_ERROR; }
// Hands out the ids 1 .. N, starting again at 1 on each call, so 0, which OpenAL never gives out
// as a name, does not occur.
void al_gen(ALsizei N, ALuint* B) {
    for (ALsizei i = 0; i < N; i++) B[i] = static_cast<ALuint>(i + 1);
}
void al_del(ALsizei, const ALuint*) {}
void al_buffer(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei) { al_calls.push_back("upload"); }
// Records how many voices are asked for in one call, which lets a test tie the number to the
// device entry chosen.
void al_gen_sources(ALsizei N, ALuint* S) {
    al_calls.push_back("sources " + std::to_string(N));
    al_gen(N, S);
}
void al_stop(ALuint) { al_calls.push_back("stop"); }
void al_source_nothing(ALuint) {}
void al_sourcei(ALuint, ALenum, ALint) {}
void al_sourcef(ALuint, ALenum, ALfloat) {}
void al_source3f(ALuint, ALenum, ALfloat, ALfloat, ALfloat) {}
// Every source reports that it has stopped, so code that asks for a source's state never finds one
// playing.
void al_get_sourcei(ALuint, ALenum, ALint* V) { *V = AL_STOPPED; }
void al_queue(ALuint, ALsizei, const ALuint*) {}
void al_unqueue(ALuint, ALsizei, ALuint*) {}
void al_listener(ALenum, const ALfloat*) {}

void install_fake_al() {
    // The fakes are matched to the members by position alone, so this order must follow the
    // declaration of TSOUNDAPI. Several entries share a signature, and two of those swapped would
    // still compile.
    sound_api = TSOUNDAPI{al_ext,
                          al_string,
                          al_open,
                          al_close,
                          al_create,
                          al_destroy,
                          al_current,
                          al_integerv,
                          al_alc_error,
                          al_error,
                          al_gen,
                          al_del,
                          al_buffer,
                          al_gen,
                          al_del,
                          al_source_nothing,
                          al_stop,
                          al_source_nothing,
                          al_source_nothing,
                          al_sourcei,
                          al_sourcef,
                          al_source3f,
                          al_get_sourcei,
                          al_queue,
                          al_unqueue,
                          al_listener};
    // Set by name after the positional list, which put the silent al_gen here; without this line
    // no "sources" entry would reach al_calls.
    sound_api.alGenSources = al_gen_sources;
    sound_api.alDeleteSources = al_del;
}

std::string opt_text(int32_t K) { return "opt" + std::to_string(K); }

// Builds a complete, known state for the options screen out of globals, and drives the screen by
// hand, one frame at a time, with simulated mouse and key input. The globals outlive a test, so
// whatever a test changes has to be set again in SetUp or put back in TearDown.
struct Options : MenuDir {
    void SetUp() override {
        MenuDir::SetUp();
        // The options' lines after the menu's: "opt1" .. "opt139".
        std::vector<std::string> letters = LETTERINGLIST.LIST;
        IL_BACK = 4;
        // Taken before the tag is appended, so it is the tag's own index and "optK" lies at
        // IL_OPTIONS + K.
        IL_OPTIONS = static_cast<int32_t>(letters.size());
        letters.push_back("tag_options");
        for (int32_t k = 1; k <= 139; k++) letters.push_back(opt_text(k));
        set_list(LETTERINGLIST, letters);
        std::vector<std::string> names, groups;
        // The number in the name is the function's index: the fire function is 5, so its row reads
        // "ctl5".
        for (int32_t j = 0; j < GAMECTRLFUNCN; j++) names.push_back("ctl" + std::to_string(j));
        for (int32_t g = 0; g < 7; g++) groups.push_back("grp" + std::to_string(g));
        set_list(GAMECTRLNAMELIST, names);
        set_list(GAMECTRLGROUPNAMELIST, groups);
        // Defaults: row 0 codes 4 + j (letters), row 1 codes 30 + j; the user's rows as the defaults.
        for (int32_t j = 0; j < GAMECTRLFUNCN; j++) {
            // The two rows never agree for the same function, which shows which row a value came
            // from: function 5 has code 9 in row 0 and 35 in row 1.
            GAMECTRLKEYSTD[0][static_cast<size_t>(j)] = 4 + j;
            GAMECTRLKEYSTD[1][static_cast<size_t>(j)] = 30 + j;
        }
        GAMECTRLKEY[0] = GAMECTRLKEYSTD[0];
        // Row 0 is the keyboard's; every row after it belongs to a pad and starts from the one set
        // of pad defaults.
        for (int32_t r = 1; r < GAMECTRLROWN; r++) GAMECTRLKEY[r] = GAMECTRLKEYSTD[1];

        set_list(DISPLAYNAMELIST, {"Left X 0 Y 0", "Right X 1920 Y 0"});
        DISPLAYENTRY = 0;
        DISPLAY = DISPLAYNAMELIST.LIST[0];
        // Window positions are worked out from this rectangle: a window 1024 wide is centred at
        // (1920 - 1024) / 2 = 448.
        VIDEONATIVRECT = SDL_Rect{0, 0, 1920, 1080};
        VIDEOW = 1280;
        VIDEOH = 720;
        SMODEWIN = "1280x720";
        BRIGHTNATIVE = 1.0f;
        set_list(AUDIODEVICENAMELIST, {"64 Null Output", "32 Other Card"});
        AUDIOENTRY = 0;
        asked.clear();
        al_calls.clear();
        // Filled by position, so the order must be that of the hook structure's members.
        OPTIONSHOOKS = {note_border, note_size,  note_pos,     note_reset, note_display,
                        note_vsync,  note_query, note_restore, note_bright};
        // The file starts with one setting and a comment line, so a test can tell a single changed
        // line from a full write of the settings.
        write_file("config.txt", crlf({"// settings", "vsync: 0"}));
    }
    void TearDown() override {
        reset_options();
        STEERINGDEVICE = 0;
        JOYSTICKN = 0;
        DEVMODE = false;
        AUDIODEVICENAMELIST = STRINGLIST{};
        AUDIOENTRY = 0;
        DISPLAYNAMELIST = STRINGLIST{};
        reset_myvideo();
        // The device has to be closed while the fake table is still installed, since its handle is
        // only the address of the token. The table is reset afterwards, and the base fixture is
        // taken down last.
        if (AL_DEVICE != nullptr) CLOSE_DEVICE();
        reset_sound();
        sound_api_reset();
        MenuDir::TearDown();
    }

    // The screen pushed and built by its first frame.
    static void open() {
        // Pushing only makes DO_OPTIONS the current procedure; no element exists until a frame has
        // run it.
        DIALOGBEGIN(DO_OPTIONS);
        frame();
    }
    static void frame() {
        frame_clock();
        // Once the last screen has been left DIALOGPROC is null, so a further frame does nothing.
        // This lets click run its second frame even when the first one closed the screen.
        if (DIALOGPROC != nullptr) DIALOGPROC();
    }
    static const DIALOGOBJTYP& element(int32_t ID) {
        const int32_t i = FIND_OBJ(ID);
        EXPECT_GE(i, 0) << "no element " << ID;
        // A missing element fails the test but still yields element 0, so the index stays inside
        // the array. The reference points into the live array: fetch it again after a rebuild
        // rather than keep it.
        return DIALOGOBJARRAY[i < 0 ? 0 : i];
    }
    static bool present(int32_t ID) { return FIND_OBJ(ID) >= 0; }
    // Element ID is drawn: neither it nor a frame round it is hidden.
    static bool shown(int32_t ID) {
        // An absent element gives -1, which no index in the loop equals, so it counts as not
        // shown.
        const int32_t want = FIND_OBJ(ID);
        for (int32_t i = next_shown(0); i < DIALOGOBJN; i = next_shown(i + 1))
            if (i == want) return true;
        return false;
    }
    // A click on element ID (on its cell K when K >= 0): pressed one frame, released the next.
    static void click(int32_t ID, int32_t K = -1) {
        const int32_t i = FIND_OBJ(ID);
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // without the click.
        ASSERT_GE(i, 0) << "no element " << ID;
        ASSERT_TRUE(shown(ID)) << "element " << ID << " is on another page";
        if (K >= 0)
            DialogTest::aim_cell(i, K);
        else
            DialogTest::aim(i);
        // Press and release need a frame each, since the screen reads the button once per frame
        // and would otherwise miss the change between them.
        UPDATE_MOUSEBUT(1);
        frame();
        UPDATE_MOUSEBUT(-1);
        frame();
    }
    static void show_page(int32_t PAGE) {
        // The cells of the tab row are numbered like the pages, so the page constant is also the
        // cell to aim at.
        click(OPT_TABS, PAGE);
        frame();  // the rebuild
    }
    // The wheel over value slider ID, STEPS steps up (down when negative).
    static void wheel(int32_t ID, int32_t STEPS) {
        DialogTest::aim(FIND_OBJ(ID));
        for (int32_t s = 0; s < std::abs(STEPS); s++) {
            UPDATE_MOUSEWHEEL(STEPS > 0 ? 1 : -1);
            frame();
            // The notch is cleared and an idle frame run before the next one, so each step reaches
            // the slider as a separate movement of one.
            CLEAR_MOUSEWHEEL();
            frame();
        }
    }
    static std::string config() { return read_file("config.txt"); }
    // The line end is part of the search, so "vsync: 1" does not match a line such as "vsync: 10".
    // The start of the line is not checked.
    static bool config_has(const std::string& LINE) { return config().find(LINE + "\r\n") != std::string::npos; }
    // The first pad steering, its settings row 2 (GUID position 1).
    static void steer_with_pad() {
        JOYSTICKN = 1;
        // The settings row is 1 + CONFIGINDEX, here 2, while STEERINGDEVICE is 1. The two differ
        // on purpose of the checks: code that took the device number for the row would touch row 1
        // and fail.
        JOYSTICKLIST[0].CONFIGINDEX = 1;
        STEERINGDEVICE = 1;
    }
};

}  // namespace

// Checks the row builders directly, with no screen open: the key list's rows and blocked mask
// first, then the texts of the device and display rows.
TEST_F(Options, KeyRowsHaveTheGroupHeadingsBlockedAndTheDevicesKeys) {
    steer_with_pad();
    GAMECTRLKEY[2][GAMECTRL_FIRE] = 4;  // "A"; row 1, what STEERINGDEVICE would name, keeps 35
    // The rows are read back from TEXTBUFF[0] on, so the buffer has to be empty before they are
    // added.
    TEXTBUFFN = 0;
    uint64_t blocked = 0;
    const int32_t n = add_key_rows(binding_row(), blocked);
    ASSERT_EQ(n, 34);
    // Six headings and 28 functions make the 34 rows: the groups hold 5, 3, 3, 15, 1 and 1. The
    // developer group adds neither a heading nor a row.
    const std::vector<int32_t> headings = {0, 6, 10, 14, 30, 32};
    uint64_t want = 0;
    // The one is widened to 64 bits before the shift because heading 32 lies beyond the width of
    // an int.
    for (int32_t h : headings) want |= uint64_t{1} << h;
    EXPECT_EQ(blocked, want);
    for (int32_t k = 0; k < n; k++) {
        const bool heading = (want >> k) & 1;
        EXPECT_EQ(KEYROWFUNC[static_cast<size_t>(k)] == NONE, heading) << "row " << k;
    }
    EXPECT_EQ(TEXTBUFF[0], " grp0{Mb400}");
    EXPECT_EQ(TEXTBUFF[6], " grp1{Mb400}");
    EXPECT_EQ(KEYROWFUNC[7], GAMECTRL_FIRE);
    // Code 4 is the letter A in SDL's scancodes. Had row 1 been read, the key shown would be that
    // of code 35.
    EXPECT_EQ(TEXTBUFF[7], " ctl5{g200} A{200}");
    // Every function but the developer's appears once.
    std::vector<int32_t> seen(GAMECTRLFUNCN, 0);
    for (int32_t k = 0; k < n; k++)
        if (KEYROWFUNC[static_cast<size_t>(k)] >= 0) seen[static_cast<size_t>(KEYROWFUNC[static_cast<size_t>(k)])]++;
    for (int32_t j = 0; j < GAMECTRLFUNCN; j++)
        EXPECT_EQ(seen[static_cast<size_t>(j)], GAMECTRLGROUP[j] == GCGROUP_DEV ? 0 : 1);
    TEXTBUFFN = 0;

    EXPECT_EQ(audio_row("64 Null Output"), "64 {75}Null Output{325}");
    // An entry with a channel number and no name still gets both columns, the second one empty.
    // The widths add up to 400, as in the display row.
    EXPECT_EQ(audio_row("16"), "16 {75}{325}");
    EXPECT_EQ(display_row("Left X 0 Y 0"), " Left X 0 Y 0{400}");
    EXPECT_EQ(key_title(), FILL_STRING("opt26", 200, false) + FILL_STRING("opt27", 200, false));
}

TEST_F(Options, TooltipsOfTheKeyListAndVsyncBelowWithTheirFirstLineAsHeading) {
    struct Case {
        ELEMENTPROCTYP hook;
        std::vector<std::string> lines;
    };
    // Each list is complete: the count is compared as well, so a line added to or dropped from a
    // tooltip fails here.
    const std::vector<Case> cases = {{RECORDTOOLTIPS, {"opt65", "opt66", "opt67"}},
                                     {VSYNCTOOLTIPS, {"opt136", "opt137", "opt138", "opt139"}}};
    const COLORTYP headline = C_HEADLINE, neutral = C_BAR_NEUTRAL;
    // The two colours differ in both red and green, so comparing those two channels is enough to
    // tell them apart.
    C_HEADLINE = {1.0f, 0.8f, 0.4f, 1.0f};
    C_BAR_NEUTRAL = {0.4f, 0.6f, 0.8f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        // A hook has to start its text afresh; one that appended would end at 10 or 11 lines
        // instead of 3 or 4.
        TOOLTIPTEXTN = 7;  // what another element's hook left
        c.hook(0);
        EXPECT_EQ(TOOLTIPSIDE, 2);
        EXPECT_EQ(TOOLTIPALIGN, -1);
        EXPECT_EQ(TOOLTIPMARGIN, FONTH / 2);
        ASSERT_EQ(TOOLTIPTEXTN, static_cast<int32_t>(c.lines.size()));
        for (int32_t i = 0; i < TOOLTIPTEXTN; i++) {
            EXPECT_EQ(TOOLTIPTEXT[i], c.lines[static_cast<size_t>(i)]);
            const COLORTYP& want = i == 0 ? C_HEADLINE : C_BAR_NEUTRAL;
            EXPECT_EQ(TOOLTIPCOLOR[i].R, want.R);
            EXPECT_EQ(TOOLTIPCOLOR[i].G, want.G);
        }
    }
    C_HEADLINE = headline;
    C_BAR_NEUTRAL = neutral;
    // The hooks sit on their elements.
    open();
    EXPECT_EQ(element(OPT_KEYLIST).FORMTOOLTIPS, RECORDTOOLTIPS);
    EXPECT_EQ(element(OPT_KEYLIST).ONCLICK, CLICK_LIST_KEYMAP);
    EXPECT_EQ(element(OPT_VSYNC).FORMTOOLTIPS, VSYNCTOOLTIPS);
}

// Follows one capture from the click on a row to the stored code and the rebuilt list, then tries
// the limits of store_captured_key directly.
TEST_F(Options, ACapturedKeyIsStoredInTheSteeringDevicesRowAndHeadingsCaptureNothing) {
    steer_with_pad();
    open();
    show_page(OPTPAGE_KEYS);
    ASSERT_TRUE(present(OPT_KEYLIST));
    for (int32_t heading : {0, 6}) {
        click(OPT_KEYLIST, heading);
        EXPECT_EQ(DIALOGCATCHOBJ, -1) << "heading row " << heading;
    }
    click(OPT_KEYLIST, 7);  // fire
    EXPECT_EQ(DIALOGCATCHOBJ, FIND_OBJ(OPT_KEYLIST));
    // While the capture runs, the list's value is the function, 5, and not the row clicked, 7; the
    // key is stored under that number.
    EXPECT_EQ(GET_DIALOG(OPT_KEYLIST), GAMECTRL_FIRE);
    UPDATE_KEY(SDL_SCANCODE_Q, true);
    frame();
    // The release gets a frame of its own, after which the capture is over and the list has been
    // built anew.
    UPDATE_KEY(SDL_SCANCODE_Q, false);
    frame();
    EXPECT_EQ(GAMECTRLKEY[2][GAMECTRL_FIRE], SDL_SCANCODE_Q);
    EXPECT_EQ(GAMECTRLKEY[1][GAMECTRL_FIRE], 35);  // the row play does not read stays
    EXPECT_EQ(DIALOGCATCHOBJ, -1);
    EXPECT_EQ(FOCUS, 7);
    // The rebuilt row shows the new key, the focus on the same row.
    EXPECT_EQ(element(OPT_KEYLIST).V, 7);
    EXPECT_EQ(element(OPT_KEYLIST).P[7], " ctl5{g200} " + GET_KEYNAME(SDL_SCANCODE_Q) + "{200}");

    // A capture with no key code, or one beyond the key space, changes nothing.
    EXPECT_FALSE(store_captured_key(GAMECTRL_FIRE, NONE));
    // MAXKEYN and GAMECTRLFUNCN are each the first value past the valid range, so these two calls
    // test the upper bounds exactly.
    EXPECT_FALSE(store_captured_key(GAMECTRL_FIRE, MAXKEYN));
    EXPECT_FALSE(store_captured_key(GAMECTRLFUNCN, 5));
    EXPECT_EQ(GAMECTRLKEY[2][GAMECTRL_FIRE], SDL_SCANCODE_Q);
}

// Runs the keyboard's page once as a player and once in developer mode, then a pad's row. The two
// buttons work in opposite directions: reset copies the defaults over the user's row, store makes
// the user's row the defaults.
TEST_F(Options, ResetAndDeveloperButtonsFollowTheDifferenceFromTheDefaults) {
    write_file("objectdef/stdkeys.txt", crlf({"// defaults"}));
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev ? "developer mode" : "player");
        DEVMODE = dev;
        GAMECTRLKEY[0] = GAMECTRLKEYSTD[0];
        open();
        show_page(OPTPAGE_KEYS);
        EXPECT_FALSE(element(OPT_KEYRESET).SELECTABLE);
        EXPECT_EQ(present(OPT_KEYSTORE), dev);
        if (dev) {
            EXPECT_FALSE(element(OPT_KEYSTORE).SELECTABLE);
        }

        GAMECTRLKEY[0][GAMECTRL_MENU] = 99;
        // The binding was changed behind the screen's back, and the buttons get their SELECTABLE
        // state when the screen is built, so a rebuild is asked for.
        DIALOGSTATE = D_REINIT;
        frame();
        EXPECT_TRUE(element(OPT_KEYRESET).SELECTABLE);
        if (dev) {
            EXPECT_TRUE(element(OPT_KEYSTORE).SELECTABLE);
        }
        if (dev) {
            click(OPT_KEYSTORE);
            EXPECT_EQ(GAMECTRLKEYSTD[0][GAMECTRL_MENU], 99);
            EXPECT_NE(read_file("objectdef/stdkeys.txt").find("\r\n99\r\n"), std::string::npos);
            // Storing changed the shared default, so the fixture's value, 4 plus the function's
            // index, is put back.
            GAMECTRLKEYSTD[0][GAMECTRL_MENU] = 4 + GAMECTRL_MENU;
        } else {
            click(OPT_KEYRESET);
            EXPECT_EQ(GAMECTRLKEY[0], GAMECTRLKEYSTD[0]);
            frame();
            EXPECT_FALSE(element(OPT_KEYRESET).SELECTABLE);
        }
        // Ends this round's screen so that the next open() does not push a second one on top of
        // it.
        DIALOGEND();
    }
    // A pad's row resets to the pad defaults.
    steer_with_pad();
    // Pad defaults start at 30, so 7 is a difference for whichever function it is given to.
    GAMECTRLKEY[2][GAMECTRL_AHEAD] = 7;
    EXPECT_TRUE(bindings_differ(2));
    open();
    show_page(OPTPAGE_KEYS);
    click(OPT_KEYRESET);
    EXPECT_EQ(GAMECTRLKEY[2], GAMECTRLKEYSTD[1]);
}

// The key list's help opens below the list (its side, as the hook sets it): on the views of a
// 1024 x 640, a 1253 x 703 and a 2560 x 1440 window it covers none of the page's buttons.
TEST_F(Options, TheKeyListsHelpCoversNoButton) {
    DEVMODE = true;  // both buttons
    // A code unlike the default gives both buttons something to act on.
    GAMECTRLKEY[0][GAMECTRL_MENU] = 99;
    // The width in view units is window width x 600 / window height: 1024 x 600 / 640 = 960, 1253
    // x 600 / 703 = 1069 and 2560 x 600 / 1440 = 1067, rounded.
    for (const int32_t w : {960, 1069, 1067}) {
        SCOPED_TRACE(w);
        VIEW.W = w;
        open();
        show_page(OPTPAGE_KEYS);
        const TOOLTIPBOXTYP box = TOOLTIP_BOX(FIND_OBJ(OPT_KEYLIST));
        // An empty box would lie apart from every button and pass the loop below without proving
        // anything.
        ASSERT_GT(box.W, 0);
        EXPECT_GE(box.Y, element(OPT_KEYLIST).Y + element(OPT_KEYLIST).H) << "below the list";
        for (const int32_t id : {OPT_KEYRESET, OPT_KEYSTORE, OPT_BACK, OPT_TABS}) {
            const DIALOGOBJTYP& b = element(id);
            // Two rectangles are apart when one ends at or before the other's start on either
            // axis, so touching edges are allowed.
            const bool apart = box.X + box.W <= b.X || b.X + b.W <= box.X || box.Y + box.H <= b.Y || b.Y + b.H <= box.Y;
            EXPECT_TRUE(apart) << "element " << id << " at " << b.X << "," << b.Y << " under the help at " << box.X
                               << "," << box.Y << " " << box.W << "x" << box.H;
        }
        DIALOGEND();
    }
    VIEW.W = 960;
}

TEST_F(Options, TheAudioPageComesFirstAndAPageChangeKeepsTheDeviceByte) {
    steer_with_pad();
    open();
    // The low byte is the page and the byte above it the steering device, here 1: the value is 256
    // on the audio page and 256 + p on page p.
    EXPECT_EQ(DIALOGINOUT, 1 << 8);
    EXPECT_TRUE(shown(OPT_VOLUME));
    EXPECT_FALSE(shown(OPT_VSYNC));
    // The audio page is already open, so it comes last and every click in the loop changes the
    // page.
    for (int32_t p : {OPTPAGE_STEERING, OPTPAGE_DISPLAY, OPTPAGE_KEYS, OPTPAGE_AUDIO}) {
        show_page(p);
        EXPECT_EQ(DIALOGINOUT, (1 << 8) | p);
        EXPECT_EQ(element(OPT_TABS).V, p);
    }
    // The tab row's looks are the data screens'.
    EXPECT_EQ(element(OPT_TABS).DRAWCNTCONTENT, DRAW_RADIO_CONTENT_DATA);
    EXPECT_EQ(element(OPT_TABS).DRAWCNTBG, DRAW_ELEMENT_CNT_BG_DATA);
    EXPECT_TRUE(element(OPT_TABS).DRAGABLE);
}

// Checks the size calculation on its own first, then the same path through the page's sliders and
// apply button, and last the preview's geometry.
TEST_F(Options, TheWindowSizeIsHeldInsideTheDisplayCentredAndBorderedWhenItFits) {
    struct Case {
        SDL_Rect display;
        int32_t wvalue, hvalue;
        std::string smodewin;
        bool border;
        int32_t x, y;
    };
    // The values count from the least window, 640 x 400, and the sum is held within the display:
    // 640 and 320 give 1280x720. A border needs 40 more in width and 80 more in height. The
    // position is the display's origin plus half the free space, rounded down: 1920 + (1280 - 640)
    // / 2 = 2240.
    const std::vector<Case> cases = {
        {{0, 0, 1920, 1080}, 640, 320, "1280x720", true, 320, 180},
        {{0, 0, 1920, 1080}, 1260, 660, "1900x1060", false, 10, 10},  // the frame does not fit
        {{0, 0, 1920, 1080}, 1280, 680, "1920x1080", false, 0, 0},    // the whole display
        {{0, 0, 1920, 1080}, 5000, 9000, "1920x1080", false, 0, 0},   // beyond the display: held
        {{0, 0, 1920, 1080}, -50, -1, "640x400", true, 640, 340},     // below the least window
        {{1920, 0, 1280, 1024}, 0, 0, "640x400", true, 2240, 312},    // the second display
        {{0, 0, 800, 600}, 120, 0, "760x400", true, 20, 100},         // 760 + 40 fits just
        {{0, 0, 800, 600}, 121, 121, "761x521", false, 19, 39},       // 521 + 80 does not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smodewin);
        const WINDOWPLANTYP p = plan_window(c.wvalue, c.hvalue, c.display);
        EXPECT_EQ(p.SMODEWIN, c.smodewin);
        EXPECT_EQ(p.BORDER, c.border);
        EXPECT_EQ(p.X, c.x);
        EXPECT_EQ(p.Y, c.y);
    }

    // Applied from the page: the window asked, the key written at once, GL set up again.
    open();
    show_page(OPTPAGE_DISPLAY);
    // A click at the left end of each slider: the least window.
    for (int32_t slider : {OPT_WINWSLIDER, OPT_WINHSLIDER}) {
        const DIALOGOBJTYP& s = element(slider);
        DialogTest::move(s.X + 1, s.Y + s.H / 2);
        UPDATE_MOUSEBUT(1);
        frame();
        UPDATE_MOUSEBUT(-1);
        frame();
    }
    EXPECT_EQ(GET_DIALOG(OPT_WINW), 0);
    EXPECT_EQ(GET_DIALOG(OPT_WINH), 0);
    // The fields hold the part above the least window, so 384 and 368 ask for 1024 x 768.
    DIALOGOBJARRAY[FIND_OBJ(OPT_WINW)].V = 1024 - 640;
    DIALOGOBJARRAY[FIND_OBJ(OPT_WINH)].V = 768 - 400;
    click(OPT_WINAPPLY);
    // The order counts: border, size and position are settled before GL is set up again for the
    // new window. The position is (1920 - 1024) / 2 = 448 and (1080 - 768) / 2 = 156.
    EXPECT_EQ(asked, (std::vector<std::string>{"border 1", "size 1024x768", "pos 448,156", "gl reset"}));
    EXPECT_EQ(VIDEOW, 1024);
    EXPECT_EQ(VIDEOH, 768);
    EXPECT_EQ(SMODEWIN, "1024x768");
    EXPECT_TRUE(config_has("resolution_window: 1024x768"));

    // The preview: the larger side of the display fills the cell.
    const PREVIEWRECTTYP r = preview_rect(10, 20, 150, 150, 1920, 1080, 1024, 768);
    // The cell's centre is 10 + 75 and 20 + 75. The scale is 150 / 1920, so 1024 x 768 becomes 80
    // x 60, and the result holds half of each.
    EXPECT_EQ(r.CX, 85);
    EXPECT_EQ(r.CY, 95);
    EXPECT_EQ(r.HALFW, 40);
    EXPECT_EQ(r.HALFH, 30);
}

TEST_F(Options, ChangingTheAudioDeviceRunsTheSequenceAndTheDeviceInUseChangesNothing) {
    install_fake_al();
    AUDIODEFAULT = false;
    // Opens the first device through the fakes, so that there is an open device and voices for the
    // change to stop and close.
    OPEN_DEVICE("64 Null Output");
    ASSERT_FALSE(ISERROR()) << error_message();
    SOURCEFXRESET();
    open();
    ASSERT_TRUE(present(OPT_AUDIOLIST));
    EXPECT_EQ(element(OPT_AUDIOLIST).N, 2);
    EXPECT_EQ(element(OPT_AUDIOLIST).P[1], "32 {75}Other Card{325}");
    // Drops the calls made while opening the first device; only what the clicks cause is compared.
    al_calls.clear();
    click(OPT_AUDIOLIST, 0);  // the device in use
    EXPECT_EQ(al_calls, std::vector<std::string>{});
    EXPECT_FALSE(config_has("audio_device: 64 Null Output"));

    click(OPT_AUDIOLIST, 1);
    ASSERT_FALSE(ISERROR()) << error_message();
    ASSERT_GE(al_calls.size(), 3u);
    // The effect voices stopped, the old device closed, the new one opened with its voices.
    EXPECT_EQ(al_calls.front(), "stop");
    const auto close = std::find(al_calls.begin(), al_calls.end(), "close");
    // The library gets the name without the channel number in front of it; the settings file keeps
    // the whole entry.
    const auto opened = std::find(al_calls.begin(), al_calls.end(), "open Other Card");
    ASSERT_NE(close, al_calls.end());
    ASSERT_NE(opened, al_calls.end());
    EXPECT_LT(close, opened);
    // The 32 comes from the number in front of the entry's name, and the voices are requested
    // right after the device is opened.
    EXPECT_EQ(*(opened + 1), "sources 32");
    EXPECT_EQ(AUDIOENTRY, 1);
    EXPECT_EQ(SOURCEMAXN, std::min(AUDIOCHANNELCLAIM, 32));
    EXPECT_TRUE(config_has("audio_device: 32 Other Card"));
}

TEST_F(Options, TheDefaultDeviceBoxHidesTheListAndNoListedDeviceLeavesNothingToChoose) {
    AUDIODEFAULT = true;
    open();
    EXPECT_FALSE(present(OPT_AUDIOLIST));
    click(OPT_AUDIODEFAULT);
    // The click changes the setting; the list appears or goes when this further frame rebuilds the
    // page.
    frame();
    EXPECT_FALSE(AUDIODEFAULT);
    EXPECT_TRUE(config_has("audio_default: 0"));
    ASSERT_TRUE(present(OPT_AUDIOLIST));
    click(OPT_AUDIODEFAULT);
    frame();
    EXPECT_TRUE(config_has("audio_default: 1"));
    EXPECT_FALSE(present(OPT_AUDIOLIST));

    // The sound unit lists nothing: an empty list that takes no click, and no device change.
    AUDIODEFAULT = false;
    AUDIODEVICENAMELIST = STRINGLIST{};
    DIALOGSTATE = D_REINIT;
    frame();
    ASSERT_TRUE(present(OPT_AUDIOLIST));
    EXPECT_EQ(element(OPT_AUDIOLIST).N, 0);
    EXPECT_FALSE(element(OPT_AUDIOLIST).SELECTABLE);
    // With an empty list even index 0 is out of range, so the call has to leave the entry alone
    // and raise no error.
    choose_audio_device(0);
    EXPECT_EQ(AUDIOENTRY, 0);
    EXPECT_FALSE(ISERROR());
}

TEST_F(Options, BrightnessTheDisplayCannotSetIsNoControl) {
    // A negative native brightness means that it could not be measured; the slider then takes no
    // input and the hook is not called.
    for (float native : {-1.0f, 1.0f}) {
        SCOPED_TRACE(native);
        BRIGHTNATIVE = native;
        open();
        show_page(OPTPAGE_DISPLAY);
        EXPECT_EQ(element(OPT_BRIGHT).SELECTABLE, false);  // a number field never takes clicks
        EXPECT_EQ(element(OPT_BRIGHTSLIDER).SELECTABLE, native >= 0);
        asked.clear();
        wheel(OPT_BRIGHTSLIDER, 5);
        EXPECT_EQ(BRIGHTUSER, native >= 0 ? 5 : 0);
        // Each wheel step sets the brightness at once, so five steps make five calls.
        EXPECT_EQ(asked.size(), native >= 0 ? 5u : 0u);
        BRIGHTUSER = 0;
        DIALOGEND();
    }
    // Another display: native brightness back, the display applied, measured again, ours set.
    BRIGHTUSER = 20;
    open();
    show_page(OPTPAGE_DISPLAY);
    asked.clear();
    click(OPT_DISPLAYLIST, 1);
    // The old display gets its own brightness back before the switch, since afterwards the hooks
    // act on the new one. The query hook only records, so the native value stays 1.0, and a user
    // setting of 20 gives 1.2.
    EXPECT_EQ(asked, (std::vector<std::string>{"restore brightness", "display Right X 1920 Y 0", "query brightness",
                                               "brightness " + std::to_string(1.2f)}));
    EXPECT_EQ(DISPLAYENTRY, 1);
    asked.clear();
    frame();
    click(OPT_DISPLAYLIST, 1);  // the display in use
    EXPECT_EQ(asked, std::vector<std::string>{});
}

TEST_F(Options, SlidersActAtOnceAndReachTheSettingsFileOnlyWhenTheScreenIsLeft) {
    set_list(JOYSTICKGUIDLIST, {});
    GAINNONMUSIC = 128.0f / 255.0f;
    MSENS = 0;
    SCREENSHAKE = 100;
    SCREENSHAKEF = 1.0;
    open();
    wheel(OPT_VOLUMESLIDER, -28);
    // One wheel step is 1/255 of the gain: 128 - 28 = 100. Rounding takes out the float error.
    EXPECT_EQ(ROUND_INT(GAINNONMUSIC * 255.0), 100);
    show_page(OPTPAGE_STEERING);
    wheel(OPT_SENSSLIDER, 30);
    EXPECT_EQ(MSENS, 30);
    EXPECT_DOUBLE_EQ(MAUSF, CALC_MSENSF(30));
    wheel(OPT_SHAKESLIDER, -40);
    EXPECT_EQ(SCREENSHAKE, 60);
    EXPECT_DOUBLE_EQ(SCREENSHAKEF, 0.6);
    click(OPT_MOVERELATIVE);
    EXPECT_TRUE(MOVERELATIVE);
    // vsync goes to the file at once, the rest waits.
    show_page(OPTPAGE_DISPLAY);
    click(OPT_VSYNC);
    EXPECT_EQ(asked.back(), "vsync 1");
    // Comparing the whole file shows that volume, sensitivity, shake and relative movement, all
    // changed by now, have not been written.
    EXPECT_EQ(config(), crlf({"// settings", "vsync: 1"}));

    PLAY.INGAMESTATE = IGS_RUNNING;
    click(OPT_BACK);
    EXPECT_EQ(DIALOGPROC, nullptr);
    // No screen lies below the options here, so leaving them stops the game state; over the
    // in-game menu it stays running.
    EXPECT_EQ(PLAY.INGAMESTATE, IGS_STOP);
    // The expected file is found from the source directory because the test runs in a folder of
    // its own, where config.txt is read by its bare name.
    EXPECT_EQ(config(), read_file(std::string(KR_SOURCE_DIR) + "/tests/fixtures/options/config_after_visit.txt"));
}

TEST_F(Options, ASettingsWriteThatFailsIsLoggedAndTheScreenGoesOn) {
    // A single attempt, so the refused rename is not tried again before the write gives up.
    text_retry_attempts = 1;
    TEXTFILEHOOKS.rename = refusing_rename;
    open();
    click(OPT_AUDIODEFAULT);
    EXPECT_FALSE(ISERROR());
    EXPECT_GT(WARNINGCOUNTER(), 0);
    click(OPT_BACK);
    EXPECT_FALSE(ISERROR());
    EXPECT_EQ(DIALOGPROC, nullptr);
    // The rename is the step that would replace the settings file, so refusing it leaves the old
    // content whole. The list of names below shows that no half-finished file stays behind.
    EXPECT_EQ(config(), crlf({"// settings", "vsync: 0"}));
    EXPECT_EQ(names_in("."), (std::vector<std::string>{"campaign", "config.txt", "log.txt", "objectdef"}));
    EXPECT_NE(read_file("log.txt").find("settings not written"), std::string::npos);
}

namespace {

// The in-game menu as far as the options need it: it pushes them on its first frame and
// counts its own frames after that.
int32_t menu_frames = 0;
void ingame_menu_standin() {
    if (DIALOGSTATE == D_INIT) {
        // Set before the push, because DIALOGSTATE is shared by all screens: set afterwards, it
        // would overwrite the state the options start in.
        DIALOGSTATE = D_RUNNING;
        // Frames are counted only in the D_INIT state, so a count of 2 at the end means that the
        // menu was started anew once the options had closed.
        if (menu_frames++ == 0) DIALOGBEGIN(DO_OPTIONS);
    }
}

}  // namespace

TEST_F(Options, PushedOverTheInGameMenuLeavingReturnsToItWithTheGamePaused) {
    menu_frames = 0;
    PLAY.GAMEPAUSED = 16;
    PLAY.INGAMESTATE = IGS_RUNNING;
    DIALOGBEGIN(ingame_menu_standin);
    frame();  // the menu pushes the options
    ASSERT_EQ(DIALOGPROC, DO_OPTIONS);
    // The first frame ran only the menu, so the options need one of their own to build their
    // elements before the back button can be clicked.
    frame();
    click(OPT_BACK);
    EXPECT_EQ(DIALOGPROC, ingame_menu_standin);
    // The menu is the one screen left, at the bottom of the stack.
    EXPECT_EQ(DIALOGSTACKTOP, 0);
    EXPECT_EQ(PLAY.INGAMESTATE, IGS_RUNNING);
    EXPECT_EQ(PLAY.GAMEPAUSED, 16);
    frame();
    EXPECT_EQ(menu_frames, 2);
    EXPECT_EQ(DIALOGPROC, ingame_menu_standin);
}
