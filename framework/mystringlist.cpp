/*
 * Fills, searches and joins string lists whose count N is kept beside the vector and may be
 * changed by callers. The filling functions first bring the vector in line with N, then check the
 * limit, and set N only once the entries are in. Folder and file readers gather new entries in a
 * separate vector, so going over the limit adds none of them. The searches and the text form
 * change nothing and stop at the smaller of N and the vector's size.
 */
#include "framework/mystringlist.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "framework/myerror.h"
#include "framework/textfile.h"

namespace {

// A list beyond its capacity, or memory that cannot be had, is fatal; after a fatal error on a
// worker the operation stops and the list keeps the entries it had.
bool room_for(size_t TOTAL) { return TOTAL <= static_cast<size_t>(STRLISTMAXN); }

void over_limit() { DOERROR("stringlist reaching limit of " + std::to_string(STRLISTMAXN)); }

void out_of_memory() { DOERROR("stringlist out of memory"); }

void clear_list(STRINGLIST& SL) {
    SL.LIST.clear();
    SL.N = 0;
}

// A caller may have set N itself; the entries follow it.
void follow_count(STRINGLIST& SL) {
    // With 5 entries, N = 3 drops the last two and N = 7 adds two empty ones; a negative N empties
    // the list.
    if (SL.N < 0) SL.N = 0;
    SL.LIST.resize(static_cast<size_t>(SL.N));
}

// A const list cannot be resized to match N, so the smaller number keeps loops inside the vector.
// A negative N makes them run zero times.
int32_t used(const STRINGLIST& SL) { return std::min<int32_t>(SL.N, static_cast<int32_t>(SL.LIST.size())); }

}  // namespace

std::string short_text(const std::string& S) { return S.size() > STRLISTLEN ? S.substr(0, STRLISTLEN) : S; }

void GET_STRINGLIST(STRINGLIST& SL, int32_t N, bool APPEND) {
    if (!APPEND) clear_list(SL);
    follow_count(SL);
    // Without APPEND, an N of 0 therefore just empties the list. Otherwise N empty entries are
    // added: 4 entries and N = 3 with APPEND give 7.
    if (N <= 0) return;
    size_t total = SL.LIST.size() + static_cast<size_t>(N);
    if (!room_for(total)) {
        over_limit();
        return;
    }
    try {
        SL.LIST.resize(total);
    } catch (const std::bad_alloc&) {
        out_of_memory();
        return;
    }
    SL.N = static_cast<int32_t>(total);
}

void GET_STRINGLIST_FROM_DIR(const std::string& DIRNAME, const std::string& EXT, STRINGLIST& SL, bool APPEND,
                             bool CUT) {
    // Tested before clearing, so a refused folder leaves the list untouched.
    if (!text_safe_folder(DIRNAME)) {
        DOERROR("folder leaves the data tree: " + DIRNAME);
        return;
    }
    if (!APPEND) clear_list(SL);
    follow_count(SL);
    std::vector<std::string> added;
    try {
        std::unordered_set<std::string> known(SL.LIST.begin(), SL.LIST.end());
        for (const std::string& file : text_list_folder(DIRNAME, EXT)) {
            std::string name = file;
            // Only the last extension goes: "a.b.txt" becomes "a.b". A name without a dot stays
            // whole, since rfind then gives npos, and ".txt" becomes empty and is skipped below.
            if (CUT) name = name.substr(0, name.rfind('.'));
            name = short_text(name);
            // Duplicates are judged on the cut and shortened name, against both the old entries
            // and those added in this call.
            if (name.empty() || !known.insert(name).second) continue;
            added.push_back(name);
        }
        if (added.empty()) return;
        if (!room_for(SL.LIST.size() + added.size())) {
            over_limit();
            return;
        }
        SL.LIST.insert(SL.LIST.end(), added.begin(), added.end());
    } catch (const std::bad_alloc&) {
        out_of_memory();
        return;
    }
    SL.N = static_cast<int32_t>(SL.LIST.size());
}

void GET_STRINGLIST_FROM_FILE(int32_t FILEID, int32_t OFS, STRINGLIST& SL, bool APPEND) {
    // A file that cannot be opened leaves the list as it was, even without APPEND.
    if (TEXT_OPENREAD(FILEID) != 0) return;
    if (!APPEND) clear_list(SL);
    follow_count(SL);
    std::vector<std::string> lines;
    try {
        while (!TEXT_EOF(FILEID)) {
            TEXT_READLN(FILEID);
            if (TEXT_LASTLINE.find("//") != std::string::npos) continue;
            // OFS counts only lines that passed the "//" test: with OFS 1, the lines "// x", "a",
            // "b" yield just "b".
            if (OFS > 0) {
                OFS--;
                continue;
            }
            lines.push_back(short_text(TEXT_LASTLINE));
            // Checked per line, so an oversized file is given up at the first line too many
            // instead of being read to its end.
            if (!room_for(SL.LIST.size() + lines.size())) {
                TEXT_CLOSE(FILEID);
                over_limit();
                return;
            }
        }
        TEXT_CLOSE(FILEID);
        SL.LIST.insert(SL.LIST.end(), lines.begin(), lines.end());
    } catch (const std::bad_alloc&) {
        TEXT_CLOSE(FILEID);
        out_of_memory();
        return;
    }
    SL.N = static_cast<int32_t>(SL.LIST.size());
}

void FREE_STRINGLIST(STRINGLIST& SL) {
    // Swapping with an empty vector gives the memory back, which clear() alone would not do.
    std::vector<std::string>().swap(SL.LIST);
    SL.N = 0;
}

int32_t SEARCH_STRINGLIST(const STRINGLIST& SL, const std::string& S) {
    // Empty entries can exist in a list but are never found by this search.
    if (S.empty()) return -1;
    for (int32_t i = 0, n = used(SL); i < n; i++)
        if (SL.LIST[static_cast<size_t>(i)] == S) return i;
    return -1;
}

int32_t SEARCH_STRINGLIST(const STRINGLIST& SL, const std::string& S, int32_t INDEX) {
    // An empty S would be contained in any entry, so it counts as not found. To continue after a
    // hit, pass its index plus 1; an INDEX past the end gives -1.
    if (S.empty()) return -1;
    for (int32_t i = INDEX < 0 ? 0 : INDEX, n = used(SL); i < n; i++)
        if (SL.LIST[static_cast<size_t>(i)].find(S) != std::string::npos) return i;
    return -1;
}

std::string STRINGLIST_TEXT(const STRINGLIST& SL) {
    std::string text;
    for (int32_t i = 0, n = used(SL); i < n; i++) {
        text += SL.LIST[static_cast<size_t>(i)];
        text += "\r\n";
    }
    return text;
}
