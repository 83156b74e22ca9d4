/*
 * Builds and runs the settings dialog. DO_OPTIONS gives screen_frame four routines: setup_options
 * sets the start values, build_options lays out the pages from the current globals, react answers
 * an element's id, and left_with supplies the result. A reaction reads the fields, stores them in
 * the globals, applies the change and, where the layout or the shown texts depend on it, calls
 * rebuild so that the dialog is made anew from those globals. A finished key capture takes a path
 * of its own, as id -2, and is stored in DO_OPTIONS. Calls to the window, display, vsync and
 * brightness go through OPTIONSHOOKS.
 */
#include "game/frontend/options.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/drawx.h"
#include "framework/fontx.h"
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/myvideo.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "game/campaign/gamefiles.h"
#include "game/frontend/menuframe.h"
#include "game/play/keybindings.h"
#include "game/play/settings.h"
#include "game/play/window.h"
#include "model/gamectrl.h"
#include "model/kormain.h"

// A row index with the group headings counted, not a function number. It lives outside the dialog
// because each rebuild makes the key list anew and needs the row back.
int32_t FOCUS = 0;
LISTTYP KEYROWFUNC{};

namespace {

// The real routines behind the hooks.
void real_border(bool BORDER) { SET_WINDOWBORDER(BORDER); }
void real_size(int32_t W, int32_t H) { SET_WINDOWSIZE(W, H); }
void real_pos(int32_t X, int32_t Y) { SET_WINDOWPOS(X, Y); }
void real_reset() { OPENGL_RESET(); }
void real_display() { CHANGE_DISPLAY(); }
void real_vsync(bool V) { SET_VSYNC(V); }
void real_query() { QUERY_BRIGHTNATIVE(); }
void real_restore() { RESTORE_BRIGHTNATIVE(); }
void real_bright(float B) { CHANGE_BRIGHTNESS(B); }

// The table is filled by position, so the order must follow the members of OPTIONS_HOOKS.
// real_size and real_pos have the same signature, and swapping them would still compile.
constexpr OPTIONS_HOOKS REALHOOKS = {real_border, real_size,  real_pos,     real_reset, real_display,
                                     real_vsync,  real_query, real_restore, real_bright};

// These are also the zero points of the size fields: build_display subtracts them and plan_window
// adds them again. A width field of 0 means 640 pixels, one of 640 means 1280.
constexpr int32_t MINWINDOWW = 640, MINWINDOWH = 400;
constexpr int32_t BORDERW = 40, BORDERH = 80;
constexpr int32_t SLIDERW = 200;
constexpr int32_t LISTW = 400;
constexpr int32_t PREVIEWSIZE = 150;
constexpr int32_t TABN = 4;

// Returns a copy, so a text that an element will point at has to be stored first, as TABCAPTIONS
// and CHECKTEXT do.
std::string txt(int32_t K) { return LTR[IL_OPTIONS + K]; }
std::string num(int64_t V) { return std::to_string(V); }

// A caption fitted into W pixels and padded to them on the right.
std::string column(const std::string& S, int32_t W) { return FILL_STRING(SHORTEN_STRING(S, "", W), W, false); }

// A write to the settings file that fails is logged; the screen goes on with the old file.
void write_setting(const std::string& KEY, const std::string& VALUE) {
    if (!rewrite_softly([&]() { WRITE_INI(FID_CFG, KEY, VALUE); })) LOGENTRY("settings key " + KEY + " not written");
}

// With a negative BRIGHTNATIVE nothing is applied, but BRIGHTUSER keeps the user's value.
void set_brightness() {
    if (BRIGHTNATIVE < 0) return;
    OPTIONSHOOKS.CHANGE_BRIGHTNESS(static_cast<float>(CALC_BRIGHTF(BRIGHTUSER)));
}

// The screen's texts that the elements point at: they must outlive the build.
std::string TABCAPTIONS[TABN];
// CKN has to stay last because it sizes CHECKTEXT. A new check box needs an index here and its
// text filled in build_options before the pages are built.
enum { CK_DEFAULT, CK_VSYNC, CK_RELATIVE, CK_BOUNDS, CK_CAMERA, CKN };
std::string CHECKTEXT[CKN];

}  // namespace

