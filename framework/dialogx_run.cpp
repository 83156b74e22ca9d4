// Running a dialog: DO_DIALOG decides the focus, fires the element hooks, handles hotkeys, the
// wheel, click repetition, drag and drop and key capture, and reports what happened as an
// element id; with the standard interaction hooks the constructors install.
#include <cstdlib>

#include "framework/dialogx.h"
#include "framework/myinput.h"
#include "framework/timer.h"

int32_t DIALOGFOCUS = -1;
int32_t DIALOGLASTFOCUS = -1;
int32_t DIALOGLASTCURSORBUT = 0;
int32_t DIALOGCLICKX = 0, DIALOGCLICKY = 0;
int32_t DIALOGDRAGOBJ = -1;
int32_t DIALOGDRAGCELL = -1;
int32_t DIALOGLOCKOBJ = -1;
int32_t DIALOGCOUNTER = 0;
int32_t DIALOGDELAY = 0;
int32_t DIALOGEDITOBJ = -1;
int32_t DIALOGCATCHOBJ = -1;
int32_t DIALOGCATCHVAL = -1;
bool FOLLOW_CURSOR = false;

namespace {

bool contains(const DIALOGOBJTYP& E, int32_t PX, int32_t PY) {
    return E.X <= PX && PX <= E.X + E.W - 1 && E.Y <= PY && PY <= E.Y + E.H - 1;
}

// The first shown, selectable element under the point, in table order.
int32_t element_at(int32_t PX, int32_t PY) {
    for (int32_t i = next_shown(0); i < DIALOGOBJN; i = next_shown(i + 1)) {
        const DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
        if (e.SELECTABLE && contains(e, PX, PY)) return i;
    }
    return -1;
}

// A reference kept from an earlier frame may point past a smaller rebuilt table.
int32_t checked(int32_t I) { return dialog_valid(I) ? I : -1; }

void scroll_step(int32_t F) {
    DIALOGOBJTYP& f = DIALOGOBJARRAY[F];
    if (MOUSEWHEEL > 0) {
        if (f.FIRST > 0) {
            f.FIRST--;
            f.SCROLLOFS = -1;
        }
    } else if (f.FIRST < f.FIRSTMAX) {
        f.FIRST++;
        f.SCROLLOFS = 1;
    }
    if (dialog_valid(f.CONTROLOBJ) && DIALOGOBJARRAY[f.CONTROLOBJ].TYP == DLGSLIDEBAR) ADJUST_SLIDER(f.CONTROLOBJ);
}

// Key capture: the highest key code down, then the press is spent on the capture alone.
int32_t capture_step() {
    if (KEYDOWN > 0) {
        for (int32_t code = MAXKEYN - 1; code >= 0; code--) {
            if (KEYSTATE[code]) {
                DIALOGCATCHVAL = code;
                break;
            }
        }
    }
    if (DIALOGCATCHVAL == -1) return -1;
    DIALOGCATCHOBJ = -1;
    MOUSEBUT = 0;
    CLEAR_KEY();
    return -2;
}

}  // namespace

