/*
 * Runs menu screens as dialog procedures over a background mission. run_screen pushes the
 * procedure, loads the mission and enters GAME in menu mode; the procedure hands its callbacks to
 * screen_frame, which builds the dialog when DIALOGSTATE asks for it, takes input and draws.
 * DIALOGINOUT carries the result back to the caller, and for the yes/no question it also brings
 * the image number in.
 */
#include "game/frontend/menuframe.h"

#include "framework/drawx.h"
#include "framework/fontx.h"
#include "framework/myerror.h"
#include "framework/mystringlist.h"
#include "framework/myview.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/catalogue.h"
#include "game/play/missionplay.h"
#include "model/kormain.h"
#include "model/play.h"

int32_t DIALOGINOUT = 0;
std::string DIALOGSTRING;

MENUFRAME_HOOKS MENUFRAMEHOOKS;

const SCREENBGTYP SCREENBG[SCREENBGN] = {
    {0, 0},  // main menu
    {0, 1},  // new game, options, credits, debriefing
    {2, 0},  // database, plus the showcase
    {3, 0},  // intro, two missions
    {4, 0},  // outro
    {1, 0},  // tool test missions
};

void reset_menuframe() {
    DIALOGINOUT = 0;
    DIALOGSTRING.clear();
    MENUFRAMEHOOKS = MENUFRAME_HOOKS{};
}

void close_screen(int32_t CODE) {
    DIALOGEND();
    DIALOGINOUT = CODE;
}

int32_t screen_frame(const SCREENTYP& S) {
    if (DIALOGSTATE == D_INIT) {
        if (S.SETUP != nullptr) S.SETUP();
        DIALOGSTATE = D_REINIT;
    }
    // Not an else branch: a screen in D_INIT falls through, so its dialog is built before
    // DO_DIALOG runs in the same call.
    if (DIALOGSTATE == D_REINIT) {
        if (S.BUILD != nullptr) S.BUILD();
        DIALOGSTATE = D_RUNNING;
    }
    const int32_t id = DO_DIALOG();
    if (id >= 0 && S.CLOSES != nullptr && S.CLOSES(id)) {
        if (S.CLOSING != nullptr) S.CLOSING(id);
        close_screen(S.CODE != nullptr ? S.CODE(id) : id);
    }
    // Tested after the closing above, so a screen that empties the stack stops the mission in this
    // same frame.
    if (DIALOGSTATE == D_FINISH && !PLAY.SCREENSOVERPLAY) PLAY.INGAMESTATE = IGS_STOP;
    DRAW_DIALOG();
    if (DIALOGXHOOKS.DRAW_CURSOR != nullptr) DIALOGXHOOKS.DRAW_CURSOR();
    return id;
}

void run_screen(DIALOGPROCTYP P, int32_t BG, int32_t MIS) {
    if (BG < 0 || BG >= SCREENBGN) return;
    DIALOGBEGIN(P);
    if (ISERROR()) return;
    // MIS counts on from the table's mission: BG_DATABASE with MIS 3 loads episode 2, mission 3.
    MENUFRAMEHOOKS.LOAD_MISSIONCEM(SYSCAMPAIGN, SCREENBG[BG].EPI, SCREENBG[BG].MIS + MIS);
    if (ISERROR()) return;
    MENUFRAMEHOOKS.GAME(M_DIALOG);
}

// ---- drawing hooks ----

void MY_DRAW_BG(int32_t ELEMENT) {
    if (!dialog_valid(ELEMENT)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[ELEMENT];
    // Element Y counts down from the top, QUAD's up from the bottom: with VIEW.H 600, Y 10 and H
    // 30 span 590 to 560.
    QUAD(e.X, VIEW.H - e.Y, e.X + e.W, VIEW.H - (e.Y + e.H), C_CONTENT_BG_INACTIVE);
}

void MY_DRAW_BUTTON_BG(int32_t ELEMENT) {
    if (!dialog_valid(ELEMENT)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[ELEMENT];
    QUAD(e.X - 2, VIEW.H - (e.Y - 2), e.X + e.W + 2, VIEW.H - (e.Y + e.H + 2), C_GRAY2);
}

void MY_DRAW_TITLE(int32_t ELEMENT) {
    if (!dialog_valid(ELEMENT)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[ELEMENT];
    // Centres the name: TITLEW 160 and a text 100 wide give an offset of 30.
    const int32_t x = e.X + (e.TITLEW - TEXT_LENGTH(e.NAME)) / 2;
    PUT_TEXT_OUTLINE(x, VIEW.H - (e.Y + FONTH), 1.0, C_GRAY4, C_OUTLINE_EDGE, e.NAME);
}

// ---- the yes/no question ----

namespace {

// The question as shown: padded here, so asking the same DIALOGSTRING again shows it the same.
std::string quest_shown;

void quest_build() {
    BEGIN_DIALOG(LTR[IL_CONFIRM], nullptr, false, 0, 0);
    // DIALOGINOUT is still input here; closing overwrites it with 1 or 0, so a caller sets it
    // before each question.
    if (DIALOGINOUT != -1) {
        INSERT_IMG(QUEST_IMAGE, "", nullptr, false, DIALOGINOUT, 100, 100);
        INSERT_WEDGE();
    }
    quest_shown = short_text(" " + DIALOGSTRING + " ");
    INSERT_TEXT(QUEST_TEXT, "", &quest_shown, 1, 1, TEXT_LENGTH(quest_shown), 0);
    INSERT_WEDGE();
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_BUTTON(QUEST_OK, LTR[IL_OK], true);
    INSERT_CR(-1, -1, -1, -1, false);
    INSERT_BUTTON(QUEST_CANCEL, LTR[IL_OK + 1], true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(0, 0);
    ASSIGN_RETESC(QUEST_OK, QUEST_CANCEL);
}

bool quest_closes(int32_t ID) { return ID == QUEST_OK || ID == QUEST_CANCEL; }
int32_t quest_code(int32_t ID) { return ID == QUEST_OK ? 1 : 0; }

}  // namespace

void BINARY_QUESTFX() { screen_frame({nullptr, quest_build, quest_closes, quest_code}); }
