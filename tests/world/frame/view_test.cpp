// The camera: what the five setters store (snapped, gliding, and called again mid-glide), the
// view edges of a landscape view, and the view flags CALC_VIEW gives objects, particles and
// trigger areas, including the things that are drawn from off screen: long beams, chains with
// a link on screen, traces whose owner is on screen.
#include "world/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/myview.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

struct Camera : TestWorld {
    void SetUp() override {
        TestWorld::SetUp();
        reset_camera();
        PLAY.SHOWTRIGGERS = 0;
        set_view();
    }
    // A fresh world for the next case of a table, seen by the same view.
    void fresh() {
        reset_test_world();
        set_view();
    }
    static void set_view() {
        // A landscape view of 960 x 600 with the camera in the middle, one unit per world unit,
        // not rotated: on screen are world X in -300 .. 300 and Y in -480 .. 480.
        VIEW.W = 960;
        VIEW.H = 600;
        VIEW.CX = 480;
        VIEW.CY = 300;
        VIEW.ZOOMDRAW = 1;
        VIEW.X = VIEW.Y = VIEW.ANGLE = 0;
    }
    void TearDown() override {
        PLAY.SHOWTRIGGERS = 0;
        reset_camera();
        TestWorld::TearDown();
    }
};

// ---- setters ----

struct SETTERCASE {
    std::string what;
    std::function<void()> before;  // the live values, perhaps partly glided
    std::function<void()> call;
    // live value, target, rest: (first, second) pairs for the two-axis setters
    std::function<std::vector<double>()> got;
    std::vector<double> want;
};

