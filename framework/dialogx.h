// The dialog toolkit.  A dialog is a flat table of elements (buttons, lists, sliders, check and
// radio groups, text fields, images, frames) that the current dialog procedure fills with the
// constructors below and then runs once per frame with DO_DIALOG and draws with DRAW_DIALOG.
// Nothing is immediate-mode: the table stays as built until the procedure rebuilds it, and a
// rebuild that inserts the same elements in the same order keeps scroll, focus and fading on
// the same entries.  Dialog procedures are stacked; opening a sub-dialog suspends the current
// one, closing it resumes the one below.
//
// Positions are view units (VIEW.W x VIEW.H) with x to the right and y downwards from the top
// left corner of the view; the drawers turn y round with VIEW.H - y.  The mouse is read the same
// way (the dialog cursor mode of the input unit).
//
// Main thread only: all state is global and unlocked.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/drawx.h"

// ---- procedure types ----

using DIALOGPROCTYP = void (*)();  // a dialog procedure, run once per frame
using DRAWCURSORPROCTYP = void (*)();
using ELEMENTPROCTYP = void (*)(int32_t DIALOGOBJ);  // an element hook: the element's table index
using GENSTRFUNCTYP = std::string (*)();             // text appended to a dialog's title
using STRFUNCTYP = std::string (*)(int32_t V);       // text of a number element's value
// Draws item NR into the cell whose top left corner is (X, Y), y downwards, W x H.
using CELLDRAWPROCTYP = void (*)(int32_t NR, int32_t X, int32_t Y, int32_t W, int32_t H);

// ---- data the elements show ----

// The first of consecutive short texts (at most 255 bytes each); the element's N says how many.
using STRLISTPTR = std::string*;
using STRPTR = std::string*;  // one short text, edited in place
constexpr int32_t LISTTYPN = 1000;
using LISTTYP = std::array<int32_t, LISTTYPN>;  // index list
using LISTPTR = LISTTYP*;
constexpr size_t SHORTSTRINGLEN = 255;

// ---- element kinds and dialog states ----

enum TDIALOGOBJ : int32_t {
    DLGLIST = 0,
    DLGBUTTON = 1,
    DLGSLIDEBAR = 2,
    DLGCHECK = 3,
    DLGRADIO = 4,
    DLGTEXT = 5,
    DLGIMGLIST = 6,
    DLGIMGMAP = 7,  // reserved
    DLGEDLINE = 8,
    DLGEDITOR = 9,
    DLGHEADLINE = 10,
    DLGTXTLINE = 11,
    DLGVAL = 12,
    DLGMVAL = 13,  // reserved
    DLGNUMBER = 14,
    DLGIMG = 15,
    DLGCR = 16,  // line record
    DLGFRAME = 17,
    DLGWEDGE = 18,
};

enum TDIALOGSTATE : int32_t { D_INIT = 0, D_REINIT = 1, D_RUNNING = 2, D_CLEANUP = 3, D_FINISH = 4 };

// ---- the element record ----

struct DIALOGOBJTYP {
    int32_t DLGID = 0;  // the program's id; frames, line records, wedges: NOLINK
    int32_t TYP = DLGFRAME;
    bool HIDDEN = false;       // not drawn, no focus, no text input; a hidden frame hides its children
    double FOCUSFADEVAL = 0;   // highlight 0..1
    double FOCUSFADERATE = 0;  // change per timer tick
    bool SELECTABLE = false;   // focus, clicks, hotkeys
    bool CELLED = false;       // clicks and drags address an item
    bool SCROLLABLE = false;   // the wheel moves FIRST
    bool DRAGABLE = false;
    std::string NAME;  // caption or title; empty: none

    // The element's data; which member is used depends on the kind.
    STRLISTPTR P = nullptr;               // texts: list, radio, check, value, text box, editor
    STRPTR PEDIT = nullptr;               // edit line: the edited text
    CELLDRAWPROCTYP PCELLPROC = nullptr;  // image, image list
    STRFUNCTYP PTEXTFUNC = nullptr;       // number element
    int32_t PBOUND = -1;                  // slider: table index of the element it moves
    GENSTRFUNCTYP PTITLEFUNC = nullptr;   // a dialog's outer frame

