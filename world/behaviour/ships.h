// Ships: course joining, weapon reach and the default ship behaviour.
#pragma once
#include "world/world.h"

// The ship joins the nearest point of any mission course whose name begins with "E" (COURSE,
// LASTCOURSE, NAVPT, LASTNAVPT); all four -1 when there is none.
void ASSIGN_COURSEPT(int32_t SHIPOBJ);
// MAXALLWEAPONDIST := the largest reach of the ship's live targeting guns.
void SCAN_WEAPONS(int32_t SHIPOBJ);
// The ship behaviour hook every ship carries; it does nothing.
void AI_SHIP_STD(int32_t OBJ);
