// The list operations of the control-block editor on the loaded mission (MISSION), without a
// screen: new, cut, paste, duplicate and move up, each returning the selection after it.  The
// cut block waits in EDITORCLIPBOARD.GLOBBUFFCONTROL.  Blocks name each other by name, so none
// of these rewrites a reference.
#pragma once
#include <cstdint>
#include <string>

#include "model/kormission.h"

// NAME with "_" put in front until no block of MISSION has it.
std::string free_block_name(std::string NAME);
// Whether a block of MISSION is named NAME.
bool block_named(const std::string& NAME);

// A block named NAME appended (locked after firing, nothing in it); its index.  NAME must be
// free and the table not full.
int32_t new_block(const std::string& NAME);
// Block SEL into the clipboard and out of the list; the selection keeps its number, or the
// last block when SEL was the last.
int32_t cut_block(int32_t SEL);
// The clipboard's block inserted at SEL under a free name (which the clipboard's block takes
// too, so a second paste gets one "_" more); the pasted block is selected.
int32_t paste_block(int32_t SEL);
// A copy of block SEL appended as "_" + its name (more "_" while that is taken), selected.
int32_t duplicate_block(int32_t SEL);
// Block SEL changes places with the one before it; the selection follows.
int32_t move_block_up(int32_t SEL);
