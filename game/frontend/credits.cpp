/*
 * Shows the credits file as a scrolling list with a back button. The rows pass through TEXTBUFF,
 * so read_credits has to run before build_credits, which hands the buffer and its count to the
 * list.
 */
#include "game/frontend/credits.h"

#include "framework/dialogx.h"
#include "framework/myerror.h"
#include "framework/myview.h"
#include "framework/textfile.h"
#include "game/frontend/menuframe.h"
#include "model/kormain.h"

// The first character picks the closing tag and is cut off: "#Team" becomes " Team{Mb400}". The
// empty test must come first, as the later ones read LINE[0].
std::string credits_row(const std::string& LINE) {
    if (LINE.empty()) return " ";
    if (LINE[0] == '#') return " " + LINE.substr(1) + "{Mb400}";
    if (LINE[0] == '>') return " " + LINE.substr(1) + "{Mg400}";
    return " " + LINE + "{M400}";
}

void read_credits() {
    // Emptied before the open, so a missing file leaves no rows of an earlier text.
    TEXTBUFFN = 0;
    const int32_t r = TEXT_OPENREAD(FID_CRD);
    if (r != 0) {
        DOERROR("file " + FILES[FID_CRD].FNAME + " " + std::to_string(r));
        return;
    }
    while (!TEXT_EOF(FID_CRD)) {
        TEXT_READLINES(FID_CRD, 1);
        // Tested after reading, so a file of exactly TEXTBUFFSIZE lines gives no warning.
        if (TEXTBUFFN >= TEXTBUFFSIZE) {
            DOWARNING("file " + FILES[FID_CRD].FNAME + ": more than " + std::to_string(TEXTBUFFSIZE) +
                      " lines, the rest is not shown");
            break;
        }
        TEXTBUFF_ADD(credits_row(TEXT_LASTLINE));
    }
    TEXT_CLOSE(FID_CRD);
}

namespace {

void build_credits() {
    BEGIN_DIALOG("", nullptr, true, VIEW.W, VIEW.H);
    BEGIN_GROUP("");
    DIALOGOBJARRAY[CURFRAME].DRAWCNTBG = MY_DRAW_BG;
    INSERT_LIST(CREDITS_LIST, "", TEXTBUFF, TEXTBUFFN, 0, 20, 400, nullptr);
    // The list is the last object only until the next insert, so its flags are set here.
    DIALOGOBJTYP& l = DIALOGOBJARRAY[DIALOGOBJN - 1];
    l.VSHOW = false;
    l.DRAGABLE = false;
    INSERT_SLIDEBAR(CREDITS_SCROLL, false, 0);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_BUTTON(CREDITS_BACK, LTR[IL_BACK], true);
    END_FRAME();
    INSERT_CR(0, 0, -1, -1, false);  // the panel in the middle of the canvas
    END_DIALOG(0, 0);
    ASSIGN_RETESC(CREDITS_BACK, CREDITS_BACK);
}

bool closes(int32_t ID) { return ID == CREDITS_BACK; }
int32_t left_with(int32_t) { return 0; }

}  // namespace

void DO_CREDITS() { screen_frame({read_credits, build_credits, closes, left_with}); }
