// Values derived from the loaded definitions: scaled image sizes, spread counts, the energy
// rating, lifetime and reach of every projectile, passives per type, and the ship mounts from
// the sprites' scans.  The same for a store read from text and one read from packs.
#include <algorithm>
#include <bit>
#include <cmath>

#include "framework/imagex.h"
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "model/tuning.h"

std::vector<int32_t> PSTYPESN;

void reset_korcommon() { std::vector<int32_t>().swap(PSTYPESN); }

namespace {

// Reach is followed step by step for at most this many steps (of four lifetime ticks, 58
// hours of flight); a projectile that flies longer has unlimited reach.
constexpr int64_t RANGESTEPMAXN = int64_t{1} << 20;

int32_t bits(uint32_t MASK) { return std::popcount(MASK); }

template <class REC>
REC* model(std::vector<REC>& ARRAY, int32_t I) {
    return I >= 0 && static_cast<size_t>(I) < ARRAY.size() ? &ARRAY[static_cast<size_t>(I)] : nullptr;
}

const SPRITETYP* sprite(int32_t IMAGE) {
    return IMAGE >= 0 && IMAGE < SPRITEN && IMAGE < SPRITEMAXN ? &SPRITELIST[IMAGE] : nullptr;
}

bool has_tree(int32_t IMAGE) {
    const SPRITETYP* s = sprite(IMAGE);
    return s != nullptr && s->TREE != nullptr;
}

const std::string& shown_name(const std::string (&NAM)[LANGNAMEN]) {
    return NAM[LANGUAGE >= 0 && LANGUAGE < LANGNAMEN ? LANGUAGE : 0];
}

int32_t saturated(int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, NOLINK)); }

}  // namespace

// ---- projectiles ----

double CALC_MISSLEDAMAGE(const MISSLEMODELTYP* MP) {
    if (MP == nullptr) return 0;
    double sum = 0;
    for (double f : MP->DAMFAC) sum += std::abs(f);
    return sum;
}

double CALC_MISSLEERG(const MISSLEMODELTYP* MP) {
    if (MP == nullptr) return 0;
    const EXPLOSIONMODELTYP* e = model(EXPLOSIONARRAY, MP->EXPLOSION);
    if (e == nullptr) return MP->ERG;
    // What the explosion throws out in one step, times its steps; an explosion whose length
    // comes from the exploding object (-1) rates 0.
    double step = 0;
    for (int32_t j = 0; j < EXPLOSIONSLOTN; j++) {
        const MISSLEMODELTYP* f = model(MISSLEARRAY, e->MISTYP[j]);
        if (f != nullptr) step += CALC_MISSLEDAMAGE(f) * (e->MISSPREADN[j] * e->MISN[j] * f->ERG);
    }
    if (const MISSLEMODELTYP* s = model(MISSLEARRAY, e->SHOCKMISSLETYP)) step += CALC_MISSLEDAMAGE(s) * (s->ERG * 32);
    return e->DURATION > 0 ? e->DURATION * step : 0.0;
}

void CALC_MISSLEDURBASE(MISSLEMODELTYP* MP) {
    if (MP == nullptr) return;
    if (MP->CREATEOBJ != -1 && MP->CREATEFLAG) {
        MP->TOTALDURATION = NOLINK;
        return;
    }
    double t = MP->DURATION;
    if (!MP->FIXED && MP->EXPLOSION == -1) {
        if (MP->CREATEOBJ != -1) {
            // The passive it leaves lives on: its milliseconds in ticks of 50 ms.
            if (const PASSIVEMODELTYP* p = model(PASSIVEARRAY, MP->CREATEOBJ))
                t = p->DURATION == NOLINK ? NOLINK : t + p->DURATION / 50.0;
        } else {
            t += MP->FADEOUTPOSTDURATION * 0.75;
        }
    }
    MP->TOTALDURATION = ROUND_INT(t);
}

