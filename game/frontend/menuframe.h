// The frame every menu screen shares: one routine runs a dialog procedure's frame in the order
// all screens follow, the table of the background missions the front-end screens run over, the
// drawing hooks of the menu clusters and titles, and the yes/no question.
#pragma once
#include <cstdint>
#include <string>

#include "framework/dialogx.h"
#include "game/campaign/catalogue.h"  // LOAD_MISSIONCEM
#include "game/play/missionplay.h"    // GAME

extern int32_t DIALOGINOUT;       // what a screen leaves for its caller; input of some screens
extern std::string DIALOGSTRING;  // the question of BINARY_QUESTFX

// Where the screens' background missions are loaded and played: GAME and LOAD_MISSIONCEM, and
// fakes in the tests.
struct MENUFRAME_HOOKS {
    void (*GAME)(int32_t MODE) = ::GAME;
    void (*LOAD_MISSIONCEM)(int32_t C, int32_t E, int32_t M) = ::LOAD_MISSIONCEM;
};
extern MENUFRAME_HOOKS MENUFRAMEHOOKS;

// The background missions of the front-end screens, episode and mission of the system campaign.
// The database's mission is the showcase of its entry (the mission number is added); the intro
// is two missions, from the one given on.
enum TSCREENBG : int32_t { BG_MAINMENU, BG_SCREEN, BG_DATABASE, BG_INTRO, BG_OUTRO, BG_TOOLTEST, SCREENBGN };
struct SCREENBGTYP {
    int32_t EPI = 0;
    int32_t MIS = 0;
};
extern const SCREENBGTYP SCREENBG[SCREENBGN];

// The screen contract for one call of a dialog procedure:
//   D_INIT: SETUP (may be null), then D_REINIT;
//   D_REINIT: BUILD (the whole dialog, BEGIN_DIALOG .. END_DIALOG), then D_RUNNING;
//   every state: one frame of DO_DIALOG; an id for which CLOSES (may be null: none close)
//   gives true ends the screen: CLOSING(ID) (may be null) does the screen's own cleanup, then
//   DIALOGEND with DIALOGINOUT := CODE(ID) (null: the id itself);
//   D_FINISH (the stack is empty): INGAMESTATE := IGS_STOP, so a background mission ends; over a
//   level being played (PLAY.SCREENSOVERPLAY) play goes on instead;
//   the dialog, then the cursor.
// Returns the id DO_DIALOG gave (-1 nothing), for what a screen does besides closing.
struct SCREENTYP {
    void (*SETUP)() = nullptr;
    void (*BUILD)() = nullptr;
    bool (*CLOSES)(int32_t ID) = nullptr;
    int32_t (*CODE)(int32_t ID) = nullptr;
    void (*CLOSING)(int32_t ID) = nullptr;
};
int32_t screen_frame(const SCREENTYP& S);
// Ends the current screen with CODE; stops the background mission when the stack became empty.
void close_screen(int32_t CODE);

// Pushes screen P, loads background BG (the database's with showcase mission MIS) and plays it
// in menu mode until the screen stack is empty.
void run_screen(DIALOGPROCTYP P, int32_t BG, int32_t MIS = 0);

// Element hooks of the menu clusters and titles: ELEMENT is the table index.
void MY_DRAW_BG(int32_t ELEMENT);
void MY_DRAW_BUTTON_BG(int32_t ELEMENT);
void MY_DRAW_TITLE(int32_t ELEMENT);

// The yes/no question, run by DIALOGSERVER: asks DIALOGSTRING (shown with a blank on each side,
// the global stays as it is), with sprite DIALOGINOUT left of it unless that is -1; leaves 1
// for OK (Return), 0 for cancel (Escape).
void BINARY_QUESTFX();
// The question's ids: the text, the two buttons, the image.
constexpr int32_t QUEST_TEXT = 1, QUEST_OK = 2, QUEST_CANCEL = 3, QUEST_IMAGE = 4;

// The frame's globals back to their start, the hooks to the real routines.
void reset_menuframe();
