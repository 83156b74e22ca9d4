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

// ---- sound definitions ----

// Gives every loaded sample its playback settings from sound/sounddef.txt (file entry
// FID_SND) and cuts each looping sample into intro, loop and extro parts; runs after
// LOADSAMPLES and before TRANSFERSAMPLES.  A line naming no loaded sample is warned about and
// skipped; loop points that hold no loop part are warned about and the sample plays once.
void READ_SOUNDDEF();
// Rewrites the plain sound/sounddef.txt from SAMPLEDESCS: the listed samples in their file
// order, then the unlisted ones.  The old file stays whole when the new one cannot be written.
void WRITE_SOUNDDEF();
