// Passive definition files with the passive tool's writer; beam, chain, spawner and sound
// emitter definition files; the filled slots of their counted tables.
#include <algorithm>

#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/sound.h"
#include "model/korcommon.h"
#include "model/kormain.h"

namespace {

// An integer line whose empty form stands for EMPTY; other text that is no number gives 0.
int32_t int_or(DEFREADER& R, int32_t EMPTY) {
    def_next(R);
    if (R.S.empty()) return EMPTY;
    int32_t v = 0;
    return parse_int32(R.S, v) ? v : 0;
}

// Found entries are expected from slot 0 without gaps; the counts of these tables rely on it.
// One warning per file, at the first found entry that follows an empty slot.
struct gap_check {
    const DEFREADER& r;
    const char* what;
    bool empty_seen = false, warned = false;
    // Must be called once per slot in ascending order. J counts from 0 but the message from 1:
    // found, empty, found warns that "ray 3 follows an empty slot". Empty slots at the end cause
    // no warning.
    void slot(int32_t J, bool FOUND) {
        if (!FOUND) {
            empty_seen = true;
        } else if (empty_seen && !warned) {
            warned = true;
            DOWARNING(" - " + r.FILENAME + " -> " + what + " " + std::to_string(J + 1) + " follows an empty slot");
        }
    }
};

}  // namespace

// ---- passives ----

bool read_passive_def(DEFREADER& R, PASSIVEMODELTYP& M) {
    // The lines have no lookup by label here, so their order is the format. WRITE_PASSIVE writes
    // the same lines in the same order; adding, removing or moving one means changing both.
    def_names(R, M.NAM);
    M.TYP = def_name(R, PSTYPDEFNAMELIST);
    M.METAL = def_flag(R);
    M.MINE = def_flag(R);
    M.DAMAGEMIS = def_name(R, MISSLENAMELIST);
    M.PERMEABLE = def_flag(R);
    M.COLLISIONNOSPIN = def_flag(R);
    M.IMPULSEBREAKING = def_flag(R);
    M.HPFACTOR = def_real(R);
    M.IMAGE = def_name(R, SPRITENAMELIST);
    // An empty line gives -1, which keeps it apart from a written 0. WRITE_PASSIVE turns -1 back
    // into an empty line.
    M.LEVEL = int_or(R, -1);
    for (int32_t& c : M.CHILD) c = def_name(R, PASSIVENAMELIST);
    M.DAMFIRSTIMG = def_name(R, SPRITENAMELIST);
    M.DAMIMGN = def_int(R);
    M.IMPACT = def_name(R, EFFECTNAMELIST);
    // Passives have no scale of their own: the area is the sprite's at the norm scale.
    def_next(R);
    // The text is kept beside the chosen model because WRITE_PASSIVE writes the text back.
    M.EXPLOSIONTXT = short_text(R.S);
    // Needs M.IMAGE, so the image line has to be read before this one.
    M.EXPLOSION = choose_explosion(R, M.EXPLOSIONTXT, sprite_area(M.IMAGE, SFAKTORNORM));
    M.REPLACEPS = def_name(R, PASSIVENAMELIST);
    M.DURATION = int_or(R, NOLINK);
    M.IMMUNESTRUCTURE = def_real(R);
    M.SPEED = def_int(R);
    M.MAXANGRATE = def_int(R);
    M.EFFECT = def_name(R, EFFECTNAMELIST);
    def_next(R);
    // Any word other than these two counts as 0, and WRITE_PASSIVE writes 0 as an empty line.
    M.EFFECTLOCATION = R.S == "edge" ? 1 : R.S == "tree" ? 2 : 0;
    M.EFFECTWAIT = def_int(R);
    M.EFFECTWAITSCATTER = def_int(R);
    M.EFFECTDURATION = def_count(R);
    M.CARRYEXPLOSION = def_name(R, EXPLOSIONNAMELIST);
    return true;
}

