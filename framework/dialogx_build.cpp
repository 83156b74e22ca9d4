// Building a dialog: the constructors append elements to the table with a running layout
// cursor, line records close lines, frames nest; END_FRAME sizes a frame, aligns its lines and
// makes its children absolute, END_DIALOG places the whole dialog in the view.
#include <algorithm>
#include <string>

#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/myview.h"

// Dialogs are built as a flat table: a constructor fills the entry at DIALOGOBJN, then flow_tail
// moves the cursor right and counts the entry. INSERT_CR ends a line and stores its extent.
// BEGIN_FRAME saves the parent's line state in the frame's own entry and starts afresh at 0;
// END_FRAME turns the stored lines into sizes and positions and restores the parent. Calls must
// nest: BEGIN_DIALOG first, INSERT_CR after a finished line, one END_FRAME for each frame opened
// in between, END_DIALOG last.
int32_t EXTRAW = 0;
// Cursor relative to the content of the open frame, not to the view; END_FRAME and END_DIALOG add
// the outer offsets later.
int32_t CURX = 0, CURY = 0;
// Lowest bottom edge reached so far in the open frame. INSERT_CR starts the next line from it, and
// END_FRAME takes the frame's height from it.
int32_t NEXTY = 0;
// Table index where the current line begins; INSERT_CR copies it into the line record for
// align_line.
int32_t CURFIRST = 0;
// Entry of the open frame. Entry 0, the outer frame, is saved as its own parent, so this stays 0
// when the outer frame closes.
int32_t CURFRAME = 0;
// Widest line so far, counted with the EXTRAW gap behind its last element; END_FRAME takes that
// gap off again.
int32_t CURMAXW = 0;
// Fixed button width in pixels, or -1 to measure the caption of the button being inserted.
int32_t BUTTONWIDTH = -1;

namespace {

// The entry under construction lies just outside the count. Constructors take this reference
// before flow_tail; afterwards the same call yields the next, unfilled entry.
DIALOGOBJTYP& building() { return DIALOGOBJARRAY[DIALOGOBJN]; }

// One entry stays uncounted so that building() has a valid place even in a full table: with a
// limit of 100, at most 99 entries count.
void advance_table() {
    if (DIALOGOBJN + 1 >= DIALOGOBJMAXN) {
        // The count stays on the last entry, so that where the error does not end the run (a
        // worker, a test) later constructors overwrite it instead of writing past the table.
        DIALOGOBJN = DIALOGOBJMAXN - 1;
        DOERROR("dialog objects reaching limit: " + std::to_string(DIALOGOBJMAXN));
        return;
    }
    DIALOGOBJN++;
}

// The common tail of the element constructors: the element joins the current line.
void flow_tail() {
    const DIALOGOBJTYP& e = building();
    NEXTY = std::max(NEXTY, CURY + e.H);
    // W and H must be final by now. With EXTRAW 10, a button 70 wide at CURX 0 leaves the cursor
    // at 80, the gap to its neighbour included.
    CURX += e.W + EXTRAW;
    advance_table();
}

// The hooks of an element that takes the focus: the hover mark, the highlight fading in and
// out, and CLICK.
void std_hooks(DIALOGOBJTYP& E, ELEMENTPROCTYP CLICK) {
    E.DRAWFG = DRAW_ELEMENT_FG_STD;
    E.ONTIMER = TIMER_ELEMENT_STD;
    E.ONENTER = ENTER_ELEMENT_STD;
    E.ONLEAVE = LEAVE_ELEMENT_STD;
    E.ONCLICK = CLICK;
}

void element_look(DIALOGOBJTYP& E, ELEMENTPROCTYP CONTENT) {
    E.DRAWCNTBG = DRAW_ELEMENT_CNT_BG_STD;
    E.DRAWCNTTITLE = DRAW_ELEMENT_CNT_TITLE_STD;
    E.DRAWCNTCONTENT = CONTENT;
}

int32_t widest(const std::string* PP, int32_t NN) {
    int32_t w = 0;
    if (PP == nullptr) return 0;
    for (int32_t i = 0; i < NN; i++) w = std::max(w, TEXT_LENGTH(PP[i]));
    return w;
}

// The visible window of a list or image list: the selection is clamped into the items and
// FIRST, left from the previous build, is moved just far enough to show it.
void scroll_window(DIALOGOBJTYP& E, int32_t NN, int32_t VV, int32_t VVIEWN) {
    E.N = NN;
    E.VIEWN = VVIEWN;
    E.FIRSTMAX = E.N - E.VIEWN;
    // An empty list ends at 0, not -1, because the outer max is applied last; a passed selection
    // of -1 becomes 0 too.
    E.V = std::max(std::min(VV, E.N - 1), 0);
    if (E.FIRST > E.V) E.FIRST = E.V;
    if (E.V - E.VIEWN >= E.FIRST) E.FIRST = E.V;
    // With fewer items than rows FIRSTMAX is negative, so the max must come after the min: 3 items
    // in 5 rows give -2, then 0.
    E.FIRST = std::max(std::min(E.FIRST, E.FIRSTMAX), 0);
}

// Last entry of the block that starts at I: a frame with its descendants, else I itself.
int32_t block_end(int32_t I) {
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[I];
    if (e.TYP != DLGFRAME) return I;
    return std::clamp(e.LASTOBJ, I, DIALOGOBJN - 1);
}

// Moves a frame together with its descendants. END_FRAME has already put their positions into the
// same coordinates as the frame's, so one offset fits the whole block.
void shift_block(int32_t I, int32_t DX, int32_t DY) {
    for (int32_t k = I; k <= block_end(I); k++) {
        DIALOGOBJARRAY[k].X += DX;
        DIALOGOBJARRAY[k].Y += DY;
    }
}

// Offset that puts SIZE at the start (A < 0), the middle (0) or the end (A > 0) of SPACE.
int32_t align_offset(int32_t A, int32_t SPACE, int32_t SIZE) {
    // For a SPACE of 100 and a SIZE of 40 the three cases give 0, 30 and 60.
    if (A < 0) return 0;
    if (A == 0) return half_floor(SPACE - SIZE);
    return SPACE - SIZE;
}

// Aligns the line that line record R of frame F closes.
void align_line(const DIALOGOBJTYP& F, int32_t FI, int32_t R) {
    const DIALOGOBJTYP& r = DIALOGOBJARRAY[R];
    // The line may not reach back to the frame's own entry, which would otherwise be moved along
    // with its children.
    const int32_t first = std::max(r.FIRST, FI + 1);
    if (!F.LAYOUT) {
        const int32_t dx = align_offset(r.ALIGNH, CURMAXW, r.W);
        for (int32_t k = first; k < R; k++) DIALOGOBJARRAY[k].X += dx;
        // Vertically the blocks differ in height, so they are shifted one by one; a frame's
        // children follow by the frame's height, not by their own.
        for (int32_t k = first; k < R; k = block_end(k) + 1)
            shift_block(k, 0, align_offset(r.ALIGNV, r.H, DIALOGOBJARRAY[k].H));
    } else {
        // In a layout frame the blocks are placed independently against the frame's size, so they
        // may overlap. Subtracting the block's own X and Y cancels the position the running cursor
        // gave it.
        for (int32_t k = first; k < R; k = block_end(k) + 1) {
            const DIALOGOBJTYP& e = DIALOGOBJARRAY[k];
            shift_block(k, align_offset(r.ALIGNH, F.W, e.W) - e.X, align_offset(r.ALIGNV, F.H, e.H) - e.Y);
        }
    }
}

}  // namespace

