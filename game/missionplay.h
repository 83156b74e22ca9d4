// Mission play: GAME builds a fresh world from the loaded mission and steps it frame by frame
// until the phase machine says stop.  The modules that later fill in phases, keys, the
// mission script, regions, triggers, the carrier and the drawing plug in through the hook
// variables below; each starts as a small stand-in so the loop runs on its own.
#pragma once
#include <cstdint>

#include "model/kormain.h"  // GAMEMODE and M_ACTION .. M_DIALOG
#include "model/play.h"

// ---- hook points ----

using MISSIONHOOK = void (*)();
extern MISSIONHOOK INIT_MISSION_HOOK;                       // the mission's run-time state: INIT_MISSION
extern void (*ACTIVATE_REGION_HOOK)(int32_t I, bool EDGE);  // ACTIVATE_REGION
extern MISSIONHOOK INIT_PLAYERSHIP_HOOK;                    // INIT_PLAYERSHIP
extern MISSIONHOOK CHECK_TRIGGER_HOOK;                      // CHECK_TRIGGER
extern MISSIONHOOK DRAW_SCENE_HOOK;                         // DRAW_SCENE; without a window only its warp-field beat
extern MISSIONHOOK INIT_MISSIONSCOPE_HOOK;                  // phases reset; stand-in: the title phase
// The phase machine, first thing of a frame's logic.  Stand-in: a menu background runs at once
// and stops when its dialog procedure sets IGS_STOP; the other modes run until the mission has
// an outcome.
extern MISSIONHOOK CONTROL_MISSIONSCOPE_HOOK;
extern MISSIONHOOK CONTROL_MISSION_HOOK;  // the mission script; stand-in: nothing
// The frame's keys: developer keys and the mode's own.  Stand-in: Escape breaks off a
// self-running mission (outcome 2).
extern MISSIONHOOK GAME_KEYS_HOOK;
extern MISSIONHOOK EDGEWAVE_COVERPLAYER_HOOK;      // stand-in: nothing
extern void (*PLOUGH_DOORSTEP_HOOK)(int32_t OBJ);  // stand-in: nothing
// The carrier's landing machine, called in every running frame of a played level that has a
// carrier; it keeps its own cadence in MISSION.LANDINGCOUNTER.  Stand-in: nothing.
extern MISSIONHOOK CARRIER_LANDING_HOOK;
extern MISSIONHOOK RESET_MARKERS_HOOK;   // the world markers' per-mission state; stand-in: nothing
extern MISSIONHOOK CLEAR_MESSAGES_HOOK;  // the message ring emptied; stand-in: nothing
extern MISSIONHOOK DRAW_DEBUG_HOOK;      // the developer overlay; stand-in: nothing

// Every hook back to its stand-in.
void reset_mission_hooks();

// ---- what the loop keeps: the play record (model/play.h), fresh at every start ----

constexpr const char* SPECIALWEAPONNAME = "wp_terra_arms_l_ram";
constexpr const char* TURRETWEAPONNAME = "wp_terra_arms_s_collider";
constexpr int32_t SHOWNTRIGGERCOUNTN = 50;  // a trigger needing this many passes is shown from the start
constexpr int32_t DEATHTURNMS = 4000;       // the view turns this long after the player's ship is lost
constexpr int32_t DAMAGEORBITMS = 100;      // step of the damage indicator round the player's ship
constexpr int32_t SHAKESTEPMS = 25;         // the shake terms halve and flip this often

// ---- the loop ----

// Plays MISSION in MODE (M_ACTION, M_DEMO or M_DIALOG) until the phase machine reaches
// IGS_STOP; the result is left in MISSION.OUTCOME.  A mission whose player ship has no model
// is a fatal error naming the mission file, and nothing is played.
void GAME(int32_t MODE);
// Every ship model's kill and loss counters of the level back to 0.
void RESET_SHIP_EXITUS();

// ---- frame steps, one by one (GAME runs them; tests and tools may call them alone) ----

// The glide of one camera value V toward S at rate D per 200 ms of interface time: a step that
// would reach or pass S lands on it and ends the glide (D := 0).
void glide_value(double& V, double S, double& D);
// Every camera glide of the frame, in order: zoom, offsets, object angle, viewport angle, centre.
void step_camera_glides();
// The view's death turn once the player's ship is lost (MISSION.OUTCOME -3).
void step_death_turn();
// The damage indicator's five-bit running pattern.
void step_damage_indicator();
// The shake terms' decay, then the camera centre and zoom used for drawing.
void step_screen_shake();
// The reserved switches and counters mission scripts read.
void step_reserved_entries();
