#include "game/high/zeta.h"

#include "game/low/alpha.h"