// ---- starting and ending ----

void BEGIN_DIALOG(const std::string& NNAME, GENSTRFUNCTYP PP, bool LAYOUT, int32_t W, int32_t H) {
    // The standard gap is half a text row. It has to be set before BEGIN_FRAME, which receives it
    // as the edge width.
    EXTRAW = FONTH / 2;
    // Restarting the count makes the frame opened next entry 0, which the title function below and
    // END_DIALOG rely on.
    DIALOGOBJN = CURFRAME = CURFIRST = NEXTY = CURX = CURY = CURMAXW = 0;
    if (LAYOUT)
        BEGIN_LAYOUT(W, H);
    else
        BEGIN_FRAME(NNAME, EXTRAW, true, true, true, C_MENU_EDGE);
    DIALOGOBJARRAY[0].PTITLEFUNC = PP;
    // The first line starts a gap below the title.
    if ((!LAYOUT && !NNAME.empty()) || PP != nullptr) INSERT_CR(0, 0, -1, -1, false);

    DIALOGEDITOBJ = -1;
    READKEY_CLEAR();
    DIALOGCOUNTER = 0;
    BUTTONWIDTH = -1;
    DIALOGCATCHOBJ = -1;
    DIALOGCATCHVAL = -1;
    FOLLOW_CURSOR = false;
    for (int32_t& k : KEYID) k = -1;
    // One-shot request to forget the old focus. Without it the focus index and the fades are left
    // as they were, so a rebuilt dialog goes on where the last build stopped.
    if (RESETFOCUSFADING) {
        DIALOGFOCUS = DIALOGLASTFOCUS = -1;
        // The rates too: an entry left fading in by the previous dialog would light up in this
        // one without ever having had the focus.
        for (DIALOGOBJTYP& e : DIALOGOBJARRAY) {
            e.FOCUSFADEVAL = 0;
            e.FOCUSFADERATE = 0;
        }
        DIALOGLASTCURSORBUT = DIALOGCLICKX = DIALOGCLICKY = 0;
        DIALOGDRAGOBJ = DIALOGDRAGCELL = DIALOGLOCKOBJ = -1;
        RESETFOCUSFADING = false;
    }
}

