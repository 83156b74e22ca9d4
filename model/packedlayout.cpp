/*
 * Converts model records to packed bytes and back by passing a visitor to the record's
 * PACKED_FIELDS list. The list hands over each offset and field, the field's type selects the put
 * or get overload, and arrays recurse element by element. Both directions use the same list, so
 * writer and reader cannot disagree on an offset.
 */
#include "model/packedlayout.h"

#include <algorithm>
#include <cstring>

#include "framework/binfile.h"

namespace {

struct packer {
    uint8_t* out;
    void put(uint8_t* P, int32_t V) { put_i32(P, V); }
    void put(uint8_t* P, uint32_t V) { put_u32(P, V); }
    void put(uint8_t* P, float V) { put_f32(P, V); }
    void put(uint8_t* P, double V) { put_f64(P, V); }
    void put(uint8_t* P, bool V) { *P = V ? 1 : 0; }
    void put(uint8_t* P, const std::string& V) {
        // The length must fit its single byte: 300 characters are cut to 255. A text of 3 leaves
        // 252 zero bytes behind it.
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
    void get(const uint8_t* P, int32_t& V) { V = get_i32(P); }
    void get(const uint8_t* P, uint32_t& V) { V = get_u32(P); }
    void get(const uint8_t* P, float& V) { V = get_f32(P); }
    void get(const uint8_t* P, double& V) { V = get_f64(P); }
    void get(const uint8_t* P, bool& V) {
        // Only the first bad byte is reported; reading goes on and takes it as true.
        if (*P > 1 && why.empty()) why = "boolean byte " + std::to_string(*P) + " at offset " + std::to_string(P - in);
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
    // Passed by name, not as a temporary, so that the message is still there afterwards.
    PACKED_FIELDS(R, u);
    WHY = u.why;
    return WHY.empty();
}

// The template bodies exist only in this source file, so each record type needs its line here for
// other files to link.
#define KR_PACKED(REC)                               \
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
