// The drawing primitives and the fonts under our Xvfb, read back pixel by pixel: a sprite's
// orientation, mirror and tint, a feathered quad's coverage, a disc's centre colour, a line,
// glyphs where their advances put them, outlined text, and a scene of the demo data's own
// sprites and fonts, saved as a screenshot for a person to look at.
#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/dialogx.h"
#include "framework/drawx.h"
#include "framework/fontx.h"
#include "framework/imagex.h"
#include "gl_screen.h"
#include "support/krtest.h"

using namespace glscreen;

namespace {

using Pixel = std::array<int, 3>;

Pixel at(const std::vector<uint8_t>& S, int X, int Y) {
    const uint8_t* p = &S[(static_cast<size_t>(Y) * WIDTH + X) * 4];
    return {p[0], p[1], p[2]};
}

bool lit(const std::vector<uint8_t>& S, int X, int Y) {
    Pixel p = at(S, X, Y);
    return p[0] + p[1] + p[2] > 0;
}

void expect_pixel(const std::vector<uint8_t>& S, int X, int Y, Pixel WANT, int TOLERANCE, const char* WHAT) {
    Pixel p = at(S, X, Y);
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(p[c], WANT[c], TOLERANCE) << WHAT << " at " << X << ", " << Y << " channel " << c;
}

// Sprites made piece by piece: 0 is 16 x 8, its left half red and its right half blue; 1 .. 256
// are the glyphs of a test font, each a solid white 4 x 8 block; the glyphs of font 2 are orange
// blocks and those of font 3 grey ones, from the two sets after them; the last two sets are
// white glyphs whose coverage falls off, column by column, to texels without it: white in the
// first of them, black (as the pack's smaller levels have them) in the second.
struct Drawing : testing::Test {
    static uint8_t* level(int W, int H, const std::function<std::array<uint8_t, 4>(int, int)>& BGRA) {
        auto* d = new uint8_t[static_cast<size_t>(W) * H * 4];
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                std::array<uint8_t, 4> p = BGRA(x, y);
                std::copy(p.begin(), p.end(), d + (static_cast<size_t>(y) * W + x) * 4);
            }
        return d;
    }
    static void sprite(int32_t I, int W, int H, uint8_t* DATA) {
        SPRITETYP& s = SPRITELIST[I];
        s = SPRITETYP{};
        s.B = s.B2[0] = W;
        s.H = s.H2[0] = H;
        s.BFAK = s.HFAK = 1;
        s.BPP = 4;
        s.SIZE[0] = W * H * 4;
        s.DATA[0] = DATA;
    }
    static void SetUpTestSuite() {
        IMAGE_EXIT();
        sprite(0, 16, 8, level(16, 8, [](int x, int) {
                   return x < 8 ? std::array<uint8_t, 4>{0, 0, 255, 255} : std::array<uint8_t, 4>{255, 0, 0, 255};
               }));
        for (int c = 0; c < FONTGLYPHN; c++)
            sprite(1 + c, 4, 8, level(4, 8, [](int, int) { return std::array<uint8_t, 4>{255, 255, 255, 255}; }));
        for (int c = 0; c < FONTGLYPHN; c++) {
            sprite(1 + FONTGLYPHN + c, 4, 8, level(4, 8, [](int, int) {
                       return std::array<uint8_t, 4>{0, 128, 255, 255};
                   }));
            sprite(1 + 2 * FONTGLYPHN + c, 4, 8, level(4, 8, [](int, int) {
                       return std::array<uint8_t, 4>{128, 128, 128, 255};
                   }));
            for (uint8_t none : {255, 0})
                sprite(1 + (none ? 3 : 4) * FONTGLYPHN + c, 4, 8, level(4, 8, [none](int x, int) {
                           return x == 0   ? std::array<uint8_t, 4>{255, 255, 255, 255}
                                  : x == 1 ? std::array<uint8_t, 4>{255, 255, 255, 128}
                                           : std::array<uint8_t, 4>{none, none, none, 0};
                       }));
        }
        SPRITEN = 1 + 5 * FONTGLYPHN;
        IMAGE_GLBUILD(nullptr);
        for (int nr = 0; nr < 4; nr++) {
            const int32_t first = nr < 2 ? 1 : 1 + (nr - 1) * FONTGLYPHN;
            for (int c = 0; c < FONTGLYPHN; c++) FONTS[nr].FONTDAT[c] = static_cast<int16_t>(10 * (nr + 1));
            ASSIGN_FONTH(nr, first);
            BUILD_FONT(nr, first);
        }
    }
    static void TearDownTestSuite() {
        FONT_FREE();
        IMAGE_EXIT();
    }
    void SetUp() override {
        standing_state();
        SELECT_FONT(0);
        CHANGE_FONT(1, 1);
    }
};

}  // namespace

