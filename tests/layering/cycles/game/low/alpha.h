// A layer with include cycles for the cycle check.  Alpha, beta and gamma of part low include
// one another round.  No cycle of modules crosses the parts, yet the parts include each other:
// delta of low includes epsilon of high, and zeta of high includes alpha of low.
#pragma once
#include "game/low/beta.h"
