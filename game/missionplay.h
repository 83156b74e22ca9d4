// The mission play loop.
#pragma once
#include <cstdint>

void GAME(int32_t MODE);