TEST_F(Drawing, ASpriteIsCentredMirroredInItsOwnFrameRotatedAndTinted) {
    struct Case {
        double grad;
        bool mirror;
        int redx, redy, bluex, bluey;  // a pixel inside each half, scale 2 round (100, 100)
    };
    const Case cases[] = {
        {0, false, 92, 100, 108, 100},
        {0, true, 108, 100, 92, 100},
        {90, false, 100, 92, 100, 108},  // counter-clockwise: the left half goes down
        {90, true, 100, 108, 100, 92},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.grad) + (c.mirror ? " mirrored" : ""));
        standing_state();
        PUT_SPRITE(0, 100, 100, 2, 2, c.grad, C_WHITE, c.mirror);
        std::vector<uint8_t> s = read_screen();
        expect_pixel(s, c.redx, c.redy, {255, 0, 0}, 2, "red half");
        expect_pixel(s, c.bluex, c.bluey, {0, 0, 255}, 2, "blue half");
        // 32 x 16 at scale 2, round the centre
        const bool wide = c.grad == 0;
        EXPECT_TRUE(lit(s, wide ? 84 : 92, wide ? 92 : 84));
        EXPECT_FALSE(lit(s, wide ? 83 : 91, wide ? 91 : 83));
        EXPECT_FALSE(lit(s, wide ? 116 : 108, wide ? 108 : 116));
    }
    standing_state();
    PUT_SPRITE(0, 100, 100, 1, 1, 0, COLORTYP{0.5f, 0.5f, 0.5f, 1}, false);
    expect_pixel(read_screen(), 96, 100, {128, 0, 0}, 3, "tinted");
}

TEST_F(Drawing, AQuadOfTenByTenTouchesExactlyTwelveByTwelvePixels) {
    QUAD(300, 110, 310, 100, C_WHITE);
    std::vector<uint8_t> s = read_screen();
    int n = 0;
    for (int y = 90; y < 120; y++)
        for (int x = 290; x < 320; x++) {
            bool inside = x >= 299 && x < 311 && y >= 99 && y < 111;
            EXPECT_EQ(lit(s, x, y), inside) << x << ", " << y;
            n += lit(s, x, y);
        }
    EXPECT_EQ(n, 144);
    expect_pixel(s, 305, 105, {255, 255, 255}, 0, "body");
    expect_pixel(s, 299, 105, {128, 128, 128}, 2, "feathered edge");
    expect_pixel(s, 299, 99, {128, 128, 128}, 2, "mitred corner");
}

TEST_F(Drawing, ADiscHasItsCentreColourInTheMiddleAndALineLightsItsRow) {
    PCIRCLE(500, 100, 30, C_LLRED, C_LLGREEN);
    HLINE(600, 700, 100, C_YELLOW);
    std::vector<uint8_t> s = read_screen();
    expect_pixel(s, 500, 100, {0, 255, 0}, 12, "disc centre");
    Pixel rim = at(s, 527, 100);
    EXPECT_GT(rim[0], 200);
    EXPECT_LT(rim[1], 60);
    EXPECT_FALSE(lit(s, 532, 100));
    int rows = 0;
    for (int y = 97; y <= 103; y++) rows += lit(s, 650, y);
    EXPECT_EQ(rows, 1) << "one pixel thick";
    EXPECT_TRUE(lit(s, 650, 99) || lit(s, 650, 100));
    Pixel line = at(s, 650, lit(s, 650, 100) ? 100 : 99);
    EXPECT_EQ(line[0], 255);
    EXPECT_EQ(line[1], 255);
    EXPECT_EQ(line[2], 0);
    EXPECT_FALSE(lit(s, 595, 100));
    EXPECT_FALSE(lit(s, 705, 100));
}

