// The map editor's picture in a real GL context under our Xvfb, with the demo data's sprites:
// drawn within a sprite run, as the editor's frame draws it, the many sprites of one page are
// one draw, and the picture is the one the sprites drawn one by one give, also with a text, a
// line, a selection frame and the mouse arrow drawn over the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/mapdraw.h"
#include "editor/mapedit.h"
#include "framework/drawx.h"
#include "framework/fontx.h"
#include "framework/gl_screen.h"
#include "framework/imagex.h"
#include "model/korcommon.h"
#include "model/kormission.h"
#include "model/kortypes.h"

using namespace glscreen;

namespace {

struct MapGl : DemoGraphics {
    static inline MAPSTATE S;
    static inline int32_t arrow = -1;
    std::vector<COLORTYP*> colours{&C_EDIT_GRID,   &C_EDIT_ZERO,           &C_EDIT_PASSIVE, &C_EDIT_REGION, &C_EDIT_FOE,
                                   &C_EDIT_FRIEND, &C_EDIT_PASSIVE_RANDOM, &C_EDIT_PLAYER,  &C_EDIT_VECTOR};
    std::vector<COLORTYP> saved;

    static int32_t sprite(const char* NAME) {
        const int32_t i = index(NAME);
        EXPECT_GE(i, 0) << NAME;
        return i;
    }
    static WOBJTYP object(int32_t TYP, int32_t X, int32_t Y, uint8_t FOF, int32_t ANG) {
        WOBJTYP o;
        o.TYP = TYP;
        o.X = X;
        o.Y = Y;
        o.FOF = FOF;
        o.ANG = ANG;
        o.ATTDIST = -1;
        return o;
    }
    void SetUp() override {
        for (COLORTYP* c : colours) {
            saved.push_back(*c);
            *c = COLORTYP{0.3f, 0.6f, 0.9f, 1};
        }
        C_EDIT_FOE = COLORTYP{1, 0.2f, 0.2f, 1};
        C_EDIT_PASSIVE_RANDOM = COLORTYP{0.6f, 1, 0.6f, 0.8f};
        arrow = sprite("im_player_arrow");
        // Two ship models and a complex one, two rock models of one material.
        SHIPARRAY.assign(3, SHIPMODELTYP{});
        SHIPARRAY[0].FIRSTIMAGE = sprite("im_terran_ship_player");
        SHIPARRAY[1].FIRSTIMAGE = sprite("im_vesk_ship_raider");
        SHIPARRAY[2].FIRSTIMAGE = sprite("im_terran_ship_carrier");
        SHIPARRAY[2].TARGTYP = COMPLEXTARGTYP;
        for (SHIPMODELTYP& m : SHIPARRAY) m.SFAKTOR = 1.0;
        PASSIVEARRAY.assign(2, PASSIVEMODELTYP{});
        PASSIVEARRAY[0].IMAGE = sprite("im_rock_asteroid_01");
        PASSIVEARRAY[1].IMAGE = sprite("im_rock_asteroid_02");
        PSTYPESN = {2};
        // A field of a fixed seed under a region of ships on a grid, overlapping each other and
        // the rocks, the complex one among them, some random, some turned and mirrored.
        clear_mission(MISSION);
        MISSION.ASTN = 1;
        MISSION.AST[0] = MASTTYP{.X = 0, .Y = 0, .SIZE = 8, .DENSITY = 20, .WVNR = NONE};
        MISSION.AST[0].SEED = 3;
        MISSION.WAVEN = 1;
        WAVETYP& w = MISSION.WAVES[0];
        w.X = -1500;
        w.Y = -1000;
        w.OBJN = 40;
        for (int32_t j = 0; j < w.OBJN; j++) {
            WOBJTYP& o = w.OBJS[j];
            o = object(j % 9 == 4 ? 2 : j % 2, 300 * (j % 10), 500 * (j / 10), static_cast<uint8_t>(1 + j % 2), 37 * j);
            o.MIR = j % 3 == 0;
            o.RND = j % 5 == 0;
        }
        MISSION.PLAYER = object(0, 200, 1400, 1, 90);
        S = MAPSTATE{};
        set_map_zoom(S, 3);
        S.VX = S.VY = 0;
        S.LASTPHASE = 0;
        S.LASTSHIP = 7;  // drawn at three quarters
        S.CURSORTYP = ME_OBJECT;
        S.CURSORNR1 = 0;
        S.CURSORNR2 = 12;
    }
    void TearDown() override {
        for (size_t k = 0; k < colours.size(); k++) *colours[k] = saved[k];
        SHIPARRAY.clear();
        PASSIVEARRAY.clear();
        PSTYPESN.clear();
        clear_mission(MISSION);
    }
};

TEST_F(MapGl, TheMapsSpritesOfOnePageAreOneDrawAndThePictureIsTheOneDrawnSpriteBySprite) {
    // What the fixture's map draws: every ship and rock from one shared page.
    const uint32_t page = SPRITELIST[SHIPARRAY[0].FIRSTIMAGE].ID;
    for (const SHIPMODELTYP& m : SHIPARRAY) ASSERT_EQ(SPRITELIST[m.FIRSTIMAGE].ID, page);
    for (const PASSIVEMODELTYP& p : PASSIVEARRAY) ASSERT_EQ(SPRITELIST[p.IMAGE].ID, page);
    ASSERT_EQ(SPRITELIST[arrow].ID, page);
    ASSERT_GE(SPRITELIST[SHIPARRAY[0].FIRSTIMAGE].PAGE, 0);

    struct Case {
        const char* what;
        void (*draw)();
        int draws;  // quad batches within a run
    };
    const Case cases[] = {
        {"the map with the pointer on an object", [] { draw_map(S); }, 1},
        {"a line, an outlined text, a selection frame and the arrow over the map",
         [] {
             draw_map(S);
             LINE(300, 200, 700, 420, C_YELLOW);
             SELECT_FONT(0);
             CHANGE_FONT(1, 1);
             PUT_TEXT_OUTLINE(420, 300, 1, C_WHITE, C_BLACK, "Raider 12");
             OUTERFRAME(400, 340, 560, 290, 3, 0, 0, COLORTYP{0.9f, 0.8f, 0.1f, 0.8f});
             PUT_SPRITE(arrow, 440, 310, 0.3, 0.3, 45, C_WHITE, false);
         },
         3},  // the map's sprites, the text, the arrow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standing_state();
        int alone_lists = 0;
        {
            CountedDraws counted;
            c.draw();
            alone_lists = CountedDraws::lists;
        }
        const std::vector<uint8_t> alone = read_screen();
        EXPECT_GE(alone_lists, 90) << "the fixture's map shows its rocks and ships";

        standing_state();
        {
            CountedDraws counted;
            SPRITE_RUN_BEGIN();
            c.draw();
            SPRITE_RUN_END();
            EXPECT_EQ(CountedDraws::lists, 0);
            EXPECT_EQ(CountedDraws::quads, c.draws);
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const std::vector<uint8_t> run = read_screen();
        save_bmp(run, std::string(KR_BINARY_DIR) + "/artifacts/mapdraw_gl_test.bmp");
        int worst = 0, differ = 0;
        for (size_t i = 0; i < run.size(); i++) {
            const int d = std::abs(run[i] - alone[i]);
            worst = std::max(worst, d);
            differ += d > 0;
        }
        EXPECT_LE(worst, 1) << differ << " bytes differ from the sprites drawn one by one";
        // Not an empty screen: a good part of it is ink.
        int lit = 0;
        for (size_t i = 0; i < run.size(); i += 4) lit += run[i] + run[i + 1] + run[i + 2] > 60;
        EXPECT_GT(lit, WIDTH * HEIGHT / 20);
    }
}

}  // namespace
