// The scene's decisions, recorded instead of drawn: which passes run by mode, phase and view;
// the developer switch that stops before the cover; a drawing that changes nothing of the world;
// where the fade pages stand while they scroll; the break-off hint and its length.
#include "render/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/drawx_recorder.h"
#include "framework/fontx.h"
#include "framework/fontx_fake.h"
#include "framework/imagex.h"
#include "framework/myinput.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/gamectrl.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/namelists.h"
#include "model/play.h"
#include "world/testworld.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// Each hook draws a display list of its own number, so the recording holds the passes in the
// order they ran, among the scene's own drawing.
constexpr uint32_t PASSLIST = 9000;
// Indexed by the pass number, so the order here must match the numbers plugged in by SetUp:
// frame() turns list 9004 into entry 4, "viewshadow". A name out of place would mislabel a pass
// without failing to compile.
const char* const PASSNAMES[] = {"bgobjs",  "backmarks",  "levels",       "warpfield", "viewshadow", "quadrants",
                                 "courses", "frontmarks", "frontdisplay", "mapmarks",  "edgeobjs",   "message"};
template <uint32_t K>
void pass() {
    draw_backend.CALLLIST(PASSLIST + K);
}

constexpr uint32_t CURSORTEX = 777;  // the texture of the cursor's sprite, drawn in a run of sprites
// The numbers the two fake fonts are made with. A recorded text carries its font's number as its
// texture, so they must differ from CURSORTEX, which texts() filters out, and stay out of the
// range 9000 to 9011 that frame() reads as passes.
constexpr uint32_t FONT0LIST = 1000, FONT1LIST = 2000;

struct Scene : TestWorld {
    drawrec::Recorder rec;
    int32_t ship = NONE;

    void SetUp() override {
        TestWorld::SetUp();
        reset_scene();
        SCENEHOOKS.DRAW_BGOBJS = pass<0>;
        SCENEHOOKS.DRAW_BACKOBJMARKS = pass<1>;
        SCENEHOOKS.DRAW_LEVELS = pass<2>;
        SCENEHOOKS.DRAW_WARPFIELD = pass<3>;
        SCENEHOOKS.DRAW_VIEWSHADOW = pass<4>;
        SCENEHOOKS.DRAW_QUADRANTS = pass<5>;
        SCENEHOOKS.DRAW_COURSES = pass<6>;
        SCENEHOOKS.DRAW_FRONTOBJMARKS = pass<7>;
        SCENEHOOKS.DRAW_FRONTDISPLAY = pass<8>;
        SCENEHOOKS.DRAW_MAPOBJMARKS = pass<9>;
        SCENEHOOKS.DRAW_EDGEOBJS = pass<10>;
        SCENEHOOKS.DRAW_MESSAGE = pass<11>;

        I_TARGET_CURSOR = add_plain_sprite(32, 32);
        // The sprite gets a texture number of its own, since a recorded batch of quads does not
        // say what it shows: frame() and cursor_place() know the cursor by the texture bound
        // before it.
        SPRITELIST[I_TARGET_CURSOR].ID = CURSORTEX;
        fonts();
        view();
        ship = enter_object(SHIP, 0, 0, 100);
        // Any other value here counts as docking and takes the HUD away, as the docking case below
        // does with 3.
        IOBJS[ship].ship.GUIDINGOBJ = NONE;
        VIEW.REFOBJ = ship;
        playing();
    }
    // What the tests change are globals that outlive the fixture, so they are put back here for
    // the next test. The base class comes last, in reverse of SetUp.
    void TearDown() override {
        reset_scene();
        I_TARGET_CURSOR = NONE;
        reset_fontx();
        reset_kormain_play();
        for (bool& f : INFOFLAG) f = false;
        GAMEMODE = M_INACTIVE;
        PLAY.GAMEPAUSED = 0;
        PLAY.AUTOPILOT = 0;
        CURSORRUDDERMODE = false;
        MOUSEX = MOUSEY = 0;
        reset_keybindings();
        TestWorld::TearDown();
    }

