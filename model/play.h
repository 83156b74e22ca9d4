// The play record: everything one mission play owns, from the phases and fades to the carrier,
// the warp field's centre and the shake.  A mission start assigns a fresh record (PLAY =
// PLAYTYP{}), so each field's initialiser below is the value a mission starts from, and no
// field can be left over from the mission before.  The world, the drawing and mission play all
// read this one record.  Pools keep their own init routines; settings and loaded definitions
// live as long as the program and are not here.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "framework/kornum.h"
#include "framework/readonly.h"
#include "model/gamectrl.h"
#include "model/kormain.h"
#include "model/kormission.h"

constexpr int32_t PLAYERWEAPONN = 3;         // the player's weapon guns by mount slot
constexpr int32_t CARRIERWEAPONMAXN = 40;    // the carrier's guns
constexpr int32_t MESSAGEMAXN = 10;          // slots of the message ring
constexpr int32_t MESSAGELISTMAXN = 20;      // lines of the message log
constexpr int32_t MINIONOVERWRITEMAXN = 16;  // ship models the script builds from a region object

// Ships that rockets and missiles create, built from a region object instead of their own model
// while the script asks for it: SHIPMODEL -1 is a free entry.
struct MINIONOVERWRITETYP {
    int32_t SHIPMODEL = NONE;
    int32_t REGION = NONE, INDEX = NONE;
    bool operator==(const MINIONOVERWRITETYP&) const = default;
};

// What the player asks in one frame: the controls fill it from the keys, the cursor and the
// settings (ASK_COMMAND, game/play/controls.h), and play carries it out (CARRY_OUT_COMMAND) at
// the point of the frame where the controls act, the world applying the flight (APPLY_COMMAND,
// world/equipment.h) inside it; a script or a test may fill it instead to fly the ship and fire.
// The world reads the player's wishes here only, never the input devices.  Each frame starts
// from an empty record.
struct COMMANDTYP {
    // The player flies the ship by hand this frame (no autopilot, the ship alive): its speed
    // settings start from 0.  STEER: in the action view, so the thrust and the turn below count.
    // Play sets both, and the heading below, from the state as it carries the command out.
    bool HAND = false, STEER = false;
    bool AHEAD = false, BACK = false, LEFT = false, RIGHT = false;  // thrust asked, by direction
    // Thrust along the ship's own axes; otherwise along the screen's, turned by the ship's
    // heading in the view (HEADING, degrees).
    bool RELATIVE = false;
    double HEADING = 0;
    // The turn: like a rudder, at RUDDER degrees per tick, or toward the cursor.
    bool RUDDERMODE = false;
    double RUDDER = 0;
    // The aim point: the cursor's offset from the view centre in world units, in the screen's
    // axes (right, down); the player's ship turns toward it and its untargeted guns aim at it.
    double CURSORX = 0, CURSORY = 0;
    // Every other control function F (TGAMECTRLFUNC, model/gamectrl.h) by its bit
    // control_bit(F): DOWN, those whose key is down this frame (fire, the special gun, the
    // inventory's and the crafting list's keys, the map view, zoom, the view switch, slow
    // motion, the menu); TAKEN, those of which play used up the press this frame (an action
    // once per press, or a fire press an empty gun or a one-shot ends), which read as up for the
    // rest of the frame and whose keys the controls then let go of until pressed again.
    uint32_t DOWN = 0, TAKEN = 0;
    bool operator==(const COMMANDTYP&) const = default;
};

// The command's bit of control function F, 0 outside the controls.
constexpr uint32_t control_bit(int32_t F) { return F >= 0 && F < GAMECTRLFUNCN ? 1u << F : 0u; }
static_assert(GAMECTRLFUNCN <= 32, "the command's control bits hold every control function");
// The press of control F used up in command C: F, and every control bound to the same key of
// the steering device's row, read as up for the rest of the frame, as the key would.
void take_press(COMMANDTYP& C, int32_t F);

// What this frame's scene shows, decided in the mission frame from the play state right after
// the world's frame (DECIDE_SHOWN, world/view.h): the mission's rules that go with those parts
// of the scene (the flotsam scan, the focused note, the message ring) run on it, and the drawing
// reads it, so no rule hangs on a drawing routine and a headless play keeps the same rules.
struct SHOWNTYP {
    bool ACTIONVIEW = false;  // the action view's markers and display (a running level, not docking, not lost)
    bool FRONTMARKS = false;  // its front and back marks: the action view, the zoom at rest
    bool MAPMARKS = false;    // the map view's marks and edge markers
    bool MESSAGES = false;    // the message ring: the front display, or a running self-running mission
    bool operator==(const SHOWNTYP&) const = default;
};

