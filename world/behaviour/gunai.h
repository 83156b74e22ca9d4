// The gun section of the per-object pass, firing, and the gun behaviours.
#pragma once
#include "world/world.h"

// The gun section for gun OBJ with TIMER ticks this frame: target by sector, aim state, turning,
// reload and schedule, firing by the model's fire mode, then the gun's behaviour hook.
void AUTO_GUN(int32_t OBJ, int32_t TIMER);
// FIRE, one discharge of a gun, is declared with the player's equipment (world/equipment.h).

// Gun behaviours, chosen by a gun model's CALLBACKNR (gun_behaviours[]).
void AI_GUN_0(int32_t OBJ);   // search light by aim state
void AI_GUN_1(int32_t OBJ);   // light while switched on
void AI_GUN_2(int32_t OBJ);   // removed after one shot, the carrier stops behaving
void AI_GUN_3(int32_t OBJ);   // removed after its salvo
void AI_GUN_4(int32_t OBJ);   // re-arms the carrier's drill slot
void AI_GUN_5(int32_t OBJ);   // search light, removed after its salvo
void AI_GUN_6(int32_t OBJ);   // after its salvo replaced by an empty cargo rack
void AI_GUN_7(int32_t OBJ);   // carrier explodes after 200 ticks
void AI_GUN_8(int32_t OBJ);   // warp-in
void AI_GUN_9(int32_t OBJ);   // carrier explodes after 300 ticks
void AI_GUN_10(int32_t OBJ);  // carrier explodes after 500 ticks, or when the gun fires
void AI_GUN_11(int32_t OBJ);  // warp-in from hiding, then the alarm light
void AI_GUN_12(int32_t OBJ);  // alarm light while the carrier is woken
