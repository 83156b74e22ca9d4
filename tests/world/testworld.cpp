/*
 * Builds a small, repeatable game world for the tests in the global tables that the game code
 * itself reads. A test starts with reset_test_world, adds sprites, hands their numbers to the
 * model builders, and hands model or sprite numbers to the functions that enter objects. Sprites
 * own a tree of knots whose outer leaves are linked into a ring, which the collision wrappers and
 * ring_turn then put to use. Clock, random table and sound hooks are replaced by fixed or
 * recording ones, so a run of world_frame gives the same result each time. Numbers and knot
 * pointers handed out hold only until the next reset_test_world or clear_test_world.
 */
#include "world/testworld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "framework/imagex.h"
#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/hud.h"  // CONTACTIMAGE
#include "model/items.h"
#include "model/kormain.h"  // TARGETRECOM
#include "model/kormission.h"
#include "model/play.h"
#include "world/behaviour/update.h"
#include "world/effects/springs.h"
#include "world/frame.h"
#include "world/motion/shapes.h"
#include "world/motion/structs.h"
#include "world/pools/grid.h"

// The log that the rec_ functions below append to, in call order. It also holds the switch and the
// counter that decide which voice a request gets.
TESTSOUNDTYP test_sound;

static void reset_mission_state();

namespace {

std::deque<KNOTTYP> knots;  // every knot of the test sprites; a deque keeps them in place

// ---- knot trees ----

KNOTTYP* new_knot(double X, double Y, double B, double H, uint8_t BORDER) {
    KNOTTYP& K = knots.emplace_back();
    K.X = X;
    K.Y = Y;
    K.B = B;
    K.H = H;
    // Half the diagonal of the box, so a circle of this radius round (X, Y) holds the whole knot:
    // B = 6 and H = 8 give sqrt(9 + 16) = 5.
    K.EDGEDIST = std::sqrt(B * B * 0.25 + H * H * 0.25);
    K.BORDER = BORDER;
    return &K;
}

// How a rectangle of leaves is halved: across the larger count of leaves (a tie across), the
// left columns first, as a sprite's image grid; or at the middle of the longer side (a tie
// along), the right half first.
enum CUTTYP : int32_t { CUT_COUNT, CUT_LONGER };

// A rectangle of COLUMNS x ROWS leaves.  Rows run down the image from its top (the nose),
// columns from its left; an edge is a number U that lies at knot (U - OFFSET) x SCALE along, or
// (OFFSET - U) x SCALE across.
struct GRIDTYP {
    // The lists must hold at least two edges each, since the count of leaves is one less than the
    // count of edges.
    std::vector<double> ROWEDGE, COLEDGE;  // ROWS + 1 and COLUMNS + 1 edges, ascending
    double ROWOFFSET = 0, COLOFFSET = 0, SCALE = 1;
    CUTTYP CUT = CUT_COUNT;
    int32_t columns() const { return static_cast<int32_t>(COLEDGE.size()) - 1; }
    int32_t rows() const { return static_cast<int32_t>(ROWEDGE.size()) - 1; }
};

// The box of the leaves [C0, C1) x [R0, R1).
KNOTTYP* make_knot(const GRIDTYP& G, int32_t C0, int32_t C1, int32_t R0, int32_t R1) {
    const double x0 = G.COLEDGE[C0], x1 = G.COLEDGE[C1], y0 = G.ROWEDGE[R0], y1 = G.ROWEDGE[R1];
    // Rows give X and H, columns give Y and B. The sign of Y is turned round: with column edges 0,
    // 4, 8 and COLOFFSET 4 the left column has its middle at 2 and lies at Y = +2 x SCALE, the
    // right one at -2 x SCALE.
    return new_knot(((y0 + y1) / 2 - G.ROWOFFSET) * G.SCALE, (G.COLOFFSET - (x0 + x1) / 2) * G.SCALE,
                    (x1 - x0) * G.SCALE, (y1 - y0) * G.SCALE, 0);
}

// Makes the knot of the whole rectangle first, then halves the rectangle and recurses until single
// leaves remain. Each leaf is also stored in LEAF by column and row, which is how grid_tree finds
// the outline afterwards. The rectangle must hold at least one leaf.
KNOTTYP* build_tree(const GRIDTYP& G, int32_t C0, int32_t C1, int32_t R0, int32_t R1,
                    std::vector<std::vector<KNOTTYP*>>& LEAF) {
    KNOTTYP* K = make_knot(G, C0, C1, R0, R1);
    if (C1 - C0 == 1 && R1 - R0 == 1) {
        // Only leaves test their place against the edge of the grid; a leaf can carry several
        // bits, and the sole leaf of a 1 x 1 grid carries all four.
        if (C0 == 0) K->BORDER |= BLEFT;
        if (C0 == G.columns() - 1) K->BORDER |= BRIGHT;
        if (R0 == 0) K->BORDER |= BTOP;
        if (R0 == G.rows() - 1) K->BORDER |= BBOTTOM;
        LEAF[C0][R0] = K;
        return K;
    }
    bool across = C1 - C0 >= R1 - R0;
    if (G.CUT == CUT_LONGER) across = K->B > K->H;
    // A side of one leaf cannot be halved, so these two lines overrule the choice above. Without
    // them M would equal C0 or R0, one half would be empty and the other the same rectangle again,
    // and the recursion would not end.
    if (C1 - C0 == 1) across = false;
    if (R1 - R0 == 1) across = true;
    if (across) {
        // Rounds down, so an odd count leaves the larger part on the right: columns 0 to 5 split
        // into 2 and 3.
        const int32_t M = (C0 + C1) / 2;
        KNOTTYP* left = build_tree(G, C0, M, R0, R1, LEAF);
        KNOTTYP* right = build_tree(G, M, C1, R0, R1, LEAF);
        K->CHILD1 = G.CUT == CUT_COUNT ? left : right;
        K->CHILD2 = G.CUT == CUT_COUNT ? right : left;
    } else {
        const int32_t M = (R0 + R1) / 2;
        K->CHILD1 = build_tree(G, C0, C1, R0, M, LEAF);
        K->CHILD2 = build_tree(G, C0, C1, M, R1, LEAF);
    }
    // An inner knot carries the border bits of everything below it, so it has to wait for both
    // children.
    K->BORDER = K->CHILD1->BORDER | K->CHILD2->BORDER;
    return K;
}

// The tree of grid G with its outline ring, counter-clockwise on screen (image top up): down
// the left side, right along the bottom, up the right side, left along the top.  N is the
// length of the ring.
KNOTTYP* grid_tree(const GRIDTYP& G, int32_t& N) {
    std::vector<std::vector<KNOTTYP*>> leaf(G.columns(), std::vector<KNOTTYP*>(G.rows(), nullptr));
    KNOTTYP* root = build_tree(G, 0, G.columns(), 0, G.rows(), leaf);
    std::vector<KNOTTYP*> ring;
    // Skips a leaf that is already in the ring. In a grid of one column or one row the way back
    // passes the same leaves again, and a second entry would give a leaf two places in the ring.
    auto visit = [&](int32_t C, int32_t R) {
        KNOTTYP* K = leaf[C][R];
        if (std::find(ring.begin(), ring.end(), K) == ring.end()) ring.push_back(K);
    };
    // The four runs leave out corners already visited. For 3 x 3 leaves they add 3, 2, 2 and 1
    // knots, a ring of 8 with the middle leaf left out.
    for (int32_t r = 0; r < G.rows(); r++) visit(0, r);
    for (int32_t c = 1; c < G.columns(); c++) visit(c, G.rows() - 1);
    for (int32_t r = G.rows() - 2; r >= 0; r--) visit(G.columns() - 1, r);
    for (int32_t c = G.columns() - 2; c >= 1; c--) visit(c, 0);
    N = static_cast<int32_t>(ring.size());
    for (int32_t i = 0; i < N; i++) {
        ring[i]->INDEX = i;
        ring[i]->NEXT = ring[(i + 1) % N];
        // Adding N before the remainder keeps the index from going negative: in a ring of 8, knot
        // 0 has knot 7 before it. A ring of one knot points to itself both ways.
        ring[i]->PRED = ring[(i + N - 1) % N];
        ring[i]->NEXTINDEX = (i + 1) % N;
        ring[i]->PREDINDEX = (i + N - 1) % N;
    }
    return root;
}

// The edges of LO..HI halved again and again until no piece is longer than CELL.
std::vector<double> halved_edges(double LO, double HI, double CELL) {
    std::vector<double> E = {LO, HI};
    // Testing the first piece is enough because all pieces have the same length. From 0 to 100
    // with CELL 30 the pieces go 100, 50, 25, which leaves five edges. CELL must be above zero for
    // the loop to have an end it can reach.
    while (E[1] - E[0] > CELL) {
        std::vector<double> finer;
        for (size_t i = 0; i + 1 < E.size(); i++) {
            finer.push_back(E[i]);
            finer.push_back((E[i] + E[i + 1]) / 2);
        }
        finer.push_back(E.back());
        E = finer;
    }
    return E;
}

// The length of the outline ring through the knots of TREE.
int32_t ring_length(KNOTPTR K) {
    // Takes the highest INDEX in the tree plus one, so the ring must be numbered from 0 without
    // gaps. A missing tree counts as 0.
    if (K == nullptr) return 0;
    return std::max({K->INDEX + 1, ring_length(K->CHILD1), ring_length(K->CHILD2)});
}

// Takes the next free slot and wipes it. TREE and INDEXN stay as in a fresh SPRITETYP; callers
// that want a shape fill them in.
int32_t new_sprite(int32_t B, int32_t H) {
    const int32_t S = SPRITEN++;
    SPRITELIST[S] = SPRITETYP{};
    SPRITELIST[S].B = B;
    SPRITELIST[S].H = H;
    SPRITELIST[S].PN = B * H;
    return S;
}

// ---- the recording sound layer ----

int32_t grant() { return test_sound.GRANT ? test_sound.NEXTVOICE++ : NONE; }

// Logs the request whether or not a voice is granted. Granted voices count upwards and are not
// handed out twice until the log is reset; with GRANT off the voice is NONE, which the table check
// below keeps from being used as an index.
int32_t rec_fx_get(uint32_t SAMPLE, uint32_t OBJ, float, float PX, float PY, float, float, float, float PITCH,
                   float VOL, bool) {
    SOUNDCALLTYP C{"fx_get", SAMPLE, OBJ, grant(), PX, PY, PITCH, VOL};
    test_sound.CALLS.push_back(C);
    // As the sound layer does: a granted voice belongs to the object that asked for it.
    if (in_table(C.VOICE, SOURCEDESCMAXN)) {
        SOURCEDESCS[C.VOICE] = TSOURCEDESC{};
        SOURCEDESCS[C.VOICE].SAMPLEREF = SAMPLE;
        SOURCEDESCS[C.VOICE].OBJECTREF = OBJ;
    }
    return C.VOICE;
}
// Unlike rec_fx_get this enters no owner in SOURCEDESCS, as a 2D sound has no object.
int32_t rec_get_2d(uint32_t SAMPLE, float PRIO) {
    SOUNDCALLTYP C{"get_2d", SAMPLE, SOUNDNONE, grant()};
    C.PRIO = PRIO;
    test_sound.CALLS.push_back(C);
    return C.VOICE;
}
void rec_fx_play(int32_t V) { test_sound.CALLS.push_back({"fx_play", SOUNDNONE, SOUNDNONE, V}); }
void rec_fx_move(int32_t V, float PX, float PY, float, float, float, float PITCH, float VOL) {
    test_sound.CALLS.push_back({"fx_move", SOUNDNONE, SOUNDNONE, V, PX, PY, PITCH, VOL});
}
// Stopping or dropping a voice is only logged; its entry in SOURCEDESCS stays as rec_fx_get left
// it.
void rec_fx_stop(int32_t V) { test_sound.CALLS.push_back({"fx_stop", SOUNDNONE, SOUNDNONE, V}); }
void rec_pitch() { test_sound.CALLS.push_back({"pitch"}); }
void rec_fx_drop(int32_t V) { test_sound.CALLS.push_back({"fx_drop", SOUNDNONE, SOUNDNONE, V}); }

// Indexes that the add_ functions returned earlier mean nothing after this, and the next model of
// each kind gets index 0 again.
void clear_definitions() {
    SHIPARRAY.clear();
    WEAPONARRAY.clear();
    ROCKETARRAY.clear();
    MISSLEARRAY.clear();
    EXPLOSIONARRAY.clear();
    BEAMARRAY.clear();
    CHAINARRAY.clear();
    EFFECTARRAY.clear();
    PARTICLEARRAY.clear();
    PASSIVEARRAY.clear();
    SPAWNARRAY.clear();
    EMITTERARRAY.clear();
    FREE_STRINGLIST(PASSIVENAMELIST);
    reset_items();
    FREE_STRINGLIST(ITEMDEFNAMELIST);
    reset_inventory();
}

void clear_sprites() {
    // The sprites let go of their trees before the knots are destroyed, so no slot is left
    // pointing into the emptied deque.
    for (int32_t i = 0; i < SPRITEN; i++) SPRITELIST[i] = SPRITETYP{};
    SPRITEN = 0;
    knots.clear();
}

template <class T>
int32_t push(std::vector<T>& V, const T& M) {
    V.push_back(M);
    return static_cast<int32_t>(V.size()) - 1;
}

}  // namespace

