// Gun definition files ("weapon" in file and list names).
#include "framework/myerror.h"
#include "model/korcommon.h"
#include "model/kormain.h"

// The recoil pushes the firing ship back, and shakes the view by twice as much: beyond this a
// single shot throws a ship past what the world holds.
constexpr double RECOILMAX = 1000;

bool read_gun_def(DEFREADER& R, WEAPONMODELTYP& M) {
    def_names(R, M.NAM);
    M.RACE = def_name(R, RACEDEFNAMELIST, true);
    M.SIZECLASS = def_keyword(R, SIZECLASSNAMELIST);
    // The type's definition name first: the localised name alone would tie the file to one
    // interface language.
    def_next(R);
    M.EDITTYP = SEARCH_STRINGLIST(WPTYPDEFNAMELIST, R.S);
    if (M.EDITTYP < 0) M.EDITTYP = SEARCH_STRINGLIST(WPTYPNAMELIST, R.S);
    def_next(R);
    if (R.S.empty()) {
        DOWARNING(" - " + R.FILENAME + " - > no missile");
        M.MISSLETYP = -1;
    } else {
        M.MISSLETYP = name_ref(R, R.S, MISSLENAMELIST);
    }
    def_next(R);
    if (R.S == "never")
        M.FIRESPEC = GCTRLNEVER;
    else if (R.S == "always")
        M.FIRESPEC = GCTRLALWAYS;
    else if (R.S == "random")
        M.FIRESPEC = GCTRLRANDOM;
    else
        M.FIRESPEC = GCTRLNORMAL;
    M.SALVO = def_int(R);
    M.GUNREP = def_int(R);
    M.KICK = def_int(R);
    M.RECOIL = def_real_held(R, -RECOILMAX, RECOILMAX, "RECOIL");
    M.MISSLEPOS = def_real(R);
    M.FIRSTIMAGE = def_name(R, SPRITENAMELIST);
    M.IMAGEN = def_int(R);
    M.IMAGERATE = def_real(R);
    M.IMAGECYCLE = def_count(R);
    M.SFAKTOR = def_real(R);
    M.SHELLIMAGE = def_name(R, SPRITENAMELIST);
    M.CASEEFFECT = def_name(R, EFFECTNAMELIST);
    M.POSTPASSIVE = def_name(R, PASSIVENAMELIST);
    M.TARGETING = def_flag(R);
    M.LEFTMAXANG = def_int(R);
    M.RIGHTMAXANG = def_int(R);
    M.TURNINGFACTOR = def_real(R);
    M.TURNTYP = M.TURNINGFACTOR != 0 ? TTURNABLE : TNOTURN;
    if (def_flag(R)) M.TURNTYP |= TTURNABLE | TPERMATURN;
    // A gun that may not leave its direction does not turn, whatever its factor.
    if (M.LEFTMAXANG == 0 && M.RIGHTMAXANG == 0) M.TURNTYP = TNOTURN;
    M.RANGEMOD = def_real(R);
    M.FRONTONLY = def_flag(R);
    M.FRIENDLYFIRE = def_flag(R);
    M.FPARENTMAXV = def_real(R);
    M.FPARENTMAXVANG = def_real(R);
    M.CTRLADD = def_int(R);
    M.PARENTCTRLADD = def_int(R);
    M.FIRESLOPE = def_real(R);
    M.FLASH = def_name(R, EFFECTNAMELIST);
    M.SBEAM = def_name(R, BEAMNAMELIST);
    M.CARRIERPASSIVE = def_name(R, PASSIVENAMELIST);
    M.DEKOIMAGE = def_name(R, SPRITENAMELIST);
    M.CHAINATTACK = def_name(R, CHAINNAMELIST);
    M.CHAINCHILL = def_name(R, CHAINNAMELIST);
    M.LIGHTPARTICLE = def_name(R, PARTICLENAMELIST);
    def_next(R);
    M.CALLBACKNR = -1;
    if (!R.S.empty() && !parse_int32(R.S, M.CALLBACKNR)) M.CALLBACKNR = 0;
    M.GRAINANG = def_int(R);
    if (!def_mask(R, M.SPREADMASK)) return false;
    M.PIPEN = def_int(R);
    for (int32_t& h : M.PIPEHOR) h = def_int(R);
    for (int32_t& v : M.PIPEVER) v = def_int(R);
    for (int32_t& mask : M.PIPEMASK) {
        mask = 0;
        for (int32_t k = 0; k < 4; k++)
            if (def_flag(R)) mask |= 1 << k;
    }
    M.SOUND = def_sound(R);
    return true;
}