void CALC_MISSLEDUREXPLOSION(MISSLEMODELTYP* MP) {
    if (MP == nullptr || MP->CREATEOBJ != -1 || MP->FIXED) return;
    const EXPLOSIONMODELTYP* e = model(EXPLOSIONARRAY, MP->EXPLOSION);
    if (e == nullptr) return;
    double sum = 0, weight = 0;
    bool endless = false;
    for (int32_t j = 0; j < EXPLOSIONSLOTN; j++) {
        const MISSLEMODELTYP* f = model(MISSLEARRAY, e->MISTYP[j]);
        if (f == nullptr || !(e->MISN[j] > 0)) continue;
        endless = endless || f->TOTALDURATION == NOLINK;
        sum += (e->DURATION * e->MISSTOP[j] + f->TOTALDURATION) * e->MISN[j];
        weight += e->MISN[j];
    }
    if (!(weight > 0)) return;
    // Endless stays endless: a fragment that lives forever makes its source's cascade endless.
    if (endless || MP->TOTALDURATION == NOLINK) {
        MP->TOTALDURATION = NOLINK;
        return;
    }
    MP->TOTALDURATION = saturated(static_cast<int64_t>(MP->TOTALDURATION) + ROUND_INT(sum / weight));
}

void CALC_RANGE(MISSLEMODELTYP* MP) {
    if (MP == nullptr) return;
    if (MP->CREATEOBJ != -1) {
        MP->RANGE = NOLINK;
        MP->MAXSPEEDREAL = MP->MAXSPEED;
        return;
    }
    const double a = 4.0 * MP->ACCEL;
    double t = MP->TOTALDURATION;
    if (!MP->FIXED) t -= MP->STARTTIME;
    t *= 0.25;
    const bool endless = MP->TOTALDURATION == NOLINK;
    if (a == 0 && MP->CONTROL == 0) {
        MP->RANGE = endless ? NOLINK : ROUND_INT(MP->MAXSPEED * t);
        MP->MAXSPEEDREAL = MP->MAXSPEED;
        return;
    }
    double s = 0, v = 0;
    MP->MAXSPEEDREAL = 0;
    if (!(a > 0)) {
        s = v = MP->MAXSPEED;
        MP->MAXSPEEDREAL = MP->MAXSPEED;
    }
    const double d = 1 - TUNING.IMPDECFAKR * 200;
    // One step per started quarter: "while T > 0, T := T - 1".
    const int64_t steps = t > 0 ? static_cast<int64_t>(std::min(std::ceil(t), 1e18)) : 0;
    double r = 0;
    for (int64_t k = 0; k < std::min(steps, RANGESTEPMAXN); k++) {
        r += v;
        v = d * v + 0.25 * s;
        s = std::min(s + a, static_cast<double>(MP->MAXSPEED));
        if (v > MP->MAXSPEEDREAL) MP->MAXSPEEDREAL = v;
    }
    MP->RANGE = endless || steps > RANGESTEPMAXN ? NOLINK : ROUND_INT(r);
}

// ---- the passes ----

void PREPARE_OBJDEFS() {
    for (EFFECTMODELTYP& e : EFFECTARRAY) {
        e.SFAKTOR *= SFAKTORNORM;
        e.FXSPREADN = bits(e.FXSPREADMASK);
    }
    for (EXPLOSIONMODELTYP& e : EXPLOSIONARRAY)
        for (int32_t j = 0; j < EXPLOSIONSLOTN; j++) e.MISSPREADN[j] = bits(e.MISSPREADMASK[j]);
    // In index order and in place: a missile is rated with the ratings of the lower-numbered
    // missiles it throws out and the file energies of the others.
    for (std::vector<MISSLEMODELTYP>* kind : {&ROCKETARRAY, &MISSLEARRAY})
        for (MISSLEMODELTYP& m : *kind) {
            m.SFAKTOR *= SFAKTORNORM;
            m.ERG = CALC_MISSLEERG(&m);
            m.FIXED = false;
            m.TEMPLATEREGION = -1;
            m.TEMPLATEINDEX = -1;
        }
    // Several guns firing one missile: the highest-numbered decides.
    for (WEAPONMODELTYP& g : WEAPONARRAY) {
        g.SFAKTOR *= SFAKTORNORM;
        g.SPREADN = bits(g.SPREADMASK);
        if (MISSLEMODELTYP* m = model(MISSLEARRAY, g.MISSLETYP)) m->FIXED = g.SBEAM != -1;
    }
    for (std::vector<MISSLEMODELTYP>* kind : {&ROCKETARRAY, &MISSLEARRAY})
        for (MISSLEMODELTYP& m : *kind) CALC_MISSLEDURBASE(&m);
    for (std::vector<MISSLEMODELTYP>* kind : {&ROCKETARRAY, &MISSLEARRAY})
        for (MISSLEMODELTYP& m : *kind) CALC_MISSLEDUREXPLOSION(&m);
    for (std::vector<MISSLEMODELTYP>* kind : {&ROCKETARRAY, &MISSLEARRAY})
        for (MISSLEMODELTYP& m : *kind) CALC_RANGE(&m);
    for (SHIPMODELTYP& s : SHIPARRAY) {
        s.SFAKTOR *= SFAKTORNORM;
        s.FIELDN = bits(s.FIELDMASK);
        if (!has_tree(s.FIRSTIMAGE)) DOWARNING("ship without quadtree " + shown_name(s.NAM));
    }
    PSTYPESN.assign(static_cast<size_t>(std::max(PSTYPDEFNAMELIST.N, 0)), 0);
    for (const PASSIVEMODELTYP& p : PASSIVEARRAY) {
        if (p.TYP >= 0 && static_cast<size_t>(p.TYP) < PSTYPESN.size()) PSTYPESN[static_cast<size_t>(p.TYP)]++;
        if (!has_tree(p.IMAGE))
            DOWARNING("passive without quadtree " + std::to_string(p.TYP) + " " + shown_name(p.NAM));
    }
}

