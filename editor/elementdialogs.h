// The property dialogs of the map's elements that dragging cannot set: spawners, asteroid
// fields, triggers, courses, course points and regions.  Each edits its record of MISSION in
// place as its widgets change and keeps a copy of the record as it was: Cancel (Escape) puts the
// copy back whole, the texts edited in place included; OK (Return) first checks a new name of a
// trigger, course or region with CHECK_ELEMENTNAME, which renames every reference to it.
// Values of a hand-edited mission outside a widget's range are shown at the nearest end and
// written back only when the designer moves that widget; a model or sample the record names
// that is no longer defined shows no selection.  No dialog writes a file.  All set MOUSEBUT to 0
// before they return; the result is true for OK.  An index outside its table opens nothing.
#pragma once
#include <cstdint>

// The spawner dialog's ids.
enum TEDITSPAWNER : int32_t {
    ES_MODEL = 1,
    ES_MODELSCROLL = 2,
    ES_SIZE = 3,
    ES_SIZESLIDER = 4,
    ES_OK = 5,
    ES_CANCEL = 6,
};
// The asteroid field dialog's ids.
enum TEDITPASSIVE : int32_t {
    EA_MATERIAL = 1,
    EA_SEEDMODE = 2,  // random, fixed
    EA_SEED = 4,
    EA_OK = 6,
    EA_CANCEL = 7,
    EA_MATERIALSCROLL = 10,
    EA_SIZE = 11,
    EA_SIZESLIDER = 12,
    EA_DENSITY = 13,
    EA_DENSITYSLIDER = 14,
};
// The trigger dialog's ids.
enum TEDITTRIGGER : int32_t {
    ET_NAME = 1,
    ET_FOF = 2,
    ET_DIST = 3,
    ET_DISTSLIDER = 4,
    ET_COUNT = 5,
    ET_COUNTSLIDER = 6,
    ET_MULTICOUNT = 7,
    ET_PRIME = 8,
    ET_DIRECTION = 9,  // on entering, on leaving
    ET_PLAYER = 10,
    ET_OK = 11,
    ET_CANCEL = 12,
    ET_LOCK = 20,
    ET_TEXT = 30,
};
// The course dialog's ids.
enum TEDITCOURSE : int32_t {
    EC_NAME = 1,
    EC_RELATIVE = 2,  // relative, absolute
    EC_OK = 3,
    EC_CANCEL = 4,
};
// The course point dialog's ids.
enum TEDITCOURSEPOINT : int32_t {
    EP_TEXT = 1,
    EP_SPEED = 2,
    EP_SPEEDSLIDER = 3,
    EP_DIST = 4,
    EP_DISTSLIDER = 5,
    EP_ACTION = 6,
    EP_TARGET = 7,
    EP_TARGETSCROLL = 8,
    EP_OK = 9,
    EP_CANCEL = 10,
};
// The region dialog's ids.
enum TEDITREGION : int32_t {
    ER_NAME = 1,
    ER_START = 2,  // active from the start, waiting
    ER_SOUND = 3,
    ER_SOUNDSCROLL = 4,
    ER_OK = 5,
    ER_CANCEL = 6,
};

// The actions a course point dialog offers (0 .. 4); a junction (16) shows none of them.
constexpr int32_t COURSEACTIONN = 5;
// The part of a sample's file name that makes it a region's sound.
constexpr const char* MESSAGESOUNDMARK = "sn_msg_";

bool EDIT_SPAWNERFEATURES(int32_t NR);
bool EDIT_ASTEROIDFEATURES(int32_t NR);
bool EDIT_TRIGGERFEATURES(int32_t NR);                // TRIGGERTEXTCHANGES on OK
bool EDIT_COURSEFEATURES(int32_t NR);                 // name and RELFLAG
bool EDIT_COURSEPTFEATURES(int32_t NR, int32_t PNR);  // COURSETEXTCHANGES on OK
bool EDIT_REGIONFEATURES(int32_t NR);                 // name, ACTIVATEINIT, SOUNDNAME
