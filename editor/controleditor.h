// The control-block editor of the mission properties hub: the list of the loaded mission's
// blocks (new, cut, paste, duplicate, move up, edit), the dialog of one block (name, the two
// locks, its conditions and actions) and the dialogs of one condition and one action, which
// offer only names the mission has (editor/condactlists.h).  They change MISSION directly; the
// hub keeps the copy that Cancel of the list puts back and saves the mission after OK.
#pragma once
#include <cstdint>

// The block list; true for OK, false for Cancel.  The block clipboard is emptied on opening.
bool EDIT_CONTROLS();
// Block NR: OK keeps what the dialog and the nested ones changed (after the name check),
// Cancel puts the block back as it was.
void EDIT_CONTROLFEATURES(int32_t NR);
// Condition NR2 of block NR1; Cancel puts it back.
void EDIT_CONDFEATURES(int32_t NR1, int32_t NR2);
// Action NR2 of block NR1; Cancel puts it back.
void EDIT_ACTFEATURES(int32_t NR1, int32_t NR2);

// The block list's ids.
enum TEDITCONTROLS : int32_t {
    CL_LIST = 1,
    CL_SCROLL = 2,
    CL_NEW = 3,
    CL_CUT = 4,
    CL_PASTE = 5,
    CL_DUPLICATE = 6,
    CL_MOVE = 7,
    CL_EDIT = 8,
    CL_OK = 9,
    CL_CANCEL = 10
};
// The block dialog's ids.
enum TEDITCONTROL : int32_t {
    CB_NAME = 1,
    CB_LOCKINIT = 2,
    CB_CONDS = 3,
    CB_CONDSCROLL = 4,
    CB_CONDNEW = 5,
    CB_CONDDELETE = 6,
    CB_CONDMOVE = 7,
    CB_CONDEDIT = 8,
    CB_ACTS = 9,
    CB_ACTSCROLL = 10,
    CB_ACTNEW = 11,
    CB_ACTDELETE = 12,
    CB_ACTMOVE = 13,
    CB_ACTEDIT = 14,
    CB_OK = 15,
    CB_CANCEL = 16,
    CB_LOCKPOST = 20
};
// The condition dialog's ids; the name list, operator and bound of kind k are 100 (k + 1) + 0,
// 2 and 3 (the switch's state 302).
enum TEDITCONDITION : int32_t {
    CD_OK = 1,
    CD_CANCEL = 2,
    CD_KIND = 3,
    CD_NAMES = 100,
    CD_NAMESCROLL = 101,
    CD_OP = 102,
    CD_VALUE = 103,
    CD_SWITCHVALUE = 302
};
constexpr int32_t cond_names_id(int32_t CONDTYPUS) { return CD_NAMES * (CONDTYPUS + 1); }
// The action dialog's ids.
enum TEDITACT : int32_t {
    AD_OK = 1,
    AD_CANCEL = 2,
    AD_KINDS = 3,
    AD_KINDSCROLL = 4,
    AD_ELEMENTS = 5,
    AD_ELEMENTSCROLL = 6,
    AD_VALUE = 7,
    AD_RANGE = 8,
    AD_GROUPS = 10
};
