// The mission consistency check: every name in MISSION that leads nowhere, every course point
// that jumps where its course has no point, every message without a speaker and every episode
// target outside its episode, as report lines for the log or the mission properties' text box.
#pragma once
#include <cstdint>
#include <string>

// Appends one line per finding to TEXTBUFF (after what it holds), each " > " subject " / "
// ... problem "^"; with UNUSED the report begins with the elements nothing refers to.  Names
// are read exactly as the mission start reads them (game/play/namelookup.h).  MISSION, the
// campaign selection and the rest of TEXTBUFF are the same afterwards.  A finding longer than
// a line is cut to 254 characters and "^"; when the list is one line short of full, a last
// line says further findings were dropped and the rest are.
void CHECK_LINKS(bool UNUSED);
