// The test world's hand-made sprites must look like sprites of the pack to the code that walks
// knot trees, or the shape tests built on them would prove nothing.
#include "world/testworld.h"

#include <cmath>
#include <functional>
#include <vector>

#include "framework/imagex.h"
#include "framework/surveyor.h"
#include "model/play.h"
#include "world/pools/grid.h"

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
            EXPECT_EQ((K->BORDER & 2) != 0, std::abs(K->X - K->H / 2 + halfx) < 1e-9);  // top
            EXPECT_EQ((K->BORDER & 8) != 0, std::abs(K->X + K->H / 2 - halfx) < 1e-9);  // bottom
            EXPECT_EQ((K->BORDER & 4) != 0, std::abs(K->Y + K->B / 2 - halfy) < 1e-9);  // left
            EXPECT_EQ((K->BORDER & 1) != 0, std::abs(K->Y - K->B / 2 + halfy) < 1e-9);  // right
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

TEST_F(TestWorld, RectangleTreesAreHalvedAtTheLongerSideDownToTheCell) {
    struct Case {
        double LENGTH, WIDTH, CELL, X, Y;
        int32_t ALONG, ACROSS;  // leaves
    };
    const std::vector<Case> cases = {
        {64, 32, 16, 0, 0, 4, 2},
        {32, 32, 16, -40, 0, 2, 2},
        {48, 8, 16, 5, 3, 4, 1},
        {16, 64, 16, 0, 0, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.LENGTH << "x" << c.WIDTH << " at " << c.X << ", " << c.Y);
        KNOTPTR T = add_rect_tree(c.LENGTH, c.WIDTH, c.CELL, c.X, c.Y);
        EXPECT_DOUBLE_EQ(T->X, c.X);
        EXPECT_DOUBLE_EQ(T->Y, c.Y);
        EXPECT_DOUBLE_EQ(T->H, c.LENGTH);
        EXPECT_DOUBLE_EQ(T->B, c.WIDTH);
        EXPECT_EQ(T->BORDER, BTOP | BBOTTOM | BLEFT | BRIGHT);
        // The longer side is cut first (a square along): the nose half, or across the right half, first.
        if (c.LENGTH >= c.WIDTH) {
            EXPECT_LT(T->CHILD1->X, T->CHILD2->X);
        } else {
            EXPECT_LT(T->CHILD1->Y, T->CHILD2->Y);
        }
        std::vector<KNOTPTR> L;
        leaves(T, L);
        ASSERT_EQ(static_cast<int32_t>(L.size()), c.ALONG * c.ACROSS);
        for (KNOTPTR K : L) {
            EXPECT_DOUBLE_EQ(K->H, c.LENGTH / c.ALONG);
            EXPECT_DOUBLE_EQ(K->B, c.WIDTH / c.ACROSS);
            EXPECT_EQ((K->BORDER & BTOP) != 0, K->X - K->H / 2 == c.X - c.LENGTH / 2);
            EXPECT_EQ((K->BORDER & BLEFT) != 0, K->Y + K->B / 2 == c.Y + c.WIDTH / 2);
        }
        // Every leaf of so thin a shape is on the outline; the sprite counts the ring.
        EXPECT_EQ(SPRITELIST[add_tree_sprite(T)].INDEXN, c.ALONG * c.ACROSS);
    }
}

TEST_F(TestWorld, ObjectsAreEnteredByTheStoreAtExactPoses) {
    const int32_t ship = enter_object(SHIP, 1023.6, -0.25, 370, {.SOLID = true});
    EXPECT_EQ(ship, 1) << "slot 0 is the placeholder's";
    EXPECT_EQ(IOBJS[ship].X, 1023.6);
    EXPECT_EQ(IOBJS[ship].Y, -0.25);
    EXPECT_EQ(IOBJS[ship].ANGLE, 10);
    EXPECT_EQ(IOBJS[ship].KEEPX, 1023.6);
    int32_t QX, QY;
    GET_QXY(1023.6, -0.25, QX, QY);
    ASSERT_NE(IOBJS[ship].QUADRANT, NOLINK);
    EXPECT_EQ(QOBJS[IOBJS[ship].QUADRANT].X, QX);
    EXPECT_EQ(QOBJS[IOBJS[ship].QUADRANT].Y, QY);

    // Fastened 10 ahead of the ship (ahead is along cos, -sin of its heading).
    const int32_t gun = enter_object(GUN, -10, 0, 5, {.ATC = ship, .STATE = INVISIBEL});
    EXPECT_EQ(IOBJS[gun].ATTACHOBJ, ship);
    EXPECT_NEAR(IOBJS[gun].X, 1023.6 + 10 * std::cos(10 * DEG_TO_RAD), 1e-9);
    EXPECT_NEAR(IOBJS[gun].Y, -0.25 - 10 * std::sin(10 * DEG_TO_RAD), 1e-9);
    EXPECT_EQ(IOBJS[gun].ANGLE, 15);
    EXPECT_EQ(IOBJS[gun].LEVELLISTPRED, NONE) << "invisible: in no draw list";

    move_and_refile(ship, -5000, 100);
    GET_QXY(-5000, 100, QX, QY);
    EXPECT_EQ(QOBJS[IOBJS[ship].QUADRANT].X, QX);
    EXPECT_EQ(QOBJN, 1);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// A structure made by hand is one the world check and the structure rebuild accept: codes
// counted on, the members newest first, completed and locked by the next rebuild.
TEST_F(TestWorld, AStructureIsMadeAsTheJoiningPassMakesOne) {
    const int32_t a = enter_object(ASTEROID, 0, 0), b = enter_object(SHIP, 500, 0), c = enter_object(ASTEROID, 0, 900);
    IOBJS[b].RX = 3;
    const int32_t S = add_structure({b, a});
    const int32_t T = add_structure({c});
    EXPECT_EQ(IOBJS[S].TYP, STRUCT);
    EXPECT_EQ(IOBJS[S].ATTACHCODE, 0);
    EXPECT_EQ(IOBJS[T].ATTACHCODE, 1);
    EXPECT_EQ(PLAY.ATTACHCOUNTER, 2);
    EXPECT_EQ(IOBJS[S].strc.HEADSTRUCTOBJ, a);
    EXPECT_EQ(IOBJS[a].NEXTSTRUCTOBJ, b);
    EXPECT_EQ(IOBJS[S].strc.STRUCTOBJN, 2);
    EXPECT_EQ(IOBJS[a].ATTACHOBJ, S);
    EXPECT_EQ(IOBJS[b].ATTACHCODE, 0);
    EXPECT_EQ(IOBJS[S].RX, 3) << "the first member's motion is the structure's";
    EXPECT_EQ(IOBJS[b].RX, 0);
    EXPECT_FALSE(IOBJS[S].strc.LOCKED);
    EXPECT_EQ(VALIDATE_WORLD(), "");
    BUILD_STRUCTS();
    EXPECT_TRUE(IOBJS[S].strc.LOCKED);
    EXPECT_EQ(IOBJS[S].X, 250);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}
