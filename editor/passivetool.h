// The passive tool: the child lists of the passive definitions (what a rock or a wreck part
// breaks into) edited around a turning picture of the passive and its children, and saved.
#pragma once
#include <cstdint>

// What the tool keeps while it is open; each opening starts it afresh.
struct PASSIVETOOLTYP {
    int32_t NR = 0;       // the passive model shown
    int32_t CHILDNR = 0;  // its child slot selected, 0..9
};
extern PASSIVETOOLTYP PASSIVETOOL;

// The dialog's ids.
enum TPASSIVETOOLID : int32_t {
    PT_BACK = 0,
    PT_PASSIVES = 1,
    PT_PASSIVESCROLL = 2,  // the picture carries the same id
    PT_CHILDREN = 3,
    PT_PARENTS = 4,
    PT_PARENTSCROLL = 5,
    PT_CHOICE = 6,
    PT_CHOICESCROLL = 7,
    PT_DELETE = 10,
    PT_DUPLICATE = 11,
    PT_SAVE = 12,
};

// The tool's modal loop, until the back button (Return and Escape).  Text scale 0.3 while it
// runs, 0.5 after.
void DO_PASSIVETOOL();
// The picture cell at dialog position (X, Y), W x H: the passive at the centre, its children
// circling it a turn every 7.2 s of game time, the selected one in red.  INDEX is not used.
void DRAWPASSIVEIMG(int32_t INDEX, int32_t X, int32_t Y, int32_t W, int32_t H);
