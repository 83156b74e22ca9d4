// The tools' background mission played on a real GL context (Mesa under our Xvfb) on the demo
// tree: within a few seconds one frame holds at once what the show is for (the turret's beam,
// the tug's tow line with the rock it caught, rockets with trails, the see-through ice haze and
// the mirrored raider), every ship on screen shows its own sprite where the camera puts it, the
// turret's search light shines in front of it, the lights leave no stencil marks, and space is
// black beyond the warp field's glowing band.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "demoplay_fixture.h"
#include "framework/gl_screen.h"
#include "framework/myrandom.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/catalogue.h"
#include "game/play/missionplay.h"
#include "model/kormission.h"
#include "model/play.h"
#include "render/levels.h"
#include "render/scene.h"
#include "support/datadir_fixture.h"
#include "world/world.h"

using namespace glscreen;

namespace {

constexpr int32_t TOOLEPISODE = 1;      // the system campaign's tools episode, its mission 0
constexpr int32_t FRAMEMS = 20;         // fixed frames: the show runs the same every time
constexpr int32_t SHOWLIMITMS = 15000;  // by then it must all have been on screen at once

uint32_t fake_ticks = 0;
uint32_t next_tick() { return fake_ticks += FRAMEMS; }
uint32_t fixed_seed() { return 7; }

// What the world holds on screen in one frame.
struct WORLDSEENTYP {
    bool BEAM = false;       // a beam reaching out from its gun
    bool TOWEDROCK = false;  // a tow line whose far end is a rock, not one of its own links
    bool TRAIL = false;      // a rocket's trail
    bool HAZE = false;       // a see-through passive
    bool MIRRORED = false;   // a mirrored ship
    bool all() const { return BEAM && TOWEDROCK && TRAIL && HAZE && MIRRORED; }
};

// A ship on screen: its place from the camera's view coordinates and the look it is drawn with.
struct SHOWNSHIPTYP {
    std::string MODEL;
    double SX, SY;   // GL window pixels, y up
    double TEXELPX;  // screen pixels per sprite pixel
    OBJECTLOOKTYP LOOK;
};

struct FRAMETYP {
    bool KEPT = false;
    int32_t GAMEMS = 0;
    std::vector<uint8_t> SCREEN;     // the game's frame
    std::vector<uint8_t> SHIPSONLY;  // the same world with nothing but its ships drawn
    long STENCILMARKS = -1;          // stencil pixels left set by the frame's drawing (its lights)
    // Screen pixels (every fourth across and down) beyond the warp field's band and inside it,
    // and how many of each are not black.
    long BEYOND = 0, BEYONDLIT = 0, BAND = 0, BANDLIT = 0;
    bool SEARCHLIGHT = false;         // the turret's search light is on
    double LIGHTSX = 0, LIGHTSY = 0;  // the screen point a third of the way out along its cone
    std::vector<SHOWNSHIPTYP> SHIPS;
    WORLDSEENTYP SEEN;
};
FRAMETYP frame;
int32_t start_ms = 0;

bool shown(int32_t I) { return in_table(I, MAXIOBJS) && IOBJS[I].INVIEW && (IOBJS[I].STATE & INVISIBEL) == 0; }

// The far end of chain CODE, walked from its owner as the chain drawing walks it.
int32_t chain_end(int32_t OWNER, int32_t CODE) {
    int32_t O = OWNER;
    for (int32_t steps = 0; steps < MAXSPRINGS && in_table(O, MAXIOBJS); steps++) {
        int32_t found = NONE;
        for (int32_t s = IOBJS[O].CHAINSPRING; in_table(s, MAXSPRINGS); s = SPRINGS[s].CHAINCHAIN)
            if (SPRINGS[s].CHAINCODE == CODE) {
                found = s;
                break;
            }
        if (found == NONE) return O;
        O = SPRINGS[found].OBJB;
    }
    return NONE;
}

// Where the frame's pixels lie against the warp field as the world transform put them there:
// screen (SX, SY) is world point VIEW + the screen offset turned back by the view's rotation and
// divided by the zoom, with the axes transposed.
void look_at_warpfield(const std::vector<uint8_t>& SCREEN) {
    const double a = -(360 - VIEW.ANGLE) * M_PI / 180;  // the view's rotation undone
    for (int sy = 0; sy < HEIGHT; sy += 4)
        for (int sx = 0; sx < WIDTH; sx += 4) {
            const double gx = (sx - VIEW.CX) / VIEW.ZOOMDRAW, gy = (sy - VIEW.CY) / VIEW.ZOOMDRAW;
            const double wy = gx * std::cos(a) - gy * std::sin(a) + VIEW.Y;
            const double wx = gx * std::sin(a) + gy * std::cos(a) + VIEW.X;
            const double dx = wx - PLAY.WARPFIELDX, dy = wy - PLAY.WARPFIELDY;
            const int32_t c = warpfield_cell(dx, dy);
            const double d = std::sqrt(dx * dx + dy * dy), r = PLAY.WARPFIELDLASTDIST[c];
            const uint8_t* p = &SCREEN[(static_cast<size_t>(sy) * WIDTH + sx) * 4];
            const bool lit = p[0] + p[1] + p[2] > 0;
            if (d > r + PLAY.WARPFIELDLASTOFS[c] + 8) {
                frame.BEYOND++;
                frame.BEYONDLIT += lit;
            } else if (d > r + 20 && d < r + PLAY.WARPFIELDLASTOFS[c] - 8) {
                frame.BAND++;
                frame.BANDLIT += lit;
            }
        }
}

// The search light's cone: a third of its radius out along the middle of the cone, which points
// opposite to its owner's heading value (the cone's angle a puts a point at GL offset (r sin a,
// -r cos a) from the light, world axes transposed), then into screen pixels.
void look_at_searchlight() {
    const int32_t model = SEARCH_STRINGLIST(PARTICLENAMELIST, "pt_searchlight");
    for (int32_t p = POBJHEAD; p != POBJLIMIT; p = POBJS[p].PRED) {
        const POBJTYP& L = POBJS[p];
        if (L.PSOURCE != model || !L.INVIEW || !in_table(L.PARENT, MAXIOBJS)) continue;
        const double a = (IOBJS[L.PARENT].ANGLE - 180) * M_PI / 180, r = L.SIZE * L.SIZEFAK / 3;
        const double gx = L.Y + r * std::sin(a) - VIEW.Y, gy = L.X - r * std::cos(a) - VIEW.X;
        const double R = (360 - VIEW.ANGLE) * M_PI / 180;
        frame.SEARCHLIGHT = true;
        frame.LIGHTSX = VIEW.CX + VIEW.ZOOMDRAW * (gx * std::cos(R) - gy * std::sin(R));
        frame.LIGHTSY = VIEW.CY + VIEW.ZOOMDRAW * (gx * std::sin(R) + gy * std::cos(R));
    }
}

WORLDSEENTYP look_at_world() {
    WORLDSEENTYP seen;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        const IOBJTYP& O = IOBJS[i];
        if (!shown(i)) continue;
        if (O.TYP == EFFECT && O.eff.EFFECTTYP == EFFECTRAY) {
            const int32_t B = O.eff.ray.BEAMBULLET;
            if (in_table(B, MAXIOBJS) && (IOBJS[B].STATE & INVISIBEL) == 0 && IOBJS[B].mis.DIFFX > 100)
                seen.BEAM = true;
        }
        if (O.TYP == EFFECT && O.eff.EFFECTTYP == EFFECTCHAIN) {
            const int32_t E = chain_end(O.PARENT, O.eff.chain.EFFECTCHAINCODE);
            if (in_table(E, MAXIOBJS) && IOBJS[E].TYP == ASTEROID && !IOBJS[E].pas.CHAINED) seen.TOWEDROCK = true;
        }
        if (O.TYP == ASTEROID && O.pas.PERMEABLE) seen.HAZE = true;
        if (O.TYP == SHIP && O.ship.MIRROR) seen.MIRRORED = true;
    }
    const int32_t trail = SEARCH_STRINGLIST(PARTICLENAMELIST, "pt_rocket_trail");
    for (int32_t p = POBJHEAD; p != POBJLIMIT; p = POBJS[p].PRED)
        if (POBJS[p].INVIEW && POBJS[p].PSOURCE == trail) seen.TRAIL = true;
    return seen;
}

