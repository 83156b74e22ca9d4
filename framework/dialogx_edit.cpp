// Text entry: the one-line edit line, the multi-line editor and the read-only text box.  An
// editor's text lives in an array of short strings, chunks of up to 255 bytes that only store
// it: the text is their concatenation up to the first empty one, "^" is a hard line break,
// and a word may run on from one chunk into the next.  Editors and text boxes wrap their text
// into display lines every time they are drawn.
//
// Text is Latin-1, one byte per glyph; the filters compare single bytes of that set.
#include <algorithm>
#include <string>
#include <string_view>

#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/kornum.h"
#include "framework/myinput.h"
#include "framework/mystringlist.h"
#include "framework/myview.h"

std::vector<int32_t> LINELIST, ROWLIST;

namespace {

constexpr int32_t KEY_BACKSPACE = 42;
constexpr int32_t KEY_HOME = 74;
constexpr int32_t KEY_DELETE = 76;
constexpr int32_t KEY_END = 77;
constexpr int32_t KEY_RIGHT = 79;
constexpr int32_t KEY_LEFT = 80;
constexpr int32_t KEY_DOWN = 81;
constexpr int32_t KEY_UP = 82;

constexpr size_t CHUNKLEN = SHORTSTRINGLEN;
constexpr int32_t SCROLLSTEP = 8;  // characters an edit line scrolls by

// Names: digits, letters, the German umlauts and sharp s, blank, "-" and "_".
constexpr std::string_view NAMECHARS =
    "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\xe4\xf6\xfc\xc4\xd6\xdc\xdf -_";
constexpr std::string_view DIGITS = "1234567890";
constexpr std::string_view SIGNEDDIGITS = "1234567890-";

bool accepted(int32_t CHARSWITCH, char C) {
    switch (CHARSWITCH) {
        case 1: return NAMECHARS.find(C) != std::string_view::npos;
        case 2: return DIGITS.find(C) != std::string_view::npos;
        case 3: return SIGNEDDIGITS.find(C) != std::string_view::npos;
        default: return true;
    }
}

int32_t vy(int32_t Y) { return VIEW.H - Y; }

int32_t len32(const std::string& S) { return static_cast<int32_t>(std::min<size_t>(S.size(), NOLINK)); }

// Index of the first character of S at which S, measured from its start, reaches PX pixels in
// the current font; -1 when S as a whole stays short of PX.
int32_t char_at(const std::string& S, int32_t PX) {
    if (TEXT_LENGTH(S) < PX) return -1;
    for (size_t i = 0; i < S.size(); i++)
        if (TEXT_LENGTH(S.substr(0, i + 1)) >= PX) return static_cast<int32_t>(i);
    return -1;
}

// ---- the chunked text of an editor or text box ----

int32_t chunk_n(const DIALOGOBJTYP& E) { return E.P != nullptr ? std::max(E.STRINGN, 0) : 0; }

// Chunks that hold text: those before the first empty one.
int32_t text_chunks(const DIALOGOBJTYP& E) {
    const int32_t n = chunk_n(E);
    for (int32_t k = 0; k < n; k++)
        if (E.P[k].empty()) return k;
    return n;
}

int64_t text_length(const DIALOGOBJTYP& E) {
    const int32_t t = text_chunks(E);
    int64_t n = 0;
    for (int32_t k = 0; k < t; k++) n += static_cast<int64_t>(E.P[k].size());
    return n;
}

std::string whole_text(const DIALOGOBJTYP& E) {
    const int32_t t = text_chunks(E);
    std::string s;
    for (int32_t k = 0; k < t; k++) s += E.P[k];
    return s;
}

// The place in the whole text of position (LINE, ROW); a chunk at or past the end of the
// text stands for the end.
int64_t offset_of(const DIALOGOBJTYP& E, int32_t LINE, int32_t ROW) {
    const int32_t t = text_chunks(E);
    if (LINE < 0) return 0;
    if (LINE >= t) return text_length(E);
    int64_t at = 0;
    for (int32_t k = 0; k < LINE; k++) at += static_cast<int64_t>(E.P[k].size());
    return at + std::clamp(ROW, 1, len32(E.P[LINE]) + 1) - 1;
}

// The position of place OFF: in the chunk that holds its character; the end of the text is
// just after the last character of the last chunk, (0, 1) for an empty text.
void position_of(const DIALOGOBJTYP& E, int64_t OFF, int32_t& LINE, int32_t& ROW) {
    const int32_t t = text_chunks(E);
    int64_t at = 0;
    for (int32_t k = 0; k < t; k++) {
        const int64_t n = static_cast<int64_t>(E.P[k].size());
        if (OFF < at + n) {
            LINE = k;
            ROW = static_cast<int32_t>(std::max<int64_t>(OFF - at, 0)) + 1;
            return;
        }
        at += n;
    }
    LINE = t > 0 ? t - 1 : 0;
    ROW = t > 0 ? len32(E.P[t - 1]) + 1 : 1;
}

int64_t cursor_offset(const DIALOGOBJTYP& E) { return offset_of(E, E.EDITLINE, E.EDITROW); }

void set_cursor(DIALOGOBJTYP& E, int64_t OFF) {
    OFF = std::clamp<int64_t>(OFF, 0, text_length(E));
    position_of(E, OFF, E.EDITLINE, E.EDITROW);
}

// The cursor inside the chunks and not beyond the text: a chunk past the first empty one, or a
// position past a chunk's end, is no place to type.
void settle_cursor(DIALOGOBJTYP& E) {
    const int32_t n = chunk_n(E);
    if (n == 0) {
        E.EDITLINE = 0;
        E.EDITROW = 1;
        return;
    }
    E.EDITLINE = std::clamp(E.EDITLINE, 0, n - 1);
    if (E.EDITLINE > text_chunks(E)) {
        set_cursor(E, text_length(E));
        return;
    }
    E.EDITROW = std::clamp(E.EDITROW, 1, len32(E.P[E.EDITLINE]) + 1);
}

// Chunks J and J + 1 fit into one.
bool pair_fits(const DIALOGOBJTYP& E, int32_t J) { return E.P[J].size() + E.P[J + 1].size() <= CHUNKLEN; }

// Room after chunk K: chunk J + 1 takes chunk J's text in front of its own, the chunks K + 1 ..
// J - 1 move one slot up, and chunk K + 1 is left empty.
bool free_after(DIALOGOBJTYP& E, int32_t K) {
    const int32_t n = chunk_n(E);
    int32_t j = K + 1;
    while (j + 1 < n && !pair_fits(E, j)) j++;
    if (j + 1 >= n) return false;
    E.P[j + 1] = E.P[j] + E.P[j + 1];
    for (int32_t m = j; m >= K + 2; m--) E.P[m] = std::move(E.P[m - 1]);
    E.P[K + 1].clear();
    return true;
}

// Room before chunk K: chunk J - 1 takes chunk J's text after its own, the chunks J + 1 ..
// K - 1 move one slot down, and chunk K - 1 is left empty.
bool free_before(DIALOGOBJTYP& E, int32_t K) {
    int32_t j = K - 1;
    while (j > 0 && !pair_fits(E, j - 1)) j--;
    if (j <= 0) return false;
    E.P[j - 1] += E.P[j];
    for (int32_t m = j; m <= K - 2; m++) E.P[m] = std::move(E.P[m + 1]);
    E.P[K - 1].clear();
    return true;
}

// The second half of full chunk K into the empty chunk K + 1; the cursor goes with its
// character.
void split_up(DIALOGOBJTYP& E, int32_t K) {
    const size_t h = E.P[K].size() / 2;
    E.P[K + 1] = E.P[K].substr(h);
    E.P[K].resize(h);
    if (E.EDITROW > static_cast<int32_t>(h)) {
        E.EDITLINE++;
        E.EDITROW -= static_cast<int32_t>(h);
    }
}

// The first half of full chunk K into the empty chunk K - 1.
void split_down(DIALOGOBJTYP& E, int32_t K) {
    const size_t h = E.P[K].size() / 2;
    E.P[K - 1] = E.P[K].substr(0, h);
    E.P[K].erase(0, h);
    if (E.EDITROW <= static_cast<int32_t>(h))
        E.EDITLINE--;
    else
        E.EDITROW -= static_cast<int32_t>(h);
}

}  // namespace

