#include "framework/myrandom.h"

#include <chrono>
#include <random>
#include <sstream>

#include "framework/kornum.h"

double RANDOMVALS[RANDOMVALN];
int32_t IRANDOM = 0;

namespace {

// Only the generator's raw outputs are used, scaled by hand: the standard distributions give
// different numbers in different standard libraries.
constexpr double TWO_POW_MINUS_32 = 1.0 / 4294967296.0;

std::mt19937 general;

struct fill_at_start {
    fill_at_start() { reset_myrandom(); }
} filled;

double next_tablevalue() {
    if (IRANDOM < 0 || IRANDOM >= RANDOMVALN) IRANDOM = 0;  // written from outside
    double V = RANDOMVALS[IRANDOM];
    IRANDOM = IRANDOM + 1 < RANDOMVALN ? IRANDOM + 1 : 0;
    return V;
}

}  // namespace

void reset_myrandom(uint32_t SEED) {
    // A generator of its own: the table does not depend on who seeded the general one.
    std::mt19937 table(SEED);
    for (double& V : RANDOMVALS) V = table() * TWO_POW_MINUS_32;
    IRANDOM = 0;
}

double RANDOMX() { return next_tablevalue(); }

int32_t RANDOMX(int32_t CEILING) { return TRUNC_INT(CEILING * next_tablevalue()); }

void random_seed(uint32_t SEED) { general.seed(SEED); }

uint32_t system_clock_seed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

MYRANDOM_HOOKS MYRANDOMHOOKS;

void random_seed_clock() {
    random_seed(MYRANDOMHOOKS.clock_seed_source != nullptr ? MYRANDOMHOOKS.clock_seed_source() : system_clock_seed());
}

int32_t random_int(int32_t N) {
    uint64_t U = general();
    if (N <= 0) return 0;
    return static_cast<int32_t>((U * static_cast<uint64_t>(N)) >> 32);
}

double random_real() { return general() * TWO_POW_MINUS_32; }

std::string random_state() {
    std::ostringstream out;
    out << general;
    return out.str();
}
