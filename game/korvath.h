// The game's own files and the state they keep between runs: the user's settings and key
// bindings, the campaign lists and episode files, the run record with the saved run, the start
// equipment and the progress statistics.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/kornum.h"

// ---- lines of the game's files ----

// The next line of the open entry FID that is not a comment; false at the end of the file.
bool read_data_line(int32_t FID, std::string& LINE);
// S without the blanks and control characters at both ends.
std::string trim_blanks(const std::string& S);
// The key of a key/value line ("key: value"): the trimmed text before its first ":"; the whole
// trimmed line when it has none.  A line belongs to a key only when its key equals it exactly,
// so "x" never takes the line of "x+" and a value never matches another key.
std::string line_key(const std::string& LINE);
// The value: the trimmed text after the first ":", "" when there is none.
std::string line_value(const std::string& LINE);

// Rewrites the file of entry FID: BODY reads the old lines through rewrite_next (comments are
// carried over on the way) and writes the new file with rewrite_line.  The new lines go to a
// scratch file beside the file, through entry SCRATCH (named after the file meanwhile), which
// replaces the file only when it is complete: a failure anywhere is fatal ("file " + name + " "
// + code) and leaves the old file as it was.  A missing file is first created empty and logged
// when CREATEMISSING.  BODY returns false when the old file cannot be rewritten: through
// rewrite_fail, whose message becomes the fatal error once the scratch file is gone.
bool rewrite_file(int32_t FID, int32_t SCRATCH, bool CREATEMISSING, const std::function<bool()>& BODY);
bool rewrite_fail(const std::string& MESSAGE);
// The next non-comment line of the old file, not yet copied; false at its end.
bool rewrite_next(std::string& LINE);
// Copies the rest of the old file.
void rewrite_rest();
void rewrite_line(const std::string& S);

// Opens FID for reading; a missing file is created empty and logged first when CREATEMISSING.
// Any other failure is fatal with "file " + name + " " + code; false then.
bool open_data_file(int32_t FID, bool CREATEMISSING);

// ---- settings and key bindings (config.txt) ----

enum TGAMECTRLFUNC : int32_t {
    GAMECTRL_AHEAD, GAMECTRL_BACK, GAMECTRL_LEFT, GAMECTRL_RIGHT, GAMECTRL_SLOWMOTION, GAMECTRL_FIRE,
    GAMECTRL_RAM, GAMECTRL_RELOAD, GAMECTRL_DROP, GAMECTRL_MOVE, GAMECTRL_OVERVIEW, GAMECTRL_ZOOMIN,
    GAMECTRL_ZOOMOUT, GAMECTRL_ITEMUP, GAMECTRL_ITEMDOWN, GAMECTRL_CRAFTING, GAMECTRL_VIEWSWITCH,
    GAMECTRL_PICKUP, GAMECTRL_MENU, GAMECTRL_SELECT1, GAMECTRL_SELECT2, GAMECTRL_SELECT3,
    GAMECTRL_SELECT4, GAMECTRL_SELECT5, GAMECTRL_SELECT6, GAMECTRL_SELECT7, GAMECTRL_SELECT8,
    GAMECTRL_SELECT9, GAMECTRL_SELECT0
};
constexpr int32_t GAMECTRLFUNCN = 29;

enum TGAMECTRLGROUP : int32_t {
    GCGROUP_MOVING, GCGROUP_COMBAT, GCGROUP_MAP, GCGROUP_INVENTORY, GCGROUP_CRAFTING, GCGROUP_OTHER,
    GCGROUP_DEV
};

extern const char* const GAMECTRLDEFNAME[GAMECTRLFUNCN];   // stems of the settings keys
extern const int32_t GAMECTRLGROUP[GAMECTRLFUNCN];

// One key code per control; -1 leaves the control unbound (a code the input unit refused).
using GAMECTRLKEYTYP = std::array<int32_t, GAMECTRLFUNCN>;
constexpr int32_t GAMECTRLSTDN = 2;        // default rows: 0 mouse and keyboard, 1 any pad
constexpr int32_t GAMECTRLROWN = 22;       // user rows: 0 mouse and keyboard, 1 + known pad
// Row of a pad whose GUID the settings could not remember: it keeps the pad defaults.
constexpr int32_t GAMECTRLSPAREROW = GAMECTRLROWN - 1;
extern GAMECTRLKEYTYP GAMECTRLKEYSTD[GAMECTRLSTDN];
extern GAMECTRLKEYTYP GAMECTRLKEY[GAMECTRLROWN];

