// The object dialog's rules without a window.
#include "editor/shiprules.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/kornum.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/kortypes.h"
#include "world/world.h"  // PRIORMUSTER

namespace {

// Builds the mask in place: for the field {390, 4, 3, 8} it is (1 << 3) - 1 = 7, moved up 4 bits
// to 0x70. WIDTH has to stay below 32 for the shift to be defined.
uint32_t field_mask(const PRIORFIELDTYP& F) { return ((1u << F.WIDTH) - 1u) << F.SHIFT; }

// Lookups by a stored model number go through this check, so -1 or a number past the end gives
// nullptr instead of a bad read. The pointer aims into the table itself and dies if the vector
// reallocates.
template <typename T>
const T* model_of(const std::vector<T>& TABLE, int32_t NR) {
    return in_table(NR, static_cast<int64_t>(TABLE.size())) ? &TABLE[static_cast<size_t>(NR)] : nullptr;
}

// The leading entries of ENTRIES[0 .. N-1] that are not -1.
int32_t leading(const int32_t* ENTRIES, int32_t N) {
    // Counting stops at the first -1, so entries behind a gap are not counted: {5, 7, -1, 9} gives
    // 2.
    int32_t k = 0;
    while (k < N && ENTRIES[k] != NONE) k++;
    return k;
}

// The models of TABLE that KEEP takes, ordered by their name in the current language (byte by
// byte), equal names in index order.
template <typename T, typename F>
std::vector<int32_t> by_name(const std::vector<T>& TABLE, F KEEP) {
    std::vector<int32_t> r;
    for (size_t k = 0; k < TABLE.size(); k++)
        if (KEEP(TABLE[k])) r.push_back(static_cast<int32_t>(k));
    // LANGUAGE is clamped because it indexes NAM in every comparison of the sort below.
    const size_t lang = static_cast<size_t>(std::clamp(LANGUAGE, 0, LANGNAMEN - 1));
    // The indices were collected in ascending order, and the stable sort keeps that order for
    // equal names.
    std::stable_sort(r.begin(), r.end(), [&](int32_t A, int32_t B) {
        return TABLE[static_cast<size_t>(A)].NAM[lang] < TABLE[static_cast<size_t>(B)].NAM[lang];
    });
    return r;
}

// The races of RACENAMELIST order that own a model of TABLE.
template <typename T>
std::vector<int32_t> owning_races(const std::vector<T>& TABLE) {
    std::vector<int32_t> r;
    for (int32_t race = 0; race < RACENAMELIST.N; race++)
        if (std::any_of(TABLE.begin(), TABLE.end(), [race](const T& M) { return M.RACE == race; })) r.push_back(race);
    return r;
}

}  // namespace

// ---- priority words ----

const PRIORFIELDTYP* prior_field_of(int32_t ID, int32_t& ROW) {
    // The bases lie 30 apart and each block covers TARGTYPN (20) ids, so at most one field
    // matches: id 365 is row 5 of the field at 360. ROW is left untouched when nothing matches.
    for (const PRIORFIELDTYP& f : PRIORFIELDS)
        if (ID >= f.BASE && ID < f.BASE + TARGTYPN) {
            ROW = ID - f.BASE;
            return &f;
        }
    return nullptr;
}

uint32_t prior_field(uint32_t WORD, const PRIORFIELDTYP& F) { return (WORD & field_mask(F)) >> F.SHIFT; }

uint32_t with_prior_field(uint32_t WORD, const PRIORFIELDTYP& F, uint32_t V) {
    // Masking after the shift keeps an oversized V out of the neighbouring fields: 9 in a 3-bit
    // field is stored as 1.
    return (WORD & ~field_mask(F)) | ((V << F.SHIFT) & field_mask(F));
}

int32_t prior_shown(uint32_t WORD, const PRIORFIELDTYP& F) {
    const int32_t v = static_cast<int32_t>(prior_field(WORD, F));
    if (F.CHECK) return v;
    // The field at 330 has 2 bits but 3 switches, so the value 3 can be stored but not shown and
    // gives NONE.
    return v < F.OPTIONS ? v : NONE;
}

