// The level builder's raster: the square of cells on which the element regions of a level
// template are laid out side to side, the open link sides they offer, the placements at which
// the next element fits, and the walk around the finished layout that gives three nav points.
// One cell is 1000 x 1000 world units.  Only the level builder uses it, one build at a time.
#pragma once
#include <cstdint>

constexpr int32_t RASTERLOW = -50, RASTERHIGH = 50;  // array bounds, inclusive
constexpr int32_t RASTERCELLN = RASTERHIGH - RASTERLOW + 1;
// Placements keep one cell off the array's edge, so an element's ring always lies inside it.
constexpr int32_t RASTERPLACELOW = RASTERLOW + 1, RASTERPLACEHIGH = RASTERHIGH - 1;
constexpr int32_t RASTERLINKMAXN = 100;
constexpr int32_t POSLINKMAXN = 100;
constexpr int32_t NAVPOINTN = 3;
// Steps of one pass of the border walk: every cell in each of four directions.
constexpr int32_t RASTERWALKMAXSTEPS = 4 * RASTERCELLN * RASTERCELLN;

// Cell values: 0 free, 1 .. 50 the region number (region index + 1), 255 blocked.
constexpr uint8_t RASTERFREE = 0;
constexpr uint8_t RASTERMARK = 254;  // has a print symbol, never written
constexpr uint8_t RASTERBLOCKED = 255;

// Side bits of a rectangle.
constexpr uint8_t SIDELOWY = 8, SIDEHIGHX = 4, SIDEHIGHY = 2, SIDELOWX = 1;

struct TRASTERLINK {       // an open link side of a placed element
    int32_t X = 0, Y = 0;  // the cell just outside the side, level with its first cell
    uint8_t DIR = 0;       // side bit
    uint8_t SIZE = 0;      // length in cells
    int32_t EINDEX = 0;    // element number of its owner, 0 the start element
};

struct TPOSLINK {          // a placement at which the next element fits
    int32_t RLINDEX = 0;   // the raster link it attaches to
    int32_t X = 0, Y = 0;  // lowest cell
    int32_t W = 0, H = 0;  // size after the rotation
    int32_t NROTATION = 0;
    uint8_t LINKS = 0;  // side bits after the rotation, without the attaching one
};

struct LEVELRASTERTYP {                             // the tables of one level build, reset whole by INITRASTER
    uint8_t RASTER[RASTERCELLN][RASTERCELLN] = {};  // [X - RASTERLOW][Y - RASTERLOW]
    int32_t RASTERMINX = RASTERLOW, RASTERMINY = RASTERLOW;
    int32_t RASTERMAXX = RASTERHIGH, RASTERMAXY = RASTERHIGH;
    TRASTERLINK RASTERLINK[RASTERLINKMAXN];
    int32_t RASTERLINKN = 0;
    TPOSLINK POSLINK[POSLINKMAXN];
    int32_t POSLINKN = 0;
    double NAVPOINTX[NAVPOINTN] = {}, NAVPOINTY[NAVPOINTN] = {};
    // the first element entered (the start element), whose outline the walk falls back on
    bool STARTSET = false;
    int32_t STARTX = 0, STARTY = 0, STARTW = 0, STARTH = 0;
    bool LINKFULLLOGGED = false;  // "raster link table full" is logged once per build
};
extern LEVELRASTERTYP LEVELRASTER;

// The cell at (X, Y), RASTERBLOCKED outside the array.
uint8_t RASTERCELL(int32_t X, int32_t Y);

// Side bits turned one quarter step (1 -> 8 -> 4 -> 2 -> 1), and the opposite side.
uint8_t SIDE_QUARTERTURN(uint8_t LINKS);
uint8_t SIDE_OPPOSITE(uint8_t DIR);
// The turn a region's contents get for a candidate of NROTATION steps: 0, 3, 2, 1.
int32_t LNROTATION_OF(int32_t NROTATION);

// A new build: the raster empty but for its blocked outer ring, no links, the bounds at the
// array's, and no region of TEMPMISSION placed.
void INITRASTER();
// Whether the rectangle lies within the bounds (and one cell off the array's edge) on free
// cells.  A rectangle without area never fits.
bool RASTERCHECK(int32_t X, int32_t Y, int32_t W, int32_t H);
// Places region NR - 1 of TEMPMISSION as element ENR: its layout fields, its blocked ring, its
// area, and its open sides LINKS (already turned) freed and listed as raster links.
void RASTERENTRY(int32_t NR, int32_t X, int32_t Y, int32_t W, int32_t H, uint8_t LINKS, int32_t NROTATION, int32_t ENR);
// Lists in POSLINK every placement of a W x H element with side bits LINKS (unturned) against
// an open raster link, in link, rotation and offset order; logs "RL ", "EL " and "P " lines.
void BUILD_POSLINKS(int32_t W, int32_t H, uint8_t LINKS);
void NEWPOSLINK(int32_t RLINDEX, int32_t X, int32_t Y, int32_t W, int32_t H, int32_t NROTATION, uint8_t LINKS);
// Takes raster link I out once an element is attached there: the last link takes its slot.
void remove_rasterlink(int32_t I);
// Walks around the layout with the occupied cells on its right and sets the three nav points
// at about a quarter, a half and three quarters of the way round, each on the edge between a
// walkable and an occupied cell (in raster units).
void RASTERBORDER();
// The raster to the log, one line per row.
void PRINTRASTER();
