// The developer tools' arithmetic.
#include "editor/toolcalc.h"

#include <algorithm>
#include <cmath>

#include "framework/dialogx.h"
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "model/kormain.h"

namespace {

// Converts between stored definitions and the whole numbers that dialog elements hold, and works
// out the lists, child slots and emission figures the tools show. sound_sliders() turns a sample
// record into slider values and apply_sound_slider() writes a single one back; misn_split() and
// misn_join() are such a pair for a rate. The functions keep no state of their own: they work on
// their arguments or search the model arrays. add_bounded_rows() is the one that writes to a
// shared buffer, TEXTBUFF.
int32_t percent(double V) { return static_cast<int32_t>(std::lround(100.0 * V)); }
int32_t held(int32_t V, int32_t LO, int32_t HI) { return std::clamp(V, LO, HI); }

// A definition's name, or an empty text where the name list is shorter than the store.
std::string def_name(const STRINGLIST& L, size_t I) { return I < L.LIST.size() ? L.LIST[I] : std::string(); }

// USES decides for each model of ARRAY. A model is added once however many of its sounds match,
// and one without a name still gets an empty row.
template <class T, class F>
void add_users(std::vector<std::string>& OUT, const std::vector<T>& ARRAY, const STRINGLIST& NAMES, F USES) {
    for (size_t i = 0; i < ARRAY.size(); i++)
        if (USES(ARRAY[i])) OUT.push_back(def_name(NAMES, i));
}

}  // namespace

// ---- sound tool ----

SOUNDSLIDERTYP sound_sliders(const TSAMPLEDESC& D) {
    SOUNDSLIDERTYP s;
    s.PRIORITY = held(percent(D.PRIORITY), 0, 100);
    // The minimum is taken while the value is unsigned; a count above the int32_t range would
    // otherwise turn negative in the cast and show as 0.
    s.MAXN = held(static_cast<int32_t>(std::min<uint32_t>(D.MAXN, 20)), 0, 20);
    // VOLUME already contains the extra gain VOLUMEPLUS: 0.8 with a gain of 0.3 shows as 50 here
    // and 80 below.
    s.VOLBASE = held(percent(D.VOLUME - D.VOLUMEPLUS), 0, 100);
    s.VOLREAL = held(percent(D.VOLUME), 0, 100);
    s.MINDIST = held(static_cast<int32_t>(std::lround(D.MINDIST)), 0, 100);
    // Only the power of ten is shown: 5000 gives 3. Distances below 1 are caught first, as the
    // logarithm of 0 has no finite value.
    s.MAXDIST = D.MAXDIST >= 1 ? held(static_cast<int32_t>(std::floor(std::log10(D.MAXDIST))), 0, 9) : 0;
    s.FRONTAL = D.IANGLE == 180;
    return s;
}

void set_sound_cone(TSAMPLEDESC& D, bool FRONTAL) {
    D.IANGLE = FRONTAL ? 180 : 360;
    D.OANGLE = FRONTAL ? 270 : 360;
    // The outside volume is derived from VOLUME, so it has to be set again whenever VOLUME
    // changes; the ST_VOLREAL case does that.
    D.OUTVOL = FRONTAL ? 0.5f * D.VOLUME : 1.0f;
}

bool apply_sound_slider(TSAMPLEDESC& D, int32_t ID, int32_t V) {
    switch (ID) {
        case ST_PRIORITY + 1: D.PRIORITY = static_cast<float>(held(V, 0, 100)) / 100.0f; return false;
        // The slider reaches down to 0, but the stored count is at least 1.
        case ST_MAXN + 1: D.MAXN = static_cast<uint32_t>(held(V, 1, 20)); return false;
        case ST_VOLBASE + 1: {
            // The base volume moves, the played one stays: the tool's extra gain takes the difference.
            const float base = static_cast<float>(held(V, 0, 100)) / 100.0f;
            // With VOLUME 0.8 and a gain of 0.3 the base is 0.5; moving it to 60 takes 0.1 off the
            // gain, and 0.8 - 0.2 gives 0.6. A base above VOLUME makes the gain negative.
            D.VOLUMEPLUS -= base - (D.VOLUME - D.VOLUMEPLUS);
            return true;
        }
        case ST_VOLREAL + 1: {
            const float vol = static_cast<float>(held(V, 0, 100)) / 100.0f;
            // Uses the old VOLUME, so it must come before the assignment. From 0.8 to 0.9 the gain
            // grows from 0.3 to 0.4, and the base stays at 0.5.
            D.VOLUMEPLUS += vol - D.VOLUME;
            D.VOLUME = vol;
            if (D.IANGLE == 180) D.OUTVOL = 0.5f * D.VOLUME;
            return true;
        }
        case ST_MINDIST + 1: D.MINDIST = static_cast<float>(held(V, 1, 100)); return false;
        case ST_MAXDIST + 1:
            // Positions 0, 1 and 2 all store 100; position 3 stores 1000.
            D.MAXDIST = std::max(100.0f, static_cast<float>(std::pow(10.0, held(V, 0, 9))));
            return false;
        // The check mask has one box, so bit 0 alone decides.
        case ST_FRONTAL: set_sound_cone(D, (V & 1) != 0); return false;
        default: return false;
    }
}