int32_t DO_DIALOG() {
    const int32_t now = WATCH[0].COUNT;

    // 1. Focus.
    int32_t but = 0;
    if (DIALOGCATCHOBJ != -1) {
        DIALOGFOCUS = checked(DIALOGCATCHOBJ);
    } else {
        but = static_cast<int32_t>(MOUSEBUT & 1u);
        DIALOGFOCUS = DIALOGLOCKOBJ != -1 ? checked(DIALOGLOCKOBJ) : element_at(MOUSEX, MOUSEY);
    }
    const int32_t focus = DIALOGFOCUS;

    // 2. Idle: the next click or wheel step is taken at once.
    if (but == 0 && MOUSEWHEEL == 0) DIALOGDELAY = 0;

    // 3. Button: press, release with drop, drag start, slider lock.
    if (but != DIALOGLASTCURSORBUT) {
        if (but == 1) {
            DIALOGCLICKX = MOUSEX;
            DIALOGCLICKY = MOUSEY;
        }
        DIALOGLASTCURSORBUT = but;
        if (but == 0) {
            if (DIALOGDRAGOBJ != -1) {
                if (focus != -1) dialog_call(DIALOGOBJARRAY[focus].ONDROP, focus);
                DIALOGDRAGOBJ = -1;
                DIALOGDRAGCELL = -1;
            }
            DIALOGLOCKOBJ = -1;
        }
    } else if (but == 1 && DIALOGDRAGOBJ == -1) {
        const bool moved = std::abs(MOUSEX - DIALOGCLICKX) > 2 || std::abs(MOUSEY - DIALOGCLICKY) > 2;
        if (moved && focus != -1 && DIALOGOBJARRAY[focus].DRAGABLE) {
            int32_t cell = -1;
            bool start = true;
            if (DIALOGOBJARRAY[focus].CELLED) {
                cell = GET_CELLINDEX(focus, MOUSEX, MOUSEY);
                start = cell != -1;
            }
            if (start) {
                DIALOGDRAGCELL = cell;
                DIALOGDRAGOBJ = focus;
                dialog_call(DIALOGOBJARRAY[focus].ONDRAGSTART, focus);
            }
        }
        if (DIALOGLOCKOBJ == -1 && focus != -1 && DIALOGOBJARRAY[focus].TYP == DLGSLIDEBAR) DIALOGLOCKOBJ = focus;
    }

    // 4. Drag over.
    if (DIALOGDRAGOBJ != -1 && focus != -1) dialog_call(DIALOGOBJARRAY[focus].ONDRAGOVER, focus);

    // 5. Enter and leave.
    if (DIALOGFOCUS != DIALOGLASTFOCUS) {
        const int32_t old = checked(DIALOGLASTFOCUS);
        if (old != -1) dialog_call(DIALOGOBJARRAY[old].ONLEAVE, old);
        DIALOGLASTFOCUS = DIALOGFOCUS;
        if (focus != -1) dialog_call(DIALOGOBJARRAY[focus].ONENTER, focus);
    }

    // 6. Timer: at most one tick per call, for every element, hidden ones included.
    if (now >= DIALOGCOUNTER) {
        DIALOGCOUNTER = now + 20;
        for (int32_t i = 0; i < DIALOGOBJN; i++) dialog_call(DIALOGOBJARRAY[i].ONTIMER, i);
    }

    // 7. Key capture takes the frame.
    if (DIALOGCATCHOBJ != -1) return capture_step();

    // 8. Hotkeys, lowest key code first; the others stay pending.
    for (int32_t code = 0; code < KEYIDN; code++) {
        if (KEYID[code] != -1 && FETCH_KEY(code, true)) {
            SOUNDPLAY(MOUSECLICKSOUND);
            return KEYID[code];
        }
    }

    // 9. The focus: over, then wheel or click when the repeat time has come.
    int32_t result = -1;
    if (focus != -1) {
        dialog_call(DIALOGOBJARRAY[focus].ONOVER, focus);
        if (now >= DIALOGDELAY) {
            DIALOGOBJTYP& f = DIALOGOBJARRAY[focus];
            if (is_valslider(focus) && MOUSEWHEEL != 0) {
                CHANGE_VALSLIDER(focus, MOUSEWHEEL > 0 ? 1 : -1);
                result = focus;
                DIALOGDELAY = now + 10;
            } else if (f.SCROLLABLE && f.N > f.VIEWN && MOUSEWHEEL != 0) {
                scroll_step(focus);
                DIALOGDELAY = now + 10;
            } else if (DIALOGDRAGOBJ == -1 && but == 1) {
                dialog_call(f.ONCLICK, focus);
                const int32_t t = checked(f.VTRANSFEROBJ);
                if (t != -1) {
                    DIALOGOBJARRAY[t].V = f.V;
                    if (DIALOGOBJARRAY[t].TYP == DLGFRAME) ADJUST_TABFRAME(t);
                }
                result = focus;
                DIALOGDELAY = now + (DIALOGDELAY == 0 ? f.DELAY1 : f.DELAY2);
            }
        }
    }

    // 10. The result is read before typing can change anything.
    const int32_t id = result != -1 ? DIALOGOBJARRAY[result].DLGID : -1;

    // 11. Typed text goes to the text-input element, whatever has the focus.
    const int32_t edit = checked(DIALOGEDITOBJ);
    if (edit != -1 && (DIALOGOBJARRAY[edit].TYP == DLGEDLINE || DIALOGOBJARRAY[edit].TYP == DLGEDITOR))
        dialog_text_keys(edit);
    return id;
}

