// STAND-INS for the factories and chains that other modules make (effects, projectiles,
// passives, chains).  Each makes the plainest object its real routine would and records what it
// was asked, so the ship and gun tests can see the calls.  Include this in ONE test file per
// test program; it goes when those modules are in the library.
#pragma once
#include <cstdint>
#include <vector>

#include "world/korobjs.h"

struct STANDINCALLTYP {
    const char* WHAT;
    int32_t A = 0, B = 0;        // effect: kind and model; chain: the two objects
    double X = 0, Y = 0;         // chain: first point; effect: offsets
    int32_t RESULT = NONE;
};
inline std::vector<STANDINCALLTYP> standin_calls;

// STAND-IN: an effect of model TYP on PAROBJ, fastened to it at the given offsets.
int32_t GET_EFFECT(int32_t EFFTYP, int32_t PAROBJ, int32_t RELX, int32_t RELY, int32_t ANG, int32_t TYP,
                   int32_t LEVELOVERRIDE, int32_t STATEOVERRIDE, int32_t, double) {
    if (!in_table(TYP, static_cast<int64_t>(EFFECTARRAY.size()))) {
        standin_calls.push_back({"effect", EFFTYP, TYP, double(RELX), double(RELY), NONE});
        return NONE;
    }
    const EFFECTMODELTYP& E = EFFECTARRAY[TYP];
    GET_IOBJ(LEVELOVERRIDE != NONE ? LEVELOVERRIDE : E.LEVEL, EFFECT, PAROBJ, PAROBJ, RELX, RELY, ANG, 0, 0, 0,
             E.FIRSTIMAGE, E.IMAGEN, E.IMAGERATE, E.IMAGECYCLE, E.IMAGEHOLD, 0, E.SFAKTOR,
             static_cast<uint8_t>(STATEOVERRIDE != NONE ? STATEOVERRIDE : 0), C_WHITE, false, TARGNONE, 255);
    const int32_t N = IOBJHEAD;
    IOBJS[N].eff = EFFECTPARTTYP{};
    IOBJS[N].eff.EFFECTTYP = static_cast<uint8_t>(EFFTYP);
    standin_calls.push_back({"effect", EFFTYP, TYP, double(RELX), double(RELY), N});
    return N;
}

// STAND-IN: one projectile of model MP at (X, Y), unfiled.
int32_t GET_MISSLE(const MISSLEMODELTYP* MP, double X, double Y, double ANG, int32_t, int32_t SRC, int32_t SRCGUN,
                   int32_t, int32_t, int32_t, uint32_t, int32_t, double, double) {
    GET_IOBJ(MP->LEVEL, MISSLE, NONE, NONE, ROUND_INT(X), ROUND_INT(Y), ROUND_INT(ANG), 0, MP->MAXANGRATE,
             MP->MAXSPEED, MP->FIRSTIMAGE, MP->IMAGEN, MP->IMAGERATE, MP->IMAGECYCLE, MP->IMAGEHOLD, 0, MP->SFAKTOR,
             0, C_WHITE, false, TARGNONE, 255);
    const int32_t N = IOBJHEAD;
    IOBJS[N].mis = MISSLEPARTTYP{};
    IOBJS[N].mis.PMISSLETYP = MP;
    IOBJS[N].mis.ERG = MP->ERG;
    IOBJS[N].CREATEDBY = SRC;
    standin_calls.push_back({"missle", SRC, SRCGUN, X, Y, N});
    return N;
}

// STAND-IN: a passive of model TYPUS, filed in the grid.
int32_t GET_ASTEROID(int32_t TYPUS, int32_t X, int32_t Y, int32_t ANG, int32_t SPEED, int32_t LEV, bool, bool,
                     double SFAC) {
    const PASSIVEMODELTYP& P = PASSIVEARRAY[TYPUS];
    GET_IOBJ(P.LEVEL != NONE ? P.LEVEL : (LEV != NONE ? LEV : LEVOBJECT), ASTEROID, NONE, NONE, X, Y, ANG, 0, 0,
             SPEED, P.IMAGE, 1, 1.0, 1, false, 0, SFAC, 0, C_WHITE, false, TARGASTEROID, 128);
    const int32_t N = IOBJHEAD;
    IOBJS[N].pas = PASSIVEPARTTYP{};
    IOBJS[N].pas.PASSIVETYPUS = TYPUS;
    MAKE_SOLID(N, NONE);
    standin_calls.push_back({"passive", TYPUS, LEV, double(X), double(Y), N});
    return N;
}

// STAND-IN: records the chain asked for and takes its code; builds no links.
int32_t BUILD_CHAIN(int32_t CHAINDEF, int32_t OBJ1, int32_t OBJ2, double X1, double Y1, double X2, double, bool,
                    bool REL2, bool, bool, int32_t, double) {
    standin_calls.push_back({"chain", OBJ1, OBJ2, X1, Y1, NONE});
    standin_calls.back().RESULT = CHAINDEF;
    (void)X2;
    (void)REL2;
    CURCHAINCODE++;
    return NONE;
}