    int32_t X = 0, Y = 0, W = 0, H = 0;
    int32_t N = 0;           // items; edit line: maximum length; editor, text box: display lines
    int32_t V = 0;           // selected item (-1 none), check bit mask, picture, slider value, tab page
    int32_t VIEWN = 0;       // visible cells
    int32_t FIRST = 0;       // first visible item; edit line: first shown character (1-based);
                             // line record: index of the line's first element
    int32_t FIRSTMAX = 0;    // N - VIEWN
    double SCROLLOFS = 0;    // smooth-scroll offset in cells, decays to 0
    uint64_t BLOCKBITS = 0;  // bit n blocks item n (items 0..63)

    ELEMENTPROCTYP DRAWBG = nullptr;
    ELEMENTPROCTYP DRAWCNTBG = nullptr;
    ELEMENTPROCTYP DRAWCNTTITLE = nullptr;
    ELEMENTPROCTYP DRAWCNTEDGE = nullptr;
    ELEMENTPROCTYP DRAWCNTCONTENT = nullptr;
    ELEMENTPROCTYP DRAWFG = nullptr;
    ELEMENTPROCTYP DRAWDRAGGED = nullptr;
    ELEMENTPROCTYP FORMTOOLTIPS = nullptr;
    ELEMENTPROCTYP ONENTER = nullptr;
    ELEMENTPROCTYP ONLEAVE = nullptr;
    ELEMENTPROCTYP ONOVER = nullptr;
    ELEMENTPROCTYP ONCLICK = nullptr;
    ELEMENTPROCTYP ONTIMER = nullptr;
    ELEMENTPROCTYP ONDRAGSTART = nullptr;
    ELEMENTPROCTYP ONDRAGOVER = nullptr;
    ELEMENTPROCTYP ONDROP = nullptr;

    bool DROPBLOCKED = false;  // set by a drag-over hook: the hover mark shows a refused drop
    bool HV = false;           // cells stacked top to bottom, else side by side
    bool TCR = false;          // side-by-side cells with the title on a line above them
    int32_t TITLESIZE = 0;     // title room along the cell axis
    int32_t SECONDSIZE = 0;    // title room across it
    int32_t CELLSIZE = 0;      // cell extent along the axis
    int32_t CELLW = 0, CELLH = 0;
    int32_t TITLEW = 0;              // title width + EXTRAW, 0 without title
    int32_t DELAY1 = 0, DELAY2 = 0;  // first and further click-repeat delays, ms
    bool INDIRECT = false;           // GET_DIALOG reads V through INDIRECTLIST
    LISTPTR INDIRECTLIST = nullptr;
    int32_t CONTROLOBJ = -1;    // slider bound to this element
    int32_t VTRANSFEROBJ = -1;  // element that receives V on a click (tab row -> tab frame)
    bool VSHOW = true;          // mark the selected item
    int32_t EDGEWIDTH = 0;      // frame edge, also its inner margin
    bool BIGTITLE = false;
    COLORTYP EDGECOL;
    int32_t CURFRAMEBUFF = 0, CURFIRSTBUFF = 0, NEXTYBUFF = 0;  // the parent's layout, kept by BEGIN_FRAME
    int32_t CURMAXWBUFF = 0;
    int32_t LASTOBJ = 0;                    // frame: its last descendant
    bool TABMODE = false;                   // frame: only direct child V is shown
    bool LAYOUT = false;                    // frame: fixed-size canvas
    int32_t ALIGNV = -1, ALIGNH = -1;       // line record: -1, 0, 1
    bool DRAWPERPROC = false;               // image drawn by PCELLPROC instead of as sprite V
    STRLISTPTR DOUBLEP = nullptr;           // list: second column, nullptr for none
    int32_t DIGITN = 0;                     // number: digits (pixel width with a text function)
    int32_t NUMOFS = 0;                     // number: added to V when shown
    bool RADIOSWITCH = false;               // radio group drawn as tab switches
    bool VALSLIDER = false;                 // slider sets a value instead of scrolling
    int32_t SLIDERSIZE = 0, SLIDERPOS = 0;  // knob length and offset along the track
    int32_t STRINGN = 0;                    // editor, text box: stored strings in P
    int32_t EDITLINE = 0, EDITROW = 1;      // text cursor: string index, 1-based position
    int32_t PRINTLINE = 0, PRINTROW = 1;    // text cursor: display line, 1-based column
    double FWIDTH = 0.5;                    // editor, text box: font width factor
    int32_t TEXTMARGIN = 0;
    int32_t CHARSWITCH = 0;  // edit line: character filter 0..3
};

