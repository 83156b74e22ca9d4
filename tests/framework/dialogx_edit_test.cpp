// Text entry, driven as a player drives it, one frame at a time: typed characters, deleting
// keys, cursor keys and clicks into an edit line and into an editor, with the text and the
// cursor that result; the character filters on Latin-1 bytes; an edit line that scrolls; and
// an editor's storage chunks splitting and closing up around the cursor.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogx_looks.h"

using namespace dialogtest;

namespace {

constexpr int32_t BACKSPACE = 42, HOME = 74, DEL = 76, END = 77, RIGHT = 79, LEFT = 80, DOWN = 81, UP = 82;

// One step of a script: text typed (one character a frame), a key pressed, or a click dx
// pixels right of the field's left edge (and dy below its top).
struct step {
    enum { TYPE, KEY, CLICK } kind;
    std::string text;
    int32_t code = 0, dx = 0, dy = 0;
};
step T(std::string S) { return {step::TYPE, std::move(S)}; }
step K(int32_t CODE) { return {step::KEY, "", CODE}; }
step C(int32_t DX, int32_t DY = 5) { return {step::CLICK, "", 0, DX, DY}; }

struct EditTest : LooksTest {
    // A frame in which the dialog runs and is drawn.
    static void run_frame(int32_t MS = 10) {
        frame(MS);
        DRAW_DIALOG();
    }
    static void play(int32_t I, const std::vector<step>& SCRIPT) {
        for (const step& s : SCRIPT) {
            if (s.kind == step::TYPE) {
                for (char c : s.text) {
                    WRITEKEY(c);
                    run_frame();
                }
            } else if (s.kind == step::KEY) {
                UPDATE_KEY(s.code, true);
                run_frame();
                UPDATE_KEY(s.code, false);
            } else {
                int32_t ax = 0, ay = 0;
                GET_CELLAREAXY(I, ax, ay);
                move(ax + s.dx, ay + s.dy);
                press();
                run_frame();
                release();
                run_frame(300);
            }
        }
    }
};

// ---- edit lines ----

std::string FIELD, SECOND;

// A titled edit line (id 1) 200 wide and a second one (id 2) on the next line.
void build_edlines(int32_t ROWN, int32_t FILTER, int32_t W = 200) {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_EDLINE(1, "Name", &FIELD, W, ROWN, FILTER, true);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_EDLINE(2, "Other", &SECOND, W, 20, 0, true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
}

TEST_F(EditTest, AnEditLineTakesTypingDeletingAndCursorKeys) {
    struct edline_case {
        const char* name;
        std::string start;
        int32_t rown, filter;
        std::vector<step> script;
        std::string text;
        int32_t cursor;  // EDITROW: 1-based, length + 1 at the end
    };
    const std::vector<edline_case> cases = {
        {"typing into an empty line", "", 20, 0, {T("abc")}, "abc", 4},
        {"the cursor starts at the front", "hello", 20, 0, {T("X")}, "Xhello", 2},
        {"end and backspace", "hello", 20, 0, {K(END), K(BACKSPACE)}, "hell", 5},
        {"delete at the front", "hello", 20, 0, {K(DEL)}, "ello", 1},
        {"backspace at the front does nothing", "hello", 20, 0, {K(BACKSPACE)}, "hello", 1},
        {"delete at the end does nothing", "hello", 20, 0, {K(END), K(DEL)}, "hello", 6},
        {"left stops at the front", "ab", 20, 0, {K(LEFT), K(LEFT)}, "ab", 1},
        {"right stops at the end", "ab", 20, 0, {K(RIGHT), K(RIGHT), K(RIGHT)}, "ab", 3},
        {"insert in the middle", "abc", 20, 0, {K(END), K(LEFT), K(LEFT), T("X")}, "aXbc", 3},
        {"home after typing", "", 20, 0, {T("xyz"), K(HOME), K(DEL)}, "yz", 1},
        {"a full line ignores typing", "0123456789", 10, 0, {K(END), T("x")}, "0123456789", 11},
        {"a full line still deletes", "0123456789", 10, 0, {K(END), K(BACKSPACE), T("xy")}, "012345678x", 11},
        {"digits refuse a minus sign", "", 20, 2, {T("12-3a")}, "123", 4},
        {"signed digits take it", "", 20, 3, {T("-12a")}, "-12", 4},
        // Latin-1: Ä ö ß are single bytes; é, "!" and the lead byte of a UTF-8 sequence are not names.
        {"names take umlauts as Latin-1 bytes", "", 20, 1, {T("\xc4 \xf6-\xdf_x!\xe9\xc3\xa4")}, "\xc4 \xf6-\xdf_x", 8},
        {"no filter takes every byte", "", 20, 0, {T("!\xe9\xc3")}, "!\xe9\xc3", 4},
        {"an unknown filter takes every byte", "", 20, 7, {T("#")}, "#", 2},
    };
    for (const edline_case& c : cases) {
        SCOPED_TRACE(c.name);
        FIELD = c.start;
        build_edlines(c.rown, c.filter);
        const int32_t i = FIND_OBJ(1);
        ASSERT_EQ(DIALOGEDITOBJ, i);
        play(i, c.script);
        EXPECT_EQ(FIELD, c.text);
        EXPECT_EQ(DIALOGOBJARRAY[i].EDITROW, c.cursor);
    }
}

TEST_F(EditTest, AClickPutsTheEditLineCursorUnderTheMouseAndTakesTheTyping) {
    struct click_case {
        int32_t dx;
        int32_t cursor;
    };
    // Glyphs are 8 wide: the cursor goes before the first character whose right edge reaches
    // the mouse, or to the end right of the text.
    const std::vector<click_case> cases = {{0, 1},  {5, 1},  {8, 1},  {9, 2},  {16, 2},
                                           {20, 3}, {47, 6}, {48, 6}, {49, 7}, {150, 7}};
    for (const click_case& c : cases) {
        SCOPED_TRACE("dx " + std::to_string(c.dx));
        FIELD = "abcdef";
        SECOND = "";
        build_edlines(20, 0);
        const int32_t i = FIND_OBJ(1);
        play(i, {C(c.dx)});
        EXPECT_EQ(DIALOGOBJARRAY[i].EDITROW, c.cursor);
    }
    // Clicking the other line sends the typing there.
    FIELD = "abc";
    SECOND = "xy";
    build_edlines(20, 0);
    const int32_t other = FIND_OBJ(2);
    play(other, {C(12), T("Q")});
    EXPECT_EQ(DIALOGEDITOBJ, other);
    EXPECT_EQ(SECOND, "xQy");
    EXPECT_EQ(FIELD, "abc");
}

TEST_F(EditTest, ALongEditLineScrollsByEightCharactersToKeepTheCursorInView) {
    // 80 wide: nine characters and the blank for the cursor fit.
    FIELD = "";
    SECOND = "";
    build_edlines(40, 0, 80);
    const int32_t i = FIND_OBJ(1);
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
    int32_t ax = 0, ay = 0;
    GET_CELLAREAXY(i, ax, ay);
    // The text the first line shows now (it is drawn before the second).
    auto shown = [&] {
        rec->clear();
        DRAW_DIALOG();
        std::vector<drawn_text> t = texts_in(*rec, C_CONTENT_TXT);
        return t.empty() ? drawn_text{} : t.front();
    };
    play(i, {T("abcdefghi")});
    EXPECT_EQ(shown().text, "abcdefghi ");
    EXPECT_EQ(e.FIRST, 1);
    play(i, {T("j")});  // the cursor passes the right edge
    EXPECT_EQ(shown().text, "ij ");
    EXPECT_EQ(e.FIRST, 9);
    // The block cursor stands on the blank after "j", one pixel wider than a glyph.
    const shape_box cursor = shapes_in(*rec, C_CURSOR);
    EXPECT_EQ(cursor.minx, ax + 16);
    EXPECT_EQ(cursor.maxx, ax + 25);
    EXPECT_EQ(cursor.maxy, VIEW.H - ay);
    EXPECT_EQ(cursor.miny, VIEW.H - (ay + 20));
    play(i, {K(HOME)});
    const drawn_text t = shown();
    EXPECT_EQ(t.text, "abcdefghij");
    EXPECT_EQ(e.FIRST, 1);
    // The text row is the field below the title, the bar behind the text as wide as the text.
    EXPECT_EQ(t.x, ax);
    EXPECT_EQ(t.y, VIEW.H - (ay + 20));
    const shape_box bar = shapes_in(*rec, C_CONTENT_SELECTED);
    EXPECT_EQ(bar.minx, ax);
    EXPECT_EQ(bar.maxx, ax + 80);
}

TEST_F(EditTest, AnUntitledEditLineDrawsItsTextInsideItsField) {
    FIELD = "abc";
    SECOND = "def";
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_EDLINE(1, "", &FIELD, 100, 20, 0, true);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_EDLINE(2, "Front", &SECOND, 100, 20, 0, false);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
    DRAW_DIALOG();
    const std::vector<drawn_text> t = texts_in(*rec, C_CONTENT_TXT);
    ASSERT_EQ(words_of(t), (std::vector<std::string>{"abc ", "def "}));
    for (int32_t k = 0; k < 2; k++) {
        const DIALOGOBJTYP& e = DIALOGOBJARRAY[FIND_OBJ(k + 1)];
        EXPECT_EQ(t[k].y, VIEW.H - (e.Y + e.H)) << k << ": the text row is the element's own row";
        EXPECT_EQ(t[k].x, e.X + e.TITLESIZE) << k << ": right of a title in front";
    }
}

// ---- editors ----

std::string CHUNKS[8];

// An editor (id 1) 80 wide (ten glyphs), five rows, on STRN chunks.
void build_editor(const std::vector<std::string>& TEXT, int32_t STRN = 4, int32_t W = 80, int32_t ROWS = 5,
                  int32_t MARGIN = 0) {
    for (std::string& c : CHUNKS) c.clear();
    for (size_t k = 0; k < TEXT.size(); k++) CHUNKS[k] = TEXT[k];
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_EDITOR(1, "", CHUNKS, STRN, ROWS, W, MARGIN, 0.5);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
    DRAW_DIALOG();
}

std::string editor_text(int32_t STRN = 4) {
    std::string s;
    for (int32_t k = 0; k < STRN && !CHUNKS[k].empty(); k++) s += CHUNKS[k];
    return s;
}

// The cursor as the player sees it: display line and column.
struct place {
    int32_t line, column;
    bool operator==(const place&) const = default;
};
std::ostream& operator<<(std::ostream& OS, const place& P) { return OS << "(" << P.line << ", " << P.column << ")"; }
place cursor_of(int32_t I) { return {DIALOGOBJARRAY[I].PRINTLINE, DIALOGOBJARRAY[I].PRINTROW}; }

TEST_F(EditTest, AnEditorTakesTypingDeletingAndCursorKeys) {
    struct editor_case {
        const char* name;
        std::vector<std::string> start;
        std::vector<step> script;
        std::string text;
        place cursor;
    };
    // 80 wide: "alpha beta gamma" shows as "alpha " / "beta " / "gamma".
    const std::vector<editor_case> cases = {
        {"typing wraps at the blank", {}, {T("hello world")}, "hello world", {1, 6}},
        {"return types the break mark", {}, {T("ab"), K(KEYRETURN), T("cd")}, "ab^cd", {1, 3}},
        {"backspace", {}, {T("abc"), K(BACKSPACE)}, "ab", {0, 3}},
        {"left twice and backspace", {}, {T("abcd"), K(LEFT), K(LEFT), K(BACKSPACE)}, "acd", {0, 2}},
        {"left stops at the start", {"ab"}, {K(LEFT), K(LEFT)}, "ab", {0, 1}},
        {"right stops before the last character", {"ab"}, {K(RIGHT), K(RIGHT), K(RIGHT)}, "ab", {0, 2}},
        {"delete takes the character right of the cursor", {"abc"}, {K(DEL)}, "bc", {0, 1}},
        {"delete keeps the text's last character", {"ab"}, {K(RIGHT), K(DEL)}, "ab", {0, 2}},
        {"down to the start of the next line", {"alpha beta gamma"}, {K(DOWN)}, "alpha beta gamma", {1, 1}},
        {"end: before the line's last character", {"alpha beta gamma"}, {K(DOWN), K(END)}, "alpha beta gamma", {1, 5}},
        {"home after end", {"alpha beta gamma"}, {K(DOWN), K(END), K(HOME)}, "alpha beta gamma", {1, 1}},
        {"down and up keep the column",
         {"alpha beta gamma"},
         {K(RIGHT), K(RIGHT), K(RIGHT), K(DOWN)},
         "alpha beta gamma",
         {1, 4}},
        {"down twice",
         {"alpha beta gamma"},
         {K(RIGHT), K(RIGHT), K(RIGHT), K(DOWN), K(DOWN)},
         "alpha beta gamma",
         {2, 4}},
        {"down from the last line does nothing",
         {"alpha beta gamma"},
         {K(DOWN), K(DOWN), K(DOWN)},
         "alpha beta gamma",
         {2, 1}},
        {"up from the first line does nothing", {"alpha beta gamma"}, {K(RIGHT), K(UP)}, "alpha beta gamma", {0, 2}},
        {"up keeps the column",
         {"alpha beta gamma"},
         {K(DOWN), K(DOWN), K(RIGHT), K(RIGHT), K(UP)},
         "alpha beta gamma",
         {1, 3}},
        {"typing at the cursor after moving down",
         {"alpha beta gamma"},
         {K(DOWN), T("X")},
         "alpha Xbeta gamma",
         {1, 2}},
        {"backspace across a line start", {"alpha beta gamma"}, {K(DOWN), K(BACKSPACE)}, "alphabeta gamma", {0, 6}},
    };
    for (const editor_case& c : cases) {
        SCOPED_TRACE(c.name);
        build_editor(c.start);
        const int32_t i = FIND_OBJ(1);
        ASSERT_EQ(DIALOGEDITOBJ, i);
        play(i, c.script);
        EXPECT_EQ(editor_text(), c.text);
        EXPECT_EQ(cursor_of(i), c.cursor);
    }
}

TEST_F(EditTest, AnEditorWithNoRoomForTextShowsACharacterPerLineAndTakesTyping) {
    // The room is the width less both margins: 0 and below.
    struct room_case {
        int32_t w, margin;
    };
    for (const room_case& c : {room_case{20, 10}, room_case{0, 0}, room_case{20, 15}}) {
        SCOPED_TRACE(std::to_string(c.w) + " wide, margin " + std::to_string(c.margin));
        build_editor({std::string(200, 'w')}, 4, c.w, 5, c.margin);
        const int32_t i = FIND_OBJ(1);
        EXPECT_EQ(DIALOGOBJARRAY[i].N, 200);
        play(i, {K(DOWN), K(DOWN), T("X")});
        EXPECT_EQ(editor_text(), "wwXw" + std::string(197, 'w'));
        EXPECT_EQ(DIALOGOBJARRAY[i].N, 201);
        EXPECT_EQ(cursor_of(i), (place{3, 1}));
    }
}

TEST_F(EditTest, MovingDownOntoAShorterLineStopsAtItsLastCharacter) {
    // 56 wide: "alpha " / "be " / "gamma".
    build_editor({"alpha be gamma"}, 4, 56);
    const int32_t i = FIND_OBJ(1);
    play(i, {K(RIGHT), K(RIGHT), K(RIGHT), K(RIGHT), K(DOWN)});
    EXPECT_EQ(cursor_of(i), (place{1, 3}));
    play(i, {T("X")});
    EXPECT_EQ(editor_text(), "alpha beX gamma");
}

TEST_F(EditTest, TheEditorCursorIsDrawnOnItsCharacter) {
    build_editor({"alpha beta gamma"});
    const int32_t i = FIND_OBJ(1);
    play(i, {K(DOWN), K(RIGHT)});
    rec->clear();
    DRAW_DIALOG();
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
    // Line 1 ("beta ") one row below the first; the box covers "e", one pixel wider.
    const shape_box cursor = shapes_in(*rec, C_CURSOR);
    EXPECT_EQ(cursor.minx, e.X + 8);
    EXPECT_EQ(cursor.maxx, e.X + 17);
    EXPECT_EQ(cursor.maxy, VIEW.H - (e.Y + 20));
    EXPECT_EQ(cursor.miny, VIEW.H - (e.Y + 40));
    EXPECT_EQ(words_of(texts_in(*rec, C_CONTENT_TXT)), (std::vector<std::string>{"alpha ", "beta ", "gamma"}));
    EXPECT_EQ(REC.clips.size(), REC.clipends + 0u) << "clipping ends with the text";
}

TEST_F(EditTest, ClicksPutTheEditorCursorOnTheCharacterUnderTheMouse) {
    struct click_case {
        const char* name;
        std::vector<std::string> chunks;
        int32_t margin;
        int32_t dx, dy;
        place cursor;
    };
    const std::vector<click_case> cases = {
        {"on a character of the second line", {"alpha beta gamma"}, 0, 20, 25, {1, 3}},
        {"right of a line: its last character", {"alpha beta gamma"}, 0, 70, 25, {1, 5}},
        {"below the text: the last line", {"alpha beta gamma"}, 0, 0, 95, {2, 1}},
        {"right of the last line: after its end", {"alpha beta gamma"}, 0, 70, 45, {2, 6}},
        {"below and right of the text: after its end", {"alpha"}, 0, 70, 95, {0, 6}},
        {"the margin moves the text right", {"alpha beta gamma"}, 10, 30, 25, {1, 3}},
        {"a line that spans two chunks", {"alp", "ha beta"}, 0, 36, 5, {0, 5}},
        {"an empty editor", {}, 0, 30, 30, {0, 1}},
    };
    for (const click_case& c : cases) {
        SCOPED_TRACE(c.name);
        build_editor(c.chunks, 4, 80 + 2 * c.margin, 5, c.margin);
        const int32_t i = FIND_OBJ(1);
        play(i, {C(c.dx, c.dy)});
        EXPECT_EQ(cursor_of(i), c.cursor);
        play(i, {T("#")});
        EXPECT_NE(editor_text().find('#'), std::string::npos);
    }
    // Typing after the click lands where the cursor was put.
    build_editor({"alpha beta gamma"});
    play(FIND_OBJ(1), {C(20, 25), T("#")});
    EXPECT_EQ(editor_text(), "alpha be#ta gamma");
}

TEST_F(EditTest, TheEditorScrollsToFollowTheCursor) {
    // Two rows of "aa bb cc dd ee" at 24 wide: one word a line.
    build_editor({"aa bb cc dd ee"}, 4, 32, 2);
    const int32_t i = FIND_OBJ(1);
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
    EXPECT_EQ(e.N, 5);
    play(i, {K(DOWN)});
    EXPECT_EQ(e.FIRST, 0);
    play(i, {K(DOWN)});
    EXPECT_EQ(e.FIRST, 1);
    play(i, {K(DOWN), K(DOWN)});
    EXPECT_EQ(e.FIRST, 3);
    EXPECT_EQ(cursor_of(i), (place{4, 1}));
    play(i, {K(UP), K(UP), K(UP)});
    EXPECT_EQ(e.FIRST, 1);
    // The line before FIRST is drawn too, above the cell area, for the smooth scroll.
    rec->clear();
    DRAW_DIALOG();
    EXPECT_EQ(words_of(texts_in(*rec, C_CONTENT_TXT)), (std::vector<std::string>{"aa ", "bb ", "cc ", "dd "}));
    const std::vector<drawn_text> t = texts_in(*rec, C_CONTENT_TXT);
    EXPECT_EQ(t[1].y, VIEW.H - (e.Y + 20)) << "line FIRST in the first row";
    EXPECT_EQ(t[0].y, VIEW.H - e.Y);
}

TEST_F(EditTest, BackspaceAtAChunkStartDeletesThePreviousChunksLastCharacter) {
    build_editor({"aaa", "bbb", "ccc", "ddd"}, 6);
    const int32_t i = FIND_OBJ(1);
    // Nine steps right: the start of chunk 3.
    for (int k = 0; k < 9; k++) play(i, {K(RIGHT)});
    EXPECT_EQ(DIALOGOBJARRAY[i].EDITLINE, 3);
    EXPECT_EQ(DIALOGOBJARRAY[i].EDITROW, 1);
    play(i, {K(BACKSPACE)});
    EXPECT_EQ(editor_text(6), "aaabbbccddd");
    EXPECT_EQ(CHUNKS[2], "cc");
    play(i, {T("#")});
    EXPECT_EQ(editor_text(6), "aaabbbcc#ddd") << "the cursor stayed before the first d";

    // A chunk deleted empty closes up; the cursor stays before the same character.
    build_editor({"a", "b", "c"}, 6);
    play(i, {K(RIGHT), K(RIGHT), K(BACKSPACE)});
    EXPECT_EQ(CHUNKS[0], "a");
    EXPECT_EQ(CHUNKS[1], "c");
    EXPECT_EQ(CHUNKS[2], "");
    play(i, {T("#")});
    EXPECT_EQ(editor_text(6), "a#c");
}

TEST_F(EditTest, AFullChunkSplitsAndTheTextKeepsItsOrder) {
    std::string full;
    for (int k = 0; full.size() < 255; k++) full += static_cast<char>('0' + k % 10);
    ASSERT_EQ(full.size(), 255u);
    struct split_case {
        const char* name;
        std::vector<std::string> chunks;
        int32_t strn, line, row;
    };
    const std::vector<split_case> cases = {
        {"upper half: room made after the full chunk", {full, "tail"}, 8, 0, 100},
        {"upper half, cursor in the part that moves", {full, "tail"}, 8, 0, 200},
        {"lower half: room made before it", {"a", "b", "c", full}, 4, 3, 10},
        {"lower half, cursor in the part that stays", {"a", "b", "c", full}, 4, 3, 200},
        {"lower half with no pair below: room after it", {full, full, full, full, full, full}, 8, 5, 10},
        {"the last chunk takes the split-off half", {full}, 2, 0, 30},
    };
    for (const split_case& c : cases) {
        SCOPED_TRACE(c.name);
        build_editor(c.chunks, c.strn);
        const int32_t i = FIND_OBJ(1);
        const std::string before = editor_text(c.strn);
        DIALOGOBJARRAY[i].EDITLINE = c.line;
        DIALOGOBJARRAY[i].EDITROW = c.row;
        int64_t at = 0;
        for (int32_t k = 0; k < c.line; k++) at += static_cast<int64_t>(CHUNKS[k].size());
        at += c.row - 1;
        play(i, {T("XY")});
        std::string want = before;
        want.insert(static_cast<size_t>(at), "XY");
        EXPECT_EQ(editor_text(c.strn), want);
        for (int32_t k = 0; k < c.strn; k++) EXPECT_LE(CHUNKS[k].size(), 255u) << k;
    }
    // Nothing left to merge: the character is refused and nothing stored is lost.
    build_editor({full, full}, 2);
    const int32_t i = FIND_OBJ(1);
    DIALOGOBJARRAY[i].EDITROW = 10;
    play(i, {T("X")});
    EXPECT_EQ(CHUNKS[0], full);
    EXPECT_EQ(CHUNKS[1], full);
}

TEST_F(EditTest, AClickGivesTheTypingToTheClickedEditor) {
    std::string first[2] = {"one", ""}, second[2] = {"two", ""};
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_EDITOR(1, "", first, 2, 2, 80, 0, 0.5);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_EDITOR(2, "", second, 2, 2, 80, 0, 0.5);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
    DRAW_DIALOG();
    const int32_t other = FIND_OBJ(2);
    ASSERT_EQ(DIALOGEDITOBJ, FIND_OBJ(1));
    play(other, {C(12, 5), T("#")});
    EXPECT_EQ(DIALOGEDITOBJ, other);
    EXPECT_EQ(second[0], "t#wo");
    EXPECT_EQ(first[0], "one");
}

}  // namespace
