// Binary files (the sprite pack, font widths, samples, the definition packs): a FILE that closes
// itself, and the little-endian fields they store, read and written byte by byte so the host's
// byte order never matters.
#pragma once
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

struct file_closer {
    void operator()(FILE* F) const { std::fclose(F); }
};
using file_ptr = std::unique_ptr<FILE, file_closer>;

// PATH opened for reading, with its SIZE in bytes, when it is a file; else none and errno says
// why.  A folder opens like a file on Linux: it is refused with EISDIR.
inline file_ptr open_regular_file(const char* PATH, int64_t& SIZE) {
    file_ptr f(std::fopen(PATH, "rb"));
    if (!f) return f;
    struct stat st {};
    if (fstat(fileno(f.get()), &st) != 0) {
        const int err = errno;
        f.reset();
        errno = err;
        return f;
    }
    if (!S_ISREG(st.st_mode)) {
        f.reset();
        errno = EISDIR;
        return f;
    }
    SIZE = st.st_size;
    return f;
}

inline uint16_t get_u16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }

inline uint32_t get_u32(const uint8_t* P) {
    return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8) | (static_cast<uint32_t>(P[2]) << 16) |
           (static_cast<uint32_t>(P[3]) << 24);
}

inline int16_t get_i16(const uint8_t* P) { return static_cast<int16_t>(get_u16(P)); }

inline int32_t get_i32(const uint8_t* P) { return static_cast<int32_t>(get_u32(P)); }

inline float get_f32(const uint8_t* P) {
    const uint32_t v = get_u32(P);
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

inline double get_f64(const uint8_t* P) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; i--) v = v << 8 | P[i];
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

inline void put_u32(uint8_t* P, uint32_t V) {
    for (int i = 0; i < 4; i++) P[i] = static_cast<uint8_t>(V >> (8 * i));
}

inline void put_i32(uint8_t* P, int32_t V) { put_u32(P, static_cast<uint32_t>(V)); }

inline void put_f32(uint8_t* P, float V) {
    uint32_t v;
    std::memcpy(&v, &V, sizeof v);
    put_u32(P, v);
}

inline void put_f64(uint8_t* P, double V) {
    uint64_t v;
    std::memcpy(&v, &V, sizeof v);
    for (int i = 0; i < 8; i++) P[i] = static_cast<uint8_t>(v >> (8 * i));
}
