// The warp field: the boundary of the play area.  Once a second of game time it is computed
// anew around the large objects (and structures) inside it, and whatever gridded ship or
// passive drifted beyond the radius the scene shows is swallowed.
#include "world/surroundings/warpfield.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/korcommon.h"  // PSTYPESN
#include "model/play.h"
#include "world/pools/records.h"
#include "world/sight.h"
#include "world/world.h"

int32_t SWALLOW_XS_SOUND = NONE, SWALLOW_S_SOUND = NONE, SWALLOW_M_SOUND = NONE, SWALLOW_L_SOUND = NONE,
        SWALLOW_XL_SOUND = NONE;
int32_t EMERGENCYSOUND = NONE;

namespace {

// A run of cells this long wraps the circle so many times that every cell comes within a
// hair (0.03 %) of the crest of the half sine; a longer run (an object almost on the centre,
// where a cell has hardly any width) lifts every cell to the crest instead of looping on.
constexpr int64_t bulge_run_max = int64_t{64} * WARPFIELDN;

// The width of one cell at distance D from the centre.
double cell_arc(double D) { return 2 * std::numbers::pi * D / WARPFIELDN; }

// The object's structure when it is a member of one, else the object itself.
int32_t warp_owner(int32_t OBJ) {
    const IOBJTYP& O = IOBJS[OBJ];
    if (O.ATTACHCODE >= 0 && in_table(O.ATTACHOBJ, MAXIOBJS) && IOBJS[O.ATTACHOBJ].TYP == STRUCT) return O.ATTACHOBJ;
    return OBJ;
}

// The half-sine bulge of a counting object at distance D in cell I.
void add_bulge(int32_t OBJ, int32_t SIZE, double D, int32_t I) {
    // The cells the object spans; endless for one on the centre, whose cell has no width.
    const double span = 2.0 * SIZE / cell_arc(D);
    if (std::isnan(span)) return;
    int64_t n = span < bulge_run_max ? ROUND_INT64(std::max(span, -4.0)) + 2 : bulge_run_max + 1;
    double h;
    if (IOBJS[warp_owner(OBJ)].WARPVAL > 0) {
        // Still warping in: a low bulge.
        h = SIZE / 2;
    } else {
        n *= 2;
        h = 2.0 * SIZE;
    }
    if (n < 1) return;
    if (n > bulge_run_max) {
        for (int32_t c = 0; c < WARPFIELDN; c++) PLAY.WARPFIELDDIST[c] = std::max(PLAY.WARPFIELDDIST[c], D + h);
        return;
    }
    // The run's first cell has k = n: the sine is read from the far end of the run.
    const int64_t first = I - n / 2;
    for (int64_t j = 0; j < n; j++) {
        const int64_t k = n - j;
        const int32_t c = wrap_cell(first + j);
        const double r = D + h * SINUS[ROUND_INT(static_cast<double>(k) * 180 / static_cast<double>(n))];
        PLAY.WARPFIELDDIST[c] = std::max(PLAY.WARPFIELDDIST[c], r);
    }
}

// Each cell becomes the mean of the five around it, in place, in the order of the sweep.
void smooth_sweep(bool UPWARD) {
    for (int32_t s = 0; s < WARPFIELDN; s++) {
        const int32_t i = UPWARD ? s : WARPFIELDN - 1 - s;
        double sum = 0;
        for (int32_t k = -2; k <= 2; k++) sum += PLAY.WARPFIELDDIST[wrap_cell(i + k)];
        PLAY.WARPFIELDDIST[i] = sum / 5;
    }
    PLAY.WARPFIELDDIST[WARPFIELDN] = PLAY.WARPFIELDDIST[0];
}

// The swallowed object's mark in the current radius: its middle third pulled in by up to the
// object's size, the outer thirds pushed out.
void dent(int32_t OBJ, double D2, int32_t I) {
    const IOBJTYP& O = IOBJS[OBJ];
    const double d = std::sqrt(D2);
    const double s = (static_cast<double>(O.SIZEMIN) + O.SIZEMAX) * 0.5;
    const int64_t m = 2 * (ROUND_INT64(2 * s / cell_arc(d)) + 2);
    if (m < 1) return;
    const int64_t n = 3 * m;
    const int64_t first = I - n / 2;
    for (int64_t j = 0; j < n; j++) {
        const int64_t k = n - j;
        PLAY.WARPFIELDLASTDIST[wrap_cell(first + j)] -=
            2 * s * SINUS[ROUND_INT(static_cast<double>(k - m) * 180 / static_cast<double>(m))];
    }
    PLAY.WARPFIELDLASTDIST[WARPFIELDN] = PLAY.WARPFIELDLASTDIST[0];
}

int32_t swallow_sound(double MASS) {
    const int32_t m = TRUNC_INT(MASS);
    if (m <= 20) return SWALLOW_XS_SOUND;
    if (m <= 40) return SWALLOW_S_SOUND;
    if (m <= 80) return SWALLOW_M_SOUND;
    if (m <= 160) return SWALLOW_L_SOUND;
    return SWALLOW_XL_SOUND;
}

}  // namespace

