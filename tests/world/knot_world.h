// A small world for the shape and contact tests: sprites whose knot trees are made in code
// (stored, like the pack's, for scale 1.5) and objects set straight into the object pool.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "framework/imagex.h"
#include "world/korobjs.h"

// Border bits of a knot: the sides of its box that face out of the shape.
constexpr uint8_t BRIGHT = 1, BTOP = 2, BLEFT = 4, BBOTTOM = 8;

struct KnotWorld : ::testing::Test {
    std::deque<KNOTTYP> knots;    // stable addresses for the trees
    int32_t nextslot = 1;         // slot 0 stays the placeholder's

    void SetUp() override {
        INIT_QOBJS();
        IOBJHEAD = IOBJLIMIT;
        IOBJN = 0;
        SPRITEN = 0;
    }

    void TearDown() override {
        for (int32_t i = 0; i < SPRITEN; i++) SPRITELIST[i] = SPRITETYP{};
        SPRITEN = 0;
        for (int32_t i = 0; i < nextslot; i++) IOBJS[i] = IOBJTYP{};
        IOBJHEAD = IOBJLIMIT;
        IOBJN = 0;
    }

    // A box centred at (X, Y) in the knot frame (X down the image, toward the tail; Y to the
    // left), B across and H along.
    KNOTPTR leaf(double X, double Y, double B, double H, uint8_t BORDER = 0) {
        KNOTTYP& K = knots.emplace_back();
        K.X = X;
        K.Y = Y;
        K.B = B;
        K.H = H;
        K.EDGEDIST = std::sqrt(B * B * 0.25 + H * H * 0.25);
        K.BORDER = BORDER;
        return &K;
    }

    // An inner knot bounding its children, with the border bits of both; C2 may be nil.
    KNOTPTR inner(KNOTPTR C1, KNOTPTR C2) {
        double x0 = C1->X - C1->H / 2, x1 = C1->X + C1->H / 2;
        double y0 = C1->Y - C1->B / 2, y1 = C1->Y + C1->B / 2;
        uint8_t bits = C1->BORDER;
        if (C2 != nullptr) {
            x0 = std::min(x0, C2->X - C2->H / 2);
            x1 = std::max(x1, C2->X + C2->H / 2);
            y0 = std::min(y0, C2->Y - C2->B / 2);
            y1 = std::max(y1, C2->Y + C2->B / 2);
            bits |= C2->BORDER;
        }
        KNOTPTR K = leaf((x0 + x1) / 2, (y0 + y1) / 2, y1 - y0, x1 - x0, bits);
        K->CHILD1 = C1;
        K->CHILD2 = C2;
        return K;
    }

    // A full rectangle LENGTH along the heading by WIDTH across, centred at knot (X, Y), cut
    // at the middle of its longer side down to cells of at most CELL; the nose half first.
    KNOTPTR rect_tree(double LENGTH, double WIDTH, double CELL, double X = 0, double Y = 0) {
        return cut(X - LENGTH / 2, X + LENGTH / 2, Y - WIDTH / 2, Y + WIDTH / 2, CELL, X - LENGTH / 2,
                   X + LENGTH / 2, Y - WIDTH / 2, Y + WIDTH / 2);
    }

    int32_t sprite(KNOTPTR TREE) {
        SPRITETYP& S = SPRITELIST[SPRITEN];
        S = SPRITETYP{};
        S.TREE = TREE;
        return SPRITEN++;
    }

    // A new live object as IOBJHEAD; a body of mass and inertia 1 at rest.
    int32_t object(uint8_t TYP, int32_t SPRITE, double X, double Y, double ANGLE = 0, double SFAKTOR = 1.5) {
        int32_t i = nextslot++;
        IOBJTYP& O = IOBJS[i];
        O = IOBJTYP{};
        O.TYP = TYP;
        O.FIRSTIMAGE = SPRITE;
        O.X = X;
        O.Y = Y;
        O.ANGLE = ANGLE;
        O.SFAKTOR = SFAKTOR;
        O.OM = 1;
        O.OJ = 1;
        O.ATTACHCODE = -i;
        if (SPRITE >= 0 && SPRITELIST[SPRITE].TREE != nullptr) O.EDGEDIST = SPRITELIST[SPRITE].TREE->EDGEDIST;
        O.PRED = IOBJHEAD;
        if (IOBJHEAD != IOBJLIMIT) IOBJS[IOBJHEAD].NEXT = i;
        IOBJHEAD = i;
        IOBJN++;
        return i;
    }

private:
    KNOTPTR cut(double x0, double x1, double y0, double y1, double CELL, double X0, double X1, double Y0, double Y1) {
        double L = x1 - x0, W = y1 - y0;
        if (L <= CELL && W <= CELL) {
            uint8_t bits = 0;
            if (x0 == X0) bits |= BTOP;
            if (x1 == X1) bits |= BBOTTOM;
            if (y1 == Y1) bits |= BLEFT;
            if (y0 == Y0) bits |= BRIGHT;
            return leaf((x0 + x1) / 2, (y0 + y1) / 2, W, L, bits);
        }
        if (L >= W) {
            double m = (x0 + x1) / 2;
            return inner(cut(x0, m, y0, y1, CELL, X0, X1, Y0, Y1), cut(m, x1, y0, y1, CELL, X0, X1, Y0, Y1));
        }
        double m = (y0 + y1) / 2;
        return inner(cut(x0, x1, y0, m, CELL, X0, X1, Y0, Y1), cut(x0, x1, m, y1, CELL, X0, X1, Y0, Y1));
    }
};

// The outputs of one shape test.
struct Contact {
    bool touch = false;
    double XA = 0, YA = 0, XB = 0, YB = 0, DIFF = 0;
    uint8_t BORDERA = 0, BORDERB = 0;
};

inline Contact colliding(int32_t A, int32_t B, bool AREA) {
    Contact C;
    C.touch = COLLIDING(A, B, AREA, C.XA, C.YA, C.XB, C.YB, C.DIFF, C.BORDERA, C.BORDERB);
    return C;
}

inline Contact colliding_big(int32_t A, int32_t B, bool AREA) {
    Contact C;
    C.touch = COLLIDING_BIG(A, B, AREA, C.XA, C.YA, C.XB, C.YB, C.DIFF, C.BORDERA, C.BORDERB);
    return C;
}
