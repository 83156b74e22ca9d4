// The editor's cell drawers read back from a recorder of the drawing calls: captions cut to the
// cell, pictures never enlarged, guns at their mounts by the gun rule and in hull order, the
// selection mark with the game clock, and the empty plate for every item that names nothing.
#include "editor/listcells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/mapedit.h"
#include "framework/dialogx.h"
#include "framework/drawx.h"
#include "framework/drawx_recorder.h"
#include "framework/fontx.h"
#include "framework/fontx_fake.h"
#include "framework/imagex.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "world/world.h"

namespace {

constexpr uint32_t LISTBASE = 1000;  // sprite k is display list 1000 + k
constexpr uint32_t FONTTEXTURE = 77;

// Sprites: 0 hull 40 x 60, 1 small hull 20 x 10, 2 .. 4 gun frames 8 x 8 (the last is the
// list picture), 5 housing 6 x 6, 6 rocket 4 x 12, 7 the ring, 8 a second gun 8 x 8.
enum : int32_t { HULL, SMALLHULL, GUNA, GUNB, GUNLAST, HOUSING, ROCKET, RING, GUN2, SPRITES };

bool same(const COLORTYP& A, const COLORTYP& B) { return A.R == B.R && A.G == B.G && A.B == B.B && A.A == B.A; }

struct Sprite {
    int32_t nr;
    double x, y;  // centre, screen units (y downward)
    double scale, angle;
    COLORTYP c;
};

struct ListCells : ::testing::Test {
    COLORTYP saved[5];
    int32_t saved_circle = 0;
    int32_t blends_on = 0, blends_off = 0;
    static ListCells* self;

