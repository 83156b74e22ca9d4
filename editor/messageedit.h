// The message editor: the mission's message series, one series' messages with the one-message
// clipboard, and one message (speaker, sound, text, times).  The list operations work without a
// window on MISSION; the three nested dialogs call them.
#pragma once
#include <cstdint>
#include <string>

#include "editor/namelistedit.h"  // the list dialog the series list shares
#include "model/kormission.h"

// ---- the series list (series 0, the briefing, is never listed, moved or deleted) ----

// A mission without series 0 gets an empty one that waits, so a briefing or a first listed
// series always finds its place.
void ensure_briefing_series();
// Whether NAME may name a new series: empty or any series' name (series 0 included) is refused
// with the CHECK_ELEMENTNAME result, else ELEMENTNAME_OK.
int32_t new_series_name(const std::string& NAME);
// Appends a series named NAME (no messages, BRK set) after series 0 and the others; its index,
// or -1 when the table is full.
int32_t series_append(const std::string& NAME);
// Deletes listed series CUR (1 and up); the current series afterwards.
int32_t series_delete(int32_t CUR);
// Series CUR changes place with the one before it (not series 0); the current series afterwards.
int32_t series_move_up(int32_t CUR);

// ---- one series' messages ----

// A new message: no speaker or sound, image position 0, the longest display time, one line in
// each language holding the placeholder FIRSTLINE.
TEXTTYP new_message(const std::string& FIRSTLINE);
// The count of series S held to the table.
int32_t message_count(const TEXTSERIESTYP& S);
// Each operation returns the current message afterwards, unchanged when the series cannot take
// it (full, empty, or CUR outside the list).
int32_t message_append(TEXTSERIESTYP& S, const TEXTTYP& M);  // at the end, made current
// Copies message CUR into CLIP and removes it; the last of several leaves the one before current.
int32_t message_cut(TEXTSERIESTYP& S, int32_t CUR, TEXTTYP& CLIP);
// Inserts CLIP at CUR (CUR and those after it move down); CUR then holds the copy.
int32_t message_paste(TEXTSERIESTYP& S, int32_t CUR, const TEXTTYP& CLIP);
// Appends a copy of message CUR at the end and makes the copy current.
int32_t message_duplicate(TEXTSERIESTYP& S, int32_t CUR);
// Message CUR changes place with the one before it.
int32_t message_move_up(TEXTSERIESTYP& S, int32_t CUR);
// The list text of message M in language LANG: its first line, or "[" + PLACEHOLDER + "]".
std::string message_row(const TEXTTYP& M, int32_t LANG, const std::string& PLACEHOLDER);

// ---- the dialogs ----

// The series list (all but series 0); true for OK.  MISSION is changed at once: the caller keeps
// a copy and puts it back on false.
bool EDIT_TEXTSERIES();
// Series NR with its name (not for NR 0) and messages; Cancel puts the whole series back.
void EDIT_TEXTSERIESFEATURES(int32_t NR);
// Message ATEXT of series NR; the text lines of the current language are written back after OK
// and Cancel alike, the other fields change at once: the caller puts its copy back on false.
bool EDIT_TEXT(int32_t NR, int32_t ATEXT);

// The dialogs' element ids.
enum TEDITTEXTSERIES : int32_t {
    TS_LIST = NL_LIST,
    TS_SCROLL = NL_SCROLL,
    TS_NEW = NL_NEW,
    TS_DELETE = NL_DELETE,
    TS_MOVE = NL_MOVE,
    TS_OPEN = NL_RENAME,
    TS_OK = NL_OK,
    TS_CANCEL = NL_CANCEL
};
enum TEDITTEXTSERIE : int32_t {
    TF_NAME = 1,
    TF_LIST = 2,
    TF_SCROLL = 3,
    TF_NEW = 4,
    TF_CUT = 5,
    TF_PASTE = 6,
    TF_DUPLICATE = 7,
    TF_MOVE = 8,
    TF_EDIT = 9,
    TF_OK = 10,
    TF_CANCEL = 11
};
enum TEDITTEXT : int32_t {
    TX_SPEAKERS = 1,
    TX_SPEAKERSCROLL = 2,
    TX_SOUNDS = 3,
    TX_SOUNDSCROLL = 4,
    TX_DURATION = 5,
    TX_DURATIONSLIDER = 6,
    TX_EDITOR = 7,
    TX_EDITORSCROLL = 8,
    TX_PORTRAIT = 9,
    TX_PORTRAITSCROLL = 10,
    TX_OK = 11,
    TX_CANCEL = 12,
    TX_IMGPOS = 20,
    TX_VIEWPOS = 100,  // series 0: a choice the dialog only remembers while open
    TX_DURANTE = 110,
    TX_DURANTESLIDER = 111,
    TX_DURPOST = 112,
    TX_DURPOSTSLIDER = 113
};
constexpr int32_t MESSAGETIMEN = 100;  // the time values 0 .. 99
