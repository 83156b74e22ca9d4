// Stand-ins for two grid routines that the grid's own module brings: the spring pass refiles the
// chain links it moves and a chain takes its non-colliding links out of the grid.  Nothing files
// objects yet, so there is nothing to refile.  This file goes when the grid's module joins.
#include "world/korobjs.h"

void CHECK_QUADRANT(int32_t) {}

void MAKE_GHOST(int32_t OBJ) {
    if (IOBJS[OBJ].QUADRANT != NOLINK) DELETE_QENTRY(OBJ);
}
