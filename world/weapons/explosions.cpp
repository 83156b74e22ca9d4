// Explosions: an object ends, an invisible explosion takes its place, size and motion and
// works out from its area how long it burns and what it throws out when; the object leaves
// its wreck, debris or item carriers behind.
#include "world/weapons/explosions.h"

#include <algorithm>
#include <cmath>

#include "framework/imagex.h"
#include "framework/myrandom.h"
#include "framework/sound.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/hud.h"  // PSTYPITEM
#include "model/items.h"
#include "world/motion/motion.h"
#include "world/pools/grid.h"
#include "world/pools/records.h"
#include "world/pools/store.h"
#include "world/surroundings/passives.h"
#include "world/world.h"

namespace {

constexpr double length_per_root_area = 8;  // steps of an explosion sized by its area
constexpr double pitch_max = 2;
constexpr double debris_speed_min = 10;
constexpr int32_t debris_speed_scatter = 10;

template <class T>
bool is_model(int32_t I, const std::vector<T>& ARRAY) {
    return in_table(I, static_cast<int64_t>(ARRAY.size()));
}

// The first item shown in the world by passive model D, -1 none.
int32_t item_of_passive(int32_t D) {
    for (int32_t i = 0; i < ITEMN; i++)
        if (ITEMS[i].PASSIVEDEF == D) return i;
    return NONE;
}

// One piece of debris of passive model D thrown off OBJ at a random point of its shape.  Only
// a passive's debris may carry an item.
void make_debris(int32_t OBJ, int32_t D, bool may_carry_item) {
    const IOBJTYP& O = IOBJS[OBJ];
    double XOFS, YOFS;
    GET_KNOT_XY(OBJ, XOFS, YOFS);
    const int32_t a = ROUND_INT(O.ANGLE);
    const double RELX = -XOFS * COSINUS[a] - YOFS * SINUS[a];
    const double RELY = XOFS * SINUS[a] - YOFS * COSINUS[a];
    const int32_t ang = RANDOMX(360);
    const int32_t P = GET_ASTEROID({.TYPUS = D,
                                    .X = ROUND_INT(O.X + RELX),
                                    .Y = ROUND_INT(O.Y + RELY),
                                    .ANG = ang,
                                    .LEV = O.LEVEL,
                                    .NEWDIR = true,
                                    .SFAC = O.SFAKTOR});
    if (P == NONE) return;
    IOBJTYP& R = IOBJS[P];
    double VX, VY, OLDLEN;
    SCALE(RELX, RELY, debris_speed_min + RANDOMX(debris_speed_scatter), VX, VY, OLDLEN);
    R.RX = VX + O.RX;
    R.RY = VY + O.RY;

    const int32_t item = may_carry_item && PASSIVEARRAY[D].TYP == PSTYPITEM ? item_of_passive(D) : NONE;
    if (item != NONE) {
        R.pas.ITEMINDEX[0] = item;
        R.pas.ITEMINDEX[1] = NONE;
        R.pas.ITEMCOUNTER = 0;
        R.pas.ITEMSCANCOUNTER = 0;
        R.pas.EMPTYMAGAZINE = true;
        R.SIGHTED = true;
    } else if (O.ATTACHCODE > NONE && (BIG_COLLIDING(P, SHIP) != NONE || BIG_COLLIDING(P, ASTEROID) != NONE)) {
        // Debris of a structure member that lands inside a neighbour is not wanted.  It goes
        // through the purge like everything else: a carried explosion already hangs on it.
        R.STATE |= KILL;
        MAKE_GHOST(P);
    }
}

// What OBJ breaks into, with explosion X (-1 none) of model E (nullptr none).
void make_remains(int32_t OBJ, int32_t X, const EXPLOSIONMODELTYP* E) {
    IOBJTYP& O = IOBJS[OBJ];
    if (O.TYP == SHIP) {
        if (!is_model(O.ship.SHIPTYPUS, SHIPARRAY)) return;
        const SHIPMODELTYP& M = SHIPARRAY[O.ship.SHIPTYPUS];
        const int32_t C = M.CHILD;
        if (!is_model(C, PASSIVEARRAY)) return;
        if (M.BREAKSTRUCT && E != nullptr && E->DURATION == 1) {
            for (int32_t D : PASSIVEARRAY[C].CHILD)
                if (D != NONE) make_debris(OBJ, D, false);
            return;
        }
        const int32_t W = make_ship_wreck(OBJ, C);
        if (W == NONE) return;
        IOBJS[W].FOVOBJ = O.FOVOBJ;
        O.HEIROBJ = W;
        const bool held = O.TARGTYP == TARGSTATION && O.ATTACHCODE > NONE && !M.BREAKSTRUCT;
        // Without an explosion the wreck keeps its own lifetime.
        if (X != NONE && !held) {
            const int64_t full = int64_t{IOBJS[X].expl.EXPLOSIONFULL} * 50;
            const int32_t burn = std::max<int64_t>(RANDOMX(clamp_to_int32(full)), full / 4);
            IOBJS[W].pas.DURATIONCOUNT = time_add(WATCH[1].COUNT, burn);
        }
        if (X != NONE) CHANGE_ATTACHOBJ(X, W);
        return;
    }
    if (O.TYP == ASTEROID) {
        if (!is_model(O.pas.PASSIVETYPUS, PASSIVEARRAY)) return;
        bool any = false;
        for (int32_t D : PASSIVEARRAY[O.pas.PASSIVETYPUS].CHILD) {
            if (D == NONE) continue;
            any = true;
            make_debris(OBJ, D, true);
        }
        if (!any && X != NONE) {
            IOBJS[X].RX = IOBJS[X].RY = 0;
            IOBJS[X].expl.NOCHILDS = true;
        }
    }
}

}  // namespace