    void SetUp() override {
        self = this;
        COLORTYP* mine[5] = {&C_CONTENT_TXT, &C_OUTLINE_EDGE, &C_IMAGE_EMPTY, &C_SLOT, &C_CELL_MARK_OVER};
        for (int32_t k = 0; k < 5; k++) saved[k] = *mine[k];
        C_CONTENT_TXT = {0.2f, 0.3f, 0.4f, 1};
        C_OUTLINE_EDGE = {0.1f, 0.1f, 0.1f, 1};
        C_IMAGE_EMPTY = {0.6f, 0.6f, 0.7f, 1};
        C_SLOT = {0.9f, 0.1f, 0.9f, 1};
        VIEW.H = 600;
        VIEW.W = 960;
        SPRITEN = SPRITES;
        const int32_t size[SPRITES][2] = {{40, 60}, {20, 10}, {8, 8},   {8, 8}, {8, 8},
                                          {6, 6},   {4, 12},  {16, 16}, {8, 8}};
        for (int32_t k = 0; k < SPRITES; k++) {
            SPRITELIST[k].B = size[k][0];
            SPRITELIST[k].H = size[k][1];
            SPRITELIST[k].LISTID = LISTBASE + static_cast<uint32_t>(k);
        }
        saved_circle = I_CIRCLE;
        I_CIRCLE = RING;
        fake_font(0, FONTTEXTURE);
        for (int16_t& w : FONTS[0].FONTDAT) w = 8;
        FONTS[0].FONTABSH = 20;
        SELECT_FONT(0);
        dialog_gl.BLEND = [](bool ADDITIVE) { (ADDITIVE ? self->blends_on : self->blends_off)++; };
        LANGUAGE = 1;

        SHIPARRAY.assign(2, SHIPMODELTYP{});
        for (SHIPMODELTYP& m : SHIPARRAY) {
            std::fill(std::begin(m.GUNS), std::end(m.GUNS), NONE);
            std::fill(std::begin(m.MISSLES), std::end(m.MISSLES), NONE);
        }
        SHIPARRAY[0].NAM[1] = "Viper";
        SHIPARRAY[0].FIRSTIMAGE = HULL;
        SHIPARRAY[0].LEVEL = 5;
        SHIPARRAY[1].NAM[1] = "Heavy Interceptor Mk II";
        SHIPARRAY[1].FIRSTIMAGE = SMALLHULL;
        // Weapon 0: two barrels and a housing; 1 without barrels; 2 of the pictureless type;
        // 3 a second gun.
        WEAPONARRAY.assign(4, WEAPONMODELTYP{});
        WEAPONMODELTYP& w = WEAPONARRAY[0];
        w.NAM[1] = "Twin";
        w.FIRSTIMAGE = GUNA;
        w.IMAGEN = 3;
        w.PIPEN = 2;
        w.PIPEHOR[0] = 3, w.PIPEVER[0] = 2;
        w.PIPEHOR[1] = -3, w.PIPEVER[1] = 2;
        w.CASEEFFECT = 0;
        WEAPONARRAY[1] = w;
        WEAPONARRAY[1].PIPEN = 0;
        WEAPONARRAY[2] = w;
        WEAPONARRAY[2].EDITTYP = 2;
        WEAPONARRAY[3] = w;
        WEAPONARRAY[3].FIRSTIMAGE = GUN2;
        WEAPONARRAY[3].IMAGEN = 1;
        WEAPONARRAY[3].CASEEFFECT = NONE;
        EFFECTARRAY.assign(1, EFFECTMODELTYP{});
        EFFECTARRAY[0].FIRSTIMAGE = HOUSING - 1;
        EFFECTARRAY[0].IMAGEN = 2;  // its last sprite is the housing
        ROCKETARRAY.assign(1, MISSLEMODELTYP{});
        ROCKETARRAY[0].NAM[1] = "Dart";
        ROCKETARRAY[0].FIRSTIMAGE = ROCKET;
        OBJECTEDIT = OBJECTEDITTYP{};
        OBJECTEDIT.GLOBTEMPOBJ.TYP = 0;
        WATCH[1].COUNT = 0;
    }
    void TearDown() override {
        COLORTYP* mine[5] = {&C_CONTENT_TXT, &C_OUTLINE_EDGE, &C_IMAGE_EMPTY, &C_SLOT, &C_CELL_MARK_OVER};
        for (int32_t k = 0; k < 5; k++) *mine[k] = saved[k];
        for (int32_t k = 0; k < SPRITES; k++) SPRITELIST[k] = SPRITETYP{};
        SPRITEN = 0;
        I_CIRCLE = saved_circle;
        reset_fontx();
        dialog_reset_gl();
        SHIPARRAY.clear();
        WEAPONARRAY.clear();
        EFFECTARRAY.clear();
        ROCKETARRAY.clear();
        OBJECTEDIT = OBJECTEDITTYP{};
        WATCH[1].COUNT = 0;
        LANGUAGE = 0;
        VIEW = VIEWS;
    }

