// The explosion section of the per-object pass: tick by tick an explosion fires its shock
// once and throws out the children of each burst kind while the kind's window holds its phase:
// fragments, sparks, temporary beam guns, and debris on chains from a hub.
#include <cmath>

#include "framework/imagex.h"
#include "framework/myrandom.h"
#include "framework/surveyor.h"
#include "world/effects/springs.h"
#include "world/motion/motion.h"
#include "world/pools/grid.h"
#include "world/pools/records.h"
#include "world/weapons/explosions.h"
#include "world/world.h"

namespace {

constexpr uint32_t all_directions = 0xFFFFFFFFu;  // a shock goes out every way
constexpr int32_t hub_fade_lead_ms = 1000;        // chains start fading this long before their hub ends
constexpr double chain_fade_step = -1.0 / 19;

// The explosion tool, while active, lets only the emissions of its filter bits happen.
bool tool_allows(uint32_t BIT) { return !TOOLACTIVE || (EXPLOSIONTOOLFILTER & BIT) != 0; }

void fire_shock(int32_t OBJ, const EXPLOSIONMODELTYP& E) {
    IOBJTYP& O = IOBJS[OBJ];
    EXPLOSIONPARTTYP& XP = O.expl;
    XP.EXPLOSIONSHOCK = NONE;
    GET_MISSLE({.MP = model_at(MISSLEARRAY, XP.SHOCKMISSLE),
                .X = O.X,
                .Y = O.Y,
                .ANG = O.ANGLE,
                .CLAS = MSHOCK,
                .SRC = OBJ,
                .DUROVERRIDE = XP.SHOCKMISDUR,
                .SPREADMASK = all_directions});
    if (E.SOUND != NONE) sound_or_emitter(OBJ, E.SOUND, OBJ, XP.EXFREQFAC);
}

// A temporary beam gun on the explosion, turning either way at random.
int32_t spawn_beam_gun(int32_t OBJ, int32_t GUNDEF) {
    const int32_t G = GET_WEAPON(
        {.PARENTOBJ = OBJ, .GUNTYP = GUNDEF, .GUNLEVEL = IOBJS[OBJ].LEVEL, .GUNANG = RANDOMX(8), .GUNSLOT = NONE});
    if (G == NONE) return NONE;
    CHANGE_ATTACHDATA(G, OBJ, 0, 0, RANDOMX(360));
    IOBJS[G].gun.GUNSALVO = 1;
    if (RANDOMX() >= 0.5) IOBJS[G].VANGLESET = -IOBJS[G].VANGLESET;
    return G;
}

// Where a child starts, in the explosion's frame: the centre of a one-step blast of a passive
// that broke into nothing, else a random leaf of its sprite's tree, else a random point of its
// box.
void child_start(int32_t OBJ, const EXPLOSIONMODELTYP& E, double& X, double& Y) {
    const IOBJTYP& O = IOBJS[OBJ];
    X = Y = 0;
    if (E.DURATION == 1 && O.expl.NOCHILDS) return;
    if (in_table(O.FIRSTIMAGE, SPRITEMAXN) && SPRITELIST[O.FIRSTIMAGE].TREE != nullptr) {
        GET_KNOT_XY(OBJ, X, Y);
        return;
    }
    X = RANDOMX(O.SIZEB) - O.SIZEB / 2;
    Y = RANDOMX(O.SIZEH) - O.SIZEH / 2;
}

// The hub the chained children of the explosion hang on, made on first need; -1 when its
// model has none.
int32_t hub_of(int32_t OBJ, const EXPLOSIONMODELTYP& E) {
    IOBJTYP& O = IOBJS[OBJ];
    if (O.expl.HUB != NONE) return O.expl.HUB;
    if (!in_table(E.HUBPASSIVETYP, static_cast<int64_t>(PASSIVEARRAY.size()))) return NONE;
    const int32_t H = GET_ASTEROID({.TYPUS = E.HUBPASSIVETYP, .X = ROUND_INT(O.X), .Y = ROUND_INT(O.Y)});
    if (H == NONE) return NONE;
    MAKE_GHOST(H);
    IOBJS[H].RX = O.RX;
    IOBJS[H].RY = O.RY;
    O.expl.HUB = H;
    return H;
}

void chain_to_hub(int32_t OBJ, const EXPLOSIONMODELTYP& E, int32_t CHILD, const MISSLEMODELTYP& MM) {
    const int32_t H = hub_of(OBJ, E);
    if (H == NONE) return;
    IOBJTYP& C = IOBJS[CHILD];
    C.OM = MM.MASS;
    C.OJ = 0.5 * C.OM * C.EDGEDIST * C.EDGEDIST;
    const int32_t hubtime = PASSIVEARRAY[static_cast<size_t>(E.HUBPASSIVETYP)].DURATION;
    const int32_t fade = hubtime == NOLINK ? NOLINK : time_add(hubtime, -hub_fade_lead_ms);
    C.mis.HARPOONSPRING = BUILD_CHAIN(MM.CHAIN, H, CHILD, 0, 0, 0.5 * C.SIZEB * MM.CHAINOFS, 0, true, true, false,
                                      false, fade, chain_fade_step);
}

// One child of burst kind I; returns it (a projectile or a beam gun), -1 when none was made.
int32_t throw_child(int32_t OBJ, const EXPLOSIONMODELTYP& E, int32_t I, const MISSLEMODELTYP& MM) {
    const IOBJTYP& O = IOBJS[OBJ];
    const EXPLOSIONPARTTYP& XP = O.expl;
    if (MM.ONESHOTBEAMGUNDEF != NONE) return spawn_beam_gun(OBJ, MM.ONESHOTBEAMGUNDEF);
    double RX, RY, AX, AY;
    child_start(OBJ, E, RX, RY);
    RELTOABS(O, O.X, O.Y, RX, RY, AX, AY);
    int32_t C;
    if (E.MISSPREADN[I] == 1)
        C = GET_MISSLE({.MP = &MM,
                        .X = AX,
                        .Y = AY,
                        .ANG = static_cast<double>(RANDOMX(360)),
                        .SRC = OBJ,
                        .TRG = XP.EXPLOSIONTARGET});
    else
        C = GET_MISSLE({.MP = &MM,
                        .X = AX,
                        .Y = AY,
                        .ANG = O.ANGLE,
                        .SRC = OBJ,
                        .TRG = XP.EXPLOSIONTARGET,
                        .SPREADMASK = E.MISSPREADMASK[I],
                        .GRAINANG = E.MISGRAINANG[I]});
    if (C == NONE) return NONE;
    // Children that do not fly stay with the explosion.
    if (MM.MAXSPEED == 0) CHANGE_ATTACHOBJ(C, OBJ);
    if (O.ATTACHOBJ != NONE) IOBJS[C].CREATEDBY = O.ATTACHOBJ;
    if (MM.CHAIN != NONE) chain_to_hub(OBJ, E, C, MM);
    return C;
}

void throw_children(int32_t OBJ, const EXPLOSIONMODELTYP& E) {
    EXPLOSIONPARTTYP& XP = IOBJS[OBJ].expl;
    const int32_t phase = XP.EXPLOSIONPHASE;
    for (int32_t i = 0; i < BURSTN; i++) {
        const MISSLEMODELTYP* MM = model_at(MISSLEARRAY, E.MISTYP[i]);
        if (MM == nullptr || !tool_allows(uint32_t{1} << i)) continue;
        if (!(XP.STOPMIS[i] < phase && phase <= XP.STARTMIS[i])) continue;
        // A blast sized by its object's area throws out its children unevenly.
        XP.AKKUMISN[i] += E.DURATION == NONE ? (RANDOMX() + 0.5) * XP.RELMISN[i] : XP.RELMISN[i];
        const double whole = std::trunc(XP.AKKUMISN[i]);
        const int32_t n = TRUNC_INT(whole);
        for (int32_t h = 1; h <= n; h++) {
            const int32_t C = throw_child(OBJ, E, i, *MM);
            if (h == 1 && C != NONE && E.MISSOUND[i] != NONE) sound_or_emitter(C, E.MISSOUND[i], OBJ, 1);
        }
        XP.AKKUMISN[i] -= whole;
    }
}

}  // namespace

void AUTO_EXPLOSION(int32_t OBJ, int32_t TIMER) {
    IOBJTYP& O = IOBJS[OBJ];
    EXPLOSIONPARTTYP& XP = O.expl;
    const EXPLOSIONMODELTYP* E = in_table(XP.EXPLOSIONTYP, static_cast<int64_t>(EXPLOSIONARRAY.size()))
                                     ? &EXPLOSIONARRAY[static_cast<size_t>(XP.EXPLOSIONTYP)]
                                     : nullptr;
    for (int32_t t = 0; t < TIMER && XP.EXPLOSIONPHASE > 0; t++) {
        if (E != nullptr) {
            if (XP.EXPLOSIONPHASE <= XP.EXPLOSIONSHOCK && tool_allows(EXPLOSIONTOOLSHOCKBIT)) fire_shock(OBJ, *E);
            throw_children(OBJ, *E);
        }
        if (--XP.EXPLOSIONPHASE == 0) {
            // The tool keeps its explosion to look at; its phase is over all the same.
            if (!(TOOLACTIVE && OBJ == EXPLOSIONTOOLEXNR)) O.STATE |= KILL;
            break;
        }
    }
}
