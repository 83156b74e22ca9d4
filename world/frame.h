// The one frame of the world: world_frame holds the order of a frame's simulation, and nothing
// else writes that order down.  Mission play runs it between its own steps (events, clocks,
// script, keys, glides, shake, carrier before it; drawing, the dialog procedure and the buffer
// swap after it); tests, tools and benchmarks run it as it is.  Each pass it calls stays
// callable alone for a test that wants one.
#pragma once
#include <cstdint>
#include <string>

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

// ---- game speed and autopilot ----

// The game-time factor FTIME := FS at once, the voices' pitch following; HARD also makes it
// the factor the speed glides toward (PLAY.FTIMESET).
void CHANGE_TIME(double FS, bool HARD);
// AUTOPILOT := VALUE; nothing when it already is.  Every change drops the player's target and
// the recommended one; switching off also stops the player's ship and clears its heading goal.
void SET_AUTOPILOT(uint32_t VALUE);

// ---- hooks the world cannot call directly ----

using TRIGGERCHECKPROC = void (*)();
using SIGHTINGPROC = void (*)();
using EMERGENCYKITPROC = void (*)();
using PASSMARKPROC = void (*)(const char* PASS);
using MADEPROC = void (*)(int32_t KIND, int32_t DEF);
using RUMBLEPROC = bool (*)(float STRENGTH, uint32_t LENGTH);
// The stand-ins the hooks start as (defined in frame/frame.cpp).
namespace world_standins {
void nothing();
void emergency_rescue();  // the player's equipment's rescue
void sighting();          // the line of sight's bookkeeping
}  // namespace world_standins
struct WORLD_HOOKS {
    // The trigger check of mission play (it lives above the world); mission play hands it down
    // at mission start.  Nothing until then.
    TRIGGERCHECKPROC TRIGGER_CHECK = world_standins::nothing;
    // The sighting bookkeeping of the line of sight (sighted objects, discoveries, wake-ups,
    // regions revealed), run after the camera transform in every frame, paused ones too: the
    // line of sight (SIGHT_FRAME, sight.h), or what a test puts in its place.
    SIGHTINGPROC SIGHTING = world_standins::sighting;
    // The rescue of the player's ship from the warp field or from a deadly hit, so tests of the
    // field can count rescues instead.
    EMERGENCYKITPROC EMERGENCYKIT = world_standins::emergency_rescue;
    // The rumble of the steering device that goes with a zoom pulse of the shake (the world
    // reads and drives no input device itself); mission play hands the input layer's down at
    // mission start.  Nothing until then.
    RUMBLEPROC RUMBLE = nullptr;
    // Called with a step's name where each step of the frame begins, and with nullptr where the
    // last one ends, so the world benchmark times the steps of the one frame.  Nothing by default.
    PASSMARKPROC PASS_MARK = nullptr;
    // Called by the factories with the kind (TDEFKIND, model/defkinds.h) and the index of every
    // definition they make something of: a ship, gun, rocket, missile, explosion, beam, chain,
    // effect, particle, passive or spawner.  So a check of the demo data can tell which
    // definitions play ever makes.  Nothing by default.
    MADEPROC MADE = nullptr;
};
extern WORLD_HOOKS WORLDHOOKS;
// Every hook back to its default.
void reset_world_hooks();

// ---- state of the frame ----

// The frame's own state (PLAY.SCANFLAG, the perception's alternation, and PLAY.COURSETOPLAYER,
// the course whose point 0 follows the player's ship) is the play record's, fresh at every
// mission start.

// The screen shake's strength from the settings (SCREENSHAKE / 100); the view's angle takes
// its share of the shake angle.  Program lifetime: the settings set it.
extern double SCREENSHAKEF;

// One frame of the world, with the clocks as set_frame_clocks left them.  Unless the game is
// paused: perception, the landing rule, purge and structures, behaviour, motion, springs,
// collisions, the view following the player's ship and the course point, particles, scenery.
// Then, paused or not: the camera transform, the warp field's beat and its drawn boundary eased
// toward what the beat computed, and the sighting bookkeeping.
void world_frame();

// ---- the world checksum ----

// One 64-bit number that two runs share only when they ended in the same world.  Repeatable
// runs (the fixed tick with KR_SEED) log it at the end of a mission, and the mission-play
// benchmark prints it, so a windowed and a headless play can be compared.  A hash of field
// values (never raw bytes: padding is indeterminate) over the live records of every pool walked
// along its live list, with each record's slot and the pools' heads, free slots and counts; the
// play record; the random table's index and the general generator's whole state.
uint64_t world_checksum();
// The checksum as 16 lower-case hex digits.
std::string world_checksum_text(uint64_t SUM);