    static std::vector<Sprite> sprites(const drawrec::Recorder& R) {
        std::vector<Sprite> out;
        COLORTYP c{};
        double angle = 0;
        for (size_t i = 0; i < R.ops.size(); i++) {
            const drawrec::Op& o = R.ops[i];
            if (o.kind == drawrec::COLOR) c = o.color;
            if (o.kind == drawrec::ROTATE && o.d == 1) angle = o.a;
            if (o.kind != drawrec::CALLLIST) continue;
            const int32_t nr = static_cast<int32_t>(o.n - LISTBASE);
            const drawrec::Matrix m = R.matrix_at(i);
            const drawrec::Point p = drawrec::apply(m, SPRITELIST[nr].B / 2.0, SPRITELIST[nr].H / 2.0);
            out.push_back({nr, p.x, VIEW.H - p.y, std::hypot(m[0], m[1]), angle, c});
        }
        return out;
    }
    // The plate's outer rectangle in screen units, or nothing drawn when no plate.
    struct Plate {
        bool drawn = false;
        double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    };
    static Plate plate(const drawrec::Recorder& R) {
        Plate p;
        for (const drawrec::Primitive& q : R.primitives()) {
            if (q.mode != DM_QUADS) continue;
            for (const drawrec::Vertex& v : q.v) {
                if (!same(v.color, C_IMAGE_EMPTY)) continue;
                p.drawn = true;
                p.x1 = std::min(p.x1, v.x), p.x2 = std::max(p.x2, v.x);
                p.y1 = std::min(p.y1, VIEW.H - v.y), p.y2 = std::max(p.y2, VIEW.H - v.y);
            }
        }
        return p;
    }
};
ListCells* ListCells::self = nullptr;

TEST_F(ListCells, CaptionsAreCutUntilNarrowerThanTheCellAndOutlinedAtItsBottomLeft) {
    struct Row {
        int32_t model, w;
        const char* shown;
    };
    // Each glyph 3.2 units at the caption's scale; "Viper " is 19.
    drawrec::Recorder rec;
    for (const Row& r : {Row{0, 100, "Viper "}, Row{0, 20, "Viper "}, Row{0, 19, "Viper"},
                         Row{1, 64, "Heavy Interceptor M"}, Row{1, 3, ""}}) {
        rec.clear();
        DRAWSHIPLISTCELL(r.model, 50, 100, r.w, 40);
        const auto texts = drawrec::recorded_texts(rec);
        if (*r.shown == 0) {
            EXPECT_TRUE(texts.empty() || texts[0].text.empty()) << r.w;
            continue;
        }
        ASSERT_EQ(texts.size(), 1u) << r.w;
        EXPECT_EQ(texts[0].text, r.shown) << r.w;
        EXPECT_EQ(texts[0].copies.size(), drawrec::OUTLINECOPIES);
        EXPECT_TRUE(same(texts[0].own().color, C_CONTENT_TXT));
        EXPECT_TRUE(same(texts[0].copies[0].color, C_OUTLINE_EDGE));
        EXPECT_NEAR(texts[0].own().x, 50, 1e-6);
        EXPECT_NEAR(texts[0].own().y, 600 - 140, 1e-6);
    }
    // The caption's scale is undone.
    EXPECT_DOUBLE_EQ(FONTS[0].FONTWFAK, 1);
    // The other lists caption their models the same way; the language picks the name.
    LANGUAGE = 0;
    ROCKETARRAY[0].NAM[0] = "Pfeil";
    rec.clear();
    DRAWROCKETLISTCELL(0, 0, 0, 100, 100);
    ASSERT_EQ(drawrec::recorded_texts(rec).size(), 1u);
    EXPECT_EQ(drawrec::recorded_texts(rec)[0].text, "Pfeil ");
}

TEST_F(ListCells, PicturesSitAtTheCentreAndAreNeverEnlarged) {
    drawrec::Recorder rec;
    struct Row {
        const char* what;
        void (*draw)(int32_t, int32_t, int32_t, int32_t, int32_t);
        int32_t item, w, h, sprite;
        double scale;
    };
    for (const Row& r : {Row{"ship in a big cell", DRAWSHIPLISTCELL, 0, 100, 100, HULL, 1},
                         Row{"ship by the cell's width", DRAWSHIPLISTCELL, 0, 30, 100, HULL, 0.5},
                         Row{"rocket by the smaller side", DRAWROCKETLISTCELL, 0, 100, 6, ROCKET, 0.5},
                         Row{"plain sprite", DRAWLISTCELL, HULL, 20, 200, HULL, 20.0 / 60},
                         Row{"plain sprite, small", DRAWLISTCELL, SMALLHULL, 64, 64, SMALLHULL, 1}}) {
        rec.clear();
        r.draw(r.item, 10, 20, r.w, r.h);
        const auto s = sprites(rec);
        ASSERT_EQ(s.size(), 1u) << r.what;
        EXPECT_EQ(s[0].nr, r.sprite) << r.what;
        EXPECT_NEAR(s[0].scale, r.scale, 1e-9) << r.what;
        EXPECT_NEAR(s[0].x, 10 + r.w / 2, 1e-6) << r.what;
        EXPECT_NEAR(s[0].y, 20 + r.h / 2, 1e-6) << r.what;
        EXPECT_TRUE(same(s[0].c, C_CONTENT_TXT)) << r.what;
    }
    // A weapon: its last frame per barrel around the centre, then the housing at the centre.
    rec.clear();
    DRAWWEAPONLISTCELL(0, 0, 0, 4, 100);  // f = 4 / 8
    auto s = sprites(rec);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].nr, GUNLAST);
    EXPECT_NEAR(s[0].x, 2 + 1.5, 1e-6);
    EXPECT_NEAR(s[0].y, 50 - 1, 1e-6);
    EXPECT_NEAR(s[1].x, 2 - 1.5, 1e-6);
    EXPECT_EQ(s[2].nr, HOUSING);
    EXPECT_NEAR(s[2].x, 2, 1e-6);
    EXPECT_NEAR(s[2].scale, 0.5, 1e-9);
    // Without barrels only the housing; the pictureless type shows the plate and no name.
    rec.clear();
    DRAWWEAPONLISTCELL(1, 0, 0, 100, 100);
    s = sprites(rec);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].nr, HOUSING);
    rec.clear();
    DRAWWEAPONLISTCELL(2, 0, 0, 100, 100);
    EXPECT_TRUE(sprites(rec).empty());
    EXPECT_TRUE(plate(rec).drawn);
    EXPECT_TRUE(drawrec::recorded_texts(rec).empty());
}

