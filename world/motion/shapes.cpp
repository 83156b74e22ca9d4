// Shape tests: two objects are compared by the knot trees of their first sprites, box circles
// in world coordinates, instead of by their bounding circles.  A greedy descent for the many
// projectile tests of a frame, an exhaustive search for body contacts, structures and
// placement, and a search of the whole world for an overlapping object of one kind.
#include "world/motion/shapes.h"

#include <cmath>

#include "framework/imagex.h"
#include "framework/myerror.h"
#include "framework/surveyor.h"
#include "world/world.h"

namespace {

// How the stored knots of one object land in the world: its centre, its heading's cosine and
// sine, and its scale over the scale the knots are stored for.
struct body_frame {
    double X = 0, Y = 0;
    double C = 1, S = 0;
    double F = 1;
    bool SCALED = false;
};

body_frame frame_of(const IOBJTYP& O) {
    body_frame F;
    F.X = O.X;
    F.Y = O.Y;
    // The frame routine's own cosine and sine, exact on the quarter turns.
    double MS;
    RELTOABS(O, 0, 0, -1, 0, F.C, MS);
    F.S = -MS;
    F.SCALED = O.SFAKTOR != SFAKTORNORM;
    if (F.SCALED) F.F = O.SFAKTOR / SFAKTORNORM;
    return F;
}

// The scaled box of K and its reach, for a body not drawn at the scale its knots are kept for.
template <class KNOT>
[[gnu::noinline]] void scale_knot(const body_frame& F, const KNOTTYP& K, double& x, double& y, KNOT& W) {
    x *= F.F;
    y *= F.F;
    const double B = K.B * F.F, H = K.H * F.F;
    W.EDGEDIST = std::sqrt(B * B * 0.25 + H * H * 0.25);
    if constexpr (requires { W.B; }) {
        W.B = B;
        W.H = H;
    }
}

// K's centre and reach in the world as F places it (W.B and W.H become the scaled box).  Made
// in line: the descents place tens of knots a test.
template <class KNOT>
[[gnu::always_inline]] inline void place(const body_frame& F, const KNOTTYP& K, KNOT& W) {
    double x = K.X, y = K.Y;
    if (F.SCALED) scale_knot(F, K, x, y, W);
    W.X = F.X - x * F.C - y * F.S;
    W.Y = F.Y + x * F.S - y * F.C;
}

KNOTTYP world_knot(const body_frame& F, const KNOTTYP& K) {
    KNOTTYP W = K;
    place(F, K, W);
    return W;
}

// What the pair tests read of a knot placed in the world: a copy of the whole knot for every
// step of a descent cost more than the step's own sums.
struct placed_knot {
    double X = 0, Y = 0;
    double EDGEDIST = 0;
    KNOTPTR CHILD1 = nullptr, CHILD2 = nullptr;
    uint8_t BORDER = 0;
};

[[gnu::always_inline]] inline placed_knot placed(const body_frame& F, const KNOTTYP& K) {
    placed_knot W;
    W.EDGEDIST = K.EDGEDIST;
    W.CHILD1 = K.CHILD1;
    W.CHILD2 = K.CHILD2;
    W.BORDER = K.BORDER;
    place(F, K, W);
    return W;
}

KNOTTYP placed_as(const body_frame& F, const KNOTTYP& K, const KNOTTYP&) { return world_knot(F, K); }
placed_knot placed_as(const body_frame& F, const KNOTTYP& K, const placed_knot&) { return placed(F, K); }

// The knot a test starts from: the root of the object's tree, or, for an object without one,
// a single leaf of its own size.  F is the object's frame where it has a tree; a leaf needs
// none, so its heading's sine and cosine are not brought up to date for it.
placed_knot start_knot(int32_t OBJ, body_frame& F) {
    const IOBJTYP& O = IOBJS[OBJ];
    KNOTPTR T = object_tree(OBJ);
    if (T != nullptr) {
        F = frame_of(O);
        return placed(F, *T);
    }
    placed_knot L;
    L.X = O.X;
    L.Y = O.Y;
    L.EDGEDIST = O.EDGEDIST * 0.5;
    if (O.TYP == MISSLE && O.mis.PMISSLETYP != nullptr) L.EDGEDIST += O.mis.PMISSLETYP->COLLISIONDIST;
    return L;
}

template <class KNOT>
double dist2(const KNOT& A, const KNOT& B) {
    double DX = A.X - B.X, DY = A.Y - B.Y;
    return DX * DX + DY * DY;
}

template <class KNOT>
double reach2(const KNOT& A, const KNOT& B) {
    double R = A.EDGEDIST + B.EDGEDIST;
    return R * R;
}

// Greedy step: K becomes the child to follow toward TOWARD.  A knot without a second child
// has its first as its only child.
template <class KNOT>
void greedy_child(const body_frame& F, KNOT& K, const KNOT& TOWARD, bool AREA) {
    KNOTPTR C1 = K.CHILD1, C2 = K.CHILD2;
    if (C1 == nullptr) return;
    if (C2 == nullptr) {
        K = placed_as(F, *C1, K);
        return;
    }
    KNOT W1 = placed_as(F, *C1, K), W2 = placed_as(F, *C2, K);
    bool first;
    if (AREA || (C1->BORDER != 0 && C2->BORDER != 0))
        first = dist2(W1, TOWARD) <= dist2(W2, TOWARD);
    else
        first = C1->BORDER != 0;
    K = first ? W1 : W2;
}

// The exhaustive search's two stacks of knots still to visit.  Trees from the pack are far too
// shallow to fill them; a push that would overflow is dropped (that branch is not searched)
// and said once.
KNOTPTR STACKA[KNOTSTACKMAXN];
KNOTPTR STACKB[KNOTSTACKMAXN];

[[gnu::cold, gnu::noinline]] void tell_stack_full() {
    if (PLAY.KNOTSTACKWARNED) return;
    DOWARNING("shape test: knot tree too deep, a branch is left out");
    PLAY.KNOTSTACKWARNED = true;
}

void push_knot(KNOTPTR* STACK, int32_t& HEAD, KNOTPTR K) {
    if (HEAD >= KNOTSTACKMAXN) {
        tell_stack_full();
        return;
    }
    STACK[HEAD++] = K;
}

// Exhaustive step: the child to go on with; the other one goes on the stack when it is to be
// searched too (with AREA always, for outlines only when both children are border knots).
KNOTPTR search_child(const placed_knot& K, bool AREA, KNOTPTR* STACK, int32_t& HEAD) {
    KNOTPTR C1 = K.CHILD1, C2 = K.CHILD2;
    if (C2 == nullptr) return C1;
    if (AREA) {
        push_knot(STACK, HEAD, C2);
        return C1;
    }
    if (C1->BORDER != 0) {
        if (C2->BORDER != 0) push_knot(STACK, HEAD, C2);
        return C1;
    }
    return C2;
}

void put_results(bool TOUCH, const placed_knot& A, const placed_knot& B, double D2, double R2, double& XA, double& YA,
                 double& XB, double& YB, double& DIFF, uint8_t& BORDERA, uint8_t& BORDERB) {
    XA = A.X;
    YA = A.Y;
    XB = B.X;
    YB = B.Y;
    BORDERA = A.BORDER;
    BORDERB = B.BORDER;
    // Without contact there is no depth (the root of a negative number); 0 keeps a caller that
    // reads it anyway from spreading a NaN.
    DIFF = TOUCH ? std::sqrt(R2 - D2) : 0;
}

}  // namespace

