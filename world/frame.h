// The one frame of the world: world_frame holds the order of a frame's simulation, and nothing
// else writes that order down.  Mission play runs it between its own steps (events, clocks,
// script, keys, glides, shake, carrier before it; drawing, the dialog procedure and the buffer
// swap after it); tests, tools and benchmarks run it as it is.  Each pass it calls stays
// callable alone for a test that wants one.
#pragma once
#include <cstdint>

// ---- hooks the world cannot call directly ----

// The trigger check of mission play (it lives above the world); mission play hands it down at
// mission start.  Nothing until then.
using TRIGGERCHECKPROC = void (*)();
extern TRIGGERCHECKPROC TRIGGER_CHECK;
// The sighting bookkeeping of the line of sight (sighted objects, discoveries, wake-ups), run
// after the camera transform in every frame, paused ones too.  Nothing until it is built.
using SIGHTINGPROC = void (*)();
extern SIGHTINGPROC SIGHTING_HOOK;

// ---- state of the frame (reset at mission start by start_world_frame) ----

// Perception alternates: the trigger check when set, the target scan when not; it flips after
// every unpaused frame.  True at mission start, so the first frame checks the triggers.
extern bool SCANFLAG;
// The course whose point 0 follows the player's ship in a played level, -1 none.
extern int32_t COURSETOPLAYER;

// The screen shake's strength from the settings (SCREENSHAKE / 100); the view's angle takes
// its share of the shake angle.  Program lifetime: the settings set it.
extern double SCREENSHAKEF;

// The frame's state as a mission start leaves it: the trigger check first, no course following
// the player.
void start_world_frame();

// One frame of the world, with the clocks as set_frame_clocks left them.  Unless the game is
// paused: perception, the landing rule, purge and structures, behaviour, motion, springs,
// collisions, the view following the player's ship and the course point, particles, scenery.
// Then, paused or not: the camera transform, the warp field's beat and the sighting
// bookkeeping.
void world_frame();
