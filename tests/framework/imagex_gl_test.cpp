// Sprite textures and display lists under our Xvfb: what a sprite's list draws, read back pixel
// by pixel: orientation, colour order, alpha, short mip chains, tiling, compressed levels,
// and the demo data's pack.
#include <SDL.h>
#include <SDL_opengl.h>

#include <array>
#include <cstring>

#include "framework/imagex.h"
#include "imagex_pack.h"
#include "support/krtest.h"

namespace {

using Pixel = std::array<int, 3>;

constexpr int SIZE = 64;

struct SpriteDraw : ::testing::Test {
    TempDir dir;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("sprite test", 0, 0, SIZE, SIZE, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        glViewport(0, 0, SIZE, SIZE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, SIZE, 0, SIZE, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
    }
    void TearDown() override {
        IMAGE_GLRELEASE();
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        // SDL stays up: Mesa's driver must still be loaded when the leak checker looks, or its
        // own allocations cannot be told from ours.
    }
    void load(const std::vector<testpack::Sprite>& SPRITES) {
        write_file("imgpack.dat", testpack::make(SPRITES));
        READ_IMGPACK("imgpack.dat", 1.5);
        ASSERT_EQ(SPRITEN, static_cast<int32_t>(SPRITES.size()));
        IMAGE_GLBUILD(nullptr);
    }
    // The sprite's own list, its lower left corner at (X, Y), scaled.
    void draw(int32_t I, double X, double Y, double SCALE = 1) {
        glPushMatrix();
        glTranslated(X, Y, 0);
        glScaled(SCALE, SCALE, 1);
        glCallList(SPRITELIST[I].LISTID);
        glPopMatrix();
    }
    Pixel at(int X, int Y) {
        glFinish();
        uint8_t p[4] = {0, 0, 0, 0};
        glReadPixels(X, Y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
};

void expect_near(const Pixel& GOT, const Pixel& WANT, const char* WHAT) {
    for (int c = 0; c < 3; c++) EXPECT_NEAR(GOT[c], WANT[c], 2) << WHAT << " channel " << c;
}

// Stored blue, green, red.
std::string bgr(int R, int G, int B) { return {char(B), char(G), char(R)}; }
std::string bgra(int R, int G, int B, int A) { return {char(B), char(G), char(R), char(A)}; }

int32_t callbacks = 0;
void count_callback() { callbacks++; }

TEST_F(SpriteDraw, TopRowDrawnOnTopInItsOwnColours) {
    testpack::Sprite s;
    s.b = 4;
    s.h = 2;
    s.bpp = 3;
    s.levels = {testpack::Level{4, 2,
                                bgr(255, 0, 0) + bgr(0, 255, 0) + bgr(0, 0, 255) + bgr(255, 255, 255) +
                                    bgr(255, 255, 0) + bgr(0, 255, 255) + bgr(255, 0, 255) + bgr(128, 128, 128)}};
    testpack::Sprite t;
    t.b = 2;
    t.h = 1;
    t.levels = {testpack::Level{2, 1, bgra(255, 0, 0, 255) + bgra(0, 255, 0, 0)}};
    write_file("imgpack.dat", testpack::make({s, t}));
    READ_IMGPACK("imgpack.dat", 1.5);
    callbacks = 0;
    IMAGE_GLBUILD(count_callback);
    EXPECT_EQ(callbacks, 2);
    EXPECT_NE(SPRITELISTID, 0u);
    EXPECT_EQ(SPRITELIST[1].LISTID, SPRITELISTID + 1);
    EXPECT_TRUE(glIsTexture(SPRITELIST[0].ID));

    draw(0, 0, 0);
    draw(1, 10, 10);
    expect_near(at(0, 1), {255, 0, 0}, "top left");
    expect_near(at(1, 1), {0, 255, 0}, "top, second");
    expect_near(at(2, 1), {0, 0, 255}, "top, third");
    expect_near(at(3, 1), {255, 255, 255}, "top right");
    expect_near(at(0, 0), {255, 255, 0}, "bottom left");
    expect_near(at(3, 0), {128, 128, 128}, "bottom right");
    expect_near(at(4, 0), {0, 0, 0}, "beside the quad");
    expect_near(at(10, 10), {255, 0, 0}, "opaque texel");
    expect_near(at(11, 10), {0, 0, 0}, "transparent texel");
}

TEST_F(SpriteDraw, ASingleLevelSpriteStaysTexturedWhenDrawnSmaller) {
    testpack::Sprite s;
    s.b = 16;
    s.h = 16;
    s.levels = {testpack::solid(16, 16, bgra(0, 255, 0, 255))};
    testpack::Sprite chain = s;  // a chain that stops at 4 x 4
    chain.levels = {testpack::solid(16, 16, bgra(0, 0, 255, 255)), testpack::solid(8, 8, bgra(0, 0, 255, 255)),
                    testpack::solid(4, 4, bgra(0, 0, 255, 255))};
    load({s, chain});
    EXPECT_EQ(SPRITELIST[0].MIPMAPN, 0);
    draw(0, 0, 0, 0.25);
    draw(1, 20, 0, 0.125);
    // Untextured, the quads would show the plain white of the current colour.
    expect_near(at(2, 2), {0, 255, 0}, "single level");
    expect_near(at(21, 1), {0, 0, 255}, "short chain");
}

TEST_F(SpriteDraw, RepeatableSpritesTileOthersClamp) {
    testpack::Sprite tile;
    tile.b = 2;
    tile.h = 1;
    tile.bpp = 3;
    tile.repeat = true;
    tile.levels = {testpack::Level{2, 1, bgr(255, 0, 0) + bgr(0, 0, 255)}};
    testpack::Sprite clamp = tile;
    clamp.repeat = false;
    load({tile, clamp});
    for (int i = 0; i < 2; i++) {
        glBindTexture(GL_TEXTURE_2D, SPRITELIST[i].ID);
        glBegin(GL_QUADS);
        glTexCoord2d(0, 0);
        glVertex2d(0, 10 * i + 1);
        glTexCoord2d(0, 1);
        glVertex2d(0, 10 * i);
        glTexCoord2d(2, 1);
        glVertex2d(4, 10 * i);
        glTexCoord2d(2, 0);
        glVertex2d(4, 10 * i + 1);
        glEnd();
    }
    expect_near(at(2, 0), {255, 0, 0}, "tiled again");
    expect_near(at(3, 0), {0, 0, 255}, "tiled again");
    expect_near(at(2, 10), {0, 0, 255}, "clamped");
    expect_near(at(3, 10), {0, 0, 255}, "clamped");
}

// A solid sprite of side N with its whole chain down to 1 x 1, 4 bytes a pixel.
testpack::Sprite solid_chain(int32_t N, const std::string& PIXEL) {
    testpack::Sprite s;
    s.b = s.h = N;
    for (int32_t w = N;; w /= 2) {
        s.levels.push_back(testpack::solid(w, w, PIXEL));
        if (w == 1) break;
    }
    return s;
}

// Sprites with a whole chain that clamp share one page; side by side there, each still shows
// only its own colour at its edges, drawn large or small, as its own clamped texture did.
// Those that tile, or whose chain stops short, keep a texture of their own.
TEST_F(SpriteDraw, ClampingSpritesShareAPageWithoutBleedingIntoTheirNeighbours) {
    testpack::Sprite tile = solid_chain(8, bgra(0, 255, 0, 255));
    tile.repeat = true;
    testpack::Sprite short_chain = solid_chain(8, bgra(255, 255, 0, 255));
    short_chain.levels.pop_back();
    load({solid_chain(8, bgra(255, 0, 0, 255)), solid_chain(8, bgra(0, 0, 255, 255)), tile, short_chain});
    EXPECT_EQ(IMAGE_PAGEN(), 1);
    EXPECT_EQ(SPRITELIST[0].PAGE, 0);
    EXPECT_EQ(SPRITELIST[0].ID, SPRITELIST[1].ID);
    EXPECT_EQ(SPRITELIST[2].PAGE, -1);
    EXPECT_EQ(SPRITELIST[3].PAGE, -1);
    EXPECT_NE(SPRITELIST[2].ID, SPRITELIST[0].ID);
    EXPECT_NE(SPRITELIST[3].ID, SPRITELIST[2].ID);
    const struct {
        int32_t sprite;
        double scale;
        Pixel colour;
        const char* what;
    } cases[] = {
        {0, 6, {255, 0, 0}, "first, magnified"},
        {1, 6, {0, 0, 255}, "second, magnified"},
        {0, 0.5, {255, 0, 0}, "first, at level 1"},
        {1, 0.25, {0, 0, 255}, "second, at level 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        glClear(GL_COLOR_BUFFER_BIT);
        draw(c.sprite, 0, 0, c.scale);
        const int last = static_cast<int>(8 * c.scale) - 1;
        for (int x : {0, last})
            for (int y : {0, last}) expect_near(at(x, y), c.colour, "corner");
    }
    glClear(GL_COLOR_BUFFER_BIT);
    draw(2, 0, 0, 1);
    expect_near(at(7, 7), {0, 255, 0}, "the tiled sprite's own texture");
}

// A sprite of a page keeps its orientation and colours there, and its levels read back from
// the page once the pack's bytes are let go are its own.
TEST_F(SpriteDraw, APageSpriteDrawsAndReadsBackAsItsOwnTexture) {
    testpack::Sprite s;
    s.b = 4;
    s.h = 2;
    s.levels = {testpack::Level{4, 2,
                                bgra(255, 0, 0, 255) + bgra(0, 255, 0, 255) + bgra(0, 0, 255, 255) +
                                    bgra(255, 255, 255, 255) + bgra(255, 255, 0, 255) + bgra(0, 255, 255, 255) +
                                    bgra(255, 0, 255, 255) + bgra(128, 128, 128, 255)},
                testpack::Level{2, 1, bgra(10, 20, 30, 255) + bgra(40, 50, 60, 128)},
                testpack::Level{1, 1, bgra(70, 80, 90, 200)}};
    load({solid_chain(4, bgra(0, 0, 0, 255)), s});
    ASSERT_EQ(SPRITELIST[1].PAGE, 0);
    draw(1, 0, 0);
    expect_near(at(0, 1), {255, 0, 0}, "top left");
    expect_near(at(3, 1), {255, 255, 255}, "top right");
    expect_near(at(0, 0), {255, 255, 0}, "bottom left");
    expect_near(at(3, 0), {128, 128, 128}, "bottom right");
    std::vector<uint8_t> held, read;
    for (int32_t j = 0; j <= 2; j++) {
        SCOPED_TRACE(j);
        ASSERT_TRUE(IMAGE_LEVELPIXELS(1, j, held));
        IMAGE_DROPLEVELS();
        ASSERT_TRUE(IMAGE_LEVELPIXELS(1, j, read));
        EXPECT_EQ(read, held);
        EXPECT_EQ(read.size(), static_cast<size_t>(s.levels[j].w) * s.levels[j].h * 4);
        write_file("imgpack.dat", testpack::make({solid_chain(4, bgra(0, 0, 0, 255)), s}));
        IMAGE_GLRELEASE();
        READ_IMGPACK("imgpack.dat", 1.5);
        IMAGE_GLBUILD(nullptr);
    }
    EXPECT_FALSE(IMAGE_LEVELPIXELS(1, 3, read)) << "a level it lacks";
}

// Sprites marked pixels-only (a font's glyphs) get no texture and take no room in a page: their
// levels are read from the pack's bytes while those are held and are gone after the drop.  A
// marked sprite whose levels cannot be read from bytes (compressed) keeps its texture.
TEST_F(SpriteDraw, PixelsOnlySpritesHaveNoTextureAndReadFromTheHeldBytes) {
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool s3tc = ext && std::strstr(ext, "GL_EXT_texture_compression_s3tc");
    testpack::Sprite packed;
    packed.b = packed.h = 4;
    packed.intform = 0x83F0;  // DXT1: both end colours pure red
    packed.levels = {testpack::Level{4, 4, std::string("\x00\xF8\x00\xF8\x00\x00\x00\x00", 8)}};
    std::vector<testpack::Sprite> sprites = {solid_chain(8, bgra(255, 0, 0, 255)), solid_chain(8, bgra(0, 255, 0, 255)),
                                             solid_chain(4, bgra(0, 0, 255, 128))};
    if (s3tc) sprites.push_back(packed);
    write_file("imgpack.dat", testpack::make(sprites));
    READ_IMGPACK("imgpack.dat", 1.5);
    ASSERT_EQ(SPRITEN, static_cast<int32_t>(sprites.size()));
    IMAGE_PIXELSONLY(1, 2);
    IMAGE_PIXELSONLY(SPRITEN - 1, 5);  // past the table: only the last is marked
    IMAGE_PIXELSONLY(-3, 2);           // before it: nothing
    EXPECT_FALSE(SPRITELIST[0].PIXELSONLY);
    IMAGE_GLBUILD(nullptr);

    EXPECT_EQ(SPRITELIST[0].PAGE, 0);
    EXPECT_NE(SPRITELIST[0].ID, 0u);
    for (int32_t i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SPRITELIST[i].ID, 0u);
        EXPECT_EQ(SPRITELIST[i].PAGE, -1);
        glClear(GL_COLOR_BUFFER_BIT);
        draw(i, 0, 0, 4);
        expect_near(at(5, 5), {0, 0, 0}, "its list draws nothing");
    }
    if (s3tc) {
        EXPECT_TRUE(glIsTexture(SPRITELIST[3].ID)) << "compressed, so drawn from its texture";
        glClear(GL_COLOR_BUFFER_BIT);
        draw(3, 0, 0);
        expect_near(at(1, 1), {255, 0, 0}, "block colour");
    }

    std::vector<uint8_t> texels;
    ASSERT_TRUE(IMAGE_LEVELPIXELS(2, 1, texels));
    EXPECT_EQ(texels, std::vector<uint8_t>({255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 128}));
    IMAGE_DROPLEVELS();
    EXPECT_FALSE(IMAGE_LEVELPIXELS(2, 1, texels)) << "no bytes and no texture left";
    EXPECT_TRUE(IMAGE_LEVELPIXELS(0, 1, texels)) << "a page sprite reads back from its page";
}

TEST_F(SpriteDraw, CompressedLevelsAreUploadedAsTheyAre) {
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!ext || !std::strstr(ext, "GL_EXT_texture_compression_s3tc")) GTEST_SKIP() << "no S3TC here";
    testpack::Sprite s;
    s.b = 4;
    s.h = 4;
    s.intform = 0x83F0;  // DXT1, RGB
    // One block: both end colours pure red (RGB 565 0xF800), every index 0.
    s.levels = {testpack::Level{4, 4, std::string("\x00\xF8\x00\xF8\x00\x00\x00\x00", 8)}};
    load({s});
    draw(0, 0, 0);
    expect_near(at(1, 1), {255, 0, 0}, "block colour");
}

TEST_F(SpriteDraw, TheDemoPackBuildsAndItsShipDraws) {
    const std::string grafic = std::string(KR_BINARY_DIR) + "/tree-gen/grafic/";
    READ_IMGPACK(grafic + "imgpack.dat", 1.5);
    ASSERT_GT(SPRITEN, 0);
    callbacks = 0;
    IMAGE_GLBUILD(count_callback);
    EXPECT_EQ(callbacks, SPRITEN);
    for (int32_t i = 0; i < SPRITEN; i++) EXPECT_TRUE(glIsTexture(SPRITELIST[i].ID)) << i;
    std::vector<std::string> names = split_lines(read_file(grafic + "imglist.txt"));
    int32_t ship = -1;
    for (size_t i = 0; i < names.size(); i++)
        if (names[i] == "im_terran_ship_player") ship = static_cast<int32_t>(i);
    ASSERT_GE(ship, 0);
    ASSERT_LE(SPRITELIST[ship].B, SIZE);
    draw(ship, 0, 0);
    int lit = 0;
    for (int y = 0; y < SPRITELIST[ship].H; y++)
        for (int x = 0; x < SPRITELIST[ship].B; x++) {
            Pixel p = at(x, y);
            if (p[0] + p[1] + p[2] > 30) lit++;
        }
    // About as many pixels show as the sprite has opaque ones; its corners stay empty.
    EXPECT_GT(lit, SPRITELIST[ship].PN * 8 / 10);
    EXPECT_LT(lit, SPRITELIST[ship].PN * 12 / 10);
    expect_near(at(0, SPRITELIST[ship].H - 1), {0, 0, 0}, "corner");
    GLuint id = SPRITELIST[ship].ID;
    IMAGE_GLRELEASE();
    EXPECT_FALSE(glIsTexture(id));
    EXPECT_EQ(SPRITELISTID, 0u);
    EXPECT_EQ(SPRITELIST[ship].ID, 0u);
}

}  // namespace
