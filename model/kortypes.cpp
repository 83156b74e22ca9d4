#include "model/kortypes.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/mystringlist.h"
#include "framework/textfile.h"
#include "model/korcommon.h"
#include "model/kormain.h"

std::vector<SHIPMODELTYP> SHIPARRAY;
std::vector<WEAPONMODELTYP> WEAPONARRAY;
std::vector<MISSLEMODELTYP> ROCKETARRAY;
std::vector<MISSLEMODELTYP> MISSLEARRAY;
std::vector<EXPLOSIONMODELTYP> EXPLOSIONARRAY;
std::vector<BEAMMODELTYP> BEAMARRAY;
std::vector<CHAINMODELTYP> CHAINARRAY;
std::vector<EFFECTMODELTYP> EFFECTARRAY;
std::vector<PARTICLEMODELTYP> PARTICLEARRAY;
std::vector<PASSIVEMODELTYP> PASSIVEARRAY;
std::vector<SPAWNMODELTYP> SPAWNARRAY;
std::vector<EMITTERMODELTYP> EMITTERARRAY;
std::vector<RACEMODELTYP> RACEARRAY;

template <class T>
bool allocate_objarray(std::vector<T>& P, int32_t N, const std::string& MESSAGE) {
    FREE_OBJARRAY(P);
    if (N < 0 || N > DEFARRAYMAXN) {
        DOERROR(MESSAGE);
        return false;
    }
    try {
        P.resize(static_cast<size_t>(N));
    } catch (const std::bad_alloc&) {
        FREE_OBJARRAY(P);
        DOERROR(MESSAGE);
        return false;
    }
    return true;
}

template bool allocate_objarray(std::vector<SHIPMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<WEAPONMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<MISSLEMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<EXPLOSIONMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<BEAMMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<CHAINMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<EFFECTMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<PARTICLEMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<PASSIVEMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<SPAWNMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<EMITTERMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<RACEMODELTYP>&, int32_t, const std::string&);

void free_definition_arrays() {
    FREE_OBJARRAY(RACEARRAY);
    FREE_OBJARRAY(SHIPARRAY);
    FREE_OBJARRAY(WEAPONARRAY);
    FREE_OBJARRAY(ROCKETARRAY);
    FREE_OBJARRAY(MISSLEARRAY);
    FREE_OBJARRAY(EXPLOSIONARRAY);
    FREE_OBJARRAY(CHAINARRAY);
    FREE_OBJARRAY(BEAMARRAY);
    FREE_OBJARRAY(EFFECTARRAY);
    FREE_OBJARRAY(PARTICLEARRAY);
    FREE_OBJARRAY(PASSIVEARRAY);
    FREE_OBJARRAY(SPAWNARRAY);
    FREE_OBJARRAY(EMITTERARRAY);
}

// ---- race profiles ----

bool allocate_race_array() { return allocate_objarray(RACEARRAY, RACEDEFNAMELIST.N, "racearray out of memory"); }

void READ_RACEDEFS() {
    const bool ok = read_data_file(FID_RAC, [] {
        // One text for the whole file: past its end every read gives the last value again.
        std::string s;
        auto value = [&s]() {
            READSTRING(FID_RAC, s);
            double f = 0;
            return parse_double(s, f) ? f : 0.0;
        };
        const size_t n = std::min(RACEARRAY.size(), static_cast<size_t>(std::max(RACEDEFNAMELIST.N, 0)));
        for (size_t i = 0; i < n; i++) {
            RACEMODELTYP& p = RACEARRAY[i];
            for (double* f : {&p.HPFACTOR, &p.SHIELD, &p.ENGINE, &p.TURNING, &p.FAHEAD, &p.FBACK, &p.FSIDE})
                *f = value();
            for (double& f : p.SPECIAL) f = value();
            for (double& f : p.IMMUNE) f = value();
        }
    });
    if (ok) LOGENTRY("race-profiles read");
}

