/*
 * Walks the linked level lists and turns their entries into draw calls. For each entry,
 * object_look or particle_look first decides from the world state what is shown, and draw_object
 * or draw_particle then carries it out. Sprites gather in one shared batch of quads, which must be
 * drawn before other geometry, a change of blending or the return of the matrix, or the painting
 * order would change. A trace is built as four vertex lists and painted through the stencil.
 */
#include "render/levels.h"

#include <cmath>

#include "framework/frametimes.h"
#include "framework/kornum.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "render/beams.h"
#include "world/world.h"

namespace {

// The IMAGE numbers of particles and passives pass this test before they index SPRITELIST.
bool is_sprite(int64_t N) { return in_table(N, SPRITEN); }

}  // namespace

// Begins with the defaults of LEVEL_HOOKS, so DRAW_LIGHT already points at the light pass and the
// knot hooks at functions that do nothing. The hooks are called without a null test, so a
// replacement must be a real function.
LEVEL_HOOKS LEVELHOOKS;

namespace levels_standins {
void no_light(double, double, bool, int32_t, double, int32_t, int32_t, const COLORTYP&, const COLORTYP&) {}
void no_knot(KNOTPTR) {}
void no_knot2(int32_t, KNOTPTR) {}
void no_debugknot() {}
}  // namespace levels_standins

void reset_levels() {
    reset_level_gl();
    LEVELHOOKS = LEVEL_HOOKS{};
}

// ---- the decision per entry ----

OBJECTLOOKTYP object_look(int32_t OBJ) {
    // L begins as ED_SKIP, so the early returns for a bad index, an object out of view or an
    // invisible one mean "not drawn".
    OBJECTLOOKTYP L;
    if (!in_table(OBJ, MAXIOBJS)) return L;
    const IOBJTYP& O = IOBJS[OBJ];
    if (!O.INVIEW || (O.STATE & INVISIBEL) != 0) return L;
    L.ADDITIVE = O.COLORADD;
    // Beams and chains return with just DRAW and ADDITIVE filled in; their COLOR is not worked
    // out.
    if (O.TYP == EFFECT && O.eff.EFFECTTYP == EFFECTRAY) {
        L.DRAW = ED_BEAM;
        return L;
    }
    if (O.TYP == EFFECT && O.eff.EFFECTTYP == EFFECTCHAIN) {
        L.DRAW = ED_CHAIN;
        return L;
    }
    L.DRAW = ED_SPRITE;
    COLORTYP C = O.COLOR;
    // The factors multiply: colour alpha 0.8 with FADEFAK 0.5 gives 0.4, and a permeable asteroid
    // at a quarter of its OM then shows at 0.1.
    double A = C.A * O.FADEFAK;
    // worn down, a see-through passive fades out
    if (O.TYP == ASTEROID && O.pas.PERMEABLE && O.OM > 0) A *= O.OHP / O.OM;
    // Assigns where the other steps multiply, so the attached ship gets 0.2 whatever its colour
    // and fade were.
    if (INFOFLAG[6] && O.TYP == SHIP && O.ATTACHOBJ != NONE) A = 0.2;
    if (O.TYP == MISSLE) {
        const int32_t BT = O.mis.MISBEAMTYP;
        if (in_table(BT, static_cast<int64_t>(BEAMARRAY.size())) && BEAMARRAY[BT].FADEFRONT && O.mis.IMPACTOBJ == NONE)
            A = 0;  // unseen until it hits
        // PARENT decides whether a fade is taken over, CREATEDBY from which object. A missile at
        // 0.8 whose creator has FADEFAK 0.5 shows at 0.4.
        if (O.PARENT != NONE && in_table(O.CREATEDBY, MAXIOBJS)) A *= IOBJS[O.CREATEDBY].FADEFAK;
    }
    C.A = static_cast<float>(A);
    L.COLOR = C;
    L.MIRROR = (O.TYP == SHIP && O.ship.MIRROR) || (O.TYP == TEXPLOSION && O.expl.EXPLOSIONMIR);
    L.SPRITE = object_sprite(OBJ);
    if (L.SPRITE != NONE && O.TYP == SHIP && in_table(O.ship.SHIPTYPUS, static_cast<int64_t>(SHIPARRAY.size())) &&
        O.OM > 0) {
        const int32_t CHILD = SHIPARRAY[O.ship.SHIPTYPUS].CHILD;
        if (in_table(CHILD, static_cast<int64_t>(PASSIVEARRAY.size())) && is_sprite(PASSIVEARRAY[CHILD].IMAGE)) {
            L.DAMAGESPRITE = PASSIVEARRAY[CHILD].IMAGE;
            // OM 200 with OHP 150 gives 0.25, so at alpha 0.8 the damage look gets 0.2. The clamp
            // holds the share in 0 .. 1 when OHP is above OM or below 0.
            double worn = (O.OM - O.OHP) / O.OM;
            worn = worn < 0 ? 0 : (worn > 1 ? 1 : worn);
            L.DAMAGEALPHA = static_cast<float>(A * worn);
        }
    }
    return L;
}

