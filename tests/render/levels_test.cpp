// The level drawing without GL: what each entry shows, the order of the lists, particles that
// wait, lights, trace ribbons and the world transform, read from a recorder of the drawing calls.
#include "render/levels.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/drawx_recorder.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

// GL state calls recorded as words, in order.
std::vector<std::string>& state_calls() {
    // Held in a function because the recording lambdas in SetUp capture nothing and so cannot
    // reach a member of the fixture; they append here through state_calls(), and SetUp empties the
    // list so that one test's words do not run into the next.
    static std::vector<std::string> calls;
    return calls;
}

// Keeps two separate records: drawing calls land in rec, while blending, stencil and colour-write
// changes land as words in state_calls(). A test enters objects or particles, calls DRAW_LEVELS()
// and compares one or both records.
struct Levels : TestWorld {
    drawrec::Recorder rec;
    // Indices into SPRITELIST. They are valid only until the world is reset, so a test that resets
    // it between cases has to fill them again.
    int32_t sprite[6] = {};
    void SetUp() override {
        TestWorld::SetUp();
        reset_levels();
        state_calls().clear();
        level_gl.LOADIDENTITY = [] { state_calls().push_back("identity"); };
        level_gl.BLEND = [](bool ADD) { state_calls().push_back(ADD ? "add" : "alpha"); };
        level_gl.STENCILTEST = [](bool ON) { state_calls().push_back(ON ? "stencil on" : "stencil off"); };
        level_gl.STENCILMARK = [] { state_calls().push_back("mark"); };
        level_gl.STENCILCLEAR = [] { state_calls().push_back("clear marks"); };
        level_gl.COLORWRITES = [](bool ON) { state_calls().push_back(ON ? "colour on" : "colour off"); };
        // Each sprite gets a display list number of 1000 plus its index and a texture number of
        // 3000 plus its index. lists() depends on this fixed distance of 2000 to name a sprite the
        // same way whether it was drawn by list or by texture.
        for (int k = 0; k < 6; k++) {
            sprite[k] = add_plain_sprite(20 + 2 * k, 10);
            SPRITELIST[sprite[k]].LISTID = 1000 + sprite[k];
            SPRITELIST[sprite[k]].ID = 3000 + static_cast<uint32_t>(sprite[k]);
        }
        // The flags are global and a case below switches one on, so they are cleared before and
        // after each test.
        for (bool& f : INFOFLAG) f = false;
    }
    void TearDown() override {
        for (bool& f : INFOFLAG) f = false;
        reset_levels();
        TestWorld::TearDown();
    }
    // Enters an object that shows sprite[0] and marks it in view by hand, as no camera runs here
    // and an object out of view is skipped. Tests that need another picture change FIRSTIMAGE on
    // the returned index afterwards.
    int32_t visible(uint8_t TYP, double X = 0, double Y = 0, int32_t LEVEL = LEVOBJECT) {
        ENTRYTYP E;
        E.SPRITE = sprite[0];
        E.LEVEL = LEVEL;
        const int32_t O = enter_object(TYP, X, Y, 0, E);
        IOBJS[O].INVIEW = true;
        return O;
    }
    // The sprites drawn, in order, by their display lists: a list called, or a quad of a batch
    // from the sprite's texture.
    std::vector<uint32_t> lists() const {
        std::vector<uint32_t> out;
        // The texture last bound applies to the quads that follow, so it is carried along while
        // the operations are walked in order.
        uint32_t texture = 0;
        for (const drawrec::Op& o : rec.ops) {
            if (o.kind == drawrec::CALLLIST) out.push_back(o.n);
            if (o.kind == drawrec::BIND) texture = o.n;
            // Four corners make one quad, and each quad counts as one sprite: a batch of 12
            // corners under texture 3002 adds 1002 three times.
            if (o.kind == drawrec::QUADS)
                for (size_t k = 0; k < o.corners.size(); k += 4) out.push_back(texture - 3000 + 1000);
        }
        return out;
    }
};