TEST_F(Camera, SettersSnapOrStoreTheRestFromTheLiveValue) {
    for (int32_t i = 0; i < ZOOMSTEPN; i++) VIEW.ZOOMSTEP[i] = 0.5 + 0.25 * i;
    auto zoom = [] { return std::vector<double>{VIEW.ZOOMCUR, static_cast<double>(VIEW.ZOOMSET), VIEW.ZOOMDELTA}; };
    auto ofs = [] {
        return std::vector<double>{VIEW.XOFS, VIEW.XOFSSET, VIEW.XOFSDELTA, VIEW.YOFS, VIEW.YOFSSET, VIEW.YOFSDELTA};
    };
    auto obj = [] { return std::vector<double>{VIEW.ANGLEOBJ, VIEW.ANGLEOBJSET, VIEW.ANGLEOBJDELTA}; };
    auto vp = [] { return std::vector<double>{VIEW.ANGLEVP, VIEW.ANGLEVPSET, VIEW.ANGLEVPDELTA}; };
    auto cxy = [] {
        return std::vector<double>{VIEW.CXWORK, static_cast<double>(VIEW.CXSET), VIEW.CXDELTA,
                                   VIEW.CYWORK, static_cast<double>(VIEW.CYSET), VIEW.CYDELTA};
    };
    const std::vector<SETTERCASE> cases = {
        {"zoom hard",
         [] {
             VIEW.ZOOMCUR = 1.0;
             VIEW.ZOOMDELTA = 0.3;
         },
         [] { SET_ZOOM(6, true); },
         zoom,
         {2.0, 6, 0}},
        {"zoom soft", [] { VIEW.ZOOMCUR = 1.0; }, [] { SET_ZOOM(6, false); }, zoom, {1.0, 6, 1.0}},
        {"zoom again mid-glide",
         [] {
             VIEW.ZOOMCUR = 1.0;
             SET_ZOOM(6, false);
             VIEW.ZOOMCUR = 1.75;
         },
         [] { SET_ZOOM(6, false); },
         zoom,
         {1.75, 6, 0.25}},
        {"zoom back out mid-glide",
         [] {
             VIEW.ZOOMCUR = 1.0;
             SET_ZOOM(6, false);
             VIEW.ZOOMCUR = 1.75;
         },
         [] { SET_ZOOM(0, false); },
         zoom,
         {1.75, 0, -1.25}},
        {"offset hard",
         [] {
             VIEW.XOFS = 10;
             VIEW.YOFS = -4;
         },
         [] { SET_XYOFS(50, 20, true); },
         ofs,
         {50, 50, 0, 20, 20, 0}},
        {"offset soft",
         [] {
             VIEW.XOFS = 10;
             VIEW.YOFS = -4;
         },
         [] { SET_XYOFS(50, 20, false); },
         ofs,
         {10, 50, 40, -4, 20, 24}},
        {"offset again mid-glide",
         [] {
             VIEW.XOFS = 10;
             VIEW.YOFS = -4;
             SET_XYOFS(50, 20, false);
             VIEW.XOFS = 30;
             VIEW.YOFS = 8;
         },
         [] { SET_XYOFS(50, 20, false); },
         ofs,
         {30, 50, 20, 8, 20, 12}},
        {"object angle 350 from 10 goes back 20",
         [] { VIEW.ANGLEOBJ = 10; },
         [] { SET_ANGLEOBJ(350, false); },
         obj,
         {10, 350, -20}},
        {"object angle hard",
         [] {
             VIEW.ANGLEOBJ = 10;
             VIEW.ANGLEOBJDELTA = 5;
         },
         [] { SET_ANGLEOBJ(350, true); },
         obj,
         {350, 350, 0}},
        {"object angle again mid-glide",
         [] {
             VIEW.ANGLEOBJ = 10;
             SET_ANGLEOBJ(350, false);
             VIEW.ANGLEOBJ = 0;
         },
         [] { SET_ANGLEOBJ(350, false); },
         obj,
         {0, 350, -10}},
        {"viewport angle 10 from 350 goes on 20",
         [] { VIEW.ANGLEVP = 350; },
         [] { SET_ANGLEVP(10, false); },
         vp,
         {350, 10, 20}},
        {"viewport angle hard", [] { VIEW.ANGLEVP = 350; }, [] { SET_ANGLEVP(10, true); }, vp, {10, 10, 0}},
        {"centre hard",
         [] {
             VIEW.CXWORK = 400;
             VIEW.CYWORK = 200;
         },
         [] { SET_CXY(480, 300, true); },
         cxy,
         {480, 480, 0, 300, 300, 0}},
        {"centre soft",
         [] {
             VIEW.CXWORK = 400;
             VIEW.CYWORK = 200;
         },
         [] { SET_CXY(480, 300, false); },
         cxy,
         {400, 480, 80, 200, 300, 100}},
        {"centre again mid-glide",
         [] {
             VIEW.CXWORK = 400;
             VIEW.CYWORK = 200;
             SET_CXY(480, 300, false);
             VIEW.CXWORK = 440.5;
             VIEW.CYWORK = 290;
         },
         [] { SET_CXY(480, 300, false); },
         cxy,
         {440.5, 480, 39.5, 290, 300, 10}},
    };
    for (const SETTERCASE& c : cases) {
        c.before();
        c.call();
        const std::vector<double> got = c.got();
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t k = 0; k < got.size(); k++) EXPECT_DOUBLE_EQ(got[k], c.want[k]) << c.what << ", value " << k;
    }
}

// ---- edges ----

TEST_F(Camera, EdgesOfALandscapeViewWithTheCentreLow) {
    VIEW.CX = 480;
    VIEW.CY = 200;  // the ship sits a third up the screen
    VIEW.ZOOMDRAW = 2;
    CALC_VIEW();
    EXPECT_DOUBLE_EQ(VRTOP, 1.2);        // 480 / 400
    EXPECT_DOUBLE_EQ(VRBOTTOM, 2.4);     // 480 / 200
    EXPECT_DOUBLE_EQ(ZOOMEDGEH1, -200);  // 400 above the centre, at 2 units a world unit
    EXPECT_DOUBLE_EQ(ZOOMEDGEH2, 100);
    EXPECT_DOUBLE_EQ(ZOOMEDGEW1, -240);
    EXPECT_DOUBLE_EQ(ZOOMEDGEW2, 240);
    EXPECT_DOUBLE_EQ(ZOOMEDGE, 240 * std::sqrt(2.0));
}

