// Building dialogs: golden layouts of small dialogs (every element's place and size), the
// geometry of each celled kind, list windows, button series, tab frames, canvases, placement in
// the view, and the hooks and text-input element the builder leaves.
#include <string>
#include <vector>

#include "dialogx_fixture.h"
#include "framework/kornum.h"

using namespace dialogtest;

namespace {

using BuildTest = DialogTest;

// With an 8-unit font 20 high: EXTRAW 10; a caption of n characters is 8n wide, a button
// 8n + 10.

TEST_F(BuildTest, TitledDialogWithListScrollBarAndCentredButtons) {
    std::string items[5] = {"a", "b", "c", "d", "e"};
    BEGIN_DIALOG("Options", nullptr, false, 0, 0);
    INSERT_LIST(1, "Items", items, 5, 0, 3, 100, nullptr);
    INSERT_SLIDEBAR(2, false, 0);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_BUTTON(3, "OK", true);
    INSERT_BUTTON(4, "Cancel", true);
    INSERT_CR(0, -1, -1, -1, false);
    END_DIALOG(0, 0);

    // Frame: widest line 120 + 2 edges; lines 120 high + 2 edges + title row + big-title edge.
    // Content starts 3 x EXTRAW + FONTH below the frame's top; the frame is centred in the view.
    const std::vector<box> want = {
        {DLGFRAME, 410, 215, 140, 170},  {DLGLIST, 420, 265, 100, 80},  // title row 20 + 3 rows of 20
        {DLGSLIDEBAR, 530, 265, 10, 80},                                // as high as the list, EXTRAW wide
        {DLGBUTTON, 433, 355, 26, 20},                                  // the line of 94 centred in 120
        {DLGBUTTON, 469, 355, 58, 20},
    };
    EXPECT_EQ(layout(), want);
    const DIALOGOBJTYP& slider = DIALOGOBJARRAY[FIND_OBJ(2)];
    EXPECT_TRUE(slider.SELECTABLE);
    EXPECT_EQ(slider.SLIDERSIZE, 48);  // 3 of 5 rows of an 80-unit track
    EXPECT_EQ(slider.SLIDERPOS, 0);
    EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(1)].CONTROLOBJ, FIND_OBJ(2));
}

TEST_F(BuildTest, GroupAndClusterOnABottomAlignedLine) {
    std::string opts[2] = {"Music", "Effects"};
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    BEGIN_GROUP("Sound");
    INSERT_CHECK(10, "", opts, 2, 1, 0, true, false);
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    BEGIN_CLUSTER();
    INSERT_BUTTON(11, "A", true);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_BUTTON(12, "BB", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, 1, -1, -1, false);
    END_DIALOG(-1, -1);

    const std::vector<box> want = {
        {DLGFRAME, 10, 10, 182, 100},  // untitled: no title row although the outer frame is big
        {DLGFRAME, 20, 20, 126, 80},   // group: 2 edges + title row
        {DLGCHECK, 30, 50, 106, 40},   // widest caption 56 + 3 x EXTRAW + the box
        {DLGFRAME, 156, 50, 26, 50},   // cluster moved down with its buttons: 80 - 50
        {DLGBUTTON, 156, 50, 18, 20}, {DLGBUTTON, 156, 80, 26, 20},
    };
    EXPECT_EQ(layout(), want);
}

