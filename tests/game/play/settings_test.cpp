// The settings file, its key/value access, the default key bindings and the joystick keys.
#include "game/play/settings.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/myinput.h"
#include "framework/myvideo.h"
#include "framework/sound.h"
#include "game/campaign/gamefiles.h"
#include "game/gamedir_fixture.h"
#include "game/play/keybindings.h"

namespace {

// The fixture runs the base folder setup first, so the files a test writes land in the prepared
// game folder, and then puts the key bindings back to their start values. Teardown goes the other
// way round: sound and video state are reset before the base class finishes. The tests change
// global settings directly, so these resets keep one test's values from reaching the next.
struct Settings : GameDir {
    void SetUp() override {
        GameDir::SetUp();
        reset_keybindings();
    }
    void TearDown() override {
        reset_sound();
        reset_myvideo();
        GameDir::TearDown();
    }
    // Returns the raw bytes, line breaks included, so comparisons against crlf also check the line
    // ends.
    static std::string config() { return read_file("config.txt"); }
};

// The standard rows as a stdkeys file holds them: row 0 codes 100 + j, row 1 codes 600 + j.
std::string stdkeys_file() {
    // The first line is a comment and must not use up a key slot. Each value line carries text
    // after a comma, which the loader has to ignore: "100, note" counts as 100.
    std::vector<std::string> lines = {"// our defaults"};
    for (int32_t r = 0; r < 2; r++)
        for (int32_t j = 0; j < GAMECTRLFUNCN; j++)
            lines.push_back(std::to_string((r == 0 ? 100 : 600) + j) + ", note");
    return crlf(lines);
}

}  // namespace

TEST_F(Settings, ReadIniFindsTheLineWhoseWholeKeyMatches) {
    // The last line is added outside crlf, so the file ends without a line break and the reader
    // must still return that value.
    write_file("config.txt", crlf({
                                 "// display: commented out",
                                 "audio_device: 2 display hub: left",
                                 "joystick_axis10: 7",
                                 "joystick_axis1: 3",
                                 "x+: 1",
                                 "vsync:\t 1 \t",
                                 "brightness: 50",
                                 "brightness: 60",
                                 "display: DP-1 X 0 Y 0",
                             }) + "last: no line break");
    struct Case {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"display", "DP-1 X 0 Y 0"},              // not the comment, not the audio device's value
        {"audio_device", "2 display hub: left"},  // a value keeps its own colons
        {"joystick_axis1", "3"},                  // a prefix of an earlier key
        {"joystick_axis10", "7"},
        {"joystick_axis", "default"},
        {"x", "default"},      // "x+" is another key
        {"vsync", "1"},        // blanks and tabs trimmed
        {"brightness", "50"},  // the first line wins
        {"last", "no line break"},
        {"", "default"},
    };
    // The fallback "default" occurs nowhere in the file, so getting it back proves that no line
    // matched.
    for (const Case& c : cases) EXPECT_EQ(READ_INI(FID_CFG, c.key, "default"), c.expected) << c.key;
    EXPECT_FALSE(ISERROR());
}

TEST_F(Settings, WriteIniReplacesOrAppendsAndKeepsEveryOtherLine) {
    // The new brightness value is longer than the old one, so the lines after it shift. The key x
    // has no line of its own, since "x+" is a different key.
    const std::vector<std::string> before = {"// settings",    "x+: 1",    "brightness: 5",
                                             "// about vsync", "vsync: 0", "// the end"};
    write_file("config.txt", crlf(before));
    WRITE_INI(FID_CFG, "vsync", "1");
    WRITE_INI(FID_CFG, "x", "2");
    WRITE_INI(FID_CFG, "brightness", "-20");
    // Replaced keys stay in their place, with the comment about vsync still above its line, and
    // the new key x goes to the end.
    EXPECT_EQ(config(),
              crlf({"// settings", "x+: 1", "brightness: -20", "// about vsync", "vsync: 1", "// the end", "x: 2"}));
    EXPECT_EQ(READ_INI(FID_CFG, "x+", ""), "1");
    EXPECT_EQ(READ_INI(FID_CFG, "x", ""), "2");
    // The listing is exact, so a scratch file left behind by one of the three rewrites would fail
    // here.
    EXPECT_EQ(names_in("."), (std::vector<std::string>{"campaign", "config.txt", "log.txt", "objectdef"}));
}