// The scene as the game draws it; the first frame with the whole show on screen is kept, or
// the last one the time limit allows.
void draw_and_keep() {
    DRAW_SCENE();
    if (frame.KEPT) return;
    const WORLDSEENTYP seen = look_at_world();
    const int32_t ms = WATCH[1].COUNT - start_ms;
    if (!seen.all() && ms < SHOWLIMITMS) return;
    frame.KEPT = true;
    frame.GAMEMS = ms;
    frame.SEEN = seen;
    frame.SCREEN = read_screen();
    look_at_warpfield(frame.SCREEN);
    look_at_searchlight();
    std::vector<uint8_t> stencil(static_cast<size_t>(WIDTH) * HEIGHT, 0xFF);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    frame.STENCILMARKS = static_cast<long>(stencil.size()) - std::count(stencil.begin(), stencil.end(), 0);
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        const IOBJTYP& O = IOBJS[i];
        if (O.TYP != SHIP || !O.POSINVIEW || !shown(i)) continue;
        // The world's X runs up the screen, its Y to the right; view coordinates count from the
        // thing toward the camera, hence the minus.
        frame.SHIPS.push_back({SHIPNAMELIST.LIST[static_cast<size_t>(O.ship.SHIPTYPUS)],
                               VIEW.CX - VIEW.ZOOMDRAW * O.YVIEW, VIEW.CY - VIEW.ZOOMDRAW * O.XVIEW,
                               VIEW.ZOOMDRAW * O.SFAKTOR * O.STRETCHX, object_look(i)});
    }
    // In a fight shots and blasts cover the hulls; drawn alone, each hull shows its own colours.
    // The next frame's camera pass sets every flag afresh.
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
        if (IOBJS[i].TYP != SHIP) IOBJS[i].INVIEW = false;
    for (int32_t p = POBJHEAD; p != POBJLIMIT; p = POBJS[p].PRED) POBJS[p].INVIEW = false;
    glClear(GL_COLOR_BUFFER_BIT);
    DRAW_LEVELS();
    frame.SHIPSONLY = read_screen();
}

