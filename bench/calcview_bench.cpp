// The view transform on full pools: 10000 world objects (ships, rays with long beams, chain
// effects on three-link chains, their links) and 10000 particles (free, attached, traces)
// spread round a camera that pans and turns every frame.  Prints the median time of CALC_VIEW
// per frame and per pool entry.
//
//   korvath_calcview_bench [FRAMES]      FRAMES frames, 1000 by default
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "benchkit.h"
#include "framework/myview.h"
#include "model/kormission.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr double SPREAD = 8000;  // world units round the origin

// Objects in blocks of ten: a ship, a ray with its beam projectile, a chain effect on the ship
// with three links, and three plain ships; the live list and the free list as the store leaves
// them.  A fixed seed, so every run measures the same world.
void fill_world() {
    init_world_pools();
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> pos(-SPREAD, SPREAD);
    int32_t spring = 0;
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        IOBJTYP& O = IOBJS[i];
        O = IOBJTYP{};
        O.PRED = i == 0 ? IOBJLIMIT : i - 1;
        O.NEXT = i + 1;
        O.X = pos(rng);
        O.Y = pos(rng);
        O.EDGEDIST = 40;
        O.TYP = SHIP;
        make_kind_part(O);
        const int32_t role = i % 10, block = i - role;
        if (role == 1) {
            O.TYP = MISSLE;
            make_kind_part(O);
            O.mis.DIFFX = 1500;
        } else if (role == 2) {
            O.TYP = EFFECT;
            make_kind_part(O);
            O.eff.EFFECTTYP = EFFECTRAY;
            O.eff.ray.BEAMBULLET = i - 1;
        } else if (role == 3) {
            O.TYP = EFFECT;
            make_kind_part(O);
            O.eff.EFFECTTYP = EFFECTCHAIN;
            O.eff.chain.EFFECTCHAINCODE = block;
            O.PARENT = block;
        }
    }
    // Chains of blocks whose springs fit the pool: ship -> link -> link -> link.
    for (int32_t block = 0; block + 9 < MAXIOBJS && spring + 3 <= MAXSPRINGS; block += 10) {
        const int32_t links[4] = {block, block + 4, block + 5, block + 6};
        for (int32_t k = 0; k < 3; k++) {
            SPRINGTYP& S = SPRINGS[spring];
            S = SPRINGTYP{};
            S.OBJA = links[k];
            S.OBJB = links[k + 1];
            S.CHAINCODE = block;
            S.CHAINCHAIN = chain_list_end(links[k]);
            IOBJS[links[k]].CHAINSPRING = spring++;
        }
    }
    IOBJHEAD = MAXIOBJS - 1;
    IOBJFREE = MAXIOBJS;
    IOBJN = MAXIOBJS;
    object_pool.mirror_links();

    // Particles: every third attached to an object, the rest in traces of five behind ships.
    for (int32_t p = 0; p < MAXPOBJS; p++) {
        POBJTYP& P = POBJS[p];
        P = POBJTYP{};
        P.PRED = p == 0 ? POBJLIMIT : p - 1;
        P.NEXT = p + 1;
        P.SIZE = 8;
        P.X = pos(rng);
        P.Y = pos(rng);
        if (p % 3 == 0) {
            P.PARENT = (p * 7) % MAXIOBJS;
            P.ATX = 20;
            P.ATY = -5;
        } else {
            const int32_t k = p % 5;
            P.PREDLINK = k == 0 ? -((p / 5 * 10) % MAXIOBJS) : p - 1;
            P.NEXTLINK = k == 4 ? POBJLIMIT : p + 1;
        }
    }
    POBJHEAD = MAXPOBJS - 1;
    POBJFREE = MAXPOBJS;
    POBJN = MAXPOBJS;
    particle_pool.mirror_links();
    MISSION.TRIGGERN = 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t FRAMES = benchkit::frames_argument(
        argc, argv,
        "usage: korvath_calcview_bench [FRAMES]\n"
        "Fills the object and particle pools (10000 each) round a camera that pans and turns, runs\n"
        "CALC_VIEW for FRAMES frames (default 1000) and prints the median time per frame and per\n"
        "pool entry.\n");
    if (FRAMES <= 0) return FRAMES == 0 ? 0 : 1;
    fill_world();
    VIEW.W = 1067;
    VIEW.H = 600;
    VIEW.CX = 533;
    VIEW.CY = 200;
    VIEW.ZOOMDRAW = 0.25;

    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(FRAMES));
    int32_t inview = 0;
    for (int32_t f = 0; f < FRAMES; f++) {
        VIEW.X = 3 * f % 4000;
        VIEW.Y = -2 * f % 3000;
        VIEW.ANGLE = f % 360;
        auto t0 = std::chrono::steady_clock::now();
        CALC_VIEW();
        auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        for (int32_t i = 0; i < MAXIOBJS; i += 97) inview += IOBJS[i].INVIEW;  // keeps the work observable
    }
    const double frame = benchkit::median(ms);
    std::printf("calcview bench: %d objects, %d particles, %d frames (sampled in view: %d)\n", IOBJN, POBJN, FRAMES,
                inview);
    std::printf("CALC_VIEW: median %.3f ms per frame, %.1f ns per pool entry\n", frame, frame * 1e6 / (IOBJN + POBJN));
    return 0;
}
