// The new-game screen and the debriefing drawn under our Xvfb with the demo data's font: saved
// as screenshots for a person to look at, and read back: every button of the new-game screen
// shows its caption, the debriefing's bar is filled in the headline colour as far as the time
// says and its buttons show their captions once the bar is gone.
#include <SDL_opengl.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/gl_screen.h"
#include "framework/timer.h"
#include "game/campaign/runrecord.h"
#include "game/frontend/debriefing.h"
#include "game/frontend/newgame.h"
#include "game/frontend/startup.h"
#include "menu_gl.h"
#include "model/items.h"
#include "model/kortypes.h"
#include "screens_fixture.h"

namespace {

using Pixel = std::array<int, 3>;

constexpr COLORTYP NIGHT{0.02f, 0.03f, 0.06f, 1};
constexpr COLORTYP CLUSTER{0.1f, 0.35f, 0.2f, 1};
constexpr COLORTYP BAR{0.9f, 0.6f, 0.1f, 1};

Pixel at(const std::vector<uint8_t>& S, int X, int Y) {
    const uint8_t* p = &S[(static_cast<size_t>(glscreen::HEIGHT - 1 - Y) * glscreen::WIDTH + X) * 4];
    return {p[0], p[1], p[2]};
}

bool is(const Pixel& P, const COLORTYP& C) {
    const float c[3] = {C.R, C.G, C.B};
    for (int k = 0; k < 3; k++)
        if (std::abs(P[k] - static_cast<int>(c[k] * 255 + 0.5f)) > 4) return false;
    return true;
}

// Pixels of element E that stand out from its most common colour: its caption's letters.
int lettered_pixels(const std::vector<uint8_t>& S, const DIALOGOBJTYP& E) {
    std::map<Pixel, int> seen;
    for (int y = E.Y; y < E.Y + E.H; y++)
        for (int x = E.X; x < E.X + E.W; x++) seen[at(S, x, y)]++;
    if (seen.empty()) return 0;
    Pixel bg = seen.begin()->first;
    for (const auto& [p, n] : seen)
        if (n > seen[bg]) bg = p;
    int n = 0;
    for (const auto& [p, k] : seen)
        if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 60) n += k;
    return n;
}

std::string artifact(const std::string& NAME) {
    return std::string(KR_BINARY_DIR) + "/artifacts/screens_gl_test_" + NAME + ".bmp";
}

struct ScreensGl : menutest::ScreensDir {
    static void SetUpTestSuite() { glscreen::DemoGraphics::SetUpTestSuite(); }
    static void TearDownTestSuite() { glscreen::DemoGraphics::TearDownTestSuite(); }
    void SetUp() override {
        ScreensDir::SetUp();
        ASSERT_NO_FATAL_FAILURE(menutest::real_menu_drawing(CLUSTER));
        C_HEADLINE = BAR;
        C_BAR_NEUTRAL = COLORTYP{0.6f, 0.6f, 0.6f, 1};
        MOUSEX = MOUSEY = 0;  // nothing lit up
    }
    void TearDown() override {
        FONT_FREE();
        SHIPARRAY.clear();
        PASSIVEARRAY.clear();
        ENEMYN = ITEMN = 0;
        ScreensDir::TearDown();
    }
};

TEST_F(ScreensGl, TheNewGameScreenShowsEveryCaption) {
    MAXLEVEL = 4;
    glscreen::standing_state(NIGHT);
    DIALOGBEGIN(DO_NEWGAME);
    DO_NEWGAME();
    const std::vector<uint8_t> shot = glscreen::read_screen();
    glscreen::save_bmp(shot, artifact("newgame"));
    std::printf("screenshot: %s\n", artifact("newgame").c_str());
    for (int32_t id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, NEWGAME_ONEOFF, NEWGAME_CANCEL, NEWGAME_GROUPCAPTION}) {
        const DIALOGOBJTYP* e = element(id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_GT(lettered_pixels(shot, *e), 20) << "caption of " << id << " " << e->NAME;
    }
    DIALOGEND();
}

