// The projectile section of the per-object pass: the start delay, homing, thrust, the optical
// spin and growth, and the end of a projectile's life: a blast, a ship or passive it turns
// into, a fade-out, or a beam drawn back.
#include <algorithm>
#include <cmath>

#include "framework/myerror.h"
#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/kormission.h"
#include "model/play.h"
#include "model/tuning.h"
#include "world/effects/particles.h"
#include "world/motion/motion.h"
#include "world/pools/grid.h"
#include "world/pools/records.h"
#include "world/pools/store.h"
#include "world/weapons/explosions.h"
#include "world/weapons/missiles.h"
#include "world/weapons/targeting.h"
#include "world/world.h"

namespace {

constexpr double brake_range = 50;            // a braking missile slows down this close to its target
constexpr int32_t reinforcement_dist = 2100;  // from the camera's object, growing by the step
constexpr int32_t reinforcement_step = 100;
constexpr int32_t beam_linger_ms = 50;  // a beam stays out this long after its life ends

// A fade-out is running (the fading pass clears the step when it ends).
bool fading_out(const IOBJTYP& O) { return O.FADESTEP < 0; }

void start_fade_out(IOBJTYP& O, int32_t TICKS) {
    if (!fading_out(O) && O.FADEFAK > 0) O.FADESTEP = -1.0 / TICKS;
}

// ---- ships and passives a projectile turns into ----

// The region object the mission script asked ships of this projectile's model to be built from
// (the play record's overwrite, so no mission leaves one in the shared models); nullptr none.
// REGION and INDEX tell which one was asked for, -1 none.
const WOBJTYP* template_object(const MISSLEMODELTYP& M, int32_t& REGION, int32_t& INDEX) {
    REGION = INDEX = NONE;
    for (const MINIONOVERWRITETYP& o : PLAY.MINIONOVERWRITE)
        if (o.SHIPMODEL != NONE && o.SHIPMODEL == M.CREATEOBJ) {
            REGION = o.REGION;
            INDEX = o.INDEX;
        }
    if (REGION == NONE) return nullptr;
    if (!in_table(REGION, std::min(MISSION.WAVEN, WAVEMAXN))) return nullptr;
    const WAVETYP& W = MISSION.WAVES[REGION];
    if (!in_table(INDEX, std::min(W.OBJN, WOBJMAXN))) return nullptr;
    return &W.OBJS[INDEX];
}

void create_ship(int32_t OBJ, const MISSLEMODELTYP& M, int32_t X, int32_t Y, int32_t ANG) {
    const IOBJTYP& O = IOBJS[OBJ];
    int32_t region = NONE, index = NONE;
    const WOBJTYP* W = template_object(M, region, index);
    if (region != NONE && W == nullptr)
        DOWARNING("projectile " + std::to_string(OBJ) + ": wave object " + std::to_string(index) + " of region " +
                  std::to_string(region) + " does not exist; its own ship model is used");
    const int32_t model = W != nullptr ? W->TYP : M.CREATEOBJ;
    if (!in_table(model, static_cast<int64_t>(SHIPARRAY.size()))) {
        DOWARNING("projectile " + std::to_string(OBJ) + ": no ship made, ship model " + std::to_string(model) +
                  " does not exist");
        return;
    }
    int32_t S;
    if (W != nullptr) {
        S = GET_SHIP({.SHIPTYP = model,
                      .X = X,
                      .Y = Y,
                      .ANG = ANG,
                      .PLAYERORIG = O.PLAYERORIGIN,
                      .FOF = W->FOF,
                      .PRIME = W->PRIME,
                      .ATTDIST = W->ATTDIST,
                      .MIR = W->MIR,
                      .FLASH = W->FLASH,
                      .NEWGUNS = W->GUNS,
                      .NEWROCKETS = W->ROCKETS,
                      .SHIPSPACENR = NONE,
                      .COURSENAME = W->COURSENAME,
                      .ESCORTNAME = W->ESCORTNAME});
        if (S == NONE) return;
        for (int32_t c = 0; c < TARGTYPN; c++)
            if (W->TARGPRIOR[c] != PRIORNONE) IOBJS[S].TARGPRIOR[c] = W->TARGPRIOR[c];
    } else {
        S = GET_SHIP({.SHIPTYP = model,
                      .X = X,
                      .Y = Y,
                      .ANG = ANG,
                      .PLAYERORIG = O.PLAYERORIGIN,
                      .FOF = O.FRIENDORFOE,
                      .ATTDIST = NONE,
                      .SHIPSPACENR = NONE});
        if (S == NONE) return;
        IOBJS[S].TARGPRIOR = O.TARGPRIOR;
    }
    IOBJTYP& N = IOBJS[S];
    N.FADEFAK = 1;
    N.CREATEDBY = O.CREATEDBY;
    N.CREATORCOLLISION = 0;
    if (M.REINFORCEMENT && in_table(player_ship(), MAXIOBJS)) {
        const IOBJTYP& C = IOBJS[player_ship()];
        PLACE_OBJ(S, C.X, C.Y, RANDOMX(360), reinforcement_dist, reinforcement_step);
    } else {
        N.RX = O.RX;
        N.RY = O.RY;
    }
    count_heads(S, +1);
}

void create_passive(int32_t OBJ, const MISSLEMODELTYP& M, int32_t X, int32_t Y, int32_t ANG) {
    IOBJTYP& O = IOBJS[OBJ];
    MISSLEPARTTYP& P = O.mis;
    const int32_t A =
        GET_ASTEROID({.TYPUS = M.CREATEOBJ, .X = X, .Y = Y, .ANG = ANG, .LEV = O.LEVEL, .PLAYERORIG = O.PLAYERORIGIN});
    if (A == NONE) return;
    IOBJTYP& N = IOBJS[A];
    N.RX = O.RX;
    N.RY = O.RY;
    if (P.OPTICANGRATE != 0) {
        // It looks as the projectile looked and keeps turning the same way.
        N.ANGLE = angle_below_360(P.OPTICANG);
        N.VANGLE = P.OPTICANGRATE;
    }
    N.CREATEDBY = O.CREATEDBY;
    N.CREATORCOLLISION = 0;
    // A harpoon's tether now holds the passive.
    if (in_table(P.HARPOONSPRING, MAXSPRINGS)) {
        SPRINGTYP& SP = SPRINGS[P.HARPOONSPRING];
        if (is_ship(O.CREATEDBY)) {
            IOBJS[O.CREATEDBY].ship.SHIPTUGVAL = SP.CHAINCODE;
            IOBJS[O.CREATEDBY].ship.SHIPTUGTYP = 0;
        }
        SP.OBJB = A;
        SP.JB = N.OJ;
        SP.MB = N.OM;
        P.HARPOONSPRING = NONE;
    }
}

// A dead harpoon lets go of its pipe, or of its ship when it left no pipe, so the next one can
// be fired.
void release_tug(int32_t OBJ) {
    const IOBJTYP& O = IOBJS[OBJ];
    const MISSLEPARTTYP& P = O.mis;
    if ((O.STATE & KILL) == 0 || !in_table(P.HARPOONSPRING, MAXSPRINGS) || !is_ship(O.CREATEDBY)) return;
    const int32_t code = SPRINGS[P.HARPOONSPRING].CHAINCODE;
    auto holds = [code](int32_t V) { return V == code || V == NOLINK; };
    if (P.SOURCEPIPE != NONE) {
        if (in_table(P.SOURCEPIPE, MAXIOBJS) && IOBJS[P.SOURCEPIPE].TYP == EFFECT) {
            PIPEPARTTYP& pipe = IOBJS[P.SOURCEPIPE].eff.pipe;
            if (holds(pipe.PIPETUGVAL)) pipe.PIPETUGVAL = NONE;
        }
    } else {
        SHIPPARTTYP& S = IOBJS[O.CREATEDBY].ship;
        if (holds(S.SHIPTUGVAL)) S.SHIPTUGVAL = NONE;
    }
}

void end_ordinary(int32_t OBJ, const MISSLEMODELTYP& M) {
    IOBJTYP& O = IOBJS[OBJ];
    if (M.EXPLOSION != NONE) {
        if (!M.PENETRATE) O.RX = O.RY = 0;
        GET_EXPLOSION(OBJ, M.EXPLOSION, O.mis.TARGET, false);
        MAKE_GHOST(OBJ);
    } else if (M.CREATEOBJ != NONE) {
        O.STATE |= KILL;
        const int32_t X = ROUND_INT(O.X), Y = ROUND_INT(O.Y), ANG = ROUND_INT(O.ANGLE);
        if (M.CREATEFLAG)
            create_ship(OBJ, M, X, Y, ANG);
        else
            create_passive(OBJ, M, X, Y, ANG);
    } else if (M.FADEOUTPOSTDURATION == 0 || O.FADEFAK <= 0) {
        O.STATE |= KILL;
    } else {
        // A faint shot no longer hits anything.
        if (O.FADEFAK <= 0.25) MAKE_GHOST(OBJ);
        start_fade_out(O, M.FADEOUTPOSTDURATION);
    }
    release_tug(OBJ);
}

// ---- beams ----

void hide_beam(int32_t OBJ, const BEAMMODELTYP& B) {
    IOBJTYP& O = IOBJS[OBJ];
    if (B.VISIBELTYP != 0) {
        O.STATE |= INVISIBEL;
        PSWITCHOFF(OBJ);
    }
    if (B.ANIMATETYP != 0) O.IMAGEPAUSED = true;
}

void remove_beam_gun(int32_t OBJ) {
    const int32_t G = IOBJS[OBJ].mis.ONESHOTBEAMGUN;
    if (is_alive(G)) KILL_WEAPON(G);
}

void finish_beam(int32_t OBJ, const BEAMMODELTYP& B) {
    remove_beam_gun(OBJ);
    hide_beam(OBJ, B);
}

void end_beam(int32_t OBJ, const MISSLEMODELTYP& M) {
    IOBJTYP& O = IOBJS[OBJ];
    MISSLEPARTTYP& P = O.mis;
    if (!in_table(P.MISBEAMTYP, static_cast<int64_t>(BEAMARRAY.size()))) return;
    const BEAMMODELTYP& B = BEAMARRAY[static_cast<size_t>(P.MISBEAMTYP)];
    P.ERG = 0;
    if (B.ANIMATETYP == 2 && P.IMPACTOBJ == NONE) O.IMAGEPAUSED = true;
    const bool lingered = WATCH[1].COUNT > time_add(P.KILLCOUNT, beam_linger_ms);
    switch (B.EXTENDTYP) {
        case 0: finish_beam(OBJ, B); break;
        case 1:
            if (lingered) {
                O.SPEED = -M.MAXSPEED * B.POSTHITSPEEDFACTOR;
                if (M.FADEOUTPOSTDURATION > 0) start_fade_out(O, M.FADEOUTPOSTDURATION);
            }
            if (P.DIFFX <= 0) finish_beam(OBJ, B);
            break;
        case 2:
            if (O.SPEED < 0) break;
            if (M.FADEOUTPOSTDURATION == 0) {
                hide_beam(OBJ, B);
                if (lingered) {
                    O.SPEED = -M.MAXSPEED;
                    remove_beam_gun(OBJ);
                }
            } else {
                start_fade_out(O, M.FADEOUTPOSTDURATION);
                if (O.FADEFAK <= 0) {
                    O.SPEED = -M.MAXSPEED;
                    finish_beam(OBJ, B);
                }
            }
            break;
        default: break;
    }
}

// ---- flight ----

void start_flight(int32_t OBJ, const MISSLEMODELTYP& M) {
    IOBJTYP& O = IOBJS[OBJ];
    MISSLEPARTTYP& P = O.mis;
    P.STARTCOUNT = 0;
    O.IMAGEN = M.IMAGEN;
    if ((P.CLAS & MSECWEP) && M.SOUND != NONE) sound_or_emitter(OBJ, M.SOUND, OBJ, 1);
    if (M.CONTROL > 0 && P.TARGET == NONE) P.TARGET = PICK_TARGET(OBJ);
    PSWITCHON(OBJ);
}

// Homing and thrust; STEP is the frame's acceleration step.
void fly(int32_t OBJ, const MISSLEMODELTYP& M, double STEP) {
    IOBJTYP& O = IOBJS[OBJ];
    MISSLEPARTTYP& P = O.mis;
    if (M.CONTROL > 0 && WATCH[1].COUNT >= P.CONTROLSTARTCOUNT && P.TARGET > NONE && is_alive(P.TARGET)) {
        const IOBJTYP& T = IOBJS[P.TARGET];
        if (T.FADEFAK == 0 || (T.TYP == SHIP && T.ship.ROCKETPROOF > 0)) {
            // Confused: neighbouring missiles spin opposite ways.
            TURN(OBJ, (OBJ % 2 != 0) ? -O.VANGLEMAX : O.VANGLEMAX, false);
        } else {
            TURN(OBJ, -RELANGLE(O.ANGLE, O.X, O.Y, T.X, T.Y), true);
            if (M.CONTROL > 1 && CHECKRANGE(O.X, O.Y, T.X, T.Y, static_cast<int32_t>(brake_range))) STEP = -STEP;
        }
    }
    if (O.ACCEL != 0) O.SPEED = std::clamp(O.SPEED + STEP, 0.0, std::max(0.0, P.MISMAXSPEED));
}

void grow(int32_t OBJ, int32_t TIMER) {
    IOBJTYP& O = IOBJS[OBJ];
    MISSLEPARTTYP& P = O.mis;
    // Without a sprite there is no size to change (and no image size to grow by).
    const bool changes = (P.SIZECHANGE != 1 || P.SIZECHANGERATE != 0) && O.IMAGESIZE > 0;
    for (int32_t t = 0; t < TIMER; t++) {
        if (changes) {
            if (P.SIZECHANGERATE != 0) {
                O.SFAKTOR += P.SIZECHANGERATE / O.IMAGESIZE;
                P.SIZECHANGERATE *= P.SIZECHANGE;
            } else {
                O.SFAKTOR *= P.SIZECHANGE;
            }
            SIZE_IOBJ(OBJ);
        }
        if (P.ECOUNT > 0) P.ECOUNT--;
    }
}

}  // namespace

