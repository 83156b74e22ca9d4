// A mission's asteroid field laid out from its seed, as a mission start lays it out.
#include "framework/kornum.h"
#include "framework/myrandom.h"
#include "model/korcommon.h"
#include "model/kormission.h"
#include "world/world.h"

void make_asteroid_field(const MASTTYP& F) {
    if (F.SEED != NONE) random_seed(static_cast<uint32_t>(F.SEED));
    if (!in_table(F.MATERIAL, static_cast<int64_t>(PSTYPESN.size())) || PSTYPESN[F.MATERIAL] <= 0) return;
    const double side = F.SIZE / 5.0;
    const int32_t n = TRUNC_INT(side * side * F.DENSITY);
    const int32_t s = F.SIZE * 500;
    const WAVETYP* region = in_table(F.WVNR, MISSION.WAVEN) ? &MISSION.WAVES[F.WVNR] : nullptr;
    const int32_t base = region != nullptr ? region->LNROTATION * 90 : 0;
    for (int32_t k = 0; k <= n; k++) {
        const int32_t kind = GET_ASTEROIDDEF(F.MATERIAL);
        int32_t x = random_int(s) - s / 2;
        int32_t y = -(random_int(s) - s / 2);
        x += F.X;
        y += F.Y;
        if (region != nullptr) place_in_region(*region, x, y);
        int32_t angle = (base + random_int(360) + 90) % 360;
        if (angle < 0) angle += 360;
        const int32_t A = GET_ASTEROID({.TYPUS = kind, .X = x, .Y = y, .ANG = angle, .SPEED = F.SPEED});
        if (A < 0) continue;
        IOBJS[A].VANGLE = (random_real() - 0.5) * 0.1;
        if (as_passive(A).DAMAGEMIS != NONE) continue;
        if (BIG_COLLIDING(A, SHIP) < 0 && BIG_COLLIDING(A, ASTEROID) < 0) continue;
        // A rock that came with something of its own (a fire, particles) dies at the purge,
        // which takes those with it; a bare one goes at once.
        if (IOBJHEAD == A && IOBJS[A].PARTICLES == NOLINK)
            FREE_IOBJ(A);
        else
            IOBJS[A].STATE |= KILL;
    }
}
