// Formatted lines and word wrapping: what a line of columns draws and measures (alignment,
// number templates with their grey digits, colour letters, shortening, malformed column
// codes), the two fitting helpers, and the display lines an editor and a text box make of a
// text, also when its words run across the storage chunks.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogx_looks.h"
#include "framework/myerror.h"

using namespace dialogtest;

namespace {

using TextTest = LooksTest;

// Must differ in value from the named colours used below, because a drawn colour is recognised by
// its value.
const COLORTYP BASE{0.9f, 0.8f, 0.7f, 1};

struct shown {
    int32_t dx;  // from the line's X
    std::string text;
    // One of the colours listed in the test, or null if the drawn colour matches none; it is
    // compared by address.
    const COLORTYP* color;
    bool operator==(const shown&) const = default;
};

// Every glyph is 8 wide: "abc" 24, "..." 24, " 00" 24, the amount template 112.
TEST_F(TextTest, FormattedLinesDrawTheirColumnsAndReportTheirWidth) {
    struct line_case {
        const char* name;
        std::string s;
        // Limits a plain text without columns; the cases with columns pass 0 here.
        int32_t cellw;
        // Differs from the drawn width only when a plain text is cut: "Hello world" measures 11 *
        // 8 = 88, but "Hell..." is drawn 7 * 8 = 56 wide.
        int32_t measured;  // PRINT false
        int32_t drawn;     // PRINT true
        std::vector<shown> texts;
    };
    // In "Name{250}12{RC}" the first column is 250 wide and the template adds 24, giving 274. The
    // text "12" is 16 wide and right-aligned, so it starts at 250 + 24 - 16 = 258, and only the
    // template's first byte stays visible in grey. The amount works alike: 112 - 40 = 72 for
    // "1.234", with nine grey bytes before it. A middle column halves the gap: (40 - 16) / 2 = 12,
    // and 25 / 2 is 12 as well.
    const std::vector<line_case> cases = {
        {"plain text that fits", "Hello", 100, 40, 40, {{0, "Hello", &BASE}}},
        {"plain text cut to the cell, measured whole", "Hello world", 60, 88, 56, {{0, "Hell...", &BASE}}},
        {"name and a count over its template",
         "Name{250}12{RC}",
         0,
         274,
         274,
         {{0, "Name", &BASE}, {250, " ", &C_GRAY4}, {258, "12", &BASE}}},
        {"a one-digit count greys two template bytes", "7{RC}", 0, 24, 24, {{0, " 0", &C_GRAY4}, {16, "7", &BASE}}},
        {"an amount over its template", "1.234{RA}", 0, 112, 112, {{0, " 000.000.", &C_GRAY4}, {72, "1.234", &BASE}}},
        {"a template ignores digits", "5{C99}", 0, 24, 24, {{0, " 0", &C_GRAY4}, {0, "5", &BASE}}},
        {"an empty shrinking column is no column", "{w*150}", 0, 0, 0, {}},
        {"shrinking to the text, middle", "x{M*80}", 0, 8, 8, {{0, "x", &BASE}}},
        {"middle", "ab{M40}", 0, 40, 40, {{12, "ab", &BASE}}},
        {"middle of an odd gap rounds down", "ab{M41}", 0, 41, 41, {{12, "ab", &BASE}}},
        {"right", "ab{R40}", 0, 40, 40, {{24, "ab", &BASE}}},
        {"colour letters per column",
         "ab{Rg40}cd{b30}ef{o20}gh{w20}",
         0,
         110,
         110,
         {{24, "ab", &C_BAR_NEUTRAL}, {40, "cd", &C_BAR_WRECK}, {70, "ef", &C_MENU_EDGE}, {90, "gh", &C_CONTENT_TXT}}},
        {"the colour returns to the base colour",
         "a{g10}b{10}",
         0,
         20,
         20,
         {{0, "a", &C_BAR_NEUTRAL}, {10, "b", &BASE}}},
        {"a column text cut to its width", "abcdefgh{40}x{8}", 0, 48, 48, {{0, "ab...", &BASE}, {40, "x", &BASE}}},
        {"a column wider than its text does not shrink without *", "ab{100}", 0, 100, 100, {{0, "ab", &BASE}}},
    };
    // Each line is measured first and then drawn, both at X 30 and Y 100, so that an offset taken
    // from the wrong origin would show.
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PRINT_FORMSTR(30, 100, c.cellw, c.s, BASE, false), c.measured);
        EXPECT_TRUE(texts_drawn(*rec).empty()) << "measuring draws nothing";
        rec->clear();
        EXPECT_EQ(PRINT_FORMSTR(30, 100, c.cellw, c.s, BASE, true), c.drawn);
        std::vector<shown> got;
        for (const drawn_text& t : texts_drawn(*rec)) {
            // The recorded y runs upwards from the bottom of a 600 high screen, while Y is the top
            // of a 20 high row: 600 - (100 + 20) = 480.
            EXPECT_EQ(t.y, 600 - (100 + 20)) << t.text << ": in the row whose top is Y";
            const COLORTYP* named = nullptr;
            const COLORTYP* const names[] = {&BASE,        &C_GRAY4,     &C_BAR_NEUTRAL,
                                             &C_BAR_WRECK, &C_MENU_EDGE, &C_CONTENT_TXT};
            // Turns the recorded colour back into a named one by value. If two names had equal
            // values the later one would win, so the colours in a case must be distinct.
            for (const COLORTYP* k : names)
                if (same_color(t.color, *k)) named = k;
            got.push_back({t.x - 30, t.text, named});
        }
        // Has to be fatal, as the loop below indexes both lists by the same k.
        ASSERT_EQ(got.size(), c.texts.size());
        for (size_t k = 0; k < got.size(); k++) {
            EXPECT_EQ(got[k].dx, c.texts[k].dx) << k;
            EXPECT_EQ(got[k].text, c.texts[k].text) << k;
            EXPECT_EQ(got[k].color, c.texts[k].color) << k << " " << got[k].text;
        }
        // Empties the recording for the next case, whose measuring pass must find nothing drawn.
        rec->clear();
    }
}