struct PLAYTYP {
    // ---- phases and fades ----
    int32_t INGAMESTATE = IGS_INITIAL_INIT;
    int32_t FADESTATE = FINAL_FADE_READY;
    // The cover and the text pages of a mission's opening and closing sequence.
    bool FADINGCOVER = false, FADINGTEXT = false;
    double FADEVAL_COVER = 0, FADEVAL_TEXT = 0;    // opacity 0..1
    double FADERATE_COVER = 0, FADERATE_TEXT = 0;  // change per step, +0.1 or -0.1
    int32_t FADECOUNTER = 0;                       // interface time of the next step or a wait's end
    int32_t FADEPAGEN = 0, FADEPAGECUR = 0;
    std::string FADETEXT[FADEPAGEMAX][FADELINEMAX];
    int32_t FADETEXTCLASS[FADEPAGEMAX][FADELINEMAX] = {};  // 1 headline, 0 normal, else empty
    int32_t FADETEXTN[FADEPAGEMAX] = {};
    double FADESCROLL = 0;  // 1 a page below the screen, 0 in place
    bool FADEPRECOVER = false;

    // ---- pause and game speed ----
    int32_t GAMEPAUSED = 0;  // the set of pause reasons (BRSCOPE ..), 0 running
    // The cursor axes' positions saved when the pause began, so the steering cursor stays put.
    int32_t MXBUFF = 0, MYBUFF = 0;
    double FTIMESET = 1.0;  // the game-time factor the game speed glides toward

    // ---- view, markers and the frame's bookkeeping ----
    // The screens sit over a level being played (the in-game menu and what it opens): when their
    // stack empties, play goes on.  Otherwise a screen owns the mission it runs over, a menu
    // background, which stops with the last screen.
    bool SCREENSOVERPLAY = false;
    int32_t FREECAMERAMODE = 0;      // 0 action view, 1 the free-camera map view
    int32_t FREECAMERAZOOMBUFF = 0;  // the action view's zoom level, restored when the map view ends
    uint64_t SHOWTRIGGERS = 0;       // bit = trigger number whose area is shown
    // The script's countdown request: the clock (a MISSION.CLOCKS index) and its length in ms.
    bool COUNTDOWNSHOW = false;
    int32_t COUNTDOWNCLOCK = NONE;
    int32_t COUNTDOWNVAL = 0;
    HORIZONTYP HORIZONTRIGGERS[TRIGGERMAXN] = {};
    bool ABORTKEYPRESS = false;  // a key was pressed while a break-off is possible
    // Frame times of the last 30 unpaused frames, for the developer overlay.
    int32_t CLOCKLIST[CLOCKLISTN] = {};
    int32_t CLOCKLISTNR = 0;
    int32_t DEATHTURNCOUNTER = 0;  // game time the view's death turn ends, 0 not started
    // Damage indicator round the player ship: pending ticks (at most 10, added by the world), a
    // five-bit running pattern and its next step.
    int32_t PLAYERDMGACCU = 0;
    int32_t PLAYERDMGORBIT = 0, PLAYERDMGCOUNTER = 0;
    // Camera shake: the terms the world requests, and the game time of the next decay step.
    double SHAKE_X = 0, SHAKE_Y = 0, SHAKEZOOM = 0, SHAKEANGLE = 0;
    int32_t SHAKECOUNTER = 0;
    // Fade-in of the map view's texts and lines, from interface time MAPTEXTFADECOUNTER on.
    double MAPTEXTFADE = 0, MAPLINEFADE = 0;
    int32_t MAPTEXTFADECOUNTER = 0;
    SHOWNTYP SHOWN;  // this frame's
    // The note trigger the map view is centred on (its text shows, its region is read), -1 none.
    int32_t NOTEFOCUS = -1;

    // ---- the player's steering ----
    COMMANDTYP COMMAND;  // this frame's
    uint32_t AUTOPILOT = 0;
    int32_t TARGETRECOM = NONE;  // recommended target
    bool DROPALLTARGETS = false;
    int32_t LASTTARGETOBJ = NONE;   // previous player target
    bool NAVPTDELAY = false;        // the player's ship reached a course point this frame
    int32_t COURSETOPLAYER = NONE;  // the mission course that follows the player
    // The frame's perception alternates: the trigger check when set, the target scan when not;
    // it flips after every unpaused frame, and a mission starts with the trigger check.
    bool SCANFLAG = true;
    bool AUTOPILOTTOGGLE = false;  // the developer asked for the autopilot's APA bit to flip
    // The cursor's offset from the screen centre turned into the view's axes; a viewport angle
    // outside the four quarters keeps the last frame's.
    int32_t CURSORPX = 0, CURSORPY = 0;

    // ---- the carrier and named objects ----
    int32_t CARRIEROBJ = NONE, DOORSTEP1OBJ = NONE, DOORSTEP2OBJ = NONE, CARRIERDRIVEOBJ = NONE;
    int32_t TNAV[TNAVN] = {NONE, NONE, NONE};           // triggers "Nav1" to "Nav3"
    int32_t CARRIERWEAPONLIST[CARRIERWEAPONMAXN] = {};  // the carrier's guns in power-down order
    int32_t CARRIERWEAPONCOUNT = 0;
    // The doorsteps' module type in this mission (SUBTYPALLOUT from set-up, SUBTYPPLAYERIN once
    // the carrier has powered up), -1 none: the shared ship models are never written, so a
    // doorstep model opened by one mission is closed again in the next.
    int32_t DOORSTEPMODEL[2] = {NONE, NONE};
    int32_t DOORSTEPSUBTYP = NONE;

