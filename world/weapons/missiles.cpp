// The projectile factory: bullets, rockets, missiles, beams' carriers and harpoons, launched one
// per set bit of a spread mask.
#include "world/weapons/missiles.h"

#include <cstdint>
#include <functional>

#include "framework/myrandom.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "world/effects/particles.h"
#include "world/motion/motion.h"
#include "world/pools/store.h"
#include "world/weapons/targeting.h"
#include "world/world.h"

namespace {

// BASE moved at random by up to SCATTER either way (BASE - SCATTER .. BASE + SCATTER); worked in
// 64 bits so that no definition value can overflow it.
int64_t scattered(int64_t BASE, int32_t SCATTER) {
    const int64_t ceiling = 2 * int64_t{SCATTER} + 1;
    const int32_t draw = RANDOMX(clamp_to_int32(static_cast<double>(ceiling)));
    return BASE + draw - SCATTER;
}

// The muzzle factor of the gun's weapon model; a shot without a known gun starts at the front
// of the pipe, as the usual factor 1 would place it.
double muzzle_factor(int32_t SRCGUN) {
    if (!in_table(SRCGUN, MAXIOBJS) || IOBJS[SRCGUN].TYP != GUN) return 1.0;
    const int32_t model = IOBJS[SRCGUN].gun.GTYP;
    if (!in_table(model, static_cast<int64_t>(WEAPONARRAY.size()))) return 1.0;
    return WEAPONARRAY[static_cast<size_t>(model)].MISSLEPOS;
}

// An explosion hands its own creator on to its fragments when its model says so: the score of
// a chain of blasts goes to whoever set off the first.
int32_t creator_of(int32_t SRC) {
    if (SRC == NONE) return NONE;
    const IOBJTYP& S = IOBJS[SRC];
    if (S.TYP == TEXPLOSION) {
        const int32_t model = S.expl.EXPLOSIONTYP;
        if (in_table(model, static_cast<int64_t>(EXPLOSIONARRAY.size())) &&
            EXPLOSIONARRAY[static_cast<size_t>(model)].INHERITCREATOR)
            return S.CREATEDBY;
    }
    return SRC;
}

// A projectile model lives in the rocket or the missile array; the MADE hook hears which.
void note_made_projectile(const MISSLEMODELTYP& M) {
    const auto index_in = [&M](const auto& ARRAY) -> int64_t {
        const std::less<const MISSLEMODELTYP*> before;
        if (ARRAY.empty() || before(&M, ARRAY.data()) || !before(&M, ARRAY.data() + ARRAY.size())) return NONE;
        return &M - ARRAY.data();
    };
    if (const int64_t r = index_in(ROCKETARRAY); r != NONE) note_made(DKROCKET, static_cast<int32_t>(r));
    if (const int64_t m = index_in(MISSLEARRAY); m != NONE) note_made(DKMISSILE, static_cast<int32_t>(m));
}

// One projectile heading HEADING (the fan's direction for its bit); returns it, or -1 when
// none could be made.
int32_t launch_one(const MISSLEMODELTYP& M, double X, double Y, double ANG, double HEADING, int32_t CLAS, int32_t SRC,
                   int32_t SRCGUN, int32_t SRCPIPE, int32_t TRG, int32_t DUROVERRIDE, int32_t GRAINANG,
                   double ERGOVERRIDE, double RATEOVERRIDE) {
    const IOBJTYP* S = SRC == NONE ? nullptr : &IOBJS[SRC];
    const int32_t now = WATCH[1].COUNT;

    const int32_t speed = clamp_to_int32(static_cast<double>(scattered(M.MAXSPEED, M.SPEEDSCATTER)));
    const int32_t N = GET_IOBJ({.LEV = M.LEVEL,
                                .TYPUS = MISSLE,
                                .XX = ROUND_INT(X),
                                .YY = ROUND_INT(Y),
                                .MAXANGR = M.MAXANGRATE,
                                .VEL = speed,
                                .IMG = M.FIRSTIMAGE,
                                .IMGN = M.IMAGEN,
                                .IMGR = M.IMAGERATE,
                                .IMGC = M.IMAGECYCLE,
                                .IMGH = M.IMAGEHOLD,
                                .IMGREW = M.REWINDIMAGE,
                                .SFAK = M.SFAKTOR,
                                .COL = model_color(M.COLOR),
                                .COLADD = M.COLORADD,
                                .FORF = S ? S->FRIENDORFOE : uint8_t{255}});
    if (N == NONE) return NONE;  // the store was full
    note_made_projectile(M);
    IOBJTYP& O = IOBJS[N];
    O.mis = MISSLEPARTTYP{};
    MISSLEPARTTYP& P = O.mis;

    // Muzzle: placed at the pipe's front as if fastened there, then let go to fly free.
    if (SRCPIPE != NONE) {
        const double length = in_table(SRCPIPE, MAXIOBJS) ? IOBJS[SRCPIPE].SIZEB : 0;
        CHANGE_ATTACHDATA(N, SRCPIPE, -0.5 * length * muzzle_factor(SRCGUN), 0, 0);
        O.ATTACHOBJ = NONE;
    }

    // Only shots that hit by themselves are filed; what creates an object on arrival, and what
    // carries no energy, never meets anything on the way.
    if (M.CREATEOBJ == NONE && M.RATE > 0) MAKE_SOLID(N, S ? S->QUADRANT : NONE);

    P.SHIPSLOTNR = NONE;
    O.PLAYERORIGIN = S ? S->PLAYERORIGIN : false;
    O.TARGPRIOR = S ? S->TARGPRIOR : VALPRIORTYP{};
    P.DROPANG = P.DROPSPEED = 0;
    P.OPTICANG = 0;
    P.OPTICANGRATE = M.OPTICANGRATE;
    P.SIZECHANGE = M.SIZECHANGE;
    P.SIZECHANGERATE = M.SIZECHANGERATE;
    P.LASTX = O.X;
    P.LASTY = O.Y;

    // A grain scatters every shot of the fan around ANG itself.
    O.ANGLE = angle_below_360(GRAINANG == 0 ? HEADING : ANG + RANDOMX(GRAINANG) - GRAINANG / 2);

    P.PMISSLETYP = &M;
    P.CLAS = static_cast<uint8_t>(CLAS);
    if (M.STICKY) P.CLAS |= MSTICKY;

    O.CREATEDBY = creator_of(SRC);
    P.SOURCEPIPE = NONE;
    P.ONESHOTBEAMGUN = NONE;

    P.ERG = ERGOVERRIDE > -1 ? ERGOVERRIDE : M.ERG;
    P.RATE = RATEOVERRIDE > -1 ? RATEOVERRIDE : M.RATE;
    // Hands out its energy in steps without pause and has no blast: it goes through.
    if (M.EXPLOSION == NONE && M.RATE < M.ERG && M.DELAY == 0) P.CLAS |= MPENE;

    P.IMPACTOBJLIST.fill(NONE);
    P.IMPACTBLOCKLEN = 0;
    P.ECOUNT = 0;

    if (M.ACCEL != 0) {
        P.MISMAXSPEED = O.SPEED;
        O.ACCEL = M.ACCEL / 50.0;
        if (O.ACCEL > 0) O.SPEED = 0;
    } else {
        O.ACCEL = 0;
    }

    P.HARPOONSPRING = NONE;
    P.MISBEAMTYP = NONE;
    P.ATTACHED = false;
    P.TARGET = TRG;
    if (M.CONTROL > 0 && TRG == NONE && M.STARTTIME == 0) P.TARGET = PICK_TARGET(N);

    const int64_t ticks = scattered(DUROVERRIDE > -1 ? DUROVERRIDE : M.DURATION, M.DURATIONSCATTER);
    P.KILLCOUNT = time_add(now, 50 * ticks);
    O.PSOURCEA = M.PSOURCEA;
    O.PSOURCEB = M.PSOURCEB;
    if (M.STARTTIME > 0) {
        // Waiting to start: one still frame, no trail yet.
        P.STARTCOUNT = time_add(now, 50 * int64_t{M.STARTTIME});
        O.IMAGEN = 1;
        PSWITCHOFF(N);
    } else {
        P.STARTCOUNT = 0;
        PSWITCHON(N);
    }
    P.CONTROLSTARTCOUNT = M.CONTROLSTARTTIME > 0 ? time_add(now, 50 * int64_t{M.CONTROLSTARTTIME}) : 0;

    const int32_t a = ROUND_INT(O.ANGLE);
    O.RX = O.SPEED * COSINUS[a];
    O.RY = -O.SPEED * SINUS[a];
    if (S) {
        O.RX += M.SRCIMPULSE * S->RX;
        O.RY += M.SRCIMPULSE * S->RY;
    }
    return N;
}

}  // namespace

int32_t GET_MISSLE(const MISSLEARGTYP& ARGS) {
    auto [MP, X, Y, ANG, CLAS, SRC, SRCGUN, SRCPIPE, TRG, DUROVERRIDE, SPREADMASK, GRAINANG, ERGOVERRIDE,
          RATEOVERRIDE] = ARGS;
    if (MP == nullptr) return NONE;
    // A source outside the pool is treated as none rather than read.
    if (!in_table(SRC, MAXIOBJS)) SRC = NONE;
    int32_t last = NONE;
    double heading = ANG;
    for (int32_t I = 0; I < SPREADBITN; I++) {
        if (SPREADMASK & (uint32_t{1} << I)) {
            const int32_t made = launch_one(*MP, X, Y, ANG, heading, CLAS, SRC, SRCGUN, SRCPIPE, TRG, DUROVERRIDE,
                                            GRAINANG, ERGOVERRIDE, RATEOVERRIDE);
            if (made == NONE) break;
            last = made;
        }
        heading += SPREADSTEP;
        if (heading >= 360) heading -= 360;
    }
    return last;
}
