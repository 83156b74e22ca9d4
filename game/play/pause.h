// Pause reasons, the game-speed glide and the steering cursor.  The game stands while any
// reason of PLAY.GAMEPAUSED (model/kormain.h) is set; the work of pausing and resuming is done
// only on the two edges, when the first reason comes and when the last one goes.
#pragma once
#include <cstdint>

void START_BREAK(int32_t R);
void FINISH_BREAK(int32_t R);
// One 50 ms step of the game-time factor toward PLAY.FTIMESET, by TUNING.FTIMECHANGE.
void HANDLE_TIME();
// The steering cursor for the player's ship (VIEW.REFOBJ) on its heading relative to the view;
// nothing while the view follows no ship.
void INIT_GAMEMOUSE();

// No reason set, nothing saved.
void reset_pause();