// ---- objects ----

int32_t object_at(double X, double Y, double EDGEDIST, uint8_t TYP = SHIP) {
    const int32_t o = enter_object(TYP, X, Y);
    IOBJS[o].EDGEDIST = EDGEDIST;
    return o;
}

// A ray effect at (X, Y) whose beam projectile is LENGTH long now.
int32_t ray_at(double X, double Y, double EDGEDIST, double LENGTH, uint8_t KIND = EFFECTRAY) {
    const int32_t beam = object_at(X, Y, 5, MISSLE);
    IOBJS[beam].mis.DIFFX = LENGTH;
    const int32_t ray = object_at(X, Y, EDGEDIST, EFFECT);
    IOBJS[ray].eff.EFFECTTYP = KIND;
    IOBJS[ray].eff.ray.BEAMBULLET = beam;
    return ray;
}

// A spring of chain CODE from A to B, first in A's chain-spring list.
int32_t next_spring = 0;
void link(int32_t A, int32_t B, int32_t CODE) {
    const int32_t s = next_spring++;
    SPRINGS[s] = SPRINGTYP{};
    SPRINGS[s].OBJA = A;
    SPRINGS[s].OBJB = B;
    SPRINGS[s].CHAINCODE = CODE;
    SPRINGS[s].CHAINCHAIN = IOBJS[A].CHAINSPRING == NONE ? chain_list_end(A) : IOBJS[A].CHAINSPRING;
    IOBJS[A].CHAINSPRING = s;
}

// A chain effect of code 7 on OWNER, off screen itself.
int32_t chain_effect(int32_t OWNER) {
    const int32_t e = object_at(-2000, 0, 10, EFFECT);
    IOBJS[e].PARENT = OWNER;
    IOBJS[e].eff.EFFECTTYP = EFFECTCHAIN;
    IOBJS[e].eff.chain.EFFECTCHAINCODE = 7;
    return e;
}

struct OBJCASE {
    std::string what;
    std::function<int32_t()> build;  // returns the object looked at
    bool posinview, inview;
};

TEST_F(Camera, ObjectFlags) {
    const std::vector<OBJCASE> cases = {
        {"on screen", [] { return object_at(100, -200, 10); }, true, true},
        {"on the upper edge exactly", [] { return object_at(-300, 0, 0); }, true, true},
        {"on the left edge exactly", [] { return object_at(0, 480, 0); }, true, true},
        {"beyond the upper edge, reaching in", [] { return object_at(-320, 0, 30); }, false, true},
        {"beyond the upper edge, not reaching", [] { return object_at(-320, 0, 10); }, false, false},
        {"beyond the right edge, reaching to it", [] { return object_at(0, -500, 20); }, false, true},
        {"beyond a corner", [] { return object_at(-320, 500, 15); }, false, false},
        {"a ray whose beam reaches in from off screen", [] { return ray_at(-700, 0, 50, 450); }, false, true},
        {"a ray whose beam falls short", [] { return ray_at(-700, 0, 50, 300); }, false, false},
        {"a flame effect does not count a beam", [] { return ray_at(-700, 0, 50, 450, EFFECTFLAME); }, false, false},
        {"a chain whose middle link is on screen",
         [] {
             const int32_t owner = object_at(-2000, 0, 10), a = object_at(-1000, 0, 10), b = object_at(0, 0, 10),
                           end = object_at(1000, 0, 10), other = object_at(-3000, 0, 10);
             link(owner, a, 7);
             link(owner, other, 3);  // another chain of the owner, first in its list: not this one
             link(a, b, 7);
             link(b, end, 7);
             return chain_effect(owner);
         },
         false, true},
        {"a chain with no spring of its code",
         [] {
             const int32_t owner = object_at(-2000, 0, 10), b = object_at(0, 0, 10);
             link(owner, b, 3);
             return chain_effect(owner);
         },
         false, false},
        {"a chain wholly off screen, to a fixed point",
         [] {
             const int32_t owner = object_at(-2000, 0, 10), a = object_at(-1000, 0, 10);
             link(owner, a, 7);
             link(a, NONE, 7);
             return chain_effect(owner);
         },
         false, false},
        {"a chain off screen that loops back on itself",
         [] {
             const int32_t owner = object_at(-2000, 0, 10), a = object_at(-1000, 0, 10);
             link(owner, a, 7);
             link(a, owner, 7);
             return chain_effect(owner);
         },
         false, false},
    };
    for (const OBJCASE& c : cases) {
        fresh();
        next_spring = 0;
        const int32_t o = c.build();
        CALC_VIEW();
        EXPECT_EQ(IOBJS[o].POSINVIEW, c.posinview) << c.what;
        EXPECT_EQ(IOBJS[o].INVIEW, c.inview) << c.what;
    }
}

