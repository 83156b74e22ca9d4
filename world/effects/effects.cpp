// Effects: engine flames, beam rays, gun pipes, chain bands and free animated effects.  The
// factory makes one from an effect model; the effect section of the per-object pass drives it
// every frame from its owner and counts its life down.
#include "world/effects/effects.h"

#include <algorithm>
#include <cmath>

#include "framework/myrandom.h"
#include "framework/sound.h"
#include "framework/timer.h"
#include "world/effects/particles.h"
#include "world/effects/springs.h"
#include "world/pools/records.h"
#include "world/pools/store.h"
#include "world/world.h"

// The effect model's sound: a lasting emitter becomes the effect's own, anything else sounds
// once where the effect appears, moving with its parent.
static void effect_sound(int32_t N, int32_t SOUND) {
    IOBJTYP& O = IOBJS[N];
    if (SOUND >= EMITTERSOUNDBASE) {
        const int64_t e = static_cast<int64_t>(SOUND) - EMITTERSOUNDBASE;
        if (in_table(e, static_cast<int64_t>(EMITTERARRAY.size())) &&
            EMITTERARRAY[static_cast<size_t>(e)].PLAYTYPE > 0) {
            O.EMITTER = static_cast<int32_t>(e);
            return;
        }
    }
    const int32_t sample = SOLVE_SOUND(SOUND);
    if (sample < 0) return;
    double vx = 0, vy = 0;
    if (O.PARENT != NONE) {
        vx = IOBJS[O.PARENT].RX;
        vy = IOBJS[O.PARENT].RY;
    }
    play_sound_once(sample, O.X, O.Y, vx, vy, O.ANGLE);
}

int32_t GET_EFFECT(const EFFECTARGTYP& ARGS) {
    const auto& [EFFTYP, PAROBJ, RELX, RELY, ANG, TYP, LEVELOVERRIDE, STATEOVERRIDE, FADECOUNTOVERRIDE,
                 FADEVALOVERRIDE] = ARGS;
    if (!in_table(TYP, static_cast<int64_t>(EFFECTARRAY.size()))) return NONE;
    if (PAROBJ != NONE && !in_table(PAROBJ, MAXIOBJS)) return NONE;
    const EFFECTMODELTYP& E = EFFECTARRAY[static_cast<size_t>(TYP)];
    const int32_t level = LEVELOVERRIDE != NONE ? LEVELOVERRIDE : E.LEVEL;
    const uint8_t state = STATEOVERRIDE != NONE ? static_cast<uint8_t>(STATEOVERRIDE & 0xFF) : 0;

    const int32_t N = GET_IOBJ({.LEV = level,
                                .TYPUS = EFFECT,
                                .PAR = PAROBJ,
                                .ATC = PAROBJ,
                                .XX = RELX,
                                .YY = RELY,
                                .ANG = ANG,
                                .IMG = E.FIRSTIMAGE,
                                .IMGN = E.IMAGEN,
                                .IMGR = E.IMAGERATE,
                                .IMGC = E.IMAGECYCLE,
                                .IMGH = E.IMAGEHOLD,
                                .SFAK = E.SFAKTOR,
                                .STATUS = state,
                                .COL = model_color(E.COLOR),
                                .COLADD = E.COLORADD,
                                .FORF = 255});
    if (N == NONE) return NONE;  // the store was full
    note_made(DKEFFECT, TYP);
    IOBJTYP& O = IOBJS[N];
    EFFECTPARTTYP& F = O.eff;
    F = EFFECTPARTTYP{};
    F.EFFECTTYP = static_cast<uint8_t>(EFFTYP);
    // One run of the animation.  A model without a rate lives for ever; one without frames
    // (or with neither) not at all.
    F.EFFECTPHASE = ROUND_INT(static_cast<double>(E.IMAGEN) / E.IMAGERATE);

    if (FADECOUNTOVERRIDE != NONE) {
        F.FADECOUNT = time_add(WATCH[1].COUNT, FADECOUNTOVERRIDE);
        F.FADEVAL = FADEVALOVERRIDE;
    } else {
        F.FADECOUNT = NOLINK;
    }

    F.PREDEFFECT = NOLINK;
    F.BACKLINK = NOLINK;
    O.PSOURCEA = E.PSOURCEA;
    O.PSOURCEB = E.PSOURCEB;
    PSWITCHON(N);

    if (E.SOUND != NONE) effect_sound(N, E.SOUND);

    if (E.FXMISSLETYP != NONE && in_table(E.FXMISSLETYP, static_cast<int64_t>(MISSLEARRAY.size())))
        GET_MISSLE({.MP = &MISSLEARRAY[static_cast<size_t>(E.FXMISSLETYP)],
                    .X = O.X,
                    .Y = O.Y,
                    .ANG = O.ANGLE,
                    .SRC = PAROBJ,
                    .SPREADMASK = E.FXSPREADMASK,
                    .GRAINANG = E.FXGRAINANG});
    return N;
}