TEST_F(ScreensGl, TheDebriefingsBarFillsAndGivesWayToTheButtons) {
    set_list(SHIPNAMELIST, {"sh_vesk_raider", "sh_vesk_marauder"});
    SHIPARRAY.assign(2, SHIPMODELTYP{});
    SHIPARRAY[0].DISCOVERSTATE = 1;
    SHIPARRAY[0].EXITUS[1] = 12;
    SHIPARRAY[1].EXITUS[1] = 1;
    SHIPARRAY[0].EXITUS[0] = 3;
    ENEMYN = 2;
    ENEMIES[0] = {};
    ENEMIES[0].NAME[1] = "Vesk Raider";
    ENEMIES[0].DEFS = "sh_vesk_raider";
    ENEMIES[1] = {};
    ENEMIES[1].NAME[1] = "Vesk Marauder";
    ENEMIES[1].ENEMYCLASS = EBOSS;
    ENEMIES[1].DEFS = "sh_vesk_marauder";
    AGAME.PLAYERLEVEL = 1;
    MAXLEVEL = 0;

    DIALOGBEGIN(DEBRIEFING);
    auto run_to = [&](int32_t E, const std::string& NAME) {
        while (debriefing_elapsed() < E || DIALOGSTATE == D_INIT) {
            glscreen::standing_state(NIGHT);
            frame_clock();
            DEBRIEFING();
        }
        std::vector<uint8_t> shot = glscreen::read_screen();
        glscreen::save_bmp(shot, artifact(NAME));
        std::printf("screenshot: %s\n", artifact(NAME).c_str());
        return shot;
    };
    const std::vector<uint8_t> early = run_to(500, "debriefing_early");
    const std::vector<uint8_t> half = run_to(1000, "debriefing_half");
    const DIALOGOBJTYP* bar = element(DEBRIEF_PROCESSING);
    ASSERT_NE(bar, nullptr);
    const int y = bar->Y + bar->H / 2;
    EXPECT_TRUE(is(at(half, bar->X + bar->W / 4, y), BAR));
    EXPECT_TRUE(is(at(half, bar->X + bar->W * 3 / 4, y), C_GRAY2));
    EXPECT_TRUE(is(at(early, bar->X + bar->W / 8, y), BAR));
    EXPECT_TRUE(is(at(early, bar->X + bar->W * 3 / 8, y), C_GRAY2));
    for (int32_t id : {DEBRIEF_HEADLINE, DEBRIEF_NEWDATA, DEBRIEF_EXITUS}) {
        ASSERT_NE(element(id), nullptr) << id;
        EXPECT_GT(lettered_pixels(half, *element(id)), 20) << id;
    }

    const std::vector<uint8_t> done = run_to(2100, "debriefing_done");
    EXPECT_EQ(element(DEBRIEF_PROCESSING), nullptr);
    for (int32_t id : {DEBRIEF_CONTINUE, DEBRIEF_MENU}) {
        ASSERT_NE(element(id), nullptr) << id;
        EXPECT_GT(lettered_pixels(done, *element(id)), 20) << id;
    }
    DIALOGEND();
}

