// A level's frame as the play rules see it, without a window or a mission file: fresh pools,
// clock, view and records, a running action mission, the zoom at rest, and a free player's ship
// the view follows.
#pragma once
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/factories.h"
#include "world/world.h"

// The player's ship of the fresh frame.
inline int32_t start_action_frame() {
    init_world_pools();
    reset_timer();
    reset_myview();
    PLAY = PLAYTYP{};
    MISSION = MISSIONTYP{};
    GAMEMODE = M_ACTION;
    PLAY.INGAMESTATE = IGS_RUNNING;
    VIEW.ZOOMSET = 2;
    VIEW.ZOOMSTEP[2] = 0.5;
    VIEW.ZOOMCUR = VIEW.ZOOMDRAW = VIEW.ZOOMSTEP[2];
    const int32_t player = GET_IOBJ({.TYPUS = SHIP});
    IOBJS[player].ship.GUIDINGOBJ = NONE;
    VIEW.REFOBJ = player;
    return player;
}
