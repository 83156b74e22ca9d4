// The mission script: once per unpaused frame the control blocks are tested in index order (or
// only the block that has taken exclusive control), and each block whose conditions all hold
// carries out its actions.  The blocks, their resolved indices and every value they read live
// in MISSION; the mission start (game/play/missioninit.h) has resolved every name, so a frame
// works on indices only and allocates nothing.
#pragma once
#include <array>
#include <cstdint>

#include "model/kormission.h"

// ---- the action table ----

// Carries out action A of block NR.
using ACTIONPROC = void (*)(int32_t NR, const ACTTYP& A);

namespace controlblock_standins {
void no_action(int32_t NR, const ACTTYP& A);
}

using ACTIONTABLE = std::array<ACTIONPROC, ACTTYPUSN>;
// The routine of every kind (TACTTYPUS) as the game ships it.
ACTIONTABLE default_actions();

struct CONTROL_ACTIONS {
    ACTIONTABLE KIND = default_actions();
};
extern CONTROL_ACTIONS CONTROLACTIONS;

// Every kind back to its own routine.
void reset_control_actions();

// ---- the interpreter ----

// This frame's run of the script: the interrupting block alone while MISSION.RUN.INTERRUPTNR is
// set, else every block from 0 on; what an earlier block changed is seen by the later ones.
void CONTROL_MISSION();
// Block NR: unless locked, its conditions left to right, stopping at the first that fails;
// when all hold, CONTROLJUMPNR cleared if it names the block, the actions in order (those
// action_runs refuses skipped), then the block's "once" lock and the end of its interrupt.
// A number outside the blocks does nothing.
void HANDLE_CONTROLBLOCK(int32_t NR);