void WRITE_PASSIVE(int32_t NR) {
    // NR indexes both the model array and the name list, so it must lie inside both.
    if (NR < 0 || static_cast<size_t>(NR) >= PASSIVEARRAY.size() || NR >= PASSIVENAMELIST.N) {
        DOERROR("passive model " + std::to_string(NR) + " is not loaded");
        return;
    }
    const PASSIVEMODELTYP& m = PASSIVEARRAY[static_cast<size_t>(NR)];
    std::string text;
    // Every line goes through here and ends with carriage return and line feed.
    auto line = [&text](const std::string& LABEL, const std::string& VALUE) {
        text += def_line(LABEL, VALUE) + "\r\n";
    };
    auto flag = [&line](const char* LABEL, bool F) { line(LABEL, F ? "yes" : ""); };
    // Bare for the value the empty line stands for.
    auto number = [&line](const char* LABEL, int32_t V, int32_t BARE) {
        line(LABEL, V == BARE ? "" : std::to_string(V));
    };

    line("Name", m.NAM[0] + ", " + m.NAM[1]);
    line("Type", list_name(PSTYPDEFNAMELIST, m.TYP));
    flag("Metal", m.METAL);
    flag("Mine", m.MINE);
    line("DamageMissile", list_name(MISSLENAMELIST, m.DAMAGEMIS));
    flag("Permeable", m.PERMEABLE);
    flag("CollisionNoSpin", m.COLLISIONNOSPIN);
    flag("ImpulseBreaking", m.IMPULSEBREAKING);
    line("HP-Factor", real_text(m.HPFACTOR));
    line("Image", list_name(SPRITENAMELIST, m.IMAGE));
    number("GraficLevel", m.LEVEL, -1);
    for (int32_t j = 0; j < PASSIVECHILDN; j++)
        line("Child" + std::to_string(j + 1), list_name(PASSIVENAMELIST, m.CHILD[j]));
    line("DebrisImageFirst", list_name(SPRITENAMELIST, m.DAMFIRSTIMG));
    line("DebrisImageNumber", std::to_string(m.DAMIMGN));
    line("ImpactEffect", list_name(EFFECTNAMELIST, m.IMPACT));
    // The text, not the model chosen from it: the choice by size is made again on loading.
    line("Explosion", m.EXPLOSIONTXT);
    line("ChangeToPassive", list_name(PASSIVENAMELIST, m.REPLACEPS));
    number("Duration", m.DURATION, NOLINK);
    line("DamageFactorStructure", real_text(m.IMMUNESTRUCTURE));
    number("Speed", m.SPEED, 0);
    number("Agility", m.MAXANGRATE, 0);
    line("Effect", list_name(EFFECTNAMELIST, m.EFFECT));
    line("EffectLocation", m.EFFECTLOCATION == 1 ? "edge" : m.EFFECTLOCATION == 2 ? "tree" : "");
    number("EffectWait", m.EFFECTWAIT, 0);
    number("EffectWaitScatter", m.EFFECTWAITSCATTER, 0);
    // Three forms: empty for 0, "endless" for NOLINK, otherwise the number. The marker's numeric
    // value never reaches the file.
    line("EffectDuration", m.EFFECTDURATION == 0        ? ""
                           : m.EFFECTDURATION == NOLINK ? "endless"
                                                        : std::to_string(m.EFFECTDURATION));
    line("CarryExplosion", list_name(EXPLOSIONNAMELIST, m.CARRYEXPLOSION));

    // The file is named after the entry in PASSIVENAMELIST, not after the display names in m.NAM.
    write_definition_file(FILES[FID_OPS].DIRNAME, PASSIVENAMELIST.LIST[static_cast<size_t>(NR)], text);
}

// ---- beams ----