TEST_F(Settings, AMissingSettingsFileIsCreatedAndLogged) {
    // Reading is enough to create the file; the caller still gets the default it passed in.
    EXPECT_EQ(READ_INI(FID_CFG, "vsync", "0"), "0");
    EXPECT_TRUE(file_exists("config.txt"));
    EXPECT_TRUE(logged("file config.txt created"));
    std::filesystem::remove("config.txt");
    WRITE_INI(FID_CFG, "vsync", "1");
    // Writing to a missing file leaves just the new line, with no header or other keys.
    EXPECT_EQ(config(), "vsync: 1\r\n");
    EXPECT_FALSE(ISERROR());
}

TEST_F(Settings, TheScratchFileOfARewriteLivesBesideTheSettingsFile) {
    // The "-c" folder: the working folder is never written.
    std::filesystem::create_directories("user/cfg");
    // Moves the settings file to another folder. The scratch file has to follow, because the final
    // rename should stay within one folder.
    TEXT_CHDIR(FID_CFG, "user/cfg");
    write_file("user/cfg/config.txt", crlf({"vsync: 0"}));
    // Drops any renames recorded before this point, so the list holds just the two saves below.
    renames.clear();
    TEXTFILEHOOKS.rename = recording_rename;
    WRITE_INI(FID_CFG, "vsync", "1");
    SAVE_CFG();
    // WRITE_INI and SAVE_CFG each end in one rename of the scratch file over the settings file,
    // hence the same entry twice.
    EXPECT_EQ(renames, (std::vector<std::string>{"user/cfg/config.txt.tmp > user/cfg/config.txt",
                                                 "user/cfg/config.txt.tmp > user/cfg/config.txt"}));
    EXPECT_EQ(names_in("user/cfg"), std::vector<std::string>{"config.txt"});
    EXPECT_EQ(READ_INI(FID_CFG, "vsync", ""), "0");  // SAVE_CFG wrote the global again
    // The scratch entry is back as it was for the next user of it.
    EXPECT_EQ(FILES[FID_TMP0].DIRNAME, ".");
    EXPECT_EQ(FILES[FID_TMP0].FNAME, "temp.txt");
}

TEST_F(Settings, AFailedRewriteIsFatalAndKeepsTheOldFile) {
    write_file("config.txt", crlf({"vsync: 0", "brightness: 3"}));
    // With a single attempt the refused rename is reported straight away instead of being tried
    // again.
    text_retry_attempts = 1;
    TEXTFILEHOOKS.rename = refusing_rename;
    EXPECT_THROW(WRITE_INI(FID_CFG, "vsync", "1"), HalvornError);
    // The error names the scratch file, not the settings file. The rename is the step that
    // replaces the old content, so its failure leaves that content untouched, and the scratch file
    // is gone afterwards.
    EXPECT_EQ(error_message(), "file config.txt.tmp 5");
    EXPECT_EQ(config(), crlf({"vsync: 0", "brightness: 3"}));
    EXPECT_EQ(names_in("."), (std::vector<std::string>{"campaign", "config.txt", "log.txt", "objectdef"}));
}

TEST_F(Settings, ASettingsFolderThatDoesNotExistIsFatal) {
    // A missing file is created, but a missing folder is not: even a plain read stops with error
    // 3.
    TEXT_CHDIR(FID_CFG, "nowhere");
    EXPECT_THROW(READ_INI(FID_CFG, "vsync", "0"), HalvornError);
    EXPECT_EQ(error_message(), "file config.txt 3");
}

