// Steering helpers.  For now only the random point of a shape that particles and damage need.
#include "framework/imagex.h"
#include "framework/myrandom.h"
#include "world/korobjs.h"

void GET_KNOT_XY(int32_t IOBJ, double& X, double& Y) {
    const IOBJTYP& O = IOBJS[IOBJ];
    X = 0;
    Y = 0;
    if (!in_table(O.FIRSTIMAGE, SPRITEMAXN)) return;
    KNOTPTR K = SPRITELIST[O.FIRSTIMAGE].TREE;
    if (K == nullptr) return;
    while (K->CHILD1 != nullptr) {
        // An inner knot without a second child has only the first.
        KNOTPTR SECOND = K->CHILD2 != nullptr ? K->CHILD2 : K->CHILD1;
        K = RANDOMX(2) == 0 ? K->CHILD1 : SECOND;
    }
    X = K->X;
    Y = K->Y;
    if (O.SFAKTOR != SFAKTORNORM) {
        X *= O.SFAKTOR / SFAKTORNORM;
        Y *= O.SFAKTOR / SFAKTORNORM;
    }
}