TEST_F(BuildTest, TabFrameShowsOnePageAndIsAsHighAsTheTallest) {
    std::string tabs[3] = {"One", "Two", "Three"};
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    BEGIN_TAB(20, tabs, 3, 1);
    BEGIN_CLUSTER();
    INSERT_BUTTON(21, "Alpha", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    BEGIN_CLUSTER();
    INSERT_BUTTON(22, "Beta", true);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_BUTTON(23, "Gamma", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    BEGIN_CLUSTER();
    INSERT_TEXTLINE(24, "Delta long");
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);

    const std::vector<box> want = {
        {DLGFRAME, 10, 10, 170, 120}, {DLGRADIO, 20, 20, 150, 20},  // three switches of the widest caption + EXTRAW
        {DLGFRAME, 20, 50, 110, 70},                                // tallest page 50 + 2 edges
        {DLGFRAME, 30, 60, 50, 20},                                 // every page starts at the top
        {DLGBUTTON, 30, 60, 50, 20},  {DLGFRAME, 30, 60, 50, 50},  {DLGBUTTON, 30, 60, 42, 20},
        {DLGBUTTON, 30, 90, 50, 20},  {DLGFRAME, 30, 60, 90, 20},  {DLGTXTLINE, 30, 60, 90, 20},
    };
    EXPECT_EQ(layout(), want);
    const int32_t row = FIND_OBJ(20);
    const int32_t tab = DIALOGOBJARRAY[row].VTRANSFEROBJ;
    ASSERT_TRUE(dialog_valid(tab));
    EXPECT_TRUE(DIALOGOBJARRAY[tab].TABMODE);
    std::vector<bool> hidden;
    for (int32_t i = tab + 1; i < DIALOGOBJN; i++)
        if (DIALOGOBJARRAY[i].TYP == DLGFRAME) hidden.push_back(DIALOGOBJARRAY[i].HIDDEN);
    EXPECT_EQ(hidden, (std::vector<bool>{true, false, true}));
    // The buttons of hidden pages are not hidden themselves: their page hides them.
    EXPECT_FALSE(DIALOGOBJARRAY[FIND_OBJ(21)].HIDDEN);
    EXPECT_EQ(GET_DIALOG(20), 1);
}

TEST_F(BuildTest, CanvasPlacesEachLineOnItsOwn) {
    BEGIN_DIALOG("ignored", nullptr, true, 300, 200);
    INSERT_BUTTON(1, "Left", true);
    INSERT_CR(-1, -1, -1, -1, false);
    BEGIN_CLUSTER();
    INSERT_BUTTON(2, "Mid", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(0, 0, -1, -1, false);
    INSERT_BUTTON(3, "Far", true);
    INSERT_CR(1, 1, -1, -1, false);
    END_DIALOG(-1, -1);

    const std::vector<box> want = {
        {DLGFRAME, 10, 10, 300, 200},   // fixed size, no title
        {DLGBUTTON, 10, 10, 42, 20},    // top left
        {DLGFRAME, 143, 100, 34, 20},   // centred: (300 - 34) div 2, (200 - 20) div 2
        {DLGBUTTON, 143, 100, 34, 20},  // with its cluster
        {DLGBUTTON, 276, 190, 34, 20},  // bottom right
    };
    EXPECT_EQ(layout(), want);
    EXPECT_TRUE(DIALOGOBJARRAY[0].LAYOUT);
    EXPECT_TRUE(DIALOGOBJARRAY[0].NAME.empty());
}

TEST_F(BuildTest, ButtonSerieBreaksLinesAndLeavesGaps) {
    const std::string caps[3] = {"A", "B|", "C|."};
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_BUTTONSERIE(30, caps, 3, 0b010);
    INSERT_BUTTON(40, "Next", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);

    // All as wide as the widest caption with its markers (3 x 8) + FONTH; after "C|." a blank
    // gap of EXTRAW comes on top of the gap between lines.
    const std::vector<box> want = {
        {DLGFRAME, 10, 10, 118, 110}, {DLGBUTTON, 20, 20, 44, 20}, {DLGBUTTON, 74, 20, 44, 20},
        {DLGBUTTON, 20, 50, 44, 20},  {DLGBUTTON, 20, 90, 42, 20},  // automatic width again
    };
    EXPECT_EQ(layout(), want);
    EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(30)].NAME, "A");
    EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(31)].NAME, "B");
    EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(32)].NAME, "C");
    EXPECT_TRUE(DIALOGOBJARRAY[FIND_OBJ(30)].SELECTABLE);
    EXPECT_FALSE(DIALOGOBJARRAY[FIND_OBJ(31)].SELECTABLE);
    EXPECT_EQ(caps[2], "C|.");  // the next build sees the markers again

    // A gap without a line break is a wedge: one more EXTRAW between the two buttons.
    const std::string caps2[2] = {"X.", "Y"};
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_BUTTONSERIE(50, caps2, 2, 0);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
    const DIALOGOBJTYP& x = DIALOGOBJARRAY[FIND_OBJ(50)];
    const DIALOGOBJTYP& y = DIALOGOBJARRAY[FIND_OBJ(51)];
    EXPECT_EQ(x.W, 36);
    EXPECT_EQ(y.X - x.X, 36 + 2 * EXTRAW);
}

