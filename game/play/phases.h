// The phases of a mission play and the fades they run: a title page over the dark cover while
// the game stands, the running mission, and after its outcome the end sequence that brings the
// cover back before the loop stops.  The state lives in the play record (PLAY.INGAMESTATE,
// PLAY.FADESTATE and the fade fields); the scene draws the cover and the pages from it.  Every
// fade runs on the interface clock (WATCH[0]), so it goes on while the game is paused or slowed.
#pragma once
#include <cstdint>

extern bool TESTMODE;  // a mission is played from the editor: the run keeps nothing of it

constexpr int32_t FADESTEPMS = 50;        // a fade moves by its rate this often
constexpr double FADERATE = 0.1;          // so a whole fade takes eleven steps, 550 ms
constexpr int32_t TITLEWAITMS = 2000;     // the title page stands this long before the cover goes
constexpr int32_t ENDWAITMS = 4000;       // an end page stands this long (the level runs on under it)
constexpr int32_t TITLEZOOMABOVEMIN = 5;  // a level opens at this zoom level above the closest

// The phases reset before a mission: idle fades, no page, INGAMESTATE := IGS_INITIAL_INIT.
void INIT_MISSIONSCOPE();
// One step of the phase machine, then one of CONTROL_FADING; the first thing of a frame.
void CONTROL_MISSIONSCOPE();
// One step of the fade machine.
void CONTROL_FADING();