// Builds a sprite of B x H pixels cut into COLUMNS x ROWS leaves, centred on the knot origin.
// Counts below 1 are taken as 1.
int32_t add_rect_sprite(int32_t B, int32_t H, int32_t COLUMNS, int32_t ROWS) {
    const int32_t S = new_sprite(B, H);
    // Leaves on whole pixels, as the pack's are.
    GRIDTYP G;
    G.ROWOFFSET = H / 2.0;
    G.COLOFFSET = B / 2.0;
    G.SCALE = SFAKTORNORM;
    // Rounding to whole pixels can make leaves uneven: B = 10 in 4 columns gives edges 0, 3, 5, 8,
    // 10, so widths of 3, 2, 3 and 2.
    for (int32_t c = 0; c <= std::max(1, COLUMNS); c++)
        G.COLEDGE.push_back(static_cast<double>(std::lround(double(B) * c / std::max(1, COLUMNS))));
    for (int32_t r = 0; r <= std::max(1, ROWS); r++)
        G.ROWEDGE.push_back(static_cast<double>(std::lround(double(H) * r / std::max(1, ROWS))));
    SPRITELIST[S].TREE = grid_tree(G, SPRITELIST[S].INDEXN);
    return S;
}

// For shapes built by hand. The knot is stored with the others and lives as long as they do, but
// it gets no INDEX and no ring links here.
KNOTPTR add_knot(double X, double Y, double B, double H, uint8_t BORDER, KNOTPTR CHILD1, KNOTPTR CHILD2) {
    KNOTTYP* K = new_knot(X, Y, B, H, BORDER);
    K->CHILD1 = CHILD1;
    K->CHILD2 = CHILD2;
    return K;
}