TEST_F(Settings, ScrambledSettingsAreReadAndRewrittenTheSameWay) {
    // With false the settings are kept in config.ctx instead of config.txt. The third write must
    // find the line of joystick_axis1 although joystick_axis10 begins with the same characters.
    set_installation(false);
    WRITE_INI(FID_CFG, "joystick_axis1", "3");
    WRITE_INI(FID_CFG, "joystick_axis10", "7");
    WRITE_INI(FID_CFG, "joystick_axis1", "4");
    EXPECT_TRUE(file_exists("config.ctx"));
    EXPECT_FALSE(file_exists("config.txt"));
    EXPECT_EQ(READ_INI(FID_CFG, "joystick_axis1", ""), "4");
    EXPECT_EQ(READ_INI(FID_CFG, "joystick_axis10", ""), "7");
    EXPECT_EQ(names_in("."), (std::vector<std::string>{"campaign", "config.ctx", "log.txt", "objectdef"}));
}

TEST_F(Settings, LoadCfgTakesValuesAndDefaults) {
    write_file("config.txt", crlf({"volume_sound: 128", "mouse_speed: -40", "shake_factor: 50", "move_relative: 1",
                                   "crosshair_camera: yes", "scroll_bounds: 1", "channel_claim: many"}));
    LOAD_CFG();
    // The file holds the volume as 0 to 255 and the global as a fraction, so 128 becomes about
    // 0.502.
    EXPECT_FLOAT_EQ(GAINNONMUSIC, 128.0f / 255.0f);
    EXPECT_EQ(MSENS, -40);
    // The factor is derived from mouse_speed during loading: -40 gives 0.7. The shake factor is
    // likewise derived, 50 giving 0.5.
    EXPECT_NEAR(MAUSF, 0.7, 1e-12);
    EXPECT_EQ(SCREENSHAKE, 50);
    EXPECT_DOUBLE_EQ(SCREENSHAKEF, 0.5);
    EXPECT_TRUE(MOVERELATIVE);
    EXPECT_FALSE(CROSSHAIRCAM);  // only "1" is true
    EXPECT_TRUE(SCROLLBOUNDS);
    // A value that is no number takes the key's default, not 0, and says so.
    EXPECT_EQ(AUDIOCHANNELCLAIM, 256);
    // The single warning belongs to channel_claim. The value "yes" for crosshair_camera counts as
    // false without a warning.
    EXPECT_EQ(WARNINGCOUNTER(), 1);
    EXPECT_TRUE(logged("WARNING: file config.txt: channel_claim \"many\" is not a number, 256 taken"));

    // An empty file: every default.
    write_file("config.txt", "");
    // Missing bindings are taken from the standard row, so the value 7 shows up in the live row
    // after loading.
    GAMECTRLKEYSTD[0].fill(7);
    LOAD_CFG();
    EXPECT_EQ(AUDIOCHANNELCLAIM, 256);
    EXPECT_FLOAT_EQ(GAINNONMUSIC, 128.0f / 255.0f);
    EXPECT_EQ(SCREENSHAKE, 100);
    EXPECT_FALSE(MOVERELATIVE);
    EXPECT_EQ(MSENS, 0);
    EXPECT_DOUBLE_EQ(MAUSF, 1.0);
    EXPECT_EQ(STEERINGDEVICE, 0);
    EXPECT_EQ(GAMECTRLKEY[0][GAMECTRL_FIRE], 7);
    // The counter stays at 1: missing keys are not worth a warning, and loading does not set the
    // counter back.
    EXPECT_EQ(WARNINGCOUNTER(), 1);
}

