// The episode blocks of the selected campaign's episode file, as the episode organiser edits
// them.
#pragma once
#include <cstdint>

#include "framework/dialogx.h"
#include "model/kormain.h"

extern int32_t FOCUS;  // list cursor of the campaign, episode and mission screens (defined with the options screen)
// The list cursor back on the first entry.
void reset_episodeblocks();

// An episode block is the name lines, the mission count and the mission file names of one
// episode, with the comment lines before its first name line.  A block is copied out into the
// campaign's work file temp2.txt, edited there through the string table, and copied back in;
// episode.txt is never written as a whole.  Every rewrite goes through a scratch file renamed
// over episode.txt, and a block the file does not hold whole is refused before anything is
// written, so a failure leaves episode.txt as it was.

// The block in memory: TEXTBUFF[EPINAMEBUFF - l] is the name in language l, TEXTBUFF[0 .. N-1]
// the mission file names, TEXTBUFFN = N, TEXTBUFF[N .. 2N-1] their display names.
constexpr int32_t EPINAMEBUFF = TEXTBUFFSIZE - 1;
// Missions one block can hold: file and display names must stay below the names.
constexpr int32_t EPIMISSIONMAXN = (TEXTBUFFSIZE - LANGUAGEN) / 2;

void GET_EPISODE();     // block FOCUS of episode.txt -> a new temp2.txt
void LOAD_EPISODE();    // temp2.txt -> the block in memory, with the display names
void SAVE_EPISODE();    // the block in memory -> a new temp2.txt
void PUT_EPISODE();     // temp2.txt -> episode FOCUS of episode.txt (count + 1); temp2.txt goes
void DELETE_EPISODE();  // removes episode FOCUS (count - 1)
void MOVE_EPISODE();    // episode FOCUS one place up; nothing for the first
