// Background decorations and their spawners: far scenery in its own pools, kept around the
// camera.  A decoration's range is the view's spawn distance seen from its depth plus its half
// size; it is spawned one to two ranges away and dropped beyond two.
#include "world/surroundings/background.h"

#include <algorithm>
#include <cmath>

#include "framework/imagex.h"
#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/korcommon.h"  // spawn_image
#include "world/pools/store.h"
#include "world/world.h"

namespace {

// Half the longer side of sprite IMG in pixels; 0 outside the sprite table.
int32_t half_side(int32_t IMG) {
    if (!in_table(IMG, SPRITEMAXN)) return 0;
    return std::max(SPRITELIST[IMG].B, SPRITELIST[IMG].H) / 2;
}

bool is_landmark(const SPAWNMODELTYP& D) { return D.MAXN == 1; }

// The spawner of a decoration, when it is a landmark's.
bool landmark_decoration(const BGOBJTYP& B) {
    if (!in_table(B.SPAWNER, MAXSOBJS)) return false;
    const SPAWNMODELTYP* D = model_at(SPAWNARRAY, SOBJS[B.SPAWNER].TYP);
    return D != nullptr && is_landmark(*D);
}

bool decoration_pool_full() { return decoration_pool.full(); }

// One decoration of spawner S when it is due: the camera within its range, fewer than its
// model's number live.  True when one was made.
bool spawn_one(int32_t S) {
    const SOBJTYP& SP = SOBJS[S];
    const SPAWNMODELTYP* PD = model_at(SPAWNARRAY, SP.TYP);
    if (PD == nullptr || PD->IMAGEN <= 0) return false;
    const SPAWNMODELTYP& D = *PD;
    if (!(std::fabs(SP.X - VIEW.X) < SP.SIZE && std::fabs(SP.Y - VIEW.Y) < SP.SIZE && SP.BGN < D.MAXN)) return false;

    int32_t LEV = D.MINZ;
    if (D.MINZ < D.MAXZ) LEV = D.MINZ + RANDOMX(clamp_to_int32(int64_t{D.MAXZ} - D.MINZ));
    LEV = std::max(LEV, 1);
    const double Z = LEV / 100.0;
    const int32_t IMG = spawn_image(D, RANDOMX(std::min(D.IMAGEN, SPAWNIMAGEMAXN)));

    double V;
    if (PLAY.SOBJFIRSTTIME) {
        const double r1 = RANDOMX(), r2 = RANDOMX();
        V = (SP.SIZE / Z) * (r1 + r2);
    } else {
        V = (VIEW.SPAWNDIST / Z + std::nearbyint(half_side(IMG) * D.SIZE) * Z) * (RANDOMX() + 1);
    }
    const int32_t a = RANDOMX(360);
    const double OX = V * SINUS[a], OY = V * COSINUS[a];

    double X, Y;
    if (!PLAY.SOBJFIRSTTIME) {
        X = VIEW.X + OX;
        Y = VIEW.Y + OY;
    } else if (is_landmark(D)) {
        X = SP.X;
        Y = SP.Y;
    } else {
        X = SP.X + OX;
        Y = SP.Y + OY;
    }

    double ANG = 0, ARATE = 0;
    if (is_landmark(D)) {
        if (D.ANGFAK != 0) ANG = RANDOMX(360);
    } else {
        ANG = RANDOMX(360);
        ARATE = (RANDOMX() - 0.5) * D.ANGFAK;
    }
    const double IX = (RANDOMX() - 0.5) * D.MOVEFAK;
    const double IY = (RANDOMX() - 0.5) * D.MOVEFAK;

    // A gap in the model's images (hand-made data) leaves the draws taken and spawns nothing.
    if (IMG < 0) return false;
    return GET_BGOBJ({.SPAWNOBJ = S,
                      .IMG = IMG,
                      .XX = X,
                      .YY = Y,
                      .IX = IX,
                      .IY = IY,
                      .ANG = ANG,
                      .ARATE = ARATE,
                      .LEV = LEV,
                      .SIZ = D.SIZE,
                      .LIT = D.LIGHT}) != NONE;
}

}  // namespace

