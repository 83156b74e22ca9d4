// Line of sight.  What the player sees of the world is worked out once per frame from a polar
// map of sectors round the camera's reference object: the outlines of the ships and passives
// round it cast cover, objects beyond a cover are out of sight, and what comes into sight is
// marked sighted, with the game rules that hang on it (discoveries, hidden enemies waking,
// regions revealed, note blocks unlocked).  The scene only draws the shade from the map this
// leaves.
//
// The routines of the outline method (sector lookup, candidate list, facing knot, outline
// walk) are shared with the obstacle avoidance and the light cones.
#pragma once
#include <cstdint>

#include "framework/imagex.h"  // KNOTPTR, KNOTTYP
#include "world/kinds.h"       // SHADOWLISTMAXN

// ---- the outline method ----

// The sector (0 .. N - 1) of direction (DX, DY) among the N sectors whose pseudo-angle keys are
// THETA[0 .. N] (ascending, THETA[N] = 4): the one whose key is nearest among the first key
// above the direction's and the one before it; a zero direction has key 0.
int32_t sector_of(const double* THETA, int32_t N, double DX, double DY);

// The candidate list: object, squared distance, count, nearest first.  One list, shared as
// scratch by the avoidance, the line of sight and the light cones.
extern int32_t SHADOWLISTOBJ[SHADOWLISTMAXN];
extern double SHADOWLISTDIST[SHADOWLISTMAXN];
extern int32_t SHADOWLISTN;
// OBJ into the list by ascending squared distance DIST; equal distances keep their order.  A
// full list keeps the nearest: a nearer object takes the farthest one's place, a farther one
// is not taken.
void insert_candidate(int32_t OBJ, double DIST);
// The same into a list of the caller's own (SHADOWLISTMAXN entries, count N), for a pass that
// must leave the shared list alone.
void insert_candidate(int32_t* OBJS, double* DISTS, int32_t& N, int32_t OBJ, double DIST);

// K stepped STEPS times round the outline ring: forward through NEXT for a positive count,
// back through PRED for a negative one.  A ring that breaks off keeps the last knot reached.
KNOTPTR step_ring(KNOTPTR K, int32_t STEPS);
// The outline knot of OBJ's first sprite that faces the point (RX, RY), and the sprite's count
// of outline knots; nullptr (and 0) when OBJ is no ship or passive, or its sprite has no knot
// tree or no outline.
KNOTPTR facing_knot(int32_t OBJ, double RX, double RY, int32_t& INDEXN);
// World position of outline knot K of OBJ (the knots are stored for the standard scale).
void outline_point(int32_t OBJ, const KNOTTYP& K, double& X, double& Y);

// A polar map round a point: N sectors with their keys, per sector the squared distance of the
// nearest cover and the object casting it.
struct SECTORMAPTYP {
    const double* THETA = nullptr;  // N + 1 keys
    int32_t N = 0;
    double* DIST = nullptr;  // N + 1 entries
    int32_t* OBJ = nullptr;  // N + 1 entries
    double X = 0, Y = 0;     // the centre
};
// The sector and squared distance of world point (X, Y) in MAP.
void map_sector(const SECTORMAPTYP& MAP, double X, double Y, int32_t& SECTOR, double& DIST2);
// The cover of world point (X, Y): true when the sector's nearest cover lies no farther than
// the point, with its object in COVER (possibly -1).
bool map_covered(const SECTORMAPTYP& MAP, double X, double Y, int32_t& COVER);
// Half of OBJ's outline into MAP: from START for COUNT knots in steps of 4, through PRED
// (DIRECTION < 0) or NEXT; every sector between two neighbouring knots' sectors (the short way
// round) takes the nearer of its cover and the knot.
void write_outline_half(const SECTORMAPTYP& MAP, int32_t OBJ, KNOTPTR START, int32_t COUNT, int32_t DIRECTION);

// ---- the line of sight ----

constexpr int32_t FOVDIST = 2000;        // sight radius, world units
constexpr int32_t FOVJAMDIST = 1000;     // sight radius while the reference object's pilot is jammed
constexpr int32_t FOVOFS = 100;          // the drawn visible area reaches this far beyond a cover
constexpr int32_t TRIGGERMINDIST = 250;  // spacing of trigger areas placed at the player
constexpr int32_t FOVFLICKER = 100;      // the jammed view loses up to this much less one per sector

// The line of sight of a frame, round the camera's reference object (nothing without one,
// has_reference):
// the candidate list, the cover map (PLAY.VIEWSHADOWDIST squared, PLAY.VIEWSHADOWOBJ), sighting
// with its rules, the visibility of every ship, item carrier and mine (COVERCOUNTER, wake-ups),
// and, when the shade is drawn (neither INFOFLAG[9] nor VIEWSHADOWBLOCKED), the map's radii
// square-rooted and the drawn radii PLAY.VIEWSHADOWLASTDIST smoothed toward them, the jammed
// view flickering from the world's random table.  A step of every frame, paused ones too.
void SIGHT_FRAME();
// The camera follows an object the line of sight is worked out round: a live one, not the
// placeholder of slot 0.
bool has_reference();
// The shade is drawn this frame: neither the developer view nor the front end switched it off.
bool viewshadow_drawn();
