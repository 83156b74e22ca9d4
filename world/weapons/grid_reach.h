// The grid cells within reach of a point, for passes that look at what lies near each of many
// objects: found by their coordinates instead of a walk over every cell, and handed out in the
// order of the live cell list, so that a pass sees its objects in the order a full walk would.
#pragma once
#include <cstdint>
#include <vector>

// The live cells that may hold a ship or passive within REACH units of (X, Y), in live-list
// order (from QOBJHEAD along PRED); every live cell for a negative or non-finite REACH.
using CELLSWITHINPROC = const std::vector<int32_t>& (*)(double X, double Y, double REACH);

// Indexes the live cells for one pass.  Until the pass ends nothing may be filed, unfiled or
// moved.  When some filed ship or passive lies outside its cell (a fault the world check
// reports, left by code that moved it without refiling), every lookup of the pass hands out
// every live cell, so the pass still sees everything a full walk would.
void grid_reach_prepare();
// The cells as grid_reach_prepare found them; the list is rewritten by the next call.
const std::vector<int32_t>& grid_reach_cells(double X, double Y, double REACH);

// SCAN_TARGET with the cells its ships look at given by CELLS (SCAN_TARGET itself uses
// grid_reach_cells).
void scan_targets_over(CELLSWITHINPROC CELLS);