TEST_F(BuildTest, ANarrowLineWidthLetsAnEarlierLineStickOut) {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_BUTTON(1, "Wide button", true);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_BUTTON(2, "B", true);
    INSERT_CR(-1, -1, 50, -1, false);
    END_DIALOG(-1, -1);
    const std::vector<box> want = {
        {DLGFRAME, 10, 10, 70, 70},   // 50 + 2 edges
        {DLGBUTTON, 20, 20, 98, 20},  // ends at 118, past the frame's 80
        {DLGBUTTON, 20, 50, 18, 20},
    };
    EXPECT_EQ(layout(), want);
}

TEST_F(BuildTest, MinimumLineHeightAndEmptyLine) {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_BUTTON(1, "a", true);
    INSERT_CR(-1, 1, -1, 60, true);  // 60 high, bottom-aligned, a blank gap after it
    INSERT_BUTTON(2, "b", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
    EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(1)].Y, 20 + 40);
    EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(2)].Y, 20 + 60 + 2 * EXTRAW);
    EXPECT_EQ(DIALOGOBJARRAY[0].H, 60 + 10 + 10 + 20 + 2 * EXTRAW);
}

TEST_F(BuildTest, DialogsArePlacedAgainstTheViewEdgesOrCentred) {
    struct placement {
        int32_t alignv, alignh, x, y;
    };
    // Outer frame 1020 x 720: wider and higher than the 960 x 600 view.
    const std::vector<placement> cases = {
        {-1, -1, 10, 10},
        {1, 1, 960 - 1020 - 10, 600 - 720 - 10},
        {0, 0, -30, -60},  // sticks out equally on both sides
        {-1, 1, 960 - 1020 - 10, 10},
    };
    for (const placement& c : cases) {
        SCOPED_TRACE(std::to_string(c.alignv) + " " + std::to_string(c.alignh));
        BEGIN_DIALOG("", nullptr, false, 0, 0);
        ASSIGN_BUTTONWIDTH(1000);
        INSERT_BUTTON(1, "huge", true);
        INSERT_CR(-1, -1, -1, 700, false);
        END_DIALOG(c.alignv, c.alignh);
        const DIALOGOBJTYP& outer = DIALOGOBJARRAY[0];
        EXPECT_EQ(outer.W, 1020);
        EXPECT_EQ(outer.H, 720);
        EXPECT_EQ(outer.X, c.x);
        EXPECT_EQ(outer.Y, c.y);
        EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(1)].X, c.x + EXTRAW);
    }
}

// One celled element at the top left of an untitled dialog: (20, 20).
struct geometry_case {
    const char* name;
    void (*insert)();
    int32_t w, h, titlew, titlesize, secondsize, cellsize, cellw;
};

std::string VALS[3] = {"lo", "mid", "hi"};
std::string MODES[2] = {"Easy", "Hard"};
std::string OPTS[3] = {"Music", "Effects", "Voice"};
std::string NAMETEXT = "Bob";
LISTTYP PICS = {};
std::string number_text(int32_t V) { return std::to_string(V); }
void no_cell(int32_t, int32_t, int32_t, int32_t, int32_t) {}

