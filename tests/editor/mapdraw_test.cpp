// The map editor's picture read back from a recorder of the drawing calls: where the transform
// puts a world point, what each filter bit lets through, the friend-or-foe rings, the blinking
// marks, and the asteroid previews drawn from the fields' seeds.
#include "editor/mapdraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "framework/drawx.h"
#include "framework/drawx_recorder.h"
#include "framework/imagex.h"
#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/korcommon.h"
#include "model/kormission.h"
#include "model/kortypes.h"

namespace {

MISSIONTYP before;  // too big for the stack

constexpr uint32_t LISTBASE = 1000;  // sprite k is display list 1000 + k
constexpr int32_t SHIPSPRITE = 0, COMPLEXSPRITE = 1, ROCKSPRITE = 2, PEBBLESPRITE = 3;

bool same(const COLORTYP& A, const COLORTYP& B) { return A.R == B.R && A.G == B.G && A.B == B.B && A.A == B.A; }

struct Ring {
    double x, y, r;
    COLORTYP c;
};
struct Line {
    drawrec::Vertex a, b;
};
struct Sprite {
    int32_t nr;
    double x, y;
    COLORTYP c;
};

// Colours told apart by their red channel.
struct Palette {
    COLORTYP* colour;
    float red;
};

struct MapDraw : ::testing::Test {
    MAPSTATE S;
    std::vector<COLORTYP> saved;
    std::vector<Palette> palette() {
        return {{&C_EDIT_CURSOR, 0.01f},       {&C_EDIT_GRID, 0.02f},      {&C_EDIT_ZERO, 0.03f},
                {&C_EDIT_SPAWNER, 0.04f},      {&C_EDIT_PASSIVE, 0.05f},   {&C_EDIT_TRIGGER, 0.06f},
                {&C_EDIT_COURSE, 0.07f},       {&C_EDIT_WAYPOINT, 0.08f},  {&C_EDIT_REGION, 0.09f},
                {&C_EDIT_FOE, 0.10f},          {&C_EDIT_FOE_FOCUS, 0.11f}, {&C_EDIT_FRIEND, 0.12f},
                {&C_EDIT_FRIEND_FOCUS, 0.13f}, {&C_EDIT_PLAYER, 0.14f},    {&C_EDIT_PASSIVE_RANDOM, 0.15f},
                {&C_EDIT_VECTOR, 0.16f},       {&C_EDIT_ATTACKDIST, 0.17f}};
    }
    void SetUp() override {
        for (const Palette& p : palette()) {
            saved.push_back(*p.colour);
            *p.colour = COLORTYP{p.red, 0.5f, 0.5f, 1};
        }
        VIEW.W = 1000;
        VIEW.H = 600;
        WATCH[0].COUNT = 0;
        SPRITEN = 4;
        const int32_t size[4][2] = {{40, 60}, {200, 100}, {30, 30}, {10, 10}};
        for (int32_t k = 0; k < SPRITEN; k++) {
            SPRITELIST[k].B = size[k][0];
            SPRITELIST[k].H = size[k][1];
            SPRITELIST[k].LISTID = LISTBASE + static_cast<uint32_t>(k);
        }
        // Ship models: 0 ordinary (half size 20), 1 complex (200 x 100 at 1.5: half size 75).
        SHIPARRAY.assign(2, SHIPMODELTYP{});
        SHIPARRAY[0].FIRSTIMAGE = SHIPSPRITE;
        SHIPARRAY[0].SFAKTOR = 1.0;
        SHIPARRAY[1].FIRSTIMAGE = COMPLEXSPRITE;
        SHIPARRAY[1].SFAKTOR = 1.5;
        SHIPARRAY[1].TARGTYP = COMPLEXTARGTYP;
        // Material 0 has two rock models, material 1 none.
        PASSIVEARRAY.assign(2, PASSIVEMODELTYP{});
        PASSIVEARRAY[0].IMAGE = ROCKSPRITE;
        PASSIVEARRAY[1].IMAGE = PEBBLESPRITE;
        PSTYPESN = {2, 0};
        clear_mission(MISSION);
        MISSION.PLAYER.TYP = 0;
        MISSION.PLAYER.FOF = 1;
        MISSION.PLAYER.ATTDIST = -1;
    }
    void TearDown() override {
        const auto p = palette();
        for (size_t k = 0; k < p.size(); k++) *p[k].colour = saved[k];
        for (int32_t k = 0; k < 4; k++) SPRITELIST[k] = SPRITETYP{};
        SPRITEN = 0;
        SHIPARRAY.clear();
        PASSIVEARRAY.clear();
        PSTYPESN.clear();
        clear_mission(MISSION);
        VIEW = VIEWS;
        WATCH[0].COUNT = 0;
    }