void set_priority(WOBJTYP& O, const PRIORFIELDTYP& F, int32_t ROW, int32_t V) {
    // A negative V, such as the NONE that prior_shown gives, must stop here: cast to unsigned, -1
    // would set every bit of the field.
    if (!in_table(ROW, TARGTYPN) || V < 0) return;
    // ROW counts in display order while TARGPRIOR is indexed by target type; TARGTYPINDEX
    // translates between them.
    uint32_t& word = O.TARGPRIOR[static_cast<size_t>(TARGTYPINDEX[static_cast<size_t>(ROW)])];
    word = with_prior_field(word, F, static_cast<uint32_t>(V));
}

// Has to run before set_priority edits a word: PRIORNONE is a marker, and changing one field of it
// would keep the marker's other bits as if they were priorities.
void open_priorities(WOBJTYP& O) {
    for (size_t t = 0; t < TARGTYPN; t++)
        if (O.TARGPRIOR[t] == PRIORNONE) O.TARGPRIOR[t] = PRIORMUSTER[t];
}

void close_priorities(WOBJTYP& O) {
    for (size_t t = 0; t < TARGTYPN; t++)
        if (O.TARGPRIOR[t] == PRIORMUSTER[t]) O.TARGPRIOR[t] = PRIORNONE;
}

VALPRIORTYP preset_priorities(int32_t TYP) {
    // Starting from the standard pattern means only the model's explicit entries need copying, and
    // an unknown model falls through with the pattern intact.
    VALPRIORTYP p = PRIORMUSTER;
    if (const SHIPMODELTYP* m = model_of(SHIPARRAY, TYP))
        for (size_t t = 0; t < TARGTYPN; t++)
            if (m->TARGPRESET[t] != PRIORNONE) p[t] = m->TARGPRESET[t];
    return p;
}

// Compares raw words, so O should have been through open_priorities; an entry still at PRIORNONE
// would count as different from the standard word it stands for.
bool priorities_differ(const WOBJTYP& O, const VALPRIORTYP& PATTERN) { return O.TARGPRIOR != PATTERN; }

bool store_preset(const WOBJTYP& O) {
    if (!is_ship_model(O.TYP)) return false;
    SHIPMODELTYP& m = SHIPARRAY[static_cast<size_t>(O.TYP)];
    // An entry already at PRIORNONE is copied as it is, so the result is the same whether O's
    // priorities are opened or closed.
    for (size_t t = 0; t < TARGTYPN; t++)
        m.TARGPRESET[t] = O.TARGPRIOR[t] == PRIORMUSTER[t] ? PRIORNONE : O.TARGPRIOR[t];
    return true;
}

// ---- models and equipment ----

bool is_ship_model(int32_t TYP) { return model_of(SHIPARRAY, TYP) != nullptr; }

int32_t gun_mounts(int32_t TYP) {
    const SHIPMODELTYP* m = model_of(SHIPARRAY, TYP);
    return m ? leading(m->GUNS, GUNMOUNTMAXN) : 0;
}

int32_t rocket_launchers(int32_t TYP) {
    const SHIPMODELTYP* m = model_of(SHIPARRAY, TYP);
    return m ? leading(m->MISSLES, ROCKETMOUNTMAXN) : 0;
}

int32_t own_weapon(int32_t TYP, int32_t W) {
    const SHIPMODELTYP* m = model_of(SHIPARRAY, TYP);
    if (!m || !in_table(W, GUNMOUNTMAXN)) return NONE;
    const int32_t g = m->GUNS[W];
    // A number in the model's definition that names no weapon model is reported as NONE, the same
    // as no weapon.
    return model_of(WEAPONARRAY, g) ? g : NONE;
}

int32_t own_rocket(int32_t TYP, int32_t L) {
    const SHIPMODELTYP* m = model_of(SHIPARRAY, TYP);
    if (!m || !in_table(L, ROCKETMOUNTMAXN)) return NONE;
    const int32_t r = m->MISSLES[L];
    return model_of(ROCKETARRAY, r) ? r : NONE;
}

