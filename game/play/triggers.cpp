#include "game/play/triggers.h"

#include <cstdint>

#include "framework/myview.h"
#include "model/kormission.h"
#include "world/world.h"

namespace {

bool admits(const TRIGGERTYP& T, int32_t SHIP) {
    if (T.PRIME && !as_ship(SHIP).PRIME) return false;
    return (IOBJS[SHIP].FRIENDORFOE & T.FOF) != 0;
}

// Strictly inside; the radius squared in 64 bits, so any radius compares right.
bool inside(const TRIGGERTYP& T, int32_t SHIP) {
    const double dx = IOBJS[SHIP].X - T.X, dy = IOBJS[SHIP].Y - T.Y;
    const int64_t r2 = int64_t{T.DIST} * T.DIST;
    return static_cast<long double>(dx * dx + dy * dy) < static_cast<long double>(r2);
}

void check(int32_t SHIP, int32_t I) {
    const TRIGGERTYP& T = MISSION.TRIGGERS[I];
    TRIGGERRUNTYP& R = MISSION.RUN.TRIGGERS[I];
    SWITCHRUNTYP& fired = MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + I];
    if (R.LOCK || fired.SWITCHVAL || !admits(T, SHIP)) return;
    SHIPPARTTYP& S = as_ship(SHIP);
    const uint64_t bit = uint64_t{1} << I;
    const bool user = SHIP == VIEW.REFOBJ;
    const bool in = inside(T, SHIP);
    if (in && (S.TRIGGERCUR & bit) == 0) {
        if (T.DIRECTION) {
            if ((S.TRIGGERENTERED & bit) == 0 || T.MULTICOUNT) R.COUNTER++;
            if (user) R.PLAYERREG = true;
        }
        S.TRIGGERCUR |= bit;
        S.TRIGGERENTERED |= bit;
    } else if (!in && (S.TRIGGERCUR & bit) != 0) {
        if (!T.DIRECTION) {
            if ((S.TRIGGERLEFT & bit) == 0 || T.MULTICOUNT) R.COUNTER++;
            if (user) R.PLAYERREG = true;
        }
        // Only this trigger is left: an overlapping one the ship is still inside counts its
        // own leaving later.
        S.TRIGGERLEFT |= bit;
        S.TRIGGERCUR &= ~bit;
    }
    if (R.COUNTER >= T.COUNTN && (R.PLAYERREG || !T.PLAYERFLAG)) fired.SWITCHVAL = true;
}

}  // namespace

void CHECK_TRIGGER() {
    const int32_t n = count_within(MISSION.TRIGGERN, TRIGGERMAXN);
    for (int32_t q = QOBJHEAD; in_table(q, MAXQOBJS); q = QOBJS[q].PRED)
        for (int32_t s = QOBJS[q].SHIPLIST; in_table(s, MAXIOBJS); s = IOBJS[s].SAMEOBJNEXT) {
            if (IOBJS[s].TYP != SHIP) continue;
            for (int32_t i = 0; i < n; i++) check(s, i);
        }
}

void rearm_trigger(int32_t I) {
    if (!in_table(I, count_within(MISSION.TRIGGERN, TRIGGERMAXN))) return;
    MISSION.RUN.TRIGGERS[I] = TRIGGERRUNTYP{};
    MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + I].SWITCHVAL = false;
    const uint64_t keep = ~(uint64_t{1} << I);
    // Every ship of the world, not only those on the grid: one off the grid is checked again
    // once it is back.
    for (int32_t o = IOBJHEAD; in_table(o, MAXIOBJS); o = IOBJS[o].PRED) {
        if (IOBJS[o].TYP != SHIP) continue;
        SHIPPARTTYP& S = as_ship(o);
        S.TRIGGERCUR &= keep;
        S.TRIGGERENTERED &= keep;
        S.TRIGGERLEFT &= keep;
    }
}
