// The data model's shared state: the file table, the angle tables, the name lists, and the
// field tokenizer that every positional data file is read with.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/mystringlist.h"
#include "framework/textfile.h"

// ---- the file table's entries: every data file is opened by one of these ids ----

enum FILEID : int32_t {
    FID_EPI,
    FID_LVL,
    FID_SPL,
    FID_OCH,
    FID_MIS,
    FID_TMP1,
    FID_TMP2,
    FID_TMPMIS,
    FID_CFG,
    FID_HDF,
    FID_TMP0,
    FID_LOG,
    FID_OSH,
    FID_OWP,
    FID_ORC,
    FID_OMS,
    FID_OEX,
    FID_OEF,
    FID_OPR,
    FID_OPS,
    FID_OSP,
    FID_RAC,
    FID_TUN,
    FID_MLC,
    FID_STR,
    FID_IML,
    FID_SYS,
    FID_COL,
    FID_SHD,
    FID_SND,
    FID_OBM,
    FID_KEY,
    FID_CMP,
    FID_CMPFAN,
    FID_REC,
    FID_TPL,
    FID_TMP3,
    FID_PGL,
    FID_GAL,
    FID_LNG,
    FID_RCD,
    FID_PSD,
    FID_WPD,
    FID_TRD,
    FID_CLP,
    FID_ITM,
    FID_STS,
    FID_PRE,
    FID_ENM,
    FID_OEM,
    FID_CRD,
    FILEN  // 51 entries
};
static_assert(FID_SND == 29 && FID_LNG == 39 && FID_CRD == 50 && FILEN == 51);

extern FILETYP FILES[FILEN];

// The installation: a developer one (the "devflag.txt" marker) reads plain files and parses the
// definition folders; a normal one reads the scrambled ".ctx" twins and the packed definitions.
extern bool DEVPLACE;
extern bool DEVMODE;         // developer features on; starts equal to DEVPLACE
extern std::string TXTEXTS;  // extension of text data files: "txt", or "ctx"
extern std::string MISEXTS;  // extension of mission files: "mis", or "ctx"

// Sets both flags, and for a normal installation switches every entry and both extensions to
// the scrambled form.  The start-up calls it before handing FILES to the text-file layer.
void set_installation(bool DEVFLAG);

// The installation state above as one value, for code that switches installations and must
// put the old one back (the tests, chiefly): the file table, both flags, both extensions.
struct INSTALLATIONTYP {
    FILETYP FILES[FILEN];
    bool DEVPLACE = false;
    bool DEVMODE = false;
    std::string TXTEXTS;
    std::string MISEXTS;
};
INSTALLATIONTYP save_installation();
void restore_installation(const INSTALLATIONTYP& S);

// Opens entry FID for reading; false after the fatal error "file <name> <code>".
bool open_for_reading(int32_t FID);
// Opens entry FID for reading, runs BODY on it and closes it.  False after the fatal error:
// the one of open_for_reading, or the read error's message (the entry is closed then too).
bool read_data_file(int32_t FID, const std::function<void()>& BODY);

// ---- field tokenizer: each call cuts the next comma-separated field off the front of S ----

void GETS(std::string& S, std::string& SUBS);  // text, leading blanks removed
void GETV(std::string& S, int32_t& V);         // integer ("$" for hex); 0 when malformed
void GETF(std::string& S, double& F);          // real, "." always; 0 when malformed
void GETFS(std::string& S, float& F);          // real rounded to single precision

// Strict, locale-free conversions behind GETV and GETF; false when TEXT is not a number.
bool parse_int32(const std::string& TEXT, int32_t& V);
bool parse_double(const std::string& TEXT, double& F);
// A number, whether or not an int32 holds it: what parse_double takes, or NaN or an infinity
// written out ("nan", "-inf", "Infinity").  The integer readers warn about such a field rather
// than reading it as 0 without a word.
bool names_number(const std::string& TEXT);
// A 32-bit word: what parse_int32 takes, as its bits ("-1" is all ones), or a decimal up to
// 4294967295 written the same way (blanks before it, a "+").
bool parse_uint32(const std::string& TEXT, uint32_t& V);
// S without the blanks and tabs at either end.
std::string trimmed(const std::string& S);
// A double printed with DIGITS decimals and "." whatever the user's locale.
std::string format_fixed(double F, int DIGITS);

