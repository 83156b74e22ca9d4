// Structures: stations and passives joined into one rigid body, and their dissolution.
#pragma once
#include "world/world.h"

// OBJ joins structure ASTRUCT; NOLINK makes a new structure object first (when the store is
// full OBJ stays free).
void ADDTO_STRUCT(int32_t OBJ, int32_t ASTRUCT);
// Dissolves the structure OBJ belongs to: every member becomes free with the structure's
// motion, and the structure object dies with an empty member list.
void DESTROY_STRUCT(int32_t OBJ);