TEST_F(Settings, SaveCfgWritesTheWholeFileInItsOrder) {
    // SAVE_CFG builds the file from the globals alone, so the note and the unknown key vanish and
    // vsync takes the value of the global.
    write_file("config.txt", crlf({"// my notes", "unknown_key: 1", "vsync: 1"}));
    set_list(AUDIODEVICENAMELIST, {"64 Null Output"});
    AUDIOENTRY = 0;
    set_list(DISPLAYNAMELIST, {"Screen X 0 Y 0"});
    DISPLAYENTRY = 0;
    AUDIODEFAULT = false;
    AUDIOCHANNELCLAIM = 64;
    GAINNONMUSIC = 128.0f / 255.0f;
    VSYNC = false;
    BRIGHTUSER = 50;
    SMODEFULL = "> 1920x1080x60";
    SMODEWIN = "1280x720";
    SCREENSHAKE = 80;
    MOVERELATIVE = true;
    CROSSHAIRCAM = false;
    MSENS = -40;
    SCROLLBOUNDS = true;
    for (int32_t j = 0; j < GAMECTRLFUNCN; j++) GAMECTRLKEY[0][static_cast<size_t>(j)] = 100 + j;
    // An unbound control is written as -1, which loads back as unbound.
    GAMECTRLKEY[0][GAMECTRL_MENU] = NONE;
    SAVE_CFG();

    // The bare "//" lines separate the groups. No pad is known here, so nothing stands between the
    // last two of them.
    std::vector<std::string> expected = {"audio_default: 0",
                                         "audio_device: 64 Null Output",
                                         "channel_claim: 64",
                                         "volume_sound: 128",
                                         "//",
                                         "display: Screen X 0 Y 0",
                                         "fullscreen: 0",
                                         "vsync: 0",
                                         "brightness: 50",
                                         "resolution_fullscreen: > 1920x1080x60",
                                         "resolution_window: 1280x720",
                                         "//",
                                         "shake_factor: 80",
                                         "//",
                                         "move_relative: 1",
                                         "//",
                                         "crosshair_camera: 0",
                                         "//",
                                         "mouse_speed: -40",
                                         "//",
                                         "scroll_bounds: 1",
                                         "//",
                                         "steering_device: 0",
                                         "//",
                                         "joystick_number: 0",
                                         "//",
                                         "//"};
    // The digit after the control name is the binding row. With no known pads, row 0 is the one
    // that gets written.
    for (int32_t j = 0; j < GAMECTRLFUNCN; j++)
        expected.push_back(std::string(GAMECTRLDEFNAME[j]) +
                           "0: " + (j == GAMECTRL_MENU ? "-1" : std::to_string(100 + j)));
    EXPECT_EQ(config(), crlf(expected));

    // Without a device or display list the native choice is written, never a stray entry.
    FREE_STRINGLIST(AUDIODEVICENAMELIST);
    SAVE_CFG();
    EXPECT_EQ(READ_INI(FID_CFG, "audio_device", ""), "?");
}

// A test, or a second run in one process, starts from the program's own defaults after the
// resets: the file written then is the one a fresh program writes.
TEST_F(Settings, AfterTheResetsTheSettingsFileIsWrittenAsAtStart) {
    SAVE_CFG();
    const std::string fresh = config();
    VSYNC = true;
    SCREENSHAKE = 80;
    SMODEWIN = "1280x720";
    MSENS = -40;
    GAMECTRLKEY[0][GAMECTRL_MENU] = 77;
    JOYSTICKN = 1;
    STEERINGDEVICE = 1;
    SAVE_CFG();
    // Without this check the final comparison would also pass if none of the changes had reached
    // the file.
    ASSERT_NE(config(), fresh);

    // The changed globals are covered by these three resets together.
    reset_settings();
    reset_keybindings();
    reset_myinput();
    SAVE_CFG();
    EXPECT_EQ(config(), fresh);
}