    // ---- the player's equipment ----
    std::array<int32_t, PLAYERWEAPONN> PLAYERWEAPONOBJS = {NONE, NONE, NONE};
    int32_t PLAYERSPECIALOBJ = NONE;
    int32_t PLAYERTURRETOBJ = NONE;
    int32_t SPECIAL_WEAPONDEF = NONE;  // gun model of the player's special gun
    int32_t TURRET_WEAPONDEF = NONE;   // gun model of the rear turret
    uint32_t ACTIVEDEVICES = 0;
    int32_t SLOWMOTIONCOUNTER = 0;
    int32_t PLAYERSAVECOUNTER = 0;

    // ---- the message ring (posted by the script, stepped by model/messages.h, shown by the HUD) ----
    // Head is the slot being shown, tail the newest posted; head = tail: nothing waits.  Texts
    // may begin with a colour code and hold ^ line breaks.
    std::string MESSAGES[MESSAGEMAXN];
    int32_t MESSAGETIME[MESSAGEMAXN] = {};      // shown this long, game ms
    int32_t MESSAGEPOSTTIME[MESSAGEMAXN] = {};  // and kept this long after when nothing follows
    bool MESSAGEKEEP[MESSAGEMAXN] = {};         // copied into the log when it ends
    int32_t MESSAGESOUND[MESSAGEMAXN] = {NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE};
    int32_t MESSAGEHEAD = 0, MESSAGETAIL = 0;
    int32_t MESSAGECOUNTER = 0, MESSAGEPOSTCOUNTER = 0;  // game times the shown message's times end
    bool MESSAGESHOWN = false;                           // the last ring step left a message to draw
    std::string MESSAGELIST[MESSAGELISTMAXN];            // the log, oldest first
    int32_t MESSAGELISTN = 0;

    // ---- the script's requests ----
    // Rockets and missiles creating a ship of a listed model build it from that region object.
    MINIONOVERWRITETYP MINIONOVERWRITE[MINIONOVERWRITEMAXN] = {};

    // ---- world bookkeeping ----
    bool BUILDSTRUCTSFLAG = false;  // a structure lost a member: rebuild after the purge
    int32_t ATTACHCOUNTER = 0;      // code of the next structure
    int32_t REMOVEDPASSIVES = 0;
    int32_t CURCHAINCODE = 0;   // code of the next chain
    int32_t QCHECKCOUNTER = 0;  // visit mark of the collision pass, restarted with the cell pool
    bool SOBJFIRSTTIME = true;  // the spawners fill the whole view next, not only its new edge
    // Inside the emergency rescue the equipment does not purge: the depth of nested rescues.
    int32_t PURGEHOLD = 0;

    // ---- warnings said once per mission ----
    bool CELLPOOLWARNED = false;   // the grid's cell pool was full
    bool KNOTSTACKWARNED = false;  // a shape test's knot tree was too deep
    bool EDGECELLSWARNED = false;  // no free edge cell was left for a region (until one is again)

    // ---- the warp field and the view shadow ----
    bool WARPFIELDBLOCKED = false;  // the field is switched off in this mission (menus, most self-running ones)
    double WARPFIELDX = 0, WARPFIELDY = 0, NEXTWARPFIELDX = 0, NEXTWARPFIELDY = 0;
    int32_t WARPFIELDCOUNTER = 0;  // game time of the next recalculation
    bool WARPFIELDINIT = false;    // set up for this mission
    bool FIRSTSWALLOW = false;     // the next swallow pass is the mission's first: silent
    bool EDGEWARNED = false;       // the player was warned of the field's edge and has not drawn back since
    // Radius profiles round the field and the view shadow (the load screen borrows the warp
    // field's for its ring), the radii a swallow pass works from, and the edge cells a region
    // entered through.
    double WARPFIELDDIST[WARPFIELDN + 1] = {}, WARPFIELDLASTDIST[WARPFIELDN + 1] = {}, WARPFIELDF[WARPFIELDN + 1] = {};
    double WARPFIELDLASTOFS[WARPFIELDN + 1] = {};  // width of the glow band per cell, rippling with WARPFIELDF
    double WARPFIELDSWALLOWDIST[WARPFIELDN + 1] = {};
    double VIEWSHADOWDIST[VIEWSHADOWN + 1] = {}, VIEWSHADOWLASTDIST[VIEWSHADOWN + 1] = {};
    int32_t VIEWSHADOWOBJ[VIEWSHADOWN + 1] = {};  // the object casting each sector's cover, -1 none
    bool EDGEWAVEUSED[WARPFIELDN] = {};

    bool operator==(const PLAYTYP&) const = default;
};

// The record itself; every layer names it PLAY.
extern PLAYTYP PLAYRECORD;
STATE_REF PLAYTYP& PLAY = PLAYRECORD;
STATE_HIDE(PLAYRECORD)

// The module type (TSUBTYP) ship model MODEL has in the running mission: a doorstep's from the
// play record, else the definition's; SUBTYPNORMAL for a model outside the table.
int32_t ship_module_type(int32_t MODEL);