TEST_F(ListCells, ItemsThatNameNothingDrawTheEmptyPlate) {
    drawrec::Recorder rec;
    struct Row {
        const char* what;
        void (*draw)(int32_t, int32_t, int32_t, int32_t, int32_t);
        int32_t item;
    };
    SHIPARRAY[1].FIRSTIMAGE = SPRITEN + 5;  // a sprite past the list
    ROCKETARRAY.push_back(ROCKETARRAY[0]);
    ROCKETARRAY[1].FIRSTIMAGE = SPRITEMAXN + 3;
    for (const Row& r :
         {Row{"portrait -1", DRAWLISTCELL, -1}, Row{"sprite past the list", DRAWLISTCELL, SPRITEN},
          Row{"sprite past the table", DRAWLISTCELL, SPRITEMAXN}, Row{"empty launcher", DRAWROCKETLISTCELL, 65535},
          Row{"rocket -1", DRAWROCKETLISTCELL, -1}, Row{"rocket past the table", DRAWROCKETLISTCELL, 7},
          Row{"rocket sprite far out", DRAWROCKETLISTCELL, 1}, Row{"ship model 99", DRAWSHIPLISTCELL, 99},
          Row{"ship sprite past the list", DRAWSHIPLISTCELL, 1}, Row{"weapon -3", DRAWWEAPONLISTCELL, -3}}) {
        rec.clear();
        r.draw(r.item, 100, 200, 80, 40);  // margin round(40 / 8) = 5
        const Plate p = plate(rec);
        ASSERT_TRUE(p.drawn) << r.what;
        EXPECT_EQ(rec.count(drawrec::CALLLIST), 0) << r.what;
        EXPECT_NEAR(p.x1, 105, 1e-6) << r.what;
        EXPECT_NEAR(p.x2, 175, 1e-6) << r.what;
        EXPECT_NEAR(p.y1, 205, 1e-6) << r.what;
        EXPECT_NEAR(p.y2, 235, 1e-6) << r.what;
    }
    // The empty launcher and an unknown index carry no name; a known model without its sprite does.
    rec.clear();
    DRAWROCKETLISTCELL(65535, 0, 0, 80, 40);
    EXPECT_TRUE(drawrec::recorded_texts(rec).empty());
    rec.clear();
    DRAWSHIPLISTCELL(1, 0, 0, 200, 40);
    ASSERT_EQ(drawrec::recorded_texts(rec).size(), 1u);
    // The full image of no object: margin by the width alone.
    for (const int32_t typ : {NONE, 99}) {
        OBJECTEDIT.GLOBTEMPOBJ.TYP = typ;
        rec.clear();
        DRAWFULLSHIPIMG(1 << 16, 100, 200, 80, 40);
        const Plate p = plate(rec);
        ASSERT_TRUE(p.drawn) << typ;
        EXPECT_EQ(rec.count(drawrec::CALLLIST), 0);
        EXPECT_NEAR(p.x1, 110, 1e-6);
        EXPECT_NEAR(p.y2, 230, 1e-6);
    }
}