void END_DIALOG(int32_t ALIGNV, int32_t ALIGNH) {
    // A group left open would be closed here in place of the dialog's outer frame.
    if (CURFRAME != 0) DOWARNING("dialog built with a frame left open");
    END_FRAME();
    const DIALOGOBJTYP& outer = DIALOGOBJARRAY[0];
    // Unlike align_offset this keeps a margin of EXTRAW at the view's edges: 300 in a view of 800
    // with EXTRAW 10 goes to 10, 250 or 490.
    auto place = [](int32_t A, int32_t SPACE, int32_t SIZE) {
        if (A < 0) return EXTRAW;
        if (A == 0) return half_floor(SPACE - SIZE);
        return SPACE - SIZE - EXTRAW;
    };
    const int32_t dy = place(ALIGNV, VIEW.H, outer.H);
    const int32_t dx = place(ALIGNH, VIEW.W, outer.W);
    // The offsets were computed beforehand, since entry 0, which outer refers to, is moved in this
    // loop as well.
    for (int32_t i = 0; i < DIALOGOBJN; i++) {
        DIALOGOBJARRAY[i].X += dx;
        DIALOGOBJARRAY[i].Y += dy;
    }
    DIALOGEDITOBJ = -1;
    // The first shown text field becomes the edited one, or none with -1. The search must follow
    // END_FRAME, which by then has set HIDDEN for the tab pages.
    for (int32_t i = next_shown(0); i < DIALOGOBJN; i = next_shown(i + 1)) {
        if (DIALOGOBJARRAY[i].TYP == DLGEDLINE || DIALOGOBJARRAY[i].TYP == DLGEDITOR) {
            DIALOGEDITOBJ = i;
            break;
        }
    }
}

// Derives the outer size from the cells. TITLESIZE is the room before the first cell along the
// direction of the cells, SECONDSIZE the room across it; GET_CELLINDEX and GET_CELLXY use the same
// two values. VIEWN, CELLW, CELLH, HV and TCR must be set first.
void ADJUST_SPACE(int32_t DIALOGOBJ) {
    if (DIALOGOBJ < 0 || DIALOGOBJ >= DIALOGOBJMAXN) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    const bool titled = !e.NAME.empty();
    // A title width set in advance, as INSERT_NUMBER does with WNAME, is kept; 0 means measure the
    // name.
    if (!titled)
        e.TITLEW = 0;
    else if (e.TITLEW == 0)
        e.TITLEW = TEXT_LENGTH(e.NAME) + EXTRAW;
    // Cells stacked downwards with the title in a row above: 5 rows of 20 under a title row of 20
    // make H 120.
    if (e.HV) {
        e.TITLESIZE = titled ? FONTH : 0;
        // The cells are widened to the title, so that it does not stick out of the element.
        if (titled) e.CELLW = std::max(e.CELLW, e.TITLEW);
        e.SECONDSIZE = 0;
        e.CELLSIZE = e.CELLH;
        e.H = e.CELLSIZE * e.VIEWN + e.TITLESIZE;
        e.W = e.CELLW;
    } else if (!e.TCR) {
        // Title and cells share one row, the title on the left: a title of 60 and 3 cells of 50
        // make W 210.
        e.TITLESIZE = e.TITLEW;
        e.SECONDSIZE = 0;
        e.CELLSIZE = e.CELLW;
        e.H = e.CELLH;
        e.W = e.CELLSIZE * e.VIEWN + e.TITLESIZE;
    } else {
        // The cells run to the right below a title row of their own. That row lies across the cell
        // direction, so it counts as SECONDSIZE and TITLESIZE is 0.
        e.TITLESIZE = 0;
        e.CELLSIZE = e.CELLW;
        e.W = e.VIEWN * e.CELLW;
        e.SECONDSIZE = titled ? FONTH : 0;
        e.H = e.SECONDSIZE + e.CELLH;
    }
}

// ---- elements ----

void INSERT_BUTTON(int32_t IID, const std::string& NNAME, bool SLCTBL) {
    SET_DIALOGOBJ(IID, DLGBUTTON, SLCTBL, false, false, false, NNAME, nullptr, 250, 50);
    DIALOGOBJTYP& e = building();
    e.H = FONTH;
    // A width set by ASSIGN_BUTTONWIDTH wins over the measured caption; this is how a series gets
    // buttons of equal width.
    e.W = BUTTONWIDTH != -1 ? BUTTONWIDTH : TEXT_LENGTH(e.NAME) + EXTRAW;
    e.TITLEW = e.W;
    e.DRAWCNTBG = DRAW_BUTTON_BG_STD;
    e.DRAWCNTTITLE = DRAW_BUTTON_TITLE_STD;
    // An unselectable button gets no hooks here for focus, fading or click.
    if (SLCTBL) std_hooks(e, CLICK_BUTTON_STD);
    flow_tail();
}

static void insert_textline(int32_t IID, int32_t TTYP, const std::string& NNAME, ELEMENTPROCTYP TITLE) {
    SET_DIALOGOBJ(IID, TTYP, false, false, false, false, NNAME, nullptr, 0, 0);
    DIALOGOBJTYP& e = building();
    // A text line has no items and no selection.
    e.N = 0;
    e.V = -1;
    e.H = FONTH;
    e.W = e.TITLEW = TEXT_LENGTH(e.NAME) + EXTRAW;
    e.DRAWCNTTITLE = TITLE;
    flow_tail();
}