KNOTPTR add_inner_knot(KNOTPTR C1, KNOTPTR C2) {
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
    return add_knot((x0 + x1) / 2, (y0 + y1) / 2, y1 - y0, x1 - x0, bits, C1, C2);
}

KNOTPTR add_rect_tree(double LENGTH, double WIDTH, double CELL, double X, double Y) {
    // Columns from the left: an edge U lies at knot Y = -U.
    GRIDTYP G;
    G.CUT = CUT_LONGER;
    G.ROWEDGE = halved_edges(X - LENGTH / 2, X + LENGTH / 2, CELL);
    G.COLEDGE = halved_edges(-Y - WIDTH / 2, -Y + WIDTH / 2, CELL);
    // The length of the ring is dropped here; add_tree_sprite works it out again from the INDEX
    // values when the tree is put into a sprite.
    int32_t ring = 0;
    return grid_tree(G, ring);
}

int32_t add_tree_sprite(KNOTPTR TREE, int32_t B, int32_t H) {
    const int32_t S = new_sprite(B, H);
    SPRITELIST[S].TREE = TREE;
    SPRITELIST[S].INDEXN = ring_length(TREE);
    return S;
}

int32_t add_plain_sprite(int32_t B, int32_t H) { return new_sprite(B, H); }

// Enters an object through the game's own GET_IOBJ and then writes the exact pose over what it
// stored. With E.ATC set, X, Y and ANG are relative to that carrier, whose pose must already be
// final because it is read here once.
int32_t enter_object(uint8_t TYP, double X, double Y, double ANG, const ENTRYTYP& E) {
    // The store takes whole numbers; the exact pose is set after it.
    GET_IOBJ({.LEV = E.LEVEL,
              .TYPUS = TYP,
              .PAR = E.PARENT,
              .ATC = E.ATC,
              .IMG = E.SPRITE,
              .IMGC = E.IMAGECYCLE,
              .SFAK = E.SFAKTOR,
              .STATUS = E.STATE,
              .TTYP = E.TARGTYP,
              .FORF = E.FRIENDORFOE});
    // The code relies on the newest object standing at the head of the list, so nothing may enter
    // another object between the two steps.
    const int32_t N = IOBJHEAD;
    IOBJTYP& O = IOBJS[N];
    if (E.ATC == NONE) {
        O.X = X;
        O.Y = Y;
        O.ANGLE = angle_below_360(ANG);
    } else {
        const IOBJTYP& C = IOBJS[E.ATC];
        O.ATTACHX = X;
        O.ATTACHY = Y;
        O.ATTACHANG = ANG;
        O.ANGLE = angle_below_360(ANG + C.ANGLE);
        // Turns the attached offset by the carrier's angle and adds the carrier's place; the
        // results land in O.X and O.Y.
        RELTOABS(C.ANGLE, C.X, C.Y, X, Y, O.X, O.Y);
    }
    // The kept pose starts equal to the current one, so a comparison of the two shows no movement
    // before the first frame.
    O.KEEPX = O.X;
    O.KEEPY = O.Y;
    O.KEEPANG = O.ANGLE;
    O.VANGLEMAX = E.VANGLEMAX;
    O.OM = E.OM;
    O.OJ = E.OJ;
    // Comes last, so that MAKE_SOLID finds the finished pose and the values of OM and OJ.
    if (E.SOLID) MAKE_SOLID(N, NONE);
    return N;
}

