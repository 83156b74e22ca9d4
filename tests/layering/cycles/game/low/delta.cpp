#include "game/low/delta.h"

#include "game/high/epsilon.h"
