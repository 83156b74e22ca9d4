// The campaign text exchange files of the translators (clipboard_<campaign folder>.xml), and the
// word-wrapping of the text editors whose lines the import rebuilds.
#pragma once
#include <cstdint>
#include <string>

#include "game/campaign/campaigns.h"

extern bool TEXTCHANGES;  // a translatable text was changed: the exchange files are written at exit

// The campaign texts as they stood before a campaign's import.
extern std::string BUFFCMPNAME[2];
extern MULTILINENTYP BUFFCMPDESCLINEN;
extern MULTILITERALTYP BUFFCMPDESCRIPTION;
// No text changed, the campaign buffer blank.
void reset_clipboards();

// Every editor calls this once a translatable text is saved: TEXTCHANGES is set and the
// exchange files are written at once, so they never fall behind the saved files, not even when
// the program is killed before its exit procedures.  The selection, FOCUS, the string table and
// the loaded mission are as they were afterwards.
void mark_text_change();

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
int32_t misdesc_editor_width();  // of the current FONTH and EXTRAW
