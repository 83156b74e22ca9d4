// The map editor's picture.  Everything is drawn in world units under one transform; the
// primitives count y upward, so every world y is passed negated.  Counts and indices of a
// hand-edited mission are held to the tables, and sums of far positions are taken in 64 bits
// and held to what the primitives take.
#include "editor/mapdraw.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "editor/mapedit.h"
#include "framework/drawx.h"
#include "framework/imagex.h"
#include "framework/kornum.h"
#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/kormission.h"
#include "model/kortypes.h"
#include "world/world.h"

namespace {

constexpr int32_t GRIDSTEP = 1000;    // world units between grid lines
constexpr int32_t CROSSHALF = 1000;   // arms of the origin cross
constexpr int32_t MARKRADIUS = 64;    // the ring round every element's place
constexpr int32_t REGIONRADIUS = 66;  // a region's anchor, outside the place ring
constexpr int32_t MARKEDRADIUS = 68;  // the marked region, outside that
constexpr int32_t POINTERLEN = 1024;  // direction lines
constexpr int32_t FIELDHALF = 250;    // a field's square: SIZE x 250 either way
constexpr double PREVIEWSCALE = 1.5;  // preview rocks, as a mission start makes them
constexpr float FOCUSALPHA = 0.75f;   // the current object's sprite

int32_t held(int64_t V) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

struct PLACE {
    int64_t X = 0, Y = 0;
};

// The primitives, each taking world points.
void line(PLACE A, PLACE B, const COLORTYP& C) { LINE(held(A.X), held(-A.Y), held(B.X), held(-B.Y), C); }
void circle(PLACE P, int64_t R, const COLORTYP& C) { CIRCLE(held(P.X), held(-P.Y), held(R), C); }
void square(PLACE P, int64_t HALF, const COLORTYP& C) {
    BOX(held(P.X - HALF), held(-(P.Y - HALF)), held(P.X + HALF), held(-(P.Y + HALF)), C);
}
// The point L along angle A (whole degrees, 0 right, 90 up on the screen) from P.
PLACE along(PLACE P, int64_t L, int32_t A) {
    const double l = static_cast<double>(L);
    return {P.X + ROUND_INT64(l * COSINUS[A]), P.Y - ROUND_INT64(l * SINUS[A])};
}
void pointer(PLACE P, int64_t L, int32_t A, const COLORTYP& C) { line(P, along(P, L, A), C); }

// C, or black in the dark phase when the mark blinks.
const COLORTYP& blinking(const COLORTYP& C, bool BLINKS) {
    return BLINKS && map_blink_dark(WATCH[0].COUNT) ? C_BLACK : C;
}

int32_t fields() { return count_within(MISSION.ASTN, MASTMAXN); }
int32_t spawners() { return count_within(MISSION.SPAWNERN, MSPAWNERMAXN); }
int32_t triggers() { return count_within(MISSION.TRIGGERN, TRIGGERMAXN); }
int32_t courses() { return count_within(MISSION.COURSEN, COURSEMAXN); }
int32_t waves() { return count_within(MISSION.WAVEN, WAVEMAXN); }
int32_t objs(const WAVETYP& W) { return count_within(W.OBJN, WOBJMAXN); }
int32_t pts(const COURSETYP& C) { return count_within(C.PTN, COURSEPTSMAXN); }

PLACE place_of(const WAVETYP& W, const WOBJTYP& O) { return {int64_t{W.X} + O.X, int64_t{W.Y} + O.Y}; }

const SHIPMODELTYP* model_of(const WOBJTYP& O) {
    return in_table(O.TYP, static_cast<int64_t>(SHIPARRAY.size())) ? &SHIPARRAY[static_cast<size_t>(O.TYP)] : nullptr;
}
bool complex_object(const WOBJTYP& O) {
    const SHIPMODELTYP* m = model_of(O);
    return m != nullptr && m->TARGTYP == COMPLEXTARGTYP;
}
// The first sprite of the object's model, or null outside the tables.
const SPRITETYP* first_sprite(const WOBJTYP& O) {
    const SHIPMODELTYP* m = model_of(O);
    return m != nullptr && in_table(m->FIRSTIMAGE, SPRITEMAXN) ? &SPRITELIST[m->FIRSTIMAGE] : nullptr;
}

bool current_object(const MAPSTATE& S, int32_t R, int32_t J) { return R == S.LASTPHASE && J == S.LASTSHIP; }

// ---- the elements, in the order of drawing ----

void draw_grid(const MAPSTATE& S) {
    const int64_t x0 = S.VX / GRIDSTEP * GRIDSTEP, y0 = S.VY / GRIDSTEP * GRIDSTEP;
    const int64_t n = ROUND_INT(VIEW.W / (S.ZOOMF * GRIDSTEP)) / 2;
    const int64_t l = ROUND_INT(VIEW.W / S.ZOOMF) / 2;
    for (int64_t i = -n - 1; i <= n + 1; i++) {
        const int64_t x = x0 + GRIDSTEP * i, y = y0 + GRIDSTEP * i;
        line({x, S.VY - l}, {x, S.VY + l}, C_EDIT_GRID);
        line({S.VX - l, y}, {S.VX + l, y}, C_EDIT_GRID);
    }
}

void draw_cross() {
    line({-CROSSHALF, 0}, {CROSSHALF, 0}, C_EDIT_ZERO);
    line({0, -CROSSHALF}, {0, CROSSHALF}, C_EDIT_ZERO);
}

void draw_spawners() {
    for (int32_t i = 0; i < spawners(); i++) {
        const MSPAWNERTYP& s = MISSION.SPAWNER[i];
        square({s.X, s.Y}, s.SIZE, C_EDIT_SPAWNER);
        circle({s.X, s.Y}, MARKRADIUS, C_EDIT_SPAWNER);
    }
}

void draw_fields() {
    for (int32_t i = 0; i < fields(); i++) {
        const MASTTYP& a = MISSION.AST[i];
        square({a.X, a.Y}, int64_t{a.SIZE} * FIELDHALF, C_EDIT_PASSIVE);
        circle({a.X, a.Y}, MARKRADIUS, C_EDIT_PASSIVE);
        pointer({a.X, a.Y}, POINTERLEN, a.ANG, C_EDIT_PASSIVE);
    }
}

void draw_triggers() {
    for (int32_t i = 0; i < triggers(); i++) {
        const TRIGGERTYP& t = MISSION.TRIGGERS[i];
        circle({t.X, t.Y}, t.DIST, C_EDIT_TRIGGER);
        circle({t.X, t.Y}, MARKRADIUS, C_EDIT_TRIGGER);
    }
}

void draw_courses(const MAPSTATE& S) {
    for (int32_t c = 0; c < courses(); c++) {
        const COURSETYP& course = MISSION.COURSES[c];
        const bool current = c == S.LASTCOURSE;
        const PLACE first{course.PTS[0].X, course.PTS[0].Y};
        const PLACE handle{first.X + COURSEHANDLEOFS, first.Y + COURSEHANDLEOFS};
        circle(handle, MARKRADIUS, blinking(C_EDIT_COURSE, current));
        line(handle, first, blinking(C_EDIT_COURSE, current));
        for (int32_t j = 0; j < pts(course); j++) {
            const COURSEPTTYP& p = course.PTS[j];
            const COLORTYP& col = blinking(C_EDIT_WAYPOINT, current && j <= S.LASTPT);
            if (j > 0) line({course.PTS[j - 1].X, course.PTS[j - 1].Y}, {p.X, p.Y}, col);
            circle({p.X, p.Y}, p.DIST, col);
            circle({p.X, p.Y}, MARKRADIUS, col);
            pointer({p.X, p.Y}, POINTERLEN, p.ANG, col);
        }
    }
}

void draw_regions(const MAPSTATE& S) {
    for (int32_t r = 0; r < waves(); r++) {
        const WAVETYP& w = MISSION.WAVES[r];
        circle({w.X, w.Y}, REGIONRADIUS, blinking(C_EDIT_REGION, r == S.LASTPHASE));
        if (r == S.MARKPHASE) circle({w.X, w.Y}, MARKEDRADIUS, C_YELLOW);
    }
    // Each region's objects chained from its anchor in their order; a line takes the state of
    // the object it ends at.
    for (int32_t r = 0; r < waves(); r++) {
        const WAVETYP& w = MISSION.WAVES[r];
        PLACE from{w.X, w.Y};
        for (int32_t j = 0; j < objs(w); j++) {
            const PLACE to = place_of(w, w.OBJS[j]);
            line(from, to, blinking(C_EDIT_REGION, r == S.LASTPHASE && j <= S.LASTSHIP));
            from = to;
        }
    }
}

// Every object of one class (complex or not) in region and object order: DO(region, index,
// region record, object).
template <typename FN>
void each_object(bool COMPLEX, FN DO) {
    for (int32_t r = 0; r < waves(); r++) {
        const WAVETYP& w = MISSION.WAVES[r];
        for (int32_t j = 0; j < objs(w); j++)
            if (complex_object(w.OBJS[j]) == COMPLEX) DO(r, j, w, w.OBJS[j]);
    }
}

// The outline of every object of one class, friend or foe of the player start.
void draw_object_rings(const MAPSTATE& S, bool COMPLEX) {
    each_object(COMPLEX, [&S](int32_t R, int32_t J, const WAVETYP& W, const WOBJTYP& O) {
        const bool friendly = (O.FOF & MISSION.PLAYER.FOF) != 0;
        const COLORTYP& col = current_object(S, R, J)
                                  ? blinking(friendly ? C_EDIT_FRIEND_FOCUS : C_EDIT_FOE_FOCUS, true)
                              : friendly ? C_EDIT_FRIEND
                                         : C_EDIT_FOE;
        circle(place_of(W, O), int64_t{object_pick_half(O)} + 2, col);
    });
}

struct PREVIEWTYP {
    PLACE CENTRE;
    COLORTYP C;
};
void preview_rock(const FIELDROCKTYP& R, void* CONTEXT) {
    const PREVIEWTYP& p = *static_cast<const PREVIEWTYP*>(CONTEXT);
    if (!in_table(R.KIND, static_cast<int64_t>(PASSIVEARRAY.size()))) return;
    PUT_SPRITE(PASSIVEARRAY[static_cast<size_t>(R.KIND)].IMAGE, static_cast<double>(p.CENTRE.X + R.DX),
               -static_cast<double>(p.CENTRE.Y + R.DY), PREVIEWSCALE, PREVIEWSCALE, R.TURN, p.C, false);
}

// Every field's rocks drawn afresh from its seed, a random field from seed 0 in its own colour:
// the order of draws is the mission start's, so a fixed seed shows the rocks play will make.
void draw_previews() {
    for (int32_t i = 0; i < fields(); i++) {
        const MASTTYP& a = MISSION.AST[i];
        const bool random = a.SEED == NONE;
        random_seed(random ? 0 : static_cast<uint32_t>(a.SEED));
        PREVIEWTYP p{{a.X, a.Y}, random ? C_EDIT_PASSIVE_RANDOM : C_WHITE};
        lay_out_asteroid_field(a, preview_rock, &p);
    }
}

void draw_object_sprite(const WOBJTYP& O, PLACE P, COLORTYP C) {
    const SHIPMODELTYP* m = model_of(O);
    if (m == nullptr) return;
    PUT_SPRITE(m->FIRSTIMAGE, static_cast<double>(P.X), -static_cast<double>(P.Y), m->SFAKTOR, m->SFAKTOR, O.ANG - 90.0,
               C, O.MIR);
}

void draw_object_sprites(const MAPSTATE& S, bool COMPLEX) {
    each_object(COMPLEX, [&S](int32_t R, int32_t J, const WAVETYP& W, const WOBJTYP& O) {
        COLORTYP c = O.RND ? C_EDIT_PASSIVE_RANDOM : C_WHITE;
        if (current_object(S, R, J)) c.A = FOCUSALPHA;
        draw_object_sprite(O, place_of(W, O), c);
    });
}

// Speed and direction of the element under the pointer: a ring of radius SPEED R ahead of it
// and the line through there; for objects their attack distance.
void draw_vectors(const MAPSTATE& S) {
    int32_t x = 0, y = 0, h = 0;
    if (!map_cursor_place(S, x, y, h)) return;
    const PLACE p{x, y};
    if (S.CURSORTYP == ME_ASTEROIDS) {
        const MASTTYP& a = MISSION.AST[S.CURSORNR1];
        const int64_t r = int64_t{a.SIZE} * FIELDHALF;
        circle(along(p, r, a.ANG), a.SPEED, C_EDIT_VECTOR);
        pointer(p, r + POINTERLEN, a.ANG, C_EDIT_VECTOR);
        return;
    }
    if (S.CURSORTYP != ME_OBJECT && S.CURSORTYP != ME_PLAYER) return;
    const WOBJTYP& o = S.CURSORTYP == ME_PLAYER ? MISSION.PLAYER : MISSION.WAVES[S.CURSORNR1].OBJS[S.CURSORNR2];
    const SPRITETYP* sprite = first_sprite(o);
    const int64_t r = sprite != nullptr ? sprite->B : 0;
    circle(along(p, r, o.ANG), o.SPEED, C_EDIT_VECTOR);
    pointer(p, r + POINTERLEN, o.ANG, C_EDIT_VECTOR);
    if (o.ATTDIST >= 0) circle(p, o.ATTDIST, C_EDIT_ATTACKDIST);
}

}  // namespace