void APPLY_EFFECTFADE(int32_t EFFECTOBJ, double TIMESLICE) {
    if (!in_table(EFFECTOBJ, MAXIOBJS)) return;
    EFFECTPARTTYP& F = as_effect(EFFECTOBJ);
    const double P = F.EFFECTPHASE;
    // No slice, or an effect already over, leaves nothing to fade over.
    if (!(P * TIMESLICE > 0)) return;
    F.FADECOUNT = time_add(WATCH[1].COUNT, 50 * static_cast<int64_t>(ROUND_INT(P - P * TIMESLICE)));
    F.FADEVAL = -1 / (P * TIMESLICE);
}

void PTSFRAC(RAYPTSTYP& PTS, int32_t PT, int32_t IV) {
    if (IV <= 0 || PT - IV < 0 || PT + IV >= RAYPTSN) return;
    PTS[PT] = std::nearbyint((PTS[PT - IV] + PTS[PT + IV]) / 2 + (RANDOMX() - 0.5) * 2 * IV);
    IV /= 2;
    if (IV > 0) {
        PTSFRAC(PTS, PT - IV, IV);
        PTSFRAC(PTS, PT + IV, IV);
    }
}

// ---- the effect section of the per-object pass ----

// How hard the flame's ship asks its engine to push, from the set speeds the flame points
// against: 1 at full demand.  A stunned ship pushes nothing.
static double flame_demand(const IOBJTYP& O) {
    if (!in_table(O.PARENT, MAXIOBJS)) return 0;
    const IOBJTYP& P = IOBJS[O.PARENT];
    if (P.TYP != SHIP || P.ship.ELECTRICVAL != 0) return 0;
    const SHIPPARTTYP& S = P.ship;
    const uint32_t D = O.eff.flame.ENGINEDIR;
    double F = 0;
    if (D & 3) {
        if (D & 1) {
            if (S.SPEEDSET > 0) F = static_cast<double>(S.SPEEDSET) / S.MAXSPEED;
        } else if (S.SPEEDSET < 0) {
            F = std::abs(static_cast<double>(S.SPEEDSET)) / std::abs(static_cast<double>(S.BACKMAXSPEED));
        }
        return F;
    }
    if (D & 12) {
        if (D & 8) {
            if (S.SIDESPEEDSET > 0) F = static_cast<double>(S.SIDESPEEDSET) / S.SIDEMAXSPEED;
        } else if (S.SIDESPEEDSET < 0) {
            F = std::abs(static_cast<double>(S.SIDESPEEDSET)) / S.SIDEMAXSPEED;
        }
    }
    if (D & 48) {
        if (D & 16) {
            if (P.VANGLESET < 0) F = std::max(F, std::abs(P.VANGLESET) / P.VANGLEMAX);
        } else if (P.VANGLESET > 0) {
            F = std::max(F, P.VANGLESET / P.VANGLEMAX);
        }
    }
    return F;
}

// Both particle sources off, or on from no remembered position.
static void flame_sources(int32_t OBJ, bool ON) {
    PSWITCHOFF(OBJ);
    if (ON) IOBJS[OBJ].PSASWITCH = IOBJS[OBJ].PSBSWITCH = true;
}

static void take_parent_fade(IOBJTYP& O) {
    if (in_table(O.PARENT, MAXIOBJS)) O.FADEFAK = IOBJS[O.PARENT].FADEFAK;
}

static void update_flame(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    FLAMEPARTTYP& FL = O.eff.flame;
    const double F = flame_demand(O);
    if (FL.ENGINETYPE == 0) {
        flame_sources(OBJ, false);
        FL.FLAMESIZE = F + 0.25;
        // An idle engine keeps a small glow but no exhaust.
        if (FL.FLAMESIZE > 0.26) {
            FL.FLAMESIZE = std::min(FL.FLAMESIZE, 1.25);
            flame_sources(OBJ, true);
        } else if (O.PARTICLES != NOLINK) {
            // The trail stays where it is and fades on its own; the next burn starts a new one.
            POBJS[O.PARTICLES].PREDLINK = NOLINK;
            O.PARTICLES = NOLINK;
        }
    } else {
        O.IMAGERATE = F;
        flame_sources(OBJ, false);
        if (F > 0) {
            O.IMAGERATE = std::min(1.0, 0.75 * F + 0.25);
            flame_sources(OBJ, true);
        }
    }
    take_parent_fade(O);
}