TEST_F(Camera, ViewPositionsFollowTheCameraAndItsRotation) {
    const int32_t o = object_at(400, 100, 0);
    VIEW.X = 50;
    VIEW.Y = -20;
    CALC_VIEW();
    EXPECT_NEAR(IOBJS[o].XVIEW, -350, 1e-9);
    EXPECT_NEAR(IOBJS[o].YVIEW, -120, 1e-9);
    EXPECT_FALSE(IOBJS[o].INVIEW);  // 350 up is off a 300-high half screen
    // Turned a quarter, the world's X axis lies across the screen, where there is room.
    VIEW.ANGLE = 90;
    CALC_VIEW();
    EXPECT_NEAR(IOBJS[o].XVIEW, 120, 1e-9);
    EXPECT_NEAR(IOBJS[o].YVIEW, -350, 1e-9);
    EXPECT_TRUE(IOBJS[o].POSINVIEW);
}

// ---- particles ----

// Particle slots are filled by hand: the live list runs from the highest slot down.
struct PARTICLESET {
    int32_t n = 0;
    int32_t add(double X, double Y, int32_t SIZE = 1) {
        const int32_t p = n++;
        POBJS[p] = POBJTYP{};
        POBJS[p].X = X;
        POBJS[p].Y = Y;
        POBJS[p].SIZE = SIZE;
        POBJS[p].PRED = POBJHEAD;
        POBJHEAD = p;
        return p;
    }
};

// A trace of three sprite-less particles behind OWNER, newest first, at the positions given;
// returns the end (oldest) particle.
int32_t trace(PARTICLESET& S, int32_t OWNER, const std::vector<double>& XS) {
    int32_t pred = -OWNER, last = NONE;
    for (double x : XS) {
        const int32_t p = S.add(x, 0);
        POBJS[p].PREDLINK = pred;
        if (last == NONE)
            IOBJS[OWNER].PARTICLES = p;
        else
            POBJS[last].NEXTLINK = p;
        pred = last = p;
    }
    return last;
}

struct TRACECASE {
    std::string what;
    double ownerx;
    std::vector<double> xs;
    int32_t image;
    bool inview;
};

TEST_F(Camera, TraceEndsAreInViewWhenAnyParticleOrTheOwnerIs) {
    const std::vector<TRACECASE> cases = {
        {"owner on screen, trace off", 0, {-600, -900, -1200}, NONE, true},
        {"owner off, the middle particle on", -2000, {-1500, 0, -1200}, NONE, true},
        {"all off", -2000, {-1500, -1000, -1200}, NONE, false},
        {"the end is on screen itself", -2000, {-1500, -1000, 0}, NONE, true},
        {"a sprite particle is no trace end", 0, {-600, -900, -1200}, 4, false},
    };
    for (const TRACECASE& c : cases) {
        fresh();
        PARTICLESET S;
        const int32_t owner = object_at(c.ownerx, 0, 10);
        const int32_t end = trace(S, owner, c.xs);
        POBJS[end].IMAGE = c.image;
        CALC_VIEW();
        EXPECT_EQ(POBJS[end].INVIEW, c.inview) << c.what;
    }
}