KNOTPTR object_tree(int32_t OBJ) {
    if (!in_table(OBJ, MAXIOBJS)) return nullptr;
    const IOBJTYP& O = IOBJS[OBJ];
    if (O.TYP != SHIP && O.TYP != ASTEROID) return nullptr;
    if (!in_table(O.FIRSTIMAGE, SPRITEN)) return nullptr;
    return SPRITELIST[O.FIRSTIMAGE].TREE;
}

KNOTTYP knot_in_world(int32_t OBJ, const KNOTTYP& K) { return world_knot(frame_of(IOBJS[OBJ]), K); }

void GET_CHILD(int32_t OBJA, KNOTTYP& KNOTA, const KNOTTYP& KNOTB, bool AREA) {
    greedy_child(frame_of(IOBJS[OBJA]), KNOTA, KNOTB, AREA);
}

bool COLLIDING(int32_t OBJA, int32_t OBJB, bool AREA, double& XA, double& YA, double& XB, double& YB, double& DIFF,
               uint8_t& BORDERA, uint8_t& BORDERB) {
    body_frame FA, FB;
    placed_knot A = start_knot(OBJA, FA), B = start_knot(OBJB, FB);
    double D2 = NOLINK, R2 = 0;
    bool touch;
    for (;;) {
        if (D2 <= R2) {
            if (A.CHILD1 != nullptr) greedy_child(FA, A, B, AREA);
            if (B.CHILD1 != nullptr) greedy_child(FB, B, A, AREA);
        }
        D2 = dist2(A, B);
        R2 = reach2(A, B);
        // Written so that a NaN position ends the descent as no contact.
        touch = D2 <= R2;
        if (!touch || (A.CHILD1 == nullptr && B.CHILD1 == nullptr)) break;
    }
    put_results(touch, A, B, D2, R2, XA, YA, XB, YB, DIFF, BORDERA, BORDERB);
    return touch;
}

