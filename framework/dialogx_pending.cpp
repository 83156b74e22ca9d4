// Stand-ins for the standard looks and the text entry of the dialog toolkit, so that the
// constructors can install them and dialogs run without them: the looks draw nothing, editors
// and text boxes lay out no lines, typed text is not applied.  The drawing and text-entry files
// of the toolkit replace this file as a whole.
#include "framework/dialogx.h"

void DRAW_CURSOR_STD() {}
void DRAW_TOOLTIPS_STD(int32_t) {}
void DRAW_ELEMENT_CNT_BG_STD(int32_t) {}
void DRAW_ELEMENT_CNT_TITLE_STD(int32_t) {}
void DRAW_BUTTON_BG_STD(int32_t) {}
void DRAW_BUTTON_TITLE_STD(int32_t) {}
void DRAW_HEADLINE_TITLE_STD(int32_t) {}
void DRAW_FRAME_BG_STD(int32_t) {}
void DRAW_FRAME_TITLE_STD(int32_t) {}
void DRAW_FRAME_EDGE_STD(int32_t) {}
void DRAW_SEPARATOR_TITLE_STD(int32_t) {}
void DRAW_SLIDEBAR_CONTENT_STD(int32_t) {}
void DRAW_LIST_CONTENT_STD(int32_t) {}
void DRAW_LIST_DRAGGED_STD(int32_t) {}
void DRAW_IMGLIST_DRAGGED_STD(int32_t) {}
void DRAW_IMGLIST_CONTENT_STD(int32_t) {}
void DRAW_IMG_CONTENT_STD(int32_t) {}
void DRAW_NUMBER_CONTENT_STD(int32_t) {}
void DRAW_VAL_CONTENT_STD(int32_t) {}
void DRAW_RADIO_CONTENT_STD(int32_t) {}
void DRAW_CHECK_CONTENT_STD(int32_t) {}
void DRAW_EDLINE_CONTENT_STD(int32_t) {}
void DRAW_EDITOR_CONTENT_STD(int32_t) {}
void DRAW_TEXT_CONTENT_STD(int32_t) {}
void DRAW_ELEMENT_FG_STD(int32_t) {}

// A click still makes the element the one that receives typed text.
void CLICK_EDLINE_STD(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    DIALOGEDITOBJ = DIALOGOBJ;
    SOUNDPLAY(MOUSECLICKSOUND);
}

void CLICK_EDITOR_STD(int32_t DIALOGOBJ) { CLICK_EDLINE_STD(DIALOGOBJ); }

void FORMAT_EDITOR(int32_t DIALOGOBJ, int32_t, STRLISTPTR, int32_t& TARGETN) {
    if (DIALOGOBJ < 0 || DIALOGOBJ >= DIALOGOBJMAXN) return;
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    e.N = 0;
    e.FIRSTMAX = e.N - e.VIEWN;
    if (TARGETN > e.N) TARGETN = e.N;
}

void dialog_text_keys(int32_t) {}
