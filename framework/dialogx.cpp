// The dialog toolkit: the element table, element ids and values, hotkeys, the dialog procedure
// stack, interface sounds and the shared scratch lists.
#include "framework/dialogx.h"

#include "framework/myerror.h"
#include "framework/sound.h"

// Holds the toolkit's global tables and the small operations on them. Constructors fill the entry
// at DIALOGOBJN, and everything else looks elements up by id among the entries below that count,
// so hotkeys, selectability and values can be set only once the element is in the table. The
// running procedure sits in DIALOGPROC, outside the stack, which holds just the procedures
// suspended beneath it.
DIALOGOBJTYP DIALOGOBJARRAY[DIALOGOBJMAXN];
int32_t DIALOGOBJN = 0;
DIALOGPROCTYP DIALOGSTACK[DIALOGSTACKSIZE] = {};
int32_t DIALOGSTACKTOP = -1;
DIALOGPROCTYP DIALOGPROC = nullptr;
int32_t DIALOGSTATE = D_FINISH;
int32_t KEYID[KEYIDN];
int32_t MOUSECLICKSOUND = -1;
int32_t MOUSEOVERSOUND = -1;
bool RESETFOCUSFADING = true;
DIALOGX_HOOKS DIALOGXHOOKS;

std::string TEXTBUFF[TEXTBUFFSIZE];
int32_t TEXTBUFFN = 0;
LISTTYP LIST = {};

namespace {

// Unbound hotkeys before the first dialog is built.
struct keyid_start {
    // Static storage starts at zero, which would read as a binding to element id 0, so the table
    // is set to -1 during static initialisation.
    keyid_start() {
        for (int32_t& k : KEYID) k = -1;
    }
} keyid_started;

}  // namespace

void reset_dialogx() {
    for (DIALOGOBJTYP& e : DIALOGOBJARRAY) e = DIALOGOBJTYP{};
    DIALOGOBJN = 0;
    for (DIALOGPROCTYP& p : DIALOGSTACK) p = nullptr;
    DIALOGSTACKTOP = -1;
    DIALOGPROC = nullptr;
    DIALOGSTATE = D_FINISH;
    for (int32_t& k : KEYID) k = -1;
    MOUSECLICKSOUND = -1;
    MOUSEOVERSOUND = -1;
    RESETFOCUSFADING = true;
    DIALOGXHOOKS = DIALOGX_HOOKS{};
    for (std::string& s : TEXTBUFF) s.clear();
    TEXTBUFFN = 0;
    LIST.fill(0);

    EXTRAW = CURX = CURY = NEXTY = CURFIRST = CURFRAME = CURMAXW = 0;
    BUTTONWIDTH = -1;

    DIALOGFOCUS = DIALOGLASTFOCUS = -1;
    DIALOGLASTCURSORBUT = DIALOGCLICKX = DIALOGCLICKY = 0;
    DIALOGDRAGOBJ = DIALOGDRAGCELL = DIALOGLOCKOBJ = -1;
    DIALOGCOUNTER = 0;
    DIALOGDELAY = 0;
    DIALOGEDITOBJ = DIALOGCATCHOBJ = DIALOGCATCHVAL = -1;
    FOLLOW_CURSOR = false;
    reset_dialogx_looks();
    dialog_reset_gl();
}

// Fields not assigned here, such as V, FIRST and VALSLIDER, keep what the previous element at this
// index left. That is how a rebuild in the same order keeps its scroll position, and why a
// constructor must set each field its kind relies on.
void SET_DIALOGOBJ(int32_t IID, int32_t TTYP, bool SEL, bool CEL, bool SCR, bool DRG, const std::string& NNAME,
                   STRLISTPTR PP, int32_t DEL1, int32_t DEL2) {
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJN];
    e.DLGID = IID;
    e.TYP = TTYP;
    e.HIDDEN = false;
    e.SELECTABLE = SEL;
    e.CELLED = CEL;
    e.SCROLLABLE = SCR;
    e.DRAGABLE = DRG;
    e.NAME = NNAME.substr(0, SHORTSTRINGLEN);
    e.TITLEW = 0;
    e.P = PP;
    e.PEDIT = nullptr;
    e.PCELLPROC = nullptr;
    e.PTEXTFUNC = nullptr;
    e.PBOUND = -1;
    e.PTITLEFUNC = nullptr;
    e.X = CURX;
    e.Y = CURY;
    e.DELAY1 = DEL1;
    e.DELAY2 = DEL2;
    e.INDIRECT = false;
    e.CONTROLOBJ = -1;
    e.VTRANSFEROBJ = -1;
    e.VSHOW = true;
    e.SCROLLOFS = 0;
    e.BLOCKBITS = 0;
    e.DRAWBG = e.DRAWCNTBG = e.DRAWCNTTITLE = e.DRAWCNTEDGE = e.DRAWCNTCONTENT = e.DRAWFG = nullptr;
    e.DRAWDRAGGED = e.FORMTOOLTIPS = nullptr;
    e.ONENTER = e.ONLEAVE = e.ONOVER = e.ONCLICK = e.ONTIMER = nullptr;
    e.ONDRAGSTART = e.ONDRAGOVER = e.ONDROP = nullptr;
    if (RESETFOCUSFADING) {
        e.FOCUSFADEVAL = 0;
        e.FOCUSFADERATE = 0;
    }
}

// With duplicate ids the lowest index wins. Entries left from a longer earlier dialog lie at or
// above DIALOGOBJN and are not found.
int32_t FIND_OBJ(int32_t ID) {
    for (int32_t i = 0; i < DIALOGOBJN; i++)
        if (DIALOGOBJARRAY[i].DLGID == ID) return i;
    return -1;
}

