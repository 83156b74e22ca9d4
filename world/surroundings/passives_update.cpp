// The passive section of the per-object pass: a passive's end of time, its recurring effect,
// a gun-carrying drone flying between attack and rest, braking, the items a container shows
// in turn, and lone drifters far from the view leaving the world.
#include <algorithm>
#include <cmath>

#include "framework/imagex.h"
#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/play.h"
#include "model/tuning.h"
#include "world/effects/effects.h"
#include "world/effects/springs.h"
#include "world/motion/motion.h"
#include "world/pools/grid.h"
#include "world/surroundings/passives.h"
#include "world/world.h"

namespace {

constexpr int32_t item_show_ms = 1000;  // a container shows each of its items this long
constexpr double drone_snap = 0.9;      // share of the rest offset a resting drone closes per frame

void damp(IOBJTYP& O) {
    const double d = velocity_damping(TUNING.IMPDECFAKR);
    O.RX *= d;
    O.RY *= d;
}

// Where on the passive its effect is fastened, in its frame: a random knot of its outline, a
// random leaf of its tree, or the centre (also for a sprite without outline or tree).
void effect_point(int32_t OBJ, int32_t LOCATION, double& X, double& Y) {
    const IOBJTYP& O = IOBJS[OBJ];
    X = Y = 0;
    if (LOCATION == 2) {
        GET_KNOT_XY(OBJ, X, Y);
        return;
    }
    if (LOCATION != 1 || !in_table(O.FIRSTIMAGE, SPRITEMAXN)) return;
    const SPRITETYP& S = SPRITELIST[O.FIRSTIMAGE];
    KNOTPTR K = FIND_KNOT_ANYINDEX(S.TREE);
    if (K == nullptr) return;
    const int32_t steps = RANDOMX(S.INDEXN / 2 + 1);
    const bool forward = RANDOMX(2) == 0;
    for (int32_t n = 0; n < steps; n++) {
        KNOTPTR step = forward ? K->NEXT : K->PRED;
        if (step == nullptr) break;
        K = step;
    }
    X = K->X;
    Y = K->Y;
    if (O.SFAKTOR != SFAKTORNORM) {
        X *= O.SFAKTOR / SFAKTORNORM;
        Y *= O.SFAKTOR / SFAKTORNORM;
    }
}

void send_effect(int32_t OBJ, const PASSIVEMODELTYP& P) {
    IOBJTYP& O = IOBJS[OBJ];
    const int32_t E =
        GET_EFFECT({.RELX = ROUND_INT(O.X), .RELY = ROUND_INT(O.Y), .TYP = P.EFFECT, .FADEVALOVERRIDE = -1});
    if (E != NONE) {
        double X, Y;
        effect_point(OBJ, P.EFFECTLOCATION, X, Y);
        CHANGE_ATTACHDATA(E, OBJ, X, Y, 0);
        IOBJS[E].PARENT = OBJ;
        if (P.EFFECTDURATION > 0) IOBJS[E].eff.EFFECTPHASE = P.EFFECTDURATION;
    }
    // An effect the store could not make is not asked for again every frame.
    if (P.EFFECTWAIT == 0 && P.EFFECTWAITSCATTER == 0)
        O.pas.EFFECTCOUNTER = NOLINK;
    else
        O.pas.EFFECTCOUNTER = time_add(
            WATCH[1].COUNT, 50 * (int64_t{P.EFFECTWAIT} + RANDOMX(saturate_int32(int64_t{P.EFFECTWAITSCATTER} + 1))));
}

// The drone's chain to its carrier takes the rest length, hardness and friction of chain model
// CHAINDEF.
void retune_chain(int32_t CODE, int32_t CHAINDEF) {
    if (CODE == NONE || !in_table(CHAINDEF, static_cast<int64_t>(CHAINARRAY.size()))) return;
    const CHAINMODELTYP& C = CHAINARRAY[static_cast<size_t>(CHAINDEF)];
    CHANGE_CHAIN(CODE, C.SPRINGLENGTH, C.SPRINGCONST, C.CHAINFRICTION, false, false);
}

void fly_drone(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    PASSIVEPARTTYP& S = O.pas;
    const IOBJTYP& C = IOBJS[O.CREATEDBY];
    const int32_t G = S.MOUNTEDGUN;
    const int32_t T = in_table(G, MAXIOBJS) && IOBJS[G].TYP == GUN ? IOBJS[G].gun.GUNTARGET : NONE;
    const bool attacking = is_alive(T);
    double VX, VY;
    if (attacking) {
        const IOBJTYP& TO = IOBJS[T];
        double OLDLEN;
        SCALE(TO.X - O.X, TO.Y - O.Y, IOBJS[G].gun.GUNDIST - TO.EDGEDIST, VX, VY, OLDLEN);
        if (S.SOURCECHAINCODE != NONE && S.SOURCECHAINSTATE != 1) {
            S.SOURCECHAINSTATE = 1;
            retune_chain(S.SOURCECHAINCODE, S.ATTACKCHAIN);
        }
    } else {
        double RX, RY;
        RELTOABS(C, C.X, C.Y, S.EXTENDRESTX, S.EXTENDRESTY, RX, RY);
        VX = RX - O.X;
        VY = RY - O.Y;
        if (S.SOURCECHAINSTATE >= 0) S.SOURCECHAINSTATE = -1;
    }
    if (std::fabs(VX) > 0.5 * O.EDGEDIST || std::fabs(VY) > 0.5 * O.EDGEDIST) {
        double DX, DY, OLDLEN;
        SCALE(VX, VY, S.CARRIERSPEED * CLOCK200, DX, DY, OLDLEN);
        O.RX += DX;
        O.RY += DY;
        damp(O);
    } else {
        if (!attacking) {
            O.RX = O.RY = 0;
            O.X += drone_snap * VX;
            O.Y += drone_snap * VY;
            CHECK_QUADRANT(OBJ);
        } else {
            damp(O);
        }
        if (S.SOURCECHAINSTATE == -1) {
            S.SOURCECHAINSTATE = -2;
            retune_chain(S.SOURCECHAINCODE, S.CHILLCHAIN);
        }
    }
    TURN(OBJ, -DIFFANGLE(O.ANGLE, C.ANGLE), true);
}

// The first item shown goes to the back of the list.
void rotate_items(PASSIVEPARTTYP& S) {
    int32_t n = 0;
    while (n < ITEMINDEXN && S.ITEMINDEX[n] != NONE) n++;
    const int32_t first = S.ITEMINDEX[0];
    for (int32_t k = 0; k + 1 < n; k++) S.ITEMINDEX[k] = S.ITEMINDEX[k + 1];
    S.ITEMINDEX[n - 1] = first;
    S.ITEMCOUNTER = time_add(WATCH[1].COUNT, item_show_ms);
    S.ITEMSCANCOUNTER = 0;
}

// The only passive of a cell that has no neighbour cells.  A passive in no cell is never one:
// chain links, hubs and ghosted wrecks drift unfiled.
bool lone_in_grid(int32_t OBJ) {
    const IOBJTYP& O = IOBJS[OBJ];
    // Its own link first: the cell's record is further away.
    if (!in_table(O.QUADRANT, MAXQOBJS) || O.SAMEOBJNEXT != QOBJLIMIT) return false;
    const QOBJTYP& Q = QOBJS[O.QUADRANT];
    if (Q.ASTEROIDLIST != OBJ) return false;
    for (int32_t k = 0; k < QNEIGHBORN; k++)
        if (Q.QNEIGHBOR[k] != QOBJLIMIT) return false;
    return true;
}

}  // namespace