void move_and_refile(int32_t OBJ, double X, double Y) {
    IOBJS[OBJ].X = X;
    IOBJS[OBJ].Y = Y;
    // Gets only the object number, so both coordinates have to be written before the call.
    CHECK_QUADRANT(OBJ);
}

int32_t enter_body(uint8_t TYP, int32_t SPRITE, double X, double Y, double ANG, double SFAKTOR) {
    const int32_t N = enter_object(TYP, X, Y, ANG, {.SPRITE = SPRITE, .SFAKTOR = SFAKTOR, .OM = 1, .OJ = 1});
    const SPRITETYP* S = SPRITE >= 0 && SPRITE < SPRITEN ? &SPRITELIST[SPRITE] : nullptr;
    // Takes the half diagonal of the root knot, without applying SFAKTOR. A sprite number outside
    // the table, or a sprite without a tree, gives 0.
    IOBJS[N].EDGEDIST = S != nullptr && S->TREE != nullptr ? S->TREE->EDGEDIST : 0;
    return N;
}

// Follows the NEXT links from knot 0 for INDEXN steps and adds up the change of bearing as seen
// from the sprite's centre. Four knots at the corners of a square add four quarter turns, and the
// sign tells which way the ring runs. NaN stands for a ring that is missing, broken or not closed.
double ring_turn(int32_t SPRITE) {
    const SPRITETYP& S = SPRITELIST[SPRITE];
    const KNOTTYP* first = FIND_KNOT_INDEX(S.TREE, 0);
    if (first == nullptr || S.INDEXN <= 0) return std::nan("");
    auto bearing = [](const KNOTTYP* K) { return static_cast<double>(std::atan2(K->X, K->Y) / DEG_TO_RAD); };
    double turn = 0;
    const KNOTTYP* k = first;
    for (int32_t i = 0; i < S.INDEXN; i++) {
        if (k->NEXT == nullptr) return std::nan("");
        turn += DIFFANGLE(bearing(k->NEXT), bearing(k));
        k = k->NEXT;
    }
    // After INDEXN steps the walk must be back at its start; a ring of 8 knots with INDEXN 7 stops
    // one short and gives NaN.
    return k == first ? turn : std::nan("");
}

