// Guns: their light and the default and selectable gun behaviours.
#pragma once
#include "world/world.h"

// A gun without a light gets its model's light particle, attached to it (none when the model
// has no light or the particle pool is full).
void GET_WEAPONLIGHT(int32_t OBJ);
// The gun behaviour hook of a gun whose model names no behaviour; it does nothing.
void AI_GUN_STD(int32_t OBJ);
// The behaviour a gun model's CALLBACKNR 0..12 selects: AI_GUN_0 .. AI_GUN_12 (behaviour/gunai.cpp).
constexpr int32_t GUNBEHAVIOURN = 13;
extern AIPROCTYP gun_behaviours[GUNBEHAVIOURN];