OPTIONS_HOOKS OPTIONSHOOKS = REALHOOKS;

void reset_options() {
    FOCUS = 0;
    KEYROWFUNC.fill(0);
    OPTIONSHOOKS = REALHOOKS;
}

// ---- the rows ----

std::string audio_row(const std::string& DEVICE) {
    // Only the first blank splits the text, so a name with blanks stays whole: "32 Front Speakers"
    // becomes "32 {75}Front Speakers{325}". Without a blank the whole text lands in the first
    // column and the second is empty.
    const size_t blank = DEVICE.find(' ');
    const std::string first = DEVICE.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : DEVICE.substr(blank + 1);
    return first + " {75}" + rest + "{325}";
}

// The widths repeat those in audio_row, 75 and 325, so that the captions stand over their columns;
// together they make up LISTW.
std::string audio_title() { return column(txt(21), 75) + column(txt(22), 325); }

std::string display_row(const std::string& DISPLAYNAME) { return " " + DISPLAYNAME + "{400}"; }

std::string key_title() { return column(txt(26), 200) + column(txt(27), 200); }

// The outer loop walks the groups and the inner one picks each group's functions in index order. k
// advances with each row added, so KEYROWFUNC[k] and text row first + k describe the same line; if
// the two got out of step, a captured key would go to another function.
int32_t add_key_rows(int32_t ROW, uint64_t& BLOCKED) {
    BLOCKED = 0;
    // An unknown row shows the bindings of row 0 instead of reading outside GAMECTRLKEY.
    if (ROW < 0 || ROW >= GAMECTRLROWN) ROW = 0;
    const int32_t first = TEXTBUFFN;
    int32_t k = 0;
    for (int32_t g = GCGROUP_MOVING; g <= GCGROUP_OTHER; g++) {
        const std::string group =
            g < GAMECTRLGROUPNAMELIST.N ? GAMECTRLGROUPNAMELIST.LIST[static_cast<size_t>(g)] : std::string();
        // Shifting a 64-bit value by 64 or more is undefined, so only headings in rows 0 to 63 get
        // a bit. A heading in row 9 sets 1 << 9 = 512.
        if (k < 64) BLOCKED |= uint64_t{1} << k;
        KEYROWFUNC[static_cast<size_t>(k++)] = NONE;
        TEXTBUFF_ADD(" " + group + "{Mb400}");
        for (int32_t f = 0; f < GAMECTRLFUNCN; f++) {
            if (GAMECTRLGROUP[f] != g) continue;
            // A name list shorter than the function table falls back to the built-in name. Group
            // headings have no such fallback and come out empty.
            const std::string name = f < GAMECTRLNAMELIST.N ? GAMECTRLNAMELIST.LIST[static_cast<size_t>(f)]
                                                            : std::string(GAMECTRLDEFNAME[f]);
            KEYROWFUNC[static_cast<size_t>(k++)] = f;
            TEXTBUFF_ADD(" " + name + "{g200} " + GET_KEYNAME(GAMECTRLKEY[ROW][static_cast<size_t>(f)]) + "{200}");
        }
    }
    // TEXTBUFF already holds the device and display rows when the key page is built, so the count
    // is the growth since the start, not TEXTBUFFN itself.
    return TEXTBUFFN - first;
}

int32_t default_row(int32_t ROW) { return ROW == 0 ? 0 : 1; }

bool bindings_differ(int32_t ROW) {
    if (ROW < 0 || ROW >= GAMECTRLROWN) return false;
    return GAMECTRLKEY[ROW] != GAMECTRLKEYSTD[default_row(ROW)];
}

bool store_captured_key(int32_t FUNC, int32_t CODE) {
    // Both values are used or shown as indices, so they are tested before the write. The NONE of a
    // heading row fails here, and so does a code equal to MAXKEYN.
    if (FUNC < 0 || FUNC >= GAMECTRLFUNCN || CODE < 0 || CODE >= MAXKEYN) return false;
    GAMECTRLKEY[binding_row()][static_cast<size_t>(FUNC)] = CODE;
    return true;
}

// ---- the window size ----