PARTICLELOOKTYP particle_look(int32_t P) {
    PARTICLELOOKTYP L;
    if (!in_table(P, MAXPOBJS)) return L;
    const POBJTYP& Q = POBJS[P];
    // A particle stays hidden until the count reaches its STARTWAIT; an equal count already shows
    // it.
    if (INFOFLAG[9] || !Q.INVIEW || WATCH[1].COUNT < Q.STARTWAIT) return L;
    L.ADDITIVE = Q.COLORADD;
    // The order of the tests matters: a particle with both an IMAGE and an ANGLEA is a sprite, not
    // a light.
    if (Q.IMAGE != NONE) {
        L.DRAW = PD_SPRITE;
        L.SPRITE = is_sprite(Q.IMAGE) ? Q.IMAGE : NONE;
        // Keeps draw_particle from indexing SPRITELIST with NONE.
        if (L.SPRITE == NONE) L.DRAW = PD_NOTHING;
        L.ANGLE = Q.ANGLE;
        if (in_table(Q.PARENT, MAXIOBJS) && !Q.OPTICRND) L.ANGLE = IOBJS[Q.PARENT].ANGLE;
        return L;
    }
    if (Q.ANGLEA != NONE) {
        L.DRAW = PD_LIGHT;
        L.OWNED = in_table(Q.PARENT, MAXIOBJS);
        return L;
    }
    // The end particle stands for the whole trace; the other links yield PD_NOTHING, so the ribbon
    // is drawn once, at the end particle's place in the list.
    L.DRAW = is_trace_end(P) ? PD_TRACE : PD_NOTHING;
    return L;
}

// ---- trace ribbons ----

void trace_cap_angles(double ANGLE, bool FRONT, int32_t OUT[19]) {
    // For ANGLE 30 the front cap runs from -240 (the same direction as 120) through 30 to -60, the
    // back cap from -60 to -240. rim uses these numbers directly as table indexes, so a changed
    // offset must keep the sums inside the tables.
    const int32_t A = ROUND_INT(angle_norm(ANGLE));  // 0 .. 360
    for (int32_t i = 0; i < 19; i++) {
        // front: -270, -280, ..., -350, 0, -10, ..., -90 (that is +90 down to -90); back: -90 .. -270
        int32_t OFS = FRONT ? (i < 9 ? -270 - 10 * i : -10 * (i - 9)) : -90 - 10 * i;
        OUT[i] = A + OFS;
    }
}

