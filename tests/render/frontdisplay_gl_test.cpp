// The front display drawn under our Xvfb with the demo data's fonts, on the developer tree's
// layout for a 600 units high view: the message line's yellow inside element 0, the log's red
// line inside element 1, the nav panel and the inventory in their places, and a self-running
// mission's pale yellow inside element 5.  The screenshot is saved for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/gl_screen.h"
#include "framework/mystringlist.h"
#include "framework/timer.h"
#include "model/hud.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "render/frontdisplay.h"
#include "render/hudlayout.h"

namespace {

// Fills layout slot N and counts its content rectangles from C. N must be an existing slot, and C
// may hold no more entries than CONTENTRECS has.
void element(int32_t N, int32_t B, int32_t H, int32_t AH, int32_t AV, int32_t OH, int32_t OV,
             std::vector<THUDDEFREC> C) {
    THUDDEFELEMENT& D = HUDDEFELEMENTS[N];
    // Starting from a default element keeps values not passed in, such as the spacing between
    // repetitions, from carrying over.
    D = THUDDEFELEMENT{};
    D.B = B, D.H = H, D.ALIGNH = AH, D.ALIGNV = AV, D.OFSH = OH, D.OFSV = OV;
    D.CONTENTN = static_cast<int32_t>(C.size());
    for (size_t i = 0; i < C.size(); i++) D.CONTENTRECS[i] = C[i];
}

// Pixels of colour R, G, B (within a tolerance, the letters' edges blend) inside the placed
// element's box.
int pixels_in(const std::vector<uint8_t>& S, const THUDREC& R, int r, int g, int b) {
    int n = 0;
    // Y2 is the lower edge because heights grow upwards: element 0, 40 high and 70 below the top
    // of a 600 high view, spans y 490 to 529. The clamps keep an element that overhangs the screen
    // from indexing outside S.
    for (int y = std::max(R.Y2, 0); y <= std::min(R.Y1, glscreen::HEIGHT - 1); y++)
        for (int x = std::max(R.X1, 0); x <= std::min(R.X2, glscreen::WIDTH - 1); x++) {
            const uint8_t* p = &S[(static_cast<size_t>(y) * glscreen::WIDTH + x) * 4];
            // The three channel differences are summed and alpha is ignored. 240, 120, 40 against
            // 255, 128, 51 gives 15 + 8 + 11 = 34 and counts.
            n += std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < 60;
        }
    return n;
}

// With IL_DEBRIEFING at 0 the class names start at index 20. The list has to be set up before an
// entry is assigned.
void set_class_name() {
    IL_DEBRIEFING = 0;
    GET_STRINGLIST(LETTERINGLIST, 30, true);
    LETTERINGLIST.LIST[20 + IWEAPON] = "Weapon";
}

// HUDIMGALIGN leaves its result in the shared HUDELEMENT, which the next call overwrites, hence
// the returned copy. It places by the current VIEW and layout.
THUDREC placed(int32_t N) {
    HUDIMGALIGN(N, 0);
    return HUDELEMENT.REC;
}

std::string artifact(const std::string& NAME) {
    return std::string(KR_BINARY_DIR) + "/artifacts/frontdisplay_gl_test_" + NAME + ".bmp";
}

struct FrontDisplayGl : glscreen::DemoGraphics {
    // Read at construction, before SetUp zeroes the index through set_class_name.
    int32_t saved_debriefing = IL_DEBRIEFING;
    void SetUp() override {
        // One view unit equals one pixel, so pixels_in can use element boxes directly as screen
        // coordinates.
        VIEW.W = glscreen::WIDTH, VIEW.H = glscreen::HEIGHT;
        // The developer tree's layout (grafic/hud/hud.txt).
        element(0, 600, 40, 0, -1, 0, 70, {{0, 0, 599, 39}});
        element(1, 420, 270, 1, -1, -10, 10, {{0, 0, 419, 269}});
        element(2, 470, 330, -1, 0, 10, 0, {{0, 0, 219, 329}, {220, 0, 239, 329}, {240, 0, 469, 329}});
        element(4, 470, 80, -1, 1, 10, -10, {{0, 0, 469, 79}});
        // Offsets go right and down, so -60 lifts this bottom-anchored element to y 60 to 219.
        element(5, 800, 160, 0, 1, 0, -60, {{0, 0, 799, 159}});
        element(6, 220, 24, -1, -1, 10, 10, {{0, 0, 219, 23}});
        C_OUTLINE_EDGE = C_BLACK;
        // As bytes this is 153, 204, 255, the colour looked for in the nav panel; the weapon's 1,
        // 0.5, 0.2 below becomes 255, 128, 51. Change them together with the expectations.
        C_LETTERING = COLORTYP{0.6f, 0.8f, 1, 1};
        for (int32_t c = 0; c < ICOLORN; c++) ICOLORS[c] = COLORTYP{0.9f, 0.9f, 0.9f, 1};
        ICOLORS[IWEAPON] = COLORTYP{1, 0.5f, 0.2f, 1};
        PLAY = PLAYTYP{};
        GAMEMODE = M_ACTION;
        WATCH[1].COUNT = 10000;  // bit 7 clear: a blinking line is lit
        reset_items();
        reset_inventory();
        ITEMN = 2;
        ITEMS[0].NAME[0] = "Collider", ITEMS[0].ITEMCLASS = IWEAPON, ITEMS[0].DESC[0] = "A rear gun.";
        ITEMS[0].STACKMAXSIZE = 2;
        set_class_name();
        ITEMS[1].NAME[0] = "Scrap", ITEMS[1].ITEMCLASS = ISCRAP;
        INVENTORY[0] = {.ITEM = 0, .STACKSIZE = 1, .PICKUPCOUNTER = 0, .MAGAZINE = 12, .RELOADCOUNTER = 0};
        // 1000 remains on the clock of 10000, so this row is drawn in the middle of its pick-up
        // flash.
        INVENTORY[1] = {.ITEM = 1, .STACKSIZE = 4, .PICKUPCOUNTER = 11000, .MAGAZINE = 0, .RELOADCOUNTER = 0};
        LANGUAGE = 0;
        MISSION.TRIGGERN = 3;
        PLAY.TNAV[0] = 0, PLAY.TNAV[1] = 1, PLAY.TNAV[2] = 2;
        // Marks the first area as reached, which gives it the lettering colour instead of yellow.
        MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX].SWITCHVAL = true;
        PLAY.MESSAGES[0] = "Welcome aboard";
        PLAY.MESSAGETIME[0] = 3000;
        // The clock's 10000 plus the full 3000: the message has only just appeared and is still in
        // its blinking second, so the clock's phase matters.
        PLAY.MESSAGECOUNTER = 13000;
        PLAY.MESSAGESHOWN = true;
        PLAY.MESSAGELIST[0] = "\\rShields down";
        PLAY.MESSAGELIST[1] = "Nav 1 reached";
        PLAY.MESSAGELISTN = 2;
        SELECT_FONT(0);
    }
    // These globals outlive the fixture, so later tests would otherwise inherit the layout, items,
    // messages and reached area.
    void TearDown() override {
        reset_hud();
        reset_items();
        reset_inventory();
        PLAY = PLAYTYP{};
        GAMEMODE = M_INACTIVE;
        GET_STRINGLIST(LETTERINGLIST, 0, true);
        IL_DEBRIEFING = saved_debriefing;
        MISSION.TRIGGERN = 0;
        MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX].SWITCHVAL = false;
    }
};

