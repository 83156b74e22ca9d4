// Cells, blocked items and sliders: hit-testing and positions of cells (smooth scrolling
// included), where cell paint and cell marks land in the view, the stipple patterns of the
// marks, moving a selection past blocked items, and the two kinds of slider.
#include <string>
#include <vector>

#include "dialogx_fixture.h"

using namespace dialogtest;

namespace {

using CellTest = DialogTest;

std::string ITEMS[20] = {"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8", "i9"};
std::string VALS[3] = {"lo", "mid", "hi"};
LISTTYP PICS = {};
void no_cell(int32_t, int32_t, int32_t, int32_t, int32_t) {}

// Three celled elements, one per line: a titled stacked list (title row 20, rows of 20), a
// value field with its title in front (title 50 wide, cells 40), an image list with its title
// above (title row 20, cells 40 wide), and a list shorter than its window.
void build_celled() {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_LIST(1, "Title", ITEMS, 6, 0, 3, 100, nullptr);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_VAL(2, "Speed", VALS, 3, 0, 40, false);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_IMGLIST(3, "Ships", no_cell, &PICS, 5, 0, 3, 40, 30, true, false);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_LIST(4, "", ITEMS, 2, 0, 3, 100, nullptr);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
}

TEST_F(CellTest, TheItemUnderAPointAsDrawn) {
    struct hit {
        const char* name;
        int32_t id, first;
        double scrollofs;
        int32_t dx, dy;  // from the element's top left corner
        int32_t item;
    };
    const std::vector<hit> cases = {
        {"list title row", 1, 2, 0, 10, 5, -1},
        {"first visible row", 1, 2, 0, 10, 20, 2},
        {"its last pixel", 1, 2, 0, 10, 39, 2},
        {"next row", 1, 2, 0, 10, 40, 3},
        {"last visible row", 1, 2, 0, 10, 79, 4},
        {"sliding down: the row above shows at the top", 1, 2, 0.5, 10, 25, 1},
        {"sliding down: first row below it", 1, 2, 0.5, 10, 35, 2},
        {"sliding up: first row shifted up", 1, 2, -0.5, 10, 25, 2},
        {"sliding up: next row", 1, 2, -0.5, 10, 35, 3},
        {"sliding down with nothing above", 1, 0, 0.5, 10, 25, -1},
        {"value title in front", 2, 0, 0, 49, 10, -1},
        {"value first cell", 2, 0, 0, 50, 10, 0},
        {"value first cell end", 2, 0, 0, 89, 10, 0},
        {"value second cell", 2, 0, 0, 90, 10, 1},
        {"value last cell", 2, 0, 0, 169, 10, 2},
        {"image list title above", 3, 0, 0, 5, 19, -1},
        {"image list first cell", 3, 0, 0, 5, 20, 0},
        {"image list scrolled", 3, 1, 0, 45, 20, 2},
        {"beyond the items", 4, 0, 0, 10, 45, -1},
        {"last item", 4, 0, 0, 10, 25, 1},
    };
    build_celled();
    for (const hit& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t i = FIND_OBJ(c.id);
        DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
        e.FIRST = c.first;
        e.SCROLLOFS = c.scrollofs;
        EXPECT_EQ(GET_CELLINDEX(i, e.X + c.dx, e.Y + c.dy), c.item);
    }
}

TEST_F(CellTest, CellAndCellAreaPositions) {
    build_celled();
    const int32_t list = FIND_OBJ(1), val = FIND_OBJ(2), imgs = FIND_OBJ(3);
    const DIALOGOBJTYP& l = DIALOGOBJARRAY[list];
    int32_t x = 0, y = 0;
    GET_CELLAREAXY(list, x, y);
    EXPECT_EQ(x, l.X);
    EXPECT_EQ(y, l.Y + 20);
    GET_CELLXY(list, 2, x, y);
    EXPECT_EQ(x, l.X);
    EXPECT_EQ(y, l.Y + 20 + 40);
    DIALOGOBJARRAY[list].SCROLLOFS = -0.26;  // round(-5.2)
    GET_CELLXY(list, 0, x, y);
    EXPECT_EQ(y, l.Y + 20 - 5);

    const DIALOGOBJTYP& v = DIALOGOBJARRAY[val];
    GET_CELLAREAXY(val, x, y);
    EXPECT_EQ(x, v.X + 50);
    EXPECT_EQ(y, v.Y);
    GET_CELLXY(val, 1, x, y);
    EXPECT_EQ(x, v.X + 50 + 40);
    EXPECT_EQ(y, v.Y);

    const DIALOGOBJTYP& m = DIALOGOBJARRAY[imgs];
    GET_CELLAREAXY(imgs, x, y);
    EXPECT_EQ(x, m.X);
    EXPECT_EQ(y, m.Y + 20);
}

TEST_F(CellTest, PaintAndMarksLandOnTheCellInTheView) {
    build_celled();
    const int32_t list = FIND_OBJ(1);
    const DIALOGOBJTYP& l = DIALOGOBJARRAY[list];
    // Drawing has y upwards; the feathered edge adds one unit round a painted rectangle.
    REC.reset_box();
    PAINT_CELL(list, 1, C_WHITE);
    EXPECT_EQ(REC.minx, l.X - 1);
    EXPECT_EQ(REC.maxx, l.X + 100 + 1);
    EXPECT_EQ(REC.maxy, VIEW.H - (l.Y + 40) + 1);
    EXPECT_EQ(REC.miny, VIEW.H - (l.Y + 60) - 1);

    REC.reset_box();
    PAINT_CELLAREA(list, C_WHITE);
    EXPECT_EQ(REC.maxy, VIEW.H - (l.Y + 20) + 1);
    EXPECT_EQ(REC.miny, VIEW.H - (l.Y + l.H) - 1);

    // A filled mark and a frame mark both stay inside the cell, clipped to the cell area.
    for (bool center : {true, false}) {
        SCOPED_TRACE(center ? "filled" : "frame");
        REC = gl_record{};
        MARK_CELL(list, 1, 2, 0, center, C_WHITE);
        EXPECT_EQ(REC.minx, l.X);
        EXPECT_EQ(REC.maxx, l.X + 100);
        EXPECT_EQ(REC.maxy, VIEW.H - (l.Y + 40));
        EXPECT_EQ(REC.miny, VIEW.H - (l.Y + 60));
        ASSERT_EQ(REC.clips.size(), 1u);
        EXPECT_EQ(REC.clips[0].X, l.X);
        EXPECT_EQ(REC.clips[0].Y, VIEW.H - (l.Y + l.H));
        EXPECT_EQ(REC.clips[0].W, l.W);
        EXPECT_EQ(REC.clips[0].H, l.H - 20);
        EXPECT_EQ(REC.clipends, 1);
        EXPECT_EQ(REC.stipple, (std::vector<bool>{true, false}));
    }
}

TEST_F(CellTest, MarkStipplePatterns) {
    const uint8_t groups[4][4] = {
        {0b0011, 0b1001, 0b1100, 0b0110},
        {0b1100, 0b0110, 0b0011, 0b1001},
        {0b1000, 0b0100, 0b0010, 0b0001},
        {0b1000, 0b0000, 0b0010, 0b0000},
    };
    build_celled();
    const int32_t list = FIND_OBJ(1);
    for (int32_t nr = 0; nr < 4; nr++) {
        SCOPED_TRACE(nr);
        REC = gl_record{};
        MARK_CELL(list, 0, 2, nr, true, C_WHITE);
        ASSERT_EQ(REC.patterns.size(), 1u);
        const std::vector<uint8_t>& m = REC.patterns[0];
        for (int32_t row = 0; row < 32; row++)
            for (int32_t b = 0; b < 4; b++)
                ASSERT_EQ(m[row * 4 + b], groups[nr][row % 4] * 0x11) << "row " << row << " byte " << b;
    }
    // Above 3: stippled with the pattern loaded last; -1: not stippled.
    REC = gl_record{};
    MARK_CELL(list, 0, 2, 7, true, C_WHITE);
    EXPECT_TRUE(REC.patterns.empty());
    EXPECT_EQ(REC.stipple, (std::vector<bool>{true, false}));
    REC = gl_record{};
    MARK_CELL(list, 0, 2, -1, true, C_WHITE);
    EXPECT_TRUE(REC.patterns.empty());
    EXPECT_TRUE(REC.stipple.empty());
    EXPECT_EQ(REC.clips.size(), 1u);
}

TEST_F(CellTest, SelectionMovesPastBlockedItems) {
    struct block_case {
        const char* name;
        int32_t n, v;
        uint64_t bits;
        int32_t after;
    };
    const std::vector<block_case> cases = {
        {"first two blocked", 5, 0, 0b11, 2},
        {"all blocked", 3, 0, 0b111, -1},
        {"selection free", 5, 1, 0b101, 1},
        {"no selection stays none", 5, -1, 0b1, -1},
        {"item 40 uses bit 40", 50, 40, uint64_t{1} << 40, 41},
        {"items from 64 are never blocked", 70, 63, uint64_t{1} << 63, 64},
        {"the rest blocked up to the end", 4, 2, 0b1100, -1},
    };
    std::string opts[70];
    for (const block_case& c : cases) {
        SCOPED_TRACE(c.name);
        BEGIN_DIALOG("", nullptr, false, 0, 0);
        INSERT_RADIO(1, "", opts, c.n, 10, c.v, 0, true, false, false);
        INSERT_CR(-1, -1, -1, -1, false);
        END_DIALOG(-1, -1);
        SET_BLOCKBITS(1, c.bits);
        EXPECT_EQ(GET_DIALOG(1), c.after);
        EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(1)].BLOCKBITS, c.bits);
    }
    SET_BLOCKBITS(99, 1);  // no such element: nothing happens
}