// ---- the element table and the dialog stack ----

constexpr int32_t DIALOGOBJMAXN = 499;
constexpr int32_t DIALOGSTACKSIZE = 10;
constexpr int32_t KEYIDN = 128;  // key codes that can be hotkeys
constexpr int32_t KEYRETURN = 40;
constexpr int32_t KEYESCAPE = 41;

extern DIALOGOBJTYP DIALOGOBJARRAY[DIALOGOBJMAXN];
extern int32_t DIALOGOBJN;  // the next constructor writes this entry
extern DIALOGPROCTYP DIALOGSTACK[DIALOGSTACKSIZE];
extern int32_t DIALOGSTACKTOP;  // -1: empty
extern DIALOGPROCTYP DIALOGPROC;
extern int32_t DIALOGSTATE;
extern int32_t KEYID[KEYIDN];                    // element id bound to each key code, -1 none
extern int32_t MOUSECLICKSOUND, MOUSEOVERSOUND;  // sample numbers, -1: none
extern bool RESETFOCUSFADING;                    // the next BEGIN_DIALOG starts without focus, drag, highlight

// Every table and global back to its start value (the toolkit's start; tests run it per case).
void reset_dialogx();

// Writes entry DIALOGOBJN without advancing it: the common first step of every constructor.
void SET_DIALOGOBJ(int32_t IID, int32_t TTYP, bool SEL, bool CEL, bool SCR, bool DRG, const std::string& NNAME,
                   STRLISTPTR PP, int32_t DEL1, int32_t DEL2);
int32_t FIND_OBJ(int32_t ID);
int32_t GET_DIALOG(int32_t ID);
int32_t GET_DIALOGDIRECT(int32_t ID);
void MAKE_INDIRECT(LISTPTR PP);
void SET_SELECTABLE(int32_t ID, bool SLCTBL);
void ASSIGN_KEY(int32_t KEYNR, int32_t OBJID);
void ASSIGN_RETESC(int32_t ID1, int32_t ID2);
void DIALOGBEGIN(DIALOGPROCTYP P);
void DIALOGEND();
void SOUNDPLAY(int32_t SND);

// ---- the shared scratch lists that screens fill ----

// Lines for lists, text boxes and reports, and the index list that often goes with them.
// Fillers append with TEXTBUFF_ADD; callers set TEXTBUFFN to 0 before they ask for a list.
constexpr int32_t TEXTBUFFSIZE = 1000;
extern std::string TEXTBUFF[TEXTBUFFSIZE];
extern int32_t TEXTBUFFN;
extern LISTTYP LIST;
// TEXTBUFF[TEXTBUFFN] := S (cut to 255 bytes), TEXTBUFFN += 1.  A full buffer is fatal.
void TEXTBUFF_ADD(const std::string& S);

// ---- building and layout ----

extern int32_t EXTRAW;       // the layout gap, FONTH div 2 at BEGIN_DIALOG
extern int32_t CURX, CURY;   // next element's place inside the current frame
extern int32_t NEXTY;        // bottom of the current line so far
extern int32_t CURFIRST;     // first element of the current line
extern int32_t CURFRAME;     // innermost open frame
extern int32_t CURMAXW;      // widest line of the current frame, trailing gap included
extern int32_t BUTTONWIDTH;  // fixed width of the next buttons, -1: fit the caption

void BEGIN_DIALOG(const std::string& NNAME, GENSTRFUNCTYP PP, bool LAYOUT, int32_t W, int32_t H);
void END_DIALOG(int32_t ALIGNV, int32_t ALIGNH);
// Title, cells and size of the celled element DIALOGOBJ from NAME, HV, TCR, CELLW, CELLH, VIEWN.
void ADJUST_SPACE(int32_t DIALOGOBJ);