// ---- edit lines ----

void FORMAT_EDLINE(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    if (e.PEDIT == nullptr) return;
    const std::string& s = *e.PEDIT;
    // The field is the cell area: below the title row, or right of a title in front.
    int32_t x = 0, y = 0;
    GET_CELLAREAXY(DIALOGOBJ, x, y);
    const int32_t w = e.CELLW;
    e.EDITROW = std::clamp(e.EDITROW, 1, len32(s) + 1);

    if (e.FIRST > e.EDITROW) e.FIRST = e.EDITROW - SCROLLSTEP;
    e.FIRST = std::max(e.FIRST, 1);
    std::string t;
    bool cut = false;
    for (;;) {
        t = e.FIRST - 1 < len32(s) ? s.substr(static_cast<size_t>(e.FIRST - 1)) : std::string();
        t += ' ';
        cut = false;
        while (!t.empty() && TEXT_LENGTH(t) > w) {
            t.pop_back();
            cut = true;
        }
        if (e.FIRST + len32(t) > e.EDITROW) break;
        e.FIRST += SCROLLSTEP;
    }

    // The bar ends with the text; when all the rest fits, the blank added for the cursor is
    // not part of it.
    const int32_t barw = TEXT_LENGTH(cut ? t : t.substr(0, t.size() - 1));
    if (barw > 0) PBOX(x, vy(y), x + barw, vy(y + FONTH), C_CONTENT_SELECTED);
    PUT_TEXT(x, vy(y + FONTH), C_CONTENT_TXT, t);
    const int32_t c = e.EDITROW - e.FIRST;
    if (DIALOGEDITOBJ == DIALOGOBJ && c >= 0) {
        const size_t at = static_cast<size_t>(c);
        PBOX(x + TEXT_LENGTH(t.substr(0, at)), vy(y), x + TEXT_LENGTH(t.substr(0, at + 1)) + 1, vy(y + FONTH),
             C_CURSOR);
    }
}