// The ship of the full image: hull level 5, mounts 0 (level 4, below), 1 (level 5, equal: above)
// and 2 (level 6), launchers 0 and 1.
struct FullImage : ListCells {
    void SetUp() override {
        ListCells::SetUp();
        SHIPMODELTYP& m = SHIPARRAY[0];
        for (int32_t i = 0; i < 3; i++) {
            m.GUNS[i] = 3;
            m.GUNLEVEL[i] = 4 + i;
            m.GUNX[i] = 10 * i;
        }
        m.MISSLES[0] = m.MISSLES[1] = 0;
        m.MISX[1] = 12;
        m.MISY[1] = 8;
        m.MISANG[1] = 1;
    }
};

TEST_F(FullImage, TheGunRulePutsEachBarrelOfATurnedMountWhereItsOffsetsTurnTo) {
    SHIPMODELTYP& m = SHIPARRAY[0];
    std::fill(std::begin(m.GUNS), std::end(m.GUNS), NONE);
    std::fill(std::begin(m.MISSLES), std::end(m.MISSLES), NONE);
    m.GUNS[0] = 0;
    m.GUNX[0] = 10;
    m.GUNY[0] = -5;
    m.GUNANG[0] = 2;  // a quarter turn
    m.GUNLEVEL[0] = 9;
    drawrec::Recorder rec;
    // Hull side 60 x 1.25 = 75; a cell 60 wide: f = 0.8.  Centre (130, 240).
    DRAWFULLSHIPIMG(0, 100, 200, 60, 80);
    const auto s = sprites(rec);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].nr, HULL);
    EXPECT_NEAR(s[0].scale, 0.8, 1e-9);
    struct Want {
        int32_t nr;
        double x, y;
    };
    // Barrel (3, 2): x = 130 - round((0 - 5 - 2) x 0.8) = 136, y = 240 + round((10 - 3 - 0) x 0.8) = 246;
    // barrel (-3, 2): y = 240 + round(13 x 0.8) = 250; the housing at the mount point (134, 248).
    const Want want[3] = {{GUNA, 136, 246}, {GUNA, 136, 250}, {HOUSING, 134, 248}};
    for (int32_t k = 0; k < 3; k++) {
        EXPECT_EQ(s[k + 1].nr, want[k].nr) << k;
        EXPECT_NEAR(s[k + 1].x, want[k].x, 1e-6) << k;
        EXPECT_NEAR(s[k + 1].y, want[k].y, 1e-6) << k;
        EXPECT_NEAR(s[k + 1].angle, 90, 1e-9) << k;
        EXPECT_NEAR(s[k + 1].scale, 0.8, 1e-9) << k;
        EXPECT_TRUE(same(s[k + 1].c, C_WHITE));
    }
}