TEST_F(Settings, BindingsOfEveryKnownPadRoundTripAndSlotsNeverMix) {
    // Eleven known pads: slots 1 and 10, 11 and 110 share their first characters.
    std::vector<std::string> guids;
    // Pad i uses binding row i + 1, because row 0 is the one used without a steering pad. Eleven
    // pads therefore fill rows 1 to 11.
    for (int32_t i = 0; i < 11; i++) guids.push_back("guid" + std::to_string(i));
    set_list(JOYSTICKGUIDLIST, guids);
    for (int32_t i = 0; i < 11; i++) set_joystickconfig(i, i % 3, i % 2);
    // Every row and control gets its own code, from 0 up to 11 * 29 + 28 = 347, so a mixed-up slot
    // shows as a wrong number.
    for (int32_t s = 0; s <= 11; s++)
        for (int32_t j = 0; j < GAMECTRLFUNCN; j++) GAMECTRLKEY[s][static_cast<size_t>(j)] = s * GAMECTRLFUNCN + j;
    SAVE_CFG();

    for (GAMECTRLKEYTYP& row : GAMECTRLKEY) row.fill(0);
    // These defaults lie above all saved codes, so a binding that was not found in the file cannot
    // pass as a loaded one.
    GAMECTRLKEYSTD[0].fill(1000);
    GAMECTRLKEYSTD[1].fill(1001);
    LOAD_CFG();
    for (int32_t s = 0; s <= 11; s++)
        for (int32_t j = 0; j < GAMECTRLFUNCN; j++)
            EXPECT_EQ(GAMECTRLKEY[s][static_cast<size_t>(j)], s * GAMECTRLFUNCN + j) << s << " " << j;
    // Rows beyond the known pads are neither read nor written.
    EXPECT_EQ(GAMECTRLKEY[12][0], 0);
    EXPECT_EQ(READ_INI(FID_CFG, "ctrl_ahead12", "none"), "none");
    // The joystick keys count pads from 0, so this is the eleventh pad: axis 10 % 3 = 1 and
    // exchange 10 % 2 = 0.
    EXPECT_EQ(READ_INI(FID_CFG, "joystick_axis10", ""), "1");
    EXPECT_EQ(READ_INI(FID_CFG, "joystick_exchange10", ""), "0");
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}

TEST_F(Settings, ABindingTheInputCannotHoldIsUnbound) {
    // Three different cases: 5000 is a number out of range and becomes unbound with a warning, -1
    // is unbound, and "escape" is no number and takes the standard key with a warning. ctrl_ahead0
    // is missing and takes the standard key silently.
    write_file("config.txt", crlf({"ctrl_fire0: 5000", "ctrl_ram0: -1", "ctrl_menu0: escape"}));
    GAMECTRLKEYSTD[0].fill(41);
    LOAD_CFG();
    EXPECT_EQ(GAMECTRLKEY[0][GAMECTRL_FIRE], NONE);
    EXPECT_EQ(GAMECTRLKEY[0][GAMECTRL_RAM], NONE);  // unbound on purpose: no warning
    EXPECT_EQ(GAMECTRLKEY[0][GAMECTRL_MENU], 41);
    EXPECT_EQ(GAMECTRLKEY[0][GAMECTRL_AHEAD], 41);
    EXPECT_EQ(WARNINGCOUNTER(), 2);
}

TEST_F(Settings, TheSteeringDeviceIsStoredByGuidAndSteersOnlyWhenAttached) {
    set_list(JOYSTICKGUIDLIST, {"guidA", "guidB"});
    // The stored number is the place in the list of known pads counted from 1, so 2 means guidB,
    // whatever position the pad has among the attached ones.
    write_file("config.txt", crlf({"steering_device: 2"}));
    LOAD_CFG();
    EXPECT_EQ(STEERINGDEVICE, 0);  // pad B is not attached
    EXPECT_EQ(binding_row(), 0);

    // Pad B attached as the only device: it is device 1 and keeps its own row 2.
    JOYSTICKN = 1;
    JOYSTICKLIST[0].GUIDSTRING = "guidB";
    JOYSTICKLIST[0].CONFIGINDEX = 1;
    LOAD_CFG();
    EXPECT_EQ(STEERINGDEVICE, 1);
    EXPECT_EQ(binding_row(), 2);
    SAVE_CFG();
    // Saving turns device 1 back into the known-pad number 2, so the choice survives a change in
    // the order of attached pads.
    EXPECT_EQ(READ_INI(FID_CFG, "steering_device", ""), "2");

    // A pad whose GUID could not be remembered steers with the pad defaults of the spare row.
    JOYSTICKLIST[0].CONFIGINDEX = -1;
    EXPECT_EQ(binding_row(), GAMECTRLSPAREROW);
    JOYSTICKLIST[0] = TJOYSTICK{};
}

