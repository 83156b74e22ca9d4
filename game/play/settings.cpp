// The user's settings and key bindings (config.txt), the default bindings (objectdef/stdkeys.txt),
// and the line helpers every file of the game layer is read and rewritten with.
#include "game/play/settings.h"

#include <cmath>
#include <string>

#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/myvideo.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "game/campaign/gamefiles.h"
#include "game/play/keybindings.h"
#include "game/play/window.h"
#include "model/kormain.h"

// Holds the user's settings as globals and moves them between memory, config.txt and the display.
// LOAD_CFG and read_display_settings fill the globals, SAVE_CFG writes the settings file from
// them, and CHANGE_DISPLAY applies the display ones and stores them at once. Key codes sit in
// rows: row 0 has its own defaults, and row i + 1 belongs to the joystick at position i of
// JOYSTICKGUIDLIST. LOAD_STDKEYS has to run before LOAD_CFG, because it overwrites the rows in use
// and supplies the fallbacks for bindings the file lacks. The joystick list must also be filled by
// then, since it decides how many rows are read.
bool AUDIODEFAULT = true;
bool FULLSCREEN = false;
bool VSYNC = false;
int32_t BRIGHTUSER = 0;
std::string SDISPLAY = "?";
std::string SMODEFULL = "?";
std::string SMODEWIN = "?";
// In percent: SCREENSHAKEF is this value over 100 and has to change along with it, so 100 means a
// factor of 1.0.
int32_t SCREENSHAKE = 100;
bool MOVERELATIVE = false;
bool CROSSHAIRCAM = false;
// A signed step around 0, which CALC_MSENSF turns into the factor; 0 gives factor 1.
int32_t MSENS = 0;
bool SCROLLBOUNDS = false;

// Changes memory only: the settings file keeps its old values until something is written, and the
// key bindings are not touched.
void reset_settings() {
    AUDIODEFAULT = true;
    FULLSCREEN = false;
    VSYNC = false;
    BRIGHTUSER = 0;
    SDISPLAY = SMODEFULL = SMODEWIN = "?";
    SCREENSHAKE = 100;
    SCREENSHAKEF = 1.0;
    MOVERELATIVE = false;
    CROSSHAIRCAM = false;
    MSENS = 0;
    SCROLLBOUNDS = false;
}

namespace {

std::string num(int64_t V) { return std::to_string(V); }
std::string file_name(int32_t FID) { return FILES[FID].FNAME; }

// "1" for true, "0" for false, as every switch of the settings file is written.
std::string bit(bool B) { return B ? "1" : "0"; }

// Exactly "1" counts as true; any other text, "true" included, reads as false.
bool read_ini_bool(const std::string& KEY, const std::string& DEFAULT) {
    return READ_INI(FID_CFG, KEY, DEFAULT) == "1";
}

// A key code read from a file: -1 stays unbound, anything the input unit cannot hold becomes
// unbound with a warning.
int32_t file_keycode(int32_t CODE, const std::string& WHERE) {
    if (CODE == NONE) return NONE;
    return checked_keycode(CODE, WHERE);
}

// Slot 0 falls back to default row 0 and every other slot to row 1, the pad defaults. Slot 3, for
// example, reads the key named after the function with a 3 appended, and takes row 1 when the file
// has none.
int32_t binding_value(int32_t SLOT, int32_t J) {
    const std::string key = GAMECTRLDEFNAME[J] + num(SLOT);
    const int32_t fallback = GAMECTRLKEYSTD[SLOT == 0 ? 0 : 1][static_cast<size_t>(J)];
    return file_keycode(read_ini_int(FID_CFG, key, fallback), "file " + file_name(FID_CFG) + " key " + key);
}

// An index outside the list, such as one for a device not chosen yet, gives NONEYET instead of
// reading past the end.
std::string list_entry(const STRINGLIST& L, int32_t I, const std::string& NONEYET) {
    if (I < 0 || I >= L.N) return NONEYET;
    return L.LIST[static_cast<size_t>(I)];
}

// The position of the steering joystick's GUID + 1, as the settings store the device.
int32_t steering_slot() {
    // STEERINGDEVICE counts from 1 with 0 for none, hence the - 1 into JOYSTICKLIST; the result
    // counts the same way, but over the remembered GUIDs.
    if (STEERINGDEVICE < 1 || STEERINGDEVICE > JOYSTICKN) return 0;
    int32_t c = JOYSTICKLIST[STEERINGDEVICE - 1].CONFIGINDEX;
    return c < 0 ? 0 : c + 1;
}

}  // namespace

// ---- the settings file ----

