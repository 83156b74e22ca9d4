// The actions by which a mission script steers itself: its control blocks locked, unlocked and
// interrupting, its triggers locked, re-armed, moved and shown, and its counters, clocks and
// switches.  Each is entered into the interpreter's action table (game/play/controlblocks.h).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "model/kormission.h"

// Enters the routines of this module's kinds into T, the interpreter's ACTIONTABLE spelled out:
// the interpreter includes this module, not the other way round.
void enter_script_actions(std::array<void (*)(int32_t NR, const ACTTYP& A), ACTTYPUSN>& T);

// ---- the random group choice ----

// The name of element I of a table; whether element I may be chosen (nullptr: all may).
using MEMBERNAME = const std::string& (*)(int32_t I);
using MEMBERTEST = bool (*)(int32_t I);

// Among the elements 0 .. N - 1 whose names begin with the group prefix of element INDEX's own
// name (and that ELIGIBLE admits), in index order: none when there are fewer than LEAST or the
// name has no group, the only one without a draw, else the random_int(count)-th.  NONE when
// nothing is chosen; INDEX outside 0 .. N - 1 chooses nothing.
int32_t random_group_choice(int32_t INDEX, int32_t N, MEMBERNAME NAME, MEMBERTEST ELIGIBLE, int32_t LEAST);

// ---- counter arithmetic: 32 bits, wrapping, never undefined ----

int32_t counter_add(int32_t C, int32_t V);
int32_t counter_mul(int32_t C, int32_t V);
// Truncated toward zero; the smallest value divided by -1 stays itself, and a division by 0
// leaves C as it is.
int32_t counter_div(int32_t C, int32_t V);