    // Font 0 40 and font 1 60 pixels high, so 20 and 30 at the scenes' half scale; every glyph
    // 10 wide, 5 at half scale.
    static void fonts() {
        reset_fontx();
        for (int nr = 0; nr < 2; nr++) {
            fake_font(nr, nr == 0 ? FONT0LIST : FONT1LIST);
            FONTS[nr].FONTABSH = nr == 0 ? 40 : 60;
            for (int16_t& w : FONTS[nr].FONTDAT) w = 10;
        }
    }
    // The drawn, current and chosen zoom are all 1, so the zoom is at rest. That matters for the
    // markers: a ZOOMCUR of 0.999 against the step's 1 already counts as a glide and drops them.
    static void view() {
        VIEW.W = 960;
        VIEW.H = 600;
        VIEW.CX = 480;
        VIEW.CY = 300;
        VIEW.ZOOMDRAW = VIEW.ZOOMCUR = VIEW.ZOOMSTEP[5] = 1;
        VIEW.ZOOMSET = 5;
    }
    // A level being played, nothing on the way: the full HUD.
    static void playing() {
        GAMEMODE = M_ACTION;
        PLAY.INGAMESTATE = IGS_RUNNING;
        MISSION.RUN.OUTCOME = 0;
        PLAY.FREECAMERAMODE = 0;
        PLAY.GAMEPAUSED = 0;
        PLAY.AUTOPILOT = 0;
        CURSORRUDDERMODE = false;
        PLAY.WARPFIELDBLOCKED = true;  // its beat has a test of its own
    }

    // The passes of one frame in order, with the scene's clear, target cursor and corner frame
    // named among them.
    std::string frame() {
        // Without this the operations of earlier frames would stay in the recording and be named
        // again.
        rec.clear();
        DECIDE_SHOWN();  // as the mission frame does before the scene
        DRAW_SCENE();
        std::string out;
        // The texture bound last, carried along the walk because a QUADS operation is judged by
        // the BIND before it.
        uint32_t bound = 0;
        for (const drawrec::Op& o : rec.ops) {
            std::string name;
            if (o.kind == drawrec::BIND) bound = o.n;
            if (o.kind == drawrec::CLEAR) name = "clear";
            if (o.kind == drawrec::QUADS && bound == CURSORTEX) name = "cursor";
            // With twelve names this accepts lists 9000 to 9011; the upper bound keeps the index
            // below inside PASSNAMES.
            if (o.kind == drawrec::CALLLIST && o.n >= PASSLIST && o.n < PASSLIST + std::size(PASSNAMES))
                name = PASSNAMES[o.n - PASSLIST];
            // The corner frame has no hook, so it is known by its turn of 45 degrees. Another
            // rotation by exactly 45 in the scene would show up as a second "frame" in the
            // expected strings.
            if (o.kind == drawrec::ROTATE && o.a == 45) name = "frame";
            if (!name.empty()) out += (out.empty() ? "" : " ") + name;
        }
        return out;
    }
};

// A change to the playing state and the passes expected after it, as frame() spells them: in
// drawing order, parted by single blanks.
struct PASSCASE {
    std::string what;
    // A plain function pointer, so the lambdas cannot capture. The docking case therefore reaches
    // the ship through VIEW.REFOBJ instead of the fixture's member.
    void (*setup)();
    std::string drawn;
};