void AUTO_MISSLE(int32_t OBJ, int32_t TIMER) {
    IOBJTYP& O = IOBJS[OBJ];
    MISSLEPARTTYP& P = O.mis;
    if (P.PMISSLETYP == nullptr) {
        // Made without a model: nothing to fly by.
        O.STATE |= KILL;
        return;
    }
    const MISSLEMODELTYP& M = *P.PMISSLETYP;
    const double step = CLOCK * O.ACCEL;
    const int32_t now = WATCH[1].COUNT;

    if (now >= P.KILLCOUNT) {
        // Ends once: a projectile already dead waits for the purge.
        if (P.MISBEAMTYP != NONE)
            end_beam(OBJ, M);
        else if ((O.STATE & KILL) == 0)
            end_ordinary(OBJ, M);
    } else if (P.STARTCOUNT > 0) {
        if (now >= P.STARTCOUNT) start_flight(OBJ, M);
    } else if (!P.ATTACHED) {
        fly(OBJ, M, step);
    }

    if (P.OPTICANGRATE != 0) P.OPTICANG += CLOCK30 * P.OPTICANGRATE;
    grow(OBJ, TIMER);
    if (O.ACCEL != 0 || M.CONTROL > 0) {
        const double d = velocity_damping(TUNING.IMPDECFAKR);
        O.RX *= d;
        O.RY *= d;
    }
}