void INSERT_BUTTON(int32_t IID, const std::string& NNAME, bool SLCTBL);
void INSERT_HEADLINE(int32_t IID, const std::string& NNAME);
void INSERT_TEXTLINE(int32_t IID, const std::string& NNAME);
void INSERT_LIST(int32_t IID, const std::string& NNAME, STRLISTPTR PP, int32_t NN, int32_t VV, int32_t HH, int32_t WW,
                 STRLISTPTR PP2);
void INSERT_IMGLIST(int32_t IID, const std::string& NNAME, CELLDRAWPROCTYP CELLDRAWPROC, LISTPTR PP, int32_t NN,
                    int32_t VV, int32_t VVIEWN, int32_t CCELLW, int32_t CCELLH, bool VVSHOW, bool HHVV);
void INSERT_NUMBER(int32_t IID, const std::string& NNAME, STRFUNCTYP PP, int32_t NN, int32_t VV, int32_t OFFSET,
                   int32_t DN, int32_t WNAME, bool HHVV);
void INSERT_SLIDEBAR(int32_t IID, bool VALUE, int32_t SIZE);
void INSERT_IMG(int32_t IID, const std::string& NNAME, CELLDRAWPROCTYP PP, bool DPP, int32_t VV, int32_t CCELLW,
                int32_t CCELLH);
void INSERT_VAL(int32_t IID, const std::string& NNAME, STRLISTPTR PP, int32_t NN, int32_t VV, int32_t WW, bool HHVV);
void INSERT_RADIO(int32_t IID, const std::string& NNAME, STRLISTPTR PP, int32_t NN, int32_t WW, int32_t VV, uint64_t BB,
                  bool HHVV, bool TITLECR, bool RSWITCH);
// At most 32 boxes: the value is a 32-bit mask.
void INSERT_CHECK(int32_t IID, const std::string& NNAME, STRLISTPTR PP, int32_t NN, int32_t VV, uint64_t BB, bool HHVV,
                  bool TITLECR);
void INSERT_EDLINE(int32_t IID, const std::string& NNAME, STRPTR PP, int32_t WW, int32_t ROWN, int32_t CHRSWITCH,
                   bool HHVV);
void INSERT_EDITOR(int32_t IID, const std::string& NNAME, STRLISTPTR PP, int32_t STRN, int32_t HH, int32_t WW,
                   int32_t MARGIN, double FW);
void INSERT_TEXT(int32_t IID, const std::string& NNAME, STRLISTPTR PP, int32_t STRN, int32_t HH, int32_t WW,
                 int32_t MARGIN);
void INSERT_WEDGE();
// NN buttons with ids FIRSTID + i, all as wide as the widest caption; a caption ending in "|"
// ends its line, one ending in "." asks for a gap after it ("|." both).  Bit i of
// UNSELECTBITS makes button i unselectable.
void INSERT_BUTTONSERIE(int32_t FIRSTID, const std::string* PP, int32_t NN, uint32_t UNSELECTBITS);
void ASSIGN_BUTTONWIDTH(int32_t W);
void AUTO_BUTTONWIDTH();

void INSERT_CR(int32_t ALGNH, int32_t ALGNV, int32_t WW, int32_t HH, bool EMPTYLINE);
void BEGIN_FRAME(const std::string& NNAME, int32_t EDGEW, bool ED_DRAW, bool BG_DRAW, bool BIGT, const COLORTYP& CEDGE);
void BEGIN_GROUP(const std::string& NNAME);
void BEGIN_SEPARATOR(const std::string& NNAME);
void BEGIN_CLUSTER();
void BEGIN_LAYOUT(int32_t W, int32_t H);
void BEGIN_TAB(int32_t IID, STRLISTPTR PP, int32_t NN, int32_t VV);
void ADJUST_TABFRAME(int32_t OBJ);
void END_FRAME();

// ---- cells, blocked items and sliders ----