// A ship that needs nothing but its sprite: references to other tables are NONE and the factors
// are 1, so a test sets just the fields it is about.
int32_t add_ship_model(int32_t SPRITE, const std::string& NAME) {
    SHIPMODELTYP M;
    M.NAM[0] = M.NAM[1] = NAME;
    M.RACE = NONE;
    M.SHIELDTYP = NONE;
    M.FIRSTIMAGE = SPRITE;
    M.IMAGEN = 1;
    M.IMAGERATE = 1;
    M.IMAGECYCLE = NOLINK;
    M.KLON = NONE;
    M.LEVEL = LEVOBJECT;
    M.SFAKTOR = M.SFAKTORFILE = SFAKTORNORM;
    M.FIELDMISSLE = NONE;
    M.HPFACTOR = 1;
    M.ENGINE = 1;
    M.TURNING = 1;
    M.FAHEAD = M.FBACK = M.FSIDE = 1;
    std::fill(std::begin(M.GUNS), std::end(M.GUNS), NONE);
    std::fill(std::begin(M.MISSLES), std::end(M.MISSLES), NONE);
    std::fill(std::begin(M.JETS), std::end(M.JETS), NONE);
    std::fill(std::begin(M.TARGPRESET), std::end(M.TARGPRESET), 142u);
    std::fill(std::begin(M.IMMUNE), std::end(M.IMMUNE), 1.0);
    M.CHILD = M.DAMFIRSTIMG = M.DAMPSA = M.DAMPSB = M.IMPACT = M.EXPLOSION = NONE;
    M.JETSOUND = M.WAKEUPSOUND = NONE;
    return push(SHIPARRAY, M);
}

int32_t add_weapon_model(int32_t MISSLE, int32_t SPRITE) {
    WEAPONMODELTYP M;
    M.NAM[0] = M.NAM[1] = "test gun";
    M.RACE = NONE;
    M.MISSLETYP = MISSLE;
    M.SALVO = 1;
    M.GUNREP = 10;
    M.MISSLEPOS = 1;
    M.FIRSTIMAGE = SPRITE;
    // Without a sprite the image count must be 0 too, or FIRSTIMAGE would be taken for a real
    // picture.
    M.IMAGEN = SPRITE == NONE ? 0 : 1;
    M.IMAGERATE = 1;
    M.IMAGECYCLE = 1;
    M.SFAKTOR = SFAKTORNORM;
    M.SHELLIMAGE = M.CASEEFFECT = M.POSTPASSIVE = NONE;
    M.TARGETING = true;
    M.TURNTYP = TTURNABLE;
    M.TURNINGFACTOR = 1;
    M.RANGEMOD = 1;
    M.FLASH = M.SBEAM = M.CARRIERPASSIVE = M.DEKOIMAGE = M.CHAINATTACK = M.CHAINCHILL = NONE;
    M.LIGHTPARTICLE = M.CALLBACKNR = NONE;
    // One spread and one pipe, each with only the lowest mask bit set, so the counts and the masks
    // agree. A test that raises a count has to widen the mask with it.
    M.SPREADN = 1;
    M.SPREADMASK = 1;
    M.PIPEN = 1;
    M.PIPEMASK[0] = 1;
    M.SOUND = NONE;
    return push(WEAPONARRAY, M);
}

// The common base of missiles and rockets. The numbers fit together: MAXSPEED 100 times DURATION
// 20 is the RANGE of 2000, so a change to one usually calls for a change to the others.
static MISSLEMODELTYP projectile_model(int32_t SPRITE) {
    MISSLEMODELTYP M;
    M.NAM[0] = M.NAM[1] = "test shot";
    M.RACE = NONE;
    M.MAXSPEED = 100;
    M.DURATION = 20;
    M.TOTALDURATION = 20;
    M.RANGE = 2000;
    M.MAXSPEEDREAL = 100;
    M.ERG = 10;
    M.RATE = 10;
    std::fill(std::begin(M.DAMFAC), std::end(M.DAMFAC), 1.0);
    M.FIRSTIMAGE = SPRITE;
    M.IMAGEN = 1;
    M.IMAGERATE = 1;
    M.IMAGECYCLE = NOLINK;
    M.LEVEL = LEVMISSLE;
    M.SFAKTOR = SFAKTORNORM;
    M.SIZECHANGE = 1;  // keeps its size
    M.ONESHOTBEAMGUNDEF = M.CHAIN = M.EXPLOSION = NONE;
    M.IMPACTOVRMETAL = M.IMPACTOVRNOMETAL = M.CREATEOBJ = NONE;
    M.TEMPLATEREGION = M.TEMPLATEINDEX = NONE;
    M.SOUND = M.PSOURCEA = M.PSOURCEB = NONE;
    M.COLOR[0] = M.COLOR[1] = M.COLOR[2] = M.COLOR[3] = 1;
    return M;
}
// Missiles and rockets are numbered separately, so the first of each has index 0 and the caller
// must remember which table a number belongs to.
int32_t add_missle_model(int32_t SPRITE) { return push(MISSLEARRAY, projectile_model(SPRITE)); }
int32_t add_rocket_model(int32_t SPRITE) { return push(ROCKETARRAY, projectile_model(SPRITE)); }

int32_t add_explosion_model() {
    EXPLOSIONMODELTYP M;
    M.REFAREA = 100;
    M.SIZE = NONE;
    M.DURATION = NONE;
    std::fill(std::begin(M.MISTYP), std::end(M.MISTYP), NONE);
    std::fill(std::begin(M.MISSOUND), std::end(M.MISSOUND), NONE);
    M.SHOCKMISSLETYP = M.SOUND = M.HUBPASSIVETYP = NONE;
    return push(EXPLOSIONARRAY, M);
}