bool COLLIDING_BIG(int32_t OBJA, int32_t OBJB, bool AREA, double& XA, double& YA, double& XB, double& YB, double& DIFF,
                   uint8_t& BORDERA, uint8_t& BORDERB) {
    body_frame FA, FB;
    placed_knot A = start_knot(OBJA, FA);
    const placed_knot ROOTB = start_knot(OBJB, FB);
    placed_knot B = ROOTB;
    double D2 = 0, R2 = 0;
    bool touch = false;
    int32_t HEADA = 0;
    for (;;) {
        // Some leaf of B that overlaps the current knot of A, through overlapping ancestors.
        B = ROOTB;
        int32_t HEADB = 0;
        bool found = false;
        for (;;) {
            D2 = dist2(A, B);
            R2 = reach2(A, B);
            if (D2 <= R2) {
                if (B.CHILD1 == nullptr) {
                    found = true;
                    break;
                }
                B = placed(FB, *search_child(B, AREA, STACKB, HEADB));
            } else if (HEADB > 0) {
                B = placed(FB, *STACKB[--HEADB]);
            } else {
                break;
            }
        }
        if (!found) {
            if (HEADA == 0) break;
            A = placed(FA, *STACKA[--HEADA]);
            continue;
        }
        if (A.CHILD1 == nullptr) {
            touch = true;
            break;
        }
        A = placed(FA, *search_child(A, AREA, STACKA, HEADA));
    }
    put_results(touch, A, B, D2, R2, XA, YA, XB, YB, DIFF, BORDERA, BORDERB);
    return touch;
}

int32_t BIG_COLLIDING(int32_t ANOBJ, uint8_t ATYP) {
    for (int32_t i = IOBJHEAD; in_table(i, MAXIOBJS); i = IOBJS[i].PRED) {
        const IOBJTYP& O = IOBJS[i];
        if (i == ANOBJ || O.TYP != ATYP || (O.STATE & KILL) != 0) continue;
        // Chain links and what other objects spawned are placed by their makers.
        if (ATYP == ASTEROID && (O.pas.CHAINED || O.CREATEDBY != NONE)) continue;
        double XA, YA, XB, YB, DIFF;
        uint8_t BA, BB;
        if (COLLIDING_BIG(ANOBJ, i, true, XA, YA, XB, YB, DIFF, BA, BB)) return i;
    }
    return NONE;
}
