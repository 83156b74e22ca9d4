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

KNOTTYP world_knot(const body_frame& F, const KNOTTYP& K) {
    KNOTTYP W = K;
    double x = K.X, y = K.Y;
    if (F.SCALED) {
        x *= F.F;
        y *= F.F;
        W.B = K.B * F.F;
        W.H = K.H * F.F;
        W.EDGEDIST = std::sqrt(W.B * W.B * 0.25 + W.H * W.H * 0.25);
    }
    W.X = F.X - x * F.C - y * F.S;
    W.Y = F.Y + x * F.S - y * F.C;
    return W;
}

// The knot a test starts from: the root of the object's tree, or, for an object without one,
// a single leaf of its own size.
KNOTTYP start_knot(int32_t OBJ, const body_frame& F) {
    KNOTPTR T = object_tree(OBJ);
    if (T != nullptr) return world_knot(F, *T);
    const IOBJTYP& O = IOBJS[OBJ];
    KNOTTYP L;
    L.X = O.X;
    L.Y = O.Y;
    L.B = O.SIZEB;
    L.H = O.SIZEH;
    L.EDGEDIST = O.EDGEDIST * 0.5;
    if (O.TYP == MISSLE && O.mis.PMISSLETYP != nullptr) L.EDGEDIST += O.mis.PMISSLETYP->COLLISIONDIST;
    return L;
}

double dist2(const KNOTTYP& A, const KNOTTYP& B) {
    double DX = A.X - B.X, DY = A.Y - B.Y;
    return DX * DX + DY * DY;
}

double reach2(const KNOTTYP& A, const KNOTTYP& B) {
    double R = A.EDGEDIST + B.EDGEDIST;
    return R * R;
}

// Greedy step: K becomes the child to follow toward TOWARD.  A knot without a second child
// has its first as its only child.
void greedy_child(const body_frame& F, KNOTTYP& K, const KNOTTYP& TOWARD, bool AREA) {
    KNOTPTR C1 = K.CHILD1, C2 = K.CHILD2;
    if (C1 == nullptr) return;
    if (C2 == nullptr) {
        K = world_knot(F, *C1);
        return;
    }
    KNOTTYP W1 = world_knot(F, *C1), W2 = world_knot(F, *C2);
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
int32_t STACKAHEAD = 0;
int32_t STACKBHEAD = 0;
bool stack_full_told = false;

void push_knot(KNOTPTR* STACK, int32_t& HEAD, KNOTPTR K) {
    if (HEAD >= KNOTSTACKMAXN) {
        if (!stack_full_told) {
            DOWARNING("shape test: knot tree too deep, a branch is left out");
            stack_full_told = true;
        }
        return;
    }
    STACK[HEAD++] = K;
}

// Exhaustive step: the child to go on with; the other one goes on the stack when it is to be
// searched too (with AREA always, for outlines only when both children are border knots).
KNOTPTR search_child(const KNOTTYP& K, bool AREA, KNOTPTR* STACK, int32_t& HEAD) {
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

void put_results(bool TOUCH, const KNOTTYP& A, const KNOTTYP& B, double D2, double R2, double& XA, double& YA,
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
    body_frame FA = frame_of(IOBJS[OBJA]), FB = frame_of(IOBJS[OBJB]);
    KNOTTYP A = start_knot(OBJA, FA), B = start_knot(OBJB, FB);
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
    body_frame FA = frame_of(IOBJS[OBJA]), FB = frame_of(IOBJS[OBJB]);
    KNOTTYP A = start_knot(OBJA, FA);
    const KNOTTYP ROOTB = start_knot(OBJB, FB);
    KNOTTYP B = ROOTB;
    double D2 = 0, R2 = 0;
    bool touch = false;
    STACKAHEAD = 0;
    for (;;) {
        // Some leaf of B that overlaps the current knot of A, through overlapping ancestors.
        B = ROOTB;
        STACKBHEAD = 0;
        bool found = false;
        for (;;) {
            D2 = dist2(A, B);
            R2 = reach2(A, B);
            if (D2 <= R2) {
                if (B.CHILD1 == nullptr) {
                    found = true;
                    break;
                }
                B = world_knot(FB, *search_child(B, AREA, STACKB, STACKBHEAD));
            } else if (STACKBHEAD > 0) {
                B = world_knot(FB, *STACKB[--STACKBHEAD]);
            } else {
                break;
            }
        }
        if (!found) {
            if (STACKAHEAD == 0) break;
            A = world_knot(FA, *STACKA[--STACKAHEAD]);
            continue;
        }
        if (A.CHILD1 == nullptr) {
            touch = true;
            break;
        }
        A = world_knot(FA, *search_child(A, AREA, STACKA, STACKAHEAD));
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