std::vector<int32_t> sound_list_order(const TSAMPLEDESC* DESCS, int32_t N) {
    std::vector<int32_t> listed, rest;
    for (int32_t i = 0; i < N; i++) (DESCS[i].FILELINE != 9999 ? listed : rest).push_back(i);
    std::stable_sort(listed.begin(), listed.end(),
                     [&](int32_t a, int32_t b) { return DESCS[a].FILELINE < DESCS[b].FILELINE; });
    listed.insert(listed.end(), rest.begin(), rest.end());
    return listed;
}

std::vector<std::string> sound_users(int32_t S) {
    std::vector<std::string> out;
    // A negative number is no sample, and must not match definitions that hold the same negative
    // value.
    if (S < 0) return out;
    add_users(out, EXPLOSIONARRAY, EXPLOSIONNAMELIST, [S](const EXPLOSIONMODELTYP& E) {
        return E.SOUND == S || std::find(std::begin(E.MISSOUND), std::end(E.MISSOUND), S) != std::end(E.MISSOUND);
    });
    add_users(out, MISSLEARRAY, MISSLENAMELIST, [S](const MISSLEMODELTYP& M) { return M.SOUND == S; });
    add_users(out, ROCKETARRAY, ROCKETNAMELIST, [S](const MISSLEMODELTYP& M) { return M.SOUND == S; });
    add_users(out, EFFECTARRAY, EFFECTNAMELIST, [S](const EFFECTMODELTYP& E) { return E.SOUND == S; });
    add_users(out, SHIPARRAY, SHIPNAMELIST, [S](const SHIPMODELTYP& M) { return M.JETSOUND == S; });
    return out;
}

int32_t add_bounded_rows(const std::vector<std::string>& ROWS, const std::string& WHAT) {
    int32_t n = 0;
    for (const std::string& r : ROWS) {
        if (TEXTBUFFN >= TEXTBUFFSIZE) {
            // n rows are in by now: with 5 rows and room for 3, the warning speaks of 2.
            DOWARNING(WHAT + ": " + std::to_string(ROWS.size() - static_cast<size_t>(n)) +
                      " left out, the list is full");
            break;
        }
        TEXTBUFF_ADD(r);
        n++;
    }
    return n;
}

// ---- passive tool ----

int32_t child_first_empty(const CHILDLISTTYP& C) {
    for (int32_t i = 0; i < PASSIVECHILDN; i++)
        if (C[i] < 0) return i;
    return NONE;
}

int32_t child_count(const CHILDLISTTYP& C) {
    return static_cast<int32_t>(std::count_if(std::begin(C), std::end(C), [](int32_t c) { return c >= 0; }));
}

bool child_delete(CHILDLISTTYP& C, int32_t K) {
    if (!in_table(K, PASSIVECHILDN) || C[K] < 0) return false;
    // Moves every later slot up, empty ones included: 4, 7, 9, -1 without slot 1 becomes 4, 9, -1,
    // -1. The loop stops one short of the end because it reads slot i + 1.
    for (int32_t i = K; i < PASSIVECHILDN - 1; i++) C[i] = C[i + 1];
    C[PASSIVECHILDN - 1] = NONE;
    return true;
}

bool child_duplicate(CHILDLISTTYP& C, int32_t K) {
    const int32_t e = child_first_empty(C);
    if (!in_table(K, PASSIVECHILDN) || C[K] < 0 || e < 0) return false;
    C[e] = C[K];
    return true;
}

