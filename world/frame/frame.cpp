// The one frame of the world, pass by pass.
#include "world/frame.h"

#include <algorithm>

#include "framework/kornum.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/behaviour/update.h"
#include "world/effects/particles.h"
#include "world/effects/springs.h"
#include "world/player/equipment.h"
#include "world/sight.h"
#include "world/surroundings/background.h"
#include "world/view.h"
#include "world/weapons/collision.h"
#include "world/world.h"

void world_standins::nothing() {}
void world_standins::emergency_rescue() { ::emergency_rescue(); }
void world_standins::sighting() { SIGHT_FRAME(); }

WORLD_HOOKS WORLDHOOKS;

void reset_world_hooks() { WORLDHOOKS = WORLD_HOOKS{}; }

double SCREENSHAKEF = 1.0;

namespace {

bool player_ship_live() { return is_ship(VIEW.REFOBJ); }

void mark(const char* PASS) {
    if (WORLDHOOKS.PASS_MARK != nullptr) WORLDHOOKS.PASS_MARK(PASS);
}

void simulate() {
    // Perception first, on what the last frame left: triggers and targets share the frames
    // between them, as both are costly.
    if (PLAY.SCANFLAG) {
        mark("trigger check");
        if (WORLDHOOKS.TRIGGER_CHECK != nullptr) WORLDHOOKS.TRIGGER_CHECK();
    } else {
        mark("target scan");
        SCAN_TARGET();
    }
    PLAY.SCANFLAG = !PLAY.SCANFLAG;
    // A ship about to land takes no recommended target, whatever the trigger check just set.
    if (MISSION.RUN.TOLAND) PLAY.TARGETRECOM = NONE;
    // The dead go before anything acts on them; a structure that lost a member is joined anew.
    mark("purge");
    PLAY.BUILDSTRUCTSFLAG = false;
    PURGE_IOBJS();
    if (PLAY.BUILDSTRUCTSFLAG) BUILD_STRUCTS();
    // Behaviour decides on the purged world; the course-point mark is the frame's own.
    mark("behaviour");
    PLAY.NAVPTDELAY = false;
    AUTO_IOBJS();
    // Motion carries out what behaviour set; springs pull on the moved objects; collisions
    // settle where they ended up.
    mark("motion");
    MOVE_IOBJS();
    mark("springs");
    DO_SPRINGS();
    mark("collisions");
    DETECT_COLLISION();
    mark("view and course point");
    // The view follows the player's ship to where the collisions left it.
    if (player_ship_live()) {
        VIEW.X = IOBJS[VIEW.REFOBJ].X - VIEW.XOFS;
        VIEW.Y = IOBJS[VIEW.REFOBJ].Y - VIEW.YOFS;
    }
    VIEW.ANGLE = angle_norm(VIEW.ANGLEVP + VIEW.ANGLEOBJ + SCREENSHAKEF * PLAY.SHAKEANGLE);
    if (GAMEMODE == M_ACTION && in_table(PLAY.COURSETOPLAYER, std::min(MISSION.COURSEN, COURSEMAXN)) &&
        player_ship_live()) {
        COURSEPTTYP& P0 = MISSION.COURSES[PLAY.COURSETOPLAYER].PTS[0];
        P0.X = ROUND_INT(IOBJS[VIEW.REFOBJ].X);
        P0.Y = ROUND_INT(IOBJS[VIEW.REFOBJ].Y);
    }
    // Particles ride on the objects' new poses.
    mark("particles");
    CHANGE_POBJS();
    // Sources emit from there; spawners and decorations fill the space round the moved view.
    mark("particle sources");
    DO_PSOURCES();
    mark("scenery");
    DO_SOBJS();
    CHANGE_BGOBJS();
}

}  // namespace

void world_frame() {
    if (PLAY.GAMEPAUSED == 0) simulate();
    mark("camera");
    // The camera on the frame's last poses: view fields and in-view flags for every live thing,
    // also while paused (attached particles follow their owners here).
    CALC_VIEW();
    // Once per period of game time the warp field is recomputed and swallows what lies beyond
    // it; the game clock stands while paused, so only a forced beat comes then.
    mark("warp field");
    WARP_TICK();
    // The drawn boundary eases toward the shape the beat computed; it is what the next beat
    // swallows by, so it moves here, headless or windowed alike.
    if (!PLAY.WARPFIELDBLOCKED) EASE_WARPFIELD(CLOCK);
    // Sighting reads the view fields just computed.
    mark("sighting");
    if (WORLDHOOKS.SIGHTING != nullptr) WORLDHOOKS.SIGHTING();
    mark(nullptr);
}