    // Where a world point lands, in the recorder's units (y counted upward).
    double screen_x(double X) const { return VIEW.W / 2 + 2 * S.ZOOMF * (X - S.VX); }
    double screen_y(double Y) const { return VIEW.H - (VIEW.H / 2 + 2 * S.ZOOMF * (Y - S.VY)); }

    static std::vector<Ring> rings(const drawrec::Recorder& R) {
        std::vector<Ring> out;
        for (const drawrec::Primitive& p : R.primitives()) {
            if (p.mode != DM_LINE_LOOP || p.v.size() != 50) continue;
            double x = 0, y = 0;
            for (const drawrec::Vertex& v : p.v) x += v.x, y += v.y;
            x /= 50, y /= 50;
            out.push_back({x, y, std::hypot(p.v[0].x - x, p.v[0].y - y), p.v[0].color});
        }
        return out;
    }
    static std::vector<Line> lines(const drawrec::Recorder& R) {
        std::vector<Line> out;
        for (const drawrec::Primitive& p : R.primitives())
            if (p.mode == DM_LINES && p.v.size() == 2) out.push_back({p.v[0], p.v[1]});
        return out;
    }
    static std::vector<Sprite> sprites(const drawrec::Recorder& R) {
        // One walk with the matrix stack: a preview holds hundreds of sprites.
        std::vector<Sprite> out;
        std::vector<drawrec::Matrix> stack{drawrec::identity()};
        COLORTYP c{};
        for (const drawrec::Op& o : R.ops) {
            drawrec::Matrix& m = stack.back();
            switch (o.kind) {
                case drawrec::COLOR: c = o.color; break;
                case drawrec::PUSH: stack.push_back(m); break;
                case drawrec::POP: stack.pop_back(); break;
                case drawrec::TRANSLATE: m = drawrec::multiply(m, drawrec::Recorder::translation(o.a, o.b, o.c)); break;
                case drawrec::ROTATE: m = drawrec::multiply(m, drawrec::Recorder::rotation(o.a, o.b, o.c, o.d)); break;
                case drawrec::SCALE: m = drawrec::multiply(m, drawrec::Recorder::scaling(o.a, o.b, o.c)); break;
                case drawrec::CALLLIST: {
                    const int32_t nr = static_cast<int32_t>(o.n - LISTBASE);
                    const drawrec::Point p = drawrec::apply(m, SPRITELIST[nr].B / 2.0, SPRITELIST[nr].H / 2.0);
                    out.push_back({nr, p.x, p.y, c});
                    break;
                }
                default: break;
            }
        }
        return out;
    }
    static std::vector<Sprite> sprites_of(const drawrec::Recorder& R, int32_t NR) {
        std::vector<Sprite> out;
        for (const Sprite& s : sprites(R))
            if (s.nr == NR) out.push_back(s);
        return out;
    }
    static std::vector<Ring> rings_in(const drawrec::Recorder& R, const COLORTYP& C) {
        std::vector<Ring> out;
        for (const Ring& r : rings(R))
            if (same(r.c, C)) out.push_back(r);
        return out;
    }
    // Every colour a primitive or sprite was drawn in.
    static std::set<float> reds(const drawrec::Recorder& R) {
        std::set<float> out;
        for (const drawrec::Primitive& p : R.primitives())
            for (const drawrec::Vertex& v : p.v) out.insert(v.color.R);
        for (const Sprite& s : sprites(R)) out.insert(s.c.R);
        return out;
    }
    void draw(drawrec::Recorder& R) {
        R.clear();
        before = MISSION;
        draw_map(S);
        EXPECT_TRUE(MISSION == before) << "the drawing changed the mission";
    }