void LOAD_CFG() {
    AUDIOCHANNELCLAIM = read_ini_int(FID_CFG, "channel_claim", 256);
    int32_t volume = read_ini_int(FID_CFG, "volume_sound", 128);
    // An out-of-range volume is pulled to the nearer end after the warning: 300 becomes 255, -5
    // becomes 0. The gain below therefore stays within 0 .. 1.
    if (volume < 0 || volume > 255) {
        DOWARNING("file " + file_name(FID_CFG) + ": volume_sound " + num(volume) + " outside 0 .. 255");
        volume = volume < 0 ? 0 : 255;
    }
    GAINNONMUSIC = static_cast<float>(volume / 255.0);
    SCREENSHAKE = read_ini_int(FID_CFG, "shake_factor", 100);
    SCREENSHAKEF = SCREENSHAKE / 100.0;
    MOVERELATIVE = read_ini_bool("move_relative", "0");
    CROSSHAIRCAM = read_ini_bool("crosshair_camera", "0");
    MSENS = read_ini_int(FID_CFG, "mouse_speed", 0);
    // The stored step has no effect by itself; the input unit is handed the factor made from it.
    MOUSESENS(CALC_MSENSF(MSENS));
    SCROLLBOUNDS = read_ini_bool("scroll_bounds", "0");
    if (ISERROR()) return;

    // The file names the device by its GUID position; it steers only while it is attached.
    int32_t slot = read_ini_int(FID_CFG, "steering_device", 0);
    STEERINGDEVICE = 0;
    // Two numberings meet here: slot 2 means the second remembered GUID, LIST[1]; if that pad is
    // attached as device 0, STEERINGDEVICE becomes 1. A slot off the list or a pad not attached
    // leaves it 0.
    if (slot >= 1 && slot <= JOYSTICKGUIDLIST.N) {
        int32_t d = GET_INDEXFROMGUID(JOYSTICKGUIDLIST.LIST[static_cast<size_t>(slot - 1)]);
        if (d >= 0) STEERINGDEVICE = d + 1;
    }

    // Row 0 plus one row per remembered joystick, hence <= N: two GUIDs make rows 0, 1 and 2.
    // SAVE_CFG uses the same bounds, so what it writes is what is read here.
    for (int32_t s = 0; s <= JOYSTICKGUIDLIST.N && s < GAMECTRLSPAREROW; s++) {
        for (int32_t j = 0; j < GAMECTRLFUNCN; j++) {
            GAMECTRLKEY[s][static_cast<size_t>(j)] = binding_value(s, j);
            if (ISERROR()) return;
        }
    }
}

// The display part is separate from LOAD_CFG, which leaves these globals alone. A key missing from
// the file gives the same value as reset_settings.
void read_display_settings() {
    FULLSCREEN = false;
    LOGENTRY("desired fullscreen flag loaded");
    VSYNC = READ_INI(FID_CFG, "vsync", "0") == "1";
    LOGENTRY("desired vsync flag loaded");
    BRIGHTUSER = read_ini_int(FID_CFG, "brightness", 0);
    SMODEFULL = READ_INI(FID_CFG, "resolution_fullscreen", "?");
    SMODEWIN = READ_INI(FID_CFG, "resolution_window", "?");
    LOGENTRY("desired resolution loaded");
    SDISPLAY = READ_INI(FID_CFG, "display", "?");
    LOGENTRY("desired display loaded");
}