extern bool AUDIODEFAULT;
extern bool FULLSCREEN;            // always false: the game runs in a window
extern bool VSYNC;
extern int32_t BRIGHTUSER;
extern std::string SDISPLAY, SMODEFULL, SMODEWIN;   // "?": the native choice
extern int32_t SCREENSHAKE;        // percent
extern double SCREENSHAKEF;        // SCREENSHAKE / 100
extern bool MOVERELATIVE;
extern bool CROSSHAIRCAM;
extern int32_t MSENS;
extern bool SCROLLBOUNDS;

// The value of KEY in the key/value file FID, or DEFAULT.  A missing file is created empty.
std::string READ_INI(int32_t FID, const std::string& KEY, const std::string& DEFAULT);
// Replaces the line of KEY, or appends one, with KEY + ": " + VALUE; every other line stays.
void WRITE_INI(int32_t FID, const std::string& KEY, const std::string& VALUE);
// An integer value; a value that is no number gives DEFAULT, with a warning naming the key.
int32_t read_ini_int(int32_t FID, const std::string& KEY, int32_t DEFAULT);

void LOAD_CFG();
void SAVE_CFG();
void LOAD_STDKEYS();
void SAVE_STDKEYS();
double CALC_MSENSF(int32_t V);
long double CALC_BRIGHTF(int32_t V);

// The start-up's share of the joystick keys.  read_known_joysticks: the GUID texts the settings
// know into GUIDS[0 .. JOYSTICKGUIDMAXN - 1] (for INPUT_INIT), their steering into
// JOYSTICKCONFIGLIST; returns their count.  write_new_joysticks: after INPUT_INIT, records every
// GUID from index KNOWN on with its steering and the pad defaults under its row.
int32_t read_known_joysticks(std::string* GUIDS);
void write_new_joysticks(int32_t KNOWN);
// The binding row of the steering device: its GUID position + 1 for a pad, 0 for the mouse.
int32_t binding_row();

// ---- campaigns ----

enum TCAMPAIGNCLASS : int32_t { CCSTORY, CCARCADE, CCMERC, CCKR };

constexpr int32_t CMPDESCLINEMAXN = 5;
using MULTILITERALTYP = std::array<std::array<std::string, CMPDESCLINEMAXN>, 2>;
using MULTILINENTYP = std::array<int32_t, 2>;

// The selected campaign and its header.
extern int32_t CAMPAIGN;            // index in CAMPAIGNDEFNAMELIST, -1 before the first selection
extern std::string CMPNAME[2];
extern int32_t CMPCLASS;
extern int32_t CMPTYP;
extern int32_t CMPIMAGE;
extern int32_t CMPRACE;             // -1: the race named in the file is not defined
extern std::string CMPRACENAME;     // as read; written back while CMPRACE is -1
extern bool CMPSYSTEM, CMPPLAYABLE, CMPAVAILABLE, CMPEDITABLE;
extern std::string CMPAUTHOR;
extern MULTILITERALTYP CMPDESCRIPTION;
extern MULTILINENTYP CMPDESCLINEN;
extern int32_t EPIN;

extern int32_t FIRSTFANCAMPAIGN;    // first index taken from the fan list
extern int32_t SYSCAMPAIGN;         // the system campaign: menus, intro, outro, tool missions

void SET_CAMPAIGN(int32_t NR);
void CHANGE_CAMPAIGN(const std::string& CNAME);
void GET_CAMPAIGNS(int32_t SETCAMPAIGN);
bool FILE_DELETE(const std::string& FNAME);
// The text exchange files: the *.xml files of the working folder whose names begin
// "clipboard_" in any case, sorted.
std::vector<std::string> clipboard_files();
void DELETE_CLIPBOARDS();
void COPY_TEMPLATE(const std::string& CNAME, const std::string& TNAME, const std::string& EXT);

