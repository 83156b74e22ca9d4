// The arithmetic of the developer tools, apart from their dialogs so that it can be checked on
// plain records: the sound tool's sliders and lists, the passive tool's child lists and orbit,
// and the explosion tool's fragment rates, emission marks, expected counts and peaks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/sound.h"
#include "model/kortypes.h"

// ---- sound tool ----

// The element ids of the sound tool's dialog that carry a sample setting.
enum TSOUNDTOOLID : int32_t {
    ST_SOUNDS = 1,
    ST_SOUNDSCROLL = 2,
    ST_USEDBY = 3,
    ST_USEDBYSCROLL = 4,
    ST_SAVE = 5,
    ST_RESET = 6,
    ST_BACK = 0,
    ST_PRIORITY = 10,
    ST_MAXN = 12,
    ST_VOLBASE = 14,
    ST_MINDIST = 16,
    ST_MAXDIST = 18,
    ST_FRONTAL = 20,
    ST_VOLREAL = 26,
};

// What the sliders show for sample settings D, each as the number element holds it.
struct SOUNDSLIDERTYP {
    int32_t PRIORITY = 0;  // 0..100
    int32_t MAXN = 0;      // 0..20
    int32_t VOLBASE = 0;   // 0..100: the volume without the tool's extra gain
    int32_t VOLREAL = 0;   // 0..100: the volume played
    int32_t MINDIST = 0;   // 0..100
    int32_t MAXDIST = 0;   // 0..9: the power of ten
    bool FRONTAL = false;
};
SOUNDSLIDERTYP sound_sliders(const TSAMPLEDESC& D);
// Slider ID (the slider's id, one above its number) moved to V, applied to D with the stored
// values' clamps; ST_FRONTAL + 0 takes the check mask.  True when the dialog must show other
// values than the slider's own afterwards (a volume change moves the other volume's slider).
bool apply_sound_slider(TSAMPLEDESC& D, int32_t ID, int32_t V);
// The cone of a frontal sample (half the volume outside it) or an omnidirectional one.
void set_sound_cone(TSAMPLEDESC& D, bool FRONTAL);

// The sample numbers of the tool's list: those with an entry in the definition file in their
// file order, then the rest in sample order.
std::vector<int32_t> sound_list_order(const TSAMPLEDESC* DESCS, int32_t N);
// The names of the definitions that play sample S: explosions (own or fragment sound, each
// once), missiles, rockets, effects, then ships by their engine sound.
std::vector<std::string> sound_users(int32_t S);

// ROWS appended to the scratch lines (TEXTBUFF) as far as they reach; the rest is left out with
// one warning naming WHAT.  The rows added.
int32_t add_bounded_rows(const std::vector<std::string>& ROWS, const std::string& WHAT);

// ---- passive tool ----

using CHILDLISTTYP = int32_t[PASSIVECHILDN];
// The lowest empty slot, -1 when all are filled.
int32_t child_first_empty(const CHILDLISTTYP& C);
int32_t child_count(const CHILDLISTTYP& C);
// Removes slot K's child: the later ones move up, the last slot becomes empty.  False (nothing
// changed) for an empty or unknown slot.
bool child_delete(CHILDLISTTYP& C, int32_t K);
// The first empty slot gets slot K's child.  False for an empty slot K or a full list.
bool child_duplicate(CHILDLISTTYP& C, int32_t K);
// The passive models naming model P in a child slot, each once, in model order.
std::vector<int32_t> passive_parents(int32_t P);
// Whether model P is among its own descendants (a child list that runs in a circle).
bool passive_in_cycle(int32_t P);
// One circling child of the image cell: its slot and the heading of its frame in degrees.
struct ORBITTYP {
    int32_t SLOT = 0;
    double ANGLE = 0;
};
// The filled slots of C circling at base angle A: slot i at A + i x 360 / (filled slots).
std::vector<ORBITTYP> orbit_angles(const CHILDLISTTYP& C, double A);

// ---- explosion tool ----

constexpr int32_t SHOCKSLOT = EXPLOSIONSLOTN;  // the shock projectile's row after the ten slots
constexpr uint32_t EXPLOSIONTOOLFILTERALL = (1u << (EXPLOSIONSLOTN + 1)) - 1;
constexpr int32_t MISNWHOLEMAX = 20;

// A fragment rate as its two sliders: the whole part (0..20) and the hundredths (0..99).
struct MISNSPLITTYP {
    int32_t WHOLE = 0;
    int32_t HUNDREDTHS = 0;
};
MISNSPLITTYP misn_split(double MISN);
double misn_join(int32_t WHOLE, int32_t HUNDREDTHS);

// The ticks 0 .. FULL - 1 at which a slot emits: its accumulator grows by MISN at every tick
// whose share of the run lies within [START, STOP], and each time it reaches 1 the tick gets
// a mark and the accumulator keeps its fraction.  Nothing for FULL 0.
std::vector<int32_t> emission_marks(double MISN, double START, double STOP, int32_t FULL);
// The projectiles a slot is meant to give over a run of FULL ticks, to the nearest integer.
int32_t expected_count(double MISN, double START, double STOP, int32_t FULL);

// The counts of live projectiles per slot and of the shock, their total, and their peaks.
struct EXPLOSIONPEAKTYP {
    int32_t SLOT[EXPLOSIONSLOTN] = {};
    int32_t SHOCK = 0;
    int32_t TOTAL = 0;
};
// Raises P by the counts C (slots, then the shock); the total of C.
int32_t update_peaks(EXPLOSIONPEAKTYP& P, const int32_t (&C)[EXPLOSIONSLOTN + 1]);
