// The mission script's interpreter: conditions read, actions dispatched through the table.
#include "game/play/controlblocks.h"

#include "framework/kornum.h"
#include "framework/timer.h"
#include "game/play/actions_script.h"
#include "game/play/actions_world.h"
#include "game/play/missioninit.h"
#include "model/kormission.h"
#include "world/world.h"

namespace controlblock_standins {
void no_action(int32_t, const ACTTYP&) {}
}  // namespace controlblock_standins

ACTIONTABLE default_actions() {
    ACTIONTABLE T;
    T.fill(controlblock_standins::no_action);
    enter_script_actions(T);
    register_world_actions(T);
    return T;
}

CONTROL_ACTIONS CONTROLACTIONS;

void reset_control_actions() { CONTROLACTIONS = CONTROL_ACTIONS{}; }

namespace {

// The world object filed under start number NR, NONE when there is none (or NR is no start
// number at all).
int32_t live_object(int32_t NR) {
    const int32_t o = in_table(NR, STARTNRLISTN) ? MISSION.RUN.STARTNRLIST[NR] : NONE;
    return in_table(o, MAXIOBJS) ? o : NONE;
}

// Only ships carry course points, aggressors and a tug; start numbers file ships only, but a
// reading never looks into another kind's part.
int32_t live_ship(int32_t O) { return O != NONE && IOBJS[O].TYP == SHIP ? O : NONE; }

int32_t marked() {
    const int32_t o = marked_object();
    return in_table(o, MAXIOBJS) ? o : NONE;
}

// The reserved entries are refreshed where they are read, so a block that stops before them
// leaves them as they were.
void refresh_shield() { MISSION.RUN.COUNTERS[COUNTERSHIELD].COUNTERVAL = marked() != NONE ? 0 : NONE; }

void refresh_health() {
    const int32_t o = marked();
    int32_t v = NONE;
    if (o != NONE) v = IOBJS[o].OM == 0 ? 0 : ROUND_INT(IOBJS[o].OHP / IOBJS[o].OM * 100);
    MISSION.RUN.COUNTERS[COUNTERHEALTH].COUNTERVAL = v;
}

void refresh_tugging() {
    const int32_t s = live_ship(marked());
    bool on = false;
    if (s != NONE) {
        const SHIPPARTTYP& S = as_ship(s);
        on = S.SHIPTUGVAL >= 0 && S.SHIPTUGVAL < NOLINK && S.SHIPTUGTYP == 1;
    }
    MISSION.RUN.SWITCHES[SWITCHTUGGING].SWITCHVAL = on;
}

// "<=" for operator 0, ">=" for any other; 64 bits, so a clock bound in milliseconds fits.
bool compared(int64_t V, uint8_t OP, int64_t BOUND) { return OP == 0 ? V <= BOUND : V >= BOUND; }

bool counter_holds(const CONDTYP& C) {
    int32_t value = 0;
    if (C.CONDBYPASS == 1 || C.CONDBYPASS == 2) {
        const int32_t s = live_ship(live_object(C.CONDINDEX));
        if (s == NONE) return false;
        value = C.CONDBYPASS == 1 ? as_ship(s).NAVPT : as_ship(s).ATTACKALERT;
    } else {
        if (!in_table(C.CONDINDEX, COUNTERMAXN)) return false;
        if (C.CONDINDEX == COUNTERSHIELD) refresh_shield();
        if (C.CONDINDEX == COUNTERHEALTH) refresh_health();
        value = MISSION.RUN.COUNTERS[C.CONDINDEX].COUNTERVAL;
    }
    return compared(value, C.CONDOP, C.CONDVAL);
}

// A stopped clock reads 0; a running one the game time since its start.
bool clock_holds(const CONDTYP& C) {
    if (!in_table(C.CONDINDEX, CLOCKTABLEN)) return false;
    const int64_t elapsed =
        MISSION.RUN.CLOCKS[C.CONDINDEX].LOCK ? 0 : int64_t{WATCH[1].COUNT} - MISSION.CLOCKS[C.CONDINDEX].CLOCKVAL;
    return compared(elapsed, C.CONDOP, int64_t{C.CONDVAL} * 1000);
}

// Value 0 asks for "on", 1 for "off"; any other value asks for nothing.
bool switch_holds(const CONDTYP& C) {
    bool on = false;
    if (C.CONDBYPASS == 1) {
        if (!in_table(C.CONDINDEX, STARTNRLISTN)) return false;
        on = live_object(C.CONDINDEX) != NONE;
    } else if (C.CONDBYPASS == 2) {
        return true;  // the campaign is there: it resolved
    } else {
        if (!in_table(C.CONDINDEX, SWITCHMAXN)) return false;
        if (C.CONDINDEX == SWITCHTUGGING) refresh_tugging();
        on = MISSION.RUN.SWITCHES[C.CONDINDEX].SWITCHVAL;
    }
    return !((on && C.CONDVAL == 1) || (!on && C.CONDVAL == 0));
}

bool condition_holds(const CONDTYP& C) {
    if (C.CONDINDEX == NONE) return false;
    switch (C.CONDTYPUS) {
        case CONDCOUNTER: return counter_holds(C);
        case CONDCLOCK: return clock_holds(C);
        case CONDSWITCH: return switch_holds(C);
        default: return true;
    }
}

}  // namespace

void CONTROL_MISSION() {
    if (MISSION.RUN.INTERRUPTNR != NONE) {
        HANDLE_CONTROLBLOCK(MISSION.RUN.INTERRUPTNR);
        return;
    }
    const int32_t n = count_within(MISSION.CONTROLN, CONTROLMAXN);
    for (int32_t nr = 0; nr < n; nr++) HANDLE_CONTROLBLOCK(nr);
}

void HANDLE_CONTROLBLOCK(int32_t NR) {
    MISSIONTYP& M = MISSION;
    if (!in_table(NR, count_within(M.CONTROLN, CONTROLMAXN))) return;
    CONTROLTYP& B = M.CONTROLS[NR];
    if (M.RUN.CONTROLS[NR].LOCK) return;
    const int32_t condn = count_within(B.CONDN, CONDMAXN);
    for (int32_t j = 0; j < condn; j++)
        if (!condition_holds(B.CONDS[j])) return;

    if (M.RUN.CONTROLJUMPNR == NR) M.RUN.CONTROLJUMPNR = NONE;
    const int32_t actn = count_within(B.ACTN, ACTMAXN);
    for (int32_t j = 0; j < actn; j++) {
        const ACTTYP& A = B.ACTS[j];
        if (!action_runs(A)) continue;
        const ACTIONPROC run = CONTROLACTIONS.KIND[A.ACTTYPUS];
        if (run != nullptr) run(NR, A);
    }
    // After the actions, so a block's own unlock cannot keep a "once" block open, and an
    // interrupt the block handed on to another block stays.
    if (B.LOCKPOST) M.RUN.CONTROLS[NR].LOCK = true;
    if (M.RUN.INTERRUPTNR == NR) M.RUN.INTERRUPTNR = NONE;
}