// A bad column drops its text along with its width, while good columns beside it are kept.
TEST_F(TextTest, MalformedColumnsTakeNoWidthAndAreReportedOncePerLine) {
    struct bad_case {
        const char* name;
        std::string s;
        int32_t width;
        std::vector<std::string> drawn;
    };
    // In "ab{g}cd{20}" the first column has a colour but no width, so only "cd" and its 20 remain.
    // Alignment comes before colour: "{gR20}" is refused, though "{Rg40}" is valid. Text that no
    // closed column code follows is dropped too, so "ab{20}tail" draws just "ab".
    const std::vector<bad_case> cases = {
        {"no width, no template", "ab{g}cd{20}", 20, {"cd"}},
        {"not a number", "ab{1x}cd{20}", 20, {"cd"}},
        {"a second alignment letter", "ab{RR20}", 0, {}},
        {"letters out of order", "ab{gR20}", 0, {}},
        {"text after the last column", "ab{20}tail", 20, {"ab"}},
        {"a column code never closed", "ab{20}cd{30", 20, {"ab"}},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The measuring call is the first to see the line and must add one warning; drawing the
        // same line afterwards must add none.
        const int32_t before = WARNINGCOUNTER();
        EXPECT_EQ(PRINT_FORMSTR(0, 0, 0, c.s, BASE, false), c.width);
        EXPECT_EQ(WARNINGCOUNTER(), before + 1);
        rec->clear();
        EXPECT_EQ(PRINT_FORMSTR(0, 0, 0, c.s, BASE, true), c.width);
        EXPECT_EQ(words_of(texts_drawn(*rec)), c.drawn);
        EXPECT_EQ(WARNINGCOUNTER(), before + 1) << "drawn every frame, reported once";
    }
}

TEST_F(TextTest, ShortenAndFillFitATextToAWidth) {
    // Only s1 is shortened, while s2 is kept whole behind the dots even when the result is too
    // wide.
    struct shorten_case {
        std::string s1, s2;
        int32_t w;
        std::string want;
    };
    // For "Long name" with " (3)" in 80, ten glyphs fit: four for the suffix and three for the
    // dots leave three, "Lon". In the last case nothing is left to cut, so "...xyz" comes out 48
    // wide despite the limit of 16.
    const std::vector<shorten_case> shortened = {
        {"abc", "", 24, "abc"},
        {"abcdef", "", 40, "ab..."},
        {"x", "", 4, "..."},    // a single character that does not fit gives way
        {"ab", "", 4, "a..."},  // one character is kept; the result stays too wide
        {"Long name", " (3)", 80, "Lon... (3)"},
        {"", "xyz", 16, "...xyz"},
    };
    for (const shorten_case& c : shortened) EXPECT_EQ(SHORTEN_STRING(c.s1, c.s2, c.w), c.want) << c.s1 << c.s2;

    // With left set, the blanks go in front of the text, otherwise behind it.
    struct fill_case {
        std::string s;
        int32_t w;
        bool left;
        std::string want;
    };
    // Blanks are added only while the result still fits: in 44 there is room for five glyphs, 40
    // wide, so "ab" gets three. A text that is already too wide comes back uncut, as "abcdef"
    // does.
    const std::vector<fill_case> filled = {
        {"ab", 40, false, "ab   "},     {"ab", 44, true, "   ab"}, {"ab", 16, false, "ab"},
        {"abcdef", 40, true, "abcdef"}, {"", 20, false, "  "},
    };
    for (const fill_case& c : filled) EXPECT_EQ(FILL_STRING(c.s, c.w, c.left), c.want) << c.s << " " << c.w;
    // Padded captions over a column, as the lists' titles are made.
    EXPECT_EQ(TEXT_LENGTH(FILL_STRING(SHORTEN_STRING("Damage dealt", "", 75), 75, false)), 72);
    // A result is a short string, however long the blanks would make it.
    EXPECT_EQ(FILL_STRING("", 100000, false).size(), SHORTSTRINGLEN);
}