TEST_F(Settings, KnownAndNewJoysticksInTheSettingsFile) {
    write_file("config.txt", crlf({"joystick_number: 1", "joystick_guid0: 03000000aaaa", "joystick_axis0: 2",
                                   "joystick_exchange0: 0"}));
    std::string guids[JOYSTICKGUIDMAXN];
    // The function returns the number of known pads and fills the array with their GUIDs; axis and
    // exchange go into the global configuration list.
    ASSERT_EQ(read_known_joysticks(guids), 1);
    EXPECT_EQ(guids[0], "03000000aaaa");
    EXPECT_EQ(JOYSTICKCONFIGLIST[0].STEERINGAXIS, 2);
    EXPECT_EQ(JOYSTICKCONFIGLIST[0].STEERINGEXCHANGE, 0);
    EXPECT_TRUE(logged("known joysticks: 1"));

    // The input unit found a second pad.
    set_list(JOYSTICKGUIDLIST, {"03000000aaaa", "03000000bbbb"});
    JOYSTICKCONFIGLIST[1] = TJOYSTICKCONFIG{};
    for (int32_t j = 0; j < GAMECTRLFUNCN; j++) GAMECTRLKEYSTD[1][static_cast<size_t>(j)] = 519 + j;
    // The argument is the number of pads already in the file, so writing starts at index 1 and
    // leaves the lines of pad 0 alone.
    write_new_joysticks(1);
    EXPECT_TRUE(logged("new joystick found: 03000000bbbb"));
    EXPECT_EQ(READ_INI(FID_CFG, "joystick_number", ""), "2");
    EXPECT_EQ(READ_INI(FID_CFG, "joystick_guid1", ""), "03000000bbbb");
    EXPECT_EQ(READ_INI(FID_CFG, "joystick_axis1", ""), "0");
    EXPECT_EQ(READ_INI(FID_CFG, "joystick_exchange1", ""), "1");
    EXPECT_EQ(READ_INI(FID_CFG, "joystick_axis0", ""), "2");
    for (int32_t j = 0; j < GAMECTRLFUNCN; j++) {
        // The new pad has index 1 and thus binding row 2, filled from the standard pad row. Row 1
        // belongs to the known pad and stays unwritten.
        EXPECT_EQ(READ_INI(FID_CFG, std::string(GAMECTRLDEFNAME[j]) + "2", ""), std::to_string(519 + j));
        EXPECT_EQ(READ_INI(FID_CFG, std::string(GAMECTRLDEFNAME[j]) + "1", "none"), "none");
    }
    // Four old lines, three for the GUID, axis and exchange of the new pad, and 29 bindings make
    // 36. The pad count is replaced in place and adds no line.
    EXPECT_EQ(split_lines(config()).size(), 4u + 3u + 29u);

    // A count the input unit cannot keep is cut to what it holds.
    write_file("config.txt", crlf({"joystick_number: 99"}));
    EXPECT_EQ(read_known_joysticks(guids), JOYSTICKGUIDMAXN);
    // The file has no GUID lines, so the names are made up from the index; the last of the 20
    // slots gets "j19".
    EXPECT_EQ(guids[JOYSTICKGUIDMAXN - 1], "j19");
    EXPECT_EQ(WARNINGCOUNTER(), 1);
}