// ---- the loader of the developer installation ----

namespace {

struct store_kind {
    int32_t fid;            // its entry names the definition folder
    STRINGLIST* names;
    const char* listed;     // log text after the count
    bool (*allocate)(int32_t N);
};

// In the kinds' order, which allocate_kind_array and the packs share.
const store_kind STOREKINDS[] = {
    {FID_OSH, &SHIPNAMELIST, " ships listed",
     [](int32_t N) { return allocate_objarray(SHIPARRAY, N, "shiparray out of memory"); }},
    {FID_OWP, &WEAPONNAMELIST, " weapons listed",
     [](int32_t N) { return allocate_objarray(WEAPONARRAY, N, "weaponarray out of memory"); }},
    {FID_ORC, &ROCKETNAMELIST, " rockets listed",
     [](int32_t N) { return allocate_objarray(ROCKETARRAY, N, "rocketarray out of memory"); }},
    {FID_OMS, &MISSLENAMELIST, " missiles listed",
     [](int32_t N) { return allocate_objarray(MISSLEARRAY, N, "missilearray out of memory"); }},
    {FID_OEX, &EXPLOSIONNAMELIST, " explosions listed",
     [](int32_t N) { return allocate_objarray(EXPLOSIONARRAY, N, "explosionarray out of memory"); }},
    {FID_OBM, &BEAMNAMELIST, " beams listed",
     [](int32_t N) { return allocate_objarray(BEAMARRAY, N, "beamarray out of memory"); }},
    {FID_OCH, &CHAINNAMELIST, " chains listed",
     [](int32_t N) { return allocate_objarray(CHAINARRAY, N, "chainarray out of memory"); }},
    {FID_OEF, &EFFECTNAMELIST, " effects listed",
     [](int32_t N) { return allocate_objarray(EFFECTARRAY, N, "effectarray out of memory"); }},
    {FID_OPR, &PARTICLENAMELIST, " particles listed",
     [](int32_t N) { return allocate_objarray(PARTICLEARRAY, N, "particlearray out of memory"); }},
    {FID_OPS, &PASSIVENAMELIST, " passives listed",
     [](int32_t N) { return allocate_objarray(PASSIVEARRAY, N, "passivearray out of memory"); }},
    {FID_OSP, &SPAWNNAMELIST, " spawners listed",
     [](int32_t N) { return allocate_objarray(SPAWNARRAY, N, "spawnarray out of memory"); }},
    {FID_OEM, &EMITTERNAMELIST, " emitters listed",
     [](int32_t N) { return allocate_objarray(EMITTERARRAY, N, "emitterarray out of memory"); }},
};
static_assert(std::size(STOREKINDS) == OBJPACKKINDN);

}  // namespace

bool allocate_kind_array(int32_t KIND, int32_t N) {
    return KIND >= 0 && KIND < OBJPACKKINDN && STOREKINDS[KIND].allocate(N);
}

void READ_DEFS() {
    if (!allocate_race_array()) return;
    READ_RACEDEFS();
    if (ISERROR()) return;
    for (const store_kind& k : STOREKINDS) {
        const std::string& dir = FILES[k.fid].DIRNAME;
        GET_STRINGLIST_FROM_DIR(dir, TXTEXTS, *k.names, false, true);
        if (ISERROR()) return;
        if (k.names->N == 0) {
            DOERROR("directory " + dir + " could not be read");
            return;
        }
        LOGENTRY(std::to_string(k.names->N) + k.listed);
    }
    for (const store_kind& k : STOREKINDS)
        if (!k.allocate(k.names->N)) return;
    READ_OBJECTDEFS();
}

// ---- packed records ----

