// The draw-level lists: one doubly linked list per level of everything drawn at that level,
// world objects and particles mixed, newest first.  An entry of LEVELLISTPOBJBASE or more is a
// particle.
#include "world/world.h"

void INIT_LEVELLISTS() {
    for (int32_t i = 0; i < LEVELLISTMAXN; i++) {
        LEVELLIST[i] = LEVELLISTLIMIT;
        LEVELLISTN[i] = 0;
        LEVELLISTNMAX[i] = 0;
    }
}

static int32_t& entry_pred(int32_t E) {
    return is_particle_entry(E) ? POBJS[entry_particle(E)].LEVELLISTPRED : IOBJS[E].LEVELLISTPRED;
}
static int32_t& entry_next(int32_t E) {
    return is_particle_entry(E) ? POBJS[entry_particle(E)].LEVELLISTNEXT : IOBJS[E].LEVELLISTNEXT;
}
// The level field of an entry's record.  A level outside the lists (bad definition data) is
// brought to the nearest one when the entry goes in, so its removal finds the same list.
static int32_t& entry_level(int32_t E) {
    return is_particle_entry(E) ? POBJS[entry_particle(E)].LEVEL : IOBJS[E].LEVEL;
}

static int32_t entry_value(int32_t ENTRYOBJ, int32_t ENTRYTYP) {
    return ENTRYTYP == LEVELENTRYPOBJ ? particle_entry(ENTRYOBJ) : ENTRYOBJ;
}

void INSERT_LEVELLIST(int32_t ENTRYOBJ, int32_t ENTRYTYP) {
    const int32_t E = entry_value(ENTRYOBJ, ENTRYTYP);
    int32_t& LEV = entry_level(E);
    if (LEV < 0) LEV = 0;
    if (LEV >= LEVELLISTMAXN) LEV = LEVELLISTMAXN - 1;
    const int32_t L = LEV;
    if (LEVELLIST[L] != LEVELLISTLIMIT) entry_pred(LEVELLIST[L]) = E;
    entry_next(E) = LEVELLIST[L];
    entry_pred(E) = LEVELLISTLIMIT;
    LEVELLIST[L] = E;
    LEVELLISTN[L]++;
    if (LEVELLISTN[L] > LEVELLISTNMAX[L]) LEVELLISTNMAX[L] = LEVELLISTN[L];
}

void DELETE_LEVELLIST(int32_t ENTRYOBJ, int32_t ENTRYTYP) {
    const int32_t E = entry_value(ENTRYOBJ, ENTRYTYP);
    const int32_t L = entry_level(E);
    if (!in_table(L, LEVELLISTMAXN)) return;  // never entered: insertion keeps levels in range
    const int32_t P = entry_pred(E), N = entry_next(E);
    if (P == LEVELLISTLIMIT) {
        if (LEVELLIST[L] == E) LEVELLIST[L] = N;
    } else {
        entry_next(P) = N;
    }
    if (N != LEVELLISTLIMIT) entry_pred(N) = P;
    LEVELLISTN[L]--;
}