TEST_F(Scene, PassesByModePhaseAndView) {
    const std::vector<PASSCASE> cases = {
        {"playing", [] {}, "clear bgobjs backmarks levels viewshadow frontmarks cursor frontdisplay"},
        {"a zoom glide: no markers", [] { VIEW.ZOOMCUR = 0.999; },
         "clear bgobjs levels viewshadow cursor frontdisplay"},
        {"paused: no cursor, the rest stays", [] { PLAY.GAMEPAUSED = BRIGD; },
         "clear bgobjs backmarks levels viewshadow frontmarks frontdisplay"},
        {"rudder steering: no cursor", [] { CURSORRUDDERMODE = true; },
         "clear bgobjs backmarks levels viewshadow frontmarks frontdisplay"},
        {"autopilot: no cursor", [] { PLAY.AUTOPILOT = 2; },
         "clear bgobjs backmarks levels viewshadow frontmarks frontdisplay"},
        {"docking: no HUD", [] { IOBJS[VIEW.REFOBJ].ship.GUIDINGOBJ = 3; }, "clear bgobjs levels viewshadow"},
        {"the player's ship is gone: no HUD", [] { MISSION.RUN.OUTCOME = -3; }, "clear bgobjs levels viewshadow"},
        {"the closing sequence: no HUD", [] { PLAY.INGAMESTATE = IGS_FINAL; }, "clear bgobjs levels viewshadow"},
        {"the opening sequence: no HUD", [] { PLAY.INGAMESTATE = IGS_INITIAL; }, "clear bgobjs levels viewshadow"},
        {"free camera: the frame and the map marks", [] { PLAY.FREECAMERAMODE = 1; },
         "clear bgobjs levels viewshadow frame mapmarks edgeobjs"},
        {"free camera while paused, zoom gliding",
         [] {
             // Neither the pause nor the glide (2 against a step of 1) may remove anything here:
             // the expected passes equal those of the free camera case before it.
             PLAY.FREECAMERAMODE = 1;
             PLAY.GAMEPAUSED = BRIGD;
             VIEW.ZOOMCUR = 2;
         },
         "clear bgobjs levels viewshadow frame mapmarks edgeobjs"},
        {"self-running mission: its messages", [] { GAMEMODE = M_DEMO; }, "clear bgobjs levels viewshadow message"},
        {"self-running mission, opening",
         [] {
             GAMEMODE = M_DEMO;
             PLAY.INGAMESTATE = IGS_INITIAL;
         },
         "clear bgobjs levels viewshadow"},
        {"menu over the mission: no HUD", [] { GAMEMODE = M_DIALOG; }, "clear bgobjs levels viewshadow"},
        {"grid and courses instead of the decorations", [] { INFOFLAG[9] = true; },
         "clear backmarks levels viewshadow quadrants courses frontmarks cursor frontdisplay"},
        {"the warp field drawn unless blocked", [] { PLAY.WARPFIELDBLOCKED = false; },
         "clear bgobjs backmarks levels warpfield viewshadow frontmarks cursor frontdisplay"},
    };
    // Each case starts from the same state. The guiding object and the info flags are reset by
    // hand, because playing() and view() do not touch them and a docking or grid case would
    // otherwise leak into the next ones.
    for (const PASSCASE& c : cases) {
        playing();
        view();
        IOBJS[ship].ship.GUIDINGOBJ = NONE;
        for (bool& f : INFOFLAG) f = false;
        c.setup();
        EXPECT_EQ(frame(), c.drawn) << c.what;
    }
}

// Where the cursor's quad is drawn: its centre and the turn of its lower edge (left to right).
struct PLACED {
    // The fields start as NAN, so if no cursor was drawn every EXPECT_NEAR on them fails, since a
    // comparison with NAN is never true.
    double x = NAN, y = NAN, angle = NAN;
};
// Finds the first four-cornered quad batch drawn with the cursor's texture and carries its corners
// through the matrix in force at that operation, which gives screen coordinates however the scene
// split the work between translation, rotation and corners.
PLACED cursor_place(const drawrec::Recorder& R) {
    uint32_t bound = 0;
    for (size_t i = 0; i < R.ops.size(); i++) {
        if (R.ops[i].kind == drawrec::BIND) bound = R.ops[i].n;
        if (R.ops[i].kind != drawrec::QUADS || bound != CURSORTEX || R.ops[i].corners.size() != 4) continue;
        const drawrec::Matrix m = R.matrix_at(i);
        const std::vector<QUADVERTEX>& v = R.ops[i].corners;
        // Corners 0 and 2 lie opposite each other, so their midpoint is the centre, whatever the
        // turn.
        const drawrec::Point c = drawrec::apply(m, (v[0].X + v[2].X) / 2.0, (v[0].Y + v[2].Y) / 2.0);
        const drawrec::Point l = drawrec::apply(m, v[1].X, v[1].Y), r = drawrec::apply(m, v[2].X, v[2].Y);
        // The direction from corner 1 to corner 2, in degrees. atan2 gives -180 to 180, so a
        // negative result is lifted by a full turn: -20 becomes 340, the form the cases are
        // written in.
        double a = std::atan2(r.y - l.y, r.x - l.x) * 180 / 3.14159265358979323846;
        if (a < 0) a += 360;
        return {c.x, c.y, a};
    }
    return {};
}

