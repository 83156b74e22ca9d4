// The developer overlays: the text columns of switches 0, 4 and 5 (frame times, input, motion,
// pools, object counts, draw levels, voices and samples), the quadrant grid and the course
// points of switch 9, and the knot-tree views the level drawing calls under switch 1.  Drawing
// only; the lines are built apart from GL so tests read them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/drawx.h"
#include "framework/imagex.h"  // KNOTPTR

// Switch 0, right column: 37 histogram lines over 0 .. 36 ms of the 30 frame times given.
std::vector<std::string> histogram_lines(const int32_t* CLOCKS, int32_t N);
// Switch 0, middle and left columns.
std::vector<std::string> input_lines();
std::vector<std::string> motion_lines();
// Switch 4: per used draw level, its number, its count and its high-water mark, each a text
// for its column.
struct LEVELLINETYP {
    std::string LEVEL, N, NMAX;
};
std::vector<LEVELLINETYP> level_lines();
// Switch 5: voice I as a line, its source state given (AL_INITIAL .. AL_STOPPED, else " ???? ").
std::string voice_line(int32_t I, int32_t STATE);
std::vector<std::string> sample_lines();

// Course I's colour: seven colours, in turn.
COLORTYP course_colour(int32_t I);
// The tick of a leaf's outer sides: +LEN x for bit 1, -LEN x for bit 4, -LEN y for bit 8,
// +LEN y for bit 2; opposite bits cancel.
void border_tick(uint8_t BORDER, double LEN, double& NX, double& NY);
// World velocity of the point (RELX, RELY) fixed to object REFOBJ, per 200 ms (the move of this
// step as it is while CLOCK is 0).
void CALC_POINTVEL(int32_t REFOBJ, double RELX, double RELY, double& VELX, double& VELY);

void DRAW_DEBUG();
void DRAW_QUADRANTS();
void DRAW_COURSES();
void VISIT_KNOT(KNOTPTR AKNOT);
void VISIT_KNOT2(int32_t OBJ, KNOTPTR AKNOT);
void DRAW_DEBUGKNOT();
// The level and scene hooks filled with the routines above.
void plug_debug_overlays();