TEST_F(Camera, AttachedParticleFollowsItsOwnerWithoutAWorldStep) {
    const int32_t owner = object_at(100, 0, 10);
    IOBJS[owner].ANGLE = 90;
    PARTICLESET S;
    const int32_t p = S.add(0, 0);
    POBJS[p].PARENT = owner;
    POBJS[p].ATX = 10;  // ten ahead of the owner's nose
    CALC_VIEW();
    EXPECT_NEAR(POBJS[p].X, 100, 1e-9);
    EXPECT_NEAR(POBJS[p].Y, 10, 1e-9);
    // The game stands, only the owner was put elsewhere (a tool, a script): the next frame's
    // view carries the particle along.
    IOBJS[owner].X = 400;
    IOBJS[owner].ANGLE = 180;
    CALC_VIEW();
    EXPECT_NEAR(POBJS[p].X, 410, 1e-9);
    EXPECT_NEAR(POBJS[p].Y, 0, 1e-9);
    EXPECT_FALSE(POBJS[p].INVIEW);
}

TEST_F(Camera, ParticleMarginIsItsScaledSize) {
    PARTICLESET S;
    const int32_t small = S.add(-330, 0, 20), big = S.add(-330, 0, 20);
    POBJS[small].SIZEFAK = 1;  // 20: short of the edge by 10
    POBJS[big].SIZEFAK = 2;    // 40: over it
    CALC_VIEW();
    EXPECT_FALSE(POBJS[small].INVIEW);
    EXPECT_TRUE(POBJS[big].INVIEW);
    EXPECT_FALSE(POBJS[big].POSINVIEW);
}

// ---- trigger areas ----

TEST_F(Camera, OnlyShownUnlockedPlayerEntryAreasGetViewFields) {
    struct AREA {
        std::string what;
        bool shown, lock, player, entry;
        int32_t x, dist;
        bool updated, inview;
    };
    const std::vector<AREA> areas = {
        {"shown entry area on screen", true, false, true, true, 100, 10, true, true},
        {"not shown", false, false, true, true, 100, 10, false, false},
        {"locked", true, true, true, true, 100, 10, false, false},
        {"not for the player", true, false, false, true, 100, 10, false, false},
        {"an exit area", true, false, true, false, 100, 10, false, false},
        {"off screen, its radius reaching in", true, false, true, true, -350, 60, true, true},
    };
    MISSION.TRIGGERN = static_cast<int32_t>(areas.size());
    PLAY.SHOWTRIGGERS = uint64_t{1} << 63;  // a bit beyond the areas there are: nothing to do
    for (size_t i = 0; i < areas.size(); i++) {
        TRIGGERTYP& T = MISSION.TRIGGERS[i];
        T.X = areas[i].x;
        T.Y = 0;
        T.DIST = areas[i].dist;
        MISSION.RUN.TRIGGERS[i].LOCK = areas[i].lock;
        T.PLAYERFLAG = areas[i].player;
        T.DIRECTION = areas[i].entry;
        T.XVIEW = T.YVIEW = 12345;  // last frame's
        T.INVIEW = T.POSINVIEW = false;
        if (areas[i].shown) PLAY.SHOWTRIGGERS |= uint64_t{1} << i;
    }
    CALC_VIEW();
    for (size_t i = 0; i < areas.size(); i++) {
        const TRIGGERTYP& T = MISSION.TRIGGERS[i];
        EXPECT_EQ(T.XVIEW, areas[i].updated ? -areas[i].x : 12345) << areas[i].what;
        EXPECT_EQ(T.INVIEW, areas[i].inview) << areas[i].what;
    }
    EXPECT_FALSE(MISSION.TRIGGERS[5].POSINVIEW);
}

}  // namespace