void INSERT_HEADLINE(int32_t IID, const std::string& NNAME) {
    insert_textline(IID, DLGHEADLINE, NNAME, DRAW_HEADLINE_TITLE_STD);
}

void INSERT_TEXTLINE(int32_t IID, const std::string& NNAME) {
    insert_textline(IID, DLGTXTLINE, NNAME, DRAW_ELEMENT_CNT_TITLE_STD);
}

void INSERT_LIST(int32_t IID, const std::string& NNAME, STRLISTPTR PP, int32_t NN, int32_t VV, int32_t HH, int32_t WW,
                 STRLISTPTR PP2) {
    SET_DIALOGOBJ(IID, DLGLIST, true, true, true, true, NNAME, PP, 250, 250);
    DIALOGOBJTYP& e = building();
    e.DOUBLEP = PP2;
    scroll_window(e, NN, VV, HH);
    e.CELLW = WW;
    e.CELLH = FONTH;
    e.HV = true;
    // Must follow the window and cell fields it computes from, and precede flow_tail, which
    // advances by the W and H it sets.
    ADJUST_SPACE(DIALOGOBJN);
    element_look(e, DRAW_LIST_CONTENT_STD);
    e.DRAWDRAGGED = DRAW_LIST_DRAGGED_STD;
    std_hooks(e, CLICK_ELEMENT_STD);
    flow_tail();
}

void INSERT_IMGLIST(int32_t IID, const std::string& NNAME, CELLDRAWPROCTYP CELLDRAWPROC, LISTPTR PP, int32_t NN,
                    int32_t VV, int32_t VVIEWN, int32_t CCELLW, int32_t CCELLH, bool VVSHOW, bool HHVV) {
    SET_DIALOGOBJ(IID, DLGIMGLIST, true, true, true, true, NNAME, nullptr, 250, 250);
    DIALOGOBJTYP& e = building();
    e.PCELLPROC = CELLDRAWPROC;
    scroll_window(e, NN, VV, VVIEWN);
    e.CELLW = CCELLW;
    e.CELLH = CCELLH;
    e.HV = HHVV;
    // Puts the title in a row above the cells even when they run to the right.
    e.TCR = true;
    ADJUST_SPACE(DIALOGOBJN);
    e.INDIRECT = true;
    // The pointer is kept and read again by the draw hooks, so the list must outlive the dialog.
    e.INDIRECTLIST = PP;
    e.VSHOW = VVSHOW;
    element_look(e, DRAW_IMGLIST_CONTENT_STD);
    e.DRAWDRAGGED = DRAW_IMGLIST_DRAGGED_STD;
    std_hooks(e, CLICK_ELEMENT_STD);
    flow_tail();
}

void INSERT_NUMBER(int32_t IID, const std::string& NNAME, STRFUNCTYP PP, int32_t NN, int32_t VV, int32_t OFFSET,
                   int32_t DN, int32_t WNAME, bool HHVV) {
    SET_DIALOGOBJ(IID, DLGNUMBER, false, true, false, false, NNAME, nullptr, 0, 0);
    DIALOGOBJTYP& e = building();
    e.PTEXTFUNC = PP;
    e.N = NN;
    e.VIEWN = 1;
    e.V = VV;
    e.FIRST = 0;
    e.DIGITN = DN;
    // V stays the raw value; DRAW_NUMBER_CONTENT_STD adds the offset, so V 0 with offset 1 is
    // shown as 1.
    e.NUMOFS = OFFSET;
    if (WNAME > 0) e.TITLEW = WNAME;
    // With a text function DN is the field's width itself.
    e.CELLW = (PP != nullptr ? DN : DN * TEXT_LENGTH("0")) + EXTRAW;
    e.CELLH = FONTH;
    e.HV = e.TCR = HHVV;
    ADJUST_SPACE(DIALOGOBJN);
    element_look(e, DRAW_NUMBER_CONTENT_STD);
    flow_tail();
}

