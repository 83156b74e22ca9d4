// Beams and chains on a real GL context (Mesa under our Xvfb), read back as pixels: the quads
// of one texture that follow one another go to the driver in one draw, and the picture is the
// one the same quads give drawn one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/gl_screen.h"
#include "render/beams.h"
#include "render/levels.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

struct Draws {
    int n = 0;
    void (*under)(const QUADVERTEX*, int32_t) = nullptr;
};
Draws& draws() {
    static Draws d;
    return d;
}

// A repeating texture striped along s and t, so a wrong texture coordinate shows.
GLuint striped_texture(uint8_t R, uint8_t G, uint8_t B) {
    constexpr int N = 8;
    std::vector<uint8_t> px(N * N * 4);
    for (int y = 0; y < N; y++)
        for (int x = 0; x < N; x++) {
            uint8_t* p = &px[static_cast<size_t>(y * N + x) * 4];
            const bool stripe = (x + y / 2) % 4 < 2;
            p[0] = stripe ? R : 40, p[1] = stripe ? G : 40, p[2] = stripe ? B : 40, p[3] = stripe ? 255 : 160;
        }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, N, N, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return id;
}

struct BeamsGl : TestWorld {
    GLuint textures[2] = {};
    int32_t sprites[2] = {-1, -1};
    void SetUp() override {
        TestWorld::SetUp();
        reset_levels();
        glscreen::standing_state();
        VIEW.CX = glscreen::WIDTH / 2, VIEW.CY = glscreen::HEIGHT / 2;
        VIEW.ZOOMDRAW = 1;
        VIEW.X = VIEW.Y = VIEW.ANGLE = 0;
        textures[0] = striped_texture(255, 120, 40);
        textures[1] = striped_texture(60, 160, 255);
        for (int k = 0; k < 2; k++) {
            sprites[k] = add_plain_sprite(16, 16);
            SPRITETYP& S = SPRITELIST[sprites[k]];
            S.ID = textures[k];
            S.S0 = S.T0 = 0, S.SW = S.TH = 1;
        }
        draws() = Draws{0, draw_backend.QUADS};
        draw_backend.QUADS = [](const QUADVERTEX* V, int32_t N) {
            draws().n++;
            draws().under(V, N);
        };
    }
    void TearDown() override {
        draw_backend.QUADS = draws().under;
        // unbound first: the driver keeps a texture deleted while bound past the leak check
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(2, textures);
        reset_levels();
        TestWorld::TearDown();
    }
    // The screen after DRAW in the world transform, additively blended, on black.
    template <class F>
    static std::vector<uint8_t> picture(F DRAW) {
        glClear(GL_COLOR_BUFFER_BIT);
        draw_backend.PUSHMATRIX();
        world_transform();
        level_gl.BLEND(true);
        DRAW();
        level_gl.BLEND(false);
        draw_backend.POPMATRIX();
        return glscreen::read_screen();
    }
    // Quads as they were drawn before the batches: each its own begin and end.
    static void one_by_one(const TEXQUADTYP& Q) {
        const SPRITETYP& S = SPRITELIST[Q.SPRITE];
        draw_backend.BINDTEXTURE(S.ID);
        draw_backend.BEGIN(DM_QUADS);
        for (const QUADVERTEXTYP& v : Q.V) {
            draw_backend.COLOR(v.C);
            draw_backend.TEXCOORD(sprite_s(S, v.S), sprite_t(S, v.T));
            draw_backend.VERTEX(v.X, v.Y);
        }
        draw_backend.END();
    }
    static int differing(const std::vector<uint8_t>& A, const std::vector<uint8_t>& B) {
        int n = 0;
        for (size_t i = 0; i + 3 < A.size() && i + 3 < B.size(); i += 4)
            n += A[i] != B[i] || A[i + 1] != B[i + 1] || A[i + 2] != B[i + 2];
        return n;
    }
    static int lit(const std::vector<uint8_t>& A) {
        int n = 0;
        for (size_t i = 0; i + 3 < A.size(); i += 4) n += A[i] != 0 || A[i + 1] != 0 || A[i + 2] != 0;
        return n;
    }
};

