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

// Whether anything in MISSION refers to NAME as an element of KIND (0 course, 1 mission
// object, 2 control block, 3 message series, 4 trigger, 5 region, 6 switch, 7 clock,
// 8 counter, 9 avatar name); an empty object name and a kind outside 0..9 have no references.
bool element_referenced(int32_t KIND, const std::string& NAME);