TEST_F(BuildTest, CelledKindsTakeTheirTitleRoomAndCells) {
    const std::vector<geometry_case> cases = {
        {"value, title in front", [] { INSERT_VAL(1, "Speed", VALS, 3, 0, 40, false); }, 170, 20, 50, 50, 0, 40, 40},
        {"value, stacked: the title widens the cells", [] { INSERT_VAL(1, "Speed", VALS, 3, 0, 40, true); }, 50, 80, 50,
         20, 0, 20, 50},
        {"radio buttons, title above", [] { INSERT_RADIO(1, "Mode", MODES, 2, 0, 0, 0, false, true, false); }, 164, 40,
         42, 0, 20, 82, 82},
        {"tab switches have no mark", [] { INSERT_RADIO(1, "", MODES, 2, 50, 0, 0, false, false, true); }, 120, 20, 0,
         0, 0, 60, 60},
        {"check boxes, title in front", [] { INSERT_CHECK(1, "Opts", OPTS, 3, 0, 0, false, false); }, 360, 20, 42, 42,
         0, 106, 106},
        {"number of 3 digits with a fixed title width",
         [] { INSERT_NUMBER(1, "Level", nullptr, 10, 0, 1, 3, 80, false); }, 114, 20, 80, 80, 0, 34, 34},
        {"number with a text function, untitled", [] { INSERT_NUMBER(1, "", number_text, 10, 0, 0, 60, 0, false); }, 70,
         20, 0, 0, 0, 70, 70},
        {"image list side by side, title above",
         [] { INSERT_IMGLIST(1, "Ships", no_cell, &PICS, 5, 0, 3, 40, 30, true, false); }, 120, 50, 50, 0, 20, 40, 40},
        {"image", [] { INSERT_IMG(1, "", no_cell, true, 3, 64, 64); }, 64, 64, 0, 0, 0, 64, 64},
        {"edit line, title above", [] { INSERT_EDLINE(1, "Name", &NAMETEXT, 120, 20, 0, true); }, 120, 40, 42, 20, 0,
         20, 120},
        {"untitled list", [] { INSERT_LIST(1, "", VALS, 3, 0, 4, 90, nullptr); }, 90, 80, 0, 0, 0, 20, 90},
    };
    for (const geometry_case& c : cases) {
        SCOPED_TRACE(c.name);
        BEGIN_DIALOG("", nullptr, false, 0, 0);
        c.insert();
        INSERT_CR(-1, -1, -1, -1, false);
        END_DIALOG(-1, -1);
        const DIALOGOBJTYP& e = DIALOGOBJARRAY[FIND_OBJ(1)];
        EXPECT_EQ(e.X, 20);
        EXPECT_EQ(e.Y, 20);
        EXPECT_EQ(e.W, c.w);
        EXPECT_EQ(e.H, c.h);
        EXPECT_EQ(e.TITLEW, c.titlew);
        EXPECT_EQ(e.TITLESIZE, c.titlesize);
        EXPECT_EQ(e.SECONDSIZE, c.secondsize);
        EXPECT_EQ(e.CELLSIZE, c.cellsize);
        EXPECT_EQ(e.CELLW, c.cellw);
    }
}

TEST_F(BuildTest, ListWindowFollowsTheSelection) {
    struct window_case {
        const char* name;
        int32_t n, vv, rows, first_before, v, first;
    };
    const std::vector<window_case> cases = {
        {"selection beyond the end", 10, 15, 4, 0, 9, 6},
        {"no items", 0, 3, 4, 2, 0, 0},
        {"no selection asked", 10, -1, 4, 0, 0, 0},
        {"below the window: becomes the first row", 20, 12, 5, 3, 12, 12},
        {"below the window near the end: clamped", 20, 18, 5, 3, 18, 15},
        {"above the window", 20, 2, 5, 8, 2, 2},
        {"inside the window: stays", 20, 6, 5, 3, 6, 3},
        {"just below the window", 20, 8, 5, 3, 8, 8},
        {"list got shorter", 8, 7, 5, 6, 7, 3},
    };
    std::string items[20];
    for (const window_case& c : cases) {
        SCOPED_TRACE(c.name);
        BEGIN_DIALOG("", nullptr, false, 0, 0);
        DIALOGOBJARRAY[DIALOGOBJN].FIRST = c.first_before;  // what the previous build left
        INSERT_LIST(1, "", items, c.n, c.vv, c.rows, 50, nullptr);
        INSERT_CR(-1, -1, -1, -1, false);
        END_DIALOG(-1, -1);
        const DIALOGOBJTYP& e = DIALOGOBJARRAY[FIND_OBJ(1)];
        EXPECT_EQ(e.V, c.v);
        EXPECT_EQ(e.FIRST, c.first);
        EXPECT_EQ(e.FIRSTMAX, c.n - c.rows);
    }
}

void custom_title(int32_t) {}

