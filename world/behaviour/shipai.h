// Ship and structure behaviour: course points, the controller, stun.
#pragma once
#include "world/world.h"

// Course point actions (ACTION of a course point; a branch point adds COURSEBRANCH to one of
// them and names its course in the upper 16 bits of ACTIONPT, its point in the low 8).
constexpr int32_t COURSENEXT = 0, COURSEEND = 1, COURSELAND = 2, COURSEJUMP = 3, COURSESWITCHJUMP = 4;
constexpr int32_t COURSEBRANCH = 0x10;
constexpr int32_t NAVPTNONE = 100;    // NAVPT of a ship whose course has ended
constexpr int32_t COURSEREJOIN = -2;  // COURSE: join the nearest "E" course point next
constexpr int32_t STUNTICKS = 10;     // stun after a heavy loss of hit points
constexpr double STUNLOSS = 0.1;      // the loss within five ticks, of the mass, that stuns

// The ship section of the per-object pass for ship OBJ, with TIMER the 50 ms ticks it ran this
// frame: course points with their branches and actions, the controller (for the camera's ship
// only under the autopilot), the tick counters and the stun rule, then, unless stunned, the
// speeds stepped toward their demands by CLOCK x ACCEL and the drift damped.
void AUTO_SHIP(int32_t OBJ, int32_t TIMER);
// The structure section for structure OBJ: it turns as its driving ship asks, within its own
// turn limit, and its drift is damped; a structure without driver is left alone.  TIMER is not
// used; the pass calls every kind section the same way.
void AUTO_STRUCT(int32_t OBJ, int32_t TIMER);
// One decision of ship OBJ's controller: rolled by a guide, idle, backing out of a collision,
// hunting its target (facing it, or attack runs with flanking and side-steps round friends),
// cruising its course, avoiding the void and obstacles on the way to its goal.  Writes the
// speed demands, the turn demand, CONTROLMODE, the goals and FLANKING.
void CONTROL_SHIP(int32_t OBJ);
