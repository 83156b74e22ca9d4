// Passive objects: asteroids, minerals, debris, wrecks and item carriers made from their
// models, the wreck a ship leaves, and the end of a passive.
#include "world/surroundings/passives.h"

#include <string>

#include "framework/myerror.h"
#include "framework/myrandom.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "world/motion/motion.h"
#include "world/pools/grid.h"
#include "world/pools/store.h"
#include "world/world.h"

namespace {

// Makes passives from their models and ends them. GET_ASTEROID does the building: it takes an
// object from the store, fills its passive section and derives target type, hit points and
// velocity from the model, the arguments and the sprite's area. make_ship_wreck and KILL_ASTEROID
// call it, then overwrite or add what the new object inherits from the old one. The old object is
// only marked KILL and stays until the purge, so both exist for a while; that lets a station's
// wreck take over its place in a structure.
constexpr uint8_t passive_side = 128;  // the side bits of every passive
constexpr double fov_size_min = 300;   // smaller passives do not block the view
constexpr int32_t mineral_type = 1;    // the passive type whose size decides its target type
constexpr int32_t small_mineral_max = 15, medium_mineral_max = 80;
constexpr int32_t lone_wreck_ms = 1000;  // a wreck of a structure without ships ends this soon
constexpr double replacement_scale = 1.5;

// The area is rounded before the tests and both bounds are inclusive: 15.4 becomes 15 and is
// small, 80.6 becomes 81 and is large.
uint8_t mineral_target(double SIZE) {
    const int32_t n = ROUND_INT(SIZE);
    if (n <= small_mineral_max) return TARGSMALLMINERAL;
    if (n <= medium_mineral_max) return TARGMEDIUMMINERAL;
    return TARGLARGEMINERAL;
}

// Another ship than SHIPOBJ among the members of structure STRUCTOBJ.
bool structure_has_other_ship(int32_t STRUCTOBJ, int32_t SHIPOBJ) {
    if (!in_table(STRUCTOBJ, MAXIOBJS) || IOBJS[STRUCTOBJ].TYP != STRUCT) return false;
    int32_t n = 0;
    // The count n ends the walk after MAXIOBJS members even if the links form a ring. The dying
    // ship is still linked here, so it has to be skipped by number.
    for (int32_t m = IOBJS[STRUCTOBJ].strc.HEADSTRUCTOBJ; in_table(m, MAXIOBJS) && n < MAXIOBJS;
         m = IOBJS[m].NEXTSTRUCTOBJ, n++)
        if (m != SHIPOBJ && IOBJS[m].TYP == SHIP) return true;
    return false;
}

}  // namespace

int32_t GET_ASTEROID(const ASTEROIDARGTYP& ARGS) {
    const auto& [TYPUS, X, Y, ANG, SPEED, LEV, NEWDIR, PLAYERORIG, SFAC] = ARGS;
    if (!in_table(TYPUS, static_cast<int64_t>(PASSIVEARRAY.size()))) {
        DOWARNING("no passive made: passive model " + std::to_string(TYPUS) + " does not exist");
        return NONE;
    }
    const PASSIVEMODELTYP& P = PASSIVEARRAY[TYPUS];
    // The model's own level wins, then the caller's, and LEVOBJECT is used when both are NONE.
    const int32_t level = P.LEVEL != NONE ? P.LEVEL : LEV != NONE ? LEV : LEVOBJECT;
    const int32_t N = GET_IOBJ({.LEV = level,
                                .TYPUS = ASTEROID,
                                .XX = X,
                                .YY = Y,
                                .ANG = ANG,
                                .VEL = SPEED,
                                .IMG = P.IMAGE,
                                .SFAK = SFAC,
                                .TTYP = TARGASTEROID,
                                .FORF = passive_side});
    if (N == NONE) return NONE;  // the store was full
    note_made(DKPASSIVE, TYPUS);
    IOBJTYP& O = IOBJS[N];
    MAKE_SOLID(N, NONE);

    PASSIVEPARTTYP& S = O.pas;
    // The whole section goes back to its defaults first, so this must stay ahead of the
    // assignments below.
    S = PASSIVEPARTTYP{};
    S.PASSIVETYPUS = TYPUS;
    S.MATERIAL = P.TYP;
    S.ASTEROIDSIZE = sprite_pixel_area(O.FIRSTIMAGE, O.SFAKTOR);
    // The limit is an area of the scaled sprite, not a side length; at exactly 300 the flag stays
    // as GET_IOBJ left it.
    if (S.ASTEROIDSIZE < fov_size_min) O.FOVOBJ = false;
    if (S.MATERIAL == mineral_type) O.TARGTYP = mineral_target(S.ASTEROIDSIZE);

    O.OM = ROUND_INT(S.ASTEROIDSIZE * P.HPFACTOR);
    // A small area times a small factor can round to 0, as 200 * 0.002 = 0.4 does; the tiny value
    // keeps OM, and the OJ and OHP derived from it, from being zero.
    if (O.OM == 0) O.OM = 0.001;
    O.OJ = 0.5 * O.OM * O.EDGEDIST * O.EDGEDIST;
    O.OHP = O.OM;

    // A passive only drifts: the speed becomes velocity, the facing may turn away from it.
    O.RX = SPEED * COSINUS[ANG];
    // Y grows against the sine: ANG 0 gives (SPEED, 0) and ANG 90 gives (0, -SPEED). ANG indexes
    // the tables directly, so it must be a whole degree within them.
    O.RY = -SPEED * SINUS[ANG];
    if (NEWDIR) O.ANGLE = RANDOMX(360);
    O.SPEED = 0;

    S.DAMAGEMIS = P.DAMAGEMIS;
    S.PERMEABLE = P.PERMEABLE;
    // NOLINK is stored as it is and not added to the clock; other durations become the moment on
    // WATCH[1] that AUTO_PASSIVE compares with.
    S.DURATIONCOUNT = P.DURATION == NOLINK ? NOLINK : time_add(WATCH[1].COUNT, P.DURATION);

    if (in_table(S.DAMAGEMIS, static_cast<int64_t>(MISSLEARRAY.size()))) O.COLORADD = MISSLEARRAY[S.DAMAGEMIS].COLORADD;
    O.PLAYERORIGIN = PLAYERORIG;

    if (P.CARRYEXPLOSION != NONE) {
        const int32_t X2 = GET_EXPLOSION(N, P.CARRYEXPLOSION, NONE, true);
        // Fastened at the passive's centre. If no explosion could be made, the passive is still
        // returned without one.
        if (X2 != NONE) CHANGE_ATTACHDATA(X2, N, 0, 0, 0);
    }
    return N;
}