void CLICK_EDLINE_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    int32_t ax = 0, ay = 0;
    GET_CELLAREAXY(DIALOGOBJ, ax, ay);
    const int32_t dx = MOUSEX - ax, dy = MOUSEY - ay;
    if (dx >= 0 && dy >= 0 && e.PEDIT != nullptr) {
        const std::string& s = *e.PEDIT;
        e.FIRST = std::clamp(e.FIRST, 1, len32(s) + 1);
        const std::string shown = s.substr(static_cast<size_t>(e.FIRST - 1));
        // Right of the text: the end; else before the first character that reaches the mouse.
        const int32_t i = char_at(shown, dx);
        e.EDITROW = i != -1 ? e.FIRST + i : len32(s) + 1;
    }
    DIALOGEDITOBJ = DIALOGOBJ;
    SOUNDPLAY(MOUSECLICKSOUND);
}

// ---- editors and text boxes ----

std::string CUTWORD_EDITOR(STRLISTPTR P, int32_t STRN, int32_t& CURSTR, int32_t& CURPOS) {
    std::string word;
    if (P == nullptr) return word;
    int32_t s = std::max(CURSTR, 0);
    size_t from = static_cast<size_t>(std::max(CURPOS, 1) - 1);
    while (s < STRN && !P[s].empty()) {
        const std::string& chunk = P[s];
        if (from < chunk.size()) {
            const size_t d = chunk.find_first_of(" ^", from);
            if (d != std::string::npos) {
                word.append(chunk, from, d - from + 1);
                if (d + 1 < chunk.size()) {
                    CURSTR = s;
                    CURPOS = static_cast<int32_t>(d) + 2;
                } else {
                    CURSTR = s + 1;
                    CURPOS = 1;
                }
                return word;
            }
            word.append(chunk, from);
        }
        s++;
        from = 0;
    }
    CURSTR = s;
    CURPOS = 1;
    return word;
}