int32_t add_effect_model(int32_t SPRITE) {
    EFFECTMODELTYP M;
    M.FIRSTIMAGE = SPRITE;
    M.IMAGEN = 1;
    M.IMAGERATE = 1;
    M.IMAGECYCLE = 1;
    M.LEVEL = LEVEFFECT;
    M.SFAKTOR = SFAKTORNORM;
    M.SOUND = M.FXMISSLETYP = M.PSOURCEA = M.PSOURCEB = NONE;
    M.COLOR[0] = M.COLOR[1] = M.COLOR[2] = M.COLOR[3] = 1;
    return push(EFFECTARRAY, M);
}

int32_t add_particle_model(int32_t TYP, int32_t SPRITE) {
    PARTICLEMODELTYP M;
    M.TYP = TYP;
    M.FIRSTIMAGE = SPRITE;
    M.IMAGEN = SPRITE == NONE ? 0 : 1;
    M.N = 1;
    M.DELAY = 50;
    M.INTERVAL = 1;
    M.ANGALPHA = NONE;
    M.ANGCHANGING = 1;
    M.SIZE = 8;
    M.SIZECHANGING = 1;
    M.MAXLENGTH = NONE;
    M.DURATION = 500;
    // Half of DURATION, so a test that shortens the life should look at this value as well.
    M.FADECOUNT = 250;
    M.UNPARENTTIME = 1;
    M.COLOR[0] = M.COLOR[1] = M.COLOR[2] = M.COLOR[3] = 1;
    M.COLOREDGE[0] = M.COLOREDGE[1] = M.COLOREDGE[2] = M.COLOREDGE[3] = 1;
    M.LEVEL = LEVCLOUD;
    return push(PARTICLEARRAY, M);
}

// NAME goes into the model only. A lookup through PASSIVENAMELIST finds it after
// name_passive_model has been called with the returned index.
int32_t add_passive_model(int32_t SPRITE, const std::string& NAME) {
    PASSIVEMODELTYP M;
    M.NAM[0] = M.NAM[1] = NAME;
    M.DAMAGEMIS = NONE;
    M.HPFACTOR = 1;
    M.IMAGE = SPRITE;
    M.LEVEL = NONE;
    std::fill(std::begin(M.CHILD), std::end(M.CHILD), NONE);
    M.DAMFIRSTIMG = M.IMPACT = M.EXPLOSION = M.REPLACEPS = NONE;
    M.DURATION = NOLINK;
    M.IMMUNESTRUCTURE = 1;
    M.EFFECT = NONE;
    M.CARRYEXPLOSION = NONE;
    return push(PASSIVEARRAY, M);
}

int32_t add_beam_model(int32_t RAYEFFECT) {
    BEAMMODELTYP M;
    M.RAYN = RAYEFFECT == NONE ? 0 : 1;
    std::fill(std::begin(M.EFFECTTYP), std::end(M.EFFECTTYP), NONE);
    M.EFFECTTYP[0] = RAYEFFECT;
    M.STEPSIZE = 8;
    // Fills every ray although at most one is switched on by RAYN, so a test can raise the count
    // and find usable widths, colours and a valid order in place.
    for (int32_t j = 0; j < RAYMAXN; j++) {
        M.WIDTHFRONT[j] = M.WIDTHBACK[j] = 4;
        M.RAYORDER[j] = j;
        for (float& c : M.COLORFRONT[j]) c = 1;
        for (float& c : M.COLORBACK[j]) c = 1;
    }
    return push(BEAMARRAY, M);
}

int32_t add_chain_model(int32_t LINKPASSIVE, int32_t EFFECT) {
    CHAINMODELTYP M;
    M.PASSIVETYP = LINKPASSIVE;
    M.EFFECTTYP = EFFECT;
    M.SPRINGCONST = 1;
    M.SPRINGLENGTH = 20;
    M.SPRINGN = 4;
    M.SPRINGMODE = SPROPE;
    M.CHAINFRICTION = 0.1;
    M.DURATION = NONE;
    return push(CHAINARRAY, M);
}

int32_t add_spawn_model(int32_t SPRITE) {
    SPAWNMODELTYP M;
    M.NAM = "test dust";
    M.MINZ = 20;
    M.MAXZ = 60;
    M.SIZE = 1;
    M.LIGHT = 1;
    M.MAXN = 10;
    // The count has to match the filled entries of IMAGE, here just the first.
    M.IMAGEN = 1;
    M.IMAGE[0] = SPRITE;
    return push(SPAWNARRAY, M);
}

int32_t add_emitter_model(int32_t SAMPLE) {
    EMITTERMODELTYP M;
    M.SOUNDN = 1;
    M.SOUNDS[0] = SAMPLE;
    M.PLAYTYPE = 1;
    return push(EMITTERARRAY, M);
}