TEST_F(Scene, TargetCursorAtThePointerTurnedToTheWantedHeading) {
    struct CASE {
        std::string what;
        // The expected angle is the wanted heading, or the ship's own angle if that is NOLINK,
        // minus the viewport's: 30 - 50 = -20, which is 340, and 100 - 20 = 80.
        double debit, angle, anglevp, want;
    };
    const std::vector<CASE> cases = {
        {"wanted heading", 30, 100, 0, 30},
        {"less the viewport's turn, brought above 0", 30, 100, 50, 340},
        {"no wanted heading: the ship's own", NOLINK, 100, 20, 80},
    };
    // The view's centre is 480, 300 and screen y counts upward, so the cursor is due at 480 + 40 =
    // 520 and 300 - (-100) = 400.
    MOUSEX = 40;    // right of the centre
    MOUSEY = -100;  // above it (the pointer counts downward)
    for (const CASE& c : cases) {
        IOBJS[ship].DEBITANGLE = c.debit;
        IOBJS[ship].ANGLE = c.angle;
        VIEW.ANGLEVP = c.anglevp;
        frame();
        const PLACED p = cursor_place(rec);
        // the corners are floats
        EXPECT_NEAR(p.x, 520, 1e-3) << c.what;
        EXPECT_NEAR(p.y, 400, 1e-3) << c.what;
        EXPECT_NEAR(p.angle, c.want, 1e-2) << c.what;
    }
}

// ---- cover, texts, hint ----

// One text drawn by PUT_TEXT_OUTLINE: its font, place and letters.
struct TEXTDRAWN {
    uint32_t font;
    double x, y;
    std::string text;
    // Compares the coordinates exactly, which works because texts() rounds them to whole pixels
    // and the expected values are whole numbers.
    bool operator==(const TEXTDRAWN&) const = default;
};
// Lets a failed comparison print the texts in readable form instead of raw bytes.
std::ostream& operator<<(std::ostream& S, const TEXTDRAWN& T) {
    return S << "{" << T.font << " " << T.x << " " << T.y << " \"" << T.text << "\"}";
}

// Lists the texts in drawing order, one entry for each outlined text with its halo copies folded
// in. The place is that of the letters themselves, not of a halo copy. A title is drawn as two
// texts and so appears twice.
std::vector<TEXTDRAWN> texts(const drawrec::Recorder& R) {
    std::vector<TEXTDRAWN> out;
    for (const drawrec::RecordedText& t : drawrec::recorded_texts(R))
        if (t.texture != CURSORTEX)  // the cursor's sprite is a batch of quads too
            out.push_back(TEXTDRAWN{t.texture, std::round(t.own().x), std::round(t.own().y), t.text});
    return out;
}

// Counts the quad primitives. In the closing sequence the HUD and its cursor are absent, so what
// remains to be counted is the cover.
int quads(const drawrec::Recorder& R) {
    int n = 0;
    for (const drawrec::Primitive& p : R.primitives()) n += p.mode == DM_QUADS;
    return n;
}

void set_lettering(int32_t LINE, const std::string& TEXT) {
    if (LETTERINGLIST.N <= LINE) GET_STRINGLIST(LETTERINGLIST, LINE + 1 - LETTERINGLIST.N, true);
    LETTERINGLIST.LIST[static_cast<size_t>(LINE)] = TEXT;
}

