// Binary files (the sprite pack, font widths, samples): a FILE that closes itself, and the
// little-endian fields they store, read byte by byte so the host's byte order never matters.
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
    struct stat st{};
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

inline double get_f64(const uint8_t* P) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; i--) v = v << 8 | P[i];
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}