int32_t effective_weapon(const WOBJTYP& O, int32_t W) {
    if (!in_table(W, GUNMOUNTMAXN)) return NONE;
    const int32_t g = O.GUNS[static_cast<size_t>(W)];
    // NONE in the object means "as the model has it", so the answer follows O.TYP. Any other
    // number outside the weapon table gives NONE without falling back to the model's weapon.
    if (g == NONE) return own_weapon(O.TYP, W);
    return model_of(WEAPONARRAY, g) ? g : NONE;
}

int32_t effective_rocket(const WOBJTYP& O, int32_t L) {
    if (!in_table(L, ROCKETMOUNTMAXN)) return NONE;
    const int32_t r = O.ROCKETS[static_cast<size_t>(L)];
    if (r == NONE) return own_rocket(O.TYP, L);
    // ROCKETLEFTEMPTY ends here: it is not NONE, so the model's rocket is not used, and it names
    // no rocket, so the launcher counts as empty.
    return model_of(ROCKETARRAY, r) ? r : NONE;
}

void set_ship_model(WOBJTYP& O, int32_t MODEL) {
    // An unknown model leaves the object's equipment alone, but choosing the model it already has
    // still clears every mount and launcher choice.
    if (!is_ship_model(MODEL)) return;
    O.TYP = MODEL;
    O.GUNS = VALWEAPONEMPTY;
    O.ROCKETS = VALROCKETEMPTY;
}

void set_mount_weapon(WOBJTYP& O, int32_t W, int32_t WEAPON) {
    if (!in_table(W, GUNMOUNTMAXN) || !model_of(WEAPONARRAY, WEAPON)) return;
    // With own weapon 12, choosing 12 stores -1 and choosing 15 stores 15.
    O.GUNS[static_cast<size_t>(W)] = WEAPON == own_weapon(O.TYP, W) ? NONE : WEAPON;
}

void set_launcher_rocket(WOBJTYP& O, int32_t L, int32_t ROCKET) {
    if (!in_table(L, ROCKETMOUNTMAXN)) return;
    // ROCKETLEFTEMPTY names no model, so it needs its own way past the table check.
    if (ROCKET != ROCKETLEFTEMPTY && !model_of(ROCKETARRAY, ROCKET)) return;
    O.ROCKETS[static_cast<size_t>(L)] = ROCKET == own_rocket(O.TYP, L) ? NONE : ROCKET;
}

// ---- list contents ----

std::vector<int32_t> ship_races() { return owning_races(SHIPARRAY); }

std::vector<int32_t> ship_targtypes(int32_t RACE) {
    std::vector<int32_t> r;
    // Walking TARGTYPINDEX rather than the ships gives the display order and lists a type once
    // however many models share it.
    for (const int32_t t : TARGTYPINDEX)
        if (std::any_of(SHIPARRAY.begin(), SHIPARRAY.end(),
                        [&](const SHIPMODELTYP& M) { return M.RACE == RACE && M.TARGTYP == t; }))
            r.push_back(t);
    return r;
}

std::vector<int32_t> ship_models(int32_t RACE, int32_t TARGTYP) {
    return by_name(SHIPARRAY,
                   [&](const SHIPMODELTYP& M) { return M.RACE == RACE && (TARGTYP == NONE || M.TARGTYP == TARGTYP); });
}

std::vector<int32_t> weapon_races() { return owning_races(WEAPONARRAY); }

std::vector<int32_t> weapon_types(int32_t RACE) {
    std::vector<int32_t> r;
    for (int32_t t = 0; t < WPTYPNAMELIST.N; t++)
        if (std::any_of(WEAPONARRAY.begin(), WEAPONARRAY.end(),
                        [&](const WEAPONMODELTYP& M) { return M.RACE == RACE && M.EDITTYP == t; }))
            r.push_back(t);
    return r;
}