TEST_F(Drawing, GlyphsStandWhereTheAdvancesPutThem) {
    // Font 0 advances 10, font 1 advances 20; each glyph is 4 x 8.
    CHANGE_FONT(0.5, 0.5);
    EXPECT_EQ(FONTH, 4);
    PUT_TEXT(100, 300, C_WHITE, "ab");
    SELECT_FONT(1);
    CHANGE_FONT(1, 1);
    PUT_TEXT(200, 300, C_WHITE, "ab\xe9");
    std::vector<uint8_t> s = read_screen();
    auto row = [&](int X0, int N) {
        std::string r;
        for (int x = X0; x < X0 + N; x++) r += lit(s, x, 301) ? '#' : '.';
        return r;
    };
    EXPECT_EQ(row(98, 12), "..##...##...");  // the second glyph 5 units right at scale 0.5
    EXPECT_EQ(row(198, 50), "..####................####................####....");
    EXPECT_TRUE(lit(s, 101, 303));
    EXPECT_FALSE(lit(s, 101, 304)) << "4 high at scale 0.5";
    EXPECT_TRUE(lit(s, 201, 307));
    EXPECT_FALSE(lit(s, 201, 308));
}

// The font texture keeps each glyph's own colour and coverage times the text's, in as few
// bytes a texel as that takes: one for glyphs white in every texel, two for grey ones (black
// texels without coverage darken the edges they are filtered into, so those glyphs are grey),
// four for coloured ones.  Each set is built into font 3 in turn.
TEST_F(Drawing, TextShowsTheGlyphsOwnColourTimesItsColourFromAsFewBytesAsItNeeds) {
    struct Case {
        int32_t set;  // 0 white, 1 orange, 2 grey, 3 and 4 white with falling coverage
        COLORTYP colour;
        Pixel full, half;  // the glyph's first and second column
        int bytes;         // of a texel of the font texture
    };
    const Case cases[] = {
        {0, C_WHITE, {255, 255, 255}, {255, 255, 255}, 1}, {0, C_LLRED, {255, 0, 0}, {255, 0, 0}, 1},
        {1, C_WHITE, {255, 128, 0}, {255, 128, 0}, 4},     {2, C_WHITE, {128, 128, 128}, {128, 128, 128}, 2},
        {2, C_LLRED, {128, 0, 0}, {128, 0, 0}, 2},         {3, C_WHITE, {255, 255, 255}, {128, 128, 128}, 1},
        {3, C_LLRED, {255, 0, 0}, {128, 0, 0}, 1},         {4, C_WHITE, {255, 255, 255}, {128, 128, 128}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("set " + std::to_string(c.set) + ", colour " + std::to_string(c.colour.R));
        BUILD_FONT(3, 1 + c.set * FONTGLYPHN);
        glBindTexture(GL_TEXTURE_2D, FONTS[3].FONTTEX);
        int bits = 0;
        for (GLenum size : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE,
                            GL_TEXTURE_LUMINANCE_SIZE, GL_TEXTURE_INTENSITY_SIZE}) {
            GLint b = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, size, &b);
            bits += b;
        }
        EXPECT_EQ(bits, 8 * c.bytes);
        standing_state();
        SELECT_FONT(3);
        CHANGE_FONT(1, 1);
        PUT_TEXT(300, 300, c.colour, "a");
        const std::vector<uint8_t> s = read_screen();
        expect_pixel(s, 300, 303, c.full, 1, "first column");
        expect_pixel(s, 301, 303, c.half, 1, "second column");
        EXPECT_EQ(lit(s, 302, 303), c.set < 3) << "a texel without coverage shows nothing";
    }
    BUILD_FONT(3, 1 + 2 * FONTGLYPHN);
    SELECT_FONT(0);
}

TEST_F(Drawing, OutlinedTextHasItsEdgeColourAroundTheGlyphs) {
    PUT_TEXT_OUTLINE(300, 300, 1, C_WHITE, C_LLRED, "a");
    std::vector<uint8_t> s = read_screen();
    expect_pixel(s, 301, 303, {255, 255, 255}, 0, "glyph");
    expect_pixel(s, 299, 303, {255, 0, 0}, 0, "edge left");
    expect_pixel(s, 304, 303, {255, 0, 0}, 0, "edge right");
    expect_pixel(s, 301, 308, {255, 0, 0}, 0, "edge above");
    expect_pixel(s, 301, 299, {255, 0, 0}, 0, "edge below");
    EXPECT_FALSE(lit(s, 298, 303));
    EXPECT_FALSE(lit(s, 305, 303));
}