// ---- walking an episode file ----
// An episode file: the header (version, language count L, then lines among which 3 L carry a
// language tag), the episode count, then per episode L name lines, the mission count and that
// many mission file lines; lines holding "//" are comments.  A walk gets the next non-comment
// line from READ, which may copy what it passes: the comment lines before the line when
// COPYCOMMENTS, the line itself when COPYLINE (the editor's block routines copy as they go).
// The first fault (the file ends, a count is no count) stops the walk: FAULT says what and
// where, and every later step fails.
using EPISODEREADPROC = bool (*)(std::string& LINE, bool COPYCOMMENTS, bool COPYLINE);
struct EPISODEWALK {
    EPISODEREADPROC READ = nullptr;
    std::string FILE;          // the file's path, for FAULT
    int32_t L = 0;             // languages of the file
    int32_t EPISODEN = 0;      // the episode count
    int32_t EPISODE = NONE;    // the block being read, NONE in the header
    std::string LINE;          // the line read last
    std::string FAULT;         // "" while the walk goes on
};
// FAULT := "file " + FILE + WHAT; false.
bool walk_fail(EPISODEWALK& W, const std::string& WHAT);
bool walk_line(EPISODEWALK& W, bool COPYCOMMENTS, bool COPYLINE);
bool walk_lines(EPISODEWALK& W, int32_t N, bool COPY);
// N := the count on the line read last (a whole number, at least 0).
bool walk_count(EPISODEWALK& W, int32_t& N, const std::string& WHAT);
// Through the header, and the episode count into EPISODEN.
bool walk_header(EPISODEWALK& W, bool COPY);
bool walk_episode_count(EPISODEWALK& W, bool COPYCOMMENTS, bool COPYLINE);
// The name lines and the mission count of block E, the next one; NAME, when given, gets the
// name in LANGUAGE ("" when the file lacks it).  Returns the count, 0 once the walk stopped.
int32_t walk_episode_head(EPISODEWALK& W, int32_t E, std::string* NAME, bool COPY);
// Whole blocks: block E (the next one), or the first N blocks.
bool walk_episode(EPISODEWALK& W, int32_t E, bool COPY);
bool walk_episodes(EPISODEWALK& W, int32_t N, bool COPY);

// ---- the mission catalogue: questions about the selected campaign's episode list and about
// mission file heads.  Every call reads the file anew; list results are appended to TEXTBUFF.
// A file that cannot be opened is fatal ("file episode.txt 2", "file X.MIS 2"); a file that
// breaks off, or a position it does not list, gives a warning and what was found up to there.

// The display name of mission file MISFILENAME in LANGUAGE (the first language's when the file
// has fewer); "" for an empty name.  Leaves FILES[FID_MIS] naming the file.
std::string GET_MISSIONNAME(const std::string& MISFILENAME);
// TEXTBUFF[TEXTBUFFN + i] := the display name of TEXTBUFF[i] for i < TEXTBUFFN; TEXTBUFFN stays.
void GET_MISSIONNAMES();
// The file name of mission MISNR of episode EPINR of the selected campaign, as the episode file
// writes it; "" for NOLINK (the file is not read then) and for a position it does not list.
std::string GET_MISFILENAME(int32_t EPINR, int32_t MISNR);
// The first episode and mission whose file name (or, with REALNAMEFLAG, display name) is
// INDEFNAME; -1 and -1 when there is none.
void GET_EPIMISPOS(const std::string& INDEFNAME, bool REALNAMEFLAG, int32_t& EPINR, int32_t& MISNR);
// Appends the file names of episode NR.
void GET_EPIMISSIONS(int32_t NR);
// Appends every episode's name in LANGUAGE ("" when the file lacks that language).
void GET_EPISODES();
// The number of episodes and the number of missions of all of them together.
void GET_EPICOUNT(int32_t& ALLEPIMISN, int32_t& EPISODEN);
// The lock flag of mission file MISFILENAME; files before version 3 have none: false.
bool GET_MISSIONLOCK(const std::string& MISFILENAME);
// Loads mission M of episode E of campaign C into MISSION; the campaign selection stays.
void LOAD_MISSIONCEM(int32_t C, int32_t E, int32_t M);

// A campaign folder name that stays inside campaign/: letters, digits, "_" and "-" only.
bool campaign_folder_ok(const std::string& NAME);
// A mission file name that stays inside its folder.
bool mission_file_name_ok(const std::string& NAME);
// The index of the campaign in folder NAME, -1 when it is not listed.
int32_t campaign_index(const std::string& NAME);

// ---- the run: record, inventory, saved run, start equipment and statistics ----

struct INVENTORYTYP {              // one inventory slot
    int32_t ITEM = NONE;           // item definition index, -1 empty
    int32_t STACKSIZE = 0;
    int32_t PICKUPCOUNTER = 0;
    int32_t MAGAZINE = 0;
    int32_t RELOADCOUNTER = 0;
};
constexpr int32_t INVENTORYMAXN = 20;
constexpr int32_t AMMOSTOREMAXN = 20;
using INVTYP = std::array<INVENTORYTYP, INVENTORYMAXN>;
using AMMOTYP = std::array<int32_t, AMMOSTOREMAXN>;