int32_t warpfield_cell(double DX, double DY) { return sector_of(WARPFIELDTHETA, WARPFIELDN, DX, DY); }

double warpfield_boundary_at(double X, double Y) {
    const int32_t c = warpfield_cell(X - PLAY.WARPFIELDX, Y - PLAY.WARPFIELDY);
    const double r = PLAY.WARPFIELDDIST[c];
    return PLAY.WARPFIELDINIT ? std::min(r, PLAY.WARPFIELDLASTDIST[c]) : r;
}

int32_t warpfield_size(int32_t OBJ) {
    const IOBJTYP& O = IOBJS[OBJ];
    if (O.TYP == ASTEROID) return ROUND_INT(O.pas.ASTEROIDSIZE);
    if (O.TYP != SHIP) return 0;
    if (O.FADEFAK == 0) return 0;
    const int32_t model = O.ship.SHIPTYPUS;
    if (in_table(model, static_cast<int64_t>(SHIPARRAY.size())) && SHIPARRAY[static_cast<size_t>(model)].WARPSAVE)
        return WARPCOUNTSIZE;
    if (OBJ == player_ship() && O.ship.PROTECT) return WARPCOUNTSIZE;
    return ROUND_INT(O.ship.SHIPSIZE);
}

bool counts_for_warpfield(int32_t OBJ) {
    const IOBJTYP& O = IOBJS[OBJ];
    if (O.TYP != SHIP && O.TYP != ASTEROID) return false;
    return O.ATTACHCODE >= 0 || warpfield_size(OBJ) >= WARPCOUNTSIZE;
}

void reset_warpfield() {
    std::fill(std::begin(PLAY.WARPFIELDF), std::end(PLAY.WARPFIELDF), 0.0);
    PLAY.WARPFIELDX = PLAY.WARPFIELDY = PLAY.NEXTWARPFIELDX = PLAY.NEXTWARPFIELDY = 0;
    PLAY.WARPFIELDCOUNTER = 0;
    PLAY.WARPFIELDINIT = false;
    PLAY.FIRSTSWALLOW = false;
}

void CALC_WARPFIELD() {
    PLAY.WARPFIELDX = PLAY.NEXTWARPFIELDX;
    PLAY.WARPFIELDY = PLAY.NEXTWARPFIELDY;
    double sumx = 0, sumy = 0;
    int32_t count = 0;
    std::fill(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), static_cast<double>(WARPDIST));

    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        if (!counts_for_warpfield(i)) continue;
        const IOBJTYP& O = IOBJS[i];
        sumx += O.X;
        sumy += O.Y;
        count++;
        const int32_t size = warpfield_size(i);
        const double dx = O.X - PLAY.WARPFIELDX, dy = O.Y - PLAY.WARPFIELDY;
        const double d2 = dx * dx + dy * dy;
        // Well inside: even its bulge would not reach the plain radius.  An object of half the
        // plain radius or more is never well inside, however near the centre it is.
        const int64_t inner = int64_t{WARPDIST} - 2 * int64_t{size};
        if (inner > 0 && d2 < static_cast<double>(inner * inner)) continue;
        add_bulge(i, size, std::sqrt(d2), warpfield_cell(dx, dy));
    }
    // No counting object: the centre stays where it is.
    if (count > 0) {
        PLAY.NEXTWARPFIELDX = sumx / count;
        PLAY.NEXTWARPFIELDY = sumy / count;
    } else {
        PLAY.NEXTWARPFIELDX = PLAY.WARPFIELDX;
        PLAY.NEXTWARPFIELDY = PLAY.WARPFIELDY;
    }
    smooth_sweep(true);
    smooth_sweep(false);
}

