// Scene composition: the drawing passes in order, the HUD by mode, the fade cover and texts and
// the break-off hint.
#include "render/scene.h"

#include <algorithm>
#include <cstdint>

#include "framework/fontx.h"
#include "framework/frametimes.h"
#include "framework/kornum.h"
#include "framework/myinput.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/gamectrl.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "render/levels.h"
#include "world/world.h"

void scene_standins::no_pass() {}

SCENE_HOOKS SCENEHOOKS;

int32_t I_TARGET_CURSOR = NONE;

void reset_scene() { SCENEHOOKS = SCENE_HOOKS{}; }

namespace {

bool valid_page(int32_t PAGE) { return in_table(PAGE, FADEPAGEMAX); }

int32_t page_lines(int32_t PAGE) { return std::clamp(PLAY.FADETEXTN[PAGE], 0, FADELINEMAX); }

// The look of a line by its class: 0 and 1 choose a font, every other class keeps the last one.
void select_class_font(int32_t CLS) {
    if (CLS == 0)
        SELECT_FONT(0);
    else if (CLS == 1)
        SELECT_FONT(1);
}

const IOBJTYP* reference_object() { return in_table(VIEW.REFOBJ, MAXIOBJS) ? &IOBJS[VIEW.REFOBJ] : nullptr; }

// Where the ship is steered to, seen in the rotated viewport; with no wanted heading (just
// after the autopilot let go) the ship's own heading.
void draw_target_cursor() {
    const IOBJTYP* r = reference_object();
    double heading = 0;
    if (r) heading = r->DEBITANGLE == NOLINK ? r->ANGLE : r->DEBITANGLE;
    double a = heading - VIEW.ANGLEVP;
    if (a < 0) a = angle_norm(a);
    PUT_SPRITE(I_TARGET_CURSOR, VIEW.W / 2 + MOUSEX, VIEW.H - (VIEW.H / 2 + MOUSEY), 0.4, 0.4, a, C_YELLOW, false);
}

void draw_camera_frame() {
    // The model-view is the identity here: every pass before this one popped what it pushed.
    draw_backend.PUSHMATRIX();
    draw_backend.TRANSLATE(VIEW.CX, VIEW.CY, 0);
    draw_backend.ROTATE(45, 0, 0, 1);
    FRAMECORNERS(16, 4, 1, C_LETTERING);
    draw_backend.POPMATRIX();
}

// A pass of the scene, timed when the frame-cost benchmark asks for it.
void timed(FRAMEPASS P, SCENEPASS DRAW) {
    FRAME_PASS_BEGIN(P);
    DRAW();
    FRAME_PASS_END();
}

void draw_hud_passes() {
    if (GAMEMODE == M_ACTION) {
        if (!PLAY.SHOWN.ACTIONVIEW) return;
        if (PLAY.FREECAMERAMODE == 0) {
            if (PLAY.SHOWN.FRONTMARKS) timed(FP_MARKS, SCENEHOOKS.DRAW_FRONTOBJMARKS);
            if (PLAY.AUTOPILOT == 0 && PLAY.GAMEPAUSED == 0 && !CURSORRUDDERMODE) draw_target_cursor();
            timed(FP_FRONTDISPLAY, SCENEHOOKS.DRAW_FRONTDISPLAY);
        } else {
            draw_camera_frame();
            timed(FP_MARKS, SCENEHOOKS.DRAW_MAPOBJMARKS);
            timed(FP_MARKS, SCENEHOOKS.DRAW_EDGEOBJS);
        }
    } else if (GAMEMODE == M_DEMO) {
        if (PLAY.INGAMESTATE != IGS_RUNNING) return;
        timed(FP_FRONTDISPLAY, SCENEHOOKS.DRAW_MESSAGE);
        CHANGE_FONT(0.5, 0.5);
    }
}

// The marks, the cursor and the front display draw their sprites in runs.
void draw_hud() {
    SPRITE_RUN_BEGIN();
    draw_hud_passes();
    SPRITE_RUN_END();
}

void draw_cover() {
    COLORTYP c = C_BLACK;
    c.A = static_cast<float>(PLAY.FADEVAL_COVER);
    PBOX(0, 0, VIEW.W, VIEW.H, c);
}

// The page's top: half the screen plus half the page's height, moved by the scroll.
int32_t page_top(int32_t PAGE, double SCROLLOFFSET) {
    const int32_t h = CALC_TEXTHEIGHT(PAGE);
    const int64_t y = static_cast<int64_t>(VIEW.H / 2) + TRUNC_INT(h * 0.5) + TRUNC_INT(SCROLLOFFSET * VIEW.H);
    return static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
}

void draw_fade_texts() {
    if (!valid_page(PLAY.FADEPAGECUR)) return;
    // The current page rises from a screen below into the middle while the scroll falls from 1
    // to 0; the page before rises from the middle out of the top.
    DRAW_TEXT(PLAY.FADEPAGECUR, page_top(PLAY.FADEPAGECUR, -PLAY.FADESCROLL));
    if (PLAY.FADEPAGECUR > 0) DRAW_TEXT(PLAY.FADEPAGECUR - 1, page_top(PLAY.FADEPAGECUR - 1, 1 - PLAY.FADESCROLL));
}

void draw_break_off_hint() {
    const bool final_phase =
        GAMEMODE == M_ACTION && PLAY.INGAMESTATE == IGS_FINAL && PLAY.FADESTATE < FINAL_FADEIN_COVER;
    const bool demo = GAMEMODE == M_DEMO && MISSION.RUN.OUTCOME != OUTCOME_BROKENOFF;
    if (!PLAY.ABORTKEYPRESS || (!final_phase && !demo)) return;
    const std::string key = GET_KEYNAME(GAMECTRLKEY[binding_row()][GAMECTRL_MENU]);
    const std::string hint = (key + " = " + LTR[IL_CANCEL]).substr(0, KEYHINTMAXLEN);
    DRAW_KEYHINT(hint, final_phase ? C_YELLOW : C_LETTERING);
}

}  // namespace

