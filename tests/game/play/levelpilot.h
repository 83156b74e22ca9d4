// A pilot that plays a level of the demo campaign as a player does: it goes by what the screen
// shows (the ship, the nav rings the script has shown, the enemies near it, what the message
// names to destroy, the carrier and its doorsteps once landing is permitted) and presses the
// thrust keys and the fire button of the player's binding and moves the mouse, each a real event
// through the event pump.  It learns what each thrust key does once the ship is off any deck and
// at rest, picks up the items it sees on the way, mends a worn hull with a repair kit (its number
// key, then fire), leaves an enemy its fire no longer hurts unless the script waits for its end
// or it comes close again, and stops the level AFTERWIN frames after the win, at a loss, or at
// FRAMELIMIT.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t FRAMELIMIT = 18000;  // six minutes of game time at 20 ms a frame
constexpr int32_t AFTERWIN = 50;       // frames played on after the win: its message shows

struct PILOTREPORT {
    int32_t FRAMES = 0, WONAT = 0;  // frames played, and the frame of the win (0: none)
    int32_t TARGET = -1;            // the trigger last flown to
    int32_t FIRSTFIRE = 0;          // the frame the fire button first went down (0: never)
    std::string SHOWN;              // every message the screen showed, each once, "|" after each
    // The enemy the fire button is held at this frame (NONE: none) and for how many frames in a
    // row it has been.
    int32_t UNDERFIRE = -1, UNDERFIREFRAMES = 0;
};

// A fresh pilot for the next level: nothing learnt, nothing seen.
void start_pilot();
// The mission-scope hook: the level's phases, then the pilot's frame (a self-running mission
// gets the phases only).
void fly_level();
// Keys and the fire button up, as a player lets go at the end.
void release_controls();
const PILOTREPORT& pilot_report();