int32_t GET_CELLINDEX(int32_t DIALOGOBJ, int32_t PX, int32_t PY);
void GET_CELLXY(int32_t DIALOGOBJ, int32_t CELLINDEX, int32_t& CX, int32_t& CY);
void GET_CELLAREAXY(int32_t DIALOGOBJ, int32_t& CX, int32_t& CY);
void PAINT_CELLAREA(int32_t DIALOGOBJ, const COLORTYP& C);
void PAINT_CELL(int32_t DIALOGOBJ, int32_t CELLINDEX, const COLORTYP& C);
// STIPPLENR 0..3 loads one of the cell-mark patterns, any number above -1 stipples (above 3
// with the pattern loaded last); CENTER fills the cell, else a frame EDGE wide inside it.
void MARK_CELL(int32_t DIALOGOBJ, int32_t CELLINDEX, int32_t EDGE, int32_t STIPPLENR, bool CENTER, const COLORTYP& C);
void SET_BLOCKBITS(int32_t ID, uint64_t BB);
void ADJUST_SLIDER(int32_t SLIDEROBJ);
void MOVE_SLIDER(int32_t SLIDEROBJ, int32_t PX, int32_t PY);
void CHANGE_VALSLIDER(int32_t SLIDEROBJ, int32_t RATE);

// The GL state the toolkit sets itself (clipping, polygon stipple); the defaults call the view
// unit and OpenGL, tests put a recorder in their place.  Rectangles are view units with (X, Y)
// the lower left corner, as CLIP_START takes them.
struct DIALOGGL {
    void (*CLIPSTART)(int32_t X, int32_t Y, int32_t W, int32_t H);
    void (*CLIPEND)();
    void (*STIPPLEPATTERN)(const uint8_t* MASK);  // 32 rows of 4 bytes, bottom row first
    void (*STIPPLE)(bool ON);
    // Additive blending (source alpha, one) for the hover marks, else the standing
    // source alpha / one minus source alpha.
    void (*BLEND)(bool ADDITIVE);
};
extern DIALOGGL dialog_gl;
void dialog_reset_gl();

// ---- running a dialog ----

extern int32_t DIALOGFOCUS;  // element under the mouse that takes input this frame
extern int32_t DIALOGLASTFOCUS;
extern int32_t DIALOGLASTCURSORBUT;         // left button seen by the previous call, 0 or 1
extern int32_t DIALOGCLICKX, DIALOGCLICKY;  // mouse at the last press
extern int32_t DIALOGDRAGOBJ;               // drag source
extern int32_t DIALOGDRAGCELL;              // dragged item (FIRST included), -1: the whole element
extern int32_t DIALOGLOCKOBJ;               // slider that keeps the focus while the button is held
extern int32_t DIALOGCOUNTER;               // interface time of the next timer tick
extern int32_t DIALOGDELAY;                 // interface time before which no click or wheel step; 0 idle
extern int32_t DIALOGEDITOBJ;               // element that receives typed text
extern int32_t DIALOGCATCHOBJ;              // element waiting for a key press, set by the program
extern int32_t DIALOGCATCHVAL;              // key caught, -1 none
extern bool FOLLOW_CURSOR;                  // the next text formatting scrolls the cursor into view

// One frame of interaction: the id of the element clicked, of the value slider moved by the
// wheel or of the hotkey pressed; -1 nothing; -2 a key was captured.
int32_t DO_DIALOG();
int32_t GET_CATCHVAL();
bool CURSOR_OVERDIALOG();

void TIMER_ELEMENT_STD(int32_t DIALOGOBJ);
void ENTER_ELEMENT_STD(int32_t DIALOGOBJ);
void LEAVE_ELEMENT_STD(int32_t DIALOGOBJ);
void CLICK_ELEMENT_STD(int32_t DIALOGOBJ);
void CLICK_RADIO_STD(int32_t DIALOGOBJ);
void CLICK_CHECK_STD(int32_t DIALOGOBJ);
void CLICK_BUTTON_STD(int32_t DIALOGOBJ);
void CLICK_IMG_STD(int32_t DIALOGOBJ);
void CLICK_SLIDEBAR_STD(int32_t DIALOGOBJ);

// ---- drawing a dialog ----

// The sprites of the looks, set by the program when the pack is read: the separator band's
// texture and the mouse arrow; -1 none.
extern int32_t I_ELEMENT_BG, I_ARROW;