bool map_blink_dark(int32_t COUNT) { return ((COUNT / 50) & 4) != 0; }

void draw_map(const MAPSTATE& S) {
    draw_backend.PUSHMATRIX();
    // Screen centre, scale, then the view's world point: y is negated at each call below.
    draw_backend.TRANSLATE(VIEW.W / 2, VIEW.H - VIEW.H / 2, 0);
    draw_backend.SCALE(2 * S.ZOOMF, 2 * S.ZOOMF, 1);
    draw_backend.TRANSLATE(-S.VX, S.VY, 0);

    int32_t x = 0, y = 0, h = 0;
    if (map_cursor_place(S, x, y, h)) PCIRCLE(x, held(-int64_t{y}), held(int64_t{h} + 2), C_EDIT_CURSOR, C_EDIT_CURSOR);
    draw_grid(S);
    draw_cross();
    if (S.FILTER & MF_SPAWNERS) draw_spawners();
    if (S.FILTER & MF_ASTEROIDS) draw_fields();
    if (S.FILTER & MF_NAVIGATION) {
        draw_triggers();
        draw_courses(S);
        draw_regions(S);
    }
    if (S.FILTER & MF_COMPLEX) draw_object_rings(S, true);
    if (S.FILTER & MF_OBJECTS) draw_object_rings(S, false);
    const WOBJTYP& player = MISSION.PLAYER;
    const PLACE start{player.X, player.Y};
    circle(start, int64_t{object_pick_half(player)} + 2, C_EDIT_PLAYER);
    if (S.FILTER & MF_ASTEROIDS) draw_previews();
    if (S.FILTER & MF_COMPLEX) draw_object_sprites(S, true);
    if (S.FILTER & MF_OBJECTS) draw_object_sprites(S, false);
    draw_object_sprite(player, start, C_WHITE);
    draw_vectors(S);

    draw_backend.POPMATRIX();
}
