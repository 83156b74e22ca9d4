// Running dialogs with scripted mouse, wheel, keys and a fake interface clock: the ids
// DO_DIALOG returns, click repetition, drag and drop, slider lock, wheel steps, hotkeys, key
// capture, focus order, tab switching and the focus fading.
#include <string>
#include <vector>

#include "dialogx_fixture.h"

using namespace dialogtest;

namespace {

using RunTest = DialogTest;

std::string ITEMS[20] = {"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8", "i9"};

// A list of 8 items in 4 rows with its scroll bar, a number of 11 values with a value slider,
// OK and Cancel on Return and Escape.
void build_demo() {
    BEGIN_DIALOG("Demo", nullptr, false, 0, 0);
    INSERT_LIST(1, "", ITEMS, 8, 0, 4, 100, nullptr);
    INSERT_SLIDEBAR(2, false, 0);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_NUMBER(3, "Vol", nullptr, 11, 5, 0, 2, 0, false);
    INSERT_SLIDEBAR(4, true, 120);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_BUTTON(5, "OK", true);
    INSERT_BUTTON(6, "Cancel", true);
    INSERT_CR(0, -1, -1, -1, false);
    ASSIGN_RETESC(5, 6);
    END_DIALOG(0, 0);
}

TEST_F(RunTest, ScriptedSession) {
    build_demo();
    const int32_t list = FIND_OBJ(1), bar = FIND_OBJ(2), slider = FIND_OBJ(4), ok = FIND_OBJ(5);

    // Click OK: its id once, on the press; the held button gives nothing more.
    aim(ok);
    EXPECT_EQ(frame(), -1);
    press();
    EXPECT_EQ(frame(), 5);
    EXPECT_EQ(frame(), -1);
    EXPECT_EQ(frame(300), -1);
    release();
    EXPECT_EQ(frame(), -1);

    // Click the third row of the list: it is selected.
    aim_cell(list, 2);
    press();
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(GET_DIALOG(1), 2);
    release();
    EXPECT_EQ(frame(), -1);

    // Drag the value slider's knob to the right end, out of the slider's rectangle, and back.
    const DIALOGOBJTYP& s = DIALOGOBJARRAY[slider];
    EXPECT_EQ(s.SLIDERPOS, 50);
    move(s.X + s.SLIDERPOS + s.SLIDERSIZE / 2, s.Y + 10);
    press();
    EXPECT_EQ(frame(), 4);
    EXPECT_EQ(GET_DIALOG(3), 6);
    EXPECT_EQ(frame(), -1);  // held on the knob: the slider locks the focus
    move(s.X + 140, s.Y + 60);
    EXPECT_EQ(frame(25), 4);
    EXPECT_EQ(GET_DIALOG(3), 10);
    move(s.X + 43, s.Y - 30);
    EXPECT_EQ(frame(25), 4);
    EXPECT_EQ(GET_DIALOG(3), 4);  // nearest((43 - 10) x 11 / 100)
    release();
    EXPECT_EQ(frame(25), -1);
    EXPECT_EQ(DIALOGLOCKOBJ, -1);
    EXPECT_EQ(GET_DIALOG(3), 4);

    // Scroll the list down two rows and up past its top; the scroll bar follows.
    aim(list);
    MOUSEWHEEL = -1;
    EXPECT_EQ(frame(), -1);
    EXPECT_EQ(DIALOGOBJARRAY[list].FIRST, 1);
    EXPECT_EQ(frame(), -1);
    EXPECT_EQ(DIALOGOBJARRAY[list].FIRST, 2);
    EXPECT_EQ(DIALOGOBJARRAY[bar].V, 2);
    EXPECT_EQ(DIALOGOBJARRAY[bar].SLIDERPOS, 20);  // 2 of 8 items of an 80-unit track
    MOUSEWHEEL = 1;
    for (int32_t t = 0; t < 4; t++) EXPECT_EQ(frame(), -1);
    EXPECT_EQ(DIALOGOBJARRAY[list].FIRST, 0);
    MOUSEWHEEL = 0;
    EXPECT_EQ(GET_DIALOG(1), 2);  // scrolling does not select

    // Escape, then Return and Escape in the same frame: the lower code first, the other next.
    UPDATE_KEY(KEYESCAPE, true);
    EXPECT_EQ(frame(), 6);
    EXPECT_EQ(frame(), -1);
    UPDATE_KEY(KEYRETURN, true);
    UPDATE_KEY(KEYESCAPE, true);
    EXPECT_EQ(frame(), 5);
    EXPECT_EQ(frame(), 6);
    EXPECT_EQ(frame(), -1);
}

struct repeat_case {
    const char* name;
    void (*build)();
    std::vector<int32_t> times;  // ms after the press at which the id comes back
};

void hold_click(int32_t) {}  // a click hook that leaves the button held

TEST_F(RunTest, HeldButtonRepeatsAfterTheElementsDelays) {
    const std::vector<repeat_case> cases = {
        {"list: 250, then every 250",
         [] {
             BEGIN_DIALOG("", nullptr, false, 0, 0);
             INSERT_LIST(1, "", ITEMS, 5, 0, 5, 100, nullptr);
             INSERT_CR(-1, -1, -1, -1, false);
             END_DIALOG(0, 0);
         },
         {0, 250, 500}},
        {"standard button: once per press",
         [] {
             BEGIN_DIALOG("", nullptr, false, 0, 0);
             INSERT_BUTTON(1, "go", true);
             INSERT_CR(-1, -1, -1, -1, false);
             END_DIALOG(0, 0);
         },
         {0}},
        {"button whose click hook keeps the button: 250, then every 50",
         [] {
             BEGIN_DIALOG("", nullptr, false, 0, 0);
             INSERT_BUTTON(1, "go", true);
             DIALOGOBJARRAY[DIALOGOBJN - 1].ONCLICK = hold_click;
             INSERT_CR(-1, -1, -1, -1, false);
             END_DIALOG(0, 0);
         },
         {0, 250, 300, 350, 400, 450, 500, 550}},
    };
    for (const repeat_case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_dialogx();
        MOUSEBUT = 0;
        c.build();
        aim(FIND_OBJ(1));
        frame();
        press();
        const int32_t t0 = now() + 10;
        std::vector<int32_t> times;
        for (int32_t t = 0; t < 60; t++)
            if (frame() == 1) times.push_back(now() - t0);
        release();
        EXPECT_EQ(times, c.times);
        EXPECT_EQ(frame(), -1);
    }
}

std::vector<int32_t> DRAGSTARTS, DRAGOVERS, DROPS;
void rec_dragstart(int32_t I) { DRAGSTARTS.push_back(I); }
void rec_dragover(int32_t I) { DRAGOVERS.push_back(I); }
void rec_drop(int32_t I) { DROPS.push_back(I); }

struct DragTest : RunTest {
    int32_t list = -1, target = -1;
    void SetUp() override {
        RunTest::SetUp();
        DRAGSTARTS.clear();
        DRAGOVERS.clear();
        DROPS.clear();
        BEGIN_DIALOG("", nullptr, false, 0, 0);
        INSERT_LIST(1, "", ITEMS, 10, 0, 4, 100, nullptr);
        DIALOGOBJARRAY[DIALOGOBJN - 1].ONDRAGSTART = rec_dragstart;
        INSERT_BUTTON(2, "Bin", true);
        DIALOGOBJARRAY[DIALOGOBJN - 1].ONDRAGOVER = rec_dragover;
        DIALOGOBJARRAY[DIALOGOBJN - 1].ONDROP = rec_drop;
        INSERT_CR(-1, -1, -1, -1, false);
        END_DIALOG(0, 0);
        list = FIND_OBJ(1);
        target = FIND_OBJ(2);
    }
};

TEST_F(DragTest, TwoPixelsDoNotDragThreeDo) {
    aim_cell(list, 1);
    const int32_t x = MOUSEX, y = MOUSEY;
    press();
    EXPECT_EQ(frame(), 1);  // the press selects at once
    EXPECT_EQ(GET_DIALOG(1), 1);
    move(x + 2, y - 2);
    frame();
    EXPECT_EQ(DIALOGDRAGOBJ, -1);
    move(x - 3, y);
    frame();
    EXPECT_EQ(DIALOGDRAGOBJ, list);
    EXPECT_EQ(DIALOGDRAGCELL, 1);
    EXPECT_EQ(DRAGSTARTS, (std::vector<int32_t>{list}));
    // While dragging no clicks fire, also past the repeat delay and over other rows.
    aim_cell(list, 3);
    for (int32_t t = 0; t < 40; t++) EXPECT_EQ(frame(), -1);
    EXPECT_EQ(GET_DIALOG(1), 1);
    EXPECT_EQ(DRAGSTARTS.size(), 1u);
    // Over the bin: its drag-over hook every frame; the release drops there.
    aim(target);
    frame();
    frame();
    EXPECT_EQ(DRAGOVERS, (std::vector<int32_t>{target, target}));
    release();
    EXPECT_EQ(frame(), -1);
    EXPECT_EQ(DROPS, (std::vector<int32_t>{target}));
    EXPECT_EQ(DIALOGDRAGOBJ, -1);
    EXPECT_EQ(DIALOGDRAGCELL, -1);
}

TEST_F(DragTest, TheDraggedItemCountsTheScrolledRows) {
    DIALOGOBJARRAY[list].FIRST = 3;
    aim_cell(list, 0);
    press();
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(GET_DIALOG(1), 3);
    move(MOUSEX + 10, MOUSEY);
    frame();
    EXPECT_EQ(DIALOGDRAGCELL, 3);
    // Released over nothing: no drop, the drag ends.
    move(0, 0);
    frame();
    release();
    frame();
    EXPECT_TRUE(DROPS.empty());
    EXPECT_EQ(DIALOGDRAGOBJ, -1);
}

TEST_F(DragTest, ElementsThatAreNotDraggableDoNotDrag) {
    DIALOGOBJARRAY[list].DRAGABLE = false;
    aim_cell(list, 1);
    press();
    frame();
    move(MOUSEX + 20, MOUSEY);
    frame();
    EXPECT_EQ(DIALOGDRAGOBJ, -1);
    EXPECT_TRUE(DRAGSTARTS.empty());
    EXPECT_EQ(frame(300), 1);  // the held button repeats instead
}

TEST_F(RunTest, WheelStepsAtMostEvery10Ms) {
    build_demo();
    const int32_t list = FIND_OBJ(1), slider = FIND_OBJ(4);
    aim(list);
    MOUSEWHEEL = -1;
    frame();
    frame(5);
    EXPECT_EQ(DIALOGOBJARRAY[list].FIRST, 1);
    EXPECT_EQ(DIALOGOBJARRAY[list].SCROLLOFS, 1);
    frame(5);
    EXPECT_EQ(DIALOGOBJARRAY[list].FIRST, 2);
    // The wheel over a value slider moves the value and reports the slider.
    aim(slider);
    MOUSEWHEEL = 1;
    EXPECT_EQ(frame(), 4);
    EXPECT_EQ(GET_DIALOG(3), 6);
    MOUSEWHEEL = -1;
    EXPECT_EQ(frame(), 4);
    EXPECT_EQ(frame(), 4);
    EXPECT_EQ(GET_DIALOG(3), 4);
    MOUSEWHEEL = 0;
    EXPECT_EQ(frame(), -1);
    // A list that shows all its items does not scroll.
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_LIST(1, "", ITEMS, 3, 0, 4, 100, nullptr);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(0, 0);
    aim(FIND_OBJ(1));
    MOUSEWHEEL = -1;
    EXPECT_EQ(frame(), -1);
    EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(1)].FIRST, 0);
}

