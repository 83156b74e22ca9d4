// The debriefing after a won level, over a background mission: what the player found for the
// first time, revealed letter by letter, the enemy counts of the level counting up, a bar that
// fills for two seconds, then the choice to go on or to return to the menu.  What it shows at
// each moment is computed apart from the toolkit, so it can be checked without a window.
#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "model/items.h"  // ENEMYMAXN, ITEMMAXN

// Element ids.
constexpr int32_t DEBRIEF_HEADLINE = 1;
constexpr int32_t DEBRIEF_CONTINUE = 2;
constexpr int32_t DEBRIEF_MENU = 3;
constexpr int32_t DEBRIEF_PROCESSING = 4;
constexpr int32_t DEBRIEF_NEWDATA = 101;  // headline 100, scroll bar 102
constexpr int32_t DEBRIEF_EXITUS = 201;   // headline 200, scroll bar 202

constexpr int32_t PROCESSINGMS = 2000;       // the bar fills, names resolve, counts count up
constexpr int32_t PROCESSINGPHASEMS = 2010;  // then the buttons replace the bar
constexpr int32_t EXITUSCOUNTN = 3;          // counters of a ship model per level
constexpr int32_t LASTLEVEL = 10;            // from here on there is no next level to go on to

// The rows of the two lists, filled when the screen is built: a newly reached level, then each
// enemy and item found in the level; and per enemy the level's three counts, each kept whole.
constexpr int32_t NEWDATAMAXN = 1 + ENEMYMAXN + ITEMMAXN;
struct DEBRIEFINGROWSTYP {
    std::string NEWDATALABEL[NEWDATAMAXN];
    std::string NEWDATANAME[NEWDATAMAXN];
    int32_t NEWDATAN = 0;
    std::string EXITUSTEXT[ENEMYMAXN];
    int32_t EXITUSCOUNT[ENEMYMAXN][EXITUSCOUNTN] = {};
    int32_t EXITUSN = 0;
};
extern DEBRIEFINGROWSTYP DEBRIEFROWS;
// Both lists from AGAME.PLAYERLEVEL, MAXLEVEL, the discovery states and the ship models'
// counters.
void fill_debriefing_rows();

// E is the interface time since the screen started, in ms.
int32_t debriefing_elapsed();
// Characters of a name above this code (less 128 above 128) are still scrambled at E.
int32_t scramble_threshold(int32_t E);
// NAME as shown at E: until PROCESSINGMS each character above the threshold replaced by
// 32 + a draw in 0 .. 90 from G.
std::string scrambled_name(const std::string& NAME, int32_t E, std::mt19937& G);
// The formatted line of new-data row J at E; empty for a row that does not exist.
std::string newdata_line(int32_t J, int32_t E, std::mt19937& G);
// Count C as shown at E: from 0 up to C within PROCESSINGMS.
int32_t count_at(int32_t E, int32_t C);
// The formatted line of count row J at E; empty for a row that does not exist.
std::string exitus_line(int32_t J, int32_t E);
// Filled part of a processing bar W wide at E.
int32_t processing_width(int32_t E, int32_t W);
// The scramble's own generator, seeded from the interface clock so its noise changes every
// 128 ms; the general generator, which the background mission draws from, is left alone.
std::mt19937 scramble_generator(int32_t CLOCK);
// The title of the count list: the three column captions fitted into their columns.
std::string exitus_title();

// Content hooks of the two lists and the background hook of the processing bar.
void DRAW_LIST_CONTENT_NEWDATA(int32_t DIALOGOBJ);
void DRAW_LIST_CONTENT_EXITUS(int32_t DIALOGOBJ);
void DRAW_BUTTON_BG_PROCESSING(int32_t DIALOGOBJ);

// The screen's dialog procedure, run over a background mission after a won level (with
// AGAME.PLAYERLEVEL already advanced); leaves 1 in DIALOGINOUT to go on, 0 for the menu.
void DEBRIEFING();