int32_t add_item(const std::string& DEFNAME, uint8_t CLASS) {
    const int32_t I = ITEMN++;
    ITEMS[I] = ITEMTYP{};
    ITEMS[I].DEFNAME = DEFNAME;
    ITEMS[I].NAME[0] = ITEMS[I].NAME[1] = DEFNAME;
    ITEMS[I].STACKMAXSIZE = 10;
    ITEMS[I].ITEMCLASS = CLASS;
    ITEMDEFNAMELIST.LIST.resize(static_cast<size_t>(ITEMN));
    ITEMDEFNAMELIST.N = ITEMN;
    ITEMDEFNAMELIST.LIST[static_cast<size_t>(I)] = DEFNAME;
    return I;
}

void name_passive_model(int32_t MODEL, const std::string& NAME) {
    // Grows the list when needed and never shrinks it. Naming model 3 in an empty list makes four
    // entries, of which 0 to 2 stay blank.
    if (PASSIVENAMELIST.N <= MODEL) {
        PASSIVENAMELIST.LIST.resize(static_cast<size_t>(MODEL) + 1);
        PASSIVENAMELIST.N = MODEL + 1;
    }
    PASSIVENAMELIST.LIST[static_cast<size_t>(MODEL)] = NAME;
}

void put_in_slot(int32_t SLOT, int32_t ITEM, int32_t STACK, int32_t MAGAZINE) {
    INVENTORYTYP& S = INVENTORY.at(static_cast<size_t>(SLOT));
    // Has to be tested before the slot is overwritten: filling an empty slot raises the count,
    // while replacing an item leaves it alone. A slot number outside the inventory already threw
    // in at().
    if (S.ITEM == NONE) INVENTORYSIZE++;
    S = INVENTORYTYP{};
    S.ITEM = ITEM;
    S.STACKSIZE = STACK;
    S.MAGAZINE = MAGAZINE;
}

// Enters a ship with the picture and level of its model. Unlike enter_object it stores ANGLE as
// given and does not make the ship solid. An unknown MODEL throws.
int32_t add_plain_ship(int32_t MODEL, double X, double Y, double ANGLE) {
    const SHIPMODELTYP& M = SHIPARRAY.at(static_cast<size_t>(MODEL));
    GET_IOBJ({.LEV = M.LEVEL,
              .TYPUS = SHIP,
              .IMG = M.FIRSTIMAGE,
              .IMGN = M.IMAGEN,
              .IMGR = M.IMAGERATE,
              .IMGC = M.IMAGECYCLE,
              .SFAK = M.SFAKTOR,
              .TTYP = static_cast<uint8_t>(M.TARGTYP)});
    const int32_t N = IOBJHEAD;
    // The ship part is wiped before its type is set, so nothing else of the model is copied into
    // it here.
    IOBJS[N].ship = SHIPPARTTYP{};
    IOBJS[N].ship.SHIPTYPUS = MODEL;
    IOBJS[N].X = IOBJS[N].KEEPX = X;
    IOBJS[N].Y = IOBJS[N].KEEPY = Y;
    IOBJS[N].ANGLE = IOBJS[N].KEEPANG = ANGLE;
    return N;
}

int32_t add_structure(const std::vector<int32_t>& MEMBERS) {
    if (MEMBERS.empty()) return NONE;
    // All members get the same code before any of them joins, and the counter then moves on so
    // that the next structure gets a code of its own.
    for (int32_t o : MEMBERS) IOBJS[o].ATTACHCODE = PLAY.ATTACHCOUNTER;
    PLAY.ATTACHCOUNTER++;
    // The first member joins with NOLINK and so opens the structure; its number is read back from
    // ATTACHOBJ and passed on for the others.
    ADDTO_STRUCT(MEMBERS[0], NOLINK);
    const int32_t S = IOBJS[MEMBERS[0]].ATTACHOBJ;
    for (size_t k = 1; k < MEMBERS.size(); k++) ADDTO_STRUCT(MEMBERS[k], S);
    return S;
}

// Lists the springs of chain CODE from its first one onwards: from a spring to the object at its B
// end, then to the spring of the same chain listed on that object. Without a chain effect the list
// is empty.
std::vector<int32_t> chain_springs(int32_t CODE) {
    std::vector<int32_t> out;
    const int32_t E = FIND_CHAINEFFECT(CODE);
    if (E == NOLINK) return out;
    // The size test ends the walk when the springs form a closed loop. The result then holds
    // MAXSPRINGS + 1 entries, more than there are springs, which a test can check for.
    for (int32_t s = FIND_FIRSTSPRING(E); s != NONE && out.size() <= MAXSPRINGS;) {
        out.push_back(s);
        const int32_t B = SPRINGS[s].OBJB;
        // Cleared before the search, so the walk ends when the object holds no further spring of
        // this chain.
        s = NONE;
        if (B == NONE) break;
        // An object can carry springs of several chains in one list, hence the comparison of
        // CHAINCODE at each step.
        for (int32_t t = IOBJS[B].CHAINSPRING; t >= 0 && t < MAXSPRINGS; t = SPRINGS[t].CHAINCHAIN)
            if (SPRINGS[t].CHAINCODE == CODE) {
                s = t;
                break;
            }
    }
    return out;
}

// Sets the time and the length of the frame together with the scaled copies, which must not drift
// apart: 20 ms gives CLOCK200 = 0.1 and CLOCK25 = 0.8.
void set_game_clock(int32_t NOW, int32_t FRAMEMS) {
    WATCH[1].COUNT = NOW;
    WATCH[1].FCOUNT = NOW;
    WATCH[1].CLOCK = FRAMEMS;
    CLOCK = FRAMEMS;
    CLOCK200 = FRAMEMS / 200.0;
    CLOCK30 = FRAMEMS / 30.0;
    CLOCK25 = FRAMEMS / 25.0;
}

