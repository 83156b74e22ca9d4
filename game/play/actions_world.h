// The script's actions on the world and the mission's end: regions, messages, sounds, courses,
// mission objects, the camera and the player, campaign records and the outcome.  Each routine
// is one ACTIONPROC of the interpreter's table (game/play/controlblocks.h); an action whose
// element is gone or out of its table does nothing.
#pragma once
#include <array>
#include <cstdint>

#include "model/kormission.h"
#include "model/play.h"

// Enters the routine of every kind this module owns into T (the interpreter's ACTIONTABLE;
// spelt out so the interpreter can include this header); the inert kinds get a routine that
// does nothing.
void register_world_actions(std::array<void (*)(int32_t NR, const ACTTYP& A), ACTTYPUSN>& T);

// Posts message NR (from 1) of series SERIES to the message ring; nothing for a series or
// number outside the mission.  With nine waiting the oldest waiting one goes first (into the log
// when it is kept), never the one being shown.
void post_message(int32_t SERIES, int32_t NR);