void SWALLOW_WARPFIELD() {
    // Every object is measured against the radius as the pass found it, so a dent swallows
    // nothing more in the same pass.
    std::copy(std::begin(PLAY.WARPFIELDLASTDIST), std::end(PLAY.WARPFIELDLASTDIST),
              std::begin(PLAY.WARPFIELDSWALLOWDIST));
    constexpr double plain2 = static_cast<double>(WARPDIST) * WARPDIST;

    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        IOBJTYP& O = IOBJS[i];
        if (!(O.TYP == ASTEROID || (O.TYP == SHIP && !O.ship.PROTECT))) continue;
        const double dx = O.X - PLAY.WARPFIELDX, dy = O.Y - PLAY.WARPFIELDY;
        const double d2 = dx * dx + dy * dy;
        if (!(d2 >= plain2)) continue;
        const int32_t cell = warpfield_cell(dx, dy);
        const double r = PLAY.WARPFIELDSWALLOWDIST[cell];
        if (!(d2 >= r * r)) continue;
        // Only what takes part in the world (filed in the grid) is swallowed.
        if (O.QUADRANT == NOLINK || (O.STATE & KILL) != 0) continue;

        if (i == player_ship() && (PLAY.ACTIVEDEVICES & DEVICEEMERGENCYKIT) != 0) {
            WORLDHOOKS.EMERGENCYKIT();
            continue;
        }
        O.STATE |= KILL;
        if (!PLAY.FIRSTSWALLOW) play_sound_once(SOLVE_SOUND(swallow_sound(O.OM)), O.X, O.Y, O.RX, O.RY, O.ANGLE);
        if (O.TYP == SHIP && in_table(O.ship.SHIPTYPUS, static_cast<int64_t>(SHIPARRAY.size())))
            SHIPARRAY[static_cast<size_t>(O.ship.SHIPTYPUS)].EXITUS[0]++;
        dent(i, d2, cell);
    }
}

void WARP_TICK() {
    if (PLAY.WARPFIELDBLOCKED) return;
    if (WATCH[1].COUNT < PLAY.WARPFIELDCOUNTER) return;
    PLAY.WARPFIELDCOUNTER = time_add(WATCH[1].COUNT, WARPFIELDPERIOD);
    CALC_WARPFIELD();
    SWALLOW_WARPFIELD();
    PLAY.FIRSTSWALLOW = false;
}

void EASE_WARPFIELD(int32_t CLOCK) {
    // The ripple is a function of the game clock, so it stands while the clock does.
    const uint32_t N = (static_cast<uint32_t>(WATCH[1].COUNT) >> 5) % WARPFIELDN;
    for (int32_t i = 0; i < WARPFIELDN; i++) {
        PLAY.WARPFIELDF[i] = WARPFIELDWAVE[(N + static_cast<uint32_t>(i)) % WARPFIELDN];
        PLAY.WARPFIELDLASTOFS[i] = WARPFIELDBAND + WARPFIELDBANDWAVE * PLAY.WARPFIELDF[i];
    }
    PLAY.WARPFIELDF[WARPFIELDN] = PLAY.WARPFIELDF[0];
    PLAY.WARPFIELDLASTOFS[WARPFIELDN] = PLAY.WARPFIELDLASTOFS[0];
    if (CLOCK <= 0) return;
    const double LERP = std::pow(0.1, CLOCK / 1000.0);
    for (int32_t i = 0; i < WARPFIELDN; i++) {
        const double D = PLAY.WARPFIELDDIST[i];
        const double V = D + (PLAY.WARPFIELDLASTDIST[i] - D) * LERP;
        // The cap is taken in single precision (what lies beyond it, or below the lowest single,
        // never reaches the conversion); a NaN radius stays NaN for the world check.
        const float lowest = std::numeric_limits<float>::lowest();
        PLAY.WARPFIELDLASTDIST[i] = V > WARPFIELDMAXDIST ? WARPFIELDMAXDIST
                                    : V < lowest         ? lowest
                                                         : static_cast<float>(V);
    }
    PLAY.WARPFIELDLASTDIST[WARPFIELDN] = PLAY.WARPFIELDLASTDIST[0];
}

int32_t GET_ASTEROIDDEF(int32_t TYPUS) {
    if (!in_table(TYPUS, static_cast<int64_t>(PSTYPESN.size()))) return NONE;
    const int32_t n = PSTYPESN[static_cast<size_t>(TYPUS)];
    if (n <= 0) return NONE;
    int32_t k = 1 + random_int(n);
    for (size_t i = 0; i < PASSIVEARRAY.size(); i++)
        if (PASSIVEARRAY[i].TYP == TYPUS && --k == 0) return static_cast<int32_t>(i);
    return NONE;
}