// Adds what the break-off hint needs: the word "Cancel" at a known line and a named menu key. The
// hint then reads "Pad start = Cancel" unless a test changes the parts.
struct Fades : Scene {
    int32_t saved_cancel = 0;
    COLORTYP saved_lettering{}, saved_edge{};
    void SetUp() override {
        Scene::SetUp();
        saved_lettering = C_LETTERING;
        saved_edge = C_OUTLINE_EDGE;
        saved_cancel = IL_CANCEL;
        IL_CANCEL = 3;
        set_lettering(IL_CANCEL, "Cancel");
        NONKBDKEYNAMES[30] = "Pad start";
        // Key codes from FIRSTNONKBDINDEX on are looked up in NONKBDKEYNAMES, so the offset 30
        // must be the same in both lines. Row 0 is the one used while STEERINGDEVICE is 0.
        GAMECTRLKEY[0][GAMECTRL_MENU] = FIRSTNONKBDINDEX + 30;
    }
    void TearDown() override {
        NONKBDKEYNAMES[30].clear();
        FREE_STRINGLIST(LETTERINGLIST);
        IL_CANCEL = saved_cancel;
        C_LETTERING = saved_lettering;
        C_OUTLINE_EDGE = saved_edge;
        Scene::TearDown();
    }
    // Fills a page from pairs of class and text. The line count is set from the list, so lines
    // left over from a longer page no longer count. The list must fit the arrays of PLAY.
    static void page(int32_t P, const std::vector<std::pair<int32_t, std::string>>& LINES) {
        PLAY.FADETEXTN[P] = static_cast<int32_t>(LINES.size());
        for (size_t i = 0; i < LINES.size(); i++) {
            PLAY.FADETEXTCLASS[P][i] = LINES[i].first;
            PLAY.FADETEXT[P][i] = LINES[i].second;
        }
    }
    // The closing sequence after a key press: cover, a page and the hint all due.
    static void closing() {
        // Makes everything due at once, so that a test switches off what it does not look at.
        // GAMEMODE and the mission's outcome are not set here; a test that changes them between
        // calls has to restore them itself.
        PLAY.INGAMESTATE = IGS_FINAL;
        PLAY.FADESTATE = FINAL_FADEWAIT_PRECOVER;
        PLAY.ABORTKEYPRESS = true;
        PLAY.FADINGCOVER = PLAY.FADINGTEXT = true;
        PLAY.FADEVAL_COVER = 0.5;
        PLAY.FADEVAL_TEXT = 1;
        PLAY.FADEPAGECUR = 0;
        PLAY.FADESCROLL = 0;
        page(0, {{1, "WON"}});
        // The hint tests switch the pages off, yet expect font 0 with letters 5 wide, so the font
        // has to stand like this before the frame.
        SELECT_FONT(0);  // as the texts leave it
        CHANGE_FONT(0.5, 0.5);
    }
};

TEST_F(Fades, DeveloperSwitchStopsBeforeCoverTextsAndHint) {
    closing();
    frame();
    // This first frame proves that the cover and texts are really due; without it the empty result
    // after the switch would show nothing.
    EXPECT_EQ(quads(rec), 1) << "the cover";
    ASSERT_EQ(texts(rec).size(), 3u) << "title twice, the hint once";
    INFOFLAG[10] = true;
    frame();
    EXPECT_EQ(quads(rec), 0);
    EXPECT_TRUE(texts(rec).empty());
}

TEST_F(Fades, CoverSpansTheScreenInBlackAtItsOpacity) {
    closing();
    // With the texts and the hint off, the cover is the single primitive left, which the size
    // check below relies on.
    PLAY.FADINGTEXT = PLAY.ABORTKEYPRESS = false;
    PLAY.FADEVAL_COVER = 0.25;
    frame();
    const std::vector<drawrec::Primitive> p = rec.primitives();
    ASSERT_EQ(p.size(), 1u);
    ASSERT_EQ(p[0].v.size(), 4u);
    // Taking the extremes keeps the check independent of the order in which the corners are given.
    double minx = 1e9, maxx = -1e9, miny = 1e9, maxy = -1e9;
    for (const drawrec::Vertex& v : p[0].v) {
        minx = std::min(minx, v.x), maxx = std::max(maxx, v.x);
        miny = std::min(miny, v.y), maxy = std::max(maxy, v.y);
        EXPECT_EQ(v.color.R, 0);
        EXPECT_FLOAT_EQ(v.color.A, 0.25f);
    }
    EXPECT_EQ(minx, 0);
    EXPECT_EQ(miny, 0);
    EXPECT_EQ(maxx, 960);
    EXPECT_EQ(maxy, 600);
    // Untextured, and texturing on again for what follows.
    ASSERT_GE(rec.count(drawrec::TEXTURING), 2);
    // Walks backwards to the last change of texturing, which must have switched it on. Left off,
    // the sprites and letters drawn after the cover would come out as plain areas.
    for (auto it = rec.ops.rbegin(); it != rec.ops.rend(); ++it)
        if (it->kind == drawrec::TEXTURING) {
            EXPECT_EQ(it->a, 1.0);
            break;
        }
}

