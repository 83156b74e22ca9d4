// The cell drawers of the editor's image lists and image cells: a ship, weapon or rocket model
// of the object dialog's lists, a plain sprite (the message portrait), and the edited object
// (OBJECTEDIT.GLOBTEMPOBJ) with its guns and rockets at their mounts.  Each has the toolkit's
// cell-draw signature.
#pragma once
#include <cstdint>

void DRAWSHIPLISTCELL(int32_t INDEX, int32_t X, int32_t Y, int32_t W, int32_t H);
void DRAWWEAPONLISTCELL(int32_t INDEX, int32_t X, int32_t Y, int32_t W, int32_t H);
void DRAWROCKETLISTCELL(int32_t INDEX, int32_t X, int32_t Y, int32_t W, int32_t H);
void DRAWLISTCELL(int32_t INDEX, int32_t X, int32_t Y, int32_t W, int32_t H);
void DRAWFULLSHIPIMG(int32_t INDEX, int32_t X, int32_t Y, int32_t W, int32_t H);
