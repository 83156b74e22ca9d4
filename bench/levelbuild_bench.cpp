// The level builder on random templates with fixed seeds: the layout on the raster (entries,
// placements offered, the border walk) and the population (selection rules, alternative
// groups, items, deletions).  Prints the median and the longest time of each.  The log is off,
// as its lines would measure the disk.  Then whole builds (template read, layout, moves,
// junctions, population) of the demo tree's level templates, one per seed.
//
//   korvath_levelbuild_bench [ROUNDS]      ROUNDS templates, 1000 by default
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "benchkit.h"
#include "framework/myerror.h"
#include "framework/myrandom.h"
#include "framework/mystringlist.h"
#include "framework/textfile.h"
#include "game/campaign/levelbuild.h"
#include "game/campaign/levelpopulate.h"
#include "game/campaign/levelraster.h"
#include "game/campaign/runrecord.h"
#include "model/items.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/loadsteps.h"

namespace {

constexpr int32_t ELEMENTN = 30;  // elements of a template after the start element
enum : int32_t { GUARD, OTHER, PLACEHOLDER };

uint32_t round_seed = 1;
uint32_t fixed_seed() { return round_seed; }

void read_bench_levelitems(int32_t) {
    LEVELITEMN = 0;
    for (int32_t i = 0; i < 24; i++) LEVELITEMS[LEVELITEMN++] = i % ITEMN;
}

// Lays out ELEMENTN random elements in the builder's order, each placed at a random candidate.
void lay_out() {
    INITRASTER();
    RASTERENTRY(1, 0, 0, 1 + random_int(4), 1 + random_int(4), static_cast<uint8_t>(1 + random_int(15)), 0, 0);
    PRINTRASTER();
    for (int32_t n = 1; n <= ELEMENTN; n++) {
        int32_t w = 1 + random_int(5), h = 1 + random_int(5);
        BUILD_POSLINKS(w, h, static_cast<uint8_t>(1 + random_int(15)));
        if (LEVELRASTER.POSLINKN > 0) {
            const TPOSLINK p = LEVELRASTER.POSLINK[LEVELRASTER.POSLINKN == 1 ? 0 : random_int(LEVELRASTER.POSLINKN)];
            remove_rasterlink(p.RLINDEX);
            RASTERENTRY(n + 1, p.X, p.Y, p.W, p.H, p.LINKS, p.NROTATION, n);
            PRINTRASTER();
        }
        if (n == 1) LEVELRASTER.RASTERMINY = 3;
    }
    RASTERBORDER();
}

// The placed elements get 30 objects each; the template also holds the rule region and two
// alternative groups of three variants with placeholders of their own.
void fill_template() {
    WAVETYP& ship = TEMPMISSION.WAVES[ELEMENTN + 1];
    ship = WAVETYP{};
    ship.WAVENAME = "SHIP";
    const char* rules[] = {"guard_12", "other_20_swarm"};
    for (int32_t r = 0; r < 2; r++) {
        ship.OBJS[r].TYP = r;
        ship.OBJS[r].SHIPNAME = rules[r];
    }
    ship.OBJN = 2;
    for (int32_t v = 0; v < 6; v++) {
        WAVETYP& alt = TEMPMISSION.WAVES[ELEMENTN + 2 + v];
        alt = WAVETYP{};
        alt.WAVENAME = "R" + std::to_string(v / 3) + std::to_string(v % 3) + "_2_2";
        for (int32_t o = 0; o < 5; o++) {
            WOBJTYP& obj = alt.OBJS[alt.OBJN++];
            obj = WOBJTYP{};
            obj.TYP = PLACEHOLDER;
        }
    }
    TEMPMISSION.WAVEN = ELEMENTN + 8;
    for (int32_t w = 0; w <= ELEMENTN; w++) {
        WAVETYP& e = TEMPMISSION.WAVES[w];
        e.OBJN = 0;
        for (int32_t o = 0; o < 30; o++) {
            WOBJTYP& obj = e.OBJS[e.OBJN++];
            obj = WOBJTYP{};
            obj.TYP = o % 3;
            obj.SHIPNAME = o % 3 == PLACEHOLDER && o % 2 ? "p_it_" + std::to_string(o % 4) : "";
        }
    }
}

// Builds the demo tree's templates of LEVELS with ROUNDS seeds each; false when the tree or a
// build fails.
bool build_demo_levels(int ROUNDS) {
    std::filesystem::current_path(KR_TREE_DIR);
    set_installation(std::filesystem::exists("devflag.txt"));
    TEXT_INIT(FILES, FILEN);
    if (!run_load_steps(LOADFORGAME, "", nullptr) || ISERROR()) return false;
    PREPARE_OBJDEFS();
    COMPLETE_OBJDEFS();
    FILES[FID_MIS].DIRNAME = "campaign/main/mission";
    LEVELPOPULATEHOOKS = LEVELPOPULATE_HOOKS{};
    for (int32_t level : {0, 99}) {
        std::vector<double> build;
        int32_t placed = 0;
        for (int r = 0; r < ROUNDS; r++) {
            round_seed = static_cast<uint32_t>(r + 1);
            AGAME = GAMETYP{};
            AGAME.PLAYERLEVEL = level;
            auto t0 = std::chrono::steady_clock::now();
            if (BUILD_LEVEL(nullptr) != 0 || ISERROR()) return false;
            auto t1 = std::chrono::steady_clock::now();
            build.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            for (int32_t w = 0; w < MISSION.WAVEN; w++) placed += MISSION.WAVES[w].ACTIVATEINIT;
        }
        std::printf("demo level L%02d   (%.1f regions active on average): median %.1f us, longest %.1f us\n", level,
                    static_cast<double>(placed) / ROUNDS, benchkit::median(build),
                    *std::max_element(build.begin(), build.end()));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = benchkit::frames_argument(
        argc, argv,
        "usage: korvath_levelbuild_bench [ROUNDS]\n"
        "Lays out and populates ROUNDS random level templates (1000 by default) with fixed seeds\n"
        "and prints the median and the longest time of a layout and of a population.\n");
    if (rounds <= 0) return rounds == 0 ? 0 : 1;

    GET_STRINGLIST(SHIPNAMELIST, 3, false);
    SHIPNAMELIST.LIST = {"sh_guard", "sh_other", ITEMPLACEHOLDERMODEL};
    reset_items();
    for (int32_t i = 0; i < 8; i++) ITEMS[ITEMN++].DEFNAME = "it_" + std::to_string(i) + "_bench";
    LEVELPOPULATEHOOKS.read_levelitems = read_bench_levelitems;
    MYRANDOMHOOKS.clock_seed_source = fixed_seed;

    std::vector<double> layout, populate;
    int32_t placed = 0, objects = 0;
    for (int r = 0; r < rounds; r++) {
        round_seed = static_cast<uint32_t>(r + 1);
        TEMPMISSION.WAVEN = ELEMENTN + 8;
        random_seed(round_seed);
        auto t0 = std::chrono::steady_clock::now();
        lay_out();
        auto t1 = std::chrono::steady_clock::now();
        fill_template();
        for (int32_t w = 0; w <= ELEMENTN; w++) placed += TEMPMISSION.WAVES[w].ACTIVATEINIT;
        auto t2 = std::chrono::steady_clock::now();
        POPULATE_LEVEL(1);
        auto t3 = std::chrono::steady_clock::now();
        for (int32_t w = 0; w < TEMPMISSION.WAVEN; w++) objects += TEMPMISSION.WAVES[w].OBJN;
        layout.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        populate.push_back(std::chrono::duration<double, std::micro>(t3 - t2).count());
    }
    std::printf("level layout      (%d elements offered, %.1f placed on average): median %.1f us, longest %.1f us\n",
                ELEMENTN + 1, static_cast<double>(placed) / rounds, benchkit::median(layout),
                *std::max_element(layout.begin(), layout.end()));
    std::printf("level population  (%.1f objects left on average): median %.1f us, longest %.1f us\n",
                static_cast<double>(objects) / rounds, benchkit::median(populate),
                *std::max_element(populate.begin(), populate.end()));
    std::printf("over %d templates\n", rounds);

    FREE_STRINGLIST(SHIPNAMELIST);
    reset_items();
    if (!build_demo_levels(std::min(rounds, 200))) {
        std::fprintf(stderr, "levelbuild bench: the demo levels did not build: %s\n", error_message().c_str());
        return 1;
    }
    return 0;
}
