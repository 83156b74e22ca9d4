// STAND-INS for the purge and structure tests, until their own topics are in the world library:
// KILL_WEAPON (guns), GET_ASTEROID (passives), GET_EFFECT (effects), DROP_TARGET (targeting),
// SCAN_WEAPONS (ship behaviour), FREE_SPRING and CHAIN_CUTSPRING (springs and chains).  Each does
// only what the purge relies on, and records its calls.  Include this header in exactly one file
// of a test program; remove it once the real routines are linked.
#pragma once
#include <vector>

#include "world/korobjs.h"

struct STANDINLOGTYP {
    std::vector<int32_t> KILLWEAPON, DROPTARGET, SCANWEAPONS;
};
inline STANDINLOGTYP standin_log;

// The gun and the carrier passive that mounts it die.
void KILL_WEAPON(int32_t WEAPONOBJ) {
    standin_log.KILLWEAPON.push_back(WEAPONOBJ);
    IOBJS[WEAPONOBJ].STATE |= KILL;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
        if (IOBJS[i].TYP == ASTEROID && IOBJS[i].pas.MOUNTEDGUN == WEAPONOBJ) IOBJS[i].STATE |= KILL;
}

// A passive of model TYPUS at (X, Y), unfiled; level -1 is the model's (or LEVOBJECT).
int32_t GET_ASTEROID(int32_t TYPUS, int32_t X, int32_t Y, int32_t ANG, int32_t, int32_t LEV, bool, bool, double SFAC) {
    const PASSIVEMODELTYP& M = PASSIVEARRAY[TYPUS];
    const int32_t level = LEV != NONE ? LEV : M.LEVEL != NONE ? M.LEVEL : LEVOBJECT;
    GET_IOBJ(level, ASTEROID, NONE, NONE, X, Y, ANG, 0, 0, 0, M.IMAGE, 1, 1, 1, false, 0, SFAC, 0, C_WHITE, false,
             TARGASTEROID, 0);
    IOBJS[IOBJHEAD].pas = PASSIVEPARTTYP{};
    IOBJS[IOBJHEAD].pas.PASSIVETYPUS = TYPUS;
    return IOBJHEAD;
}

// An effect of kind EFFTYP on PAROBJ (its parent and carrier); -1 for model -1.
int32_t GET_EFFECT(int32_t EFFTYP, int32_t PAROBJ, int32_t RELX, int32_t RELY, int32_t ANG, int32_t TYP, int32_t,
                   int32_t, int32_t, double FADEVALOVERRIDE) {
    if (TYP == NONE) return NONE;
    GET_IOBJ(LEVEFFECT, EFFECT, PAROBJ, PAROBJ, RELX, RELY, ANG, 0, 0, 0, NONE, 0, 1, 1, false, 0, 1, 0, C_WHITE,
             false, TARGNONE, 0);
    IOBJS[IOBJHEAD].eff = EFFECTPARTTYP{};
    IOBJS[IOBJHEAD].eff.EFFECTTYP = static_cast<uint8_t>(EFFTYP);
    IOBJS[IOBJHEAD].eff.FADEVAL = FADEVALOVERRIDE;
    return IOBJHEAD;
}

void DROP_TARGET(int32_t OBJ) {
    standin_log.DROPTARGET.push_back(OBJ);
    IOBJS[OBJ].ship.TARGETOBJ = NONE;
}

void SCAN_WEAPONS(int32_t SHIPOBJ) { standin_log.SCANWEAPONS.push_back(SHIPOBJ); }

// Out of the live list onto the free list; the record keeps its fields.
void FREE_SPRING(int32_t ASPRING) {
    SPRINGTYP& S = SPRINGS[ASPRING];
    if (ASPRING == SPRINGHEAD) {
        SPRINGHEAD = S.PRED;
    } else {
        if (S.PRED != NOLINK) SPRINGS[S.PRED].NEXT = S.NEXT;
        SPRINGS[S.NEXT].PRED = S.PRED;
    }
    S.NEXT = SPRINGFREE;
    SPRINGFREE = ASPRING;
    SPRINGN--;
}

void CHAIN_CUTSPRING(int32_t SPR) {
    const int32_t A = SPRINGS[SPR].OBJA;
    const int32_t end = chain_list_end(A);
    if (IOBJS[A].CHAINSPRING == SPR) {
        IOBJS[A].CHAINSPRING = SPRINGS[SPR].CHAINCHAIN == end ? NONE : SPRINGS[SPR].CHAINCHAIN;
        return;
    }
    for (int32_t s = IOBJS[A].CHAINSPRING; s != NONE && s != end; s = SPRINGS[s].CHAINCHAIN) {
        if (SPRINGS[s].CHAINCHAIN == SPR) {
            SPRINGS[s].CHAINCHAIN = SPRINGS[SPR].CHAINCHAIN;
            return;
        }
    }
}

// ---- test builders (not stand-ins): a spring of chain CODE from A to B, put in front of A's
// chain-spring list as a chain builder does; CODE -1 makes a spring outside any chain ----

inline int32_t test_spring(int32_t A, int32_t B, int32_t CODE) {
    const int32_t s = SPRINGFREE;
    SPRINGTYP& S = SPRINGS[s];
    SPRINGFREE = S.NEXT;
    S = SPRINGTYP{};
    S.OBJA = A;
    S.OBJB = B;
    S.CHAINCODE = CODE;
    S.LENGTH = 20;
    S.MA = S.MB = S.JA = S.JB = 1;
    if (CODE != NONE) {
        S.CHAINCHAIN = IOBJS[A].CHAINSPRING != NONE ? IOBJS[A].CHAINSPRING : chain_list_end(A);
        IOBJS[A].CHAINSPRING = s;
    }
    if (SPRINGHEAD != NOLINK) SPRINGS[SPRINGHEAD].NEXT = s;
    S.PRED = SPRINGHEAD;
    SPRINGHEAD = s;
    SPRINGN++;
    if (SPRINGN > SPRINGMAXN) SPRINGMAXN = SPRINGN;
    return s;
}