// ---- angle tables: N sectors, entry N repeats entry 0; the theta key rises from 0 to 4 around
// the circle, so a direction's sector is found by searching its own key ----

constexpr int32_t VIEWSHADOWN = 512;
constexpr int32_t LIGHTSHADOWN = 256;
constexpr int32_t WARPFIELDN = 1024;

extern long double VIEWSHADOWSIN[VIEWSHADOWN + 1], VIEWSHADOWCOS[VIEWSHADOWN + 1];
extern double VIEWSHADOWTHETA[VIEWSHADOWN + 1];
extern long double LIGHTSHADOWSIN[LIGHTSHADOWN + 1], LIGHTSHADOWCOS[LIGHTSHADOWN + 1];
extern double LIGHTSHADOWTHETA[LIGHTSHADOWN + 1];
extern long double WARPFIELDSIN[WARPFIELDN + 1], WARPFIELDCOS[WARPFIELDN + 1];
extern double WARPFIELDTHETA[WARPFIELDN + 1];
extern double WARPFIELDWAVE[WARPFIELDN];

// The pseudo-angle key of a direction given by its sine and cosine.
double theta_key(long double SIN, long double COS);

// ---- languages and name lists ----

constexpr int32_t LANGUAGEN = 2;  // per-language texts of missions, items and enemies
extern int32_t LANGUAGE;          // 0 or 1: the current language

// Owned name lists, released by PROGEXIT.
extern STRINGLIST TEMPLIST, GALLERYLIST, LANGUAGESHORTNAMELIST, ITEMDEFNAMELIST, RACEDEFNAMELIST, PSTYPDEFNAMELIST,
    WPTYPDEFNAMELIST, LETTERINGLIST, CAMPAIGNDEFNAMELIST, CAMPAIGNNAMELIST, SPRITENAMELIST;
extern STRINGLIST SHIPNAMELIST, WEAPONNAMELIST, ROCKETNAMELIST, MISSLENAMELIST, EXPLOSIONNAMELIST, BEAMNAMELIST,
    CHAINNAMELIST, EFFECTNAMELIST, PARTICLENAMELIST, PASSIVENAMELIST, SPAWNNAMELIST, EMITTERNAMELIST;

// Localised lists: the lines that follow a tag line of the letterings, filled anew whenever the
// letterings are read.  Entries beyond the end of the letterings are empty texts.
extern STRINGLIST RACENAMELIST, PSTYPNAMELIST, WPTYPNAMELIST, TARGTYPNAMELIST, LANGUAGENAMELIST, GAMECTRLNAMELIST,
    GAMECTRLGROUPNAMELIST, SPECABILITYNAMELIST, COMMANDNAMELIST, MAPZONENAMELIST, BASETYPENAMELIST;

// The letterings of the current language by line; a line outside the list reads as "".
struct LETTERINGLINES {
    const std::string& operator[](int32_t I) const;
};
extern const LETTERINGLINES LTR;

// Line numbers of the section tags ("tag_" + the name in lower case) and of the shared words.
extern int32_t IL_GAME, IL_LEVELS, IL_OPTIONS, IL_SHOWKEYS, IL_INGAME, IL_DEBRIEFING, IL_BRIEFING, IL_GALLERY, IL_MERC,
    IL_HANGAR, IL_WORKSHOP, IL_OUTFIT, IL_PREGAME, IL_PRECHOICE, IL_NEWGAME, IL_DATA, IL_MAINMENU, IL_MAINLOOP,
    IL_EDITBRIEFING, IL_EDITSPAWNER, IL_EDITPASSIVE, IL_EDITTRIGGER, IL_EDITCOURSE, IL_EDITCOURSEPOINT, IL_EDITREGION,
    IL_EDITTEXT, IL_EDITTEXTSERIE, IL_EDITTEXTSERIES, IL_EDITAVATARNAME, IL_EDITPLAYERAVATAR, IL_EDITCOUNTER,
    IL_EDITCLOCK, IL_EDITSWITCH, IL_EDITCONDITION, IL_EDITACT, IL_EDITCONTROL, IL_EDITCONTROLS, IL_EDITSHIP,
    IL_EDITSHIPPROFIL, IL_EDITSHIPWEAPON, IL_EDITSHIPROCKET, IL_EDITSHIPACTION, IL_IMPORTTEMPLATES, IL_EDITMAP,
    IL_EDITMISSION, IL_GETMISSIONNAMES, IL_EDITMISSIONS, IL_SELECTMISSION, IL_EDITEPISODE, IL_EDITEPISODES,
    IL_EDITCAMPAIGN, IL_EDITCAMPAIGNS;