bool read_beam_def(DEFREADER& R, BEAMMODELTYP& M) {
    M.EXTENDTYP = def_keyword(R, EXTENDNAMELIST);
    M.HITQUIT = def_flag(R);
    M.POSTHITSPEEDFACTOR = def_real(R);
    M.VISIBELTYP = def_keyword(R, VISANINAMELIST);
    M.ANIMATETYP = def_keyword(R, VISANINAMELIST);
    M.FADEFRONT = def_flag(R);
    M.STEPSIZE = def_int(R);
    // Counts the found effects, and the rays in use are then taken to be 0 .. RAYN - 1. With
    // effects in slots 0 and 2 only, RAYN is 2 and means rays 0 and 1, hence the warning about
    // gaps.
    M.RAYN = 0;
    gap_check gaps{R, "ray"};
    for (int32_t j = 0; j < RAYMAXN; j++) {
        M.EFFECTTYP[j] = def_name(R, EFFECTNAMELIST);
        gaps.slot(j, M.EFFECTTYP[j] >= 0);
        if (M.EFFECTTYP[j] >= 0) M.RAYN++;
    }
    // From here on the lines of all RAYMAXN rays are read, used or not; skipping those of an
    // unused ray would shift every later field.
    for (int32_t& t : M.RAYTYP) t = def_keyword(R, RAYTYPNAMELIST);
    for (int32_t& l : M.LOCALLEVEL) l = def_int(R);
    M.HIDEMAIN = def_flag(R);
    // Ray 0 has no line of its own for this flag, so the loop starts at 1.
    M.REL[0] = false;
    for (int32_t j = 1; j < RAYMAXN; j++) M.REL[j] = def_flag(R);
    // Field by field, all four rays each ...
    for (double* field : {M.VAL1, M.VAL2, M.VAL3, M.SCATTERFRONT, M.SCATTERBACK})
        for (int32_t j = 0; j < RAYMAXN; j++) field[j] = def_real(R);
    for (bool* field : {M.SCATTERDAMPFRONT, M.SCATTERDAMPBACK})
        for (int32_t j = 0; j < RAYMAXN; j++) field[j] = def_flag(R);
    for (double* field : {M.WIDTHFRONT, M.WIDTHBACK})
        for (int32_t j = 0; j < RAYMAXN; j++) field[j] = def_real(R);
    for (bool* field : {M.WIDTHDAMPFRONT, M.WIDTHDAMPBACK})
        for (int32_t j = 0; j < RAYMAXN; j++) field[j] = def_flag(R);
    for (double* field : {M.WIDTHJITTERFRONT, M.WIDTHJITTERBACK})
        for (int32_t j = 0; j < RAYMAXN; j++) field[j] = def_real(R);
    // ... but the colours ray by ray.
    for (int32_t j = 0; j < RAYMAXN; j++)
        for (float* colour : {M.COLORFRONT[j], M.COLORBACK[j], M.COLORJITTERFRONT[j], M.COLORJITTERBACK[j]})
            for (int32_t k = 0; k < 4; k++) colour[k] = def_single(R);

    // The counted rays in drawing order, lowest level first; the order past them names none.
    for (int32_t j = 0; j < RAYMAXN; j++) M.RAYORDER[j] = j < M.RAYN ? j : -1;
    // Stable, so rays on the same level keep their slot order: levels 2, 0, 2 give the order 1, 0,
    // 2. Only the first RAYN entries are sorted, which leaves the -1 entries at the end.
    std::stable_sort(M.RAYORDER, M.RAYORDER + M.RAYN,
                     [&M](int32_t A, int32_t B) { return M.LOCALLEVEL[A] < M.LOCALLEVEL[B]; });
    return true;
}

// ---- chains ----

// The friction damps the links' speeds against each other: above 1 a step would turn them
// round and the chain swings up without bound.
constexpr double CHAINFRICTIONMAX = 1;

bool read_chain_def(DEFREADER& R, CHAINMODELTYP& M) {
    M.PASSIVETYP = def_name(R, PASSIVENAMELIST);
    M.EFFECTTYP = def_name(R, EFFECTNAMELIST);
    M.SPRINGCONST = def_real(R);
    M.SPRINGLENGTH = def_real(R);
    M.SPRINGN = def_int(R);
    M.SPRINGMODE = def_keyword(R, SPTYPNAMELIST);
    M.OFFSET = def_int(R);
    // Held to 0 .. CHAINFRICTIONMAX while reading, for the reason given at that constant.
    M.CHAINFRICTION = def_real_held(R, 0, CHAINFRICTIONMAX, "CHAINFRICTION");
    M.COLLIDE = def_flag(R);
    M.PERMANENT = def_flag(R);
    M.CUTSPRINGDUR = def_int(R);
    M.DURATION = def_int(R);
    return true;
}