WINDOWPLANTYP plan_window(int32_t WVALUE, int32_t HVALUE, const SDL_Rect& DISPLAYRECT) {
    WINDOWPLANTYP p;
    // A display smaller than the least window still gets the least window.
    const int32_t maxw = std::max(MINWINDOWW, DISPLAYRECT.w), maxh = std::max(MINWINDOWH, DISPLAYRECT.h);
    // The sum is formed in 64 bits so that a huge field value cannot overflow before it is
    // clamped. On a display 1920 wide a field of 1300 gives 1940 and is held at 1920.
    p.W = static_cast<int32_t>(std::clamp<int64_t>(int64_t{WVALUE} + MINWINDOWW, MINWINDOWW, maxw));
    p.H = static_cast<int32_t>(std::clamp<int64_t>(int64_t{HVALUE} + MINWINDOWH, MINWINDOWH, maxh));
    p.SMODEWIN = num(p.W) + "x" + num(p.H);
    // Both directions must have the room. On a 1920 x 1080 display a window of 1880 x 1000 just
    // keeps its frame, with 40 and 80 left over, while 1881 x 1000 loses it.
    p.BORDER = int64_t{DISPLAYRECT.w} - p.W >= BORDERW && int64_t{DISPLAYRECT.h} - p.H >= BORDERH;
    // The display's own origin is added, so the window lands on that display: with x = 1920 and a
    // width of 1920, a window 1280 wide starts at 1920 + 320 = 2240.
    p.X = DISPLAYRECT.x + half_floor(DISPLAYRECT.w - p.W);
    p.Y = DISPLAYRECT.y + half_floor(DISPLAYRECT.h - p.H);
    return p;
}

PREVIEWRECTTYP preview_rect(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t NATIVEW, int32_t NATIVEH, int32_t PIXW,
                            int32_t PIXH) {
    PREVIEWRECTTYP r;
    r.CX = X + W / 2;
    r.CY = Y + H / 2;
    const int32_t larger = std::max(NATIVEW, NATIVEH);
    // A display without a size would mean a division by zero; the half sizes then stay 0 and the
    // rectangle shrinks to its centre point.
    if (larger <= 0) return r;
    // One factor from the cell's width serves both axes, which keeps the proportions and expects a
    // square cell. For 1920 x 1080 in a cell of 150 it is 0.078125: the display gets half sizes 75
    // and 42, a 1280 x 800 window 50 and 31.
    const double f = static_cast<double>(W) / larger;
    r.HALFW = ROUND_INT(PIXW / 2.0 * f);
    r.HALFH = ROUND_INT(PIXH / 2.0 * f);
    return r;
}

// A field value out of range is not refused but becomes the nearest allowed size, because
// everything here uses the plan and not the raw values. The GL reset waits until the window has
// its new frame, size and place.
void apply_window_size(int32_t WVALUE, int32_t HVALUE) {
    const WINDOWPLANTYP p = plan_window(WVALUE, HVALUE, VIDEONATIVRECT);
    VIDEOW = p.W;
    VIDEOH = p.H;
    SMODEWIN = p.SMODEWIN;
    OPTIONSHOOKS.SET_WINDOWBORDER(p.BORDER);
    OPTIONSHOOKS.SET_WINDOWSIZE(p.W, p.H);
    OPTIONSHOOKS.SET_WINDOWPOS(p.X, p.Y);
    write_setting("resolution_window", SMODEWIN);
    OPTIONSHOOKS.OPENGL_RESET();
    LOGENTRY("window size " + SMODEWIN);
}

// ---- devices ----

void choose_audio_device(int32_t ENTRY) {
    if (ENTRY < 0 || ENTRY >= AUDIODEVICENAMELIST.N || ENTRY == AUDIOENTRY) return;
    SOUNDSTOP(false, true);
    CLOSE_DEVICE();
    AUDIOENTRY = ENTRY;
    const std::string device = AUDIODEVICENAMELIST.LIST[static_cast<size_t>(ENTRY)];
    // The choice is stored before the device is opened, so it stands in AUDIOENTRY and has been
    // handed to the settings file even if the opening fails.
    write_setting("audio_device", device);
    OPEN_DEVICE(device);
    // An error from the opening ends the change here; the samples are sent and the voices reset
    // only with a device open.
    if (ISERROR()) return;
    TRANSFERSAMPLES();
    if (ISERROR()) return;
    SOURCEFXRESET();
    LOGENTRY("audio device " + device);
}

