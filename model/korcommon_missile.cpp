// Projectile definition files: rockets (fired from rocket mounts) and missiles (fired by guns,
// thrown out by explosions) share one record and one line order, with the energy checks run
// after each file.
#include <cmath>

#include "framework/myerror.h"
#include "model/korcommon.h"
#include "model/kormain.h"

namespace {

// A fraction above 0: the energy is no whole number of hit steps.
bool has_rest(double QUOTIENT) { return QUOTIENT - std::trunc(QUOTIENT) > 0; }

void check_projectile_energy(const DEFREADER& R, MISSLEMODELTYP& M, bool ROCKET) {
    if (!(M.RATE > 0)) return;
    // Missiles compare thousandths, so 0.3 and 0.1 divide evenly; rockets divide the values as
    // they stand.
    const double steps = ROCKET ? M.ERG / M.RATE : std::nearbyint(M.ERG * 1000) / std::nearbyint(M.RATE * 1000);
    if (has_rest(steps)) DOWARNING(" - " + R.FILENAME + " -> EnergyTotal / EnergyRate : rest <> 0");
    // A rocket that hands out its energy in steps and has no explosion to end it needs a pause
    // between the steps.
    if (ROCKET && M.EXPLOSION == -1 && M.RATE < M.ERG && M.DELAY == 0) {
        M.DELAY = 1;
        DOWARNING(" - " + R.FILENAME + " -> EnergyRateDelay = 0 : set to 1");
    }
}

// Play adds the scatter to the launch speed, the source's speed times the impulse to the
// projectile's and the offset times the size to the chain's anchor: values beyond these drive a
// place past what the world holds.  Every projectile we know stays far inside them.
constexpr int32_t SPEEDSCATTERMAX = 10000;
constexpr double SRCIMPULSEMAX = 100;
constexpr double CHAINOFSMAX = 100;

bool read_projectile(DEFREADER& R, MISSLEMODELTYP& M, bool ROCKET) {
    def_names(R, M.NAM);
    M.RACE = def_name(R, RACEDEFNAMELIST, true);
    if (M.RACE < 0) M.RACE = 0;
    // Only rockets have a size class; a missile's line is read and not used.
    const int32_t sizeclass = def_keyword(R, SIZECLASSNAMELIST);
    M.SIZECLASS = ROCKET ? sizeclass : -1;
    M.VALUE = def_int(R);
    M.MAXSPEED = def_int(R);
    M.SPEEDSCATTER = def_int_held(R, 0, SPEEDSCATTERMAX, "SPEEDSCATTER");
    M.ACCEL = def_int(R);
    M.SRCIMPULSE = def_real_held(R, -SRCIMPULSEMAX, SRCIMPULSEMAX, "SRCIMPULSE");
    M.MAXANGRATE = def_int(R);
    M.OPTICANGRATE = def_int(R);
    M.BLOCK = def_real(R);
    M.DURATION = def_int(R);
    M.DURATIONSCATTER = def_int(R);
    M.STARTTIME = def_int(R);
    M.FADEINDURATION = def_int(R);
    M.FADEOUTPOSTDURATION = def_int(R);
    M.ERG = def_real(R);
    M.RATE = def_real(R);
    M.DELAY = def_int(R);
    M.USAGE = def_real(R);
    for (double& f : M.DAMFAC) f = def_real(R);
    M.DAMDIRECT = 0;
    for (int32_t j = 0; j < DAMAGEN; j++)
        if (def_flag(R)) M.DAMDIRECT |= 1 << j;
    M.FIRSTIMAGE = def_name(R, SPRITENAMELIST);
    M.IMAGEN = def_int(R);
    M.IMAGERATE = def_real(R);
    M.IMAGECYCLE = def_count(R);
    M.IMAGEHOLD = def_flag(R);
    M.REWINDIMAGE = def_int(R);
    M.LEVEL = def_int(R);
    M.SFAKTOR = def_real(R);
    M.SIZECHANGE = def_real(R);
    M.SIZECHANGERATE = def_real(R);

    // "yes" sticks without a time limit, a number for that long; any other word sticks too.
    def_next(R);
    M.STICKY = !R.S.empty();
    M.STICKDURATION = 0;
    if (M.STICKY && R.S != "yes" && !parse_int32(R.S, M.STICKDURATION)) M.STICKDURATION = 0;

    M.STICKPARTICLES = def_flag(R);
    M.ONESHOTBEAMGUNDEF = def_name(R, WEAPONNAMELIST);
    M.CONTROL = def_keyword(R, CONTROLMODENAMELIST);
    M.CONTROLSTARTTIME = def_int(R);
    M.CHAIN = def_name(R, CHAINNAMELIST);
    M.CHAINOFS = def_real_held(R, -CHAINOFSMAX, CHAINOFSMAX, "CHAINOFS");
    M.RETRACTFACTOR = def_real(R);
    M.RETRACTSTEP = def_int(R);
    M.MASS = def_real(R);
    M.EXPLOSION = def_name(R, EXPLOSIONNAMELIST);
    M.PENETRATE = def_flag(R);
    M.COLLISIONDIST = def_int(R);
    M.IMPACTOVRMETAL = def_name(R, EFFECTNAMELIST);
    M.IMPACTOVRNOMETAL = def_name(R, EFFECTNAMELIST);
    M.IMPACTMISSILE = def_flag(R);
    M.WARNING = def_keyword(R, WARNINGNAMELIST);

    // What the projectile turns into: a ship when a ship has the name, else a passive.
    def_next(R);
    M.CREATEOBJ = SEARCH_STRINGLIST(SHIPNAMELIST, R.S);
    M.CREATEFLAG = M.CREATEOBJ >= 0;
    if (!M.CREATEFLAG) M.CREATEOBJ = name_ref(R, R.S, PASSIVENAMELIST);

    M.REINFORCEMENT = def_flag(R);
    M.SOUND = def_sound(R);
    M.PSOURCEA = def_name(R, PARTICLENAMELIST);
    M.PSOURCEB = def_name(R, PARTICLENAMELIST);
    for (float& c : M.COLOR) c = def_single(R);
    M.COLORADD = def_flag(R);

    check_projectile_energy(R, M, ROCKET);
    return true;
}

}  // namespace

bool read_rocket_def(DEFREADER& R, MISSLEMODELTYP& M) { return read_projectile(R, M, true); }
bool read_missile_def(DEFREADER& R, MISSLEMODELTYP& M) { return read_projectile(R, M, false); }