void advance_game_clock(int32_t FRAMEMS) { set_game_clock(WATCH[1].COUNT + FRAMEMS, FRAMEMS); }

void world_frame(int32_t FRAMEMS) {
    // The clock moves first, so the frame runs with the time at its end.
    advance_game_clock(FRAMEMS);
    world_frame();
    const std::string fault = VALIDATE_WORLD();
    // A failed EXPECT lets the test run on, so the time in the message tells which of many frames
    // broke the world first.
    EXPECT_EQ(fault, "") << "after the frame ending at " << WATCH[1].COUNT << " ms";
}

// Every entry of the table becomes V, so the place in the table no longer matters for a draw.
void set_random_table(double V) {
    std::fill(std::begin(RANDOMVALS), std::end(RANDOMVALS), V);
    IRANDOM = 0;
}

void set_random_list(const std::vector<double>& LIST) {
    // Repeats the list to fill the table: {0.1, 0.9} gives 0.1, 0.9, 0.1 and so on from the first
    // entry. An empty list gives 0.5 throughout, which also avoids a remainder by zero.
    for (int32_t i = 0; i < RANDOMVALN; i++) RANDOMVALS[i] = LIST.empty() ? 0.5 : LIST[i % LIST.size()];
    IRANDOM = 0;
}

// Every record of every pool as a fresh program has it, so no test sees what the one before
// left in a slot.
static void fresh_records() {
    // Wipes the slots only; the callers run init_world_pools afterwards to set up the pools again.
    std::fill(std::begin(IOBJS), std::end(IOBJS), IOBJTYP{});
    std::fill(std::begin(POBJS), std::end(POBJS), POBJTYP{});
    std::fill(std::begin(SPRINGS), std::end(SPRINGS), SPRINGTYP{});
    std::fill(std::begin(QOBJS), std::end(QOBJS), QOBJTYP{});
    std::fill(std::begin(BGOBJS), std::end(BGOBJS), BGOBJTYP{});
    std::fill(std::begin(SOBJS), std::end(SOBJS), SOBJTYP{});
}

void record_world_sound() {
    test_sound = TESTSOUNDTYP{};
    for (TSOURCEDESC& V : SOURCEDESCS) V = TSOURCEDESC{};
    // The entries are matched by position, so their order must be that of the fields of
    // world_sound.
    world_sound = {rec_fx_get, rec_get_2d, rec_fx_play, rec_fx_move, rec_fx_stop, rec_pitch, rec_fx_drop};
}

void reset_test_world() {
    fresh_records();
    clear_sprites();
    clear_definitions();
    // Must follow clear_sprites. It becomes sprite 0, so the first sprite a test adds has number
    // 1.
    CONTACTIMAGE = add_rect_sprite(8, 8, 1, 1);
    record_world_sound();
    set_game_clock(0, 20);
    set_random_table(0.5);
    random_seed(1);
    reset_myview();
    reset_equipment();
    PLAY.WARPFIELDINIT = false;
    init_world_pools();
    reset_warpfield();
    make_placeholder_object();
    // Comes last and replaces the whole of PLAY, so whatever the calls above left there is gone
    // when the test begins.
    reset_mission_state();
}

// What mission play resets at a mission's start besides the pools.
static void reset_mission_state() {
    clear_mission(MISSION);
    VIEW.REFOBJ = 0;
    PLAY = PLAYTYP{};
    // Takes the default out of a fresh WORLD_HOOKS and leaves the other hooks as they are.
    WORLDHOOKS.TRIGGER_CHECK = WORLD_HOOKS{}.TRIGGER_CHECK;
}

// Walks the list of live objects from its head, because a slot's contents alone do not tell
// whether it is in use. Any number not in the list, negative ones included, gives false.
bool object_live(int32_t I) {
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
        if (i == I) return true;
    return false;
}

void clear_test_world() {
    fresh_records();
    init_world_pools();
    reset_mission_state();
    reset_warpfield();
    clear_definitions();
    clear_sprites();
    reset_equipment();
    // The sprite it named went with clear_sprites, so the number must not stay behind.
    CONTACTIMAGE = NONE;
    reset_world_sound();
    test_sound = TESTSOUNDTYP{};
    set_game_clock(0, 0);
    reset_myrandom();
    reset_myview();
}

// Gathers the values that COLLIDING returns through its reference parameters into one record, next
// to the yes or no answer.
TOUCHTYP colliding(int32_t A, int32_t B, bool AREA) {
    TOUCHTYP C;
    C.touch = COLLIDING(A, B, AREA, C.XA, C.YA, C.XB, C.YB, C.DIFF, C.BORDERA, C.BORDERB);
    return C;
}

// Fills the same fields in the same order as colliding, so a test can compare the two results for
// one pair of objects directly.
TOUCHTYP colliding_big(int32_t A, int32_t B, bool AREA) {
    TOUCHTYP C;
    C.touch = COLLIDING_BIG(A, B, AREA, C.XA, C.YA, C.XB, C.YB, C.DIFF, C.BORDERA, C.BORDERB);
    return C;
}