TEST_F(Drawing, EveryPrimitiveLeavesTexturingOnAndTheMatrixStackAsItWas) {
    const std::vector<std::pair<const char*, std::function<void()>>> draws = {
        {"PUT_SPRITE", [] { PUT_SPRITE(0, 50, 50, 1, 1, 30, C_WHITE, true); }},
        {"GRADIENT_SPRITE", [] { GRADIENT_SPRITE(0, 10, 40, 40, 10, C_WHITE, C_LLRED, C_LLGREEN, C_LLBLUE); }},
        {"LINE", [] { LINE(0, 0, 50, 50, C_WHITE); }},
        {"PBOX", [] { PBOX(0, 50, 50, 0, C_WHITE); }},
        {"BOX", [] { BOX(0, 50, 50, 0, C_WHITE); }},
        {"CIRCLE", [] { CIRCLE(50, 50, 20, C_WHITE); }},
        {"PLATE", [] { PLATE(0, 50, 50, 0, 5, true, C_WHITE, C_GRAY8); }},
        {"LIGHTSECTOR",
         [] {
             double field[257];
             LIGHTSECTOR(50, 50, 40, 0, 90, C_WHITE, C_YELLOW, field, 256);
         }},
        {"OUTLINEFENCESECTOR", [] { OUTLINEFENCESECTOR(50, 50, 30, 20, 0, 360, 2, C_WHITE); }},
        {"OUTERFRAME", [] { OUTERFRAME(10, 40, 40, 10, 3, 5, 10, C_WHITE); }},
        {"FRAMECORNERS", [] { FRAMECORNERS(30, 5, 2, C_WHITE); }},
        {"PATH", [] { PATH(0, 50, 50, 0, C_WHITE, C_BLACK); }},
        {"PUT_TEXT", [] { PUT_TEXT(10, 10, C_WHITE, "text"); }},
        {"PUT_TEXT_OUTLINE", [] { PUT_TEXT_OUTLINE(10, 10, 1, C_WHITE, C_BLACK, "text"); }},
    };
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    while (glGetError() != GL_NO_ERROR) {
    }
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        draw();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        GLint now = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &now);
        EXPECT_EQ(now, depth);
    }
}