namespace {

// A copy of the particle's values, so build_trace can move the back point to the emitter without
// touching the pool.
struct TRACEPOINT {
    double X, Y, R, ANGLE;
    COLORTYP C;
};

TRACEPOINT trace_point(const POBJTYP& P) { return {P.X, P.Y, P.SIZE * P.SIZEFAK, P.ANGLE, P.COLOR}; }

// The rim keeps the point's colour but has alpha 0, while centre keeps the full alpha; the blend
// between them makes the soft edge.
RIBBONVERTEXTYP rim(const TRACEPOINT& P, int32_t PHI) {
    COLORTYP C = P.C;
    C.A = 0;
    return {P.X - P.R * COSINUS[PHI], P.Y + P.R * SINUS[PHI], C};
}

RIBBONVERTEXTYP centre(const TRACEPOINT& P) { return {P.X, P.Y, P.C}; }

// Rounds as trace_cap_angles does, so strips and caps share their rim points: offset -90 is the
// front cap's last angle and the back cap's first, -270 the front cap's first and the back cap's
// last.
int32_t side_angle(double ANGLE, int32_t OFS) { return ROUND_INT(angle_norm(ANGLE)) + OFS; }

void cap(const TRACEPOINT& P, bool FRONT, std::vector<RIBBONVERTEXTYP>& OUT) {
    int32_t PHI[19];
    trace_cap_angles(P.ANGLE, FRONT, PHI);
    OUT.push_back(centre(P));
    for (int32_t a : PHI) OUT.push_back(rim(P, a));
}

// Adds a rim and centre pair per point, the order a quad strip takes; a single point gives one
// pair and so no quad.
void side(const std::vector<TRACEPOINT>& PTS, int32_t OFS, std::vector<RIBBONVERTEXTYP>& OUT) {
    for (const TRACEPOINT& p : PTS) {
        OUT.push_back(rim(p, side_angle(p.ANGLE, OFS)));
        OUT.push_back(centre(p));
    }
}

}  // namespace

bool build_trace(int32_t E, TRACERIBBONTYP& R) {
    // Cleared before the first return, so a false result leaves R empty and not with the previous
    // trace.
    R.FRONTCAP.clear();
    R.SIDE1.clear();
    R.BACKCAP.clear();
    R.SIDE2.clear();
    if (!is_trace_end(E)) return false;
    const POBJTYP& EP = POBJS[E];

    // The centre line: E, then every particle toward the owner but the one fastened to it.
    std::vector<TRACEPOINT> PTS{trace_point(EP)};
    int32_t L = E, OWNER = NONE;
    int32_t link = EP.PREDLINK;
    for (int32_t steps = 0; steps < MAXPOBJS; steps++) {
        // The end mark is tested before sign and range, so it is not taken for an owner or an
        // index.
        if (link == POBJLIMIT) break;
        if (link < 0) {
            // An owner is stored as its negated index, -7 for object 7. Widening before the
            // negation avoids overflow at the smallest 32-bit value.
            if (in_table(-static_cast<int64_t>(link), MAXIOBJS)) OWNER = -link;
            break;
        }
        if (!in_table(link, MAXPOBJS)) break;
        L = link;
        const POBJTYP& P = POBJS[link];
        // The particle fastened to the owner is left out because the emitter point takes its place
        // below. E is in PTS already, so the front cap has a point even for a trace of one
        // particle.
        if (P.PREDLINK >= 0) PTS.push_back(trace_point(P));
        link = P.PREDLINK;
    }
    TRACEPOINT BACK = trace_point(POBJS[L]);
    if (OWNER != NONE) {
        // it ends at the owner's emitter point, with the looks of the owner's first particle
        const IOBJTYP& O = IOBJS[OWNER];
        double PX = 0, PY = 0;
        if (in_table(EP.PSOURCE, static_cast<int64_t>(PARTICLEARRAY.size()))) {
            PX = PARTICLEARRAY[EP.PSOURCE].POSXFACTOR;
            PY = PARTICLEARRAY[EP.PSOURCE].POSYFACTOR;
        }
        double DX = 0, DY = 0;
        // The factors are shares of half the size: SIZEB 40 with POSXFACTOR 0.5 gives an offset of
        // 10. Without a valid PSOURCE the offset is zero.
        RELTOABS(O.ANGLE, O.X, O.Y, O.SIZEB / 2.0 * PX, O.SIZEH / 2.0 * PY, DX, DY);
        const POBJTYP& F = in_table(O.PARTICLES, MAXPOBJS) ? POBJS[O.PARTICLES] : POBJS[L];
        BACK = trace_point(F);
        BACK.X = DX;
        BACK.Y = DY;
        PTS.push_back(BACK);
    }
    cap(PTS.front(), true, R.FRONTCAP);
    side(PTS, -90, R.SIDE1);
    cap(BACK, false, R.BACKCAP);
    side(PTS, -270, R.SIDE2);
    return true;
}

