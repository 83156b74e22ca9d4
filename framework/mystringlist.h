// String lists: the game's name tables.  An entry's index is the number by which the rest of
// the program refers to the thing named, so entries are only ever appended, never sorted or
// removed one by one.  Entries are short texts, cut to 255 bytes when the getters store them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t STRLISTMAXN = 100000;  // entries of one list
constexpr size_t STRLISTLEN = 255;       // bytes of one entry

struct STRINGLIST {
    int32_t N = 0;                  // entries; always LIST.size()
    std::vector<std::string> LIST;  // the entries; a copy of the record copies them
};

// Grows SL by N empty entries for the caller to fill (after emptying it unless APPEND).
void GET_STRINGLIST(STRINGLIST& SL, int32_t N, bool APPEND);
// Adds the names of the plain files DIRNAME/*.EXT in byte order (without the extension when
// CUT), each name once and only when not yet in SL.  A missing folder adds nothing.
void GET_STRINGLIST_FROM_DIR(const std::string& DIRNAME, const std::string& EXT, STRINGLIST& SL, bool APPEND, bool CUT);
// Adds the non-comment lines of the file of entry FILEID, skipping the first OFS of them.  An
// unreadable file leaves SL as it was, not even emptied.
void GET_STRINGLIST_FROM_FILE(int32_t FILEID, int32_t OFS, STRINGLIST& SL, bool APPEND);
void FREE_STRINGLIST(STRINGLIST& SL);
// Index of the first entry equal to S; -1 when there is none or S is empty.
int32_t SEARCH_STRINGLIST(const STRINGLIST& SL, const std::string& S);
// Index of the first entry at INDEX or later that contains S; -1 when none or S is empty.
int32_t SEARCH_STRINGLIST(const STRINGLIST& SL, const std::string& S, int32_t INDEX);
// Every entry followed by CR LF.
std::string STRINGLIST_TEXT(const STRINGLIST& SL);

// S cut to the length of an entry; for callers that fill entries themselves.
std::string short_text(const std::string& S);