TEST_F(Fades, PagesScrollUpTogether) {
    // Page 0: a title (31 high), two lines (20 each) and a line of no class that keeps font 0:
    // 91, half of it truncated to 45.  Page 1: one line of 20.  A screen 601 high, so the
    // scroll offsets truncate as well, toward zero: 0.5 x 601 is 300 either way.
    struct CASE {
        // The page on show and how far it still has to come: at scroll 1 it is a whole screen
        // below its place, at 0 it has arrived. The page before it moves ahead by the same offset
        // and is a screen above its place at the end.
        int32_t cur;
        double scroll;
        std::vector<TEXTDRAWN> want;
    };
    const uint32_t F0 = FONT0LIST, F1 = FONT1LIST;
    // The texts of page 0 with its top edge at TOP. Each y is the lower edge of a line: 31 for the
    // title, then 20 more for each normal line. Each x is 480 less half the width, so TITLE with
    // 25 gives 480 - 12 = 468. The line of class 7 is missing because it takes up height but is
    // not drawn.
    auto page0 = [=](double TOP) {
        return std::vector<TEXTDRAWN>{{F1, 468, TOP - 31, "TITLE"},
                                      {F1, 468, TOP - 31, "TITLE"},
                                      {F0, 470, TOP - 51, "ABCD"},
                                      {F0, 475, TOP - 71, "XY"}};
    };
    // The page on show is expected first and the one before it second; the comparison of the
    // vectors is sensitive to that order.
    auto with = [](std::vector<TEXTDRAWN> A, const std::vector<TEXTDRAWN>& B) {
        A.insert(A.end(), B.begin(), B.end());
        return A;
    };
    // For page 1 at scroll 0.5 the new page's line is at 300 + 10 - 300 - 20 = -10, still below
    // the screen's edge, while page 0 has its top at 300 + 45 + 300 = 645. Page 0 has no page
    // before it, so its cases expect its own lines alone.
    const std::vector<CASE> cases = {
        {0, 1, page0(300 + 45 - 601)},
        {0, 0.5, page0(300 + 45 - 300)},
        {0, 0, page0(300 + 45)},
        {1, 1, with({{F0, 470, 300 + 10 - 601 - 20, "NEXT"}}, page0(300 + 45))},
        {1, 0.5, with({{F0, 470, 300 + 10 - 300 - 20, "NEXT"}}, page0(300 + 45 + 300))},
        {1, 0, with({{F0, 470, 300 + 10 - 20, "NEXT"}}, page0(300 + 45 + 601))},
    };
    closing();
    PLAY.FADINGCOVER = PLAY.ABORTKEYPRESS = false;
    VIEW.H = 601;
    // At half scale 62 gives a title 31 high, which makes the page's height odd and so brings the
    // truncation into play.
    FONTS[1].FONTABSH = 62;
    page(0, {{1, "TITLE"}, {0, "ABCD"}, {0, "XY"}, {7, "HIDDEN"}});
    page(1, {{0, "NEXT"}});
    for (const CASE& c : cases) {
        PLAY.FADEPAGECUR = c.cur;
        PLAY.FADESCROLL = c.scroll;
        frame();
        EXPECT_EQ(texts(rec), c.want) << "page " << c.cur << " at scroll " << c.scroll;
    }
}

TEST_F(Fades, PageHeightsByClass) {
    // Class 1 measures in font 1 (30) and class 0 in font 0 (20). Class 9 chooses no font, so its
    // line takes the height of the line before it, here 20.
    page(0, {{1, "A"}, {0, "B"}, {9, "C"}});
    page(1, {{9, "A"}, {1, "B"}, {9, "C"}});
    SELECT_FONT(0);
    EXPECT_EQ(CALC_TEXTHEIGHT(0), 30 + 20 + 20);
    SELECT_FONT(1);  // a first line of no class keeps the font in use
    EXPECT_EQ(CALC_TEXTHEIGHT(1), 30 + 30 + 30);
    // Selected anew because measuring a page changes the font in use: page 1 leaves font 1 behind,
    // and its first line would again count 30 instead of 20.
    SELECT_FONT(0);
    EXPECT_EQ(CALC_TEXTHEIGHT(1), 20 + 30 + 30);
}

