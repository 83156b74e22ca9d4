// What the level passes and the passes drawn with them (beams, lights, marks) share beneath
// them: the GL state beyond drawx's backend as procedure variables, the world transform and the
// sprite an object is drawn with.
#pragma once
#include <cstdint>

// ---- GL state beyond drawx's backend, as procedure variables (tests record them) ----

// Stencil comparisons and operations the passes ask for.
enum STENCILFUNCTYP : int32_t { SF_ALWAYS, SF_EQUAL, SF_NOTEQUAL, SF_GREATER };
enum STENCILOPTYP : int32_t { SO_KEEP, SO_REPLACE };

struct LEVELGLTYP {
    void (*LOADIDENTITY)();        // of the model-view matrix
    void (*BLEND)(bool ADDITIVE);  // (source alpha, one) or (source alpha, one minus source alpha)
    void (*STENCILTEST)(bool ON);
    // The trace passes: MARK draws where the stencil is 0 and counts the pixel up; CLEAR writes
    // no colour and sets every touched stencil pixel back to 0.
    void (*STENCILMARK)();
    void (*STENCILCLEAR)();
    void (*COLORWRITES)(bool ON);
    // The view shadow's passes: the stencil test's comparison with reference REF under MASK,
    // what a fragment does to the stencil (failing the stencil test, failing the depth test,
    // passing), the alpha test (GEQUAL REF) and the polygon stipple with pattern MASK.
    void (*STENCILFUNC)(STENCILFUNCTYP FUNC, int32_t REF, uint32_t MASK);
    void (*STENCILOP)(STENCILOPTYP SFAIL, STENCILOPTYP ZFAIL, STENCILOPTYP ZPASS);
    void (*ALPHATEST)(bool ON, double REF);
    void (*STIPPLE)(bool ON, const uint8_t* MASK);
};
extern LEVELGLTYP level_gl;

// The GL calls back in place.
void reset_level_gl();

// ---- the world transform ----

// Load identity; to the view centre on screen; the zoom; the view's rotation; the camera's world
// point to the origin.  Every pass that draws in world coordinates starts from it.
void world_transform();

// The sprite object OBJ is drawn with: FIRSTIMAGE + IMAGE rounded half to even; -1 when that is
// no sprite of the pack (or OBJ is no object).
int32_t object_sprite(int32_t OBJ);
