/*
 * Keeps the table that gives each file id its folder and name, and the switch between plain and
 * scrambled files. Start-up calls set_installation once to adjust the table in place;
 * save_installation and restore_installation copy the whole state out and back. Readers reach an
 * entry by its id through open_for_reading, or through read_data_file, which also closes it.
 */
#include "framework/myerror.h"
#include "framework/textfile.h"
#include "model/kormain.h"

bool DEVPLACE = false;
bool DEVMODE = false;
std::string TXTEXTS = "txt";
std::string MISEXTS = "mis";

namespace {
// RMODE and WMODE keep the defaults of FILETYP until set_installation changes them.
FILETYP entry(const char* DIR, const char* NAME) {
    FILETYP e;
    e.DIRNAME = DIR;
    e.FNAME = NAME;
    return e;
}
}  // namespace

// The position is the id, so the rows must stand in the order of FILEID. A row added in only one
// of the two places shifts the files of all later ids, and a row missing at the end leaves an
// empty entry without a compile error.
FILETYP FILES[FILEN] = {
    entry("", "episode.txt"),                // FID_EPI
    entry("objectdef", "itemlevels.txt"),    // FID_LVL
    entry("campaign", "savegame.txt"),       // FID_SPL
    entry("objectdef/chain", "*.txt"),       // FID_OCH
    entry("", "*.mis"),                      // FID_MIS
    entry("", "temp1.txt"),                  // FID_TMP1
    entry("", "temp2.txt"),                  // FID_TMP2
    entry("", "tempmis.txt"),                // FID_TMPMIS
    entry(".", "config.txt"),                // FID_CFG
    entry("grafic/hud", "hud.txt"),          // FID_HDF
    entry(".", "temp.txt"),                  // FID_TMP0
    entry("output", "log.txt"),              // FID_LOG
    entry("objectdef/ship", "*.txt"),        // FID_OSH
    entry("objectdef/weapon", "*.txt"),      // FID_OWP
    entry("objectdef/rocket", "*.txt"),      // FID_ORC
    entry("objectdef/missile", "*.txt"),     // FID_OMS
    entry("objectdef/explosion", "*.txt"),   // FID_OEX
    entry("objectdef/effect", "*.txt"),      // FID_OEF
    entry("objectdef/particle", "*.txt"),    // FID_OPR
    entry("objectdef/passive", "*.txt"),     // FID_OPS
    entry("objectdef/spawn", "*.txt"),       // FID_OSP
    entry("objectdef", "profiles.txt"),      // FID_RAC
    entry("objectdef", "tuning.txt"),        // FID_TUN
    entry("campaign", "merclock.txt"),       // FID_MLC
    entry("objectdef", "strings.txt"),       // FID_STR
    entry("grafic", "imglist.txt"),          // FID_IML
    entry("objectdef", "systemobjs.txt"),    // FID_SYS
    entry("grafic/color", "color.txt"),      // FID_COL
    entry("shader", "*.txt"),                // FID_SHD
    entry("sound", "sounddef.txt"),          // FID_SND
    entry("objectdef/beam", "*.txt"),        // FID_OBM
    entry("objectdef", "stdkeys.txt"),       // FID_KEY
    entry("campaign", "campaign.txt"),       // FID_CMP
    entry("campaign", "campaignfan.txt"),    // FID_CMPFAN
    entry("objectdef", "itemrecipes.txt"),   // FID_REC
    entry("template", "*.txt"),              // FID_TPL
    entry("", "*.txt"),                      // FID_TMP3
    entry("grafic/object", "pg_list.txt"),   // FID_PGL
    entry("campaign", "gallery.txt"),        // FID_GAL
    entry("objectdef", "languages.txt"),     // FID_LNG
    entry("objectdef", "races.txt"),         // FID_RCD
    entry("objectdef", "passivetypes.txt"),  // FID_PSD
    entry("objectdef", "weapontypes.txt"),   // FID_WPD
    entry("objectdef", "targettypes.txt"),   // FID_TRD
    entry(".", "*.txt"),                     // FID_CLP
    entry("objectdef", "itemdef.txt"),       // FID_ITM
    entry("campaign", "stats.txt"),          // FID_STS
    entry("objectdef", "itempresets.txt"),   // FID_PRE
    entry("objectdef", "enemydef.txt"),      // FID_ENM
    entry("objectdef/emitter", "*.txt"),     // FID_OEM
    entry("objectdef", "credits.txt"),       // FID_CRD
};

void set_installation(bool DEVFLAG) {
    DEVPLACE = DEVFLAG;
    DEVMODE = DEVFLAG;
    // Works in one direction: a later call with true resets the flags but leaves the modes and
    // extensions scrambled. To go back, use restore_installation with a state saved before. The
    // names in the table are not changed, only the modes.
    if (!DEVFLAG) {
        for (FILETYP& f : FILES) {
            f.RMODE = MCRYPT;
            f.WMODE = MCRYPT;
        }
        TXTEXTS = "ctx";
        MISEXTS = "ctx";
    }
}

INSTALLATIONTYP save_installation() {
    INSTALLATIONTYP s;
    // A built-in array cannot be assigned as a whole, so the entries are copied one by one. A new
    // piece of installation state needs a line here, one in restore_installation and a field in
    // INSTALLATIONTYP.
    for (int32_t i = 0; i < FILEN; i++) s.FILES[i] = FILES[i];
    s.DEVPLACE = DEVPLACE;
    s.DEVMODE = DEVMODE;
    s.TXTEXTS = TXTEXTS;
    s.MISEXTS = MISEXTS;
    return s;
}

void restore_installation(const INSTALLATIONTYP& S) {
    for (int32_t i = 0; i < FILEN; i++) FILES[i] = S.FILES[i];
    DEVPLACE = S.DEVPLACE;
    DEVMODE = S.DEVMODE;
    TXTEXTS = S.TXTEXTS;
    MISEXTS = S.MISEXTS;
}

bool open_for_reading(int32_t FID) {
    // Any code other than 0 is a failure and appears in the message after the file's name, which
    // is given without its folder.
    const int32_t code = TEXT_OPENREAD(FID);
    if (code == 0) return true;
    DOERROR("file " + FILES[FID].FNAME + " " + std::to_string(code));
    return false;
}

// BODY must leave the entry open, as it is closed here, and must let no exception but TextIoError
// out, since only that one is caught and followed by the close. BODY does not run when opening
// fails.
bool read_data_file(int32_t FID, const std::function<void()>& BODY) {
    if (!open_for_reading(FID)) return false;
    try {
        BODY();
    } catch (const TextIoError& e) {
        // Closed before the error is reported, so the entry is released whatever DOERROR does.
        TEXT_CLOSE(FID);
        DOERROR(e.what());
        return false;
    }
    TEXT_CLOSE(FID);
    return true;
}
