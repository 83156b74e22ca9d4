#include "game/low/gamma.h"

#include "game/low/alpha.h"
