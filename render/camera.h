// The camera setters: each stores a target and snaps to it (HARD) or leaves the rest for the
// mission loop's glide.
#pragma once
#include <cstdint>

void SET_ZOOM(int32_t ADJUST, bool HARD);
void SET_XYOFS(double XADJUST, double YADJUST, bool HARD);
void SET_ANGLEOBJ(double ADJUST, bool HARD);
void SET_ANGLEVP(double ADJUST, bool HARD);
void SET_CXY(int32_t XADJUST, int32_t YADJUST, bool HARD);
