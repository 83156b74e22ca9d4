// The object store's own routines: the pool resets and the size and area of an object's sprite.
#pragma once
#include "model/defkinds.h"  // the kinds the MADE hook hears
#include "world/world.h"

// ---- the object store ----

// Tells the MADE hook that a factory made something of definition DEF of kind KIND.
inline void note_made(int32_t KIND, int32_t DEF) {
    if (WORLDHOOKS.MADE != nullptr && DEF >= 0) WORLDHOOKS.MADE(KIND, DEF);
}

// Every slot free, no live object.
// The ship model of ship S and the passive model of passive P; nullptr for a model index past
// the models.
inline SHIPMODELTYP* ship_model_of(int32_t S) { return model_at(SHIPARRAY, IOBJS[S].ship.SHIPTYPUS); }
inline const PASSIVEMODELTYP* passive_model_of(int32_t P) { return model_at(PASSIVEARRAY, IOBJS[P].pas.PASSIVETYPUS); }

// Both particle sources of an object off.
void PSWITCHOFF(int32_t OBJ);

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
