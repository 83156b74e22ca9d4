// Pause reasons, the game-speed glide and the steering cursor.  The game stands while any
// reason of GAMEPAUSED (model/kormain.h) is set; the work of pausing and resuming is done
// only on the two edges, when the first reason comes and when the last one goes.
#pragma once
#include <cstdint>

// The cursor axes' positions saved when the pause began, so the steering cursor stays put.
extern int32_t MXBUFF, MYBUFF;

void START_BREAK(int32_t R);
void FINISH_BREAK(int32_t R);
// One 50 ms step of the game-time factor toward FTIMESET, by TUNING.FTIMECHANGE.
void HANDLE_TIME();
// The steering cursor for the player's ship (VIEW.REFOBJ) on its heading relative to the view;
// nothing while the view follows no ship.
void INIT_GAMEMOUSE();

// No reason set, nothing saved.
void reset_pause();
