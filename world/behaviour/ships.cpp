// The ship factory and the ship routines it relies on: joining the nearest "E" course point,
// the ship's weapon reach and the empty ship behaviour hook.
#include "world/behaviour/ships.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/imagex.h"
#include "framework/myerror.h"
#include "framework/myrandom.h"
#include "framework/timer.h"
#include "model/hud.h"    // STRUCTDAMAGEEFFECT
#include "model/items.h"  // ENEMY_SHIPINDEX
#include "model/tuning.h"
#include "world/effects/effects.h"
#include "world/effects/particles.h"
#include "world/motion/motion.h"
#include "world/pools/store.h"
#include "world/weapons/damage.h"
#include "world/world.h"

int32_t add_damage_smoke(int32_t S, const SHIPMODELTYP& M, int32_t RELX, int32_t RELY) {
    const int32_t ANG = RANDOMX(360);
    const int32_t E = GET_EFFECT(
        {.PAROBJ = S, .RELX = RELX, .RELY = RELY, .ANG = ANG, .TYP = STRUCTDAMAGEEFFECT, .STATEOVERRIDE = INVISIBEL});
    if (E == NONE) return NONE;
    IOBJTYP& D = IOBJS[E];
    D.eff.EFFECTPHASE = NOLINK;
    D.PSOURCEA = M.DAMPSA;
    D.PSOURCEB = M.DAMPSB;
    PSWITCHON(E);
    D.eff.PREDEFFECT = IOBJS[S].ship.HEADDAMAGE;
    IOBJS[S].ship.HEADDAMAGE = E;
    return E;
}

namespace {

// Damage stages by the rounded ship size.
int32_t damage_stages(double SHIPSIZE) {
    const int32_t n = ROUND_INT(SHIPSIZE);
    if (n < 0) return 0;
    if (n <= 20) return 2;
    if (n <= 50) return 3;
    if (n <= 100) return 4;
    if (n <= 150) return 5;
    return 6;  // also above 99999, so that no stage count is left from the slot's last ship
}

// The flame's direction bits from the model's four engine direction bits.
uint32_t engine_direction(int32_t D) {
    uint32_t DIR = (D & 1) ? ((D & 2) ? 1u : 2u) : ((D & 2) ? 4u : 8u);
    if (D & 4) DIR |= (D & 8) ? 16u : 32u;
    return DIR;
}

// The engine flames, newest in HEADJET, listed through PREDEFFECT.
void hang_flames(int32_t S, const SHIPMODELTYP& M) {
    int32_t last = NOLINK;
    const int32_t jets = std::min(M.JETN, JETMAXN);
    for (int32_t I = 0; I < jets; I++) {
        if (M.JETS[I] == NONE) continue;
        const int32_t E = GET_EFFECT({.EFFTYP = EFFECTFLAME,
                                      .PAROBJ = S,
                                      .RELX = ROUND_INT(M.JETY[I] * M.SFAKTOR),
                                      .RELY = ROUND_INT(M.JETX[I] * M.SFAKTOR),
                                      .ANG = M.JETANG[I] * 45,
                                      .TYP = M.JETS[I]});
        if (E == NONE) continue;
        IOBJTYP& F = IOBJS[E];
        F.eff.EFFECTPHASE = NOLINK;
        F.eff.flame.ENGINETYPE = M.JETTYP[I];
        F.eff.flame.ENGINEDIR = engine_direction(M.JETDIRMASK[I]);
        F.eff.flame.FLAMESIZE = M.JETTYP[I] == 0 ? 0.25 : M.SFAKTOR;
        F.eff.PREDEFFECT = last;
        // A ship whose third special ability is in use keeps its exhaust (source B) quiet.
        F.PSASWITCH = true;
        F.PSBSWITCH = !(M.SPECIAL[2] > 0);
        last = E;
    }
    IOBJS[S].ship.HEADJET = last;
}

// Hit points after PREDAMAGE, with one smoke effect per damage stage already reached.
void predamage(int32_t S, const SHIPMODELTYP& M, double PREDAMAGE) {
    IOBJTYP& O = IOBJS[S];
    O.OHP = O.OM;
    if (!(PREDAMAGE > 0)) return;
    O.OHP = (1 - PREDAMAGE) * O.OM;
    const int32_t DAMPN = O.ship.DAMPN;
    // Beyond all of its hit points a ship shows no more stages than it has.
    const int32_t stages = std::min(damage_stage_count(DAMPN, O.OHP, O.OM), DAMPN);
    for (int32_t k = 0; k < stages; k++) {
        double KX, KY;
        GET_KNOT_XY(S, KX, KY);
        add_damage_smoke(S, M, ROUND_INT(KX), ROUND_INT(KY));
    }
}

// Acceleration, turn rate and speed limits from the size.  A ship of size 0 (a sprite without
// pixels) would get infinite ones: it neither accelerates nor turns nor moves.
void motion_limits(IOBJTYP& O, const SHIPMODELTYP& M) {
    SHIPPARTTYP& SH = O.ship;
    const double size = SH.SHIPSIZE;
    if (size > 0) {
        O.ACCEL = TUNING.ACCEL / size / 50;
        O.VANGLEMAX = TUNING.ANGRATE / size * M.TURNING;
    } else {
        O.ACCEL = 0;
        O.VANGLEMAX = 0;
    }
    const double PPS = size / 5;
    if (PPS * M.ENGINE > 0) {
        const double base = ROUND_INT(std::log10(1 + M.ENGINE * PPS) / size * TUNING.SPEED);
        // Negated before rounding: a factor no int32 holds saturates instead of overflowing the
        // negation, and rounding to even is the same on both sides of 0.
        SH.BACKMAXSPEED = ROUND_INT(-(base * M.FBACK));
        SH.SIDEMAXSPEED = ROUND_INT(base * M.FSIDE);
        SH.MAXSPEED = ROUND_INT(base * M.FAHEAD);
    } else {
        SH.BACKMAXSPEED = SH.SIDEMAXSPEED = SH.MAXSPEED = 0;
    }
    if (SH.MAXSPEED > 0) SH.PASSIVE_MOVE = false;
}

void join_course(int32_t S, const std::string& COURSENAME) {
    if (COURSENAME.empty()) return;
    if (COURSENAME[0] == 'E') {
        ASSIGN_COURSEPT(S);
        return;
    }
    const int32_t courses = std::min(MISSION.COURSEN, COURSEMAXN);
    for (int32_t c = 0; c < courses; c++)
        if (MISSION.COURSES[c].COURSENAME == COURSENAME) {
            IOBJS[S].ship.COURSE = IOBJS[S].ship.LASTCOURSE = c;
            return;
        }
}

}  // namespace