// The tooltip of the focused element, filled by its FORMTOOLTIPS hook: lines formatted as for
// PRINT_FORMSTR, each over its own base colour.  Side (0 above, 1 right, 2 below, 3 left of the
// element), alignment along it (-1, 0, 1) and margin stay as the last hook set them.
constexpr int32_t TOOLTIPTEXTMAXN = 20;
extern std::string TOOLTIPTEXT[TOOLTIPTEXTMAXN];
extern COLORTYP TOOLTIPCOLOR[TOOLTIPTEXTMAXN];
extern int32_t TOOLTIPTEXTN;
extern int32_t TOOLTIPSIDE;
extern int32_t TOOLTIPALIGN;
extern int32_t TOOLTIPMARGIN;

// Every shown element through its hooks: backgrounds, titles, edges and contents in table
// order (frames before their children), then the foreground marks on top of everything.
void DRAW_DIALOG();

// ---- formatted lines ----

// A line is plain text, or columns "text{code}text{code}...", code = [R|M][A|C][g|b|o|w][*]width.
// R right, M middle; A an amount over the template " 000.000.000 " and the currency sign
// (Latin-1 0xA4), C a count over " 00" (the template fixes the width, its leading part that
// the text does not cover shows in grey); g, b, o, w the column colour instead of COL; "*"
// shrinks the column to a narrower text.  Draws (PRINT) or measures the line in the text row
// whose top is Y; the width it takes.  A plain text is cut to CELLW with "..." when drawn.
int32_t PRINT_FORMSTR(int32_t X, int32_t Y, int32_t CELLW, const std::string& S, const COLORTYP& COL, bool PRINT);
// S1 + S2 when it is at most W wide; else S1 loses characters from its end (at least one)
// until S1 + "..." + S2 fits or S1 has at most one left.  The result may stay wider than W.
std::string SHORTEN_STRING(const std::string& S1, const std::string& S2, int32_t W);
// S padded with blanks on the left (LEFT) or right to the widest length not above W; S itself
// when it is at least W wide.
std::string FILL_STRING(const std::string& S, int32_t W, bool LEFT);

// ---- text entry ----

// Display-line starts of the text-input editor as of its last formatting, (chunk, 1-based
// position); entry N holds the end of the text.  They grow with the text.
extern std::vector<int32_t> LINELIST, ROWLIST;

// Draws an edit line: the shown part of its text, scrolled in steps of 8 characters so that
// the cursor stays visible, and the cursor when the line takes the typed text.
void FORMAT_EDLINE(int32_t DIALOGOBJ);
// The word at (CURSTR, CURPOS) of the text in the STRN chunks at P (up to the first empty
// chunk): up to and including the next blank or "^", across chunks; the position moves past
// it, to (next chunk, 1) at a chunk's end and to (first empty chunk or STRN, 1) at the end.
std::string CUTWORD_EDITOR(STRLISTPTR P, int32_t STRN, int32_t& CURSTR, int32_t& CURPOS);
// Element ID's text wrapped into TARGET[0 .. TARGETN - 1]; TARGETN is lowered to the number of
// display lines.  Soft-wrapped lines end with their blank, hard breaks keep their "^".
void PRINT_EDITOR(int32_t ID, STRLISTPTR TARGET, int32_t& TARGETN);
// Closes gaps between the chunks of an editor, keeping order and the cursor's place.
void SHIFT_LINES(int32_t DIALOGOBJ);
// Makes room in the cursor's full chunk and splits it in two: a pair of neighbouring chunks
// that fits into one is merged further on (cursor in the first half of the chunks) or further
// back (second half), else on the other side, else an empty chunk right after it is used;
// nothing changes when there is no room anywhere.
void DIVIDE_STRING(int32_t DIALOGOBJ);

// ---- looks and text entry the constructors install ----