void FORMAT_EDITOR(int32_t DIALOGOBJ, int32_t PRINT, STRLISTPTR TARGET, int32_t& TARGETN) {
    if (DIALOGOBJ < 0 || DIALOGOBJ >= DIALOGOBJMAXN) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    const bool input = DIALOGOBJ == DIALOGEDITOBJ && e.TYP == DLGEDITOR;
    const bool textbox = e.TYP == DLGTEXT;
    const bool draw = PRINT == 1;

    // Line FIRST starts at the cell area; the line before it stands above, clipped, and shows
    // while the text slides into place.
    int32_t y = e.Y + (e.NAME.empty() ? 0 : FONTH) - (e.FIRST > 0 ? FONTH : 0);
    if (draw) {
        int32_t ax = 0, ay = 0;
        GET_CELLAREAXY(DIALOGOBJ, ax, ay);
        dialog_gl.CLIPSTART(ax, vy(e.Y + e.H), std::max(e.X + e.W - ax, 0), std::max(e.Y + e.H - ay, 0));
    }
    CHANGE_FONT(e.FWIDTH, 0.5);
    const int32_t avail = e.W - 2 * e.TEXTMARGIN;
    const int32_t x = e.X + e.TEXTMARGIN;
    const int32_t strn = chunk_n(e);
    const int64_t cursor = input ? cursor_offset(e) : -1;
    std::vector<int64_t> starts;

    int32_t cs = 0, cp = 1;
    auto inside = [&] { return cs < strn && !e.P[cs].empty() && cp <= len32(e.P[cs]); };
    std::string word;
    bool pending = false;
    int64_t fetched = 0;    // characters fetched so far: where the next word starts
    int64_t wordstart = 0;  // where the pending rest of a word starts
    int32_t n = 0;
    while (inside() || pending) {
        std::string line;
        const int64_t linestart = pending ? wordstart : fetched;
        for (;;) {
            if (!pending) {
                if (!inside()) break;
                wordstart = fetched;
                word = CUTWORD_EDITOR(e.P, strn, cs, cp);
                fetched += static_cast<int64_t>(word.size());
                pending = true;
            }
            bool full = false;
            if (TEXT_LENGTH(line) + TEXT_LENGTH(word) < avail) {
                line += word;
                pending = false;
            } else {
                if (line.empty()) {
                    // A word wider than the line is broken between characters; every line
                    // takes at least one, however narrow the editor, even with no room at all.
                    size_t k = 0;
                    while (k < word.size() && (k == 0 || TEXT_LENGTH(line) < avail)) line += word[k++];
                    if (TEXT_LENGTH(line) >= avail && k > 1) {
                        line.pop_back();
                        k--;
                    }
                    word.erase(0, k);
                    wordstart += static_cast<int64_t>(k);
                    pending = !word.empty();
                }
                full = true;
            }
            if (!line.empty() && line.back() == '^') break;
            if (full) break;
        }
        const int64_t lineend = linestart + static_cast<int64_t>(line.size());
        const bool last = !inside() && !pending;
        // The line as shown: a text box does not show its break marks.
        std::string shown = line;
        if (textbox && !shown.empty() && shown.back() == '^') shown.pop_back();

        bool here = false;
        if (input) {
            starts.push_back(linestart);
            // A cursor after the last character, where typing at the end leaves it, stands at
            // the end of the last line.
            if ((cursor >= linestart && cursor < lineend) || (last && cursor >= lineend)) {
                here = true;
                e.PRINTLINE = n;
                e.PRINTROW = static_cast<int32_t>(std::min(cursor, lineend) - linestart) + 1;
            }
        }
        if (draw && n >= static_cast<int64_t>(e.FIRST) - 1 && n <= static_cast<int64_t>(e.FIRST) + e.VIEWN) {
            const int32_t row = y + ROUND_INT(FONTH * e.SCROLLOFS);
            PUT_TEXT(x, vy(row + FONTH), C_CONTENT_TXT, shown);
            if (here) {
                const size_t c = static_cast<size_t>(e.PRINTROW - 1);
                const std::string under = shown + " ";
                PBOX(x + TEXT_LENGTH(under.substr(0, c)), vy(row), x + TEXT_LENGTH(under.substr(0, c + 1)) + 1,
                     vy(row + FONTH), C_CURSOR);
            }
            y += FONTH;
        }
        if (PRINT == 2 && TARGET != nullptr && n < TARGETN) TARGET[n] = short_text(shown);
        n++;
    }

    e.N = n;
    e.FIRSTMAX = e.N - e.VIEWN;
    if (PRINT == 2) TARGETN = std::min(TARGETN, e.N);
    if (input) {
        if (n == 0) {
            e.PRINTLINE = 0;
            e.PRINTROW = 1;
        }
        starts.push_back(text_length(e));
        LINELIST.resize(starts.size());
        ROWLIST.resize(starts.size());
        for (size_t k = 0; k < starts.size(); k++) position_of(e, starts[k], LINELIST[k], ROWLIST[k]);
        if (FOLLOW_CURSOR) {
            e.FIRST = std::min(e.FIRST, e.PRINTLINE);
            if (e.FIRST + e.VIEWN <= e.PRINTLINE) e.FIRST = e.PRINTLINE - e.VIEWN + 1;
            e.FIRST = std::max(std::min(e.FIRST, e.FIRSTMAX), 0);
            FOLLOW_CURSOR = false;
        }
    }
    // The scroll bar follows a text that grew or shrank.
    if (dialog_valid(e.CONTROLOBJ) && DIALOGOBJARRAY[e.CONTROLOBJ].TYP == DLGSLIDEBAR &&
        DIALOGOBJARRAY[e.CONTROLOBJ].PBOUND == DIALOGOBJ)
        ADJUST_SLIDER(e.CONTROLOBJ);

    if (draw) dialog_gl.CLIPEND();
    RECHANGE_FONT();
}