// ---- word wrapping ----

std::string CHUNKS[8];
// Well above the longest result of the random test, whose texts have at most 120 characters and so
// at most 120 lines.
constexpr int32_t TARGETMAXN = 400;
std::string TARGET[TARGETMAXN];

// An editor (id 1) or a text box (id 2) on the chunks, W wide, margin MARGIN.
void build_box(bool EDITOR, int32_t W, int32_t MARGIN, int32_t STRN = 8) {
    // Starts the table anew, so only one of the ids 1 and 2 exists at a time; the editor's results
    // have to be read before the text box is built.
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    if (EDITOR)
        INSERT_EDITOR(1, "", CHUNKS, STRN, 4, W, MARGIN, 0.5);
    else
        INSERT_TEXT(2, "", CHUNKS, STRN, 4, W, MARGIN);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
}

// Returns the display lines of an element. PRINT_EDITOR takes n as the room in TARGET and changes
// it to the number of lines it filled in.
std::vector<std::string> wrapped(int32_t ID, int32_t TARGETN = TARGETMAXN) {
    // A line that was counted but never written would show up as "?" in the result.
    for (std::string& t : TARGET) t = "?";
    int32_t n = TARGETN;
    PRINT_EDITOR(ID, TARGET, n);
    return std::vector<std::string>(TARGET, TARGET + n);
}

// Old chunks are cleared first, or the tail of an earlier text would run on behind the new one. C
// may have at most 8 entries, the size of CHUNKS.
void set_chunks(const std::vector<std::string>& C) {
    for (std::string& c : CHUNKS) c.clear();
    for (size_t k = 0; k < C.size(); k++) CHUNKS[k] = C[k];
}

TEST_F(TextTest, EditorsAndTextBoxesWrapTheirText) {
    struct wrap_case {
        const char* name;
        std::vector<std::string> chunks;
        int32_t w, margin;
        std::vector<std::string> editor, textbox;
    };
    // A line must be narrower than the width less both margins. "abc def" is 56 wide, so it wraps
    // at 56 and fits at 57; at 40 a long word yields four glyphs, as five would be exactly 40.
    // With width 80 and margin 10 there are 60 left: "def ghi" with 56 fits, but "abc def" cannot
    // take another word. When no glyph fits, each line still gets one character, so wrapping
    // always moves on.
    const std::vector<wrap_case> cases = {
        {"a hard break: the editor shows its mark, the text box does not",
         {"one two ^three"},
         200,
         0,
         {"one two ^", "three"},
         {"one two ", "three"}},
        {"soft wraps keep the blank at the line end",
         {"alpha beta gamma"},
         80,
         0,
         {"alpha ", "beta ", "gamma"},
         {"alpha ", "beta ", "gamma"}},
        {"a line must stay narrower than the width", {"abc def"}, 56, 0, {"abc ", "def"}, {"abc ", "def"}},
        {"one more pixel and it fits", {"abc def"}, 57, 0, {"abc def"}, {"abc def"}},
        {"a word wider than a line is broken between characters",
         {"abcdefghijkl"},
         40,
         0,
         {"abcd", "efgh", "ijkl"},
         {"abcd", "efgh", "ijkl"}},
        {"narrower than a character: one per line", {"abc"}, 4, 0, {"a", "b", "c"}, {"a", "b", "c"}},
        {"no width at all: one per line", {"ab cd"}, 0, 0, {"a", "b", " ", "c", "d"}, {"a", "b", " ", "c", "d"}},
        {"margins that leave no room: one per line", {"abc"}, 20, 10, {"a", "b", "c"}, {"a", "b", "c"}},
        {"margins wider than the element: one per line", {"ab^c"}, 20, 15, {"a", "b", "^", "c"}, {"a", "b", "", "c"}},
        {"words run on across chunks", {"hel", "lo wor", "ld"}, 200, 0, {"hello world"}, {"hello world"}},
        {"the text ends at the first empty chunk", {"one ", "", "lost"}, 200, 0, {"one "}, {"one "}},
        {"breaks in a row", {"a^^b"}, 200, 0, {"a^", "^", "b"}, {"a", "", "b"}},
        {"the margin narrows both sides", {"abc def ghi"}, 80, 10, {"abc ", "def ghi"}, {"abc ", "def ghi"}},
        {"an empty text has no lines", {}, 200, 0, {}, {}},
    };
    for (const wrap_case& c : cases) {
        SCOPED_TRACE(c.name);
        set_chunks(c.chunks);
        build_box(true, c.w, c.margin);
        EXPECT_EQ(wrapped(1), c.editor);
        // Checked after wrapped() and before the text box replaces the editor in the table.
        EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(1)].N, static_cast<int32_t>(c.editor.size()));
        // The box shows four rows, so the last scroll position is the line count less 4. It is not
        // clamped: one line gives -3 and an empty text -4.
        EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(1)].FIRSTMAX, static_cast<int32_t>(c.editor.size()) - 4);
        build_box(false, c.w, c.margin);
        EXPECT_EQ(wrapped(2), c.textbox);
    }
}