TEST_F(RunTest, KeyCaptureTakesTheHighestKeyBeforeHotkeysAndMouse) {
    build_demo();
    DIALOGCATCHOBJ = FIND_OBJ(1);
    aim(FIND_OBJ(5));
    press();
    EXPECT_EQ(frame(), -1);  // the mouse is not heard
    EXPECT_EQ(DIALOGFOCUS, FIND_OBJ(1));
    EXPECT_EQ(frame(), -1);
    UPDATE_KEY(KEYRETURN, true);  // bound to OK, but captured
    UPDATE_KEY(700, true);
    EXPECT_EQ(frame(), -2);
    EXPECT_EQ(KEYDOWN, 0);
    EXPECT_EQ(MOUSEBUT, 0u);
    EXPECT_EQ(DIALOGCATCHOBJ, -1);
    EXPECT_EQ(GET_CATCHVAL(), 700);
    EXPECT_EQ(GET_CATCHVAL(), -1);
    EXPECT_EQ(frame(), -1);
}

TEST_F(RunTest, TheEarlierOfOverlappingElementsTakesTheFocus) {
    // A canvas places each line on its own: both buttons sit in the middle.
    BEGIN_DIALOG("", nullptr, true, 200, 100);
    INSERT_BUTTON(1, "under", true);
    INSERT_CR(0, 0, -1, -1, false);
    INSERT_BUTTON(2, "above", true);
    INSERT_CR(0, 0, -1, -1, false);
    END_DIALOG(0, 0);
    aim(FIND_OBJ(2));
    press();
    EXPECT_EQ(frame(), 1);
    release();
    frame();
    SET_SELECTABLE(1, false);
    press();
    EXPECT_EQ(frame(), 2);
}

