// The choices of the condition and action dialogs, without a screen: the name lists built from
// the loaded mission (MISSION) in the shared list TEXTBUFF, the rule that picks a list line for
// the current name, the value a kind starts with, and the check of a typed value.  The lists
// offer what the mission start's lookups resolve (game/play/namelookup.h), so a line chosen here
// always names something in play.
#pragma once
#include <cstdint>
#include <string>

#include "framework/dialogx.h"
#include "model/kormission.h"

// Where the lists lie in TEXTBUFF: the operator words of a condition, then its names; an
// action's elements from the start, its kinds at the end (with LIST mapping each kind line to
// the kind's number).
constexpr int32_t CONDOPBUFF = 4;    // "<=", ">="
constexpr int32_t CONDNAMEBUFF = 6;  // the condition names up to the table's end
constexpr int32_t ACTELEMENTBUFF = 0;
constexpr int32_t ACTKINDBUFF = 950;  // the action kinds of one group; the elements end before it
// The second column of an action's element list (the display names of campaigns and
// missions), ACTKINDBUFF entries, filled by build_action_elements; empty when the kind has none.
// The list widget reads it in place, as it reads TEXTBUFF.
std::string* action_element_texts();

// The names a condition of kind CONDTYPUS (TCONDTYPUS) can read, from TEXTBUFF[CONDNAMEBUFF]
// on, in the dialog's order: reserved entries, implied names, user entries.  The count.
int32_t build_condition_names(int32_t CONDTYPUS);
// The elements an action of kind ACTTYPUS can name, from TEXTBUFF[ACTELEMENTBUFF] on, their
// display names (campaigns, missions) in action_element_texts().  The gallery (71) only in developer
// mode; the gallery and the episode lists leave the campaign selection as it was.  The count.
int32_t build_action_elements(int32_t ACTTYPUS);
// The kinds of action group GROUP in kind order, their keywords from TEXTBUFF[ACTKINDBUFF] on and
// their numbers in LIST[0 ..].  The count.
int32_t build_action_kinds(int32_t GROUP);
// The line of the tag_editact section that captions kind ACTTYPUS's element list.
int32_t element_caption(int32_t ACTTYPUS);

// The line of LINES[0 .. N-1] to select for NAME: the last line equal to it; when none is and
// the list is not empty, line 0, which NAME takes at once.  -1 for an empty list.
int32_t select_name(std::string& NAME, const std::string* LINES, int32_t N);
// The same for a condition, whose operator and bound start again when its name was replaced.
int32_t select_condition_name(CONDTYP& C, const std::string* LINES, int32_t N);

// The same for an action over its element list TEXTBUFF[ACTELEMENTBUFF ..]: the kinds that
// name nothing have their name cleared (and no line).
int32_t select_action_element(ACTTYP& A, int32_t N);

// A's value for its kind as chosen anew: none for a kind without a range, else the kind's
// minimum, or 0 when that is negative.
void reset_action_value(ACTTYP& A);
// The lowest kind of action group GROUP; -1 for a group without kinds.
int32_t first_kind_of_group(int32_t GROUP);

// The verdict on a typed value.
enum TVALUECHECK : int32_t { VALUE_EMPTY = 0, VALUE_OK = 1, VALUE_NONUMBER = 2, VALUE_OUTOFRANGE = 3 };
// TEXT as a value in MIN .. MAX: VALUE_OK with VAL set; VALUE_EMPTY (VAL untouched) for an
// empty text; VALUE_NONUMBER for anything but an optional minus and digits that fit 32 bits.
int32_t check_value_text(const std::string& TEXT, int32_t MIN, int32_t MAX, int32_t& VAL);

// The list lines of a block's entries: "counter [score] >= 3", "show message [briefing] [1]".
std::string condition_line(const CONDTYP& C);
std::string action_line(const ACTTYP& A);
