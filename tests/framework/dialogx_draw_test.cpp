// Drawing a dialog, read back from a recorder of the GL calls: the two passes over the shown
// elements, hidden tab pages, the rows a list draws and where, the dragged item, titles of
// frames, tooltips against each side of their element, the hover mark, and the texts and
// colours of check, radio, number and value fields.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogx_looks.h"

using namespace dialogtest;

namespace {

using DrawTest = LooksTest;

// The digit after the "i" is the item's index. The scrolling test reads it back from the drawn
// text to work out where the row belongs, so the list must stay within ten items of this form.
std::string ITEMS[10] = {"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8", "i9"};
// The digits match those of ITEMS, so a two-column row such as "i6 x6" shows that both columns
// came from the same item.
std::string SECONDS[10] = {"x0", "x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9"};

// ---- the passes ----

std::vector<std::string> CALLS;
// The six hooks paint nothing. Each appends its element's index and its slot to CALLS, so the
// order of a draw can be compared as a list of strings.
void hook_bg(int32_t I) { CALLS.push_back(std::to_string(I) + " bg"); }
void hook_cntbg(int32_t I) { CALLS.push_back(std::to_string(I) + " cntbg"); }
void hook_title(int32_t I) { CALLS.push_back(std::to_string(I) + " title"); }
void hook_edge(int32_t I) { CALLS.push_back(std::to_string(I) + " edge"); }
void hook_content(int32_t I) { CALLS.push_back(std::to_string(I) + " content"); }
void hook_fg(int32_t I) { CALLS.push_back(std::to_string(I) + " fg"); }

// Replaces all six drawing hooks of one element. It takes a table index, not an ID, so the dialog
// has to be built first.
void watch_hooks(int32_t I) {
    DIALOGOBJTYP& e = DIALOGOBJARRAY[I];
    e.DRAWBG = hook_bg;
    e.DRAWCNTBG = hook_cntbg;
    e.DRAWCNTTITLE = hook_title;
    e.DRAWCNTEDGE = hook_edge;
    e.DRAWCNTCONTENT = hook_content;
    e.DRAWFG = hook_fg;
}

// Four elements, one of them nested, are enough to tell drawing element by element from drawing in
// two passes, and to see a child skipped because its frame is hidden.
TEST_F(DrawTest, FramesPaintBeforeTheirChildrenAndMarksComeLast) {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    BEGIN_GROUP("G");
    INSERT_BUTTON(1, "in", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_BUTTON(2, "out", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
    // The dialog's own frame takes index 0 and the group, begun right after it, index 1. The
    // buttons have IDs and are looked up.
    const int32_t group = 1, in = FIND_OBJ(1), out = FIND_OBJ(2);
    for (int32_t i : {0, group, in, out}) watch_hooks(i);
    CALLS.clear();
    DRAW_DIALOG();
    // Builds the expected log: the first pass runs five slots for each element in table order, the
    // second runs "fg" for each. Two elements give ten entries and then two. Marks drawn in the
    // second pass therefore can't be covered by a later element's background.
    auto all = [](std::vector<int32_t> IDS) {
        std::vector<std::string> v;
        for (int32_t i : IDS)
            for (const char* slot : {"bg", "cntbg", "title", "edge", "content"})
                v.push_back(std::to_string(i) + " " + slot);
        for (int32_t i : IDS) v.push_back(std::to_string(i) + " fg");
        return v;
    };
    EXPECT_EQ(CALLS, all({0, group, in, out}));

    // A hidden frame takes its children with it.
    DIALOGOBJARRAY[group].HIDDEN = true;
    // CALLS only grows, so the log of the first draw has to go before the second one is compared.
    CALLS.clear();
    DRAW_DIALOG();
    EXPECT_EQ(CALLS, all({0, out}));
}

// Each frame directly inside the tab is one page: the cluster is the first, the group the second.
// The group has a title as well as a button, so both kinds of leftover drawing would be noticed.
TEST_F(DrawTest, AHiddenTabPageDrawsNothingOfItsOwn) {
    std::string pages[2] = {"First", "Second"};
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    BEGIN_TAB(1, pages, 2, 0);
    BEGIN_CLUSTER();
    INSERT_BUTTON(2, "Alpha", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    BEGIN_GROUP("Beta");
    INSERT_BUTTON(3, "Gamma", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
    DRAW_DIALOG();
    const std::vector<std::string> shown = words_of(texts_in(*rec, C_BUTTON_TXT_NORMAL));
    EXPECT_EQ(shown, (std::vector<std::string>{"Alpha"}));
    // Looks through the texts of every colour, because a group's title is not drawn in the button
    // colour and the check above would miss it.
    for (const drawn_text& t : texts_drawn(*rec)) EXPECT_TRUE(t.text != "Beta" && t.text != "Gamma") << t.text;
    // The tab switches: the shown page's in the chosen colour.
    EXPECT_EQ(words_of(texts_in(*rec, C_CONTENT_TXT)), (std::vector<std::string>{"First"}));
    EXPECT_EQ(words_of(texts_in(*rec, C_CONTENT_TXT_INACTIVE)), (std::vector<std::string>{"Second"}));
}

// ---- lists ----

// A titled list of ten items, three rows 100 wide, with a scroll bar.
int32_t build_list(int32_t V, bool TWOCOLUMNS = false) {
    // V is the selected item. The list ends up 80 pixels high: a title row of 20 and three item
    // rows of 20.
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_LIST(1, "Title", ITEMS, 10, V, 3, 100, TWOCOLUMNS ? SECONDS : nullptr);
    INSERT_SLIDEBAR(2, false, 0);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
    return FIND_OBJ(1);
}

TEST_F(DrawTest, AListDrawsItsVisibleRowsAndOneMoreAtEachEndClippedToItsCells) {
    struct scroll_case {
        const char* name;
        int32_t first;
        // A fraction of a row, which the drawing turns into whole pixels: 0.5 of 20 is 10 and
        // -0.26 of 20 is -5.2, drawn as -5.
        double scrollofs;
        std::vector<std::string> rows;
        int32_t shift;  // pixels the rows stand lower than their cells
    };
    // With three cells the rows run from first - 1 to first + 3, cut to the items there are. First
    // 4 gives 3 to 7; first 0 has no row -1, and first 7 stops at 9 because there is no item 10.
    // The extra rows fill the gap at either end while the list slides.
    const std::vector<scroll_case> cases = {
        {"at the top", 0, 0, {"i0", "i1", "i2", "i3"}, 0},
        {"scrolled", 4, 0, {"i3", "i4", "i5", "i6", "i7"}, 0},
        {"at the bottom", 7, 0, {"i6", "i7", "i8", "i9"}, 0},
        {"sliding down into place", 4, 0.5, {"i3", "i4", "i5", "i6", "i7"}, 10},
        {"sliding up into place", 4, -0.26, {"i3", "i4", "i5", "i6", "i7"}, -5},
    };
    for (const scroll_case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t i = build_list(5);
        DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
        // Set after the build, since building the list picks a first row of its own to suit the
        // selected item.
        e.FIRST = c.first;
        e.SCROLLOFS = c.scrollofs;
        rec->clear();
        // The clip records are kept apart from the recorded GL calls, so clearing rec does not
        // empty them.
        REC.clips.clear();
        DRAW_DIALOG();
        const std::vector<drawn_text> rows = texts_in(*rec, C_CONTENT_TXT);
        EXPECT_EQ(words_of(rows), c.rows);
        for (const drawn_text& t : rows) {
            const int32_t item = t.text[1] - '0';
            EXPECT_EQ(t.x, e.X);
            // Dialog y runs downwards and GL y upwards, and a text is placed by its bottom edge.
            // Item 5 with first 4 and a shift of 10 has its bottom at e.Y + 20 + 20 + 10 + 20 =
            // e.Y + 70. The row before the first falls on the title, where the clip hides it.
            EXPECT_EQ(t.y, VIEW.H - (e.Y + 20 + 20 * (item - c.first) + c.shift + 20)) << t.text;
        }
        ASSERT_FALSE(REC.clips.empty());
        const CLIPBOX clip = REC.clips.front();
        EXPECT_EQ(clip.X, e.X);
        EXPECT_EQ(clip.Y, VIEW.H - (e.Y + e.H));
        EXPECT_EQ(clip.W, 100);
        EXPECT_EQ(clip.H, 60) << "the rows below the title";
        // Each clip that was begun must also have ended, or it would cut off whatever is drawn
        // next.
        EXPECT_EQ(REC.clipends, static_cast<int32_t>(REC.clips.size()));
        // Reset by hand so that the next case compares only its own clips.
        REC.clipends = 0;
    }
}

TEST_F(DrawTest, TheSelectedRowIsMarkedAndBlinksWhileTheListWaitsForAKey) {
    const int32_t i = build_list(5);
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
    // The mark's position below relies on this: with item 5 as the first visible row, the
    // selection fills the cell right under the title.
    ASSERT_EQ(e.FIRST, 5);
    DRAW_DIALOG();
    shape_box mark = shapes_in(*rec, C_CONTENT_SELECTED);
    // The first row (its feathered rim fades out in the transparent colour).
    EXPECT_EQ(mark.maxy, VIEW.H - (e.Y + 20));
    EXPECT_EQ(mark.miny, VIEW.H - (e.Y + 40));
    EXPECT_EQ(shapes_in(*rec, C_BUTTON_BG_BLINK).vertices, 0);

    // Makes this list the element that waits for a key, which turns the steady mark into a
    // blinking one.
    DIALOGCATCHOBJ = i;
    struct blink_case {
        int32_t now;
        bool lit;
    };
    // The blink colour shows when the count divided by 200 is odd: 199 gives 0, 200 and 399 give
    // 1, 400 gives 2 and 600 gives 3. The cases sit on both sides of each change.
    for (const blink_case& c : {blink_case{0, false}, blink_case{199, false}, blink_case{200, true},
                                blink_case{399, true}, blink_case{400, false}, blink_case{600, true}}) {
        WATCH[0].COUNT = c.now;
        rec->clear();
        DRAW_DIALOG();
        EXPECT_EQ(shapes_in(*rec, C_BUTTON_BG_BLINK).vertices > 0, c.lit) << c.now;
        // The blink colour takes the place of the selection colour, so exactly one of the two is
        // present at a time.
        EXPECT_EQ(shapes_in(*rec, C_CONTENT_SELECTED).vertices > 0, !c.lit) << c.now;
    }
}

TEST_F(DrawTest, ADraggedListEntryShowsAtTheMouseAlsoWhenTheListIsScrolled) {
    for (bool two : {false, true}) {
        SCOPED_TRACE(two ? "two columns" : "one column");
        const int32_t i = build_list(5, two);
        DIALOGOBJARRAY[i].FIRST = 4;
        DIALOGDRAGOBJ = i;
        // An item index, not a visible row. With FIRST at 4, reading it as a row would give item
        // 10, past the end of the list.
        DIALOGDRAGCELL = 6;
        move(300, 200);
        rec->clear();
        REC.clips.clear();
        // The dragged entry is drawn with the cursor, not by DRAW_DIALOG, so it comes out over the
        // finished dialog.
        DIALOGXHOOKS.DRAW_CURSOR();
        const std::vector<drawn_text> t = texts_in(*rec, C_CONTENT_TXT);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].text, two ? "i6 x6" : "i6");
        EXPECT_EQ(t[0].x, 300);
        // The row's top is at the mouse, y 200, and it is 20 high, so its bottom edge lies at 220.
        EXPECT_EQ(t[0].y, VIEW.H - 220);
        ASSERT_EQ(REC.clips.size(), 1u);
        EXPECT_EQ(REC.clips[0].X, 300);
        EXPECT_EQ(REC.clips[0].Y, VIEW.H - 220);
        EXPECT_EQ(REC.clips[0].W, 100);
        EXPECT_EQ(REC.clips[0].H, 20);
        // Shapes are looked up by their colour including alpha, so the expected colour needs the
        // halved alpha too.
        COLORTYP half = C_MENU_BG;
        half.A = 0.5f;
        EXPECT_GT(shapes_in(*rec, half).vertices, 0) << "the box behind it, half see-through";
    }
}

TEST_F(DrawTest, TheHoverMarkIsAddedOnTopOfTheItemUnderTheMouse) {
    const int32_t i = build_list(0);
    aim_cell(i, 1);
    DRAW_DIALOG();
    EXPECT_TRUE(REC.blends.empty()) << "no mark without the focus";
    DIALOGFOCUS = i;
    rec->clear();
    DRAW_DIALOG();
    // Additive blending goes on for the mark and off again after it; left on, it would brighten
    // everything drawn later.
    EXPECT_EQ(REC.blends, (std::vector<bool>{true, false}));
    const shape_box mark = shapes_in(*rec, C_CELL_MARK_OVER);
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
    // Row 1 begins at e.Y + 20 + 20 = e.Y + 40, and the mark keeps one pixel inside it.
    EXPECT_EQ(mark.maxy, VIEW.H - (e.Y + 40 + 1)) << "row 1 shrunk by one";
    DIALOGOBJARRAY[i].DROPBLOCKED = true;
    rec->clear();
    DRAW_DIALOG();
    EXPECT_GT(shapes_in(*rec, C_CELL_MARK_OVER_BLOCKED).vertices, 0);
    EXPECT_EQ(shapes_in(*rec, C_CELL_MARK_OVER).vertices, 0);
    // Drawing uses the flag up. Code that wants the blocked mark to stay must set it again before
    // every draw.
    EXPECT_FALSE(DIALOGOBJARRAY[i].DROPBLOCKED);
}

// ---- frames ----

std::string title_tail() { return "C"; }

// The function's "C" is appended first, making "A~BC", and the split then gives "A" on the left
// and "BC" on the right. Splitting first would lose the tail from the right part or put it in the
// wrong place.
TEST_F(DrawTest, ABigTitleSplitsAtTheTildeAfterItsFunctionAddedToIt) {
    BEGIN_DIALOG("A~B", title_tail, false, 0, 0);
    BEGIN_GROUP("Grp");
    INSERT_BUTTON(1, "a long caption", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
    DRAW_DIALOG();
    const DIALOGOBJTYP& outer = DIALOGOBJARRAY[0];
    const std::vector<drawn_text> edge = texts_in(*rec, C_MENU_EDGE);
    ASSERT_EQ(words_of(edge), (std::vector<std::string>{"BC", "A"}));
    // Half the edge in from the left and from the right, half the edge down.
    EXPECT_EQ(edge[1].x, outer.X + 5);
    // "BC" is two glyphs of 8 pixels, so it starts 16 + 5 pixels before the right side.
    EXPECT_EQ(edge[0].x, outer.X + outer.W - 16 - 5);
    EXPECT_EQ(edge[0].y, VIEW.H - (outer.Y + 5 + 20));
    EXPECT_EQ(edge[1].y, edge[0].y);
    // The right part has the heavier outline.
    auto outline_span = [&](const std::string& S) {
        // The outline is the same text drawn several times at small offsets, so the distance
        // between the leftmost and rightmost copy measures its weight. If no copy is found the
        // result is -2^31, which still fits in 32 bits and fails the comparison.
        int32_t lo = 1 << 30, hi = -(1 << 30);
        for (const drawn_text& t : texts_in(*rec, C_OUTLINE_EDGE))
            if (t.text == S) lo = std::min(lo, t.x), hi = std::max(hi, t.x);
        return hi - lo;
    };
    EXPECT_EQ(outline_span("BC"), 3);
    EXPECT_EQ(outline_span("A"), 2);
    // A group's title stands in the gap of its edge, centred in its title width.
    int32_t gi = 0;
    while (gi < DIALOGOBJN && DIALOGOBJARRAY[gi].NAME != "Grp") gi++;
    // The group has no ID and is searched by name; this stops the test before an index past the
    // table is used.
    ASSERT_LT(gi, DIALOGOBJN);
    const DIALOGOBJTYP& group = DIALOGOBJARRAY[gi];
    const std::vector<drawn_text> g = texts_in(*rec, C_GROUP_EDGE);
    ASSERT_EQ(words_of(g), (std::vector<std::string>{"Grp"}));
    EXPECT_EQ(g[0].x, group.X + 10 + 5);
    EXPECT_EQ(g[0].y, VIEW.H - (group.Y + 20));
}

// ---- tooltips ----

int32_t TIPSIDE = 0, TIPALIGN = 0, TIPLINES = 1;
// Writes no more lines than the arrays hold but reports TIPLINES uncut, so a count of 25 tests the
// limit kept by the drawing code, not one kept here.
void form_tip(int32_t) {
    for (int32_t k = 0; k < TIPLINES && k < TOOLTIPTEXTMAXN; k++) {
        TOOLTIPTEXT[k] = "abc";
        TOOLTIPCOLOR[k] = C_YELLOW;
    }
    TOOLTIPTEXTN = TIPLINES;
    TOOLTIPSIDE = TIPSIDE;
    TOOLTIPALIGN = TIPALIGN;
    TOOLTIPMARGIN = 5;
}

TEST_F(DrawTest, ATooltipStandsAgainstTheSideOfItsElementItAsksFor) {
    // Glyphs 10 wide (8 in the tooltip's smaller scale, whose rows are 16 high).
    for (int16_t& w : FONTS[0].FONTDAT) w = 20;
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    // An odd width on purpose: centring a 44-pixel box on 71 pixels leaves 13.5, which shows how
    // the half is rounded.
    ASSIGN_BUTTONWIDTH(71);
    INSERT_BUTTON(1, "Tip", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(0, 0);
    const int32_t i = FIND_OBJ(1);
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
    DIALOGOBJARRAY[i].FORMTOOLTIPS = form_tip;
    DIALOGFOCUS = i;
    const int32_t x1 = e.X, y1 = e.Y, x2 = e.X + 71, y2 = e.Y + 20;
    // The box: "abc" and a gap of EXTRAW (10) round it: 44 x 36.
    struct tip_case {
        int32_t side, align;
        int32_t x, y;  // the box's top left corner
    };
    // Side 0 is above, 1 right, 2 below and 3 left; align -1, 0 and 1 mean start, middle and end
    // along that side. The box is 3 * 8 + 2 * 10 = 44 wide and 16 + 2 * 10 = 36 high. Centred
    // beside a 20-pixel button it starts at (20 - 36) / 2 = -8.
    const std::vector<tip_case> cases = {
        {0, -1, x1, y1 - 36 - 5}, {0, 0, x1 + 14, y1 - 41}, {0, 1, x2 - 44, y1 - 41},  // 13.5 to even
        {2, -1, x1, y2 + 5},      {2, 0, x1 + 14, y2 + 5},  {2, 1, x2 - 44, y2 + 5},
        {1, -1, x2 + 5, y1},      {1, 0, x2 + 5, y1 - 8},   {1, 1, x2 + 5, y2 - 36},
        {3, -1, x1 - 44 - 5, y1}, {3, 0, x1 - 49, y1 - 8},  {3, 1, x1 - 49, y2 - 36},
    };
    for (const tip_case& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.side) + " align " + std::to_string(c.align));
        TIPSIDE = c.side;
        TIPALIGN = c.align;
        rec->clear();
        DIALOGXHOOKS.DRAW_CURSOR();
        const std::vector<drawn_text> t = texts_in(*rec, C_YELLOW);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].text, "abc");
        EXPECT_EQ(t[0].x, c.x + 10);
        // The text's bottom edge is the box's top plus the gap of 10 and one row of 16.
        EXPECT_EQ(t[0].y, VIEW.H - (c.y + 10 + 16));
        // The edge lies on the box; the halo reaches half a row beyond it.
        const shape_box edge = shapes_in(*rec, C_TOOLTIP_EDGE);
        EXPECT_EQ(edge.minx, c.x);
        EXPECT_EQ(edge.maxx, c.x + 44);
        EXPECT_EQ(edge.maxy, VIEW.H - c.y);
        EXPECT_EQ(edge.miny, VIEW.H - (c.y + 36));
        // The halo: its face covers the box, its rim fades out half a row further.
        COLORTYP rim = C_TOOLTIP_BG;
        rim.A = 0;
        EXPECT_EQ(shapes_in(*rec, C_TOOLTIP_BG).minx, c.x);
        EXPECT_EQ(shapes_in(*rec, rim).minx, c.x - 8);
        EXPECT_EQ(shapes_in(*rec, rim).maxy, VIEW.H - (c.y - 8));
        EXPECT_EQ(FONTH, 20) << "the font scale is back";
    }
}

TEST_F(DrawTest, ATooltipWithoutLinesDrawsNothingAndKeepsTheFont) {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_BUTTON(1, "Tip", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(0, 0);
    const int32_t i = FIND_OBJ(1);
    DIALOGOBJARRAY[i].FORMTOOLTIPS = form_tip;
    DIALOGFOCUS = i;
    TIPLINES = 0;
    // A marker value: if it survives the draw, the font scale was never changed, so there was
    // nothing to give back.
    FONTWFAKBUFF = FONTHFAKBUFF = 7;  // what CHANGE_FONT would overwrite
    rec->clear();
    DIALOGXHOOKS.DRAW_CURSOR();
    EXPECT_EQ(FONTWFAKBUFF, 7);
    EXPECT_EQ(FONTHFAKBUFF, 7);
    EXPECT_TRUE(rec->ops.empty());

    // A hook that claims more lines than there are draws the twenty there are.
    TIPLINES = 25;
    rec->clear();
    DIALOGXHOOKS.DRAW_CURSOR();
    EXPECT_EQ(texts_in(*rec, C_YELLOW).size(), static_cast<size_t>(TOOLTIPTEXTMAXN));
    // TIPLINES is shared by the tests in this file, so it goes back to its starting value.
    TIPLINES = 1;
}

// ---- the field contents ----

std::string OPTS[3] = {"one", "two", "three"};

TEST_F(DrawTest, CheckRadioNumberAndValueFieldsShowTheirStateInTheirColours) {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    // The masks count from bit 0: 0b101 ticks "one" and "three", and 0b100 blocks "three". Box 2
    // is thus both ticked and blocked, and its tick must take the blocked colour.
    INSERT_CHECK(1, "", OPTS, 3, 0b101, 0b100, true, false);
    INSERT_CR(-1, -1, -1, -1, false);
    // Here "two" is the chosen switch and bit 2 blocks "three", which leaves "one" as the plain
    // one.
    INSERT_RADIO(2, "", OPTS, 3, 0, 1, 0b100, false, false, true);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_NUMBER(3, "", nullptr, 10, 7, 1, 3, 0, false);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_VAL(4, "", OPTS, 3, 2, 60, false);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
    DRAW_DIALOG();

    // Ticks: box 0 plain, box 2 blocked; captions in the lettering colour.
    const DIALOGOBJTYP& check = DIALOGOBJARRAY[FIND_OBJ(1)];
    const std::vector<drawn_text> ticks = texts_in(*rec, C_CONTENT_TXT);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[0].text, "X");
    // The box starts 10 pixels in, and an 8-pixel glyph centred in 20 leaves (20 - 8) / 2 = 6 on
    // each side.
    EXPECT_EQ(ticks[0].x, check.X + 10 + 6) << "centred in the 20-pixel box";
    EXPECT_EQ(ticks[0].y, VIEW.H - (check.Y + 20));
    const std::vector<drawn_text> blocked = texts_in(*rec, C_CONTENT_TXT_BLOCKED);
    ASSERT_FALSE(blocked.empty());
    EXPECT_EQ(blocked[0].text, "X");
    // Boxes are stacked 20 pixels apart, so the bottom of the third is at 3 * 20 = 60.
    EXPECT_EQ(blocked[0].y, VIEW.H - (check.Y + 60)) << "the third box";
    const std::vector<std::string> captions = words_of(texts_in(*rec, C_LETTERING));
    EXPECT_EQ(captions, (std::vector<std::string>{"one", "two", "three"}));

    // The tab switches: chosen, plain, blocked.
    EXPECT_EQ(blocked.size(), 2u);
    EXPECT_EQ(blocked[1].text, "three");
    const std::vector<std::string> inactive = words_of(texts_in(*rec, C_CONTENT_TXT_INACTIVE));
    // The value field's entries other than its value are inactive too.
    EXPECT_EQ(inactive, (std::vector<std::string>{"one", "one", "two"}));
    // Content texts in table order: the tick, the chosen switch, the number, the value.
    EXPECT_EQ(words_of(ticks), (std::vector<std::string>{"X", "two", "  8", "three"}));
    const DIALOGOBJTYP& number = DIALOGOBJARRAY[FIND_OBJ(3)];
    EXPECT_EQ(ticks[2].x, number.X + 5) << "three digits centred in 34 pixels";

    // A value field showing none has every entry lit.
    DIALOGOBJARRAY[FIND_OBJ(4)].V = -1;
    rec->clear();
    DRAW_DIALOG();
    const std::vector<std::string> lit = words_of(texts_in(*rec, C_CONTENT_TXT));
    // The value field is the last element in the table, so its entries are the last three texts in
    // this colour, after the tick, the switch and the number.
    EXPECT_EQ(std::vector<std::string>(lit.end() - 3, lit.end()), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(DrawTest, AScrollBarDrawsItsKnobOnlyWhenThereIsSomethingToScroll) {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    // Three items in three rows all fit, so the bar has no range and no knob.
    INSERT_LIST(1, "", ITEMS, 3, 0, 3, 100, nullptr);
    INSERT_SLIDEBAR(2, false, 0);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
    DRAW_DIALOG();
    EXPECT_EQ(shapes_in(*rec, C_SLIDER_NORMAL).vertices, 0);

    build_list(0);
    // Looked up again after the rebuild, since the table now describes a different dialog.
    const DIALOGOBJTYP& bar = DIALOGOBJARRAY[FIND_OBJ(2)];
    rec->clear();
    DRAW_DIALOG();
    const shape_box knob = shapes_in(*rec, C_SLIDER_NORMAL);
    ASSERT_GT(knob.vertices, 0);
    // The list stands at its first item, so the knob touches the top of the bar.
    EXPECT_EQ(knob.maxy, VIEW.H - bar.Y);
    EXPECT_EQ(knob.miny, VIEW.H - (bar.Y + bar.SLIDERSIZE)) << "3 of 10 rows: 24 of 80 pixels";
    EXPECT_EQ(bar.SLIDERSIZE, 24);
}

}  // namespace