TEST_F(Settings, DefaultBindingsRoundTripThroughTheBindingsFile) {
    write_file("objectdef/stdkeys.txt", stdkeys_file());
    LOAD_STDKEYS();
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    EXPECT_EQ(GAMECTRLKEYSTD[0][GAMECTRL_AHEAD], 100);
    EXPECT_EQ(GAMECTRLKEYSTD[1][GAMECTRL_SELECT0], 628);
    // Loading the standard keys also fills the live rows: row 0 from the first set, row 1 and the
    // spare row from the second.
    EXPECT_EQ(GAMECTRLKEY[0], GAMECTRLKEYSTD[0]);
    EXPECT_EQ(GAMECTRLKEY[1], GAMECTRLKEYSTD[1]);
    EXPECT_EQ(GAMECTRLKEY[GAMECTRLSPAREROW], GAMECTRLKEYSTD[1]);

    std::vector<std::string> names;
    for (int32_t j = 0; j < GAMECTRLFUNCN; j++) names.push_back("Control " + std::to_string(j));
    set_list(GAMECTRLNAMELIST, names);
    SAVE_STDKEYS();
    std::vector<std::string> lines = split_lines(read_file("objectdef/stdkeys.txt"));
    // Each of the two sets has two heading lines and, for each of the 29 controls, a name comment
    // and a code: 2 * (2 + 58) = 120 lines.
    ASSERT_EQ(lines.size(), 2u * (2 + 2 * GAMECTRLFUNCN));
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"//", "// configuration #1", "// Control 0", "100"}));
    // The second set starts at index 60 with its "//", so its title is at index 61.
    EXPECT_EQ(lines[2 + 2 * GAMECTRLFUNCN + 1], "// configuration #2");
    EXPECT_EQ(lines.back(), "628");

    GAMECTRLKEYTYP before[2] = {GAMECTRLKEYSTD[0], GAMECTRLKEYSTD[1]};
    // Clearing the rows first makes sure that the codes compared below come from the saved file.
    for (GAMECTRLKEYTYP& row : GAMECTRLKEYSTD) row.fill(0);
    LOAD_STDKEYS();
    EXPECT_EQ(GAMECTRLKEYSTD[0], before[0]);
    EXPECT_EQ(GAMECTRLKEYSTD[1], before[1]);
}

TEST_F(Settings, BrokenBindingsFilesAreWarnedAboutOrFatal) {
    // Unlike the settings file, a missing bindings file is not created but ends with error 2.
    EXPECT_THROW(LOAD_STDKEYS(), HalvornError);
    EXPECT_EQ(error_message(), "file stdkeys.txt 2");
    reset_myerror();

    // A short file: what is missing stays unbound; a bad value is 0, a code out of range unbound.
    write_file("objectdef/stdkeys.txt", crlf({"26", "// comment", "W", "5000", "7"}));
    LOAD_STDKEYS();
    EXPECT_EQ(GAMECTRLKEYSTD[0][0], 26);
    EXPECT_EQ(GAMECTRLKEYSTD[0][1], 0);
    EXPECT_EQ(GAMECTRLKEYSTD[0][2], NONE);
    EXPECT_EQ(GAMECTRLKEYSTD[0][3], 7);
    EXPECT_EQ(GAMECTRLKEYSTD[0][4], NONE);
    EXPECT_EQ(GAMECTRLKEYSTD[1][GAMECTRL_SELECT0], NONE);
    EXPECT_EQ(WARNINGCOUNTER(), 3);
    EXPECT_TRUE(logged("WARNING: file stdkeys.txt ends after 4 of 58 key codes"));
    // The message counts values from 1 and skips comments, so "W" is value 2 although it stands on
    // the third line.
    EXPECT_TRUE(logged("WARNING: file stdkeys.txt value 2: \"W\" is not a key code"));
}

TEST(SettingsFactors, MouseAndBrightnessSteps) {
    struct Case {
        int32_t v;
        double mouse, bright;
    };
    // Both factors are 1.0 at 0. Above it the mouse points lie on 1 + 3 * v / 100 and the
    // brightness points on 1 + v / 100, so 50 gives 2.5 and 1.5. Below it both lie on 1 + 0.75 * v
    // / 100, so -40 gives 0.7 and -100 still leaves 0.25, not 0.
    const Case cases[] = {{0, 1.0, 1.0}, {10, 1.3, 1.1}, {-40, 0.7, 0.7}, {50, 2.5, 1.5}, {-100, 0.25, 0.25}};
    for (const Case& c : cases) {
        EXPECT_NEAR(CALC_MSENSF(c.v), c.mouse, 1e-12) << c.v;
        EXPECT_NEAR(static_cast<double>(CALC_BRIGHTF(c.v)), c.bright, 1e-12) << c.v;
    }
}