// A list of N items, 10 rows (200 high), with its scroll bar.
int32_t build_scrolled(int32_t N) {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_LIST(1, "", ITEMS, N, 0, 10, 80, nullptr);
    INSERT_SLIDEBAR(2, false, 0);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
    return FIND_OBJ(2);
}

TEST_F(CellTest, ScrollBarKnobAndTrack) {
    int32_t s = build_scrolled(10);
    EXPECT_FALSE(DIALOGOBJARRAY[s].SELECTABLE);  // nothing to scroll

    s = build_scrolled(20);
    const DIALOGOBJTYP& bar = DIALOGOBJARRAY[s];
    const DIALOGOBJTYP& list = DIALOGOBJARRAY[FIND_OBJ(1)];
    EXPECT_TRUE(bar.SELECTABLE);
    EXPECT_EQ(bar.H, 200);
    EXPECT_EQ(bar.SLIDERSIZE, 100);
    EXPECT_EQ(bar.SLIDERPOS, 0);

    MOVE_SLIDER(s, bar.X, bar.Y + bar.H - 1);  // the bottom
    EXPECT_EQ(list.FIRST, list.FIRSTMAX);
    EXPECT_EQ(list.FIRST, 10);
    EXPECT_EQ(list.SCROLLOFS, 1);
    EXPECT_EQ(bar.SLIDERPOS, 100);
    MOVE_SLIDER(s, bar.X, bar.Y + 100);  // the knob's centre follows the mouse
    EXPECT_EQ(list.FIRST, 5);
    EXPECT_EQ(list.SCROLLOFS, -1);
    EXPECT_EQ(bar.SLIDERPOS, 50);
    MOVE_SLIDER(s, bar.X, bar.Y);  // the top
    EXPECT_EQ(list.FIRST, 0);
    EXPECT_EQ(bar.SLIDERPOS, 0);
}

