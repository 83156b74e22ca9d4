/*
 * Builds the table that lets a definition kind be handled by its number, without knowing its
 * record type. The kind template turns a record type, its array and its text reader into one row
 * of plain function pointers, taken from a kind_ops instantiation. Allocation and release below go
 * through those rows, and a full release empties the arrays first and the name lists after them.
 */
#include "model/defkinds.h"

#include "framework/mystringlist.h"
#include "model/defreaders.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "model/packedlayout.h"

namespace {

// What each row does with its array, from the record type and the kind's reader.
template <class REC, std::vector<REC>* ARRAY, bool (*READER)(DEFREADER&, REC&)>
struct kind_ops {
    // The array is a template argument, so these functions need no object and fit plain function
    // pointers. Rockets and missiles share a record type, yet each gets its own set bound to its
    // own vector.
    static size_t count() { return ARRAY->size(); }
    static bool allocate(int32_t N, const std::string& MESSAGE) { return allocate_objarray(*ARRAY, N, MESSAGE); }
    static void free() { FREE_OBJARRAY(*ARRAY); }
    static bool read(DEFREADER& R, size_t I) { return READER(R, (*ARRAY)[I]); }
    static void pack(size_t I, uint8_t* OUT) { PACK_RECORD((*ARRAY)[I], OUT); }
    static bool unpack(size_t I, const uint8_t* IN, std::string& WHY) { return UNPACK_RECORD((*ARRAY)[I], IN, WHY); }
    static bool check(size_t I, std::string& WHY) { return pack_refs_inside((*ARRAY)[I], WHY); }
};

// WRITE is an ordinary argument because only ships, explosions and passives have a writer; a
// caller must test the row's pointer for nullptr.
template <class REC, std::vector<REC>* ARRAY, bool (*READER)(DEFREADER&, REC&)>
constexpr DEFKINDTYP kind(const char* NAME, const char* PLURAL, const char* LISTNAME, int32_t FID, STRINGLIST* NAMES,
                          int32_t READRANK, void (*WRITE)(int32_t)) {
    using ops = kind_ops<REC, ARRAY, READER>;
    // Filled by position, so the order here must stay that of DEFKINDTYP's members.
    return {NAME,          PLURAL,    LISTNAME,  FID,   NAMES,     READRANK,    packed_end<REC>(), ops::count,
            ops::allocate, ops::free, ops::read, WRITE, ops::pack, ops::unpack, ops::check};
}

}  // namespace

// A row's index is its TDEFKIND value, so rows must keep the enum's order. The number after the
// name list is the reading rank: the ranks 0 to 11 must each appear once.
const DEFKINDTYP DEFKINDS[OBJPACKKINDN] = {
    kind<SHIPMODELTYP, &SHIPARRAY, read_ship_def>("ship", "ships", "shipnamelist", FID_OSH, &SHIPNAMELIST, 1,
                                                  WRITE_SHIP),
    kind<WEAPONMODELTYP, &WEAPONARRAY, read_gun_def>("weapon", "weapons", "weaponnamelist", FID_OWP, &WEAPONNAMELIST, 2,
                                                     nullptr),
    kind<MISSLEMODELTYP, &ROCKETARRAY, read_rocket_def>("rocket", "rockets", "rocketnamelist", FID_ORC, &ROCKETNAMELIST,
                                                        3, nullptr),
    kind<MISSLEMODELTYP, &MISSLEARRAY, read_missile_def>("missile", "missiles", "misslenamelist", FID_OMS,
                                                         &MISSLENAMELIST, 4, nullptr),
    kind<EXPLOSIONMODELTYP, &EXPLOSIONARRAY, read_explosion_def>("explosion", "explosions", "explosionnamelist",
                                                                 FID_OEX, &EXPLOSIONNAMELIST, 0, WRITE_EXPLOSION),
    kind<BEAMMODELTYP, &BEAMARRAY, read_beam_def>("beam", "beams", "beamnamelist", FID_OBM, &BEAMNAMELIST, 5, nullptr),
    kind<CHAINMODELTYP, &CHAINARRAY, read_chain_def>("chain", "chains", "chainnamelist", FID_OCH, &CHAINNAMELIST, 6,
                                                     nullptr),
    kind<EFFECTMODELTYP, &EFFECTARRAY, read_effect_def>("effect", "effects", "effectnamelist", FID_OEF, &EFFECTNAMELIST,
                                                        7, nullptr),
    kind<PARTICLEMODELTYP, &PARTICLEARRAY, read_particle_def>("particle", "particles", "particlenamelist", FID_OPR,
                                                              &PARTICLENAMELIST, 8, nullptr),
    kind<PASSIVEMODELTYP, &PASSIVEARRAY, read_passive_def>("passive", "passives", "passivenamelist", FID_OPS,
                                                           &PASSIVENAMELIST, 9, WRITE_PASSIVE),
    kind<SPAWNMODELTYP, &SPAWNARRAY, read_spawn_def>("spawn", "spawners", "spawnnamelist", FID_OSP, &SPAWNNAMELIST, 10,
                                                     nullptr),
    kind<EMITTERMODELTYP, &EMITTERARRAY, read_emitter_def>("emitter", "emitters", "emitternamelist", FID_OEM,
                                                           &EMITTERNAMELIST, 11, nullptr),
};

// Searches the ranks for K: 0 finds row 4, the explosions, and 1 finds row 0, the ships.
int32_t kind_in_reading_order(int32_t K) {
    for (int32_t k = 0; k < OBJPACKKINDN; k++)
        if (DEFKINDS[k].READRANK == K) return k;
    // Reached for a K that no row has as its rank, such as 12; test for it before indexing
    // DEFKINDS.
    return -1;
}

bool allocate_kind_array(int32_t KIND, int32_t N) {
    if (KIND < 0 || KIND >= OBJPACKKINDN) return false;
    return DEFKINDS[KIND].ALLOCATE(N, std::string(DEFKINDS[KIND].NAME) + "array out of memory");
}

void free_definition_arrays() {
    // The race profiles have no row in the table, so the loop would miss them.
    FREE_OBJARRAY(RACEARRAY);
    for (const DEFKINDTYP& k : DEFKINDS) k.FREE();
}

void free_objdefs() {
    free_definition_arrays();
    for (const DEFKINDTYP& k : DEFKINDS) FREE_STRINGLIST(*k.NAMES);
}