// P has to be a model number, since NONE would match the empty slots.
std::vector<int32_t> passive_parents(int32_t P) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < PASSIVEARRAY.size(); i++) {
        const auto& c = PASSIVEARRAY[i].CHILD;
        if (std::find(std::begin(c), std::end(c), P) != std::end(c)) out.push_back(static_cast<int32_t>(i));
    }
    return out;
}

bool passive_in_cycle(int32_t P) {
    const int32_t n = static_cast<int32_t>(PASSIVEARRAY.size());
    if (!in_table(P, n)) return false;
    std::vector<bool> seen(PASSIVEARRAY.size(), false);
    std::vector<int32_t> todo(std::begin(PASSIVEARRAY[P].CHILD), std::end(PASSIVEARRAY[P].CHILD));
    while (!todo.empty()) {
        const int32_t c = todo.back();
        todo.pop_back();
        // Drops empty slots and models already visited. The latter also ends the search when it
        // meets a circle that does not contain P: 0 to 1, 1 to 2, 2 to 1 gives false for model 0.
        if (!in_table(c, n) || seen[c]) continue;
        if (c == P) return true;
        seen[c] = true;
        todo.insert(todo.end(), std::begin(PASSIVEARRAY[c].CHILD), std::end(PASSIVEARRAY[c].CHILD));
    }
    return false;
}

std::vector<ORBITTYP> orbit_angles(const CHILDLISTTYP& C, double A) {
    std::vector<ORBITTYP> out;
    const int32_t n = child_count(C);
    for (int32_t i = 0; i < PASSIVECHILDN; i++)
        if (C[i] >= 0) out.push_back({i, A + i * 360.0 / n});
    return out;
}

// ---- explosion tool ----

MISNSPLITTYP misn_split(double MISN) {
    // Written as a negation so that NaN is caught together with zero and negative rates, all
    // giving 0 and 0.
    if (!(MISN > 0)) return {};
    double whole = std::floor(MISN);
    int32_t h = static_cast<int32_t>(std::lround(100.0 * (MISN - whole)));
    if (h >= 100) {  // 2.999 shows as 3 and 0, not as 2 and a hundredths slider off its end
        whole += 1;
        h = 0;
    }
    // Tested after the carry and before the cast: 20.7 gives 20 and 70, while 20.996 has been
    // rounded up to 21 and is held at 20 and 99.
    if (whole > MISNWHOLEMAX) return {MISNWHOLEMAX, 99};
    return {static_cast<int32_t>(whole), h};
}

double misn_join(int32_t WHOLE, int32_t HUNDREDTHS) { return HUNDREDTHS / 100.0 + WHOLE; }

std::vector<int32_t> emission_marks(double MISN, double START, double STOP, int32_t FULL) {
    std::vector<int32_t> out;
    double acc = 0;
    for (int32_t j = 0; j < FULL; j++) {
        const double f = static_cast<double>(j) / FULL;
        if (f < START || f > STOP) continue;
        acc += MISN;
        if (acc >= 1) {
            out.push_back(j);
            // A tick gets one mark even when the rate is above 1. At rate 0.5 from share 0.5 to 1
            // over 10 ticks, counting starts at tick 5 and the marks fall on 6 and 8.
            acc -= std::floor(acc);
        }
    }
    return out;
}

int32_t expected_count(double MISN, double START, double STOP, int32_t FULL) {
    // Counts projectiles and not marks: a rate of 2.5 over a full run of 10 ticks gives 25, though
    // emission_marks() can mark 10 ticks at most.
    return static_cast<int32_t>(std::lround((STOP - START) * FULL * MISN));
}

int32_t update_peaks(EXPLOSIONPEAKTYP& P, const int32_t (&C)[EXPLOSIONSLOTN + 1]) {
    int32_t t = 0;
    for (int32_t i = 0; i < EXPLOSIONSLOTN; i++) {
        P.SLOT[i] = std::max(P.SLOT[i], C[i]);
        t += C[i];
    }
    P.SHOCK = std::max(P.SHOCK, C[SHOCKSLOT]);
    t += C[SHOCKSLOT];
    // The total's peak belongs to a single call and is not the sum of the slot peaks: 3 in slot 0,
    // then 3 in slot 1 instead, leaves both slots at 3 and TOTAL at 3.
    P.TOTAL = std::max(P.TOTAL, t);
    return t;
}