void INSERT_SLIDEBAR(int32_t IID, bool VALUE, int32_t SIZE) {
    SET_DIALOGOBJ(IID, DLGSLIDEBAR, true, false, false, false, "", nullptr, 25, 25);
    DIALOGOBJTYP& e = building();
    int32_t b = DIALOGOBJN - 1;
    // A slider controls the element inserted just before it. One line record is skipped, which
    // lets the slider stand in the line below that element.
    if (b >= 0 && DIALOGOBJARRAY[b].TYP == DLGCR) b--;
    e.VALSLIDER = VALUE;
    if (b < 0) {
        DOWARNING("slider without an element to move");
        e.PBOUND = -1;
        e.HV = false;
        e.W = VALUE ? SIZE : EXTRAW;
        e.H = VALUE ? FONTH : EXTRAW;
    } else {
        DIALOGOBJTYP& bound = DIALOGOBJARRAY[b];
        e.PBOUND = b;
        // The link goes both ways: the slider finds its element by PBOUND, the element its slider
        // by CONTROLOBJ.
        bound.CONTROLOBJ = DIALOGOBJN;
        if (VALUE) {
            // A value slider lies horizontally whatever the direction of its element, one text row
            // high and SIZE wide.
            e.HV = false;
            e.W = SIZE;
            e.H = FONTH;
        } else {
            // A scroll bar runs along the cells of its element, takes its full length and is
            // EXTRAW thick.
            e.HV = bound.HV;
            if (e.HV) {
                e.H = bound.H;
                e.W = EXTRAW;
            } else {
                e.H = EXTRAW;
                e.W = bound.W;
            }
        }
    }
    // Needs W, H, HV and PBOUND, since knob size and position are fractions of the track. With
    // PBOUND -1 it makes the slider unselectable.
    ADJUST_SLIDER(DIALOGOBJN);
    e.TITLEW = 0;
    e.DRAWCNTBG = DRAW_ELEMENT_CNT_BG_STD;
    e.DRAWCNTCONTENT = DRAW_SLIDEBAR_CONTENT_STD;
    std_hooks(e, CLICK_SLIDEBAR_STD);
    flow_tail();
}

void INSERT_IMG(int32_t IID, const std::string& NNAME, CELLDRAWPROCTYP PP, bool DPP, int32_t VV, int32_t CCELLW,
                int32_t CCELLH) {
    SET_DIALOGOBJ(IID, DLGIMG, false, true, false, false, NNAME, nullptr, 250, 250);
    DIALOGOBJTYP& e = building();
    e.PCELLPROC = PP;
    e.N = 1;
    e.VIEWN = 1;
    e.V = VV;
    e.FIRST = 0;
    e.CELLW = CCELLW;
    e.CELLH = CCELLH;
    e.HV = false;
    e.TCR = true;
    ADJUST_SPACE(DIALOGOBJN);
    // Decides how V is read when drawing: an argument for the cell procedure if set, otherwise a
    // sprite number.
    e.DRAWPERPROC = DPP;
    element_look(e, DRAW_IMG_CONTENT_STD);
    std_hooks(e, CLICK_IMG_STD);
    flow_tail();
}

void INSERT_VAL(int32_t IID, const std::string& NNAME, STRLISTPTR PP, int32_t NN, int32_t VV, int32_t WW, bool HHVV) {
    SET_DIALOGOBJ(IID, DLGVAL, false, true, false, false, NNAME, PP, 0, 0);
    DIALOGOBJTYP& e = building();
    // The items are all visible at once, so there is nothing to scroll and FIRST stays 0.
    e.N = e.VIEWN = NN;
    e.V = VV;
    e.FIRST = 0;
    e.CELLW = WW;
    e.CELLH = FONTH;
    e.HV = e.TCR = HHVV;
    ADJUST_SPACE(DIALOGOBJN);
    element_look(e, DRAW_VAL_CONTENT_STD);
    flow_tail();
}

void INSERT_RADIO(int32_t IID, const std::string& NNAME, STRLISTPTR PP, int32_t NN, int32_t WW, int32_t VV, uint64_t BB,
                  bool HHVV, bool TITLECR, bool RSWITCH) {
    SET_DIALOGOBJ(IID, DLGRADIO, true, true, false, false, NNAME, PP, 250, 250);
    DIALOGOBJTYP& e = building();
    // The whole group is shown, so FIRST stays 0 and cell numbers equal item numbers.
    e.N = e.VIEWN = NN;
    e.V = VV;
    e.FIRST = 0;
    e.RADIOSWITCH = RSWITCH;
    e.BLOCKBITS = BB;
    // Radio buttons have their mark in front of the caption; tab switches have none.
    e.CELLW = std::max(WW, widest(PP, NN)) + EXTRAW + (RSWITCH ? 0 : EXTRAW + FONTH + EXTRAW);
    e.CELLH = FONTH;
    e.HV = HHVV;
    e.TCR = TITLECR;
    ADJUST_SPACE(DIALOGOBJN);
    element_look(e, DRAW_RADIO_CONTENT_STD);
    std_hooks(e, CLICK_RADIO_STD);
    flow_tail();
}

void INSERT_CHECK(int32_t IID, const std::string& NNAME, STRLISTPTR PP, int32_t NN, int32_t VV, uint64_t BB, bool HHVV,
                  bool TITLECR) {
    // The state of the boxes is kept as one bit each in the 32-bit V, which sets this limit.
    if (NN > 32) {
        DOERROR("check group with more than 32 boxes: " + std::to_string(NN));
        NN = 32;
    }
    SET_DIALOGOBJ(IID, DLGCHECK, true, true, false, false, NNAME, PP, 250, 250);
    DIALOGOBJTYP& e = building();
    e.N = e.VIEWN = NN;
    e.V = VV;
    e.FIRST = 0;
    e.BLOCKBITS = BB;
    // Matches the drawing: gap, box of one text row, gap, caption, gap. With EXTRAW 10, FONTH 20
    // and a caption of 60 a cell is 110 wide.
    e.CELLW = widest(PP, NN) + 3 * EXTRAW + FONTH;
    e.CELLH = FONTH;
    e.HV = HHVV;
    e.TCR = TITLECR;
    ADJUST_SPACE(DIALOGOBJN);
    element_look(e, DRAW_CHECK_CONTENT_STD);
    std_hooks(e, CLICK_CHECK_STD);
    flow_tail();
}