// The dragged item or the focused element's tooltip, then the mouse arrow; its sprites go into
// the sprite run open when it is called, or into one of its own.
void DRAW_CURSOR_STD();
// Where the tooltip of element DIALOGOBJ stands, in the dialog's pixels from the top left, its
// halo not counted: its hook is called to fill the lines; W 0 when it has none.
struct TOOLTIPBOXTYP {
    int32_t X = 0, Y = 0, W = 0, H = 0;
};
TOOLTIPBOXTYP TOOLTIP_BOX(int32_t DIALOGOBJ);
void DRAW_TOOLTIPS_STD(int32_t DIALOGOBJ);
// The toolkit's cursor and tooltips; a program may draw its own.
struct DIALOGX_HOOKS {
    DRAWCURSORPROCTYP DRAW_CURSOR = DRAW_CURSOR_STD;
    ELEMENTPROCTYP DRAW_TOOLTIPS = DRAW_TOOLTIPS_STD;
};
extern DIALOGX_HOOKS DIALOGXHOOKS;
void DRAW_ELEMENT_CNT_BG_STD(int32_t DIALOGOBJ);
void DRAW_ELEMENT_CNT_TITLE_STD(int32_t DIALOGOBJ);
void DRAW_BUTTON_BG_STD(int32_t DIALOGOBJ);
void DRAW_BUTTON_TITLE_STD(int32_t DIALOGOBJ);
void DRAW_HEADLINE_TITLE_STD(int32_t DIALOGOBJ);
void DRAW_FRAME_BG_STD(int32_t DIALOGOBJ);
void DRAW_FRAME_TITLE_STD(int32_t DIALOGOBJ);
void DRAW_FRAME_EDGE_STD(int32_t DIALOGOBJ);
void DRAW_SEPARATOR_TITLE_STD(int32_t DIALOGOBJ);
void DRAW_SLIDEBAR_CONTENT_STD(int32_t DIALOGOBJ);
void DRAW_LIST_CONTENT_STD(int32_t DIALOGOBJ);
void DRAW_LIST_DRAGGED_STD(int32_t DIALOGOBJ);
void DRAW_IMGLIST_DRAGGED_STD(int32_t DIALOGOBJ);
void DRAW_IMGLIST_CONTENT_STD(int32_t DIALOGOBJ);
void DRAW_IMG_CONTENT_STD(int32_t DIALOGOBJ);
void DRAW_NUMBER_CONTENT_STD(int32_t DIALOGOBJ);
void DRAW_VAL_CONTENT_STD(int32_t DIALOGOBJ);
void DRAW_RADIO_CONTENT_STD(int32_t DIALOGOBJ);
void DRAW_CHECK_CONTENT_STD(int32_t DIALOGOBJ);
void DRAW_EDLINE_CONTENT_STD(int32_t DIALOGOBJ);
void DRAW_EDITOR_CONTENT_STD(int32_t DIALOGOBJ);
void DRAW_TEXT_CONTENT_STD(int32_t DIALOGOBJ);
void DRAW_ELEMENT_FG_STD(int32_t DIALOGOBJ);
void CLICK_EDLINE_STD(int32_t DIALOGOBJ);
void CLICK_EDITOR_STD(int32_t DIALOGOBJ);
// Wraps an editor's or text box's text: PRINT 0 lays out (N, FIRSTMAX), 1 also draws, 2 also
// writes display line k into TARGET[k] for k < TARGETN and lowers TARGETN to N.
void FORMAT_EDITOR(int32_t DIALOGOBJ, int32_t PRINT, STRLISTPTR TARGET, int32_t& TARGETN);

// ---- for the toolkit's own files ----

// I is an entry of the dialog built last.
inline bool dialog_valid(int32_t I) { return I >= 0 && I < DIALOGOBJN; }
// Runs HOOK for entry I when there is a hook and I is an entry of the dialog.
inline void dialog_call(ELEMENTPROCTYP HOOK, int32_t I) {
    if (HOOK != nullptr && dialog_valid(I)) HOOK(I);
}
// Entry I is a slider that sets a value (the flag alone may be left over from an earlier build).
bool is_valslider(int32_t I);
// Item N of entry I is blocked: N in 0..63 and its bit set.
bool item_blocked(int32_t I, int32_t N);
// The first entry at or after I that is shown: hidden entries are passed over, a hidden frame
// with all its descendants.  DIALOGOBJN when none is left.
int32_t next_shown(int32_t I);
// Floor of D / 2: the centring offset, also for negative differences.
inline int32_t half_floor(int32_t D) { return D >= 0 ? D / 2 : -((1 - D) / 2); }
// Applies the typed character, or else the editing keys that are down, to the text-input
// element I.
void dialog_text_keys(int32_t I);
// The looks' and text entry's globals back to their start (part of reset_dialogx).
void reset_dialogx_looks();
// Forgets which malformed formatted lines were already warned about.
void reset_formstr_warnings();