// Our strings files' texts of the two screens, both languages, measured with the demo font at
// the scale each screen draws them, on the views of the smallest window the options allow that
// is still a common shape (1024 x 640) and of a 2560 x 1440 one: every button's and text line's
// caption fits its cell with the toolkit's margin, every element lies on the view, and the
// debriefing's column captions and row labels fit their columns uncut.
TEST_F(ScreensGl, EveryCaptionOfTheNewGameScreenAndTheDebriefingFitsItsCell) {
    auto fits_cells = [](double SCALE, const std::string& WHERE) {
        CHANGE_FONT(SCALE, SCALE);
        for (int32_t i = 0; i < DIALOGOBJN; i++) {
            const DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
            if (e.TYP != DLGBUTTON && e.TYP != DLGTXTLINE && e.TYP != DLGHEADLINE) continue;
            EXPECT_LE(TEXT_LENGTH(e.NAME) + EXTRAW, e.TITLEW) << WHERE << ": \"" << e.NAME << "\" (" << e.DLGID << ")";
            EXPECT_TRUE(e.X >= 0 && e.Y >= 0 && e.X + e.W <= VIEW.W && e.Y + e.H <= VIEW.H)
                << WHERE << ": element " << e.DLGID << " off the view";
        }
        CHANGE_FONT(0.5, 0.5);
    };
    SHIPARRAY.assign(1, SHIPMODELTYP{});
    SHIPARRAY[0].DISCOVERSTATE = 1;
    SHIPARRAY[0].EXITUS[0] = SHIPARRAY[0].EXITUS[1] = SHIPARRAY[0].EXITUS[2] = 1;
    set_list(SHIPNAMELIST, {"sh_one"});
    ENEMYN = 1;
    ENEMIES[0] = {};
    ENEMIES[0].NAME[0] = ENEMIES[0].NAME[1] = "Raider";
    ENEMIES[0].ENEMYCLASS = 1;
    ENEMIES[0].DEFS = "sh_one";
    ITEMN = 1;
    ITEMS[0].NAME[0] = ITEMS[0].NAME[1] = "Kit";
    ITEMS[0].DISCOVERSTATE = 1;
    for (const char* language : {"en", "de"}) {
        std::vector<std::string> l =
            split_lines(read_file(std::string(KR_BINARY_DIR) + "/tree/dev/objectdef/strings_" + language + ".txt"));
        for (std::string& line : l)
            if (!line.empty() && line.back() == '\r') line.pop_back();
        set_list(LETTERINGLIST, l);
        const auto tag = [&](const char* T) { return SEARCH_STRINGLIST(LETTERINGLIST, T); };
        IL_LEVELS = tag("tag_levels"), IL_NEWGAME = tag("tag_newgame"), IL_DEBRIEFING = tag("tag_debriefing");
        IL_CANCEL = tag("tag_dialogmulti") + 3;
        ASSERT_GE(std::min({IL_LEVELS, IL_NEWGAME, IL_DEBRIEFING, IL_CANCEL}), 0) << language;
        for (const int32_t w : {960, 1067}) {
            const std::string where = std::string(language) + " " + std::to_string(w) + " wide";
            VIEW.W = w;
            for (const int32_t reached : {0, 10}) {
                MAXLEVEL = reached;
                DIALOGBEGIN(DO_NEWGAME);
                DO_NEWGAME();
                fits_cells(0.7, where + ", new game, " + std::to_string(reached) + " levels reached");
                DIALOGEND();
            }
            AGAME.PLAYERLEVEL = 1;
            MAXLEVEL = 0;
            DIALOGBEGIN(DEBRIEFING);
            for (int32_t f = 0; f < 400 && DIALOGINOUT == 0; f++) {
                frame_clock();
                DEBRIEFING();
                if (f == 0) fits_cells(0.5, where + ", debriefing");
            }
            ASSERT_EQ(DIALOGINOUT, 1);
            fits_cells(0.5, where + ", debriefing's buttons");
            AGAME.PLAYERLEVEL = LASTLEVEL;
            DIALOGSTATE = D_REINIT;
            DEBRIEFING();
            fits_cells(0.5, where + ", last debriefing");
            DIALOGEND();
            CHANGE_FONT(0.5, 0.5);
            for (int32_t k = 14; k <= 16; k++)
                EXPECT_EQ(SHORTEN_STRING(LTR[IL_DEBRIEFING + k], "", 75), LTR[IL_DEBRIEFING + k]) << where;
            for (int32_t k : {8, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26})
                EXPECT_LE(TEXT_LENGTH(LTR[IL_DEBRIEFING + k]), 200) << where << ": " << LTR[IL_DEBRIEFING + k];
        }
    }
    VIEW.W = glscreen::WIDTH;
}

// The load screen that turns while a level is built: the warp field as a disc of sparse grey
// dots round the middle of the view, and nothing beyond its rim.
TEST_F(ScreensGl, TheLoadScreenShowsTheWarpFieldAsADottedDisc) {
    glscreen::standing_state(C_BLACK);
    INITLOADSCREEN();
    DOLOADSCREEN();
    const std::vector<uint8_t> shot = glscreen::read_screen();
    glscreen::save_bmp(shot, artifact("loadscreen"));
    std::printf("screenshot: %s\n", artifact("loadscreen").c_str());
    // The field's radius lies between a sixteenth of the view's longer side and half as much
    // again, breathing by a tenth.
    const double inner = glscreen::WIDTH / 16.0 * 0.85, outer = glscreen::WIDTH / 16.0 * 1.5 * 1.15;
    int lit_inside = 0, inside = 0, lit_outside = 0;
    for (int y = 0; y < glscreen::HEIGHT; y++)
        for (int x = 0; x < glscreen::WIDTH; x++) {
            const double r = std::hypot(x - glscreen::WIDTH / 2.0, y - glscreen::HEIGHT / 2.0);
            const bool lit = is(at(shot, x, y), C_GRAY8);
            if (r < inner) {
                inside++;
                lit_inside += lit;
            } else if (r > outer + 2) {
                lit_outside += lit || !is(at(shot, x, y), C_BLACK);
            }
        }
    // One pixel in sixteen of the stipple.
    EXPECT_NEAR(static_cast<double>(lit_inside) / inside, 1.0 / 16, 0.01);
    EXPECT_EQ(lit_outside, 0);
    EXITLOADSCREEN();
}

}  // namespace