TEST_F(BuildTest, ConstructorsInstallTheStandardHooks) {
    std::string items[3] = {"a", "b", "c"};
    BEGIN_DIALOG("Hooks", nullptr, false, 0, 0);
    INSERT_LIST(1, "", items, 3, 0, 3, 50, nullptr);
    INSERT_BUTTON(2, "on", true);
    INSERT_BUTTON(3, "off", false);
    INSERT_CR(-1, -1, -1, -1, false);
    BEGIN_SEPARATOR("Sep");
    INSERT_HEADLINE(4, "Head");
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    // The program replaces a single hook of the entry just inserted.
    INSERT_TEXTLINE(5, "text");
    DIALOGOBJARRAY[DIALOGOBJN - 1].DRAWCNTTITLE = custom_title;
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(0, 0);

    const DIALOGOBJTYP& list = DIALOGOBJARRAY[FIND_OBJ(1)];
    EXPECT_EQ(list.DRAWCNTCONTENT, DRAW_LIST_CONTENT_STD);
    EXPECT_EQ(list.DRAWDRAGGED, DRAW_LIST_DRAGGED_STD);
    EXPECT_EQ(list.ONCLICK, CLICK_ELEMENT_STD);
    EXPECT_EQ(list.ONTIMER, TIMER_ELEMENT_STD);
    EXPECT_EQ(list.ONDROP, nullptr);
    EXPECT_EQ(list.FORMTOOLTIPS, nullptr);
    EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(2)].ONCLICK, CLICK_BUTTON_STD);
    const DIALOGOBJTYP& off = DIALOGOBJARRAY[FIND_OBJ(3)];
    EXPECT_EQ(off.DRAWCNTBG, DRAW_BUTTON_BG_STD);
    EXPECT_EQ(off.ONCLICK, nullptr);
    EXPECT_EQ(off.ONENTER, nullptr);
    EXPECT_EQ(off.DRAWFG, nullptr);
    const DIALOGOBJTYP& outer = DIALOGOBJARRAY[0];
    EXPECT_EQ(outer.DRAWCNTBG, DRAW_FRAME_BG_STD);
    EXPECT_EQ(outer.DRAWCNTEDGE, DRAW_FRAME_EDGE_STD);
    EXPECT_TRUE(outer.BIGTITLE);
    const int32_t sep = FIND_OBJ(4) - 1;
    EXPECT_EQ(DIALOGOBJARRAY[sep].DRAWCNTTITLE, DRAW_SEPARATOR_TITLE_STD);
    EXPECT_EQ(DIALOGOBJARRAY[sep].DRAWCNTEDGE, nullptr);
    EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(4)].DRAWCNTTITLE, DRAW_HEADLINE_TITLE_STD);
    EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(5)].DRAWCNTTITLE, custom_title);
    // Frames, line records and wedges carry the id that no click can return.
    EXPECT_EQ(outer.DLGID, NOLINK);
    EXPECT_EQ(DIALOGOBJARRAY[sep].DLGID, NOLINK);
}

TEST_F(BuildTest, TypedTextGoesToTheFirstShownEntryField) {
    std::string pages[2] = {"p0", "p1"};
    std::string page_text = "p", first_text = "f", second_text = "s";
    std::string chunks[4];
    auto build = [&](int32_t PAGE) {
        BEGIN_DIALOG("", nullptr, false, 0, 0);
        INSERT_BUTTON(9, "not for typing", true);
        INSERT_CR(-1, -1, -1, -1, false);
        BEGIN_TAB(1, pages, 2, PAGE);
        BEGIN_CLUSTER();
        INSERT_EDLINE(2, "", &page_text, 100, 20, 0, true);
        INSERT_CR(-1, -1, -1, -1, false);
        END_FRAME();
        INSERT_CR(-1, -1, -1, -1, false);
        BEGIN_CLUSTER();
        INSERT_EDITOR(3, "", chunks, 4, 3, 100, 0, 0.5);
        INSERT_CR(-1, -1, -1, -1, false);
        END_FRAME();
        INSERT_CR(-1, -1, -1, -1, false);
        END_FRAME();
        INSERT_CR(-1, -1, -1, -1, false);
        INSERT_EDLINE(4, "", &first_text, 100, 20, 0, true);
        INSERT_EDLINE(5, "", &second_text, 100, 20, 0, true);
        INSERT_CR(-1, -1, -1, -1, false);
        END_DIALOG(0, 0);
    };
    build(0);
    EXPECT_EQ(DIALOGEDITOBJ, FIND_OBJ(2));
    build(1);  // the edit line's page is hidden: the editor on the shown page
    EXPECT_EQ(DIALOGEDITOBJ, FIND_OBJ(3));
    build(2);  // no page shown
    EXPECT_EQ(DIALOGEDITOBJ, FIND_OBJ(4));
}

TEST_F(BuildTest, ACheckGroupHoldsAtMost32Boxes) {
    std::string boxes[33];
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_CHECK(1, "", boxes, 32, 0, 0, true, false);
    EXPECT_FALSE(ISERROR());
    EXPECT_THROW(INSERT_CHECK(2, "", boxes, 33, 0, 0, true, false), HalvornError);
    EXPECT_EQ(error_message(), "check group with more than 32 boxes: 33");
}

}  // namespace