void INSERT_EDLINE(int32_t IID, const std::string& NNAME, STRPTR PP, int32_t WW, int32_t ROWN, int32_t CHRSWITCH,
                   bool HHVV) {
    SET_DIALOGOBJ(IID, DLGEDLINE, true, true, false, false, NNAME, nullptr, 250, 250);
    DIALOGOBJTYP& e = building();
    e.PEDIT = PP;
    // The edited text is a short string.
    e.N = std::clamp(ROWN, 0, static_cast<int32_t>(SHORTSTRINGLEN));
    e.VIEWN = 1;
    e.FIRST = 1;
    e.CELLW = WW;
    e.CELLH = FONTH;
    e.HV = e.TCR = HHVV;
    ADJUST_SPACE(DIALOGOBJN);
    element_look(e, DRAW_EDLINE_CONTENT_STD);
    std_hooks(e, CLICK_EDLINE_STD);
    flow_tail();
    // flow_tail has moved the count on, so the element just built lies one before it.
    DIALOGOBJTYP& done = DIALOGOBJARRAY[DIALOGOBJN - 1];
    done.EDITLINE = 0;
    done.EDITROW = 1;
    done.CHARSWITCH = CHRSWITCH;
}

// Shared by editor and text view. HH counts visible text rows, WW is the width in pixels, and STRN
// is the number of strings behind PP.
static void insert_textbox(int32_t IID, int32_t TTYP, const std::string& NNAME, STRLISTPTR PP, int32_t STRN, int32_t HH,
                           int32_t WW) {
    SET_DIALOGOBJ(IID, TTYP, true, true, true, false, NNAME, PP, 250, 250);
    DIALOGOBJTYP& e = building();
    e.STRINGN = STRN;
    e.VIEWN = HH;
    e.FIRST = 0;
    e.CELLH = FONTH;
    e.CELLW = WW;
    e.HV = true;
    ADJUST_SPACE(DIALOGOBJN);
    element_look(e, TTYP == DLGEDITOR ? DRAW_EDITOR_CONTENT_STD : DRAW_TEXT_CONTENT_STD);
    // A text view can take the focus and scroll but gets no click action.
    std_hooks(e, TTYP == DLGEDITOR ? CLICK_EDITOR_STD : nullptr);
    flow_tail();
}

void INSERT_EDITOR(int32_t IID, const std::string& NNAME, STRLISTPTR PP, int32_t STRN, int32_t HH, int32_t WW,
                   int32_t MARGIN, double FW) {
    insert_textbox(IID, DLGEDITOR, NNAME, PP, STRN, HH, WW);
    const int32_t i = DIALOGOBJN - 1;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
    e.FWIDTH = FW;
    e.EDITLINE = 0;
    e.EDITROW = 1;
    e.TEXTMARGIN = MARGIN;
    int32_t none = 0;
    // Called last, when the entry has its position, size, width factor and margin. The mode is 0
    // here; DRAW_EDITOR_CONTENT_STD passes 1.
    FORMAT_EDITOR(i, 0, nullptr, none);
}

void INSERT_TEXT(int32_t IID, const std::string& NNAME, STRLISTPTR PP, int32_t STRN, int32_t HH, int32_t WW,
                 int32_t MARGIN) {
    insert_textbox(IID, DLGTEXT, NNAME, PP, STRN, HH, WW);
    const int32_t i = DIALOGOBJN - 1;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
    e.FWIDTH = 0.5;
    e.TEXTMARGIN = MARGIN;
    int32_t none = 0;
    FORMAT_EDITOR(i, 0, nullptr, none);
}

void INSERT_WEDGE() {
    SET_DIALOGOBJ(NOLINK, DLGWEDGE, false, false, false, false, "", nullptr, 0, 0);
    DIALOGOBJTYP& e = building();
    // An element without size still moves the cursor by EXTRAW in flow_tail, so the gap between
    // its neighbours doubles, say from 10 to 20.
    e.W = e.H = e.TITLEW = 0;
    flow_tail();
}