// A beam of 40 segments, turned, tapering and fading along its length, with up to two rays.
TEST_F(BeamsGl, ConsecutiveSegmentsOfOneTextureAreOneDrawOfTheSamePicture) {
    BEAMARRAY.push_back(BEAMMODELTYP{});
    BEAMMODELTYP& M = BEAMARRAY.back();
    M.STEPSIZE = 10;
    for (int r = 0; r < RAYMAXN; r++) M.RAYORDER[r] = r;
    M.RAYTYP[1] = RAYSINUS;  // the second ray waves about the first
    M.VAL1[1] = 3;
    M.SCATTERFRONT[1] = M.SCATTERBACK[1] = 25;
    const int32_t bullet = enter_object(MISSLE, 0, 0);
    IOBJS[bullet].mis.DIFFX = IOBJS[bullet].mis.DIFFY = 400;
    const int32_t effect = enter_object(EFFECT, -200, -300, 300);
    IOBJTYP& E = IOBJS[effect];
    E.eff.EFFECTTYP = EFFECTRAY;
    E.eff.ray.EFFECTBEAMTYP = static_cast<int32_t>(BEAMARRAY.size()) - 1;
    E.eff.ray.BEAMBULLET = bullet;
    for (int r = 0; r < 2; r++) {
        E.eff.ray.WFRONT[r] = 6;
        E.eff.ray.WBACK[r] = 24;
        E.eff.ray.COLFRONT[r] = COLORTYP{1, 0.9f, 0.6f, 1};
        E.eff.ray.COLBACK[r] = COLORTYP{0.3f, 0.5f, 1, 0.5f};
    }
    struct CASE {
        const char* WHAT;
        int32_t RAYN;
        int32_t SECOND;  // the second ray's sprite
        bool ALTERNATE;  // its quads take turns with the first ray's textures
    };
    const CASE cases[] = {
        {"one ray", 1, 0, false},
        {"two rays of one sprite", 2, 0, false},
        {"two rays of two sprites", 2, 1, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        M.RAYN = c.RAYN;
        for (int r = 0; r < 2; r++) {
            ENTRYTYP look;
            look.SPRITE = sprites[r == 0 ? 0 : c.SECOND];
            look.STATE = INVISIBEL;
            IOBJS[effect].eff.ray.RAY[r] = enter_object(EFFECT, 0, 0, 0, look);
        }
        std::vector<TEXQUADTYP> quads;
        build_beam(effect, quads);
        ASSERT_EQ(quads.size(), static_cast<size_t>(40 * c.RAYN));
        draws().n = 0;
        const std::vector<uint8_t> batched = picture([&] { DRAW_BEAM(effect); });
        EXPECT_EQ(draws().n, c.ALTERNATE ? static_cast<int>(quads.size()) : 1);
        const std::vector<uint8_t> alone = picture([&] {
            const IOBJTYP& B = IOBJS[effect];
            draw_backend.PUSHMATRIX();
            draw_backend.TRANSLATE(B.Y, B.X, 0);
            draw_backend.ROTATE(B.ANGLE, 0, 0, 1);
            for (const TEXQUADTYP& q : quads) one_by_one(q);
            draw_backend.POPMATRIX();
        });
        glscreen::save_bmp(batched, std::string(KR_BINARY_DIR) + "/test-output/render/beam_batched.bmp");
        EXPECT_GT(lit(alone), 4000);
        EXPECT_EQ(differing(batched, alone), 0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A chain of eight links bending round: its bands, each placed from its link's frame, are one
// draw.  The corners are placed here rather than by the driver's matrix, so a pixel on a band's
// edge may come out the other way; the bands themselves lie where they lay.
TEST_F(BeamsGl, AChainsBandsAreOneDrawOfTheSamePicture) {
    const int32_t anchor = enter_object(SHIP, 0, 0);
    ENTRYTYP look;
    look.SPRITE = sprites[0];
    look.SFAKTOR = 1.5;
    const int32_t effect = enter_object(EFFECT, 0, 0, 0, look);
    IOBJS[effect].PARENT = anchor;
    IOBJS[effect].eff.EFFECTTYP = EFFECTCHAIN;
    IOBJS[effect].eff.chain.EFFECTCHAINCODE = 3;
    IOBJS[effect].COLOR = COLORTYP{1, 1, 1, 0.9f};
    int32_t from = anchor;
    double x = -200, y = 100;
    for (int k = 0; k < 8; k++) {
        const double angle = 20 + 17.5 * k;
        const int32_t to = enter_object(ASTEROID, 0, 0);
        const int32_t s = SPRINGFREE;
        SPRINGFREE = SPRINGS[s].NEXT;
        SPRINGS[s] = SPRINGTYP{};
        SPRINGS[s].CHAINCODE = 3;
        SPRINGS[s].OBJA = from, SPRINGS[s].OBJB = to;
        SPRINGS[s].XA = x, SPRINGS[s].YA = y;
        SPRINGS[s].ANGLE = angle;
        SPRINGS[s].CURLEN = 60, SPRINGS[s].DRAWOFS = 3;
        SPRINGS[s].DURATIONCOUNT = 1 << 30;
        SPRINGS[s].CHAINCHAIN = chain_list_end(from);
        IOBJS[from].CHAINSPRING = s;
        // the next link starts where this one ends: its length along the band's turned axis
        x += 60 * std::cos(angle * M_PI / 180), y -= 60 * std::sin(angle * M_PI / 180);
        from = to;
    }
    std::vector<CHAINBANDTYP> bands;
    build_chain(effect, bands);
    ASSERT_EQ(bands.size(), 8u);
    draws().n = 0;
    const std::vector<uint8_t> batched = picture([&] { DRAW_CHAIN(effect); });
    EXPECT_EQ(draws().n, 1);
    const std::vector<uint8_t> alone = picture([&] {
        for (const CHAINBANDTYP& b : bands) {
            draw_backend.PUSHMATRIX();
            draw_backend.TRANSLATE(b.YA, b.XA, 0);
            draw_backend.ROTATE(b.ANGLE, 0, 0, 1);
            one_by_one(b.Q);
            draw_backend.POPMATRIX();
        }
    });
    glscreen::save_bmp(batched, std::string(KR_BINARY_DIR) + "/test-output/render/chain_batched.bmp");
    const int drawn = lit(alone);
    EXPECT_GT(drawn, 3000);
    EXPECT_LE(differing(batched, alone), drawn / 100);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