TEST_F(Levels, EachEntryShowsItsFadeMirrorFrameAndDamageLook) {
    struct Case {
        std::string what;
        // Builds the case in a freshly reset world and returns the object to look at. The fixture
        // is passed in because the lambdas capture nothing but need visible() and the sprite
        // indices.
        std::function<int32_t(Levels&)> make;
        int32_t draw;
        float alpha;
        bool mirror;
        int32_t frame;            // offset from the first sprite; -1: no sprite
        float damage_alpha = -1;  // -1: no damage look
    };
    const std::vector<Case> cases = {
        {"permeable passive at half its hit points",
         [](Levels& t) {
             const int32_t O = t.visible(ASTEROID);
             IOBJS[O].pas.PERMEABLE = true;
             // 40 of 80 hit points gives the expected alpha of 0.5. The next case has the same
             // points without PERMEABLE and stays at 1, so the fade hangs on that flag and not on
             // damage alone.
             IOBJS[O].OM = 80, IOBJS[O].OHP = 40;
             return O;
         },
         ED_SPRITE, 0.5f, false, 0},
        {"solid passive at half its hit points",
         [](Levels& t) {
             const int32_t O = t.visible(ASTEROID);
             IOBJS[O].OM = 80, IOBJS[O].OHP = 40;
             return O;
         },
         ED_SPRITE, 1, false, 0},
        {"attached ship under switch 6",
         [](Levels& t) {
             const int32_t C = t.visible(SHIP);
             const int32_t O = t.visible(SHIP);
             IOBJS[O].ATTACHOBJ = C;
             // Holds for this case only, since the loop clears the flags before it builds the next
             // one.
             INFOFLAG[6] = true;
             return O;
         },
         ED_SPRITE, 0.2f, false, 0},
        {"attached ship without the switch",
         [](Levels& t) {
             const int32_t C = t.visible(SHIP);
             const int32_t O = t.visible(SHIP);
             IOBJS[O].ATTACHOBJ = C;
             return O;
         },
         ED_SPRITE, 1, false, 0},
        {"beam projectile with a head fade before its impact",
         [](Levels& t) {
             BEAMARRAY.push_back(BEAMMODELTYP{});
             BEAMARRAY.back().FADEFRONT = true;
             const int32_t O = t.visible(MISSLE);
             // The model is referred to by its index, which is that of the element just pushed.
             IOBJS[O].mis.MISBEAMTYP = static_cast<int32_t>(BEAMARRAY.size()) - 1;
             return O;
         },
         ED_SPRITE, 0, false, 0},
        {"beam projectile with a head fade after its impact",
         [](Levels& t) {
             BEAMARRAY.push_back(BEAMMODELTYP{});
             BEAMARRAY.back().FADEFRONT = true;
             const int32_t O = t.visible(MISSLE);
             IOBJS[O].mis.MISBEAMTYP = static_cast<int32_t>(BEAMARRAY.size()) - 1;
             // The only difference from the case before: with an object recorded as hit, the
             // expected alpha goes from 0 to 1.
             IOBJS[O].mis.IMPACTOBJ = t.visible(ASTEROID);
             return O;
         },
         ED_SPRITE, 1, false, 0},
        {"missile of a fading creator",
         [](Levels& t) {
             const int32_t S = t.visible(SHIP);
             IOBJS[S].FADEFAK = 0.5;
             const int32_t O = t.visible(MISSLE);
             IOBJS[O].PARENT = S;
             IOBJS[O].CREATEDBY = S;
             // The missile's own fade multiplies with its creator's: 0.8 * 0.5 = 0.4.
             IOBJS[O].FADEFAK = 0.8;
             return O;
         },
         ED_SPRITE, 0.4f, false, 0},
        {"mirrored ship",
         [](Levels& t) {
             const int32_t O = t.visible(SHIP);
             IOBJS[O].ship.MIRROR = true;
             return O;
         },
         ED_SPRITE, 1, true, 0},
        {"mirrored explosion",
         [](Levels& t) {
             const int32_t O = t.visible(TEXPLOSION);
             // An explosion keeps its mirror flag in its own part of the object, apart from the
             // ship's flag in the case above, and both have to end up in the same MIRROR of the
             // look.
             IOBJS[O].expl.EXPLOSIONMIR = true;
             return O;
         },
         ED_SPRITE, 1, true, 0},
        {"frame 2.5 is frame 2",
         [](Levels& t) {
             const int32_t O = t.visible(TEXPLOSION);
             // Together with the 3.5 below this pins rounding of halves to the even number:
             // truncation would turn 3.5 into 3, and rounding halves up would turn 2.5 into 3.
             IOBJS[O].IMAGE = 2.5;
             return O;
         },
         ED_SPRITE, 1, false, 2},
        {"frame 3.5 is frame 4",
         [](Levels& t) {
             const int32_t O = t.visible(TEXPLOSION);
             IOBJS[O].IMAGE = 3.5;
             return O;
         },
         ED_SPRITE, 1, false, 4},
        {"frame beyond the sprite list",
         [](Levels& t) {
             const int32_t O = t.visible(TEXPLOSION);
             // The look still says ED_SPRITE but carries sprite -1, so the case adds nothing to
             // the lists wanted on screen.
             IOBJS[O].IMAGE = SPRITEN;
             return O;
         },
         ED_SPRITE, 1, false, -1},
        {"ship at a quarter of its hit points shows three quarters of its damage look",
         [](Levels& t) {
             const int32_t wreck = add_passive_model(t.sprite[5], "scorched");
             const int32_t model = add_ship_model(t.sprite[0]);
             // The damage look is found through the ship's model: its CHILD is the passive model
             // whose sprite, here sprite[5], is laid over the ship.
             SHIPARRAY[model].CHILD = wreck;
             const int32_t O = t.visible(SHIP);
             IOBJS[O].ship.SHIPTYPUS = model;
             // The damage look's alpha is the lost share of the hit points times the object's
             // fade: (1 - 25/100) * 0.8 = 0.6, while the ship itself keeps 0.8.
             IOBJS[O].OM = 100, IOBJS[O].OHP = 25;
             IOBJS[O].FADEFAK = 0.8;
             return O;
         },
         ED_SPRITE, 0.8f, false, 0, 0.6f},
        {"undamaged ship shows none of its damage look",
         [](Levels& t) {
             const int32_t wreck = add_passive_model(t.sprite[5], "scorched");
             const int32_t model = add_ship_model(t.sprite[0]);
             SHIPARRAY[model].CHILD = wreck;
             const int32_t O = t.visible(SHIP);
             IOBJS[O].ship.SHIPTYPUS = model;
             // With full hit points the lost share is 0, yet the damage sprite is still reported,
             // which is why this case expects 0 and not the -1 that stands for no damage look.
             IOBJS[O].OM = IOBJS[O].OHP = 100;
             return O;
         },
         ED_SPRITE, 1, false, 0, 0},
        {"hidden object",
         [](Levels& t) {
             const int32_t O = t.visible(SHIP);
             IOBJS[O].STATE |= INVISIBEL;
             return O;
         },
         ED_SKIP, 0, false, -1},
        {"object out of view",
         [](Levels& t) {
             const int32_t O = t.visible(SHIP);
             IOBJS[O].INVIEW = false;
             return O;
         },
         ED_SKIP, 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty world so that objects and models of the case before
        // cannot be drawn with it; the sprites then have to be entered and numbered again.
        reset_test_world();
        for (bool& f : INFOFLAG) f = false;
        for (int k = 0; k < 6; k++) {
            sprite[k] = add_plain_sprite(20 + 2 * k, 10);
            SPRITELIST[sprite[k]].LISTID = 1000 + sprite[k];
            SPRITELIST[sprite[k]].ID = 3000 + static_cast<uint32_t>(sprite[k]);
        }
        const int32_t O = c.make(*this);
        const OBJECTLOOKTYP L = object_look(O);
        EXPECT_EQ(L.DRAW, c.draw);
        // For a skipped object only DRAW is checked, so the alpha, mirror and frame given in those
        // cases are placeholders.
        if (c.draw == ED_SKIP) continue;
        EXPECT_FLOAT_EQ(L.COLOR.A, c.alpha);
        EXPECT_EQ(L.MIRROR, c.mirror);
        EXPECT_EQ(L.SPRITE, c.frame < 0 ? -1 : sprite[0] + c.frame);
        if (c.damage_alpha < 0) {
            EXPECT_EQ(L.DAMAGESPRITE, -1);
        } else {
            EXPECT_EQ(L.DAMAGESPRITE, sprite[5]);
            EXPECT_FLOAT_EQ(L.DAMAGEALPHA, c.damage_alpha);
        }
        // what reaches the screen: the sprite's list and the damage look's, or nothing
        rec.clear();
        DRAW_LEVELS();
        std::vector<uint32_t> want;
        if (L.SPRITE >= 0) want.push_back(1000 + L.SPRITE);
        // The damage look is wanted directly after the ship's own sprite, so that it blends on top
        // of it.
        if (L.SPRITE >= 0 && L.DAMAGESPRITE >= 0) want.push_back(1000 + L.DAMAGESPRITE);
        const std::vector<uint32_t> got = lists();
        // earlier objects of the case (carriers, creators) draw their own sprite 0 first
        ASSERT_GE(got.size(), want.size());
        // Only the end of the drawn lists is compared, as a case may have entered helper objects
        // that are drawn too.
        EXPECT_EQ(std::vector<uint32_t>(got.end() - static_cast<long>(want.size()), got.end()), want);
    }
}

TEST_F(Levels, LevelsAscendNewestFirstWithinALevel) {
    const int32_t a = visible(SHIP, 0, 0, 40);
    const int32_t b = visible(SHIP, 0, 0, 40);
    const int32_t low = visible(SHIP, 0, 0, 10);
    const int32_t c = visible(SHIP, 0, 0, 40);
    // Each object gets a sprite of its own, since otherwise the recorded lists could not tell
    // which object was drawn when.
    IOBJS[a].FIRSTIMAGE = sprite[1];
    IOBJS[b].FIRSTIMAGE = sprite[2];
    IOBJS[low].FIRSTIMAGE = sprite[3];
    IOBJS[c].FIRSTIMAGE = sprite[4];
    DRAW_LEVELS();
    // The level 10 object comes first although it was entered third; the level 40 objects follow
    // in reverse order of entry: c, b, a.
    const std::vector<uint32_t> want = {1000u + sprite[3], 1000u + sprite[4], 1000u + sprite[2], 1000u + sprite[1]};
    EXPECT_EQ(lists(), want);
}

TEST_F(Levels, BlendingFollowsEachEntryAndEndsNormal) {
    visible(SHIP);
    const int32_t glow = visible(EFFECT);
    IOBJS[glow].COLORADD = true;
    DRAW_LEVELS();
    // the glow is newest, so drawn first
    const std::vector<std::string> want = {"identity", "add", "alpha", "alpha"};
    EXPECT_EQ(state_calls(), want);
    // An unmatched push would leave an entry's matrix in force for whatever is drawn next.
    EXPECT_EQ(rec.count(drawrec::PUSH), rec.count(drawrec::POP));
}

// A particle of sprite IMAGE (or -1) at (X, Y) on level 40, in view.
int32_t add_particle(int32_t IMAGE, double X, double Y) {
    // Takes the head of the pool's free list and moves the head on to the next free slot, so the
    // index handed out is not given out twice.
    const int32_t P = POBJFREE;
    POBJFREE = particle_pool.next_free(P);
    // The slot may hold values of an earlier particle, so all fields go back to their defaults
    // before the few that matter are set.
    POBJS[P] = POBJTYP{};
    POBJTYP& Q = POBJS[P];
    Q.IMAGE = IMAGE;
    Q.X = X, Q.Y = Y;
    Q.LEVEL = 40;
    Q.INVIEW = true;
    Q.SIZE = 10;
    Q.COLOR = C_WHITE;
    // The call receives just the index and the kind of entry, so the particle's level and other
    // fields are filled in before it.
    INSERT_LEVELLIST(P, LEVELENTRYPOBJ);
    return P;
}

// Sprites that follow one another in a list with one texture and one blending are one batch,
// particles and objects alike; another sprite or the other blending between them starts a new
// one, and every batch is drawn where its sprites stood in the lists.
TEST_F(Levels, ConsecutiveSpritesOfOneTextureAndBlendingAreOneBatchInListOrder) {
    struct Case {
        const char* what;
        // per entry: particles of sprite 0, of sprite 1, of sprite 0 additive; objects of sprite 0, of sprite 1
        std::vector<int> kinds;
        std::vector<size_t> batches;  // quads per batch, in order
    };
    // In the third case the kinds 0, 2, 2, 0 share one texture but change blending before the
    // second and again before the fourth entry, which splits them into batches of 1, 2 and 1.
    const Case cases[] = {
        {"one sprite, one blending", {0, 0, 0}, {3}},
        {"another sprite between", {0, 1, 0}, {1, 1, 1}},
        {"the other blending between", {0, 2, 2, 0}, {1, 2, 1}},
        {"an object of that sprite joins", {0, 3, 0}, {3}},
        {"an object of another sprite between", {0, 4, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_test_world();
        for (int k = 0; k < 2; k++) {
            sprite[k] = add_plain_sprite(20 + 2 * k, 10);
            SPRITELIST[sprite[k]].LISTID = 1000 + sprite[k];
            SPRITELIST[sprite[k]].ID = 3000 + static_cast<uint32_t>(sprite[k]);
        }
        rec.clear();
        std::vector<uint32_t> order;
        for (int k : c.kinds) {
            // Kinds 1 and 4 use the second sprite and the others the first; kinds from 3 up are
            // objects, and kind 2 alone is additive.
            const int32_t s = sprite[k == 1 || k == 4 ? 1 : 0];
            order.push_back(1000u + static_cast<uint32_t>(s));
            if (k >= 3) {
                // Put on level 40 like the particles, so that both kinds of entry are neighbours
                // in the same level and can share a batch.
                const int32_t O = visible(SHIP, 0, 0, 40);
                IOBJS[O].FIRSTIMAGE = s;
                continue;
            }
            const int32_t P = add_particle(s, 1, 2);
            POBJS[P].COLORADD = k == 2;
        }
        DRAW_LEVELS();
        std::vector<size_t> got;
        for (const drawrec::Op& o : rec.ops)
            if (o.kind == drawrec::QUADS) got.push_back(o.corners.size() / 4);
        // The list order may be the entry order or its reverse; the batches follow it.
        std::vector<size_t> reversed(c.batches.rbegin(), c.batches.rend());
        EXPECT_TRUE(got == c.batches || got == reversed) << ::testing::PrintToString(got);
        std::vector<uint32_t> back(order.rbegin(), order.rend());
        EXPECT_TRUE(lists() == order || lists() == back) << ::testing::PrintToString(lists());
        // No display list is called, so the sprites counted above all came through batches.
        EXPECT_EQ(rec.count(drawrec::CALLLIST), 0u);
    }
}

// A batched sprite's corners are where its own matrix put its quad before: moved to it, turned
// by its angle, scaled about the sprite's centre (an object by its stretch and size factor) and
// mirrored in its own frame; its texture coordinates are its place in its page.
TEST_F(Levels, ABatchedSpriteQuadLiesWhereItsOwnMatrixPutIt) {
    struct Case {
        const char* what;
        bool object;
        // sx and sy are the whole scale expected: for a particle its size factor both ways, for an
        // object stretch times size factor, here 0.75 * 1.25 = 0.9375 and 0.5 * 1.25 = 0.625.
        double angle, sx, sy;
        bool mirror;
    };
    const Case cases[] = {
        {"particle", false, 35, 1.5, 1.5, false},
        {"stretched mirrored ship", true, -70, 0.75 * 1.25, 0.5 * 1.25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_test_world();
        for (int k = 0; k < 6; k++) {
            sprite[k] = add_plain_sprite(20 + 2 * k, 10);
            SPRITELIST[sprite[k]].LISTID = 1000 + sprite[k];
            SPRITELIST[sprite[k]].ID = 3000 + static_cast<uint32_t>(sprite[k]);
        }
        rec.clear();
        SPRITETYP& S = SPRITELIST[sprite[3]];
        S.PAGE = 0;
        // Places the sprite away from its page's corner and at less than full size, so that
        // leaving out either the offset or the scale would show in the texture coordinates.
        S.S0 = 0.25, S.T0 = 0.5, S.SW = 0.125, S.TH = 0.0625;
        if (c.object) {
            const int32_t O = visible(SHIP, 30, -12, 40);
            IOBJTYP& B = IOBJS[O];
            B.FIRSTIMAGE = sprite[3];
            B.ANGLE = c.angle;
            B.STRETCHX = 0.75, B.STRETCHY = 0.5, B.SFAKTOR = 1.25;
            B.ship.MIRROR = c.mirror;
            B.COLOR = COLORTYP{0.2f, 0.4f, 0.6f, 0.8f};
        } else {
            const int32_t P = add_particle(sprite[3], 30, -12);
            POBJS[P].ANGLE = c.angle;
            POBJS[P].SIZEFAK = c.sx;
            POBJS[P].COLOR = COLORTYP{0.2f, 0.4f, 0.6f, 0.8f};
        }
        DRAW_LEVELS();
        size_t at = 0;
        for (size_t i = 0; i < rec.ops.size(); i++)
            if (rec.ops[i].kind == drawrec::QUADS) at = i;
        // Zero would mean that no quads were found; a value above it also makes the look at the
        // operation before them, at - 1, valid.
        ASSERT_GT(at, 0u);
        const drawrec::Op& q = rec.ops[at];
        ASSERT_EQ(q.corners.size(), 4u);
        using R = drawrec::Recorder;
        // The reference matrix works on a corner from right to left: centre the sprite on the
        // origin, mirror, scale, turn, then move. World Y comes first in the translation because
        // it runs horizontally on screen, so the point (30, -12) becomes (-12, 30).
        drawrec::Matrix own = drawrec::multiply(
            drawrec::multiply(R::translation(-12, 30, 0), R::rotation(c.angle, 0, 0, 1)), R::scaling(c.sx, c.sy, 1));
        // The half turn about the vertical axis is applied before scaling and turning, so it flips
        // the sprite in its own frame whatever its heading.
        if (c.mirror) own = drawrec::multiply(own, R::rotation(180, 0, 1, 0));
        own = drawrec::multiply(own, R::translation(-S.B / 2.0, -S.H / 2.0, 0));
        const double local[4][2] = {{0, static_cast<double>(S.H)},
                                    {0, 0},
                                    {static_cast<double>(S.B), 0},
                                    {static_cast<double>(S.B), static_cast<double>(S.H)}};
        // Matches the corners above one by one. BFAK and HFAK are the far edges in the sprite's
        // own coordinates, which S0, T0, SW and TH then map into the page: with BFAK at 1 the far
        // edge would lie at 0.25 + 0.125 = 0.375.
        const double tex[4][2] = {{0, 0}, {0, S.HFAK}, {S.BFAK, S.HFAK}, {S.BFAK, 0}};
        const drawrec::Matrix world = rec.matrix_at(at);
        for (size_t k = 0; k < 4; k++) {
            SCOPED_TRACE(k);
            // Both points go through the same world matrix, so the comparison is of places on
            // screen; the batch's corners already contain the sprite's own matrix, while the
            // reference applies it here.
            const drawrec::Point want = drawrec::apply(drawrec::multiply(world, own), local[k][0], local[k][1]);
            const drawrec::Point got = drawrec::apply(world, q.corners[k].X, q.corners[k].Y);
            EXPECT_NEAR(got.x, want.x, 1e-3);
            EXPECT_NEAR(got.y, want.y, 1e-3);
            EXPECT_FLOAT_EQ(q.corners[k].S, static_cast<float>(0.25 + tex[k][0] * 0.125));
            EXPECT_FLOAT_EQ(q.corners[k].T, static_cast<float>(0.5 + tex[k][1] * 0.0625));
            EXPECT_FLOAT_EQ(q.corners[k].C.B, 0.6f);
        }
        // The bind has to stand directly before the quads, or they would be drawn from whichever
        // texture was bound earlier.
        const drawrec::Op& bind = rec.ops[at - 1];
        EXPECT_EQ(bind.kind, drawrec::BIND);
        EXPECT_EQ(bind.n, S.ID);
    }
}

TEST_F(Levels, AParticleWaitsForItsStartTime) {
    const int32_t P = add_particle(sprite[2], 0, 0);
    POBJS[P].STARTWAIT = 1000;
    // One tick early nothing is drawn, and at exactly 1000 the particle shows, so the start time
    // itself counts as started. The first drawing leaves no sprites in the recorder, which is why
    // it need not be cleared in between.
    set_game_clock(999);
    DRAW_LEVELS();
    EXPECT_TRUE(lists().empty());
    set_game_clock(1000);
    DRAW_LEVELS();
    EXPECT_EQ(lists(), std::vector<uint32_t>{1000u + sprite[2]});
}

struct LightCall {
    double x, y, angle;
    int32_t size;
};
// Outside the fixture because the hook below captures nothing; the test empties it before use.
std::vector<LightCall> light_calls;

TEST_F(Levels, LightsTakeTheirOwnersHeadingAndOnlyOwnedOnesAreDrawn) {
    light_calls.clear();
    LEVELHOOKS.DRAW_LIGHT = [](double X, double Y, bool, int32_t SIZE, double ANGLE, int32_t, int32_t, const COLORTYP&,
                               const COLORTYP&) {
        light_calls.push_back({X, Y, ANGLE, SIZE});
    };
    const int32_t owner = visible(SHIP);
    // Differs from the light's own ANGLEA of 40, so that the 33 checked below can only come from
    // the owner.
    IOBJS[owner].ANGLE = 33;
    const int32_t lit = add_particle(NONE, 5, 6);
    POBJS[lit].ANGLEA = 40;
    POBJS[lit].PARENT = owner;
    // add_particle gave it SIZE 10, and 10 * 2.5 = 25 is the size the hook has to receive.
    POBJS[lit].SIZEFAK = 2.5;  // 25: rounded as it is
    // It has no PARENT set and is otherwise an ordinary light in view, so the single recorded call
    // shows that the missing owner kept it from being drawn.
    const int32_t orphan = add_particle(NONE, 7, 8);
    POBJS[orphan].ANGLEA = 40;
    DRAW_LEVELS();
    ASSERT_EQ(light_calls.size(), 1u);
    EXPECT_EQ(light_calls[0].x, 5);
    EXPECT_EQ(light_calls[0].y, 6);
    EXPECT_EQ(light_calls[0].angle, 33);
    EXPECT_EQ(light_calls[0].size, 25);
}

TEST_F(Levels, CapAnglesStayInsideTheTablesAndSweepHalfACircle) {
    // Includes negative headings and ones far beyond a full turn, which have to be brought into
    // range before they can serve as table indices.
    for (double a : {0.0, 0.4, 89.5, 180.0, 359.6, -10.0, 725.0, -1e6}) {
        SCOPED_TRACE(a);
        for (bool front : {true, false}) {
            int32_t phi[19];
            trace_cap_angles(a, front, phi);
            for (int32_t p : phi) {
                EXPECT_GE(p, -360);
                EXPECT_LE(p, 360);
            }
            // 10 degrees apart, turning clockwise from +90 (front) or -90 (back) of the heading
            const double start = front ? a + 90 : a - 90;
            for (int i = 0; i < 19; i++) {
                // fmod keeps the sign of its first argument, so 720 is added before the second
                // one. For heading 0 at the front the last angle is 90 - 180 = -90, which becomes
                // 630 and then 270.
                const double want = std::nearbyint(std::fmod(std::fmod(start - 10 * i, 360) + 720, 360));
                // Compared modulo a full turn because the function may return -90 where 270 is
                // meant; the tolerance of 1 leaves room for rounding at a different step.
                EXPECT_NEAR(std::fmod(phi[i] + 720.0, 360), std::fmod(want + 720.0, 360), 1.0) << i;
            }
        }
    }
}

// A trace of particles at the given world points, oldest first; the newest is fastened to OWNER
// (-1: the trace has lost it).
std::vector<int32_t> add_trace(const std::vector<std::pair<double, double>>& PTS, int32_t OWNER) {
    std::vector<int32_t> ids;
    for (auto [x, y] : PTS) ids.push_back(add_particle(NONE, x, y));
    // Linked in a second pass because each particle needs its neighbour's index on both sides.
    // NEXTLINK leads to the older particle and PREDLINK to the newer one; POBJLIMIT ends the
    // chain, and a negative PREDLINK on the newest names the owning object.
    for (size_t i = 0; i < ids.size(); i++) {
        POBJS[ids[i]].NEXTLINK = i == 0 ? POBJLIMIT : ids[i - 1];
        POBJS[ids[i]].PREDLINK = i + 1 < ids.size() ? ids[i + 1] : (OWNER == NONE ? POBJLIMIT : -OWNER);
    }
    return ids;
}

TEST_F(Levels, ATraceEndsAtItsLastParticleOrAtItsOwnersEmitter) {
    {
        SCOPED_TRACE("owner lost");
        const std::vector<int32_t> t = add_trace({{0, 0}, {0, 100}, {0, 200}}, NONE);
        TRACERIBBONTYP R;
        ASSERT_TRUE(build_trace(t[0], R));
        // One centre point, checked on the next line to be the newest particle, and the 19 rim
        // points that trace_cap_angles provides.
        EXPECT_EQ(R.BACKCAP.size(), 20u);
        EXPECT_EQ(R.BACKCAP[0].Y, 200);
        EXPECT_EQ(R.SIDE1.size(), 6u);  // all three particles
        EXPECT_FALSE(build_trace(t[1], R)) << "only the end particle draws the trace";
    }
    {
        SCOPED_TRACE("owner alive");
        const int32_t owner = visible(SHIP, 500, 0);
        // Half of this width, 20, is the distance of the emitter from the owner's centre used in
        // the expected point below.
        IOBJS[owner].SIZEB = 40;
        IOBJS[owner].SIZEH = 60;
        const int32_t model = add_particle_model(PTRACE);
        PARTICLEARRAY[model].POSXFACTOR = 1;  // the emitter at the owner's tail
        const std::vector<int32_t> t = add_trace({{100, 0}, {200, 0}, {300, 0}}, owner);
        POBJS[t[0]].PSOURCE = model;
        // The link runs both ways: the newest particle names its owner, and the owner names that
        // particle as its current one.
        IOBJS[owner].PARTICLES = t[2];
        TRACERIBBONTYP R;
        ASSERT_TRUE(build_trace(t[0], R));
        double DX = 0, DY = 0;
        // The expected point comes from the program's own conversion of the relative offset (20,
        // 0), so the results can be compared exactly.
        RELTOABS(0, 500, 0, 20, 0, DX, DY);
        ASSERT_EQ(R.BACKCAP.size(), 20u);
        EXPECT_EQ(R.BACKCAP[0].X, DX);
        EXPECT_EQ(R.BACKCAP[0].Y, DY);
        // the particle fastened to the owner gives way to the emitter point
        ASSERT_EQ(R.SIDE1.size(), 6u);
        // SIDE1 holds a rim and then a centre vertex for each point, so index 3 is the centre of
        // the second particle and index 5 that of the last point, which is the emitter and not the
        // particle at 300.
        EXPECT_EQ(R.SIDE1[3].X, 200);
        EXPECT_EQ(R.SIDE1[5].X, DX);
        // centres in full colour, rims transparent
        EXPECT_EQ(R.SIDE1[1].C.A, 1);
        EXPECT_EQ(R.SIDE1[0].C.A, 0);
    }
}

TEST_F(Levels, ATraceIsDrawnInTwoStencilPassesAndLeavesTheStateAsFound) {
    add_trace({{0, 0}, {0, 100}}, NONE);
    DRAW_LEVELS();
    // the newer particle draws nothing by itself but is an entry like any other
    const std::vector<std::string> want = {"identity",    "alpha",     "alpha",       "stencil on", "mark",
                                           "clear marks", "colour on", "stencil off", "alpha"};
    EXPECT_EQ(state_calls(), want);
    EXPECT_EQ(rec.count(drawrec::BEGIN), 8);
}

TEST_F(Levels, TheWorldTransformPutsWorldXUpAndWorldYRight) {
    VIEW.CX = 480, VIEW.CY = 300, VIEW.ZOOMDRAW = 2;
    VIEW.X = 100, VIEW.Y = 50;
    struct Case {
        double angle, x, y, sx, sy;
    };
    // At zoom 2 a step of 10 in world X moves 20 pixels along screen y, from 300 to 320, and a
    // step in world Y does the same along screen x. Turned by 90 the X step goes along screen x;
    // -270 and 360 have to agree with 90 and 0.
    for (const Case& c : std::vector<Case>{{0, 110, 50, 480, 320},
                                           {0, 100, 60, 500, 300},
                                           {90, 110, 50, 500, 300},
                                           {-270, 110, 50, 500, 300},
                                           {360, 110, 50, 480, 320}}) {
        SCOPED_TRACE(c.angle);
        VIEW.ANGLE = c.angle;
        rec.clear();
        world_transform();
        // World Y is passed as the horizontal coordinate, as in the drawing. The matrix is the one
        // in force after the last recorded call, so the recorder is cleared for each case to keep
        // earlier transforms out of it.
        const drawrec::Point p = drawrec::apply(rec.matrix_at(rec.ops.size()), c.y, c.x);
        EXPECT_NEAR(p.x, c.sx, 1e-9);
        EXPECT_NEAR(p.y, c.sy, 1e-9);
    }
}

}  // namespace