TEST_F(FrontDisplayGl, TheDisplaysTextsLieInTheirElements) {
    glscreen::standing_state();
    DRAW_FRONTDISPLAY();
    const std::vector<uint8_t> shot = glscreen::read_screen();
    glscreen::save_bmp(shot, artifact("action"));
    std::printf("screenshot: %s\n", artifact("action").c_str());
    EXPECT_GT(pixels_in(shot, placed(0), 255, 255, 0), 50) << "the message line in yellow";
    EXPECT_GT(pixels_in(shot, placed(1), 255, 0, 0), 30) << "the log's red line";
    EXPECT_GT(pixels_in(shot, placed(6), 153, 204, 255), 20) << "\"Nav\" and the reached area";
    EXPECT_GT(pixels_in(shot, placed(2), 255, 128, 51), 30) << "the weapon's row";
    EXPECT_GT(pixels_in(shot, placed(4), 230, 230, 230), 30) << "the description";
    // The description's grey may fall inside this box but does not count: 230, 230, 230 differs by
    // 4 + 4 + 94 = 102.
    EXPECT_EQ(pixels_in(shot, placed(5), 234, 234, 136), 0);
}

TEST_F(FrontDisplayGl, ASelfRunningMissionsMessageIsPaleYellowInElementFive) {
    GAMEMODE = M_DEMO;
    // The ^ breaks the text into two lines.
    PLAY.MESSAGES[0] = "The fleet gathers^beyond the rim";
    glscreen::standing_state();
    DRAW_MESSAGE();
    const std::vector<uint8_t> shot = glscreen::read_screen();
    glscreen::save_bmp(shot, artifact("sequence"));
    std::printf("screenshot: %s\n", artifact("sequence").c_str());
    EXPECT_GT(pixels_in(shot, placed(5), 234, 234, 136), 100);
    EXPECT_EQ(pixels_in(shot, placed(0), 255, 255, 0), 0) << "no action-view message line";
    // The sequence text uses font 1, so the drawing must select font 0 again afterwards.
    EXPECT_EQ(CURFONT, 0);
}

}  // namespace
