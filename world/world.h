// The world as the renderer, mission play and the developer tools see it: the one header they
// include.  Everything is declared once, in the world's own headers; this header gathers them
// and says, group by group, what the layers above may read or call.  What is not named here is
// the simulation's own business.
#pragma once

#include "model/hud.h"      // STRUCTDAMAGEEFFECT and the other system objects
#include "model/items.h"    // the inventory: INVENTORY, INVENTORYSIZE, AMMOSTORE, the focus
#include "model/kormain.h"  // WARPFIELDSIN, WARPFIELDCOS, GAMEPAUSED
#include "world/korobjs.h"

// ---- pools and their records (korobjs.h) ----
// IOBJS / IOBJTYP, its kind parts read through as_ship, as_struct, as_gun, as_missle,
// as_effect, as_explosion, as_passive (which check the kind), the live list IOBJHEAD .. PRED ..
// IOBJLIMIT; POBJS / POBJTYP from POBJHEAD; SPRINGS / SPRINGTYP from SPRINGHEAD; BGOBJS /
// BGOBJTYP from BGOBJHEAD; QOBJS from QOBJHEAD; LEVELLIST with LEVELLISTLIMIT (entries of
// 100000 and more are particles); the high-water marks IOBJMAXN, POBJMAXN, BGOBJMAXN, QOBJMAXN.

// ---- warp field (korobjs.h, kormain.h; the fields below are the play record's, PLAY.NAME) ----
// WARPFIELDDIST, WARPFIELDSIN, WARPFIELDCOS, WARPFIELDX, WARPFIELDY, NEXTWARPFIELDX,
// NEXTWARPFIELDY, WARPFIELDINIT, FIRSTSWALLOW, WARPFIELDCOUNTER; CALC_WARPFIELD,
// SWALLOW_WARPFIELD, and WARP_TICK which runs both once per WARPFIELDPERIOD.

// ---- player equipment and switches (korobjs.h, items.h; the state is the play record's) ----
// PLAYERWEAPONOBJS, PLAYERSPECIALOBJ, PLAYERTURRETOBJ, PLAYERWEAPONSLOTS, TURRET_WEAPONDEF,
// ACTIVEDEVICES, AUTOPILOT, TARGETRECOM, BUILDSTRUCTSFLAG, NAVPTDELAY, DROPALLTARGETS,
// SOBJFIRSTTIME, TOOLACTIVE, EXPLOSIONTOOLEXNR, EXPLOSIONTOOLFILTER.

// ---- set-up and the frame (korobjs.h) ----
// Mission start empties the pools in the order INIT_LEVELLISTS, INIT_IOBJS, INIT_SPRINGS,
// INIT_POBJS, INIT_BGOBJS, INIT_SOBJS, INIT_QOBJS; CLEAN_BGOBJS clears the decorations.
// Tests and tools run a frame with WORLD_STEP (filling TRIGGER_CHECK with a trigger check);
// mission play runs its groups world_purge_pass, world_body_pass and world_scenery_pass itself;
// the passes it runs (SCAN_TARGET, PURGE_IOBJS, BUILD_STRUCTS, AUTO_IOBJS, MOVE_IOBJS,
// DO_SPRINGS, DETECT_COLLISION, CHANGE_POBJS, DO_PSOURCES, DO_SOBJS, CHANGE_BGOBJS) stay
// callable one by one for the tools.

// ---- factories and object operations (korobjs.h) ----
// GET_IOBJ, FREE_IOBJ, GET_SHIP, GET_WEAPON, KILL_WEAPON, GET_ASTEROIDDEF, GET_ASTEROID,
// GET_EFFECT, GET_EXPLOSION, GET_WRECK, GET_SOBJ, CREATE_ITEM_PASSIVE, PLACE_OBJ,
// BIG_COLLIDING, GET_KNOT_XY, PSWITCHON, DROP_TARGET, TURN, FIRE, WAKEUP_ENEMY; the priority
// words TARGPRIOR of a placed object.  A factory's object is its result: after GET_SHIP,
// GET_EFFECT and GET_EXPLOSION, IOBJHEAD is the newest of what they made (a gun, a flame, a
// projectile), not the object asked for.
// The steering, target and protection fields (SPEEDSET, SIDESPEED, MAXSPEED, PROTECT, PRIME,
// TARGETOBJ, GUIDINGOBJ, LASTGUIDINGOBJ) belong to ships, HEADSTRUCTOBJ to structures and
// DAMAGEMIS to passives: read them through the kind's accessor.

// ---- game speed, autopilot, shake, the player's equipment (korobjs.h) ----
// CHANGE_TIME, SET_AUTOPILOT, SHAKE_ZOOM with SHAKE_X, SHAKE_Y, SHAKEZOOM, SHAKEANGLE,
// INIT_SLOWMOTION, APPLY_REPAIR, FIRE_ONESHOT, UPDATE_PLAYERWEAPONS, UPDATE_DEVICES, DEC_SLOT.
