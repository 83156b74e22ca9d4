// Level-list drawing: every in-view world object and particle of a frame, draw level by draw
// level (0 first), each through its sprite's display list with its fade, damage look,
// mirroring and blending; beams and chains as built geometry (beams.h), light cones through a
// hook, particle traces as soft ribbons that colour each pixel once.  The camera pass has set
// the INVIEW flags this culls by; nothing here tests visibility itself.
//
// World axes are transposed on screen: a world point (X, Y) goes to the GL as (Y, X), so world
// X runs up the screen and world Y to the right.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/drawx.h"
#include "framework/imagex.h"
#include "render/levelgl.h"  // the GL state, the world transform, object_sprite
#include "render/lights.h"   // DRAW_LIGHT, the light pass

// ---- hooks of later drawing passes ----

// A light cone (the light pass): at (X, Y), with shadows when SHADOW, radius SIZE, headed
// ANGLE, opening ANGLEWORK, soft edge ANGLEB, centre and rim colours.
using DRAWLIGHTPROC = void (*)(double X, double Y, bool SHADOW, int32_t SIZE, double ANGLE, int32_t ANGLEWORK,
                               int32_t ANGLEB, const COLORTYP& C, const COLORTYP& CEDGE);
namespace levels_standins {
void no_light(double X, double Y, bool SHADOW, int32_t SIZE, double ANGLE, int32_t ANGLEWORK, int32_t ANGLEB,
              const COLORTYP& C, const COLORTYP& CEDGE);
void no_knot(KNOTPTR AKNOT);
void no_knot2(int32_t OBJ, KNOTPTR AKNOT);
void no_debugknot();
}  // namespace levels_standins
struct LEVEL_HOOKS {
    DRAWLIGHTPROC DRAW_LIGHT = ::DRAW_LIGHT;
    // The knot-tree views of the developer overlay, in the frame of the object they are called for.
    void (*VISIT_KNOT)(KNOTPTR AKNOT) = levels_standins::no_knot;
    void (*VISIT_KNOT2)(int32_t OBJ, KNOTPTR AKNOT) = levels_standins::no_knot2;
    void (*DRAW_DEBUGKNOT)() = levels_standins::no_debugknot;
};
extern LEVEL_HOOKS LEVELHOOKS;

// GL calls back in place (reset_level_gl), every hook a no-op.
void reset_levels();

// ---- what one entry shows ----

enum TENTRYDRAW : int32_t {
    ED_SKIP = 0,    // not drawn
    ED_SPRITE = 1,  // sprite (and damage look)
    ED_BEAM = 2,    // built by DRAW_BEAM
    ED_CHAIN = 3,   // built by DRAW_CHAIN
};

struct OBJECTLOOKTYP {
    int32_t DRAW = ED_SKIP;
    bool ADDITIVE = false;
    COLORTYP COLOR{};  // with the whole alpha chain applied
    bool MIRROR = false;
    int32_t SPRITE = -1;        // -1: no sprite drawn (the overlays still are)
    int32_t DAMAGESPRITE = -1;  // the damage look, -1 none
    float DAMAGEALPHA = 0;      // alpha of the damage look
};
// What the level drawing does with world object OBJ this frame.
OBJECTLOOKTYP object_look(int32_t OBJ);

enum TPARTICLEDRAW : int32_t { PD_SKIP = 0, PD_SPRITE = 1, PD_LIGHT = 2, PD_TRACE = 3, PD_NOTHING = 4 };

struct PARTICLELOOKTYP {
    int32_t DRAW = PD_SKIP;
    bool ADDITIVE = false;
    int32_t SPRITE = -1;  // PD_SPRITE: a sprite of the pack (else PD_NOTHING)
    double ANGLE = 0;     // PD_SPRITE
    bool OWNED = false;   // PD_LIGHT: it has an owner to take the cone's heading from
};
// What the level drawing does with particle P this frame.
PARTICLELOOKTYP particle_look(int32_t P);

// ---- trace ribbons ----

// The 19 whole-degree angles of a cap's rim around a particle headed ANGLE: the front cap
// from ANGLE + 90 down to ANGLE - 90, the back cap from ANGLE - 90 down to ANGLE - 270, every
// one inside -360 .. 360.
void trace_cap_angles(double ANGLE, bool FRONT, int32_t OUT[19]);

struct RIBBONVERTEXTYP {
    double X = 0, Y = 0;  // world coordinates
    COLORTYP C{};
};
struct TRACERIBBONTYP {
    std::vector<RIBBONVERTEXTYP> FRONTCAP, SIDE1, BACKCAP, SIDE2;  // fan, strip, fan, strip
};
// The ribbon of the trace that ends in particle E; false when E is no trace end.
bool build_trace(int32_t E, TRACERIBBONTYP& R);

// ---- the pass ----

// The developer overlays of object OBJ, each while its switch in INFOFLAG is on
// (levels_overlays.cpp); drawn in world coordinates after the object.
void draw_object_overlays(int32_t OBJ);
// The sprite batch of the level drawing: sprite S's quad about its centre, mirrored in its own
// frame when MIRROR, scaled by SX and SY, turned by ANGLE degrees and moved to (X, Y) of the
// current matrix, in colour C, joins the quads gathered while their texture and blending are
// its own; else those are drawn first.  draw_sprite_batch draws what is gathered: before
// anything else is drawn or the matrix changes.
void add_sprite_quad(const SPRITETYP& S, double X, double Y, double ANGLE, double SX, double SY, bool MIRROR,
                     bool ADDITIVE, const COLORTYP& C);
void draw_sprite_batch();
// Whether draw_object_overlays draws anything at all (developer switches).
bool object_overlays_drawn();

// Draws the level lists.  Expects 2-D texturing on, the stencil test off and blending on; keeps
// the model-view matrix as it found it and leaves blending at (source alpha, one minus source
// alpha).
void DRAW_LEVELS();
