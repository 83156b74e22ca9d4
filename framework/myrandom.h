// Random numbers.  The pre-drawn table serves the world's behaviour and effects: 1000 values
// drawn from a fixed seed before anything else draws, handed out in a cycle, the same in every
// run.  The general generator (MT19937) serves the few draws that a mission seeds itself or
// that come from the clock.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t RANDOMVALN = 1000;
constexpr uint32_t RANDOMVALSEED = 5489;  // the seed of the program's table
extern double RANDOMVALS[RANDOMVALN];     // each in [0, 1)
extern int32_t IRANDOM;                   // index of the next value handed out

// Fills the table from SEED and restarts the cycle: the start state with RANDOMVALSEED, done
// before main.  Tests may reseed it, or write RANDOMVALS and IRANDOM directly.  The general
// generator keeps its seed (random_seed).
void reset_myrandom(uint32_t SEED = RANDOMVALSEED);

// The next table value; the one-argument form gives CEILING x value truncated toward zero
// (0 .. CEILING - 1, and 0 for CEILING 0 or 1).  Both advance the one shared cycle.
double RANDOMX();
int32_t RANDOMX(int32_t CEILING);

// The general generator.  Seeding restarts its sequence; every draw takes one 32-bit output.
void random_seed(uint32_t SEED);
// Seeds the general generator from MYRANDOMHOOKS.clock_seed_source: the system clock, unless a
// test or a repeatable run (the event pump's fixed tick: KR_SEED) put a fixed source there.
void random_seed_clock();
using SEEDSOURCE = uint32_t (*)();
uint32_t system_clock_seed();
// The general generator's whole state as text (the standard library's stream form of MT19937):
// what a world checksum hashes, so two runs agree only when their next draws do.
std::string random_state();
struct MYRANDOM_HOOKS {
    SEEDSOURCE clock_seed_source = system_clock_seed;
};
extern MYRANDOM_HOOKS MYRANDOMHOOKS;
// 0 .. N - 1: the upper 32 bits of the output times N; 0 for N <= 0 (the draw is still taken).
int32_t random_int(int32_t N);
// [0, 1): the output times 2^-32.
double random_real();
