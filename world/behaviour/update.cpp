// The per-object pass: once a frame every live object runs its ticks of game time, its sound
// emitter and the behaviour of its kind.  Per-tick work is tied to game time, not to frames, so
// the world comes out the same whatever the frame rate.
#include "world/behaviour/update.h"

#include <algorithm>
#include <cmath>

#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/timer.h"
#include "world/behaviour/gunai.h"
#include "world/behaviour/shipai.h"
#include "world/effects/effects.h"
#include "world/pools/records.h"
#include "world/pools/store.h"
#include "world/surroundings/passives.h"
#include "world/weapons/explosions.h"
#include "world/weapons/missiles.h"
#include "world/world.h"

namespace {

// ---- ticks ----

void animate(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    if (O.IMAGEN <= 1 || O.IMAGEPAUSED) return;
    if (O.IMAGECYCLE > 0) {
        O.IMAGE += O.IMAGERATE;
        if (O.IMAGE > O.IMAGEN - 1) {
            // An endless animation (NOLINK cycles) never runs out.
            if (O.IMAGECYCLE != NOLINK) O.IMAGECYCLE--;
            if (O.IMAGECYCLE == 0) {
                if (O.IMAGEHOLD) {
                    O.IMAGE = O.IMAGEN - 1;
                } else {
                    O.IMAGE = -1;
                    O.STATE |= INVISIBEL;
                }
            } else {
                O.IMAGE = O.REWINDIMAGE;
            }
        }
    }
    if (O.IMAGE != -1) SIZE_IOBJ(OBJ);
    if (O.IMAGECYCLE <= 0 && O.IMAGEREANIMATE) {
        O.IMAGEREANIMATE = false;
        O.IMAGE = 0;
        O.IMAGECYCLE = O.IMAGECYCLEBUFF;
        O.STATE &= static_cast<uint8_t>(~INVISIBEL);
    }
}

void fade(IOBJTYP& O) {
    if (O.FADESTEP == 0) return;
    O.FADEFAK += O.FADESTEP;
    // A broken step (NaN) ends the fade invisible rather than leaving the factor undefined.
    if (!(O.FADEFAK > 0)) {
        O.FADEFAK = 0;
        O.FADESTEP = 0;
    } else if (O.FADEFAK >= 1) {
        O.FADEFAK = 1;
        O.FADESTEP = 0;
    }
}

int32_t run_ticks(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    int32_t TIMER = 0;
    while (WATCH[1].COUNT >= O.COUNTER) {
        const int32_t next = time_add(O.COUNTER, TICKMS);
        if (next == O.COUNTER) break;  // the clock's end: no later tick exists
        O.COUNTER = next;
        TIMER++;
        animate(OBJ);
        fade(O);
        if (O.WARPVAL > 0) O.WARPVAL--;
    }
    return TIMER;
}

// ---- the sound emitter ----

bool ship_stunned(int32_t I) { return in_table(I, MAXIOBJS) && IOBJS[I].TYP == SHIP && IOBJS[I].ship.ELECTRICVAL != 0; }

// A stunned ship and the guns of a stunned ship are silent.
bool emitter_stunned(const IOBJTYP& O, int32_t OBJ) {
    if (O.TYP == SHIP) return ship_stunned(OBJ);
    return O.TYP == GUN && ship_stunned(O.PARENT);
}

bool camera_attached(int32_t OBJ) { return OBJ == VIEW.REFOBJ || IOBJS[OBJ].PARENT == VIEW.REFOBJ; }

// How fast a beam projectile "moves" for its sound: not at all while it rests, at full speed
// while it reaches out.
double beam_speed(const IOBJTYP& O) {
    if (O.IMAGEPAUSED) return 0;
    if (O.mis.DIFFX > 0) return O.mis.PMISSLETYP != nullptr ? O.mis.PMISSLETYP->MAXSPEED : 0;
    return std::fabs(O.SPEED);
}

// The speed a continuous emitter's tempo follows, by kind.
double tempo_speed(const IOBJTYP& O) {
    switch (O.TYP) {
        case SHIP: return std::max(std::fabs(O.SPEED), std::fabs(O.ship.SIDESPEED));
        case GUN: return O.gun.GUNSALVO > 0 ? 1 : 0;
        case MISSLE: return O.mis.MISBEAMTYP == NONE ? 1 : beam_speed(O);
        default: return 1;
    }
}

// Pitch and gain go to the sound device: finite and within what it accepts.
float device_value(double V) { return std::isfinite(V) ? static_cast<float>(std::clamp(V, 0.0, 4.0)) : 1.0f; }

void continuous_emitter(int32_t OBJ, const EMITTERMODELTYP& M) {
    IOBJTYP& O = IOBJS[OBJ];
    const int32_t T = M.TEMPOTYPE;
    bool stop = false, has_speed = false, has_turn = false;
    double fspeed = 1, fturn = 1;
    if (T & 3) {
        const double SP = tempo_speed(O);
        if (SP < 0.1) {
            stop = true;
        } else {
            has_speed = true;
            if (O.TYP == SHIP && (T & 2)) fspeed = SP * M.TEMPORANGE / O.ship.MAXSPEED + M.TEMPOOFS;
        }
    }
    if (T & 12) {
        const double SP = std::fabs(O.VANGLE);
        if (SP < 0.1) {
            stop = true;
        } else {
            has_turn = true;
            if (T & 8) fturn = SP * M.TEMPORANGE / O.VANGLEMAX + M.TEMPOOFS;
        }
    }
    double factor = 1;
    if (has_speed && has_turn) {
        factor = std::max(fspeed, fturn);
        stop = false;
    } else if (has_speed) {
        factor = fspeed;
        stop = false;
    } else if (has_turn) {
        factor = fturn;
        stop = false;
    }
    if (emitter_stunned(O, OBJ)) stop = true;
    const float pitch = device_value((T & 16) ? 1 : factor);
    const float volume = device_value((T & 16) ? factor : 1);

    const bool rel = camera_attached(OBJ);
    const float px = rel ? 0 : static_cast<float>(O.X), py = rel ? 0 : static_cast<float>(O.Y);
    const float vx = rel ? 0 : static_cast<float>(O.RX), vy = rel ? 0 : static_cast<float>(O.RY);
    const float ang = rel ? 180 : static_cast<float>(O.ANGLE - 180);

    if (O.CHANNEL == NONE) {
        const int32_t sample = M.SOUNDN > 0 ? M.SOUNDS[0] : NONE;
        if (stop || sample < 0) return;
        const int32_t V = world_sound.fx_get(static_cast<uint32_t>(sample), static_cast<uint32_t>(OBJ),
                                             rel ? 2.0f : 1.0f, px, py, vx, vy, ang, pitch, volume, rel);
        if (V == NONE) return;  // refused: asked again at the next frame with ticks
        world_sound.fx_play(V);
        O.CHANNEL = V;
        return;
    }
    if (!in_table(O.CHANNEL, SOURCEDESCMAXN)) {
        O.CHANNEL = NONE;
        return;
    }
    TSOURCEDESC& S = SOURCEDESCS[O.CHANNEL];
    if (S.OBJECTREF == static_cast<uint32_t>(OBJ)) {
        if (stop) {
            world_sound.fx_stop(O.CHANNEL);
            O.CHANNEL = NONE;
        } else {
            world_sound.fx_move(O.CHANNEL, px, py, vx, vy, ang, pitch, volume);
        }
        return;
    }
    // The voice belongs to someone else: either it is still being handed to this object, or it
    // was taken away.
    const bool pending_here = S.DROPFADING >= 2 && S.PEND_OBJECTNR == static_cast<uint32_t>(OBJ);
    if (stop) {
        if (pending_here) S.DROPFADING = 1;
        O.CHANNEL = NONE;
    } else if (!pending_here) {
        O.CHANNEL = NONE;
    }
}

void repeated_emitter(int32_t OBJ, const EMITTERMODELTYP& M) {
    IOBJTYP& O = IOBJS[OBJ];
    if (--O.EMITTERTICKS > 0) return;
    O.EMITTERTICKS = M.DELAY;
    if (M.DELAYSCATTER != 0) {
        const int64_t span = 2 * int64_t{M.DELAYSCATTER} + 1;
        if (span > 0 && span <= NOLINK)
            O.EMITTERTICKS = clamp_to_int32(static_cast<double>(O.EMITTERTICKS) + RANDOMX(static_cast<int32_t>(span)) -
                                            M.DELAYSCATTER);
    }
    if (M.TEMPOTYPE == 1) {
        double SP = 1;
        if (O.TYP == SHIP)
            SP = std::max(std::fabs(O.SPEED), std::fabs(O.ship.SIDESPEED));
        else if (O.TYP == MISSLE)
            SP = O.mis.MISBEAMTYP == NONE ? std::fabs(O.SPEED) : beam_speed(O);
        if (SP < 0.1) return;
        if (O.TYP == SHIP) {
            const double MS = O.ship.MAXSPEED;
            O.EMITTERTICKS = ROUND_INT(M.DELAY * M.TEMPOOFS + (MS - SP) * M.DELAY * M.TEMPORANGE / MS);
        }
    } else if (M.TEMPOTYPE == 2) {
        const double SP = std::fabs(O.VANGLE);
        if (SP < 0.1) return;
        O.EMITTERTICKS = ROUND_INT(M.DELAY * M.TEMPOOFS + (O.VANGLEMAX - SP) * M.DELAY * M.TEMPORANGE / O.VANGLEMAX);
    }
    if (emitter_stunned(O, OBJ)) return;
    const int32_t sample = pick_sample(M);
    if (sample < 0) return;
    const bool rel = camera_attached(OBJ);
    const int32_t V = world_sound.fx_get(static_cast<uint32_t>(sample), SOUNDNONE, 1, rel ? 0 : static_cast<float>(O.X),
                                         rel ? 0 : static_cast<float>(O.Y), rel ? 0 : static_cast<float>(O.RX),
                                         rel ? 0 : static_cast<float>(O.RY), static_cast<float>(O.ANGLE), 1, 1, rel);
    if (V != NONE) world_sound.fx_play(V);
}

void run_emitter(int32_t OBJ) {
    const EMITTERMODELTYP* M = model_at(EMITTERARRAY, IOBJS[OBJ].EMITTER);
    if (M == nullptr) return;
    if (M->PLAYTYPE == 1)
        continuous_emitter(OBJ, *M);
    else if (M->PLAYTYPE == 2)
        repeated_emitter(OBJ, *M);
}

void update_object(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    const int32_t TIMER = run_ticks(OBJ);
    if (O.EMITTER != NONE && TIMER > 0) run_emitter(OBJ);
    switch (O.TYP) {
        case SHIP: AUTO_SHIP(OBJ, TIMER); break;
        case STRUCT: AUTO_STRUCT(OBJ, TIMER); break;
        case GUN: AUTO_GUN(OBJ, TIMER); break;
        case MISSLE: AUTO_MISSLE(OBJ, TIMER); break;
        case EFFECT: AUTO_EFFECT(OBJ, TIMER); break;
        case TEXPLOSION: AUTO_EXPLOSION(OBJ, TIMER); break;
        case ASTEROID: AUTO_PASSIVE(OBJ, TIMER); break;
        default: break;
    }
}

// ---- the look-ahead of the kinds ----

// Asks for the cache lines of object I that hold the fields at OFFSETS (offsetof in IOBJTYP);
// inlined into the cursor's step like the asking itself (world/pool.h says why).
template <size_t... OFFSETS>
[[gnu::always_inline]] inline void ask_for(int32_t I) {
    if (in_table(I, MAXIOBJS)) ask_for_lines<OFFSETS...>(IOBJS[I]);
}

// The lines of its own record and of the objects it names that object I's behaviour reads past
// what the walk's far look-ahead asks for: a gun its carrier's sector foes and its last
// target, a missile its target, an effect its carrier's drive.  Read from lines the far
// look-ahead asked for long enough ago to be in the cache.
[[gnu::always_inline]] inline void ask_for_kind(int32_t I) {
    const IOBJTYP& O = IOBJS[I];
    // The motion, turn and mount lines: read by every kind's behaviour but an effect's, whose
    // sound alone follows its motion.
    if (O.TYP != EFFECT || O.EMITTER != NONE)
        ask_for<offsetof(IOBJTYP, RX), offsetof(IOBJTYP, VANGLESET), offsetof(IOBJTYP, ATTACHX)>(I);
    switch (O.TYP) {
        case SHIP: {
            // Its behaviour reads across the whole of its part, and its target priorities.
            ask_for_span<offsetof(IOBJTYP, KINDSTORE) + 64, offsetof(IOBJTYP, KINDSTORE) + sizeof(SHIPPARTTYP) - 1>(O);
            ask_for<offsetof(IOBJTYP, TARGPRIOR) + sizeof(VALPRIORTYP) - 1>(I);
            break;
        }
        case GUN:
            ask_for<offsetof(IOBJTYP, gun.GUNSECTORS), offsetof(IOBJTYP, gun.BULLET)>(I);
            ask_for<offsetof(IOBJTYP, X), offsetof(IOBJTYP, EDGEDIST), offsetof(IOBJTYP, VANGLESET),
                    offsetof(IOBJTYP, FADEFAK), offsetof(IOBJTYP, ship.ELECTRICVAL), offsetof(IOBJTYP, ship.SPEEDSET),
                    offsetof(IOBJTYP, ship.SECTORFOEOBJ), offsetof(IOBJTYP, ship.SECTORFOEDIST)>(O.PARENT);
            ask_for<offsetof(IOBJTYP, X), offsetof(IOBJTYP, RX), offsetof(IOBJTYP, SIZEMIN)>(O.gun.LASTGUNTARGET);
            break;
        case MISSLE:
            ask_for<offsetof(IOBJTYP, mis.ERG), offsetof(IOBJTYP, mis.KILLCOUNT)>(I);
            ask_for<offsetof(IOBJTYP, X), offsetof(IOBJTYP, FADEFAK), offsetof(IOBJTYP, ship.ROCKETPROOF)>(
                O.mis.TARGET);
            break;
        case EFFECT:
            ask_for<offsetof(IOBJTYP, eff.ray.EFFECTBEAMTYP)>(I);
            ask_for<offsetof(IOBJTYP, X), offsetof(IOBJTYP, FADEFAK), offsetof(IOBJTYP, ship.SPEEDSET)>(O.PARENT);
            break;
        case TEXPLOSION: ask_for<offsetof(IOBJTYP, expl.STARTMIS), offsetof(IOBJTYP, expl.EXPLOSIONTYP)>(I); break;
        case ASTEROID:
            ask_for<offsetof(IOBJTYP, pas.DURATIONCOUNT), offsetof(IOBJTYP, pas.ITEMCOUNTER)>(I);
            // The last of its cell's list may be the cell's only passive.
            if (O.SAMEOBJNEXT == QOBJLIMIT && in_table(O.QUADRANT, MAXQOBJS)) __builtin_prefetch(&QOBJS[O.QUADRANT]);
            break;
        default: break;
    }
}

// The steps ahead of the walk at which a record's kind is read: its first lines, asked for
// AHEADSTEPS steps on, have arrived by then, and what it names still has time to arrive.
constexpr int32_t KINDSTEPS = AHEADSTEPS / 2;

// The far look-ahead brings in the lines every kind reads: the walk and kind, the ticks and the
// animation, the kind's first line, and far down the record the warp the ticks step and the
// scale the sizing reads.  The motion lines are left to the kinds' own, KINDSTEPS on.
using what_behaviour_reads =
    brings<far_lines<offsetof(IOBJTYP, COUNTER), offsetof(IOBJTYP, IMAGE), offsetof(IOBJTYP, KINDSTORE),
                     offsetof(IOBJTYP, WARPVAL), offsetof(IOBJTYP, SFAKTOR)>,
           near_reads<ask_for_kind, KINDSTEPS>>;

}  // namespace

void AUTO_IOBJS() {
    // Newest first: what the pass makes becomes the new head, behind the walk.
    object_pool.each<what_behaviour_reads>(update_object);
}
