/*
 * Supplies the OpenGL calls behind the level_gl procedure variables, the camera transform for
 * world drawing and the choice of an object's sprite. The state routines call FLUSH_SPRITES before
 * touching GL, so sprites already queued are drawn under the state they were queued for. A new
 * routine here must keep that order.
 */
#include "render/levelgl.h"

#include <SDL_opengl.h>

#include <cmath>

#include "framework/drawx.h"
#include "framework/kornum.h"
#include "world/world.h"

namespace {

void gl_loadidentity() {
    FLUSH_SPRITES();
    glLoadIdentity();
}
void gl_blend(bool ADDITIVE) {
    FLUSH_SPRITES();
    glBlendFunc(GL_SRC_ALPHA, ADDITIVE ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}
void gl_stenciltest(bool ON) {
    FLUSH_SPRITES();
    if (ON)
        glEnable(GL_STENCIL_TEST);
    else
        glDisable(GL_STENCIL_TEST);
}
// A pixel once marked holds 1 and fails the test, so overlapping shapes colour it once.
void gl_stencilmark() {
    FLUSH_SPRITES();
    glStencilFunc(GL_EQUAL, 0, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
}
// Leaves colour writes off; COLORWRITES(true) must follow before anything visible is drawn.
void gl_stencilclear() {
    FLUSH_SPRITES();
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 0, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
}
void gl_colorwrites(bool ON) {
    FLUSH_SPRITES();
    const GLboolean B = ON ? GL_TRUE : GL_FALSE;
    glColorMask(B, B, B, B);
}
void gl_stencilfunc(STENCILFUNCTYP FUNC, int32_t REF, uint32_t MASK) {
    FLUSH_SPRITES();
    GLenum f = GL_ALWAYS;
    switch (FUNC) {
        case SF_ALWAYS: f = GL_ALWAYS; break;
        case SF_EQUAL: f = GL_EQUAL; break;
        case SF_NOTEQUAL: f = GL_NOTEQUAL; break;
        case SF_GREATER: f = GL_GREATER; break;
    }
    glStencilFunc(f, REF, MASK);
}
GLenum gl_op(STENCILOPTYP OP) { return OP == SO_REPLACE ? GL_REPLACE : GL_KEEP; }
void gl_stencilop(STENCILOPTYP SFAIL, STENCILOPTYP ZFAIL, STENCILOPTYP ZPASS) {
    FLUSH_SPRITES();
    glStencilOp(gl_op(SFAIL), gl_op(ZFAIL), gl_op(ZPASS));
}
void gl_alphatest(bool ON, double REF) {
    FLUSH_SPRITES();
    if (ON) {
        glAlphaFunc(GL_GEQUAL, static_cast<GLclampf>(REF));
        glEnable(GL_ALPHA_TEST);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
}
// MASK is read only when switching on.
void gl_stipple(bool ON, const uint8_t* MASK) {
    FLUSH_SPRITES();
    if (ON) {
        glPolygonStipple(MASK);
        glEnable(GL_POLYGON_STIPPLE);
    } else {
        glDisable(GL_POLYGON_STIPPLE);
    }
}

// Filled by position, so the order must match LEVELGLTYP. Several members share a signature, and
// swapping those would still compile.
constexpr LEVELGLTYP gl_levels = {gl_loadidentity, gl_blend,       gl_stenciltest, gl_stencilmark, gl_stencilclear,
                                  gl_colorwrites,  gl_stencilfunc, gl_stencilop,   gl_alphatest,   gl_stipple};

}  // namespace

LEVELGLTYP level_gl = gl_levels;

void reset_level_gl() { level_gl = gl_levels; }

// GL applies the last call to a point first: camera to origin, turn, zoom, then view centre. World
// y runs along screen x, hence the swapped arguments at the end.
void world_transform() {
    level_gl.LOADIDENTITY();
    draw_backend.TRANSLATE(VIEW.CX, VIEW.CY, 0);
    draw_backend.SCALE(VIEW.ZOOMDRAW, VIEW.ZOOMDRAW, 1);
    double REFANG = 360 - VIEW.ANGLE;
    if (REFANG < 0) REFANG += 360;
    if (REFANG >= 360) REFANG -= 360;
    draw_backend.ROTATE(REFANG, 0, 0, 1);
    draw_backend.TRANSLATE(-VIEW.Y, -VIEW.X, 0);
}

// FIRSTIMAGE 40 with IMAGE 2.5 gives sprite 42. IMAGE is tested for being finite before it is
// rounded, and the sum is 64-bit so that it cannot wrap into the valid range.
int32_t object_sprite(int32_t OBJ) {
    if (!in_table(OBJ, MAXIOBJS)) return NONE;
    const IOBJTYP& O = IOBJS[OBJ];
    if (O.FIRSTIMAGE < 0 || !std::isfinite(O.IMAGE)) return NONE;
    const int64_t N = static_cast<int64_t>(O.FIRSTIMAGE) + ROUND_INT(O.IMAGE);
    return in_table(N, SPRITEN) ? static_cast<int32_t>(N) : NONE;
}
