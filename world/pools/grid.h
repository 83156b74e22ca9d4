// The quadrant grid: the cells objects are filed in, so that collisions and scans look at
// neighbours only.
#pragma once
#include <string>
#include <vector>

#include "world/world.h"

// Only ships, projectiles and passives are filed.  GET_QOBJ and PROVIDE_QNEIGHBOR answer
// QOBJLIMIT when the cell pool is full: a walk over cells stops there.  An object that finds
// no cell stays unfiled with SAMEOBJNEXT = QUADRANTWAIT, and CHECK_QUADRANT tries it again;
// MAKE_GHOST drops the mark, and a new object starts without it (SAMEOBJNEXT = NOLINK).
constexpr int32_t QUADRANTWAIT = -2;

int32_t GET_QOBJ(int32_t XX, int32_t YY);
void INIT_QOBJS();
void FREE_QOBJ(int32_t AQOBJ);
void GET_QXY(double X, double Y, int32_t& QX, int32_t& QY);
int32_t SEARCH_QUADRANT(int32_t QX, int32_t QY);
int32_t SEARCH_QNEIGHBOR(int32_t Q, int32_t QX, int32_t QY);
void INSERT_QENTRY(int32_t OBJ, int32_t Q);
void DELETE_QENTRY(int32_t OBJ);
void CHECK_QUADRANT(int32_t OBJ);
void MAKE_GHOST(int32_t OBJ);

int32_t PROVIDE_QNEIGHBOR(int32_t Q, double X, double Y);
// The position that decides an object's cell: its own, or a beam's carrier's.
void grid_reference_xy(int32_t OBJ, double& X, double& Y);
// The list of a cell that objects of kind TYP are filed in, as a member of every cell, for a
// pass that takes it from many cells; nullptr for kinds never filed.
int32_t QOBJTYP::*grid_list_member(uint8_t TYP);
// The list of cell Q that objects of kind TYP are filed in; nullptr for kinds never filed.
int32_t* grid_list(QOBJTYP& Q, uint8_t TYP);
// Objects of kind TYP are filed in the grid.
bool is_filed_kind(uint8_t TYP);
// Every filed object of kind TYP with its cell, cell by cell along the live list of cells and
// each cell's list in its order: for a pass that lists them before it visits them.
struct FILEDTYP {
    int32_t OBJ, CELL;
};
void list_filed(uint8_t TYP, std::vector<FILEDTYP>& OUT);
// The index of the live cells by place that GET_QOBJ and SEARCH_QUADRANT look cells up in,
// checked against the live cells (LIVE[Q] != 0 for each live slot Q): a line per fault.
std::vector<std::string> cell_place_faults(const std::vector<uint8_t>& LIVE);
