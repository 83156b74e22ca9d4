#include "game/low/beta.h"

#include "game/low/gamma.h"
