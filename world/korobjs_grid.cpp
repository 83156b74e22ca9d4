// The quadrant grid: square cells of QUADRANTSIZE units, taken from their pool when an object
// enters an empty place and given back when the last object leaves.
#include "world/korobjs.h"

void INIT_QOBJS() {
    QOBJHEAD = QOBJLIMIT;
    QOBJFREE = 0;
    QOBJN = 0;
    QOBJMAXN = 0;
    for (int32_t i = 0; i < MAXQOBJS; i++) QOBJS[i].NEXT = i + 1;
    QCHECKCOUNTER = 0;
}

void FREE_QOBJ(int32_t AQOBJ) {
    QOBJTYP& Q = QOBJS[AQOBJ];
    if (AQOBJ == QOBJHEAD) {
        QOBJHEAD = Q.PRED;
    } else {
        if (Q.PRED != QOBJLIMIT) QOBJS[Q.PRED].NEXT = Q.NEXT;
        QOBJS[Q.NEXT].PRED = Q.PRED;
    }
    Q.NEXT = QOBJFREE;
    QOBJFREE = AQOBJ;
    QOBJN--;
    for (int32_t k = 0; k < QNEIGHBORN; k++) {
        int32_t B = Q.QNEIGHBOR[k];
        if (B != QOBJLIMIT) QOBJS[B].QNEIGHBOR[(k + 4) % QNEIGHBORN] = QOBJLIMIT;
    }
}

// The cell list an object of its kind is filed in; nullptr for kinds that are never filed.
static int32_t* cell_list(QOBJTYP& Q, uint8_t TYP) {
    switch (TYP) {
        case SHIP: return &Q.SHIPLIST;
        case MISSLE: return &Q.MISSLELIST;
        case ASTEROID: return &Q.ASTEROIDLIST;
        default: return nullptr;
    }
}

void DELETE_QENTRY(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    QOBJTYP& Q = QOBJS[O.QUADRANT];
    int32_t* link = cell_list(Q, O.TYP);
    if (link != nullptr) {
        while (*link != QOBJLIMIT && *link != OBJ) link = &IOBJS[*link].SAMEOBJNEXT;
        if (*link == OBJ) *link = O.SAMEOBJNEXT;
    }
    int32_t cell = O.QUADRANT;
    O.QUADRANT = QOBJLIMIT;
    if (Q.ASTEROIDLIST == QOBJLIMIT && Q.SHIPLIST == QOBJLIMIT && Q.MISSLELIST == QOBJLIMIT) FREE_QOBJ(cell);
}