namespace {

void put_u32(uint8_t* P, uint32_t V) {
    for (int i = 0; i < 4; i++) P[i] = static_cast<uint8_t>(V >> (8 * i));
}
uint32_t get_u32(const uint8_t* P) {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v |= static_cast<uint32_t>(P[i]) << (8 * i);
    return v;
}

struct packer {
    uint8_t* out;
    void put(uint8_t* P, int32_t V) { put_u32(P, static_cast<uint32_t>(V)); }
    void put(uint8_t* P, uint32_t V) { put_u32(P, V); }
    void put(uint8_t* P, float V) {
        uint32_t u;
        std::memcpy(&u, &V, 4);
        put_u32(P, u);
    }
    void put(uint8_t* P, double V) {
        uint64_t u;
        std::memcpy(&u, &V, 8);
        put_u32(P, static_cast<uint32_t>(u));
        put_u32(P + 4, static_cast<uint32_t>(u >> 32));
    }
    void put(uint8_t* P, bool V) { *P = V ? 1 : 0; }
    void put(uint8_t* P, const std::string& V) {
        size_t n = std::min(V.size(), static_cast<size_t>(PACKEDSTRINGSIZE - 1));
        std::memset(P, 0, PACKEDSTRINGSIZE);
        P[0] = static_cast<uint8_t>(n);
        std::memcpy(P + 1, V.data(), n);
    }
    template <class T, size_t N>
    void put(uint8_t* P, const T (&V)[N]) {
        for (size_t i = 0; i < N; i++) put(P + i * packed_size<T>(), V[i]);
    }
    template <class T>
    void operator()(int32_t OFS, T& F) {
        put(out + OFS, F);
    }
};

struct unpacker {
    const uint8_t* in;
    std::string why;
    void get(const uint8_t* P, int32_t& V) { V = static_cast<int32_t>(get_u32(P)); }
    void get(const uint8_t* P, uint32_t& V) { V = get_u32(P); }
    void get(const uint8_t* P, float& V) {
        uint32_t u = get_u32(P);
        std::memcpy(&V, &u, 4);
    }
    void get(const uint8_t* P, double& V) {
        uint64_t u = get_u32(P) | static_cast<uint64_t>(get_u32(P + 4)) << 32;
        std::memcpy(&V, &u, 8);
    }
    void get(const uint8_t* P, bool& V) {
        if (*P > 1 && why.empty())
            why = "boolean byte " + std::to_string(*P) + " at offset " + std::to_string(P - in);
        V = *P != 0;
    }
    void get(const uint8_t* P, std::string& V) { V.assign(reinterpret_cast<const char*>(P + 1), P[0]); }
    template <class T, size_t N>
    void get(const uint8_t* P, T (&V)[N]) {
        for (size_t i = 0; i < N; i++) get(P + i * packed_size<T>(), V[i]);
    }
    template <class T>
    void operator()(int32_t OFS, T& F) {
        get(in + OFS, F);
    }
};

}  // namespace

template <class REC>
void PACK_RECORD(const REC& R, uint8_t* OUT) {
    REC copy = R;  // the field list walks a record it could change; this one it may
    PACKED_FIELDS(copy, packer{OUT});
}

template <class REC>
bool UNPACK_RECORD(REC& R, const uint8_t* IN, std::string& WHY) {
    unpacker u{IN, {}};
    PACKED_FIELDS(R, u);
    WHY = u.why;
    return WHY.empty();
}

#define KR_PACKED(REC)                                 \
    template void PACK_RECORD(const REC&, uint8_t*); \
    template bool UNPACK_RECORD(REC&, const uint8_t*, std::string&);
KR_PACKED(SHIPMODELTYP)
KR_PACKED(WEAPONMODELTYP)
KR_PACKED(MISSLEMODELTYP)
KR_PACKED(EXPLOSIONMODELTYP)
KR_PACKED(EFFECTMODELTYP)
KR_PACKED(PARTICLEMODELTYP)
KR_PACKED(PASSIVEMODELTYP)
KR_PACKED(BEAMMODELTYP)
KR_PACKED(CHAINMODELTYP)
KR_PACKED(SPAWNMODELTYP)
KR_PACKED(EMITTERMODELTYP)
#undef KR_PACKED