// The test's phase machine: runs until the frame is kept.
void run_until_kept() {
    if (start_ms == 0) start_ms = WATCH[1].COUNT;
    PLAY.INGAMESTATE = frame.KEPT ? IGS_STOP : IGS_RUNNING;
}

struct RGBTYP {
    double R = 0, G = 0, B = 0;
};

// The mean colour of a screen in a square of half side HALF around (X, Y).
RGBTYP screen_mean(const std::vector<uint8_t>& SCREEN, double X, double Y, int HALF) {
    RGBTYP m;
    int n = 0;
    const int cx = static_cast<int>(std::lround(X)), cy = static_cast<int>(std::lround(Y));
    for (int y = std::max(0, cy - HALF); y <= std::min(HEIGHT - 1, cy + HALF); y++)
        for (int x = std::max(0, cx - HALF); x <= std::min(WIDTH - 1, cx + HALF); x++) {
            const uint8_t* p = &SCREEN[(static_cast<size_t>(y) * WIDTH + x) * 4];
            m.R += p[0], m.G += p[1], m.B += p[2];
            n++;
        }
    if (n > 0) m.R /= n, m.G /= n, m.B /= n;
    return m;
}

// The colour sprite S shows over black around its centre, over as many of its pixels as the
// screen square covers, tinted by COLOR (its alpha included).
RGBTYP sprite_mean(int32_t S, double TEXELPX, int HALF, const COLORTYP& COLOR) {
    RGBTYP m;
    if (!in_table(S, SPRITEN)) return m;
    const SPRITETYP& SP = SPRITELIST[S];
    if (SP.DATA[0] == nullptr || SP.BPP < 3) return m;
    const int half = std::max(1, static_cast<int>(std::lround((HALF + 0.5) / std::max(TEXELPX, 1e-6))));
    int n = 0;
    for (int y = std::max(0, SP.H / 2 - half); y <= std::min(SP.H - 1, SP.H / 2 + half); y++)
        for (int x = std::max(0, SP.B / 2 - half); x <= std::min(SP.B - 1, SP.B / 2 + half); x++) {
            const uint8_t* p = SP.DATA[0] + (static_cast<size_t>(y) * SP.B + x) * SP.BPP;
            const double a = SP.BPP == 4 ? p[3] / 255.0 : 1.0;
            m.B += p[0] * a, m.G += p[1] * a, m.R += p[2] * a;
            n++;
        }
    if (n > 0) m.R /= n, m.G /= n, m.B /= n;
    m.R *= COLOR.R * COLOR.A, m.G *= COLOR.G * COLOR.A, m.B *= COLOR.B * COLOR.A;
    return m;
}

// What a ship's look shows at its centre: its sprite, and over it its damage look.
RGBTYP look_mean(const SHOWNSHIPTYP& S, int HALF) {
    RGBTYP m = sprite_mean(S.LOOK.SPRITE, S.TEXELPX, HALF, S.LOOK.COLOR);
    if (in_table(S.LOOK.DAMAGESPRITE, SPRITEN) && S.LOOK.DAMAGEALPHA > 0) {
        COLORTYP c = S.LOOK.COLOR;
        c.A = 1;
        const RGBTYP d = sprite_mean(S.LOOK.DAMAGESPRITE, S.TEXELPX, HALF, c);
        const double a = S.LOOK.DAMAGEALPHA;
        m.R = m.R * (1 - a) + d.R * a, m.G = m.G * (1 - a) + d.G * a, m.B = m.B * (1 - a) + d.B * a;
    }
    return m;
}

