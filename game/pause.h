// Pause reasons and game speed: the game stands while any reason is set.
#pragma once
#include <cstdint>

void START_BREAK(int32_t R);
void FINISH_BREAK(int32_t R);
// One step of the game speed's glide toward FTIMESET.
void HANDLE_TIME();
// The steering cursor back on the player ship's heading.
void INIT_GAMEMOUSE();
