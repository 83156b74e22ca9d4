// The database screen: what the player has recorded, items by class with picture, description,
// properties and the recipe list, and enemies by class over their showcase missions.  The rows
// and lines it shows are computed apart from the toolkit, so tests read them without drawing.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Element ids.
enum TDATAID : int32_t {
    DATA_TABS = 1,
    DATA_BACK = 2,
    DATA_CLASSES = 3,
    DATA_RECIPESCROLL = 4,
    DATA_ENEMYLIST = 5,
    DATA_ENEMYSCROLL = 6,
    DATA_ITEMLIST = 7,
    DATA_ITEMSCROLL = 8,
    DATA_RECIPELIST = 9,
    DATA_PICTURE = 100,  // also the recipe headline
    DATA_DESC = 101,
    DATA_PROPS = 102
};
enum TDATATAB : int32_t { DATATAB_ITEMS, DATATAB_ENEMIES };
constexpr int32_t DATATABN = 2;
constexpr int32_t DATAITEMCLASSN = 6;  // armour is not shown
constexpr int32_t DATAROWNONE = 255;
constexpr int32_t DATACODE_LEAVE = -1;  // the back button
// The toolkit blocks rows by a 64-bit mask: a longer list could offer unrecorded rows.
constexpr int32_t DATAROWMAXN = 64;

// The screen's position, kept by the main loop in DIALOGINOUT between runs: bits 16 .. 23 the
// tab, 8 .. 15 the class, 0 .. 7 the row (DATAROWNONE none).
struct DATACODETYP {
    int32_t TAB = DATATAB_ITEMS;
    int32_t CLASS = 0;
    int32_t ROW = DATAROWNONE;
};
int32_t pack_data_code(const DATACODETYP& C);
// The three fields as they are.
DATACODETYP unpack_data_code(int32_t CODE);
// As the screen reads it: a tab other than enemies is the items tab; a class outside the tab's
// classes or a row beyond the class's list is class 0, row none.
DATACODETYP checked_data_code(int32_t CODE);

// The classes of tab TAB and the entries (items or enemies) of class CLS in file order.
int32_t data_class_count(int32_t TAB);
std::vector<int32_t> data_class_entries(int32_t TAB, int32_t CLS);

// The rows of a class list: recorded entries readable, the others scrambled and blocked.
struct DATAROWSTYP {
    std::string TEXT[DATAROWMAXN];
    int32_t ENTRY[DATAROWMAXN] = {};  // item or enemy; -1 for a blocked row
    int32_t N = 0;
    uint64_t BLOCKED = 0;
};
// A class of more than DATAROWMAXN entries is cut there with one warning.
DATAROWSTYP data_rows(int32_t TAB, int32_t CLS, std::mt19937& G);
// The selection of ROW moved past blocked rows; DATAROWNONE when none is left.
int32_t data_selection(const DATAROWSTYP& R, int32_t ROW);

// Every character of NAME replaced by 32 + a draw in 0 .. 90 of G.
std::string data_scrambled(const std::string& NAME, std::mt19937& G);
// The property lines of item I (label, tab code, value, column code); none for most classes.
std::vector<std::string> property_lines(int32_t I);
// Recipe R as a row of the recipe list, with item SELECTED (-1 none) highlighted; a product or
// ingredient the recipe file did not define shows "?".
std::string recipe_row(int32_t R, int32_t SELECTED, std::mt19937& G);

// The scramble's own generator: the background mission draws from the general one.
std::mt19937& data_generator();

// The dialog procedure and its content hooks (the element's table index).
void DO_DATA();
void DRAW_LIST_CONTENT_DATA(int32_t DIALOGOBJ);
void DRAW_TEXT_CONTENT_DATA(int32_t DIALOGOBJ);
