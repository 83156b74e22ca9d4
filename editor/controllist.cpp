// The list operations of the control-block editor.
#include "editor/controllist.h"

#include <algorithm>
#include <string>

#include "editor/campaignorganiser.h"  // EDITORCLIPBOARD

namespace {

// Keeps the loaded mission's blocks as one gapless run at the front of MISSION.CONTROLS, counted
// by CONTROLN. The operations check the selection or the room first, then shift or fill records
// and return the index to select. Cut fills the one-block clipboard that paste reads; paste and
// duplicate both get their names from free_block_name.
int32_t blocks() { return count_within(MISSION.CONTROLN, CONTROLMAXN); }

// Room for block AT: the blocks from AT on move down by one.
void open_gap(int32_t AT) {
    // Runs from the end backwards so that no block is overwritten before it is copied: with 3
    // blocks and AT 1, slot 3 takes 2, then 2 takes 1. The caller must have checked for room.
    for (int32_t i = blocks(); i > AT; i--) MISSION.CONTROLS[i] = MISSION.CONTROLS[i - 1];
    MISSION.CONTROLN = blocks() + 1;
}

}  // namespace

bool block_named(const std::string& NAME) {
    for (int32_t i = 0; i < blocks(); i++)
        if (MISSION.CONTROLS[i].CONTROLNAME == NAME) return true;
    return false;
}

std::string free_block_name(std::string NAME) {
    while (block_named(NAME)) NAME = "_" + NAME;
    return NAME;
}

int32_t new_block(const std::string& NAME) {
    const int32_t at = blocks();
    // A full table stays unchanged and the last block's index comes back.
    if (at >= CONTROLMAXN) return at - 1;
    CONTROLTYP& b = MISSION.CONTROLS[at];
    b = CONTROLTYP{};
    b.CONTROLNAME = NAME;
    b.LOCKPOST = true;
    MISSION.CONTROLN = at + 1;
    return at;
}

int32_t cut_block(int32_t SEL) {
    const int32_t n = blocks();
    if (SEL < 0 || SEL >= n) return SEL;
    EDITORCLIPBOARD.GLOBBUFFCONTROL = MISSION.CONTROLS[SEL];
    EDITORCLIPBOARD.GLOBBUFFCONTROLFLAG = true;
    for (int32_t i = SEL; i < n - 1; i++) MISSION.CONTROLS[i] = MISSION.CONTROLS[i + 1];
    MISSION.CONTROLS[n - 1] = CONTROLTYP{};
    MISSION.CONTROLN = n - 1;
    // Cutting SEL 2 of 3 gives min(2, 1) = 1; cutting the only block gives 0, though the list is
    // then empty.
    return std::max(0, std::min(SEL, n - 2));
}

int32_t paste_block(int32_t SEL) {
    const int32_t n = blocks();
    if (!EDITORCLIPBOARD.GLOBBUFFCONTROLFLAG || n >= CONTROLMAXN) return SEL;
    CONTROLTYP& clip = EDITORCLIPBOARD.GLOBBUFFCONTROL;
    clip.CONTROLNAME = free_block_name(clip.CONTROLNAME);
    // SEL equal to n appends, and a negative SEL inserts at the front.
    const int32_t at = std::clamp(SEL, 0, n);
    open_gap(at);
    MISSION.CONTROLS[at] = clip;
    return at;
}

int32_t duplicate_block(int32_t SEL) {
    const int32_t n = blocks();
    if (SEL < 0 || SEL >= n || n >= CONTROLMAXN) return SEL;
    MISSION.CONTROLS[n] = MISSION.CONTROLS[SEL];
    MISSION.CONTROLS[n].CONTROLNAME = free_block_name("_" + MISSION.CONTROLS[SEL].CONTROLNAME);
    MISSION.CONTROLN = n + 1;
    return n;
}

int32_t move_block_up(int32_t SEL) {
    if (SEL < 1 || SEL >= blocks()) return SEL;
    std::swap(MISSION.CONTROLS[SEL - 1], MISSION.CONTROLS[SEL]);
    return SEL - 1;
}