// Writes the file from the globals and device lists as they stand, so they must be loaded before
// this is called. The display name comes from the list entry chosen by DISPLAYENTRY, not from
// SDISPLAY.
void SAVE_CFG() {
    rewrite_file(FID_CFG, FID_TMP0, true, []() {
        const int32_t g = JOYSTICKGUIDLIST.N;
        rewrite_line("audio_default: " + bit(AUDIODEFAULT));
        rewrite_line("audio_device: " + list_entry(AUDIODEVICENAMELIST, AUDIOENTRY, "?"));
        rewrite_line("channel_claim: " + num(AUDIOCHANNELCLAIM));
        // Rounding undoes the division in LOAD_CFG: 128 is held as about 0.502 and comes back as
        // 128, so repeated loading and saving does not let the volume drift.
        rewrite_line("volume_sound: " + num(ROUND_INT(GAINNONMUSIC * 255.0)));
        rewrite_line("//");
        rewrite_line("display: " + list_entry(DISPLAYNAMELIST, DISPLAYENTRY, "?"));
        rewrite_line("fullscreen: " + bit(FULLSCREEN));
        rewrite_line("vsync: " + bit(VSYNC));
        rewrite_line("brightness: " + num(BRIGHTUSER));
        rewrite_line("resolution_fullscreen: " + SMODEFULL);
        rewrite_line("resolution_window: " + SMODEWIN);
        rewrite_line("//");
        rewrite_line("shake_factor: " + num(SCREENSHAKE));
        rewrite_line("//");
        rewrite_line("move_relative: " + bit(MOVERELATIVE));
        rewrite_line("//");
        rewrite_line("crosshair_camera: " + bit(CROSSHAIRCAM));
        rewrite_line("//");
        rewrite_line("mouse_speed: " + num(MSENS));
        rewrite_line("//");
        rewrite_line("scroll_bounds: " + bit(SCROLLBOUNDS));
        rewrite_line("//");
        rewrite_line("steering_device: " + num(steering_slot()));
        rewrite_line("//");
        rewrite_line("joystick_number: " + num(g));
        rewrite_line("//");
        for (int32_t i = 0; i < g; i++) {
            // The joystick keys count from 0 but the binding rows from 1: the pad of
            // joystick_guid0 has its bindings under names ending in 1.
            rewrite_line("joystick_guid" + num(i) + ": " + JOYSTICKGUIDLIST.LIST[static_cast<size_t>(i)]);
            rewrite_line("joystick_axis" + num(i) + ": " + num(JOYSTICKCONFIGLIST[i].STEERINGAXIS));
            rewrite_line("joystick_exchange" + num(i) + ": " + num(JOYSTICKCONFIGLIST[i].STEERINGEXCHANGE));
        }
        for (int32_t s = 0; s <= g && s < GAMECTRLSPAREROW; s++) {
            rewrite_line("//");
            for (int32_t j = 0; j < GAMECTRLFUNCN; j++)
                rewrite_line(GAMECTRLDEFNAME[j] + num(s) + ": " + num(GAMECTRLKEY[s][static_cast<size_t>(j)]));
        }
        return true;
    });
}

// ---- default bindings ----

void LOAD_STDKEYS() {
    if (!open_data_file(FID_KEY, false)) return;
    const int32_t wanted = GAMECTRLSTDN * GAMECTRLFUNCN;
    int32_t read = 0;
    bool ended = false;
    try {
        std::string line;
        for (int32_t r = 0; r < GAMECTRLSTDN; r++) {
            for (int32_t j = 0; j < GAMECTRLFUNCN; j++) {
                int32_t& code = GAMECTRLKEYSTD[r][static_cast<size_t>(j)];
                // Set before reading, so that after a premature end the remaining functions are
                // unbound rather than left with old codes.
                code = NONE;
                if (ended || !read_data_line(FID_KEY, line)) {
                    if (!ended)
                        DOWARNING("file " + file_name(FID_KEY) + " ends after " + num(read) + " of " + num(wanted) +
                                  " key codes");
                    // The loops run on to clear the remaining codes, while the flag stops further
                    // reads and keeps the warning to one.
                    ended = true;
                    continue;
                }
                read++;
                std::string field;
                GETS(line, field);
                field = trim_blanks(field);
                const std::string where = "file " + file_name(FID_KEY) + " value " + num(read);
                if (!parse_int32(field, code)) {
                    DOWARNING(where + ": \"" + field + "\" is not a key code");
                    code = 0;
                } else {
                    code = file_keycode(code, where);
                }
            }
            GAMECTRLKEY[r] = GAMECTRLKEYSTD[r];
        }
    } catch (const TextIoError& e) {
        // Rows finished before the read error stay in force; the pad rows filled at the end are
        // not reached.
        TEXT_CLOSE(FID_KEY);
        DOERROR(io_message(FID_KEY, e));
        return;
    }
    TEXT_CLOSE(FID_KEY);
    // Every pad row starts from the pad defaults, also the rows of pads not known yet.
    for (int32_t s = GAMECTRLSTDN; s < GAMECTRLROWN; s++) GAMECTRLKEY[s] = GAMECTRLKEYSTD[1];
}

// Codes go out row by row and function by function, the order LOAD_STDKEYS assigns them in;
// changing one loop without the other would shift every binding.
void SAVE_STDKEYS() {
    rewrite_file(FID_KEY, FID_TMP0, false, []() {
        for (int32_t r = 0; r < GAMECTRLSTDN; r++) {
            rewrite_line("//");
            rewrite_line("// configuration #" + num(r + 1));
            for (int32_t j = 0; j < GAMECTRLFUNCN; j++) {
                std::string name = list_entry(GAMECTRLNAMELIST, j, "");
                rewrite_line("// " + (name.empty() ? std::string(GAMECTRLDEFNAME[j]) : name));
                rewrite_line(num(GAMECTRLKEYSTD[r][static_cast<size_t>(j)]));
            }
        }
        return true;
    });
}

// ---- the display ----