int32_t GET_CATCHVAL() {
    const int32_t v = DIALOGCATCHVAL;
    DIALOGCATCHVAL = -1;
    return v;
}

bool CURSOR_OVERDIALOG() {
    if (DIALOGOBJN == 0) return false;
    const DIALOGOBJTYP& outer = DIALOGOBJARRAY[0];
    if (outer.LAYOUT) return DIALOGFOCUS != -1;
    return contains(outer, MOUSEX, MOUSEY);
}

// ---- standard interaction hooks ----

void TIMER_ELEMENT_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    if (e.FOCUSFADERATE != 0) {
        e.FOCUSFADEVAL += e.FOCUSFADERATE;
        if (e.FOCUSFADEVAL < 0) {
            e.FOCUSFADEVAL = 0;
            e.FOCUSFADERATE = 0;
        } else if (e.FOCUSFADEVAL > 1) {
            e.FOCUSFADEVAL = 1;
            e.FOCUSFADERATE = 0;
        }
    }
    if (e.SCROLLOFS != 0) {
        e.SCROLLOFS *= 0.8;
        if (std::abs(e.SCROLLOFS) < 0.01) e.SCROLLOFS = 0;
    }
}

void ENTER_ELEMENT_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    DIALOGOBJARRAY[DIALOGOBJ].FOCUSFADERATE = 0.5;
    SOUNDPLAY(MOUSEOVERSOUND);
}

void LEAVE_ELEMENT_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    DIALOGOBJARRAY[DIALOGOBJ].FOCUSFADERATE = -0.2;
}

namespace {

// The item under the mouse that a click may choose: -1 outside the items or when blocked.
int32_t clicked_item(int32_t I) {
    const int32_t item = GET_CELLINDEX(I, MOUSEX, MOUSEY);
    if (item == -1 || item_blocked(I, item)) return -1;
    return item;
}

}  // namespace

void CLICK_ELEMENT_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    if (!e.CELLED) {
        SOUNDPLAY(MOUSECLICKSOUND);
        return;
    }
    const int32_t item = clicked_item(DIALOGOBJ);
    if (item == -1) return;
    e.V = item;
    SOUNDPLAY(MOUSECLICKSOUND);
}

void CLICK_RADIO_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const int32_t item = clicked_item(DIALOGOBJ);
    if (item == -1) return;
    DIALOGOBJARRAY[DIALOGOBJ].V = item;
    SOUNDPLAY(MOUSECLICKSOUND);
}

void CLICK_CHECK_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const int32_t item = clicked_item(DIALOGOBJ);
    // The value is a 32-bit mask.
    if (item == -1 || item >= 32) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    e.V = static_cast<int32_t>(static_cast<uint32_t>(e.V) ^ (1u << item));
    SOUNDPLAY(MOUSECLICKSOUND);
}

void CLICK_BUTTON_STD(int32_t DIALOGOBJ) {
    (void)DIALOGOBJ;
    // The press is spent: a standard button fires once per press.
    MOUSEBUT = 0;
    SOUNDPLAY(MOUSECLICKSOUND);
}

void CLICK_IMG_STD(int32_t DIALOGOBJ) {
    (void)DIALOGOBJ;
    SOUNDPLAY(MOUSECLICKSOUND);
}

void CLICK_SLIDEBAR_STD(int32_t DIALOGOBJ) { MOVE_SLIDER(DIALOGOBJ, MOUSEX, MOUSEY); }
