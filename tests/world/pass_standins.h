// STAND-INS for the routines of the per-object pass that other modules make (ship and structure
// behaviour, explosions, passives, void avoidance).  Each records that it was called and does
// the least its real routine would.  Include this in ONE test file per test program that links
// the pass; it goes when those modules are in the library.
#pragma once
#include <cstdint>
#include <vector>

#include "world/korobjs.h"

struct PASSCALLTYP {
    const char* WHAT;
    int32_t OBJ = NONE;
    int32_t ARG = 0;          // ticks of a section, model of an explosion or passive
};
inline std::vector<PASSCALLTYP> pass_calls;

// STAND-IN: ship behaviour; a test may give it something to do.
inline void (*ship_section_hook)(int32_t OBJ) = nullptr;
void AUTO_SHIP(int32_t OBJ, int32_t TIMER) {
    pass_calls.push_back({"ship", OBJ, TIMER});
    if (ship_section_hook != nullptr) ship_section_hook(OBJ);
}
// STAND-IN: structure behaviour.
void AUTO_STRUCT(int32_t OBJ, int32_t TIMER) { pass_calls.push_back({"struct", OBJ, TIMER}); }
// STAND-IN: the explosion kills the object unless NOKILL; no explosion object is made.
int32_t GET_EXPLOSION(int32_t OBJ, int32_t EXPTYP, int32_t, bool NOKILL) {
    pass_calls.push_back({"explosion", OBJ, EXPTYP});
    if (!NOKILL && in_table(OBJ, MAXIOBJS)) IOBJS[OBJ].STATE |= KILL;
    return NONE;
}
// STAND-IN: the object is thrown 10000 units out along +X.
void MOVE_OBJINVOID(int32_t OBJ) {
    pass_calls.push_back({"invoid", OBJ, 0});
    IOBJS[OBJ].X = 10000;
    IOBJS[OBJ].Y = 0;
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
    pass_calls.push_back({"passive", N, TYPUS});
    return N;
}