TEST_F(Fades, TitleLinesAreHaloedAndTheFontIsLeftAtFontZeroHalfScale) {
    closing();
    PLAY.FADINGCOVER = PLAY.ABORTKEYPRESS = false;
    PLAY.FADEVAL_TEXT = 0.5;
    page(0, {{1, "T"}, {0, "n"}});
    C_OUTLINE_EDGE = COLORTYP{0.1f, 0.2f, 0.3f, 1};
    frame();
    // Each outlined text's edge colour, then its text colour, in order.
    std::vector<COLORTYP> colors;
    // The first copy of an outlined text carries the edge colour and its own copy the letters'
    // colour. Two texts for the title and one for the normal line make the six entries.
    for (const drawrec::RecordedText& t : drawrec::recorded_texts(rec)) {
        colors.push_back(t.copies.front().color);
        colors.push_back(t.own().color);
    }
    ASSERT_EQ(colors.size(), 6u);
    auto same = [](COLORTYP A, COLORTYP B) { return A.R == B.R && A.G == B.G && A.B == B.B && A.A == B.A; };
    // The alpha of each is FADEVAL_TEXT, 0.5, so halo and letters fade together; the edge keeps
    // the colour of C_OUTLINE_EDGE but not its alpha of 1.
    const COLORTYP edge{0.1f, 0.2f, 0.3f, 0.5f}, soft{0.5f, 0.5f, 0.5f, 0.5f}, white{1, 1, 1, 0.5f};
    EXPECT_TRUE(same(colors[0], edge) && same(colors[1], edge)) << "the title's dark halo";
    EXPECT_TRUE(same(colors[2], soft) && same(colors[3], white)) << "the title over it";
    EXPECT_TRUE(same(colors[4], edge) && same(colors[5], soft)) << "a normal line, grey";
    EXPECT_EQ(CURFONT, 0);
    EXPECT_EQ(FONTH, 20);
}

TEST_F(Fades, BreakOffHintWhenItCanBeBrokenOff) {
    struct CASE {
        std::string what;
        void (*setup)();
        bool shown;
        COLORTYP color;
    };
    C_LETTERING = COLORTYP{0.7f, 0.8f, 0.9f, 1};
    // Each setup runs on top of closing(), so a case names just what differs from a closing
    // sequence that a key has broken into. The colour of a case without a hint is not looked at.
    const std::vector<CASE> cases = {
        {"closing sequence after a key", [] {}, true, C_YELLOW},
        {"closing sequence, no key yet", [] { PLAY.ABORTKEYPRESS = false; }, false, {}},
        {"closing sequence, cover fading in", [] { PLAY.FADESTATE = FINAL_FADEIN_COVER; }, false, {}},
        {"running level", [] { PLAY.INGAMESTATE = IGS_RUNNING; }, false, {}},
        {"self-running mission after a key",
         [] {
             GAMEMODE = M_DEMO;
             PLAY.INGAMESTATE = IGS_RUNNING;
         },
         true, C_LETTERING},
        {"self-running mission in its end phase",
         [] {
             GAMEMODE = M_DEMO;
             PLAY.FADESTATE = FINAL_FADEIN_COVER;
         },
         true, C_LETTERING},
        {"self-running mission broken off",
         [] {
             GAMEMODE = M_DEMO;
             MISSION.RUN.OUTCOME = 2;
         },
         false,
         {}},
        {"menu over the mission", [] { GAMEMODE = M_DIALOG; }, false, {}},
    };
    for (const CASE& c : cases) {
        // closing() comes before the setup, and the mode and outcome are restored with it, because
        // earlier cases change both.
        closing();
        GAMEMODE = M_ACTION;
        MISSION.RUN.OUTCOME = 0;
        // With cover and pages off, the hint is the one text that can be found, so the count is 1
        // or 0.
        PLAY.FADINGCOVER = PLAY.FADINGTEXT = false;
        c.setup();
        frame();
        const std::vector<TEXTDRAWN> t = texts(rec);
        ASSERT_EQ(t.size(), c.shown ? 1u : 0u) << c.what;
        if (!c.shown) continue;
        // "Pad start = Cancel", 18 letters of 5: centred, half of font 0's 20 above the bottom.
        EXPECT_EQ(t[0], (TEXTDRAWN{FONT0LIST, 480 - 45, 10, "Pad start = Cancel"})) << c.what;
        // The letters of the hint are drawn last, over their halo, so the last colour set in the
        // frame is theirs.
        const drawrec::Op* last = nullptr;
        for (const drawrec::Op& o : rec.ops)
            if (o.kind == drawrec::COLOR) last = &o;
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->color.G, c.color.G) << c.what;
    }
}