void PRINT_EDITOR(int32_t ID, STRLISTPTR TARGET, int32_t& TARGETN) {
    const int32_t i = FIND_OBJ(ID);
    if (i == -1) return;
    // Not as the text-input element: the cursor bookkeeping stays as the last drawing left it.
    const int32_t edit = DIALOGEDITOBJ;
    DIALOGEDITOBJ = -1;
    FORMAT_EDITOR(i, 2, TARGET, TARGETN);
    DIALOGEDITOBJ = edit;
}

void CLICK_EDITOR_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    int32_t ax = 0, ay = 0;
    GET_CELLAREAXY(DIALOGOBJ, ax, ay);
    const int32_t dx = MOUSEX - ax, dy = MOUSEY - ay;
    DIALOGEDITOBJ = DIALOGOBJ;
    if (dx >= 0 && dy >= 0 && e.P != nullptr && e.TYP == DLGEDITOR) {
        // The line starts of this editor as it stands now: another editor may have had the
        // typed text until this click.
        int32_t none = 0;
        FORMAT_EDITOR(DIALOGOBJ, 0, nullptr, none);
        if (e.N <= 0) {
            e.EDITLINE = 0;
            e.EDITROW = 1;
            e.PRINTLINE = 0;
            e.PRINTROW = 1;
        } else {
            CHANGE_FONT(e.FWIDTH, 0.5);
            const int32_t line = std::min(dy / std::max(e.CELLH, 1) + e.FIRST, e.N - 1);
            e.PRINTLINE = line;
            const int64_t from = offset_of(e, LINELIST[static_cast<size_t>(line)], ROWLIST[static_cast<size_t>(line)]);
            const int64_t to =
                offset_of(e, LINELIST[static_cast<size_t>(line) + 1], ROWLIST[static_cast<size_t>(line) + 1]);
            const std::string t = whole_text(e).substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
            // The text stands TEXTMARGIN right of the cell area.
            const int32_t px = dx - e.TEXTMARGIN;
            const int32_t i = char_at(t, px);
            // Right of a line: on its last character, the blank or break that ends it; the
            // text's last line has none, so the cursor goes after its end.
            const int64_t past = line == e.N - 1 ? to : to - 1;
            set_cursor(e, i != -1 ? from + i : past);
            RECHANGE_FONT();
        }
        FOLLOW_CURSOR = true;
    }
    SOUNDPLAY(MOUSECLICKSOUND);
}

void SHIFT_LINES(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    const int32_t n = chunk_n(e);
    int32_t w = 0;
    int32_t line = e.EDITLINE, row = e.EDITROW;
    for (int32_t r = 0; r < n; r++) {
        if (e.P[r].empty()) {
            // An empty chunk under the cursor: the cursor stays before the text that follows.
            if (r == e.EDITLINE) {
                line = w;
                row = 1;
            }
            continue;
        }
        if (r == e.EDITLINE) line = w;
        if (r != w) {
            e.P[w] = std::move(e.P[r]);
            e.P[r].clear();
        }
        w++;
    }
    if (n > 0) {
        e.EDITLINE = std::min(line, n - 1);
        e.EDITROW = row;
    }
}

