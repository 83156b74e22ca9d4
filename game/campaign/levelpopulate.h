// The level builder's population of a laid-out level template in TEMPMISSION: the selection
// rules of the region "SHIP", one variant per alternative group, the level's items dealt to the
// item placeholders, and the removal of every object named "deleteme".
#pragma once
#include <cstdint>
#include <string>

#include "model/items.h"
#include "model/kormission.h"

struct TOBJSPAWNER {  // one listed object
    int32_t WAVENR = 0, OBJNR = 0;
    std::string MATCH;  // item placeholders: the text an item's name must contain
};
// Every object of every region, so the list can never overflow.
constexpr int32_t OBJSPAWNERMAXN = WAVEMAXN * WOBJMAXN;

extern const std::string ITEMPLACEHOLDERMODEL;  // "sh_sonstige_item_placeholder"
extern const std::string DELETEMENAME;          // "deleteme"

// The level's item list is read through a hook, so a test can deal a list of its own; reset by
// assigning a fresh record.
using LEVELITEMREADER = void (*)(int32_t LVL);
struct LEVELPOPULATE_HOOKS {
    LEVELITEMREADER read_levelitems = READ_ITEMLEVELINFO;
};
extern LEVELPOPULATE_HOOKS LEVELPOPULATEHOOKS;

// All four steps in order for level LVL.  Draws from the general generator, reseeded from the
// clock before each of the first three steps.  A template without a region "SHIP" is a fatal
// error; on the builder's thread that only flags it, so the caller tests ISERROR.
void POPULATE_LEVEL(int32_t LVL);

// The steps one by one, for the tests and the benchmark.  Each reseeds as POPULATE_LEVEL does.
// SELECT_SHIPS returns false after the fatal error.
bool SELECT_SHIPS();
void CHOOSE_ALTERNATIVES();
void DEAL_LEVELITEMS(int32_t LVL);
void DELETE_MARKED_OBJECTS();
