#include "model/kortypes.h"

void free_definition_arrays() {}