void DRAW_KEYHINT(const std::string& S, const COLORTYP& C) {
    PUT_TEXT_OUTLINE(VIEW.W / 2 - TEXT_LENGTH(S) / 2, FONTH / 2, 1.0, C, C_OUTLINE_EDGE, S);
}

int32_t CALC_TEXTHEIGHT(int32_t PAGE) {
    if (!valid_page(PAGE)) return 0;
    int32_t h = 0;
    for (int32_t i = 0; i < page_lines(PAGE); i++) {
        select_class_font(PLAY.FADETEXTCLASS[PAGE][i]);
        CHANGE_FONT(0.5, 0.5);
        h += FONTH;
    }
    return h;
}

void DRAW_TEXT(int32_t PAGE, int32_t Y) {
    if (!valid_page(PAGE)) return;
    const float alpha = static_cast<float>(PLAY.FADEVAL_TEXT);
    COLORTYP edge = C_OUTLINE_EDGE, soft = C_GRAY10, col = C_GRAY10;
    edge.A = soft.A = alpha;
    for (int32_t i = 0; i < page_lines(PAGE); i++) {
        const int32_t cls = PLAY.FADETEXTCLASS[PAGE][i];
        const std::string& line = PLAY.FADETEXT[PAGE][i];
        select_class_font(cls);
        if (cls == 0)
            col = C_GRAY10;
        else if (cls == 1)
            col = C_WHITE;
        CHANGE_FONT(0.5, 0.5);
        col.A = alpha;
        Y -= FONTH;  // the baseline of the line below the top
        const int32_t x = VIEW.W / 2 - TEXT_LENGTH(line) / 2;
        if (cls == 0) {
            PUT_TEXT_OUTLINE(x, Y, 1.0, col, edge, line);
        } else if (cls == 1) {
            PUT_TEXT_OUTLINE(x, Y, 2.0, edge, edge, line);  // a thick dark halo under the title
            PUT_TEXT_OUTLINE(x, Y, 0.5, col, soft, line);
        }
    }
    SELECT_FONT(0);
    CHANGE_FONT(0.5, 0.5);
}

// The frame's camera transform (CALC_VIEW) and warp beat ran in world_frame: the scene culls by
// the flags it left and draws the field where the beat left it.

void DRAW_SCENE() {
    draw_backend.CLEAR();
    if (!INFOFLAG[9]) timed(FP_DECOR, SCENEHOOKS.DRAW_BGOBJS);
    if (PLAY.SHOWN.FRONTMARKS) timed(FP_MARKS, SCENEHOOKS.DRAW_BACKOBJMARKS);
    timed(FP_LEVELS, SCENEHOOKS.DRAW_LEVELS);
    if (!PLAY.WARPFIELDBLOCKED) timed(FP_WARPFIELD, SCENEHOOKS.DRAW_WARPFIELD);
    timed(FP_SIGHT, SCENEHOOKS.DRAW_VIEWSHADOW);
    if (INFOFLAG[9]) {
        SCENEHOOKS.DRAW_QUADRANTS();
        SCENEHOOKS.DRAW_COURSES();
    }
    draw_hud();
    if (INFOFLAG[10]) return;
    FRAME_PASS_BEGIN(FP_FADETEXT);
    if (PLAY.FADINGCOVER) draw_cover();
    if (PLAY.FADINGTEXT) draw_fade_texts();
    draw_break_off_hint();
    FRAME_PASS_END();
}
