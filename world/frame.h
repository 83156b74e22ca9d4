// The frame: the passes mission play, tests and tools run, the mission start's pool resets, the
// game clock, and the world's check of its own soundness.
#pragma once
#include "world/pools.h"

// ---- motion ----

// The frame's motion of every object, for CLOCK ms of game time: the pose before it kept in
// KEEPX, KEEPY, KEEPANG, turn rates ramped, drives added, free objects moved by their velocity,
// attached ones carried by their carriers, moved objects refiled in the grid.
void MOVE_IOBJS();

// ---- particles and particle sources ----

// The particle pass of a frame: ageing, growth, cones, colours, fading, motion and release.
void CHANGE_POBJS();

// ---- target scan and target choice ----

// Every gridded ship that takes part looks at every gridded ship and passive: its target (kept
// until a drop condition holds), alternative targets, nearest foe, per sector the most wanted
// foe and the nearest friend, and where its target lies.  The player's own choice is never
// changed; TARGETRECOM gets the scan's recommendation instead.  A dying object (KILL) is never
// chosen, and a ship's dying target is dropped.  DROPALLTARGETS holds for one scan.
void SCAN_TARGET();

// ---- mission start ----

// Every pool empty, in the order mission play relies on: draw lists, objects, springs,
// particles, decorations, spawners, grid cells.
void init_world_pools();
// The invisible placeholder of kind PLACEHOLDER that takes slot 0 right after the pools are
// emptied, so that no real object is ever object 0.
void make_placeholder_object();

// ---- checks for tests and the developer ----

// Every invariant of the pools, in turn; "" when the world is sound, else one line per fault.
std::string VALIDATE_WORLD();

// ---- purge and structures ----

// Removes every object marked KILL, once per frame before the behaviour pass: death spreads to
// what the dead own, particles are let go, springs whose ends die are freed and chains cut,
// survivors drop their references to the dead, structures with a dead member are dissolved,
// voices stopped, the mission's kill and loss counters kept, and the slots returned.  The
// player's ship is never freed: it stays as an invisible ghost and the mission is lost.  Only
// chain links and chain effects marked during the purge itself survive it with KILL set.
void PURGE_IOBJS();
// Ship SHIP joins (STEP +1) or leaves (STEP -1) the mission's head counters: the living enemies
// or friends of the camera's side (all foes when the camera follows no ship), and among them
// "prime" or "other".
void count_heads(int32_t SHIP, int32_t STEP);

// Sprite of the invisible structure objects (looked up at start-up; -1 none).
extern int32_t I_CIRCLE;

// Joins touching stations and structurable passives into structures, in passes until a pass
// joins nothing (each followed by a purge), then completes and locks every new structure.
void BUILD_STRUCTS();

// ---- game speed ----

// The game-time factor FTIME := FS at once, the voices' pitch following; HARD also makes it
// the factor the speed glides toward (FTIMESET).
void CHANGE_TIME(double FS, bool HARD);

// ---- world step ----

// The trigger check of mission play, run by the world step on the frames the target scan skips;
// mission play fills it in, and until then it does nothing.
using TRIGGERCHECKPROC = void (*)();
extern TRIGGERCHECKPROC TRIGGER_CHECK;
// Counts the steps taken; its parity chooses between the trigger check and the target scan.
extern uint32_t WORLDSTEPN;

// One frame of the world with the frame's clocks as set_frame_clocks left them; nothing while
// the game is paused.  In turn: trigger check or target scan (alternating), the purge pass,
// the body pass, particles, the scenery pass, then the warp field's tick (which acts once per
// WARPFIELDPERIOD of game time).  Mission play runs the same groups itself, with its own steps
// between them and the warp tick left to the scene drawing.
void WORLD_STEP();
// The purge of the dead, and the structures rebuilt when the purge dissolved one.
void world_purge_pass();
// The per-object pass, motion, springs and collisions, after the player's course-point mark
// (NAVPTDELAY) is cleared for the frame.
void world_body_pass();
// Particle sources, background spawners and decorations.
void world_scenery_pass();
