// Formatted lines: list entries, value fields, dragged items and tooltip lines are plain texts
// or rows of columns with their own width, alignment, colour and number template; and the two
// helpers that fit a text to a pixel width.
#include <string>
#include <string_view>

#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/myerror.h"
#include "framework/mystringlist.h"
#include "framework/myview.h"

// Texts the toolkit cuts are cut as string list entries are.
static_assert(SHORTSTRINGLEN == STRLISTLEN);

namespace {

// Number templates: digits, "." and blank have one width in our fonts, so a right-aligned
// amount or count sits exactly over its template.  The currency sign is one Latin-1 byte,
// as in every amount text the program builds.
const std::string SAREF = " 000.000.000 \xa4";
const std::string SCREF = " 00";

// One warning per malformed line, so that a broken text drawn every frame does not flood the
// log.
constexpr int32_t WARNEDMAXN = 64;
std::string warned[WARNEDMAXN];
int32_t warnedn = 0;

void warn_malformed(const std::string& S) {
    for (int32_t i = 0; i < warnedn; i++)
        if (warned[i] == S) return;
    if (warnedn < WARNEDMAXN) warned[warnedn++] = S;
    DOWARNING("malformed formatted line: " + S);
}

struct column_code {
    int32_t align = -1;  // -1 left, 0 middle, 1 right
    const std::string* templ = nullptr;
    const COLORTYP* color = nullptr;  // nullptr: the line's base colour
    bool shrink = false;
    int32_t width = 0;
    bool valid = true;
};

// Reads a column code letter by letter in its fixed order; whatever is left must be the width.
column_code read_code(std::string_view CODE) {
    column_code c;
    size_t k = 0;
    auto next_is = [&](char CH) {
        if (k < CODE.size() && CODE[k] == CH) {
            k++;
            return true;
        }
        return false;
    };
    if (next_is('R'))
        c.align = 1;
    else if (next_is('M'))
        c.align = 0;
    if (next_is('A'))
        c.templ = &SAREF;
    else if (next_is('C'))
        c.templ = &SCREF;
    if (next_is('g'))
        c.color = &C_BAR_NEUTRAL;
    else if (next_is('b'))
        c.color = &C_BAR_WRECK;
    else if (next_is('o'))
        c.color = &C_MENU_EDGE;
    else if (next_is('w'))
        c.color = &C_CONTENT_TXT;
    c.shrink = next_is('*');
    // With a template the column is as wide as the template, whatever follows.
    if (c.templ != nullptr) return c;
    const std::string_view digits = CODE.substr(k);
    // Nine digits at most: no width of a screen overflows, no text overflows the reader.
    if (digits.empty() || digits.size() > 9) {
        c.valid = false;
        return c;
    }
    for (char ch : digits) {
        if (ch < '0' || ch > '9') {
            c.valid = false;
            return c;
        }
        c.width = c.width * 10 + (ch - '0');
    }
    return c;
}

}  // namespace

int32_t PRINT_FORMSTR(int32_t X, int32_t Y, int32_t CELLW, const std::string& S, const COLORTYP& COL, bool PRINT) {
    const int32_t row = VIEW.H - (Y + FONTH);
    if (S.find('{') == std::string::npos) {
        if (!PRINT) return TEXT_LENGTH(S);
        const std::string shown = SHORTEN_STRING(S, "", CELLW);
        PUT_TEXT(X, row, COL, shown);
        return TEXT_LENGTH(shown);
    }

    int32_t x = 0;
    bool malformed = false;
    size_t at = 0;
    while (at < S.size()) {
        const size_t open = S.find('{', at);
        const size_t close = open == std::string::npos ? std::string::npos : S.find('}', open + 1);
        if (close == std::string::npos) {
            // Text after the last column, or a code that is never closed: no column.
            malformed = true;
            break;
        }
        std::string t = S.substr(at, open - at);
        const column_code c = read_code(std::string_view(S).substr(open + 1, close - open - 1));
        at = close + 1;
        if (!c.valid) {
            malformed = true;
            continue;
        }
        int32_t w = c.width;
        if (c.templ != nullptr) {
            w = TEXT_LENGTH(*c.templ);
        } else if (c.shrink) {
            const int32_t tw = TEXT_LENGTH(t);
            if (tw < w) w = tw;
        }
        if (PRINT) {
            t = SHORTEN_STRING(t, "", w);
            const int32_t tw = TEXT_LENGTH(t);
            if (c.templ != nullptr && t.size() < c.templ->size()) {
                const std::string lead = c.templ->substr(0, c.templ->size() - t.size());
                const int32_t lx = c.align < 0    ? X + x
                                   : c.align == 0 ? X + x + half_floor(w - tw)
                                                  : X + x + w - TEXT_LENGTH(*c.templ);
                PUT_TEXT(lx, row, C_GRAY4, lead);
            }
            const int32_t tx = c.align < 0 ? X + x : c.align == 0 ? X + x + half_floor(w - tw) : X + x + w - tw;
            PUT_TEXT(tx, row, c.color != nullptr ? *c.color : COL, t);
        }
        x += w;
    }
    if (malformed) warn_malformed(S);
    return x;
}

std::string SHORTEN_STRING(const std::string& S1, const std::string& S2, int32_t W) {
    std::string s1 = S1;
    if (TEXT_LENGTH(s1 + S2) <= W) return short_text(s1 + S2);
    const std::string s2 = "..." + S2;
    // At least one character goes once the text does not fit, so even a single one gives way
    // to the dots.
    do {
        if (!s1.empty()) s1.pop_back();
    } while (s1.size() > 1 && TEXT_LENGTH(s1 + s2) > W);
    return short_text(s1 + s2);
}

std::string FILL_STRING(const std::string& S, int32_t W, bool LEFT) {
    if (TEXT_LENGTH(S) >= W) return S;
    // Blanks of no width could never fill anything.
    if (TEXT_LENGTH(" ") <= 0) return S;
    std::string s = S;
    while (s.size() < SHORTSTRINGLEN) {
        std::string wider = LEFT ? " " + s : s + " ";
        if (TEXT_LENGTH(wider) > W) break;
        s = std::move(wider);
    }
    return s;
}

void reset_formstr_warnings() {
    for (int32_t i = 0; i < warnedn; i++) warned[i].clear();
    warnedn = 0;
}
