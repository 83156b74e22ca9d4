// The test world's hand-made sprites must look like sprites of the pack to the code that walks
// knot trees, or the shape tests built on them would prove nothing.
#include <cmath>
#include <functional>
#include <vector>

#include "framework/imagex.h"
#include "world/testworld.h"

namespace {

void leaves(KNOTPTR K, std::vector<KNOTPTR>& OUT) {
    if (K->CHILD1 == nullptr) {
        OUT.push_back(K);
        return;
    }
    leaves(K->CHILD1, OUT);
    if (K->CHILD2) leaves(K->CHILD2, OUT);
}

}  // namespace

TEST_F(TestWorld, RectangularSpritesHaveAClosedOutlineAndBorderBitsPerSide) {
    struct Case {
        int32_t B, H, COLUMNS, ROWS, OUTLINE;
    };
    for (const Case& c : std::vector<Case>{{20, 40, 2, 2, 4}, {30, 30, 3, 3, 8}, {40, 10, 4, 1, 4}}) {
        SCOPED_TRACE(testing::Message() << c.COLUMNS << "x" << c.ROWS);
        const SPRITETYP& S = SPRITELIST[add_rect_sprite(c.B, c.H, c.COLUMNS, c.ROWS)];
        EXPECT_EQ(S.PN, c.B * c.H);
        EXPECT_EQ(S.INDEXN, c.OUTLINE);
        // The root covers the whole image at the standard scale, centred.
        EXPECT_DOUBLE_EQ(S.TREE->B, c.B * SFAKTORNORM);
        EXPECT_DOUBLE_EQ(S.TREE->H, c.H * SFAKTORNORM);
        EXPECT_DOUBLE_EQ(S.TREE->X, 0);
        EXPECT_DOUBLE_EQ(S.TREE->Y, 0);
        EXPECT_EQ(S.TREE->BORDER, 15);

        std::vector<KNOTPTR> L;
        leaves(S.TREE, L);
        ASSERT_EQ(static_cast<int32_t>(L.size()), c.COLUMNS * c.ROWS);
        for (KNOTPTR K : L) {
            // A side faces out exactly when the leaf touches that edge of the image.
            const double halfx = S.TREE->H / 2, halfy = S.TREE->B / 2;
            EXPECT_EQ((K->BORDER & 2) != 0, std::abs(K->X - K->H / 2 + halfx) < 1e-9);   // top
            EXPECT_EQ((K->BORDER & 8) != 0, std::abs(K->X + K->H / 2 - halfx) < 1e-9);   // bottom
            EXPECT_EQ((K->BORDER & 4) != 0, std::abs(K->Y + K->B / 2 - halfy) < 1e-9);   // left
            EXPECT_EQ((K->BORDER & 1) != 0, std::abs(K->Y - K->B / 2 + halfy) < 1e-9);   // right
            EXPECT_EQ(K->INDEX == -1, K->BORDER == 0);
        }
        // The ring: the framework finds every index, and NEXT leads once around.
        KNOTPTR first = FIND_KNOT_INDEX(S.TREE, 0);
        ASSERT_NE(first, nullptr);
        KNOTPTR k = first;
        for (int32_t i = 0; i < S.INDEXN; i++, k = k->NEXT) {
            EXPECT_EQ(FIND_KNOT_INDEX(S.TREE, i), k);
            EXPECT_EQ(k->NEXT->PRED, k);
            EXPECT_EQ(k->NEXTINDEX, k->NEXT->INDEX);
        }
        EXPECT_EQ(k, first);
        // Counter-clockwise on screen: from the top-left leaf down the left side first.
        if (c.ROWS > 1) {
            EXPECT_GT(first->NEXT->X, first->X);
        }
    }
}

TEST_F(TestWorld, TheSoundLayerRecordsAndGrantsVoices) {
    EXPECT_EQ(world_sound.fx_get(7, 3, 1, 10, 20, 0, 0, 0, 1.5f, 1, false), 11);
    world_sound.fx_play(11);
    test_sound.GRANT = false;
    EXPECT_EQ(world_sound.get_2d(4, 1), NONE);
    ASSERT_EQ(test_sound.CALLS.size(), 3u);
    EXPECT_EQ(test_sound.CALLS[0].CALL, "fx_get");
    EXPECT_EQ(test_sound.CALLS[0].SAMPLE, 7u);
    EXPECT_EQ(test_sound.CALLS[0].OBJECT, 3u);
    EXPECT_FLOAT_EQ(test_sound.CALLS[0].PITCH, 1.5f);
    EXPECT_EQ(test_sound.CALLS[1].CALL, "fx_play");
    EXPECT_EQ(test_sound.CALLS[1].VOICE, 11);
    EXPECT_EQ(test_sound.CALLS[2].VOICE, NONE);
}