class ToolMissionGl : public DemoPlay {
public:
    static void SetUpTestSuite() {
        DemoPlay::SetUpTestSuite();
        if (!tree.loaded) return;
        IMAGE_GLBUILD(nullptr);
        GET_CAMPAIGNS(0);
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        ASSERT_GE(SYSCAMPAIGN, 0);
        standing_state();
        MISSIONHOOKS.CONTROL_MISSIONSCOPE = run_until_kept;
        MISSIONHOOKS.DRAW_SCENE = draw_and_keep;
        fake_ticks = 1000;
        TIMERHOOKS.tick_source = next_tick;
        MYRANDOMHOOKS.clock_seed_source = fixed_seed;
        frame = FRAMETYP{};
        start_ms = 0;
        // The program plays its tool missions with the line of sight's shade off, as every
        // front-end mission (the main loop blocks it from its start).
        VIEWSHADOWBLOCKED = true;
    }
    void TearDown() override {
        VIEWSHADOWBLOCKED = false;
        DemoPlay::TearDown();
    }
};

TEST_F(ToolMissionGl, ShipsShowTheirSpritesAtTheirViewPlacesWhileTheWholeShowIsOnScreen) {
    LOAD_MISSIONCEM(SYSCAMPAIGN, TOOLEPISODE, 0);
    ASSERT_FALSE(ISERROR()) << error_message();
    GAME(M_DEMO);
    ASSERT_FALSE(ISERROR()) << error_message();
    ASSERT_TRUE(frame.KEPT) << "no frame was drawn";
    save_bmp(frame.SCREEN, std::string(KR_BINARY_DIR) + "/screenshots/tool_mission.bmp");

    SCOPED_TRACE("frame at " + std::to_string(frame.GAMEMS) + " ms");
    EXPECT_TRUE(frame.SEEN.BEAM) << "a ship firing a beam";
    EXPECT_TRUE(frame.SEEN.TOWEDROCK) << "a rock on the tow line";
    EXPECT_TRUE(frame.SEEN.TRAIL) << "a rocket trail";
    EXPECT_TRUE(frame.SEEN.HAZE) << "a see-through passive";
    EXPECT_TRUE(frame.SEEN.MIRRORED) << "a mirrored ship";
    EXPECT_EQ(frame.STENCILMARKS, 0) << "the lights' stencil marks are cleared after each";
    // The show reaches the field's edge in the screen's corners: black beyond, a glow inside.
    EXPECT_GT(frame.BEYOND, 100);
    EXPECT_EQ(frame.BEYONDLIT, 0) << "space beyond the warp field's band is black";
    EXPECT_GT(frame.BAND, 20);
    EXPECT_GT(frame.BANDLIT, frame.BAND / 2) << "the band glows";
    // In front of the turret its search light's green-white.
    ASSERT_TRUE(frame.SEARCHLIGHT);
    const RGBTYP cone = screen_mean(frame.SCREEN, frame.LIGHTSX, frame.LIGHTSY, 2);
    EXPECT_GT(cone.G, 40) << "at " << frame.LIGHTSX << ", " << frame.LIGHTSY;
    EXPECT_GT(cone.G, cone.R + 15);
    EXPECT_GT(cone.G, cone.B + 15);

    // The player's ship at the view centre, both turrets and the raiders around it.
    EXPECT_GE(frame.SHIPS.size(), 4u);
    for (const SHOWNSHIPTYP& s : frame.SHIPS) {
        SCOPED_TRACE(s.MODEL + " at " + std::to_string(s.SX) + ", " + std::to_string(s.SY));
        ASSERT_TRUE(in_table(s.LOOK.SPRITE, SPRITEN));
        constexpr int HALF = 1;
        const RGBTYP framed = screen_mean(frame.SCREEN, s.SX, s.SY, HALF);
        EXPECT_GT(framed.R + framed.G + framed.B, 90) << "the black of space shows, not the ship";
        const RGBTYP got = screen_mean(frame.SHIPSONLY, s.SX, s.SY, HALF);
        const RGBTYP want = look_mean(s, HALF);
        // The screen's pixels blend a few of the sprite's (mipmaps, filtering): near, not equal.
        EXPECT_NEAR(got.R, want.R, 40);
        EXPECT_NEAR(got.G, want.G, 40);
        EXPECT_NEAR(got.B, want.B, 40);
    }
}

}  // namespace
