// Mission start: the run-time part of MISSION put into its starting state, and every name that
// the control blocks and the messages use turned into an index once, so play never looks a
// name up and a mission played twice starts alike.
#pragma once
#include "model/kormission.h"

// Run once per mission play, after the world pools are reset and before any object exists.
// Names are compared exactly; where several elements match, the last one wins; a name that
// matches nothing leaves its index at -1.  An action whose value lies outside its kind's range
// is marked ACTINVALID and logged as a warning naming the mission file.  Kinds 71 and 72 read
// the catalogue of the system campaign and of the selected one; the selection and the shared
// list TEXTBUFF are the same afterwards.
void INIT_MISSION();

// Whether play carries out action A: its value was in range at the mission start, and a kind
// that names an element found that element.
bool action_runs(const ACTTYP& A);