int32_t make_ship_wreck(int32_t SHIPOBJ, int32_t CHILD) {
    const IOBJTYP& O = IOBJS[SHIPOBJ];
    const int32_t W = GET_ASTEROID({.TYPUS = CHILD,
                                    .X = ROUND_INT(O.X),
                                    .Y = ROUND_INT(O.Y),
                                    .ANG = ROUND_INT(O.ANGLE),
                                    .LEV = O.LEVEL,
                                    .SFAC = O.SFAKTOR});
    if (W == NONE) return NONE;
    IOBJTYP& R = IOBJS[W];
    if (O.TARGTYP == TARGSTATION) {
        R.pas.STRUCTABLE = true;
        R.FRIENDORFOE = O.FRIENDORFOE;
        // A station already sighted leaves a sighted wreck, so the sight code does not count it as
        // newly found.
        R.SIGHTED = O.SIGHTED;
        if (O.ATTACHCODE > NONE) {
            // It takes the station's place in the structure when the purge removes the station.
            MAKE_GHOST(W);
            // Replaces the end time GET_ASTEROID took from the model: at clock 5000 the wreck ends
            // at 6000.
            if (!structure_has_other_ship(O.ATTACHOBJ, SHIPOBJ))
                R.pas.DURATIONCOUNT = time_add(WATCH[1].COUNT, lone_wreck_ms);
        }
    }
    // Added to the velocity GET_ASTEROID set, not put in its place.
    R.RX += O.RX;
    R.RY += O.RY;
    return W;
}

void GET_WRECK(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    if (O.TYP != SHIP || !in_table(O.ship.SHIPTYPUS, static_cast<int64_t>(SHIPARRAY.size()))) return;
    const int32_t C = SHIPARRAY[O.ship.SHIPTYPUS].CHILD;
    if (C == NONE) return;
    // The ship is marked dead before the wreck is attempted, so it dies even when the store is
    // full and no wreck appears.
    O.STATE |= KILL;
    O.OHP = 0;
    const int32_t W = make_ship_wreck(OBJ, C);
    if (W == NONE || O.TARGTYP != TARGSTATION) return;
    // Overrides the choice GET_ASTEROID made by size: the wreck blocks the view exactly if the
    // station did.
    IOBJS[W].FOVOBJ = O.FOVOBJ;
    if (O.ATTACHCODE > NONE) O.HEIROBJ = W;
}

bool KILL_ASTEROID(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    const int32_t T = O.pas.PASSIVETYPUS;
    if (!in_table(T, static_cast<int64_t>(PASSIVEARRAY.size()))) {
        // A passive of no known model just goes.
        O.STATE |= KILL;
        return false;
    }
    const PASSIVEMODELTYP& P = PASSIVEARRAY[T];
    if (P.REPLACEPS != NONE) {
        O.STATE |= KILL;
        // The follower gets the fixed scale 1.5, whatever the scale of the old passive. If none
        // can be made, the old one still goes.
        const int32_t R = GET_ASTEROID({.TYPUS = P.REPLACEPS,
                                        .X = ROUND_INT(O.X),
                                        .Y = ROUND_INT(O.Y),
                                        .ANG = ROUND_INT(O.ANGLE),
                                        .SPEED = ROUND_INT(O.SPEED),
                                        .LEV = O.LEVEL,
                                        .PLAYERORIG = O.PLAYERORIGIN,
                                        .SFAC = replacement_scale});
        if (R != NONE) {
            // GET_ASTEROID builds velocity from SPEED and a rounded angle, and it sets a passive's
            // SPEED to 0; copying the real velocity keeps the drift unbroken.
            IOBJS[R].RX = O.RX;
            IOBJS[R].RY = O.RY;
        }
        return false;
    }
    GET_EXPLOSION(OBJ, P.EXPLOSION, NONE, false);
    return true;
}