// Inserts NN buttons of one width with the ids FIRSTID, FIRSTID + 1 and so on. A caption may end
// in layout markers: "." widens the gap after the button, "|" ends the line, and "|." ends it with
// an empty line.
void INSERT_BUTTONSERIE(int32_t FIRSTID, const std::string* PP, int32_t NN, uint32_t UNSELECTBITS) {
    if (PP == nullptr) return;
    // Measured with the markers, as the captions come.
    ASSIGN_BUTTONWIDTH(widest(PP, NN) + FONTH);
    for (int32_t i = 0; i < NN; i++) {
        // The markers are cut from a copy: the caller's captions keep them for the next build.
        std::string caption = PP[i];
        // The dot is cut first, so the combined marker has to be written "|."; with ".|" the dot
        // would stay in the caption.
        const bool gap = !caption.empty() && caption.back() == '.';
        if (gap) caption.pop_back();
        const bool linebreak = !caption.empty() && caption.back() == '|';
        if (linebreak) caption.pop_back();
        // The mask covers the first 32 buttons. Later ones are selectable, as shifting a 32-bit
        // value by 32 or more is undefined.
        const bool selectable = i >= 32 || ((UNSELECTBITS >> i) & 1u) == 0;
        INSERT_BUTTON(FIRSTID + i, caption, selectable);
        if (linebreak)
            INSERT_CR(-1, 0, -1, -1, gap);
        else if (gap)
            INSERT_WEDGE();
    }
    // Without this reset, buttons inserted later would take over the width of the series.
    AUTO_BUTTONWIDTH();
}

void ASSIGN_BUTTONWIDTH(int32_t W) { BUTTONWIDTH = W; }

void AUTO_BUTTONWIDTH() { BUTTONWIDTH = -1; }

// ---- line records and frames ----

void INSERT_CR(int32_t ALGNH, int32_t ALGNV, int32_t WW, int32_t HH, bool EMPTYLINE) {
    // HH raises the line to a minimum height; elements taller than that still count.
    if (HH != -1) NEXTY = std::max(NEXTY, CURY + HH);
    SET_DIALOGOBJ(NOLINK, DLGCR, false, false, false, false, "", nullptr, 0, 0);
    DIALOGOBJTYP& r = building();
    // CURX includes the gap after the last element, which is no part of the line. A line without
    // elements gets the width -EXTRAW.
    r.W = CURX - EXTRAW;
    r.H = NEXTY - CURY;
    r.TITLEW = 0;
    r.FIRST = CURFIRST;
    r.ALIGNH = ALGNH;
    r.ALIGNV = ALGNV;
    advance_table();
    CURFIRST = DIALOGOBJN;
    // An explicit WW replaces the width collected from earlier lines, while the current line can
    // still raise it. EXTRAW is added because END_FRAME subtracts it.
    if (WW != -1) CURMAXW = WW + EXTRAW;
    CURMAXW = std::max(CURMAXW, CURX);
    CURX = 0;
    const bool tabpages = CURFRAME >= 0 && CURFRAME < DIALOGOBJMAXN && DIALOGOBJARRAY[CURFRAME].TABMODE;
    if (tabpages) {
        // Every page starts at the top; the frame gets the height of the tallest.
        CURY = 0;
    } else {
        CURY = NEXTY + EXTRAW;
        if (EMPTYLINE) {
            CURY += EXTRAW;
            // Raising NEXTY as well lets an empty line at the end of a frame add to its height.
            // With NEXTY 20 and EXTRAW 10 the next line starts at 40.
            NEXTY += EXTRAW;
        }
    }
}

void BEGIN_FRAME(const std::string& NNAME, int32_t EDGEW, bool ED_DRAW, bool BG_DRAW, bool BIGT,
                 const COLORTYP& CEDGE) {
    SET_DIALOGOBJ(NOLINK, DLGFRAME, false, false, false, false, NNAME, nullptr, 0, 0);
    DIALOGOBJTYP& f = building();
    f.W = f.H = 0;
    f.TITLEW = f.NAME.empty() ? 0 : TEXT_LENGTH(f.NAME) + EXTRAW;
    // The parent's state is kept in the frame's entry, so nesting needs no separate stack. CURX
    // and CURY need no copy: END_FRAME takes them from the frame's X and Y.
    f.CURFRAMEBUFF = CURFRAME;
    f.CURFIRSTBUFF = CURFIRST;
    f.NEXTYBUFF = NEXTY;
    f.CURMAXWBUFF = CURMAXW;
    f.EDGEWIDTH = EDGEW;
    f.EDGECOL = CEDGE;
    f.BIGTITLE = BIGT;
    f.TABMODE = f.LAYOUT = false;
    f.DRAWCNTBG = BG_DRAW ? DRAW_FRAME_BG_STD : nullptr;
    f.DRAWCNTTITLE = DRAW_FRAME_TITLE_STD;
    f.DRAWCNTEDGE = ED_DRAW ? DRAW_FRAME_EDGE_STD : nullptr;
    CURFRAME = DIALOGOBJN;
    advance_table();
    CURFIRST = DIALOGOBJN;
    NEXTY = CURX = CURY = CURMAXW = 0;
}

void BEGIN_GROUP(const std::string& NNAME) { BEGIN_FRAME(NNAME, EXTRAW, true, false, false, C_GROUP_EDGE); }

void BEGIN_SEPARATOR(const std::string& NNAME) {
    BEGIN_FRAME(NNAME, EXTRAW, false, false, false, C_GROUP_EDGE);
    // CURFRAME is the frame just opened, so its title hook can be exchanged here.
    DIALOGOBJARRAY[CURFRAME].DRAWCNTTITLE = DRAW_SEPARATOR_TITLE_STD;
}