std::vector<int32_t> weapon_models(int32_t RACE, int32_t EDITTYP) {
    return by_name(WEAPONARRAY, [&](const WEAPONMODELTYP& M) {
        return M.RACE == RACE && (EDITTYP == NONE || M.EDITTYP == EDITTYP);
    });
}

std::vector<int32_t> rocket_races() { return owning_races(ROCKETARRAY); }

std::vector<int32_t> rocket_models(int32_t RACE) {
    return by_name(ROCKETARRAY, [&](const MISSLEMODELTYP& M) { return M.RACE == RACE; });
}

int32_t ship_race(int32_t NR) {
    const SHIPMODELTYP* m = model_of(SHIPARRAY, NR);
    return m ? m->RACE : NONE;
}

int32_t weapon_race(int32_t NR) {
    const WEAPONMODELTYP* m = model_of(WEAPONARRAY, NR);
    return m ? m->RACE : NONE;
}

int32_t rocket_race(int32_t NR) {
    const MISSLEMODELTYP* m = model_of(ROCKETARRAY, NR);
    return m ? m->RACE : NONE;
}

int32_t opening_rocket_race(const WOBJTYP& O) {
    const int32_t n = rocket_launchers(O.TYP);
    // Launchers that are empty or name no known rocket are skipped, so the first usable one
    // decides.
    for (int32_t l = 0; l < n; l++)
        if (const int32_t r = effective_rocket(O, l); r != NONE) return rocket_race(r);
    // ship_race gives -1 for an unknown model; max turns that into race 0.
    return std::max(ship_race(O.TYP), 0);
}

// ---- names ----

std::vector<std::string> avatar_rows(const std::string& CURRENT) {
    std::vector<std::string> r;
    // Rows keep the order of AVATARNAMES, so row k stands for name k. The mark is part of the
    // row's text, so take the name by index and not from the text.
    const int32_t n = std::clamp(MISSION.AVATARNAMEN, 0, AVATARNAMEMAXN);
    const std::vector<std::string> carried = leader_names("");
    for (int32_t k = 0; k < n; k++) {
        const std::string& a = MISSION.AVATARNAMES[k];
        const bool free = a != CURRENT && std::find(carried.begin(), carried.end(), a) == carried.end();
        r.push_back(free ? a + " [*]" : a);
    }
    return r;
}

std::vector<std::string> leader_names(const std::string& CURRENT) {
    std::vector<std::string> r;
    auto add = [&](const std::string& N) {
        // The linear search drops repeats, so a name keeps the place where it was first met, with
        // the player's ahead of the objects'.
        if (!N.empty() && N != CURRENT && std::find(r.begin(), r.end(), N) == r.end()) r.push_back(N);
    };
    add(MISSION.PLAYER.SHIPNAME);
    // The stored counts are clamped to the array sizes here and for each wave's objects, so a bad
    // count cannot lead past the arrays.
    const int32_t waves = std::clamp(MISSION.WAVEN, 0, WAVEMAXN);
    for (int32_t w = 0; w < waves; w++) {
        const WAVETYP& v = MISSION.WAVES[w];
        const int32_t objs = std::clamp(v.OBJN, 0, WOBJMAXN);
        for (int32_t k = 0; k < objs; k++) add(v.OBJS[k].SHIPNAME);
    }
    return r;
}

// ---- attack distance ----

int32_t attdist_position(int32_t ATTDIST) {
    if (ATTDIST < 0) return 0;
    // Division rounds down: 1234 shows as position 12, and 25000 is held at 199.
    return std::min(ATTDIST / ATTDISTSTEP, ATTDISTPOSN - 1);
}

void move_attdist(WOBJTYP& O, int32_t POS) {
    if (O.ATTDIST < 0) return;
    // Positions give whole steps from 0 to 19900, so moving to 12 turns a distance of 1234 into
    // 1200.
    O.ATTDIST = std::clamp(POS, 0, ATTDISTPOSN - 1) * ATTDISTSTEP;
}