    static WOBJTYP object(int32_t TYP, int32_t X, int32_t Y, uint8_t FOF) {
        WOBJTYP o;
        o.TYP = TYP;
        o.X = X;
        o.Y = Y;
        o.FOF = FOF;
        o.ATTDIST = -1;
        return o;
    }
    // A mission with one of everything: spawner, field, trigger, a course of two points, two
    // regions (the first with a friend, a foe and a complex friend), the player start.
    static void every_kind() {
        MISSIONTYP& m = MISSION;
        m.SPAWNERN = 1;
        m.SPAWNER[0] = {0, 3000, 0, 2500};
        m.ASTN = 1;
        m.AST[0].X = -3000;
        m.AST[0].SEED = 7;
        m.AST[0].SIZE = 5;
        m.AST[0].DENSITY = 10;
        m.TRIGGERN = 1;
        m.TRIGGERS[0].Y = 3000;
        m.TRIGGERS[0].DIST = 500;
        m.COURSEN = 1;
        m.COURSES[0].PTN = 2;
        m.COURSES[0].PTS[0].X = 5000;
        m.COURSES[0].PTS[0].DIST = 300;
        m.COURSES[0].PTS[1].X = 5400;
        m.COURSES[0].PTS[1].Y = 300;
        m.COURSES[0].PTS[1].DIST = 300;
        m.WAVEN = 2;
        m.WAVES[0].X = 1000;
        m.WAVES[0].OBJN = 3;
        m.WAVES[0].OBJS[0] = object(0, 10, 20, 1);
        m.WAVES[0].OBJS[1] = object(0, -300, 0, 2);
        m.WAVES[0].OBJS[2] = object(1, 400, 400, 3);
        m.WAVES[1].X = -1000;
        m.WAVES[1].Y = 500;
    }
};

TEST_F(MapDraw, AWorldPointLandsWhereThePointerMappingFindsIt) {
    MISSION.PLAYER.X = 300;
    MISSION.PLAYER.Y = -200;
    drawrec::Recorder rec;
    for (const int32_t zoom : {0, 3, 6}) {
        set_map_zoom(S, zoom);
        S.VX = 100;
        S.VY = 50;
        draw(rec);
        const auto player = rings_in(rec, C_EDIT_PLAYER);
        ASSERT_EQ(player.size(), 1u) << zoom;
        EXPECT_NEAR(player[0].x, screen_x(300), 1e-6) << zoom;
        EXPECT_NEAR(player[0].y, screen_y(-200), 1e-6) << zoom;
        EXPECT_NEAR(player[0].r, (20 + 2) * 2 * S.ZOOMF, 1e-6) << zoom;  // h + 2, scaled
        // The sprite at the same place, and the pointer there picks the player start.
        const auto ship = sprites_of(rec, SHIPSPRITE);
        ASSERT_EQ(ship.size(), 1u);
        EXPECT_NEAR(ship[0].x, player[0].x, 1e-6);
        EXPECT_NEAR(ship[0].y, player[0].y, 1e-6);
        map_pointer(S, static_cast<int32_t>(std::lround(player[0].x)),
                    static_cast<int32_t>(std::lround(VIEW.H - player[0].y)), VIEW.W, VIEW.H);
        EXPECT_NEAR(S.CX, 300, 1 / S.ZOOMF);
        EXPECT_NEAR(S.CY, -200, 1 / S.ZOOMF);
    }
    // Zoom 0: two view units per world unit.
    set_map_zoom(S, 0);
    S.VX = S.VY = 0;
    draw(rec);
    EXPECT_NEAR(rings_in(rec, C_EDIT_PLAYER)[0].x, 500 + 600, 1e-6);
    EXPECT_NEAR(rings_in(rec, C_EDIT_PLAYER)[0].y, 300 + 400, 1e-6);
}

TEST_F(MapDraw, GridLinesFallOnThousandsAcrossTheScreenAndTheCrossOnTheOrigin) {
    drawrec::Recorder rec;
    set_map_zoom(S, 3);  // 1/4 unit per world unit: 4000 units across
    S.VX = 2500;
    S.VY = -1500;
    draw(rec);
    std::set<long> xs, ys;
    int32_t cross = 0;
    for (const Line& l : lines(rec)) {
        if (same(l.a.color, C_EDIT_ZERO)) {
            cross++;
            EXPECT_TRUE(std::abs(l.a.x - screen_x(0)) < 1e-6 || std::abs(l.a.y - screen_y(0)) < 1e-6);
        }
        if (!same(l.a.color, C_EDIT_GRID)) continue;
        if (l.a.x == l.b.x) xs.insert(std::lround((l.a.x - VIEW.W / 2) / (2 * S.ZOOMF)) + S.VX);
        if (l.a.y == l.b.y) ys.insert(S.VY - std::lround((l.a.y - VIEW.H / 2) / (2 * S.ZOOMF)));
    }
    EXPECT_EQ(cross, 2);
    // x0 = 2000, n = round(1000 / 125) div 2 = 4: lines at 2000 + 1000 i for i = -5 .. 5.
    ASSERT_EQ(xs.size(), 11u);
    EXPECT_EQ(*xs.begin(), -3000);
    EXPECT_EQ(*xs.rbegin(), 7000);
    ASSERT_EQ(ys.size(), 11u);  // y0 = -1000 (toward zero)
    EXPECT_EQ(*ys.begin(), -6000);
    EXPECT_EQ(*ys.rbegin(), 4000);
}

TEST_F(MapDraw, PreviewCountFollowsSizeAndDensityAndAMaterialWithoutRocksShowsNone) {
    struct Row {
        int32_t size, density, material;
        size_t rocks;
    };
    drawrec::Recorder rec;
    for (const Row& r : {Row{5, 10, 0, 11}, Row{3, 5, 0, 2}, Row{7, 13, 0, 26}, Row{30, 20, 0, 721}, Row{0, 20, 0, 1},
                         Row{5, 10, 1, 0}, Row{5, 10, 9, 0}}) {
        clear_mission(MISSION);
        MISSION.PLAYER.TYP = NONE;
        MISSION.ASTN = 1;
        MISSION.AST[0].SIZE = r.size;
        MISSION.AST[0].DENSITY = r.density;
        MISSION.AST[0].MATERIAL = r.material;
        MISSION.AST[0].SEED = 3;
        draw(rec);
        EXPECT_EQ(sprites_of(rec, ROCKSPRITE).size() + sprites_of(rec, PEBBLESPRITE).size(), r.rocks)
            << r.size << " " << r.density << " " << r.material;
        // The square, the ring and the direction line stay.
        EXPECT_EQ(rings_in(rec, C_EDIT_PASSIVE).size(), 1u);
        int32_t lines_n = 0, boxes = 0;
        for (const drawrec::Primitive& p : rec.primitives()) {
            lines_n += p.mode == DM_LINES && same(p.v[0].color, C_EDIT_PASSIVE);
            boxes += p.mode == DM_LINE_LOOP && p.v.size() == 4 && same(p.v[0].color, C_EDIT_PASSIVE);
        }
        EXPECT_EQ(lines_n, 1);
        EXPECT_EQ(boxes, 1);
    }
}

TEST_F(MapDraw, AFixedSeedDrawsTheSamePictureEveryFrameAndARandomOneShowsSeedZeroInItsColour) {
    MISSION.ASTN = 2;
    for (MASTTYP& a : MISSION.AST) a = MASTTYP{.X = 0, .Y = 0, .SIZE = 8, .DENSITY = 12, .WVNR = NONE};
    MISSION.AST[0].SEED = 0;
    MISSION.AST[1].SEED = NONE;
    MISSION.AST[1].X = 40000;
    drawrec::Recorder rec;
    draw(rec);
    const std::vector<Sprite> first = sprites(rec);
    random_seed(12345);  // whatever the generator did in between
    (void)random_int(1000);
    draw(rec);
    const std::vector<Sprite> second = sprites(rec);
    ASSERT_EQ(first.size(), second.size());
    for (size_t k = 0; k < first.size(); k++) {
        EXPECT_EQ(first[k].nr, second[k].nr);
        EXPECT_EQ(first[k].x, second[k].x);
        EXPECT_EQ(first[k].y, second[k].y);
    }
    // The rocks: field 0 (seed 0) in white, then field 1 (random) the same shapes 40000 units on.
    std::vector<Sprite> rocks;
    for (const Sprite& s : first)
        if (s.nr == ROCKSPRITE || s.nr == PEBBLESPRITE) rocks.push_back(s);
    const size_t n = 1 + static_cast<size_t>(std::trunc(8.0 / 5 * 8 / 5 * 12));
    ASSERT_EQ(rocks.size(), 2 * n);
    std::set<int32_t> kinds;
    for (size_t k = 0; k < n; k++) {
        const Sprite &a = rocks[k], &b = rocks[n + k];
        EXPECT_TRUE(same(a.c, C_WHITE)) << k;
        EXPECT_TRUE(same(b.c, C_EDIT_PASSIVE_RANDOM)) << k;
        EXPECT_EQ(a.nr, b.nr);
        EXPECT_NEAR(b.x - a.x, 40000 * 2 * S.ZOOMF, 1e-6);
        EXPECT_NEAR(b.y, a.y, 1e-6);
        // Inside the field's square of SIZE x 500.
        EXPECT_LE(std::abs(a.x - screen_x(0)), 2000 * 2 * S.ZOOMF);
        EXPECT_LE(std::abs(a.y - screen_y(0)), 2000 * 2 * S.ZOOMF);
        kinds.insert(a.nr);
    }
    EXPECT_EQ(kinds.size(), 2u);  // both models of the material drawn on
    // Another seed, another picture.
    MISSION.AST[0].SEED = 1;
    draw(rec);
    bool moved = false;
    const auto again = sprites(rec);
    for (size_t k = 0; k < n; k++) moved |= again[k].x != first[k].x;
    EXPECT_TRUE(moved);
}

TEST_F(MapDraw, ObjectRingsAreFriendOrFoeByTheirSideBitsAndTheCurrentObjectTakesTheFocusColour) {
    every_kind();
    S.LASTPHASE = 0;
    S.LASTSHIP = 1;  // the foe
    drawrec::Recorder rec;
    WATCH[0].COUNT = 0;  // the lit phase
    draw(rec);
    const double x0 = screen_x(1010), x1 = screen_x(700), x2 = screen_x(1400);
    struct Row {
        const COLORTYP* colour;
        double x;
        double half;
    };
    for (const Row& r : {Row{&C_EDIT_FRIEND, x0, 20}, Row{&C_EDIT_FOE_FOCUS, x1, 20}, Row{&C_EDIT_FRIEND, x2, 75}}) {
        bool found = false;
        for (const Ring& g : rings_in(rec, *r.colour))
            found |= std::abs(g.x - r.x) < 1e-6 && std::abs(g.r - (r.half + 2) * 2 * S.ZOOMF) < 1e-6;
        EXPECT_TRUE(found) << r.x;
    }
    EXPECT_TRUE(rings_in(rec, C_EDIT_FOE).empty());
    // A friend made current takes the friend's focus colour; with the player start on side 2 the
    // first object (side 1) turns foe and the second (side 2) friend.
    S.LASTSHIP = 0;
    draw(rec);
    EXPECT_EQ(rings_in(rec, C_EDIT_FRIEND_FOCUS).size(), 1u);
    EXPECT_EQ(rings_in(rec, C_EDIT_FOE).size(), 1u);
    MISSION.PLAYER.FOF = 2;
    S.LASTSHIP = -1;
    draw(rec);
    EXPECT_EQ(rings_in(rec, C_EDIT_FOE).size(), 1u);
    EXPECT_NEAR(rings_in(rec, C_EDIT_FOE)[0].x, x0, 1e-6);
    EXPECT_EQ(rings_in(rec, C_EDIT_FRIEND).size(), 2u);  // side 2 and the complex one of sides 1 + 2
    // The sprites: the current object at three quarters, a random one in the random colour.
    MISSION.WAVES[0].OBJS[2].RND = true;
    S.LASTSHIP = 0;
    draw(rec);
    const auto ships = sprites_of(rec, SHIPSPRITE);
    ASSERT_EQ(ships.size(), 3u);  // two objects and the player start
    EXPECT_FLOAT_EQ(ships[0].c.A, 0.75f);
    EXPECT_FLOAT_EQ(ships[1].c.A, 1.0f);
    const auto complex = sprites_of(rec, COMPLEXSPRITE);
    ASSERT_EQ(complex.size(), 1u);
    EXPECT_TRUE(same(complex[0].c, C_EDIT_PASSIVE_RANDOM));
}

TEST_F(MapDraw, EachFilterBitShowsItsKindsAndFilterZeroLeavesGridCrossPlayerStartAndHighlight) {
    every_kind();
    drawrec::Recorder rec;
    S.CURSORTYP = ME_TRIGGER;
    S.CURSORNR1 = 0;
    const float grid = C_EDIT_GRID.R, zero = C_EDIT_ZERO.R, player = C_EDIT_PLAYER.R, cursor = C_EDIT_CURSOR.R;
    struct Row {
        int32_t filter;
        std::set<float> shown;
    };
    const float white = C_WHITE.R;
    for (const Row& r : {Row{0, {grid, zero, player, cursor, white}},
                         Row{MF_SPAWNERS, {grid, zero, player, cursor, white, C_EDIT_SPAWNER.R}},
                         Row{MF_ASTEROIDS, {grid, zero, player, cursor, white, C_EDIT_PASSIVE.R}},
                         Row{MF_NAVIGATION,
                             {grid, zero, player, cursor, white, C_EDIT_TRIGGER.R, C_EDIT_COURSE.R, C_EDIT_WAYPOINT.R,
                              C_EDIT_REGION.R, C_YELLOW.R}},
                         Row{MF_COMPLEX, {grid, zero, player, cursor, white, C_EDIT_FRIEND.R}},
                         Row{MF_OBJECTS, {grid, zero, player, cursor, white, C_EDIT_FRIEND.R, C_EDIT_FOE.R}}}) {
        S.FILTER = r.filter;
        draw(rec);
        EXPECT_EQ(reds(rec), r.shown) << r.filter;
    }
    // Filter 0: only the player start's sprite.
    S.FILTER = 0;
    draw(rec);
    EXPECT_EQ(sprites(rec).size(), 1u);
    // The highlight is the first thing drawn, a disc of h + 2 under the trigger.
    const auto prims = rec.primitives();
    ASSERT_FALSE(prims.empty());
    EXPECT_EQ(prims[0].mode, DM_TRIANGLE_FAN);
    EXPECT_TRUE(same(prims[0].v[0].color, C_EDIT_CURSOR));
    EXPECT_NEAR(prims[0].v[0].x, screen_x(0), 1e-6);
    EXPECT_NEAR(prims[0].v[0].y, screen_y(3000), 1e-6);
    EXPECT_NEAR(std::hypot(prims[0].v[1].x - prims[0].v[0].x, prims[0].v[1].y - prims[0].v[0].y), 66 * 2 * S.ZOOMF,
                1e-6);
    // Indices that name nothing any more draw no highlight and read nothing.
    S.CURSORNR1 = TRIGGERMAXN + 5;
    draw(rec);
    EXPECT_NE(rec.primitives()[0].mode, DM_TRIANGLE_FAN);
}

TEST_F(MapDraw, CurrentMarksBlinkWithTheInterfaceClock) {
    every_kind();
    S.LASTPHASE = 0;
    S.LASTSHIP = 1;
    S.LASTCOURSE = 0;
    S.LASTPT = 0;
    S.MARKPHASE = 1;
    drawrec::Recorder rec;
    struct Row {
        int32_t count;
        bool dark;
    };
    for (const Row& r : {Row{0, false}, Row{199, false}, Row{200, true}, Row{399, true}, Row{400, false},
                         Row{650, true}, Row{1000, true}, Row{1250, false}}) {
        EXPECT_EQ(map_blink_dark(r.count), r.dark) << r.count;
        WATCH[0].COUNT = r.count;
        draw(rec);
        // Region 0 current: its anchor ring and its chain up to object 1; region 1 marked.
        const double ax = screen_x(1000), ay = screen_y(0);
        bool anchor = false;
        for (const Ring& g : rings(rec))
            if (std::abs(g.x - ax) < 1e-6 && std::abs(g.y - ay) < 1e-6 && std::abs(g.r - 66 * 2 * S.ZOOMF) < 1e-6)
                anchor = same(g.c, r.dark ? C_BLACK : C_EDIT_REGION);
        EXPECT_TRUE(anchor) << r.count;
        int32_t dark_chain = 0, lit_chain = 0;
        for (const Line& l : lines(rec)) {
            dark_chain += same(l.a.color, C_BLACK);
            lit_chain += same(l.a.color, C_EDIT_REGION);
        }
        // Dark: two chain links, the course's handle line, point 0's direction line.
        EXPECT_EQ(dark_chain, r.dark ? 4 : 0) << r.count;
        EXPECT_EQ(lit_chain, r.dark ? 1 : 3) << r.count;
        // Point 1 lies past the current point: it never blinks.
        EXPECT_EQ(rings_in(rec, C_EDIT_WAYPOINT).size(), r.dark ? 2u : 4u) << r.count;
        EXPECT_EQ(rings_in(rec, C_EDIT_FOE_FOCUS).size(), r.dark ? 0u : 1u) << r.count;
        EXPECT_EQ(rings_in(rec, C_YELLOW).size(), 1u);
    }
}

TEST_F(MapDraw, ThePointedElementShowsItsSpeedDirectionAndAttackDistance) {
    every_kind();
    MISSION.AST[0].ANG = 90;  // up on the screen
    MISSION.AST[0].SPEED = 40;
    drawrec::Recorder rec;
    S.CURSORTYP = ME_ASTEROIDS;
    S.CURSORNR1 = 0;
    draw(rec);
    auto vec = rings_in(rec, C_EDIT_VECTOR);
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_NEAR(vec[0].x, screen_x(-3000), 1e-6);
    EXPECT_NEAR(vec[0].y, screen_y(-1250), 1e-6);  // SIZE x 250 ahead
    EXPECT_NEAR(vec[0].r, 40 * 2 * S.ZOOMF, 1e-6);
    // An object: its sprite's width ahead along ANG 0, and its attack distance.
    MISSION.WAVES[0].OBJS[0].SPEED = 30;
    MISSION.WAVES[0].OBJS[0].ATTDIST = 900;
    S.CURSORTYP = ME_OBJECT;
    S.CURSORNR1 = 0;
    S.CURSORNR2 = 0;
    draw(rec);
    vec = rings_in(rec, C_EDIT_VECTOR);
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_NEAR(vec[0].x, screen_x(1010 + 40), 1e-6);
    EXPECT_NEAR(vec[0].y, screen_y(20), 1e-6);
    const auto att = rings_in(rec, C_EDIT_ATTACKDIST);
    ASSERT_EQ(att.size(), 1u);
    EXPECT_NEAR(att[0].r, 900 * 2 * S.ZOOMF, 1e-6);
    // The marks are the last thing drawn.
    const auto prims = rec.primitives();
    EXPECT_TRUE(same(prims.back().v[0].color, C_EDIT_ATTACKDIST));
}

TEST_F(MapDraw, AHandEditedMissionIsReadOnlyInsideItsTables) {
    every_kind();
    MISSION.ASTN = 1000;
    MISSION.WAVEN = -3;
    MISSION.COURSEN = 1;
    MISSION.COURSES[0].PTN = 5000;
    MISSION.TRIGGERN = 61;
    MISSION.SPAWNERN = 100000;
    MISSION.PLAYER.TYP = 17;  // no such model: ring of radius 2, no sprite
    MISSION.AST[0].MATERIAL = -4;
    MISSION.SPAWNER[0].SIZE = 2147483647;
    MISSION.SPAWNER[0].X = 100000000;
    drawrec::Recorder rec;
    S.CURSORTYP = ME_OBJECT;
    S.CURSORNR1 = 0;
    S.CURSORNR2 = 0;  // in no region: the count says none
    draw(rec);
    EXPECT_EQ(rings_in(rec, C_EDIT_PASSIVE).size(), static_cast<size_t>(MASTMAXN));
    EXPECT_EQ(rings_in(rec, C_EDIT_SPAWNER).size(), static_cast<size_t>(MSPAWNERMAXN));
    EXPECT_TRUE(rings_in(rec, C_EDIT_REGION).empty());
    EXPECT_TRUE(sprites_of(rec, SHIPSPRITE).empty());
    EXPECT_TRUE(rings_in(rec, C_EDIT_VECTOR).empty());
}

}  // namespace
