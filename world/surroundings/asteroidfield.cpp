// A mission's asteroid field laid out from its seed, as a mission start lays it out.
#include "framework/kornum.h"
#include "framework/myrandom.h"
#include "model/korcommon.h"
#include "model/kormission.h"
#include "world/world.h"

int32_t lay_out_asteroid_field(const MASTTYP& F, FIELDROCKPROC ROCK, void* CONTEXT) {
    if (!in_table(F.MATERIAL, static_cast<int64_t>(PSTYPESN.size())) || PSTYPESN[F.MATERIAL] <= 0) return 0;
    const double side = F.SIZE / 5.0;
    const int32_t n = TRUNC_INT(side * side * F.DENSITY);
    const int32_t s = F.SIZE * 500;
    for (int32_t k = 0; k <= n; k++) {
        FIELDROCKTYP r;
        r.KIND = GET_ASTEROIDDEF(F.MATERIAL);
        r.DX = random_int(s) - s / 2;
        r.DY = -(random_int(s) - s / 2);
        r.TURN = random_int(360);
        r.SPIN = (random_real() - 0.5) * 0.1;
        ROCK(r, CONTEXT);
    }
    return n + 1;
}

namespace {

// A rock of the field as a world object, moved with the field's region; one that lands on a
// ship or another rock is taken back.
void make_rock(const FIELDROCKTYP& R, void* CONTEXT) {
    const MASTTYP& F = *static_cast<const MASTTYP*>(CONTEXT);
    const WAVETYP* region = in_table(F.WVNR, MISSION.WAVEN) ? &MISSION.WAVES[F.WVNR] : nullptr;
    const int32_t base = region != nullptr ? region->LNROTATION * 90 : 0;
    int32_t x = F.X + R.DX;
    int32_t y = F.Y + R.DY;
    if (region != nullptr) place_in_region(*region, x, y);
    int32_t angle = (base + R.TURN + 90) % 360;
    if (angle < 0) angle += 360;
    const int32_t A = GET_ASTEROID({.TYPUS = R.KIND, .X = x, .Y = y, .ANG = angle, .SPEED = F.SPEED});
    if (A < 0) return;
    IOBJS[A].VANGLE = R.SPIN;
    if (as_passive(A).DAMAGEMIS != NONE) return;
    if (BIG_COLLIDING(A, SHIP) < 0 && BIG_COLLIDING(A, ASTEROID) < 0) return;
    // A rock that came with something of its own (a fire, particles) dies at the purge,
    // which takes those with it; a bare one goes at once.
    if (IOBJHEAD == A && IOBJS[A].PARTICLES == NOLINK)
        FREE_IOBJ(A);
    else
        IOBJS[A].STATE |= KILL;
}

}  // namespace

void make_asteroid_field(const MASTTYP& F) {
    if (F.SEED != NONE) random_seed(static_cast<uint32_t>(F.SEED));
    MASTTYP field = F;
    lay_out_asteroid_field(field, make_rock, &field);
}