namespace {

void emit_ribbon_part(DRAWMODE MODE, const std::vector<RIBBONVERTEXTYP>& V) {
    draw_backend.BEGIN(MODE);
    for (const RIBBONVERTEXTYP& v : V) {
        draw_backend.COLOR(v.C);
        // The ribbon is in world axes up to here; the swap to screen axes happens at this call.
        draw_backend.VERTEX(v.Y, v.X);
    }
    draw_backend.END();
}

TRACERIBBONTYP ribbon;  // kept between frames: no allocation once it has grown

void draw_trace(int32_t E) {
    if (!build_trace(E, ribbon)) return;
    draw_backend.TEXTURING(false);
    level_gl.STENCILTEST(true);
    // The first pass colours each pixel once (where the stencil is still 0), the second sets the
    // marks back: overlapping pieces of one ribbon do not add up their alpha.
    for (int pass = 0; pass < 2; pass++) {
        // Both passes must send the same four parts, or marks would stay behind and block later
        // stencil drawing.
        if (pass == 0)
            level_gl.STENCILMARK();
        else
            level_gl.STENCILCLEAR();
        emit_ribbon_part(DM_TRIANGLE_FAN, ribbon.FRONTCAP);
        emit_ribbon_part(DM_QUAD_STRIP, ribbon.SIDE1);
        emit_ribbon_part(DM_TRIANGLE_FAN, ribbon.BACKCAP);
        emit_ribbon_part(DM_QUAD_STRIP, ribbon.SIDE2);
    }
    level_gl.COLORWRITES(true);
    level_gl.STENCILTEST(false);
    draw_backend.TEXTURING(true);
}

// Sprites that follow one another in the lists with one texture and one blending (the sprites
// of a shared page, mostly) are one batch of quads: the world matrix stays, each quad's corners
// are placed as the sprite's own matrix would put them.  The batch is drawn before anything else
// is, so the order stays.
constexpr int32_t SPRITEBATCHQUADN = 1024;
}  // namespace
// The blending is kept beside the quads because a change of it ends a batch just as a change of
// texture does. It has a meaning only while quads are gathered.
struct sprite_batch {
    QUADBATCHTYP<SPRITEBATCHQUADN> quads;
    bool additive = false;
};
namespace {
sprite_batch batch;
}  // namespace

void draw_sprite_batch() { DRAW_QUADBATCH(batch.quads, draw_backend); }

void add_sprite_quad(const SPRITETYP& S, double X, double Y, double ANGLE, double SX, double SY, bool MIRROR,
                     bool ADDITIVE, const COLORTYP& C) {
    // The old batch is drawn before BLEND is called, since its quads take the blending in force
    // when they are drawn.
    if (batch.quads.N > 0 && (batch.quads.TEXTURE != S.ID || batch.additive != ADDITIVE)) draw_sprite_batch();
    if (batch.quads.N == 0) level_gl.BLEND(ADDITIVE);
    batch.additive = ADDITIVE;
    SPRITE_CORNERS(S, X, Y, ANGLE, SX, SY, MIRROR, C, QUADBATCH_ROOM(batch.quads, S.ID, C, draw_backend));
}