// ---- spawners ----

bool read_spawn_def(DEFREADER& R, SPAWNMODELTYP& M) {
    def_next(R);
    M.NAM = short_text(R.S);
    M.MOVEFAK = def_real(R);
    M.ANGFAK = def_real(R);
    M.MINZ = def_int(R);
    M.MAXZ = def_int(R);
    M.SIZE = def_real(R);
    M.LIGHT = def_real(R);
    M.MAXN = def_int(R);
    M.IMAGEN = 0;
    gap_check gaps{R, "image"};
    for (int32_t j = 0; j < SPAWNIMAGEMAXN; j++) {
        M.IMAGE[j] = def_name(R, SPRITENAMELIST);
        gaps.slot(j, M.IMAGE[j] >= 0);
        // The last found slot plus one, so gaps are counted: images in slots 0 and 2 give 3, and
        // spawn_image answers -1 for slot 1. The rays and samples count found entries instead.
        if (M.IMAGE[j] >= 0) M.IMAGEN = j + 1;
    }
    return true;
}

// ---- sound emitters ----

bool read_emitter_def(DEFREADER& R, EMITTERMODELTYP& M) {
    M.SOUNDN = 0;
    gap_check gaps{R, "sample"};
    for (int32_t j = 0; j < EMITTERSOUNDN; j++) {
        M.SOUNDS[j] = def_sample(R);
        gaps.slot(j, M.SOUNDS[j] >= 0);
        // Counts found samples only: slots 0 and 2 give 2. emitter_sample fits this by stepping
        // over empty slots.
        if (M.SOUNDS[j] >= 0) M.SOUNDN++;
    }
    M.PLAYTYPE = def_int(R);
    M.DELAY = def_int(R);
    M.DELAYSCATTER = def_int(R);
    M.TEMPOTYPE = def_int(R);
    M.TEMPORANGE = def_real(R);
    M.TEMPOOFS = def_real(R);
    return true;
}

// ---- filled slots ----

int32_t beam_ray(const BEAMMODELTYP& B, int32_t K) {
    // K is a place in the drawing order, not a ray number. The smaller of RAYN and RAYMAXN keeps
    // the index inside RAYORDER whatever the count says.
    if (K < 0 || K >= std::min(B.RAYN, RAYMAXN)) return -1;
    const int32_t ray = B.RAYORDER[K];
    // A ray without an effect is answered with -1 as well, so callers get either a drawable slot
    // or -1.
    if (ray < 0 || ray >= RAYMAXN || B.EFFECTTYP[ray] < 0) return -1;
    return ray;
}

int32_t spawn_image(const SPAWNMODELTYP& S, int32_t K) {
    if (K < 0 || K >= std::min(S.IMAGEN, SPAWNIMAGEMAXN)) return -1;
    // Any negative entry comes back as -1, so callers have one value to test for.
    return S.IMAGE[K] < 0 ? -1 : S.IMAGE[K];
}

int32_t emitter_sample(const EMITTERMODELTYP& E, int32_t K) {
    if (K < 0 || K >= E.SOUNDN) return -1;
    // K is counted down at filled slots only, because the right side of the && is not evaluated
    // for an empty one. With samples in slots 0 and 2, K = 1 drops to 0 at slot 0, passes slot 1
    // and returns the sample in slot 2.
    for (int32_t j = 0; j < EMITTERSOUNDN; j++)
        if (E.SOUNDS[j] >= 0 && K-- == 0) return E.SOUNDS[j];
    // Reached when SOUNDN is larger than the number of filled slots.
    return -1;
}