void DIVIDE_STRING(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    const int32_t n = chunk_n(e);
    const int32_t k = e.EDITLINE;
    if (k < 0 || k >= n || e.P[k].size() < CHUNKLEN) return;
    // Room on the side with more chunks first; when that side has no pair to merge, the other
    // side, and at last an empty chunk right after the full one (the last chunk of the array
    // has no neighbour to merge with).
    const bool upper = k <= n / 2;
    if (upper ? free_after(e, k) : free_before(e, k)) {
        upper ? split_up(e, k) : split_down(e, k);
    } else if (upper ? free_before(e, k) : free_after(e, k)) {
        upper ? split_down(e, k) : split_up(e, k);
    } else if (k + 1 < n && e.P[k + 1].empty()) {
        split_up(e, k);
    }
}

// ---- typed text and editing keys ----

namespace {

void edline_keys(DIALOGOBJTYP& E) {
    if (E.PEDIT == nullptr) {
        READKEY();
        return;
    }
    std::string& s = *E.PEDIT;
    E.EDITROW = std::clamp(E.EDITROW, 1, len32(s) + 1);
    const char c = READKEY();
    if (c != 0) {
        // A full line or a filtered character takes the key without a change.
        if (len32(s) < E.N && s.size() < SHORTSTRINGLEN && accepted(E.CHARSWITCH, c)) {
            s.insert(static_cast<size_t>(E.EDITROW - 1), 1, c);
            E.EDITROW++;
        }
        return;
    }
    if (KEYDOWN <= 0) return;
    if (FETCH_KEY(KEY_BACKSPACE, true) && E.EDITROW > 1) {
        E.EDITROW--;
        s.erase(static_cast<size_t>(E.EDITROW - 1), 1);
    }
    if (FETCH_KEY(KEY_DELETE, true) && len32(s) >= E.EDITROW) s.erase(static_cast<size_t>(E.EDITROW - 1), 1);
    if (FETCH_KEY(KEY_HOME, true)) E.EDITROW = 1;
    if (FETCH_KEY(KEY_END, true)) E.EDITROW = len32(s) + 1;
    if (FETCH_KEY(KEY_LEFT, true) && E.EDITROW > 1) E.EDITROW--;
    if (FETCH_KEY(KEY_RIGHT, true) && len32(s) >= E.EDITROW) E.EDITROW++;
}

// A typed character at the cursor; refused when the cursor's chunk is full and no room can be
// made, so that nothing stored is lost.
void editor_type(int32_t I, char C) {
    DIALOGOBJTYP& e = DIALOGOBJARRAY[I];
    settle_cursor(e);
    if (e.P[e.EDITLINE].size() >= CHUNKLEN) {
        DIVIDE_STRING(I);
        if (e.P[e.EDITLINE].size() >= CHUNKLEN) return;
    }
    e.P[e.EDITLINE].insert(static_cast<size_t>(e.EDITROW - 1), 1, C);
    e.EDITROW++;
}

// The line starts of the editor as its text stands now.
int64_t line_start(const DIALOGOBJTYP& E, int32_t L) {
    if (LINELIST.empty() || ROWLIST.size() != LINELIST.size()) return 0;
    const size_t k = static_cast<size_t>(std::clamp(L, 0, static_cast<int32_t>(LINELIST.size()) - 1));
    return offset_of(E, LINELIST[k], ROWLIST[k]);
}

void relayout(int32_t I) {
    int32_t none = 0;
    FORMAT_EDITOR(I, 0, nullptr, none);
}

void editor_keys(int32_t I) {
    DIALOGOBJTYP& e = DIALOGOBJARRAY[I];
    if (chunk_n(e) == 0) {
        READKEY();
        return;
    }
    const char c = READKEY();
    if (c != 0) {
        editor_type(I, c);
        FOLLOW_CURSOR = true;
        return;
    }
    if (KEYDOWN <= 0) return;

    if (FETCH_KEY(KEYRETURN, true)) {
        editor_type(I, '^');
        FOLLOW_CURSOR = true;
    }
    if (FETCH_KEY(KEY_BACKSPACE, true)) {
        settle_cursor(e);
        if (e.EDITROW > 1) {
            e.EDITROW--;
            e.P[e.EDITLINE].erase(static_cast<size_t>(e.EDITROW - 1), 1);
        } else if (e.EDITLINE > 0 && !e.P[e.EDITLINE - 1].empty()) {
            e.P[e.EDITLINE - 1].pop_back();
        }
        SHIFT_LINES(I);
        FOLLOW_CURSOR = true;
    }
    if (FETCH_KEY(KEY_DELETE, true)) {
        settle_cursor(e);
        const int32_t n = chunk_n(e);
        auto next_text = [&] { return e.EDITLINE + 1 < n && !e.P[e.EDITLINE + 1].empty(); };
        // Just after a chunk's end is the same place as the start of the next chunk.
        if (e.EDITROW == len32(e.P[e.EDITLINE]) + 1 && next_text()) {
            e.EDITLINE++;
            e.EDITROW = 1;
        }
        std::string& chunk = e.P[e.EDITLINE];
        const int32_t len = len32(chunk);
        if (e.EDITROW == len) {
            // The text's very last character stays.
            if (next_text()) {
                chunk.pop_back();
                e.EDITLINE++;
                e.EDITROW = 1;
            }
        } else if (e.EDITROW < len) {
            chunk.erase(static_cast<size_t>(e.EDITROW - 1), 1);
        }
        SHIFT_LINES(I);
        FOLLOW_CURSOR = true;
    }
    if (FETCH_KEY(KEY_HOME, true)) {
        relayout(I);
        set_cursor(e, line_start(e, e.PRINTLINE));
        FOLLOW_CURSOR = true;
    }
    if (FETCH_KEY(KEY_END, true)) {
        relayout(I);
        if (e.PRINTLINE < e.N) set_cursor(e, std::max<int64_t>(line_start(e, e.PRINTLINE + 1) - 1, 0));
        FOLLOW_CURSOR = true;
    }
    if (FETCH_KEY(KEY_UP, true)) {
        relayout(I);
        if (e.PRINTLINE > 0) {
            const int64_t stop = line_start(e, e.PRINTLINE);
            int64_t at = line_start(e, e.PRINTLINE - 1);
            for (int32_t k = 1; k < e.PRINTROW && at < stop; k++) at++;
            if (at == stop) at--;
            set_cursor(e, at);
        }
        FOLLOW_CURSOR = true;
    }
    if (FETCH_KEY(KEY_LEFT, true)) {
        settle_cursor(e);
        e.EDITROW--;
        if (e.EDITROW < 1) {
            if (e.EDITLINE > 0) {
                e.EDITLINE--;
                e.EDITROW = len32(e.P[e.EDITLINE]);
            } else {
                e.EDITROW = 1;
            }
        }
        FOLLOW_CURSOR = true;
    }
    if (FETCH_KEY(KEY_RIGHT, true)) {
        settle_cursor(e);
        const int32_t n = chunk_n(e);
        const int32_t len = len32(e.P[e.EDITLINE]);
        if (e.EDITROW + 1 <= len) {
            e.EDITROW++;
        } else if (e.EDITLINE + 1 < n && !e.P[e.EDITLINE + 1].empty()) {
            e.EDITLINE++;
            e.EDITROW = 1;
        } else {
            // Right does not pass the text's last character, nor step back from the end.
            e.EDITROW = std::max(e.EDITROW, std::max(len, 1));
        }
        FOLLOW_CURSOR = true;
    }
    if (FETCH_KEY(KEY_DOWN, true)) {
        relayout(I);
        if (e.PRINTLINE < e.N - 1) {
            const int64_t stop = line_start(e, e.PRINTLINE + 2);
            int64_t at = line_start(e, e.PRINTLINE + 1);
            for (int32_t k = 1; k < e.PRINTROW && at < stop; k++) at++;
            if (at >= stop) at--;
            set_cursor(e, at);
        }
        FOLLOW_CURSOR = true;
    }
}

}  // namespace

void dialog_text_keys(int32_t I) {
    if (!dialog_valid(I)) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[I];
    if (e.TYP == DLGEDLINE)
        edline_keys(e);
    else if (e.TYP == DLGEDITOR)
        editor_keys(I);
}