namespace {

void draw_object(int32_t OBJ) {
    const OBJECTLOOKTYP L = object_look(OBJ);
    if (L.DRAW == ED_SKIP) return;
    if (L.DRAW == ED_BEAM || L.DRAW == ED_CHAIN) {
        draw_sprite_batch();
        level_gl.BLEND(L.ADDITIVE);
        FRAME_PASS_BEGIN(FP_BEAMS);
        if (L.DRAW == ED_BEAM)
            DRAW_BEAM(OBJ);
        else
            DRAW_CHAIN(OBJ);
        FRAME_PASS_END();
        return;
    }
    const IOBJTYP& O = IOBJS[OBJ];
    if (L.SPRITE != NONE) {
        const double angle = O.TYP == MISSLE ? O.ANGLE + O.mis.OPTICANG : O.ANGLE;
        const bool flame = O.TYP == EFFECT && O.eff.EFFECTTYP == EFFECTFLAME;
        const double sx = O.STRETCHX * O.SFAKTOR, sy = O.STRETCHY * (flame ? O.eff.flame.FLAMESIZE : O.SFAKTOR);
        add_sprite_quad(SPRITELIST[L.SPRITE], O.Y, O.X, angle, sx, sy, L.MIRROR, L.ADDITIVE, L.COLOR);
        // Uses the same place, angle and scale as the quad before it, so the damage look lies
        // exactly over the sprite.
        if (L.DAMAGESPRITE != NONE) {
            COLORTYP C = L.COLOR;
            C.A = L.DAMAGEALPHA;
            add_sprite_quad(SPRITELIST[L.DAMAGESPRITE], O.Y, O.X, angle, sx, sy, L.MIRROR, L.ADDITIVE, C);
        }
    }
    // Asked first because drawing overlays breaks the batch at each object. An object without a
    // sprite still gets its overlays.
    if (object_overlays_drawn()) {
        draw_sprite_batch();
        level_gl.BLEND(L.ADDITIVE);
        draw_object_overlays(OBJ);
    }
}

void draw_particle(int32_t P) {
    const PARTICLELOOKTYP L = particle_look(P);
    if (L.DRAW == PD_SKIP) return;
    const POBJTYP& Q = POBJS[P];
    if (L.DRAW == PD_SPRITE) {
        add_sprite_quad(SPRITELIST[L.SPRITE], Q.Y, Q.X, L.ANGLE, Q.SIZEFAK, Q.SIZEFAK, false, L.ADDITIVE, Q.COLOR);
        return;
    }
    draw_sprite_batch();
    level_gl.BLEND(L.ADDITIVE);
    switch (L.DRAW) {
        case PD_LIGHT:
            // A light without an owner has no heading to take: nothing is drawn.  A light
            // leaves the stencil as clear as it found it.
            FRAME_PASS_BEGIN(FP_LIGHTS);
            // OWNED is also the range test for Q.PARENT, which indexes IOBJS in the call below.
            if (L.OWNED) {
                draw_backend.PUSHMATRIX();
                LEVELHOOKS.DRAW_LIGHT(Q.X, Q.Y, Q.SHADOW, ROUND_INT(Q.SIZE * Q.SIZEFAK), IOBJS[Q.PARENT].ANGLE,
                                      Q.ANGLEWORK, Q.ANGLEB, Q.COLOR, Q.COLOREDGE);
                draw_backend.POPMATRIX();
            }
            FRAME_PASS_END();
            break;
        case PD_TRACE: draw_trace(P); break;
        default: break;
    }
}

}  // namespace

void DRAW_LEVELS() {
    draw_backend.PUSHMATRIX();
    world_transform();
    for (int32_t L = 0; L < LEVELLISTMAXN; L++) {
        int32_t E = LEVELLIST[L];
        // a list that runs in a circle is left after one round of both pools
        for (int32_t steps = 0; E != LEVELLISTLIMIT && steps < MAXIOBJS + MAXPOBJS; steps++) {
            if (is_particle_entry(E)) {
                const int32_t P = entry_particle(E);
                // A bad index ends this level's list; the next level is still drawn.
                if (!in_table(P, MAXPOBJS)) break;
                draw_particle(P);
                E = POBJS[P].LEVELLISTNEXT;
            } else {
                if (!in_table(E, MAXIOBJS)) break;
                draw_object(E);
                E = IOBJS[E].LEVELLISTNEXT;
            }
        }
    }
    // The last quads are in world coordinates, so they must go out before the matrix is popped.
    draw_sprite_batch();
    level_gl.BLEND(false);
    draw_backend.POPMATRIX();
}