// A number of N values at V with a value slider 120 long: track of 100 beyond the knob.
int32_t build_valslider(int32_t N, int32_t V) {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_NUMBER(1, "", nullptr, N, V, 0, 2, 0, false);
    INSERT_SLIDEBAR(2, true, 120);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
    return FIND_OBJ(2);
}

TEST_F(CellTest, ValueSliderKnobPressAndSteps) {
    int32_t s = build_valslider(11, 5);
    const DIALOGOBJTYP& sl = DIALOGOBJARRAY[s];
    EXPECT_TRUE(sl.SELECTABLE);
    EXPECT_EQ(sl.SLIDERSIZE, 20);
    EXPECT_EQ(sl.SLIDERPOS, 50);
    // A press on the knob's centre: the press scales by N, the knob by N - 1.
    MOVE_SLIDER(s, sl.X + 50 + 10, sl.Y);
    EXPECT_EQ(GET_DIALOG(1), 6);
    EXPECT_EQ(sl.SLIDERPOS, 60);
    MOVE_SLIDER(s, sl.X - 50, sl.Y);
    EXPECT_EQ(GET_DIALOG(1), 0);
    MOVE_SLIDER(s, sl.X + 500, sl.Y);
    EXPECT_EQ(GET_DIALOG(1), 10);
    EXPECT_EQ(sl.SLIDERPOS, 100);
    CHANGE_VALSLIDER(s, 1);
    EXPECT_EQ(GET_DIALOG(1), 10);
    CHANGE_VALSLIDER(s, -1);
    EXPECT_EQ(GET_DIALOG(1), 9);
    EXPECT_EQ(sl.SLIDERPOS, 90);

    // One value: the knob rests at the start and every move gives that value.
    s = build_valslider(1, 0);
    EXPECT_TRUE(DIALOGOBJARRAY[s].SELECTABLE);
    EXPECT_EQ(DIALOGOBJARRAY[s].SLIDERPOS, 0);
    MOVE_SLIDER(s, DIALOGOBJARRAY[s].X + 110, DIALOGOBJARRAY[s].Y);
    EXPECT_EQ(GET_DIALOG(1), 0);
    EXPECT_EQ(DIALOGOBJARRAY[s].SLIDERPOS, 0);
    CHANGE_VALSLIDER(s, 1);
    EXPECT_EQ(GET_DIALOG(1), 0);

    s = build_valslider(0, 0);
    EXPECT_FALSE(DIALOGOBJARRAY[s].SELECTABLE);
}

TEST_F(CellTest, ASliderInsertedFirstMovesNothing) {
    const int32_t warnings = WARNINGCOUNTER();
    INSERT_SLIDEBAR(1, true, 50);  // on an empty table: nothing before it to bind to
    EXPECT_EQ(WARNINGCOUNTER(), warnings + 1);
    EXPECT_FALSE(DIALOGOBJARRAY[0].SELECTABLE);
    const int32_t v = DIALOGOBJARRAY[0].V;
    MOVE_SLIDER(0, 10, 10);
    CHANGE_VALSLIDER(0, 1);
    EXPECT_EQ(DIALOGOBJARRAY[0].V, v);
}

}  // namespace
