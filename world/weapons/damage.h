// Touches and damaging hits, impact effects, scrap and damage smoke.
#pragma once
#include "world/world.h"

// The touch of TRGOBJ and SRCOBJ at (SRCX, SRCY) with summed impulse IERG: below 1, and no mine
// involved, nothing.  Otherwise each side shows its model's impact effect, or as a mine touched
// by a non-mine goes off; the touch sounds (metal when either side is metal, none when a mine
// went off), and the player's view shakes when the player's ship is one of them.  No hit points
// change.
void GET_COLLISION_IMPACT(int32_t TRGOBJ, int32_t SRCOBJ, int32_t SRCX, int32_t SRCY, double IERG);
// A damaging hit of energy IERG and damage factors DAMFAC on ship or passive TRGOBJ at
// (SRCX, SRCY), from SRCOBJ (a projectile, or a passive with a damage model), showing the impact
// effects of projectile model MISPTR (nullptr none) on the side IMPBORDER.  A ship: pushed by a
// projectile, hit points lost by its immunities, a smoke effect per new damage stage, a scrap
// piece per whole hit point lost (at most 10), pilot stun for the player, electric stun,
// slowing, drain; at 0 hit points (unless PROTECT) it explodes, the kill is counted and an
// enemy drops its loot.  A free passive: pushed, loses hit points, scrap, drain, and ends at 0;
// a structure member passive shows the hit and loses nothing.  Nothing for IERG 0.
void GET_IMPACT(int32_t TRGOBJ, int32_t SRCOBJ, int32_t SRCX, int32_t SRCY, double IERG, const DAMFACTYP& DAMFAC,
                const MISSLEMODELTYP* MISPTR, uint8_t IMPBORDER);
// The impact effect of projectile model MP on OBJ at (X, Y) of its frame, facing away from the
// side BORDER names (opposite sides cancel; nothing for none): IMPACTOVRMETAL when IMPACTSND is
// 1 (metal), else IMPACTOVRNOMETAL.  An effect with its own sound silences the hit (IMPACTSND
// -1).  ANG is not used.
void GET_MISIMPACT(int32_t OBJ, int32_t ANG, int32_t X, int32_t Y, const MISSLEMODELTYP* MP, uint8_t BORDER,
                   int32_t& IMPACTSND);
// min(SP, 10) scrap pieces flying from (X, Y): debris effects with a random image of
// IMGFIRST .. IMGFIRST + IMGN - 1 (the effect's own when IMGFIRST is -1), spinning and fading.
void GET_SCRAP(int32_t SP, int32_t X, int32_t Y, int32_t IMGFIRST, int32_t IMGN);
// The damage smoke of one stage on ship S at (RELX, RELY) of its frame, newest of its
// HEADDAMAGE list (behaviour/ships.cpp); -1 when no effect was made.
int32_t add_damage_smoke(int32_t S, const SHIPMODELTYP& M, int32_t RELX, int32_t RELY);
