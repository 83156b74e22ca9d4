// Springs and chains.
#pragma once
#include "world/world.h"

// A chain with code C runs from its anchor (end A of its first spring) through link passives to
// an end object or a fixed point (end B of its last spring); spring k joins link k - 1 to link k.
// An object's chain-spring list (CHAINSPRING, then CHAINCHAIN) holds the springs whose end A it
// is and ends with chain_list_end(object).  A fixed point (end -1) is always fixed: a spring never
// moves it, whatever a retune asks.

// Unlinks a live spring and returns its slot; chain-spring lists are left to CHAIN_CUTSPRING.
void FREE_SPRING(int32_t ASPRING);
// The frame's spring pass, after motion: sub-steps of 2 ms of game time.
void DO_SPRINGS();
// Takes SPR out of the chain-spring list of its end A (nothing when it is not in it).
void CHAIN_CUTSPRING(int32_t SPR);
// The newest chain effect of chain CODE, NOLINK none.
int32_t FIND_CHAINEFFECT(int32_t CODE);

// The first spring of the chain that CHAINEFFECT draws (on its anchor), -1 none.
int32_t FIND_FIRSTSPRING(int32_t CHAINEFFECT);
// Removes the link nearest the anchor; a chain of one spring stays as it is.
void SHORTEN_CHAIN(int32_t CODE);
// Detaches chain CODE from its anchor.
void CUT_CHAIN(int32_t CODE);
// Gives every spring of chain CODE a new rest length, hardness and friction, the anchor end AFIX
// and the far end BFIX.
void CHANGE_CHAIN(int32_t CODE, double LEN, double HARD, double FRIC, bool AFIX, bool BFIX);
// A chain of definition CHAINDEF from OBJ1 (the anchor, a live object) to OBJ2 (-1: the fixed
// point X2, Y2) with its chain effect on OBJ1; it takes code PLAY.CURCHAINCODE, which moves on by one.
// Returns the last spring (end B = OBJ2), or -1 when the spring pool ran full first: the chain
// then ends at the last link made, and the links and springs made stay.
int32_t BUILD_CHAIN(int32_t CHAINDEF, int32_t OBJ1, int32_t OBJ2, double X1, double Y1, double X2, double Y2, bool REL1,
                    bool REL2, bool FIX1, bool FIX2, int32_t FADECNT, double FADEVL);
// The chain part of the effect section for chain effect EFFECTOBJ with TIMER ticks this frame:
// the cut once its duration is over, else the retraction, one step a tick.
void cut_or_retract_chain(int32_t EFFECTOBJ, int32_t TIMER);
