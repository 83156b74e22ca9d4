// Readers and writers of the game's data files (the data part of the main program module).
#pragma once
#include <cstdint>
#include <string>

// ---- name lists and localised texts ----

// Each fills its list from its file, one entry per non-comment line; a missing or empty file
// is fatal.
void READ_LANGUAGES();
void READ_RACES();
void READ_PASSIVETYPES();
void READ_WEAPONTYPES();
void READ_SPRITENAMES();
// LANGUAGE := the index of the short name given on the command line, or 1 when none was given
// or it is not in the list.
void choose_language(const std::string& SHORTNAME);
// Reads the strings file of LANGUAGE and points the localised lists and IL_* indices into it;
// may run again (the developer re-read), everything then follows the new file.
void READ_LETTERINGS();

// ---- tuning ----

struct TUNINGTYP {
    double ACCEL = 0, TURNACCEL = 0, ANGRATE = 0, SPEED = 0, SHIELD = 0, SHIELDREGENERATE = 0,
           SPECIALREGENERATE = 0, ERUPTIONMAXCELL = 0, FIELDMAXCELL = 0, FIELDPOWER = 0,
           TURBOPOWER = 0, TURBOMAXCELL = 0, TURBORAMFAC = 0, JUMPMAXCELL = 0, JUMPSPEED = 0,
           CLOAKMAXCELL = 0, GUNDRAIN = 0, GUNREGENERATE = 0, COLLISION = 0, IMPDECFAKS = 0,
           IMPDECFAKR = 0;
    int32_t SIGHTTIME = 0;
    double SLIDERANGE = 0, SLIDESPEED = 0, SLIDETURN = 0, FTIMEMIN = 0, FTIMECHANGE = 0;
    int32_t PASSIVEMAXDISTSQR = 0;   // given in the file as a distance, stored squared
    double HOVERSPRINGFAC = 0, HOVERDISTFAC = 0;
    int32_t EXPLOSIONCASCADEDUR = 0;
};
extern TUNINGTYP TUNING;

void READ_TUNING();

// ---- HUD layout, colours and system objects ----
#include "framework/drawx.h"

// The HUD layout (grafic/hud/hud.txt): seven elements in view units, each with up to four
// content rectangles relative to its top-left corner, y growing downward.  Roles by index:
// 0 message line, 1 message log, 2 inventory, 3 unused, 4 description panel, 5 message line of
// self-running sequences, 6 nav-point panel.
constexpr int32_t HUDELEMENTN = 7;
constexpr int32_t HUDCONTENTMAXN = 4;

struct THUDDEFREC {
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct THUDDEFELEMENT {
    int32_t B = 0, H = 0;              // size
    int32_t ALIGNH = 0, ALIGNV = 0;    // anchor: -1 left / top, 0 centred, 1 right / bottom
    int32_t OFSH = 0, OFSV = 0;        // offset from the anchor, rightward and downward
    int32_t INTERH = 0, INTERV = 0;    // spacing of repetitions, 0 none
    int32_t CONTENTN = 0;              // content rectangles in use, 0 .. 4
    THUDDEFREC CONTENTRECS[HUDCONTENTMAXN];
};

extern THUDDEFELEMENT HUDDEFELEMENTS[HUDELEMENTN];

// Fatal when the file cannot be opened.  A file that ends early leaves the rest 0 and is
// warned about; a count of rectangles above 4 keeps four (the lines of the others are read
// past), a negative one is 0; both are warned about.
void READ_HUD();

// The colours of the seven item classes, in class order.
constexpr int32_t ICOLORN = 7;
extern COLORTYP ICOLORS[ICOLORN];

// The colour file (grafic/color/color.txt): 142 values "label: r,g,b,a" (reals 0 .. 1) or
// "label: RRGGBBAA" (hexadecimal), in a fixed order: the dialog colours C_OUTLINE_EDGE ..
// C_BAR_NEUTRAL, the bars and squads, ICOLORS[0 .. 6], the HUD, radar, marker and editor colours.
constexpr int32_t COLORFILEN = 142;
// The colour of each place in the file.
extern COLORTYP* const COLORFILEORDER[COLORFILEN];
// Fatal when the file cannot be opened; malformed values and a file that ends early are warned
// about (a colour the file does not give keeps its value).  Logs "colors read".
void READ_COLORS();
// One colour value.  Comma form: four reals, a part that is no number gives 0.  Hexadecimal
// form: each pair on its own, a bad or missing pair gives 0, a missing alpha pair gives 1.
COLORTYP VALCOLOR(const std::string& S);
// The same; MALFORMED tells whether the value broke the format anywhere.
COLORTYP valcolor_checked(const std::string& S, bool& MALFORMED);

// The definitions the program uses by role (objectdef/systemobjs.txt): six names, resolved
// after the definitions, the sprite names and the passive types are known.  A name that is not
// found gives -1 without a warning.
struct SYSTEMOBJTYP {
    std::string BEAMEFFECTNAME;          // effect models
    std::string DEBRIESEFFECTNAME;
    std::string STRUCTDAMAGEEFFECTNAME;
    std::string FIELDEFFECTNAME;
    std::string CONTACTIMAGENAME;        // a sprite name
    std::string PSTYPITEMNAME;           // a passive type
};
extern SYSTEMOBJTYP SYSTEMOBJ;
extern int32_t BEAMEFFECT, DEBRIESEFFECT, STRUCTDAMAGEEFFECT, FIELDEFFECT, CONTACTIMAGE, PSTYPITEM;
// Fatal when the file cannot be opened; a file that ends early is warned about.  Logs
// "system-objects read".
void READ_SYSTEMOBJS();

// ---- sound definitions ----

// Gives every loaded sample its playback settings from sound/sounddef.txt (file entry
// FID_SND) and cuts each looping sample into intro, loop and extro parts; runs after
// LOADSAMPLES and before TRANSFERSAMPLES.  A line naming no loaded sample is warned about and
// skipped; loop points that hold no loop part are warned about and the sample plays once.
void READ_SOUNDDEF();
// Rewrites the plain sound/sounddef.txt from SAMPLEDESCS: the listed samples in their file
// order, then the unlisted ones.  The old file stays whole when the new one cannot be written.
void WRITE_SOUNDDEF();