int32_t GET_EXPLOSION(int32_t OBJ, int32_t EXPTYP, int32_t TRG, bool NOKILL) {
    IOBJTYP& O = IOBJS[OBJ];
    const bool beam = O.TYP == MISSLE && O.mis.MISBEAMTYP != NONE;
    if (!NOKILL && !beam) O.STATE |= KILL;
    if (!is_model(EXPTYP, EXPLOSIONARRAY)) {
        if (!NOKILL) make_remains(OBJ, NONE, nullptr);
        return NONE;
    }
    const EXPLOSIONMODELTYP& E = EXPLOSIONARRAY[EXPTYP];
    const bool body = O.TYP == SHIP || O.TYP == ASTEROID;

    const int32_t X = GET_IOBJ({.LEV = LEVEFFECT,
                                .TYPUS = TEXPLOSION,
                                .XX = ROUND_INT(O.X),
                                .YY = ROUND_INT(O.Y),
                                .ANG = ROUND_INT(O.ANGLE),
                                .IMG = O.FIRSTIMAGE,
                                .STATUS = INVISIBEL,
                                .FORF = O.FRIENDORFOE});
    if (X == NONE) return NONE;  // the store was full
    note_made(DKEXPLOSION, EXPTYP);
    IOBJTYP& XO = IOBJS[X];
    EXPLOSIONPARTTYP& XP = XO.expl;
    XP = EXPLOSIONPARTTYP{};
    XP.EXPLOSIONTARGET = TRG;
    XO.TARGPRIOR = O.TARGPRIOR;
    XO.PLAYERORIGIN = O.PLAYERORIGIN;
    XO.CREATEDBY = O.CREATEDBY;
    XP.EXPLOSIONTYP = EXPTYP;

    // Size: as wide as the object, or the model's size.  Without a sprite there is nothing to
    // scale: the explosion has no size and no area.
    double AREA = 0;
    if (in_table(XO.FIRSTIMAGE, SPRITEMAXN)) {
        if (E.SIZE == NONE) {
            if (XO.SIZEB > 0) XO.SFAKTOR = static_cast<double>(O.SIZEB) / XO.SIZEB;
        } else if (XO.SIZEMAX > 0) {
            XO.SFAKTOR = static_cast<double>(E.SIZE) / XO.SIZEMAX;
        }
        SIZE_IOBJ(X);
        AREA = sprite_pixel_area(XO.FIRSTIMAGE, XO.SFAKTOR);
    }

    // Length.  The update pass counts a phase down only while it is positive, so an explosion
    // of no length would never end.
    XP.EXPLOSIONFULL = E.DURATION == NONE ? ROUND_INT(length_per_root_area * std::sqrt(AREA)) : E.DURATION;
    if (XP.EXPLOSIONFULL < 1) XP.EXPLOSIONFULL = 1;
    XP.EXPLOSIONPHASE = XP.EXPLOSIONFULL;
    XP.NOCHILDS = false;
    XO.ACCEL = 0;
    TURN(X, 0, false);

    // Burst amounts scale with the area of a ship or passive; a model without a reference area
    // throws its counts as they stand.
    const double F = body && E.REFAREA > 0 ? AREA / E.REFAREA : 1;
    for (int32_t i = 0; i < BURSTN; i++) {
        XP.AKKUMISN[i] = 0;
        XP.RELMISN[i] = F * E.MISN[i];
        if (E.DURATION == 1 && E.MISN[i] > 0) XP.RELMISN[i] = std::max(XP.RELMISN[i], 1.0);
    }
    XP.EXFREQFAC = F > 0 ? std::min(0.5 / F + 0.5, pitch_max) : pitch_max;

    if (E.SHOCKMISSLETYP != NONE) {
        if (body && E.DURATION == NONE)
            XP.SHOCKMISDUR = XP.EXPLOSIONFULL / 4;
        else
            XP.SHOCKMISDUR = is_model(E.SHOCKMISSLETYP, MISSLEARRAY) ? MISSLEARRAY[E.SHOCKMISSLETYP].DURATION : 0;
    }

    // The model's start and stop fractions become phases of the falling phase counter.
    for (int32_t i = 0; i < BURSTN; i++) {
        XP.STARTMIS[i] = ROUND_INT((1 - E.MISSTART[i]) * XP.EXPLOSIONFULL);
        XP.STOPMIS[i] = ROUND_INT((1 - E.MISSTOP[i]) * XP.EXPLOSIONFULL);
    }

    XO.RX = O.RX;
    XO.RY = O.RY;
    XO.VANGLE = O.VANGLE;
    XP.EXPLOSIONMIR = O.TYP == SHIP && O.ship.MIRROR;
    XP.HUB = NONE;

    if (!NOKILL) make_remains(OBJ, X, &E);

    if (E.SHOCKMISSLETYP != NONE) {
        XP.SHOCKMISSLE = E.SHOCKMISSLETYP;
        XP.EXPLOSIONSHOCK = ROUND_INT((1 - E.SHOCKMISSLESTART) * XP.EXPLOSIONFULL);
    } else {
        XP.EXPLOSIONSHOCK = NONE;
        if (E.SOUND != NONE) sound_or_emitter(X, E.SOUND, OBJ, XP.EXFREQFAC);
    }
    return X;
}