void choose_display(int32_t ENTRY) {
    if (ENTRY < 0 || ENTRY >= DISPLAYNAMELIST.N || ENTRY == DISPLAYENTRY) return;
    // The old display must get its own brightness back before CHANGE_DISPLAY leaves it. On the new
    // one the native brightness is queried first, because set_brightness tests BRIGHTNATIVE.
    OPTIONSHOOKS.RESTORE_BRIGHTNATIVE();
    DISPLAYENTRY = ENTRY;
    DISPLAY = DISPLAYNAMELIST.LIST[static_cast<size_t>(ENTRY)];
    SDISPLAY = DISPLAY;
    if (!rewrite_softly([]() { OPTIONSHOOKS.CHANGE_DISPLAY(); })) LOGENTRY("settings of the display not written");
    if (ISERROR()) return;
    OPTIONSHOOKS.QUERY_BRIGHTNATIVE();
    set_brightness();
}

// ---- the hooks ----

namespace {

// FIRST and LAST are both included, and the first text takes the headline colour. Texts 65 to 67
// give three lines; a longer range is cut at TOOLTIPTEXTMAXN.
void tooltip(int32_t FIRST, int32_t LAST) {
    TOOLTIPSIDE = 2;
    TOOLTIPALIGN = -1;
    TOOLTIPMARGIN = FONTH / 2;
    TOOLTIPTEXTN = 0;
    for (int32_t k = FIRST; k <= LAST && TOOLTIPTEXTN < TOOLTIPTEXTMAXN; k++) {
        TOOLTIPTEXT[TOOLTIPTEXTN] = txt(k);
        TOOLTIPCOLOR[TOOLTIPTEXTN] = k == FIRST ? C_HEADLINE : C_BAR_NEUTRAL;
        TOOLTIPTEXTN++;
    }
}

}  // namespace

void RECORDTOOLTIPS(int32_t) { tooltip(65, 67); }
void VSYNCTOOLTIPS(int32_t) { tooltip(136, 139); }

void DRAW_ELEMENT_CNT_BG_DATA(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    // Element coordinates grow downwards, those of QUAD upwards, hence VIEW.H minus y. With VIEW.H
    // 600, Y 10 and H 20 the edges lie at 592 and 568, including the margin of 2.
    QUAD(e.X - 2, VIEW.H - (e.Y - 2), e.X + e.W + 2, VIEW.H - (e.Y + e.H + 2), C_ELEMENT_BG_NORMAL);
}

void DRAW_RADIO_CONTENT_DATA(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    if (e.P == nullptr) return;
    // j counts texts and j - FIRST counts cells: with FIRST 3 and VIEWN 4, texts 3 to 6 go to
    // cells 0 to 3. The test against N ends the loop early when fewer texts remain.
    for (int32_t j = e.FIRST; j < e.N && j < e.FIRST + e.VIEWN; j++) {
        const bool chosen = j == e.V;
        int32_t cx = 0, cy = 0;
        GET_CELLXY(DIALOGOBJ, j - e.FIRST, cx, cy);
        PAINT_CELL(DIALOGOBJ, j - e.FIRST, chosen ? C_HEADLINE : C_BLACK);
        const std::string& s = e.P[j];
        PUT_TEXT(cx + half_floor(e.CELLW - TEXT_LENGTH(s)), VIEW.H - (cy + FONTH), chosen ? C_BLACK : C_HEADLINE, s);
    }
}

// Selects the clicked row and starts a key capture by naming the list in DIALOGCATCHOBJ; the
// result reaches DO_OPTIONS later as id -2. A click on a heading or outside the rows returns
// without the sound.
void CLICK_LIST_KEYMAP(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    if (e.CELLED) {
        const int32_t row = GET_CELLINDEX(DIALOGOBJ, MOUSEX, MOUSEY);
        if (row < 0 || item_blocked(DIALOGOBJ, row)) return;
        e.V = row;
        DIALOGCATCHOBJ = DIALOGOBJ;
        // The click and any waiting key are dropped, so the capture begins without input left over
        // from before it.
        MOUSEBUT = 0;
        CLEAR_KEY();
    }
    SOUNDPLAY(MOUSECLICKSOUND);
}