namespace {

// Marked pixel J of SCAN as a mount: the sprite's vertical axis first, the negated horizontal
// second, both from the sprite centre.
void mounts(const SPRITETYP& S, const SCANTYP& SCAN, int32_t* X, int32_t* Y, int32_t MAXN, int32_t& N) {
    N = SCAN.FIRSTPIX == nullptr ? 0 : std::clamp(SCAN.PIXN, 0, MAXN);
    for (int32_t j = 0; j < N; j++) {
        const PIXTYP& p = SCAN.FIRSTPIX[j];
        X[j] = saturated(static_cast<int64_t>(p.Y) - S.H / 2);
        Y[j] = saturated(static_cast<int64_t>(S.B / 2) - p.X);
    }
}

template <class T, size_t N>
void copy_array(T (&TO)[N], const T (&FROM)[N]) {
    std::copy(FROM, FROM + N, TO);
}

}  // namespace

void COMPLETE_OBJDEFS() {
    for (SHIPMODELTYP& m : SHIPARRAY) {
        if (m.KLON != -1) continue;
        for (int32_t* a : {m.GUNX, m.GUNY}) std::fill(a, a + GUNMOUNTMAXN, 0);
        for (int32_t* a : {m.MISX, m.MISY}) std::fill(a, a + ROCKETMOUNTMAXN, 0);
        for (int32_t* a : {m.JETX, m.JETY}) std::fill(a, a + JETMAXN, 0);
        m.JETN = 0;
        const SPRITETYP* s = sprite(m.FIRSTIMAGE);
        if (s == nullptr || s->SCAN == nullptr) {
            DOWARNING("missing function point scan with " + shown_name(m.NAM));
        } else if (s->SCANN != 3) {
            DOWARNING("wrong number of function point scans with " + shown_name(m.NAM) + ": " +
                      std::to_string(s->SCANN));
        } else {
            int32_t n = 0;
            mounts(*s, s->SCAN[0], m.GUNX, m.GUNY, GUNMOUNTMAXN, n);
            mounts(*s, s->SCAN[1], m.MISX, m.MISY, ROCKETMOUNTMAXN, n);
            mounts(*s, s->SCAN[2], m.JETX, m.JETY, JETMAXN, m.JETN);
        }
    }
    // Clones in index order, each from its original as that stands now.
    for (SHIPMODELTYP& m : SHIPARRAY) {
        if (m.KLON == -1) continue;
        const SHIPMODELTYP* o = model(SHIPARRAY, m.KLON);
        if (o == nullptr || o == &m) continue;
        copy_array(m.GUNX, o->GUNX);
        copy_array(m.GUNY, o->GUNY);
        copy_array(m.MISX, o->MISX);
        copy_array(m.MISY, o->MISY);
        copy_array(m.JETX, o->JETX);
        copy_array(m.JETY, o->JETY);
        m.JETN = o->JETN;
    }
}