void BEGIN_CLUSTER() { BEGIN_FRAME("", 0, false, false, false, C_BLACK); }

void BEGIN_LAYOUT(int32_t W, int32_t H) {
    BEGIN_CLUSTER();
    DIALOGOBJTYP& f = DIALOGOBJARRAY[CURFRAME];
    f.LAYOUT = true;
    // A layout frame keeps this given size; END_FRAME does not measure its lines.
    f.W = W;
    f.H = H;
}

// Builds a row of switches, a line end and the frame for the pages. The caller then adds one
// element or frame per page, INSERT_CR after it, and a single END_FRAME.
void BEGIN_TAB(int32_t IID, STRLISTPTR PP, int32_t NN, int32_t VV) {
    const int32_t row = DIALOGOBJN;
    INSERT_RADIO(IID, "", PP, NN, 0, VV, 0, false, false, true);
    INSERT_CR(0, 0, -1, -1, false);
    BEGIN_FRAME("", EXTRAW, true, false, false, C_MENU_EDGE);
    DIALOGOBJTYP& f = DIALOGOBJARRAY[CURFRAME];
    f.TABMODE = true;
    f.V = VV;
    // Ties the switch row to the page frame, whose V holds the shown page.
    DIALOGOBJARRAY[row].VTRANSFEROBJ = CURFRAME;
}

// Counts the direct children, line records left out, as pages 0, 1, 2 and hides those other than
// V. HIDDEN is written to the page's own entry, not to its descendants. It relies on LASTOBJ, so
// the frame must be closed.
void ADJUST_TABFRAME(int32_t OBJ) {
    if (!dialog_valid(OBJ) || DIALOGOBJARRAY[OBJ].TYP != DLGFRAME) return;
    const DIALOGOBJTYP& f = DIALOGOBJARRAY[OBJ];
    const int32_t last = std::min(f.LASTOBJ, DIALOGOBJN - 1);
    int32_t page = 0;
    for (int32_t j = OBJ + 1; j <= last; j = block_end(j) + 1) {
        DIALOGOBJTYP& e = DIALOGOBJARRAY[j];
        if (e.TYP == DLGCR) continue;
        e.HIDDEN = page != f.V;
        page++;
    }
}

// The order matters: the size first, as aligning measures against it, then the lines, then the
// offset for the children, and last the parent's state. A line not ended by INSERT_CR is neither
// aligned nor counted in the width.
void END_FRAME() {
    const int32_t fi = CURFRAME;
    if (!dialog_valid(fi) || DIALOGOBJARRAY[fi].TYP != DLGFRAME) {
        DOWARNING("no frame to close");
        return;
    }
    DIALOGOBJTYP& f = DIALOGOBJARRAY[fi];
    const bool titled = !f.NAME.empty();

    // Size; the trailing gap of the widest line does not count.
    CURMAXW -= EXTRAW;
    if (f.LAYOUT) {
        f.W += 2 * f.EDGEWIDTH;
        f.H += 2 * f.EDGEWIDTH;
    } else {
        // With lines up to 130 wide, content 50 high and an edge of 10, the frame is 150 by 70; a
        // big title with FONTH 20 makes it 100 high.
        f.W = CURMAXW + 2 * f.EDGEWIDTH;
        f.H = NEXTY + 2 * f.EDGEWIDTH;
    }
    if (titled) {
        f.H += FONTH;
        if (f.BIGTITLE) f.H += f.EDGEWIDTH;
    }

    // Align the lines; nested frames were aligned when they closed and move as one block.
    for (int32_t j = fi + 1; j < DIALOGOBJN; j = block_end(j) + 1)
        if (DIALOGOBJARRAY[j].TYP == DLGCR) align_line(f, fi, j);

    // Children absolute: relative to the parent's content from now on.
    const int32_t dx = f.X + f.EDGEWIDTH;
    const int32_t dy = f.Y + f.EDGEWIDTH + (titled ? FONTH + (f.BIGTITLE ? f.EDGEWIDTH : 0) : 0);
    // Descendants at any depth move here, and move again when an outer frame closes, so their
    // offsets add up level by level.
    for (int32_t j = fi + 1; j < DIALOGOBJN; j++) {
        DIALOGOBJARRAY[j].X += dx;
        DIALOGOBJARRAY[j].Y += dy;
    }

    // Must be set before ADJUST_TABFRAME and before the parent treats this frame as one block.
    f.LASTOBJ = DIALOGOBJN - 1;
    if (f.TABMODE) ADJUST_TABFRAME(fi);

    // Back in the parent, where the frame is one element of the line.
    CURFRAME = f.CURFRAMEBUFF;
    CURFIRST = f.CURFIRSTBUFF;
    NEXTY = f.NEXTYBUFF;
    CURMAXW = f.CURMAXWBUFF;
    // f.X and f.Y are still the frame's place in the parent's line, since the loop above moved
    // just the children.
    CURX = f.X;
    CURY = f.Y;
    NEXTY = std::max(NEXTY, CURY + f.H);
    CURX += f.W + EXTRAW;
}
