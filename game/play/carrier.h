// The player's carrier: it powers its guns down one by one once the player has left its deck
// and up again when the script permits landing; the player docks at a doorstep, the level is
// won and the carrier drives off.  Also the two set-up steps that make room for the start: the
// doorsteps' approach is cleared of loose rocks, and no edge wave enters at the player's side.
// The carrier and its parts are the play record's CARRIEROBJ, DOORSTEP1OBJ, DOORSTEP2OBJ and
// CARRIERDRIVEOBJ, found by name at set-up (game/play/missionplay.cpp).
#pragma once
#include <cstdint>

// The ship names the set-up looks for.
constexpr const char* CARRIERNAME = "Carrier";
constexpr const char* DOORSTEP1NAME = "Doorstep1";
constexpr const char* DOORSTEP2NAME = "Doorstep2";
constexpr const char* DRIVENAME = "Drive";

// Sample ids of the power-down and the power-up, -1 while absent; the start-up finds them.
extern int32_t SHUTDOWNSOUND, STARTUPSOUND;

constexpr int32_t CARRIERSTEPMS = 20;   // one gun powers down or up per this much game time
constexpr int32_t LANDINGIDLEMS = 100;  // the machine's cadence between steps
constexpr int32_t DRIVESPEED = 25;      // the drive's demanded speed as the carrier leaves
constexpr int32_t DRIVEHOLDTICKS = 10;  // world ticks the drive's own steering stays off after each step
constexpr int32_t DOORSTEPLENGTH = 500, DOORSTEPHALFWIDTH = 100;  // the cleared approach
constexpr int32_t COVERPLAYERSPAN = 300;                          // edge cells kept free at the player's side

// Guns on OBJ, and their barrels, with an animation of more than one frame stop on its last.
void FREEZE_OBJ(int32_t OBJ);
// FREEZE_OBJ for every member of the carrier's structure.
void FREEZE_CARRIER();
// Every gun on the carrier's structure and its barrels run their animation back.
void REANIMATE_CARRIER();
// A gun powered down (and no longer turning when it turns by itself), or up again.
void HIDE_WEAPON(int32_t OBJ);
void SHOW_WEAPON(int32_t OBJ);
// The carrier's guns, at most CARRIERWEAPONMAXN, in random order into the play record's list.
void BUILD_CARRIERWEAPONLIST();
// One gun of the list powered down, or up; nothing when the list is used up.
void SHUTDOWN_CARRIER();
void STARTUP_CARRIER();
// Removes the loose rocks from the 500 x 200 strip on the negative x side of doorstep OBJ.
void PLOUGH_DOORSTEP(int32_t OBJ);
// Marks the warp field's edge cells around the player's direction as used.
void EDGEWAVE_COVERPLAYER();
// One step of the landing machine; called every running frame of a played level with a carrier.
void CARRIER_LANDING();