TEST_F(Drawing, ARunOfSpritesIsOneDrawAndWhatComesBetweenKeepsItsPlace) {
    // Each drawing overlaps itself, so a change of order shows in the pixels.
    struct Case {
        const char* what;
        void (*draw)();
        int draws;  // quad batches when drawn in a run
    };
    const Case cases[] = {
        {"three sprites of one texture, one turned and mirrored",
         [] {
             PUT_SPRITE(0, 100, 100, 2, 2, 0, C_WHITE, false);
             PUT_SPRITE(0, 110, 104, 2, 2, 90, COLORTYP{0.5f, 1, 0.5f, 0.7f}, true);
             PUT_SPRITE(0, 300, 200, 1, 3, 30, C_WHITE, false);
         },
         1},
        {"a line between two sprites",
         [] {
             PUT_SPRITE(0, 100, 100, 2, 2, 0, C_WHITE, false);
             LINE(80, 100, 120, 100, C_YELLOW);
             PUT_SPRITE(0, 100, 96, 1, 1, 0, C_WHITE, true);
         },
         2},
        {"a text between two sprites",
         [] {
             PUT_SPRITE(0, 100, 100, 2, 2, 0, C_WHITE, false);
             PUT_TEXT(90, 96, C_LLGREEN, "ab");
             PUT_SPRITE(0, 104, 100, 1, 1, 0, COLORTYP{1, 1, 1, 0.5f}, false);
         },
         3},
        {"a moved matrix and additive blending between two sprites",
         [] {
             PUT_SPRITE(0, 100, 100, 2, 2, 0, C_WHITE, false);
             draw_backend.PUSHMATRIX();
             draw_backend.TRANSLATE(6, 2, 0);
             dialog_gl.BLEND(true);
             PUT_SPRITE(0, 100, 100, 2, 2, 0, COLORTYP{1, 1, 1, 0.5f}, false);
             dialog_gl.BLEND(false);
             draw_backend.POPMATRIX();
             PUT_SPRITE(0, 100, 108, 1, 1, 0, COLORTYP{1, 1, 1, 0.5f}, false);
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standing_state();
        c.draw();
        const std::vector<uint8_t> alone = read_screen();
        standing_state();
        CountedDraws counted;
        SPRITE_RUN_BEGIN();
        c.draw();
        SPRITE_RUN_END();
        EXPECT_EQ(draw_backend.BEGIN, CountedDraws::gl.BEGIN) << "the run's end puts the backend back";
        EXPECT_EQ(CountedDraws::lists, 0);
        EXPECT_EQ(CountedDraws::quads, c.draws);
        const std::vector<uint8_t> run = read_screen();
        int worst = 0;
        for (size_t i = 0; i < run.size(); i++) worst = std::max(worst, std::abs(run[i] - alone[i]));
        EXPECT_LE(worst, 1) << "the run's picture differs from the sprites drawn one at a time";
    }
}

namespace {

// The demo data's sprite pack and fonts, drawn as a small scene.
struct DemoScene : DemoGraphics {
    static void SetUpTestSuite() {
        DemoGraphics::SetUpTestSuite();
        if (HasFatalFailure()) return;
        for (int nr = 0; nr < 2; nr++) {
            const char* first = DEMO_FONT_FIRST[nr];
            ASSERT_EQ(names[static_cast<size_t>(index(first)) + 255], std::string(first) + "_255");
            ASSERT_EQ(SPRITELIST[index(first)].B, FONTS[nr].FONTDAT[0] > 0 ? FONTS[nr].FONTDAT[0] : 1);
        }
    }
};

// Columns with white ink (over the dark background) in the rows Y0 .. Y1 between X0 and X1.
std::pair<int, int> ink_columns(const std::vector<uint8_t>& S, int X0, int X1, int Y0, int Y1) {
    int lo = -1, hi = -1;
    for (int x = X0; x < X1; x++)
        for (int y = Y0; y < Y1; y++)
            if (Pixel p = at(S, x, y); p[0] > 100 && p[1] > 100 && p[2] > 100) {
                if (lo < 0) lo = x;
                hi = x;
                break;
            }
    return {lo, hi};
}

}  // namespace

TEST_F(DemoScene, TheDemoFontsDrawTheirGlyphsWithinTheirMeasuredWidth) {
    standing_state();
    const COLORTYP night{0.04f, 0.07f, 0.12f, 1};
    PBOX(0, HEIGHT, WIDTH, 0, night);

    // Text in both fonts on a plain background, measured: the ink lies inside the measured width.
    struct Line {
        int font;
        double scale;
        int x, y;
        const char* text;
    };
    const Line lines[] = {
        {1, 0.5, 40, 520, "Korvath Reach"},
        {0, 0.5, 40, 480, "Hull 100 %  Shield 87 %  WWW iii"},
        {0, 1.0, 40, 420, "M\xfcller \xe9t\xe9 \xc6gir \x95 ok"},
        {1, 1.0, 40, 330, "Wave 7/10"},
    };
    std::vector<std::pair<int, int>> spans;
    for (const Line& l : lines) {
        SELECT_FONT(l.font);
        CHANGE_FONT(l.scale, l.scale);
        PUT_TEXT(l.x, l.y, C_WHITE, l.text);
        spans.push_back({l.x + TEXT_LENGTH(l.text), FONTH});
    }
    std::vector<uint8_t> s = read_screen();
    for (size_t i = 0; i < spans.size(); i++) {
        SCOPED_TRACE(lines[i].text);
        auto [lo, hi] = ink_columns(s, 0, WIDTH, lines[i].y, lines[i].y + spans[i].second);
        ASSERT_GE(lo, 0) << "the text shows";
        EXPECT_GE(lo, lines[i].x);
        EXPECT_LE(lo, lines[i].x + spans[i].second / 3) << "the first glyph starts at the pen";
        EXPECT_LE(hi, spans[i].first + 1) << "no ink beyond the measured width";
        EXPECT_GE(hi, spans[i].first - spans[i].second) << "the last glyph ends near it";
    }

    // The rest of the scene, for the screenshot: panels, sprites, shapes and outlined text.
    SELECT_FONT(0);
    CHANGE_FONT(0.5, 0.5);
    PLATE(520, 560, 920, 300, 6, true, COLORTYP{0.10f, 0.18f, 0.28f, 0.9f}, COLORTYP{0.36f, 0.6f, 0.8f, 1});
    OUTERFRAME(540, 540, 900, 320, 3, 20, 120, COLORTYP{1, 0.8f, 0.4f, 1});
    PUT_TEXT_OUTLINE(570, 535, 1, COLORTYP{1, 0.82f, 0.4f, 1}, C_BLACK, "Outlined title");
    int32_t globe = index("im_multi_globe"), ship = index("im_terran_ship_player"), arrow = index("im_player_arrow");
    if (globe >= 0) PUT_SPRITE(globe, 620, 420, 1, 1, 0, COLORTYP{0.5f, 0.8f, 1, 1}, false);
    if (ship >= 0) PUT_SPRITE(ship, 760, 420, 1, 1, 30, C_WHITE, false);
    if (arrow >= 0) PUT_SPRITE(arrow, 860, 380, 0.3, 0.3, 45, C_WHITE, false);
    LINE(540, 340, 900, 360, C_YELLOW);
    PCIRCLE(200, 160, 50, COLORTYP{1, 0.3f, 0.2f, 0.2f}, COLORTYP{1, 0.8f, 0.3f, 1});
    LIGHTSECTOR(420, 150, 120, 30, 80, COLORTYP{0.6f, 0.8f, 1, 0}, COLORTYP{0.6f, 0.8f, 1, 0.6f}, nullptr, 0);
    OUTLINEFENCESECTOR(700, 150, 70, 60, 0, 360, 2, COLORTYP{0.4f, 0.8f, 1, 1});
    QUAD(820, 200, 900, 100, COLORTYP{0.3f, 0.9f, 0.6f, 0.8f});
    glPushMatrix();
    glTranslated(860, 150, 0);
    FRAMECORNERS(120, 30, 3, C_WHITE);
    glPopMatrix();
    SELECT_FONT(1);
    CHANGE_FONT(0.5, 0.5);
    PUT_TEXT_OUTLINE(40, 40, 2, C_WHITE, COLORTYP{0.2f, 0.4f, 0.8f, 1}, "All 256 codes: \x7f \x95 \xa9 \xe6\xf0\xfe");
    s = read_screen();
    expect_pixel(s, 200, 160, {255, 204, 77}, 4, "disc centre");
    const std::string shot = std::string(KR_BINARY_DIR) + "/artifacts/drawx_gl_test.bmp";
    save_bmp(s, shot);
    std::printf("screenshot: %s\n", shot.c_str());
    SELECT_FONT(0);
}

// Each glyph of the demo fonts drawn from the font texture lands on the same pixels as its own
// sprite drawn over the same quad: exactly at its own size, where only level 0 is sampled, and
// within bounds at smaller sizes, where the resampled levels of a glyph whose width does not
// halve evenly are sampled: 48 of 255 down to half size (the shot comparison's bound), 64 below.
TEST_F(DemoScene, TextFromTheFontTextureCoversThePixelsOfTheGlyphsOwnSprites) {
    struct Size {
        double scale;
        int most;  // largest difference of a channel
    };
    const Size sizes[] = {{1.0, 0}, {0.75, 48}, {0.5, 48}, {0.3, 64}};
    const std::string glyphs = "AWgiQ%@\xe9\x95";
    for (int nr = 0; nr < 2; nr++)
        for (const Size& z : sizes) {
            SCOPED_TRACE(std::to_string(nr) + " at " + std::to_string(z.scale));
            const int32_t first = index(DEMO_FONT_FIRST[nr]);
            SELECT_FONT(nr);
            CHANGE_FONT(z.scale, z.scale);
            // Text in the upper half, the same glyphs as sprites in the lower half.
            standing_state();
            int x = 10;
            for (unsigned char c : glyphs) {
                const SPRITETYP& g = SPRITELIST[first + c];
                PUT_TEXT(x, 320, C_WHITE, std::string(1, static_cast<char>(c)));
                PUT_SPRITE(first + c, x + g.B * z.scale / 2, 20 + g.H * z.scale / 2, z.scale, z.scale, 0, C_WHITE,
                           false);
                x += static_cast<int>(g.B * z.scale) + 12;
            }
            const std::vector<uint8_t> s = read_screen();
            int most = 0, inked = 0;
            for (int y = 0; y < 290; y++)
                for (int px = 0; px < WIDTH; px++) {
                    const Pixel a = at(s, px, y + 300), b = at(s, px, y);
                    inked += b[0] > 0;
                    for (int k = 0; k < 3; k++) most = std::max(most, std::abs(a[k] - b[k]));
                }
            EXPECT_GT(inked, 100) << "the sprites show";
            EXPECT_LE(most, z.most);
        }
    SELECT_FONT(0);
}