extern int32_t IL_CONFIRM, IL_OK, IL_CANCEL, IL_BACK, IL_EXIT, IL_MORE, IL_WARNING, IL_PERFORM, IL_EMPTY;
extern int32_t IL_STD, IL_NAME, IL_OF, IL_NEW, IL_DELETE, IL_CUT, IL_PASTE, IL_COPY, IL_MOVE, IL_EDIT, IL_NDME,
    IL_NONAME, IL_ALERT;

// The one weapon model the game looks up by name while loading; -1 when absent.
extern int32_t ID_WP_BOWL_LG_N01;

// ---- run-time switches ----

constexpr int32_t INFOFLAGN = 11;
extern bool INFOFLAG[INFOFLAGN];  // developer display switches
// The reasons the game stands still; it runs again when the last one is removed.
constexpr int32_t BRSCOPE = 1;  // the title and end phases of a mission
constexpr int32_t BRDLG = 2;    // the store client's overlay
constexpr int32_t BRIGD = 4;    // the in-game menu
constexpr int32_t BRALL = 7;
// The reasons set are the play record's PLAY.GAMEPAUSED, 0 running.
// What the mission loop is running: the world steers differently in a played level.
enum TGAMEMODE : int32_t { M_INACTIVE = 0, M_ACTION = 1, M_DEMO = 2, M_DIALOG = 3 };
extern int32_t GAMEMODE;

// ---- mission play state ----
// The values live in the play record (model/play.h); these are the names its fields use.

enum TINGAMESTATE : int32_t {
    IGS_INITIAL_INIT = 0,
    IGS_INITIAL = 1,
    IGS_RUNNING_INIT = 2,
    IGS_RUNNING = 3,
    IGS_FINAL_INIT = 4,
    IGS_FINAL = 5,
    IGS_STOP = 6
};

enum TFADESTATE : int32_t {
    INITIAL_FADE_INIT = 0,
    INITIAL_FADEIN_TEXT = 1,
    INITIAL_FADEWAIT_TEXT = 2,
    INITIAL_FADEOUT_COVER = 3,
    INITIAL_FADEOUT_TEXT = 4,
    INITIAL_FADE_READY = 5,
    FINAL_FADE_INIT = 6,
    FINAL_FADEIN_TEXT = 7,
    FINAL_FADEWAIT_PRECOVER = 8,
    FINAL_FADEIN_COVER = 9,
    FINAL_FADEWAIT_TEXT = 10,
    FINAL_SCROLLUP_TEXT = 11,
    FINAL_FADEOUT_TEXT = 12,
    FINAL_FADE_READY = 13
};

// The cover and the text pages of a mission's opening and closing sequence.
constexpr int32_t FADEPAGEMAX = 4;
constexpr int32_t FADELINEMAX = 10;

// No line-of-sight darkening (the front end).  Not play state: a menu sets it before it starts
// its background mission.
extern bool VIEWSHADOWBLOCKED;

constexpr int32_t CLOCKLISTN = 30;  // frame times kept for the developer overlay
constexpr int32_t TNAVN = 3;        // triggers "Nav1" to "Nav3"

// A fresh play record, and the line-of-sight switch off (part of reset_kormain).
void reset_kormain_play();

// The exit procedure of the data model: releases the definition arrays and the name lists.
void PROGEXIT();

// Every module with run-time state has one reset_<module>() that puts that state back where the
// program starts it, so tests (and the world's pools) return to a known state one way.  This
// one: its name lists empty, language 1, the switches off, no weapon found, the three missions
// blank.  The installation has its save and restore above; the localised lists and line
// indices are reset_namelists'.
void reset_kormain();
