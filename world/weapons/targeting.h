// Target scan and target choice: attack priorities, sides, and the targets of ships and
// homing projectiles.
#pragma once
#include "world/world.h"

// A ship's attack priority for target class c is the word TARGPRIOR[c]: bits 0-1 the hunting
// manner (0: never a target), bits 4-6 the target rank (higher preferred), bit 7 the class is
// engaged by the guns sector by sector, bits 8-10 the sector rank.  Every member of a
// structure is priced with the word of class TARGSTATION.
constexpr uint32_t PRIORHUNTBITS = 3;
constexpr uint32_t PRIORSECTORGUNS = 128;

// The attack priorities of a ship lying in wait before it warps in: it engages nothing by
// itself (no hunting manner), its guns still take their sector targets.
constexpr VALPRIORTYP PRIORLURKMUSTER = [] {
    VALPRIORTYP P = PRIORMUSTER;
    for (auto& W : P) W &= ~PRIORHUNTBITS;
    return P;
}();

inline bool prior_hunts(uint32_t WORD) { return (WORD & PRIORHUNTBITS) != 0; }
inline int32_t prior_rank(uint32_t WORD) { return static_cast<int32_t>((WORD >> 4) & 7); }
inline bool prior_sector_guns(uint32_t WORD) { return (WORD & PRIORSECTORGUNS) != 0; }
inline int32_t prior_sector_rank(uint32_t WORD) { return static_cast<int32_t>((WORD >> 8) & 7); }
// The word of class TARGTYP; a class outside the table (TARGNONE) has none, so it is never a target.
inline uint32_t class_prior(const VALPRIORTYP& PRIOR, uint8_t TARGTYP) {
    return TARGTYP < TARGTYPN ? PRIOR[TARGTYP] : 0u;
}
// The word object T is priced with: its class's, or the structure word for a structure member.
inline uint32_t member_prior(const VALPRIORTYP& PRIOR, int32_t T) {
    return IOBJS[T].ATTACHCODE > NONE ? PRIOR[TARGSTATION] : class_prior(PRIOR, IOBJS[T].TARGTYP);
}

// OBJ's target becomes ATARGET (-1 none); a hostile ship counts one more attacker.
void SET_TARGET(int32_t OBJ, int32_t ATARGET);
// OBJ has no target; a hostile ship it had counts one attacker less.
void DROP_TARGET(int32_t OBJ);
// The best target for a homing projectile by its own priorities and side; -1 none.
int32_t PICK_TARGET(int32_t OBJ);
// The ship's controller and guns pause for 10 ticks and it counts as woken for 1500 ms.
void WAKEUP_ENEMY(int32_t SHIPOBJ);
// The 45-degree sector (0..7, 0 and 1 ahead) of a point in a ship's frame as SURVEY gives it,
// and its left and right neighbours when a disc of RADIUS around the point reaches them (-1
// when not).
void GET_SECTOR(double RELX, double RELY, double RADIUS, int32_t& SEC, int32_t& LSEC, int32_t& RSEC);