TEST_F(Fades, HintIsCutTo255Characters) {
    closing();
    PLAY.FADINGCOVER = PLAY.FADINGTEXT = false;
    set_lettering(IL_CANCEL, std::string(300, 'c'));
    frame();
    const std::vector<TEXTDRAWN> t = texts(rec);
    ASSERT_EQ(t.size(), 1u);
    // "Pad start = " takes 12 characters, so 243 of the 300 letters remain.
    EXPECT_EQ(t[0].text, "Pad start = " + std::string(255 - 12, 'c'));
}

TEST_F(Fades, HintNamesTheMenuKeyOfTheSteeringDevicesRow) {
    closing();
    PLAY.FADINGCOVER = PLAY.FADINGTEXT = false;
    NONKBDKEYNAMES[31] = "Pad menu";
    GAMECTRLKEY[1][GAMECTRL_MENU] = FIRSTNONKBDINDEX + 31;
    JOYSTICKN = 1;
    JOYSTICKLIST[0].CONFIGINDEX = 0;
    // Device 1 is the first joystick, JOYSTICKLIST[0], and its CONFIGINDEX of 0 leads to row 1 of
    // the key table. Row 0 still holds "Pad start", so reading the wrong row would show in the
    // text.
    STEERINGDEVICE = 1;
    frame();
    // Put back before the checks, since a failing ASSERT leaves the test at once and TearDown does
    // not reset these.
    STEERINGDEVICE = 0;
    JOYSTICKN = 0;
    NONKBDKEYNAMES[31].clear();
    const std::vector<TEXTDRAWN> t = texts(rec);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, "Pad menu = Cancel");
}

// ---- what the drawing leaves alone ----

// The scene only draws: a frame due for the warp field's beat, paused or not, draws the field
// and leaves its beat, the view fields and the objects as they were (the world's frame runs
// them).
TEST_F(Scene, DrawingLeavesTheWarpBeatAndTheViewFieldsToTheWorldsFrame) {
    PLAY.WARPFIELDBLOCKED = false;
    // Values that a recomputation would not leave standing: the ship is the view's reference
    // object, yet marked as out of view and with a coordinate far outside the screen.
    IOBJS[ship].INVIEW = false;
    IOBJS[ship].XVIEW = 12345;
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        set_game_clock(5000);
        // Set anew in each round, so the paused round starts from the same due beat as the running
        // one.
        PLAY.WARPFIELDCOUNTER = 0;  // forced: a frame's beat would recompute at once
        PLAY.FIRSTSWALLOW = true;
        PLAY.GAMEPAUSED = paused ? BRIGD : 0;
        const double x = IOBJS[ship].X;
        const std::string passes = frame();
        EXPECT_NE(passes.find("warpfield"), std::string::npos) << "drawn every frame";
        EXPECT_EQ(PLAY.WARPFIELDCOUNTER, 0);
        EXPECT_TRUE(PLAY.FIRSTSWALLOW);
        EXPECT_FALSE(IOBJS[ship].INVIEW);
        EXPECT_EQ(IOBJS[ship].XVIEW, 12345);
        EXPECT_EQ(IOBJS[ship].X, x);
    }
}

}  // namespace