int32_t GET_BGOBJ(const BGOBJARGTYP& ARGS) {
    const auto& [SPAWNOBJ, IMG, XX, YY, IX, IY, ANG, ARATE, LEV, SIZ, LIT] = ARGS;
    if (decoration_pool_full()) return NONE;
    const int32_t N = decoration_pool.take();
    BGOBJTYP& B = BGOBJS[N];

    B.SPAWNER = SPAWNOBJ;
    B.X = XX;
    B.Y = YY;
    B.IMPRX = IX;
    B.IMPRY = IY;
    B.ANGLE = ANG;
    B.ANGRATE = ARATE;
    B.LEVEL = LEV;
    B.ZOOMFAK = LEV / 100.0;
    B.SIZEFAK = SIZ;
    B.LIGHT = LIT;
    B.IMAGE = IMG;
    B.FADEFAK = 1;
    // The count lives with the pool, so every decoration made or freed keeps it true.
    if (in_table(SPAWNOBJ, MAXSOBJS)) SOBJS[SPAWNOBJ].BGN++;

    // In front of the first entry from the head whose level is not below LEV, or last.
    int32_t newer = BGOBJLIMIT, at = BGOBJHEAD;
    while (at != BGOBJLIMIT && BGOBJS[at].LEVEL < LEV) {
        newer = at;
        at = BGOBJS[at].PRED;
    }
    decoration_pool.link_between(N, at, newer);
    return N;
}

void FREE_BGOBJ(int32_t ABGOBJ) {
    const BGOBJTYP& B = BGOBJS[ABGOBJ];
    decoration_pool.give_back(ABGOBJ);
    if (in_table(B.SPAWNER, MAXSOBJS)) SOBJS[B.SPAWNER].BGN--;
}

void CHANGE_BGOBJS() {
    for (int32_t i = BGOBJHEAD; i != BGOBJLIMIT; i = BGOBJS[i].PRED) {
        BGOBJTYP& B = BGOBJS[i];
        B.X += CLOCK200 * B.IMPRX;
        B.Y += CLOCK200 * B.IMPRY;
        B.ANGLE += CLOCK30 * B.ANGRATE;
        if (B.ANGLE >= 360) B.ANGLE -= 360;
        if (B.ANGLE < 0) B.ANGLE += 360;

        if (landmark_decoration(B)) continue;
        const double H = std::nearbyint(half_side(B.IMAGE) * B.SIZEFAK);
        const double R = std::nearbyint(VIEW.SPAWNDIST / B.ZOOMFAK) + std::nearbyint(H * B.ZOOMFAK);
        if (std::fabs(VIEW.X - B.X) > 2 * R || std::fabs(VIEW.Y - B.Y) > 2 * R) FREE_BGOBJ(i);
    }
}

void CLEAN_BGOBJS() { decoration_pool.walk(FREE_BGOBJ); }

int32_t GET_SOBJ(int32_t TYPUS, double XX, double YY, int32_t SIZ) {
    const SPAWNMODELTYP* D = model_at(SPAWNARRAY, TYPUS);
    if (D == nullptr || spawner_pool.full()) return NONE;
    const int32_t N = spawner_pool.take();
    note_made(DKSPAWN, TYPUS);
    SOBJTYP& S = SOBJS[N];
    S.X = XX;
    S.Y = YY;
    S.TYP = TYPUS;
    S.SIZE = is_landmark(*D) ? NOLINK : SIZ;
    S.BGN = 0;
    spawner_pool.link_newest(N);
    return N;
}

void DO_SOBJS() {
    for (bool made = true; made && !decoration_pool_full();) {
        made = false;
        for (int32_t s = SOBJHEAD; s != SOBJLIMIT && !decoration_pool_full(); s = SOBJS[s].PRED)
            if (spawn_one(s)) made = true;
    }
    PLAY.SOBJFIRSTTIME = false;
}