TEST_F(FullImage, RocketsThenGunsBelowTheHullThenTheHullThenTheRest) {
    OBJECTEDIT.GLOBTEMPOBJ.GUNS[1] = 0;      // its own weapon on mount 1
    OBJECTEDIT.GLOBTEMPOBJ.ROCKETS[0] = -2;  // launcher 0 left empty
    drawrec::Recorder rec;
    DRAWFULLSHIPIMG(0, 0, 0, 300, 300);
    std::vector<int32_t> order;
    for (const Sprite& s : sprites(rec)) order.push_back(s.nr);
    // Launcher 1's dart; mount 0 (level 4); the hull; mount 1 (level 5, the object's twin: two
    // barrels and the housing), mount 2 (level 6).
    EXPECT_EQ(order, (std::vector<int32_t>{ROCKET, GUN2, GUN2, HULL, GUNA, GUNA, HOUSING, GUN2, GUN2}));
    const auto s = sprites(rec);
    // The dart at (150 - 8, 150 + 12), an eighth of a turn.
    EXPECT_NEAR(s[0].x, 142, 1e-6);
    EXPECT_NEAR(s[0].y, 162, 1e-6);
    EXPECT_NEAR(s[0].angle, 45, 1e-9);
    // A model whose first mount and launcher are empty draws only its hull.
    SHIPARRAY[0].GUNS[0] = NONE;
    SHIPARRAY[0].MISSLES[0] = NONE;
    rec.clear();
    DRAWFULLSHIPIMG(0, 0, 0, 300, 300);
    ASSERT_EQ(sprites(rec).size(), 1u);
    EXPECT_EQ(sprites(rec)[0].nr, HULL);
}

TEST_F(FullImage, TheSelectionMarkBlinksWithBitSevenOfTheGameClock) {
    drawrec::Recorder rec;
    struct Row {
        int32_t count;
        bool shown;
    };
    const int32_t gun2 = 1 << 16 | 2 << 8;  // mount 2
    for (const Row& r :
         {Row{0, false}, Row{127, false}, Row{128, true}, Row{255, true}, Row{256, false}, Row{384, true}}) {
        WATCH[1].COUNT = r.count;
        blends_on = blends_off = 0;
        rec.clear();
        DRAWFULLSHIPIMG(gun2, 0, 0, 300, 300);
        const auto s = sprites(rec);
        int32_t rings = 0, yellow = 0;
        for (const Sprite& x : s) {
            rings += x.nr == RING;
            yellow += same(x.c, C_YELLOW);
        }
        EXPECT_EQ(rings, r.shown ? 1 : 0) << r.count;
        EXPECT_EQ(yellow, r.shown ? 2 : 0) << r.count;  // mount 2's two barrels again
        EXPECT_EQ(blends_on, r.shown ? 1 : 0) << r.count;
        EXPECT_EQ(blends_off, blends_on) << r.count;
        if (!r.shown) continue;
        // The ring at mount 2's point (150, 150 + 20), half the image's scale, in the slot colour.
        EXPECT_TRUE(same(s.back().c, C_SLOT));
        EXPECT_NEAR(s.back().x, 150, 1e-6);
        EXPECT_NEAR(s.back().y, 170, 1e-6);
        EXPECT_NEAR(s.back().scale, 0.5, 1e-9);
    }
    // Nothing selected: no mark while the bit is set.  A launcher left empty: only the ring.
    WATCH[1].COUNT = 128;
    rec.clear();
    DRAWFULLSHIPIMG(0, 0, 0, 300, 300);
    EXPECT_EQ(sprites(rec).back().nr, GUN2);
    OBJECTEDIT.GLOBTEMPOBJ.ROCKETS[1] = -2;
    rec.clear();
    DRAWFULLSHIPIMG(2 << 16 | 1 << 8, 0, 0, 300, 300);
    const auto s = sprites(rec);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back().nr, RING);
    EXPECT_NEAR(s.back().x, 142, 1e-6);
    EXPECT_NEAR(s.back().y, 162, 1e-6);
    for (const Sprite& x : s) EXPECT_FALSE(same(x.c, C_YELLOW)) << x.nr;
}

}  // namespace