void DRAWWINDOWDIM(int32_t, int32_t X, int32_t Y, int32_t W, int32_t H) {
    const int32_t nw = VIDEONATIVRECT.w, nh = VIDEONATIVRECT.h;
    const int32_t setw = GET_DIALOG(OPT_WINW) + MINWINDOWW, seth = GET_DIALOG(OPT_WINH) + MINWINDOWH;
    auto box = [&](int32_t PW, int32_t PH, const COLORTYP& C) {
        const PREVIEWRECTTYP r = preview_rect(X, Y, W, H, nw, nh, PW, PH);
        QUAD(r.CX - r.HALFW, VIEW.H - (r.CY - r.HALFH), r.CX + r.HALFW, VIEW.H - (r.CY + r.HALFH), C);
    };
    // Painted from back to front: the display, the window in use, then the size now in the fields.
    // The last is stippled so that the others show through, and it follows the sliders before
    // anything is applied.
    box(nw, nh, C_BLACK);
    box(VIDEOW, VIDEOH, C_BAR_WRECK);
    dialog_gl.STIPPLEPATTERN(STIPPLE1);
    dialog_gl.STIPPLE(true);
    box(setw, seth, C_BAR_NEUTRAL);
    // Stippling is a lasting drawing state; left on, it would pattern whatever is drawn next.
    dialog_gl.STIPPLE(false);
}

// ---- the dialog ----