TEST_F(TextTest, PrintEditorFillsAtMostTheTargetLinesItIsGiven) {
    set_chunks({"alpha beta gamma"});
    build_box(true, 80, 0);
    for (std::string& t : TARGET) t = "?";
    // The text wraps into three lines, so with room for two "gamma" is dropped and TARGET[2] must
    // stay untouched.
    int32_t n = 2;
    PRINT_EDITOR(1, TARGET, n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(TARGET[0], "alpha ");
    EXPECT_EQ(TARGET[1], "beta ");
    EXPECT_EQ(TARGET[2], "?");
    n = 5;
    // For an unknown id n keeps the value passed in, so it can't be taken for a number of lines.
    PRINT_EDITOR(7, TARGET, n);  // no such element
    EXPECT_EQ(n, 5);
}

TEST_F(TextTest, WrappedLinesGiveBackTheWholeTextWhateverTheChunks) {
    // Texts of words, blanks and breaks in random chunk layouts: the editor's lines joined are
    // the text, no line is too wide unless it is a single character, and the text box shows
    // the same lines without their break marks.
    uint32_t seed = 12345;
    // A small generator with a fixed start, so a failing round comes back on every run. The low 8
    // bits are shifted out because they repeat quickly in such a generator. N must not be 0.
    auto next = [&](uint32_t N) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % N;
    };
    const std::string letters = "abcdefghij";
    for (int round = 0; round < 200; round++) {
        std::string text;
        const uint32_t n = 1 + next(120);
        for (uint32_t i = 0; i < n; i++) {
            // Of ten values, 0 gives a break, 1 and 2 a blank and the other seven a letter, so
            // breaks in a row and double blanks occur too.
            const uint32_t r = next(10);
            text += r == 0 ? '^' : r < 3 ? ' ' : letters[next(10)];
        }
        std::vector<std::string> chunks;
        for (size_t at = 0; at < text.size() && chunks.size() < 7;) {
            // The first six chunks take 1 to 40 characters each, cut wherever they fall, even
            // inside a word. The seventh takes all the rest, so the text always fits and CHUNKS[7]
            // stays empty to end it.
            const size_t len = chunks.size() == 6 ? text.size() - at : 1 + next(40);
            chunks.push_back(text.substr(at, len));
            at += len;
        }
        // Widths run from 4 to 123. Up to 8, no 8 wide glyph is narrower than the line, which
        // exercises the fallback of one character per line.
        const int32_t w = 4 + static_cast<int32_t>(next(120));
        SCOPED_TRACE("text \"" + text + "\" width " + std::to_string(w));
        set_chunks(chunks);
        build_box(true, w, 0);
        const std::vector<std::string> lines = wrapped(1);
        // A result that filled TARGET completely might have been cut off, and the comparison with
        // the text would then mislead.
        ASSERT_LT(lines.size(), static_cast<size_t>(TARGETMAXN));
        std::string joined;
        for (const std::string& l : lines) {
            joined += l;
            EXPECT_FALSE(l.empty());
            // A single character is allowed to be too wide, as a line can't hold less.
            if (l.size() > 1) {
                EXPECT_LT(TEXT_LENGTH(l), w) << l;
            }
            if (l.find('^') != std::string::npos) {
                // The first mark must also be the last character, so no line holds two breaks or
                // any text behind one.
                EXPECT_EQ(l.find('^'), l.size() - 1) << "a break ends its line";
            }
        }
        // Works on the editor's lines because they keep their marks and the blanks at line ends; a
        // lost or doubled character at a chunk border would show here.
        EXPECT_EQ(joined, text);
        build_box(false, w, 0);
        const std::vector<std::string> box = wrapped(2);
        ASSERT_EQ(box.size(), lines.size());
        for (size_t k = 0; k < box.size(); k++) {
            std::string want = lines[k];
            // Only the mark goes, not the line: "a^" becomes "a", and a lone "^" becomes an empty
            // line that the text box must still show.
            if (!want.empty() && want.back() == '^') want.pop_back();
            EXPECT_EQ(box[k], want);
        }
    }
}

}  // namespace