struct GAMETYP {                   // the current run
    std::string PLAYNAME;
    std::string EPINAME, MISNAME, MISFILENAME;
    int32_t GAMENR = 0;
    int32_t ENTRYN = 0;
    int32_t EPINR = 0, MISNR = 0;
    int32_t MISN = 0, ALLEPIMISNR = 0, ALLEPIMISN = 0;
    bool DEMO = false;
    int32_t PLAYERLEVEL = 0;       // 0 .. 9, 10 finished, 99 the one-off level
    double PLAYERSTRUCTURE = 1.0;  // hull fraction carried between levels
};

struct KRGAMETYPE {                // the stored run
    int32_t LVL = 0;               // level to continue at; 0: none
    double HP = 1.0;
    INVTYP INV{};
    AMMOTYP AMMO{};
};

constexpr int32_t LORELEVELN = 10;
constexpr int32_t LOREREGIONN = 50;

extern GAMETYP AGAME;
extern KRGAMETYPE KRGAME;
extern INVTYP INVENTORY;
extern AMMOTYP AMMOSTORE;
extern int32_t INVENTORYFOCUS;
extern int32_t INVENTORYSIZE;
extern int32_t MAXLEVEL;
extern int32_t LOREDISCOVERSTATE[LORELEVELN][LOREREGIONN];

void INIT_INV(INVTYP& INV);
void INIT_AMMO(AMMOTYP& AMMO);
void CREATE_GAME(int32_t STARTLEVEL);
void PUT_KRGAME();
void GET_KRGAME();
void RESET_KRGAME();
void LOAD_KRGAME();
void WRITE_KRGAME();
void READ_INVENTORY(int32_t F, INVTYP& INV, AMMOTYP& AMMO);
void READ_ITEMPRESETS(int32_t LEVEL);
void READ_MAXLEVEL();
void READ_DISCOVERSTATE();

// V in decimal with at least two digits: "03", "10", "99".
std::string two_digits(int32_t V);
// The statistics key of the lore of region REGION in level LEVEL: "lore_03_07".
std::string lore_key(int32_t LEVEL, int32_t REGION);

// ---- start-up, loading thread and load screen ----

extern std::string LANGUAGEPARAM;   // language short name from "-s"; empty when absent
extern bool INPUTFOCUS;
extern uint32_t GLSL_PO;
extern int32_t LOADINGTHREAD;
extern bool SPRITESLOADED;          // set by the loading thread under its hatch
extern bool LOADED;                 // the main thread's copy
extern int32_t LOADIMGCOUNT;        // interface ms of the next load-screen redraw

// Fixed sound ids (-1 when the sample is absent) and sprite ids of the start-up.
extern int32_t SHUTDOWNSOUND, STARTUPSOUND, CRAFTSOUND, EMERGENCYSOUND, EMPTYSOUND, DEFAULTRELOADSOUND,
    PICKUPSOUND, DROPSOUND, KEYSOUND, IMPACTMETALSOUND, IMPACTNONMETALSOUND, SWALLOW_XS_SOUND, SWALLOW_S_SOUND,
    SWALLOW_M_SOUND, SWALLOW_L_SOUND, SWALLOW_XL_SOUND, PROCESSINGSOUND;
extern int32_t I_TARGET_CURSOR, I_CIRCLE, I_DUMMYGUN, I_ARIALB, I_ARIALBIG;

// The switches of the command line, each recognised only at the start of an argument, its value
// the rest of that argument.  Later arguments overwrite earlier ones.  Arguments that are no
// switch are returned, to be logged once the log is open.
struct COMMANDLINE {
    std::string LANGUAGE;       // "-s"
    std::string LOGDIR;         // "-l", empty: unchanged
    std::string CFGDIR;         // "-c", empty: unchanged
    std::vector<std::string> IGNORED;
};
COMMANDLINE parse_command_line(int ARGC, const char* const* ARGV);

// The editor's text exchange, which the loading thread runs in a developer installation: the
// import at load time, the export as exit procedure after a successful import.  The editor
// sets both before KORVATH_MAIN; while unset a developer installation skips the exchange.
extern void (*import_clipboards_proc)();
extern void (*export_clipboards_proc)();

// The program: starts, loads, runs the main loop; returns the exit status (0, or 1 after a
// fatal error; a fatal error on the main thread does not return at all).
int KORVATH_MAIN(int ARGC, const char* const* ARGV);
int32_t LOADING(void* DATA);
void CLS();
void INITLOADSCREEN();
void DOLOADSCREEN();
void EXITLOADSCREEN();
void OPENGL_RESET();
void MAINLOOP();
