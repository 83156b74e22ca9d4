// STAND-IN for the projectile factory, and through pass_standins.h those of the passive factory
// and the other modules the per-object pass calls.  Each makes the plainest object its real routine would and records what it
// was asked, so the ship and gun tests can see the calls.  Include this in ONE test file per
// test program; it goes when those modules are in the library.
#pragma once
#include <cstdint>
#include <vector>

#include "world/korobjs.h"
#include "world/pass_standins.h"

struct STANDINCALLTYP {
    const char* WHAT;
    int32_t A = 0, B = 0;        // effect: kind and model; chain: the two objects
    double X = 0, Y = 0;         // chain: first point; effect: offsets
    int32_t RESULT = NONE;
};
inline std::vector<STANDINCALLTYP> standin_calls;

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