TEST_F(RunTest, ClickingATabSwitchesThePage) {
    std::string tabs[2] = {"One", "Two"};
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    BEGIN_TAB(20, tabs, 2, 1);
    BEGIN_CLUSTER();
    INSERT_BUTTON(21, "Alpha", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    BEGIN_CLUSTER();
    INSERT_BUTTON(22, "Beta", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    END_FRAME();
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(0, 0);
    const int32_t alpha = FIND_OBJ(21), beta = FIND_OBJ(22), row = FIND_OBJ(20);
    ASSERT_EQ(DIALOGOBJARRAY[alpha].X, DIALOGOBJARRAY[beta].X);

    // The hidden page's button lies under the mouse first in table order, yet page 1 answers.
    aim(beta);
    press();
    EXPECT_EQ(frame(), 22);
    release();
    frame();

    aim_cell(row, 0);
    press();
    EXPECT_EQ(frame(), 20);
    release();
    frame();
    EXPECT_EQ(GET_DIALOG(20), 0);
    aim(alpha);
    press();
    EXPECT_EQ(frame(), 21);
}

TEST_F(RunTest, RadioAndCheckClicksSkipBlockedItems) {
    std::string opts[3] = {"a", "b", "c"};
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_RADIO(1, "", opts, 3, 30, 0, 0b010, true, false, false);
    INSERT_CHECK(2, "", opts, 3, 0b001, 0b100, true, false);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(0, 0);
    const int32_t radio = FIND_OBJ(1), check = FIND_OBJ(2);
    struct click {
        int32_t el, cell, id, radio_v, check_v;
    };
    const std::vector<click> script = {
        {radio, 2, 1, 2, 0b001}, {radio, 1, 1, 2, 0b001},  // blocked: the click is reported, nothing changes
        {radio, 0, 1, 0, 0b001}, {check, 1, 2, 0, 0b011}, {check, 0, 2, 0, 0b010}, {check, 2, 2, 0, 0b010},  // blocked
    };
    for (const click& c : script) {
        aim_cell(c.el, c.cell);
        press();
        EXPECT_EQ(frame(), c.id);
        release();
        frame(300);
        EXPECT_EQ(GET_DIALOG(1), c.radio_v);
        EXPECT_EQ(GET_DIALOG(2), c.check_v);
    }
}

TEST_F(RunTest, FocusFadesInOverTwoTicksAndOutOverFive) {
    build_demo();
    const int32_t ok = FIND_OBJ(5), cancel = FIND_OBJ(6);
    aim(ok);
    frame(20);
    EXPECT_DOUBLE_EQ(DIALOGOBJARRAY[ok].FOCUSFADEVAL, 0.5);
    frame(5);  // no timer tick within 20 ms
    EXPECT_DOUBLE_EQ(DIALOGOBJARRAY[ok].FOCUSFADEVAL, 0.5);
    frame(15);
    EXPECT_DOUBLE_EQ(DIALOGOBJARRAY[ok].FOCUSFADEVAL, 1.0);
    aim(cancel);
    std::vector<double> out;
    for (int32_t t = 0; t < 6; t++) {
        frame(20);
        out.push_back(DIALOGOBJARRAY[ok].FOCUSFADEVAL);
    }
    EXPECT_NEAR(out[0], 0.8, 1e-9);
    EXPECT_NEAR(out[3], 0.2, 1e-9);
    EXPECT_EQ(out[5], 0.0);
    EXPECT_EQ(DIALOGOBJARRAY[ok].FOCUSFADERATE, 0.0);
    EXPECT_DOUBLE_EQ(DIALOGOBJARRAY[cancel].FOCUSFADEVAL, 1.0);
}

TEST_F(RunTest, SmoothScrollDecaysToRest) {
    build_demo();
    const int32_t list = FIND_OBJ(1);
    aim(list);
    MOUSEWHEEL = -1;
    frame(20);
    MOUSEWHEEL = 0;
    EXPECT_EQ(DIALOGOBJARRAY[list].SCROLLOFS, 1.0);
    frame(20);
    EXPECT_DOUBLE_EQ(DIALOGOBJARRAY[list].SCROLLOFS, 0.8);
    int32_t ticks = 1;
    while (DIALOGOBJARRAY[list].SCROLLOFS != 0 && ticks < 100) {
        frame(20);
        ticks++;
    }
    EXPECT_EQ(ticks, 21);  // 0.8^21 is the first power below 0.01
}

TEST_F(RunTest, CursorOverDialog) {
    build_demo();
    const DIALOGOBJTYP& outer = DIALOGOBJARRAY[0];
    move(outer.X + 2, outer.Y + 2);  // inside the frame, over no element
    frame();
    EXPECT_TRUE(CURSOR_OVERDIALOG());
    move(outer.X + outer.W, outer.Y + 2);
    frame();
    EXPECT_FALSE(CURSOR_OVERDIALOG());

    // A canvas covers the view; only its elements count.
    BEGIN_DIALOG("", nullptr, true, VIEW.W, VIEW.H);
    INSERT_BUTTON(1, "go", true);
    INSERT_CR(0, 0, -1, -1, false);
    END_DIALOG(0, 0);
    move(5, 5);
    frame();
    EXPECT_FALSE(CURSOR_OVERDIALOG());
    aim(FIND_OBJ(1));
    frame();
    EXPECT_TRUE(CURSOR_OVERDIALOG());
}

std::vector<int32_t> LEAVES;
void rec_leave(int32_t I) { LEAVES.push_back(I); }

TEST_F(RunTest, RebuildsKeepFocusAndForgetEntriesThatAreGone) {
    build_demo();
    const int32_t cancel = FIND_OBJ(6);
    DIALOGOBJARRAY[cancel].ONLEAVE = rec_leave;
    aim(cancel);
    frame();
    EXPECT_EQ(DIALOGFOCUS, cancel);
    // The same dialog again: the focus stays, no leave and enter.
    build_demo();
    DIALOGOBJARRAY[cancel].ONLEAVE = rec_leave;
    frame();
    EXPECT_EQ(DIALOGFOCUS, cancel);
    EXPECT_TRUE(LEAVES.empty());
    // A smaller dialog: the old focus is no entry any more and gets no hook call.
    DIALOGOBJARRAY[cancel].ONLEAVE = rec_leave;
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_BUTTON(1, "only", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(0, 0);
    ASSERT_LE(DIALOGOBJN, cancel);
    aim(FIND_OBJ(1));
    press();
    EXPECT_EQ(frame(), 1);
    EXPECT_TRUE(LEAVES.empty());
}

}  // namespace
