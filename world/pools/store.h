// The object store's own routines: the pool resets and the size and area of an object's sprite.
#pragma once
#include "world/world.h"

// ---- the object store ----

// Every slot free, no live object.
void INIT_IOBJS();

// The size fields from the current animation frame.
void SIZE_IOBJ(int32_t ANIOBJ);

// The area of sprite SPRITE drawn at scale SFAKTOR: its opaque pixels x 0.009 x the square of
// the scale; 0 for a frame outside the sprite table.
double sprite_pixel_area(int32_t SPRITE, double SFAKTOR);

// ---- pools of the other records ----

void INIT_POBJS();
void INIT_SPRINGS();
void INIT_BGOBJS();
void INIT_SOBJS();
void INIT_QOBJS();
