// The new-game screen: the ten levels in four groups, of which only the start levels reached so
// far can be chosen, the one-off level and cancel.  What it shows is computed apart from the
// toolkit, so it can be checked without a window.
#pragma once
#include <cstdint>
#include <string>

// The level indices at which a run may start (levels 1, 3, 4, 6, 7 and 9 as shown).
constexpr int32_t STARTLEVELSTEPN = 6;
extern const int32_t STARTLEVELSTEPS[STARTLEVELSTEPN];

// Element ids, also the codes the screen leaves in DIALOGINOUT: 1 .. 10 start the run at level
// index id - 1; the group captions leave nothing.
constexpr int32_t NEWGAME_GROUPCAPTION = 50;
constexpr int32_t NEWGAME_ONEOFF = 100;  // the caller plays the one-off level and shows the screen again
constexpr int32_t NEWGAME_CANCEL = 101;  // also Escape

// Lines of the level letterings (LTR[IL_LEVELS + k]) a level button is captioned with: the
// level not reached yet, a start level still locked, and the name of level index I at
// LEVELNAME_LINE + I.
constexpr int32_t NOTREACHED_LINE = 1, LOCKED_LINE = 2, LEVELNAME_LINE = 3;

struct NEWGAMEBUTTONTYP {
    int32_t ID = 0;
    int32_t LINE = 0;  // lettering line after IL_LEVELS
    bool SELECTABLE = false;
    bool STARTLEVEL = false;  // else drawn greyed with MY_DRAW_BUTTON_BG and MY_DRAW_TITLE
};

// The button of level index I (0 .. 9) when REACHED levels have been reached; a count outside
// 0 .. 10 (a broken statistics file) counts as the nearest bound.
NEWGAMEBUTTONTYP newgame_button(int32_t I, int32_t REACHED);
// Its caption in the current language.
std::string newgame_caption(const NEWGAMEBUTTONTYP& B);

// The screen's dialog procedure, run over a background mission; reads MAXLEVEL.
void DO_NEWGAME();