namespace {

int32_t page() { return DIALOGINOUT & 0xFF; }

void line() { INSERT_CR(-1, -1, -1, -1, false); }

// The box is a check element with a single row, so its state is bit 0 of the value, the bit
// checked_on reads back.
void check(int32_t ID, int32_t TEXT, bool VALUE) {
    INSERT_CHECK(ID, "", &CHECKTEXT[TEXT], 1, VALUE ? 1 : 0, 0, false, false);
    line();
}

// N counts the values, so 0 to 255 needs 256, and OFFSET shifts only the number shown. The
// reactions listen to the slider's id but read the number field; the two window sliders have no
// reaction, and their values wait for the apply button.
void number_slider(int32_t ID, int32_t SLIDERID, int32_t CAPTION, int32_t N, int32_t V, int32_t OFFSET,
                   int32_t DIGITS) {
    INSERT_NUMBER(ID, CAPTION < 0 ? "" : txt(CAPTION), nullptr, N, V, OFFSET, DIGITS, 0, false);
    INSERT_SLIDEBAR(SLIDERID, true, SLIDERW);
    line();
}

void separator(int32_t K) { BEGIN_SEPARATOR(txt(K)); }
void end_separator() {
    END_FRAME();
    line();
}

void build_audio() {
    BEGIN_CLUSTER();
    separator(1);
    // A gain of 0.2 becomes 51 here, and the reaction turns 51 / 255 back into 0.2.
    number_slider(OPT_VOLUME, OPT_VOLUMESLIDER, 2, 256, ROUND_INT(GAINNONMUSIC * 255.0), 0, 3);
    end_separator();
    separator(20);
    check(OPT_AUDIODEFAULT, CK_DEFAULT, AUDIODEFAULT);
    // The list exists only while the default device is off, which is why switching the box makes
    // react rebuild the dialog.
    if (!AUDIODEFAULT) {
        const int32_t first = TEXTBUFFN;
        for (int32_t i = 0; i < AUDIODEVICENAMELIST.N; i++)
            TEXTBUFF_ADD(audio_row(AUDIODEVICENAMELIST.LIST[static_cast<size_t>(i)]));
        const int32_t n = TEXTBUFFN - first;
        // With no rows the entry would index nothing, so -1 is passed as the selection.
        INSERT_LIST(OPT_AUDIOLIST, audio_title(), &TEXTBUFF[first], n, n > 0 ? AUDIOENTRY : -1, 4, LISTW, nullptr);
        INSERT_SLIDEBAR(OPT_AUDIOSCROLL, false, 0);
        // With no device listed there is nothing to choose.
        if (n == 0) SET_SELECTABLE(OPT_AUDIOLIST, false);
        line();
    }
    end_separator();
    END_FRAME();
    line();
}

void build_display() {
    BEGIN_CLUSTER();
    separator(5);
    const int32_t first = TEXTBUFFN;
    for (int32_t i = 0; i < DISPLAYNAMELIST.N; i++)
        TEXTBUFF_ADD(display_row(DISPLAYNAMELIST.LIST[static_cast<size_t>(i)]));
    const int32_t n = TEXTBUFFN - first;
    INSERT_LIST(OPT_DISPLAYLIST, txt(22), &TEXTBUFF[first], n, n > 0 ? DISPLAYENTRY : -1, 2, LISTW, nullptr);
    INSERT_SLIDEBAR(OPT_DISPLAYSCROLL, false, 0);
    if (n == 0) SET_SELECTABLE(OPT_DISPLAYLIST, false);
    line();
    end_separator();

    separator(32);
    // Fields start at 0, so the range -100 to 100 is moved up by 100: a BRIGHTUSER of -30 is
    // stored as 70, shown as -30 and brought back by the reaction's - 100.
    number_slider(OPT_BRIGHT, OPT_BRIGHTSLIDER, -1, 201, std::clamp(BRIGHTUSER, -100, 100) + 100, -100, 4);
    // Where the platform cannot set the brightness a control would have no effect.
    if (BRIGHTNATIVE < 0) {
        SET_SELECTABLE(OPT_BRIGHT, false);
        SET_SELECTABLE(OPT_BRIGHTSLIDER, false);
    }
    end_separator();

    separator(8);
    check(OPT_VSYNC, CK_VSYNC, VSYNC);
    DIALOGOBJARRAY[FIND_OBJ(OPT_VSYNC)].FORMTOOLTIPS = VSYNCTOOLTIPS;
    end_separator();

    separator(4);
    INSERT_IMG(OPT_PREVIEW, "", DRAWWINDOWDIM, true, 0, PREVIEWSIZE, PREVIEWSIZE);
    line();
    // The span is what the display offers beyond the least window; both ends count, so the field
    // has one value more. 1920 gives 1280 and 1281 values; a display below 640 gives 0 and a
    // single value.
    const int32_t spanw = std::max(0, VIDEONATIVRECT.w - MINWINDOWW),
                  spanh = std::max(0, VIDEONATIVRECT.h - MINWINDOWH);
    number_slider(OPT_WINW, OPT_WINWSLIDER, 51, spanw + 1, std::clamp(VIDEOW - MINWINDOWW, 0, spanw), MINWINDOWW, 5);
    number_slider(OPT_WINH, OPT_WINHSLIDER, 52, spanh + 1, std::clamp(VIDEOH - MINWINDOWH, 0, spanh), MINWINDOWH, 5);
    INSERT_BUTTON(OPT_WINAPPLY, txt(25), true);
    line();
    end_separator();
    END_FRAME();
    line();
}

void build_keys() {
    BEGIN_CLUSTER();
    separator(9);
    const int32_t row = binding_row();
    uint64_t blocked = 0;
    // The buttons stand above the list: the list's help opens below it and would hide them.
    const bool differ = bindings_differ(row);
    INSERT_BUTTON(OPT_KEYRESET, txt(10), differ);
    if (DEVMODE) INSERT_BUTTON(OPT_KEYSTORE, txt(11), differ);
    line();
    const int32_t first = TEXTBUFFN;
    const int32_t n = add_key_rows(row, blocked);
    INSERT_LIST(OPT_KEYLIST, key_title(), &TEXTBUFF[first], n, FOCUS, 16, LISTW, nullptr);
    // From here GET_DIALOG on this list yields the function of the selected row through
    // KEYROWFUNC, while GET_DIALOGDIRECT yields the row itself.
    MAKE_INDIRECT(&KEYROWFUNC);
    // This works only while the list is the newest element, so it has to come before the slide bar
    // is inserted.
    DIALOGOBJTYP& list = DIALOGOBJARRAY[DIALOGOBJN - 1];
    list.FORMTOOLTIPS = RECORDTOOLTIPS;
    list.ONCLICK = CLICK_LIST_KEYMAP;
    INSERT_SLIDEBAR(OPT_KEYSCROLL, false, 0);
    SET_BLOCKBITS(OPT_KEYLIST, blocked);
    line();
    end_separator();
    END_FRAME();
    line();
}

// The reactions of this page change only the running values; they reach the settings file through
// SAVE_CFG in leave.
void build_steering() {
    BEGIN_CLUSTER();
    separator(33);
    check(OPT_SCROLLBOUNDS, CK_BOUNDS, SCROLLBOUNDS);
    end_separator();
    separator(7);
    number_slider(OPT_SENS, OPT_SENSSLIDER, -1, 201, std::clamp(MSENS, -100, 100) + 100, -100, 4);
    end_separator();
    separator(28);
    check(OPT_MOVERELATIVE, CK_RELATIVE, MOVERELATIVE);
    end_separator();
    separator(30);
    number_slider(OPT_SHAKE, OPT_SHAKESLIDER, -1, 101, std::clamp(SCREENSHAKE, 0, 100), 0, 3);
    end_separator();
    separator(35);
    check(OPT_CROSSHAIRCAM, CK_CAMERA, CROSSHAIRCAM);
    end_separator();
    END_FRAME();
    line();
}

void build_options() {
    for (int32_t t = 0; t < TABN; t++) TABCAPTIONS[t] = txt(15 + t);
    CHECKTEXT[CK_DEFAULT] = txt(24);
    CHECKTEXT[CK_VSYNC] = txt(42);
    CHECKTEXT[CK_RELATIVE] = txt(29);
    CHECKTEXT[CK_BOUNDS] = txt(34);
    CHECKTEXT[CK_CAMERA] = txt(36);
    // The lists of three pages point into this one buffer, one behind the other. It is emptied
    // once per build, before the first page; emptying it between pages would overwrite rows
    // already in use.
    TEXTBUFFN = 0;

    BEGIN_DIALOG("", nullptr, true, VIEW.W, VIEW.H);
    BEGIN_GROUP("");
    DIALOGOBJARRAY[CURFRAME].DRAWCNTBG = MY_DRAW_BG;
    // The page byte can hold up to 255, so it is held to the tabs there are: 7 shows page 3.
    const int32_t shown = std::clamp(page(), 0, TABN - 1);
    BEGIN_TAB(OPT_TABS, TABCAPTIONS, TABN, shown);
    DIALOGOBJARRAY[CURFRAME].DRAWCNTEDGE = nullptr;
    DIALOGOBJTYP& tabs = DIALOGOBJARRAY[FIND_OBJ(OPT_TABS)];
    tabs.DRAWCNTCONTENT = DRAW_RADIO_CONTENT_DATA;
    tabs.DRAWCNTBG = DRAW_ELEMENT_CNT_BG_DATA;
    tabs.DRAGABLE = true;
    // The four pages are built on each pass, whichever is shown, and their order has to match the
    // captions and TOPTIONSPAGE.
    build_audio();
    build_display();
    build_keys();
    build_steering();
    END_FRAME();
    line();
    INSERT_BUTTON(OPT_BACK, LTR[IL_BACK], true);
    INSERT_CR(0, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(0, 0, -1, -1, false);
    END_DIALOG(0, 0);
    ASSIGN_RETESC(OPT_BACK, OPT_BACK);
}

void setup_options() {
    FOCUS = 0;
    // The page byte starts at 0, which opens the sound page; a device of 1 gives 256.
    DIALOGINOUT = STEERINGDEVICE << 8;
}

// Only asks for a new build. The new value must be in the globals by the time it runs, because
// build_options reads those.
void rebuild() { DIALOGSTATE = D_REINIT; }

bool checked_on(int32_t ID) { return (GET_DIALOG(ID) & 1) != 0; }

// A failed save is logged and does not hold the user here: react returns true in either case.
void leave() {
    if (!rewrite_softly([]() { SAVE_CFG(); })) LOGENTRY("settings not written");
}

// The reaction to element ID, run by the frame before the dialog is drawn; true when the screen
// is left.
bool react(int32_t ID) {
    const int32_t row = binding_row();
    switch (ID) {
        case OPT_TABS:
            // Replaces the page byte and keeps the device above it: 0x0102 with tab 3 chosen
            // becomes 0x0103.
            DIALOGINOUT = (DIALOGINOUT & ~0xFF) | (GET_DIALOG(OPT_TABS) & 0xFF);
            rebuild();
            break;
        case OPT_VOLUMESLIDER: VOLUMENONMUSIC(static_cast<float>(GET_DIALOG(OPT_VOLUME) / 255.0)); break;
        case OPT_AUDIODEFAULT:
            AUDIODEFAULT = checked_on(OPT_AUDIODEFAULT);
            write_setting("audio_default", AUDIODEFAULT ? "1" : "0");
            rebuild();
            break;
        case OPT_AUDIOLIST: {
            const int32_t choice = GET_DIALOG(OPT_AUDIOLIST);
            // choose_audio_device would ignore the same entry too; testing it here also spares the
            // rebuild.
            if (choice == AUDIOENTRY) break;
            choose_audio_device(choice);
            rebuild();
            break;
        }
        case OPT_DISPLAYLIST: {
            const int32_t choice = GET_DIALOG(OPT_DISPLAYLIST);
            if (choice == DISPLAYENTRY) break;
            choose_display(choice);
            rebuild();
            break;
        }
        case OPT_BRIGHTSLIDER:
            BRIGHTUSER = GET_DIALOG(OPT_BRIGHT) - 100;
            set_brightness();
            break;
        case OPT_VSYNC:
            VSYNC = checked_on(OPT_VSYNC);
            OPTIONSHOOKS.SET_VSYNC(VSYNC);
            write_setting("vsync", VSYNC ? "1" : "0");
            rebuild();
            break;
        case OPT_WINAPPLY:
            apply_window_size(GET_DIALOG(OPT_WINW), GET_DIALOG(OPT_WINH));
            rebuild();
            break;
        case OPT_KEYLIST: FOCUS = GET_DIALOGDIRECT(OPT_KEYLIST); break;
        case OPT_KEYRESET:
            GAMECTRLKEY[row] = GAMECTRLKEYSTD[default_row(row)];
            rebuild();
            break;
        case OPT_KEYSTORE:
            if (!DEVMODE) break;
            // Binding rows other than 0 share default row 1, so storing from one pad's row changes
            // what the other pads reset to.
            GAMECTRLKEYSTD[default_row(row)] = GAMECTRLKEY[row];
            if (!rewrite_softly([]() { SAVE_STDKEYS(); })) LOGENTRY("default bindings not written");
            rebuild();
            break;
        case OPT_SCROLLBOUNDS: SCROLLBOUNDS = checked_on(OPT_SCROLLBOUNDS); break;
        case OPT_SENSSLIDER:
            MSENS = GET_DIALOG(OPT_SENS) - 100;
            MOUSESENS(CALC_MSENSF(MSENS));
            break;
        case OPT_MOVERELATIVE: MOVERELATIVE = checked_on(OPT_MOVERELATIVE); break;
        case OPT_SHAKESLIDER:
            SCREENSHAKE = GET_DIALOG(OPT_SHAKE);
            // SCREENSHAKEF is the same setting as a fraction and has to change along with it: 35
            // gives 0.35.
            SCREENSHAKEF = SCREENSHAKE / 100.0;
            break;
        case OPT_CROSSHAIRCAM: CROSSHAIRCAM = checked_on(OPT_CROSSHAIRCAM); break;
        case OPT_BACK: leave(); return true;
        default: break;
    }
    return false;
}

// The page and the device stay for the caller.
int32_t left_with(int32_t) { return DIALOGINOUT; }

}  // namespace

void DO_OPTIONS() {
    const int32_t id = screen_frame({setup_options, build_options, react, left_with});
    // The end of a capture arrives as -2 and not as an element's id. The row is saved in FOCUS
    // before the rebuild, so the new list opens where the user was.
    if (id == -2) {
        const int32_t code = GET_CATCHVAL();
        FOCUS = GET_DIALOGDIRECT(OPT_KEYLIST);
        // A capture that brought no key code leaves the binding as it was.
        if (store_captured_key(GET_DIALOG(OPT_KEYLIST), code)) LOGENTRY("key bound: " + GET_KEYNAME(code));
        rebuild();
    }
}