// C moved by a random share of J in each component, never below 0.
static COLORTYP jittered(const float (&C)[4], const float (&J)[4]) {
    float out[4];
    for (int32_t k = 0; k < 4; k++) out[k] = std::max(0.0f, static_cast<float>(C[k] + (RANDOMX() - 0.5) * J[k]));
    return COLORTYP{out[0], out[1], out[2], out[3]};
}

// A new fractal shape: the two ends and the middle drawn at random, the rest by midpoint
// displacement; the last point repeats the first, so the shape closes on itself.
static void fractal_shape(RAYPTSTYP& PTS) {
    PTS[0] = (RANDOMX() - 0.5) * 32;
    PTS[16] = (RANDOMX() - 0.5) * 32;
    PTS[32] = PTS[0];
    PTSFRAC(PTS, 8, 8);
    PTSFRAC(PTS, 24, 8);
    for (int32_t k = 0; k < 32; k++) PTS[k] *= 0.0625;
}

static void update_ray(int32_t OBJ, int32_t TIMER) {
    RAYPARTTYP& R = IOBJS[OBJ].eff.ray;
    if (!in_table(R.EFFECTBEAMTYP, static_cast<int64_t>(BEAMARRAY.size()))) return;
    const BEAMMODELTYP& B = BEAMARRAY[static_cast<size_t>(R.EFFECTBEAMTYP)];
    const int32_t rayn = std::clamp(B.RAYN, 0, RAYMAXN);
    if (in_table(R.BEAMBULLET, MAXIOBJS))
        for (int32_t j = 0; j < rayn; j++)
            if (in_table(R.RAY[j], MAXIOBJS)) IOBJS[R.RAY[j]].IMAGEPAUSED = IOBJS[R.BEAMBULLET].IMAGEPAUSED;
    if (TIMER <= 0) return;
    for (int32_t j = 0; j < rayn; j++) {
        if (!in_table(R.RAY[j], MAXIOBJS)) continue;
        const double half = IOBJS[R.RAY[j]].SIZEB * 0.5;
        R.WFRONT[j] = std::max(0.0, half * B.WIDTHFRONT[j] + (RANDOMX() - 0.5) * B.WIDTHJITTERFRONT[j]);
        R.WBACK[j] = std::max(0.0, half * B.WIDTHBACK[j] + (RANDOMX() - 0.5) * B.WIDTHJITTERBACK[j]);
        R.COLFRONT[j] = jittered(B.COLORFRONT[j], B.COLORJITTERFRONT[j]);
        R.COLBACK[j] = jittered(B.COLORBACK[j], B.COLORJITTERBACK[j]);
        if (B.RAYTYP[j] == RAYFRACTAL) {
            fractal_shape(R.POINTS[j]);
        } else if (B.RAYTYP[j] == RAYRANDOM) {
            for (int32_t k = 0; k < 32; k++) R.POINTS[j][k] = RANDOMX() - 0.5;
        }
    }
}

void AUTO_EFFECT(int32_t OBJ, int32_t TIMER) {
    IOBJTYP& O = IOBJS[OBJ];
    EFFECTPARTTYP& F = O.eff;
    // No ticks left: it has died, or its model gave it none (a single frame shown faster than
    // one a tick), which would otherwise stay in the store for good.
    if (F.EFFECTPHASE <= 0) {
        O.STATE |= KILL;
        return;
    }
    switch (F.EFFECTTYP) {
        case EFFECTFLAME: update_flame(OBJ); break;
        case EFFECTRAY: update_ray(OBJ, TIMER); break;
        case EFFECTPIPE: take_parent_fade(O); break;
        case EFFECTCHAIN: cut_or_retract_chain(OBJ, TIMER); break;
        default: break;
    }
    if (WATCH[1].COUNT >= F.FADECOUNT) O.FADESTEP = F.FADEVAL;
    // A lasting effect (pipes, flames, damage smoke) stays until its owner goes.
    if (F.EFFECTPHASE == NOLINK) return;
    for (int32_t t = 0; t < TIMER; t++)
        if (--F.EFFECTPHASE == 0) {
            O.STATE |= KILL;
            break;
        }
}
