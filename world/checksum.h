// The world checksum: one 64-bit number that two runs share only when they ended in the same
// world.  Repeatable runs (the fixed tick with KR_SEED) log it at the end of a mission, and the
// mission-play benchmark prints it, so a windowed and a headless play can be compared.
#pragma once
#include <cstdint>
#include <string>

// A hash of field values (never raw bytes: padding is indeterminate) over the live records of
// every pool walked along its live list, with each record's slot and the pools' heads, free
// slots and counts; the mission-lifetime play state; the random table's index and the general
// generator's whole state.
uint64_t world_checksum();
// The checksum as 16 lower-case hex digits.
std::string world_checksum_text(uint64_t SUM);
