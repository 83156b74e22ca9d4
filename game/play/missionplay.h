// Mission play: GAME builds a fresh world from the loaded mission and steps it frame by frame
// until the phase machine says stop.  The modules that later fill in phases, keys, the
// mission script, regions, triggers, the carrier and the drawing plug in through the hook
// variables below; each starts as a small stand-in so the loop runs on its own.
#pragma once
#include <cstdint>

#include "game/play/carrier.h"
#include "game/play/controlblocks.h"
#include "game/play/controls.h"
#include "game/play/missioninit.h"
#include "game/play/phases.h"
#include "game/play/regions.h"
#include "game/play/triggers.h"
#include "model/kormain.h"  // GAMEMODE and M_ACTION .. M_DIALOG

// ---- hook points ----

// The stand-ins the hooks start as (defined in missionplay.cpp).
namespace missionplay_standins {
void no_step();
void no_object(int32_t OBJ);
// DRAW_SCENE when there is a window; the scene only draws, so without one nothing is lost.
void draw_if_windowed();
void debug_if_windowed();
}  // namespace missionplay_standins

using MISSIONHOOK = void (*)();
struct MISSION_HOOKS {
    MISSIONHOOK INIT_MISSION = ::INIT_MISSION;  // the mission's run-time state
    void (*ACTIVATE_REGION)(int32_t I, bool EDGE) = ::ACTIVATE_REGION;
    MISSIONHOOK INIT_PLAYERSHIP = ::INIT_PLAYERSHIP;
    MISSIONHOOK CHECK_TRIGGER = ::CHECK_TRIGGER;                      // handed to the world's frame at mission start
    MISSIONHOOK DRAW_SCENE = missionplay_standins::draw_if_windowed;  // nothing without a window
    MISSIONHOOK INIT_MISSIONSCOPE = ::INIT_MISSIONSCOPE;              // phases reset
    // The phase machine, first thing of a frame's logic.
    MISSIONHOOK CONTROL_MISSIONSCOPE = ::CONTROL_MISSIONSCOPE;
    MISSIONHOOK CONTROL_MISSION = ::CONTROL_MISSION;  // the mission script
    // The frame's keys: developer keys and the mode's own.
    MISSIONHOOK GAME_KEYS = ::GAME_KEYS;
    MISSIONHOOK EDGEWAVE_COVERPLAYER = ::EDGEWAVE_COVERPLAYER;
    void (*PLOUGH_DOORSTEP)(int32_t OBJ) = ::PLOUGH_DOORSTEP;  // for each doorstep found
    // The carrier's landing machine, called in every running frame of a played level that has a
    // carrier; it keeps its own cadence in MISSION.RUN.LANDINGCOUNTER.
    MISSIONHOOK CARRIER_LANDING = ::CARRIER_LANDING;
    MISSIONHOOK RESET_MARKERS = missionplay_standins::no_step;         // the world markers' per-mission state
    MISSIONHOOK DRAW_DEBUG = missionplay_standins::debug_if_windowed;  // the developer overlay
};
extern MISSION_HOOKS MISSIONHOOKS;

// Every hook back to its default, the controls' hooks too, and every action kind of the script
// back to its routine.
void reset_mission_hooks();

// ---- state the loop keeps ----

constexpr const char* SPECIALWEAPONNAME = "wp_terra_arms_l_ram";
constexpr const char* TURRETWEAPONNAME = "wp_terra_arms_s_collider";
constexpr int32_t SHOWNTRIGGERCOUNTN = 50;  // a trigger needing this many passes is shown from the start
constexpr int32_t DEATHTURNMS = 4000;       // the view turns this long after the player's ship is lost
constexpr int32_t DAMAGEORBITMS = 100;      // step of the damage indicator round the player's ship
constexpr int32_t SHAKESTEPMS = 25;         // the shake terms halve and flip this often

// Whether the missions started next run with the warp field off (the menus' backgrounds and
// most self-running missions).  Per program: the front end's standing choice, which it sets
// around each GAME; a mission start copies it into the play record (PLAY.WARPFIELDBLOCKED),
// which is what the world and the drawing read.
extern bool WARPFIELDOFF;

// ---- the loop ----

// One frame of the mission after the event pump and the frame clocks, every step that changes
// the world or the play record, in order: the store overlay's pause, the phases, the audio
// listener and the script (unpaused), the keys with the player's command, the reserved entries,
// the death turn, the camera glides, the damage indicator, the play timers, the shake and the
// carrier landing (unpaused, the last four in a played level), the world's frame, the decision
// of what the scene shows (PLAY.SHOWN), the marks' rules and the message ring.  GAME runs it
// between the pump and the drawing, headless or not; a test may run it as it is.
void MISSION_FRAME();

// Plays MISSION in MODE (M_ACTION, M_DEMO or M_DIALOG) until the phase machine reaches
// IGS_STOP; the result is left in MISSION.RUN.OUTCOME.  A mission whose player ship has no model
// is a fatal error naming the mission file, and nothing is played.
void GAME(int32_t MODE);
// Every sound faded out and stopped, the event pump running until the fade has ended (at most a
// second of real time when no timer comes), then every voice reset.
void fade_sound_out();
// Every ship model's kill and loss counters of the level back to 0.
void RESET_SHIP_EXITUS();

// ---- frame steps, one by one (GAME runs them; tests and tools may call them alone) ----

// The glide of one camera value V toward S at rate D per 200 ms of interface time: a step that
// would reach or pass S lands on it and ends the glide (D := 0).
void glide_value(double& V, double S, double& D);
// Every camera glide of the frame, in order: zoom, offsets, object angle, viewport angle, centre.
void step_camera_glides();
// The view's death turn once the player's ship is lost (MISSION.RUN.OUTCOME -3).
void step_death_turn();
// The damage indicator's five-bit running pattern.
void step_damage_indicator();
// The shake terms' decay, then the camera centre and zoom used for drawing.
void step_screen_shake();
// The reserved switches and counters mission scripts read.
void step_reserved_entries();

// The warning of the warp field's edge, in the frames the scene shows messages: posted once the
// player's ship comes within EDGEWARNMARGIN of the boundary, and ready again once the ship has
// drawn back beyond EDGEWARNREARM, so each approach is told once; a step of the mission frame.
constexpr double EDGEWARNMARGIN = 900, EDGEWARNREARM = 1400;
constexpr double EDGEWARNSEC = 3;  // shown this long
void step_edge_warning();

// The flotsam scan timers and the focused note (with its region read) of this frame, under the
// conditions the scene draws the front and the map marks by; a step of the mission frame.
void step_mark_rules();