void AUTO_PASSIVE(int32_t OBJ, int32_t TIMER) {
    IOBJTYP& O = IOBJS[OBJ];
    PASSIVEPARTTYP& S = O.pas;
    const int32_t now = WATCH[1].COUNT;
    const bool modelled = in_table(S.PASSIVETYPUS, static_cast<int64_t>(PASSIVEARRAY.size()));

    if (now >= S.DURATIONCOUNT && (O.STATE & KILL) == 0) KILL_ASTEROID(OBJ);

    if (modelled) {
        const PASSIVEMODELTYP& P = PASSIVEARRAY[static_cast<size_t>(S.PASSIVETYPUS)];
        if (P.EFFECT != NONE && now >= S.EFFECTCOUNTER) send_effect(OBJ, P);
    }

    if (S.MOUNTEDGUN != NONE && is_alive(O.CREATEDBY) &&
        !(IOBJS[O.CREATEDBY].TYP == SHIP && IOBJS[O.CREATEDBY].ship.ELECTRICVAL != 0))
        fly_drone(OBJ);

    if (modelled && PASSIVEARRAY[static_cast<size_t>(S.PASSIVETYPUS)].IMPULSEBREAKING) damp(O);

    if (S.ITEMINDEX[0] != NONE && S.ITEMINDEX[1] != NONE && now > S.ITEMCOUNTER) rotate_items(S);

    if (S.DAMAGECOUNT > 0) S.DAMAGECOUNT = std::max(0, S.DAMAGECOUNT - TIMER);

    const bool moving = O.RX != 0 || O.RY != 0;
    const bool far = std::fabs(O.X - VIEW.X) > VIEW.SPAWNDIST || std::fabs(O.Y - VIEW.Y) > VIEW.SPAWNDIST;
    if (moving && far && (O.STATE & KILL) == 0 && lone_in_grid(OBJ)) {
        O.STATE |= KILL;
        PLAY.REMOVEDPASSIVES++;
    }
}
