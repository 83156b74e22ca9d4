// The mission editor and the developer tools.  So far: the episode blocks of the selected
// campaign's episode file and the campaign text exchange files of the translators.
#pragma once
#include <cstdint>
#include <string>

#include "framework/dialogx.h"
#include "game/korvath.h"
#include "model/kormain.h"

// ---- state shared by the organiser screens ----

extern int32_t FOCUS;        // list cursor of the campaign, episode and mission screens
extern bool TEXTCHANGES;     // a translatable text was changed: the exchange files are written at exit

// ---- episode blocks ----
//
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

void GET_EPISODE();      // block FOCUS of episode.txt -> a new temp2.txt
void LOAD_EPISODE();     // temp2.txt -> the block in memory, with the display names
void SAVE_EPISODE();     // the block in memory -> a new temp2.txt
void PUT_EPISODE();      // temp2.txt -> episode FOCUS of episode.txt (count + 1); temp2.txt goes
void DELETE_EPISODE();   // removes episode FOCUS (count - 1)
void MOVE_EPISODE();     // episode FOCUS one place up; nothing for the first

// ---- campaign text exchange files (clipboard_<campaign folder>.xml) ----

// The campaign texts as they stood before a campaign's import.
extern std::string BUFFCMPNAME[2];
extern MULTILINENTYP BUFFCMPDESCLINEN;
extern MULTILITERALTYP BUFFCMPDESCRIPTION;

// Both are plain routines for the loading thread and the exit chain: after a failure they
// return with ISERROR set (on a worker DOERROR does not halt).
// When TEXTCHANGES: deletes every exchange file and writes one per campaign.  The files appear
// only once all are complete, so a failed export leaves none, and the next import writes them
// afresh rather than taking texts back from an old file.
void EXPORT_CLIPBOARDS();
// Writes every text changed in the exchange files into the episode and mission files; writes
// the exchange files when there are none.  Leaves TEXTCHANGES false.
void IMPORT_CLIPBOARDS();

// The word-wrapping of the editors that keep texts as display lines: the mission description
// editor is 18 font heights and 6 layout gaps wide at width factor 0.5, the campaign
// description and message editors are 440 pixels wide at factor 0.4.  The import wraps what it
// reads exactly as they do.
constexpr int32_t TEXTEDITORW = 440;
constexpr double TEXTEDITORFW = 0.4;
constexpr double MISDESCEDITORFW = 0.5;
int32_t misdesc_editor_width();   // of the current FONTH and EXTRAW