void AI_SHIP_STD(int32_t) {}

int32_t GET_SHIP(const SHIPARGTYP& ARGS) {
    auto [SHIPTYP, X, Y, ANG, SPEED, PLAYERORIG, FOF, PRIME, ATTDIST, MIR, FLASH, NEWGUNS, NEWROCKETS, PREDAMAGE,
          SHIPSPACENR, SHIPNAME, COURSENAME, COMMANDNAME, ESCORTNAME, ISCAMERA] = ARGS;
    if (!in_table(SHIPTYP, static_cast<int64_t>(SHIPARRAY.size()))) {
        DOERROR("ship model " + std::to_string(SHIPTYP) + " does not exist");
        return NONE;
    }
    const SHIPMODELTYP& M = SHIPARRAY[SHIPTYP];
    // An observer is a camera: invisible from the start, so it never enters a draw list.
    if (M.NAM[0].find("Observer") != std::string::npos) ISCAMERA = true;

    const int32_t S = GET_IOBJ({.LEV = M.LEVEL,
                                .TYPUS = SHIP,
                                .XX = X,
                                .YY = Y,
                                .ANG = ANG,
                                .VEL = SPEED,
                                .IMG = M.FIRSTIMAGE,
                                .IMGN = M.IMAGEN,
                                .IMGR = M.IMAGERATE,
                                .IMGC = M.IMAGECYCLE,
                                .SFAK = M.SFAKTOR,
                                .STATUS = ISCAMERA ? INVISIBEL : uint8_t{0},
                                .TTYP = static_cast<uint8_t>(M.TARGTYP),
                                .FORF = FOF});
    if (S == NONE) return NONE;  // the store was full
    note_made(DKSHIP, SHIPTYP);
    IOBJTYP& O = IOBJS[S];
    O.ship = SHIPPARTTYP{};
    SHIPPARTTYP& SH = O.ship;
    if (!ISCAMERA) MAKE_SOLID(S, NONE);

    O.PLAYERORIGIN = PLAYERORIG;
    SH.SHIPTYPUS = SHIPTYP;
    SH.SHIPNAME = SHIPNAME;
    SH.ENEMYINDEX = ENEMY_SHIPINDEX(SHIPTYP);
    SH.SHIPSPACENR = SHIPSPACENR;
    join_course(S, COURSENAME);

    SH.AI_SHIP = AI_SHIP_STD;
    O.NEXTSTRUCTOBJ = NOLINK;
    SH.MIRROR = MIR;
    SH.BEHAVE = M.BEHAV;
    SH.HUNTDURATION = M.FOLLOWDURATION;
    SH.PRIME = PRIME;
    SH.FLASHCOUNTER = FLASH ? WATCH[1].COUNT : NOLINK;

    if (M.JETSOUND >= EMITTERSOUNDBASE) O.EMITTER = M.JETSOUND - EMITTERSOUNDBASE;

    SH.SHIPSIZE = sprite_pixel_area(M.FIRSTIMAGE, M.SFAKTOR);
    if (M.FOVGHOST) O.FOVOBJ = false;

    O.OM = ROUND_INT(M.HPFACTOR * SH.SHIPSIZE);
    if (O.OM == 0) O.OM = 0.001;
    O.OJ = 0.5 * O.OM * O.EDGEDIST * O.EDGEDIST;
    SH.DAMPN = damage_stages(SH.SHIPSIZE);

    if (!ISCAMERA) hang_flames(S, M);

    SH.PASSIVE_TARGET = !((M.BEHAV & HUNT) != 0 || M.FIELDMISSLE != NONE);
    SH.PASSIVE_MOVE = true;

    predamage(S, M, PREDAMAGE);
    SH.OHPTICKS.fill(O.OHP);
    motion_limits(O, M);

    const int32_t start = std::min(SPEED, SH.MAXSPEED);
    O.SPEED = start;
    SH.SPEEDSET = start;
    SH.ATTACKDIST = ATTDIST;

    if (!ISCAMERA)
        for (int32_t I = 0; I < GUNMOUNTMAXN; I++) {
            if (M.GUNS[I] <= NONE) continue;
            const int32_t gun = I < WEAPONMAXN && NEWGUNS[I] != NONE ? NEWGUNS[I] : M.GUNS[I];
            GET_WEAPON({.PARENTOBJ = S,
                        .GUNTYP = gun,
                        .GUNLEVEL = M.GUNLEVEL[I],
                        .GUNX = M.GUNX[I],
                        .GUNY = M.GUNY[I],
                        .GUNANG = M.GUNANG[I],
                        .GUNSLOT = I});
        }
    SCAN_WEAPONS(S);
    return S;
}

