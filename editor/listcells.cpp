#include "editor/listcells.h"

// The pictures come with the cells' own change; until then a cell stays blank.
void DRAWSHIPLISTCELL(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void DRAWWEAPONLISTCELL(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void DRAWROCKETLISTCELL(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void DRAWLISTCELL(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void DRAWFULLSHIPIMG(int32_t, int32_t, int32_t, int32_t, int32_t) {}
