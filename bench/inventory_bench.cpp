// The inventory's two searches at their largest: NEXT_ITEM over a full object pool of drifting
// items round the player's ship (every one a candidate, a few within reach), and UPDATE_CRAFTING
// over 50 recipes of 10 ingredients each on a full inventory of mixed stacks.  Prints the
// median time of each call.
//
//   korvath_inventory_bench [FRAMES]      FRAMES calls of each, 1000 by default
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "benchkit.h"
#include "framework/myview.h"
#include "game/play/inventory.h"
#include "model/items.h"
#include "model/play.h"
#include "world/world.h"

namespace {

constexpr double SPREAD = 5000;  // world units round the ship
constexpr int32_t BENCHITEMS = 40;

// Slot 0 the player's ship at the origin, every other slot a passive carrying an item; the
// live list and the free list as the store leaves them.  A fixed seed, so every run measures
// the same world.
void fill_world() {
    init_world_pools();
    std::mt19937 rng(20261224);
    std::uniform_real_distribution<double> pos(-SPREAD, SPREAD);
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        IOBJTYP& O = IOBJS[i];
        O = IOBJTYP{};
        O.PRED = i == 0 ? IOBJLIMIT : i - 1;
        O.NEXT = i + 1;
        O.TYP = i == 0 ? SHIP : ASTEROID;
        make_kind_part(O);
        if (i == 0) {
            O.EDGEDIST = 60;
            continue;
        }
        O.X = pos(rng);
        O.Y = pos(rng);
        O.pas.ITEMINDEX[0] = i % BENCHITEMS;
    }
    IOBJHEAD = MAXIOBJS - 1;
    IOBJFREE = MAXIOBJS;
    IOBJN = MAXIOBJS;
    VIEW.REFOBJ = 0;
}

// BENCHITEMS scrap items stacking to 10, 20 slots of them, 50 recipes of 10 ingredients drawn
// from them (most craftable, some not).
void fill_inventory() {
    reset_items();
    ITEMN = BENCHITEMS;
    for (int32_t i = 0; i < ITEMN; i++) {
        ITEMS[i].STACKMAXSIZE = 10;
        ITEMS[i].ITEMCLASS = i % 4 == 0 ? IWEAPON : ISCRAP;
    }
    reset_inventory();
    for (int32_t s = 0; s < INVENTORYMAXN; s++) {
        INVENTORY[static_cast<size_t>(s)].ITEM = s % 12;
        INVENTORY[static_cast<size_t>(s)].STACKSIZE = 1 + s % 3;
    }
    std::mt19937 rng(7);
    RECIPEN = RECIPEMAXN;
    for (int32_t r = 0; r < RECIPEN; r++) {
        RECIPES[r].ITEM = r % BENCHITEMS;
        RECIPES[r].INGREDIENTN = INGREDIENTMAXN;
        for (int32_t k = 0; k < INGREDIENTMAXN; k++)
            RECIPES[r].INGREDIENTS[k] = static_cast<int32_t>(rng() % (r % 5 == 0 ? BENCHITEMS : 12));
    }
}

template <class F>
double median_us(int32_t N, F&& f) {
    std::vector<double> t;
    t.reserve(static_cast<size_t>(N));
    for (int32_t n = 0; n < N; n++) {
        const auto a = std::chrono::steady_clock::now();
        f();
        const auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    return benchkit::median(t);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = benchkit::frames_argument(argc, argv,
                                                 "usage: korvath_inventory_bench [FRAMES]\n"
                                                 "  the median times of NEXT_ITEM on a full pool of drifting items\n"
                                                 "  and of UPDATE_CRAFTING over 50 recipes of 10 ingredients\n");
    if (frames <= 0) return frames == 0 ? 0 : 1;
    fill_world();
    fill_inventory();
    volatile int32_t sink = 0;
    const double next = median_us(frames, [&] { sink = NEXT_ITEM(); });
    const double craft = median_us(frames, [&] { UPDATE_CRAFTING(); });
    std::printf("NEXT_ITEM over %d drifting items: %.2f us (found %d)\n", MAXIOBJS - 1, next, static_cast<int>(sink));
    int32_t craftable = 0;
    for (int32_t r = 0; r < RECIPEN; r++) craftable += RECIPES[r].CRAFTABLE;
    std::printf("UPDATE_CRAFTING over %d recipes of %d ingredients: %.2f us (%d craftable)\n", RECIPEN, INGREDIENTMAXN,
                craft, static_cast<int>(craftable));
    return 0;
}