void ASSIGN_COURSEPT(int32_t SHIPOBJ) {
    IOBJTYP& O = IOBJS[SHIPOBJ];
    int32_t course = NONE, point = NONE;
    double best = NOLINK;
    const int32_t courses = std::min(MISSION.COURSEN, COURSEMAXN);
    for (int32_t c = 0; c < courses; c++) {
        const COURSETYP& C = MISSION.COURSES[c];
        if (C.COURSENAME.empty() || C.COURSENAME[0] != 'E') continue;
        const int32_t points = std::min(C.PTN, COURSEPTSMAXN);
        for (int32_t p = 0; p < points; p++) {
            const double dx = C.PTS[p].X - O.X, dy = C.PTS[p].Y - O.Y;
            const double d = dx * dx + dy * dy;
            if (d < best) {
                best = d;
                course = c;
                point = p;
            }
        }
    }
    O.ship.COURSE = O.ship.LASTCOURSE = course;
    O.ship.NAVPT = O.ship.LASTNAVPT = point;
}

void SCAN_WEAPONS(int32_t SHIPOBJ) {
    SHIPPARTTYP& SH = IOBJS[SHIPOBJ].ship;
    SH.MAXALLWEAPONDIST = 0;
    int32_t n = 0;
    for (int32_t G = SH.HEADGUN; in_table(G, MAXIOBJS) && n < MAXIOBJS; G = IOBJS[G].gun.PREDGUN, n++) {
        const IOBJTYP& gun = IOBJS[G];
        if (gun.STATE & KILL) continue;
        if (!in_table(gun.gun.GTYP, static_cast<int64_t>(WEAPONARRAY.size()))) continue;
        const WEAPONMODELTYP& W = WEAPONARRAY[gun.gun.GTYP];
        if (!W.TARGETING) continue;
        double reach = 0;
        // A gun that fires nothing reaches nothing with its shots.
        if (in_table(W.MISSLETYP, static_cast<int64_t>(MISSLEARRAY.size()))) {
            const MISSLEMODELTYP& P = MISSLEARRAY[W.MISSLETYP];
            reach = P.CREATEOBJ != NONE && P.CREATEFLAG ? ROUND_INT(W.RANGEMOD)
                                                        : ROUND_INT(static_cast<double>(P.RANGE) * W.RANGEMOD);
        }
        if (W.CARRIERPASSIVE != NONE) {
            if (in_table(W.CHAINATTACK, static_cast<int64_t>(CHAINARRAY.size())))
                reach += ROUND_INT(CHAINARRAY[W.CHAINATTACK].SPRINGN * CHAINARRAY[W.CHAINATTACK].SPRINGLENGTH);
            else
                reach += 1000;
        }
        SH.MAXALLWEAPONDIST = std::max(SH.MAXALLWEAPONDIST, clamp_to_int32(reach));
    }
}