void CHANGE_DISPLAY() {
    MOUNT_DISPLAY(SMODEFULL, SMODEWIN, FULLSCREEN);
    if (ISERROR()) return;
    TOGGLE_FULLSCREEN(false);
    int32_t w = 0, h = 0, hz = 0;
    EVAL_RESOLUTION(SMODEWIN, w, h, hz);
    SET_WINDOWBORDER(BORDER_SPACE(w, h, 40, 80));
    SET_WINDOWSIZE(w, h);
    // Centres the window on the display's native rectangle: 1280 wide on 1920 starts 320 from its
    // left edge. The rectangle's own x and y keep it on that display.
    SET_WINDOWPOS(VIDEONATIVRECT.x + (VIDEONATIVRECT.w - w) / 2, VIDEONATIVRECT.y + (VIDEONATIVRECT.h - h) / 2);
    EVAL_RESOLUTION(SMODEFULL, w, h, hz);
    SET_DISPLAYMODE(w, h, hz);
    TOGGLE_FULLSCREEN(FULLSCREEN);
    SDISPLAY = DISPLAY;
    WRITE_INI(FID_CFG, "display", SDISPLAY);
    WRITE_INI(FID_CFG, "resolution_fullscreen", SMODEFULL);
    WRITE_INI(FID_CFG, "resolution_window", SMODEWIN);
    if (ISERROR()) return;
    OPENGL_RESET();
}

// ---- factors ----

double CALC_MSENSF(int32_t V) {
    if (V > 0) return 1 + 0.03 * V;
    if (V < 0) return 1 - 0.0075 * std::abs(static_cast<double>(V));
    return 1;
}

// Same shape as CALC_MSENSF with a gentler rise: 100 gives 2, -100 gives 0.25.
long double CALC_BRIGHTF(int32_t V) {
    if (V > 0) return 1 + 0.01L * V;
    if (V < 0) return 1 - 0.0075L * std::fabs(static_cast<long double>(V));
    return 1;
}

// ---- joysticks the settings remember ----

int32_t read_known_joysticks(std::string* GUIDS) {
    int32_t n = read_ini_int(FID_CFG, "joystick_number", 0);
    if (n < 0 || n > JOYSTICKGUIDMAXN) {
        DOWARNING("file " + file_name(FID_CFG) + ": joystick_number " + num(n) + " outside 0 .. " +
                  num(JOYSTICKGUIDMAXN));
        n = n < 0 ? 0 : JOYSTICKGUIDMAXN;
    }
    for (int32_t i = 0; i < n && !ISERROR(); i++) {
        // An entry without a GUID gets a made-up name such as "j2", so the positions of the later
        // ones do not shift.
        GUIDS[i] = READ_INI(FID_CFG, "joystick_guid" + num(i), "j" + num(i));
        int32_t axis = read_ini_int(FID_CFG, "joystick_axis" + num(i), 0);
        int32_t exchange = read_ini_int(FID_CFG, "joystick_exchange" + num(i), 1);
        set_joystickconfig(i, axis, exchange);
    }
    LOGENTRY("known joysticks: " + num(n));
    return n;
}

// KNOWN is the count the file already holds, as read_known_joysticks returns it; only entries from
// there on are added, so saved pads keep their settings. With KNOWN 1 and three GUIDs, entries 1
// and 2 are written, with binding rows 2 and 3.
void write_new_joysticks(int32_t KNOWN) {
    const int32_t g = JOYSTICKGUIDLIST.N;
    if (KNOWN < 0) KNOWN = 0;
    if (g <= KNOWN) return;
    WRITE_INI(FID_CFG, "joystick_number", num(g));
    for (int32_t i = KNOWN; i < g && !ISERROR(); i++) {
        const std::string& guid = JOYSTICKGUIDLIST.LIST[static_cast<size_t>(i)];
        LOGENTRY("new joystick found: " + guid);
        WRITE_INI(FID_CFG, "joystick_guid" + num(i), guid);
        WRITE_INI(FID_CFG, "joystick_axis" + num(i), num(JOYSTICKCONFIGLIST[i].STEERINGAXIS));
        WRITE_INI(FID_CFG, "joystick_exchange" + num(i), num(JOYSTICKCONFIGLIST[i].STEERINGEXCHANGE));
        // A new pad starts from the pad defaults in memory as well as in the file, so both agree
        // without another load.
        GAMECTRLKEY[i + 1] = GAMECTRLKEYSTD[1];
        for (int32_t j = 0; j < GAMECTRLFUNCN && !ISERROR(); j++)
            WRITE_INI(FID_CFG, GAMECTRLDEFNAME[j] + num(i + 1), num(GAMECTRLKEYSTD[1][static_cast<size_t>(j)]));
    }
}