// An unknown id gives 0, not -1, so the result alone does not prove that the element exists. With
// V = 2 and an index list starting 7, 4, 9 the result is 9, while GET_DIALOGDIRECT returns 2.
int32_t GET_DIALOG(int32_t ID) {
    int32_t i = FIND_OBJ(ID);
    if (i == -1) return 0;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
    if (!e.INDIRECT) return e.V;
    // No selection, or one the index list does not reach, is no item.
    if (e.V < 0 || e.V >= LISTTYPN || e.INDIRECTLIST == nullptr) return -1;
    return (*e.INDIRECTLIST)[static_cast<size_t>(e.V)];
}

int32_t GET_DIALOGDIRECT(int32_t ID) {
    int32_t i = FIND_OBJ(ID);
    return i == -1 ? 0 : DIALOGOBJARRAY[i].V;
}

// Applies to the entry inserted last, so call it right after that constructor. Only the pointer is
// kept: the list must outlive the dialog.
void MAKE_INDIRECT(LISTPTR PP) {
    if (DIALOGOBJN == 0) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJN - 1];
    e.INDIRECT = true;
    e.INDIRECTLIST = PP;
}

void SET_SELECTABLE(int32_t ID, bool SLCTBL) {
    int32_t i = FIND_OBJ(ID);
    if (i != -1) DIALOGOBJARRAY[i].SELECTABLE = SLCTBL;
}

void ASSIGN_KEY(int32_t KEYNR, int32_t OBJID) {
    if (KEYNR < 0 || KEYNR >= KEYIDN) {
        DOWARNING("hotkey outside the hotkey table: " + std::to_string(KEYNR));
        return;
    }
    int32_t i = FIND_OBJ(OBJID);
    // The binding stores the id, not the table index. An unknown or unselectable element leaves
    // the key's earlier binding in place.
    if (i != -1 && DIALOGOBJARRAY[i].SELECTABLE) KEYID[KEYNR] = OBJID;
}

void ASSIGN_RETESC(int32_t ID1, int32_t ID2) {
    if (ID1 != -1) ASSIGN_KEY(KEYRETURN, ID1);
    if (ID2 != -1) ASSIGN_KEY(KEYESCAPE, ID2);
}

void DIALOGBEGIN(DIALOGPROCTYP P) {
    if (DIALOGSTACKTOP + 1 >= DIALOGSTACKSIZE) {
        DOERROR("dialog stack overflow");
        return;
    }
    DIALOGSTACKTOP++;
    // From an empty stack, opening A saves null in slot 0 and opening B saves A in slot 1. Closing
    // B restores A with D_INIT; closing A restores null and ends in D_FINISH.
    DIALOGSTACK[DIALOGSTACKTOP] = DIALOGPROC;
    DIALOGPROC = P;
    DIALOGSTATE = D_INIT;
    RESETFOCUSFADING = true;
}

void DIALOGEND() {
    if (DIALOGSTACKTOP < 0) {
        DOERROR("dialog stack empty");
        return;
    }
    DIALOGPROC = DIALOGSTACK[DIALOGSTACKTOP];
    DIALOGSTACK[DIALOGSTACKTOP] = nullptr;
    DIALOGSTACKTOP--;
    DIALOGSTATE = DIALOGSTACKTOP > -1 ? D_INIT : D_FINISH;
}

void SOUNDPLAY(int32_t SND) {
    // A sample the loading step did not find is -1: no sound.
    if (SND < 0) return;
    // Interface sounds start at full volume while the game's sound is faded.
    const double fade = GAINFADEVAL;
    GAINFADEVAL = 1.0;
    int32_t v = SOURCE2DGET(static_cast<uint32_t>(SND), 0.5f);
    SOURCEFXPLAY(v);
    GAINFADEVAL = fade;
}

void TEXTBUFF_ADD(const std::string& S) {
    if (TEXTBUFFN < 0 || TEXTBUFFN >= TEXTBUFFSIZE) {
        DOERROR("text buffer reaching limit: " + std::to_string(TEXTBUFFSIZE));
        return;
    }
    TEXTBUFF[TEXTBUFFN] = S.substr(0, SHORTSTRINGLEN);
    TEXTBUFFN++;
}

bool is_valslider(int32_t I) {
    return dialog_valid(I) && DIALOGOBJARRAY[I].TYP == DLGSLIDEBAR && DIALOGOBJARRAY[I].VALSLIDER;
}

bool item_blocked(int32_t I, int32_t N) {
    // The range check must come before the shift, since shifting a 64-bit value by 64 or more is
    // undefined. BLOCKBITS = 5 blocks items 0 and 2.
    if (!dialog_valid(I) || N < 0 || N >= 64) return false;
    return ((DIALOGOBJARRAY[I].BLOCKBITS >> N) & 1u) != 0;
}

// A hidden frame at 3 with LASTOBJ 7 continues the search at 8; other hidden entries advance it by
// one.
int32_t next_shown(int32_t I) {
    if (I < 0) I = 0;
    while (I < DIALOGOBJN) {
        const DIALOGOBJTYP& e = DIALOGOBJARRAY[I];
        if (!e.HIDDEN) return I;
        // A frame's LASTOBJ is set when it closes; never step backwards over a stale one.
        I = (e.TYP == DLGFRAME && e.LASTOBJ > I) ? e.LASTOBJ + 1 : I + 1;
    }
    return DIALOGOBJN;
}
