// Shapes and contacts: the knot-tree tests, the contact normal, push-apart and impulse.
#pragma once
#include "framework/imagex.h"  // KNOTTYP, SPRITELIST
#include "world/world.h"

// -- shape tests on knot trees --
// Ships and passives are compared by the knot tree of their first sprite; any other object, and
// one whose sprite has no tree, is a single leaf of its own size (radius half its EDGEDIST, plus
// the model's COLLISIONDIST for a projectile).  Knots are stored for scale SFAKTORNORM and
// scaled by SFAKTOR / SFAKTORNORM.  AREA compares whole areas; without it the descent keeps to
// border knots (outlines).  On a true result XA, YA, XB, YB are the two contact knots' world
// centres, BORDERA, BORDERB their border bits and DIFF the depth sqrt((rA + rB)^2 - d^2); on a
// false one DIFF is 0.

// The knot tree an object is tested by, nullptr when it is a single leaf.
KNOTPTR object_tree(int32_t OBJ);
// A copy of K (a knot of OBJ's tree) with its centre in world coordinates and its box scaled.
KNOTTYP knot_in_world(int32_t OBJ, const KNOTTYP& K);
// KNOTA (a world copy of a knot of OBJA) becomes the child to follow toward KNOTB.
void GET_CHILD(int32_t OBJA, KNOTTYP& KNOTA, const KNOTTYP& KNOTB, bool AREA);
// Greedy: one child per tree and level, fast, may miss a contact another branch would show.
bool COLLIDING(int32_t OBJA, int32_t OBJB, bool AREA, double& XA, double& YA, double& XB, double& YB, double& DIFF,
               uint8_t& BORDERA, uint8_t& BORDERB);
// Exhaustive: true when some leaf of A overlaps some leaf of B.  Not re-entrant.
bool COLLIDING_BIG(int32_t OBJA, int32_t OBJB, bool AREA, double& XA, double& YA, double& XB, double& YB, double& DIFF,
                   uint8_t& BORDERA, uint8_t& BORDERB);

// -- contact normal, push-apart and impulse --
// Masses and inertias below 0.001 count as 0.001.

// The unit normal of a contact, from A toward B, out of the heavier body's border bits
// (B's when the masses are equal).
void COLLISION_NORMAL(int32_t OBJA, int32_t OBJB, double ANGLEA, double ANGLEB, uint8_t BORDERA, uint8_t BORDERB,
                      double& NX, double& NY);
// Moves bodies OBJA and OBJB apart by DIFF along the normal, in the ratio of their inverse
// masses (a fixed one stays), and refiles the grid objects UOBJA, UOBJB that moved.
void INTERSECT_RESPONSE(int32_t UOBJA, int32_t UOBJB, int32_t OBJA, int32_t OBJB, double NX, double NY, double DIFF,
                        bool FIXA, bool FIXB);
// The impulse of the contact along the normal, applied to velocities and spins (not to fixed
// bodies) and remembered in A's LASTCOLLISION fields; returns its strength |FX / 100|.  With
// SIMULATE only the strength, nothing changes.
double COLLISION_RESPONSE(int32_t OBJA, int32_t OBJB, double XA, double YA, double XB, double YB, double NX, double NY,
                          bool SIMULATE, bool FIXA, bool FIXB, bool NOSPINA, bool NOSPINB);
// The kick of projectile BOLT hitting OBJ at (X, Y) with energy ERG: pushed along the flight,
// spun about the hit unless NOSPIN.
void BOLT_RESPONSE(int32_t OBJ, int32_t BOLT, double X, double Y, double ERG, bool NOSPIN);
