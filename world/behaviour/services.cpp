// The services mission play changes placed objects through (world/services.h).
#include "world/services.h"

#include "framework/sound.h"
#include "world/world.h"

namespace {

// Tests only the index range, not whether the slot is in use or what TYP it holds, so a caller
// must still pass the right kind of object.
bool in_store(int32_t O) { return in_table(O, MAXIOBJS); }

}  // namespace

void pause_course(int32_t S, bool PAUSED) {
    if (in_store(S)) as_ship(S).NAVPAUSE = PAUSED;
}

void give_course(int32_t S, int32_t C) {
    if (!in_store(S)) return;
    SHIPPARTTYP& P = as_ship(S);
    P.COURSE = P.LASTCOURSE = C;
    // An ended course leaves NAVPT at NAVPTNONE, and follow_course would end the new course at
    // once if the point were not reset.
    P.NAVPT = P.LASTNAVPT = 0;
    P.NAVPAUSE = false;
}

void protect_ship(int32_t S, bool PROTECTED) {
    if (in_store(S)) as_ship(S).PROTECT = PROTECTED;
}

void remove_object(int32_t O) {
    if (in_store(O)) IOBJS[O].STATE |= KILL;
}

bool take_carried_item(int32_t P) {
    if (!in_store(P)) return false;
    PASSIVEPARTTYP& S = as_passive(P);
    int32_t last = NONE;
    // Slot 0 is refilled from the highest filled slot. With 5, 7, 9 in slots 0 to 2, the first
    // call leaves 9, 7, the second 7, and the third empties slot 0, marks the object KILL and
    // returns false.
    for (int32_t k = ITEMINDEXN - 1; k >= 1 && last == NONE; k--)
        if (S.ITEMINDEX[static_cast<size_t>(k)] != NONE) last = k;
    if (last != NONE) {
        S.ITEMINDEX[0] = S.ITEMINDEX[static_cast<size_t>(last)];
        S.ITEMINDEX[static_cast<size_t>(last)] = NONE;
        return true;
    }
    S.ITEMINDEX[0] = NONE;
    remove_object(P);
    return false;
}

void destroy_ship(int32_t S) {
    if (!in_store(S)) return;
    IOBJS[S].OHP = 0;
    const SHIPMODELTYP* M = model_at(SHIPARRAY, as_ship(S).SHIPTYPUS);
    GET_EXPLOSION(S, M != nullptr ? M->EXPLOSION : NONE, NONE, false);
}

void change_side(int32_t S, uint8_t FOF) {
    if (!in_store(S)) return;
    for (int32_t o = IOBJHEAD; in_table(o, MAXIOBJS); o = IOBJS[o].PRED)
        if (IOBJS[o].TYP == SHIP) DROP_TARGET(o);
    // Taken off under the old side and added back under the new one, so FRIENDORFOE must change
    // between the two calls.
    count_heads(S, -1);
    IOBJS[S].FRIENDORFOE = FOF;
    count_heads(S, +1);
}

void set_attack_radius(int32_t S, int32_t DIST) {
    if (!in_store(S)) return;
    as_ship(S).ATTACKDIST = DIST;
    DROP_TARGET(S);
}

void flash_ship(int32_t S, int32_t AT) {
    if (in_store(S)) as_ship(S).FLASHCOUNTER = AT;
}

void set_target_priority(int32_t O, int32_t CLASS, uint32_t FIELDMASK, uint32_t BITS) {
    if (!in_store(O) || !in_table(CLASS, TARGTYPN)) return;
    uint32_t& w = IOBJS[O].TARGPRIOR[static_cast<size_t>(CLASS)];
    // BITS outside FIELDMASK are ignored: w 1101, mask 0011 and BITS 0110 give 1110.
    w = (w & ~FIELDMASK) | (BITS & FIELDMASK);
}

void halt_ship(int32_t S) {
    if (!in_store(S)) return;
    TURN(S, 0, false);
    IOBJTYP& O = IOBJS[S];
    // Demands and actual speeds are both cleared; with a demand left standing, step_toward in
    // AUTO_SHIP would speed the ship up again.
    O.ship.SPEEDSET = 0;
    O.ship.SIDESPEEDSET = 0;
    O.SPEED = 0;
    O.ship.SIDESPEED = 0;
    O.RX = 0;
    O.RY = 0;
    O.VANGLE = 0;
}

void power_gun(int32_t G, bool ON) {
    if (!in_store(G)) return;
    IOBJTYP& O = IOBJS[G];
    O.gun.AI_GUN_STATE = ON ? AINONE : AIOFF;
    // Guns without TPERMATURN change state only; the others also stop turning, or get their
    // model's rate back.
    if ((O.gun.TURNTYP & TPERMATURN) == 0) return;
    if (!ON)
        O.VANGLESET = 0;
    else if (in_table(O.gun.GTYP, static_cast<int64_t>(WEAPONARRAY.size())))
        O.VANGLESET = WEAPONARRAY[static_cast<size_t>(O.gun.GTYP)].TURNINGFACTOR;
}

void hold_last_image(int32_t O) {
    if (!in_store(O)) return;
    IOBJTYP& R = IOBJS[O];
    if (R.IMAGEN <= 1) return;
    R.IMAGECYCLE = 0;
    R.IMAGE = R.IMAGEN - 1;
}

void reanimate(int32_t O) {
    if (in_store(O)) IOBJS[O].IMAGEREANIMATE = true;
}

void silence_object(int32_t O) {
    if (!in_store(O)) return;
    IOBJTYP& R = IOBJS[O];
    if (R.CHANNEL == NONE) return;
    // The channel may by now serve another object, whose sound must keep playing; the reference is
    // forgotten either way.
    if (in_table(R.CHANNEL, SOURCEDESCMAXN) && SOURCEDESCS[R.CHANNEL].OBJECTREF == static_cast<uint32_t>(O))
        world_sound.fx_stop(R.CHANNEL);
    R.CHANNEL = NONE;
}
