// The map editor's working parts without a window: its state, picking the element under the
// pointer, and every change the designer makes to MISSION on the map (move, turn, speed, insert,
// copy, cut, paste, transfer, seed).  The map loop only turns input into calls of these.
#pragma once
#include <cstdint>
#include <string>

#include "editor/missionlist.h"  // COURSETEXTCHANGES, TRIGGERTEXTCHANGES
#include "model/kormission.h"

// The kind of a map element, for the element under the pointer and the clipboard's entry.
enum TMAPELEMENT : int32_t {
    ME_NONE = -1,
    ME_ASTEROIDS = 0,
    ME_REGION = 1,
    ME_OBJECT = 2,
    ME_PLAYER = 3,
    ME_SPAWNER = 6,
    ME_TRIGGER = 7,
    ME_COURSE = 8,
    ME_COURSEPT = 9
};

// The modes and the insert kinds, in the order of the panel's switches.
enum TMAPMODE : int32_t { MM_MOVE, MM_ROTATE, MM_SPEED, MM_INSERT, MM_CLIPBOARD, MM_PROPERTIES };
enum TMAPINSERT : int32_t { MI_SPAWNER, MI_ASTEROIDS, MI_REGION, MI_OBJECT, MI_TRIGGER, MI_COURSE, MI_COURSEPT };
enum TMAPCLIP : int32_t { MC_COPY, MC_CUT, MC_PASTE };

// The filter bits: what is drawn and can be picked.  The player start always is.
constexpr int32_t MF_SPAWNERS = 1, MF_ASTEROIDS = 2, MF_NAVIGATION = 4, MF_COMPLEX = 8, MF_OBJECTS = 16;
constexpr int32_t COMPLEXTARGTYP = 8;  // target type of the multi-part objects
constexpr int32_t MAPZOOMMAX = 6;
constexpr int32_t MAPPICKHALF = 64;       // half size of every element but objects, world units
constexpr int32_t COURSEHANDLEOFS = 100;  // a course's handle lies this far right of and below its point 0

struct MAPSTATE {
    int32_t MODUS = MM_MOVE;
    int32_t SUBMODUS = 0;  // 0 whenever the mode changes
    int32_t CURSORTYP = ME_NONE, CURSORNR1 = 0, CURSORNR2 = 0;
    int32_t LASTPHASE = 0;    // new regions go after it, new objects into it
    int32_t LASTSHIP = -1;    // new objects go after it, -1 at the front
    int32_t LASTCOURSE = -1;  // new points go into it, -1 none
    int32_t LASTPT = -1;      // new points go after it
    int32_t MARKPHASE = 0;    // where a transfer puts its object; follows its region
    int32_t ZOOM = 3;
    double ZOOMF = 0.125;    // 1 / 2^ZOOM; the map shows 2 * ZOOMF pixels per world unit
    int32_t VX = 0, VY = 0;  // world point at the screen's centre
    int32_t CX = 0, CY = 0;  // world point under the pointer
    int32_t FILTER = 255;
    bool INIT = true;  // the panel is built again before the next dialog step
};

// The object dialog's working state: the object it edits (copied in and back by the map editor,
// drawn by the full ship image) and the gun mount and launcher selected on its pages.
struct OBJECTEDITTYP {
    WOBJTYP GLOBTEMPOBJ{};
    int32_t GLOBWEAPON = 0;  // 0..19
    int32_t GLOBROCKET = 0;  // 0..9
};
extern OBJECTEDITTYP OBJECTEDIT;

// ---- view ----

// ZOOM := Z held to 0 .. 6, ZOOMF with it.
void set_map_zoom(MAPSTATE& S, int32_t Z);
// CX, CY of the pointer at MX, MY on a view W x H pixels.
void map_pointer(MAPSTATE& S, int32_t MX, int32_t MY, int32_t W, int32_t H);
// A pointer motion in pixels as world units, halves to even.
int32_t map_units(const MAPSTATE& S, int32_t PIXELS);

// ---- picking ----

// Half size of a placed object for picking: half the smaller side of its model's first sprite,
// scaled; 0 for a model or sprite outside the tables.
int32_t object_pick_half(const WOBJTYP& O);
// The map position and the half size of the element under the pointer (a course's handle for a
// course); false when the pointer is over none, or over indices the tables no longer hold.
bool map_cursor_place(const MAPSTATE& S, int32_t& X, int32_t& Y, int32_t& H);
// The element nearest to CX, CY among those whose square of half size holds it (strictly), the
// first of equal distances winning; sets CURSORTYP, CURSORNR1, CURSORNR2 (ME_NONE when none) and,
// as each candidate becomes the best so far, the current region, object, course and point.
// Only what lies inside the tables is looked at.  True when an element was found.
bool map_pick(MAPSTATE& S);

// ---- operations on the element under the pointer; each does nothing without one ----

void map_copy(MAPSTATE& S);
// Copy, then remove.  The only region and a course's only point stay (and are not copied).
void map_cut(MAPSTATE& S);
// The clipboard at CX, CY; a full list or a missing current region or course does nothing.
void map_paste(MAPSTATE& S);
// The object under the pointer to the marked region, keeping its world position.
void map_transfer(MAPSTATE& S);
// The asteroid field's seed one up (from random -1 to 0) or down (not below 0).
void map_seed(MAPSTATE& S, int32_t DELTA);
// Moves by DX, DY world units; a region with ANCHORONLY moves its anchor and leaves its objects
// where they stand on the map.
void map_move(MAPSTATE& S, int32_t DX, int32_t DY, bool ANCHORONLY);
// One turn step (SUBMODUS) for RIGHT (plus) or the other buttons (minus); a region turns its
// objects a quarter about its anchor.
void map_turn(MAPSTATE& S, bool RIGHT);
// One speed step (SUBMODUS), down with RIGHT.
void map_speed(MAPSTATE& S, bool RIGHT);

// ---- insertion ----

// The alert a name for a new region, trigger or course (insert kind KIND) gets: the lettering
// line of its first line (IL_ALERT + 2 empty, IL_ALERT taken in its list), 0 when it may be taken.
int32_t refused_map_name(int32_t KIND, const std::string& NAME);
// A new element of insert kind KIND at CX, CY with its start values; NAME for regions, triggers
// and courses (checked by the caller).  False when the list is full or the place is missing.
bool map_insert(MAPSTATE& S, int32_t KIND, const std::string& NAME);

// ---- region object order ----

// Orders the objects of region PHASE by their models' drawing level, equal levels keeping their
// order; the region named "SHIP" keeps the order the designer gave it.
void SORT_PHASEOBJS(int32_t PHASE);
