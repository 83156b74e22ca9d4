// The credits screen: the lines of the credits file as a scrollable list with headings and
// sub-headings, read afresh each time the screen opens.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t CREDITS_LIST = 0, CREDITS_SCROLL = 1, CREDITS_BACK = 2;

// A line of the file as a row: "#" a heading, ">" a sub-heading, anything else plain, an empty
// line a blank row.
std::string credits_row(const std::string& LINE);
// The file's rows into TEXTBUFF (TEXTBUFFN from 0); a file longer than TEXTBUFF stops there
// with a warning.  A file that cannot be opened is fatal.
void read_credits();

// The dialog procedure.
void DO_CREDITS();
